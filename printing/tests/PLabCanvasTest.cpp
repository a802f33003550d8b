// The label canvas: tenths to pixels and back at each zoom, the label's size and scroll extent, where the
// label sits with and without rulers, the ruler scales in millimetres and inches as drawn, and a layout
// shown at 1024 x 768.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <functional>
#include <QtWidgets/QScrollBar>

#include "printing/PLabView.h"
#include "testsupport/TestEnv.h"

using namespace printworks;

namespace {

// One row of the mapping table: a label size in tenths of a millimetre, a point on the label, the
// pixel where it must land, and the geometry expected at that zoom. The points are chosen to
// divide evenly, so the way back gives the same tenths.
struct MapCase {
  const char* name;
  TPLZoom zoom;
  int widthTenths, heightTenths;
  QPoint labelPoint, screenPoint;
  TPLViewGeometry geometry;
};

// At zm100 four tenths make a pixel: x 100 gives 25, plus the 28 pixels where the label starts, so
// 53. A width of 600 gives 150 pixels, and the scroll extent adds 38 to it, 188. The other rows
// use 8, 5, 2 and 1 tenths a pixel.
const MapCase kMaps[] = {
    // 87.5 rounds to 88, halves to even.
    {"zm100", zm100, 600, 350, {100, 200}, {53, 78}, {150, 88, 188, 126}},
    {"zm50", zm50, 600, 350, {800, 160}, {128, 48}, {75, 44, 113, 82}},
    {"zm75", zm75, 600, 350, {100, 205}, {48, 69}, {120, 70, 158, 108}},
    {"zm200", zm200, 600, 350, {100, 200}, {78, 128}, {300, 175, 338, 213}},
    {"zm400", zm400, 1000, 250, {100, 200}, {128, 228}, {1000, 250, 1038, 288}},
};

TEST(LabelCanvas, TenthsMapToPixelsAndBackAtEveryZoomWithTheLabelsSizeAndExtent) {
  for (const MapCase& c : kMaps) {
    SCOPED_TRACE(c.name);
    TPLLab lab;
    lab.Zoom = c.zoom;
    lab.Measure().FWidth = c.widthTenths;
    lab.Measure().FHeight = c.heightTenths;
    // The zoom and the measures are written straight into their fields, so the geometry has to be
    // recomputed here before it is read below.
    lab.UpdateZoom();
    // The screen points of the table hold only while the label sits at its creation offset; a
    // change of that offset shows here first.
    EXPECT_EQ(lab.ScreenMap().LabPos, kLabPosAtCreation);
    EXPECT_EQ(QPoint(lab.ToScreenX(c.labelPoint.x()), lab.ToScreenY(c.labelPoint.y())), c.screenPoint);
    EXPECT_EQ(QPoint(lab.FromScreenX(c.screenPoint.x()), lab.FromScreenY(c.screenPoint.y())), c.labelPoint);
    const TPLViewGeometry& g = lab.Geometry();
    EXPECT_EQ(QSize(g.WidthLab, g.HeightLab), QSize(c.geometry.WidthLab, c.geometry.HeightLab));
    EXPECT_EQ(QSize(g.TotalWidth, g.TotalHeight), QSize(c.geometry.TotalWidth, c.geometry.TotalHeight));
  }
}

// Three offsets are in play: 28 for a new view, 10 with the rulers hidden and 30 once they are
// shown again. Showing them does not bring back the 28 the view started with.
TEST(LabelCanvas, HidingTheRulersMovesTheLabelTo10PixelsAndShowingThemTo30) {
  TPLLabView view;
  view.resize(400, 300);
  EXPECT_EQ(view.LabPos(), 28);
  view.Rulers().SetVisible(false);
  EXPECT_EQ(view.LabPos(), 10);
  // With nothing scrolled, tenth 0 falls exactly on the label's offset, so the mapping follows the
  // rulers at once.
  EXPECT_EQ(view.ToScreenX(0), 10);
  // The rulers are gone from the image: the corner is the colour round the label.
  EXPECT_EQ(view.OffScreen().pixel(5, 5), ToQColor(clGray).rgb());
  view.Rulers().SetVisible(true);
  EXPECT_EQ(view.LabPos(), 30);
  EXPECT_EQ(view.OffScreen().pixel(5, 15), ToQColor(clSilver).rgb());
}

// Flattens the ticks into tuples, which compare with == and so can be checked against a whole
// expected list in one assertion.
std::vector<std::tuple<int, TPLRulerTick::Kind, QString>> Ticks(TPLUnits units, int length) {
  std::vector<std::tuple<int, TPLRulerTick::Kind, QString>> out;
  for (const TPLRulerTick& t : RulerTicks(units, length)) out.emplace_back(t.Tenths, t.Size, t.Number);
  return out;
}

TEST(LabelCanvas, RulersNumberEvery10MmWithTicksPerMmOrEveryInchWithHalfInchTicks) {
  using K = TPLRulerTick::Kind;
  const auto mm = Ticks(unMM, 210);
  // 210 tenths are 21 mm and both ends carry a tick: 0, 10, up to 210 makes 22.
  ASSERT_EQ(mm.size(), 22u);
  for (const auto& [tenths, kind, number] : mm) {
    SCOPED_TRACE(tenths);
    // The order of the tests matters: 100 is also a multiple of 50, so the centimetres are taken
    // out first. 150 then comes out as medium and 130 as short, both without a number.
    if (tenths % 100 == 0) {
      EXPECT_EQ(kind, K::Long);
      EXPECT_EQ(number, QString::number(tenths / 10));
    } else {
      EXPECT_EQ(kind, tenths % 50 == 0 ? K::Medium : K::Short);
      EXPECT_TRUE(number.isEmpty());
    }
  }
  // Half an inch is 127 tenths. Within 600 the ticks end at 508, because the next one would stand
  // at 635.
  const decltype(mm) inches{{0, K::Long, "0"}, {127, K::Medium, ""}, {254, K::Long, "1"},
                            {381, K::Medium, ""}, {508, K::Long, "2"}};
  EXPECT_EQ(Ticks(unINCH, 600), inches);
}

// Whether the top ruler's column holds a tick pixel at the row (the band is the ruler's colour elsewhere).
bool TickAt(const TPLLabView& view, int x, int y) {
  return view.OffScreen().pixel(x, y) == ToQColor(clBlack).rgb();
}

TEST(LabelCanvas, TheTopRulerDrawsLongMediumAndShortTicksUnderTheLabelsTenths) {
  TPLLabView view;
  view.resize(900, 300);
  view.SetZoom(zm400);  // one tenth a pixel: a millimetre is 10 pixels
  // The flag tells whether the tick reaches up to row 10. The ticks at 100 and 50 do, the short
  // one at 30 is found at row 15 but not at row 10.
  for (const auto& [tenths, tall] : std::vector<std::pair<int, bool>>{{100, true}, {50, true}, {30, false}}) {
    SCOPED_TRACE(tenths);
    const int x = view.ToScreenX(tenths);
    EXPECT_TRUE(TickAt(view, x, 15));
    EXPECT_EQ(TickAt(view, x, 10), tall);
    // Five pixels on is halfway to the next millimetre tick, so a hit here would mean that the
    // band itself is black.
    EXPECT_FALSE(TickAt(view, x + 5, 15));
  }
  // The image is read straight after the change of units, so the setter has to redraw the ruler
  // itself.
  view.Lab().SetUnits(unINCH);
  EXPECT_TRUE(TickAt(view, view.ToScreenX(254), 10));
  EXPECT_TRUE(TickAt(view, view.ToScreenX(127), 10));
  EXPECT_FALSE(TickAt(view, view.ToScreenX(100), 15)) << "an inch ruler has no millimetre ticks";
}

// Writing the units has side effects that must not be skipped when the value is unchanged: the
// scroll position goes back to 0 and the view is rendered again. An early return for equal values
// in the setter would break this.
TEST(LabelCanvas, RewritingTheUnitsWithItsValueStillRecomputesAndRedraws) {
  TPLLabView view;
  view.resize(120, 100);
  view.show();
  ASSERT_GT(view.horizontalScrollBar()->maximum(), 0) << "a window smaller than the label scrolls";
  view.ScrollHTo(40);
  ASSERT_EQ(view.Lab().ScreenMap().HPosition, 40);
  // Scrolling by 40 pixels takes the label's left edge from 28 to -12, outside the window.
  EXPECT_EQ(view.ToScreenX(0), 28 - 40);
  // Taken after the scrolling, so that the renders caused by it are not counted as the redraw
  // expected below.
  const int renders = view.RenderCount();
  view.Lab().SetUnits(view.Lab().Units());
  EXPECT_EQ(view.Lab().ScreenMap().HPosition, 0);
  EXPECT_EQ(view.horizontalScrollBar()->value(), 0);
  EXPECT_GT(view.RenderCount(), renders);
}

TEST(LabelCanvas, AScrollRangeEndingBeforeItStartsIsRefusedAndChangesNothing) {
  TPLLabView view;
  view.resize(120, 100);
  view.show();
  QScrollBar& h = *view.horizontalScrollBar();
  QScrollBar& v = *view.verticalScrollBar();
  // The arguments are position, minimum and maximum. A position outside the range is no error: 500
  // in 0 to 60 becomes 60, and -5 below becomes 0.
  view.SetHScroll(500, 0, 60);
  EXPECT_EQ(h.value(), 60) << "the position is kept inside the range";
  EXPECT_EQ(view.Lab().ScreenMap().HPosition, 60);
  view.SetVScroll(-5, 0, 40);
  EXPECT_EQ(v.value(), 0);
  struct Case {
    const char* name;
    std::function<void()> call;
  };
  // In both calls the range runs from 30 to 20. The state set up above must survive both of them,
  // so the cases share one set of checks after the call.
  const Case cases[] = {{"horizontal", [&] { view.SetHScroll(10, 30, 20); }},
                        {"vertical", [&] { view.SetVScroll(10, 30, 20); }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.call();
      // Reached only when the call returns without throwing.
      ADD_FAILURE() << "no error";
    } catch (const EInvalidOperation& e) {
      EXPECT_EQ(e.Message(), "Scrollbar property out of range");
    }
    EXPECT_EQ(h.minimum(), 0);
    EXPECT_EQ(h.maximum(), 60);
    EXPECT_EQ(h.value(), 60);
    EXPECT_EQ(v.maximum(), 40);
    EXPECT_EQ(v.value(), 0);
    EXPECT_EQ(view.Lab().ScreenMap().HPosition, 60);
  }
  // An empty range is allowed.
  view.SetHScroll(7, 5, 5);
  // Position 7 is pulled into the range 5 to 5. A maximum equal to the minimum is accepted, one
  // below it is refused.
  EXPECT_EQ(h.value(), 5);
}

TEST(LabelCanvas, ALayoutOnTheCanvasAt1024x768) {
  TPLLabView view;
  view.resize(1024, 768);
  TPLLab& lab = view.Lab();
  lab.Measure().FWidth = 900;
  lab.Measure().FHeight = 500;
  lab.Frame().FStyle = fsDoble;
  lab.Frame().FDist1 = 20;
  lab.Frame().FRadio = 60;
  lab.BackSurf().FShowAlign = true;
  lab.BackSurf().FAlignLeft = 60;
  lab.BackSurf().FAlignTop = 60;
  lab.Grid().FShow = true;
  // The label takes the element over through the unique_ptr; the pointer that comes back is
  // borrowed and serves to fill in the element in place.
  auto* name = static_cast<TPLText*>(lab.AddElement(std::make_unique<TPLText>(lab)));
  name->Text = "Espresso beans 1 kg";
  name->FP1 = QPoint(60, 60);
  name->FHeight = 70;
  name->Bold = true;
  auto* price = static_cast<TPLAddText*>(lab.AddElement(std::make_unique<TPLAddText>(lab)));
  price->Before = "R ";
  price->Text = "149.99";
  price->After = "";
  price->FP1 = QPoint(590, 180);
  price->FHeight = 60;
  auto* code = static_cast<TPLBarCode*>(lab.AddElement(std::make_unique<TPLBarCode>(lab)));
  code->FP1 = QPoint(60, 200);
  code->FHeight = 180;
  auto* box = static_cast<TPLRect*>(lab.AddElement(std::make_unique<TPLRect>(lab)));
  // A frame of 310 by 140 tenths round the price, whose anchor at (590, 180) lies inside it.
  box->FP1 = QPoint(560, 160);
  box->FP2 = QPoint(870, 300);
  // At one tenth a pixel the label is 900 by 500 pixels, which with its offset still fits the
  // window of 1024 by 768.
  view.SetZoom(zm400);
  view.show();
  const QString file = QDir(testsupport::ScreenshotFolder()).filePath("label-canvas.png");
  ASSERT_TRUE(view.grab().save(file));
  // The label lies whole inside the window, right of and below the rulers.
  EXPECT_GE(view.LabLeft(), kRulerDepth);
  EXPECT_LE(view.LabRight(), view.viewport()->width());
  EXPECT_LE(view.LabBottom(), view.viewport()->height());
}

}  // namespace

namespace {

TEST(LabelCatalogue, CopyingTheCatalogueCopiesEveryAliasWithItsTablesAndATableTakesItsNameAsCaption) {
  TPLAlias source;
  TPLAliasItem& store = source.Add();
  store.Name = "QueltoPOS";
  // No caption has been set here, so SetName fills it with the name.
  store.Tables().Add().SetName("ProductLabels");
  TPLTableItem& captioned = store.Tables().Add();
  // Set before the name on purpose: a caption that is already there must survive SetName.
  captioned.Caption = "Products";
  captioned.SetName("PRODUCT");
  // An item without a name shows its class name instead, as the last check expects from its copy.
  source.Add();
  TPLAlias copy;
  // Assign must replace what the target holds: if it appended, the count would be 3 and item 0
  // would be "old".
  copy.Add().Name = "old";
  copy.Assign(source);
  ASSERT_EQ(copy.Count(), 2);
  EXPECT_EQ(copy.GetItem(0).Name, "QueltoPOS");
  ASSERT_EQ(copy.GetItem(0).Tables().Count(), 2);
  EXPECT_EQ(copy.GetItem(0).Tables().GetItem(0).Caption, "ProductLabels");
  EXPECT_EQ(copy.GetItem(0).Tables().GetItem(1).Caption, "Products");
  EXPECT_EQ(copy.GetItem(1).DisplayName(), "TPLAliasItem");
}

}  // namespace
