// A purchase order or a product list scanned on a device: each line goes through the store's own procedure
// (P_IMPORT_PURCHASE_ORDER, P_INSERTPRODUCT) in a unit of its own, a product's goods-received line with it.
#include <QtCore/QFileInfo>
#include <QtCore/QLocale>
#include <QtCore/QUuid>
#include <QtSql/QSqlQuery>

#include <cmath>

#include "localserver/ImportLines.h"
#include "localserver/ServerMethodsUnit.h"
#include "platform/Clock.h"
#include "shared/DBConnectionModU.h"
#include "shared/TransactionCsv.h"
#include "shared/WriteUnitCore.h"

namespace localserver {

namespace TC = TransactionCsv;
using platform::Currency;

// On false pProduct is left as it was, and the caller fills it from the scanned line instead. The
// prices are handed over as text because they go on as procedure parameters. A product without a
// barcode row comes back with an empty ItemCode.
bool TServerMethods1::Get_PO_Product(const QString& pGUID, RPOProduct& pProduct) {
  // No GUID names no product, not one whose GUID is blank.
  if (pGUID.trimmed().isEmpty()) return false;
  // The item code ranked by its type: stock code, part number, barcode, cost code, then any other.
  QSqlQuery q = ExecSql(QueltoDBConnection.Db(),
                        "select first 1 P.PRODUCTNAME, P.COSTPRICE, P.CATEGORIE, P.VATINC, P.RETAILPRICE, P.UNIT, "
                        "(select first 1 B.BARCODE from BARCODE B where B.PRODUCTID = P.PRODUCTID order by "
                        "case B.\"TYPE\" when 'Stock C' then 1 when 'Part N' then 2 when 'Bar C' then 3 "
                        "when 'Cost C' then 4 else 5 end, B.BARCODEID) from PRODUCT P where P.GUID = ?",
                        {pGUID});
  if (!q.next()) return false;
  pProduct.ProductName = q.value(0).toString();
  pProduct.CostPrice = Currency::FromVariant(q.value(1)).ToString();
  pProduct.Category = q.value(2).toString();
  pProduct.VatInc = q.value(3).toString();
  pProduct.RetailPrice = Currency::FromVariant(q.value(4)).ToString();
  pProduct.Unit = q.value(5).toString();
  pProduct.ItemCode = q.value(6).toString();
  return true;
}

// Each line is committed on its own, so a bad line costs only itself: it is logged, counted and
// passed over. An error that StopsImport recognises ends the run instead; it is thrown to the
// caller, and the lines written before it stay.
QString TServerMethods1::Import_PO_File(const QString& pFileName, bool /*pGoodsEnter*/, const QString& pGoodsRef,
                                        const QString& /*pGRVVAT*/, int pUserID, const QString& pWHID) {
  if (!QFileInfo::exists(pFileName)) return QStringLiteral("File was not found");
  if (pFileName.right(4).toUpper() != QLatin1String(".CSV")) return QStringLiteral("The file type is not correct");
  const TC::RPlainFile file = TC::ReadQuoteStrippedFile(pFileName);
  const int count = int(file.Rows.size());
  QStringList log = ImportLogStart(pFileName, count);
  Commit_Transaction();
  // One job number marks all lines of this run, and a second run of the same file gets another.
  // The identifier sent with each line comes from the file, so that one stays the same between
  // runs.
  const QString job = QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
  // Fixed English month names: the procedure reads the date whatever the host's locale.
  const QString invDate = QLocale::c().toString(platform::Clock::Now().date(), QStringLiteral("dd-MMM-yyyy"));

  int failed = 0;
  try {
    TStoredProcCall proc(QueltoDBConnection.Db(), QStringLiteral("P_IMPORT_PURCHASE_ORDER"));
    for (const TC::RPlainLine& line : file.Rows) {
      const QStringList& row = line.Values;
      try {
        // The body can run more than once for a line, up to what LineTries allows, so what it
        // works out lives inside it and is read afresh from the row.
        RunWriteUnit(
            QueltoDBConnection, MainTransaction,
            [&](const QSqlDatabase& db) {
              RPOProduct p;
              const QString prodGuid = LineText(row, TC::Prod_GUID);
              // A line whose GUID matches no product still goes to the procedure, described by its
              // own columns: the scanned barcode as item code, a cost of 0, VAT included, sold by
              // the unit.
              if (!Get_PO_Product(prodGuid, p)) {
                p.CostPrice = QStringLiteral("0");
                p.ItemCode = LineText(row, TC::BAR_CODE);
                p.ProductName = LineText(row, TC::PRODUCT_NAME);
                p.Category = QStringLiteral("");
                p.VatInc = QStringLiteral("yes");
                p.RetailPrice = LineNumberText(row, TC::RETAIL_PRICE);
                p.Unit = QStringLiteral("unit");
              }
              proc.Set("UNIQUE_JOB", job);
              proc.Set("UNIQUE_IDENTIFIER", LineText(row, TC::GUID));
              proc.Set("INV_REF", pGoodsRef);
              proc.Set("CREDIT", "no");
              proc.Set("TOTAL", p.CostPrice);
              proc.Set("VAT", "0");
              proc.Set("ITEMCODE", p.ItemCode);
              proc.Set("PRODUCTNAME", p.ProductName);
              proc.Set("CATEGORY", p.Category);
              proc.Set("VATINC", p.VatInc);
              proc.Set("COSTPRICE", p.CostPrice);
              proc.Set("ITEMVAT", "0");
              proc.Set("RETAILPRICE", p.RetailPrice);
              proc.Set("UNIT", p.Unit);
              proc.Set("INVDATE", invDate);
              proc.Set("SUPPLIER", "PO Import");
              proc.Set("SUPPLIERID", "-1");
              proc.Set("CLIENT_GUID", "");
              proc.Set("FROM_WH", pWHID);
              proc.Set("TO_WH", "");
              proc.Set("ORIGEN", "app");
              proc.Set("ORDER_TYPE", "purchase order");
              proc.Set("USERID", pUserID);
              proc.Set("EXPCATID", "-1");
              proc.Set("EXPENSECAT", "");
              proc.Set("EXPTYPE", "");
              proc.Set("PRODUCT_GUID", prodGuid);
              proc.Set("USER_GUID", LineText(row, TC::User_GUID));
              proc.Set("LOCATION", LineText(row, TC::Location));
              proc.Set("MOVED", "");
              proc.Set("QUANTITY", LineNumberText(row, TC::QUANTITY));
              proc.Set("QTY_2", "0");
              proc.Set("STATUS_BRANCH", LineText(row, TC::STATUS));
              proc.Set("REFERENCE", "");
              proc.Set("REFERENCE_OTHER", LineText(row, TC::TABLENUMBER));
              proc.Set("STOCKTAKEID", -1);
              proc.Set("ITEMTYPE", "STOCK");
              const QHash<QString, QVariant> outs = proc.Execute(db);
              // A refused line leaves nothing the procedure may have begun.
              if (!outs.value("RESPONSESTATE").toBool()) throw ELineRefused(outs.value("PROCRESPONSE").toString());
            },
            LineTries());
        // Written after the unit has returned, so a line that was rolled back is never listed as a
        // success.
        log << "Success " + line.Text;
      } catch (const ELineRefused& e) {
        ++failed;
        log << "Error for import line: " + line.Text << "Error Description: " + e.Message();
      } catch (const platform::Exception& e) {
        if (StopsImport(e)) throw;
        ++failed;
        log << "Error for import line: " + line.Text << "Exception Error: " + e.Message();
      }
    }
  } catch (const platform::Exception& e) {
    log << "Import stopped: " + e.Message();
    // The log is saved before the connection is opened again, so it is there even if reopening
    // fails. The bare throw then passes on the error that stopped the import.
    SaveImportLog(pFileName, log);
    ReopenAfterFailure();
    throw;
  }
  log << "Number of records not imported: " + QString::number(failed);
  SaveImportLog(pFileName, log);
  Commit_Transaction();
  return LinesImportedText(count, failed);
}

// Works out the VAT on top of a total that does not include it, unlike Excl_VAT, which takes it
// out. A total of 200 with "15" gives 30; "14,5" is read as 14.5 and "-15" as 15. Text that is no
// number, such as "15%", and a rate above 1000 give 0 rather than an error, so the line is still
// booked.
Currency TServerMethods1::GRV_VAT(Currency pTotal, const QString& pGRVVAT) {
  QString text = pGRVVAT.trimmed();
  text.replace(u',', u'.');
  bool ok = false;
  const double rate = std::fabs(text.toDouble(&ok));
  if (!ok || !std::isfinite(rate) || rate > 1000) return Currency();
  return pTotal * Currency::FromDouble(rate) / Currency::FromDouble(100);
}

// Writes one goods-received row per invoice number, product name and port group, compared without
// regard to case. Importing the same list again under the same reference therefore rewrites its
// rows instead of doubling them. It commits nothing itself: the caller's unit decides whether the
// row stays.
void TServerMethods1::Add_GRV_Line(const QString& pGoodsRef, const QString& pProductName, const QString& pPortGroup,
                                   int pProductID, int pSupplierID, int pCategoryID, const QDateTime& pDate,
                                   Currency pTotal, Currency pVAT, Currency pCostPrice, double pQuantity,
                                   int pUserID) {
  const QSqlDatabase db = QueltoDBConnection.Db();
  // The "+ 0" keeps Firebird from walking an index on GOODSID for the sort, which could read the
  // table in key order instead of searching by the invoice number.
  QSqlQuery found = ExecSql(db,
                            "select first 1 GOODSID from GOODSRECIEVED where upper(INVOICENO) = upper(?) and "
                            "upper(PRODUCTNAME) = upper(?) and upper(PORTGROUP) = upper(?) order by GOODSID + 0",
                            {pGoodsRef, pProductName, pPortGroup});
  // Both statements below share these 15 values in this order. The update adds the row's key after
  // them for its where clause, and the insert puts the new key in front, so a column added to one
  // statement has to be added to the other at the same place.
  const QVariantList values{QStringLiteral("NONE"), pPortGroup, pProductName, pSupplierID, pProductID, pCategoryID,
                            pGoodsRef, pUserID, pDate, pDate, pDate, pTotal.ToVariant(), pVAT.ToVariant(),
                            pCostPrice.ToVariant(), pQuantity};
  if (found.next()) {
    const qint64 id = found.value(0).toLongLong();
    found.finish();
    ExecSql(db,
            "update GOODSRECIEVED set PORTSTATUS = ?, PORTGROUP = ?, PRODUCTNAME = ?, SUPPLIERID = ?, PRODUCTID = ?, "
            "CATEGORYID = ?, INVOICENO = ?, UPLOAD = false, FWTM = 'sav', CREDITFLAG = 'no', CREDITNOTE = 'no', "
            "LINKTOINVNO = '', USERID = ?, SELPERKILOGRAM = 'no', DATERECEIVED = ?, POSTDATE = ?, POSTTIME = ?, "
            "TOTAL = ?, VAT = ?, COSTPRICE = ?, EXPENSECATID = -1, QUANTITY = ?, BONUS = 0, CREDITQTY = 0 "
            "where GOODSID = ?",
            values + QVariantList{id});
    return;
  }
  found.finish();
  // The key from the table's generator rather than -1.
  ExecSql(db,
          "insert into GOODSRECIEVED (GOODSID, PORTSTATUS, PORTGROUP, PRODUCTNAME, SUPPLIERID, PRODUCTID, CATEGORYID, "
          "INVOICENO, UPLOAD, FWTM, CREDITFLAG, CREDITNOTE, LINKTOINVNO, USERID, SELPERKILOGRAM, DATERECEIVED, "
          "POSTDATE, POSTTIME, TOTAL, VAT, COSTPRICE, EXPENSECATID, QUANTITY, BONUS, CREDITQTY) values "
          "(?, ?, ?, ?, ?, ?, ?, ?, false, 'sav', 'no', 'no', '', ?, 'no', ?, ?, ?, ?, ?, ?, -1, ?, 0, 0)",
          QVariantList{NextGeneratorValue(QStringLiteral("GOODSRECIEVED"), db)} + values);
}

namespace {

// Positions of the product file (the product export's columns) and how each goes to P_INSERTPRODUCT.
enum class TRead { Text, Upper, Number };
// Tells how one column of the file reaches the procedure: its place in the line counted from 0,
// the parameter that receives it, and whether it goes as text, as upper-case text or as a number.
struct RProductColumn {
  int Position;
  const char* Parameter;
  TRead Read;
};
// The places are a contract with whoever writes the file: a column put in the middle would shift
// each later value into the wrong parameter. Column 10 is left out and reaches no parameter.
const RProductColumn kProductColumns[] = {
    {0, "PRODUCTNAME", TRead::Text},        {1, "INV_DESCRIPTION", TRead::Text},
    {2, "UNIT", TRead::Upper},              {3, "SELPERKILOGRAM", TRead::Upper},
    {4, "CONSIGNMENT", TRead::Upper},       {5, "VATINC", TRead::Upper},
    {6, "COSTPRICE", TRead::Number},        {7, "RETAILPRICE", TRead::Number},
    {8, "WHOLESALE", TRead::Number},        {9, "OTHER", TRead::Number},
    {11, "QUANTITY", TRead::Number},        {12, "QUANTITY_VARIANCE", TRead::Number},
    {13, "QLOWWARNING", TRead::Upper},      {14, "QLOWINDICATOR", TRead::Number},
    {15, "MAXDISCOUNT", TRead::Number},     {16, "MINMARKUP", TRead::Number},
    {17, "BAR_CODE", TRead::Text},          {18, "STOCK_CODE", TRead::Text},
    {19, "PART_NUMBER", TRead::Text},       {20, "COST_CODE", TRead::Text},
    {21, "PRODUCT_GROUP", TRead::Text},     {22, "PRODUCT_CATEGORY", TRead::Text},
    {23, "PRODUCT_SUB_CATEGORY", TRead::Text}, {24, "PRODUCTMAKE", TRead::Text},
    {25, "SUPPLIER", TRead::Text},          {26, "QTY_UPDATE_SKIP", TRead::Upper},
    {27, "NEW_PRODUCT_NAME", TRead::Text},  {28, "BOM", TRead::Upper},
    {29, "DESCRIPTION", TRead::Text},       {30, "PERBARCODE", TRead::Upper},
    {31, "LOCATION_1", TRead::Upper},       {32, "LOC_QTY_1", TRead::Number},
};
// These must agree with the PRODUCTNAME, COSTPRICE and QUANTITY entries of the table above, since
// the goods-received line reads the same columns a second time.
constexpr int kNameColumn = 0, kCostColumn = 6, kQuantityColumn = 11;

}  // namespace

// Sends each line to P_INSERTPRODUCT in a unit of its own and, when asked, books it as received
// goods in the same unit. Only a failed product counts as a line not imported; a failed
// goods-received line is logged and its product stays.
QString TServerMethods1::Import_Product_File(const QString& pFileName, bool pGoodsEnter, const QString& pGoodsRef,
                                             const QString& pGRVVAT, int pUserID) {
  // Taken once, so the goods-received rows of one run all carry the same date and time, however
  // long the import takes.
  const QDateTime started = platform::Clock::Now();
  if (!QFileInfo::exists(pFileName)) return QStringLiteral("File was not found");
  if (pFileName.right(4).toUpper() != QLatin1String(".CSV")) return QStringLiteral("The file type is not correct");
  const TC::RPlainFile file = TC::ReadQuoteStrippedFile(pFileName);
  const int count = int(file.Rows.size());
  QStringList log = ImportLogStart(pFileName, count);
  Commit_Transaction();
  // Both the wish and a reference are needed, because Add_GRV_Line finds an earlier row by that
  // reference.
  const bool goodsEntry = pGoodsEnter && !pGoodsRef.trimmed().isEmpty();

  int failed = 0;
  try {
    TStoredProcCall proc(QueltoDBConnection.Db(), QStringLiteral("P_INSERTPRODUCT"));
    for (const TC::RPlainLine& line : file.Rows) {
      const QStringList& row = line.Values;
      // Lives outside the unit so that it can be logged after the commit, and is cleared at the
      // start of each run so that an earlier try's error is not reported.
      QString grvError;
      try {
        RunWriteUnit(
            QueltoDBConnection, MainTransaction,
            [&](const QSqlDatabase& db) {
              grvError.clear();
              for (const RProductColumn& c : kProductColumns) {
                switch (c.Read) {
                  case TRead::Text: proc.Set(c.Parameter, NotNullText(LineText(row, c.Position))); break;
                  case TRead::Upper: proc.Set(c.Parameter, NotNullText(LineText(row, c.Position).toUpper())); break;
                  case TRead::Number: proc.Set(c.Parameter, LineNumberText(row, c.Position)); break;
                }
              }
              const QHash<QString, QVariant> outs = proc.Execute(db);
              if (!outs.value("RESPONSESTATE").toBool()) throw ELineRefused(outs.value("PROCRESPONSE").toString());
              if (!goodsEntry) return;
              const QString name = LineText(row, kNameColumn);
              // The goods-received line fails alone: the product stays in, as the device was told.
              ExecSql(db, "savepoint GRV_LINE");
              try {
                const auto cost = Currency::Parse(LineNumberText(row, kCostColumn));
                if (!cost) throw platform::Exception("'" + LineNumberText(row, kCostColumn) +
                                                     "' is not a valid floating point value");
                const double quantity = LineNumber(row, kQuantityColumn);
                // A cost of 12.50 and a quantity of 4 give a total of 50, and with a rate of 15 a
                // VAT of 7.50.
                const Currency total = *cost * Currency::FromDouble(quantity);
                // The product, supplier and category numbers are the ones the procedure has just
                // returned, so a product created by this very line is linked too. A line named
                // "rounding" is booked against product 0.
                Add_GRV_Line(pGoodsRef, name, QStringLiteral("GRV Import"),
                             name.toLower() == QLatin1String("rounding") ? 0 : outs.value("PRODUCT_ID").toInt(),
                             outs.value("SUPPLIER_ID").toInt(), outs.value("CATEGORY_ID").toInt(), started, total,
                             GRV_VAT(total, pGRVVAT), *cost, quantity, pUserID);
              } catch (const platform::Exception& e) {
                // Goes first: after a lost link the savepoint can no longer be reached, so the
                // error has to leave the whole unit.
                if (StopsImport(e)) throw;
                // Undoes what was written after the savepoint; the product insert came before it
                // and is kept.
                ExecSql(db, "rollback to savepoint GRV_LINE");
                grvError = e.Message();
              } catch (const std::exception& e) {
                // A total too large for money, say.
                ExecSql(db, "rollback to savepoint GRV_LINE");
                grvError = QString::fromUtf8(e.what());
              }
            },
            LineTries());
        log << "Success " + line.Text;
        if (!grvError.isEmpty()) log << "GRV Error Description: " + grvError;
      } catch (const ELineRefused& e) {
        ++failed;
        log << "Error for import line: " + line.Text << "Error Description: " + e.Message();
      } catch (const platform::Exception& e) {
        if (StopsImport(e)) throw;
        ++failed;
        log << "Error for import line: " + line.Text << "Exception Error: " + e.Message();
      }
    }
  } catch (const platform::Exception& e) {
    log << "Import stopped: " + e.Message();
    SaveImportLog(pFileName, log);
    ReopenAfterFailure();
    throw;
  }
  log << "Number of records not imported: " + QString::number(failed);
  SaveImportLog(pFileName, log);
  Commit_Transaction();
  return LinesImportedText(count, failed);
}

}  // namespace localserver
