// The sales screen's commands that belong to the sale as a whole: the keyboard table, leaving the sale,
// removing lines, split and transfer, merging another open sale, the sale's currency and export
// destination, clearing unsaved lines, return and find, and the caption label.
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableWidget>

#include "platform/Dialogs.h"
#include "platform/FlowLayout.h"
#include "pos/core/GlowButton.h"
#include "pos/core/MainUnit.h"
#include "pos/entry/ButtonEditU.h"
#include "pos/entry/EntryHooks.h"
#include "pos/orders/OrderGrid.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/sales/KeyU.h"
#include "pos/sales/RemoveProductU.h"
#include "pos/sales/SaleCommands.h"
#include "pos/sales/frmCountryCodesZRA.h"

namespace {

// Windows key codes of the keys the table names.
enum : int {
  VK_ESCAPE = 27, VK_PRIOR = 33, VK_NEXT = 34, VK_END = 35, VK_HOME = 36, VK_INSERT = 45, VK_DELETE = 46,
  VK_1 = 49, VK_3 = 51, VK_4 = 52, VK_5 = 53, VK_6 = 54, VK_7 = 55, VK_8 = 56, VK_9 = 57,
  VK_NUMPAD1 = 97, VK_NUMPAD3 = 99, VK_NUMPAD4 = 100, VK_NUMPAD5 = 101, VK_NUMPAD6 = 102, VK_NUMPAD7 = 103,
  VK_NUMPAD8 = 104, VK_NUMPAD9 = 105, VK_ADD = 107, VK_SUBTRACT = 109, VK_F1 = 112, VK_F2 = 113, VK_F3 = 114,
  VK_F4 = 115, VK_F5 = 116, VK_F8 = 119, VK_F9 = 120, VK_F10 = 121, VK_F11 = 122, VK_F12 = 123, VK_EQUALS = 187,
};

// Turns a Qt key into the Windows code FormKeyDown switches on; 0 means the key is not in the
// table, and keyPressEvent then hands it to the base form. A code without a case in FormKeyDown,
// such as the digits 0 and 2, still counts as handled and does nothing there.
int WindowsKey(const QKeyEvent& e) {
  const bool pad = e.modifiers().testFlag(Qt::KeypadModifier);
  const int key = e.key();
  // Qt numbers F1 to F12 in one run, as Windows does, so an offset is enough: F12 gives 112 + 11 =
  // 123.
  if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return VK_F1 + (key - Qt::Key_F1);
  // The keypad flag decides the base. A 7 on the pad gives 96 + 7 = 103, VK_NUMPAD7; a 7 on the
  // top row gives 48 + 7 = 55, VK_7.
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return (pad ? 96 : 48) + (key - Qt::Key_0);
  switch (key) {
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    // Plus and minus are commands on the keypad alone. From the main keys they give 0 and go on to
    // the base form; the equals key works the other way round.
    case Qt::Key_Plus: return pad ? VK_ADD : 0;
    case Qt::Key_Minus: return pad ? VK_SUBTRACT : 0;
    case Qt::Key_Equal: return pad ? 0 : VK_EQUALS;
    default: return 0;
  }
}

// With no main form there is nobody to ask, so each right counts as granted.
bool Right(int right) { return !MainForm || MainForm->CheckAccess(right, MainForm->The_UserID, true); }

void NotAvailable(const char* screen) { TMainForm::ScreenNotAvailable(screen); }

// The panel must already have a platform::FlowLayout as its layout, because the cast is not
// checked. The button is a child of the panel, which deletes it.
TAdvGlowButton* PanelButton(QWidget* panel, const QString& caption, const char* name) {
  auto* b = new TAdvGlowButton(caption, panel);
  b->setObjectName(name);
  b->setMinimumHeight(40);
  static_cast<platform::FlowLayout*>(panel->layout())->addWidget(b);
  return b;
}

}  // namespace

// Must run once, after the home, split, transfer, clear, return, currency and export buttons
// exist: they are only connected here, and a second run would make one click fire its command
// twice.
void TCashForm::BuildCommandControls() {
  RemoveButton = PanelButton(ButtonPanel, "Remove", "AdvGlowButton9");
  MenuButton = PanelButton(ButtonPanel, "Menu", "AdvGlowButton14");
  MergeButton = PanelButton(ButtonPanel, "Merge", "AdvGlowButton10");
  FindButton = PanelButton(ButtonPanel, "", "AdvGlowButton32");
  FindButton->setToolTip("Find...");
  PayOutButton = PanelButton(ButtonPanel, "PAY OUT", "AdvGlowButton11");
  connect(RemoveButton, &QPushButton::clicked, this, [this] { CorrectionButtonClick(); });
  connect(MenuButton, &QPushButton::clicked, this, [this] {
    // The panel is hidden before the command runs, here and in the other commands, when HideBPanel
    // says it should not stay open after a choice.
    if (HideBPanel) ButtonPanel->setVisible(false);
    SelectButtonClick();
  });
  connect(MergeButton, &QPushButton::clicked, this, [this] { AdvGlowButton10Click(); });
  connect(FindButton, &QPushButton::clicked, this, [this] { AdvGlowButton32Click(); });
  connect(PayOutButton, &QPushButton::clicked, this, [this] { BitBtnOld51Click(); });
  connect(HomeButton, &QPushButton::clicked, this, [this] { EscapeSale(); });
  connect(SplitButton, &QPushButton::clicked, this, [this] { SplitOrTransfer(false, 0); });
  connect(TransferButton, &QPushButton::clicked, this, [this] { SplitOrTransfer(true, 0); });
  connect(ClearItemsButton, &QPushButton::clicked, this, [this] { ClearItemsClick(); });
  connect(ReturnButton, &QPushButton::clicked, this, [this] { AdvGlowButton30Click(); });
  connect(SetCurrencyButton, &QPushButton::clicked, this, [this] { AdvGlowButton18Click(); });
  connect(ExportDestinationButton, &QPushButton::clicked, this, [this] { AdvGlowButton35Click(); });

  // The sale grid's popup.
  const auto item = [this](const char* caption, const char* name, std::function<void()> action) {
    auto* a = new QAction(caption, BarcodeGrid);
    a->setObjectName(name);
    BarcodeGrid->addAction(a);
    connect(a, &QAction::triggered, this, std::move(action));
  };
  item("Remove", "Remove1", [this] { CorrectionButtonClick(); });
  item("Categories", "Categories1", [this] { SelectButtonClick(); });
  item("Main menu", "Save1", [this] { Save1Click(); });
  item("Miscellaneous", "Miscellaneous1", [this] { MiscButtonClick(); });
  item("Print...", "Print1", [this] { AdvGlowButton3Click(); });
  item("Client Details", "ClientDetails1", [this] { ClientDetailsClick(); });
  item("Product list...", "Productlist1", [this] { ProductList1Click(); });
}

// ---- the keyboard ----

void TCashForm::keyPressEvent(QKeyEvent* event) {
  const int key = WindowsKey(*event);
  // While KeyPreview is off the form takes no shortcuts, and keys go their normal way through the
  // base class. The commands that open a form over the sale switch it off for that reason.
  if (!KeyPreview || key == 0) {
    platform::Form::keyPressEvent(event);
    return;
  }
  FormKeyDown(key, event->modifiers());
  event->accept();
}

// The keyboard table. F1 and Escape are answered before the DisableShortcuts test, so help and
// leaving the sale work even when the other shortcuts are turned off.
void TCashForm::FormKeyDown(int Key, Qt::KeyboardModifiers /*Shift*/) {
  const bool shortcuts = !(MainForm && MainForm->DisableShortcuts);
  if (Key == VK_F1) {
    if (shortcuts) ButtonPanel->setVisible(true);
    TKeyHelpForm help(this);
    help.ShowModal();
    return;
  }
  if (Key == VK_ESCAPE) {
    EscapeSale();
    return;
  }
  if (!shortcuts) return;
  // The payment keys act only in sale mode; outside it they are swallowed without a message.
  const bool saleMode = SaleState.ClickFlag;
  switch (Key) {
    case VK_ADD:
      // The total goes to the pole display even outside sale mode; only the payment step depends
      // on it.
      DisplayPoleTotal();
      if (saleMode) PayTButtonClick();
      return;
    case VK_EQUALS:
    case VK_F12:
    case VK_SUBTRACT:
      if (saleMode) PayTButtonClick();
      return;
    case VK_F11: GiveDiscount(false); return;
    case VK_F10: GiveDiscount(true); return;
    case VK_F3: AdvGlowButton41Click(); return;
    case VK_F2:
    case VK_F4:
    case VK_F5:
      // These three keys belong to the scan sheet. On another sheet, with ShowScanBarcode off or
      // with no main form, they do nothing.
      if (PageControl->currentWidget() != TabSheet14 || !(MainForm && MainForm->ShowScanBarcode)) return;
      if (Key == VK_F2) BitBtn604Click();
      else if (Key == VK_F4) BitBtn605Click();
      else BitBtnOld51Click();
      return;
    case VK_NUMPAD7:
    case VK_END:
    case VK_7:
      // ShowSelect has to be set before DoneSale runs, here and in EscapeSale, so that the Done
      // step finds it.
      SaleState.ShowSelect = true;
      DoneSale();
      return;
    case VK_NUMPAD5:
    case VK_5: MiscButtonClick(); return;
    case VK_NUMPAD6:
    case VK_6: BCButtonClick(); return;
    case VK_NUMPAD1:
    case VK_HOME:
    case VK_1: SelectButtonClick(); return;
    case VK_NUMPAD3:
    case VK_DELETE:
    case VK_3: CorrectionButtonClick(); return;
    case VK_NUMPAD4:
    case VK_NEXT:
    case VK_4: OpenProductFinder(false, true); return;
    case VK_NUMPAD8:
    case VK_F8:
    case VK_PRIOR:
    case VK_8: AdvGlowButton3Click(); return;
    case VK_NUMPAD9:
    case VK_F9:
    case VK_INSERT:
    case VK_9: SplitOrTransfer(false, 0); return;
    default: return;
  }
}

// ---- leaving the sale ----

void TCashForm::EscapeSale() {
  // Escape and the home button both come here. Unstored changes, marked by UpdateTableFlag, can be
  // left only with right 42; then the normal Done step closes the sale.
  SaleState.fCanClose = true;
  // Setting up the buttons there is no sale to leave: home goes back to the home screen.
  if (g_ButtonEdit) {
    if (HasButtonEditForm()) ButtonEditForm()->close();
    close();
    return;
  }
  // With Done disabled the sale cannot be left this way either, so the key does nothing more.
  if (!DoneButton->isEnabled()) return;
  bool granted = false;
  if (UpdateTableFlag) {
    if (!Right(42)) {
      platform::ShowMessage("Please close the sale");
      return;
    }
    granted = true;
  }
  // When CanselEsc is on, the changes are no longer marked as waiting to be stored by the time
  // DoneSale runs. This comes after the right was checked, so it cannot be used to get round that
  // check.
  if (MainForm && MainForm->CanselEsc()) UpdateTableFlag = false;
  SaleState.ShowSelect = true;
  // The right was granted above: the Done step does not ask for it again.
  const std::function<bool(int)> ask = Env.CheckAccess;
  if (granted) Env.CheckAccess = [ask](int right) { return right == 42 || !ask || ask(right); };
  DoneSale();
  if (granted) Env.CheckAccess = ask;
  FocusTheBarcodeEdit();
  // Set a second time so that it ends true whatever the Done step left in it.
  SaleState.fCanClose = true;
}

// ---- removing a line ----

void TCashForm::CorrectionButtonClick() {
  if (HideBPanel) ButtonPanel->setVisible(false);
  RemoveSaleItem(false, false, false);
}

// Removes a line through the remove form and brings the screen, promotions and stored sale back in
// step. It gives true only when the form was closed with a removal; a missing right, no selection,
// a failed store or a plain exit give false.
bool TCashForm::RemoveSaleItem(bool pFromOrderBox, bool pCorrection, bool pWaste) {
  if (!SaleState.ClickFlag || !Right(2)) return false;
  // This is a reference to the live box, so the rows read after the remove form has closed are
  // those the box holds by then, not a copy from before.
  const orders::TOrderBox& box = Order_Box->Box();
  const auto cell = [&box](int row, int col) { return box.Cell(row, col); };
  QString group;
  if (pFromOrderBox) {
    // The selected row may be read only when there is a selection. A row with a blank group is
    // treated as no selection, since the form would have nothing to go by.
    group = box.HasSelection() ? cell(box.Selected, orders::cInsGroup) : QString();
    if (group.trimmed().isEmpty()) {
      platform::ShowMessage("Please select item to remove");
      return false;
    }
  }
  // What is on the screen is stored first; a sale that could not be stored is not changed further.
  if (UpdateTableFlag) {
    if (!addProduct(true, false)) return false;
    UpdateTableFlag = false;
  }
  // Keys pressed in the remove form must not start sale commands behind it, so both the form's key
  // table and the hot keys are off before it opens.
  KeyPreview = false;
  UnregisterHotKeys();

  TRemoveForm form(*this, this);
  form.Mod_GUID_Group = group;
  // A correction takes precedence: pWaste is passed on only when pCorrection is false.
  if (pCorrection) form.gSilentNote = QStringLiteral("Correction");
  else form.gWasteButton = pWaste;
  form.ShowModal();
  // The form lives only in this call, so its answers are copied out. The group it was given may
  // come back changed, beside the group and the product it removed.
  group = form.Mod_GUID_Group;
  const QString removedGroup = form.Mod_GUID_Removed;
  const int removedProduct = form.g_PID_Removed;
  // On the scan sheet the hot keys stay unregistered, on the exit path as well as after a removal.
  const bool onScan = PageControl->currentWidget() == TabSheet14;
  if (form.gJustExit) {
    if (!onScan) RegisterHotKeys();
    FocusTheBarcodeEdit();
    return false;
  }

  if (group.isEmpty()) group = removedGroup;
  // The words "remove all" stand in the place of a group, and then there is no single row to look
  // for.
  if (group != QLatin1String("remove all")) {
    const auto usable = [&](int r) { return !cell(r, 3).isEmpty() && !cell(r, 1).isEmpty(); };
    for (int r = 0; r < box.RowCount(); ++r) {
      if (!usable(r)) continue;
      // A removed group is matched against column 15; only without one is the product number in
      // column 3 used, where -1 means none. With no group and product 12, the first usable row
      // holding 12 is selected and its group is taken for the hook below.
      if (!removedGroup.isEmpty() ? cell(r, 15) == removedGroup : removedProduct != -1 && cell(r, 3).toInt() == removedProduct) {
        Order_Box->SelectRow(r);
        if (removedGroup.isEmpty()) group = cell(r, 15);
        break;
      }
    }
  }
  // Promotions go over the remaining lines before the sale is drawn, otherwise the screen would
  // show the lines as they stood before the promotions.
  if (ApplyPromotions) ApplyPromotions(ProductsSold);
  ShowSale();
  if (!onScan) RegisterHotKeys();
  FocusTheBarcodeEdit();
  if (TSaleCommandHooks::RemoveFromOrderBox) TSaleCommandHooks::RemoveFromOrderBox(*this, group, false);
  // The flag was false when the form opened, so if it is set now the removal changed the sale and
  // it is stored at once. If that fails the flag stays set and the change still counts as
  // unstored.
  if (UpdateTableFlag && addProduct(true, false)) UpdateTableFlag = false;
  return true;
}

// ---- split and transfer ----

void TCashForm::SplitOrTransfer(bool pTransfer, int pTransferOTID) {
  if (HideBPanel) ButtonPanel->setVisible(false);
  RightPageControl->setCurrentWidget(InvoiceTab);
  // The sale is marked as changed before it is stored, whatever its state was. If the store fails
  // the mark stays, so the lines still count as waiting.
  UpdateTableFlag = true;
  const bool stored = addProduct(true, false);
  if (!stored) return;  // the store said why; nothing is split off a sale it does not hold
  UpdateTableFlag = false;
  // The right is asked after the store: a user who is refused has still had the lines on the
  // screen saved.
  if (!Right(41)) return;
  if (!SplitButton->isEnabled()) return;
  if (MainForm) MainForm->RefreshAllTables();
  if (!SaleState.ClickFlag) return;
  KeyPreview = false;
  // A blank total is taken to mean that there is nothing to split or transfer.
  if (!ToTalEdit->text().trimmed().isEmpty()) {
    UnregisterHotKeys();
    if (TSaleCommandHooks::ShowSplitForm) TSaleCommandHooks::ShowSplitForm(*this, pTransfer, pTransferOTID);
    else NotAvailable("Split");
  } else {
    platform::ShowMessage("No Transaction to information!!!");
    if (PageControl->currentWidget() == TabSheet14) {
      CodeEdit->setFocus();
      // No split form opened, so on the scan sheet the key table is switched on again, unless
      // ShowScanBarcode is set.
      KeyPreview = !(MainForm && MainForm->ShowScanBarcode);
    }
  }
  CodeEdit->setFocus();
}

// ---- merging another open sale ----

void TCashForm::AdvGlowButton10Click() {
  QString typed;
  if (!platform::Dialogs::Instance().InputQuery("INV Merge", "Scan Code", typed)) return;
  bool ok = false;
  // Spaces around the number are accepted, but " 105 " is the limit: "105a" or an empty entry
  // fails the conversion and is refused.
  const int other = typed.trimmed().toInt(&ok);
  if (!ok) {
    platform::ShowMessage("Only integer values allowed");
    return;
  }
  if (other == opentable_ID_Var) return;
  // Lines and money move between sales: the same right as a transfer.
  if (!Right(41)) return;
  try {
    // Asked before anything is stored, so a refused or unreadable invoice leaves the current sale
    // as it was.
    const QString refusal = salecommands::MergeRefusal(other, gCreditDetails.CreditFlag);
    if (!refusal.isEmpty()) {
      platform::ShowMessage(refusal);
      return;
    }
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The invoice could not be read: " + e.Message());
    return;
  }
  UpdateTableFlag = true;
  if (!addProduct(true, false)) return;
  UpdateTableFlag = false;
  int target = opentable_ID_Var;
  const QString entered = QString::number(other);
  // With 98 open and 105 typed, 105 is merged into 98 and 98 stays the sale. When the current sale
  // has no number, nothing is merged and 105 itself becomes the sale.
  if (target != 0) {
    try {
      salecommands::MergeSale(other, target);
    } catch (const platform::Exception& e) {
      platform::ShowMessage("The invoices were not merged: " + e.Message());
      return;
    }
  } else {
    Life.Journey("AdvGlowButton10Click", QString::number(opentable_ID_Var), entered);
    opentable_ID_Var = other;
    target = other;
  }
  if (MainForm) {
    MainForm->LogError("Table transfer", -1, "Scan Inv Number " + entered, entered, QString::number(target));
    // A read-only refresh: the merge committed in its unit.
    MainForm->CommitWork();
  }
  // ReopenT reloads the sale, so the credit flag is kept across it and put back; a credit note
  // stays one after a merge.
  const bool credit = gCreditDetails.CreditFlag;
  ReopenT(false);
  gCreditDetails.CreditFlag = credit;
  if (credit && gCreditDetails.CreditLink_OTID != 0)
    Life.Journey("AdvGlowButton10Click", QString::number(gCreditDetails.CreditLink_OTID), QString::number(target));
  opentable_ID_Var = target;
  if (TEntryHooks::Display_order) TEntryHooks::Display_order(*this);
  addArrayItemsToList(false);
  // The header's total takes the lines that came over: one row, committed alone.
  if (UpdateOpentableCounter() && MainForm) MainForm->CommitWork();
  setCreditCaption();
}

// ---- the sale's currency and export destination ----

void TCashForm::AdvGlowButton18Click() {
  if (!(MainForm && MainForm->ZAR_Active)) return;
  // The rate applies to the whole sale, so it is fixed once the first line has been added.
  if (!ProductsSold.isEmpty()) {
    platform::ShowMessage("Exchange rate can only be set at start of sale");
    return;
  }
  QString code, symbol;
  // A rate of 1 and an empty code and symbol are what the sale gets if the currency form leaves
  // them untouched.
  double rate = 1;
  if (!TSaleCommandHooks::ShowCurrencyForm) {
    NotAvailable("Multi Currency");
    return;
  }
  TSaleCommandHooks::ShowCurrencyForm(*this, code, symbol, rate);
  gCurrency.TheCode = code;
  gCurrency.TheSymbol = symbol;
  gCurrency.TheRate = RCurrency::ReadRate(rate);
}

void TCashForm::AdvGlowButton35Click() {
  TfrmZRA_Country picker(this);
  picker.ShowModal();
  gCurrency.CountryCode = picker.gCountryCode;
  gCurrency.Country = picker.gCountry;
}

// ---- clearing unsaved lines ----

void TCashForm::ClearItemsClick() {
  // One prompt: a cashier without the right is not asked twice for one command.
  if (!Right(64)) return;
  if (HideBPanel) ButtonPanel->setVisible(false);
  // Cleared first, so the dropped lines no longer count as changes waiting to be stored.
  UpdateTableFlag = false;
  setArrayLength(-1);
  ClearOrderBoxes();
  ClearBarcodeGrid();
  ClrCashDisplay();
  ShowDisplay();
  ToTalEdit->clear();
  // A sale with a number is shown again through Display_order, while one without a number stays
  // empty.
  if (opentable_ID_Var != 0) {
    if (TEntryHooks::Display_order) TEntryHooks::Display_order(*this);
    addArrayItemsToList(false);
  }
}

// ---- return and find, pay-out, clients ----

void TCashForm::AdvGlowButton30Click() {
  // OpenProductFinder takes true as its first argument only here, for a return; the find button
  // and the keyboard pass false.
  if (!Right(66)) {
    platform::ShowMessage("You are not allowed to exchange an item");
    return;
  }
  if (HideBPanel) ButtonPanel->setVisible(false);
  OpenProductFinder(true, false);
}

void TCashForm::AdvGlowButton32Click() {
  if (HideBPanel) ButtonPanel->setVisible(false);
  OpenProductFinder(false, false);
}

void TCashForm::BitBtnOld51Click() {
  if (!Right(44)) return;
  if (TSaleCommandHooks::ShowPayOutForm) TSaleCommandHooks::ShowPayOutForm(*this);
  else NotAvailable("Pay out");
}

void TCashForm::ClientDetailsClick() {
  if (TSaleCommandHooks::ShowClientList) TSaleCommandHooks::ShowClientList(*this);
  else NotAvailable("Clients");
}

void TCashForm::ProductList1Click() {
  if (TSaleCommandHooks::ShowClientReport) TSaleCommandHooks::ShowClientReport(*this, SaleState.RentCID);
  else NotAvailable("Client Report");
}

// ---- the lines shown ----

void TCashForm::SaveAndReload() {
  if (ApplyPromotions) ApplyPromotions(ProductsSold);
  ShowSale();
}

void TCashForm::setCreditCaption() {
  QPalette palette = Menue_Panel->palette();
  if (gCreditDetails.CreditFlag) {
    // A credit linked to invoice 57 shows "CREDIT Inv 57"; a link of 0 means no invoice, and the
    // general caption is used.
    Menue_Panel->setText(gCreditDetails.CreditLink_OTID != 0
                             ? "CREDIT Inv " + QString::number(gCreditDetails.CreditLink_OTID)
                             : QStringLiteral("TAX CREDIT NOTE"));
    palette.setColor(QPalette::WindowText, Qt::red);
  } else {
    // On the scan sheet the text is left alone and only the colour goes back to black.
    if (PageControl->currentWidget() != TabSheet14) Menue_Panel->setText("Main Menu");
    palette.setColor(QPalette::WindowText, Qt::black);
  }
  Menue_Panel->setPalette(palette);
}

// Puts the cursor on the row of the current product, comparing column 1 with the forms its
// description can take, from the plainest to the weighed one. Row 0 is never searched, so a grid
// of one row has no line to select.
void TCashForm::Set_Grid_Focus() {
  const int rows = BarcodeGrid->rowCount();
  if (rows <= 1) return;
  const auto text = [this](int r) {
    const QTableWidgetItem* it = BarcodeGrid->item(r, 1);
    return it ? it->text() : QString();
  };
  const auto find = [&](const std::function<bool(const QString&)>& match) {
    for (int r = 1; r < rows; ++r)
      if (match(text(r))) return r;
    return -1;
  };
  int row = find([this](const QString& t) { return t == P_desc; });
  if (row < 0) row = find([this](const QString& t) { return t == fVatTag + P_desc; });
  if (row < 0) {
    // A weighed line starts with its weight and unit. With P_Weight 1.25, a comma as separator and
    // the description Apples, the texts tried are "1,250kg Apples", then the same with liter and
    // meter.
    QString weight = FormatFixed(P_Weight, 3);
    if (DecimalSeparator != QLatin1Char('.')) weight.replace(QLatin1Char('.'), DecimalSeparator);
    row = find([&](const QString& t) {
      for (const char* unit : {"kg", "liter", "meter"})
        if (t == weight + QLatin1String(unit) + " " + P_desc) return true;
      return false;
    });
  }
  // When no text matches, the last row is selected.
  if (row < 0) row = rows - 1;
  BarcodeGrid->setCurrentCell(row, 1);
}
