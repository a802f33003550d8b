// The items-sold screen's list: the read off the screen's thread, the grid layouts, the summary panel,
// the item-code search, the in-memory filters and sort, and the CSV exports.
#include <QtCore/QLocale>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <cmath>
#include <utility>

#include "platform/Currency.h"
#include "platform/Dialogs.h"
#include "pos/analysis/AnalizeProductU.h"
#include "pos/analysis/CatagorieU.h"
#include "pos/catalogue/InventoryTotals.h"
#include "pos/catalogue/ProductFinder.h"
#include "pos/core/MainUnit.h"
#include "pos/settings/SelectDateU.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace {

// What the worker hands back to the screen.
struct RAnswer {
  analysis::RItemsSold Sold;
  double Discount = 0;
};

}  // namespace

void TAnalizeProductForm::SetBusy(bool busy) {
  fBusy = busy;
  Progress->setVisible(busy);
  CancelBtn->setVisible(busy);
  RefreshBtn->setEnabled(!busy);
  ItemsSoldBtn->setEnabled(!busy);
  DateSearchBtn->setEnabled(!busy);
  if (busy)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

void TAnalizeProductForm::Cancel() {
  if (!fBusy) return;
  if (fCancelled) fCancelled->storeRelaxed(1);
  SetBusy(false);
}

void TAnalizeProductForm::RefreshSoldList() {
  if (MainForm) MainForm->Filter_Grid(QString(), "=", QString(), &Rows, false);
  ProductSold();
}

void TAnalizeProductForm::ProductSold() {
  if (fBusy) {
    fAfterList = nullptr;
    return;
  }
  if (StartDate > EndDate) {
    fAfterList = nullptr;
    platform::ShowMessage("The start of the period is after its end. Choose the period again.");
    return;
  }
  const analysis::TItemsSoldState state = State();
  const analysis::TItemsSoldQuery query = analysis::BuildItemsSoldQuery(state);
  ViewInteger = query.View;
  Open_String = query.OpenString;
  if (query.NeedsCategory) {
    fAfterList = nullptr;
    PageControl1->setCurrentWidget(CategoryPage);
    platform::ShowMessage("Please select a category");
    return;
  }
  Rows.SetIndexName(QString());
  fSortField.clear();
  const int user = ViewInteger == 4 ? state.UserID : -1;
  auto cancelled = std::make_shared<QAtomicInteger<int>>(0);
  fCancelled = cancelled;
  auto answer = std::make_shared<RAnswer>();
  SetBusy(true);
  fWorker->Run(
      [query, state, user, cancelled, answer](const QSqlDatabase& db) {
        answer->Sold = analysis::ReadItemsSold(db, query, [cancelled] { return cancelled->loadRelaxed() != 0; });
        if (!cancelled->loadRelaxed())
          answer->Discount = accounting::GetDiscount(db, state.StartDate, state.EndDate, user > 0 ? user : -1);
      },
      [this, query, cancelled, answer](const QString& error) {
        // A cancelled read leaves the grid as it was.
        if (cancelled->loadRelaxed()) return;
        SetBusy(false);
        if (!error.isEmpty()) {
          fAfterList = nullptr;
          platform::ShowMessage("Error : " + error);
          return;
        }
        Rows.SetData(answer->Sold.Fields, answer->Sold.Rows);
        fDiscount = answer->Discount;
        // Back from a stock view that hid the summary.
        ProdPanel->setVisible(true);
        Label32->setText(query.Title);
        LayOut();
        if (answer->Sold.Capped) platform::ShowMessage(analysis::CappedMessage(query.RowCap));
        if (fAfterList) std::exchange(fAfterList, nullptr)();
      });
}

void TAnalizeProductForm::Refresh() {
  ResetSummaryCaptions();
  if (ViewInteger == 5) {
    // The category break-down's view: the next Refresh lists items.
    const int filter = DataFilter->checkedId();
    if (filter == 0) ViewInteger = 4;
    if (filter == 1) ViewInteger = 16;
    if (filter == 2) ViewInteger = 2;
    return;
  }
  if (RerunOwnView()) return;
  RefreshSoldList();
}

bool TAnalizeProductForm::RerunOwnView() {
  switch (ViewInteger) {
    case 7: ShowCommissionSummary(true); return true;
    case 8: SuppliersGrouped1Click(); return true;
    case 11: UserUnitsPerTransaction1Click(); return true;
    default: return false;
  }
}

void TAnalizeProductForm::DateSearch() {
  TSelectDateForm picker(this);
  if (picker.ShowModal() != platform::mrOk) return;
  if (picker.StartDate > picker.EndDate) {
    platform::ShowMessage("The start of the period is after its end. Choose the period again.");
    return;
  }
  StartDate = picker.StartDate;
  EndDate = picker.EndDate;
  ShowPeriod();
  ResetSummaryCaptions();
  ProdPanel->setVisible(ViewInteger != 12);
  if (ViewInteger == 5) {
    SetCategoryBrakeDown("detail_grv");
    return;
  }
  if (ViewInteger == 15) {
    // The hourly view stays hourly for the new period.
    SoldPerHour(QString(), false);
    return;
  }
  if (RerunOwnView()) return;
  RefreshSoldList();
}

void TAnalizeProductForm::LayOut() {
  switch (DataFilter->checkedId()) {
    case analysis::sfCategory:
    case analysis::sfSupplier: Set_ProdCompCatGrid(); break;
    case analysis::sfPerInvoice: Set_By_date_Stamp(); break;
    default: Set_ProdGrid();
  }
}

void TAnalizeProductForm::SetColumns(const QList<TColumn>& columns) {
  // Amounts and the GP share show as money: two decimals, right-aligned.
  static const QStringList kMoney = {"SelPrice", "SoldExclPrice", "CostPrice", "GP", "GP_P"};
  DBGrid1->Columns.clear();
  for (int i = 0; i < 25; ++i) {
    const TColumn c = i < columns.size() ? columns[i] : TColumn{QString(), QString(), 0};
    TMainForm::setGrid_Colums(DBGrid1, i, c.Width, c.FieldName, c.Caption);
    // The service lays out field, title and width; how a figure shows is the layout's own.
    TColumn& laid = DBGrid1->Columns[i];
    laid.Alignment = c.Alignment;
    laid.Decimals = c.Decimals;
    if (kMoney.contains(c.FieldName)) {
      laid.Decimals = 2;
      laid.Alignment = TAlignment::taRightJustify;
    }
  }
  // Columns given no field show nothing and take no room.
  QList<TColumn> shown;
  for (const TColumn& c : DBGrid1->Columns)
    if (!c.FieldName.isEmpty()) shown << c;
  DBGrid1->Columns = shown;
  DBGrid1->RefreshGrid();
  UpdateSoldTotals();
}

namespace {
const QList<TColumn> kItemCodes = {
    {"BAR_CODE", "Bar Code", 75}, {"STOCK_CODE", "Item Code", 75}, {"PART_NUMBER", "Part Number", 75},
    {"COST_CODE", "Bin Code", 75}};
}  // namespace

void TAnalizeProductForm::Set_ProdGrid() {
  const bool misc = IsMiscView();
  QList<TColumn> c = {{misc ? "InvDescription" : fProductName, misc ? "Description" : "ProductName", 250},
                      {"QuantitySold", "Sold", 38},
                      {"Promotion", "Promotion", 80},
                      {"DISCOUNT", "Discounted", 80},
                      {"DISC", "Disc%", 80},
                      {"Quantity", "In Stock", 51},
                      {"SelPrice", "Sold Incl", 75},
                      {"SoldExclPrice", "Sold Excl", 75},
                      {"CostPrice", "Cost Price", 75},
                      {"GP", "GP", 75},
                      {"GP_P", "GP%", 75},
                      {gGroupBy_SoldLinksComment ? "Comment" : "", "Tran Type", 85},
                      {"weight", "units", 75},
                      {"unit", "sold per", 75},
                      {"VATInc", "VAT inc", 75},
                      {"QLowIndicator", "Low Ind", 50},
                      {"QlowWarning", "Low Warning", 75},
                      {gGroupBy_SaleType ? "SaleType" : "", "Sale Type", 85}};
  SetColumns(c << kItemCodes);
}

void TAnalizeProductForm::Set_By_date_Stamp() {
  QList<TColumn> c = {{fProductName, "ProductName", 250},      {"InvDate", "Time stamp", 130},
                      {"OpentableID", "Invoice no", 75},       {"InvDescription", "Inv Description", 195},
                      {"QuantitySold", "Sold", 38},            {"UNIT", "Unit", 195},
                      {"Weight", "Weight", 195},               {"SelPrice", "Sold Incl", 75},
                      {"SoldExclPrice", "Sold Excl", 75},      {"CostPrice", "Cost Price", 75},
                      {"GP", "GP", 75},                        {"GP_P", "GP%", 75},
                      {"Comment", "Tran Type", 85},            {"Promotion", "Promotion", 80},
                      {"DISCOUNT", "Discounted", 80},          {"DISC", "Disc%", 80},
                      {"Quantity", "In Stock", 51},            {"VATInc", "VAT inc", 75},
                      {"QLowIndicator", "Low Ind", 50},        {"QlowWarning", "Low Warning", 75},
                      {gGroupBy_SaleType ? "SaleType" : "", "Sale Type", 85}};
  SetColumns(c << kItemCodes);
}

void TAnalizeProductForm::Set_ProdCompCatGrid() {
  ViewInteger = 16;
  QList<TColumn> c;
  if (DataFilter->checkedId() == analysis::sfSupplier)
    c << TColumn{"CompanyName", "Supplier", 140} << TColumn{"CONSIGNMENT", "Commission", 75};
  else
    c << TColumn{"Categorie", "Category", 140};
  c << TColumn{fProductName, "ProductName", 250} << TColumn{"QuantitySold", "Sold", 43}
    << TColumn{"Promotion", "Promotion", 80} << TColumn{"DISCOUNT", "Discounted", 80} << TColumn{"DISC", "Disc%", 80}
    << TColumn{"Comment", "Tran Type", 85} << TColumn{"Quantity", "In Stock", 51}
    << TColumn{"SelPrice", "Sold Incl", 75} << TColumn{"SoldExclPrice", "Sold Excl", 75}
    << TColumn{"CostPrice", "Cost price", 75} << TColumn{"GP", "GP", 75} << TColumn{"GP_P", "GP%", 75}
    << TColumn{"weight", "Units", 75} << TColumn{"unit", "Sold Per", 75} << TColumn{"VATInc", "VAT Inc", 75}
    << TColumn{"QLowIndicator", "Low Ind", 55} << TColumn{"QlowWarning", "Low Warning", 75} << kItemCodes;
  SetColumns(c);
}

QString TAnalizeProductForm::Money(double value) const {
  const double rounded = platform::Currency::FromDouble(value).ToDouble();
  return QLocale().toString(rounded, 'f', 2);
}

void TAnalizeProductForm::UpdateSoldTotals() {
  SoldInclL->setVisible(true);
  SoldInclE->setVisible(true);
  ResetSummaryCaptions();
  for (QLineEdit* e : {SoldGPEdit, CostEdit, ProfitEdit, SoldExclE, SoldInclE, edtDiscount}) e->clear();
  Rows.DisableControls();
  double items = 0, incl = 0, excl = 0, cost = 0;
  try {
    const int promotion = Rows.FieldIndex("PROMOTION");
    const int comment = gGroupBy_SoldLinksComment ? Rows.FieldIndex("COMMENT") : -1;
    const int qty = Rows.FieldIndex("QUANTITYSOLD"), sel = Rows.FieldIndex("SELPRICE"),
              sx = Rows.FieldIndex("SOLDEXCLPRICE"), cp = Rows.FieldIndex("COSTPRICE");
    for (int r = 0; r < Rows.RecordCount(); ++r) {
      if (qty >= 0 && (promotion < 0 || Rows.Value(r, promotion).toString() == QLatin1String("no")))
        items += Rows.Value(r, qty).toDouble();
      const double sign = comment >= 0 && Rows.Value(r, comment).toString() == QLatin1String("credit") ? -1 : 1;
      if (sel >= 0) incl += sign * Rows.Value(r, sel).toDouble();
      if (sx >= 0) excl += sign * Rows.Value(r, sx).toDouble();
      if (cp >= 0) cost += sign * Rows.Value(r, cp).toDouble();
    }
  } catch (const platform::Exception&) {
    Rows.EnableControls();
    return;
  }
  Rows.EnableControls();
  const double profit = excl - cost;
  edtDiscount->setText(Money(fDiscount));
  SoldExclE->setText(Money(excl));
  SoldInclE->setText(Money(incl));
  CostEdit->setText(Money(cost));
  ProfitEdit->setText(Money(profit));
  SoldGPEdit->setText(std::abs(excl) < 1e-9 ? QString("0%") : QString::number(profit / excl * 100, 'f', 2) + "%");
  PSoldEdit->setText(QString::number(items));
}

void TAnalizeProductForm::Find_scode() {
  const QString code = BarCodeEdit->text().trimmed().toUpper();
  QList<int> found;
  try {
    const finder::RStatement s = finder::ItemCodeLookup(code);
    QSqlQuery q = ExecSql(dmDBConnection->QueltoDBConnection.Db(), s.Sql, s.Params);
    const int pid = q.record().indexOf("PRODUCTID");
    while (q.next()) found << q.value(pid < 0 ? 0 : pid).toInt();
  } catch (const platform::Exception& e) {
    platform::ShowMessage("Error : " + e.Message());
    return;
  }
  if (found.isEmpty()) {
    platform::ShowMessage("Item code was found. The product might have been removed. Try to find it by name");
    return;
  }
  if (found.size() > 1) platform::ShowMessage("There are more than one product linked to this item code " + code);
  int at = ProductNameComboBox->findData(found.first());
  if (at < 0) {
    // A product not sold in a closed period yet: it still narrows the list.
    QString name;
    try {
      QSqlQuery q = ExecSql(dmDBConnection->QueltoDBConnection.Db(),
                            QString("select %1 from PRODUCT where PRODUCTID = ?").arg(fProductName), {found.first()});
      if (q.next()) name = q.value(0).toString();
    } catch (const platform::Exception&) {
    }
    ProductNameComboBox->addItem(name.isEmpty() ? code : name, found.first());
    at = ProductNameComboBox->count() - 1;
  }
  ProductNameComboBox->setCurrentIndex(at);
  ProductGoClick();
}

void TAnalizeProductForm::DataFilterClick() {
  gExclCat = 0;
  ViewInteger = DataFilter->checkedId() == analysis::sfCategory ? 16 : 1;
}

void TAnalizeProductForm::ProductGoClick() {
  DataFilter->button(analysis::sfProduct)->setChecked(true);
  ViewInteger = 4;
  RefreshSoldList();
}

void TAnalizeProductForm::SuppGoClick() {
  DataFilter->button(analysis::sfSupplier)->setChecked(true);
  ViewInteger = 2;
  RefreshSoldList();
}

void TAnalizeProductForm::CatAllGoClick(bool exclude) {
  QComboBox* box = exclude ? ExclCatBox : CatAllBox;
  gCategory = box->currentIndex() >= 0 ? box->currentData().toString() : QString();
  gCatID = 0;
  gCatType = 0;
  if (exclude) gExclCat = 1;
  DataFilter->button(analysis::sfCategory)->setChecked(true);
  ViewInteger = 3;
  RefreshSoldList();
}

void TAnalizeProductForm::ChooseCategory(QComboBox* box) {
  const QString text = box->currentText();
  if (text.isEmpty()) return;
  int type = 0, id = 0, group = 0;
  try {
    QSqlQuery q = ExecSql(dmDBConnection->QueltoDBConnection.Db(),
                          "select CATTYPE, CATEGORYID, CATGROUP from CATEGORY where upper(CATEGORY) = ?",
                          {text.toUpper()});
    if (!q.next()) return;
    type = q.value(0).toInt();
    id = q.value(1).toInt();
    group = q.value(2).toInt();
  } catch (const platform::Exception& e) {
    platform::ShowMessage("Error : " + e.Message());
    return;
  }
  gCategory = text;
  gCatType = type;
  gCatID = type == 1 ? group : id;
  const auto fillBelow = [id](QComboBox* below) {
    below->clear();
    QSqlQuery q = ExecSql(dmDBConnection->QueltoDBConnection.Db(),
                          "select upper(CATEGORY) from CATEGORY where SUBID = ? order by 1", {id});
    while (q.next()) below->addItem(q.value(0).toString());
    below->setCurrentIndex(-1);
  };
  try {
    if (box == DepCatBox) {
      SubCatBox->clear();
      fillBelow(CatBox);
    } else if (box == CatBox) {
      fillBelow(SubCatBox);
    }
  } catch (const platform::Exception&) {
  }
  DataFilter->button(analysis::sfCategory)->setChecked(true);
  ViewInteger = 3;
  RefreshSoldList();
}

void TAnalizeProductForm::QuickFilter(QLineEdit* box) {
  if (!MainForm) return;
  try {
    if (box == CatFilterEdit) {
      const QString field = Rows.FieldIndex("CATEGORY") >= 0 ? "CATEGORY" : "CATEGORIE";
      MainForm->Filter_Grid(field, "=", box->text(), &Rows, false);
    } else if (box == ProductFilterEdit) {
      MainForm->Filter_Grid(fProductName, "=", box->text(), &Rows, false);
    } else {
      MainForm->Filter_Grid("Origin", "=", box->text(), &Rows, false);
    }
  } catch (const platform::Exception&) {
    // A filter the rows cannot take leaves them as they are.
  }
}

void TAnalizeProductForm::RestClick() {
  FindEdit->clear();
  for (QLineEdit* e : {CatFilterEdit, ProductFilterEdit, OriginFilterEdit}) QuickFilter(e);
  // The last box decides: an empty one lifts the filter.
  if (OriginFilterEdit->text().isEmpty() && MainForm) MainForm->Filter_Grid(QString(), "=", QString(), &Rows, false);
}

void TAnalizeProductForm::TitleClick(int column) {
  if (!MainForm || column < 0 || column >= DBGrid1->Columns.size()) return;
  const QString field = DBGrid1->Columns[column].FieldName.toUpper();
  try {
    MainForm->SortCustomClientDataSet(&Rows, field, true);
  } catch (const platform::Exception&) {
  }
}

void TAnalizeProductForm::SpeedButton9Click() {
  if (SearchFieldBox->currentIndex() < 0 || ViewInteger > 11) return;
  static const char* const kFields[] = {"",          "CATEGORIE", "COMPANYNAME", "QUANTITY",    "QUANTITYSOLD",
                                        "UNIT",      "INVDESCRIPTION", "CONSIGNMENT", "OPENTABLEID", "COMMENT"};
  const int i = SearchFieldBox->currentIndex();
  const QString field = i == 0 ? fProductName : QString(kFields[i]);
  QString text = FindEdit->text();
  if (const qsizetype quote = text.indexOf('\''); quote >= 0) text.truncate(quote);
  try {
    Rows.SetFiltered(false);
    if (Rows.FieldIndex(field) >= 0 && !text.isEmpty()) {
      Rows.SetFilter(field + " " + SearchOpBox->currentText().trimmed() + " '" + text + "'");
      Rows.SetFiltered(true);
    }
  } catch (const platform::Exception&) {
    // A value that does not suit the field lists every row.
    Rows.SetFiltered(false);
  }
  UpdateSoldTotals();
}

void TAnalizeProductForm::ExporttoCSV1Click() {
  if (!MainForm) return;
  MainForm->ClearCSVBOX();
  const QString header = "Products sold, filtered " + StartEdit->text() + " to " + EndEdit->text();
  if (MainForm->ExportToCSV(DBGrid1, header, false, QString())) MainForm->SaveCSV_FILE("ProductsSold.CSV");
}

void TAnalizeProductForm::ExportalltoCSV1Click() {
  if (!MainForm) return;
  MainForm->ClearCSVBOX();
  MainForm->SelectAllRows(DBGrid1);
  const QString header = "Products sold, filtered " + StartEdit->text() + " to " + EndEdit->text();
  MainForm->ExportToCSV(DBGrid1, header, false, QString());
  MainForm->SaveCSV_FILE("AllProductsSold.CSV");
}

void TAnalizeProductForm::Categories1Click() {
  if (!MainForm || !MainForm->CheckAccess(19, MainForm->The_UserID, true)) return;
  RCatagorieChoice choice;
  choice.MakerString = "category";
  ShowCatagorieForm(choice);
}

namespace analysis {
void ShowItemsSold(QWidget* owner, bool listMonth) {
  TAnalizeProductForm form(owner);
  form.ShowItemsSold = listMonth;
  form.ShowModal();
}
}  // namespace analysis
