/*
 * Shows past stock moves in an upper grid and booked-out items in a lower one, and prints or
 * exports them. The SQL builders at the top fill two datasets owned by the form, Moves and Items,
 * which the grids display. Picking a move, a client's items or all items goes through OpenItems,
 * then sets the heading, Print_int and the totals. Print_int decides whether and in which layout
 * TBookoutINfo prints, and the period held in StartDate and EndDate feeds the period queries. The
 * totals are taken from the lower grid, so the items must be loaded before they are computed.
 */
#include "pos/stockcounts/BookOutOpenU.h"

#include <QtCore/QLocale>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/WaitCursor.h"
#include "pos/core/DBLookupBox.h"
#include "pos/core/MainUnit.h"
#include "pos/settings/SelectDateU.h"
#include "pos/stockcounts/BookoutformU.h"
#include "pos/stockcounts/StockReportParts.h"
#include "pos/stockcounts/StockSheets.h"
#include "pos/stockservices/EditorLookups.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace stockcounts {

namespace {

// In SQL a null joined with || makes the whole text null, so each name part is coalesced first.
// The trim then removes the blank that is left over when one of the two parts is missing. The
// aliases b, u and c come from kMoveJoins, so the two texts must change together.
const char* kMoveColumns =
    "b.*, trim(coalesce(u.FIRSTNAME, '') || ' ' || coalesce(u.LASTNAME, '')) DONEBY, "
    "trim(coalesce(c.LASTNAME, '') || ' ' || coalesce(c.FIRSTNAME, '')) CONTACT, c.COMPANY";
const char* kMoveJoins =
    " from BOOKOUT b join USERS u on u.USERID = b.USERID join CLIENTDETAILS c on c.CLIENTID = b.CLIENTID";
// Shared by the three item statements, which must therefore join PRODUCT as P and BOOKOUTITEM as
// I. The lower grid, the totals and the printed list read these column names.
const char* kLineColumns =
    "P.PRODUCTID, I.QTY, P.RETAILPRICE, P.COSTPRICE, P.PRODUCTNAME, I.BOOKOUTID, I.MOVED, I.LOCATION";

}  // namespace

// Both ends of the period are included. Days run upward but the times within a day run downward,
// so the last row belongs to the latest day and is that day's earliest move.
QString MovesOfPeriodSql() {
  return QString("select ") + kMoveColumns + kMoveJoins +
         " where b.BOOKOUT_TYPE = 'moved' and b.BOOKOUTDATE between ? and ? order by b.BOOKOUTDATE, b.BOOKOUTTIME desc";
}

QString LinesOfMoveSql() {
  return QString("select ") + kLineColumns +
         " from BOOKOUTITEM I join PRODUCT P on P.PRODUCTID = I.PRODUCTID where I.BOOKOUTID = ? order by P.PRODUCTNAME";
}

// Selects no company or contact columns, since all rows belong to one client. The caller puts the
// client's name in the heading instead.
QString ClientItemsSql() {
  return QString("select ") + kLineColumns +
         " from BOOKOUTITEM I join PRODUCT P on P.PRODUCTID = I.PRODUCTID join BOOKOUT B on B.BOOKOUTID = I.BOOKOUTID "
         "where B.CLIENTID = ? and B.BOOKOUT_TYPE = 'moved' and B.BOOKOUTDATE between ? and ? order by P.PRODUCTNAME";
}

// Unlike the one-client statement this one also delivers CONTACT and COMPANY, because the printed
// list shows the company on each row.
QString AllItemsSql() {
  return "select B.*, trim(coalesce(c.LASTNAME, '') || ' ' || coalesce(c.FIRSTNAME, '')) CONTACT, c.COMPANY, " +
         QString(kLineColumns) +
         " from BOOKOUTITEM I join PRODUCT P on P.PRODUCTID = I.PRODUCTID join BOOKOUT B on B.BOOKOUTID = I.BOOKOUTID "
         "join CLIENTDETAILS c on c.CLIENTID = B.CLIENTID where B.BOOKOUT_TYPE = 'moved' and B.BOOKOUTDATE between ? "
         "and ? order by P.PRODUCTNAME, c.COMPANY, 2";
}

// Takes the product id twice, first for the LOCATION subquery and then for the exists test, and
// both must be bound. The subquery is cut to one row because a scalar subquery may not return
// several, and a move can hold the product on more than one line. Using exists instead of a join
// keeps such a move to a single row. There is no date condition, so moves of any date are listed.
QString MovesOfProductSql() {
  return QString("select ") + kMoveColumns + ", (select first 1 i.LOCATION from BOOKOUTITEM i where i.BOOKOUTID = "
                                             "b.BOOKOUTID and i.PRODUCTID = ?) LOCATION" +
         kMoveJoins +
         " where b.BOOKOUT_TYPE = 'moved' and exists (select 1 from BOOKOUTITEM i where i.BOOKOUTID = b.BOOKOUTID and "
         "i.PRODUCTID = ?) order by b.BOOKOUTDATE, b.BOOKOUTTIME desc";
}

// Builds the fixed layout once, and Prepare later finds the objects by the names given here. A
// column's name is the stem for its heading, its detail object and, in capitals, its row field:
// "Comp" gives CompHead, CompText and [Items.COMP]. A renamed column must be renamed in Prepare
// too.
TBookoutINfo::TBookoutINfo() {
  Report.name = QStringLiteral("BookoutINfo");
  Report.jobTitle = QStringLiteral("Moved stock");
  Report.page.printIfEmpty = true;
  platform::ReportBand& head = Report.AddBand("PageHeader", platform::ReportBandType::PageHeader, 36);
  ReportText(head, "CompLabel", 0, 0, 120, 7, {}, 13, true, false);
  ReportText(head, "INfoLabel", 0, 8, 190, 6, {}, 10, true, false);
  ReportText(head, "DateLabel", 0, 15, 120, 5, {}, 9, false, false);
  ReportText(head, "RetailLabel", 0, 21, 95, 5, {}, 9, false, false);
  ReportText(head, "CostLabel", 95, 21, 95, 5, {}, 9, false, false);
  struct RCol {
    const char* name;
    const char* heading;
    // The widths add up to 45 + 30 + 15 + 60 + 18 + 20 = 188, which stays within the 190 of the
    // heading line above. The column named Contact carries the location.
    double width;
  } cols[] = {{"Comp", "Company", 45}, {"Contact", "Location", 30}, {"No", "No", 15},
              {"Prod", "Product", 60}, {"Qty", "Qty", 18},          {"Move", "Moved", 20}};
  platform::ReportBand& detail = Report.AddBand("Detail", platform::ReportBandType::MasterData, 5);
  detail.dataSource = QStringLiteral("Items");
  double left = 0;
  for (const RCol& c : cols) {
    ReportText(head, QString(c.name) + "Head", left, 30, c.width - 1, 5, c.heading, 9, true, false);
    auto& d = ReportText(detail, QString(c.name) + "Text", left, 0.3, c.width - 1, 4.5,
                         QString("[Items.%1]").arg(QString(c.name).toUpper()), 8, false, true);
    // Without wrapping and stretching each row keeps its fixed height, whatever the length of a
    // product or company name.
    d.wordWrap = false;
    d.stretch = platform::ReportStretch::None;
    left += c.width;
  }
}

// Fills the layout for one of two lists. For one client the first column holds the product and the
// Prod column is hidden, as the company would be the same on every row. Otherwise the first column
// holds the company and the Prod column the product.
platform::PreparedReport TBookoutINfo::Prepare(const TClientDataSet& pItems, bool pOneClient, const QString& pCompany,
                                               const QString& pHeading, const QString& pRetail, const QString& pCost,
                                               const QDateTime& pPrinted) {
  Report.Object("CompLabel").text = pCompany;
  Report.Object("INfoLabel").text = pHeading;
  Report.Object("DateLabel").text = "Print date " + QLocale::c().toString(pPrinted, QStringLiteral("dd/MM/yyyy hh:mm"));
  Report.Object("RetailLabel").text = "Retail total " + pRetail;
  Report.Object("CostLabel").text = "Cost total " + pCost;
  Report.Object("CompHead").text = pOneClient ? QStringLiteral("Product") : QStringLiteral("Company");
  Report.Object("ProdHead").visible = Report.Object("ProdText").visible = !pOneClient;
  platform::ReportListDataSource rows;
  // A field the dataset does not have gives an empty text instead of an invalid column index, so
  // both item statements can be printed by the same code.
  const auto text = [&pItems](int row, const char* field) {
    const int f = pItems.FieldIndex(field);
    return f < 0 ? QString() : pItems.Value(row, f).toString();
  };
  for (int r = 0; r < pItems.RecordCount(); ++r)
    rows.AddRow({{"COMP", pOneClient ? text(r, "PRODUCTNAME") : text(r, "COMPANY")},
                 {"CONTACT", text(r, "LOCATION")},
                 {"NO", text(r, "BOOKOUTID")},
                 {"PROD", text(r, "PRODUCTNAME")},
                 {"QTY", text(r, "QTY")},
                 {"MOVE", text(r, "MOVED")}});
  // The report is given the address of a local list, so it has to be prepared before this method
  // returns.
  Report.SetDataSource("Items", &rows);
  return Report.Prepare();
}

}  // namespace stockcounts


// Builds the menus, the search column and the two grids, and connects them to the handlers. No
// data is read here. That happens when the form is shown, through ShowCurrentMonth.
TBookoutOpenForm::TBookoutOpenForm(QWidget* owner) : platform::Form(owner, Qt::Dialog) {
  setObjectName("TBookoutOpenForm");
  setWindowTitle("Move History");
  SetPosition(poOwnerFormCenter);
  auto* root = new QVBoxLayout(this);
  auto* menu = new QMenuBar(this);
  root->setMenuBar(menu);
  QMenu* file = menu->addMenu("File");
  file->addAction("Reopen...", this, &TBookoutOpenForm::ReopenClick);
  QMenu* view = file->addMenu("View");
  view->addAction("All items for the selected client for the period", this, &TBookoutOpenForm::ClientItemsClick);
  view->addAction("All items moved for period", this, &TBookoutOpenForm::AllItemsClick);
  file->addAction("Print...", this, &TBookoutOpenForm::PrintClick);
  QMenu* exports = file->addMenu("Export");
  QMenu* clients = exports->addMenu("Client list");
  clients->addAction("Select all", this, [this] {
    if (MainForm) MainForm->SelectAllRows(MovesGrid);
  });
  clients->addAction("Export to CSV", this, &TBookoutOpenForm::ExportClientsClick);
  QMenu* products = exports->addMenu("Product list");
  products->addAction("Select all", this, [this] {
    // The lower part may still be hidden, so it is shown first and the user can see what gets
    // selected.
    ShowItemPanels();
    if (MainForm) MainForm->SelectAllRows(ItemsGrid);
  });
  products->addAction("Export to CSV", this, &TBookoutOpenForm::ExportProductsClick);
  file->addAction("Exit", this, &QWidget::close);
  QMenu* search = menu->addMenu("Search");
  search->addAction("Clients by date", this, &TBookoutOpenForm::ClientsByDateClick);

  auto* bar = new QHBoxLayout;
  auto* reopen = new QPushButton("Open", this);
  reopen->setToolTip("Create or Edit Formula");
  auto* forward = new QPushButton("Close", this);
  forward->setToolTip("Forward");
  bar->addWidget(reopen);
  bar->addWidget(new QLabel("<b>Move History</b>", this), 1);
  bar->addWidget(forward);
  root->addLayout(bar);
  connect(reopen, &QPushButton::clicked, this, &TBookoutOpenForm::ReopenClick);
  connect(forward, &QPushButton::clicked, this, &QWidget::close);
  SetCancelButton(forward);

  auto* body = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  Label2 = new QLabel(this);
  Label2->setWordWrap(true);
  ProductSearch = new TDBLookupBox(this);
  CodeEdit = new QLineEdit(this);
  left->addWidget(Label2);
  left->addWidget(new QLabel("Product name search", this));
  left->addWidget(ProductSearch);
  left->addWidget(new QLabel("Item code search", this));
  left->addWidget(CodeEdit);
  left->addStretch(1);
  body->addLayout(left);
  auto* grids = new QVBoxLayout;
  MovesGrid = new TDBGrid(this);
  // The grid works on the form's own dataset by address, which is why each reload of Moves is
  // followed by RefreshGrid.
  MovesGrid->SetDataSet(&Moves);
  MovesGrid->Columns = stockcounts::GridColumns({{"REFERENCE", "REFERENCE"}, {"BOOKOUTID", "Moved No"}, {"BOOKOUTDATE", "Moved"},
                             {"BOOKOUTTIME", "Time"}, {"COMPANY", "COMPANY"}, {"CONTACT", "CONTACT"},
                             {"DONEBY", "Done By"}});
  grids->addWidget(MovesGrid, 1);
  ItemsPart = new QWidget(this);
  auto* items = new QVBoxLayout(ItemsPart);
  items->setContentsMargins(0, 0, 0, 0);
  Panel1 = new QLabel(ItemsPart);
  ItemsGrid = new TDBGrid(ItemsPart);
  ItemsGrid->SetDataSet(&Items);
  ItemsGrid->Columns = stockcounts::GridColumns({{"QTY", "Qty"}, {"PRODUCTNAME", "Name"}, {"MOVED", "Moved"}, {"LOCATION", "Location"},
                             {"RETAILPRICE", "Retail Price"}, {"COSTPRICE", "Cost Price"}, {"BOOKOUTID", "Moved no"}});
  auto* totals = new QHBoxLayout;
  RetailEdit = new QLineEdit(ItemsPart);
  CostEdit = new QLineEdit(ItemsPart);
  RetailEdit->setReadOnly(true);
  CostEdit->setReadOnly(true);
  totals->addWidget(new QLabel("Total retail", ItemsPart));
  totals->addWidget(RetailEdit);
  totals->addWidget(new QLabel("Total cost", ItemsPart));
  totals->addWidget(CostEdit);
  items->addWidget(Panel1);
  items->addWidget(ItemsGrid, 1);
  items->addLayout(totals);
  grids->addWidget(ItemsPart, 1);
  body->addLayout(grids, 1);
  root->addLayout(body, 1);
  // The lower part stays hidden until ShowItemPanels is called, which happens once items are
  // loaded, a product is searched or its rows are to be selected.
  ItemsPart->hide();

  connect(MovesGrid, &QAbstractItemView::clicked, this, &TBookoutOpenForm::MovesGridClick);
  // A double click does the same as the Open button and ends the dialog with OK.
  connect(MovesGrid, &QAbstractItemView::doubleClicked, this, &TBookoutOpenForm::ReopenClick);
  ProductSearch->OnClick = [this] { ProductChosen(ProductSearch->KeyInt()); };
  connect(CodeEdit, &QLineEdit::returnPressed, this, &TBookoutOpenForm::CodeSearch);
  Output = [](const platform::PreparedReport& r) { r.ShowPreview(); };
  resize(980, 680);
}

TBookoutOpenForm::~TBookoutOpenForm() = default;

// Starts the main transaction before handing out the connection. All queries of this form get
// their connection through here, so none of them has to start the transaction itself.
QSqlDatabase TBookoutOpenForm::Db() const {
  dmDBConnection->MainTransaction.StartTransaction();
  return dmDBConnection->QueltoDBConnection.Db();
}

// Sets the period from the first to the last day of the current month. On 15 February of a leap
// year that is 1 February 00:00 to 29 February 23:59:59.999. The queries bind only the date parts.
void TBookoutOpenForm::ShowCurrentMonth() {
  Print_int = 1;
  const QDate today = platform::Clock::Date();
  StartDate = QDateTime(QDate(today.year(), today.month(), 1), QTime(0, 0));
  EndDate = QDateTime(QDate(today.year(), today.month(), today.daysInMonth()), QTime(23, 59, 59, 999));
  ShowPeriodText();
  LoadMoves();
  ProductSearch->SetSource(stock::AllProductsSource());
  // LoadMoves has made the last row current, so these are the lines of that move. With an empty
  // month nothing is loaded.
  if (Moves.RecordCount() > 0) LoadMoveItems(Moves.FieldValue("BOOKOUTID").toInt());
}

// The C locale keeps the month names English on any system. The text is more than a label: the
// item headings and the title of the client export are built from it.
void TBookoutOpenForm::ShowPeriodText() {
  const QLocale c = QLocale::c();
  Label2->setText("From   " + c.toString(StartDate.date(), "dd MMM yyyy") + "   to   " +
                  c.toString(EndDate.date(), "dd MMM yyyy"));
}

// Exceptions are left to the callers, which report them and return before they change the heading
// and Print_int. After a failed query these still describe the list that was loaded before.
void TBookoutOpenForm::OpenItems(const QString& pSql, const QVariantList& pParams) {
  QSqlQuery q = ExecSql(Db(), pSql, pParams);
  Items.LoadFrom(q);
  ItemsGrid->ClearSelection();
  ItemsGrid->RefreshGrid();
}

void TBookoutOpenForm::LoadMoves() {
  platform::WaitCursor wait;
  try {
    QSqlQuery q = ExecSql(Db(), stockcounts::MovesOfPeriodSql(), {StartDate.date(), EndDate.date()});
    Moves.LoadFrom(q);
    // Record numbers start at 1, so the count is the number of the last row. This current row
    // decides which move is opened and whose client is used.
    if (Moves.RecordCount() > 0) Moves.SetRecNo(Moves.RecordCount());
    MovesGrid->ClearSelection();
    MovesGrid->RefreshGrid();
  } catch (const std::exception& e) {
    platform::ShowMessage(stockcounts::Reason(e));
  }
}

void TBookoutOpenForm::ShowItemPanels() { ItemsPart->show(); }

// Heading, print mode and totals change only after the lines have arrived. Print_int goes back to
// 1 because a single move's lines are not printed from this screen.
void TBookoutOpenForm::LoadMoveItems(int pMoveID) {
  platform::WaitCursor wait;
  try {
    OpenItems(stockcounts::LinesOfMoveSql(), {pMoveID});
  } catch (const std::exception& e) {
    platform::ShowMessage(stockcounts::Reason(e));
    return;
  }
  Panel1->setText("Products listed for booked out No: " + QString::number(pMoveID));
  Print_int = 1;
  ShowTotals();
  ShowItemPanels();
}

// Takes the figures from the lower grid through the helper that belongs to the move-stock form.
// Call it after Items has been reloaded and its grid refreshed, or it totals the earlier rows.
void TBookoutOpenForm::ShowTotals() {
  QString retail, cost;
  TBookoutform::Get_retailAndCost(retail, cost, ItemsGrid);
  RetailEdit->setText(retail);
  CostEdit->setText(cost);
}

int TBookoutOpenForm::CurrentMoveID() const {
  return Moves.RecordCount() > 0 ? Moves.FieldValue("BOOKOUTID").toInt() : -1;
}

void TBookoutOpenForm::MovesGridClick() {
  if (Moves.RecordCount() == 0) return;
  const int row = MovesGrid->currentIndex().row();
  // Grid rows count from 0 and records from 1, so row 0 is record 1. The dataset must be moved
  // before CurrentMoveID is read, since that looks only at the dataset. Without a current grid row
  // the dataset keeps its position.
  if (row >= 0) Moves.SetRecNo(row + 1);
  LoadMoveItems(CurrentMoveID());
}

// OK is returned only while a move is current, so the caller never gets OK with -1 as the move.
void TBookoutOpenForm::ReopenClick() {
  if (CurrentMoveID() < 0) return;
  SetModalResult(platform::mrOk);
}

void TBookoutOpenForm::ClientsByDateClick() {
  TSelectDateForm dates(this);
  // Cancelling leaves the period and the listed moves as they were.
  if (dates.ShowModal() != platform::mrOk) return;
  StartDate = dates.StartDate;
  EndDate = dates.EndDate;
  ShowPeriodText();
  LoadMoves();
}

// Replaces the upper list with the moves that contain this product. StartDate and EndDate are left
// alone and play no part in this search. A negative id means no product and is ignored.
void TBookoutOpenForm::ProductChosen(int pProductID) {
  if (pProductID < 0) return;
  Label2->setText("The listed product was booked out to...");
  ShowItemPanels();
  try {
    QSqlQuery q = ExecSql(Db(), stockcounts::MovesOfProductSql(), {pProductID, pProductID});
    Moves.LoadFrom(q);
    MovesGrid->ClearSelection();
    MovesGrid->RefreshGrid();
  } catch (const std::exception& e) {
    platform::ShowMessage(stockcounts::Reason(e));
  }
  ShowTotals();
}

void TBookoutOpenForm::CodeSearch() {
  const QString code = CodeEdit->text();
  try {
    // The database's "=" pads with blanks, so "CR-9 " would find "CR-9": the code must be the typed text
    // exactly, and an empty box is no code at all.
    int product = -1;
    if (!code.isEmpty()) {
      QSqlQuery q = ExecSql(Db(), "select PRODUCTID, BARCODE from BARCODE where BARCODE = ? order by BARCODEID", {code});
      // Takes the first row whose code matches exactly and that has a product, in BARCODEID order.
      // For "CR-9 " the query can return "CR-9", which fails the comparison here, so product stays
      // -1 and the not-found message appears.
      while (product < 0 && q.next())
        if (q.value(1).toString() == code && !q.value(0).isNull()) product = q.value(0).toInt();
    }
    if (product < 0) {
      platform::ShowMessage("Item code was not found");
      return;
    }
    ProductSearch->SetKeyValue(product);
    ProductChosen(product);
  } catch (const std::exception& e) {
    platform::ShowMessage(stockcounts::Reason(e));
  }
}

// Lists everything moved for the client of the current move within the period, so it needs a
// listed move to take the client from. The heading uses the contact's name when the client has no
// company.
void TBookoutOpenForm::ClientItemsClick() {
  if (Moves.RecordCount() == 0) {
    platform::MessageDlg("Use the date to search and then select a client.", platform::MsgType::Information,
                         platform::mbOK);
    return;
  }
  const QString company = Moves.FieldText("COMPANY").isEmpty() ? Moves.FieldText("CONTACT") : Moves.FieldText("COMPANY");
  try {
    OpenItems(stockcounts::ClientItemsSql(), {Moves.FieldValue("CLIENTID"), StartDate.date(), EndDate.date()});
  } catch (const std::exception& e) {
    platform::ShowMessage(stockcounts::Reason(e));
    return;
  }
  Panel1->setText("Products booked out to " + company + " " + Label2->text());
  ShowItemPanels();
  // Mode 2 makes Print use the one-client layout, with the product in the first column.
  Print_int = 2;
  ShowTotals();
}

void TBookoutOpenForm::AllItemsClick() {
  try {
    OpenItems(stockcounts::AllItemsSql(), {StartDate.date(), EndDate.date()});
  } catch (const std::exception& e) {
    platform::ShowMessage(stockcounts::Reason(e));
    return;
  }
  Panel1->setText("All products booked out " + Label2->text());
  ShowItemPanels();
  // Mode 3 makes Print use the layout with the company in the first column.
  Print_int = 3;
  ShowTotals();
}

// Only the lists of modes 2 and 3 can be printed. With one move's lines on screen the user is told
// to choose one of them first, and an empty list prints nothing.
void TBookoutOpenForm::PrintClick() {
  if (Print_int != 2 && Print_int != 3) {
    platform::ShowMessage("Select all for client or all moved");
    return;
  }
  if (Items.RecordCount() == 0) return;
  stockcounts::TBookoutINfo info;
  // The heading and totals are the texts now on screen, so the paper matches the form. Without a
  // main form the company line stays empty.
  Output(info.Prepare(Items, Print_int == 2, MainForm ? MainForm->Get_CompInfo("Company") : QString(), Panel1->text(),
                      RetailEdit->text(), CostEdit->text(), platform::Clock::Now()));
}

// The CSV buffer belongs to the main form, so it is cleared before each export to keep out earlier
// rows. The file is saved only if ExportToCSV reports success.
void TBookoutOpenForm::ExportClientsClick() {
  if (!MainForm) return;
  MainForm->ClearCSVBOX();
  if (MainForm->ExportToCSV(MovesGrid, "Moved to clients for period " + Label2->text(), false, QString()))
    MainForm->SaveCSV_FILE("MovedClients.CSV");
}

void TBookoutOpenForm::ExportProductsClick() {
  if (!MainForm) return;
  MainForm->ClearCSVBOX();
  if (MainForm->ExportToCSV(ItemsGrid, Panel1->text(), false, QString())) MainForm->SaveCSV_FILE("MovedDetails.CSV");
}
