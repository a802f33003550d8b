// The A4 layout's own rules, on the prepared report and on the PDF as pdftotext reads it: headings that
// follow what the filler wrote on one instance filled twice, the sales rep or the page number, the batch
// column only with batch tracking, a document without lines, the record event and the batch "-1".
#include <QtCore/QDir>
#include <gtest/gtest.h>

#include "platform/Registry.h"
#include "platform/Report.h"
#include "pos/documents/InvoiceA4U.h"
#include "testsupport/TestEnv.h"

namespace {

class InvoiceA4LayoutTest : public testsupport::ProgramFolderTest {
protected:
  // Two lines of a document; a weighed one when asked.
  void Fill(TinvoiceA4& inv, bool weighed, const QStringList& delivery) {
    for (const QString& column : TinvoiceA4::ColumnNames()) inv.Control(column).Clear();
    inv.Control("ProductMemo_1").SetLines({"Bread", weighed ? "0.750kg Cheese" : "Milk"});
    inv.Control("QTYMemo").SetLines({"2", weighed ? "0.750" : "1"});
    inv.Control("PriceTMemo").SetLines({"20.00", "15.00"});
    inv.Control("QRMSellBy").SetLines({"", weighed ? "20.00" : ""});
    inv.Control("DeliveryMemo").SetLines(delivery);
    inv.Control("CommentMemo").SetLines({"Goods remain ours until paid"});
  }
  QString Pdf(const platform::PreparedReport& pages, const QString& name) {
    const QString file = Home.Path("temp/" + name + ".pdf");
    QDir().mkpath(Home.Path("temp"));
    pages.SavePdf(file);
    return testsupport::PdfText(file);
  }
  // The top of the first printed text item that reads `text`, in millimetres; -1 when there is none.
  static double TopOf(const platform::PreparedReport& pages, const QString& text) {
    for (const platform::PreparedItem& item : pages.pages.front().items)
      if (item.kind == platform::PreparedItem::Kind::Text && item.sourceLines.contains(text)) return item.rect.top();
    return -1;
  }
  platform::Registry Reg;
};

TEST_F(InvoiceA4LayoutTest, PerUnitAndDeliverToFollowWhatTheFillerWroteOnTheSameInstance) {
  TinvoiceA4 inv;
  const struct {
    bool weighed;
    QStringList delivery;
    bool perUnit, deliverTo;
  } documents[] = {
      {false, {" ", ""}, false, false},  // blanks and line breaks are no text
      {true, {"North", "1 Main Rd"}, true, true},
      {false, {}, false, false},
  };
  int n = 0;
  for (const auto& d : documents) {
    SCOPED_TRACE(n);
    Fill(inv, d.weighed, d.delivery);
    const platform::PreparedReport pages = inv.Prepare();
    EXPECT_EQ(inv.Control("QRLabel15").visible, d.perUnit);
    EXPECT_EQ(inv.Control("QRLabel17").visible, d.deliverTo);
    EXPECT_EQ(pages.Text().contains("Per Unit"), d.perUnit);
    const QString pdf = Pdf(pages, "doc" + QString::number(n++));
    EXPECT_EQ(pdf.contains("Per Unit"), d.perUnit) << pdf.toStdString();
    EXPECT_EQ(pdf.contains("DELIVER TO:"), d.deliverTo);
    EXPECT_TRUE(pdf.contains("Goods remain ours until paid"));
  }
}

TEST_F(InvoiceA4LayoutTest, ThePageNumberTakesThePlaceOfTheSalesRep) {
  TinvoiceA4 inv;
  Fill(inv, false, {});
  inv.Control("RepLabel").text = "Ann";
  platform::PreparedReport pages = inv.Prepare();
  EXPECT_TRUE(pages.Text().contains("Sales Rep"));
  EXPECT_GT(TopOf(pages, "page 1"), 200) << "in the page footer";
  Reg.WriteBool("Statement", "ShowSalesRep", false);
  pages = inv.Prepare();
  EXPECT_FALSE(pages.Text().contains("Sales Rep"));
  EXPECT_FALSE(pages.Text().contains("Ann"));
  const double top = TopOf(pages, "page 1");
  EXPECT_GT(top, 0);
  EXPECT_LT(top, 60) << "in the title's data box";
  EXPECT_EQ(pages.Text().count("page 1"), 1) << "and not in the footer";
  EXPECT_TRUE(Pdf(pages, "norep").contains("page 1"));
}

TEST_F(InvoiceA4LayoutTest, TheBatchColumnPrintsOnlyWithBatchTrackingAndMinusOneIsBlank) {
  TinvoiceA4 inv;
  Fill(inv, false, {});
  inv.Control("QRMBatch").SetLines({"B7", "-1"});
  bool tracking = false;
  inv.BatchTracking = [&tracking] { return tracking; };
  platform::PreparedReport pages = inv.Prepare();
  EXPECT_FALSE(pages.Text().contains("Batch No"));
  EXPECT_FALSE(pages.Text().contains("B7"));
  tracking = true;
  pages = inv.Prepare();
  const QString text = pages.Text();
  EXPECT_TRUE(text.contains("Batch No"));
  EXPECT_TRUE(text.contains("B7"));
  EXPECT_FALSE(pages.TextLines().contains("-1")) << text.toStdString();
  QString batch = "-1";
  TinvoiceA4::QRLBatchPrint(batch);
  EXPECT_EQ(batch, "");
  batch = "B-1";
  TinvoiceA4::QRLBatchPrint(batch);
  EXPECT_EQ(batch, "B-1");
}

TEST_F(InvoiceA4LayoutTest, TheRecordEventFeedsEachLineAndADocumentWithoutLinesStillPrints) {
  TinvoiceA4 inv;
  Fill(inv, true, {});
  inv.Control("PartNMemo").SetLines({"BR1"});  // fewer entries than lines
  inv.QuickRepBeforePrint();
  bool more = false;
  inv.QuickRepNeedData(more);
  ASSERT_TRUE(more);
  EXPECT_EQ(inv.Control("QRLabel4_1").text, "Bread");
  EXPECT_EQ(inv.Control("ItemLabel").text, "BR1");
  EXPECT_EQ(inv.Control("AmountLabel2").text, "20.00");
  inv.Control("PriceTMemo").SetLines({"20.00"});
  inv.QuickRepNeedData(more);
  ASSERT_TRUE(more);
  EXPECT_EQ(inv.Control("QRLabel4_1").text, "0.750kg Cheese");
  EXPECT_EQ(inv.Control("ItemLabel").text, "") << "a column without the entry gives an empty text";
  EXPECT_EQ(inv.Control("AmountLabel2").text, "20.00") << "but the total keeps its last one";
  EXPECT_EQ(inv.Control("QRLSellBy").text, "20.00");
  inv.QuickRepNeedData(more);
  EXPECT_FALSE(more);
  EXPECT_EQ(inv.LineNo, 2);

  for (const QString& column : TinvoiceA4::ColumnNames()) inv.Control(column).Clear();
  inv.Control("TitleLabel").text = "TAX INVOICE";
  const platform::PreparedReport pages = inv.Prepare();
  EXPECT_EQ(inv.LineNo, 0) << "no record at all";
  ASSERT_EQ(pages.PageCount(), 1);
  const QString pdf = Pdf(pages, "empty");
  for (const char* expected : {"TAX INVOICE", "Code", "Goods remain ours until paid", "Print name", "Sub-Total",
                               "VAT Summary", "page 1"})
    EXPECT_TRUE(pdf.contains(expected)) << expected;
}

TEST_F(InvoiceA4LayoutTest, TenderedAndChangeFollowTheSettingOnlyWhenTheFillerShowedThem) {
  TinvoiceA4 inv;
  Fill(inv, false, {});
  for (const bool setting : {true, false}) {
    Reg.WriteBool("Statement", "TenderAmount", setting);
    for (const char* name : {"ALabel", "AmountLabel", "CLabel", "ChangeLabel"}) inv.Control(name).visible = true;
    inv.Control("ChangeLabel").visible = false;  // takes the heading's state
    inv.QuickRepBeforePrint();
    for (const char* name : {"ALabel", "AmountLabel", "CLabel", "ChangeLabel"})
      EXPECT_EQ(inv.Control(name).visible, setting) << name;
  }
  // A filler that hid the heading keeps its own states.
  Reg.WriteBool("Statement", "TenderAmount", true);
  inv.Control("ALabel").visible = false;
  inv.Control("CLabel").visible = true;
  inv.QuickRepBeforePrint();
  EXPECT_FALSE(inv.Control("ALabel").visible);
  EXPECT_TRUE(inv.Control("CLabel").visible);
}

TEST_F(InvoiceA4LayoutTest, SixtyLinesRunOverPagesBetweenLinesWithTheTotalsOnEveryPage) {
  TinvoiceA4 inv;
  QStringList names, totals;
  for (int i = 1; i <= 60; ++i) {
    names << QString("Line item %1").arg(i, 2, 10, QLatin1Char('0'));
    totals << QString::number(i) + ".00";
  }
  inv.Control("ProductMemo_1").SetLines(names);
  inv.Control("PriceTMemo").SetLines(totals);
  inv.Control("TotalLabel").text = "R1830.00";
  const platform::PreparedReport pages = inv.Prepare();
  ASSERT_GE(pages.PageCount(), 2);
  EXPECT_EQ(pages.Text().count("R1830.00"), pages.PageCount());
  // Each line prints once, its total on its own row.
  const QString text = pages.Text();
  for (const QString& name : names) EXPECT_EQ(text.count(name), 1) << name.toStdString();
  for (const platform::PreparedPage& page : pages.pages)
    for (const platform::PreparedItem& item : page.items)
      if (item.kind == platform::PreparedItem::Kind::Text && item.sourceLines.value(0).startsWith("Line item")) {
        EXPECT_LT(item.rect.bottom(), 297 - 20 - 46.6 + 0.1) << "above the page footer";
      }
}

}  // namespace
