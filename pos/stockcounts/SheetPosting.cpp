// Posting a stock sheet: the write unit, line by line, and the closed header.
#include "pos/stockcounts/SheetPosting.h"

#include <QtCore/QUuid>
#include <QtSql/QSqlQuery>

#include "platform/Clock.h"
#include "platform/Currency.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/stockcounts/BookoutformU.h"
#include "pos/stockcounts/SheetLineList.h"
#include "pos/stockcounts/StockSheets.h"
#include "pos/stockservices/ProductSave.h"
#include "pos/stockservices/StockMovement.h"
#include "pos/stockservices/StockServices.h"
#include "shared/ConnectionMemory.h"
#include "shared/FDConnection.h"
#include "shared/ItemCode.h"

namespace stockcounts {

using platform::Currency;

namespace {

// In capitals because it is compared with the result of StoredLocation, which upper-cases.
const QString kMainStore = QStringLiteral("MAIN STORE");

// A location as the sheet stores it.
QString StoredLocation(const QString& pText) { return pText.trimmed().toUpper().left(20); }

// Four decimals, as amounts are rounded before they go to the line and the movement records.
Currency Money(double pValue) { return Currency::FromDouble(pValue).Rounded(4); }

QString NewGuid() { return QUuid::createUuid().toString(QUuid::WithBraces).toUpper(); }

// The product as a line reads it.
struct RProduct {
  // Text fields are left empty for a null column; a null quantity is read as 0.
  QString Name, Category, VatInc, Unit, GUID;
  double Quantity = 0;
  Currency Cost, Retail;
};

}  // namespace

bool IsStockTakeKind(const QString& pKind) {
  return pKind == QLatin1String("qtyStockTake") || pKind == QLatin1String("adjStockTake");
}

// Decides the path of the whole sheet: these kinds travel in a BOOKOUT document through
// PostTransferLine and CloseSheet closes that document; all other kinds go through
// PostQuantityLine.
bool IsBranchKind(const QString& pKind) {
  return pKind == QLatin1String("stockTransfer") || pKind == QLatin1String("stockRequest");
}

// Replaces an earlier count tag instead of adding a second one. "Weekly |3:Item Count|" with 5
// lines loses its bars and the text "3:Item Count", and becomes "Weekly |5:Item Count|". Text with
// fewer than two bars has no tag to remove and just loses the bar.
QString DescriptionWithItemCount(const QString& pText, int pCount) {
  QString text = pText;
  const qsizetype first = text.indexOf('|');
  const qsizetype second = first >= 0 ? text.indexOf('|', first + 1) : -1;
  const QString tag = second > first ? text.mid(first + 1, second - first - 1) : QString();
  text.remove('|');
  if (!tag.isEmpty()) text.remove(tag);
  const QString count = " |" + QString::number(pCount) + ":Item Count|";
  // The document's other reference holds 220 characters: the tag always fits.
  return text.trimmed().left(220 - count.size()) + count;
}

// Keyed by product name, not ID. PostQuantityLine looks names up in lower case, so the statement's
// first column has to deliver them that way; a product not found counts as not moved.
QHash<QString, double> MovementSince(const QSqlDatabase& db, const QDateTime& pFrom, const QDateTime& pTo) {
  const QString sql = stock::StockMoveQtyByNameSql();
  QSqlQuery q = ExecSql(db, sql, Bound(sql, {{"SDATE", pFrom}, {"EDATE", pTo}}));
  QHash<QString, double> moved;
  while (q.next()) moved.insert(q.value(0).toString(), q.value(1).isNull() ? 0 : q.value(1).toDouble());
  return moved;
}

// ---- the unit ----

struct TSheetPosting::RBranch {
  // The receiving branch. The GUIDs stay empty when CLIENTDETAILS has no row for the client, and
  // the lines are then passed on with empty ones.
  int ClientID = -1;
  QString GUID, WH_GUID;
};

// What an existing BOOKOUT holds, copied before the lines are posted, because posting replaces the
// document's items.
struct TSheetPosting::RDocument {
  bool Exists = false;
  QString GUID, Supplier, Reference, ReferenceOther, FromWH;
  QHash<int, Currency> UnitCost;  // the first line of each product
};

// State shared by all lines of one posting. It lives inside the write unit in Post, and Sql points
// to a local object there, so nothing may keep a reference to it afterwards.
struct TSheetPosting::RRun {
  QSqlDatabase Db;
  TPreparedStatements* Sql = nullptr;
  RHeader Header;
  // Taken once, so products, lines and header of one posting carry the same time.
  QDateTime Now;
  QString From, To;  // MAIN STORE for an empty from-location
  bool FromMain = true, ToMain = false, Move = false;
  bool TimeLapse = false;
  // Filled only for a time-lapse count; empty otherwise.
  QHash<QString, double> Movement;
  // Branch kinds: the move document the lines travel in.
  RDocument Document;
  RBranch Branch;
  // The same for every line. BatchGUID is also what CloseSheet uses to find the document again.
  QString BatchGUID, BatchSupplier, BatchRef, Reference, OtherRef, FromWH, BatchStatus, JobGUID, UserGUID;
  int PriceSheet = -1;  // the day's price-update sheet, once a line needed it
};

TSheetPosting::TSheetPosting(RPostingInput pInput) : fInput(std::move(pInput)) {}

// The values are read by position, so the select list and the assignments have to change together.
bool TSheetPosting::ReadHeader(const QSqlDatabase& db, RHeader& h) {
  QSqlQuery q = ExecSql(db,
                        "select STOCKTAKE, STOCKTAKE_TYPE, DESCRIPTION, TEMPLATE_TYPE, ST_ADJ_TYPE, DATE_STOCKTAKE, "
                        "ST_ADJ_PROCESSED from STOCKTAKES where STOCKTAKEID = ?",
                        {fInput.SheetID});
  if (!q.next()) return false;
  h.Name = q.value(0).toString();
  h.Type = q.value(1).toString();
  h.Description = q.value(2).toString();
  h.Template = q.value(3).toString();
  h.AdjType = q.value(4).toString();
  h.Made = q.value(5).toDateTime();
  h.AdjProcessed = q.value(6).toDateTime();
  return true;
}

// Runs guard, header, lines and closing inside one write unit. The order is fixed: the guard
// claims the sheet before anything is read from it, and CloseSheet comes last because it ends the
// pending state the guard asks for.
void TSheetPosting::Post() {
  // Checked up front because the line methods use MainForm without testing it.
  if (!MainForm) throw platform::Exception(QStringLiteral("Stock can not be posted without the main form."));
  RunWriteUnit([&](const QSqlDatabase& db) {
    TPreparedStatements sql(db);
    RRun run;
    run.Db = db;
    run.Sql = &sql;
    run.Now = platform::Clock::Now();
    run.From = StoredLocation(fInput.FromLocation);
    run.To = StoredLocation(fInput.ToLocation);

    // The sheet first: its row is what two tills posting it at once meet on, and it must still be
    // pending. It takes the screen's locations, as every change of a sheet on the screen does.
    QVariantList values;
    // Always sets at least this column, so there is an update to claim the row with even when the
    // screen has no location. CloseSheet sets the lock to true again.
    QString set = QStringLiteral("LOCKSTOCKTAKE = false");
    // With an empty from-location the sheet's stored locations are left alone, the to-location
    // included.
    if (!run.From.isEmpty()) {
      set += QStringLiteral(", MOVED_FROM = ?, MOVED_TO = ?, MOVED_OUT = ?");
      values << run.From << run.To << StoredLocation(OutLocation(fInput.KindIndex));
    }
    // Last, to match the place in the where clause, which follows the optional location places.
    values << fInput.SheetID;
    QSqlQuery guard = ExecSql(db,
                              "update STOCKTAKES set " + set +
                                  " where STOCKTAKEID = ? and PROCESS_STATUS = 'Pending' and "
                                  "coalesce(STOCKTAKE_TYPE, '') not in ('snapShotAll', 'snapShotItems')",
                              values);
    // No row is hit when the sheet is missing, no longer pending or a snapshot kind. The exception
    // leaves the unit before any stock is touched.
    if (guard.numRowsAffected() < 1)
      throw ESheetNotPending(QStringLiteral("This stock sheet is no longer pending: it was processed or cancelled, "
                                            "perhaps on another till."));
    guard.finish();
    if (!ReadHeader(db, run.Header)) throw ESheetNotPending(QStringLiteral("This stock sheet is gone."));
    // The kind comes from the stored sheet, not from the screen's input. It is kept in the object
    // because ReportToTaxAuthority needs it after the unit has ended.
    fKind = run.Header.Type;
    // Only after the update above, so that an empty box is not written to the sheet as MAIN STORE.
    if (run.From.isEmpty()) run.From = kMainStore;
    run.FromMain = run.From == kMainStore;
    run.ToMain = run.To == kMainStore;
    run.Move = IsLocationMove(run.From, run.To);

    // A count is measured against what moved since the sheet was made, when anything did.
    if (fKind == QLatin1String("qtyStockTake")) {
      // Made to Now is the counting window. Without a movement in it TimeLapse stays false, and
      // the count simply replaces the product's quantity.
      const QDateTime moved = LastMovementDate(db, run.Header.Made, run.Now);
      run.TimeLapse = moved.isValid() && run.Header.Made <= moved;
      if (run.TimeLapse) run.Movement = MovementSince(db, run.Header.Made, run.Now);
    }
    PostLines(db, run);
    CloseSheet(run);
  });
}

// Gathers what all lines share once, before the loop, and then sends each line down the path of
// its kind. Sheets that are not for a branch skip straight to the loop.
void TSheetPosting::PostLines(const QSqlDatabase& db, RRun& run) {
  const bool branch = IsBranchKind(fKind);
  if (branch) {
    // The document the lines travel in: the sheet's own, as another branch sent it, or a new one.
    QSqlQuery d = ExecSql(db,
                          "select first 1 BOOKOUTID, GUID, SUPPLIER, REFERENCE, REFERENCE_OTHER, FROM_WH from BOOKOUT "
                          "where STOCKTAKEID = ? order by BOOKOUTID",
                          {fInput.SheetID});
    RDocument& doc = run.Document;
    if (d.next()) {
      doc.Exists = true;
      doc.GUID = d.value(1).toString();
      doc.Supplier = d.value(2).toString();
      doc.Reference = d.value(3).toString();
      doc.ReferenceOther = d.value(4).toString();
      doc.FromWH = d.value(5).toString();
      // Read before finish() closes the query, since the next statement needs the ID.
      const int id = d.value(0).toInt();
      d.finish();
      // Read before the first line replaces the document's lines with this posting's.
      QSqlQuery c = ExecSql(db, "select PRODUCTID, UNITCOST from BOOKOUTITEM where BOOKOUTID = ? order by BOOKOUTITEM",
                            {id});
      // The first item in BOOKOUTITEM order sets the product's cost; later items of the same
      // product are ignored.
      while (c.next())
        if (!doc.UnitCost.contains(c.value(0).toInt()))
          doc.UnitCost.insert(c.value(0).toInt(), Currency::FromVariant(c.value(1)));
      run.BatchGUID = doc.GUID;
      run.BatchSupplier = doc.Supplier;
      run.BatchRef = doc.Reference;
      // The document's own reference is preferred, with the sheet's description as the fallback
      // for a blank one.
      run.OtherRef = doc.ReferenceOther.trimmed().isEmpty() ? run.Header.Description : doc.ReferenceOther;
      run.FromWH = doc.FromWH;
      run.Reference = run.Header.Name;
      run.BatchStatus = QStringLiteral("processed");
    } else {
      d.finish();
      // No document yet: the lines go into a new one under a fresh GUID, with this company as
      // supplier. It starts as pending, and CloseSheet sets it to processed once all lines are in.
      run.BatchGUID = NewGuid();
      run.BatchSupplier = MainForm->Get_CompInfo(QStringLiteral("COMPANY"));
      run.BatchRef = run.Header.Name;
      run.OtherRef = run.Header.Description;
      run.FromWH = MainForm->Get_CompInfo(QStringLiteral("WAREHOUSE_SYNC_ID"));
      run.BatchStatus = QStringLiteral("pending");
    }
    // Uses the number of lines handed in, including lines whose product turns out to be gone.
    run.OtherRef = DescriptionWithItemCount(run.OtherRef, int(fInput.Lines.size()));
    QSqlQuery b = ExecSql(db, "select GUID, WH_GUID from CLIENTDETAILS where CLIENTID = ?", {fInput.BranchClientID});
    run.Branch.ClientID = fInput.BranchClientID;
    if (b.next()) {
      run.Branch.GUID = b.value(0).toString();
      run.Branch.WH_GUID = b.value(1).toString();
    }
    b.finish();
    QSqlQuery u = ExecSql(db, "select GUID from USERS where USERID = ?", {MainForm->The_UserID});
    if (u.next()) run.UserGUID = u.value(0).toString();
    // One job GUID for the whole posting, so its lines can be told from those of another run.
    run.JobGUID = NewGuid();
  }

  const int total = int(fInput.Lines.size());
  int done = 0;
  for (const RPostingLine& line : fInput.Lines) {
    if (branch) PostTransferLine(run, line);
    else PostQuantityLine(run, line);
    // Counts skipped lines too, so the progress reaches the total.
    if (Progress) Progress(++done, total);
  }
}

namespace {

// The product of a line; nullopt when it is no longer in the store.
std::optional<RProduct> ReadProduct(TPreparedStatements& sql, int pPID) {
  // Read again for each line. A product listed twice is measured the second time against the
  // quantity its first line left behind.
  QSqlQuery& q = sql.Exec(
      "select PRODUCTNAME, CATEGORIE, VATINC, UNIT, GUID, QUANTITY, COSTPRICE, RETAILPRICE from PRODUCT "
      "where PRODUCTID = ?",
      {pPID});
  if (!q.next()) return std::nullopt;
  RProduct p;
  p.Name = q.value(0).toString();
  p.Category = q.value(1).toString();
  p.VatInc = q.value(2).toString();
  p.Unit = q.value(3).toString();
  p.GUID = q.value(4).toString();
  p.Quantity = q.value(5).isNull() ? 0 : q.value(5).toDouble();
  p.Cost = Currency::FromVariant(q.value(6));
  p.Retail = Currency::FromVariant(q.value(7));
  q.finish();
  return p;
}

}  // namespace

// Posts a line in four steps: find the quantity S it is measured against, move the location stock,
// change the product's own quantity, then record the result and let made products follow. A line
// whose product no longer exists is skipped without an error.
void TSheetPosting::PostQuantityLine(RRun& run, const RPostingLine& line) {
  const std::optional<RProduct> product = ReadProduct(*run.Sql, line.ProductID);
  if (!product) return;
  const int pid = line.ProductID;
  const double C = line.Counted, Q = line.Quantity;
  const bool adj = fKind == QLatin1String("adjStockTake");
  const bool take = fKind == QLatin1String("qtyStockTake");
  const bool counted = adj || take;
  const bool timeLapse = take && run.TimeLapse;

  // The quantity the line is measured against.
  double TLV = 0, S = 0, R = 0;
  // Brings the quantity at stock take forward by what moved since. With 10 at the start, a
  // movement of -3 and 8 counted, S is 7 and TLV is 1, so the product gains 1 and the sales made
  // during the count survive.
  if (timeLapse) {
    S = Q + run.Movement.value(product->Name.toLower(), 0);
    TLV = C - S;
  } else if (adj) {
    // A correction is measured against the quantity the line recorded, not against today's stock.
    S = Q;
  } else if (run.Move && !run.FromMain) {
    S = MainForm->GetStockLocQty(run.From, pid);
  } else {
    S = product->Quantity;
  }

  // The locations.
  bool located = true;
  // The last argument tells a change (true) from a new absolute quantity (false). From the Main
  // Store only the receiving location changes here; the Main Store's own side is the PRODUCT
  // update further down.
  if (run.Move && run.FromMain) {
    MainForm->UpdateProduct_Location_QTY(R, pid, C, run.To, true);
  } else if (run.Move) {
    MainForm->UpdateProduct_Location_QTY(R, pid, -C, run.From, true);
    // A separate variable, so that R keeps the figure of the from-location for the tracking
    // record.
    double to = 0;
    if (!run.ToMain) MainForm->UpdateProduct_Location_QTY(to, pid, C, run.To, true);
  } else if (!run.FromMain) {
    // A count at a location sets it; any other kind takes its quantity out of it.
    if (counted) MainForm->UpdateProduct_Location_QTY(R, pid, C, run.From, false);
    else MainForm->UpdateProduct_Location_QTY(R, pid, -C, run.From, true);
  } else {
    located = false;
  }
  if (located) run.Sql->Exec("update PRODUCT set LOGDATE = ? where PRODUCTID = ?", {run.Now, pid});
  // Stands for a correction at a location; for the Main Store it is replaced by the counted
  // quantity below.
  if (adj) R = Q;
  // Between two locations the Main Store, the line and the linked products stay as they are.
  if (!run.FromMain && !run.ToMain) return;

  double value = 0, costN = 0, costP = 0, V = 0;
  QString code;
  // Takes the new and the old quantity. A count is itself the new quantity; for other kinds C is
  // an amount taken away, so a write-off of 3 from 20 passes 17 and 20.
  stock::CalculateQtyVar(run.Db, pid, counted ? C : S - C, S, value, costN, costP, V, code);

  // The product's own quantity, in one statement.
  QString change;
  // What is bound to the first place: an amount to add, except for a plain stock take, where it is
  // the new quantity itself. Adding in the statement keeps the update independent of the quantity
  // read earlier.
  double delta = 0;
  if (run.Move) {
    change = QStringLiteral("QUANTITY = coalesce(QUANTITY, 0) + ?");
    // Stock leaves the Main Store or arrives in it, so the sign depends on the direction alone.
    delta = run.FromMain ? -C : C;
  } else if (timeLapse) {
    change = QStringLiteral("QUANTITY = coalesce(QUANTITY, 0) + ?, QUANTITYTOTAL = ?");
    delta = TLV;
  } else if (take) {
    change = QStringLiteral("QUANTITY = ?, QUANTITYTOTAL = ?");
    delta = C;
  } else {
    change = QStringLiteral("QUANTITY = coalesce(QUANTITY, 0) + ?, QUANTITYTOTAL = ?");
    delta = adj ? V : -C;
  }
  // The values must follow the text of change: a move has no QUANTITYTOTAL place, so C is left out
  // for it.
  QVariantList values{delta};
  if (!run.Move) values << C;
  values << run.Now << run.Now << pid;
  QSqlQuery& u = run.Sql->Exec("update PRODUCT set " + change + ", STOCKDATE = ?, LOGDATE = ? where PRODUCTID = ? "
                               "returning QUANTITY",
                               values);
  // The quantity as the update left it, taken from the same statement instead of a second read. A
  // null or missing result counts as 0.
  const double now = u.next() && !u.value(0).isNull() ? u.value(0).toDouble() : 0;
  u.finish();

  // UpdateLineAfterPosting: what the line was measured against and what it came to.
  run.Sql->Exec(
      "update TRACKQTYUPDATE set QTYOLD = ?, COSTNEG = ?, COSTPOS = ?, QTYVAR = ?, COSTPRICE = ? "
      "where STOCKTAKEID = ? and PRODUCTID = ? and TRACKQTYID = ?",
      {S, Money(costN).ToVariant(), Money(costP).ToVariant(), V, Money(value).ToVariant(), fInput.SheetID, pid,
       line.TrackQtyID});

  // For the Main Store the record carries the resulting quantity, or the counted one for a
  // correction. For a move out of a location R stays as the location update left it.
  if (run.FromMain) R = adj ? C : now;
  // Cost and retail go in twice, as old and new price: this path changes neither. PostTransferLine
  // passes two different costs in the same places.
  MainForm->TrackQTYUpdate(R, C, S, S, V, pid, fInput.SheetID, line.TrackQtyID, product->Name, product->Category, code,
                           QString(), Money(value), Money(costN), Money(costP), product->Cost, product->Cost,
                           product->Retail, product->Retail, false, false, product->VatInc, -1, line.QtySingle,
                           line.QtyPack, line.QtyCase, 0, line.UserNote, true);

  // Made and linked products follow what the Main Store's quantity did.
  QSqlQuery& made = run.Sql->Exec("select first 1 MAKETYPE from MAKE where PRODUCTID = ? order by LINKID", {pid});
  // Only the first recipe row is looked at. If its type is "units", linked products are not
  // adjusted.
  const bool units = made.next() && made.value(0).toString() == QLatin1String("units");
  made.finish();
  if (units) return;
  // For a move into the Main Store V was measured at the from-location, so the moved quantity is
  // passed on instead: 5 moved in lets the linked products follow +5.
  const double followed = run.Move && !run.FromMain ? C : (timeLapse ? TLV : V);
  MainForm->Make_Update_Product_Qty(-1, pid, followed, QStringLiteral("Main Store"), -1, -1, fKind);
}

// Changes no quantity directly. It settles the cost, gathers the line into one record and leaves
// the booking to Add_Product. As in PostQuantityLine, a missing product skips the line.
void TSheetPosting::PostTransferLine(RRun& run, const RPostingLine& line) {
  const std::optional<RProduct> product = ReadProduct(*run.Sql, line.ProductID);
  if (!product) return;
  const int pid = line.ProductID;
  QString supplier;
  int supplierID = -1;
  {
    // The supplier linked first wins. Without one the name stays empty and the ID -1.
    QSqlQuery& s = run.Sql->Exec(
        "select first 1 S.COMPANYNAME, S.SUPPLIERID from RELATEDSUPPP R join SUPPLIER S on S.SUPPLIERID = "
        "R.SUPPLIERID where R.PRODUCTID = ? order by R.RELATEDSUPPPID",
        {pid});
    if (s.next()) {
      supplier = s.value(0).toString();
      supplierID = s.value(1).toInt();
    }
    s.finish();
  }
  const QString code = ItemCode(run.Db, pid);
  Currency cost = product->Cost;
  // Zero means "leave the cost alone". That covers the option being off, a product the document
  // does not list, a document cost of 0, and a new document, which has no costs yet.
  const Currency newCost = fInput.UpdateCostPrice ? run.Document.UnitCost.value(pid) : Currency();
  if (newCost != Currency()) {
    // One price sheet serves all lines of this posting. It is fetched at the first changed cost,
    // so a posting without price changes asks for none.
    if (run.PriceSheet < 0)
      run.PriceSheet = MainForm->Get_StockTake_ID("priceUpdate", "Complete", stock::PriceSheetName(run.Now.date()),
                                                  "Main Store", "", "", "", false, -1);
    // Recorded before cost is overwritten, because the record needs the old and the new price side
    // by side.
    MainForm->TrackQTYUpdate(0, 0, 0, 0, 0, pid, run.PriceSheet, -1, product->Name, product->Category, code,
                             "RetailPrice", Currency(), Currency(), Currency(), cost, newCost, product->Retail,
                             product->Retail, true, false, product->VatInc, -1, 0, 0, 0, 0, QString(), false);
    cost = newCost;
    run.Sql->Exec("update PRODUCT set COSTPRICE = ? where PRODUCTID = ?", {cost.ToVariant(), pid});
  }
  run.Sql->Exec("update PRODUCT set LOGDATE = ?, STOCKDATE = ? where PRODUCTID = ?", {run.Now, run.Now, pid});

  RMoveLine m;
  m.pStockTakeType = fKind;
  m.pBatch = run.BatchGUID;
  m.pJobGUID = run.JobGUID;
  m.pBatchDate = run.Now;
  m.pRetail = product->Retail;
  m.pCost = cost;
  // The tax part alone: if PInclVAT returns 116 for a cost of 100, this is 16. It uses the cost
  // after any change made above.
  m.pVAT = Money(MainForm->PInclVAT(cost.ToDouble(), 1)) - cost;
  m.pUnit = product->Unit;
  m.pItemCode = code;
  m.pProductName = product->Name;
  m.pCategory = product->Category;
  m.pVATInc = product->VatInc;
  m.pProductGUID = product->GUID;
  m.pSupplier = supplier;
  m.pSupplierID = supplierID;
  m.pUserGUID = run.UserGUID;
  m.pClientID = run.Branch.ClientID;
  m.pClientGUID = run.Branch.GUID;
  m.pFromWarehouse = run.FromWH;
  m.pToWarehouse = run.Branch.WH_GUID;
  m.PID = pid;
  // The counted quantity is what travels; QtyST goes along beside it as the second quantity.
  m.Qty = line.Counted;
  m.pQty_2 = line.QtyST;
  m.pSTID = fInput.SheetID;
  m.pTQTYID = line.TrackQtyID;
  m.pBatch_SupplierName = run.BatchSupplier;
  m.pBatch_Ref = run.BatchRef;
  m.pReference = run.Reference;
  m.pReference_Other = run.OtherRef;
  m.pBatch_Branch_Status = run.BatchStatus;
  m.pQtyCalc = true;
  // Stock sent from a location leaves that location.
  Add_Product(run.Db, m, run.From, run.Sql);
}

// Runs after the last line. Setting the status to Complete is what makes the guard in Post turn
// away a second posting of the same sheet.
void TSheetPosting::CloseSheet(RRun& run) {
  const QSqlDatabase& db = run.Db;
  // The sheet takes back the type and processing time it had before the correction; where either
  // is null, the current type or this posting's time stands. fKind keeps "adjStockTake", so later
  // steps still see a correction.
  if (fKind == QLatin1String("adjStockTake")) {
    // The correction stands in the place of the stock take it corrects.
    ExecSql(db,
            "update STOCKTAKES set LOCKSTOCKTAKE = true, PROCESS_TIMESTAMP = coalesce(ST_ADJ_PROCESSED, ?), "
            "STOCKTAKE_TYPE = coalesce(ST_ADJ_TYPE, STOCKTAKE_TYPE), PROCESS_STATUS = 'Complete', "
            "LASTUPDATED = current_timestamp where STOCKTAKEID = ?",
            {run.Now, fInput.SheetID});
  } else {
    ExecSql(db,
            "update STOCKTAKES set LOCKSTOCKTAKE = true, PROCESS_TIMESTAMP = ?, PROCESS_STATUS = 'Complete', "
            "LASTUPDATED = current_timestamp where STOCKTAKEID = ?",
            {run.Now, fInput.SheetID});
  }
  const int user = MainForm->The_UserID;
  // Puts the posting user on all lines of the sheet. Without a valid user the lines keep the one
  // they have.
  if (user > 0) ExecSql(db, "update TRACKQTYUPDATE set USERID = ? where STOCKTAKEID = ?", {user, fInput.SheetID});
  // Matched by GUID as well as by sheet, so another document tied to the same sheet keeps its
  // status.
  if (IsBranchKind(fKind))
    ExecSql(db,
            "update BOOKOUT set LASTUPDATED = ?, STATUS = 'processed', USERID = ? where STOCKTAKEID = ? and GUID = ?",
            {run.Now, user, fInput.SheetID, run.BatchGUID});
}

// Meant to follow Post, which sets fKind; before that it is empty and nothing is sent. A
// correction is reported with the same code as the other kinds, since only "qtyStockTake" gets
// "06".
void TSheetPosting::ReportToTaxAuthority() {
  if (!MainForm || fKind.isEmpty()) return;
  MainForm->Insert_ZRA_Counter(QStringLiteral("stocktake"), fInput.SheetID);
  MainForm->DoZRAUpdate_Save_StockTake(fKind == QLatin1String("qtyStockTake") ? QStringLiteral("06")
                                                                              : QStringLiteral("16"),
                                       QStringLiteral("stocktake"), fInput.SheetID);
}

}  // namespace stockcounts
