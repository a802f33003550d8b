// The back-office screens as a store manager uses them by hand, through the real program's windows on the
// demo store as `./quelto run` makes it: the commands of a locked till, Setup Touch and its button edit
// box, the till home menu and its back-office menu, a day of sales, every tab of the cash-up and the
// sales graph. What each screen shows is checked against the rows stored, and a picture of each screen
// is left in build/screenshots/backoffice/.
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTimer>
#include <QtGui/QDesktopServices>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableWidget>
#include <gtest/gtest.h>

#include "platform/Currency.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"
#include "pos/cashup/AuditU.h"
#include "pos/cashup/CashOffU.h"
#include "pos/cashup/GraphU.h"
#include "pos/cashup/MoneyCountU.h"
#include "pos/catalogue/Unit1.h"
#include "pos/clients/ClientLinkU.h"
#include "pos/core/DBGrid.h"
#include "pos/core/GlowButton.h"
#include "pos/core/LogInU.h"
#include "pos/core/MainUnit.h"
#include "pos/core/ProgramStartUp.h"
#include "pos/core/StartUpUnit.h"
#include "pos/entry/ButtonEditU.h"
#include "pos/loyalty/CustomerLoyaltyU.h"
#include "pos/promotions/SpecialSettingsU.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/sales/InputKeyU.h"
#include "pos/sales/KeyboardU.h"
#include "pos/sales/PasswordU.h"
#include "pos/sales/SelectMenuU.h"
#include "pos/sales/SelectU.h"
#include "pos/settings/ProgramOptionU.h"
#include "pos/staff/ClockInU.h"
#include "pos/staff/PayWaiterU.h"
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

// Stands in for the browser: registered by slot name for http and https, it records a link the
// program opens. As a QObject declared in a .cpp file it needs the .moc include at the end.
class UrlSink : public QObject {
  Q_OBJECT
public:
  QList<QUrl> Opened;
public slots:
  void Open(const QUrl& url) { Opened << url; }
};

Currency Money(const QVariant& v) { return Currency::FromVariant(v); }
Currency Money(const char* text) { return Currency::FromString(QString::fromLatin1(text)); }
// Reads an amount as a screen shows it: thousands commas and surrounding blanks go first, so "
// 1,234.50" becomes 1234.50.
Currency Figure(const QLineEdit* e) { return Currency::FromString(e->text().remove(',').trimmed()); }

constexpr const char* kWhiteBread = "6001000000011";  // 18.99
constexpr const char* kAmericano = "6001000000219";   // 22.00
constexpr int kClient = 501;
constexpr const char* kClientCell = "0821234567";

// The steps are coroutines run by the driver inside the real program's event loop, and they hand
// over through the screen: each begins on the window the one before left open. What they check is
// read through Check, a connection apart from the program's own.
class BackOfficeByHandTest : public testsupport::ProgramFolderTest {
protected:
  void SetUp() override {
    QDir().mkpath(Home.Path("db"));
    QDir().mkpath(testsupport::ScreenshotFolder() + "/backoffice");
    const QString local = Home.Path("db/QUELTOPOS.FDB");
    // The store is made by the same tool a user would run, as a separate process with up to two
    // minutes to finish. Nothing else can work without it, so a timeout or a non-zero exit ends
    // SetUp there.
    QProcess make;
    make.start(testsupport::BinFolder() + "/QueltoMakeStore", {local, "--demo"});
    ASSERT_TRUE(make.waitForFinished(120000));
    ASSERT_EQ(make.exitCode(), 0) << make.readAllStandardError().toStdString();
    DbPath = local;
    Check = std::make_unique<TFDConnection>("backoffice_check");
    Check->Database = DbPath;
    Check->Open();
    // A client of the store, found at the till by cell number.
    {
      // The block ends this transaction's life before the program starts; the commit is what lets
      // the program's own connection see the client.
      TFDTransaction t(*Check);
      t.StartTransaction();
      ExecSql(Check->Db(),
              "insert into CLIENTDETAILS (CLIENTID, FIRSTNAME, LASTNAME, CELL, PRICECAT, APPLYLOYALTY, GUID) values "
              "(?, 'Dana', 'Client', ?, 1, true, 'client-dana')",
              {kClient, kClientCell});
      t.Commit();
    }
    auto dialogs = std::make_unique<WalkDialogs>();
    // The raw pointer is kept for queueing messages, because Install takes over ownership. It
    // returns the dialogs that were in place, which TearDown puts back.
    Dialogs = dialogs.get();
    fPrevious = platform::Dialogs::Install(std::move(dialogs));
    for (const char* scheme : {"http", "https"}) QDesktopServices::setUrlHandler(scheme, &Urls, "Open");
  }
  // The URL handlers are unset while Urls still exists. Reinstalling the previous dialogs gives up
  // the scripted ones, so Dialogs must not be used after that.
  void TearDown() override {
    for (const char* scheme : {"http", "https"}) QDesktopServices::unsetUrlHandler(scheme);
    platform::Dialogs::Install(std::move(fPrevious));
    Check->Close();
  }

  // A missing window throws and ends the walk, as there is nothing to go on with. A layout that
  // does not fit is recorded after the picture is taken, and the walk continues.
  void Shot(QWidget* window, const QString& name) {
    if (!window) throw tillwalk::StepFailed(("nothing to picture for " + name).toStdString());
    testsupport::Screenshot(*window, "backoffice/" + name);
    EXPECT_TRUE(testsupport::Fits(*window)) << name.toStdString();
  }
  // Every call opens a transaction of its own, so a step that polls sees what the program has
  // committed since the last look. The records are copied out before the query is finished and the
  // transaction rolled back.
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
  // First column of the first row. Without a row it is an invalid QVariant, which toInt() turns
  // into 0, so an id that was not found compares as 0.
  QVariant Value(const QString& sql, const QVariantList& params = {}) {
    const QList<QSqlRecord> rows = Rows(sql, params);
    return rows.isEmpty() ? QVariant() : rows[0].value(0);
  }
  // Works like a scanner at the till: the digits go into the code field and Return ends them.
  void Scan(const QString& barcode) {
    Type(CashForm->CodeEdit, barcode);
    tillwalk::Key(CashForm->CodeEdit, Qt::Key_Return);
  }
  // The sale as shown, one text per filled row, such as "Americano x1". Column 1 holds the product
  // and column 3 the quantity; blank rows are skipped, and a missing quantity cell leaves nothing
  // after the x.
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
  // Finds a button by its caption with the price stripped. Hidden buttons don't count, so nullptr
  // also means "there, but not on screen", which lets a step wait for a page to change.
  static TAdvGlowButton* Face(const QList<TAdvGlowButton*>& buttons, const QString& caption) {
    for (TAdvGlowButton* b : buttons)
      if (b->isVisible() && TCashForm::StripCaptionPrice(b->text()) == caption) return b;
    return nullptr;
  }
  // Returns nullptr for a box that is missing as well as for one that is hidden. Steps can
  // therefore wait on it both for opening and for closing.
  static TfrmButtonEdit* EditBox() {
    return CashForm && CashForm->HasButtonEditForm() && CashForm->ButtonEditForm()->isVisible()
               ? CashForm->ButtonEditForm()
               : nullptr;
  }
  // The supervisor's code typed into the prompt shown, and Login.
  static void EnterSupervisorCode() {
    // Shown must find the prompt here, so a caller first waits until it is on screen.
    Type(Shown<TPassword_Form>()->PassEdit, "1234");
    Click(Shown<TPassword_Form>()->Ok_Button);
  }
  // A field of the edit box replaced by typing (it must hold the focus, as under a user's finger).
  static void Retype(QLineEdit* field, const QString& text) {
    // Select, delete and then one key event per character, so the field's own edit handling runs
    // as it does for a user; setting the text in one go would not send those keys.
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
  }

  Walk LogOn();
  Walk LockedTill();
  Walk SetupTouch();
  Walk TillMenu();
  Walk ADayOfSales();
  Walk CashupTabs();
  Walk SalesGraph();
  Walk Close();
  Walk CloseFromHome();

  // Drives the steps and keeps the first failure's text for the check after the program has ended.
  Driver D;
  WalkDialogs* Dialogs = nullptr;
  UrlSink Urls;
  QString DbPath;
  std::unique_ptr<TFDConnection> Check;
  std::unique_ptr<platform::Dialogs> fPrevious;
  // Invoice numbers noted by ADayOfSales as it goes, 0 until then. They name the invoice to credit
  // and show that each sale got a number higher than the one before.
  int CashSale = 0, CardSaleId = 0, ClientSale = 0, CreditNote = 0;
};

// ---- the steps ----

// Inside a step: the supervisor's code for a guarded command.
#define SUPERVISOR_CODE()                                                                                  \
  co_await D.Until([] { return Shown<TPassword_Form>() != nullptr; }, "the supervisor's code");           \
  co_await D.Pause(150);                                                                                   \
  EnterSupervisorCode()
// Inside a step: a field given the focus, then typed into.
#define TYPE_INTO(field, text)                                                                             \
  (field)->window()->activateWindow();                                                                     \
  (field)->setFocus(Qt::MouseFocusReason);                                                                 \
  co_await D.Until([f = (field)] { return f->hasFocus(); }, "the field in focus");                        \
  Retype((field), (text))

// Brings the program from its log-in form to the locked home screen. A message is queued before
// the click that raises it, since the dialog may come up while that click is still being handled.
Walk BackOfficeByHandTest::LogOn() {
  co_await D.Until([] { return Shown<TLoginForm>() != nullptr; }, "the log-in form");
  Dialogs->ExpectMessage("Welcome to Quelto Retail!");
  Click(Shown<TLoginForm>()->Start_B);
  // Start-up happens between the click and this prompt, hence the limit of a minute instead of the
  // usual one.
  co_await D.Until([] { return Shown<TPassword_Form>() != nullptr; }, "the code for the program options", 60000);
  co_await D.Pause(200);
  Type(Shown<TPassword_Form>()->PassEdit, "1234");
  Dialogs->ExpectMessage("Two or more devices may be using the same com port");
  Click(Shown<TPassword_Form>()->Ok_Button);
  co_await D.Until([] { return Shown<TProgramOptionForm>() != nullptr; }, "the program options");
  co_await D.Pause(300);
  Click(Shown<TProgramOptionForm>()->BitBtn2);
  // Waiting for the options form alone is not enough: a modal window still open on top of the
  // program would swallow the next clicks.
  co_await D.Until([] { return !Shown<TProgramOptionForm>() && !QApplication::activeModalWidget(); },
                   "the program options saved");
  // MainForm and ChoiceForm can be null during start-up, so each is tested before it is used.
  co_await D.Until([] { return MainForm && MainForm->StartedUp() && ChoiceForm && ChoiceForm->isVisible(); },
                   "the home screen", 60000);
  co_await D.Pause(300);
  // The supervisor's code given for the options has not signed anybody in; LockedTill builds on
  // this state.
  EXPECT_EQ(ChoiceForm->InfoPanel->text(), "Locked, password will be required");
}

// Every command of the home screen and of the main menu on a locked till: a screen of this version asks
// for the code of a user with its right; one that is not in this version says so before any code.
Walk BackOfficeByHandTest::LockedTill() {
  // One row for each command tried. `page` decides how it is reached, by button or by menu item,
  // and `screen` is read just for rows with asksCode false.
  struct RCommand {
    const char* page;     // the home screen's page, or "menu" for the main menu's item
    const char* command;  // caption, or the menu item's name
    bool asksCode;
    const char* screen;   // the screen's name in the message of one that is not in this version
  };
  const RCommand commands[] = {
      {"Invoice", "Setup Touch", true, nullptr},     {"Invoice", "Graphs", true, nullptr},
      {"Invoice", "Cashup", true, nullptr},          {"Invoice", "Find Invoice", true, nullptr},
      {"Invoice", "View Items sold", true, nullptr},
      {"Inventory", "Promotions", true, nullptr},    {"Inventory", "Stocktake", true, nullptr},
      {"Accounts", "Back Office", true, nullptr},
      {"Accounts", "Profit and Loss", true, nullptr},
      {"menu", "Audittrails1", true, nullptr},       {"menu", "Moneycount1", true, nullptr},
      {"menu", "Graphs1", true, nullptr},            {"menu", "ViewInvoices1", true, nullptr},
  };
  // The walk also writes down what it finds, as a Markdown table that is saved beside the
  // pictures.
  QStringList table{"| command | asks for a code |", "|---|---|"};
  const auto pageOf = [](const QString& title) -> QWidget* {
    for (int i = 0; i < ChoiceForm->PageControl1->count(); ++i)
      if (ChoiceForm->PageControl1->tabText(i) == title) return ChoiceForm->PageControl1->widget(i);
    return nullptr;
  };
  for (const RCommand& c : commands) {
    SCOPED_TRACE(c.command);
    const bool menu = QString(c.page) == "menu";
    // Queued before the command is given, since the refusal would come up at once.
    if (!c.asksCode) Dialogs->ExpectMessage(TMainForm::ScreenNotAvailableText(c.screen));
    if (menu) {
      QAction* item = MainForm->MenuAction(c.command);
      if (!item) throw tillwalk::StepFailed(std::string("no menu item ") + c.command);
      // Posted to the event loop rather than triggered here, so that a modal prompt opened by the
      // command does not hold up this step, which has to answer it.
      tillwalk::Post([item] { item->trigger(); });
    } else {
      ChoiceForm->ShowPage(pageOf(c.page));
      co_await D.Pause(100);
      Click(ButtonIn(ChoiceForm, c.command));
    }
    bool asked = false;
    if (c.asksCode) {
      co_await D.Until([] { return Shown<TPassword_Form>() != nullptr; }, QString("the code for ") + c.command);
      asked = true;
      co_await D.Pause(100);
      if (QString(c.command) == "Promotions") Shot(Shown<TPassword_Form>(), "01-locked-promotions-code");
      // This button leaves the prompt without a code, so the till stays locked for the next
      // command.
      Click(Shown<TPassword_Form>()->AdvGlowButton2);
      co_await D.Until([] { return !Shown<TPassword_Form>(); }, "the prompt closed");
    } else {
      co_await D.Until([this] { return Dialogs->Pending() == 0; }, QString("the word on ") + c.command);
      // The pause gives a prompt that should not come the time to appear; looking straight after
      // the message could miss it.
      co_await D.Pause(150);
      asked = Shown<TPassword_Form>() != nullptr;
      EXPECT_FALSE(asked) << "a screen that cannot open asks for no code";
    }
    // Checked after every command: neither asking for a code nor turning it down may unlock the
    // till.
    EXPECT_EQ(ChoiceForm->InfoPanel->text(), "Locked, password will be required");
    table << QString("| %1%2 | %3 |")
                 .arg(menu ? QString("menu ") : QString(c.page) + " > ", menu ? MainForm->MenuAction(c.command)->text()
                                                                               : QString(c.command),
                      asked ? "yes" : "no, says it is not in this version");
  }
  // A report for reading, not a check: if the file can't be opened, the walk goes on without it.
  QFile out(testsupport::ScreenshotFolder() + "/backoffice/locked-till.md");
  if (out.open(QIODevice::WriteOnly | QIODevice::Truncate)) out.write((table.join('\n') + '\n').toUtf8());
  // Back to the first page, where SetupTouch looks for its "Point Of Sale" button.
  ChoiceForm->ShowPage(ChoiceForm->TabSheet1);
}

// Works through the edit mode of the sales screen: moving and renaming a category, adding a
// product button, and linking two products in bulk. After each change the BUTTONS rows are
// compared with what was done on screen.
Walk BackOfficeByHandTest::SetupTouch() {
  Click(ButtonIn(ChoiceForm, "Point Of Sale"));
  co_await D.Until([] { return ChoiceForm->PageControl1->currentWidget() == ChoiceForm->TabSheet2; }, "the invoice page");
  Click(ButtonIn(ChoiceForm, "Setup Touch"));
  co_await D.Until([] { return Shown<TPassword_Form>() != nullptr; }, "the set-up code");
  co_await D.Pause(150);
  Shot(Shown<TPassword_Form>(), "02-setup-code");
  EnterSupervisorCode();
  // The sales screen is the same form that sells. g_ButtonEdit tells edit mode, in which a click
  // on a button opens its edit box.
  co_await D.Until([] { return CashForm && CashForm->isVisible() && CashForm->g_ButtonEdit; }, "the sales screen in edit mode");
  co_await D.Pause(400);
  Shot(CashForm, "03-setup-touch");

  // A category's position and caption: COLD DRINKS moves, nothing else does.
  const auto geometry = [this](const QString& caption) -> QSqlRecord {
    // LEFT is also an SQL function name, so the column has to be quoted. An unknown caption yields
    // an empty record, whose values read as 0.
    return Rows("select \"LEFT\", TOP from BUTTONS where PAGE = 1 and NAME starting with 'Select' and CAPTION = ?",
                {caption})
        .value(0);
  };
  const QSqlRecord cleaningBefore = geometry("CLEANING");
  TAdvGlowButton* drinks = Face(CashForm->SelectButtons, "COLD DRINKS");
  if (!drinks) throw tillwalk::StepFailed("no COLD DRINKS button");
  // The caption is about to change, so the object name is kept to recognise the same button
  // afterwards.
  const QString drinksName = drinks->objectName();
  Click(drinks);
  co_await D.Until([] { return EditBox() != nullptr; }, "the button edit box");
  co_await D.Pause(200);
  EXPECT_EQ(EditBox()->NameEdit->text(), "COLD DRINKS");
  Shot(EditBox(), "04-button-edit-box");
  TYPE_INTO(EditBox()->LEdit, "400");
  co_await D.Pause(200);
  // "Go" has not been pressed yet: the position is stored as it is typed.
  EXPECT_EQ(geometry("COLD DRINKS").value(0).toInt(), 400);
  EXPECT_EQ(geometry("CLEANING").value(0).toInt(), cleaningBefore.value(0).toInt()) << "CLEANING stays where it was";
  EXPECT_EQ(geometry("CLEANING").value(1).toInt(), cleaningBefore.value(1).toInt());
  // "Go" with the button's own name keeps it, without a refusal.
  Click(EditBox()->GoButton);
  co_await D.Pause(300);
  EXPECT_EQ(Dialogs->Pending(), 0u);
  // A new caption.
  Type(EditBox()->NameEdit, "COOL DRINKS");
  Click(EditBox()->GoButton);
  // Looking up the new caption and finding 400 shows in one go that the rename was stored and the
  // position kept. geometry holds nothing but `this`, so the copy captured here has nothing to
  // destroy.
  co_await D.Until([geometry] { return geometry("COOL DRINKS").value(0).toInt() == 400; }, "the new caption stored");
  // Escape closes the box; pressed again, the button opens it with what was saved.
  tillwalk::Key(EditBox()->NameEdit, Qt::Key_Escape);
  co_await D.Until([] { return EditBox() == nullptr; }, "the box closed by Escape");
  TAdvGlowButton* moved = Face(CashForm->SelectButtons, "COOL DRINKS");
  if (!moved) throw tillwalk::StepFailed("no COOL DRINKS button");
  // Same object name under the new caption: the button was renamed, not replaced by another one.
  EXPECT_EQ(moved->objectName(), drinksName);
  EXPECT_EQ(moved->geometry().left(), 400);
  Click(moved);
  co_await D.Until([] { return EditBox() != nullptr; }, "the box again");
  co_await D.Pause(200);
  EXPECT_EQ(EditBox()->NameEdit->text(), "COOL DRINKS");
  EXPECT_EQ(EditBox()->LEdit->text(), "400");
  // Its own close button.
  Click(EditBox()->CloseButt);
  co_await D.Until([] { return EditBox() == nullptr; }, "the box closed by its button");
  Shot(CashForm, "05-moved");

  // The Items tab lists the product buttons of the page being edited: the bakery's, page 1.
  TAdvGlowButton* bakery = Face(CashForm->SelectButtons, "BAKERY");
  if (!bakery) throw tillwalk::StepFailed("no BAKERY button");
  // In edit mode the click does two things: it makes the bakery the page being edited and opens
  // the edit box. Just the first is wanted, so the box is closed again.
  Click(bakery);
  co_await D.Until([] { return EditBox() != nullptr; }, "the box for the bakery");
  Click(EditBox()->CloseButt);
  co_await D.Until([] { return EditBox() == nullptr; }, "the box closed");
  CashForm->PageControl->setCurrentWidget(CashForm->TabSheet1);
  co_await D.Until([this] { return Face(CashForm->ProductButtons, "Croissant") != nullptr; }, "the bakery's buttons");
  co_await D.Pause(300);
  Shot(CashForm, "08-setup-items-tab");
  // The count is taken from the stored rows before the button is added, as it serves both to
  // notice the addition and to work out the new button's name.
  const int shownBefore = Value("select count(*) from BUTTONS where PAGE = 1 and NAME starting with 'BitBtn' and "
                                "VISIBLE = 'true'").toInt();
  // "Add a button": the first free button of the page shows, and takes a caption through the edit box.
  tillwalk::Post([] { CashForm->Addabutton1Click(); });
  co_await D.Until([&] {
    return Value("select count(*) from BUTTONS where PAGE = 1 and NAME starting with 'BitBtn' and VISIBLE = 'true'")
               .toInt() == shownBefore + 1;
  }, "a button added");
  // Rests on the page's visible buttons being numbered from 1 without a gap: with 12 showing, the
  // next free one is BitBtn13.
  const QString added = QString("BitBtn%1").arg(shownBefore + 1);
  TAdvGlowButton* fresh = nullptr;
  for (TAdvGlowButton* b : CashForm->ProductButtons)
    if (b->objectName() == added) fresh = b;
  if (!fresh || !fresh->isVisible()) throw tillwalk::StepFailed("the added button is not shown");
  Click(fresh);
  co_await D.Until([] { return EditBox() != nullptr; }, "the box for the new button");
  Type(EditBox()->NameEdit, "Sourdough Roll");
  Click(EditBox()->GoButton);
  // By reference: a capture copied into a co_await expression is destroyed twice by this compiler.
  co_await D.Until([this, &added] {
    return Value("select CAPTION from BUTTONS where PAGE = 1 and NAME = ?", {added}).toString() == "Sourdough Roll";
  }, "the new button's caption");
  Click(EditBox()->CloseButt);
  co_await D.Until([] { return EditBox() == nullptr; }, "the box closed");
  Shot(CashForm, "09-button-added");
  EXPECT_EQ(Dialogs->Pending(), 0u);

  // Linking products in bulk works on a product page: two products picked in the finder replace the
  // cleaning page's buttons. (The bakery page keeps its buttons for the sales screen.)
  CashForm->PageControl->setCurrentWidget(CashForm->TabSheet2);
  co_await D.Pause(300);
  TAdvGlowButton* cleaning = Face(CashForm->SelectButtons, "CLEANING");
  if (!cleaning) throw tillwalk::StepFailed("no CLEANING button");
  Click(cleaning);
  co_await D.Until([] { return EditBox() != nullptr; }, "the box for cleaning");
  Click(EditBox()->CloseButt);
  co_await D.Until([] { return EditBox() == nullptr; }, "the box closed");
  CashForm->PageControl->setCurrentWidget(CashForm->TabSheet1);
  // Noted now, while CLEANING is the page being edited, for the query on its rows after the link.
  const int cleaningPage = CashForm->PageNum;
  co_await D.Pause(300);
  tillwalk::Post([] { CashForm->LinkInventoryItemtoButton1Click(); });
  co_await D.Until([] { return Shown<TPriceListForm>() != nullptr; }, "the finder for the bulk link");
  TPriceListForm* finder = Shown<TPriceListForm>();
  Type(finder->FindEdit, "C");
  finder->NameStartSearch();
  // Two rows are selected below, so the search must have found at least two.
  co_await D.Until([finder] { return finder->Rows().Count() >= 2; }, "products starting with C");
  const int firstId = finder->CurrentProductID();
  // The order matters: row 0 is selected in the grid's usual mode, which starts a fresh selection,
  // and after the switch to MultiSelection row 1 is added to it instead of replacing it.
  finder->DBGrid1->selectRow(0);
  finder->DBGrid1->setSelectionMode(QAbstractItemView::MultiSelection);
  finder->DBGrid1->selectRow(1);
  // The names are read while the finder is still open, because its rows are gone once it closes.
  QStringList picked;
  for (int row : {0, 1}) picked << finder->Rows().Value(row, "PRODUCTNAME").toString();
  Shot(finder, "09b-bulk-link-finder");
  // Two messages in this order: the question whether to replace the buttons, answered with yes,
  // and the report when it is done.
  Dialogs->ExpectMessage("All the displayed buttons will be replaced", platform::mrYes);
  Dialogs->ExpectMessage("Button(s) added");
  Click(finder->BitBtn1);
  co_await D.Until([this] { return Dialogs->Pending() == 0; }, "the buttons linked");
  Click(finder->DoneButton);
  co_await D.Until([] { return Shown<TPriceListForm>() == nullptr; }, "the finder closed");
  EXPECT_GT(firstId, 0);
  const QList<QSqlRecord> linked = Rows("select NAME, CAPTION from BUTTONS where PAGE = ? and NAME "
                                        "starting with 'BitBtn' and VISIBLE = 'true' order by BID",
                                        {cleaningPage});
  // Exactly two visible buttons means the old ones were taken off the page and not merely added
  // to.
  if (linked.size() != 2) throw tillwalk::StepFailed("the page does not show only the two linked products");
  QStringList captions;
  for (const QSqlRecord& r : linked) captions << r.value(1).toString();
  // Both lists are sorted and upper-cased, so neither the order of linking nor the case of a
  // caption decides the comparison.
  captions.sort();
  picked.sort();
  EXPECT_EQ(captions.join('|').toUpper(), picked.join('|').toUpper());
  Shot(CashForm, "09c-bulk-linked");

  // Home leaves the set-up.
  Click(CashForm->HomeButton);
  // CashForm may be destroyed or just hidden by Home, and either counts as closed.
  co_await D.Until([] { return !CashForm || !CashForm->isVisible(); }, "the set-up closed");
  co_await D.Until([] { return ChoiceForm->isVisible(); }, "the home screen");
}

// Enters the till through "Start Scan Interface" and tries the menu behind it: the client picker,
// the numbered commands, the payslip and the cash-up. It ends on the till home menu, where
// ADayOfSales starts.
Walk BackOfficeByHandTest::TillMenu() {
  Click(ButtonIn(ChoiceForm, "Point Of Sale"));
  co_await D.Until([] { return ChoiceForm->PageControl1->currentWidget() == ChoiceForm->TabSheet2; }, "the invoice page");
  Click(ButtonIn(ChoiceForm, "Start Scan Interface"));
  co_await D.Until([] { return Shown<TSelectForm>() != nullptr; }, "the till home menu");
  co_await D.Pause(300);
  // A client payment with no client on the sale opens the client picker; left without one, the menu stays.
  Click(Shown<TSelectForm>()->Client_B);
  co_await D.Until([] { return Shown<clients::TClientLink>() != nullptr; }, "the client picker");
  co_await D.Pause(200);
  Shot(Shown<clients::TClientLink>(), "06a-client-payment-picker");
  // Leaves the picker without choosing a client.
  Click(Shown<clients::TClientLink>()->AdvGlowButton1);
  co_await D.Until([] { return Shown<clients::TClientLink>() == nullptr; }, "the picker closed");
  co_await D.Pause(200);
  EXPECT_TRUE(Shown<TSelectForm>() != nullptr) << VisibleWindows().toStdString();

  Click(Shown<TSelectForm>()->Menu_B);
  co_await D.Until([] { return Shown<TMenuForm>() != nullptr; }, "the back-office menu");
  co_await D.Pause(200);
  TMenuForm* menu = Shown<TMenuForm>();
  Shot(menu, "06-till-menu");
  QList<int> numbers;
  for (TAdvGlowButton* b : {menu->Sold_B, menu->Invoices_B, menu->Cashup_B, menu->PayStaff_B, menu->BackOffice_B,
                            menu->Clients_B, menu->Stock_B, menu->Graphs_B}) {
    // The number is the text before the first dot, so "4. Pay Staff" gives 4. A caption without
    // one reads as 0 and breaks the comparison below, which expects 1 to 7 and then 9.
    const QString number = b->text().section('.', 0, 0);
    EXPECT_TRUE(b->text().contains(". ")) << b->text().toStdString();
    numbers << number.toInt();
  }
  EXPECT_EQ(numbers, (QList<int>{1, 2, 3, 4, 5, 6, 7, 9}));
  EXPECT_EQ(menu->PayStaff_B->text(), "4. Pay Staff");
  // "4. Pay Staff" asks a code, then shows the payslip.
  Click(menu->PayStaff_B);
  // A macro and not a function, because co_await has to stand in the step's own body to suspend
  // it.
  SUPERVISOR_CODE();
  co_await D.Until([] { return Shown<TPayWaiterForm>() != nullptr; }, "the payslip");
  co_await D.Pause(150);
  Shot(Shown<TPayWaiterForm>(), "06b-payslip");
  Shown<TPayWaiterForm>()->close();
  co_await D.Until([] { return !Shown<TPayWaiterForm>(); }, "the payslip closed");
  co_await D.Pause(150);
  // The menu gave its place to the payslip; it is opened again.
  EXPECT_FALSE(Shown<TMenuForm>());
  Click(Shown<TSelectForm>()->Menu_B);
  co_await D.Until([] { return Shown<TMenuForm>() != nullptr; }, "the back-office menu again");
  co_await D.Pause(200);
  // "3. Cashup" opens the cash-up, as the till home's Cashup does.
  Click(Shown<TMenuForm>()->Cashup_B);
  SUPERVISOR_CODE();
  co_await D.Until([] { return Shown<TCashOffForm>() != nullptr; }, "the cash-up from the menu");
  co_await D.Pause(800);
  Shot(Shown<TCashOffForm>(), "07-cashup-from-menu");
  // Posted, as leaving the cash-up takes down the very form the call is made on; the step then
  // waits for the menu behind it.
  tillwalk::Post([] { Shown<TCashOffForm>()->Exit1Click(); });
  co_await D.Until([] { return !Shown<TCashOffForm>() && Shown<TSelectForm>(); }, "back on the till home menu");
}

// Rings up a cash sale, a card sale, a client's sale and a refund: 18.99 + 22.00 + 18.99 - 18.99 =
// 40.99. CashupTabs relies on exactly these amounts, so a change here has to be carried over
// there.
Walk BackOfficeByHandTest::ADayOfSales() {
  Click(Shown<TSelectForm>()->CashSale_B);
  co_await D.Until([] { return Shown<TInputKeyForm>() != nullptr; }, "the cashier's code");
  Type(Shown<TInputKeyForm>()->PassEdit, "1111");
  Click(Shown<TInputKeyForm>()->Ok_Button);
  // The first sale brings up the clock form after the cashier's code: the cashier has to clock in
  // before the sales screen opens.
  co_await D.Until([] { return Shown<TClockInForm>() != nullptr; }, "the clock form");
  co_await D.Pause(200);
  Type(Shown<TClockInForm>()->CodeEdit, "1111");
  Click(Shown<TClockInForm>()->Find_Button);
  // The button is enabled once the code has been matched to a person, so it tells when the search
  // is done.
  co_await D.Until([] { return Shown<TClockInForm>()->ClockIn_Button->isEnabled(); }, "Casey found");
  Click(Shown<TClockInForm>()->ClockIn_Button);
  co_await D.Until([] { return !Shown<TSelectForm>() && CashForm && CashForm->isVisible(); }, "the sales screen");
  co_await D.Pause(300);

  // Cash.
  Scan(kWhiteBread);
  co_await D.Until([this] { return GridLines().contains("White Bread Loaf 700g x1"); }, "the bread");
  Click(CashForm->AdvGlowButton28);
  co_await D.Until([] { return Shown<TTenderForm>() != nullptr; }, "the tender");
  co_await D.Pause(300);
  // 20 against 18.99 leaves 1.01 change. The cash-up must still count 18.99 for this sale, not the
  // 20 handed over.
  Type(Shown<TTenderForm>()->CashEdit, "20");
  Dialogs->ExpectMessage("Receipt?", platform::mrNo);
  Click(Shown<TTenderForm>()->Pay_Button);
  co_await D.Until([] { return Shown<TTenderOptionForm>() != nullptr; }, "how the sale is paid");
  // Queued after the tender options are up, because the drawer is tried once Cash is chosen, and
  // this setup has none that opens.
  Dialogs->ExpectMessage("The cash drawer did not open");
  Click(Shown<TTenderOptionForm>()->CashButton);
  co_await D.Until([] { return !Shown<TTenderForm>() && CashForm->isVisible(); }, "the cash sale paid");
  co_await D.Pause(300);
  // Invoice numbers rise, so the highest closed one is the sale just paid.
  CashSale = Value("select max(OPENTABLEID) from OPENTABLETEMP where COMMENT = 'closed'").toInt();

  // Card.
  Scan(kAmericano);
  co_await D.Until([this] { return GridLines().contains("Americano x1"); }, "the americano");
  // F12 is the keyboard's way to the tender; the cash sale took the button.
  tillwalk::Key(CashForm->CodeEdit, Qt::Key_F12);
  co_await D.Until([] { return Shown<TTenderForm>() != nullptr; }, "the tender");
  co_await D.Pause(200);
  // The exact price goes into the card field, so no change is due and no drawer message is queued.
  Type(Shown<TTenderForm>()->CCEdit, "22");
  Dialogs->ExpectMessage("Receipt?", platform::mrNo);
  Click(Shown<TTenderForm>()->Pay_Button);
  co_await D.Until([] { return Shown<TTenderOptionForm>() != nullptr; }, "how the sale is paid");
  Click(Shown<TTenderOptionForm>()->CashButton);
  co_await D.Until([] { return !Shown<TTenderForm>() && CashForm->isVisible(); }, "the card sale paid");
  co_await D.Pause(300);
  CardSaleId = Value("select max(OPENTABLEID) from OPENTABLETEMP where COMMENT = 'closed'").toInt();
  EXPECT_GT(CardSaleId, CashSale);

  // Setting SKIP_CLIENT jumps past the client's sale for a shorter run. ClientSale then stays 0,
  // and the cash-up figures, which count that sale, no longer fit. The braces around the skipped
  // part keep its variables out of the scope the goto enters.
  if (qEnvironmentVariableIsSet("SKIP_CLIENT")) goto refund;
  {
  // A client sale paid in full in cash: the client found on the loyalty screen by cell number.
  Scan(kWhiteBread);
  co_await D.Until([this] { return GridLines().contains("White Bread Loaf 700g x1"); }, "the client's bread");
  Click(CashForm->AdvGlowButton1);
  co_await D.Until([] { return CashForm->ButtonPanel->isVisible(); }, "the button panel");
  Click(ButtonIn(CashForm->ButtonPanel, "Loyalty"));
  co_await D.Until([] { return Shown<TfrmCustomerLoyalty>() != nullptr; }, "the loyalty screen");
  co_await D.Pause(300);
  {
    TfrmCustomerLoyalty* loyalty = Shown<TfrmCustomerLoyalty>();
    Type(loyalty->EDTCELL, kClientCell);
    EXPECT_EQ(loyalty->EDTCELL->echoMode(), QLineEdit::Normal) << "the number typed is shown";
    EXPECT_EQ(loyalty->EDTCELL->displayText(), kClientCell);
    Click(loyalty->btClientSearch);
  }
  // The search fills fClientID, so waiting on it shows that the cell number led to the client
  // added in SetUp.
  co_await D.Until([] { return Shown<TfrmCustomerLoyalty>()->fClientID == kClient; }, "the client found");
  co_await D.Pause(300);
  Shot(Shown<TfrmCustomerLoyalty>(), "17-loyalty-search");
  // Takes the client over to the sale and closes the loyalty screen; both are awaited, since the
  // tender must not open before the sale has its client.
  Click(Shown<TfrmCustomerLoyalty>()->AdvGlowButton6);
  co_await D.Until([] { return !Shown<TfrmCustomerLoyalty>() && CashForm->gClientDetails.ClientID == kClient; },
                   "the client on the sale");
  co_await D.Pause(300);
  Shot(CashForm, "18-client-sale");
  {
    // The visible header labels are joined and searched for the name, which must occur once:
    // missing or shown twice, it fails.
    QStringList header;
    for (QLabel* l : {CashForm->Label_4, CashForm->BTN_Label, CashForm->TnumPanel, CashForm->UserLabel,
                      CashForm->Tipe_Label})
      if (l->isVisible()) header << l->text();
    EXPECT_EQ(header.join(' ').count("Dana Client"), 1) << header.join(' ').toStdString();
  }
  Click(CashForm->AdvGlowButton28);
  co_await D.Until([] { return Shown<TTenderForm>() != nullptr; }, "the client's tender");
  co_await D.Pause(300);
  Type(Shown<TTenderForm>()->CashEdit, "18.99");
  Dialogs->ExpectMessage("Receipt?", platform::mrNo);
  Click(Shown<TTenderForm>()->Pay_Button);
  // A client's sale may be paid with or without the question how, so the step waits for either
  // outcome and answers the question if it is there.
  co_await D.Until([] { return Shown<TTenderOptionForm>() != nullptr || !Shown<TTenderForm>(); }, "how it is paid");
  if (Shown<TTenderOptionForm>()) {
    Dialogs->ExpectMessage("The cash drawer did not open");
    Click(Shown<TTenderOptionForm>()->CashButton);
  }
  co_await D.Until([] { return !Shown<TTenderForm>() && CashForm->isVisible(); }, "the client sale paid");
  co_await D.Pause(300);
  ClientSale = Value("select max(OPENTABLEID) from OPENTABLETEMP where COMMENT = 'closed'").toInt();
  EXPECT_GT(ClientSale, CardSaleId);
  // The client's sale must leave one row in CLIENTTRANS, tied to both this invoice and this
  // client.
  EXPECT_EQ(Value("select count(*) from CLIENTTRANS where OPENTABLEID = ? and CLIENTID = ?", {ClientSale, kClient}).toInt(), 1);

  }
// Both routes meet here on an empty sales screen. The refund depends on CashSale alone, so it
// works with the client's sale or without it.
refund:
  // A refund of the first sale's bread, by the supervisor.
  tillwalk::Key(CashForm->CodeEdit, Qt::Key_Escape);
  co_await D.Until([] { return Shown<TSelectForm>() != nullptr; }, "the till home menu");
  co_await D.Pause(200);
  Click(Shown<TSelectForm>()->Refund_B);
  co_await D.Until([] { return Shown<TfrmKeyboard>() != nullptr; }, "the invoice to credit");
  co_await D.Pause(200);
  Type(Shown<TfrmKeyboard>()->Edit1, QString::number(CashSale));
  // With "no" the invoice's lines are not brought in, so the bread handed back has to be scanned
  // below.
  Dialogs->ExpectMessage("List the entire invoice?", platform::mrNo);
  Click(Shown<TfrmKeyboard>()->AdvGlowButton1);
  co_await D.Until([] { return Shown<TInputKeyForm>() != nullptr; }, "the code for the refund");
  co_await D.Pause(200);
  // The supervisor has not clocked in yet, so the clock form follows this code just as it did for
  // the cashier.
  Type(Shown<TInputKeyForm>()->PassEdit, "1234");
  Click(Shown<TInputKeyForm>()->Ok_Button);
  co_await D.Until([] { return Shown<TClockInForm>() != nullptr; }, "the clock form for Sam");
  Type(Shown<TClockInForm>()->CodeEdit, "1234");
  Click(Shown<TClockInForm>()->Find_Button);
  co_await D.Until([] { return Shown<TClockInForm>()->ClockIn_Button->isEnabled(); }, "Sam found");
  Click(Shown<TClockInForm>()->ClockIn_Button);
  co_await D.Until([] { return !Shown<TSelectForm>() && !Shown<TInputKeyForm>() && CashForm->isVisible(); },
                   "the credit note");
  co_await D.Pause(300);
  Scan(kWhiteBread);
  co_await D.Until([this] { return GridLines().contains("White Bread Loaf 700g x1"); }, "the bread brought back");
  Click(CashForm->AdvGlowButton28);
  co_await D.Until([] { return Shown<TTenderForm>() != nullptr; }, "the tender of the refund");
  co_await D.Pause(300);
  Type(Shown<TTenderForm>()->CashEdit, "18.99");
  Dialogs->ExpectMessage("Print credit note?", platform::mrNo);
  Dialogs->ExpectMessage("The cash drawer did not open");
  Click(Shown<TTenderForm>()->Pay_Button);
  // As with the client's sale, the question how to pay may be left out. The drawer message was
  // queued before Pay, so it is covered on both routes.
  co_await D.Until([] { return Shown<TTenderOptionForm>() != nullptr || !Shown<TTenderForm>(); }, "the refund paid");
  if (Shown<TTenderOptionForm>()) Click(Shown<TTenderOptionForm>()->CashButton);
  co_await D.Until([] { return !Shown<TTenderForm>() && CashForm->isVisible(); }, "the refund done");
  co_await D.Pause(300);
  // Credit notes are picked by their flag, not by the "closed" comment the sales were found with.
  CreditNote = Value("select max(OPENTABLEID) from OPENTABLETEMP where SALEISACREDIT").toInt();
  EXPECT_GT(CreditNote, ClientSale);
}

// Opens the cash-up from the sales screen and compares its figures with the stored rows and with
// the amounts rung up in ADayOfSales. Every tab is shown and pictured; those with known results
// are checked as well.
Walk BackOfficeByHandTest::CashupTabs() {
  tillwalk::Key(CashForm->CodeEdit, Qt::Key_Escape);
  co_await D.Until([] { return Shown<TSelectForm>() != nullptr; }, "the till home menu");
  co_await D.Pause(200);
  Click(Shown<TSelectForm>()->Menu_B);
  co_await D.Until([] { return Shown<TMenuForm>() != nullptr; }, "the back-office menu");
  Click(Shown<TMenuForm>()->Cashup_B);
  SUPERVISOR_CODE();
  co_await D.Until([] { return Shown<TCashOffForm>() != nullptr; }, "the cash-up");
  co_await D.Pause(1500);
  TCashOffForm* cashup = Shown<TCashOffForm>();
  // A credit counts as minus its absolute total, so the sum is right whichever sign the credit
  // note was stored with. Here that makes 40.99.
  const Currency turnover = Money(Value(
      "select sum(iif(SALEISACREDIT, -abs(TOTAL), TOTAL)) from OPENTABLETEMP where COMMENT in ('closed', 'credit')"));
  EXPECT_EQ(Figure(cashup->SalesTotalEdit), turnover);
  // Cash: the first sale and the client's, less the refund paid out.
  EXPECT_EQ(Figure(cashup->edtTotal_Cash), Money("18.99")) << cashup->edtTotal_Cash->text().toStdString();
  // Cash in the till is 18.99 + 18.99 - 18.99 = 18.99; the 22.00 paid by card is not part of it.
  EXPECT_EQ(Figure(cashup->Total_TillEdit), Money("18.99"));
  EXPECT_EQ(Figure(cashup->CREdit), Money("18.99")) << "the refund";

  // Pairs each tab with the name of its picture. The loop takes the picture first and then does
  // the checks belonging to that tab.
  const struct {
    QWidget* tab;
    const char* shot;
  } tabs[] = {{cashup->TabSold, "10-cashup-sold"},          {cashup->TabManual, "11-cashup-manual"},
              {cashup->TabStaff, "12-cashup-staff-totals"}, {cashup->TabCashOnHand, "13-cashup-cash-on-hand"},
              {cashup->TabManagement, "14-cashup-management"}, {cashup->TabTop10, "15-cashup-top10"},
              {cashup->TabTips, "16-cashup-tips"}};
  for (const auto& t : tabs) {
    cashup->PageControl1->setCurrentWidget(t.tab);
    co_await D.Pause(600);
    Shot(cashup, t.shot);
    if (t.tab == cashup->TabSold) {
      // The categories' sales: none is marked for the cash-off in the demo store, so every one is listed.
      cashup->LowerPages->setCurrentIndex(2);
      co_await D.Pause(300);
      Shot(cashup, "10b-cashup-cash-off-category");
      QStringList products;
      for (int r = 0; r < cashup->CatGrid->rowCount(); ++r) products << cashup->CatGrid->item(r, 1)->text();
      // Sorted, so the check is about which products are listed and not about their order.
      products.sort();
      EXPECT_EQ(products, (QStringList{"Americano", "White Bread Loaf 700g"}));
      // Back to the first lower page, so the form is left as it was found.
      cashup->LowerPages->setCurrentIndex(0);
    } else if (t.tab == cashup->TabManual) {
      // "Calculate": the typed takings, their total and the difference to the typed turnover.
      for (const auto& [name, value] : {std::pair{"Cash On Hand", "18.99"}, {"Debit Card", "22"}, {"Turnover", "40.99"}})
        Type(cashup->TabManual->findChild<QLineEdit*>(name), value);
      // 18.99 on hand and 22 by card come to 40.99. Less the typed turnover of 40.99 the balance
      // is 0, shown without decimals.
      Click(cashup->CalculateBtn);
      co_await D.Pause(300);
      Shot(cashup, "11b-cashup-manual-calculated");
      EXPECT_EQ(cashup->TabManual->findChild<QLineEdit*>("TenderBalance")->text(), "40.99");
      EXPECT_EQ(cashup->TabManual->findChild<QLineEdit*>("Total")->text(), "40.99");
      EXPECT_EQ(cashup->TabManual->findChild<QLineEdit*>("Balance")->text(), "0");
    } else if (t.tab == cashup->TabStaff) {
      // Everybody's invoices and the takings per tender, as stored.
      EXPECT_EQ(cashup->DBGrid3->model()->rowCount(),
                Value("select count(*) from PAYMENTTEMP p join OPENTABLETEMP o on o.OPENTABLEID = p.OPENTABLEID "
                      "where o.COMMENT in ('closed', 'credit')").toInt());
      // The first row is expected to be Cash, with the refund already taken off.
      EXPECT_EQ(cashup->DBGrid4->model()->index(0, 0).data().toString(), "Cash");
      EXPECT_EQ(cashup->DBGrid4->model()->index(0, 1).data().toString(), "18.99") << "two cash sales less the refund";
    } else if (t.tab == cashup->TabManagement) {
      // Reads a summary figure by its box name, without the thousands commas.
      const auto box = [cashup](const char* name) { return Currency::FromString(cashup->SummaryBox(name).remove(',')); };
      // Nobody owes anything, since the client's sale was paid in full.
      EXPECT_EQ(box("edtSumClientOwing"), Currency());
      EXPECT_EQ(box("edtMoveClose"), box("edtStockClose")) << "the calculated closing stock is the holding";
      // Opening stock less the cost of what was sold has to give the calculated closing stock, so
      // the three boxes are checked against each other and not against fixed amounts.
      EXPECT_EQ(box("edtStockOpen") - box("edtCostOfSale"), box("edtMoveClose"));
    } else if (t.tab == cashup->TabTop10) {
      // Two products were sold in all. With the refund taken off, each comes to one unit: the
      // americano at 22.00 and the bread at 18.99.
      EXPECT_EQ(cashup->TopTenGrid->rowCount(), 2);
      EXPECT_EQ(cashup->TopTenGrid->item(0, 0)->text(), "Americano") << "the bread sold twice, once brought back";
      EXPECT_GT(cashup->HourBox->count(), 0);
    }
  }
}

// Starts with the cash-up still open from CashupTabs, leaves it, and reaches the graph through the
// same menu and another supervisor's code.
Walk BackOfficeByHandTest::SalesGraph() {
  tillwalk::Post([] { Shown<TCashOffForm>()->Exit1Click(); });
  co_await D.Until([] { return !Shown<TCashOffForm>() && Shown<TSelectForm>(); }, "back on the till home menu");
  Click(Shown<TSelectForm>()->Menu_B);
  co_await D.Until([] { return Shown<TMenuForm>() != nullptr; }, "the back-office menu");
  Click(Shown<TMenuForm>()->Graphs_B);
  SUPERVISOR_CODE();
  co_await D.Until([] { return Shown<TGraphForm>() != nullptr; }, "the sales graph");
  co_await D.Pause(600);
  TGraphForm* graph = Shown<TGraphForm>();
  Shot(graph, "20-graph");
  // Today's sales excl VAT, one bar.
  EXPECT_FALSE(graph->Bars.empty());
  // The exact figure depends on VAT, so the check asks just for a total other than zero.
  EXPECT_FALSE(Currency::FromString(graph->TotalEdit->text()).IsZero()) << graph->TotalEdit->text().toStdString();
  Click(graph->BitBtn1);
  co_await D.Until([] { return !Shown<TGraphForm>(); }, "the graph closed");
}

// The way out for a walk that ends on the home screen. Closing the main form ends
// RunPointOfSaleIn, which is why it may not happen inside the step itself.
Walk BackOfficeByHandTest::CloseFromHome() {
  co_await D.Until([] { return ChoiceForm && ChoiceForm->isVisible() && !Shown<TCashForm>(); }, "the home screen");
  co_await D.Pause(200);
  // Closed a moment later, once the walk has seen its last step end.
  QTimer::singleShot(300, qApp, [] {
    if (MainForm) MainForm->close();
  });
}

// The way out for a walk that ends on the till home menu. Leaving that menu takes a while and the
// driver has no step left to wait with, so a timer looks every 100 ms until the home screen is
// back.
Walk BackOfficeByHandTest::Close() {
  co_await D.Until([] { return Shown<TSelectForm>() != nullptr; }, "the till home menu");
  Click(Shown<TSelectForm>()->Exit_B);
  // The walk is done; the program closes from its home screen once the sales screen has gone.
  auto* closer = new QTimer(qApp);
  closer->setInterval(100);
  QObject::connect(closer, &QTimer::timeout, [closer] {
    // Closing has to wait until the menu and the sales screen are gone and the home screen is
    // visible; until then the timer simply tries again.
    if (Shown<TSelectForm>() || Shown<TCashForm>() || !ChoiceForm || !ChoiceForm->isVisible()) return;
    // Stopped first, so that closing is asked for once. deleteLater is needed because the timer is
    // still in the middle of its own signal.
    closer->stop();
    closer->deleteLater();
    if (MainForm) MainForm->close();
  });
  closer->start();
}

// Runs the walk's steps in the real program, which must end by itself afterwards.
void RunWalk(BackOfficeByHandTest& t, Driver& d, WalkDialogs& dialogs, std::vector<Driver::Step> steps) {
  // On a failed step, the reason, the visible windows and a picture of each are kept, and then the
  // program is told to close. Without that RunPointOfSaleIn would go on waiting for a user and the
  // test would hang.
  d.OnFailure = [](const QString& why) {
    ADD_FAILURE() << why.toStdString() << "\non screen: " << VisibleWindows().toStdString();
    int i = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible()) testsupport::Screenshot(*w, QString("backoffice/failed-%1").arg(i++));
    CloseOnTerminationSignal();
  };
  (void)t;
  // Must come before RunPointOfSaleIn, which runs the event loop and returns when the program has
  // ended; the steps are carried out within that call.
  d.Start(std::move(steps));
  const int exitCode = RunPointOfSaleIn(*qApp);
  EXPECT_TRUE(d.Done()) << d.Failure().toStdString();
  EXPECT_EQ(exitCode, 0);
  // A message still pending was expected but never shown, so it counts as a failure even if every
  // step went through.
  EXPECT_EQ(dialogs.Pending(), 0u);
}

TEST_F(BackOfficeByHandTest, ALockedTillAndSetupTouch) {
  // The steps are passed as functions, so a walk is created when its turn comes. Their order is
  // fixed: LockedTill needs the till as LogOn leaves it, before SetupTouch enters a code.
  RunWalk(*this, D, *Dialogs,
          {[this] { return LogOn(); }, [this] { return LockedTill(); }, [this] { return SetupTouch(); },
           [this] { return CloseFromHome(); }});
}

TEST_F(BackOfficeByHandTest, TheTillMenuADayOfSalesEveryCashupTabAndTheGraph) {
  // CashupTabs needs the sales of ADayOfSales, SalesGraph needs the cash-up left open, and Close
  // needs the menu that SalesGraph returns to.
  RunWalk(*this, D, *Dialogs,
          {[this] { return LogOn(); }, [this] { return TillMenu(); }, [this] { return ADayOfSales(); },
           [this] { return CashupTabs(); }, [this] { return SalesGraph(); }, [this] { return Close(); }});
}

}  // namespace

#include "BackOfficeByHandTest.moc"
