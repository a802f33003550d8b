#pragma once
// What the inventory screen lists and works out, without widgets: the statement of its product list
// (every value bound; the stock-take conditions and the base-GP condition are fixed texts), a filter on
// one column of a fixed list, the rows read a page at a time, the calculated fields of a row, the row
// colours, the Shift range of a click and the totals of the rows listed.

#include <QtCore/QAbstractTableModel>
#include <QtCore/QDate>
#include <QtCore/QStringList>
#include <QtGui/QColor>
#include <QtSql/QSqlRecord>
#include <functional>
#include <optional>

#include "platform/Currency.h"
#include "pos/catalogue/ProductFinder.h"
#include "pos/core/DBGrid.h"
#include "pos/stockservices/StockValuation.h"

namespace inventory {

using finder::RStatement;

// The twelve arguments of the product list, in order; each empty when not used.
struct RListArgs {
  QString SupplierID, CreditQty, CategoryID, CategoryKind, ByDate, ByDateEnd, NamePattern, ItemCode, PriceID,
      SpecialID, BelowBaseGP, EcomStatus;
};

// The stock-take conditions the screen may add to every list ("Counted Items"); nothing else may.
const QStringList& CountedConditions();

// What else shapes the statement.
struct RListContext {
  QString Counted;      // empty or one of CountedConditions()
  QDateTime SDate, EDate;
  bool OrderByCategory = false;  // "Order by Category"
  double TaxRate = 15;  // the store's VAT and tax percentages, for the below-base-GP condition
};

// A filter of the listed rows on one field: "=" on a text matches every value that begins with it,
// without regard to case; the other operators compare.
struct RFilter {
  QString Field;
  QString Op = "=";
  QString Value;
  bool Exact = false;  // "=" on a text wants the whole value (still without regard to case)
};

// A column sort's one key: the column's source, its direction; the product id, in the same direction,
// breaks ties. Empty when the list keeps one of its own orders.
struct RSortKey {
  QString Source;
  bool Descending = false;
};

// The product list: its columns, its source with conditions, and its order.
struct RProductList {
  QString From;           // "from ... where ..." with the conditions
  QVariantList Params;    // of From
  QString OrderBy;
  QString Base, Where;    // From's source and its conditions apart
  RSortKey Key;           // set with OrderBy by SortBy
  // The same rows for a total: without the order-limit join, which totals do not read (and the make's
  // only when a condition names it).
  QString TotalFrom;
  QString TotalBase, TotalWhere;  // its source and its conditions apart
  RStatement Rows() const;
  // The number of rows.
  RStatement Count() const;
};

// Builds the list. A number argument that is no number, a stock-take text
// that is not one of the program's or a filter on a field or operator not offered throws
// platform::Exception.
RProductList ProductList(const RListArgs& args, const RListContext& context,
                         const std::optional<RFilter>& filter = std::nullopt);

// Fields a filter may name (the grid's fields that come from the statement).
bool FilterableField(const QString& field);

// The order of a column sort on one of the list's own fields (not the calculated ones), the product id
// breaking ties; a field the list lacks throws platform::Exception.
QString SortOrder(const QString& field, bool ascending);
// Sorts the list so: its order and its key.
void SortBy(RProductList& list, const QString& field, bool ascending);

// The calculated fields of one row.
struct RCalculated {
  platform::Currency Value, CostValue;
  double Gp = 0;  // three decimals
};
// `taxRate`: the store's VAT plus taxes, the part a VAT-inclusive price carries.
RCalculated CalcFields(const QVariant& retail, const QVariant& cost, const QVariant& quantity, const QString& vatInc,
                       double taxRate);

// The background of a row by the screen's rules (later rules win); invalid: the grid's own.
struct RRowColours {
  QColor Quelto;  // The_CL_Quelto
  QColor Totals;  // The_CL_Totals
};
QColor RowColour(const QSqlRecord& row, const RRowColours& colours);

// The Shift range of a click: the rows (1-based) marked while the anchor walks towards the clicked row,
// the anchor ending on it.
QList<int> ShiftRange(int& anchor, int clicked);

// The totals of the rows listed: one aggregate over the list's conditions, valued at `sellingColumn`, with
// the figures of stock::ShownTotalsOfRows.
stock::RStockValue CostSellingInList(const QSqlDatabase& db, const RProductList& list,
                                     const QString& sellingColumn, double taxRate);

// The online store's answer to a picture upload: its "response" when it is an object whose "status" is
// "OK"; empty for no answer, text that is no JSON or lacks them; JSON that is no object throws.
QString UploadAnswer(const QString& answer);
// The picture as the upload sends it: Base64 in lines of 76, then percent-encoded.
QString EncodedPicture(const QByteArray& bytes);

// The grid's default columns.
QList<TColumn> DefaultColumns();
// The fields of the field chooser, in order.
const QStringList& SearchFields();

// The rows of the grid, read a page at a time as it scrolls; the calculated fields worked out as a page
// arrives. The rows are one stretch of the list: after a column sort, a product far down is found by
// reading the page that starts at it (and the page above), not every row before it; the rows above
// that stretch are read a page at a time as the grid scrolls up to them (FetchAbove).
class TInventoryRows : public QAbstractTableModel {
  Q_OBJECT
public:
  explicit TInventoryRows(const QList<TColumn>* columns, QObject* parent = nullptr);

  // Reads the first page; the rows shown stay when it fails (the error is thrown).
  void Open(const RProductList& list);
  void Clear();
  const RProductList& List() const { return fList; }
  bool IsOpen() const { return fOpen; }
  // Opens a sorted list at a product: the rows near it, not those before them (any other list, or a
  // product it lacks: from the top). The product's row, -1 when the list lacks it; throws as Open.
  int OpenAt(const RProductList& list, int productId);
  // Reads every row up to `row` (0-based) from the list's first row; false when the list is shorter.
  bool FetchTo(int row);

  int Count() const { return int(fRows.size()); }
  const QSqlRecord& Row(int row) const { return fRows[row].Record; }
  QVariant Value(int row, const QString& field) const;  // calculated fields "value", "CostValue", "gp" too
  // The row (0-based) of a product, reading as needed; -1 when the list lacks it.
  int RowOf(int productId);
  void ColumnsChanged();

  // Whether the first row is the list's first; else FetchAbove reads the page above it.
  bool AtStart() const { return fAtStart; }
  // Reads up to a page of the rows above the first; the number of rows put in above.
  int FetchAbove();

  RRowColours Colours;
  double TaxRate = 15;
  // The rows the grid shows at once (0: not shown). Opening reads only those and one more, so that the
  // first page is drawn sooner; the rest follow a page at a time as the grid scrolls.
  std::function<int()> RowsShown;
  // Raised when a calculated field fails: the error text and the row's name.
  std::function<void(const QString&)> OnCalcError;
  static constexpr int kPageSize = 100;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;

private:
  struct RRow {
    QSqlRecord Record;
    RCalculated Calc;
    QColor Colour;
  };
  QList<QSqlRecord> ReadPage(qint64 first, int count) const;
  // Up to `count` rows next to a product in the list's order: from it on, or those before it (nearest
  // first). Only for a list sorted on one key.
  QList<QSqlRecord> ReadNear(int productId, bool before, int count) const;
  // The stretches of the list next to a product, nearest first: a condition, its values, its order.
  struct RNearPart {
    QString Where;
    QVariantList Params;
    QString Order;
    bool Desc = false;  // the order's direction
  };
  QList<RNearPart> NearParts(int productId, bool before) const;
  QString KeyIndex(bool desc) const;  // "" when the key has none
  double KeyStep(const QVariant& value, bool up) const;  // NaN when the key has no next value
  QList<int> NearIds(int productId, bool before, int count) const;  // nearest first
  QString WhereAnd() const;  // " where " with the list's conditions and an "and"
  // The rows of these products, in the list's order.
  QList<QSqlRecord> ReadRows(const QList<int>& ids) const;
  // Reads the rows near a product of a sorted list: its row; -1 when the list lacks it; throws when its
  // place cannot be found so.
  int Window(int productId);
  static constexpr int kMaxNearIds = 300;
  QList<QSqlRecord> ReadAfterLast(int count) const;
  QList<QSqlRecord> ReadAboveFirst(int count, bool& atStart) const;  // in the list's order
  QList<RRow> Prepared(const QList<QSqlRecord>& rows) const;
  void Append(const QList<QSqlRecord>& rows);
  void Prepend(const QList<QSqlRecord>& rows);
  void MapColumns();
  const QList<TColumn>* fColumns;
  RProductList fList;
  bool fOpen = false;
  QList<RRow> fRows;
  QList<int> fFieldOfColumn;
  QList<int> fCalcOfColumn;  // 0 none, 1 value, 2 CostValue, 3 gp
  QList<int> fDecimals;
  bool fExhausted = true;
  bool fAtStart = true;
};

}  // namespace inventory
