/*
 * Carries products both ways between the store's database and the ZRA register. An upload turns
 * the selected products into register entries and starts a request thread, whose callback puts the
 * store's names on the refused items and shows the outcome. A download starts a thread the same
 * way; its callback writes the received items to a CSV file, filling each line from the store's
 * product of the same name, and then hands that file to the product import. The file and the
 * categories it needs are made in one write unit, which must finish before the import starts.
 */
#include "pos/fiscal/ZRAItemRegister.h"

#include <QtCore/QDir>
#include <QtCore/QHash>
#include <QtSql/QSqlQuery>
#include <cmath>

#include "platform/Clock.h"
#include "platform/Csv.h"
#include "platform/Dialogs.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/fiscal/ZRAItemMapping.h"
#include "pos/fiscal/ZRAStockReport.h"
#include "shared/ConnectionMemory.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace zra {

namespace {

// A column's value as the product list shows it: numbers in their shortest form, null as empty.
QString FieldText(const QVariant& pValue) {
  // The null test comes before the type switch because a null number converts to 0 and would be
  // shown as "0".
  if (pValue.isNull()) return QString();
  switch (pValue.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float: {
      // Rounds to four decimals, then the 'g' format drops trailing zeros: 12.50 gives "12.5" and
      // 0.30000000000000004 gives "0.3". Infinities and NaN skip the rounding.
      const double v = pValue.toDouble();
      if (!std::isfinite(v)) return pValue.toString();
      return QString::number(std::round(v * 10000.0) / 10000.0, 'g', 15);
    }
    default: return pValue.toString();
  }
}

const char* const kSelectMessage =
    "Select one or more products. By holding the \"Ctrl\\Shift\" button and using the mouse.";

}  // namespace

// --- Upload ---

QList<RZRAProduct> ZRAProducts(const QSqlDatabase& pDb, const QList<int>& pProductIDs) {
  QList<RZRAProduct> products;
  for (int id : pProductIDs) {
    // The scalar subquery takes the "Stock C" code with the lowest BARCODEID, so a product with
    // several such codes still yields one row. The values are read by position below, so a changed
    // select list must keep these numbers in step.
    QSqlQuery q = ExecSql(pDb,
                          "select P.PRODUCTNAME, P.CATEGORIE, P.UNIT, P.BOM, P.FLAVOUR, P.\"SIZE\", P.VATINC, P.ATT_3, "
                          "cast(P.RETAILPRICE as decimal(10,3)), P.QLOWINDICATOR, "
                          "(select first 1 B.BARCODE from BARCODE B where B.PRODUCTID = P.PRODUCTID "
                          "and B.\"TYPE\" = 'Stock C' order by B.BARCODEID) "
                          "from PRODUCT P where P.PRODUCTID = ?",
                          {id});
    // A missing product makes the result shorter than the id list, so callers must pair entries
    // with what was returned and not with the ids they passed.
    if (!q.next()) continue;
    RZRAProduct p;
    p.Name = FieldText(q.value(0));
    p.Category = FieldText(q.value(1));
    p.Unit = FieldText(q.value(2));
    p.Bom = FieldText(q.value(3));
    p.Flavour = FieldText(q.value(4));
    p.Size = FieldText(q.value(5));
    p.VatInc = FieldText(q.value(6));
    p.Att3 = FieldText(q.value(7));
    p.RetailPrice = FieldText(q.value(8).isNull() ? q.value(8) : QVariant(q.value(8).toDouble()));
    p.QLowIndicator = FieldText(q.value(9).isNull() ? q.value(9) : QVariant(q.value(9).toDouble()));
    p.StockCode = FieldText(q.value(10));
    products << p;
  }
  return products;
}

// The VAT flag is tested first: "yes" together with "exports" gives "A", while any other flag with
// "exports" gives "C1". Case matters in both texts.
QString UploadVatClass(const QString& pVatInc, const QString& pAtt3) {
  if (pVatInc == QLatin1String("yes")) return QStringLiteral("A");
  static const QHash<QString, QString> classes{
      {"zero-rated", "C3"},  {"exempted", "D"}, {"zero-rated po", "C2"}, {"disbursement", "E"},
      {"reverse vat", "RVAT"}, {"exports", "C1"}, {"mtv", "B"},            {"turnover tax", "TOT"}};
  return classes.value(pAtt3);
}

// Fields not assigned here keep the record's initial value, and the item document still writes
// their keys.
R_ZRA_InventoryItem UploadItem(const RZRAProduct& p, const QString& pItemClass) {
  R_ZRA_InventoryItem i;
  i.itemCd = p.StockCode;
  i.itemClsCd = pItemClass;
  // A bill of materials decides over the unit.
  i.itemTyCd = p.Bom == QLatin1String("yes") ? QStringLiteral("1")
               : p.Unit == QLatin1String("uos") ? QStringLiteral("3")
                                                : QStringLiteral("2");
  i.itemNm = p.Name;
  i.itemStdNm = p.Name;
  // The product's flavour serves as the country of origin and its size as the package unit. The
  // download writes the same two columns with matching defaults, so a product that came from the
  // register keeps both on its way back.
  i.orgnNatCd = p.Flavour.isEmpty() ? QStringLiteral("ZM") : p.Flavour;
  i.pkgUnitCd = p.Size.isEmpty() ? ZRA_GetMappedUnit(p.Unit) : p.Size;
  i.qtyUnitCd = ZRA_GetMappedUnitQty(p.Unit);
  i.vatCatCd = UploadVatClass(p.VatInc, p.Att3);
  i.dftPrc = p.RetailPrice;
  i.sftyQty = p.QLowIndicator;
  i.isrcAplcbYn = QStringLiteral("N");
  i.useYn = QStringLiteral("Y");
  i.regrNm = i.regrId = i.modrNm = i.modrId = QStringLiteral("ADMIN");
  return i;
}

// Overall success is tested first, so single results count only for a failed request. The callback
// in Upload must have put the product names into the messages before this runs.
QString UploadOutcomeMessage(const T_ZambiaZRA_Thread& t) {
  if (t.gSuccess) return QStringLiteral("ZRA items uploaded");
  // Every refused item by name, not only the last one sent.
  QStringList refused;
  for (const RZRAOutcome& o : t.gItemResults)
    if (!o.Success) refused << o.Message;
  // With no refused item, for instance when the request failed before any item was answered, the
  // thread's own message is the only reason there is to show.
  if (refused.isEmpty()) return QStringLiteral("ZRA Upload Failed: ") + t.gMessage;
  return QStringLiteral("ZRA Upload Failed: ") + refused.join(QStringLiteral("\n"));
}

namespace {

// The products are read before this returns, while the outcome arrives later through the callback.
// Null means no thread was started, either after a message or, without main form, connection or
// any product found, silently.
T_ZambiaZRA_Thread* Upload(const QList<int>& pSelected, std::function<void()> pDone) {
  if (pSelected.isEmpty()) {
    platform::MessageDlg(QString::fromLatin1(kSelectMessage), platform::MsgType::Information, platform::mbOK);
    return nullptr;
  }
  if (!MainForm || !dmDBConnection) return nullptr;
  TPosLinesZRA elements;
  QStringList names;
  try {
    dmDBConnection->MainTransaction.StartTransaction();
    const QSqlDatabase db = dmDBConnection->QueltoDBConnection.Db();
    TZRAStockReport classes(db);
    for (const RZRAProduct& p : ZRAProducts(db, pSelected)) {
      R_ZambiaZRA_POS element;
      // An entry and its name are appended together, so index i means the same product in both
      // lists. The callback relies on this when it matches results to names.
      element.InventoryItem = UploadItem(p, classes.ItemClass(p.Category));
      elements << element;
      names << p.Name;
    }
  } catch (const ELinkLost&) {
    platform::ShowMessage(QString::fromLatin1(kLostLinkMessage) + QStringLiteral(" Nothing was sent."));
    return nullptr;
  } catch (const platform::Exception& e) {
    platform::ShowMessage(QStringLiteral("ZRA Upload Failed: ") + e.Message());
    return nullptr;
  }
  if (elements.isEmpty()) return nullptr;
  // The callback holds its own copies of the names and of pDone, because this function's locals
  // are gone once it has returned.
  return T_ZambiaZRA_Thread::Start(
      QStringLiteral("SaveItem"), ReportSettings(MainForm->ZAR_Auth), elements, MainForm->TempFolder(), QString(),
      QString(), [names, pDone](T_ZambiaZRA_Thread& t) {
        // The refused items named as the store knows them.
        for (int i = 0; i < t.gItemResults.size() && i < names.size(); ++i)
          if (!t.gItemResults[i].Success)
            t.gItemResults[i].Message = names.at(i) + QStringLiteral(": ") + t.gItemResults[i].Message;
        platform::ShowMessage(UploadOutcomeMessage(t));
        // Calling an empty std::function throws, hence the test; the same goes for the other
        // optional callbacks here.
        if (pDone) pDone();
      });
}

}  // namespace

T_ZambiaZRA_Thread* ZRAZambia1Click(const QList<int>& pSelected, std::function<void()> pDone) {
  return Upload(pSelected, std::move(pDone));
}

T_ZambiaZRA_Thread* ZambiaExportUpdateZRA1Click(const QList<int>& pSelected, std::function<void()> pDone) {
  return ZRAZambia1Click(pSelected, std::move(pDone));
}

// --- Download ---

const char* const kItemImportHeader =
    "PRODUCT_NAME,INV_DESCRIPTION,UNIT,SOLD_QTY_UNIT,CONSIGNMENT,VAT_INC,COST_PRICE,RETAIL_PRICE,WHOLE_SALE,OTHER,RRP,"
    "QUANTITY,QUANTITY_VARIANCE,QTY_LOW_WARNING,QTY_LOW_INDICATOR,MAXDISCOUNT,MINMARKUP,BAR_CODE,STOCK_CODE,"
    "PART_NUMBER,COST_CODE,PRODUCT_GROUP,PRODUCT_CATEGORY,PRODUCT_SUB_CATEGORY,PRODUCT_MAKE,SUPPLIER,"
    "QTY_UPDATE_SKIP,NEW_PRODUCT_NAME,BOM,NOTE,PERBARCODE,LOCATION_1,LOC_QTY_1,SYSTEMID,OTHER2,CASESIZE,MIN_QTY,"
    "MAX_QTY,ORDER_QTY,MIN_AMOUNT,MAX_AMOUNT,SELLBY_DAYS,USEBY_DAYS,UPDATE_IMAGE_SKIP,IMAGE_PATH_URL,BRAND,MODEL,"
    "COLOUR,SIZE,FLAVOUR,ATT_1,ATT_2,ATT_3,ATT_4,SPECIALPRICE,SPECIALCOST";

QString ItemImportFileName(const QDateTime& pAt) {
  // In Qt's pattern MM is the month and mm the minute, so the case of these letters matters.
  return QStringLiteral("ZRA_Import_") + pAt.toString(QStringLiteral("ddMMyyyyhhmmss")) + QStringLiteral(".csv");
}

// Quotes and commas go first and the trim last, so blanks that stood inside the quotes disappear
// too: `" Milk, 1L "` becomes `Milk 1L`.
QString CleanZRAText(const QString& pText) {
  QString t = pText;
  t.remove(u'"');
  t.remove(u',');
  return t.trimmed();
}

// Without a product of this name all fields stay empty, and ItemImportValues then falls back on
// the item's own data. The name must already be cleaned the way the import line writes it, or an
// existing product is not found.
RItemProduct ReadItemProduct(TPreparedStatements& pStatements, const QString& pName) {
  RItemProduct p;
  {
    QSqlQuery& q = pStatements.Exec(
        "select first 1 P.FLAVOUR, P.\"SIZE\", P.COSTPRICE, P.RETAILPRICE, P.WHOLESALE, P.OTHER, "
        "P.OTHER2, P.RRP_1, P.CATEGORIE, P.ATT_3 from PRODUCT P "
        "where P.PRODUCTNAME = cast(? as varchar(1000)) order by P.PRODUCTID + 0",
        {pName});
    if (q.next()) {
      p.Flavour = FieldText(q.value(0));
      p.Size = FieldText(q.value(1));
      p.Cost = FieldText(q.value(2));
      p.Retail = FieldText(q.value(3));
      p.Wholesale = FieldText(q.value(4));
      p.Other = FieldText(q.value(5));
      p.Other2 = FieldText(q.value(6));
      p.Rrp = FieldText(q.value(7));
      p.Category = FieldText(q.value(8));
      p.Att3 = FieldText(q.value(9));
    }
    // Ends the result set so that the prepared statement can be executed again for the next item.
    q.finish();
  }
  // Every code of every product of that name; of one type, the last read wins.
  QSqlQuery& q = pStatements.Exec(
      // "+ 0": from the name index to the product's codes, not a walk of every code.
      "select B.\"TYPE\", B.BARCODE from PRODUCT P join BARCODE B on B.PRODUCTID = P.PRODUCTID + 0 "
      "where P.PRODUCTNAME = cast(? as varchar(1000)) order by P.PRODUCTID + 0, B.BARCODEID + 0",
      {pName});
  // Rows come in product and code order and each assignment overwrites the one before: "Bar C"
  // rows 111 and 222 leave 222. Other code types are ignored.
  while (q.next()) {
    const QString type = q.value(0).toString();
    const QString code = q.value(1).toString();
    if (type == QLatin1String("Bar C")) p.BarC = code;
    else if (type == QLatin1String("Stock C")) p.StockC = code;
    else if (type == QLatin1String("Part N")) p.PartN = code;
    else if (type == QLatin1String("Cost C")) p.CostC = code;
  }
  q.finish();
  return p;
}

// The position in the list decides the column, so values must follow kItemImportHeader exactly.
// The store's price, category, size, flavour and VAT type win over the register's, but the
// register's item code wins over the store's stock code.
QStringList ItemImportValues(const R_ZRA_InventoryItem& pItem, const RItemProduct& pProduct,
                             const std::function<QString(const QString&, const QString&)>& pGetSetCategory) {
  const QString name = CleanZRAText(pItem.itemNm);
  const QString &flavour = pProduct.Flavour, &size = pProduct.Size, &cost = pProduct.Cost,
                &retail = pProduct.Retail, &wholesale = pProduct.Wholesale, &other = pProduct.Other,
                &other2 = pProduct.Other2, &rrp = pProduct.Rrp, &category = pProduct.Category,
                &att3 = pProduct.Att3, &barC = pProduct.BarC, &stockC = pProduct.StockC, &partN = pProduct.PartN,
                &costC = pProduct.CostC;
  const QString unit = ZRA_GetUnit(pItem.pkgUnitCd, pItem.itemTyCd);
  const QString itemClass = CleanZRAText(pItem.itemClsCd);
  // A product without a category, or an item new to the store, uses the class code as the category
  // name as well, so name and class are then equal.
  const QString categoryName = CleanZRAText(category.isEmpty() ? pItem.itemClsCd : category);
  QStringList v;
  v << name << name << unit << ZRA_GetSOLD_QTY_UNIT(unit) << "no" << ZRA_GetVAT_INC(pItem.vatCatCd)  // 1-6
    << cost << (retail.isEmpty() ? pItem.dftPrc : retail) << wholesale << other << rrp                 // 7-11
    << "0" << "0" << "no" << "0" << "0" << "0"                                                          // 12-17
    << barC << (pItem.itemCd.isEmpty() ? stockC : pItem.itemCd) << partN << costC                      // 18-21
    << "Main" << pGetSetCategory(categoryName, itemClass) << QString() << QString()                     // 22-25
    << "ZRA ERP Import" << "yes" << QString() << ZRA_GetBOM(pItem.itemTyCd) << QString() << "no"        // 26-31
    << QString() << QString() << QString() << other2;                                                    // 32-35
  // Thirteen empty values, CASESIZE to COLOUR, bring the next one to column 49, SIZE.
  for (int i = 36; i <= 48; ++i) v << QString();
  // An empty ATT_3 gets the name of the item's tax class: "C1" gives "exports", which
  // UploadVatClass turns back into "C1".
  v << (size.isEmpty() ? ZRA_GetMappedUnit(unit) : size)                                               // 49
    << (flavour.trimmed().isEmpty() ? QStringLiteral("ZM") : flavour)                                   // 50
    << QString() << QString() << (att3.isEmpty() ? GetVATRate(pItem.vatCatCd) : att3)                   // 51-53
    << QString() << QString() << QString();                                                             // 54-56
  return v;
}

// Works in three passes: read the products, build the lines, write the file. Nothing reaches the
// disk until every line exists, so an exception while reading or building leaves no partial file.
QString WriteItemImportFile(const QSqlDatabase& pDb, const TInventoryItemsZRA& pItems, const QString& pFolder,
                            const QDateTime& pAt,
                            const std::function<QString(const QString&, const QString&)>& pGetSetCategory,
                            const std::function<void(int pDone)>& pStep) {
  QStringList lines{QString::fromLatin1(kItemImportHeader)};
  // A category and class give the same answer for every item (the first may make the category): asked
  // once each, the download does not commit once per item.
  QHash<QPair<QString, QString>, QString> categories;
  // The key holds name and class together, so the same category name under another class is asked
  // for separately. For 500 items sharing 3 such pairs pGetSetCategory runs 3 times.
  const auto category = [&](const QString& pName, const QString& pClass) {
    const QPair<QString, QString> key{pName, pClass};
    auto it = categories.constFind(key);
    if (it == categories.constEnd()) it = categories.insert(key, pGetSetCategory(pName, pClass));
    return *it;
  };
  // The products first, on statements prepared once: the categories below may commit.
  QList<RItemProduct> products;
  {
    TPreparedStatements statements(pDb);
    // Adds one entry per item even when no product matches, which keeps products.at(i) belonging
    // to pItems.at(i) in the loop below.
    for (const R_ZRA_InventoryItem& item : pItems) products << ReadItemProduct(statements, CleanZRAText(item.itemNm));
  }
  for (int i = 0; i < pItems.size(); ++i) {
    // Every value quoted as RFC 4180 wants it: a comma in a category or a code keeps the columns.
    lines << platform::CsvLine(ItemImportValues(pItems.at(i), products.at(i), category)) + u',';
    if (pStep) pStep(i + 1);
  }
  QDir().mkpath(pFolder);
  const QString path = QDir(pFolder).filePath(ItemImportFileName(pAt));
  platform::WriteCsvFile(path, lines);
  return path;
}

T_ZambiaZRA_Thread* ZambiaZRAItems1Click(const analysis::TImportProgress& pProgress,
                                         std::function<void()> pShowProducts) {
  if (!MainForm) return nullptr;
  const QString folder = MainForm->TempFolder();
  return T_ZambiaZRA_Thread::Start(
      QStringLiteral("ItemList"), ReportSettings(MainForm->ZAR_Auth), {}, folder, QString(), QString(),
      [folder, pProgress, pShowProducts](T_ZambiaZRA_Thread& t) {
        // Form and connection are tested again because time has passed since the request was
        // started and either may be gone.
        if (!t.gSuccess || !MainForm || !dmDBConnection) return;
        // Declared outside the write unit because the import needs the path after the unit has
        // ended. Both catch blocks return, so a failed unit never reaches the import.
        QString file;
        try {
          // The categories the items need are made with the file, all or none.
          RunWriteUnit([&](const QSqlDatabase& db) {
            file = WriteItemImportFile(db, t.gInventoryItemsZRA, folder, platform::Clock::Now(),
                                       [](const QString& c, const QString& v) { return MainForm->GetSetCategory(c, v); });
          });
        } catch (const ELinkLost&) {
          platform::ShowMessage(QString::fromLatin1(kLostLinkMessage) + QStringLiteral(" The ZRA items were not imported."));
          return;
        } catch (const platform::Exception& e) {
          platform::ShowMessage(QStringLiteral("The ZRA items were not imported: ") + e.Message());
          return;
        }
        // The program's own file: only its name is checked for the letters "log", not the install path.
        analysis::Import_ProductFile(file, false, nullptr, pProgress, analysis::TLogNameCheck::FileNameOnly);
        if (pShowProducts) pShowProducts();
      });
}

// --- The main form's services ---

QString GetVATRate(const QString& pCode) {
  // Mirrors the table in UploadVatClass, so a change to one pair belongs in both. "A" is the
  // exception: there it comes from the VAT flag and not from a type name.
  static const QHash<QString, QString> names{
      {"A", "standard"},       {"C3", "zero-rated"}, {"D", "exempted"}, {"C2", "zero-rated po"}, {"E", "disbursement"},
      {"RVAT", "reverse vat"}, {"C1", "exports"},    {"B", "mtv"},      {"TOT", "turnover tax"}};
  return names.value(pCode);
}

}  // namespace zra

// The qualifier is essential: a plain GetVATRate would find this member itself and recurse without
// end.
QString TMainForm::GetVATRate(const QString& pCode) { return zra::GetVATRate(pCode); }
