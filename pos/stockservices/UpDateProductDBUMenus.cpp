// The stock item editor's menus and toolbar: the options that change the invoice panels and the commands
// that open other screens for the product on the product panel.
#include <QtGui/QAction>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QScrollArea>

#include "platform/Dialogs.h"
#include "platform/WaitCursor.h"
#include "pos/accounting/BackOffice.h"
#include "pos/accounting/IncomeU.h"
#include "pos/analysis/CatagorieU.h"
#include "pos/analysis/NameChangeU.h"
#include "pos/catalogue/PBarCodeU.h"
#include "pos/core/CalculatorU.h"
#include "pos/core/DBLookupBox.h"
#include "pos/core/GlowButton.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/promotions/DiscProductU.h"
#include "pos/stockservices/BarcodeFlagU.h"
#include "pos/stockservices/EditorCommands.h"
#include "pos/stockservices/FrameConstruction.h"
#include "pos/stockservices/LinkFormU.h"
#include "pos/stockservices/LinkedToU.h"
#include "pos/stockservices/MakeFormU.h"
#include "pos/stockservices/ProductLabels.h"
#include "pos/stockservices/StockItemEditor.h"
#include "pos/stockservices/UnitOfMeasure.h"
#include "pos/stockservices/UpDateProductDBU.h"
#include "pos/stockcounts/LocationFormU.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "pos/purchasing/GoodsRecievedU.h"

// Wires the stock item editor's menu options, toolbar and panel buttons to handlers and carries
// those commands out. ConnectMenus makes the connections, and several options often share one
// handler. A handler typically takes the product from ChosenProduct or looks it up by the name
// typed in ProductNameEdit, opens another screen modally, then reruns a selection handler so that
// the panel is filled again. Database reads mostly go through stock::GuardedRead with the
// connection taken from Store(), and the editor's own writes go through Written, which reports a
// failure and returns false. MainForm supplies the access checks and several screens, so handlers
// test it before use.
TFramesMainScreen* FramesMainForm = nullptr;
// Empty until other code assigns it; ToolButton14Click tests it before the call, because calling
// an empty std::function throws.
std::function<void(TUpProdDBForm&, bool)> TUpProdDBForm::ShowStockAdjustments;
// HelpPage appends the page name directly, so this value has to keep its trailing slash.
QString TUpProdDBForm::HelpSite = QStringLiteral("https://help.quelto.com/");

namespace {

// Counted in QString's UTF-16 units. The message in INvoiceEditChange spells the number out, so
// the two have to change together.
constexpr int kInvoiceDescriptionLength = 150;

// Starts the main transaction before handing out the connection, and throws when there is no data
// module. Callers invoke it inside the GuardedRead callable, not before it, so that this exception
// is raised within the guard.
QSqlDatabase Store() {
  if (!dmDBConnection) throw EDatabaseError("The database is not connected");
  dmDBConnection->MainTransaction.StartTransaction();
  return dmDBConnection->QueltoDBConnection.Db();
}

// A refused right ends the handler; without a main form nothing is checked.
bool Allowed(int pRight) { return !MainForm || MainForm->CheckAccess(pRight, MainForm->The_UserID, true); }

void Information(const QString& text) { platform::MessageDlg(text, platform::MsgType::Information, platform::mbOK); }

// Runs a write of the editor in one unit; false, with the reason said, when it was not written.
bool Written(const QString& what, const std::function<void(const QSqlDatabase&)>& work) {
  // Only platform::Exception is turned into a message and false; any other exception type passes
  // through to the caller. Callers that go on to use the result must test the return value.
  try {
    RunWriteUnit(work);
    return true;
  } catch (const platform::Exception& e) {
    // A lost link replaces the exception's own text with the fixed lost-link message, so the user
    // reads the cause rather than a driver error.
    const bool lost = dmDBConnection && dmDBConnection->QueltoDBConnection.LinkLost();
    platform::MessageDlg(what + " was not saved.\n" + (lost ? QString::fromLatin1(kLostLinkMessage) : e.Message()),
                         platform::MsgType::Error, platform::mbOK);
    return false;
  }
}

}  // namespace

// Meant to run once per form. The two pop-up menus are cleared first and could be rebuilt, but the
// toolbar, menu bar and button connections are lambdas, which Qt can't recognise as duplicates: a
// second call would run each of those handlers twice per click.
void TUpProdDBForm::ConnectMenus() {
  // The product name's pop-up menu.
  ProdMenu1->clear();
  const auto pop = [this](QMenu* menu, const QString& caption, void (TUpProdDBForm::*handler)()) {
    connect(menu->addAction(caption), &QAction::triggered, this, [this, handler] { (this->*handler)(); });
  };
  pop(ProdMenu1, "Edit name", &TUpProdDBForm::Productname1Click);
  pop(ProdMenu1, "Description", &TUpProdDBForm::ToolButton9Click);
  pop(ProdMenu1, "Location", &TUpProdDBForm::ToolButton3Click);
  pop(ProdMenu1, "Discount", &TUpProdDBForm::ToolButton5Click);
  pop(ProdMenu1, "Link items to this product", &TUpProdDBForm::TBPropClick);
  pop(ProdMenu1, "Transfer product", &TUpProdDBForm::Transferproduct1Click);
  pop(ProdMenu1, "linked to supllier...", &TUpProdDBForm::Linkedtosupplier1Click);
  // The custom policy suppresses the line edit's built-in cut and paste menu and emits a signal
  // instead, whose position is relative to the widget and so has to be mapped to the screen.
  ProductNameEdit->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(ProductNameEdit, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { ProdMenu1->popup(ProductNameEdit->mapToGlobal(at)); });
  CalMenu->clear();
  pop(CalMenu, "Calculator", &TUpProdDBForm::ToolButton1Click);
  // The three cost fields share one calculator menu. The lambda captures the pointer e by value,
  // so each connection keeps its own field after the loop moves on.
  for (QLineEdit* e : {KostPriceEdit, UEdit, G_CostEdit}) {
    e->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(e, &QWidget::customContextMenuRequested, this, [this, e](const QPoint& at) { CalMenu->popup(e->mapToGlobal(at)); });
  }

  // Accepts either an action or a button, since both kinds are passed below. A sender that is
  // neither, or is null, is skipped without a message. The lambdas drop the checked argument of
  // the signals, because the handlers take none.
  const auto on = [this](QObject* sender, void (TUpProdDBForm::*handler)()) {
    if (auto* a = qobject_cast<QAction*>(sender))
      connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    else if (auto* b = qobject_cast<QAbstractButton*>(sender))
      connect(b, &QAbstractButton::clicked, this, [this, handler] { (this->*handler)(); });
  };
  // Toolbar.
  on(ToolButton12, &TUpProdDBForm::ToolButton12Click);
  on(ToolButton9, &TUpProdDBForm::ToolButton9Click);
  on(ToolButton5, &TUpProdDBForm::ToolButton5Click);
  on(ToolButton3, &TUpProdDBForm::ToolButton3Click);
  on(ToolButton2, &TUpProdDBForm::ToolButton2Click);
  on(TBProp, &TUpProdDBForm::TBPropClick);
  on(ToolButton1, &TUpProdDBForm::ToolButton1Click);
  on(ToolButton6, &TUpProdDBForm::ToolButton6Click);
  on(ToolButton14, &TUpProdDBForm::ToolButton14Click);
  // Edit.
  on(Productname1, &TUpProdDBForm::Productname1Click);
  on(Description1, &TUpProdDBForm::ToolButton9Click);
  on(Location1, &TUpProdDBForm::ToolButton3Click);
  on(Discount1, &TUpProdDBForm::ToolButton5Click);
  on(Stockcodes1, &TUpProdDBForm::ToolButton2Click);
  on(GLAccount1, &TUpProdDBForm::GLAccount1Click);
  on(Transferproduct1, &TUpProdDBForm::Transferproduct1Click);
  on(Linkproduct1, &TUpProdDBForm::Linkproduct1Click);
  on(Lockmonth1, &TUpProdDBForm::Lockmonth1Click);
  // View.
  on(Productlinks1, &TUpProdDBForm::Productlinks1Click);
  on(Linkedtosupplier1, &TUpProdDBForm::Linkedtosupplier1Click);
  on(Viewlabellist1, &TUpProdDBForm::Viewlabellist1Click);
  on(Goodsreceived1, &TUpProdDBForm::ToolButton12Click);
  on(Profitandloss1, &TUpProdDBForm::Profitandloss1Click);
  on(Expenses1, &TUpProdDBForm::Expenses1Click);
  on(Calculator1, &TUpProdDBForm::ToolButton1Click);
  // Options, Help.
  on(Move1, &TUpProdDBForm::ToolButton14Click);
  connect(AddorEdit1, &QAction::triggered, this, [this] { HelpPage("AddorEditStock.html"); });
  connect(GoodsReceiving1, &QAction::triggered, this, [this] { HelpPage("CaptureGoodsReceived.html"); });
  on(Cashflow1, &TUpProdDBForm::Cashflow1Click);
  // Buttons of the panels.
  on(AdvGlowButton14, &TUpProdDBForm::Productname1Click);
  on(AdvGlowButton9, &TUpProdDBForm::TBPropClick);
  on(Button5, &TUpProdDBForm::Button5Click);
  on(Button3, &TUpProdDBForm::Button3Click);
  on(FrameB, &TUpProdDBForm::FrameBClick);
  // A label has no clicked signal, so its mouse events are routed through the form's event filter,
  // and the hand cursor shows that it can be clicked.
  AddLabel->installEventFilter(this);
  AddLabel->setCursor(Qt::PointingHandCursor);
  // textChanged also fires for setText, so the length limit applies to descriptions loaded by code
  // as well as to typed ones.
  connect(INvoiceEdit, &QLineEdit::textChanged, this, [this] { INvoiceEditChange(); });
  INvoiceEdit->installEventFilter(this);
}

void TUpProdDBForm::SetRetailCaptions() {
  lbGBonus->setText("Bonus Qty");
  lbCreditEdit->setText("Credits Owed");
}

// Derives the visibility from the option's checked state instead of toggling it, so repeated calls
// give the same result.
void TUpProdDBForm::ApplyHideCaseQty() {
  const bool show = !HideCaseQty1->isChecked();
  // The casts give the braced list a single element type; without them the range-for could not
  // deduce one from labels, edits and a button.
  for (QWidget* w : {static_cast<QWidget*>(lbCaseQty), static_cast<QWidget*>(lbCasePrice),
                     static_cast<QWidget*>(lbIncCase), static_cast<QWidget*>(CaseEdit),
                     static_cast<QWidget*>(CasePriceEdit), static_cast<QWidget*>(IncCaseEdit),
                     static_cast<QWidget*>(btn_ExVat)})
    w->setVisible(show);
}

void TUpProdDBForm::ApplyHideOtherCostAndDisc() {
  const bool show = !Hide2->isChecked();
  for (QWidget* w : {static_cast<QWidget*>(OtherCostEdit), static_cast<QWidget*>(lbOtherCost),
                     static_cast<QWidget*>(DEdit), static_cast<QWidget*>(lbDEdit),
                     static_cast<QWidget*>(G_CostEdit), static_cast<QWidget*>(lbGCost)})
    w->setVisible(show);
}

// isVisibleTo(this) asks whether the panel would show if the form did. Plain isVisible() is false
// while the form itself is hidden, and the toggle would then always choose to show.
void TUpProdDBForm::ShowHideProductDetails() { ProdScroll->setVisible(!ProdScroll->isVisibleTo(this)); }

void TUpProdDBForm::ItemCodeScaleClick() {
  TBarcodeFlagForm flags(this);
  flags.ShowModal();
}

// --- The product note ---

void TUpProdDBForm::ToolButton9Click() {
  // Held for the whole handler, so the note is stored for the product it was read from.
  const int pid = ChosenProduct();
  if (pid <= 0) {
    platform::ShowMessage("Select a product first");
    return;
  }
  std::optional<QString> note;
  // A failed read has to stop here. Going on would open an empty memo, and accepting it would
  // write that over a note that exists but could not be read.
  if (!stock::GuardedRead([&] { note = stock::ProductNote(Store(), pid); })) return;
  TNoteForm form(this);
  form.NoteLabel->setText("Enter a Description for " + ProductNameEdit->text());
  // A product without a note and one with an empty note look the same in the dialog. Accepting
  // either one stores the memo's text, even when it is empty.
  form.Memo1->setPlainText(note.value_or(QString()));
  if (form.ShowModal() != platform::mrOk) return;
  const QString text = form.Memo1->toPlainText();
  Written("The description", [&](const QSqlDatabase& db) { stock::StoreProductNote(db, pid, text); });
}

// --- Recipe and links ---

void TUpProdDBForm::TBPropClick() {
  std::optional<int> pid;
  const QString name = ProductNameEdit->text().trimmed();
  // The product is found by the typed name, not by ChosenProduct. An empty name yields no id
  // without touching the database and leads to the message below; a failed read leaves the handler
  // instead, so it isn't mistaken for a missing product.
  if (!stock::GuardedRead([&] { pid = name.isEmpty() ? std::nullopt : stock::ProductIdByName(Store(), name, false); }))
    return;
  if (!pid) {
    Information("Save or select a product to create links for.");
  } else {
    {
      // The inner block destroys the form before the links are read again below.
      TMakeForm make(this);
      make.PID = *pid;
      make.ShowModal();
    }
    // Hidden first and shown again only when link rows are found, so a failed read leaves the
    // label hidden. The stored flag is only ever set here; finding no rows does not clear it.
    AddLabel->hide();
    bool linked = false;
    stock::GuardedRead([&] { linked = stock::HasLinkRows(Store(), *pid); });
    if (linked) {
      Written("The product's link flag", [&](const QSqlDatabase& db) { stock::SetLinkedFlag(db, *pid); });
      AddLabel->show();
    }
  }
  // Runs whether or not a product was found; only a failed lookup skips it.
  RefreshProfitFields();
}

void TUpProdDBForm::Linkproduct1Click() {
  // The menu option follows the toolbar button's enabled state, so disabling the button blocks
  // both ways in.
  if (TBProp->isEnabled()) TBPropClick();
}

// --- Other screens for the product ---

void TUpProdDBForm::ToolButton3Click() {
  if (ChosenProduct() <= 0) {
    platform::ShowMessage("Select a product first");
    return;
  }
  stockcounts::ShowProductLocations(this, ChosenProduct());
}

void TUpProdDBForm::ToolButton2Click() {
  if (!Allowed(25)) return;
  {
    TPBarcodeForm codes(this);
    // With no product chosen the box gets the key -1. The key is set before updatebox() is called.
    codes.ProductBox->SetKeyValue(ChosenProduct() > 0 ? ChosenProduct() : -1);
    codes.updatebox();
    codes.ShowModal();
  }
  // The selection is rerun once the form is gone, so that the panel doesn't keep showing what it
  // held before the codes were edited.
  if (ChosenProduct() > 0) ProductBoxClick();
}

void TUpProdDBForm::ToolButton5Click() {
  if (!Allowed(26)) return;
  {
    TDiscPForm discount(this);
    // The grid is filled first, then the product is set, then its click handler is called
    // explicitly before the form shows.
    discount.refreshGrid();
    discount.SetProduct(ChosenProduct());
    discount.ProductBoxClick();
    discount.ShowModal();
  }
  if (ChosenProduct() > 0) ProductBoxClick();
}

void TUpProdDBForm::ToolButton12Click() {
  // Goods_Vis marks a goods purchased screen that is already open, possibly the one this editor
  // was opened from, so a second is not started on top of it.
  if (MainForm && MainForm->Goods_Vis) {
    platform::ShowMessage("Goods Purchased form is already visible. Close this form to return to Goods purchased!");
  } else if (MainForm && MainForm->CheckAccess(7, MainForm->The_UserID, true)) {
    purchasing::ShowGoodsRecievedInvoice(this, GInvEdit->text(), CreditNoteMode(), ChosenSupplier(),
                                         purchasing::TInvoiceOpen::Modal);
    if (ChosenProduct() > 0) ProductBoxClick();
  }
  // Reached on every path, including a refused right. IfVisible can return null, in which case the
  // focus stays where it is.
  if (QWidget* w = IfVisible(GStockEdit)) w->setFocus();
}

void TUpProdDBForm::ToolButton6Click() {
  if (!MainForm || !dmDBConnection) return;
  // The label of the product on screen, its count asked.
  stock::RLabelGrid grid;
  try {
    // This read is not wrapped in GuardedRead, so the handler catches the exception itself and
    // prints nothing after a failure.
    grid.Current = stock::ReadLabelRow(dmDBConnection->QueltoDBConnection.Db(), ChosenProduct());
  } catch (const platform::Exception& e) {
    platform::ShowMessage(e.Message());
    return;
  }
  // RowCount has to agree with Current: 1 when a label row was read, 0 when there was none. The
  // print call is made in both cases.
  grid.RowCount = grid.Current ? 1 : 0;
  MainForm->PrintProductLabel(QString(), grid, true, false);
}

void TUpProdDBForm::ToolButton1Click() {
  TCalculator& calculator = TheCalculator();
  // The calculator is one shared object, so it may already be open from elsewhere; showing it
  // modally a second time is avoided.
  if (!calculator.isVisible()) calculator.ShowModal();
}

void TUpProdDBForm::Productname1Click() {
  if (ChosenProduct() <= 0) {
    platform::ShowMessage("First select a product");
    return;
  }
  // Renaming rewrites history lines too: the product-editing right, as the other openers ask it.
  if (!MainForm || !MainForm->CheckAccess(40, MainForm->The_UserID, true)) return;
  // Kept before the supplier refresh below, which may change the selection in ProductBox.
  const int pid = ChosenProduct();
  QString name;
  if (!ShowNameChange(pid, &name)) return;
  // The order matters: the supplier's handler runs first, then the product is selected again, and
  // only then is ProductBox->Text() read, so both name fields take the text belonging to pid.
  if (ChosenSupplier() >= 0) CompNameBoxClick();
  ProductBox->SetKeyValue(pid);
  ProductNameEdit->setText(ProductBox->Text());
  GProdNameEdit->setText(ProductBox->Text());
  // The result is ignored on purpose of flow: a failed read or a missing row leaves the invoice
  // description as it was, and the rest still runs. A description that is found goes through
  // INvoiceEditChange because setText emits textChanged.
  stock::GuardedRead([&] {
    if (!dmDBConnection) return;
    dmDBConnection->MainTransaction.StartTransaction();
    QSqlQuery q = ExecSql(dmDBConnection->QueltoDBConnection.Db(), "select INVDESCRIPTION from PRODUCT where PRODUCTID = ?",
                          {pid});
    if (q.next()) INvoiceEdit->setText(q.value(0).toString());
  });
  if (InvoicePanelVisible()) GProdBox->SetKeyValue(pid);
}

void TUpProdDBForm::GLAccount1Click() {
  RCatagorieChoice choice;
  choice.MakerString = QStringLiteral("ExpCategory");
  ShowCatagorieForm(choice);
}

void TUpProdDBForm::Cashflow1Click() {
  // The option acts only while the category box is on screen, which also means the setFocus() at
  // the end has a visible target.
  if (!GoodsCatBox->isVisible()) return;
  RCatagorieChoice choice;
  choice.MakerString = QStringLiteral("ExpCategory");
  if (ShowCatagorieForm(choice)) {
    bool ok = false;
    const int key = choice.Key.toInt(&ok);
    // A key that is not a whole number becomes -1: "12" selects 12, an empty key selects -1.
    // Closing the form without a choice also sets -1, so a category selected earlier is not kept.
    GoodsCatBox->SetKeyValue(ok ? key : -1);
  } else {
    GoodsCatBox->SetKeyValue(-1);
  }
  GoodsCatBox->setFocus();
}

void TUpProdDBForm::Transferproduct1Click() {
  if (!MainForm || ChosenProduct() <= 0) return;
  MainForm->Trans_prod(ChosenProduct());
  // Reruns the supplier selection, since the transfer may have changed which products belong in
  // its list.
  CompNameBoxClick();
}

void TUpProdDBForm::Lockmonth1Click() {
  if (MainForm) MainForm->Set_Lock_Date();
}

void TUpProdDBForm::Productlinks1Click() {
  TLinkForm links(this);
  links.ShowModal();
}

void TUpProdDBForm::Linkedtosupplier1Click() {
  {
    TLinkToForm linked(this);
    // Without a chosen product the form keeps whatever selection it opens with.
    if (ChosenProduct() > 0) linked.ProductBox->SetKeyValue(ChosenProduct());
    linked.ShowModal();
  }
  CompNameBoxClick();
}

void TUpProdDBForm::Viewlabellist1Click() {
  if (MainForm) MainForm->Viewlabellist1Click();
}

void TUpProdDBForm::Profitandloss1Click() {
  if (!MainForm || !MainForm->CheckAccess(17, MainForm->The_UserID, true)) return;
  accounting::ShowIncomeStatement(this);
}

void TUpProdDBForm::Expenses1Click() {
  if (!MainForm || !MainForm->CheckAccess(6, MainForm->The_UserID, true)) return;
  accounting::ShowBackOffice(this);
}

void TUpProdDBForm::HelpPage(const QString& pPage) {
  if (MainForm) MainForm->ShellOpen(HelpSite + pPage);
}

void TUpProdDBForm::Button5Click() {
  // One shared form serves every call, so its state is set up before each showing. Target tells it
  // which edit to fill, and is reset to null afterwards so that the form doesn't hold a pointer to
  // an edit that may be destroyed with this editor.
  TfrmUnitOfMeasure& units = frmUnitOfMeasure();
  units.Target = edtSize;
  // The form is reused: the last answer is not this one.
  units.SetModalResult(platform::mrNone);
  units.lbPackagingUnit->clearSelection();
  units.ShowModal();
  units.Target = nullptr;
}

// --- Average cost ---

void TUpProdDBForm::Button3Click() {
  const QString name = ProductNameEdit->text().trimmed();
  // Holds the wait cursor until the handler returns, on every path.
  const platform::WaitCursor wait;
  stock::GuardedRead([&] {
    const std::optional<int> pid = stock::ProductIdByName(Store(), name, true);
    if (!pid) {
      // An unknown product clears the field, while a known product without an average shows
      // "0.00". An average of 12.5 shows as "12.50".
      AvgEdit->clear();
      return;
    }
    AvgEdit->setText(QString::number(stock::AverageReceivedCost(Store(), *pid).value_or(0), 'f', 2));
  });
}

// --- Moving a received invoice's stock ---

void TUpProdDBForm::ToolButton14Click() {
  if (!Allowed(53)) return;
  if (!ShowStockAdjustments) {
    TMainForm::ScreenNotAvailable("Stock Adjustments");
    return;
  }
  // Becomes true only after Yes, a successful read and at least one line. An empty document or a
  // failed read still opens the screen, with false.
  bool move = false;
  if (platform::MessageDlg("Would you like to move all the GRV items to a pending stock move list?",
                           platform::MsgType::Confirmation, platform::mbYesNo) == platform::mrYes) {
    QList<stock::RDocumentLine> lines;
    if (stock::GuardedRead([&] { lines = stock::DocumentLines(Store(), GInvEdit->text(), CreditBox->currentText()); })) {
      if (lines.isEmpty())
        platform::ShowMessage("No items found for inv: " + GInvEdit->text());
      else
        move = true;
    }
  }
  // The screen shows also after No.
  ShowStockAdjustments(*this, move);
}

// Returns the number of lines put on the sheet. Zero also covers a failed read, an empty document,
// no main form and a failed write, so the caller can't tell these apart by the result. The
// document is identified by the invoice number and the credit box's text, as in ToolButton14Click.
int TUpProdDBForm::MoveInvoiceToSheet(int pSTID, const QDateTime& pSheetDate, const QString& pFromLocation) {
  QList<stock::RDocumentLine> lines;
  if (!stock::GuardedRead([&] { lines = stock::DocumentLines(Store(), GInvEdit->text(), CreditBox->currentText()); }))
    return 0;
  if (lines.isEmpty()) {
    platform::ShowMessage("No items found for inv: " + GInvEdit->text());
    return 0;
  }
  if (!MainForm) return 0;
  // The document's lines go on the sheet together or not at all.
  int put = 0;
  if (!Written("The stock move list", [&](const QSqlDatabase&) {
        // Reset inside the work, so the count starts from zero each time the work is run.
        put = 0;
        // A line for which the main form returns false is not counted but doesn't stop the loop:
        // five lines with one refused give 4. Only an exception makes Written fail, and then the
        // count is discarded.
        for (const stock::RDocumentLine& l : lines)
          if (MainForm->Add_PID_To_StockTake(l.ProductID, l.ProductName, l.Quantity, pSTID, pSheetDate, pFromLocation,
                                             true, false, false, false))
            ++put;
      }))
    return 0;
  return put;
}

// --- The frame construction ---

void TUpProdDBForm::FrameBClick() {
  const QString name = ProductNameEdit->text().trimmed();
  std::optional<int> pid;
  // The panel's caption shows "NEW" in red until the product is saved.
  const bool unsaved = New_Prod;
  // An unsaved or unnamed product skips the lookup and gets the "save first" message below. A
  // failed read returns separately, so that message isn't shown for a database error.
  if (!unsaved && !name.isEmpty() && !stock::GuardedRead([&] { pid = stock::ProductIdByName(Store(), name, true); }))
    return;
  if (unsaved || !pid) {
    Information("Save product details first");
    return;
  }
  if (PMediumBox->currentText().trimmed().isEmpty()) {
    Information("Please enter medium");
    return;
  }
  const QString retailText = RetailPriceEdit->text().trimmed();
  if (retailText.isEmpty()) {
    Information("Please enter retail price");
    return;
  }
  if (!FramesMainForm) {
    TMainForm::ScreenNotAvailable("Frame construction");
    return;
  }
  // Only empty text was refused above; text that can't be parsed as an amount counts as zero here.
  platform::Currency price = platform::Currency::Parse(retailText).value_or(platform::Currency());
  int productID = *pid;
  const QString code = stock::FramePictureCode(SCSCEdit->text(), SCBarEdit->text(), SCPartNumEdit->text());
  const QString colour = SCCostCEdit->text().trimmed();
  const QString medium = PMediumBox->currentText();
  const QString supplier = CompNameBox->Text();
  // Yes adds the price to the running print total and keeps the product's id. No leaves the total
  // alone and sends the line on with a zero price and the id -1.
  if (platform::MessageDlg("Add to shop print total: " + retailText, platform::MsgType::Warning, platform::mbYesNo) ==
      platform::mrYes) {
    FramesMainForm->SetPTEdit(stock::AddToPrintTotal(FramesMainForm->PTEdit(), price));
  } else {
    price = platform::Currency();
    productID = -1;
  }
  if (MainForm) {
    int sheet = -1;
    try {
      // Finds or creates the framing sheet, whose id the stock call below needs. A failure returns
      // before close(), so the editor stays open with its entries.
      sheet = MainForm->Get_StockTake_ID("Framing", "Complete", "Used for framing", "Main Store", {}, {}, {}, false, -1);
    } catch (const platform::Exception& e) {
      platform::MessageDlg("The framing stock sheet could not be found or made.\n" + e.Message(),
                           platform::MsgType::Error, platform::mbOK);
      return;
    }
    // The frame line is added to the grid only when the stock quantity call reports success.
    if (MainForm->SetQTYInStock(productID, sheet, true))
      FramesMainForm->AddToSGrid(name, code, supplier, colour, "PICTURE", medium, price, productID);
  }
  close();
}

// --- The invoice description ---

void TUpProdDBForm::INvoiceEditChange() {
  // A typed change marks the panel unsaved (ConnectProductPanel); any change longer than the column is cut.
  if (INvoiceEdit->text().size() <= kInvoiceDescriptionLength) return;
  platform::MessageDlg("The invoice description is not allowed to be longer than 150 characters",
                       platform::MsgType::Error, platform::mbOK);
  // setText emits textChanged and re-enters this handler, which then returns at the length test.
  // Pasting text that makes 153 characters shows the message once and leaves the first 150.
  INvoiceEdit->setText(INvoiceEdit->text().left(kInvoiceDescriptionLength));
}
