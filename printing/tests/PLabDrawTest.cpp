// Drawing at a printer's resolution: each kind lands in its box at every angle, the design view, preview
// and printer draw alike, texts keep their size on any device, paragraphs break and justify.
#include <gtest/gtest.h>

#include <QtCore/QTemporaryDir>
#include <thread>

#include "printing/PLab.h"
#include "printing/tests/LabelCanvas.h"

using namespace printworks;
using printworks::testing::LabelCanvas;
using printworks::testing::WritePicture;

namespace {

constexpr int kDpi = 300;
const QSize kLabel(800, 800);
// The centre of the label, which leaves 400 tenths on every side, room for the widest fixed box,
// 348 tenths for the bar code, at each angle.
const QPoint kAnchor(400, 400);

// The expected box of a w x h extent at the anchor, turned by angle.
QRectF Turned(int angle, double w, double h) {
  TRect r;
  // The rectangle can come back with its edges swapped after a turn, so it is normalised before
  // left and right are compared with the ink.
  RotatedRect(r, angle, kAnchor.x(), kAnchor.y(), int(std::lround(w)), int(std::lround(h)));
  return r.Normalized().ToQRectF();
}

struct KindCase {
  const char* name;
  // Adds the element to the label and gives the box its drawing must fill at that angle.
  std::function<QRectF(TPLLab&, int angle, const QString& pictureFile)> make;
};

// Adds an element at the anchor with the given angle and hands back a borrowed pointer; the label
// owns the element. Kinds that are placed by two points set the second one themselves.
template <typename T>
T* Add(TPLLab& lab, int angle) {
  auto* e = static_cast<T*>(lab.AddElement(std::make_unique<T>(lab)));
  e->FP1 = kAnchor;
  e->Angle = angle;
  return e;
}

// An opaque text's cell is its box.
template <typename T>
QRectF OpaqueText(TPLLab& lab, int angle, const QString& text) {
  auto* e = Add<T>(lab, angle);
  e->Text = text;
  e->FHeight = 60;
  // The filled background makes the whole cell count as ink. With the glyphs alone the ink would
  // be smaller than the box by their margins.
  e->Transparent = false;
  e->BackColor = 0xC0C0C0;
  TPLFontSpec spec;
  spec.Height = e->FHeight;
  // Measures with the same height as the element and the default font, so the expected box holds
  // only while the element keeps its default font too.
  const TPLTextTool tool(spec);
  QString drawn = text;
  // Compiled for the compound text alone: what is drawn there is the three parts in a row, so the
  // width has to be that of the joined string.
  if constexpr (std::is_same_v<T, TPLAddText>) drawn = e->Before + text + e->After;
  return Turned(angle, tool.Width(drawn), tool.CellHeight());
}

const KindCase kKinds[] = {
    {"text", [](TPLLab& lab, int angle, const QString&) { return OpaqueText<TPLText>(lab, angle, "Label 12"); }},
    {"compound text",
     [](TPLLab& lab, int angle, const QString&) { return OpaqueText<TPLAddText>(lab, angle, " 9.99 "); }},
    {"symbol",
     [](TPLLab& lab, int angle, const QString&) {
       auto* e = Add<TPLSymbol>(lab, angle);
       e->FHeight = 100;
       e->Transparent = false;
       e->BackColor = 0xC0C0C0;
       TPLFontSpec spec;
       spec.Height = 100;
       const TPLTextTool tool(spec);
       return Turned(angle, tool.Width(QString(QChar(e->Caracter))), tool.CellHeight());
     }},
    {"paragraph",
     [](TPLLab& lab, int angle, const QString&) {
       auto* e = Add<TPLParagraph>(lab, angle);
       // The second point is the opposite corner before turning, so the frame is 300 by 120
       // whatever the angle.
       e->FP2 = kAnchor + QPoint(300, 120);
       e->Text = "A paragraph of several words that wraps";
       e->Transparent = false;
       e->BackColor = 0xC0C0C0;
       return Turned(angle, 300, 120);
     }},
    {"justified paragraph",
     [](TPLLab& lab, int angle, const QString&) {
       auto* e = Add<TPLParagraph>(lab, angle);
       e->FP2 = kAnchor + QPoint(300, 150);
       e->Format = taJustify;
       e->Text = "Fresh bread baked every morning in store";
       // This paragraph has no background, so its border is what makes the ink reach the edges of
       // the box.
       e->ShowBorder = true;
       e->FPenWidth = 6;
       return Turned(angle, 300, 150);
     }},
    {"bar code",
     [](TPLLab& lab, int angle, const QString&) {
       auto* e = Add<TPLBarCode>(lab, angle);
       e->Transparent = false;
       e->BackColor = 0xC0C0C0;
       // Twice the margin and 96 modules wide; the bars, a top margin of 0 and the digits high.
       return Turned(angle, 2 * 30 + 96 * 3, 100 + 30);
     }},
    // Lines, rectangles and pictures are not turned: they fill the box of their two points.
    {"line",
     [](TPLLab& lab, int angle, const QString&) {
       auto* e = Add<TPLLine>(lab, angle);
       e->FP1 = {200, 250};
       e->FP2 = {600, 350};
       e->FPenWidth = 10;
       // The pen is centred on the line, so its 10 tenths reach 5 beyond the end points: 200
       // becomes 195 and 600 becomes 605.
       return QRectF(QPointF(195, 245), QPointF(605, 355));
     }},
    {"rectangle with an inside-frame pen",
     [](TPLLab& lab, int angle, const QString&) {
       auto* e = Add<TPLRect>(lab, angle);
       // This corner lies left of and above the anchor, so the box must come out right for points
       // in reverse order too. The wide pen stays inside it and adds nothing to its size.
       e->FP2 = {200, 250};
       e->FPenWidth = 30;
       e->FRadio = 40;
       return QRectF(QPointF(200, 250), QPointF(400, 400));
     }},
    {"ellipse",
     [](TPLLab& lab, int angle, const QString&) {
       auto* e = Add<TPLRect>(lab, angle);
       e->FP2 = {700, 500};
       e->Ellipse = true;
       e->Transparent = false;
       e->BackColor = 0x00FF00;
       return QRectF(QPointF(400, 400), QPointF(700, 500));
     }},
    {"picture",
     [](TPLLab& lab, int angle, const QString& pictureFile) {
       auto* e = Add<TPLImage>(lab, angle);
       // The box is 400 by 200, the same two to one as the picture of 60 by 30, and the picture is
       // enlarged to fill it.
       e->FP2 = {800, 600};
       e->SetFileImage(pictureFile);
       return QRectF(QPointF(400, 400), QPointF(800, 600));
     }},
};

}  // namespace

TEST(LabelDrawing, EachKindLandsInItsBoxAtEveryAngle) {
  QTemporaryDir dir;
  const QString picture = dir.filePath("picture.png");
  ASSERT_TRUE(WritePicture(picture, QSize(60, 30), Qt::blue));

  for (const KindCase& kind : kKinds) {
    for (int angle : {0, 90, 180, 270}) {
      SCOPED_TRACE(std::string(kind.name) + " at " + std::to_string(angle));
      // A label for each kind and angle, so that the ink on the page belongs to one element alone.
      TPLLab lab;
      lab.Measure().FWidth = kLabel.width();
      lab.Measure().FHeight = kLabel.height();
      const QRectF box = kind.make(lab, angle, picture);
      LabelCanvas page(kLabel, kDpi);
      page.Paint([&](QPainter& p) { lab.DrawElements(p, QPoint(0, 0), tdPrint, false); });
      const QRectF ink = page.Ink();
      // An empty page stops the test here, before a null rectangle is compared edge by edge.
      ASSERT_FALSE(ink.isNull());
      // Two device pixels, about 1.7 tenths at 300 dpi, for rounding at the edges.
      const double slack = 2 * page.Pixel();
      EXPECT_NEAR(ink.left(), box.left(), slack) << "ink " << ink.left() << " box " << box.left();
      EXPECT_NEAR(ink.top(), box.top(), slack) << "ink " << ink.top() << " box " << box.top();
      EXPECT_NEAR(ink.right(), box.right(), slack) << "ink " << ink.right() << " box " << box.right();
      EXPECT_NEAR(ink.bottom(), box.bottom(), slack) << "ink " << ink.bottom() << " box " << box.bottom();
    }
  }
}

TEST(LabelDrawing, TheDesignViewThePreviewAndThePrinterDrawOneDrawing) {
  QTemporaryDir dir;
  const QString picture = dir.filePath("picture.png");
  ASSERT_TRUE(WritePicture(picture, QSize(60, 30), Qt::blue));
  TPLLab lab;
  lab.Measure().FWidth = kLabel.width();
  lab.Measure().FHeight = kLabel.height();
  // Puts all the kinds together on one label; the boxes they return are not needed here, because
  // the drawings are compared with each other pixel by pixel.
  for (const KindCase& kind : kKinds) kind.make(lab, 90, picture);

  const auto draw = [&](TPLDrawType type) {
    LabelCanvas page(kLabel, kDpi);
    page.Paint([&](QPainter& p) { lab.DrawElements(p, QPoint(0, 0), type, false); });
    return page.Image();
  };
  const QImage design = draw(tdLab);
  EXPECT_EQ(design, draw(tdPreview));
  EXPECT_EQ(design, draw(tdPrint));
  // A print job off the window's thread draws the same page.
  QImage printed;
  // The join comes before the image is read, and nothing else draws meanwhile, so the label is
  // never used by two threads at once.
  std::thread job([&] { printed = draw(tdPrint); });
  job.join();
  EXPECT_EQ(design, printed);
}

TEST(LabelDrawing, ATextKeepsItsSizeInTenthsOnEveryDevice) {
  TPLLab lab;
  auto* text = static_cast<TPLText*>(lab.AddElement(std::make_unique<TPLText>(lab)));
  text->FP1 = {100, 100};
  text->Text = "Price per kg";
  text->FHeight = 35;
  text->Transparent = false;
  text->BackColor = 0xC0C0C0;
  const QColor grey(0xC0, 0xC0, 0xC0);
  std::vector<QRectF> cells;
  for (int dpi : {96, 203, 300, 600}) {
    LabelCanvas page(QSize(600, 350), dpi);
    page.Paint([&](QPainter& p) { lab.DrawElements(p, QPoint(0, 0), tdPrint, false); });
    cells.push_back(page.InkOf(grey));
  }
  for (const QRectF& cell : cells) {
    // 2.7 tenths is just over one pixel of the coarsest device: 254 / 96 is about 2.65.
    EXPECT_NEAR(cell.left(), 100, 2.7);
    EXPECT_NEAR(cell.height(), 35, 2.7);
    // The 600 dpi cell, the last of the list, serves as the reference width, as it has the finest
    // pixels.
    EXPECT_NEAR(cell.width(), cells.back().width(), 2.7);
  }

  // Letter spacing adds its tenths after every character, at any resolution (Qt's own spacing grows
  // with the device's).
  const double plain = cells.back().width();
  text->TextD = 10;
  for (int dpi : {96, 600}) {
    SCOPED_TRACE(dpi);
    LabelCanvas spaced(QSize(600, 350), dpi);
    spaced.Paint([&](QPainter& p) { lab.DrawElements(p, QPoint(0, 0), tdPrint, false); });
    // The text has 12 characters, so 10 tenths after each of them make it 120 wider, the last
    // character included.
    EXPECT_NEAR(spaced.Ink().width(), plain + 10 * text->Text.size(), 2 * spaced.Pixel());
  }
}

TEST(LabelDrawing, WrappedLinesBreakAtSpacesAndLineFeeds) {
  // Ten tenths a character at a width of 80 gives eight characters a line, whatever fonts are
  // installed.
  const auto mono = [](const QString& s) { return 10.0 * s.size(); };
  // "aaa bbb" takes 70 and fits, with " ccc" it would take 110. Two spaces shrink to one, CR LF
  // counts as one break, an empty line is kept, a word too long for the width stays whole, and
  // empty text still gives one line.
  const std::pair<QString, std::vector<QString>> cases[] = {
      {"aaa bbb ccc", {"aaa bbb", "ccc"}},
      {"aaa  bbb", {"aaa bbb"}},
      {"aaa\r\nbbb\rccc\n\nddd", {"aaa", "bbb", "ccc", "", "ddd"}},
      {"wwwwwwwwwwww aa", {"wwwwwwwwwwww", "aa"}},
      {"Salt & pepper", {"Salt &", "pepper"}},
      {"", {""}},
  };
  for (const auto& [text, lines] : cases) EXPECT_EQ(WrapLines(text, 80, mono), lines) << text.toStdString();
}

TEST(LabelDrawing, TheTextsAnchorFollowsItsAlignment) {
  TPLFontSpec spec;
  spec.Height = 60;
  const TPLTextTool tool(spec);
  const QString label = "Anchor";
  // The baseline lies one ascent below the top of the cell, so the baseline alignments move the
  // cell up by the ascent and the bottom ones by its full height.
  const double w = tool.Width(label), asc = tool.Ascent(), cell = tool.CellHeight();
  // Where the cell's top-left lies from the anchor.
  const std::pair<TTextAlign, QPointF> cases[] = {
      {taLeTo, {0, 0}},         {taCeTo, {-w / 2, 0}},        {taRiTo, {-w, 0}},
      {taLeBa, {0, -asc}},      {taCeBa, {-w / 2, -asc}},     {taRiBa, {-w, -asc}},
      {taLeBo, {0, -cell}},     {taCeBo, {-w / 2, -cell}},    {taRiBo, {-w, -cell}},
  };
  for (const auto& [align, offset] : cases) {
    SCOPED_TRACE(int(align));
    TPLLab lab;
    auto* text = static_cast<TPLText*>(lab.AddElement(std::make_unique<TPLText>(lab)));
    text->FP1 = {300, 200};
    text->Text = label;
    text->FHeight = 60;
    text->Align = align;
    text->Transparent = false;
    text->BackColor = 0xC0C0C0;
    LabelCanvas page(QSize(600, 350), kDpi);
    page.Paint([&](QPainter& p) { lab.DrawElements(p, QPoint(0, 0), tdPrint, false); });
    // Looks for the background colour rather than any ink, because the cell has to be located and
    // not the glyphs inside it.
    const QRectF cellBox = page.InkOf(QColor(0xC0, 0xC0, 0xC0));
    EXPECT_NEAR(cellBox.left(), 300 + offset.x(), 2);
    EXPECT_NEAR(cellBox.top(), 200 + offset.y(), 2);
  }
}

TEST(LabelDrawing, JustifiedLinesBreakBeforeAWordThatDoesNotFit) {
  // Ten tenths a character: a fixed-width measure of the lines.
  const auto mono = [](const QString& s) { return 10.0 * s.size(); };
  struct Line {
    QString text;
    int top;
    // False for a line that starts too low for the frame. At 50 a line in a height of 150, the
    // line at 100 still fits and the one at 150 does not, but it stays in the result.
    bool drawn;
  };
  struct Case {
    const char* name;
    QString text;
    std::vector<Line> lines;
  };
  // The frame holds ten characters: "aaaa bbbb" takes 90, and one more word would need 140. A
  // first word of exactly ten characters is measured with a space before it, 110, so it moves down
  // and leaves an empty first line.
  const Case cases[] = {
      {"a last word that does not fit stands alone", "aaaa bbbb cccc", {{"aaaa bbbb", 0, true}, {"cccc", 50, true}}},
      {"a line feed after it ends its line", "aaaa bbbb cccc\ndd",
       {{"aaaa bbbb", 0, true}, {"cccc", 50, true}, {"dd", 100, true}}},
      {"CR LF ends a line once", "aa\r\nbb", {{"aa", 0, true}, {"bb", 50, true}}},
      {"three lines fit, the rest is dropped", "aaaa bbbb cccc dddd eeee ffff gggg",
       {{"aaaa bbbb", 0, true}, {"cccc dddd", 50, true}, {"eeee ffff", 100, true}, {"gggg", 150, false}}},
      {"a word wider than the frame after an empty line", "wwwwwwwwwwww", {{"", 0, true}, {"wwwwwwwwwwww", 50, true}}},
      {"a word wider than the frame after a word", "aa wwwwwwwwwwww", {{"aa", 0, true}, {"wwwwwwwwwwww", 50, true}}},
      {"the first word is measured after a space", "aaaaaaaaaa", {{"", 0, true}, {"aaaaaaaaaa", 50, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<TPLJustifiedLine> lines = JustifyLines(c.text, Rect(0, 0, 100, 150), 50, mono);
    // An assertion that stops the test, since the loop below indexes both lists together.
    ASSERT_EQ(lines.size(), c.lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].Text, c.lines[i].text);
      EXPECT_EQ(lines[i].Top, c.lines[i].top);
      EXPECT_EQ(lines[i].Drawn, c.lines[i].drawn);
    }
  }
  // A broken line spreads what is left of the width over its gaps; the block's last line keeps its own.
  const std::vector<TPLJustifiedLine> lines = JustifyLines("aa bb cc dddddd", Rect(0, 0, 100, 150), 50, mono);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].Gaps, 2);
  // "aa bb cc" is 80 wide, and the 20 left over go to its two gaps, 10 each.
  EXPECT_DOUBLE_EQ(lines[0].ExtraPerGap, 10.0);
  EXPECT_DOUBLE_EQ(lines[1].ExtraPerGap, 0.0);
}

TEST(LabelDrawing, AJustifiedParagraphFillsThreeLinesOfItsFrameAndDropsTheRest) {
  TPLLab lab;
  auto* para = static_cast<TPLParagraph*>(lab.AddElement(std::make_unique<TPLParagraph>(lab)));
  // A fixed-width font, three lines of 5 mm in a 15 mm frame.
  para->FontName = "Liberation Mono";
  para->FHeight = 50;
  para->FP1 = {50, 50};
  para->FP2 = {450, 200};
  para->Format = taJustify;
  // None of these letters rises above or hangs below the small ones, so blank rows remain between
  // the lines and each line counts as a band of its own.
  para->Text = "aaaa cccc eeeeeee nnnn mmmm ooooooo rrrr ssss uuuuuuu vvvv";
  LabelCanvas page(QSize(600, 350), kDpi);
  page.Paint([&](QPainter& p) { lab.DrawElements(p, QPoint(0, 0), tdPrint, false); });
  const auto rows = page.InkRows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_LT(rows.back().second, 200);
  // Each line is spread from edge to edge of the frame; unjustified none would reach past 370.
  const QRectF ink = page.Ink();
  // The 8 tenths allow for the blank margin that the first and last glyph have inside their own
  // cells.
  EXPECT_NEAR(ink.left(), 50, 8);
  EXPECT_NEAR(ink.right(), 450, 8);
}

TEST(LabelDrawing, AParagraphWrapsWithoutPrefixesInsideItsBorder) {
  TPLLab lab;
  auto* para = static_cast<TPLParagraph*>(lab.AddElement(std::make_unique<TPLParagraph>(lab)));
  para->FP1 = {50, 50};
  para->FP2 = {300, 300};
  para->FPenWidth = 10;
  // Holds a single and a doubled ampersand, which must not be taken as marks for a shortcut key.
  para->Text = "Salt & pepper && herbs with a long enough text to wrap onto many lines of the frame";
  LabelCanvas page(QSize(600, 350), kDpi);
  page.Paint([&](QPainter& p) { lab.DrawElements(p, QPoint(0, 0), tdPrint, false); });
  // Inside the pen and the half millimetre, and several lines.
  const QRectF ink = page.Ink();
  // 50 plus the pen's 10 and 5 of spacing gives 65, and 300 less the same gives 285; one tenth is
  // allowed for rounding.
  EXPECT_GE(ink.left(), 65 - 1);
  EXPECT_LE(ink.right(), 285 + 1);
  EXPECT_GE(page.InkRows().size(), 4u);

  // The ampersands are drawn: the same text through one line is as wide.
  TPLLab one;
  auto* plain = static_cast<TPLParagraph*>(one.AddElement(std::make_unique<TPLParagraph>(one)));
  plain->FP1 = {0, 0};
  plain->FP2 = {600, 100};
  plain->FPenWidth = 0;
  // If a doubled ampersand were drawn as one, four would remain of the eight and the line would be
  // half as wide, far outside the 15 percent allowed below.
  plain->Text = "&&&&&&&&";
  TPLFontSpec spec;
  // A default font description matches the new paragraph, whose font and height are left as they
  // were created.
  const double expected = TPLTextTool(spec).Width(plain->Text);
  LabelCanvas line(QSize(600, 350), kDpi);
  line.Paint([&](QPainter& p) { one.DrawElements(p, QPoint(0, 0), tdPrint, false); });
  EXPECT_NEAR(line.Ink().width(), expected, 0.15 * expected);
}
