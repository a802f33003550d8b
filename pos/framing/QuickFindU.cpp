/*
 * Provides two finder windows, one for framing jobs and one for goods-received notes, with the
 * queries and deletes behind them. Each finder loads the rows of a period, at first the current
 * month, into a data set shown in its grid. Searches then filter that loaded set through MainForm,
 * except the phrase search, which queries the store again. Clicking a row copies its number into
 * the number field, and opening works from that field, handing the number to the form given at
 * construction. Deletes run in a write unit, after which the list is loaded again.
 */
#include "pos/framing/QuickFindU.h"
#include "pos/framing/FramingStore.h"

#include <QtGui/QKeyEvent>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

#include "platform/Clock.h"
#include "platform/Currency.h"
#include "platform/Dialogs.h"
#include "platform/WaitCursor.h"
#include "pos/core/DBLookupBox.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/framing/FGoosU.h"
#include "pos/framing/FramesU.h"
#include "pos/framing/TopFrClients.h"
#include "pos/settings/SelectDateU.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

using platform::Currency;
using platform::MsgType;

namespace framing {

namespace {

// Ends in its where clause so that LoadJobs can append a further condition or the order; the two
// period values are therefore bound first. The inner join drops jobs whose type has no row, while
// the left join keeps jobs without a client. ARTIST is a null placeholder that gives the grid
// column a field to read.
const char* kJobSelect =
    "select C.COMPANY, C.LASTNAME || '  ' || C.FIRSTNAME as THECONTACT, C.CLIENTID, T.DESCRIPTION as TYPEOFJOB, "
    "D.ORDERNUMID, D.USERID, D.TYPEID, cast(D.FDATE as date) as FDATE, D.DUEDATE, D.TOTAL, D.SHOPPRINT, D.QTY, D.CONNOTE, D.SENDTO, "
    "D.GOODSRNOTE, D.DESCRIPTION, D.SPECIAL, cast(null as varchar(1)) as ARTIST "
    "from FDETAIL D join FTYPE T on T.TYPEID = D.TYPEID left join CLIENTDETAILS C on C.CLIENTID = D.CLIENTID "
    "where D.FDATE between ? and ?";

}  // namespace

// Only a null phrase means that no phrase was given; an empty but non-null one takes the second
// branch and binds "%%", which matches every description that is not null. "sea" binds as "%sea%"
// and so matches anywhere in the text.
void LoadJobs(const QSqlDatabase& db, const QDateTime& from, const QDateTime& to, TClientDataSet& rows,
              const QString& phrase) {
  QSqlQuery q = phrase.isNull()
                    ? ExecSql(db, QString(kJobSelect) + " order by D.FDATE, D.ORDERNUMID", {from, to})
                    : ExecSql(db, QString(kJobSelect) + " and D.DESCRIPTION like ? order by D.FDATE",
                              {from, to, "%" + phrase + "%"});
  rows.LoadFrom(q);
}

// The left join keeps notes without a client in the list. The period is tested on the stored
// FDATE, while the list gets it cast to a plain date.
void LoadNotes(const QSqlDatabase& db, const QDateTime& from, const QDateTime& to, TClientDataSet& rows) {
  QSqlQuery q = ExecSql(db,
                        "select C.COMPANY, C.LASTNAME || '  ' || C.FIRSTNAME as THECONTACT, C.CLIENTID, "
                        "N.GRNOTEID, N.USERID, N.RECEIVED, N.SENDTO, cast(N.FDATE as date) as FDATE "
                        "from FGRNOTE N left join CLIENTDETAILS C on C.CLIENTID = N.CLIENTID "
                        "where N.FDATE between ? and ? order by N.FDATE",
                        {from, to});
  rows.LoadFrom(q);
}

// Removes the job row, its mounts, its price lines and its product links. The caller must pass the
// connection of a write unit, since a failure halfway would otherwise leave a job in pieces. Rows
// are tracked before they are deleted, while they can still be read.
void DeleteJobRows(const QSqlDatabase& db, int job) {
  // Reads the ids into a list first, so that no select is still open on a table while its rows are
  // being deleted.
  const auto ids = [&](const char* sql) {
    QList<int> out;
    QSqlQuery q = ExecSql(db, sql, {job});
    while (q.next()) out << q.value(0).toInt();
    return out;
  };
  if (MainForm) MainForm->TrackFDetail(job);
  ExecSql(db, "delete from FDETAIL where ORDERNUMID = ?", {job});
  for (int id : ids("select MOUNTID from FMOUNT where ORDERNUMID = ? order by MOUNTID")) {
    if (MainForm) MainForm->TrackFMount(id);
    ExecSql(db, "delete from FMOUNT where MOUNTID = ?", {id});
  }
  for (int id : ids("select PLIST from FPRICELIST where ORDERNUMID = ? order by PLIST")) {
    if (MainForm) MainForm->TrackFPriceL(id);
    ExecSql(db, "delete from FPRICELIST where PLIST = ?", {id});
  }
  // Only the links go here. The products themselves are dealt with by DeleteJob before this runs.
  ExecSql(db, "delete from FPRODLINK where ORDERNUMID = ?", {job});
}

// A negative decimals count marks a column that is not a formatted number and keeps the default
// alignment; 0 or more also aligns it to the right.
void AddColumn(TDBGrid* grid, const char* field, const char* title, int width, int decimals) {
  TColumn c;
  c.FieldName = field;
  c.Caption = title;
  c.Width = width;
  c.Decimals = decimals;
  if (decimals >= 0) c.Alignment = TAlignment::taRightJustify;
  grid->Columns << c;
}

// The description lines go before the note they belong to, so none is left without its note. Meant
// for a write unit, as in DeleteNote.
void DeleteNoteRows(const QSqlDatabase& db, int note) {
  ExecSql(db, "delete from FGRNDESC where GRNOTEID = ?", {note});
  ExecSql(db, "delete from FGRNOTE where GRNOTEID = ?", {note});
}

}  // namespace framing

namespace {

using framing::Store;

std::shared_ptr<TLookupSource> Source(const QString& select, const QString& text, const QString& key,
                                      const QString& where = QString()) {
  return std::make_shared<TSqlLookupSource>(TSqlLookupSource::RStatement{select, text, key, where, {}, false});
}

void ClientBoxes(TDBLookupBox* name, TDBLookupBox* company) {
  // One string serves as both the selected column and the text expression, so the two cannot drift
  // apart. Joining with a null gives null in SQL, hence the coalesce: a null company with names A
  // and B gives " A B", trimmed to "A B".
  const QString contact =
      "trim(coalesce(C.COMPANY, '') || ' ' || coalesce(C.FIRSTNAME, '') || ' ' || coalesce(C.LASTNAME, ''))";
  name->SetSource(Source("select C.CLIENTID, " + contact + " from CLIENTDETAILS C", contact, "C.CLIENTID"));
  company->SetSource(Source("select C.CLIENTID, C.COMPANY from CLIENTDETAILS C", "C.COMPANY", "C.CLIENTID"));
}

void StaffList(TDBLookupBox* box) {
  const QString text = "trim(coalesce(U.FIRSTNAME, '') || ' ' || coalesce(U.LASTNAME, ''))";
  // Only active users are offered, so the search by staff member cannot pick anyone else.
  box->SetSource(Source("select U.USERID, " + text + " from USERS U", text, "U.USERID", "U.UACTIVE = true"));
}

// The parent owns the widget and deletes it, as with Button and Lookup below; callers keep plain
// pointers.
QLineEdit* Edit(QWidget* parent, const char* name, bool readOnly = false) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  e->setReadOnly(readOnly);
  return e;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& caption) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  return b;
}

TDBLookupBox* Lookup(QWidget* parent, const char* name) {
  auto* b = new TDBLookupBox(parent);
  b->setObjectName(name);
  return b;
}

// A finder's top row: the record number with "Open", the period with "Pick Date", and "View All".
void FinderTop(QWidget* form, QVBoxLayout* root, const QString& caption, QLineEdit*& order, QPushButton*& open,
               QPushButton*& pick, QPushButton*& all, QLineEdit*& start, QLineEdit*& end) {
  auto* top = new QGridLayout;
  // The widgets are handed back through reference parameters, which lets both finders fill their
  // own members from this one layout.
  order = Edit(form, "OrderEdit");
  open = Button(form, "OpenB", "Open");
  pick = Button(form, "PickDateB", "Pick Date");
  all = Button(form, "ViewAllB", "View All");
  // Read-only, because the period changes only through the date picker or the default month; typed
  // text here would have no effect on the query.
  start = Edit(form, "StartEdit", true);
  end = Edit(form, "EndEdit", true);
  int c = 0;
  // The order of this list is the order on screen, since each widget takes the next grid column.
  for (QWidget* w : std::initializer_list<QWidget*>{new QLabel(caption, form), order, open, pick, start,
                                                    new QLabel("to", form), end, all})
    top->addWidget(w, 0, c++);
  root->addLayout(top);
}

void ShowPeriod(QLineEdit* start, QLineEdit* end, const QDateTime& from, const QDateTime& to) {
  // The C locale keeps the month names in English whatever the system language, as in "05 Mar
  // 2024".
  start->setText(QLocale::c().toString(from.date(), "dd MMM yyyy"));
  end->setText(QLocale::c().toString(to.date(), "dd MMM yyyy"));
}

// Gives the period a finder starts with. Without MainForm the month is worked out here: any day in
// February 2024 gives the start of the 1st to the end of the 29th.
void CurrentMonth(QDateTime& from, QDateTime& to) {
  const QDate today = platform::Clock::Date();
  if (MainForm)
    MainForm->GetMonthDates(from, to, today.year(), today.month(), false);
  else {
    from = QDate(today.year(), today.month(), 1).startOfDay();
    // The end of the day is needed because the queries use "between": midnight would cut off
    // records stamped later on the last day.
    to = QDate(today.year(), today.month(), today.daysInMonth()).endOfDay();
  }
}

// On Cancel both dates stay untouched and false is returned, so callers can leave their list as it
// is.
bool PickPeriod(QWidget* owner, QDateTime& from, QDateTime& to) {
  TSelectDateForm picker(owner);
  if (picker.ShowModal() == platform::mrCancel) return false;
  from = picker.StartDate;
  to = picker.EndDate;
  return true;
}

// A whole number typed as a record number; nullopt (after the message) when it is none, or blank.
std::optional<int> NumberTyped(QLineEdit* edit, const QString& notWhole) {
  const QString text = edit->text().trimmed();
  // Blank text returns quietly without the message; both Open methods then do nothing.
  if (text.isEmpty()) return std::nullopt;
  bool ok = false;
  // "12a" and numbers beyond the int range set ok to false and bring up the message. "-3" passes
  // and simply finds no record later.
  const int n = text.toInt(&ok);
  if (!ok) {
    platform::MessageDlg(notWhole, MsgType::Information, platform::mbOK);
    return std::nullopt;
  }
  return n;
}

}  // namespace

// ---- The job finder ----

TQuickfindForm::TQuickfindForm(QWidget* owner, TFramesMainForm* jobForm)
    : platform::Form(owner), Open_flag(jobForm != nullptr), fJobForm(jobForm) {
  // Only builds and wires the controls; the lookup sources and the rows come in FormShow.
  // Open_flag records whether a job form was passed, and Open depends on it.
  setObjectName("QuickfindForm");
  setWindowTitle("Quick find...");
  SetPosition(poOwnerFormCenter);
  auto* root = new QVBoxLayout(this);
  FinderTop(this, root, "FC No", OrderEdit, OpenB, PickDateB, ViewAllB, StartEdit, EndEdit);
  // Created here but placed later, in the side panel next to the grid.
  TotalEdit = Edit(this, "TotalEdit", true);

  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName("PageControl1");
  // Adds a tab and returns its grid layout. The tab widget takes ownership of the page through
  // addTab.
  auto page = [this](const QString& caption) {
    auto* w = new QWidget;
    PageControl1->addTab(w, caption);
    return new QGridLayout(w);
  };
  QGridLayout* desc = page("Description");
  DescEdit = Edit(this, "DescEdit");
  PhraseEdit = Edit(this, "PhraseEdit");
  DescFindB = Button(this, "DescFindB", "Find");
  PhraseFindB = Button(this, "PhraseFindB", "Find");
  desc->addWidget(new QLabel("Art description (starting with)", this), 0, 0);
  desc->addWidget(DescEdit, 0, 1);
  desc->addWidget(DescFindB, 0, 2);
  desc->addWidget(new QLabel("Art description phrase", this), 1, 0);
  desc->addWidget(PhraseEdit, 1, 1);
  desc->addWidget(PhraseFindB, 1, 2);
  QGridLayout* client = page("Client details");
  NameBox = Lookup(this, "NameBox");
  CompBox1 = Lookup(this, "CompBox1");
  ClientFindB = Button(this, "ClientFindB", "Find");
  client->addWidget(new QLabel("Contact", this), 0, 0);
  client->addWidget(NameBox, 0, 1);
  client->addWidget(new QLabel("Company", this), 1, 0);
  client->addWidget(CompBox1, 1, 1);
  client->addWidget(ClientFindB, 1, 2);
  QGridLayout* staff = page("Done by");
  StaffBox = Lookup(this, "StaffBox");
  StaffFindB = Button(this, "StaffFindB", "Find");
  staff->addWidget(new QLabel("Done by", this), 0, 0);
  staff->addWidget(StaffBox, 0, 1);
  staff->addWidget(StaffFindB, 0, 2);
  QGridLayout* more = page("More..");
  TypeBox = new QComboBox(this);
  TypeBox->setObjectName("TypeBox");
  TypeFindB = Button(this, "TypeFindB", "Find");
  ConNoteEdit = Edit(this, "ConNoteEdit");
  ConNoteFindB = Button(this, "ConNoteFindB", "Find");
  GRNEdit = Edit(this, "GRNEdit");
  GRNFindB = Button(this, "GRNFindB", "Find");
  more->addWidget(new QLabel("Type of job", this), 0, 0);
  more->addWidget(TypeBox, 0, 1);
  more->addWidget(TypeFindB, 0, 2);
  more->addWidget(new QLabel("Consignment Note", this), 1, 0);
  more->addWidget(ConNoteEdit, 1, 1);
  more->addWidget(ConNoteFindB, 1, 2);
  more->addWidget(new QLabel("Goods Receive Note", this), 2, 0);
  more->addWidget(GRNEdit, 2, 1);
  more->addWidget(GRNFindB, 2, 2);
  QGridLayout* summary = page("Framing summary");
  TopClientsB = Button(this, "TopClientsB", "View totals for clients");
  summary->addWidget(TopClientsB, 0, 0);
  summary->setColumnStretch(1, 1);
  root->addWidget(PageControl1);

  auto* body = new QHBoxLayout;
  DBGrid1 = new TDBGrid(this);
  DBGrid1->setObjectName("DBGrid1");
  framing::AddColumn(DBGrid1, "ORDERNUMID", "FC No", 40);
  framing::AddColumn(DBGrid1, "FDATE", "Date", 120);
  framing::AddColumn(DBGrid1, "THECONTACT", "Client", 102);
  framing::AddColumn(DBGrid1, "COMPANY", "Company", 95);
  framing::AddColumn(DBGrid1, "TYPEOFJOB", "Type of job", 92);
  framing::AddColumn(DBGrid1, "TOTAL", "Total", 56, 2);
  framing::AddColumn(DBGrid1, "SHOPPRINT", "ShopPrint", 64, 2);
  framing::AddColumn(DBGrid1, "ARTIST", "Artist", 102);
  framing::AddColumn(DBGrid1, "GOODSRNOTE", "GoodsRNote", 64);
  framing::AddColumn(DBGrid1, "CONNOTE", "ConNote", 64);
  framing::AddColumn(DBGrid1, "QTY", "Qty", 40);
  // The grid reads straight from the Jobs member, so any filter or reload of Jobs has to be
  // followed by RefreshGrid.
  DBGrid1->SetDataSet(&Jobs);
  body->addWidget(DBGrid1, 1);
  auto* side = new QVBoxLayout;
  side->addWidget(new QLabel("TOTAL", this));
  side->addWidget(TotalEdit);
  side->addWidget(new QLabel("ART DESCRIPTION & ARTIST", this));
  DescMemo = new QPlainTextEdit(this);
  DescMemo->setObjectName("DescMemo");
  DescMemo->setReadOnly(true);
  DescMemo->setMaximumWidth(240);
  side->addWidget(DescMemo, 1);
  body->addLayout(side);
  root->addLayout(body, 1);

  // With this policy the actions added to the grid become its right-click menu, with no menu code
  // needed.
  DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
  auto* doneBy = new QAction("Done by..", DBGrid1);
  doneBy->setObjectName("Doneby1");
  auto* del = new QAction("Delete", DBGrid1);
  del->setObjectName("Delete1");
  DBGrid1->addAction(doneBy);
  DBGrid1->addAction(del);
  connect(doneBy, &QAction::triggered, this, [this] { ShowDoneBy(); });
  connect(del, &QAction::triggered, this, [this] { DeleteJob(); });

  const QString none = QStringLiteral("No match was found");
  connect(OpenB, &QPushButton::clicked, this, [this] { Open(); });
  connect(OrderEdit, &QLineEdit::returnPressed, this, [this] { Open(); });
  connect(PickDateB, &QPushButton::clicked, this, [this] { PickDate(); });
  connect(ViewAllB, &QPushButton::clicked, this, [this] { ViewAll(); });
  // Three fields share one wiring: the button and the Enter key run the same search on the column
  // that belongs to the edit.
  for (auto [edit, button] : {std::pair{DescEdit, DescFindB}, std::pair{ConNoteEdit, ConNoteFindB},
                              std::pair{GRNEdit, GRNFindB}}) {
    const QString field = edit == DescEdit ? "DESCRIPTION" : edit == ConNoteEdit ? "CONNOTE" : "GOODSRNOTE";
    // Everything is captured by value, because field and edit are loop locals that are gone by the
    // time the user clicks. The text itself is read at that later moment.
    const auto find = [this, edit, field, none] { Search(field, edit->text(), none); };
    connect(button, &QPushButton::clicked, this, find);
    connect(edit, &QLineEdit::returnPressed, this, find);
  }
  connect(PhraseFindB, &QPushButton::clicked, this, [this] { PhraseSearch(); });
  connect(PhraseEdit, &QLineEdit::returnPressed, this, [this] { PhraseSearch(); });
  // Searches by CID, which the two client boxes below keep up to date, and not by the text in
  // either box.
  const auto clientFind = [this] {
    Search("CLIENTID", QString::number(CID), "No information was found for client");
  };
  // Choosing in one box sets CID, brings the other box to the same client and searches at once.
  // CID must be set before clientFind, which reads it.
  NameBox->OnClick = [this, clientFind] {
    CID = NameBox->KeyInt(0);
    CompBox1->SetKeyValue(NameBox->KeyValue());
    clientFind();
  };
  CompBox1->OnClick = [this, clientFind] {
    CID = CompBox1->KeyInt(0);
    NameBox->SetKeyValue(CompBox1->KeyValue());
    clientFind();
  };
  // Repeats the search for the client chosen last; CID is 0 until one has been picked.
  connect(ClientFindB, &QPushButton::clicked, this, clientFind);
  const auto staffFind = [this, none] { Search("USERID", QString::number(StaffBox->KeyInt(0)), none); };
  StaffBox->OnClick = staffFind;
  connect(StaffFindB, &QPushButton::clicked, this, staffFind);
  // The item data holds the TYPEID that FormShow stored with each entry, so the search goes by
  // number and not by description.
  const auto typeFind = [this, none] { Search("TYPEID", TypeBox->currentData().toString(), none); };
  connect(TypeBox, &QComboBox::activated, this, typeFind);
  connect(TypeFindB, &QPushButton::clicked, this, typeFind);
  connect(TopClientsB, &QPushButton::clicked, this, [this] {
    TTopFramingForm top(this);
    top.ShowModal();
  });
  // Copies the number of the clicked job into the field that Open reads. On an empty list there is
  // no current record to take it from.
  connect(DBGrid1, &QTableView::clicked, this, [this] {
    if (Jobs.IsEmpty()) return;
    UpdateTotal();
    OrderEdit->setText(Jobs.FieldValue("ORDERNUMID").toString());
  });
  // The first click of a double click has already put the job's number into OrderEdit, so Open
  // finds it there.
  connect(DBGrid1, &QTableView::doubleClicked, this, [this] { Open(); });
  // Lets eventFilter see the grid's key events, since the click handler covers the mouse only.
  DBGrid1->installEventFilter(this);
  resize(1000, 640);
}

// Reacts on release, when the grid has already handled the key press and moved to the new row. The
// event is passed on and never swallowed.
bool TQuickfindForm::eventFilter(QObject* watched, QEvent* event) {
  // Walking the list with the keys shows each job's description.
  if (watched == DBGrid1 && event->type() == QEvent::KeyRelease) UpdateTotal();
  return platform::Form::eventFilter(watched, event);
}

// Prepares the lookups, the default period and the list, in that order, because LoadList needs the
// dates. If the lookups fail, the message is shown and the list is still attempted.
void TQuickfindForm::FormShow() {
  PageControl1->setCurrentIndex(0);
  try {
    ClientBoxes(NameBox, CompBox1);
    StaffList(StaffBox);
    TypeBox->clear();
    QSqlQuery q = ExecSql(Store(), "select TYPEID, DESCRIPTION from FTYPE order by TYPEID");
    while (q.next()) TypeBox->addItem(q.value(1).toString(), q.value(0));
    // Filling an empty combo box selects its first entry, so the selection is removed again. No
    // search starts from this, as "activated" fires only on user action.
    TypeBox->setCurrentIndex(-1);
  } catch (const platform::Exception& e) {
    ShowStoreReadFailure(e);
  }
  CID = 0;
  CurrentMonth(StartDate, EndDate);
  LoadList();
  ShowPeriod();
  OrderEdit->setFocus();
}

// Drops any filter and loads the period again, so a search does not stay on the data set after
// closing.
void TQuickfindForm::FormClose() { ViewAll(); }

void TQuickfindForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  platform::Form::keyPressEvent(event);
}

// The leading :: picks the helper at file level; without it the member hides that function and the
// call with four arguments does not compile.
void TQuickfindForm::ShowPeriod() { ::ShowPeriod(StartEdit, EndEdit, StartDate, EndDate); }

// Loads the current period into Jobs. A failed read is reported, and the grid and total are still
// refreshed so that they match whatever Jobs holds.
void TQuickfindForm::LoadList() {
  platform::WaitCursor wait;
  try {
    if (MainForm) MainForm->RefreshAllTables();
    framing::LoadJobs(Store(), StartDate, EndDate, Jobs);
  } catch (const platform::Exception& e) {
    ShowStoreReadFailure(e);
  }
  DBGrid1->RefreshGrid();
  UpdateTotal();
}

void TQuickfindForm::UpdateTotal() {
  Currency total;
  const int field = Jobs.FieldIndex("TOTAL");
  // A data set without a TOTAL field gives a negative index; the total then stays at zero.
  if (field >= 0)
    for (int row = 0; row < Jobs.RecordCount(); ++row) total += Currency::FromVariant(Jobs.Value(row, field));
  TotalEdit->setText(total.FormatCurrency());
  DescMemo->setPlainText(Jobs.IsEmpty() ? QString() : Jobs.FieldValue("DESCRIPTION").toString());
}

void TQuickfindForm::ViewAll() {
  // An empty field name clears the filter. This comes before the load, so that an earlier search
  // does not hide the new rows.
  if (MainForm) MainForm->Filter_Grid(QString(), "=", QString(), &Jobs, false);
  LoadList();
}

void TQuickfindForm::PickDate() {
  // Cancel leaves the period, the filter and the list as they were.
  if (!PickPeriod(this, StartDate, EndDate)) return;
  ViewAll();
  ShowPeriod();
}

// Filters the rows already loaded, so a match outside the chosen period is not found. When nothing
// remains, the caller's message is shown, and the total is refreshed in either case.
void TQuickfindForm::Search(const QString& field, const QString& text, const QString& none) {
  if (MainForm) MainForm->Filter_Grid(field, "=", text, &Jobs, false);
  DBGrid1->RefreshGrid();
  if (Jobs.IsEmpty()) platform::MessageDlg(none, MsgType::Confirmation, platform::mbOK);
  UpdateTotal();
}

// Replaces the contents of Jobs with the phrase's matches within the period. A later Search
// therefore narrows those matches, until ViewAll loads the whole period again.
void TQuickfindForm::PhraseSearch() {
  // The phrase's own list, without the filter of an earlier search.
  if (MainForm) MainForm->Filter_Grid(QString(), "=", QString(), &Jobs, false);
  try {
    // The phrase goes to the store as a bound value, never as part of the statement.
    framing::LoadJobs(Store(), StartDate, EndDate, Jobs, PhraseEdit->text());
  } catch (const platform::Exception& e) {
    ShowStoreReadFailure(e);
  }
  DBGrid1->RefreshGrid();
  if (Jobs.IsEmpty()) platform::ShowMessage("The search is case sensitive");
  UpdateTotal();
}

// Opens the job whose number is in OrderEdit and closes the finder once it has loaded. With no job
// form to fill, it only closes.
void TQuickfindForm::Open() {
  if (!Open_flag) {
    close();
    return;
  }
  const std::optional<int> job = NumberTyped(OrderEdit, "Only enter integer values for order number!");
  // NumberTyped has already told the user about a bad number, so there is nothing more to say
  // here.
  if (!job) return;
  try {
    if (MainForm) MainForm->RefreshAllTables();
    if (fJobForm && fJobForm->Read_Frame_con(*job)) {
      close();
      return;
    }
  } catch (const platform::Exception& e) {
    ShowStoreReadFailure(e);
    return;
  }
  platform::MessageDlg("FC No was not found!", MsgType::Information, platform::mbOK);
  // Selects the number so that the next typing replaces it.
  OrderEdit->selectAll();
  OrderEdit->setFocus();
}

void TQuickfindForm::ShowDoneBy() {
  if (!MainForm) return;
  const int field = Jobs.FieldIndex("USERID");
  // Passes user 0 when the list is empty or has no USERID field.
  MainForm->DoneBy(field >= 0 && !Jobs.IsEmpty() ? Jobs.FieldValue("USERID").toInt() : 0, true);
}

void TQuickfindForm::DeleteJob() {
  if (Jobs.IsEmpty()) return;
  // Position and number are taken now, because the reload at the end replaces the rows they come
  // from.
  const int recNo = Jobs.RecNo();
  const int job = Jobs.FieldValue("ORDERNUMID").toInt();
  if (platform::MessageDlg("WARNING! DELETE the selected frame construction from your system? FC No: " +
                               QString::number(job),
                           MsgType::Warning, platform::mbYesNo) == platform::mrNo)
    return;
  try {
    // The products go first, each after its own questions; then the job, whole or not at all.
    QList<int> products;
    QSqlQuery q = ExecSql(Store(), "select PRODUCTID from FPRODLINK where ORDERNUMID = ? order by PRODLINKID", {job});
    while (q.next()) products << q.value(0).toInt();
    // The ids are copied out and the query closed before del_prod starts asking its questions.
    q.finish();
    for (int pid : products)
      if (MainForm) MainForm->del_prod(pid, 0, true);
    // The unit supplies the connection, so a failure in any of the deletes undoes the others.
    RunWriteUnit([&](const QSqlDatabase& db) { framing::DeleteJobRows(db, job); });
  } catch (const platform::Exception& e) {
    // A dropped connection is reported with the link-lost text instead of the error of the failed
    // statement.
    const bool lost = dmDBConnection && dmDBConnection->QueltoDBConnection.LinkLost();
    platform::MessageDlg("The frame construction was not deleted: " + (lost ? ELinkLost().Message() : e.Message()),
                         MsgType::Error, platform::mbOK);
  }
  // Reloads after a failure too, so the list shows what the store really holds.
  ViewAll();
  // Returns to the same place, capped by the new count: deleting record 8 of 8 moves to 7.
  Jobs.SetRecNo(std::min(recNo, Jobs.RecordCount()));
  DBGrid1->RefreshGrid();
  UpdateTotal();
}

// ---- The goods-received finder ----

TGRNFindForm::TGRNFindForm(QWidget* owner, TFrameGRForm* noteForm)
    : platform::Form(owner), Open_flag(noteForm != nullptr), fNoteForm(noteForm) {
  // Follows the pattern of the job finder, with Notes as the data set and fewer searches. The rows
  // are loaded in FormShow.
  setObjectName("GRNFindForm");
  setWindowTitle("Goods Received find...");
  SetPosition(poOwnerFormCenter);
  auto* root = new QVBoxLayout(this);
  FinderTop(this, root, "GR No:", OrderEdit, OpenB, PickDateB, ViewAllB, StartEdit, EndEdit);
  auto* pages = new QTabWidget(this);
  auto* clientPage = new QWidget;
  auto* client = new QGridLayout(clientPage);
  NameBox = Lookup(this, "NameBox");
  CompBox1 = Lookup(this, "CompBox1");
  ClientFindB = Button(this, "ClientFindB", "Find");
  StaffBox = Lookup(this, "StaffBox");
  StaffFindB = Button(this, "StaffFindB", "Find");
  client->addWidget(new QLabel("Contact", this), 0, 0);
  client->addWidget(NameBox, 0, 1);
  client->addWidget(new QLabel("Company", this), 1, 0);
  client->addWidget(CompBox1, 1, 1);
  client->addWidget(ClientFindB, 1, 2);
  client->addWidget(new QLabel("Done by", this), 2, 0);
  client->addWidget(StaffBox, 2, 1);
  client->addWidget(StaffFindB, 2, 2);
  pages->addTab(clientPage, "Client details");
  root->addWidget(pages);
  DBGrid1 = new TDBGrid(this);
  DBGrid1->setObjectName("DBGrid1");
  framing::AddColumn(DBGrid1, "GRNOTEID", "GR No", 50);
  framing::AddColumn(DBGrid1, "FDATE", "Date", 94);
  framing::AddColumn(DBGrid1, "THECONTACT", "Contact", 254);
  framing::AddColumn(DBGrid1, "COMPANY", "Company", 102);
  framing::AddColumn(DBGrid1, "SENDTO", "SendTo", 107);
  framing::AddColumn(DBGrid1, "RECEIVED", "Received", 112);
  DBGrid1->SetDataSet(&Notes);
  root->addWidget(DBGrid1, 1);
  DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
  auto* del = new QAction("Delete", DBGrid1);
  del->setObjectName("Delete1");
  DBGrid1->addAction(del);
  connect(del, &QAction::triggered, this, [this] { DeleteNote(); });

  connect(OpenB, &QPushButton::clicked, this, [this] { Open(); });
  connect(OrderEdit, &QLineEdit::returnPressed, this, [this] { Open(); });
  connect(PickDateB, &QPushButton::clicked, this, [this] { PickDate(); });
  // Only clears the filter over the notes already loaded; unlike ViewAll in the job finder, it
  // does not query the period again.
  connect(ViewAllB, &QPushButton::clicked, this, [this] {
    if (MainForm) {
      MainForm->RefreshAllTables();
      MainForm->Filter_Grid(QString(), "=", QString(), &Notes, false);
    }
    DBGrid1->RefreshGrid();
  });
  // Reads CID at the time of the search, so both boxes must set it first, as they do below.
  const auto clientFind = [this] {
    Search("CLIENTID", QString::number(CID), "No information was found for client");
  };
  NameBox->OnClick = [this, clientFind] {
    CID = NameBox->KeyInt(0);
    CompBox1->SetKeyValue(NameBox->KeyValue());
    clientFind();
  };
  CompBox1->OnClick = [this, clientFind] {
    CID = CompBox1->KeyInt(0);
    NameBox->SetKeyValue(CompBox1->KeyValue());
    clientFind();
  };
  connect(ClientFindB, &QPushButton::clicked, this, clientFind);
  const auto staffFind = [this] {
    Search("USERID", QString::number(StaffBox->KeyInt(0)), "No match was found");
  };
  StaffBox->OnClick = staffFind;
  connect(StaffFindB, &QPushButton::clicked, this, staffFind);
  // Fills the number that Open reads; a double click relies on this having run for its first
  // click.
  connect(DBGrid1, &QTableView::clicked, this, [this] {
    if (!Notes.IsEmpty()) OrderEdit->setText(Notes.FieldValue("GRNOTEID").toString());
  });
  connect(DBGrid1, &QTableView::doubleClicked, this, [this] { Open(); });
  resize(900, 560);
}

// The period must be set before LoadList, which queries by it, and CID is reset so that no client
// from an earlier showing is searched for.
void TGRNFindForm::FormShow() {
  if (MainForm) MainForm->RefreshAllTables();
  ClientBoxes(NameBox, CompBox1);
  StaffList(StaffBox);
  CID = 0;
  CurrentMonth(StartDate, EndDate);
  LoadList();
  ShowPeriod();
  OrderEdit->setFocus();
}

void TGRNFindForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  platform::Form::keyPressEvent(event);
}

void TGRNFindForm::ShowPeriod() { ::ShowPeriod(StartEdit, EndEdit, StartDate, EndDate); }

// Loads the period into Notes. A failure is reported and the grid refreshed all the same; there is
// no total to update here.
void TGRNFindForm::LoadList() {
  platform::WaitCursor wait;
  try {
    if (MainForm) MainForm->RefreshAllTables();
    framing::LoadNotes(Store(), StartDate, EndDate, Notes);
  } catch (const platform::Exception& e) {
    ShowStoreReadFailure(e);
  }
  DBGrid1->RefreshGrid();
}

void TGRNFindForm::PickDate() {
  // On Cancel neither the shown period nor the list changes.
  if (!PickPeriod(this, StartDate, EndDate)) return;
  ShowPeriod();
  LoadList();
}

// Works on the loaded period only. After a search without matches the filter stays in place until
// View All clears it.
void TGRNFindForm::Search(const QString& field, const QString& text, const QString& none) {
  if (MainForm) MainForm->Filter_Grid(field, "=", text, &Notes, false);
  DBGrid1->RefreshGrid();
  if (Notes.IsEmpty()) platform::MessageDlg(none, MsgType::Confirmation, platform::mbOK);
}

// Checks that the note exists before handing it over, so an unknown number leaves the finder open
// for another try. Without a note form, an existing number just closes the window.
void TGRNFindForm::Open() {
  const std::optional<int> note = NumberTyped(OrderEdit, "Only enter integer values for goods receive number!");
  if (!note) return;
  try {
    QSqlQuery q = ExecSql(Store(), "select 1 from FGRNOTE where GRNOTEID = ?", {*note});
    if (q.next()) {
      // Closes the query before Read_GRNote starts reading on its own.
      q.finish();
      if (Open_flag && fNoteForm) fNoteForm->Read_GRNote(*note);
      close();
      return;
    }
  } catch (const platform::Exception& e) {
    ShowStoreReadFailure(e);
    return;
  }
  platform::MessageDlg("Goods received number was not found!", MsgType::Information, platform::mbOK);
  OrderEdit->selectAll();
  OrderEdit->setFocus();
}

// Deletes the current note together with its lines, after a check against the store and a
// question.
void TGRNFindForm::DeleteNote() {
  if (Notes.IsEmpty()) return;
  const int note = Notes.FieldValue("GRNOTEID").toInt();
  try {
    QSqlQuery q = ExecSql(Store(), "select 1 from FGRNOTE where GRNOTEID = ?", {note});
    // The list may be older than the store: if someone else has removed the note, there is nothing
    // to ask or delete.
    if (!q.next()) return;
  } catch (const platform::Exception& e) {
    ShowStoreReadFailure(e);
    return;
  }
  if (platform::MessageDlg("Delete GR No " + QString::number(note) + "?", MsgType::Warning, platform::mbYesNo) ==
      platform::mrNo)
    return;
  try {
    // The note's lines go with it.
    RunWriteUnit([&](const QSqlDatabase& db) { framing::DeleteNoteRows(db, note); });
  } catch (const platform::Exception& e) {
    const bool lost = dmDBConnection && dmDBConnection->QueltoDBConnection.LinkLost();
    platform::MessageDlg("The goods received note was not deleted: " + (lost ? ELinkLost().Message() : e.Message()),
                         MsgType::Error, platform::mbOK);
  }
  // Runs after success and failure alike, so the grid again matches the store.
  LoadList();
}
