// The update the updater leaves: unpacked into the program folder at the main form's creation, checked
// whole first, so that a damaged or cut-short archive is kept and reported and changes no installed file.
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QMap>
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <zip.h>

#include "pos/core/MainUnit.h"
#include "pos/core/UpdateArchive.h"
#include "testsupport/Mutator.h"
#include "testsupport/ScriptedDialogs.h"
#include "testsupport/TestEnv.h"

namespace {

struct Entry {
  QString name;
  QByteArray data;
  bool stored = false;  // kept uncompressed, so a damaged byte is found by the CRC alone
};

// The bytes of a zip archive holding `entries`.
QByteArray MakeZip(const std::vector<Entry>& entries) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
  // Closing the archive gives up its hold on the target; this extra reference keeps the finished
  // bytes readable until zip_source_free below.
  zip_source_keep(target);
  zip_t* zip = zip_open_from_source(target, ZIP_TRUNCATE, &error);
  EXPECT_NE(zip, nullptr);
  for (const Entry& e : entries) {
    // libzip frees the copy with free() once the archive is written.
    void* copy = std::malloc(size_t(std::max<qsizetype>(e.data.size(), 1)));
    std::memcpy(copy, e.data.constData(), size_t(e.data.size()));
    // The real size is passed, so an entry without data stays 0 bytes long although its block has
    // 1, which keeps malloc from being asked for 0 and perhaps returning null.
    zip_source_t* source = zip_source_buffer(zip, copy, zip_uint64_t(e.data.size()), 1);
    const zip_int64_t index = zip_file_add(zip, e.name.toUtf8().constData(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
    EXPECT_GE(index, 0);
    if (e.stored) zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_STORE, 0);
  }
  // libzip reads the sources and writes the archive only here, so the target has nothing to read
  // before this call.
  EXPECT_EQ(zip_close(zip), 0);
  QByteArray bytes;
  zip_source_open(target);
  char buffer[4096];
  zip_int64_t n;
  while ((n = zip_source_read(target, buffer, sizeof buffer)) > 0) bytes.append(buffer, n);
  zip_source_close(target);
  zip_source_free(target);
  zip_error_fini(&error);
  return bytes;
}

// Every file below `folder` with its bytes.
QMap<QString, QByteArray> Files(const QString& folder) {
  // Keys are paths relative to `folder`, so two snapshots can be compared with ==. Folders are not
  // listed: an empty one left behind does not show and needs a check of its own.
  QMap<QString, QByteArray> files;
  QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    files.insert(QDir(folder).relativeFilePath(path), f.readAll());
  }
  return files;
}

const QString kArchive = "Updates/updater/patchrun.zip";

class PendingUpdateTest : public testsupport::ProgramFolderTest {};

TEST_F(PendingUpdateTest, ArchiveIsUnpackedIntoTheProgramFolderAndDeleted) {
  // The process id keeps test runs side by side apart, since an escaped file would land in the
  // folder above Home, which they may share.
  const QString escape = "quelto-escape-" + QString::number(QCoreApplication::applicationPid()) + ".txt";
  Home.WriteFile("files/old.txt", "old");
  // The execute right is set on the old file only, so finding it after the update shows that it
  // was carried over.
  QFile::setPermissions(Home.Path("files/old.txt"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  Home.WriteBytes(kArchive, MakeZip({{"files/old.txt", "new"}, {"tools/helper.txt", "helper"}, {"../" + escape, "outside"}}));
  // Creating the form is what installs the waiting archive.
  TMainForm form;
  EXPECT_EQ(Home.ReadFile("files/old.txt"), "new");
  EXPECT_TRUE(QFileInfo(Home.Path("files/old.txt")).isExecutable()) << "a replaced file keeps its rights";
  EXPECT_EQ(Home.ReadFile("tools/helper.txt"), "helper");
  EXPECT_FALSE(QFile::exists(Home.Path(kArchive)));
  EXPECT_FALSE(QFile::exists(QDir(Home.Folder()).absoluteFilePath("../" + escape)))
      << "a name that climbs out of the program folder is not written";
  // Clears up if the check above failed; EXPECT lets the test run on to here.
  QFile::remove(QDir(Home.Folder()).absoluteFilePath("../" + escape));
  EXPECT_EQ(Files(Home.Path("files")).keys(), QStringList{"old.txt"}) << "nothing is left beside the files";
}

TEST_F(PendingUpdateTest, BadArchiveIsKeptAndReportedAndTheInstalledFilesStay) {
  // The sound entry comes first: an unpacker that wrote each file as it read it would have
  // replaced old.txt before meeting the damage in the second.
  const QByteArray good = MakeZip({{"files/old.txt", "new"}, {"tools/deep/helper.txt", QByteArray(4000, 'h'), true}});
  QByteArray damagedEntry = good;
  // The entry is stored, so its bytes stand in the archive as they are. A run of 100 h's occurs
  // only in the data, not in a name, and one changed byte 50 further on leaves all sizes right and
  // only the CRC wrong.
  damagedEntry[damagedEntry.indexOf(QByteArray(100, 'h')) + 50] = 'X';
  // Taking 30 bytes off the end removes the 22-byte end record through which a zip's directory is
  // found, though all file data is still there.
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"damaged second entry", damagedEntry},
      {"cut short", good.left(good.size() / 2)},
      {"cut before its directory", good.left(good.size() - 30)},
      {"not an archive", "PK but no archive"},
      {"empty file", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Home.WriteFile("files/old.txt", "old");
    Home.WriteBytes(kArchive, c.bytes);
    {
      // Must be in place before the form, which shows its message while it is being created.
      testsupport::ScopedDialogs dialogs;
      dialogs->ExpectMessage("could not be installed");
      TMainForm form;
      EXPECT_TRUE(dialogs->Messages().value(0).contains("patchrun.zip")) << dialogs->Messages().value(0).toStdString();
    }
    EXPECT_EQ(Home.ReadFile("files/old.txt"), "old");
    // The good archive holds tools/deep/helper.txt, so this also catches folders made in
    // preparation and not removed again.
    EXPECT_FALSE(QFileInfo::exists(Home.Path("tools"))) << "no folder of the archive is left";
    EXPECT_EQ(Home.ReadBytes(kArchive), c.bytes) << "the archive is kept as it came";
    EXPECT_EQ(Files(Home.Path("files")).keys(), QStringList{"old.txt"}) << "nothing is left beside the files";
  }
}

// Mutated archives: each installs or is refused with a reason; nothing lands outside the folder, and a
// refused archive changes no file in it.
TEST_F(PendingUpdateTest, MutatedArchivesInstallWholeOrChangeNothing) {
  const QByteArray base = MakeZip({{"files/old.txt", "new text", true},
                                   {"tools/helper.txt", QByteArray(300, 'h')},
                                   {"tools/", ""},
                                   {"Setup.ini", "[StartUp]\ndb=x\n"}});
  // One level below Home, so a name climbing out with "../" lands in Home, where the listing after
  // each install finds it.
  const QString folder = Home.Path("program");
  testsupport::Mutator mutator(2105);
  int installed = 0;
  for (int i = 0; i < 1000; ++i) {
    const QByteArray input = mutator.Mutate(base);
    // Called only when a check fails. The hex text is the whole archive, enough to repeat the case
    // by itself.
    const auto where = [&] { return "input " + std::to_string(i) + ": " + input.toHex().toStdString(); };
    QDir(folder).removeRecursively();
    Home.WriteFile("program/files/old.txt", "old");
    QFile::remove(Home.Path("patchrun.zip"));  // a new file: rewriting one in place flushes it on close
    Home.WriteBytes("patchrun.zip", input);
    const QMap<QString, QByteArray> before = Files(folder);

    const TUpdateInstall result = InstallUpdateArchive(Home.Path("patchrun.zip"), folder);
    ASSERT_EQ(QDir(Home.Folder()).entryList(QDir::Files | QDir::Hidden), QStringList{"patchrun.zip"})
        << "nothing outside the program folder; " << where();
    if (result.Installed) {
      ++installed;
      ASSERT_TRUE(result.Error.isEmpty()) << where();
      // A mutation can leave a valid archive with other names or contents, so only leftover work
      // files are looked for here, not exact results.
      for (const QString& name : Files(folder).keys()) {
        ASSERT_FALSE(name.contains(".update-")) << name.toStdString() << "; " << where();
      }
    } else {
      ASSERT_FALSE(result.Error.isEmpty()) << where();
      ASSERT_EQ(Files(folder), before) << result.Error.toStdString() << "; " << where();
      // Files() does not see empty folders, so a "tools" folder left by a refused archive would
      // show only in this listing.
      ASSERT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{"files"})
          << result.Error.toStdString() << "; " << where();
    }
  }
  // Without this the test would also pass if every archive were refused.
  EXPECT_GT(installed, 0) << "some mutations leave an archive that still installs";
}

}  // namespace
