// The index step: a new store carries the indexes the till's paths need, and the step puts back a
// missing one without touching the others.
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

#include "datamanager/IndexStep.h"
#include "shared/DBConnectionModU.h"
#include "testsupport/StoreDb.h"

namespace {

class IndexStepTest : public testsupport::StoreDbTest {
protected:
  QStringList Present() {
    Db->MainTransaction.StartTransaction();
    QStringList names;
    for (const RSpeedIndex& index : SpeedIndexes()) {
      QSqlQuery q = ExecSql(Db->QueltoDBConnection.Db(), "select 1 from RDB$INDICES where RDB$INDEX_NAME = ?",
                            {index.Name});
      if (q.next()) names << index.Name;
    }
    Db->MainTransaction.Commit();
    return names;
  }
};

TEST_F(IndexStepTest, NewStoreHasTheIndexesAndTheStepPutsBackAMissingOne) {
  const qsizetype all = qsizetype(SpeedIndexes().size());
  EXPECT_EQ(Present().size(), all);
  Db->MainTransaction.StartTransaction();
  ExecSql(Db->QueltoDBConnection.Db(), "drop index I_BARCODE_PID");
  Db->MainTransaction.Commit();
  EXPECT_EQ(Present().size(), all - 1);
  EXPECT_EQ(ApplyIndexStep(Db->QueltoDBConnection, Db->MainTransaction), QString());
  EXPECT_EQ(Present().size(), all);
  EXPECT_EQ(ApplyIndexStep(Db->QueltoDBConnection, Db->MainTransaction), QString());  // again: nothing to do
}

}  // namespace
