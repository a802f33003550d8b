// The purchase order's documents on a real store: the request for quote and the purchase order as they
// print, the company and supplier blocks, the e-mailed PDF with its questions and right, the CSV of the
// processing lines, the label commands, and the preview on each display.
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtGui/QAction>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QPushButton>

#include "platform/ReportPreview.h"
#include "pos/purchasing/PurchaseOrderDocuments.h"
#include "pos/purchasing/PurchaseOrderU.h"
#include "pos/purchasing/tests/PurchaseFixture.h"
#include "testsupport/LayoutCheck.h"

namespace {

using namespace purchasetest;

// Drives the purchase order window on one stored order and reads what comes out: the text of the
// last printed document, files in the temp folder, and notifications caught before they leave.
// SetUp writes the company, supplier, right, order and lines first, since the window built by
// Shown works from them. Dialogs are scripted before the click that opens them, because the click
// does not return until they are answered. A final Pending() of 0 proves that the scripted dialogs
// really appeared.
class PurchaseOrderDocumentTest : public PurchaseTest {
protected:
  void SetUp() override {
    PurchaseTest::SetUp();
    // The window's output goes under the test's own folder; TempFiles looks in the same temp
    // directory for the PDFs.
    Form->theApplocation = Home.Folder();
    QDir().mkpath(Home.Folder() + "temp");
    ExecSql(Sql(), "update YOURINFO set COMPANY = 'Corner Shop', VATREGNO = '4123', TEL = '021 555', FAX = '', "
                   "EMAIL = 'shop@corner.test' where YOURKEY = 1");
    ExecSql(Sql(), "update SUPPLIER set PHYSICALADDRESS = '1 Farm Road', CITYPH = 'Stellenbosch', VATREGNO = 'V77', "
                   "EMAIL = 'orders@fresh.test', CONTACT = 'Ann' where SUPPLIERID = ?",
            {kFresh});
    // Right 70 lets this user send the e-mail without being asked for a code; the e-mail test
    // later switches to a user who lacks it.
    ExecSql(Sql(), "insert into ACCESS (USERID, ACCESSNUMBER) values (?, 70)", {backoffice::kHolder});
    Form->The_UserID = backoffice::kHolder;
    // Pack of six at 10 + 1.50 VAT, and a line without a pack size at 1,000 + 150.
    Document(1, "PO10001");
    Line(1, 1, "Apples", 2, QVariant(), "10", "1.5", 6);
    Line(2, 1, "Tractor tyre", 3, QVariant(), "1000", "150", 0);
    ExecSql(Sql(), "update BOOKOUTITEM set ITEMCODE = 'AP-1' where BOOKOUTITEM = 1");
    // Line only inserts rows and Document stores zero totals, so the header is set by hand to
    // agree with the lines: 2 x 6 x 10 + 3 x 1000 = 3120 before VAT, VAT 18 + 450 = 468, together
    // 3588.
    ExecSql(Sql(), "update BOOKOUT set COST_TOTAL = 3588, VAT_TOTAL = 468, REFERENCE_OTHER = 'INV-9' where BOOKOUTID = 1");
    Commit();
    // Records the notification in Sent in place of delivering it, so tests can count and inspect
    // what would have gone out.
    Form->ServerNotify = [this](const TMainForm::RServerNotify& n) { Sent << n; };
  }

  std::unique_ptr<TfrmPurchaseOrder> Shown() {
    auto f = std::make_unique<TfrmPurchaseOrder>();
    // Set before show(), so that the window already has it when it opens; the events are then
    // processed to let the opening finish before a test acts.
    f->StartIndex = 0;
    f->show();
    QApplication::processEvents();
    return f;
  }
  QStringList TempFiles() const { return QDir(Home.Folder() + "temp").entryList(QDir::Files); }

  testsupport::ScopedDialogs Dialogs;
  QList<TMainForm::RServerNotify> Sent;
};

TEST_F(PurchaseOrderDocumentTest, RequestForQuoteHidesCostsWhileLineVatAndTotalsPrint) {
  const struct {
    const char* type;
    // The request still prints line totals and line VAT, but not the unit costs or the order's own
    // sums 3,120.00, 468.00 and 3,588.00.
    QStringList shown, hidden;
  } cases[] = {
      {"Request For Quote",
       {"Request For Quote", "Total Excl VAT", "Order Total Inc VAT", "18.000", "450.000", "120.00", "3,000.00"},
       {"10.00\n", "1000.00", "3,120.00", "468.00", "3,588.00"}},
      {"Purchase Order",
       {"Purchase Order", "10.00", "1000.00", "18.000", "450.000", "120.00", "3,000.00", "3,120.00", "468.00",
        "3,588.00"},
       {"Request For Quote"}},
  };
  auto f = Shown();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    f->cbReportType->setCurrentText(c.type);
    // The preview opens inside PrintClick, so its answer must be scripted beforehand; the text is
    // read from LastDocument once it has closed.
    Dialogs->ExpectModal("platform::ReportPreviewForm", [](platform::Form&) { return int(platform::mrClose); });
    f->PrintClick();
    const QString text = f->LastDocument.Text();
    for (const QString& s : c.shown) EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
    for (const QString& s : c.hidden) EXPECT_FALSE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
    // The header, the pack sizes (6, and 1 for a line without one) and the company block.
    for (const char* s : {"PO10001", "INV-9", "pending", "AP-1", "Corner Shop", "VAT: V77", "1 Farm Road"})
      EXPECT_TRUE(text.contains(s)) << s;
  }
  // Holds the purchase order, the last case printed. Looking for "6" and "1" among separate lines
  // needs an entire line to match; in the joined text those digits would turn up inside other
  // numbers.
  const QStringList lines = f->LastDocument.TextLines();
  EXPECT_TRUE(lines.contains("6")) << lines.join("|").toStdString();
  EXPECT_TRUE(lines.contains("1")) << "pack size 0 prints 1";
  EXPECT_EQ(Dialogs->Pending(), 0u);
}

TEST_F(PurchaseOrderDocumentTest, CompanyAndSupplierBlocksSkipBlankFieldsAndFallBackToTheStoredName) {
  // The block asks for its fields through a callback, so a map can stand in for the store. A field
  // not in the map yields an empty string and is skipped like the empty fax and the address of
  // spaces, leaving no blank line.
  const QString company = purchasing::CompanyBlock([](const QString& field) {
    const QMap<QString, QString> values{{"Company", "Corner Shop"}, {"VatRegNo", "4123"}, {"Tel", "021 555"},
                                        {"Fax", ""}, {"email", "shop@corner.test"}, {"PhysicalAddress", "  "}};
    return values.value(field);
  });
  EXPECT_EQ(company, "Corner Shop\r\n4123\r\nTEL: 021 555\r\neMail: shop@corner.test");

  // The supplier row exists, so the fallback name passed last is not used.
  const purchasing::RSupplierBlocks known = purchasing::ReadSupplierBlocks(Sql(), kFresh, "ignored");
  EXPECT_EQ(known.Supplier, "Fresh Foods\r\n1 Farm Road\r\nStellenbosch");
  // Unlike the company block, this one starts with an empty line, which puts the VAT number on its
  // second line.
  EXPECT_EQ(known.Supplier2, "\r\nVAT: V77\r\norders@fresh.test\r\nAnn");
  // A document without a supplier key prints the name stored with it in both blocks.
  Document(2, "PO10002", "purchase order", "pending", "user", 0, -1, "Walk-in Farm");
  Commit();
  auto f = Shown();
  f->GetOrders();
  // The report values follow the grid's current row, so the order is found by its reference and
  // made current without relying on the list's order.
  for (int row = 0; row < f->qPending.RecordCount(); ++row)
    if (f->qPending.Value(row, f->qPending.FieldIndex("REFERENCE")).toString() == "PO10002")
      f->DBGrid1->setCurrentIndex(f->DBGrid1->model()->index(row, 0));
  EXPECT_EQ(f->frxPOUserDataSetGetValue("Supplier").toString(), "Walk-in Farm");
  EXPECT_EQ(f->frxPOUserDataSetGetValue("Supplier2").toString(), "Walk-in Farm");
  // No report type was chosen in this test, and costs are then left out.
  EXPECT_EQ(f->frxPOUserDataSetGetValue("showcost").toString(), "no");
}

TEST_F(PurchaseOrderDocumentTest, EmailAsksTheAddressAndSendsOnePdfThatIsThenTheCloudsToDelete) {
  auto f = Shown();
  // Cancelling the address sends nothing and leaves no file.
  Dialogs->ExpectInput("Enter email address", std::nullopt);
  f->EmailClick();
  EXPECT_TRUE(Sent.isEmpty());
  EXPECT_TRUE(TempFiles().isEmpty());
  // No address and no default copy: nothing either.
  Dialogs->ExpectInput("Enter email address", QString(""));
  Dialogs->ExpectMessage("No e mail address was entred", platform::mrNo);
  f->EmailClick();
  EXPECT_TRUE(Sent.isEmpty());
  EXPECT_TRUE(TempFiles().isEmpty());
  // The supplier's address is offered; the file stays when the buyer does not send it now.
  Dialogs->ExpectInput("Enter email address", QString("buyer@fresh.test"));
  Dialogs->ExpectMessage("Would you like to send the purchase order, REF: PO10001 for Supplier: Fresh Foods now?",
                         platform::mrNo);
  f->EmailClick();
  // The last dialog shown is the question whether to send and the one before it is the address
  // prompt, whose preset value comes from the supplier's row.
  EXPECT_EQ(Dialogs->ShownDialogs()[Dialogs->ShownDialogs().size() - 2].value, "orders@fresh.test");
  EXPECT_TRUE(Sent.isEmpty());
  // Stops the test here if the count is wrong, as first() on an empty list is not allowed.
  ASSERT_EQ(TempFiles().size(), 1);
  EXPECT_TRUE(TempFiles().first().startsWith("PurchaseOrder_")) << TempFiles().first().toStdString();
  QFile::remove(Home.Folder() + "temp/" + TempFiles().first());
  Dialogs->ExpectInput("Enter email address", QString("buyer@fresh.test"));
  Dialogs->ExpectMessage("now?", platform::mrYes);
  f->EmailClick();
  ASSERT_EQ(Sent.size(), 1);
  const TMainForm::RServerNotify& n = Sent.first();
  EXPECT_EQ(n.MType, "purchaseOrder");
  EXPECT_EQ(n.Subject, "Purchase Order from Corner Shop");
  EXPECT_EQ(n.Message, "A purchase order was created for Fresh Foods REF: PO10001");
  EXPECT_EQ(n.Email, "buyer@fresh.test");
  ASSERT_EQ(n.Files.size(), 1);
  EXPECT_TRUE(n.Files.first().endsWith(".pdf"));
  EXPECT_FALSE(n.Notify);
  EXPECT_FALSE(n.ByPassFileCheck);
  // The PDF is handed over with the notification and the receiver is told to delete it, so the
  // window must not remove it itself.
  EXPECT_TRUE(n.DeleteFile);
  // A user without the right is asked for another's code; refused, nothing is sent.
  Form->The_UserID = backoffice::kNobody;
  Dialogs->ExpectInput(Prompt(70), std::nullopt);
  f->EmailClick();
  // Still the one notification from the agreed sending above.
  EXPECT_EQ(Sent.size(), 1);
  EXPECT_EQ(Dialogs->Pending(), 0u);
}

TEST_F(PurchaseOrderDocumentTest, ExportCsvWritesEveryProcessingLineAsItsGoldenCopy) {
  auto f = Shown();
  // The export writes the lines loaded here, so the order must be loaded first.
  f->LoadProcessDetail("PO10001", 1);
  const QString file = Home.Folder() + "po.csv";
  Dialogs->ExpectSaveFile(file);
  f->ExportCSV1Click();
  QFile csv(file);
  ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
  // Compared character by character, including column order, line ends and decimals: unit costs
  // carry four and totals two. For Apples 2 x 6 x 10 = 120.00, plus 18.00 VAT gives 138.00.
  // Ordered is blank because the lines were stored without an ordered quantity.
  EXPECT_EQ(QString::fromUtf8(csv.readAll()),
            "PO Product List\r\n"
            "Item name,Category,Item code,In stock,Unit,Pack Size,Ordered,Received,Bonus,Backorder,Current Cost,Diff %,"
            "Ordered Cost,Cost Total,VAT Total,Total,Balance,Markup%,Retail Price,Current Retail,VAT Inc,Item VAT,"
            "Account,Manufacture Number\r\n"
            "Apples,FOOD,AP-1,0,unit,6,,2,,,10.0000,0.00,10.0000,120.00,18.00,138.00,138.00,0,,0.00,yes,1.5000,STOCK,\r\n"
            "Tractor tyre,FOOD,,0,unit,0,,3,,,1000.0000,0.00,1000.0000,0.00,0.00,0.00,138.00,0,,0.00,yes,150.0000,STOCK,"
            "\r\n");
  EXPECT_EQ(Dialogs->Pending(), 0u);
}

TEST_F(PurchaseOrderDocumentTest, LabelsOfSelectedLinesNeedASelectionAndAConfirmation) {
  auto f = Shown();
  f->LoadProcessDetail("PO10001", 1);
  // Makes sure no row is selected, so that the first attempt meets the request to select products.
  f->gridProcess->ClearSelection();
  Dialogs->ExpectMessage("Select one or more products by holding the \"Ctrl\" button");
  f->LabelPrintSelected1->trigger();
  f->gridProcess->SelectBookmark(f->qProcessDetail.VisibleBookmarks().at(1));
  // After No there must be no further dialog; the template message is scripted only for the agreed
  // attempt.
  Dialogs->ExpectMessage("Print the selected labels?", platform::mrNo);
  f->LabelPrintSelected1->trigger();
  // Agreed, the label engine takes over: this store has no label template.
  Dialogs->ExpectMessage("Print the selected labels?", platform::mrYes);
  Dialogs->ExpectMessage("Please use Program Options to select a label template to print");
  f->LabelPrintSelected1->trigger();
  Dialogs->ExpectMessage("Please use Program Options to select a label template to print");
  // This action reaches the label engine without asking for confirmation first.
  f->LabelPrint1->trigger();
  EXPECT_EQ(Dialogs->Pending(), 0u);
}

TEST_F(PurchaseOrderDocumentTest, ThePreviewOfARequestForQuoteFitsEachDisplay) {
  auto f = Shown();
  for (const QSize& size : testsupport::TillDisplays()) {
    SCOPED_TRACE(testsupport::SizeName(size).toStdString());
    QScreen* screen = testsupport::TillScreen(size);
    ASSERT_NE(screen, nullptr);
    // The checks run inside the modal call, while the preview is open. It is moved to the display
    // and its events processed before measuring, so that the layout has settled.
    Dialogs->ExpectModal("platform::ReportPreviewForm", [&](platform::Form& preview) {
      preview.setScreen(screen);
      preview.show();
      QApplication::processEvents();
      // Comparing with an empty list makes a failure print the problems found.
      EXPECT_EQ(testsupport::CheckFits(preview), QStringList());
      if (size == QSize(1024, 768)) testsupport::Screenshot(preview, "purchase-order-document");
      return int(platform::mrClose);
    });
    f->PrintClick();
  }
  EXPECT_EQ(Dialogs->Pending(), 0u);
}

}  // namespace
