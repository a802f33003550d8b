// The framing goods-received note and quotation screen: its controls, its lines and total, the save of a
// note as one write unit, its load and the save prompt. The A4 print-out is in FGoosUReport.cpp.
#include "pos/documents/StatementCommentU.h"
#include "pos/framing/FGoosU.h"
#include "pos/framing/FramingStore.h"

#include <QtGui/QKeyEvent>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Report.h"
#include "pos/clients/AddClientU.h"
#include "pos/clients/ViewClientU.h"
#include "pos/core/DBLookupBox.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/framing/QuickFindU.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

using platform::Currency;

namespace {

// Lists clients by id, with the given SQL expression as the text shown, so the same clients can be
// offered by company or by name. The expression becomes part of the statement itself, so it has to
// be fixed text from the code and not something typed in.
std::shared_ptr<TLookupSource> ClientSource(const QString& text) {
  return std::make_shared<TSqlLookupSource>(TSqlLookupSource::RStatement{
      "select C.CLIENTID, " + text + " from CLIENTDETAILS C", text, QStringLiteral("C.CLIENTID"), QString(), {},
      false});
}

// Offers only users whose UACTIVE is true. The coalesce calls are needed because in SQL a null
// first or last name would make the whole joined name null; trim then removes the blank left by a
// missing part.
std::shared_ptr<TLookupSource> StaffSource() {
  const QString text = QStringLiteral("trim(coalesce(U.FIRSTNAME, '') || ' ' || coalesce(U.LASTNAME, ''))");
  return std::make_shared<TSqlLookupSource>(TSqlLookupSource::RStatement{
      "select U.USERID, " + text + " from USERS U", text, QStringLiteral("U.USERID"),
      QStringLiteral("U.UACTIVE = true"), {}, false});
}

using framing::Store;

// A cell that was not written yet has no item in a QTableWidget, so it is read as empty text.
QString Cell(const QTableWidget* grid, int row, int col) {
  const QTableWidgetItem* item = grid->item(row, col);
  return item ? item->text() : QString();
}

// Writes into the item the cell already has, or makes one; the grid owns and deletes what setItem
// hands it.
void SetCell(QTableWidget* grid, int row, int col, const QString& text) {
  if (QTableWidgetItem* item = grid->item(row, col))
    item->setText(text);
  else
    grid->setItem(row, col, new QTableWidgetItem(text));
}

// The length is tested first because at(0) must not be called on an empty string.
bool IsEmptyLine(const QString& description) { return description.isEmpty() || description.at(0).isSpace(); }

void Info(const QString& text) { platform::MessageDlg(text, platform::MsgType::Information, platform::mbOK); }
void Warn(const QString& text) { platform::MessageDlg(text, platform::MsgType::Warning, platform::mbOK); }

// Only suggestions: both location boxes are editable, so a note may hold another place.
const QStringList kLocations = {"WORKSHOP", "MALL SHOP"};

}  // namespace

namespace framing {

// Sets commas from the right, so an insertion does not shift the places still to come. In
// "1234567.50" the point is at 7: the first comma goes in at 4, the next at 1, and -2 ends the
// loop, giving "1,234,567.50". The sign is taken off first, because "-123456.00" would otherwise
// become "-,123,456.00".
QString GroupedAmount(Currency amount) {
  QString text = amount.Format(2);
  const bool negative = text.startsWith('-');
  if (negative) text.remove(0, 1);
  for (int i = text.indexOf('.') - 3; i > 0; i -= 3) text.insert(i, ',');
  return negative ? "-" + text : text;
}

// Reads back what GroupedAmount writes: the commas are dropped, so "1,234.50" is parsed as
// "1234.50". The result is empty when the rest is not an amount.
std::optional<Currency> ReadAmount(const QString& text) {
  QString plain = text;
  plain.remove(',');
  return Currency::Parse(plain);
}

}  // namespace framing

// Builds and wires the controls but loads no data. The lists and first values come in FormShow,
// because QuoteFlag is set between construction and showing. The widgets are children of the form,
// which deletes them.
TFrameGRForm::TFrameGRForm(QWidget* owner)
    : platform::Form(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName("FrameGRForm");
  setWindowTitle("Goods Received Note");
  SetPosition(poScreenCenter);
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(6, 0, 6, 6);
  MainMenu = new QMenuBar(this);
  root->setMenuBar(MainMenu);
  ToolBar1 = new QToolBar(this);
  root->addWidget(ToolBar1);
  MainLabel = new QLabel("Goods Received Note", this);
  MainLabel->setObjectName("MainLabel");
  QFont f = MainLabel->font();
  f.setPointSize(f.pointSize() + 6);
  f.setBold(true);
  MainLabel->setFont(f);
  root->addWidget(MainLabel);

  auto* head = new QGridLayout;
  GRNLabel = new QLabel("GR No", this);
  GRNEdit = new QLineEdit(this);
  GRNEdit->setObjectName("GRNEdit");
  // Only shows the note's number, or "NEW"; the key that SaveNote works with is GRNID.
  GRNEdit->setReadOnly(true);
  DateLabel = new QLabel("Date", this);
  Date1 = new QDateEdit(platform::Clock::Date(), this);
  Date1->setObjectName("Date1");
  Date1->setCalendarPopup(true);
  StaffBox = new TDBLookupBox(this);
  StaffBox->setObjectName("StaffBox");
  NameBox = new TDBLookupBox(this);
  NameBox->setObjectName("NameBox");
  CompBox1 = new TDBLookupBox(this);
  CompBox1->setObjectName("CompBox1");
  NewClientB = new QPushButton("New client", this);
  NewClientB->setObjectName("NewClientB");
  ReceiveLabel = new QLabel("LOCATION RECEIVED AT :", this);
  ReceiveBox = new QComboBox(this);
  ReceiveBox->setObjectName("ReceiveBox");
  ToLabel = new QLabel("SEND TO :", this);
  ToBox = new QComboBox(this);
  ToBox->setObjectName("ToBox");
  for (QComboBox* c : {ReceiveBox, ToBox}) {
    c->setEditable(true);
    c->addItems(kLocations);
    // Filling an empty combo box selects its first entry. Without this line "WORKSHOP" would stand
    // in both boxes unasked, and the checks for a missing location in SaveNote would pass.
    c->setCurrentIndex(-1);
  }
  head->addWidget(DateLabel, 0, 0);
  head->addWidget(Date1, 0, 1);
  head->addWidget(GRNLabel, 0, 2);
  head->addWidget(GRNEdit, 0, 3);
  head->addWidget(new QLabel("done by staff member :", this), 1, 0);
  head->addWidget(StaffBox, 1, 1);
  head->addWidget(new QLabel("Client,", this), 2, 0);
  head->addWidget(NameBox, 2, 1);
  head->addWidget(new QLabel("or company", this), 2, 2);
  head->addWidget(CompBox1, 2, 3);
  head->addWidget(NewClientB, 2, 4);
  head->addWidget(ReceiveLabel, 3, 0);
  head->addWidget(ReceiveBox, 3, 1);
  head->addWidget(ToLabel, 3, 2);
  head->addWidget(ToBox, 3, 3);
  head->setColumnStretch(1, 1);
  head->setColumnStretch(3, 1);
  root->addLayout(head);

  auto* add = new QGridLayout;
  DescEdit = new QLineEdit(this);
  DescEdit->setObjectName("DescEdit");
  AmountEdit = new QLineEdit(this);
  AmountEdit->setObjectName("AmountEdit");
  AmountEdit->setMaximumWidth(140);
  AddB = new QPushButton("&Add", this);
  AddB->setObjectName("AddB");
  add->addWidget(new QLabel("DESCRIPTION", this), 0, 0);
  add->addWidget(new QLabel("AMOUNT", this), 0, 1);
  add->addWidget(DescEdit, 1, 0);
  add->addWidget(AmountEdit, 1, 1);
  add->addWidget(AddB, 1, 2);
  add->setColumnStretch(0, 1);
  root->addLayout(add);

  GGrid = new QTableWidget(this);
  GGrid->setObjectName("GGrid");
  // Cells cannot be edited in place, so the lines change only through methods that also keep the
  // total and Save_Flag up to date.
  GGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  GGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  GGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  GGrid->horizontalHeader()->hide();
  GGrid->verticalHeader()->hide();
  GGrid->setColumnCount(2);
  GGrid->setColumnWidth(0, 520);
  GGrid->setColumnWidth(1, 118);
  root->addWidget(GGrid, 1);
  // Has to come after the column count is set, because the heading cells need columns to go into.
  ClearGrid();

  auto* lower = new QHBoxLayout;
  DeleteB = new QPushButton("&Delete", this);
  DeleteB->setObjectName("DeleteB");
  ClearAllB = new QPushButton("&Clear All", this);
  ClearAllB->setObjectName("ClearAllB");
  TotalEdit = new QLineEdit(this);
  TotalEdit->setObjectName("TotalEdit");
  TotalEdit->setReadOnly(true);
  TotalEdit->setAlignment(Qt::AlignRight);
  TotalEdit->setMaximumWidth(140);
  PrintB = new QPushButton("&Print", this);
  PrintB->setObjectName("PrintB");
  CloseB = new QPushButton("Close", this);
  CloseB->setObjectName("CloseB");
  lower->addWidget(DeleteB);
  lower->addWidget(ClearAllB);
  lower->addStretch();
  lower->addWidget(new QLabel("TOTAL", this));
  lower->addWidget(TotalEdit);
  lower->addWidget(PrintB);
  lower->addWidget(CloseB);
  root->addLayout(lower);

  BuildMenus();
  connect(AddB, &QPushButton::clicked, this, [this] { AddLine(); });
  connect(DeleteB, &QPushButton::clicked, this, [this] { DeleteLine(); });
  connect(ClearAllB, &QPushButton::clicked, this, [this] { ClearAll(); });
  connect(PrintB, &QPushButton::clicked, this, [this] { Print(false); });
  connect(CloseB, &QPushButton::clicked, this, [this] { close(); });
  connect(NewClientB, &QPushButton::clicked, this, [this] { AddNewClient(); });
  // The two boxes show one client by name and by company. A choice in either one sets CID, which
  // is what gets saved, and moves the other box to the same key.
  NameBox->OnClick = [this] {
    CID = NameBox->KeyInt(0);
    CompBox1->SetKeyValue(NameBox->KeyValue());
    Save_Flag = true;
  };
  CompBox1->OnClick = [this] {
    CID = CompBox1->KeyInt(0);
    NameBox->SetKeyValue(CompBox1->KeyValue());
    Save_Flag = true;
  };
  StaffBox->OnClick = [this] { Save_Flag = true; };
  // Qt sends these signals for changes made by code as well. That is why NewNote, Read_GRNote and
  // FormShow reset Save_Flag after they have filled the controls.
  connect(Date1, &QDateEdit::dateChanged, this, [this] { Save_Flag = true; });
  for (QComboBox* c : {ReceiveBox, ToBox}) connect(c, &QComboBox::currentTextChanged, this, [this] { Save_Flag = true; });
  // Sends the key presses of these controls through eventFilter, which makes Enter move to the
  // next field.
  for (QWidget* w : std::initializer_list<QWidget*>{Date1, StaffBox, NameBox, CompBox1, ReceiveBox, ToBox, DescEdit,
                                                    AmountEdit})
    w->installEventFilter(this);
  resize(760, 600);
}

// Menu and toolbar entries lead to the same methods. The two helpers give each action an object
// name, by which it can be found, and connect it to its call.
void TFrameGRForm::BuildMenus() {
  auto action = [this](QMenu* menu, const QString& caption, const char* name, std::function<void()> run) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    connect(a, &QAction::triggered, this, run);
    return a;
  };
  QMenu* file = MainMenu->addMenu("File");
  // NewNote drops the current lines without a question, so the prompt comes first; Cancel or a
  // failed save leaves the note as it is.
  New1 = action(file, "New", "New1", [this] {
    if (SavePrompt()) NewNote();
  });
  Open1 = action(file, "Open", "Open1", [this] { QuickFind(); });
  Save1 = action(file, "Save", "Save1", [this] { SaveNote(); });
  PrintPreview1 = action(file, "Print Preview", "PrintPreview1", [this] { Print(true); });
  Print1 = action(file, "Print", "Print1", [this] { Print(false); });
  Exit1 = action(file, "Exit", "Exit1", [this] { close(); });
  QMenu* options = MainMenu->addMenu("Options");
  ADDnewClient1 = action(options, "ADD new Client", "ADDnewClient1", [this] { AddNewClient(); });
  EDITClient1 = action(options, "EDIT Client", "EDITClient1", [this] { EditClient(); });
  PrintOptions1 = action(options, "Print options", "PrintOptions1", [this] { PrintOptions(); });
  QMenu* view = MainMenu->addMenu("View");
  AllClients1 = action(view, "All Clients", "AllClients1", [this] { AllClients(); });

  auto tool = [this](const QString& caption, const char* name, std::function<void()> run) {
    QAction* a = ToolBar1->addAction(caption);
    a->setObjectName(name);
    a->setToolTip(caption);
    connect(a, &QAction::triggered, this, run);
    return a;
  };
  // Goes through the menu entry, so that the save prompt applies here too.
  NewTB = tool("New construction", "NewTB", [this] { New1->trigger(); });
  FindTB = tool("Quick find", "FindTB", [this] { QuickFind(); });
  SaveTB = tool("Save frame construction", "SaveTB", [this] { SaveNote(); });
  Separator1 = ToolBar1->addSeparator();
  PreviewTB = tool("Print Preview", "PreviewTB", [this] { Print(true); });
  PrintTB = tool("Print", "PrintTB", [this] { Print(false); });
  AddClientTB = tool("Add New Client", "AddClientTB", [this] { AddNewClient(); });
  CloseTB = tool("Close", "CloseTB", [this] { close(); });
}

// Dresses the form as a quotation or as a goods received note, then loads the lists and starts
// with an empty note. The order matters: NewNote clears the boxes, so the user is filled in after
// it, and Save_Flag is reset last, so that closing an untouched form asks nothing.
void TFrameGRForm::FormShow() {
  if (QuoteFlag) {
    DateLabel->move(7, DateLabel->y());
    Date1->setMinimumWidth(200);
    MainLabel->setText("Quotation");
    setWindowTitle("Quotation");
    ReceiveLabel->setText("QUOTATION FROM :");
    for (QWidget* w : std::initializer_list<QWidget*>{ToLabel, ToBox, GRNLabel, GRNEdit}) w->hide();
    // New, find and save do nothing for a quotation, because the methods behind them return early
    // when QuoteFlag is set.
    for (QAction* a : {NewTB, FindTB, SaveTB, Separator1}) a->setVisible(false);
  } else {
    MainLabel->setText("Goods Received Note");
    ReceiveLabel->setText("LOCATION RECEIVED AT :");
    GRNLabel->setText("GR No");
    for (QWidget* w : std::initializer_list<QWidget*>{ToLabel, ToBox}) w->show();
  }
  SetTotal();
  if (MainForm) MainForm->RefreshAllTables();
  StaffBox->SetSource(StaffSource());
  ReloadClientLists();
  NewNote();
  // Proposes the logged-in user as the staff member; another one can still be chosen.
  if (MainForm) StaffBox->SetKeyValue(MainForm->The_UserID);
  Save_Flag = false;
}

// Cancel at the prompt, or a save that did not succeed, keeps the form open.
void TFrameGRForm::FormCloseQuery(bool& CanClose) { CanClose = SavePrompt(); }

// Makes Enter walk through the form: date, staff, name, company, receive location, send-to
// location, description, amount. In the amount field it adds the line, and AddLine puts the focus
// back on the description, so lines can be typed one after another without the mouse. Returning
// true uses the key up, so that the control does not act on it as well.
bool TFrameGRForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return platform::Form::eventFilter(watched, event);
  const int key = static_cast<QKeyEvent*>(event)->key();
  if (key != Qt::Key_Return && key != Qt::Key_Enter) return platform::Form::eventFilter(watched, event);
  if (watched == AmountEdit) {
    AddLine();
    return true;
  }
  QWidget* next = nullptr;
  if (watched == Date1) next = StaffBox;
  else if (watched == StaffBox) next = NameBox;
  else if (watched == NameBox) next = CompBox1;
  else if (watched == CompBox1) next = ReceiveBox;
  else if (watched == ReceiveBox) next = ToBox->isVisible() ? static_cast<QWidget*>(ToBox) : DescEdit;
  else if (watched == ToBox) next = DescEdit;
  else if (watched == DescEdit) next = AmountEdit;
  if (!next) return platform::Form::eventFilter(watched, event);
  next->setFocus();
  return true;
}

// Escape on its own closes the form by the same call as the Close button; with a modifier it is
// passed on.
void TFrameGRForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  platform::Form::keyPressEvent(event);
}

// Called again after every client dialog, so that new or changed clients show up in both boxes.
void TFrameGRForm::ReloadClientLists() {
  CompBox1->SetSource(ClientSource(QStringLiteral("C.COMPANY")));
  NameBox->SetSource(ClientSource(
      QStringLiteral("trim(coalesce(C.FIRSTNAME, '') || ' ' || coalesce(C.LASTNAME, ''))")));
}

// Row 0 is the heading and the last row is kept blank for the next line. clearContents empties the
// heading too, so it is written again. Code that goes through the lines therefore starts at row 1.
void TFrameGRForm::ClearGrid() {
  GGrid->clearContents();
  GGrid->setRowCount(2);
  SetCell(GGrid, 0, 0, "DESCRIPTION");
  SetCell(GGrid, 0, 1, "AMOUNT");
}

// Empties the form for a note that is not stored yet. GRNID 0 is the mark of such a note: SaveNote
// then takes a new number instead of updating.
void TFrameGRForm::NewNote() {
  if (QuoteFlag) return;
  GRNID = CID = 0;
  ClearGrid();
  GRNEdit->setText("NEW");
  NameBox->Clear();
  CompBox1->Clear();
  StaffBox->Clear();
  Date1->setDate(platform::Clock::Date());
  DescEdit->clear();
  for (QComboBox* c : {ReceiveBox, ToBox}) {
    c->setCurrentIndex(-1);
    // The boxes are editable, so typed text that belongs to no entry has to be cleared as well as
    // the index.
    c->setEditText(QString());
  }
  // Clearing the date and location boxes may have set the flag through their signals, so it is
  // reset after them.
  Save_Flag = false;
  SetTotal();
}

// Collects description and amount from the grid, leaving out the heading, the blank last row and
// the rows that DeleteLine has emptied.
QList<std::pair<QString, QString>> TFrameGRForm::Lines() const {
  QList<std::pair<QString, QString>> lines;
  for (int r = 1; r < GGrid->rowCount(); ++r)
    if (!IsEmptyLine(Cell(GGrid, r, 0))) lines.append({Cell(GGrid, r, 0), Cell(GGrid, r, 1)});
  return lines;
}

// Adds the column up afresh each time instead of keeping a running sum. Blank or unreadable
// amounts add nothing: "1,200.00", "" and "50" give "1,250.00".
void TFrameGRForm::SetTotal() {
  Currency total;
  for (int r = 1; r < GGrid->rowCount(); ++r) {
    const QString text = Cell(GGrid, r, 1).trimmed();
    if (text.isEmpty()) continue;
    if (const std::optional<Currency> amount = framing::ReadAmount(text)) total += *amount;
  }
  TotalEdit->setText(framing::GroupedAmount(total));
}

void TFrameGRForm::AddLine() {
  if (DescEdit->text().trimmed().isEmpty()) {
    Info("Please enter description");
    DescEdit->setFocus();
    return;
  }
  const QString amount = AmountEdit->text().trimmed();
  // An amount may be left out, and SaveNote then stores 0; one that was typed has to be readable.
  if (!amount.isEmpty() && !framing::ReadAmount(amount)) {
    Info("Amount is not a currency value");
    return;
  }
  // Fills the blank last row and adds a new one below it. In an empty grid of two rows the line
  // goes into row 1 and the grid grows to three.
  const int row = GGrid->rowCount() - 1;
  SetCell(GGrid, row, 0, DescEdit->text().toUpper());
  SetCell(GGrid, row, 1, amount);
  GGrid->setRowCount(row + 2);
  Save_Flag = true;
  SetTotal();
  AmountEdit->clear();
  DescEdit->setFocus();
  // The description stays but is selected, so it can be used again or typed over.
  DescEdit->selectAll();
}

// The row is blanked and not removed, so the other rows keep their places; Lines and SetTotal pass
// over it. With nothing selected currentRow is -1, and the heading is 0, so both are treated like
// an empty row.
void TFrameGRForm::DeleteLine() {
  const int row = GGrid->currentRow();
  const QString description = row >= 1 ? Cell(GGrid, row, 0) : QString();
  if (IsEmptyLine(description)) {
    platform::MessageDlg("The row you selected is empty!", platform::MsgType::Confirmation, platform::mbOK);
    return;
  }
  if (platform::MessageDlg("Delete selected entry => \"" + description + "\"?", platform::MsgType::Confirmation,
                           platform::mbYesNo) == platform::mrNo)
    return;
  SetCell(GGrid, row, 0, QString());
  SetCell(GGrid, row, 1, QString());
  Save_Flag = true;
  SetTotal();
}

// Empties only the lines; client, staff, date and locations stay.
void TFrameGRForm::ClearAll() {
  if (platform::MessageDlg("Clear List?", platform::MsgType::Confirmation, platform::mbYesNo) != platform::mrYes) return;
  ClearGrid();
  Save_Flag = true;
  SetTotal();
}

// Checks the fields, asks its questions and then writes the note with all its lines in one unit.
// It returns true only when the note is stored. SavePrompt passes that result on, so a refused or
// failed save also stops the close, the new note or the search that led to it.
bool TFrameGRForm::SaveNote() {
  if (QuoteFlag) return false;
  if (MainForm) MainForm->RefreshAllTables();
  if (NameBox->Text().isEmpty() && CompBox1->Text().isEmpty()) {
    Warn("Please select client");
    NameBox->setFocus();
    return false;
  }
  const int staff = StaffBox->KeyInt(0);
  // KeyInt(0) gives 0 when no key is chosen, so text in the box is not enough without a user
  // behind it.
  if (StaffBox->Text().isEmpty() || staff == 0) {
    Warn("Please select staff member");
    StaffBox->setFocus();
    return false;
  }
  if (ReceiveBox->currentText().trimmed().isEmpty()) {
    Warn("Please indicate receive location");
    return false;
  }
  if (ToBox->currentText().trimmed().isEmpty()) {
    Warn("Please indicate send to location");
    return false;
  }
  // The questions come first, so that the unit below writes the note whole or not at all.
  bool stored = false;
  bool replaceUser = false;
  if (GRNID != 0) {
    if (platform::MessageDlg("'EDIT' Goods receive note " + QString::number(GRNID) + " now?",
                             platform::MsgType::Warning, platform::mbYesNo) != platform::mrYes)
      return false;
    try {
      QSqlQuery q = ExecSql(Store(), "select USERID from FGRNOTE where GRNOTEID = ?", {GRNID});
      // Stays false if the note is no longer in the store; the unit then saves it under a new
      // number.
      stored = q.next();
      // Asked only when the staff member differs from the stored one. Without a yes the old USERID
      // stays, while the rest of the note is still updated.
      if (stored && q.value(0).toInt() != staff)
        replaceUser = platform::MessageDlg("Change \"Received By\" to " + StaffBox->Text(), platform::MsgType::Warning,
                                           platform::mbYesNo) == platform::mrYes;
    } catch (const platform::Exception& e) {
      ShowStoreReadFailure(e);
      return false;
    }
  } else if (platform::MessageDlg("Save 'NEW' Goods receive note?", platform::MsgType::Confirmation,
                                  platform::mbYesNo) != platform::mrYes) {
    return false;
  }
  QList<std::pair<QString, QVariant>> lines;
  for (const auto& [description, amount] : Lines()) {
    // A blank amount is read as "0", so that the line is kept with an amount of zero.
    const std::optional<Currency> value = framing::ReadAmount(amount.trimmed().isEmpty() ? "0" : amount);
    lines.append({description, (value ? *value : Currency()).ToVariant()});
  }
  // The order has to match CLIENTID, RECEIVED, SENDTO, FDATE in both statements below, since the
  // values are bound by position.
  const QVariantList header{CID, ReceiveBox->currentText(), ToBox->currentText(), Date1->date().startOfDay()};
  int saved = 0;
  try {
    RunWriteUnit([&](const QSqlDatabase& db) {
      // Reset inside the unit, so that running the block again would not start from a number set
      // by an earlier run.
      saved = 0;
      if (stored) {
        QVariantList args = header;
        QString sql = "update FGRNOTE set CLIENTID = ?, RECEIVED = ?, SENDTO = ?, FDATE = ?";
        if (replaceUser) {
          sql += ", USERID = ?";
          args << staff;
        }
        args << GRNID;
        // No row changed means the note has gone in the meantime; saved stays 0 and the insert
        // below takes over.
        if (ExecSql(db, sql + " where GRNOTEID = ?", args).numRowsAffected() > 0) saved = GRNID;
      }
      if (!saved) {
        // A new note, or one removed by another till since it was opened.
        saved = int(NextGeneratorValue("FGRNOTE", db));
        QVariantList args{saved, staff};
        args << header;
        ExecSql(db, "insert into FGRNOTE (GRNOTEID, USERID, CLIENTID, RECEIVED, SENDTO, FDATE) values (?, ?, ?, ?, ?, ?)",
                args);
      }
      // The lines are replaced as a whole and not compared one by one. Each gets its number from
      // the generator in grid order, and Read_GRNote sorts by that number when it loads them.
      ExecSql(db, "delete from FGRNDESC where GRNOTEID = ?", {saved});
      for (const auto& [description, amount] : lines)
        ExecSql(db, "insert into FGRNDESC (GRNDESC, GRNOTEID, DESCRIPTION, AMOUNT) values (?, ?, ?, ?)",
                {NextGeneratorValue("FGRNDESC", db), saved, description, amount});
    });
  } catch (const platform::Exception& e) {
    // A lost connection gets its own message in place of the database error text.
    const bool lost = dmDBConnection && dmDBConnection->QueltoDBConnection.LinkLost();
    platform::MessageDlg("The goods received note was not saved. Please try again.\n" +
                             (lost ? ELinkLost().Message() : e.Message()),
                         platform::MsgType::Error, platform::mbOK);
    return false;
  }
  // The form's state changes only after the unit has succeeded. After a failure GRNID and
  // Save_Flag are as before, so the save can be tried again.
  GRNID = saved;
  GRNEdit->setText(QString::number(GRNID));
  Save_Flag = false;
  return true;
}

// Returns true when the caller may go on: nothing to save, the changes were saved, or the user
// answered No. Cancel and an unsuccessful save return false. A quotation is not stored, so it
// passes without a question.
bool TFrameGRForm::SavePrompt() {
  if (QuoteFlag || !Save_Flag) return true;
  const int answer = platform::MessageDlg("Do you want to Save the changes you made!", platform::MsgType::Confirmation,
                                          platform::mbYesNoCancel);
  if (answer == platform::mrCancel) return false;
  if (answer == platform::mrYes) return SaveNote();
  return true;
}

void TFrameGRForm::Read_GRNote(int GRN_ID) {
  try {
    const QSqlDatabase db = Store();
    QSqlQuery q = ExecSql(db, "select CLIENTID, USERID, RECEIVED, SENDTO, FDATE from FGRNOTE where GRNOTEID = ?",
                          {GRN_ID});
    // An unknown number leaves the note on the screen untouched, because the form is cleared only
    // after this check.
    if (!q.next()) return;
    // Has to come before the fields are filled, since it sets GRNID and CID back to 0 and empties
    // the grid.
    NewNote();
    GRNID = GRN_ID;
    GRNEdit->setText(QString::number(GRNID));
    CID = q.value(0).toInt();
    NameBox->SetKeyValue(CID);
    CompBox1->SetKeyValue(CID);
    StaffBox->SetKeyValue(q.value(1).toInt());
    ReceiveBox->setEditText(q.value(2).toString());
    ToBox->setEditText(q.value(3).toString());
    Date1->setDate(q.value(4).toDate());
    q.finish();
    QSqlQuery d = ExecSql(db, "select DESCRIPTION, AMOUNT from FGRNDESC where GRNOTEID = ? order by GRNDESC", {GRN_ID});
    while (d.next()) {
      // Fills the blank last row and adds another, as AddLine does, so that new lines can follow
      // the loaded ones.
      const int row = GGrid->rowCount() - 1;
      SetCell(GGrid, row, 0, d.value(0).toString());
      SetCell(GGrid, row, 1, framing::GroupedAmount(Currency::FromVariant(d.value(1))));
      GGrid->setRowCount(row + 2);
    }
  } catch (const platform::Exception& e) {
    ShowStoreReadFailure(e);
  }
  SetTotal();
  // Filling the date and locations has set the flag, but a note just loaded has no changes to
  // save.
  Save_Flag = false;
}

// Unsaved changes are settled before the search opens, and Cancel at that prompt stops it. The
// total is worked out again afterwards, whatever the search did to the lines.
void TFrameGRForm::QuickFind() {
  if (QuoteFlag || !SavePrompt()) return;
  TGRNFindForm finder(this, this);
  finder.ShowModal();
  SetTotal();
}

void TFrameGRForm::PrintOptions() {
  if (QuoteFlag) return;
  // The note's footer is one of the dialog's document footers.
  documents::ShowPrintOptions(this);
}

// Without a main form there is no user whose access could be checked, so nothing happens. The
// lists are loaded again afterwards so that the new client can be picked.
void TFrameGRForm::AddNewClient() {
  if (!MainForm || !MainForm->CheckAccess(32, MainForm->The_UserID, true)) return;
  clients::EditClient(0, this);
  MainForm->RefreshAllTables();
  ReloadClientLists();
}

void TFrameGRForm::EditClient() {
  if (!MainForm || !MainForm->CheckAccess(32, MainForm->The_UserID, true)) return;
  if (NameBox->Text().isEmpty() && CompBox1->Text().isEmpty()) {
    Info("Select a client first");
    return;
  }
  // The client in the name box counts; the key of the company box is the fallback when the name
  // box has none.
  clients::EditClient(NameBox->KeyInt(CompBox1->KeyInt(0)), this);
  ReloadClientLists();
}

void TFrameGRForm::AllClients() {
  if (!MainForm || !MainForm->CheckAccess(32, MainForm->The_UserID, true)) return;
  clients::ShowViewClients();
  ReloadClientLists();
}

namespace framing {

// Shows the form modally and returns when it is closed. QuoteFlag has to be set before ShowModal,
// because FormShow reads it to choose between the two layouts.
void ShowFrameGRForm(QWidget* owner, bool quote) {
  TFrameGRForm form(owner);
  form.QuoteFlag = quote;
  form.ShowModal();
}

}  // namespace framing
