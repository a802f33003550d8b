#pragma once
// Data sets of the store database: a table data set names one table, a query data set one statement.
// They are handles that run statements on demand; no data set keeps its rows in memory.

#include <QtCore/QString>
#include <QtCore/QVariantList>

class TFDConnection;

class TDataSet {
public:
  explicit TDataSet(TFDConnection* connection = nullptr) : Connection(connection) {}
  virtual ~TDataSet() = default;

  // The connection its statements run on.
  TFDConnection* Connection;

  // The table behind a table data set, as written ("OpentableTemp"); empty for every other data set.
  virtual QString TableName() const { return {}; }
  // The statement that yields the data set's rows, and its parameters.
  virtual QString SelectText() const = 0;
  virtual QVariantList SelectParams() const { return {}; }
};

class TFDTable : public TDataSet {
public:
  explicit TFDTable(QString tableName = {}, TFDConnection* connection = nullptr);

  QString TableName() const override { return fTableName; }
  // A plain SQL name only; anything else throws, so a table name never changes what a statement does.
  void SetTableName(const QString& tableName);
  QString SelectText() const override;

private:
  QString fTableName;
};

class TFDQuery : public TDataSet {
public:
  using TDataSet::TDataSet;

  QString SQL;
  QVariantList Params;  // bound in order

  QString SelectText() const override { return SQL; }
  QVariantList SelectParams() const override { return Params; }
};

// True for a plain SQL identifier (letters, digits, "_" and "$", not starting with a digit).
bool IsSqlIdentifier(const QString& name);
