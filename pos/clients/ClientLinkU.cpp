/*
 * Lets the cashier pick the client of a sale from a list that is read from the store in pieces.
 * TClientListModel holds search keys in client id order, reads whole rows a page at a time, and
 * shows fView, which points into the keys (0 and up) or into fTail (negative) for hits found
 * beyond the keys read. Load must run first; zero-delay timers go on reading keys or searching,
 * and generation counters make outdated timers stop. TClientLink drives the model, checks the
 * account and writes the chosen client into the cash form.
 */
#include "pos/clients/ClientLinkU.h"

#include <QtCore/QEvent>
#include <QtCore/QFileInfo>
#include <QtCore/QTimer>
#include <limits>
#include <QtWidgets/QMenu>
#include <QtGui/QKeyEvent>
#include <QtGui/QStandardItemModel>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableView>

#include "platform/WaitCursor.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "pos/core/GlowButton.h"
#include "pos/core/MainUnit.h"
#include "pos/documents/ReprintU.h"
#include "pos/entry/PriceResolution.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/staff/FingerEnrolment.h"
#include "pos/tender/TenderOptionU.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

using platform::Currency;

namespace clients {

// The hooks start out empty, and calling an empty std::function throws, so the dialog tests each
// one before use and otherwise reports the screen as not available or, for reprinting, opens its
// own form.
std::function<std::optional<int>(int)> TClientLinkHooks::EditClient;
std::function<void(int)> TClientLinkHooks::ReceivePayment;
std::function<void(int)> TClientLinkHooks::ReprintInvoice;
std::function<std::optional<int>()> TClientLinkHooks::VerifyClientFinger;

// The order here is the grid's logical column order and, through LoadedFields, the order of the
// select list. The field names are also written to the column file, so renaming one makes its
// saved position and width unknown.
const QList<RClientColumn>& ClientColumns() {
  static const QList<RClientColumn> columns = {
      {"CONTACT2", "Client"}, {"PRICECATDESC", "Price"}, {"CDISC", "Fixed Disc %"}, {"CELL", "Cell"},
      {"EMAIL", "Email"}, {"COMPANY", "Company"}, {"FIRSTNAME", "First Name"}, {"LASTNAME", "Last Name"},
      {"ACCOUNTTYPE", "Type"}, {"DAYACCOUNT", "Days"}, {"CREDITLIMIT", "Credit Limit"}, {"ACCNUMBER", "Acc No"},
      {"CHARGEVAT", "VAT"}, {"STATUS", "Status"}, {"TEL", "TEL"}, {"FAX", "FAX"}, {"IDNUMBER", "IDNUMBER"},
      {"DATEOFBIRTH", "DATEOFBIRTH"}, {"WEBADDRESS", "WEBADDRESS"}, {"EMPLOYER", "EMPLOYER"},
      {"EMPLOYERTEL", "EMPLOYERTEL"}, {"PHYSICALADDRESS", "PHYSICALADDRESS"}, {"POSTALADDRESS", "POSTALADDRESS"},
      {"CITYPH", "CITYPH"}, {"STATE", "STATE"}, {"ZIPCODE", "ZIPCODE"}, {"COUNTRY", "COUNTRY"},
      {"REGISTEREDNAME", "REGISTEREDNAME"}, {"TYPEOFBUSINESS", "TYPEOFBUSINESS"}, {"VATREGNO", "VATREGNO"},
      {"COREGNO", "COREGNO"}, {"DATEEST", "DATEEST"}, {"BUILDING", "BUILDING"}, {"CITYPA", "CITYPA"},
      {"POSTALCODEPH", "POSTALCODEPH"}, {"POSTALCODEPA", "POSTALCODEPA"}, {"INITIALS", "INITIALS"},
      {"TITLE", "TITLE"}, {"ACCOUNTBALANCE", "ACCOUNTBALANCE"}, {"CLIENTTYPE", "Client Type"},
      {"POINTOFCONTACT", "Ref 1"}};
  return columns;
}

namespace {

// Fields read besides the shown columns.
const QStringList kHiddenFields = {"CLIENTID", "PRICECAT", "APPLYVOLUME", "APPLYLOYALTY", "ATT_1"};

// Booleans become "True" or "False", the texts Inv_ButtonClick compares with when it reads the
// volume and loyalty flags. A null and an empty text cannot be told apart afterwards.
QString Text(const QVariant& v) {
  if (v.isNull()) return QString();
  if (v.typeId() == QMetaType::QDate) return v.toDate().toString("yyyy-MM-dd");
  if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date().toString("yyyy-MM-dd");
  if (v.typeId() == QMetaType::Bool) return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
  return v.toString();
}

// The picker's columns read from the store, in load order; CONTACT2 and PRICECATDESC are made from them.
QStringList LoadedFields(QStringList* select) {
  // Names and select expressions are appended in step, so the position of a name in the result is
  // its column number in the query. Callers that need just the names pass null.
  QStringList fields;
  for (const RClientColumn& c : ClientColumns()) {
    const QString f = QLatin1String(c.Field);
    if (f == "CONTACT2" || f == "PRICECATDESC") continue;
    // These six come from the account row (alias a), the others from the client row (alias d). A
    // client without an account row therefore shows them empty.
    const bool account = f == "ACCOUNTTYPE" || f == "DAYACCOUNT" || f == "CREDITLIMIT" || f == "CHARGEVAT" ||
                         f == "STATUS" || f == "ACCOUNTBALANCE";
    if (select) *select << (account ? "a." : "d.") + f;
    fields << f;
  }
  for (const QString& f : kHiddenFields) {
    if (select) *select << "d." + f;
    fields << f;
  }
  return fields;
}

}  // namespace

namespace {

// The listed clients: a hidden account keeps a client out; a client without an account row has no status
// and is listed.
const char* const kListFrom =
    " from CLIENTDETAILS d left join CLIENTACCOUNTS a on a.CLIENTID = d.CLIENTID "
    "where (a.STATUS is null or lower(a.STATUS) <> 'hide')";

// The search keys' columns, after the client id: company, names and cell, then the prefix columns.
const char* const kKeyColumns[] = {"COMPANY", "FIRSTNAME", "LASTNAME", "CELL", "ACCNUMBER", "CLIENTTYPE", "POINTOFCONTACT"};

QString SelectList() {
  QStringList select;
  LoadedFields(&select);
  return "select " + select.join(", ");
}

// Places(3) gives "?, ?, ?".
QString Places(int n) {
  QStringList p;
  for (int i = 0; i < n; ++i) p << QStringLiteral("?");
  return p.join(QStringLiteral(", "));
}


}  // namespace

QString ClientListSql() { return SelectList() + kListFrom + " order by d.CLIENTID"; }

// Replaces the six letters of "select" at the start of the list with "select first" and the page
// size, so both statements share one field list. The order by client id is needed: the keys rely
// on ascending ids.
QString TClientListModel::FirstPageSql() {
  return SelectList().replace(0, 6, QStringLiteral("select first %1").arg(kPage)) + kListFrom + " order by d.CLIENTID";
}

// The last two names in fFields have no column in the query; their values are made here and
// appended, which keeps the row as long as fFields. It must not run before Load has added those
// two names.
QStringList TClientListModel::RowFields(const QSqlQuery& q) const {
  const int company = fFields.indexOf("COMPANY"), first = fFields.indexOf("FIRSTNAME"),
            last = fFields.indexOf("LASTNAME"), cat = fFields.indexOf("PRICECAT");
  QStringList row;
  row.reserve(fFields.size());
  for (int i = 0; i < fFields.size() - 2; ++i) row << Text(q.value(i));
  // A blank company gives way to the person's name: first "Ann" and last "Smith" give "Ann Smith",
  // and with an empty last name the outer trim leaves "Ann".
  const QString contact = row[company].trimmed().isEmpty()
                              ? (row[first].trimmed() + ' ' + row[last].trimmed()).trimmed()
                              : row[company];
  row << contact << entry::PriceCatName(row[cat].toInt());
  return row;
}

namespace {

// Packs the client id above eight bits of occurrence, so that two rows of one client have separate
// cache entries: client 5, second row, is 5 * 256 + 1 = 1281.
qint64 RowKey(int id, int occurrence) { return (qint64(id) << 8) | qint64(occurrence & 0xff); }

}  // namespace

// ---- search keys ----

void TClientListModel::TKeys::Clear() {
  // The room stays for the next read: giving back the memory of a large list costs more than reading its
  // first page.
  fId.resize(0);
  fOccurrence.resize(0);
  fLike.truncate(0);
  // The offset lists hold one entry more than there are keys: key i runs from entry i to entry i +
  // 1. The leading 0 is what makes this work for the first key.
  fLikeAt.resize(1);
  fLikeAt[0] = 0;
  for (int f = 0; f < 4; ++f) {
    fPrefix[f].truncate(0);
    fPrefixAt[f].resize(1);
    fPrefixAt[f][0] = 0;
  }
}

// Rows of one client must arrive next to each other, since the occurrence is counted against the
// last id alone: ids 7, 7, 9 get occurrences 0, 1, 0.
void TClientListModel::TKeys::Append(int id, const QString (&like)[4], const QString (&prefix)[3]) {
  // A key store that was never cleared has no leading 0 offset yet.
  if (fLikeAt.isEmpty()) Clear();
  fOccurrence << (!fId.isEmpty() && fId.last() == id ? fOccurrence.last() + 1 : 0);
  fId << id;
  // The separator after each field keeps a search from matching the end of one field joined to the
  // start of the next.
  for (const QString& k : like) {
    fLike += k;
    fLike += kSeparator;
  }
  fLikeAt << fLike.size();
  // Prefix slot 0 is the client id as digits, so that an id can be searched by its first digits;
  // slots 1 to 3 hold the account number, client type and point of contact.
  fPrefix[0] += QString::number(id);
  fPrefixAt[0] << fPrefix[0].size();
  for (int f = 1; f < 4; ++f) {
    fPrefix[f] += prefix[f - 1];
    fPrefixAt[f] << fPrefix[f].size();
  }
}

// Drops the last end offset first; the offset that is then last is where the removed key began,
// and the texts are cut there. There must be at least one key.
void TClientListModel::TKeys::RemoveLast() {
  fId.removeLast();
  fOccurrence.removeLast();
  fLikeAt.removeLast();
  fLike.truncate(fLikeAt.last());
  for (int f = 0; f < 4; ++f) {
    fPrefixAt[f].removeLast();
    fPrefix[f].truncate(fPrefixAt[f].last());
  }
}

// The view points into the shared text, so it must not be kept across an Append, RemoveLast or
// Clear.
QStringView TClientListModel::TKeys::Like(int i) const {
  return QStringView(fLike).sliced(fLikeAt[i], fLikeAt[i + 1] - fLikeAt[i]);
}

QStringView TClientListModel::TKeys::Prefix(int i, int field) const {
  return QStringView(fPrefix[field]).sliced(fPrefixAt[field][i], fPrefixAt[field][i + 1] - fPrefixAt[field][i]);
}

// Expects t in upper case, as the keys are stored. The result is in rising order and names a key
// once, however often the text occurs in it.
QList<int> TClientListModel::TKeys::LikeMatches(const QString& t) const {
  QList<int> keys;
  if (t.isEmpty()) {
    for (int i = 0; i < Size(); ++i) keys << i;
    return keys;
  }
  // One pass over all the keys: a hit names its key, and the search goes on after that key. No hit spans
  // two fields or two keys, since t holds no separator.
  for (qsizetype at = fLike.indexOf(t); at >= 0; at = fLike.indexOf(t, at)) {
    // The first offset beyond the hit belongs to the next key, so one less is the key itself. With
    // offsets 0, 10, 25 a hit at 12 finds entry 2 and so key 1, and the search resumes at 25.
    const int key = int(std::upper_bound(fLikeAt.begin(), fLikeAt.end(), at) - fLikeAt.begin()) - 1;
    keys << key;
    at = fLikeAt[key + 1];
  }
  return keys;
}

// ---- the list ----

// Appends the keys of the row at q: its client id in column `id`, the key columns at keyColumns (in
// kKeyColumns order).
void TClientListModel::AddKeys(TKeys& keys, const QSqlQuery& q, int id, const QList<int>& keyColumns) {
  // The first four columns are searched anywhere in the text, the last three by their beginning,
  // so the order of kKeyColumns decides how a field is searched.
  QString like[4], prefix[3];
  for (int i = 0; i < 4; ++i) like[i] = Text(q.value(keyColumns[i])).toUpper();
  for (int i = 0; i < 3; ++i) prefix[i] = Text(q.value(keyColumns[4 + i])).toUpper();
  keys.Append(q.value(id).toInt(), like, prefix);
}

// A full read may end inside a client listed twice: the rows of its last client come again with the next
// read, unless all the rows read are that client's.
void TClientListModel::TrimSplitClient(int from) {
  // from is the number of keys held before this read. When the first and last new keys differ, the
  // loop below is sure to stop at the first at the latest. New ids 4, 8, 8 leave 4, and the next
  // read starts after 4.
  if (fKeys.Size() <= from || fKeys.Id(from) == fKeys.Id(fKeys.Size() - 1)) return;
  const int cut = fKeys.Id(fKeys.Size() - 1);
  while (fKeys.Id(fKeys.Size() - 1) == cut) fKeys.RemoveLast();
}

// db is kept and called again for later reads, so whatever it captures must stay valid while the
// list is in use.
void TClientListModel::Load(std::function<QSqlDatabase()> db) {
  beginResetModel();
  // Raising both generations makes timers still waiting from an earlier load or search do nothing
  // when they fire.
  ++fGeneration;
  fDb = std::move(db);
  fKeys.Clear();
  fTail.Clear();
  fView.resize(0);
  fRows.clear();
  fMode = TView::All;
  fText.clear();
  fSearchPending = false;
  ++fSearchGeneration;
  // The key positions are looked up before the two made columns are appended; the names must be
  // complete before the first RowFields call, which counts on them.
  fFields = LoadedFields(nullptr);
  const int id = int(fFields.indexOf("CLIENTID"));
  QList<int> keyColumns;
  for (const char* c : kKeyColumns) keyColumns << int(fFields.indexOf(QLatin1String(c)));
  fFields << "CONTACT2" << "PRICECATDESC";
  try {
    QSqlQuery q = ExecSql(Db(), FirstPageSql());
    int read = 0;
    while (q.next()) {
      ++read;
      QStringList row = RowFields(q);
      QString like[4], prefix[3];
      for (int i = 0; i < 4; ++i) like[i] = row[keyColumns[i]].toUpper();
      for (int i = 0; i < 3; ++i) prefix[i] = row[keyColumns[4 + i]].toUpper();
      fKeys.Append(row[id].toInt(), like, prefix);
      const int key = fKeys.Size() - 1;
      // The first page is read with all its fields and cached, so the first screen needs no second
      // query. Later keys come without their rows.
      fRows.insert(RowKey(fKeys.Id(key), fKeys.Occurrence(key)), std::move(row));
    }
    // A short page means the store has no more; a page that is exactly full may end inside a
    // client and is trimmed.
    fKeysDone = read < kPage;
    if (!fKeysDone) TrimSplitClient(0);
  } catch (...) {
    // A failed load still has to close the model reset and must not leave keys marked as
    // outstanding, or fetching would go on from a half-read list. The caller then gets the
    // exception, with no rows listed.
    fKeysDone = true;
    endResetModel();
    throw;
  }
  for (int i = 0; i < fKeys.Size(); ++i) fView << i;
  endResetModel();
  ScheduleKeys();
}

// Reads one chunk per turn of the event loop, so typing and painting get their turn in between.
// The timer is bound to the model and does not fire once the model is destroyed.
void TClientListModel::ScheduleKeys() {
  if (fKeysDone) return;
  const int generation = fGeneration;
  QTimer::singleShot(0, this, [this, generation] {
    // A new Load has raised the generation, or a search has already read the last keys: either way
    // this chain ends here.
    if (generation != fGeneration || fKeysDone) return;
    try {
      LoadKeyChunk();
    } catch (const platform::Exception&) {
      // Read again when a search needs them; that reports what failed.
      return;
    }
    ScheduleKeys();
  });
}

// The next keys of the list; true when there are more. The rows they add are listed at once when the
// whole list is shown.
bool TClientListModel::LoadKeyChunk() {
  if (fKeysDone) return false;
  // Continues after the last key held, which after a trim is the client before the one cut off.
  // The smallest int is used when there is no key yet.
  const int after = fKeys.IsEmpty() ? std::numeric_limits<int>::min() : fKeys.Id(fKeys.Size() - 1);
  QString sql = QStringLiteral("select first %1 d.CLIENTID").arg(kKeyChunk);
  for (const char* c : kKeyColumns) sql += QStringLiteral(", d.") + QLatin1String(c);
  sql += QString(kListFrom) + " and d.CLIENTID > ? order by d.CLIENTID";
  QSqlQuery q = ExecSql(Db(), sql, {after});
  const int before = fKeys.Size();
  // Column 0 is the client id here, so the key columns are 1 to 7, unlike the positions in a full
  // row that Load uses.
  static const QList<int> keyColumns = {1, 2, 3, 4, 5, 6, 7};
  int read = 0;
  while (q.next()) {
    ++read;
    AddKeys(fKeys, q, 0, keyColumns);
  }
  q.finish();
  fKeysDone = read < kKeyChunk;
  if (!fKeysDone) TrimSplitClient(before);
  // A search in progress does not get these keys here; MemoryStep looks at them when the search
  // goes on.
  if (fMode == TView::All && fKeys.Size() > before) {
    // The last row number is inclusive: 200 rows listed and 50 new keys announce rows 200 to 249.
    beginInsertRows({}, int(fView.size()), int(fView.size()) + fKeys.Size() - before - 1);
    for (int i = before; i < fKeys.Size(); ++i) fView << i;
    endInsertRows();
  }
  return !fKeysDone;
}

// Blocks until the last key is held; an exception from a read passes to the caller, and the keys
// read up to then remain.
void TClientListModel::LoadAllKeys() {
  while (LoadKeyChunk()) {
  }
}

// A flat list: an item has no children, so nothing is fetched below one. What is outstanding
// depends on the view, keys for the whole list and store ranges for a search.
bool TClientListModel::canFetchMore(const QModelIndex& parent) const {
  if (parent.isValid()) return false;
  return fMode == TView::All ? !fKeysDone : fSearchPending;
}

void TClientListModel::fetchMore(const QModelIndex& parent) {
  if (!canFetchMore(parent)) return;
  try {
    if (fMode == TView::All) LoadKeyChunk();
    else SearchStep();
  } catch (const platform::Exception&) {
    // The next scroll or search tries again and reports what failed.
  }
}

// Looks through the rows listed and, with searchOn, reads on until the client turns up or can no
// longer come. -1 means not listed, which under a search may also be a client that does not match.
int TClientListModel::RowOf(int id, bool searchOn) {
  for (;;) {
    for (int r = 0; r < fView.size(); ++r)
      if (ViewId(fView[r]) == id) return r;
    if (!searchOn) return -1;
    if (fMode == TView::All) {
      // The whole list grows with its keys, and a client beyond the keys read may be in it.
      if (fKeysDone || (!fKeys.IsEmpty() && fKeys.Id(fKeys.Size() - 1) >= id)) return -1;
      LoadKeyChunk();
    } else {
      // A search lists clients in order: one it has looked past is not listed.
      if (!fSearchPending || fSearchedTo >= id) return -1;
      SearchStep();
    }
  }
}

// Reads on just far enough to know whether there is a row at all; a search without hits runs to
// its end before this returns false.
bool TClientListModel::HasRows() {
  while (fView.isEmpty()) {
    if (fMode == TView::All) {
      if (fKeysDone) break;
      LoadKeyChunk();
    } else {
      if (!fSearchPending) break;
      SearchStep();
    }
  }
  return !fView.isEmpty();
}

// Rebuilds the view from the keys held, without a query; keys still outstanding are added by
// LoadKeyChunk as they come. The negative entries of a search go before fTail is emptied.
void TClientListModel::ShowAll() {
  if (fMode == TView::All) return;
  beginResetModel();
  fMode = TView::All;
  fText.clear();
  fSearchPending = false;
  ++fSearchGeneration;
  fView.clear();
  for (int i = 0; i < fKeys.Size(); ++i) fView << i;
  fTail.Clear();
  endResetModel();
}

// Uses the current mode, text and prefix field, so these must be set before any key is tested.
bool TClientListModel::Matches(const TKeys& keys, int i) const {
  return fMode == TView::Prefix ? keys.Prefix(i, fPrefixField).startsWith(fText) : keys.Like(i).contains(fText);
}

// Reads the next stretch of the store for the current search and returns it without changing the
// model, so that BeginSearch can try it before giving up the old list.
TClientListModel::RStoreStep TClientListModel::ReadStoreStep() const {
  RStoreStep step;
  // Where the next range begins: the next client, so that a gap in the ids costs no empty steps.
  QSqlQuery next = ExecSql(Db(), "select first 1 CLIENTID from CLIENTDETAILS where CLIENTID > ? order by CLIENTID",
                           {fSearchedTo});
  // No client lies beyond the point reached, so the search is through.
  if (!next.next()) {
    step.SearchedTo = fSearchedTo;
    step.Through = true;
    return step;
  }
  const int from = next.value(0).toInt();
  next.finish();
  // Calculated in 64 bits, as the sum could pass the largest int. With a range of 1000, a search
  // that stood at 120 and finds 5000 as the next id covers 5000 to 5999.
  const int to = int(std::min<qint64>(std::numeric_limits<int>::max(), qint64(from) + kRange - 1));
  QString sql = QStringLiteral("select first %1 d.CLIENTID").arg(kPage);
  for (const char* c : kKeyColumns) sql += QStringLiteral(", d.") + QLatin1String(c);
  sql += QString(kListFrom) + " and d.CLIENTID >= ? and d.CLIENTID <= ? and ";
  QVariantList params{from, to};
  if (fMode == TView::Prefix) {
    // In the order of the prefix slots and of the field list in ShowPrefix, since fPrefixField
    // indexes all three. The search text is upper case already, hence upper() on the text columns.
    static const char* const kPrefixColumns[] = {"cast(d.CLIENTID as varchar(11))", "upper(d.ACCNUMBER)",
                                                 "upper(d.CLIENTTYPE)", "upper(d.POINTOFCONTACT)"};
    sql += QLatin1String(kPrefixColumns[fPrefixField]) + " starting with ?";
    params << fText;
  } else {
    sql += "(d.COMPANY containing ? or d.FIRSTNAME containing ? or d.LASTNAME containing ? or d.CELL containing ?)";
    params << fText << fText << fText << fText;
  }
  QSqlQuery q = ExecSql(Db(), sql + " order by d.CLIENTID", params);
  while (q.next()) {
    step.Ids << q.value(0).toInt();
    std::array<QString, 7> keys;
    for (int i = 0; i < 7; ++i) keys[i] = Text(q.value(1 + i)).toUpper();
    step.Keys << std::move(keys);
  }
  q.finish();
  step.SearchedTo = to;
  // Stopping short of the largest int leaves the search open; the next step then finds no further
  // client and ends it.
  step.Through = to == std::numeric_limits<int>::max();
  if (step.Ids.size() == kPage) {
    // A full page ends the step early; its last client may have more rows (two account rows), which the
    // next step reads whole, unless the page is all that client's.
    const int last = step.Ids.last();
    step.SearchedTo = last;
    step.Through = false;
    // Ids 3, 5, 9, 9 on a page of four lose both 9s and set SearchedTo to 8, so the next step
    // begins at 9. A page filled by one client is kept as it is and the search moves past that
    // client.
    if (step.Ids.first() != last) {
      while (step.Ids.last() == last) {
        step.Ids.removeLast();
        step.Keys.removeLast();
      }
      step.SearchedTo = last - 1;
    }
  }
  return step;
}

QList<int> TClientListModel::TakeStoreStep(const RStoreStep& step) {
  QList<int> added;
  for (int i = 0; i < step.Ids.size(); ++i) {
    const QString like[4] = {step.Keys[i][0], step.Keys[i][1], step.Keys[i][2], step.Keys[i][3]};
    const QString prefix[3] = {step.Keys[i][4], step.Keys[i][5], step.Keys[i][6]};
    // A row goes into the tail even when it is not listed; the view names just those that match.
    fTail.Append(step.Ids[i], like, prefix);
    // The store compares without case in its own way; the keys decide, as for the clients already read.
    if (Matches(fTail, fTail.Size() - 1)) added << -fTail.Size();
  }
  // Reaching this point commits the step: the next one starts after SearchedTo.
  fSearchedTo = step.SearchedTo;
  fSearchPending = !step.Through;
  return added;
}

// Continues the search in keys that the background read has fetched since, which saves a query.
// Starting after fSearchedTo keeps clients already looked at from being listed a second time.
QList<int> TClientListModel::MemoryStep() {
  QList<int> added;
  for (int i = fKeys.FirstAfter(fSearchedTo); i < fKeys.Size(); ++i)
    if (Matches(fKeys, i)) added << i;
  // max keeps the position from moving back when the store search is further on than the keys.
  if (!fKeys.IsEmpty()) fSearchedTo = std::max(fSearchedTo, fKeys.Id(fKeys.Size() - 1));
  // With the last key held and tested there is nothing left in the store to search.
  if (fKeysDone) fSearchPending = false;
  return added;
}

// One step of the search; true when it goes on.
bool TClientListModel::SearchStep() {
  if (!fSearchPending) return false;
  QList<int> added;
  // Keys in memory are used when they reach beyond the point searched, otherwise the store is
  // asked. Both return hits with higher ids than those listed, so appending keeps the view in id
  // order.
  if (fKeysDone || (!fKeys.IsEmpty() && fKeys.Id(fKeys.Size() - 1) > fSearchedTo)) added = MemoryStep();
  else added = TakeStoreStep(ReadStoreStep());
  if (!added.isEmpty()) {
    beginInsertRows({}, int(fView.size()), int(fView.size() + added.size()) - 1);
    fView += added;
    endInsertRows();
  }
  return fSearchPending;
}

// Goes on searching in the background, one step per turn of the event loop. A new search raises
// the generation, which ends the chain of the old one.
void TClientListModel::ScheduleSearch() {
  if (!fSearchPending) return;
  const int generation = fSearchGeneration;
  QTimer::singleShot(0, this, [this, generation] {
    if (generation != fSearchGeneration || !fSearchPending) return;
    try {
      SearchStep();
    } catch (const platform::Exception&) {
      // Searched on when the list scrolls or the cashier types again; that reports what failed.
      return;
    }
    ScheduleSearch();
  });
}

// Runs the search to its end in one go; a failing read leaves it pending, with the hits found so
// far listed.
void TClientListModel::FinishSearch() {
  while (SearchStep()) {
  }
}

// Starts a search while some keys are still unread: the keys in memory give the first hits at
// once, the store gives one step more, and timers do the rest.
void TClientListModel::BeginSearch(TView mode, const QString& text, int prefixField) {
  // Worked out on the side first: a store that fails leaves the list as it was.
  const TView oldMode = fMode;
  const QString oldText = fText;
  const int oldField = fPrefixField, oldTo = fSearchedTo;
  fMode = mode;
  fText = text;
  fPrefixField = prefixField;
  // The keys held are matched directly further down, so the store search begins after the last of
  // them.
  fSearchedTo = fKeys.IsEmpty() ? std::numeric_limits<int>::min() : fKeys.Id(fKeys.Size() - 1);
  RStoreStep step;
  try {
    step = ReadStoreStep();
  } catch (...) {
    // ReadStoreStep works from these four members, so they had to change first; here they go back,
    // and the rows, which were not touched, still fit them.
    fMode = oldMode;
    fText = oldText;
    fPrefixField = oldField;
    fSearchedTo = oldTo;
    throw;
  }
  beginResetModel();
  ++fSearchGeneration;
  fTail.Clear();
  fView.clear();
  // The text search scans the joined keys in one pass; a prefix has to be tested key by key.
  if (mode == TView::Like) fView = fKeys.LikeMatches(text);
  else
    for (int i = 0; i < fKeys.Size(); ++i)
      if (Matches(fKeys, i)) fView << i;
  // Comes after the tail is cleared, as the entries it returns count from the start of the tail.
  // It also sets whether the search is still pending, which ScheduleSearch goes by.
  fView += TakeStoreStep(step);
  endResetModel();
  ScheduleSearch();
}

void TClientListModel::ShowLike(const QString& text) {
  // The second trim removes a space that cutting to 18 characters can leave at the end. Longer
  // input finds what its first 18 characters find.
  const QString t = text.trimmed().left(18).trimmed().toUpper();
  // An empty search lists everyone, as the whole list does.
  if (t.isEmpty()) {
    ShowAll();
    return;
  }
  if (!fKeysDone && !t.contains(TKeys::kSeparator)) {
    BeginSearch(TView::Like, t, -1);
    return;
  }
  // Typing on narrows the rows of the last search; anything else looks at every client.
  QList<int> view;
  // Going from "SMI" to "SMITH" can only lose rows, so testing the listed ones is enough. That
  // holds when the earlier search was complete, and the tail must be empty because its negative
  // entries cannot index fKeys. It is worked out here because the lines below change the state it
  // tests.
  const bool narrower = fMode == TView::Like && fKeysDone && !fSearchPending && fTail.IsEmpty() && t.contains(fText);
  LoadAllKeys();
  ++fSearchGeneration;
  fSearchPending = false;
  fTail.Clear();
  if (t.contains(TKeys::kSeparator)) {
    // A separator typed in: each field on its own.
    for (int i = 0; i < fKeys.Size(); ++i) {
      const QList<QStringView> fields = fKeys.Like(i).split(TKeys::kSeparator);
      for (int f = 0; f < 4 && f < fields.size(); ++f)
        if (fields[f].contains(t)) {
          view << i;
          break;
        }
    }
  } else if (narrower) {
    for (int i : fView)
      if (fKeys.Like(i).contains(t)) view << i;
  } else {
    view = fKeys.LikeMatches(t);
  }
  // The new view is prepared in full before the reset, so a failure while reading keys does not
  // leave the model in the middle of one.
  beginResetModel();
  fMode = TView::Like;
  fText = t;
  fView = view;
  endResetModel();
}

// Lists clients whose field begins with the text, ignoring case: client id "12" finds 12, 120 and
// 1234. An empty text or an unknown field lists everyone.
void TClientListModel::ShowPrefix(const QString& field, const QString& text) {
  static const QStringList kFields = {"CLIENTID", "ACCNUMBER", "CLIENTTYPE", "POINTOFCONTACT"};
  // The position in kFields is also the prefix slot in the keys and the column number in
  // ReadStoreStep.
  const int f = int(kFields.indexOf(field.toUpper()));
  if (text.isEmpty() || f < 0) {
    ShowAll();
    return;
  }
  if (!fKeysDone) {
    BeginSearch(TView::Prefix, text.toUpper(), f);
    return;
  }
  beginResetModel();
  ++fSearchGeneration;
  fSearchPending = false;
  fTail.Clear();
  fMode = TView::Prefix;
  fText = text.toUpper();
  fPrefixField = f;
  fView.clear();
  for (int i = 0; i < fKeys.Size(); ++i)
    if (fKeys.Prefix(i, f).startsWith(fText)) fView << i;
  endResetModel();
}

// Reads the rows of the page that row `row` is on, all that are not yet read.
void TClientListModel::ReadRowsOf(int row) const {
  // Rounds down to the start of the page: with pages of 100, row 257 reads rows 200 to 299.
  // Neighbouring cells are then served from the cache.
  const int first = row - row % kPage;
  QVariantList ids;
  for (int r = first; r < std::min(int(fView.size()), first + kPage); ++r) {
    const int key = fView[r];
    // A client listed twice is asked for once, as the query returns all its rows.
    if (!fRows.contains(RowKey(ViewId(key), ViewOccurrence(key))) && !ids.contains(ViewId(key))) ids << ViewId(key);
  }
  // The list is filled up with nulls to the full page, so the statement keeps the same text
  // whatever the number of ids; a null in an "in" list matches no row.
  if (ids.isEmpty()) return;
  while (ids.size() < kPage) ids << QVariant(QMetaType(QMetaType::Int));
  const int id = int(fFields.indexOf("CLIENTID"));
  QSqlQuery q = ExecSql(Db(), SelectList() + kListFrom + " and d.CLIENTID in (" + Places(kPage) + ") order by d.CLIENTID", ids);
  int lastId = 0, occurrence = 0;
  while (q.next()) {
    const int client = q.value(id).toInt();
    // Counts the rows of one client from 0, the same way the keys do, so that both lead to the
    // same cache entry. This needs the order by client id.
    occurrence = client == lastId ? occurrence + 1 : 0;
    lastId = client;
    fRows.insert(RowKey(client, occurrence), RowFields(q));
  }
}

// Returns a pointer into the cache, to be used before further rows are inserted. Null means the
// row is out of range, could not be read or is no longer there.
const QStringList* TClientListModel::CachedRow(int row) const {
  if (row < 0 || row >= fView.size()) return nullptr;
  const int id = ViewId(fView[row]), occurrence = ViewOccurrence(fView[row]);
  auto it = fRows.constFind(RowKey(id, occurrence));
  if (it == fRows.constEnd()) {
    try {
      ReadRowsOf(row);
    } catch (const platform::Exception&) {
      return nullptr;  // shown empty; the next look reads it again
    }
    it = fRows.constFind(RowKey(id, occurrence));
    // A client changed since its key was read (hidden meanwhile): the row it had is not there.
    if (it == fRows.constEnd()) it = fRows.constFind(RowKey(id, 0));
    if (it == fRows.constEnd()) return nullptr;
  }
  return &*it;
}

// Returns the logical column of a field, ignoring case, or -1 for a name not among the columns,
// which ReadColumnOrder then skips.
int TClientListModel::ColumnOf(const QString& name) const {
  const QList<RClientColumn>& cols = ClientColumns();
  for (int i = 0; i < cols.size(); ++i)
    if (name.compare(QLatin1String(cols[i].Field), Qt::CaseInsensitive) == 0) return i;
  return -1;
}

QString TClientListModel::Field(int row, const QString& name) const {
  const QString upper = name.toUpper();
  // The id is known from the key, so asking for it does not cause a read and works even when the
  // store cannot be reached.
  if (upper == QLatin1String("CLIENTID") && row >= 0 && row < fView.size()) return QString::number(ViewId(fView[row]));
  const QStringList* fields = CachedRow(row);
  if (!fields) return QString();
  // fFields covers the hidden fields too, so price category and flags can be asked for though the
  // grid has no column for them.
  const qsizetype i = fFields.indexOf(upper);
  return i < 0 ? QString() : (*fields)[i];
}

QVariant TClientListModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid()) return {};
  // A cell whose row is not cached yet makes Field read the whole page, so painting is what pulls
  // rows from the store.
  return Field(index.row(), QLatin1String(ClientColumns()[index.column()].Field));
}

QVariant TClientListModel::headerData(int section, Qt::Orientation o, int role) const {
  if (role != Qt::DisplayRole || o != Qt::Horizontal) return {};
  return QLatin1String(ClientColumns()[section].Title);
}

// This and the next two hand the search to the model, which rebuilds its own row list.
void TClientFilter::SetLike(const QString& text) { List()->ShowLike(text); }

void TClientFilter::SetPrefix(const QString& field, const QString& text) { List()->ShowPrefix(field, text); }

void TClientFilter::Clear() { List()->ShowAll(); }

// Returns the client's spend and the balance, which is spend plus the signed payments less their
// discounts. Sales of 500 and a credit of 100 give a spend of 400; a 'debit' payment of 150 with a
// discount of 10 brings the balance to 240. Sales with another COMMENT count as 0.
std::pair<Currency, Currency> SpendAndBalance(const QSqlDatabase& db, int clientId, int exceptSale) {
  QSqlQuery q = ExecSql(
      db,
      "select (select coalesce(sum(case when X.COMMENT in ('closed', 'laybuy', 'open') then X.TOTAL "
      "when X.COMMENT = 'credit' then -abs(X.TOTAL) else 0 end), 0) from ("
      "select O.COMMENT, O.TOTAL from CLIENTTRANS T join OPENTABLETEMP O on O.OPENTABLEID = T.OPENTABLEID "
      "where T.CLIENTID = ? and T.OPENTABLEID is distinct from ? union all "
      "select O.COMMENT, O.TOTAL from CLIENTTRANS T join OPENTABEL O on O.OPENTABLEID = T.OPENTABLEID "
      "where T.CLIENTID = ? and T.OPENTABLEID is distinct from ?) X), "
      "(select coalesce(sum(case when TR.PAYMENT = 'debit' then -P.AMOUNT else P.AMOUNT end - coalesce(P.DISCOUNT, 0)), "
      "0) from CLIENTPAYMENT P join TRANSACT TR on TR.TRANSACTID = P.TRANSACTID where P.CLIENTID = ?) "
      "from RDB$DATABASE",
      {clientId, exceptSale == 0 ? QVariant(QMetaType(QMetaType::Int)) : QVariant(exceptSale), clientId,
       exceptSale == 0 ? QVariant(QMetaType(QMetaType::Int)) : QVariant(exceptSale), clientId});
  // RDB$DATABASE has exactly one row, so the two sums come back as a single record even for a
  // client without sales or payments.
  if (!q.next()) return {};
  const Currency spend = Currency::FromVariant(q.value(0));
  return {spend, spend + Currency::FromVariant(q.value(1))};
}

namespace {

// Decides in a fixed order: no account row, closed account, then the amounts. The caller supplies
// the opened account query, which lets the plain and the locking check share these rules.
RAccountStatus CheckAccount(const QSqlDatabase& db, QSqlQuery& a, int clientId, Currency saleTotal, bool layby,
                            int exceptSale) {
  if (!a.next()) return {false, QStringLiteral("Account details was not found")};
  if (a.value(0).toString().compare(QLatin1String("CLOSED"), Qt::CaseInsensitive) == 0)
    return {false, QStringLiteral("Transaction not allowed! Account Status = Closed!")};
  const Currency outstanding = SpendAndBalance(db, clientId, exceptSale).second;
  // A lay-by on a COD account skips the credit limit and asks just that nothing is outstanding;
  // the others must keep what is owed plus this sale within the limit. With a limit of 1000 and
  // 700 owed, a sale of 300 passes and 301 is refused.
  if (!layby || a.value(1).toString() != QLatin1String("COD")) {
    const Currency limit = Currency::FromVariant(a.value(2));
    if (limit >= saleTotal + outstanding) return {true, QStringLiteral("Account is Open")};
    return {false, QStringLiteral("Credit limit of ") + limit.Format(2) + QStringLiteral(" reached!")};
  }
  if (outstanding <= Currency()) return {true, QStringLiteral("Account is Open")};
  return {false, QStringLiteral("Laybuy transaction still has amount due: ") + outstanding.Format(2)};
}

}  // namespace

// Reads without a lock, so the answer can be out of date by the time the sale is stored.
// exceptSale leaves out a sale already on the account, whose amount would otherwise count twice; 0
// leaves out none.
RAccountStatus AccountStatus(const QSqlDatabase& db, int clientId, Currency saleTotal, bool layby, int exceptSale) {
  QSqlQuery a = ExecSql(db, "select first 1 STATUS, ACCOUNTTYPE, CREDITLIMIT from CLIENTACCOUNTS where CLIENTID = ?",
                        {clientId});
  return CheckAccount(db, a, clientId, saleTotal, layby, exceptSale);
}

// "with lock" holds the account row until the transaction of db ends, so two sales cannot both
// pass the limit on the same old balance. The caller must therefore store the sale in that same
// transaction. The fixed order by ACCOUNTID makes competing checks lock in the same sequence.
RAccountStatus LockedAccountStatus(const QSqlDatabase& db, int clientId, int saleId, Currency saleTotal) {
  QSqlQuery a = ExecSql(db, "select STATUS, ACCOUNTTYPE, CREDITLIMIT from CLIENTACCOUNTS where CLIENTID = ? "
                            "order by ACCOUNTID with lock",
                        {clientId});
  return CheckAccount(db, a, clientId, saleTotal, false, saleId);
}

// The postal address wins when there is one. Otherwise the physical address is used, followed by
// the building or, if that is blank, by city and code on two lines. The result starts with a line
// break, ready to follow other text.
QString ClientAddressLines(const QString& postal, const QString& cityPA, const QString& codePA,
                           const QString& physical, const QString& building, const QString& cityPH,
                           const QString& codePH) {
  if (!postal.isEmpty()) return "\r\n" + postal + "\r\n" + cityPA + "\r\n" + codePA;
  return "\r\n" + physical + "\r\n" + (!building.trimmed().isEmpty() ? building : cityPH + "\r\n" + codePH);
}

// ---- the dialog ----

namespace {

// Find_Clients goes by position: entries 0 to 7 start the text search, 8 to 11 the prefix search
// with kPrefixFields[index - 8]. DoOnShow uses 2 and 8 as fixed numbers and the index is saved
// between uses, so inserting an entry shifts all of these.
const char* const kSearchEntries[] = {"Last Name", "First Name", "Company", "Tel", "Cell", "Fax",
                                      "Street", "City", "Client ID", "Accnumber", "Client Type",
                                      "Point of Contact"};
const char* const kPrefixFields[] = {"CLIENTID", "ACCNUMBER", "CLIENTTYPE", "POINTOFCONTACT"};

TAdvGlowButton* Btn(const QString& caption, const char* name, QWidget* parent) {
  auto* b = new TAdvGlowButton(caption, parent);
  b->setObjectName(name);
  b->setMinimumHeight(36);
  return b;
}

}  // namespace

// Builds the controls and connections; the clients are not read until the dialog is shown or
// searched. Cash may be null, and the other methods test for it.
TClientLink::TClientLink(TCashForm* cash, QWidget* owner) : platform::Form(owner, Qt::Dialog), Cash(cash) {
  setObjectName("ClientLink");
  setWindowTitle("Select Client");
  resize(1000, 700);
  auto* grid = new QGridLayout(this);
  auto* label = [&](const char* t) { return new QLabel(QString::fromLatin1(t), this); }("Search field");
  SearchBox = new QComboBox(this);
  SearchBox->setObjectName("SearchBox");
  for (const char* e : kSearchEntries) SearchBox->addItem(QString::fromLatin1(e));
  FindEdit = new QLineEdit(this);
  FindEdit->setObjectName("FindEdit");
  OrderEdit = new QLineEdit(this);
  OrderEdit->setObjectName("OrderEdit");
  chkRef = new QCheckBox("Check if Ref Exist", this);
  chkRef->setObjectName("chkRef");
  BranchBox = new QComboBox(this);
  BranchBox->setObjectName("BranchBox");
  RepBox = new QComboBox(this);
  RepBox->setObjectName("RepBox");
  // Never visible: it carries the sale total from the cash form to the account check.
  TransEdit = new QLineEdit(this);
  TransEdit->setVisible(false);
  grid->addWidget(label, 0, 0);
  grid->addWidget(SearchBox, 0, 1);
  grid->addWidget(new QLabel("Search on", this), 0, 2);
  grid->addWidget(FindEdit, 0, 3);
  grid->addWidget(new QLabel("Order number", this), 1, 0);
  grid->addWidget(OrderEdit, 1, 1);
  grid->addWidget(chkRef, 1, 2);
  grid->addWidget(new QLabel("Branch or deliver address", this), 2, 0);
  grid->addWidget(BranchBox, 2, 1);
  grid->addWidget(new QLabel("Sales rep", this), 2, 2);
  grid->addWidget(RepBox, 2, 3);

  Filter.setSourceModel(&Clients);
  ClientGrid = new QTableView(this);
  ClientGrid->setObjectName("ClientGrid");
  ClientGrid->setModel(&Filter);
  ClientGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  ClientGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  ClientGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ClientGrid->verticalHeader()->setVisible(false);
  grid->addWidget(ClientGrid, 3, 0, 1, 4);
  StatusEdit = new QLabel(this);
  StatusEdit->setObjectName("StatusEdit");
  StatusEdit->setStyleSheet("background: black; color: yellow; padding: 4px");
  SLabel = new QLabel(this);
  SLabel->setObjectName("SLabel");
  grid->addWidget(StatusEdit, 4, 0, 1, 2);
  grid->addWidget(SLabel, 4, 2, 1, 2);
  DBGrid1 = new QTableView(this);
  DBGrid1->setObjectName("DBGrid1");
  DBGrid1->setMaximumHeight(150);
  DBGrid1->verticalHeader()->setVisible(false);
  grid->addWidget(DBGrid1, 5, 0, 1, 4);

  auto* buttons = new QHBoxLayout;
  AdvGlowButton21 = Btn(QString::fromUtf8("\u25B2"), "AdvGlowButton21", this);
  AdvGlowButton22 = Btn(QString::fromUtf8("\u25BC"), "AdvGlowButton22", this);
  AdvGlowButton2 = Btn("Refresh", "AdvGlowButton2", this);
  AdvGlowButton3 = Btn("Add Or Edit", "AdvGlowButton3", this);
  Button6 = Btn("Account Payment", "Button6", this);
  AdvGlowButton4 = Btn("Print", "AdvGlowButton4", this);
  AdvGlowButton43 = Btn("Enrol Finger", "AdvGlowButton43", this);
  btFingerAccess = Btn("Access", "btFingerAccess", this);
  Button3 = Btn("Clear", "Button3", this);
  Inv_Button = Btn("Next", "Inv_Button", this);
  AdvGlowButton1 = Btn("Exit", "AdvGlowButton1", this);
  for (TAdvGlowButton* b : {AdvGlowButton21, AdvGlowButton22, AdvGlowButton2, AdvGlowButton3, Button6, AdvGlowButton4,
                            AdvGlowButton43, btFingerAccess, Button3, Inv_Button, AdvGlowButton1})
    buttons->addWidget(b);
  grid->addLayout(buttons, 6, 0, 1, 4);
  grid->setRowStretch(3, 1);
  SetCancelButton(AdvGlowButton1);

  Timer1 = new QTimer(this);
  Timer1->setInterval(500);
  Timer1->setSingleShot(false);

  connect(AdvGlowButton1, &QPushButton::clicked, this, [this] { close(); });
  // Without the focus test, text put in by the program would start a search as well.
  connect(FindEdit, &QLineEdit::textChanged, this, [this] {
    if (FindEdit->hasFocus()) Find_Clients();
  });
  connect(SearchBox, &QComboBox::currentIndexChanged, this, [this] { SearchBoxChange(); });
  connect(AdvGlowButton2, &QPushButton::clicked, this, [this] { AdvGlowButton2Click(); });
  connect(AdvGlowButton3, &QPushButton::clicked, this, [this] { AdvGlowButton3Click(); });
  connect(Button6, &QPushButton::clicked, this, [this] { Button6Click(); });
  connect(AdvGlowButton4, &QPushButton::clicked, this, [this] { AdvGlowButton4Click(); });
  connect(AdvGlowButton43, &QPushButton::clicked, this, [this] { EnrolFingerClick(); });
  connect(btFingerAccess, &QPushButton::clicked, this, [this] { btFingerAccessClick(); });
  connect(Button3, &QPushButton::clicked, this, [this] { RepBox->setCurrentIndex(RepBox->findData(-1)); });
  connect(Inv_Button, &QPushButton::clicked, this, [this] { Inv_ButtonClick(); });
  connect(OrderEdit, &QLineEdit::returnPressed, this, [this] { Inv_ButtonClick(); });
  connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
  connect(ClientGrid, &QTableView::clicked, this, [this] {
    Show_AccStatus();
    Load_Branches();
    RepBox->setCurrentIndex(RepBox->findData(-1));
  });
  connect(AdvGlowButton21, &QPushButton::clicked, this, [this] {
    const int r = ClientGrid->currentIndex().row();
    if (r > 0) ClientGrid->selectRow(r - 1);
  });
  connect(AdvGlowButton22, &QPushButton::clicked, this, [this] {
    const int r = ClientGrid->currentIndex().row();
    // With no current row r is -1, so the button selects the first one.
    if (r + 1 < Filter.rowCount()) ClientGrid->selectRow(r + 1);
  });
  // activated comes from the user's choice alone, not from Load_Branches filling the box. A
  // representative who is not in the list falls back to the blank first entry.
  connect(BranchBox, &QComboBox::activated, this, [this] {
    try {
      QSqlQuery q = ExecSql(Db(), "select REPID from BRANCH where BRANCHID = ?", {BranchBox->currentData()});
      if (q.next()) RepBox->setCurrentIndex(std::max(0, RepBox->findData(q.value(0).toInt())));
    } catch (const platform::Exception&) {
    }
  });
  ClientGrid->setContextMenuPolicy(Qt::ActionsContextMenu);
  auto* save = new QAction("Save Column Order", ClientGrid);
  auto* reset = new QAction("Reset", ClientGrid);
  ClientGrid->addAction(save);
  ClientGrid->addAction(reset);
  ClientGrid->horizontalHeader()->setSectionsMovable(true);
  connect(save, &QAction::triggered, this, [this] { SaveColumnOrder(); });
  connect(reset, &QAction::triggered, this, [this] { ResetColumns(); });
  FindEdit->installEventFilter(this);
  ClientGrid->installEventFilter(this);
  DBGrid1->installEventFilter(this);

  gClient_UserID = -1;
  gAccSale = true;
  chkRef->setChecked(platform::Registry().ReadBool("CReg", "CheckOrderNum", true));
  // The blank entries carry -1, the value the other methods look for to mean "none chosen".
  BranchBox->addItem(QString(), -1);
  RepBox->addItem(QString(), -1);
}

TClientLink::~TClientLink() = default;

// Reads of this dialog and its client list go through here, so the main transaction is started
// before the connection is handed out.
QSqlDatabase TClientLink::Db() const {
  dmDBConnection->MainTransaction.StartTransaction();
  return dmDBConnection->QueltoDBConnection.Db();
}

// Leads the keyboard through the dialog: Enter goes from the search text to the order number and
// from the grid to the branch, Down goes from the search text into the grid.
bool TClientLink::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (watched == FindEdit && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
      OrderEdit->setFocus();
      return true;
    }
    if (watched == FindEdit && key == Qt::Key_Down) {
      ClientGrid->setFocus();
      return true;
    }
    // Delete is swallowed in both grids.
    if ((watched == ClientGrid || watched == DBGrid1) && key == Qt::Key_Delete) return true;
    if (watched == ClientGrid && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
      BranchBox->setFocus();
      return true;
    }
  }
  // On release the arrow key has already moved the current row, so the branches loaded are those
  // of the new client.
  if (event->type() == QEvent::KeyRelease && watched == ClientGrid) {
    Load_Branches();
    RepBox->setCurrentIndex(RepBox->findData(-1));
  }
  return platform::Form::eventFilter(watched, event);
}

void TClientLink::FormShow() {
  // A caller that prepared the dialog and preset its client keeps that preparation.
  if (Prepared) {
    // The flag counts for one showing; the next one prepares the dialog afresh.
    Prepared = false;
    FindEdit->setFocus();
    return;
  }
  FindEdit->clear();
  FindEdit->setFocus();
  DoOnShow(true);
}

void TClientLink::FormClose() {
  gClient_UserID = -1;
  platform::Registry().WriteBool("CReg", "CheckOrderNum", chkRef->isChecked());
  Filter.Clear();
  Clients.StopLoading();
}

void TClientLink::Set_clients() {
  platform::WaitCursor wait;
  // The model gets a function rather than a connection, so each later read passes through Db and
  // its transaction.
  Clients.Load([this] { return Db(); });
  // Set after a successful load, so after a failed one Find_Clients loads again.
  fLoaded = true;
  // The users, for the sales rep.
  RepBox->clear();
  RepBox->addItem(QString(), -1);
  QSqlQuery q = ExecSql(Db(), "select USERID, FIRSTNAME from USERS order by FIRSTNAME");
  while (q.next()) RepBox->addItem(q.value(1).toString(), q.value(0).toInt());
}

// Loads the list and puts the dialog on the client already linked to the sale, if there is one.
// pDoFocus is false for callers that do not want the focus moved.
void TClientLink::DoOnShow(bool pDoFocus) {
  gClient_UserID = -1;
  fEnrollFinger = false;
  Inv_Button->setText(Cash && Cash->SaleState.Process_ClientPayment > 0 ? "Payment" : "Next");
  try {
    Set_clients();
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The client list could not be read: " + e.Message());
    return;
  }
  TransEdit->setText(Cash && Cash->ToTalEdit ? Cash->ToTalEdit->text() : QString());
  if (Cash) {
    if (Cash->gClientDetails.CR_Field.isEmpty()) Cash->gClientDetails.CR_Field = "Company";
    SearchBox->blockSignals(true);
    SearchBox->setCurrentIndex(SearchBox->findText(Cash->gClientDetails.CR_Field));
    SearchBox->blockSignals(false);
  }
  if (pDoFocus) SearchBox->setFocus();
  const bool credit = Cash && Cash->gCreditDetails.CreditFlag;
  // For a credit the client is taken from the invoice being credited, otherwise from the open
  // sale; 0 means there is no sale to look up.
  const int id = !Cash ? 0 : credit ? Cash->gCreditDetails.CreditLink_OTID : Cash->opentable_ID_Var;
  std::optional<int> linked;
  if (id != 0) {
    QSqlQuery t = ExecSql(Db(), "select first 1 ORDERNUMBER, CLIENTID from CLIENTTRANS where OPENTABLEID = ?", {id});
    if (t.next()) {
      linked = t.value(1).toInt();
      OrderEdit->setText(t.value(0).toString());
      // The whole list must be shown, or a search left over could hide the linked client.
      Filter.Clear();
      if (LocateClient(*linked)) {
        const QString company = CurrentField("COMPANY");
        SearchBox->blockSignals(true);
        // Fills in a search that finds the client again, by company (entry 2) or, for a person, by
        // client id (entry 8).
        if (!company.isEmpty()) {
          SearchBox->setCurrentIndex(2);
          FindEdit->setText(company);
          Find_Clients();
        } else if (!CurrentField("LASTNAME").isEmpty()) {
          SearchBox->setCurrentIndex(8);
          FindEdit->setText(QString::number(*linked));
          Find_Clients();
        }
        SearchBox->blockSignals(false);
      }
      Load_Branches();
      // The search has rebuilt the list and others may match too, so the client is located once
      // more; the branches need it as the current row.
      if (!LocateClient(*linked)) platform::ShowMessage("Client for this transaction could not be found");
    } else if (credit) {
      platform::ShowMessage("Inv " + QString::number(id) + " is not linked to any client");
    }
  }
  if (!Tender && linked) {
    LocateClient(*linked);
    Load_Branches();
  }
  ReadColumnOrder();
  if (MainForm) {
    SearchBox->blockSignals(true);
    // The saved search field replaces the one used above; signals are blocked so that this does
    // not count as the user's choice.
    SearchBox->setCurrentIndex(MainForm->ReadClientLinkSearchIndex());
    SearchBox->blockSignals(false);
  }
  if (pDoFocus) FindEdit->setFocus();
  // Comes last, so the callback finds the list, the linked client and the columns in place; it is
  // not reached when the client list could not be read.
  if (AfterPrepare) AfterPrepare();
}

void TClientLink::SearchBoxChange() {
  // Remembers the field just when the user changes it; the focus test leaves out changes made by
  // the program.
  if (Cash && SearchBox->hasFocus()) Cash->gClientDetails.CR_Field = SearchBox->currentText();
}

void TClientLink::Find_Clients() {
  const int index = SearchBox->currentIndex();
  if (index < 0) {
    platform::ShowMessage("Select a search field!");
    SearchBox->setFocus();
    return;
  }
  // A search may read clients not yet read; a store that cannot be reached leaves the list as it was.
  try {
    if (!fLoaded) Set_clients();
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The client list could not be read: " + e.Message());
    return;
  }
  // The client in the grid stays current when the search still lists it.
  const int current = ClientGrid->currentIndex().isValid() ? CurrentClientID() : 0;
  try {
    if (index <= 7) Filter.SetLike(FindEdit->text());
    else Filter.SetPrefix(QLatin1String(kPrefixFields[index - 8]), FindEdit->text());
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The client list could not be searched: " + e.Message());
    return;
  }
  // Only among the clients found so far: looking on for it would make the keystroke wait for the search.
  const int kept = current != 0 ? Clients.RowOf(current, false) : -1;
  // Otherwise the first hit is selected, so that Enter can go on with a client in view; with no
  // hits the status below is cleared.
  if (kept >= 0) {
    ClientGrid->setCurrentIndex(Filter.index(kept, 0));
    ClientGrid->selectRow(kept);
  } else if (Filter.rowCount() > 0) {
    ClientGrid->selectRow(0);
  }
  Show_AccStatus();
}

int TClientLink::CurrentClientID() const { return CurrentField("CLIENTID").toInt(); }

// Without a current row the first listed client counts as chosen. An empty list gives empty text,
// which makes CurrentClientID 0.
QString TClientLink::CurrentField(const QString& name) const {
  QModelIndex i = ClientGrid->currentIndex();
  if (!i.isValid()) {
    if (Filter.rowCount() == 0) return QString();
    i = Filter.index(0, 0);
  }
  return Clients.Field(Filter.mapToSource(i).row(), name);
}

bool TClientLink::AnyClientListed() {
  try {
    return Clients.HasRows();
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The client list could not be searched: " + e.Message());
    return false;
  }
}

// False means the client is not in the present list and the current row has not moved; callers
// that must find anyone clear the search first.
bool TClientLink::LocateClient(int id) {
  const int r = Clients.RowOf(id);
  if (r < 0) return false;
  ClientGrid->setCurrentIndex(Filter.index(r, 0));
  ClientGrid->selectRow(r);
  return true;
}

void TClientLink::Load_InvoiceList(int clientId) {
  // The newest ten of each table: ordered before they are limited.
  struct RInv {
    int id;
    QString total, comment, date;
  };
  QList<RInv> rows;
  // Ten from each table are enough to hold the newest of both; together they give at most twenty
  // rows, sorted by number further down.
  for (const char* table : {"OPENTABLETEMP", "OPENTABEL"}) {
    QSqlQuery q = ExecSql(Db(),
                          QStringLiteral("select first 10 h.OPENTABLEID, h.TOTAL, h.COMMENT, h.INVDATESTAMP from "
                                         "CLIENTTRANS c join %1 h on h.OPENTABLEID = c.OPENTABLEID where c.CLIENTID = ? "
                                         "order by h.OPENTABLEID desc")
                              .arg(QLatin1String(table)),
                          {clientId});
    while (q.next())
      rows.append({q.value(0).toInt(), Currency::FromVariant(q.value(1)).Format(2), q.value(2).toString(),
                   q.value(3).toDateTime().toString("yyyy-MM-dd HH:mm")});
  }
  std::sort(rows.begin(), rows.end(), [](const RInv& a, const RInv& b) { return a.id > b.id; });
  auto* model = new QStandardItemModel(int(rows.size()), 4, DBGrid1);
  model->setHorizontalHeaderLabels({"INV", "TOTAL", "COMMENT", "DATE"});
  for (int r = 0; r < rows.size(); ++r) {
    model->setItem(r, 0, new QStandardItem(QString::number(rows[r].id)));
    model->setItem(r, 1, new QStandardItem(rows[r].total));
    model->setItem(r, 2, new QStandardItem(rows[r].comment));
    model->setItem(r, 3, new QStandardItem(rows[r].date));
  }
  QAbstractItemModel* old = DBGrid1->model();
  DBGrid1->setModel(model);
  // setModel does not delete the model it replaces, and deleting it later rather than now lets
  // events still under way finish with it.
  if (old) old->deleteLater();
}

// Fills the invoice list, the status text and the totals for the current client and returns
// whether the sale may go on the account.
bool TClientLink::Show_AccStatus() {
  const int id = CurrentClientID();
  // Starts as refused, so a read that fails before the check leaves the sale refused.
  statusFlag = false;
  if (id == 0) {
    StatusEdit->clear();
    SLabel->clear();
    return false;
  }
  try {
    Load_InvoiceList(id);
    const bool credit = Cash && Cash->gCreditDetails.CreditFlag;
    Currency total = Currency::FromString(TransEdit->text().trimmed());
    // A credit lowers what the client owes: a total of 200 enters the limit check as -200.
    if (credit) total = Currency() - total;
    const RAccountStatus s = AccountStatus(Db(), id, total, false);
    statusFlag = s.Ok;
    StatusEdit->setText(s.Message);
    const auto [spend, balance] = SpendAndBalance(Db(), id);
    SLabel->setText("Total Spend: " + spend.Format(2) + "  " + "Acc Balance: " + balance.Format(2));
    SLabel->setStyleSheet(statusFlag ? "color: black" : "color: red");
  } catch (const platform::Exception& e) {
    StatusEdit->setText(e.Message());
  }
  return statusFlag;
}

void TClientLink::Load_Branches() {
  BranchBox->clear();
  // The blank entry goes in before the query, so a failed read still leaves a box with "none" to
  // choose.
  BranchBox->addItem(QString(), -1);
  try {
    QSqlQuery q = ExecSql(Db(),
                          "select b.BRANCHID, b.NAME from BRANCH b join BRANCHCLIENTS c on c.BRANCHID = b.BRANCHID "
                          "where c.CLIENTSID = ? order by b.NAME",
                          {CurrentClientID()});
    while (q.next()) BranchBox->addItem(q.value(1).toString(), q.value(0).toInt());
  } catch (const platform::Exception&) {
  }
}

// True when the number is new or the cashier accepts it in spite of the invoice named.
bool TClientLink::Check_RefNumber() {
  QSqlQuery q = ExecSql(Db(), "select first 1 OPENTABLEID from CLIENTTRANS where ORDERNUMBER = ?", {OrderEdit->text()});
  if (!q.next()) return true;
  return platform::MessageDlg("The reference number is already linked to an invoice: " + q.value(0).toString() +
                                  "\r\nContinue?",
                              platform::MsgType::Confirmation, platform::mbYesNo) == platform::mrYes;
}

// Confirms the client: access, reference, account and selection are checked in turn, and the cash
// form is not touched until they have passed. False leaves the dialog open.
bool TClientLink::Inv_ButtonClick() {
  if (MainForm && !MainForm->CheckAccess(77, MainForm->The_UserID, true)) return false;
  if (isVisible() && !OrderEdit->text().trimmed().isEmpty() && chkRef->isChecked() && !Check_RefNumber())
    return false;
  // A search still looking for its first client finds it before the account is checked.
  if (Filter.rowCount() == 0 && !Clients.SearchComplete()) AnyClientListed();
  const bool ok = Show_AccStatus();
  // A refused account stops the sale unless the dialog serves the tender screen, a client payment
  // is being taken, or gAccSale is off.
  if (!Tender && !ok && (!Cash || Cash->SaleState.Process_ClientPayment <= 0) && gAccSale) return false;
  if (!Tender && TransEdit->text().isEmpty()) {
    platform::ShowMessage("Total available");
    return false;
  }
  if (Filter.rowCount() == 0) {
    platform::ShowMessage("Please select a Client");
    return false;
  }
  if (Cash) {
    RClientDetails& c = Cash->gClientDetails;
    const QString company = CurrentField("COMPANY");
    const QString first = CurrentField("FIRSTNAME"), last = CurrentField("LASTNAME");
    c.ClientID = CurrentClientID();
    c.ClientDisc = CurrentField("CDISC").toDouble();
    c.Client_Price_Cat = CurrentField("PRICECAT").toInt();
    c.Client_ApplyVolume = CurrentField("APPLYVOLUME") == QLatin1String("True");
    c.Client_ApplyLoyalty = CurrentField("APPLYLOYALTY") == QLatin1String("True");
    c.ClientVat = true;
    c.Client_Email = CurrentField("EMAIL").toLower();
    c.ClientCell = CurrentField("CELL");
    c.Client_Card = CurrentField("ATT_1");
    c.ACCNUMBER = CurrentField("ACCNUMBER");
    c.Client_Status = StatusEdit->text();
    c.Client_PayInfo = SLabel->text();
    // The address belongs to the client chosen now: a second confirmation does not add it again.
    c.ClientAddress = ClientAddressLines(CurrentField("POSTALADDRESS"), CurrentField("CITYPA"),
                                         CurrentField("POSTALCODEPA"), CurrentField("PHYSICALADDRESS"),
                                         CurrentField("BUILDING"), CurrentField("CITYPH"), CurrentField("POSTALCODEPH"));
    // Must be set before Client_Name, which takes the order number from it.
    c.Oreder_Num = OrderEdit->text();
    c.Client_Name = !company.isEmpty() ? company + " Order: " + c.Oreder_Num + "  Branch: " + BranchBox->currentText() +
                                             "  Sales Rep: " + RepBox->currentText()
                                       : first + " " + last + " Order " + c.Oreder_Num;
    c.TempTitle = c.Client_Name;
    if (Cash->Tipe_Label) Cash->Tipe_Label->setText("CLIENT: " + c.TempTitle);
    Cash->Env.ClientOrderNumber = OrderEdit->text();
    Cash->Env.ClientBranchID = BranchBox->currentData().toInt();
    Cash->Env.ClientRepID = RepBox->currentData().toInt();
  }
  if (Cash)
    for (platform::Form* f : Cash->SatelliteForms)
      if (auto* options = qobject_cast<TTenderOptionForm*>(f)) options->ClientFlag = true;
  // The callbacks run after the client details are stored and before the dialog closes, so they
  // can rely on the new client.
  if (OnConfirm) OnConfirm();
  if (!Tender && OnTenderPress) OnTenderPress();
  SetModalResult(platform::mrOk);
  if (MainForm) MainForm->SaveClientLinkSearchIndex(SearchBox->currentIndex());
  return true;
}

void TClientLink::btFingerAccessClick() {
  if (!MainForm || !MainForm->Use_Client_FingerPrint) return;
  if (!TClientLinkHooks::VerifyClientFinger) {
    TMainForm::ScreenNotAvailable("Client fingerprint");
    return;
  }
  if (const std::optional<int> id = TClientLinkHooks::VerifyClientFinger()) {
    gClient_UserID = *id;
    // Confirming is left to the timer, half a second later, once this click has been dealt with.
    Timer1->start();
  }
}

void TClientLink::Timer1Timer() {
  // The timer repeats and confirming can open message boxes, which let timers run, so it has to
  // stop before anything else happens.
  Timer1->stop();
  // A search still in force could hide the client the finger belongs to.
  Filter.Clear();
  if (LocateClient(gClient_UserID)) Inv_ButtonClick();
}

void TClientLink::EnrolFingerClick() {
  const QString program = platform::ProgramFile("Touchprint");
  if (!QFileInfo::exists(program)) {
    platform::ShowMessage("Enrollment application was not found. Use patchrun to resolve this issue");
    return;
  }
  if (!MainForm || !MainForm->Use_Client_FingerPrint) {
    platform::ShowMessage("Use program options to activate Biometric Finger Enrollment");
    return;
  }
  if (!AnyClientListed()) {
    platform::ShowMessage("Select a client");
    return;
  }
  // By its full path, the client's name as one argument; only that program's answer counts.
  if (!fEnrolment) {
    // Created on first use and kept, so the signal is connected once however often enrolment is
    // started.
    fEnrolment = new enrolment::TFingerEnrolment(this);
    connect(fEnrolment, &enrolment::TFingerEnrolment::Enrolled, this, &TClientLink::FingerEnrolled);
  }
  QString error;
  if (!fEnrolment->Start(program, CurrentField("CONTACT2"), error)) {
    platform::ShowMessage(error);
    return;
  }
  // Set after a successful start; FingerEnrolled ignores an answer that comes without it.
  fEnrollFinger = true;
}

namespace {

QString ColumnFile() { return platform::ProgramFile("files/ClientSale.ini"); }

}  // namespace

void TClientLink::SaveColumnOrder() {
  platform::IniFile ini(ColumnFile());
  QHeaderView* h = ClientGrid->horizontalHeader();
  // Goes by position on screen: with Cell dragged to the front, Name0 is CELL and Width0 its
  // width, whatever its place in ClientColumns.
  for (int visual = 0; visual < h->count(); ++visual) {
    const int logical = h->logicalIndex(visual);
    const RClientColumn& c = ClientColumns()[logical];
    const QString i = QString::number(visual);
    ini.WriteString("PGrid", "Name" + i, QLatin1String(c.Field));
    ini.WriteString("PGrid", "Caption" + i, QLatin1String(c.Title));
    ini.WriteInteger("PGrid", "Width" + i, h->sectionSize(logical));
    ini.WriteString("PGrid", "Align" + i, "taLeftJustify");
  }
}

void TClientLink::ReadColumnOrder() {
  if (!QFileInfo::exists(ColumnFile())) return;
  const platform::IniFile ini(ColumnFile());
  QHeaderView* h = ClientGrid->horizontalHeader();
  for (int visual = 0; visual < h->count(); ++visual) {
    const QString i = QString::number(visual);
    const int logical = Clients.ColumnOf(ini.ReadString("PGrid", "Name" + i, QString()));
    // A missing entry or a field name that no longer exists leaves that position as it is.
    if (logical < 0) continue;
    // Places the columns from left to right. As long as the saved names differ, a column comes
    // from further right, so those already placed do not move.
    h->moveSection(h->visualIndex(logical), visual);
    h->resizeSection(logical, ini.ReadInteger("PGrid", "Width" + i, h->sectionSize(logical)));
  }
}

void TClientLink::ResetColumns() {
  if (MainForm) MainForm->Del_Columns(ColumnFile());
  else QFile::remove(ColumnFile());
}

void TClientLink::FingerEnrolled(int number) {
  const bool expected = fEnrollFinger;
  // Taken back before the answer is handled, so that one start accepts one answer, even if storing
  // it fails.
  fEnrollFinger = false;
  if (!expected || !fEnrolment) return;
  try {
    enrolment::TouchprintFinger(fEnrolment->Folder(), number, CurrentClientID(), "client");
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The fingerprints could not be stored: " + e.Message());
  }
  fEnrolment->Cancel();
}

void TClientLink::AdvGlowButton2Click() {
  // An empty text lists everyone under either kind of search, so this leads back to the full list
  // without reading it anew.
  FindEdit->clear();
  RepBox->setCurrentIndex(RepBox->findData(-1));
  Find_Clients();
}

void TClientLink::AdvGlowButton3Click() {
  if (!TClientLinkHooks::EditClient) {
    TMainForm::ScreenNotAvailable("Add or Edit Details");
    return;
  }
  if (MainForm && !MainForm->CheckAccess(32, MainForm->The_UserID, true)) return;
  const std::optional<int> id = TClientLinkHooks::EditClient(CurrentClientID());
  // Keys and cached rows are copies, so an edited client would go on showing its old data without
  // a fresh load.
  Set_clients();
  Find_Clients();
  if (id) {
    // The edited or new client need not match the search text, so the search is dropped before
    // looking for it.
    Filter.Clear();
    LocateClient(*id);
  }
}

void TClientLink::Button6Click() {
  if (MainForm && !MainForm->CheckAccess(63, MainForm->The_UserID, true)) return;
  if (TClientLinkHooks::ReceivePayment) TClientLinkHooks::ReceivePayment(CurrentClientID());
  else TMainForm::ScreenNotAvailable("Receive client payments");
}

void TClientLink::AdvGlowButton4Click() {
  if (!DBGrid1->model() || DBGrid1->model()->rowCount() == 0) return;
  // With no row selected the first one is printed, which is the newest invoice.
  const int row = std::max(0, DBGrid1->currentIndex().row());
  const int invoice = DBGrid1->model()->index(row, 0).data().toInt();
  if (TClientLinkHooks::ReprintInvoice) {
    TClientLinkHooks::ReprintInvoice(invoice);
    return;
  }
  TPrintInvForm reprint(this);
  reprint.InvEdit->setText(QString::number(invoice));
  reprint.ShowModal();
}

}  // namespace clients
