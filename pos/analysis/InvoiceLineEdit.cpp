/*
 * Opens a stored GOODSRECIEVED line, checks and prices the typed amounts, and writes the
 * correction back along with its effect on the product. A row is read into a snapshot, which later
 * returns inside the correction and is compared with the locked row before anything is written.
 * The check yields parsed numbers and display texts without touching the database. The save
 * depends on its order: lock and compare, audit copy, row update, second audit copy, then stock,
 * cost and whatever follows from the cost.
 */
#include "pos/analysis/InvoiceLineEdit.h"

#include <QtSql/QSqlQuery>

#include "platform/Clock.h"
#include "platform/Numbers.h"
#include "pos/accounting/AvgCost.h"
#include "pos/stockservices/StockServices.h"
#include "shared/FDConnection.h"

namespace analysis {

using platform::Currency;
using platform::MsgType;

namespace {

// The column order is a contract with ReadLine, which reads by position. The text ends in the
// where clause so that the save can append "with lock".
const char* const kLineColumns =
    "GOODSID, coalesce(PRODUCTID, 0), coalesce(SUPPLIERID, -1), PRODUCTNAME, coalesce(CREDITNOTE, 'no'), INVOICENO, "
    "LINKTOINVNO, coalesce(SELPERKILOGRAM, 'no'), DATERECEIVED, COSTPRICE, TOTAL, VAT, coalesce(EXPENSECATID, -1), "
    "coalesce(QUANTITY, 0), coalesce(BONUS, 0), GUID from GOODSRECIEVED where GOODSID = ?";

// Both the opening read and the locked read convert through here, so an untouched row compares
// equal to its snapshot.
RStoredGoodsLine ReadLine(const QSqlQuery& q) {
  RStoredGoodsLine l;
  l.GoodsID = q.value(0).toInt();
  l.ProductID = q.value(1).toInt();
  l.SupplierID = q.value(2).toInt();
  l.ProductName = q.value(3).toString();
  l.CreditNote = q.value(4).toString();
  l.InvoiceNo = q.value(5).toString();
  l.LinkToInvNo = q.value(6).toString();
  l.SelPerKilogram = q.value(7).toString();
  l.DateReceived = q.value(8).toDateTime();
  l.CostPrice = Currency::FromVariant(q.value(9));
  l.Total = Currency::FromVariant(q.value(10));
  l.Vat = Currency::FromVariant(q.value(11));
  l.ExpenseCatID = q.value(12).toInt();
  l.Quantity = q.value(13).toDouble();
  l.Bonus = q.value(14).toDouble();
  l.Guid = q.value(15).toString();
  return l;
}

// Takes the check by value, so amounts parsed before the failing field stay in the result.
RLineCheck Stop(RLineCheck c, const QString& message, TLineField focus, MsgType kind = MsgType::Information) {
  c.Ok = false;
  c.Message = message;
  c.Focus = focus;
  c.Kind = kind;
  return c;
}

// A quantity as the line stores it: "12.00".
QString TwoDecimals(double v) { return stock::FormatFixed(v, 2); }

}  // namespace

std::optional<RStoredGoodsLine> LoadGoodsLine(const QSqlDatabase& db, int pGoodsID) {
  QSqlQuery q = ExecSql(db, QString("select ") + kLineColumns, {pGoodsID});
  if (!q.next()) return std::nullopt;
  return ReadLine(q);
}

RVatOnNet AddVat(Currency pNet, const stock::RTaxRates& pRates) {
  // Through four decimals first, so that a half cent held as x.xx4999... in a double still rounds up.
  const Currency gross = Currency::FromDouble(pRates.Incl(pNet.ToDouble())).Rounded(2);
  // VAT is the difference of the rounded amounts, so net plus VAT gives the gross exactly: net
  // 10.03 with an unrounded gross of 11.5345 gives 11.53 and 1.50.
  return {gross, (gross - pNet).Rounded(2)};
}

// Stops at the first entry that fails, leaving the three texts empty. Quantity 10, bonus 2 and
// cost 5.00 give a net of 50.00, although the save later stores a quantity of 12.
RLineCheck Get_qty_cost(const RLineEntries& pEntries, bool UpDate_vat, bool SupVat, const stock::RTaxRates& pRates) {
  RLineCheck c;
  if (pEntries.Qty.trimmed().isEmpty()) return Stop(c, "Please enter QTY!", TLineField::Qty);
  const std::optional<double> qty = platform::Number(pEntries.Qty);
  if (!qty) return Stop(c, "Use real values for QTY!", TLineField::Qty);
  c.Q_ans = *qty;
  if (pEntries.Bonus.trimmed().isEmpty()) return Stop(c, "Please enter bonus!", TLineField::Bonus);
  const std::optional<double> bonus = platform::Number(pEntries.Bonus);
  if (!bonus) return Stop(c, "Use real values for Bonus!", TLineField::Bonus);
  c.B_ans = *bonus;
  if (c.Q_ans < 0 || c.B_ans < 0)
    return Stop(c, "Use positive values for Qty and Bonus", TLineField::Qty, MsgType::Warning);
  if (pEntries.Cost.trimmed().isEmpty()) return Stop(c, "Please enter cost price!", TLineField::Cost);
  const std::optional<Currency> cost = Currency::Parse(pEntries.Cost);
  if (!cost) return Stop(c, "Only enter currency values!", TLineField::Cost);
  c.C_ans = *cost;
  // The typed VAT is read only when it is to stand; otherwise unreadable text there does not stop
  // the check. A blank one counts as 0.
  if (!UpDate_vat) {
    if (pEntries.Vat.trimmed().isEmpty()) {
      c.V_ans = 0;
    } else {
      const std::optional<Currency> vat = Currency::Parse(pEntries.Vat);
      if (!vat) return Stop(c, "Use currency values for VAT!", TLineField::Vat);
      c.V_ans = vat->Rounded(2);
    }
  }
  // The bonus is free: only the paid quantity is charged.
  c.Net_ans = (c.C_ans * Currency::FromDouble(c.Q_ans)).Rounded(2);
  c.NetText = c.Net_ans.Format(2);
  if (SupVat) {
    const RVatOnNet v = AddVat(c.Net_ans, pRates);
    c.Gross = v.Gross;
    if (UpDate_vat) c.V_ans = v.Vat;
  } else {
    c.Gross = c.Net_ans;
    if (UpDate_vat) c.V_ans = 0;
  }
  c.GrossText = c.Gross.Format(2);
  c.VatText = c.V_ans.Format(2);
  c.Ok = true;
  return c;
}

// Runs in the caller's transaction, which must be rolled back if this throws. Saved may come back
// true with no Cost: the line is then stored, but it has no product or the product's row was not
// found.
RCorrectionResult SaveLineCorrection(stock::TStockServices& s, const QSqlDatabase& db, const RLineCorrection& l) {
  RCorrectionResult r;
  const int id = l.Opened.GoodsID;
  {
    // The row is locked while it is compared and rewritten: another till's change either came before (and
    // is told) or waits for this one.
    QSqlQuery q = ExecSql(db, QString("select ") + kLineColumns + " with lock", {id});
    if (!q.next()) return r;
    // The comparison covers every field of the snapshot, and comes before the first audit copy so
    // that a stale edit leaves no trace.
    if (!(ReadLine(q) == l.Opened)) throw ELineChangedElsewhere();
  }
  s.TrackInvoice(id, true);
  // QUANTITY includes the bonus, so 10 paid and 2 free are stored as 12, with 2 in BONUS.
  const double lineQty = l.Q_ans + l.B_ans;
  const QDateTime now = platform::Clock::Now();
  ExecSql(db,
          "update GOODSRECIEVED set PRODUCTNAME = ?, SUPPLIERID = ?, PRODUCTID = ?, CREDITNOTE = ?, INVOICENO = ?, "
          "LINKTOINVNO = ?, USERID = ?, SELPERKILOGRAM = ?, DATERECEIVED = ?, COSTPRICE = ?, TOTAL = ?, VAT = ?, "
          "EXPENSECATID = ?, QUANTITY = ?, BONUS = ?, DATALASTUPDATED = ? where GOODSID = ?",
          {l.Description.trimmed().left(150), l.SupplierID, l.PID_Edit, l.CreditNote, l.InvoiceNo.trimmed().toUpper(),
           l.LinkToInvNo.toUpper(), l.UserID, l.PID_Edit > 0 ? l.SelPerKilogram : QStringLiteral("no"), l.InvDate,
           l.C_ans.ToVariant(), l.Net_ans.ToVariant(), l.V_ans.ToVariant(), l.ExpenseCatID, TwoDecimals(lineQty),
           TwoDecimals(l.B_ans), now, id});
  s.TrackInvoice(id, true);
  // The invoice's rows carry the server's time of the change, for the next upload.
  if (l.Opened.Guid.isEmpty())
    ExecSql(db, "update GOODSRECIEVED set DATALASTUPDATED = current_timestamp where GOODSID = ?", {id});
  else
    ExecSql(db, "update GOODSRECIEVED set DATALASTUPDATED = current_timestamp where GUID = ?", {l.Opened.Guid});
  r.Saved = true;
  if (l.PID_Edit <= 0) return r;

  const bool credit = l.CreditNote != QLatin1String("no");
  // Only the difference from the opened quantity moves stock. From 12 to 10 the change is -2: a
  // purchase lowers stock by 2, a credit note raises it by 2.
  const double change = lineQty - l.OPENQTY;
  const double delta = credit ? -change : change;
  // One statement: a sale on another till between the read and the write is kept.
  QSqlQuery p = ExecSql(db,
                        "update PRODUCT set QUANTITY = coalesce(QUANTITY, 0) + ?, QUANTITYTOTAL = ? where PRODUCTID = ? "
                        "returning PRODUCTID, old.QUANTITY, QUANTITY, COSTPRICE, coalesce(LAST_AVGCOST, COSTPRICE)",
                        {delta, change, l.PID_Edit});
  if (!p.next() || p.value(0).isNull()) return r;
  const double before = p.value(1).toDouble(), after = p.value(2).toDouble();
  const Currency oldCost = Currency::FromVariant(p.value(3)), lastAvg = Currency::FromVariant(p.value(4));
  p.finish();
  r.StockChange = delta;

  Currency cost = l.C_ans;
  // The line's earlier quantity is taken out of the old stock before averaging. With 30 in stock
  // and a line going from 12 to 10, 18 units enter at the last average, 10 at the typed cost, and
  // 28 is the stock afterwards.
  if (accounting::Use_AvgCost(db)) {
    // Returned goods leave an average cost as it stands, as their posting does.
    cost = credit ? oldCost
                  : Currency::FromDouble(accounting::CalculateAvgCost(before - l.Qty_Total, lastAvg, lineQty, l.C_ans,
                                                                      after));
  }
  ExecSql(db, "update PRODUCT set COSTPRICE = ? where PRODUCTID = ?", {cost.ToVariant(), l.PID_Edit});
  s.Update_Mod_Cost(l.PID_Edit, cost);
  r.Cost = cost;
  if (delta != 0) s.Make_Update_Product_Qty(-1, l.PID_Edit, delta, QStringLiteral("Main Store"), -1, -1, QString());
  // Compared with the cost read before the update, so an unchanged cost is not rolled through the
  // products made from this one.
  if (cost != oldCost) r.Warnings = s.Make_Update_Product_Cost(l.PID_Edit, cost);
  return r;
}

}  // namespace analysis
