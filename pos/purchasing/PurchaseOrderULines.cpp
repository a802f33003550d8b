// The entry and the lines grid of the create page: the price arithmetic as fields are typed, the item
// type's layout, the item-code look-up, the finder's hand-off, writing the entry as a line (or in place of
// the line of the same name), editing, re-VATing and deleting lines, and the grid's colours.
#include <QtCore/QLocale>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyledItemDelegate>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "pos/catalogue/Unit1.h"
#include "pos/core/DBLookupBox.h"
#include "pos/core/MainUnit.h"
#include "pos/purchasing/OrderLinePricing.h"
#include "pos/purchasing/PurchaseOrderU.h"

using platform::Currency;

namespace {

// Paints the cells a screen colours; the others as the style has them.
class TCellColours : public QStyledItemDelegate {
public:
  // The grid becomes the delegate's parent and so deletes it. This matters because setItemDelegate
  // takes no ownership.
  TCellColours(TDBGrid* grid, std::function<std::optional<QColor>(int row, const QString& field)> colour)
      : QStyledItemDelegate(grid), fGrid(grid), fColour(std::move(colour)) {}

protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    // The base call fills the option from the model first. Setting the brush before it would let
    // the model's own background replace the colour.
    QStyledItemDelegate::initStyleOption(option, index);
    // A model column without a grid column has no field name to ask about, so it keeps the style's
    // look.
    if (index.column() >= fGrid->Columns.size()) return;
    if (const std::optional<QColor> c = fColour(index.row(), fGrid->Columns[index.column()].FieldName))
      option->backgroundBrush = *c;
  }

private:
  TDBGrid* fGrid;
  std::function<std::optional<QColor>(int, const QString&)> fColour;
};

// The C locale keeps a point as the decimal sign whatever the system's settings, so 2.5 becomes
// 2.500.
QString Fixed3(double v) { return QLocale::c().toString(v, 'f', 3); }

// A null value reads as an empty text and so counts as not yes.
bool IsYes(const QVariant& v) { return v.toString().compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0; }

// QLineEdit::setText moves the cursor to the end and drops the undo history. Skipping equal texts
// keeps the field being typed in usable while the prices are recalculated.
void SetIfChanged(QLineEdit* e, const QString& text) {
  if (e->text() != text) e->setText(text);
}

}  // namespace

// Call this once per form. A second call would connect each signal again and run its handler
// twice.
void TfrmPurchaseOrder::ConnectEntry() {
  // textChanged also fires when code sets the reference, so a number filled in by the program
  // reaches UpdateCreate just like a typed one.
  connect(edtReference, &QLineEdit::textChanged, this, [this](const QString& t) { UpdateCreate(t); });
  connect(tmReference, &QTimer::timeout, this, [this] { ReloadOrder(); });
  connect(btnNewPONumber, &QPushButton::clicked, this, [this] { NewPONumberClick(); });
  dbComboSupplier->OnClick = [this] { SupplierChosen(); };
  connect(btnAddSupplier, &QPushButton::clicked, this, [this] { AddSupplierClick(); });
  connect(btnSuggestedOrder, &QPushButton::clicked, this, [this] { SuggestedOrderClick(); });
  connect(btnNewProduct, &QPushButton::clicked, this, [this] { NewProductClick(); });
  connect(cbItemType, &QComboBox::currentIndexChanged, this, [this] { ApplyItemType(); });
  // Switching the credit choice runs the item type's layout again, which also puts the account
  // back to that type's default.
  connect(cbPOIsACredit, &QComboBox::currentIndexChanged, this, [this] { ApplyItemType(); });
  // The price fields use textEdited, which fires for the user's typing but not for setText. The
  // handlers write into each other's fields, and with textChanged they would set each other off.
  connect(edtPackPrice, &QLineEdit::textEdited, this, [this] { PackPriceChanged(); });
  connect(edtCase, &QLineEdit::textEdited, this, [this] { PackPriceChanged(); });
  connect(edtOrderTotal, &QLineEdit::textEdited, this, [this] { OrderTotalChanged(); });
  for (QLineEdit* e : {edtQTY, edtUnitCost, edtDiscPer, edtBonus})
    connect(e, &QLineEdit::textEdited, this, [this] { PriceFieldChanged(); });
  connect(edtName, &QLineEdit::textEdited, this, [this] { NameEdited(); });
  connect(btnAddItem, &QPushButton::clicked, this, [this] { AddItemClick(); });
  connect(btnAdd, &QPushButton::clicked, this, [this] { AddButtonClick(); });
  connect(btnEditLine, &QPushButton::clicked, this, [this] { Edit1Click(); });
  connect(Edit1, &QAction::triggered, this, [this] { Edit1Click(); });
  connect(btnDeleteLine, &QPushButton::clicked, this, [this] { Delete1Click(); });
  connect(Delete1, &QAction::triggered, this, [this] { Delete1Click(); });
  connect(ClearItemVAT1, &QAction::triggered, this, [this] { SetLineVat(false); });
  connect(SetVAT1, &QAction::triggered, this, [this] { SetLineVat(true); });
  // A click on a line loads it into the entry at once and overwrites whatever was typed there.
  connect(DBGrid3, &QAbstractItemView::clicked, this, [this] { Edit1Click(); });
  // The editable combo boxes are listed with their inner line edits, because the inner edit has
  // the focus while the user types and gets the key events itself.
  for (QWidget* w : std::initializer_list<QWidget*>{
           edtReference, edtName, edtPosFix, edtItemCodes, edtItemCodes->lineEdit(), edtCase, edtPackPrice,
           edtUnitCost, edtUnitVAT, CatBox, edtQTY, edtBonus, edtCategory, edtCategory->lineEdit(), edtUnitRetail,
           cbItemType, cbPOIsACredit, DBGrid3})
    w->installEventFilter(this);
  DBGrid3->setItemDelegate(
      new TCellColours(DBGrid3, [this](int row, const QString& field) { return LineCellColour(row, field); }));
  gridProcess->setItemDelegate(
      new TCellColours(gridProcess, [this](int row, const QString& field) { return ProcessCellColour(row, field); }));
}

int TfrmPurchaseOrder::CurrentLine() const { return GridRow(DBGrid3); }

QVariant TfrmPurchaseOrder::LineValue(const char* pField) const { return GridValue(DBGrid3, pField); }

// Empty when no line is selected. The price handlers pass this on as the flag, so they work with
// the selected line's VAT setting.
QString TfrmPurchaseOrder::CurrentLineVat() const { return CurrentLine() < 0 ? QString() : LineValue("VATINC").toString(); }

// ---- the accounts and the categories ----

void TfrmPurchaseOrder::FillAccounts() {
  const QList<purchasing::RAccount> accounts = purchasing::LineAccounts(Db());
  // Read before the lists are cleared, because clearing loses the selection. It is put back by ID,
  // as the account may now stand at another position.
  const int chosen = AccountID();
  CatBox->clear();
  GoodsCatBox->clear();
  for (const purchasing::RAccount& a : accounts) {
    CatBox->addItem(a.Grouped(), a.ID);
    // The visible text is the grouped caption, so the plain name is kept in a role of its own for
    // SelectAccount to search.
    CatBox->setItemData(CatBox->count() - 1, a.Name, Qt::UserRole + 1);
    GoodsCatBox->addItem(a.Name, a.ID);
  }
  SelectAccountID(chosen);
  GoodsCatBox->setCurrentIndex(-1);
}

// Clearing an editable combo box also empties its text, so a category being typed is saved and put
// back, even when it is not in the list.
void TfrmPurchaseOrder::FillCategories() {
  const QString typed = edtCategory->currentText();
  edtCategory->clear();
  edtCategory->addItems(purchasing::CategoryNames(Db()));
  edtCategory->setCurrentText(typed);
}

// Returns -1 both for no selection and for an entry whose data is no number.
int TfrmPurchaseOrder::AccountID() const {
  if (CatBox->currentIndex() < 0) return -1;
  bool ok = false;
  const int id = CatBox->currentData().toInt(&ok);
  return ok ? id : -1;
}

// Compares the plain name, not the caption shown, without regard to case. A name that is not in
// the list leaves the selection alone.
void TfrmPurchaseOrder::SelectAccount(const QString& pName) {
  for (int i = 0; i < CatBox->count(); ++i)
    if (CatBox->itemData(i, Qt::UserRole + 1).toString().compare(pName, Qt::CaseInsensitive) == 0) {
      CatBox->setCurrentIndex(i);
      return;
    }
}

// An unknown ID keeps the present selection, so callers cannot use this to clear the box.
void TfrmPurchaseOrder::SelectAccountID(int pID) {
  const int at = CatBox->findData(pID);
  if (at >= 0) CatBox->setCurrentIndex(at);
}

// While the finder is open the receiver's copy of the entry is the current one. It is brought into
// the widgets first and copied back afterwards, so neither side is left with old values.
void TfrmPurchaseOrder::RestGLAcc() {
  if (fInFinder) ReceiverToEntry();
  SelectAccount("STOCK");
  if (fInFinder) EntryToReceiver();
}

// The positions must stay in step with the list in cbItemType and with the reverse mapping in
// Edit1Click. Having nothing selected also counts as STOCK.
QString TfrmPurchaseOrder::ItemTypeCode() const {
  switch (cbItemType->currentIndex()) {
    case 1: return QStringLiteral("BOM");
    case 2: return QStringLiteral("EXPENSE");
    default: return QStringLiteral("STOCK");
  }
}

// Position 0 shows everything, 1 hides the product finder and the retail price, and 2 hides the
// category as well. The last step replaces the chosen account, so code that wants another account
// must select it after changing the type.
void TfrmPurchaseOrder::ApplyItemType() {
  const int type = cbItemType->currentIndex();
  btnAddItem->setVisible(type == 0);
  edtUnitRetail->setVisible(type == 0);
  lbUnitRetail->setVisible(type == 0);
  edtCategory->setVisible(type != 2);
  lbCategory->setVisible(type != 2);
  SelectAccount(type == 2 ? "OPERATING COSTS" : "STOCK");
}

// ---- the price arithmetic ----

void TfrmPurchaseOrder::CalcCostAndVAT(const QString& pVATInc) {
  if (fInFinder) ReceiverToEntry();
  // A supplier who is not VAT registered charges no VAT, whatever the line's flag.
  const QString vat = SupplierVATRegNow() == QLatin1String("no") ? QStringLiteral("no") : pVATInc;
  // The calculation works on texts copied from the fields and changes them in place. The pack size
  // is input only and is not written back.
  purchasing::REntryPrices e{edtUnitCost->text(), edtDiscPer->text(), edtQTY->text(),
                             edtCase->text(),     edtUnitVAT->text(), edtOrderTotal->text()};
  // The third argument tells the calculation that the user is entering the total. Either the flag
  // set by OrderTotalChanged or the focus in the total field is enough.
  const purchasing::TCalcOutcome outcome =
      purchasing::CalcCostAndVAT(e, vat, fTypingTotal || edtOrderTotal->hasFocus(), TaxPercent());
  SetIfChanged(edtUnitCost, e.UnitCost);
  SetIfChanged(edtDiscPer, e.Disc);
  SetIfChanged(edtQTY, e.Qty);
  SetIfChanged(edtUnitVAT, e.UnitVat);
  SetIfChanged(edtOrderTotal, e.OrderTotal);
  if (fInFinder) EntryToReceiver();
  // Shown last, after the fields and the receiver hold the same values, because the message box
  // stops the method until it is closed.
  if (outcome == purchasing::TCalcOutcome::BadDiscount) platform::ShowMessage("Discount value is not correct");
}

// When no cost can be worked out and a field is still blank, nothing happens, so half-finished
// typing is left alone. With both fields filled the prices are recalculated all the same, from the
// unit cost already there.
void TfrmPurchaseOrder::PackPriceChanged() {
  if (const std::optional<Currency> cost = purchasing::PackUnitCost(edtPackPrice->text(), edtCase->text()))
    edtUnitCost->setText(cost->Format(4));
  else if (edtPackPrice->text().trimmed().isEmpty() || edtCase->text().trimmed().isEmpty())
    return;
  CalcCostAndVAT(CurrentLineVat());
}

// Works backwards from a typed total to a unit cost, so it needs a quantity first. The pack fields
// are set to neutral values because the cost no longer comes from a pack price.
void TfrmPurchaseOrder::OrderTotalChanged() {
  if (edtQTY->text().trimmed().isEmpty()) return;
  edtPackPrice->setText("0");
  edtCase->setText("1");
  if (const std::optional<Currency> cost = purchasing::TotalUnitCost(edtOrderTotal->text(), edtQTY->text()))
    edtUnitCost->setText(cost->Format(4));
  // Holds only for the next call and marks the total as the typed figure even if the focus is
  // elsewhere.
  fTypingTotal = true;
  CalcCostAndVAT(CurrentLineVat());
  fTypingTotal = false;
}

void TfrmPurchaseOrder::PriceFieldChanged() { CalcCostAndVAT(CurrentLineVat()); }

// A name typed by hand may no longer be the product looked up before, so that product's unit is
// dropped. Names set by code do not fire textEdited and keep their unit.
void TfrmPurchaseOrder::NameEdited() { fUnit = QStringLiteral("unit"); }

// ---- the item-code look-up ----

void TfrmPurchaseOrder::LookUpItemCode() {
  // Fills the entry from the product that carries the typed code. A failed read or an unknown code
  // leaves the entry as it was, and when several products share the code the user is told and the
  // first one is used.
  QList<purchasing::RCodeProduct> found;
  try {
    found = purchasing::ProductsOfCode(edtItemCodes->currentText().trimmed());
  } catch (const platform::Exception& e) {
    ShowStoreReadFailure(e);
    return;
  }
  if (found.isEmpty()) return;
  if (found.size() > 1) platform::ShowMessage("More than one product is linked to this item code");
  const purchasing::RCodeProduct& p = found.first();
  fPO_ID = p.ProductID;
  edtName->setText(p.Name);
  fUnit = p.Unit;
  lbUnitOfMeasure->setText("Unit of measure: " + p.Unit.toUpper());
  edtCategory->setCurrentText(p.Category.toUpper());
  edtUnitCost->setText(p.Cost.Format(4));
  edtUnitRetail->setText(p.Retail.Format(2));
  const QString vatReg = SupplierVATRegNow();
  // Starts the line's flag from the supplier's registration. AddEntryLine turns it to yes when the
  // line ends up with a unit VAT above zero.
  fVATInc = vatReg;
  btnAdd->setEnabled(true);
  // Only a registered supplier charges VAT, and only on a product that carries it.
  const bool charged = vatReg != QLatin1String("no") && p.VatInc != QLatin1String("no");
  edtUnitVAT->setText(charged ? purchasing::UnitVat(p.Cost, 1, TaxPercent()).Format(4) : QStringLiteral("0"));
  QStringList codes;
  try {
    codes = purchasing::ProductItemCodes(Db(), p.ProductID);
  } catch (const platform::Exception& e) {
    ShowStoreReadFailure(e);
  }
  edtItemCodes->clear();
  edtItemCodes->addItems(codes);
  // Selects the last code: three codes give position 2. An empty list gives -1, which is no
  // selection, so a failed read of the codes needs no branch of its own.
  edtItemCodes->setCurrentIndex(int(codes.size()) - 1);
  QString answer = QStringLiteral("1");
  // Cancelling the question keeps the quantity already in the field.
  if (platform::Dialogs::Instance().InputQuery(p.Name, "Enter qty?", answer)) edtQTY->setText(answer);
  const std::optional<double> qty = purchasing::EntryNumber(edtQTY->text());
  // A blank, unreadable or zero quantity counts as one unit in the VAT calculation below. The
  // quantity field itself is not changed.
  const double units = qty && *qty != 0 ? *qty : 1;
  if (charged) edtUnitVAT->setText(purchasing::UnitVat(p.Cost, units, TaxPercent()).Format(4));
  edtCase->setFocus();
}

// ---- the finder ----

void TfrmPurchaseOrder::EntryToReceiver() {
  // The base class has members with the same names as the widgets here, so the plain name means
  // the widget and the reference reaches the base's copy. ReceiverToEntry is the exact reverse: a
  // field added to only one of them is lost or overwritten when the finder closes.
  TfrmPurchaseOrderReceiver& r = *this;
  r.lbUnitOfMeasure = lbUnitOfMeasure->text();
  r.Label8 = Label8->text();
  r.edtItemCodes.clear();
  for (int i = 0; i < edtItemCodes->count(); ++i) r.edtItemCodes << edtItemCodes->itemText(i);
  r.edtItemCodesIndex = edtItemCodes->currentIndex();
  r.edtPosFix = edtPosFix->text();
  r.edtName = edtName->text();
  r.edtCase = edtCase->text();
  r.AddButtonEnabled = btnAdd->isEnabled();
  r.edtCategory = edtCategory->currentText();
  r.edtUnitCost = edtUnitCost->text();
  r.edtUnitRetail = edtUnitRetail->text();
  r.edtQTY = edtQTY->text();
  r.edtUnitVAT = edtUnitVAT->text();
}

// Setting the texts does not fire textEdited, so the values from the finder arrive unchanged and
// no price is recalculated on the way. The codes must be filled in before their index is set.
void TfrmPurchaseOrder::ReceiverToEntry() {
  const TfrmPurchaseOrderReceiver& r = *this;
  lbUnitOfMeasure->setText(r.lbUnitOfMeasure);
  Label8->setText(r.Label8);
  edtItemCodes->clear();
  edtItemCodes->addItems(r.edtItemCodes);
  edtItemCodes->setCurrentIndex(r.edtItemCodesIndex);
  edtPosFix->setText(r.edtPosFix);
  edtName->setText(r.edtName);
  edtCase->setText(r.edtCase);
  btnAdd->setEnabled(r.AddButtonEnabled);
  edtCategory->setCurrentText(r.edtCategory);
  edtUnitCost->setText(r.edtUnitCost);
  edtUnitRetail->setText(r.edtUnitRetail);
  edtQTY->setText(r.edtQTY);
  edtUnitVAT->setText(r.edtUnitVAT);
}

// Opens the product finder on a copy of the entry. A supplier is needed first, and a blank
// reference gets a new number before the finder opens.
void TfrmPurchaseOrder::AddItemClick() {
  if (!CanEditOrder()) return;
  if (dbComboSupplier->Text().isEmpty()) {
    platform::ShowMessage("Please enter supplier");
    dbComboSupplier->showPopup();
    return;
  }
  if (edtReference->text().trimmed().isEmpty()) NewPONumberClick();
  TPriceListForm finder(this);
  finder.PurchaseOrder = true;
  finder.AddProductFlag = false;
  finder.LinkFlag = false;
  finder.ManufactureFlag = false;
  finder.TopingsFlag = false;
  // The copy, the supplier's VAT state and the flag must all be in place before the modal call.
  // While it runs, methods called on the form see fInFinder and work through the copy. The flag is
  // cleared before the final copy back into the widgets.
  EntryToReceiver();
  SupplierVATReg = SupplierVATRegNow();
  fInFinder = true;
  finder.ShowModal();
  fInFinder = false;
  ReceiverToEntry();
  edtCase->setFocus();
}

// ---- writing the entry as a line ----

void TfrmPurchaseOrder::AddButtonClick() {
  // Saving an edited line is a new add: it takes the place of the line of the same name.
  int replace = -1;
  // Names are compared trimmed and without regard to case, so the entry Milk takes the place of a
  // line named milk. Only the first such line is replaced. A blank name finds no line, and
  // AddEntryLine then refuses it.
  const QString name = edtName->text().trimmed();
  if (!name.isEmpty()) {
    const int field = qCreateLines.FieldIndex("PRODUCTNAME");
    for (int row = 0; row < qCreateLines.RecordCount(); ++row)
      if (qCreateLines.Value(row, field).toString().trimmed().compare(name, Qt::CaseInsensitive) == 0) {
        replace = qCreateLines.Value(row, qCreateLines.FieldIndex("BOOKOUTITEM")).toInt();
        break;
      }
  }
  AddEntryLine(false, replace);
}

// The path with an optional question. It passes -1, so no existing line is deleted, even one of
// the same name.
void TfrmPurchaseOrder::AddItemToPO(bool pPrompt) {
  if (fInFinder) ReceiverToEntry();
  AddEntryLine(pPrompt, -1);
  if (fInFinder) EntryToReceiver();
}

// Checks the entry, settles its account and VAT, and writes it as a line. A pReplaceLineID below 1
// means that nothing is replaced.
void TfrmPurchaseOrder::AddEntryLine(bool pPrompt, int pReplaceLineID) {
  if (!CanEditOrder()) return;
  const auto refuse = [](const char* message) {
    platform::ShowMessage(message);
    return;
  };
  if (dbComboSupplier->Text().isEmpty()) return refuse("Please enter supplier");
  if (edtReference->text().trimmed().isEmpty()) return refuse("Please enter reference number");
  if (edtName->text().trimmed().isEmpty()) return refuse("Please enter product name");
  if (edtQTY->text().trimmed().isEmpty()) return refuse("Please enter quantity");
  if (edtUnitCost->text().trimmed().isEmpty()) return refuse("Please enter unit cost");
  // These three may be left blank and count as zero. They are filled before the number check so
  // that it does not refuse them.
  for (QLineEdit* e : {edtUnitVAT, edtUnitRetail, edtBonus})
    if (e->text().trimmed().isEmpty()) e->setText("0");
  const bool expense = cbItemType->currentIndex() == 2;
  // The category field is hidden for expenses, so it is required only for the other types.
  if (!expense && edtCategory->currentText().trimmed().isEmpty()) return refuse("Please enter a Category");
  if (CatBox->currentIndex() < 0) return refuse("Please select Account");

  // Every number is read before anything is asked or written.
  const struct {
    QLineEdit* field;
    const char* caption;
  } numbers[] = {{edtQTY, "Quantity"},     {edtBonus, "Bonus"},   {edtUnitCost, "Unit Cost"},
                 {edtUnitVAT, "VAT"},       {edtUnitRetail, "Unit Retail"}, {edtCase, "Pack Size"}};
  // The values read further down are taken without another test, so a field added there must be
  // listed here too.
  for (const auto& n : numbers)
    if (!purchasing::LineNumber(n.field->text())) {
      platform::ShowMessage(QString(n.caption) + " is not a number: " + n.field->text().trimmed());
      return;
    }
  const QString discText = edtDiscPer->text().trimmed().isEmpty() ? QStringLiteral("0") : edtDiscPer->text();
  const std::optional<double> disc = purchasing::EntryNumber(discText);
  if (!disc) return refuse("Discount value is not correct");

  if (pPrompt && platform::MessageDlg("Add item to purchase order?", platform::MsgType::Confirmation,
                                      platform::mbYesNo) != platform::mrYes)
    return;
  const QString category = edtCategory->currentText().trimmed();
  int account = AccountID();
  if (MainForm) {
    try {
      // The main form may map the category to another account. A failed look-up ends the method
      // before anything is written, and the account it returns is also shown in the box.
      account = MainForm->GetGLAccountForCat(account, category);
    } catch (const platform::Exception& e) {
      ShowStoreReadFailure(e);
      return;
    }
  }
  SelectAccountID(account);
  if (edtCase->text().trimmed().isEmpty() || edtCase->text().trimmed() == QLatin1String("0")) edtCase->setText("1");

  purchasing::ROrderLineEntry e;
  e.Qty = *purchasing::LineNumber(edtQTY->text());
  e.Bonus = *purchasing::LineNumber(edtBonus->text());
  e.PackSize = *purchasing::LineNumber(edtCase->text());
  // The discount is taken off here and only the net cost goes into the line. That is why editing a
  // stored line starts with a discount of 0.
  e.NetUnitCost = purchasing::NetUnitCost(Currency::FromDouble(*purchasing::LineNumber(edtUnitCost->text())), *disc);
  e.UnitVat = Currency::FromDouble(*purchasing::LineNumber(edtUnitVAT->text()));
  e.UnitRetail = Currency::FromDouble(*purchasing::LineNumber(edtUnitRetail->text()));
  // Any unit VAT above zero forces the flag to yes: a flag of no with a VAT of 1.60 becomes yes,
  // while with a VAT of 0 it stays no. A flag never set also counts as yes. The supplier test must
  // come after this, as it overrides the result.
  QString vatInc = fVATInc.isEmpty() || e.UnitVat > Currency() ? QStringLiteral("yes") : fVATInc;
  // A supplier who is not VAT registered charges no VAT.
  if (SupplierVATRegNow() == QLatin1String("no")) {
    vatInc = QStringLiteral("no");
    e.UnitVat = Currency();
    edtUnitVAT->setText("0");
  }
  fVATInc = vatInc;
  e.Guid = fUnique_Guid;
  e.PONumber = edtReference->text();
  e.Supplier = dbComboSupplier->Text();
  e.SupplierID = dbComboSupplier->KeyInt(-1);
  e.SupplierRef = edtSupplierRef->text();
  e.ManRef = edtManEdit->text();
  e.Credit = cbPOIsACredit->currentText() == QLatin1String("yes");
  e.Name = edtName->text();
  e.Note = edtPosFix->text();
  e.ItemCode = edtItemCodes->currentText();
  e.Category = category;
  e.Unit = fUnit;
  e.VatInc = vatInc;
  e.ItemType = ItemTypeCode();
  e.AccountID = account;
  e.UserID = MainForm ? MainForm->The_UserID : 0;
  e.At = platform::Clock::Now();

  // Taken before the write, so the deletion works on the document that was open when the user
  // pressed the button.
  const int document = fBookOutID;
  purchasing::RBookOutAnswer answer;
  const bool written = Write([&](const QSqlDatabase& db) {
    // The old line goes before the new one is added, within the same write.
    if (pReplaceLineID >= 1) purchasing::DeleteOrderLine(db, document, pReplaceLineID);
    answer = purchasing::AddOrderLine(db, e);
  });
  // There are three outcomes: written and accepted refreshes the lists, written but not accepted
  // shows the answer's error, and a failed write adds no further message here.
  if (written && answer.Accepted) {
    ReloadOrder();
    GetOrders();
    // Selects the last row, counted after the reload: with 4 lines that is row 3. The pack look-up
    // below then reads its product from the selected line.
    SetGridRow(DBGrid3, qCreateLines.RecordCount() - 1);
  } else if (written) {
    platform::ShowMessage(answer.Error());
  }
  // The pack of the product's latest goods received.
  if (CurrentLine() >= 0 && LineValue("PRODUCTID").toInt() > 0 && MainForm) {
    double packSize = 1, packPrice = 0;
    try {
      MainForm->GetPackSizePrice(LineValue("PRODUCTID").toInt(), packSize, packPrice);
      // A pack size belonging to another unit is kept. Only a plain unit or a blank field takes
      // the size found, while the pack price is replaced in every case.
      if (fUnit == QLatin1String("unit") || edtCase->text().trimmed().isEmpty())
        edtCase->setText(QLocale::c().toString(packSize, 'g', 10));
      edtPackPrice->setText(QLocale::c().toString(packPrice, 'g', 10));
    } catch (const platform::Exception& e) {
      ShowStoreReadFailure(e);
    }
  }
  edtItemCodes->setFocus();
}

// ---- editing, re-VATing and deleting lines ----

void TfrmPurchaseOrder::Edit1Click() {
  if (CurrentLine() < 0) return;
  // The unit in PUNIT wins, and the line's own UNIT is used only when that is null.
  const QString unit = LineValue("PUNIT").isNull() ? LineValue("UNIT").toString() : LineValue("PUNIT").toString();
  lbUnitOfMeasure->setText("Unit of measure: " + unit.toUpper());
  Label8->setText("cost per " + unit);
  edtItemCodes->clear();
  const QVariant cases = LineValue("CASESIZE");
  QString pack = cases.isNull() ? QString() : QLocale::c().toString(cases.toDouble(), 'g', 10);
  // For units other than the plain one, a filled ATT_4 replaces the line's case size. A result of
  // 0 is shown as 1 just below.
  if (unit != QLatin1String("unit") && !LineValue("ATT_4").toString().trimmed().isEmpty())
    pack = LineValue("ATT_4").toString().trimmed();
  edtCase->setText(pack == QLatin1String("0") ? QStringLiteral("1") : pack);
  edtPosFix->setText(LineValue("POSTNOTE").toString());
  edtName->setText(LineValue("PRODUCTNAME").toString());
  edtItemCodes->setEditText(LineValue("ITEMCODE").toString());
  edtQTY->setText(Fixed3(LineValue("QTY").toDouble()));
  edtBonus->setText(Fixed3(LineValue("BONUS").toDouble()));
  // The stored cost is after its discount already.
  edtUnitCost->setText(Currency::FromVariant(LineValue("UNITCOST")).Format(4));
  edtDiscPer->setText("0");
  edtUnitVAT->setText(Currency::FromVariant(LineValue("ITEMVAT")).Format(4));
  edtUnitRetail->setText(Currency::FromVariant(LineValue("RETAILPRICE")).Format(2));
  edtManEdit->setText(LineValue("MAN_REF").toString());
  edtCategory->setCurrentText(LineValue("CATEGORY").toString());
  const QString type = LineValue("ITEMTYPE").toString().toUpper();
  // Changing the type runs ApplyItemType, which selects a default account. The line's stored
  // account must therefore be selected after this, or it would be lost.
  cbItemType->setCurrentIndex(type == QLatin1String("BOM") ? 1 : type == QLatin1String("EXPENSE") ? 2 : 0);
  SelectAccountID(LineValue("EXPENSECATID").toInt());
  fVATInc = LineValue("VATINC").toString();
  fPO_ID = LineValue("PRODUCTID").toInt();
  fUnit = unit.isEmpty() ? QStringLiteral("unit") : unit;
  // Comes last because it reads the fields filled above to bring the total up to date, and it
  // needs the line's own VAT flag.
  CalcCostAndVAT(fVATInc);
}

// Returns without reloading when the write fails, so the grid keeps showing the line that is still
// stored.
void TfrmPurchaseOrder::DeleteLine(int pBookOutID, int pLineID) {
  if (!Write([&](const QSqlDatabase& db) { purchasing::DeleteOrderLine(db, pBookOutID, pLineID); })) return;
  ReloadOrder();
  GetOrders();
}

void TfrmPurchaseOrder::Delete1Click() {
  if (CurrentLine() < 0 || !CanEditOrder()) return;
  DeleteLine(LineValue("BOOKOUTID").toInt(), LineValue("BOOKOUTITEM").toInt());
}

// The entry's flag and unit VAT change even when no line is selected or the order cannot be
// edited. Only the stored line depends on those two conditions.
void TfrmPurchaseOrder::SetLineVat(bool pVat) {
  fVATInc = pVat ? QStringLiteral("yes") : QStringLiteral("no");
  edtUnitVAT->setText("0");
  if (CurrentLine() < 0 || !CanEditOrder()) return;
  // The line's ID and its row are taken before the reload, which fills the grid anew. The row is
  // then used to put the selection back.
  const int line = LineValue("BOOKOUTITEM").toInt();
  const int row = CurrentLine();
  if (!Write([&](const QSqlDatabase& db) { purchasing::SetLineVatFlag(db, line, pVat); })) return;
  ReloadOrder();
  SetGridRow(DBGrid3, row);
}

// ---- colours ----

std::optional<QColor> TfrmPurchaseOrder::LineCellColour(int pRow, const QString& pField) const {
  // The total column is always grey, so none of the warnings below shows in it.
  if (pField == QLatin1String("ORDERTOTAL")) return QColor(Qt::lightGray);
  const auto value = [&](const char* f) { return qCreateLines.Value(pRow, qCreateLines.FieldIndex(f)); };
  // The tests run from weakest to strongest and each match replaces the one before. A linked line
  // is yellow, on hold it turns red, and with the unit uos it ends up grey. Moving a test changes
  // which state the user sees.
  std::optional<QColor> c;
  if (IsYes(value("BOM")) && MainForm) c = MainForm->The_CL_Quelto;
  if (value("PLINKEDFLAG").toBool()) c = QColor(Qt::yellow);
  if (value("MAKETYPE").toString() == QLatin1String("consists")) c = QColor(Qt::green);
  if (IsYes(value("ONHOLD"))) c = QColor(Qt::red);
  if (IsYes(value("CONSIGNMENT")) && MainForm) c = MainForm->The_CL_Totals;
  if (value("PUNIT").toString() == QLatin1String("uos")) c = QColor(Qt::lightGray);
  // The limit itself is not marked: a difference of 5 keeps the earlier colour and 5.01 turns the
  // cell red. Being last, this test overrides all the others.
  if (Currency::FromVariant(value("PERDIFF")) > Currency(5)) c = QColor(Qt::red);
  // With no match this stays empty, and the delegate leaves the cell as the style draws it.
  return c;
}
