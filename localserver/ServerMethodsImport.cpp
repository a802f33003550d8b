// Uploads of the store's devices and the import of a sale file: the sale, its lines, orders, payments,
// voids, client row and stock moves are written in one unit, so a sale is never half there nor counted
// twice, and a re-import first gives back what the previous import of the sale took from stock.
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMutex>
#include <QtCore/QSaveFile>
#include <QtSql/QSqlQuery>

#include <cmath>
#include <memory>

#include "localserver/ServerMethodsUnit.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "shared/DBConnectionModU.h"
#include "shared/DataSet.h"
#include "shared/RecipeDeduction.h"
#include "shared/UpdateConflict.h"
#include "shared/UserTypes.h"
#include "shared/WriteUnitCore.h"

namespace localserver {

using platform::Currency;

namespace {

// Saving and importing of uploads, and direct imports, run one at a time for the whole server.
QMutex gImportLock;

double Num(const QVariant& v) { return v.isNull() ? 0.0 : v.toString().toDouble(); }

}  // namespace

QString TServerMethods1::ImportFolder() { return platform::ProgramFile(QStringLiteral("dataImport")); }

// A plain name is placed under the import folder and an absolute path is taken as given; then the
// directory part, cleaned of dots and doubled slashes, has to equal the folder itself. So
// "sale.csv" passes, while "sub/sale.csv" and "../sale.csv" throw. Whether the file exists is left
// to the importer, which answers with a message instead.
QString TServerMethods1::ImportFileOfClient(const QString& pFileName) {
  const QDir folder(ImportFolder());
  const QFileInfo info(QDir::isAbsolutePath(pFileName) ? pFileName : folder.filePath(pFileName));
  if (pFileName.trimmed().isEmpty() || info.fileName().isEmpty() ||
      QDir::cleanPath(info.absolutePath()) != QDir::cleanPath(folder.absolutePath()))
    throw platform::Exception("The import file must lie in the server's import folder: " + pFileName);
  return info.absoluteFilePath();
}

// Gives the number of bytes saved, 0 for an empty stream, and -1 for each kind of failure,
// exceptions included, so the caller has one test. The upload is gathered in memory first, and a
// read shorter than kUploadChunk is taken as its end; a failed read therefore leaves nothing on
// disk.
qint64 TServerMethods1::Save_Upload_Stream(const QString& pPath, QIODevice* pStream) {
  try {
    if (!pStream || !pStream->isReadable()) return -1;
    QByteArray bytes;
    QByteArray chunk(kUploadChunk, Qt::Uninitialized);
    for (;;) {
      const qint64 n = pStream->read(chunk.data(), kUploadChunk);
      if (n < 0) return -1;
      bytes.append(chunk.constData(), n);
      if (n < kUploadChunk) break;
    }
    // QSaveFile writes beside the target and renames on commit, so an early return here leaves no
    // half-written file under the final name.
    QSaveFile file(pPath);
    if (!file.open(QIODevice::WriteOnly)) return -1;
    if (file.write(bytes) != bytes.size()) return -1;
    if (!file.commit()) return -1;
    return bytes.size();
  } catch (...) {
    return -1;
  }
}

QString TServerMethods1::Upload_CSV_Data(const QString& pPassword, const QString& /*pDataSetType*/,
                                         const QString& pFileName, const QString& pWHID, const QString& pType,
                                         QIODevice* pStream, bool pGoodsEnter,
                                         const QString& pGoodsRef, const QString& pGRVVAT, int pUserID,
                                         QString& pRef) {
  pRef.clear();
  // An unknown user is refused rather than booked to whoever is first in USERS.
  QString reply = Check_Client(pPassword, pWHID, pUserID, true);
  if (!reply.isEmpty()) return reply;

  // Held from the saving to the end of the import. QMutex does not let the same thread lock twice,
  // so the code below calls ImportPosFileLocked and not Import_POS_File, which would wait for
  // itself for good.
  QMutexLocker lock(&gImportLock);
  // Only the last component of the sent name: a folder part never leaves the import folder.
  QString name = pFileName;
  name.replace(u'\\', u'/');
  name = name.section(u'/', -1).trimmed();
  QDir().mkpath(ImportFolder());
  const QString saved = QDir(ImportFolder()).filePath(
      platform::Clock::Now().toString(QStringLiteral("ddMMyyyy_HHmmss")) + name);
  if (name.isEmpty() || name == QLatin1String("..") || name == QLatin1String(".") ||
      Save_Upload_Stream(saved, pStream) < 0) {
    reply = QStringLiteral("File was not received correctly");
    Log(reply);
    return reply;
  }
  if (!QFileInfo::exists(saved)) {
    reply = QStringLiteral("File was not found on server");
    Log(reply);
    return reply;
  }
  // ImportPosFileLocked names this device when it logs a forced sale. The guard below owns no
  // memory: its deleter only empties the member on the way out, so a later direct import is not
  // logged under this device.
  fUploadDevice = pWHID;
  // Told only of this upload, whatever its import throws.
  const std::unique_ptr<QString, void (*)(QString*)> forget(&fUploadDevice, [](QString* device) { device->clear(); });
  if (pType == QLatin1String("pos")) {
    reply = ImportPosFileLocked(saved, pGoodsRef, pUserID, pRef);
    if (!reply.isEmpty()) Log(reply);
  } else if (pType == QLatin1String("po")) {
    reply = Import_PO_File(saved, pGoodsEnter, pGoodsRef, pGRVVAT, pUserID, pWHID);
  } else if (pType == QLatin1String("products")) {
    reply = Import_Product_File(saved, pGoodsEnter, pGoodsRef, pGRVVAT, pUserID);
  } else if (pType == QLatin1String("stockTake")) {
    reply = Import_StockTake_File(saved, pGoodsRef, pUserID);
  } else {
    // A device reads an empty answer as a success: an unknown type says so.
    reply = QStringLiteral("Unknown upload type");
    Log(reply + ": " + pType);
  }
  return reply;
}

// Imports a sale file that already lies in the import folder. A path outside it comes back as a
// message, while an exception out of the import itself passes on to the caller.
QString TServerMethods1::Import_POS_File(const QString& pFileName, const QString& pTNumber, int pUserID,
                                         QString& pRef) {
  pRef.clear();
  QString path;
  try {
    path = ImportFileOfClient(pFileName);
  } catch (const platform::Exception& e) {
    Log(e.Message());
    return e.Message();
  }
  QMutexLocker lock(&gImportLock);
  const QString reply = ImportPosFileLocked(path, pTNumber, pUserID, pRef);
  if (!reply.isEmpty()) Log(reply);
  return reply;
}

// Takes the next key of a table from a Firebird generator whose name is worked out once per table
// and kept in fKeyGenerators. Generators stand outside transactions, so a key taken in a unit that
// rolls back is not handed out again and leaves a gap.
qint64 TServerMethods1::Get_Next_Key(const QString& pTable) {
  const QString table = pTable.trimmed().toUpper();
  const QSqlDatabase db = QueltoDBConnection.Db();
  auto exists = [&](const QString& name) {
    if (!IsSqlIdentifier(name)) return false;
    QSqlQuery g = ExecSql(db, "select 1 from rdb$generators where rdb$generator_name = ?", {name});
    return g.next();
  };
  // The name becomes part of the statement's text, since gen_id takes no parameter for it, so each
  // name must have passed exists first.
  auto next = [&](const QString& name) {
    QSqlQuery q = ExecSql(db, "select gen_id(" + name + ", 1) from rdb$database");
    return q.next() ? q.value(0).toLongLong() : qint64(-1);
  };
  if (!fKeyGenerators.contains(table)) {
    QSqlQuery q = ExecSql(db,
                          "select trim(rdb$field_name) from rdb$relation_fields where rdb$relation_name = ? "
                          "order by rdb$field_position rows 1",
                          {table});
    if (!q.next()) throw EDatabaseError(QString("GEN: Table not found: '%1'").arg(table));
    const QString column = q.value(0).toString().trimmed().toUpper();
    q.finish();
    // The table's own generator by the naming rule, else the one named after its key column alone.
    QString own = "GEN_" + table + "_" + column;
    // ORDERS with first column ORDERINDEX gives GEN_ORDERS_ORDERINDEX. PRODUCTSSOLDTEMP with
    // PRODUCTSSOLDID would need 35 characters, so it becomes GEN_PRODUCTSSOLDID.
    if (own.size() > 31) own = "GEN_" + column;
    fKeyGenerators.insert(table, {exists(own) ? own : QString(), "GEN_" + column});
  }
  const auto& [own, byColumn] = fKeyGenerators[table];
  if (!own.isEmpty()) {
    const qint64 key = next(own);
    if (key >= 0) return key;
  }
  // The own generator is missing or went below zero: the key column's.
  if (own != byColumn && exists(byColumn)) {
    const qint64 key = next(byColumn);
    if (key >= 0) return key;
  }
  throw EDatabaseError(QString("GEN was not found '%1'").arg(table));
}

bool TServerMethods1::Update_Location_Qty(int pProductID, double pChange, const QString& pLocation, bool pAdd) {
  if (pLocation.trimmed().isEmpty()) return false;
  UpdateLocationQty(QueltoDBConnection.Db(), pProductID, pChange, pLocation, pAdd);
  return true;
}

// Takes the VAT out of an amount that includes it, after multiplying by pFactor. With a rate of
// 15, 115 gives 115 - 115 * 15 / 115 = 100. No YOURINFO row or a rate of 0 leaves the amount as it
// is.
Currency TServerMethods1::Excl_VAT(Currency pAmount, double pFactor) {
  QSqlQuery q = ExecSql(QueltoDBConnection.Db(), "select first 1 VAT from YOURINFO where YOURKEY = 1");
  const Currency V = q.next() ? Currency::FromVariant(q.value(0)) : Currency();
  const Currency gross = pAmount * Currency::FromDouble(pFactor);
  if (V == Currency()) return gross;
  return gross - gross * V / (V + Currency::FromDouble(100));
}

// Moves stock for one sold line and for the modifiers handed with it. Selling 2 gives a change of
// -2, a credit of 2 gives +2, and a write-off is added on top: 2 sold with 1 written off is -1. To
// take a line back the caller passes both figures negated, -2 and -1, which gives +1 and cancels
// it. A weight scales the quantity but not the write-off.
void TServerMethods1::Deduct_Sold_Stock(TRecipeDeduction& recipes, TStockChangeLog& log, int pUser, int pSaleID,
                                        bool pCredit, int pProductID, double pQ, double pW, double pWeight,
                                        QString pLocation, QList<RModifier>& pModifiers) {
  const QSqlDatabase db = QueltoDBConnection.Db();
  pLocation = pLocation.trimmed().toUpper();
  if (pLocation.isEmpty()) pLocation = QStringLiteral("MAIN STORE");
  double D = pCredit ? pQ : -pQ;
  if (pWeight != 0) D *= std::fabs(pWeight);
  const double change = D + pW;
  const QDateTime now = platform::Clock::Now();
  const bool mainStore = pLocation == QLatin1String("MAIN STORE");

  // Whether a product keeps its own quantity: not when sold "uos" or linked to units.
  auto deductible = [&](int pid, bool& found, QSqlQuery* row) {
    QSqlQuery q = ExecSql(db,
                          "select P.UNIT, P.PLINKEDFLAG, iif(exists(select 1 from MAKE M where M.PRODUCTID = "
                          "P.PRODUCTID and M.MAKETYPE = 'units'), 1, 0), P.PRODUCTNAME, P.CATEGORIE, P.VATINC, "
                          "P.COSTPRICE, P.RETAILPRICE, P.QUANTITYTOTAL from PRODUCT P where P.PRODUCTID = ?",
                          {pid});
    found = q.next();
    if (!found) return false;
    const bool keep = q.value(0).toString() == QLatin1String("uos") || (q.value(1).toBool() && q.value(2).toInt() == 1);
    if (row) *row = std::move(q);
    return !keep;
  };

  bool found = false;
  const bool own = deductible(pProductID, found, nullptr);
  if (!found) return;
  try {
    if (own && !mainStore) Update_Location_Qty(pProductID, change, pLocation, true);
    // DATESOLD is set for any product sold, but QUANTITY moves only for a product that keeps its
    // own and is sold from the main store. Rounding to 3 decimals keeps binary fractions from
    // piling up over many sales.
    ExecSql(db,
            "update PRODUCT set DATESOLD = ?, QUANTITY = iif(cast(? as smallint) = 1, "
            "round(coalesce(QUANTITY, 0) + cast(? as double precision), 3), QUANTITY) where PRODUCTID = ?",
            {now, own && mainStore ? 1 : 0, change, pProductID});
    // Called whether or not the product keeps its own quantity, and with the same signed change,
    // so a reversal gives the recipe's stock back too.
    recipes.DeductRecipeStock(pUser, pProductID, change, pSaleID, pLocation, -1, -1, QString());

    for (RModifier& m : pModifiers) {
      if (m.PID < 1 || m.PID == pProductID || !m.QtyAdj) continue;
      // 2 sold with 0.5 of the modifier each gives -1, and +1 on a credit. A reversal brings
      // Sold_QTY already negated, which turns the sign.
      const double M = -m.Sold_QTY * m.INS_Qty * (pCredit ? -1.0 : 1.0);
      QSqlQuery product;
      bool exists = false;
      const bool modOwn = deductible(m.PID, exists, &product);
      if (exists && modOwn) {
        if (mainStore) {
          // Returning both the old and the new quantity from the one update keeps the log row true
          // even when another till changes the product in between.
          QSqlQuery q = ExecSql(db,
                                "update PRODUCT set DATESOLD = ?, QUANTITY = round(coalesce(QUANTITY, 0) + "
                                "cast(? as double precision), 3) where PRODUCTID = ? returning old.QUANTITY, QUANTITY",
                                {now, M, m.PID});
          q.next();
          RStockChange row;
          row.UserID = pUser;
          row.QTYold = Num(q.value(0));
          row.QTY = row.QTYT = Num(q.value(1));
          row.QTYTold = Num(product.value(8));
          row.QtyVAR = M;
          row.ProductID = m.PID;
          row.ProductName = product.value(3).toString();
          row.Category = product.value(4).toString();
          row.VatInc = product.value(5).toString();
          row.RetailType = QStringLiteral("RetailPrice");
          row.CostPrice = Currency::FromVariant(product.value(6));
          row.ProdCostOld = row.ProdCostNew = row.CostPrice;
          row.ProdRetailOld = row.ProdRetailNew = Currency::FromVariant(product.value(7));
          row.Note = QStringLiteral("InstructQTYUpdate");
          log.SaveTrackQtyUpdate(row);
        } else {
          Update_Location_Qty(m.PID, M, pLocation, true);
          ExecSql(db, "update PRODUCT set DATESOLD = ? where PRODUCTID = ?", {now, m.PID});
        }
      }
      if (exists) recipes.DeductRecipeStock(pUser, m.PID, M, pSaleID, pLocation, -1, -1, QString());
      // Marks the modifier as booked in the caller's own list, so passing the same list again
      // cannot move it twice.
      m.QtyAdj = false;
    }
  } catch (const platform::Exception& e) {
    RethrowStockError(e);
  }
}

}  // namespace localserver
