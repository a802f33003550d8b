// Pages "3.1 : Settings" and "3.3 Settings" of the settings editor, the tender form's boxes of page
// "8 Tender Types" and the tender switches of page "7. Integration". Their values are rows of the
// editor's model (SetupSettings.h); the boxes that move other boxes do so on the user's click only, so
// the show's loading moves nothing.
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

#include "pos/settings/ProgramOptionU.h"
#include "pos/settings/SetupSettings.h"

using namespace options;

namespace {

// Builds the check boxes, fields and groups of several settings pages and holds the few handlers
// that keep linked boxes in step. The local helpers of BuildSetupPages name a box, bind it under
// that same name and place it in a titled group, so one string serves as row key and as widget
// name. Boxes that later code needs are either kept in members as they are made or looked up again
// by name. The build extends layouts that other code has already put on some pages, so it has to
// run after those pages exist. ShowSetupPages then sets the one choice box that is not bound to a
// row.
struct RBox {
  const char* name;
  const char* caption;
};

}  // namespace

// Needs several things in place beforehand: a grid layout on the "3.3 Settings" page, OrderNoLabel
// inside its group box, the layout that BuildTenderTypesPage gives the tender page, and
// IntegrationPages. The "3.1 : Settings" page must still have no layout, because its own is
// installed here and a widget accepts only one.
void TProgramOptionForm::BuildSetupPages() {
  // The name is used twice, as the object name for findChild and as the key handed to Bind.
  // Renaming a box therefore also changes the row it is bound to, while the caption can change
  // freely.
  const auto box = [this](const char* name, const QString& caption, QWidget* parent) {
    auto* b = new QCheckBox(caption, parent);
    b->setObjectName(name);
    Bind(b, name);
    return b;
  };
  // A group of boxes, one under the other.
  const auto group = [&box](const QString& title, QWidget* parent, std::initializer_list<RBox> boxes) {
    auto* g = new QGroupBox(title, parent);
    // Passing the group to the constructor makes this its layout(). Later steps depend on that,
    // and on its being a vertical box, when they append a combo box or a form below the boxes or
    // take the layout apart.
    auto* layout = new QVBoxLayout(g);
    layout->setSpacing(2);
    layout->setContentsMargins(6, 4, 6, 4);
    // Each box becomes a child of the group, so it can be found with findChild on the group, and
    // the order of the list is the order on screen.
    for (const RBox& b : boxes) layout->addWidget(box(b.name, b.caption, g));
    return g;
  };

  // ---- page "3.1 : Settings" ----
  QWidget* content = Pages[pgSettings1];

  QGroupBox* startUp = group("Start-up", content,
                             {{"PowerBox", "Open POS screen when program start"},
                              {"cbAttendence", "Open Attendance screen when program start"},
                              {"chbInstance", "Allow multiple instances"},
                              {"cbPassToClosePOS", "Password to close POS"}});
  // Made directly through box and not added to the group's layout. It is bound like the others,
  // and the explicit hide keeps it out of sight when the page is shown.
  StartBox = box(row::LaunchAtStart, "Launch Program when PC Starts", startUp);
  StartBox->hide();
  // Not bound to a row; ShowSetupPages sets its index. The order of the items matters there: 0 is
  // the food and beverage entry, 1 the general retail entry.
  cbSetup = new QComboBox(startUp);
  cbSetup->setObjectName("cbSetup");
  cbSetup->addItems({"Food and Beverage Setup", "General Retail Setup"});
  startUp->layout()->addWidget(cbSetup);

  QGroupBox* sale = group("Sale rules", content,
                          {{"MiscBox", "Miscellaneous sales only"},
                           {"cbAllowNegativeSale", "Allow Negative Sales"},
                           {row::InvoiceCheck, kInvoiceCheckCaption},
                           {"ZeroBox", "Remove Zero invoice including voids"},
                           {"CPayBox", "Allow client payments on zero invoice"},
                           {"PasswordBox", "Only enter password once"},
                           {"CDescBox", "Show Product Description"},
                           {"chbOnscreenCredits", "Show On Screen Credits"},
                           {row::TotalLeft, "Show Total Left"},
                           {"cbClientMaxDiscount", "Client Discount overrides max discount"},
                           {"EscBox", "Cancel on Esc (the sale will not be saved)"},
                           {"cbClearItems", "Show clear items button"}});
  // The lookup works because box used the same constant as object name. If the entry left the list
  // above, findChild would return null and the next line would dereference it.
  InvCheckBox = sale->findChild<QCheckBox*>(row::InvoiceCheck);
  // Disabling stops the user from clicking the box here; code can still tick it, so a loaded value
  // remains visible.
  InvCheckBox->setEnabled(false);

  QGroupBox* stock = group("Sales and stock", content,
                           {{"chkShowCaseSize", "Show case size in scan interface"},
                            {"cbDuplicateItemCodes", "Use item code for more than one product"},
                            {row::ClientPrompt, "Prompt cash or client at start of sale"},
                            {"chDeliveryNote", "Show Delivery Note Prompt"},
                            {row::AllCash, "Set transaction type = All cash sales"},
                            {"cbStockTCost", "Stocktake show cost price"},
                            {"chkSaveTenderForm", "Force close of sale on show of Tender form"},
                            {"chkBatchTracking", "Make use of Product Batch tracking"},
                            {"cbCCPrompt", "Confirm Credit\\Debit card tender"}});
  // This box and the client prompt are kept in members because a click on either one sets the
  // other; the connections follow once the page is laid out.
  TTypeBox = stock->findChild<QCheckBox*>(row::AllCash);
  ClientBox = stock->findChild<QCheckBox*>(row::ClientPrompt);

  // Laid out by hand rather than with group, since the first row reads as one sentence across
  // three cells: box, amount field, then "cents,". The boxes below span those three columns.
  auto* rounding = new QGroupBox("Rounding", content);
  auto* roundingLayout = new QGridLayout(rounding);
  roundingLayout->setVerticalSpacing(2);
  RoundBox = box(row::Round, "Round to the closest", rounding);
  edtRound = Edit(row::RoundAmount, rounding);
  edtRound->setMaximumWidth(48);
  roundingLayout->addWidget(RoundBox, 0, 0);
  roundingLayout->addWidget(edtRound, 0, 1);
  roundingLayout->addWidget(new QLabel("cents,", rounding), 0, 2);
  roundingLayout->addWidget(box("cbCashRound", "for cash tender only", rounding), 1, 0, 1, 3);
  roundingLayout->addWidget(box("cbRoundUp", "Round off,", rounding), 2, 0, 1, 3);
  roundingLayout->addWidget(box("cbRoundUp_CreditOnly", "for credit sales only", rounding), 3, 0, 1, 3);
  // Column 3 holds no widget. It takes the spare width, so the amount field stays next to its
  // words instead of drifting away from them.
  roundingLayout->setColumnStretch(3, 1);

  auto* interfaces = new QGroupBox("Interface", content);
  auto* interfaceLayout = new QVBoxLayout(interfaces);
  interfaceLayout->setSpacing(2);
  BarcodeBox = box(row::ScanInterface, "Show scan interface", interfaces);
  ButtonBox = box(row::ButtonInterface, "Show buttons interface", interfaces);
  MainG = new QGroupBox("Return to default interface", interfaces);
  MainG->setObjectName(row::DefaultInterface);
  auto* choices = new QHBoxLayout(MainG);
  // The position in this array is the number passed to MainGClick: 0 for Scan and 1 for Buttons.
  // Reordering the captions without changing that handler would swap the two boxes it ticks.
  const char* const kInterfaces[] = {"Scan", "Buttons"};
  for (int i = 0; i < 2; ++i) {
    // Radio buttons with the same parent exclude each other in Qt by default, so MainG as parent
    // is enough and no button group is needed.
    auto* r = new QRadioButton(kInterfaces[i], MainG);
    r->setObjectName(QString("MainG%1").arg(kInterfaces[i]));
    choices->addWidget(r);
    // The index is captured by value because the loop variable is gone when the click arrives. The
    // clicked signal is not emitted by setChecked, so selecting a radio from code does not run the
    // handler.
    connect(r, &QRadioButton::clicked, this, [this, i] { MainGClick(i); });
  }
  Bind(MainG, row::DefaultInterface);
  for (QWidget* w : std::initializer_list<QWidget*>{BarcodeBox, ButtonBox, MainG}) interfaceLayout->addWidget(w);
  // The type is spelled out for each entry because a range-for over a bare braced list has to
  // deduce a single element type; nested braces alone would not compile.
  for (const RBox& b : {RBox{"cbStickyQTYScan", "Scan Qty Sticky"}, RBox{"KeyPadBox", "Enable key pad"},
                        RBox{"cbBtnInterfaceImage", "Image In Button Interface"},
                        RBox{"HideBBox", "Auto hide button panel"}, RBox{"cbDisableShortcuts", "Disable POS Shortcuts"},
                        RBox{"SLowBox", "Show Stock low Button"},
                        RBox{row::UserFinger, "User Biometric Fingerprint"},
                        RBox{row::ClientFinger, "Client Biometric Fingerprint"},
                        RBox{"cbClientAccSale", "Client Bio For Account Sale"}})
    interfaceLayout->addWidget(box(b.name, b.caption, interfaces));
  // The box is created and bound but not displayed. A layout gives no space to a hidden widget, so
  // the list shows no gap.
  interfaces->findChild<QCheckBox*>("SLowBox")->hide();

  QGroupBox* tips = group("Tips, slips and kitchen", content,
                          {{"cbTips", "Tips immediately paid out of cash on hand"},
                           {"cbTipsPrompt", "Tip Prompt"},
                           {"cbPreventTip", "Prevent Tip"},
                           {"TBox", "Prompt Ord/T Number"},
                           {"cbShowDiscountReason", "Discount reason on slip"},
                           {"cbSlipAccBalance", "Show Slip Account Balance"},
                           {"cbKitchenPrompt", "Kitchen prompt"},
                           {"cbKitchenPromptForce", "Force kitchen prompt"},
                           {"cbDefaultKitchen", "Default print to kitchen"}});
  QGroupBox* extras = group("Sales screen", content,
                            {{"cbShowReturn", "Enable Goods Return"},
                             {"cbNoCharge", "Enable No Charge"},
                             {"cbNoChargeSticky", "No Charge - Sticky"},
                             {"cbTakeOut", "Show Location Option, Takeout"},
                             {"cbPricePrompt", "Prevent Price Prompt"},
                             {"cbVarianceInvDesc", "Inv Desc On Varaince Report"},
                             {"cbForceLoyalty", "Always apply Loyalty"},
                             {"cbHideLoyaltyKeyPad", "Hide Loyalty Keypad"},
                             {"cbSMSCustomerOrder", "SMS Customer Send Order"},
                             {"cbSMSCustomerTotal", "SMS Customer Total"},
                             {"SelectReturnBox", "Return to select menu after sale"}});

  // Three columns of groups, each as high as its boxes.
  const QList<QList<QWidget*>> columns{{startUp, sale, rounding}, {stock, interfaces}, {tips, extras}};
  auto* grid = new QHBoxLayout(content);
  grid->setContentsMargins(4, 4, 4, 4);
  // Each column is a vertical layout of its own, so a tall group in one column does not push down
  // its neighbours in another. Moving a group to another column only means moving it in the list
  // above.
  for (const QList<QWidget*>& column : columns) {
    auto* c = new QVBoxLayout;
    for (QWidget* g : column) c->addWidget(g);
    // The stretch collects the spare height below the last group; without it the groups of a
    // shorter column would be pulled apart to fill the page.
    c->addStretch();
    grid->addLayout(c);
  }

  // Uses clicked and not toggled. Each handler sets the other box with setChecked, which does not
  // emit clicked, so the pair cannot call each other back.
  connect(TTypeBox, &QCheckBox::clicked, this, &TProgramOptionForm::TTypeBoxClick);
  connect(ClientBox, &QCheckBox::clicked, this, &TProgramOptionForm::ClientBoxClick);

  // ---- page "3.3 Settings" ----
  QWidget* page3 = Pages[pgSettings3];
  QGroupBox* orders = group("Modifiers and Orders", page3,
                            {{"cbExitModifiers", "Modifiers Exit"},
                             {"cbSearchModifers", "Modifier Next:  Skip or Ignore count"},
                             {"cbModTapNext", "Tap For Next"},
                             {"SendOrderBox", "Send order always"},
                             {"cbCancelOrder", "Print Cancel Order"},
                             {"OrderBox", "Orders TAB default"},
                             {"cbNewSaleSendOrder", "New Sale After Send Order"},
                             {"cbOrderSplit", "Print Order Label (slip per product on order)"},
                             {"ShowModifier", "Show Modifier On Slip"},
                             {"ShowPriceModifier", "Only show modifiers with price on slip"},
                             {"ShowModifierSlipPrice", "Show modifier price on slip"},
                             {"cbSendOrderViaLS", "Send Order Via Local Server"}});
  auto* server = new QFormLayout;
  edtSendOrderIP = Edit(row::SendOrderIP, orders);
  edtSendOrderPort = Edit(row::SendOrderPort, orders);
  edtSendOrderPort->setMaximumWidth(72);
  server->addRow("IP:", edtSendOrderIP);
  server->addRow("PORT:", edtSendOrderPort);
  // The cast is unchecked and holds because group gives every box group a QVBoxLayout. The address
  // form lands below the last check box.
  static_cast<QVBoxLayout*>(orders->layout())->addLayout(server);

  // The order numbers join the group of the "set current order no" action.
  auto* numbers = qobject_cast<QGroupBox*>(OrderNoLabel->parentWidget());
  // Also an unchecked cast: the group must already carry a vertical box layout, whose existing
  // entries stay above everything added here.
  auto* numbersLayout = static_cast<QVBoxLayout*>(numbers->layout());
  numbersLayout->setSpacing(2);
  numbersLayout->addWidget(box("cbOrderNumReset", "Reset Daily", numbers));
  auto* numberFields = new QFormLayout;
  edtOrderStartValue = Edit(row::OrderStartValue, numbers);
  edtOrderPrefix = Edit(row::OrderPrefix, numbers);
  for (QLineEdit* e : {edtOrderStartValue, edtOrderPrefix}) e->setMaximumWidth(72);
  numberFields->addRow("Reset Daily To", edtOrderStartValue);
  numberFields->addRow("Prefix (4)", edtOrderPrefix);
  // Added between the boxes so the start value and the prefix follow "Reset Daily" and come before
  // the two remaining switches.
  numbersLayout->addLayout(numberFields);
  numbersLayout->addWidget(box("cbOrderNumberPerTill", "Global Order Number", numbers));
  numbersLayout->addWidget(box("TTableBox", "Show Ord/T Number- On Slip", numbers));

  QGroupBox* cashup = group("Cashup", page3,
                            {{"cbCUOutCashup", "Clock users out prior to cashup"},
                             {"cbMoneyDrop", "Enable Cash Drop"},
                             {"cbForceCashuPrint", "Force Waitron Clock Off Before Cashup Print"},
                             {"cbPrintCashupWB", "Print Cash Up Slip with blind cashapp"},
                             {"cbForceMoneyCount", "Force Money Count"},
                             {"cbPrintMoneyCount", "Print Money Count"},
                             {"cb_ExCashup", "Execute cashup (only for server)"},
                             {"cbForceStocktake", "Force Stocktake Prior To Cashup"}});
  QGroupBox* triggers = group("Cashup Triggers", page3,
                              {{"cbEmailCasup", "Email Cashup"},
                               {"cbEmailItemsSold", "Email Items Sold Report"},
                               {"cbEmailStockLow", "Email Stock Low Report"},
                               {"cbProdSnapShot", "Save Product Snapshot"},
                               {"cbBackupDaily", "Backup after cashup"},
                               {"cbCashDrop", "Email cash drop"},
                               {"cbEmailSummary", "Email Summary Report"},
                               {"cbStockMovement", "Email Stock Movement"},
                               {"cbVariance", "Email Qty Variance Report"},
                               {"cbProductsPerHour", "Email Products Sold Per Hour"},
                               {"cbStockSoldA4", "Email Sold Report A4"},
                               {"cbVariancePrice", "Email Price Variance Report"}});
  // Found by name within its own group and hidden; its binding remains.
  triggers->findChild<QCheckBox*>("cbCashDrop")->hide();
  // The page has to own a grid layout already. The new groups take cells (0,1), (1,0) and (1,1);
  // cell (0,0) is left alone.
  auto* page3Grid = static_cast<QGridLayout*>(page3->layout());
  page3Grid->addWidget(orders, 0, 1, Qt::AlignTop);
  page3Grid->addWidget(cashup, 1, 0, Qt::AlignTop);
  page3Grid->addWidget(triggers, 1, 1, Qt::AlignTop);
  page3Grid->setColumnStretch(0, 1);
  // Row 1 now holds groups, so it gives up any stretch, and the empty row 2 takes the spare height
  // to keep everything at the top.
  page3Grid->setRowStretch(1, 0);
  page3Grid->setRowStretch(2, 1);

  // ---- page "8 Tender Types": "Tender Form Settings" ----
  QWidget* page8 = Pages[pgTenderTypes];
  TenderFormGroup = new QGroupBox("Tender Form Settings", page8);
  TenderFormGroup->setObjectName("TenderFormGroup");
  // Built by the same helper as the other groups, so names and bindings follow the usual path;
  // only the arrangement is replaced afterwards.
  QGroupBox* buttons = group("Buttons", TenderFormGroup,
                             {{"cbDisableCash", "Disable Cash"},
                              {"cbDisableCard", "Disable Card"},
                              {"cbDisableAccount", "Disable Account"},
                              {"cbDisableVoucher", "Disable Voucher"},
                              {"cbDisableCheque", "Disable Cheque"},
                              {"cbDisableEFT", "Disable EFT Trf"},
                              {"cbDisableSnapscan", "Disable SnapScan"},
                              {"cbDisableZapper", "Disable Zapper"},
                              {"cbDisableRoomCharge", "Disable Room Charge"},
                              {"cbDisableServiceCharge", "Disable Service Charge"},
                              {"cbDisableCashGuard", "Disable Cash Guard"}});
  // The eleven buttons in two columns, beside the form's other switches.
  {
    auto* oldLayout = buttons->layout();
    QList<QWidget*> items;
    // takeAt removes entries until it returns null. The check boxes themselves stay children of
    // the group, and their order is kept in the list for the new grid.
    while (QLayoutItem* item = oldLayout->takeAt(0)) {
      if (item->widget()) items << item->widget();
      // Frees only the layout's entry, which takeAt handed over to the caller; the check box it
      // referred to lives on.
      delete item;
    }
    // Has to come before the grid is made: Qt refuses to install a second layout on a widget that
    // still has one.
    delete oldLayout;
    auto* two = new QGridLayout(buttons);
    two->setVerticalSpacing(2);
    // Fills downwards, six to a column. Items 0 to 5 go to column 0 and items 6 to 10 to rows 0 to
    // 4 of column 1; item 7, "Disable Zapper", gets row 7 % 6 = 1 and column 7 / 6 = 1. A
    // thirteenth button would start a third column.
    for (int i = 0; i < items.size(); ++i) two->addWidget(items[i], i % 6, i / 6);
  }
  auto* views = new QVBoxLayout;
  views->setSpacing(2);
  for (const RBox& b : {RBox{"cbMTCChange", "Multi Currency Change"},
                        RBox{"cbForceTenderAmount", "Force user to enter amount"},
                        RBox{"cbLoyaltyPrompt", "Loyalty prompt prior to tender"},
                        RBox{"cbSimpleView", "Simple View Tender Form"},
                        RBox{"cbSimpleViewSelectForm", "Simple View Home Page"},
                        RBox{"cbRewardTenderCheck", "Reward Tender Check"}, RBox{"cbPriceUpdate", "Show Price Update"}})
    views->addWidget(box(b.name, b.caption, TenderFormGroup));
  views->addStretch();
  auto* tenderForm = new QHBoxLayout(TenderFormGroup);
  tenderForm->addWidget(buttons);
  tenderForm->addLayout(views);
  tenderForm->addStretch();
  // This is the grid made by BuildTenderTypesPage, which therefore has to run first. Its rows 0
  // and 1 are taken, so the form's settings go to row 2 across both columns.
  auto* page8Grid = static_cast<QGridLayout*>(page8->layout());
  page8Grid->addWidget(TenderFormGroup, 2, 0, 1, 2, Qt::AlignTop);
  // BuildTenderTypesPage gave the stretch to row 2 while that row was empty. It is moved to row 3
  // so that the new group is not spread over the spare height.
  page8Grid->setRowStretch(2, 0);
  page8Grid->setRowStretch(3, 1);

  // ---- page "7. Integration": the tender switches of room charge and the card terminal ----
  TenderOptionsTab = new QWidget(IntegrationPages);
  TenderOptionsTab->setObjectName("TenderOptionsTab");
  QGroupBox* room = group("Room Charge", TenderOptionsTab,
                          {{"cbDefaultRoomcharge", "Tender Option - Set To Room Charge"}});
  QGroupBox* viaPos = group("Tender Via POS", TenderOptionsTab,
                            {{"cbPOSCashBack", "Enable Cash Back"},
                             {"cbCardMaxMatchInv", "Tender amount can not be more than Inv Total"}});
  auto* tenderTab = new QVBoxLayout(TenderOptionsTab);
  tenderTab->addWidget(room);
  tenderTab->addWidget(viaPos);
  tenderTab->addStretch();
  IntegrationPages->addTab(TenderOptionsTab, "Tender Options");
}

void TProgramOptionForm::ShowSetupPages() {
  // Only shown: choosing a profile is an action of its own.
  cbSetup->setCurrentIndex(Options.Value(row::DefaultInterface) == QLatin1String("1") ? 0 : 1);
}

// Picking the default interface also switches on that interface's box and switches off the other:
// choice 0 ticks BarcodeBox and clears ButtonBox, choice 1 does the reverse. No handler is
// connected here to those two boxes, so the user can afterwards tick both.
void TProgramOptionForm::MainGClick(int choice) {
  BarcodeBox->setChecked(choice == 0);
  ButtonBox->setChecked(choice == 1);
}

// The box has already changed when clicked arrives, so isChecked gives the new state. Ticking "All
// cash sales" clears the client prompt and unticking it sets the prompt, which leaves exactly one
// of the two on after a click.
void TProgramOptionForm::TTypeBoxClick() { ClientBox->setChecked(!TTypeBox->isChecked()); }
// Mirror of TTypeBoxClick. Loaded values are not forced into this either-or relation; it holds
// from the first click on.
void TProgramOptionForm::ClientBoxClick() { TTypeBox->setChecked(!ClientBox->isChecked()); }
