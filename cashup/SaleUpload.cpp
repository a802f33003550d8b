/*
 * Moves one closed sale between table sets inside a single write unit, so it arrives whole or not
 * at all. Upload_Tables opens the unit, reads the store's VAT and calls MoveSale, which
 * recalculates the current-period rows first and then copies and deletes them. The helpers throw
 * on failure, and Upload_Tables turns that into false, a Memo line and an error row. That row
 * needs a unit of its own, as it would be rolled back with the failed move; a missing product row
 * is no failure, so its error row is committed together with the sale.
 */
#include "cashup/SaleUpload.h"

#include <QtSql/QSqlQuery>
#include <set>

#include "platform/Clock.h"
#include "pos/accounting/VatCalcs.h"
#include "pos/core/WriteUnit.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "shared/GlobalFunctionsU.h"

namespace cashuptool {

using platform::Currency;

namespace {

// The permanent product row's columns, copied from the current-period one.
constexpr const char* kProductColumns =
    "UNIT, PRODUCTID, RETAILPRICE, COSTPRICE, PRODUCTNAME, SUPPID, INVDESCRIPTION, CATEGORIE, DISCOUNT, DISC, "
    "VATINC, SERIALNUMBER, AIRTIME, BATCHNO, BATCHEXDATE, BATCHID, VOLUME_CONSTRAINT, MODIFIERCOST, "
    "VOUCHERWEIGTH, PROD_GUID, VATRATE, QTYLOCATION";
// The payment's columns copied as they are.
constexpr const char* kPaymentColumns = "TOTAL, WAYOFPAYMENT, REFERENCE, TIP, CURRENCY, CURRENCYNAME, TID, BANK, SECTION";

// Writes on the caller's transaction, so the row is kept or lost with the rest of that unit.
void InsertError(const QSqlDatabase& db, const QString& text) {
  ExecSql(db, "insert into E_REPORT (ERRORTIME, ERRORLOG) values (?, ?)", {platform::Clock::Now(), text});
}

// Firebird generators stand outside transactions: a move that is rolled back leaves a gap in the
// numbers, and its keys are not handed out again. Zero and negative keys are refused; -1 is what
// MoveSale writes for a line without a product.
qint64 NewKey(const QSqlDatabase& db, const QString& table) {
  const qint64 key = NextGeneratorValue(table, db);
  if (key <= 0) throw EDatabaseError("No key from the generator of " + table);
  return key;
}

}  // namespace

// For 115.00, quantity 1 and rate 15 the VAT part is 115 * 15 / 115 = 15, which leaves 100.
double ExclFromIncl(double Amount, int Quantity, double Rate) {
  return Amount * Quantity - Amount * Quantity * Rate / (Rate + 100);
}

double SumVatIncTotal(const QSqlDatabase& db, int SaleID, TSaleLines lines) {
  const QString temp =
      "select sum(L.TOTAL) from SOLDLINKSTEMP L join PRODUCTSSOLDTEMP P on P.PRODUCTSSOLDID = L.PRODUCTSSOLDID "
      "where P.VATINC = 'yes' and L.OPENTABLEID = ?";
  // For both table sets the two sums are added up by an outer select. It has to be "union all": a
  // plain union would drop one of two equal sums. The sale number is then bound twice, once for
  // each half.
  const QString sql = lines == TSaleLines::CurrentPeriod
                          ? temp
                          : "select sum(V) from (select sum(L.TOTAL) as V from SOLDLINKS L join PRODUCTSSOLD P on "
                            "P.PRODUCTSSOLDID = L.PRODUCTSSOLDID where P.VATINC = 'yes' and L.OPENTABLEID = ? "
                            "union all " + QString(temp).replace("select sum(L.TOTAL)", "select sum(L.TOTAL) as V") +
                                ")";
  QSqlQuery q = ExecSql(db, sql, lines == TSaleLines::CurrentPeriod ? QVariantList{SaleID} : QVariantList{SaleID, SaleID});
  // A sum over no rows comes back as one row holding null, not as an empty result.
  if (!q.next() || q.value(0).isNull()) return 0;
  const double sum = q.value(0).toDouble();
  return sum < 0 ? 0 : sum;
}

// The inner join leaves out lines whose product row is missing; they keep the EXCL they have.
void RecalcLinkExcl(const QSqlDatabase& db, int SaleID, double Rate, TSaleLines lines) {
  std::vector<std::pair<QString, QString>> tables;
  if (lines == TSaleLines::Both) tables.emplace_back("SOLDLINKS", "PRODUCTSSOLD");
  tables.emplace_back("SOLDLINKSTEMP", "PRODUCTSSOLDTEMP");
  for (const auto& [links, products] : tables) {
    QSqlQuery q = ExecSql(db,
                          QString("select L.PSLINKID, L.TOTAL, P.VATINC from %1 L join %2 P on P.PRODUCTSSOLDID = "
                                  "L.PRODUCTSSOLDID where L.OPENTABLEID = ?")
                              .arg(links, products),
                          {SaleID});
    // The results are collected before the first update, so the table is not changed while the
    // select on it is still being read.
    std::vector<std::pair<qint64, Currency>> excl;
    while (q.next()) {
      const Currency total = Currency::FromVariant(q.value(1));
      const bool vatInc = q.value(2).toString() == QLatin1String("yes");
      // A VAT-inclusive line of 10.00 at 15 percent gives 10 - 10 * 15 / 115 = 8.6957 after
      // rounding to four decimals.
      excl.emplace_back(q.value(0).toLongLong(),
                        vatInc ? Currency::FromDouble(RoundTo(ExclFromIncl(total.ToDouble(), 1, Rate), 4)) : total);
    }
    const QString update = QString("update %1 set EXCL = ? where PSLINKID = ?").arg(links);
    for (const auto& [id, value] : excl) ExecSql(db, update, {value.ToVariant(), id});
  }
}

// A missing row or a blank text returns with Set false, and RecalcSaleVAT then leaves the sale as
// it is. A stored "0" is different: Set is true and the VAT factor is 0.
RStoreVat ReadStoreVat(const QSqlDatabase& db) {
  RStoreVat v;
  QSqlQuery q = ExecSql(db, "select VAT from YOURINFO where YOURKEY = 1");
  if (!q.next()) return v;
  const QString text = q.value(0).toString().trimmed();
  if (text.isEmpty()) return v;
  bool ok = false;
  const double rate = text.toDouble(&ok);
  if (!ok) throw platform::Exception("The company VAT \"" + text + "\" is no number");
  v.Set = true;
  v.Rate = rate;
  v.Vat = rate / (rate + 100);
  return v;
}

Currency RecalcSaleVAT(const QSqlDatabase& db, const RStoreVat& vat, Currency Total, Currency TableVat,
                       Currency Discounted, int SaleID, bool& Changed, TSaleLines lines) {
  Changed = false;
  if (SaleID <= 0 || !vat.Set) return TableVat;
  // The lines are rewritten before the totals are compared, so their EXCL is brought up to date
  // even when Changed stays false.
  RecalcLinkExcl(db, SaleID, vat.Rate, lines);
  const double v =
      accounting::VatOfSale(SumVatIncTotal(db, SaleID, lines), Total.ToDouble(), Discounted.ToDouble(), vat.Vat);
  // Comparing at four decimals keeps floating-point noise from counting as a change, which would
  // give the moved sale a new LASTUPDATE.
  if (RoundTo(TableVat.ToDouble(), 4) == RoundTo(v, 4)) return TableVat;
  Changed = true;
  return Currency::FromDouble(v);
}

// A product row without voids updates nothing, and that is no error.
void updateVoidTable(const QSqlDatabase& db, qint64 OldPID, qint64 NewPID) {
  try {
    ExecSql(db, "update VOIDTABLE set PRODUCTSSOLDID = ? where PRODUCTSSOLDID = ?", {NewPID, OldPID});
  } catch (const platform::Exception& e) {
    throw EDatabaseError("updateVoidTable : " + e.Message());
  }
}

void MoveSale(const QSqlDatabase& db, const RStoreVat& vat, int NewID, int N, QStringList& problems) {
  QSqlQuery h = ExecSql(db,
                        "select TOTAL, TABLEVAT, DISCOUNTED, INVDATESTAMP, COMMENT, USERID from OPENTABLETEMP "
                        "where OPENTABLEID = ?",
                        {N});
  if (!h.next()) throw ESaleGone(QString("Sale %1 is no longer in the current period").arg(N));
  const Currency total = Currency::FromVariant(h.value(0)), tableVat = Currency::FromVariant(h.value(1)),
                 discounted = Currency::FromVariant(h.value(2));
  const QVariant invDate = h.value(3), comment = h.value(4), userId = h.value(5);
  h.finish();
  // Checked before anything is written, so a number already in use gives a clear reason. It is not
  // an ESaleGone, because the sale itself is still there to be moved under another number.
  QSqlQuery taken = ExecSql(db, "select 1 from OPENTABEL where OPENTABLEID = ?", {NewID});
  if (taken.next()) throw platform::Exception(QString("Sale number %1 is already in the permanent sales").arg(NewID));
  taken.finish();

  // The sale's own lines, still under N, are the ones worked out again.
  bool changed = false;
  // Must come before the lines are copied, since the copy takes EXCL from the rows this call
  // updates.
  const Currency saleVat = RecalcSaleVAT(db, vat, total, tableVat, discounted, N, changed, TSaleLines::CurrentPeriod);
  // The old number is kept in INVREF: sale 12 moved under 900 gets OPENTABLEID 900 and INVREF 12.
  // The casts give the parameters a type, which Firebird cannot work out for a bare parameter in a
  // select list.
  ExecSql(db,
          "insert into OPENTABEL (OPENTABLEID, INVREF, INVDATESTAMP, OPENTABLEDATE, OPENTABLETIME, USERID, "
          "CREGNAMEID, TABLENUMBER, COMMENT, TOTAL, DISCOUNTED, TABLEVAT, TAX1, SERVICECHARGE, LOCATION, LASTUPDATE, "
          "PATRON, EXR_SYMBOL, EXR_RATE, EXR_CODE, EP_COUNTRY_CODE, EP_DEST_COUNTRY, PRINTCOUNT, ORDERSENDCOUNT, "
          "ORDERRESENDCOUNT, EDITCOUNTER, UID_1, UID_2, GUID) "
          "select cast(? as integer), OPENTABLEID, INVDATESTAMP, OPENTABLEDATE, OPENTABLETIME, USERID, CREGNAMEID, TABLENUMBER, "
          "COMMENT, TOTAL, DISCOUNTED, cast(? as numeric(15,4)), TAX1, SERVICECHARGE, LOCATION, "
          "case when cast(? as integer) = 1 then cast(? as timestamp) else LASTUPDATE end, PATRON, EXR_SYMBOL, EXR_RATE, EXR_CODE, "
          "EP_COUNTRY_CODE, EP_DEST_COUNTRY, PRINTCOUNT, ORDERSENDCOUNT, ORDERRESENDCOUNT, EDITCOUNTER, UID_1, UID_2, "
          "GUID from OPENTABLETEMP where OPENTABLEID = ?",
          {NewID, saleVat.Rounded(4).ToVariant(), changed ? 1 : 0, platform::Clock::Now(), N});
  // The claim: a second run of the same sale finds no header and moves nothing.
  QSqlQuery claim = ExecSql(db, "delete from OPENTABLETEMP where OPENTABLEID = ?", {N});
  if (claim.numRowsAffected() != 1) throw ESaleGone(QString("Sale %1 is no longer in the current period").arg(N));

  // The left join keeps lines whose product row is missing, so that they move too instead of being
  // deleted uncopied below.
  QSqlQuery l = ExecSql(db,
                        "select L.PSLINKID, L.PRODUCTSSOLDID, P.PRODUCTSSOLDID from SOLDLINKSTEMP L left join "
                        "PRODUCTSSOLDTEMP P on P.PRODUCTSSOLDID = L.PRODUCTSSOLDID where L.OPENTABLEID = ? "
                        "order by L.PSLINKID",
                        {N});
  struct Line {
    qint64 link, product;
    bool hasProduct;
  };
  std::vector<Line> lines;
  while (l.next()) lines.push_back({l.value(0).toLongLong(), l.value(1).toLongLong(), !l.value(2).isNull()});
  l.finish();
  // Two lines may share a product row. Each gets a copy under its own key, the voids follow the
  // first copy, and the set has the old row deleted once.
  std::set<qint64> products;
  const QString copyProduct = QString("insert into PRODUCTSSOLD (PRODUCTSSOLDID, %1) select cast(? as bigint), %1 from "
                                      "PRODUCTSSOLDTEMP where PRODUCTSSOLDID = ?")
                                  .arg(kProductColumns);
  for (const Line& line : lines) {
    qint64 newProduct = -1;
    if (line.hasProduct) {
      newProduct = NewKey(db, "PRODUCTSSOLD");
      ExecSql(db, copyProduct, {newProduct, line.product});
      updateVoidTable(db, line.product, newProduct);
      products.insert(line.product);
    } else {
      problems << QString("Sale %1: line %2 has no product row %3; it moved without one")
                      .arg(N)
                      .arg(line.link)
                      .arg(line.product);
    }
    // Date, comment and user come from the sale's header, not from the line.
    ExecSql(db,
            "insert into SOLDLINKS (PSLINKID, INVREF, OPENTABLEID, PRODUCTSSOLDID, SELLTIME, QUANTITY, WEIGHT, TOTAL, "
            "EXCL, COST, INVDATE, COMMENT, USERID, SOLDONSPECIAL, BATCHNO, BATCHEXDATE, BATCHID) "
            "select cast(? as bigint), INVREF, cast(? as integer), cast(? as bigint), SELLTIME, QUANTITY, WEIGHT, TOTAL, "
            "EXCL, COST, cast(? as timestamp), cast(? as varchar(60)), cast(? as integer), "
            "SOLDONSPECIAL, BATCHNO, BATCHEXDATE, BATCHID from SOLDLINKSTEMP where PSLINKID = ?",
            {NewKey(db, "SOLDLINKS"), NewID, newProduct, invDate, comment, userId, line.link});
  }
  // Must run before the product rows are deleted: the check there looks for remaining lines, and
  // this sale's own would keep all its products in place.
  ExecSql(db, "delete from SOLDLINKSTEMP where OPENTABLEID = ?", {N});
  // A product row shared with a line of another sale stays for that line.
  for (const qint64 product : products)
    ExecSql(db,
            "delete from PRODUCTSSOLDTEMP P where P.PRODUCTSSOLDID = ? and not exists (select 1 from SOLDLINKSTEMP L "
            "where L.PRODUCTSSOLDID = P.PRODUCTSSOLDID)",
            {product});

  // Every payment once, two equal ones included: each moves by its own key.
  QSqlQuery p = ExecSql(db, "select PAYMENTID from PAYMENTTEMP where OPENTABLEID = ? order by PAYMENTID", {N});
  std::vector<qint64> payments;
  while (p.next()) payments.push_back(p.value(0).toLongLong());
  p.finish();
  const QString copyPayment = QString("insert into PAYMENT (PAYMENTID, OPENTABLEID, %1) select cast(? as bigint), cast(? as integer), %1 from "
                                      "PAYMENTTEMP where PAYMENTID = ?")
                                  .arg(kPaymentColumns);
  for (const qint64 payment : payments) ExecSql(db, copyPayment, {NewKey(db, "PAYMENT"), NewID, payment});
  ExecSql(db, "delete from PAYMENTTEMP where OPENTABLEID = ?", {N});
  for (const QString& problem : problems) InsertError(db, "CASH UP ERROR " + problem);
}

bool TSaleUpload::Upload_Tables(int NewID, int N) {
  QStringList problems;
  try {
    RunWriteUnit([&](const QSqlDatabase& db) {
      // Emptied inside the unit's body, so running the body again would not list a problem twice.
      problems.clear();
      MoveSale(db, ReadStoreVat(db), NewID, N, problems);
    });
  } catch (const platform::Exception& e) {
    Memo << "Upload_Tables : " + e.Message();
    LogCashupError("CASH UP ERROR Inv no " + QString::number(NewID) + " " + e.Message());
    return false;
  }
  // Counted only once the unit has succeeded. MoveSale has already written these error rows, so
  // LogCashupError, which would write them again, is not used.
  gErrorcount += int(problems.size());
  for (const QString& problem : problems) Memo << "Upload_Tables : " + problem;
  return true;
}

void TSaleUpload::LogCashupError(const QString& text) {
  // Counted before the write, so an error whose row cannot be stored still shows in the total.
  ++gErrorcount;
  try {
    RunWriteUnit([&](const QSqlDatabase& db) { InsertError(db, text); });
  } catch (const platform::Exception& e) {
    Memo << "LogError : " + e.Message();
  }
}

}  // namespace cashuptool
