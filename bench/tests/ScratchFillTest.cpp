// The set-up helpers of the benchmark stores put back what they turn off: the filled table's plain
// indexes and the store's forced writes, whether the fill ends or throws; while it runs the table's
// constraint indexes stay on, so that its key stays checked.
#include <gtest/gtest.h>

#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlQuery>
#include <stdexcept>

#include "bench/BenchStore.h"
#include "bench/ScratchFill.h"
#include "shared/DBConnectionModU.h"

namespace {

const char* const kProductIndexes =
    "select trim(i.RDB$INDEX_NAME) || '=' || coalesce(i.RDB$INDEX_INACTIVE, 0) || iif(c.RDB$INDEX_NAME is null, "
    "'', ' constraint') from RDB$INDICES i left join RDB$RELATION_CONSTRAINTS c on c.RDB$INDEX_NAME = "
    "i.RDB$INDEX_NAME where i.RDB$RELATION_NAME = 'PRODUCT' order by 1";

QStringList Read(TFDConnection& c, const char* sql) {
  TFDTransaction t(c);
  t.StartTransaction();
  QStringList out = benchstore::bulkfill::Column(c.Db(), sql);
  t.Commit();
  return out;
}

void AddProducts(TdmDBConnection& db, int first, int last) {
  db.MainTransaction.StartTransaction();
  for (int id = first; id <= last; ++id)
    ExecSql(db.QueltoDBConnection.Db(), "insert into PRODUCT (PRODUCTID, PRODUCTNAME, CATEGORIE) values (?, ?, 'CAT')",
            {id, QString("Product %1").arg(id)});
  db.MainTransaction.Commit();
}

class ScratchFill : public ::testing::TestWithParam<bool> {};

TEST_P(ScratchFill, PutsTheIndexesAndForcedWritesBackWhenTheFillEndsOrThrows) {
  const bool throws = GetParam();
  QTemporaryDir dir;
  auto db = benchstore::OpenIndexedCopy(dir.path() + "/scratch.fdb", "scratch_fill");
  TFDConnection& c = db->QueltoDBConnection;
  ASSERT_TRUE(benchstore::bulkfill::ForcedWrites(c));
  const QStringList before = Read(c, kProductIndexes);
  ASSERT_TRUE(before.filter(" constraint").size() > 0 && before.filter(" constraint").size() < before.size());

  QStringList during;
  bool forcedDuring = true;
  const auto fill = [&] {
    benchstore::WithAsyncWrites(c, [&] {
      benchstore::WithPlainIndexesOff(c, "PRODUCT", [&] {
        AddProducts(*db, 1, 50);
        during = Read(c, kProductIndexes);
        forcedDuring = benchstore::bulkfill::ForcedWrites(c);
        if (throws) throw std::runtime_error("the fill failed");
      });
    });
  };
  if (throws)
    EXPECT_THROW(fill(), std::runtime_error);
  else
    fill();

  EXPECT_FALSE(forcedDuring);
  for (const QString& index : during)
    EXPECT_EQ(index.contains("=1"), !index.endsWith(" constraint")) << index.toStdString();
  EXPECT_EQ(Read(c, kProductIndexes).join("\n").toStdString(), before.join("\n").toStdString());
  EXPECT_TRUE(benchstore::bulkfill::ForcedWrites(c));
  // The key stayed checked during the fill, and the rebuilt indexes find the rows it added.
  EXPECT_ANY_THROW(AddProducts(*db, 50, 50));
  db->MainTransaction.Rollback();
  EXPECT_EQ(Read(c, "select count(*) from PRODUCT where PRODUCTNAME starting with 'Product ' and PRODUCTID <= 50")
                .value(0)
                .toInt(),
            50);
  c.Close();
}

INSTANTIATE_TEST_SUITE_P(EndsAndThrows, ScratchFill, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Throws" : "Ends"; });

}  // namespace
