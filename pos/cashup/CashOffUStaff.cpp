// The "Staff Totals" tab: what one staff member (or all staff) sold in the period, by invoice with payments
// and tips or grouped by location and category, and the staff member's sales slip, tied to clocking out.
#include <QtCore/QLocale>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QBoxLayout>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "pos/cashup/CashOffU.h"
#include "pos/cashup/CashOfficeReports.h"
#include "pos/core/MainUnit.h"
#include "pos/sales/InPutKey3.h"
#include "shared/DBConnectionModU.h"
#include "pos/core/WriteUnit.h"
#include "shared/FDConnection.h"
#include "pos/sales/SalePeriods.h"

using platform::Currency;

namespace {

// Starts the main transaction before handing out the store connection; the reads of this tab fetch
// it here for each query instead of keeping it.
QSqlDatabase StoreDb() {
  dmDBConnection->MainTransaction.StartTransaction();
  return dmDBConnection->QueltoDBConnection.Db();
}

// An amount of the sale "o": minus its size on a credit note, whichever sign the note was stored with.
QString Signed(const QString& amount) {
  // A credit of 50 or of -50 both give -50, while a closed sale keeps its amount as stored. The
  // text goes straight into the SQL, so pass a column expression, and the query must name its
  // invoice table "o".
  return "case when o.COMMENT = 'credit' then -abs(" + amount + ") else " + amount + " end";
}

// Replaces the rows of the data set with the query's result. The params must match the
// placeholders in number and order.
void Load(TClientDataSet& data, const QString& sql, const QVariantList& params) {
  QSqlQuery q = ExecSql(StoreDb(), sql, params);
  data.LoadFrom(q);
}

}  // namespace

void TCashOffForm::BuildStaffTab() {
  auto* v = new QVBoxLayout(TabStaff);
  auto* top = new QHBoxLayout;
  NameBox = new QComboBox(TabStaff);
  NameBox->setObjectName("NameBox");
  NameBox->setMinimumWidth(180);
  auto* invoices = new TAdvGlowButton("Invoice Totals", TabStaff);
  auto* grouped = new TAdvGlowButton("Sales Grouped", TabStaff);
  auto* all = new TAdvGlowButton("View All", TabStaff);
  auto* print = new TAdvGlowButton("Print", TabStaff);
  cbPrintDetails = new QCheckBox("Print details", TabStaff);
  CheckBox1 = new QCheckBox("Preview on print", TabStaff);
  top->addWidget(new QLabel("Staff", TabStaff));
  top->addWidget(NameBox);
  for (auto* b : {invoices, grouped, all, print}) {
    b->setMinimumSize(100, 30);
    top->addWidget(b);
  }
  top->addWidget(cbPrintDetails);
  top->addWidget(CheckBox1);
  top->addStretch(1);
  v->addLayout(top);
  // The form owns both data sets and the grids get plain pointers to them, so they are created
  // before SetDataSet and must live as long as the grids show them.
  fStaffDetail = std::make_unique<TClientDataSet>();
  fStaffSummary = std::make_unique<TClientDataSet>();
  DBGrid3 = new TDBGrid(TabStaff);
  DBGrid3->setObjectName("DBGrid3");
  DBGrid4 = new TDBGrid(TabStaff);
  DBGrid4->setObjectName("DBGrid4");
  DBGrid3->SetDataSet(fStaffDetail.get());
  DBGrid4->SetDataSet(fStaffSummary.get());
  v->addWidget(DBGrid3, 2);
  v->addWidget(DBGrid4, 1);
  // Wraps a click handler so that an exception becomes a message, since Qt does not support
  // exceptions leaving a slot. The handler is captured by value because the wrapper outlives this
  // method.
  const auto guarded = [this](std::function<void()> f) {
    return [this, f] {
      try {
        f();
      } catch (const std::exception& e) {
        ShowError("The staff totals could not be shown.", e);
      }
    };
  };
  // ViewInt remembers the chosen view, so picking another staff member or "View All" later repeats
  // the same kind of query.
  connect(invoices, &QPushButton::clicked, this, guarded([this] {
            ViewInt = 1;
            RefreshStaffSales();
          }));
  connect(grouped, &QPushButton::clicked, this, guarded([this] {
            ViewInt = 2;
            RefreshStaffSales();
          }));
  connect(all, &QPushButton::clicked, this, guarded([this] { AdvGlowButton1Click(); }));
  connect(print, &QPushButton::clicked, this, guarded([this] { AdvGlowButton4Click(); }));
  // activated comes only from a choice by the user, so the setCurrentIndex calls elsewhere in this
  // code do not start a second query.
  connect(NameBox, &QComboBox::activated, this, guarded([this] { RefreshStaffSales(); }));
}

// The user id travels as item data beside the shown name. Adding to an empty box selects its first
// entry, so the index is put back to -1 at the end, which RefreshStaffSales reads as all staff.
void TCashOffForm::ReloadStaff() {
  NameBox->clear();
  QSqlQuery q = ExecSql(StoreDb(), "select USERID, trim(coalesce(FIRSTNAME, '') || ' ' || coalesce(LASTNAME, '')) "
                                   "from USERS order by 2");
  while (q.next()) NameBox->addItem(q.value(1).toString(), q.value(0));
  NameBox->setCurrentIndex(-1);
}

void TCashOffForm::RefreshStaffSales() {
  fStaffShownFor = {StartDate, EndDate};
  if (NameBox->count() == 0) ReloadStaff();
  const int staff = NameBox->currentIndex() < 0 ? -1 : NameBox->currentData().toInt();
  // The extra condition and its parameter go together: both are added for one staff member and
  // both left out for all staff, or the placeholders would no longer match.
  const QString who = staff == -1 ? QStringLiteral("") : QStringLiteral(" and o.USERID = ?");
  QVariantList params{StartDate, EndDate};
  if (staff != -1) params << staff;
  const QString user = "trim(coalesce(u.FIRSTNAME, '') || ' ' || coalesce(u.LASTNAME, ''))";
  // View 1 lists invoices with their payments; every other value gives the grouped view. The
  // column names set here must match the names given to "x" in the queries.
  if (ViewInt == 1) {
    DBGrid4->Columns = {{"WAYOFPAYMENT", "Type", 75, TAlignment::taLeftJustify},
                        {"PAYMENTAMOUNT", "Payment", 75, TAlignment::taRightJustify, 2},
                        {"TIP", "TIP", 75, TAlignment::taRightJustify, 2}};
    DBGrid3->Columns = {{"USERNAME", "Staff", 140, TAlignment::taLeftJustify},
                        {"TABLENUMBER", "Table No", 75, TAlignment::taLeftJustify},
                        {"INVTOTAL", "Inv Total", 75, TAlignment::taRightJustify, 2},
                        {"WAYOFPAYMENT", "Type", 75, TAlignment::taLeftJustify},
                        {"PAYMENTAMOUNT", "Payment", 75, TAlignment::taRightJustify, 2},
                        {"INVDATESTAMP", "Time Stamp", 90, TAlignment::taLeftJustify},
                        {"OPENTABLEID", "Invoice", 75, TAlignment::taLeftJustify},
                        {"INVREF", "Ref", 75, TAlignment::taLeftJustify}};
    // A credit note counts against the staff member's takings, as on the "Sold" tab.
    const QString rows = sales::BothPeriods("select " + user + ", o.TABLENUMBER, " + Signed("o.TOTAL") +
                                  ", p.WAYOFPAYMENT, " + Signed("p.TOTAL") + ", " + Signed("coalesce(p.TIP, 0)") +
                                  ", o.INVDATESTAMP, o.OPENTABLEID, o.INVREF from $H o join $P p on "
                                  "p.OPENTABLEID = o.OPENTABLEID left join USERS u on u.USERID = o.USERID where "
                                  "o.COMMENT in ('closed', 'credit') and o.INVDATESTAMP >= ? and o.INVDATESTAMP <= ?" +
                                  who);
    // The rows query carries its placeholders twice, hence params + params: for user 7 that is
    // start, end, 7, start, end, 7. The join gives a row per payment, so an invoice of 100 paid as
    // 60 and 40 shows its total of 100 on two rows.
    Load(*fStaffDetail,
         "select x.USERNAME, x.TABLENUMBER, x.INVTOTAL, x.WAYOFPAYMENT, x.PAYMENTAMOUNT, x.TIP, x.INVDATESTAMP, "
         "x.OPENTABLEID, x.INVREF from (" + rows +
             ") x (USERNAME, TABLENUMBER, INVTOTAL, WAYOFPAYMENT, PAYMENTAMOUNT, TIP, INVDATESTAMP, OPENTABLEID, INVREF) "
             "order by x.INVDATESTAMP",
         params + params);
    // Sums only the payments and tips of the same rows. The invoice total is left out because it
    // repeats for each payment and would be counted more than once.
    Load(*fStaffSummary,
         "select x.WAYOFPAYMENT, sum(x.PAYMENTAMOUNT) PAYMENTAMOUNT, sum(x.TIP) TIP from (" + rows +
             ") x (USERNAME, TABLENUMBER, INVTOTAL, WAYOFPAYMENT, PAYMENTAMOUNT, TIP, INVDATESTAMP, OPENTABLEID, INVREF) "
             "group by x.WAYOFPAYMENT order by x.WAYOFPAYMENT",
         params + params);
  } else {
    DBGrid4->Columns = {{"USERNAME", "Staff", 140, TAlignment::taLeftJustify},
                        {"LOCATION", "Location", 75, TAlignment::taLeftJustify},
                        {"CATEGORIE", "Category", 75, TAlignment::taLeftJustify},
                        {"COMMENT", "Status", 75, TAlignment::taLeftJustify},
                        {"TOTAL", "Total", 75, TAlignment::taRightJustify, 2}};
    // The grouped view has no invoice rows, so the detail grid is emptied rather than left with
    // those of the earlier view.
    fStaffDetail->SetData({}, {});
    // The status is one of the grouping columns, so sales and credits of a category stay apart:
    // 200 sold and 50 credited make two rows, 200 and -50, not one of 150.
    Load(*fStaffSummary,
         "select x.USERNAME, x.LOCATION, x.CATEGORIE, x.COMMENT, sum(x.TOTAL) TOTAL from (" +
             sales::BothPeriods("select " + user + ", o.LOCATION, s.CATEGORIE, o.COMMENT, " + Signed("l.TOTAL") +
                      " from $H o join $L l on "
                      "l.OPENTABLEID = o.OPENTABLEID join $S s on s.PRODUCTSSOLDID = l.PRODUCTSSOLDID left join USERS "
                      "u on u.USERID = o.USERID where o.COMMENT in ('closed', 'credit') and o.INVDATESTAMP >= ? and "
                      "o.INVDATESTAMP <= ?" + who) +
             ") x (USERNAME, LOCATION, CATEGORIE, COMMENT, TOTAL) group by 1, 2, 3, 4 order by 1, 2, 3, 4",
         params + params);
  }
  DBGrid3->RefreshGrid();
  DBGrid4->RefreshGrid();
}

// Drops the selection, which stands for all staff, and keeps the current view.
void TCashOffForm::AdvGlowButton1Click() {
  if (NameBox->count() == 0) ReloadStaff();
  NameBox->setCurrentIndex(-1);
  RefreshStaffSales();
}

// True tells the caller to stop. The user has then already been told why and btOpenTableClick has
// run, so call it once on each path.
bool TCashOffForm::StaffHasOpenTables(int pUserID) {
  QSqlQuery q = ExecSql(StoreDb(), "select count(*) from OPENTABLETEMP where USERID = ? and COMMENT = 'open'",
                        {pUserID});
  if (!(q.next() && q.value(0).toInt() > 0)) return false;
  platform::MessageDlg("You still have open tables! Close these tables before clocking OUT!",
                       platform::MsgType::Information, platform::mbOK);
  btOpenTableClick();
  return true;
}

// The steps are the access right, a selected staff member, the clock state, open tables and then
// the slip. With ForceClockoffCheck on, nobody still clocked in gets a slip; with it off,
// answering No to clocking out still prints, provided no tables are open.
void TCashOffForm::AdvGlowButton4Click() {
  if (MainForm && !MainForm->CheckAccess(80, MainForm->The_UserID, true)) return;
  if (NameBox->currentIndex() < 0 || NameBox->currentText().isEmpty()) {
    platform::ShowMessage("Select a staff member in drop down");
    return;
  }
  const int staff = NameBox->currentData().toInt();
  const bool force = MainForm && MainForm->ForceClockoffCheck();
  bool clockedIn = ClockedIN(staff);
  if (clockedIn && force) platform::ShowMessage("Please clock out before printing your report");
  if (clockedIn) {
    if (platform::MessageDlg("Would you like to clock out now?", platform::MsgType::Confirmation, platform::mbYesNo) ==
        platform::mrYes) {
      // Clocking out is refused while the staff member still has open sales.
      if (StaffHasOpenTables(staff)) return;
      // Closes each clock-in of this user that has no end yet, all with the same time.
      RunWriteUnit([&](const QSqlDatabase& db) {
        ExecSql(db, "update CLOCKIN set CLOCKOUTDATE = ? where USERID = ? and CLOCKOUTDATE is null",
                {platform::Clock::Now(), staff});
      });
      // The state is read again from the store, because the check before printing depends on
      // whether the clock-out took hold.
      clockedIn = ClockedIN(staff);
    } else if (StaffHasOpenTables(staff)) {
      return;
    }
  } else if (StaffHasOpenTables(staff)) {
    return;
  }
  if (force && clockedIn) return;
  PrintStaffSales(ViewInt, NameBox->currentText(), staff, StartDate, EndDate, cbPrintDetails->isChecked(),
                  CheckBox1->isChecked());
}

// Borrows the form's period and view so that RefreshStaffSales can load the figures asked for,
// then puts them back. The grids and the name box keep showing what was loaded for the slip.
void TCashOffForm::PrintStaffSales(int pViewInt, const QString& pStaffMember, int pUserID, const QDateTime& pStart,
                                   const QDateTime& pEnd, bool pDetails, bool pPreview) {
  const QDateTime keepStart = StartDate, keepEnd = EndDate;
  StartDate = pStart;
  EndDate = pEnd;
  const int keepView = ViewInt;
  ViewInt = pViewInt;
  // An id that is not in the box gives -1, which loads all staff.
  NameBox->setCurrentIndex(NameBox->findData(pUserID));
  RefreshStaffSales();
  ViewInt = keepView;
  StartDate = keepStart;
  EndDate = keepEnd;
  cashup::RStaffSlipData d = cashup::StaffSlipHeader(pStaffMember, pStart, pEnd);
  // The summary: the payments per way of payment with their tips.
  Currency turnover, cash, tips, cashTips, cardTips;
  // Only view 1 has payment columns in the summary, so in the grouped view the loop does not run
  // and these totals stay zero.
  for (int i = 0; i < fStaffSummary->RecordCount() && pViewInt == 1; ++i) {
    const QString way = fStaffSummary->Value(i, fStaffSummary->FieldIndex("WAYOFPAYMENT")).toString();
    const Currency paid = Currency::FromVariant(fStaffSummary->Value(i, fStaffSummary->FieldIndex("PAYMENTAMOUNT")));
    const Currency tip = Currency::FromVariant(fStaffSummary->Value(i, fStaffSummary->FieldIndex("TIP")));
    turnover += paid;
    tips += tip;
    // Every way of payment other than cash counts its tips as card tips, account and voucher
    // payments included.
    if (way.compare("Cash", Qt::CaseInsensitive) == 0) {
      cash += paid;
      cashTips += tip;
    } else {
      cardTips += tip;
    }
  }
  // With 500 cash holding a tip of 20 and 300 card holding a tip of 30, turnover is 800 - 50 =
  // 750, cash sales with tips 520 and cash on hand 500 - 30 = 470, the card tips being taken out
  // of the cash.
  d.Summary = {{"Turnover", (turnover - tips).Format(2)},
               {" Excl Tips, Incl Serv Charge", ""},
               {" Cash Sales + Cash Tips", (cash + cashTips).Format(2)},
               {"Cash On Hand", (cash - cardTips).Format(2)},
               {"  Cash Tips", cashTips.Format(2)},
               {"  Card Tips", cardTips.Format(2)},
               {"Tips Total", tips.Format(2)},
               {"Cash Sales", cash.Format(2)}};
  // The details list one line per payment that carries a tip, with table and invoice number;
  // payments without a tip are skipped.
  if (pDetails && pViewInt == 1) {
    for (int i = 0; i < fStaffDetail->RecordCount(); ++i) {
      const Currency tip = Currency::FromVariant(fStaffDetail->Value(i, fStaffDetail->FieldIndex("TIP")));
      if (tip.IsZero()) continue;
      d.Lines.emplace_back(fStaffDetail->Value(i, fStaffDetail->FieldIndex("TABLENUMBER")).toString() + " " +
                               fStaffDetail->Value(i, fStaffDetail->FieldIndex("OPENTABLEID")).toString(),
                           tip.Format(2));
    }
  } else if (pViewInt == 2) {
    // The grouped slip prints its lines whether or not details were asked for. Only the category
    // is named, so one with both sales and credits appears on separate lines.
    for (int i = 0; i < fStaffSummary->RecordCount(); ++i)
      d.Lines.emplace_back(fStaffSummary->Value(i, fStaffSummary->FieldIndex("CATEGORIE")).toString(),
                           Currency::FromVariant(fStaffSummary->Value(i, fStaffSummary->FieldIndex("TOTAL"))).Format(2));
  }
  const platform::PreparedReport slip = cashup::StaffSlipReport(d).Prepare();
  // Stored before the preview and the printer check, so the text is there even when nothing is
  // shown or printed.
  LastStaffSlip = slip.Text();
  if (pPreview) {
    if (!gSilent) slip.ShowPreview();
    return;
  }
  // Without a usable printer the method ends here, and the drawer stays shut.
  if (!PrintOnRole("slip_p", {slip})) return;
  // After the slip: the paper is cut and the drawer opened, each when its setting is on.
  if (MainForm) {
    MainForm->CutReceipt1();
    MainForm->Open_ViaPrinter();
  }
}

// The export goes through the main form's CSV box, so that is cleared first to keep earlier rows
// out, and the file is saved only when the export succeeds.
void TCashOffForm::ExportStaffGrid(TDBGrid* pGrid, const QString& pTitle, const QString& pFileName) {
  if (!MainForm) return;
  MainForm->ClearCSVBOX();
  if (MainForm->ExportToCSV(pGrid, pTitle, false, QString())) MainForm->SaveCSV_FILE(pFileName);
}

// In the grouped view this grid has no rows to export.
void TCashOffForm::ExporttoCSV2Click() {
  ExportStaffGrid(DBGrid3, "Staff transaction detail", "Staff_Transaction_Details.CSV");
}

// The columns exported are those of the view loaded last: payments by type, or totals by category.
void TCashOffForm::ExporttoCSV1Click() {
  ExportStaffGrid(DBGrid4, "Staff transaction summary", "Staff_Transaction_Summary.CSV");
}
