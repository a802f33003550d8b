#pragma once
// What the product finder shows, without widgets: the statement of each search (bound values only; the
// name-start, category and quantity filters are conditions on a fixed list of columns and operators),
// the rows of the grid read a page at a time, the cell colours, the columns a mode hides and the text of
// the status line.

#include <QtCore/QAbstractTableModel>
#include <QtCore/QDateTime>
#include <QtCore/QStringList>
#include <QtGui/QColor>
#include <QtSql/QSqlRecord>
#include <functional>
#include <optional>

#include "platform/Currency.h"
#include "pos/core/DBGrid.h"

namespace finder {

// One search: a statement and its values in the order of its places.
struct RStatement {
  QString Sql;
  QVariantList Params;
};

// The product list: every product not on hold, by name.
RStatement ProductList();
// Names that start with the text, any case.
RStatement NameStart(const QString& text);
// The products of one category (exactly), with names that contain the phrase when it is not empty.
RStatement CategoryList(const QString& category, const QString& phrase);
// Names that contain the phrase ("%" and "_" in it work as wildcards); on-hold products included.
RStatement PhraseSearch(const QString& phrase);
// The code as the item-code search takes it: upper-cased, its first 20 characters.
QString ItemCodeText(const QString& typed);
// Products with the item code (any case), bin codes left out, not on hold; the first 1000 by name.
RStatement ItemCodeSearch(const QString& code);
// The same with every code type and the code's TYPE; the first 500.
RStatement ItemCodeLookup(const QString& code);
// Products with the code (any case, every code type), not on hold, with their retail price; the first 200.
RStatement PriceCodeLookup(const QString& code);
// Products with a code that starts with the text, on-hold products included; the first 100.
RStatement CodeStart(const QString& text);
// The products related to a supplier, not on hold, by name.
RStatement SupplierList(int supplierId);
// Products made in the period (inclusive), by name.
RStatement ByDate(const QDateTime& start, const QDateTime& end);

// The detail panels of one product: its description, locations, item codes, linked items and active
// batches, and its "Discounted" percentage.
RStatement DescriptionOf(int productId);
RStatement LocationsOf(int productId);
RStatement ItemCodesOf(int productId);
RStatement LinksOf(int productId);
RStatement BatchesOf(int productId);
RStatement DiscountOf(int productId);
// The bin codes (distinct "Cost C" codes).
RStatement BinLocations();

// The quantity filter's fields and operators, as its boxes offer them.
inline const QStringList& QuantityFilterFields() {
  static const QStringList fields{"Suggested Order", "In Stock"};
  return fields;
}
inline const QStringList& QuantityFilterOperators() {
  static const QStringList ops{"=", "<>", ">", "<", ">= ", "<="};
  return ops;
}
// The shown statement kept to the rows whose field compares with the value; nullopt when the field,
// the operator or the value (a number) is not one of those offered.
std::optional<RStatement> WithQuantityFilter(const RStatement& shown, int fieldIndex, const QString& op,
                                             const QString& value);
// The same test on a row in memory; false for a row without the field.
bool PassesQuantityFilter(const QSqlRecord& row, int fieldIndex, const QString& op, double value);

// A cell's colours; invalid colours leave the grid's own.
struct RCellColours {
  QColor Background;
  QColor Text;
};
struct RRowColours {
  QColor Highlight;  // recipe products (the main form's The_CL_Quelto)
  QColor Totals;     // consignment products (The_CL_Totals)
};
RCellColours CellColours(const QSqlRecord& row, const QString& fieldName, const RRowColours& colours);

// The modes whose finder shows the cost column.
struct RColumnRules {
  bool CostMode = false;  // toppings, book-out, link, manufacture, purchase order or modifier
  bool ShowRetailPrice = true;
  bool ShowQTY = true;
  bool StocktakeShowcost = true;
};
// The fields to hide, each hiding the first column that shows it.
QStringList HiddenFields(const RColumnRules& rules);

// The status line after F2 ("product details").
struct RDetailsLine {
  QString Name;                          // empty: no product
  platform::Currency Retail;
  QString SellPerKilogram;               // SELPERKILOGRAM
  std::optional<double> DiscountPercent; // the product's "Discounted" row
  bool ShowRetailPrice = true;
};
// `discounted` turns the retail price and a percentage into the discounted price (the main form's
// GetDiscountP for one item).
QString DetailsText(const RDetailsLine& line, const std::function<double(double retail, double percent)>& discounted);

// The grid's default layout: title, field and width of each column.
QList<TColumn> DefaultColumns();

// The rows of the grid: a statement read a page at a time as the grid scrolls, or the rows of a cloud
// reply. Columns are the grid's (a saved layout may change them); a column whose field a row lacks is
// empty.
class TFinderRows : public QAbstractTableModel {
  Q_OBJECT
public:
  explicit TFinderRows(const QList<TColumn>* columns, QObject* parent = nullptr);

  // Reads the first page of the statement; the rows shown stay when it fails (the error is thrown).
  void Open(const RStatement& statement);
  // Opens the statement only when it has rows; false, and the rows shown stay, when it has none.
  bool OpenIfAny(const RStatement& statement);
  // Keeps the rows that came from elsewhere to those that pass (the quantity filter on cloud rows).
  void KeepRows(const std::function<bool(const QSqlRecord&)>& keep);
  // Shows rows that came from elsewhere (a cloud reply).
  void SetRows(const QStringList& fields, const QList<QVariantList>& rows);
  // Reads every remaining row, in one statement.
  void FetchAll();
  const RStatement& Statement() const { return fStatement; }
  bool FromStatement() const { return fFromStatement; }

  int Count() const { return int(fRows.size()); }
  const QSqlRecord& Row(int row) const { return fRows[row]; }
  // The value of a field (any case) in a row; invalid when the row lacks it.
  QVariant Value(int row, const QString& field) const;
  bool HasField(const QString& field) const;
  // Columns changed (a restored layout).
  void ColumnsChanged();

  RRowColours Colours;
  // A screenful of the finder at its own size and one row more: a search draws its rows sooner than with a
  // longer page, and the grid reads on as it scrolls.
  static constexpr int kPageSize = 21;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;

signals:
  // New rows took the places of those shown without a reset: the grid's selection and current row are
  // still those of the rows before and are to be cleared.
  void RowsReplaced();

private:
  QList<QSqlRecord> ReadPage(qint64 first, int count = kPageSize) const;
  // What painting needs, worked out once per row and per column rather than per cell.
  struct RPaint {
    QColor Background, ReorderBackground, ReorderText;
  };
  void Prepare(int from);
  void MapColumns();
  void Replace(QList<QSqlRecord> rows);
  const QList<TColumn>* fColumns;
  QList<RPaint> fPaint;
  QList<int> fFieldOfColumn;  // the record's field index per column, -1 when the rows lack it
  QList<bool> fMoneyColumn;
  QList<bool> fReorderColumn;
  RStatement fStatement;
  bool fFromStatement = false;
  QList<QSqlRecord> fRows;
  bool fExhausted = true;
};

}  // namespace finder
