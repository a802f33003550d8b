#pragma once
// Data sets of the store database: a table data set names one table, a query data set one statement.
// They are handles that run statements on demand; no data set keeps its rows in memory. A table data set
// holds its current record only and moves by keyed statements (its key is the table's first column); a
// query data set walks its result forward. Grids read pages of rows (Page). Every statement is prepared
// in the transaction that runs it and binds its parameters; table and column names are checked
// identifiers.

#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariantList>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <functional>
#include <memory>

class TFDConnection;
class TFDTransaction;
class TDataSet;

enum class TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };

// One column of a data set's current record (or of the record being edited).
class TField {
public:
  TField(TDataSet* dataSet, QString name) : fDataSet(dataSet), fName(std::move(name)) {}
  const QString& FieldName() const { return fName; }
  QVariant Value() const;
  bool IsNull() const { return Value().isNull(); }
  QString AsString() const { return Value().toString(); }
  int AsInteger() const { return Value().toInt(); }
  qint64 AsLargeInt() const { return Value().toLongLong(); }
  double AsFloat() const { return Value().toDouble(); }
  bool AsBoolean() const { return Value().toBool(); }
  // Only while the data set is in edit or insert state.
  void SetValue(const QVariant& value);
  TField& operator=(const QVariant& value) {
    SetValue(value);
    return *this;
  }
  void Clear() { SetValue(QVariant()); }

private:
  TDataSet* fDataSet;
  QString fName;
};

class TDataSet {
public:
  explicit TDataSet(TFDConnection* connection = nullptr) : Connection(connection) {}
  virtual ~TDataSet() = default;
  TDataSet(const TDataSet&) = delete;
  TDataSet& operator=(const TDataSet&) = delete;

  // The connection its statements run on, and the transaction they run in (started when inactive; none:
  // the driver's own).
  TFDConnection* Connection;
  TFDTransaction* Transaction = nullptr;
  // The component name the program reaches it by ("ProductTabel").
  QString Name;

  // The table behind a table data set, as written ("OpentableTemp"); empty for every other data set.
  virtual QString TableName() const { return {}; }
  // The statement that yields the data set's rows, and its parameters (in the order of their places).
  virtual QString SelectText() const = 0;
  virtual QVariantList SelectParams() const { return {}; }

  // Life cycle.
  virtual void Open() = 0;
  virtual void Close();
  bool Active() const { return fState != TDataSetState::dsInactive; }
  TDataSetState State() const { return fState; }
  // Reads the current record again (a table) or runs the statement again (a query).
  virtual void Refresh() = 0;

  // The current record.
  bool Eof() const { return fEof; }
  bool IsEmpty() const { return fRecord.isEmpty() || (fEof && fBof); }
  const QSqlRecord& Record() const { return fRecord; }
  // A column of the current record; throws for a column the data set does not have.
  TField FieldByName(const QString& name);
  QVariant FieldValue(const QString& name) const;
  QStringList FieldNames() const;

  // Counted by the server, without fetching rows.
  qint64 RecordCount();
  // Rows first .. first+count-1 (0-based) in the data set's order, for grids.
  QList<QSqlRecord> Page(qint64 first, int count);
  // The same rows, each handed to `row` as the query stands on it, with the statement's columns (`shape`,
  // without values): for a grid that makes its rows in a shape of its own.
  void ForPage(qint64 first, int count, const std::function<void(const QSqlQuery& query, const QSqlRecord& shape)>& row);

protected:
  friend class TField;
  QSqlDatabase Db() const;
  // Prepares `sql` in the data set's transaction (started when needed), binds `params` in order, runs it.
  QSqlQuery Exec(const QString& sql, const QVariantList& params = {}) const;
  // The statement whose rows a page reads, ordered; defaults to SelectText.
  virtual QString PagedText() const { return SelectText(); }
  virtual void SetFieldValue(const QString& name, const QVariant& value);
  int FieldIndex(const QString& name) const;  // -1 when absent

  TDataSetState fState = TDataSetState::dsInactive;
  QSqlRecord fRecord;
  bool fEof = true;
  bool fBof = true;
};

class TFDTable : public TDataSet {
public:
  explicit TFDTable(QString tableName = {}, TFDConnection* connection = nullptr);

  QString TableName() const override { return fTableName; }
  // A plain SQL name only; anything else throws, so a table name never changes what a statement does.
  void SetTableName(const QString& tableName);
  // Columns (";"-separated) the rows are ordered by ahead of the key; checked identifiers.
  void SetIndexFieldNames(const QString& names);
  const QString& IndexFieldNames() const { return fIndexFieldNames; }
  QString SelectText() const override;
  // The key column (the table's first column), known once the table is open.
  const QString& KeyField() const { return fKeyField; }

  // Reads the table's columns and moves to its first row. "Table unknown" when the table is missing.
  void Open() override;
  void Close() override;
  void Refresh() override;

  // Moving: each a keyed statement for one row.
  void First();
  void Last();
  void Next();
  void Prior();
  bool Bof() const { return fBof; }
  // Moves to the first row (in the table's order) whose columns equal the values (a null value matches
  // null); false, and the current record stays, when none does.
  bool Locate(const QStringList& fields, const QVariantList& values);
  bool Locate(const QString& field, const QVariant& value) { return Locate(QStringList{field}, {value}); }

  // Editing. Append and Insert start an empty record; Edit the current one; Post writes it and makes the
  // written row current; Cancel forgets the changes; Delete removes the current row and moves to the next.
  void Append();
  void Insert() { Append(); }
  void Edit();
  void Post();
  void Cancel();
  void Delete();

protected:
  QString PagedText() const override;
  void SetFieldValue(const QString& name, const QVariant& value) override;

private:
  void RequireOpen() const;
  QString OrderBy(bool descending) const;
  // Reads the first row of "select first 1 * from T where <where> order by ..."; false when none.
  bool FetchOne(const QString& where, const QVariantList& params, bool descending);
  // The predicate "after (before) the current row" in the table's order.
  QString SeekPredicate(bool forward, QVariantList& params) const;
  bool ReadByKey(const QVariant& key);

  QString fTableName;
  QString fIndexFieldNames;
  QStringList fOrderFields;  // index fields, then the key
  QString fKeyField;
  QSqlRecord fColumns;       // the table's columns, empty values
  QSqlRecord fSavedRecord;   // the record before Edit/Append, for Cancel
  QMap<QString, bool> fChanged;
};

class TFDQuery : public TDataSet {
public:
  using TDataSet::TDataSet;

  // The statement; ":name" places are named parameters, "?" places take Params in order.
  QString SQL;
  QVariantList Params;

  QString SelectText() const override { return SQL; }
  // The values of the statement's places in order: the named parameters' values, else Params.
  QVariantList SelectParams() const override;

  // The named parameters in order of first use (case kept as written).
  QStringList ParamNames() const;
  // Sets a named parameter (names compare without case); throws for a name the statement lacks.
  void SetParam(const QString& name, const QVariant& value);
  QVariant ParamValue(const QString& name) const;
  void ClearParams() { fNamed.clear(); }

  // Runs the statement and reads its first row; Next walks forward. The result lives in the transaction
  // it ran in: after a commit Refresh runs it again.
  void Open() override;
  void Close() override;
  void Refresh() override;
  void Next();
  // Runs a statement that returns no rows (update, insert, delete); the number of rows it changed.
  int ExecSQL();
  // Rows cannot be deleted through a query that refuses it (a screen's list of stored sales).
  bool ReadOnlyDelete = false;
  // Deleting through a query is refused silently when ReadOnlyDelete is set; else not supported.
  bool Delete();

  // Columns whose value the data set adds to each row ("TotalIncl" = VAT + Total), computed per record.
  using CalcFields = void (*)(QSqlRecord&);
  CalcFields OnCalcFields = nullptr;

private:
  void ReadRow();
  std::unique_ptr<QSqlQuery> fQuery;
  int fColumns = 0;  // columns the statement returns (calculated fields come after them)
  QMap<QString, QVariant> fNamed;  // upper-cased name -> value
};

// True for a plain SQL identifier (letters, digits, "_" and "$", not starting with a digit).
bool IsSqlIdentifier(const QString& name);
// The named parameters (":name") of a statement in order of their places, repeats kept; string literals,
// quoted names and comments skipped.
QStringList SqlParamPlaces(const QString& sql);
