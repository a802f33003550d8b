/*
 * Shows the numbered back-office menu and sends each choice to its screen. A digit key becomes a
 * virtual key code, then a click on a hidden button, which is wired to the same handler as the
 * visible one. Most handlers pass through Entry, which checks the right and closes the menu before
 * the screen opens. InstallMenuForm hooks the menu into SelectLinks, from where the till home menu
 * opens it.
 */
#include "pos/analysis/StockLowU.h"
#include "pos/analysis/AnalizeProductU.h"
#include "pos/sales/SelectMenuU.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "platform/Dialogs.h"
#include "pos/accounting/BackOffice.h"
#include "pos/cashup/CashOffice.h"
#include "pos/clients/ViewClientU.h"
#include "pos/core/GlowButton.h"
#include "pos/catalogue/ViewPUnit.h"
#include "pos/core/MainUnit.h"
#include "pos/invoices/OpenTU.h"
#include "pos/sales/SelectU.h"

TMenuForm::TMenuForm(QWidget* owner) : Form(owner, Qt::Dialog) {
  setObjectName("MenuForm");
  setWindowTitle("Menu");
  auto* root = new QVBoxLayout(this);
  Label1 = new QLabel("Select an option", this);
  QFont f = Label1->font();
  f.setPointSize(14);
  f.setBold(true);
  Label1->setFont(f);
  root->addWidget(Label1);
  auto* grid = new QGridLayout;
  root->addLayout(grid);
  int n = 0;
  // Fills the grid three to a row in the order of the calls: Graphs_B is the eighth, so n is 7 and
  // it lands in row 2, column 1. Reordering the calls moves the buttons. A null picture gives
  // plain colours, and a null handler leaves the wiring to the caller.
  const auto button = [&](const QString& caption, const char* picture, void (TMenuForm::*handler)()) {
    auto* b = new TAdvGlowButton(caption, this);
    b->setObjectName(caption);
    b->setMinimumSize(170, 64);
    // Without focus on a button, Space cannot press one by accident.
    b->setFocusPolicy(Qt::NoFocus);
    if (MainForm) {
      if (picture) MainForm->Set_BtnImage(b, picture, false);
      else MainForm->Set_BtnColors(b, false);
    }
    grid->addWidget(b, n / 3, n % 3);
    ++n;
    if (handler) connect(b, &QPushButton::clicked, this, handler);
    return b;
  };
  Sold_B = button("1. Items Sold", "QLT_IMG_80", &TMenuForm::SoldClick);
  Invoices_B = button("2. Find Invoice", "QLT_IMG_81", &TMenuForm::InvoicesClick);
  Cashup_B = button("3. Cashup", "QLT_IMG_82", &TMenuForm::CashupClick);
  // One number per entry, the number its key has.
  PayStaff_B = button("4. Pay Staff", "QLT_IMG_83", &TMenuForm::PayStaffClick);
  BackOffice_B = button("5. Back Office", "QLT_IMG_84", &TMenuForm::BackOfficeClick);
  Clients_B = button("6. Clients", "QLT_IMG_85", &TMenuForm::ClientsClick);
  Stock_B = button("7. Inventory", "QLT_IMG_86", &TMenuForm::StockClick);
  Graphs_B = button("9. Graphs", "QLT_IMG_87", &TMenuForm::GraphsClick);
  Exit_B = button("Exit", "QLT_IMG_88", nullptr);
  connect(Exit_B, &QPushButton::clicked, this, [this] { close(); });
  StockLow_B = button("Stock Low", nullptr, &TMenuForm::StockLowClick);
  Label2 = new QLabel("\"Esc\" to close...", this);
  root->addWidget(Label2);

  // These buttons are never laid out or shown, but click() works on a hidden button as long as it
  // is enabled. FormKeyDown relies on that.
  const auto speed = [&](const QString& caption, void (TMenuForm::*handler)()) {
    auto* b = new QPushButton(caption, this);
    b->setVisible(false);
    if (handler) connect(b, &QPushButton::clicked, this, handler);
    return b;
  };
  SpeedButton1 = speed("1. &Sold", &TMenuForm::SoldClick);
  SpeedButton2 = speed("2. &Invoices", &TMenuForm::InvoicesClick);
  SpeedButton3 = speed("3. &Cash up", &TMenuForm::CashupClick);
  SpeedButton4 = speed("4. &Pay staff", &TMenuForm::PayStaffClick);
  SpeedButton5 = speed("5. &Back office", &TMenuForm::BackOfficeClick);
  SpeedButton6 = speed("6. C&lients", &TMenuForm::ClientsClick);
  SpeedButton7 = speed("7. S&tock", &TMenuForm::StockClick);
  SpeedButton8 = speed("8. &Framing", nullptr);
  SpeedButton9 = speed("9. &Graphs", &TMenuForm::GraphsClick);
}

void TMenuForm::FormShow() {
  // Only a TSelectForm as parent gives a position, just below the top of its frame; with another
  // parent or none, the window stays where it was placed.
  if (auto* home = qobject_cast<TSelectForm*>(parentWidget())) {
    const QRect r = home->frameGeometry();
    move(r.left() + 2, r.top() + home->StatusBar1->height() + 7);
  }
  fKeyPreview = true;
  SpeedButton8->setEnabled(MainForm && MainForm->Frames == QLatin1String("yes"));
}

void TMenuForm::FormClose() {
  hide();
  fKeyPreview = false;
}

void TMenuForm::FormKeyDown(int Key) {
  if (!fKeyPreview) return;
  if (Key == 27) {
    close();
    return;
  }
  int digit = 0;
  // Both digit ranges come down to 1 to 9: code 51 gives 3, and so does 99 from the numeric pad.
  // Other codes leave 0, which presses nothing.
  if (Key >= 49 && Key <= 57) digit = Key - 48;
  else if (Key >= 97 && Key <= 105) digit = Key - 96;
  QPushButton* keys[] = {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4, SpeedButton5,
                         SpeedButton6, SpeedButton7, SpeedButton8, SpeedButton9};
  // The array starts at 0, so digit 3 presses keys[2], the cash-up button. A disabled button is
  // passed over.
  if (digit > 0 && keys[digit - 1]->isEnabled()) keys[digit - 1]->click();
}

void TMenuForm::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  // Translates Qt keys to the codes FormKeyDown expects. Numeric-pad 9 becomes 97 + 8 = 105,
  // top-row 9 becomes 49 + 8 = 57, and both end at digit 9.
  if (key == Qt::Key_Escape) FormKeyDown(27);
  else if (key >= Qt::Key_1 && key <= Qt::Key_9)
    FormKeyDown((event->modifiers() & Qt::KeypadModifier ? 97 : 49) + key - Qt::Key_1);
  else Form::keyPressEvent(event);
}

void TMenuForm::Entry(int pRight, const QString& pScreen, bool pRefresh, const std::function<void()>& pOpen) {
  if (!MainForm) return;
  // A screen this version does not have is said at once, before anybody types a code for it.
  if (!pOpen) {
    TMainForm::ScreenNotAvailable(pScreen);
    return;
  }
  // A refused right leaves the menu open for another choice. The user's id is read at this moment,
  // not when the menu was shown.
  if (!MainForm->CheckAccess(pRight, MainForm->The_UserID, true)) return;
  // The menu gives its place to the screen and is gone when the screen closes.
  close();
  repaint();
  if (pRefresh) MainForm->RefreshAllTables();
  pOpen();
}

void TMenuForm::SoldClick() { Entry(21, "Items sold", false, [] { analysis::ShowItemsSold(); }); }
void TMenuForm::InvoicesClick() { Entry(9, "Invoices", true, [] { invoices::ShowInvoiceBrowser(); }); }
// The cash-up screen, as the till home menu's "Cashup" opens it.
void TMenuForm::CashupClick() {
  // The lambda can use MainForm without a test because Entry returns early when it is null.
  Entry(5, "Cashup", true, [] { MainForm->ShowCashOffForm(false); });
}
void TMenuForm::PayStaffClick() {
  // An unset hook is turned into an empty function, which is how Entry learns that there is no
  // screen to open. Both branches need the same type, hence the explicit std::function.
  Entry(8, "Pay Staff", false, cashoffice::THooks::ShowPayWaiterForm ? std::function<void()>(cashoffice::ShowPayWaiterForm)
                                                                     : std::function<void()>());
}
void TMenuForm::BackOfficeClick() {
  // The owner is the menu's parent, since the menu itself is closed before the screen opens. It is
  // worked out here and captured by value.
  QWidget* owner = parentWidget() ? parentWidget() : static_cast<QWidget*>(MainForm);
  Entry(6, "Back Office", true, [owner] { accounting::ShowBackOffice(owner); });
}
void TMenuForm::ClientsClick() {
  // Follows the same order as Entry, right first and then closing, but without a table refresh.
  if (!MainForm || !MainForm->CheckAccess(32, MainForm->The_UserID, true)) return;
  close();
  repaint();
  clients::ShowViewClients();
}
void TMenuForm::StockClick() {
  // The inventory stays open after the menu has gone: it belongs to the till home menu, as its own
  // "Supplier Invoice" does.
  QWidget* owner = parentWidget() ? parentWidget() : static_cast<QWidget*>(MainForm);
  Entry(20, "Inventory", false, [owner] { ShowInventoryScreen(owner); });
}
void TMenuForm::GraphsClick() {
  if (!MainForm || !MainForm->CheckAccess(39, MainForm->The_UserID, true)) return;
  close();
  repaint();
  cashoffice::OpenGraphForm();
}
// The menu stays open behind the forecast.
void TMenuForm::StockLowClick() { analysis::ShowStockLow(this); }

void InstallMenuForm() {
  // The menu lives on the stack for as long as ShowModal runs, and an entry's screen is opened
  // from inside that call. Passing home as owner is what lets FormShow find its position.
  SelectLinks.ShowMenuForm = [](TSelectForm& home) {
    TMenuForm menu(&home);
    menu.ShowModal();
  };
}
