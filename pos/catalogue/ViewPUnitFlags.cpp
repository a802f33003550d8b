// The inventory screen's flag setters, client discounts, order limits, the volume caption, the unit count,
// the move to a supplier, the low-stock and count fields, the Set Counted tab, the removals by count and
// the selected products onto a stock sheet. Their writes are in InventoryFlags.
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabWidget>

#include "platform/Numbers.h"
#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "pos/analysis/LineImports.h"
#include "pos/analysis/QtyImport.h"
#include "pos/catalogue/InventoryFlags.h"
#include "pos/catalogue/ViewPUnit.h"
#include "pos/catalogue/InventoryMenus.h"
#include "pos/core/DBGrid.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/settings/SelectDateU.h"
#include "pos/stockservices/TranferAllU.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"


namespace {

using inventory::TProductField;
using inventory::TRemoval;
using platform::MessageDlg;
using platform::MsgType;
using platform::ShowMessage;

const char* const kSelectProducts =
    "Select one or more products. By holding the \"Ctrl\\Shift\" button and using the mouse.";

QSqlDatabase Store() { return dmDBConnection->QueltoDBConnection.Db(); }

QString ErrorText(const std::exception& e);

// A store that cannot be read (the server gone) is said and ends the command.
bool Guarded(const std::function<void()>& step) {
  try {
    step();
    return true;
  } catch (const std::exception& e) {
    ShowMessage(ErrorText(e));
  }
  return false;
}

bool Allowed(int pRight) {
  bool allowed = false;
  return Guarded([&] { allowed = !MainForm || MainForm->CheckAccess(pRight, MainForm->The_UserID, true); }) && allowed;
}

bool RefreshAll() {
  return Guarded([] {
    if (MainForm) MainForm->RefreshAllTables();
  });
}

bool Confirmed(const QString& text, MsgType type = MsgType::Confirmation) {
  return MessageDlg(text, type, platform::mbYesNo) == platform::mrYes;
}

struct RBusy {
  RBusy() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~RBusy() { QGuiApplication::restoreOverrideCursor(); }
};

QString ErrorText(const std::exception& e) {
  const auto* pe = dynamic_cast<const platform::Exception*>(&e);
  const bool lost = dynamic_cast<const ELinkLost*>(&e) || (dmDBConnection && dmDBConnection->QueltoDBConnection.LinkLost());
  return lost ? QString::fromLatin1(kLostLinkMessage) : pe ? pe->Message() : QString::fromLocal8Bit(e.what());
}

void ShowNothingChanged(const QString& pError) {
  MessageDlg(pError + "\nNothing was changed. Please try again.", MsgType::Error, platform::mbOK);
}

// One unit on the main connection; a failure is shown and changes nothing.
bool Written(const std::function<void(const QSqlDatabase&)>& work) {
  try {
    RunWriteUnit(work);
    return true;
  } catch (const std::exception& e) {
    ShowNothingChanged(ErrorText(e));
  }
  return false;
}

void SayMissing(const QList<int>& missing) {
  for (int i = 0; i < missing.size(); ++i) ShowMessage("Product not found!");
}

QString DateCaption(TProductField f) { return f == TProductField::StockDate ? "\"Last COUNT\"" : "\"Invoice date\""; }

// The scan box: a click or entering it selects the whole code for the next scan.
class TScanEdit : public QLineEdit {
public:
  using QLineEdit::QLineEdit;

protected:
  void focusInEvent(QFocusEvent* e) override {
    QLineEdit::focusInEvent(e);
    QTimer::singleShot(0, this, &QLineEdit::selectAll);
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    QLineEdit::mouseReleaseEvent(e);
    selectAll();
  }
};

}  // namespace

// ---- controls and menus ----

void TViewPForm::BuildFlagControls() {
  SetCountedTab = new QWidget;
  auto* g = new QGridLayout(SetCountedTab);
  g->setContentsMargins(4, 4, 4, 4);
  edtLastCount = new TScanEdit(SetCountedTab);
  edtLastCount->setObjectName("edtLastCount");
  edtLastCount->setPlaceholderText("Scan an item code");
  cbSetQty = new QCheckBox("Set QTY", SetCountedTab);
  Button11 = new QPushButton("Clear Last Count", SetCountedTab);
  Button10 = new QPushButton("Info", SetCountedTab);
  lblLastCount = new QLabel(SetCountedTab);
  lblLastCount->setObjectName("lblLastCount");
  g->addWidget(new QLabel("Last count", SetCountedTab), 0, 0);
  g->addWidget(edtLastCount, 0, 1);
  g->addWidget(cbSetQty, 0, 2);
  g->addWidget(Button11, 0, 3);
  g->addWidget(Button10, 0, 4);
  g->addWidget(lblLastCount, 1, 0, 1, 5);
  g->setColumnStretch(1, 1);
  PageControl1->addTab(SetCountedTab, "Set Counted");
  connect(edtLastCount, &QLineEdit::returnPressed, this, [this] { edtLastCountKeyDown(Qt::Key_Return); });
  connect(Button11, &QPushButton::clicked, this, [this] { ClearDateField(TProductField::StockDate, true); });
  connect(Button10, &QPushButton::clicked, this, [this] { Button10Click(); });
  connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PageControl1Change(); });

  const auto item = [this](QMenu* menu, const QString& caption, std::function<void()> run) {
    return inventory::AddMenuItem(this, menu, caption, std::move(run));
  };
  const auto sub = [](QMenu* menu, const QString& title) { return inventory::SubMenu(menu, title); };
  const auto top = [this](const QString& title) { return inventory::TopMenu(MainMenu, title); };
  QMenu* stocktake = top("Stocktake");
  item(sub(stocktake, "Counted Items"), "Items Not Counted With Qty <= 0", [this] { ItemsNotCountedWithQty01Click(); });
  item(sub(stocktake, "Add Items"), "Add selected items", [this] { Addselecteditems1Click(); });
  item(sub(top("File"), "Import"), "Import Qty Variance", [this] { QtyVariance1Click(); });
}

void TViewPForm::AddFlagPopupEntries(QMenu* pPopup) {
  const auto item = [this](QMenu* menu, const QString& caption, std::function<void()> run) {
    return inventory::AddMenuItem(this, menu, caption, std::move(run));
  };
  const auto sub = [](QMenu* menu, const QString& title) { return inventory::SubMenu(menu, title); };
  const auto setter = [this](TProductField f, const QString& value) {
    return [this, f, value] { SetSelectedProductsField(f, value); };
  };
  QMenu* edit = sub(pPopup, "Edit");
  QMenu* set = sub(edit, "Set");
  QMenu* status = sub(set, "Set Status");
  item(status, "Set as Discontinued", setter(TProductField::Status, "discontinued"));
  item(status, "Clear", setter(TProductField::Status, QString()));
  item(status, "Custom", [this] { Custom1Click(); });
  QMenu* consignment = sub(set, "Consignment");
  item(consignment, "Set to yes", setter(TProductField::Consignment, "yes"));
  item(consignment, "Set to no", setter(TProductField::Consignment, "no"));
  QMenu* bom = sub(set, "BOM");
  item(bom, "Set to yes", setter(TProductField::Bom, "yes"));
  item(bom, "Set to no", setter(TProductField::Bom, "no"));
  QMenu* negative = sub(set, "Sale On Qty Negative");
  item(negative, "Set to yes", setter(TProductField::SoldNegative, "yes"));
  item(negative, "Set to no", setter(TProductField::SoldNegative, "no"));
  item(sub(set, "Allow Cost More Than Retail"), "Allow", setter(TProductField::MinAmount, "-1"));
  item(sub(set, "Return Product"), "Allow", setter(TProductField::DisallowReturn, "no"));
  QMenu* exchange = sub(set, "Exchange Item");
  item(exchange, "Is Exchange Item", setter(TProductField::ExchangeItem, "yes"));
  item(exchange, "Normal Item", setter(TProductField::ExchangeItem, "no"));
  item(set, "Sold with VAT...", [this] { SoldWVAT(true); });
  item(set, "Not Sold with VAT..", [this] { SoldWVAT(false); });
  QMenu* discount = sub(set, "Client discount");
  item(discount, "Disable client discount", [this] { SetClientDiscount(false); });
  item(discount, "Enable Client discount", [this] { SetClientDiscount(true); });
  item(discount, "Disable all", [this] { SetAllClientDiscount(false); });
  item(discount, "Enable all", [this] { SetAllClientDiscount(true); });
  QMenu* remaining = sub(set, "Remaining...");
  item(remaining, "Set", [this] { Set4Click(); });
  item(remaining, "Disable", [this] { Disable1Click(); });
  QMenu* volume = sub(set, "Volume Constraint");
  for (QAction* a : volume->actions())
    if (a->text().startsWith(QLatin1String("Invoice Constraint"))) InvoiceConstraint1 = a;
  connect(volume, &QMenu::aboutToShow, this, [this] { SetVolumeConstraint1Click(); });
  item(edit, "Unit count", [this] { Unitcount1Click(); });
  item(sub(sub(edit, "Transfer"), "Supplier"), "All the selected items to", [this] { Alltheselecteditemstp1Click(); });

  QMenu* qty = sub(pPopup, "Qty...");
  item(qty, "Set low warning  to \"yes\"", [this] { SetQtyLowWarning("yes"); });
  item(qty, "Set low warning \"no\"", [this] { SetQtyLowWarning("no"); });
  item(qty, "Set low indicator quantity", [this] { QtyLowIndicator2Click(); });
  QMenu* count = sub(qty, "Stock Count");
  item(count, "Clear Counted", [this] { ClearDateField(TProductField::StockDate, false); });
  item(count, "Clear All Last COUNT", [this] { ClearDateField(TProductField::StockDate, true); });
  item(count, "Clear Invoice date", [this] { ClearDateField(TProductField::InvDate, false); });
  item(count, "Clear All Invoice dates", [this] { ClearDateField(TProductField::InvDate, true); });
  QMenu* stocktake = sub(pPopup, "Stocktake");
  QMenu* clear = sub(sub(stocktake, "Counted Items"), "Clear");
  item(clear, "Clear Counted For Selected Item", [this] { ClearDateField(TProductField::StockDate, false); });
  item(clear, "Clear All Counted", [this] { ClearDateField(TProductField::StockDate, true); });
  item(stocktake, "Add selected items", [this] { Addselecteditems1Click(); });
  QMenu* remove = sub(pPopup, "Delete...");
  item(remove, "Delete ALL with Qty = 0", [this] { RemoveByCount(TRemoval::ZeroQuantity); });
  item(remove, "Delete ALL not Counted", [this] { RemoveByCount(TRemoval::NotCounted); });
  item(remove, "Delete All last count < date", [this] { RemoveByCount(TRemoval::CountedBefore); });
}

// ---- walks off the screen's thread ----

namespace {

// Runs the unit on a worker with the progress bar; "" once committed, else the failure (shown).
QString RunWalk(TViewPForm& f, const std::function<void(TOffThreadUnit&)>& work) {
  // The worker reads what this screen committed; the screen's own transaction holds no rows it needs.
  if (!Guarded([] {
        if (MainForm) MainForm->CommitWork();
      }))
    return QStringLiteral("not started");
  const RBusy busy;
  f.Set_PBAR1(1);
  f.DBGrid1->setUpdatesEnabled(false);
  const QString error = RunWriteUnitOffThreadWaiting(work, [&f](qint64 position, qint64 maximum) {
    f.ProgressBar1->setRange(0, int(std::max<qint64>(1, maximum)));
    f.ProgressBar1->setValue(int(position));
  });
  f.DBGrid1->setUpdatesEnabled(true);
  f.Hide_Pbar1();
  if (!error.isEmpty()) ShowNothingChanged(error);
  return error;
}

}  // namespace

// ---- the setters (Edit > Set) ----

void TViewPForm::SetSelectedProductsField(TProductField pField, const QString& pValue) {
  const QList<int> products = SelectedProducts();
  if (products.isEmpty()) {
    MessageDlg(kSelectProducts, MsgType::Information, platform::mbOK);
    return;
  }
  if (!Allowed(40)) return;
  if (!Confirmed("Set the selected products " + inventory::FieldName(pField) + " to: " + pValue + "?")) return;
  const std::optional<QVariant> value = inventory::FieldValue(pField, pValue);
  if (!value) {
    ShowMessage("\"" + pValue + "\" is not a value for " + inventory::FieldName(pField));
    return;
  }
  QList<int> missing;
  const QString error = RunWalk(*this, [&](TOffThreadUnit& unit) {
    missing = inventory::SetProductsField(unit.Db(), {pField, *value, true}, products,
                                          [&unit](qint64 done, qint64 total) { unit.Progress(done, total); });
  });
  if (!error.isEmpty()) return;
  SayMissing(missing);
  DBGrid1->viewport()->update();
  sortSearch();
}

void TViewPForm::Custom1Click() {
  QString text;
  if (!platform::Dialogs::Instance().InputQuery("Status", "Enter custom status", text)) return;
  if (text.trimmed().isEmpty()) return;
  SetSelectedProductsField(TProductField::Status, text.left(100).trimmed());
}

void TViewPForm::SoldWVAT(bool pWithVAT) {
  if (!Allowed(40) || !RefreshAll()) return;
  if (fRows->Count() == 0) {
    ShowMessage("No products available");
    return;
  }
  if (!Confirmed(pWithVAT ? "Sell all the displayed products with VAT?" : "Sell all the displayed products EXCL VAT?"))
    return;
  const inventory::RProductList list = fRows->List();
  const QString flag = pWithVAT ? "yes" : "no";
  if (!RunWalk(*this, [&](TOffThreadUnit& unit) {
        const QList<int> listed = inventory::ListedProducts(unit.Db(), list);
        inventory::SetProductsField(unit.Db(), {TProductField::VatInc, flag, true}, listed,
                                    [&unit](qint64 done, qint64 total) { unit.Progress(done, total); });
      }).isEmpty())
    return;
  sortSearch();
}

void TViewPForm::SetClientDiscount(bool pAllow) {
  if (!Allowed(40)) return;
  if (fRows->Count() == 0) return;
  const int pid = CurrentProductID();
  // Enabling one product leaves its change stamp as it was.
  if (!Written([&](const QSqlDatabase& db) {
        inventory::SetProductsField(db, {TProductField::AllowClientDisc, pAllow, !pAllow}, {pid});
      }))
    return;
  sortSearch();
}

void TViewPForm::SetAllClientDiscount(bool pAllow) {
  if (!Allowed(40)) return;
  if (MessageDlg(pAllow ? "Enable all client discounts for all the listed products?"
                        : "Remove client discounts for all the listed products?",
                 MsgType::Warning, platform::mbYesNo) == platform::mrNo)
    return;
  if (!fRows->IsOpen()) return;
  const inventory::RProductList list = fRows->List();
  if (!RunWalk(*this, [&](TOffThreadUnit& unit) {
        const QList<int> listed = inventory::ListedProducts(unit.Db(), list);
        inventory::SetProductsField(unit.Db(), {TProductField::AllowClientDisc, pAllow, true}, listed,
                                    [&unit](qint64 done, qint64 total) { unit.Progress(done, total); });
      }).isEmpty())
    return;
  sortSearch();
}

// ---- order limit, volume caption, unit count, supplier ----

void TViewPForm::Set4Click() {
  if (fRows->Count() == 0) return;
  QString text;
  if (!platform::Dialogs::Instance().InputQuery("Limit", "Enter max quantity to be ordered", text)) return;
  const std::optional<int> limit = platform::WholeNumber(text);
  if (!limit) {
    ShowMessage("'" + text + "' is not a valid integer value");
    return;
  }
  const int pid = CurrentProductID();
  if (!Written([&](const QSqlDatabase& db) { inventory::SetOrderLimit(db, pid, *limit); })) return;
  sortSearch();
}

void TViewPForm::Disable1Click() {
  if (fRows->Count() == 0) return;
  const int pid = CurrentProductID();
  Written([&](const QSqlDatabase& db) { inventory::DisableOrderLimit(db, pid); });
}

void TViewPForm::SetVolumeConstraint1Click() {
  try {
    fConstraintVolume = inventory::ConstraintVolume(Store());
  } catch (const std::exception& e) {
    ShowMessage(ErrorText(e));
    return;
  }
  if (InvoiceConstraint1) InvoiceConstraint1->setText(inventory::ConstraintCaption(fConstraintVolume));
}

void TViewPForm::Unitcount1Click() {
  if (!Allowed(40)) return;
  double total = 0;
  try {
    const RBusy busy;
    if (fRows->IsOpen()) total = inventory::ListedQuantityTotal(Store(), fRows->List());
  } catch (const std::exception& e) {
    ShowMessage(ErrorText(e));
    return;
  }
  ShowMessage(inventory::UnitCountText(total));
}

void TViewPForm::ShowProductTransfer() {
  TTransferAll transfer(this);
  transfer.ListedProducts = fRows->Count();
  transfer.SelectedProducts = SelectedProducts();
  transfer.ShowModal();
}

void TViewPForm::Transfer1Click() {
  ShowProductTransfer();
  SearchInt = 5;
  UpdateCellClick();
}

void TViewPForm::Alltheselecteditemstp1Click() {
  if (!Allowed(40)) return;
  const QVariant chosen = Comp_ComboBox->currentData();
  const int supplier = chosen.isValid() ? chosen.toInt() : -1;
  ShowProductTransfer();
  if (supplier != -1) {
    const int i = Comp_ComboBox->findData(supplier);
    if (i >= 0) Comp_ComboBox->setCurrentIndex(i);
  }
}

// ---- low stock ----

void TViewPForm::SetQtyLowWarning(const QString& pYesAns) {
  if (!MainForm) return;
  if (MainForm->set_QLow(SelectedProducts(), pYesAns)) sortSearch();
}

void TViewPForm::QtyLowIndicator2Click() {
  if (!Allowed(40) || !MainForm || !RefreshAll()) return;
  const int row = CurrentRow();
  QString text = row >= 0 ? fRows->Value(row, "QLOWINDICATOR").toString() : QString();
  if (!platform::Dialogs::Instance().InputQuery("Set new Qty low indicator", "Enter New Quantity", text)) return;
  if (text.trimmed().isEmpty()) return;
  bool ok = false;
  const double level = text.trimmed().toDouble(&ok);
  if (!ok) {
    ShowMessage("Only enter real values please!");
    return;
  }
  if (row < 0) return;
  if (MainForm->set_QLowIndi(CurrentProductID(), level)) sortSearch();
}

// ---- last count and invoice date ----

void TViewPForm::ClearDateField(TProductField pField, bool pAllListed) {
  if (!Allowed(40)) return;
  std::optional<RBusy> busy(std::in_place);
  if (!RefreshAll()) return;
  if (fRows->Count() == 0) {
    ShowMessage("No products available");
    return;
  }
  busy.reset();
  const QString field = DateCaption(pField);
  if (!Confirmed(pAllListed ? "WARNING! Clear the ALL displayed products " + field + " field?"
                            : "Clear " + field + " field?"))
    return;
  if (!pAllListed) {
    const int pid = CurrentProductID();
    QList<int> missing;
    if (!Written([&](const QSqlDatabase& db) {
          missing = inventory::SetProductsField(db, {pField, QVariant(QMetaType(QMetaType::QDateTime)), true}, {pid});
        }))
      return;
    SayMissing(missing);
  } else {
    // Clearing every invoice date leaves the change stamps as they were.
    const bool stamp = pField == TProductField::StockDate;
    const inventory::RProductList list = fRows->List();
    if (!RunWalk(*this, [&](TOffThreadUnit& unit) {
          const QList<int> listed = inventory::ListedProducts(unit.Db(), list);
          inventory::SetProductsField(unit.Db(), {pField, QVariant(QMetaType(QMetaType::QDateTime)), stamp}, listed,
                                      [&unit](qint64 done, qint64 total) { unit.Progress(done, total); });
        }).isEmpty())
      return;
  }
  DBGrid1->viewport()->update();
  sortSearch();
}

// ---- the Set Counted tab ----

void TViewPForm::Button10Click() {
  MessageDlg("Use last count to:\r\nset date and time item was last counted.\r\nIt is typically used to identify "
             "products that are in your inventory list but not in your warehouse or store",
             MsgType::Information, platform::mbOK);
}

void TViewPForm::PageControl1Change() {
  if (PageControl1->currentWidget() != SetCountedTab) return;
  SearchInt = 2;
  rbAllProducts->setChecked(true);
  ShowStockValueTotals();
  ViewAllProducts();
  ShowGridTotals();
}

void TViewPForm::edtLastCountKeyDown(int pKey) {
  if (pKey != Qt::Key_Return && pKey != Qt::Key_Enter) return;
  QPalette black = lblLastCount->palette();
  black.setColor(QPalette::WindowText, Qt::black);
  lblLastCount->setPalette(black);
  const QString code = edtLastCount->text().toUpper();
  std::optional<inventory::RScanned> found;
  try {
    found = inventory::ProductOfCode(code);
  } catch (const std::exception& e) {
    ShowMessage(ErrorText(e));
    edtLastCount->selectAll();
    return;
  }
  bool marked = false;
  if (found && !Written([&](const QSqlDatabase& db) { marked = inventory::MarkCounted(db, found->ProductID); })) {
    edtLastCount->selectAll();
    return;
  }
  if (!marked) {
    QPalette red = lblLastCount->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    lblLastCount->setPalette(red);
    lblLastCount->setText("ITEM WAS NOT FOUND " + code);
    edtLastCount->selectAll();
    return;
  }
  lblLastCount->setText(found->Name + " was updated");
  const bool listed = LocateProduct(found->ProductID);
  if (cbSetQty->isChecked()) {
    // The count goes to the product scanned, also when the list does not show it.
    if (listed) SetQtyInStock();
    else if (MainForm && MainForm->SetQTYInStock(found->ProductID, -1, false)) sortSearch();
  } else {
    sortSearch();
  }
  edtLastCount->selectAll();
}

void TViewPForm::ItemsNotCountedWithQty01Click() {
  CountedQueryString = inventory::CountedConditions().value(5);
  RunCountedFilter();
}

// ---- removals by count ----

void TViewPForm::RemoveByCount(TRemoval pKind) {
  if (!Allowed(36)) return;
  std::optional<RBusy> busy(std::in_place);
  // Whatever ends the command: the list again, and the stock holding saved anew.
  struct RFinish {
    TViewPForm& Form;
    std::optional<RBusy>& Busy;
    ~RFinish() {
      Form.DBGrid1->setUpdatesEnabled(true);
      Form.Hide_Pbar1();
      Form.sortSearch();
      Busy.reset();
      if (MainForm) MainForm->SaveStockHolding = true;
    }
  } finish{*this, busy};
  if (!RefreshAll()) return;
  if (fRows->Count() == 0) {
    ShowMessage("No products available");
    return;
  }
  QDate day;
  busy.reset();
  if (pKind == TRemoval::CountedBefore) {
    TSelectDateForm picker(this);
    picker.MonthButton->setEnabled(false);
    picker.BitBtn2->setEnabled(false);
    if (picker.ShowModal() != platform::mrOk || !picker.StartDate.isValid()) return;
    day = picker.StartDate.date();
  }
  const QString warning =
      pKind == TRemoval::ZeroQuantity ? QString("WARNING! DELETE ALL the displayed products with Quantities = to Zero!")
      : pKind == TRemoval::NotCounted ? QString("WARNING! DELETE ALL the displayed products with \"Last COUNT\" empty!")
                                      : "WARNING! DELETE ALL Last count less than " +
                                            QLocale().toString(day, QLocale::ShortFormat) + "?";
  if (!Confirmed(warning, MsgType::Warning)) return;

  QList<inventory::RRemovalCandidate> offered;
  try {
    offered = inventory::RemovalCandidates(Store(), fRows->List(), pKind, day);
  } catch (const std::exception& e) {
    ShowMessage(ErrorText(e));
    return;
  }
  // Every question before the first write; Cancel keeps the answers given.
  Set_PBAR1(int(offered.size()));
  QList<inventory::RRemovalCandidate> chosen;
  bool all = false;
  for (const inventory::RRemovalCandidate& c : offered) {
    ItemCountLabel->setText("checking item " + QString::number(c.Position));
    ItemCountLabel->repaint();
    int answer = platform::mrYes;
    if (!all)
      answer = MessageDlg("Delete " + c.Name + "?", MsgType::Confirmation,
                          platform::mbYesNoCancel | platform::mbYesToAll);
    if (answer == platform::mrCancel) break;
    if (answer == platform::mrYesToAll) all = true;
    if (answer == platform::mrYes || answer == platform::mrYesToAll) chosen << c;
    ProgressBar1->setValue(ProgressBar1->value() + 1);
  }
  if (chosen.isEmpty()) return;
  const int supplier = ListedSupplier();
  const int user = MainForm ? MainForm->The_UserID : 0;
  inventory::RRemovalResult result;
  if (!RunWalk(*this, [&](TOffThreadUnit& unit) {
        result = inventory::RemoveProducts(unit, chosen, supplier, user);
      }).isEmpty())
    return;
  for (const auto& kept : result.Kept) MessageDlg(kept.second, MsgType::Warning, platform::mbOK);
}

// ---- imports and stock sheets ----

void TViewPForm::QtyVariance1Click() {
  if (!analysis::MayImportProducts()) return;
  MessageDlg("This import will add the import quantity to your product in stock quantity if you continue.",
             MsgType::Warning, platform::mbOK);
  const QString file = platform::Dialogs::Instance().OpenFileName("Open", QString(), "CSV files (*.csv)");
  if (file.isEmpty()) return;
  RunImport([&] { analysis::Import_Product_Qty(file, true, QString()); });
}

void TViewPForm::Addselecteditems1Click() {
  if (!Allowed(53) || !MainForm) return;
  RChosenSheet sheet;
  if (dblkcbbStockNameBox && dblkcbbStockNameBox->currentData().isValid()) {
    // The sheet chosen on the Movement tab, as the store holds it now.
    try {
      QSqlQuery q = ExecSql(Store(),
                            "select STOCKTAKEID, STOCKTAKE, DATE_STOCKTAKE, STOCKTAKE_TYPE from STOCKTAKES where "
                            "STOCKTAKEID = ?",
                            {dblkcbbStockNameBox->currentData()});
      if (q.next())
        sheet = {q.value(0).toInt(), q.value(1).toString(), q.value(2).toDateTime(), q.value(3).toString()};
    } catch (const std::exception& e) {
      ShowMessage(ErrorText(e));
      return;
    }
  }
  if (sheet.ID == -1 || sheet.Name.isEmpty()) {
    ShowMessage("Please select a stocktake before you continue");
    if (QWidget* tab = PageControl1->findChild<QWidget*>("MovementTab")) PageControl1->setCurrentWidget(tab);
    return;
  }
  // The selected rows as a grid of their own: the stock sheet reads product, name and quantity.
  TClientDataSet data;
  QList<QVariantList> rows;
  for (int row : SelectedGridRows())
    rows << QVariantList{fRows->Value(row, "PRODUCTID"), fRows->Value(row, "PRODUCTNAME"), fRows->Value(row, "QUANTITY_1")};
  data.SetData({"ProductID", "ProductName", "Quantity"}, rows);
  TDBGrid grid;
  grid.SetDataSet(&data);
  for (int i = 0; i < rows.size(); ++i) grid.SelectBookmark(i);
  MainForm->Add_DbGridToStockTake(true, &grid, sheet.ID, sheet.Date, "Main Store", true, sheet.Type, false);
}
