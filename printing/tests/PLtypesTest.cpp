// The label vocabulary: lengths in tenths, the rotation and rectangle routines, the paper table.
#include <gtest/gtest.h>

#include <QtCore/QSet>

#include "printing/PLtypes.h"

using namespace printworks;

namespace {

// A typed value, the tenths it is stored as, and what the user reads afterwards. The last can
// differ from the first: 12.34 mm is stored as 123 and reads 12.3.
struct UnitCase {
  const char* name;
  float value;
  TPLUnits units;
  int tenths;
  float readBack;
};

}  // namespace

// Halves go to the even neighbour: 2.5 becomes 2, 7.5 becomes 8 and -12.5 becomes -12. The float
// nearest 0.35 lies just below it, so multiplying it plainly would give slightly under 3.5 and
// store 3; the expected 4 needs the decimal value as typed.
TEST(LabelUnits, LengthsStoreAsTenthsHalvesToEvenAndReadBack) {
  const UnitCase cases[] = {
      {"12.34 mm", 12.34f, unMM, 123, 12.3f},
      {"0.25 mm is 2.5 tenths, kept even", 0.25f, unMM, 2, 0.2f},
      {"0.75 mm is 7.5 tenths, kept even", 0.75f, unMM, 8, 0.8f},
      {"0.35 mm as typed, not the float below it", 0.35f, unMM, 4, 0.4f},
      {"one inch", 1.0f, unINCH, 254, 1.0f},
      {"half an inch", 0.5f, unINCH, 127, 0.5f},
      {"60 mm", 60.0f, unMM, 600, 60.0f},
      {"a negative offset", -1.25f, unMM, -12, -1.2f},
  };
  for (const UnitCase& c : cases) {
    SCOPED_TRACE(c.name);
    const int stored = UserToTenths(c.value, c.units);
    EXPECT_EQ(stored, c.tenths);
    EXPECT_FLOAT_EQ(TenthsToUser(stored, c.units), c.readBack);
  }
  // ToTenths takes a double in millimetres and has no unit argument, but must round by the same
  // rule.
  EXPECT_EQ(ToTenths(12.34), 123);
  EXPECT_EQ(ToTenths(0.25), 2);
  EXPECT_EQ(ToTenths(0.75), 8);
  EXPECT_DOUBLE_EQ(FromTenths(254), 25.4);
}

TEST(LabelUnits, ALengthSurvivesSwitchingBetweenMillimetresAndInches) {
  // Read in one unit, written back in the other, any stored length stays what it was.
  for (int tenths = -3000; tenths <= 30000; tenths += 7) {
    // A step of 7 shares no factor with 10 or 254, so the loop meets each last digit and each
    // remainder of an inch. ASSERT ends the test at the first failure instead of reporting
    // thousands.
    ASSERT_EQ(UserToTenths(TenthsToUser(tenths, unINCH), unINCH), tenths);
    ASSERT_EQ(UserToTenths(TenthsToUser(tenths, unMM), unMM), tenths);
  }
}

// Screen y grows downwards, so a quarter turn counter-clockwise takes an offset (dx, dy) to (dy,
// -dx). For (15, 23) about (5, 20) the offset (10, 3) becomes (3, -10), which gives (8, 10). An
// angle that is no quarter turn, such as 45, leaves the point alone.
TEST(LabelGeometry, RotatePointTurnsCounterClockwiseOnScreen) {
  struct Case {
    QPoint point, origin;
    int angle;
    QPoint expected;
  };
  const Case cases[] = {
      {{10, 0}, {0, 0}, 0, {10, 0}},      {{10, 0}, {0, 0}, 90, {0, -10}},  {{10, 0}, {0, 0}, 180, {-10, 0}},
      {{10, 0}, {0, 0}, 270, {0, 10}},    {{10, 0}, {0, 0}, 45, {10, 0}},   {{15, 23}, {5, 20}, 90, {8, 10}},
      {{15, 23}, {5, 20}, 180, {-5, 17}}, {{15, 23}, {5, 20}, 270, {2, 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    // RotatePoint changes its argument, so it works on a copy of the constant case.
    QPoint p = c.point;
    RotatePoint(p, c.origin, c.angle);
    EXPECT_EQ(p, c.expected);
  }
}

TEST(LabelGeometry, RotatedRectCoversTheTurnedBox) {
  struct Case {
    int angle;
    TRect expected;
  };
  // Equal to none of the turned results, so the 45 degree case proves that the rectangle was left
  // as it was.
  const TRect before = Rect(1, 2, 3, 4);
  const Case cases[] = {
      {0, Rect(100, 50, 140, 60)},  {90, Rect(100, 10, 110, 50)}, {180, Rect(60, 40, 100, 50)},
      {270, Rect(90, 50, 100, 90)}, {45, before},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    TRect r = before;
    // The corner (100, 50) stays fixed and the 40 x 10 box turns about it. At 90 degrees the 40
    // runs upwards, from y 50 to 10, and the 10 runs right, from x 100 to 110.
    RotatedRect(r, c.angle, 100, 50, 40, 10);
    EXPECT_EQ(r, c.expected);
  }
}

TEST(LabelGeometry, FitRectKeepsARectangleOfAtLeastEightInsideTheBounds) {
  struct Case {
    const char* name;
    TRect rect;
    TRect expected;
  };
  // The first case grows from 3 x 3 to 8 x 8, reaching x 106, and moves 6 left to end at 100. The
  // 160 wide one cannot fit: it starts at 0 and keeps its width, running past the right bound.
  const Case cases[] = {
      {"3 x 3 at the right edge grows and is pushed left", Rect(98, 10, 101, 13), Rect(92, 10, 100, 18)},
      {"corners given backwards", Rect(50, 60, 20, 30), Rect(20, 30, 50, 60)},
      {"below the bottom is pushed up", Rect(10, 95, 30, 120), Rect(10, 75, 30, 100)},
      {"wider than the bounds: the left edge wins", Rect(-10, 0, 150, 20), Rect(0, 0, 160, 20)},
      {"inside stays", Rect(10, 10, 30, 30), Rect(10, 10, 30, 30)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FitRect(c.rect, 0, 0, 100, 100), c.expected);
  }
}

TEST(LabelGeometry, QuoteTextDoublesApostrophesForAFilter) {
  const std::pair<QString, QString> cases[] = {
      {"it's", "'it''s'"}, {"", "''"}, {"'", "''''"}, {"a''b", "'a''''b'"}, {"plain", "'plain'"}};
  // Existing pairs are doubled again, so a''b gets four apostrophes; the routine does not ask
  // whether text was quoted before. Empty text still gets its two quotes.
  for (const auto& [text, quoted] : cases) {
    QString t = text;
    QuoteText(t);
    EXPECT_EQ(t, quoted);
  }
  QString number = "1,5,2";
  CommaToPoint(number);
  EXPECT_EQ(number, "1.5.2");
}

TEST(LabelPapers, TheTableHoldsItsPapersInTheDialogsOrderWithMatchingSizes) {
  const std::vector<TPaperType>& papers = PaperTypes();
  // Stops the test when the count is wrong, because papers[12] below needs at least 13 entries.
  ASSERT_EQ(papers.size(), 27u);
  EXPECT_EQ(papers.front().name, "A4");
  EXPECT_EQ(papers.front().value, 9);
  EXPECT_EQ(papers[12].name, "Envelope DL");
  EXPECT_EQ(papers.back().name, "User");
  EXPECT_EQ(papers.back().value, kUserPaperSize);
  QSet<int> codes;
  for (const TPaperType& p : papers) {
    SCOPED_TRACE(p.name.toStdString());
    // The inch columns are the millimetre columns converted.
    EXPECT_NEAR(p.winch * 25.4, p.wmm, 0.01);
    EXPECT_NEAR(p.hinch * 25.4, p.hmm, 0.01);
    codes.insert(p.value);
  }
  // A set drops duplicates, so 27 entries here mean that no two papers share a code.
  EXPECT_EQ(codes.size(), 27);
}

TEST(LabelPapers, EachPaperCodeGivesThePrinterItsPage) {
  for (const TPaperType& p : PaperTypes()) {
    SCOPED_TRACE(p.name.toStdString());
    // The size is passed for each code but may matter only for the user paper; the others must
    // give their own page.
    const QPageSize page = PaperPageSize(p.value, QSizeF(123, 45));
    const QSizeF mm = page.size(QPageSize::Millimeter);
    if (p.value == kUserPaperSize) {
      EXPECT_EQ(page.id(), QPageSize::Custom);
      EXPECT_NEAR(mm.width(), 123, 0.1);
      EXPECT_NEAR(mm.height(), 45, 0.1);
      // The measurements in the table do not apply to the user paper, whose page takes the size
      // passed in.
      continue;
    }
    EXPECT_NE(page.id(), QPageSize::Custom);
    // The printers' code 12 is JIS B4 (257 x 364); the table's 250 x 354 is the label dialog's.
    if (p.value == 12) {
      EXPECT_EQ(page.id(), QPageSize::JisB4);
      continue;
    }
    EXPECT_NEAR(mm.width(), p.wmm, 1.0);
    EXPECT_NEAR(mm.height(), p.hmm, 1.0);
  }
  // A code that is not in the table falls back to a custom page.
  EXPECT_EQ(PaperPageSize(9999, QSizeF(60, 35)).id(), QPageSize::Custom);
}

TEST(LabelColours, StoredColoursAndSystemColoursPaint) {
  // A stored colour has red in the lowest byte: 0x00FF8040 is red 0x40, green 0x80, blue 0xFF.
  // With the top bit set, the low byte is the index of a system colour, and an unknown index gives
  // black.
  const std::pair<TColor, QColor> cases[] = {
      {clRed, QColor(255, 0, 0)},
      {0x00FF8040, QColor(0x40, 0x80, 0xFF)},
      {TColor(0x8000000F), QColor(240, 240, 240)},  // button face
      {TColor(0x80000005), QColor(255, 255, 255)},  // window
      {TColor(0x8000000D), QColor(0, 120, 215)},    // highlight
      {TColor(0x800000FF), QColor(0, 0, 0)},        // no such system colour
  };
  for (const auto& [stored, colour] : cases) EXPECT_EQ(ToQColor(stored), colour) << std::hex << stored;
  // No colour means fully transparent, so painting with it leaves the background visible.
  EXPECT_EQ(ToQColor(clNone).alpha(), 0);
}

// An enumerator inserted or moved ahead of one of these shifts its number, and labels saved
// earlier would then be read with another shape, style or alignment. New ones have to go at the
// end.
TEST(LabelVocabulary, OrdinalsAreTheOnesTheLabelFileStores) {
  EXPECT_EQ(int(deLine), 1);
  EXPECT_EQ(int(deBar), 3);
  EXPECT_EQ(int(dePoliText), 6);
  EXPECT_EQ(int(deParagraph), 8);
  EXPECT_EQ(int(psClear), 5);
  EXPECT_EQ(int(psInsideFrame), 6);
  EXPECT_EQ(int(taRiTo), 8);
  EXPECT_EQ(int(taJustify), 3);
  EXPECT_EQ(int(baUPCA), 3);
  EXPECT_EQ(int(biGraCircle), 4);
  EXPECT_EQ(int(snNone), 2);
  EXPECT_EQ(int(zm400), 4);
}
