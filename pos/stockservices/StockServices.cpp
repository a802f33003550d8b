// Movement lines, linked stock, location quantities and stock sheets.
#include "pos/stockservices/StockServices.h"

#include <QtCore/QUuid>
#include <QtSql/QSqlQuery>

#include "platform/Clock.h"
#include "pos/stockservices/SheetRun.h"
#include "shared/DBConnectionModU.h"

namespace stock {

namespace {

// A null quantity counts as 0, so sums and comparisons need no null test of their own.
double Num(const QVariant& v) { return v.isNull() ? 0.0 : v.toDouble(); }

// Firebird locks a row of a select "with lock" as it is fetched.
void LockRow(const QSqlDatabase& db, const QString& sql, const QVariantList& params) {
  QSqlQuery q = ExecSql(db, sql, params);
  q.next();
}

}  // namespace

// Both forms take the same six values in the same order: QTY, QTYT, QTYOLD, QTYTOLD, QTYVAR and
// the line's key. The caller can therefore bind one list whichever form it asks for. With pAddQty
// a line at 5 given 3 becomes 8; without it the line becomes 3.
QString SheetLineUpdateSql(bool pAddQty) {
  // A count added in the statement itself: another scanner's count on the same line is never lost.
  const QString set = pAddQty ? "QTY = coalesce(QTY, 0) + ?, QTYT = coalesce(QTYT, 0) + ?" : "QTY = ?, QTYT = ?";
  // Only the two counts are ever added to; the old quantities and the variance are overwritten in
  // both forms.
  return "update TRACKQTYUPDATE set " + set + ", QTYOLD = ?, QTYTOLD = ?, QTYVAR = ? where TRACKQTYID = ?";
}

// The default NextKey ignores its shared-key flag and captures this, which is one reason the class
// cannot be copied. A caller may replace it, and every key made in this file goes through it.
TStockServices::TStockServices(TFDConnection& connection, TFDTransaction& transaction)
    : fConnection(connection), fTransaction(transaction), fLog(connection) {
  NextKey = [this](const QString& pTable, bool) { return NextGeneratorValue(pTable, fConnection.Db()); };
}

TStockServices::~TStockServices() = default;

// The methods here reach the database through this call, so no statement of theirs runs before a
// transaction is open.
QSqlDatabase TStockServices::Db() {
  // Joins the caller's transaction; only a call outside any write unit starts one of its own.
  fTransaction.StartTransaction();
  return fConnection.Db();
}

// ---- movement lines and linked stock ----

bool TStockServices::TrackQTYUpdate(RStockChange pLine) {
  // Called for its effect alone: the transaction must be open before the log writes.
  Db();
  // The line is a copy, so the caller's own record keeps its user while the stored one gets the
  // signed-in user.
  pLine.UserID = UserID;
  return fLog.SaveTrackQtyUpdate(pLine);
}

// Opens no transaction, since nothing is written until the lines are flushed or released.
void TStockServices::HoldLines() { fLog.Hold(); }

void TStockServices::FlushLines() {
  Db();
  fLog.Flush();
}

void TStockServices::ReleaseLines() {
  Db();
  fLog.Release();
}

// The deduction is made afresh for each call but is handed this object's log, so its lines join
// those of TrackQTYUpdate and are held back with them between HoldLines and ReleaseLines.
void TStockServices::Make_Update_Product_Qty(int pOpentable_ID, int pProductIDBeingUpdated, double pQtySold,
                                             const QString& pLocationQtyAdjust, int pSTID, int pTQTYID,
                                             const QString& pNotes) {
  Db();
  TRecipeDeduction recipes(fConnection, fTransaction, fLog);
  recipes.DeductRecipeStock(UserID, pProductIDBeingUpdated, pQtySold, pOpentable_ID, pLocationQtyAdjust, pSTID,
                            pTQTYID, pNotes);
}

// The main store's quantity sits in the product row itself; every other location is a sum over
// LOCATION rows, so two rows of 2 and 3 under one name give 5. The name is compared in upper case
// on both sides.
double TStockServices::GetStockLocQty(const QString& pLocation, int pPID) {
  const QSqlDatabase db = Db();
  QSqlQuery q = IsMainStore(pLocation)
                    ? ExecSql(db, "select QUANTITY from PRODUCT where PRODUCTID = ?", {pPID})
                    : ExecSql(db,
                              "select cast(coalesce(sum(QUANTITY), 0) as decimal(18, 3)) from LOCATION "
                              "where upper(LOCATION) = ? and TABLEID = ?",
                              {pLocation.toUpper(), pPID});
  // The sum answers a row even when no location matches, so a missing row here means that the
  // product does not exist, which also reads as 0.
  return q.next() ? Num(q.value(0)) : 0.0;
}

// ---- stock sheets ----

int TStockServices::Get_StockTake_ID(const RStockSheet& pSheet, int pReplaceSTID) {
  // When a sheet is replaced pSheet is not used: name, date and locations come from the old sheet.
  if (pReplaceSTID >= 1) return ReplaceStockTake(pReplaceSTID);
  return FindOrMakeStockSheet(Db(), pSheet, [this] { return NextKey("STOCKTAKES", false); });
}

// Works in three steps on one transaction: lock the open sheets, mark the old one and read its
// former values in the same statement, then insert the copy. An exception on the way leaves the
// earlier updates to the caller's rollback.
int TStockServices::ReplaceStockTake(int pSTID) {
  const QSqlDatabase db = Db();
  // "Is distinct from" also catches sheets whose lock flag is null, which a plain comparison would
  // pass over.
  ExecSql(db, "update STOCKTAKES set LOCKSTOCKTAKE = true where LOCKSTOCKTAKE is distinct from true");
  // The old sheet is marked first: its row lock keeps a second till from replacing it at the same time.
  QSqlQuery old = ExecSql(db,
                          "update STOCKTAKES set PROCESS_STATUS = 'Replaced', STOCKTAKE = left('Adjusted ' || "
                          "coalesce(STOCKTAKE, ''), 100) where STOCKTAKEID = ? returning old.STOCKTAKE, "
                          "old.DATE_STOCKTAKE, old.PROCESS_TIMESTAMP, old.MOVED_FROM, old.MOVED_TO, old.MOVED_OUT, "
                          "old.DESCRIPTION, old.HIDESTOCKTAKE, old.DATE_CALCULATE, old.TEMPLATE_TYPE, "
                          "old.STOCKTAKE_TYPE, STOCKTAKEID",
                          {pSTID});
  // An update that finds no row still answers one row, of nulls.
  if (!old.next() || old.value(11).isNull())
    throw platform::Exception(QString("Stock sheet %1 was not found.").arg(pSTID));
  // The eleven old values are copied out before the query is finished. The twelfth, the key,
  // served only to tell a found row from a row of nulls.
  QVariantList values;
  for (int i = 0; i < 11; ++i) values << old.value(i);
  old.finish();
  const qint64 id = NextKey("STOCKTAKES", false);
  // The copy takes the old name without the "Adjusted" prefix, because the values were read as
  // they stood before the update. The old sheet's process time is bound twice, as the copy's own
  // and as ST_ADJ_PROCESSED; ST_ADJ_STID and ST_ADJ_TYPE keep the old key and type, so the copy
  // can be traced back.
  ExecSql(db,
          "insert into STOCKTAKES (STOCKTAKEID, GUID, STOCKTAKE, DATE_STOCKTAKE, PROCESS_TIMESTAMP, MOVED_FROM, "
          "MOVED_TO, MOVED_OUT, DESCRIPTION, HIDESTOCKTAKE, DATE_CALCULATE, TEMPLATE_TYPE, LOCKSTOCKTAKE, "
          "STOCKTAKE_TYPE, PROCESS_STATUS, LASTUPDATED, ST_ADJ_PROCESSED, ST_ADJ_STID, ST_ADJ_TYPE) values (?, ?, ?, "
          "?, ?, ?, ?, ?, ?, ?, ?, ?, false, 'adjStockTake', 'Pending', current_timestamp, ?, ?, ?)",
          {id, QUuid::createUuid().toString(QUuid::WithBraces).toUpper(), values[0], values[1], values[2], values[3],
           values[4], values[5], values[6], values[7], values[8], values[9], values[2], pSTID, values[10]});
  return int(id);
}

// A sheet that does not exist, or whose status is null, is not editable either.
bool TStockServices::StockTakeEditable(int pSTID) {
  QSqlQuery q = ExecSql(Db(), "select PROCESS_STATUS, STOCKTAKE_TYPE from STOCKTAKES where STOCKTAKEID = ?", {pSTID});
  return q.next() && q.value(0).toString() == QLatin1String("Pending") && !IsSnapshotSheet(q.value(1).toString());
}

// Despite its name this writes: a true answer means that the sheet has also been unlocked.
bool TStockServices::CanEdit_StockTake(int pSTID, const QString& pFromLoc, const QString& pToLoc,
                                       const QString& pOutLoc, bool pUpdateLoc, const QString& pSTOCKTAKE_TYPE,
                                       const QString& pDescription) {
  const QSqlDatabase db = Db();
  if (!StockTakeEditable(pSTID)) return false;
  // A blank from-location turns the call into a plain unlock, even with pUpdateLoc, and the other
  // texts are then ignored.
  if (pUpdateLoc && !pFromLoc.trimmed().isEmpty()) {
    // A blank type or description is bound as null, so that coalesce keeps the stored one. The to-
    // and out-locations have no such guard: a blank one replaces what was there.
    ExecSql(db,
            "update STOCKTAKES set LOCKSTOCKTAKE = false, MOVED_FROM = ?, MOVED_TO = ?, MOVED_OUT = ?, "
            "STOCKTAKE_TYPE = coalesce(?, STOCKTAKE_TYPE), DESCRIPTION = coalesce(?, DESCRIPTION) where STOCKTAKEID = ?",
            {pFromLoc.trimmed().toUpper(), pToLoc.trimmed().toUpper(), pOutLoc.trimmed().toUpper(),
             pSTOCKTAKE_TYPE.trimmed().isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : pSTOCKTAKE_TYPE.trimmed(),
             pDescription.trimmed().isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : pDescription.trimmed(),
             pSTID});
  } else {
    // A sheet already in hand is not written again, so scanners counting on it do not queue on its row.
    ExecSql(db,
            "update STOCKTAKES set LOCKSTOCKTAKE = false where STOCKTAKEID = ? and LOCKSTOCKTAKE is distinct from false",
            {pSTID});
  }
  return true;
}

// When a product has several lines the one with the lowest key is taken, so repeated calls settle
// on the same line. 0 stands for no line.
int TStockServices::SheetLine(int pSTID, int pPID) {
  QSqlQuery q = ExecSql(Db(),
                        "select first 1 TRACKQTYID from TRACKQTYUPDATE where STOCKTAKEID = ? and PRODUCTID = ? "
                        "order by TRACKQTYID",
                        {pSTID, pPID});
  return q.next() ? q.value(0).toInt() : 0;
}

void TStockServices::LockSheet(int pSTID) {
  // Taken before a product's first line on a sheet, so that two tills adding it at once make one line:
  // the second waits, then (on its write unit's next try) finds the first one's line.
  LockRow(Db(), "select STOCKTAKEID from STOCKTAKES where STOCKTAKEID = ? with lock", {pSTID});
}

qint64 TStockServices::NewLineKey() { return NextKey("TRACKQTYUPDATE", true); }

// pOld fills both old columns. Notes that are null are stored as null, while empty but non-null
// notes are stored as text. The clock is read once, so the date and the time of a line cannot fall
// on different sides of midnight.
qint64 TStockServices::InsertSheetLine(int pSTID, int pPID, const QString& pName, double pQty, double pQtyT,
                                       double pOld, double pVar, const QString& pNotes) {
  const QDateTime now = platform::Clock::Now();
  const qint64 key = NewLineKey();
  ExecSql(Db(),
          "insert into TRACKQTYUPDATE (TRACKQTYID, STOCKTAKEID, ADDDATE, ADDTIME, USERID, PRODUCTID, PRODUCTNAME, "
          "QTY, QTYT, QTYOLD, QTYTOLD, QTYVAR, NOTES) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
          {key, pSTID, now, now, UserID, pPID, pName, pQty, pQtyT, pOld, pOld, pVar,
           pNotes.isNull() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(pNotes)});
  return key;
}

bool TStockServices::Add_PID_To_StockTake(int pPID, const QString& pProductName, double pQuantity, int pSTID,
                                          const QString& pLocation, bool pGetQty, bool pForceNew, bool pUserSet,
                                          bool pAddQty) {
  // Blank arguments ask for the check and the unlock only; the sheet's locations, type and
  // description stay as they are.
  if (!CanEdit_StockTake(pSTID, {}, {}, {}, false, {}, {})) return false;
  const QString location = pLocation.trimmed().isEmpty() ? QStringLiteral("Main Store") : pLocation;
  // With pGetQty the old quantity is what the location holds now; otherwise the count itself is
  // stored as the old quantity.
  const double old = pGetQty ? GetStockLocQty(location, pPID) : pQuantity;
  // Only a count set by the user is recorded as a variance, and then as the full quantity, not as
  // the difference from the old one.
  const double variance = pUserSet ? pQuantity : 0.0;
  const QSqlDatabase db = Db();
  int line = 0;
  // pForceNew skips the search and always inserts, unless pAddQty is set too: adding needs an
  // existing line to add to, so it wins.
  if (!(pForceNew && !pAddQty)) {
    line = SheetLine(pSTID, pPID);
    // The first look is made without a lock, so repeated counts of a product already listed never
    // wait. Only when no line is found is the sheet locked and searched again, since another till
    // may have added the line in between.
    if (!line) {
      LockSheet(pSTID);
      line = SheetLine(pSTID, pPID);
    }
  }
  if (!line) {
    InsertSheetLine(pSTID, pPID, pProductName, pQuantity, pQuantity, old, variance, QString());
    return true;
  }
  ExecSql(db, SheetLineUpdateSql(pAddQty), {pQuantity, pQuantity, old, old, variance, line});
  return true;
}

// Works without asking whether the sheet is editable, and leaves a line that is already there
// untouched, unlike Add_PID_To_StockTake. The product is looked up first, so a false answer means
// that nothing was written.
bool TStockServices::AddSheetProduct(int pSTID, const RSheetProduct& pProduct) {
  const QSqlDatabase db = Db();
  if (!ExecSql(db, "select 1 from PRODUCT where PRODUCTID = ?", {pProduct.ProductID}).next()) return false;
  // The same look, lock and look again as in Add_PID_To_StockTake; after a false answer the sheet
  // is locked and the line may be inserted.
  const auto onSheet = [&](int pid) {
    if (SheetLine(pSTID, pid)) return true;
    LockSheet(pSTID);
    return SheetLine(pSTID, pid) != 0;
  };
  if (!onSheet(pProduct.ProductID)) {
    // The sheet quantity goes into the total and both old columns, while QTY and the variance
    // start at 0: a quantity of 12 gives QTY 0, QTYT 12, QTYOLD 12 and QTYTOLD 12.
    const qint64 line = InsertSheetLine(pSTID, pProduct.ProductID, pProduct.ProductName, 0, pProduct.Quantity,
                                        pProduct.Quantity, 0, pProduct.Notes);
    if (pProduct.HasCaseAndPack)
      ExecSql(db,
              "update TRACKQTYUPDATE set CASE_NOTE = ?, PACK_NOTE = ?, SINGLE_NOTE = '' where TRACKQTYID = ?",
              {pProduct.CaseNote.left(10), pProduct.PackNote.left(10), line});
  }
  // Runs even when the product already had its line, so components missing from the sheet are
  // filled in.
  if (pProduct.Notes == QLatin1String("Manufacture")) {
    // The components are read to the end before any is inserted, so no cursor stays open across
    // the lock and insert statements of the loop below.
    QList<QPair<int, QString>> bom;
    QSqlQuery q = ExecSql(db,
                          "select B.FBOM_PRODUCTID, B.FBOM_DESCRIPTION from FORMULA F join FORMULA_BOM B on "
                          "B.FBOM_FOR_ID = F.FOR_ID where F.FOR_PRODUCTID = ? order by B.FBOM_ID",
                          {pProduct.ProductID});
    while (q.next()) bom.append({q.value(0).toInt(), q.value(1).toString()});
    q.finish();
    // A component listed twice in the formula gets one line, because the second pass finds the
    // first one's. Its name is the formula's description and its quantities start at 0.
    for (const auto& [pid, description] : bom)
      if (!onSheet(pid)) InsertSheetLine(pSTID, pid, description, 0, 0, 0, 0, pProduct.Notes);
  }
  return true;
}

}  // namespace stock
