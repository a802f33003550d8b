// The register's views as the screen runs them: the search fields into the state, the view, the grid's
// layout and the totals.
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolBar>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "pos/core/MainUnit.h"
#include "pos/purchasing/GoodsRecievedU.h"
#include "pos/settings/SelectDateU.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

using purchasing::RegisterViews;
using purchasing::RViewOutcome;
using purchasing::TRegisterLayout;

namespace {
// Wait cursor for the length of a scope. The destructor also runs when an exception leaves the
// scope, so the cursor is back before a catch block shows its message. Qt stacks override cursors,
// so nested uses are fine as long as each set has its restore.
struct RHourglass {
  RHourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~RHourglass() { QApplication::restoreOverrideCursor(); }
};
}  // namespace

// The common path of the goods views: it starts the transaction, runs pView, then applies the
// layout. It returns true only if the view ran; a view can also decline with a message, and then
// the columns and totals stay as they are.
bool TGoodsRecievedForm::RunGuarded(const std::function<RViewOutcome(RegisterViews&)>& pView) {
  if (!dmDBConnection) return false;
  RViewOutcome r;
  // A view that fails leaves the screen as it was: its view, period and layout.
  const purchasing::RGoodsRegisterState before = St;
  try {
    RHourglass wait;
    dmDBConnection->MainTransaction.StartTransaction();
    RegisterViews views(dmDBConnection->QueltoDBConnection.Db());
    r = pView(views);
  } catch (const std::exception& e) {
    // Views change St while they work, so the copy goes back before the message. Otherwise a later
    // SortGoods would repeat a view that never reached the screen.
    St = before;
    ShowFailure(QStringLiteral("The supplier invoices could not be read."), e);
    return false;
  }
  if (r.Ran) ApplyLayout();
  // Shown after the layout, so the user reads the message with the new rows already behind it.
  if (!r.Message.isEmpty()) platform::ShowMessage(r.Message);
  return r.Ran;
}

// Shared error message for failed reads and prints. The cause is chosen in order: the lost-link
// text if DropIfLost reports the connection gone, then the message of a platform::Exception, then
// what() of any other exception.
void TGoodsRecievedForm::ShowFailure(const QString& pWhat, const std::exception& e) {
  const auto* pe = dynamic_cast<const platform::Exception*>(&e);
  const bool lost = dmDBConnection && dmDBConnection->QueltoDBConnection.DropIfLost();
  platform::MessageDlg(pWhat + "\n" +
                           (lost ? QString::fromLatin1(kLostLinkMessage) : pe ? pe->Message() : QString(e.what())) +
                           "\nPlease try again.",
                       platform::MsgType::Error, platform::mbOK);
}

// Copies the search boxes into St, which is all the views see. It must run before a view, or the
// view works with the previous search. No choice in the supplier or user box becomes -1.
void TGoodsRecievedForm::ReadSearchFields() {
  St.SupplierID = SupplierBox->currentIndex() >= 0 ? SupplierBox->currentData().toInt() : -1;
  St.UserID = UserBox->currentIndex() >= 0 ? UserBox->currentData().toInt() : -1;
  St.ProductName = ProductBox->currentText();
  St.CategoryName = CategoryBox->currentText();
  St.StockCode = StockCodeEdit->text();
  St.InvoiceNo = InvEdit->text();
  // Taken from the row that is current now, because the view about to run refills GoodsData. With
  // nothing listed it is 0.
  const QVariant id = CurrentValue("GoodsID");
  St.CurrentGoodsID = id.isValid() ? id.toInt() : 0;
}

// Value of one column in the current goods row. An unknown column or no current row gives an
// invalid QVariant, so callers can tell "nothing listed" by isValid.
QVariant TGoodsRecievedForm::CurrentValue(const QString& pField) const {
  const int field = GoodsData.FieldIndex(pField);
  const int row = GoodsData.Bookmark();
  if (field < 0 || row < 0) return {};
  return GoodsData.Value(row, field);
}

// Uses the same -1 for "none" as ReadSearchFields, so RefreshView can put it straight into
// St.SupplierID.
int TGoodsRecievedForm::CurrentRowSupplier() const {
  const QVariant v = CurrentValue("SupplierID");
  return v.isValid() ? v.toInt() : -1;
}

void TGoodsRecievedForm::FillLookUps() {
  if (!dmDBConnection) return;
  try {
    dmDBConnection->MainTransaction.StartTransaction();
    const QSqlDatabase db = dmDBConnection->QueltoDBConnection.Db();
    RegisterViews views(db);
    SupplierBox->clear();
    QSqlQuery s = ExecSql(db, "select SUPPLIERID, COMPANYNAME from SUPPLIER order by COMPANYNAME");
    while (s.next()) SupplierBox->addItem(s.value(1).toString(), s.value(0));
    // Qt selects the first entry when an empty combo box is filled. Without this reset every
    // search would start limited to the first supplier by name; the user and category boxes need
    // the same.
    SupplierBox->setCurrentIndex(-1);
    UserBox->clear();
    // "is distinct from false" also keeps users whose UACTIVE is null; a plain comparison with
    // true would drop them.
    QSqlQuery u = ExecSql(db, "select USERID, FIRSTNAME, LASTNAME from USERS where UACTIVE is distinct from false "
                              "order by FIRSTNAME");
    while (u.next()) UserBox->addItem((u.value(1).toString() + " " + u.value(2).toString()).trimmed(), u.value(0));
    UserBox->setCurrentIndex(-1);
    // The product is the one choice carried over the refill, because ShowGoodsRecievedModal sets
    // it before the lists are loaded. A name no longer in the list gives -1 and clears the box.
    const QString product = ProductBox->currentText();
    ProductBox->clear();
    ProductBox->addItems(views.ProductNames());
    ProductBox->setCurrentIndex(ProductBox->findText(product));
    CategoryBox->clear();
    CategoryBox->addItems(views.CategoryNames());
    CategoryBox->setCurrentIndex(-1);
  } catch (const std::exception&) {
    // The views say what failed; the look-ups stay as they were.
  }
}

// Prepares the form and picks its first view. The first match wins: cash drawer, then a preset
// invoice number, then credit notes, then all. Callers put COFlag, the invoice number, the credit
// box and GSID in place beforehand, while the period always starts as today and must be changed
// afterwards.
void TGoodsRecievedForm::DoFormShow() {
  fLoading = true;
  {
    RHourglass wait;
    St.Find_Pay = 1;
    St.S_ID = 0;
    St.CNoteS = CreditBox->isChecked() ? "yes" : "no";
    if (MainForm) MainForm->RefreshAllTables();
    FillLookUps();
    const QDate today = platform::Clock::Date();
    St.StartDate = St.EndDate = QDateTime(today, QTime(0, 0));
    St.place = 2;
  }
  const auto presetSupplier = [this] {
    // A GSID of 0 means no preset. An id that is not in the list makes findData return -1, which
    // leaves the box without a choice.
    if (St.GSID != 0) SupplierBox->setCurrentIndex(SupplierBox->findData(St.GSID));
  };
  if (St.COFlag) {
    CashDrawerClick();
  } else if (!InvEdit->text().trimmed().isEmpty()) {
    CreditBoxChanged(false);
    // Has to come before InvEditGo, which reads the supplier from the box; chosen later, the
    // number would be looked up with no supplier.
    presetSupplier();
    InvEditGo();
    if (St.GSID != 0) RefreshView();
  } else if (CreditBox->isChecked()) {
    CreditBoxChanged(false);
  } else {
    AllClick();
  }
  ShowStockCode();
  // The other branches get their supplier only here, after the first view has read the search
  // fields, so the preset does not narrow that view.
  presetSupplier();
  SearchTabs->setCurrentIndex(0);
  if (SearchPanel->isVisible() && InvEdit->isVisible() && !St.SaveAllOutstanding) InvEdit->setFocus();
  fLoading = false;
  if (St.ShowAllOutstanding) Deter_Report(false, St.SaveAllOutstanding);
}

// Runs again whatever view St describes, with fresh tables and search fields, then updates the
// payments. It is the common refresh after posting lines, changing the period or switching between
// invoices and credit notes.
void TGoodsRecievedForm::SortGoods() {
  if (MainForm) MainForm->RefreshAllTables();
  ReadSearchFields();
  if (St.place == 14) SerialGoClick();  // the serial view fills the serial grid
  else RunGuarded([this](RegisterViews& v) { return v.Run(St, GoodsData); });
  FindPayment();
}

// This and the handlers below share one pattern: search fields into St, then one view through
// RunGuarded, which does the error handling, layout and totals.
void TGoodsRecievedForm::AllClick() {
  ReadSearchFields();
  RunGuarded([this](RegisterViews& v) { return v.AllView(St, GoodsData); });
}
void TGoodsRecievedForm::SupplierGoClick() {
  ReadSearchFields();
  RunGuarded([this](RegisterViews& v) { return v.SupplierView(St, GoodsData); });
}
void TGoodsRecievedForm::Product_BoxClick() {
  // Points the layout methods at the goods grid. Left at 2 or 3, the product view's columns would
  // land on one of the exchange wizard's lists.
  St.Selectedgrid = 1;
  ReadSearchFields();
  RunGuarded([this](RegisterViews& v) { return v.ProductView(St, GoodsData); });
}
void TGoodsRecievedForm::CategoryGoClick() {
  ReadSearchFields();
  RunGuarded([this](RegisterViews& v) { return v.CategoryView(St, GoodsData); });
}
void TGoodsRecievedForm::UserGoClick() {
  ReadSearchFields();
  RunGuarded([this](RegisterViews& v) { return v.UserView(St, GoodsData); });
}
void TGoodsRecievedForm::StockCodeGoClick() {
  ReadSearchFields();
  RunGuarded([this](RegisterViews& v) { return v.StockCodeView(St, GoodsData); });
}
void TGoodsRecievedForm::CashDrawerClick() {
  ReadSearchFields();
  // The caption changes only if the view ran, so after a failure it still fits the rows on screen.
  if (RunGuarded([this](RegisterViews& v) { return v.CashDrawerView(St, GoodsData); }))
    CaptionLabel->setText("Payed, from cash draw");
}
void TGoodsRecievedForm::OutstandingCreditsClick() {
  ReadSearchFields();
  RunGuarded([this](RegisterViews& v) { return v.OutstandingCredits(St, GoodsData); });
}
void TGoodsRecievedForm::SupplierTotalsClick() {
  ReadSearchFields();
  RunGuarded([this](RegisterViews& v) { return v.SupplierTotals(St, GoodsData); });
}

// Looks up the typed invoice number. With For_suppFlag set it goes straight to the chosen
// supplier's invoice; otherwise the user picks between that and the number at all suppliers. Any
// other answer runs no view.
void TGoodsRecievedForm::InvEditGo() {
  ReadSearchFields();
  const QString number = St.InvoiceNo.trimmed();
  if (number.isEmpty()) return;
  if (St.For_suppFlag) {
    RunGuarded([this](RegisterViews& v) { return v.NumberForSupplier(St, GoodsData); });
  } else {
    const int answer = platform::MessageDlg("\"Yes\" to locate invoices linked to: " + number +
                                                "\r\n\"OK\" to view invoice no = " + number + " for Supplier",
                                            platform::MsgType::Confirmation, platform::mbYes | platform::mbOK);
    if (MainForm) MainForm->RefreshAllTables();
    if (answer == platform::mrYes)
      RunGuarded([this](RegisterViews& v) { return v.NumberAllSuppliers(St, GoodsData); });
    else if (answer == platform::mrOk)
      RunGuarded([this](RegisterViews& v) { return v.NumberForSupplier(St, GoodsData); });
  }
  // The flag is good for one lookup. Cleared here, it lets the next number the user types bring up
  // the question again.
  St.For_suppFlag = false;
  InvEdit->selectAll();
}

// Shows the lines of the invoice number in InvEdit. The view needs a supplier: the one in the box
// comes first, then that of the current row. With neither, the search panel opens so that one can
// be chosen, and nothing is read.
void TGoodsRecievedForm::RefreshView() {
  ReadSearchFields();
  if (St.SupplierID < 0) {
    // Written to St only, not to SupplierBox, so the borrowed supplier lasts until the next
    // ReadSearchFields.
    St.SupplierID = CurrentRowSupplier();
    if (St.SupplierID < 0) SearchPanel->setVisible(true);
  }
  if (St.SupplierID < 0) return;
  RunGuarded([this](RegisterViews& v) { return v.InvoiceLines(St, GoodsData); });
  InvEdit->selectAll();
}

// From a header row to that invoice's lines. With no current row the typed number stays and is
// used instead.
void TGoodsRecievedForm::InvoiceDetailClick() {
  const QVariant number = CurrentValue("InvoiceNo");
  if (number.isValid()) InvEdit->setText(number.toString());
  RefreshView();
}

// Looks up the current row's invoice for its own supplier: a row with number 1042 of supplier 7
// puts 1042 in the edit, selects supplier 7 and runs NumberForSupplier. For_suppFlag spares the
// question, as both parts are already known.
void TGoodsRecievedForm::InvoiceHeaderClick() {
  const QVariant number = CurrentValue("InvoiceNo");
  const int supplier = CurrentRowSupplier();
  if (number.isValid()) InvEdit->setText(number.toString());
  if (supplier >= 0) SupplierBox->setCurrentIndex(SupplierBox->findData(supplier));
  St.For_suppFlag = true;
  InvEditGo();
}

// Switches to the items view for the chosen period. Cancelling the dialog leaves both the dates
// and the view untouched.
void TGoodsRecievedForm::ItemsForPeriodClick() {
  TSelectDateForm dates(this);
  if (dates.ShowModal() != platform::mrOk) return;
  St.StartDate = dates.StartDate;
  St.EndDate = dates.EndDate;
  ReadSearchFields();
  RunGuarded([this](RegisterViews& v) { return v.ItemsForPeriod(St, GoodsData); });
  InvEdit->selectAll();
}

// Unlike ItemsForPeriodClick this keeps the current view and only repeats it for the new period.
void TGoodsRecievedForm::SelectDateClick() {
  TSelectDateForm dates(this);
  if (dates.ShowModal() != platform::mrOk) return;
  St.StartDate = dates.StartDate;
  St.EndDate = dates.EndDate;
  SortGoods();
}

// Keeps St.CNoteS and the caption in step with the check box. The state is the text "yes" or "no",
// which the report titles and grid layouts compare against. With pByUser false no view runs, so
// DoFormShow can set the mode before its own lookup.
void TGoodsRecievedForm::CreditBoxChanged(bool pByUser) {
  const bool on = CreditBox->isChecked();
  St.CNoteS = on ? "yes" : "no";
  CaptionLabel->setText(on ? "Credit Notes for:" : "Invoices for:");
  CaptionLabel->setStyleSheet(on ? "color: maroon" : "color: black");
  if (pByUser) SortGoods();
}

void TGoodsRecievedForm::AgeBand(int pDays, const QDate& pStatement) {
  // An empty total means no view has filled the screen yet. The supplier view then runs first, so
  // that SortGoods has a view to repeat for the ageing period.
  if (TotalEdit->text().isEmpty()) SupplierGoClick();
  RegisterViews::AgeingPeriod(St, pStatement, pDays, MainForm ? MainForm->System_StartDate : QDate());
  SortGoods();
}

// Brings the screen in line with St after a view. The layout methods come first: they set the
// columns the refresh draws and the PostFlag and TotalFlag in the St that update_Totals is given.
void TGoodsRecievedForm::ApplyLayout() {
  switch (RegisterViews::Layout(St)) {
    case TRegisterLayout::Totals: SetTotalGrid(); break;
    case TRegisterLayout::Headers: SetInvGrid(); break;
    case TRegisterLayout::Lines: SetInvDetailGrid(); break;
  }
  GoodsGrid->RefreshGrid();
  update_Totals();
}

// MakeReport copies these texts as they stand, so the printed totals and period are the ones shown
// here.
void TGoodsRecievedForm::update_Totals() {
  const purchasing::RRegisterTotals t = RegisterViews::update_Totals(GoodsData, St);
  TotalEdit->setText(t.Total.Format(2));
  VatEdit->setText(t.Vat.Format(2));
  TotIncEdit->setText(t.TotalIncl.Format(2));
  PeriodLabel->setText(t.Period);
}

// Defines one column of the addressed grid and extends the list as needed: Col 3 on a grid with
// one column first adds blank columns up to index 3. An empty field name makes a column of width 0
// with no caption.
void TGoodsRecievedForm::setGrid_Colums(int Col, int W, const QString& Field_N, const QString& Cap) {
  if (St.Selectedgrid == 1) ToolBar1->setVisible(true);
  QList<TColumn>& cols = AddressedGrid()->Columns;
  while (cols.size() <= Col) cols << TColumn{};
  TColumn c;
  c.FieldName = Field_N;
  c.Caption = Field_N.isEmpty() ? QString() : Cap;
  c.Width = Field_N.isEmpty() ? 0 : W;
  // Amounts are recognised by field name. A new money column has to be added here to get two
  // decimals and right alignment.
  static const QStringList money = {"Total", "VAT", "TotInc", "TotalIncl", "Balance", "CostPrice"};
  if (money.contains(Field_N)) {
    c.Decimals = 2;
    c.Alignment = TAlignment::taRightJustify;
  }
  cols[Col] = c;
}

// One row per supplier. PostFlag is set because such a row names no product or invoice, and
// ShowStockCode returns early on it.
void TGoodsRecievedForm::SetTotalGrid() {
  St.TotalFlag = St.PostFlag = true;
  // setGrid_Colums replaces only the index it is given. Without clearing, going from the 16 detail
  // columns to these four would leave twelve old ones behind.
  AddressedGrid()->Columns.clear();
  setGrid_Colums(0, 207, "CompanyName", "Supplier");
  setGrid_Colums(1, 67, "Total", "Total");
  setGrid_Colums(2, 64, "VAT", "VAT");
  setGrid_Colums(3, 80, "TotInc", "Total incl");
}

// One row per invoice. PostFlag is set as for totals, while TotalFlag tells the two layouts apart.
void TGoodsRecievedForm::SetInvGrid() {
  St.PostFlag = true;
  St.TotalFlag = false;
  AddressedGrid()->Columns.clear();
  int c = 0;
  setGrid_Colums(c++, 207, "CompanyName", "Supplier");
  setGrid_Colums(c++, 70, "InvoiceNo", "Inv No");
  // Only credit notes show the invoice they refer to. The running index closes the gap otherwise,
  // so Total is column 3 for invoices and column 4 for credit notes.
  if (St.CNoteS == QLatin1String("yes")) setGrid_Colums(c++, 67, "LinkToInvNo", "Inv Ref No");
  setGrid_Colums(c++, 67, "DateReceived", "Inv Date");
  setGrid_Colums(c++, 67, "Total", "Total");
  setGrid_Colums(c++, 64, "VAT", "VAT");
  setGrid_Colums(c++, 80, "TotInc", "Total incl");
  setGrid_Colums(c++, 80, "CreditNote", "Acc Credit");
  setGrid_Colums(c++, 80, "TranType", "Tran Type");
  setGrid_Colums(c++, 80, "Balance", "Balance");
}

// One row per product line. Clearing PostFlag is what lets ShowStockCode look up barcodes and
// serials for the current row.
void TGoodsRecievedForm::SetInvDetailGrid() {
  St.PostFlag = St.TotalFlag = false;
  AddressedGrid()->Columns.clear();
  // Credit notes use the same columns as invoices; only the number column differs, with another
  // caption and 80 instead of 67 in width.
  const bool credit = St.CNoteS == QLatin1String("yes");
  const struct {
    int w;
    const char *field, *cap;
  } cols[] = {{207, "CompanyName", "Supplier"}, {207, "ProductName", "Description"}, {37, "Quantity", "Qty"},
              {37, "Bonus", "Extra"},          {37, "CreditQTY", "Credits"},        {71, "CostPrice", "Cost Price"},
              {67, "Total", "Total"},          {64, "VAT", "VAT"},                  {64, "TotalIncl", "TotalIncl"},
              {credit ? 80 : 67, "InvoiceNo", credit ? "Credit Note No" : "Inv No"},
              {67, "LinkToInvNo", "Inv Ref No"}, {67, "DateReceived", "Inv Date"}, {64, "SelPerKilogram", "Sold p/Qty"},
              {67, "PortStatus", "import/export"}, {64, "PortGroup", "Group"},      {70, "Status", "Status"}};
  int c = 0;
  // The table's order is the column order on screen, so moving or adding an entry needs no index
  // changes.
  for (const auto& col : cols) setGrid_Colums(c++, col.w, col.field, col.cap);
}
