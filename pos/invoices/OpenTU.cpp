// The invoice browser's widgets, their layout and the screen's show and close.
#include "pos/invoices/OpenTU.h"

#include <QtSql/QSqlQuery>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolBox>
#include <QtWidgets/QVBoxLayout>

#include "platform/Dialogs.h"
#include "platform/WaitCursor.h"
#include "pos/invoices/TableSelect.h"
#include "shared/FDConnection.h"

namespace {

// The order is part of the contract: PaymentBox is filled from this list, FormShow selects index 0
// to mean "All", and the quick buttons pick a way of payment by its position here ("Cash" is 1,
// "Voucher" is 4). Inserting an entry in the middle shifts the positions behind it.
const QStringList kWaysOfPayment = {"All",     "Cash",          "Credit Card", "Cheque", "Voucher",
                                    "Account", "Bank Transfer", "Room Charge", "Zapper", "SnapScan"};

// The Qt parent owns the result, so callers keep a plain pointer and never delete it. The same
// holds for the widgets of the three helpers below.
QPushButton* Button(const QString& caption, const char* name, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  return b;
}

// A null parent is allowed when the caller hands the edit on at once: TNumberEdit is made that way
// and adopted by its tab in filterTab.
QLineEdit* Edit(const char* name, QWidget* parent) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  return e;
}

// Fixed captions go without an object name; labels whose text changes at run time are given one
// and are kept in a member.
QLabel* Label(const QString& text, QWidget* parent, const char* name = nullptr) {
  auto* l = new QLabel(text, parent);
  if (name) l->setObjectName(name);
  return l;
}

// The cells cannot be opened for editing, so a stored value is not changed by typing into a grid.
// The caller still has to bind a dataset with SetDataSet.
TDBGrid* Grid(const char* name, QWidget* parent, const QList<TColumn>& columns) {
  auto* g = new TDBGrid(parent);
  g->setObjectName(name);
  g->Columns = columns;
  g->verticalHeader()->setVisible(false);
  g->verticalHeader()->setDefaultSectionSize(22);
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  return g;
}

// Columns named after their fields.
QList<TColumn> FieldColumns(const QStringList& fields) {
  // The field name doubles as the heading: "QTY" becomes a column titled QTY, 90 wide, with the
  // default alignment.
  QList<TColumn> columns;
  for (const QString& f : fields) columns << TColumn{f, f, 90};
  return columns;
}

}  // namespace

// Builds the complete screen before it is first shown, because other screens also use it unshown.
// The widget members have no initial value, so a builder may use a widget only after the step that
// creates it: menu bar first, then the panes, then the handlers and the menus that work on them.
// Qt::Window keeps the form a window of its own even when it has an owner.
TOpenTForm::TOpenTForm(QWidget* owner) : Form(owner, Qt::Window) {
  setObjectName("OpenTForm");
  setWindowTitle("Invoices");
  State.DialogOwner = this;
  // The callback ends in ShowProgress, which uses ProgressBar1. That bar exists only once
  // BuildLeftPane has run, so State must not be given work that reports progress before then.
  State.Progress = [this](int position, int maximum) { ShowProgress(position, maximum); };

  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(4, 4, 4, 4);
  MainMenu = new QMenuBar(this);
  MainMenu->setObjectName("MainMenu");
  QMenu* file = MainMenu->addMenu("File");
  Exit1 = file->addAction("Exit");
  QMenu* view = MainMenu->addMenu("View");
  Details1 = view->addAction("Details   (F2)");
  Refresh1 = view->addAction("Refresh");
  // Called between "View" and the later menu builders, with MainMenu already in place for it to
  // extend.
  BuildPrintMenu();
  root->setMenuBar(MainMenu);

  auto* body = new QHBoxLayout;
  root->addLayout(body, 1);
  auto* left = new QWidget(this);
  left->setObjectName("LeftPane");
  // The left pane keeps its width; the splitter, added below with stretch 1, takes whatever the
  // window gains or loses.
  left->setFixedWidth(292);
  BuildLeftPane(left);
  body->addWidget(left);
  body->addWidget(BuildListButtons());

  auto* split = new QSplitter(Qt::Vertical, this);
  split->setObjectName("ListSplit");
  // Neither the list nor the detail pane can be dragged down to nothing.
  split->setChildrenCollapsible(false);
  const auto right = TAlignment::taRightJustify;
  DBGrid1 = Grid("DBGrid1", split,
                 {{"CREGNAMEID", "Drawer", 50, right},
                  {"OPENTABLEID", "Invoice", 70, right},
                  {"COMMENT", "Status", 60},
                  {"INVDATESTAMP", "Date & Time", 165},
                  {"INVREF", "INVREF", 60, right},
                  {"TABLENUMBER", "T-Number", 70},
                  {"TOTAL", "TOTAL", 80, right, 2},
                  {"TABLEVAT", "VAT", 70, right, 2},
                  {"DISCOUNTED", "Disc", 60, right, 2},
                  {"FIRSTNAME", "done by", 90},
                  {"TAX1", "Consumption Tax", 110, right, 2},
                  {"SERVICECHARGE", "Service Charge", 100, right, 2},
                  {"LOCATION", "Location", 80},
                  {"PATRON", "Patrons", 60, right},
                  {"CLIENTNAME", "CLIENTNAME", 160},
                  {"PRINTCOUNT", "Print Count", 80, right},
                  {"ORDERSENDCOUNT", "Orders Sent", 80, right},
                  {"ORDERRESENDCOUNT", "Resend Count", 90, right},
                  {"EXR_SYMBOL", "Currency", 70},
                  {"EXR_RATE", "Exchange Rate", 90, right},
                  {"EXR_CODE", "Exchange Code", 90},
                  {"EP_COUNTRY_CODE", "Country Code", 90},
                  {"EP_DEST_COUNTRY", "Dest Country", 100}});
  // The grid is bound to the form's own State, so it shows the same list that the finds and
  // filters work on.
  DBGrid1->SetDataSet(&State.List);
  auto* lower = new QWidget(split);
  lower->setObjectName("DetailPane");
  BuildDetailPanes(lower);
  // The order of these two calls fixes the indexes used below: 0 is the list on top, 1 the detail
  // pane under it.
  split->addWidget(DBGrid1);
  split->addWidget(lower);
  split->setStretchFactor(0, 1);
  split->setStretchFactor(1, 1);
  // The sizes count as proportions, not exact pixels: Qt spreads the real height about 270 to 370,
  // giving the detail pane the larger share at first. Later resizing is shared equally by the
  // stretch factors.
  split->setSizes({270, 370});
  body->addWidget(split, 1);

  // Has to follow the pane builders, since a signal can only be connected to a widget that exists.
  // It also means that the default states set while building, such as the checked "All" button,
  // start no query.
  ConnectHandlers();
  // Header corrections and check lists (OpenTUHeader.cpp, OpenTUChecks.cpp).
  BuildHeaderMenus();
  BuildCheckMenus();
  BuildCorrectionMenus();  // payment, line and VAT corrections (OpenTUPayments.cpp)
  BuildExportCommands();   // exports, e-mail and the transaction report (OpenTUExports.cpp)
  // The form sees the events of these widgets before they do, in eventFilter. The casts are needed
  // because a braced list in a range-for must have one element type, and these are grids, a combo
  // box and an edit.
  for (QWidget* w : {static_cast<QWidget*>(DBGrid1), static_cast<QWidget*>(WayOfPayGrid),
                     static_cast<QWidget*>(DBGrid2), static_cast<QWidget*>(DBGrid3), static_cast<QWidget*>(StaffBox),
                     static_cast<QWidget*>(FromEdit)})
    w->installEventFilter(this);

  // Creation: today, the branch and rep labels empty.
  State.ClearSoldLinksFilters();
  lblAccBranch->clear();
  lblAccBranchRep->clear();
  resize(1010, 672);
}

// Nothing is released by hand: the widgets belong to Qt's parent tree and State is an ordinary
// member.
TOpenTForm::~TOpenTForm() = default;

// Stacks the pane from top to bottom: state buttons, number search, group totals, the two tab
// pages and the progress bar. The tab pages alone get a stretch, so they absorb the spare height.
void TOpenTForm::BuildLeftPane(QWidget* pane) {
  auto* box = new QVBoxLayout(pane);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(4);
  auto* states = new QGroupBox(pane);
  states->setObjectName("StateGroup");
  auto* radios = new QGridLayout(states);
  radios->setContentsMargins(6, 4, 6, 4);
  // The shared parent makes the buttons exclusive: Qt unchecks the others under the same parent
  // when one is checked. A button placed under another parent would drop out of the group.
  const auto radio = [states](const QString& caption, const char* name) {
    auto* r = new QRadioButton(caption, states);
    r->setObjectName(name);
    return r;
  };
  OpenRadio = radio("&Open", "OpenRadio");
  ClosedRadio = radio("&Closed", "ClosedRadio");
  AllRadio = radio("&All", "AllRadio");
  SalesOrdRadio = radio("Sales Ord", "SalesOrdRadio");
  // The shortcut letter is R because C already belongs to "Closed".
  CreditRadio = radio("C&redit", "CreditRadio");
  QuoteRadio = radio("Quote", "QuoteRadio");
  LaybuyRadio = radio("Laybuy", "LaybuyRadio");
  AllRadio->setChecked(true);
  const QList<QRadioButton*> all{OpenRadio, ClosedRadio, AllRadio, SalesOrdRadio, CreditRadio, QuoteRadio, LaybuyRadio};
  // Fills rows of three in list order: index 4, "Credit", lands in row 1, column 1, and index 6,
  // "Laybuy", alone in row 2, column 0.
  for (int i = 0; i < all.size(); ++i) radios->addWidget(all[i], i / 3, i % 3);
  box->addWidget(states);

  box->addWidget(Label("Find inv no", pane));
  auto* inv = new QHBoxLayout;
  INVEdit = Edit("INVEdit", pane);
  InvGoBtn = Button("Go", "InvGoBtn", pane);
  InvKeyboardBtn = Button("edit", "InvKeyboardBtn", pane);
  inv->addWidget(INVEdit, 1);
  inv->addWidget(InvGoBtn);
  inv->addWidget(InvKeyboardBtn);
  box->addLayout(inv);

  auto* totals = new QGridLayout;
  auto* totalCaption = Label("Total for the group incl VAT excl credits", pane);
  totalCaption->setWordWrap(true);
  Tot_Label = Label("0.00", pane, "Tot_Label");
  Tot_Label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  DiscLabel = Label("0.00", pane, "DiscLabel");
  DiscLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  totals->addWidget(totalCaption, 0, 0);
  totals->addWidget(Tot_Label, 0, 1);
  totals->addWidget(Label("Discounts", pane), 1, 0);
  totals->addWidget(DiscLabel, 1, 1);
  totals->setColumnStretch(0, 1);
  box->addLayout(totals);

  PageControl1 = new QTabWidget(pane);
  PageControl1->setObjectName("PageControl1");
  FindPage = new QWidget(PageControl1);
  FindPage->setObjectName("FindPage");
  auto* find = new QGridLayout(FindPage);
  DateTimePicker1 = new QDateEdit(FindPage);
  DateTimePicker1->setObjectName("DateTimePicker1");
  DateTimePicker1->setCalendarPopup(true);
  DateTimePicker1->setDisplayFormat("dd/MM/yyyy");
  DateGoBtn = Button("Go", "DateGoBtn", FindPage);
  PeriodBtn = Button("Period", "PeriodBtn", FindPage);
  PeriodBtn->setToolTip("Select date");
  find->addWidget(DateTimePicker1, 0, 0);
  find->addWidget(DateGoBtn, 0, 1);
  find->addWidget(PeriodBtn, 0, 2);
  DateLabel = Label("", FindPage, "DateLabel");
  find->addWidget(DateLabel, 1, 0, 1, 3);
  // Adds one search and hands its two widgets back through the pointer references, so the members
  // are set by the call itself. A search takes two grid rows, the caption and then the edit with
  // its "Go", which is why the calls step by two: 2, 4 and 6 occupy rows 2 to 7 below the date
  // rows, and row 8 is left as the stretch. A further search would start at 8 and move the stretch
  // to 10.
  const auto findRow = [&](int row, const QString& caption, QLineEdit*& edit, const char* editName, QPushButton*& go,
                           const char* goName) {
    find->addWidget(Label(caption, FindPage), row, 0, 1, 3);
    edit = Edit(editName, FindPage);
    go = Button("Go", goName, FindPage);
    find->addWidget(edit, row + 1, 0, 1, 2);
    find->addWidget(go, row + 1, 2);
  };
  findRow(2, "Ref inv no", RefEdit, "RefEdit", RefGoBtn, "RefGoBtn");
  findRow(4, "Item code", StockEdit, "StockEdit", StockGoBtn, "StockGoBtn");
  findRow(6, "Product (...%...)", ProductEdit, "ProductEdit", ProductGoBtn, "ProductGoBtn");
  ProductEdit->setToolTip("Case sensitive");
  find->setRowStretch(8, 1);
  find->setColumnStretch(0, 1);
  PageControl1->addTab(FindPage, "Find...");
  AdvancePage = new QWidget(PageControl1);
  AdvancePage->setObjectName("AdvancePage");
  // Needs AdvancePage to be assigned already, because it installs its layout on that widget.
  BuildAdvancePage();
  PageControl1->addTab(AdvancePage, "Advance");
  box->addWidget(PageControl1, 1);

  ProgressBar1 = new QProgressBar(pane);
  ProgressBar1->setObjectName("ProgressBar1");
  ProgressBar1->setTextVisible(false);
  ProgressBar1->setMaximumHeight(12);
  // Stays hidden until ShowProgress has something to report.
  ProgressBar1->hide();
  box->addWidget(ProgressBar1);
}

// Creates the filter inputs first without a parent and lets filterTab place them; the order of the
// filterTab calls is the order of the tabs on screen.
void TOpenTForm::BuildAdvancePage() {
  auto* box = new QVBoxLayout(AdvancePage);
  box->setContentsMargins(2, 2, 2, 2);
  // The six filters, one open at a time: a row of six tabs would not fit the pane.
  AdvanceTabs = new QToolBox(AdvancePage);
  AdvanceTabs->setObjectName("AdvanceTabs");
  box->addWidget(AdvanceTabs);
  // A tab of one filter: its prompt and input, its "Include" box, its "Sort".
  const auto filterTab = [this](const char* name, const QString& caption, const QString& prompt, QWidget* input,
                                QCheckBox* include, QPushButton*& sort, const char* sortName) {
    auto* tab = new QWidget(AdvanceTabs);
    tab->setObjectName(name);
    AdvanceTabs->addItem(tab, caption);
    auto* grid = new QGridLayout(tab);
    grid->setColumnStretch(0, 1);
    // Counts only the parts that are present, so no empty rows are left. "Staff" has prompt 0, box
    // 1, check box 2, "Sort" 3 and the stretch in row 4; "Date/Time" has just "Sort" in row 0 and
    // the stretch in row 1.
    int row = 0;
    if (!prompt.isEmpty()) {
      auto* label = Label(prompt, tab);
      label->setWordWrap(true);
      grid->addWidget(label, row++, 0);
    }
    if (input) {
      // From here the tab owns the input, which was made without a parent.
      input->setParent(tab);
      grid->addWidget(input, row++, 0);
    }
    if (include) {
      include->setParent(tab);
      grid->addWidget(include, row++, 0);
    }
    sort = Button("Sort", sortName, tab);
    grid->addWidget(sort, row++, 0);
    grid->setRowStretch(row, 1);
    return tab;
  };
  // The box has no owner yet; it must be passed to filterTab or given a parent by hand, as
  // TotalCheckBox is. The same goes for the combo boxes of the next helper.
  const auto check = [](const QString& caption, const char* name) {
    auto* c = new QCheckBox(caption);
    c->setObjectName(name);
    return c;
  };
  const auto list = [](const char* name, const QStringList& items) {
    auto* b = new QComboBox;
    b->setObjectName(name);
    b->addItems(items);
    return b;
  };

  DateTimeTab = filterTab("DateTimeTab", "Date/Time", {}, nullptr, nullptr, DateSortBtn, "DateSortBtn");
  // Left empty here; LoadStaffList fills it when the form is shown.
  StaffBox = list("StaffBox", {});
  NameCheckBox = check("Include Name", "NameCheckBox");
  StaffTab = filterTab("StaffTab", "Staff", "Select Staff Name", StaffBox, NameCheckBox, StaffSortBtn, "StaffSortBtn");

  // The total range: "From" and "To"; its check box is never shown, its "Sort" puts it in force.
  auto* range = new QWidget;
  // filterTab takes a single input widget, so the two edits and their captions are wrapped in one.
  range->setObjectName("TotalRange");
  auto* fromTo = new QGridLayout(range);
  fromTo->setContentsMargins(0, 0, 0, 0);
  FromEdit = Edit("FromEdit", range);
  ToEdit = Edit("ToEdit", range);
  fromTo->addWidget(Label("From", range), 0, 0);
  fromTo->addWidget(FromEdit, 1, 0);
  fromTo->addWidget(Label("To", range), 2, 0);
  fromTo->addWidget(ToEdit, 3, 0);
  TotalCheckBox = check("Include Total", "TotalCheckBox");
  TotalTab = filterTab("TotalTab", "Transaction Total", {}, range, nullptr, TotalSortBtn, "TotalSortBtn");
  // filterTab was given no check box for this tab, so the box is in no layout and is adopted here;
  // otherwise nothing would own it. The explicit hide matters too, because Qt shows a child along
  // with its parent unless it was hidden on purpose.
  TotalCheckBox->setParent(TotalTab);
  TotalCheckBox->hide();

  TNumberEdit = Edit("TNumberEdit", nullptr);
  NumberCheckBox = check("Include Number", "NumberCheckBox");
  TNumberTab = filterTab("TNumberTab", "T-Number", "Enter T- Number or separate by \",\" for more than 1 Number: 12,34,56",
                         TNumberEdit, NumberCheckBox, TNumberSortBtn, "TNumberSortBtn");
  PaymentBox = list("PaymentBox", kWaysOfPayment);
  PaymentCheckBox = check("Include Payment", "PaymentCheckBox");
  PaymentTab = filterTab("PaymentTab", "Payment", "Way of payment", PaymentBox, PaymentCheckBox, PaymentSortBtn,
                         "PaymentSortBtn");
  // With "All" at index 0 the index equals the drawer number: index 7 is "Drawer 7", and the last
  // index is 20.
  QStringList drawers{"All"};
  for (int i = 1; i <= 20; ++i) drawers << "Drawer " + QString::number(i);
  DrawerBox = list("DrawerBox", drawers);
  DCheckBox = check("Include drawer", "DCheckBox");
  DrawerTab = filterTab("DrawerTab", "Drawer", "Select drawer no", DrawerBox, DCheckBox, DrawerSortBtn, "DrawerSortBtn");
}

// Lays out a grid of two columns: payments beside the client box in row 0, the products heading in
// row 1, and the line tabs across both columns in row 2.
void TOpenTForm::BuildDetailPanes(QWidget* pane) {
  auto* grid = new QGridLayout(pane);
  grid->setContentsMargins(0, 0, 0, 0);
  const auto right = TAlignment::taRightJustify;

  auto* payments = new QVBoxLayout;
  PayLabel = Label("Payment", pane, "PayLabel");
  payments->addWidget(PayLabel);
  WayOfPayGrid = Grid("WayOfPayGrid", pane,
                      {{"TOTAL", "Total", 80, right, 2},
                       {"WAYOFPAYMENT", "Payment", 100},
                       {"TIP", "Cash Back\\TIP", 90, right, 2},
                       {"REFERENCE", "Reference", 100},
                       {"CURRENCY", "CURRENCY", 80, right},
                       {"CURRENCYNAME", "CURRENCYNAME", 100},
                       {"TID", "TID", 70},
                       {"BANK", "BANK", 80},
                       {"SECTION", "SECTION", 80},
                       {"FIELD_1", "FIELD_1", 80},
                       {"FIELD1_2", "FIELD1_2", 80}});
  // Payments, lines and orders are three datasets of the same State.Detail, so the three grids
  // describe one selected sale together.
  WayOfPayGrid->SetDataSet(&State.Detail.Payments);
  payments->addWidget(WayOfPayGrid);
  payments->addWidget(BuildQuickButtons(pane));
  grid->addLayout(payments, 0, 0);

  DetailGroup = new QGroupBox(pane);
  DetailGroup->setObjectName("DetailGroup");
  DetailGroup->setFixedWidth(250);
  auto* labels = new QVBoxLayout(DetailGroup);
  labels->setContentsMargins(6, 2, 6, 2);
  labels->setSpacing(2);
  AccLabel = Label("", DetailGroup, "AccLabel");
  lblAccBranch = Label("", DetailGroup, "lblAccBranch");
  lblAccBranchRep = Label("", DetailGroup, "lblAccBranchRep");
  CLabel = Label("", DetailGroup, "CLabel");
  VLabel = Label("", DetailGroup, "VLabel");
  // The box has a fixed width, so long names and addresses must wrap instead of being cut off. The
  // stretch after the loop keeps the labels together at the top.
  for (QLabel* l : {AccLabel, lblAccBranch, lblAccBranchRep, CLabel, VLabel}) {
    l->setWordWrap(true);
    labels->addWidget(l);
  }
  labels->addStretch(1);
  grid->addWidget(DetailGroup, 0, 1);

  auto* heading = new QHBoxLayout;
  heading->addWidget(Label("Products", pane));
  heading->addStretch(1);
  StockLabel = Label("", pane, "StockLabel");
  heading->addWidget(StockLabel);
  heading->addSpacing(12);
  heading->addWidget(Label("Total =>", pane));
  TotalLabel = Label("0.00", pane, "TotalLabel");
  TotalLabel->setMinimumWidth(70);
  TotalLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  heading->addWidget(TotalLabel);
  grid->addLayout(heading, 1, 0, 1, 2);

  auto* lines = new QTabWidget(pane);
  lines->setObjectName("LineTabs");
  DBGrid2 = Grid("DBGrid2", lines,
                 {{"INVDESCRIPTION", "Inv description", 150},
                  {"QUANTITY", "Sold", 50, right},
                  {"INSTOCK", "In Stock", 60, right},
                  {"RETAILPRICE", "Unit Price", 70, right, 2},
                  {"WEIGHT", "Weight", 55, right},
                  {"UNIT", "unit", 40},
                  {"TOTAL", "Total", 70, right, 2},
                  {"DISC", "Disc", 45, right},
                  {"DISCOUNT", "Discount", 60},
                  {"COSTPRICE", "Unit Cost", 70, right, 2},
                  {"VATINC", "VAT Inc", 55},
                  {"CATEGORIE", "Category", 90},
                  {"PRODUCTNAME", "Product", 150},
                  {"BATCHNO", "Batch No", 70},
                  {"BATCHEXDATE", "Sell By", 80},
                  {"CATEGORIE", "", 60}});
  DBGrid2->SetDataSet(&State.Detail.Lines);
  DBGrid3 = Grid("DBGrid3", lines,
                 FieldColumns({"DESCRIPTION", "QTY", "INS_QTY", "PRINTLOCATION", "INS_M_PNAME", "ORDERINDEX", "INVNUMBER",
                               "TABLENUMBER", "TIMEORDERED", "ORDERSENT", "PID", "BID", "INS_PID", "INS_ADJ_COST",
                               "INS_ADJ_RETAIL", "INS_LASTUPDATED", "INS_M_CATEGORY", "INS_GROUP", "INS_M_COST",
                               "INS_M_LINKEDPROD", "INS_M_UNIT", "INS_OWNER_PID"}));
  DBGrid3->SetDataSet(&State.Detail.Orders);
  lines->addTab(DBGrid2, "Sold");
  lines->addTab(DBGrid3, "Orders");
  grid->addWidget(lines, 2, 0, 1, 2);
  // Spare height is split 2 to 4 between the payments and the line tabs; the heading row between
  // them has no stretch and stays at its natural height.
  grid->setRowStretch(0, 2);
  grid->setRowStretch(2, 4);
  grid->setColumnStretch(0, 1);
}

// Serves both as the form's own progress display and as State's callback. A maximum of 0 or less
// means the work is over, as in FormShow's closing call (0, 0); it must not reach the bar, since
// Qt draws a range of 0 to 0 as an endless busy indicator.
void TOpenTForm::ShowProgress(int position, int maximum) {
  if (maximum <= 0) {
    ProgressBar1->reset();
    ProgressBar1->hide();
    return;
  }
  // The maximum goes first because QProgressBar ignores a value outside its range: with 3 left
  // over from the last run, position 7 of 10 would be dropped if it were set before the new
  // maximum.
  ProgressBar1->setMaximum(maximum);
  ProgressBar1->setValue(position);
  // Only a screen on view shows its progress.
  if (isVisible()) ProgressBar1->show();
}

void TOpenTForm::LoadStaffList() {
  // Remembers the user's id rather than the row, since the reloaded list may hold other users or
  // another order. The value -1 stands for no selection.
  const int keep = StaffBox->currentIndex() >= 0 ? StaffBox->currentData().toInt() : -1;
  StaffBox->clear();
  try {
    // Lives inside the try block, so it is destroyed before the catch block opens its message.
    platform::WaitCursor hourglass;
    QSqlQuery q = invoices::ExecNamedQuery(invoices::TBrowserState::Db(), "TDMod5", "User_SortQuery", {});
    while (q.next()) StaffBox->addItem(q.value("FIRSTNAME").toString(), q.value("USERID"));
  } catch (const platform::Exception& e) {
    // The failure ends here and FormShow carries on; the box then holds whatever was read before
    // it, possibly nothing.
    platform::ShowMessage("The staff list could not be read: " + e.Message());
  }
  // Also needed when nothing was selected before, because Qt selects the first entry added to an
  // empty combo box. If the remembered user is no longer listed, findData gives -1 and the box
  // ends up without a selection.
  StaffBox->setCurrentIndex(keep >= 0 ? StaffBox->findData(keep) : -1);
}

// Resets part of the filters, picks the opening page, loads the list and then carries out what the
// opener asked for through Cashoff_Flag, ShowVoids and SearchInv. Those must therefore be set
// before the form is shown.
void TOpenTForm::FormShow() {
  ShowProgress(1, 3);
  State.ClearSoldLinksFilters();
  PaymentBox->setCurrentIndex(0);
  LoadStaffList();
  if (Cashoff_Flag) {
    PageControl1->setCurrentWidget(AdvancePage);
    AdvanceTabs->setCurrentWidget(DateTimeTab);
  } else {
    PageControl1->setCurrentWidget(FindPage);
  }
  // The three steps belong in this order: the boxes are copied into State, the list is run on
  // those inputs, and the result is put back on screen. Running the list first would use the
  // inputs of an earlier command.
  ReadInputs();
  State.ShowList();
  ShowState();
  if (!Cashoff_Flag) INVEdit->setFocus();
  ShowProgress(0, 0);
  // Comes after the list has loaded and the progress bar is gone, as the report works on the
  // browser's period.
  if (ShowVoids) Correction_Void_Wastage();
  if (!SearchInv.isEmpty()) {
    INVEdit->setText(SearchInv);
    // The copy taken above predates the number just put into the box, so the inputs are read again
    // before the search runs.
    ReadInputs();
    State.FindSearchInv();
    ShowState();
  }
}
