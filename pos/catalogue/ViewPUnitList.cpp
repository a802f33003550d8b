// The inventory screen's product list, its look-up lists, its totals and its progress bar.
#include <QtCore/QLocale>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <memory>

#include "pos/catalogue/ViewPUnit.h"
#include "pos/core/MainUnit.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace {

QSqlDatabase Store() { return dmDBConnection->QueltoDBConnection.Db(); }

double TaxRate() { return MainForm ? MainForm->Per_Vat + MainForm->Per_Tax + MainForm->Per_Tax2 : 15; }

QString Money(platform::Currency c) {
  const QString symbol = QLocale().currencySymbol(QLocale::CurrencySymbol);
  return (symbol == QLatin1String("¤") ? QString() : symbol) + c.Format(2);
}

struct RCursor {
  RCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~RCursor() { QGuiApplication::restoreOverrideCursor(); }
};

}  // namespace

inventory::RListContext TViewPForm::Context() const {
  inventory::RListContext c;
  c.Counted = CountedQueryString;
  c.SDate = S_date;
  c.EDate = E_Date;
  c.OrderByCategory = rgOrderBy->currentIndex() == 1;
  c.TaxRate = TaxRate();
  return c;
}

void TViewPForm::OpenProductList(const QString& pSupplierID, const QString& pCreditQty, const QString& pCategoryID,
                                 const QString& pCategoryKind, const QString& pByDate, const QString& pByDateEnd,
                                 const QString& pName, const QString& pItemCode, const QString& pPriceID,
                                 const QString& pSpecialID, const QString& pBelowBaseGP, const QString& pEcomStatus) {
  const RCursor cursor;
  const inventory::RListArgs args{pSupplierID, pCreditQty, pCategoryID, pCategoryKind, pByDate,     pByDateEnd,
                                  pName,       pItemCode,  pPriceID,    pSpecialID,    pBelowBaseGP, pEcomStatus};
  // A new list drops the filter, the sort and the selection of the old one.
  DBGrid1->selectionModel()->clearSelection();
  const inventory::RProductList list = inventory::ProductList(args, Context());
  fRows->TaxRate = TaxRate();
  if (MainForm) fRows->Colours = {MainForm->The_CL_Quelto, MainForm->The_CL_Totals};
  fRows->Open(list);
  fArgs = args;
  fFilter.reset();
  fSortActive = false;
  ReadyGrid();
}

void TViewPForm::ReadyGrid() {
  if (fRows->Count() > 0 && !DBGrid1->currentIndex().isValid())
    DBGrid1->selectionModel()->setCurrentIndex(fRows->index(0, 0), QItemSelectionModel::NoUpdate);
}

void TViewPForm::RefreshQueries(bool, bool) {
  if (MainForm) MainForm->RefreshAllTables();
  FieldSearchEdit->clear();
  FieldBox->clear();
  FieldBox->addItems(inventory::SearchFields());
  FieldBox->setCurrentIndex(0);
  // The category boxes read every category of the store: filled when they first drop down.
  fCategoriesFilled = false;
  // The supplier chooser, keeping the supplier chosen.
  const QVariant chosen = Comp_ComboBox->currentData();
  Comp_ComboBox->clear();
  QSqlQuery s = ExecSql(Store(), "select SUPPLIERID, COMPANYNAME from SUPPLIER order by COMPANYNAME");
  while (s.next()) Comp_ComboBox->addItem(s.value(1).toString(), s.value(0).toInt());
  if (chosen.isValid()) Comp_ComboBox->setCurrentIndex(std::max(0, Comp_ComboBox->findData(chosen)));
  if (fSupplierListOnRefresh && Comp_ComboBox->currentIndex() >= 0 && Comp_ComboBox->currentData().isValid())
    OpenProductList(QString::number(Comp_ComboBox->currentData().toInt()));
  // The makes.
  const QString make = MakeBox->currentText();
  MakeBox->clear();
  QSqlQuery m = ExecSql(Store(), "select PRODUCER from MAKER order by PRODUCER");
  while (m.next()) MakeBox->addItem(m.value(0).toString());
  MakeBox->setCurrentIndex(MakeBox->findText(make));
}

bool TViewPForm::LocateProduct(int pProductID) {
  const int row = fRows->RowOf(pProductID);
  if (row < 0) return false;
  DBGrid1->selectionModel()->setCurrentIndex(fRows->index(row, 0), QItemSelectionModel::NoUpdate);
  if (fRows->AtStart()) {
    DBGrid1->scrollTo(fRows->index(row, 0));
  } else {
    // Found far down, among the rows near it: in the middle, clear of the edge where the rows above are
    // read, once the grid knows its new rows (else it takes the scroll for one to its end and reads on).
    DBGrid1->doItemsLayout();
    DBGrid1->scrollTo(fRows->index(row, 0), QAbstractItemView::PositionAtCenter);
  }
  Click_Grid();
  return true;
}

void TViewPForm::ShowItemCount() {
  try {
    const inventory::RStatement count = fRows->List().Count();
    QSqlQuery q = ExecSql(Store(), count.Sql, count.Params);
    ItemCountLabel->setText("item count " + QString::number(q.next() ? q.value(0).toInt() : 0));
  } catch (const std::exception&) {
  }
}

void TViewPForm::RunTotals(bool pWholeStock) {
  const QString column = MainForm ? MainForm->Get_Costing_Selling_Field() : QStringLiteral("RETAILPRICE");
  const double rate = TaxRate();
  const int serial = pWholeStock ? ++fStockTotalsSerial : ++fGridTotalsSerial;
  auto value = std::make_shared<stock::RStockValue>();
  ++fTotalsRunning;
  gQryCalculate = true;
  ActivityIndicator1->setVisible(true);
  std::function<void(const QSqlDatabase&)> read;
  if (pWholeStock)
    read = [value, column, rate](const QSqlDatabase& db) { *value = stock::ShownStockTotals(db, column, rate); };
  else
    read = [value, column, rate, list = fRows->List()](const QSqlDatabase& db) {
      *value = inventory::CostSellingInList(db, list, column, rate);
    };
  auto done = [this, value, serial, pWholeStock](const QString& error) {
    if (--fTotalsRunning == 0) {
      gQryCalculate = false;
      ActivityIndicator1->setVisible(false);
    }
    // A later run answers for the list shown; an earlier one that ends after it is dropped.
    if (serial != (pWholeStock ? fStockTotalsSerial : fGridTotalsSerial)) return;
    QLineEdit* cost = pWholeStock ? CostEdit2 : CostEdit;
    QLineEdit* sell = pWholeStock ? SellEdit2 : SellEdit;
    QLineEdit* gp = pWholeStock ? GPEdit2 : GPEdit;
    if (!error.isEmpty()) {
      cost->setText("Cost (excl) ?");
      cost->setToolTip(error);
      sell->clear();
      gp->clear();
      return;
    }
    const stock::RStockValue& v = *value;
    cost->setText("Cost (excl) " + Money(v.Tot_Cost));
    cost->setToolTip(QString());
    sell->setText("Value (excl) " + (v.TotGP + v.Tot_Cost).Format(2));
    sell->setToolTip("Incl VAT = " + Money(v.TotSell));
    gp->setText("GP% " + QString::number(v.Tot_GP, 'f', 2));
    gp->setToolTip("Value = " + v.TotGP.Format(2));
    if (pWholeStock) {
      TotSell_G = v.TotSell;
      TotGp_G = v.TotGP;
    } else {
      ItemCountLabel->setText("Item count " + QString::number(v.Tot_ItemCount));
    }
  };
  if (fHoldTotals) {
    fHeldTotals << [this, read = std::move(read), done = std::move(done)]() mutable {
      fTotals->Run(std::move(read), std::move(done));
    };
    return;
  }
  fTotals->Run(std::move(read), std::move(done));
}

void TViewPForm::ReleaseTotals() {
  fHoldTotals = false;
  const QList<std::function<void()>> held = std::move(fHeldTotals);
  fHeldTotals.clear();
  for (const auto& run : held) run();
}

void TViewPForm::ShowGridTotals() {
  if (!fRows->IsOpen()) return;
  if (fDeferTotals) return;  // the search being re-run shows them once at its end
  RunTotals(false);
}

void TViewPForm::ShowStockValueTotals() {
  if (fDeferTotals) {
    fStockTotalsAsked = true;
    return;
  }
  RunTotals(true);
}

void TViewPForm::Set_PBAR1(int pSize) {
  CalcLabel->setVisible(false);
  ProgressBar1->setRange(0, pSize);
  ProgressBar1->setValue(0);
  ProgressBar1->setVisible(true);
}

void TViewPForm::Hide_Pbar1() {
  ProgressBar1->setVisible(false);
  CalcLabel->setVisible(true);
}
