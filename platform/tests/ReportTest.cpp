// Follows a report along its whole path: bands, memos and bar codes are described in a Report,
// Prepare lays them out as pages of placed items, and those pages are drawn, saved, reloaded,
// previewed or printed. Layout tests compare texts and positions in millimetres; output tests read
// the result back with a bar code reader and the pdf tools, or compare images. SlipFixture
// supplies the slip that many of them share. This define must stand before the ZXing include,
// because it makes the text of a decoded code a std::string, which Decode returns.
#define ZX_USE_UTF8 1
#include <QtCore/QDataStream>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <ZXing/ReadBarcode.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <iostream>
#include <limits>
#include <sstream>
#include <tuple>

#include "platform/Exception.h"
#include "platform/Report.h"
#include "platform/ReportInternal.h"
#include "platform/ReportPreview.h"
#include "testsupport/ChildRun.h"
#include "testsupport/FileSizeLimit.h"
#include "testsupport/LayoutCheck.h"
#include "testsupport/Mutator.h"
#include "testsupport/QtPrinters.h"
#include "testsupport/ScriptedDialogs.h"

using namespace platform;

namespace {

// A report of single-memo bands: each band shows its own name unless told otherwise.
ReportBand& AddNamedBand(Report& r, const QString& name, ReportBandType type, const QString& parent = {},
                         double height = 6) {
  // The default band is 6 mm high and its memo 5 mm, so the memo fits without growing and bands
  // stacked one after another step by exactly 6 mm.
  ReportBand& b = r.AddBand(name, type, height, parent);
  b.AddMemo(name + "Memo", 0, 0, 60, 5, name);
  return b;
}

Report SmallReport() {
  Report r;
  // Paper of 80 by 120 mm leaves 74 by 112 mm inside these margins. The positions expected below
  // count from the paper's edge, so the first band starts at y = 4 and an object with left 0 at x
  // = 3.
  r.page.width = 80;
  r.page.height = 120;
  r.page.leftMargin = r.page.rightMargin = 3;
  r.page.topMargin = r.page.bottomMargin = 4;
  return r;
}

// Compares the first source line, the text before wrapping, and returns the first match in page
// order. The pointer leads into the given report, so it holds only while that report lives
// unchanged. Without a match the result is nullptr and pageOut keeps its old value.
const PreparedItem* FindText(const PreparedReport& p, const QString& firstLine, int* pageOut = nullptr) {
  for (int pi = 0; pi < p.PageCount(); ++pi)
    for (const auto& item : p.pages[size_t(pi)].items)
      if (item.kind == PreparedItem::Kind::Text && !item.sourceLines.isEmpty() &&
          item.sourceLines.first() == firstLine) {
        if (pageOut) *pageOut = pi;
        return &item;
      }
  return nullptr;
}

QString RunTool(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  // A program that cannot be started, runs past 30 seconds or ends with a code other than 0 marks
  // the test as failed, but the caller goes on with an empty text.
  if (!p.waitForFinished(30000) || p.exitCode() != 0) {
    ADD_FAILURE() << program.toStdString() << " failed: " << p.readAllStandardError().toStdString();
    return {};
  }
  return QString::fromUtf8(p.readAllStandardOutput());
}

// Takes what follows the six characters of the label, so a line ending in 6 gives 6. When the tool
// failed or printed no such line, -1 comes back, which matches no real page count.
int PdfPages(const QString& file) {
  const QString info = RunTool("pdfinfo", {file});
  for (const QString& line : info.split('\n'))
    if (line.startsWith("Pages:")) return line.mid(6).trimmed().toInt();
  return -1;
}

std::optional<std::string> Decode(const QImage& page, ZXing::BarcodeFormat format) {
  // One byte per pixel is what the reader is told to expect. This copy has to outlive the view,
  // which points at its bytes.
  const QImage gray = page.convertToFormat(QImage::Format_Grayscale8);
  // The row length is passed on its own because QImage pads rows to a multiple of four bytes: a
  // row of 945 pixels takes 948 bytes, and without it each row would be read three bytes further
  // off.
  ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum,
                        int(gray.bytesPerLine()));
  ZXing::DecodeHints hints;
  // Only the format asked for is searched, so on a slip with two codes each call finds its own,
  // and a code drawn in the wrong format gives nullopt.
  hints.setFormats(format);
  hints.setTryHarder(true);
  // Plain Code 39 has no lower-case letters; the extended mode reads the character pairs that
  // stand for them back as one letter.
  hints.setTryCode39ExtendedMode(true);
  const ZXing::Result result = ZXing::ReadBarcode(view, hints);
  if (!result.isValid()) return std::nullopt;
  return result.text();
}

// A slip-like report fed by rows: title chain, column header, one band per row, closing chain with codes.
struct SlipFixture {
  // The report is handed the address of rows, so the two must stay together: a copy of the fixture
  // would still feed from the first one's rows. It also means that rows added later show up at the
  // next Prepare.
  Report report = SmallReport();
  ReportListDataSource rows{{
      {{"Qty", "2"}, {"Item", "Coffee"}, {"Total", "12.50"}},
      {{"Qty", "1"}, {"Item", "Croissant [large]"}, {"Total", "4.20"}},
      {{"Qty", "3"}, {"Item", "Water"}, {"Total", "6.00"}},
  }};

  // Two chains hang together here: Child1 follows ReportTitle1, and cbLoyalty with cLoyaltyInv
  // behind it follows ReportSummary1. Tests rely on this when they hide one band to drop all that
  // hangs below it; hiding cbLoyalty removes both codes.
  SlipFixture() {
    report.page.continuous = true;
    report.jobTitle = "QueltoSlip";
    ReportBand& title = report.AddBand("ReportTitle1", ReportBandType::ReportTitle, 8);
    title.AddMemo("Company", 0, 0, 74, 6, "[Company]").hAlign = ReportHAlign::Center;
    report.AddBand("Child1", ReportBandType::Child, 5, "ReportTitle1").AddMemo("Address", 0, 0, 74, 5, "[Address]");
    ReportBand& header = report.AddBand("Header1", ReportBandType::Header, 5);
    header.AddMemo("Memo1", 0, 0, 8, 5, "QTY");
    header.AddMemo("Memo2", 10, 0, 40, 5, "ITEM");
    header.AddMemo("Memo3", 52, 0, 22, 5, "TOTAL").hAlign = ReportHAlign::Right;
    ReportBand& master = report.AddBand("MasterData1", ReportBandType::MasterData, 5);
    master.dataSource = "Feed";
    // Ties the column header to the records: it prints above them, and is left out when the feed
    // has none.
    master.header = "Header1";
    // Fields in square brackets are replaced from the current record or from the variables. The
    // value itself is not searched again, which is why the item Croissant [large] must come out
    // with its brackets.
    master.AddMemo("Qty", 0, 0, 8, 5, "[Qty]");
    master.AddMemo("Item", 10, 0, 40, 5, "[Item]");
    master.AddMemo("Total", 52, 0, 22, 5, "[Total]").hAlign = ReportHAlign::Right;
    ReportBand& summary = report.AddBand("ReportSummary1", ReportBandType::Summary, 6);
    summary.AddMemo("TotalsMemo", 0, 0, 30, 5, "TOTAL");
    summary.AddMemo("PriceTotals_Memo", 40, 0, 34, 5, "22.70").hAlign = ReportHAlign::Right;
    ReportBand& qr = report.AddBand("cbLoyalty", ReportBandType::Child, 30, "ReportSummary1");
    ReportObject& code = qr.AddBarcode("QR", ReportBarcodeType::QRCode, 0, 2, 74, 25, "[QRText]");
    // The size of one module in millimetres; the decoding test multiplies it by the number of
    // modules to get the width of the printed code.
    code.moduleMm = 0.8;
    code.hAlign = ReportHAlign::Center;
    ReportBand& voucher = report.AddBand("cLoyaltyInv", ReportBandType::Child, 18, "cbLoyalty");
    ReportObject& bars = voucher.AddBarcode("Voucher", ReportBarcodeType::Code128, 4, 2, 70, 14, "[voucherReference]");
    bars.moduleMm = 0.35;
    report.SetDataSource("Feed", &rows);
    report.SetVariable("Company", "Quelto Corner Shop");
    report.SetVariable("Address", "1 Main Road");
    report.SetVariable("QRText", "https://loyalty.example/c/000123");
    report.SetVariable("voucherReference", "VCH-2026-0042");
  }
};

}  // namespace

TEST(ReportLayoutTest, BandsPrintInTypeOrderWithChildChainsAndPageFooterAtTheBottom) {
  Report r = SmallReport();
  // Added out of print order on purpose: the band types decide where they print.
  AddNamedBand(r, "PageFooter1", ReportBandType::PageFooter);
  AddNamedBand(r, "Summary1", ReportBandType::Summary);
  AddNamedBand(r, "SummaryChild", ReportBandType::Child, "Summary1");
  // The header and footer are named before bands of those names exist, so the names need to be
  // resolved only when the report is prepared.
  AddNamedBand(r, "Master1", ReportBandType::MasterData).header = "Header1";
  r.Band("Master1").footer = "Footer1";
  AddNamedBand(r, "Header1", ReportBandType::Header);
  AddNamedBand(r, "Footer1", ReportBandType::Footer);
  AddNamedBand(r, "PageHeader1", ReportBandType::PageHeader);
  AddNamedBand(r, "Title1", ReportBandType::ReportTitle);
  AddNamedBand(r, "TitleChild1", ReportBandType::Child, "Title1");
  AddNamedBand(r, "TitleChild2", ReportBandType::Child, "TitleChild1");

  PreparedReport p = r.Prepare();
  ASSERT_EQ(p.PageCount(), 1);
  // The title and its children print above the page header on the first page, and the footer of
  // the records comes before the summary.
  EXPECT_EQ(p.TextLines(), (QStringList{"Title1", "TitleChild1", "TitleChild2", "PageHeader1", "Header1", "Master1",
                                        "Footer1", "Summary1", "SummaryChild", "PageFooter1"}));
  // Body bands stack from the top margin; the page footer sits on the bottom margin.
  const QStringList body{"Title1",  "TitleChild1", "TitleChild2", "PageHeader1", "Header1",
                         "Master1", "Footer1",     "Summary1",    "SummaryChild"};
  // Each band is 6 mm high: Title1 stands at 4, PageHeader1 (i = 3) at 22 and SummaryChild (i = 8)
  // at 52.
  for (int i = 0; i < body.size(); ++i)
    EXPECT_DOUBLE_EQ(FindText(p, body[i])->rect.top(), 4 + 6 * i) << body[i].toStdString();
  EXPECT_DOUBLE_EQ(FindText(p, "PageFooter1")->rect.top(), 120 - 4 - 6);

  // A chain that loops is refused instead of printing forever.
  r.Band("TitleChild2").child = "Title1";
  // TitleChild2 now leads back to Title1, closing the ring Title1, TitleChild1, TitleChild2.
  // Prepare has to notice this by itself, since setting the name raised no error.
  EXPECT_THROW(r.Prepare(), Exception);
}

TEST(ReportLayoutTest, HiddenBandsAndObjects) {
  struct Case {
    const char* what;
    std::function<void(Report&)> change;
    QStringList expected;
    double summaryTop;
  };
  // The summary's place shows how many 6 mm bands were laid out before it: three give 4 + 18 = 22,
  // two give 16, the title alone gives 10. The case written as child2 also shows that band names
  // are matched without regard to case.
  const std::vector<Case> cases = {
      {"all shown", [](Report&) {}, {"Title1", "Child1", "Child2", "Summary1"}, 22},
      {"hidden band hides its chain", [](Report& r) { r.SetBandVisible("Child1", false); }, {"Title1", "Summary1"}, 10},
      {"chain goes on when asked",
       [](Report& r) {
         r.SetBandVisible("Child1", false);
         r.Band("Child1").printChildIfInvisible = true;
       },
       {"Title1", "Child2", "Summary1"},
       16},
      {"hidden last child", [](Report& r) { r.SetBandVisible("child2", false); }, {"Title1", "Child1", "Summary1"}, 16},
      {"hidden object",
       [](Report& r) { r.Object("Child1Memo").visible = false; },
       {"Title1", "Child2", "Summary1"},
       22},
  };
  for (const auto& c : cases) {
    // Each case starts from a new report, so a band hidden by one cannot affect the next.
    Report r = SmallReport();
    AddNamedBand(r, "Title1", ReportBandType::ReportTitle);
    AddNamedBand(r, "Child1", ReportBandType::Child, "Title1");
    AddNamedBand(r, "Child2", ReportBandType::Child, "Child1");
    AddNamedBand(r, "Summary1", ReportBandType::Summary);
    c.change(r);
    PreparedReport p = r.Prepare();
    EXPECT_EQ(p.TextLines(), c.expected) << c.what;
    // No gap where a hidden band would have been; a band with a hidden object still takes its room.
    EXPECT_DOUBLE_EQ(FindText(p, "Summary1")->rect.top(), c.summaryTop) << c.what;
  }
  Report r = SmallReport();
  // An unknown name is treated in two ways: changing a band that does not exist throws, while
  // looking for an object that does not exist answers nullptr.
  EXPECT_THROW(r.SetBandVisible("cbLoyalty", false), Exception);
  EXPECT_EQ(r.FindObject("Picture1"), nullptr);
}

TEST(ReportLayoutTest, MemosGrowWithTheirLinesAndPushWhatFollows) {
  Report r = SmallReport();
  ReportBand& items = r.AddBand("ChildBand4", ReportBandType::ReportTitle, 10);
  items.AddMemo("QRLabel", 0, 0, 10, 4, "QTY");
  ReportObject& product = items.AddMemo("ProductMemo", 10, 4, 40, 4);
  // Six lines in a memo 4 mm high make it grow. Its planned bottom is 4 + 4 = 8, exactly where the
  // next memo begins, so that memo counts as below it and has to move.
  product.SetLines({"Bread", "Milk", "Eggs", "Butter", "Cheese", "Apples"});
  items.AddMemo("Below", 10, 8, 40, 5, "under the list");
  // A label that stretches to its text keeps its right edge when right-aligned.
  ReportObject& label = items.AddMemo("ItemTotal_Label", 60, 0, 5, 5, "TOTAL (R)");
  label.autoWidth = true;
  label.hAlign = ReportHAlign::Right;
  ReportObject& wrapped =
      items.AddMemo("Long", 52, 4, 20, 4, "A description far too long for one line of this narrow column");
  wrapped.font.pointSize = 8;
  // A blank label in an address band takes no room when it may shrink to its text.
  ReportBand& address = r.AddBand("ChildBand1", ReportBandType::Child, 0.25, "ChildBand4");
  // The memo has no text, so at its actual size it takes no height. At its planned 4 mm it would
  // push the band far past its 0.25 mm.
  address.AddMemo("WebLabel", 4, 0.4, 59, 4).stretch = ReportStretch::Actual;
  ReportBand& next = AddNamedBand(r, "Next", ReportBandType::Child, "ChildBand1");
  // Lines added one by one keep a leading blank line.
  ReportObject& notes = next.AddMemo("Notes", 0, 6, 60, 4);
  notes.AddLine("");
  notes.AddLine("Thank you");

  PreparedReport p = r.Prepare();
  const PreparedItem* productText = FindText(p, "Bread");
  ASSERT_NE(productText, nullptr);
  EXPECT_EQ(productText->lines.size(), 6);
  const double grown = productText->rect.height();
  // The height of a grown memo is its number of lines times the line height, with nothing added;
  // the later positions are worked out from this value.
  EXPECT_NEAR(grown, 6 * productText->lineHeight, 1e-9);
  EXPECT_GT(grown, 4);
  // The object under the list moved down by the list's growth.
  EXPECT_NEAR(FindText(p, "under the list")->rect.top(), 4 + 8 + (grown - 4), 1e-9);
  // The long line wraps on paper but reads back as the one line it is.
  const PreparedItem* longText = FindText(p, wrapped.text);
  ASSERT_NE(longText, nullptr);
  EXPECT_GT(longText->lines.size(), 2);
  EXPECT_EQ(longText->lines.join(' '), wrapped.text);
  // The band grew to hold everything, and the next band starts right after it and the empty address band.
  const double bandHeight = std::max({4 + grown, 8 + (grown - 4) + 5, 4 + longText->rect.height()});
  EXPECT_NEAR(FindText(p, "Next")->rect.top(), 4 + bandHeight + 0.25, 1e-9);
  const PreparedItem* labelText = FindText(p, "TOTAL (R)");
  EXPECT_EQ(labelText->lines, QStringList{"TOTAL (R)"});
  EXPECT_GT(labelText->rect.width(), 10);
  // The left margin of 3 plus the planned right edge of 65.
  EXPECT_NEAR(labelText->rect.right(), 3 + 65, 1e-9);
  EXPECT_EQ(p.TextLines(), (QStringList{"QTY", "Bread", "Milk", "Eggs", "Butter", "Cheese", "Apples", "under the list",
                                        "TOTAL (R)", wrapped.text, "Next", "", "Thank you"}));
}

TEST(ReportLayoutTest, MasterBandPrintsOneBandPerRecordWithFieldsFilled) {
  SlipFixture f;
  // Leaves out the QR code and the voucher behind it, so the expected list ends with the totals.
  f.report.SetBandVisible("cbLoyalty", false);
  // The line break inside the variable splits the memo into two lines, and each is listed as a
  // text of its own.
  f.report.SetVariable("Address", "1 Main Road\nSpringfield");
  // After the records the feed still answers with its last record, named with its source.
  f.report.Object("TotalsMemo").text = "TOTAL [Feed.\"Item\"]";
  PreparedReport p = f.report.Prepare();
  EXPECT_EQ(p.TextLines(),
            (QStringList{"Quelto Corner Shop", "1 Main Road", "Springfield", "QTY", "ITEM", "TOTAL", "2", "Coffee",
                         "12.50", "1", "Croissant [large]", "4.20", "3", "Water", "6.00", "TOTAL Water", "22.70"}));

  // Without records, the header is left out too; a callback feed works like a list.
  int pos = 0;
  ReportCallbackDataSource feed;
  feed.onFirst = [&] { pos = 0; };
  // True straight after onFirst sets pos to 0, so the feed holds no records and onNext has nothing
  // to step over.
  feed.onEof = [&] { return pos >= 0; };
  feed.onNext = [&] { ++pos; };
  feed.onValue = [](const QString&) { return QVariant(); };
  f.report.SetDataSource("Feed", &feed);
  // The totals text no longer names a field of the feed, which has no last record to answer with
  // now.
  f.report.Object("TotalsMemo").text = "TOTAL";
  EXPECT_EQ(f.report.Prepare().TextLines(),
            (QStringList{"Quelto Corner Shop", "1 Main Road", "Springfield", "TOTAL", "22.70"}));

  // A band fed by a source nobody set is an error, not a silent empty report.
  f.report.Band("MasterData1").dataSource = "Missing";
  EXPECT_THROW(f.report.Prepare(), Exception);
}

TEST(ReportLayoutTest, TableFieldsAnswerInTheSameOrderAsNamedLookUps) {
  // Two reports over the same table source, one after the other: the columns a report found for its
  // memos must not leak into the next, and a variable still wins over a column of its name.
  ReportTableDataSource rows({"NAME", "QTY", "NOTE"});
  // AddRow opens a new record and the Set calls after it fill that record by column number, so
  // each row must be added before its values.
  rows.AddRow();
  rows.Set(0, "Coffee");
  rows.Set(1, 2);
  rows.AddRow();
  rows.Set(0, "Tea");
  rows.Set(1, 3);  // NOTE never set: the field prints as written
  Report report;
  ReportBand& data = report.AddBand("Data", ReportBandType::MasterData, 5);
  data.dataSource = "Rows";
  // The memo mixes the ways of naming a field: [name] finds NAME despite its case, [Rows.QTY]
  // names its source as well, and [Page] comes from the report itself.
  data.AddMemo("Line", 0, 0, 150, 5, "[name] x[QTY] [NOTE] [Rows.QTY] [Page]").wordWrap = false;
  report.SetDataSource("Rows", &rows);
  EXPECT_EQ(report.Prepare().TextLines(), (QStringList{"Coffee x2 [NOTE] 2 1", "Tea x3 [NOTE] 3 1"}));

  report.SetVariable("qty", "many");
  // The variable qty replaces [QTY] in both records, but not [Rows.QTY], which names its source
  // and so still prints 2 and 3.
  EXPECT_EQ(report.Prepare().TextLines(), (QStringList{"Coffee xmany [NOTE] 2 1", "Tea xmany [NOTE] 3 1"}));

  // The same names in the opposite order: a column number kept from the first table would print 7
  // where the name belongs. NOTE is not a column at all here and still prints as written.
  ReportTableDataSource other({"QTY", "NAME"});
  other.AddRow();
  other.Set(0, 7);
  other.Set(1, "Water");
  // Without this the variable qty would still win, and the line would read xmany instead of x7.
  report.ClearVariables();
  report.SetDataSource("Rows", &other);
  EXPECT_EQ(report.Prepare().TextLines(), (QStringList{"Water x7 [NOTE] 7 1"}));
}

TEST(ReportLayoutTest, AFieldOfLinesPrintsAsItsLinesJoinedByBreaks) {
  // A field may hold a list of texts (a column of detail lines): the memo must lay out exactly as it
  // would with the texts joined by line breaks, whatever the memo's text around the field and whatever
  // breaks the texts bring themselves.
  const struct {
    const char* memo;
    QStringList lines;
  } cases[] = {
      {"[F]", {"Americano", "Croissant", "", ""}},
      {"Product Name\n[F]", {"Americano", "Croissant"}},
      {"Price\n[F]", {}},
      {"[F]", {}},
      {"[F]", {""}},
      {"x[F]y", {"a", "b\nc", "d\r\n", "e"}},
      {"[F]", {"two\nlines", "tail\r"}},
      {"[F] / [F]", {"a", "b"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.memo) + " <- " + c.lines.join("|").toStdString());
    // Builds the same report around whichever form of the value it is given, so any difference
    // between the two results comes from that form alone. The second memo stands right under the
    // first and shows through its position how far the first one grew.
    const auto prepare = [&](const QVariant& value) {
      ReportTableDataSource rows({"F"});
      // The same value is fed in two records, so the second band also checks a field whose value
      // was already met once.
      for (int record = 0; record < 2; ++record) {
        rows.AddRow();
        rows.Set(0, value);
      }
      Report report;
      ReportBand& data = report.AddBand("Data", ReportBandType::MasterData, 5);
      data.dataSource = "Rows";
      data.AddMemo("Lines", 0, 0, 80, 4, c.memo).wordWrap = false;
      data.AddMemo("Below", 0, 4, 80, 4, "after");
      report.SetDataSource("Rows", &rows);
      return report.Prepare();
    };
    const PreparedReport asList = prepare(c.lines);
    // The reference is the list joined by line breaks. An empty list and a list of one empty text
    // both join to an empty text, so both have to print like an empty field.
    const PreparedReport asText = prepare(c.lines.join(QLatin1Char('\n')));
    EXPECT_EQ(asList.TextLines(), asText.TextLines());
    ASSERT_EQ(asList.pages.size(), asText.pages.size());
    ASSERT_EQ(asList.pages[0].items.size(), asText.pages[0].items.size());
    // Equal texts are not enough: the boxes and the printed lines have to agree too, item by item
    // in the same order.
    for (size_t i = 0; i < asList.pages[0].items.size(); ++i) {
      EXPECT_EQ(asList.pages[0].items[i].rect, asText.pages[0].items[i].rect) << i;
      EXPECT_EQ(asList.pages[0].items[i].lines, asText.pages[0].items[i].lines) << i;
    }
  }
}

TEST(ReportLayoutTest, RecordsFlowOverPagesWithHeadersAndNumberedFooters) {
  Report r = SmallReport();  // 112 mm of printable height
  ReportListDataSource rows;
  for (int i = 1; i <= 40; ++i) rows.AddRow({{"Line", QString("Row %1").arg(i)}});
  r.SetDataSource("Rows", &rows);
  AddNamedBand(r, "Title", ReportBandType::ReportTitle, {}, 10);
  AddNamedBand(r, "Columns", ReportBandType::Header);
  ReportBand& master = r.AddBand("Master", ReportBandType::MasterData, 5);
  master.dataSource = "Rows";
  master.header = "Columns";
  master.AddMemo("LineMemo", 0, 0, 60, 5, "[Line]");
  // The total stands on page 1 as well, although it is known only once the last record has been
  // placed.
  r.AddBand("Footer", ReportBandType::PageFooter, 6).AddMemo("PageMemo", 0, 0, 60, 5, "Page [Page] of [TotalPages]");

  PreparedReport p = r.Prepare();
  // Page 1 holds 10 + 6 + 18 * 5 = 106 mm and page 2 holds 6 + 20 * 5 = 106 mm, so both are filled
  // exactly. A rounding error that made a full page seem too small would move a row on and change
  // the expected text.
  ASSERT_EQ(p.PageCount(), 3);  // 106 mm above the footer: title, header and 18 rows; header and 20 rows; 2 rows
  QStringList expected{"Title", "Columns"};
  for (int i = 1; i <= 40; ++i) {
    // Rows 19 and 39 are the first on a new page: before each come the footer of the page just
    // filled and the repeated column header.
    if (i == 19 || i == 39) expected << QString("Page %1 of 3").arg(i == 19 ? 1 : 2) << "Columns";
    expected << QString("Row %1").arg(i);
  }
  expected << "Page 3 of 3";
  EXPECT_EQ(p.TextLines(), expected);
  for (int page = 0; page < 3; ++page) {
    for (const auto& item : p.pages[size_t(page)].items)
      EXPECT_LE(item.rect.bottom(), 120 - 4 + 1e-9) << item.sourceLines.join('|').toStdString();
  }
  int page = -1;
  // On the second page the header is the only band above the row: 4 + 6 = 10. The title is not
  // repeated.
  EXPECT_DOUBLE_EQ(FindText(p, "Row 19", &page)->rect.top(), 4 + 6);
  EXPECT_EQ(page, 1);
}

TEST(ReportLayoutTest, ContinuousRollIsAsLongAsItsContent) {
  SlipFixture f;
  f.report.SetBandVisible("cbLoyalty", false);
  // The summary takes its child chain with it, so only the title chain, the header and the records
  // are left to add up.
  f.report.SetBandVisible("ReportSummary1", false);
  f.report.page.frame.sides = FrameAll;
  PreparedReport p = f.report.Prepare();
  ASSERT_EQ(p.PageCount(), 1);
  EXPECT_DOUBLE_EQ(p.pages[0].width, 80);
  // The length is the sum of top margin, title, address, header, three rows and bottom margin, 41
  // mm in all. The 120 mm set for the page play no part on a continuous roll, and the frame adds
  // nothing.
  EXPECT_DOUBLE_EQ(p.pages[0].height, 4 + 8 + 5 + 5 + 3 * 5 + 4);
  // And a slip with many lines simply grows.
  for (int i = 0; i < 100; ++i) f.rows.AddRow({{"Qty", "1"}, {"Item", "Extra"}, {"Total", "1.00"}});
  p = f.report.Prepare();
  ASSERT_EQ(p.PageCount(), 1);
  // With 103 rows the same sum gives 541 mm, still on one page. The rows were added to the fixture
  // after the first Prepare, which reads the feed anew each time.
  EXPECT_DOUBLE_EQ(p.pages[0].height, 4 + 8 + 5 + 5 + 103 * 5 + 4);
}

// The word wrap as it was before long words were cut by search: every prefix measured from the longest
// down. Ordinary text must break exactly as it did.
static QStringList WrapAsBefore(const QString& line, const QFont& font, double widthMm) {
  // Measured as the engine measures: on a 600 dpi grid, half a dot of slack.
  static QImage device = [] {
    // Font metrics depend on the resolution of their device. A one-pixel image is enough to carry
    // it: 600 dots per inch make 23622 dots per metre. It is static, so it is set up once for all
    // calls.
    QImage image(1, 1, QImage::Format_RGB32);
    const int dpm = int(std::lround(600 / 0.0254));
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    return image;
  }();
  const QFontMetricsF fm(font, &device);
  // The limit is in dots, not millimetres: 40 mm are about 944.9 dots, and the half dot lets
  // through a line that is too long by rounding alone.
  const double max = DotsFromMm(widthMm, 600) + 0.5;
  const auto fits = [&](const QString& s) { return fm.horizontalAdvance(s) <= max; };
  if (fits(line)) return {line};
  QStringList out;
  QString current;
  // Splitting at each blank yields an empty word between two blanks, and joining the words puts
  // both back. Blanks inside a line therefore survive, unless the line breaks there.
  for (const QString& word : line.split(QLatin1Char(' '))) {
    QString candidate = current.isEmpty() ? word : current + QLatin1Char(' ') + word;
    // An empty word while the line is still empty adds nothing, so a leading blank is lost once
    // the text has to wrap. A text that fits whole has already been returned with its blanks.
    if (fits(candidate) || (current.isEmpty() && word.isEmpty())) {
      current = candidate;
      continue;
    }
    if (!current.isEmpty()) out << current;
    current = word;
    // A word wider than the line is cut in pieces. Both loops stop at one character, so even a
    // width of 1 mm, narrower than some letters, takes a letter at a time and ends. The last piece
    // stays in current, and the next word may join it.
    while (current.size() > 1 && !fits(current)) {
      qsizetype n = current.size() - 1;
      while (n > 1 && !fits(current.left(n))) --n;
      out << current.left(n);
      current = current.mid(n);
    }
  }
  out << current;
  return out;
}

TEST(ReportLayoutTest, WordWrapBreaksOrdinaryTextAsItDid) {
  const QString texts[] = {
      "2 x Cappuccino large with oat milk and an extra shot",
      "Croissant [large]  two  blanks   and three",
      " leading and trailing blanks ",
      "Supercalifragilisticexpialidocious-without-any-blank-at-all-in-it",
      "Kaffee groß, Crème brûlée, Smørrebrød",
      "W",
      "",
  };
  // Two fonts, four widths and seven texts are compared, from a width that leaves several words on
  // a line down to one where words are cut into single letters.
  for (const ReportFont& rf : {ReportFont{}, ReportFont{"Courier New", 8, true}}) {
    const QFont font = report_detail::MakeFont(rf);
    for (const double width : {70.1, 40.0, 12.0, 1.0})
      for (const QString& text : texts)
        EXPECT_EQ(report_detail::WrapLine(text, font, width), WrapAsBefore(text, font, width))
            << text.toStdString() << " at " << width << " mm";
  }
}

TEST(ReportLayoutTest, ATextMetAgainLaysOutAsItDidTheFirstTime) {
  // Each distinct text is measured once per report: met again among others, in another memo's width and
  // font, it must wrap, grow and expand exactly as when it was new.
  const QStringList texts = {"2 x Cappuccino large with oat milk and an extra shot", "W",
                             "Supercalifragilisticexpialidocious-without-any-blank", "", "Croissant [large]  two  blanks"};
  std::vector<QVariantMap> feed;
  // The five texts come round three times, so each is met again with the others in between, and
  // the second and third rounds have to match the first.
  for (int round = 0; round < 3; ++round)
    for (const QString& text : texts) feed.push_back({{"Text", text}, {"Round", round}});
  ReportListDataSource rows(feed);
  Report r = SmallReport();
  r.page.continuous = true;
  ReportBand& band = r.AddBand("Rows", ReportBandType::MasterData, 5);
  band.dataSource = "Feed";
  band.AddMemo("Wide", 0, 0, 70.1, 5, "[Text]");
  ReportObject& narrow = band.AddMemo("Narrow", 72, 0, 12, 5, "[Text]");
  narrow.font = ReportFont{"Courier New", 8, true};
  band.AddMemo("Half", 0, 40, 25, 5, "[Text]").shiftWithGrowth = false;
  // The round number makes this text a different one in each round (0: W, then 1: W), while the
  // memos above show the same text again. [Missing] is neither a field nor a variable and prints
  // as written.
  band.AddMemo("Tagged", 0, 20, 40, 5, "[Round]: [Text] [Missing]").shiftWithGrowth = false;
  r.SetDataSource("Feed", &rows);

  struct RExpected {
    QStringList lines;
    double height;
  };
  std::vector<RExpected> expected;
  const QFont wide = report_detail::MakeFont(ReportFont{}), small = report_detail::MakeFont(narrow.font);
  for (const QVariantMap& row : feed) {
    const QString text = row["Text"].toString();
    // The four entries follow the order in which the memos were added to the band, since the
    // results are compared by index: 15 records with four memos make 60 entries.
    for (const auto& [font, width, shown] : {std::tuple{wide, 70.1, text}, std::tuple{small, 12.0, text}, std::tuple{wide, 25.0, text},
                                             std::tuple{wide, 40.0, row["Round"].toString() + ": " + text + " [Missing]"}}) {
      const QStringList lines = WrapAsBefore(shown, font, width);
      // A memo does not shrink below its planned 5 mm. The empty text counts as one blank line, so
      // it too has to leave an item, or the two lists would differ in length.
      expected.push_back({lines, std::max(5.0, lines.size() * report_detail::LineHeightMm(font))});
    }
  }
  const PreparedReport p = r.Prepare();
  ASSERT_EQ(p.PageCount(), 1);
  std::vector<RExpected> got;
  for (const PreparedItem& item : p.pages[0].items)
    if (item.kind == PreparedItem::Kind::Text) got.push_back({item.lines, item.rect.height()});
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].lines, expected[i].lines) << "memo " << i;
    EXPECT_NEAR(got[i].height, expected[i].height, 1e-9) << "memo " << i;
  }
}

TEST(ReportOutputTest, QrAndCode128DecodeFromTheRenderedPage) {
  SlipFixture f;
  PreparedReport p = f.report.Prepare();
  // At 300 dpi the narrowest bar of 0.35 mm is about four dots wide and a QR module of 0.8 mm
  // about nine, enough for the reader to tell them apart.
  const QImage page = p.RenderPage(0, 300);
  EXPECT_EQ(Decode(page, ZXing::BarcodeFormat::QRCode), std::optional<std::string>("https://loyalty.example/c/000123"));
  EXPECT_EQ(Decode(page, ZXing::BarcodeFormat::Code128), std::optional<std::string>("VCH-2026-0042"));
  // The bar code's own text prints under its bars.
  EXPECT_EQ(p.TextLines().last(), "VCH-2026-0042");

  // The QR code keeps its modules square and centred in its box.
  for (const auto& item : p.pages[0].items) {
    // Picks out the QR code by its shape: its image has as many modules across as down, unlike
    // that of the bars.
    if (item.kind != PreparedItem::Kind::Barcode || item.image.width() != item.image.height()) continue;
    // The image holds one pixel per module, so its width times 0.8 mm is the printed width. A code
    // stretched to fill its box of 74 by 25 mm would fail here.
    EXPECT_NEAR(item.rect.width(), item.image.width() * 0.8, 1e-9);
    // The middle of a box 74 mm wide that starts at the left margin of 3 mm.
    EXPECT_NEAR(item.rect.center().x(), 3 + 37, 1e-9);
  }

  // Code 128 carries ASCII only; anything else is a clear error, and an empty code draws nothing.
  f.report.SetVariable("voucherReference", QString::fromUtf8("Caf\xc3\xa9"));
  // A bad value shows up when the report is prepared, not when the variable is set.
  EXPECT_THROW(f.report.Prepare(), Exception);
  f.report.SetVariable("voucherReference", "");
  f.report.SetVariable("QRText", "");
  const PreparedReport withoutCodes = f.report.Prepare();  // kept: the loop must not outlive it
  // Both codes are empty now, and neither may leave an item behind, not even one with an empty
  // image.
  for (const auto& item : withoutCodes.pages[0].items) EXPECT_NE(item.kind, PreparedItem::Kind::Barcode);
}

TEST(ReportOutputTest, Code39CarriesLowerCaseAndKeepsItsTypeInALayoutFile) {
  QTemporaryDir dir;
  Report r = SmallReport();
  ReportObject& bin = r.AddBand("ReportTitle1", ReportBandType::ReportTitle, 24)
                          .AddBarcode("Bin", ReportBarcodeType::Code39, 0, 2, 74, 20, "[Bin]");
  bin.moduleMm = 0.3;
  // Counted in modules like the bars themselves: 10 of 0.3 mm leave 3 mm free on each side.
  bin.quietZone = 10;
  const QString file = dir.filePath("Bin.json");
  r.SaveLayout(file);
  // The second report gets no bands of its own, so the bar code, its type and its field can only
  // have come from the file.
  Report g = SmallReport();
  g.LoadLayout(file);
  EXPECT_EQ(g.Object("Bin").barcodeType, ReportBarcodeType::Code39);
  g.SetVariable("Bin", "Shelf b-7");
  const PreparedReport p = g.Prepare();
  // The letters in lower case are the point: they need the extended form both when the code is
  // drawn and when it is read.
  EXPECT_EQ(Decode(p.RenderPage(0, 300), ZXing::BarcodeFormat::Code39), std::optional<std::string>("Shelf b-7"));
  EXPECT_EQ(p.TextLines(), QStringList{"Shelf b-7"}) << "its text under the bars";
  // The quiet zone lies at the sides: the one row of modules spans the bars' whole height.
  for (const auto& item : p.pages[0].items)
    if (item.kind == PreparedItem::Kind::Barcode) {
      // One row of pixels stretched to the full height is enough for bars. A quiet zone added
      // above and below as well would make the image more than one row high and the bars shorter.
      EXPECT_EQ(item.image.height(), 1);
      EXPECT_GT(item.rect.height(), 10);
    }
  g.SetVariable("Bin", QString::fromUtf8("B\xc3\xa9"));
  EXPECT_THROW(g.Prepare(), Exception) << "Code 39 carries ASCII only";
}

TEST(ReportOutputTest, PdfCarriesTheFieldsAndThePageSize) {
  QTemporaryDir dir;
  SlipFixture f;
  PreparedReport p = f.report.Prepare();
  const QString pdf = dir.filePath("slip.pdf");
  p.SavePdf(pdf);
  // The dash sends the text to standard output, where RunTool collects it.
  const QString text = RunTool("pdftotext", {"-layout", pdf, "-"});
  for (const char* expected :
       {"Quelto Corner Shop", "1 Main Road", "Coffee", "12.50", "Croissant [large]", "22.70", "VCH-2026-0042"})
    EXPECT_TRUE(text.contains(expected)) << expected << " missing from:\n" << text.toStdString();
  EXPECT_LT(text.indexOf("Coffee"), text.indexOf("Water"));
  // 80 mm wide roll, as long as the slip.
  const QString info = RunTool("pdfinfo", {pdf});
  const QRegularExpressionMatch size = QRegularExpression("Page size: *([0-9.]+) x ([0-9.]+) pts").match(info);
  ASSERT_TRUE(size.hasMatch()) << info.toStdString();
  // Pdf sizes are in points, 72 to the inch: 80 mm make about 226.8. One point of tolerance covers
  // the rounding of the page size.
  EXPECT_NEAR(size.captured(1).toDouble(), 80 / 25.4 * 72, 1);
  EXPECT_NEAR(size.captured(2).toDouble(), p.pages[0].height / 25.4 * 72, 1);

  // Missing folders are not created; saving there has to fail with an error rather than without a
  // word.
  EXPECT_THROW(p.SavePdf(dir.filePath("no/such/folder/slip.pdf")), Exception);
}

TEST(ReportOutputTest, CopiesRepeatThePagesInOrder) {
  QTemporaryDir dir;
  Report r = SmallReport();
  ReportListDataSource rows;
  // Thirty rows of 5 mm need 150 mm where 112 are free: 22 rows go on the first page and 8 on the
  // second.
  for (int i = 1; i <= 30; ++i) rows.AddRow({{"Line", QString("Row %1").arg(i)}});
  r.SetDataSource("Rows", &rows);
  ReportBand& master = r.AddBand("Master", ReportBandType::MasterData, 5);
  master.dataSource = "Rows";
  master.AddMemo("LineMemo", 0, 0, 60, 5, "[Line]");
  PreparedReport p = r.Prepare();
  ASSERT_EQ(p.PageCount(), 2);

  for (int copies : {1, 3}) {
    const QString pdf = dir.filePath(QString("copies%1.pdf").arg(copies));
    {
      // The writer completes the file when it is destroyed, so its block has to end before the
      // page count is read.
      QPdfWriter writer(pdf);
      p.Render(writer, copies);
    }
    EXPECT_EQ(PdfPages(pdf), 2 * copies) << copies;
    if (copies == 3) {
      const QString text = RunTool("pdftotext", {pdf, "-"});
      // The line break belongs to the search text, so that further down Row 1 does not also match
      // Row 10 to Row 19.
      EXPECT_EQ(text.count("Row 30\n"), 3);
      // After the first Row 30 a Row 1 must follow: whole copies come one after another, not each
      // page three times. If no Row 1 followed, the inner search would give -1 and the check would
      // fail.
      EXPECT_LT(text.indexOf("Row 30\n"), text.indexOf("Row 1\n", text.indexOf("Row 30\n")));
    }
  }
}

TEST(ReportOutputTest, PreparedReportFileReloadsTheSamePages) {
  QTemporaryDir dir;
  SlipFixture f;
  f.report.printerName = "SlipPrinter";
  QImage logo(40, 20, QImage::Format_RGB32);
  logo.fill(Qt::darkBlue);
  ReportBand& logoBand = f.report.AddBand("Child7", ReportBandType::Child, 16, "Child1");
  // The new band ends its chain here, and Child1 is pointed at it further down, so the logo prints
  // directly below the address.
  logoBand.child = "";
  logoBand.AddPicture("Picture1", 10, 1, 50, 14).picture = logo;
  f.report.Band("ReportTitle1").frame.sides = FrameTop | FrameBottom;
  f.report.Band("ReportTitle1").frame.style = ReportLineStyle::Dot;
  f.report.Band("Child1").child = "Child7";
  PreparedReport p = f.report.Prepare();
  const QString file = dir.filePath("Slip_fr1.fp3");
  p.SaveToFile(file);

  PreparedReport back = PreparedReport::LoadFromFile(file);
  EXPECT_EQ(back.printerName, "SlipPrinter");
  EXPECT_EQ(back.jobTitle, "QueltoSlip");
  EXPECT_EQ(back.TextLines(), p.TextLines());
  ASSERT_EQ(back.PageCount(), p.PageCount());
  // Both pages are drawn at the same resolution and compared pixel by pixel, which covers frames,
  // codes and the picture at once. The single pixel looked at afterwards lies 25 mm down in the
  // middle of the page: margin 4, title 8, address 5 and 8 mm into the logo band, where the
  // picture runs from 18 to 32 mm.
  const QImage before = p.RenderPage(0, 200), after = back.RenderPage(0, 200);
  EXPECT_EQ(after, before);
  // The logo is really on the page (not just white).
  EXPECT_NE(before.pixelColor(before.width() / 2, int(DotsFromMm(4 + 8 + 5 + 8, 200))), QColor(Qt::white));

  // Damaged and foreign files are refused with a clear error.
  QFile::copy(file, dir.filePath("cut.fp3"));
  QFile cut(dir.filePath("cut.fp3"));
  ASSERT_TRUE(cut.open(QIODevice::ReadWrite));
  // The start of the file is still genuine, so the damage is met only while the contents are being
  // read. The second file is wrong from its first byte, and the third does not exist.
  cut.resize(cut.size() / 2);
  cut.close();
  QFile junk(dir.filePath("junk.fp3"));
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write("<?xml version=\"1.0\"?><preparedreport/>");
  junk.close();
  for (const char* name : {"cut.fp3", "junk.fp3", "missing.fp3"})
    EXPECT_THROW(PreparedReport::LoadFromFile(dir.filePath(name)), Exception) << name;
}

// The prepared slip kept for reprint on a disk that fills up while it is written: an error, and the slip
// stored before stays whole.
TEST(ReportOutputTest, APreparedReportCutShortIsAnErrorAndKeepsTheOlderFile) {
  QTemporaryDir dir;
  SlipFixture f;
  const QString file = dir.filePath("Slip_fr1.fp3");
  Report small = SmallReport();
  AddNamedBand(small, "ReportTitle1", ReportBandType::ReportTitle);
  small.Prepare().SaveToFile(file);
  QFile older(file);
  ASSERT_TRUE(older.open(QIODevice::ReadOnly));
  // The older file's bytes are kept to compare with later, since a file that merely still loads
  // could have been changed.
  const QByteArray olderBytes = older.readAll();
  older.close();
  const PreparedReport slip = f.report.Prepare();
  QTemporaryDir elsewhere;
  slip.SaveToFile(elsewhere.filePath("whole.fp3"));
  // Makes sure that the limit really cuts the file: a slip that fitted into 200 bytes would be
  // saved whole, and the test would prove nothing.
  ASSERT_GT(QFileInfo(elsewhere.filePath("whole.fp3")).size(), 200);
  // The outcome is a number: 0 when the save threw the expected error, 1 when it claimed success.
  const int outcome = testsupport::RunWithFileSizeLimit(200, [&] {
    try {
      slip.SaveToFile(file);
    } catch (const Exception&) {
      return 0;
    }
    return 1;
  });
  EXPECT_EQ(outcome, 0) << "1: the cut-short file was reported as saved";
  ASSERT_TRUE(older.open(QIODevice::ReadOnly));
  EXPECT_EQ(older.readAll(), olderBytes);
  // The older slip has to be the only file left, hidden ones included, so a part-written file
  // under another name counts as a failure too.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Slip_fr1.fp3"});
}

// A length field that claims more than the file holds is refused before anything is allocated for it.
TEST(ReportOutputTest, PreparedReportLengthFieldsAreCheckedAgainstTheFile) {
  QTemporaryDir dir;
  // A file of one page holding one item, cut off where the field under test stands.
  const auto file = [&](const std::function<void(QDataStream&)>& tail, bool wholeHeader) {
    QByteArray bytes;
    QDataStream s(&bytes, QIODevice::WriteOnly);
    // The stream version fixes how strings and rectangles are encoded, and the values below follow
    // in the order and width the reader expects. A slip in either would get the file refused
    // before the field under test is reached.
    s.setVersion(QDataStream::Qt_6_0);
    s << quint32(0x51525046) << quint16(1);
    if (wholeHeader) {
      // An empty printer name, the job title, then one page of 80 by 100 mm with one item. Cases
      // that test one of these fields leave this part out and write their own beginning.
      s << QString() << QString("Slip") << quint32(1) << 80.0 << 100.0 << quint32(1);
      s << quint8(0) << QRectF(0, 0, 10, 5) << quint32(0) << quint8(0) << 0.0;
    }
    tail(s);
    // Some bytes do follow the field, so the file does not simply end there; they are far fewer
    // than any of the claimed lengths needs.
    s << QByteArray(64, 'x');
    const QString path = dir.filePath("bad.fp3");
    QFile f(path);
    // The cases share one file name, so the contents of the case before are cut off first.
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
    return path;
  };
  const struct {
    const char* name;
    std::function<void(QDataStream&)> tail;
    bool wholeHeader;
  } cases[] = {
      {"text list of four thousand million lines", [](QDataStream& s) { s << quint32(0xFFFFFFF0); }, true},
      {"text of two gigabytes", [](QDataStream& s) { s << quint32(1) << quint32(0x7FFFFFFE); }, true},
      {"printer name of two gigabytes", [](QDataStream& s) { s << quint32(0x7FFFFFFE); }, false},
      {"more pages than the file holds", [](QDataStream& s) { s << QString() << QString() << quint32(99999); }, false},
      {"more items than the file holds",
       [](QDataStream& s) { s << QString() << QString() << quint32(1) << 80.0 << 100.0 << quint32(999999); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the program's own Exception passes: running out of memory while making room for the
    // claimed length would be another type and fail the test.
    EXPECT_THROW(PreparedReport::LoadFromFile(file(c.tail, c.wholeHeader)), Exception);
  }
}

// Mutated prepared-report files load or are refused with the file's own error, never anything else.
TEST(ReportOutputTest, MutatedPreparedReportFilesLoadOrAreRefused) {
  QTemporaryDir dir;
  SlipFixture f;
  QImage logo(8, 4, QImage::Format_RGB32);
  logo.fill(Qt::darkBlue);
  // The picture puts image data into the file, so changed bytes reach the reading of images as
  // well as of texts and numbers.
  f.report.Band("Child1").AddPicture("Picture1", 60, 0, 8, 4).picture = logo;
  const QString path = dir.filePath("Slip_fr1.fp3");
  f.report.Prepare().SaveToFile(path);
  QFile saved(path);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  const QByteArray base = saved.readAll();
  saved.close();
  testsupport::Mutator mutator(2106);
  for (int i = 0; i < 3000; ++i) {
    const QByteArray input = mutator.Mutate(base);
    // A new file each time: rewriting one in place makes the file system flush it on every close.
    const QString name = dir.filePath(QString("Slip_%1.fp3").arg(i));
    QFile out(name);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(input);
    out.close();
    try {
      PreparedReport::LoadFromFile(name);
    } catch (const Exception& e) {
      // Loading without an error is fine too, as a change may leave the file valid. A refusal has
      // to name the file it is about.
      ASSERT_TRUE(e.Message().contains(QString("Slip_%1.fp3").arg(i))) << e.Message().toStdString();
    } catch (const std::exception& e) {
      // Anything else that derives from std::exception ends the test here. The input is printed in
      // hexadecimal, so that the failing file can be rebuilt without running the changes again.
      FAIL() << "input " << i << ": " << e.what() << " for " << input.toHex().toStdString();
    }
    QFile::remove(name);
  }
}

TEST(ReportOutputTest, MissingPrinterIsAnError) {
  SlipFixture f;
  PreparedReport p = f.report.Prepare();
  try {
    p.Print("Quelto No Such Printer", 1);
    // Reached only when nothing was thrown.
    FAIL() << "printing on a missing printer succeeded";
  } catch (const Exception& e) {
    EXPECT_TRUE(e.Message().contains("Quelto No Such Printer")) << e.Message().toStdString();
  }
  // The printer stored with a prepared report is the one a reprint uses.
  p.printerName = "Stored Slip Printer";
  try {
    // Without arguments the name comes from printerName, so the message has to carry that name and
    // not the one asked for above.
    p.Print();
    FAIL() << "printing on a missing stored printer succeeded";
  } catch (const Exception& e) {
    EXPECT_TRUE(e.Message().contains("Stored Slip Printer")) << e.Message().toStdString();
  }
}

TEST(ReportOutputTest, PreviewShowsThePagesThroughTheDialogsAndSaves) {
  QTemporaryDir dir;
  SlipFixture f;
  PreparedReport p = f.report.Prepare();
  const QString pdf = dir.filePath("preview.pdf");
  testsupport::ScopedDialogs dialogs;
  // The answers are laid down before the preview opens, because ShowPreview returns only when the
  // form is closed. The script runs while the form is open, and its result becomes the result of
  // ShowPreview.
  dialogs->ExpectModal("platform::ReportPreviewForm", [&](Form& form) {
    // A cast to a reference throws if another kind of form was opened, so nothing is read from the
    // wrong one.
    auto& preview = dynamic_cast<ReportPreviewForm&>(form);
    EXPECT_EQ(preview.PageLabels.size(), 1u);
    preview.SaveButton->click();
    return int(mrClose);
  });
  // Answers the file dialog that the click on the save button brings up.
  dialogs->ExpectSaveFile(pdf);
  EXPECT_EQ(p.ShowPreview(), mrClose);
  EXPECT_TRUE(RunTool("pdftotext", {pdf, "-"}).contains("Coffee"));
}

TEST(ReportOutputTest, APreviewShowsAWholeA4PageWidthOnEveryTillDisplay) {
  PreparedReport p;
  for (int n = 0; n < 2; ++n) {
    PreparedPage page;
    page.width = 210;
    page.height = 297;
    PreparedItem item;
    // The item ends at 150 + 55 = 205 mm of the 210, so text this far right would be hidden first
    // if the page did not fit.
    item.rect = QRectF(150, 10, 55, 6);  // up to 5 mm from the right edge
    item.lines = item.sourceLines = QStringList{"Statement total"};
    page.items.push_back(item);
    p.pages.push_back(page);
  }
  p.jobTitle = "QueltoStatement";
  for (const QSize& size : testsupport::TillDisplays()) {
    SCOPED_TRACE(testsupport::SizeName(size).toStdString());
    QScreen* screen = testsupport::TillScreen(size);
    ASSERT_NE(screen, nullptr);
    ReportPreviewForm preview(p);
    preview.setScreen(screen);
    // The form is placed on the screen under test before it is shown, since the checks below
    // measure against that screen's free area.
    preview.move(screen->availableGeometry().topLeft() + QPoint(10, 10));
    preview.show();
    // Sizes are final only after the waiting layout and resize events have been handled.
    QCoreApplication::processEvents();
    EXPECT_TRUE(testsupport::Fits(preview));
    EXPECT_TRUE(screen->availableGeometry().contains(preview.frameGeometry()));
    ASSERT_EQ(preview.PageLabels.size(), 2u);
    // At 110 dpi a width of 210 mm takes about 909 pixels, which has to fit into the visible part
    // without a horizontal scroll bar.
    EXPECT_LE(preview.PageLabels[0]->width(), preview.PageArea->viewport()->width()) << "the whole page width";
    EXPECT_FALSE(preview.PageArea->horizontalScrollBar()->isVisible());
    EXPECT_DOUBLE_EQ(preview.PageDpi(), 110) << "every till display has the room for the page at full scale";
    if (size == QSize(1024, 768)) testsupport::Screenshot(preview, "a4-preview-1024x768");
  }
}

TEST(ReportOutputTest, LayoutFileRoundTripsAndABadOneChangesNothing) {
  QTemporaryDir dir;
  SlipFixture f;
  f.report.Object("Company").font = ReportFont{"Courier New", 14, true, false, true};
  f.report.Band("cbLoyalty").printChildIfInvisible = true;
  const QString file = dir.filePath("CashSlip.json");
  f.report.SaveLayout(file);

  SlipFixture g;
  // The bands stay but lose their objects, so whatever prints after loading was read from the
  // file.
  for (auto& b : g.report.bands) b.objects.clear();
  g.report.LoadLayout(file);
  EXPECT_EQ(g.report.Object("Company").font, f.report.Object("Company").font);
  EXPECT_TRUE(g.report.Band("cbLoyalty").printChildIfInvisible);
  PreparedReport a = f.report.Prepare(), b = g.report.Prepare();
  EXPECT_EQ(b.TextLines(), a.TextLines());
  EXPECT_EQ(b.RenderPage(0, 150), a.RenderPage(0, 150));

  QFile bad(dir.filePath("bad.json"));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  // The file is well formed and fails only at the type of its band, so loading has already begun
  // when the error is met.
  bad.write(R"({"format":"QueltoReportLayout","version":1,"bands":[{"name":"X","type":"Sideways"}]})");
  bad.close();
  EXPECT_THROW(g.report.LoadLayout(bad.fileName()), Exception);
  // The report still prepares as before the failed load, so a bad file must not leave it half
  // replaced.
  EXPECT_EQ(g.report.Prepare().TextLines(), a.TextLines());
}

// Hostile layout and prepared-report files: each is refused with a message that names the file, and the
// process that reads and draws it stays below 200 MB (each case in a child process of its own, which
// starts with this process's memory).
TEST(ReportOutputTest, HostileLayoutAndReportFilesAreRefusedWithinBoundedMemory) {
  QTemporaryDir dir;
  // Starts from a small valid slip and applies one change, so each file has a single reason to be
  // refused. Saving does not check the values, which is what lets these files be written.
  const auto layoutFile = [&](const QString& name, const std::function<void(Report&)>& change) {
    Report r = SmallReport();
    r.page.continuous = true;
    ReportBand& title = r.AddBand("ReportTitle1", ReportBandType::ReportTitle, 8);
    title.AddMemo("Company", 0, 0, 74, 6, "Quelto Corner Shop");
    title.AddBarcode("Voucher", ReportBarcodeType::Code128, 0, 6, 70, 10, "VCH-2026-0042").moduleMm = 0.35;
    change(r);
    const QString file = dir.filePath(name + ".json");
    r.SaveLayout(file);
    return file;
  };
  // Writes a prepared report of one page and one text, with the page size and the item's box
  // chosen by the case.
  const auto reportFile = [&](const QString& name, double width, double height, const QRectF& item) {
    PreparedReport p;
    PreparedPage& page = p.pages.emplace_back();
    page.width = width;
    page.height = height;
    PreparedItem& text = page.items.emplace_back();
    text.rect = item;
    text.lines = text.sourceLines = QStringList{"Coffee"};
    text.lineHeight = 4;
    const QString file = dir.filePath(name + ".fp3");
    p.SaveToFile(file);
    return file;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const QRectF onPage(2, 2, 60, 5);
  // The files are written while this table is set up, before any child runs. Layouts and reports
  // may use the same name, such as long, because their endings differ.
  const struct {
    const char* name;
    QString file;
    bool layout;
    const char* refusal;  // part of the message
  } cases[] = {
      {"layout: a page 10 km long", layoutFile("long", [](Report& r) { r.page.height = 1e7; }), true, "page of 80 by 1e+07"},
      {"layout: a page of 1e300 mm", layoutFile("vast", [](Report& r) { r.page.width = 1e300; }), true, "larger than any"},
      {"layout: a negative page", layoutFile("negative", [](Report& r) { r.page.width = -80; }), true, "no size at all"},
      {"layout: a top margin of 100 m", layoutFile("margin", [](Report& r) { r.page.topMargin = 99999; }), true,
       "margins leave no room"},
      {"layout: a negative margin", layoutFile("inside", [](Report& r) { r.page.leftMargin = -50; }), true,
       "margins leave no room"},
      {"layout: a band 100 m high", layoutFile("band", [](Report& r) { r.Band("ReportTitle1").height = 99999; }), true,
       "band ReportTitle1 has a height out of range"},
      {"layout: an object far outside its page",
       layoutFile("far", [](Report& r) { r.Object("Company").left = 90000; }), true, "Company lies outside its page"},
      {"layout: an object of negative size",
       layoutFile("shrunk", [](Report& r) { r.Object("Company").width = -74; }), true, "Company has a size out of range"},
      {"layout: an object of 1e300 mm", layoutFile("tall", [](Report& r) { r.Object("Company").height = 1e300; }),
       true, "Company lies outside its page"},
      {"layout: a font of 100,000 points",
       layoutFile("font", [](Report& r) { r.Object("Company").font.pointSize = 1e5; }), true,
       "Company has a size out of range"},
      {"layout: a bar code's margin of 20,000 modules",
       layoutFile("quiet", [](Report& r) { r.Object("Voucher").quietZone = 20000; }), true,
       "Voucher has a size out of range"},
      {"layout: a frame 1e300 mm wide",
       layoutFile("frame", [](Report& r) { r.Band("ReportTitle1").frame = {FrameAll, ReportLineStyle::Solid, 1e300}; }),
       true, "a frame is 1e+300 mm wide"},
      {"report: a page 10 km long", reportFile("long", 80, 1e7, onPage), false, "page of 80 by 1e+07 mm"},
      {"report: a page of NaN mm", reportFile("nan", nan, 100, onPage), false, "page of nan by 100 mm"},
      {"report: a page of 1e300 mm", reportFile("vast", 80, 1e300, onPage), false, "page of 80 by 1e+300 mm"},
      {"report: a negative page", reportFile("negative", -80, 100, onPage), false, "page of -80 by 100 mm"},
      {"report: an item far outside its page", reportFile("far", 80, 100, QRectF(1e6, 2, 60, 5)), false,
       "an item outside its page"},
      {"report: an item of NaN mm", reportFile("nanitem", 80, 100, QRectF(2, 2, nan, 5)), false,
       "an item outside its page"},
      {"report: an item of 1e300 mm", reportFile("tall", 80, 100, QRectF(2, 2, 60, 1e300)), false,
       "an item outside its page"},
  };
  // Fonts and the drawing machinery set up before the children are made.
  SlipFixture warm;
  warm.report.Prepare().RenderPage(0, 150);
  std::ostringstream table;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const testsupport::RChildRun run = testsupport::RunInChild([&](QByteArray& out) {
      ::alarm(120);  // a drawing that would take for ever ends the child
      try {
        // Loading, preparing and drawing all stand inside the try. The child reports through its
        // exit code and its output: 0 with the message for a refusal, 1 if the page was drawn
        // after all.
        PreparedReport p;
        if (c.layout) {
          Report r;
          r.LoadLayout(c.file);
          p = r.Prepare();
        } else {
          p = PreparedReport::LoadFromFile(c.file);
        }
        p.RenderPage(0, 150);
        out = "drawn";
        return 1;
      } catch (const Exception& e) {
        out = e.Message().toUtf8();
        return 0;
      }
    });
    const QString message = QString::fromUtf8(run.Output);
    EXPECT_EQ(run.ExitCode, 0) << message.toStdString();
    // The message has to name the file by its full path and also give the reason expected for this
    // case, so a refusal for some other reason does not pass.
    EXPECT_TRUE(message.contains(c.file)) << message.toStdString();
    EXPECT_TRUE(message.contains(c.refusal)) << message.toStdString();
    // Peak memory is counted in kilobytes, so the bound is 204,800.
    EXPECT_LT(run.PeakRssKb, 200 * 1024);
    table << c.name << ": " << run.PeakRssKb / 1024 << " MB; " << message.toStdString() << "\n";
  }
  std::cout << table.str();
}

// A roll grows with its rows: a layout within every bound can still make one longer than any printer
// takes. Drawing it is refused with a message, not carried out in memory.
TEST(ReportOutputTest, ARollLongerThanAnyPrinterTakesIsNotDrawn) {
  SlipFixture f;
  // Three records of 4000 mm make 12,000 mm before the other bands are added. The page is one that
  // Prepare accepts, so the refusal has to come from the drawing.
  f.report.Band("MasterData1").height = 4000;
  const PreparedReport p = f.report.Prepare();
  ASSERT_EQ(p.PageCount(), 1);
  ASSERT_GT(p.pages[0].height, 12000);
  // The report is prepared beforehand, so the child does nothing but draw, and its peak shows
  // whether an image was set up before the size was refused.
  const testsupport::RChildRun run = testsupport::RunInChild([&](QByteArray& out) {
    ::alarm(120);
    try {
      p.RenderPage(0, 203);
      out = "drawn";
      return 1;
    } catch (const Exception& e) {
      out = e.Message().toUtf8();
      return 0;
    }
  });
  EXPECT_EQ(run.ExitCode, 0) << run.Output.toStdString();
  EXPECT_TRUE(run.Output.contains("larger than any printer takes")) << run.Output.toStdString();
  EXPECT_LT(run.PeakRssKb, 200 * 1024);
  // A long roll within the bound is drawn whole.
  f.report.Band("MasterData1").height = 1500;
  // Three rows of 1500 mm and the other bands stay under 5000 mm. This is a new report, and the
  // long one in p is not changed by it.
  const PreparedReport three = f.report.Prepare();
  ASSERT_LT(three.pages[0].height, 5000);
  const QImage image = three.RenderPage(0, 100);
  // The height is rounded up to whole dots, so the last part of a dot is not cut off the roll.
  EXPECT_EQ(image.height(), int(std::ceil(DotsFromMm(three.pages[0].height, 100))));
}
