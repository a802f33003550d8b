// Closing a sale: PAY's refusals, the hand-over to the tender and what follows a completed tender, the Done
// step, the pole display's total, and the stock of the sale's final save (with the rollback of a failed
// save and two tills racing for the same stock row).
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableWidget>
#include <atomic>
#include <thread>

#include "platform/Registry.h"
#include "pos/core/DMUnit.h"
#include "pos/core/DataModuleBase.h"
#include "pos/core/GlowButton.h"
#include "pos/devices/tests/DeviceTestSupport.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/sales/SaleClose.h"
#include "pos/sales/StockDeduction.h"
#include "pos/sales/tests/SaleTestSupport.h"

using platform::Currency;
using saletest::Line;

namespace {

// Adds two things to the database fixture: the application's data modules and a real sales screen.
// Tests either press the buttons of that screen (FormWithSale) or drive the inherited Store and
// Sale without a screen. Both ways work on the same products, so the stock figures can be
// compared.
class PayTest : public saletest::SaleDbTest {
protected:
  void SetUp() override {
    SaleDbTest::SetUp();
    MainForm->theApplocation = Home.Path("") + "/";
    // Must be the USERID of the row written next. The client payment and the Done step are later
    // checked against user 1.
    MainForm->The_UserID = 1;
    ExecSql(Main(), "update or insert into USERS (USERID, FIRSTNAME, LASTNAME) values (1, 'Thandi', 'Mokoena') "
                    "matching (USERID)");
    // Each product starts at 50, the figure that the expected stock in the tests below counts down
    // from. The prices here differ from those on the sale lines, which carry their own.
    for (int pid : {11, 12, 13})
      ExecSql(Main(),
              "insert into PRODUCT (PRODUCTID, PRODUCTNAME, CATEGORIE, QUANTITY, QUANTITYTOTAL, UNIT, PLINKEDFLAG, "
              "COSTPRICE, RETAILPRICE, VATINC) values (?, ?, 'FOOD', 50, 0, 'unit', false, 4, 10, 'yes')",
              {pid, QString("Product %1").arg(pid)});
    // Committed so that other connections, such as the second tills further down, can see the
    // products. The rest of the test then runs in a new transaction.
    Db->MainTransaction.Commit();
    Db->MainTransaction.StartTransaction();
    ASSERT_TRUE(CreateApplicationDataModules(Modules));
    // PAY refuses with "Users not active" while this table is closed, so the tests start with it
    // open.
    DataModule1->UserTable.Open();
  }
  void TearDown() override {
    // The hooks outlive a test, while the lambdas put into them capture that test's locals by
    // reference. They are cleared first, before the form goes, so that nothing can call into a
    // dead stack frame.
    TCashFormHooks::ShowSelectForm = nullptr;
    TCashFormHooks::setCreditCaption = nullptr;
    TCashFormHooks::ShowTenderForm = nullptr;
    TCashFormHooks::Print_Order = nullptr;
    TCashFormHooks::SaveOrsendorder = nullptr;
    TCashFormHooks::DoAutoSync = nullptr;
    // The screen is destroyed before the data modules and the database it works on.
    fForm.reset();
    Modules.Modules.clear();
    SaleDbTest::TearDown();
  }

  // The sales screen in sale mode with the three-line sale on it (total 67.25), not stored yet.
  TCashForm& FormWithSale() {
    // A second call in the same test replaces the form, so a reference returned by the first call
    // is then dangling.
    fForm = std::make_unique<TCashForm>();
    TCashForm& f = *fForm;
    // Fixed here so that texts such as "67.25" do not depend on the machine's locale.
    f.DecimalSeparator = '.';
    // The unique_ptr owns the form. If the form deleted itself on closing, it would be deleted
    // twice, and a test could not look at it after the Done step.
    f.FreeOnClose = false;
    f.FormCreate();
    f.resize(1280, 800);
    f.Settings = Sale.Settings;
    f.VATReg = "yes";
    f.gCurrency.TheSymbol = "R";
    f.Env.CheckAccess = [](int) { return true; };
    // Sale mode needs both flags: PAY stops quietly when ClickFlag is false, and Done closes the
    // screen when DoneFlag is false.
    f.SaleState.ClickFlag = true;
    f.DoneFlag = true;
    // 2 x 10 + 1 x 25.50 + 3 x 7.25 = 20 + 25.50 + 21.75 = 67.25.
    f.ProductsSold = {Line(11, "Apple", 2, 10), Line(12, "Bread", 1, 25.5), Line(13, "Cheese", 3, 7.25)};
    // True stands for changes not stored yet. A successful store clears it; a refused or failed
    // step must leave it true.
    f.UpdateTableFlag = true;
    f.ShowSale();
    f.ShowTender = true;
    return f;
  }
  double Stock(int pid) { return Value("select QUANTITY from PRODUCT where PRODUCTID = ?", {pid}).toDouble(); }

  // Writes to the registry file of the test's own home, where the screen finds its settings. Home
  // belongs to the base class, so it exists before this member is built.
  platform::Registry Reg{Home.RegistryFile()};
  TApplicationDataModules Modules;
  std::unique_ptr<TCashForm> fForm;
};

TEST_F(PayTest, PayRefusesAndStopsWithTheRightMessage) {
  // The rows are positional. Each refused row departs from the "everything in order" row in one
  // condition, which ties the refusal to that condition. An empty message together with a closed
  // tender means that PAY stops without saying anything.
  const struct {
    const char* name;
    QString total;
    bool allowNegative = false;
    bool right61 = true;
    bool clockOk = true;
    bool usersOpen = true;
    bool saleMode = true;
    bool linesDrawn = true;
    QString message;  // empty: none
    bool tenderOpens = false;
  } cases[] = {
      {"negative total", "-5.00", false, true, true, true, true, true,
       "Total is not allowed to be negative.\r\nThis can be changed via program options"},
      {"negative total allowed", "-5.00", true, true, true, true, true, true, "", true},
      {"unreadable total", "R12.x", false, true, true, true, true, true, "Total not available"},
      {"right 61 refused", "67.25", false, false, true, true, true, true, "You are not allowed to close a sale"},
      {"clock before the last cash-up", "67.25", false, true, false, true, true, true, ""},
      {"users table closed", "67.25", false, true, true, false, true, true, "Users not active"},
      {"button-layout editing", "67.25", false, true, true, true, false, true, ""},
      {"lines never drawn", "67.25", false, true, true, true, true, false, ""},
      {"everything in order", "67.25", false, true, true, true, true, true, "", true},
  };
  TCashForm& f = FormWithSale();
  int tenders = 0;
  QStringList asked;
  // The tender counts its openings and reports itself as not completed, so the same sale stays on
  // the screen for the next row.
  TCashFormHooks::ShowTenderForm = [&](TCashForm&, RTenderHandOff& t) {
    ++tenders;
    t.OK_Done = false;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    tenders = 0;
    asked.clear();
    f.fAllowNegativeSale = c.allowNegative;
    // Written over the shown total, so a negative or unreadable figure can be tried without
    // touching the three lines. PAY judges this text.
    f.ToTalEdit->setText(c.total);
    // The case is captured by copy because the lambda stays in Env after this turn of the loop.
    f.Env.CheckAccess = [&, c](int right) {
      asked << QString::number(right);
      return c.right61;
    };
    // False plays a clock that stands before the last cash-up.
    f.Env.GetfloatDate = [c] { return c.clockOk; };
    if (c.usersOpen) DataModule1->UserTable.Open();
    else DataModule1->UserTable.Close();
    f.SaleState.ClickFlag = c.saleMode;
    f.ShowTender = c.linesDrawn;
    f.UpdateTableFlag = true;
    testsupport::ScopedDialogs dialogs;
    if (!c.message.isEmpty()) dialogs->ExpectMessage(c.message);
    f.PayTButtonClick();
    EXPECT_EQ(tenders, c.tenderOpens ? 1 : 0);
    // The count also catches a dialog in the rows that should stop quietly.
    EXPECT_EQ(dialogs->Messages().size(), c.message.isEmpty() ? 0 : 1);
    // A refused total is refused before anyone is asked for the right.
    if (c.total != "67.25" && !c.allowNegative) {
      EXPECT_TRUE(asked.isEmpty());
    }
    // Nothing of the sale changed, and an unfinished tender leaves it as it was.
    EXPECT_TRUE(f.UpdateTableFlag);
    EXPECT_EQ(f.ProductsSold.size(), 3);
  }
  // The tender opened in two of the rows, yet an uncompleted tender has written no sale.
  EXPECT_EQ(Count("select count(*) from OPENTABLETEMP"), 0);
}

TEST_F(PayTest, TheTenderGetsTheStoredSaleAndClientLinesAndTheNextSaleShowsTheChange) {
  TCashForm& f = FormWithSale();
  // Makes PAY store the sale before it opens the tender, which is why the hook below already finds
  // an id.
  f.gSaveOnShowTender = true;
  f.gClientDetails.Client_Name = "Sipho Dlamini";
  // The blanks around the address must be gone in the tender's lines.
  f.gClientDetails.ClientAddress = " 12 Long Street ";
  f.gClientDetails.ClientCell = "0821234567";
  int saleId = 0;
  TCashFormHooks::ShowTenderForm = [&](TCashForm& form, RTenderHandOff& t) {
    saleId = form.opentable_ID_Var;
    // Stored before the tender opened, with the total the screen shows.
    EXPECT_GT(saleId, 0);
    EXPECT_EQ(form.ToTalEdit->text(), "67.25");
    // Compared as Currency, so the check is on the exact amount and not on a rounded double.
    EXPECT_EQ(Currency::FromVariant(Value("select TOTAL from OPENTABLETEMP where OPENTABLEID = ?", {saleId})),
              Currency::FromString(u"67.25"));
    EXPECT_FALSE(form.UpdateTableFlag);
    EXPECT_EQ(t.DetailMemo, QStringList({"TO: Sipho Dlamini", "12 Long Street", "CELL: 0821234567", ""}));
    // The tender's final save takes the stock.
    EXPECT_TRUE(form.addProduct(true, true));
    // OK_Done tells PAY that the tender was completed. C_Flag goes with the change to show: 70.00
    // - 67.25 = 2.75. PAY puts the two texts into its captions as they are handed over.
    t.OK_Done = true;
    t.C_Flag = true;
    t.ChangeEdit = "R2.75";
    t.Amount_Edit = "R70.00";
  };
  f.PayTButtonClick();
  // The id is still 0 if the tender never opened or the sale was not stored, and the checks below
  // would then mean nothing.
  ASSERT_GT(saleId, 0);
  EXPECT_DOUBLE_EQ(Stock(11), 48);
  EXPECT_DOUBLE_EQ(Stock(12), 49);
  EXPECT_DOUBLE_EQ(Stock(13), 47);
  // The New command started the next sale; the change of the last one is on show.
  EXPECT_TRUE(f.ProductsSold.isEmpty());
  EXPECT_TRUE(f.NewTableFlag);
  EXPECT_NE(f.opentable_ID_Var, saleId);
  EXPECT_EQ(f.Menue_Panel->text(), "Ch: R2.75");
  EXPECT_EQ(f.PInfoLabel->text(), "67.25 Total R70.00 Tendered");
}

TEST_F(PayTest, LoyaltyRunsFirstAsTheSettingsSay) {
  // The reward check needs its setting, a client and a sale that is not a credit note. The first
  // two rows have both settings on and show that the look-up does not run beside it.
  const struct {
    const char* name;
    bool rewardCheck, loyaltyPrompt, credit;
    int client;
    const char* ran;
  } cases[] = {
      {"reward check for a client sale", true, true, false, 7, "reward"},
      {"no reward check on a credit note", true, true, true, 7, ""},
      {"no reward check without a client", true, false, false, 0, ""},
      {"loyalty look-up", false, true, false, 0, "lookup"},
      {"neither", false, false, false, 7, ""},
  };
  TCashForm& f = FormWithSale();
  QString ran;
  TCashFormHooks::btnLoyaltyDiscClick = [&](TCashForm&) { ran += "reward"; };
  TCashFormHooks::ClientLookupClick = [&](TCashForm&) { ran += "lookup"; };
  f.ShowTender = false;  // PAY stops quietly after the checks
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ran.clear();
    // Written anew for each row while the form stays the same, so PAY has to read both settings
    // when it is pressed, not when the form is created.
    Reg.WriteBool("CReg", "RewardTenderCheck", c.rewardCheck);
    Reg.WriteBool("CReg", "LoyaltyPrompt", c.loyaltyPrompt);
    f.gCreditDetails.CreditFlag = c.credit;
    f.gClientDetails.ClientID = c.client;
    f.PayTButtonClick();
    // The hooks append to one string, so a hook that runs twice, or both running, fails as well
    // ("rewardlookup").
    EXPECT_EQ(ran, c.ran);
  }
  // TearDown does not clear these two hooks, and they capture the local string, so the test has to
  // do it.
  TCashFormHooks::btnLoyaltyDiscClick = nullptr;
  TCashFormHooks::ClientLookupClick = nullptr;
}

TEST_F(PayTest, ATenderThatSoldALoyaltyVoucherStartsTheSync) {
  TCashForm& f = FormWithSale();
  // SetUp creates no PRODUCT row for 14. The final save still has to succeed with this line on the
  // sale.
  f.ProductsSold << Line(14, "Loyalty Voucher", 1, 50);
  f.ShowSale();
  QStringList syncs;
  TCashFormHooks::DoAutoSync = [&](const QString& kind) { syncs << kind; };
  // The result of the save becomes the tender's result, so a failed save would show up here as a
  // missing sync.
  TCashFormHooks::ShowTenderForm = [&](TCashForm& form, RTenderHandOff& t) { t.OK_Done = form.addProduct(true, true); };
  f.PayTButtonClick();
  EXPECT_EQ(syncs, QStringList({"syncAll"}));

  // A tender closed without completing leaves the sale, its flags and the caption as they were.
  FormWithSale();
  // From here the form is reached through fForm, because the call above has destroyed the one f
  // refers to. The caption is set to a known text so that any overwriting shows.
  fForm->Menue_Panel->setText("Apple");
  TCashFormHooks::ShowTenderForm = [](TCashForm&, RTenderHandOff& t) { t.OK_Done = false; };
  syncs.clear();
  fForm->PayTButtonClick();
  EXPECT_TRUE(syncs.isEmpty());
  EXPECT_TRUE(fForm->UpdateTableFlag);
  EXPECT_EQ(fForm->ProductsSold.size(), 3);
  EXPECT_EQ(fForm->Menue_Panel->text(), "Apple");
}

TEST_F(PayTest, DoneStepInButtonEditingClosesTheScreen) {
  TCashForm& f = FormWithSale();
  // With DoneFlag false the Done button ends the editing of the buttons and not a sale, so nothing
  // is stored and no home menu follows.
  f.DoneFlag = false;
  // Shown first, so that the invisible form below proves a closing and not a form that was never
  // open.
  f.show();
  int homeMenus = 0;
  TCashFormHooks::ShowSelectForm = [&](TCashForm&) { ++homeMenus; };
  f.DoneButtonClick();
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(homeMenus, 0);
  EXPECT_EQ(Count("select count(*) from OPENTABLETEMP"), 0);
}

TEST_F(PayTest, ClientDetailLinesForTheTender) {
  // nameIsCell is decided by the caller and only passed in. Any client that yields lines also gets
  // an empty last line. "Client Sale" counts as no client even with blanks around it and a cell
  // number filled in.
  const struct {
    const char* name;
    RClientDetails client;
    bool nameIsCell, zra;
    QStringList lines;
  } cases[] = {
      {"no client", {}, false, false, {}},
      {"client sale in any case", [] { RClientDetails c; c.Client_Name = " Client Sale "; c.ClientCell = "1"; return c; }(),
       false, false, {}},
      {"cell number as name and as cell",
       [] { RClientDetails c; c.Client_Name = "0821234567"; c.ClientCell = "0821234567"; return c; }(), true, false,
       {"Customer Sale", ""}},
      {"tax payer number with ZRA",
       [] { RClientDetails c; c.Client_Name = "Acme"; c.ACCNUMBER = " 1002003 "; return c; }(), false, true,
       {"TO: Acme", "TPIN: 1002003", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TenderDetailLines(c.client, c.nameIsCell, c.zra), c.lines);
  }
  // The main form's cell-number rule decides "Customer Sale".
  EXPECT_TRUE(MainForm->ValidCellNumber("0821234567"));
}

TEST_F(PayTest, AfterATenderWithSelectReturnTheHomeMenuShowsAndTheDoneButtonIsAsBefore) {
  // Written before the form is created, so FormCreate already finds it.
  Reg.WriteBool("CReg", "SelectReturn", true);
  TCashForm& f = FormWithSale();
  // Disabled on purpose: the steps after the tender must give the button back in the state they
  // found it.
  f.DoneButton->setEnabled(false);
  TCashFormHooks::ShowTenderForm = [&](TCashForm& form, RTenderHandOff& t) {
    EXPECT_TRUE(form.addProduct(true, true));
    t.OK_Done = true;
  };
  int homeMenus = 0;
  TCashFormHooks::ShowSelectForm = [&](TCashForm& form) {
    ++homeMenus;
    EXPECT_EQ(form.BarcodeGrid->rowCount(), 2);  // header and one empty row
  };
  f.PayTButtonClick();
  EXPECT_EQ(homeMenus, 1);
  EXPECT_FALSE(f.DoneButton->isEnabled());
  // The tender set no change here, so the caption is the plain prompt and not "Ch: ...".
  EXPECT_EQ(f.Menue_Panel->text(), "Scan item");
}

TEST_F(PayTest, DoneStepStoresTheSaleSendsTheOrderOnceAndShowsTheHomeMenu) {
  Reg.WriteBool("CReg", "UseOrders", true);
  TCashForm& f = FormWithSale();
  f.SaleState.ShowSelect = true;
  QStringList orders;
  // Both order hooks write to the same list, so their order is checked too: the tickets are
  // printed before the rows are sent.
  TCashFormHooks::Print_Order = [&](TCashForm&, bool preview, bool resend, const QString& printer) {
    orders << QString("print %1 %2 %3").arg(preview).arg(resend).arg(printer);
  };
  TCashFormHooks::SaveOrsendorder = [&](TCashForm&, bool send) { orders << QString("save %1").arg(send); };
  // Stays -1 if the home menu never opens, which tells that apart from a menu that found no stored
  // sale.
  int storedAtMenu = -1;
  TCashFormHooks::ShowSelectForm = [&](TCashForm& form) {
    // The home menu sees the sale stored as "open" and the screen cleared; it starts the next sale.
    storedAtMenu = Count("select count(*) from OPENTABLETEMP where COMMENT = 'open'");
    EXPECT_EQ(form.BarcodeGrid->rowCount(), 2);
    form.New_T(false, "");
  };
  f.DoneButtonClick();
  EXPECT_EQ(storedAtMenu, 1);
  // The booleans come out as 0 and 1, so the first entry reads: no preview, no resend, printer
  // "sendorder".
  EXPECT_EQ(orders, QStringList({"print 0 0 sendorder", "save 1"}));
  EXPECT_TRUE(f.ProductsSold.isEmpty());
  EXPECT_EQ(f.ToTalEdit->text(), "0");
  EXPECT_EQ(f.pInfoPannel->text(), MainForm->DoneBy(1, false));
  EXPECT_TRUE(f.SaleState.ShowSelect);
  EXPECT_DOUBLE_EQ(Stock(11), 50);  // a Done step leaves the sale open: no stock moves

  // A second save point of the same stay sends the rows without printing the tickets again.
  orders.clear();
  f.SaleState.SendOrder = true;
  f.OrdersSendAndUpdate();
  EXPECT_EQ(orders, QStringList({"save 1"}));
}

TEST_F(PayTest, DoneStepRefusesAChangedSaleWithoutRight42AndKeepsOneThatCouldNotBeStored) {
  TCashForm& f = FormWithSale();
  int homeMenus = 0;
  TCashFormHooks::ShowSelectForm = [&](TCashForm&) { ++homeMenus; };
  f.Env.CheckAccess = [](int right) { return right != 42; };
  {
    // Each expected dialog has its own scope, so the first is settled before the second refusal is
    // provoked.
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Please close the sale");
    f.DoneButtonClick();
  }
  EXPECT_EQ(homeMenus, 0);
  EXPECT_EQ(Count("select count(*) from OPENTABLETEMP"), 0);

  // Lets the database itself refuse a line: quantities 2 and 1 pass, while the 99 given to the
  // third line below does not.
  Ddl("alter table SOLDLINKSTEMP add constraint CK_TEST_QTY check (QUANTITY < 50)");
  f.Env.CheckAccess = [](int) { return true; };
  f.ProductsSold[2].Q_Array = 99;
  f.ShowSale();
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Sold links was not updated");
    f.DoneButtonClick();
  }
  EXPECT_EQ(homeMenus, 0);
  // The sale still counts as not stored and keeps its lines, so the user can correct it and press
  // Done again.
  EXPECT_TRUE(f.UpdateTableFlag);
  EXPECT_EQ(f.ProductsSold.size(), 3);
}

TEST_F(PayTest, ClientPaymentHandsTheClientAndStatusToTheTender) {
  TCashForm& f = FormWithSale();
  f.gClientDetails.Client_Name = "Acme Builders";
  f.gClientDetails.Client_Status = "Active";
  int tenders = 0;
  TCashFormHooks::ShowTenderForm = [&](TCashForm& form, RTenderHandOff& t) {
    ++tenders;
    EXPECT_TRUE(t.ClientPayment);
    // A client payment belongs to no sale, so the id is 0 even though a sale is on the screen.
    EXPECT_EQ(form.opentable_ID_Var, 0);
    EXPECT_EQ(form.opentable_ID_User, 1);
    EXPECT_EQ(t.DetailMemo, QStringList({"Acme Builders", "Account Status: Active"}));
  };
  f.Process_Client_Payment();  // not in client-payment mode
  EXPECT_EQ(tenders, 0);
  f.SaleState.Process_ClientPayment = 1;
  f.Process_Client_Payment();
  EXPECT_EQ(tenders, 1);
}

TEST_F(PayTest, DisplayPoleTotalShowsTheTotalOnlyWhenThePoleIsInUse) {
  // A pseudo-terminal plays the serial port: the pole writes to its device path and the test reads
  // the bytes at the other end.
  devicetests::PtyPair pty;
  ASSERT_TRUE(pty.Ready());
  Reg.WriteString("CDraw", "Port2", pty.DevicePath());
  MainForm->Pole.ReadSettings();
  TCashForm& f = FormWithSale();
  f.DisplayPoleTotal();
  // The port is set but the pole is not enabled, so not one byte may arrive.
  EXPECT_TRUE(pty.Drain().isEmpty());

  // Takes effect without another ReadSettings, so the switch is looked up each time the total is
  // shown.
  Reg.WriteBool("Pole", "EnablePole", true);
  f.DisplayPoleTotal();
  // Built by the pole's own PoleInfoBytes, so this checks the texts passed in and their way to the
  // port, not the byte layout itself.
  const QByteArray expected = devices::TPoleDisplay::PoleInfoBytes("TOTAL", "R67.25", false, 0x0E);
  // Compared as hex text so that a failure prints readable bytes.
  EXPECT_EQ(pty.Read(expected.size()).toHex(' ').toStdString(), expected.toHex(' ').toStdString());
  // A blank total gives no text at all. With a comma as separator, "1234,5" is read as 1234.5 and
  // written with a point and two decimals.
  EXPECT_EQ(PoleTotalMoney("R", "  ", '.'), std::nullopt);
  EXPECT_EQ(PoleTotalMoney("$", "1234,5", ','), QString("$1234.50"));
}

// ---- the stock of the final save ----

class FinalSaveStockTest : public PayTest {
protected:
  // The same sale as FormWithSale shows, but put straight into Sale for Store. A final save leaves
  // 48, 49 and 47.
  void ThreeLines() {
    AddLines({Line(11, "Apple", 2, 10), Line(12, "Bread", 1, 25.5), Line(13, "Cheese", 3, 7.25)});
  }
  // Forgets the stored sale in memory. Without the reset id and flag, the next save would go on
  // with the old sale instead of adding a new one.
  void NextSale() {
    Sale.ProductsSold.clear();
    Sale.NewTableFlag = true;
    Sale.opentable_ID_Var = 0;
  }
};

TEST_F(FinalSaveStockTest, FinalSaveDeductsAndAReopenPutsBack) {
  ThreeLines();
  ASSERT_TRUE(Store.addProduct(true, false));  // a save point before the tender moves no stock
  EXPECT_DOUBLE_EQ(Stock(11), 50);
  ASSERT_TRUE(Store.addProduct(true, true));
  EXPECT_DOUBLE_EQ(Stock(11), 48);
  EXPECT_DOUBLE_EQ(Stock(12), 49);
  EXPECT_DOUBLE_EQ(Stock(13), 47);

  // Loads the stored sale back for editing, which also returns its stock. The next final save can
  // then deduct the full quantities again.
  Store.addArrayItemsToList(true);
  ASSERT_EQ(Sale.ProductsSold.size(), 3);
  EXPECT_DOUBLE_EQ(Stock(11), 50);
  EXPECT_DOUBLE_EQ(Stock(12), 50);
  EXPECT_DOUBLE_EQ(Stock(13), 50);
}

TEST_F(FinalSaveStockTest, AFailureAfterTheDeductionLeavesStockAndSaleUnchanged) {
  ThreeLines();
  // A voucher reference makes the final save call the link step. The hook below refuses it at a
  // point where the stock has already been deducted.
  Sale.gLoyatyInvRef = "V-77";
  Env.Link_Loyalty_Voucher = [](int, const QString&) { return false; };
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("The loyalty voucher could not be linked to the sale");
    EXPECT_FALSE(Store.addProduct(true, true));
  }
  for (int pid : {11, 12, 13}) EXPECT_DOUBLE_EQ(Stock(pid), 50) << pid;
  EXPECT_EQ(Count("select count(*) from OPENTABLETEMP"), 0);
  // The memory has to go back along with the database: an id kept from the rolled-back save would
  // point to a row that does not exist.
  EXPECT_EQ(Sale.opentable_ID_Var, 0);
  EXPECT_TRUE(Sale.NewTableFlag);

  // The tender's own rows fail the same way.
  Env.Link_Loyalty_Voucher = nullptr;
  // FinalSaveRows runs inside the final save. addProduct catches the exception, shows its text and
  // returns false.
  Store.FinalSaveRows = [] { throw EDatabaseError("payment row refused"); };
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("payment row refused");
    EXPECT_FALSE(Store.addProduct(true, true));
  }
  for (int pid : {11, 12, 13}) EXPECT_DOUBLE_EQ(Stock(pid), 50) << pid;

  Store.FinalSaveRows = nullptr;
  // The same sale saved again after two failures takes its 3 only once: 50 - 3 = 47.
  ASSERT_TRUE(Store.addProduct(true, true));
  EXPECT_DOUBLE_EQ(Stock(13), 47);
}

// Another till holds a change of the same stock row while this till's final save runs: the save takes the
// row once that till has committed and goes on from its figure, on its first try, with the keys in memory
// kept; both sales count. (A lost race on the sale's own rows runs the save again: SaleStoreTest.)
TEST_F(FinalSaveStockTest, AStockRowHeldByAnotherTillIsWaitedForAndBothSalesCount) {
  ThreeLines();
  // This save point gives the sale and its lines their keys. They are noted below to show that the
  // wait does not hand out new ones.
  ASSERT_TRUE(Store.addProduct(true, false));
  const int id = Sale.opentable_ID_Var;
  const QList<int> links{Sale.ProductsSold[0].PSLinkID, Sale.ProductsSold[1].PSLinkID, Sale.ProductsSold[2].PSLinkID};

  std::atomic<bool> holding{false};
  // The second till opens its connection inside its own thread, because Qt allows a database
  // connection to be used only in the thread that created it.
  std::thread tillB([&] {
    TFDConnection other("till_b");
    other.Database = DbPath;
    other.Open();
    QSqlDatabase b = other.Db();
    b.transaction();
    ExecSql(b, "update PRODUCT set QUANTITY = QUANTITY - 5 where PRODUCTID = 13");
    // Set after the update and before the commit, so the main thread starts its save while the row
    // is really held.
    holding = true;
    // Long enough for the other save to reach product 13 while the change is still uncommitted.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    b.commit();
  });
  while (!holding) std::this_thread::yield();
  const bool saved = Store.addProduct(true, true);
  // Joined before any ASSERT: a failing ASSERT leaves the function, and destroying a thread that
  // is still joinable ends the whole program.
  tillB.join();
  ASSERT_TRUE(saved);
  EXPECT_DOUBLE_EQ(Stock(13), 50 - 5 - 3);
  EXPECT_DOUBLE_EQ(Stock(11), 48);
  EXPECT_EQ(Sale.opentable_ID_Var, id);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Sale.ProductsSold[i].PSLinkID, links[i]);
  EXPECT_EQ(Count("select count(*) from SOLDLINKSTEMP where OPENTABLEID = ?", {id}), 3);
  // No conflict was logged, so the save waited and was not run a second time.
  EXPECT_EQ(Count("select count(*) from E_REPORT where ERP_METHOD = 'addProduct stock conflict'"), 0);
}

// The stock-change rows of a sale (its waste on the day's write-off sheet, the recipe trace and the log of
// what moved) are part of its final save: a save that fails after the stock step leaves none behind, so
// finishing the sale later counts the waste once.
TEST_F(FinalSaveStockTest, AFinalSaveFailingAfterTheStockStepLeavesNoStockChangeRow) {
  // Cheese is made of two of product 11.
  ExecSql(Main(), "insert into MAKE (LINKID, PRODUCTID, PRODUCTLINK, QUANTITY, MAKETYPE, PACK, PACKQTY) "
                  "values (1, 13, 11, 2, 'units', false, 0)");
  // Committed so that the rollback of the failing save cannot take the recipe row with it.
  Db->MainTransaction.Commit();
  // One Bread sold and another one dropped: the negative void and write-off quantities carry the
  // waste.
  RProductDetails waste = Line(12, "Bread", 1, 25.5);
  waste.P_Void_String = "Dropped";
  waste.P_VoidQ_Array = -1;
  waste.P_WriteOff_Q_Array = -1;
  AddLines({Line(13, "Cheese", 3, 7.25), waste});
  const auto stockRows = [this] {
    return QList<int>{Count("select count(*) from TRACKQTYUPDATE"), Count("select count(*) from TRACK_RECIPE"),
                      Count("select count(*) from STOCKTAKES where STOCKTAKE_TYPE = 'WriteOff'")};
  };

  Store.FinalSaveRows = [] { throw EDatabaseError("payment row refused"); };
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("payment row refused");
    EXPECT_FALSE(Store.addProduct(true, true));
  }
  // All three counts start at zero, so zero here means that the rollback took every row of the
  // failed save.
  EXPECT_EQ(stockRows(), (QList<int>{0, 0, 0}));
  for (int pid : {11, 12, 13}) EXPECT_DOUBLE_EQ(Stock(pid), 50) << pid;

  Store.FinalSaveRows = nullptr;
  ASSERT_TRUE(Store.addProduct(true, true));
  // One sold and one wasted, each taken once although the save ran twice.
  EXPECT_DOUBLE_EQ(Stock(12), 50 - 1 - 1);
  // The recipe takes the ingredient: 3 Cheese x 2 of product 11 = 6, which leaves 44.
  EXPECT_DOUBLE_EQ(Stock(11), 50 - 6);
  // The waste is logged once and its row points to the write-off sheet.
  EXPECT_EQ(Count("select count(*) from TRACKQTYUPDATE T join STOCKTAKES S on S.STOCKTAKEID = T.STOCKTAKEID "
                  "where S.STOCKTAKE_TYPE = 'WriteOff' and T.PRODUCTID = 12"),
            1);
  EXPECT_EQ(stockRows(), (QList<int>{2, 2, 1}));
}

// Two tills finish sales of the same product at the same time, each on its own connection: every sale's
// stock is deducted, none overwrites another's.
TEST_F(FinalSaveStockTest, TwoTillsFinishingSalesAtOnceDeductTheSum) {
  std::atomic<bool> failed{false};
  std::atomic<bool> started{false};
  // Till B uses the deduction directly, without Store, and builds connection, transaction and log
  // for itself, so the two threads share only the database and the flags.
  std::thread tillB([&] {
    // An exception that left the thread function would end the program, so it is turned into a
    // test failure and a flag.
    try {
      TFDConnection c("till_b_thread");
      c.Database = DbPath;
      c.Open();
      TFDTransaction t(c);
      TStockChangeLog log(c);
      TStockDeduction deduction(c, t, log);
      TOpenSale sale;
      sale.opentable_ID_Var = 9100;
      RProductDetails line;
      line.PID_Array = 13;
      line.Q_Array = 2;
      line.P_NameArray = "Cheese";
      sale.ProductsSold = {line};
      started = true;
      for (int i = 0; i < 8; ++i) {
        // A lost race is rolled back and the whole deduction runs again in a new transaction, so
        // it starts from the current stock. Only a commit leaves the loop.
        for (;;) {
          t.StartTransaction();
          try {
            deduction.DeductSale(sale, -1);
            t.Commit();
            break;
          } catch (const EStockConflict&) {
            t.Rollback();
          }
        }
        // Spreads the eight sales out so that they fall between and across those of the other
        // till.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    } catch (const std::exception& e) {
      ADD_FAILURE() << "till B: " << e.what();
      failed = true;
    }
  });
  while (!started) std::this_thread::yield();
  for (int i = 0; i < 6; ++i) {
    NextSale();
    AddLines({Line(13, "Cheese", 1, 7.25)});
    // EXPECT and not ASSERT, so that the join below is reached even when a save fails.
    EXPECT_TRUE(Store.addProduct(true, true)) << i;
  }
  tillB.join();
  ASSERT_FALSE(failed);
  // 50 - 6 - 16 = 28. A higher figure would mean that one till had overwritten a deduction of the
  // other.
  EXPECT_DOUBLE_EQ(Stock(13), 50 - 6 * 1 - 8 * 2);
  // Till B only moves stock and stores no sale, so just the six sales saved through Store are
  // counted.
  EXPECT_EQ(Count("select count(*) from OPENTABLETEMP"), 6);
}

}  // namespace
