#pragma once
// What saving the stock item editor's product panel does to the store: the product row added or updated
// with only the columns the clerk changed since the product was loaded (another user's change to one of
// them refuses the save), its stock left to the tills, a price-update line on the day's sheet for each
// price that moved, the item codes, the standing discount, the supplier link, the prices carried through
// its price group and its cost rolled through recipes.
//
// WriteProduct runs inside the caller's write unit and commits nothing; every question has been asked
// before it. Database errors reach the caller.

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <QtSql/QSqlDatabase>
#include <functional>
#include <optional>

#include "platform/Currency.h"
#include "platform/Exception.h"
#include "pos/stockservices/ProductEditorModel.h"

class TPreparedStatements;

namespace stock {

// One column of PRODUCT and the value a save gives it.
struct RColumn {
  QString Name;
  QVariant Value;
};
using TColumns = QList<RColumn>;
// The value of a column in `columns`; nullopt when it is not there.
std::optional<QVariant> ColumnValue(const TColumns& columns, const QString& name);

// The product row as it stood when the panel loaded it: what the panel then gave for each column, and
// what the row held. A save writes the columns whose panel value moved since, and only while the row
// still holds what it held then.
struct RLoadedProduct {
  int ProductID = 0;
  TColumns Panel;
  QVariantMap Stored;  // by column name, upper case
};
// The stored values of those columns of the product; empty when the product is not there.
QVariantMap ReadStoredColumns(const QSqlDatabase& db, int productId, const QStringList& columns);

// The columns of `now` whose value differs from `loaded` (or that `loaded` lacks).
TColumns ChangedColumns(const TColumns& now, const TColumns& loaded);

// A save refused because another user changed a column the clerk changed too.
class EProductChanged : public platform::Exception {
public:
  using platform::Exception::Exception;
};

// One price-update line: the price column, its old and new value, the old and new cost.
struct RPriceLine {
  QString RetailString;  // "RetailPrice", "WholeSale", "Other", "Other2"
  platform::Currency CostOld, CostNew, PriceOld, PriceNew;
};
// The lines an update writes: "RetailPrice" when the cost or the retail price is written and differs
// from the stored amount; a wholesale level when it is written and its amount differs. `stored` holds
// COSTPRICE, RETAILPRICE, WHOLESALE, OTHER and OTHER2 as the row holds them before the save.
QList<RPriceLine> PriceLinesForUpdate(const QVariantMap& stored, const TColumns& written);

struct RProductSave {
  // The product the name found (0: a new product is added), and the one the panel had loaded (0: none).
  int TargetID = 0;
  std::optional<RLoadedProduct> Loaded;
  TColumns Columns;             // every column of a save, in order, without the stock and the stamp
  QDateTime Now;
  QString Guid;                 // for an added product
  // The first item code of the panel, for the price-update lines.
  QString BarCodeForLines;
  // Item codes: per kind the trimmed field (empty: remove the stored code of the kind when allowed).
  struct RCode {
    QString Kind, Code, Replacing;
    bool AllowDuplicate = false;  // the clerk agreed to use a code another product holds
    bool Remove = false;          // an empty field whose stored code the clerk agreed to delete
  };
  QList<RCode> Codes;
  // The standing discount as "0.0000" text; nullopt removes it.
  std::optional<QString> Discount;
  int SupplierID = 0;
};

struct RProductSaved {
  int ProductID = 0;
  bool Added = false;
  bool GroupUpdated = false;  // the product's price group exists and took its prices
  platform::Currency SavedCost;
  TColumns Written;
};

// The services of the main form the save uses, so that they run on the caller's unit.
struct RSaveServices {
  std::function<qint64(const QString& table)> NextKey;
  std::function<int()> PriceSheet;  // the day's "Price updates" sheet
  std::function<void(int pid, const QString& name, const QString& category, const QString& vat,
                     const QString& barcode, const RPriceLine& line, int sheet)>
      PriceLine;
  std::function<void(int pid, platform::Currency cost)> UpdateModCost;
  std::function<void(int pid, platform::Currency cost)> RollCost;
  // Statements of the caller's transaction the product's own reads and writes run through (a run of many
  // products prepares each once), or null.
  TPreparedStatements* Statements = nullptr;
};

// Adds or updates the product with its companions. Throws EProductChanged when another user changed a
// column this save changes, or when the loaded product is gone.
RProductSaved WriteProduct(const QSqlDatabase& db, const RProductSave& s, const RSaveServices& services);

// The cost guard of a loaded product: the change from `stored` to `now` in percent of `stored`, rounded
// to four decimals; 0 when nothing was stored.
double CostChangePercent(double stored, double now);

// The name of the day's price-update sheet: "Price updates DD/MM/YYYY".
QString PriceSheetName(const QDate& day);

}  // namespace stock
