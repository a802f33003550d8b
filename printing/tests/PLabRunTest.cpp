// A run of labels laid out on sheets (without data, or over records), its preview pages, and the same run
// printed to PDF: the preview shows the pages the paper gets.
#include <gtest/gtest.h>

#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPicture>
#include <QtPrintSupport/QPrinter>

#include "printing/PLab.h"
#include "printing/tests/LabelCanvas.h"
#include "testsupport/TestEnv.h"

using namespace printworks;

namespace {

using Cell = std::tuple<int, int, int, int>;  // page, row, column, record

// One run and the plan expected for it. Rows, columns, pages and the label range count from 1,
// while the record in a Cell counts from 0 and is -1 in a run without data.
struct RunCase {
  const char* name;
  int firstRow, firstCol;
  // Counts the labels only in a run without data. Given records, the range and the repetition
  // decide instead: the case with 5 labels over an empty list plans none.
  int labs;
  // No value means a run without data, which is not the same as 0, a list with no records.
  std::optional<int> records;
  int firstLab, lastLab, repetition;
  int pages;
  // The first and the last labels of the run, and how many it holds.
  std::vector<Cell> head, tail;
  size_t count;
};

std::vector<Cell> Cells(const TPLRunPlan& plan) {
  std::vector<Cell> out;
  for (const TPLPlacedLabel& l : plan.Labels) out.emplace_back(l.Page, l.Row, l.Col, l.Record);
  return out;
}

// The default sheet has 7 rows of 3 columns, 21 cells. So 25 labels leave 4 for page 2, ending at
// row 2, column 1. Start row 9 lies past row 7, so the run begins on page 2, but still in column
// 2. Records 2 to 4 twice each are the indexes 1, 1, 2, 2, 3, 3. A plan has at least one page,
// even with no labels on it.
const RunCase kRuns[] = {
    {"25 labels fill a sheet of 21 and start the next", 1, 1, 25, std::nullopt, 1, 1, 1, 2,
     {{1, 1, 1, -1}, {1, 1, 2, -1}, {1, 1, 3, -1}, {1, 2, 1, -1}},
     {{2, 1, 2, -1}, {2, 1, 3, -1}, {2, 2, 1, -1}},
     25},
    {"the start cell (7, 3) takes the first of 2 labels", 7, 3, 2, std::nullopt, 1, 1, 1, 2,
     {{1, 7, 3, -1}, {2, 1, 1, -1}}, {}, 2},
    {"a start row past the sheet leaves the first sheet empty", 9, 2, 2, std::nullopt, 1, 1, 1, 2,
     {{2, 1, 2, -1}, {2, 1, 3, -1}}, {}, 2},
    {"records 2 to 4 twice each", 1, 1, 1, 10, 2, 4, 2, 1,
     {{1, 1, 1, 1}, {1, 1, 2, 1}, {1, 1, 3, 2}, {1, 2, 1, 2}, {1, 2, 2, 3}, {1, 2, 3, 3}}, {}, 6},
    {"a range past the last record stops at it", 1, 1, 1, 3, 2, 9, 1, 1, {{1, 1, 1, 1}, {1, 1, 2, 2}}, {}, 2},
    {"a first record before the list starts at the first", 1, 1, 1, 3, 0, 2, 1, 1, {{1, 1, 1, 0}, {1, 1, 2, 1}}, {},
     2},
    {"an empty list prints nothing", 1, 1, 5, 0, 1, 5, 1, 1, {}, {}, 0},
    {"Labs 0 is an empty run on one empty sheet", 1, 1, 0, std::nullopt, 1, 1, 1, 1, {}, {}, 0},
    {"two full sheets are two pages, not three", 1, 1, 42, std::nullopt, 1, 1, 1, 2, {{1, 1, 1, -1}},
     {{2, 7, 2, -1}, {2, 7, 3, -1}}, 42},
};

TEST(LabelRun, LabelsFillSheetsRowByRowFromTheStartCellOverLabelsOrRecords) {
  for (const RunCase& c : kRuns) {
    SCOPED_TRACE(c.name);
    TPLLab lab;
    TPLPrintInfo& p = lab.PrintInfo();
    p.FFirstRow = c.firstRow;
    p.FFirstCol = c.firstCol;
    p.FLabs = c.labs;
    p.FFirstLab = c.firstLab;
    p.FLastLab = c.lastLab;
    p.FRepetition = c.repetition;
    const TPLRunPlan plan = PlanLabelRun(lab.Measure(), p, c.records, QPoint());
    EXPECT_EQ(plan.Pages, c.pages);
    // Must stop the case on a mismatch, since the ranges built from head and tail below would
    // otherwise run outside the vector.
    ASSERT_EQ(plan.Labels.size(), c.count);
    const std::vector<Cell> all = Cells(plan);
    EXPECT_EQ(std::vector<Cell>(all.begin(), all.begin() + long(c.head.size())), c.head);
    EXPECT_EQ(std::vector<Cell>(all.end() - long(c.tail.size()), all.end()), c.tail);
  }
}

TEST(LabelRun, ALabelSitsAtItsCellOfTheSheetLessThePrintersMargins) {
  TPLLab lab;
  lab.PrintInfo().FLabs = 6;
  // Index 5 is the sixth label, which falls in row 2, column 3 on a sheet of three columns. Its
  // origin in tenths of a millimetre is 50 + 1280 - 30 = 1300 across and 100 + 390 - 45 = 445
  // down.
  const TPLRunPlan plan = PlanLabelRun(lab.Measure(), lab.PrintInfo(), std::nullopt, QPoint(30, 45));
  // Row 2, column 3: 5 mm + 2 x (60 + 4) mm across, 10 mm + (35 + 4) mm down.
  EXPECT_EQ(plan.Labels[5].Origin, QPoint(50 + 2 * 640 - 30, 100 + 390 - 45));
  // A damaged layout's sheet without rows or columns holds one label.
  lab.Measure().FNuHor = 0;
  lab.Measure().FNuVer = 0;
  // Zero rows and columns count as one of each, so 6 labels need 6 pages.
  EXPECT_EQ(PlanLabelRun(lab.Measure(), lab.PrintInfo(), std::nullopt, QPoint()).Pages, 6);
}

// Gives each test a label with one text and one box, and a PDF path in a folder of its own. The
// text appears once per label, so counting the word in the PDF counts the labels, while the box
// gives each label edges that can be measured in pixels.
class LabelPreviewTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(fDir.isValid());
    auto* text = static_cast<TPLText*>(Lab.AddElement(std::make_unique<TPLText>(Lab)));
    text->Text = "Label";
    text->FP1 = QPoint(50, 50);
    auto* box = static_cast<TPLRect*>(Lab.AddElement(std::make_unique<TPLRect>(Lab)));
    box->FP1 = QPoint(20, 20);
    box->FP2 = QPoint(580, 330);
    // Sends Print() without a printer argument to this file. The tests that pass a QPrinter set
    // the same path on it themselves.
    Lab.PrintTarget.PdfFile = Pdf();
  }
  QString Pdf() const { return fDir.filePath("labels.pdf"); }
  int PdfPages() const {
    QProcess p;
    p.start("pdfinfo", {Pdf()});
    // Also false when pdfinfo could not be started. The -1 cannot be mistaken for a page count.
    if (!p.waitForFinished(20000)) return -1;
    const auto m = QRegularExpression(R"(Pages:\s+(\d+))").match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
  }
  // A page of the PDF at 96 dots per inch.
  QImage PdfPage(int page) const {
    const QString stem = fDir.filePath("page");
    // With -singlefile the picture is named after the stem alone, without a page number. Each call
    // therefore overwrites the last picture, and it is loaded before the next call.
    QProcess::execute("pdftoppm", {"-r", "96", "-f", QString::number(page), "-l", QString::number(page), "-png",
                                   "-singlefile", Pdf(), stem});
    return QImage(stem + ".png");
  }
  static QImage Rendered(const QPicture& page) {
    // The picture's bounding rectangle serves as the page size, so an empty page still gives a
    // full white image.
    QImage image(page.boundingRect().size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.drawPicture(0, 0, page);
    return image;
  }
  // The box of the pixels that are not white (a thin line on the preview is a pale one).
  static QRect Ink(const QImage& image) {
    // Starts as a null rectangle, which uniting ignores, so a page without ink returns null and
    // the tests check for that.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (qGray(image.pixel(x, y)) < 245) box |= QRect(x, y, 1, 1);
    return box;
  }

  TPLLab Lab;
  printworks::testing::MessageLog Messages;

private:
  QTemporaryDir fDir;
};

TEST_F(LabelPreviewTest, ThePreviewShowsThePagesAndThePictureThePdfGets) {
  Lab.PrintInfo().FLabs = 25;
  Lab.Preview();
  ASSERT_EQ(Lab.TotalPages(), 2);
  // Pages are numbered from 1, and a number outside the range gives null.
  EXPECT_EQ(Lab.GetPages(0), nullptr);
  EXPECT_EQ(Lab.GetPages(3), nullptr);
  ASSERT_NE(Lab.GetPages(1), nullptr);
  EXPECT_EQ(Lab.GetPages(1)->boundingRect().size(), QSize(794, 1123)) << "A4 at 96 pixels per inch";
  // The preview window is reported as unavailable, yet the pages have been made and can be
  // examined.
  EXPECT_EQ(Messages.Texts(), QStringList{"\"Label preview\" is not available in this version."});

  Lab.Print();
  EXPECT_EQ(PdfPages(), Lab.TotalPages());
  EXPECT_EQ(testsupport::PdfText(Pdf()).count("Label"), 25);
  for (int page = 1; page <= 2; ++page) {
    SCOPED_TRACE(page);
    // Both images are at 96 dots per inch, so their pixels compare directly, with up to 3 allowed
    // for rounding and line drawing. Page 2 holds only 4 labels, so its lower right corner differs
    // from that of the full first page.
    const QRect preview = Ink(Rendered(*Lab.GetPages(page))), paper = Ink(PdfPage(page));
    ASSERT_FALSE(paper.isNull());
    EXPECT_LE((preview.topLeft() - paper.topLeft()).manhattanLength(), 3) << "preview and paper place the labels alike";
    EXPECT_LE((preview.bottomRight() - paper.bottomRight()).manhattanLength(), 3);
  }
}

TEST_F(LabelPreviewTest, ALandscapePageIsAsWideAsThePaperIsHigh) {
  Lab.PrintInfo().SetOrient(poLandscape);
  Lab.Preview();
  ASSERT_EQ(Lab.TotalPages(), 1);
  EXPECT_EQ(Lab.GetPages(1)->boundingRect().size(), QSize(1123, 794));
  Lab.Print();
  const QImage paper = PdfPage(1);
  EXPECT_GT(paper.width(), paper.height());
}

TEST_F(LabelPreviewTest, NoLabelsGiveOneEmptyPreviewPageAndNoPrinterJob) {
  Lab.PrintInfo().FLabs = 0;
  Lab.Preview();
  ASSERT_EQ(Lab.TotalPages(), 1);
  EXPECT_TRUE(Ink(Rendered(*Lab.GetPages(1))).isNull());
  // On a printer nothing at all comes out, not a blank sheet.
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(Pdf());
  Lab.Print(printer);
  // The file would exist if a print job had been started, even one without any drawing.
  EXPECT_FALSE(QFile::exists(Pdf()));
}

TEST_F(LabelPreviewTest, APrinterGetsTheJobNamedLabelOnThePaperOfThePrintSettings) {
  Lab.PrintInfo().FLabs = 3;
  Lab.PrintInfo().SetPaperSize(11);  // A5
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(Pdf());
  Lab.Print(printer);
  // The name and the paper size are read back from the caller's own printer object, so Print
  // changes the settings of the printer it is given.
  EXPECT_EQ(printer.docName(), "Label");
  EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A5);
  EXPECT_EQ(PdfPages(), 1);
  EXPECT_EQ(testsupport::PdfText(Pdf()).count("Label"), 3);
}

}  // namespace
