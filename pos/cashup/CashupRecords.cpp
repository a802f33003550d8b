/*
 * Stores cash-up results as database rows and finds those rows again with parameterised SQL.
 * Figures pass from RCashupFigures through TotalsRowFromFigures, which brings them to their
 * displayed value, into SaveCashupTotals. New rows take their key from a generator before the
 * insert, so the key can be returned without reading the row back, while saves that may be
 * repeated first look for the earlier row and overwrite it. Whole shift rows are read through
 * Shifts and ReadShift, which depend on the column order of kShiftColumns. No state is kept
 * between calls; the connection comes in with each one.
 */
#include "pos/cashup/CashupRecords.h"

#include <QtCore/QUuid>
#include <algorithm>
#include <QtSql/QSqlQuery>

#include "platform/Clock.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace cashup {

namespace {

QString NewGuid() { return QUuid::createUuid().toString(QUuid::WithBraces).toUpper(); }

// The order here is a contract: ReadShift reads positions 0 to 13 and InsertShiftRow binds
// fourteen values in this order. A new column needs a change in both, and one more question mark
// in the insert.
const char* const kShiftColumns =
    "FLOATID, FLOATFORSHIFT, CREGNAMEID, SHIFTDATE, SHIFTTIME, STARTSHIFT, ENDSHIFT, USERID, ACTUALAMOUNT, AMOUNT, "
    "DIFFERENCE, LOCATION, CASHEDOFF, CASHEDOFFDATE";

// Reads by position, so the query must select exactly kShiftColumns. A null CASHEDOFF becomes
// false, which agrees with ShiftsNotCashedOff treating null as still open.
RShiftRow ReadShift(const QSqlQuery& q) {
  RShiftRow r;
  r.FLOATID = q.value(0).toInt();
  r.FloatForShift = Currency::FromVariant(q.value(1));
  r.CregNameID = q.value(2).toInt();
  r.ShiftDate = q.value(3).toDateTime();
  r.ShiftTime = q.value(4).toDateTime();
  r.StartShift = q.value(5).toDateTime();
  r.EndShift = q.value(6).toDateTime();
  r.UserID = q.value(7).toInt();
  r.ActualAmount = Currency::FromVariant(q.value(8));
  r.Amount = Currency::FromVariant(q.value(9));
  r.Difference = Currency::FromVariant(q.value(10));
  r.Location = q.value(11).toString();
  r.CashedOff = q.value(12).toBool();
  r.CashedOffDate = q.value(13).toDateTime();
  return r;
}

// `rest` is SQL text placed after the table name, so it must come from code and carry its values
// as question marks in `params`. The column list is filled in before `rest` is appended, so a
// percent sign in `rest` is left alone.
std::vector<RShiftRow> Shifts(const QSqlDatabase& db, const QString& rest, const QVariantList& params) {
  std::vector<RShiftRow> rows;
  QSqlQuery q = ExecSql(db, QString("select %1 from FLOATINTILL ").arg(kShiftColumns) + rest, params);
  while (q.next()) rows.push_back(ReadShift(q));
  return rows;
}

std::vector<int> Ids(const QSqlDatabase& db, const QString& sql, const QVariantList& params) {
  std::vector<int> ids;
  QSqlQuery q = ExecSql(db, sql, params);
  while (q.next()) ids.push_back(q.value(0).toInt());
  return ids;
}

}  // namespace

QDateTime ZeroDate() { return QDateTime(QDate(1899, 12, 30), QTime(0, 0)); }

// Takes the row by value: the key is set on the copy, so a FLOATID given by the caller is ignored
// and the caller learns the new one from the return value. The location is cut to 20 characters,
// and an invalid cash-off date is stored as ZeroDate.
int InsertShiftRow(const QSqlDatabase& db, RShiftRow r) {
  r.FLOATID = int(NextGeneratorValue("FLOATINTILL", db));
  ExecSql(db,
          QString("insert into FLOATINTILL (%1) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)").arg(kShiftColumns),
          {r.FLOATID, r.FloatForShift.ToVariant(), r.CregNameID, r.ShiftDate, r.ShiftTime, r.StartShift, r.EndShift,
           r.UserID, r.ActualAmount.ToVariant(), r.Amount.ToVariant(), r.Difference.ToVariant(), r.Location.left(20),
           r.CashedOff, r.CashedOffDate.isValid() ? r.CashedOffDate : ZeroDate()});
  return r.FLOATID;
}

RCashupTotalsRow TotalsRowFromFigures(const RCashupFigures& f, Currency shiftFloat) {
  RCashupTotalsRow r;
  const auto s = [](Currency c) { return Shown(c); };
  r.ShiftFloat = s(shiftFloat);
  r.ActualAmount = s(f.CountedCash);
  r.Difference = s(f.OverShort);
  r.Amount = s(f.ExpectedCash);
  r.Discounts = s(f.Discounts);
  // Each part is brought to its displayed value before adding, so the sum agrees with the three
  // boxes. Parts of 1.004 each show as 1.00 and give 3.00, where their exact sum 3.012 would show
  // as 3.01.
  r.Corrections = s(f.CorrectionTotal) + s(f.VoidTotal) + s(f.WastageTotal);
  r.Tips = s(f.TipsTotal);
  r.Payouts = s(f.Payouts);
  r.Turnover = s(f.Turnover);
  r.TVat = s(f.NetVat);
  r.Credits = s(f.CreditExVat);
  r.CVat = s(f.CreditVat);
  r.CashOnHand = s(f.ExpectedCash);
  r.CashSales = s(f.CashSales);
  r.CashSales_R = s(f.CashRefunds);
  r.CardSales = s(f.CardSales);
  r.CardSales_R = s(f.CardRefunds);
  r.Cheque = s(f.ChequeSales);
  r.Cheque_R = s(f.ChequeRefunds);
  r.Voucher = s(f.VoucherSales);
  r.Voucher_R = s(f.VoucherRefunds);
  r.Account = s(f.AccountSales);
  r.Account_R = s(f.AccountRefunds);
  r.BankEft = s(f.BankTransferSales);
  r.BankEft_R = s(f.BankTransferRefunds);
  r.SnapScan = s(f.SnapScanSales);
  r.SnapScan_R = s(f.SnapScanRefunds);
  r.Zapper = s(f.ZapperSales);
  r.Zapper_R = s(f.ZapperRefunds);
  r.RoomCharge = s(f.RoomChargeSales);
  r.RoomCharge_R = s(f.RoomChargeRefunds);
  r.UserTenders = s(f.UserTenderSales);
  r.UserTenders_R = s(f.UserTenderRefunds);
  return r;
}

// pType decides which earlier row is looked for; update and insert then share one column list and
// one value list. A type other than the two tested below looks for nothing and so adds a row.
int SaveCashupTotals(const QSqlDatabase& db, const QString& pType, const QString& pLocation, int pDrawer,
                     int pFloatID, const RCashupTotalsRow& v, const QDateTime& pDate, const QDateTime& pShiftStart,
                     const QDateTime& pShiftEnd, const QDateTime& pCashedOffDate, bool pCashedOff) {
  // Starting values for a new row. When an earlier row is found, both are replaced by that row's
  // own GUID and key, and a key of 0 or more selects the update further down.
  QString guid = NewGuid();
  int id = -1;
  std::optional<QSqlQuery> found;
  if (pType == QLatin1String("Cashoff")) {
    found = ExecSql(db, "select first 1 CUT_GUID, CUT_ID from CASHUPTOTALS where CUT_FLOATIDID = ? order by CUT_ID",
                    {pFloatID});
  } else if (pType == QLatin1String("DayTotals")) {
    // The day is a half-open range: a pDate of 18:30 searches from 00:00 that day up to, but not
    // including, 00:00 the next. A day row is found again only if it was saved with pFloatID -1
    // and pCashedOff false; once saved as cashed off, the next save of that day adds a row.
    const QDateTime day(pDate.date(), QTime(0, 0));
    found = ExecSql(db,
                    "select first 1 CUT_GUID, CUT_ID from CASHUPTOTALS where CUT_DATE >= ? and CUT_DATE < ? "
                    "and CUT_FLOATIDID = -1 and CUT_CASHEDOFF = false order by CUT_ID",
                    {day, day.addDays(1)});
  }
  if (found && found->next()) {
    guid = found->value(0).toString();
    id = found->value(1).toInt();
  }
  // One reading of the clock, so a new row gets the same creation and update time.
  const QDateTime now = platform::Clock::Now();
  // These 33 figures must stay in the order of the column names from CUT_SHIFTFLOAT on. They are
  // bound by position, so a swapped pair would be stored under the wrong names without an error.
  const QVariantList figures{
      v.ShiftFloat.ToVariant(), v.ActualAmount.ToVariant(), v.Difference.ToVariant(), v.Amount.ToVariant(),
      v.Discounts.ToVariant(), v.Corrections.ToVariant(), v.Tips.ToVariant(), v.Payouts.ToVariant(),
      v.Turnover.ToVariant(), v.TVat.ToVariant(), v.Credits.ToVariant(), v.CVat.ToVariant(),
      v.CashOnHand.ToVariant(), v.CashSales.ToVariant(), v.CashSales_R.ToVariant(), v.CardSales.ToVariant(),
      v.CardSales_R.ToVariant(), v.Cheque.ToVariant(), v.Cheque_R.ToVariant(), v.Voucher.ToVariant(),
      v.Voucher_R.ToVariant(), v.Account.ToVariant(), v.Account_R.ToVariant(), v.BankEft.ToVariant(),
      v.BankEft_R.ToVariant(), v.SnapScan.ToVariant(), v.SnapScan_R.ToVariant(), v.Zapper.ToVariant(),
      v.Zapper_R.ToVariant(), v.RoomCharge.ToVariant(), v.RoomCharge_R.ToVariant(), v.UserTenders.ToVariant(),
      v.UserTenders_R.ToVariant()};
  // Split at comma plus space below, so each name needs exactly that separator, also where one
  // string literal ends and the next begins. CUT_ID and CUT_CREATED are left out, which is why an
  // update keeps them.
  const QString columns =
      "CUT_CREGNAMEID, CUT_FLOATIDID, CUT_GUID, CUT_LASTUPDATED, CUT_DATE, CUT_SHIFTSTART, CUT_SHIFTEND, "
      "CUT_CASHEDOFFDATE, CUT_TYPE, CUT_LOCATION, CUT_CASHEDOFF, "
      "CUT_SHIFTFLOAT, CUT_ACTUALAMOUNT, CUT_DIFFERENCE, CUT_AMOUNT, CUT_DISCOUNTS, CUT_CORRECTIONS, CUT_TIPS, "
      "CUT_PAYOUTS, CUT_TURNOVER, CUT_TVAT, CUT_CREDITS, CUT_CVAT, CUT_CASHONHAND, CUT_CASHSALES, CUT_CASHSALES_R, "
      "CUT_CARDSALES, CUT_CARDSALES_R, CUT_CHEQUE, CUT_CHEQUE_R, CUT_VOUCHER, CUT_VOUCHER_R, CUT_ACCOUNT, "
      "CUT_ACCOUNT_R, CUT_BANKEFT, CUT_BANKEFT_R, CUT_SNAPSCAN, CUT_SNAPSCAN_R, CUT_ZAPPER, CUT_ZAPPER_R, "
      "CUT_ROOMCHARGE, CUT_ROOMCHARGE_R, CUT_USERTENDERS, CUT_USERTENDERS_R";
  // Values for the first 11 columns, in their order; the figures follow.
  QVariantList values{pDrawer,      pFloatID,      guid,  now, pDate, pShiftStart, pShiftEnd, pCashedOffDate,
                      pType.left(15), pLocation.left(20), pCashedOff};
  values += figures;
  const QStringList names = columns.split(", ");
  if (id >= 0) {
    QStringList sets;
    for (const QString& n : names) sets << n + " = ?";
    // The key belongs to the where clause, the last question mark of the update, so it is appended
    // after all column values.
    values << id;
    ExecSql(db, "update CASHUPTOTALS set " + sets.join(", ") + " where CUT_ID = ?", values);
    return id;
  }
  id = int(NextGeneratorValue("CASHUPTOTALS", db));
  QStringList places;
  // Two more places than names, for CUT_ID and CUT_CREATED at the front of the insert.
  for (int i = 0; i < names.size() + 2; ++i) places << "?";
  ExecSql(db, "insert into CASHUPTOTALS (CUT_ID, CUT_CREATED, " + columns + ") values (" + places.join(", ") + ")",
          QVariantList{id, now} + values);
  return id;
}

int SaveCountedTender(const QSqlDatabase& db, int pDrawer, int pFloatID, const QString& pTender,
                      Currency pSystemValue, Currency pUserValue, const QDateTime& pShiftStart,
                      const QDateTime& pShiftEnd) {
  const QString group = QStringLiteral("tender types");
  // The stored period must lie inside the one asked for. A count saved for 08:00 to 12:00 is found
  // by a later count for 08:00 to 17:00, but a count saved up to 17:00 is not found when the
  // period asked for ends at 12:00.
  QSqlQuery q = ExecSql(db,
                        "select first 1 CDT_ID from CASHUPDETAILS where CDT_DESCRIPTION = ? and CDT_CREGNAMEID = ? "
                        "and CDT_FLOATIDID = ? and CDT_GROUP = ? and CDT_SHIFTSTART >= ? and CDT_SHIFTEND <= ? "
                        "order by CDT_ID",
                        {pTender, pDrawer, pFloatID, group, pShiftStart, pShiftEnd});
  if (q.next()) {
    const int id = q.value(0).toInt();
    // Only the two values change; the row keeps the period and GUID of the first count.
    ExecSql(db, "update CASHUPDETAILS set CDT_USERVALUE = ?, CDT_SYSTEMVALUE = ? where CDT_ID = ?",
            {pUserValue.ToVariant(), pSystemValue.ToVariant(), id});
    return id;
  }
  const QDateTime now = platform::Clock::Now();
  const int id = int(NextGeneratorValue("CASHUPDETAILS", db));
  // The shift start also serves as CDT_DATE and the shift end as CDT_CASHEDOFFDATE; the group text
  // fills both CDT_TYPE and CDT_GROUP.
  ExecSql(db,
          "insert into CASHUPDETAILS (CDT_ID, CDT_CREGNAMEID, CDT_FLOATIDID, CDT_GUID, CDT_CREATED, CDT_LASTUPDATED, "
          "CDT_DATE, CDT_SHIFTSTART, CDT_SHIFTEND, CDT_CASHEDOFFDATE, CDT_TYPE, CDT_GROUP, CDT_LOCATION, "
          "CDT_DESCRIPTION, CDT_SYSTEMVALUE, CDT_USERVALUE, CDT_QTY, CDT_QTYVALUE, CDT_VALUE_DESC) "
          "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', ?, ?, ?, 0, 0, '')",
          {id, pDrawer, pFloatID, NewGuid(), now, now, pShiftStart, pShiftStart, pShiftEnd, pShiftEnd, group, group,
           pTender.left(60), pSystemValue.ToVariant(), pUserValue.ToVariant()});
  return id;
}

std::optional<RShiftRow> LastShift(const QSqlDatabase& db, int pDrawer) {
  // Nulls go last, so a shift without an end time is returned only when the drawer has no ended
  // one.
  const auto rows = Shifts(db, "where CREGNAMEID = ? order by ENDSHIFT desc nulls last rows 1", {pDrawer});
  if (rows.empty()) return std::nullopt;
  return rows.front();
}

int NewestShiftNumber(const QSqlDatabase& db, int pDrawer) {
  QSqlQuery q = ExecSql(db, "select max(FLOATID) from FLOATINTILL where CREGNAMEID = ?", {pDrawer});
  // max() over no rows still returns one row holding null, which reads as 0.
  return q.next() ? q.value(0).toInt() : 0;
}

// The last day counts in full, because the upper limit is midnight after it. The left join keeps a
// shift whose user no longer exists, with empty names.
std::vector<RShiftListRow> ShiftsInPeriod(const QSqlDatabase& db, int pDrawer, const QDate& pFirst,
                                          const QDate& pLast) {
  std::vector<RShiftListRow> rows;
  QSqlQuery q = ExecSql(db,
                        "select F.FLOATID, U.FIRSTNAME, U.LASTNAME from FLOATINTILL F "
                        "left join USERS U on U.USERID = F.USERID where F.CREGNAMEID = ? "
                        "and F.ENDSHIFT >= ? and F.ENDSHIFT < ? order by F.SHIFTDATE, F.SHIFTTIME, F.FLOATID",
                        {pDrawer, QDateTime(pFirst, QTime(0, 0)), QDateTime(pLast.addDays(1), QTime(0, 0))});
  while (q.next()) {
    // Each shift is read again by its key, so that ReadShift stays the one place that maps the
    // columns. This costs one extra query per shift listed.
    const auto shift = Shifts(db, "where FLOATID = ?", {q.value(0)});
    if (!shift.empty()) rows.push_back({shift.front(), q.value(1).toString(), q.value(2).toString()});
  }
  return rows;
}

// The end time is compared for equality, so pass a value read from the row and not one rounded on
// the way.
std::optional<RShiftRow> ShiftByEnd(const QSqlDatabase& db, const QDateTime& pEndShift, int pDrawer) {
  const auto rows = Shifts(db, "where ENDSHIFT = ? and CREGNAMEID = ? rows 1", {pEndShift, pDrawer});
  if (rows.empty()) return std::nullopt;
  return rows.front();
}

std::vector<RShiftRow> ShiftsNotCashedOff(const QSqlDatabase& db) {
  // Sorted here: ordered by the key, the database would walk the key of every shift ever closed.
  std::vector<RShiftRow> rows = Shifts(db, "where CASHEDOFF = false or CASHEDOFF is null", {});
  std::sort(rows.begin(), rows.end(), [](const RShiftRow& a, const RShiftRow& b) { return a.FLOATID < b.FLOATID; });
  return rows;
}

std::vector<int> TotalsOfShift(const QSqlDatabase& db, int pFloatID) {
  return Ids(db, "select CUT_ID from CASHUPTOTALS where CUT_FLOATIDID = ? order by CUT_ID", {pFloatID});
}

// Uses the same conditions and order as the "DayTotals" search in SaveCashupTotals, so the first
// key returned is the row the next save of that day would overwrite. Change the two together.
std::vector<int> TotalsOfDay(const QSqlDatabase& db, const QDate& pDay) {
  return Ids(db,
             "select CUT_ID from CASHUPTOTALS where CUT_FLOATIDID = -1 and CUT_CASHEDOFF = false "
             "and CUT_DATE >= ? and CUT_DATE < ? order by CUT_ID",
             {QDateTime(pDay, QTime(0, 0)), QDateTime(pDay.addDays(1), QTime(0, 0))});
}

// Tries two places in turn. A shift number above 0 that has no matching row does not end the
// search: it goes on to the drawer's rows not yet tied to a shift, those with CHD_FLOATID -1.
int GetCashDrop_Float(const QSqlDatabase& db, int pFloatID, int pCreg, bool pReopen) {
  const QString pending = pReopen ? QString() : QStringLiteral(" and CHD_STATUS = 'pending'");
  if (pFloatID > 0) {
    // Within a shift the lowest key, its first count, wins; the fallback below takes the newest
    // instead.
    QSqlQuery q = ExecSql(db, "select first 1 CHD_ID from CASHDROP where CHD_FLOATID = ?" + pending + " order by CHD_ID",
                          {pFloatID});
    if (q.next()) return q.value(0).toInt();
  }
  QSqlQuery q = ExecSql(db,
                        "select first 1 CHD_ID from CASHDROP where CHD_CREGID = ? and CHD_FLOATID = -1" + pending +
                            " order by CHD_DATECREATED desc, CHD_ID desc",
                        {pCreg});
  return q.next() ? q.value(0).toInt() : -1;
}

}  // namespace cashup
