/*
 * Runs the window that reopens, reprints and exports stock moves. Choosing a client or picking a
 * move from the history leads to ShowMove for the header and Get_Products for the rows.
 * Get_Products fills Lines, the data set behind the grid, and the totals and the printed note are
 * taken from what is loaded there, not from a second query. BookOutID and CID carry the current
 * move and client between the handlers; New_Book_OUt sets them once its row is committed, OpenMove
 * once it has found its row. Adding a product therefore needs one of those two to have succeeded
 * first.
 */
#include "pos/stockcounts/BookoutformU.h"
#include "pos/stockcounts/BookOutOpenU.h"

#include <QtCore/QLocale>
#include <QtCore/QUuid>
#include <QtGui/QAction>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/WaitCursor.h"
#include "pos/accounting/ClientDetails.h"
#include "pos/catalogue/InventorySetup.h"
#include "pos/catalogue/Unit1.h"
#include "pos/catalogue/ViewPUnit.h"
#include "pos/clients/AddClientU.h"
#include "pos/core/DBLookupBox.h"
#include "pos/core/GlowButton.h"
#include "pos/core/MainUnit.h"
#include "pos/core/ProgramPictures.h"
#include "pos/core/WriteUnit.h"
#include "pos/documents/InvoiceContent.h"
#include "pos/stockcounts/BookOutRepU.h"
#include "pos/stockcounts/LocationFormU.h"
#include "platform/Registry.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace {

using platform::Currency;

// Names, category and prices come from PRODUCT, not from the line, so an old move shows today's
// prices and its totals follow them. The inner join on PRODUCT leaves out lines whose product is
// gone; the left join on STOCKTAKES keeps a move without a stock sheet, with null stamps. The
// supplier is a subselect limited to the lowest RELATEDSUPPPID, because a plain join would repeat
// the line for a product with several suppliers and count it more than once in the totals.
const char* const kLineQuery =
    "select P.PRODUCTID, P.RETAILPRICE, P.COSTPRICE, P.PRODUCTNAME, P.CATEGORIE, I.QTY, I.MOVED, I.LOCATION, "
    "B.USERID, S.PROCESS_TIMESTAMP, S.DATE_STOCKTAKE, (select first 1 U.COMPANYNAME from RELATEDSUPPP R join "
    "SUPPLIER U on U.SUPPLIERID = R.SUPPLIERID where R.PRODUCTID = P.PRODUCTID order by R.RELATEDSUPPPID) as "
    "COMPANYNAME from BOOKOUTITEM I join PRODUCT P on P.PRODUCTID = I.PRODUCTID join BOOKOUT B on B.BOOKOUTID = "
    "I.BOOKOUTID left join STOCKTAKES S on S.STOCKTAKEID = B.STOCKTAKEID where I.BOOKOUTID = ? "
    "order by P.CATEGORIE, P.PRODUCTNAME";

// Totals are carried at four decimals and cut to two here, for display alone: 12.3456 shows as
// 12.35. Separators and currency symbol follow the default locale.
QString MoneyText(Currency c) {
  const QLocale locale;
  return locale.toCurrencyString(c.Rounded(2).ToDouble(), locale.currencySymbol(), 2);
}

// The C locale keeps the month names English ("Mar") whatever language the machine uses, unlike
// MoneyText. An invalid date gives an empty text.
QString DayText(const QDate& d) { return QLocale::c().toString(d, QStringLiteral("dd MMM yyyy")); }

// Null is an expected input: a move without a stock sheet has no stamps, and the note then shows
// blanks. Hours run from 00 to 23.
QString StampText(const QVariant& v) {
  return v.isNull() ? QString() : QLocale::c().toString(v.toDateTime(), QStringLiteral("dd/MM/yyyy hh:mm:ss"));
}

// A handler's database failure is told; it never reaches the event loop.
template <class F>
void Safely(F&& f) {
  // Catches platform::Exception and what derives from it; anything else passes through. After a
  // failure the rest of f is skipped but the caller carries on, so a result set inside f needs a
  // sensible value beforehand, as `open = false` in AddButtonClick.
  try {
    f();
  } catch (const platform::Exception& e) {
    ShowStoreReadFailure(e);
  }
}

QLabel* Caption(const QString& text, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  QFont f = l->font();
  f.setBold(true);
  l->setFont(f);
  return l;
}

TAdvGlowButton* Button(const QString& caption, const QString& picture, const QString& hint, QWidget* parent) {
  auto* b = new TAdvGlowButton(caption, parent);
  pictures::ShowOnButton(*b, picture);
  b->setToolTip(hint);
  b->setMinimumSize(120, 48);
  return b;
}

// `text` is an SQL expression pasted into the statement, so pass constants from the code and never
// typed input. Both client boxes use CLIENTID as their key, which is what lets SetClient give them
// the same value.
std::shared_ptr<TLookupSource> ClientSource(const QString& text) {
  return std::make_shared<TSqlLookupSource>(TSqlLookupSource::RStatement{
      "select C.CLIENTID, " + text + " from CLIENTDETAILS C", text, QStringLiteral("C.CLIENTID"), QString(), {},
      false});
}

}  // namespace

// The widgets get the form or a panel on it as parent, so Qt deletes them with the form and the
// pointer members need no delete.
TBookoutform::TBookoutform(QWidget* owner) : platform::Form(owner) {
  setObjectName("Bookoutform");
  setWindowTitle("Move stock");
  SetPosition(poScreenCenter);
  resize(900, 600);
  auto* root = new QVBoxLayout(this);
  MainMenu = new QMenuBar(this);
  root->setMenuBar(MainMenu);

  auto* top = new QHBoxLayout;
  TopPanel = new QLabel("Branch Transfer", this);
  TopPanel->setObjectName("TopPanel");
  QFont big = TopPanel->font();
  big.setBold(true);
  big.setPointSizeF(big.pointSizeF() * 1.6);
  TopPanel->setFont(big);
  top->addWidget(TopPanel, 1);
  SearchButton = Button("Search", "GLB_IMG_SEARCH", "Move history", this);
  PrintButton = Button("Print", "print", "Print the move note", this);
  ForwardButton = Button("Forward", "GLB_IMG_RIGHT", "Forward", this);
  top->addWidget(SearchButton);
  top->addWidget(PrintButton);
  top->addWidget(ForwardButton);
  root->addLayout(top);

  auto* info = new QGridLayout;
  BIDLabel = new QLabel("New", this);
  DateLabel = new QLabel(this);
  UserLabel = new QLabel(this);
  refLabel = new QLabel("new", this);
  const std::pair<const char*, QLabel*> fields[] = {
      {"Move No:", BIDLabel}, {"Date:", DateLabel}, {"Done by:", UserLabel}, {"Reference:", refLabel}};
  int column = 0;
  for (const auto& [text, label] : fields) {
    info->addWidget(Caption(text, this), 0, column++);
    label->setMinimumWidth(120);
    info->addWidget(label, 0, column++);
  }
  // Four caption and value pairs fill columns 0 to 7 and leave `column` at 8, so the stretch goes
  // to column 7, the reference text, which is the one that can grow long.
  info->setColumnStretch(column - 1, 1);
  root->addLayout(info);

  // The pickers of the layout, kept hidden: a move is opened, not started, here.
  auto* pickers = new QWidget(this);
  pickers->setObjectName("PickerPanel");
  auto* pick = new QHBoxLayout(pickers);
  pick->setContentsMargins(0, 0, 0, 0);
  CompBox1 = new TDBLookupBox(pickers);
  CompBox1->setObjectName("CompBox1");
  CompBox1->SetSource(ClientSource(QStringLiteral("C.COMPANY")));
  NameBox = new TDBLookupBox(pickers);
  NameBox->setObjectName("NameBox");
  // Joining text with a null gives null in SQL, so without the coalesce calls a client lacking a
  // first name would have no text at all. The trim removes the blanks that missing parts leave at
  // the ends.
  NameBox->SetSource(ClientSource(QStringLiteral(
      "trim(coalesce(C.COMPANY, '') || ' ' || coalesce(C.FIRSTNAME, '') || '  ' || coalesce(C.LASTNAME, ''))")));
  NewClientButton = new QPushButton("New", pickers);
  NewClientButton->setToolTip("Add new client");
  locationBox = new QComboBox(pickers);
  locationBox->setObjectName("locationBox");
  ViewLocationButton = new QPushButton("View", pickers);
  pick->addWidget(new QLabel("Company", pickers));
  pick->addWidget(CompBox1, 1);
  pick->addWidget(new QLabel("Name", pickers));
  pick->addWidget(NameBox, 1);
  pick->addWidget(NewClientButton);
  pick->addWidget(new QLabel("Location", pickers));
  pick->addWidget(locationBox, 1);
  pick->addWidget(ViewLocationButton);
  pickers->hide();
  root->addWidget(pickers);

  BookGrid = new TDBGrid(this);
  BookGrid->setObjectName("BookGrid");
  BookGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  BookGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  BookGrid->setSelectionMode(QAbstractItemView::ExtendedSelection);
  BookGrid->SetDataSet(&Lines);
  // The empty set already carries the field names of kLineQuery, so the grid columns below name
  // existing fields before any move is read. A field added to the query for the grid belongs in
  // this list too.
  Lines.SetData({"PRODUCTID", "RETAILPRICE", "COSTPRICE", "PRODUCTNAME", "CATEGORIE", "QTY", "MOVED", "LOCATION",
                 "USERID", "PROCESS_TIMESTAMP", "DATE_STOCKTAKE", "COMPANYNAME"},
                {});
  BookGrid->Columns = {{"QTY", "Qty", 60, TAlignment::taRightJustify},
                       {"PRODUCTNAME", "Item name", 240, TAlignment::taLeftJustify},
                       {"MOVED", "Moved", 60, TAlignment::taLeftJustify},
                       {"LOCATION", "Location", 110, TAlignment::taLeftJustify},
                       {"RETAILPRICE", "Retail", 90, TAlignment::taRightJustify, 2},
                       {"COSTPRICE", "Cost", 90, TAlignment::taRightJustify, 2},
                       {"CATEGORIE", "Category", 140, TAlignment::taLeftJustify}};
  BookGrid->RefreshGrid();
  root->addWidget(BookGrid, 1);

  auto* bottom = new QHBoxLayout;
  SuppBox = new QCheckBox("Show supplier", this);
  CostBox = new QCheckBox("Show &cost", this);
  // Hidden but still in use: Print1Click reads both check states. Unchecked, as they start, they
  // give a note with locations and without costs.
  SuppBox->hide();
  CostBox->hide();
  bottom->addWidget(SuppBox);
  bottom->addWidget(CostBox);
  bottom->addStretch(1);
  Edit2 = new QLineEdit(this);
  Edit3 = new QLineEdit(this);
  for (QLineEdit* e : {Edit2, Edit3}) {
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight);
    e->setMinimumWidth(130);
  }
  bottom->addWidget(Caption("Total retail", this));
  bottom->addWidget(Edit2);
  bottom->addWidget(Caption("Total cost", this));
  bottom->addWidget(Edit3);
  AddButton = Button("Add", "add", "Add product", this);
  // ShowMove brings the button out. The "Add product" menu entry stays reachable meanwhile, which
  // is why AddButtonClick makes its own checks.
  AddButton->hide();
  bottom->addWidget(AddButton);
  root->addLayout(bottom);

  QMenu* file = MainMenu->addMenu("File");
  New1 = file->addAction("New");
  ViewHistory1 = file->addAction("View History");
  Print1 = file->addAction("Print...");
  file->addSeparator();
  Exit1 = file->addAction("Exit");
  QMenu* edit = MainMenu->addMenu("Edit");
  Reference1 = edit->addAction("Reference");
  SetLocationtoMainStore1 = edit->addAction("Set Location to Main Store");
  QMenu* options = MainMenu->addMenu("Options");
  Addproduct1 = options->addAction("Add product");
  QMenu* exportMenu = options->addMenu("Export");
  Selectall1 = exportMenu->addAction("Select all");
  ExporttoCSV1 = exportMenu->addAction("Export to CSV");

  connect(AddButton, &QPushButton::clicked, this, [this] { AddButtonClick(); });
  connect(Addproduct1, &QAction::triggered, this, [this] { AddButtonClick(); });
  connect(SearchButton, &QPushButton::clicked, this, [this] { ViewHistory1Click(); });
  connect(ViewHistory1, &QAction::triggered, this, [this] { ViewHistory1Click(); });
  connect(PrintButton, &QPushButton::clicked, this, [this] { Print1Click(); });
  connect(Print1, &QAction::triggered, this, [this] { Print1Click(); });
  connect(ForwardButton, &QPushButton::clicked, this, [this] { close(); });
  connect(Exit1, &QAction::triggered, this, [this] { close(); });
  connect(New1, &QAction::triggered, this, [this] { New1Click(); });
  connect(Reference1, &QAction::triggered, this, [this] { Reference1Click(); });
  connect(SetLocationtoMainStore1, &QAction::triggered, this, [this] { SetLocationtoMainStore1Click(); });
  connect(Selectall1, &QAction::triggered, this, [this] { Selectall1Click(); });
  connect(ExporttoCSV1, &QAction::triggered, this, [this] { ExporttoCSV1Click(); });
  connect(NewClientButton, &QPushButton::clicked, this, [this] { NewClientButtonClick(); });
  connect(ViewLocationButton, &QPushButton::clicked, this, [this] { ViewLocationButtonClick(); });
  CompBox1->OnClick = [this] { CompBox1Click(); };
  NameBox->OnClick = [this] { NameBoxClick(); };
}

// Lines is a member and is destroyed before the QWidget base deletes the child widgets. Without
// this call the grid would for a while point at a data set that no longer exists.
TBookoutform::~TBookoutform() { BookGrid->SetDataSet(nullptr); }

// Starts the main transaction before handing out the connection, so reads made through here run
// inside it. Take the handle from here rather than from dmDBConnection directly.
QSqlDatabase TBookoutform::Db() const {
  dmDBConnection->MainTransaction.StartTransaction();
  return dmDBConnection->QueltoDBConnection.Db();
}

// isVisibleTo asks whether the box would show if the form did. It is false while the picker panel
// is hidden, so the list then stays empty and currentText is blank.
void TBookoutform::FormShow() {
  // The location list reads every sale header of the store: only a box someone can see is worth it.
  if (locationBox->isVisibleTo(this)) Safely([this] { LoadLocations(); });
}

// Db() has started the main transaction for the form's reads; closing hands the commit to the main
// form.
void TBookoutform::FormClose() {
  if (MainForm) MainForm->CommitWork();
}

void TBookoutform::LoadLocations() {
  // Read before the box is cleared, so a failing query leaves the old list in place.
  const QStringList names = stockcounts::StockLocationNames(Db());
  const QString chosen = locationBox->currentText();
  locationBox->clear();
  locationBox->addItem(QString());
  locationBox->addItems(names);
  // A location that has gone from the list gives -1 from findText, which max turns into 0, the
  // blank entry added first. So the choice falls back to the Main Store and not to some other
  // location.
  locationBox->setCurrentIndex(std::max(0, locationBox->findText(chosen)));
}

bool TBookoutform::Add_Product(const stockcounts::RMoveLine& pLine) {
  // An empty box text leaves the location to the service. Database errors and refusals pass on to
  // the caller, whose write unit has to end with them; do not swallow them here. The reload needs
  // a current move, so BookOutID -1 (fresh form) and 0 (after "New") skip it.
  const bool written = stockcounts::Add_Product(Db(), pLine, locationBox->currentText());
  // A request leaves the grid as it was.
  if (written && pLine.pStockTakeType != QLatin1String("stockRequest") && BookOutID >= 1) Get_Products(BookOutID);
  return written;
}

// Sets the header alone; the callers set BookOutID and CID and load the lines themselves. Without
// a main form the user's name stays blank.
void TBookoutform::ShowMove(int pID, const QDate& pDate, int pUserID, const QString& pReference) {
  BIDLabel->setText(QString::number(pID));
  DateLabel->setText(DayText(pDate));
  UserLabel->setText(MainForm ? MainForm->DoneBy(pUserID, false) : QString());
  refLabel->setText(pReference);
  AddButton->show();
}

// Prompt and checks come before the write unit, so a cancelled or refused reference writes nothing
// and leaves the current move as it was. Blanks alone count as empty, but an accepted reference is
// stored as typed, outer blanks included.
bool TBookoutform::New_Book_OUt(int pCID, int pStockTakeID) {
  QString reference;
  if (!platform::Dialogs::Instance().InputQuery("Transfer", "Enter Stock Transfer Reference", reference)) return false;
  if (reference.trimmed().isEmpty()) {
    platform::ShowMessage("Please enter reference");
    return false;
  }
  if (reference.size() > 200) {
    platform::ShowMessage("The reference can hold at most 200 characters");
    return false;
  }
  const int user = MainForm ? MainForm->The_UserID : 0;
  // Taken once, so that the stored date, time and due date and the label agree even when the
  // insert runs across midnight.
  const QDateTime now = platform::Clock::Now();
  int id = 0;
  try {
    RunWriteUnit([&](const QSqlDatabase& db) {
      TFDTable table(QStringLiteral("BOOKOUT"), &dmDBConnection->QueltoDBConnection);
      // The number is drawn before the insert because the row, the header and BookOutID all need
      // it; `id` lives outside the lambda to survive the unit.
      id = int(dmDBConnection->GetNextGenValue(&table, true));
      // Nine values fill the nine question marks in column order; the type, origin, supplier and
      // status are constants in the text. Qt writes a GUID's hex digits in lower case, so it is
      // upper-cased for storing.
      ExecSql(db,
              "insert into BOOKOUT (BOOKOUTID, STOCKTAKEID, BOOKOUTDATE, BOOKOUTTIME, CLIENTID, USERID, REFERENCE, "
              "BOOKOUT_TYPE, DATE_DUE, GUID, ORIGIN, SUPPLIERID, SUPPLIER, STATUS) values (?, ?, ?, ?, ?, ?, ?, "
              "'moved', ?, ?, 'user', -1, '', '')",
              {id, pStockTakeID, now.date(), now.time(), pCID, user, reference, now,
               QUuid::createUuid().toString(QUuid::WithBraces).toUpper()});
    });
  } catch (const platform::Exception& e) {
    ShowStoreReadFailure(e);
    return false;
  }
  // Reached after the write unit has succeeded. Setting these earlier would leave the form on a
  // move that does not exist if the insert failed.
  BookOutID = id;
  CID = pCID;
  ShowMove(id, now.date(), user, reference);
  // The move is already stored, so a failure to read its lines is reported but the result stays
  // true.
  Safely([&] { Get_Products(id); });
  return true;
}

// The row is looked up before anything on the form changes, so an unknown number returns false
// with the earlier move still shown.
bool TBookoutform::OpenMove(int pBookOutID) {
  QSqlQuery q = ExecSql(Db(), "select BOOKOUTDATE, USERID, REFERENCE, CLIENTID from BOOKOUT where BOOKOUTID = ?",
                        {pBookOutID});
  if (!q.next()) return false;
  const QDate date = q.value(0).toDate();
  const int user = q.value(1).toInt(), client = q.value(3).toInt();
  const QString reference = q.value(2).toString();
  // The values were copied out above because they cannot be read after finish, which frees the
  // cursor before the next statements run on the connection.
  q.finish();
  BookOutID = pBookOutID;
  ShowMove(pBookOutID, date, user, reference);
  locationBox->setCurrentIndex(-1);
  CID = client;
  // Shows the client without going through ClientChosen, which would ask for a reference and write
  // a new move.
  SetClient(client);
  Get_Products(pBookOutID);
  return true;
}

// Replaces the rows but does not set BookOutID, so callers keep the two in step. The selection is
// cleared because it belonged to the old rows, and the totals come last because they are summed
// from the newly loaded Lines.
void TBookoutform::Get_Products(int BID) {
  QSqlQuery q = ExecSql(Db(), kLineQuery, {BID});
  Lines.LoadFrom(q);
  BookGrid->ClearSelection();
  BookGrid->RefreshGrid();
  Set_retailAndCost();
}

// Sums price times quantity, with MOVED giving the sign. Three units at 10.50 "in" add 31.50, two
// at 4.25 "out" take off 8.50, and the retail total is 23.00. More going out than in gives a
// negative total.
void TBookoutform::Get_retailAndCost(QString& Retail, QString& Cost, TDBGrid* TheGrid) {
  TClientDataSet* data = TheGrid ? TheGrid->DataSet() : nullptr;
  // Tests for fields, not rows: a set that has its columns but no lines goes on and yields zero
  // amounts, not empty texts.
  if (!data || data->FieldNames().isEmpty()) {
    Retail.clear();
    Cost.clear();
    return;
  }
  const int moved = data->FieldIndex("MOVED"), retail = data->FieldIndex("RETAILPRICE");
  const int cost = data->FieldIndex("COSTPRICE"), qty = data->FieldIndex("QTY");
  Currency retailTotal, costTotal;
  data->DisableControls();
  for (int row = 0; row < data->RecordCount(); ++row) {
    const Currency units = Currency::FromDouble(data->Value(row, qty).toDouble());
    // Each product is brought to four decimals before it is summed: 1.2345 times 0.25 is 0.308625
    // and counts as 0.3086. Rounding to cents waits for MoneyText, so small differences do not
    // pile up over many lines.
    const Currency r = (Currency::FromVariant(data->Value(row, retail)) * units).Rounded(4);
    const Currency c = (Currency::FromVariant(data->Value(row, cost)) * units).Rounded(4);
    const bool in = data->Value(row, moved).toString() == QLatin1String("in");
    retailTotal = (in ? retailTotal + r : retailTotal - r).Rounded(4);
    costTotal = (in ? costTotal + c : costTotal - c).Rounded(4);
  }
  data->EnableControls();
  Retail = MoneyText(retailTotal);
  Cost = MoneyText(costTotal);
}

// Print1Click copies these two texts onto the note, so they have to be refreshed whenever Lines
// changes.
void TBookoutform::Set_retailAndCost() {
  QString retail, cost;
  Get_retailAndCost(retail, cost, BookGrid);
  Edit2->setText(retail);
  Edit3->setText(cost);
}

void TBookoutform::SetClient(int pCID) {
  CompBox1->SetKeyValue(pCID);
  NameBox->SetKeyValue(pCID);
}

// Both client boxes end here, so picking in one also updates the other. Client 0 stands for none
// and starts no move; -1 says the new move belongs to no stock sheet.
void TBookoutform::ClientChosen(int pCID) {
  CID = pCID;
  SetClient(pCID);
  if (CID != 0) New_Book_OUt(CID, -1);
}

void TBookoutform::CompBox1Click() { ClientChosen(CompBox1->KeyInt(0)); }

void TBookoutform::NameBoxClick() { ClientChosen(NameBox->KeyInt(0)); }

void TBookoutform::AddButtonClick() {
  bool open = false;
  // Asks the store rather than trusting BookOutID. A failed read leaves `open` false, so the
  // handler stops there as well.
  Safely([&] { open = ExecSql(Db(), "select 1 from BOOKOUT where BOOKOUTID = ?", {BookOutID}).next(); });
  if (!open) {
    platform::ShowMessage("Please select a client and enter a reference");
    return;
  }
  const QString location = locationBox->currentText().trimmed();
  // The question is put only for a blank location, and anything but Yes ends the handler. With the
  // pickers hidden the location is blank, so this is the usual path.
  if (location.isEmpty() &&
      platform::MessageDlg("Location has not been set. \nStock Movement will be applied to Main Store\nWould you "
                           "like to continue?",
                           platform::MsgType::Confirmation, platform::mbYesNo) != platform::mrYes)
    return;
  // isHidden tells whether the button itself was hidden, which also holds back the menu entry that
  // shares this handler.
  if (AddButton->isHidden()) return;
  if (CID == 0) {
    platform::ShowMessage("Please select a client");
    return;
  }
  // Upper-casing makes the test ignore case, so "Main Store" is refused too. That location is
  // expressed by leaving the box blank.
  if (location.toUpper() == QLatin1String("MAIN STORE")) {
    platform::ShowMessage("Please use stock take screen or leave blank. Location can not be selected");
    return;
  }
  TPriceListForm finder(this);
  finder.AddProductFlag = false;
  finder.Book_Out_Flag = true;
  finder.ShowModal();
  // Sums Lines as it stands after the finder closes; rereading the rows is the part of
  // Add_Product.
  Set_retailAndCost();
}

// Writes nothing. The new row comes later, when a client is chosen and New_Book_OUt gets a
// reference. BookOutID 0 matches no move until then, so adding a product is turned away.
void TBookoutform::New1Click() {
  BookOutID = 0;
  CID = 0;
  BIDLabel->setText("N\\A");
  DateLabel->setText("N\\A");
  UserLabel->setText("N\\A");
  refLabel->setText("new");
  CompBox1->Clear();
  NameBox->Clear();
  locationBox->setCurrentIndex(-1);
  platform::ShowMessage("Please select a client");
}

void TBookoutform::ViewHistory1Click() {
  TBookoutOpenForm history(this);
  if (history.ShowModal() != platform::mrOk) return;
  OpenMove(history.CurrentMoveID());
}

void TBookoutform::Reference1Click() {
  QString reference = refLabel->text();
  if (!platform::Dialogs::Instance().InputQuery("Reference", "Stock move reference", reference)) return;
  if (reference.size() > 200) {
    platform::ShowMessage("The reference can hold at most 200 characters");
    return;
  }
  int changed = 0;
  try {
    // The label is changed after this unit has succeeded, so it never shows a reference that
    // failed to store.
    RunWriteUnit([&](const QSqlDatabase& db) {
      changed = ExecSql(db, "update BOOKOUT set REFERENCE = ? where BOOKOUTID = ?", {reference, BookOutID})
                    .numRowsAffected();
    });
  } catch (const platform::Exception& e) {
    ShowStoreReadFailure(e);
    return;
  }
  // Without a current move the update matches no row and the label keeps its text. Qt reports -1
  // when it cannot tell the count, which is also treated as no change.
  if (changed > 0) refLabel->setText(reference);
}

// With no entry selected currentText is empty, which means the Main Store to both AddButtonClick
// and the service.
void TBookoutform::SetLocationtoMainStore1Click() { locationBox->setCurrentIndex(-1); }

void TBookoutform::NewClientButtonClick() {
  if (!MainForm || !MainForm->CheckAccess(32, MainForm->The_UserID, true)) return;
  const std::optional<int> client = clients::EditClient(0, this);
  if (!client) return;
  // Setting the key does not start a move, so the click handler is called by hand: a newly added
  // client goes straight on to the reference prompt, as if picked from the box.
  NameBox->SetKeyValue(*client);
  NameBoxClick();
}

void TBookoutform::ViewLocationButtonClick() {
  stockcounts::ShowProductLocations(this, -1);
  // A location added there can be chosen here at once.
  if (locationBox->isVisibleTo(this)) Safely([this] { LoadLocations(); });
}

void TBookoutform::Selectall1Click() {
  if (MainForm) MainForm->SelectAllRows(BookGrid);
}

void TBookoutform::ExporttoCSV1Click() {
  if (!MainForm) return;
  // Cleared first so that this export starts from an empty box; the file is saved only when
  // ExportToCSV returns true. The heading is put together from the header labels.
  MainForm->ClearCSVBOX();
  if (MainForm->ExportToCSV(BookGrid,
                            "Move no: " + BIDLabel->text() + " " + DateLabel->text() + " Reference: " + refLabel->text() +
                                " Done by: " + UserLabel->text(),
                            false, QString()))
    MainForm->SaveCSV_FILE("MovedStock.CSV");
}

void TBookoutform::Print1Click() {
  if (CompBox1->Text().isEmpty() && NameBox->Text().isEmpty()) {
    platform::MessageDlg("Customer details are not available", platform::MsgType::Information, platform::mbOK);
    return;
  }
  if (Lines.IsEmpty() || !MainForm) return;
  Safely([this] {
    const QSqlDatabase db = Db();
    // RecNo counts from 1 and rows from 0, so record 3 is row 2, and max keeps a RecNo of 0 on the
    // first row. The user and the two stamps read through `field` belong to the move, not the
    // line, so any row gives the same values.
    const int row = std::max(0, Lines.RecNo() - 1);
    const auto field = [&](const char* name) { return Lines.Value(row, Lines.FieldIndex(name)); };
    TBookOutReport note;
    note.ShowSupplier = SuppBox->isChecked();
    note.ShowCost = CostBox->isChecked();
    note.MoveNumber = BIDLabel->text();
    note.CreatedDate = StampText(field("DATE_STOCKTAKE"));
    note.ProcessDate = StampText(field("PROCESS_TIMESTAMP"));
    note.DoneBy = MainForm->DoneBy(field("USERID").toInt(), false);
    note.Reference = refLabel->text();
    note.RetailTotal = Edit2->text();
    note.CostTotal = Edit3->text();
    note.Company = MainForm->Get_CompInfo("Company");
    note.Printed = platform::Clock::Now();
    // The company box's client is used, the name box's if the first has none, and 0 if neither has
    // one.
    get_client_Details(db, true, true, CompBox1->KeyInt(NameBox->KeyInt(0)), note.ClientDetails);
    note.Letterhead = LoadMyAddress1([](const QString& f) { return MainForm->Get_CompInfo(f); }, platform::Registry(),
                                     false, MainForm->ZAR_Active);
    int index = -1;
    QString printer;
    // The index is checked against the list before use. If no printer is set for "inv_p" or the
    // index is out of range, PrinterName stays empty and the default printer is used.
    if (MainForm->getOverloadedPrinterIndex(index, "inv_p", printer) && index >= 0 && index < MainForm->ListBox1.size())
      note.PrinterName = MainForm->ListBox1[index];
    note.Prepare(db, Lines).ShowPreview();
  });
}

namespace stockcounts {

// Has to run before the inventory screen calls this hook. The form lives for one modal call, so
// each opening starts without a current move.
void InstallMoveStock() {
  inventory::TInventoryScreens::ShowBookOut = [](TViewPForm& owner) {
    TBookoutform form(&owner);
    form.ShowModal();
  };
}

}  // namespace stockcounts
