/*
 * Shows the open clock rows in a table and can clock everybody out. Refresh empties the table,
 * begins a new database view, reads the rows and sets the count; ClockoutAll runs the forced
 * clock-out and then calls Refresh. OpenAndClose ties reading to showing the form and emptying to
 * closing it. Where a main form exists, the commit and the clock-out go through it; otherwise this
 * form uses the main transaction and the clock-out helper directly.
 */
#include "pos/staff/ClockStatusU.h"

#include <QtSql/QSqlQuery>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QVBoxLayout>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "pos/core/MainUnit.h"
#include "pos/staff/AutoClockOut.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

TClockStatusForm::TClockStatusForm(QWidget* owner) : Form(owner, Qt::Dialog) {
  setObjectName("ClockStatusForm");
  setWindowTitle("Clocked in status");
  StatusGrid = new QTableWidget(0, 2, this);
  StatusGrid->setObjectName("StatusGrid");
  StatusGrid->setHorizontalHeaderLabels({"Name", "Clocked in"});
  StatusGrid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  StatusGrid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  StatusGrid->verticalHeader()->hide();
  StatusGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StatusGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  CountLabel = new QLabel(this);
  CountLabel->setObjectName("CountLabel");
  Close_Button = new TAdvGlowButton("Close", this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(StatusGrid, 1);
  layout->addWidget(CountLabel);
  layout->addWidget(Close_Button, 0, Qt::AlignRight);
  connect(Close_Button, &QPushButton::clicked, this, [this] { SetModalResult(platform::mrOk); });
  SetCancelButton(Close_Button);
  resize(520, 420);
}

void TClockStatusForm::FormShow() {
  if (OpenAndClose) Refresh();
}

void TClockStatusForm::FormClose() {
  if (OpenAndClose) StatusGrid->setRowCount(0);
}

void TClockStatusForm::Refresh() {
  // Emptied before the read, so a query that fails does not leave the previous list on the screen.
  StatusGrid->setRowCount(0);
  try {
    // A fresh view: the clock-outs of the worker and of other tills were committed elsewhere.
    TFDTransaction& t = dmDBConnection->MainTransaction;
    if (MainForm) {
      MainForm->CommitWork();
    } else {
      // Without a main form the transaction is handled here: an active one is ended first, and a
      // new one is started in either case.
      if (t.Active()) t.Commit();
      t.StartTransaction();
    }
    QSqlQuery q = ExecSql(dmDBConnection->QueltoDBConnection.Db(),
                          "select trim(coalesce(u.FIRSTNAME, '') || ' ' || coalesce(u.LASTNAME, '')), c.USERID, "
                          "c.CLOCKINDATE from CLOCKIN c left join USERS u on u.USERID = c.USERID "
                          "where c.CLOCKOUTDATE is null order by c.CLOCKINDATE, c.USERID");
    while (q.next()) {
      const int row = StatusGrid->rowCount();
      StatusGrid->insertRow(row);
      const QString name = q.value(0).toString();
      // A row whose user has no name, or no USERS entry at all, is still listed, under its id such
      // as "12".
      StatusGrid->setItem(row, 0, new QTableWidgetItem(name.isEmpty() ? q.value(1).toString() : name));
      StatusGrid->setItem(row, 1, new QTableWidgetItem(q.value(2).toDateTime().toString("yyyy-MM-dd HH:mm")));
    }
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The clocked-in staff could not be read.\n" + e.Message());
  }
  // Counts table rows, not distinct people. It stands after the catch, so a failed read replaces
  // the old number too.
  CountLabel->setText(QString("%1 clocked in").arg(StatusGrid->rowCount()));
}

void TClockStatusForm::ClockoutAll() {
  if (MainForm) {
    MainForm->ClockoutAll();
  } else {
    const staff::RAutoClockOutResult r = staff::RunAutoClockOutWaiting("force_autoclockout", platform::Clock::Now());
    if (!r.Error.isEmpty()) platform::ShowMessage("The staff could not be clocked out. Please try again.\n" + r.Error);
  }
  // Runs after a failed clock-out as well, so the table is read again whatever the outcome.
  Refresh();
}
