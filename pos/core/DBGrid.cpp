/*
 * Holds query results in memory and shows them in a table view. The data set keeps all rows in
 * load order and works through fVisible, the list of row numbers that pass the filter, in index
 * order; a row's number in fRows is its bookmark, so it outlives sorting and filtering. Each
 * change of rows, filter or index runs Rebuild, which calls OnChange, and that refreshes the grids
 * listed for the data set. The grid's model stores nothing itself and reads each cell from the
 * data set. Selections are kept as bookmarks and laid over the view again after a refresh.
 */
#include "pos/core/DBGrid.h"

#include "platform/Currency.h"
#include "platform/RowFilter.h"

#include <QtCore/QAbstractTableModel>
#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <QtGui/QPainter>
#include <QtGui/QPaintEvent>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QStyleOptionViewItem>
#include <algorithm>
#include <memory>

// ---- data set ----

void TClientDataSet::LoadFrom(QSqlQuery& pQuery) {
  const QSqlRecord record = pQuery.record();
  QStringList fields;
  for (int i = 0; i < record.count(); ++i) fields << record.fieldName(i);
  QList<QVariantList> rows;
  // Reading goes on from the query's current position, so the query must have been executed and
  // not yet stepped through.
  while (pQuery.next()) {
    QVariantList row;
    row.reserve(fields.size());
    for (int i = 0; i < fields.size(); ++i) row << pQuery.value(i);
    rows << row;
  }
  SetData(fields, rows);
}

void TClientDataSet::SetData(const QStringList& pFieldNames, const QList<QVariantList>& pRows) {
  fFields = pFieldNames;
  fFieldAt.clear();
  // Running backwards lets the first of several equal names win: with fields A, B, A the name A
  // ends up at 0.
  for (int i = fFields.size() - 1; i >= 0; --i) fFieldAt.insert(fFields[i].trimmed().toUpper(), i);
  fRows = pRows;
  Rebuild();
  First();
}

int TClientDataSet::FieldIndex(const QString& pName) const {
  return fFieldAt.value(pName.trimmed().toUpper(), -1);
}

// With filtering off the condition is only stored. With it on, the new condition is applied at
// once and the first record becomes current.
void TClientDataSet::SetFilter(const QString& pFilter) {
  fFilter = pFilter;
  if (fFiltered) SetFiltered(true);
}

// The suite's one filter evaluator reads and applies the condition.
TClientDataSet::RCondition TClientDataSet::ParseFilter(const QString& pFilter) const {
  try {
    const platform::RowFilter f = platform::RowFilter::Parse(
        pFilter, [this](const QString& name) { return FieldIndex(name); }, fFields, fRows);
    return RCondition{f.Field(), f.Op(), f.Value()};
  } catch (const platform::FilterValueError& e) {
    throw EConvertError(e.Message());
  }
}

bool TClientDataSet::Matches(const QVariantList& pRow, const RCondition& c) const {
  return platform::RowFilter(c.Field, c.Op, c.Value).Matches(pRow, FilterCaseInsensitive);
}

void TClientDataSet::SetFiltered(bool pOn) {
  if (pOn) ParseFilter(fFilter);  // throws before anything changes
  fFiltered = pOn;
  Rebuild();
  First();
}

// An empty name means load order, and an unknown one throws before anything changes. The current
// record stays current at its new place.
void TClientDataSet::SetIndexName(const QString& pName) {
  const bool known = pName.isEmpty() || std::any_of(IndexDefs.cbegin(), IndexDefs.cend(), [&](const TIndexDef& d) {
                       return d.Name.compare(pName, Qt::CaseInsensitive) == 0;
                     });
  if (!known) throw platform::Exception("Index '" + pName + "' not found");
  const int bookmark = Bookmark();
  fIndexName = pName;
  Rebuild();
  if (!GotoBookmark(bookmark)) First();
}

// Filters, sorts, then records where each row went. It does not move fPos, so SetData, SetFiltered
// and SetIndexName each place the cursor afterwards.
void TClientDataSet::Rebuild() {
  fVisible.clear();
  const RCondition condition = fFiltered ? ParseFilter(fFilter) : RCondition();
  for (int i = 0; i < fRows.size(); ++i)
    if (!fFiltered || Matches(fRows[i], condition)) fVisible << i;
  for (const TIndexDef& d : IndexDefs) {
    if (fIndexName.isEmpty() || d.Name.compare(fIndexName, Qt::CaseInsensitive) != 0) continue;
    QList<int> keys;
    for (const QString& f : d.Fields.split(';', Qt::SkipEmptyParts)) keys << FieldIndex(f);
    // Keys are tried in the order of the index's field list. Unknown fields are skipped, and
    // values that are equal or cannot be ordered leave the decision to the next key. The stable
    // sort keeps full ties in load order, for descending indexes too.
    std::stable_sort(fVisible.begin(), fVisible.end(), [&](int a, int b) {
      for (int k : keys) {
        if (k < 0) continue;
        const QVariant& x = fRows[a][k];
        const QVariant& y = fRows[b][k];
        const QPartialOrdering o = QVariant::compare(x, y);
        if (o == QPartialOrdering::Less) return !d.Descending;
        if (o == QPartialOrdering::Greater) return d.Descending;
      }
      return false;
    });
  }
  // fPlaceOf is the reverse of fVisible, with -1 for hidden rows. If four rows give fVisible 3, 0,
  // 2, then fPlaceOf is 1, -1, 2, 0.
  fPlaceOf.fill(-1, fRows.size());
  for (int at = 0; at < fVisible.size(); ++at) fPlaceOf[fVisible[at]] = at;
  Changed();
}

// While controls are disabled, any number of changes leaves one mark, and EnableControls turns it
// into a single OnChange.
void TClientDataSet::Changed() {
  if (fDisabled > 0) {
    fPendingChange = true;
    return;
  }
  if (OnChange) OnChange();
}

// Disabling nests, so only the call that brings the count to zero reports the change. A surplus
// call does not push the count below zero.
void TClientDataSet::EnableControls() {
  if (fDisabled > 0) --fDisabled;
  if (fDisabled == 0 && fPendingChange) {
    fPendingChange = false;
    if (OnChange) OnChange();
  }
}

// Record numbers start at 1 and are clamped: among three records, 0 selects the first and 9 the
// third.
void TClientDataSet::SetRecNo(int pRecNo) {
  if (fVisible.isEmpty()) return;
  fPos = std::clamp(pRecNo - 1, 0, int(fVisible.size()) - 1);
  fEof = false;
}

// An empty set is at its end at once, so a loop from First until the end does not run at all.
void TClientDataSet::First() {
  fPos = 0;
  fEof = fVisible.isEmpty();
}

// On the last record fPos stays and only fEof changes, so FieldValue can still read that record.
void TClientDataSet::Next() {
  if (fEof) return;
  if (fPos + 1 < fVisible.size()) ++fPos;
  else fEof = true;
}

void TClientDataSet::Last() {
  fPos = fVisible.isEmpty() ? 0 : int(fVisible.size()) - 1;
  fEof = fVisible.isEmpty();
}

// A hidden row or an unknown bookmark returns false and leaves the position as it was.
bool TClientDataSet::GotoBookmark(int pBookmark) {
  const int at = pBookmark >= 0 && pBookmark < fPlaceOf.size() ? fPlaceOf[pBookmark] : -1;
  if (at < 0) return false;
  fPos = at;
  fEof = false;
  return true;
}

QVariant TClientDataSet::FieldValue(const QString& pName) const {
  const int i = FieldIndex(pName);
  // An unknown field is an error even when there are no records; a known field without a current
  // record gives a null value.
  if (i < 0) throw platform::Exception("Field '" + pName + "' not found");
  if (fVisible.isEmpty()) return QVariant();
  return fRows[fVisible[fPos]][i];
}

// Here pRow counts the visible rows from 0. Anything out of range gives an empty value, so the -1
// that FieldIndex returns for an unknown column name shows as a blank cell.
QVariant TClientDataSet::Value(int pRow, int pField) const {
  if (pRow < 0 || pRow >= fVisible.size() || pField < 0 || pField >= fFields.size()) return QVariant();
  return fRows[fVisible[pRow]][pField];
}

// Changes only the row in memory, with no Rebuild and no OnChange. An edited sort or filter field
// therefore leaves the record in place until the next rebuild.
void TClientDataSet::SetValue(int pRow, int pField, const QVariant& pValue) {
  if (pRow < 0 || pRow >= fVisible.size() || pField < 0 || pField >= fFields.size()) return;
  fRows[fVisible[pRow]][pField] = pValue;
}

// ---- grid ----

class TDBGrid::TModel : public QAbstractTableModel {
public:
  explicit TModel(TDBGrid* grid) : QAbstractTableModel(grid), fGrid(grid) {}
  int rowCount(const QModelIndex& parent) const override {
    return parent.isValid() || !fGrid->fDataSet ? 0 : fGrid->fDataSet->RecordCount();
  }
  int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : int(fGrid->Columns.size()); }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!fGrid->fDataSet || index.column() >= fGrid->Columns.size()) return QVariant();
    const TColumn& c = fGrid->Columns[index.column()];
    if (role == Qt::DisplayRole) {
      const QVariant v = fGrid->fDataSet->Value(index.row(), fGrid->fDataSet->FieldIndex(c.FieldName));
      // Negative Decimals means the value is shown as it is. Empty values stay blank instead of
      // becoming a formatted zero.
      if (c.Decimals < 0 || v.isNull() || v.toString().isEmpty()) return v;
      return platform::Currency::FromVariant(v).Format(c.Decimals);
    }
    if (role == Qt::EditRole) {
      const QVariant v = fGrid->fDataSet->Value(index.row(), fGrid->fDataSet->FieldIndex(c.FieldName));
      // Typed as text, so that the editor is a plain line edit whatever the column's type.
      if (c.Decimals < 0 || v.isNull() || v.toString().isEmpty()) return v.toString();
      return platform::Currency::FromVariant(v).Format(c.Decimals);
    }
    if (role == Qt::TextAlignmentRole) return int(Align(c.Alignment));
    if (role == Qt::BackgroundRole && fGrid->CellColour)
      if (const std::optional<QColor> colour = fGrid->CellColour(index.row(), c.FieldName)) return *colour;
    return QVariant();
  }
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // A cell is editable only when its column allows it and the form has set OnEditCell, which
    // setData calls without a further test.
    if (index.isValid() && index.column() < fGrid->Columns.size() && fGrid->Columns[index.column()].Editable &&
        fGrid->OnEditCell)
      f |= Qt::ItemIsEditable;
    return f;
  }
  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
    // The model stores nothing here: the handler has to put the value away and may refuse it by
    // returning false.
    if (!fGrid->OnEditCell(index.row(), fGrid->Columns[index.column()].FieldName, value)) return false;
    // The whole table is reported as changed, because the handler may have altered other cells as
    // well, such as totals.
    emit dataChanged(this->index(0, 0), this->index(rowCount({}) - 1, columnCount({}) - 1));
    return true;
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < fGrid->Columns.size())
      return fGrid->Columns[section].Caption;
    return QAbstractTableModel::headerData(section, orientation, role);
  }
  static Qt::Alignment Align(TAlignment a) {
    switch (a) {
      case TAlignment::taRightJustify:
        return Qt::AlignRight | Qt::AlignVCenter;
      case TAlignment::taCenter:
        return Qt::AlignCenter;
      default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
  }
  void Reset() {
    beginResetModel();
    endResetModel();
  }

  // A form's data set member is gone before the grids among its child widgets, and a grid may go before
  // its data set: neither reaches the other afterwards. The grids showing a data set are listed by data set;
  // the data set's change callback holds a token whose end (with the data set, or when its last grid lets
  // it go) takes the data set off the list and out of its grids.
  static void Show(TDBGrid& grid, TClientDataSet* data) {
    // Leaving the old data set first also keeps a grid from being listed twice when the same one
    // is set again.
    LetGo(grid);
    grid.fDataSet = data;
    if (!data) return;
    QList<TDBGrid*>& viewers = Viewers()[data];
    if (viewers.isEmpty()) {
      // No redraw when the data set goes: the grid's form may be part way through its own teardown.
      std::shared_ptr<int> token(new int(0), [data](int* p) {
        delete p;
        for (TDBGrid* g : Viewers().take(data)) g->fDataSet = nullptr;
      });
      // While grids show the data set, OnChange belongs to them. Assigning it elsewhere would end
      // the token and so detach them all. The list is copied before the loop, so a refresh may
      // change the viewers.
      data->OnChange = [data, token] {
        const QList<TDBGrid*> grids = Viewers().value(data);
        for (TDBGrid* g : grids) g->RefreshGrid();
      };
    }
    viewers << &grid;
  }
  static void LetGo(TDBGrid& grid) {
    TClientDataSet* data = grid.fDataSet;
    if (!data) return;
    grid.fDataSet = nullptr;
    const auto it = Viewers().find(data);
    if (it == Viewers().end()) return;
    it->removeAll(&grid);
    if (!it->isEmpty()) return;
    // The entry goes before the callback does: clearing OnChange ends the token, whose cleanup
    // then finds no viewers left to take.
    Viewers().erase(it);
    data->OnChange = nullptr;
  }

private:
  // Never freed: a data set of static life may end after it.
  static QHash<const TClientDataSet*, QList<TDBGrid*>>& Viewers() {
    static auto* viewers = new QHash<const TClientDataSet*, QList<TDBGrid*>>;
    return *viewers;
  }
  TDBGrid* fGrid;
};

TDBGrid::TDBGrid(QWidget* parent) : QTableView(parent), fModel(new TModel(this)) {
  setModel(fModel);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  // setModel installs a new selection model, so this connection has to come after it.
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { SelectionFromView(); });
}

void TDBGrid::paintEvent(QPaintEvent* event) {
  QTableView::paintEvent(event);
  if (!CellLines || !model()) return;
  const int rows = model()->rowCount(rootIndex());
  const int columns = model()->columnCount(rootIndex());
  if (rows == 0 || columns == 0) return;
  const QRect area = event->rect();
  // The cells' extent: the lines end where the last row and the last shown column end.
  int firstRow = rowAt(area.top());
  // rowAt gives -1 outside the rows. Above it falls back to the first row, and below to the last
  // one.
  if (firstRow < 0) firstRow = 0;
  int lastRow = rowAt(area.bottom());
  if (lastRow < 0) lastRow = rows - 1;
  int lastColumn = columns - 1;
  while (lastColumn >= 0 && isColumnHidden(lastColumn)) --lastColumn;
  if (lastColumn < 0) return;
  const int right = columnViewportPosition(lastColumn) + columnWidth(lastColumn);
  const int bottom = rowViewportPosition(rows - 1) + rowHeight(rows - 1);
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  // The style hint is a signed int holding colour bits, so it is cast to the unsigned QRgb before
  // it is read as a colour.
  const QColor colour = QColor::fromRgba(static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
  QPainter painter(viewport());
  for (int r = firstRow; r <= lastRow; ++r) {
    const int y = rowViewportPosition(r) + rowHeight(r) - 1;
    // The line lies on the last pixel of the row: a row at 40 with height 20 gets it at 59.
    // QRect::right() is the last pixel inside, hence the + 1 when it is compared with an end
    // position.
    painter.fillRect(QRect(area.left(), y, std::min(right, area.right() + 1) - area.left(), 1), colour);
  }
  const int top = area.top();
  const int height = std::min(bottom, area.bottom() + 1) - top;
  if (height <= 0) return;
  for (int c = std::max(0, columnAt(area.left())); c <= lastColumn; ++c) {
    if (isColumnHidden(c)) continue;
    const int x = columnViewportPosition(c) + columnWidth(c) - 1;
    if (x > area.right()) break;
    painter.fillRect(QRect(x, top, 1, height), colour);
  }
}

TDBGrid::~TDBGrid() {
  // The view's own teardown may still move the selection; it no longer reaches this grid's members.
  if (selectionModel()) disconnect(selectionModel(), nullptr, this, nullptr);
  // Takes the grid off the viewers' list, so a later change in the data set does not refresh a
  // destroyed grid.
  TModel::LetGo(*this);
}

void TDBGrid::SetDataSet(TClientDataSet* pDataSet) {
  TModel::Show(*this, pDataSet);
  RefreshGrid();
}

void TDBGrid::RefreshGrid() {
  // Resetting the model empties the view's selection. The flag makes SelectionFromView ignore
  // that, or SelectedRows would be lost before it is laid over the view again.
  fSyncing = true;
  fModel->Reset();
  for (int i = 0; i < Columns.size(); ++i) setColumnWidth(i, Columns[i].Width);
  // The records that stay visible stay selected.
  if (fDataSet) {
    QHash<int, int> rowOf;
    const QList<int>& visible = fDataSet->VisibleBookmarks();
    for (int row = 0; row < visible.size(); ++row) rowOf.insert(visible[row], row);
    QList<int> rows;
    rows.reserve(SelectedRows.size());
    // Bookmarks of rows hidden by a filter are passed over here but stay in SelectedRows, so they
    // show as selected again if the filter goes before the user changes the selection.
    for (int b : SelectedRows) {
      const auto it = rowOf.constFind(b);
      if (it != rowOf.constEnd()) rows << *it;
    }
    // Runs of neighbouring rows as one range each: a selection of every row stays one range, not thousands.
    std::sort(rows.begin(), rows.end());
    QItemSelection selection;
    const int lastColumn = std::max(0, int(Columns.size()) - 1);
    // Rows 2, 3, 4, 7 become the two ranges 2 to 4 and 7.
    for (qsizetype i = 0; i < rows.size();) {
      qsizetype j = i;
      while (j + 1 < rows.size() && rows[j + 1] <= rows[j] + 1) ++j;
      selection.select(fModel->index(rows[i], 0), fModel->index(rows[j], lastColumn));
      i = j + 1;
    }
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
  }
  fSyncing = false;
}

void TDBGrid::ClearSelection() {
  // The list is emptied directly, because the view's signal is ignored under the flag and also
  // when there is no data set.
  SelectedRows.clear();
  fSyncing = true;
  selectionModel()->clearSelection();
  fSyncing = false;
}

void TDBGrid::SelectBookmark(int pBookmark) {
  if (pBookmark < 0 || SelectedRows.contains(pBookmark)) return;
  SelectedRows << pBookmark;
  // While controls are disabled the bookmark is only noted, and the view shows it at its next
  // refresh. This spares a full refresh per row when many are selected in a loop.
  if (fDataSet && !fDataSet->ControlsDisabled()) RefreshGrid();
}

void TDBGrid::SelectionFromView() {
  if (fSyncing || !fDataSet) return;
  const QList<int>& visible = fDataSet->VisibleBookmarks();
  QSet<int> now;
  for (const QModelIndex& i : selectionModel()->selectedRows())
    if (i.row() < visible.size()) now.insert(visible[i.row()]);
  // Kept in the order of selection: those still selected, then the new ones.
  QList<int> ordered;
  for (int b : SelectedRows)
    if (now.remove(b)) ordered << b;
  QList<int> added(now.cbegin(), now.cend());
  // A QSet has no order, so the new rows are put in the order shown. If 5, 2 were selected and the
  // view now has 2, 5 and 9, the result is 5, 2, 9.
  std::sort(added.begin(), added.end(), [&](int a, int b) { return visible.indexOf(a) < visible.indexOf(b); });
  SelectedRows = ordered + added;
}

void TDBGrid::PostEditor() {
  // With no editor open there is nothing to hand over, and the current cell is left where it is.
  if (state() != QAbstractItemView::EditingState) return;
  // Moving the current cell away and back hands the open editor's text to the model.
  const QModelIndex at = currentIndex();
  setCurrentIndex(QModelIndex());
  setCurrentIndex(at);
}

void FitGridColumns(TDBGrid*) {}
