// Production runs on the stock services' connection: the run and its lines, the bookings of a run, the
// numbered products of a unique run and the purchase-order links.
#include "pos/stockservices/Manufacturing.h"

#include <QtCore/QLocale>
#include <QtCore/QUuid>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <cmath>

#include "platform/Clock.h"
#include "pos/core/RecipeDeduction.h"
#include "pos/stockservices/ProductEditorModel.h"
#include "pos/stockservices/StockServices.h"
#include "shared/DataSet.h"
#include "shared/FDConnection.h"

namespace stock {

using platform::Currency;

namespace {

double Num(const QVariant& v) { return v.isNull() ? 0.0 : v.toDouble(); }

// MAN_NOTES is a binary blob: the text goes in as UTF-8.
QVariant Notes(const QString& text) { return text.isNull() ? QVariant(QMetaType(QMetaType::QByteArray)) : QVariant(text.toUtf8()); }

// Walks a data set from its current row to its end.
void EachRow(TDataSet* pData, const std::function<void()>& pRow) {
  if (!pData) return;
  if (!pData->Active()) pData->Open();
  if (auto* table = dynamic_cast<TFDTable*>(pData)) {
    for (table->First(); !table->Eof(); table->Next()) pRow();
  } else if (auto* query = dynamic_cast<TFDQuery*>(pData)) {
    for (; !query->Eof(); query->Next()) pRow();
  } else {
    throw platform::Exception("The lines of the run cannot be read from this kind of data set.");
  }
}

QVariant Field(TDataSet* pData, const char* pName) {
  if (pData->Record().indexOf(QLatin1String(pName)) < 0)
    throw platform::Exception(QString("The lines of the run have no column %1.").arg(QLatin1String(pName)));
  return pData->FieldValue(QLatin1String(pName));
}

// The first by key of the rows a query returns (keys in its first column, values in its second): read
// through the query's own index and picked here, since "first 1 ... order by key" would walk the whole key
// index of a large table.
std::optional<QVariant> First(QSqlQuery q) {
  std::optional<qint64> key;
  QVariant value;
  while (q.next())
    if (!key || q.value(0).toLongLong() < *key) {
      key = q.value(0).toLongLong();
      value = q.record().count() > 1 ? q.value(1) : q.value(0);
    }
  if (!key) return std::nullopt;
  return value;
}

// Firebird locks a row of a select "with lock" as it is fetched.
void LockRow(const QSqlDatabase& db, const QString& sql, const QVariantList& params = {}) {
  QSqlQuery q = ExecSql(db, sql, params);
  q.next();
}

constexpr const char* kFindRunSql =
    "select MAN_ID from MANUFACTURE where upper(MAN_REFERENCE) = upper(cast(? as varchar(15)))";

}  // namespace

QString NextManReference(const QSqlDatabase& db) {
  // "MAN" alone, or with anything but digits after it, is no run number and cannot stop the numbering.
  QSqlQuery q = ExecSql(db, "select max(cast(substring(MAN_REFERENCE from 4) as bigint)) from MANUFACTURE where "
                            "MAN_REFERENCE starting with 'MAN' and substring(MAN_REFERENCE from 4) similar to "
                            "'[0-9]{1,12}'");
  const QVariant highest = q.next() ? q.value(0) : QVariant();
  if (highest.isNull()) return QStringLiteral("MAN10001");
  return QStringLiteral("MAN") + QString::number(highest.toLongLong() + 1);
}

QList<RFormulaLine> ReadFormulaLines(TDataSet* pData) {
  QList<RFormulaLine> lines;
  EachRow(pData, [&] {
    RFormulaLine l;
    l.ProductName = Field(pData, "ProductName").toString();
    const QVariant pid = Field(pData, "ProductID");
    l.ProductID = pid.isNull() ? -1 : pid.toInt();
    l.Qty = Num(Field(pData, "FBOM_QTY"));
    l.FormulaCost = Currency::FromVariant(Field(pData, "FormulaCost"));
    l.Type = Field(pData, "FBOM_TYPE").toString();
    lines << l;
  });
  return lines;
}

QList<RRunLine> ReadRunLines(TDataSet* pData) {
  QList<RRunLine> lines;
  EachRow(pData, [&] {
    const QVariant pid = Field(pData, "productid");
    // A run without lines reads as one row of nulls.
    if (pid.isNull()) return;
    lines << RRunLine{pid.toInt(), Num(Field(pData, "MBOM_QTY"))};
  });
  return lines;
}

// The product row a booking read back from its own update.
struct TManufacturing::RBooked {
  int ProductID = 0;
  double OldQty = 0, NewQty = 0, QuantityTotal = 0;
  QString Name, Category, VatInc;
  Currency Cost, Retail;
};

TManufacturing::TManufacturing(TStockServices& services, TFDConnection& connection, TFDTransaction& transaction)
    : fServices(services), fConnection(connection), fTransaction(transaction) {}

QSqlDatabase TManufacturing::Db() {
  fTransaction.StartTransaction();
  return fConnection.Db();
}

// ---- the run and its lines ----

void TManufacturing::UpdateManufactureTables(const QList<RFormulaLine>& pLines, const RRunHeader& pRun) {
  const QSqlDatabase db = Db();
  const QDateTime now = platform::Clock::Now();
  int runId = FindRun(pRun.ManNumber);
  if (!runId) {
    // Runs are made one at a time: a second till writing the same new reference waits for the first, then
    // (on its unit's next try) finds that run and rewrites it instead of adding a second one.
    LockRow(db, "select YOURKEY from YOURINFO where YOURKEY = 1 with lock");
    runId = FindRun(pRun.ManNumber);
  }
  const QVariantList values{pRun.ProductID, pRun.FormulaID, pRun.FormulaName.left(60), UserID,
                            pRun.ManNumber.left(15), now, Notes(pRun.Notes), pRun.Description.left(60),
                            pRun.Yield, pRun.ProduceCost.ToVariant(), pRun.Quantity, pRun.GP.ToVariant(),
                            pRun.Markup.ToVariant(), pRun.Retail.ToVariant()};
  if (runId) {
    // The run keeps its number as stored, whatever its letter case here: its links, its lines and the
    // numbering read it exactly.
    ExecSql(db,
            "update MANUFACTURE set MAN_PRODUCTID = ?, MAN_FOR_ID = ?, MAN_FOR_NAME = ?, MAN_USERID = ?, "
            "MAN_REFERENCE = coalesce(MAN_REFERENCE, ?), MAN_CLIENTID = -1, MAN_CREATED = ?, MAN_NOTES = ?, MAN_STATUS = 'pending', "
            "MAN_DESCRIPTION = ?, MAN_YIELD = ?, MAN_VALUE = ?, MAN_QTY = ?, MAN_GP = ?, MAN_MARKUP = ?, "
            "MAN_RETAIL = ? where MAN_ID = ?",
            QVariantList(values) << runId);
  } else {
    runId = int(fServices.NextKey("MANUFACTURE", false));
    ExecSql(db,
            "insert into MANUFACTURE (MAN_PRODUCTID, MAN_FOR_ID, MAN_FOR_NAME, MAN_USERID, MAN_REFERENCE, "
            "MAN_CLIENTID, MAN_CREATED, MAN_NOTES, MAN_STATUS, MAN_DESCRIPTION, MAN_YIELD, MAN_VALUE, MAN_QTY, "
            "MAN_GP, MAN_MARKUP, MAN_RETAIL, MAN_ID) values (?, ?, ?, ?, ?, -1, ?, ?, 'pending', ?, ?, ?, ?, ?, ?, "
            "?, ?)",
            QVariantList(values) << runId);
  }

  for (const RFormulaLine& l : pLines) {
    // A yield run uses the formula once for the whole batch: its lines keep the formula's quantities.
    const double qty = pRun.Yield ? l.Qty : l.Qty * pRun.Quantity;
    const Currency cost =
        pRun.Yield ? l.FormulaCost : Currency::FromDouble(l.FormulaCost.ToDouble() * pRun.Quantity);
    const int lineId = First(ExecSql(db,
                                     "select MBOM_ID from MANUFACTURE_BOM where upper(MBOM_PNAME) = "
                                     "upper(cast(? as varchar(150))) and MBOM_MAN_ID = ?",
                                     {l.ProductName.left(150), runId}))
                           .value_or(0)
                           .toInt();
    const QVariantList line{l.ProductName.left(150), l.ProductID, l.Type.left(15), qty, qty, cost.ToVariant(), now};
    if (lineId)
      ExecSql(db,
              "update MANUFACTURE_BOM set MBOM_PNAME = ?, MBOM_PID = ?, MBOM_QTYVAR = 0, MBOM_TYPE = ?, MBOM_QTY = ?, "
              "MBOM_ACTUAL = ?, MBOM_COST = ?, MBOM_LASTUPDATED = ? where MBOM_ID = ?",
              QVariantList(line) << lineId);
    else
      ExecSql(db,
              "insert into MANUFACTURE_BOM (MBOM_PNAME, MBOM_PID, MBOM_QTYVAR, MBOM_TYPE, MBOM_QTY, MBOM_ACTUAL, "
              "MBOM_COST, MBOM_CREATED, MBOM_ID, MBOM_MAN_ID) values (?, ?, 0, ?, ?, ?, ?, ?, -1, ?)",
              QVariantList(line) << runId);
  }
}

// ---- reads before a run ----

std::optional<RMadeProduct> TManufacturing::ReadMadeProduct(int pPID) {
  QSqlQuery q = ExecSql(Db(),
                        "select PRODUCTNAME, VATINC, BOM, cast(RETAILPRICE as decimal(15,4)) from PRODUCT where "
                        "PRODUCTID = ?",
                        {pPID});
  if (!q.next()) return std::nullopt;
  return RMadeProduct{pPID, q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                      Currency::FromVariant(q.value(3))};
}

int FindRunID(const QSqlDatabase& db, const QString& pManNumber) {
  // No reference is longer than its column: a longer text names no run (rather than the run it starts with).
  if (pManNumber.size() > 15) return 0;
  return First(ExecSql(db, kFindRunSql, {pManNumber})).value_or(0).toInt();
}

int TManufacturing::FindRun(const QString& pManNumber) { return FindRunID(Db(), pManNumber); }

int TManufacturing::FirstSupplier(int pPID) {
  return First(ExecSql(Db(), "select RELATEDSUPPPID, SUPPLIERID from RELATEDSUPPP where PRODUCTID = ?", {pPID}))
      .value_or(0)
      .toInt();
}

std::optional<qint64> TManufacturing::NextStockCode() { return NextItemCode(Db(), kCodeStock); }

// ---- producing ----

bool TManufacturing::BookQuantity(int pSheet, int pPID, double pDelta, const QDateTime& pAt) {
  return Book(pSheet, pPID, pDelta, std::nullopt, false, pAt);
}

bool TManufacturing::Book(int pSheet, int pPID, double pDelta, std::optional<Currency> pCost, bool pStockDate,
                          const QDateTime& now) {
  // One statement: another till's change of the same quantity is never overwritten.
  QSqlQuery q = ExecSql(Db(),
                        "update PRODUCT set QUANTITY = coalesce(QUANTITY, 0) + ?, COSTPRICE = coalesce(?, COSTPRICE), "
                        "LOGDATE = ?, STOCKDATE = iif(cast(? as boolean), cast(? as timestamp), STOCKDATE) where PRODUCTID = ? "
                        "returning old.QUANTITY, QUANTITY, QUANTITYTOTAL, PRODUCTNAME, CATEGORIE, VATINC, "
                        "cast(COSTPRICE as decimal(15,4)), cast(RETAILPRICE as decimal(15,4)), PRODUCTID",
                        {pDelta, pCost ? pCost->ToVariant() : QVariant(QMetaType(QMetaType::Double)), now, pStockDate,
                         now, pPID});
  // An update that finds no row still answers one row, of nulls.
  if (!q.next() || q.value(8).isNull()) return false;
  RBooked row;
  row.ProductID = pPID;
  row.OldQty = Num(q.value(0));
  row.NewQty = Num(q.value(1));
  row.QuantityTotal = Num(q.value(2));
  row.Name = q.value(3).toString();
  row.Category = q.value(4).toString();
  row.VatInc = q.value(5).toString();
  row.Cost = Currency::FromVariant(q.value(6));
  row.Retail = Currency::FromVariant(q.value(7));
  q.finish();
  BookLine(pSheet, row, pDelta);
  return true;
}

void TManufacturing::BookLine(int pSheet, const RBooked& pRow, double pDelta) {
  const Currency value = Currency::FromDouble(pRow.Cost.ToDouble() * pDelta);
  RStockChange line;
  line.QTY = pRow.NewQty;
  line.QTYT = std::fabs(pRow.NewQty);
  line.QTYold = pRow.OldQty;
  line.QTYTold = pRow.QuantityTotal;
  line.QtyVAR = pDelta;
  line.ProductID = pRow.ProductID;
  line.StockTakeID = pSheet;
  line.TrackQtyID = -1;
  line.ProductName = pRow.Name.left(150);
  line.Category = pRow.Category.left(40);
  line.CostPrice = pDelta > 0 ? value : Currency();
  line.CostPos = pDelta > 0 ? value : Currency();
  line.CostNeg = pDelta < 0 ? value : Currency();
  line.ProdCostOld = line.ProdCostNew = pRow.Cost;
  line.ProdRetailOld = line.ProdRetailNew = pRow.Retail;
  line.VatInc = pRow.VatInc.left(3);
  line.OTID_LINK = -1;
  line.UpdateInSheet = true;
  fServices.TrackQTYUpdate(line);
  fServices.Make_Update_Product_Qty(-1, pRow.ProductID, pDelta, QStringLiteral("Main Store"), -1, -1, QString());
}

int TManufacturing::MakeUniqueItem(int pSheet, const RProduction& pRun, const QString& pName, Currency pCost) {
  const QSqlDatabase db = Db();
  const QDateTime now = platform::Clock::Now();
  const qint64 id = fServices.NextKey("PRODUCT", false);
  ExecSql(db,
          "insert into PRODUCT (PRODUCTID, GUID, PRODUCTNAME, INVDESCRIPTION, CATEGORIE, RETAILPRICE, UNIT, BOM, "
          "CONSIGNMENT, WHOLESALE, OTHER, VATINC, COSTPRICE, QUANTITY, STOCKDATE, LOGDATE) "
          "select ?, ?, ?, INVDESCRIPTION, CATEGORIE, RETAILPRICE, UNIT, BOM, CONSIGNMENT, WHOLESALE, OTHER, VATINC, "
          "iif(cast(? as boolean), cast(? as numeric(15,4)), null), 1, ?, ? from PRODUCT where PRODUCTID = ?",
          {id, QUuid::createUuid().toString(QUuid::WithBraces).toUpper(), pName.left(150), pRun.UpdateItemCost,
           pCost.ToVariant(), now, now, pRun.Run.ProductID});
  QSqlQuery q = ExecSql(db,
                        "select QUANTITYTOTAL, PRODUCTNAME, CATEGORIE, VATINC, cast(COSTPRICE as decimal(15,4)), "
                        "cast(RETAILPRICE as decimal(15,4)) from PRODUCT where PRODUCTID = ?",
                        {id});
  if (!q.next()) throw platform::Exception("The new product was not stored.");
  RBooked row;
  row.ProductID = int(id);
  row.OldQty = 0;
  row.NewQty = 1;
  row.QuantityTotal = Num(q.value(0));
  row.Name = q.value(1).toString();
  row.Category = q.value(2).toString();
  row.VatInc = q.value(3).toString();
  row.Cost = Currency::FromVariant(q.value(4));
  row.Retail = Currency::FromVariant(q.value(5));
  q.finish();
  BookLine(pSheet, row, 1);
  ExecSql(db, "insert into RELATEDSUPPP (RELATEDSUPPPID, SUPPLIERID, PRODUCTID) values (-1, ?, ?)",
          {pRun.SupplierID, id});
  return int(id);
}

int TManufacturing::Produce(const RProduction& pRun,
                            const std::function<void(const QString& pName, const QString& pError)>& pItemFailed) {
  const QSqlDatabase db = Db();
  const RRunHeader& h = pRun.Run;
  const double Q = h.Quantity;
  const QDateTime now = platform::Clock::Now();
  const int sheet = fServices.Get_StockTake_ID(
      {QStringLiteral("Manufacture"), QStringLiteral("Complete"),
       "Stock Manufacture: " + QLocale::c().toString(now, QStringLiteral("dd/MM/yyyy hh:mm:ss")),
       QStringLiteral("Main Store"), QString(), QString(), QString(), false},
      0);

  // A run is produced once: another till that produced it meanwhile holds the row until it commits, and
  // this unit then finds the run done and books nothing.
  QSqlQuery marked = ExecSql(
      db,
      "update MANUFACTURE set MAN_STATUS = 'produced', MAN_PRODUCTID = ?, MAN_LASTUPDATED = ?, MAN_USERID = ?, "
      "MAN_NOTES = ?, MAN_DESCRIPTION = ?, MAN_VALUE = ?, MAN_QTY = ?, MAN_GP = ?, MAN_MARKUP = ?, "
      "MAN_RETAIL = ?, MAN_YIELD = ? where MAN_ID = ? and lower(coalesce(MAN_STATUS, '')) not in ('produced', "
      "'reversed')",
      {h.ProductID, now, UserID, Notes(h.Notes), h.Description.left(60), h.ProduceCost.ToVariant(), Q,
       h.GP.ToVariant(), h.Markup.ToVariant(), h.Retail.ToVariant(), h.Yield, pRun.RunID});
  if (marked.numRowsAffected() < 1) throw platform::Exception(h.ManNumber + " production is complete, start a new one");
  marked.finish();

  const Currency perUnit = Currency::FromDouble(pRun.UnitCost / Q);
  const auto bookMade = [&](double delta, std::optional<Currency> cost, bool stockDate) {
    // Deleted by another till since the checks: the run stops before it is produced.
    if (!Book(sheet, h.ProductID, delta, pRun.UpdateItemCost ? cost : std::nullopt, stockDate, now))
      throw platform::Exception("The product to produce was not found - nothing was produced");
  };
  if (!h.Yield) {
    bookMade(Q, Currency::FromDouble(pRun.UnitCost), false);
  } else if (!pRun.Unique) {
    bookMade(Q, perUnit, false);
  } else {
    // The made product is the first piece: one more in stock, whatever Q is.
    bookMade(1, perUnit, true);
    const QString base = ReadMadeProduct(h.ProductID).value_or(RMadeProduct{}).Name;
    const qint64 pieces = Q == 1 ? 1 : qint64(std::floor(Q));
    for (qint64 i = 1; i < pieces; ++i) {
      const QString number = QString::number(pRun.Code ? *pRun.Code + i : i);
      const QString name = base + ' ' + number;
      // Each piece is undone alone when it cannot be made; the run goes on with the next.
      ExecSql(db, "savepoint UNIQUE_ITEM");
      try {
        const int id = MakeUniqueItem(sheet, pRun, name, perUnit);
        if (pRun.Code)
          ExecSql(db, "insert into BARCODE (BARCODEID, BARCODE, PRODUCTID, TYPE) values (-1, ?, ?, ?)",
                  {number, id, QString::fromLatin1(kCodeStock)});
        ExecSql(db, "release savepoint UNIQUE_ITEM only");
      } catch (const platform::Exception& e) {
        // A lost link or another till's change ends the run: its unit runs again or reports.
        if (fConnection.LinkLost() || IsUpdateConflict(e.Message())) throw;
        ExecSql(db, "rollback to savepoint UNIQUE_ITEM");
        ExecSql(db, "release savepoint UNIQUE_ITEM only");
        if (pItemFailed) pItemFailed(name, e.Message());
      }
    }
  }

  for (const RRunLine& l : pRun.Lines) {
    // The line's quantity is taken out whatever its sign, and the sheet says what the shelf lost.
    const double out = h.Yield ? std::fabs(l.Qty) : std::fabs(l.Qty) * Q;
    Book(sheet, l.ProductID, -out, std::nullopt, false, now);
  }
  StampPosted(sheet);
  return sheet;
}

void TManufacturing::StampPosted(int pSheet) {
  ExecSql(Db(), "update STOCKTAKES set LASTUPDATED = current_timestamp where STOCKTAKEID = ?", {pSheet});
}

// ---- purchase-order links ----

bool TManufacturing::PurchaseOrderExists(const QString& pPONumber) {
  return ExecSql(Db(), "select first 1 1 from BOOKOUT where upper(REFERENCE) = upper(cast(? as varchar(200)))",
                 {pPONumber.left(200)})
      .next();
}

bool TManufacturing::AddPOLink(const QString& pPONumber, const QString& pManNumber) {
  const QSqlDatabase db = Db();
  // The run's row is taken first: two tills linking the same pair at once make one link, the second
  // finding the first's on its unit's next try.
  if (const int runId = FindRun(pManNumber))
    LockRow(db, "select MAN_ID from MANUFACTURE where MAN_ID = ? with lock", {runId});
  if (ExecSql(db,
              "select first 1 1 from PO_LINK where upper(POL_PO_REF) = upper(cast(? as varchar(15))) and "
              "upper(POL_LINK_REF) = upper(cast(? as varchar(15))) and POL_TYPE = 'MAN'",
              {pPONumber.left(15), pManNumber.left(15)})
          .next())
    return false;
  ExecSql(db,
          "insert into PO_LINK (POL_ID, POL_PO_REF, POL_LINK_REF, POL_USERID, POL_CREATED, POL_TYPE) "
          "values (-1, ?, ?, ?, ?, 'MAN')",
          {pPONumber.left(15), pManNumber.left(15), UserID, platform::Clock::Now()});
  return true;
}

int TManufacturing::DelPOLink(const QString& pPONumber, const QString& pManNumber) {
  QSqlQuery q = ExecSql(Db(),
                        "delete from PO_LINK where upper(POL_PO_REF) = upper(cast(? as varchar(15))) and "
                        "upper(POL_LINK_REF) = upper(cast(? as varchar(15))) and POL_TYPE = 'MAN'",
                        {pPONumber.left(15), pManNumber.left(15)});
  return q.numRowsAffected();
}

}  // namespace stock
