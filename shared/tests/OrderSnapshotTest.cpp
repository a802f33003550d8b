// The order-box snapshot the till hands to the printing side: its quoting, its Windows-1252 bytes, and
// the reader that takes it back.
#include <gtest/gtest.h>

#include "shared/OrderSnapshot.h"

namespace {

// Holds the order-box snapshot to an exact byte form and to a lossless trip back through the
// reader. Each table case gives a row's cells and the line expected for them; the separate tests
// cover full-width rows, the Windows-1252 encoding and the empty box.
struct RLineCase {
  const char* name;
  QStringList cells;
  QString line;
};

class SnapshotLine : public ::testing::TestWithParam<RLineCase> {};

TEST_P(SnapshotLine, QuotesOnlyTheCellsThatNeedItAndReadsThemBack) {
  const RLineCase& c = GetParam();
  EXPECT_EQ(ordersnapshot::RowLine(c.cells), c.line);
  const auto rows = ordersnapshot::Read(ordersnapshot::Write({c.cells}));
  // A line break inside quotes must not end the row, so the LineBreak case also has to come back
  // as one row.
  ASSERT_EQ(rows.size(), 1);
  // The line carries just the cells given, but the reader fills each row up to kCells: "a,b" alone
  // comes back followed by empty cells.
  QStringList expected = c.cells;
  while (expected.size() < ordersnapshot::kCells) expected << QString();
  EXPECT_EQ(rows[0], expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SnapshotLine,
    ::testing::Values(RLineCase{"Plain", {"2", "Burger", "kitchen"}, "2,Burger,kitchen"},
                      RLineCase{"Blank", {"1", "Fish Cake"}, "1,\"Fish Cake\""},
                      RLineCase{"LeadingBlankOfAModifier", {"1", " # Rare"}, "1,\" # Rare\""},
                      RLineCase{"Comma", {"a,b"}, "\"a,b\""},
                      RLineCase{"Quote", {"say \"hi\""}, "\"say \"\"hi\"\"\""},
                      RLineCase{"Tab", {"a\tb"}, "\"a\tb\""},
                      RLineCase{"LineBreak", {"two\r\nlines", "x"}, "\"two\r\nlines\",x"},
                      RLineCase{"EmptyCells", {"", "", "reprint"}, ",,reprint"},
                      RLineCase{"HashWithoutBlank", {"#Salt"}, "#Salt"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OrderSnapshot, EveryRowIsALineInWindows1252EndedByCrLf) {
  QStringList full(ordersnapshot::kCells);
  full[0] = "1";
  full[1] = QString::fromUtf8("Caf\u00e9 \u20ac5");
  const QByteArray bytes = ordersnapshot::Write({full, QStringList(ordersnapshot::kCells)});
  // The literal is split after \x80 because a hex escape takes every hex digit that follows and
  // would swallow the 5.
  EXPECT_EQ(bytes, QByteArray("1,\"Caf\xe9 \x80" "5\",,,,,,,,,,,,,,,\r\n,,,,,,,,,,,,,,,,\r\n"));
  const auto rows = ordersnapshot::Read(bytes);
  ASSERT_EQ(rows.size(), 2) << "the empty row is kept";
  EXPECT_EQ(rows[0], full);
  EXPECT_EQ(rows[1], QStringList(ordersnapshot::kCells));
}

TEST(OrderSnapshot, ACharacterWindows1252LacksBecomesAQuestionMark) {
  // The short row is written without padding, so one cell gives no comma.
  EXPECT_EQ(ordersnapshot::Write({{QString::fromUtf8("\u4e2d")}}), QByteArray("?\r\n"));
}

TEST(OrderSnapshot, AnEmptyBoxIsAnEmptyStream) {
  // No rows means no CrLf either, which keeps an empty box distinct from one holding an empty row.
  EXPECT_TRUE(ordersnapshot::Write({}).isEmpty());
  EXPECT_TRUE(ordersnapshot::Read({}).isEmpty());
}

}  // namespace
