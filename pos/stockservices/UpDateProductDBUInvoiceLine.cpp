// The invoice line of the stock item editor while the clerk types: its arithmetic is stock::TInvoiceLine;
// the handlers here react to what the clerk types (textEdited) or to a field with the focus, so text the
// program writes starts nothing. Choosing the line's product, the GL account, the supplier's product
// list, the Enter chain and the pop-up calculator's targets.
#include <QtGui/QKeyEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include "platform/Dialogs.h"
#include "pos/accounting/AvgCost.h"
#include "pos/catalogue/Unit1.h"
#include "pos/core/CalculatorU.h"
#include "pos/core/DBLookupBox.h"
#include "pos/core/GlowButton.h"
#include "pos/core/MainUnit.h"
#include "pos/stockservices/EditorLookups.h"
#include "pos/stockservices/ProductEditorModel.h"
#include "pos/stockservices/StockItemEditor.h"
#include "pos/stockservices/UpDateProductDBU.h"
#include "shared/DBConnectionModU.h"

using stock::TLineField;

namespace {

// The store, connected again first when the server came back.
QSqlDatabase LineDb() {
  // Throws when there is no data module. The callers here run it inside GuardedRead, so they see a
  // failed read rather than an exception.
  if (!dmDBConnection) throw EDatabaseError("The database is not connected");
  dmDBConnection->MainTransaction.StartTransaction();
  return dmDBConnection->QueltoDBConnection.Db();
}

const QColor kBrand(0x1f, 0x4e, 0x8c);

// An event filter that hands each event to a function, so the form can watch several fields
// without subclassing them. The function's result is Qt's filter result: true would keep the event
// from the field.
class TLineEvents : public QObject {
public:
  using Handler = std::function<bool(QObject*, QEvent*)>;
  TLineEvents(QObject* parent, Handler handler) : QObject(parent), fHandler(std::move(handler)) {}

protected:
  bool eventFilter(QObject* watched, QEvent* event) override { return fHandler(watched, event); }

private:
  Handler fHandler;
};

}  // namespace

// Turns the field names used by the line arithmetic into edit boxes. None gives a null pointer,
// which callers must test. RunLine relies on that when a step asks for no focus or selection.
QLineEdit* TUpProdDBForm::LineEdit(TLineField f) const {
  switch (f) {
    case TLineField::CaseQty: return CaseEdit;
    case TLineField::CasePrice: return CasePriceEdit;
    case TLineField::Qty: return GQTYEdit;
    case TLineField::Bonus: return GBonusEdit;
    case TLineField::Credit: return CreditEdit;
    case TLineField::Unit: return UEdit;
    case TLineField::OtherCost: return OtherCostEdit;
    case TLineField::Disc: return DEdit;
    case TLineField::Cost: return G_CostEdit;
    case TLineField::Net: return GNetEdit;
    case TLineField::Vat: return GVatEdit;
    case TLineField::None: break;
  }
  return nullptr;
}

// The one gate between the form and the line arithmetic. It copies settings and field texts into
// the model, runs the step, writes changed texts back, shows the notes and then moves the focus. A
// step should work on the model's fields only, since an edit box it changed directly would be
// overwritten by the write-back.
void TUpProdDBForm::RunLine(const std::function<void(stock::TInvoiceLine&)>& step) {
  stock::TInvoiceLine& m = InvoiceLine;
  m.Settings.Restaurant = Rest1->isChecked();
  m.Settings.SupplierVat = Sup_Vat;
  m.Settings.StandardRated = GetVatRate() == QLatin1String("yes");
  if (MainForm) m.Settings.Rates = {MainForm->Per_Vat, MainForm->Per_Tax, MainForm->Per_Tax2};
  // The values are matched by position, in the same order as the write-back below: case count,
  // case price, case size, quantity and so on. All of them are strings, so two swapped entries
  // would still compile and silently exchange their fields.
  m.Fields = {CaseEdit->text(),      CasePriceEdit->text(), IncCaseEdit->text(), GQTYEdit->text(),
              GBonusEdit->text(),    CreditEdit->text(),    UEdit->text(),       OtherCostEdit->text(),
              DEdit->text(),         G_CostEdit->text(),    GNetEdit->text(),    GVatEdit->text(),
              GGrossEdit->text()};
  // The model outlives the call, so notes, focus wishes and the unit price mark of the previous
  // step must go before the next one runs.
  m.Notes.clear();
  m.Focus = m.Select = TLineField::None;
  m.UnitPriceRan = false;
  step(m);
  // Only a text that changed is written, so the field being typed in keeps its cursor.
  const auto put = [](QLineEdit* e, const QString& text) {
    if (e->text() != text) e->setText(text);
  };
  put(CaseEdit, m.Fields.CaseQty);
  put(CasePriceEdit, m.Fields.CasePrice);
  put(IncCaseEdit, m.Fields.CaseSize);
  put(GQTYEdit, m.Fields.Qty);
  put(GBonusEdit, m.Fields.Bonus);
  put(CreditEdit, m.Fields.Credit);
  put(UEdit, m.Fields.Unit);
  put(OtherCostEdit, m.Fields.OtherCost);
  put(DEdit, m.Fields.Disc);
  put(G_CostEdit, m.Fields.Cost);
  put(GNetEdit, m.Fields.Net);
  put(GVatEdit, m.Fields.Vat);
  put(GGrossEdit, m.Fields.Gross);
  QList<stock::RLineNote> said;
  // One step can raise the same note from several calculations. Each distinct note is shown once,
  // after the fields already hold the new values.
  for (const stock::RLineNote& n : m.Notes) {
    if (said.contains(n)) continue;
    said << n;
    switch (n.Kind) {
      case stock::RLineNote::Plain: platform::ShowMessage(n.Text); break;
      case stock::RLineNote::Error: platform::MessageDlg(n.Text, platform::MsgType::Error, platform::mbOK); break;
      case stock::RLineNote::Information:
        platform::MessageDlg(n.Text, platform::MsgType::Information, platform::mbOK);
        break;
      case stock::RLineNote::Warning: platform::MessageDlg(n.Text, platform::MsgType::Warning, platform::mbOK); break;
      case stock::RLineNote::Confirmation:
        platform::MessageDlg(n.Text, platform::MsgType::Confirmation, platform::mbOK);
        break;
    }
  }
  // Done after the messages, because closing a message box gives the focus back to the field that
  // had it before.
  if (QLineEdit* e = LineEdit(m.Focus); e && IfVisible(e)) e->setFocus();
  if (QLineEdit* e = LineEdit(m.Select)) e->selectAll();
  // Only a step that ran the unit price calculation moves the cost on the product panel. Quantity
  // or VAT steps that did not run it leave that cost alone.
  if (m.UnitPriceRan) PanelFollowsLineCost();
}

// The result is the model's verdict on the line, and AddButtonClick stops on false. The fields are
// written back and the notes shown in either case.
bool TUpProdDBForm::Set_net_Vat_Gross(bool Prom_Flag, bool UpDate_vat) {
  bool ok = false;
  RunLine([&](stock::TInvoiceLine& m) { ok = m.Set_net_Vat_Gross(Prom_Flag, UpDate_vat); });
  return ok;
}

void TUpProdDBForm::CalcUnitPrice() {
  RunLine([](stock::TInvoiceLine& m) { m.CalcUnitPrice(); });
}

QString TUpProdDBForm::Get_Korting() {
  QString r;
  RunLine([&](stock::TInvoiceLine& m) { r = m.Get_Korting(); });
  return r;
}

void TUpProdDBForm::CaseToUnitPrice() {
  // Count and total can each drive the unit price, and the focus tells which one the clerk is
  // typing. It is read before the step, as RunLine may move the focus.
  const bool totalTyped = CasePriceEdit->hasFocus();
  RunLine([&](stock::TInvoiceLine& m) { m.CaseToUnitPrice(totalTyped); });
}

void TUpProdDBForm::PackPriceToUnitPrice() {
  RunLine([](stock::TInvoiceLine& m) { m.PackPriceToUnitPrice(); });
}

void TUpProdDBForm::PanelFollowsLineCost() {
  bool average = false;
  // Without the store the panel's cost stays as it was: it cannot tell which cost the company keeps.
  if (!stock::GuardedRead([&] {
        LineDb();
        average = MainForm && MainForm->Use_AvgCost();
      }))
    return;
  if (average) {
    // The cost the product would get from this delivery, before discount and other cost.
    try {
      // The old stock comes from the panel and the delivery from the line. With 10 in stock and 5
      // received, the calculation gets 10, the old cost, 5, the unit price and a total of 15.
      const double inStock = stock::StrToFloat(QtyEdit->text());
      const double received = stock::StrToFloat(GQTYEdit->text());
      const std::optional<platform::Currency> unit = stock::PriceCurrency(UEdit->text());
      if (!unit) throw platform::Exception("'" + UEdit->text() + "' is not a valid floating point value");
      // The old cost is gProdCost and not Curr1, which this statement overwrites. The method runs
      // again as the unit price is typed, and starting from Curr1 would average its own previous
      // result each time.
      Curr1 = accounting::CalculateAvgCost(inStock, platform::Currency::FromDouble(gProdCost), received, *unit,
                                           inStock + received);
      KostPriceEdit->setText(stock::FormatFixed(Curr1, 4));
    } catch (const platform::Exception& e) {
      // A text that is no number stops here: Curr1 and the cost on the panel keep their last good
      // value and the cost details are not worked out again.
      platform::MessageDlg(e.Message(), platform::MsgType::Error, platform::mbOK);
      return;
    }
  } else {
    KostPriceEdit->setText(G_CostEdit->text());
  }
  Set_costDetails();
}

void TUpProdDBForm::GVatEditChange() {
  RunLine([](stock::TInvoiceLine& m) { m.VatTyped(); });
}

void TUpProdDBForm::btnVATClick() {
  RunLine([](stock::TInvoiceLine& m) { m.CalculateVat(); });
}

void TUpProdDBForm::BitBtn3Click() {
  RunLine([](stock::TInvoiceLine& m) { m.UnitPriceExclVat(); });
}

void TUpProdDBForm::btn_ExVatClick() {
  // The total takes the focus first: the unit price follows the total, not the case count.
  CasePriceEdit->setFocus();
  RunLine([](stock::TInvoiceLine& m) { m.CasePriceExclVat(); });
}

// The sell price typed on the line is also the panel's sell price, so text and Curr2 are kept in
// step. Blank counts as 0. A text that is no currency value empties both boxes and skips the
// detail refresh; clearing by program fires no textEdited, so the handler does not start again.
void TUpProdDBForm::GRetailEditChange() {
  const QString typed = GRetailEdit->text();
  RetailPriceEdit->setText(typed);
  if (typed.trimmed().isEmpty()) {
    Curr2 = 0;
  } else if (const std::optional<platform::Currency> c = stock::PriceCurrency(typed)) {
    Curr2 = c->ToDouble();
  } else {
    platform::MessageDlg("Enter currency values for Sell price", platform::MsgType::Information, platform::mbOK);
    GRetailEdit->clear();
    RetailPriceEdit->clear();
    Curr2 = 0;
    return;
  }
  set_retail_details();
}

// --- The line's product ---

void TUpProdDBForm::ClearInvoiceLine() {
  // The item name and the case size in IncCaseEdit are left out, since they belong to the chosen
  // product and not to the quantities and prices of one delivery.
  for (QLineEdit* e : {GQTYEdit, CaseEdit, CasePriceEdit, GBonusEdit, CreditEdit, G_CostEdit, UEdit, OtherCostEdit,
                       DEdit, GRetailEdit, GNetEdit, GVatEdit, GGrossEdit})
    e->clear();
}

// Starts the line from the product on the panel, so the panel must be loaded first. Quantities
// already typed are lost. The texts are set by program, so no calculation starts, and net, VAT and
// gross stay empty until the clerk types.
void TUpProdDBForm::PrimeInvoiceLine() {
  ClearInvoiceLine();
  G_CostEdit->setText(KostPriceEdit->text());
  UEdit->setText(KostPriceEdit->text());
  GRetailEdit->setText(RetailPriceEdit->text());
  if (Rest1->isChecked())
    GBonusEdit->setText(edtPackSize->text().isEmpty() ? ProdCaseEdit->text() : edtPackSize->text());
}

// Loads the product picked for the line into the panel. If the chosen supplier does not carry it,
// the first linked supplier is taken, but only when SetSupplier allows the switch. fLineReadOk
// tells the caller whether the reading worked; a product without any supplier still counts as
// read. With nothing picked the method returns without touching the flag.
void TUpProdDBForm::SelectInvoiceItemProduct(bool SetSupplier) {
  const int product = GProdBox->KeyInt(-1);
  if (product < 0 || GProdBox->Text().isEmpty()) return;
  fLineReadOk = stock::GuardedRead([&] {
    const QSqlDatabase db = LineDb();
    if (stock::IsLinkedToSupplier(db, product, ChosenSupplier())) {
      ProductBox->SetKeyValue(product);
      ProductBoxClick();
      return;
    }
    const std::optional<int> supplier = stock::FirstSupplierOf(db, product);
    if (!supplier) {
      platform::MessageDlg("Supplier for product could not be found", platform::MsgType::Information, platform::mbOK);
      return;
    }
    if (!SetSupplier) return;
    // Supplier first, then product: CompNameBoxClick gives ProductBox the list of that supplier,
    // and ProductBoxClick checks the product against the supplier chosen at that moment.
    CompNameBox->SetKeyValue(*supplier);
    CompNameBoxClick();
    ProductBox->SetKeyValue(product);
    ProductBoxClick();
  });
}

void TUpProdDBForm::G_GName() {
  if (GProdBox->Text().isEmpty()) return;
  GProdNameEdit->setText(GProdBox->Text());
  PrimeInvoiceLine();
}

// Only the text colour changes with found: red marks an item name that is not in the inventory.
void TUpProdDBForm::SetItemCaption(const QString& text, bool found) {
  lbGProdName->setText(text);
  QPalette p = lbGProdName->palette();
  p.setColor(QPalette::WindowText, found ? kBrand : QColor(Qt::red));
  lbGProdName->setPalette(p);
}

void TUpProdDBForm::SupProdBoxClick() {
  // The case count must be empty before the product is loaded, because ShowProduct fills the
  // line's prices only then. Quantity, bonus and credit are cleared later, by PrimeInvoiceLine,
  // once the load has worked.
  for (QLineEdit* e : {CaseEdit, CasePriceEdit, G_CostEdit, UEdit, OtherCostEdit, DEdit, GRetailEdit, GNetEdit,
                       GVatEdit, GGrossEdit})
    e->clear();
  // Set here because SelectInvoiceItemProduct can return early without setting it, and a failure
  // from an earlier pick would otherwise still count.
  fLineReadOk = true;
  SelectInvoiceItemProduct(true);
  // A product that could not be loaded is not put on the line.
  if (!fLineReadOk) return;
  G_GName();
  SetItemCaption("Invoice item", true);
}

void TUpProdDBForm::GProdBoxClick() {
  if (GProdBox->hasFocus()) SupProdBoxClick();
}

// Checks a typed item name when the clerk leaves it. Blank empties the prices, an unknown name
// starts a new product, a known name that is also on the panel primes the line, and a known name
// that differs from the panel's is refused.
void TUpProdDBForm::GProdNameEditExit() {
  const QString typed = GProdNameEdit->text().trimmed();
  if (typed.isEmpty()) {
    for (QLineEdit* e : {G_CostEdit, UEdit, OtherCostEdit, DEdit, GRetailEdit, GNetEdit, GVatEdit, GGrossEdit})
      e->clear();
    SetItemCaption(lbGProdName->text(), true);
    return;
  }
  std::optional<int> found;
  // Tells "not in the store" from "could not look". Without it a lost connection would look like
  // an unknown name and wipe the panel for a new product.
  bool read = false;
  stock::GuardedRead([&] {
    found = stock::FindProductByName(LineDb(), typed);
    read = true;
  });
  if (!read) return;
  if (!found) {
    NewProductFromInvoiceItem();
    return;
  }
  SetItemCaption("Invoice item", true);
  if (GProdNameEdit->text() != ProductNameEdit->text()) {
    platform::MessageDlg("Description for \"Invoice Item\" is not allowed. Please change the spelling or reselect a "
                         "product.",
                         platform::MsgType::Error, platform::mbOK);
    GProdBox->setFocus();
    return;
  }
  // Loads the product if the panel shows its name but another product is chosen. Priming comes
  // after it, since the line copies the panel's prices.
  findproduct();
  PrimeInvoiceLine();
}

void TUpProdDBForm::NewProductFromInvoiceItem() {
  // Taken before the panel is reset and put back at the end, so the clerk goes on with the name
  // just typed.
  const QString typed = GProdNameEdit->text();
  SetItemCaption("Invoice Item - not found in inventory", false);
  ToolButton8Click();
  for (QLineEdit* e : {GQTYEdit, CaseEdit, CasePriceEdit, GBonusEdit, CreditEdit, GNetEdit, GVatEdit, GGrossEdit})
    e->clear();
  GProdNameEdit->setText(typed);
}

void TUpProdDBForm::ApplyViewPerSupplier() {
  if (ViewSuppBox->isChecked()) GProdBox->SetSource(stock::SupplierProductsSource(ChosenSupplier()));
  else GProdBox->SetSource(stock::AllProductsSource());
}

void TUpProdDBForm::ViewSuppBoxClick() {
  // The invoice's supplier becomes the panel's supplier before the list is built, because the list
  // is made from the panel's supplier. CompNameBoxClick refreshes the list itself only while the
  // box is ticked; the call after it also covers the unticked case.
  CompNameBox->SetKeyValue(SuppBox->KeyValue());
  CompNameBoxClick();
  ApplyViewPerSupplier();
}

void TUpProdDBForm::AdvGlowButton4Click() {
  ReadSupplierVatReg();
  ViewSuppBox->setChecked(false);
  {
    // The options must be set before ShowModal, which returns only when the finder is closed. The
    // inner block destroys the finder before the focus goes to the quantity.
    TPriceListForm finder(this);
    finder.AddProductFlag = false;
    finder.GRVAdd = true;
    finder.ShowModal();
  }
  FocusTo(GQTYEdit);
}

void TUpProdDBForm::TakeSupplierProduct(int pProductID) {
  // Ticking by program sends no clicked signal, so the full list is set by hand in the next line.
  // It must be in place before the key, as the product may belong to any supplier.
  ViewSuppBox->setChecked(false);
  GProdBox->SetSource(stock::AllProductsSource());
  GProdBox->SetKeyValue(pProductID);
  SupProdBoxClick();
}


// --- Handlers ---

void TUpProdDBForm::ConnectInvoiceLine() {
  // Unlike most handlers here this one follows textChanged, so codes set or cleared by program are
  // copied too. SearchItemCode reads only StockEdit and depends on this copy.
  connect(GStockEdit, &QLineEdit::textChanged, this, [this](const QString& t) { StockEdit->setText(t); });
  connect(UEdit, &QLineEdit::textEdited, this, [this] { CalcUnitPrice(); });
  // Runs the step and the totals in one RunLine call, so the fields are written and the notes
  // shown once. The panel's cost is copied afterwards, when G_CostEdit holds the result. The
  // handlers below take this function by copy, since it is a local that is gone when they run.
  const auto costFollows = [this](const std::function<void(stock::TInvoiceLine&)>& step) {
    RunLine([&](stock::TInvoiceLine& m) {
      step(m);
      m.Set_net_Vat_Gross(true, true);
    });
    KostPriceEdit->setText(G_CostEdit->text());
    Set_costDetails();
  };
  connect(OtherCostEdit, &QLineEdit::textEdited, this,
          [costFollows] { costFollows([](stock::TInvoiceLine& m) { m.CostFromUnitPrice(); }); });
  connect(DEdit, &QLineEdit::textEdited, this,
          [costFollows] { costFollows([](stock::TInvoiceLine& m) { m.Fields.Cost = m.Get_Korting(); }); });
  // The step is empty because the typed cost is itself the new cost; only the totals and the panel
  // have to follow.
  connect(G_CostEdit, &QLineEdit::textEdited, this, [costFollows] { costFollows([](stock::TInvoiceLine&) {}); });
  connect(GQTYEdit, &QLineEdit::textEdited, this, [this] { Set_net_Vat_Gross(false, true); });
  connect(GBonusEdit, &QLineEdit::textEdited, this, [this] {
    Set_net_Vat_Gross(false, true);
    PackPriceToUnitPrice();
  });
  connect(CreditEdit, &QLineEdit::textEdited, this, [this] { PackPriceToUnitPrice(); });
  // Without a case count the total for the cases means nothing and is cleared. Any other text
  // recalculates the unit price.
  connect(CaseEdit, &QLineEdit::textEdited, this, [this](const QString& t) {
    if (t.isEmpty()) CasePriceEdit->clear();
    else CaseToUnitPrice();
  });
  connect(CasePriceEdit, &QLineEdit::textEdited, this, [this](const QString& t) {
    if (!t.isEmpty()) CaseToUnitPrice();
  });
  connect(GVatEdit, &QLineEdit::textEdited, this, [this] { GVatEditChange(); });
  connect(GRetailEdit, &QLineEdit::textEdited, this, [this] { GRetailEditChange(); });
  connect(btnVAT, &QPushButton::clicked, this, [this] { btnVATClick(); });
  connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
  connect(btn_ExVat, &QPushButton::clicked, this, [this] { btn_ExVatClick(); });
  connect(CredBox, &QComboBox::currentIndexChanged, this, [this] { ApplyGLAccountChoice(); });
  connect(ViewSuppBox, &QCheckBox::clicked, this, [this] {
    if (ViewSuppBox->hasFocus()) ViewSuppBoxClick();
  });
  // A product picked from the list: the line takes it and the count comes next.
  GProdBox->OnClick = [this] {
    SupProdBoxClick();
    if (GProdBox->Text().isEmpty()) return;
    if (QWidget* w = IfVisible(CaseEdit)) w->setFocus();
    else GQTYEdit->setFocus();
  };
  for (TAdvGlowButton* b : {AdvGlowButton4, AdvGlowButton12})
    connect(b, &QPushButton::clicked, this, [this] { AdvGlowButton4Click(); });

  // Enter along the line.
  const auto caseOrQty = [this]() -> QWidget* {
    if (QWidget* w = IfVisible(CaseEdit)) return w;
    return GQTYEdit;
  };
  // Returns null because AddButtonClick chooses the next field itself, and naming a widget here
  // would take the focus away from it.
  const auto add = [this]() -> QWidget* {
    AddLineFromKeyboard();
    return nullptr;
  };
  OnEnter(GProdBox, [this, caseOrQty]() -> QWidget* {
    fLineReadOk = true;
    SelectInvoiceItemProduct(true);
    if (!fLineReadOk) return nullptr;
    if (!GProdBox->Text().isEmpty()) G_GName();
    // With no product picked the clerk goes on to type a name. Otherwise the counts come next.
    return GProdBox->KeyInt(-1) == -1 ? static_cast<QWidget*>(GProdNameEdit) : caseOrQty();
  });
  OnEnter(GProdNameEdit, [this] { return CredBox; });
  OnEnter(CredBox, [this, caseOrQty]() -> QWidget* {
    if (QWidget* w = IfVisible(GoodsCatBox)) return w;
    return caseOrQty();
  });
  OnEnter(GoodsCatBox, caseOrQty);
  OnEnter(CaseEdit, [this]() -> QWidget* {
    const QString size = IncCaseEdit->text().trimmed();
    // The case price is offered only with a case count and a case size other than "0". With size
    // 12 and count 2 it is next; with size "0" Enter goes straight to the quantity.
    if (!CaseEdit->text().isEmpty() && !size.isEmpty() && size != QLatin1String("0")) return CasePriceEdit;
    return GQTYEdit;
  });
  OnEnter(CasePriceEdit, [this] { return GQTYEdit; });
  OnEnter(GQTYEdit, [this]() -> QWidget* { return GQTYEdit->text().isEmpty() ? nullptr : UEdit; });
  OnEnter(GBonusEdit, [this]() -> QWidget* {
    if (QWidget* w = IfVisible(CreditEdit)) return w;
    return UEdit;
  });
  OnEnter(CreditEdit, [this] { return UEdit; });
  // An empty unit price holds the clerk in the field. Otherwise Enter goes to the VAT, and Enter
  // there adds the line, so the short way is quantity, unit price, VAT, add.
  OnEnter(UEdit, [this]() -> QWidget* { return UEdit->text().isEmpty() ? nullptr : GVatEdit; });
  OnEnter(OtherCostEdit, [this]() -> QWidget* { return UEdit->text().isEmpty() ? nullptr : DEdit; });
  for (QLineEdit* e : {DEdit, G_CostEdit})
    OnEnter(e, [this, add]() -> QWidget* {
      if (QWidget* w = IfVisible(GRetailEdit)) return w;
      return add();
    });
  OnEnter(GVatEdit, add);
  OnEnter(GRetailEdit, add);

  // Focus: the calculator's target, the item name checked on leaving, the bonus never left empty.
  auto* events = new TLineEvents(this, [this](QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
      if (watched == UEdit && MainForm) {
        MainForm->Cal_Focus = QStringLiteral("Update_G_Unit_Cost");
        UEdit->selectAll();
      }
      if (watched == G_CostEdit && MainForm) MainForm->Cal_Focus = QStringLiteral("GR_Cost");
      // The item name is checked again only when it was changed: checking the product's own name would
      // prime the line afresh and throw away the quantities and prices already typed.
      if (watched == CaseEdit && GProdNameEdit->text() != ProductNameEdit->text()) GProdNameEditExit();
    }
    if (event->type() == QEvent::FocusOut) {
      const auto reason = static_cast<QFocusEvent*>(event)->reason();
      // Switching windows or opening a popup is not leaving the field. Without this test a message
      // box raised by the name check could take the focus and start the same check again.
      if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return false;
      if (watched == G_CostEdit && MainForm) MainForm->Cal_Focus.clear();
      if (watched == GBonusEdit && GBonusEdit->text().isEmpty()) GBonusEdit->setText("0");
      if (watched == GProdNameEdit) GProdNameEditExit();
    }
    // False for every event, so the fields still do their own focus handling.
    return false;
  });
  for (QWidget* w : {static_cast<QWidget*>(UEdit), static_cast<QWidget*>(G_CostEdit),
                     static_cast<QWidget*>(CaseEdit), static_cast<QWidget*>(GBonusEdit),
                     static_cast<QWidget*>(GProdNameEdit)})
    w->installEventFilter(events);

  // The pop-up calculator's transfer key, while this editor shows.
  TCalculator::RegisterTarget("Update_Cost", this, [this](const QString& a) {
    KostPriceEdit->setText(a);
    if (const std::optional<platform::Currency> c = stock::PriceCurrency(a)) Curr1 = c->ToDouble();
    RefreshProfitFields();
  });
  TCalculator::RegisterTarget("Update_G_Unit_Cost", this, [this](const QString& a) {
    // Text set by program does not fire textEdited, so the calculation has to be called here.
    UEdit->setText(a);
    CalcUnitPrice();
  });
  // A cost from the calculator replaces both the line's cost and its unit price, so the two agree
  // before the totals are worked out and the panel is brought in line.
  TCalculator::RegisterTarget("GR_Cost", this, [this](const QString& a) {
    G_CostEdit->setText(a);
    UEdit->setText(a);
    Set_net_Vat_Gross(true, true);
    KostPriceEdit->setText(a);
    Set_costDetails();
  });
}
