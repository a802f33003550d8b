#include "warehouse/WarehouseLists.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QLocale>
#include <QtCore/QUuid>

#include "platform/Clock.h"
#include "platform/Currency.h"
#include "platform/Dialogs.h"
#include "platform/Exception.h"

namespace warehouse {

namespace {

std::vector<TMemColumn> Layout(const QList<QPair<const char*, int>>& columns) {
  std::vector<TMemColumn> result{{"MemIndex", TMemColumn::ftInteger, 0}};
  for (const auto& [name, size] : columns) result.push_back({QString::fromLatin1(name), TMemColumn::ftString, size});
  return result;
}

const QList<QPair<const char*, int>>& ScanLayout() {
  static const QList<QPair<const char*, int>> l{
      {"GUID", 60}, {"TABLENUMBER", 20}, {"PRODUCT_NAME", 60}, {"TIMESTAMP", 20}, {"QUANTITY", 20},
      {"InStock", 20}, {"BAR_CODE", 20}, {"STATUS", 20}, {"PURPOSE", 10}, {"RETAIL_PRICE", 20},
      {"VReason", 40}, {"VQuantity", 20}, {"VWriteOff", 20}, {"VOIDDATE", 20}, {"Total", 20},
      {"Discount", 20}, {"VAT", 20}, {"TAX", 20}, {"ServiceCharge", 20}, {"Location", 20},
      {"ItemID", 20}, {"Prod_GUID", 60}};
  return l;
}

const QList<QPair<const char*, int>>& CreateLayout() {
  static const QList<QPair<const char*, int>> l{
      {"PRODUCT_NAME", 60}, {"INV_DESCRIPTION", 60}, {"UNIT", 20}, {"SOLD_QTY_UNIT", 20}, {"CONSIGNMENT", 20},
      {"VAT_INC", 20}, {"COST_PRICE", 20}, {"RETAIL_PRICE", 20}, {"WHOLE_SALE", 20}, {"OTHER", 20},
      {"RRP", 20}, {"QUANTITY", 20}, {"QUANTITY_VARIANCE", 20}, {"QTY_LOW_WARNING", 20},
      {"QTY_LOW_INDICATOR", 20}, {"MAXDISCOUNT", 20}, {"MINMARKUP", 20}, {"BAR_CODE", 20},
      {"STOCK_CODE", 20}, {"PART_NUMBER", 20}, {"COST_CODE", 20}, {"PRODUCT_GROUP", 40},
      {"PRODUCT_CATEGORY", 40}, {"PRODUCT_SUB_CATEGORY", 40}, {"PRODUCT_MAKE", 20}, {"SUPPLIER", 40},
      {"QTY_UPDATE_SKIP", 20}, {"NEW_PRODUCT_NAME", 60}, {"BOM", 20}, {"NOTE", 60}, {"PERBARCODE", 60},
      {"LOCATION_1", 60}, {"LOC_QTY_1", 60}};
  return l;
}

const QList<QPair<const char*, int>>& ProductLayout() {
  static const QList<QPair<const char*, int>> l{
      {"PRODUCTNAME", 60}, {"INV_DESCRIPTION", 60}, {"UNIT", 4}, {"SELPERKILOGRAM", 3}, {"CONSIGNMENT", 3},
      {"VATINC", 3}, {"COSTPRICE", 20}, {"RETAILPRICE", 20}, {"WHOLESALE", 20}, {"OTHER", 20},
      {"QUANTITY", 20}, {"QUANTITY_VARIANCE", 20}, {"QLOWWARNING", 3}, {"QLOWINDICATOR", 20},
      {"MAXDISCOUNT", 20}, {"MINMARKUP", 20}, {"BAR_CODE", 20}, {"STOCK_CODE", 20}, {"PART_NUMBER", 20},
      {"COST_CODE", 20}, {"PRODUCT_GROUP", 40}, {"PRODUCT_CATEGORY", 40}, {"PRODUCT_SUB_CATEGORY", 40},
      {"PRODUCTMAKE", 40}, {"SUPPLIER", 40}, {"QTY_UPDATE_SKIP", 3}, {"NEW_PRODUCT_NAME", 60}, {"BOM", 3},
      {"GUID", 60}};
  return l;
}

QStringList Names(const QList<QPair<const char*, int>>& l) {
  QStringList r;
  for (const auto& c : l) r << QString::fromLatin1(c.first);
  return r;
}

// "DD/MM/YYYY-hh-mm-ss" with the device's date separator.
QString RowTime(const QDateTime& at) {
  const QString format = QLocale().dateFormat(QLocale::ShortFormat);
  QChar sep = '/';
  for (const QChar c : format)
    if (!c.isLetter() && !c.isSpace()) {
      sep = c;
      break;
    }
  return at.toString(QString("dd%1MM%1yyyy-HH-mm-ss").arg(sep));
}

void CopyQuietly(const QString& from, const QString& to) {
  if (!QFile::exists(to)) QFile::copy(from, to);
}

}  // namespace

QStringList ScanColumns() { return Names(ScanLayout()); }
QStringList CreateColumns() { return Names(CreateLayout()); }
QStringList ProductColumns() { return Names(ProductLayout()); }

QString FloatText(double value) {
  QLocale locale;
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  return locale.toString(value, 'g', 15);
}

TWarehouseLists::TWarehouseLists(QString docFolder) : fDoc(std::move(docFolder)) {
  if (!fDoc.endsWith('/')) fDoc += '/';
  mtStockTake.DefineColumns(Layout(ScanLayout()));
  FDMemTable1.DefineColumns(Layout(CreateLayout()));
  mtProducts.DefineColumns(Layout(ProductLayout()));
  for (TWarehouseMemTable* t : {&mtStockTake, &FDMemTable1, &mtProducts}) t->Open();
}

TWarehouseLists::RRestored TWarehouseLists::RestoreCaches() {
  RRestored done;
  struct RCache {
    TWarehouseMemTable* table;
    const char* name;
    int columns;
    bool* loaded;
  };
  for (const RCache& c : {RCache{&FDMemTable1, kCreateCache, 34, &done.Create},
                          RCache{&mtStockTake, kScanCache, 23, &done.Scan},
                          RCache{&mtProducts, kProductCache, 30, &done.Product}}) {
    const QString file = DocFile(QString::fromLatin1(c.name) + ".JSON");
    if (!QFile::exists(file)) continue;
    bool fits = false;
    try {
      mtTemp.LoadFromFile(file);
      fits = mtTemp.ColumnCount() == c.columns;
      if (fits) {
        // The rows by position under the list's own columns, so that a cache naming its columns
        // otherwise cannot make a later look-up fail.
        std::vector<TMemColumn> own = c.table->Columns();
        c.table->LoadFromFile(file);
        c.table->ReplaceColumns(std::move(own));
      }
    } catch (const std::exception&) {
      fits = false;  // not a list file: treated as one of another layout
    }
    if (fits) *c.loaded = true;
    else QFile::remove(file);
    mtTemp.EmptyDataSet();
    mtTemp.Close();
  }
  return done;
}

void TWarehouseLists::SetCounters() {
  const qint64 fromTime = platform::Clock::Now().toString("ddHHmmsszzz").toLongLong();
  auto counter = [&](TWarehouseMemTable& t) {
    const qint64 max = MaxMemIndex(t, "MemIndex");
    return max == 0 ? fromTime : max + 1;
  };
  fGlobalIndex = counter(FDMemTable1);
  fGlobal_Scan_Index = counter(mtStockTake);
  fGlobal_Product_Index = counter(mtProducts);
}

int TWarehouseLists::NextIndex(qint64& counter) {
  const int index = int(quint32(quint64(counter) & 0xFFFFFFFFu));
  ++counter;
  return index;
}

bool TWarehouseLists::AddScanToExportTable(const RScanRow& r) {
  TWarehouseMemTable& t = mtStockTake;
  const QString newGuid = QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
  const QStringList keys{"PRODUCT_NAME", "BAR_CODE"};
  const QStringList wanted{r.pName.toUpper(), r.pItemCode.toUpper()};
  if (r.pPrompt && t.LocateNoCase(keys, wanted) &&
      platform::MessageDlg("Item exist in your scanned list. Would you like to update quantity?",
                           platform::MsgType::Confirmation, platform::mbYesNo) != platform::mrYes)
    return false;

  QString batch;
  if (!t.IsEmpty()) batch = t.Value("GUID");
  else if (!r.pGUID.isEmpty()) {
    batch = r.pGUID;
    fGlobal_Scan_Index = 0;
  } else batch = newGuid;

  bool found = false;
  if (r.pType.toLower() == QLatin1String("orders")) batch = r.pGUID;
  // Rows of a sale are added without a prompt and each is a line of its own: merging two lines of one
  // product would send the server a wrong sale.
  else if (r.pPrompt) found = t.LocateNoCase(keys, wanted);
  if (!found) {
    t.Insert();
    t.SetValue("MemIndex", QString::number(NextIndex(fGlobal_Scan_Index)));
    t.SetValue("GUID", batch);
  }
  const QString now = RowTime(platform::Clock::Now());
  t.SetValue("TABLENUMBER", r.pTNumber);
  t.SetValue("PRODUCT_NAME", r.pName.trimmed());
  t.SetValue("QUANTITY", r.pQuantity);
  t.SetValue("InStock", r.pInsTock);
  t.SetValue("BAR_CODE", r.pItemCode);
  t.SetValue("STATUS", r.pStatus);
  t.SetValue("PURPOSE", r.pType);
  t.SetValue("TIMESTAMP", now);
  t.SetValue("RETAIL_PRICE", r.pRetailPrice);
  t.SetValue("VReason", r.pVReason);
  t.SetValue("VQuantity", r.pVQuantity);
  t.SetValue("VWriteOff", r.pVWriteOff);
  // A tablet sale's line carries its void's own date (the zero date when it has none).
  t.SetValue("VOIDDATE", r.pVOIDDATE.isValid() ? RowTime(r.pVOIDDATE) : now);
  t.SetValue("Total", FloatText(r.pTotal));
  t.SetValue("Discount", FloatText(r.pDiscount));
  t.SetValue("VAT", FloatText(r.pVAT));
  t.SetValue("TAX", FloatText(r.pTAX));
  t.SetValue("ServiceCharge", FloatText(r.pServiceCharge));
  t.SetValue("Location", r.pLocation);
  t.SetValue("ItemID", r.pItemID);
  t.SetValue("Prod_GUID", r.pProd_GUID);
  return true;
}

bool TWarehouseLists::AddValueToExportTable(const RCreateRow& r) {
  TWarehouseMemTable& t = FDMemTable1;
  const QStringList five{"PRODUCT_NAME", "BAR_CODE", "STOCK_CODE", "PART_NUMBER", "COST_CODE"};
  const QStringList fiveValues{r.Name.toUpper(), r.BarCode, r.StockCode, r.PartNumber, r.CostCode};
  if (r.Prompt) {
    int answer = platform::mrYes;
    if (t.LocateNoCase(five, fiveValues))
      answer = platform::MessageDlg("Item exist. Would you like to update details?", platform::MsgType::Confirmation,
                                    platform::mbYesNo);
    else if (t.LocateNoCase(five.mid(1), fiveValues.mid(1)))
      answer = platform::MessageDlg("Item code already used. Would you like to continue?", platform::MsgType::Warning,
                                    platform::mbYesNo);
    if (answer != platform::mrYes) return false;
  }
  if (!t.LocateNoCase(five, fiveValues)) {
    t.Insert();
    t.SetValue("MemIndex", QString::number(NextIndex(fGlobalIndex)));
  }
  const QList<QPair<const char*, QString>> values{
      {"PRODUCT_NAME", r.Name.trimmed()}, {"INV_DESCRIPTION", r.Description.trimmed()}, {"UNIT", "unit"},
      {"SOLD_QTY_UNIT", "no"}, {"CONSIGNMENT", "no"}, {"VAT_INC", r.VatInc},
      {"COST_PRICE", FloatText(r.CostPrice)}, {"RETAIL_PRICE", FloatText(r.RetailPrice)},
      {"WHOLE_SALE", FloatText(r.WholesalePrice)}, {"OTHER", FloatText(r.WholesalePrice)}, {"RRP", "0"},
      {"QUANTITY", QString::number(r.Quantity)}, {"QUANTITY_VARIANCE", "0"}, {"QTY_LOW_WARNING", "no"},
      {"QTY_LOW_INDICATOR", "0"}, {"MAXDISCOUNT", "0"}, {"MINMARKUP", "0"}, {"BAR_CODE", r.BarCode},
      {"STOCK_CODE", r.StockCode}, {"PART_NUMBER", r.PartNumber}, {"COST_CODE", r.CostCode},
      {"PRODUCT_GROUP", r.Group.toUpper()}, {"PRODUCT_CATEGORY", r.Category.toUpper()},
      {"PRODUCT_SUB_CATEGORY", ""}, {"PRODUCT_MAKE", ""}, {"SUPPLIER", r.Supplier}, {"QTY_UPDATE_SKIP", "no"},
      {"NEW_PRODUCT_NAME", ""}, {"BOM", "no"}, {"NOTE", ""}, {"PERBARCODE", "no"}, {"LOCATION_1", ""},
      {"LOC_QTY_1", ""}};
  for (const auto& [column, value] : values) t.SetValue(QString::fromLatin1(column), value);
  return true;
}

void TWarehouseLists::SaveScanCaches() {
  mtStockTake.SaveToFile(DocFile(QString(kScanCache) + ".JSON"));
  mtStockTake.SaveToCSV(DocFile(QString(kScanCache) + ".CSV"));
}

void TWarehouseLists::SaveCreateCaches() {
  FDMemTable1.SaveToFile(DocFile(QString(kCreateCache) + ".JSON"));
  FDMemTable1.SaveToCSV(DocFile(QString(kCreateCache) + ".CSV"));
}

void TWarehouseLists::SaveDeleteAllCopy(TWarehouseMemTable& table, const QString& cache) {
  const QString base = DocFile("deleteAll_" + platform::Clock::Now().toString("HHmmss") + cache);
  table.SaveToFile(base + ".JSON");
  table.SaveToCSV(base + ".CSV");
}

void TWarehouseLists::EmptyScanList() {
  mtStockTake.EmptyDataSet();
  SaveScanCaches();
}

void TWarehouseLists::EmptyCreateList() {
  FDMemTable1.EmptyDataSet();
  SaveCreateCaches();
}

void TWarehouseLists::DeleteRows(TWarehouseMemTable& table, const QList<int>& indexes) {
  for (const int index : indexes)
    if (table.LocateNoCase({"MemIndex"}, {QString::number(index)})) table.Delete();
}

void TWarehouseLists::BackupCreateList() {
  if (fAutoSavecount > 10) {
    const QString stamp = platform::Clock::Now().toString("ddMMHHmmss");
    const QString temp = DocFile("temp/");
    CopyQuietly(DocFile(QString(kCreateCache) + ".JSON"), temp + stamp + "_" + kCreateCache + ".JSON");
    CopyQuietly(DocFile(QString(kCreateCache) + ".CSV"), temp + stamp + "_" + kCreateCache + ".CSV");
    fAutoSavecount = 0;
  }
  ++fAutoSavecount;
}

QString TWarehouseLists::CreateTotalsText() {
  const QLocale locale;
  TWarehouseMemTable& t = FDMemTable1;
  qint64 count = 0;
  platform::Currency cost;
  t.First();
  for (int r = 0; r < t.RecordCount(); ++r) {
    t.SetRecNo(r);
    bool ok = false;
    const QString qty = t.Value("QUANTITY");
    count += qty.toLongLong(&ok);
    if (!ok) throw platform::Exception("'" + qty + "' is not a valid integer value");
    const QString text = t.Value("COST_PRICE");
    const double v = locale.toDouble(text, &ok);
    if (!ok) throw platform::Exception("'" + text + "' is not a valid floating point value");
    cost += platform::Currency::FromDouble(v);
  }
  QString total = cost.Format(2);
  total.replace('.', locale.decimalPoint());
  return "Item Count: " + QString::number(count) + " Cost Total: " + total;
}

QString TWarehouseLists::FirstItemCode() const {
  for (const char* c : {"BAR_CODE", "STOCK_CODE", "PART_NUMBER", "COST_CODE"})
    if (const QString v = mtProducts.Value(QString::fromLatin1(c)); !v.isEmpty()) return v;
  return {};
}

}  // namespace warehouse
