/*
 * Shows staff takings for a period in a summary grid above a detail grid, and prints, previews or
 * exports them. The period and the view number are kept in the transactions list form, so the page
 * reads and writes them there instead of holding its own copies. A change of name, view or dates
 * ends in RefreshStaffView, which picks the columns, has the staff report functions fill the two
 * data sets and redraws the grids. Printing reads the data again after its clock-out and
 * open-table checks. InstallReopenPages hooks this page and the client documents page into the
 * list, and each page is built on first use.
 */
#include "pos/documents/ReOpenTableUStaff.h"

#include <QtSql/QSqlQuery>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMenu>
#include <QtWidgets/QVBoxLayout>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "pos/cashup/MoneyCountSlip.h"
#include "pos/core/MainUnit.h"
#include "pos/documents/ReOpenTableU.h"
#include "pos/documents/ReOpenTableUClientDocs.h"
#include "pos/documents/ReprintU.h"
#include "pos/sales/InPutKey3.h"
#include "pos/sales/TheOpenTablesU.h"
#include "pos/settings/SelectDateU.h"
#include "pos/staff/StaffReports.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace staffpage {

// Builds the period since the register's last closed shift: from the newest ENDSHIFT to the last
// millisecond of `today`. Shifts still running have a null ENDSHIFT and are passed over. With a
// last shift ended on 3 March at 17:30 and today 4 March, the result runs from 3 March 17:30 to 4
// March 23:59:59.999. A register with no ended shift gives nullopt, and the caller then keeps the
// period it had.
std::optional<std::pair<QDateTime, QDateTime>> LastShiftPeriod(int cregId, const QDate& today) {
  dmDBConnection->MainTransaction.StartTransaction();
  QSqlQuery q = ExecSql(dmDBConnection->QueltoDBConnection.Db(),
                        "select first 1 ENDSHIFT from FLOATINTILL where CREGNAMEID = ? and ENDSHIFT is not null "
                        "order by ENDSHIFT desc",
                        {cregId});
  if (!q.next()) return std::nullopt;
  return std::pair{q.value(0).toDateTime(), QDateTime(today, QTime(23, 59, 59, 999))};
}

}  // namespace staffpage

TStaffTransactionsPage::TStaffTransactionsPage(TPickATableForm& list, QWidget* parent) : QWidget(parent), fList(list) {
  setObjectName("StaffTransactionsPage");
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  auto* top = new QHBoxLayout;
  NameBox = new QComboBox(this);
  NameBox->setObjectName("NameBox");
  NameBox->setMaxVisibleItems(15);
  NameBox->setMinimumWidth(200);
  cbPrintDetails = new QCheckBox("Print details", this);
  cbPrintDetails->setChecked(true);
  CheckBox1 = new QCheckBox("Preview on print", this);
  lbDate = new QLabel("Period", this);
  lbDate->setObjectName("lbDate");
  top->addWidget(new QLabel("Select User Name", this));
  top->addWidget(NameBox);
  top->addWidget(cbPrintDetails);
  top->addWidget(CheckBox1);
  top->addWidget(lbDate, 1);
  v->addLayout(top);
  auto* body = new QHBoxLayout;
  auto* grids = new QVBoxLayout;
  DBGrid4 = new TDBGrid(this);
  DBGrid4->setObjectName("DBGrid4");
  DBGrid3 = new TDBGrid(this);
  DBGrid3->setObjectName("DBGrid3");
  // The grids stay bound to these two data sets for the page's whole life; a refresh swaps their
  // contents and columns and then calls RefreshGrid.
  DBGrid4->SetDataSet(&qWaiterSummary);
  DBGrid3->SetDataSet(&qWaiterDetail);
  for (TDBGrid* g : {DBGrid4, DBGrid3}) {
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::MultiSelection);
    g->verticalHeader()->setVisible(false);
    g->setContextMenuPolicy(Qt::CustomContextMenu);
    // The grid is recorded before the menu opens, because ExporttoCSV1Click takes no argument and
    // exports whatever fselectedGrid points to.
    connect(g, &QWidget::customContextMenuRequested, this, [this, g](const QPoint& p) {
      fselectedGrid = g;
      QMenu menu(this);
      menu.addAction("Export to CSV", this, [this] { ExporttoCSV1Click(); });
      menu.exec(g->viewport()->mapToGlobal(p));
    });
    connect(g, &QAbstractItemView::clicked, this, [this, g] { fselectedGrid = g; });
  }
  fselectedGrid = DBGrid3;
  grids->addWidget(DBGrid4, 1);
  grids->addWidget(DBGrid3, 2);
  body->addLayout(grids, 1);
  auto* side = new QVBoxLayout;
  const auto button = [this](const char* name, const QString& caption) {
    auto* b = new TAdvGlowButton(caption, this);
    b->setObjectName(name);
    b->setMinimumSize(190, 40);
    return b;
  };
  AdvGlowButton9 = button("AdvGlowButton9", "Date Search");
  AdvGlowButton4 = button("AdvGlowButton4", "Print");
  AdvGlowButton4->setToolTip("Print");
  AdvGlowButton6 = button("AdvGlowButton6", "Refresh");
  AdvGlowButton7 = button("AdvGlowButton7", "Tip Summary");
  AdvGlowButton8 = button("AdvGlowButton8", "Sales Per Category");
  AdvGlowButton24 = button("AdvGlowButton24", "Totals Sales Per User");
  AdvGlowButton10 = button("AdvGlowButton10", "Reset View");
  AdvGlowButton11 = button("AdvGlowButton11", "Cash-up template");
  AdvGlowButton3 = button("AdvGlowButton3", "Back");
  AdvGlowButton5 = button("AdvGlowButton5", "Exit");
  for (TAdvGlowButton* b : {AdvGlowButton9, AdvGlowButton4, AdvGlowButton6, AdvGlowButton7, AdvGlowButton8,
                            AdvGlowButton24, AdvGlowButton10, AdvGlowButton11})
    side->addWidget(b);
  side->addStretch(1);
  side->addWidget(AdvGlowButton3);
  side->addWidget(AdvGlowButton5);
  body->addLayout(side);
  v->addLayout(body, 1);

  // Wraps a click handler so that a failed read ends in a message: an exception must not escape
  // into Qt's event loop. The function is captured by value because the returned handler outlives
  // this call. DropIfLost comes before the message, so a broken connection is dealt with before
  // the user can try again.
  const auto guarded = [](std::function<void()> f) {
    return [f] {
      try {
        f();
      } catch (const std::exception& e) {
        dmDBConnection->QueltoDBConnection.DropIfLost();
        platform::ShowMessage("The staff transactions could not be read. Please try again.\n" +
                              QString::fromUtf8(e.what()));
      }
    };
  };
  connect(AdvGlowButton7, &QAbstractButton::clicked, this, guarded([this] { SetView(1); }));
  connect(AdvGlowButton8, &QAbstractButton::clicked, this, guarded([this] { SetView(2); }));
  connect(AdvGlowButton24, &QAbstractButton::clicked, this, guarded([this] { SetView(3); }));
  connect(AdvGlowButton10, &QAbstractButton::clicked, this, guarded([this] { AdvGlowButton10Click(); }));
  connect(AdvGlowButton6, &QAbstractButton::clicked, this, guarded([this] { RefreshStaffView(); }));
  // `activated` fires only when the user picks an entry, so filling the box in LoadStaff or
  // clearing it in AdvGlowButton10Click does not start a read.
  connect(NameBox, &QComboBox::activated, this, guarded([this] { RefreshStaffView(); }));
  connect(AdvGlowButton9, &QAbstractButton::clicked, this, guarded([this] { AdvGlowButton9Click(); }));
  connect(AdvGlowButton4, &QAbstractButton::clicked, this, guarded([this] { AdvGlowButton4Click(); }));
  connect(AdvGlowButton11, &QAbstractButton::clicked, this, guarded([this] { AdvGlowButton11Click(); }));
  connect(AdvGlowButton3, &QAbstractButton::clicked, this, [this] { fList.Pages->setCurrentIndex(0); });
  connect(AdvGlowButton5, &QAbstractButton::clicked, &fList, &QWidget::close);
}

// Fills the name box sorted by the shown name, with the USERID as each entry's data for
// ChosenStaff. A null UACTIVE counts as active. Null name parts become empty and the blank between
// them is trimmed, so a first name alone shows without a trailing blank.
void TStaffTransactionsPage::LoadStaff() {
  NameBox->clear();
  dmDBConnection->MainTransaction.StartTransaction();
  QSqlQuery q = ExecSql(dmDBConnection->QueltoDBConnection.Db(),
                        "select USERID, trim(coalesce(FIRSTNAME, '') || ' ' || coalesce(LASTNAME, '')) from USERS "
                        "where coalesce(UACTIVE, true) order by 2");
  while (q.next()) NameBox->addItem(q.value(1).toString(), q.value(0));
  // Qt makes the first entry added to an empty box current, so the choice is cleared here;
  // otherwise the first name would count as chosen.
  NameBox->setCurrentIndex(-1);
}

// Needs right 80. The period is set before its label is written, and the page is brought to the
// front last, so an exception from the reads leaves the list on the page it was showing. The grids
// are not read here; that waits for a name, a view, a refresh or a date search.
void TStaffTransactionsPage::ShowPage() {
  if (!MainForm || !MainForm->CheckAccess(80, MainForm->The_UserID, true)) return;
  if (const auto period = staffpage::LastShiftPeriod(MainForm->Read_CReg_ID(), platform::Clock::Date())) {
    fList.StartDate = period->first;
    fList.EndDate = period->second;
  }
  LoadStaff();
  ShowPeriod();
  fList.Pages->setCurrentWidget(this);
}

// Gives the USERID of the chosen name, or -1 when none is chosen. An entry with empty text, as for
// a user with neither name stored, also gives -1. The refresh passes -1 on to the report
// functions, while printing refuses it.
int TStaffTransactionsPage::ChosenStaff() const {
  if (NameBox->currentIndex() < 0 || NameBox->currentText().isEmpty()) return -1;
  return NameBox->currentData().toInt();
}

void TStaffTransactionsPage::ShowPeriod() {
  lbDate->setText("Period: " + fList.StartDate.toString("dd/MM/yyyy") + " to " + fList.EndDate.toString("dd/MM/yyyy"));
}

void TStaffTransactionsPage::SetView(int view) {
  fList.ViewInt = view;
  RefreshStaffView();
}

// Both data sets are emptied first, so a read that throws does not leave the previous view's rows
// in them. The columns must match the fields of the view being read, so each case sets both
// together, and views 2 and 3 leave the detail grid without columns.
void TStaffTransactionsPage::RefreshStaffView() {
  qWaiterSummary.SetData({}, {});
  qWaiterDetail.SetData({}, {});
  const int staff = ChosenStaff();
  const auto L = TAlignment::taLeftJustify;
  const auto R = TAlignment::taRightJustify;
  switch (fList.ViewInt) {
    case 2:
      DBGrid4->Columns = {{"USERNAME", "Staff", 140, L}, {"Location", "Location", 75, L}, {"Categorie", "Category", 75, L},
                          {"Comment", "Status", 75, L},   {"Total", "Total", 75, R}};
      DBGrid3->Columns = {};
      staff::Refresh_UserSalesGrouped(staff, qWaiterDetail, qWaiterSummary, fList.StartDate, fList.EndDate);
      break;
    case 3:
      DBGrid4->Columns = {{"userName", "Staff", 140, L},   {"ExclSales", "Sold Excl", 75, R},
                          {"BillCount", "Bills", 75, R},   {"PATRON", "Customers", 75, R},
                          {"BillAvg", "Bill/Avg", 75, R},  {"PATRONAvg", "Cust/Avg", 75, R}};
      DBGrid3->Columns = {};
      // The preview at the end takes its period text from this label, so it is brought up to date
      // first.
      ShowPeriod();
      staff::Totals_Per_Waiter(staff, qWaiterDetail, qWaiterSummary, fList.StartDate, fList.EndDate);
      break;
    // View 1 and every number other than 2 and 3 show payments; AdvGlowButton4Click falls back to
    // the same read.
    default:
      DBGrid4->Columns = {{"WAYOFPAYMENT", "Type", 120, L}, {"PAYMENTAMOUNT", "Payment", 75, R}, {"", "", 75, L},
                          {"", "", 110, L}};
      DBGrid3->Columns = {{"USERNAME", "Staff", 140, L},     {"OPENTABLEID", "Invoice", 75, L},
                          {"TABLENUMBER", "Table No", 75, L}, {"WAYOFPAYMENT", "Type", 100, L},
                          {"PAYMENTAMOUNT", "Amount", 75, R}, {"INVTOTAL", "Inv Total", 75, R},
                          {"INVREF", "Ref", 75, L},           {"INVDATESTAMP", "Time Stamp", 105, L},
                          {"", "", 75, L},                     {"", "", 110, L}};
      staff::Refresh_UserDetails(staff, qWaiterDetail, qWaiterSummary, fList.StartDate, fList.EndDate);
      break;
  }
  DBGrid3->RefreshGrid();
  DBGrid4->RefreshGrid();
  // In view 3 each refresh also opens the totals report, whether it came from the view button, a
  // name or a new period. A company name that cannot be read is left blank and does not stop the
  // report.
  if (fList.ViewInt == 3) {
    QString company;
    try {
      company = MainForm ? MainForm->Get_CompInfo("Company") : QString();
    } catch (const std::exception&) {
    }
    reprint::PreviewPages(staff::TotalsPerWaiterReport(qWaiterSummary, company, lbDate->text()));
  }
}

// Goes back to the payments view with no name chosen; the period stays as it is.
void TStaffTransactionsPage::AdvGlowButton10Click() {
  fList.ViewInt = 1;
  NameBox->setCurrentIndex(-1);
  RefreshStaffView();
}

// Cancelling leaves the period and the grids untouched.
void TStaffTransactionsPage::AdvGlowButton9Click() {
  TSelectDateForm dates(this);
  if (dates.ShowModal() == platform::mrCancel) return;
  fList.StartDate = dates.StartDate;
  fList.EndDate = dates.EndDate;
  ShowPeriod();
  RefreshStaffView();
}

// True when the staff member has no open tables. Otherwise it shows the open tables and returns
// false even if they were closed there, so the user has to press Print again.
bool TStaffTransactionsPage::CheckOpenTables(int staff) {
  if (!staff::HasOpenTables(staff)) return true;
  platform::MessageDlg("You still have open tables! Close these tables before clocking OUT!",
                       platform::MsgType::Information, platform::mbOK);
  TTheOpenTableForm open(this);
  open.ShowModal();
  return false;
}

// Prints or previews one staff member's slip. Someone clocked in may clock out here, and a failed
// clock-out stops the print; someone who declines, or is already clocked out, must have no open
// tables.
void TStaffTransactionsPage::AdvGlowButton4Click() {
  if (!MainForm || !MainForm->CheckAccess(80, MainForm->The_UserID, true)) return;
  const int staff = ChosenStaff();
  if (staff == -1) {
    platform::ShowMessage("Select a staff member in drop down");
    return;
  }
  const bool force = MainForm->ForceClockoffCheck();
  const bool clockedIn = ClockedIN(staff);
  if (clockedIn && force)
    platform::MessageDlg("Please clock out before printing your report", platform::MsgType::Information, platform::mbOK);
  if (clockedIn) {
    if (platform::MessageDlg("Would you like to clock out now?", platform::MsgType::Confirmation, platform::mbYesNo) ==
        platform::mrYes) {
      QString message;
      if (!staff::ClockUserOut(platform::Clock::Now(), staff, message, true)) return;
    } else if (!CheckOpenTables(staff)) {
      return;
    }
  } else if (!CheckOpenTables(staff)) {
    return;
  }
  // Asked again because the answer may have changed above. With forced clock-off, a user who is
  // clocked in, has no open tables and answers No passes the table check but gets no slip; without
  // it, the slip goes ahead.
  if (force && ClockedIN(staff)) return;
  // The report covers the chosen staff member's sales of the view, read now.
  const int view = fList.ViewInt;
  // Read directly and not through RefreshStaffView, which in view 3 would also open the totals
  // preview.
  if (view == 2) staff::Refresh_UserSalesGrouped(staff, qWaiterDetail, qWaiterSummary, fList.StartDate, fList.EndDate);
  else if (view == 3) staff::Totals_Per_Waiter(staff, qWaiterDetail, qWaiterSummary, fList.StartDate, fList.EndDate);
  else staff::Refresh_UserDetails(staff, qWaiterDetail, qWaiterSummary, fList.StartDate, fList.EndDate);
  DBGrid3->RefreshGrid();
  DBGrid4->RefreshGrid();
  const platform::PreparedReport slip =
      staff::StaffSalesSlip(view, qWaiterDetail, qWaiterSummary, NameBox->currentText(), fList.StartDate,
                            fList.EndDate, cbPrintDetails->isChecked());
  if (CheckBox1->isChecked()) {
    reprint::PreviewPages(slip);
    return;
  }
  // Reached only for a real print, so the preview above works without a slip printer.
  const std::optional<QString> printer = reprint::RolePrinter("slip_p");
  if (!printer) return;
  reprint::PrintPages(slip, *printer, 1, "StaffSales");
  MainForm->CutReceipt1();
}

// Exports the grid last clicked or right-clicked. All its rows are selected first, and the file is
// saved only when ExportToCSV reports success.
void TStaffTransactionsPage::ExporttoCSV1Click() {
  if (!MainForm || !fselectedGrid) return;
  try {
    MainForm->SelectAllRows(fselectedGrid);
    MainForm->ClearCSVBOX();
    if (MainForm->ExportToCSV(fselectedGrid, "Staff Report", true, QString())) MainForm->SaveCSV_FILE("StaffReport.CSV");
  } catch (const std::exception&) {
    // An export that fails leaves nothing behind; the grid stays as it is.
  }
}

// Prints or previews the cash-up template, which uses neither the chosen name nor the period. An
// unreadable company name is left blank.
void TStaffTransactionsPage::AdvGlowButton11Click() {
  const std::optional<QString> printer = reprint::RolePrinter("slip_p");
  if (!printer) return;
  QString company;
  try {
    company = MainForm ? MainForm->Get_CompInfo("COMPANY") : QString();
  } catch (const std::exception&) {
  }
  platform::PreparedReport pages = cashup::PrepareCashupTemplate(company);
  pages.jobTitle = "MoneyCount";
  if (CheckBox1->isChecked()) reprint::PreviewPages(pages);
  else reprint::PrintPages(pages, *printer, 1, "MoneyCount");
}

// ---- wiring ----

namespace {

// Finds the list's page of this type or creates it, so each list form has at most one and
// reopening it finds the same widget. The page belongs to the list's Pages and is destroyed with
// it.
template <class Page>
Page* PageOf(TPickATableForm& list) {
  Page* page = list.findChild<Page*>();
  if (!page) {
    page = new Page(list, list.Pages);
    list.Pages->addWidget(page);
  }
  return page;
}

}  // namespace

void InstallReopenPages() {
  TReopenHooks::ShowClientDocuments = [](TPickATableForm& list, const QString& type) {
    PageOf<TClientDocumentsPage>(list)->ShowFor(type);
  };
  TReopenHooks::ShowStaffTransactions = [](TPickATableForm& list) {
    // ShowPage runs outside the page's own guarded handlers, so its failed reads are caught here.
    try {
      PageOf<TStaffTransactionsPage>(list)->ShowPage();
    } catch (const std::exception& e) {
      dmDBConnection->QueltoDBConnection.DropIfLost();
      platform::ShowMessage("The staff transactions could not be read. Please try again.\n" + QString::fromUtf8(e.what()));
    }
  };
}
