#pragma once
// The scan list, the create list and the product list of the warehouse app, their numbering and their
// cache files in the documents folder. Free of widgets: the main form shows them.

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include "warehouse/WarehouseMemTable.h"

namespace warehouse {

inline constexpr const char* kCreateCache = "Quelto_WHApp_Cache";
inline constexpr const char* kScanCache = "Quelto_WHApp_Scan_Cache";
inline constexpr const char* kProductCache = "Quelto_WHApp_Product_Cache";

// The columns after MemIndex of the three lists, in order.
QStringList ScanColumns();
QStringList CreateColumns();
QStringList ProductColumns();

// Arguments of AddScanToExportTable, in the order the callers pass them.
struct RScanRow {
  QString pTNumber{}, pName{}, pProd_GUID{}, pItemCode{}, pType{}, pStatus{}, pRetailPrice{}, pQuantity{},
      pInsTock{}, pVReason{}, pVQuantity{}, pVWriteOff{}, pLocation{}, pItemID{};
  double pTotal = 0, pDiscount = 0, pVAT = 0, pTAX = 0, pServiceCharge = 0;
  QDateTime pVOIDDATE{};
  bool pPrompt = false;
  QString pGUID{};
};

// Arguments of AddValueToExportTable.
struct RCreateRow {
  QString Name{}, Description{}, VatInc{};
  double CostPrice = 0, WholesalePrice = 0, RetailPrice = 0;
  int Quantity = 0;
  QString BarCode{}, StockCode{}, PartNumber{}, CostCode{}, Group{}, Category{}, Supplier{};
  bool Prompt = false;
};

// A number as the lists hold it: the device's regional settings, the shortest form up to 15 digits.
QString FloatText(double value);

class TWarehouseLists {
public:
  explicit TWarehouseLists(QString docFolder);

  TWarehouseMemTable mtStockTake, FDMemTable1, mtProducts, mtTemp;
  qint64 fGlobal_Scan_Index = 0, fGlobalIndex = 0, fGlobal_Product_Index = 0;
  int fAutoSavecount = 0;

  QString DocFile(const QString& name) const { return fDoc + name; }

  // The start-up check of the three caches: a cache with the list's own column count is loaded, any other
  // is deleted. True for each list that was loaded.
  struct RRestored {
    bool Create = false, Scan = false, Product = false;
  };
  RRestored RestoreCaches();
  // One more than the largest MemIndex of each list, or the time as "DDHHMMSSZZZ" when there is none.
  void SetCounters();

  bool AddScanToExportTable(const RScanRow& r);
  bool AddValueToExportTable(const RCreateRow& r);

  // Both caches of a list, each written whole or not at all (platform::Exception on failure).
  void SaveScanCaches();
  void SaveCreateCaches();
  // The list as it was, to "deleteAll_HHMMSS…" in the documents folder.
  void SaveDeleteAllCopy(TWarehouseMemTable& table, const QString& cache);
  void EmptyScanList();
  void EmptyCreateList();
  // Deletes the rows whose MemIndex is one of `indexes`.
  void DeleteRows(TWarehouseMemTable& table, const QList<int>& indexes);

  // Copies the create-list caches into "temp" every 11th call after the first eleven.
  void BackupCreateList();

  // "Item Count: 15 Cost Total: 30.00"; a quantity or cost that does not read as a number throws
  // platform::Exception.
  QString CreateTotalsText();
  // The first code of the current product-list row.
  QString FirstItemCode() const;

  // The low 32 bits of a list's counter as a row's MemIndex; the counter then grows by one.
  static int NextIndex(qint64& counter);

private:
  QString fDoc;
};

}  // namespace warehouse
