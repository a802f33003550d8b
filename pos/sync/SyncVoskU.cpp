/*
 * Shows the rows of VOSK_SYNC_LOG for a chosen period and lets the user start uploads and
 * downloads by hand. The window does no transfer itself: each button hands the job to MainForm and
 * then the log is read again or a status line is shown. StartDate and EndDate are shared state:
 * they filter the log and also bound the uploads that go by period. LoadLog is the centre of the
 * flow, called on opening, by the timer, after a change of period and after the upload, download
 * and resend buttons. It keeps the selected job by its GUID and ends in SelectionChanged, which
 * decides whether that job can be sent again.
 */
#include "pos/sync/SyncVoskU.h"

#include <QtSql/QSqlQuery>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QVBoxLayout>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/settings/SelectDateU.h"
#include "shared/FDConnection.h"

using cloudsync::TImportKind;
using cloudsync::TUploadKind;

namespace {

// The caption of each upload button, in the order of the kinds.
const char* const kUploadCaptions[] = {"Items Sold",       "Voids and Corrections", "Cash-off Totals",
                                       "Payout List",      "Clients",               "General Ledger",
                                       "Products",         "Product Edits",         "Branch Transfers",
                                       "Purchase Orders",  "Supplier Invoices",     "Stock Takes",
                                       "Variance Report",  "POS Data",              "Database Backup"};
// Catches a missing or extra caption at compile time, but not two captions in the wrong order; a
// new kind needs its caption at the same position.
static_assert(std::size(kUploadCaptions) == cloudsync::kUploadKindCount);
// The downloads; staff and their access come as one take-in.
const char* const kDownloadCaptions[] = {"Transactions", "Vosk Invoices", "Branch Invoices", "GRV",
                                         "Transfers",    "Clients",       "Products",        "Staff and Access",
                                         nullptr,        "Pay Types",     "Global Settings"};
// The null caption holds the place of index 8, because the array is indexed by the value of
// TImportKind. Removing it would shift Pay Types and Global Settings onto the wrong kinds.
static_assert(std::size(kDownloadCaptions) == cloudsync::kImportKindCount);

// Jobs run in the background, so their status changes while the window is open; the log is reread
// every five seconds to show it.
constexpr int kRefreshMs = 5000;

}  // namespace

namespace cloudsync {

// Ignores case and surrounding blanks, so " pending " counts. A status outside the three, SUCCESS
// among them, returns false, and SelectionChanged then keeps the job from being sent again.
bool IsUnconfirmedStatus(const QString& pStatus) {
  const QString s = pStatus.trimmed().toUpper();
  return s == QLatin1String("PENDING") || s == QLatin1String("PROCESSING") || s == QLatin1String("NOT FOUND");
}

// The form lives on the stack: ShowModal holds the call until the window is closed, and then the
// form goes with its timer and buttons.
void ShowSyncScreen(QWidget* pOwner) {
  TfrmSyncVosk form(pOwner);
  form.ShowModal();
}

}  // namespace cloudsync

// Creates the widgets first, connects them next and loads the log last, since LoadLog needs the
// period label, the grid, the status bar and the resend button to exist.
TfrmSyncVosk::TfrmSyncVosk(QWidget* owner) : platform::Form(owner, Qt::Dialog) {
  setObjectName(QStringLiteral("frmSyncVosk"));
  setWindowTitle(QStringLiteral("Vosk Sync"));
  SetPosition(poOwnerFormCenter);
  const QDate today = platform::Clock::Date();
  StartDate = QDateTime(today, QTime(0, 0));
  // The end is the last millisecond of the day because the log query uses "between", which
  // includes both bounds; an end at midnight would leave out today's jobs.
  EndDate = QDateTime(today, QTime(23, 59, 59, 999));

  PeriodLabel = new QLabel(this);
  PeriodLabel->setObjectName(QStringLiteral("PeriodLabel"));
  btnPeriod = new QPushButton(QStringLiteral("Period..."), this);
  btnPeriod->setObjectName(QStringLiteral("btnPeriod"));
  btnRefresh = new QPushButton(QStringLiteral("Refresh"), this);
  btnRefresh->setObjectName(QStringLiteral("btnRefresh"));
  btnSendAgain = new QPushButton(QStringLiteral("Send again"), this);
  btnSendAgain->setObjectName(QStringLiteral("btnSendAgain"));
  btnSendAgain->setEnabled(false);

  // The labels below must follow the order of the col constants, by which cells are written and
  // read.
  SyncGrid = new QTableWidget(0, colCount, this);
  SyncGrid->setObjectName(QStringLiteral("SyncGrid"));
  SyncGrid->setHorizontalHeaderLabels({QStringLiteral("Job"), QStringLiteral("Status"), QStringLiteral("Vosk reply"),
                                       QStringLiteral("Date"), QStringLiteral("Last change"), QStringLiteral("GUID")});
  // Whole rows, one at a time: SelectionChanged asks whether the entire row is selected, and
  // resending works on a single GUID.
  SyncGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  SyncGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  SyncGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  SyncGrid->verticalHeader()->setVisible(false);
  SyncGrid->horizontalHeader()->setSectionResizeMode(colReply, QHeaderView::Stretch);
  SyncGrid->setColumnWidth(colJob, 220);
  SyncGrid->setColumnWidth(colStatus, 100);
  SyncGrid->setWordWrap(false);
  SyncGrid->setColumnWidth(colDate, 140);
  SyncGrid->setColumnWidth(colChanged, 140);
  SyncGrid->setColumnWidth(colGuid, 90);

  auto* uploads = new QGroupBox(QStringLiteral("Send to the Vosk"), this);
  auto* uploadGrid = new QGridLayout(uploads);
  for (int i = 0; i < cloudsync::kUploadKindCount; ++i) {
    const TUploadKind kind = cloudsync::kUploadKinds[i];
    auto* b = new QPushButton(QString::fromLatin1(kUploadCaptions[i]), uploads);
    b->setObjectName(QStringLiteral("btnUpload_") + cloudsync::KindName(kind).remove(u' '));
    // The kind is captured by value, as the loop's variable is gone by the time the button is
    // clicked.
    connect(b, &QPushButton::clicked, this, [this, kind] { UploadClick(kind); });
    // Five buttons to a row: index 7 lands in row 1, column 2, both counted from 0.
    uploadGrid->addWidget(b, i / 5, i % 5);
    fUploadButtons[i] = b;
  }
  auto* downloads = new QGroupBox(QStringLiteral("Take in from the Vosk"), this);
  auto* downloadGrid = new QGridLayout(downloads);
  chkFull = new QCheckBox(QStringLiteral("Everything (full), not only the changes"), downloads);
  chkFull->setObjectName(QStringLiteral("chkFull"));
  int at = 0;
  // Two counters run here: i is the kind's number, at the place in the grid. Skipping a kind
  // without a caption advances i alone, so the buttons leave no gap: kind 9 takes place 8, which
  // is row 1, column 3.
  for (int i = 0; i < cloudsync::kImportKindCount; ++i) {
    if (!kDownloadCaptions[i]) continue;
    const TImportKind kind = TImportKind(i);
    auto* b = new QPushButton(QString::fromLatin1(kDownloadCaptions[i]), downloads);
    b->setObjectName(QStringLiteral("btnDownload_%1").arg(i));
    connect(b, &QPushButton::clicked, this, [this, kind] { DownloadClick(kind); });
    downloadGrid->addWidget(b, at / 5, at % 5);
    fDownloadButtons[i] = b;
    ++at;
  }
  // Placed below the last row of buttons and across all five columns. Ten buttons leave at on 10,
  // which puts the box in row 3.
  downloadGrid->addWidget(chkFull, at / 5 + 1, 0, 1, 5);

  btnBrenmoor = new QPushButton(QStringLiteral("Brenmoor Export"), this);
  btnBrenmoor->setObjectName(QStringLiteral("btnBrenmoor"));
  btnInfinity = new QPushButton(QStringLiteral("Infinity Day End"), this);
  btnInfinity->setObjectName(QStringLiteral("btnInfinity"));
  btnClose = new QPushButton(QStringLiteral("Close"), this);
  btnClose->setObjectName(QStringLiteral("btnClose"));
  SetCancelButton(btnClose);
  StatusBar1 = new QStatusBar(this);
  StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
  StatusBar1->setSizeGripEnabled(false);

  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(QStringLiteral("Period:"), this));
  top->addWidget(PeriodLabel, 1);
  top->addWidget(btnPeriod);
  top->addWidget(btnRefresh);
  top->addWidget(btnSendAgain);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(btnBrenmoor);
  bottom->addWidget(btnInfinity);
  bottom->addStretch();
  bottom->addWidget(btnClose);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 10, 10, 0);
  layout->addLayout(top);
  layout->addWidget(SyncGrid, 1);
  layout->addWidget(uploads);
  layout->addWidget(downloads);
  layout->addLayout(bottom);
  layout->addWidget(StatusBar1);
  resize(1000, 720);

  RefreshTimer = new QTimer(this);
  RefreshTimer->setInterval(kRefreshMs);
  // A tick while the window is hidden does nothing, which spares the database a query nobody sees.
  connect(RefreshTimer, &QTimer::timeout, this, [this] {
    if (isVisible()) LoadLog();
  });
  connect(btnPeriod, &QPushButton::clicked, this, &TfrmSyncVosk::btnPeriodClick);
  connect(btnRefresh, &QPushButton::clicked, this, &TfrmSyncVosk::LoadLog);
  connect(btnSendAgain, &QPushButton::clicked, this, &TfrmSyncVosk::btnSendAgainClick);
  connect(btnBrenmoor, &QPushButton::clicked, this, &TfrmSyncVosk::btnBrenmoorClick);
  connect(btnInfinity, &QPushButton::clicked, this, &TfrmSyncVosk::btnInfinityClick);
  connect(btnClose, &QPushButton::clicked, this, [this] { SetModalResult(platform::mrCancel); });
  connect(SyncGrid, &QTableWidget::itemSelectionChanged, this, &TfrmSyncVosk::SelectionChanged);
  LoadLog();
}

// Reads the log again, since jobs may have moved on after the constructor filled the grid, and
// only then starts the timer.
void TfrmSyncVosk::FormShow() {
  LoadLog();
  RefreshTimer->start();
}

void TfrmSyncVosk::ShowPeriod() {
  PeriodLabel->setText(StartDate.toString(QStringLiteral("dd/MM/yyyy hh:mm")) + QStringLiteral(" to ") +
                       EndDate.toString(QStringLiteral("dd/MM/yyyy hh:mm")));
}

// Empty when no row is current or the row has no GUID cell; callers take an empty text as no job
// chosen.
QString TfrmSyncVosk::SelectedGuid() const {
  const int row = SyncGrid->currentRow();
  if (row < 0 || !SyncGrid->item(row, colGuid)) return QString();
  return SyncGrid->item(row, colGuid)->text();
}

// Reads all rows into memory before touching the grid, so a failed read leaves the former list on
// screen.
void TfrmSyncVosk::LoadLog() {
  ShowPeriod();
  // Must be taken before the grid is refilled. The row number is no help afterwards, because a
  // newer job at the top pushes the others down.
  const QString keep = SelectedGuid();
  struct RRow {
    QString Job, Status, Reply, Guid;
    QDateTime Date, Changed;
  };
  QList<RRow> rows;
  try {
    RunWriteUnit([&](const QSqlDatabase& db) {
      // A unit can be run again after a conflict; without the clearing, a second pass would list
      // each job twice.
      rows.clear();
      // A job is dated by its last change or, when it has none, by its transaction date. The same
      // expression filters and sorts, newest first, and VSL_ID settles equal times.
      QSqlQuery q = ExecSql(db,
                            "select VSL_JOB_NAME, VSL_STATUS, VSL_SERVER_RESPONSE, VSL_GUID, VSL_TRANSACTION_DATE, "
                            "VSL_LASTUPDATED from VOSK_SYNC_LOG where coalesce(VSL_LASTUPDATED, VSL_TRANSACTION_DATE) "
                            "between ? and ? order by coalesce(VSL_LASTUPDATED, VSL_TRANSACTION_DATE) desc, VSL_ID desc",
                            {StartDate, EndDate});
      while (q.next())
        rows << RRow{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                     q.value(4).toDateTime(), q.value(5).toDateTime()};
    });
  } catch (const platform::Exception& e) {
    // Goes to the status bar, not a dialog, which suits a method that the timer calls every few
    // seconds.
    StatusBar1->showMessage(QStringLiteral("The sync log could not be read: ") + e.Message());
    return;
  }
  // Refilling would raise selection signals for half-built rows. They are held back to the end of
  // the method, which is why SelectionChanged is called directly below.
  const QSignalBlocker block(SyncGrid);
  SyncGrid->setRowCount(int(rows.size()));
  int selected = -1;
  for (int r = 0; r < rows.size(); ++r) {
    const RRow& row = rows[r];
    const QString cells[colCount] = {row.Job,
                                     row.Status,
                                     row.Reply,
                                     row.Date.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")),
                                     row.Changed.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")),
                                     row.Guid};
    for (int c = 0; c < colCount; ++c) SyncGrid->setItem(r, c, new QTableWidgetItem(cells[c]));
    // A row without a GUID is never taken for the kept one, as an empty text would match every
    // other such row.
    if (!keep.isEmpty() && row.Guid == keep) selected = r;
  }
  // When the job has left the period, the current cell is cleared; otherwise the old row number
  // would now stand for a different job and could be resent by mistake.
  if (selected >= 0) SyncGrid->selectRow(selected);
  else SyncGrid->setCurrentCell(-1, -1);
  SelectionChanged();
}

// Being the current row is not enough, since a row can stay current after it has been deselected.
// An "UPLOAD : ITEMS SOLD" job in PENDING turns the button on; the same job in SUCCESS, or a job
// whose name lacks that prefix, turns it off.
void TfrmSyncVosk::SelectionChanged() {
  const int row = SyncGrid->currentRow();
  bool resend = false;
  if (row >= 0 && SyncGrid->item(row, colJob) && SyncGrid->item(row, colStatus) &&
      SyncGrid->selectionModel()->isRowSelected(row, QModelIndex()))
    resend = SyncGrid->item(row, colJob)->text().toUpper().startsWith(QLatin1String("UPLOAD : ")) &&
             cloudsync::IsUnconfirmedStatus(SyncGrid->item(row, colStatus)->text());
  btnSendAgain->setEnabled(resend);
}

// The picker starts from the present period. Cancelling it or leaving either date invalid changes
// nothing, so StartDate and EndDate stay usable for the query and the uploads.
void TfrmSyncVosk::btnPeriodClick() {
  TSelectDateForm picker(this);
  picker.CurrentDate = false;
  picker.StartDate = StartDate;
  picker.EndDate = EndDate;
  if (picker.ShowModal() == platform::mrCancel || !picker.StartDate.isValid() || !picker.EndDate.isValid()) return;
  StartDate = picker.StartDate;
  EndDate = picker.EndDate;
  LoadLog();
}

// MainForm either starts the job or gives the reason in why, which is shown to the user. The log
// is reloaded in both cases, so the row shows its present status.
void TfrmSyncVosk::btnSendAgainClick() {
  const QString guid = SelectedGuid();
  if (guid.isEmpty() || !MainForm) return;
  QString why;
  if (MainForm->ResendSyncJob(guid, &why)) StatusBar1->showMessage(QStringLiteral("Sending again: ") + guid);
  else platform::ShowMessage(why);
  LoadLog();
}

// Not every upload follows the period on screen: clients, products, product edits, purchase orders
// and POS data are started without it. The ledger and supplier invoices get just the dates, so a
// period from 10:00 to 14:00 counts there as the whole day.
void TfrmSyncVosk::UploadClick(TUploadKind pKind) {
  if (!MainForm) return;
  TMainForm& m = *MainForm;
  const QDateTime s = StartDate, e = EndDate;
  switch (pKind) {
    case TUploadKind::ItemsSold: m.Send_ItemsSold_For_Period(s, e, true, false, true); break;
    case TUploadKind::VoidsAndCorrections: m.Send_Voids_and_Corrections(false, s, e, true, false, true); break;
    case TUploadKind::CashoffTotals: m.Send_CashOff_Since_LastSync(s, e, true, false, false, true); break;
    case TUploadKind::PayoutList: m.Send_PayoutList(false, s, e, true, false, true); break;
    case TUploadKind::Clients: m.Send_Clients_Since_LastSync(true); break;
    case TUploadKind::GeneralLedger: m.SendLedgerToCloud(s.date(), e.date(), true); break;
    case TUploadKind::Products: m.Send_Products_Since_Last_Sync(true, QStringLiteral("products")); break;
    case TUploadKind::EditProd: m.Send_ProdEdits_Since_LastSync(true); break;
    case TUploadKind::BranchTransfer: m.Send_Branch_Transfers(false, s, e, true, false, true, QString()); break;
    case TUploadKind::PurchaseOrder: m.Send_purchaseOrder_Since_LastSync(true); break;
    case TUploadKind::SupplierInvoice: m.SendSupplierInvoice(0, s.date(), e.date(), true, false, true, QString()); break;
    case TUploadKind::StockTake: m.Send_StockCount_ForPeriod(s, e, true, false, true); break;
    case TUploadKind::VarianceReport: m.Send_VarianceReport_ForPeriod(s, e, true, false, true); break;
    case TUploadKind::PosData: m.SendPOSDataTo_Vosk(true); break;
    case TUploadKind::Database:
      if (platform::MessageDlg("Would you like to send a copy of your database to the Vosk?",
                               platform::MsgType::Confirmation, platform::mbYesNo) == platform::mrYes)
        m.Cloudbackup();
      break;
  }
  // Indexes the captions by the enum value, which works as long as TUploadKind, kUploadKinds and
  // the captions share one order.
  StatusBar1->showMessage(QString::fromLatin1(kUploadCaptions[int(pKind)]) + QStringLiteral(": sync will run in background"));
  LoadLog();
}

// The check box chooses between "full" and "sync"; products take "updated" in place of "sync".
// Clients, staff, pay types and global settings are called without a type, so the box makes no
// difference to them.
void TfrmSyncVosk::DownloadClick(TImportKind pKind) {
  if (!MainForm) return;
  TMainForm& m = *MainForm;
  const QString type = chkFull->isChecked() ? QStringLiteral("full") : QStringLiteral("sync");
  switch (pKind) {
    case TImportKind::Transactions: m.Get_Vosk_Transactions(true, type); break;
    case TImportKind::VoskInvoices: m.Get_VoskInv(true, type); break;
    case TImportKind::BranchInvoices: m.Get_Vosk_Branch_Transaction(true, type); break;
    case TImportKind::Grv: m.Get_Vosk_GRV(true, type); break;
    case TImportKind::Transfers: m.Get_BranchTransfers(true, type); break;
    case TImportKind::Clients: m.Import_Updated_Clients(true); break;
    case TImportKind::Products:
      m.Import_VoskProducts(chkFull->isChecked() ? QStringLiteral("full") : QStringLiteral("updated"), true, false);
      break;
    // Both kinds lead to the same call, because staff and their access are taken in together.
    case TImportKind::PosUsers:
    case TImportKind::UserAccess: m.Import_POS_Users(true); break;
    case TImportKind::PayTypes: m.Import_PayTypes(true); break;
    case TImportKind::GlobalSettings: m.Import_Global_Settings(true); break;
  }
  LoadLog();
}

// Checks the program option first and tells the user when the export is off; otherwise nothing
// visible would follow the click.
void TfrmSyncVosk::btnBrenmoorClick() {
  if (!MainForm) return;
  if (!MainForm->GetBool_RegInfo("FTPDump", "FTPBrenmoor", false)) {
    platform::ShowMessage("The Brenmoor upload is off in the program options.");
    return;
  }
  MainForm->UploadBrenmoorSales(StartDate, EndDate);
  StatusBar1->showMessage(QStringLiteral("Brenmoor export: the files are written and sent in the background"));
}

// Uses the period on screen, so the user sets it before pressing the button. No option is asked
// here, unlike the Brenmoor export.
void TfrmSyncVosk::btnInfinityClick() {
  if (!MainForm) return;
  MainForm->InfinityDayEnd(false, StartDate, EndDate, 0);
  StatusBar1->showMessage(QStringLiteral("Infinity day end: sent in the background"));
}
