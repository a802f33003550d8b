/*
 * A box holds one key and its text, while a separate list model holds pages of rows read through
 * the same source. Setting a key reads a single row, typing asks the source for the first match by
 * prefix, and dropping the list down refills the model from the current text, which the view then
 * extends by calling fetchMore. Those paths meet in Show, which stores the key and text that
 * paintEvent draws. Paging relies on a page never ending midway through the rows of one text,
 * because the next page asks for texts strictly after the last.
 */
#include "pos/core/DBLookupBox.h"

#include <QtCore/QRegularExpression>
#include <QtGui/QKeyEvent>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyleOptionComboBox>
#include <QtWidgets/QStylePainter>

#include "platform/Dialogs.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace {

// Page and Row both get their connection here, so a missing connection object surfaces as
// EDatabaseError, the type the list and typing paths catch and report.
QSqlDatabase StoreDb() {
  if (!dmDBConnection) throw EDatabaseError("The database is not connected");
  dmDBConnection->MainTransaction.StartTransaction();
  return dmDBConnection->QueltoDBConnection.Db();
}

// A parameter compared with lower(text): its type given, so that the server can plan the index on it.
constexpr const char* kLowerParam = "lower(cast(? as varchar(250)))";

}  // namespace

void ShowStoreReadFailure(const platform::Exception& e) {
  // Either sign is enough: a failure of another type raised while the link is down is still
  // reported in the lost link's words.
  const bool lost = dynamic_cast<const ELinkLost*>(&e) ||
                    (dmDBConnection && dmDBConnection->QueltoDBConnection.LinkLost());
  platform::MessageDlg(lost ? ELinkLost().Message() : e.Message(), platform::MsgType::Error, platform::mbOK);
}

// Placeholders are positional, so values are appended in the order their conditions are joined:
// those of Where, then the prefix, then fromText.
QList<RLookupRow> TSqlLookupSource::Page(const QString& prefix, const std::optional<QString>& fromText,
                                         bool includeFrom, int count) {
  const RStatement& s = fStatement;
  const QString lowerText = "lower(" + s.TextColumn + ")";
  QStringList conditions{s.TextColumn + " is not null"};
  QVariantList params;
  if (!s.Where.isEmpty()) {
    // The parentheses keep an "or" inside Where from loosening the conditions joined after it.
    conditions << "(" + s.Where + ")";
    params << s.Params;
  }
  if (!prefix.isEmpty()) {
    conditions << lowerText + " starting with " + kLowerParam;
    params << prefix;
  }
  const QSqlDatabase db = StoreDb();
  const auto run = [&](const QStringList& where, const QVariantList& values, const QString& order, int first) {
    QString sql = s.Select;
    // Only the leading "select" is rewritten, so subqueries keep theirs. A limit of 0 leaves the
    // statement unlimited, which the read of one text's rows below needs.
    if (first > 0) sql.replace(QRegularExpression("^\\s*select\\s", QRegularExpression::CaseInsensitiveOption),
                               QString("select first %1 ").arg(first));
    sql += " where " + where.join(" and ") + " order by " + order;
    QList<RLookupRow> rows;
    QSqlQuery q = ExecSql(db, sql, values);
    while (q.next()) rows << RLookupRow{q.value(0), q.value(1).toString()};
    return rows;
  };
  QStringList where = conditions;
  QVariantList values = params;
  if (fromText) {
    where << lowerText + (includeFrom ? " >= " : " > ") + kLowerParam;
    values << *fromText;
  }
  // Navigating the index on lower(text) gives the text order only; the key orders rows of one text.
  const QString order = s.Navigate ? lowerText : lowerText + ", " + s.KeyColumn;
  QList<RLookupRow> rows = run(where, values, order, count);
  // The limit may have cut through rows sharing the last text, so they are dropped and read again
  // in full. With count 3 and rows Ale, Bolt, bolt, both bolts go and every "bolt" row comes back
  // in key order; if there are four, the page holds five rows.
  if (rows.size() >= count && count > 0) {
    // A page ends after all the rows of its last text, so the next one starts after that text.
    const QString last = rows.last().Text.toLower();
    while (!rows.isEmpty() && rows.last().Text.toLower() == last) rows.removeLast();
    // Built from the base conditions without the fromText bound, which the last text has already
    // met.
    QStringList tieWhere = conditions;
    QVariantList tieValues = params;
    tieWhere << lowerText + " = " + kLowerParam;
    tieValues << last;
    rows << run(tieWhere, tieValues, s.KeyColumn, 0);
  }
  // A row linked twice comes twice; the list shows it once.
  QList<RLookupRow> unique;
  // Only neighbours are compared, so this depends on the ordering to bring repeats together.
  for (const RLookupRow& r : rows)
    if (unique.isEmpty() || unique.last().Key != r.Key || unique.last().Text != r.Text) unique << r;
  return unique;
}

std::optional<RLookupRow> TSqlLookupSource::Row(const QVariant& key) {
  const RStatement& s = fStatement;
  // The key's placeholder precedes those of Where, hence its place at the front of the parameters.
  // Where applies here too, so a key outside the narrowed list gives nullopt.
  QString sql = s.Select + " where " + s.KeyColumn + " = ?";
  QVariantList params{key};
  if (!s.Where.isEmpty()) {
    sql += " and (" + s.Where + ")";
    params << s.Params;
  }
  QSqlQuery q = ExecSql(StoreDb(), sql, params);
  if (!q.next()) return std::nullopt;
  return RLookupRow{q.value(0), q.value(1).toString()};
}

void TLookupListModel::SetSource(std::shared_ptr<TLookupSource> source) {
  beginResetModel();
  fSource = std::move(source);
  fRows.clear();
  fMore = false;
  endResetModel();
}

// Reading starts at the text of `from`, not at its key: if keys 3 and 7 share a text and 7 is
// current, 3 comes first.
void TLookupListModel::Restart(const std::optional<RLookupRow>& from) {
  // Read before the reset, so that a failed read leaves the list as it was.
  QList<RLookupRow> rows;
  if (fSource) rows = fSource->Page(QString(), from ? std::optional<QString>(from->Text) : std::nullopt, true, kPage);
  beginResetModel();
  fRows = std::move(rows);
  fMore = fSource && fRows.size() >= kPage;
  endResetModel();
}

int TLookupListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(fRows.size()); }

QVariant TLookupListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= fRows.size()) return {};
  if (role == Qt::DisplayRole || role == Qt::EditRole) return fRows[index.row()].Text;
  if (role == Qt::UserRole) return fRows[index.row()].Key;
  return {};
}

bool TLookupListModel::canFetchMore(const QModelIndex& parent) const { return !parent.isValid() && fMore && fSource; }

void TLookupListModel::fetchMore(const QModelIndex& parent) {
  if (!canFetchMore(parent) || fRows.isEmpty()) return;
  QList<RLookupRow> more;
  try {
    // Excluding the last text skips nothing, since the previous page already holds all of its
    // rows.
    more = fSource->Page(QString(), fRows.last().Text, false, kPage);
  } catch (const EDatabaseError& e) {
    // The list keeps what it has; it reads on when it drops down again.
    fMore = false;
    // fMore is cleared before the message appears, so a view asking again meanwhile gets false
    // from canFetchMore and starts no second read.
    ShowStoreReadFailure(e);
    return;
  }
  fMore = more.size() >= kPage;
  if (more.isEmpty()) return;
  // Qt takes an inclusive last row: 30 rows added to 50 are announced as 50 to 79. An empty page
  // has returned above, as it would give a last row before the first.
  beginInsertRows({}, int(fRows.size()), int(fRows.size() + more.size() - 1));
  fRows << more;
  endInsertRows();
}

TDBLookupBox::TDBLookupBox(QWidget* parent) : QComboBox(parent), fModel(new TLookupListModel(this)) {
  setModel(fModel);
  setEditable(false);
  setMaxVisibleItems(20);
  setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  setMinimumContentsLength(6);
  // QComboBox emits activated for the user's choices only, so setCurrentIndex calls in this class
  // never count as a click.
  connect(this, &QComboBox::activated, this, [this](int index) { ListChoice(index); });
}

void TDBLookupBox::SetSource(std::shared_ptr<TLookupSource> source) {
  const QVariant key = fKey;
  fModel->SetSource(std::move(source));
  setCurrentIndex(-1);
  if (key.isValid() && !key.isNull()) SetKeyValue(key);
  else Show(std::nullopt);
}

// A failed read is not caught here, unlike in ChooseText: the exception reaches the caller, and
// the box keeps its previous key and text because Show has not run.
void TDBLookupBox::SetKeyValue(const QVariant& key) {
  if (!key.isValid() || key.isNull() || !HasSource()) {
    Show(std::nullopt);
    return;
  }
  Show(Source()->Row(key));
}

void TDBLookupBox::Clear() { Show(std::nullopt); }

// Key and text change together here, without calling OnClick; ChooseText and ListChoice do that
// themselves afterwards, so the handler already sees the new row.
void TDBLookupBox::Show(const std::optional<RLookupRow>& row) {
  fKey = row ? row->Key : QVariant();
  fText = row ? row->Text : QString();
  // The list is read again around the new row when it drops down.
  if (!fShowing) {
    const QSignalBlocker block(this);
    setCurrentIndex(-1);
  }
  setToolTip(fText);
  update();
}

bool TDBLookupBox::ChooseText(const QString& typed) {
  if (!HasSource() || typed.isEmpty()) return false;
  QList<RLookupRow> rows;
  try {
    // Asking for one row still makes Page read all rows of that text by key, so among equal texts
    // the lowest key is taken.
    rows = Source()->Page(typed, std::nullopt, false, 1);
  } catch (const EDatabaseError& e) {
    ShowStoreReadFailure(e);
    return false;
  }
  if (rows.isEmpty()) return false;
  Show(rows.first());
  if (OnClick) OnClick();
  return true;
}

void TDBLookupBox::ListChoice(int index) {
  if (index < 0 || index >= fModel->Loaded()) return;
  const RLookupRow row = fModel->At(index);
  // Keeps Show from resetting the current index to -1, since the list itself has just set it to
  // the chosen row.
  fShowing = true;
  Show(row);
  fShowing = false;
  fSearch.clear();
  if (OnClick) OnClick();
}

void TDBLookupBox::showPopup() {
  if (!HasSource()) return;
  const std::optional<RLookupRow> current =
      fKey.isValid() && !fKey.isNull() ? std::optional<RLookupRow>(RLookupRow{fKey, fText}) : std::nullopt;
  {
    // Refilling the model and moving the index must not look like a change to listeners of the
    // box. The model's own signals are not blocked, so the view still follows the reset.
    const QSignalBlocker block(this);
    try {
      fModel->Restart(current);
    } catch (const EDatabaseError& e) {
      ShowStoreReadFailure(e);
      return;
    }
    // Stays -1 when the current row is not among those loaded, and the list then opens with
    // nothing selected.
    int at = -1;
    for (int i = 0; current && at < 0 && i < fModel->Loaded(); ++i)
      if (fModel->At(i).Key == current->Key) at = i;
    setCurrentIndex(at);
  }
  QComboBox::showPopup();
}

void TDBLookupBox::keyPressEvent(QKeyEvent* event) {
  // Shift is left out of the mask so that capitals count as typing.
  const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  const QString typed = event->text();
  if (mods == Qt::NoModifier && event->key() == Qt::Key_Backspace) {
    if (!fSearch.isEmpty()) {
      fSearch.chop(1);
      fLastKey.restart();
      // Going from "bo" to "b" chooses the first row starting with "b"; deleting the last letter
      // leaves the shown row alone.
      if (!fSearch.isEmpty()) ChooseText(fSearch);
    }
    return;
  }
  if (mods == Qt::NoModifier && !typed.isEmpty() && typed.at(0).isPrint()) {
    // A pause starts a new search, as in the Windows box.
    if (!fLastKey.isValid() || fLastKey.elapsed() > 1500) fSearch.clear();
    fLastKey.restart();
    // A letter joins the search only once it has matched: after "bo", a refused "x" leaves "bo",
    // and the next letter is tried after that.
    if (ChooseText(fSearch + typed)) fSearch += typed;
    else QApplication::beep();
    return;
  }
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
      // The screen's own keys: Enter moves on, Escape closes it.
      event->ignore();
      return;
    default:
      break;
  }
  QComboBox::keyPressEvent(event);
}

void TDBLookupBox::paintEvent(QPaintEvent*) {
  // The box shows its own row, which the list may not have read yet.
  QStylePainter painter(this);
  QStyleOptionComboBox opt;
  initStyleOption(&opt);
  // The index is often -1 while a row is shown, so the style option's text has to come from fText.
  opt.currentText = fText;
  opt.currentIcon = QIcon();
  painter.drawComplexControl(QStyle::CC_ComboBox, opt);
  painter.drawControl(QStyle::CE_ComboBoxLabel, opt);
}

void TDBLookupBox::focusOutEvent(QFocusEvent* event) {
  // Coming back within the 1500 ms pause must not continue the earlier search.
  fSearch.clear();
  QComboBox::focusOutEvent(event);
}
