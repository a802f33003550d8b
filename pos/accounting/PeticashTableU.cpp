// The back-office screen: its tabs, menus and tool bar, its life cycle, its period and the lock line.
#include "pos/accounting/PeticashTableU.h"

#include <QtCore/QLocale>
#include <QtGui/QKeyEvent>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/WaitCursor.h"
#include "pos/accounting/AccountServices.h"
#include "pos/accounting/BackOffice.h"
#include "pos/core/MainUnit.h"
#include "pos/purchasing/GoodsRecievedU.h"
#include "pos/settings/SelectDateU.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

// The period, sort and total members are initialised from those in Book, so Book has to be
// declared ahead of them: C++ initialises members in declaration order, whatever the order of this
// list. The body then creates the menus, tool bar and tabs before FormCreate sets the starting
// values.
TPeticashTableForm::TPeticashTableForm(QWidget* owner)
    : platform::Form(owner, Qt::Window),
      StartDate(Book.StartDate),
      EndDate(Book.EndDate),
      SortInt(Book.SortInt),
      infostr(Book.infostr),
      print_Str(Book.print_Str),
      CanEditFlag(Book.CanEditFlag),
      show_method(Book.show_method),
      gPLDetails(Book.gPLDetails),
      gSalesAsPerPL(Book.gSalesAsPerPL),
      gStockAsPerPL(Book.gStockAsPerPL),
      gCheckSalesTotal(Book.gCheckSalesTotal) {
  setObjectName("PeticashTableForm");
  setWindowTitle("Back office");
  resize(1000, 700);
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(4, 0, 4, 4);
  root->setSpacing(4);
  MainMenu = new QMenuBar(this);
  root->setMenuBar(MainMenu);
  BuildMenus();
  BuildToolBar();
  root->addWidget(ToolBar);

  PageControl2 = new QTabWidget(this);
  PageControl2->setObjectName("PageControl2");
  // The order of these calls is the order of the tabs. The pages are created empty, and code
  // elsewhere finds them through the members, not by position.
  TabSheet8 = AddPage(PageControl2, "TabSheet8", "General Ledger");
  TabSheet2 = AddPage(PageControl2, "TabSheet2", "Balance Sheet");
  TabSheet7 = AddPage(PageControl2, "TabSheet7", "Batch Processing");
  tbBank = AddPage(PageControl2, "tbBank", "Bank");
  tbCash = AddPage(PageControl2, "tbCash", "Cash On Hand");
  TabSheet1 = BuildBookTab();
  PageControl2->addTab(TabSheet1, "System transactions");
  root->addWidget(PageControl2, 1);

  INfoPanel = new QLabel(this);
  INfoPanel->setObjectName("INfoPanel");
  root->addWidget(INfoPanel);
  ConnectBook();
  BuildEntryMenus();
  BuildMoneyTabs();
  BuildBatchTab();
  BuildLedgerTab();
  BuildMenuMap();
  FormCreate();
}

// The grids are child widgets, which the QWidget base deletes only after this class's own members
// are gone. Detaching them here keeps a grid from reaching for a data set during that last stage.
TPeticashTableForm::~TPeticashTableForm() {
  for (TDBGrid* grid : {DBGrid1, dbgBank, DBGrid2, dbgCash, DBGrid3}) grid->SetDataSet(nullptr);
  for (TDBGrid* grid : {DBGrid5, DBGrid6, DBGrid7, DBGrid8}) grid->SetDataSet(nullptr);
  // A batch cell still in edit is not handed to a batch that is already gone.
  DBGrid4->itemDelegate()->blockSignals(true);
}

QWidget* TPeticashTableForm::AddPage(QTabWidget* pPages, const char* pName, const char* pCaption) {
  auto* w = new QWidget(pPages);
  w->setObjectName(pName);
  pPages->addTab(w, pCaption);
  return w;
}

void TPeticashTableForm::FormCreate() {
  fSavePDF = false;
  fImport = false;
  gCheckSalesTotal = platform::Currency();
}

void TPeticashTableForm::BuildMenus() {
  // Each entry runs its method through Run, so a failed read ends in a message instead of an
  // exception passing through Qt's signal code, which does not support that. The method pointer is
  // captured by value because the parameter is gone by the time the entry is clicked.
  const auto item = [this](QMenu* menu, const QString& caption, const char* name, void (TPeticashTableForm::*run)()) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    connect(a, &QAction::triggered, this, [this, run] { Run([this, run] { (this->*run)(); }); });
    return a;
  };
  File1 = MainMenu->addMenu("File");
  QMenu* vosk = File1->addMenu("Quelto Vosk");
  ImportBankStatement1 = item(vosk, "Import Bank Statement", "ImportBankStatement1",
                              &TPeticashTableForm::ImportBankStatement1Click);
  File1->addSeparator();
  Exit1 = item(File1, "Exit", "Exit1", &TPeticashTableForm::Exit1Click);
  Reports1 = MainMenu->addMenu("Reports");
  Staffwages1 = item(Reports1, "Staff Wages...", "Staffwages1", &TPeticashTableForm::Staffwages1Click);
  Graphs1 = item(Reports1, "Graphs", "Graphs1", &TPeticashTableForm::Graphs1Click);
  Creditors1 = item(Reports1, "Expenses for Creditors", "Creditors1", &TPeticashTableForm::Creditors1Click);
  Creditors1->setCheckable(true);
  Creditors1->setVisible(false);
  // "Owing Suppliers": the suppliers-to-be-settled report of a register that is never shown.
  QAction* owing = Reports1->addMenu("Accounting Export")->addMenu("Extract...")->addAction("Owing Suppliers");
  owing->setObjectName("OwingSuppliers1");
  // Connected by hand because the command is a free function, while the helper takes only methods
  // of this form. It still goes through Run.
  connect(owing, &QAction::triggered, this, [this] { Run([this] { purchasing::PreviewOwingSuppliers(this); }); });
  // Ledger and Capture get no entries here; they are created at this point so that they stand
  // between Reports and Options.
  Ledger1 = MainMenu->addMenu("Ledger");
  Capture1 = MainMenu->addMenu("Capture");
  Options1 = MainMenu->addMenu("Options");
  SelectDate1 = item(Options1, "Select Date", "SelectDate1", &TPeticashTableForm::SelectDate1Click);
  Calculator1 = item(Options1, "Calculator", "Calculator1", &TPeticashTableForm::Calculator1Click);
  ShowLegacyTab1 = item(Options1, "Show Legacy Tab", "ShowLegacyTab1", &TPeticashTableForm::ShowLegacyTab1Click);
}

void TPeticashTableForm::BuildToolBar() {
  ToolBar = new QWidget(this);
  ToolBar->setObjectName("ToolBar");
  auto* row = new QHBoxLayout(ToolBar);
  row->setContentsMargins(0, 2, 0, 2);
  // Adds the tool bar's size and layout to what AddButton does; the command is wired up there.
  const auto button = [this, row](const char* name, const QString& caption, const QString& hint,
                                   void (TPeticashTableForm::*run)()) {
    TAdvGlowButton* b = AddButton(ToolBar, name, caption, hint, run);
    b->setMinimumSize(120, 40);
    row->addWidget(b);
    return b;
  };
  AdvGlowButton5 = button("AdvGlowButton5", "Expense", "Captrue Expense", &TPeticashTableForm::AdvGlowButton5Click);
  AdvGlowButton7 = button("AdvGlowButton7", "Pay Supplier", "Process Payment for Supplier/Creditor",
                          &TPeticashTableForm::AdvGlowButton7Click);
  AdvGlowButton4 = button("AdvGlowButton4", "Clients", "Clients", &TPeticashTableForm::AdvGlowButton4Click);
  AdvGlowButton8 = button("AdvGlowButton8", "Client Payment", "Process Payment for Debtor/Client",
                          &TPeticashTableForm::AdvGlowButton8Click);
  row->addStretch(1);
}

// The menu is made the action's parent because QMenu::addAction does not take ownership of an
// action handed to it. The action is then deleted with its menu.
QAction* TPeticashTableForm::AddMenuItem(QMenu* pMenu, const QString& pCaption, const char* pName,
                                        void (TPeticashTableForm::*pRun)()) {
  QAction* a = new QAction(pCaption, pMenu);
  a->setObjectName(pName);
  pMenu->addAction(a);
  connect(a, &QAction::triggered, this, [this, pRun] { Run([this, pRun] { (this->*pRun)(); }); });
  return a;
}

// A click goes through Run, as for the menu entries, so button methods may let database errors
// out.
TAdvGlowButton* TPeticashTableForm::AddButton(QWidget* pParent, const char* pName, const QString& pCaption,
                                              const QString& pHint, void (TPeticashTableForm::*pRun)()) {
  auto* b = new TAdvGlowButton(pCaption, pParent);
  b->setObjectName(pName);
  b->setToolTip(pHint);
  connect(b, &QPushButton::clicked, this, [this, pRun] { Run([this, pRun] { (this->*pRun)(); }); });
  return b;
}

// ---- life cycle ----

void TPeticashTableForm::FormShow() {
  // Hidden again on every show; ShowLegacyTab1Click brings it back for as long as the form stays
  // open.
  PageControl2->setTabVisible(PageControl2->indexOf(TabSheet1), false);
  // FormCloseQuery asks about saving only while this flag is set, so a fresh show starts without
  // unsaved changes.
  fBatchEdit = false;
  PageControl2->setCurrentWidget(TabSheet7);
  LoadSavedBatch();
  // The steps share one Run: the first that throws skips the rest, the user gets a single message,
  // and the form stays open.
  Run([this] {
    // Paired with the OpenPetiTables(false) in FormClose.
    if (MainForm) MainForm->OpenPetiTables(true);
    print_Str = QStringLiteral("all_cat");
    platform::WaitCursor wait;
    const QDate today = platform::Clock::Date();
    StartDate = QDateTime(today, QTime(0, 0));
    // The period is today alone, and its end is the last millisecond of the day, so an entry made
    // at 18:30 falls inside it.
    EndDate = QDateTime(today, QTime(23, 59, 59, 999));
    SortInt = 2;
    for (QComboBox* box : {ViewBox, InOutBox, FixedBox, TraBox}) box->setCurrentIndex(0);
    SetTotal_Edits();
    LoadSelectors();
    SetDateLabel();
    // Must follow LoadSelectors, which leaves the first account selected after filling the box.
    // SuppBox is cleared in there already.
    CatBox->setCurrentIndex(-1);
    SetBalanceSheetMonth();
    Get_lock_Date();
  });
  // Placed outside Run, so the search page comes up even when reading the books failed.
  PageControl1->setCurrentWidget(SearchPage);
}

// Cancel keeps the form open, Yes saves the batch and lets it close, and No lets it close without
// saving. Without batch changes CanClose is left as it came in.
void TPeticashTableForm::FormCloseQuery(bool& CanClose) {
  if (!fBatchEdit) return;
  const int answer = platform::MessageDlg("Would you like to save changes made to your Batch?",
                                          platform::MsgType::Confirmation, platform::mbYesNoCancel);
  if (answer == platform::mrCancel) CanClose = false;
  else if (answer == platform::mrYes) SaveBatch();
}

void TPeticashTableForm::FormClose() {
  Clear_Filter();
  try {
    if (MainForm) MainForm->OpenPetiTables(false);
  } catch (const std::exception&) {
    // Closing never fails on a lost link: the tables are closed with the connection.
  }
}

// Refills both boxes from the store, with the key of each row as item data so that a choice can be
// traced back to its record. The old entries are cleared first, as the form may be shown more than
// once.
void TPeticashTableForm::LoadSelectors() {
  const QSqlDatabase db = dmDBConnection->QueltoDBConnection.Db();
  dmDBConnection->MainTransaction.StartTransaction();
  CatBox->clear();
  for (const accounting::RLedgerAccount& a : accounting::LedgerAccounts(db)) CatBox->addItem(a.GroupedCat, a.ID);
  // Petty-cash entries name their supplier among the expense suppliers.
  SuppBox->clear();
  QSqlQuery supps = ExecSql(db, "select EXPENSESUPPID, SUPPLIER from EXPENSESUPP order by SUPPLIER");
  while (supps.next()) SuppBox->addItem(supps.value(1).toString(), supps.value(0));
  // Adding the first supplier selected it, and an entry must not start out with a supplier nobody
  // picked.
  SuppBox->setCurrentIndex(-1);
}

// The common guard around this form's commands. Exceptions derived from std::exception are logged
// and shown, and control returns to the caller as if the command had ended; others pass through. A
// command that throws halfway is not rolled back here, so what it changed on the form before that
// stays.
void TPeticashTableForm::Run(const std::function<void()>& pCommand) {
  try {
    pCommand();
  } catch (const std::exception& e) {
    const QString message = QString::fromLocal8Bit(e.what());
    // The log text is cut to 150 characters including the 13 of its prefix, which leaves 137 for
    // the error. The dialog shows the message in full.
    if (MainForm) MainForm->LogError(("Back office: " + message).left(150), -1, "TPeticashTableForm");
    platform::MessageDlg("The books could not be read:\n" + message + "\nPlease try again.", platform::MsgType::Error,
                         platform::mbOK);
  }
}

// ---- period and lock line ----

void TPeticashTableForm::SetDateLabel() {
  // The C locale gives English month names whatever the machine's language, so the first of March
  // reads "01 Mar".
  const QLocale c = QLocale::c();
  DateLabel->setText(" Totals for:  " + c.toString(StartDate.date(), "dd MMM yy") + "   TO   " +
                     c.toString(EndDate.date(), "dd MMM yy"));
}

void TPeticashTableForm::Get_lock_Date() {
  if (MainForm) INfoPanel->setText(accounting::LockLine(MainForm->Get_LockDate()));
}

// Cancel leaves the period untouched. Otherwise both ends are set before the profit-and-loss
// figures load, because the load is for the new period; the label and the grid follow. A click on
// DateLabel arrives here straight from eventFilter, without the Run a menu entry has, so the load
// brings its own. When both are in play the inner one catches first and the error is shown once.
void TPeticashTableForm::SelectDate1Click() {
  TSelectDateForm picker(this);
  if (picker.ShowModal() == platform::mrCancel) return;
  StartDate = picker.StartDate;
  EndDate = picker.EndDate;
  Run([this] { Book.Load_PL_AsPer(); });
  SetDateLabel();
  update_Grid();
}

void TPeticashTableForm::ShowLegacyTab1Click() {
  PageControl2->setTabVisible(PageControl2->indexOf(TabSheet1), true);
}

void TPeticashTableForm::Exit1Click() { close(); }

// Makes the total boxes, their captions and the period label act like buttons, and gives Enter a
// meaning in the search fields. It sees only widgets on which this form was installed as event
// filter. Mouse releases are still passed on, so the widget handles the click as usual.
bool TPeticashTableForm::eventFilter(QObject* pWatched, QEvent* pEvent) {
  if (pEvent->type() == QEvent::MouseButtonRelease) {
    if (pWatched == C_Edit || pWatched == Label9) C_EditClick();
    else if (pWatched == D_Edit || pWatched == Label10) D_EditClick();
    else if (pWatched == DifEdit || pWatched == VATEdit || pWatched == Label11 || pWatched == Label12) DifEditClick();
    else if (pWatched == DateLabel) SelectDate1Click();
  } else if (pEvent->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(pEvent)->key();
    // Qt reports the main key as Key_Return and the one on the number pad as Key_Enter; both have
    // to work.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      if (pWatched == FindEdit) findPettyInv();
      else if (pWatched == DescEdit) findDesc();
      else if (pWatched == FilterEdit) Button3Click();
      else if (pWatched == SearchBox) FilterEdit->setFocus();
      else return Form::eventFilter(pWatched, pEvent);
      // A handled Enter stops here, so neither the field nor the form reacts to it a second time.
      // On any other widget it has already gone to the base class above.
      return true;
    }
  }
  return Form::eventFilter(pWatched, pEvent);
}

namespace accounting {

// The form lives on the stack: ShowModal returns when it is closed, and it is destroyed with its
// widgets right after. Each call therefore starts with a new form and today's period.
void ShowBackOffice(QWidget* owner) {
  TPeticashTableForm form(owner ? owner : static_cast<QWidget*>(MainForm));
  // Maximized is added to the present window state, which keeps any other state flags.
  form.setWindowState(form.windowState() | Qt::WindowMaximized);
  form.ShowModal();
}

}  // namespace accounting
