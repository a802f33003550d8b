#pragma once
// Grids of the back-office screens: an in-memory data set (TClientDataSet) with a filter on one column,
// sort indexes and a current record, and the data grid (TDBGrid) that shows it in columns of its own,
// each naming a field, a title, a width and an alignment, with a set of selected rows.

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <QtGui/QColor>
#include <QtWidgets/QTableView>
#include <functional>
#include <optional>

#include "platform/Exception.h"

class QSqlQuery;

// A value that does not convert to a field's type (a filter on a number column with letters).
class EConvertError : public platform::Exception {
public:
  using platform::Exception::Exception;
};

struct TIndexDef {
  QString Name;
  QString Fields;
  bool Descending = false;
};

class TClientDataSet {
public:
  // Takes every row of an executed statement; the first record becomes current.
  void LoadFrom(QSqlQuery& pQuery);
  void SetData(const QStringList& pFieldNames, const QList<QVariantList>& pRows);
  const QStringList& FieldNames() const { return fFields; }
  int FieldIndex(const QString& pName) const;  // -1 when absent (names without case)

  // Filter: "FIELD OP 'value'", OP one of = <> < > <= >=; with "=" a value ending in "*" matches every
  // value that begins with the rest. Setting Filtered on with a filter that cannot be read throws
  // platform::Exception, and EConvertError when the value does not suit the field's type.
  QString Filter() const { return fFilter; }
  void SetFilter(const QString& pFilter);
  bool Filtered() const { return fFiltered; }
  void SetFiltered(bool pOn);
  bool FilterCaseInsensitive = true;

  // Sort indexes; the current one orders the records (none: load order).
  QList<TIndexDef> IndexDefs;
  QString IndexName() const { return fIndexName; }
  void SetIndexName(const QString& pName);

  // The records the filter lets through, in index order; RecNo counts from 1 (0 when empty).
  int RecordCount() const { return int(fVisible.size()); }
  bool IsEmpty() const { return fVisible.isEmpty(); }
  int RecNo() const { return fVisible.isEmpty() ? 0 : fPos + 1; }
  void SetRecNo(int pRecNo);
  void First();
  void Next();
  void Last();
  bool Eof() const { return fEof; }
  // A record's lasting mark, whatever the filter and order; -1 when the data set is empty.
  int Bookmark() const { return fVisible.isEmpty() ? -1 : fVisible[fPos]; }
  bool GotoBookmark(int pBookmark);
  QVariant FieldValue(const QString& pName) const;  // throws platform::Exception for an unknown field
  QString FieldText(const QString& pName) const { return FieldValue(pName).toString(); }
  // The value of a visible record by position (0-based) and field index, for the grid.
  QVariant Value(int pRow, int pField) const;
  // Changes one value of a visible record in place (an edited cell); the filter and order are not
  // applied again, and the grid is not told (it repaints the record itself).
  void SetValue(int pRow, int pField, const QVariant& pValue);
  // The bookmarks of the visible records, in order.
  const QList<int>& VisibleBookmarks() const { return fVisible; }

  // While controls are disabled the grid is not redrawn; they are enabled again as often as disabled.
  void DisableControls() { ++fDisabled; }
  void EnableControls();
  bool ControlsDisabled() const { return fDisabled > 0; }
  // Told when the visible records change (filter, order, data) and controls are enabled.
  std::function<void()> OnChange;

private:
  struct RCondition {
    int Field = -1;
    QString Op;
    QString Value;
  };
  RCondition ParseFilter(const QString& pFilter) const;
  bool Matches(const QVariantList& pRow, const RCondition& pCondition) const;
  void Rebuild();
  void Changed();

  QStringList fFields;
  QList<QVariantList> fRows;
  QList<int> fVisible;  // row indexes in order
  QList<int> fPlaceOf;  // per row index: its place in fVisible, or -1 (a bookmark is found without a search)
  QHash<QString, int> fFieldAt;  // field names in upper case
  int fPos = 0;
  bool fEof = true;
  QString fFilter;
  bool fFiltered = false;
  QString fIndexName;
  int fDisabled = 0;
  bool fPendingChange = false;
};

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };

struct TColumn {
  QString FieldName;
  QString Caption;
  int Width = 64;
  TAlignment Alignment = TAlignment::taLeftJustify;
  // Money columns: shown with this many decimals (-1: the value as it came).
  int Decimals = -1;
  // The user may type into the column's cells (the grid's OnEditCell takes what was typed).
  bool Editable = false;
};

class TDBGrid : public QTableView {
  Q_OBJECT
public:
  explicit TDBGrid(QWidget* parent = nullptr);
  ~TDBGrid() override;

  void SetDataSet(TClientDataSet* pDataSet);
  TClientDataSet* DataSet() const { return fDataSet; }
  QList<TColumn> Columns;
  // Shows Columns and the data set's records again.
  void RefreshGrid();

  // A cell of an Editable column typed and left: the record's row, the column's field and the text typed.
  // True when the value was taken; the grid then repaints every record (a change may move totals of
  // others). Without it no cell can be edited.
  std::function<bool(int pRow, const QString& pField, const QVariant& pValue)> OnEditCell;
  // Ends a cell's editing that is under way, taking what was typed.
  void PostEditor();

  // Bookmarks of the selected records, in the order they were selected.
  QList<int> SelectedRows;
  void ClearSelection();
  void SelectBookmark(int pBookmark);

  // The background of a cell the screen colours (a row of a kind, the column the user types in); nullopt
  // leaves the cell as the style has it.
  std::function<std::optional<QColor>(int pRow, const QString& pField)> CellColour;

  // The lines between cells drawn after the cells, one fill per row and per column in the style's grid
  // colour, instead of the view's grid drawn with a pen (the slow part of a repaint). The cells' painter
  // leaves their right and bottom pixel free for them.
  bool CellLines = false;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  class TModel;
  TModel* fModel;
  TClientDataSet* fDataSet = nullptr;
  bool fSyncing = false;
  void SelectionFromView();
};

// Leaves the grid as it is; screens call it after loading a grid.
void FitGridColumns(TDBGrid* pGrid);
