// The customer loyalty screen's loyalty discounts: what the client earned under the voucher rules, the
// outside services' balances allocated to the sale, and putting both on the open sale.
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <memory>

#include "platform/Dialogs.h"
#include "pos/core/MainUnit.h"
#include "pos/loyalty/CustomerLoyaltyU.h"
#include "pos/loyalty/LoyaltyVouchers.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/sales/KeyboardU.h"
#include "shared/DBConnectionModU.h"

using platform::Currency;

namespace {

// These texts identify loyalty lines: HasLine and ApplyTheVoucher compare them exactly, and the
// voucher queries look for the two below in INVDESCRIPTION. Changing one makes the lines already
// sold unrecognisable.
const QString kLoyaltyPoints = QStringLiteral("Loyalty Points");
const QString kLoyaltyVoucher = QStringLiteral("Loyalty Voucher");
const QString kLoyaltyDiscount = QStringLiteral("Loyalty Discount");

// A sale line with this text and a quantity of one or more.
bool HasLine(const TCashForm& cash, const QString& text) {
  // A line with quantity 0 does not count, so loyalty that was taken off does not block a new one.
  for (const auto& line : cash.ProductsSold)
    if (line.P_DescArray == text && line.Q_Array >= 1) return true;
  return false;
}

// Asks an amount of a balance on a new keyboard. Cancel: nullopt with `refused` false. An amount not above 0
// or above the balance: nullopt with `refused` set and the message shown.
std::optional<Currency> AskAllocation(QWidget* owner, Currency balance, const QString& caption, bool& refused) {
  refused = false;
  // Owned here, so every way out frees it, and no text from an earlier prompt is left in it.
  auto keyboard = std::make_unique<TfrmKeyboard>(owner);
  // Cut, not rounded: a balance of 12.349 offers 12.34. Rounded up to 12.35, the offered amount
  // would be above the balance and be refused below.
  const Currency cut = Currency::FromDouble(MainForm ? MainForm->RoundTo2dpTruncate(balance.ToDouble())
                                                     : balance.ToDouble());
  keyboard->gSetValue = QString::number(cut.ToDouble(), 'f', 2);
  keyboard->Edit1->setText(keyboard->gSetValue);
  keyboard->setWindowTitle(caption);
  keyboard->lbInfo->setText(QStringLiteral("Enter amount"));
  if (keyboard->ShowModal() != platform::mrOk) return std::nullopt;
  const std::optional<Currency> amount = Currency::Parse(keyboard->Edit1->text().trimmed());
  // With a balance of 50, the entries "abc", "0" and "50.01" are refused, while 50 itself is
  // allowed.
  if (!amount || *amount <= Currency() || *amount > balance) {
    refused = true;
    platform::ShowMessage(QStringLiteral("Amount not allowed. Try reducing allocation"));
    return std::nullopt;
  }
  // The typed amount is cut to cents too: 10.559 becomes 10.55.
  return Currency::FromDouble(MainForm ? MainForm->RoundTo2dpTruncate(amount->ToDouble()) : amount->ToDouble());
}

}  // namespace

// Works out the vouchers of one kind and adds them to fVoucherDetail. It does not empty the list,
// so that DoLocalSearch can call it for two kinds; without rules it does nothing.
void TfrmCustomerLoyalty::LoadVoucherDetail(int pClientID, const QString& pKind) {
  if (CombosArray.isEmpty()) return;
  // The calculation reaches the register and the main form only through these functions. One left
  // unset is tested for there before it is called.
  loyalty::RVoucherEnv env;
  if (CashForm) {
    env.GetWholesalePrice = [](int pid, double& w1, double& w2, double& w3) {
      CashForm->GetWholesalePrice(pid, w1, w2, w3);
    };
  }
  if (MainForm)
    env.GetDiscountP = [](double retail, double disc, double qty) { return MainForm->GetDiscountP(retail, disc, qty); };
  // The figures the last SearchLocalClient stored, so that search has to come first.
  const loyalty::RBucketFigures bucket{gSold, gBucket, gBucketVoucher, g_BucketDiff};
  QDateTime last;
  loyalty::LoadVoucherDetail(dmDBConnection->QueltoDBConnection.Db(), CombosArray, pClientID, pKind, bucket, env,
                             fVoucherDetail, last);
  // No earlier reward gives an invalid date, which empties the label.
  lbVoucher->setText(last.isValid() ? "Last Loyalty Discount: " + last.toString("dd/MM/yyyy hh:mm:ss") : QString());
}

bool TfrmCustomerLoyalty::ProductInCategory(int pProductID, const QDateTime& pDate, const QString& pCategory) {
  return loyalty::ProductInCategory(dmDBConnection->QueltoDBConnection.Db(), pProductID, pDate, pCategory);
}

// A product that is not found gives default prices rather than an error.
void TfrmCustomerLoyalty::GetProductPrices(int pProductID, Currency& pRetail, Currency& pCost) {
  const loyalty::RProductPrices p = loyalty::GetProductPrices(dmDBConnection->QueltoDBConnection.Db(), pProductID);
  pRetail = p.Retail;
  pCost = p.Cost;
}

// pPrompt controls only the message, not the result. Without a register there is no credit sale.
bool TfrmCustomerLoyalty::IsCreditSale(bool pPrompt) {
  if (!CashForm || !CashForm->gCreditDetails.CreditFlag) return false;
  if (pPrompt) platform::ShowMessage(QStringLiteral("Loyalty can not be applied to a Credit"));
  return true;
}

// Puts the loaded vouchers on the open sale. True means that the caller may go on to the outside
// services, not that a voucher was added: an empty list and a failed link return true as well.
bool TfrmCustomerLoyalty::ApplyTheVoucher(bool pPrompt, bool pBypassVoucherCheck) {
  if (!CashForm || IsCreditSale(true)) return false;
  // The bypass is for AdvGlowButton1Click, where outside balances may need applying though the
  // store itself has no voucher to give.
  if (!pBypassVoucherCheck && fVoucherDetail.isEmpty()) return true;
  // The flag sits on the sale, so the client must have been linked before; a client found in the
  // cloud needs no flag.
  if (!fFoundOnVosk && !CashForm->gClientDetails.Client_ApplyLoyalty) return false;
  const QString id = QString::number(fClientID);
  // Holds the client who was last given loyalty through this method, so the question comes up only
  // when the same client follows directly.
  if (CashForm->fLastLoyalty == id) {
    if (platform::MessageDlg(QStringLiteral("Client already received loyalty voucher today. Continue?"),
                             platform::MsgType::Confirmation, platform::mbYesNo) != platform::mrYes)
      return false;
    if (MainForm)
      MainForm->LogError(QStringLiteral("Client already received loyalty voucher today"), MainForm->The_UserID,
                         QStringLiteral("ApplyTheVoucher"), id);
  }
  // A loyalty line already on the sale is used again instead of adding a second one. The first one
  // met decides, and nothing is linked or added after it.
  for (auto& line : CashForm->ProductsSold) {
    if (line.P_DescArray != kLoyaltyDiscount && line.P_DescArray != kLoyaltyVoucher) continue;
    // A voided loyalty line stays voided: the client had it taken off on purpose.
    if (line.P_VoidQ_Array == 0) {
      line.Q_Array = 1;
      CashForm->UpdateTableFlag = true;
      CashForm->AddAllToList();
      if (pPrompt) platform::ShowMessage(QStringLiteral("Loyalty has been added"));
    }
    return true;
  }
  QPointer<TfrmCustomerLoyalty> self(this);
  // Saved with the sale this time. The window may be gone afterwards, so self is tested before
  // fVoucherDetail is read.
  if (!LinkClientToSale(true) || !self) return true;
  // Noted only once the link has succeeded; a failed one must not bring up the repeat question
  // next time.
  CashForm->fLastLoyalty = id;
  for (const RVoucher& v : fVoucherDetail)
    CashForm->Add_Loyalty_Discount(v.Amount.ToDouble(), v.Cost.ToDouble(), v.Product, v.Product_ID, v.DiscDesc,
                                   v.VWeight, false, QString(), QString());
  // The last use of the window: closing may free it, so no member may be touched after this.
  close();
  return true;
}

// Links the client, lets the register take in pending changes, then searches again so that the
// vouchers reflect the sale as it now stands. The search waits on services, so callers must test
// whether the window still exists.
bool TfrmCustomerLoyalty::DoAppySale() {
  if (!CashForm || IsCreditSale(true) || !LinkClientToSale(false)) return false;
  if (CashForm->UpdateTableFlag) {
    CashForm->addProduct(true, false);
    // Cleared so that the next call does not add the same change again.
    CashForm->UpdateTableFlag = false;
  }
  // Its result is not passed on: true here means that the client was linked, not that the search
  // found somebody.
  DoClientSearch();
  return true;
}

void TfrmCustomerLoyalty::btnCheckClick() {
  if (MainForm && !MainForm->CheckAccess(71, MainForm->The_UserID, true)) return;
  DoAppySale();
}

// Applies every loyalty balance in three stages: amounts are collected in locals, then written to
// the main form, then the client is linked and each service is given its amount. Any early return
// in the first stage leaves the main form's amounts as they were.
void TfrmCustomerLoyalty::AdvGlowButton1Click() {
  if (!CashForm || !MainForm) return;
  TMainForm& m = *MainForm;
  // Every allocation of this click is held here and written only when no step refused, so a refused
  // amount leaves none of the click's allocations behind.
  std::optional<double> infinity, quelto, el;
  std::optional<Currency> vetro;
  bool refused = false;
  if (Do_InfinityLoyaltyChecks && m.fInfinityActive && m.gInfinity_Redeem_Bal > 0) {
    // A points line on the sale means that a balance has been used already, so the whole click
    // ends.
    if (HasLine(*CashForm, kLoyaltyPoints)) {
      platform::ShowMessage(QStringLiteral("Loyalty Applied"));
      return;
    }
    const auto a = AskAllocation(this, Currency::FromDouble(m.gInfinity_Redeem_Bal), QStringLiteral("Loyalty Balance"),
                                 refused);
    // A refused amount ends the click; Cancel only leaves this service out and goes on to the
    // next.
    if (refused) return;
    if (a) infinity = a->ToDouble();
  }
  // What is still to be paid after discounts, rounded up to cents; it caps the amounts taken
  // below.
  const Currency net = Currency::FromDouble(
      m.CeilRound_Up((CashForm->TheTotalSales - CashForm->DiscountTotal).ToDouble(), 2));
  // The cloud and ElectroLine balances: the balance, cut to the sale's net total.
  auto voucherAmount = [&](double balance) -> std::optional<double> {
    if (net <= Currency()) {
      platform::ShowMessage(QStringLiteral("Discount can not be applied - add more items to the sale"));
      return std::nullopt;
    }
    Currency amount = Currency::FromDouble(balance);
    // With a net of 65.50, a balance of 80 gives 65.50 and a balance of 30 gives 30.
    if (amount > net) amount = net;
    if (HasLine(*CashForm, kLoyaltyPoints)) {
      platform::ShowMessage(QStringLiteral("Loyalty Applied"));
      return std::nullopt;
    }
    return amount.ToDouble();
  };
  if (Do_Quelto_LoyaltyChecks && m.fLoyaltyActive && m.gQuelto_RedeemVoucher_Bal > 0) {
    quelto = voucherAmount(m.gQuelto_RedeemVoucher_Bal);
    // No amount means that the message has been shown, so nothing is applied, not even an Infinity
    // amount already entered.
    if (!quelto) return;
  }
  if (Do_EL_LoyaltyChecks && m.fElectroniclineActive && m.gEL_RedeemVoucher_Bal > 0 &&
      m.gEL_Voucher_Code == QLatin1String("Kestrova Loyalty Reward Voucher")) {
    el = voucherAmount(m.gEL_RedeemVoucher_Bal);
    if (!el) return;
  }
  if (Do_Vetro_LoyaltyChecks && m.fVetroLoyaltyActive && m.gVetroRedeem_Points_Bal > Currency()) {
    if (HasLine(*CashForm, kLoyaltyPoints)) {
      platform::ShowMessage(QStringLiteral("Loyalty Applied"));
      return;
    }
    vetro = AskAllocation(this, m.gVetroRedeem_Points_Bal, kLoyaltyPoints, refused);
    if (refused) return;
  }
  // From here on nothing refuses any more. A service without an amount keeps the value the main
  // form already holds.
  if (infinity) m.gInfinity_Redeem = *infinity;
  if (quelto) m.gQuelto_Redeem_Voucher = *quelto;
  if (el) m.gEL_Redeem_Voucher = *el;
  if (vetro) m.gVetroRedeem_Points = *vetro;
  QPointer<TfrmCustomerLoyalty> self(this);
  DoAppySale();
  // Prompting is on, and the voucher check is bypassed because the outside amounts count even with
  // no store voucher.
  if (!self || !ApplyTheVoucher(true, true) || !MainForm) return;
  // The amounts are read back from the main form, not from the locals, since DoAppySale has asked
  // the services again in between. The false marks a balance; DoVetroLoyaltyAdd passes true for a
  // voucher.
  MainForm->ApplyVetroLoyalty_Vetro(Do_Vetro_LoyaltyChecks, MainForm->gVetroRedeem_Points, false);
  MainForm->ApplyVetroLoyalty_Inf(Do_InfinityLoyaltyChecks, MainForm->gInfinity_Redeem, false);
  MainForm->Apply_Loyalty_EL(Do_EL_LoyaltyChecks, MainForm->gEL_Redeem_Voucher, false);
  MainForm->Apply_Loyalty_Quelto(Do_Quelto_LoyaltyChecks, MainForm->gQuelto_Redeem_Voucher, false,
                                 MainForm->gQuelto_Voucher_Type, MainForm->gQuelto_Voucher_Code);
  if (self) close();
}

// Takes a voucher or gift code and offers it to each active service in turn. Quelto and
// ElectroLine get the same code; Vetro asks for its own on a second keyboard.
void TfrmCustomerLoyalty::AdvGlowButton13Click() {
  if (!CashForm || CashForm->ProductsSold.isEmpty()) {
    platform::ShowMessage(QStringLiteral("First add products"));
    return;
  }
  // The first prompt uses the shared keyboard and gives up silently when there is none.
  if (!frmKeyboard) return;
  frmKeyboard->gSetValue = QStringLiteral("voucher\\gift code");
  frmKeyboard->setWindowTitle(QStringLiteral("Voucher"));
  if (frmKeyboard->ShowModal() != platform::mrOk) return;
  const QString code = frmKeyboard->Edit1->text().trimmed();
  QPointer<TfrmCustomerLoyalty> self(this);
  if (MainForm && MainForm->fLoyaltyActive && Do_Quelto_LoyaltyChecks) {
    TheLoyaltyNum = code;
    if (!AskService(TLoyaltyHooks::QueltoLoyalty, TheLoyaltyNum)) return;
  }
  if (MainForm && MainForm->fElectroniclineActive && Do_EL_LoyaltyChecks) {
    TheLoyaltyNum = code;
    if (!AskService(TLoyaltyHooks::ElectroLine, TheLoyaltyNum)) return;
  }
  if (!self || !MainForm || !MainForm->fVetroLoyaltyActive || !Do_Vetro_LoyaltyChecks) return;
  // One voucher per sale: a second is turned away before its code is asked for.
  if (HasLine(*CashForm, kLoyaltyVoucher)) {
    platform::ShowMessage(QStringLiteral("Voucher Applied"));
    return;
  }
  auto keyboard = std::make_unique<TfrmKeyboard>(this);
  keyboard->Edit1->clear();
  keyboard->setWindowTitle(kLoyaltyPoints);
  keyboard->lbInfo->setText(QStringLiteral("Voucher Code"));
  if (keyboard->ShowModal() != platform::mrOk) return;
  const QString voucher = keyboard->Edit1->text().trimmed();
  keyboard.reset();
  // Its reply handler puts the voucher on the sale through DoVetroLoyaltyAdd.
  MainForm->VetroLoyalty_Voucher(EDTCELL->text().trimmed(), voucher);
}

// Called when the Vetro voucher has been answered. There is no bypass here, but an empty store
// list still returns true, so the Vetro voucher is applied either way.
void TfrmCustomerLoyalty::DoVetroLoyaltyAdd() {
  QPointer<TfrmCustomerLoyalty> self(this);
  DoAppySale();
  if (!self || !ApplyTheVoucher(true, false) || !MainForm) return;
  MainForm->ApplyVetroLoyalty_Vetro(Do_Vetro_LoyaltyChecks, MainForm->gVetroRedeemVoucher, true);
  // ApplyTheVoucher may already have closed and freed the window.
  if (self) close();
}

// Connects the window's hooks to the code here. It has to run before the window is used: until
// then DoLocalSearch loads no vouchers, and AdvGlowButton6Click reports the forced apply step as
// not available.
void InstallLoyaltyVouchers() {
  TLoyaltyHooks::LoadVoucherDetail = [](TfrmCustomerLoyalty& f, int id, const QString& kind) {
    f.LoadVoucherDetail(id, kind);
  };
  TLoyaltyHooks::ApplyTheVoucher = [](TfrmCustomerLoyalty& f, bool prompt, bool bypass) {
    return f.ApplyTheVoucher(prompt, bypass);
  };
  TLoyaltyHooks::ApplyItems = [](TfrmCustomerLoyalty& f) { f.btnCheckClick(); };
  TLoyaltyHooks::ApplyLoyaltyAndContinue = [](TfrmCustomerLoyalty& f) { f.AdvGlowButton1Click(); };
  TLoyaltyHooks::DiscountVoucher = [](TfrmCustomerLoyalty& f) { f.AdvGlowButton13Click(); };
  TLoyaltyHooks::DoVetroLoyaltyAdd = [](TfrmCustomerLoyalty& f) { f.DoVetroLoyaltyAdd(); };
}
