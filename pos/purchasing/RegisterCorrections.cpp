/*
 * Corrects goods-received rows already stored: each function takes row ids or a date range and
 * writes straight to GOODSRECIEVED, and removal, cost changes and late posting also reach the
 * product through the stock services. No function here opens or commits a transaction of its own,
 * so the caller must hold the steps of one correction together. The writers do not check the lock
 * date; LinesInOpenMonths answers that and has to be asked first. Late posting takes two calls,
 * UploadCandidate to read the line and PostUploadLine to book it.
 */
#include "pos/purchasing/RegisterCorrections.h"

#include <QtSql/QSqlQuery>

#include "platform/Clock.h"
#include "pos/core/MoneyHelpers.h"
#include "pos/stockservices/InvoicePosting.h"
#include "pos/stockservices/StockServices.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "shared/StockSheets.h"

namespace purchasing {

using platform::Currency;

namespace {

// A NULL amount reads as zero, so a product without a cost compares as cost 0.
Currency Money(const QVariant& v) { return v.isNull() ? Currency() : Currency::FromVariant(v); }

// By the day, as the line editor checks: a line of the lock day itself is closed whatever its time.
bool Open(const QVariant& pDate, const QDateTime& pLockDate) {
  // A missing date counts as open. Cutting the time matters: with a lock at 31 March 00:00, a line
  // of 31 March 15:00 would otherwise pass as later.
  return pDate.isNull() || money::IsAfterLockDate(pDate.toDateTime().date().startOfDay(), pLockDate);
}

}  // namespace

// One closed line refuses the whole selection. The received date is checked for every row found,
// POSTDATE only when pPostDate is set.
bool LinesInOpenMonths(const QSqlDatabase& db, const QList<qint64>& pIDs, const QDateTime& pLockDate,
                       const std::optional<QDateTime>& pNewDate, bool pPostDate) {
  if (pNewDate && !Open(*pNewDate, pLockDate)) return false;
  for (qint64 id : pIDs) {
    QSqlQuery q = ExecSql(db, "select DATERECEIVED, POSTDATE from GOODSRECIEVED where GOODSID = ?", {id});
    // A row that is gone has nothing left to protect, so it does not block the others.
    if (!q.next()) continue;
    if (!Open(q.value(0), pLockDate) || (pPostDate && !Open(q.value(1), pLockDate))) return false;
  }
  return true;
}

RLineRemoval RemoveGoodsLine(stock::TStockServices& s, const QSqlDatabase& db, qint64 pGoodsID) {
  RLineRemoval r;
  // Taking the row first: a second till removing the same line waits here and then finds it gone.
  QSqlQuery line = ExecSql(db,
                           "update GOODSRECIEVED set DATALASTUPDATED = ? where GOODSID = ? returning GOODSID, "
                           "PRODUCTID, CREDITNOTE, QUANTITY, UPLOAD",
                           {platform::Clock::Now(), pGoodsID});
  // A returned row with a NULL id counts as no match; Found then stays unset and nothing else is
  // touched.
  if (!line.next() || line.value(0).isNull()) return r;
  r.Found = true;
  const int product = line.value(1).toInt();
  const bool credit = line.value(2).toString().trimmed() == QLatin1String("yes");
  const double qty = line.value(3).toDouble();
  const bool posted = line.value(4).toBool();
  line.finish();
  // A line never posted moved no stock, so there is none to put back.
  if (posted && product > 0) {
    // Undoes the posting: a purchase line of 5 gives -5, while a credit note's quantity is added
    // with the sign it is stored with.
    const double delta = credit ? qty : -qty;
    const QString creditQty = credit ? QStringLiteral(", CREDITQTY = maxvalue(coalesce(CREDITQTY, 0) + ?, 0)") : QString();
    // Values bind by position, so the credit quantity must stand between the two deltas and the
    // product id, as its fragment stands before the where clause.
    QVariantList values{delta, delta};
    if (credit) values << qty;
    values << product;
    QSqlQuery p = ExecSql(db,
                          "update PRODUCT set QUANTITY = coalesce(QUANTITY, 0) + ?, QUANTITYTOTAL = ?" + creditQty +
                              " where PRODUCTID = ? returning PRODUCTID",
                          values);
    // If the product no longer exists the line is still deleted, but no stock change is reported.
    r.Replace = p.next() && !p.value(0).isNull();
    if (r.Replace) r.StockChange = delta;
  }
  // Called before the delete, while the row can still be looked up by its id.
  s.TrackInvoice(int(pGoodsID), r.Replace);
  ExecSql(db, "delete from GOODSRECIEVED where GOODSID = ?", {pGoodsID});
  return r;
}

int SetLinesDate(const QSqlDatabase& db, const QList<qint64>& pIDs, bool pInvoiceDate, const QDateTime& pDate) {
  // The column name is one of two fixed texts, so joining it into the statement brings in no
  // outside input.
  const QString column = pInvoiceDate ? QStringLiteral("DATERECEIVED") : QStringLiteral("POSTDATE");
  const QDateTime now = platform::Clock::Now();
  int changed = 0;
  for (qint64 id : pIDs)
    changed += ExecSql(db, "update GOODSRECIEVED set " + column + " = ?, DATALASTUPDATED = ? where GOODSID = ?",
                       {pDate, now, id})
                   .numRowsAffected();
  return changed;
}

// The number is stored as given, blank included; ids no longer present add nothing to the count.
int SetLinesNumber(const QSqlDatabase& db, const QList<qint64>& pIDs, const QString& pNumber) {
  const QDateTime now = platform::Clock::Now();
  int changed = 0;
  for (qint64 id : pIDs)
    changed += ExecSql(db, "update GOODSRECIEVED set INVOICENO = ?, DATALASTUPDATED = ? where GOODSID = ?",
                       {pNumber, now, id})
                   .numRowsAffected();
  return changed;
}

// True means the row exists, even if FWTM already held this value.
bool ClearTillMoney(const QSqlDatabase& db, qint64 pGoodsID) {
  return ExecSql(db, "update GOODSRECIEVED set FWTM = 'sav', DATALASTUPDATED = ? where GOODSID = ?",
                 {platform::Clock::Now(), pGoodsID})
             .numRowsAffected() > 0;
}

// ioSheet carries one price-update sheet through a run: pass it negative first, then hand the same
// variable to each call. With three products of which one keeps its cost, one sheet is made with
// two lines.
RCostFromLine SetCostFromLine(stock::TStockServices& s, const QSqlDatabase& db, int pProductID, Currency pCost,
                              int& ioSheet) {
  RCostFromLine r;
  if (pProductID <= 0) return r;
  // Returning old.COSTPRICE from the update itself gives the cost it replaced, with no gap between
  // a read and the write for another till to change it.
  QSqlQuery p = ExecSql(db,
                        "update PRODUCT set COSTPRICE = ?, LOGDATE = ? where PRODUCTID = ? returning PRODUCTID, "
                        "old.COSTPRICE, PRODUCTNAME, CATEGORIE, RETAILPRICE, VATINC",
                        {pCost.ToVariant(), platform::Clock::Now(), pProductID});
  if (!p.next() || p.value(0).isNull()) return r;
  r.Found = true;
  r.OldCost = Money(p.value(1));
  r.NewCost = pCost;
  r.Name = p.value(2).toString();
  const QString category = p.value(3).toString();
  r.Retail = Money(p.value(4));
  const QString vatInc = p.value(5).toString();
  p.finish();
  // An unchanged cost makes neither a sheet nor a line, but the cost update at the end still runs.
  if (r.OldCost != r.NewCost) {
    if (ioSheet < 0) {
      stock::RStockSheet sheet;
      sheet.Type = QStringLiteral("priceUpdate");
      sheet.Status = QStringLiteral("Complete");
      sheet.Name = "Price updates " + platform::Clock::Date().toString("dd/MM/yyyy");
      sheet.FromLocation = QStringLiteral("Main Store");
      ioSheet = s.Get_StockTake_ID(sheet, -1);
    }
    RStockChange line;
    line.ProductID = pProductID;
    line.StockTakeID = ioSheet;
    line.TrackQtyID = -1;
    line.ProductName = r.Name;
    line.Category = category;
    line.RetailType = QStringLiteral("RetailPrice");
    line.ProdCostOld = r.OldCost;
    line.ProdCostNew = r.NewCost;
    line.ProdRetailOld = line.ProdRetailNew = r.Retail;
    line.PriceUpdate = true;
    line.VatInc = vatInc;
    line.OTID_LINK = -1;
    s.TrackQTYUpdate(line);
  }
  // Passed without its sign, so -12.50 goes in as 12.50.
  r.Warnings = s.Make_Update_Product_Cost(pProductID, pCost < Currency() ? -pCost : pCost);
  return r;
}

// Both end days count in full: a row received on the last day at 23:50 is included. Rows without a
// received date never match.
int MarkPeriodComplete(const QSqlDatabase& db, const QDateTime& pStart, const QDateTime& pEnd) {
  return ExecSql(db,
                 "update GOODSRECIEVED set STATUS = ? where cast(DATERECEIVED as date) >= cast(? as date) and "
                 "cast(DATERECEIVED as date) <= cast(? as date)",
                 {QStringLiteral("complete"), pStart.date(), pEnd.date()})
      .numRowsAffected();
}

int MarkLinesComplete(const QSqlDatabase& db, const QList<qint64>& pIDs) {
  const QDateTime now = platform::Clock::Now();
  int changed = 0;
  for (qint64 id : pIDs)
    changed += ExecSql(db, "update GOODSRECIEVED set STATUS = 'complete', DATALASTUPDATED = ? where GOODSID = ?",
                       {now, id})
                   .numRowsAffected();
  return changed;
}

// Nullopt when the row is gone, already posted, or has no existing product; a NULL UPLOAD counts
// as not posted. This only reads, so the result of PostUploadLine is what decides.
std::optional<RUploadLine> UploadCandidate(const QSqlDatabase& db, qint64 pGoodsID) {
  QSqlQuery q = ExecSql(db,
                        "select g.GOODSID, g.PRODUCTID, g.COSTPRICE, p.PRODUCTNAME, p.RETAILPRICE from GOODSRECIEVED g "
                        "join PRODUCT p on p.PRODUCTID = g.PRODUCTID where g.GOODSID = ? and "
                        "coalesce(g.UPLOAD, false) = false and g.PRODUCTID > 0",
                        {pGoodsID});
  if (!q.next()) return std::nullopt;
  RUploadLine l;
  l.GoodsID = q.value(0).toLongLong();
  l.ProductID = q.value(1).toInt();
  l.Cost = Money(q.value(2));
  l.ProductName = q.value(3).toString();
  l.Retail = Money(q.value(4));
  return l;
}

bool PostUploadLine(stock::TStockServices& s, const QSqlDatabase& db, const RUploadLine& pLine,
                    QStringList* pWarnings) {
  const stock::RInvoicePosting posted = stock::Update_Product_FromInv(s, db, pLine.GoodsID, pLine.Cost, false);
  // Handed over before the result is tested, so the caller also gets the warnings of a posting
  // that did not go through.
  if (pWarnings) *pWarnings = posted.Warnings;
  if (!posted.Posted) return false;
  ExecSql(db, "update GOODSRECIEVED set DATALASTUPDATED = ? where GOODSID = ?", {platform::Clock::Now(), pLine.GoodsID});
  return true;
}

// Empty both for a missing row and for one without a GUID; the caller cannot tell them apart.
QString LineGuid(const QSqlDatabase& db, qint64 pGoodsID) {
  QSqlQuery q = ExecSql(db, "select GUID from GOODSRECIEVED where GOODSID = ?", {pGoodsID});
  return q.next() ? q.value(0).toString().trimmed() : QString();
}

// Keeps ASCII letters, digits, "-" and "_": "INV 12/7" becomes "INV_12_7". Different numbers can
// give the same text, and a blank one gives an empty string.
QString FileNamePart(const QString& pText) {
  QString out;
  for (const QChar c : pText.trimmed())
    out += (c.isLetterOrNumber() && c.unicode() < 128) || c == '-' || c == '_' ? c : QChar('_');
  return out;
}

}  // namespace purchasing
