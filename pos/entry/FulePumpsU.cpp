/*
 * Runs the fuel pumps screen: while it is open, a timer asks the forecourt controller for
 * transactions, and the cashier can put one on the sale or settle it. StartRequest refuses a new
 * request while a worker in the main form's list is alive, and replies come back through
 * ForecourtReplied, which writes to INT_FUEL and rereads the list. The rows read are kept in
 * fRows, and the grid shows their filtered copy in FuelList. Add To Sale works on the sales screen
 * in Cash, which the Fuel button sets before showing the form, and links the transaction within
 * that sale's save.
 */
#include "pos/entry/FulePumpsU.h"

#include <QtCore/QLocale>
#include <QtGui/QKeyEvent>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>

#include "platform/Currency.h"
#include "platform/Dialogs.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/entry/FuelTransactions.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/sales/CashRounding.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace {

QPointer<TfrmFulePumps> gFulePumps;

// Values as the list shows them: dates as text, money as stored.
QVariant Shown(const QVariant& v) {
  if (v.isNull()) return QString();
  if (v.metaType().id() == QMetaType::QDateTime) return QLocale::c().toString(v.toDateTime(), "dd/MM/yyyy hh:mm");
  // Numbers keep their stored type, because Add To Sale reads the quantity, price and amount back
  // from this list.
  return v;
}

// A stored price without its trailing zeros: 21.5000 reads "21.5".
QString PlainNumber(const QVariant& v) {
  QString text = platform::Currency::FromVariant(v).Format(4);
  // Zeros are cut only behind a decimal point: 20.0000 shrinks to "20." and then to "20", while a
  // plain "100" keeps its zeros.
  if (text.contains('.')) {
    while (text.endsWith('0')) text.chop(1);
    if (text.endsWith('.')) text.chop(1);
  }
  return text;
}

// A platform::Exception gives its own message; for other exceptions what() is read as UTF-8.
QString Problem(const std::exception& e) {
  const auto* pe = dynamic_cast<const platform::Exception*>(&e);
  return pe ? pe->Message() : QString::fromUtf8(e.what());
}

}  // namespace

// One form is built on first use and shown again later, which is why FormShow resets its state.
// The pointer clears itself when the form is destroyed, so the next call builds a new one.
TfrmFulePumps& FulePumpsForm() {
  if (!gFulePumps) gFulePumps = new TfrmFulePumps(MainForm);
  return *gFulePumps;
}

TfrmFulePumps::TfrmFulePumps(QWidget* owner) : platform::Form(owner) {
  setObjectName("frmFulePumps");
  setWindowTitle("Fuel Pumps");
  resize(1000, 700);
  auto* root = new QVBoxLayout(this);
  auto* heading = new QLabel("Fuel Pumps", this);
  QFont f = heading->font();
  f.setBold(true);
  f.setPointSize(f.pointSize() + 4);
  heading->setFont(f);
  root->addWidget(heading);

  PageControl1 = new QTabWidget(this);
  TabPumps = new QWidget;
  TabTesting = new QWidget;
  PageControl1->addTab(TabPumps, "Pumps");
  PageControl1->addTab(TabTesting, "Testing");
  root->addWidget(PageControl1, 1);

  auto* pumps = new QVBoxLayout(TabPumps);
  auto* filter = new QHBoxLayout;
  AdvGlowButton21 = new TAdvGlowButton("Previous", TabPumps);
  AdvGlowButton22 = new TAdvGlowButton("Next", TabPumps);
  edtPumpFilter = new QLineEdit(TabPumps);
  edtPumpFilter->setObjectName("edtPumpFilter");
  edtPumpFilter->setPlaceholderText("Pump number");
  edtPumpFilter->installEventFilter(this);
  Button2 = new QPushButton("Filter Pump", TabPumps);
  for (TAdvGlowButton* b : {AdvGlowButton21, AdvGlowButton22}) b->setMinimumSize(110, 44);
  Button2->setMinimumHeight(44);
  filter->addWidget(AdvGlowButton21);
  filter->addWidget(AdvGlowButton22);
  filter->addWidget(new QLabel("Pump", TabPumps));
  filter->addWidget(edtPumpFilter, 1);
  filter->addWidget(Button2);
  pumps->addLayout(filter);

  DBGrid1 = new TDBGrid(TabPumps);
  DBGrid1->setObjectName("DBGrid1");
  DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  DBGrid1->installEventFilter(this);
  DBGrid1->verticalHeader()->hide();
  DBGrid1->SetDataSet(&FuelList);
  DBGrid1->Columns = DefaultColumns();
  DBGrid1->RefreshGrid();
  SaveColumns1 = new QAction("Save Columns", DBGrid1);
  ResetColumns1 = new QAction("Reset Columns", DBGrid1);
  DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
  DBGrid1->addAction(SaveColumns1);
  DBGrid1->addAction(ResetColumns1);
  pumps->addWidget(DBGrid1, 1);

  auto* actions = new QHBoxLayout;
  AdvGlowButton9 = new TAdvGlowButton("Add To Sale", this);
  AdvGlowButton3 = new TAdvGlowButton("Settle", this);
  AdvGlowButton2 = new TAdvGlowButton("Refresh", this);
  AdvGlowButton4 = new TAdvGlowButton("View All", this);
  AdvGlowButton1 = new TAdvGlowButton("Close", this);
  for (TAdvGlowButton* b : {AdvGlowButton9, AdvGlowButton3, AdvGlowButton2, AdvGlowButton4, AdvGlowButton1}) {
    b->setMinimumSize(140, 58);
    actions->addWidget(b);
  }
  // The stretch goes in front of the fifth button, which pushes Close to the right edge, away from
  // the others.
  actions->insertStretch(4, 1);
  root->addLayout(actions);
  SetCancelButton(AdvGlowButton1);

  auto* testing = new QVBoxLayout(TabTesting);
  testing->addWidget(new QLabel("Last reply", TabTesting));
  messagesLog = new QPlainTextEdit(TabTesting);
  messagesLog->setReadOnly(true);
  testing->addWidget(messagesLog, 1);
  testing->addWidget(new QLabel("Transactions", TabTesting));
  Memo1 = new QPlainTextEdit(TabTesting);
  Memo1->setReadOnly(true);
  testing->addWidget(Memo1, 1);
  auto* settle = new QHBoxLayout;
  settle->addWidget(new QLabel("Transaction ID", TabTesting));
  Edit1 = new QLineEdit(TabTesting);
  settle->addWidget(Edit1, 1);
  Button1 = new QPushButton("Settle", TabTesting);
  Button1->setMinimumHeight(40);
  settle->addWidget(Button1);
  testing->addLayout(settle);

  // The timer is only set up here; FormShow starts it and FormClose stops it, so a hidden screen
  // does not poll.
  Timer1 = new QTimer(this);
  Timer1->setInterval(5000);

  connect(AdvGlowButton21, &QPushButton::clicked, this, [this] { PreviousRow(); });
  connect(AdvGlowButton22, &QPushButton::clicked, this, [this] { NextRow(); });
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
  connect(AdvGlowButton9, &QPushButton::clicked, this, [this] { AdvGlowButton9Click(); });
  connect(AdvGlowButton3, &QPushButton::clicked, this, [this] { AdvGlowButton3Click(); });
  connect(AdvGlowButton2, &QPushButton::clicked, this, [this] { RequestTransactions(); });
  connect(AdvGlowButton4, &QPushButton::clicked, this, [this] { AdvGlowButton4Click(); });
  connect(AdvGlowButton1, &QPushButton::clicked, this, [this] { close(); });
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(Timer1, &QTimer::timeout, this, [this] { RequestTransactions(); });
  connect(DBGrid1, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
    // Grid rows count from 0 and records from 1, so a click on the top row selects record 1.
    FuelList.SetRecNo(i.row() + 1);
    RowToFilter();
  });
  connect(SaveColumns1, &QAction::triggered, this, [this] {
    if (MainForm) MainForm->saveColums(ColumnFile(), DBGrid1);
  });
  connect(ResetColumns1, &QAction::triggered, this, [this] {
    if (MainForm) MainForm->Del_Columns(ColumnFile());
  });
}

// The grid is a child widget, deleted by the base destructor after the members are gone, so it
// must let go of FuelList first.
TfrmFulePumps::~TfrmFulePumps() { DBGrid1->SetDataSet(nullptr); }

QList<TColumn> TfrmFulePumps::DefaultColumns() const {
  using A = TAlignment;
  return {{"ILF_ATTENDANT", "Attendant", 200, A::taLeftJustify},
          {"ILF_PUMPNUMBER", "Pump Number", 157, A::taLeftJustify},
          {"ILF_QUANTITY", "Quantity", 97, A::taRightJustify},
          {"ILF_DESCRIPTION", "Description", 130, A::taLeftJustify},
          {"ILF_DATE", "Date", 100, A::taLeftJustify},
          {"ILF_TIME", "Time", 100, A::taLeftJustify},
          {"ILF_PRODUCTCODE", "Product Code", 145, A::taLeftJustify},
          {"ILF_UNITPRICE", "Unit Price", 96, A::taRightJustify, 2},
          {"ILF_AMOUNT", "Amount Due", 122, A::taRightJustify, 2},
          {"ILF_OPENTABLEID", "Invoice", 80, A::taRightJustify},
          {"ILF_TBL_STATUS", "Inv Status", 110, A::taLeftJustify},
          {"ILF_DATECREATED", "Created", 99, A::taLeftJustify},
          {"ILF_TRANSACTIONID", "Transaction ID", 110, A::taLeftJustify},
          {"ILF_STATUS", "Status", 70, A::taLeftJustify},
          {"ILF_RESPONSE", "System Response", 200, A::taLeftJustify}};
}

QString TfrmFulePumps::ColumnFile() const {
  return (MainForm ? MainForm->theApplocation : QString()) + "files/FuelGrid.ini";
}

// Entries whose worker has been deleted read as null and do not count, so a worker that went
// without a reply cannot block later requests.
bool TfrmFulePumps::RequestRunning() {
  if (!MainForm) return false;
  for (const QPointer<T_Forecourt_Interface>& w : MainForm->fForecourt_Interfaces)
    if (!w.isNull()) return true;
  return false;
}

void TfrmFulePumps::FormShow() {
  gRowPOS = 0;
  PumpFiltered = false;
  // "View All" changes this query, so each showing starts again with the open transactions.
  ListSql = QString::fromLatin1(fuel::kOpenSql);
  // The list opens with the first reply that carries transactions, or by "View All".
  ListOpen = false;
  fFields.clear();
  fRows.clear();
  FuelList.SetData({}, {});
  // The defaults go in before the saved layout is read, so columns changed in an earlier showing
  // do not linger.
  DBGrid1->Columns = DefaultColumns();
  if (MainForm) MainForm->ReadColums(ColumnFile(), DBGrid1);
  DBGrid1->RefreshGrid();
  PageControl1->setCurrentWidget(TabPumps);
  // A settlement still running from the last showing may have left these disabled. Enabling them
  // cannot start a second request, since both click handlers check RequestRunning.
  AdvGlowButton3->setEnabled(true);
  Button1->setEnabled(true);
  Timer1->start();
  // The first request goes out at once instead of after the timer's first five seconds.
  RequestTransactions();
}

// A running request is not cancelled here, so its reply may come after the close. With ListOpen
// false, a settlement reply then records its status without rereading the list.
void TfrmFulePumps::FormClose() {
  PumpFiltered = false;
  Timer1->stop();
  ListOpen = false;
  fRows.clear();
  FuelList.SetData({}, {});
}

bool TfrmFulePumps::eventFilter(QObject* watched, QEvent* event) {
  // Rows are never deleted from the list.
  if (watched == DBGrid1 && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete)
    return true;
  // The selection waits for the event loop, because the mouse press that brought the focus would
  // otherwise place the cursor and undo it.
  if (watched == edtPumpFilter && event->type() == QEvent::FocusIn)
    QTimer::singleShot(0, edtPumpFilter, &QLineEdit::selectAll);
  return platform::Form::eventFilter(watched, event);
}

// False means that no worker was created and no reply will come, so callers that disabled a button
// must enable it again.
bool TfrmFulePumps::StartRequest(const QString& pTranType, const QString& pTransactionID) {
  if (!MainForm || !MainForm->fFuel_Ulvvar_Active || RequestRunning()) return false;
  bool ok = false;
  // The port is kept as text. Spaces around it are dropped, but an empty or non-numeric port
  // starts nothing and leaves its message on the Testing page.
  const int port = MainForm->fFuel_Ulvvar.PORT.trimmed().toInt(&ok);
  if (!ok) {
    Memo1->setPlainText("Fail: '" + MainForm->fFuel_Ulvvar.PORT + "' is not a valid integer value");
    return false;
  }
  // The worker stays in the main form's list until ForecourtReplied removes it; that entry is what
  // makes RequestRunning true.
  MainForm->fForecourt_Interfaces.append(
      T_Forecourt_Interface::Create(MainForm->fFuel_Ulvvar.IP, port, pTranType, pTransactionID, this,
                                    [this](T_Forecourt_Interface& worker) { ForecourtReplied(worker); }));
  return true;
}

void TfrmFulePumps::RequestTransactions() {
  // New data replaces the grid's contents when the reply is handled, so the current record number
  // is kept for ForecourtReplied to return to.
  gRowPOS = FuelList.RecNo();
  StartRequest(T_Forecourt_Interface::kView, QString());
}

void TfrmFulePumps::ForecourtReplied(T_Forecourt_Interface& pWorker) {
  // The finished worker leaves the list first, together with any null entries; while it is listed,
  // no further request can start.
  if (MainForm)
    MainForm->fForecourt_Interfaces.removeIf(
        [&](const QPointer<T_Forecourt_Interface>& w) { return w.isNull() || w.data() == &pWorker; });
  messagesLog->setPlainText(pWorker.GetResponse());
  Memo1->clear();
  AdvGlowButton3->setEnabled(true);
  Button1->setEnabled(true);
  const bool settlement = pWorker.gTranType == QLatin1String(T_Forecourt_Interface::kSettlement);
  if (pWorker.gSuccess && !settlement) {
    if (pWorker.gTransactions.isEmpty()) {
      Memo1->setPlainText(pWorker.gMessage);
    } else {
      QStringList lines;
      for (const R_TransAction& t : pWorker.gTransactions) {
        lines << "Number: " + t.trNumber << "Time: " + t.trTime << "Date: " + t.trDate
              << "PumpNumber: " + t.trPumpNumber << "Amount: " + t.trAmount << "Description: " + t.trDescription
              << "ProductCode: " + t.trProductCode << "Quantity: " + t.trQuantity << "UnitPrice: " + t.trUnitPrice
              << "Attendant: " + t.trAttendant << "TransactionID: " + t.trTransactionID << QString();
      }
      Memo1->setPlainText(lines.join('\n'));
      // All transactions are stored before the single reload; those already in the table are
      // passed over, so a repeated reply adds no rows.
      for (const R_TransAction& t : pWorker.gTransactions) StoreFuelTransaction(t);
      ReloadList();
    }
  } else if (pWorker.gSuccess) {
    Memo1->setPlainText("Settlement: " + pWorker.gMessage);
    // An answer from the controller is not yet a settlement: Settled() decides whether the row
    // becomes 'complete' or 'fail'.
    SetFuelStatus(pWorker.gTransactionID, pWorker.gMessage, pWorker.Settled());
  } else {
    Memo1->setPlainText("Fail: " + pWorker.gMessage);
    // A failed view request concerns no single transaction, so only a failed settlement is written
    // to a row.
    if (settlement) SetFuelStatus(pWorker.gTransactionID, fuel::SettlementResponse(pWorker), false);
  }
  // The list may have become shorter: with record 8 remembered and 5 records left, record 5
  // becomes current. A remembered 0 means there was no current record.
  if (gRowPOS > 0 && !FuelList.IsEmpty()) FuelList.SetRecNo(std::min(gRowPOS, FuelList.RecordCount()));
}

bool TfrmFulePumps::StoreFuelTransaction(const R_TransAction& pTransaction) {
  bool stored = false;
  try {
    // Each transaction gets its own write unit, so one that cannot be stored does not take the
    // others of the same reply with it.
    RunWriteUnit([&](const QSqlDatabase& db) { stored = fuel::StoreFuelTransaction(db, pTransaction); });
  } catch (const std::exception& e) {
    // The next poll brings it again.
    const QString what = "Pump transaction " + pTransaction.trTransactionID + " not stored: " + Problem(e);
    Memo1->appendPlainText(what);
    if (MainForm) MainForm->LogError(what, -1, "StoreFuelTransaction");
  }
  return stored;
}

void TfrmFulePumps::SetFuelStatus(const QString& pTransactionID, const QString& pResponse, bool pSettled) {
  try {
    // The last argument is false because a settlement from this screen is not that of a paid sale,
    // so the row's invoice status stays unchanged.
    RunWriteUnit(
        [&](const QSqlDatabase& db) { fuel::SetFuelStatus(db, pTransactionID, pResponse, pSettled, false); });
  } catch (const std::exception& e) {
    // The controller has already answered, so its answer goes into the log even though the row
    // could not be updated.
    const QString what = "Fuel settlement of transaction " + pTransactionID + " answered \"" + pResponse +
                         "\" but not recorded: " + Problem(e);
    Memo1->appendPlainText(what);
    if (MainForm) MainForm->LogError(what, -1, "SetFuelStatus");
  }
  // A list that is not open yet, or was closed meanwhile, is not loaded just because a status
  // changed.
  if (ListOpen) ReloadList();
}

void TfrmFulePumps::ReloadList() {
  try {
    dmDBConnection->MainTransaction.StartTransaction();
    QSqlQuery q = ExecSql(dmDBConnection->QueltoDBConnection.Db(), ListSql);
    const QSqlRecord record = q.record();
    QStringList fields;
    for (int i = 0; i < record.count(); ++i) fields << record.fieldName(i).toUpper();
    // Rows are gathered in locals and handed over only after the whole read, so an error halfway
    // leaves the list as it was.
    QList<QVariantList> rows;
    while (q.next()) {
      QVariantList row;
      for (int i = 0; i < record.count(); ++i) row << Shown(q.value(i));
      rows << row;
    }
    fFields = fields;
    fRows = rows;
    ListOpen = true;
  } catch (const std::exception& e) {
    Memo1->appendPlainText("The pump transactions could not be read: " + Problem(e));
    return;
  }
  ApplyFilter();
}

void TfrmFulePumps::ApplyFilter() {
  QList<QVariantList> shown;
  const int pump = fFields.indexOf("ILF_PUMPNUMBER");
  // The filter matches part of the number: "1" shows pumps 1, 10 and 21, and an empty text shows
  // every row. If the pump column is missing, an active filter shows none.
  for (const QVariantList& row : fRows)
    if (!PumpFiltered || (pump >= 0 && row[pump].toString().contains(PumpFilter, Qt::CaseInsensitive)))
      shown << row;
  FuelList.SetData(fFields, shown);
}

void TfrmFulePumps::Button2Click() {
  // The text is copied on the click because moving through the rows writes their pump number into
  // the same box; read directly, it would change the filter at the next reload.
  PumpFilter = edtPumpFilter->text();
  PumpFiltered = true;
  ApplyFilter();
}

void TfrmFulePumps::AdvGlowButton4Click() {
  // The query stays in force for later polls until the screen is shown again, and an active pump
  // filter still applies to it.
  ListSql = QString::fromLatin1(fuel::kAllSql);
  ReloadList();
}

QString TfrmFulePumps::CurrentText(const char* pField) const {
  if (FuelList.IsEmpty()) return QString();
  return FuelList.FieldText(QLatin1String(pField));
}

void TfrmFulePumps::RowToFilter() { edtPumpFilter->setText(CurrentText("ILF_PUMPNUMBER")); }

void TfrmFulePumps::PreviousRow() {
  if (FuelList.IsEmpty()) return;
  // Stops at the first record. From record 3 this goes to record 2, which is row 1 of the grid.
  FuelList.SetRecNo(std::max(1, FuelList.RecNo() - 1));
  DBGrid1->selectRow(FuelList.RecNo() - 1);
  RowToFilter();
}

void TfrmFulePumps::NextRow() {
  if (FuelList.IsEmpty()) return;
  FuelList.SetRecNo(std::min(FuelList.RecordCount(), FuelList.RecNo() + 1));
  DBGrid1->selectRow(FuelList.RecNo() - 1);
  RowToFilter();
}

void TfrmFulePumps::AdvGlowButton3Click() {
  if (FuelList.IsEmpty() || !MainForm || !MainForm->fFuel_Ulvvar_Active || RequestRunning()) return;
  // The button stays off until ForecourtReplied enables it, so a second press cannot ask for the
  // same settlement. If no request starts, no reply will come, so it is enabled again at once.
  AdvGlowButton3->setEnabled(false);
  if (!StartRequest(T_Forecourt_Interface::kSettlement, CurrentText("ILF_TRANSACTIONID")))
    AdvGlowButton3->setEnabled(true);
}

void TfrmFulePumps::Button1Click() {
  const QString id = Edit1->text().trimmed();
  // These checks come before the access check, so an empty id or a busy controller neither asks
  // for rights nor leaves a log entry.
  if (id.isEmpty() || !MainForm || !MainForm->fFuel_Ulvvar_Active || RequestRunning()) return;
  // A settlement by a typed id tells the controller a sale was paid: only for those who set the program up.
  if (!MainForm->CheckAccess(22, MainForm->The_UserID, true)) return;
  // Logged before the request goes out, so the attempt is on record whatever the controller
  // answers.
  MainForm->LogUserAccess("Fuel Pumps", "Settle typed transaction " + id, MainForm->The_UserID);
  Button1->setEnabled(false);
  if (!StartRequest(T_Forecourt_Interface::kSettlement, id)) Button1->setEnabled(true);
}

void TfrmFulePumps::AdvGlowButton9Click() {
  if (FuelList.IsEmpty() || !Cash) return;
  // No new poll starts while the transaction is being put on the sale. Every path that leaves the
  // screen open must start the timer again.
  Timer1->stop();
  const QString id = CurrentText("ILF_TRANSACTIONID");
  int onSale = 0;
  try {
    dmDBConnection->MainTransaction.StartTransaction();
    // The sale number is read from the database because the list may be older than another till's
    // link. This gives an early message; the check that decides is LinkToSale, during the save.
    onSale = fuel::SaleOf(dmDBConnection->QueltoDBConnection.Db(), id);
  } catch (const std::exception& e) {
    platform::ShowMessage("The pump transaction could not be read: " + Problem(e));
    Timer1->start();
    return;
  }
  if (onSale > 0) {
    platform::ShowMessage("This pump transaction is already on invoice " + QString::number(onSale));
    Timer1->start();
    return;
  }
  // The double serves only the description's text; the charge itself stays a Currency.
  const double quantity = FuelList.FieldValue("ILF_QUANTITY").toDouble();
  const QString description = fuel::FuelLineDescription(CurrentText("ILF_PUMPNUMBER"), CurrentText("ILF_DESCRIPTION"),
                                                         PlainNumber(FuelList.FieldValue("ILF_UNITPRICE")), quantity);
  const platform::Currency amount = platform::Currency::FromVariant(FuelList.FieldValue("ILF_AMOUNT"));
  // The line count from before the charge tells a failed save which lines to take back.
  const qsizetype lines = Cash->ProductsSold.size();
  if (!Add_Fuel_Charge(*Cash, description, amount)) {
    Timer1->start();
    return;
  }
  // The transaction is linked in the sale's own save: both are stored, or neither.
  Cash->Store.SaveRows = [this, id] {
    // The sale's id is read when the hook runs, not when it is set, so the link uses the id the
    // sale has during the save. The throw makes the save fail when another till was faster.
    if (!fuel::LinkToSale(dmDBConnection->QueltoDBConnection.Db(), id, Cash->opentable_ID_Var))
      throw ESaleStep("This pump transaction is already on another sale", "Add To Sale: " + id + " taken");
  };
  Cash->UpdateTableFlag = true;
  const bool saved = Cash->addProduct(true, false);
  Cash->UpdateTableFlag = false;
  // The hook must go after this save, or later saves of the sale would try to link this
  // transaction again.
  Cash->Store.SaveRows = nullptr;
  if (!saved) {
    // The fuel line goes with the save that failed.
    while (Cash->ProductsSold.size() > lines) Cash->ProductsSold.removeLast();
    Cash->UpdateTableFlag = true;
    Cash->ShowSale();
    Timer1->start();
    // If another till took the transaction, rereading the open list removes it from view.
    ReloadList();
    return;
  }
  Cash->ShowSale();
  close();
}

// ---- the sales screen's "Fuel" button ----

void TCashForm::btnFuelClick() {
  TfrmFulePumps& pumps = FulePumpsForm();
  // The same form serves whichever sales screen opens it, so Cash is set before each showing.
  pumps.Cash = this;
  pumps.ShowModal();
}
