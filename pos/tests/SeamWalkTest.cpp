// One walk of the back office on the demo store: every action of the main menu, every button of every page
// of the home screen, the back-office book, the inventory, the client screen, the invoice browser, the
// cash-up, the stock item editor, the till's selection screen and its menu and the sales screen's pay-out,
// with the program's own hooks in place. A screen or service that is not in
// this version may say so only where the allow-list below expects it, and an entry the walk no longer
// meets fails too, so that the list shrinks as the screens land.
#include <QtCore/QDir>
#include <QtCore/QThreadPool>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <QtSql/QSqlQuery>
#include <QtTest/QTest>
#include <QtWidgets/QMdiSubWindow>
#include <gtest/gtest.h>

#include "datamanager/DemoStore.h"
#include "platform/Registry.h"
#include "pos/accounting/PeticashTableU.h"
#include "pos/cashup/CashOffU.h"
#include "pos/catalogue/ViewPUnit.h"
#include "pos/clients/ViewClientU.h"
#include "pos/core/CalculatorU.h"
#include "pos/core/DataModuleBase.h"
#include "pos/core/MainUnit.h"
#include "pos/core/ProgramStartUp.h"
#include "pos/core/StartUpUnit.h"
#include "pos/invoices/OpenTU.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/sales/InfoU.h"
#include "pos/sales/KeyPadU.h"
#include "pos/sales/KeyboardU.h"
#include "pos/sales/SelectMenuU.h"
#include "pos/sales/SelectU.h"
#include "pos/stockservices/StockItemEditor.h"
#include "pos/stockservices/UpDateProductDBU.h"
#include "pos/tests/SeamWalk.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "shared/GlobalFunctionsU.h"
#include "testsupport/StoreDb.h"
#include "testsupport/WaitFor.h"

namespace {

using seamwalk::TWalkDialogs;
using seamwalk::TWalker;

// Seams the walk still meets, one per place and caption ("place: caption"), each with its kind and the
// subsystem that will fill it. B: a screen another issue builds; C: the cloud sync jobs, or staff, time and
// wages; D: what cannot be on Linux; E: what no Part asks for. Remove an entry when its screen lands.
const char* const kNotAvailableAllowList[] = {
    "inventory: Label report designer",    // D, the report designer
};

// Commands this walk leaves alone: they end the program (the updater takes over once it has closed).
const QStringList kEndsTheProgram = {"Exit1", "CheckforUpdates1", "Patchrun"};

class TWalkMainForm : public TMainForm {
public:
  QStringList Opened, Started;
  int CashForms = 0, Ended = 0;
  void ShellOpen(const QString& pUrl) override { Opened << pUrl; }
  bool StartProgram(const QString& pProgram, const QStringList&) override {
    Started << pProgram;
    return true;
  }
  void ShowCashForm(bool) override { ++CashForms; }
  void EndProgramNow() override { ++Ended; }

protected:
  void FormShow() override {}
};

// Web pages and files the walk would open in the desktop's programs.
class UrlSink : public QObject {
  Q_OBJECT
public:
  QList<QUrl> Opened;
public slots:
  void Open(const QUrl& url) { Opened << url; }
};

class SeamWalkTest : public testsupport::StoreDbTest {
protected:
  void SetUp() override {
    StoreDbTest::SetUp();
    // The cloud is a port on this PC where nothing listens: the check-in and the sign-in never leave it.
    Home.WriteFile("files/settings.ini", "[server]\nip=127.0.0.1\nport=1\n");
    FillDemoStore(Db->QueltoDBConnection, StoredAccessCode);
    ASSERT_TRUE(CreateApplicationDataModules(Modules));
    Db->MainTransaction.StartTransaction();
    QString supervisor;
    for (const DemoUser& u : DemoUsers())
      if (u.Supervisor) supervisor = QString::fromLatin1(u.AccessCode);
    auto dialogs = std::make_unique<TWalkDialogs>(supervisor);
    Dialogs = dialogs.get();
    fPrevious = platform::Dialogs::Install(std::move(dialogs));
    for (const char* scheme : {"http", "https", "file"}) QDesktopServices::setUrlHandler(scheme, &Urls, "Open");

    Form = std::make_unique<TWalkMainForm>();
    MainForm = Form.get();
    Form->theApplocation = Home.Folder();
    Form->resize(1280, 800);
    ChoiceForm = new TChoiceForm;
    ChoiceForm->PlaceIn(Form->MdiArea);
    KeyPadF = new TKeyPadF;
    frmKeyboard = new TfrmKeyboard;
    Info_Form = new TInfo_Form;
    InstallProgramHooks(*Form);
    Form->show();
    QCoreApplication::processEvents();
    Walker = std::make_unique<TWalker>(*Dialogs);
    Walker->Keep = {Form.get()};
    Walker->Settle = [] { Settle(); };
  }
  void TearDown() override {
    Settle();
    Walker.reset();
    delete CashForm;
    CashForm = nullptr;
    for (QWidget** w : {reinterpret_cast<QWidget**>(&KeyPadF), reinterpret_cast<QWidget**>(&frmKeyboard),
                        reinterpret_cast<QWidget**>(&Info_Form)}) {
      delete *w;
      *w = nullptr;
    }
    Form.reset();
    MainForm = nullptr;
    for (const char* scheme : {"http", "https", "file"}) QDesktopServices::unsetUrlHandler(scheme);
    platform::Dialogs::Install(std::move(fPrevious));
    Modules.Modules.clear();
    StoreDbTest::TearDown();
  }
  // Background work of the screens (the inventory's totals, the link lists, the senders) ends first.
  static void Settle() {
    QThreadPool::globalInstance()->waitForDone(20000);
    for (QWidget* w : QApplication::allWidgets()) {
      if (auto* inventory = qobject_cast<TViewPForm*>(w)) {
        EXPECT_TRUE(testsupport::WaitFor([inventory] { return inventory->TotalsRunning() == 0; }));
      }
    }
    if (MainForm) {
      EXPECT_TRUE(testsupport::WaitFor([] { return !MainForm->g_KDS_Orders_Thread_Running_1; }));
      EXPECT_TRUE(testsupport::WaitFor([] {
        for (cloudsync::TUploadKind k : cloudsync::kUploadKinds)
          if (MainForm->UploadRunning(k)) return false;
        return true;
      }));
    }
  }

  // The seams met at `place`, against the allow-list's entries of that place: both ways.
  void CheckSeams(const QString& place) {
    QSet<QString> met;
    QStringList where;
    for (const seamwalk::RShown& s : Dialogs->Shown) {
      const QString caption = seamwalk::NotAvailableCaption(s.Text);
      if (caption.isEmpty() || s.Place != place) continue;
      met << place + ": " + caption;
      where << place + ": " + caption + "  <- " + s.Command;
    }
    QSet<QString> allowed;
    for (const char* entry : kNotAvailableAllowList)
      if (QString::fromUtf8(entry).startsWith(place + ": ")) allowed << QString::fromUtf8(entry);
    QStringList unexpected(met.begin(), met.end()), stale;
    unexpected.removeIf([&](const QString& s) { return allowed.contains(s); });
    for (const QString& a : allowed)
      if (!met.contains(a)) stale << a;
    unexpected.sort();
    stale.sort();
    where.sort();
    EXPECT_TRUE(unexpected.isEmpty()) << "not on the allow-list:\n  " << unexpected.join("\n  ").toStdString()
                                      << "\nshown by:\n  " << where.join("\n  ").toStdString();
    EXPECT_TRUE(stale.isEmpty()) << "on the allow-list but no longer shown:\n  " << stale.join("\n  ").toStdString();
    EXPECT_TRUE(Walker->Unscripted.isEmpty()) << "dialogs outside platform::Dialogs:\n  "
                                              << Walker->Unscripted.join("\n  ").toStdString();
    EXPECT_TRUE(Walker->Escaped.isEmpty()) << "exceptions past a screen:\n  "
                                           << Walker->Escaped.join("\n  ").toStdString();
  }

  // A screen made for the walk, shown, its commands run, then closed and freed.
  template <class TScreen>
  void WalkScreen(const QString& place, std::unique_ptr<TScreen> screen, const QStringList& skip = {}) {
    QPointer<TScreen> s = screen.get();
    Walker->Step(place, "open", [&] { screen->show(); });
    Walker->Keep << screen.get();
    Walker->WalkMenus(place, screen.get(), skip);
    if (s) Walker->WalkButtons(place, screen.get(), skip);
    Walker->Step(place, "close", [&] {
      if (s) s->close();
    });
    Walker->Keep.remove(screen.get());
    Settle();
    screen.reset();
  }

  TApplicationDataModules Modules;
  std::unique_ptr<TWalkMainForm> Form;
  TWalkDialogs* Dialogs = nullptr;
  std::unique_ptr<TWalker> Walker;
  UrlSink Urls;
  std::unique_ptr<platform::Dialogs> fPrevious;
};

TEST_F(SeamWalkTest, MainMenu) {
  Walker->WalkMenus("main menu", Form.get(), kEndsTheProgram);
  CheckSeams("main menu");
}

TEST_F(SeamWalkTest, HomeScreen) {
  for (QWidget* page : ChoiceForm->Pages())
    for (const QString& caption : ChoiceForm->Captions(page)) {
      if (kEndsTheProgram.contains(caption)) continue;
      Walker->Step("home screen", caption, [&] {
        ChoiceForm->ShowPage(page);
        if (TAdvGlowButton* b = ChoiceForm->Button(page, caption)) b->click();
      });
    }
  CheckSeams("home screen");
}

TEST_F(SeamWalkTest, Inventory) {
  WalkScreen("inventory", std::make_unique<TViewPForm>(Form.get()));
  CheckSeams("inventory");
}

TEST_F(SeamWalkTest, ClientScreen) {
  WalkScreen("client screen", std::make_unique<clients::TViewClientF>(Form.get()));
  CheckSeams("client screen");
}

TEST_F(SeamWalkTest, BackOffice) {
  WalkScreen("back office", std::make_unique<TPeticashTableForm>(Form.get()));
  CheckSeams("back office");
  // "Captrue Expense" and Capture > Expense > "New" open the expense form.
  const QString modals = Dialogs->Modals.join("\n");
  EXPECT_TRUE(modals.contains("TPetiCashForm (back office")) << modals.toStdString();
}

TEST_F(SeamWalkTest, InvoiceBrowser) {
  WalkScreen("invoice browser", std::make_unique<TOpenTForm>(Form.get()));
  CheckSeams("invoice browser");
}

TEST_F(SeamWalkTest, CashUp) {
  WalkScreen("cash-up", std::make_unique<TCashOffForm>(Form.get()));
  CheckSeams("cash-up");
}

TEST_F(SeamWalkTest, StockItemEditor) {
  QSqlQuery q = ExecSql(Db->QueltoDBConnection.Db(), "select first 1 PRODUCTID from PRODUCT order by PRODUCTID");
  ASSERT_TRUE(q.next());
  auto editor = std::make_unique<TUpProdDBForm>(Form.get());
  stock::PrepareStockItemEditor(*editor, {stock::TEditorCaller::InventoryProduct, q.value(0).toInt()});
  WalkScreen("stock item editor", std::move(editor));
  CheckSeams("stock item editor");
}

TEST_F(SeamWalkTest, TillSelectionScreenAndItsMenu) {
  auto cash = new TCashForm;
  cash->FreeOnClose = false;
  cash->FormCreate();
  CashForm = cash;
  WalkScreen("till", std::make_unique<TSelectForm>(cash));
  WalkScreen("till menu", std::make_unique<TMenuForm>(cash));
  CheckSeams("till");
  CheckSeams("till menu");
}

// The sales screen's "PAY OUT" opens the pay-out form, behind its right.
TEST_F(SeamWalkTest, SalesScreenPayOut) {
  auto cash = new TCashForm;
  cash->FreeOnClose = false;
  cash->FormCreate();
  CashForm = cash;
  Walker->Step("sales screen", "PAY OUT", [&] { cash->PayOutButton->click(); });
  CheckSeams("sales screen");
  EXPECT_TRUE(Dialogs->Modals.join("\n").contains("TPayOutForm")) << Dialogs->Modals.join("\n").toStdString();
}

// The timers and the start-up's client-terminal check, with automatic sign-in, attendance and automatic
// sync on, and the inventory closed: nobody is asked anything and nothing they reach is missing. The
// sign-in reminder finds no account to sign in with and logs each try; it stops after its try unless an
// automatic-sync tick starts it again.
TEST_F(SeamWalkTest, TimersShowNoNotAvailableBox) {
  Form->gAuto_Sign_In = true;
  Form->F_SIGNED_IN = false;
  Form->Attendence = true;
  Form->fAutoSyncActive = true;
  Form->fAutoClockOut = true;
  // The till belongs to the store's branch: the client-terminal check has nothing to ask.
  ExecSql(Db->QueltoDBConnection.Db(), "update YOURINFO set WAREHOUSE_SYNC_ID = 'branch-1' where YOURKEY = 1");
  Form->CommitWork();
  platform::Registry().WriteString("CReg", "terminal", "branch-1");
  QTimer* const timers[] = {Form->User_SignInCheck, Form->tmStartAttendance, Form->HouseKeeping, Form->tm_Say_Hello,
                            Form->Vosk_Sync_Timer,  Form->Server_CallBack,   Form->SignOutTimer, Form->DoSummaryCheck,
                            Form->tmClientCheck};
  for (QTimer* t : timers) {
    t->setInterval(1);
    t->start();
  }
  EXPECT_TRUE(
      testsupport::WaitFor([&] { return !Form->tmStartAttendance->isActive() && !Form->tmClientCheck->isActive(); }));
  QTest::qWait(100);  // the repeating ones run some more rounds
  // Each automatic-sync tick starts the sign-in reminder again; without the ticks it stops after its try.
  Form->Vosk_Sync_Timer->stop();
  EXPECT_TRUE(testsupport::WaitFor([&] { return !Form->User_SignInCheck->isActive(); }));
  QTest::qWait(100);
  EXPECT_FALSE(Form->User_SignInCheck->isActive()) << "the sign-in reminder stops after its try";
  // A check-in still under way starts its timer again when it ends: hourly, as it runs.
  Form->tm_Say_Hello->setInterval(3600000);
  EXPECT_TRUE(testsupport::WaitFor([&] { return !Form->CheckInRunning(); }));
  for (QTimer* t : timers) t->stop();
  {
    TViewPForm inventory(Form.get());
    inventory.show();
    Settle();
    inventory.close();
  }
  QStringList shown;
  for (const seamwalk::RShown& m : Dialogs->Shown) shown << m.Text;
  EXPECT_TRUE(shown.isEmpty()) << shown.join("\n").toStdString();
  // The attendance timer opens the attendance screen, and nothing else is shown.
  ASSERT_EQ(Dialogs->Modals.size(), 1) << Dialogs->Modals.join("\n").toStdString();
  EXPECT_TRUE(Dialogs->Modals.first().startsWith("TfrmAttendance")) << Dialogs->Modals.first().toStdString();
  EXPECT_TRUE(Walker->Unscripted.isEmpty()) << Walker->Unscripted.join("\n").toStdString();
  // One row each in the error log, written through the log's own connection.
  TFDConnection reader("seamwalk-log-reader");
  reader.Database = DbPath;
  reader.Open();
  QSqlQuery notAvailable = ExecSql(reader.Db(), "select count(*) from E_REPORT where ERRORLOG like ?",
                                   {"%not available in this version%"});
  ASSERT_TRUE(notAvailable.next());
  EXPECT_EQ(notAvailable.value(0).toInt(), 0) << "the automatic sync and the job poll are built";
  // The reminder's tries, one per start the sync ticks gave it.
  QSqlQuery signIn = ExecSql(reader.Db(), "select count(*) from E_REPORT where ERP_METHOD = 'DoUserSignIn'");
  ASSERT_TRUE(signIn.next());
  EXPECT_GE(signIn.value(0).toInt(), 1);
}

}  // namespace

#include "SeamWalkTest.moc"
