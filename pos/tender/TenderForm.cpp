/*
 * Puts the tender model on screen and passes the cashier's input back to it. Typing, clicks and
 * keys go into Model or the tender functions; when the model reports a change, Refresh copies its
 * state into the widgets, so amounts and rules live in the model and not here. fRefreshing is set
 * during that copy, so that handlers do not take the form's own writes for input. The sales screen
 * reaches the form through hooks that InstallTenderForm must have set; the form runs modally and
 * its result is copied out before it is destroyed.
 */
#include "pos/tender/TenderForm.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QScreen>
#include <algorithm>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

#include "pos/core/MainUnit.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/tender/TenderButtons.h"
#include "pos/tender/TenderOptionU.h"
#include "pos/tender/TenderServices.h"

using tender::TTender;

namespace {

constexpr int kListRowHeight = 21;  // two list rows stand beside one amount field

// Read-only, so its text comes from Refresh and cannot be typed over.
QLineEdit* Display(QWidget* parent) {
  auto* e = new QLineEdit(parent);
  e->setReadOnly(true);
  e->setAlignment(Qt::AlignRight);
  QFont f = e->font();
  f.setPointSize(16);
  f.setBold(true);
  e->setFont(f);
  e->setMinimumHeight(36);
  e->setMinimumWidth(170);
  return e;
}

}  // namespace

// The sales form becomes the parent when no owner is given. The controls are built before the
// model's FormCreate, and the callbacks are set after it, so set-up does not call Refresh through
// Changed.
TTenderForm::TTenderForm(TCashForm& cash, QWidget* owner)
    : platform::Form(owner ? owner : static_cast<QWidget*>(&cash)), Model(cash) {
  setObjectName(QStringLiteral("TenderForm"));
  setWindowTitle(QStringLiteral("Payment type..."));
  SetPosition(poDesigned);
  BuildControls();
  Model.FormCreate();
  Model.CloseForm = [this] { close(); };
  Model.Changed = [this] { Refresh(); };
}

// Both callbacks hold this form's pointer. They are cleared before the members are destroyed, so
// nothing the model does while it is torn down can call into a form that is already half gone.
TTenderForm::~TTenderForm() {
  Model.CloseForm = nullptr;
  Model.Changed = nullptr;
}

// Buttons keep their default colours when there is no main form to supply the till's own.
TAdvGlowButton* TTenderForm::Button(const QString& caption) {
  auto* b = new TAdvGlowButton(caption, this);
  b->setMinimumHeight(44);
  if (MainForm) MainForm->Set_BtnColors(b, false);
  return b;
}

// Creates every widget once; Refresh later only changes text, state and visibility. It must run
// before the first Refresh, which uses the widgets without null tests. The form is the parent of
// the widgets, so Qt deletes them with it.
void TTenderForm::BuildControls() {
  auto* main = new QHBoxLayout(this);

  // Tender types: the list with one amount field beside each pair of its rows.
  auto* tenders = new QGridLayout;
  tenders->setVerticalSpacing(0);
  WayOfPayBox = new QListWidget(this);
  WayOfPayBox->setFixedWidth(170);
  WayOfPayBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // A fixed row height keeps the list rows level with the amount fields; with the font's own
  // height they would drift apart down the list.
  WayOfPayBox->setStyleSheet(QStringLiteral("QListWidget::item { height: %1px; }").arg(kListRowHeight));
  WayOfPayBox->setFixedHeight(kListRowHeight * tender::kListRows + 4);
  WayOfPayBox->setToolTip(QStringLiteral("Discount F11"));
  for (const QString& line : Model.WayOfPayBox) WayOfPayBox->addItem(line);
  tenders->addWidget(WayOfPayBox, 0, 0, tender::kTenders, 1, Qt::AlignTop);
  // One index t serves the name, the widget and the model's field, so the names must stay in the
  // order of TTender, with one for each tender.
  const char* names[] = {"CashEdit", "CCEdit", "ChEdit", "VhEdit", "AccEdit", "BankEdit",
                         "edtSnapScan", "edtZapper", "edtRoomCharge", "edtUserTender"};
  for (int t = 0; t < tender::kTenders; ++t) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(names[t]));
    // The height is 2 * 21 - 6 = 36 pixels, centred in a grid row of 42, which is two list rows.
    e->setFixedSize(150, 2 * kListRowHeight - 6);
    QFont f = e->font();
    f.setPointSize(13);
    e->setFont(f);
    e->installEventFilter(this);
    fFields[t] = e;
    // textEdited fires for typing but not for setText. The text is stored in the model before
    // AmountChanged, so that the model works with the new amount.
    connect(e, &QLineEdit::textEdited, this, [this, t](const QString& text) {
      if (fRefreshing) return;
      Model.Fields[t].Text = text;
      Model.AmountChanged(TTender(t));
    });
    // The user tender's field is not placed beside the list; it goes below, next to the box that
    // chooses its type.
    if (t < tender::tUser) {
      tenders->addWidget(e, t, 1, Qt::AlignVCenter);
      tenders->setRowMinimumHeight(t, 2 * kListRowHeight);
    }
  }
  // These are second names for the widgets in fFields, not further widgets.
  CashEdit = fFields[tender::tCash];
  CCEdit = fFields[tender::tCard];
  ChEdit = fFields[tender::tCheque];
  VhEdit = fFields[tender::tVoucher];
  AccEdit = fFields[tender::tAccount];
  BankEdit = fFields[tender::tBank];
  edtSnapScan = fFields[tender::tSnapScan];
  edtZapper = fFields[tender::tZapper];
  edtRoomCharge = fFields[tender::tRoomCharge];
  edtUserTender = fFields[tender::tUser];
  cbUserTender = new QComboBox(this);
  cbUserTender->setFixedWidth(170);
  // The list spans grid rows 0 to kTenders - 1, so row kTenders is the first one free beneath it.
  tenders->addWidget(cbUserTender, tender::kTenders, 0);
  tenders->addWidget(edtUserTender, tender::kTenders, 1);
  // An empty row takes the spare height; otherwise the grid would spread its rows and the fields
  // would leave their list rows.
  tenders->setRowStretch(tender::kTenders + 1, 1);
  main->addLayout(tenders);

  // Totals, quick amounts and PAY.
  auto* middle = new QVBoxLayout;
  auto* totals = new QGridLayout;
  DueLabel = new QLabel(this);
  QFont due = DueLabel->font();
  due.setPointSize(16);
  due.setBold(true);
  DueLabel->setFont(due);
  DueLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  totals->addWidget(new QLabel(QStringLiteral("Due"), this), 0, 0);
  totals->addWidget(DueLabel, 0, 1);
  Amount_Edit = Display(this);
  totals->addWidget(new QLabel(QStringLiteral("Tendered"), this), 1, 0);
  totals->addWidget(Amount_Edit, 1, 1);
  ChangeLabel = new QLabel(QStringLiteral("CHANGE"), this);
  ChangeEdit = Display(this);
  totals->addWidget(ChangeLabel, 2, 0);
  totals->addWidget(ChangeEdit, 2, 1);
  Discount_Edit = Display(this);
  totals->addWidget(new QLabel(QStringLiteral("Discount"), this), 3, 0);
  totals->addWidget(Discount_Edit, 3, 1);
  middle->addLayout(totals);

  auto* quick = new QGridLayout;
  AdvGlowButton14 = Button(QStringLiteral("5"));
  AdvGlowButton2 = Button(QStringLiteral("10"));
  AdvGlowButton4 = Button(QStringLiteral("20"));
  AdvGlowButton5 = Button(QStringLiteral("50"));
  AdvGlowButton6 = Button(QStringLiteral("100"));
  AdvGlowButton7 = Button(QStringLiteral("200"));
  AdvGlowButton8 = Button(QStringLiteral("C"));
  AdvGlowButton21 = Button(QStringLiteral("Up"));
  AdvGlowButton22 = Button(QStringLiteral("Down"));
  if (MainForm) {
    MainForm->Set_BtnImage(AdvGlowButton21, QStringLiteral("GLB_IMG_UP"), false);
    MainForm->Set_BtnImage(AdvGlowButton22, QStringLiteral("GLB_IMG_DOWN"), false);
  }
  const std::pair<TAdvGlowButton*, int> amounts[] = {{AdvGlowButton14, 5}, {AdvGlowButton2, 10}, {AdvGlowButton4, 20},
                                                     {AdvGlowButton5, 50}, {AdvGlowButton6, 100}, {AdvGlowButton7, 200}};
  int i = 0;
  for (const auto& [b, amount] : amounts) {
    b->setMinimumWidth(70);
    // Three to a row: 100 is the fifth amount, i = 4, and lands in row 1, column 1.
    quick->addWidget(b, i / 3, i % 3);
    // The amount is copied into the handler, because the array and the loop variable are gone when
    // the button is clicked.
    connect(b, &QAbstractButton::clicked, this, [this, amount = amount] { Model.AddQuickAmount(amount); });
    ++i;
  }
  quick->addWidget(AdvGlowButton8, 2, 0);
  quick->addWidget(AdvGlowButton21, 2, 1);
  quick->addWidget(AdvGlowButton22, 2, 2);
  middle->addLayout(quick);
  connect(AdvGlowButton8, &QAbstractButton::clicked, this, [this] { Model.ClearAmounts(); });
  // The Up and Down buttons use the same key codes that the event filter makes from the real arrow
  // keys.
  connect(AdvGlowButton21, &QAbstractButton::clicked, this, [this] { Model.RouteArrowKey(tender::kKeyUp); });
  connect(AdvGlowButton22, &QAbstractButton::clicked, this, [this] { Model.RouteArrowKey(tender::kKeyDown); });

  Pay_Button = Button(QStringLiteral("PAY"));
  Pay_Button->setMinimumHeight(80);
  if (MainForm) MainForm->Set_BtnImage(Pay_Button, QStringLiteral("QLT_IMG_105"), false);
  middle->addWidget(Pay_Button);
  connect(Pay_Button, &QAbstractButton::clicked, this, [this] { Model.Pay_ButtonClick(); });
  AdvGlowButton1 = Button(QStringLiteral("Exit"));
  middle->addWidget(AdvGlowButton1);
  // Leaves by close(), as Escape and the model's CloseForm do, so all of them take one path out.
  connect(AdvGlowButton1, &QAbstractButton::clicked, this, [this] { close(); });
  middle->addStretch(1);
  // The middle column gets a widget of its own so that it can have a minimum width; it also takes
  // the spare width of the window.
  auto* middleBox = new QWidget(this);
  middleBox->setLayout(middle);
  middle->setContentsMargins(0, 0, 0, 0);
  middleBox->setMinimumWidth(260);
  main->addWidget(middleBox, 1);

  // Other ways of paying and the invoice details.
  auto* right = new QVBoxLayout;
  auto* extras = new QGridLayout;
  AdvGlowButton3 = Button(QStringLiteral("INV DISC"));
  AdvGlowButton10 = Button(QStringLiteral("Loyalty"));
  AdvGlowButton12 = Button(QStringLiteral("Voucher Redeem"));
  AdvGlowButton9 = Button(QStringLiteral("Room Charge"));
  AdvGlowButton11 = Button(QStringLiteral("Split Tender"));
  AdvGlowButton16 = Button(QStringLiteral("Multi Currency"));
  btnSurcharge = Button(QStringLiteral("Surcharge"));
  AdvGlowButton18 = Button(QStringLiteral("Discount"));
  AdvGlowButton20 = Button(QStringLiteral("Present Bill"));
  AdvGlowButton19 = Button(QStringLiteral("Send Payment..."));
  AdvGlowButton17 = Button(QStringLiteral("Confirm Offline Card Payment"));
  AdvGlowButton13 = Button(QStringLiteral("Cash Guard Return"));
  if (MainForm) {
    MainForm->Set_BtnImage(AdvGlowButton10, QStringLiteral("QLT_IMG_106"), false);
    MainForm->Set_BtnImage(AdvGlowButton3, QStringLiteral("QLT_IMG_107"), false);
  }
  TAdvGlowButton* extraButtons[] = {AdvGlowButton3, AdvGlowButton10, AdvGlowButton12, AdvGlowButton9,
                                    AdvGlowButton11, AdvGlowButton16, btnSurcharge,    AdvGlowButton18,
                                    AdvGlowButton20, AdvGlowButton19, AdvGlowButton17, AdvGlowButton13};
  i = 0;
  for (TAdvGlowButton* b : extraButtons) {
    b->setMinimumWidth(130);
    // Two to a row: Discount is the eighth button, i = 7, and lands in row 3, column 1. A new
    // button goes into the array at the place where it should appear.
    extras->addWidget(b, i / 2, i % 2);
    ++i;
  }
  right->addLayout(extras);
  using tender::TTenderServices;
  // Split, surcharge, foreign currency, discounts, loyalty and the bill (TenderButtons.cpp).
  connect(AdvGlowButton3, &QAbstractButton::clicked, this, [this] { tender::InvoiceDiscountClick(Model); });
  connect(AdvGlowButton11, &QAbstractButton::clicked, this, [this] { tender::RunSplitTender(Model, QString()); });
  connect(AdvGlowButton16, &QAbstractButton::clicked, this, [this] { tender::MultiCurrencyClick(Model); });
  connect(btnSurcharge, &QAbstractButton::clicked, this, [this] { tender::SurchargeClick(Model); });
  connect(AdvGlowButton18, &QAbstractButton::clicked, this, [this] { tender::LineDiscountClick(Model); });
  connect(AdvGlowButton20, &QAbstractButton::clicked, this, [this] { tender::PresentBillClick(Model); });
  connect(AdvGlowButton10, &QAbstractButton::clicked, this, [this] { tender::LoyaltyClick(Model); });
  connect(AdvGlowButton12, &QAbstractButton::clicked, this, [this] { tender::VoucherRedeemClick(Model); });
  // The service pointer is read at the click and not when the form is built, so the one installed
  // at that moment is used. The same holds for the two online payment buttons.
  connect(AdvGlowButton9, &QAbstractButton::clicked, this, [this] { TTenderServices::RoomCharge->ChargeToRoom(Model); });
  connect(AdvGlowButton19, &QAbstractButton::clicked, this,
          [this] { TTenderServices::OnlinePayments->SendPayment(Model); });
  connect(AdvGlowButton17, &QAbstractButton::clicked, this,
          [this] { TTenderServices::OnlinePayments->ConfirmOfflinePayment(Model); });
  connect(AdvGlowButton13, &QAbstractButton::clicked, this, [this] { tender::CashGuardReturnClick(Model); });

  Label6 = new QLabel(QStringLiteral("Invoice details"), this);
  DetailMemo = new QPlainTextEdit(this);
  DetailMemo->setToolTip(QStringLiteral("Invoice/Client details"));
  DetailMemo->setMaximumHeight(90);
  edt_Mail = new QLineEdit(this);
  edt_Mail->setPlaceholderText(QStringLiteral("E-mail"));
  cbSendInv_ToClient = new QCheckBox(QStringLiteral("Send invoice to client"), this);
  PreviewBox = new QCheckBox(QStringLiteral("Preview Invoice"), this);
  lbPriceAdjust = new QLabel(QStringLiteral("Price Adjust"), this);
  cbPriceUpdate = new QComboBox(this);
  // The order is tied to the levels array in cbPriceUpdateChange, which picks the price by the
  // item's index; change both together.
  cbPriceUpdate->addItems({QStringLiteral("Retail"), QStringLiteral("Wholesale 1"), QStringLiteral("Wholesale 2"),
                           QStringLiteral("Wholesale 3"), QStringLiteral("Non Cash Price")});
  right->addWidget(Label6);
  right->addWidget(DetailMemo);
  right->addWidget(edt_Mail);
  auto* checks = new QHBoxLayout;
  checks->addWidget(PreviewBox);
  checks->addWidget(cbSendInv_ToClient);
  right->addLayout(checks);
  auto* price = new QHBoxLayout;
  price->addWidget(lbPriceAdjust);
  price->addWidget(cbPriceUpdate, 1);
  right->addLayout(price);
  right->addStretch(1);
  main->addLayout(right);

  connect(WayOfPayBox, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    if (fRefreshing) return;
    Model.WayOfPayBoxClick(WayOfPayBox->row(item));
  });
  // textActivated fires only when the user picks an item, so filling or selecting in code does not
  // change the tender type.
  connect(cbUserTender, &QComboBox::textActivated, this, [this](const QString& name) {
    if (fRefreshing) return;
    Model.cbUserTenderChange(name);
  });
  connect(edt_Mail, &QLineEdit::textEdited, this, [this](const QString& text) { Model.edt_Mail = text; });
  // These two boxes pass their state one way, from form to model; Refresh does not tick them, so
  // no guard is needed.
  connect(PreviewBox, &QCheckBox::toggled, this, [this](bool on) { Model.PreviewBox = on; });
  connect(cbSendInv_ToClient, &QCheckBox::toggled, this, [this](bool on) { Model.cbSendInv_ToClient = on; });
  connect(DetailMemo, &QPlainTextEdit::textChanged, this, [this] {
    // textChanged also fires when Refresh sets the text, unlike textEdited, so the guard is needed
    // to tell the two apart.
    if (!fRefreshing) Model.DetailMemo = DetailMemo->toPlainText();
  });
  connect(cbPriceUpdate, &QComboBox::activated, this, &TTenderForm::cbPriceUpdateChange);
  // The list is filtered too, for Enter and the arrow keys.
  WayOfPayBox->installEventFilter(this);
  resize(960, 660);
}

void TTenderForm::cbPriceUpdateChange(int index) {
  static const char* levels[] = {"retailprice", "wholesale_1", "wholesale_2", "wholesale_3", "rrp_1"};
  // Index 2, Wholesale 2, gives wholesale_2. An index outside the array is dropped before it is
  // used.
  if (index < 0 || index > 4) return;
  Model.Cash.UpdateTableFlag = true;
  Model.Cash.RecalcRetail(QString::fromLatin1(levels[index]));
  Model.Cash.ShowDisplay();
  // Comes last, because the tender totals are worked out from the sale, which has its new prices
  // only after RecalcRetail.
  Model.RecalcTenderTotals();
}

// Copies the whole model state to the screen, and can be called at any time after the controls
// exist. Values are written again even when only one changed, so a new model field that should be
// seen needs its line here.
void TTenderForm::Refresh() {
  fRefreshing = true;
  const tender::TTenderModel& m = Model;
  setWindowTitle(m.Caption);
  for (int r = 0; r < tender::kListRows && r < WayOfPayBox->count(); ++r)
    if (WayOfPayBox->item(r)->text() != m.WayOfPayBox[r]) WayOfPayBox->item(r)->setText(m.WayOfPayBox[r]);
  WayOfPayBox->setCurrentRow(m.ItemIndex);
  for (int t = 0; t < tender::kTenders; ++t) {
    QLineEdit* e = fFields[t];
    // Text is set only when it differs. setText moves the cursor to the end, so writing the same
    // text back would disturb a cashier typing in the middle of an amount.
    if (e->text() != m.Fields[t].Text) e->setText(m.Fields[t].Text);
    e->setReadOnly(m.Fields[t].ReadOnly);
    e->setVisible(m.Fields[t].Visible);
    QPalette p = e->palette();
    // A read-only field takes the list's background, an editable one the form's normal one, so the
    // cashier sees which fields accept typing.
    p.setColor(QPalette::Base, m.Fields[t].ReadOnly ? WayOfPayBox->palette().color(QPalette::Base)
                                                    : palette().color(QPalette::Base));
    e->setPalette(p);
  }
  cbUserTender->setVisible(m.Fields[tender::tUser].Visible);
  QStringList shownTypes;
  for (int i = 0; i < cbUserTender->count(); ++i) shownTypes << cbUserTender->itemText(i);
  // The box is refilled only when its list of types really changed, so an ordinary refresh does
  // not clear and rebuild it.
  if (shownTypes != m.UserTenderTypes) {
    cbUserTender->clear();
    cbUserTender->addItems(m.UserTenderTypes);
  }
  // Index -1 shows no choice; findText also gives -1 when the name is not in the list.
  cbUserTender->setCurrentIndex(m.UserTenderName.isEmpty() ? -1 : cbUserTender->findText(m.UserTenderName));
  // A blank total leaves the currency symbol alone rather than showing 0.00.
  DueLabel->setText(m.Symbol() + (m.SaleTotalBlank() ? QString() : m.SaleTotal().Format(2)));
  Amount_Edit->setText(m.Amount_Edit);
  ChangeEdit->setText(m.ChangeEdit);
  QPalette cp = ChangeEdit->palette();
  cp.setColor(QPalette::Text, m.ChangeRed ? Qt::red : Qt::black);
  ChangeEdit->setPalette(cp);
  ChangeLabel->setText(m.gCHANGELabel);
  Discount_Edit->setText(m.Discount_Edit);
  // Compared first for the same reason as the amounts: setPlainText resets the cursor and the undo
  // history.
  if (DetailMemo->toPlainText() != m.DetailMemo) DetailMemo->setPlainText(m.DetailMemo);
  if (edt_Mail->text() != m.edt_Mail) edt_Mail->setText(m.edt_Mail);
  DetailMemo->setVisible(m.DetailFieldsVisible);
  Label6->setVisible(m.DetailFieldsVisible);
  // When a client pays on account without a sale invoice being tendered, ClientPaymentMode swaps
  // the e-mail line for the box that sends the invoice.
  edt_Mail->setVisible(m.DetailFieldsVisible && !m.ClientPaymentMode);
  cbSendInv_ToClient->setVisible(m.ClientPaymentMode);
  AdvGlowButton3->setEnabled(!m.ClientPaymentMode);
  lbPriceAdjust->setVisible(m.PriceLevelsVisible);
  cbPriceUpdate->setVisible(m.PriceLevelsVisible);
  // The simple view hides these buttons. Their enabled states are still set below, so they are
  // right when the full view shows them.
  for (TAdvGlowButton* b : {AdvGlowButton20, AdvGlowButton13, AdvGlowButton9, AdvGlowButton16, AdvGlowButton11,
                            AdvGlowButton17, AdvGlowButton19, AdvGlowButton3})
    b->setVisible(!m.SimpleView);
  AdvGlowButton12->setVisible(m.VoucherRedeemVisible);
  AdvGlowButton13->setEnabled(m.CashGuardReturnEnabled);
  AdvGlowButton9->setEnabled(m.RoomChargeButtonEnabled);
  AdvGlowButton19->setEnabled(m.SendPaymentEnabled);
  AdvGlowButton17->setEnabled(m.ConfirmPaymentEnabled);
  Pay_Button->setEnabled(m.PayEnabled);
  if (m.Focus == tender::kNoFocus) {
    // The list takes the focus only from an amount field; focus on another control, such as the
    // e-mail line, stays where it is.
    if (std::find(fFields.begin(), fFields.end(), focusWidget()) != fFields.end()) WayOfPayBox->setFocus();
  } else if (fFields[m.Focus]->isVisible() && !fFields[m.Focus]->hasFocus()) {
    // setFocus raises FocusIn while fRefreshing is still true, so the event filter does not report
    // it to the model as the cashier entering the field.
    fFields[m.Focus]->setFocus();
  }
  // Cleared only after the focus has moved; clearing it earlier would let that move call
  // FieldEntered and start a new round of changes.
  fRefreshing = false;
  // The sales screen shows the change as the tender changes it.
  if (m.ChangeEdit != fShownChange) {
    // The change is remembered before the sales screen is called, so a refresh with the same
    // change does not send it again.
    fShownChange = m.ChangeEdit;
    if (isVisible() && Model.Cash.ToTalEdit)
      Model.Cash.Set_Change_Amount(m.ChangeEdit, m.Amount_Edit, Model.Cash.ToTalEdit->text(), Qt::black);
  }
}

// The model prepares itself first, then the window is placed, and Refresh comes last so that it
// shows what the model has set.
void TTenderForm::FormShow() {
  Model.FormShow();
  // The stored position is on the form's own screen.
  const QScreen* where = parentWidget() ? parentWidget()->window()->screen() : screen();
  const QPoint origin = where ? where->geometry().topLeft() : QPoint();
  // Left and Top count from the screen's corner. With a screen that begins at x = 1920, a Left of
  // 100 puts the form at 2020, and FormClose turns 2020 back into 100.
  move(origin + QPoint(Model.Left, Model.Top));
  Refresh();
}

// The model decides whether the form may close.
void TTenderForm::FormCloseQuery(bool& CanClose) { CanClose = Model.FormCloseQuery(); }

void TTenderForm::FormClose() {
  // The position is stored before the model's FormClose runs, so the model has the final one.
  // Without a screen, 1024 by 768 at the origin stands in.
  const QRect screenRect = screen() ? screen()->geometry() : QRect(0, 0, 1024, 768);
  Model.Left = x() - screenRect.x();
  Model.Top = y() - screenRect.y();
  Model.FormClose(screenRect.width(), screenRect.height());
}

// Escape and F11 are handled here and go no further; other keys take the base form's normal path.
void TTenderForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  if (event->key() == Qt::Key_F11) {
    tender::InvoiceDiscountClick(Model);
    return;
  }
  Form::keyPressEvent(event);
}

// Sees the events of the list and the amount fields before the widgets do; returning true keeps an
// event from them. The key helper casts the event without a check, so it may be called only after
// the type is known to be a key press or release.
bool TTenderForm::eventFilter(QObject* watched, QEvent* event) {
  const auto key = [event]() -> int {
    switch (static_cast<QKeyEvent*>(event)->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter: return tender::kKeyEnter;
      case Qt::Key_Up: return tender::kKeyUp;
      case Qt::Key_Down: return tender::kKeyDown;
      default: return 0;
    }
  };
  if (watched == WayOfPayBox) {
    // Enter goes to the model and is swallowed, so the list does not act on it as well.
    if (event->type() == QEvent::KeyPress && key() == tender::kKeyEnter) {
      Model.WayOfPayBoxKeyDown(tender::kKeyEnter);
      return true;
    }
    // Arrows are read on release, because the list moves its row on the press and currentRow is
    // then the new one. The event still goes on to the list.
    if (event->type() == QEvent::KeyRelease && (key() == tender::kKeyUp || key() == tender::kKeyDown)) {
      Model.WayOfPayBoxKeyUp(WayOfPayBox->currentRow());
    }
    return Form::eventFilter(watched, event);
  }
  for (int t = 0; t < tender::kTenders; ++t) {
    if (watched != fFields[t]) continue;
    // Only an entry by the cashier is reported: not the focus set by Refresh, and not a field the
    // model already has as its focus.
    if (event->type() == QEvent::FocusIn && !fRefreshing && Model.Focus != t) Model.FieldEntered(TTender(t));
    // Enter, Up and Down belong to the model and are swallowed; other keys give 0 and reach the
    // field as typing.
    if (event->type() == QEvent::KeyPress && key() != 0) {
      Model.FieldKeyDown(TTender(t), key());
      return true;
    }
  }
  return Form::eventFilter(watched, event);
}

// Must run before the sales screen opens a tender, since it fills the hooks that screen calls.
void InstallTenderForm() {
  tender::InstallCurrencyForm();
  TCashFormHooks::CreateTenderOptionForm = [](TCashForm* owner) -> platform::Form* {
    return new TTenderOptionForm(owner);
  };
  TCashFormHooks::ShowTenderForm = [](TCashForm& cash, RTenderHandOff& handOff) {
    TTenderForm form(cash);
    // The hand-off goes in after the constructor, so FormCreate cannot overwrite it, and before
    // ShowModal, so it is there when the form is shown.
    form.Model.DetailMemo = handOff.DetailMemo.join(QLatin1Char('\n'));
    form.Model.ClientPaymentMode = handOff.ClientPayment;
    form.ShowModal();
    // ShowModal returns once the form has closed. The results are copied here because the form and
    // its model are destroyed at the end of this function.
    handOff.OK_Done = form.Model.OK_Done;
    handOff.C_Flag = form.Model.C_Flag;
    handOff.ChangeEdit = form.Model.ChangeEdit;
    handOff.Amount_Edit = form.Model.Amount_Edit;
  };
}
