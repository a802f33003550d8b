// The transactions list: its controls, showing and reloading, views, keys, the cell search, the column
// layout and the floor-plan program. Reopening is in ReOpenTableUReopen.cpp, corrections in
// ReOpenTableUCorrections.cpp.
#include "pos/documents/ReOpenTableU.h"

#include <QtCore/QFileInfo>
#include <QtCore/QSortFilterProxyModel>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QVBoxLayout>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "pos/core/DBGrid.h"
#include "pos/core/MainUnit.h"
#include "pos/core/RegistrySettings.h"
#include "pos/documents/FloorPlanChannel.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/sales/CashRounding.h"
#include "pos/sales/InPutKey3.h"
#include "pos/sales/KeyPadU.h"
#include "pos/sales/KeyboardU.h"
#include "pos/sales/SelectU.h"
#include "shared/DBConnectionModU.h"

using platform::Clock;

// Hooks start out empty and are filled in by other units. The buttons in this unit test a hook
// before calling it and show the "not available" message when it is unset, because calling an
// empty std::function throws.
std::function<int(TCashForm&, const RClientPickRequest&)> TReopenHooks::ShowClientPicker;
std::function<bool(TCashForm&, int)> TReopenHooks::Clone_OpenTable;
std::function<void(const QString&, bool, const QString&)> TReopenHooks::PrintOnlineOrder;
std::function<void(TPickATableForm&, const QString&)> TReopenHooks::ShowClientDocuments;
std::function<void(TPickATableForm&)> TReopenHooks::ShowStaffTransactions;
std::function<void(const QString&)> TReopenHooks::VetroLoyalty_GetMember;

// The controls must exist before FormCreate runs, since it puts images and colours on the buttons.
TPickATableForm::TPickATableForm(QWidget* owner) : Form(owner, Qt::Dialog) {
  setObjectName("PickATableForm");
  setWindowTitle("Transactions");
  setWindowState(Qt::WindowMaximized);
  BuildControls();
  FormCreate();
}

TPickATableForm::~TPickATableForm() = default;

// Creates the list page as index 0 of Pages; the key handling tests for that index, so it must
// stay the first page added. Layout comes first, then the popup menu, the signal connections and
// finally the row sets.
void TPickATableForm::BuildControls() {
  Pages = new QStackedWidget(this);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(4, 4, 4, 4);
  outer->addWidget(Pages);

  auto* page = new QWidget(Pages);
  Pages->addWidget(page);
  auto* row = new QHBoxLayout(page);
  row->setContentsMargins(0, 0, 0, 0);

  DBGrid1 = new QTableView(page);
  DBGrid1->setObjectName("DBGrid1");
  DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGrid1->verticalHeader()->setVisible(false);
  DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
  // The table view consumes keys such as Enter and Delete itself, so eventFilter has to see them
  // first.
  DBGrid1->installEventFilter(this);
  row->addWidget(DBGrid1, 1);

  auto* arrows = new QVBoxLayout;
  UpButton = new TAdvGlowButton(QString(), page);
  DownButton = new TAdvGlowButton(QString(), page);
  UpButton->setObjectName("UpButton");
  DownButton->setObjectName("DownButton");
  for (TAdvGlowButton* b : {UpButton, DownButton}) b->setFixedSize(56, 56);
  arrows->addWidget(UpButton);
  arrows->addStretch(1);
  arrows->addWidget(DownButton);
  row->addLayout(arrows);

  auto* side = new QGridLayout;
  side->setSpacing(4);
  row->addLayout(side);
  LCaption = new QLabel("Reopen invoice NO", page);
  NumEdit = new QLineEdit(page);
  NumEdit->setObjectName("NumEdit");
  NumEdit->setMinimumHeight(36);
  QFont big = NumEdit->font();
  big.setPointSize(big.pointSize() + 6);
  NumEdit->setFont(big);
  NumEdit->installEventFilter(this);
  // Captions are for the cashier, while the object names are fixed identifiers; change one without
  // the other.
  const auto button = [&](const char* name, const QString& caption) {
    auto* b = new TAdvGlowButton(caption, page);
    b->setObjectName(name);
    b->setMinimumSize(150, 44);
    return b;
  };
  Ok_Button = button("Ok_Button", "Open");
  AdvGlowButton14 = button("AdvGlowButton14", "Key");
  AdvGlowButton14->setToolTip("Select All");
  edtCaselot = button("edtCaselot", "Print Online Orders");
  AdvGlowButton23 = button("AdvGlowButton23", "View My Orders");
  AllButton = button("AllButton", "View All (F2)");
  Button1 = button("Button1", "FloorPlan");
  edtCellSearch = new QLineEdit("Cell Search", page);
  edtCellSearch->setObjectName("edtCellSearch");
  edtCellSearch->setMinimumHeight(32);
  edtCellSearch->installEventFilter(this);
  Button2 = button("Button2", "Search On Cell");
  BitBtn1 = button("BitBtn1", "Change Served by..");
  AdvGlowButton12 = button("AdvGlowButton12", "Edit T-Number");
  AdvGlowButton2 = button("AdvGlowButton2", "User Transactions");
  AdvGlowButton15 = button("AdvGlowButton15", "Quotes");
  AdvGlowButton25 = button("AdvGlowButton25", "Laybuy");
  for (TAdvGlowButton* b : {AdvGlowButton15, AdvGlowButton25}) b->setToolTip("Search For Client Invoice");
  AdvGlowButton1 = button("AdvGlowButton1", "Exit");

  int r = 0;
  side->addWidget(LCaption, r++, 0, 1, 2);
  side->addWidget(NumEdit, r++, 0, 1, 2);
  side->addWidget(Ok_Button, r, 0);
  side->addWidget(AdvGlowButton14, r++, 1);
  side->addWidget(AdvGlowButton23, r, 0);
  side->addWidget(AllButton, r++, 1);
  side->addWidget(Button1, r, 0);
  side->addWidget(edtCaselot, r++, 1);
  side->addWidget(edtCellSearch, r, 0);
  side->addWidget(Button2, r++, 1);
  side->addWidget(BitBtn1, r, 0);
  side->addWidget(AdvGlowButton12, r++, 1);
  side->addWidget(AdvGlowButton2, r, 0);
  side->addWidget(AdvGlowButton15, r++, 1);
  side->addWidget(AdvGlowButton25, r++, 0);
  side->setRowStretch(r++, 1);
  side->addWidget(AdvGlowButton1, r, 0, 1, 2);

  PopupMenu1 = new QMenu(this);
  // Takes a member function pointer and wraps it in a lambda, so the bool sent by triggered is
  // dropped and the handlers need no parameter.
  const auto item = [&](const char* name, const QString& caption, void (TPickATableForm::*handler)()) {
    QAction* a = PopupMenu1->addAction(caption);
    a->setObjectName(name);
    connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
  };
  item("ChangedServedby1", "Changed Served by...", &TPickATableForm::ChangedServedby1Click);
  item("ChangeCashDrawer1", "Change Cash Drawer", &TPickATableForm::ChangeCashDrawer1Click);
  item("ChangeTNumber1", "Change T-Number", &TPickATableForm::ChangeTNumber1Click);
  item("ChangePatrons1", "Change Patrons", &TPickATableForm::ChangePatrons1Click);
  item("LinkInvoicetonewaccount1", "Link Invoice to new account", &TPickATableForm::LinkInvoicetonewaccount1Click);
  item("ChangeCompany1", "Remove account details...", &TPickATableForm::ChangeCompany1Click);
  item("SaveColumnOrder1", "Save Column Order", &TPickATableForm::SaveColumnOrder1Click);
  item("ResetColumns1", "Reset Columns", &TPickATableForm::ResetColumns1Click);
  // A scroll area reports the position in viewport coordinates, so it is mapped from the viewport;
  // mapping from the grid itself would shift the menu by the height of the header.
  connect(DBGrid1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PopupMenu1->exec(DBGrid1->viewport()->mapToGlobal(p)); });

  const auto on = [this](QAbstractButton* b, void (TPickATableForm::*handler)()) {
    connect(b, &QAbstractButton::clicked, this, [this, handler] { (this->*handler)(); });
  };
  on(Ok_Button, &TPickATableForm::Ok_ButtonClick);
  on(AdvGlowButton14, &TPickATableForm::AdvGlowButton14Click);
  on(edtCaselot, &TPickATableForm::edtCaselotClick);
  on(AdvGlowButton23, &TPickATableForm::AdvGlowButton23Click);
  on(AllButton, &TPickATableForm::AllButtonClick);
  on(Button1, &TPickATableForm::Button1Click);
  on(Button2, &TPickATableForm::Button2Click);
  on(UpButton, &TPickATableForm::UpButtonClick);
  on(DownButton, &TPickATableForm::DownButtonClick);
  // These two buttons run the same handlers as the popup entries, so a change to either handler
  // affects both ways in.
  on(BitBtn1, &TPickATableForm::ChangedServedby1Click);
  on(AdvGlowButton12, &TPickATableForm::ChangeTNumber1Click);
  connect(AdvGlowButton2, &QAbstractButton::clicked, this, [this] {
    if (TReopenHooks::ShowStaffTransactions) TReopenHooks::ShowStaffTransactions(*this);
    else TMainForm::ScreenNotAvailable("User Transactions");
  });
  // Each lambda holds its own QString copy of the document type, because the loop variables are
  // gone by the time a button is pressed.
  for (auto [b, type] : {std::pair{AdvGlowButton15, "quote"}, std::pair{AdvGlowButton25, "laybuy"}})
    connect(b, &QAbstractButton::clicked, this, [this, type = QString(type)] {
      if (TReopenHooks::ShowClientDocuments) TReopenHooks::ShowClientDocuments(*this, type);
      else TMainForm::ScreenNotAvailable("Client documents");
    });
  connect(AdvGlowButton1, &QAbstractButton::clicked, this, &QWidget::close);
  connect(DBGrid1, &QAbstractItemView::clicked, this, [this] { DBGrid1CellClick(); });
  connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { DBGrid1DblClick(); });
  connect(NumEdit, &QLineEdit::returnPressed, this, [this] {
    if (Pages->currentIndex() == 0) Ok_ButtonClick();
  });

  // Four separate row sets: the user's own view, the till-wide view, "View All" and the online
  // orders. One is on the grid at a time, and fShown tells which. Being children of the form, they
  // are freed with it.
  ReopenTable_TempQ = new reopen::TReopenRows(this);
  OpenTableTempQ = new reopen::TReopenRows(this);
  Temp_OpenQ = new reopen::TReopenRows(this);
  qOnlineOrders = new reopen::TReopenRows(this);
  CellFilter = new QSortFilterProxyModel(this);
  // The filter sits in front of the own view alone. It matches the value under kClientRole in
  // column 0, not the displayed text, so the search does not look at what that column shows.
  CellFilter->setSourceModel(ReopenTable_TempQ);
  CellFilter->setFilterRole(reopen::TReopenRows::kClientRole);
  CellFilter->setFilterKeyColumn(0);
}

// Sets the starting state. Openers change gShowFloorPlan after construction and before ShowModal,
// so the false given here does not undo their choice.
void TPickATableForm::FormCreate() {
  gShowFloorPlan = false;
  StartDate = EndDate = Clock::Now();
  if (MainForm) {
    MainForm->Set_BtnImage(DownButton, "GLB_IMG_DOWN", false);
    MainForm->Set_BtnImage(UpButton, "GLB_IMG_UP", false);
    MainForm->Set_BtnImage(Ok_Button, "GLB_IMG_RIGHT", false);
    MainForm->Set_BtnImage(AllButton, "QLT_IMG_92", false);
    MainForm->Set_BtnImage(AdvGlowButton2, "QLT_IMG_93", false);
    MainForm->Set_BtnImage(AdvGlowButton1, "GLB_IMG_EXIT", false);
    MainForm->Set_BtnColors(AdvGlowButton14, false);
  }
  // While this stays false, FormClose treats the visit as ended without a reopen and clears the
  // user.
  freopen = false;
  gLinkAClient = false;
  fUpdateProductDB = false;
  gLinkClientOTID = -12;
}

// Nothing is inserted between the two parts, so theApplocation must end in a slash: "/opt/pos/"
// gives "/opt/pos/files/ReopenGrid.ini". Without a main form the path is relative.
QString TPickATableForm::GridFile() const {
  const QString home = MainForm ? MainForm->theApplocation : QString();
  return home + "files/ReopenGrid.ini";
}

// The list is filled before the floor plan starts, because a floor-plan message can open a
// transaction straight away.
void TPickATableForm::FormShow() {
  Reload();
  if (gShowFloorPlan) Button1Click();
}

// Brings the form back to its starting state: today's period, page 0, no client link in progress,
// the right view for this till and user, and the saved column layout. The database work is inside
// one try block, so a failed read still reaches the focus and filter steps at the end.
void TPickATableForm::Reload() {
  if (CashForm && CashForm->tmLock) CashForm->tmLock->stop();
  // Despite its name edtCaselot is a button, "Print Online Orders", and is hidden where neither
  // case lots nor online orders are active.
  edtCaselot->setVisible(MainForm && (MainForm->fCaseLotActive || MainForm->fOnlineOrderActive));
  ViewInt = 1;
  const QDate today = Clock::Date();
  StartDate = QDateTime(today, QTime(0, 0));
  // The period includes its end, so it runs to the last millisecond of the day, 23:59:59.999.
  EndDate = QDateTime(today, QTime(23, 59, 59, 999));
  Pages->setCurrentIndex(0);
  KeyPad_CompName = "NumEdit";
  if (MainForm && MainForm->ShowKeyPad) KeyPad_FormName = "PickATableForm";
  gLinkAClient = false;
  gLinkClientOTID = -12;
  try {
    if (MainForm) MainForm->RefreshAllTables();
    // In till mode "View All" is hidden and the ViewAll setting decides between the till-wide and
    // the own view. Otherwise the own view opens and the button appears for users with right 27.
    // AllButtonClick relies on this visibility as its permission check.
    if (MainForm && MainForm->FlagForTilMode) {
      AllButton->setVisible(false);
      if (RegReadBool(platform::Registry(), "CReg", "ViewAll")) {
        OpenTableTempQ->Open(reopen::TView::TillAll, 0);
        ShowSource(OpenTableTempQ);
      } else {
        OpenOwnView();
      }
    } else {
      OpenOwnView();
      AllButton->setVisible(MainForm && MainForm->CheckAccess(27, MainForm->The_UserID, false));
    }
    // Starts from the designed columns and lets a saved layout replace them, so the grid has
    // usable columns before anyone has saved an order.
    QList<TColumn> columns;
    for (const reopen::RColumnDesign& c : reopen::DesignColumns())
      columns << TColumn{c.Field, c.Title, c.Width, TAlignment::taLeftJustify};
    if (MainForm && QFileInfo::exists(GridFile())) {
      TDBGrid layout;
      layout.Columns = columns;
      MainForm->ReadColums(GridFile(), &layout);
      columns = layout.Columns;
    }
    // Widths are set on the model the grid holds at that moment, so a view must already have been
    // shown.
    ApplyColumns(columns);
    if (MainForm && (MainForm->fCaseLotActive || MainForm->fOnlineOrderActive)) {
      // Online orders take the place of the view opened above when there are some; with none, that
      // view stays. "View My Orders" leads back to the own view.
      qOnlineOrders->Open(reopen::TView::Online, 0);
      if (qOnlineOrders->Count() > 0) ShowSource(qOnlineOrders);
    }
  } catch (const platform::Exception& e) {
    // The list stays up, empty; the cashier can try again with "View My Orders".
    Say("The transactions could not be read. Please try again.\n" + e.Message());
  }
  // The column layout resets the grid: the first row is the current one again.
  if (fShown && fShown->Count() > 0 && !DBGrid1->currentIndex().isValid()) SelectRow(0);
  // Fills NumEdit from the selected row; the selectAll below then lets the first typed digit
  // replace that number instead of adding to it.
  ShowSelectedNumber();
  NumEdit->setFocus();
  NumEdit->selectAll();
  ShowPeriod();
  // Drops a cell search left from before, so the refreshed own view is not partly hidden.
  CellFilter->setFilterFixedString(QString());
}

// Open can throw platform::Exception and it is not caught here; callers wrap this in a try block.
// Access level 0 is used when there is no main form.
void TPickATableForm::OpenOwnView() {
  ReopenTable_TempQ->Open(reopen::TView::Own, MainForm ? MainForm->The_User_GrantAccess : 0);
  ShowSource(ReopenTable_TempQ);
}

// Keeps fShown and the grid's model in step: the own view goes through CellFilter, the others are
// attached directly. CurrentRow and SelectRow choose their index conversion by fShown, so do not
// call setModel on the grid elsewhere. A new model has no current row, hence the selection of the
// first.
void TPickATableForm::ShowSource(reopen::TReopenRows* rows) {
  fShown = rows;
  if (rows == ReopenTable_TempQ) DBGrid1->setModel(CellFilter);
  else DBGrid1->setModel(rows);
  if (rows->Count() > 0) SelectRow(0);
}

// Gives the same columns to all four row sets, so switching views keeps the layout. Both lists are
// assigned before ColumnsChanged, so a model is not announced with fields and titles that do not
// match.
void TPickATableForm::ApplyColumns(const QList<TColumn>& columns) {
  QStringList fields, titles;
  for (const TColumn& c : columns) {
    fields << c.FieldName;
    titles << c.Caption;
  }
  for (reopen::TReopenRows* m : {ReopenTable_TempQ, OpenTableTempQ, Temp_OpenQ, qOnlineOrders}) {
    m->Columns = fields;
    m->Titles = titles;
    m->ColumnsChanged();
  }
  for (int i = 0; i < columns.size(); ++i) DBGrid1->setColumnWidth(i, columns[i].Width);
}

// Returns null without a view or a current row. The result points into the shown row set, so use
// it at once and do not keep it across a reload. With a filter on, grid row 0 may be source row
// 17, which is why the index is mapped back first.
const reopen::RRow* TPickATableForm::CurrentRow() const {
  if (!fShown) return nullptr;
  QModelIndex i = DBGrid1->currentIndex();
  if (!i.isValid()) return nullptr;
  if (fShown == ReopenTable_TempQ) i = CellFilter->mapToSource(i);
  if (!i.isValid() || i.row() >= fShown->Count()) return nullptr;
  return &fShown->Row(i.row());
}

// Expects a row number of the row set, not of the grid. Out-of-range rows are ignored, and so is a
// row hidden by the filter, whose mapped index is invalid; the selection then stays as it was.
void TPickATableForm::SelectRow(int sourceRow) {
  if (!fShown || sourceRow < 0 || sourceRow >= fShown->Count()) return;
  QModelIndex i = fShown->index(sourceRow, 0);
  if (fShown == ReopenTable_TempQ) i = CellFilter->mapFromSource(i);
  if (!i.isValid()) return;
  DBGrid1->setCurrentIndex(i);
  DBGrid1->selectRow(i.row());
}

// Shows the table number in T-number mode and the transaction id otherwise. Without a current row
// NumEdit is left alone, so a number typed by hand survives an empty list.
void TPickATableForm::ShowSelectedNumber() {
  const bool tNum = CashForm && CashForm->GetTnumState();
  LCaption->setText(tNum ? "Reopen TABLE NO" : "Reopen invoice NO");
  const reopen::RRow* r = CurrentRow();
  if (!r) return;
  NumEdit->setText(tNum ? r->TableNumber : QString::number(r->OpenTableID));
}

void TPickATableForm::ShowPeriod() {
  // The staff page's period label belongs to that page.
}

void TPickATableForm::Say(const QString& text) { platform::ShowMessage(text); }

// ---- keys and mouse ----

void TPickATableForm::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  // Escape closes the form from whichever page is up; the keys below belong to the list page.
  if (key == Qt::Key_Escape) {
    close();
    return;
  }
  if (Pages->currentIndex() == 0) {
    // F2 ends here even when "View All" is hidden, so it has no other effect on this page.
    if (key == Qt::Key_F2) {
      if (AllButton->isVisible()) AllButtonClick();
      return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      Ok_ButtonClick();
      return;
    }
    // Moves from an edit field into the list. Once the grid has the focus, Down is left to it for
    // moving between rows.
    if (key == Qt::Key_Down && !DBGrid1->hasFocus()) {
      DBGrid1->setFocus();
      return;
    }
  }
  Form::keyPressEvent(event);
}

void TPickATableForm::keyReleaseEvent(QKeyEvent* event) {
  // While the cashier types in NumEdit the selected row must not overwrite the digits after each
  // key.
  if (!NumEdit->hasFocus()) ShowSelectedNumber();
  Form::keyReleaseEvent(event);
}

bool TPickATableForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == DBGrid1 && event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(event);
    // Swallows Delete so the grid does not react to it.
    if (k->key() == Qt::Key_Delete) return true;
    // These keys are handed to the form's own handler, and true is returned so the grid does not
    // process them a second time.
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Escape ||
        k->key() == Qt::Key_F2) {
      keyPressEvent(k);
      return true;
    }
  }
  if (watched == DBGrid1 && event->type() == QEvent::KeyRelease) {
    ShowSelectedNumber();
  }
  if ((watched == NumEdit || watched == edtCellSearch) && event->type() == QEvent::FocusIn) {
    auto* edit = static_cast<QLineEdit*>(watched);
    // Queued on purpose: the mouse press that gives the focus goes on to place the cursor, which
    // would undo a selection made right now.
    QMetaObject::invokeMethod(edit, &QLineEdit::selectAll, Qt::QueuedConnection);
  }
  // A tap on the search field opens the on-screen keyboard. The release is consumed here, so the
  // line edit does not see it.
  if (watched == edtCellSearch && event->type() == QEvent::MouseButtonRelease) {
    edtCellSearchClick();
    return true;
  }
  return Form::eventFilter(watched, event);
}

void TPickATableForm::DBGrid1CellClick() { ShowSelectedNumber(); }

void TPickATableForm::DBGrid1DblClick() {
  // The number of the clicked row has to be in NumEdit before the open, the same order
  // FloorPlanMessage follows.
  ShowSelectedNumber();
  Ok_ButtonClick();
}

// The first press without focus in the grid goes to row 0 and gives it the focus; later presses
// move one row up. On row 0, max(0, -1) keeps the selection there.
void TPickATableForm::UpButtonClick() {
  const int count = DBGrid1->model() ? DBGrid1->model()->rowCount() : 0;
  if (count == 0) return;
  if (DBGrid1->hasFocus() && DBGrid1->currentIndex().isValid()) {
    const int row = std::max(0, DBGrid1->currentIndex().row() - 1);
    DBGrid1->selectRow(row);
  } else {
    DBGrid1->selectRow(0);
    DBGrid1->setFocus();
  }
  ShowSelectedNumber();
}

void TPickATableForm::DownButtonClick() {
  QAbstractItemModel* m = DBGrid1->model();
  if (!m || m->rowCount() == 0) return;
  if (DBGrid1->hasFocus() && DBGrid1->currentIndex().isValid()) {
    int row = DBGrid1->currentIndex().row() + 1;
    // Rows are read in portions, so reaching the end asks for more before clamping. With 50 rows
    // read and row 49 current, row becomes 50: if more arrive, row 50 is selected, otherwise
    // min(50, 49) stays on 49.
    if (row >= m->rowCount() && m->canFetchMore(QModelIndex())) m->fetchMore(QModelIndex());
    DBGrid1->selectRow(std::min(row, m->rowCount() - 1));
  } else {
    DBGrid1->selectRow(0);
    DBGrid1->setFocus();
  }
  ShowSelectedNumber();
}

// ---- buttons ----

void TPickATableForm::Ok_ButtonClick() { OpenByNumber(); }

// Uses text as both starting value and result. Cancel returns false with text unchanged;
// confirming a blank entry also returns false, but text has then been replaced. Use it just after
// a true result.
bool TPickATableForm::AskKeyboard(const QString& caption, QString& text) {
  TfrmKeyboard keyboard(this);
  keyboard.setWindowTitle(caption);
  keyboard.gSetValue = text;
  if (keyboard.ShowModal() != platform::mrOk) return false;
  text = keyboard.Edit1->text();
  return !text.trimmed().isEmpty();
}

void TPickATableForm::AdvGlowButton14Click() {
  TfrmKeyboard keyboard(this);
  keyboard.setWindowTitle("Reopen table");
  // Fills in the number without opening it; the cashier still confirms with "Open" or Enter.
  if (keyboard.ShowModal() == platform::mrOk) NumEdit->setText(keyboard.Edit1->text());
}

void TPickATableForm::edtCaselotClick() {
  const reopen::RRow* r = CurrentRow();
  // The order number is derived from the row's table number. With no row selected an empty text
  // goes in, and an empty result leads to the message below.
  const QString order = reopen::OnlineOrderNumber(r ? r->TableNumber : QString());
  if (order.isEmpty()) {
    Say("Please select an order number");
    return;
  }
  if (TReopenHooks::PrintOnlineOrder) TReopenHooks::PrintOnlineOrder(order, true, "onlineorder");
  else TMainForm::ScreenNotAvailable("Online order print");
}

void TPickATableForm::AdvGlowButton23Click() {
  try {
    OpenOwnView();
  } catch (const platform::Exception& e) {
    Say("The transactions could not be read. Please try again.\n" + e.Message());
  }
  ShowSelectedNumber();
}

void TPickATableForm::AllButtonClick() {
  // The visible button stands for the permission set in Reload, so this check covers calls that do
  // not come from a click.
  if (!AllButton->isVisible()) return;
  try {
    if (MainForm) MainForm->RefreshAllTables();
    // If this throws, ShowSource is not reached and the grid keeps the view it had.
    Temp_OpenQ->Open(reopen::TView::All, 0);
    ShowSource(Temp_OpenQ);
  } catch (const platform::Exception& e) {
    Say("The transactions could not be read. Please try again.\n" + e.Message());
  }
  ShowSelectedNumber();
  NumEdit->setFocus();
  NumEdit->selectAll();
}

void TPickATableForm::Button1Click() {
  // The channel is created once per showing and listens before the program is started, so an early
  // message from it is not lost. The user id is passed as a function, which lets the channel read
  // the current user instead of the one at creation.
  if (!fFloorPlan) {
    fFloorPlan = new TFloorPlanChannel([] { return MainForm ? MainForm->The_UserID : 0; }, this);
    fFloorPlan->OnMessage = [this](qint64 w, qint64 l) { FloorPlanMessage(w, l); };
    fFloorPlan->Listen();
  }
  // As in GridFile, the program name is appended directly, so theApplocation must end in a slash.
  const QString program = (MainForm ? MainForm->theApplocation : QString()) + "QueltoFloorPlan";
  if (!MainForm || !MainForm->StartProgram(program, {"waiterMode"}))
    Say("The floor plan program could not be started");
}

void TPickATableForm::FloorPlanMessage(qint64 wParam, qint64 lParam) {
  // Two kinds of message share these parameters. With wParam 999999, lParam is a number to open in
  // this list; otherwise wParam is the user and lParam the table for a new sale, which is handed
  // to the home menu.
  if (wParam == 999999) {
    NumEdit->setText(QString::number(lParam));
    OpenByNumber();
    return;
  }
  // HomeMenu can be null, for example when the list was opened from the sales screen; the form
  // then just closes.
  if (HomeMenu) {
    HomeMenu->FloorPlanUser = int(wParam);
    // Keeps the low 32 bits of the 64-bit value: 0x100000005 gives table 5.
    HomeMenu->FloorPlanTBL = int(lParam & 0xFFFFFFFF);
    HomeMenu->tmNewFloorPlanSale->start();
  }
  close();
}

void TPickATableForm::edtCellSearchClick() {
  edtCellSearch->selectAll();
  TfrmKeyboard keyboard(this);
  keyboard.setWindowTitle("Cell Number");
  // Cancel leaves the search text and the current filter as they were.
  if (keyboard.ShowModal() != platform::mrOk) return;
  edtCellSearch->setText(keyboard.Edit1->text());
  Button2Click();
}

void TPickATableForm::Button2Click() {
  // A plain text match on the client column of the rows in hand: typed text is never part of a query.
  CellFilter->setFilterCaseSensitivity(Qt::CaseInsensitive);
  const QString text = edtCellSearch->text().trimmed();
  // Empty text matches every row, so searching with a blank field removes the filter.
  CellFilter->setFilterFixedString(text);
  // The filter only shows rows already read: read the rest of the own view while a filter is on.
  if (!text.isEmpty()) ReopenTable_TempQ->FetchAll();
  // The selection moves when the own view is on the grid and something matched; without a match
  // NumEdit keeps its number.
  if (fShown == ReopenTable_TempQ && CellFilter->rowCount() > 0) {
    DBGrid1->selectRow(0);
    ShowSelectedNumber();
  }
}

void TPickATableForm::SaveColumnOrder1Click() {
  if (!MainForm) return;
  TDBGrid layout;
  // ApplyColumns gives the row sets identical columns, so the own view's lists serve for whichever
  // view is shown.
  const QStringList& fields = ReopenTable_TempQ->Columns;
  const QStringList& titles = ReopenTable_TempQ->Titles;
  QHeaderView* header = DBGrid1->horizontalHeader();
  for (int visual = 0; visual < fields.size(); ++visual) {
    // Walking the visual positions records the order after dragging. If the third column was moved
    // to the front, visual 0 yields logical 2 and that field is saved first.
    const int logical = header->logicalIndex(visual);
    // The header answers -1 for a position it does not have; the check keeps that from being used
    // as a list index.
    if (logical < 0 || logical >= fields.size()) continue;
    layout.Columns << TColumn{fields[logical], titles.value(logical), DBGrid1->columnWidth(logical),
                              TAlignment::taLeftJustify};
  }
  MainForm->saveColums(GridFile(), &layout);
}

void TPickATableForm::ResetColumns1Click() {
  // Acts on the stored layout and not on the grid, so the columns on screen stay until the next
  // Reload.
  if (MainForm) MainForm->Del_Columns(GridFile());
}

void TPickATableForm::FormClose() {
  if (KeyPadF) KeyPadF->close();
  // Leaving without a reopen ends the user's session: the user is cleared first, then the home
  // menu checks again. After a reopen the user is kept for the sale.
  if (!freopen && MainForm) {
    try {
      MainForm->Clear_User();
      // Errors from these two calls are caught so that the filter and channel cleanup below still
      // runs.
      if (HomeMenu) HomeMenu->CheckPass();
    } catch (const std::exception&) {
      // The lock line is refreshed at the next tick of the home menu.
    }
  }
  CellFilter->setFilterFixedString(QString());
  delete fFloorPlan;
  // Reset so that a later press on "FloorPlan" creates a new channel instead of using the deleted
  // one.
  fFloorPlan = nullptr;
}

// ---- wiring ----

namespace {

// Starts with the widget itself and climbs its parents until it meets a home menu; null when there
// is none in the chain.
TSelectForm* HomeMenuOf(QWidget* w) {
  for (; w; w = w->parentWidget())
    if (auto* menu = qobject_cast<TSelectForm*>(w)) return menu;
  return nullptr;
}

}  // namespace

// Connects this list to the sales screen, the home menu and the key input form, which open it
// through hooks. Each opening builds a fresh list on the stack that lives until ShowModal returns,
// so no state carries over between visits.
void InstallReopenList() {
  // A removed sale takes the client-account payments booked for it along, in the remover's transaction.
  TNonStockHooks::check_Client_toremovePayment = [](const QString& id) {
    // Filled during the removal and written to the log afterwards; without a main form the rows
    // are dropped. An id that is not a number becomes 0 through toInt.
    QStringList logRows;
    reopen::RemoveClientPayments(dmDBConnection->QueltoDBConnection.Db(), id.toInt(), logRows);
    if (MainForm)
      for (const QString& row : logRows) MainForm->LogError(row, -1, "check_Client_toremovePayment");
  };
  // The sale on the screen stays as it is until a reopen has passed its checks (the list resets it then).
  TCashFormHooks::PickATable = [](TCashForm& cash) {
    // The options are set before ShowModal because showing the form already acts on them. From the
    // sales screen checkForSelect is false and no home menu is passed, unlike the two openers
    // below.
    TPickATableForm list(&cash);
    list.OpenTFlag = true;
    list.checkForSelect = false;
    list.ShowModal();
  };
  SelectLinks.ShowReopenList = [](TSelectForm& menu, bool showFloorPlan) {
    TPickATableForm list(&menu);
    list.OpenTFlag = true;
    list.checkForSelect = true;
    list.gShowFloorPlan = showFloorPlan;
    list.HomeMenu = &menu;
    list.ShowModal();
  };
  Input3Links.ShowReopenList = [](platform::Form& owner, bool showFloorPlan) {
    TPickATableForm list(&owner);
    list.OpenTFlag = true;
    list.checkForSelect = true;
    list.gShowFloorPlan = showFloorPlan;
    // The owner here can be some other form, so the home menu is looked up among its parents and
    // may be null.
    list.HomeMenu = HomeMenuOf(&owner);
    list.ShowModal();
  };
}
