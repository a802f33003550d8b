/*
 * Runs the client dialog: finding a client, editing its record and handing the choice back to the
 * sale. CID is the state the methods share, 0 for a new client; it must be set before
 * Set_new_Client loads that client. Record collects the widgets into an RClientRecord and Show
 * puts one back, so the saving and loading functions see no widgets. One query in
 * TClientGridModel::Load feeds the grid and both lookup boxes, and TClientGridFilter then narrows
 * the grid in memory.
 */
#include "pos/clients/AddClientU.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableView>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>
#include <numeric>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/loyalty/CustomerLoyalty.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/sales/TouchKeyboard.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace clients {

namespace {

// Position matters: the record's PriceCat is the index plus 1, so "Cost Plus %" at index 4 is
// category 5. PriceCatChange relies on that index as well, so reordering the list would change the
// meaning of stored categories.
const char* const kPriceCats[] = {"Retail", "Wholesale 1", "Wholesale 2", "Wholesale 3", "Cost Plus %", "Cost", "No Charge"};

// The search field choices and the grid column each filters.
struct RSearchField {
  const char* Caption;
  // Must be one of the names in kGridFields. For an unknown name Field returns an empty string,
  // and a search on it would match no row.
  const char* Column;
};
const RSearchField kSearchFields[] = {{"Last Name", "LASTNAME"}, {"First Name", "FIRSTNAME"}, {"Company", "COMPANY"},
                                      {"Tel", "TEL"},            {"Cel", "CELL"},             {"Fax", "FAX"},
                                      {"Street", "PHYSICALADDRESS"}, {"City", "CITYPH"}};

// findText gives -1 when the box lacks the text, which leaves the box with no selection.
void Select(QComboBox* box, const QString& text) { box->setCurrentIndex(box->findText(text)); }

// Without a main form the save records user 0.
int UserId() { return MainForm ? MainForm->The_UserID : 0; }

}  // namespace

namespace {
// The grid's fields: the six shown first, then those only searched.
const QStringList kGridFields = {"CLIENTID", "COMPANY", "CONTACT", "TEL", "CELL", "EMPLOYERTEL",
                                 "LASTNAME", "FIRSTNAME", "FAX", "PHYSICALADDRESS", "CITYPH"};
// Titles line up with the first six grid fields, and columnCount takes its number from here. A
// seventh title would bring LASTNAME into view.
const QStringList kGridTitles = {"CLIENTID", "COMPANY", "CONTACT", "TEL", "CELL", "Work"};
}  // namespace

// Hidden clients are left out of the grid but still go into both lookup boxes, so they can be
// opened by name or company. The reset calls around the refill make attached views drop their old
// indexes.
void TClientGridModel::Load(const QSqlDatabase& db, TClientLookupModel& names, TClientLookupModel& companies) {
  beginResetModel();
  fRows.clear();
  // The first eleven columns must stand in the order of kGridFields, because rows are later read
  // by position in that list. The joined name and the hide flag follow at positions 11 and 12. The
  // left join keeps clients without an account row, and their missing status counts as not hidden.
  QSqlQuery q = ExecSql(db,
                        "select D.CLIENTID, D.COMPANY, trim(coalesce(D.FIRSTNAME, '') || ' ' || coalesce(D.LASTNAME, '')), "
                        "D.TEL, D.CELL, D.EMPLOYERTEL, D.LASTNAME, D.FIRSTNAME, D.FAX, D.PHYSICALADDRESS, D.CITYPH, "
                        "trim(coalesce(D.COMPANY, '') || ' ' || coalesce(D.FIRSTNAME, '') || ' ' || coalesce(D.LASTNAME, '')), "
                        "iif(A.STATUS is not null and lower(A.STATUS) = 'hide', 1, 0) "
                        "from CLIENTDETAILS D left join CLIENTACCOUNTS A on A.CLIENTID = D.CLIENTID order by D.CLIENTID");
  const int fields = int(kGridFields.size());
  QList<int> ids;
  QStringList nameTexts, companyTexts;
  while (q.next()) {
    const int id = q.value(0).toInt();
    ids << id;
    companyTexts << q.value(1).toString();
    nameTexts << q.value(fields).toString();
    // The lookup texts are already collected at this point; moving this test above them would drop
    // hidden clients from the boxes too.
    if (q.value(fields + 1).toInt() == 1) continue;
    QStringList row;
    row.reserve(fields);
    for (int i = 0; i < fields; ++i) row << q.value(i).toString();
    fRows << row;
  }
  endResetModel();
  // The names list has to be set first, with a copy of the ids, since the next call moves the ids
  // away.
  names.Set(ids, std::move(nameTexts));
  companies.Set(std::move(ids), std::move(companyTexts));
}

// A valid parent means a child of a cell, and a flat table has none, hence 0.
int TClientGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(kGridTitles.size()); }

QVariant TClientGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || role != Qt::DisplayRole || index.row() >= fRows.size()) return {};
  return fRows[index.row()][index.column()];
}

QVariant TClientGridModel::headerData(int section, Qt::Orientation o, int role) const {
  if (o != Qt::Horizontal || role != Qt::DisplayRole || section >= kGridTitles.size()) return {};
  return kGridTitles[section];
}

// Reaches the searched-only fields as well as the visible ones. A row out of range or an unknown
// name gives an empty string, which callers turning it into an id read as 0.
QString TClientGridModel::Field(int row, const QString& name) const {
  const int c = ColumnOf(name);
  return row >= 0 && row < fRows.size() && c >= 0 ? fRows[row][c] : QString();
}

// The name is upper-cased before the search, so callers may use any case; -1 means the field is
// not in the grid.
int TClientGridModel::ColumnOf(const QString& name) const { return int(kGridFields.indexOf(name.toUpper())); }

// The text is upper-cased once here and each row's value when it is compared, so case does not
// matter: "smi" finds "Smith". Calling invalidateFilter makes the proxy test the rows again.
void TClientGridFilter::SetPrefix(const QString& field, const QString& text) {
  fField = field;
  fText = text.toUpper();
  invalidateFilter();
}

// Two empty strings are the state in which filterAcceptsRow lets every row through.
void TClientGridFilter::Clear() { SetPrefix(QString(), QString()); }

bool TClientGridFilter::filterAcceptsRow(int row, const QModelIndex&) const {
  if (fField.isEmpty() || fText.isEmpty()) return true;
  // The cast is unchecked, so the source model must be a TClientGridModel, as the form's
  // constructor sets it. Going through Field is what allows a search on columns the grid does not
  // show.
  const auto* m = static_cast<const TClientGridModel*>(sourceModel());
  return m->Field(row, fField).toUpper().startsWith(fText);
}

// Both lists must have the same length, entry i of one belonging to entry i of the other. Sorting
// a list of positions keeps the pairs together: ids 7 and 3 with texts "B" and "A" give the order
// 1, 0 and are stored as 3 "A", 7 "B".
void TClientLookupModel::Set(QList<int> ids, QStringList texts) {
  QList<int> order(ids.size());
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(), [&](int a, int b) {
    const int c = QString::compare(texts[a], texts[b], Qt::CaseSensitive);
    // Clients with equal text are ordered by id, so duplicates appear in the same order after each
    // reload.
    return c != 0 ? c < 0 : ids[a] < ids[b];
  });
  beginResetModel();
  fIds.clear();
  fTexts.clear();
  fIds.reserve(order.size());
  fTexts.reserve(order.size());
  for (const int i : order) {
    fIds << ids[i];
    fTexts << texts[i];
  }
  endResetModel();
}

QVariant TClientLookupModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= fIds.size()) return {};
  if (role == Qt::DisplayRole || role == Qt::EditRole) return fTexts[index.row()];
  // The combo boxes' findData and currentData read this role by default, which is how a box entry
  // leads back to its client id.
  if (role == Qt::UserRole) return fIds[index.row()];
  return {};
}

// Widgets are built and filled first, signals are connected next, and the client list is loaded
// last. Keeping the connections after the filling stops the change handlers from running while
// widgets they use do not exist yet.
TAddClientF::TAddClientF(QWidget* owner) : platform::Form(owner, Qt::Dialog) {
  setObjectName("AddClientF");
  setWindowTitle("Add/Edit client details");
  resize(1000, 700);
  auto* root = new QVBoxLayout(this);
  MainMenu = new QMenuBar(this);
  MainMenu->setObjectName("MainMenu");
  root->setMenuBar(MainMenu);
  const auto action = [this](QMenu* menu, const char* caption, const char* name) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    return a;
  };
  QMenu* file = MainMenu->addMenu("File");
  NewAction = action(file, "New", "NewAction");
  SaveAction = action(file, "Save", "SaveAction");
  ImportZraAction = action(file, "Import ZRA Cust", "ImportZraAction");
  CloseAction = action(file, "Close", "CloseAction");
  QMenu* editMenu = MainMenu->addMenu("Edit");
  UppercaseAction = action(editMenu, "Make all uppercase", "UppercaseAction");
  LinkBranchAction = action(editMenu, "Link Branch", "LinkBranchAction");
  RemoveLinkAction = action(editMenu, "Remove Branch Link", "RemoveLinkAction");
  QMenu* view = MainMenu->addMenu("View");
  ClientProductsAction = action(view, "Client products", "ClientProductsAction");

  auto* top = new QHBoxLayout;
  NewButton = new QPushButton("NEW", this);
  NewButton->setObjectName("NewButton");
  SaveButton = new QPushButton("Save", this);
  SaveButton->setObjectName("SaveButton");
  SaveButton->setToolTip("Save");
  ModeLabel = new QLabel("NEW", this);
  ModeLabel->setObjectName("ModeLabel");
  ClientIDEdit = new QLineEdit("NEW", this);
  ClientIDEdit->setObjectName("ClientIDEdit");
  ClientIDEdit->setReadOnly(true);
  ClientIDEdit->setMaximumWidth(90);
  NameLookup = new QComboBox(this);
  NameLookup->setObjectName("NameLookup");
  NameLookup->setMinimumWidth(180);
  NameLookup->setModel(&NameList);
  // Sized by its width, not by measuring every client's text.
  NameLookup->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  CompanyLookup = new QComboBox(this);
  CompanyLookup->setObjectName("CompanyLookup");
  CompanyLookup->setMinimumWidth(180);
  CompanyLookup->setModel(&CompanyList);
  CompanyLookup->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  top->addWidget(NewButton);
  top->addWidget(SaveButton);
  top->addWidget(ModeLabel);
  top->addWidget(new QLabel("Client ID", this));
  top->addWidget(ClientIDEdit);
  top->addWidget(new QLabel("Name", this));
  top->addWidget(NameLookup, 1);
  top->addWidget(new QLabel("Company", this));
  top->addWidget(CompanyLookup, 1);
  root->addLayout(top);
  auto* links = new QHBoxLayout;
  const auto linkButton = [&](const char* caption, const char* name) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    links->addWidget(b);
    return b;
  };
  BranchLinkButton = linkButton("Branch Link", "BranchLinkButton");
  CheckUpdatesButton = linkButton("Check for updates from Vosk", "CheckUpdatesButton");
  links->addStretch(1);
  root->addLayout(links);

  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName("PageControl1");
  root->addWidget(PageControl1, 1);
  Keyboard = new TTouchKeyboard(this);
  Keyboard->setObjectName("Keyboard");
  Keyboard->SetKeyboardType("Standard");
  Keyboard->SetKeySize(44);
  root->addWidget(Keyboard, 0, Qt::AlignHCenter);

  // Each edit is registered under the name of its record field, and Record and Show look it up by
  // that text. A name missing here gives a null pointer there, so a field must be added in all
  // three places.
  const auto edit = [&](QWidget* page, const QString& name) {
    auto* e = new QLineEdit(page);
    e->setObjectName(name + "Edit");
    Edits.insert(name, e);
    return e;
  };

  // "Find".
  auto* find = new QWidget;
  auto* fg = new QGridLayout(find);
  SearchField = new QComboBox(find);
  SearchField->setObjectName("SearchField");
  // The column name travels as item data, so SearchClick can filter by it without knowing the
  // captions.
  for (const RSearchField& f : kSearchFields) SearchField->addItem(f.Caption, QString::fromLatin1(f.Column));
  FindEdit = new QLineEdit(find);
  FindEdit->setObjectName("FindEdit");
  // Lets eventFilter see the Down key here before the edit does; the grid is hooked the same way
  // for its own keys.
  FindEdit->installEventFilter(this);
  SearchButton = new QPushButton("Search", find);
  SearchButton->setObjectName("SearchButton");
  ViewAllButton = new QPushButton("View all", find);
  ViewAllButton->setObjectName("ViewAllButton");
  ClientCount = new QPushButton("Client Count", find);
  ClientCount->setObjectName("ClientCount");
  ClientCount->setFlat(true);
  fg->addWidget(SearchField, 0, 0);
  fg->addWidget(new QLabel("Find starting with..", find), 0, 1);
  fg->addWidget(FindEdit, 0, 2);
  fg->addWidget(SearchButton, 0, 3);
  fg->addWidget(ViewAllButton, 0, 4);
  fg->addWidget(ClientCount, 0, 5);
  // The view shows the filter and not the model itself, so a row number from the grid must go
  // through mapToSource before it is used on Clients.
  Filter.setSourceModel(&Clients);
  ClientGrid = new QTableView(find);
  ClientGrid->setObjectName("ClientGrid");
  ClientGrid->setModel(&Filter);
  ClientGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  ClientGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  ClientGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ClientGrid->verticalHeader()->setVisible(false);
  ClientGrid->installEventFilter(this);
  fg->addWidget(ClientGrid, 1, 0, 1, 6);
  // Tab order is relied on elsewhere by number: 0 is this page and 1 is the client details page,
  // in FormShow and after a refused save.
  PageControl1->addTab(find, "Find");

  // "Client details".
  auto* details = new QWidget;
  auto* dg = new QHBoxLayout(details);
  auto* people = new QFormLayout;
  people->setVerticalSpacing(2);
  TitleBox = new QComboBox(details);
  TitleBox->setObjectName("TitleBox");
  TitleBox->setEditable(true);
  TitleBox->addItems({"MR", "MS", "MRS", "MISS", "DR", "PROF"});
  // Nothing is preselected, so a new person is refused for a missing title until one is chosen or
  // typed.
  TitleBox->setCurrentIndex(-1);
  people->addRow("Title", TitleBox);
  people->addRow("Initials", edit(details, "Initials"));
  people->addRow("First name", edit(details, "FirstName"));
  people->addRow("Last name", edit(details, "LastName"));
  people->addRow("ID Number", edit(details, "IdNumber"));
  DateOfBirthEdit = new QDateEdit(details);
  DateOfBirthEdit->setObjectName("DateOfBirthEdit");
  DateOfBirthEdit->setCalendarPopup(true);
  GoButton = new QPushButton("Go", details);
  GoButton->setObjectName("GoButton");
  auto* dob = new QHBoxLayout;
  dob->addWidget(DateOfBirthEdit, 1);
  dob->addWidget(GoButton);
  people->addRow("Date Of Birth", dob);
  people->addRow("Employed by", edit(details, "Employer"));
  people->addRow("Phone", edit(details, "Tel"));
  people->addRow("FAX", edit(details, "Fax"));
  people->addRow("Cell Number", edit(details, "Cell"));
  people->addRow("Work Number", edit(details, "EmployerTel"));
  people->addRow("E Mail Address", edit(details, "Email"));
  auto* company = new QFormLayout;
  company->setVerticalSpacing(2);
  company->addRow("Trading name", edit(details, "Company"));
  company->addRow("Registered name", edit(details, "RegisteredName"));
  TypeOfBusinessBox = new QComboBox(details);
  TypeOfBusinessBox->setObjectName("TypeOfBusinessBox");
  TypeOfBusinessBox->setEditable(true);
  company->addRow("Type Of Business", TypeOfBusinessBox);
  company->addRow("VAT Reg No", edit(details, "VatRegNo"));
  company->addRow("Co.Reg No", edit(details, "CoRegNo"));
  company->addRow("Liquor License", edit(details, "LiquorLicense"));
  company->addRow("Web address", edit(details, "WebAddress"));
  StartDateEdit = new QDateEdit(details);
  StartDateEdit->setObjectName("StartDateEdit");
  company->addRow("Start Date", StartDateEdit);
  auto* account = new QFormLayout;
  account->setVerticalSpacing(2);
  AccNoLabel = new QLabel("Account No", details);
  account->addRow(AccNoLabel, edit(details, "AccNumber"));
  AccountTypeBox = new QComboBox(details);
  AccountTypeBox->setObjectName("AccountTypeBox");
  AccountTypeBox->addItems({"COD", "ACCOUNT"});
  account->addRow("Account type", AccountTypeBox);
  TermsBox = new QComboBox(details);
  TermsBox->setObjectName("TermsBox");
  TermsBox->addItems({"0", "7", "14", "30", "60", "90", "120", "150"});
  account->addRow("Terms (day's)", TermsBox);
  ChargeVatBox = new QComboBox(details);
  ChargeVatBox->setObjectName("ChargeVatBox");
  ChargeVatBox->addItems({"yes", "no"});
  account->addRow("Add VAT to products", ChargeVatBox);
  account->addRow("Account limit", edit(details, "CreditLimit"));
  StatusBox = new QComboBox(details);
  StatusBox->setObjectName("StatusBox");
  StatusBox->addItems({"Active", "Closed", "Hide"});
  account->addRow("Account state", StatusBox);
  AccountStartDateEdit = new QDateEdit(details);
  AccountStartDateEdit->setObjectName("AccountStartDateEdit");
  account->addRow("Start date", AccountStartDateEdit);
  PriceCatBox = new QComboBox(details);
  PriceCatBox->setObjectName("PriceCatBox");
  for (const char* c : kPriceCats) PriceCatBox->addItem(c);
  account->addRow("Price category", PriceCatBox);
  DiscountLabel = new QLabel("Price Discount %", details);
  account->addRow(DiscountLabel, edit(details, "Discount"));
  ApplyVolumeBox = new QCheckBox("Apply volume constraint", details);
  ApplyVolumeBox->setObjectName("ApplyVolumeBox");
  ApplyLoyaltyBox = new QCheckBox("Allow Loyalty and Combos", details);
  ApplyLoyaltyBox->setObjectName("ApplyLoyaltyBox");
  account->addRow(ApplyVolumeBox);
  account->addRow(ApplyLoyaltyBox);
  LinkBranchButton = new QPushButton("Link Branch", details);
  LinkBranchButton->setObjectName("LinkBranchButton");
  SaveToZraButton = new QPushButton("Save to ZRA", details);
  SaveToZraButton->setObjectName("SaveToZraButton");
  auto* detailLinks = new QHBoxLayout;
  detailLinks->addWidget(LinkBranchButton);
  detailLinks->addWidget(SaveToZraButton);
  account->addRow(detailLinks);
  dg->addLayout(people, 1);
  dg->addLayout(company, 1);
  dg->addLayout(account, 1);
  PageControl1->addTab(details, "Client details");

  // "Address".
  auto* address = new QWidget;
  auto* ag = new QHBoxLayout(address);
  auto* street = new QFormLayout;
  street->addRow("Physical Address (Street)", edit(address, "PhysicalAddress"));
  street->addRow("Building", edit(address, "Building"));
  street->addRow("City", edit(address, "CityPH"));
  street->addRow("Postal Code", edit(address, "PostalCodePH"));
  street->addRow("State", edit(address, "State"));
  street->addRow("Zip Code", edit(address, "ZipCode"));
  street->addRow("Country", edit(address, "Country"));
  auto* postal = new QFormLayout;
  postal->addRow("Postal Address", edit(address, "PostalAddress"));
  postal->addRow("City", edit(address, "CityPA"));
  postal->addRow("Postal Code", edit(address, "PostalCodePA"));
  ViewAddressBox = new QComboBox(address);
  ViewAddressBox->setObjectName("ViewAddressBox");
  ViewAddressBox->addItems({"Auto", "Postall address", "Physical address"});
  postal->addRow("Show address", ViewAddressBox);
  ag->addLayout(street, 1);
  ag->addLayout(postal, 1);
  PageControl1->addTab(address, "Address");

  // "Bank details".
  auto* bank = new QWidget;
  auto* bg = new QFormLayout(bank);
  bg->addRow("Bank Name", edit(bank, "BankName"));
  bg->addRow("Account Type", edit(bank, "BankAccountType"));
  bg->addRow("Branch Code", edit(bank, "BranchCode"));
  bg->addRow("Account Number", edit(bank, "BankAccountNumber"));
  PageControl1->addTab(bank, "Bank details");
  PageControl1->addTab(BuildBranchPage(), "Branch");

  connect(NewButton, &QPushButton::clicked, this, [this] { ClearAll(); });
  connect(SaveButton, &QPushButton::clicked, this, [this] { Save_Client(); });
  connect(NewAction, &QAction::triggered, this, [this] { ClearAll(); });
  connect(SaveAction, &QAction::triggered, this, [this] { Save_Client(); });
  connect(CloseAction, &QAction::triggered, this, [this] { close(); });
  connect(UppercaseAction, &QAction::triggered, this, [this] { MakeAllUppercaseClick(); });
  connect(ClientProductsAction, &QAction::triggered, this, [this] { ClientProductsClick(); });
  connect(SearchButton, &QPushButton::clicked, this, [this] { SearchClick(); });
  connect(FindEdit, &QLineEdit::returnPressed, this, [this] { SearchClick(); });
  connect(ViewAllButton, &QPushButton::clicked, this, [this] { ViewAllClick(); });
  connect(ClientCount, &QPushButton::clicked, this, [this] { ClientCountClick(); });
  connect(ClientGrid, &QTableView::clicked, this, [this] { LoadGridRow(); });
  connect(ClientGrid, &QTableView::doubleClicked, this, [this] { PickClient(); });
  connect(GoButton, &QPushButton::clicked, this, [this] { GoClick(); });
  connect(BranchLinkButton, &QPushButton::clicked, this, [this] { LinkBranchClick(); });
  connect(LinkBranchAction, &QAction::triggered, this, [this] { LinkBranchClick(); });
  connect(RemoveLinkAction, &QAction::triggered, this, [this] { RemoveBranchLinkClick(); });
  connect(CheckUpdatesButton, &QPushButton::clicked, this, [this] { CheckUpdatesClick(); });
  connect(ImportZraAction, &QAction::triggered, this, [this] { ImportZraCustClick(); });
  connect(LinkBranchButton, &QPushButton::clicked, this, [this] { LinkBranchDetailsClick(); });
  connect(SaveToZraButton, &QPushButton::clicked, this, [this] { SaveToZraClick(); });
  connect(NameLookup, &QComboBox::activated, this, [this] { ChooseFromLookup(NameLookup); });
  connect(CompanyLookup, &QComboBox::activated, this, [this] { ChooseFromLookup(CompanyLookup); });
  // Terms and VAT share the account type's handler, so picking terms "30" on a COD client puts the
  // box straight back to "0".
  for (QComboBox* box : {AccountTypeBox, TermsBox, ChargeVatBox})
    connect(box, &QComboBox::currentIndexChanged, this, [this] { AccountTypeChange(); });
  connect(PriceCatBox, &QComboBox::currentIndexChanged, this, [this] { PriceCatChange(); });
  connect(Edits.value("AccNumber"), &QLineEdit::returnPressed, this, [this] { Edits.value("Company")->setFocus(); });

  // Needs the lookup boxes, the filter and the count button, so it comes after they have been
  // built.
  Set_clients();
  PriceCatBox->setCurrentIndex(0);
}

// Starts the main transaction before handing out the connection, so reads go through that
// transaction. It uses dmDBConnection unchecked; Set_clients and ClearAll test the pointer before
// they call it.
QSqlDatabase TAddClientF::Db() const {
  dmDBConnection->MainTransaction.StartTransaction();
  return dmDBConnection->QueltoDBConnection.Db();
}

// The GUID and the DateEst value have no widget, so they are carried in members between Show and
// here; without them a save would empty DATEEST. WH_GUID is not collected, which does no harm to
// the stored link because the save does not write it.
RClientRecord TAddClientF::Record() const {
  RClientRecord r;
  r.CID = CID;
  r.GUID = fGUID;
  r.DateEst = fDateEst;
  const auto t = [this](const char* name) { return Edits.value(name)->text(); };
  r.Company = t("Company"), r.RegisteredName = t("RegisteredName"), r.TypeOfBusiness = TypeOfBusinessBox->currentText();
  r.VatRegNo = t("VatRegNo"), r.CoRegNo = t("CoRegNo"), r.LiquorLicense = t("LiquorLicense");
  r.WebAddress = t("WebAddress"), r.Title = TitleBox->currentText(), r.Initials = t("Initials");
  r.FirstName = t("FirstName"), r.LastName = t("LastName"), r.IdNumber = t("IdNumber"), r.Employer = t("Employer");
  r.DateOfBirth = DateOfBirthEdit->date();
  r.Tel = t("Tel"), r.Fax = t("Fax"), r.Cell = t("Cell"), r.EmployerTel = t("EmployerTel"), r.Email = t("Email");
  r.PhysicalAddress = t("PhysicalAddress"), r.Building = t("Building"), r.CityPH = t("CityPH");
  r.PostalCodePH = t("PostalCodePH"), r.PostalAddress = t("PostalAddress"), r.CityPA = t("CityPA");
  r.PostalCodePA = t("PostalCodePA"), r.State = t("State"), r.ZipCode = t("ZipCode"), r.Country = t("Country");
  // A box without a selection reports -1, which becomes 0, the automatic choice.
  r.ViewAddress = std::max(0, ViewAddressBox->currentIndex());
  r.AccNumber = t("AccNumber");
  // Index 0 is category 1. With nothing selected, -1 becomes 0, and CheckClient refuses that as a
  // missing category.
  r.PriceCat = PriceCatBox->currentIndex() + 1;
  r.Discount = t("Discount");
  r.StartDate = StartDateEdit->date();
  r.ApplyVolume = ApplyVolumeBox->isChecked(), r.ApplyLoyalty = ApplyLoyaltyBox->isChecked();
  r.BankName = t("BankName"), r.BankAccountType = t("BankAccountType"), r.BranchCode = t("BranchCode");
  r.BankAccountNumber = t("BankAccountNumber");
  r.AccountType = AccountTypeBox->currentText();
  r.Terms = TermsBox->currentText();
  r.ChargeVat = ChargeVatBox->currentText();
  r.CreditLimit = t("CreditLimit");
  r.AccountStartDate = AccountStartDateEdit->date();
  r.Status = StatusBox->currentText();
  return r;
}

// Fills the widgets only. CID and the id box are not set from the record, so each caller has to
// keep them in step itself.
void TAddClientF::Show(const RClientRecord& r) {
  // Setting the account boxes fires their change signals. The flag makes AccountTypeChange return
  // at once, so it cannot overwrite terms and limit while the form is half filled.
  fFilling = true;
  fGUID = r.GUID;
  fDateEst = r.DateEst;
  const auto set = [this](const char* name, const QString& v) { Edits.value(name)->setText(v); };
  set("Company", r.Company), set("RegisteredName", r.RegisteredName), set("VatRegNo", r.VatRegNo);
  set("CoRegNo", r.CoRegNo), set("LiquorLicense", r.LiquorLicense), set("WebAddress", r.WebAddress);
  set("Initials", r.Initials), set("FirstName", r.FirstName), set("LastName", r.LastName);
  set("IdNumber", r.IdNumber), set("Employer", r.Employer), set("Tel", r.Tel), set("Fax", r.Fax);
  set("Cell", r.Cell), set("EmployerTel", r.EmployerTel), set("Email", r.Email);
  set("PhysicalAddress", r.PhysicalAddress), set("Building", r.Building), set("CityPH", r.CityPH);
  set("PostalCodePH", r.PostalCodePH), set("PostalAddress", r.PostalAddress), set("CityPA", r.CityPA);
  set("PostalCodePA", r.PostalCodePA), set("State", r.State), set("ZipCode", r.ZipCode), set("Country", r.Country);
  set("AccNumber", r.AccNumber), set("Discount", r.Discount), set("CreditLimit", r.CreditLimit);
  set("BankName", r.BankName), set("BankAccountType", r.BankAccountType), set("BranchCode", r.BranchCode);
  set("BankAccountNumber", r.BankAccountNumber);
  if (!r.Title.isEmpty()) TitleBox->setCurrentText(r.Title);
  if (!r.TypeOfBusiness.isEmpty()) TypeOfBusinessBox->setCurrentText(r.TypeOfBusiness);
  if (r.DateOfBirth.isValid()) DateOfBirthEdit->setDate(r.DateOfBirth);
  ViewAddressBox->setCurrentIndex(r.ViewAddress);
  // The reverse of Record: category 5 selects index 4, and category 0 clears the selection.
  PriceCatBox->setCurrentIndex(r.PriceCat - 1);
  StartDateEdit->setDate(r.StartDate);
  AccountStartDateEdit->setDate(r.AccountStartDate);
  ApplyVolumeBox->setChecked(r.ApplyVolume);
  ApplyLoyaltyBox->setChecked(r.ApplyLoyalty);
  Select(AccountTypeBox, r.IsCOD() ? "COD" : "ACCOUNT");
  Select(TermsBox, r.Terms);
  Select(ChargeVatBox, r.ChargeVat);
  Select(StatusBox, r.Status);
  // Done by hand because AccountTypeChange, which normally switches the limit edit, is held off
  // during filling.
  Edits.value("CreditLimit")->setEnabled(!r.IsCOD());
  fFilling = false;
  // An unchanged index sends no signal, so the discount caption is refreshed explicitly.
  PriceCatChange();
}

// Changes the label alone; whether a save inserts or updates is decided by CID.
void TAddClientF::ShowMode(bool edit) {
  ModeLabel->setText(edit ? "EDIT" : "NEW");
  ModeLabel->setStyleSheet(edit ? "color: red; font-weight: bold" : "color: blue; font-weight: bold");
}

// Turns the form into an empty new-client form without writing anything. The user is looked up
// first, and if that row is gone the form closes before any field changes.
void TAddClientF::ClearAll() {
  if (MainForm && dmDBConnection) {
    QSqlQuery q = ExecSql(Db(), "select USERID from USERS where USERID = ?", {MainForm->The_UserID});
    if (!q.next()) {
      platform::ShowMessage("Your user id could not be found!");
      close();
      return;
    }
  }
  // Without a connection there is no store default to read, so category 1 is used.
  const int cat = dmDBConnection ? loyalty::DefaultClientPriceCat(Db()) : 1;
  RClientRecord r = clients::ClearAll(platform::Clock::Now().date(), cat);
  // The title, type of business, date of birth and address choice keep what they show.
  r.Title = TitleBox->currentText();
  r.TypeOfBusiness = TypeOfBusinessBox->currentText();
  r.DateOfBirth = DateOfBirthEdit->date();
  r.ViewAddress = std::max(0, ViewAddressBox->currentIndex());
  r.Discount = "0";
  // From here on a save inserts a new client; with the old id left in place it would overwrite the
  // client shown before.
  CID = 0;
  Show(r);
  ClientIDEdit->setText("NEW");
  // Clearing both boxes matters to PickClient, which takes two empty boxes as no client chosen.
  NameLookup->setCurrentIndex(-1);
  CompanyLookup->setCurrentIndex(-1);
  ShowMode(false);
}

// Saves what the form shows and, on success, stays open on the saved client in edit mode. The
// clients:: prefix is needed because this method's own name hides the free function.
bool TAddClientF::Save_Client() {
  RClientRecord r = Record();
  RClientCheck refused;
  if (!clients::Save_Client(r, UserId(), &refused)) {
    // The message is empty when the clerk answered No or the write failed, and then the page and
    // focus stay where they are.
    if (!refused.Message.isEmpty()) {
      // Blanks the checks filled stay filled, as the save would have written them.
      const int page = refused.Page == EClientPage::Details || refused.Page == EClientPage::Account ? 1 : 0;
      PageControl1->setCurrentIndex(page);
      QWidget* focus = nullptr;
      switch (refused.Field) {
        case EClientField::AccountType: focus = AccountTypeBox; break;
        case EClientField::CreditLimit: focus = Edits.value("CreditLimit"); break;
        case EClientField::Discount: focus = Edits.value("Discount"); break;
        case EClientField::PriceCat: focus = PriceCatBox; break;
        default: break;
      }
      if (focus) focus->setFocus();
    }
    return false;
  }
  // Set before the list is reloaded, because Set_clients selects the client named by CID, and so
  // that a second save updates this client and does not add another.
  CID = r.CID;
  // Brings the values filled in by the checks, such as terms "0", and a new client's GUID back
  // into the form.
  Show(r);
  ClientIDEdit->setText(QString::number(CID));
  Set_clients();
  SelectInLookups(CID);
  ShowMode(true);
  Load_Branches();
  return true;
}

// Loads the client named by CID, so callers set CID first. The branch list is reloaded at the end
// because it must follow the client shown.
void TAddClientF::Set_new_Client() {
  RClientRecord r = clients::ClearAll(platform::Clock::Now().date(), 1);
  r = Record();
  const QDate today = platform::Clock::Now().date();
  // Load_Client overwrites these dates only with valid ones, so today is put in first. Otherwise a
  // client with an empty start date would show the date left in the form by the previous client.
  r.StartDate = r.AccountStartDate = r.DateEst = today;
  if (clients::Load_Client(Db(), CID, r)) ShowMode(true);
  r.CID = CID;
  Show(r);
  ClientIDEdit->setText(QString::number(CID));
  Load_Branches();
}

// Reloads the grid and both lookup boxes from the database and then restores the selection.
// Without a connection it leaves everything as it is, which also lets the constructor call it
// freely.
void TAddClientF::Set_clients() {
  if (!dmDBConnection) return;
  const QSqlDatabase db = Db();
  const int current = CID;
  // This silences what the boxes send out, not what their models tell them, so they still notice
  // the reload.
  for (QComboBox* box : {NameLookup, CompanyLookup}) box->blockSignals(true);
  Clients.Load(db, NameList, CompanyList);
  for (QComboBox* box : {NameLookup, CompanyLookup}) box->blockSignals(false);
  // The model reset drops each box's current entry, and positions may have shifted, so the client
  // is found again by id.
  SelectInLookups(current);
  // Counts the rows that pass the current filter, so hidden clients and those outside the search
  // are not included.
  ClientCount->setText(QStringLiteral("Client Count: %1").arg(Filter.rowCount()));
}

// Keeps both boxes on the same client. An id of 0 clears them, and so does an id that is not in
// the list, because findData then returns -1.
void TAddClientF::SelectInLookups(int id) {
  for (QComboBox* box : {NameLookup, CompanyLookup}) {
    box->blockSignals(true);
    box->setCurrentIndex(id ? box->findData(id) : -1);
    box->blockSignals(false);
  }
}

// The chosen box gives the id, and the other box is then moved to the same client before the load.
void TAddClientF::ChooseFromLookup(QComboBox* box) {
  const int id = box->currentData().toInt();
  // An entry without data converts to 0 and is ignored.
  if (id <= 0) return;
  Edit_Flag = true;
  CID = id;
  SelectInLookups(id);
  Set_new_Client();
}

// Runs on a click and on a key release in the grid, so the form follows the row as the clerk moves
// through the list.
void TAddClientF::LoadGridRow() {
  const QModelIndex i = ClientGrid->currentIndex();
  if (!i.isValid()) return;
  // The current index belongs to the filtered view: the first visible row may be row 12 of the
  // model, and reading row 0 of Clients would open the wrong client.
  const int id = Clients.Field(Filter.mapToSource(i).row(), "CLIENTID").toInt();
  if (id <= 0) return;
  Edit_Flag = true;
  CID = id;
  SelectInLookups(id);
  Set_new_Client();
}

void TAddClientF::SearchClick() {
  if (SearchField->currentIndex() < 0) {
    platform::ShowMessage("Select a search field!");
    SearchField->setFocus();
    return;
  }
  // Works on the rows already loaded, without a new query; an empty search text shows the whole
  // list again.
  Filter.SetPrefix(SearchField->currentData().toString(), FindEdit->text());
  ClientCount->setText(QStringLiteral("Client Count: %1").arg(Filter.rowCount()));
}

void TAddClientF::ViewAllClick() {
  Filter.Clear();
  ClientCount->setText(QStringLiteral("Client Count: %1").arg(Filter.rowCount()));
}

void TAddClientF::ClientCountClick() {
  // Resets the id that PickClient hands to the sale.
  if (CashForm) CashForm->SaleState.RentCID = 0;
  close();
}

// Ends the dialog with a client for the sale. The current grid row wins; without one, the client
// already in the form is used.
void TAddClientF::PickClient() {
  const QModelIndex i = ClientGrid->currentIndex();
  if (i.isValid()) {
    CID = Clients.Field(Filter.mapToSource(i).row(), "CLIENTID").toInt();
    SelectInLookups(CID);
  }
  // A client typed in but not yet stored is saved first, and that sets CID. If the save is refused
  // or declined, the form stays open.
  if (CID == 0 && !Save_Client()) return;
  // At least one box must hold the client, so an id that is missing from the loaded list is not
  // passed on.
  if (NameLookup->currentIndex() < 0 && CompanyLookup->currentIndex() < 0) {
    platform::ShowMessage("Please select a client!");
    return;
  }
  // The id is handed over before closing; the modal result then marks that a client was picked.
  if (CashForm) CashForm->SaleState.RentCID = CID;
  SetModalResult(platform::mrOk);
  close();
}

void TAddClientF::GoClick() {
  // An ID number that yields no date leaves the date of birth as it is.
  if (const std::optional<QDate> d = DateFromIdNumber(Edits.value("IdNumber")->text(), platform::Clock::Now().date()))
    DateOfBirthEdit->setDate(*d);
}

// Empty until something assigns a handler, which is why the click method tests it before calling.
std::function<void(int, QWidget*)> TAddClientHooks::ClientProducts;

// Uses the current grid row and not the client in the form. With a handler installed but no row
// selected, nothing happens.
void TAddClientF::ClientProductsClick() {
  const QModelIndex i = ClientGrid->currentIndex();
  const int id = i.isValid() ? Clients.Field(Filter.mapToSource(i).row(), "CLIENTID").toInt() : 0;
  if (!TAddClientHooks::ClientProducts) {
    TMainForm::ScreenNotAvailable("Client products");
    return;
  }
  if (id > 0) TAddClientHooks::ClientProducts(id, this);
}

void TAddClientF::MakeAllUppercaseClick() {
  try {
    // The update commits or fails as one unit, so after an error the stored names are unchanged
    // and no reload is needed.
    RunWriteUnit([](const QSqlDatabase& db) { MakeAllUppercase(db); });
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The clients were not changed. Please try again.\n" + e.Message());
    return;
  }
  // The lists and the open client still hold the old text, so both are read again.
  Set_clients();
  if (CID) Set_new_Client();
}

// Applies the COD rule while the clerk edits: terms go to "0" and the limit to "0" and disabled.
// Switching back to ACCOUNT enables the limit again but leaves it at "0".
void TAddClientF::AccountTypeChange() {
  if (fFilling) return;
  const bool cod = AccountTypeBox->currentText() == QLatin1String("COD");
  if (cod) {
    // Changing the terms box below fires this same handler, and the flag stops that nested call.
    fFilling = true;
    TermsBox->setCurrentIndex(0);
    Edits.value("CreditLimit")->setText("0");
    fFilling = false;
  }
  Edits.value("CreditLimit")->setEnabled(!cod);
}

void TAddClientF::PriceCatChange() {
  // Index 4 is "Cost Plus %", where the same number is an increase and not a discount.
  DiscountLabel->setText(PriceCatBox->currentIndex() == 4 ? "Increase by %" : "Price Discount %");
}

// Prepares the form from the CID and Edit_Flag that were set before it was shown: an id loads that
// client, and 0 starts a new one. The first tab depends on Edit_Flag alone.
void TAddClientF::FormShow() {
  const bool zra = MainForm && MainForm->ZAR_Active;
  AccNoLabel->setText(zra ? "Cust TIN" : "Account No");
  SaveToZraButton->setVisible(zra);
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  if (CID) {
    SelectInLookups(CID);
    Set_new_Client();
  } else {
    ClearAll();
  }
  QGuiApplication::restoreOverrideCursor();
  if (Edit_Flag) {
    PageControl1->setCurrentIndex(1);
  } else {
    PageControl1->setCurrentIndex(0);
    // With no client to edit, the clerk can start typing a search at once.
    FindEdit->setFocus();
  }
  SearchField->setCurrentIndex(0);
  ClientCount->setText(QStringLiteral("Client Count: %1").arg(Filter.rowCount()));
}

// Adds keyboard control to the grid and the search edit. Returning true consumes the key;
// everything not handled goes on to the base class.
bool TAddClientF::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Both Enter keys pick the client, as a double click does.
    if (watched == ClientGrid && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
      PickClient();
      return true;
    }
    // Delete is consumed so that it has no effect in the grid.
    if (watched == ClientGrid && key->key() == Qt::Key_Delete) return true;
    // Moves from the search text into the results without the mouse.
    if (watched == FindEdit && key->key() == Qt::Key_Down) {
      ClientGrid->setFocus();
      return true;
    }
  } else if (event->type() == QEvent::KeyRelease && watched == ClientGrid) {
    // On release the grid has already moved its current row, so an arrow key loads the client it
    // landed on.
    LoadGridRow();
  }
  return platform::Form::eventFilter(watched, event);
}

// The id comes from the form's CID however the dialog was closed, so a client saved during the
// session is returned too. Nothing is returned while CID is still 0.
std::optional<int> EditClient(int clientId, QWidget* owner) {
  TAddClientF form(owner);
  form.CID = clientId;
  // Both members are set before the form is shown, because FormShow chooses the client and the
  // first page from them.
  form.Edit_Flag = clientId != 0;
  form.ShowModal();
  if (form.CID <= 0) return std::nullopt;
  return form.CID;
}

void InstallClientEditor() {
  // Lets other code open this editor through the hook without depending on the form; until this
  // has run, the hook does not lead here.
  TClientLinkHooks::EditClient = [](int clientId) { return EditClient(clientId); };
}

}  // namespace clients
