// A whole day at the till, through the real program's windows from its start to its close, on the demo
// store as `./quelto run` makes it: the cashier rings up sales by button and by scan, changes a quantity,
// voids a line, takes cash and a card, reprints the slip, weighs a line the supervisor gives a discount on,
// takes a client's payment on account in cash and pays a refund; the supervisor opens the cash-up, counts
// the money to the cent and closes the shift, which QueltoCashUp moves while the till runs; then back to
// the home screen. After each step what the screen shows is
// checked against the rows stored, and a picture of the screen is left in build/screenshots/day/. The
// walk runs on the embedded database and through the loopback Firebird server.
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMap>
#include <QtCore/QProcess>
#include <QtGui/QDesktopServices>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableWidget>
#include <gtest/gtest.h>
#include <cmath>

#include "platform/Currency.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"
#include "platform/Paths.h"
#include "pos/cashup/CashOffU.h"
#include "pos/cashup/MoneyCountU.h"
#include "pos/core/DBGrid.h"
#include "pos/core/GlowButton.h"
#include "pos/core/LogInU.h"
#include "pos/core/MainUnit.h"
#include "pos/core/ProgramStartUp.h"
#include "pos/core/StartUpUnit.h"
#include "pos/clients/ClientLinkU.h"
#include "pos/documents/ReprintFormU.h"
#include "pos/entry/PerKgU.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/sales/CashupPromptU.h"
#include "pos/sales/InputKeyU.h"
#include "pos/sales/KeyboardU.h"
#include "pos/sales/PasswordU.h"
#include "pos/sales/RemoveProductU.h"
#include "pos/sales/SelectU.h"
#include "pos/settings/ProgramOptionU.h"
#include "pos/staff/ClockInU.h"
#include "pos/staff/ClockStatusU.h"
#include "pos/tender/GiveDiscountU.h"
#include "pos/tender/TenderForm.h"
#include "pos/tender/TenderOptionU.h"
#include "pos/tests/TillWalk.h"
#include "shared/FDConnection.h"
#include "testsupport/LayoutCheck.h"
#include "testsupport/ScriptedDialogs.h"
#include "testsupport/StoreDb.h"
#include "testsupport/TestEnv.h"

namespace {

using platform::Currency;
using tillwalk::Click;
using tillwalk::Driver;
using tillwalk::Shown;
using tillwalk::Type;
using tillwalk::Walk;
using tillwalk::ButtonIn;
using tillwalk::VisibleWindows;
using tillwalk::WalkDialogs;

// Pages the program asks the desktop to open (its first start opens two), kept instead of opened.
class UrlSink : public QObject {
  Q_OBJECT
public:
  QList<QUrl> Opened;
public slots:
  void Open(const QUrl& url) { Opened << url; }
};

Currency Money(const QVariant& v) { return Currency::FromVariant(v); }
Currency Money(const char* text) { return Currency::FromString(QString::fromLatin1(text)); }
Currency Abs(Currency c) { return c < Currency() ? -c : c; }

// What the demo store sells in this walk: its products and barcodes as the store was made.
constexpr const char* kWhiteBread = "6001000000011";  // 18.99
constexpr const char* kAmericano = "6001000000219";   // 22.00
constexpr const char* kCheddar = "6001000000080";     // 129.99 a kilogram, sold by weight
// A client of the store who pays on account at the till.
constexpr int kClient = 601;

class DayAtTheTillTest : public testsupport::ProgramFolderTest, public ::testing::WithParamInterface<bool> {
protected:
  bool ThroughServer() const { return GetParam(); }

  void SetUp() override {
    QDir().mkpath(Home.Path("db"));
    QDir().mkpath(testsupport::ScreenshotFolder() + "/" + Shots());
    const QString local = Home.Path("db/QUELTOPOS.FDB");
    // The demo store as `./quelto run` makes it.
    QProcess make;
    make.start(testsupport::BinFolder() + "/QueltoMakeStore", {local, "--demo"});
    ASSERT_TRUE(make.waitForFinished(120000));
    ASSERT_EQ(make.exitCode(), 0) << make.readAllStandardError().toStdString();
    DbPath = local;
    if (ThroughServer()) {
      // The profile the log-in form offers points at the store on the server, as "Set Server Name" does.
      DbPath = testsupport::LoopbackFirebird::Instance().ServerPath(local);
      Home.WriteFile("files/setup.ini", "[General]\nName=Quelto POS Main\ndb=" + DbPath + "\ndefault=1\n");
    }
    Check = std::make_unique<TFDConnection>("day_check");
    Check->Database = DbPath;
    Check->Open();
    {
      TFDTransaction t(*Check);
      t.StartTransaction();
      ExecSql(Check->Db(),
              "insert into CLIENTDETAILS (CLIENTID, FIRSTNAME, LASTNAME, CELL, PRICECAT, GUID) values "
              "(?, 'Dana', 'Client', '0821234567', 1, 'client-dana')",
              {kClient});
      ExecSql(Check->Db(),
              "insert into CLIENTACCOUNTS (ACCOUNTID, CLIENTID, ACCOUNTTYPE, CREDITLIMIT, ACCOUNTBALANCE, STATUS) values "
              "(?, ?, '30 Days', 1000, 0, 'Active')",
              {kClient, kClient});
      t.Commit();
    }
    auto dialogs = std::make_unique<WalkDialogs>();
    Dialogs = dialogs.get();
    fPrevious = platform::Dialogs::Install(std::move(dialogs));
    for (const char* scheme : {"http", "https"}) QDesktopServices::setUrlHandler(scheme, &Urls, "Open");
  }
  void TearDown() override {
    for (const char* scheme : {"http", "https"}) QDesktopServices::unsetUrlHandler(scheme);
    platform::Dialogs::Install(std::move(fPrevious));
    Check->Close();
  }

  QString Shots() const { return ThroughServer() ? "day-server" : "day"; }
  // A picture of the window in build/screenshots/day/, which must fit its screen.
  void Shot(QWidget* window, const QString& name) {
    if (!window) throw tillwalk::StepFailed(("nothing to picture for " + name).toStdString());
    testsupport::Screenshot(*window, Shots() + "/" + name);
    EXPECT_TRUE(testsupport::Fits(*window)) << name.toStdString();
  }

  // Rows as the other tills see them: what the program has committed.
  QList<QSqlRecord> Rows(const QString& sql, const QVariantList& params = {}) {
    TFDTransaction t(*Check);
    t.StartTransaction();
    QList<QSqlRecord> rows;
    QSqlQuery q = ExecSql(Check->Db(), sql, params);
    while (q.next()) rows << q.record();
    q.finish();
    t.Rollback();
    return rows;
  }
  QVariant Value(const QString& sql, const QVariantList& params = {}) {
    const QList<QSqlRecord> rows = Rows(sql, params);
    return rows.isEmpty() ? QVariant() : rows[0].value(0);
  }
  double Stock(const QString& barcode) {
    return Value("select p.QUANTITY from PRODUCT p join BARCODE b on b.PRODUCTID = p.PRODUCTID where b.BARCODE = ?",
                 {barcode})
        .toDouble();
  }
  int ProductId(const QString& name) { return Value("select PRODUCTID from PRODUCT where PRODUCTNAME = ?", {name}).toInt(); }

  // What the sale shows in its grid: product and quantity of each line.
  QStringList GridLines() {
    QStringList lines;
    const QTableWidget* g = CashForm->BarcodeGrid;
    for (int r = 0; r < g->rowCount(); ++r) {
      const QTableWidgetItem* product = g->item(r, 1);
      const QTableWidgetItem* qty = g->item(r, 3);
      if (product && !product->text().isEmpty()) lines << product->text() + " x" + (qty ? qty->text() : QString());
    }
    return lines;
  }
  QAbstractButton* ProductButton(const QString& caption) {
    for (TAdvGlowButton* b : CashForm->ProductButtons)
      if (b->isVisible() && b->text() == caption) return b;
    throw tillwalk::StepFailed(("no product button " + caption).toStdString());
  }
  // A barcode into the code field and Enter, as a scanner types it.
  void Scan(const QString& barcode) {
    Type(CashForm->CodeEdit, barcode);
    tillwalk::Key(CashForm->CodeEdit, Qt::Key_Return);
  }
  // The code prompt of the home menu or of a refund: the code, Login.
  void TypeCode(TInputKeyForm* prompt, const QString& code) {
    Type(prompt->PassEdit, code);
    Click(prompt->Ok_Button);
  }

  Walk LogOn();
  Walk StartTheTill();
  Walk SaleByButtonAndScan();
  Walk CardSale();
  Walk ReprintTheSlip();
  Walk WeighedSaleWithADiscount();
  Walk ClientPaysInCash();
  Walk RefundOneItem();
  Walk OpenTheCashup();
  Walk CountTheMoney();
  Walk CloseTheShift();
  Walk BackToTheHomeScreen();

  Driver D;
  WalkDialogs* Dialogs = nullptr;
  UrlSink Urls;
  QString DbPath;
  std::unique_ptr<TFDConnection> Check;
  std::unique_ptr<platform::Dialogs> fPrevious;
  // What the walk rang up, to check the cash-up against.
  int CashSale = 0, CardSaleId = 0, CreditNote = 0, WeighedSale = 0;
};

// ---- the steps ----

Walk DayAtTheTillTest::LogOn() {
  co_await D.Until([] { return Shown<TLoginForm>() != nullptr; }, "the log-in form");
  TLoginForm* login = Shown<TLoginForm>();
  Shot(login, "01-log-in");
  EXPECT_EQ(login->LogInBox->currentText(), "Quelto POS Main");
  // The first start of a till greets its user.
  Dialogs->ExpectMessage("Welcome to Quelto Retail!");
  Click(login->Start_B);
  // Then the program options, which only a user with that right may open: Sam's code.
  co_await D.Until([] { return Shown<TPassword_Form>() != nullptr; }, "the code for the program options", 60000);
  co_await D.Pause(200);
  Shot(Shown<TPassword_Form>(), "01b-options-code");
  Type(Shown<TPassword_Form>()->PassEdit, "1234");
  // The editor opens the serial drawer's port, COM1 on a new till, which a Linux till does not have.
  Dialogs->ExpectMessage("Two or more devices may be using the same com port");
  Click(Shown<TPassword_Form>()->Ok_Button);
  co_await D.Until([] { return Shown<TProgramOptionForm>() != nullptr; }, "the program options");
  co_await D.Pause(300);
  {
    TProgramOptionForm* options = Shown<TProgramOptionForm>();
    Shot(options, "01c-program-options");
    // The editor shows the store's own company row and the demo's VAT.
    const QSqlRecord company = Rows("select COMPANY, VAT from YOURINFO where YOURKEY = 1").value(0);
    EXPECT_EQ(options->CompanyEdit->text(), company.value(0).toString());
    EXPECT_EQ(options->VATEdit->text().toDouble(), company.value(1).toString().toDouble());
    EXPECT_TRUE(options->VATRegBox->isChecked());
    Click(options->BitBtn2);
  }
  // The start goes on once the options are saved; nothing of it may still wait behind a modal window.
  co_await D.Until([] { return !Shown<TProgramOptionForm>() && !QApplication::activeModalWidget(); },
                   "the program options saved");
  co_await D.Until([] { return MainForm && MainForm->StartedUp() && ChoiceForm && ChoiceForm->isVisible(); },
                   "the home screen", 60000);
  co_await D.Pause(300);
  Shot(MainForm, "02-home-screen");
  EXPECT_EQ(ChoiceForm->PageControl1->currentWidget(), ChoiceForm->TabSheet1);
  EXPECT_TRUE(ButtonIn(ChoiceForm, "Point Of Sale")->isVisible());
  EXPECT_EQ(ChoiceForm->InfoPanel->text(), "Locked, password will be required");
  EXPECT_EQ(ChoiceForm->windowTitle(), Value("select COMPANY from YOURINFO where YOURKEY = 1").toString());
  EXPECT_EQ(Urls.Opened.size(), 2) << "the introduction and the terms, kept from the desktop";
}

Walk DayAtTheTillTest::StartTheTill() {
  Click(ButtonIn(ChoiceForm, "Point Of Sale"));
  co_await D.Until([] { return ChoiceForm->PageControl1->currentWidget() == ChoiceForm->TabSheet2; }, "the invoice page");
  co_await D.Pause(200);
  Shot(MainForm, "03-invoice-page");
  Click(ButtonIn(ChoiceForm, "Start Scan Interface"));
  co_await D.Until([] { return Shown<TSelectForm>() != nullptr; }, "the till home menu");
  co_await D.Pause(300);
  Shot(Shown<TSelectForm>(), "04-till-home-menu");
  EXPECT_EQ(Shown<TSelectForm>()->StatusBar2->text(), "Locked, password will be required");

  Click(Shown<TSelectForm>()->CashSale_B);
  co_await D.Until([] { return Shown<TInputKeyForm>() != nullptr; }, "the cashier's code");
  co_await D.Pause(200);
  Shot(Shown<TInputKeyForm>(), "05-cashier-code");
  TypeCode(Shown<TInputKeyForm>(), "1111");
  // Casey has not clocked in yet today.
  co_await D.Until([] { return Shown<TClockInForm>() != nullptr; }, "the clock form");
  co_await D.Pause(200);
  Type(Shown<TClockInForm>()->CodeEdit, "1111");
  Click(Shown<TClockInForm>()->Find_Button);
  co_await D.Until([] { return Shown<TClockInForm>()->ClockIn_Button->isEnabled(); }, "Casey found");
  Shot(Shown<TClockInForm>(), "06-clock-in");
  EXPECT_EQ(Shown<TClockInForm>()->StatusLabel->text(), "Casey is clocked out");
  Click(Shown<TClockInForm>()->ClockIn_Button);
  co_await D.Until([] { return !Shown<TSelectForm>() && !Shown<TInputKeyForm>() && CashForm && CashForm->isVisible(); },
                   "the sales screen");
  co_await D.Pause(300);
  Shot(CashForm, "07-sales-screen");
  EXPECT_EQ(Value("select count(*) from CLOCKIN c join USERS u on u.USERID = c.USERID where u.FIRSTNAME = 'Casey' "
                  "and c.CLOCKOUTDATE is null")
                .toInt(),
            1);
  EXPECT_EQ(CashForm->UserLabel->text(), "Casey");
  EXPECT_EQ(MainForm->The_UserID, Value("select USERID from USERS where FIRSTNAME = 'Casey'").toInt());
}

Walk DayAtTheTillTest::SaleByButtonAndScan() {
  const double breadBefore = Stock(kWhiteBread);
  // A scan.
  Scan(kWhiteBread);
  co_await D.Until([this] { return GridLines().contains("White Bread Loaf 700g x1"); }, "the scanned bread");
  EXPECT_EQ(CashForm->ToTalEdit->text(), "18.99");

  // Buttons: the panel, its "Menu", the bakery, a croissant.
  Click(CashForm->AdvGlowButton1);
  co_await D.Until([] { return CashForm->ButtonPanel->isVisible(); }, "the button panel");
  Click(CashForm->MenuButton);
  co_await D.Until([] { return CashForm->PageControl->currentWidget() == CashForm->TabSheet2; }, "the category page");
  co_await D.Pause(200);
  Shot(CashForm, "08-category-page");
  Click(ButtonIn(CashForm->MainPanel, "BAKERY"));
  co_await D.Until([] { return CashForm->PageControl->currentWidget() == CashForm->TabSheet1; }, "the bakery page");
  co_await D.Pause(200);
  Shot(CashForm, "09-product-page");
  Click(ProductButton("Croissant"));
  co_await D.Until([this] { return GridLines().contains("Croissant x1"); }, "the croissant");

  // A quantity: QTY, 2, then the product.
  Click(CashForm->AdvGlowButton40);
  co_await D.Until([] { return Shown<TfrmKeyboard>() != nullptr; }, "the quantity keyboard");
  co_await D.Pause(200);
  Shot(Shown<TfrmKeyboard>(), "10-quantity");
  EXPECT_EQ(Shown<TfrmKeyboard>()->lbInfo->text(), "Quantity?");
  Type(Shown<TfrmKeyboard>()->Edit1, "2");
  Click(Shown<TfrmKeyboard>()->AdvGlowButton1);
  co_await D.Until([] { return !Shown<TfrmKeyboard>(); }, "the keyboard closed");
  Click(ProductButton("Blueberry Muffin"));
  co_await D.Until([this] { return GridLines().contains("Blueberry Muffin x2"); }, "two muffins");
  EXPECT_EQ(CashForm->ToTalEdit->text(), "61.99");

  // A void: Remove, the croissant, "Void Item From Bill", a reason.
  Click(CashForm->AdvGlowButton1);
  co_await D.Until([] { return CashForm->ButtonPanel->isVisible(); }, "the button panel");
  Click(CashForm->RemoveButton);
  co_await D.Until([] { return Shown<TRemoveForm>() != nullptr; }, "the removal form");
  co_await D.Pause(200);
  {
    TRemoveForm* remove = Shown<TRemoveForm>();
    const QList<QListWidgetItem*> croissant = remove->ListBox1->findItems("Croissant", Qt::MatchContains);
    if (croissant.isEmpty()) throw tillwalk::StepFailed("no croissant to remove");
    remove->ListBox1->setCurrentItem(croissant[0]);
    Shot(remove, "11-remove");
    Click(remove->VoidButton);
  }
  co_await D.Until([] { return Shown<TfrmKeyboard>() != nullptr; }, "how many to remove");
  co_await D.Pause(200);
  EXPECT_EQ(Shown<TfrmKeyboard>()->lbInfo->text(), "QTY to remove for Croissant");
  Click(Shown<TfrmKeyboard>()->AdvGlowButton1);  // the one proposed
  co_await D.Until([] { return Shown<TfrmKeyboard>() && Shown<TfrmKeyboard>()->lbInfo->text() == "Reason for adjustment"; },
                   "the reason keyboard");
  co_await D.Pause(200);
  Type(Shown<TfrmKeyboard>()->Edit1, "Dropped on the floor");
  Click(Shown<TfrmKeyboard>()->AdvGlowButton1);
  co_await D.Until([] { return !Shown<TRemoveForm>() && !Shown<TfrmKeyboard>(); }, "the removal done", 20000);
  co_await D.Until([] { return CashForm->ToTalEdit->text() == "49.99"; }, "the total without the croissant");
  Shot(CashForm, "12-voided");

  // Cash, with change.
  Click(CashForm->AdvGlowButton28);
  co_await D.Until([] { return Shown<TTenderForm>() != nullptr; }, "the tender form");
  co_await D.Pause(300);
  TTenderForm* tender = Shown<TTenderForm>();
  Shot(tender, "13-tender");
  EXPECT_EQ(tender->DueLabel->text(), "49.99");
  Type(tender->CashEdit, "100");
  EXPECT_EQ(tender->ChangeEdit->text(), "50.01");
  Dialogs->ExpectMessage("Receipt?", platform::mrNo);
  Click(tender->Pay_Button);
  co_await D.Until([] { return Shown<TTenderOptionForm>() != nullptr; }, "how the sale is paid");
  // A new till's drawer is set to COM1, which a Linux till does not have: the cash sale says so.
  Dialogs->ExpectMessage("The cash drawer did not open");
  Click(Shown<TTenderOptionForm>()->CashButton);
  co_await D.Until([] { return !Shown<TTenderForm>() && CashForm->isVisible(); }, "the sale paid");
  co_await D.Pause(300);
  Shot(CashForm, "14-change");
  EXPECT_TRUE(CashForm->Menue_Panel->text().contains("50.01")) << CashForm->Menue_Panel->text().toStdString();

  // What was stored: the sale, its lines with their VAT, the payment, the void and the stock.
  CashSale = Value("select max(OPENTABLEID) from OPENTABLETEMP where COMMENT = 'closed'").toInt();
  const QSqlRecord head = Rows("select TOTAL, TABLEVAT, USERID from OPENTABLETEMP where OPENTABLEID = ?", {CashSale}).value(0);
  EXPECT_EQ(Money(head.value("TOTAL")), Money("49.99"));
  EXPECT_NEAR(Money(head.value("TABLEVAT")).ToDouble(), 6.52, 0.005);
  const QList<QSqlRecord> lines = Rows(
      "select p.PRODUCTNAME, l.QUANTITY, l.TOTAL, p.VATINC, p.VATRATE from SOLDLINKSTEMP l join PRODUCTSSOLDTEMP p on "
      "p.PRODUCTSSOLDID = l.PRODUCTSSOLDID where l.OPENTABLEID = ? and l.QUANTITY <> 0 order by p.PRODUCTNAME",
      {CashSale});
  WALK_REQUIRE_EQ(lines.size(), 2);
  EXPECT_EQ(lines[0].value(0).toString(), "Blueberry Muffin");
  EXPECT_EQ(lines[0].value(1).toInt(), 2);
  EXPECT_EQ(Money(lines[0].value(2)), Money("31.00"));
  EXPECT_EQ(lines[1].value(0).toString(), "White Bread Loaf 700g");
  for (const QSqlRecord& l : lines) {
    EXPECT_EQ(l.value(3).toString(), "yes");
    EXPECT_EQ(l.value(4).toString(), "standard");
  }
  const QList<QSqlRecord> pay = Rows("select WAYOFPAYMENT, TOTAL from PAYMENTTEMP where OPENTABLEID = ?", {CashSale});
  WALK_REQUIRE_EQ(pay.size(), 1);
  EXPECT_EQ(pay[0].value(0).toString(), "Cash");
  EXPECT_EQ(Money(pay[0].value(1)), Money("49.99"));
  const QList<QSqlRecord> voids =
      Rows("select PRODUCTNAME, QUANTITY, TOTAL, WHY from VOIDTABLE where OPENTABLEID = ?", {CashSale});
  WALK_REQUIRE_EQ(voids.size(), 1);
  EXPECT_EQ(voids[0].value(0).toString(), "Croissant");
  EXPECT_EQ(voids[0].value(1).toDouble(), 1);
  EXPECT_EQ(Money(voids[0].value(2)), Money("12.00"));
  EXPECT_TRUE(voids[0].value(3).toString().contains("Dropped on the floor"));
  EXPECT_EQ(Stock(kWhiteBread), breadBefore - 1);
  EXPECT_EQ(Value("select QUANTITY from PRODUCT where PRODUCTNAME = 'Blueberry Muffin'").toDouble(), 48);
  EXPECT_EQ(Value("select QUANTITY from PRODUCT where PRODUCTNAME = 'Croissant'").toDouble(), 50);
}

Walk DayAtTheTillTest::CardSale() {
  Scan(kAmericano);
  co_await D.Until([this] { return GridLines().contains("Americano x1"); }, "the americano");
  tillwalk::Key(CashForm->CodeEdit, Qt::Key_F12);
  co_await D.Until([] { return Shown<TTenderForm>() != nullptr; }, "the tender form");
  co_await D.Pause(200);
  Type(Shown<TTenderForm>()->CCEdit, "22");
  Dialogs->ExpectMessage("Receipt?", platform::mrNo);
  Click(Shown<TTenderForm>()->Pay_Button);
  co_await D.Until([] { return Shown<TTenderOptionForm>() != nullptr; }, "how the sale is paid");
  // No cash: the drawer stays shut and says nothing.
  Click(Shown<TTenderOptionForm>()->CashButton);
  co_await D.Until([] { return !Shown<TTenderForm>() && CashForm->isVisible(); }, "the card sale paid");
  co_await D.Pause(300);
  Shot(CashForm, "15-card-sale");
  CardSaleId = Value("select max(OPENTABLEID) from OPENTABLETEMP where COMMENT = 'closed'").toInt();
  EXPECT_GT(CardSaleId, CashSale);
  const QList<QSqlRecord> pay = Rows("select WAYOFPAYMENT, TOTAL from PAYMENTTEMP where OPENTABLEID = ?", {CardSaleId});
  WALK_REQUIRE_EQ(pay.size(), 1);
  EXPECT_EQ(pay[0].value(0).toString(), "Credit Card");
  EXPECT_EQ(Money(pay[0].value(1)), Money("22.00"));
  EXPECT_NEAR(Money(Value("select TABLEVAT from OPENTABLETEMP where OPENTABLEID = ?", {CardSaleId})).ToDouble(), 2.87, 0.005);
}

Walk DayAtTheTillTest::ReprintTheSlip() {
  tillwalk::Key(CashForm->CodeEdit, Qt::Key_F3);
  co_await D.Until([] { return Shown<TReprintForm>() != nullptr; }, "the slip reprint");
  co_await D.Pause(300);
  TReprintForm* reprint = Shown<TReprintForm>();
  Shot(reprint, "16-reprint");
  EXPECT_EQ(reprint->windowTitle(), "Reprint Slip");
  QStringList shown;
  for (int i = 0; i < reprint->ListBox1->count(); ++i) shown << reprint->ListBox1->item(i)->text();
  const QString slip = shown.join('\n');
  EXPECT_TRUE(slip.contains("INVOICE No: " + QString::number(CardSaleId))) << slip.toStdString();
  EXPECT_TRUE(slip.contains("VAT @ 15%    2.87")) << slip.toStdString();
  // No printer on this till: the slip shown is offered as a PDF.
  const QString pdf = Home.Path("reprint.pdf");
  Dialogs->ExpectMessage("No printers were found on the system. Save the slip as a PDF file?", platform::mrYes);
  Dialogs->ExpectSaveFile(pdf);
  Click(reprint->AdvGlowButton1);
  co_await D.Until([] { return !Shown<TReprintForm>(); }, "the reprint done");
  EXPECT_GT(QFileInfo(pdf).size(), 0);
}

// Half a kilo of cheese at 129.99 a kilo, weighed by hand, and 20 % off the sale, more than the cashier
// may give: the supervisor's code grants it.
Walk DayAtTheTillTest::WeighedSaleWithADiscount() {
  const double cheeseBefore = Stock(kCheddar);
  Scan(kCheddar);
  co_await D.Until([] { return Shown<TPerKForm>() != nullptr; }, "the weight of the cheese");
  co_await D.Pause(200);
  Type(Shown<TPerKForm>()->GramEdit, "0.5");
  co_await D.Pause(200);
  Shot(Shown<TPerKForm>(), "16b-weight");
  EXPECT_EQ(Shown<TPerKForm>()->TotalEdit->text(), "65.00");
  tillwalk::Key(Shown<TPerKForm>()->GramEdit, Qt::Key_Return);
  co_await D.Until([] { return !Shown<TPerKForm>() && CashForm->ToTalEdit->text() == "65.00"; }, "half a kilo of cheese");
  co_await D.Pause(200);
  Shot(CashForm, "16c-weighed-line");

  Click(CashForm->AdvGlowButton28);
  co_await D.Until([] { return Shown<TTenderForm>() != nullptr; }, "the tender of the cheese");
  co_await D.Pause(300);
  Click(Shown<TTenderForm>()->AdvGlowButton3);
  co_await D.Until([] { return Shown<TGiveDiscountForm>() != nullptr; }, "the sale discount");
  co_await D.Pause(200);
  Type(Shown<TGiveDiscountForm>()->PercentEdit, "20");
  co_await D.Pause(200);
  Shot(Shown<TGiveDiscountForm>(), "16d-discount");
  Click(Shown<TGiveDiscountForm>()->AdvGlowButton4);
  // The till asks whose discount this is: Casey may give 10 %, Sam all of it.
  co_await D.Until([] { return Shown<TPassword_Form>() != nullptr; }, "the code for the discount");
  co_await D.Pause(200);
  Shot(Shown<TPassword_Form>(), "16e-discount-code");
  Type(Shown<TPassword_Form>()->PassEdit, "1234");
  Click(Shown<TPassword_Form>()->Ok_Button);
  co_await D.Until([] { return !Shown<TGiveDiscountForm>() && Shown<TTenderForm>(); }, "the discount given");
  co_await D.Pause(300);
  TTenderForm* tender = Shown<TTenderForm>();
  Shot(tender, "16f-discounted-tender");
  EXPECT_EQ(tender->DueLabel->text(), "52.00");
  Type(tender->CashEdit, "52");
  Dialogs->ExpectMessage("Receipt?", platform::mrNo);
  Click(tender->Pay_Button);
  co_await D.Until([] { return Shown<TTenderOptionForm>() != nullptr; }, "how the cheese is paid");
  Dialogs->ExpectMessage("The cash drawer did not open");
  Click(Shown<TTenderOptionForm>()->CashButton);
  co_await D.Until([] { return !Shown<TTenderForm>() && CashForm->isVisible(); }, "the cheese paid");
  co_await D.Pause(300);
  Shot(CashForm, "16g-weighed-sale-paid");

  // Stored to the cent: the line as weighed, the sale less its discount, the VAT of what was paid.
  WeighedSale = Value("select max(OPENTABLEID) from OPENTABLETEMP where COMMENT = 'closed'").toInt();
  EXPECT_GT(WeighedSale, CardSaleId);
  const QSqlRecord head =
      Rows("select TOTAL, DISCOUNTED, TABLEVAT from OPENTABLETEMP where OPENTABLEID = ?", {WeighedSale}).value(0);
  EXPECT_EQ(Money(head.value(0)), Money("52.00"));
  EXPECT_EQ(Money(head.value(1)), Money("13.00"));
  EXPECT_NEAR(Money(head.value(2)).ToDouble(), 6.78, 0.005);
  const QList<QSqlRecord> lines = Rows(
      "select l.QUANTITY, l.WEIGHT, l.TOTAL from SOLDLINKSTEMP l where l.OPENTABLEID = ? and l.QUANTITY <> 0", {WeighedSale});
  WALK_REQUIRE_EQ(lines.size(), 1);
  EXPECT_DOUBLE_EQ(lines[0].value(1).toDouble(), 0.5);
  EXPECT_EQ(Money(lines[0].value(2)), Money("65.00"));
  EXPECT_EQ(Value("select count(*) from GIVEDISCOUNT where OPENTABLEID = ?", {WeighedSale}).toInt(), 1);
  const QList<QSqlRecord> pay = Rows("select WAYOFPAYMENT, TOTAL from PAYMENTTEMP where OPENTABLEID = ?", {WeighedSale});
  WALK_REQUIRE_EQ(pay.size(), 1);
  EXPECT_EQ(pay[0].value(0).toString(), "Cash");
  EXPECT_EQ(Money(pay[0].value(1)), Money("52.00"));
  EXPECT_NEAR(Stock(kCheddar), cheeseBefore - 0.5, 1e-9);
}

// "Client 6": the client picked, the code of whoever takes the money, 49.98 received in cash on account.
Walk DayAtTheTillTest::ClientPaysInCash() {
  tillwalk::Key(CashForm->CodeEdit, Qt::Key_Escape);
  co_await D.Until([] { return Shown<TSelectForm>() != nullptr; }, "the till home menu");
  co_await D.Pause(200);
  Click(Shown<TSelectForm>()->Client_B);
  co_await D.Until([] { return Shown<clients::TClientLink>() != nullptr; }, "the client picker");
  co_await D.Pause(300);
  {
    clients::TClientLink* picker = Shown<clients::TClientLink>();
    QAbstractItemModel* m = picker->ClientGrid->model();
    int row = -1;
    for (int r = 0; r < m->rowCount() && row < 0; ++r)
      for (int c = 0; c < m->columnCount(); ++c)
        if (m->index(r, c).data().toString().contains("Dana")) row = r;
    WALK_REQUIRE_EQ(row >= 0, true);
    picker->ClientGrid->setCurrentIndex(m->index(row, 0));
    co_await D.Pause(200);
    Shot(picker, "16h-client-picked");
    Click(picker->Inv_Button);
  }
  co_await D.Until([] { return Shown<TPassword_Form>() != nullptr || Shown<TInputKeyForm>() != nullptr ||
                               Shown<TTenderForm>() != nullptr; },
                   "the code for the payment");
  co_await D.Pause(200);
  Shot(QApplication::activeModalWidget(), "16i-payment-code");
  if (Shown<TPassword_Form>()) {
    Type(Shown<TPassword_Form>()->PassEdit, "1234");
    Click(Shown<TPassword_Form>()->Ok_Button);
  } else if (Shown<TInputKeyForm>()) {
    TypeCode(Shown<TInputKeyForm>(), "1234");
  }
  co_await D.Until([] { return Shown<TTenderForm>() != nullptr; }, "the tender of the payment");
  co_await D.Pause(300);
  TTenderForm* tender = Shown<TTenderForm>();
  Type(tender->CashEdit, "49.98");
  co_await D.Pause(200);
  Shot(tender, "16k-client-payment");
  Click(tender->Pay_Button);
  co_await D.Until([] { return Shown<TfrmKeyboard>() != nullptr; }, "the payment's reference");
  co_await D.Pause(200);
  EXPECT_EQ(Shown<TfrmKeyboard>()->windowTitle(), "Reference");
  Type(Shown<TfrmKeyboard>()->Edit1, "Paid at the till");
  Shot(Shown<TfrmKeyboard>(), "16l-payment-reference");
  // The receipt on account, offered as a PDF on a till without a printer, and the drawer opened for the cash.
  const QString receipt = Home.Path("account-receipt.pdf");
  Dialogs->ExpectMessage("No printers were found on the system. Save the receipt as a PDF file?", platform::mrYes);
  Dialogs->ExpectSaveFile(receipt);
  Dialogs->ExpectMessage("The cash drawer did not open");
  Click(Shown<TfrmKeyboard>()->AdvGlowButton1);
  co_await D.Until([] { return !Shown<TTenderForm>() && Shown<TSelectForm>(); }, "the payment taken");
  co_await D.Pause(300);
  Shot(Shown<TSelectForm>(), "16m-client-paid");
  const QList<QSqlRecord> paid = Rows("select AMOUNT from CLIENTPAYMENT where CLIENTID = ?", {kClient});
  WALK_REQUIRE_EQ(paid.size(), 1);
  EXPECT_EQ(Abs(Money(paid[0].value(0))), Money("49.98"));
  EXPECT_GT(QFileInfo(receipt).size(), 0);
}

Walk DayAtTheTillTest::RefundOneItem() {
  const double breadBefore = Stock(kWhiteBread);
  // The client's payment leaves the till home menu open.
  if (!Shown<TSelectForm>()) tillwalk::Key(CashForm->CodeEdit, Qt::Key_Escape);
  co_await D.Until([] { return Shown<TSelectForm>() != nullptr; }, "the till home menu");
  co_await D.Pause(200);
  Click(Shown<TSelectForm>()->Refund_B);
  co_await D.Until([] { return Shown<TfrmKeyboard>() != nullptr; }, "the invoice to credit");
  co_await D.Pause(200);
  Shot(Shown<TfrmKeyboard>(), "17-invoice-to-credit");
  Type(Shown<TfrmKeyboard>()->Edit1, QString::number(CashSale));
  Dialogs->ExpectMessage("List the entire invoice?", platform::mrNo);
  Click(Shown<TfrmKeyboard>()->AdvGlowButton1);
  co_await D.Until([] { return Shown<TInputKeyForm>() != nullptr; }, "the code for the refund");
  co_await D.Pause(200);
  // The cashier may not credit a sale: refused, and the code field takes the next code at once.
  Dialogs->ExpectMessage("Access not allowed: Credit a sale");
  TypeCode(Shown<TInputKeyForm>(), "1111");
  co_await D.Until([this] { return Dialogs->Pending() == 0; }, "the refusal");
  co_await D.Pause(200);
  EXPECT_EQ(QApplication::activeWindow(), Shown<TInputKeyForm>());
  EXPECT_TRUE(Shown<TInputKeyForm>()->PassEdit->hasFocus());
  Shot(Shown<TInputKeyForm>(), "18-refund-code");
  TypeCode(Shown<TInputKeyForm>(), "1234");
  co_await D.Until([] { return Shown<TClockInForm>() != nullptr; }, "the clock form for Sam");
  Type(Shown<TClockInForm>()->CodeEdit, "1234");
  Click(Shown<TClockInForm>()->Find_Button);
  co_await D.Until([] { return Shown<TClockInForm>()->ClockIn_Button->isEnabled(); }, "Sam found");
  Click(Shown<TClockInForm>()->ClockIn_Button);
  co_await D.Until([] { return !Shown<TSelectForm>() && !Shown<TInputKeyForm>() && CashForm->isVisible(); },
                   "the credit note");
  co_await D.Pause(300);
  EXPECT_TRUE(CashForm->gCreditDetails.CreditFlag);
  EXPECT_EQ(CashForm->gCreditDetails.CreditLink_OTID, CashSale);
  Scan(kWhiteBread);
  co_await D.Until([this] { return GridLines().contains("White Bread Loaf 700g x1"); }, "the bread brought back");
  Shot(CashForm, "19-credit-note");
  Click(CashForm->AdvGlowButton28);
  co_await D.Until([] { return Shown<TTenderForm>() != nullptr; }, "the tender of the refund");
  co_await D.Pause(300);
  Type(Shown<TTenderForm>()->CashEdit, "18.99");
  Dialogs->ExpectMessage("Print credit note?", platform::mrNo);
  Dialogs->ExpectMessage("The cash drawer did not open");
  Click(Shown<TTenderForm>()->Pay_Button);
  co_await D.Until([] { return Shown<TTenderOptionForm>() != nullptr || !Shown<TTenderForm>(); }, "the refund paid");
  if (Shown<TTenderOptionForm>()) Click(Shown<TTenderOptionForm>()->CashButton);
  co_await D.Until([] { return !Shown<TTenderForm>() && CashForm->isVisible(); }, "the refund done");
  co_await D.Pause(300);
  Shot(CashForm, "20-refunded");

  CreditNote = Value("select max(OPENTABLEID) from OPENTABLETEMP where SALEISACREDIT").toInt();
  EXPECT_GT(CreditNote, CardSaleId);
  const QSqlRecord head =
      Rows("select COMMENT, TOTAL, TABLEVAT from OPENTABLETEMP where OPENTABLEID = ?", {CreditNote}).value(0);
  EXPECT_EQ(head.value(0).toString(), "credit");
  EXPECT_EQ(Abs(Money(head.value(1))), Money("18.99"));
  EXPECT_NEAR(Abs(Money(head.value(2))).ToDouble(), 2.48, 0.005);
  EXPECT_EQ(Value("select LINKTOOTID from PRODUCTCREDIT where OPENTABLEID = ?", {CreditNote}).toInt(), CashSale);
  const QList<QSqlRecord> pay = Rows("select WAYOFPAYMENT, TOTAL from PAYMENTTEMP where OPENTABLEID = ?", {CreditNote});
  WALK_REQUIRE_EQ(pay.size(), 1);
  EXPECT_EQ(pay[0].value(0).toString(), "Cash");
  EXPECT_EQ(Abs(Money(pay[0].value(1))), Money("18.99"));
  EXPECT_EQ(Stock(kWhiteBread), breadBefore + 1);
  EXPECT_EQ(Value("select count(*) from OPENTABLETEMP where COMMENT = 'open' and SALEISACREDIT").toInt(), 0);
}

Walk DayAtTheTillTest::OpenTheCashup() {
  tillwalk::Key(CashForm->CodeEdit, Qt::Key_Escape);
  co_await D.Until([] { return Shown<TSelectForm>() != nullptr; }, "the till home menu");
  co_await D.Pause(200);
  Click(Shown<TSelectForm>()->Cashup_B);
  co_await D.Until([] { return Shown<TfrmCashupPrompt>() != nullptr; }, "the cash-up prompt");
  co_await D.Pause(200);
  Shot(Shown<TfrmCashupPrompt>(), "21-cashup-prompt");
  Click(Shown<TfrmCashupPrompt>()->AdvGlowButton1);
  // The cash-up is the supervisor's: Sam's code.
  co_await D.Until([] { return Shown<TPassword_Form>() != nullptr; }, "the supervisor's code");
  co_await D.Pause(200);
  Shot(Shown<TPassword_Form>(), "22-supervisor-code");
  Type(Shown<TPassword_Form>()->PassEdit, "1234");
  Click(Shown<TPassword_Form>()->Ok_Button);
  co_await D.Until([] { return Shown<TCashOffForm>() != nullptr; }, "the cash-up screen");
  co_await D.Pause(1500);
  TCashOffForm* cashup = Shown<TCashOffForm>();
  Shot(cashup, "23-cashup");
  // The day as the screen adds it up, and as the stored sales, payments and voids say.
  const auto figure = [](QLineEdit* e) { return Money(e->text().toDouble()); };
  const Currency turnover = Money(Value(
      "select sum(iif(SALEISACREDIT, -abs(TOTAL), TOTAL)) from OPENTABLETEMP where COMMENT in ('closed', 'credit')"));
  EXPECT_EQ(turnover, Money("105.00"));
  EXPECT_EQ(figure(cashup->SalesTotalEdit), turnover);
  const Currency vat = Money(Value(
      "select sum(iif(SALEISACREDIT, -abs(TABLEVAT), TABLEVAT)) from OPENTABLETEMP where COMMENT in ('closed', 'credit')"));
  EXPECT_NEAR(figure(cashup->SMCVEdit).ToDouble(), vat.ToDouble(), 0.011);
  EXPECT_EQ(figure(cashup->CashEdit), Money("83.00")) << "cash taken less cash paid out";
  EXPECT_EQ(figure(cashup->CREdit), Abs(Money(Value("select TOTAL from PAYMENTTEMP where OPENTABLEID = ?", {CreditNote}))));
  EXPECT_EQ(figure(cashup->CreditCardEdit),
            Money(Value("select sum(TOTAL) from PAYMENTTEMP where WAYOFPAYMENT = 'Credit Card'")));
  EXPECT_EQ(figure(cashup->Void_Edit), Money(Value("select sum(TOTAL) from VOIDTABLE")));
  EXPECT_EQ(figure(cashup->Total_TillEdit), Money("132.98")) << "and the client's payment received";

  // Staff Totals, everybody's invoices: the refund counts against the takings, as on the Sold tab.
  QWidget* shownTab = cashup->PageControl1->currentWidget();
  cashup->PageControl1->setCurrentWidget(cashup->TabStaff);
  co_await D.Pause(200);
  Click(ButtonIn(cashup->TabStaff, "View All"));
  const int invoices = Value("select count(*) from PAYMENTTEMP p join OPENTABLETEMP o on o.OPENTABLEID = p.OPENTABLEID "
                             "where o.COMMENT in ('closed', 'credit')").toInt();
  co_await D.Until([cashup, invoices] { return cashup->DBGrid3->model()->rowCount() == invoices; }, "the day's invoices");
  co_await D.Pause(200);
  Shot(cashup, "24-staff-totals");
  const auto cell = [](TDBGrid* g, int row, int column) { return g->model()->index(row, column).data().toString(); };
  QMap<QString, Currency> byTender;
  for (int r = 0; r < cashup->DBGrid4->model()->rowCount(); ++r)
    byTender[cell(cashup->DBGrid4, r, 0)] = Currency::FromString(cell(cashup->DBGrid4, r, 1));
  QMap<QString, Currency> stored;
  for (const QSqlRecord& row :
       Rows("select p.WAYOFPAYMENT, sum(iif(o.SALEISACREDIT, -abs(p.TOTAL), p.TOTAL)) from PAYMENTTEMP p join "
            "OPENTABLETEMP o on o.OPENTABLEID = p.OPENTABLEID where o.COMMENT in ('closed', 'credit') group by 1"))
    stored[row.value(0).toString()] = Money(row.value(1));
  EXPECT_EQ(byTender, stored);
  EXPECT_EQ(byTender.value("Cash"), Money("83.00"));
  EXPECT_EQ(byTender.value("Credit Card"), Money("22.00"));
  for (int r = 0; r < cashup->DBGrid3->model()->rowCount(); ++r)
    if (cell(cashup->DBGrid3, r, 6).toInt() == CreditNote) {
      EXPECT_EQ(cell(cashup->DBGrid3, r, 4), "-18.99");
    }
  cashup->PageControl1->setCurrentWidget(shownTab);
  // The shift is still open: no closed shift row yet.
  EXPECT_EQ(Value("select count(*) from FLOATINTILL where CASHEDOFF and ENDSHIFT >= current_date").toInt(), 0);
}

Walk DayAtTheTillTest::CountTheMoney() {
  TCashOffForm* cashup = Shown<TCashOffForm>();
  cashup->PageControl1->setCurrentWidget(cashup->TabManual);
  co_await D.Pause(200);
  Click(cashup->MoneyCountBtn);
  co_await D.Until([] { return Shown<TMoneyCountForm>() != nullptr; }, "the money counter");
  co_await D.Pause(300);
  TMoneyCountForm* count = Shown<TMoneyCountForm>();
  // Cash taken less the refund paid out, and the client's payment: 132.98, counted to the cent.
  const struct {
    int box;  // 1c, 2c, 5c, 10c, 20c, 50c, 1, 2, 5, 10, 20, 50, 100, 200
    const char* number;
  } counted[] = {{0, "1"}, {1, "1"}, {2, "1"}, {4, "2"}, {5, "1"}, {7, "1"}, {9, "1"}, {10, "1"}, {12, "1"}};
  for (const auto& c : counted) Type(count->NumberEdits[c.box], c.number);
  // The counted cash reaches the tender lines a second after the last number typed.
  co_await D.Pause(1300);
  Shot(count, "25-money-count");
  EXPECT_EQ(Money(count->TotalCountedEdit->text().toDouble()), Money("132.98"));
  // An exact count: no difference on the counter nor on its slip.
  EXPECT_EQ(Money(count->CountCheckEdit->text().toDouble()), Money("0.00")) << count->CountCheckEdit->text().toStdString();
  {
    const QString slip = count->MoneyCountSlip().Text();
    for (const char* line : {"Total Counted: 132.98", "Cash To Bank: 132.98", "Under / Over Banking: 0.00", "Balance: 0.00"})
      EXPECT_TRUE(slip.contains(line)) << line << "\n" << slip.toStdString();
  }
  Click(count->SaveBtn);
  co_await D.Until([] { return !Shown<TMoneyCountForm>(); }, "the count saved");
  co_await D.Pause(500);
  const QList<QSqlRecord> rows = Rows("select CHD_1C, CHD_2C, CHD_R100, CHD_COUNTED, CHD_VARIANCE from CASHDROP");
  WALK_REQUIRE_EQ(rows.size(), 1);
  EXPECT_EQ(Money(rows[0].value(0)), Money("0.01"));
  EXPECT_EQ(Money(rows[0].value(1)), Money("0.02"));
  EXPECT_EQ(Money(rows[0].value(2)), Money("100.00"));
  EXPECT_EQ(Money(rows[0].value(3)), Money("132.98"));
  EXPECT_EQ(Money(rows[0].value(4)), Money("0.00"));
  Shot(Shown<TCashOffForm>(), "26-counted");
  // The manual sheet shows the count and the shift's figures; "Calculate" balances them.
  EXPECT_EQ(cashup->edtManCash->text(), "132.98");
  EXPECT_EQ(cashup->edtManCard->text(), "22");
  EXPECT_EQ(cashup->edtManReceived->text(), "49.98");
  EXPECT_EQ(cashup->edtManTurnover->text(), "105");
  Click(cashup->CalculateBtn);
  co_await D.Pause(300);
  Shot(cashup, "26a-manual-calculated");
  EXPECT_EQ(cashup->edtManTenderTotal->text(), "154.98");
  EXPECT_EQ(cashup->edtManTotal->text(), "105");
  EXPECT_EQ(cashup->edtManBalance->text(), "0");
  // "Cash on Hand": the drawer holds the cash counted, before the shift books it at its close.
  cashup->PageControl1->setCurrentWidget(cashup->TabCashOnHand);
  co_await D.Pause(500);
  Shot(cashup, "26b-cash-on-hand");
  WALK_REQUIRE_EQ(cashup->CashOnHandGrid->rowCount(), 1);
  EXPECT_EQ(cashup->CashOnHandGrid->item(0, 0)->text(), cashup->DrawerName());
  EXPECT_EQ(cashup->CashOnHandGrid->item(0, 1)->text(), "132.98");
  EXPECT_EQ(cashup->CashOnHandGrid->item(0, 3)->text(), "132.98");
  cashup->PageControl1->setCurrentWidget(cashup->TabManual);
  co_await D.Pause(300);
}

Walk DayAtTheTillTest::CloseTheShift() {
  TCashOffForm* cashup = Shown<TCashOffForm>();
  const int drawer = cashup->DrawerID();
  const int count = Value("select max(CHD_ID) from CASHDROP").toInt();
  const int countedOpen =
      Value("select count(*) from CASHUPDETAILS where CDT_CREGNAMEID = ? and CDT_FLOATIDID = -1", {drawer}).toInt();
  const int samId = Value("select USERID from USERS where FIRSTNAME = 'Sam'").toInt();
  Dialogs->ExpectMessage("Would you like to end the shift: " + cashup->DrawerName() + "?", platform::mrYes);
  Dialogs->ExpectMessage("PRINT?", platform::mrNo);
  // The close starts the stand-alone cash-up from the program folder, where `./quelto run` links it.
  const QString linked = platform::ProgramFolder() + "QueltoCashUp";
  const QString program = QFileInfo(testsupport::BinFolder() + "/QueltoCashUp").absoluteFilePath();
  WALK_REQUIRE_EQ(QFile::exists(program), true);
  if (QFileInfo(linked).canonicalFilePath() != QFileInfo(program).canonicalFilePath()) {
    QFile::remove(linked);
    QFile::link(program, linked);
  }
  WALK_REQUIRE_EQ(QFileInfo(linked).canonicalFilePath(), QFileInfo(program).canonicalFilePath());
  Click(cashup->ManualCloseBtn);
  // First the list of who is still clocked in; the cashier closes it and the close goes on.
  co_await D.Until([] { return Shown<TClockStatusForm>() != nullptr; }, "the clocked-in list");
  co_await D.Pause(300);
  Shot(Shown<TClockStatusForm>(), "26b-clocked-in");
  Click(Shown<TClockStatusForm>()->Close_Button);
  co_await D.Until([this] { return Dialogs->Pending() == 0; }, "the shift closed");
  co_await D.Pause(800);
  Shot(cashup, "27-shift-closed");
  EXPECT_TRUE(cashup->LastCloseError.isEmpty()) << cashup->LastCloseError.toStdString();
  // The cash-up slip of the close: the cash counted as expected, no discrepancy.
  {
    QMap<QString, QString> slip;
    for (const auto& [caption, value] : cashup->LastSlip.Lines) slip.insert(caption, value);
    EXPECT_EQ(slip.value("Balance"), "132.98");
    EXPECT_EQ(slip.value("Cash Counted"), "132.98");
    EXPECT_EQ(slip.value("Discrepancy"), "0.00");
    EXPECT_EQ(slip.value("TOTAL TURNOVER"), "105.00");
    EXPECT_EQ(slip.value("Discount"), "13.00");
  }

  // The closed shift: a key of its own, the counted and the expected cash, who closed it.
  const QList<QSqlRecord> shifts = Rows(
      "select FLOATID, ACTUALAMOUNT, AMOUNT, DIFFERENCE, USERID, CASHEDOFF, STARTSHIFT, ENDSHIFT from FLOATINTILL "
      "where CREGNAMEID = ? and ENDSHIFT > STARTSHIFT",
      {drawer});
  WALK_REQUIRE_EQ(shifts.size(), 1);
  const QSqlRecord shift = shifts[0];
  const int floatId = shift.value("FLOATID").toInt();
  EXPECT_GT(floatId, 0);
  EXPECT_EQ(Money(shift.value("ACTUALAMOUNT")), Money("132.98"));
  EXPECT_EQ(Money(shift.value("AMOUNT")), Money("132.98"));
  EXPECT_EQ(Money(shift.value("DIFFERENCE")), Money("0.00"));
  EXPECT_EQ(shift.value("USERID").toInt(), samId);
  EXPECT_FALSE(shift.value("CASHEDOFF").toBool());
  // Every sale of the day lies inside it.
  EXPECT_EQ(Value("select count(*) from OPENTABLETEMP where COMMENT in ('closed', 'credit') and (INVDATESTAMP < ? or "
                  "INVDATESTAMP > ?)",
                  {shift.value("STARTSHIFT"), shift.value("ENDSHIFT")})
                .toInt(),
            0);

  // Its totals, as the cash-up showed them before the close.
  const QList<QSqlRecord> totals = Rows(
      "select CUT_TURNOVER, CUT_TVAT, CUT_ACTUALAMOUNT, CUT_AMOUNT, CUT_DIFFERENCE, CUT_CASHSALES, CUT_CASHSALES_R, "
      "CUT_CARDSALES, CUT_CASHEDOFF from CASHUPTOTALS where CUT_TYPE = 'Cashoff' and CUT_FLOATIDID = ?",
      {floatId});
  WALK_REQUIRE_EQ(totals.size(), 1);
  EXPECT_EQ(Money(totals[0].value("CUT_TURNOVER")), Money("105.00"));
  EXPECT_NEAR(Money(totals[0].value("CUT_TVAT")).ToDouble(),
              Money(Value("select sum(iif(SALEISACREDIT, -abs(TABLEVAT), TABLEVAT)) from OPENTABLETEMP where COMMENT "
                          "in ('closed', 'credit')"))
                  .ToDouble(),
              0.011);
  EXPECT_EQ(Money(totals[0].value("CUT_ACTUALAMOUNT")), Money("132.98"));
  EXPECT_EQ(Money(totals[0].value("CUT_AMOUNT")), Money("132.98"));
  EXPECT_EQ(Money(totals[0].value("CUT_DIFFERENCE")), Money("0.00"));
  EXPECT_EQ(Abs(Money(totals[0].value("CUT_CASHSALES_R"))), Money("18.99"));
  EXPECT_EQ(Money(totals[0].value("CUT_CARDSALES")), Money("22.00"));
  EXPECT_TRUE(totals[0].value("CUT_CASHEDOFF").toBool());

  // The money count and its counted tenders name the shift now, not the open one (-1).
  EXPECT_EQ(Value("select CHD_FLOATID from CASHDROP where CHD_ID = ?", {count}).toInt(), floatId);
  EXPECT_EQ(Value("select count(*) from CASHUPDETAILS where CDT_CREGNAMEID = ? and CDT_FLOATIDID = -1", {drawer}).toInt(),
            0);
  EXPECT_EQ(Value("select count(*) from CASHUPDETAILS where CDT_CREGNAMEID = ? and CDT_FLOATIDID = ?", {drawer, floatId})
                .toInt(),
            countedOpen);

  // The screen shows the drawer's new shift, empty so far.
  EXPECT_EQ(cashup->SalesTotalEdit->text(), "0.00");
  EXPECT_EQ(cashup->edtTotal_Cash->text(), "0.00");

  // QueltoCashUp, started by the close, opens the store the till still holds and moves the shift's sales
  // into the permanent tables, the refund among them still a credit note.
  const int sales = Value("select count(*) from OPENTABLETEMP where COMMENT in ('closed', 'credit') and "
                          "INVDATESTAMP <= ?", {shift.value("ENDSHIFT")}).toInt();
  EXPECT_GT(sales, 0);
  co_await D.Until([&] { return Value("select count(*) from OPENTABEL").toInt() == sales &&
                                Value("select CASHEDOFF from FLOATINTILL where FLOATID = ?", {floatId}).toBool(); },
                   "the shift's sales moved by QueltoCashUp", 90000);
  EXPECT_EQ(Value("select count(*) from OPENTABLETEMP where COMMENT in ('closed', 'credit')").toInt(), 0);
  EXPECT_TRUE(Value("select SALEISACREDIT from OPENTABEL where INVREF = ?", {CreditNote}).toBool());
  EXPECT_EQ(Value("select COMMENT from OPENTABEL where INVREF = ?", {CreditNote}).toString(), "credit");
  Shot(cashup, "27b-sales-moved-by-the-cashup");
}

Walk DayAtTheTillTest::BackToTheHomeScreen() {
  tillwalk::Post([] { Shown<TCashOffForm>()->Exit1Click(); });
  co_await D.Until([] { return !Shown<TCashOffForm>(); }, "the cash-up closed");
  if (Shown<TfrmCashupPrompt>()) Click(Shown<TfrmCashupPrompt>()->AdvGlowButton3);
  co_await D.Until([] { return !Shown<TfrmCashupPrompt>() && Shown<TSelectForm>(); }, "the till home menu");
  co_await D.Pause(200);
  Click(Shown<TSelectForm>()->Exit_B);
  co_await D.Until([] { return !Shown<TSelectForm>() && !Shown<TCashForm>() && ChoiceForm->isVisible(); },
                   "the home screen again");
  co_await D.Pause(500);
  Shot(MainForm, "28-home-again");
  EXPECT_EQ(ChoiceForm->PageControl1->currentWidget(), ChoiceForm->TabSheet1);
  for (const QString& caption : ChoiceForm->Captions(ChoiceForm->TabSheet1))
    EXPECT_TRUE(ButtonIn(ChoiceForm, caption)->isVisible()) << caption.toStdString();
  EXPECT_TRUE(ChoiceForm->InfoPanel->isVisible());
  EXPECT_TRUE(ChoiceForm->Panel_2->isVisible());
  // No void row without its values was stored on the way.
  EXPECT_EQ(Value("select count(*) from VOIDTABLE where WHY is null or QUANTITY is null or PRODUCTNAME is null").toInt(), 0);
  // The day ends: the program closes (its message loop ends once this last step has).
  tillwalk::Post([] { MainForm->close(); });
}

// ---- the day ----

TEST_P(DayAtTheTillTest, CashierAndSupervisorWorkADay) {
  D.OnFailure = [this](const QString& why) {
    ADD_FAILURE() << why.toStdString() << "\non screen: " << VisibleWindows().toStdString();
    int i = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible()) testsupport::Screenshot(*w, Shots() + QString("/failed-%1").arg(i++));
    CloseOnTerminationSignal();
  };
  D.Start({[this] { return LogOn(); }, [this] { return StartTheTill(); }, [this] { return SaleByButtonAndScan(); },
           [this] { return CardSale(); }, [this] { return ReprintTheSlip(); },
           [this] { return WeighedSaleWithADiscount(); }, [this] { return ClientPaysInCash(); },
           [this] { return RefundOneItem(); },
           [this] { return OpenTheCashup(); }, [this] { return CountTheMoney(); },
           [this] { return CloseTheShift(); }, [this] { return BackToTheHomeScreen(); }});
  const int exitCode = RunPointOfSaleIn(*qApp);
  EXPECT_TRUE(D.Done()) << D.Failure().toStdString();
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(Dialogs->Pending(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Till, DayAtTheTillTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "ThroughTheServer" : "Embedded"; });

}  // namespace

#include "DayAtTheTillTest.moc"
