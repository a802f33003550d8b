// Page "7. Integration" of the settings editor: the store's outside services, beside the scale file's tab.
// The values and their rows are in IntegrationSettings.cpp; this file lays out the tabs and holds the
// page's two rules of its own (the marketplaces exclude each other, "Edit" of the last order number).
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "pos/core/MainUnit.h"
#include "pos/settings/IntegrationSettings.h"
#include "pos/settings/ProgramOptionU.h"

using namespace options;

// Each control is created under the name of its settings row, by Edit or by the box helper, and
// Control(name) finds it again later. The signals are connected last, because they look the
// marketplace boxes up through Control and need both Edit buttons to exist.
// BuildIntegrationActions builds on this layout: it searches the tabs by caption, expects a group
// box with a form under most of them and uses fixed grid cells on the card terminal's tab. A
// renamed tab or a moved row here must be followed there.
void TProgramOptionForm::BuildIntegrationPage() {
  // The row name serves as both object name and binding key. The box is already bound when it is
  // returned, so the caller only has to place it in a layout.
  const auto box = [this](const char* name, const QString& caption, QWidget* parent) {
    auto* b = new QCheckBox(caption, parent);
    b->setObjectName(name);
    Bind(b, name);
    return b;
  };
  // Password echo changes only what is drawn. text() still returns the real characters, which lets
  // the test buttons compare a field with the secret placeholder.
  const auto masked = [this](const char* name, QWidget* parent) {
    QLineEdit* e = Edit(name, parent);
    e->setEchoMode(QLineEdit::Password);
    return e;
  };
  // The tab widget takes ownership of the page. The caption is more than a label, since TabOf
  // compares it letter for letter.
  const auto tab = [](QTabWidget* pages, const QString& caption) {
    auto* w = new QWidget(pages);
    pages->addTab(w, caption);
    return w;
  };
  // A tab of a title, its fields and its "Active" box, the fields on top.
  const auto form = [](QWidget* parent, const QString& title) {
    // The stretch takes up the spare height. The group must keep the tab itself as its parent,
    // because FormOf looks only among the tab's direct children to find this layout again.
    auto* outer = new QVBoxLayout(parent);
    auto* group = new QGroupBox(title, parent);
    outer->addWidget(group);
    outer->addStretch();
    return new QFormLayout(group);
  };

  // ---- "Loyalty and Orders": the local server on top, the marketplaces and loyalty services below ----
  QWidget* orders = tab(IntegrationPages, "Loyalty and Orders");
  auto* ordersLayout = new QVBoxLayout(orders);
  auto* local = new QGroupBox("Local Server Settings", orders);
  auto* localLayout = new QHBoxLayout(local);
  localLayout->addWidget(box(row::LocalStaticIP, "Static IP", local));
  localLayout->addWidget(new QLabel("IP:", local));
  localLayout->addWidget(Edit(row::LocalIP, local));
  localLayout->addWidget(new QLabel("PORT:", local));
  QLineEdit* localPort = Edit(row::LocalPort, local);
  // The width limit leaves the rest of the line to the IP field.
  localPort->setMaximumWidth(80);
  localLayout->addWidget(localPort);
  ordersLayout->addWidget(local);
  // Kept in a member because BuildIntegrationActions searches it by caption to add the test
  // controls of these services.
  OrdersPages = new QTabWidget(orders);
  OrdersPages->setObjectName("OrdersPages");
  ordersLayout->addWidget(OrdersPages);

  // Both marketplaces have the same rows and differ only in captions and row names. The button
  // comes back through the reference parameter, so the form's member is already set when the
  // connects at the end of the method use it. Capturing by reference is enough, as the lambda is
  // called only inside this method.
  const auto market = [&](const QString& caption, const QString& userCaption, const char* active, const char* user,
                          const char* key, const char* lastOrder, const char* inventory, QPushButton*& edit,
                          const char* editName) {
    QWidget* t = tab(OrdersPages, caption);
    // The controls are created with the tab as parent, but adding them to the form moves them
    // under the group box that holds the layout, so they appear inside its frame.
    QFormLayout* f = form(t, caption);
    f->addRow(box(active, "Active", t));
    f->addRow(userCaption, Edit(user, t));
    f->addRow("Auth Key:", masked(key, t));
    auto* last = new QHBoxLayout;
    QLineEdit* number = Edit(lastOrder, t);
    // Read-only stops typing, not code: SetLastOrderNumber still writes here with setText once the
    // number from the Edit dialog is stored.
    number->setReadOnly(true);
    edit = new QPushButton("Edit", t);
    edit->setObjectName(editName);
    last->addWidget(number);
    last->addWidget(edit);
    f->addRow("Last Order No:", last);
    f->addRow(box(inventory, "Real Time Inventory Sync", t));
  };
  market("Caselot", "Caselot User Name:", row::CaselotActive, row::CaselotUser, row::CaselotKey, row::CaselotLastOrder,
         row::CaselotInventory, btnCaselotLastOrder, "btnCaselotLastOrder");
  market("Online Store", "Online User Name:", row::OnlineActive, row::OnlineUser, row::OnlineKey, row::OnlineLastOrder,
         row::OnlineInventory, btnOnlineLastOrder, "btnOnlineLastOrder");
  // The box must exist before Control can return it, so this follows the call that builds the tab.
  // Disabled, it shows its state but cannot be clicked.
  Control(row::OnlineInventory)->setEnabled(false);

  {
    // The tab caption and the group title differ here. Lookups go by the caption, "Loyalty -
    // Quelto".
    QWidget* t = tab(OrdersPages, "Loyalty - Quelto");
    QFormLayout* f = form(t, "Quelto Loyalty");
    f->addRow(box(row::LoyaltyActive, "Active", t));
    f->addRow("Branch Identifier:", Edit(row::LoyaltyBranch, t));
    f->addRow("Auth Key:", masked(row::LoyaltyKey, t));
  }
  {
    QWidget* t = tab(OrdersPages, "Online Payments");
    QFormLayout* f = form(t, "AddPay Integration");
    // Mind the row order of this form: BuildIntegrationActions inserts the invoice number at a
    // fixed index, not at the end.
    f->addRow(box(row::OnlinePayActive, "Active", t));
    f->addRow("Auth Key:", masked(row::OnlinePayKey, t));
    // Masked like a key. OnlinePayCollect refuses to run while this field is blank.
    f->addRow("Terminal Serial:", masked(row::OnlinePaySerial, t));
  }
  {
    QWidget* t = tab(OrdersPages, "Electronicline");
    QFormLayout* f = form(t, "Electronicline");
    f->addRow(box(row::ElectroActive, "Active", t));
    f->addRow("Token:", masked(row::ElectroToken, t));
  }
  {
    QWidget* t = tab(OrdersPages, "Vetro - Loyalty");
    QFormLayout* f = form(t, "Vetro Loyalty");
    f->addRow(box(row::VetroActive, "Active", t));
    f->addRow("Store Identifier:", Edit(row::VetroStore, t));
    f->addRow("User Name:", Edit(row::VetroUser, t));
    f->addRow("Password:", masked(row::VetroPassword, t));
    f->addRow("Token:", masked(row::VetroToken, t));
  }
  {
    QWidget* t = tab(OrdersPages, "Infinity Loyalty");
    QFormLayout* f = form(t, "Infinity Loyalty");
    f->addRow(box(row::InfinityActive, "Active", t));
    f->addRow("Merchant:", Edit(row::InfinityMerchant, t));
    f->addRow("Store:", Edit(row::InfinityStore, t));
    f->addRow("Username:", Edit(row::InfinityUser, t));
    f->addRow("Password:", masked(row::InfinityPassword, t));
  }

  // ---- "Q2B": room charge ----
  {
    QWidget* t = tab(IntegrationPages, "Q2B");
    QFormLayout* f = form(t, "Q2B Room Charge");
    f->addRow(box(row::Q2BActive, "Active", t));
    f->addRow("User Name:", Edit(row::Q2BUser, t));
    f->addRow("Password:", masked(row::Q2BPassword, t));
    f->addRow("Venue:", Edit(row::Q2BVenue, t));
    f->addRow("Room charge description", Edit(row::Q2BDescription, t));
  }

  // ---- "Other": the two tax authorities and the cash recycler ----
  QWidget* other = tab(IntegrationPages, "Other");
  OtherPages = new QTabWidget(other);
  OtherPages->setObjectName("OtherPages");
  (new QVBoxLayout(other))->addWidget(OtherPages);
  {
    QWidget* t = tab(OtherPages, "FIRS - Nigeria");
    QFormLayout* f = form(t, "FIRS e-receipts");
    f->addRow(box(row::FIRSActive, "Active", t));
    // btnFIRSTokenClick reads this box directly, so a token can be tried in either mode before the
    // page is saved.
    f->addRow(box(row::FIRSLive, "Live", t));
    f->addRow("User Name:", Edit(row::FIRSUser, t));
    f->addRow("Password:", masked(row::FIRSPassword, t));
    // The client ID and the client secret are compared with placeholders of their own, not with
    // the one the password uses.
    f->addRow("Client ID:", Edit(row::FIRSClientId, t));
    f->addRow("Client Secret:", masked(row::FIRSClientSecret, t));
    f->addRow("VAT\\TIN NO:", Edit(row::FIRSTin, t));
    f->addRow("Business Place:", Edit(row::FIRSPlace, t));
    f->addRow("Business Device:", Edit(row::FIRSDevice, t));
  }
  {
    QWidget* t = tab(OtherPages, "ZRA - Zambia");
    QFormLayout* f = form(t, "ZRA Smart Invoice");
    f->addRow(box(row::ZRAActive, "Active", t));
    f->addRow("TPIN:", Edit(row::ZRATpin, t));
    f->addRow("Branch:", Edit(row::ZRABranch, t));
    f->addRow("Device:", Edit(row::ZRADevice, t));
    f->addRow("URL:", Edit(row::ZRAUrl, t));
    f->addRow("SDC ID:", Edit(row::ZRASdcId, t));
  }
  {
    QWidget* t = tab(OtherPages, "Cash Guard");
    QFormLayout* f = form(t, "Cash Guard");
    f->addRow(box(row::CashGuardActive, "Enable Cash Guard", t));
    f->addRow("TCP/IP Addresss", Edit(row::CashGuardIP, t));
    f->addRow("Port", Edit(row::CashGuardPort, t));
    f->addRow(box(row::CashGuardDisable, "Disbale For This Terminal", t));
    f->addRow(box(row::CashGuardOverpay, "Enable Change On Credit Card Overpayment", t));
  }

  // ---- "GloCell": prepaid vending ----
  {
    QWidget* t = tab(IntegrationPages, "GloCell");
    QFormLayout* f = form(t, "Airtime and Data");
    f->addRow(box(row::GloCellActive, "Activate GloCell", t));
    f->addRow("URL:", Edit(row::GloCellUrl, t));
    f->addRow("Key:", masked(row::GloCellKey, t));
  }

  // ---- "Integrated Payment": the card terminal ----
  {
    QWidget* t = tab(IntegrationPages, "Integrated Payment");
    auto* outer = new QVBoxLayout(t);
    // This group has to be created before "This Terminal": BuildIntegrationActions takes the first
    // group box directly under the tab and expects this grid in it.
    auto* store = new QGroupBox("EFT Payments", t);
    auto* g = new QGridLayout(store);
    auto* type = new QComboBox(store);
    type->setObjectName(row::InnerType);
    type->addItems(InnerIntegrationTypes());
    Bind(type, row::InnerType);
    // Spans columns 0 and 1, since column 2 is kept for the tick boxes added below.
    g->addWidget(box(row::InnerActive, "Enable Integrated Payment System", store), 0, 0, 1, 2);
    g->addWidget(new QLabel("Integration Name", store), 1, 0);
    g->addWidget(type, 1, 1);
    g->addWidget(new QLabel("Merchant Number", store), 2, 0);
    g->addWidget(Edit(row::InnerMerchant, store), 2, 1);
    g->addWidget(new QLabel("Host IP", store), 3, 0);
    // Host and port share cell (3, 1) as a nested layout. BuildIntegrationActions fetches that
    // very cell to put the Test button after the port.
    auto* host = new QHBoxLayout;
    host->addWidget(Edit(row::InnerHost, store));
    QLineEdit* port = Edit(row::InnerPort, store);
    port->setMaximumWidth(80);
    host->addWidget(port);
    g->addLayout(host, 3, 1);
    g->addWidget(new QLabel("Timeout (ms)", store), 4, 0);
    g->addWidget(Edit(row::InnerTimeOut, store), 4, 1);
    g->addWidget(new QLabel("Pay Out Limit ", store), 5, 0);
    g->addWidget(Edit(row::InnerCashBackLimit, store), 5, 1);
    // Rows 6 to 8, with their labels in column 0 and fields in column 1, are hidden and shown
    // together by ShowPaymentIntegrationFields. If they move, the loop that collects them must
    // move too.
    g->addWidget(new QLabel("POS", store), 6, 0);
    g->addWidget(Edit(row::InnerPos, store), 6, 1);
    g->addWidget(new QLabel("Store", store), 7, 0);
    g->addWidget(Edit(row::InnerStore, store), 7, 1);
    g->addWidget(new QLabel("Chain", store), 8, 0);
    g->addWidget(Edit(row::InnerChain, store), 8, 1);
    // Counts the rows of column 2 alone: the five boxes land in rows 0 to 4, beside the fields of
    // the first two columns.
    int line = 0;
    for (const auto& [name, caption] :
         {std::pair{row::InnerLog, "Log data - Test Only"}, std::pair{row::InnerStaticIP, "Static IP"},
          std::pair{row::InnerTenderDefault, "Tender Option - Set To Debit Credit "},
          std::pair{row::InnerOverride, "Override Receipt Prompt - Alwasy Print"},
          std::pair{row::InnerCashBack, "Enable Cash Back - Withdrawal"}})
      g->addWidget(box(name, caption, store), line++, 2);
    outer->addWidget(store);

    auto* till = new QGroupBox("This Terminal", t);
    auto* tf = new QFormLayout(till);
    tf->addRow(box(row::InnerTerminalActive, "Active", till));
    tf->addRow("Terminal Number", Edit(row::InnerTerminal, till));
    tf->addRow(box(row::InnerTestMode, "Test Mode - bypass keypad terminal", till));
    tf->addRow(box(row::InnerCashBackDefault, "Set Pay Out Default", till));
    outer->addWidget(till);
    outer->addStretch();
  }

  // ---- "Fuel Integration": the forecourt controller ----
  {
    QWidget* t = tab(IntegrationPages, "Fuel Integration");
    QFormLayout* f = form(t, "Forecourt Fuel Integration");
    f->addRow(box(row::FuelActive, "Active", t));
    f->addRow("Fuel System IP:", Edit(row::FuelIP, t));
    f->addRow("Port:", Edit(row::FuelPort, t));
  }

  // clicked comes from the user's action and not from setChecked. Unticking the other marketplace
  // inside a handler therefore does not start that one's handler, and a value set by code starts
  // neither.
  connect(qobject_cast<QCheckBox*>(Control(row::CaselotActive)), &QCheckBox::clicked, this,
          &TProgramOptionForm::ckbCaselotActiveClick);
  connect(qobject_cast<QCheckBox*>(Control(row::OnlineActive)), &QCheckBox::clicked, this,
          &TProgramOptionForm::ckbOnlineOrderActiveClick);
  // These strings are the kinds SetLastOrderNumber tells apart: "caselot" selects Caselot's row,
  // and any other text the online store's.
  connect(btnCaselotLastOrder, &QPushButton::clicked, this, [this] { LastOrderEditClick("caselot"); });
  connect(btnOnlineLastOrder, &QPushButton::clicked, this, [this] { LastOrderEditClick("onlineorder"); });
}

// The box already has its new state when clicked arrives, so isChecked tells whether it has just
// been ticked. Unticking it leaves the other marketplace alone, so both can be off.
void TProgramOptionForm::ckbCaselotActiveClick() {
  if (qobject_cast<QCheckBox*>(Control(row::CaselotActive))->isChecked())
    qobject_cast<QCheckBox*>(Control(row::OnlineActive))->setChecked(false);
}

// The mirror of the handler above. With Caselot ticked, one click here leaves only the online
// store on, and a second click leaves both off.
void TProgramOptionForm::ckbOnlineOrderActiveClick() {
  if (qobject_cast<QCheckBox*>(Control(row::OnlineActive))->isChecked())
    qobject_cast<QCheckBox*>(Control(row::CaselotActive))->setChecked(false);
}
