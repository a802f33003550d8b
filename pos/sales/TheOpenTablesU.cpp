#include "pos/sales/TheOpenTablesU.h"

#include <QtGui/QKeyEvent>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "platform/Dialogs.h"
#include "pos/sales/SaleLifecycle.h"
#include "shared/FDConnection.h"

TTheOpenTableForm::TTheOpenTableForm(QWidget* owner) : platform::Form(owner, Qt::Dialog) {
  setObjectName("TheOpenTableForm");
  setWindowTitle("Open transactions");
  DBGrid1 = new TDBGrid(this);
  DBGrid1->setObjectName("DBGrid1");
  const auto right = TAlignment::taRightJustify;
  DBGrid1->Columns = {{"CREGNAMEID", "Drawer", 60, right},  {"TABLENUMBER", "T-Number", 90},
                      {"OPENTABLEID", "Inv No", 70, right}, {"OPENTABLEDATE", "Opened @", 100},
                      {"OPENTABLETIME", "Time", 80},         {"FIRSTNAME", "Served by", 110},
                      {"TOTAL", "Total", 90, right},         {"LASTNAME", "Last name", 120},
                      {"COMMENT", "COMMENT", 80}};
  DBGrid1->SetDataSet(&OpenTables);
  DBGrid1->verticalHeader()->setVisible(false);
  DBGrid1->horizontalHeader()->setStretchLastSection(true);
  DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGrid1->installEventFilter(this);
  CloseButton = new QPushButton("Close", this);
  CloseButton->setObjectName("CloseButton");
  CloseButton->setMinimumSize(120, 44);
  auto* root = new QVBoxLayout(this);
  root->addWidget(DBGrid1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(CloseButton);
  root->addLayout(buttons);
  resize(940, 520);
  connect(CloseButton, &QPushButton::clicked, this, [this] {
    SetModalResult(platform::mrClose);
    close();
  });
  SetCancelButton(CloseButton);
}

void TTheOpenTableForm::FormShow() {
  KeyPreview = true;
  ShowOpenTables();
}

void TTheOpenTableForm::ShowOpenTables() {
  try {
    QSqlQuery q = ExecSql(
        TSaleLifecycle::Db(),
        "select O.CREGNAMEID, O.TABLENUMBER, O.OPENTABLEID, O.OPENTABLEDATE, O.OPENTABLETIME, U.FIRSTNAME, O.TOTAL, "
        "C.COMPANY, C.FIRSTNAME as CLIENTFIRSTNAME, C.LASTNAME, O.COMMENT, O.PRINTCOUNT, O.ORDERSENDCOUNT "
        "from OPENTABLETEMP O join USERS U on U.USERID = O.USERID "
        "left join CLIENTTRANS T on T.OPENTABLEID = O.OPENTABLEID "
        "left join CLIENTDETAILS C on C.CLIENTID = T.CLIENTID "
        "where O.COMMENT in ('open', 'quote', 'pfinv') order by O.OPENTABLEID desc");
    OpenTables.LoadFrom(q);
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The open transactions could not be read: " + e.Message());
  }
  DBGrid1->RefreshGrid();
}

void TTheOpenTableForm::FormClose() { KeyPreview = false; }

bool TTheOpenTableForm::eventFilter(QObject* watched, QEvent* event) {
  // The list is read-only: Delete does nothing.
  if (watched == DBGrid1 && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete)
    return true;
  return platform::Form::eventFilter(watched, event);
}
