/*
 * Checks the settings file layer against real files in the fixture's folder. An IniFile reads its
 * file when it is made and answers from that copy, so a second object on the same path is used to
 * see what really reached the disk. A write saves at once; if it is refused or the save fails,
 * both the copy and the file stay as they were. Section and value names match without regard to
 * case, and where a name is repeated the first value counts.
 */
#include "platform/IniFile.h"

#include <climits>
#include <optional>
#include <gtest/gtest.h>

#include <QtCore/QFile>

#include "platform/TextFile.h"
#include "testsupport/Mutator.h"
#include "testsupport/TestEnv.h"

using platform::IniError;
using platform::IniFile;
using platform::TextEncoding;

namespace {

class IniFileTest : public testsupport::ProgramFolderTest {
protected:
  // Just the path: no file is made, and several tests count on it being absent at first.
  QString File() const { return Home.Path("files/setup.ini"); }
};

TEST_F(IniFileTest, ReadsWindowsIniAsWritten) {
  // BOM, CRLF, a "[General]" section, comments, blanks around names, and values that QSettings would mangle.
  Home.WriteFile("files/setup.ini",
                 QString(QChar(0xFEFF)) +
                     "; top comment\r\n"
                     "[General]\r\n"
                     "  Database Path = C:\\Quelto\\files\\DB.FDB  \r\n"
                     "Formula=a=b;c\r\n"
                     "Leading=;not a comment\r\n"
                     "Quoted=\"x y\"\r\n"
                     "Empty=\r\n"
                     "Dup=first\r\n"
                     "dup=second\r\n"
                     "#Hidden=1\r\n"
                     "\r\n"
                     "[Till]\r\n"
                     "Number=3\r\n"
                     "[GENERAL]\r\n"
                     "Later=from the repeated section\r\n"
                     "DUP=third\r\n");
  const IniFile ini(File());

  struct Case {
    const char* section;
    const char* name;
    const char* expected;
  };
  // A line is split at its first equals sign and blanks are trimmed on both sides of it, so
  // Formula reads as a=b;c. Semicolons and quotes inside a value belong to it. The second
  // [GENERAL] adds Later to the first section, but its DUP does not replace the first Dup. A line
  // starting with # is no value under either spelling of its name.
  const Case cases[] = {
      {"General", "Database Path", "C:\\Quelto\\files\\DB.FDB"},
      {"general", "DATABASE PATH", "C:\\Quelto\\files\\DB.FDB"},
      {"General", "Formula", "a=b;c"},
      {"General", "Leading", ";not a comment"},
      {"General", "Quoted", "\"x y\""},
      {"General", "Empty", ""},
      {"General", "Dup", "first"},
      {"General", "Later", "from the repeated section"},
      {"till", "number", "3"},
      {"General", "#Hidden", "<def>"},
      {"General", "Number", "<def>"},
      {"Nowhere", "Number", "<def>"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ini.ReadString(c.section, c.name, "<def>"), QString(c.expected)) << c.section << "/" << c.name;

  // A name with nothing after the equals sign exists and reads as empty text; the default is for
  // names that are missing.
  EXPECT_TRUE(ini.ValueExists("GENERAL", "empty"));
  EXPECT_FALSE(ini.ValueExists("General", "Hidden"));
  // A repeated section or name is listed once, in its first spelling and at its first place.
  EXPECT_EQ(ini.ReadSections(), QStringList({"General", "Till"}));
  EXPECT_EQ(ini.ReadSection("general"),
            QStringList({"Database Path", "Formula", "Leading", "Quoted", "Empty", "Dup", "Later"}));
  const auto values = ini.ReadSectionValues("Till");
  ASSERT_EQ(values.size(), 1);
  EXPECT_EQ(values[0], qMakePair(QString("Number"), QString("3")));
}

TEST_F(IniFileTest, RewriteKeepsCommentsAndPlacesNewValues) {
  Home.WriteFile("files/setup.ini",
                 "; Quelto settings\r\n"
                 "[General]\r\n"
                 "Path=C:\\old\r\n"
                 "# keep me\r\n"
                 "Port = 3050\r\n"
                 "\r\n"
                 "; about the till\r\n"
                 "[Till]\r\n"
                 "Number=1\r\n");
  IniFile ini(File());
  // The value is replaced in its own line, which keeps the spelling Path from the file and not the
  // one passed in.
  ini.WriteString("GENERAL", "path", "D:\\new\\=;x");
  // A new value goes after the last value of its section, before the blank line and the comment
  // that lead to the next one.
  ini.WriteString("General", "Added", "yes");
  // An unknown section is added at the end of the file.
  ini.WriteInteger("Printer", "Copies", 2);
  ini.WriteBool("till", "Open", true);

  // Lines nobody wrote to keep their inner blanks, as Port does. Text() gives plain \n ends
  // although the file came with \r\n.
  const QString expected =
      "; Quelto settings\n"
      "[General]\n"
      "Path=D:\\new\\=;x\n"
      "# keep me\n"
      "Port = 3050\n"
      "Added=yes\n"
      "\n"
      "; about the till\n"
      "[Till]\n"
      "Number=1\n"
      "Open=1\n"
      "[Printer]\n"
      "Copies=2\n";
  EXPECT_EQ(ini.Text(), expected);
  EXPECT_EQ(Home.ReadFile("files/setup.ini"), expected);
  EXPECT_EQ(IniFile(File()).ReadString("general", "PATH", {}), "D:\\new\\=;x");
}

TEST_F(IniFileTest, MissingFileReadsEmptyAndFirstWriteCreatesIt) {
  const QString file = Home.Path("files/new/deeper/grid.ini");
  IniFile ini(file);
  EXPECT_TRUE(ini.ReadSections().isEmpty());
  EXPECT_EQ(ini.ReadString("Grid", "Width", "80"), "80");
  EXPECT_FALSE(ini.SectionExists("Grid"));

  // Makes both missing folders along with the file. The number is written as 0.1, not as the long
  // decimal expansion of the double nearest to it.
  ini.WriteFloat("Grid", "Width", 0.1);
  EXPECT_EQ(Home.ReadFile("files/new/deeper/grid.ini"), "[Grid]\nWidth=0.1\n");
  EXPECT_DOUBLE_EQ(IniFile(file).ReadFloat("grid", "width", 0), 0.1);
}

// Settings files hold passwords and tokens: one the program makes is its owner's alone; a file that exists
// keeps the mode it was given.
TEST_F(IniFileTest, ANewFileIsTheOwnersAloneAndAnExistingOneKeepsItsMode) {
  using P = QFileDevice;
  // On Unix, Qt reports the owner's bits and the current user's bits separately. The test owns the
  // file, so both pairs appear in what permissions() returns and must be in the expected value.
  const P::Permissions ownerOnly = P::ReadOwner | P::WriteOwner | P::ReadUser | P::WriteUser;
  struct RCase {
    const char* name;
    std::optional<P::Permissions> before;  // none: the file does not exist yet
    P::Permissions after;
  };
  const P::Permissions shared = ownerOnly | P::ReadGroup | P::ReadOther;
  const P::Permissions group = ownerOnly | P::ReadGroup;
  const RCase cases[] = {
      {"made new", std::nullopt, ownerOnly},
      {"existing, readable by all", shared, shared},
      {"existing, readable by its group", group, group},
  };
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.name);
    const QString file = Home.Path(QString("files/%1.ini").arg(c.name));
    if (c.before) {
      Home.WriteFile(QString("files/%1.ini").arg(c.name), "[Ecomm]\n");
      ASSERT_TRUE(QFile::setPermissions(file, *c.before));
    }
    IniFile ini(file);
    ini.WriteString("Ecomm", "token", "secret-token");
    EXPECT_EQ(QFile::permissions(file), c.after);
    // For the new file this save is the first to find one already there, so it takes the other
    // path and must arrive at the same mode.
    ini.WriteString("Ecomm", "token", "another");
    EXPECT_EQ(QFile::permissions(file), c.after) << "a later save keeps it";
  }
}

TEST_F(IniFileTest, NumbersAndBooleansFromText) {
  struct Case {
    const char* text;
    std::optional<int> number;  // nullopt: not a number, the default is read
  };
  // Both $ and 0x introduce hex. Eight hex digits fill all 32 bits, so $FFFFFFFF reads as -1, but
  // a decimal above INT_MAX is not wrapped: 2147483648 counts as no number. Trailing letters, a
  // fraction or a blank after the sign spoil the whole text.
  const Case cases[] = {
      {"12", 12},          {"-5", -5},          {"+3", 3},        {"0", 0},
      {"00", 0},           {"$1F", 31},         {"0x1f", 31},     {"$FFFFFFFF", -1},
      {"2147483647", INT_MAX}, {"-2147483648", INT_MIN}, {"2147483648", {}}, {"1.5", {}},
      {"12abc", {}},       {"true", {}},        {"", {}},         {"$", {}},
      {"0x", {}},          {"- 1", {}},
  };
  QString text = "[S]\n";
  // The row index makes the name, V0, V1 and so on, and the loop below builds it the same way; a
  // new row needs no other change.
  for (size_t i = 0; i < std::size(cases); ++i) text += QString("V%1=%2\n").arg(i).arg(cases[i].text);
  Home.WriteFile("files/setup.ini", text);
  const IniFile ini(File());
  for (size_t i = 0; i < std::size(cases); ++i) {
    const QString name = QString("V%1").arg(i);
    const auto& c = cases[i];
    EXPECT_EQ(ini.ReadInteger("S", name, 77), c.number.value_or(77)) << "\"" << c.text << "\"";
    // Booleans follow the number: anything but 0 is true. Text that is no number gives the
    // default, so the word true reads as false when the default is false. That is why both
    // defaults are tried.
    EXPECT_EQ(ini.ReadBool("S", name, true), c.number ? *c.number != 0 : true) << "\"" << c.text << "\"";
    EXPECT_EQ(ini.ReadBool("S", name, false), c.number ? *c.number != 0 : false) << "\"" << c.text << "\"";
  }
  EXPECT_EQ(ini.ReadInteger("S", "Missing", -9), -9);
}

TEST_F(IniFileTest, EraseSectionAndDeleteKey) {
  // Section A comes twice, in two spellings, and x stands in both parts.
  Home.WriteFile("files/setup.ini",
                 "[A]\nx=1\ny=2\n; about B\n[B]\nz=3\n[a]\nx=again\nw=4\n");
  IniFile ini(File());
  // Has to remove x from both parts. With just the first gone, the second would become the first
  // match and x would read as again.
  ini.DeleteKey("a", "X");
  EXPECT_FALSE(ini.ValueExists("A", "x")) << "a repeated value must not show through";
  EXPECT_EQ(ini.ReadString("A", "w", {}), "4");

  // Takes both parts of A, and with the first part the comment above [B]: the lines up to the next
  // header count as its own.
  ini.EraseSection("A");
  EXPECT_FALSE(ini.SectionExists("a"));
  EXPECT_EQ(Home.ReadFile("files/setup.ini"), "[B]\nz=3\n");
}

TEST_F(IniFileTest, FailedSaveThrowsAndKeepsTheOldValue) {
  // A plain file stands where the folder would have to be, so the save cannot succeed, whatever
  // rights the test runs with.
  Home.WriteFile("files/blocker", "a file where a folder should be");
  IniFile ini(Home.Path("files/blocker/setup.ini"));
  EXPECT_THROW(ini.WriteString("General", "Path", "x"), IniError);
  // The value must not linger in memory either, or the program would go on with a setting that was
  // never stored.
  EXPECT_FALSE(ini.ValueExists("General", "Path"));
}

TEST_F(IniFileTest, RefusesNamesAndValuesThatWouldNotReadBack) {
  // Each of these would read back as something else: a=b would be split at its equals sign into
  // name a, ;note would be a comment, and a value with a line break would become two lines.
  IniFile ini(File());
  EXPECT_THROW(ini.WriteString("General", "a=b", "1"), IniError);
  EXPECT_THROW(ini.WriteString("General", ";note", "1"), IniError);
  EXPECT_THROW(ini.WriteString("General", "", "1"), IniError);
  EXPECT_THROW(ini.WriteString("", "Name", "1"), IniError);
  EXPECT_THROW(ini.WriteString("General", "Name", "two\nlines"), IniError);
  // The refusal comes before anything is saved, so not even an empty file appears.
  EXPECT_FALSE(QFile::exists(File()));
}

// Several values in one save: a value that cannot be written, or a save that fails, stores none of them.
TEST_F(IniFileTest, SeveralValuesAreWrittenTogetherOrNotAtAll) {
  IniFile ini(File());
  ini.WriteString("Slip", "oki", "Office");
  // One call may span sections, mix replaced and new values, and store an empty one.
  ini.WriteStrings({{"Slip", "oki", "Front"}, {"CDraw", "Esc1", "27"}, {"Slip", "Extra", ""}});
  IniFile again(File());
  EXPECT_EQ(again.ReadString("Slip", "oki", ""), "Front");
  EXPECT_EQ(again.ReadString("CDraw", "Esc1", ""), "27");
  EXPECT_TRUE(again.ValueExists("Slip", "Extra"));

  const QString before = Home.ReadFile("files/setup.ini");
  // The first value is fine by itself; it must still be dropped because the second is refused, in
  // memory as well as on disk.
  EXPECT_THROW(ini.WriteStrings({{"Slip", "oki", "Back"}, {"Slip", "Bad", "two\nlines"}}), IniError);
  EXPECT_EQ(ini.ReadString("Slip", "oki", ""), "Front");
  EXPECT_EQ(Home.ReadFile("files/setup.ini"), before);

  Home.WriteFile("files/blocker", "a file where a folder should be");
  IniFile blocked(Home.Path("files/blocker/setup.ini"));
  EXPECT_THROW(blocked.WriteStrings({{"General", "A", "1"}, {"General", "B", "2"}}), IniError);
  EXPECT_FALSE(blocked.ValueExists("General", "A"));
}

TEST_F(IniFileTest, ReloadSeesAnotherWriter) {
  IniFile reader(File());
  IniFile writer(File());
  writer.WriteString("General", "Till", "4");
  // The reader was filled before the other object wrote and does not look at the file again by
  // itself.
  EXPECT_FALSE(reader.ValueExists("General", "Till"));
  reader.Reload();
  EXPECT_EQ(reader.ReadInteger("General", "Till", 0), 4);
}

// What Notepad and other Windows editors save: UTF-16 with a mark, UTF-8 with or without one, and the
// three line ends. A value is read, and a write keeps the encoding and every other value.
TEST_F(IniFileTest, OtherEncodingsAndLineEndsReadAndAreWrittenBackAsTheyCame) {
  // The euro sign lies outside Latin-1, so a wrong guess at the encoding cannot go unnoticed in
  // Name.
  const QString text = QString::fromUtf8("[StartUp]\r\ndb=C:\\Quelto\\Db.fdb\r\n[General]\r\nName=Caf\xC3\xA9 \xE2\x82\xAC\r\n");
  // EncodeText puts the byte order mark in front; the row without a mark cuts those two bytes off
  // again with mid(2).
  const auto utf16 = [](const QString& t, bool le) { return platform::EncodeText(t, le ? TextEncoding::Utf16LE : TextEncoding::Utf16BE); };
  struct Case {
    const char* name;
    QByteArray bytes;
    QByteArray startsWith;  // of the file after a write
  };
  // UTF-16 that came without a mark gets one when written, while plain UTF-8 stays without. CR, LF
  // and mixed ends all come out as \n. The mixed row puts a lone CR before db, which adds an empty
  // line there.
  const Case cases[] = {
      {"UTF-16 LE with mark", utf16(text, true), "\xFF\xFE"},
      {"UTF-16 BE with mark", utf16(text, false), "\xFE\xFF"},
      {"UTF-16 LE without mark", utf16(text, true).mid(2), "\xFF\xFE"},
      {"UTF-8 with mark", "\xEF\xBB\xBF" + text.toUtf8(), "\xEF\xBB\xBF"},
      {"UTF-8, CR line ends", QString(text).replace("\r\n", "\r").toUtf8(), "[StartUp]\n"},
      {"UTF-8, LF line ends", QString(text).replace("\r\n", "\n").toUtf8(), "[StartUp]\n"},
      {"UTF-8, mixed line ends", QString(text).replace("db=", "\rdb=").toUtf8(), "[StartUp]\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Home.WriteBytes("files/setup.ini", c.bytes);
    IniFile ini(File());
    EXPECT_EQ(ini.ReadString("StartUp", "db", "<none>"), "C:\\Quelto\\Db.fdb");
    EXPECT_EQ(ini.ReadString("General", "Name", "<none>"), QString::fromUtf8("Caf\xC3\xA9 \xE2\x82\xAC"));
    ini.WriteString("General", "version", "3.4.84.0");

    const QByteArray written = Home.ReadBytes("files/setup.ini");
    EXPECT_TRUE(written.startsWith(c.startsWith)) << written.left(8).toHex().toStdString();
    const platform::DecodedText back = platform::DecodeText(written);
    // UTF-16 handled as 8-bit text would leave a NUL beside each plain letter.
    EXPECT_FALSE(back.Text.contains(QChar(0))) << "no NUL characters in a re-saved file";
    const IniFile again(File());
    EXPECT_EQ(again.ReadString("StartUp", "db", "<none>"), "C:\\Quelto\\Db.fdb");
    EXPECT_EQ(again.ReadString("General", "Name", "<none>"), QString::fromUtf8("Caf\xC3\xA9 \xE2\x82\xAC"));
    EXPECT_EQ(again.ReadString("General", "version", "<none>"), "3.4.84.0");
  }
}

// Damaged files: whatever they hold reads without a crash, a write keeps every value that was read, and a
// write the layer refuses leaves the file as it was.
TEST_F(IniFileTest, MutatedFilesReadAndWritesKeepTheirValues) {
  const QString base = "; settings\r\n[StartUp]\r\ndb=/srv/db/QUELTOPOS.FDB\r\nuser = SYSDBA\r\n\r\n[General]\r\n"
                       "version=3.4.84.0\r\nName=Caf\u00e9\r\n[Till]\r\nNumber=3\r\n";
  // The same settings in UTF-8, UTF-16 LE, UTF-8 with a mark, and with CR line ends; the loop
  // takes them in turn.
  const QByteArray seeds[] = {base.toUtf8(), platform::EncodeText(base, TextEncoding::Utf16LE),
                              platform::EncodeText(base, TextEncoding::Utf8Bom), QString(base).replace("\r\n", "\r").toUtf8()};
  testsupport::Mutator mutator(2101);
  for (int i = 0; i < 3000; ++i) {
    const QByteArray input = mutator.Mutate(seeds[i % std::size(seeds)]);
    // Runs only when an assertion fails, as the streamed part is not evaluated otherwise. The hex
    // dump lets the failing input be rebuilt.
    const auto where = [&] { return "input " + std::to_string(i) + ": " + input.toHex().toStdString(); };
    // A new file each time: rewriting one in place makes the file system flush it on every close.
    const QString relative = QString("files/mutated%1.ini").arg(i);
    const QString file = Home.Path(relative);
    Home.WriteBytes(relative, input);
    IniFile ini(file);
    // What the layer itself made of the damaged input. The test does not say what the right
    // reading is, only that a write must not change it.
    QList<std::tuple<QString, QString, QString>> before;
    for (const QString& section : ini.ReadSections())
      for (const auto& [name, value] : ini.ReadSectionValues(section)) before.push_back({section, name, value});
    // The name is refused whatever the file holds, so each input also checks that a refused write
    // leaves the bytes alone.
    ASSERT_THROW(ini.WriteString("General", "a=b", "x"), IniError) << where();
    ASSERT_EQ(Home.ReadBytes(relative), input) << "a refused write changed the file; " << where();
    // Each save waits for the disk: one input in twenty is written back.
    if (i % 20 != 0) {
      QFile::remove(file);
      continue;
    }
    ini.WriteString("Quelto Probe", "Written", "1");
    const IniFile again(file);
    ASSERT_EQ(again.ReadString("Quelto Probe", "Written", {}), "1") << where();
    for (const auto& [section, name, value] : before) {
      // The probe's own section is left out, since the write above may rightly have changed a
      // value there.
      if (section.compare("Quelto Probe", Qt::CaseInsensitive) == 0) continue;
      // The default differs from empty text, so a value that vanished is told apart from one that
      // was empty.
      ASSERT_EQ(again.ReadString(section, name, "<lost>"), value)
          << section.toStdString() << "/" << name.toStdString() << "; " << where();
    }
    QFile::remove(file);
  }
}

}  // namespace
