/*
 * Keeps INT_FUEL, the table of pump transactions, on whatever connection the caller passes in. No
 * function here starts or commits a database transaction itself, so the caller decides what is
 * stored together. A row begins with status 'view' and sale -1; LinkToSale gives it a sale number,
 * and SetFuelStatus ends it as 'complete' or 'fail'. The two write different columns, and either a
 * link or a 'complete' takes the row off the open list.
 */
#include "pos/entry/FuelTransactions.h"

#include <QtCore/QUuid>
#include <QtSql/QSqlQuery>
#include <cmath>

#include "platform/Numbers.h"
#include "platform/Clock.h"
#include "platform/Exception.h"
#include "shared/FDConnection.h"

namespace fuel {

// Written as the index step's I_INT_FUEL_OPEN, so the list reads only the open rows.
const char* const kOpenSql =
    "select * from INT_FUEL where iif(ILF_OPENTABLEID <= 0 and coalesce(ILF_STATUS, '') <> 'complete', 1, null) = 1";
const char* const kAllSql = "select * from INT_FUEL";

namespace {

// An unreadable amount throws instead of counting as zero, so a bad reply cannot become a free
// sale line.
platform::Currency Money(const QString& text) {
  if (const auto v = platform::Currency::Parse(text.trimmed())) return *v;
  throw platform::Exception("'" + text + "' is not a valid floating point value");
}

double FuelNumber(const QString& text) {
  if (const std::optional<double> v = platform::Number(text)) return *v;
  throw platform::Exception("'" + text + "' is not a valid floating point value");
}

}  // namespace

// The controller is polled, so the same transaction keeps coming back; this look ends such repeats
// before any number is converted.
bool StoreFuelTransaction(const QSqlDatabase& db, const R_TransAction& t) {
  if (ExecSql(db, "select first 1 1 from INT_FUEL where ILF_TRANSACTIONID = ?", {t.trTransactionID}).next())
    return false;
  // Both conversions and the quantity's come before the insert, so a malformed number throws with
  // no row written.
  const platform::Currency amount = Money(t.trAmount), price = Money(t.trUnitPrice);
  const double quantity = FuelNumber(t.trQuantity);
  const QDateTime now = platform::Clock::Now();
  try {
    ExecSql(db,
            "insert into INT_FUEL (ILF_ID, ILF_GUID, ILF_TRANTYPE, ILF_OPENTABLEID, ILF_DATECREATED, "
            "ILF_LASTUPDATED, ILF_USERID, ILF_TBL_STATUS, ILF_NUMBER, ILF_TIME, ILF_DATE, ILF_PUMPNUMBER, "
            "ILF_AMOUNT, ILF_DESCRIPTION, ILF_PRODUCTCODE, ILF_QUANTITY, ILF_UNITPRICE, ILF_ATTENDANT, "
            "ILF_TRANSACTIONID, ILF_STATUS, ILF_RESPONSE) values (-1, ?, 'fuel_ulvvar', -1, ?, ?, -1, 'pending', ?, "
            "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'view', '')",
            {QUuid::createUuid().toString(QUuid::WithBraces).toUpper(), now, now, t.trNumber.left(10),
             t.trTime.left(10), t.trDate.left(10), t.trPumpNumber.left(10), amount.ToVariant(),
             t.trDescription.left(30), t.trProductCode.left(15), quantity, price.ToVariant(), t.trAttendant.left(60),
             t.trTransactionID.left(60)});
  } catch (const platform::Exception& e) {
    // Another till stored it between the look and the insert: the unique key keeps the one row.
    if (e.Message().contains("UNIQUE KEY", Qt::CaseInsensitive) ||
        e.Message().contains("duplicate", Qt::CaseInsensitive))
      return false;
    // Only a duplicate counts as already stored; other database errors go on to the caller.
    throw;
  }
  return true;
}

void SetFuelStatus(const QSqlDatabase& db, const QString& pTransactionID, const QString& pResponse, bool pSettled,
                   bool pPaidSale) {
  // The optional %1 part carries no parameter of its own, so the three bound values keep their
  // order with or without it. A failed settlement leaves ILF_TBL_STATUS as it was.
  if (pSettled)
    ExecSql(db,
            QString("update INT_FUEL set ILF_RESPONSE = ?, ILF_STATUS = 'complete', %1ILF_LASTUPDATED = ? "
                    "where ILF_TRANSACTIONID = ?")
                .arg(pPaidSale ? "ILF_TBL_STATUS = 'complete', " : ""),
            {pResponse.left(kResponseLength), platform::Clock::Now(), pTransactionID});
  else
    ExecSql(db,
            "update INT_FUEL set ILF_RESPONSE = ?, ILF_STATUS = 'fail', ILF_LASTUPDATED = ? "
            "where ILF_TRANSACTIONID = ?",
            {pResponse.left(kResponseLength), platform::Clock::Now(), pTransactionID});
}

QString SettlementResponse(const T_Forecourt_Interface& pWorker) {
  if (pWorker.gSuccess) return pWorker.gMessage;
  return pWorker.GetResponse().trimmed();
}

int SaleOf(const QSqlDatabase& db, const QString& pTransactionID) {
  QSqlQuery q = ExecSql(db, "select ILF_OPENTABLEID from INT_FUEL where ILF_TRANSACTIONID = ?", {pTransactionID});
  if (!q.next()) return -1;
  // A stored -1 or null comes back as 0, which leaves -1 to mean that no row was found.
  return std::max(0, q.value(0).toInt());
}

// Linking again to the same sale still matches the row and succeeds; an unknown id changes no row
// and returns false, just like a row on another sale.
bool LinkToSale(const QSqlDatabase& db, const QString& pTransactionID, int pOpenTableID) {
  // Only a transaction on no sale, or already on this one, is linked: two tills cannot both take it.
  return ExecSql(db,
                 "update INT_FUEL set ILF_OPENTABLEID = ?, ILF_LASTUPDATED = ? where ILF_TRANSACTIONID = ? and "
                 "(ILF_OPENTABLEID <= 0 or ILF_OPENTABLEID = ?)",
                 {pOpenTableID, platform::Clock::Now(), pTransactionID, pOpenTableID})
             .numRowsAffected() > 0;
}

// The price text goes in as it comes, so callers strip its zeros first; the quantity gets three
// decimals, so 7.5 reads "7.500L ".
QString FuelLineDescription(const QString& pPump, const QString& pDescription, const QString& pUnitPrice,
                            double pQuantity) {
  return "P/No:" + pPump + " " + pDescription + " @" + pUnitPrice + "/L " + QString::number(pQuantity, 'f', 3) + "L ";
}

}  // namespace fuel
