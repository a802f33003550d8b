/*
 * Builds the tender form's widgets and passes input and results between them and a TTabletTender,
 * which does the calculating. Typed text and keypad presses go into the Tender, and Refresh then
 * copies its texts back onto the widgets. Focus events tell the Tender which box is in use. "Pay"
 * runs either the sale or the till payment, depending on the mode set before the form is shown.
 * Showing the form starts a new tender; closing it stores the list of descriptions.
 */
#include "warehouse/tablet/TenderUnit.h"

#include <QtGui/QFocusEvent>
#include <QtGui/QResizeEvent>
#include <QtWidgets/QGridLayout>

#include "platform/Dialogs.h"
#include "warehouse/tablet/PosForm.h"
#include "warehouse/tablet/TabletSlip.h"
#include "warehouse/tablet/TabletTouch.h"

namespace warehouse {

// The form is looked up among the sale screen's direct children, so no separate pointer to it is
// kept, and Qt deletes it together with its parent. The printer setting is noted here so that Open
// can tell a later change from the cashier's own choice.
TTenderForm& TTenderForm::Of(TPosForm& pPos) {
  if (auto* f = pPos.findChild<TTenderForm*>(QString(), Qt::FindDirectChildrenOnly)) return *f;
  auto* f = new TTenderForm(pPos);
  f->Switch5->setChecked(pPos.Print_Active);
  f->fPrintActive = pPos.Print_Active;
  return *f;
}

void TTenderForm::Open(TPosForm& pPos, bool pTillMode) {
  TTenderForm& f = Of(pPos);
  // Must be set before the form is shown, because FormShow copies it into the Tender.
  f.gTillMode = pTillMode;
  // A new printer setting from the warehouse app sets the switch; otherwise the cashier's choice stays.
  if (pPos.Print_Active != f.fPrintActive) {
    f.fPrintActive = pPos.Print_Active;
    f.Switch5->setChecked(pPos.Print_Active);
  }
  // Shown again, it starts from the order as it is now.
  if (f.isVisible()) f.hide();
  platform::ShowMaximisedOn(f, &pPos);
}

// "Pay" of the sale screen: the tender in sale mode.
void TPosForm::Image3Click() {
  ShowMainMenuTab();
  ShowMenu(false);
  TTenderForm::Open(*this, false);
}

// The callbacks hold references to the sale screen. That works because the screen is this form's
// parent and outlives it.
TTenderForm::TTenderForm(TPosForm& pPos) : platform::Form(&pPos), Tender(pPos.DM1), Pos(pPos) {
  setObjectName("TenderForm");
  setWindowTitle("Process Payment");
  setStyleSheet(QString(kTabletStyle) + "QLineEdit { font-size: 22px; } QPushButton#Key { font-size: 26px; }");
  Tender.Sale = &pPos;
  Tender.PrintData = [&pPos](int pOTID) { warehouse::PrintData(pPos, pOTID); };
  Tender.SendData = [&pPos] {
    TTabletOrderSlip host(pPos);
    warehouse::SendData(host);
  };
  Tender.OpenDrawer = [&pPos] { pPos.OpenDrawer(); };
  resize(900, 700);
  auto* outer = new QVBoxLayout(this);

  auto* bar = new QHBoxLayout;
  CloseButton = TabletButton("Close", this);
  lbTotal = new QLabel(this);
  lbTotal->setStyleSheet("font-size: 26px; font-weight: bold;");
  bar->addWidget(CloseButton);
  bar->addWidget(lbTotal, 1, Qt::AlignCenter);
  outer->addLayout(bar);

  fBody = new QBoxLayout(QBoxLayout::LeftToRight);
  outer->addLayout(fBody, 1);
  auto* boxes = new QGridLayout;
  const std::array<const char*, 5> captions{"Cash", "Debit Card", "SnapScan", "Zapper", "Voucher"};
  for (TTenderBox b : kTenderBoxes) {
    // The enum's value serves as grid row and as index into the captions, the object names and
    // fEdits, so all of these must keep the order of TTenderBox.
    const int row = int(b);
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QStringList{"Cash_Edit", "CCEdit", "edtSnapScan", "edtZapper", "VhEdit"}[row]);
    edit->setAlignment(Qt::AlignRight);
    edit->installEventFilter(this);
    // textEdited fires for the user's typing and not for setText, so the Refresh at the end
    // doesn't set off another round.
    connect(edit, &QLineEdit::textEdited, this, [this, b](const QString& text) {
      Tender.Box(b) = text;
      Tender.RecalcTender();
      Refresh();
    });
    fEdits[size_t(b)] = edit;
    boxes->addWidget(new QLabel(captions[size_t(row)], this), row, 0);
    boxes->addWidget(edit, row, 1);
  }
  Cash_Edit = Edit(TTenderBox::Cash);
  CCEdit = Edit(TTenderBox::Card);
  edtSnapScan = Edit(TTenderBox::SnapScan);
  edtZapper = Edit(TTenderBox::Zapper);
  VhEdit = Edit(TTenderBox::Voucher);
  SwipeButton = TabletButton("Swipe", this);
  boxes->addWidget(SwipeButton, int(TTenderBox::Card), 2);
  Amount_Edit = new QLabel(this);
  ChangeEdit = new QLabel(this);
  for (QLabel* l : {Amount_Edit, ChangeEdit}) l->setStyleSheet("font-size: 22px; font-weight: bold;");
  boxes->addWidget(Amount_Edit, 5, 0, 1, 3);
  boxes->addWidget(ChangeEdit, 6, 0, 1, 3);
  cbDescription = new QComboBox(this);
  cbDescription->setEditable(true);
  cbDescription->setInsertPolicy(QComboBox::NoInsert);
  boxes->addWidget(cbDescription, 7, 0, 1, 3);
  Switch5 = new QCheckBox("Print", this);
  boxes->addWidget(Switch5, 8, 0, 1, 3);
  boxes->setRowStretch(9, 1);
  fBody->addLayout(boxes, 1);

  auto* pad = new QGridLayout;
  const QStringList keys{"1", "2", "3", "4", "5", "6", "7", "8", "9", ".", "0", "Back"};
  for (int i = 0; i < keys.size(); ++i) {
    QPushButton* k = TabletButton(keys[i], this);
    k->setObjectName("Key");
    k->setMinimumSize(90, 72);
    k->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    connect(k, &QPushButton::clicked, this, [this, key = keys[i]] { KeypadPress(key); });
    // Three keys to a row: "0" has index 10 and lands in row 3, column 1. The twelve keys fill
    // rows 0 to 3, which leaves row 4 for "Pay".
    pad->addWidget(k, i / 3, i % 3);
    Keys << k;
  }
  PayButton = TabletButton("Pay", this);
  PayButton->setMinimumHeight(72);
  PayButton->setStyleSheet("font-size: 26px; font-weight: bold;");
  pad->addWidget(PayButton, 4, 0, 1, 3);
  fBody->addLayout(pad, 1);

  connect(SwipeButton, &QPushButton::clicked, this, [this] {
    // The form is not modal, so the order may have changed since FormShow; the total is taken
    // afresh before the swipe.
    Tender.TheTotalSales = Pos.TheTotalSales;
    Tender.Swipe();
    Refresh();
  });
  connect(PayButton, &QPushButton::clicked, this, &TTenderForm::PayClick);
  connect(CloseButton, &QPushButton::clicked, this, &QWidget::close);
  connect(Switch5, &QCheckBox::toggled, this, [this](bool on) { Tender.PrintSwitch = on; });
  connect(cbDescription, &QComboBox::currentTextChanged, this, [this](const QString& t) { Tender.Description = t; });
}

// A box is written only if its text differs, because setText moves the cursor to the end and would
// disturb someone typing in the middle of an amount.
void TTenderForm::Refresh() {
  for (TTenderBox b : kTenderBoxes)
    if (Edit(b)->text() != Tender.Box(b)) Edit(b)->setText(Tender.Box(b));
  lbTotal->setText(Tender.lbTotal);
  Amount_Edit->setText(Tender.Amount_Edit);
  ChangeEdit->setText(Tender.ChangeEdit);
  ChangeEdit->setVisible(Tender.ChangeVisible);
  cbDescription->setVisible(Tender.DescriptionVisible);
  if (cbDescription->count() != Tender.Descriptions.size()) {
    // clear() also wipes the edit line, so the typed description is kept aside and put back.
    const QString typed = cbDescription->currentText();
    cbDescription->clear();
    cbDescription->addItems(Tender.Descriptions);
    cbDescription->setCurrentText(typed);
  }
}

// Mode and print switch go into the Tender before its own FormShow runs. If that throws, the
// message is shown and the form still opens with what the Tender holds.
void TTenderForm::FormShow() {
  Tender.gTillMode = gTillMode;
  Tender.PrintSwitch = Switch5->isChecked();
  try {
    Tender.FormShow();
  } catch (const std::exception& e) {
    platform::ShowMessage(QString::fromStdString(e.what()));
  }
  cbDescription->clear();
  cbDescription->addItems(Tender.Descriptions);
  cbDescription->setCurrentText(QString());
  Refresh();
  TTenderBox focus;
  if (TenderBoxOf(Tender.fInputFocus, focus)) Edit(focus)->setFocus();
}

// The list is taken back from the combo box before it is saved. Text that was merely typed is not
// in it, because the insert policy is NoInsert.
void TTenderForm::FormClose() {
  Tender.Descriptions.clear();
  for (int i = 0; i < cbDescription->count(); ++i) Tender.Descriptions << cbDescription->itemText(i);
  Tender.SaveDescriptions();
}

// fFocused keeps the last box entered, while fInputFocus is cleared when the focus really leaves
// the box. ProcessPayment relies on the latter to choose the box for the exact amount. The events
// are passed on, so the boxes behave as usual.
bool TTenderForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
    for (TTenderBox b : kTenderBoxes) {
      if (watched != Edit(b)) continue;
      if (event->type() == QEvent::FocusIn) {
        Tender.fFocused = TenderKey(b);
        Tender.fInputFocus = TenderKey(b);
      } else if (Tender.fInputFocus == TenderKey(b)) {
        // The keypad takes no focus; a message box over the form leaves the box focused behind it.
        const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
        if (why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason) Tender.fInputFocus.clear();
      }
    }
  }
  return platform::Form::eventFilter(watched, event);
}

void TTenderForm::KeypadPress(const QString& pKey) {
  Tender.KeypadPress(pKey);
  Refresh();
}

void TTenderForm::PayClick() {
  Tender.Description = cbDescription->currentText();
  try {
    if (gTillMode) {
      // Till mode leaves the form open, whether the payment went through or not.
      Tender.PayTill();
      Refresh();
      return;
    }
    QString closed;
    const bool done = Tender.PaySale(closed);
    // Runs after a refusal too, because ProcessPayment may have saved the order before the close
    // failed.
    Pos.OrderChanged();
    if (!done) {
      Refresh();
      return;
    }
    // Closed first, so that the message appears once the form is gone; its text is in a local
    // string and doesn't depend on the form's state.
    close();
    platform::ShowMessage(closed);
  } catch (const std::exception& e) {
    platform::ShowMessage(QString::fromStdString(e.what()));
    Refresh();
  }
}

// At 900 by 700 the keypad stands beside the boxes, at 700 by 900 below them; a square window
// counts as wide.
void TTenderForm::resizeEvent(QResizeEvent* event) {
  platform::Form::resizeEvent(event);
  // Upright, the keypad goes under the boxes.
  fBody->setDirection(event->size().width() < event->size().height() ? QBoxLayout::TopToBottom
                                                                       : QBoxLayout::LeftToRight);
}

}  // namespace warehouse
