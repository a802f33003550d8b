/*
 * Works out what a staff member is owed since the last paid-up mark, pays it, and runs the window
 * for both. WorkOutPayslip only reads, so the window calls it freely for its preview; PayPayslip
 * calls it again under a lock and writes the payment, the cash-book row and the new mark together.
 * The mark in LASTCLOCKED links one slip to the next: it ends this period and decides which shifts
 * the next one takes. The window prints the slip that was paid, not the preview.
 */
#include "pos/staff/PayWaiterU.h"

#include <QtSql/QSqlQuery>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QVBoxLayout>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "pos/cashup/DrawerMovements.h"
#include "pos/core/DMUnit.h"
#include "pos/core/DMod5U.h"
#include "pos/core/InvoicePrinter.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/staff/CalculateClockU.h"
#include "pos/staff/PaySlip.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace staff {

namespace {

// The end of the day: the paid-up mark of a slip up to that day.
QDateTime EndOf(const QDate& d) { return QDateTime(d, QTime(23, 59, 59)); }

// max() returns one row even when the user has no mark, with null in it, so the null test is what
// yields the invalid date meaning "never paid".
QDateTime PaidUpTo(const QSqlDatabase& db, int pUserID) {
  QSqlQuery q = ExecSql(db, "select max(CLOCKINDATE) from LASTCLOCKED where USERID = ?", {pUserID});
  return q.next() && !q.value(0).isNull() ? q.value(0).toDateTime() : QDateTime();
}

}  // namespace

RPayslip WorkOutPayslip(const QSqlDatabase& db, int pUserID, const QDate& pUpTo) {
  RPayslip s;
  s.UserID = pUserID;
  s.UpTo = pUpTo;
  QSqlQuery u = ExecSql(db, "select FIRSTNAME, LASTNAME, HOURLYWAGE, MONTHLYWAGE from USERS where USERID = ?",
                        {pUserID});
  if (!u.next()) throw platform::Exception("This person is no longer on the staff list");
  s.Person = (u.value(0).toString().trimmed() + " " + u.value(1).toString().trimmed()).trimmed();
  s.HourlyWage = Currency::FromVariant(u.value(2));
  s.MonthlyWage = Currency::FromVariant(u.value(3));
  // An hourly wage wins when both are filled in. With neither, the slip counts as hourly and earns
  // nothing.
  s.Monthly = s.HourlyWage == Currency() && s.MonthlyWage != Currency();
  s.PaidUpTo = PaidUpTo(db, pUserID);
  // The hours come from the same rows "Staff..." shows; a person never paid is read from the first shift.
  QDateTime from = s.PaidUpTo;
  if (!from.isValid()) {
    QSqlQuery f = ExecSql(db, "select min(CLOCKINDATE) from CLOCKINTIME where USERID = ?", {pUserID});
    if (f.next()) from = f.value(0).toDateTime();
  }
  // A chosen day before the starting point gives a slip without shifts rather than an error. A
  // person with no clock rows leaves from invalid and ends up the same way.
  if (from.isValid() && from <= EndOf(pUpTo)) {
    for (const RWorkedDay& d : WorkedTimes(db, from, EndOf(pUpTo))) {
      // Shifts of other users are dropped here. A clock-in exactly at the mark belongs to the slip
      // already paid; for a person never paid that test is off, so the first shift, which is where
      // the reading starts, is kept.
      if (d.UserID != pUserID || (s.PaidUpTo.isValid() && d.ClockIn <= s.PaidUpTo)) continue;
      s.Days.append(d);
      // Minutes are added up before the wage is applied, so rounding happens once: two shifts of
      // 50 minutes at 10.00 earn 16.67, where rounding each shift would give 16.66. A monthly slip
      // lists its shifts too, but they do not change what is earned.
      s.Minutes += d.Minutes;
    }
  }
  s.Shifts = int(s.Days.size());
  // Whole minutes at the hourly wage, to the cent: never a double of money.
  s.Earned = s.Monthly ? s.MonthlyWage : (s.HourlyWage * Currency(s.Minutes) / Currency(60)).Rounded(2);
  return s;
}

RPayslip PayPayslip(const QSqlDatabase& db, int pUserID, const QDate& pUpTo, Currency pExtra,
                    const QString& pExtraReason, int pPaidBy, const QDateTime& pNow, int& pTransactID) {
  // Held for the unit: another till paying this person waits, then finds the new paid-up day.
  ExecSql(db, "select USERID from USERS where USERID = ? with lock", {pUserID});
  RPayslip s = WorkOutPayslip(db, pUserID, pUpTo);
  // Compared by day, because the mark is stored as 23:59:59: paid up to the 10th, the 10th is
  // refused and the 11th is accepted.
  if (s.PaidUpTo.isValid() && pUpTo <= s.PaidUpTo.date()) throw EAlreadyPaid(s.PaidUpTo.date());
  s.Extra = pExtra;
  s.ExtraReason = pExtraReason.trimmed();
  // The extra may be negative, so the test is on the total: 200.00 earned with -50.00 pays 150.00,
  // and with -200.00 it is refused. The throw comes before the first row is written.
  if (s.Total() <= Currency()) throw platform::Exception("Nothing to pay");
  cashup::RTransAct t;
  t.Amount = s.Total();
  t.Date = pNow.date();
  t.Stamp = pNow;
  t.ExpenseCatID = cashup::FindOrAddExpenseCategory(db, kWagesCategory);
  t.UserID = pPaidBy;
  t.MethodID = 1;
  t.Payment = QStringLiteral("credit");
  t.Description = "Wages " + s.Person + " to " + pUpTo.toString("yyyy-MM-dd") +
                  (s.ExtraReason.isEmpty() ? QString() : " (" + s.ExtraReason + ")");
  // The cash-book row goes first because PAYED stores its id.
  pTransactID = cashup::AddEdit_TransAct(db, t);
  ExecSql(db, "insert into PAYED (USERID, PAYDATE, AMOUNT, TRANSACTID) values (?, ?, ?, ?)",
          {pUserID, pNow, s.Total().ToVariant(), pTransactID});
  // Removing the old rows first leaves the user with one mark. The next slip starts after the end
  // of pUpTo, so a shift clocked in during that day is not paid again.
  ExecSql(db, "delete from LASTCLOCKED where USERID = ?", {pUserID});
  ExecSql(db, "insert into LASTCLOCKED (USERID, CLOCKINDATE) values (?, ?)", {pUserID, EndOf(pUpTo)});
  return s;
}

}  // namespace staff

TPayWaiterForm::TPayWaiterForm(QWidget* owner) : Form(owner, Qt::Dialog) {
  setObjectName("PayWaiterForm");
  setWindowTitle("Payslip / Record of Earnings");
  UserBox = new QComboBox(this);
  UserBox->setObjectName("UserBox");
  UpToDate = new QDateEdit(platform::Clock::Now().date(), this);
  UpToDate->setCalendarPopup(true);
  UpToDate->setDisplayFormat("yyyy-MM-dd");
  PaidUpToLabel = new QLabel(this);
  HoursGrid = new QTableWidget(0, 3, this);
  HoursGrid->setObjectName("HoursGrid");
  HoursGrid->setHorizontalHeaderLabels({"Date", "In", "Hours"});
  HoursGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  HoursGrid->verticalHeader()->hide();
  HoursGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  EarnedLabel = new QLabel(this);
  ExtraEdit = new QLineEdit("0.00", this);
  ReasonEdit = new QLineEdit(this);
  TotalLabel = new QLabel(this);
  QFont bold = TotalLabel->font();
  bold.setBold(true);
  TotalLabel->setFont(bold);
  PayButton = new TAdvGlowButton("Pay", this);
  Close_Button = new TAdvGlowButton("Close", this);

  auto* form = new QFormLayout;
  form->addRow("Staff member", UserBox);
  form->addRow("Pay up to", UpToDate);
  form->addRow("", PaidUpToLabel);
  auto* money = new QFormLayout;
  money->addRow("Earned", EarnedLabel);
  money->addRow("Add amount", ExtraEdit);
  money->addRow("Reason", ReasonEdit);
  money->addRow("Total", TotalLabel);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(PayButton);
  buttons->addWidget(Close_Button);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(HoursGrid, 1);
  layout->addLayout(money);
  layout->addLayout(buttons);

  try {
    // The user id travels as the item's data, and Refresh and PayButtonClick read it back from
    // there. People with the same name are ordered by id.
    QSqlQuery q = ExecSql(dmDBConnection->QueltoDBConnection.Db(),
                          "select USERID, trim(coalesce(FIRSTNAME, '') || ' ' || coalesce(LASTNAME, '')) from USERS "
                          "where UACTIVE = true order by 2, 1");
    while (q.next()) UserBox->addItem(q.value(1).toString(), q.value(0).toInt());
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The staff list could not be read.\n" + e.Message());
  }
  // Connected only after the list is filled; otherwise the first name added would already trigger
  // a Refresh. The call at the end of the constructor does the first one.
  connect(UserBox, &QComboBox::currentIndexChanged, this, &TPayWaiterForm::Refresh);
  connect(UpToDate, &QDateEdit::dateChanged, this, &TPayWaiterForm::Refresh);
  // The added amount changes the total only: the hours are not read again on every key.
  connect(ExtraEdit, &QLineEdit::textChanged, this, [this] {
    // While typing, text that is not a number counts as zero; PayButtonClick refuses it.
    fSlip.Extra = platform::Currency::Parse(ExtraEdit->text().trimmed()).value_or(platform::Currency());
    TotalLabel->setText(fSlip.Total().FormatCurrency());
  });
  connect(PayButton, &QAbstractButton::clicked, this, &TPayWaiterForm::PayButtonClick);
  connect(Close_Button, &QAbstractButton::clicked, this, [this] { SetModalResult(platform::mrOk); });
  SetCancelButton(Close_Button);
  resize(640, 600);
  Refresh();
}

void TPayWaiterForm::Refresh() {
  HoursGrid->setRowCount(0);
  // Cleared before the read, so a failure cannot leave the previous person's figures in the slip.
  fSlip = {};
  const int user = UserBox->currentData().toInt();
  if (user <= 0) return;
  try {
    const QSqlDatabase db = dmDBConnection->QueltoDBConnection.Db();
    fSlip = staff::WorkOutPayslip(db, user, UpToDate->date());
    for (const staff::RWorkedDay& d : fSlip.Days) {
      const int row = HoursGrid->rowCount();
      HoursGrid->insertRow(row);
      HoursGrid->setItem(row, 0, new QTableWidgetItem(d.ClockIn.toString("yyyy-MM-dd")));
      HoursGrid->setItem(row, 1, new QTableWidgetItem(d.ClockIn.toString("HH:mm")));
      HoursGrid->setItem(row, 2, new QTableWidgetItem(staff::HoursText(d.Minutes)));
    }
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The earnings could not be worked out.\n" + e.Message());
  }
  // WorkOutPayslip knows nothing of the typed amount, so it is put back after each new reading.
  fSlip.Extra = platform::Currency::Parse(ExtraEdit->text().trimmed()).value_or(platform::Currency());
  PaidUpToLabel->setText(fSlip.PaidUpTo.isValid() ? "Paid up to " + fSlip.PaidUpTo.date().toString("yyyy-MM-dd")
                                                  : QStringLiteral("Not paid before"));
  EarnedLabel->setText(fSlip.Monthly ? "Monthly wage " + fSlip.Earned.FormatCurrency()
                                     : staff::HoursText(fSlip.Minutes) + " h at " + fSlip.HourlyWage.FormatCurrency() +
                                           " = " + fSlip.Earned.FormatCurrency());
  TotalLabel->setText(fSlip.Total().FormatCurrency());
}

void TPayWaiterForm::PayButtonClick() {
  const int user = UserBox->currentData().toInt();
  if (user <= 0) return;
  // Empty here means unreadable text, which differs from zero: "0.00" goes on without needing a
  // reason, while "abc" stops.
  const std::optional<platform::Currency> extra = platform::Currency::Parse(ExtraEdit->text().trimmed());
  if (!extra) {
    platform::ShowMessage("Please enter the amount to add as a number, such as 150.00");
    return;
  }
  if (*extra != platform::Currency() && ReasonEdit->text().trimmed().isEmpty()) {
    platform::ShowMessage("Please give the reason for the amount added");
    return;
  }
  // The payment is booked to the user who granted access, if there is one, else to the signed-in
  // user, and to 0 without a main form.
  const int paidBy = MainForm ? (MainForm->The_User_GrantAccess > 0 ? MainForm->The_User_GrantAccess : MainForm->The_UserID) : 0;
  // Declared outside the unit because the printed slip must show the figures that were stored,
  // which can differ from the preview.
  staff::RPayslip paid;
  try {
    int transact = 0;
    RunWriteUnit([&](const QSqlDatabase& db) {
      paid = staff::PayPayslip(db, user, UpToDate->date(), *extra, ReasonEdit->text(), paidBy, platform::Clock::Now(),
                               transact);
    });
  } catch (const platform::Exception& e) {
    // EAlreadyPaid arrives here too. Refresh then shows the paid-up day that another till may have
    // set.
    platform::ShowMessage(e.Message());
    Refresh();
    return;
  }
  // The slip is kept as a PDF beside the program's other documents and goes straight to the printer.
  try {
    // A separate try, because the payment is already stored: a failure here must not read as a
    // failed payment, and the fields below still have to be reset.
    const platform::PreparedReport slip =
        staff::PaySlipReport(paid, MainForm ? MainForm->Get_CompInfo("COMPANY") : QString());
    if (MainForm)
      slip.SavePdf(MainForm->TempFolder() + QString("Payslip_%1_%2.pdf").arg(user).arg(paid.UpTo.toString("yyyyMMdd")));
    if (ReportOutput) ReportOutput(slip);
    else core::PrintOnInvoicePrinter(slip);
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The payment is recorded; the payslip could not be printed.\n" + e.Message());
  }
  // Emptied so that the same extra is not added to the next payment.
  ExtraEdit->setText("0.00");
  ReasonEdit->clear();
  Refresh();
}

void ShowPayWaiterForm(QWidget* owner) {
  // A screen behind (the sale's users table) keeps the tables it had open.
  QList<TFDTable*> opened;
  const auto closeOpened = [&opened] {
    for (TFDTable* t : opened) t->Close();
  };
  if (DataModule1 && DMod5) {
    try {
      for (TFDTable* t : {&DataModule1->ClockTable, &DataModule1->ClockInTimeTable, &DataModule1->UserTable,
                          &DMod5->LastClocked}) {
        // Tables that are already open stay out of the list, and so are not closed at the end.
        if (t->Active()) continue;
        t->Open();
        opened.append(t);
      }
    } catch (const platform::Exception& e) {
      // Undoes a partial opening: if the third table fails, the first two are closed again if they
      // were opened here.
      closeOpened();
      platform::ShowMessage("The staff tables could not be opened. Please try again.\n" + e.Message());
      return;
    }
  }
  {
    // The inner block destroys the window before the tables are closed.
    TPayWaiterForm form(owner);
    form.ShowModal();
  }
  closeOpened();
}
