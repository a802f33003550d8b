#pragma once
// The stock adjustments history without widgets: the statements of its sheet list, date list and sheet
// totals, the sheets its chooser offers, the listed rows as a table model (typed values, colours by kind,
// the selling price typed per row), the filters as typed predicates and the sort over a
// QSortFilterProxyModel, and the totals of what is listed. A screen created hidden (the daily variance job)
// works through these alone.

#include <QtCore/QAbstractTableModel>
#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QSortFilterProxyModel>
#include <QtCore/QStringList>
#include <QtGui/QColor>
#include <QtSql/QSqlDatabase>
#include <functional>
#include <optional>

#include "platform/Currency.h"

class QSqlQuery;

namespace stockcounts {

// --- List modes (gCombinedStoT) ---
inline constexpr int kHistoryDetails = 1;
inline constexpr int kHistoryByProduct = 2;
inline constexpr int kHistoryByCategory = 3;
// The next sheet list keeps its sheet only when the sheet's date lies within the period.
inline constexpr int kHistorySheetInPeriod = 4;

// The eight kinds of sheet the date list reads; price updates, moves and snapshots are not among them.
const QStringList& DateListKinds();

// --- Statements ---
// The lines of one sheet with its header and the user who wrote each. Parameters: the sheet, PUFlag (true
// for price lines); with pInPeriod also the period's start and end (compared as dates).
QString HistorySheetSql(bool pInPeriod);
// Every line of the completed sheets of the eight kinds processed within the period. Parameters: start,
// end, PUFlag.
QString HistoryDateSql();
// Losses, gains and the cost of products of one whole sheet. Parameters: the sheet, PUFlag.
QString HistoryTotalsSql();

struct RHistoryTotals {
  platform::Currency Losses, Gains, CostInStock;
  platform::Currency Nett() const { return Losses + Gains; }
};
RHistoryTotals SheetTotals(const QSqlDatabase& pDb, int pSheet, bool pPriceLines);

// --- The sheet chooser ---
struct RHistorySheet {
  int ID = -1;
  QString Name;
};
// The sheets whose status is pStatus (without regard to case), of every kind, hidden ones too, highest key
// first.
QList<RHistorySheet> SheetsOfStatus(const QSqlDatabase& pDb, const QString& pStatus);
// The sheet named exactly pName (the first by key); -1 when there is none.
int SheetNamed(const QSqlDatabase& pDb, const QString& pName);

// --- The rows ---
struct RHistoryColumn {
  QString Field;
  QString Caption;
  int Width = 80;
};
// The grid's columns in order: the captioned ones, the typed selling price and its GP, then the list's own
// columns under their names.
const QList<RHistoryColumn>& HistoryGridColumns();

class THistoryRows : public QAbstractTableModel {
  Q_OBJECT
public:
  explicit THistoryRows(QObject* parent = nullptr);

  // Takes every row of an executed statement. Names that repeat an earlier column get "_1" ("_2", ...), so
  // the line's own STOCKTAKEID is STOCKTAKEID_1; Per_Retail_Var and Per_Cost_Var are worked out, and the
  // typed selling price SetRetail and its GP start empty.
  void Load(QSqlQuery& pQuery);
  void Clear();

  int Count() const { return int(fRows.size()); }
  const QStringList& Fields() const { return fFields; }
  bool HasField(const QString& pField) const { return fFieldAt.contains(pField.toUpper()); }
  // A row's value (money as its exact text, quantities as numbers); null for a field the list lacks.
  QVariant Value(int pRow, const QString& pField) const;
  QString Text(int pRow, const QString& pField) const { return Value(pRow, pField).toString(); }
  platform::Currency Money(int pRow, const QString& pField) const;
  double Number(int pRow, const QString& pField) const;

  // The typed selling price of a row: its GP is the gross-profit percentage of PRODCOSTNEW and the price
  // under the row's VATINC. A price with a GP of 0 or less is refused with "GP can not be negative" and the
  // row keeps what it had; none clears both.
  bool SetTypedPrice(int pRow, std::optional<platform::Currency> pPrice);
  std::optional<platform::Currency> TypedPrice(int pRow) const;
  // The VAT fraction of an including price (rate / (rate + 100)) the GP is worked out with.
  double VatFraction = 15.0 / 115.0;

  // The row colours: stock takes in the theme colour, branch transfers in yellow.
  QColor ThemeColour{0xFB, 0xAD, 0x17};

  // The grid column of a field (HistoryGridColumns), -1 when the grid has none.
  static int GridColumn(const QString& pField);
  // Compares two rows by a field as its type orders it (numbers, money, times; texts without case); null
  // first.
  bool Less(int pLeft, int pRight, const QString& pField) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
  enum class TKind { Other, Text, Number, Money };
  int FieldIndex(const QString& pField) const { return fFieldAt.value(pField.toUpper(), -1); }
  void AddField(const QString& pName, TKind pKind);

  QStringList fFields;
  QList<TKind> fKinds;
  QHash<QString, int> fFieldAt;  // upper-cased name -> place
  QList<QVariantList> fRows;
};

// --- Filters ---
// A filter keeps the rows it accepts; an empty one keeps all.
using THistoryFilter = std::function<bool(const THistoryRows& pRows, int pRow)>;

// The fields the field filter offers, its operators (">= " with its trailing blank, as the box lists it),
// and the value box's suggestions.
const QStringList& FilterFields();
const QStringList& FilterOperators();
const QStringList& FilterSuggestions();

struct RFieldFilter {
  THistoryFilter Accept;  // empty when the filter could not be made
  QString Description;    // "Filtered: QTYVAR <> 0", "Filtered: Product name = Cola"
  QString Error;          // why it could not be made
};
// QTY and QTYVAR compare as numbers (the value must be one); ProductName, Category and RetailType compare
// without case, "=" and "<>" by the start of the text. A row without a value never passes.
RFieldFilter FieldFilter(const QString& pField, const QString& pOperator, const QString& pValue);
// The rows of one product.
THistoryFilter ProductFilter(int pProductID);
// The rows whose product name starts with pText, without case.
THistoryFilter NameStartFilter(const QString& pText);

// The list as filtered and sorted: the grid shows it, the totals walk it, the commands that act on the
// listed rows take them from it.
class THistoryView : public QSortFilterProxyModel {
  Q_OBJECT
public:
  explicit THistoryView(THistoryRows* pRows, QObject* parent = nullptr);

  THistoryRows& Rows() const { return *fRows; }
  void SetFilter(THistoryFilter pFilter);
  void ClearFilter() { SetFilter({}); }
  bool Filtered() const { return bool(fFilter); }
  // The rows of the list as filtered, in their shown order.
  QList<int> ListedRows() const;

  // A click on a column title: ascending, and descending when that column's ascending order is current.
  // A column the list does not hold leaves the order as it is. Returns the caption of the column clicked.
  QString ToggleSort(int pColumn);
  // Back to the order the rows came in.
  void DropSort();
  QString SortField() const { return fSortField; }
  bool Descending() const { return fDescending; }

protected:
  bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
  bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
  THistoryRows* fRows;
  THistoryFilter fFilter;
  QString fSortField;
  bool fDescending = false;
};

// Losses and gains of the listed rows (CostNeg, CostPos); the cost of products stays as pLast has it.
RHistoryTotals WalkTotals(const THistoryView& pView, const RHistoryTotals& pLast);

// The percentage a price moved: 0 when the old price is 0, else (new - old) / old x 100 to two places.
double PercentChange(platform::Currency pOld, platform::Currency pNew);

}  // namespace stockcounts
