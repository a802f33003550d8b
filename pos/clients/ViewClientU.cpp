/*
 * Shows the clients with their ageing, transactions and payments on one screen. All clients are
 * read into memory at once with an index of short letter groups, and a filter over that list finds
 * matches page by page as the user types. Picking a client recomputes the ageing boxes and the
 * status line; the two ledger grids are loaded separately, for a period, an invoice, a reference
 * or a user. A row picked in the client or transaction grid has to be mapped through its filter
 * before it indexes the loaded rows. Handlers connected through Safe turn an exception into a
 * message.
 */
#include "pos/clients/ViewClientU.h"

#include <QtGui/QKeyEvent>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCalendarWidget>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtCore/QItemSelectionModel>
#include <QtGui/QActionGroup>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>
#include <limits>

#include "platform/Clock.h"

#include "platform/Dialogs.h"
#include "platform/WaitCursor.h"
#include "pos/core/MainUnit.h"
#include "pos/entry/PriceResolution.h"
#include "pos/settings/SelectDateU.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace clients {

// Points to the open client screen and is null otherwise: the constructor sets it, the destructor
// clears it, and ShowViewClients uses it to keep a second one from opening.
TViewClientF* ViewClientF = nullptr;

namespace {

// Column names in grid order. A name's position here is its column in the model, its place in the
// select list and its index in a loaded row, so an entry added or moved here needs the same change
// in kTitles.
const QStringList kFields = {"CONTACT2", "CDISC",   "PRICECATDESC", "ACCOUNTTYPE", "DAYACCOUNT", "STATUS",
                             "CHARGEVAT", "ACCNUMBER", "COMPANY",   "LASTNAME",    "FIRSTNAME",  "CLIENTID",
                             "TEL",      "FAX",     "CELL",         "EMAIL",       "DATEOFBIRTH", "LASTUPDATED"};
const QStringList kTitles = {"Client",  "Disc %",       "On Price",   "Acc Type",          "Terms",
                             "Status",  "Charge VAT",   "Account No", "Company Name",      "Contact Last Name",
                             "Contact First Name", "System ID", "TEL", "FAX", "CELL", "EMAIL", "DATEOFBIRTH",
                             "LASTUPDATED"};
// Read besides the shown columns.
const QStringList kHidden = {"CREDITLIMIT"};

// Turns a database value into the text the grid shows. Dates get a fixed year-first form whatever
// the locale. NULL becomes an empty string, so a loaded row no longer tells NULL from empty; Load
// asks the query itself where that matters.
QString Text(const QVariant& v) {
  if (v.isNull()) return QString();
  if (v.typeId() == QMetaType::QDate) return v.toDate().toString("yyyy-MM-dd");
  if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().toString("yyyy-MM-dd hh:mm");
  if (v.typeId() == QMetaType::Bool) return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
  return v.toString();
}

// The n (1 to 3) letters of a search key from position i, packed with their count.
quint64 Gram(const QString& text, qsizetype i, int n) {
  // The count sits above the lower 48 bits, and each UTF-16 unit takes 16 bits below it, the last
  // letter lowest. "AB" packs as 2, 0, 'A', 'B' in four 16-bit fields, so groups of different
  // length never share a key.
  quint64 g = quint64(n) << 48;
  for (int k = 0; k < n; ++k) g |= quint64(text[i + k].unicode()) << (16 * (n - 1 - k));
  return g;
}

// These columns come from the account table, the other stored ones from the client table. Load
// uses this to choose the alias in front of the name.
bool IsAccountField(const QString& f) {
  return f == "ACCOUNTTYPE" || f == "DAYACCOUNT" || f == "STATUS" || f == "CHARGEVAT" || f == "CREDITLIMIT";
}

QString MoneyText(Currency c) { return c.FormatCurrency(); }

// A handler's database error is told; it never reaches the event loop.
template <class F>
std::function<void()> Safe(F f) {
  // Takes over the handler and gives a callable without arguments, so it can also be connected to
  // signals that carry some. Only exceptions derived from std::exception are caught.
  return [f = std::move(f)]() {
    try {
      f();
    } catch (const std::exception& e) {
      platform::MessageDlg(QString::fromLocal8Bit(e.what()), platform::MsgType::Error, platform::mbOK);
    }
  };
}

QLineEdit* ReadOnly(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  e->setReadOnly(true);
  return e;
}

}  // namespace

// ---- the client list ----

const QStringList& TViewClientList::Fields() { return kFields; }
const QStringList& TViewClientList::Titles() { return kTitles; }

// Reads the whole list and builds the search index in local variables, then swaps everything in at
// the end. If the query throws, the rows on screen stay as they were.
void TViewClientList::Load(const QSqlDatabase& db) {
  QStringList select;
  for (const QString& f : kFields + kHidden) {
    // These two are worked out below. A null placeholder keeps the query's columns lined up with
    // kFields.
    if (f == "CONTACT2" || f == "PRICECATDESC") select << "null";
    else select << (IsAccountField(f) ? "a." : "d.") + f;
  }
  // Every client, hidden accounts and clients without an account row included; the search leaves them out.
  QSqlQuery q = ExecSql(db, "select " + select.join(", ") +
                                ", a.ACCOUNTID, d.PRICECAT from CLIENTDETAILS d left join CLIENTACCOUNTS a on "
                                "a.CLIENTID = d.CLIENTID");
  // Shown and hidden columns together. The two extra columns follow them, so with 18 shown and one
  // hidden column the account id is value 19 and the price category value 20.
  const int n = int(kFields.size() + kHidden.size());
  const auto at = [](const char* f) { return int(kFields.indexOf(QLatin1String(f))); };
  const int company = at("COMPANY"), first = at("FIRSTNAME"), last = at("LASTNAME"), cell = at("CELL");
  const int status = at("STATUS");
  std::vector<QStringList> rows;
  std::vector<quint8> flags;
  QString keys;
  std::vector<qsizetype> keyAt;
  while (q.next()) {
    QStringList r;
    r.reserve(n);
    for (int i = 0; i < n; ++i) r << Text(q.value(i));
    // The name for the first column when the company is blank. Trimming the joined text removes
    // the lone space left when the first or the last name is missing.
    const QString contact = (r[first].trimmed() + ' ' + r[last].trimmed()).trimmed();
    r[at("CONTACT2")] = r[company].trimmed().isEmpty() ? contact : r[company];
    r[at("PRICECATDESC")] = q.value(n + 1).isNull() ? "Not Set" : entry::PriceCatName(q.value(n + 1).toInt());
    // A client without an account row comes out of the left join with a null account id and does
    // not get the flag, which keeps it out of every search.
    quint8 f = q.value(n).isNull() ? 0 : kHasAccount;
    if (r[status].compare(QLatin1String("hide"), Qt::CaseInsensitive) == 0) f |= kIsHidden;
    flags.push_back(f);
    // Where this client's keys begin in the one long key string. They end where the next client's
    // begin, which is why one more position is added after the loop.
    keyAt.push_back(keys.size());
    for (const int c : {company, first, last, cell}) {
      // A NULL column adds nothing, not even a separator; an empty but set one adds a lone
      // separator. Company "Abc" and last name "Dee", with the other two NULL, give ABC,
      // separator, DEE, separator.
      if (q.value(c).isNull()) continue;
      keys += r[c].toUpper();
      keys += kSeparator;
    }
    rows.push_back(std::move(r));
  }
  keyAt.push_back(keys.size());
  std::unordered_map<quint64, std::vector<int>> grams;
  grams.reserve(keys.size() / 8);
  for (int row = 0; row < int(rows.size()); ++row) {
    if (!(flags[size_t(row)] & kHasAccount)) continue;  // the search never lists them
    const qsizetype end = keyAt[size_t(row) + 1];
    for (qsizetype i = keyAt[size_t(row)]; i < end; ++i) {
      // Indexes each run of one to three letters and stops at a separator, so no group spans two
      // fields. "ABCD" gives A, AB, ABC, B, BC, BCD, C, CD and D.
      for (int len = 1; len <= 3 && i + len <= end && keys[i + len - 1] != kSeparator; ++len) {
        std::vector<int>& list = grams[Gram(keys, i, len)];
        // Rows are visited in ascending order, so looking at the last entry is enough to skip
        // repeats within a client, and every list stays sorted. The filter's binary search relies
        // on that order.
        if (list.empty() || list.back() != row) list.push_back(row);
      }
    }
  }
  // The reset signals enclose the swap: the filter starts its own reset on the first and searches
  // again on the second, when the new lists are in place.
  beginResetModel();
  fRows = std::move(rows);
  fFlags = std::move(flags);
  fKeys = std::move(keys);
  fKeyAt = std::move(keyAt);
  fGrams = std::move(grams);
  endResetModel();
}

// Narrows a search to the rows that can match. No value means every row must be looked at, while
// an empty span means no row can match. The result may hold too many rows, since sharing a letter
// group does not prove the whole text, so Accepts still compares. The span points into fGrams and
// is void after the next Load.
std::optional<std::span<const int>> TViewClientList::Candidates(const QString& upperText) const {
  if (upperText.isEmpty()) return std::nullopt;
  // Text shorter than three letters is looked up as one group of its own length. "SMITH" is looked
  // up as SMI, MIT and ITH, and the shortest of the three lists is returned.
  const int n = int(std::min<qsizetype>(upperText.size(), 3));
  std::span<const int> rarest;
  for (qsizetype i = 0; i + n <= upperText.size(); ++i) {
    const auto it = fGrams.find(Gram(upperText, i, n));
    if (it == fGrams.end()) return std::span<const int>();
    if (i == 0 || it->second.size() < rarest.size()) rarest = it->second;
  }
  return rarest;
}

QVariant TViewClientList::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid()) return {};
  return fRows[size_t(index.row())][index.column()];
}

QVariant TViewClientList::headerData(int section, Qt::Orientation o, int role) const {
  if (role != Qt::DisplayRole || o != Qt::Horizontal) return {};
  return kTitles[section];
}

// Finds a value by column name in any letter case, hidden columns included, as they follow the
// shown ones in a row. An unknown name or a row outside the list, such as the -1 for no selection,
// gives an empty string.
QString TViewClientList::Field(int row, const QString& name) const {
  if (row < 0 || row >= rowCount()) return QString();
  qsizetype i = kFields.indexOf(name.toUpper());
  if (i < 0) {
    i = kHidden.indexOf(name.toUpper());
    if (i < 0) return QString();
    i += kFields.size();
  }
  return fRows[size_t(row)][i];
}

// The source has to be a TViewClientList, as the cast is unchecked. Links from an earlier source
// are cut first, so its resets no longer reach this filter.
void TViewClientFilter::setSourceModel(QAbstractItemModel* source) {
  if (sourceModel()) disconnect(sourceModel(), nullptr, this, nullptr);
  beginResetModel();
  QAbstractProxyModel::setSourceModel(source);
  fList = static_cast<const TViewClientList*>(source);
  if (source) {
    connect(source, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(source, &QAbstractItemModel::modelReset, this, [this] {
      // The source's rows have changed by now, so the old row numbers and the candidate span are
      // stale. They are rebuilt before the views are told to read again.
      Restart();
      endResetModel();
    });
  }
  Restart();
  endResetModel();
}

// Leaves search mode. Rows then map one to one onto the source, so clients without an account and
// hidden ones show as well.
void TViewClientFilter::ShowAll() {
  beginResetModel();
  fSearch = false;
  Restart();
  endResetModel();
}

void TViewClientFilter::Search(const QString& text, bool pWithHidden) {
  beginResetModel();
  fSearch = true;
  fWithHidden = pWithHidden;
  fText = text.toUpper();
  Restart();
  endResetModel();
}

// Brings the search back to its start and fills the first page. Outside search mode the lists stay
// empty, since rowCount and the mappings then go to the source directly. It changes rows without
// announcing them, so callers hold a model reset around it.
void TViewClientFilter::Restart() {
  fShown.clear();
  fNext = 0;
  fCandidates.reset();
  if (!fSearch || !List()) return;
  fShown.reserve(kPage);
  fMatcher.setPattern(fText);
  // Keys are joined by the separator: a text holding it would match across two of them.
  fCandidates = fText.contains(TViewClientList::kSeparator) ? std::span<const int>() : List()->Candidates(fText);
  Scan(fShown, fNext, kPage);
}

size_t TViewClientFilter::CandidateCount() const {
  if (!List()) return 0;
  return fCandidates ? fCandidates->size() : size_t(List()->rowCount());
}

// Decides on one source row: it needs an account, must not be hidden unless the search asked for
// hidden ones, and its keys must contain the text.
bool TViewClientFilter::Accepts(int row) const {
  const TViewClientList* m = List();
  if (!m->HasAccount(row) || (!fWithHidden && m->Hidden(row))) return false;
  // An empty text finds every client with one of the four set.
  const QStringView keys = m->SearchKeys(row);
  return !keys.isEmpty() && fMatcher.indexIn(keys) >= 0;
}

// Moves `next` through the candidates until `into` holds `want` rows or the candidates run out.
// `next` also steps past rejected rows, so a later call goes on where this one stopped. Both
// belong to the caller, which lets ListedRows scan ahead without changing the model.
void TViewClientFilter::Scan(std::vector<int>& into, size_t& next, size_t want) const {
  const size_t n = CandidateCount();
  const int* rows = fCandidates ? fCandidates->data() : nullptr;
  while (next < n && into.size() < want) {
    const int row = rows ? rows[next] : int(next);
    ++next;
    if (Accepts(row)) into.push_back(row);
  }
}

// All rows the list stands for, including matches not paged in yet. The search is finished on
// copies of the shown rows and the cursor, so no rows are inserted into the view.
std::vector<int> TViewClientFilter::ListedRows() const {
  if (!fSearch) {
    std::vector<int> all(size_t(List() ? List()->rowCount() : 0));
    for (size_t i = 0; i < all.size(); ++i) all[i] = int(i);
    return all;
  }
  std::vector<int> rows = fShown;
  size_t next = fNext;
  Scan(rows, next, std::numeric_limits<size_t>::max());
  return rows;
}

// Pages in the remaining matches. Each round moves the cursor past at least one candidate, so the
// loop ends.
void TViewClientFilter::FetchAll() {
  while (canFetchMore({})) fetchMore({});
}

bool TViewClientFilter::canFetchMore(const QModelIndex& parent) const {
  return !parent.isValid() && fSearch && fNext < CandidateCount();
}

void TViewClientFilter::fetchMore(const QModelIndex& parent) {
  if (!canFetchMore(parent)) return;
  std::vector<int> more;
  size_t next = fNext;
  // The matches are gathered first because beginInsertRows needs their exact number before fShown
  // grows.
  Scan(more, next, kPage);
  fNext = next;
  // An empty page means the candidates ran out. The cursor has been moved already, so canFetchMore
  // now says no and the view stops asking.
  if (more.empty()) return;
  const int first = int(fShown.size());
  beginInsertRows({}, first, first + int(more.size()) - 1);
  fShown.insert(fShown.end(), more.begin(), more.end());
  endInsertRows();
}

QModelIndex TViewClientFilter::index(int row, int column, const QModelIndex& parent) const {
  if (parent.isValid() || row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return {};
  return createIndex(row, column);
}

int TViewClientFilter::rowCount(const QModelIndex& parent) const {
  if (parent.isValid() || !List()) return 0;
  return fSearch ? int(fShown.size()) : List()->rowCount();
}

int TViewClientFilter::columnCount(const QModelIndex& parent) const {
  return parent.isValid() || !List() ? 0 : List()->columnCount();
}

bool TViewClientFilter::hasChildren(const QModelIndex& parent) const { return !parent.isValid() && rowCount() > 0; }

// The way from a grid row to a row of the client list. During a search the row is looked up in
// fShown; otherwise the two numbers are equal.
QModelIndex TViewClientFilter::mapToSource(const QModelIndex& proxy) const {
  if (!proxy.isValid() || proxy.model() != this || proxy.row() >= rowCount()) return {};
  return List()->index(fSearch ? fShown[size_t(proxy.row())] : proxy.row(), proxy.column());
}

QModelIndex TViewClientFilter::mapFromSource(const QModelIndex& source) const {
  if (!source.isValid() || source.model() != sourceModel()) return {};
  if (!fSearch) return index(source.row(), source.column());
  // fShown is in ascending source order because the candidates are, so a binary search will do. A
  // row that does not match, or is not paged in yet, has no index here.
  const auto it = std::lower_bound(fShown.begin(), fShown.end(), source.row());
  if (it == fShown.end() || *it != source.row()) return {};
  return index(int(it - fShown.begin()), source.column());
}

// The columns are the same in both models, so the list is asked directly. That gives headings even
// when no row is shown.
QVariant TViewClientFilter::headerData(int section, Qt::Orientation o, int role) const {
  return List() ? List()->headerData(section, o, role) : QVariant();
}

// ---- the transactions grid's filters ----

void TTransFilter::SetOrderPrefix(const QString& text) {
  // The typed text is cut at its first apostrophe, as the grid filters always were.
  fOrder = text.left(text.indexOf('\'') < 0 ? text.size() : text.indexOf('\'')).toUpper();
  // Runs the filter again over the rows already loaded; nothing is read from the database.
  invalidateFilter();
}

void TTransFilter::SetStatus(const QString& status) {
  fStatus = status;
  invalidateFilter();
}

// Both filters must pass, and an empty one lets every row through. The order number is compared by
// its beginning, the status as a whole, both without regard to case. The source has to be a
// TTransModel.
bool TTransFilter::filterAcceptsRow(int row, const QModelIndex&) const {
  const RTransRow& r = static_cast<const TTransModel*>(sourceModel())->Rows()[size_t(row)];
  if (!fOrder.isEmpty() && !r.OrderNumber.toUpper().startsWith(fOrder)) return false;
  if (!fStatus.isEmpty() && r.Status.compare(fStatus, Qt::CaseInsensitive) != 0) return false;
  return true;
}

// The rows that pass the filters, in grid order, for totals that must match what is on screen.
std::vector<RTransRow> TTransFilter::Shown() const {
  std::vector<RTransRow> rows;
  const auto* m = static_cast<const TTransModel*>(sourceModel());
  for (int r = 0; r < rowCount(); ++r) rows.push_back(m->Rows()[size_t(mapToSource(index(r, 0)).row())]);
  return rows;
}

// ---- the screen ----

TViewClientF::TViewClientF(QWidget* owner) : platform::Form(owner, Qt::Dialog) {
  setObjectName("ViewClientF");
  setWindowTitle("Clients");
  ClientFilter.setSourceModel(&Clients);
  TransFilter.setSourceModel(&Trans);

  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(4, 4, 4, 4);
  MainMenu = new QMenuBar(this);
  root->setMenuBar(MainMenu);
  ToolBar1 = new QToolBar(this);
  root->addWidget(ToolBar1);

  auto* body = new QHBoxLayout;
  root->addLayout(body, 1);

  // The search bar.
  SearchPanel = new QWidget(this);
  SearchPanel->setObjectName("SearchPanel");
  SearchPanel->setMaximumWidth(260);
  auto* side = new QVBoxLayout(SearchPanel);
  side->setContentsMargins(0, 0, 0, 0);
  auto* periodBox = new QGroupBox(SearchPanel);
  auto* pg = new QGridLayout(periodBox);
  StartDateEdit = ReadOnly(periodBox, "StartDateEdit");
  EndDateEdit = ReadOnly(periodBox, "EndDateEdit");
  Button3 = new QPushButton("Go", periodBox);
  Button3->setObjectName("Button3");
  DebitBox = new QCheckBox("View Debit only", periodBox);
  DebitBox->setObjectName("DebitBox");
  CreditBox = new QCheckBox("View Credit only", periodBox);
  CreditBox->setObjectName("CreditBox");
  AllClients = new QRadioButton("For all clients", periodBox);
  AllClients->setObjectName("AllClients");
  SelectedClients = new QRadioButton("For Selected Client", periodBox);
  SelectedClients->setObjectName("SelectedClients");
  SelectedClients->setChecked(true);
  pg->addWidget(new QLabel("Start Date", periodBox), 0, 0);
  pg->addWidget(StartDateEdit, 0, 1);
  pg->addWidget(new QLabel("End Date", periodBox), 1, 0);
  pg->addWidget(EndDateEdit, 1, 1);
  pg->addWidget(Button3, 2, 1);
  pg->addWidget(DebitBox, 3, 0, 1, 2);
  pg->addWidget(CreditBox, 4, 0, 1, 2);
  pg->addWidget(AllClients, 5, 0, 1, 2);
  pg->addWidget(SelectedClients, 6, 0, 1, 2);
  side->addWidget(periodBox);

  auto* findBox = new QGroupBox(" Find ", SearchPanel);
  auto* fg = new QGridLayout(findBox);
  SearchField = new QComboBox(findBox);
  SearchField->setObjectName("SearchField");
  SearchField->addItems({"Last Name", "First Name", "Company", "ClientID", "Tel", "Cel", "Fax", "Street", "City"});
  FindEdit = new QLineEdit(findBox);
  FindEdit->setObjectName("FindEdit");
  KeyButton = new QPushButton("Key", findBox);
  UndoButton = new QPushButton("undo", findBox);
  OrdNEdit = new QLineEdit(findBox);
  OrdNEdit->setObjectName("OrdNEdit");
  invEdit = new QLineEdit(findBox);
  invEdit->setObjectName("invEdit");
  StatementDate = new QDateEdit(findBox);
  StatementDate->setObjectName("StatementDate");
  StatementDate->setCalendarPopup(true);
  StatementDate->setDisplayFormat("yyyy-MM-dd");
  RefEdit = new QLineEdit(findBox);
  RefEdit->setObjectName("RefEdit");
  NameBox = new QComboBox(findBox);
  NameBox->setObjectName("NameBox");
  int row = 0;
  // Puts a label and its control on the next grid row. The counter is shared with the rows placed
  // by hand below, so the order of the calls is the order on screen.
  const auto add = [&](const char* label, QWidget* w) {
    fg->addWidget(new QLabel(label, findBox), row, 0);
    fg->addWidget(w, row++, 1);
  };
  add("Search on field", SearchField);
  add("Field...", FindEdit);
  auto* keys = new QHBoxLayout;
  keys->addWidget(KeyButton);
  keys->addWidget(UndoButton);
  fg->addLayout(keys, row++, 1);
  add("Order No:", OrdNEdit);
  add("Invoice No:", invEdit);
  add("Statement Date", StatementDate);
  fg->addWidget(new QLabel("Reference (Payment)", findBox), row++, 0, 1, 2);
  fg->addWidget(RefEdit, row++, 0, 1, 2);
  fg->addWidget(new QLabel("Payments processed by", findBox), row++, 0, 1, 2);
  fg->addWidget(NameBox, row++, 0, 1, 2);
  side->addWidget(findBox);
  side->addStretch(1);
  body->addWidget(SearchPanel);

  // The right side: status, clients, ageing, totals and the two ledger grids.
  auto* right = new QVBoxLayout;
  body->addLayout(right, 1);
  auto* statusRow = new QHBoxLayout;
  statusRow->addWidget(new QLabel("CLIENTS STATUS", this));
  StatusText = new QLabel(this);
  StatusText->setObjectName("StatusText");
  TermsText = new QLabel(this);
  TermsText->setObjectName("TermsText");
  statusRow->addWidget(StatusText);
  statusRow->addSpacing(20);
  statusRow->addWidget(TermsText);
  statusRow->addStretch(1);
  right->addLayout(statusRow);

  ClientGrid = new QTableView(this);
  ClientGrid->setObjectName("ClientGrid");
  ClientGrid->setModel(&ClientFilter);
  ClientGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  ClientGrid->setSelectionMode(QAbstractItemView::ExtendedSelection);
  ClientGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ClientGrid->verticalHeader()->hide();
  ClientGrid->installEventFilter(this);

  auto* ageRow = new QGridLayout;
  const char* ageTitles[] = {"> 150 Day's ", "120 Day's", "90 Day's", "60 Day's", "30 Day's", "Current", "TOTAL"};
  // Start of each age group in days, in the order of the titles; -1 marks the total, whose title
  // opens no period. AccStatusOk fills the boxes in this same order.
  const int ageDays[] = {150, 120, 90, 60, 30, 0, -1};
  for (int i = 0; i < 7; ++i) {
    auto* title = new QPushButton(QString::fromLatin1(ageTitles[i]), this);
    title->setFlat(true);
    AgeEdits[size_t(i)] = ReadOnly(this, "AgeEdit");
    AgeEdits[size_t(i)]->setObjectName(QStringLiteral("AgeEdit%1").arg(i));
    AgeEdits[size_t(i)]->setAlignment(Qt::AlignRight);
    ageRow->addWidget(title, 0, i);
    ageRow->addWidget(AgeEdits[size_t(i)], 1, i);
    if (ageDays[i] >= 0)
      connect(title, &QPushButton::clicked, this,
              Safe([this, d = ageDays[i]] { ViewAgePeriod(d, StatementDate->date(), true); }));
  }
  StatementButton = new QPushButton("Statement", this);
  ageRow->addWidget(StatementButton, 1, 7);

  auto* totalsRow = new QHBoxLayout;
  CaptionLabel = new QLabel(this);
  CaptionLabel->setObjectName("CaptionLabel");
  CreditText = new QLabel(this);
  CreditText->setObjectName("CreditText");
  TotalText = new QLabel(this);
  TotalText->setObjectName("TotalText");
  PaymentText = new QLabel(this);
  PaymentText->setObjectName("PaymentText");
  DiscText = new QLabel(this);
  DiscText->setObjectName("DiscText");
  SumInv = ReadOnly(this, "SumInv");
  SumInv->setPlaceholderText("Sum Inv");
  SumPayment = ReadOnly(this, "SumPayment");
  SumPayment->setPlaceholderText("Sum Payment");
  SumInv->setMaximumWidth(110);
  SumPayment->setMaximumWidth(110);
  AllocateButton = new QPushButton("Allocate Payment", this);
  TransNotesButton = new QPushButton("Transactions and Notes", this);
  for (QWidget* w : std::initializer_list<QWidget*>{CaptionLabel, CreditText, TotalText, SumInv, PaymentText,
                                                    DiscText, SumPayment, AllocateButton, TransNotesButton})
    totalsRow->addWidget(w);
  InfoLabel = new QLabel(this);
  InfoLabel->setObjectName("Info");

  TransGrid = new QTableView(this);
  TransGrid->setObjectName("TransGrid");
  TransGrid->setModel(&TransFilter);
  PaymentGrid = new QTableView(this);
  PaymentGrid->setObjectName("PaymentGrid");
  PaymentGrid->setModel(&Payments);
  for (QTableView* g : {TransGrid, PaymentGrid}) {
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::ExtendedSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    g->installEventFilter(this);
  }
  auto* ledger = new QSplitter(Qt::Horizontal, this);
  ledger->addWidget(TransGrid);
  ledger->addWidget(PaymentGrid);

  auto* split = new QSplitter(Qt::Vertical, this);
  split->addWidget(ClientGrid);
  auto* lower = new QWidget(split);
  auto* lowerLayout = new QVBoxLayout(lower);
  lowerLayout->setContentsMargins(0, 0, 0, 0);
  lowerLayout->addLayout(ageRow);
  lowerLayout->addLayout(totalsRow);
  lowerLayout->addWidget(InfoLabel);
  lowerLayout->addWidget(ledger, 1);
  split->addWidget(lower);
  right->addWidget(split, 1);

  BuildMenus();

  connect(FindEdit, &QLineEdit::textChanged, this, Safe([this] { FindEditChange(); }));
  connect(FindEdit, &QLineEdit::returnPressed, this, Safe([this] { Button4Click(); }));
  connect(SearchField, &QComboBox::activated, this, Safe([this] { FindEdit->setFocus(); }));
  connect(KeyButton, &QPushButton::clicked, this, Safe([this] { Button4Click(); }));
  connect(UndoButton, &QPushButton::clicked, this, Safe([this] { Button5Click(); }));
  // The selection model was made by setModel above. Giving the grid another model would replace
  // it, and this connection would no longer serve the grid.
  connect(ClientGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          Safe([this] { ClientGridCellClick(); }));
  connect(ClientGrid, &QTableView::doubleClicked, this, Safe([this] { ClientGridDblClick(); }));
  // The radio buttons and check boxes use clicked, not toggled, so code that sets them does not
  // start their handlers.
  connect(AllClients, &QRadioButton::clicked, this, Safe([this] { AllClientsClick(); }));
  connect(SelectedClients, &QRadioButton::clicked, this, Safe([this] { SelectedClientsClick(); }));
  connect(Button3, &QPushButton::clicked, this, Safe([this] { Button3Click(); }));
  connect(DebitBox, &QCheckBox::clicked, this, Safe([this] { DebitBoxClick(); }));
  connect(CreditBox, &QCheckBox::clicked, this, Safe([this] { CreditBoxClick(); }));
  connect(OrdNEdit, &QLineEdit::textChanged, this, Safe([this] { OrdNEditChange(); }));
  connect(OrdNEdit, &QLineEdit::returnPressed, this, Safe([this] { OrdNEditChange(); }));
  connect(invEdit, &QLineEdit::returnPressed, this, Safe([this] { invEditKeyDown(); }));
  connect(RefEdit, &QLineEdit::returnPressed, this, Safe([this] { RefEditKeyDown(); }));
  connect(StatementDate, &QDateEdit::editingFinished, this, Safe([this] { AccStatusOk(); }));
  // Picking a day in the drop-down closes it: the status follows the new date.
  connect(StatementDate->calendarWidget(), &QCalendarWidget::clicked, this, Safe([this] { AccStatusOk(); }));
  connect(NameBox, &QComboBox::activated, this, Safe([this] { NameBoxClick(); }));
  connect(StatementButton, &QPushButton::clicked, this, Safe([this] { StatementPrint(false); }));
  connect(AllocateButton, &QPushButton::clicked, this, Safe([this] { AllocateButtonClick(); }));
  connect(TransNotesButton, &QPushButton::clicked, this, Safe([this] { Productlist1Click(); }));
  connect(TransGrid, &QTableView::clicked, this, Safe([this] { TransGridCellClick(); }));
  connect(TransGrid, &QTableView::doubleClicked, this, Safe([this] { TransGridDblClick(); }));
  connect(PaymentGrid, &QTableView::clicked, this, Safe([this] { PaymentGridCellClick(); }));

  // FormCreate
  StatementDate->setDate(GetStatementDate());
  ViewClientF = this;
}

TViewClientF::~TViewClientF() {
  if (ViewClientF == this) ViewClientF = nullptr;
}

QSqlDatabase TViewClientF::Db() const { return dmDBConnection->QueltoDBConnection.Db(); }

void TViewClientF::NotAvailable(const QString& pCommand) { TMainForm::ScreenNotAvailable(pCommand); }

void TViewClientF::BuildPeriodMenu() {
  PeriodMenu = new QMenu(this);
  auto* group = new QActionGroup(PeriodMenu);
  // The order matters, because ViewAgePeriod ticks an entry by its position. The action group lets
  // only one entry be ticked at a time, and "&&" shows as a single ampersand.
  const std::pair<const char*, int> periods[] = {{"Current", 0},     {"30-60 Days", 30},   {"60-90 Days", 60},
                                                 {"90-120 Days", 90}, {"120-150 Days", 120}, {"150 && Over", 150}};
  for (const auto& [caption, days] : periods) {
    QAction* a = PeriodMenu->addAction(caption);
    a->setCheckable(true);
    group->addAction(a);
    connect(a, &QAction::triggered, this, Safe([this, d = days] { ViewAgePeriod(d, StatementDate->date(), true); }));
  }
  PeriodMenu->addSeparator();
  connect(PeriodMenu->addAction("Payments for period"), &QAction::triggered, this, Safe([this] { DateSearch(true); }));
}

void TViewClientF::BuildMenus() {
  // Adds an entry by its caption. BuiltCommand is asked for the caption with "&&" reduced to "&";
  // when it returns a function, that is connected, otherwise the entry goes to NotAvailable.
  const auto later = [this](QMenu* m, const char* caption) {
    const QString c = QString::fromLatin1(caption).replace("&&", "&");
    if (std::function<void()> run = BuiltCommand(c)) {
      connect(m->addAction(caption), &QAction::triggered, this, Safe(std::move(run)));
      return;
    }
    connect(m->addAction(caption), &QAction::triggered, this, [this, c] { NotAvailable(c); });
  };
  QMenu* file = MainMenu->addMenu("File");
  QMenu* exp = file->addMenu("Export");
  later(exp, "Client Data");
  later(file, "Vosk Payments");
  connect(file->addAction("Exit"), &QAction::triggered, this, Safe([this] { Exit1Click(); }));
  QMenu* edit = MainMenu->addMenu("Edit");
  for (const char* c : {"Add/Edit client", "Edit client", "Company => Uppercase", "Company => Lowercase",
                        "Contact => Uppercase", "Contact => Lowercase"})
    later(edit, c);
  QMenu* accType = edit->addMenu("Account Type");
  later(accType, "COD");
  later(accType, "Account");
  QMenu* priceCat = edit->addMenu("Set Price Category");
  for (const char* c : {"Retail", "Wholesale 1", "Wholesale 2", "Wholesale 3"}) later(priceCat, c);
  QMenu* view = MainMenu->addMenu("View");
  connect(view->addAction("View All"), &QAction::triggered, this, Safe([this] { ViewAll1Click(); }));
  Searchbar1 = view->addAction("Search bar");
  Searchbar1->setCheckable(true);
  Searchbar1->setChecked(true);
  connect(Searchbar1, &QAction::triggered, this, [this] {
    // The check is toggled by the handler, not by the click.
    Searchbar1->setChecked(!Searchbar1->isChecked());
    Searchbar1Click();
  });
  for (const char* c : {"Birthdays", "Transaction", "Cash flow", "Client info"}) later(view, c);
  // Built before the lines below, which share its period entries with the View menu and hang the
  // whole menu on the tool bar. Shared actions keep the tick the same in both places.
  BuildPeriodMenu();
  view->addSeparator();
  for (QAction* a : PeriodMenu->actions())
    if (a->isCheckable()) view->addAction(a);
  QMenu* options = MainMenu->addMenu("Options");
  later(options, "Received Payment");
  StateCurrent = options->addAction("Statement Auto Select");
  StateCurrent->setCheckable(true);
  StateCurrent->setChecked(true);
  for (const char* c : {"Export all to CSV", "Export Statement", "Link Invoice To Client"}) later(options, c);
  later(options->addMenu("Finger"), "Enrol Client Fingerprint");
  QMenu* reports = MainMenu->addMenu("Reports");
  QMenu* aging = reports->addMenu("Client Aging - Outstanding");
  later(aging, "Preview all Outstanding ");
  later(aging, "Print all Outstanding ");
  ShowAllClientsReport = aging->addAction("Report - Show all clients");
  ShowAllClientsReport->setCheckable(true);
  for (const bool fromStart : {true, false}) {
    QMenu* m = reports->addMenu(fromStart ? "Client totals ending on" : "Client totals for period");
    for (const bool print : {false, true})
      connect(m->addAction(print ? "Print Report" : "Preview Report"), &QAction::triggered, this,
              Safe([this, print, fromStart] { Debtors_Report(print, fromStart); }));
  }
  for (const char* c : {"Preview Statement", "Print Statement", "Print ALL Statements", "Client Sales and Notes",
                        "Status Report Preview", "Status Report Print", "Print clients", "Print Options"})
    later(reports, c);
  QMenu* help = MainMenu->addMenu("Help");
  connect(help->addAction("Online Help"), &QAction::triggered, this, Safe([this] { ViewOnlineHelp1Click(); }));

  // Tool bar.
  const auto tool = [this](const char* hint, std::function<void()> run) {
    QAction* a = ToolBar1->addAction(hint);
    a->setToolTip(hint);
    connect(a, &QAction::triggered, this, Safe(std::move(run)));
    return a;
  };
  tool("New client", [this] { ClientDetails1Click(); });
  tool("Preview statement", [this] { StatementPrint(false); });
  tool("Print statement", [this] { StatementPrint(true); });
  tool("Print all statemets", [this] { PrintAllToolClick(); });
  tool("Select date", [this] { ToolButton10Click(); });
  QAction* period = ToolBar1->addAction("View Period");
  period->setMenu(PeriodMenu);
  // A click anywhere on the button opens the menu, as the period action itself has no handler.
  if (auto* b = qobject_cast<QToolButton*>(ToolBar1->widgetForAction(period)))
    b->setPopupMode(QToolButton::InstantPopup);
  tool("Receive payments", [this] { PaymentRecieved2Click(); });
  tool("Calculator", [this] { ToolButton1Click(); });

  // Pop-up menus.
  ClientGrid->setContextMenuPolicy(Qt::CustomContextMenu);
  auto* clientMenu = new QMenu(this);
  for (const char* c : {"Edit details", "Receive Payment", "Client Info", "Preview Statement", "Print Statement",
                        "Activate Account", "Close Account", "Delete client", "Merge Client"})
    later(clientMenu, c);
  connect(clientMenu->addAction("Select all rows"), &QAction::triggered, this, Safe([this] { Selectallrows1Click(); }));
  connect(clientMenu->addAction("Export to CSV"), &QAction::triggered, this, Safe([this] { ExporttoCSV1Click(); }));
  later(clientMenu->addMenu("More"), "Avg client discount");
  connect(ClientGrid, &QWidget::customContextMenuRequested, clientMenu,
          [this, clientMenu](const QPoint& p) { clientMenu->popup(ClientGrid->viewport()->mapToGlobal(p)); });
  PaymentGrid->setContextMenuPolicy(Qt::CustomContextMenu);
  auto* payMenu = new QMenu(this);
  QMenu* alloc = payMenu->addMenu("Payment Allocation");
  for (const char* c : {"Set invoice number", "Select invoice", "Set payment allocation date", "Split payment"})
    later(alloc, c);
  connect(payMenu->addAction("Find transactions.."), &QAction::triggered, this,
          Safe([this] { FindTransactions1Click(); }));
  connect(payMenu->addAction("Payments for period"), &QAction::triggered, this, Safe([this] { DateSearch(true); }));
  for (const char* c : {"Remove payment", "Edit receive date", "Edit description", "Edit reference",
                        "Preview report", "Print report", "Edit category"})
    later(payMenu, c);
  connect(payMenu->addAction("Select all rows"), &QAction::triggered, this, Safe([this] { Selectallrows3Click(); }));
  connect(payMenu->addAction("Export to CSV"), &QAction::triggered, this, Safe([this] { ExporttoCSV3Click(); }));
  connect(PaymentGrid, &QWidget::customContextMenuRequested, payMenu,
          [this, payMenu](const QPoint& p) { payMenu->popup(PaymentGrid->viewport()->mapToGlobal(p)); });
  TransGrid->setContextMenuPolicy(Qt::CustomContextMenu);
  auto* transMenu = new QMenu(this);
  later(transMenu, "Allocate Payment");
  connect(transMenu->addAction("Find payment info"), &QAction::triggered, this, Safe([this] { FindPayment1Click(); }));
  connect(transMenu->addAction("Payments for period"), &QAction::triggered, this, Safe([this] { DateSearch(true); }));
  for (const char* c : {"Change order number", "Transaction details...", "Export invoice", "Delete Vosk Invoice"})
    later(transMenu, c);
  connect(transMenu->addAction("Select all rows"), &QAction::triggered, this, Safe([this] { Selectallrows2Click(); }));
  connect(transMenu->addAction("Export to csv"), &QAction::triggered, this, Safe([this] { Exporttocsv2Click(); }));
  transMenu->addAction("Change Acc No ");  // no action
  connect(TransGrid, &QWidget::customContextMenuRequested, transMenu,
          [this, transMenu](const QPoint& p) { transMenu->popup(TransGrid->viewport()->mapToGlobal(p)); });
}

void TViewClientF::FormShow() {
  // A database error is told and leaves the list as it is until the next reload.
  try {
    DoFormShow();
  } catch (const std::exception& e) {
    platform::MessageDlg(QString::fromLocal8Bit(e.what()), platform::MsgType::Error, platform::mbOK);
  }
}

// Sets the opening state: today as the period, all clients loaded, then a search with the text in
// the Find box, which leaves clients without an account out of the list. The outstanding report
// follows only when the caller asked for it.
void TViewClientF::DoFormShow() {
  fEnrollFinger = false;
  StartDate = QDateTime(platform::Clock::Date(), QTime(0, 0));
  EndDate = StartDate;
  ShowPeriod();
  UpdateClientGrid();
  SearchField->setCurrentText("Company");
  setCaption();
  FindEditChange();
  if (ShowAllOutStanding) Debtors_Outstanding(false, false, SaveAllOutStanding);
  LoadUsers();
}

void TViewClientF::FormClose() {
  ClientFilter.ShowAll();
  TransFilter.SetOrderPrefix(QString());
  TransFilter.SetStatus(QString());
}

void TViewClientF::ShowPeriod() {
  StartDateEdit->setText(QLocale().toString(StartDate.date(), QLocale::ShortFormat));
  EndDateEdit->setText(QLocale().toString(EndDate.date(), QLocale::ShortFormat));
}

void TViewClientF::LoadUsers() {
  NameBox->clear();
  // The blank first entry carries -1 and stands for no user; NameBoxClick ignores it.
  NameBox->addItem(QString(), -1);
  QSqlQuery q = ExecSql(Db(), "select USERID, trim(coalesce(FIRSTNAME, '') || ' ' || coalesce(LASTNAME, '')) from "
                              "USERS where UACTIVE = true order by FIRSTNAME");
  while (q.next()) NameBox->addItem(q.value(1).toString(), q.value(0).toInt());
  NameBox->setCurrentIndex(0);
}

// Gives the row in the loaded list, not in the grid. Without a current row the first shown client
// counts as selected, so with no client shown the result is -1.
int TViewClientF::SelectedRow() const {
  QModelIndex i = ClientGrid->currentIndex();
  if (!i.isValid() && ClientFilter.rowCount() > 0) i = ClientFilter.index(0, 0);
  return i.isValid() ? ClientFilter.mapToSource(i).row() : -1;
}

int TViewClientF::SelectedClientID() const {
  const int r = SelectedRow();
  return r < 0 ? 0 : Clients.Field(r, "CLIENTID").toInt();
}

void TViewClientF::UpdateClientGrid() {
  platform::WaitCursor wait;
  Clients.Load(Db());
  ClientFilter.ShowAll();
  if (ClientFilter.rowCount() > 0) ClientGrid->setCurrentIndex(ClientFilter.index(0, 0));
}

void TViewClientF::FindEditChange() {
  if (SearchField->currentText().isEmpty()) {
    platform::MessageDlg("Select a search field!", platform::MsgType::Information, platform::mbOK);
    SearchField->setFocus();
    return;
  }
  ClientFilter.Search(FindEdit->text());
  if (ClientFilter.rowCount() > 0) ClientGrid->setCurrentIndex(ClientFilter.index(0, 0));
  // Called directly as well: when nothing matches, no row becomes current and the boxes would keep
  // the figures of the client before.
  AccStatusOk();
}

void TViewClientF::ViewAll1Click() {
  NameBox->setCurrentIndex(0);
  UpdateClientGrid();
  AccStatusOk();
}

void TViewClientF::setCaption() {
  if (AllClients->isChecked()) {
    CaptionLabel->setText("Transactions for all clients");
    return;
  }
  const int r = SelectedRow();
  const QString company = Clients.Field(r, "COMPANY");
  CaptionLabel->setText(!company.isEmpty() ? company
                                           : Clients.Field(r, "LASTNAME") + " " + Clients.Field(r, "FIRSTNAME"));
}

// Recomputes the ageing of the selected client at the statement date and shows it with the
// account's status and terms. It also runs with no client selected, then with id 0 and empty
// fields, and always returns true.
bool TViewClientF::AccStatusOk() {
  platform::WaitCursor wait;
  repaint();
  const int r = SelectedRow();
  const RClientAgeing a =
      GetTotals(Db(), SelectedClientID(), StatementDate->date(), MainForm ? MainForm->System_StartDate : QDate());
  DP_Total = a.DTotal;
  Cur_P_Total = a.CurTotal;
  Day_30 = a.Day30;
  Day_60 = a.Day60;
  Day_90 = a.Day90;
  Day_120 = a.Day120;
  Day_150 = a.Day150;
  const Currency shown[] = {Day_150, Day_120, Day_90, Day_60, Day_30, Cur_P_Total, DP_Total};
  for (size_t i = 0; i < 7; ++i) AgeEdits[i]->setText(MoneyText(shown[i]));
  const RAccountLine line =
      AccountLine(Clients.Field(r, "DAYACCOUNT").toInt(), Currency::Parse(Clients.Field(r, "CREDITLIMIT")).value_or(Currency()),
                  Clients.Field(r, "STATUS"), a);
  StatusText->setText(line.Status);
  StatusText->setStyleSheet(line.Red ? "color: red; font-weight: bold" : "color: black; font-weight: bold");
  TermsText->setText(line.Terms);
  return true;
}

void TViewClientF::ClientGridCellClick() { AccStatusOk(); }

void TViewClientF::AllClientsClick() {
  DateSearch(false);
  TransSearch();
}

void TViewClientF::SelectedClientsClick() { AllClientsClick(); }

void TViewClientF::OrdNEditChange() { TransFilter.SetOrderPrefix(OrdNEdit->text()); }

void TViewClientF::NameBoxClick() {
  const int uid = NameBox->currentData().toInt();
  if (NameBox->currentText().isEmpty() || uid < 0) return;
  InfoLabel->setText("Client payments by date done by: " + NameBox->currentText());
  Payments.SetRows(LoadPayments(Db(), {RPaymentQuery::ByUser, StartDate.date(), EndDate.date(), uid, {}}));
  setCaption();
  PaymentTotal();
}

void TViewClientF::ToolButton10Click() {
  TSelectDateForm picker(this);
  if (picker.ShowModal() != platform::mrCancel) {
    StartDate = picker.StartDate;
    EndDate = picker.EndDate;
    DateSearch(false);
    TransSearch();
    SearchPanel->show();
  }
  ShowPeriod();
}

void TViewClientF::Searchbar1Click() {
  Searchbar1->setChecked(!Searchbar1->isChecked());
  SearchPanel->setVisible(Searchbar1->isChecked());
}

// Loads the payments grid for the period in StartDate and EndDate. For all clients, DownDate picks
// which of a payment's dates is tested: true the period date, false the received date.
void TViewClientF::DateSearch(bool DownDate) {
  // A period search is not limited to one user. Setting the index in code does not send activated,
  // so NameBoxClick does not run.
  NameBox->setCurrentIndex(0);
  if (MainForm) MainForm->RefreshAllTables();
  const QDate s = StartDate.date(), e = EndDate.date();
  if (AllClients->isChecked()) {
    Payments.SetRows(LoadPayments(Db(), {DownDate ? RPaymentQuery::AllByDown : RPaymentQuery::AllByReceived, s, e,
                                         0, {}}));
    InfoLabel->setText(DownDate ? "ALL client payments for period" : "ALL client payments for date");
    setCaption();
  }
  if (!SelectedClients->isChecked()) {
    PaymentTotal();
  } else if (Clients.rowCount() > 0 && SelectedRow() >= 0) {
    // One client's payments are chosen by their period date either way; only the label differs.
    Payments.SetRows(LoadPayments(Db(), {RPaymentQuery::ClientByDown, s, e, SelectedClientID(), {}}));
    InfoLabel->setText(DownDate ? "Client payments for period" : "Client payments for date");
    PaymentTotal();
  }
}

// Loads the transactions for the same period, then their totals. When one client is asked for and
// none is selected, the grid and the totals keep what they had.
void TViewClientF::TransSearch() {
  if (MainForm) MainForm->RefreshAllTables();
  const QDate s = StartDate.date(), e = EndDate.date();
  if (AllClients->isChecked()) {
    Trans.SetRows(LoadTransactions(Db(), {RTransQuery::AllClients, s, e, 0}));
    setTotals();
  } else if (SelectedRow() >= 0) {
    Trans.SetRows(LoadTransactions(Db(), {RTransQuery::OneClient, s, e, SelectedClientID()}));
    setTotals();
  }
  setCaption();
}

void TViewClientF::Button3Click() {
  DateSearch(false);
  TransSearch();
}

void TViewClientF::DebitBoxClick() {
  if (DebitBox->isChecked()) CreditBox->setChecked(false);
  TransFilter.SetStatus(DebitBox->isChecked() ? "debit" : QString());
}

void TViewClientF::CreditBoxClick() {
  if (CreditBox->isChecked()) DebitBox->setChecked(false);
  TransFilter.SetStatus(CreditBox->isChecked() ? "credit" : QString());
}

void TViewClientF::invEditKeyDown() {
  const QString text = invEdit->text().trimmed();
  if (text.isEmpty()) return;
  bool ok = false;
  const int inv = text.toInt(&ok);
  // Anything that is not a whole number in the int range stops here; the text is selected so that
  // the next key replaces it.
  if (!ok) {
    platform::MessageDlg("Only enter integer values", platform::MsgType::Information, platform::mbOK);
    invEdit->selectAll();
    return;
  }
  // Asked for without a client or a period. Whether the invoice was found is judged by the loaded
  // rows, not by what the grid's filters let through.
  Trans.SetRows(LoadTransactions(Db(), {RTransQuery::Invoice, {}, {}, inv}));
  if (Trans.rowCount() == 0) platform::MessageDlg("Invoice not found", platform::MsgType::Information, platform::mbOK);
}

void TViewClientF::RefEditKeyDown() {
  const QString text = RefEdit->text().trimmed();
  if (text.isEmpty()) return;
  // The reference is passed in upper case and without a period. The totals are refreshed even when
  // nothing is found, so they do not keep the former sums.
  Payments.SetRows(LoadPayments(Db(), {RPaymentQuery::Reference, {}, {}, 0, text.toUpper()}));
  if (Payments.rowCount() == 0)
    platform::MessageDlg("Reference not found", platform::MsgType::Information, platform::mbOK);
  PaymentTotal();
}

// Shows the transactions that belong to the current payment. The order and status filters are
// cleared first, or they could hide some of them.
void TViewClientF::FindTransactions1Click() {
  const QModelIndex i = PaymentGrid->currentIndex();
  if (!i.isValid()) return;
  const RPaymentRow p = Payments.Rows()[size_t(i.row())];
  TransFilter.SetOrderPrefix(QString());
  TransFilter.SetStatus(QString());
  OrdNEdit->blockSignals(true);
  OrdNEdit->clear();
  OrdNEdit->blockSignals(false);
  DebitBox->setChecked(false);
  CreditBox->setChecked(false);
  Trans.SetRows(LoadTransactions(Db(), {RTransQuery::ForPayment, {}, {}, p.PaymentID}));
  // The caption is read for the payment's own client, who need not be the one selected in the
  // client grid.
  QSqlQuery q = ExecSql(Db(), "select COMPANY, LASTNAME, FIRSTNAME from CLIENTDETAILS where CLIENTID = ?",
                        {p.ClientID});
  if (q.next())
    CaptionLabel->setText(!q.value(0).toString().isEmpty()
                              ? q.value(0).toString()
                              : q.value(1).toString() + " " + q.value(2).toString());
}

void TViewClientF::FindPayment1Click() {
  const QModelIndex i = TransGrid->currentIndex();
  if (!i.isValid()) return;
  // The grid row counts filtered rows, so it is mapped back before it indexes the loaded ones. The
  // reference stays valid because only the payments are replaced below.
  const RTransRow& t = Trans.Rows()[size_t(TransFilter.mapToSource(i).row())];
  Payments.SetRows(LoadPayments(Db(), {RPaymentQuery::ForSale, {}, {}, t.OpenTableID, {}}));
  PaymentTotal();
}

void TViewClientF::setTotals() {
  // Sums the rows that pass the filters, not all that are loaded.
  const RTransTotals t = SetTotals(TransFilter.Shown());
  CreditText->setText("Credits " + MoneyText(t.Credits));
  TotalText->setText("Total " + MoneyText(t.Total()));
}

void TViewClientF::PaymentTotal() {
  // The qualified name is needed: inside this method plain PaymentTotal would mean the method
  // itself.
  const RPaymentTotals t = clients::PaymentTotal(Payments.Rows());
  if (t.Empty) {
    PaymentText->setText("Payment " + MoneyText(Currency()));
    DiscText->setText("Disc " + MoneyText(Currency()));
    return;
  }
  DiscText->setText("Disc " + MoneyText(t.Disc));
  PaymentText->setText("Paid " + MoneyText(t.Paid));
}

void TViewClientF::ShowSelectionSums() {
  Currency inv, paid;
  for (const QModelIndex& i : TransGrid->selectionModel()->selectedRows())
    inv += Trans.Rows()[size_t(TransFilter.mapToSource(i).row())].Total;
  for (const QModelIndex& i : PaymentGrid->selectionModel()->selectedRows())
    paid += Payments.Rows()[size_t(i.row())].Amount;
  SumInv->setText(inv.Format(2));
  SumPayment->setText(paid.Format(2));
}

// Shows one client's transactions and payments for one age group counted back from STDate. ShowAll
// picks between the plain client query and the statement's query. The period boxes and the menu
// tick are brought in line afterwards. Does nothing without a client.
void TViewClientF::ViewAgePeriod(int AgeDays, const QDate& STDate, bool ShowAll) {
  if (Clients.rowCount() == 0 || SelectedRow() < 0) return;
  setCaption();
  platform::WaitCursor wait;
  // Stays -1 while the transactions are being replaced and becomes the client's id once they are
  // loaded. If the load throws, it remains -1.
  gSelectedClientID = -1;
  // Setting the radio button in code does not send clicked, so its handler is called here. The
  // transactions it loads for the old period are replaced just below.
  if (!SelectedClients->isChecked()) {
    SelectedClients->setChecked(true);
    SelectedClientsClick();
  }
  const RAgeRange p = AgePeriod(STDate, AgeDays);
  Trans.SetRows(LoadTransactions(
      Db(), {ShowAll ? RTransQuery::OneClient : RTransQuery::Statement, p.First, p.Last, SelectedClientID()}));
  gSelectedClientID = SelectedClientID();
  setTotals();
  // The oldest period has no start: the period boxes show the earliest date.
  StartDate = QDateTime(p.First.isValid() ? p.First : QDate(1899, 12, 30), QTime(0, 0));
  EndDate = QDateTime(p.Last, QTime(0, 0));
  ShowPeriod();
  // Reads the payments for the new period, so it has to follow the change of StartDate and
  // EndDate.
  DateSearch(false);
  const int index = AgeIndex(AgeDays);
  // Counts only the checkable entries; the separator and "Payments for period" are passed over.
  int k = 0;
  for (QAction* a : PeriodMenu->actions())
    if (a->isCheckable()) a->setChecked(k++ == index);
}

void TViewClientF::Exit1Click() { close(); }

void TViewClientF::ViewOnlineHelp1Click() {
  if (MainForm) MainForm->ShellOpen(MainForm->fWebsite + "queltoPOS/help/ClientManagement.html");
}

void TViewClientF::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  platform::Form::keyPressEvent(event);
}

// Returning true swallows the key, so the grid never sees it. Other events go on to the base
// class.
bool TViewClientF::eventFilter(QObject* watched, QEvent* event) {
  // The Delete key in the grids deletes nothing.
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete &&
      (watched == ClientGrid || watched == TransGrid || watched == PaymentGrid || watched == Button3))
    return true;
  return platform::Form::eventFilter(watched, event);
}

// The form lives in this stack frame while ShowModal runs. Its constructor has set ViewClientF, so
// a further call in that time returns at once; the destructor clears it on the way out.
void ShowViewClients(bool pShowAllOutStanding) {
  if (ViewClientF) return;  // one at a time
  TViewClientF form;
  form.ShowAllOutStanding = pShowAllOutStanding;
  form.setWindowState(Qt::WindowMaximized);
  form.ShowModal();
}

}  // namespace clients
