// The delivery note and picking slip on a real store database: the items with their item codes, the
// client's address, the company block, the PDF of the A4 note and the printed copies.
#include <QtCore/QDir>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

#include "pos/documents/frmDeliveryNote.h"
#include "pos/entry/tests/EntryFixture.h"
#include "pos/tender/SaleDocuments.h"
#include "testsupport/LayoutCheck.h"

namespace {

using entrytest::kSam;
using tender::TSaleDocumentHooks;

class DeliveryNoteTest : public entrytest::EntryTest {
protected:
  void SetUp() override {
    EntryTest::SetUp();
    ExecSql(Sql(), "update YOURINFO set COMPANY = 'Corner Shop', VATREGNO = '4123', PHYSICALADDRESS = '1 Main Road', "
                   "CITYPH = 'Town', POSTALCODEPH = '2001', TEL = '011 555', EMAIL = 'shop@example.com' where YOURKEY = 1");
    Product({.id = 1, .name = "Bread", .retail = "18.9900", .stockCode = "BR-1", .barCode = "600100"});
    Product({.id = 2, .name = "Milk", .retail = "12.5000", .barCode = "600200"});
    Product({.id = 3, .name = "rounding", .retail = "0.0100", .cost = "0"});
    Product({.id = 4, .name = "Eggs", .retail = "30.0000"});
    ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (-1, 2, 'Cost C', 'CC-2')");
    ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (-1, 2, 'Part N', 'PN-2')");
    ExecSql(Sql(), "insert into CLIENTDETAILS (CLIENTID, COMPANY, FIRSTNAME, LASTNAME, PHYSICALADDRESS, BUILDING, "
                   "CITYPH, POSTALCODEPH, CELL, TEL) values (501, 'Acme', 'Ann', 'Bee', '5 Side St', '', 'Ville', "
                   "'3000', '0821234567', '011 777')");
    MainForm->CommitWork();
    TSaleDocumentHooks::Preview = [this](const platform::PreparedReport& p) { Previewed.push_back(p); };
    TSaleDocumentHooks::Print = [this](const platform::PreparedReport&, const QString& printer, int copies,
                                       const QString&) { Printed.emplace_back(printer, copies); };
    MainForm->InstalledPrinters = [] { return QStringList{"Office", "Slipper"}; };
    Reg.WriteString("Slip", "thermal", "Slipper");
  }
  void TearDown() override {
    TSaleDocumentHooks::Reset();
    EntryTest::TearDown();
  }
  int Sale(std::initializer_list<std::pair<int, int>> lines) {
    SignIn(kSam);
    Cash->New_T(true, "T1");
    for (auto [pid, qty] : lines) Scan(pid, qty);
    EXPECT_TRUE(Cash->addProduct(true, false));
    const int id = Cash->opentable_ID_Var;
    MainForm->CommitWork();
    return id;
  }
  std::vector<platform::PreparedReport> Previewed;
  std::vector<std::pair<QString, int>> Printed;
};

TEST_F(DeliveryNoteTest, ItemsCarryTheirFirstCodeLeaveRoundingOutAndAZeroLineHasNoUnitPrice) {
  const int id = Sale({{1, 1}, {2, 2}, {3, 1}, {4, 1}});
  // A line taken back to nothing stays in the sale with quantity 0.
  ExecSql(Sql(), "update SOLDLINKSTEMP l set l.QUANTITY = 0 where l.OPENTABLEID = ? and l.PRODUCTSSOLDID in "
                 "(select s.PRODUCTSSOLDID from PRODUCTSSOLDTEMP s where s.PRODUCTID = 4)", {id});
  MainForm->CommitWork();
  const delivery::RDocument doc = delivery::LoadDocument(Sql(), id);
  ASSERT_TRUE(doc.Found);
  ASSERT_EQ(doc.Lines.size(), 3u);
  EXPECT_EQ(doc.Lines[0].ItemCode, "BR-1");  // a stock code before a bar code
  EXPECT_EQ(doc.Lines[1].ItemCode, "PN-2");  // a part number before a bar code and a cost code
  EXPECT_EQ(doc.Lines[1].Unit->Format(2), "12.50");
  EXPECT_EQ(doc.Lines[1].Amount.Format(2), "25.00");
  EXPECT_EQ(doc.Lines[2].ItemCode, "");      // no code at all
  EXPECT_FALSE(doc.Lines[2].Unit.has_value());
  EXPECT_FALSE(delivery::LoadDocument(Sql(), 99999).Found);
}

TEST_F(DeliveryNoteTest, AnA4DeliveryNoteForAClientReadsBackFromItsPdf) {
  const int id = Sale({{1, 1}, {2, 2}});
  ExecSql(Sql(), "insert into CLIENTTRANS (TRANSACTIONID, CLIENTID, OPENTABLEID, STATUS, ORDERNUMBER) values (-1, 501, ?, 'debit', 'PO-9')", {id});
  MainForm->CommitWork();
  QFile terms(QDir(MainForm->theApplocation).filePath("files/DeliveryNote.Txt"));
  QDir().mkpath(QFileInfo(terms).absolutePath());
  ASSERT_TRUE(terms.open(QIODevice::WriteOnly));
  terms.write("Goods remain ours until paid.");
  terms.close();

  TfrmDelivery form;
  form.fOpentableID = id;
  form.show();
  EXPECT_EQ(form.lbHeading->text(), "Delivery Note, please confirm client details");
  EXPECT_EQ(form.lbClientName->text(), "Delivery Address For: Acme Ann Bee");
  EXPECT_EQ(form.memDeliveryAddress->toPlainText().remove('\r'), "5 Side St\nVille\n3000\nCell: 0821234567\nTel: 011 777");
  EXPECT_EQ(form.fOrderNumber, "PO-9");
  EXPECT_EQ(form.fClientID, 501);
  form.cbA4->setChecked(true);
  EXPECT_FALSE(form.cbSlipReport->isChecked());
  form.cbPreview->setChecked(true);
  form.memNotes->setPlainText("Back door");
  form.AdvGlowButton2Click();
  ASSERT_EQ(Previewed.size(), 1u);
  QTemporaryDir dir;
  const QString pdf = dir.filePath("note.pdf");
  Previewed[0].SavePdf(pdf);
  QProcess text;
  text.start("pdftotext", {"-layout", pdf, "-"});
  ASSERT_TRUE(text.waitForFinished(20000));
  const QString read = QString::fromUtf8(text.readAllStandardOutput());
  for (const char* expected : {"Delivery Note", "Corner Shop", "VAT Reg No 4123", "Delivery Address For: Acme Ann Bee",
                               "5 Side St", "PO-9", "BR-1", "Bread", "Milk", "25.00", "Total: 43.99", "Back door",
                               "Goods remain ours until paid.", "Delivered By", "Received By"})
    EXPECT_TRUE(read.contains(expected)) << expected << "\n" << read.toStdString();
  // The choice is remembered for the next time.
  form.close();
  TfrmDelivery next;
  next.fOpentableID = id;
  next.show();
  EXPECT_TRUE(next.cbA4->isChecked());
  EXPECT_FALSE(next.cbSlipReport->isChecked());
  EXPECT_TRUE(next.cbPreview->isChecked());
}

TEST_F(DeliveryNoteTest, APickingSlipPrintsItsCopiesOnTheSlipPrinterAndRefusesEmptyDocuments) {
  const int id = Sale({{1, 1}});
  const int onlyRounding = Sale({{3, 1}});
  TfrmDelivery form;
  form.fType = "picking";
  form.fOpentableID = id;
  form.show();
  EXPECT_EQ(form.lbHeading->text(), "Picking Slip, add notes below");
  EXPECT_FALSE(form.memDeliveryAddress->isVisible());
  EXPECT_EQ(form.fClientID, 0);
  EXPECT_EQ(form.DeliveryNoteUserDataasetGetValue("Title").toString(), "Picking Slip");
  for (auto [typed, copies] : {std::pair{"", 1}, std::pair{"abc", 1}, std::pair{"3", 3}, std::pair{"0", 0}})
    EXPECT_EQ(TfrmDelivery::CopiesOf(typed), copies) << typed;
  form.edtCopies->setText("3");
  form.cbPreview->setChecked(false);
  EXPECT_TRUE(form.Print_Document(id, false, 3));
  ASSERT_EQ(Printed.size(), 1u);
  EXPECT_EQ(Printed[0], std::make_pair(QString("Slipper"), 3));
  EXPECT_TRUE(form.LastPages.Text().contains("C: BR-1"));
  EXPECT_TRUE(form.Print_Document(id, false, 0));
  EXPECT_EQ(Printed.size(), 1u);  // no copies printed, the dialog still ends
  Dialogs->ExpectMessage("There is no info for this document");
  EXPECT_FALSE(form.Print_Document(onlyRounding, false, 1));
  Dialogs->ExpectMessage("Document number was not found");
  EXPECT_FALSE(form.Print_Document(99999, false, 1));
}

// A template file with sizes no printer takes is left alone, named in the log: the built-in layout prints.
TEST_F(DeliveryNoteTest, ATemplateWithImpossibleSizesIsLoggedAndTheBuiltInLayoutPrints) {
  const int id = Sale({{1, 1}});
  TfrmDelivery form;
  form.fType = "picking";
  form.fOpentableID = id;
  form.show();
  platform::Report hostile = delivery::SlipLayout();
  hostile.page.topMargin = 99999;
  hostile.SaveLayout(form.SlipTemplateFile());
  static QStringList logged;
  logged.clear();
  const QtMessageHandler previous =
      qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) { logged << m; });
  const bool printed = form.Print_Document(id, false, 1);
  qInstallMessageHandler(previous);
  EXPECT_TRUE(printed);
  ASSERT_EQ(Printed.size(), 1u);
  EXPECT_TRUE(form.LastPages.Text().contains("C: BR-1"));
  ASSERT_EQ(form.LastPages.PageCount(), 1);
  EXPECT_LT(form.LastPages.pages[0].height, 1000);
  ASSERT_EQ(logged.size(), 1) << logged.join("\n").toStdString();
  EXPECT_TRUE(logged[0].contains(form.SlipTemplateFile()) && logged[0].contains("margins"))
      << logged[0].toStdString();
}

TEST_F(DeliveryNoteTest, TheDialogFitsTheTillDisplay) {
  const int id = Sale({{1, 1}});
  TfrmDelivery form;
  form.fOpentableID = id;
  form.show();
  QApplication::processEvents();
  EXPECT_TRUE(testsupport::Fits(form));
  testsupport::Screenshot(form, "DeliveryNote");
}

}  // namespace
