// The sales screen's kitchen order box: lines entering it with their print location, the "Kitchen Order"
// tab's buttons, the product's location label, and the corrections (re-asked modifiers, notes, removed
// lines, reconciling after a void).
#include <QtCore/QUuid>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "pos/core/GlowButton.h"
#include "pos/core/MainUnit.h"
#include "pos/core/ProgramPictures.h"
#include "pos/catalogue/FinderReceivers.h"
#include "pos/entry/EntryHooks.h"
#include "pos/entry/EntryPrompts.h"
#include "pos/entry/ModifierHooks.h"
#include "pos/orders/OrderGrid.h"
#include "pos/orders/TakeawayLocationU.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/sales/KeyPadU.h"
#include "pos/sales/NotFoundU.h"
#include "pos/sales/RemoveProductU.h"
#include "pos/sales/SaleCommands.h"
#include "shared/FDConnection.h"

using orders::TOrderBox;

namespace {

// The parent passed in owns the button, so nothing here deletes it.
TAdvGlowButton* OrderButton(const QString& caption, const char* name, QWidget* parent) {
  auto* b = new TAdvGlowButton(caption, parent);
  b->setObjectName(name);
  b->setMinimumHeight(40);
  return b;
}

}  // namespace

// OrderTab and InvoiceTab must already carry a QVBoxLayout, since both layouts are cast unchecked,
// and Order_Box must exist to take its click handler. BuildSendControls comes last because it
// appends its rows to the same tab and has to land beneath these.
void TCashForm::BuildOrderControls() {
  auto* tab = static_cast<QVBoxLayout*>(OrderTab->layout());
  auto* buttons = new QGridLayout;
  AdvGlowButton21 = OrderButton(QString(), "AdvGlowButton21", OrderTab);
  AdvGlowButton21->setToolTip("Previous line");
  AdvGlowButton22 = OrderButton(QString(), "AdvGlowButton22", OrderTab);
  AdvGlowButton22->setToolTip("Next line");
  AdvGlowButton17 = OrderButton("Modifier", "AdvGlowButton17", OrderTab);
  AdvGlowButton26 = OrderButton("Note", "AdvGlowButton26", OrderTab);
  AdvGlowButton19 = OrderButton(QString(), "AdvGlowButton19", OrderTab);
  AdvGlowButton19->setToolTip("Remove the line");
  const std::pair<TAdvGlowButton*, const char*> pictures[] = {
      {AdvGlowButton21, "GLB_IMG_UP"}, {AdvGlowButton22, "GLB_IMG_DOWN"}, {AdvGlowButton19, "remove"}};
  for (const auto& [b, picture] : pictures) {
    pictures::ShowOnButton(*b, picture);
    b->setIconSize(QSize(24, 24));
  }
  AdvGlowButton23 = OrderButton("View Invoice", "AdvGlowButton23", OrderTab);
  AdvGlowButton25 = OrderButton("Keypad", "AdvGlowButton25", OrderTab);
  int column = 0;
  for (TAdvGlowButton* b : {AdvGlowButton21, AdvGlowButton22, AdvGlowButton17, AdvGlowButton26, AdvGlowButton19})
    buttons->addWidget(b, 0, column++);
  // The top row fills columns 0 to 4. Here "View Invoice" spans 0 to 2 and "Keypad" 3 to 4, so
  // both rows end at the same edge.
  buttons->addWidget(AdvGlowButton23, 1, 0, 1, 3);
  buttons->addWidget(AdvGlowButton25, 1, 3, 1, 2);
  // Between the unsent lines and the sent ones.
  tab->insertLayout(1, buttons);

  // This one sits on the invoice tab: it is the way back from "View Invoice".
  AdvGlowButton24 = OrderButton("View Order", "AdvGlowButton24", InvoiceTab);
  static_cast<QVBoxLayout*>(InvoiceTab->layout())->addWidget(AdvGlowButton24);


  connect(AdvGlowButton21, &QPushButton::clicked, this, [this] { AdvGlowButton21Click(); });
  connect(AdvGlowButton22, &QPushButton::clicked, this, [this] { AdvGlowButton22Click(); });
  connect(AdvGlowButton23, &QPushButton::clicked, this, [this] { AdvGlowButton23Click(); });
  connect(AdvGlowButton24, &QPushButton::clicked, this, [this] { AdvGlowButton24Click(); });
  connect(AdvGlowButton25, &QPushButton::clicked, this, [this] { AdvGlowButton25Click(); });
  connect(AdvGlowButton17, &QPushButton::clicked, this, [this] { AdvGlowButton17Click(); });
  connect(AdvGlowButton26, &QPushButton::clicked, this, [this] { AdvGlowButton26Click(); });
  connect(AdvGlowButton19, &QPushButton::clicked, this, [this] { AdvGlowButton19Click(); });
  Order_Box->OnClick = [this] { Order_BoxClick(); };
  BuildSendControls();
}

// True while the box holds changes that the stored lines lack. SaveOrsendorder writes the box only
// with this flag set and clears it once the write has succeeded.
bool TCashForm::SaveOrders() const { return Order_Box->Box().SaveOrders; }

void TCashForm::SetSaveOrders(bool pSave) {
  Order_Box->Change([pSave](TOrderBox& box) { box.SaveOrders = pSave; });
}

// Empties what is shown and nothing else: the stored lines stay, and fOrderBoxOTID and
// fOrderBoxTable go on naming the sale last loaded or saved.
void TCashForm::ClearOrderBoxes() {
  Order_Box->Change([](TOrderBox& box) { box.Clear(); });
  Confirmed_Box->Change([](TOrderBox& box) { box.Clear(); });
}

// ---- lines entering the box ----

void TCashForm::Add_To_Order_Box(const ROrderBoxRow& pRow) {
  QString group = pRow.pGUID_Group;
  // A blank shared group means this line opens a new one. The fresh GUID is kept in
  // gModifierParent for the lines that follow and replaces the one the row brought: a row carrying
  // "A" is then added under the new "B". With a shared group present the row's own pGUID_Group is
  // used.
  if (gModifierParent.GroupGUID.trimmed().isEmpty()) {
    gModifierParent.GroupGUID = MainForm ? MainForm->Create_New_GUID() : QUuid::createUuid().toString();
    group = gModifierParent.GroupGUID;
  }
  QString location = pRow.pPrintLocation;
  orders::RInsProduct product;
  try {
    // A location the caller has already worked out is kept; a blank one is looked up. The stock
    // location that comes back beside it is not needed here.
    if (location.trimmed().isEmpty()) {
      QString noStockLocation;
      location = GetButtonKitchenLocation(pRow.pButtonID, pRow.PID, pRow.Desc, noStockLocation);
    }
    // A note arrives with pIns_PID -1, so it skips this read and is added with a default product
    // record.
    if (pRow.pIns_PID > 0) product = orders::ReadInsProduct(TSaleLifecycle::Db(), pRow.pIns_PID);
  } catch (const platform::Exception& e) {
    // The line is in the sale already: it goes to the kitchen's default printer rather than nowhere.
    platform::ShowMessage("The print location of the order line could not be read: " + e.Message());
    // Reached with a usable location when the second read was the one that failed; that location
    // then stands. Otherwise DefaultPrintKitchen() picks between kKitchen and kDoNotPrint, and
    // without a main form it is kDoNotPrint.
    if (location.trimmed().isEmpty())
      location = QString::fromLatin1(MainForm && MainForm->DefaultPrintKitchen() ? orders::kKitchen : orders::kDoNotPrint);
  }
  Order_Box->Change([&](TOrderBox& box) { box.AddLine(pRow, group, location, product); });
}

// The settings are read from the registry at every call, so a change counts from the next lookup.
// AskPrintLocation goes in as a callback, which means a lookup can stop to ask the cashier. Read
// errors pass through to the caller; Add_To_Order_Box catches them itself.
QString TCashForm::GetButtonKitchenLocation(int pButtonID, const QString& pPID, const QString& pButtonCaption,
                                            QString& pLocationQtyAdjust) {
  const platform::Registry registry;
  return orders::GetButtonKitchenLocation(
      TSaleLifecycle::Db(), registry, orders::RKitchenSettings::Read(registry), [this] { return AskPrintLocation(this); },
      pButtonID, pPID, pButtonCaption, pLocationQtyAdjust);
}

// Makes the clicked line the parent of what is entered next: Add_To_Order_Box looks at the group
// set here to decide whether a new one is due. A row without a group leaves the previous parent in
// place.
void TCashForm::Order_BoxClick() {
  const TOrderBox& box = Order_Box->Box();
  if (!box.HasSelection()) return;
  const int r = box.Selected;
  if (box.Cell(r, orders::cInsGroup).isEmpty()) return;
  gModifierParent.ParentName = box.Cell(r, orders::cDescription);
  gModifierParent.GroupGUID = box.Cell(r, orders::cInsGroup);
  bool ok = false;
  const int owner = box.Cell(r, orders::cInsOwnerPID).toInt(&ok);
  // A blank or non-numeric owner cell becomes -1 instead of the 0 that toInt returns on failure.
  gModifierParent.ParentID = ok ? owner : -1;
}

void TCashForm::SHLocation(int pPID) {
  std::optional<QString> location;
  try {
    location = orders::ProductLocation(TSaleLifecycle::Db(), pPID);
  } catch (const platform::Exception&) {
    location.reset();  // only a hint for the cashier
  }
  // No location and a failed read look alike: the label is hidden and its text goes back to the
  // placeholder.
  LocationLabel->setVisible(location.has_value());
  LocationLabel->setText(location ? *location : QStringLiteral("Location"));
}

// ---- the tab's navigation and view buttons ----

void TCashForm::AdvGlowButton21Click() {
  const int r = Order_Box->SelectedRow();
  // Stops at the first row and also covers a negative row, which stands for no selection.
  if (r > 0) Order_Box->SelectRow(r - 1);
}

void TCashForm::AdvGlowButton22Click() {
  const int r = Order_Box->SelectedRow();
  // With three rows the last index is 2, and 2 < 2 fails, so the selection stays on the last line.
  if (r >= 0 && r < Order_Box->Box().RowCount() - 1) Order_Box->SelectRow(r + 1);
}

void TCashForm::AdvGlowButton23Click() {
  if (HideBPanel) ButtonPanel->setVisible(false);
  RightPageControl->setCurrentWidget(InvoiceTab);
}

void TCashForm::AdvGlowButton24Click() {
  if (HideBPanel) ButtonPanel->setVisible(false);
  RightPageControl->setCurrentWidget(OrderTab);
}

void TCashForm::AdvGlowButton25Click() {
  if (!KeyPadF) return;
  KeyPadF->setVisible(!KeyPadF->isVisible());
}

// ---- corrections ----

bool TCashForm::RemoveFromOrderBox(const QString& pGroup, bool pKeepLines) {
  // The removal works on a copy. When it is refused, SetBox is not reached and the box on screen
  // stays as it was.
  TOrderBox box = Order_Box->Box();
  const QString refusal = orders::RemoveFromOrderBox(box, Confirmed_Box->Box(), ProductsSold, pGroup, pKeepLines);
  if (!refusal.isEmpty()) {
    platform::ShowMessage(refusal);
    return false;
  }
  Order_Box->SetBox(box);
  return true;
}

// Asks a product's modifiers again. The old modifier rows leave the box, their prices come off the
// sale line, the dialogue runs, and the new prices and costs are added to the same line.
void TCashForm::AdvGlowButton17Click() {
  if (HideBPanel) ButtonPanel->setVisible(false);
  const TOrderBox& box = Order_Box->Box();
  if (!box.HasSelection()) return;
  const int r = box.Selected;
  // Copied out now, because RemoveFromOrderBox puts another box in place before these values are
  // used for the last time.
  const QString pid = box.Cell(r, orders::cPID);
  const QString desc = box.Cell(r, orders::cDescription);
  const QString group = box.Cell(r, orders::cInsGroup);
  if (pid.isEmpty() || desc.isEmpty()) return;
  const std::optional<int> index = orders::LineToReask(ProductsSold, pid);
  if (!index) return;
  // Comes before any price is touched, so a refusal leaves the sale line whole.
  if (!RemoveFromOrderBox(group, true)) return;

  RProductDetails& line = ProductsSold[*index];
  // Takes the old modifiers off the price: a line at 10.00 with modifiers of 1.00 and 0.50 goes
  // back to 8.50. Without this the new answers would be charged on top of the old ones.
  for (const RModifier& m : line.P_InstructArray) line.P_RealRetail -= m.Retail.ToDouble();
  const double setAside = line.P_CostArray;
  double cost = line.P_CostArray;
  bool answered = false;
  double retail = 0, costTotal = 0;
  // The new answers go under the product's row, which is still the selected one.
  Get_Modifiers(line.Q_Array, line.PID_Array, desc, answered, retail, costTotal, cost, line.P_RealRetail,
                line.P_ModifierCost, line.P_SoldWith_VAT_Array, group);
  // Looked up again by index, since a reference taken before the dialogue would not survive the
  // list being reallocated meanwhile.
  RProductDetails& after = ProductsSold[*index];
  if (P_instruction.isEmpty()) {
    // Nothing chosen: the line keeps no modifiers, as the box shows it now.
    after.P_InstructArray.clear();
    // The old modifier prices taken off above are not put back, so the line is now sold without
    // them.
    ShowSale();
    // Makes the next send or note store the sale through addProduct before it does its own work.
    UpdateTableFlag = true;
    return;
  }
  after.P_CostArray = after.P_ModifierCost ? setAside : cost;
  // A rate of 0 counts as 1 to avoid dividing by zero. With a rate of 2, an added retail of 3.00
  // raises the line by 1.50.
  const double rate = gCurrency.TheRate != 0 ? gCurrency.TheRate : 1;
  after.P_RealRetail += retail / rate;
  after.P_CostArray += costTotal / rate;
  // Kept on the line so that asking once more can subtract exactly these prices.
  after.P_InstructArray = P_instruction;
  ShowSale();
  UpdateTableFlag = true;
}

// Returns true with a non-blank note in pText. Cancelling, a forbidden character and a blank text
// all give false; callers must go by the result, as pText may still hold blanks.
bool TCashForm::AskInstruction(const QString& pHeading, QString& pText) {
  pText.clear();
  QString typed;
  if (!entry::AskKeyboard(this, pHeading, QString(), typed)) return false;
  const std::optional<QString> note = orders::CleanNote(typed);
  if (!note) {
    platform::MessageDlg("The characters \",!\" are not allowed.", platform::MsgType::Information, platform::mbOK);
    return false;
  }
  pText = *note;
  return !pText.trimmed().isEmpty();
}

void TCashForm::AdvGlowButton26Click() {
  if (UpdateTableFlag) {
    if (!addProduct(true, false)) return;  // the store said why; the note waits for a stored sale
    UpdateTableFlag = false;
  }
  const TOrderBox& box = Order_Box->Box();
  bool ok = false;
  // Without a selection ok stays false, so a missing line and an owner cell that is no number end
  // in the same message.
  const int owner = box.HasSelection() ? box.Cell(box.Selected, orders::cInsOwnerPID).trimmed().toInt(&ok) : 0;
  if (!ok) {
    platform::ShowMessage("Select a product");
    return;
  }
  QString text;
  if (!AskInstruction("Enter modifier", text)) return;
  ROrderBoxRow note;
  note.pMainProdID = owner;
  note.Desc = "  # " + text;
  note.DTime = platform::Clock::Time().toString(QStringLiteral("HH:mm:ss"));
  // "0" marks a row that is no product: AdvGlowButton19Click removes such a row as a modifier, and
  // SendOrderLines does not re-send it.
  note.PID = QStringLiteral("0");
  note.pButtonID = -1;
  note.pQty = 1;
  note.pIns_PID = -1;
  note.pIns_QTY = 1;
  // The note gets a group of its own, unless no shared group is set; then Add_To_Order_Box
  // replaces this GUID.
  note.pGUID_Group = MainForm ? MainForm->Create_New_GUID() : QUuid::createUuid().toString();
  Add_To_Order_Box(note);
  // One row, the sale's header totals, commits alone.
  if (UpdateOpentableCounter() && MainForm) MainForm->CommitWork();
}

// The row's product number decides the way out. A real number removes the product from the sale, a
// blank one calls RemoveSaleItem with its first argument false, and "0" or "-1" is a modifier or
// note row taken out of the box here.
void TCashForm::AdvGlowButton19Click() {
  const TOrderBox& box = Order_Box->Box();
  if (!box.HasSelection()) return;
  const int r = box.Selected;
  const QString pid = box.Cell(r, orders::cPID).trimmed();
  if (!pid.isEmpty() && pid != QLatin1String("0") && pid != QLatin1String("-1")) {
    if (HideBPanel) ButtonPanel->setVisible(false);
    RemoveSaleItem(true, true, false);
    return;
  }
  if (pid.isEmpty()) {
    RemoveSaleItem(false, true, false);
    return;
  }
  if (HideBPanel) ButtonPanel->setVisible(false);
  // ProductsSold goes along with the box because a modifier also belongs to a sale line; ShowSale
  // then redraws the sale.
  Order_Box->Change([&](TOrderBox& b) { orders::RemoveModifierRow(b, r, ProductsSold); });
  ShowSale();
}

// Connects the entry, removal, command and finder units to this screen. The hooks capture nothing
// and receive the form as an argument, so one call serves whichever TCashForm is passed. It must
// run before those units use their hooks.
void InstallOrderBox() {
  TEntryHooks::Add_To_Order_Box = [](TCashForm& cash, const ROrderBoxRow& row) { cash.Add_To_Order_Box(row); };
  TEntryHooks::GetButtonKitchenLocation = [](TCashForm& cash, int bid, const QString& pid, const QString& caption,
                                             QString& qtyLocation) {
    return cash.GetButtonKitchenLocation(bid, pid, caption, qtyLocation);
  };
  // The removal knows a product but no button, hence -1 for the button number.
  TRemoveHooks::GetButtonKitchenLocation = [](TCashForm& cash, int pid, const QString& name) {
    QString noStockLocation;
    return cash.GetButtonKitchenLocation(-1, QString::number(pid), name, noStockLocation);
  };
  // The result is dropped: on a refusal the cashier sees the message, but the caller is not told.
  TSaleCommandHooks::RemoveFromOrderBox = [](TCashForm& cash, const QString& group, bool keepLines) {
    cash.RemoveFromOrderBox(group, keepLines);
  };
  TModifierHooks::AdvGlowButton26Click = [](TCashForm& cash) { cash.AdvGlowButton26Click(); };
  // A product picked in the finder shows where it is kept.
  TCashFormFinderHooks::SHLocation = [](TCashForm& cash, int pid) { cash.SHLocation(pid); };
  InstallTakeOutLocation();
  InstallOrderSending();
}
