// The Manufacture screen's prints and exports on a real store, read back as pdftotext lays the PDF out: the
// formula cost report and quantity-issue sheet of all formulas or the chosen one, the run document of the
// run chosen in the history, the run list of the period, and the two CSV files against golden copies.
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>

#include "platform/ReportPreview.h"
#include "pos/purchasing/ManufactureReports.h"
#include "pos/purchasing/tests/ManufactureFixture.h"
#include "testsupport/TestEnv.h"

namespace {

using namespace manufacturescreen;

// Drives the screen's print and export commands and checks the text that comes out of them. SetUp
// stores two formulas whose figures are easy to work out by hand, and Made adds finished runs.
// Printed and Saved queue the dialog answers before they run a command, because the command opens
// its dialogs while it is still running, and then read the file it wrote. LineWith and Golden
// supply what that text is compared with.
class ManufactureReportsTest : public ManufactureScreenTest {
protected:
  void SetUp() override {
    ManufactureScreenTest::SetUp();
    // The C locale keeps month names and decimal points the same on every machine, as the tests
    // compare whole printed lines.
    QLocale::setDefault(QLocale::c());
    ExecSql(Sql(), "update YOURINFO set COMPANY = 'Corner Bakery'");
    Commit();
    // Flour by the case of 12 at 24.00 (2.00 a kg), eggs at 2.50; and a formula that costs nothing.
    Cake = Formula("Cake mix", kCake);
    FormulaLine(Cake, kFlour, 3, "24.0000", "Flour");
    FormulaLine(Cake, kEggs, 2, "2.5000", "Eggs");
    Free = Formula("Free bread", kBread);
    // A line with product -1 has no stock item behind it. At zero cost it makes the formula's
    // total zero, the case where a share of the total cannot be divided out.
    FormulaLine(Free, -1, 1, "0.0000", "Water");
  }
  // The PDF of the report the command previews, as text.
  QString Printed(const std::function<void()>& command) {
    const QString pdf = Dir.filePath("report.pdf");
    // Tests print more than once to this path, so without the removal a command that saved nothing
    // would pass on the previous report.
    QFile::remove(pdf);
    // The handler runs inside command(), and its click on Save then uses up the save-file answer
    // queued below. The cast to a reference throws if another form opens.
    Dialogs->ExpectModal("platform::ReportPreviewForm", [](platform::Form& f) {
      dynamic_cast<platform::ReportPreviewForm&>(f).SaveButton->click();
      return int(platform::mrClose);
    });
    Dialogs->ExpectSaveFile(pdf);
    command();
    // An answer left in the queue means that the preview or the save dialog never appeared.
    EXPECT_EQ(Dialogs->Pending(), 0u);
    return testsupport::PdfText(pdf);
  }
  // Returns the first line holding the part, so the part must be specific enough to miss earlier
  // lines. Runs of blanks from the column layout shrink to one space, and a missing line comes
  // back as a message that shows up in the failed comparison.
  static QString LineWith(const QString& text, const QString& part) {
    for (const QString& line : text.split('\n'))
      if (line.contains(part)) return line.simplified();
    return "(no line with " + part + ")";
  }
  // The fallback text differs from the one in Saved, so a missing golden copy and a missing export
  // can never compare equal.
  static QString Golden(const QString& name) {
    QFile f(testsupport::SourceFolder() + "/pos/purchasing/tests/golden/" + name);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : "(no golden copy " + name + ")";
  }
  // The CSV file a command saves, and the name the save dialog proposed.
  std::pair<QString, QString> Saved(const std::function<void()>& command) {
    const QString file = Dir.filePath("export.csv");
    QFile::remove(file);
    Dialogs->ExpectSaveFile(file);
    command();
    EXPECT_EQ(Dialogs->Pending(), 0u);
    QFile f(file);
    // Takes the last dialog shown, so the proposed name is right only if the save dialog is the
    // command's final one.
    const QString proposed = Dialogs->ShownDialogs().empty() ? QString() : Dialogs->ShownDialogs().back().proposed;
    return {f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString("(no file)"), proposed};
  }
  // The margin and markup are fixed values that do not follow from value and retail, which shows
  // whether a print uses the stored figures or works them out again.
  void Made(const QString& ref, const QString& created, double qty, const char* value, const char* retail) {
    const int id = Run(ref, kCake, {{kFlour, "Flour", 0.5, "12.0000"}, {-1, "Gas", 1, "3.0000"}}, "produced", false, qty,
                       value);
    ExecSql(Sql(),
            "update MANUFACTURE set MAN_CREATED = ?, MAN_FOR_NAME = 'Cake mix', MAN_RETAIL = ?, MAN_GP = 25, "
            "MAN_MARKUP = 33.3333, MAN_NOTES = ? where MAN_ID = ?",
            {created, retail, QByteArray("Notes of " + ref.toUtf8()), id});
    Commit();
  }

  int Cake = 0, Free = 0;
  // Each test gets its own fixture and so its own folder, which is deleted with it.
  QTemporaryDir Dir;
};

TEST_F(ManufactureReportsTest, TheCostReportCostsAComponentPerCaseItemAndAFreeFormulaAtNoShare) {
  // The formula page values the flour at its whole cost; the report per case item.
  TClientDataSet rows;
  manufacturing::LoadFormulaReport(Sql(), Cake, rows);
  ASSERT_EQ(rows.RecordCount(), 2);
  EXPECT_EQ(Currency::FromVariant(Value(rows, 0, "FORMULA_ITEM_COST")).Format(4), "2.0000");
  auto f = Shown();
  Choose(*f, Cake);
  EXPECT_EQ(Cell(f->gridFormula, 0, "COSTPRICE"), "24.0000");

  const QString text = Printed([&] { f->PrintAllCost1->trigger(); });
  EXPECT_TRUE(text.contains("Manufacturing Formulas")) << text.toStdString();
  EXPECT_TRUE(text.contains("20/03/2026"));
  EXPECT_EQ(LineWith(text, "QTY Unit"), "Cake mix QTY Unit % Of Cost Item Cost");
  // 3 kg at 2.00 is 6.00, and 6.00 of the formula's 11.00 is 54.55%.
  EXPECT_EQ(LineWith(text, "Flour"), "Flour KG 3.00 54.55 6.0000");
  EXPECT_EQ(LineWith(text, "Eggs"), "Eggs UNIT 2.00 45.45 5.0000");
  EXPECT_EQ(LineWith(text, "Produce: Cake"), "Produce: Cake Cost To Produce: 11.00");
  EXPECT_EQ(LineWith(text, "Retail: 100"), "Retail: 100.00 Cost: 10.00");
  EXPECT_EQ(LineWith(text, "Water"), "Water 1.00 0.00 0.0000");
  EXPECT_TRUE(text.contains("Produce: Bread"));

  // The chosen formula alone; without one the command does nothing.
  f->comboFormulaName->Clear();
  f->PrintFormulaCost1->trigger();
  Choose(*f, Free);
  const QString one = Printed([&] { f->PrintFormulaCost1->trigger(); });
  EXPECT_TRUE(one.contains("Free bread"));
  EXPECT_FALSE(one.contains("Cake mix"));
}

TEST_F(ManufactureReportsTest, TheQtyIssueSheetLeavesRoomToWriteOn) {
  auto f = Shown();
  const QString text = Printed([&] { f->PrintAllQtyIssue1->trigger(); });
  EXPECT_EQ(LineWith(text, "Qty Issued"), "Cake mix Qty Issued Actual Used?");
  // Nothing follows the quantity, so both columns named in the heading are left blank.
  EXPECT_EQ(LineWith(text, "Flour"), "Flour KG 3.00");
  EXPECT_TRUE(text.contains("Produce: Cake"));
  EXPECT_FALSE(text.contains("Cost To Produce"));
  Choose(*f, Cake);
  const QString one = Printed([&] { f->PrintFormulaQtyIssue1->trigger(); });
  EXPECT_TRUE(one.contains("Cake mix"));
  EXPECT_FALSE(one.contains("Free bread"));
}

TEST_F(ManufactureReportsTest, TheRunDocumentIsTheRunChosenInTheHistoryAndTheListTotalsThePeriod) {
  Made("MAN10001", "2026-03-20 08:00:00", 4, "40.0000", "120.0000");
  Made("MAN10002", "2026-03-20 09:00:00", 2, "20.5000", "60.2500");
  auto f = Shown();
  ASSERT_EQ(f->qHistory.RecordCount(), 2);
  // Row 1 is MAN10001, the earlier run; the later one is listed above it.
  f->gridHistory->setCurrentIndex(f->gridHistory->model()->index(1, 0));
  // The run page holds the other run.
  f->edtManNumber->setText("MAN10002");
  f->LoadRun("MAN10002");
  const QString doc = Printed([&] { f->btnPrintItem->click(); });
  EXPECT_TRUE(doc.contains("Corner Bakery")) << doc.toStdString();
  EXPECT_TRUE(doc.contains("Reference: MAN10001"));
  EXPECT_FALSE(doc.contains("MAN10002"));
  EXPECT_EQ(LineWith(doc, "Produced:"), "Cake Produced: 4");
  EXPECT_EQ(LineWith(doc, "Yield:"), "Formula: Cake mix Yield: No");
  EXPECT_TRUE(doc.contains("Date: 20/03/2026 08:00:00"));
  // This is the value stored with the run, not the sum of its lines, which would be 48.00 + 12.00
  // = 60.00.
  EXPECT_TRUE(doc.contains("Cost: 40.00"));
  EXPECT_TRUE(doc.contains("Retail Value: 120.00"));
  EXPECT_EQ(LineWith(doc, "Per Unit"), "Formula Actual Item Type Per Unit Cost");
  // 0.5 for one unit becomes 2 for the 4 produced, and 12.0000 per unit becomes 48.0000.
  EXPECT_EQ(LineWith(doc, "Flour"), "0.5 2 Flour fixed cost 12.0000 48.0000");
  EXPECT_TRUE(doc.contains("Notes of MAN10001"));

  const QString list = Printed([&] { f->btnProductionList->click(); });
  EXPECT_TRUE(list.contains("For Period: From 19 Mar 2026 to 21 Mar 2026")) << list.toStdString();
  EXPECT_EQ(LineWith(list, "Markup%"), "Qty Formula Product Cost GP% Markup% Retail");
  EXPECT_EQ(LineWith(list, "20.50"), "2 Cake mix Cake 20.50 25.00 33.33 60.25");
  // The totals row adds 4 + 2 made, 40.00 + 20.50 cost and 120.00 + 60.25 retail, with no total
  // for the percentages.
  EXPECT_EQ(LineWith(list, "180.25"), "6 60.50 180.25");
}

TEST_F(ManufactureReportsTest, BothCsvFilesMatchTheirGoldenCopies) {
  auto f = Shown();
  const auto [all, allName] = Saved([&] { f->ExportFormulas1->trigger(); });
  EXPECT_EQ(allName, "Formulas.CSV");
  EXPECT_EQ(all, Golden("Formulas.CSV"));
  EXPECT_TRUE(f->qFormulaReport.IsEmpty()) << "the export closes its query";

  Choose(*f, Cake);
  const auto [lines, linesName] = Saved([&] { f->ExportToCSV1->trigger(); });
  EXPECT_EQ(linesName, "ManufactureFormula.CSV");
  EXPECT_EQ(lines, Golden("ManufactureFormula.CSV"));

  // Nothing to export: no file, no dialog.
  ExecSql(Sql(), "delete from FORMULA_BOM");
  Commit();
  // Chosen again after the delete, so that the export meets a formula without lines.
  Choose(*f, Cake);
  Dialogs->ExpectMessage("No rows are selected to export");
  f->ExportToCSV1->trigger();
  EXPECT_EQ(Dialogs->Pending(), 0u);
}

}  // namespace
