// A label's page settings: each setter's range, what it asks of a view, and copying settings.
#include <gtest/gtest.h>

#include <QtCore/QTemporaryDir>

#include "printing/PLab.h"
#include "printing/tests/LabelCanvas.h"

using namespace printworks;
using printworks::testing::MessageLog;
using printworks::testing::WritePicture;

namespace {

// A label whose view updates are recorded.
struct WatchedLabel {
  TPLLab lab;
  std::vector<TPLViewUpdate> updates;
  // The callback holds this object's address, so a WatchedLabel has to stay where it was built for
  // as long as its label may call the view.
  WatchedLabel() {
    lab.SetViewUpdate([this](TPLViewUpdate u) { updates.push_back(u); });
  }
};

// One row of the table: prepare brings a fresh label into its starting state, set makes the call
// under test, and stored reads the raw F field, so that a getter's unit conversion plays no part
// in the result.
struct SetterCase {
  const char* name;
  std::function<void(TPLLab&)> prepare;
  std::function<void(TPLLab&)> set;
  std::function<int(const TPLLab&)> stored;
  int expected;
  // The exact sequence the setter must ask for. An empty list means that it must not call the
  // view.
  std::vector<TPLViewUpdate> updates;
};

using U = TPLViewUpdate;

}  // namespace

// Expected lengths are stored tenths of a millimetre: 10 mm is 100 and 1 inch is 254. A new label
// is in millimetres, rectangular and 600 x 350, and the cases that prepare nothing rest on that:
// IncX 100 mm is cut to 600, IncY 50 mm to 350.
TEST(LabelSettings, SettersKeepValuesInRangeAndAskTheViewForWhatChanged) {
  const auto none = [](TPLLab&) {};
  const auto rect6035 = [](TPLLab& l) {
    l.Measure().SetWidth(60);
    l.Measure().SetHeight(35);
  };
  // Leaves a label of 600 x 600, because making the 60 x 35 label round raises its height to its
  // width. It refers to rect6035, which therefore has to live as long as the cases do.
  const auto round = [&](TPLLab& l) {
    rect6035(l);
    l.Measure().SetLabelType(ltCircle);
  };
  // Where a round label turns rectangular again, one number carries both sizes: 600 * 10000 + 600
  // is 6000600, so a change of either shows. The image case writes FStyle directly, because
  // SetStyle(biImage) without a file stores biNone and would leave nothing for the type change to
  // reset.
  const SetterCase cases[] = {
      {"width 5 mm becomes 10 mm", none, [](TPLLab& l) { l.Measure().SetWidth(5); },
       [](const TPLLab& l) { return l.Measure().FWidth; }, 100, {U::UpdateZoom, U::RedrawAll}},
      {"height 2 mm becomes 5 mm", none, [](TPLLab& l) { l.Measure().SetHeight(2); },
       [](const TPLLab& l) { return l.Measure().FHeight; }, 50, {U::UpdateZoom, U::RedrawAll}},
      {"60 x 35 made round is 60 high", rect6035, [](TPLLab& l) { l.Measure().SetLabelType(ltCircle); },
       [](const TPLLab& l) { return l.Measure().FHeight; }, 600, {U::UpdateZoom, U::RedrawAll}},
      {"an image background on a label made round is plain", [](TPLLab& l) { l.BackSurf().FStyle = biImage; },
       [](TPLLab& l) { l.Measure().SetLabelType(ltCircle); }, [](const TPLLab& l) { return int(l.BackSurf().FStyle); },
       biNone, {U::UpdateZoom, U::RedrawAll}},
      {"a round label's height follows its width", round, [](TPLLab& l) { l.Measure().SetWidth(40); },
       [](const TPLLab& l) { return l.Measure().FHeight; }, 400, {U::UpdateZoom, U::RedrawAll}},
      {"made rectangular again it stays 60 x 60", round, [](TPLLab& l) { l.Measure().SetLabelType(ltRect); },
       [](const TPLLab& l) { return l.Measure().FHeight * 10000 + l.Measure().FWidth; }, 6000600,
       {U::UpdateZoom, U::RedrawAll}},
      {"a concentric background on a label made rectangular is plain",
       [&](TPLLab& l) {
         // The label must be round before the style is set. On a rectangle SetStyle(biGraCircle)
         // stores biNone, and the case would pass without the type change having done anything.
         round(l);
         l.BackSurf().SetStyle(biGraCircle);
       },
       [](TPLLab& l) { l.Measure().SetLabelType(ltRect); }, [](const TPLLab& l) { return int(l.BackSurf().FStyle); },
       biNone, {U::UpdateZoom, U::RedrawAll}},
      {"the same type again changes nothing", none, [](TPLLab& l) { l.Measure().SetLabelType(ltRect); },
       [](const TPLLab& l) { return l.Measure().FHeight; }, 350, {}},
      {"NuHor 0 becomes 1", none, [](TPLLab& l) { l.Measure().SetNuHor(0); },
       [](const TPLLab& l) { return l.Measure().FNuHor; }, 1, {}},
      {"NuVer -3 becomes 1", none, [](TPLLab& l) { l.Measure().SetNuVer(-3); },
       [](const TPLLab& l) { return l.Measure().FNuVer; }, 1, {}},
      {"a negative margin is 0, without a redraw", none, [](TPLLab& l) { l.Measure().SetMarLeft(-5); },
       [](const TPLLab& l) { return l.Measure().FMarLeft; }, 0, {}},
      {"MarLeft 1 inch is 254", [](TPLLab& l) { l.SetUnits(unINCH); }, [](TPLLab& l) { l.Measure().SetMarLeft(1); },
       [](const TPLLab& l) { return l.Measure().FMarLeft; }, 254, {}},
      {"inner circle below 0 is 0", none, [](TPLLab& l) { l.Measure().SetInnerCircle(-2); },
       [](const TPLLab& l) { return l.Measure().FInnerCircle; }, 0, {U::UpdateZoom, U::RedrawLabel}},
      {"IncX beyond the label is the label's width", none, [](TPLLab& l) { l.Grid().SetIncX(100); },
       [](const TPLLab& l) { return l.Grid().FIncX; }, 600, {U::RedrawLabel}},
      {"IncX 0.5 mm is 1 mm", none, [](TPLLab& l) { l.Grid().SetIncX(0.5f); },
       [](const TPLLab& l) { return l.Grid().FIncX; }, 10, {U::RedrawLabel}},
      {"IncY beyond the label is its height", none, [](TPLLab& l) { l.Grid().SetIncY(50); },
       [](const TPLLab& l) { return l.Grid().FIncY; }, 350, {U::RedrawLabel}},
      {"AlignLeft beyond the label is the label's width", none, [](TPLLab& l) { l.BackSurf().SetAlignLeft(80); },
       [](const TPLLab& l) { return l.BackSurf().FAlignLeft; }, 600, {U::RedrawAll, U::AlignMarkers}},
      {"AlignTop below 0 is 0", none, [](TPLLab& l) { l.BackSurf().SetAlignTop(-1); },
       [](const TPLLab& l) { return l.BackSurf().FAlignTop; }, 0, {U::RedrawAll, U::AlignMarkers}},
      {"Repetition set to the value of Labs is stored", [](TPLLab& l) { l.PrintInfo().SetLabs(5); },
       [](TPLLab& l) { l.PrintInfo().SetRepetition(5); }, [](const TPLLab& l) { return l.PrintInfo().FRepetition; },
       5, {}},
      {"Labs 0 becomes 1", [](TPLLab& l) { l.PrintInfo().SetLabs(4); }, [](TPLLab& l) { l.PrintInfo().SetLabs(0); },
       [](const TPLLab& l) { return l.PrintInfo().FLabs; }, 1, {}},
      {"an image background without a file is plain", none, [](TPLLab& l) { l.BackSurf().SetStyle(biImage); },
       [](const TPLLab& l) { return int(l.BackSurf().FStyle); }, biNone, {U::RedrawLabel}},
      {"a concentric background on a rectangle is plain",
       [](TPLLab& l) { l.BackSurf().SetStyle(biGradVer); }, [](TPLLab& l) { l.BackSurf().SetStyle(biGraCircle); },
       [](const TPLLab& l) { return int(l.BackSurf().FStyle); }, biNone, {U::RedrawLabel}},
      {"a gradient by rows on a round label is plain", round, [](TPLLab& l) { l.BackSurf().SetStyle(biGradHor); },
       [](const TPLLab& l) { return int(l.BackSurf().FStyle); }, biNone, {U::RedrawLabel}},
      {"the frame's distance is kept as given", none, [](TPLLab& l) { l.Frame().SetDist1(-2); },
       [](const TPLLab& l) { return l.Frame().FDist1; }, -20, {U::RedrawLabel}},
      {"the margin colour repaints only with the margins shown", none,
       [](TPLLab& l) { l.PrintInfo().SetColor(clBlack); }, [](const TPLLab& l) { return int(l.PrintInfo().FColor); },
       clBlack, {}},
      {"the paper width is kept as given", none, [](TPLLab& l) { l.Measure().SetPaperWidth(-10); },
       [](const TPLLab& l) { return l.Measure().FPaperWidth; }, -100, {}},
  };
  for (const SetterCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new label for each case, so that no setting carries over and the order of the table does
    // not matter.
    WatchedLabel w;
    c.prepare(w.lab);
    // The setters used by prepare ask for updates too; dropping them leaves those of the one call
    // under test.
    w.updates.clear();
    c.set(w.lab);
    EXPECT_EQ(c.stored(w.lab), c.expected);
    // Comparing the vectors checks order and number as well: RedrawAll before UpdateZoom fails,
    // and so does a second RedrawAll.
    EXPECT_EQ(w.updates, c.updates);
  }
}

TEST(LabelSettings, PropertiesReadInTheLabelsUnit) {
  TPLLab lab;
  lab.Measure().SetMarLeft(25.4f);
  EXPECT_EQ(lab.Measure().FMarLeft, 254);
  // Changing the unit leaves the stored 254 alone; the getter now divides by 254 and gives 1 inch.
  lab.SetUnits(unINCH);
  EXPECT_FLOAT_EQ(lab.Measure().MarLeft(), 1.0f);
  EXPECT_FLOAT_EQ(lab.Measure().Width(), 600 / 254.0f);
  // The 60 mm label is stored as 600 whichever unit shows it.
  lab.Measure().SetWidth(lab.Measure().Width());
  // 600 tenths read as about 2.3622 inches, and that rounded float has to come back as 600.
  // Cutting off the fraction instead of rounding could lose a tenth on each pass through a dialog.
  EXPECT_EQ(lab.Measure().FWidth, 600);
}

TEST(LabelSettings, PrintInfoReadsTheLabelsPrinter) {
  TPLLab lab;
  // Without printer metrics the getters answer 0 instead of dividing by a resolution of 0.
  EXPECT_EQ(lab.PrintInfo().MaLeft(), 0);
  EXPECT_EQ(lab.PrintInfo().MaRight(), 0);
  EXPECT_EQ(lab.PrintInfo().Width(), 0);
  // A 600 dpi printer on A4 with 5 mm it cannot print on every side.
  lab.Printer = TPLPrinterMetrics{600, 600, 118, 118, 4724, 6778};
  EXPECT_EQ(lab.PrintInfo().DpiH(), 600);
  // Dots become tenths of a millimetre through the resolution: 118 * 254 / 600 is 49.95, rounded
  // to 50.
  EXPECT_EQ(lab.PrintInfo().MaLeft(), 50);
  EXPECT_EQ(lab.PrintInfo().MaTop(), 50);
  // 4724 * 254 / 600 is 1999.8, rounded to 2000; the height, 6778 dots, gives 2869.4 and so 2869.
  EXPECT_EQ(lab.PrintInfo().Width(), 2000);
  EXPECT_EQ(lab.PrintInfo().Height(), 2869);
  EXPECT_EQ(lab.PrintInfo().MaRight(), 50);
  // The three vertical parts add up to the 2970 of A4: 50 + 2869 + 51. The rounding of the height
  // is what makes this margin 51 and not 50.
  EXPECT_EQ(lab.PrintInfo().MaBottom(), 51);
}

TEST(LabelSettings, AssignCopiesWhatEachSettingCopiesAndKeepsTheOwner) {
  TPLLab source, target;
  source.Measure().SetWidth(80);
  source.Measure().SetLabelName("Shelf");
  source.Measure().FInnerCircle = 30;
  // Written to the field, since SetLabelType would also make the height follow the width and
  // change more than this test is about.
  source.Measure().FLabelType = ltCircle;
  target.SetMeasure(source.Measure());
  EXPECT_EQ(target.Measure().FWidth, 800);
  EXPECT_EQ(target.Measure().FLabelName, "Shelf");
  // The inner circle and the label type are not part of the copy, so the target keeps its own 0
  // and ltRect.
  EXPECT_EQ(target.Measure().FInnerCircle, 0);
  EXPECT_EQ(target.Measure().FLabelType, ltRect);

  source.Grid().FShow = true;
  source.Grid().FIncX = 50;
  target.SetGrid(source.Grid());
  EXPECT_EQ(target.Grid().FIncX, 50);
  // The grid's steps are copied, but whether it is shown stays the target's own choice.
  EXPECT_FALSE(target.Grid().FShow);

  // The target converts with its own unit: the owner stayed.
  target.SetUnits(unINCH);
  // The source is still in millimetres, so a measure that had taken over the source as its owner
  // would answer 80 here.
  EXPECT_FLOAT_EQ(target.Measure().Width(), 800 / 254.0f);

  source.BackSurf().FImage = QImage(4, 4, QImage::Format_RGB32);
  source.BackSurf().FImage.fill(Qt::blue);
  target.SetBackSurf(source.BackSurf());
  // Painting the source after the copy shows that the target has a picture of its own; a shared
  // one would turn red.
  source.BackSurf().FImage.fill(Qt::red);
  EXPECT_EQ(target.BackSurf().Image().pixelColor(0, 0), QColor(Qt::blue));

  source.Printer = TPLPrinterMetrics{300, 300, 59, 59, 2362, 3389};
  source.PrintInfo().SetLabs(12);
  target.SetPrintInfo(source.PrintInfo());
  EXPECT_EQ(target.PrintInfo().FLabs, 12);
  // The copy stores what the source's printer gave: 59 * 254 / 300 is 49.95, so 50. These F fields
  // are a record of that moment, while the getters go on reading the printer of the label they
  // belong to.
  EXPECT_EQ(target.PrintInfo().FMaLeft, 50);
  EXPECT_EQ(target.PrintInfo().FDpiH, 300);
  EXPECT_EQ(target.PrintInfo().FWidth, 2000);
  // Its own printer is still none.
  EXPECT_EQ(target.PrintInfo().MaLeft(), 0);
}

TEST(LabelSettings, ABackgroundPictureThatCannotBeOpenedKeepsTheOldOneAndSaysSo) {
  QTemporaryDir dir;
  const QString good = dir.filePath("back.png");
  // The rest of the test needs a picture that opens, so it stops here if none could be written.
  ASSERT_TRUE(WritePicture(good, QSize(8, 8), Qt::green));

  // Created before the first file name is set, so that it catches messages from the successful
  // load too.
  MessageLog log;
  TPLLab lab;
  lab.BackSurf().SetFileName(good);
  EXPECT_EQ(lab.BackSurf().Image().pixelColor(0, 0), QColor(Qt::green));
  EXPECT_TRUE(log.Texts().isEmpty());

  const QString missing = dir.filePath("gone.png");
  lab.BackSurf().SetFileName(missing);
  // The new name is kept although its file did not open, so from here the name and the picture
  // shown no longer belong together.
  EXPECT_EQ(lab.BackSurf().FileName(), missing);
  EXPECT_EQ(lab.BackSurf().Image().pixelColor(0, 0), QColor(Qt::green));
  // An empty name is a changed name too.
  lab.BackSurf().SetFileName("");
  // The name is already empty, so this call does not try to open anything. That is why two
  // messages are expected below, not three.
  lab.BackSurf().SetFileName("");
  EXPECT_EQ(log.Texts(), QStringList({"No se puede abrir el archivo: " + missing, "No se puede abrir el archivo: "}));
}
