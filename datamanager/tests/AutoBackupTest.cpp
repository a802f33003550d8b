// The backup before an update: a consistent copy through the Firebird backup service, local and on a
// server, zipped under a name that never overwrites another; what is left when it cannot be made.
#include <zip.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <gtest/gtest.h>

#include "datamanager/AutoBackup.h"
#include "datamanager/tests/UpdateFixture.h"
#include "platform/Clock.h"
#include "platform/Exception.h"
#include "shared/FirebirdServices.h"
#include "testsupport/StoreDb.h"

namespace {

using updatetest::Sql;

// Each test runs AutoBackup on a store under Home and collects its log lines in Log. An archive
// counts as good only when the database restored from it holds the expected product.
class AutoBackupTest : public updatetest::UpdateTest {
protected:
  RAutoBackup Backup(const QString& database, const QString& name) {
    return AutoBackup(database, name, Home.Folder(), [this](const QString& line) { Log << line; });
  }
  // The folder is named by the platform clock's month, and the closing slash lets the tests append
  // a file name directly.
  QString Month() const { return Home.Path("db backup/updates/" + BackupMonthFolderName(platform::Clock::Date()) + "/"); }
  // Unzips the one entry of `archive` into `file`; the entry's name.
  QString Unzip(const QString& archive, const QString& file) {
    int error = 0;
    zip_t* zip = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &error);
    // An archive that does not open, or holds more or less than one entry, gives an empty name,
    // which fails the caller's comparison.
    if (!zip || zip_get_num_entries(zip, 0) != 1) return QString();
    // The name is copied into a QString here because libzip owns the returned text and frees it
    // with the archive.
    const QString name = QString::fromUtf8(zip_get_name(zip, 0, 0));
    zip_file_t* entry = zip_fopen_index(zip, 0, 0);
    QFile out(file);
    out.open(QIODevice::WriteOnly);
    char buffer[65536];
    // zip_fread returns 0 at the end and -1 on an error, and both end the loop.
    for (zip_int64_t n; (n = zip_fread(entry, buffer, sizeof buffer)) > 0;) out.write(buffer, n);
    zip_fclose(entry);
    zip_close(zip);
    return name;
  }
  void ExpectRestoresWith(const QString& archive, const QString& product) {
    EXPECT_EQ(Unzip(archive, Home.Path("restore.fbk")), "QUELTOPOS.fbk");
    // One test restores twice into the same file, so the database of the earlier restore is
    // removed first.
    QFile::remove(Home.Path("restored.fdb"));
    FbRestoreDatabase(Home.Path("restore.fbk"), Home.Path("restored.fdb"), StoreDbCredentials(Home.Path("restored.fdb")));
    EXPECT_EQ(Sql(Home.Path("restored.fdb"), "select count(*) from PRODUCT where PRODUCTNAME = ?", {product}).toInt(), 1);
  }
};

TEST_F(AutoBackupTest, SecondBackupOfTheDayGetsANewNameAndBothRestore) {
  const QString db = StoreAt("3.4.50.0");
  Sql(db, "insert into PRODUCT (PRODUCTID, PRODUCTNAME) values (-1, 'First')");
  const RAutoBackup first = Backup(db, "Shop");
  ASSERT_TRUE(first.Done) << first.Error.toStdString();
  const QString day = platform::Clock::Date().toString("ddMMyyyy");
  EXPECT_EQ(first.Archive, Month() + "Shop" + day + ".zip");
  EXPECT_TRUE(Log.contains("Auto backup done"));
  // The new name tells the two archives apart: the first must still restore 'First' and the second
  // 'Second'.
  Sql(db, "update PRODUCT set PRODUCTNAME = 'Second' where PRODUCTNAME = 'First'");
  const RAutoBackup second = Backup(db, "Shop");
  EXPECT_EQ(second.Archive, Month() + "Shop" + day + "_1.zip");
  ExpectRestoresWith(first.Archive, "First");
  ExpectRestoresWith(second.Archive, "Second");
  EXPECT_EQ(QDir(Month()).entryList(QDir::Files | QDir::Hidden).size(), 2) << "no stream file is left";

  // However many there are, an archive is never written over.
  for (int n = 2; n <= 21; ++n) Home.WriteFile(QString("db backup/updates/%1/Shop%2_%3.zip").arg(BackupMonthFolderName(platform::Clock::Date()), day).arg(n), "keep");
  // The two real backups hold the plain name and _1, and the loop has filled _2 to _21, so the
  // first free number is 22.
  EXPECT_EQ(FreeBackupName(Month(), "Shop", platform::Clock::Date()), "Shop" + day + "_22.zip");
  // The leading dot and each slash turn into an underscore while the other dots stay, so no path
  // separator is left.
  EXPECT_EQ(FreeBackupName(Month(), "../../x/Shop", platform::Clock::Date()), "_._.._x_Shop" + day + ".zip")
      << "a profile name stays inside the folder";
}

TEST_F(AutoBackupTest, StoreOnAServerIsBackedUpThroughItsService) {
  const QString db = StoreAt("3.4.50.0");
  Sql(db, "insert into PRODUCT (PRODUCTID, PRODUCTNAME) values (-1, 'On the server')");
  const RAutoBackup backup = Backup(testsupport::LoopbackFirebird::Instance().ServerPath(db), "Server");
  ASSERT_TRUE(backup.Done) << backup.Error.toStdString();
  ExpectRestoresWith(backup.Archive, "On the server");
}

TEST_F(AutoBackupTest, MissingDatabaseLeavesNoArchiveAndAFolderThatCannotBeMadeStopsTheUpdate) {
  // A database that is not there is reported through Done and the log, not by an exception.
  const RAutoBackup missing = Backup(Home.Path("db/none.fdb"), "Shop");
  EXPECT_FALSE(missing.Done);
  EXPECT_TRUE(Log.contains("Error during auto backup"));
  EXPECT_EQ(QDir(Month()).entryList(QDir::Files | QDir::Hidden), QStringList());

  // A plain file already has the folder's name, so the folder cannot be created. This case throws
  // instead of returning a result, and AutoBackup is called directly because Backup() always
  // passes Home's own folder.
  Home.WriteFile("elsewhere/db backup", "a file where the folder should be");
  try {
    AutoBackup(Home.Path("db/none.fdb"), "Shop", Home.Path("elsewhere/"), [](const QString&) {});
    FAIL() << "no error";
  } catch (const platform::Exception& e) {
    EXPECT_TRUE(e.Message().startsWith("Cannot create ")) << e.Message().toStdString();
  }
}

}  // namespace
