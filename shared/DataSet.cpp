/*
 * Runs the SQL behind tables and queries and keeps one current record for each. Both kinds send
 * their statements through TDataSet::Exec, which starts the assigned transaction when needed, and
 * share fState, fRecord, fEof and fBof. A table moves by asking for the first row after or before
 * the values in fRecord, so its order columns and key must be loaded by Open first. A query steps
 * an open result forward one row at a time. Grid pages and row counts run statements of their own
 * and leave the current record alone.
 */
#include "shared/DataSet.h"

#include <QtCore/QHash>
#include <QtCore/QMutex>

#include <QtCore/QRegularExpression>
#include <QtSql/QSqlError>
#include <QtSql/QSqlField>

#include "platform/Exception.h"
#include "shared/FDConnection.h"

// Names are joined into statement text, since SQL cannot bind a table or column name, so this
// check comes before that. It accepts one leading letter or underscore and up to 62 further
// characters; an empty name fails.
bool IsSqlIdentifier(const QString& name) {
  static const QRegularExpression identifier(R"(^[A-Za-z_][A-Za-z0-9_$]{0,62}$)");
  return identifier.match(name).hasMatch();
}

// Scans once, left to right. For "A = :Id and B = ':x'" it returns only "Id", because the second
// colon sits inside a literal. A "?" place is not reported.
QStringList SqlParamPlaces(const QString& sql) {
  QStringList places;
  const int n = sql.size();
  for (int i = 0; i < n; ++i) {
    const QChar c = sql[i];
    if (c == '\'' || c == '"') {  // literal or quoted name
      // Stops on the closing quote, which the outer loop then steps over. A doubled quote inside a
      // literal reads as two literals side by side, with the same result.
      for (++i; i < n && sql[i] != c; ++i) {}
    } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
      while (i < n && sql[i] != '\n') ++i;
    } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
      const int end = sql.indexOf("*/", i + 2);
      // Lands on the "/" that closes the comment; an unclosed comment ends the scan.
      i = end < 0 ? n : end + 1;
    } else if (c == ':' && i + 1 < n && (sql[i + 1].isLetter() || sql[i + 1] == '_')) {
      int j = i + 1;
      while (j < n && (sql[j].isLetterOrNumber() || sql[j] == '_')) ++j;
      places << sql.mid(i + 1, j - i - 1);
      // Steps back one because the outer loop adds one: for ":Id," at 0, j is 3 and the scan goes
      // on at the comma.
      i = j - 1;
    }
  }
  return places;
}

// --- TField ---

QVariant TField::Value() const {
  // Looked up by name at each read, so a TField follows the data set as it moves. It holds a bare
  // pointer and must not outlive the data set.
  const int i = fDataSet->FieldIndex(fName);
  if (i < 0) throw platform::Exception(QString("Field '%1' not found").arg(fName));
  return fDataSet->fRecord.value(i);
}

void TField::SetValue(const QVariant& value) { fDataSet->SetFieldValue(fName, value); }

// --- TDataSet ---

QSqlDatabase TDataSet::Db() const {
  if (!Connection) throw EDatabaseError("The data set has no connection");
  return Connection->Db();
}

QSqlQuery TDataSet::Exec(const QString& sql, const QVariantList& params) const {
  // Prepared here, in the transaction that runs it: the driver ties a prepared statement to it.
  if (Transaction && !Transaction->Active()) Transaction->StartTransaction();
  return ExecSql(Db(), sql, params);
}

void TDataSet::Close() {
  fState = TDataSetState::dsInactive;
  fRecord = QSqlRecord();
  // Both flags set makes IsEmpty true and ends a loop that runs until Eof.
  fEof = fBof = true;
}

int TDataSet::FieldIndex(const QString& name) const { return fRecord.indexOf(name); }

TField TDataSet::FieldByName(const QString& name) {
  // A closed data set has an empty record, so this throws for any name until it is opened.
  if (FieldIndex(name) < 0) throw platform::Exception(QString("%1: Field '%2' not found").arg(Name, name));
  return TField(this, name);
}

// Unlike FieldByName, an unknown name gives an invalid QVariant and no exception.
QVariant TDataSet::FieldValue(const QString& name) const { return fRecord.value(name); }

QStringList TDataSet::FieldNames() const {
  QStringList names;
  for (int i = 0; i < fRecord.count(); ++i) names << fRecord.fieldName(i);
  return names;
}

// The default refuses writes; TFDTable overrides it, so a query's fields stay read-only.
void TDataSet::SetFieldValue(const QString& name, const QVariant&) {
  throw platform::Exception(QString("%1: cannot modify field '%2'").arg(Name, name));
}

qint64 TDataSet::RecordCount() {
  // Wraps SelectText and not PagedText, as the order makes no difference to a count.
  QSqlQuery q = Exec("select count(*) from (" + SelectText() + ")", SelectParams());
  return q.next() ? q.value(0).toLongLong() : 0;
}

QList<QSqlRecord> TDataSet::Page(qint64 first, int count) {
  QList<QSqlRecord> rows;
  ForPage(first, count, [&](const QSqlQuery& q, const QSqlRecord& shape) {
    QSqlRecord row = shape;
    for (int i = 0; i < row.count(); ++i) row.setValue(i, q.value(i));
    rows << row;
  });
  return rows;
}

void TDataSet::ForPage(qint64 first, int count,
                       const std::function<void(const QSqlQuery& query, const QSqlRecord& shape)>& row) {
  if (count <= 0 || first < 0) return;
  QVariantList params = SelectParams();
  // Firebird's "rows ? to ?" counts from 1 and includes both ends: first 20 and count 10 ask for
  // rows 21 to 30. These two values go last because their places come last in the text.
  params << first + 1 << first + count;
  const QString sql = "select * from (" + PagedText() + ") rows ? to ?";
  QSqlQuery q = Exec(sql, params);
  // The driver reads the columns' descriptions from the system tables for each record() it makes. A
  // statement's columns do not change while the program runs: its shape is kept per statement text (the
  // program's texts are fixed, values are bound), and the rows take it with their own values.
  static QMutex shapesLock;
  // Shared by all data sets, hence the mutex around each access.
  static QHash<QString, QSqlRecord> shapes;
  QSqlRecord shape;
  {
    QMutexLocker lock(&shapesLock);
    shape = shapes.value(sql);
  }
  while (q.next()) {
    // Reached with an empty shape only on the first row of a text not yet kept; a page without
    // rows stores nothing.
    if (shape.isEmpty()) {
      shape = q.record();
      shape.clearValues();
      QMutexLocker lock(&shapesLock);
      // Bounds the memory used; a dropped shape is simply read again when its statement next runs.
      if (shapes.size() > 500) shapes.clear();
      shapes.insert(sql, shape);
    }
    // The lock is already released here, so the callback may itself read a page.
    row(q, shape);
  }
}

// --- TFDTable ---

TFDTable::TFDTable(QString tableName, TFDConnection* connection) : TDataSet(connection) {
  SetTableName(tableName);
}

void TFDTable::SetTableName(const QString& tableName) {
  // Checked before anything changes, so a refused name leaves an open table as it was. An empty
  // name is accepted here and refused by Open.
  if (!tableName.isEmpty() && !IsSqlIdentifier(tableName))
    throw platform::Exception(QString("Invalid table name '%1'").arg(tableName));
  // The key, columns and current record belong to the old table and cannot serve the new one.
  if (Active()) Close();
  fTableName = tableName;
}

void TFDTable::SetIndexFieldNames(const QString& names) {
  QStringList fields;
  for (const QString& f : names.split(';', Qt::SkipEmptyParts)) {
    if (!IsSqlIdentifier(f.trimmed())) throw platform::Exception(QString("Invalid field name '%1'").arg(f));
    fields << f.trimmed();
  }
  // Stored only after all names pass, so a bad one keeps the previous order. "NAME; CODE" becomes
  // "NAME;CODE".
  fIndexFieldNames = fields.join(';');
  if (Active()) {
    fOrderFields = fields;
    if (!fields.contains(fKeyField, Qt::CaseInsensitive)) fOrderFields << fKeyField;
    // The current row's place in the new order is unknown, so the table starts over; this also
    // drops an edit in progress.
    First();
  }
}

QString TFDTable::SelectText() const { return "select * from " + fTableName; }

QString TFDTable::PagedText() const {
  // The order columns are unknown until the first Open, so before that a page comes unordered.
  if (fOrderFields.isEmpty()) return SelectText();
  return SelectText() + OrderBy(false);
}

void TFDTable::RequireOpen() const {
  if (!Active()) throw platform::Exception(QString("%1: Cannot perform this operation on a closed dataset").arg(Name));
}

void TFDTable::Open() {
  if (Active()) return;
  if (fTableName.isEmpty()) throw platform::Exception(QString("%1: no table name").arg(Name));
  // The columns in field position order; the first is the key.
  QSqlQuery q = Exec(
      "select trim(f.rdb$field_name) from rdb$relation_fields f where f.rdb$relation_name = ? "
      "order by f.rdb$field_position",
      {fTableName.toUpper()});
  QStringList columns;
  while (q.next()) columns << q.value(0).toString();
  // The system tables simply return no rows for an unknown name, so an empty list is how a missing
  // table shows.
  if (columns.isEmpty()) throw EDatabaseError(QString("Table unknown: %1").arg(fTableName));
  // Taken by position, not from the declared primary key. Moving, Post and Delete all count on
  // this column identifying one row.
  fKeyField = columns.first();
  // An empty record with the driver's field types.
  QSqlQuery shape = Exec("select * from " + fTableName + " where 1 = 0");
  fColumns = shape.record();
  fColumns.clearValues();
  fOrderFields = fIndexFieldNames.isEmpty() ? QStringList() : fIndexFieldNames.split(';');
  // The key breaks ties: without it, rows with equal index values would have no fixed order and
  // Next would jump over the rest of them. The comparison ignores case so that the key is not
  // listed twice.
  if (!fOrderFields.contains(fKeyField, Qt::CaseInsensitive)) fOrderFields << fKeyField;
  // Must come before First, which refuses a closed table.
  fState = TDataSetState::dsBrowse;
  First();
}

void TFDTable::Close() {
  TDataSet::Close();
  fChanged.clear();
}

QString TFDTable::OrderBy(bool descending) const {
  QStringList parts;
  // Reverses each column, giving the exact mirror of the order; Last and Prior then need only the
  // first row of it.
  for (const QString& f : fOrderFields) parts << f + (descending ? " desc" : "");
  return " order by " + parts.join(", ");
}

bool TFDTable::FetchOne(const QString& where, const QVariantList& params, bool descending) {
  QString sql = "select first 1 * from " + fTableName;
  if (!where.isEmpty()) sql += " where " + where;
  sql += OrderBy(descending);
  QSqlQuery q = Exec(sql, params);
  // On no match fRecord is untouched. Next, Prior and Locate depend on this to stay on their row.
  if (!q.next()) return false;
  fRecord = q.record();
  return true;
}

QString TFDTable::SeekPredicate(bool forward, QVariantList& params) const {
  // Row-value comparison over the order columns: (a > x) or (a = x and b > y) ...
  const QString op = forward ? " > ?" : " < ?";
  QStringList terms;
  // With order NAME, ID and current row ('B', 7), forward gives ((NAME > ?) or (NAME = ? and ID >
  // ?)) with 'B', 'B', 7. Values are appended in the order of their places, so params must be
  // empty when the predicate stands alone.
  for (int i = 0; i < fOrderFields.size(); ++i) {
    QStringList conj;
    for (int j = 0; j < i; ++j) {
      conj << fOrderFields[j] + " = ?";
      params << fRecord.value(fOrderFields[j]);
    }
    conj << fOrderFields[i] + op;
    params << fRecord.value(fOrderFields[i]);
    terms << "(" + conj.join(" and ") + ")";
  }
  return "(" + terms.join(" or ") + ")";
}

void TFDTable::First() {
  RequireOpen();
  Cancel();
  const bool found = FetchOne({}, {}, false);
  // An empty table still gets its column names, so fields can be looked up and read as null.
  if (!found) fRecord = fColumns;
  fEof = fBof = !found;
  if (found) fEof = false;
}

void TFDTable::Last() {
  RequireOpen();
  Cancel();
  const bool found = FetchOne({}, {}, true);
  if (!found) fRecord = fColumns;
  fEof = !found;
  fBof = !found;
}

void TFDTable::Next() {
  RequireOpen();
  // Restores the stored values first, since the search starts from fRecord and edited values would
  // start it elsewhere.
  Cancel();
  if (fEof) return;
  QVariantList params;
  const QString where = SeekPredicate(true, params);
  // Cleared before the search so that a table with one row never ends up with both flags set,
  // which would read as empty.
  fBof = false;
  // Past the end the last row stays current and only the flag changes, so a following Prior moves
  // to the row before it.
  if (!FetchOne(where, params, false)) fEof = true;
}

void TFDTable::Prior() {
  RequireOpen();
  Cancel();
  if (fBof) return;
  QVariantList params;
  const QString where = SeekPredicate(false, params);
  fEof = false;
  if (!FetchOne(where, params, true)) fBof = true;
}

bool TFDTable::Locate(const QStringList& fields, const QVariantList& values) {
  RequireOpen();
  if (fields.isEmpty() || fields.size() != values.size())
    throw platform::Exception(QString("%1: Locate needs one value per field").arg(Name));
  QStringList conj;
  QVariantList params;
  for (int i = 0; i < fields.size(); ++i) {
    // Also keeps the name fit to be joined into the statement: only columns the table has get
    // through.
    if (fColumns.indexOf(fields[i]) < 0)
      throw platform::Exception(QString("%1: Field '%2' not found").arg(Name, fields[i]));
    // In SQL "= null" is never true, so a null needs its own test and binds no value.
    if (values[i].isNull()) {
      conj << fields[i] + " is null";
    } else {
      conj << fields[i] + " = ?";
      params << values[i];
    }
  }
  // Comes after the checks, so a wrong call keeps a pending edit; a search that finds nothing
  // still drops it.
  Cancel();
  if (!FetchOne(conj.join(" and "), params, false)) return false;
  fEof = fBof = false;
  return true;
}

bool TFDTable::ReadByKey(const QVariant& key) {
  if (FetchOne(fKeyField + " = ?", {key}, false)) {
    fEof = fBof = false;
    return true;
  }
  return false;
}

void TFDTable::Refresh() {
  RequireOpen();
  Cancel();
  // Read after Cancel, so it is the stored key and not one being typed in.
  const QVariant key = fRecord.value(fKeyField);
  if (fEof && fBof) {
    First();
  } else if (!ReadByKey(key)) {
    // The row is gone, perhaps deleted by another user, so the table falls back to its first row.
    First();
  }
}

void TFDTable::Append() {
  RequireOpen();
  Cancel();
  fSavedRecord = fRecord;
  fRecord = fColumns;
  fChanged.clear();
  fState = TDataSetState::dsInsert;
}

void TFDTable::Edit() {
  RequireOpen();
  // A second Edit must not take a new snapshot, or Cancel would restore half-edited values.
  if (fState == TDataSetState::dsEdit || fState == TDataSetState::dsInsert) return;
  if (IsEmpty()) throw platform::Exception(QString("%1: Cannot modify an empty dataset").arg(Name));
  fSavedRecord = fRecord;
  fChanged.clear();
  fState = TDataSetState::dsEdit;
}

void TFDTable::SetFieldValue(const QString& name, const QVariant& value) {
  if (fState != TDataSetState::dsEdit && fState != TDataSetState::dsInsert)
    throw platform::Exception(QString("%1: Dataset not in edit or insert mode").arg(Name));
  const int i = fRecord.indexOf(name);
  if (i < 0) throw platform::Exception(QString("%1: Field '%2' not found").arg(Name, name));
  fRecord.setValue(i, value);
  // Uses the record's own spelling, so setting "name" and then "NAME" marks one column and not
  // two.
  fChanged[fRecord.fieldName(i)] = true;
}

void TFDTable::Post() {
  RequireOpen();
  if (fState == TDataSetState::dsBrowse) return;
  QVariant key;
  if (fState == TDataSetState::dsInsert) {
    QStringList cols, marks;
    QVariantList params;
    // Only assigned columns are named, which leaves the others to the database's defaults.
    for (auto it = fChanged.cbegin(); it != fChanged.cend(); ++it) {
      cols << it.key();
      marks << "?";
      params << fRecord.value(it.key());
    }
    QString sql = cols.isEmpty() ? "insert into " + fTableName + " default values"
                                 : "insert into " + fTableName + " (" + cols.join(", ") + ") values (" +
                                       marks.join(", ") + ")";
    // Returns the key as stored, including one the database filled in, so the new row can be read
    // back.
    sql += " returning " + fKeyField;
    QSqlQuery q = Exec(sql, params);
    if (q.next()) key = q.value(0);
  } else {
    // The key itself may have been edited: for 5 changed to 9 the update looks for 5, and the row
    // is then read back by 9.
    const QVariant oldKey = fSavedRecord.value(fKeyField);
    QStringList sets;
    QVariantList params;
    for (auto it = fChanged.cbegin(); it != fChanged.cend(); ++it) {
      sets << it.key() + " = ?";
      params << fRecord.value(it.key());
    }
    key = fRecord.value(fKeyField);
    if (!sets.isEmpty()) {
      params << oldKey;
      Exec("update " + fTableName + " set " + sets.join(", ") + " where " + fKeyField + " = ?", params);
    }
  }
  // Reached only once the statement has run. If it throws, the table stays in edit or insert state
  // with its changes, ready to be posted again or cancelled.
  fState = TDataSetState::dsBrowse;
  fChanged.clear();
  // Reads the row back so that defaults and trigger changes show in the current record.
  if (!ReadByKey(key)) First();
}

void TFDTable::Cancel() {
  // Does nothing while browsing, so the moving methods can call it every time.
  if (fState == TDataSetState::dsEdit || fState == TDataSetState::dsInsert) {
    fRecord = fSavedRecord;
    fState = TDataSetState::dsBrowse;
    fChanged.clear();
  }
}

void TFDTable::Delete() {
  RequireOpen();
  // A new row that was never posted has nothing to delete in the database.
  if (fState == TDataSetState::dsInsert) {
    Cancel();
    return;
  }
  Cancel();
  if (IsEmpty()) throw platform::Exception(QString("%1: Cannot perform this operation on an empty dataset").arg(Name));
  const QSqlRecord gone = fRecord;
  Exec("delete from " + fTableName + " where " + fKeyField + " = ?", {gone.value(fKeyField)});
  // The row after the deleted one becomes current; at the end, the one before it.
  QVariantList params;
  // fRecord still holds the deleted row and marks the place to search from. With keys 1, 2, 3,
  // deleting 2 leads to 3, and deleting 3 leads back to 2.
  const QString after = SeekPredicate(true, params);
  if (FetchOne(after, params, false)) {
    fEof = fBof = false;
    return;
  }
  // SeekPredicate appends, so the values of the first search must go.
  params.clear();
  const QString before = SeekPredicate(false, params);
  if (FetchOne(before, params, true)) {
    fEof = fBof = false;
    return;
  }
  fRecord = fColumns;
  fEof = fBof = true;
}

// --- TFDQuery ---

QStringList TFDQuery::ParamNames() const {
  QStringList names;
  for (const QString& p : SqlParamPlaces(SQL))
    if (!names.contains(p, Qt::CaseInsensitive)) names << p;
  return names;
}

void TFDQuery::SetParam(const QString& name, const QVariant& value) {
  // Checked against the present SQL text, so SQL has to be set before its parameters.
  if (!ParamNames().contains(name, Qt::CaseInsensitive))
    throw platform::Exception(QString("%1: Parameter '%2' not found").arg(Name, name));
  fNamed[name.toUpper()] = value;
}

QVariant TFDQuery::ParamValue(const QString& name) const { return fNamed.value(name.toUpper()); }

QVariantList TFDQuery::SelectParams() const {
  const QStringList places = SqlParamPlaces(SQL);
  // Params counts only when the statement has no named place at all.
  if (places.isEmpty()) return Params;
  QVariantList values;
  // A repeated name gives its value once per place: "A = :X or B = :x" with X = 5 yields 5, 5. A
  // name never set yields null.
  for (const QString& p : places) values << fNamed.value(p.toUpper());
  return values;
}

void TFDQuery::ReadRow() {
  if (fQuery && fQuery->next()) {
    // The record's shape is read once; per row only the values change (the driver's record() looks the
    // columns up again every time, which made long lists slow).
    if (fRecord.isEmpty()) {
      fRecord = fQuery->record();
      fColumns = fRecord.count();
    }
    // Stops at the statement's own columns; fields that OnCalcFields added stay behind them and
    // keep the previous row's values until it runs again.
    for (int i = 0; i < fColumns; ++i) fRecord.setValue(i, fQuery->value(i));
    if (OnCalcFields) OnCalcFields(fRecord);
    fEof = false;
    return;
  }
  // Firebird reports some faults (truncation, conversion) only while rows are read: that is no end of data.
  if (fQuery && fQuery->lastError().isValid())
    throw EDatabaseError(QString("%1: %2").arg(Name, fQuery->lastError().text()));
  fEof = true;
  // An empty result still gets its column names.
  if (fQuery && fRecord.isEmpty()) fRecord = fQuery->record();
  // fBof is still set only when Open reads the first row, so values are cleared for an empty
  // result, while walking off the end keeps the last row.
  if (fRecord.isEmpty() == false && fBof) fRecord.clearValues();
}

void TFDQuery::Open() {
  if (Active()) return;
  fQuery = std::make_unique<QSqlQuery>(Exec(SQL, SelectParams()));
  fState = TDataSetState::dsBrowse;
  fRecord = QSqlRecord();
  fColumns = 0;
  fBof = true;
  ReadRow();
  // Until here fBof told ReadRow that this was the first read; from now on it is true only for an
  // empty result.
  fBof = fEof;
}

void TFDQuery::Close() {
  // The result goes with the statement, so Refresh starts again at the first row.
  fQuery.reset();
  TDataSet::Close();
}

void TFDQuery::Refresh() {
  Close();
  Open();
}

void TFDQuery::Next() {
  if (!Active()) throw platform::Exception(QString("%1: Cannot perform this operation on a closed dataset").arg(Name));
  if (fEof) return;
  fBof = false;
  ReadRow();
}

int TFDQuery::ExecSQL() {
  // Runs apart from an open result: the state and current record do not change.
  QSqlQuery q = Exec(SQL, SelectParams());
  return q.numRowsAffected();
}

bool TFDQuery::Delete() {
  if (ReadOnlyDelete) return false;
  throw platform::Exception(QString("%1: rows cannot be deleted through a query").arg(Name));
}
