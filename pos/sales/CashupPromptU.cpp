/*
 * Runs a modal chooser with two command buttons and an exit button, where gFormType decides what
 * the two commands do. In "cashup" mode both lead to TCashOffForm, either shown to the user or
 * driven silently; otherwise they open the pay-out screen or load cards. A card load goes through
 * two replaceable hooks: ShowLoyaltyTender returns the loaded cards, then PayCardLoad takes
 * payment for each through ShowTenderForm and books it as a drawer movement. LoadGiftCard and
 * PayCardLoad share fCashDrawer and the sales screen's Process_GiftCard_Payment flag, which must
 * be set before PayCardLoad does anything.
 */
#include "pos/sales/CashupPromptU.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "pos/cashup/CashOffU.h"
#include "pos/cashup/DrawerMovements.h"
#include "pos/core/GlowButton.h"
#include "pos/core/MainUnit.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/sales/SelectU.h"
#include "pos/tender/TenderForm.h"

using platform::Currency;

std::function<QList<RCardLoad>(TfrmCashupPrompt&)> TfrmCashupPrompt::ShowLoyaltyTender;
std::function<RCardLoadPayment(TCashForm&, const QStringList&)> TfrmCashupPrompt::ShowTenderForm =
    [](TCashForm& cash, const QStringList& detailMemo) {
      // The form lives only for this call, so its results are copied into RCardLoadPayment before
      // it is destroyed.
      TTenderForm form(cash);
      form.Model.DetailMemo = detailMemo.join(QLatin1Char('\n'));
      form.Model.ClientPaymentMode = true;
      form.ShowModal();
      return RCardLoadPayment{form.Model.LoyaltyLoadSuccess, form.Model.TotalSale, form.Model.TenderList};
    };

TfrmCashupPrompt::TfrmCashupPrompt(QWidget* owner) : Form(owner, Qt::Dialog) {
  setObjectName("frmCashupPrompt");
  setWindowTitle("Please select an option");
  auto* layout = new QVBoxLayout(this);
  AdvGlowButton1 = new TAdvGlowButton(this);
  AdvGlowButton2 = new TAdvGlowButton(this);
  AdvGlowButton3 = new TAdvGlowButton("Exit", this);
  for (TAdvGlowButton* b : {AdvGlowButton1, AdvGlowButton2, AdvGlowButton3}) {
    b->setMinimumSize(420, 56);
    layout->addWidget(b);
  }
  SetCancelButton(AdvGlowButton3);
  connect(AdvGlowButton1, &QPushButton::clicked, this, [this] { AdvGlowButton1Click(); });
  connect(AdvGlowButton2, &QPushButton::clicked, this, [this] { AdvGlowButton2Click(); });
  connect(AdvGlowButton3, &QPushButton::clicked, this, [this] { AdvGlowButton3Click(); });
}

void TfrmCashupPrompt::FormShow() { ShowCaptions(); }

void TfrmCashupPrompt::ShowCaptions() {
  // Any value other than "cashup" counts as payouts, here and in both click handlers, so captions
  // and actions stay in step.
  const bool cashup = gFormType == QLatin1String("cashup");
  AdvGlowButton1->setText(cashup ? "Open Cashup Screen" : "Payouts");
  AdvGlowButton2->setText(cashup ? "Close Shift. Perform a Silent Cashup. AKA Blind Cashup" : "Load Gift Card");
}

void TfrmCashupPrompt::AdvGlowButton1Click() {
  if (gFormType == QLatin1String("cashup")) {
    OpenCashupScreen();
    return;
  }
  if (HomeMenu) HomeMenu->CashD_BClick();
  close();
}

void TfrmCashupPrompt::AdvGlowButton2Click() {
  if (gFormType == QLatin1String("cashup")) BlindCashup();
  else LoadGiftCard();
}

void TfrmCashupPrompt::AdvGlowButton3Click() { close(); }

void TfrmCashupPrompt::OpenCashupScreen() {
  if (!MainForm || !MainForm->CheckAccess(5, MainForm->The_UserID, true)) return;
  {
    // The inner block destroys the cash-up form before the user is cleared and the chooser closes.
    TCashOffForm form(MainForm);
    form.ShowModal();
  }
  MainForm->Clear_User();
  close();
}

void TfrmCashupPrompt::BlindCashup() {
  if (!MainForm || !MainForm->CheckAccess(83, MainForm->The_UserID, true)) return;
  {
    TCashOffForm form(MainForm);
    // The flags are set before DoFormShow, because the form is never shown here: its show and
    // cash-up steps are called directly.
    form.gSilent = true;
    form.fuserClicked = false;
    form.gCanClose = true;
    try {
      form.DoFormShow();
      form.DoUserCashupClick();
    } catch (const std::exception& e) {
      // The close reports its own refusals; anything else is told rather than passed on.
      platform::ShowMessage(QStringLiteral("The shift could not be closed: ") + e.what());
    }
  }
  // Reached after a failed close too, so the user is cleared and the chooser closes either way.
  // Only a refused right 83 leaves it open.
  MainForm->Clear_User();
  close();
}

void TfrmCashupPrompt::LoadGiftCard() {
  if (!MainForm) return;
  // One active loyalty scheme of the two is enough to go on.
  if (!MainForm->fLoyaltyActive && !MainForm->fInfinityActive) {
    platform::ShowMessage("Your loyalty settings is not active in your program options");
    close();
    return;
  }
  if (!ShowLoyaltyTender) {
    TMainForm::ScreenNotAvailable("Load Gift Card");
    close();
    return;
  }
  if (!MainForm->CheckAccess(84, MainForm->The_UserID, true)) return;
  // Read once before the cards are loaded; PayCardLoad books every card of this run to this
  // drawer.
  fCashDrawer = MainForm->Read_CReg_ID();
  const QList<RCardLoad> cards = ShowLoyaltyTender(*this);
  for (const RCardLoad& card : cards) {
    const QString T = card.CardType + " " + card.Card_number + " Load";
    if (CashForm) {
      // PayCardLoad returns at once unless this is above 0. It is set again for each card and put
      // back to 0 after the last one.
      CashForm->SaleState.Process_GiftCard_Payment = 1;
      // The amount is held in cents.
      const Currency amount = Currency::Parse(card.Redeem_Amount.trimmed()).value_or(Currency()) / Currency(100);
      // A card amount of "25000" is shown as 250.00; text that cannot be parsed counts as 0.
      CashForm->ToTalEdit->setText(amount.Format(2));
    }
    PayCardLoad(T);
  }
  if (CashForm) CashForm->SaleState.Process_GiftCard_Payment = 0;
  MainForm->Clear_User();
  close();
}

// The first entry found in the tender list wins, in table order and ignoring case. A list naming
// both Zapper and Cash therefore gives 1, not 20, and a list with none of the names gives 2.
int TfrmCashupPrompt::PaymentTypeOf(const QString& tenderList) {
  static const std::pair<const char*, int> kinds[] = {{"Cash", 1},          {"Cheque", 3},       {"SnapScan", 19},
                                                      {"Zapper", 20},       {"Bank Transfer", 7}, {"Room Charge", 21}};
  for (const auto& [text, code] : kinds)
    if (tenderList.contains(QLatin1String(text), Qt::CaseInsensitive)) return code;
  return 2;
}

void TfrmCashupPrompt::PayCardLoad(const QString& T) {
  if (!CashForm || !MainForm || CashForm->SaleState.Process_GiftCard_Payment <= 0) return;
  // Id 0 and an empty GUID detach the sales screen from any stored sale, so the payment is not
  // taken against one.
  CashForm->opentable_ID_Var = 0;
  CashForm->opentable_ID_User = MainForm->The_UserID;
  CashForm->opentable_ID_GUID.clear();
  if (!ShowTenderForm) return;
  const RCardLoadPayment paid = ShowTenderForm(*CashForm, {QStringLiteral("Load Gift Card")});
  // Without a successful load nothing is booked, and LoadGiftCard goes on to the next card.
  if (!paid.LoyaltyLoadSuccess) return;
  cashup::RDrawerMovement m;
  m.Amount = paid.TotalSale;
  m.VAT = QStringLiteral("no");
  m.Description = "Voucher Purchase " + paid.TenderList;
  m.CashDrawer = fCashDrawer;
  m.UserID = MainForm->The_UserID;
  m.PrintReceipt = true;
  m.CreditDebit = QStringLiteral("debit");
  m.Category = QStringLiteral("VOUCHER LOAD");
  // The card's own text goes in as the invoice number, while the description carries the tender
  // list.
  m.InvoiceNo = T;
  m.TenderPayment = true;
  m.ViaPOS = true;
  m.PaymentType = PaymentTypeOf(paid.TenderList);
  m.ACCID = 1;
  m.Copies = 2;
  // A failure here is shown and not passed on, so the remaining cards of the run are still offered
  // for payment.
  try {
    cashup::SetCashFrom_Drawer(m);
  } catch (const std::exception& e) {
    platform::ShowMessage("The card load could not be recorded: " + QString::fromUtf8(e.what()));
  }
}

void InstallCashupPrompt() {
  // The constructor leaves the two command buttons without text, so gFormType is set first and the
  // captions are filled from it before the chooser is shown.
  SelectLinks.ShowCashupPrompt = [](TSelectForm& select, const QString& gFormType) {
    TfrmCashupPrompt prompt(&select);
    prompt.gFormType = gFormType;
    prompt.HomeMenu = &select;
    prompt.ShowCaptions();
    prompt.ShowModal();
  };
}
