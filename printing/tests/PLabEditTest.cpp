// Editing a label on its canvas with scripted mouse presses, moves and releases, and the geometry the
// elements end with: selecting, dragging side handles and frames, drawing lines and boxes, the guide
// line markers, the clipboard and the stacking order.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QTimer>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>

#include "printing/PLabView.h"
#include "printing/PrElements.h"
#include "printing/tests/LabelCanvas.h"
#include "testsupport/TestEnv.h"

using namespace printworks;

namespace {

using Mode = TPLLabView::THandleMode;

struct Step {
  enum Kind { Press, Move, Release, Right, Double } kind;
  QPoint at;
};

void Send(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button) {
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease || type == QEvent::MouseMove ? Qt::NoButton : button;
  QMouseEvent event(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, held, Qt::NoModifier);
  QApplication::sendEvent(w, &event);
}

void Play(TPLLabView& view, std::initializer_list<Step> steps) {
  QWidget* w = view.viewport();
  for (const Step& s : steps) {
    switch (s.kind) {
      case Step::Press: Send(w, QEvent::MouseButtonPress, s.at, Qt::LeftButton); break;
      case Step::Move: Send(w, QEvent::MouseMove, s.at, Qt::NoButton); break;
      case Step::Release: Send(w, QEvent::MouseButtonRelease, s.at, Qt::LeftButton); break;
      case Step::Right:
        Send(w, QEvent::MouseButtonPress, s.at, Qt::RightButton);
        Send(w, QEvent::MouseButtonRelease, s.at, Qt::RightButton);
        break;
      case Step::Double:
        Send(w, QEvent::MouseButtonPress, s.at, Qt::LeftButton);
        Send(w, QEvent::MouseButtonRelease, s.at, Qt::LeftButton);
        Send(w, QEvent::MouseButtonDblClick, s.at, Qt::LeftButton);
        Send(w, QEvent::MouseButtonRelease, s.at, Qt::LeftButton);
        break;
    }
  }
}

void Click(TPLLabView& view, QPoint at) { Play(view, {{Step::Press, at}, {Step::Release, at}}); }

// A 60 x 35 mm label at 200 %: two tenths a pixel, its corner at pixel (28, 28), so it spans pixels
// 28 to 328 across and 28 to 203 down. The box spans pixels (78, 78) to (178, 128).
class CanvasEditing : public ::testing::Test {
public:
  CanvasEditing() {
    view.resize(600, 400);
    lab.Measure().FWidth = 600;
    lab.Measure().FHeight = 350;
    view.SetZoom(zm200);
    box = static_cast<TPLRect*>(lab.AddElement(std::make_unique<TPLRect>(lab)));
    box->FP1 = QPoint(100, 100);
    box->FP2 = QPoint(300, 200);
    view.RedrawLabel(true);
  }

  TPLLabView view;
  TPLLab& lab = view.Lab();
  TPLRect* box;
  printworks::testing::MessageLog messages;
};

TEST_F(CanvasEditing, ClicksSelectKeepOrDropTheSelection) {
  ASSERT_EQ(view.LabLeft(), 28);
  ASSERT_EQ(view.LabRight(), 328);
  bool reported = false, selectFlag = false;
  view.OnRightMouse = [&](TPLLab&, bool select, int, int) {
    reported = true;
    selectFlag = select;
  };
  int selects = 0;
  view.OnSelect = [&](TPLLab&) { ++selects; };

  Click(view, {100, 100});
  EXPECT_EQ(lab.Select, box);
  EXPECT_EQ(selects, 1);
  EXPECT_EQ(TPLLabView::HandleMode(), Mode::FrameSides);
  EXPECT_EQ(TPLLabView::SelRect(), Rect(78, 78, 178, 128));
  EXPECT_EQ(TPLLabView::SideHandle(1), Rect(178, 100, 184, 107)) << "the right handle";

  Play(view, {{Step::Right, {120, 110}}});
  EXPECT_TRUE(reported);
  EXPECT_TRUE(selectFlag) << "a right click on the selection keeps it";
  EXPECT_EQ(lab.Select, box);

  // A left click on empty label keeps the selection and its handles.
  Click(view, {250, 170});
  EXPECT_EQ(lab.Select, box);
  EXPECT_EQ(TPLLabView::SelRect(), Rect(78, 78, 178, 128));

  view.SetDrawTool(dwRect);
  reported = false;
  Play(view, {{Step::Right, {250, 170}}});
  EXPECT_TRUE(reported);
  EXPECT_FALSE(selectFlag);
  EXPECT_EQ(lab.Select, nullptr);
  EXPECT_EQ(view.DrawTool(), dwSelection);
  EXPECT_EQ(TPLLabView::HandleMode(), Mode::None);
  EXPECT_EQ(TPLLabView::SelRect(), TRect());
}

struct DragCase {
  const char* name;
  TPLSnap snap;
  QPoint press, to;
  QPoint p1, p2;
};

const DragCase kDrags[] = {
    // The right edge dragged 3 pixels left of the left one: the frame turns round.
    {"right handle past the left edge", snNone, {181, 103}, {40, 103}, {18, 100}, {100, 200}},
    // The bottom dragged onto the top: 8 pixels high at least.
    {"bottom handle onto the top", snNone, {128, 130}, {128, 80}, {100, 100}, {300, 116}},
    // The left edge dragged off the label: the frame is pushed back inside, its width kept.
    {"left handle off the label", snNone, {75, 103}, {10, 103}, {0, 100}, {330, 200}},
    // Moved 31 pixels with a 10 mm grid: the corner lands on the grid point (20 mm, 20 mm).
    {"moved on the grid", snGrid, {100, 100}, {131, 131}, {200, 200}, {400, 300}},
};

TEST(CanvasEditingDrag, DraggedHandlesAndFramesEndNormalisedInsideTheLabel) {
  for (const DragCase& c : kDrags) {
    SCOPED_TRACE(c.name);
    struct Fixture : CanvasEditing {
      void TestBody() override {}
    } f;
    f.lab.Snap = c.snap;
    Click(f.view, {100, 100});
    ASSERT_EQ(f.lab.Select, f.box);
    Play(f.view, {{Step::Press, c.press}});
    const int renders = f.view.RenderCount();
    Play(f.view, {{Step::Move, (c.press + c.to) / 2}, {Step::Move, c.to}});
    EXPECT_TRUE(TPLLabView::Dragging());
    EXPECT_EQ(f.view.RenderCount(), renders) << "the drag's feedback does not render the label";
    Play(f.view, {{Step::Release, c.to}});
    EXPECT_FALSE(TPLLabView::Dragging());
    EXPECT_GT(f.view.RenderCount(), renders) << "the release renders it once";
    EXPECT_EQ(f.box->FP1, c.p1);
    EXPECT_EQ(f.box->FP2, c.p2);
    const TRect sel = TPLLabView::SelRect();
    EXPECT_GE(sel.Width(), 8);
    EXPECT_GE(sel.Height(), 8);
    EXPECT_GE(sel.Left, f.view.LabLeft());
    EXPECT_LE(sel.Right, f.view.LabRight());
  }
}

TEST_F(CanvasEditing, ADraggedLineEndFollowsThePointerAndSnapsToTheGrid) {
  struct Case {
    const char* name;
    TPLSnap snap;
    QPoint to;
    QPoint p2;
  };
  // The end handle's centre is at (178, 128); it is taken one pixel off its centre.
  const Case cases[] = {
      {"free", snNone, {229, 179}, {400, 300}},
      {"on a 10 mm grid", snGrid, {232, 181}, {400, 300}},
      {"back to its place", snNone, {179, 129}, {300, 200}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lab.Clear();
    auto* line = lab.AddElement(std::make_unique<TPLLine>(lab));
    line->FP1 = QPoint(100, 100);
    line->FP2 = QPoint(300, 200);
    lab.Snap = c.snap;
    view.RedrawLabel(false);
    Click(view, {128, 103});
    ASSERT_EQ(lab.Select, line);
    ASSERT_EQ(TPLLabView::HandleMode(), Mode::Line);
    EXPECT_EQ(TPLLabView::LineHandle(1), Rect(175, 125, 182, 132));
    Play(view, {{Step::Press, {179, 129}}, {Step::Move, c.to}, {Step::Release, c.to}});
    EXPECT_EQ(line->FP1, QPoint(100, 100));
    EXPECT_EQ(line->FP2, c.p2);
  }
}

TEST_F(CanvasEditing, ATextFramePushedOffTheLabelComesBackInsideAnchoredByItsAngle) {
  for (const int angle : {0, 90}) {
    SCOPED_TRACE(angle);
    lab.Select = nullptr;
    lab.Clear();
    auto* text = static_cast<TPLText*>(lab.AddElement(std::make_unique<TPLText>(lab)));
    text->Text = "Espresso";
    text->FP1 = QPoint(200, 200);
    text->Angle = angle;
    view.RedrawLabel(false);
    const TRect frame = text->FBorder.Normalized();
    const QPoint inside((frame.Left + frame.Right) / 2, (frame.Top + frame.Bottom) / 2);
    Click(view, inside);
    ASSERT_EQ(lab.Select, text);
    EXPECT_EQ(TPLLabView::HandleMode(), Mode::Frame);
    Play(view, {{Step::Press, inside}, {Step::Move, inside - QPoint(300, 300)}, {Step::Release, inside - QPoint(300, 300)}});
    // Pushed into the label's top-left corner: P1 is the frame's top-left, or its bottom-left when turned.
    EXPECT_EQ(text->FP1, angle == 0 ? QPoint(0, 0) : QPoint(0, frame.Height() * 2));
    EXPECT_EQ(TPLLabView::SelRect().Normalized().Left, view.LabLeft());
    EXPECT_EQ(TPLLabView::SelRect().Normalized().Top, view.LabTop());
  }
}

TEST_F(CanvasEditing, ALineKeepsItsOutsideEndAndABoxIsPushedIntoTheLabel) {
  struct Case {
    TPLDrawTool tool;
    QPoint to;
    TPLEle kind;
    QPoint p1, p2;
  };
  const Case cases[] = {
      {dwLine, {400, 300}, deLine, {144, 144}, {744, 544}},
      {dwRect, {350, 150}, deRect, {100, 144}, {600, 244}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.tool));
    view.SetDrawTool(c.tool);
    Play(view, {{Step::Press, {100, 100}}, {Step::Move, c.to}});
    EXPECT_TRUE(TPLLabView::Creating());
    Play(view, {{Step::Release, c.to}});
    EXPECT_FALSE(TPLLabView::Creating());
    ASSERT_NE(lab.Select, box);
    EXPECT_EQ(lab.Select, lab.Elements().back().get());
    EXPECT_EQ(lab.Select->ElementType(), c.kind);
    EXPECT_EQ(lab.Select->FP1, c.p1);
    EXPECT_EQ(lab.Select->FP2, c.p2);
  }
}

TEST_F(CanvasEditing, PastedCopiesLieOffsetByTwoMillimetresOrATenthOfAnInchAndStandAlone) {
  auto* text = static_cast<TPLText*>(lab.AddElement(std::make_unique<TPLText>(lab)));
  text->Text = "Espresso beans";
  text->FP1 = QPoint(40, 60);
  view.PasteElement();
  EXPECT_EQ(lab.Elements().size(), 2u) << "nothing to paste yet";
  lab.Select = text;
  view.CopyElement();
  view.PasteElement();
  view.PasteElement();
  ASSERT_EQ(lab.Elements().size(), 4u);
  auto* first = dynamic_cast<TPLText*>(lab.Elements()[2].get());
  auto* second = dynamic_cast<TPLText*>(lab.Elements()[3].get());
  ASSERT_TRUE(first && second);
  EXPECT_EQ(lab.Select, second);
  EXPECT_EQ(first->Text, "Espresso beans");
  EXPECT_EQ(first->FP1, QPoint(60, 80));
  EXPECT_EQ(second->FP1, QPoint(60, 80)) << "each copy is offset from the copied element";
  second->FP1 = QPoint(500, 300);
  second->Text = "Changed";
  EXPECT_EQ(first->FP1, QPoint(60, 80));
  EXPECT_EQ(first->Text, "Espresso beans");
  EXPECT_EQ(text->FP1, QPoint(40, 60));

  lab.SetUnits(unINCH);
  lab.Select = box;
  view.CopyElement();
  view.PasteElement();
  EXPECT_EQ(lab.Select->FP1, QPoint(125, 125)) << "0.1 inch is 25 tenths";
  EXPECT_EQ(lab.Select->FP2, QPoint(325, 225));

  // Cut takes the element away; its copy pastes back.
  view.CutElement();
  EXPECT_EQ(lab.Select, nullptr);
  EXPECT_EQ(lab.Elements().size(), 4u);
  view.PasteElement();
  EXPECT_EQ(lab.Elements().size(), 5u);
}

TEST_F(CanvasEditing, FrontAndBackExchangeTheSelectionWithTheFirstOrTheLastElement) {
  lab.Clear();
  for (const char* id : {"A", "B", "C"}) {
    auto* e = lab.AddElement(std::make_unique<TPLRect>(lab));
    e->FID = id;
  }
  const auto order = [&] {
    QString ids;
    for (const auto& e : lab.Elements()) ids += e->FID;
    return ids;
  };
  lab.Select = lab.Elements()[2].get();
  view.Front();
  EXPECT_EQ(order(), "CBA");
  lab.Clear();
  for (const char* id : {"A", "B", "C"}) lab.AddElement(std::make_unique<TPLRect>(lab))->FID = id;
  lab.Select = lab.Elements()[0].get();
  view.Back();
  EXPECT_EQ(order(), "CBA");
  lab.Select = nullptr;
  view.Front();
  EXPECT_EQ(order(), "CBA") << "without a selection nothing moves";
}

TEST_F(CanvasEditing, GuideLineMarkersDraggedOffTheLabelStopAtItsEdge) {
  lab.BackSurf().FAlignLeft = 100;
  lab.BackSurf().FAlignTop = 100;
  view.PlaceAlignMarkers();
  const TRect left = view.LeftMarker(), top = view.TopMarker();
  const QPoint onLeft((left.Left + left.Right) / 2, (left.Top + left.Bottom) / 2);
  Play(view, {{Step::Press, onLeft}, {Step::Move, {5, 15}}});
  EXPECT_EQ(TPLLabView::HandleMode(), Mode::AlignMarker);
  Play(view, {{Step::Release, {5, 15}}});
  EXPECT_EQ(lab.BackSurf().FAlignLeft, 0);
  const QPoint onTop((top.Left + top.Right) / 2, (top.Top + top.Bottom) / 2);
  Play(view, {{Step::Press, onTop}, {Step::Move, {15, 150}}, {Step::Release, {15, 150}}});
  EXPECT_EQ(lab.BackSurf().FAlignTop, 244);
  EXPECT_EQ(view.TopMarker().Top, 150 - 4) << "the marker follows";
}

TEST_F(CanvasEditing, WithEditingOffTheMouseOnlyMarksTheRulers) {
  view.SetAllowEdit(false);
  QPoint moved(-1, -1);
  view.OnMouseMove = [&](int x, int y) { moved = QPoint(x, y); };
  Click(view, {100, 100});
  EXPECT_EQ(lab.Select, nullptr);
  view.SetDrawTool(dwRect);
  Play(view, {{Step::Press, {200, 150}}, {Step::Move, {250, 180}}, {Step::Release, {250, 180}}});
  EXPECT_EQ(lab.Elements().size(), 1u);
  EXPECT_EQ(moved, QPoint(250, 180));
  const QImage shown = view.viewport()->grab().toImage();
  EXPECT_EQ(shown.pixel(250, 5), ToQColor(clRed).rgb()) << "the top ruler's mark";
  EXPECT_EQ(shown.pixel(5, 180), ToQColor(clRed).rgb()) << "the left ruler's mark";
}

TEST_F(CanvasEditing, ADestroyedCanvasEmptiesTheClipboardOfTheOthers) {
  lab.Select = box;
  view.CopyElement();
  EXPECT_FALSE(TPLLabView::ClipboardEmpty());
  { TPLLabView other; }
  EXPECT_TRUE(TPLLabView::ClipboardEmpty());
  view.PasteElement();
  EXPECT_EQ(lab.Elements().size(), 1u);
}

TEST_F(CanvasEditing, ADoubleClickOnAnElementAsksForItsPropertiesAndCreatingATextDoesToo) {
  QStringList shown;
  QTimer::singleShot(0, [&shown] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<TPropElement*>(w); d && d->isVisible()) {
        shown << d->windowTitle();
        d->close();
      }
  });
  Play(view, {{Step::Double, {100, 100}}});
  EXPECT_EQ(shown, QStringList{"Rectangle Properties"});
  EXPECT_TRUE(messages.Texts().isEmpty());
  EXPECT_FALSE(TPLLabView::Dragging());
  int opened = 0;
  lab.SetPropertiesHook([&](TPLElement& e, bool) {
    ++opened;
    EXPECT_EQ(e.ElementType(), deText);
  });
  view.SetDrawTool(dwText);
  Play(view, {{Step::Press, {200, 150}}, {Step::Release, {200, 150}}});
  ASSERT_EQ(lab.Elements().size(), 2u);
  EXPECT_EQ(lab.Select->FP1, QPoint(344, 244));
  EXPECT_EQ(opened, 1);
}

TEST_F(CanvasEditing, DeleteAndTransparentWorkOnTheSelectionOnly) {
  view.DeleteElement();
  EXPECT_EQ(lab.Elements().size(), 1u);
  lab.Select = box;
  const bool transparent = box->Transparent;
  view.Transparent();
  EXPECT_NE(box->Transparent, transparent);
  view.DeleteElement();
  EXPECT_TRUE(lab.Elements().empty());
  EXPECT_EQ(lab.Select, nullptr);
  EXPECT_EQ(TPLLabView::HandleMode(), Mode::None);
}

TEST_F(CanvasEditing, ScrollingDropsTheHandlesThatFramedTheSelection) {
  view.resize(200, 150);
  view.show();
  QApplication::processEvents();
  ASSERT_GT(view.horizontalScrollBar()->maximum(), 0);
  Click(view, {100, 100});
  ASSERT_EQ(TPLLabView::SelRect(), Rect(78, 78, 178, 128));
  view.ScrollHTo(20);
  EXPECT_EQ(TPLLabView::SelRect(), TRect());
  EXPECT_EQ(TPLLabView::SideHandle(0), TRect());
  // Clicked again, the handles frame the box where it now shows.
  Click(view, {60, 100});
  EXPECT_EQ(TPLLabView::SelRect(), Rect(58, 78, 158, 128));
}

TEST_F(CanvasEditing, WithoutABorderTheLabelTakesTheWholeWindow) {
  view.show();
  QApplication::processEvents();
  EXPECT_EQ(view.BorderStyle(), TPLLabView::TBorderStyle::bsSingle);
  EXPECT_LT(view.viewport()->width(), view.width());
  view.SetBorderStyle(TPLLabView::TBorderStyle::bsNone);
  QApplication::processEvents();
  EXPECT_EQ(view.viewport()->width(), view.width());
  EXPECT_EQ(view.OffScreen().width(), view.width()) << "the image is rendered for the larger inside";
}

TEST(CanvasEditingScreen, AnElementSelectedWithItsHandlesAt1024x768) {
  TPLLabView view;
  view.resize(1024, 768);
  TPLLab& lab = view.Lab();
  lab.Measure().FWidth = 900;
  lab.Measure().FHeight = 500;
  lab.Frame().FStyle = fsSingle;
  lab.Grid().FShow = true;
  auto* name = static_cast<TPLText*>(lab.AddElement(std::make_unique<TPLText>(lab)));
  name->Text = "Espresso beans 1 kg";
  name->FP1 = QPoint(60, 60);
  name->FHeight = 70;
  name->Bold = true;
  auto* code = static_cast<TPLBarCode*>(lab.AddElement(std::make_unique<TPLBarCode>(lab)));
  code->FP1 = QPoint(60, 200);
  code->FHeight = 180;
  auto* box = static_cast<TPLRect*>(lab.AddElement(std::make_unique<TPLRect>(lab)));
  box->FP1 = QPoint(560, 160);
  box->FP2 = QPoint(870, 300);
  view.SetZoom(zm400);
  view.show();
  const QPoint inside(view.ToScreenX(700), view.ToScreenY(230));
  Click(view, inside);
  ASSERT_EQ(lab.Select, box);
  Play(view, {{Step::Move, inside}});
  const QImage shown = view.viewport()->grab().toImage();
  const TRect right = TPLLabView::SideHandle(1);
  EXPECT_EQ(shown.pixel(right.Right - 1, right.Top), ToQColor(clRed).rgb()) << "the right handle is outlined";
  const QString file = QDir(testsupport::ScreenshotFolder()).filePath("label-canvas-editing.png");
  ASSERT_TRUE(view.grab().save(file));
}

}  // namespace
