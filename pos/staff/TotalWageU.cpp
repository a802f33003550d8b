#include "pos/staff/TotalWageU.h"

#include <QtSql/QSqlQuery>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QVBoxLayout>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

TTotalWageForm::TTotalWageForm(QWidget* owner) : Form(owner, Qt::Dialog) {
  setObjectName("TotalWageForm");
  setWindowTitle("Wages Paid");
  StartDate = EndDate = platform::Clock::Now().date();
  WageGrid = new QTableWidget(0, 3, this);
  WageGrid->setObjectName("WageGrid");
  WageGrid->setHorizontalHeaderLabels({"Paid on", "Name", "Amount"});
  WageGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  WageGrid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  WageGrid->verticalHeader()->hide();
  WageGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  TotalLabel = new QLabel(this);
  TotalLabel->setObjectName("TotalLabel");
  Close_Button = new TAdvGlowButton("Close", this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(WageGrid, 1);
  layout->addWidget(TotalLabel);
  layout->addWidget(Close_Button, 0, Qt::AlignRight);
  connect(Close_Button, &QAbstractButton::clicked, this, [this] { SetModalResult(platform::mrOk); });
  SetCancelButton(Close_Button);
  resize(560, 480);
}

void TTotalWageForm::Refresh() {
  WageGrid->setRowCount(0);
  fTotal = platform::Currency();
  try {
    QSqlQuery q = ExecSql(dmDBConnection->QueltoDBConnection.Db(),
                          "select P.PAYDATE, trim(coalesce(U.FIRSTNAME, '') || ' ' || coalesce(U.LASTNAME, '')), "
                          "P.USERID, P.AMOUNT from PAYED P left join USERS U on U.USERID = P.USERID "
                          "where P.PAYDATE >= ? and P.PAYDATE < ? order by P.PAYDATE, P.USERID",
                          {QDateTime(StartDate, QTime(0, 0)), QDateTime(EndDate.addDays(1), QTime(0, 0))});
    while (q.next()) {
      const platform::Currency amount = platform::Currency::FromVariant(q.value(3));
      fTotal += amount;
      const int row = WageGrid->rowCount();
      WageGrid->insertRow(row);
      const QString name = q.value(1).toString();
      WageGrid->setItem(row, 0, new QTableWidgetItem(q.value(0).toDateTime().toString("yyyy-MM-dd HH:mm")));
      WageGrid->setItem(row, 1, new QTableWidgetItem(name.isEmpty() ? q.value(2).toString() : name));
      auto* money = new QTableWidgetItem(amount.Format(2));
      money->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      WageGrid->setItem(row, 2, money);
    }
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The wages paid could not be read.\n" + e.Message());
  }
  TotalLabel->setText("Total paid: " + fTotal.Format(2));
}

void ShowTotalWageForm(QWidget* owner, const QDate& pStart, const QDate& pEnd) {
  TTotalWageForm form(owner);
  form.StartDate = pStart;
  form.EndDate = pEnd;
  form.ShowModal();
}
