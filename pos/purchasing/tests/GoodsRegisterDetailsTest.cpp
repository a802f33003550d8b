// The register's detail lists on a fixture store: the serial-number view and the serial and barcode grids
// that follow the current line, the serial editor and "Find Invoice", the exchange wizard's export list and
// its "Remove", the statement date, the report sent to the cloud, the search panel's Print and the
// inventory screen.
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <gtest/gtest.h>

#include "pos/core/DBLookupBox.h"
#include "pos/purchasing/GoodsRecievedU.h"
#include "pos/purchasing/tests/GoodsRegisterFixture.h"
#include "pos/settings/SelectDateU.h"
#include "pos/stockservices/SNFU.h"
#include "testsupport/ScriptedDialogs.h"

namespace {

using namespace goodsregister;

// Checks the lists around the register's main grid and the commands that start from them, through
// the form's own controls and handlers. SetUp adds two barcodes, three serial numbers and right 37
// to the fixture's store; Opened gives a form with its first view loaded, and Choose and Pick
// stand for the user's choice of supplier and line. The form keeps its state in St, where place
// tells which view is running, Selectedgrid which grid is addressed and PostFlag that headers are
// shown. TearDown clears the hooks that tests set on Form.
class GoodsRegisterDetailsTest : public GoodsRegisterTest {
protected:
  void SetUp() override {
    GoodsRegisterTest::SetUp();
    ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (-1, 1, 'Cost C', 'BIN-7')");
    ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (-1, 2, 'Bar C', '600100')");
    // Two serials carry INV-1, one for each product, and Croissant's other one carries INV-0, so a
    // list by invoice can be told from a list by product. Only SN-A1 has a sale, 77.
    const struct {
      int id, product;
      const char *serial, *invoice;
      int sale;
    } serials[] = {{1, 1, "SN-A1", "INV-1", 77}, {2, 2, "SN-B2", "INV-1", 0}, {3, 1, "SN-C3", "INV-0", 0}};
    for (const auto& s : serials)
      ExecSql(Sql(), "insert into SNLINK (SNLINKID, PRODUCTID, SERIALNUMBER, INVOICENO, OPENTABLEID) values (?, ?, ?, ?, ?)",
              {s.id, s.product, s.serial, s.invoice, s.sale});
    ExecSql(Sql(), "insert into ACCESS (USERID, ACCESSNUMBER) values (?, 37)", {backoffice::kHolder});
    Commit();
  }
  // Clears up before the base class does. A test may leave ServerNotify holding references to its
  // own locals, which are gone by now, so the hook must not outlive the test; the global pointer
  // is nulled so that nothing reaches the deleted form through it.
  void TearDown() override {
    delete GoodsRecievedForm;
    GoodsRecievedForm = nullptr;
    Form->ServerNotify = nullptr;
    Form->InstalledPrinters = {};
    GoodsRegisterTest::TearDown();
  }
  std::unique_ptr<TGoodsRecievedForm> Opened() {
    auto f = std::make_unique<TGoodsRecievedForm>();
    f->DoFormShow();
    return f;
  }
  // findData gives -1 for a key that isn't in the box, and index -1 clears the choice, so a wrong
  // key shows up as no selection.
  static void Choose(QComboBox* box, const QVariant& key) { box->setCurrentIndex(box->findData(key)); }
  // The user puts the register grid's cursor on the line `goodsID`.
  static void Pick(TGoodsRecievedForm& f, int goodsID) {
    // Moves the grid's cursor and not the data set's, so the tests also cover the link from one to
    // the other. The position in VisibleBookmarks is the grid's row number.
    const int field = f.GoodsData.FieldIndex("GoodsID");
    const QList<int>& rows = f.GoodsData.VisibleBookmarks();
    for (int i = 0; i < rows.size(); ++i)
      if (f.GoodsData.Value(rows[i], field).toInt() == goodsID) {
        f.GoodsGrid->setCurrentIndex(f.GoodsGrid->model()->index(i, 1));
        return;
      }
    // FAIL returns from this function only, which must therefore be void; the calling test runs on
    // with the old line current.
    FAIL() << "no line " << goodsID;
  }
  static QStringList Captions(const TDBGrid& g) {
    QStringList c;
    for (const TColumn& col : g.Columns)
      if (!col.FieldName.isEmpty()) c << col.Caption;
    return c;
  }
  QString PortStatus(int goodsID) {
    return Scalar("select PORTSTATUS from GOODSRECIEVED where GOODSID = ?", {goodsID}).toString();
  }
};

TEST_F(GoodsRegisterDetailsTest, TheSerialSearchListsWhoCarriesTheNumberInTheSerialGrid) {
  auto f = Opened();
  const QStringList today = Show(f->GoodsData, {"InvoiceNo"});
  // Blanks around the number and its case don't matter: " sn-a1 " finds SN-A1.
  f->SerialEdit->setText(" sn-a1 ");
  f->SerialEdit->returnPressed();
  EXPECT_EQ(f->St.place, 14);
  EXPECT_EQ(Show(f->SNData, {"SerialNumber", "ProductName", "InvoiceNo", "OpentableID"}),
            QStringList{"SN-A1|Croissant|INV-1|77"});
  EXPECT_FALSE(f->SNGrid->isHidden()) << "the result is shown";
  EXPECT_EQ(f->StockCodes1->text(), "View Payment Details");
  EXPECT_EQ(Show(f->GoodsData, {"InvoiceNo"}), today) << "the register's grid keeps its view";

  // Re-running the view runs the serial search again; an unknown number lists nothing.
  f->SerialEdit->setText("SN-ZZ");
  f->SortGoods();
  EXPECT_EQ(f->SNData.RecordCount(), 0);
  EXPECT_EQ(f->St.place, 14);
}

TEST_F(GoodsRegisterDetailsTest, TheGridsFollowTheCurrentLineButNotAHeader) {
  auto f = Opened();
  EXPECT_EQ(f->StockCodes1->text(), "View Stock Codes");
  EXPECT_EQ(f->Barcodes1->text(), "View Barcodes");
  // The two commands are toggles: the first run shows the grids and swaps the captions; the
  // second, at the end of the test, hides them and brings the payment panel back.
  f->StockCodes1Click();
  f->Barcodes1Click();
  EXPECT_EQ(f->StockCodes1->text(), "View Payment Details");
  EXPECT_EQ(f->Barcodes1->text(), "Hide Barcodes");
  EXPECT_TRUE(f->AgePanel->isHidden());
  EXPECT_TRUE(f->PayTotalLabel->isHidden());
  EXPECT_TRUE(f->Pay_Edit->isHidden());
  EXPECT_TRUE(f->StLabel->isHidden());
  EXPECT_EQ(f->AgePanel->windowTitle(), "Product serial numbers");

  f->InvEdit->setText("inv-1");
  Choose(f->SupplierBox, kBeta);
  f->RefreshView();  // lines 1, 2 (ACME FOODS) and 3 (BETA SUPPLIES)
  const struct {
    int line;
    QStringList barcodes, serials;
  } cases[] = {
      {2, {"600100|Bar C"}, {"SN-A1", "SN-B2"}},
      {3, {"SC-CRO|Stock C", "BIN-7|Bin"}, {"SN-A1", "SN-B2"}},  // another supplier's "inv-1"
      {1, {"SC-CRO|Stock C", "BIN-7|Bin"}, {"SN-A1", "SN-B2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Pick(*f, c.line);
    EXPECT_EQ(f->GoodsData.FieldValue("GoodsID").toInt(), c.line) << "the grid's cursor is the current line";
    // Set to another grid first, so that the 1 checked below has to come from ShowStockCode.
    f->St.Selectedgrid = 2;
    f->ShowStockCode();
    EXPECT_EQ(f->St.Selectedgrid, 1);
    EXPECT_EQ(Show(f->BarcodeData, {"Barcode", "Type"}), c.barcodes);
    EXPECT_EQ(Show(f->SNData, {"SerialNumber"}), c.serials);
  }
  f->InvEdit->setText("INV-0");
  f->RefreshView();
  f->ShowStockCode();
  EXPECT_EQ(Show(f->SNData, {"SerialNumber"}), QStringList{"SN-C3"});
  EXPECT_EQ(Show(f->BarcodeData, {"Barcode"}), QStringList{"600100"});

  // Headers name no product: the grids stay as they were.
  f->AllClick();
  f->ShowStockCode();
  EXPECT_EQ(Show(f->SNData, {"SerialNumber"}), QStringList{"SN-C3"});

  f->StockCodes1Click();
  f->Barcodes1Click();
  EXPECT_EQ(f->StockCodes1->text(), "View Stock Codes");
  EXPECT_EQ(f->Barcodes1->text(), "View Barcodes");
  EXPECT_TRUE(f->SNGrid->isHidden());
  EXPECT_TRUE(f->BarcodeGrid->isHidden());
  EXPECT_FALSE(f->AgePanel->isHidden());
  EXPECT_EQ(f->AgePanel->windowTitle(), "Payments Made to Suppliers");
}

TEST_F(GoodsRegisterDetailsTest, TheSerialGridOpensTheEditorOnItsRowAndFindsItsInvoice) {
  auto f = Opened();
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("No information available");
    f->SNFindInvoiceClick();
    EXPECT_EQ(dialogs->Pending(), 0u);
  }
  {
    // Nothing listed: the editor opens on every serial number.
    testsupport::ScopedDialogs dialogs;
    // Starts at -1, as a 0 couldn't tell an editor that never opened from one with an empty list.
    int listed = -1;
    dialogs->ExpectModal("TSNForm", [&](platform::Form& d) {
      listed = int(static_cast<TSNForm&>(d).Serials().size());
      return int(platform::mrCancel);
    });
    f->Edit3Click();
    EXPECT_EQ(dialogs->Pending(), 0u);
    EXPECT_EQ(listed, 3);
  }
  f->SerialEdit->setText("SN-C3");
  f->SerialGoClick();
  {
    testsupport::ScopedDialogs dialogs;
    QString serial, invoice;
    int product = 0;
    dialogs->ExpectModal("TSNForm", [&](platform::Form& d) {
      auto& sn = static_cast<TSNForm&>(d);
      product = sn.ProductBox->KeyInt();
      serial = sn.SNEdit->text();
      invoice = sn.GInvEdit->text();
      return int(platform::mrCancel);
    });
    f->SNGrid->doubleClicked(f->SNGrid->model()->index(0, 0));
    EXPECT_EQ(dialogs->Pending(), 0u);
    EXPECT_EQ(product, 1);
    EXPECT_EQ(serial, "SN-C3") << "the row chosen, not the product's first serial";
    EXPECT_EQ(invoice, "INV-0");
  }
  f->SNFindInvoiceClick();
  EXPECT_EQ(f->InvEdit->text(), "INV-0");
  EXPECT_EQ(f->St.place, 16);
  EXPECT_EQ(Show(f->GoodsData, {"GoodsID"}), QStringList{"5"});

  // Without right 37 the editor does not open.
  ExecSql(Sql(), "delete from ACCESS where USERID = ? and ACCESSNUMBER = 37", {backoffice::kHolder});
  Commit();
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectInput("Enter a user code", std::nullopt);
  f->Edit3Click();
  EXPECT_EQ(dialogs->Pending(), 0u);
}

TEST_F(GoodsRegisterDetailsTest, TheExportListTakesEachSource) {
  ExecSql(Sql(), "update GOODSRECIEVED set PORTSTATUS = 'EXPORT' where GOODSID in (5, 2)");
  ExecSql(Sql(), "insert into RELATEDSUPPP (RELATEDSUPPPID, PRODUCTID, SUPPLIERID) values (1, 1, 2)");
  ExecSql(Sql(), "insert into RELATEDSUPPP (RELATEDSUPPPID, PRODUCTID, SUPPLIERID) values (2, 1, 1)");
  // Sale 500 is closed; sale 501 still has its lines in the current period (and, stale, in the closed set).
  const struct {
    const char *lines, *links;
    int line, sale, product;
    const char* name;
  } sold[] = {{"PRODUCTSSOLD", "SOLDLINKS", 900, 500, 1, "Croissant"},
              {"PRODUCTSSOLDTEMP", "SOLDLINKSTEMP", 901, 501, 2, "Flour"},
              {"PRODUCTSSOLD", "SOLDLINKS", 902, 501, 1, "Croissant"}};
  for (const auto& s : sold) {
    ExecSql(Sql(), QString("insert into %1 (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, SUPPID, CATEGORIE, RETAILPRICE) "
                           "values (?, ?, ?, 1, 'FOOD', 20)").arg(s.lines),
            {s.line, s.product, s.name});
    ExecSql(Sql(), QString("insert into %1 (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, EXCL, TOTAL, USERID, "
                           "COMMENT, SELLTIME) values (?, ?, ?, 2, 30, 34.5, ?, 'sale', '2026-03-19 09:00:00')").arg(s.links),
            {s.line, s.sale, s.line, backoffice::kHolder});
  }
  Commit();
  auto f = Opened();
  const QStringList registerColumns = Captions(*f->GoodsGrid);
  // Which source is read depends on the two numbers: both 0 gives the register lines marked
  // EXPORT, a product gives one row for each of its related suppliers, and a sale gives its sold
  // lines. The last two leave GoodsID blank. The sold Flour shows FOOD, the category on the sale's
  // line, where the register's Flour shows DRY GOODS. Sale 502 was never stored and gives an empty
  // list.
  const struct {
    int invoice, product;
    QStringList rows;
  } cases[] = {
      {0, 0, {"2|Flour|ACME FOODS|DRY GOODS", "5|Flour|ACME FOODS|DRY GOODS"}},
      {0, 1, {"|Croissant|ACME FOODS|FOOD", "|Croissant|BETA SUPPLIES|FOOD"}},
      {500, 0, {"|Croissant|ACME FOODS|FOOD"}},
      {501, 0, {"|Flour|ACME FOODS|FOOD"}},
      {502, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QString("sale %1, product %2").arg(c.invoice).arg(c.product).toStdString());
    f->St.GinvNoToExport = c.invoice;
    f->St.GproductToExport = c.product;
    f->LoadExportList();
    EXPECT_EQ(Show(f->ExportData, {"GoodsID", "ProductName", "CompanyName", "Category"}), c.rows);
    EXPECT_EQ(f->St.Selectedgrid, 2);
    EXPECT_EQ(Captions(*f->ExportGrid).value(1), "Description") << "the line layout, on the export list";
    EXPECT_EQ(Captions(*f->GoodsGrid), registerColumns) << "the register's grid keeps its columns";
    EXPECT_TRUE(f->St.PostFlag) << "and its header layout";
  }
  // The queued-items list is the third grid the column setter addresses.
  const QStringList exportColumns = Captions(*f->ExportGrid);
  // Selectedgrid picks the grid that SetTotalGrid lays out, so the other two are compared with
  // their captions taken before.
  f->St.Selectedgrid = 3;
  f->SetTotalGrid();
  EXPECT_EQ(Captions(*f->PortGrid), (QStringList{"Supplier", "Total", "VAT", "Total incl"}));
  EXPECT_EQ(Captions(*f->ExportGrid), exportColumns);
  EXPECT_EQ(Captions(*f->GoodsGrid), registerColumns);

  // The user who captured the line goes with it.
  ExecSql(Sql(), "update GOODSRECIEVED set USERID = ? where GOODSID = 2", {backoffice::kHolder});
  Commit();
  f->St.GinvNoToExport = 0;
  f->St.GproductToExport = 0;
  f->LoadExportList();
  const QString holder = Scalar("select FIRSTNAME from USERS where USERID = ?", {backoffice::kHolder}).toString();
  // Guards the next check: value(0) of an empty list is an empty string, which would equal an
  // empty name.
  ASSERT_FALSE(holder.isEmpty());
  EXPECT_EQ(Show(f->ExportData, {"FirstName"}).value(0), holder);
}

TEST_F(GoodsRegisterDetailsTest, RemoveTakesTheChosenLineOffTheListAndLeavesASentOne) {
  ExecSql(Sql(), "update GOODSRECIEVED set PORTSTATUS = 'EXPORT' where GOODSID in (1, 2, 5)");
  Commit();
  auto f = Opened();
  f->LoadExportList();
  f->ExportData.SetRecNo(2);
  f->RemoveExportClick();
  EXPECT_EQ(PortStatus(2), "NONE");
  EXPECT_EQ(PortStatus(1), "EXPORT");
  EXPECT_EQ(Show(f->ExportData, {"GoodsID"}), (QStringList{"1", "5"}));

  // Another till has sent line 5 meanwhile: it stays sent, and the list shows what is left.
  ExecSql(Sql(), "update GOODSRECIEVED set PORTSTATUS = 'DONE', PORTGROUP = 'B1' where GOODSID = 5");
  Commit();
  f->ExportData.SetRecNo(2);
  f->RemoveExportClick();
  EXPECT_EQ(PortStatus(5), "DONE");
  EXPECT_EQ(Show(f->ExportData, {"GoodsID"}), QStringList{"1"});

  // A sale's lines carry no register line: nothing to remove.
  f->St.GinvNoToExport = 999;
  f->LoadExportList();
  testsupport::ScopedDialogs dialogs;
  f->RemoveExportClick();
  EXPECT_EQ(PortStatus(1), "EXPORT");
}

TEST_F(GoodsRegisterDetailsTest, TheStatementDateIsOneDayStoredForTheChosenSupplier) {
  auto f = Opened();
  const QString before = f->StLabel->text();
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Please select a supplier");
    f->EditStDate();
    EXPECT_EQ(dialogs->Pending(), 0u);
  }
  f->show();  // showing loads the look-ups afresh
  // Chosen after show(), because reloading the look-ups could drop an earlier choice.
  Choose(f->SupplierBox, kBeta);
  {
    // A click on the label opens it; the right button only offers the pop-up menu. Cancel changes nothing.
    testsupport::ScopedDialogs dialogs;
    // Clicked before a picker is queued, so a dialog opened by the right button wouldn't find an
    // answer waiting.
    QTest::mouseClick(f->StLabel, Qt::RightButton);
    dialogs->ExpectModal("TSelectDateForm", [](platform::Form&) { return int(platform::mrCancel); });
    QTest::mouseClick(f->StLabel, Qt::LeftButton);
    EXPECT_EQ(dialogs->Pending(), 0u);
  }
  EXPECT_EQ(f->StLabel->text(), before);
  EXPECT_TRUE(Scalar("select STDATE from SUPPLIER where SUPPLIERID = 2").toString().isEmpty());
  {
    testsupport::ScopedDialogs dialogs;
    bool oneDay = false;
    dialogs->ExpectModal("TSelectDateForm", [&](platform::Form& d) {
      auto& picker = static_cast<TSelectDateForm&>(d);
      // Checked inside the handler, while the picker is open: the single-day controls must be on
      // and those for a period, month or year off.
      oneDay = picker.DatePicker->isEnabled() && picker.BitBtn3->isEnabled() && !picker.FromPicker->isEnabled() &&
               !picker.ToPicker->isEnabled() && !picker.YearEdit->isEnabled() && !picker.MonthComboBox->isEnabled() &&
               !picker.BitBtn2->isEnabled() && !picker.MonthButton->isEnabled();
      picker.StartDate = QDateTime(QDate(2026, 3, 15), QTime(0, 0));
      return int(platform::mrOk);
    });
    f->EditStDate();
    EXPECT_TRUE(oneDay);
  }
  // Just the day of the month is stored: 15 March becomes 15, and the supplier's statement date is
  // worked out from it.
  EXPECT_EQ(Scalar("select STDATE from SUPPLIER where SUPPLIERID = 2").toString().trimmed(), "15");
  EXPECT_EQ(Scalar("select STDATE from SUPPLIER where SUPPLIERID = 1").toString(), QString());
  // The age bands are worked out again from the stored day: the label shows the supplier's statement date.
  const QDate statement = Form->get_stDate_supplier(kBeta);
  EXPECT_EQ(statement.day(), 15);
  EXPECT_EQ(f->St.Set_Date.date(), statement);
  EXPECT_EQ(f->StLabel->text(), "ST Date: " + QLocale().toString(statement, QLocale::ShortFormat));
}

TEST_F(GoodsRegisterDetailsTest, TheReportGoesToTheCloudAsThePrintedInvoice) {
  QList<TMainForm::RServerNotify> sent;
  QString printed;
  // The PDF is read inside the hook because the notice has DeleteFile set, so the file may be gone
  // by the time the command returns.
  Form->ServerNotify = [&](const TMainForm::RServerNotify& n) {
    sent << n;
    if (!n.Files.isEmpty()) printed = PdfText(n.Files.first());
  };
  auto f = Opened();
  Choose(f->SupplierBox, kAcme);
  f->InvEdit->setText("INV-1");
  f->RefreshView();
  ASSERT_EQ(f->St.place, 13);
  f->SendToVosk1Click();
  ASSERT_EQ(sent.size(), 1);
  const TMainForm::RServerNotify& n = sent.first();
  EXPECT_EQ(n.MType, "purchaseOrder");
  EXPECT_EQ(n.Subject, Form->Get_CompInfo("Company") + " Goods received Inv INV-1");
  EXPECT_EQ(n.Message, " for Supplier: ACME FOODS");
  ASSERT_EQ(n.Files.size(), 1);
  EXPECT_EQ(QFileInfo(n.Files.first()).fileName(), "GoodsReceived_INVINV-1_20Mar2026_103000.pdf");
  EXPECT_EQ(QFileInfo(n.Files.first()).absolutePath(), QDir::cleanPath(Form->TempFolder()));
  EXPECT_TRUE(n.Email.isEmpty());
  EXPECT_FALSE(n.Notify);
  EXPECT_FALSE(n.ByPassFileCheck);
  EXPECT_TRUE(n.DeleteFile);
  for (const char* s : {"From supplier", "ACME FOODS", "INV-1", "Croissant", "Flour"})
    EXPECT_TRUE(printed.contains(s)) << s << "\n" << printed.toStdString();

  // An empty grid sends nothing.
  f->InvEdit->setText("NONE-SUCH");
  f->RefreshView();
  f->SendToVosk1Click();
  EXPECT_EQ(sent.size(), 1);
}

TEST_F(GoodsRegisterDetailsTest, TheReportFileStaysInItsFolderWhateverTheNumber) {
  const QString folder = QDir(Home.Folder()).filePath("temp/");
  const QDateTime at(QDate(2026, 3, 20), QTime(10, 30, 5));
  // A ".." and a slash each become one underscore, so "../../" gives four; in "A\B:C*?" each of
  // the four characters that aren't letters gives one. The last underscore before 20Mar belongs to
  // the name's pattern, which is why C is followed by three.
  const struct {
    const char *number, *name;
  } cases[] = {{"INV-1", "GoodsReceived_INVINV-1_20Mar2026_103005.pdf"},
               {"../../etc/x", "GoodsReceived_INV____etc_x_20Mar2026_103005.pdf"},
               {"A\\B:C*?", "GoodsReceived_INVA_B_C___20Mar2026_103005.pdf"}};
  for (const auto& c : cases) {
    const QString file = TGoodsRecievedForm::VoskReportFile(folder, c.number, at);
    EXPECT_EQ(QFileInfo(file).fileName(), c.name) << c.number;
    // absolutePath() ends without a slash, so one is added to match folder; equality means that
    // the number's path parts didn't lead out of it.
    EXPECT_EQ(QFileInfo(file).absolutePath() + "/", folder) << c.number;
  }
}

TEST_F(GoodsRegisterDetailsTest, TheSearchPanelPrintPreviewsTheCurrentInvoicesLines) {
  // Gives the program one printer, so the result doesn't depend on those of the machine running
  // the test.
  Form->InstalledPrinters = [] { return QStringList{"Office"}; };
  auto f = Opened();
  // Stops on the first header numbered INV-1, which leaves it current for the Print button; the
  // loop needs no other body.
  for (f->GoodsData.First(); !f->GoodsData.Eof(); f->GoodsData.Next())
    if (f->GoodsData.FieldValue("InvoiceNo").toString() == "INV-1") break;
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectModal("platform::ReportPreviewForm", [](platform::Form&) { return int(platform::mrOk); });
  f->SearchPrint->click();
  EXPECT_EQ(dialogs->Pending(), 0u);
  EXPECT_EQ(f->St.place, 13);
  EXPECT_EQ(f->InvEdit->text(), "INV-1");
  EXPECT_EQ(Show(f->GoodsData, {"GoodsID"}), (QStringList{"1", "2", "3"}));
}

TEST_F(GoodsRegisterDetailsTest, AddEditStockOpensTheInventoryOrGoesBackToIt) {
  auto f = Opened();
  f->show();
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectModal("TViewPForm", [](platform::Form&) { return int(platform::mrCancel); });
    f->Stock1Click();
    EXPECT_EQ(dialogs->Pending(), 0u);
  }
  EXPECT_TRUE(f->isVisible());
  // With Product_Vis set the register counts as opened from the inventory, so the same command
  // hides this form and no dialog is queued for it.
  Form->Product_Vis = true;
  f->Stock1Click();
  EXPECT_FALSE(f->isVisible()) << "opened from the inventory: back to it";
  // Closing takes the stock-holding snapshot on a thread of its own: let it land before the store goes.
  EXPECT_TRUE(QTest::qWaitFor([this] { return !Form->SaveStockHolding; }, 20000));
  Form->Product_Vis = false;
}

}  // namespace
