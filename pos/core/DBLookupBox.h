#pragma once
// A look-up box over a list in the store database (suppliers, products, makes): it shows the text of the
// row whose key it holds, and never holds the whole list. Its drop-down list reads pages of rows as it is
// scrolled; typing searches the list by the start of the text (the typed letters so far, without letter
// case) and takes the first row that begins so, as the Windows program's look-up box did. A letter that
// would match no row is refused with a beep. Choosing a row, by the list or by typing, is a "click". A list
// that cannot be read (the server gone) says so and leaves the box as it was.

#include <QtCore/QAbstractListModel>
#include <QtCore/QElapsedTimer>
#include <QtCore/QVariant>
#include <QtWidgets/QComboBox>
#include <functional>
#include <memory>
#include <optional>

namespace platform {
class Exception;
}

// What a screen says when it cannot read the store for a list or a record: the lost link's words when the
// server went away, else the failure's own.
void ShowStoreReadFailure(const platform::Exception& e);

// One row of a look-up list.
struct RLookupRow {
  QVariant Key;
  QString Text;
};

// Where a look-up box reads its rows: in text order (letter case aside, then by key), optionally only those
// whose text starts with a prefix (letter case aside).
class TLookupSource {
public:
  virtual ~TLookupSource() = default;
  // Up to `count` rows (a few more to finish the rows of one text) whose text comes after `fromText`, or
  // with `includeFrom` is that text or after it; from the start without `fromText`.
  virtual QList<RLookupRow> Page(const QString& prefix, const std::optional<QString>& fromText, bool includeFrom,
                                 int count) = 0;
  // The row of that key; nullopt when there is none.
  virtual std::optional<RLookupRow> Row(const QVariant& key) = 0;
};

// A source over one statement of the store database. `select` yields the key and the text as its first
// two columns, from one table whose text column is `textColumn` (an expression over the row such as
// "P.PRODUCTNAME"); `where` (may be empty) narrows it further with the parameters `params`. The rows come
// ordered by lower(text) and key; with `navigate` the order is taken from the index on lower(text) (the
// statement then orders by that alone and the key breaks ties here), for long lists.
class TSqlLookupSource : public TLookupSource {
public:
  struct RStatement {
    QString Select;  // "select P.PRODUCTID, P.PRODUCTNAME from PRODUCT P"
    QString TextColumn;
    QString KeyColumn;
    QString Where;  // "exists (...)" or empty
    QVariantList Params;
    bool Navigate = false;
  };
  explicit TSqlLookupSource(RStatement statement) : fStatement(std::move(statement)) {}
  QList<RLookupRow> Page(const QString& prefix, const std::optional<QString>& fromText, bool includeFrom,
                         int count) override;
  std::optional<RLookupRow> Row(const QVariant& key) override;
  const RStatement& Statement() const { return fStatement; }

private:
  RStatement fStatement;
};

// The rows a box's list holds so far, read a page at a time as the list is scrolled.
class TLookupListModel : public QAbstractListModel {
  Q_OBJECT
public:
  explicit TLookupListModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}
  static constexpr int kPage = 50;

  void SetSource(std::shared_ptr<TLookupSource> source);
  TLookupSource* Source() const { return fSource.get(); }
  // Starts the list again at `from` (that row first) or at the start.
  void Restart(const std::optional<RLookupRow>& from);
  const RLookupRow& At(int row) const { return fRows.at(row); }
  int Loaded() const { return int(fRows.size()); }

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;

private:
  std::shared_ptr<TLookupSource> fSource;
  QList<RLookupRow> fRows;
  bool fMore = false;
};

class TDBLookupBox : public QComboBox {
  Q_OBJECT
public:
  explicit TDBLookupBox(QWidget* parent = nullptr);

  // The list the box shows; the box keeps its key (and reads its text again from the new list).
  void SetSource(std::shared_ptr<TLookupSource> source);
  TLookupSource* Source() const { return fModel->Source(); }
  bool HasSource() const { return fModel->Source() != nullptr; }

  // The key of the row shown; invalid when none is. Setting a key the list lacks shows none.
  QVariant KeyValue() const { return fKey; }
  int KeyInt(int none = -1) const { return fKey.isValid() && !fKey.isNull() ? fKey.toInt() : none; }
  void SetKeyValue(const QVariant& key);
  // Shows no row.
  void Clear();
  // The text shown; empty when no row is.
  QString Text() const { return fText; }
  // A row chosen by the user (or by ChooseText), as the Windows box's click.
  std::function<void()> OnClick;
  // What typing does, as a test would type: the first row starting with `typed`; false, nothing
  // changed, when no row does.
  bool ChooseText(const QString& typed);

  void showPopup() override;
  // The rows the drop-down list holds so far (tests, benchmarks).
  const TLookupListModel& ListModel() const { return *fModel; }

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

private:
  void Show(const std::optional<RLookupRow>& row);
  void ListChoice(int index);
  TLookupListModel* fModel;
  QVariant fKey;
  QString fText;
  QString fSearch;
  QElapsedTimer fLastKey;
  bool fShowing = false;
};
