#include "pos/cashup/ShiftClose.h"

#include <QtCore/QLocale>
#include <QtSql/QSqlQuery>

#include "platform/Clock.h"
#include "platform/Form.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace cashup {

using platform::Currency;

namespace {

// Firebird's words for a second row under a unique key; with a waiting transaction it comes once the other
// till has committed its row.
bool IsDuplicateKey(const EDatabaseError& e) {
  const QString m = e.Message();
  return m.contains("duplicate value", Qt::CaseInsensitive) || m.contains("UNIQUE KEY", Qt::CaseInsensitive) ||
         m.contains("I_FLOATINTILL_SHIFT", Qt::CaseInsensitive);
}

}  // namespace

int RecordClosedShift(const QSqlDatabase& db, const RShiftRow& row, int pExpectedNewest) {
  if (NewestShiftNumber(db, row.CregNameID) != std::max(pExpectedNewest, 0)) throw EShiftClosedAlready();
  if (const auto last = LastShift(db, row.CregNameID); last && last->EndShift.isValid() && last->EndShift != row.StartShift)
    throw EShiftClosedAlready();
  try {
    return InsertShiftRow(db, row);
  } catch (const EDatabaseError& e) {
    if (IsDuplicateKey(e)) throw EShiftClosedAlready();
    throw;
  }
}

bool CompletedStockTakeOn(const QSqlDatabase& db, const QDate& pDay) {
  QSqlQuery q = ExecSql(db,
                        "select first 1 1 from STOCKTAKES where DATE_STOCKTAKE = ? and PROCESS_STATUS = 'Complete' "
                        "and STOCKTAKE_TYPE = 'qtyStockTake'",
                        {pDay});
  return q.next();
}

std::optional<RFutureSale> SaleAfter(const QSqlDatabase& db, const QDateTime& pEnd) {
  QSqlQuery q = ExecSql(db,
                        "select first 1 OPENTABLEID, INVDATESTAMP from OPENTABLETEMP where TOTAL <> 0 "
                        "and INVDATESTAMP is not null order by INVDATESTAMP desc");
  if (!q.next()) return std::nullopt;
  const QDateTime stamp = q.value(1).toDateTime();
  if (stamp <= pEnd) return std::nullopt;
  return RFutureSale{q.value(0).toInt(), stamp};
}

std::vector<RSaleVat> SalesOfPeriod(const QSqlDatabase& db, const QDateTime& pStart, const QDateTime& pEnd) {
  std::vector<RSaleVat> rows;
  QSqlQuery q = ExecSql(db,
                        "select OPENTABLEID, TOTAL, TABLENUMBER, TABLEVAT, DISCOUNTED, 0 from OPENTABLETEMP "
                        "where INVDATESTAMP >= ? and INVDATESTAMP <= ? union all "
                        "select OPENTABLEID, TOTAL, TABLENUMBER, TABLEVAT, DISCOUNTED, 1 from OPENTABEL "
                        "where INVDATESTAMP >= ? and INVDATESTAMP <= ?",
                        {pStart, pEnd, pStart, pEnd});
  while (q.next())
    rows.push_back({q.value(0).toInt(), Currency::FromVariant(q.value(1)), Currency::FromVariant(q.value(3)),
                    Currency::FromVariant(q.value(4)), q.value(2).toString(), q.value(5).toInt() == 1});
  return rows;
}

int DoVATCalcs(const QSqlDatabase& db, const std::vector<RSaleVat>& sales, double pPerVat) {
  if (pPerVat <= 0) return 0;
  int changed = 0;
  for (const RSaleVat& s : sales) {
    QSqlQuery q = ExecSql(db,
                          QString("select coalesce(sum(L.TOTAL), 0), coalesce(sum(case when lower(P.VATINC) = 'yes' "
                                  "then L.TOTAL else 0 end), 0) from %1 L join %2 P on P.PRODUCTSSOLDID = "
                                  "L.PRODUCTSSOLDID where L.OPENTABLEID = ?")
                              .arg(s.Permanent ? "SOLDLINKS" : "SOLDLINKSTEMP", s.Permanent ? "PRODUCTSSOLD" : "PRODUCTSSOLDTEMP"),
                          {s.OpenTableID});
    if (!q.next()) continue;
    const double all = Currency::FromVariant(q.value(0)).ToDouble();
    const double vatable = Currency::FromVariant(q.value(1)).ToDouble();
    // A sale without lines keeps its VAT: there is nothing to work it out from.
    if (all == 0) continue;
    // The lines' share of what was paid, so a discount on the sale lowers its VAT too.
    double share = vatable * (s.Total.ToDouble() / all);
    if ((s.Total.ToDouble() >= 0 && share < 0) || (s.Total.ToDouble() < 0 && share > 0)) share = 0;
    const Currency vat = Currency::FromDouble(share * pPerVat / (100 + pPerVat)).Rounded(4);
    if (vat == s.TableVat.Rounded(4)) continue;
    ExecSql(db, QString("update %1 set TABLEVAT = ? where OPENTABLEID = ?").arg(s.Permanent ? "OPENTABEL" : "OPENTABLETEMP"),
            {vat.ToVariant(), s.OpenTableID});
    ++changed;
  }
  return changed;
}

int SystemUserID(const QSqlDatabase& db) {
  QSqlQuery q = ExecSql(db,
                        "select first 1 USERID from USERS where FIRSTNAME = ? and LASTNAME = ? "
                        "and (UACTIVE = false or UACTIVE is null) and USERKEY is null order by USERID",
                        {kSystemUserFirstName, kSystemUserLastName});
  if (q.next()) return q.value(0).toInt();
  const int id = int(NextGeneratorValue("USERS", db));
  ExecSql(db, "insert into USERS (USERID, FIRSTNAME, LASTNAME, UACTIVE) values (?, ?, ?, false)",
          {id, kSystemUserFirstName, kSystemUserLastName});
  return id;
}

// ---- unattended dialogs ----

void TUnattendedDialogs::Log(const QString& text) {
  Shown << text;
  if (fLog) fLog(text);
}

int TUnattendedDialogs::MessageDlg(const QString& text, platform::MsgType, platform::MsgButtons buttons) {
  Log(text);
  if (buttons & platform::mbYes) return platform::mrYes;
  if (buttons & platform::mbOK) return platform::mrOk;
  if (buttons & platform::mbClose) return platform::mrClose;
  return platform::mrCancel;
}

void TUnattendedDialogs::ShowMessage(const QString& text) { Log(text); }

bool TUnattendedDialogs::InputQuery(const QString& caption, const QString& prompt, QString&, bool) {
  Log(caption + ": " + prompt);
  return false;
}

QString TUnattendedDialogs::OpenFileName(const QString& caption, const QString&, const QString&) {
  Log(caption);
  return QString();
}

QString TUnattendedDialogs::SaveFileName(const QString& caption, const QString&, const QString&) {
  Log(caption);
  return QString();
}

QString TUnattendedDialogs::SelectDirectory(const QString& caption, const QString&) {
  Log(caption);
  return QString();
}

int TUnattendedDialogs::ShowModal(platform::Form& form) {
  Log(form.windowTitle());
  return platform::mrCancel;
}

TUnattendedScope::TUnattendedScope(std::function<void(const QString&)> pLog)
    : fPrevious(platform::Dialogs::Install(std::make_unique<TUnattendedDialogs>(std::move(pLog)))) {}

TUnattendedScope::~TUnattendedScope() { platform::Dialogs::Install(std::move(fPrevious)); }

QString FileStamp(const QDateTime& pAt) { return QLocale::c().toString(pAt, "ddMMMyyyy_HHmmss"); }

QString CheckRecalcPeriod(const QDateTime& pStart, const QDateTime& pEnd) {
  if (!pStart.isValid() || !pEnd.isValid()) return QStringLiteral("The period has no valid start or end");
  if (pStart.date() > pEnd.date()) return QStringLiteral("Start date can not be bigger than the end date");
  if (pStart.date().daysTo(pEnd.date()) + 1 > kMaxRecalcDays)
    return QString("The period can not be longer than %1 days").arg(kMaxRecalcDays);
  return QString();
}

}  // namespace cashup
