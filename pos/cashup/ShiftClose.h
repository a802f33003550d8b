#pragma once
// The database side of closing a drawer's shift, without a window: the guarded insert of the shift row,
// the hand-over of the shift's money count, the checks the close makes before it writes anything, the user
// an unattended close is recorded under, and the dialogs that answer for nobody at the till. Every function
// works in the caller's transaction on `db` and does not commit.

#include <QtCore/QDateTime>
#include <QtCore/QStringList>
#include <QtSql/QSqlDatabase>
#include <functional>
#include <optional>

#include "platform/Currency.h"
#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "pos/cashup/CashupRecords.h"
#include "pos/cashup/MoneyDrops.h"

namespace cashup {

// Another till closed this shift since it was computed here.
class EShiftClosedAlready : public platform::Exception {
public:
  EShiftClosedAlready()
      : platform::Exception("Seems this cashup has been closed already. Please close this screen before doing a cashup") {}
};

// Inserts the row of a closed shift, in the caller's transaction. Refuses (EShiftClosedAlready) when the
// drawer's newest shift is no longer pExpectedNewest or the shift does not start where that one ended;
// the unique key on drawer and start refuses a second till whose insert races this one. The caller
// commits, or rolls back on any exception. Returns the new FLOATID.
int RecordClosedShift(const QSqlDatabase& db, const RShiftRow& row, int pExpectedNewest);

// A completed quantity stock take dated on pDay.
bool CompletedStockTakeOn(const QSqlDatabase& db, const QDate& pDay);

// The current-period sale with a total that carries the latest time stamp, when it lies after pEnd.
struct RFutureSale {
  int OpenTableID = 0;
  QDateTime InvDateStamp;
};
std::optional<RFutureSale> SaleAfter(const QSqlDatabase& db, const QDateTime& pEnd);

// The sales of every drawer in the period, both sale sets, as the VAT recalculation takes them.
struct RSaleVat {
  int OpenTableID = 0;
  platform::Currency Total, TableVat, Discounted;
  QString TableNumber;
  bool Permanent = false;  // OPENTABEL, else OPENTABLETEMP
};
std::vector<RSaleVat> SalesOfPeriod(const QSqlDatabase& db, const QDateTime& pStart, const QDateTime& pEnd);

// Works out each sale's VAT again from its VAT-able lines at pPerVat percent (their share of the sale's
// total, so discounts count) and rewrites TABLEVAT where it differs at four decimals. A sale without lines
// keeps its VAT. Returns the number of sales changed.
int DoVATCalcs(const QSqlDatabase& db, const std::vector<RSaleVat>& sales, double pPerVat);

// The user an unattended close with nobody signed in is recorded under: an inactive user of its own
// ("System", "Unattended close"), made on first use. Being inactive, it can never sign in or authorise.
int SystemUserID(const QSqlDatabase& db);
inline constexpr const char* kSystemUserFirstName = "System";
inline constexpr const char* kSystemUserLastName = "Unattended close";

// The answers of a close that nobody attends: a question with Yes is answered Yes, any other message
// with OK (or the first button it offers); inputs, file pickers and modal forms are cancelled. Every text
// goes to pLog first, so the log shows what the close would have asked.
class TUnattendedDialogs : public platform::Dialogs {
public:
  explicit TUnattendedDialogs(std::function<void(const QString&)> pLog) : fLog(std::move(pLog)) {}
  int MessageDlg(const QString& text, platform::MsgType type, platform::MsgButtons buttons) override;
  void ShowMessage(const QString& text) override;
  bool InputQuery(const QString& caption, const QString& prompt, QString& value, bool password) override;
  QString OpenFileName(const QString& caption, const QString&, const QString&) override;
  QString SaveFileName(const QString& caption, const QString&, const QString&) override;
  QString SelectDirectory(const QString& caption, const QString&) override;
  int ShowModal(platform::Form& form) override;
  QStringList Shown;  // every text, in order

private:
  void Log(const QString& text);
  std::function<void(const QString&)> fLog;
};

// Installs the unattended answers for its lifetime.
class TUnattendedScope {
public:
  explicit TUnattendedScope(std::function<void(const QString&)> pLog);
  ~TUnattendedScope();
  TUnattendedScope(const TUnattendedScope&) = delete;
  TUnattendedScope& operator=(const TUnattendedScope&) = delete;

private:
  std::unique_ptr<platform::Dialogs> fPrevious;
};

// "DDMMMYYYY_HHMMSS" (short month name), the stamp of the cash office's file names.
QString FileStamp(const QDateTime& pAt);

// A period the recalculation may run: empty when fine, else why not (start after end, or longer than
// kMaxRecalcDays calendar days).
inline constexpr int kMaxRecalcDays = 366;
QString CheckRecalcPeriod(const QDateTime& pStart, const QDateTime& pEnd);

}  // namespace cashup
