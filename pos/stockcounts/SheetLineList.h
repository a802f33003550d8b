#pragma once
// The line list of a stock sheet, without widgets: the statement that lists the sheet's lines with the
// quantity at stock take, what is in stock now and what the sheet itself booked in its window, the latest
// stock movement of the store, and the rows as a table model the grid shows and the user types counts into:
// the calculated variance, the colours, the five counts, Move In/Move Out and the single/pack/case cascade.

#include <QtCore/QAbstractTableModel>
#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QStringList>
#include <QtGui/QColor>
#include <QtSql/QSqlDatabase>
#include <optional>

class TFDConnection;
class TFDTransaction;

namespace stockcounts {

// --- The statement ---
// The orders of the list; no other clause is accepted.
inline constexpr const char* kOrderOpened = "order by TRACKQTYUPDATE.TRACKQTYID asc";
inline constexpr const char* kOrderCaptured = "order by TRACKQTYUPDATE.TRACKQTYID desc";
inline constexpr const char* kOrderProductName = "order by product.productname,product.categorie";
inline constexpr const char* kOrderCategory = "order by product.categorie, product.productname";

struct RLineQuery {
  int SheetID = -1;
  // The from-location box holds the Main Store: the product's own quantity is in stock; otherwise the
  // product's quantity at Location.
  bool MainStore = true;
  QString Location;
  // Completed movements of the sheet itself are summed from WindowStart (its DATE_CALCULATE) to WindowEnd.
  QDateTime WindowStart, WindowEnd;
  QString OrderBy = kOrderOpened;
};
// The statement and its values in order. An order clause not of the four above throws platform::Exception.
QString SheetLinesSql(bool pMainStore, const QString& pOrderBy);
QVariantList SheetLinesParams(const RLineQuery& pQuery);

// The values of a statement's ":name" places in order (a name may be used more than once); pValues is
// keyed by the upper-cased names.
QVariantList Bound(const QString& pSql, const QVariantMap& pValues);

// The time of the latest completed stock movement of any product between the two moments; invalid when
// there is none.
QDateTime LastMovementDate(const QSqlDatabase& pDb, const QDateTime& pFrom, const QDateTime& pTo);

// --- The calculated variance ---
// What the variance of a row depends on: the sheet as loaded.
struct RVarianceContext {
  bool LocationMove = false;  // the sheet moves between two different locations
  QString Kind;               // its STOCKTAKE_TYPE
  bool TimeLapse = false;     // the time-lapse option
  bool Complete = false;      // its status is "Complete"
};
// The value of the Variance column from a row's counted (QUANTITYTOTAL), in-stock (CURRENTINSTOCK) and
// quantity-at-stock-take (QUANTITY) figures.
double Variance(const RVarianceContext& pContext, double pCounted, double pInStock, double pQuantity);
// A worked-out variance as the column shows it: four significant digits, widened to keep every digit before
// the point, written with four decimals ("123.5000", "12345.0000").
QString VarianceText(double pValue);

// --- The rows ---
// The grid's columns: a field of the statement (or the calculated "Variance"), its caption and width.
struct RLineColumn {
  QString Field;
  QString Caption;
  int Width = 64;
  bool Visible = true;
};

class TSheetLineList : public QAbstractTableModel {
  Q_OBJECT
public:
  // Reads and writes on the store connection; reads in its main transaction, started when none is active.
  TSheetLineList(TFDConnection& pConnection, TFDTransaction& pTransaction, QObject* parent = nullptr);

  // Runs the line statement and fetches every row; the rows shown stay when it fails (the error is thrown).
  void Load(const RLineQuery& pQuery, const RVarianceContext& pContext);
  // No sheet: no rows.
  void Clear();
  const RLineQuery& Query() const { return fQuery; }
  const RVarianceContext& Context() const { return fContext; }

  int Count() const { return int(fRows.size()); }
  QVariant Value(int pRow, const QString& pField) const;
  double Number(int pRow, const QString& pField) const;
  // The row of a line (TRACKQTYID), -1 when the list lacks it.
  int RowOfLine(int pTrackQtyID) const;

  QList<RLineColumn>& Columns() { return fColumns; }
  int ColumnOf(const QString& pField) const;  // -1 when absent (names without case)
  // The caption and width of a column (the layouts set the counted column's).
  void SetColumn(const QString& pField, const QString& pCaption, int pWidth);

  // --- Editing a row ---
  // A row goes into edit mode at its first change: Move Out and Move In start from 0 then.
  void BeginEdit(int pRow);
  bool Editing(int pRow) const;
  // Changes one field of a row (into edit mode first); the variance follows.
  bool SetValue(int pRow, const QString& pField, const QVariant& pValue);
  // Posts a row in edit mode: the counts' sum, Move Out and Move In and the cascade decide the counted
  // quantity, and the five counts are stored on the line at once (a pending sheet's line only). A failure
  // is shown and leaves the row in edit mode, nothing changed; false then. A row not in edit mode is left.
  bool Post(int pRow);
  // Posts every row still in edit mode; false when one failed.
  bool PostEditing();

  // The single/pack/case total of a product as the store's packs make it: singles + packs x pack size +
  // cases x case size; none when the product is not packed in both packs and cases.
  std::optional<double> CascadeTotal(int pProductID, double pSingles, double pPacks, double pCases);

  // Colours of the cells; the counted, Move In and Move Out columns take the program's theme colour.
  QColor ThemeColour{0xFB, 0xAD, 0x17};

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
  // A row went into edit mode, was changed or posted: the screen has unsaved changes.
  void Modified();

private:
  struct RRow {
    QVariantList Values;  // by column, "Variance" last
    bool Editing = false;
  };
  QSqlDatabase Db();
  int Field(const QString& pName) const;  // throws platform::Exception for a field the list lacks
  void Calculate(RRow& pRow);
  void RowChanged(int pRow);
  void WriteCounts(int pTrackQtyID, const QVariantList& pCounts);

  TFDConnection& fConnection;
  TFDTransaction& fTransaction;
  RLineQuery fQuery;
  RVarianceContext fContext;
  QList<RLineColumn> fColumns;
  QHash<QString, int> fFieldAt;  // upper-cased field name -> column
  QList<RRow> fRows;
};

}  // namespace stockcounts
