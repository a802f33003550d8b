// The product-name scramble through the loopback Firebird server, as a back-office PC beside the tills
// runs it.
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

#include "pos/core/ProductNameScramble.h"
#include "shared/DBConnectionModU.h"
#include "shared/GlobalFunctionsU.h"
#include "shared/InstallationSecrets.h"
#include "shared/uEncrypt.h"
#include "testsupport/StoreDb.h"

namespace {

// Scrambles the names of three products through a loopback Firebird server, unscrambles them with
// the same key and expects the stored texts back unchanged. The database is a copy of the template
// store in the test's own folder, opened by its server path. Seeding, both passes and the final
// read share one connection, and the seeding is committed before the first pass.
class ScrambleServerTest : public testsupport::ProgramFolderTest {};

TEST_F(ScrambleServerTest, RoundTripThroughTheServer) {
  const QString local = Home.Path("server.fdb");
  testsupport::CopyTemplateStoreDatabase(local);
  MakeInstallationSecrets();
  TdmDBConnection db(nullptr, "scramble_server");
  db.QueltoDBConnection.Database = testsupport::LoopbackFirebird::Instance().ServerPath(local);
  db.QueltoDBConnection.Open();
  db.MainTransaction.StartTransaction();
  // Rows the template brings are removed, so the counts of 3 below come from the inserted products
  // alone.
  ExecSql(db.QueltoDBConnection.Db(), "delete from BARCODE");
  ExecSql(db.QueltoDBConnection.Db(), "delete from PRODUCT");
  // The descriptions differ per row, so a text written back to the wrong product would show.
  for (int id : {1, 2, 3})
    ExecSql(db.QueltoDBConnection.Db(), "insert into PRODUCT (PRODUCTID, PRODUCTNAME, INVDESCRIPTION) values (?, 'Tea', ?)",
            {id, QString("Tea %1").arg(id)});
  db.MainTransaction.Commit();

  const TNameScrambleResult encrypted = ScrambleProductNames(db, TNameScramble::Encrypt, GeneralScrambleKey());
  EXPECT_EQ(encrypted.Products, 3);
  const TNameScrambleResult decrypted = ScrambleProductNames(db, TNameScramble::Decrypt, GeneralScrambleKey());
  EXPECT_EQ(decrypted.Products, 3);
  EXPECT_EQ(decrypted.Skipped, 0);
  QSqlQuery q = ExecSql(db.QueltoDBConnection.Db(), "select PRODUCTNAME, INVDESCRIPTION from PRODUCT order by PRODUCTID");
  for (int id : {1, 2, 3}) {
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "Tea");
    EXPECT_EQ(q.value(1).toString(), QString("Tea %1").arg(id));
  }
  q.finish();
  db.MainTransaction.Commit();
  db.QueltoDBConnection.Close();
}

}  // namespace
