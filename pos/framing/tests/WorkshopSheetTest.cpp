// The workshop sheet: what each band prints for the job on screen, saved or not, read back from the report
// and from its PDF.
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTableWidget>
#include <gtest/gtest.h>

#include "pos/framing/FrameReportU.h"
#include "pos/framing/tests/FrameJobFixture.h"
#include "testsupport/LayoutCheck.h"
#include "testsupport/TestEnv.h"

using framing::TPriceRow;

namespace {

// A price row with just the fields these cases look at; the middle texts stay empty and the last
// is "0".
TPriceRow Line(const QString& description, const QString& type, const QString& total) {
  return {description, type, "", "", "", "", total, "0"};
}

class WorkshopSheetTest : public framingtest::FrameJobTest {};

TEST_F(WorkshopSheetTest, WhatEachBandPrints) {
  // Builds a new sheet on each call, so that a change made by one case cannot reach the next.
  const auto base = [] {
    framing::RWorkshopSheet s;
    s.Company = "FRAME WORKS";
    s.JobPrefix = "FC";
    s.Number = "12";
    s.Mounts = {{"", "ARTWORK SIZE", "5", "6", "7", "8", "12.0", "14.0"}};
    return s;
  };
  const struct {
    const char* what;
    std::function<void(framing::RWorkshopSheet&)> change;
    QString memo;           // the object read back
    QStringList lines;      // its lines
    QStringList absent{};   // texts nowhere on the sheet
  } cases[] = {
      {"an unsaved job is a quotation under the prefix", [](auto& s) { s.Number = "QUOTATION"; }, "ONLabel",
       {"QUOTATION"}},
      {"the prefix heads the number", [](auto&) {}, "FCLabel", {"FC No:"}},
      {"not urgent: no urgency lines", [](auto& s) { s.Urgent = false; }, "CompLabel", {"FRAME WORKS"},
       {"Urgent :", "Due Date :"}},
      {"urgent: the due date", [](auto& s) { s.Urgent = true; s.Due = "2026/02/14"; }, "DueLabel", {"2026/02/14"}},
      {"the price list in its groups",
       [](auto& s) {
         // The groups print in a fixed order whatever the order given: mount, extra, picture,
         // moulding, glass, with an empty line between them. The row with a blank description is
         // dropped in spite of its 9.00. A group without rows still gives its empty line, so a
         // list of moulding and glass alone starts with three.
         s.PriceList = {Line("OAK", "MOULDINGS", "100.00"), Line("CLEAR", "GLASS", "20.00"),
                        Line("NON GLARE", "GLASS", "30.00"), Line("WHITE BOARD", "MOUNT", "15.00"),
                        Line("HANGER", "EXTRA", "5.00"), Line("SUNSET", "PICTURE", "0.00"),
                        Line(" ", "EXTRA", "9.00")};
       },
       "PDMemo", {"WHITE BOARD", "", "HANGER", "", "SUNSET", "", "OAK", "", "CLEAR", "NON GLARE"}},
      {"the totals column beside them",
       [](auto& s) { s.PriceList = {Line("OAK", "MOULDINGS", "100.00"), Line("CLEAR", "GLASS", "20.00")}; },
       "PTMemo", {"", "", "", "100.00", "", "20.00"}},
      {"a mount with only its right border; a numbered empty row left out",
       [](auto& s) {
         // Row 1 has nothing but a right border and still prints its 3 under the artwork's 6. Row
         // 2 has only its number and gives no line.
         s.Mounts << framing::TMountRow{"1", "", "", "3", "", "", "", ""}
                  << framing::TMountRow{"2", "", "", "", "", "", "", ""};
       },
       "RMemo", {"6", "3"}},
      {"mount rows named and numbered",
       [](auto& s) { s.Mounts << framing::TMountRow{"1", "white", "2", "2", "2", "2", "", ""}; }, "MDMemo",
       {"ARTWORK SIZE", "1.  WHITE"}},
      {"float between glass without glass: the band stays empty",
       [](auto& s) {
         // A ticked glass box is not enough: the band needs a GLASS row in the price list, which
         // the base sheet lacks.
         s.FloatBetweenGlass = true;
         s.GlassBoxes = {"CLEAR"};
       },
       "GlassMemo", {}, {"FLOAT between glass"}},
      {"float between glass with glass",
       [](auto& s) {
         // The GLASS row opens the band; the float line comes first and the boxes follow in their
         // order.
         s.PriceList = {Line("CLEAR", "GLASS", "20.00")};
         s.FloatBetweenGlass = true;
         s.GlassBoxes = {"CLEAR", "MIRROR"};
       },
       "GlassMemo", {"FLOAT between glass", "CLEAR", "MIRROR"}},
      {"three products, one without a bar code, stay aligned",
       [](auto& s) {
         // The product without a bar code keeps an empty line, or 333 would move up beside the
         // second product.
         s.Products = {{"A FRAMED", "230.00", "111", "FC12", ""},
                       {"B FRAMED", "240.00", "", "FC12B", ""},
                       {"C FRAMED", "250.00", "333", "FC12C", "X1"}};
       },
       "BarMemo", {"111", "", "333"}},
      {"no products: no product band", [](auto&) {}, "CompLabel", {"FRAME WORKS"}, {"PRODUCT NAME", "SELL PRICE"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    framing::RWorkshopSheet s = base();
    c.change(s);
    platform::Report r = framing::WorkshopSheetReport(s);
    // Stops here when the object is missing, as the next line reads through the pointer.
    ASSERT_TRUE(r.FindObject(c.memo)) << c.memo.toStdString();
    EXPECT_EQ(r.FindObject(c.memo)->Lines(), c.lines);
    // The absent texts are looked for in the whole prepared sheet, not just in the object read
    // back.
    const QString text = r.Prepare().Text();
    for (const QString& absent : c.absent) EXPECT_FALSE(text.contains(absent)) << absent.toStdString();
  }
}

TEST_F(WorkshopSheetTest, TheJobOnScreenPrintsAsItStandsAndIsReadBackFromPdf) {
  Exec("update YOURINFO set COMPANY = 'FRAME WORKS', FCPREFIX = 'FC' where YOURKEY = 1");
  Commit();
  auto f = Job();
  f->Desc_Memo->setPlainText("Sunset by Ann");
  // Not urgent, so the sheet must not hold "Urgent :" further down.
  f->UrgBox->setCurrentText("no");
  f->AddToSGrid("clear", "", "", "", "GLASS", "", framingtest::Money("40"), 0);
  f->CheckBox1->setChecked(true);
  std::vector<platform::PreparedReport> printed;
  // Takes the prepared report in place of an output device. A copy is kept for each call, so the
  // size of the list tells how often something was printed.
  f->WorkshopOutput = [&](const platform::PreparedReport& r, bool) { printed.push_back(r); };
  f->Workshop_Print(false);
  // The code below reads printed[0], so the test cannot go on without it.
  ASSERT_EQ(printed.size(), 1u);
  const QString pdf = testsupport::ScreenshotFolder() + "/framing-workshop-sheet.pdf";
  printed[0].SavePdf(pdf);
  // Reading the text back from the saved file checks the PDF itself and not just the report in
  // memory. The job was never saved, so its number reads QUOTATION.
  const QString text = testsupport::PdfText(pdf);
  for (const char* expected : {"FRAME WORKS", "FRAME CONSTRUCTION", "FC No:", "QUOTATION", "CLIENT DETAILS",
                               "Company : GALLERY", "SUNSET BY ANN", "ARTWORK SIZE", "OAK", "CLEAR", "180.00",
                               "40.00", "INST", "FRAME TOTAL", "TOTAL p/f", "Collected By"})
    EXPECT_TRUE(text.contains(expected, Qt::CaseInsensitive)) << expected << "\n" << text.toStdString();
  EXPECT_FALSE(text.contains("Urgent :"));
  // The glass lines come after the moulding: the last group of the list.
  EXPECT_LT(text.indexOf("OAK"), text.lastIndexOf("CLEAR"));
  // The page is scaled to a width of 1024 in its own proportions, then its top 768 rows are kept,
  // which gives the picture the size of a screen.
  QImage page = printed[0].RenderPage(0, 96);
  EXPECT_TRUE(page.scaled(1024, 1448, Qt::KeepAspectRatio).copy(0, 0, 1024, 768)
                  .save(testsupport::ScreenshotFolder() + "/framing-workshop-sheet.png"));

  // Without a staff member or a client nothing prints.
  printed.clear();
  {
    testsupport::ScopedDialogs d;
    d->ExpectMessage("Please select client");
    // Both client boxes are emptied, since either could still name a client.
    f->NameBox->Clear();
    f->CompBox1->Clear();
    f->Workshop_Print(true);
  }
  {
    testsupport::ScopedDialogs d;
    d->ExpectMessage("Please select \"Construction done by\"");
    // The client is still missing here, yet the message is about the staff member: that check
    // comes first.
    f->StaffBox->Clear();
    f->Workshop_Print(true);
  }
  // The list was cleared after the first print, so neither refused attempt reached the output.
  EXPECT_TRUE(printed.empty());
}

}  // namespace
