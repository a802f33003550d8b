/*
 * Shows the TRANSENT rows of a period in a read-only grid, with a menu to pick the period, send
 * and export. Showing the form, choosing a filter and the timer all end in RunList, which reads by
 * FromDate and ToDate into List, the data set the grid draws from. Whoever changes the period must
 * therefore set both dates before calling it.
 */
#include "pos/invoices/FIRSListU.h"

#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QVBoxLayout>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "pos/core/MainUnit.h"
#include "pos/fiscal/FIRSResend.h"
#include "pos/invoices/BrowserState.h"
#include "pos/settings/SelectDateU.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace invoices {

// When `from` is after `to` the two bounds exclude each other and the list comes out empty.
void ReadFIRSReceipts(const QSqlDatabase& db, const QDate& from, const QDate& to, TClientDataSet& into) {
  // Whole days: from the first moment of `from` to before the first moment of the day after `to`.
  QSqlQuery q = ExecSql(db, "select * from TRANSENT where TRS_DATE >= ? and TRS_DATE < ? order by TRS_DATE",
                        {QDateTime(from, QTime(0, 0)), QDateTime(to.addDays(1), QTime(0, 0))});
  into.LoadFrom(q);
}

void ShowFIRSList(QWidget* owner) {
  TfrmFIRS form(owner);
  form.ShowModal();
}

}  // namespace invoices

TfrmFIRS::TfrmFIRS(QWidget* owner) : Form(owner, Qt::Window) {
  setObjectName("frmFIRS");
  setWindowTitle("FIRS Transactions");
  resize(1000, 600);
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(4, 4, 4, 4);
  MainMenu = new QMenuBar(this);
  MainMenu->setObjectName("MainMenu");
  QMenu* file = MainMenu->addMenu("File");
  Export1 = file->addAction("Export");
  Close1 = file->addAction("Close");
  QMenu* options = MainMenu->addMenu("Options");
  Filter1 = options->addAction("Filter");
  SendOfline1 = options->addAction("Send Ofline");
  root->setMenuBar(MainMenu);
  DBGrid1 = new TDBGrid(this);
  DBGrid1->setObjectName("DBGrid1");
  // These names must match TRANSENT fields, since the query selects every column and the grid
  // picks from them by name.
  for (const char* f : {"TRS_STATUS", "TRS_OPENTABLEID", "TRS_DATE", "TRS_TYPE", "TRS_UID_1", "TRS_UID_2",
                        "TRS_QR_CODE", "TRS_PAYMENTTYPE", "TRS_TOTAL", "TRS_VAT", "TRS_VAT_AMOUNT", "TRS_TAX",
                        "TRS_TAX_AMOUNT", "TRS_TRAN_DATE", "TRS_MESSAGE"})
    DBGrid1->Columns << TColumn{f, f, 100};
  DBGrid1->verticalHeader()->setVisible(false);
  DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGrid1->SetDataSet(&List);
  DBGrid1->installEventFilter(this);
  root->addWidget(DBGrid1, 1);
  FromDate = ToDate = platform::Clock::Date();

  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  Timer1->setSingleShot(true);
  Timer1->setInterval(1000);
  // Starting before the connect below loses nothing: the timeout is delivered by the event loop,
  // which runs only after the constructor.
  Timer1->start();
  connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
  connect(Export1, &QAction::triggered, this, [this] { Export1Click(); });
  connect(Close1, &QAction::triggered, this, [this] { close(); });
  connect(Filter1, &QAction::triggered, this, [this] { Filter1Click(); });
  connect(SendOfline1, &QAction::triggered, this, [this] { SendOfline1Click(); });
}

// A failed read ends here in a message, so no exception escapes into Qt's event loop from the
// timer or menu slots. The grid is refreshed either way.
void TfrmFIRS::RunList() {
  try {
    invoices::ReadFIRSReceipts(invoices::TBrowserState::Db(), FromDate, ToDate, List);
  } catch (const std::exception& e) {
    if (dmDBConnection) dmDBConnection->QueltoDBConnection.DropIfLost();
    platform::ShowMessage("The FIRS receipts could not be read. Please try again.\n" + QString::fromUtf8(e.what()));
  }
  DBGrid1->RefreshGrid();
}

// Each showing goes back to today, dropping a period filtered earlier.
void TfrmFIRS::FormShow() {
  FromDate = ToDate = platform::Clock::Date();
  RunList();
}

// A refresh still pending must not read the database once the window is closed.
void TfrmFIRS::FormClose() { Timer1->stop(); }

void TfrmFIRS::Export1Click() {
  if (!MainForm) return;
  MainForm->SelectAllRows(DBGrid1);
  MainForm->ClearCSVBOX();
  if (MainForm->ExportToCSV(DBGrid1, "FIRS transactions", false, QString())) MainForm->SaveCSV_FILE("FIRSList.CSV");
}

// Only the days count: 5 March 14:00 to 6 March 09:00 lists both days whole. Cancelling keeps the
// period.
void TfrmFIRS::Filter1Click() {
  TSelectDateForm picker(this);
  if (picker.ShowModal() != platform::mrOk) return;
  FromDate = picker.StartDate.date();
  ToDate = picker.EndDate.date();
  RunList();
}

void TfrmFIRS::SendOfline1Click() {
  // Sends nothing while the integration is off; the refresh comes all the same.
  TFIRSResend::Instance().SendFIRS();
  // Restarts a running second: clicks at 0 and 0.4 s give one refresh, at 1.4 s.
  Timer1->start();
}

void TfrmFIRS::Timer1Timer() {
  Timer1->stop();
  RunList();
}

// Swallows Delete before the grid sees it; other keys pass on.
bool TfrmFIRS::eventFilter(QObject* watched, QEvent* event) {
  if (watched == DBGrid1 && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete)
    return true;
  return Form::eventFilter(watched, event);
}
