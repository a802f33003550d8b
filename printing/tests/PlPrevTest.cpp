// The label print preview window over a label's rendered pages: paging, the indicator, zooming within
// its limits, the whole-page fit, saving the shown page as a picture or the run as a PDF, and the canvas
// opening it.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QImageReader>
#include <QtGui/QPicture>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>

#include "printing/PLabView.h"
#include "printing/PlPrev.h"
#include "printing/SpinEditFloat.h"
#include "printing/tests/LabelCanvas.h"
#include "testsupport/TestEnv.h"

using namespace printworks;

namespace {

// Builds a label with a text and a rectangle, renders a run of it into pages and drives the
// preview window over them, mostly through its real buttons. The label comes first: its copy count
// is set and its pages rendered, then the window is given the label, initialised, sized and shown.
// Tests read back the page text, button states, paper geometry, saved files and logged messages.
// The last test leaves the fixture aside and lets a canvas's own label open the window.
class LabelPreviewWindow : public ::testing::Test {
protected:
  void SetUp() override {
    // A fatal failure here keeps the test body from running, so no test tries to save into a
    // folder that was not created.
    ASSERT_TRUE(fDir.isValid());
    auto* text = static_cast<TPLText*>(Lab.AddElement(std::make_unique<TPLText>(Lab)));
    text->Text = "Label";
    text->FP1 = QPoint(50, 50);
    auto* box = static_cast<TPLRect*>(Lab.AddElement(std::make_unique<TPLRect>(Lab)));
    box->FP1 = QPoint(20, 20);
    box->FP2 = QPoint(580, 330);
    // Only the pages are wanted here; the window is opened by the test.
    Lab.PreviewWindow = [](TPLLab&) {};
  }
  // Renders the run and opens the window on it at 1024 x 768.
  void Open(int labels) {
    // The copy count has to be set before Preview renders: 1 label gives one page, 25 give two.
    Lab.PrintInfo().FLabs = labels;
    // With the callback replaced by an empty one, this leaves the rendered pages behind and opens
    // no window.
    Lab.Preview();
    Window.FPlLab = &Lab;
    // Ini reads the label through FPlLab, so the pointer and the pages must both be in place by
    // now.
    Window.Ini();
    Window.resize(1024, 768);
    Window.show();
    // Delivers the pending show and resize events, so that the geometry read by the tests is that
    // of the laid-out window.
    QApplication::processEvents();
  }
  QString File(const QString& name) const { return fDir.filePath(name); }
  // The four button states as one value, so a test compares them in a single check, in the order
  // first, previous, next, last.
  struct Buttons {
    bool first, previous, next, last;
    bool operator==(const Buttons&) const = default;
  };
  Buttons Enabled() const {
    return {Window.PageFirst->isEnabled(), Window.PageAnt->isEnabled(), Window.PageNext->isEnabled(),
            Window.PageLast->isEnabled()};
  }
  QRect Paper() const { return Window.pnPaper->geometry(); }
  // The viewport is the area inside the scroll area's frame and bars, which is what the paper is
  // placed in. The width fit is measured on the scroll area itself.
  QSize Client() const { return Window.BackScroll->viewport()->size(); }

  // Declared before Window and so destroyed after it: the window holds a plain pointer to this
  // label.
  TPLLab Lab;
  TPlPrw Window;
  printworks::testing::MessageLog Messages;

private:
  // Its destructor deletes the folder with everything the tests saved.
  QTemporaryDir fDir;
};

TEST_F(LabelPreviewWindow, OnePageDisablesEveryPageButton) {
  Open(1);
  ASSERT_EQ(Lab.TotalPages(), 1);
  EXPECT_EQ(Window.windowTitle(), "Print Preview");
  EXPECT_EQ(Window.BuClose->text(), "Close");
  EXPECT_EQ(Window.ImgIdx, 1);
  // The indicator reads page, then page count.
  EXPECT_EQ(Window.AlignEdit1->text(), "1 - 1");
  EXPECT_TRUE(Window.AlignEdit1->isReadOnly());
  EXPECT_EQ(Enabled(), (Buttons{false, false, false, false}));
}

TEST_F(LabelPreviewWindow, PageButtonsGoThroughThePagesAndStopAtTheEnds) {
  Open(25);
  ASSERT_EQ(Lab.TotalPages(), 2);
  EXPECT_EQ(Window.AlignEdit1->text(), "1 - 2");
  EXPECT_EQ(Enabled(), (Buttons{false, false, true, true}));
  EXPECT_EQ(Window.Shown(), Lab.GetPages(1));
  // Taken on page one, to be compared after the page has turned.
  const QRect paper = Paper();
  Window.PageNext->click();
  EXPECT_EQ(Window.AlignEdit1->text(), "2 - 2");
  EXPECT_EQ(Window.Shown(), Lab.GetPages(2));
  EXPECT_EQ(Enabled(), (Buttons{true, true, false, false}));
  EXPECT_EQ(Paper(), paper) << "the paper keeps its place";
  // Calls the handler directly, because a click on the disabled button would do nothing: the
  // handler itself has to stop at the last page.
  Window.PageNextClick();
  EXPECT_EQ(Window.ImgIdx, 2);
  Window.PageFirst->click();
  EXPECT_EQ(Window.AlignEdit1->text(), "1 - 2");
  Window.PageLast->click();
  Window.PageAnt->click();
  EXPECT_EQ(Window.ImgIdx, 1);
}

TEST_F(LabelPreviewWindow, WithoutPagesTheWindowShowsNothingAndAsksForNoPage) {
  // Open is not used here. Preview is never called, so the label has no pages, the page index is
  // -1 and the count 0.
  Window.FPlLab = &Lab;
  Window.Ini();
  Window.show();
  EXPECT_EQ(Window.AlignEdit1->text(), "-1 - 0");
  EXPECT_EQ(Enabled(), (Buttons{false, false, false, false}));
  // The handlers are called past their disabled buttons. ShowWidthClick matters most, since the
  // width fit divides by the width of a page that does not exist here.
  Window.PageNextClick();
  Window.PageLastClick();
  Window.ShowWidthClick();
  EXPECT_EQ(Window.Shown(), nullptr);
  EXPECT_FALSE(Window.SaveAs(File("page.bmp")));
  EXPECT_FALSE(QFile::exists(File("page.bmp")));
}

TEST_F(LabelPreviewWindow, ZoomStaysBetween20And400AndTheWholePageFitCentresThePaper) {
  Open(1);
  const QSize page = Lab.GetPages(1)->boundingRect().size();
  // A4 upright in a wide window: narrowed on the left and the right by the same amount.
  const QRect fitted = Paper();
  // QRect::right() is left + width - 1, hence the extra 1. In a client 1000 wide, a paper 400 wide
  // at 300 ends at 699 and leaves 1000 - 1 - 699 = 300 on the right.
  EXPECT_EQ(fitted.left(), Client().width() - 1 - fitted.right());
  EXPECT_EQ(fitted.top(), 5);
  EXPECT_EQ(Client().height() - 1 - fitted.bottom(), 5);

  // Starts exactly on the upper limit, so the click that follows would show any step beyond it.
  Window.Set_Zoom(400);
  Window.ZoomPlus->click();
  EXPECT_EQ(Window.FZoom, 400);
  // The paper is 16 pixels smaller than the scaled page in both directions: a page 800 wide gives
  // 800 * 4 - 16 = 3184. Being larger than the client, it starts at the corner.
  EXPECT_EQ(Paper(), QRect(0, 0, page.width() * 4 - 16, page.height() * 4 - 16));
  Window.Set_Zoom(20);
  Window.ZoomMinus->click();
  EXPECT_EQ(Window.FZoom, 20);
  // Centring uses the full scaled width, without the 16 taken off. A page 800 wide becomes 160,
  // and in a client 1000 wide its left edge is (1000 - 160) / 2 = 420.
  const int sw = page.width() * 20 / 100;
  EXPECT_EQ(Paper().left(), (Client().width() - sw) / 2) << "a small page sits in the middle";
  Window.ShowWidthClick();
  // A whole percentage, rounded down, of the scroll area's outer width: 1000 over a page of 800
  // gives 125.
  EXPECT_EQ(Window.FZoom, Window.BackScroll->width() * 100 / page.width());
  Window.ShowAll->click();
  // Under the whole-page fit FZoom reads 100 whatever scale the paper really has, so it does not
  // tell the fit from a true 100 percent.
  EXPECT_EQ(Window.FZoom, 100);
  EXPECT_EQ(Paper(), fitted);

  // A tall window: shortened at the top and the bottom alike.
  Window.resize(500, 1000);
  // The paper is fitted again only once the resize event has been delivered.
  QApplication::processEvents();
  const QRect tall = Paper();
  EXPECT_EQ(tall.left(), 5);
  EXPECT_EQ(tall.top(), Client().height() - 1 - tall.bottom());
}

TEST_F(LabelPreviewWindow, TheShownPageSavesAsAPictureOfItsSizeAndTheRunAsAPdf) {
  Open(25);
  const QSize page = Lab.GetPages(1)->boundingRect().size();
  // Stands in for the quality prompt. The answer is text, as typed, and SaveAs has to turn it into
  // a number.
  Window.AskQuality = [] { return QStringLiteral("50"); };
  for (const char* name : {"page.bmp", "page.jpg", "page.png"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(Window.SaveAs(File(name)));
    QImageReader reader(File(name));
    EXPECT_EQ(reader.size(), page);
    const QImage image = reader.read();
    // Counts pixels darker than grey level 160. A blank white page would count 0, so a file of the
    // right size but without content fails.
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) ink += qGray(image.pixel(x, y)) < 160;
    EXPECT_GT(ink, 1000) << "the labels are on the picture";
  }
  // The quality typed is the quality written.
  Window.AskQuality = [] { return QStringLiteral("100"); };
  ASSERT_TRUE(Window.SaveAs(File("best.jpg")));
  EXPECT_LT(QFile(File("page.jpg")).size(), QFile(File("best.jpg")).size());

  ASSERT_TRUE(Window.SaveAs(File("run.pdf")));
  QFile pdf(File("run.pdf"));
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  EXPECT_TRUE(pdf.read(5) == "%PDF-");
  // Each label prints the word once, so 25 hits mean both pages went into the PDF, not just the
  // one shown.
  EXPECT_EQ(testsupport::PdfText(File("run.pdf")).count("Label"), 25);
  EXPECT_TRUE(Lab.PrintTarget.PdfFile.isEmpty()) << "the label's own target is left as it was";

  // Nothing was reported by the successful saves, so the counts below start from zero.
  EXPECT_TRUE(Messages.Texts().isEmpty());
  Window.AskQuality = [] { return QStringLiteral("fine"); };
  EXPECT_FALSE(Window.SaveAs(File("bad.jpg")));
  // The extension is matched with its case: page.JPG is refused although page.jpg was written
  // above.
  EXPECT_FALSE(Window.SaveAs(File("page.EMF")));
  EXPECT_FALSE(Window.SaveAs(File("page.JPG")));
  for (const char* name : {"bad.jpg", "page.EMF", "page.JPG"}) EXPECT_FALSE(QFile::exists(File(name))) << name;
  // One message for each refused save, in the order of the calls, so entry 0 belongs to the bad
  // quality.
  EXPECT_EQ(Messages.Texts().size(), 3);
  EXPECT_EQ(Messages.Texts().value(0), "'fine' is not a valid integer value");
  // A folder that cannot be written: told, and nothing left behind.
  const QString lost = File("missing/page.png");
  // The subfolder is never created, so the name and type are fine and only the writing fails.
  EXPECT_FALSE(Window.SaveAs(lost));
  EXPECT_FALSE(QFile::exists(lost));
  ASSERT_EQ(Messages.Texts().size(), 4);
  EXPECT_TRUE(Messages.Texts().value(3).startsWith("Cannot write the file " + lost)) << Messages.Texts().value(3).toStdString();
}

// Leaves a picture of the window on its second page in the screenshot folder. Only the saving is
// checked, not the look.
TEST_F(LabelPreviewWindow, ThePreviewWindowAt1024x768) {
  Open(25);
  Window.PageNextClick();
  const QString file = QDir(testsupport::ScreenshotFolder()).filePath("label-print-preview.png");
  ASSERT_TRUE(Window.grab().save(file));
}

// The label keeps the preview callback the canvas gave it, so this covers the way from Preview to
// a visible window.
TEST(LabelPreviewFromTheCanvas, TheCanvassLabelOpensThePreviewWindowOnItsPages) {
  TPLLabView view;
  TPLLab& lab = view.Lab();
  lab.AddElement(std::make_unique<TPLRect>(lab));
  lab.PrintInfo().FLabs = 3;
  QString seen;
  QTimer closer;
  closer.setInterval(10);
  // Runs from the events handled while Preview is still busy: it notes the title and page text of
  // the visible preview window and then presses Close, which lets Preview return.
  QObject::connect(&closer, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* preview = qobject_cast<TPlPrw*>(w);
      if (!preview || !preview->isVisible()) continue;
      seen = preview->windowTitle() + " " + preview->AlignEdit1->text();
      preview->BuClose->click();
    }
  });
  // Must start before Preview, since nothing after that call runs until the window has closed.
  closer.start();
  printworks::testing::MessageLog messages;
  lab.Preview();
  closer.stop();
  // Three labels fit on one page, hence 1 - 1.
  EXPECT_EQ(seen, "Print Preview 1 - 1");
  EXPECT_TRUE(messages.Texts().isEmpty());
}

}  // namespace
