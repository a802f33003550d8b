/*
 * Gathers what one statement prints into a plain RStatement: captions, customer block, ageing
 * footer and account lines. The batch run ages the clients in one pass, picks for each the newest
 * period with a balance, loads that period's rows and hands the finished statement on by move
 * before it starts the next. PrepareStatement can then lay it out without the database.
 */
#include "pos/clients/StatementBuilder.h"

#include <QtCore/QLocale>

namespace clients {

RStatement BuildStatement(const QSqlDatabase& db, const RStatementCommon& c, int pClientID,
                          std::vector<RTransRow> pRows, const QDate& pStart, const QDate& pEnd,
                          const RClientAgeing* pAgeing) {
  RStatement s;
  s.ClientID = pClientID;
  s.Rows = std::move(pRows);
  s.Branches = BranchNames(db, s.Rows);
  const QLocale locale;
  if (c.AutoSelect) {
    s.DateCaption = "Statement date";
    s.DateText = locale.toString(c.StatementDate, QLocale::ShortFormat);
  } else {
    s.DateCaption = "For period";
    s.DateText = locale.toString(pStart, QLocale::ShortFormat) + " " + locale.toString(pEnd, QLocale::ShortFormat);
  }
  s.ShowLogo = c.ShowLogo;
  s.Logo = c.Logo;
  s.LogoWidth = c.LogoWidth;
  s.LogoHeight = c.LogoHeight;
  s.Comment = c.Comment;
  s.Letterhead = c.Letterhead;
  s.ForText = "For: " + locale.toString(pStart, "dd MMM yyyy");
  s.Customer = CustomerBlock(LoadStatementClient(db, pClientID), c.ZraActive);
  // The footer is always the ageing of the statement date, whatever period is listed.
  s.Ageing = pAgeing ? *pAgeing : GetTotals(db, pClientID, c.StatementDate, c.SystemStart);
  s.Lines = AccountLines(s.Ageing.BroughtForward(), Statement_PaymentQ(db, pClientID, pStart, pEnd));
  return s;
}

// Walks from current to 120 days and stops at the first sum that is not zero: 0, 0, 75 gives k =
// 2, so 60. When all five are zero the answer is 150 without a look at Day150.
int NewestAgeWithBalance(const RClientAgeing& a) {
  const Currency periods[] = {a.CurTotal, a.Day30, a.Day60, a.Day90, a.Day120};
  for (int k = 0; k < 5; ++k)
    if (periods[k] != Currency()) return k * 30;
  return 150;
}

void BuildAllStatements(const QSqlDatabase& db, const RStatementCommon& c, const std::vector<int>& pClients,
                        const std::function<bool()>& pStep, const std::function<void(RStatement&&)>& pReady) {
  const std::map<int, RClientAgeing> ages = GetTotalsAll(db, c.StatementDate, c.SystemStart);
  for (const int id : pClients) {
    // Called before the balance check, so skipped clients count as steps too.
    if (pStep && !pStep()) return;
    const auto a = ages.find(id);
    // A client missing from the ageing, or whose total is zero, gets no statement even if single
    // periods carry a balance.
    if (a == ages.end() || a->second.DTotal == Currency()) continue;
    const RAgeRange p = AgePeriod(c.StatementDate, NewestAgeWithBalance(a->second));
    // The oldest period has no start: the statement shows the earliest date, as the screen's period boxes.
    const QDate start = p.First.isValid() ? p.First : QDate(1899, 12, 30);
    pReady(BuildStatement(db, c, id, LoadTransactions(db, {RTransQuery::OneClient, p.First, p.Last, id}), start,
                          p.Last, &a->second));
  }
}

}  // namespace clients
