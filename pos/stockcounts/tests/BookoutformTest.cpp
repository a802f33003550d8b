// The move-stock screen on a real store database: a move started for a client, its lines and totals, the
// Add checks, its reference, the CSV export, the move note as PDF, and the screen at each till display.
#include <QtCore/QFile>
#include <QtCore/QLocale>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include "platform/ReportPreview.h"
#include "pos/catalogue/Unit1.h"
#include "pos/core/WriteUnit.h"
#include "pos/core/DBLookupBox.h"
#include "pos/core/GlowButton.h"
#include "pos/stockcounts/BookoutformU.h"
#include "pos/stockservices/tests/StockFixture.h"
#include "testsupport/LayoutCheck.h"

namespace {

using namespace stocktest;

// Runs the pdftotext tool on the file: "-layout" keeps columns side by side as printed, and "-"
// sends the text to standard output. It waits at most 20 seconds. If the tool cannot start, the
// result is an empty string, so checks for expected words fail while checks for absent words still
// pass.
QString PdfText(const QString& file) {
  QProcess p;
  p.start("pdftotext", {"-layout", file, "-"});
  p.waitForFinished(20000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

// Every test starts from the same store: client 44, three products and move 70 with its three
// lines, written straight into the tables. Tests that need an existing move get it through
// Opened(); the one that starts a move builds a bare form instead. The amounts, names and codes
// expected below come from these rows, so changing one here changes expectations in several tests.
class BookoutformTest : public StockServicesTest {
protected:
  void SetUp() override {
    StockServicesTest::SetUp();
    // The expected totals carry a dollar sign and two decimals, which come from the default
    // locale. It is set for the whole process, hence the reset in TearDown.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ExecSql(Sql(), "update YOURINFO set COMPANY = 'Corner Shop'");
    ExecSql(Sql(), "insert into CLIENTDETAILS (CLIENTID, ACCNUMBER, COMPANY, FIRSTNAME, LASTNAME, TEL, "
                   "PHYSICALADDRESS, CITYPH) values (44, 'ACC-44', 'Harbour Cafe', 'Ann', 'Lee', '021 555', "
                   "'1 Quay Road', 'Cape Town')");
    // The values are id, name, quantity on hand, cost price and retail price.
    Add({1, "Cola", 10, "2.5", "10"});
    Add({2, "Crisps", 20, "4", "6.5"});
    Add({3, "Water", 30, "1", "3"});
    ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (1, 1, 'Bar C', '600100')");
    ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (2, 1, 'Stock C', 'COLA-1')");
    // The second 'Stock C' code for Cola lets the move note test tell which of two item codes is
    // printed.
    ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (3, 1, 'Stock C', 'COLA-2')");
    Sheet(5, "Bar move", "stockMoved", "Complete");
    // A move of three lines to the client: two in, one out.
    ExecSql(Sql(), "insert into BOOKOUT (BOOKOUTID, STOCKTAKEID, BOOKOUTDATE, BOOKOUTTIME, CLIENTID, USERID, REFERENCE, "
                   "BOOKOUT_TYPE, ORIGIN, SUPPLIERID) values (70, 5, '2026-03-19', '09:15:00', 44, ?, 'Cafe order', "
                   "'moved', 'user', -1)",
                   {backoffice::kHolder});
    // Each row holds product, quantity, direction and location. The line going out has an empty
    // location.
    const char* lines[][4] = {{"1", "3", "in", "BAR"}, {"2", "2", "in", "BAR"}, {"3", "5", "out", ""}};
    int id = 700;
    for (const auto& l : lines)
      ExecSql(Sql(), "insert into BOOKOUTITEM (BOOKOUTITEM, BOOKOUTID, PRODUCTID, QTY, MOVED, LOCATION) "
                     "values (?, 70, ?, ?, ?, ?)",
              {++id, l[0], l[1], l[2], l[3]});
    Commit();
  }
  void TearDown() override {
    QLocale::setDefault(QLocale::c());
    StockServicesTest::TearDown();
  }
  // The form on move 70 as the move history opens it.
  std::unique_ptr<TBookoutform> Opened() {
    auto f = std::make_unique<TBookoutform>();
    // A failed open is recorded but does not stop the test; the form is still returned.
    EXPECT_TRUE(f->OpenMove(70));
    return f;
  }
};

TEST_F(BookoutformTest, TheLinesAndTheirTotalsCountALineOutUnlessItIsExactlyIn) {
  auto f = Opened();
  EXPECT_EQ(f->Lines.RecordCount(), 3);
  // The two spaces between the first and last name are part of the box's text.
  EXPECT_EQ(f->NameBox->Text(), "Harbour Cafe Ann  Lee");
  EXPECT_EQ(f->CompBox1->Text(), "Harbour Cafe");
  // 3 x 10 + 2 x 6.5 - 5 x 3 and 3 x 2.5 + 2 x 4 - 5 x 1
  EXPECT_EQ(f->Edit2->text(), "$28.00");
  EXPECT_EQ(f->Edit3->text(), "$10.50");

  struct Case {
    QList<QVariantList> rows;  // MOVED, RETAILPRICE, COSTPRICE, QTY
    const char* retail;
    const char* cost;
  };
  // Only the exact text "in" adds; an empty value and "IN" both subtract. In the second case
  // retail is 30 - 4 - 1 = 25 and cost is 7.5 - 1 - 1 = 5.5. The third case shows that rounding
  // comes after multiplying: 3 x 0.3333 = 0.9999 gives $1.00, while a price rounded first would
  // give $0.99.
  const Case cases[] = {
      {{{"in", "10", "2.5", 3.0}, {"", "4", "1", 1.0}}, "$26.00", "$6.50"},
      {{{"in", "10", "2.5", 3.0}, {"IN", "4", "1", 1.0}, {"out", "1", "1", 1.0}}, "$25.00", "$5.50"},
      {{{"in", "0.3333", "0.1111", 3.0}}, "$1.00", "$0.33"},
  };
  TClientDataSet data;
  TDBGrid grid;
  grid.SetDataSet(&data);
  for (const Case& c : cases) {
    data.SetData({"MOVED", "RETAILPRICE", "COSTPRICE", "QTY"}, c.rows);
    QString retail, cost;
    TBookoutform::Get_retailAndCost(retail, cost, &grid);
    EXPECT_EQ(retail, c.retail);
    EXPECT_EQ(cost, c.cost);
  }
  TDBGrid empty;
  // Both strings start as "x", so the empty result proves that a grid without a data set clears
  // them rather than leaving them untouched.
  QString retail = "x", cost = "x";
  TBookoutform::Get_retailAndCost(retail, cost, &empty);
  EXPECT_EQ(retail + cost, "");
  grid.SetDataSet(nullptr);
}

// The same client is clicked three times, and the scripted dialogs answer in this order: cancel,
// blanks, then a real reference. Only the last may write a BOOKOUT row.
TEST_F(BookoutformTest, ChoosingAClientStartsAMoveUnderTheReferenceGiven) {
  TBookoutform f;
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectInput("Enter Stock Transfer Reference", std::nullopt);
  dialogs->ExpectInput("Enter Stock Transfer Reference", QString("   "));
  dialogs->ExpectMessage("Please enter reference");
  dialogs->ExpectInput("Enter Stock Transfer Reference", QString(" Shelf 4 "));
  f.NameBox->SetKeyValue(44);
  f.NameBoxClick();  // cancelled
  f.NameBoxClick();  // blank
  // The one row is move 70 from SetUp, so neither the cancelled nor the blank attempt stored
  // anything, and Add stays hidden.
  EXPECT_EQ(Count("select count(*) from BOOKOUT"), 1);
  EXPECT_TRUE(f.AddButton->isHidden());
  f.NameBoxClick();
  EXPECT_EQ(dialogs->Pending(), 0u);
  const QList<QVariantList> rows = Rows("select BOOKOUTID, STOCKTAKEID, BOOKOUTDATE, CLIENTID, USERID, REFERENCE, "
                                        "BOOKOUT_TYPE, ORIGIN, SUPPLIERID, char_length(GUID) from BOOKOUT where "
                                        "BOOKOUTID <> 70");
  ASSERT_EQ(rows.size(), 1);
  const QVariantList& r = rows.first();
  EXPECT_EQ(f.BookOutID, r[0].toInt());
  EXPECT_EQ(f.CID, 44);
  // The reference keeps its outer spaces, although one made of blanks alone is refused. The length
  // of 38 is a GUID's 36 characters plus its two braces.
  EXPECT_EQ((QStringList{r[1].toString(), r[2].toDate().toString(Qt::ISODate), r[3].toString(), r[4].toString(),
                         r[5].toString(), r[6].toString(), r[7].toString(), r[8].toString(), r[9].toString()}),
            (QStringList{"-1", "2026-03-20", "44", "10", " Shelf 4 ", "moved", "user", "-1", "38"}));
  EXPECT_EQ(f.BIDLabel->text(), r[0].toString());
  EXPECT_EQ(f.DateLabel->text(), "20 Mar 2026");
  EXPECT_EQ(f.UserLabel->text(), "F L");
  EXPECT_EQ(f.refLabel->text(), " Shelf 4 ");
  EXPECT_FALSE(f.AddButton->isHidden());
  EXPECT_EQ(f.CompBox1->KeyInt(), 44) << "both boxes show the client";
}

TEST_F(BookoutformTest, AddNeedsAnOpenMoveAndOpensTheFinderInBookOutMode) {
  auto f = Opened();
  testsupport::ScopedDialogs dialogs;
  // "New", then Add.
  dialogs->ExpectMessage("Please select a client");
  f->New1Click();
  // The two labels are joined into one text here, "N\A" followed by "new".
  EXPECT_EQ(f->BIDLabel->text() + f->refLabel->text(), "N\\Anew");
  EXPECT_TRUE(f->NameBox->Text().isEmpty());
  dialogs->ExpectMessage("Please select a client and enter a reference");
  f->AddButtonClick();
  EXPECT_EQ(dialogs->Pending(), 0u);

  f = Opened();
  // Answering No must end the Add there: no finder is scripted until the next attempt, which
  // answers Yes.
  dialogs->ExpectMessage("Location has not been set. \nStock Movement will be applied to Main Store", platform::mrNo);
  f->AddButtonClick();
  dialogs->ExpectMessage("Location has not been set.", platform::mrYes);
  bool bookOut = false;
  dialogs->ExpectModal("TPriceListForm", [&](platform::Form& finder) {
    auto& p = dynamic_cast<TPriceListForm&>(finder);
    // The flags are read while the finder is open and kept in a local, because the form is only
    // reachable inside this callback.
    bookOut = p.Book_Out_Flag && !p.AddProductFlag;
    return int(platform::mrCancel);
  });
  // Emptied so that $28.00 afterwards can only come from a fresh calculation, which happens even
  // though the finder was cancelled.
  f->Edit2->clear();
  f->AddButtonClick();
  EXPECT_EQ(dialogs->Pending(), 0u);
  EXPECT_TRUE(bookOut);
  EXPECT_EQ(f->Edit2->text(), "$28.00") << "the totals again";
  // The history is a screen of its own; cancelled, the move stays as it was.
  dialogs->ExpectModal("TBookoutOpenForm", [](platform::Form&) { return int(platform::mrCancel); });
  f->SearchButton->click();
}

TEST_F(BookoutformTest, TheFormsServiceShowsItsMoveAgainAfterATransferButNotAfterARequest) {
  auto f = Opened();
  // This line is added behind the open form's back, so the form still shows three. The count
  // reaches four only when the form reads its move again, which makes the refresh visible.
  ExecSql(Sql(), "insert into BOOKOUTITEM (BOOKOUTITEM, BOOKOUTID, PRODUCTID, QTY, MOVED) values (800, 70, 2, 1, 'in')");
  Commit();
  stockcounts::RMoveLine l;
  l.pBatch = "{DOC-9}";
  l.pJobGUID = "{RUN-9}";
  l.pBatchDate = platform::Clock::Now();
  l.pUnit = "unit";
  l.pProductName = "Water";
  l.PID = 3;
  l.Qty = -1;
  l.pBatch_Branch_Status = "pending";
  // The request has to run first: once a transfer has refreshed the form, the count would be four
  // whatever the request did.
  for (const char* kind : {"stockRequest", "stockTransfer"}) {
    l.pStockTakeType = kind;
    RunWriteUnit([&](const QSqlDatabase&) { EXPECT_TRUE(f->Add_Product(l)); });
    EXPECT_EQ(f->Lines.RecordCount(), QString(kind) == "stockRequest" ? 3 : 4) << kind;
  }
  // Water starts at 30 and the line's quantity is -1. Had the request moved stock as well, 28
  // would be left.
  EXPECT_DOUBLE_EQ(Qty(3), 29) << "only the transfer moved stock";
}

TEST_F(BookoutformTest, TheReferenceChangesAndTheLinesExportAsCsv) {
  auto f = Opened();
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectInput("Stock move reference", QString("Cafe order 2"));
  f->Reference1Click();
  EXPECT_EQ(f->refLabel->text(), "Cafe order 2");
  EXPECT_EQ(Scalar("select REFERENCE from BOOKOUT where BOOKOUTID = 70").toString(), "Cafe order 2");

  QTemporaryDir dir;
  const QString file = dir.filePath("MovedStock.CSV");
  f->Selectall1Click();
  dialogs->ExpectSaveFile(file);
  f->ExporttoCSV1Click();
  QFile csv(file);
  ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
  // Either line ending is accepted, and empty parts are dropped so that a final line break does
  // not count as a line.
  const QStringList lines = QString::fromUtf8(csv.readAll()).split(QRegularExpression("\r?\n"), Qt::SkipEmptyParts);
  // One heading line for the move, one with the column names, and three item lines.
  ASSERT_EQ(lines.size(), 5);
  EXPECT_EQ(lines[0], "Move no: 70 19 Mar 2026 Reference: Cafe order 2 Done by: F L");
  EXPECT_EQ(lines[1], "Qty,Item name,Moved,Location,Retail,Cost,Category");
  EXPECT_TRUE(lines[2].startsWith("3,Cola,in,BAR,")) << lines[2].toStdString();
}

TEST_F(BookoutformTest, TheMoveNoteNamesTheClientAndEveryLine) {
  auto f = Opened();
  // A fixed printer list keeps the test independent of the printers on the machine that runs it.
  Form->InstalledPrinters = [] { return QStringList{"Office"}; };
  QTemporaryDir dir;
  const QString pdf = dir.filePath("move.pdf");
  testsupport::ScopedDialogs dialogs;
  // The preview's Save button is clicked from inside the modal callback and asks for a file name
  // in turn, so that answer is scripted before Print1Click starts the chain.
  dialogs->ExpectModal("platform::ReportPreviewForm", [](platform::Form& preview) {
    dynamic_cast<platform::ReportPreviewForm&>(preview).SaveButton->click();
    return int(platform::mrClose);
  });
  dialogs->ExpectSaveFile(pdf);
  f->Print1Click();
  EXPECT_EQ(dialogs->Pending(), 0u);
  const QString text = PdfText(pdf);
  for (const char* expected :
       {"Corner Shop", "Client details", "Acc Num : ACC-44", "Company : Harbour Cafe", "Contact : Ann Lee",
        "1 Quay Road", "Tel : 021 555", "Move stock number", "Cafe order", "Done by", "Retail total", "$28.00",
        "Created Date", "01/03/2026 09:00:00", "Process Date", "02/03/2026 17:45:00", "Location", "Cola", "Crisps",
        "Water", "BAR", "600100", "COLA-2", "Sent & checked by", "Received & checked by", "Print Name", "Signature"})
    EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text.toStdString();
  EXPECT_FALSE(text.contains("COLA-1")) << "the last item code read wins";
  // 4.00 would be the cost price of Crisps.
  EXPECT_FALSE(text.contains("4.00")) << "the cost column is off";

  // Without a client there is no note.
  f->CompBox1->Clear();
  f->NameBox->Clear();
  dialogs->ExpectMessage("Customer details are not available");
  f->Print1Click();
  EXPECT_EQ(dialogs->Pending(), 0u);
}

TEST_F(BookoutformTest, TheScreenFitsEveryTillDisplay) {
  auto f = Opened();
  testsupport::ShowOnEveryDisplay(*f, QSize(900, 600), "move-stock");
}

}  // namespace
