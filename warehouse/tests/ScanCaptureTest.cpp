// Scan capture and item entry on the app's pages: codes looked up and added, amounts in the device's
// regional settings, the create page's single and numbered items, the uploads' steps before the server,
// the hand-back of a staff list, codes read from a camera frame, and pictures of the pages.
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include "platform/Clock.h"
#include "testsupport/LayoutCheck.h"
#include "warehouse/WarehouseScan.h"
#include "warehouse/tests/WarehouseFixture.h"

namespace {

using warehouse::TTabbedwithNavigationForm;

class ScanCaptureTest : public whtest::WarehouseTest {
protected:
  void SetUp() override {
    WarehouseTest::SetUp();
    fLocale = QLocale();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // No server for these cases: an upload that got past its questions would say so.
    WriteSettings("[Settings]\nVoskSync=0\nPOSSync=1\n[Server]\nIP=127.0.0.1\nPORT=1\n[AppSettings]\nSavedIP=yes\n");
    platform::Clock::SetFixed(QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9)));
  }
  void TearDown() override {
    QLocale::setDefault(fLocale);
    platform::Clock::Reset();
  }
  // The product list as a local load leaves it.
  void Products(TTabbedwithNavigationForm& f) {
    const QList<QStringList> rows{{"Cola 330ml", "6001000000165", "", "12.99", "48", "{P-COLA}"},
                                  {"Hex Bolt M8", "", "HB-8", "2.75", "96", "{P-BOLT}"},
                                  {"Gift Wrap", "", "", "5", "3", "{P-WRAP}"},
                                  {"Nut, 10 mm", "6001234567890", "N10", "0.90", "310", "{P-NUT}"}};
    warehouse::TWarehouseMemTable& t = f.Lists.mtProducts;
    for (const QStringList& r : rows) {
      t.Insert();
      t.SetValue("MemIndex", QString::number(t.RecordCount()));
      t.SetValue("PRODUCTNAME", r[0]);
      t.SetValue("BAR_CODE", r[1]);
      t.SetValue("STOCK_CODE", r[2]);
      t.SetValue("RETAILPRICE", r[3]);
      t.SetValue("QUANTITY", r[4]);
      t.SetValue("GUID", r[5]);
    }
    f.ShowProductList();
  }
  void Type(TTabbedwithNavigationForm& f, const QString& code, const QString& qty = "1") {
    f.edtWinBarcodeScan->setText(code);
    QTest::keyClick(f.edtWinBarcodeScan, Qt::Key_Return);
    f.edtQTYScan->setText(qty);
    f.SpeedButton1->click();
  }
  // The last row added (new rows go in front).
  QString Scanned(TTabbedwithNavigationForm& f, const QString& column) {
    warehouse::TWarehouseMemTable& t = f.Lists.mtStockTake;
    return t.IsEmpty() ? QString("<none>") : t.Row(0).value(t.FieldIndex(column));
  }
  void CreateForm(TTabbedwithNavigationForm& f, const QString& name, const QString& code) {
    f.ShowCreatePage();
    f.Edit1->setEditText(name);
    f.Edit2->setText(code);
    f.Edit4->setText("20");
    f.Edit5->setText("2");
    f.cb_Supplier->setEditText("Acme");
    f.cb_ProductGroup->setEditText("Hardware");
    f.cb_Category->setEditText("Fixings");
  }
  QStringList CreateColumn(TTabbedwithNavigationForm& f, const QString& column) {
    QStringList values;
    warehouse::TWarehouseMemTable& t = f.Lists.FDMemTable1;
    for (const QStringList& r : t.AllRows()) values << r.value(t.FieldIndex(column));
    values.sort();
    return values;
  }

private:
  QLocale fLocale;
};

TEST_F(ScanCaptureTest, ScannedCodesAreLookedUpAndAddedAsTheListsKeepThem) {
  struct RCase {
    const char* name;
    QString typed, qty;
    QString code, product, retail, inStock, guid;
  };
  const std::vector<RCase> cases{
      {"bar code", "6001000000165", "2", "6001000000165", "Cola 330ml", "12.99", "48", "{P-COLA}"},
      {"stock code, other case", "hb-8", "3", "hb-8", "Hex Bolt M8", "2.75", "96", "{P-BOLT}"},
      {"name only: the first code is stored", "nut, 10 MM", "1", "6001234567890", "Nut, 10 mm", "0.90", "310",
       "{P-NUT}"},
      {"name of a product without codes", "Gift Wrap", "1", "", "Gift Wrap", "5", "3", "{P-WRAP}"},
      {"unknown code", "999", "4", "999", "Not Listed", "0", "0", ""},
      {"decimal quantity", "hb-8", "2.5", "hb-8", "Hex Bolt M8", "2.75", "96", "{P-BOLT}"},
  };
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.name);
    QFile::remove(Doc("Quelto_WHApp_Scan_Cache.JSON"));
    auto form = Start();
    Products(*form);
    Type(*form, c.typed, c.qty);
    ASSERT_EQ(form->Lists.mtStockTake.RecordCount(), 1);
    EXPECT_EQ(Scanned(*form, "BAR_CODE"), c.code);
    EXPECT_EQ(Scanned(*form, "PRODUCT_NAME"), c.product);
    EXPECT_EQ(Scanned(*form, "RETAIL_PRICE"), c.retail);
    EXPECT_EQ(Scanned(*form, "InStock"), c.inStock);
    EXPECT_EQ(Scanned(*form, "Prod_GUID"), c.guid);
    EXPECT_EQ(Scanned(*form, "QUANTITY"), c.qty);
    EXPECT_EQ(Scanned(*form, "PURPOSE"), "stocktake");
    EXPECT_EQ(Scanned(*form, "STATUS"), "pending");
    EXPECT_EQ(form->Memo1->toPlainText(), "Added: " + c.qty + " " + c.product + " " + c.code + "\n In-Stock: " +
                                              c.inStock + " " + c.product + " " + c.code);
    EXPECT_EQ(form->Edit5->text(), c.qty);
    EXPECT_TRUE(form->fProductName.isEmpty()) << "the scanned item is reset after the add";
    EXPECT_TRUE(QFile::exists(Doc("Quelto_WHApp_Scan_Cache.JSON")));
  }
}

TEST_F(ScanCaptureTest, AQuantityOrAnEmptyScanTheListCannotTakeAddsNothing) {
  auto form = Start();
  Products(*form);
  Dialogs->ExpectMessage("Qty is not valid. Try changing your decimal separator.");
  Type(*form, "6001000000165", "2,5");
  EXPECT_TRUE(form->Lists.mtStockTake.IsEmpty());
  form->edtWinBarcodeScan->clear();
  form->SpeedButton1->click();
  EXPECT_TRUE(form->Memo1->toPlainText().startsWith("Scan Item First\n"));
  EXPECT_TRUE(form->Lists.mtStockTake.IsEmpty());

  // The same text on a device that writes a decimal comma is a quantity.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  Type(*form, "6001000000165", "2,5");
  EXPECT_EQ(Scanned(*form, "QUANTITY"), "2,5");
}

TEST_F(ScanCaptureTest, ThePickedInventoryProductIsAddedByItsFirstCodeAfterTheQuestion) {
  auto form = Start();
  Products(*form);
  Dialogs->ExpectMessage("Select an item to add");
  form->SpeedButton18->click();
  form->ShowScanPage(form->tbScan_Find, true);
  int bolt = -1;
  for (int i = 0; i < form->ListModel3->Count(); ++i)
    if (form->ListModel3->Text(i).startsWith("HEX BOLT M8")) bolt = i;
  ASSERT_GE(bolt, 0);
  emit form->ListView3->clicked(form->ListModel3->index(bolt, 0));
  form->edtInvQty->setText("6");
  Dialogs->ExpectMessage("Add Hex Bolt M8 Qty: 6 to Scan list?", platform::mrNo)
      .ExpectMessage("Add Hex Bolt M8 Qty: 6 to Scan list?", platform::mrYes);
  form->SpeedButton18->click();
  EXPECT_TRUE(form->Lists.mtStockTake.IsEmpty());
  form->SpeedButton18->click();
  EXPECT_EQ(Scanned(*form, "BAR_CODE"), "HB-8");
  EXPECT_EQ(Scanned(*form, "QUANTITY"), "6");
}

TEST_F(ScanCaptureTest, TheCreatePageFillsCostNamesAndCodes) {
  auto form = Start();
  form->ShowCreatePage();
  EXPECT_EQ(form->tbcCreate->currentWidget(), form->tbCreate_New);

  // "Name, amount" + Enter: the amount is the cost; the next free stock code is offered.
  form->Lists.FDMemTable1.Insert();
  form->Lists.FDMemTable1.SetValue("STOCK_CODE", "41");
  form->Lists.FDMemTable1.Insert();
  form->Lists.FDMemTable1.SetValue("STOCK_CODE", "ABC-900");
  form->Edit1->setEditText("Bolt, 12.50");
  Dialogs->ExpectMessage("The next available Stock Code is: 42");
  QTest::keyClick(form->Edit1->lineEdit(), Qt::Key_Return);
  EXPECT_EQ(form->Edit3->text(), "12.50");
  EXPECT_EQ(form->Edit2->text(), "42");
  form->Lists.FDMemTable1.EmptyDataSet();
  EXPECT_EQ(warehouse::NextStockCode(form->Lists.FDMemTable1), 1);

  // Auto-complete on the third character only.
  form->flookupList = QStringList{"Washer 8mm", "Bolt M10 zinc", "Bolts assorted"};
  form->Edit1->setEditText({});
  QTest::keyClicks(form->Edit1->lineEdit(), "bo");
  EXPECT_EQ(form->Edit1->currentText(), "bo");
  QTest::keyClicks(form->Edit1->lineEdit(), "l");
  EXPECT_EQ(form->Edit1->currentText(), "Bolt M10 zinc");
  form->Edit1->setEditText("Bolts");
  QTest::keyClicks(form->Edit1->lineEdit(), "a");
  EXPECT_EQ(form->Edit1->currentText(), "Boltsa");
  form->Switch4->setChecked(false);
  form->Edit1->setEditText("");
  QTest::keyClicks(form->Edit1->lineEdit(), "was");
  EXPECT_EQ(form->Edit1->currentText(), "was");

  struct RCost {
    QString cost, vat, net;
  };
  for (const RCost& c : {RCost{"115", "15", "100.0000"}, RCost{"0", "15", "0.0000"}, RCost{"50", "0", "50.0000"},
                         RCost{"", "", "0.0000"}, RCost{"abc", "15", "0.0000"}}) {
    SCOPED_TRACE((c.cost + "/" + c.vat).toStdString());
    EXPECT_EQ(warehouse::CostExcludingVat(c.cost, c.vat), c.net);
  }
  EXPECT_EQ(warehouse::NameBeforeComma("Bolt , 12.50"), "Bolt");
  EXPECT_EQ(warehouse::NameBeforeComma(" Bolt "), " Bolt ");
}

TEST_F(ScanCaptureTest, ASingleItemOrANumberedSeriesGoesIntoTheCreateList) {
  auto form = Start();
  // A single item: the name before the comma, then the code; the cost without its VAT.
  CreateForm(*form, "Bolt, 115", "7");
  form->Edit3->setText("115");
  form->edtVAT->setText("15");
  Dialogs->ExpectMessage("Add Bolt to your list?", platform::mrYes);
  form->SpeedButton3->click();
  EXPECT_EQ(CreateColumn(*form, "PRODUCT_NAME"), QStringList({"Bolt 7"}));
  EXPECT_EQ(CreateColumn(*form, "COST_PRICE"), QStringList({"100"}));
  EXPECT_EQ(CreateColumn(*form, "INV_DESCRIPTION"), QStringList({"Bolt"}));
  EXPECT_TRUE(QFile::exists(Doc("Quelto_WHApp_Cache.JSON")));

  // A series of 3 from code 7: one question, no duplicate questions.
  form->Lists.FDMemTable1.EmptyDataSet();
  CreateForm(*form, "Bolt", "7");
  form->edtRepeat->setText("3");
  Dialogs->ExpectMessage("3 items will be added to your list. The item code will be incremented by 1", platform::mrNo)
      .ExpectMessage("3 items will be added to your list. The item code will be incremented by 1", platform::mrYes);
  form->SpeedButton3->click();
  EXPECT_TRUE(form->Lists.FDMemTable1.IsEmpty()) << "No adds nothing";
  form->SpeedButton3->click();
  EXPECT_EQ(CreateColumn(*form, "PRODUCT_NAME"), QStringList({"Bolt 7", "Bolt 8", "Bolt 9"}));
  EXPECT_EQ(CreateColumn(*form, "STOCK_CODE"), QStringList({"7", "8", "9"}));

  struct RRefusal {
    const char* name;
    std::function<void()> set;
    QString message;
  };
  const std::vector<RRefusal> refusals{
      {"no name", [&] { form->Edit1->setEditText(" "); }, "Please enter item name"},
      {"no supplier", [&] { form->cb_Supplier->setEditText(""); }, "Please enter supplier name"},
      {"no group", [&] { form->cb_ProductGroup->setEditText(" "); }, "Please enter product group"},
      {"no category", [&] { form->cb_Category->setEditText(""); }, "Please enter product category"},
      {"no GRV number", [&] { form->Switch3->setChecked(true); }, "Please enter a GRV number"},
      {"repeat not a number", [&] { form->edtRepeat->setText("x"); },
       "When using Repeat, Item code and Repeat value must be a number"},
      {"repeat 0", [&] { form->edtRepeat->setText("0"); }, "Repeat can not be less than 1"},
      {"code 0", [&] { form->edtRepeat->setText("2"); form->Edit2->setText("0"); }, "Item code can not be less than 1"},
  };
  for (const RRefusal& r : refusals) {
    SCOPED_TRACE(r.name);
    form->Lists.FDMemTable1.EmptyDataSet();
    CreateForm(*form, "Bolt", "7");
    form->Switch3->setChecked(false);
    form->edtRepeat->clear();
    r.set();
    Dialogs->ExpectMessage(r.message);
    form->SpeedButton3->click();
    EXPECT_TRUE(form->Lists.FDMemTable1.IsEmpty());
  }
}

// Before anything is sent: the rows' purpose, the files written, the questions, and what a cancel keeps.
TEST_F(ScanCaptureTest, UploadPOSItemsSendsEveryStockTakeRowAsAnOpenSaleAndCancelSendsNothing) {
  auto form = Start();
  Products(*form);
  Type(*form, "6001000000165", "2");
  Type(*form, "hb-8", "1");
  Type(*form, "999", "1");
  warehouse::TWarehouseMemTable& t = form->Lists.mtStockTake;
  t.SetRecNo(1);
  t.SetValue("PURPOSE", "pos");  // as an earlier upload left it
  t.SetValue("STATUS", "open");
  t.SetRecNo(2);
  t.SetValue("PURPOSE", "orders");  // another purpose keeps its own
  Dialogs->ExpectInput("Reference", std::nullopt);
  form->Image7->click();
  EXPECT_FALSE(form->fSending);
  EXPECT_FALSE(form->AniIndicator1->isVisibleTo(form.get()));
  const QString file = Doc("Quelto_Scan_POS_050326140709.csv");
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "the upload file stays after a cancel";
  QStringList purposes;
  const QStringList lines = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
  for (const QString& line : lines.mid(1)) purposes << line.section(',', 7, 8);
  EXPECT_EQ(purposes, QStringList({"pending,orders", "open,pos", "open,pos"}));
  const QByteArray cache = [&] {
    QFile c(Doc("Quelto_WHApp_Scan_Cache.CSV"));
    c.open(QIODevice::ReadOnly);
    return c.readAll();
  }();
  EXPECT_EQ(cache.count(",open,pos,"), 2) << "the caches hold the converted rows";

  // A second upload in the same second keeps the first file.
  Dialogs->ExpectInput("Reference", std::nullopt);
  form->Image7->click();
  EXPECT_TRUE(QFile::exists(file));
  EXPECT_TRUE(QFile::exists(Doc("Quelto_Scan_POS_050326140709_1.csv")));
  EXPECT_EQ(warehouse::UploadFileName(Doc(""), "Quelto_Scan_POS_", platform::Clock::Now()),
            Doc("Quelto_Scan_POS_050326140709_2.csv"));

  // "Upload stocktake" turns them back; rows of other purposes keep theirs.
  Dialogs->ExpectInput("Save Stock Take", std::nullopt);
  form->Image9->click();
  QStringList back;
  for (const QStringList& r : t.AllRows()) back << r.value(t.FieldIndex("PURPOSE")) + "/" + r.value(t.FieldIndex("STATUS"));
  EXPECT_EQ(back, QStringList({"stocktake/pending", "stocktake/pending", "orders/pending"}));
  EXPECT_TRUE(QFile::exists(Doc("Quelto_Scan_StockTake_050326140709.csv")));
}

TEST_F(ScanCaptureTest, NothingToSendOrPOSSyncOffWritesNoFile) {
  auto form = Start();
  Dialogs->ExpectMessage("There is no information to submit")
      .ExpectMessage("There is no information to submit")
      .ExpectMessage("There is no information to submit");
  form->Image7->click();
  form->Image9->click();
  form->ClickMenu("Send Create List to POS");
  Products(*form);
  Type(*form, "hb-8", "1");
  WriteSettings("[Settings]\nVoskSync=1\nPOSSync=0\n");
  Dialogs->ExpectMessage("POS sync must be enabled. App is set to sync with Vosk only");
  form->Image7->click();
  EXPECT_TRUE(QDir(Doc("")).entryList({"Quelto_Scan_*"}).isEmpty());
  // With cloud sync on, the stock take goes to the cloud service, which needs the warehouse first.
  Dialogs->ExpectMessage("Please set your warehouse via settings");
  form->Image9->click();
  EXPECT_EQ(form->tbCHome->currentWidget(), form->tbSettings);
}

TEST_F(ScanCaptureTest, TheCreateListAnsweredNoStaysInTheDocumentsFolder) {
  auto form = Start();
  CreateForm(*form, "Hose", "5");
  Dialogs->ExpectMessage("Add Hose to your list?", platform::mrYes);
  form->SpeedButton3->click();
  Dialogs->ExpectMessage("Would you like to import the items directly into Quelto?", platform::mrNo)
      .ExpectMessage("A copy of your data can be found here: " + Doc("Quelto_Products_050326140709.csv"));
  form->ClickMenu("Send Create List to POS");
  EXPECT_TRUE(QFile::exists(Doc("Quelto_Products_050326140709.csv")));
  EXPECT_EQ(Services.urls, QStringList({QUrl::fromLocalFile(Doc("")).toString()}));
  EXPECT_FALSE(form->AniIndicator1->isVisibleTo(form.get()));
}

TEST_F(ScanCaptureTest, AStaffListHandBackFillsTheUserListOrChangesNothingWhenEmpty) {
  auto form = Start();
  form->fSending = true;
  const QString before = form->ComboBox2->currentText();
  form->ProcessThreadResponse("user", "", "", {}, "", "0", false);
  EXPECT_TRUE(form->fSending) << "an empty list without a prompt leaves the flag";
  EXPECT_EQ(form->ComboBox2->currentText(), before);
  Dialogs->ExpectMessage("No user info was found");
  form->ProcessThreadResponse("user", "", "", {}, "", "0", true);

  form->ProcessThreadResponse("user", "", "", {{"Thandi Mokoena", 4}, {"Ann Lee", 9}}, "", "0", false);
  EXPECT_FALSE(form->fSending);
  ASSERT_EQ(form->ComboBox2->count(), 2);
  form->ComboBox2->hidePopup();
  form->ComboBox2->setCurrentIndex(1);
  emit form->ComboBox2->textActivated("Ann Lee");
  EXPECT_EQ(Ini("UserLocal", "Name"), "Ann Lee");
  EXPECT_EQ(Ini("UserLocal", "UserID"), "9");

  // Any other answer clears the flag and deletes the file it worked on.
  const QString file = Doc("Quelto_Scan_POS_1.csv");
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  form->fSending = true;
  Dialogs->ExpectMessage("-999;boom");
  form->ProcessThreadResponse("pos", "-999;boom", file, {}, "", "0", true);
  EXPECT_FALSE(form->fSending);
  EXPECT_FALSE(QFile::exists(file));
  EXPECT_TRUE(Services.references.empty());
}

QImage Code128(const QString& code) {
  ZXing::MultiFormatWriter writer(ZXing::BarcodeFormat::Code128);
  writer.setMargin(10);
  const ZXing::BitMatrix m = writer.encode(code.toStdWString(), 600, 160);
  QImage image(m.width(), m.height(), QImage::Format_Grayscale8);
  for (int y = 0; y < m.height(); ++y)
    for (int x = 0; x < m.width(); ++x) image.setPixel(x, y, m.get(x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
  return image;
}

TEST_F(ScanCaptureTest, ACameraFrameOfABarcodeAddsTheSameRowAsTypingItsCode) {
  auto typed = Start();
  Products(*typed);
  Type(*typed, "6001000000165", "3");
  QStringList byHand = typed->Lists.mtStockTake.Row(0);
  typed.reset();
  QFile::remove(Doc("Quelto_WHApp_Scan_Cache.JSON"));

  auto form = Start();
  Products(*form);
  form->SwitchScanning->setChecked(true);  // no camera in this build: the switch starts nothing
  form->CameraFrame(QImage(320, 240, QImage::Format_RGB32));  // a frame without a code does nothing
  EXPECT_TRUE(form->Memo1->toPlainText().isEmpty());
  form->CameraFrame(Code128("6001000000165"));
  EXPECT_EQ(form->edtWinBarcodeScan->text(), "6001000000165");
  form->edtQTYScan->setText("3");
  form->SpeedButton1->click();
  ASSERT_EQ(form->Lists.mtStockTake.RecordCount(), 1);
  QStringList byCamera = form->Lists.mtStockTake.Row(0);
  const int guid = form->Lists.mtStockTake.FieldIndex("GUID"), index = form->Lists.mtStockTake.FieldIndex("MemIndex");
  for (QStringList* row : {&byCamera, &byHand}) {
    (*row)[guid].clear();  // each list's own batch and numbering
    (*row)[index].clear();
  }
  EXPECT_EQ(byCamera, byHand);
  form->tbcScanning->setCurrentWidget(form->tbScan_Find);
  EXPECT_FALSE(form->SwitchScanning->isChecked()) << "leaving the scan page stops the camera";
}

TEST_F(ScanCaptureTest, TheScanListHasATabOfItsOwnAndTheButtonsMoveBetweenThePages) {
  auto form = Start();
  Products(*form);
  form->show();
  form->Image4->click();
  EXPECT_EQ(form->tbcScanTabs->currentWidget(), form->tbScanTab_Scan);
  EXPECT_FALSE(form->ListView2->isVisible()) << "the list is not on the capture tab";
  Type(*form, "6001000000165", "2");
  form->SpeedButton26->click();
  EXPECT_EQ(form->tbcScanning->currentWidget(), form->tbScan_Scan);
  EXPECT_EQ(form->tbcScanTabs->currentWidget(), form->TabItem4);
  EXPECT_TRUE(form->ListView2->isVisible());
  EXPECT_TRUE(form->SpeedButton2->isVisible());
  EXPECT_EQ(form->Label13->text(), "Item Count: 1");
  form->SpeedButton24->click();
  EXPECT_EQ(form->tbcScanning->currentWidget(), form->tbScan_Find);
  form->SpeedButton25->click();
  EXPECT_EQ(form->tbcScanning->currentWidget(), form->tbScan_Scan);
  EXPECT_EQ(form->tbcScanTabs->currentWidget(), form->tbScanTab_Scan) << "back to the capture tab";
  EXPECT_TRUE(form->edtWinBarcodeScan->isVisible());

  // A tap on the list's tab stops the camera; the capture tab's own does not.
  const int list = form->tbcScanTabs->indexOf(form->TabItem4), scan = form->tbcScanTabs->indexOf(form->tbScanTab_Scan);
  form->SwitchScanning->setChecked(true);
  emit form->tbcScanTabs->tabBarClicked(scan);
  EXPECT_TRUE(form->SwitchScanning->isChecked());
  emit form->tbcScanTabs->tabBarClicked(list);
  EXPECT_FALSE(form->SwitchScanning->isChecked());
}

TEST_F(ScanCaptureTest, PicturesOfTheScanPageWithItsLogAndOfTheCreatePage) {
  auto form = Start();
  Products(*form);
  Type(*form, "6001000000165", "2");
  Type(*form, "hb-8", "12");
  form->edtWinBarcodeScan->setText("6001234567890");
  QTest::keyClick(form->edtWinBarcodeScan, Qt::Key_Return);
  for (const QSize& size : {QSize(1024, 768), QSize(800, 1280), QSize(1280, 800)}) {
    SCOPED_TRACE(testsupport::SizeName(size).toStdString());
    QScreen* screen = testsupport::TillScreen(size);
    ASSERT_NE(screen, nullptr);
    form->hide();
    form->setScreen(screen);
    form->setGeometry(screen->availableGeometry());
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    form->ShowScanPage(form->tbScan_Scan, true);
    QTest::qWait(20);
    EXPECT_TRUE(testsupport::Fits(*form)) << "scan page";
    testsupport::Screenshot(*form, "warehouse-scan-capture-" + testsupport::SizeName(size));
    CreateForm(*form, "Garden Hose, 115", "880011");
    form->Edit3->setText("115");
    form->edtVAT->setText("15");
    QTest::qWait(20);
    EXPECT_TRUE(testsupport::Fits(*form)) << "create page";
    testsupport::Screenshot(*form, "warehouse-create-" + testsupport::SizeName(size));
  }
}

}  // namespace
