/*
 * Leads the user through one fetch: choose a task, decide on its linked rows, report the
 * decisions, then bring the accepted quantities into stock. Open fills fFetch and fTasks,
 * cbImportsClick sets fTask, and ShowLinked reads the rows of that task into fLinked, which the
 * later steps use instead of the grid. Decide stores a flag and reloads through ShowLinked, so the
 * screen shows what the database holds. Button1Click starts the report and returns; the answer
 * arrives in UpdateDone, which enables the stock import of btnUpdateQtyClick.
 */
#include "pos/fiscal/ZRAImportsU.h"

#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <QtGui/QKeyEvent>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QHeaderView>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "pos/analysis/QtyImport.h"
#include "pos/core/DBLookupBox.h"
#include "pos/core/MainUnit.h"
#include "pos/fiscal/ZRAStockReport.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace {

// ShowLinked builds its rows in exactly this order, so the two must change together. ZRI_ID
// travels with the row but has no column in DBGrid2.
const QStringList kLinkedFields{"PRODUCTNAME", "ZRI_QTY", "BARCODE", "QUANTITY", "ZRI_ACCEPT", "ZRI_ID"};

QLabel* Caption(const QString& text, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  QFont f = l->font();
  f.setBold(true);
  l->setFont(f);
  return l;
}

TDBGrid* ReadOnlyGrid(const QString& name, QWidget* parent) {
  auto* g = new TDBGrid(parent);
  g->setObjectName(name);
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  g->verticalHeader()->setVisible(false);
  return g;
}

// Gives the text shown for a failed write. A lost link takes precedence over the exception's own
// message, whether the exception's type or the state of the connection reveals it. Exceptions from
// outside the platform library carry only what(), read as UTF-8.
QString Why(const std::exception& e) {
  const auto* pe = dynamic_cast<const platform::Exception*>(&e);
  const bool lost = dynamic_cast<const ELinkLost*>(&e) ||
                    (dmDBConnection && dmDBConnection->QueltoDBConnection.LinkLost());
  if (lost) return QString::fromLatin1(kLostLinkMessage);
  return pe ? pe->Message() : QString::fromUtf8(e.what());
}

}  // namespace

TfrmZRAImports::TfrmZRAImports(QWidget* owner) : platform::Form(owner, Qt::Dialog) {
  setObjectName("frmZRAImports");
  setWindowTitle("ZRA Imports");
  SetPosition(poScreenCenter);
  resize(1000, 640);
  auto* root = new QVBoxLayout(this);
  auto* panes = new QHBoxLayout;
  root->addLayout(panes, 1);

  auto* left = new QVBoxLayout;
  Label1 = Caption("ZRA Import List", this);
  left->addWidget(Label1);
  auto* filters = new QHBoxLayout;
  edtTaskCode = new QLineEdit(this);
  edtTaskCode->setObjectName("edtTaskCode");
  edtTaskCode->setPlaceholderText("Task Code");
  edtTaskCode->setToolTip("Task Code");
  edtProductName = new QLineEdit(this);
  edtProductName->setObjectName("edtProductName");
  edtProductName->setPlaceholderText("Item Name");
  edtProductName->setToolTip("Item Name");
  filters->addWidget(edtTaskCode);
  filters->addWidget(edtProductName);
  left->addLayout(filters);
  DBGrid1 = ReadOnlyGrid("DBGrid1", this);
  DBGrid1->SetDataSet(&ImportList);
  DBGrid1->Columns = {{"ZRI_ITEMNM", "Item Name", 180},     {"ZRI_QTY", "Qty", 60, TAlignment::taRightJustify},
                      {"ZRI_TASKCD", "Task Code", 90},      {"ZRI_DCLDE", "Decl. Date", 80},
                      {"ZRI_DCLNO", "Decl. No", 100},       {"ZRI_HSCD", "HS Code", 80},
                      {"ZRI_ITEMSEQ", "Item Seq", 60},      {"ZRI_IMPTITEMSTTSCD", "Status", 50},
                      {"ZRI_ORGNNATCD", "Origin", 50},      {"ZRI_EXPTNATCD", "Export Country", 90},
                      {"ZRI_PKG", "Package", 60},           {"ZRI_PKGUNITCD", "Pkg Unit", 60},
                      {"ZRI_QTYUNITCD", "Qty Unit", 60},    {"ZRI_TOTWT", "Total Wt", 70},
                      {"ZRI_NETWT", "Net Wt", 70},          {"ZRI_SPPLRN", "Supplier", 150},
                      {"ZRI_AGNTNM", "Agent", 120},         {"ZRI_INVCFCURAMT", "Invoice Amount", 90},
                      {"ZRI_INVCFCURCD", "Currency", 60},   {"ZRI_INVCFCUREXCRT", "Exchange Rate", 90},
                      {"ZRI_CREATED", "Fetched", 130},      {"ZRI_GUID", "Fetch", 260},
                      {"ZRI_ACCEPT", "Accepted", 60}};
  DBGrid1->RefreshGrid();
  left->addWidget(DBGrid1, 1);
  panes->addLayout(left, 1);

  auto* right = new QVBoxLayout;
  Label2 = Caption("Linked Items For Import", this);
  right->addWidget(Label2);
  cbImports = new QComboBox(this);
  cbImports->setObjectName("cbImports");
  cbImports->setPlaceholderText("Select import");
  right->addWidget(cbImports);
  DBGrid2 = ReadOnlyGrid("DBGrid2", this);
  DBGrid2->setSelectionMode(QAbstractItemView::SingleSelection);
  // The empty data set gets its field names before the grid is attached, so the columns below name
  // fields that exist even while no task is chosen.
  LinkedItems.SetData(kLinkedFields, {});
  DBGrid2->SetDataSet(&LinkedItems);
  DBGrid2->Columns = {{"PRODUCTNAME", "Item", 170},
                      {"ZRI_QTY", "Imp QTY", 70, TAlignment::taRightJustify},
                      {"BARCODE", "Item Code", 100},
                      {"QUANTITY", "In Stock", 70, TAlignment::taRightJustify},
                      {"ZRI_ACCEPT", "Accepted", 70}};
  DBGrid2->RefreshGrid();
  DBGrid2->horizontalHeader()->setStretchLastSection(true);
  DBGrid2->setContextMenuPolicy(Qt::CustomContextMenu);
  right->addWidget(DBGrid2, 1);
  Label3 = new QLabel("** ZRA items are linked based on product name", this);
  right->addWidget(Label3);
  panes->addLayout(right, 1);

  PopupMenu1 = new QMenu(this);
  Accept1 = PopupMenu1->addAction("Accept Item");
  Reject1 = PopupMenu1->addAction("Reject Item");
  Acceptall1 = PopupMenu1->addAction("Accept All");
  RejectAll1 = PopupMenu1->addAction("Reject All");

  auto* buttons = new QHBoxLayout;
  Cancel = new QPushButton("Close", this);
  Button3 = new QPushButton("Export", this);
  Button1 = new QPushButton("Update ZRA Imports", this);
  btnUpdateQty = new QPushButton("Import QTY Into System", this);
  Cancel->setObjectName("Cancel");
  Button3->setObjectName("Button3");
  Button1->setObjectName("Button1");
  btnUpdateQty->setObjectName("btnUpdateQty");
  for (QPushButton* b : {Cancel, Button3, Button1, btnUpdateQty}) b->setMinimumHeight(40);
  buttons->addWidget(Cancel);
  buttons->addWidget(Button3);
  buttons->addStretch(1);
  buttons->addWidget(Button1);
  buttons->addWidget(btnUpdateQty);
  root->addLayout(buttons);
  SetCancelButton(Cancel);
  // The stock import stays off until the authority has confirmed an update; UpdateDone turns it
  // on.
  btnUpdateQty->setEnabled(false);

  ShowFile = [](const QString& pFile) { QDesktopServices::openUrl(QUrl::fromLocalFile(pFile)); };

  connect(edtTaskCode, &QLineEdit::textChanged, this, [this] { edtTaskCodeChange(); });
  connect(edtProductName, &QLineEdit::textChanged, this, [this] { edtProductNameChange(); });
  // The activated signal comes only from the user's choice and also when the same entry is picked
  // again, which reloads the linked rows. Filling the box or setting its index in code does not
  // trigger it.
  connect(cbImports, &QComboBox::activated, this, [this](int) { cbImportsClick(); });
  // A scroll area reports this position in the coordinates of its viewport, so the viewport has to
  // map it; mapping through the grid would shift the menu by the header's height.
  connect(DBGrid2, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PopupMenu1->popup(DBGrid2->viewport()->mapToGlobal(p)); });
  connect(Accept1, &QAction::triggered, this, [this] { Accept1Click(); });
  connect(Reject1, &QAction::triggered, this, [this] { Reject1Click(); });
  connect(Acceptall1, &QAction::triggered, this, [this] { Acceptall1Click(); });
  connect(RejectAll1, &QAction::triggered, this, [this] { RejectAll1Click(); });
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(btnUpdateQty, &QPushButton::clicked, this, [this] { btnUpdateQtyClick(); });
  connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
  connect(Cancel, &QPushButton::clicked, this, [this] { CancelClick(); });
  DBGrid1->installEventFilter(this);
  DBGrid2->installEventFilter(this);
}

// The data sets are members and are destroyed before the base class deletes the child grids.
// Detaching them here keeps the grids from pointing at data sets that are gone.
TfrmZRAImports::~TfrmZRAImports() {
  DBGrid1->SetDataSet(nullptr);
  DBGrid2->SetDataSet(nullptr);
}

void TfrmZRAImports::FormShow() {
  // Opened once per showing: moving the window to another display keeps what the user chose.
  if (fOpened) return;
  fOpened = true;
  Open();
}

// Clearing fOpened makes the next showing load the newest fetch again, and dropping the lists
// keeps rows of the old fetch from appearing until then.
void TfrmZRAImports::FormClose() {
  fOpened = false;
  fFetch.reset();
  fTasks.clear();
  fLinked.clear();
  fTask = -1;
  ImportList.SetFiltered(false);
  ImportList.SetFilter(QString());
  ImportList.SetData({}, {});
  LinkedItems.SetData(kLinkedFields, {});
}

// Loads the newest fetch and its tasks. The old state is cleared before the first read, so when a
// read fails the box ends up without tasks and no step can run on rows of an earlier fetch.
void TfrmZRAImports::Open() {
  btnUpdateQty->setEnabled(false);
  fFetch.reset();
  fTasks.clear();
  fTask = -1;
  fLinked.clear();
  try {
    dmDBConnection->MainTransaction.StartTransaction();
    const QSqlDatabase db = dmDBConnection->QueltoDBConnection.Db();
    fFetch = zra::NewestImportFetch(db);
    QSqlQuery list = ExecSql(db, zra::kImportListSql, {fFetch ? fFetch->Guid : QString()});
    ImportList.LoadFrom(list);
    if (fFetch) fTasks = zra::ImportTasks(db, fFetch->Guid);
  } catch (const platform::Exception& e) {
    dmDBConnection->QueltoDBConnection.DropIfLost();
    ShowStoreReadFailure(e);
  }
  DBGrid1->RefreshGrid();
  cbImports->clear();
  for (const zra::RImportTask& t : fTasks) cbImports->addItem(t.Display, t.TaskCd);
  // No task is preselected, in line with fTask = -1: the user has to choose one before anything
  // can be reported or imported.
  cbImports->setCurrentIndex(-1);
  LinkedItems.SetData(kLinkedFields, {});
  DBGrid2->RefreshGrid();
}

// Setting the index in code does not emit activated, so the handler is called directly.
void TfrmZRAImports::ChooseTask(int pIndex) {
  cbImports->setCurrentIndex(pIndex);
  cbImportsClick();
}

void TfrmZRAImports::cbImportsClick() {
  const int index = cbImports->currentIndex();
  if (index < 0 || index >= fTasks.size()) return;
  fTask = index;
  // The filter follows the box's text: its change handler filters the left grid.
  edtTaskCode->setText(fTasks[index].TaskCd);
  // Setting the text the box already holds emits no textChanged. The direct call applies the
  // filter in that case too; with a new text it merely runs twice.
  edtTaskCodeChange();
  ShowLinked();
}

// Reads the linked rows of the chosen task again and refills the grid. If the read fails, fLinked
// stays empty and the grid is emptied with it, while fTask keeps the choice.
void TfrmZRAImports::ShowLinked() {
  // Remembered before the reload so that the user can go on deciding from the same place. With no
  // current row, row() is -1 and becomes 0.
  const int row = std::max(0, DBGrid2->currentIndex().row());
  fLinked.clear();
  if (fFetch && fTask >= 0) {
    try {
      dmDBConnection->MainTransaction.StartTransaction();
      fLinked = zra::LinkedItems(dmDBConnection->QueltoDBConnection.Db(), fFetch->Guid, fTasks[fTask].TaskCd);
    } catch (const platform::Exception& e) {
      dmDBConnection->QueltoDBConnection.DropIfLost();
      ShowStoreReadFailure(e);
    }
  }
  QList<QVariantList> rows;
  for (const zra::RLinkedItem& l : fLinked)
    rows << QVariantList{l.ProductName, l.ImpQty, l.Barcode, l.Quantity, l.Accept, l.ZriId};
  LinkedItems.SetData(kLinkedFields, rows);
  DBGrid2->RefreshGrid();
  // The list may have become shorter: from row 4 with three rows left, min(4, 2) selects the last
  // one.
  if (!fLinked.isEmpty()) SetCurrentLinkedRow(std::min(row, int(fLinked.size()) - 1));
}

void TfrmZRAImports::SetCurrentLinkedRow(int pRow) {
  DBGrid2->setCurrentIndex(DBGrid2->model()->index(pRow, 0));
}

// The filter narrows only the left list; the linked rows come from their own query and do not
// follow it. Without a main form the list stays unfiltered.
void TfrmZRAImports::edtTaskCodeChange() {
  if (MainForm) MainForm->Filter_Grid("ZRI_TASKCD", "=", edtTaskCode->text(), &ImportList, false);
}

void TfrmZRAImports::edtProductNameChange() {
  if (MainForm) MainForm->Filter_Grid("ZRI_ITEMNM", "=", edtProductName->text(), &ImportList, false);
}

// Stores one decision for the given ids and then reads the rows back, so that fLinked, which the
// report and the quantity file are built from, carries the new flags.
void TfrmZRAImports::Decide(const QList<int>& pIds, const QString& pAccept) {
  if (pIds.isEmpty()) return;
  try {
    zra::SetImportDecision(pIds, pAccept);
  } catch (const std::exception& e) {
    // Nothing of it was stored; the list stays as it was for the retry.
    platform::MessageDlg("The decision was not stored: " + Why(e), platform::MsgType::Error, platform::mbOK);
    return;
  }
  ShowLinked();
}

// An item linked through several codes puts its id in here several times, which SetImportDecision
// tolerates.
QList<int> TfrmZRAImports::AllLinkedIds() const {
  QList<int> ids;
  for (const zra::RLinkedItem& l : fLinked) ids << l.ZriId;
  return ids;
}

// The decision belongs to the imported item, not to the grid row. If item 7 is linked through two
// codes, accepting either row shows "yes" in both after the reload.
void TfrmZRAImports::Accept1Click() {
  const int row = DBGrid2->currentIndex().row();
  if (row >= 0 && row < fLinked.size()) Decide({fLinked[row].ZriId}, QStringLiteral("yes"));
}

void TfrmZRAImports::Reject1Click() {
  const int row = DBGrid2->currentIndex().row();
  if (row >= 0 && row < fLinked.size()) Decide({fLinked[row].ZriId}, QStringLiteral("no"));
}

void TfrmZRAImports::Acceptall1Click() { Decide(AllLinkedIds(), QStringLiteral("yes")); }

void TfrmZRAImports::RejectAll1Click() { Decide(AllLinkedIds(), QStringLiteral("no")); }

// An empty list passes this check, since it holds no undecided row. Both callers therefore test
// fLinked for emptiness themselves.
bool TfrmZRAImports::TaskChosenAndDecided() {
  if (fTask < 0) {
    platform::ShowMessage("Please select import");
    cbImports->showPopup();
    return false;
  }
  for (const zra::RLinkedItem& l : fLinked)
    if (l.Accept.isEmpty()) {
      platform::ShowMessage("Please set all accept flags");
      return false;
    }
  return true;
}

// Reports the decisions of the chosen task. Everything that needs the database is finished before
// the thread starts, so a failed read ends the step with nothing sent.
void TfrmZRAImports::Button1Click() {
  if (!MainForm || !MainForm->ZAR_Active) return;
  if (!TaskChosenAndDecided()) return;
  if (fLinked.isEmpty()) return;
  const R_ZambiaZRA_Auth auth = zra::ReportSettings(MainForm->ZAR_Auth);
  R_ZambiaZRA_POS element;
  try {
    dmDBConnection->MainTransaction.StartTransaction();
    zra::TZRAStockReport classes(dmDBConnection->QueltoDBConnection.Db());
    // The lambda holds classes by reference, which is sound because ImportDecisionsElement calls
    // it only while it runs and does not keep it.
    element = zra::ImportDecisionsElement(fTasks[fTask], fLinked,
                                          [&classes](const QString& c) { return classes.ItemClass(c); });
  } catch (const platform::Exception& e) {
    dmDBConnection->QueltoDBConnection.DropIfLost();
    ShowStoreReadFailure(e);
    return;
  }
  MainForm->gZRA_STID_Temp = -1;
  // One report at a time: the button waits for its answer.
  Button1->setEnabled(false);
  // The window may be destroyed before the answer comes. The QPointer is then null: a failure is
  // still shown to the user, a success passes silently.
  QPointer<TfrmZRAImports> self(this);
  T_ZambiaZRA_Thread::Start(QStringLiteral("updateImportItems"), auth, {element}, MainForm->TempFolder(),
                            QStringLiteral("-1"), QString(), [self](T_ZambiaZRA_Thread& t) {
                              const bool ok = t.gSuccess;
                              const QString message = t.gMessage;
                              if (self) self->UpdateDone(ok, message);
                              else if (!ok) platform::ShowMessage("Import Update: " + message);
                            });
}

// Takes the answer to the report. Button1 comes back in both outcomes, so a failed report can be
// sent again. A failure does not enable the stock import; after a success the user may start it at
// once or later with the button.
void TfrmZRAImports::UpdateDone(bool pSuccess, const QString& pMessage) {
  Button1->setEnabled(true);
  if (!pSuccess) {
    platform::ShowMessage("Import Update: " + pMessage);
    return;
  }
  btnUpdateQty->setEnabled(true);
  if (platform::MessageDlg("Update completed. Would you like to import qty into your system?",
                           platform::MsgType::Confirmation, platform::mbYesNo) == platform::mrYes)
    btnUpdateQtyClick();
}

// Writes the accepted quantities to a file and hands that file to the stock import. Both
// questions, the one on undecided rows and the confirmation, come before the file is written, so
// stopping at either leaves nothing behind.
void TfrmZRAImports::btnUpdateQtyClick() {
  if (!MainForm || !MainForm->ZAR_Active) return;
  if (!TaskChosenAndDecided()) return;
  if (platform::MessageDlg("Add imported qty to current in stock value?", platform::MsgType::Confirmation,
                           platform::mbYesNo) != platform::mrYes)
    return;
  const QString file = MainForm->TempFolder() + zra::ImportFileName(platform::Clock::Now());
  if (fLinked.isEmpty()) return;
  int written = 0;
  try {
    written = zra::WriteImportQuantityFile(file, fLinked);
  } catch (const platform::Exception& e) {
    platform::ShowMessage(e.Message());
    return;
  }
  MainForm->gZRA_STID_Temp = -1;
  // Only accepted items go into stock: with none accepted there is nothing to import.
  if (written == 0 || !QFileInfo::exists(file)) return;
  if (ShowFile) ShowFile(file);
  const int sheet = analysis::Import_Product_Qty(file, true, QStringLiteral("imported"));
  MainForm->gZRA_STID_Temp = sheet;
  // Only a positive result counts as a successful import. Otherwise the button stays enabled and
  // the user can try again.
  if (sheet > 0) {
    MainForm->RunZraTimer_Import->start();
    platform::ShowMessage("Update will run in background. You may close this window");
    // Keeps a second press from adding the same quantities to stock again; the next confirmed
    // update enables the button anew.
    btnUpdateQty->setEnabled(false);
  }
  // Read again because the import may have changed the "In Stock" values on display.
  ShowLinked();
}

void TfrmZRAImports::Button3Click() {
  if (!MainForm) return;
  MainForm->SelectAllRows(DBGrid1);
  MainForm->ClearCSVBOX();
  // The file is saved only when ExportToCSV reports success.
  if (MainForm->ExportToCSV(DBGrid1, "Imports", false, QString())) MainForm->SaveCSV_FILE("ImportList.CSV");
}

void TfrmZRAImports::CancelClick() {
  SetModalResult(platform::mrClose);
  close();
}

// Marks Delete as handled, whereupon eventFilter swallows the key and the grid never receives it.
// Other keys pass through.
void TfrmZRAImports::DBGrid1KeyDown(int pKey, bool& pHandled) {
  if (pKey == Qt::Key_Delete) pHandled = true;
}

void TfrmZRAImports::DBGrid2KeyDown(int pKey, bool& pHandled) {
  if (pKey == Qt::Key_Delete) pHandled = true;
}

bool TfrmZRAImports::eventFilter(QObject* watched, QEvent* event) {
  // Both grids send their events through here before handling them. Only key presses are looked
  // at; the rest goes on to the base class.
  if (event->type() == QEvent::KeyPress && (watched == DBGrid1 || watched == DBGrid2)) {
    bool handled = false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (watched == DBGrid1) DBGrid1KeyDown(key, handled);
    else DBGrid2KeyDown(key, handled);
    if (handled) return true;
  }
  return platform::Form::eventFilter(watched, event);
}
