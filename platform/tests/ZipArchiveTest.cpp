// The zip reader on archives the test writes: which entry names stay inside their folder, folders and
// links told apart, sizes counted while inflating, damaged archives refused; and the one-file writer.
#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <gtest/gtest.h>

#include "platform/ZipArchive.h"
#include "testsupport/TestEnv.h"
#include "testsupport/ZipFiles.h"

namespace {

using platform::ZipReader;
using testsupport::MakeZip;

TEST(ZipEntryName, OnlyNamesThatStayBelowTheFolderAreSafe) {
  const struct {
    const char* name;
    bool safe;
  } cases[] = {
      {"data.csv", true},         {"sub/data.csv", true},     {"sub\\data.csv", true},  {"..data.csv", true},
      {"a..b/c.csv", true},       {"../x.csv", false},        {"..\\x.csv", false},     {"a/../../x.csv", false},
      {"a\\..\\..\\x.csv", false}, {"/etc/x.csv", false},      {"\\x.csv", false},       {"C:/x.csv", false},
      {"c:x.csv", false},         {"", false},                {"sub/..", false},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::IsSafeZipEntryName(QString::fromUtf8(c.name)), c.safe) << c.name;
  EXPECT_FALSE(platform::IsSafeZipEntryName(QString("a") + QChar(0) + "b"));
}

class ZipReaderTest : public testsupport::ProgramFolderTest {
protected:
  QString Write(const QByteArray& bytes) {
    Home.WriteBytes("p.zip", bytes);
    return Home.Path("p.zip");
  }
};

TEST_F(ZipReaderTest, EntriesSayWhatTheyAreAndInflateWhole) {
  const QString path = Write(MakeZip({{"sub/", {}}, {"sub/a.csv", "x,y\r\n1,2\r\n"}, {"link.csv", "/etc/passwd", true}}));
  ZipReader zip(path);
  const QList<platform::ZipEntry> entries = zip.Entries();
  ASSERT_EQ(entries.size(), 3);
  EXPECT_TRUE(entries[0].Folder);
  EXPECT_FALSE(entries[1].Folder);
  EXPECT_FALSE(entries[1].Link);
  EXPECT_TRUE(entries[2].Link);
  QBuffer out;
  out.open(QIODevice::WriteOnly);
  EXPECT_EQ(zip.Extract(entries[1], out, 1000), 10);
  EXPECT_EQ(out.data(), QByteArray("x,y\r\n1,2\r\n"));
}

TEST_F(ZipReaderTest, AnEntryLargerThanTheLimitStopsWhileInflating) {
  // The header says nothing useful here: the count comes from the bytes as they inflate.
  const QString path = Write(MakeZip({{"bomb.csv", QByteArray(1 << 20, '0')}}));
  ZipReader zip(path);
  QBuffer out;
  out.open(QIODevice::WriteOnly);
  EXPECT_THROW(zip.Extract(zip.Entries().first(), out, 4096), platform::Exception);
  EXPECT_LE(out.data().size(), 4096 + 65536);
  QBuffer whole;
  whole.open(QIODevice::WriteOnly);
  EXPECT_EQ(zip.Extract(zip.Entries().first(), whole, 1 << 20), 1 << 20);
}

TEST_F(ZipReaderTest, DamagedArchivesAreRefused) {
  EXPECT_THROW(ZipReader(Write("not a zip at all")), platform::Exception);
  EXPECT_THROW(ZipReader(Home.Path("missing.zip")), platform::Exception);
  // A changed byte inside a stored entry is found by its CRC at the end of the entry.
  QByteArray bytes = MakeZip({{"a.csv", QByteArray(5000, 'a'), false, true}});
  bytes[bytes.indexOf(QByteArray(100, 'a')) + 50] = 'b';
  ZipReader zip(Write(bytes));
  QBuffer out;
  out.open(QIODevice::WriteOnly);
  EXPECT_THROW(zip.Extract(zip.Entries().first(), out, 1 << 20), platform::Exception);
}

TEST_F(ZipReaderTest, AOneFileArchiveHoldsTheFileUnderItsOwnNameAndReplacesAnOlderOne) {
  Home.WriteBytes("in/stock take.csv", "code,qty\r\n1,5\r\n");
  Home.WriteBytes("out.zip", "not an archive");
  platform::ZipSingleFile(Home.Path("out.zip"), Home.Path("in/stock take.csv"));
  ZipReader zip(Home.Path("out.zip"));
  const auto entries = zip.Entries();
  ASSERT_EQ(entries.size(), 1);
  EXPECT_EQ(entries[0].Name, "stock take.csv");
  QBuffer out;
  out.open(QIODevice::WriteOnly);
  zip.Extract(entries[0], out, 1024);
  EXPECT_EQ(out.data(), QByteArray("code,qty\r\n1,5\r\n"));
  // A file that is not there leaves no archive and no partial one.
  EXPECT_THROW(platform::ZipSingleFile(Home.Path("gone.zip"), Home.Path("in/missing.csv")), platform::Exception);
  EXPECT_FALSE(QFile::exists(Home.Path("gone.zip")));
  EXPECT_FALSE(QFile::exists(Home.Path("gone.zip.part")));
}

}  // namespace

