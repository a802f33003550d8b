#pragma once
// What the nine application data modules share: their table data sets and named queries, all bound to
// the store connection and its main transaction, reachable by name.

#include <QtCore/QObject>
#include <functional>
#include <memory>
#include <vector>

#include "shared/DataSet.h"

// One named query of a data module: its statement (parameters ":name") and, for the few that need one,
// the calculated-fields step that adds columns to every row.
struct RNamedQuery {
  const char* Module;  // class name, "TDataModule1"
  const char* Name;    // component name, "OpenTableQuery"
  const char* SQL;     // empty: the screen that uses it sets the statement at run time
  TFDQuery::CalcFields CalcFields = nullptr;
};

// Every named query of every module, in module order.
const std::vector<RNamedQuery>& NamedQueryCatalogue();

class TQueltoDataModule : public QObject {
  Q_OBJECT
public:
  ~TQueltoDataModule() override;

  // The module's class name ("TDMod4").
  const QString& ClassName() const { return fClassName; }
  // A named query or table data set of this module; throws for a name the module lacks.
  TFDQuery* Query(const QString& name) const;
  TFDTable* Table(const QString& name) const;
  QList<TFDTable*> Tables() const { return fTables; }
  QList<TFDQuery*> Queries() const;

  // Gives every data set the store connection and its main transaction; opens nothing. Throws when the
  // connection module does not exist.
  void DataModuleCreate();
  // Closes every data set of the module.
  void DataModuleDestroy();

protected:
  TQueltoDataModule(QObject* owner, const char* className);
  // Registers a table data set under its component name, with the column its rows are ordered by.
  void AddTable(TFDTable& table, const char* name, const char* indexFieldNames = nullptr);

private:
  QString fClassName;
  QList<TFDTable*> fTables;
  std::vector<std::unique_ptr<TFDQuery>> fQueries;
};

// Creates the nine modules in their order into their globals, calling `afterEach(i)` after module i
// (0-based). On an exception every module made so far is freed, the globals are cleared and false is
// returned. The modules belong to the returned holder (freed in reverse order).
class TApplicationDataModules {
public:
  ~TApplicationDataModules();
  std::vector<std::unique_ptr<TQueltoDataModule>> Modules;
};
bool CreateApplicationDataModules(TApplicationDataModules& holder, const std::function<void(int)>& afterEach = {});
