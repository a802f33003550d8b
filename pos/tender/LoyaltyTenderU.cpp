/*
 * Puts a window over TLoyaltyTenderModel and opens it for redeeming from cards or loading them.
 * Typing goes from the two edits into the model, buttons and Enter call the model's operations,
 * and the model answers through Changed, on which Refresh() copies its texts back into the
 * controls. ShowLoyaltyRedeem() and ShowLoyaltyLoad() set the mode and empty the former texts
 * before the modal run, and take the result from the model or the sales screen once the window has
 * closed. A sales screen's form is found again through SatelliteForms, so the same model serves
 * one opening after another.
 */
#include "pos/tender/LoyaltyTenderU.h"

#include <QtCore/QSignalBlocker>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

#include "platform/Dialogs.h"
#include "pos/clients/ClientTill.h"
#include "pos/core/MainUnit.h"
#include "pos/core/ProgramPictures.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/sales/CashupPromptU.h"
#include "pos/sales/KeyPadU.h"
#include "pos/sales/KeyboardU.h"
#include "pos/sales/TouchKeyboard.h"
#include "pos/tender/TenderModel.h"

// Points to the form made last. A QPointer turns null by itself when its form is deleted along
// with the sales screen that owns it.
QPointer<TfrmLoyaltyTender> frmLoyaltyTender;

namespace {

QLineEdit* Edit(QWidget* parent, const QString& name, int points) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  QFont f = e->font();
  f.setPointSize(points);
  e->setFont(f);
  e->setMinimumHeight(36);
  return e;
}

TAdvGlowButton* Button(QWidget* parent, const QString& name, const QString& caption) {
  auto* b = new TAdvGlowButton(caption, parent);
  b->setObjectName(name);
  b->setMinimumSize(100, 44);
  return b;
}

}  // namespace

TfrmLoyaltyTender::TfrmLoyaltyTender(TCashForm& cash, QWidget* owner)
    : platform::Form(owner, Qt::Dialog), Model(cash) {
  setObjectName(QStringLiteral("frmLoyaltyTender"));
  setWindowTitle(QStringLiteral("Loyalty"));
  SetPosition(poOwnerFormCenter);

  auto* main = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  auto* right = new QVBoxLayout;
  main->addLayout(left, 3);
  main->addLayout(right, 2);

  auto* cardRow = new QHBoxLayout;
  edtCardNumber = Edit(this, QStringLiteral("edtCardNumber"), 16);
  cardRow->addWidget(edtCardNumber, 1);
  AdvGlowButton21 = new TAdvGlowButton(this);
  AdvGlowButton21->setObjectName(QStringLiteral("AdvGlowButton21"));
  AdvGlowButton21->setToolTip(QStringLiteral("Look up card"));
  AdvGlowButton21->setMinimumSize(56, 44);
  pictures::ShowOnButton(*AdvGlowButton21, QStringLiteral("GLB_IMG_SEARCH"));
  cardRow->addWidget(AdvGlowButton21);
  AdvGlowButton3 = Button(this, QStringLiteral("AdvGlowButton3"), QStringLiteral("Keyboard"));
  cardRow->addWidget(AdvGlowButton3);
  AdvGlowButton2 = Button(this, QStringLiteral("AdvGlowButton2"), QStringLiteral("New..."));
  cardRow->addWidget(AdvGlowButton2);
  left->addLayout(cardRow);

  auto* balanceRow = new QHBoxLayout;
  edtCardBalance = Edit(this, QStringLiteral("edtCardBalance"), 16);
  edtCardBalance->setReadOnly(true);
  edtCardBalance->setAlignment(Qt::AlignRight);
  balanceRow->addWidget(edtCardBalance, 1);
  ActivityIndicator1 = new QProgressBar(this);
  ActivityIndicator1->setObjectName(QStringLiteral("ActivityIndicator1"));
  // A range of 0 to 0 makes Qt draw a moving busy bar instead of a percentage, as a look-up has no
  // known length.
  ActivityIndicator1->setRange(0, 0);
  ActivityIndicator1->setTextVisible(false);
  ActivityIndicator1->setFixedWidth(80);
  balanceRow->addWidget(ActivityIndicator1);
  left->addLayout(balanceRow);

  lbCardMember = new QLabel(QStringLiteral("Card Member: "), this);
  lbCardMember->setObjectName(QStringLiteral("lbCardMember"));
  lbCardMember->setWordWrap(true);
  lbCardMember->setMinimumHeight(28);
  left->addWidget(lbCardMember);
  LoyaltyMemo = new QPlainTextEdit(this);
  LoyaltyMemo->setObjectName(QStringLiteral("LoyaltyMemo"));
  LoyaltyMemo->setReadOnly(true);
  LoyaltyMemo->setMinimumHeight(170);
  left->addWidget(LoyaltyMemo, 1);

  auto* amountRow = new QHBoxLayout;
  edtTenderAmount = Edit(this, QStringLiteral("edtTenderAmount"), 16);
  edtTenderAmount->setAlignment(Qt::AlignRight);
  amountRow->addWidget(edtTenderAmount, 1);
  Pay_Button = Button(this, QStringLiteral("Pay_Button"), QStringLiteral("Add"));
  amountRow->addWidget(Pay_Button);
  left->addLayout(amountRow);
  mTender = new QPlainTextEdit(this);
  mTender->setObjectName(QStringLiteral("mTender"));
  mTender->setReadOnly(true);
  mTender->setMinimumHeight(70);
  left->addWidget(mTender);

  lbAmount = new QLabel(this);
  lbAmount->setObjectName(QStringLiteral("lbAmount"));
  QFont big = lbAmount->font();
  big.setPointSize(28);
  big.setBold(true);
  lbAmount->setFont(big);
  lbAmount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lbAmount->setMinimumHeight(60);
  right->addWidget(lbAmount);
  TouchKeyboard1 = new TTouchKeyboard(this);
  TouchKeyboard1->setObjectName(QStringLiteral("TouchKeyboard1"));
  TouchKeyboard1->SetKeyboardType(QStringLiteral("NumPad"));
  right->addWidget(TouchKeyboard1, 0, Qt::AlignHCenter);
  right->addStretch(1);
  AdvGlowButton1 = Button(this, QStringLiteral("AdvGlowButton1"), QStringLiteral("Back"));
  right->addWidget(AdvGlowButton1);
  SetCancelButton(AdvGlowButton1);

  // Set only now that the last control exists: Refresh() writes to controls all over the form, so
  // a Changed call before this point would reach pointers not yet set.
  Model.Changed = [this] { Refresh(); };
  Model.CloseForm = [this] { close(); };
  // setText() raises textChanged as well. The fRefreshing check keeps Refresh() from feeding the
  // model its own texts back while it is still copying them.
  connect(edtCardNumber, &QLineEdit::textChanged, this, [this](const QString& t) {
    if (!fRefreshing) Model.edtCardNumber = t;
  });
  connect(edtTenderAmount, &QLineEdit::textChanged, this, [this](const QString& t) {
    if (!fRefreshing) Model.edtTenderAmount = t;
  });
  connect(edtCardNumber, &QLineEdit::returnPressed, this, [this] { Model.LookUpCard(); });
  connect(edtTenderAmount, &QLineEdit::returnPressed, this, [this] { Model.Add(); });
  connect(AdvGlowButton21, &QAbstractButton::clicked, this, [this] { Model.LookUpCard(); });
  connect(AdvGlowButton3, &QAbstractButton::clicked, this, [this] { AdvGlowButton3Click(); });
  connect(AdvGlowButton2, &QAbstractButton::clicked, this, [this] { Model.NewCard(); });
  connect(Pay_Button, &QAbstractButton::clicked, this, [this] { Model.Add(); });
  connect(AdvGlowButton1, &QAbstractButton::clicked, this, [this] { close(); });
  edtCardNumber->installEventFilter(this);
  edtTenderAmount->installEventFilter(this);
  resize(860, 600);
  Refresh();
}

// Copies one way, from model to controls, and may be called at any time, also while the form is
// hidden. Only the focus part at the end needs a visible window.
void TfrmLoyaltyTender::Refresh() {
  fRefreshing = true;
  // Setting a line edit's text moves the cursor to the end and drops the selection, so equal text
  // is left alone. Otherwise a change elsewhere in the model would disturb someone typing here.
  const auto set = [](QLineEdit* e, const QString& text) {
    if (e->text() != text) e->setText(text);
  };
  set(edtCardNumber, Model.edtCardNumber);
  set(edtCardBalance, Model.edtCardBalance);
  set(edtTenderAmount, Model.edtTenderAmount);
  lbCardMember->setText(Model.lbCardMember.isEmpty() ? QStringLiteral("Card Member: ") : Model.lbCardMember);
  if (LoyaltyMemo->toPlainText() != Model.LoyaltyMemo) LoyaltyMemo->setPlainText(Model.LoyaltyMemo);
  const QString tendered = Model.mTender.join(QLatin1Char('\n'));
  if (mTender->toPlainText() != tendered) mTender->setPlainText(tendered);
  lbAmount->setText(Model.lbAmount);
  lbAmount->setVisible(Model.AmountVisible);
  ActivityIndicator1->setVisible(Model.Busy());
  fRefreshing = false;
  // While the form is hidden the wish in Model.Focus is kept for a later Refresh(). Once acted on
  // it is reset below, so that the next text change doesn't pull the cursor back to this edit.
  if (!isVisible()) return;
  if (Model.Focus == tender::TLoyaltyTenderModel::fCardEdit) {
    edtCardNumber->setFocus();
    edtCardNumber->selectAll();
  } else if (Model.Focus == tender::TLoyaltyTenderModel::fAmountEdit) {
    edtTenderAmount->setFocus();
    edtTenderAmount->selectAll();
  }
  Model.Focus = tender::TLoyaltyTenderModel::fNoFocus;
}

// Model.Show() comes first because it prepares the texts that Refresh() then displays. The focus
// wish is set after it, so the card edit wins over any focus Show() may have asked for.
void TfrmLoyaltyTender::FormShow() {
  Model.Show();
  KeyPad_CompName = QStringLiteral("edtCardNumber");
  if (MainForm && MainForm->ShowKeyPad) KeyPad_FormName = QStringLiteral("frmLoyaltyTender");
  Model.Focus = tender::TLoyaltyTenderModel::fCardEdit;
  Refresh();
  // The proposal shows once the card edit has the focus.
  edtCardNumber->selectAll();
}

void TfrmLoyaltyTender::FormClose() { CloseKeyPad(); }

// Keeps KeyPad_CompName on the edit that has the focus, whether it got there by touch, by Tab or
// through Refresh(). The event is passed on to the base class, so the edit handles its focus as
// usual.
bool TfrmLoyaltyTender::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    if (watched == edtCardNumber) KeyPad_CompName = QStringLiteral("edtCardNumber");
    else if (watched == edtTenderAmount) KeyPad_CompName = QStringLiteral("edtTenderAmount");
  }
  return platform::Form::eventFilter(watched, event);
}

// Takes a card number from the full on-screen keyboard. Any result but mrOk leaves the card edit
// and the model as they were.
void TfrmLoyaltyTender::AdvGlowButton3Click() {
  auto keyboard = std::make_unique<TfrmKeyboard>(this);
  keyboard->setWindowTitle(QStringLiteral("Loyalty"));
  keyboard->lbInfo->setText(QStringLiteral("Enter code"));
  keyboard->TouchKeyboard1->SetKeyboardType(QStringLiteral("Standard"));
  if (keyboard->ShowModal() != platform::mrOk) return;
  // The text is copied out because Edit1 dies with the dialog. The dialog is deleted before
  // KeyboardEntry() so that it no longer exists while the number is looked up.
  const QString text = keyboard->Edit1->text();
  keyboard.reset();
  Model.KeyboardEntry(text);
}

namespace tender {

namespace {

// Finds the form by its type. A form made here is added to SatelliteForms, so the next call
// returns it instead of making a second one, and the sales screen as its parent deletes it.
TfrmLoyaltyTender* FormOf(TCashForm& cash) {
  for (platform::Form* f : cash.SatelliteForms)
    if (auto* form = qobject_cast<TfrmLoyaltyTender*>(f)) return form;
  // A sales screen made before the form's unit was installed gets its form now.
  auto* form = new TfrmLoyaltyTender(cash, &cash);
  cash.SatelliteForms << form;
  frmLoyaltyTender = form;
  return form;
}

}  // namespace

// Starts a redeem run from nothing: the records of an earlier run are dropped from fRedeemArray,
// so what it holds afterwards comes from this opening.
void ShowLoyaltyRedeem(TTenderModel& m) {
  TfrmLoyaltyTender* form = FormOf(m.Cash);
  TLoyaltyTenderModel& l = form->Model;
  l.New();
  l.edtCardNumber = QStringLiteral("Card Number");
  // Emptied ahead of RecalcTenderTotals(), so that the totals compared below are worked out with
  // no voucher amount in the field.
  m.SetFieldText(tVoucher, QString());
  l.mTender.clear();
  l.LoyaltyMemo.clear();
  m.Cash.fRedeemArray.clear();
  l.fLoyaltyLoad = false;
  l.AmountVisible = true;
  m.RecalcTenderTotals();
  if (m.TotalSale > m.SaleTotal()) {
    platform::ShowMessage(QStringLiteral("Tender amount reached. TIPs can not be done on loyalty cards"));
    return;
  }
  // Zero or negative after the check above. With a sale of 100.00 and 30.00 already tendered it is
  // -70.00, leaving 70.00 that a card can still pay.
  l.TotalDue = m.TotalSale - m.SaleTotal();
  form->Refresh();
  form->ShowModal();
  // ShowModal() returns only when the window is closed, by "Back" or by the model. Format() writes
  // a point, so 70.00 becomes 70,00 where the tender's decimal sign is a comma.
  QString text = l.gTotalTendred.Format(2);
  if (m.lDesimal != QLatin1Char('.')) text.replace(QLatin1Char('.'), m.lDesimal);
  m.SetFieldText(tVoucher, text);
  m.RecalcTenderTotals();
}

QList<RSubmitData> ShowLoyaltyLoad(TCashForm& cash, QList<RSubmitData>* added) {
  TfrmLoyaltyTender* form = FormOf(cash);
  TLoyaltyTenderModel& l = form->Model;
  l.New();
  l.edtCardNumber = QStringLiteral("Card Number");
  l.mTender.clear();
  l.LoyaltyMemo.clear();
  l.AmountVisible = false;
  l.fLoyaltyLoad = true;
  // Counted after New() and before the window opens. Loads are expected at the end of the list:
  // with two there already and one added, mid(2) yields just the new one.
  const qsizetype before = cash.fLoadArray.size();
  form->Refresh();
  form->ShowModal();
  if (added) *added = cash.fLoadArray.mid(before);
  return cash.fLoadArray;
}

}  // namespace tender

// Only fills in the hooks; no form is made until one of them is called.
void InstallLoyaltyTender() {
  // The sales screen is passed twice, as the sale the model works on and as the Qt parent that
  // deletes the form.
  TCashFormHooks::CreateLoyaltyTenderForm = [](TCashForm* owner) -> platform::Form* {
    if (!owner) return nullptr;
    auto* form = new TfrmLoyaltyTender(*owner, owner);
    frmLoyaltyTender = form;
    return form;
  };
  clients::TClientTillHooks::LoadGiftCards = [](TCashForm& cash) { return tender::ShowLoyaltyLoad(cash); };
  TfrmCashupPrompt::ShowLoyaltyTender = [](TfrmCashupPrompt&) {
    QList<RCardLoad> cards;
    if (!CashForm) {
      platform::ShowMessage(QStringLiteral("Loyalty tender form could not be loaded"));
      return cards;
    }
    // Only this opening's loads become sales here: earlier ones of the open sale are its own lines.
    QList<RSubmitData> added;
    // The returned list, which holds all loads of the open sale, is ignored here in favour of
    // `added`.
    tender::ShowLoyaltyLoad(*CashForm, &added);
    for (const RSubmitData& d : added) cards.append({d.CardType, d.Card_number, d.Redeem_Amount});
    return cards;
  };
}
