/*
 * Builds, binds, looks up and closes the data sets of the application data modules, and creates
 * and frees the modules as a group. The base constructor makes the queries from the catalogue, the
 * derived constructor adds its tables, and DataModuleCreate() then binds both kinds. The modules
 * belong to the holder, while the globals only point at them. The store connection has to exist
 * before the first module is made.
 */
#include "pos/core/DataModuleBase.h"

#include "platform/Exception.h"
#include "pos/core/DM2U.h"
#include "pos/core/DM3U.h"
#include "pos/core/DM4.h"
#include "pos/core/DMUnit.h"
#include "pos/core/DMod5U.h"
#include "pos/core/DMod6U.h"
#include "pos/core/DMod7U.h"
#include "pos/core/DMod8U.h"
#include "pos/core/Dmod4U.h"
#include "shared/DBConnectionModU.h"

TQueltoDataModule::TQueltoDataModule(QObject* owner, const char* className) : QObject(owner), fClassName(className) {
  // Drops the leading "T": "TDataModule1" gets the object name "DataModule1".
  setObjectName(fClassName.mid(1));
  for (const RNamedQuery& q : NamedQueryCatalogue()) {
    // The catalogue covers all modules, so a class name that differs in one letter or in case
    // yields a module without queries, and no error here.
    if (fClassName != q.Module) continue;
    auto query = std::make_unique<TFDQuery>();
    query->Name = q.Name;
    query->SQL = QString::fromUtf8(q.SQL);
    query->OnCalcFields = q.CalcFields;
    fQueries.push_back(std::move(query));
  }
}

// The tables are members of the derived module and are gone by the time this runs: the holder closes
// them before it frees the module (FreeModules), and a table freed open needs no closing. Only the
// queries, held here, are left.
TQueltoDataModule::~TQueltoDataModule() {
  fTables.clear();
  for (const auto& q : fQueries) q->Close();
}

// Only the address is kept, so the table must be a member that lives as long as the module is in
// use.
void TQueltoDataModule::AddTable(TFDTable& table, const char* name, const char* indexFieldNames) {
  table.Name = name;
  if (indexFieldNames) table.SetIndexFieldNames(indexFieldNames);
  fTables << &table;
}

// Ignores case and returns a pointer the module still owns; callers must not delete it or keep it
// after the module is freed.
TFDQuery* TQueltoDataModule::Query(const QString& name) const {
  for (const auto& q : fQueries)
    if (q->Name.compare(name, Qt::CaseInsensitive) == 0) return q.get();
  throw platform::Exception(QString("%1: no query '%2'").arg(fClassName, name));
}

TFDTable* TQueltoDataModule::Table(const QString& name) const {
  for (TFDTable* t : fTables)
    if (t->Name.compare(name, Qt::CaseInsensitive) == 0) return t;
  throw platform::Exception(QString("%1: no table '%2'").arg(fClassName, name));
}

QList<TFDQuery*> TQueltoDataModule::Queries() const {
  QList<TFDQuery*> list;
  for (const auto& q : fQueries) list << q.get();
  return list;
}

void TQueltoDataModule::DataModuleCreate() {
  if (!dmDBConnection) throw platform::Exception(fClassName + ": the store connection module does not exist");
  for (TFDTable* t : fTables) {
    t->Connection = &dmDBConnection->QueltoDBConnection;
    t->Transaction = &dmDBConnection->MainTransaction;
  }
  for (const auto& q : fQueries) {
    q->Connection = &dmDBConnection->QueltoDBConnection;
    q->Transaction = &dmDBConnection->MainTransaction;
  }
}

void TQueltoDataModule::DataModuleDestroy() {
  for (TFDTable* t : fTables) t->Close();
  for (const auto& q : fQueries) q->Close();
}

namespace {

// If the constructor throws, neither the global nor the holder has changed. Moving the pointer
// into the holder leaves the module at the same address, so the global stays valid.
template <class T>
void Make(TApplicationDataModules& holder, T*& global) {
  auto module = std::make_unique<T>();
  global = module.get();
  holder.Modules.push_back(std::move(module));
}

// Each module's destroy work runs while its tables exist, then the modules go in reverse order.
void FreeModules(std::vector<std::unique_ptr<TQueltoDataModule>>& modules) {
  // Every module is closed before the first is freed, so no module closes its data sets after
  // another has already gone.
  for (auto it = modules.rbegin(); it != modules.rend(); ++it) (*it)->DataModuleDestroy();
  while (!modules.empty()) modules.pop_back();
}

void ClearGlobals() {
  DataModule1 = nullptr;
  DataModule2 = nullptr;
  DataModule3 = nullptr;
  DMod4 = nullptr;
  DMod5 = nullptr;
  DMod6 = nullptr;
  DMod7 = nullptr;
  DMod8 = nullptr;
  DMod9 = nullptr;
}

}  // namespace

TApplicationDataModules::~TApplicationDataModules() {
  // The globals go first, so nothing that runs during the freeing can reach a half-destroyed
  // module through them.
  ClearGlobals();
  FreeModules(Modules);
}

bool CreateApplicationDataModules(TApplicationDataModules& holder, const std::function<void(int)>& afterEach) {
  // The position in this list is the index passed to afterEach: 0 for DataModule1, 8 for DMod9.
  const std::vector<std::function<void()>> steps = {
      [&] { Make(holder, DataModule1); }, [&] { Make(holder, DataModule2); }, [&] { Make(holder, DataModule3); },
      [&] { Make(holder, DMod4); },       [&] { Make(holder, DMod5); },       [&] { Make(holder, DMod6); },
      [&] { Make(holder, DMod7); },       [&] { Make(holder, DMod8); },       [&] { Make(holder, DMod9); },
  };
  try {
    for (size_t i = 0; i < steps.size(); ++i) {
      steps[i]();
      // Runs inside the try, so an exception from the callback also undoes the modules made so
      // far, including module i.
      if (afterEach) afterEach(static_cast<int>(i));
    }
    return true;
  } catch (...) {
    ClearGlobals();
    FreeModules(holder.Modules);
    return false;
  }
}
