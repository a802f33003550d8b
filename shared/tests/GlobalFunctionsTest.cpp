// The global functions: shift minutes and wages, day/month/year stamps, e-mail and number checks,
// rounding of halves, program-file versions, machine identity, record counts and the stock-count variance.
#include <QtCore/QCoreApplication>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QHostAddress>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <cmath>
#include <gtest/gtest.h>

#include "shared/DBConnectionModU.h"
#include "shared/DataSet.h"
#include "shared/GlobalFunctionsU.h"
#include "shared/TypesU.h"
#include "testsupport/StoreDb.h"

namespace {

// The stamps are in local time, and QDateTime counts the real time between them, so a case laid
// across a daylight-saving change would shift by an hour on some machines.
QDateTime At(int y, int mo, int d, int h, int mi, int s = 0, int ms = 0) {
  return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms));
}

// The result is the size of the difference with whole days taken out: 08:00 to 10:30 the next day
// is 1590 minutes, less 1440, which leaves 150. Truncation is applied to the difference and not to
// the two clock readings: 08:00:30 to 08:02:29 is 119 seconds and gives 1, where subtracting the
// minute fields would give 2.
TEST(MinutesBetweenTest, KeepsTheTimeOfDayPartInWholeMinutes) {
  const struct {
    QDateTime start, end;
    int minutes;
    const char* why;
  } cases[] = {
      {At(2024, 5, 6, 8, 0), At(2024, 5, 6, 17, 45), 585, "same day"},
      {At(2024, 5, 6, 8, 0), At(2024, 5, 7, 8, 0), 0, "a whole day is dropped"},
      {At(2024, 5, 6, 8, 0), At(2024, 5, 7, 10, 30), 150, "day dropped, rest kept"},
      {At(2024, 5, 6, 8, 0, 0), At(2024, 5, 6, 8, 0, 59), 0, "seconds are dropped"},
      {At(2024, 5, 6, 8, 0, 30), At(2024, 5, 6, 8, 2, 29), 1, "59 s + 1 min 59 s"},
      {At(2024, 5, 6, 23, 30), At(2024, 5, 7, 0, 15), 45, "across midnight"},
      {At(2024, 2, 28, 22, 0), At(2024, 3, 1, 6, 0), 480, "across a leap day"},
      {At(2024, 5, 6, 0, 0), At(2024, 5, 6, 23, 59, 59, 999), 1439, "largest"},
      {At(2024, 5, 6, 10, 0), At(2024, 5, 6, 8, 0), 120, "end before start: the magnitude"},
  };
  for (const auto& c : cases) EXPECT_EQ(MinutesBetween(c.start, c.end), c.minutes) << c.why;
}

TEST(WorkedTimeAndWageTest, HoursMinutesTextAndWage) {
  const struct {
    QDateTime start, end;
    double rate;
    const char* text;
    double minutes, hours, wage;
    int remaining;
  } cases[] = {
      {At(2024, 5, 6, 8, 0), At(2024, 5, 7, 10, 30), 20, "26h30min", 1590, 26, 26.5 * 20, 30},
      {At(2024, 5, 6, 9, 0), At(2024, 5, 6, 16, 30), 12, "7h30min", 450, 7, 90, 30},
      {At(2024, 5, 6, 9, 0), At(2024, 5, 6, 9, 0), 12, "0h0min", 0, 0, 0, 0},
      {At(2024, 5, 6, 9, 0), At(2024, 5, 6, 9, 0, 59), 12, "0h0min", 0, 0, 0, 0},
      {At(2024, 2, 28, 22, 0), At(2024, 3, 1, 6, 15), 10, "32h15min", 1935, 32, 322.5, 15},
      {At(2023, 12, 31, 8, 0), At(2024, 1, 3, 8, 5), 60, "72h5min", 4325, 72, 4325, 5},
      // Clock-out before clock-in is no work, not a positive wage.
      {At(2024, 5, 6, 10, 0), At(2024, 5, 6, 8, 0), 12, "0h0min", 0, 0, 0, 0},
      {At(2024, 5, 8, 8, 0), At(2024, 5, 6, 10, 0), 12, "0h0min", 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    const RWorkedTime w = WorkedTimeAndWage(c.start, c.end, c.rate);
    SCOPED_TRACE(c.text);
    EXPECT_EQ(w.Text, c.text);
    EXPECT_EQ(w.Minutes, c.minutes);
    EXPECT_EQ(w.Hours, c.hours);
    EXPECT_DOUBLE_EQ(w.Wage, c.wage);
    EXPECT_EQ(w.RemainingMinutes, c.remaining);
    // DaySpan keeps its sign and its seconds although the other fields are clamped and cut to
    // minutes. For 10:00 back to 08:00 it is -7200000 / 86400000, about -0.083, beside a wage of
    // 0.
    EXPECT_DOUBLE_EQ(w.DaySpan, c.start.msecsTo(c.end) / 86400000.0);
  }
}

TEST(ParseDMYDateTimeTest, DatesAndStamps) {
  // A value that no row expects, so a parser that writes to its output before it has accepted the
  // text is caught.
  const QDateTime untouched = At(2000, 1, 1, 1, 1, 1);
  // A text with a date alone gets the fixed time 13:13:13. The flag is strict both ways: with
  // dateOnly a full stamp is refused, and without it a bare date is refused. Blanks around the
  // text are dropped but a blank inside it is not, and the milliseconds of a stamp may be left out
  // and are not kept.
  const struct {
    const char* text;
    bool dateOnly;
    QDateTime expected;  // invalid: false, value unchanged
  } cases[] = {
      {"5/3/2024", true, At(2024, 3, 5, 13, 13, 13)},
      {"05/03/2024", true, At(2024, 3, 5, 13, 13, 13)},
      {"  5/3/2024 ", true, At(2024, 3, 5, 13, 13, 13)},
      {"29/2/2024", true, At(2024, 2, 29, 13, 13, 13)},
      {"31/1/2024", true, At(2024, 1, 31, 13, 13, 13)},
      {"31/2/2024", true, {}},
      {"29/2/2023", true, {}},
      {"29/2/1900", true, {}},
      {"29/2/2000", true, At(2000, 2, 29, 13, 13, 13)},
      {"31/4/2024", true, {}},
      {"0/3/2024", true, {}},
      {"5/13/2024", true, {}},
      {"5/3/0", true, {}},
      {"5/3/10000", true, {}},
      {"", true, {}},
      {"   ", true, {}},
      {"5/3", true, {}},
      {"5-3-2024", true, {}},
      {"a/3/2024", true, {}},
      {"5/3/20x4", true, {}},
      {"5/ 3/2024", true, {}},
      {"5/3/2024-10-20-30.123", true, {}},
      {"5/3/2024-10-20-30.123", false, At(2024, 3, 5, 10, 20, 30)},
      {"31/12/2023-23-59-59.999", false, At(2023, 12, 31, 23, 59, 59)},
      {"5/3/2024-10-20-30", false, At(2024, 3, 5, 10, 20, 30)},
      {"5/3/2024-24-00-00.0", false, {}},
      {"5/3/2024-10-60-00.0", false, {}},
      {"5/3/2024-10-20.0", false, {}},
      {"5/3/2024", false, {}},
      {"30/2/2024-10-20-30.0", false, {}},
  };
  for (const auto& c : cases) {
    QDateTime value = untouched;
    const bool ok = ParseDMYDateTime(c.text, value, c.dateOnly);
    // A row written with {} holds a default QDateTime, which is invalid, so the expected value
    // also says whether the parse should succeed.
    EXPECT_EQ(ok, c.expected.isValid()) << '"' << c.text << "\" dateOnly=" << c.dateOnly;
    EXPECT_EQ(value, c.expected.isValid() ? c.expected : untouched) << c.text;
  }
}

TEST(IsInvalidEmailTest, UsableAndUnusableAddresses) {
  const struct {
    const char* text;
    bool invalid;
  } cases[] = {
      {"a@b.cd", false},
      {"Jane.Doe@example.co.za", false},
      {"a@b.c.", false},  // only the domain's first "." is looked at
      {"", true},
      {"   ", true},
      {"a@b", true},
      {"@b.cd", true},
      {"a@", true},
      {"a@b.cd@e.fg", true},
      {"a@@b.cd", true},
      {"jane doe@b.cd", true},
      {" a@b.cd", true},
      {"a@.bc", true},
      {"a@bc.", true},
      {"a@b.", true},
      {"a@bcd", true},
      {"ab.cd", true},
      {"m\u00fcller@b.cd", true},
      {"M\u00dcLLER@b.cd", true},  // upper-case umlaut, caught in its lower-case form
      {"stra\u00dfe@b.cd", true},
      {"a[1]@b.cd", true},
      {"a(b)@c.de", true},
      {"mailto:a@b.cd", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsInvalidEmail(QString::fromUtf8(c.text)), c.invalid) << c.text;
  }
}

// Both limits are exclusive: with 9 and 12 a text of 10 or 11 characters passes, and one of 9 or
// 12 does not. A leading sign counts towards the length, so "+821234567" has 10. Length alone is
// not enough: the empty text is longer than -1 and still fails because it is no number.
TEST(IsNumberOfLengthTest, CellNumberLimits) {
  const struct {
    const char* text;
    int lower, upper;
    bool ok;
  } cases[] = {
      {"0821234567", 9, 12, true},
      {"08212345678", 9, 12, true},
      {"082 123 4567", 9, 12, false},
      {"082123456", 9, 12, false},
      {"082123456789", 9, 12, false},
      {"", 9, 12, false},
      {"", -1, 12, false},
      {"08212x4567", 9, 12, false},
      {"+821234567", 9, 12, true},
      {"9223372036854775807", 9, 20, true},
      {"9223372036854775808", 9, 20, false},  // past 64 bits
      {"0x12345678", 9, 12, false},
      {"12.4567890", 9, 12, false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsNumberOfLength(c.text, c.lower, c.upper), c.ok) << c.text;
}

TEST(RoundToTest, HalvesAwayFromZeroOnTheDoubleProduct) {
  const struct {
    double value;
    int decimals;
    double expected;
  } cases[] = {
      {2.5, 0, 3},          {-2.5, 0, -3},        {2.4999, 0, 2},     {-2.4999, 0, -2},
      {0.125, 2, 0.13},     {-0.125, 2, -0.13},   {1.125, 2, 1.13},   {-1.125, 2, -1.13},
      {1.005, 2, 1.00},     // 100.49999999999999 in double
      {1.255, 2, 1.25},     {1.23, 0, 1},         {0.00005, 4, 0.0001}, {-0.00005, 4, -0.0001},
      {12.3456, 3, 12.346}, {0, 2, 0},            {123456.785, 2, 123456.79},
      {7.0, 10, 7.0},
  };
  // The comparison is exact on purpose: the result has to be the very double that the literal
  // stands for, with no error left in the last bit.
  for (const auto& c : cases) EXPECT_EQ(RoundTo(c.value, c.decimals), c.expected) << c.value << " @" << c.decimals;
  // Infinity may come back as infinity or as NaN, since isfinite is false for both. NaN needs
  // isnan because it compares unequal even to itself.
  EXPECT_FALSE(std::isfinite(RoundTo(INFINITY, 2)));
  EXPECT_TRUE(std::isnan(RoundTo(NAN, 2)));
}

TEST(FileVersionTest, RunningProgramAndOtherFiles) {
  const QString self = QCoreApplication::applicationFilePath();
  EXPECT_EQ(FileVersionText(self), "3.4.84.0");
  // The start value 9 matches none of the expected parts, so a part that the function leaves unset
  // shows up.
  uint16_t major = 9, minor = 9, release = 9, build = 9;
  GetFileVersionNumbers(self, major, minor, release, build);
  EXPECT_EQ(major, 3);
  EXPECT_EQ(minor, 4);
  EXPECT_EQ(release, 84);
  EXPECT_EQ(build, 0);

  QTemporaryDir dir;
  // Another program of the suite carries its version in the file.
  const QString copy = dir.filePath("OtherProgram");
  // The copy has another name and is not running, so its version can only come from the file's
  // contents.
  ASSERT_TRUE(QFile::copy(self, copy));
  EXPECT_EQ(FileVersionText(copy), "3.4.84.0");

  // A file without a version, one that only names the mark, and a missing file.
  for (const QByteArray& content : {QByteArray("just text\n"), QByteArray("QueltoFileVersion=\0x", 20), QByteArray()}) {
    // The length 20 covers the 18 characters of the mark, the zero byte and the "x". Without it
    // the array would stop at the zero byte. The mark is then followed by no version text, and the
    // answer must be empty. The last content is an empty file.
    QFile f(dir.filePath("plain"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
    // Closing writes out the buffered bytes before the function under test opens the file by name.
    f.close();
    EXPECT_EQ(FileVersionText(f.fileName()), "") << content.constData();
  }
  EXPECT_EQ(FileVersionText(dir.filePath("missing")), "");
  GetFileVersionNumbers(dir.filePath("missing"), major, minor, release, build);
  // The four variables still hold 3, 4, 84 and 0 from the first call, so a sum of 0 proves that a
  // failed read clears them. They are added as int, so the sum cannot wrap round to 0.
  EXPECT_EQ(major + minor + release + build, 0);
}

TEST(FileVersionTest, VersionConstantFollowsTheProjectVersion) {
  QFile f(testsupport::SourceFolder() + "/CMakeLists.txt");
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QRegularExpression project(R"(project\(\s*Quelto\s+VERSION\s+([0-9.]+))");
  const auto m = project.match(QString::fromUtf8(f.readAll()));
  ASSERT_TRUE(m.hasMatch());
  EXPECT_EQ(m.captured(1), QString(kProgramVersion));
}

class MachineIdentityTest : public testsupport::ProgramFolderTest {};

TEST_F(MachineIdentityTest, SystemIdElseOneKeptInTheProgramFolder) {
  const QRegularExpression hex32("^[0-9a-f]{32}$");
  // Mixed case and a line end are in the file so that the test sees both normalised: the id comes
  // back in lower case and without the newline.
  Home.WriteFile("sys/machine-id", "0123456789ABCDEF0123456789abcdef\n");
  EXPECT_EQ(GetMachineId(Home.Path("sys/machine-id")), "0123456789abcdef0123456789abcdef");
  // While the system id is usable, no id of the program's own is written.
  EXPECT_FALSE(QFile::exists(Home.Path("files/machine-id")));

  // No system id, or an unusable one: an id is made once and kept.
  const QString made = GetMachineId(Home.Path("sys/none"));
  EXPECT_TRUE(hex32.match(made).hasMatch()) << made.toStdString();
  EXPECT_EQ(Home.ReadFile("files/machine-id").trimmed(), made);
  Home.WriteFile("sys/bad", "not-an-id\n");
  // The unusable system id leads to the id kept by the call before, not to a second new one.
  EXPECT_EQ(GetMachineId(Home.Path("sys/bad")), made);
}

TEST_F(MachineIdentityTest, VolumeSerialIsStableAndZeroForAMissingRoot) {
  // The number depends on the machine, so it is not fixed here. What is fixed is that a repeated
  // call, a drive-style root and the program folder all give the same one.
  const uint32_t serial = GetVolumeSerial("/");
  EXPECT_EQ(GetVolumeSerial("/"), serial);
  EXPECT_EQ(GetVolumeSerial("C:\\"), serial);
  EXPECT_EQ(GetVolumeSerial(Home.Folder()), serial);
  EXPECT_EQ(GetVolumeSerial("/no/such/volume"), 0u);
}

TEST(HostIdentityTest, NameAndAddress) {
  const QString name = GetLocalComputerName();
  EXPECT_FALSE(name.isEmpty());
  EXPECT_EQ(name, name.trimmed());
  // Empty on a machine without a running interface; otherwise a usable IPv4 address.
  const QString ip = GetLocalIP();
  if (!ip.isEmpty()) {
    const QHostAddress address(ip);
    EXPECT_EQ(address.protocol(), QAbstractSocket::IPv4Protocol) << ip.toStdString();
    EXPECT_FALSE(address.isLoopback()) << ip.toStdString();
  }
}

class GlobalFunctionsDbTest : public testsupport::StoreDbTest {
protected:
  // QSqlDatabase is a handle, so the copy works on the store connection itself. Rows added by the
  // helpers are therefore visible to the functions under test, which use that connection too.
  QSqlDatabase db() { return Db->QueltoDBConnection.Db(); }
  // The cost is bound as text, so a price such as 0.1 reaches the database without first becoming
  // a double.
  void AddProduct(int id, const QString& cost) {
    ExecSql(db(), "insert into PRODUCT (PRODUCTID, PRODUCTNAME, COSTPRICE) values (?, ?, ?)",
            {id, QString("P%1").arg(id), cost});
  }
  void AddCode(int product, const QString& type, const QString& code) {
    ExecSql(db(), "insert into BARCODE (PRODUCTID, \"TYPE\", BARCODE) values (?, ?, ?)", {product, type, code});
  }
  QSqlRecord ProductRow(int id) {
    QSqlQuery q = ExecSql(db(), "select * from PRODUCT where PRODUCTID = ?", {id});
    // A fatal assertion cannot be used in a function that returns a value, so a product that is
    // not there is reported and the test goes on with an empty record.
    EXPECT_TRUE(q.next());
    return q.record();
  }
};

TEST_F(GlobalFunctionsDbTest, QueryRecordCountCountsEveryRowWithItsParameters) {
  for (int id = 1; id <= 3; ++id) ExecSql(db(), "insert into PRODUCT (PRODUCTID, PRODUCTNAME) values (?, 'x')", {id});
  TFDQuery q(&Db->QueltoDBConnection);
  q.SQL = "select * from PRODUCT where PRODUCTID > ?";
  q.Params = {1};
  // Of the ids 1, 2 and 3 two are above 1. The next parameter leaves none, which must count as 0
  // and not as an error.
  EXPECT_EQ(QueryRecordCount(&q), 2);
  q.Params = {3};
  EXPECT_EQ(QueryRecordCount(&q), 0);
  // Without a connection of its own, the data set counts on the store connection.
  TFDQuery global;
  global.SQL = "select * from PRODUCT";
  EXPECT_EQ(QueryRecordCount(&global), 3);
  q.SQL = "select * from NO_SUCH_TABLE";
  EXPECT_THROW(QueryRecordCount(&q), EDatabaseError);
}

TEST_F(GlobalFunctionsDbTest, StockTakeVarianceAndItemCode) {
  // The "Stock C" code goes in before the "Bar C" code, so getting 6001 shows that the type
  // decides and not the order of the rows.
  AddProduct(1, "2.5");
  AddCode(1, "Stock C", "S-1");
  AddCode(1, "Bar C", "6001");
  AddProduct(2, "0.1");
  AddCode(2, "Part N", "PN-2");
  AddCode(2, "Cost C", "CC-2");
  AddProduct(3, "19.99");
  TFDTable barcodes("BARCODE", &Db->QueltoDBConnection);

  const struct {
    int product;
    double counted, system;
    double pcost, costN, costP, var;
    const char* code;
  } cases[] = {
      {1, 5, 3, 12.5, 0, 5, 2, "6001"},          // more counted than on the system
      {1, 1, 4, 2.5, -7.5, 0, -3, "6001"},       // fewer
      {1, 4, 4, 10, 0, 0, 0, "6001"},            // equal
      {1, 0, 2, 0, -5, 0, -2, "6001"},           // nothing counted
      {1, -2, 3, -5, -12.5, 0, -5, "6001"},      // negative count, positive system
      {2, 3, 0, 0.1 * 3, 0, 0.1 * 3, 3, "PN-2"},  // no "Bar C": the first code
      {3, 1, 0, 19.99, 0, 19.99, 1, ""},         // no code at all
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QString("product %1 counted %2 system %3").arg(c.product).arg(c.counted).arg(c.system).toStdString());
    // The variance is counted minus system, and the full cost is the price times the count. The
    // variance at cost lands in CostN when it is negative and in CostP when it is positive, with
    // the other at 0. For price 2.5, counted 1 and system 4: cost 2.5, variance -3, CostN -7.5. A
    // negative count goes through the same sums: -2 against 3 gives -5 and -12.5.
    const RStockTakeVariance v = CalcStockTakeVariance(ProductRow(c.product), &barcodes, c.counted, c.system);
    EXPECT_DOUBLE_EQ(v.PCostPrice, c.pcost);
    EXPECT_DOUBLE_EQ(v.CostN, c.costN);
    EXPECT_DOUBLE_EQ(v.CostP, c.costP);
    EXPECT_DOUBLE_EQ(v.QTYVar, c.var);
    EXPECT_EQ(v.ItemCode, c.code);
  }
}

}  // namespace
