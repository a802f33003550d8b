// The move-stock service: one branch transfer or request line into its document, and a transfer's stock
// effect with its movement line.
#include <QtCore/QLocale>
#include <QtSql/QSqlQuery>
#include <cmath>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "pos/core/MainUnit.h"
#include "pos/core/RecipeDeduction.h"
#include "pos/purchasing/BookOutRecords.h"
#include "pos/stockcounts/BookoutformU.h"
#include "shared/FDConnection.h"

namespace stockcounts {

namespace {

// Yes for in, OK for out, Cancel for neither.
std::optional<bool> AskDirection(const QString& location) {
  // The two buttons stand for opposite directions, so the prompt has to spell out which one means
  // in and which one means out.
  const int answer = platform::MessageDlg("YES to move stock into " + location + " - IN. \nOK to move stock out of " +
                                              location + " - OUT",
                                          platform::MsgType::Confirmation,
                                          platform::mbYes | platform::mbOK | platform::mbCancel);
  if (answer == platform::mrYes) return true;
  if (answer == platform::mrOk) return false;
  // Reached for Cancel and for an answer that is neither Yes nor OK; Add_Product then stops before
  // anything is written.
  return std::nullopt;
}

// Maps a move onto a document line. Quantities lose their sign here, so the direction survives
// only in moved: a Qty of -3 with moved "out" becomes Quantity 3.
purchasing::RBookOutLine DocumentLine(const RMoveLine& l, const QString& moved, int userID) {
  const bool request = l.pStockTakeType == QLatin1String("stockRequest");
  purchasing::RBookOutLine d;
  d.UniqueIdentifier = l.pBatch;
  d.UniqueJob = l.pJobGUID;
  d.InvDate = purchasing::InvDateText(l.pBatchDate);
  d.RetailPrice = l.pRetail;
  d.CostPrice = l.pCost;
  d.Vat = l.pVAT;
  d.ItemVat = l.pVAT;
  // The quantity plays no part in this sum: a cost of 10.00 and VAT of 1.50 give 11.50 whether 1
  // or 5 are moved.
  d.Total = l.pCost + l.pVAT;
  d.Unit = l.pUnit;
  d.ItemCode = l.pItemCode;
  d.ProductName = l.pProductName;
  d.Category = l.pCategory;
  // A blank flag, or one of spaces alone, counts as VAT included; other text is passed on
  // untouched.
  d.VatInc = l.pVATInc.trimmed().isEmpty() ? QStringLiteral("yes") : l.pVATInc;
  d.ProductGUID = l.pProductGUID;
  d.ProductSupplier = l.pSupplier;
  d.SupplierID = l.pSupplierID;
  d.UserGUID = l.pUserGUID;
  d.ExpCatID = -1;
  d.ClientID = l.pClientID;
  d.ClientGUID = l.pClientGUID;
  d.FromWH = l.pFromWarehouse;
  d.ToWH = l.pToWarehouse;
  d.Quantity = std::abs(l.Qty);
  // While the branch status is "pending", in upper or lower case, the second quantity repeats the
  // first. With Qty 5 and pQty_2 3 a pending line carries 5, and a line of another or an empty
  // status carries 3.
  d.Qty2 = l.pBatch_Branch_Status.toLower() != QLatin1String("pending") ? std::abs(l.pQty_2) : std::abs(l.Qty);
  d.StockTakeID = l.pSTID;
  d.Supplier = l.pBatch_SupplierName;
  d.InvRef = l.pBatch_Ref;
  d.Reference = l.pReference;
  d.ReferenceOther = l.pReference_Other;
  d.StatusBranch = l.pBatch_Branch_Status;
  d.Moved = moved;
  d.ItemType = QStringLiteral("STOCK");
  d.Credit = QStringLiteral("no");
  d.UserID = userID;
  // BranchDocumentsToSend and ReadBranchList filter on these exact words, so a changed spelling
  // has to be changed there too.
  d.Origin = request ? QStringLiteral("pos request") : QStringLiteral("pos transfer");
  d.OrderType = request ? QStringLiteral("branch request") : QStringLiteral("branch transfer");
  return d;
}

// Keeps four decimals, so 1.1111 times 1.1 gives 1.2222.
Currency Times(Currency price, double quantity) { return (price * Currency::FromDouble(quantity)).Rounded(4); }

}  // namespace

// Gives the place whose stock a sheet moves. An id below 1, an unknown sheet and a blank
// MOVED_FROM lead to the main store.
QString MoveLocation(const QSqlDatabase& db, int pSTID) {
  if (pSTID >= 1) {
    QSqlQuery q = ExecSql(db, "select MOVED_FROM from STOCKTAKES where STOCKTAKEID = ?", {pSTID});
    if (q.next() && !q.value(0).toString().trimmed().isEmpty()) return q.value(0).toString().trimmed();
  }
  return QStringLiteral("Main Store");
}

// Returns false only when the user cancels the direction prompt. The document line is written
// before the stock, so a refused line leaves by exception with the quantity untouched.
// pStatements, when given, serves the document line alone.
bool Add_Product(const QSqlDatabase& db, const RMoveLine& l, const QString& pLocation,
                 TPreparedStatements* pStatements) {
  if (!MainForm) throw platform::Exception(QStringLiteral("Stock can not be moved without the main form."));
  const QString location = pLocation.trimmed().isEmpty() ? MoveLocation(db, l.pSTID) : pLocation.trimmed();
  bool in = l.Qty > 0;
  // With pQtyCalc set the sign of Qty decides, and zero counts as out. Otherwise the user's answer
  // replaces that sign.
  if (!l.pQtyCalc) {
    const std::optional<bool> asked = AskDirection(location);
    if (!asked) return false;
    in = *asked;
  }
  // The line reads as the sending warehouse sees it; the stock below moves as it does here.
  const QString here = MainForm->Get_CompInfo(QStringLiteral("WAREHOUSE_SYNC_ID")).trimmed();
  // Turns the direction round when the sender is another warehouse. Goods arriving here from
  // elsewhere have in and foreign both true, so the line says "out", as the sender sees it; goods
  // leaving this warehouse have both false and say "out" as well.
  const bool foreign = l.pFromWarehouse.trimmed().compare(here, Qt::CaseInsensitive) != 0;
  const QString moved = (in != foreign) ? QStringLiteral("in") : QStringLiteral("out");

  const purchasing::RBookOutLine line = DocumentLine(l, moved, MainForm->The_UserID);
  const purchasing::RBookOutAnswer answer =
      pStatements ? purchasing::AddBookOutLine(*pStatements, line) : purchasing::AddBookOutLine(db, line);
  if (!answer.Accepted) throw EBookOutRefused(answer.Error());
  // A request moves no stock.
  if (l.pStockTakeType == QLatin1String("stockRequest")) return true;

  QSqlQuery p = ExecSql(db,
                        "select PRODUCTNAME, CATEGORIE, COSTPRICE, RETAILPRICE, VATINC, coalesce((select first 1 "
                        "BARCODE from BARCODE where PRODUCTID = P.PRODUCTID and TYPE = 'Bar C' order by BARCODEID), "
                        "(select first 1 BARCODE from BARCODE where PRODUCTID = P.PRODUCTID order by BARCODEID), '') "
                        "from PRODUCT P where PRODUCTID = ?",
                        {l.PID});
  // A product that is not in this store's table has no stock to move: its document line stays and
  // the call still succeeds.
  if (!p.next()) return true;
  const QString name = p.value(0).toString(), category = p.value(1).toString(), vatInc = p.value(4).toString();
  const QString code = p.value(5).toString();
  const Currency cost = Currency::FromVariant(p.value(2)), retail = Currency::FromVariant(p.value(3));
  // The values were copied out first because the query gives up its row here; the cursor is closed
  // before the same product row is updated.
  p.finish();

  // The chosen direction wins over the sign that came in: a Qty of 4 answered with OK for out
  // becomes -4.
  double change = in ? std::abs(l.Qty) : -std::abs(l.Qty);
  if (change == 0) change = 0;  // no "-0" on the movement line
  const QDateTime now = platform::Clock::Now();
  double oldQty = 0, newQty = 0;
  if (IsMainStore(location)) {
    // One statement, so that a till selling the product at the same time keeps its sale.
    QSqlQuery u = ExecSql(db,
                          "update PRODUCT set QUANTITY = coalesce(QUANTITY, 0) + ?, LOGDATE = ? where PRODUCTID = ? "
                          "returning old.QUANTITY, QUANTITY",
                          {change, now, l.PID});
    if (u.next()) {
      oldQty = u.value(0).toDouble();
      newQty = u.value(1).toDouble();
    }
  } else {
    // The old quantity is read before the update, since afterwards it would already include the
    // change.
    oldQty = MainForm->GetStockLocQty(location, l.PID);
    MainForm->UpdateProduct_Location_QTY(newQty, l.PID, change, location, true);
    ExecSql(db, "update PRODUCT set LOGDATE = ? where PRODUCTID = ?", {now, l.PID});
  }

  // Stock at or below zero is worth nothing. At a cost of 12.50, moving 4 out of 10 leaves 6:
  // value is 75.00, minus is -50.00 and plus stays zero.
  const Currency value = newQty > 0 ? Times(cost, newQty) : Currency();
  const Currency plus = change > 0 ? Times(cost, change) : Currency();
  const Currency minus = change < 0 ? Times(cost, change) : Currency();
  int sheet = l.pSTID;
  // A move that belongs to no sheet still needs one for its movement line, so a "stockMoved" sheet
  // is asked for under this location and time.
  if (sheet < 1)
    sheet = MainForm->Get_StockTake_ID("stockMoved", "Complete",
                                       "Stock moved: " + location + " " + QLocale().toString(now, QLocale::ShortFormat),
                                       location, QString(), QString(), QString(), false, 0);
  MainForm->TrackQTYUpdate(newQty, newQty, oldQty, oldQty, change, l.PID, sheet, l.pTQTYID, name, category, code,
                           QString(), value, minus, plus, cost, cost, retail, retail, false, false, vatInc, -1, 0, 0, 0,
                           0, QString(), true);
  // Takes the signed change and not the new quantity.
  MainForm->Make_Update_Product_Qty(-1, l.PID, change, location, -1, -1, QString());
  return true;
}

}  // namespace stockcounts
