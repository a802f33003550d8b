// The sales screen's scan tab: the code edit and its keys, the look-up of a scanned or typed code (with
// price- and weight-embedded barcodes), the scan grid's keys and the sale's price level.
#include <QtGui/QKeyEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableWidget>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>

#include "platform/Dialogs.h"
#include "pos/core/GlowButton.h"
#include "pos/core/MainUnit.h"
#include "pos/entry/EntryHooks.h"
#include "pos/entry/EntryPrompts.h"
#include "pos/entry/ProductRows.h"
#include "pos/entry/ScanHooks.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/sales/KeyU.h"
#include "pos/sales/MiscU.h"
#include "pos/sales/NotFoundU.h"
#include "shared/ConnectionMemory.h"
#include "shared/FDConnection.h"

// These hooks are empty until another unit assigns them. Callers must test them before the call,
// as Run does, because calling an empty std::function throws.
std::function<void(TCashForm&, bool, const QString&)> TScanHooks::ProductFinder;
std::function<void(TCashForm&)> TScanHooks::ButtonPageFinder;
std::function<void(TCashForm&, bool)> TScanHooks::GiveDiscount;
std::function<void(TCashForm&)> TScanHooks::btn_SplitButtonClick;
std::function<void(TCashForm&)> TScanHooks::CorrectionButtonClick;
std::function<void(TCashForm&)> TScanHooks::BitBtnOld51Click;
std::function<void(TCashForm&)> TScanHooks::GridOptions;
std::function<void(TCashForm&)> TScanHooks::SelectButtonClick;

namespace {

// Windows key codes of the keys the scan tab acts on.
enum : int {
  VK_RETURN = 13, VK_ESCAPE = 27, VK_PRIOR = 33, VK_NEXT = 34, VK_END = 35, VK_HOME = 36, VK_LEFT = 37,
  VK_UP = 38, VK_RIGHT = 39, VK_DOWN = 40, VK_INSERT = 45, VK_DELETE = 46, VK_O = 79, VK_ADD = 107,
  VK_SUBTRACT = 109, VK_DIVIDE = 111, VK_F1 = 112, VK_F2 = 113, VK_F3 = 114, VK_F4 = 115, VK_F5 = 116,
  VK_F8 = 119, VK_F9 = 120, VK_F10 = 121, VK_F11 = 122, VK_F12 = 123, VK_EQUALS = 187,
};

// The Windows key code of a Qt key press; 0 for keys the scan tab leaves to the edit.
int WindowsKey(const QKeyEvent& e) {
  const bool pad = e.modifiers().testFlag(Qt::KeypadModifier);
  const int key = e.key();
  // Both sets of function keys are consecutive, so the offset carries over: F5 is 112 + 4 = 116.
  if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return VK_F1 + (key - Qt::Key_F1);
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_O: return VK_O;
    // Plus, minus and slash act only from the number pad; on the main keyboard they return 0 and
    // are typed as text, which codes may contain.
    case Qt::Key_Plus: return pad ? VK_ADD : 0;
    case Qt::Key_Minus: return pad ? VK_SUBTRACT : 0;
    case Qt::Key_Slash: return pad ? VK_DIVIDE : 0;
    // The other way round from the signs above: only the main keyboard's equals key acts.
    case Qt::Key_Equal: return pad ? 0 : VK_EQUALS;
    default: return 0;
  }
}

// Routes the code edit's keys to the scan tab's handler, ahead of the sales screen's own shortcuts.
class TCodeEditKeys : public QObject {
public:
  TCodeEditKeys(TCashForm* form, QObject* parent) : QObject(parent), fForm(form) {}

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::ShortcutOverride: {
        // The edit claims its keys, so that F2 or the arrows act here and not as the window's shortcuts.
        auto* key = static_cast<QKeyEvent*>(event);
        // Accepting the override makes Qt deliver the key as an ordinary key press to the edit,
        // where the case below picks it up. Returning false lets the event go on its way.
        if (WindowsKey(*key) != 0) event->accept();
        return false;
      }
      case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        const int vk = WindowsKey(*key);
        // O is a command only together with Ctrl. As a plain letter it is passed on as key 0,
        // which just marks the edit as being typed in, and false lets the edit insert it.
        if (vk == VK_O && !key->modifiers().testFlag(Qt::ControlModifier)) {
          fForm->BarcodeEditKeyDown(0, key->modifiers());
          return false;
        }
        // The handler needs to see these keys for its side effects, but its answer is ignored so
        // that typing and moving the cursor keep working.
        if (vk == 0 || vk == VK_LEFT || vk == VK_RIGHT) {
          fForm->BarcodeEditKeyDown(vk, key->modifiers());
          return false;
        }
        // True swallows the key, so the edit does not act on something the handler has already
        // used.
        return fForm->BarcodeEditKeyDown(vk, key->modifiers());
      }
      // These events are only observed; they continue to the base filter, and the edit still does
      // its normal work.
      case QEvent::KeyRelease: fForm->BarcodeEditKeyUp(WindowsKey(*static_cast<QKeyEvent*>(event))); break;
      case QEvent::FocusIn: fForm->BarcodeEditEnter(); break;
      case QEvent::FocusOut: fForm->BarcodeEditExit(); break;
      case QEvent::MouseButtonRelease: fForm->BarcodeEditClick(); break;
      default: break;
    }
    return QObject::eventFilter(watched, event);
  }

private:
  TCashForm* fForm;
};

class TScanGridKeys : public QObject {
public:
  TScanGridKeys(TCashForm* form, QObject* parent) : QObject(parent), fForm(form) {}

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      // The row condition must stay in step with the one in BarcodeGridKeyDown. If this one were
      // wider, Up would be swallowed without anything happening.
      const int vk = WindowsKey(*static_cast<QKeyEvent*>(event));
      // Up from the first line goes back to the code edit; elsewhere it moves within the grid.
      if (vk == VK_RETURN || vk == VK_ADD || (vk == VK_UP && fForm->BarcodeGrid->currentRow() <= 1)) {
        fForm->BarcodeGridKeyDown(vk);
        return true;
      }
    } else if (event->type() == QEvent::FocusIn) {
      fForm->BarcodeGridEnter();
    }
    return QObject::eventFilter(watched, event);
  }

private:
  TCashForm* fForm;
};

void SetEditColour(QLineEdit* edit, Qt::GlobalColor colour) {
  QPalette palette = edit->palette();
  palette.setColor(QPalette::Text, colour);
  edit->setPalette(palette);
}

// Without a main form the shortcuts count as enabled.
bool Shortcuts() { return !(MainForm && MainForm->DisableShortcuts); }

// An unassigned hook tells the cashier that the screen is not available, instead of failing or
// doing nothing.
void Run(const std::function<void(TCashForm&)>& hook, TCashForm& form, const char* screen) {
  if (hook) hook(form);
  else TMainForm::ScreenNotAvailable(screen);
}

// The page discount of a product on the current button page, if any.
std::optional<double> PageDiscount(int pid, int page) {
  static const QString sql =
      QStringLiteral("select first 1 DISC from DISCOUNT where CAPTION = 'Discounted' and PRODUCTID = ? and PAGE = ?");
  QSqlQuery& q = ExecKept(TSaleLifecycle::Db(), sql, {pid, page});
  // Having no row is kept apart from a stored discount of 0, because the caller marks the item
  // "(Disc)" whenever a value comes back.
  if (NextKept(TSaleLifecycle::Db(), q, sql)) return q.value(0).toDouble();
  return std::nullopt;
}

// An integer typed at a quantity prompt; nullopt when it is none.
std::optional<int> ReadQuantity(const QString& text) {
  // " 3 " gives 3, while "2.5" and an empty text give nothing. Zero and negative numbers pass, so
  // the callers decide what to do with them.
  bool ok = false;
  const int n = text.trimmed().toInt(&ok);
  return ok ? std::optional<int>(n) : std::nullopt;
}

}  // namespace

// Adds the extra controls to the scan tab and connects its events. CodeEdit, BarcodeGrid, BCButton
// and PageControl must exist already, and the tab's layout must be a box layout for the cast to
// hold.
void TCashForm::BuildScanControls() {
  auto* scan = static_cast<QBoxLayout*>(TabSheet14->layout());
  DescPanel = new QLabel(TabSheet14);
  DescPanel->setObjectName("DescPanel");
  DescPanel->setWordWrap(true);
  DescPanel->setVisible(false);
  scan->insertWidget(1, DescPanel);

  auto* bottom = new QHBoxLayout;
  BitBtn604 = new TAdvGlowButton("New (F2)", TabSheet14);
  BitBtn605 = new TAdvGlowButton("Reopen (F4)", TabSheet14);
  Button4 = new TAdvGlowButton("Reprint (F3)", TabSheet14);
  for (TAdvGlowButton* b : {BitBtn604, BitBtn605, Button4}) {
    b->setMinimumHeight(40);
    bottom->addWidget(b);
  }
  BitBtn604->setObjectName("BitBtn604");
  BitBtn605->setObjectName("BitBtn605");
  Button4->setObjectName("Button4");
  bottom->addStretch();
  bottom->addWidget(new QLabel("Price Adjust", TabSheet14));
  cbPriceUpdate = new QComboBox(TabSheet14);
  cbPriceUpdate->setObjectName("cbPriceUpdate");
  // The order must match the levels array in cbPriceUpdateChange, which is indexed by position:
  // entry 4, "Non Cash Price", maps to "rrp_1".
  cbPriceUpdate->addItems({"Retail", "Wholesale 1", "Wholesale 2", "Wholesale 3", "Non Cash Price"});
  bottom->addWidget(cbPriceUpdate);
  scan->addLayout(bottom);

  // Each filter is a child of the widget it watches, so Qt deletes the two together.
  CodeEdit->installEventFilter(new TCodeEditKeys(this, CodeEdit));
  BarcodeGrid->installEventFilter(new TScanGridKeys(this, BarcodeGrid));
  connect(BarcodeGrid, &QTableWidget::cellDoubleClicked, this, [this] { BarcodeGridDblClick(); });
  connect(BitBtn604, &QPushButton::clicked, this, [this] { BitBtn604Click(); });
  connect(BitBtn605, &QPushButton::clicked, this, [this] { BitBtn605Click(); });
  connect(Button4, &QPushButton::clicked, this, [this] { AdvGlowButton41Click(); });
  connect(BCButton, &QPushButton::clicked, this, [this] { BCButtonClick(); });
  // activated fires on the user's choice only, so setting the index from code does not re-price
  // the sale.
  connect(cbPriceUpdate, &QComboBox::activated, this, [this] { cbPriceUpdateChange(); });
  TabSheet14->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(TabSheet14, &QWidget::customContextMenuRequested, this, [this] { TabSheet14ContextPopup(); });
  // currentChanged reports just the new tab, so the old one is remembered here to notice when the
  // scan tab is left.
  fLastTab = PageControl->currentIndex();
  connect(PageControl, &QTabWidget::currentChanged, this, [this](int index) {
    const int scanTab = PageControl->indexOf(TabSheet14);
    // Leaving is handled before showing, so the hot keys are restored for the other tabs before
    // any new set-up starts.
    if (fLastTab == scanTab && index != scanTab) TabSheet14Exit();
    fLastTab = index;
    if (index == scanTab) TabSheet14Show();
  });
}

// ---- the code edit ----

bool TCashForm::IsCommandDigit(const QString& pText) {
  // The whole text has to be the digit: "5" is a command, while "05" or "5 " is looked up as a
  // code.
  static const QStringList commands{"0", "4", "5", "8", "9"};
  return commands.contains(pText);
}

// Returns true when the key is used up and must not reach the edit. Some branches only note this
// in "used" and carry on, so that the state changes further down still happen.
bool TCashForm::BarcodeEditKeyDown(int Key, Qt::KeyboardModifiers Shift) {
  // While ClickFlag is off the scan tab acts on no key, and the edit treats them as plain input.
  if (!SaleState.ClickFlag) return false;
  const bool shortcuts = Shortcuts();
  const bool ctrl = Shift.testFlag(Qt::ControlModifier);
  bool used = false;

  if (Key == VK_UP || Key == VK_DOWN) {
    // The key is used up even when the grid is hidden.
    if (BarcodeGrid->isVisible()) BarcodeGrid->setFocus();
    return true;
  }
  if ((Key == VK_F11 || Key == VK_F10) && shortcuts) {
    if (TScanHooks::GiveDiscount) TScanHooks::GiveDiscount(*this, Key == VK_F10);
    else TMainForm::ScreenNotAvailable("Discount");
    used = true;
  }
  if (ctrl && (Key == VK_O || Key == VK_DIVIDE)) {
    OpenDrawerShortcut();
    used = true;
  }
  if (Key == VK_ESCAPE) {
    BarcodeEditEscape();
    return true;
  }
  // Any other key: the edit is being typed in.
  KeyPreview = false;
  SetEditColour(CodeEdit, Qt::black);

  if (Key == VK_F1 && shortcuts) {
    ButtonPanel->setVisible(true);
    TKeyHelpForm help(this);
    help.ShowModal();
    used = true;
  }
  if (shortcuts) {
    // Turns the preview back on before the action, since the action may move to another tab or
    // screen, and reports the key as used.
    const auto act = [this](const std::function<void()>& action) {
      KeyPreview = true;
      action();
      return true;
    };
    // With shortcuts on, Delete, Home and End are commands and no longer edit the text. With them
    // off, those keys fall through to the edit, while the function keys are still swallowed at the
    // end.
    switch (Key) {
      case VK_F8:
      case VK_PRIOR: return act([this] { AdvGlowButton3Click(); });
      case VK_F9:
      case VK_INSERT: return act([this] { Run(TScanHooks::btn_SplitButtonClick, *this, "Split"); });
      case VK_DELETE: return act([this] { Run(TScanHooks::CorrectionButtonClick, *this, "Remove (3)"); });
      case VK_NEXT: return act([this] { OpenProductFinder(false, true); });
      case VK_HOME: return act([this] {
          if (TScanHooks::SelectButtonClick) TScanHooks::SelectButtonClick(*this);
          else PageControl->setCurrentWidget(TabSheet2);
        });
      case VK_END: return act([this] {
          SaleState.ShowSelect = true;
          DoneSale();
        });
      case VK_ADD:
      case VK_EQUALS:
      case VK_F12:
      case VK_SUBTRACT: return act([this, Key] {
          // Only the number pad's plus shows the total on the customer display before payment; the
          // other three go straight to it.
          if (Key == VK_ADD) DisplayPoleTotal();
          PayTButtonClick();
        });
      default: break;
    }
  }
  if (Key == VK_RETURN) {
    BarcodeEditReturn(ctrl);
    return true;
  }
  if (Key >= VK_F2 && Key <= VK_F5) {
    // The buttons behind F2 to F5 belong to the scan tab and its extra option. The keys are
    // swallowed even when the condition fails, so they cannot trigger something else.
    if (shortcuts && PageControl->currentWidget() == TabSheet14 && MainForm && MainForm->ShowScanBarcode) {
      switch (Key) {
        case VK_F2: BitBtn604Click(); break;
        case VK_F3: AdvGlowButton41Click(); break;
        case VK_F4: BitBtn605Click(); break;
        default: Run(TScanHooks::BitBtnOld51Click, *this, "Pay out"); break;
      }
    }
    return true;
  }
  // Function keys never reach the edit, whether or not one acted here.
  return used || (Key >= VK_F1 && Key <= VK_F12);
}

void TCashForm::BarcodeEditKeyUp(int Key) {
  // The range 37 to 40 covers exactly the four arrow keys.
  if (Key >= VK_LEFT && Key <= VK_DOWN) KeyPreview = false;
  SetEditColour(CodeEdit, Qt::black);
}

void TCashForm::BarcodeEditEnter() {
  KeyPreview = false;
  SetEditColour(CodeEdit, Qt::black);
  CodeEdit->selectAll();
}

// The counterpart of BarcodeEditEnter: blue text shows that scans will not land in the edit, and
// the preview lets the screen's own shortcuts work again.
void TCashForm::BarcodeEditExit() {
  SetEditColour(CodeEdit, Qt::blue);
  KeyPreview = true;
}

void TCashForm::BarcodeEditClick() { CodeEdit->selectAll(); }

void TCashForm::FocusTheBarcodeEdit() {
  try {
    if (PageControl->currentWidget() == TabSheet14) {
      // The prompt is placed in the edit as text, so it must be selected right after; the next
      // scan then replaces it instead of being appended.
      CodeEdit->setText(Menue_Panel->text().isEmpty() ? QString() : QStringLiteral("Scan items for new sale"));
      CodeEdit->setFocus();
      CodeEdit->selectAll();
      KeyPreview = false;
    } else {
      KeyPreview = true;
    }
    if (TCashFormHooks::setCreditCaption) TCashFormHooks::setCreditCaption(*this);
  } catch (const std::exception&) {
    // Focus is a courtesy; it never stops the action that asked for it.
  }
}

// Decides where Esc leads from the current tab: from TabSheet1 back to TabSheet2, from TabSheet2
// to finishing the sale, and from elsewhere to the selection or, without button pages, out of the
// sale.
void TCashForm::BarcodeEditEscape() {
  if (PageControl->currentWidget() == TabSheet1) {
    PageControl->setCurrentWidget(TabSheet2);
    return;
  }
  // A disabled Done button means the sale cannot be left now, so Esc does nothing.
  if (!DoneButton->isEnabled()) return;
  // Set by a price adjustment, among others. Leaving such a sale needs an access right, and
  // without it the cashier is told to close the sale first.
  if (UpdateTableFlag) {
    if (!(MainForm && MainForm->CheckAccess(42, MainForm->The_UserID, true))) {
      platform::ShowMessage("Please close the sale");
      return;
    }
    if (MainForm->CanselEsc()) UpdateTableFlag = false;
  }
  KeyPreview = true;
  const bool pagesShown = PageControl->isTabVisible(PageControl->indexOf(TabSheet2));
  if (PageControl->currentWidget() == TabSheet2) {
    DoneSale();
    FocusTheBarcodeEdit();
    if (NewTableFlag) ClearBarcodeGrid();
  } else if (!pagesShown) {
    // Esc leaves the sale; the category command would open the store's button pages instead.
    SaleState.ShowSelect = true;
    DoneSale();
  } else if (TScanHooks::SelectButtonClick) {
    TScanHooks::SelectButtonClick(*this);
  } else if (PageControl->isTabVisible(PageControl->indexOf(TabSheet2))) {
    PageControl->setCurrentWidget(TabSheet2);
  } else {
    DoneSale();
  }
}

// Tries the meanings of the text in a fixed order: empty, command digit, amount in misc-only mode,
// then product code. A product whose code is a single command digit is therefore reachable only
// with shortcuts off.
void TCashForm::BarcodeEditReturn(bool pCtrl) {
  const QString text = CodeEdit->text();
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) {
    PInfoLabel->setText("Scan an item!");
    ShowNotice("Scan an item", this);
    QTYLabel->setText("QTY");
    DescPanel->setVisible(false);
    return;
  }
  // Compared untrimmed, so a digit with a space beside it counts as a code.
  if (Shortcuts() && IsCommandDigit(text)) {
    KeyPreview = true;
    if (text == QLatin1String("0")) PayTButtonClick();
    else if (text == QLatin1String("4")) OpenProductFinder(false, true);
    else if (text == QLatin1String("5")) MiscButtonClick();
    else if (text == QLatin1String("8")) AdvGlowButton3Click();
    else Run(TScanHooks::btn_SplitButtonClick, *this, "Split");
    return;
  }
  if (MiscOnly) {
    // Text that is no amount becomes zero, which adds nothing and leaves the input selected for
    // another try.
    const platform::Currency amount =
        entry::ReadAmountText(trimmed, DecimalSeparator).value_or(platform::Currency());
    if (!amount.IsZero()) {
      // The form is filled and confirmed from code without being shown, so the item is booked the
      // same way as one entered by hand.
      TMiscForm misc(this, this);
      misc.DoOnShow();
      misc.Edit2->setText("Misc");
      misc.Edit1->setText(trimmed);
      misc.Curr1 = amount;
      misc.Curr2 = platform::Currency();
      misc.OkButtonClick();
    }
    CodeEdit->setFocus();
    CodeEdit->selectAll();
    return;
  }

  entry::RScanRow row;
  int found = 0;
  try {
    found = LocateBarcode(text, row);
  } catch (const platform::Exception& e) {
    // A lost server or a failed read: the cashier sees it and scans again.
    platform::ShowMessage("The item code could not be looked up: " + e.Message());
    CodeEdit->setFocus();
    CodeEdit->selectAll();
    return;
  }
  if (found == 1) {
    // On a cancelled or bad quantity the text stays selected for another try, and returning here
    // keeps the message on Menue_Panel, which is cleared further down.
    if (!AddScannedProduct(row, text, pCtrl)) {
      CodeEdit->selectAll();
      return;
    }
  } else if (found > 1) {
    // Several products share the code, so the finder opens with it as the search text and the
    // cashier chooses.
    OpenProductFinder(false, false);
  } else {
    PInfoLabel->setText("Item was not found!");
    ShowNotice("Item code not found", this);
    QTYLabel->setText("QTY");
    DescPanel->setVisible(false);
  }
  // During a credit the panel keeps its text.
  if (!gCreditDetails.CreditFlag) Menue_Panel->clear();
  CodeEdit->setFocus();
  CodeEdit->selectAll();
}

// Looks for the plain code first and for an embedded price or weight only when that finds nothing.
// Returns the number of matches; pRow is filled only when there is a first match.
int TCashForm::LocateBarcode(const QString& pText, entry::RScanRow& pRow) {
  const QString whole = pText.toUpper();
  // The look-up uses at most 20 characters, but the embedded barcode is split from the whole text.
  entry::RScanMatch match = entry::LocateCode(whole.left(20));
  if (MainForm) {
    // Reset on every look-up; otherwise a plain code would inherit the price or weight of the scan
    // before it.
    MainForm->Barcode_Type = QStringLiteral("price");
    MainForm->Barcode_Price = platform::Currency();
  }
  // Two readings of the barcode at most, the second only if the first found no product.
  for (const bool secondTry : {false, true}) {
    if (match.Count != 0 || !MainForm) break;
    const QString code = MainForm->Get_BarcodePrice(MainForm->Barcode_Type, MainForm->Barcode_Price, whole, secondTry);
    // No code part: the text is no embedded barcode, and an empty code would match rows without one.
    if (!code.isEmpty()) match = entry::LocateCode(code.toUpper());
  }
  if (match.First) pRow = *match.First;
  return match.Count;
}

bool TCashForm::AddScannedProduct(const entry::RScanRow& pRow, const QString& pText, bool pCtrl) {
  QString unitText;
  if (pRow.Unit == QLatin1String("kg")) unitText = QStringLiteral("per 1 kg");
  else if (pRow.Unit == QLatin1String("liter")) unitText = QStringLiteral("per 1 liter");
  else if (pRow.Unit == QLatin1String("meter")) unitText = QStringLiteral("per 10 meter");

  std::optional<double> disc;
  try {
    disc = PageDiscount(pRow.ProductID, PageNum);
  } catch (const platform::Exception&) {
    // Without the page discount the info panel shows the plain price; the price itself is resolved later.
  }
  ButtonNameLabel->setText(pRow.ProductName);
  // For display only. A page discount goes through GetDiscountP; without one the retail price is
  // rounded to 2 decimals by the main form, or left alone if there is none.
  const double price = disc && MainForm ? MainForm->GetDiscountP(pRow.RetailPrice, *disc, 1)
                                        : (MainForm ? MainForm->CeilRound_Up(pRow.RetailPrice, 2) : pRow.RetailPrice);
  QString info = pRow.ProductName + " " + gCurrency.TheSymbol + FormatFixed(price, 2);
  if (entry::IsYes(pRow.SelPerKilogram)) info += " " + unitText;
  if (disc) info += " (Disc)";
  PInfoLabel->setText(info);
  // Whole quantities lose their decimals: 3.00 shows as "3", while 2.50 stays "2.50".
  QTYLabel->setText(FormatFixed(pRow.Quantity, 2).remove(QStringLiteral(".00")));

  // Shared by both ways of asking for a quantity, so they differ in nothing but the number passed.
  const auto add = [&](int qty) {
    AddNew(pRow.ProductID, qty, platform::Currency(), pText.toUpper(), ButtonNameLabel->text(), Get_POSLocation(),
           QString(), -1, false, QString());
  };
  // Ctrl+Enter asks for the quantity of this one item. A blank answer adds nothing yet still
  // counts as handled, and a waiting multiplier is neither used nor cleared.
  if (pCtrl) {
    QString typed;
    if (!entry::AskKeyboard(this, "Quantity?", "1", typed)) {
      Menue_Panel->setText("QTY Clear");
      return false;
    }
    if (!typed.trimmed().isEmpty()) {
      const std::optional<int> qty = ReadQuantity(typed);
      if (!qty) {
        platform::ShowMessage("Quantity \"" + typed + "\" not allowed!");
        return false;
      }
      add(*qty);
    }
  } else {
    if (gScanQtySticky) {
      QString typed;
      // Unreadable text counts as 1. Cancelling the prompt leaves the multiplier as it was, and
      // the item is still added.
      if (entry::AskKeyboard(this, "Quantity?", "1", typed)) SaleState.qtyMultiply = ReadQuantity(typed).value_or(1);
    }
    add(SaleState.qtyMultiply > 0 ? SaleState.qtyMultiply : 1);
    // The multiplier holds for one scan: after QTY 6 the next item is added six times and the one
    // after it once.
    SaleState.qtyMultiply = 0;
  }
  if (NewTableFlag) SetTnumLabel(true);
  return true;
}

// pNoPreSearch opens the finder empty; otherwise it starts from the text in the code edit. Hot
// keys are off while it is open.
void TCashForm::OpenProductFinder(bool pExchange, bool pNoPreSearch) {
  if (!SaleState.ClickFlag) return;
  UnregisterHotKeys();
  const QString preSearch = pNoPreSearch ? QString() : CodeEdit->text().toUpper();
  if (TScanHooks::ProductFinder) TScanHooks::ProductFinder(*this, pExchange, preSearch);
  else TMainForm::ScreenNotAvailable("Find...");
  // The finder may have left another tab in front, so the current tab is checked afterwards. On
  // the scan tab the hot keys stay off.
  if (PageControl->currentWidget() != TabSheet14) {
    RegisterHotKeys();
    KeyPreview = true;
  }
  FocusTheBarcodeEdit();
}

// ---- the tab ----

void TCashForm::TabSheet14Enter() {
  // The button-layout editor keeps its own caption.
  if (!g_ButtonEdit) Menue_Panel->setText("Scan item");
  // Paired with TabSheet14Exit, which registers them again. Without this, the screen's hot keys
  // would compete with the scan tab's own handling.
  UnregisterHotKeys();
  // With lines on the sale, the label keeps showing the last scanned product.
  if (ProductsSold.isEmpty()) PInfoLabel->setText("Product info");
  const bool extra = MainForm && MainForm->ShowScanBarcode;
  BitBtn604->setVisible(extra);
  BitBtn605->setVisible(extra);
  // Unlike the two buttons above, this one is only ever switched on here; its visibility without
  // the option is left as it was.
  if (extra) Button4->setVisible(true);
  CodeEdit->setFocus();
  CodeEdit->selectAll();
}

void TCashForm::TabSheet14Show() { TabSheet14Enter(); }

void TCashForm::TabSheet14ContextPopup() { TabSheet14Enter(); }

void TCashForm::TabSheet14Exit() {
  KeyPreview = true;
  RegisterHotKeys();
}

void TCashForm::BCButtonClick() {
  // Changing the tab triggers the currentChanged handler, which runs TabSheet14Show; if the tab is
  // already in front, no signal comes and nothing is set up again.
  PageControl->setCurrentWidget(TabSheet14);
  ButtonPanel->setVisible(false);
}

// ---- the scan grid ----

void TCashForm::BarcodeGridEnter() { UnregisterHotKeys(); }

void TCashForm::BarcodeGridKeyDown(int Key) {
  // Receives only the keys that TScanGridKeys lets through; a new key has to be added there as
  // well.
  if (Key == VK_ADD) DisplayPoleTotal();
  else if (Key == VK_UP && BarcodeGrid->currentRow() <= 1) FocusTheBarcodeEdit();
  else if (Key == VK_RETURN) BarcodeGridDblClick();
}

void TCashForm::BarcodeGridDblClick() { Run(TScanHooks::GridOptions, *this, "Line options"); }

// ---- "Price Adjust" and the quantity of a product button ----

void TCashForm::cbPriceUpdateChange() {
  if (!(MainForm && MainForm->CheckAccess(88, MainForm->The_UserID, true))) return;
  // One name per entry of the combo box, in the same order. "retailprice" has no branch in
  // RecalcRetail and so ends up at its retail default.
  static const char* const levels[] = {"retailprice", "wholesale_1", "wholesale_2", "wholesale_3", "rrp_1"};
  const int index = cbPriceUpdate->currentIndex();
  if (index < 0 || index >= int(std::size(levels))) return;
  // Marks the sale as changed before the prices are touched, so that Esc cannot drop it without
  // the access check in BarcodeEditEscape.
  UpdateTableFlag = true;
  RecalcRetail(levels[index]);
}

// Ctrl+Enter on a product button asks for a quantity and then acts as a click with that number.
// Other keys are ignored, and a cancelled, blank or unreadable entry adds nothing.
void TCashForm::BitBtn1KeyDown(QObject* Sender, int Key, Qt::KeyboardModifiers Shift) {
  if (Key != VK_RETURN || !Shift.testFlag(Qt::ControlModifier)) return;
  QString typed = QStringLiteral("1");
  if (!platform::Dialogs::Instance().InputQuery(ButtonCaption, "Quantity?", typed) || typed.trimmed().isEmpty())
    return;
  const std::optional<int> qty = ReadQuantity(typed);
  if (!qty) {
    platform::ShowMessage("Quantity \"" + typed + "\" not allowed!");
    return;
  }
  KeyPreview = true;
  ButtonsClicked(Sender, *qty);
}
