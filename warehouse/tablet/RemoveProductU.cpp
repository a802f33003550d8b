/*
 * Takes sold products off an open invoice, as a void or as comps, either one line with a typed
 * quantity or the whole invoice. Open ties the dialog to the order and the kitchen panel through
 * two callbacks, then runs it modally. Remove_Item collects the choice, the reason and the
 * quantity, and Do_Remove applies them to Order.ProductsSold, finding the chosen line again by its
 * displayed text. Done passes the result on to the order's list first and to the kitchen order
 * after that.
 */
#include "warehouse/tablet/RemoveProductU.h"

#include <QtWidgets/QBoxLayout>
#include <cstdlib>

#include "platform/Currency.h"
#include "platform/Dialogs.h"
#include "warehouse/tablet/KitchenOrder.h"
#include "warehouse/tablet/KitchenPanel.h"
#include "warehouse/tablet/PosForm.h"
#include "warehouse/tablet/TabletTouch.h"

namespace warehouse {

using platform::Currency;

namespace {

QString Money(double amount) { return Currency::FromDouble(amount).FormatCurrency(); }

}  // namespace

TRemoveForm::TRemoveForm(TTabletOrder& pOrder, QWidget* parent) : platform::Form(parent), Order(pOrder) {
  setObjectName("RemoveForm");
  setWindowTitle("Remove...");
  setStyleSheet(kTabletStyle);
  SetPosition(poOwnerFormCenter);
  resize(640, 600);
  auto* outer = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  SpeedButton1 = TabletButton("Cancel", this);
  SpeedButton2 = TabletButton("Done", this);
  bar->addWidget(SpeedButton1);
  bar->addStretch(1);
  bar->addWidget(SpeedButton2);
  outer->addLayout(bar);
  ListBox1 = new QListWidget(this);
  ListBox1->setStyleSheet("font-family: monospace;");
  outer->addWidget(ListBox1, 1);
  auto* actions = new QHBoxLayout;
  VoidButton = TabletButton("Void", this);
  CompsButton = TabletButton("Comps", this);
  actions->addWidget(VoidButton);
  actions->addWidget(CompsButton);
  outer->addLayout(actions);
  SetCancelButton(SpeedButton1);
  connect(SpeedButton1, &QPushButton::clicked, this, &QWidget::close);
  connect(SpeedButton2, &QPushButton::clicked, this, &TRemoveForm::SpeedButton2Click);
  connect(VoidButton, &QPushButton::clicked, this, [this] { Remove_Item(true); });
  connect(CompsButton, &QPushButton::clicked, this, [this] { Remove_Item(false); });
}

void TRemoveForm::FormShow() {
  // The user is remembered here and put back in FormClose, so a change of The_UserID while the
  // dialog is open does not outlast it.
  gUserID = Order.The_UserID;
  ReasonString.clear();
  Fill_List();
}

void TRemoveForm::FormClose() { Order.The_UserID = gUserID; }

// The text is also the key by which Do_Remove finds the line again, so the list and the search
// must both build it here. A per-kilogram line passes its weight total with quantity 1; other
// lines pass P_RealRetail with their own quantity.
QString TRemoveForm::Line_Text(const RProductDetails& l, bool pPerKilogram) const {
  const QString q = QString::number(l.Q_Array);
  if (pPerKilogram)
    return q + "   " + QString::number(l.P_WeightArray, 'f', 3) + l.U_Array + "   " + l.P_DescArray + "   " +
           Money(Order.GetDiscountP(l.P_WTotalArray, l.P_Discount, 1));
  return q + "   " + l.P_DescArray + "   " + Money(Order.GetDiscountP(l.P_RealRetail, l.P_Discount, l.Q_Array));
}

void TRemoveForm::Fill_List() {
  ListBox1->clear();
  // Row 0 stands for the whole invoice. Lines with quantity 0 are left out below, so a row number
  // is not an index into ProductsSold.
  ListBox1->addItem(kRemoveAll);
  for (const RProductDetails& l : Order.ProductsSold)
    if (l.Q_Array != 0) ListBox1->addItem(Line_Text(l, l.P_SPKGArray != "no"));
}

void TRemoveForm::Remove_Item(bool pVoid) {
  ReasonString.clear();
  const int row = ListBox1->currentRow();
  // A count of 1 means that the list holds just the remove-all entry, so there is nothing to take
  // off.
  if (ListBox1->count() <= 1 || row < 0) return;
  auto askReason = [this] {
    QString reason = "Wrong product";
    if (!platform::Dialogs::Instance().InputQuery("Reason for correction", "Please enter reason.", reason)) return false;
    ReasonString = reason;
    return true;
  };
  if (row > 0) {
    if (!askReason()) return;
    QString qty = "1";
    if (!platform::Dialogs::Instance().InputQuery("Enter qty to remove", "Remove?", qty)) return;
    Do_Remove(pVoid, false, qty);
    return;
  }
  if (!Order.CheckAccess(2, Order.The_UserID, true)) return;
  if (platform::MessageDlg("Remove all products from invoice " + QString::number(Order.opentable_ID_Var),
                           platform::MsgType::Warning, platform::mbYesNo) != platform::mrYes)
    return;
  if (!askReason()) return;
  // The "0" is not read when pAll is true; each line then goes by its own full quantity.
  if (!ReasonString.trimmed().isEmpty()) Do_Remove(pVoid, true, "0");
}

void TRemoveForm::Do_Remove(bool pVoid, bool pAll, const QString& pQty) {
  const QListWidgetItem* selected = ListBox1->currentItem();
  const QString wanted = selected ? selected->text() : QString();
  for (RProductDetails& l : Order.ProductsSold) {
    if (l.Q_Array == 0) continue;
    // The list may show either form of the text, so both are compared. Of two lines with the same
    // text the first is used, since the loop ends after one change.
    if (!pAll && Line_Text(l, true) != wanted && Line_Text(l, false) != wanted) continue;
    const Currency u = Currency::FromDouble(Order.GetDiscountP(l.P_WTotalArray, l.P_Discount, 1));
    const int neg = Order.Get_Prod_Qty(-1, l.PID_Array, -1, u);
    const int pos = Order.Get_Prod_Qty(1, l.PID_Array, -1, u < Currency() ? -u : u);
    // With pos 5 and neg -2 the balance is 3, so a typed quantity of 4 is refused further down.
    const int e = neg + pos;
    if (e == 0) {
      // A line with nothing left to remove is passed over when clearing the invoice, but ends a
      // single removal with a message.
      if (pAll) continue;
      platform::ShowMessage("You can not remove more items than that was sold.");
      return;
    }
    if (l.Q_Array < 0 ? std::abs(neg) < std::abs(pos) : std::abs(pos) < std::abs(neg)) {
      platform::ShowMessage("This item can not be removed.");
      return;
    }
    int k = std::abs(l.Q_Array);
    if (!pAll) {
      k = 0;
      if (!pQty.trimmed().isEmpty()) {
        bool ok = false;
        k = pQty.trimmed().toInt(&ok);
        if (!ok || k < 0) {
          platform::ShowMessage("Only real values allowed, greater than zero");
          return;
        }
        if (k == 0) return;
        if (k > std::abs(e)) {
          platform::ShowMessage("You can only remove: " + QString::number(std::abs(l.Q_Array) + neg));
          return;
        }
      }
      if (ReasonString.isEmpty()) return;
      if (!Order.CheckAccess(2, Order.The_UserID, true)) return;
    }
    // Products already sent to the kitchen need a further access check. The callback may be unset,
    // and the check is then skipped.
    if (SentToKitchen && SentToKitchen(l.PID_Array) && !Order.CheckAccess(49, Order.The_UserID, true)) return;
    // The change runs against the sign of the line and so moves it towards zero: 5 with k = 2
    // becomes 3, and -3 with k = 1 becomes -2.
    const int d = l.Q_Array >= 0 ? -k : k;
    l.P_VoidString = ReasonString;
    l.Q_Array += d;
    l.P_VoidQ_Array += d;
    // Comps are counted as written off in addition to being voided.
    if (!pVoid) l.P_WriteOff_Q_Array += d;
    Order.UpdateTableFlag = true;
    if (!pAll) break;
  }
  // The reason is cleared so that it cannot carry over to the next removal. The list is rebuilt
  // because the quantities are part of its texts.
  ReasonString.clear();
  Fill_List();
  ListBox1->setCurrentRow(ListBox1->count() - 1);
}

void TRemoveForm::SpeedButton2Click() {
  Order.AddAllToList(false);
  if (CorrectAndUpdateKitchOrder) CorrectAndUpdateKitchOrder();
  SetModalResult(platform::mrOk);
  close();
}

void TRemoveForm::Open(TTabletOrder& pOrder, TKitchenPanel& pPanel) {
  TRemoveForm form(pOrder, pPanel.window());
  const TOrderGrid& sent = pPanel.Kitchen.Confirmed_Box;
  // Both callbacks hold references to the panel. That works because the form is local and
  // ShowModal returns before it goes out of scope.
  form.SentToKitchen = [&sent](int pPID) {
    for (int r = 0; r < sent.RowCount(); ++r)
      if (sent.Cell(ocPID, r).trimmed() == QString::number(pPID)) return true;
    return false;
  };
  form.CorrectAndUpdateKitchOrder = [&pPanel] {
    pPanel.Kitchen.CorrectAndUpdateKitchOrder();
    pPanel.Refresh();
  };
  form.ShowModal();
  // Runs whichever way the dialog was closed.
  pOrder.OrderChanged();
}

void TRemoveForm::Open(TPosForm& pPos) { Open(pPos, *pPos.KitchenPanel); }

// The kitchen panel's trash on a product row, and the menu's Remove.
void TPosForm::ShowRemoveForm() { TRemoveForm::Open(*this); }

}  // namespace warehouse
