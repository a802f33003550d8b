// The stock item editor: choosing a supplier, finding a product by name or item code and loading it into the
// product panel, starting a new product, and what the panel shows for the unit of sale.
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/WaitCursor.h"
#include "pos/core/DMUnit.h"
#include "pos/core/MainUnit.h"
#include "pos/stockservices/EditorLookups.h"
#include "pos/stockservices/StockItemEditor.h"
#include "pos/stockservices/UpDateProductDBU.h"
#include "pos/stockservices/UpDateProductDBUWidgets.h"
#include "shared/DBConnectionModU.h"

namespace {

QSqlDatabase StoreDb() {
  if (!dmDBConnection) throw EDatabaseError("The database is not connected");
  dmDBConnection->MainTransaction.StartTransaction();
  return dmDBConnection->QueltoDBConnection.Db();
}

constexpr int kNameLength = 150;

// A flag up while it lives (also when a read fails half way), or until dropped.
class TFlagUp {
public:
  // Holds a reference, so the flag must outlive this object. Dropping early and then leaving the
  // scope just lowers the flag twice.
  explicit TFlagUp(bool& flag) : fFlag(flag) { fFlag = true; }
  ~TFlagUp() { fFlag = false; }
  void Drop() { fFlag = false; }

private:
  bool& fFlag;
};

// Sets a text without the box counting it as typed.
void Put(QLineEdit* e, const QString& text) { e->setText(text); }

}  // namespace

void TUpProdDBForm::ConnectProductPanel() {
  CompNameBox->OnClick = [this] { CompNameBoxClick(); };
  ProductBox->OnClick = [this] { ProductBoxClick(); };
  MakeBox->OnClick = [this] { Panel.Changed(); };
  // textChanged also fires when the program sets the name, so loading a product marks it as
  // edited. That is why ProductBoxClick and ToolButton8Click put Update_Save back to false at
  // their end.
  connect(ProductNameEdit, &QLineEdit::textChanged, this, [this] { ProductNameEditChange(); });
  // The batch tab's copies share the name box's handlers.
  connect(edBatchProduct, &QLineEdit::textChanged, this, [this] { ProductNameEditChange(); });
  connect(edBatchQTY, &QLineEdit::textChanged, this, [this] { ProductNameEditChange(); });
  // The copy sets off the batch box's own textChanged, which runs ProductNameEditChange. A new
  // quantity therefore raises Update_Save as well, even when the program wrote it.
  connect(QtyEdit, &QLineEdit::textChanged, this, [this](const QString& t) { edBatchQTY->setText(t); });
  for (QLineEdit* e : {SCBarEdit, SCSCEdit, SCPartNumEdit, SCCostCEdit, QLow_Edit, edtQtyMin, edtQtyMax, edtQtyReorder,
                       edtSellBy, edtUseBy, INvoiceEdit})
    connect(e, &QLineEdit::textEdited, this, [this] { Panel.Changed(); });
  // Two signals with two jobs: activated comes only from the user and marks the panel changed,
  // while currentIndexChanged also comes from program changes and adapts the fields to the unit.
  connect(UnitBox, &QComboBox::activated, this, [this] { Panel.Changed(); });
  connect(UnitBox, &QComboBox::currentIndexChanged, this, [this] {
    if (!fFilling) ApplyUnitOfSale();
  });
  connect(SerialBox, &QComboBox::activated, this, [this] { Panel.Changed(); });

  connect(NewProductButton, &QPushButton::clicked, this, [this] { ToolButton8Click(); });
  connect(UpdateProductButton, &QPushButton::clicked, this, [this] { UpdateProductButtonClick(); });
  connect(DeleteProduct1, &QAction::triggered, this, [this] { DeleteProduct1Click(); });
  connect(BatchButton, &QPushButton::clicked, this, [this] { PageControl1->setCurrentWidget(TabSheet3); });
  connect(InvoiceButton, &QPushButton::clicked, this, [this] { ToggleInvoicePanels(); });
  connect(ScaleButton, &QPushButton::clicked, this, [this] { ItemCodeScaleClick(); });
  connect(FindStockItem, &QPushButton::clicked, this, [this] { FindStockItemClick(); });
  connect(QTYButton, &QPushButton::clicked, this, [this] { QTYButtonClick(); });
  connect(AdvGlowButton6, &QPushButton::clicked, this, [this] { ShowHideProductDetails(); });
  connect(ProductPanelButton, &QPushButton::clicked, this, [this] { ShowHideProductDetails(); });

  // Enter moves along the panel.
  OnEnter(CompNameBox, [this]() -> QWidget* {
    CompNameBoxClick();
    ProductBox->setFocus();
    if (ProductBox->isVisible()) ProductBox->showPopup();
    return nullptr;
  });
  OnEnter(ProductBox, [this] { return IfVisible(ProductNameEdit); });
  OnEnter(ProductNameEdit, [this] { return INvoiceEdit; });
  OnEnter(edBatchQTY, [this] { return INvoiceEdit; });
  OnEnter(INvoiceEdit, [this] { return DepCatBox; });
  OnEnter(UnitBox, [this]() -> QWidget* { return IfVisible(ProdCaseEdit) ? ProdCaseEdit : KostPriceEdit; });
  OnEnter(ConBox, [this] { return QLow_Edit; });
  for (QLineEdit* e : {QLow_Edit, edtQtyMin, edtQtyMax, edtQtyReorder, edtSellBy, edtUseBy})
    OnEnter(e, [this] { return IfVisible(SCBarEdit); });
  OnEnter(SCBarEdit, [this] { return SCPartNumEdit; });
  OnEnter(SCPartNumEdit, [this] { return SCSCEdit; });
  OnEnter(SCSCEdit, [this] { return SCCostCEdit; });
  // The last code field ends the Enter chain, and Enter there saves the product.
  OnEnter(SCCostCEdit, [this]() -> QWidget* {
    UpdateProductButtonClick();
    return nullptr;
  });
  OnEnter(MakeBox, [this] { return VAT_Combo_Box; });
  OnEnter(ProductDate, [this]() -> QWidget* {
    if (QWidget* w = IfVisible(MaxD_Edit)) return w;
    if (QWidget* w = IfVisible(Disc_Edit)) return w;
    return SerialBox;
  });
  OnEnter(StockEdit, [this]() -> QWidget* {
    SearchItemCode(StockEdit);
    return nullptr;
  });
  OnEnter(GStockEdit, [this]() -> QWidget* {
    SearchItemCode(GStockEdit);
    return nullptr;
  });
}

int TUpProdDBForm::ChosenSupplier() const { return CompNameBox->KeyInt(-1); }
// 0 means no product here, while ChosenSupplier uses -1 for no supplier. Callers must test for the
// right one.
int TUpProdDBForm::ChosenProduct() const { return ProductBox->KeyInt(0); }

// The invoice line's product list follows only while "view per supplier" is ticked; otherwise it
// keeps the list it has.
void TUpProdDBForm::OpenSupplierProducts(int pSupplierID) {
  ProductBox->SetSource(stock::SupplierProductsSource(pSupplierID));
  if (ViewSuppBox->isChecked()) ApplyViewPerSupplier();
}

// Opens the product list of the chosen supplier. The list may be opened again for the same
// supplier, as other methods call this after setting the key themselves. It ends with Update_Save
// down, so an unsaved mark from the panel does not survive a change of supplier.
void TUpProdDBForm::CompNameBoxClick() {
  stock::GuardedRead([&] {
    const platform::WaitCursor wait;
    const int supplier = ChosenSupplier();
    bool opened = false;
    if (supplier >= 0) {
      try {
        OpenSupplierProducts(supplier);
        opened = true;
      } catch (const ELinkLost&) {
        throw;
      } catch (const EDatabaseError&) {
        // A database error with the link still up ends in the message below, like having no
        // supplier. A lost link goes on to GuardedRead, because asking for a supplier would not
        // help then.
        if (dmDBConnection && dmDBConnection->QueltoDBConnection.LinkLost()) throw;
      }
    }
    if (!opened)
      platform::ShowMessage("Please enter a supplier before you continue.\n"
                            "Use the File Menu on the Product Database screen to add a Supplier");
    Update_Save = false;
  });
}

// Loads the chosen product into the panel, or with none chosen lets the typed name decide. The
// product is read, checked against the supplier and shown; then the unit's layout is applied, the
// edit mark lowered and the loaded state kept for the next save. The order matters, since showing
// the product raises the marks that are reset at the end.
void TUpProdDBForm::ProductBoxClick() {
  stock::GuardedRead([&] {
    const platform::WaitCursor wait;
    if (CompNameBox->Text().isEmpty()) {
      platform::ShowMessage("First select a company");
      return;
    }
    const QSqlDatabase db = StoreDb();
    if (ProductBox->Text().isEmpty()) {
      // No product chosen: the typed name decides.
      const QString typed = ProductNameEdit->text().trimmed();
      const std::optional<int> found = stock::FindProductByName(db, typed);
      if (!found) {
        ToolButton8Click();
        return;
      }
      Set_Prod_Edit();
      // The name exists but belongs to other suppliers only, so the panel is reset for a new
      // product and the line's item name is cleared.
      if (!stock::IsLinkedToSupplier(db, *found, ChosenSupplier())) {
        if (INvoiceEdit->hasFocus()) platform::ShowMessage(typed + " already exist!");
        ToolButton8Click();
        GProdNameEdit->clear();
        return;
      }
      CompNameBoxClick();
      ProductNameEdit->setFocus();
      return;
    }

    Put(Disc_Edit, "0");
    AvgEdit->clear();
    const int pid = ChosenProduct();
    std::optional<QSqlRecord> product;
    if (DataModule1) {
      // The shared product table's current row is the product on the panel.
      TFDTable& t = DataModule1->ProductTabel;
      if (!t.Active()) t.Open();
      // Locate moves the shared table's row, so other code reading that table sees this product
      // too. Without the data module the record is read directly and no row moves.
      if (t.Locate("PRODUCTID", pid)) product = t.Record();
    } else {
      product = stock::ReadProductRecord(db, pid);
    }
    // The chosen key is not in the product table. The name is cleared and the panel goes to the
    // new state, so that a save does not treat the old contents as this product.
    if (!product) {
      platform::ShowMessage("Please reselect the company for " + ProductBox->Text());
      ProductNameEdit->clear();
      Set_Prod_New();
      return;
    }
    Clear_B_Temp();
    AddLabel->setVisible(product->value("PLINKEDFLAG").toBool());
    if (!stock::IsLinkedToSupplier(db, pid, ChosenSupplier())) {
      platform::ShowMessage("This product is not linked to the current supplier. Try transferring the product to the "
                            "supplier");
      Set_Prod_New();
    } else {
      const bool zra = MainForm && MainForm->ZAR_Active;
      const stock::RProductView view = stock::MakeProductView(*product, stock::ReadItemCodes(db, pid),
                                                              stock::ReadStandingDiscount(db, pid), zra);
      ShowProduct(view);
      // Must follow ShowProduct: writing the name there runs ProductNameEditChange, which disables
      // this button.
      TBProp->setEnabled(true);
      Set_Prod_Edit();
      // The invoice line takes the same product. G_GName primes the line afresh, so quantities
      // typed before this load are cleared.
      if (InvoicePanelVisible()) {
        GProdBox->SetKeyValue(pid);
        G_GName();
      }
    }
    // Called by hand because the handler on UnitBox does nothing while fFilling is up, and the
    // unit was set during that time.
    ApplyUnitOfSale();
    Set_rental();
    Update_Save = false;
    // What a save compares against: the panel and the row as they are now.
    if (New_Prod) LoadedProduct.reset();
    else RememberLoaded(pid);
  });
}

// Writes a prepared view into the panel without touching the store. fFilling is up while the
// fields are written, so changing the unit does not start a line calculation on a half filled
// panel.
void TUpProdDBForm::ShowProduct(const stock::RProductView& v) {
  TFlagUp filling(fFilling);
  // The working prices as loaded; the fields' own handlers must not move them while they are filled.
  Panel.Loaded(v.Codes, v.CostValue, v.RetailValue);
  const double cost = Curr1, retail = Curr2;
  Put(ProductNameEdit, v.ProductName);
  Put(INvoiceEdit, v.InvDescription);
  Put(SCBarEdit, v.Codes.Bar);
  Put(SCSCEdit, v.Codes.Stock);
  Put(SCPartNumEdit, v.Codes.Part);
  Put(SCCostCEdit, v.Codes.Cost);
  SetVatRate(v.VatClass);
  Put(edtPackSize, v.PackSize);
  MakeBox->SetKeyValue(v.MakerID);
  Put(MinMEdit, v.MinMarkUp);
  Put(MaxD_Edit, v.MaxDiscount);
  Put(KostPriceEdit, v.Cost);
  Put(RetailPriceEdit, v.Retail);
  Put(edtBaseGP, v.BaseGP);
  Put(WholesaleEdit, v.Wholesale);
  Put(OtherEdit, v.Other);
  Put(OtherEdit2, v.Other2);
  Put(edtRRP_1, v.RRP_1);
  Put(edtRRP_2, v.RRP_2);
  Put(edtSpecialPrice, v.SpecialPrice);
  Put(edtSpecialCost, v.SpecialCost);
  Put(edtBrand, v.Brand);
  Put(edtModel, v.Model);
  Put(edtColor, v.Colour);
  Put(edtSize, v.Size);
  Put(edtFavour, v.Flavour);

  // The invoice line takes the product's prices unless cases are being typed.
  if (CaseEdit->text().isEmpty()) {
    // Copied from the panel's boxes and not from the view, so panel and line show the same text.
    Put(G_CostEdit, KostPriceEdit->text());
    Put(UEdit, KostPriceEdit->text());
    Put(GRetailEdit, RetailPriceEdit->text());
  }
  // In restaurant mode a pack size overwrites the bonus even when cases are being typed.
  if (Rest1->isChecked() && !edtPackSize->text().isEmpty()) Put(GBonusEdit, edtPackSize->text());
  // Put back after the last price box is written and before profit and markup are worked out, as
  // both depend on these two values. The markup also uses the tax choice set further up.
  Curr1 = cost;
  Curr2 = retail;
  RefreshProfitFields();
  if (MainForm) MarkUpEdit->setText(MainForm->Get_Markup(Curr2, Curr1, GetVatRate()));

  Put(Disc_Edit, v.Disc);
  Put(ProdCaseEdit, v.CaseSize);
  // The invoice line keeps its own copy of the case size, which decides whether Enter offers the
  // case price.
  Put(IncCaseEdit, v.CaseSize);
  if (v.ProductDate.isValid()) ProductDate->setDate(v.ProductDate);
  Put(QtyEdit, v.Quantity);
  Put(CreditQTYEdit, v.CreditQty);
  Put(QLow_Edit, v.QLow);
  Put(edtQtyMin, v.MinQty);
  Put(edtQtyMax, v.MaxQty);
  Put(edtQtyReorder, v.OrderQty);
  Put(edtSellBy, v.SellBy);
  Put(edtUseBy, v.UseBy);
  ConBox->setCurrentIndex(v.Consignment);
  cbBOM->setCurrentIndex(v.BOM);
  SerialBox->setCurrentIndex(v.Serial);
  UnitBox->setCurrentIndex(stock::UnitIndexOnLoad(v.Unit, v.PerBarcode, UnitBox->currentIndex()));
  SelectCategoryByName(v.Category);
  // Lowered before the warning, since a message box handles events and a change of unit must count
  // again by then.
  filling.Drop();

  // Without the main form a rate of 15 percent is assumed. The figure is the tax part of a price
  // that includes it: 115.00 contains 15.00, so the share is 15 / 115, about 0.1304.
  const double vatShare = MainForm ? MainForm->Vat : 15.0 / 115.0;
  const stock::RTaxRates rates = MainForm ? stock::RTaxRates{MainForm->Per_Vat, MainForm->Per_Tax, MainForm->Per_Tax2}
                                          : stock::RTaxRates{};
  const QString warning =
      stock::CostAboveRetailWarning(Curr1, Curr2, GetVatRate(), v.BOM == 1, rates, vatShare);
  if (!warning.isEmpty()) platform::MessageDlg(warning, platform::MsgType::Warning, platform::mbOK);
}

// Looks up the typed name. A known product is loaded unless it is already the chosen one, so
// changes on the panel are not overwritten by a reload. An unknown name turns the panel to a new
// product, and the clerk decides whether the old details are cleared or kept as a starting point.
void TUpProdDBForm::findproduct() {
  stock::GuardedRead([&] {
    // Static, so it is shared by all instances of the form. It keeps a second lookup from starting
    // while the question below is open or a product is loading.
    static bool busy = false;
    if (busy) return;
    const QString typed = ProductNameEdit->text().trimmed();
    // An empty name box finds nothing and asks nothing.
    if (typed.isEmpty()) return;
    busy = true;
    // Lowers the mark on every way out, also when a read throws; otherwise one failed lookup would
    // block all later ones.
    struct Done {
      ~Done() { busy = false; }
    } done;
    const std::optional<int> found = stock::FindProductByName(StoreDb(), typed);
    if (found) {
      if (*found != ChosenProduct()) {
        ProductBox->SetKeyValue(*found);
        ProductBoxClick();
      }
      return;
    }
    // Kept because ToolButton8Click empties the name box. It is put back below whichever answer is
    // given.
    const QString name = ProductNameEdit->text();
    Set_Prod_New();
    if (platform::MessageDlg("Clear previous product details?", platform::MsgType::Confirmation, platform::mbYesNo) ==
        platform::mrYes) {
      ToolButton8Click();
    } else {
      // Keeping the details still drops cases and quantities, since they belong to the product
      // shown before and not to the new one.
      CaseEdit->clear();
      CasePriceEdit->clear();
      QtyEdit->clear();
      CreditQTYEdit->clear();
      INvoiceEdit->setText(typed);
    }
    ProductNameEdit->setText(name);
    if (QWidget* w = IfVisible(INvoiceEdit)) w->setFocus();
    ClearInvoiceLine();
    Clear_B_Temp();
    ProductDate->setDate(platform::Clock::Date());
  });
}

void TUpProdDBForm::SearchItemCode(QLineEdit* pFrom) {
  // One test serves both code boxes, because text in GStockEdit is copied to StockEdit as it
  // changes. With no code, the focus goes to a list to choose from.
  if (!StockEdit->text().isEmpty()) {
    pFrom->selectAll();
    // Remembers which box started the search, as the focus may have moved by the time GetProduct
    // and SetProduct ask. It is taken back right after, so a later direct call goes by the focus
    // again.
    fSearchFrom = pFrom;
    GetProduct(StockEdit->text());
    fSearchFrom = nullptr;
    return;
  }
  QWidget* box = pFrom == GStockEdit ? static_cast<QWidget*>(GProdBox)
                 : IfVisible(CompNameBox) ? static_cast<QWidget*>(CompNameBox)
                                          : static_cast<QWidget*>(ProductBox);
  if (pFrom == GStockEdit && !InvoicePanelVisible()) return;
  box->setFocus();
  if (auto* lookup = qobject_cast<TDBLookupBox*>(box); lookup && lookup->isVisible()) lookup->showPopup();
}

// Finds a product by item code and loads it with its supplier. True means a product and a supplier
// were found and handed to SetProduct; a blank code, an unknown code, a missing supplier or a
// failed read gives false.
bool TUpProdDBForm::GetProduct(const QString& Bans) {
  bool found = false;
  stock::GuardedRead([&] {
    const platform::WaitCursor wait;
    const QString code = Bans.trimmed().toUpper();
    if (code.isEmpty()) return;
    // Decided before anything is loaded, because loading moves the focus and the choice of the
    // next field depends on where the search began.
    QLineEdit* from = fSearchFrom ? fSearchFrom : GStockEdit->hasFocus() ? GStockEdit : StockEdit;
    const QSqlDatabase db = StoreDb();
    if (MainForm) {
      MainForm->Barcode_Type = QStringLiteral("price");
      MainForm->Barcode_Price = platform::Currency();
    }
    // The whole code is tried first. Only when no product has it is it taken as a scale barcode,
    // so an ordinary code that looks like one still finds its own product.
    QList<int> products = stock::ProductsWithCode(db, code);
    if (products.isEmpty() && MainForm) {
      // A scale barcode: its product-code part.
      const QString part = MainForm->Get_BarcodePrice(MainForm->Barcode_Type, MainForm->Barcode_Price, code, false);
      if (!part.isEmpty()) products = stock::ProductsWithCode(db, part.toUpper());
    }
    if (products.isEmpty()) {
      platform::ShowMessage("Stock code was not found!");
      return;
    }
    // The clerk is told, and ChooseCodeProduct then picks one of them with the chosen supplier in
    // mind. The search is not stopped.
    if (products.size() > 1) platform::ShowMessage("More than 1 product points to this stock code!");
    const stock::RCodeChoice choice = stock::ChooseCodeProduct(db, products, ChosenSupplier());
    if (choice.Outcome != stock::RCodeChoice::Found) {
      platform::ShowMessage("Supplier was not found");
      return;
    }
    SetProduct(choice.ProductID, choice.SupplierID);
    if (from == StockEdit) {
      KostPriceEdit->setFocus();
    } else if (!choice.ChosenSupplier) {
      if (QWidget* w = IfVisible(CaseEdit)) w->setFocus();
      else GQTYEdit->setFocus();
    }
    found = true;
  });
  return found;
}

void TUpProdDBForm::SetProduct(int PID, int SID) {
  stock::GuardedRead([&] {
    QLineEdit* from = fSearchFrom ? fSearchFrom : GStockEdit->hasFocus() ? GStockEdit : StockEdit;
    // The supplier goes first, because it sets the list in which the product is chosen. With the
    // supplier box hidden, the supplier stays as it is.
    if (IfVisible(CompNameBox)) {
      CompNameBox->SetKeyValue(SID);
      CompNameBoxClick();
    }
    ProductBox->SetKeyValue(PID);
    ProductBoxClick();
    // Loading may have moved the focus. A search from the invoice line goes back to the line's
    // code box.
    if (from == GStockEdit) GStockEdit->setFocus();
  });
}

// Empties the panel for a new product and then fills in what the store suggests. A field that a
// loaded product fills must be cleared here too, or the new product would inherit its value.
void TUpProdDBForm::ToolButton8Click() {
  ProductDate->setDate(platform::Clock::Date());
  for (QLineEdit* e : {StockEdit, ProductNameEdit, INvoiceEdit, SCBarEdit, SCSCEdit, SCPartNumEdit, SCCostCEdit, AvgEdit})
    e->clear();
  for (QLineEdit* e : {ProdCaseEdit, KostPriceEdit, MinMEdit, MarkUpEdit, RetailPriceEdit, WholesaleEdit, OtherEdit,
                       OtherEdit2, edtRRP_1, edtRRP_2, edtSpecialPrice, edtSpecialCost, MaxD_Edit, Disc_Edit, ProfitEdit,
                       ProfitPerEdit, CreditEdit, QLow_Edit, edtQtyMin, edtQtyMax, edtQtyReorder})
    e->clear();
  // Every other field a loaded product filled: a new product takes nothing of the one shown before.
  for (QLineEdit* e : {edtBaseGP, edtPackSize, edtBrand, edtModel, edtColor, edtSize, edtFavour, edtSellBy, edtUseBy})
    e->clear();
  CreditQTYEdit->setText("0");
  QtyEdit->setText("0.000");
  ConBox->setCurrentIndex(0);
  cbBOM->setCurrentIndex(0);
  SerialBox->setCurrentIndex(0);
  MakeBox->Clear();
  FillCategoryBoxes(0, 0, 0);
  UnitBox->setCurrentIndex(0);
  Panel.NewProduct();
  // A new product has no stored row, so there is nothing for the next save to compare with.
  LoadedProduct.reset();
  // Called directly because setting the unit to 0 sends no signal when it was 0 already, and the
  // fields would keep their old layout.
  ApplyUnitOfSale();
  Set_rental();
  Set_Prod_New();
  // Clearing the name and resetting the quantity above raise this mark through their handlers, so
  // it has to be lowered after them.
  Update_Save = false;
  Clear_B_Temp();
  // What the store decides comes last: when it cannot be read, the panel is empty all the same.
  stock::GuardedRead([&] {
    const bool registered = MainForm && MainForm->CompanyVatRegistered();
    const bool average = MainForm && MainForm->Use_AvgCost();
    SetVatRate(registered ? 0 : 1);
    if (registered) CostLabel->setText(average ? "Avg Cost Excl" : "Cost Excl");
    else CostLabel->setText(average ? "Avg Cost Price" : "Cost price");
    // Next codes are filled in only for the kinds of code that are ticked. This follows the
    // clearing of the code boxes, which would otherwise wipe them.
    if (Barcode1->isChecked()) FillNextItemCode(QLatin1String(stock::kCodeBarcode));
    if (PartNo1->isChecked()) FillNextItemCode(QLatin1String(stock::kCodePart));
    if (ItemCode1->isChecked()) FillNextItemCode(QLatin1String(stock::kCodeStock));
    if (CostCode1->isChecked()) FillNextItemCode(QLatin1String(stock::kCodeCost));
  });
  // Placed after the clearing for the same reason, and outside the guarded read because it needs
  // nothing from the store.
  if (MainForm && MainForm->ZAR_Active) edtFavour->setText("ZM");
}

// Changes the state and its look but clears no field, which is what lets findproduct keep the old
// details. Use ToolButton8Click for an empty panel.
void TUpProdDBForm::Set_Prod_New() {
  Panel.Set_Prod_New();
  Prod_Label->setText("NEW");
  Prod_Label->setStyleSheet("color: red;");
  ProductNameEdit->setStyleSheet("background-color: #FFFFE1;");
  AddLabel->hide();
}

// AddLabel is not touched here: ProductBoxClick has already set it from the product's record, and
// hiding it would lose that.
void TUpProdDBForm::Set_Prod_Edit() {
  Panel.Set_Prod_Edit();
  Prod_Label->setText("Product");
  Prod_Label->setStyleSheet("color: navy;");
  ProductNameEdit->setStyleSheet("background-color: white;");
}

// Reads the quantities again by the name on the panel and returns the product's id. An unknown
// name shows the default quantities and gives 0. A failed read also gives 0, but the boxes keep
// their text, as the error comes before they are written.
int TUpProdDBForm::Set_Refreshed_Qty() {
  int id = 0;
  stock::GuardedRead([&] {
    const QSqlDatabase db = StoreDb();
    const std::optional<int> found = stock::FindProductByName(db, ProductNameEdit->text());
    std::optional<QSqlRecord> product = found ? stock::ReadProductRecord(db, *found) : std::nullopt;
    const stock::RQuantities q = product ? stock::MakeQuantities(*product) : stock::RQuantities{};
    QtyEdit->setText(q.Quantity);
    CreditQTYEdit->setText(q.CreditQty);
    id = product ? *found : 0;
  });
  return id;
}

// Both product boxes get the list of the chosen supplier from one source, so panel and line offer
// the same products.
void TUpProdDBForm::List_ALL_Products() {
  stock::GuardedRead([&] {
    const int supplier = ChosenSupplier();
    const auto source = stock::SupplierProductsSource(supplier);
    ProductBox->SetSource(source);
    GProdBox->SetSource(source);
    CompNameBox->show();
    CompNameLabel->show();
  });
}

void TUpProdDBForm::ApplyUnitOfSale() {
  const int unit = UnitBox->currentIndex();
  // The index is -1 when nothing is selected. The test keeps that, and any index past the table,
  // from reading outside it; both give an empty caption.
  const QString caption = unit >= 0 && unit < int(stock::UnitsOfSale().size())
                              ? QString::fromLatin1(stock::UnitsOfSale()[unit].PriceCaption)
                              : QString();
  const QList<QWidget*> stockFields{ProdCaseEdit, lbCase,       QTYButton,    QtyEdit,       QLow_Edit,
                                    lbQLow,       lbMinMax,     edtQtyMin,    edtQtyMax,     lbReorder,
                                    edtQtyReorder, ConBox,      lbConsignment, CreditQTYEdit, lbCredit};
  if (unit >= 1 && unit <= 4) {
    lbRetailUnit->setText(caption);
    lbCostUnit->setText(caption);
    lbCostUnit->show();
  } else if (unit == stock::kNonStockUnit) {
    // A non-stock item keeps no stock: no BOM, no case, no consignment, no quantities.
    cbBOM->setCurrentIndex(0);
    cbBOM->hide();
    lbBOM->hide();
    ProdCaseEdit->clear();
    ConBox->setCurrentIndex(0);
    // Hidden along with their labels. The case size and the BOM and consignment choices were reset
    // first, so no hidden value remains in them to be saved.
    for (QWidget* w : stockFields) w->hide();
  } else {
    for (QWidget* w : stockFields) w->show();
    cbBOM->show();
    lbBOM->show();
  }
  QTYButton->setText("QTY");
  if (caption.isEmpty()) {
    lbRetailUnit->clear();
    lbCostUnit->clear();
    lbCostUnit->hide();
  }
  // The line's totals are worked out again whenever a unit is applied, so each call also passes
  // through RunLine and may show its notes.
  Set_net_Vat_Gross(false, true);
}

void TUpProdDBForm::Set_rental() { ApplyBOMMode(); }

// Runs for the name, its copy on the batch tab and the batch quantity, but looks only at the main
// name box. Any of the three marks the panel as edited.
void TUpProdDBForm::ProductNameEditChange() {
  if (ProductNameEdit->text().size() > kNameLength) {
    platform::MessageDlg(QString("The product name is not allowed to be longer than %1 characters").arg(kNameLength),
                         platform::MsgType::Error, platform::mbOK);
    // Setting the shortened text calls this handler again, and that inner run sets the marks and
    // the copy. A name of 160 characters is cut to 150, passes the test on the inner run, and the
    // outer run just returns.
    ProductNameEdit->setText(ProductNameEdit->text().left(kNameLength));
    return;
  }
  TBProp->setEnabled(false);
  Update_Save = true;
  // Sets off the batch box's handler, which comes back here once. The text is then equal, no
  // further signal is sent and the loop ends.
  edBatchProduct->setText(ProductNameEdit->text());
}

void TUpProdDBForm::FindStockItemClick() {
  stock::GuardedRead([&] {
    QString name;
    // Cancelling and an empty name both leave before anything is changed.
    if (!platform::Dialogs::Instance().InputQuery("Supplier", "New Supplier", name) || name.isEmpty()) return;
    Button4Click();
    CompNameEdit->setText(name.toUpper());
    AddCompButtonClick();
    // One fresh source for the three supplier boxes, read after the supplier was added so that the
    // new name can appear in each of them.
    const auto suppliers = stock::SupplierListSource();
    CompNameBox->SetSource(suppliers);
    SuppBox->SetSource(suppliers);
    EditCompBox->SetSource(suppliers);
  });
}
