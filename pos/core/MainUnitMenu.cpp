// The back-office main menu of the main window: every item, and the commands that open screens, start the
// other programs and open the maker's pages.
#include <QtCore/QDir>
#include <QtCore/QHash>
#include <QtCore/QFileInfo>
#include <QtCore/QUrl>
#include <QtGui/QKeySequence>
#include <QtWidgets/QMenu>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "pos/analysis/AnalizeProductU.h"
#include "pos/accounting/BackOffice.h"
#include "pos/accounting/IncomeU.h"
#include "pos/cashup/AuditU.h"
#include "pos/clients/BirthDayU.h"
#include "pos/cashup/CashOffice.h"
#include "pos/clients/ViewClientU.h"
#include "pos/cashup/MoneyCountU.h"
#include "pos/cashup/MoneyDrops.h"
#include "pos/cashup/ShiftPeriods.h"
#include "pos/clients/AddClientU.h"
#include "pos/core/AboutSN.h"
#include "pos/core/CalculatorU.h"
#include "pos/core/DMod6U.h"
#include "pos/core/DM2U.h"
#include "pos/core/DMUnit.h"
#include "pos/core/DMod5U.h"
#include "pos/core/DMod7U.h"
#include "pos/core/DMod8U.h"
#include "pos/core/RegistrySettings.h"
#include "platform/Registry.h"
#include "pos/catalogue/GoodsReceivedVoucher.h"
#include "pos/catalogue/PBarCodeU.h"
#include "pos/catalogue/ViewPUnit.h"
#include "pos/core/MainUnit.h"
#include "pos/framing/FramesU.h"
#include "pos/documents/StatementCommentU.h"
#include "pos/fiscal/FIRSResend.h"
#include "pos/invoices/OpenTU.h"
#include "pos/purchasing/ManufactureU.h"
#include "pos/core/StartUpUnit.h"
#include "pos/core/ViewQReportsU.h"
#include "pos/settings/MonthEndU.h"
#include "pos/staff/AttendanceU.h"
#include "pos/staff/CalculateClockU.h"
#include "pos/staff/PayWaiterU.h"
#include "pos/staff/AddWaiterU.h"
#include "pos/staff/ClockInU.h"
#include "pos/staff/ViewUserU.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace {

struct TMenuItem {
  const char* caption;  // "" for a sub-menu's end
  const char* name;     // the handler's name without "Click"; nullptr for a sub-menu
  std::function<void(TMainForm&)> run;
  const char* subMenu = nullptr;  // items up to the next "" go below this caption
};

// Files "User Agreement" opens in their viewer.
const QStringList kAgreementDocuments = {"pdf", "txt", "rtf", "htm", "html", "doc", "docx", "odt"};

// What "User Agreement" may open for pTerms: a web page, or a document file (a relative name lies below
// the program folder). Never a program, however it is named; empty, with the message, otherwise.
QUrl AgreementUrl(const QString& pTerms, QString& pRefusal) {
  // Trimming first lets a setting made only of blanks end as an empty text, which is refused
  // further down like any other unusable value.
  const QString terms = pTerms.trimmed();
  const QUrl url(terms, QUrl::StrictMode);
  // The scheme decides which of two routes is taken. http and https are judged as web addresses
  // and return at once; everything else has to become a local path or is refused. Lower-casing
  // lets "HTTP" and "File" take the same routes as their usual spelling.
  const QString scheme = url.scheme().toLower();
  const QString refused = "The user agreement \"" + terms + "\" is not a web page or a document, so it is not opened.";
  if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
    // A web address needs a host as well as valid syntax, so a bare "https:" is refused here and
    // never reaches the file checks.
    if (url.isValid() && !url.host().isEmpty()) return url;
    pRefusal = refused;
    return {};
  }
  // The path stays empty unless one of the two branches below fills it. A longer scheme such as
  // "mailto" matches neither, so it falls into the refusal after them.
  QString path;
  // toLocalFile turns the file address into a plain path, so both spellings of a file go through
  // the same existence and type checks.
  if (scheme == QLatin1String("file") && url.isValid()) path = url.toLocalFile();
  // A single letter is a Windows drive, not a scheme.
  else if (scheme.size() <= 1) path = QString(terms).replace('\\', '/');
  if (terms.isEmpty() || path.isEmpty()) {
    pRefusal = refused;
    return {};
  }
  // filePath leaves an absolute path as it is and joins only a relative one to the program folder:
  // "docs/terms.pdf" is looked for below that folder, while a path with a drive or a leading slash
  // is taken literally.
  const QFileInfo file(QDir(platform::ProgramFolder()).filePath(path));
  // isFile is false for a folder as well as for a missing name, so both get the message with the
  // full path that was tried.
  if (!file.isFile()) {
    pRefusal = "The user agreement was not found: " + file.filePath();
    return {};
  }
  // Both tests must pass. suffix takes the part after the last dot, so "terms.pdf.exe" counts as
  // "exe" and is refused, while "Terms.PDF" is accepted because the suffix is lower-cased before
  // the list is searched. A listed type that the system marks as executable is refused too.
  if (file.isExecutable() || !kAgreementDocuments.contains(file.suffix().toLower())) {
    pRefusal = refused;
    return {};
  }
  // The checked file is returned as an absolute address, so opening it does not depend on the
  // current folder of the process.
  return QUrl::fromLocalFile(file.absoluteFilePath());
}

}  // namespace

// Builds the menu from top to bottom with four small helpers that share two pointers: menu is the
// open top-level menu and sub the open sub-menu, if there is one. The order of the calls is
// therefore the layout, and moving a line moves its item. An ampersand in a caption marks the
// access key; a doubled one, as in "Profit && loss statement", shows a single ampersand.
void TMainForm::BuildMainMenu() {
  MainMenu->clear();
  QMenu* menu = nullptr;
  QMenu* sub = nullptr;
  // Starting a top-level menu also forgets the open sub-menu; otherwise the first items of the new
  // menu would still land in the old sub-menu.
  const auto top = [&](const char* caption) {
    menu = MainMenu->addMenu(caption);
    sub = nullptr;
  };
  // Adds one entry to the open sub-menu, or to the top-level menu when none is open. It returns
  // the action so that the caller can set more on it, as the calculator entry does with its
  // shortcut.
  const auto item = [&](const char* caption, const char* name, std::function<void(TMainForm&)> run) {
    QAction* a = (sub ? sub : menu)->addAction(caption);
    // The object name is the key by which MenuAction finds the entry again, so renaming it here
    // means renaming it wherever it is looked up.
    a->setObjectName(name);
    if (run)
      connect(a, &QAction::triggered, this, [this, run = std::move(run)] {
        // A database error in a command is told, not let through the event loop.
        try {
          // The handler gets the form as an argument, which lets member functions and plain
          // lambdas share one signature. A lambda that ignores the form simply leaves its
          // parameter unnamed.
          run(*this);
        } catch (const std::exception& e) {
          // what() is a byte string in the local encoding, hence the conversion before it is
          // shown. After the message the menu works on as before.
          platform::MessageDlg(QString::fromLocal8Bit(e.what()), platform::MsgType::Error, platform::mbOK);
        }
      });
    return a;
  };
  const auto subMenu = [&](const char* caption) { sub = menu->addMenu(caption); };
  // Has to be called before an item is meant for the top-level menu again. Without the call after
  // "Decrypt", for example, "Exit" would appear inside "Random". Separators are added to menu
  // directly and so never go into a sub-menu.
  const auto endSub = [&] { sub = nullptr; };

  top("Cloud");
  item("Patchrun...", "CheckforUpdates1", &TMainForm::CheckforUpdates1Click);
  item("Read Global Settings", "ReadGlobalSettings1", &TMainForm::ReadGlobalSettingsMenuClick);
  menu->addSeparator();
  item("Sign In", "SignIn1", &TMainForm::SignIn1Click);
  item("Sign Out", "Signout1", &TMainForm::Signout1Click);
  item("Sync...", "Sync1", &TMainForm::Sync1Click);
  item("Initial Sync", "InitialSync1", &TMainForm::InitialSync1Click);
  item("Local Backup", "LocalBackup1", &TMainForm::LocalBackup1Click);
  item("Local Restore", "LocalRestore1", &TMainForm::LocalRestore1Click);
  item("Say Hello", "SayHello1", &TMainForm::SayHello1Click);
  item("Open Cloud Interface", "OnlineQueltoMobile1", &TMainForm::OnlineQueltoMobile1Click);
  item("KDS Test", "KDSTest1", &TMainForm::KDSTest1Click);
  item("Send FIRS", "SendFIRS1", [](TMainForm&) { TFIRSResend::Instance().SendFIRS1Click(); });
  // Each cloud command opens its own connection and closes it when it is answered: none stays open to end.
  item("Disconnect", "Disconnect1", [](TMainForm&) {
    platform::ShowMessage("This till keeps no connection to the Vosk open: each cloud command connects and "
                          "disconnects by itself.");
  });
  subMenu("Random");
  item("Test", "est1", [](TMainForm&) { TestFingerprintReader(); });
  item("Random Fix", "RandomFix1", &TMainForm::RandomFix1Click);
  item("Encrypt", "RandomFix21", &TMainForm::RandomFix21Click);
  item("Decrypt", "Decrypt1", &TMainForm::Decrypt1Click);
  endSub();
  menu->addSeparator();
  item("Exit", "Exit1", &TMainForm::Exit1Click);

  top("PO&S");
  // Start1Click takes an argument that a menu entry has no value for, so a lambda passes nullptr
  // instead of the member function being named directly.
  item("Start...", "Start1", [](TMainForm& f) { f.Start1Click(nullptr); });
  item("View Invoices...", "ViewInvoices1", &TMainForm::ViewInvoices1Click);
  item("Graphs", "Graphs1", &TMainForm::Graphs1Click);
  item("Close Shift Silent", "CloseShiftSileint1", &TMainForm::CloseShiftSileint1Click);
  item("Money count", "Moneycount1", &TMainForm::Moneycount1Click);
  item("Audit trails", "Audittrails1", &TMainForm::Audittrails1Click);
  item("Calculator", "Calculator1", &TMainForm::Calculator1Click)->setShortcut(QKeySequence("Ctrl+C"));
  menu->addSeparator();
  // Setup1 is an action that already exists and is only placed here. It does not pass through
  // item, so this method gives it neither an object name nor a handler.
  menu->addAction(Setup1);

  top("&Stock");
  item("Open...", "AddEditstock1", &TMainForm::AddEditstock1Click);
  subMenu("Import");
  item("Products", "Importproducts1", &TMainForm::Importproducts1Click);
  item("Get template", "Gettemplate1", [](TMainForm&) { TViewPForm::Gettemplate1Click(); });
  endSub();
  subMenu("Export");
  item("Products", "Products1", &TMainForm::Products1Click);
  endSub();
  item("Manufacture", "Manufacture1", &TMainForm::Manufacture1Click);
  subMenu("Purchase Order");
  item("Process", "Process1", &TMainForm::Process1Click);
  item("Create", "Create1", &TMainForm::Create1Click);
  endSub();
  item("Stock sold", "Stocksold1", &TMainForm::Stocksold1Click);
  item("Add/Edit item codes", "Editstockcode1", &TMainForm::Editstockcode1Click);
  subMenu("Month end");
  item("Save month end totals", "S1", &TMainForm::S1Click);
  item("View month end totals", "Viewmonthendtotals1", &TMainForm::Viewmonthendtotals1Click);
  endSub();

  top("Back &Office");
  item("Open...", "Cashflow1", &TMainForm::Cashflow1Click);
  item("Profit && loss statement", "Profitlost1", &TMainForm::Profitlost1Click);

  top("&Clients");
  item("Open...", "Viewall1", &TMainForm::Viewall1Click);
  item("Add/Edit client details", "Addclient1", &TMainForm::Addclient1Click);
  // The client and the staff birthdays share one function; the flag is false for this entry and
  // true for the one in the staff menu.
  item("Birthdays", "Birthdays1", [](TMainForm&) { clients::ShowBirthdays(false); });

  top("Sta&ff");
  item("Open...", "Staff2", &TMainForm::Staff2Click);
  item("Add/Edit", "Setup2", &TMainForm::Setup2Click);
  item("Clock IN/OUT", "ClockIN1", &TMainForm::ClockIN1Click);
  item("Birthdays", "Birthdays2", [](TMainForm&) { clients::ShowBirthdays(true); });
  item("Pay staff", "Paystaff1", [](TMainForm& f) {
    // The right is tested in the lambda because this entry has no click handler of its own in
    // which to do it. A refused user sees no form.
    if (f.CheckAccess(8, f.The_UserID, true)) ShowPayWaiterForm(&f);
  });
  item("View all", "Viewall2", &TMainForm::Viewall2Click);
  item("Attendance", "Attendance1", &TMainForm::Attendance1Click);
  item("Clock out all staff", "RunAutoClockOut1", &TMainForm::RunAutoClockOut1Click);
  item("Run auto clock out", "Runautoclockout2", &TMainForm::Runautoclockout2Click);

  top("&Framings");
  item("Open...", "Frameworkout2", &TMainForm::Frameworkout2Click);

  top("Labels");
  item("Print Labes", "SundrelLabels1", &TMainForm::SundrelLabels1Click);
  item("View label list", "Viewlabellist1", &TMainForm::Viewlabellist1Click);

  top("Reports");
  item("View QRP reports", "Savedreports1", &TMainForm::Savedreports1Click);
  item("Help", "Help2", &TMainForm::Help2Click);

  top("Settings");
  item("Print options", "Printoptions1", &TMainForm::Printoptions1Click);
  item("Program options", "Programoptions1", &TMainForm::Programoptions1Click);

  top("&Help");
  item("User Agreement", "UserAgreement1", &TMainForm::UserAgreement1Click);
  item("Home Page - Web", "QueltoHome1", &TMainForm::QueltoHome1Click);
  item("Online Help", "OnlineHelp1", &TMainForm::OnlineHelp1Click);
  item("Reset GENs", "ResetGENs1", &TMainForm::ResetGENs1Click);
  menu->addSeparator();
  item("About", "About1", &TMainForm::About1Click);
}

// Searches all descendants of the menu bar, so entries in sub-menus are found too. The name must
// match exactly, including case, and the first match wins. A caller has to be ready for nullptr
// when no entry has that name.
QAction* TMainForm::MenuAction(const QString& pName) const {
  for (QAction* a : MainMenu->findChildren<QAction*>())
    if (a->objectName() == pName) return a;
  return nullptr;
}

namespace {

// The screens the main menu's screen pattern opens, by the name it gives them. A name without an entry
// is a screen missing from this version.
const QHash<QString, std::function<void(TMainForm&)>>& MenuScreens() {
  // The table is built once, at the first call, and shared from then on. Its functions capture
  // nothing and receive the form at each call, so no entry holds on to a particular window.
  static const QHash<QString, std::function<void(TMainForm&)>> screens = {
      {"Inventory", [](TMainForm& f) { ShowInventoryScreen(&f); }},
      {"Items sold", [](TMainForm& f) { analysis::ShowItemsSold(&f); }},
      {"Manufacture", [](TMainForm& f) { purchasing::ShowManufacture(&f); }},
      {"Profit and Loss", [](TMainForm& f) { accounting::ShowIncomeStatement(&f); }},
      {"Hours Worked", [](TMainForm& f) { ShowCalculateClockForm(&f); }},
      {"Staff Details", [](TMainForm& f) { EditStaffMember(&f); }},
      {"Staff list",
       [](TMainForm& f) {
         // The list lives on the stack for the length of its modal run and is destroyed before
         // MenuScreen goes on with the user and the info panel.
         TViewUserForm form(&f);
         form.ShowModal();
       }},
  };
  return screens;
}

}  // namespace

// The common path of the simple screen entries: find the screen, check the right, open it, then
// tidy up as the two flags say. MenuScreen(20, "Inventory", true, true) asks for right 20, opens
// the stock screen, clears the user and reopens the info panel. False means only that the right
// was refused; a screen without an entry is reported and still gives true.
bool TMainForm::MenuScreen(int pRight, const QString& pScreen, bool pClear, bool pInfoPanel) {
  // constFind only looks the name up. The key must be spelled exactly as in MenuScreens, since the
  // callers pass it as plain text and nothing checks it when compiling.
  const auto opener = MenuScreens().constFind(pScreen);
  // Said before any code is asked: the right of a screen that is not there guards nothing.
  if (opener == MenuScreens().constEnd()) {
    ScreenNotAvailable(pScreen);
    return true;
  }
  // A right of zero or less skips the check altogether, so a screen open to everybody passes 0.
  if (pRight > 0 && !CheckAccess(pRight, The_UserID, true)) return false;
  (*opener)(*this);
  // The clean-up comes after the opener has returned, so the opener still works with the user
  // whose right was just checked.
  if (pClear) Clear_User();
  if (pInfoPanel) ChoiceForm_InfoPanel_Open();
  return true;
}

// ---- Cloud ----

void TMainForm::CheckforUpdates1Click() {
  // The updater replaces the program's files: it starts only once this program has closed.
  if (!close()) return;
  // Execution goes on here after the main window has accepted the close, because close() does not
  // end the function that calls it. If the updater does not start, the message is the only sign of
  // it.
  if (!StartProgram(platform::ProgramFolder() + kUpdaterProgram, {}))
    platform::ShowMessage("Unable to start the application Patchrun.exe");
}

void TMainForm::OnlineQueltoMobile1Click() { ShellOpen(fVoskURL); }

void TMainForm::SayHello1Click() { SayHello(); }

// Goes through close() and not straight to the end of the program, so the window's own close
// handling can still refuse.
void TMainForm::Exit1Click() { close(); }

// ---- POS ----

void TMainForm::ViewInvoices1Click() {
  // A false result leaves the home screen as it is; the info panel is reopened only after the
  // browser reports true.
  if (!invoices::OpenInvoiceBrowser(this)) return;
  ChoiceForm_InfoPanel_Open();
}

void TMainForm::Graphs1Click() {
  // The pattern of the guarded commands: check the right first, open the screen, then clear the
  // user so that the next command does not run on this user's rights, and last reopen the info
  // panel. A refusal returns before any of it, leaving user and panel untouched.
  if (!CheckAccess(39, The_UserID, true)) return;
  cashoffice::OpenGraphForm();
  Clear_User();
  ChoiceForm_InfoPanel_Open();
}

// The audit trails and the money count are the cash-up's: on a locked till they take the code of a user
// who may cash off, as the cash-up screen does.
void TMainForm::Audittrails1Click() {
  if (!CheckAccess(5, The_UserID, true)) return;
  {
    // The extra block destroys the form before the user is cleared, so nothing of the form is left
    // when The_UserID changes.
    TAuditF form(this);
    form.ShowModal();
  }
  Clear_User();
  ChoiceForm_InfoPanel_Open();
}

void TMainForm::Moneycount1Click() {
  if (!CheckAccess(5, The_UserID, true)) return;
  // The counting itself is a separate method that checks no right; the check above has to come
  // first.
  MoneyCountAfterAccess();
  Clear_User();
  ChoiceForm_InfoPanel_Open();
}

// Opens the money counter without a cash-up screen behind it. It first gets the figures of this
// till, then finds the count that belongs to the current shift, fills in the tips and only then
// shows the form. Each failure on the way is told and ends the method before the form appears.
void TMainForm::MoneyCountAfterAccess() {
  RefreshAllTables();
  // Without a cash-up screen the counter works on this till's drawer's current shift, as that screen would.
  std::unique_ptr<TMoneyCountHost> host;
  try {
    // The host supplies the drawer and the figures the counter works on, so without it there is
    // nothing to show and the method stops.
    host = OwnFiguresHost();
  } catch (const std::exception& e) {
    const auto* pe = dynamic_cast<const platform::Exception*>(&e);
    // A platform exception carries its text as a QString, which is preferred; for another
    // exception what() has to do.
    platform::ShowMessage("The money counter cannot open.\n" + (pe ? pe->Message() : QString(e.what())));
    return;
  }
  // The counter is built on a reference to the host. The host is declared earlier and so destroyed
  // later, an order that must be kept.
  TMoneyCountForm counter(*host, this);
  counter.CloseShiftBtn->hide();
  counter.ShowFlag = true;
  counter.fRealTime = true;
  try {
    dmDBConnection->MainTransaction.StartTransaction();
    const QSqlDatabase db = dmDBConnection->QueltoDBConnection.Db();
    // The result is empty when no shift start is found. The next line then passes 0 as the float
    // ID in place of the shift's own.
    const std::optional<cashup::RShiftStart> start = cashup::CurrentShiftStart(db, host->Drawer());
    // The count must be set before ShowModal, which returns only once the user has closed the
    // form.
    counter.fCHD_ID = cashup::CountForShift(db, -1, start ? start->LastFloatID : 0, host->Drawer());
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The money count of the shift could not be read.\n" + e.Message());
    return;
  }
  // The TipPayout setting chooses which tips are offered. With card tips of 40 and total tips of
  // 55, both boxes start at 40 when it is on and at 55 when it is off.
  const bool tipPayout = RegReadBool(platform::Registry(), "Slip", "TipPayout");
  const QString tips = cashup::BoxText(tipPayout ? host->Figures().CardTips : host->Figures().TipsTotal);
  counter.TipTotalEdit->setText(tips);
  counter.TipsEdit->setText(tips);
  counter.ShowModal();
}

void TMainForm::Calculator1Click() {
  TCalculator& calculator = TheCalculator();
  // The calculator is one shared object. If it is already on screen it is left alone, since
  // showing it modally again would start a second modal loop on the same window.
  if (!calculator.isVisible()) calculator.ShowModal();
}

// ---- Stock ----

void TMainForm::AddEditstock1Click() { MenuScreen(20, "Inventory", true, true); }
void TMainForm::Manufacture1Click() { MenuScreen(20, "Manufacture", true, true); }
void TMainForm::Process1Click() {
  if (!CheckAccess(20, The_UserID, true)) return;
  TPurchasingScreens::ShowPurchaseOrder(this, 3);
  Clear_User();
  ChoiceForm_InfoPanel_Open();
}
void TMainForm::Create1Click() { TPurchasingScreens::ShowPurchaseOrder(this, 2); }
void TMainForm::Stocksold1Click() { MenuScreen(21, "Items sold", true, true); }
void TMainForm::Editstockcode1Click() {
  if (!CheckAccess(25, The_UserID, true)) return;
  TPBarcodeForm codes(this);
  codes.updatebox();
  codes.ShowModal();
  ChoiceForm_InfoPanel_Open();
}
void TMainForm::S1Click() {
  try {
    // There are three outcomes: true is confirmed with a message, false ends silently, and an
    // exception is shown as an error. A change to DoMonthEND has to keep to that meaning.
    if (DoMonthEND(platform::Clock::Now())) platform::ShowMessage("Totals has been saved.");
  } catch (const platform::Exception& e) {
    platform::MessageDlg("The month end totals could not be saved.\n" + e.Message(), platform::MsgType::Error,
                         platform::mbOK);
  }
}
void TMainForm::Viewmonthendtotals1Click() { Show_MonthEndTotals(); }

void TMainForm::Show_MonthEndTotals() {
  TMonthEndTotalsForm form(this);
  form.ShowModal();
}

// ---- Back office, clients, staff ----

void TMainForm::Cashflow1Click() {
  // Runs before the right is checked, so it also happens when the user is then refused.
  Auto_close_month();
  if (!CheckAccess(18, The_UserID, true)) return;
  accounting::ShowBackOffice(this);
  Clear_User();
  ChoiceForm_InfoPanel_Open();
}

void TMainForm::Profitlost1Click() { MenuScreen(17, "Profit and Loss", true, true); }
void TMainForm::Viewall1Click() {
  if (!CheckAccess(32, The_UserID, true)) return;
  clients::ShowViewClients();
  Clear_User();
  ChoiceForm_InfoPanel_Open();
}
void TMainForm::Addclient1Click() {
  if (!CheckAccess(32, The_UserID, true)) return;
  clients::EditClient(0, this);
  Clear_User();
  ChoiceForm_InfoPanel_Open();
}

void TMainForm::Staff2Click() { MenuScreen(14, "Hours Worked", true, true); }

void TMainForm::Setup2Click() { MenuScreen(15, "Staff Details", true, true); }

void TMainForm::ClockIN1Click() {
  RefreshAllTables();
  ShowClockInForm(this);
}

// Passes false for pClear, so unlike "Staff Details", which asks for the same right 15, this
// screen leaves the user in place when it closes.
void TMainForm::Viewall2Click() { MenuScreen(15, "Staff list", false, true); }
void TMainForm::Attendance1Click() { ShowAttendance(); }

// ---- Framing, labels, reports, settings, help ----

void TMainForm::Frameworkout2Click() {
  // Three gates in a fixed order: the setting, the closed month, then the user's right. The right
  // comes last so that nobody is asked for it when the screen could not open anyway.
  if (Frames == QLatin1String("no")) {
    platform::MessageDlg("This setting must first be switched on in the program options",
                         platform::MsgType::Information, platform::mbOK);
    return;
  }
  // The test uses the present moment, not the date of a job, so a lock date that covers today
  // keeps the whole screen shut.
  if (!Is_Date_OK(platform::Clock::Now())) {
    platform::MessageDlg("This month has been closed off and frame constructions will not be allowed!",
                         platform::MsgType::Information, platform::mbOK);
    return;
  }
  if (!CheckAccess(35, The_UserID, true)) return;
  framing::ShowFramesMainForm(this);
  ChoiceForm_InfoPanel_Open();
}

void TMainForm::SundrelLabels1Click() { StartCompanion(kLabelDesignerProgram); }

void TMainForm::Viewlabellist1Click() { StartCompanion(kLabelListProgram); }

void TMainForm::Savedreports1Click() {
  TViewQuickReport viewer(this);
  viewer.Preview();
}

void TMainForm::Help2Click() {
  platform::MessageDlg("For Reports and Printing Options \nplease inspect the individual forms.",
                       platform::MsgType::Information, platform::mbOK);
}

void TMainForm::Printoptions1Click() {
  if (!CheckAccess(22, The_UserID, true)) return;
  documents::ShowPrintOptions(this);
}

void TMainForm::Programoptions1Click() {
  // A result of 0 ends the command with button, user and panel untouched. Any other result goes on
  // to apply what may have changed.
  if (ShowProgramOptionForm() == 0) return;
  // The frames option may have been switched in the form just closed, so the button on the home
  // screen is set again from the current value.
  ChoiceForm_ShowFramesButton(Frames == QLatin1String("yes"));
  Clear_User();
  ChoiceForm_InfoPanel_Open();
}

void TMainForm::UserAgreement1Click() {
  QString refusal;
  // An empty address and a filled refusal go together: each way out of AgreementUrl without an
  // address sets the text first, so the message box is never blank. An accepted address is passed
  // on fully encoded, which keeps a space in a file name as %20.
  const QUrl url = AgreementUrl(fTerms, refusal);
  if (url.isEmpty()) platform::MessageDlg(refusal, platform::MsgType::Information, platform::mbOK);
  else ShellOpen(url.toString(QUrl::FullyEncoded));
}

void TMainForm::ResetGENs1Click() {
  // The result is the failure text, and an empty text means success. A failure goes to the error
  // log under this method's name.
  const QString failure = dmDBConnection->ResetSyncGenerators(1);
  if (!failure.isEmpty()) LogError("Reset GENs: " + failure, -1, "ResetGENs1Click");
}

void TMainForm::QueltoHome1Click() { ShellOpen(fWebsite); }

void TMainForm::OnlineHelp1Click() { ShellOpen(fIntroduction); }

void TMainForm::About1Click() {
  TAboutSNForm about(this);
  about.ShowModal();
}

// ---- Export, the back-office table group and till settings ----

void TMainForm::Products1Click() {
  if (!CheckAccess(20, The_UserID, true)) return;
  SendAllProducts(false, true);
}

// Opens or closes a fixed group of tables together. A table already in the wanted state is
// skipped, so a second call with the same flag does not reopen it. The modules that own the tables
// must exist before the call.
void TMainForm::OpenPetiTables(bool pFlag) {
  TFDTable* const group[] = {&DataModule1->PetiCashTable,  &DMod7->ExpenseCat,        &DMod7->Expense_Supp,
                             &DMod8->BankRecon,            &DMod6->Client_PayMent,    &DataModule1->PayedTable,
                             &DMod8->Goods_Debit,          &DMod7->PayMethod,         &DataModule1->UserTable,
                             &DMod7->Trans_Act,            &DMod7->BankAcc,           &DataModule1->ClockTable,
                             &DataModule1->ClockInTimeTable, &DMod5->LastClocked,     &DataModule2->GoodsTable,
                             &DataModule1->Supplier_Table, &DataModule1->RelatedSuppPTable,
                             &DataModule1->ProductsSold_Table, &DataModule1->ProductsSoldTemp};
  for (TFDTable* t : group) {
    if (pFlag && !t->Active()) t->Open();
    else if (!pFlag && t->Active()) t->Close();
  }
  // Closing ends here: the two queries below are left as they are and are only renewed when the
  // group is opened.
  if (!pFlag) return;
  // The expense categories a purchase may be booked under, and the suppliers, as the screens pick them.
  for (const char* name : {"Exp_CatSortQ", "Ex_SuppQ"}) {
    TFDQuery* q = DMod7->Query(name);
    // Closing first makes the query run again, so categories and suppliers added since the last
    // opening appear even if it was open already.
    q->Close();
    q->Open();
  }
}

// Read from the registry at each call and not kept, so a changed setting counts from the next
// question on.
bool TMainForm::ClientBioAccSale() { return RegReadBool(platform::Registry(), "CReg", "ClientBioAccSale"); }
