// The home screen on a real store database: every button's access right and what it opens, the lock
// panel and Escape, starting the local server from the program folder, the sales screen opened from it,
// and a picture of the screen.
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLockFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlQuery>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QTabWidget>
#include <gtest/gtest.h>

#include "platform/Registry.h"
#include "pos/core/DataModuleBase.h"
#include "pos/core/GlowButton.h"
#include "pos/core/MainUnit.h"
#include "pos/core/StartUpUnit.h"
#include "pos/sales/CashRegisterUnit.h"
#include "shared/DBConnectionModU.h"
#include "shared/GlobalFunctionsU.h"
#include "testsupport/LayoutCheck.h"
#include "testsupport/ScriptedDialogs.h"
#include "testsupport/StoreDb.h"
#include "testsupport/TestEnv.h"

namespace {

constexpr int kHolder = 10;  // holds every right a home-screen button asks for
constexpr int kNobody = 11;  // holds none

// The main form without its start-up (the database is already open); the sales screen's Done step
// belongs to the sales screen and is only counted.
class TCountingMainForm : public TMainForm {
public:
  int DoneClicks = 0;
  void CashForm_DoneButtonClick() override { ++DoneClicks; }
  QList<bool> CashOffShown;  // the cash-up screen, with its current-month flag
  void ShowCashOffForm(bool pCurrentMonth) override { CashOffShown << pCurrentMonth; }
  int Backups = 0;  // the cloud backups asked for
  void Cloudbackup() override { ++Backups; }

protected:
  void FormShow() override {}
};

class ChoiceFormTest : public testsupport::StoreDbTest {
protected:
  void SetUp() override {
    StoreDbTest::SetUp();
    ASSERT_TRUE(CreateApplicationDataModules(Modules));
    Db->MainTransaction.StartTransaction();
    const QSqlDatabase db = Db->QueltoDBConnection.Db();
    for (int user : {kHolder, kNobody})
      ExecSql(db, "insert into USERS (USERID, FIRSTNAME, LASTNAME, USERKEY, UACTIVE) values (?, 'F', 'L', ?, true)",
              {user, StoredAccessCode(QString::number(user * 1111))});
    for (int right : {5, 6, 7, 8, 9, 14, 15, 17, 18, 20, 21, 22, 32, 39, 40, 53, 54, 63, 67, 70})
      ExecSql(db, "insert into ACCESS (USERID, ACCESSNUMBER) values (?, ?)", {kHolder, right});
    Db->MainTransaction.Commit();
    Db->MainTransaction.StartTransaction();
    Form = std::make_unique<TCountingMainForm>();
    MainForm = Form.get();
    Form->resize(1024, 768);
    ChoiceForm = new TChoiceForm;
    ChoiceForm->PlaceIn(Form->MdiArea);
    Choice = ChoiceForm;
  }
  void TearDown() override {
    delete CashForm;
    Form.reset();
    MainForm = nullptr;
    Modules.Modules.clear();
    StoreDbTest::TearDown();
  }
  // Shows the main form with the home screen.
  void Show() {
    Form->show();
    QCoreApplication::processEvents();
  }
  TAdvGlowButton* Button(int page, const QString& caption) {
    TAdvGlowButton* b = Choice->Button(Choice->Pages().at(page), caption);
    EXPECT_NE(b, nullptr) << caption.toStdString();
    return b;
  }

  TApplicationDataModules Modules;
  std::unique_ptr<TCountingMainForm> Form;
  TChoiceForm* Choice = nullptr;
};

enum Page { Home, Invoice, Clients, Inventory, Staff, Accounts, Vosk, Labels, InStore, Supplier, Reports };

struct ButtonCase {
  Page page;
  const char* caption;
  int right;           // 0: no check
  const char* screen;  // the screen it opens (not in this version), or nullptr for a page
  Page goesTo = Home;
  const char* form = nullptr;  // the window it opens, when it is part of this version
};

// Every button of the home screen that opens a screen or a page, with the right it checks.
const ButtonCase kButtons[] = {
    {Home, "Point Of Sale", 0, nullptr, Invoice},
    {Home, "Inventory", 0, nullptr, Inventory},
    {Home, "Accounts", 0, nullptr, Accounts},
    {Home, "The Vosk", 0, nullptr, Vosk},
    {Home, "Attendance", 0, "Attendance", Home, "TfrmAttendance"},
    {Home, "Users", 0, nullptr, Staff},
    {Home, "Clients", 0, nullptr, Clients},
    {Home, "Reports", 0, nullptr, Reports},
    {Invoice, "Find Invoice", 9, "Find Invoice", Home, "TOpenTForm"},
    {Invoice, "View Items sold", 21, "View Items sold", Home, "TAnalizeProductForm"},
    {Invoice, "Graphs", 39, "Graphs", Home, "TGraphForm"},
    {Invoice, "Cashup", 5, nullptr, Invoice},
    {Invoice, "Vosk Sync", 0, "Vosk Sync", Home, "TSelectDateForm"},
    {Clients, "Payment", 63, "Client Payment", Home, "clients::TClientPayment"},
    {Clients, "History", 32, "Clients", Home, "clients::TViewClientF"},
    {Clients, "Add Client", 32, "Add Client", Home, "clients::TAddClientF"},
    {Clients, "Report Outstanding", 32, "Outstanding client payments", Home, "platform::ReportPreviewForm"},
    {Clients, "Sales and Note Summary", 32, "Sales and Note Summary", Home, "clients::TClientProductsF"},
    {Inventory, "Inventory", 20, nullptr, Inventory},
    {Inventory, "Purchase Order", 20, "Purchase Order", Home, "TfrmPurchaseOrder"},
    {Inventory, "Manufacture", 20, "Manufacture", Home, "TfrmManufacture"},
    {Inventory, "Stock Location", 20, "Stock Location", Home, "TLocationForm"},
    {Inventory, "Recipe", 20, "Recipe", Home, "TLinkForm"},
    {Inventory, "Supplier History", 7, "Supplier History", Home, "TGoodsRecievedForm"},
    {Inventory, "Stocktake", 53, "Stocktake", Home, "TfrmStockTake"},
    {Inventory, "Suppliers", 0, nullptr, Supplier},
    {Inventory, "Capture Invoice", 20, "Capture Invoice", Home, "TUpProdDBForm"},
    {Inventory, "Promotions", 40, nullptr, Inventory, "TSpecialSettingsForm"},
    {Inventory, "Stock Low", 0, "Stock Low", Home, "TStockLowForm"},
    {Inventory, "Labels", 0, nullptr, Labels},
    {Inventory, "Branch Transfer", 53, "Branch Transfer", Home, "TfrmStockTake"},
    {Inventory, "Movement", 0, "Stock Movement", Home, "TfrmStockRecon"},
    {Inventory, "Price Updates", 70, "Price Updates", Home, "TStockTakeViewF"},
    {Staff, "Hours Worked", 14, "Hours Worked", Home, "TCalculateClockForm"},
    {Staff, "Access", 15, "Access", Home, "TAccesForm"},
    {Staff, "Staff Details", 15, "Staff Details", Home, "TAddWaiterForm"},
    {Staff, "Pay Staff", 8, "Pay Staff", Home, "TPayWaiterForm"},
    {Staff, "Attendance", 0, "Attendance", Home, "TfrmAttendance"},
    {Staff, "Staff Clocked In", 0, "Staff Clocked In", Home, "TClockStatusForm"},
    {Accounts, "Profit and Loss", 17, "Profit and Loss", Home, "TIncomeStatmentForm"},
    {Accounts, "Capture Expense", 6, "Capture Expense", Home, "TPetiCashForm"},
    {Accounts, "Back Office", 18, "Back Office", Home, "TPeticashTableForm"},
    {Accounts, "Clients receivable", 32, "Clients receivable", Home, "clients::TViewClientF"},
    {Accounts, "Suppliers to settle", 7, "Suppliers to settle", Home, "TGoodsRecievedForm"},
    {Accounts, "Graphs", 39, "Graphs", Home, "TGraphForm"},
    {Accounts, "Pay Supplier", 7, "Pay Supplier", Home, "TDebitForm"},
    {Accounts, "Receive Payment", 63, "Client Payment", Home, "clients::TClientPayment"},
    {Vosk, "Sync Log", 67, "Sync Log", Home, "TfrmSyncVosk"},
    {Vosk, "Sign In", 0, "Sign In", Home, "TfrmVoskSignIn"},
    {Vosk, "In-Store Apps", 0, nullptr, InStore},
    {InStore, "Caselot Integration", 0, nullptr, InStore},
    {Supplier, "Add Supplier", 0, "Add Supplier", Home, "TUpProdDBForm"},
    {Supplier, "Payment", 7, "Pay Supplier", Home, "TDebitForm"},
    {Supplier, "Report to settle", 7, "Suppliers to settle", Home, "TGoodsRecievedForm"},
    {Supplier, "Capture Supplier Invoice - GRV", 20, "Capture Invoice", Home, "TUpProdDBForm"},
    {Supplier, "History", 7, "Supplier History", Home, "TGoodsRecievedForm"},
    {Reports, "1. Summary View Turnover And Cash Up", 5, nullptr, Reports},
    {Reports, "2. Hourly Sales And Basket Value", 21, "Hourly Sales", Home, "TAnalizeProductForm"},
    {Reports, "3. Items Sold GP % For Period", 21, "Items Sold", Home, "TAnalizeProductForm"},
    {Reports, "4. Department Sales And Purchases", 21, "Department Sales", Home, "TAnalizeProductForm"},
    {Reports, "5. Stock Valuation Report", 54, "Stock Valuation", Home, "TStockTakeViewF"},
    {Reports, "6. Movement History Date Range", 54, "Movement History", Home, "TStockTakeViewF"},
    {Reports, "7. Stock Movement Report", 20, "Stock Movement", Home, "TfrmStockRecon"},
    {Reports, "8. Stocktake Figures Entered Per Department", 53, "Stocktake", Home, "TfrmStockTake"},
};

TEST_F(ChoiceFormTest, EachButtonChecksItsRightBeforeItOpensAnything) {
  Show();
  for (const ButtonCase& c : kButtons) {
    SCOPED_TRACE(QString("%1 / %2").arg(int(c.page)).arg(c.caption).toStdString());
    TAdvGlowButton* button = Button(c.page, c.caption);
    if (!button) continue;
    const QString opened = c.screen ? QString("\"%1\" is not available in this version.").arg(c.screen) : QString();
    // A screen this version does not have says so at once: no code is asked for it.
    const int right = c.screen && !c.form ? 0 : c.right;

    if (right != 0) {
      // Without the right: the check asks for another user's code; given up, nothing opens.
      Choice->ShowPage(Choice->Pages().at(c.page));
      Form->The_UserID = kNobody;
      {
        testsupport::ScopedDialogs dialogs;
        dialogs->ExpectInput("Enter a user code that may authorise: " + TMainForm::Get_AccessName(right),
                             std::nullopt);
        button->click();
        EXPECT_TRUE(dialogs->Messages().isEmpty());
      }
      EXPECT_EQ(Choice->PageControl1->currentWidget(), Choice->Pages().at(c.page));
      EXPECT_EQ(Form->The_UserID, kNobody) << "a refusal signs nobody out";
    }

    // With the right (or without a check): the screen or the page.
    Choice->ShowPage(Choice->Pages().at(c.page));
    Form->The_UserID = kHolder;
    Choice->InfoPanel_Open();
    {
      testsupport::ScopedDialogs dialogs;
      if (c.form) dialogs->ExpectModal(c.form, [](platform::Form&) { return platform::mrCancel; });
      else if (c.screen) dialogs->ExpectMessage(opened);
      button->click();
    }
    if (!c.screen) {
      EXPECT_EQ(Choice->PageControl1->currentWidget(), Choice->Pages().at(c.goesTo));
    }
    if (right != 0) {
      EXPECT_EQ(Form->The_UserID, 0) << "a guarded screen forgets the user afterwards";
      EXPECT_EQ(Choice->InfoPanel->text(), "Locked, password will be required");
    } else {
      EXPECT_EQ(Form->The_UserID, kHolder) << "no check, nobody forgotten";
    }
  }
}

// "Make Backup" asks first; only a yes sends the copy.
TEST_F(ChoiceFormTest, MakeBackupAsksBeforeItSendsACopy) {
  Show();
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("Would you like to send a copy of your database to the Vosk?", platform::mrNo);
  Button(Vosk, "Make Backup")->click();
  EXPECT_EQ(Form->Backups, 0);
  dialogs->ExpectMessage("Would you like to send a copy of your database to the Vosk?", platform::mrYes);
  Button(Vosk, "Make Backup")->click();
  EXPECT_EQ(Form->Backups, 1);
}

TEST_F(ChoiceFormTest, CashupEntriesOpenTheCashupScreen) {
  Show();
  Form->The_UserID = kHolder;
  Button(Invoice, "Cashup")->click();
  Form->The_UserID = kHolder;
  Button(Reports, "1. Summary View Turnover And Cash Up")->click();
  EXPECT_EQ(Form->CashOffShown, (QList<bool>{false, true}));
}

TEST_F(ChoiceFormTest, SuppliersToSettleWhileTheRegisterShowsOpensNothing) {
  Show();
  Form->Goods_Vis = true;
  Form->The_UserID = kHolder;
  testsupport::ScopedDialogs dialogs;  // no prompt, no message
  Button(Accounts, "Suppliers to settle")->click();
  EXPECT_TRUE(Choice->isVisible()) << "the close request leaves the home screen";
  EXPECT_EQ(Form->The_UserID, kHolder);
}

TEST_F(ChoiceFormTest, LockPanelFollowsTheSignedInUser) {
  Show();
  EXPECT_EQ(Choice->InfoPanel->text(), "Locked, password will be required");
  EXPECT_TRUE(Choice->InfoPanel->styleSheet().contains("black"));

  Form->The_UserID = kHolder;
  Choice->InfoPanel_Open();
  EXPECT_EQ(Choice->InfoPanel->text(), "Warning, please lock when not in use");
  EXPECT_TRUE(Choice->InfoPanel->styleSheet().contains("red"));

  // The lock buttons sign the user out.
  for (QAbstractButton* lock : {static_cast<QAbstractButton*>(Choice->AdvGlowButton35),
                                static_cast<QAbstractButton*>(Choice->SpeedButton9)}) {
    Form->The_UserID = kHolder;
    lock->click();
    EXPECT_EQ(Form->The_UserID, 0);
    EXPECT_EQ(Choice->InfoPanel->text(), "Locked, password will be required");
  }

  // So does Escape while the form is showing.
  Form->The_UserID = kHolder;
  QTest::keyClick(Choice, Qt::Key_Escape);
  EXPECT_EQ(Form->The_UserID, 0);

  // A close request leaves the home screen on screen but stops Escape until the next show.
  Choice->close();
  EXPECT_TRUE(Choice->isVisible());
  Form->The_UserID = kHolder;
  QTest::keyClick(Choice, Qt::Key_Escape);
  EXPECT_EQ(Form->The_UserID, kHolder);
  Form->Hide_ChoiceForm(true);
  EXPECT_FALSE(Choice->isVisible());
  EXPECT_FALSE(Form->MainMenu->isVisible());
  Form->Hide_ChoiceForm(false);
  EXPECT_TRUE(Choice->isVisible());
  EXPECT_TRUE(Choice->SubWindow->isMaximized());
  EXPECT_EQ(Choice->PageControl1->currentWidget(), Choice->TabSheet1);
  EXPECT_EQ(Choice->InfoPanel->text(), "Warning, please lock when not in use");
  QTest::keyClick(Choice, Qt::Key_Escape);
  EXPECT_EQ(Form->The_UserID, 0);

  // With "AskForPass" on, a guarded screen keeps the user signed in.
  platform::Registry().WriteBool("CReg", "AskForPass", true);
  Form->The_UserID = kHolder;
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectModal("TLinkForm", [](platform::Form&) { return platform::mrCancel; });
    Button(Inventory, "Recipe")->click();
  }
  EXPECT_EQ(Form->The_UserID, kHolder);
  EXPECT_EQ(Choice->InfoPanel->text(), "Warning, please lock when not in use");
}

// "Start Server" looks for a local server among all the machine's processes: the cases that run one, or
// need none to run, take turns across the test programs run side by side (each has a temporary folder of
// its own: the lock lives in the one they share).
struct RLocalServerTurn {
  QLockFile lock{(qEnvironmentVariableIsEmpty("QUELTO_SHARED_TMP") ? QDir::tempPath()
                                                                   : qEnvironmentVariable("QUELTO_SHARED_TMP")) +
                 "/quelto-local-server-name.lock"};
  RLocalServerTurn() {
    lock.setStaleLockTime(0);
    lock.lock();
  }
};

TEST_F(ChoiceFormTest, StartServerStartsTheProgramFolderCopyUnlessOneRuns) {
  const RLocalServerTurn turn;
  if (IsProcessRunning(kLocalServerProgram)) GTEST_SKIP() << "a local server runs on this machine";
  const QString marker = Home.Path("server-started");
  Home.WriteFile(kLocalServerProgram, "#!/bin/sh\necho \"args:$#\" > '" + marker + "'\n");
  QFile::setPermissions(Home.Path(kLocalServerProgram),
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

  // A copy running from another folder, its name in other letter case, counts as running.
  QTemporaryDir other;
  const QString running = other.filePath("QUELTOLOCALSERVER");
  ASSERT_TRUE(QFile::copy("/bin/sleep", running));
  QProcess sleeper;
  sleeper.start(running, {"30"});
  ASSERT_TRUE(sleeper.waitForStarted());
  QTRY_VERIFY_WITH_TIMEOUT(IsProcessRunning(kLocalServerProgram), 2000);
  Button(InStore, "Start Server")->click();
  QTest::qWait(500);
  EXPECT_FALSE(QFile::exists(marker));
  sleeper.kill();
  sleeper.waitForFinished();
  QTRY_VERIFY_WITH_TIMEOUT(!IsProcessRunning(kLocalServerProgram), 2000);

  // Nothing runs: the program folder's copy starts, without arguments; the main form's start-up uses the same.
  Button(InStore, "Start Server")->click();
  QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 5000);
  QTRY_COMPARE_WITH_TIMEOUT(Home.ReadFile("server-started").trimmed(), QString("args:0"), 2000);
  QFile::remove(marker);
  Form->ChoiceForm_StartServer();
  QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 5000);
}

TEST_F(ChoiceFormTest, CompanionProgramsThatCannotStartAreNamed) {
  const RLocalServerTurn turn;
  if (IsProcessRunning(kLocalServerProgram)) GTEST_SKIP() << "a local server runs on this machine";
  const struct {
    Page page;
    const char* button;
    const char* program;
  } buttons[] = {{InStore, "Start Server", kLocalServerProgram},
                 {InStore, "In-Store App", kWarehouseProgram},
                 {Labels, "Create Label", kLabelDesignerProgram},
                 {Labels, "Label List", kLabelListProgram}};
  for (const auto& b : buttons) {
    SCOPED_TRACE(b.button);
    {
      // Not in the program folder.
      testsupport::ScopedDialogs dialogs;
      dialogs->ExpectMessage(CompanionMissingText(b.program));
      Button(b.page, b.button)->click();
    }
    EXPECT_TRUE(CompanionMissingText(b.program).contains(Home.Folder() + b.program));
    {
      // There, but not a program that can run.
      Home.WriteFile(b.program, "not a program");
      testsupport::ScopedDialogs dialogs;
      dialogs->ExpectMessage(QString(b.program) + " could not be started.");
      Button(b.page, b.button)->click();
    }
  }
}

// "Patchrun": the program closes, then the updater of the program folder would take over.
TEST_F(ChoiceFormTest, PatchrunClosesTheProgramForTheUpdater) {
  Show();
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("Unable to start the application Patchrun.exe");
  Button(Vosk, "Patchrun")->click();
  EXPECT_FALSE(Form->isVisible());
}

TEST_F(ChoiceFormTest, SalesScreenOpensFromTheInvoicePage) {
  Show();
  platform::Registry().WriteInteger("General", "CregID", 1);
  ExecSql(Db->QueltoDBConnection.Db(), "update YOURINFO set WAREHOUSE_SYNC_ID = null");
  Db->MainTransaction.Commit();
  Db->MainTransaction.StartTransaction();

  // The touch interface needs the branch link: without it nothing is written and nothing opens, and the
  // message says what to set, where, and what sells from the buttons meanwhile.
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Use program options to set-link your Branch");
    Button(Invoice, "Start Touch Interface")->click();
    const QString text = dialogs->Messages().value(0);
    for (const char* part : {"WAREHOUSE_SYNC_ID", "Settings, Program options", "Start Scan Interface", "\"Menu\""})
      EXPECT_TRUE(text.contains(part)) << part << " in " << text.toStdString();
  }
  EXPECT_EQ(platform::Registry().ReadString("CReg", "ShowButons", "<missing>"), "<missing>");
  EXPECT_EQ(CashForm, nullptr);
  EXPECT_TRUE(Choice->isVisible());

  // The scan interface needs none: the sales screen opens for sales, the home screen makes way.
  Form->ShowScanBarcode = false;
  Choice->ShowPage(Choice->TabSheet2);
  Button(Invoice, "Start Scan Interface")->click();
  ASSERT_NE(CashForm, nullptr);
  EXPECT_TRUE(Form->ShowScanBarcode);
  EXPECT_EQ(platform::Registry().ReadString("CReg", "ShowButons", ""), "0");
  EXPECT_EQ(platform::Registry().ReadString("Slip", "ShowScanBarcode", ""), "1");
  EXPECT_TRUE(Form->CashFormVis);
  EXPECT_FALSE(Choice->isVisible());
  EXPECT_FALSE(Form->MainMenu->isVisible());
  EXPECT_TRUE(CashForm->isVisible());
  EXPECT_TRUE(CashForm->PayTButton->isEnabled());
  EXPECT_TRUE(CashForm->SaleState.ClickFlag);
  EXPECT_FALSE(CashForm->g_ButtonEdit);
  EXPECT_EQ(Form->DoneClicks, 1) << "a sale starts with the Done step";
  EXPECT_FALSE(CashForm->PageControl->isTabVisible(CashForm->PageControl->indexOf(CashForm->TabSheet2)));
  EXPECT_FALSE(CashForm->PageControl->isTabVisible(CashForm->PageControl->indexOf(CashForm->TabSheet1)));
  EXPECT_NE(SlipReport, nullptr) << "the sales screen's layouts are made";
  EXPECT_NE(InvoiceR, nullptr);
  EXPECT_EQ(Choice->PageControl1->currentWidget(), Choice->TabSheet1);
  delete CashForm;

  // Setup mode: the button layout is edited, nothing is sold.
  Form->The_UserID = kHolder;
  ExecSql(Db->QueltoDBConnection.Db(), "insert into ACCESS (USERID, ACCESSNUMBER) values (?, 4)", {kHolder});
  Db->MainTransaction.Commit();
  Db->MainTransaction.StartTransaction();
  Form->Hide_ChoiceForm(false);
  Button(Invoice, "Setup Touch")->click();
  ASSERT_NE(CashForm, nullptr);
  EXPECT_TRUE(CashForm->g_ButtonEdit);
  EXPECT_FALSE(CashForm->PayTButton->isEnabled());
  EXPECT_FALSE(CashForm->SaleState.ClickFlag);
  EXPECT_EQ(CashForm->Menue_Panel->text(), "Menu");
  EXPECT_EQ(Form->The_UserID, 0) << "setup forgets the user afterwards";
  EXPECT_EQ(Form->DoneClicks, 1) << "no Done step in setup mode";
}

// Leaving the sales screen brings the home screen back as it first showed: the Home page with its
// buttons in sight and the whole status line, whichever page started the sales screen.
TEST_F(ChoiceFormTest, LeavingTheSalesScreenShowsTheHomePageAgain) {
  Form->resize(1024, 768);
  Show();
  EXPECT_TRUE(testsupport::Fits(*Form));
  platform::Registry().WriteInteger("General", "CregID", 1);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    Choice->Button(Choice->TabSheet1, "Point Of Sale")->click();
    ASSERT_EQ(Choice->PageControl1->currentWidget(), Choice->TabSheet2);
    Button(Invoice, "Start Scan Interface")->click();
    ASSERT_NE(CashForm, nullptr);
    QCoreApplication::processEvents();
    CashForm->SaleState.fCanClose = true;
    CashForm->close();
    QCoreApplication::processEvents();
    EXPECT_TRUE(Choice->isVisible());
    EXPECT_TRUE(Form->MainMenu->isVisible());
    EXPECT_EQ(Choice->PageControl1->currentWidget(), Choice->TabSheet1);
    for (const QString& caption : Choice->Captions(Choice->TabSheet1))
      EXPECT_TRUE(Choice->Button(Choice->TabSheet1, caption)->isVisible()) << caption.toStdString();
    EXPECT_TRUE(Choice->InfoPanel->isVisible());
    EXPECT_EQ(Choice->InfoPanel->text(), "Locked, password will be required");
    EXPECT_TRUE(Choice->Panel_2->isVisible());
    EXPECT_TRUE(testsupport::Fits(*Form));
    delete CashForm;
  }
}

TEST_F(ChoiceFormTest, ScreenshotOfTheHomeScreen) {
  Show();
  Form->ChoiceForm_SetCap();
  QSqlQuery q = ExecSql(Db->QueltoDBConnection.Db(), "select COMPANY from YOURINFO where YOURKEY = 1");
  ASSERT_TRUE(q.next());
  EXPECT_EQ(Choice->windowTitle(), q.value(0).toString());
  Form->ChoiceForm_ShowFramesButton(true);
  EXPECT_FALSE(Choice->FramesButton->isHidden());

  QCoreApplication::processEvents();
  const QImage image = Choice->grab().toImage();
  ASSERT_FALSE(image.isNull());
  const QString path = testsupport::ScreenshotFolder() + "/choiceform.png";
  ASSERT_TRUE(image.save(path));
  EXPECT_GT(QFileInfo(path).size(), 0);
}

}  // namespace
