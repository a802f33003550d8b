#pragma once
// Stores at an earlier release for the updater's tests, and a program folder that looks like a till's.

#include <QtCore/QString>
#include <QtCore/QVariant>

#include "testsupport/TestEnv.h"

namespace updatetest {

// Copies to `path` a store made by the schema history up to `version` (the retail scripts tagged up to it)
// and stamped with it: "3.3.15.0" or "3.4.50.0", made by the build.
void CopyStoreAtVersion(const QString& version, const QString& path);

// One statement on its own connection and transaction, committed; the first value of the first row.
QVariant Sql(const QString& database, const QString& sql, const QVariantList& params = {});

class UpdateTest : public testsupport::ProgramFolderTest {
protected:
  void SetUp() override;

  // A store at `version` as db/QUELTOPOS.FDB (or `relative`) of the program folder; its path.
  QString StoreAt(const QString& version, const QString& relative = "db/QUELTOPOS.FDB");
  // A fake point-of-sale program in the program folder that writes "started" into `marker` when run.
  void FakeTill(const QString& name = "QueltoPointOfSale");
  QString Marker() const { return Home.Path("till-started"); }
  // A user with the set-up right and the access code "4321".
  void AddSetUpUser(const QString& database);

  QStringList Log;
};

}  // namespace updatetest
