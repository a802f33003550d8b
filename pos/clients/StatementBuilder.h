#pragma once
// Statements built from the store without the screen: one client's for the period the screen lists, and
// every listed client's that owes or is owed, each with the view of its newest period that carries a
// balance, all aged in one grouped pass. Safe to run on a worker's own connection.

#include <QtCore/QDate>
#include <QtCore/QStringList>
#include <QtGui/QImage>
#include <QtSql/QSqlDatabase>
#include <functional>
#include <vector>

#include "pos/clients/StatementU.h"

namespace clients {

// What every statement of one run shares, read once on the screen's side.
struct RStatementCommon {
  QDate StatementDate, SystemStart;
  bool AutoSelect = true;  // "Statement date" in the date box; otherwise "For period" and the period
  bool ZraActive = false;
  QStringList Letterhead, Comment;
  bool ShowLogo = false;
  QImage Logo;
  double LogoWidth = 169, LogoHeight = 113;
};

// One client's statement of the rows listed for pStart to pEnd. The footer is the ageing of the
// statement date: pAgeing when the caller has it, else read.
RStatement BuildStatement(const QSqlDatabase& db, const RStatementCommon& c, int pClientID,
                          std::vector<RTransRow> pRows, const QDate& pStart, const QDate& pEnd,
                          const RClientAgeing* pAgeing = nullptr);

// The age (0, 30 .. 150) of the newest period whose balance is not zero; 150 when only the oldest is.
int NewestAgeWithBalance(const RClientAgeing& a);

// The statements of every client of pClients (in that order) whose balance due is not zero, each with
// every sale kind of its newest period with a balance. pStep runs before each client (false stops);
// pReady takes each statement as soon as it is built.
void BuildAllStatements(const QSqlDatabase& db, const RStatementCommon& c, const std::vector<int>& pClients,
                        const std::function<bool()>& pStep, const std::function<void(RStatement&&)>& pReady);

}  // namespace clients
