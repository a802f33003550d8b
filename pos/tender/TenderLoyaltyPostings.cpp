/*
 * Carries a payment press through the loyalty services: redeeming a voucher at tender, loading
 * gift cards, and posting redeems and earnings before the sale completes. A request is started on
 * the main form, which shows its progress in a flag, so the code polls that flag with a
 * single-shot timer and goes on in a callback instead of blocking. The press is held by a ticket:
 * Resume(true) lets it go on, Resume(false) ends it, and a press that died meanwhile is dropped
 * without a Resume. Waiting objects live only through the shared pointers held by their timers and
 * callbacks. By-pass flags are kept per sales screen, so a Yes given in one press takes effect in
 * the next.
 */
#include "pos/tender/TenderLoyaltyPostings.h"

#include <QtCore/QHash>
#include <QtCore/QTimer>
#include <QtWidgets/QLabel>
#include <memory>

#include "platform/Dialogs.h"
#include "pos/core/MainUnit.h"
#include "pos/payments/LoyaltyAPI.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/sales/InfoU.h"
#include "pos/tender/LoyaltyTenderU.h"
#include "pos/tender/TenderModel.h"

using platform::Currency;

namespace tender {

namespace {

// These texts are compared exactly, case included, with the description or category of the sale's
// lines. A line stored under a changed text would no longer be found by the checks below.
const QString kPoints = QStringLiteral("Loyalty Points");
const QString kVoucher = QStringLiteral("Loyalty Voucher");
const QString kDiscount = QStringLiteral("Loyalty Discount");
const QString kCustom = QStringLiteral("CUSTOM DISCOUNT");

// A line of the sale with a quantity whose description (or, with byCategory, category) is one of names;
// loyaltyCard also takes a category "LOYALTY CARD" in any case.
bool HasLoyaltyLine(const TCashForm& cash, const QStringList& names, bool byCategory, bool loyaltyCard = false) {
  for (const auto& l : cash.ProductsSold) {
    // A line with zero or negative quantity does not count, so a loyalty line that was taken back
    // neither blocks a by-pass nor supports a redeem.
    if (l.Q_Array <= 0) continue;
    if (names.contains(l.P_DescArray) || (byCategory && names.contains(l.P_CatArray))) return true;
    if (loyaltyCard && l.P_CatArray.toUpper() == QLatin1String("LOYALTY CARD")) return true;
  }
  return false;
}

// Unlike HasLoyaltyLine, this matches a line whatever its quantity.
bool HasSerial(const TCashForm& cash, const QString& serial) {
  for (const auto& l : cash.ProductsSold)
    if (l.P_Serial_Num == serial) return true;
  return false;
}

// Stamps an entry with the sale and client it belongs to; an open table id of 17 gives the
// reference "OTID:17". It changes only the entry passed in, so a caller working on a copy must
// write it back if the sale's array needs the ids.
void Fill(TCashForm& cash, RSubmitData& e) {
  e.Tran_GUID = cash.opentable_ID_GUID;
  e.Ref_1 = "OTID:" + QString::number(cash.opentable_ID_Var);
  e.Ref_2 = "CID:" + QString::number(cash.gClientDetails.ClientID);
}

// Does nothing without a main form. The write itself can throw, which is why the catch blocks
// below wrap their calls to it in a second try.
void Log(const QString& service, const QString& method, const QString& text) {
  if (MainForm) MainForm->LogError(service, MainForm->The_UserID, method, text);
}

QString Plain(double v) { return QString::number(v, 'f', 2); }

// Waits for the cloud loyalty request of a press step to end, then hands its outcome on. The wait box
// shows what runs but does not hold the screen: the press goes on from the request's end.
class TCloudWait : public std::enable_shared_from_this<TCloudWait> {
public:
  TCloudWait(TTenderModel& m, const TPressTicket& t, std::function<void(bool)> then)
      : M(m), Ticket(t), Then(std::move(then)) {}
  // Polls once straight away, so when no request is running `then` is called before Start returns.
  // Callers therefore do nothing after Start that `then` depends on.
  static void Start(TTenderModel& m, const TPressTicket& t, const QString& text, std::function<void(bool)> then) {
    if (Info_Form) {
      Info_Form->lbUserInfo->setText(text);
      Info_Form->show();
    }
    std::make_shared<TCloudWait>(m, t, std::move(then))->Poll();
  }
  void Poll() {
    // A press that ended meanwhile (its form gone) takes nothing.
    if (!Ticket.Alive() || M.PressRunning() != Ticket.Press() || !MainForm) return;
    if (MainForm->fQueltoLoyaltyThread) {
      // The captured self is what keeps this object alive between polls; Start holds it only until
      // its first Poll returns.
      QTimer::singleShot(kPostingPollMs, [self = shared_from_this()] { self->Poll(); });
      return;
    }
    // Then often runs from a timer, where nothing above could catch an exception. It is turned
    // into a message and a Resume(false), so the press does not stay open.
    try {
      Then(MainForm->fLoyaltyRedeemSuccess);
    } catch (const std::exception& e) {
      const QString text = QStringLiteral("Loyalty: ") + QString::fromUtf8(e.what());
      // A failing log must not keep the message and the Resume below from happening.
      try {
        Log(QStringLiteral("Quelto"), QStringLiteral("Tender_Press"), text);
      } catch (const std::exception&) {
      }
      platform::ShowMessage(text);
      Ticket.Resume(false);
    }
  }
  TTenderModel& M;
  TPressTicket Ticket;
  std::function<void(bool)> Then;
};

// The gift cards of one press, loaded one after the other, each from the end of the one before.
class TGiftCardLoads : public std::enable_shared_from_this<TGiftCardLoads> {
public:
  // Loads is a copy of the sale's list, so the indexes carried from one callback to the next stay
  // valid whatever happens to fLoadArray meanwhile.
  TGiftCardLoads(TTenderModel& m, const TPressTicket& t, bool atTender)
      : M(m), Cash(m.Cash), Ticket(t), AtTender(atTender), Loads(m.Cash.fLoadArray) {}
  TTenderModel& M;
  TCashForm& Cash;
  TPressTicket Ticket;
  bool AtTender;
  const TLoyaltyRedeem Loads;

  // Starts at most one request per call and returns; its callback calls Next again with the
  // following index. With entries A, blank, C: Next(0) starts A, Next(1) skips the blank and
  // starts C, and Next(3) leaves the loop, clears the sale's list and finishes. A card that fails
  // is reported and the remaining ones are still tried.
  void Next(int index) {
    for (; index < Loads.size(); ++index) {
      RSubmitData e = Loads[index];
      if (e.Card_number.isEmpty()) continue;
      const Currency amount = CentsTextToAmount(e.Redeem_Amount);
      if (AtTender) {
        // At tender a card is loaded only for a positive amount and when its number is the serial
        // of a line of this sale; other entries are passed over silently.
        if (amount <= Currency() || !HasSerial(Cash, e.Card_number)) continue;
        Fill(Cash, e);
      } else if (M.TotalSale != amount) {
        platform::ShowMessage(QStringLiteral("Tender amount does not list requested load amount"));
        break;
      }
      // A request that did not start has no end to wait for, so the loop moves to the next card
      // itself.
      if (!MainForm->RedeemCard(QStringLiteral("loyaltyload"), e, true)) continue;
      auto self = shared_from_this();
      const QString card = e.Card_number;
      TCloudWait::Start(M, Ticket, "...Load Card " + card + " " + QString::number(amount.ToDouble(), 'f', 2),
                        [self, card, index](bool ok) {
                          if (ok) {
                            self->M.LoyaltyLoadSuccess = true;
                            self->M.fPaymentReference = card;
                          } else {
                            platform::ShowMessage(card + " could not be loaded");
                          }
                          self->Next(index + 1);
                        });
      return;
    }
    Cash.fLoadArray.clear();
    Done(M, AtTender, Ticket);
  }
  // What follows the loads, or takes their place when there are none.
  static void Done(TTenderModel& m, bool atTender, const TPressTicket& ticket) {
    // The reference returns to the loyalty card's number, and the tender list is rebuilt from the
    // model's current state before the press goes on.
    TCashForm& cash = m.Cash;
    m.fPaymentReference = cash.fLoyaltyBalance.cardNumber;
    m.TenderList = m.BuildTenderList();
    if (!atTender && cash.SaleState.Process_GiftCard_Payment != 0) {
      // Without a form callback the wish to close is left in the model as a flag.
      if (m.CloseForm) m.CloseForm();
      else m.CloseRequested = true;
    }
    ticket.Resume(true);
  }
};

// One PAY press's postings: the steps of the services in order, each going on from its service's end.
class TPostingRun : public std::enable_shared_from_this<TPostingRun> {
public:
  TPostingRun(TTenderModel& m, const TPressTicket& t) : M(m), Cash(m.Cash), Ticket(t) {}
  TTenderModel& M;
  TCashForm& Cash;
  TPressTicket Ticket;
  // Stays false until a step calls Mark, and is what the ticket is resumed with at the end. A
  // later failure does not take it back.
  bool Marked = false;
  QList<std::function<void()>> Services;
  int Next = 0;
  QString Current;

  RLoyaltyByPass& ByPass() { return LoyaltyByPass(Cash); }
  // Lists the active services in a fixed order: Vetro, cloud, ElectroLine, Infinity. The order
  // carries meaning, as a step may mark the sale or leave that to a later one, and Stop cuts off
  // those behind it.
  void Start() {
    TMainForm& f = *MainForm;
    // The run lives on in the waits that capture it; the list holds no reference to it.
    if (f.fVetroLoyaltyActive) Services << [this] { Vetro(); };
    if (f.fLoyaltyActive) Services << [this] { Cloud(); };
    if (f.fElectroniclineActive) Services << [this] { ElectroLine(); };
    if (f.fInfinityActive) Services << [this] { Infinity(); };
    GoOn();
  }
  // The completion of the sale, made once at the end.
  void Mark() { Marked = true; }
  void GoOn() {
    if (!Ticket.Alive() || !MainForm) return;
    if (Next >= Services.size()) return Finish();
    // Next is raised before the call, so inside a service LaterActive() asks about the services
    // after it, not about itself.
    Services[Next++]();
  }
  // Ends the run without the later services. What it means for the sale depends on Marked: after
  // Mark() the sale completes, without any mark it is held.
  void Stop() { Finish(); }
  // A failure after the sale was settled by an earlier step: said and logged, and the sale still completes.
  void Failed() {
    if (Marked) Log(Current, QStringLiteral("PostBeforeCompletion"), QStringLiteral("failed after the sale was settled"));
    Finish();
  }
  // The one place where the run resumes its ticket. Each path of a step has to end here, or in a
  // wait that leads here, or the press would hang.
  void Finish() {
    if (!Ticket.Alive()) return;
    Ticket.Resume(Marked);
  }
  bool LaterActive() const { return Next < Services.size(); }
  // A step that could not write its log row (the store went away): said and logged, and the run ends as a
  // failure, so the sale completes only when an earlier step settled it.
  void Guarded(const std::function<void()>& step) {
    // The ways into the steps pass through here: the start of the run and each timer callback. An
    // exception would otherwise leave a callback with the press still open.
    try {
      step();
    } catch (const std::exception& e) {
      const QString text = QStringLiteral("The loyalty posting could not be stored: ") + QString::fromUtf8(e.what());
      try {
        Log(Current, QStringLiteral("PostBeforeCompletion"), text);
      } catch (const std::exception&) {
      }
      platform::ShowMessage(text);
      Failed();
    }
  }
  // Runs `then` once busy() is false; nothing when the press is gone meanwhile.
  void WaitThen(std::function<bool()> busy, std::function<void()> then) {
    auto self = shared_from_this();
    if (!busy()) {
      then();
      return;
    }
    QTimer::singleShot(kPostingPollMs, [self, busy, then] {
      // The press or the main form has gone, so the run is dropped without a Resume, and its last
      // reference goes with this timer.
      if (!self->Ticket.Alive() || !MainForm) return;
      self->Guarded([&] { self->WaitThen(busy, then); });
    });
  }

  // --- Vetro ---
  void Vetro() {
    Current = QStringLiteral("Vetro");
    TMainForm& f = *MainForm;
    // A points or voucher line must be backed by a redeem amount on the main form. Without one the
    // sale would show a loyalty value that nothing redeems, so the run stops unmarked and the
    // cashier has to add the line again.
    if (HasLoyaltyLine(Cash, {kPoints}, false) && !(f.gVetroRedeem_Points > Currency())) {
      platform::ShowMessage(QStringLiteral("Please remove loyalty points and add it again"));
      return Stop();
    }
    if (HasLoyaltyLine(Cash, {kVoucher}, false) && !(f.gVetroRedeemVoucher > Currency())) {
      platform::ShowMessage(QStringLiteral("Please remove loyalty voucher and add it again"));
      return Stop();
    }
    if (ByPass().gVetro_ByPass) {
      if (HasLoyaltyLine(Cash, {kVoucher, kPoints}, false)) {
        platform::ShowMessage(QStringLiteral("To continue remove vetro loyalty points or vouchers applied."));
        return Stop();
      }
      // A by-passed Vetro marks the sale only when it is the last active service; otherwise the
      // decision is left to those that follow.
      if (!LaterActive()) Mark();
      return GoOn();
    }
    const Currency net =
        Currency::FromDouble(f.CeilRound_Up((Cash.TheTotalSales - Cash.DiscountTotal).ToDouble(), 2));
    // A negative net amount, as on a return, is settled without posting to Vetro. A net of exactly
    // 0.00 still goes on to the requests.
    if (net < Currency()) {
      Mark();
      return GoOn();
    }
    auto self = shared_from_this();
    auto busy = [] { return MainForm && MainForm->gVetroBussy; };
    auto ok = [] { return MainForm && MainForm->gVetroLoyaltySuccess; };
    // The answer to the by-pass question does not change this run, which ends through Failed()
    // either way. After a Yes the next press takes the by-pass branch above. The argument only
    // tells whether the failure is logged as a failed earn.
    auto fail = [self](bool earn) {
      if (earn) Log(QStringLiteral("Vetro"), QStringLiteral("Vetro"), QStringLiteral("Earn fail - skip over"));
      AskVetroByPass(self->Cash);
      self->Failed();
    };
    // Preset to true so that a request that never starts, and so never sets the flag, is not taken
    // for a failure.
    f.gVetroLoyaltySuccess = true;
    // A copy, captured by each step of the chain below, so the redeem, the member lookup and the
    // earn all use the same number.
    const QString cell = f.gVetroLoyaltyCell;
    // False means there is no redeem to wait for, and the sale just earns. On true the requests
    // run strictly in turn: redeem, confirm it, read the member again, earn. Each waits for the
    // busy flag to drop first, since they share that flag and the success flag.
    if (!f.VetroLoyalty_RedeemPoints(cell)) {
      f.VetroLoyalty_EarnPoints(cell);
      return WaitThen(busy, [self, ok, fail] { ok() ? self->VetroEarned() : fail(false); });
    }
    WaitThen(busy, [self, busy, ok, fail, cell] {
      if (!ok()) return fail(false);
      MainForm->Do_Loyalty_Confirm(MainForm->gVetroToken, QStringLiteral("vetro_redeem_loyalty"));
      self->WaitThen(busy, [self, busy, ok, fail, cell] {
        if (!ok()) return fail(false);
        MainForm->VetroLoyalty_GetMember(cell);
        self->WaitThen(busy, [self, busy, ok, fail, cell] {
          if (!ok()) return fail(false);
          MainForm->VetroLoyalty_EarnPoints(cell);
          self->WaitThen(busy, [self, ok, fail] { ok() ? self->VetroEarned() : fail(true); });
        });
      });
    });
  }
  // Reached from both the earn-only path and the redeem path. It confirms the earn and reads the
  // member again before handing on to the next service.
  void VetroEarned() {
    TMainForm& f = *MainForm;
    f.Do_Loyalty_Confirm(f.gVetroToken, QStringLiteral("vetro_earn_loyalty"));
    if (f.gVetroRedeemVoucher > Currency()) {
      if (!f.gVetroLoyaltySuccess) {
        AskVetroByPass(Cash);
        return Failed();
      }
      // Formatted once and written to the log row twice, always with two decimals: 50 becomes
      // "50.00".
      const QString value = Plain(f.gVetroRedeemVoucher.ToDouble());
      f.Insert_Loyalty_Log(Cash.opentable_ID_Var, f.gVetroVoucherCode, "vetroLoyalty", "vetro_redeem_voucher", "pending",
                           f.gVetroLoyaltyCell, f.gVetroLoyaltyMember, value, value, "Voucher redeemed",
                           "Voucher redeemed", QString());
    }
    auto self = shared_from_this();
    auto busy = [] { return MainForm && MainForm->gVetroBussy; };
    WaitThen(busy, [self, busy] {
      if (!MainForm->gVetroLoyaltySuccess) {
        AskVetroByPass(self->Cash);
        Log(QStringLiteral("Vetro"), QStringLiteral("Vetro"), QStringLiteral("Earn fail - skip over"));
        return self->Failed();
      }
      MainForm->VetroLoyalty_GetMember(MainForm->gVetroLoyaltyCell);
      self->WaitThen(busy, [self] {
        // A failed lookup here leaves the sale unmarked but does not end the run, so a following
        // service can still mark it.
        if (MainForm->gVetroLoyaltySuccess) self->Mark();
        self->GoOn();
      });
    });
  }

  // --- The cloud loyalty ---
  void Cloud() {
    Current = QStringLiteral("Quelto");
    TMainForm& f = *MainForm;
    // A by-pass cannot be combined with loyalty value already on the sale: nobody would redeem it,
    // so the cashier must take the lines off first.
    if (ByPass().gQuelto_ByPass) {
      if (HasLoyaltyLine(Cash, {kVoucher, kPoints}, false)) {
        platform::ShowMessage(QStringLiteral("To continue remove loyalty points or vouchers applied."));
        Log(QStringLiteral("Quelto"), QStringLiteral("Vetro"), QStringLiteral("remove quelto loyalty points"));
        return Stop();
      }
      return CloudEnd();
    }
    // Both a voucher code and a positive amount are needed for a redeem. Otherwise the cloud has
    // nothing to post and the step counts as done.
    if (f.gQuelto_Voucher_Code.isEmpty() || !(f.gQuelto_Redeem_Voucher > 0)) return CloudEnd();
    const QString code = f.gQuelto_Voucher_Code;
    // The voucher was looked up but no line of the sale carries its value any more. It is not
    // redeemed; an error row records that, and the sale completes without running the later
    // services.
    if (!HasLoyaltyLine(Cash, {kVoucher, kDiscount, kPoints}, true)) {
      Log(QStringLiteral("Quelto"), QStringLiteral("Redeem"), QStringLiteral("Loyalty not found. Please add again"));
      f.Insert_Loyalty_Log(Cash.opentable_ID_Var, code, "queltoLoyalty", "quelto_redeem_voucher", "error", code, {}, {},
                           {}, "Voucher redeemed", "Voucher redeemed", "Loyalty not found");
      Mark();
      return Stop();
    }
    RSubmitData e;
    e.Card_number = code;
    // The entry carries the amount in cents, so 25.50 stands in it as 2550 cents.
    e.Redeem_Amount = AmountToCentsText(Currency::FromDouble(f.gQuelto_Redeem_Voucher));
    e.CardType = f.gQuelto_Voucher_Type;
    e.Reversal = QStringLiteral("no");
    e.Gift = e.Voucher = e.Discount = e.Points = e.Change = QStringLiteral("0");
    // The amount goes into the one field that fits the card type and the others keep "0". For a
    // "Voucher" only e.Voucher is filled; a type not listed here leaves all of them at "0", with
    // the amount in Redeem_Amount alone.
    if (e.CardType == QLatin1String("Gift Card")) e.Gift = e.Redeem_Amount;
    else if (e.CardType == QLatin1String("Voucher")) e.Voucher = e.Redeem_Amount;
    else if (e.CardType == QLatin1String("Loyalty Card")) e.Points = e.Redeem_Amount;
    else if (e.CardType == QLatin1String("Discount Voucher")) e.Discount = e.Redeem_Amount;
    Fill(Cash, e);
    // Replaces whatever was listed, so the sale holds exactly the redeem being sent.
    Cash.fRedeemArray = {e};
    if (!f.RedeemCard(QStringLiteral("loyaltyredeem"), e, false)) return Stop();
    if (Info_Form) {
      Info_Form->lbUserInfo->setText(QStringLiteral("...Process Loyalty"));
      Info_Form->show();
    }
    auto self = shared_from_this();
    WaitThen([] { return MainForm && MainForm->fQueltoLoyaltyThread; }, [self] {
      // A successful redeem settles the sale and ends the run, so ElectroLine and Infinity do not
      // post for it.
      if (MainForm->fLoyaltyRedeemSuccess) {
        self->Mark();
        return self->Stop();
      }
      // The entry is taken back so that the sale does not keep a redeem that did not go through.
      self->Cash.fRedeemArray.clear();
      platform::ShowMessage(QStringLiteral("The redeem transaction was not successfull"));
      self->Failed();
    });
  }
  // Leaves the mark to ElectroLine when that service is active, because it may still hold the
  // sale, for example when it is by-passed with voucher lines present. A mark set here would let
  // the sale complete in spite of that.
  void CloudEnd() {
    if (!MainForm->fElectroniclineActive) Mark();
    GoOn();
  }

  // --- ElectroLine ---
  void ElectroLine() {
    Current = QStringLiteral("Electronicline");
    TMainForm& f = *MainForm;
    if (ByPass().gEL_ByPass) {
      if (HasLoyaltyLine(Cash, {kVoucher, kPoints}, false)) {
        platform::ShowMessage(QStringLiteral("To continue remove loyalty points or vouchers applied."));
        Log(QStringLiteral("Electronicline"), QStringLiteral("Vetro"), QString());
        return Stop();
      }
      Mark();
      return GoOn();
    }
    const QString cell = f.gEL_LoyaltyCell;
    // No member number was given, so there is nobody to redeem or earn for, and the sale goes on.
    if (cell.isEmpty()) {
      Mark();
      return GoOn();
    }
    auto self = shared_from_this();
    auto busy = [] { return MainForm && MainForm->gEL_Bussy; };
    // A sale either redeems or earns here: with a voucher amount set, EL_EarnPoints is not called
    // for it.
    if (f.gEL_Redeem_Voucher > 0) {
      if (!HasLoyaltyLine(Cash, {kVoucher, kPoints}, true)) {
        Log(QStringLiteral("Electronicline"), QStringLiteral("Redeem"), QStringLiteral("Loyalty not found. Please add again"));
        f.Insert_Loyalty_Log(Cash.opentable_ID_Var, cell, "electronicline", "el_redeem_voucher", "error", cell, {}, {},
                             {}, "Voucher redeemed", "Voucher redeemed", "Loyalty not found");
        Mark();
        return Stop();
      }
      // A request that does not start (a credit note) has not failed.
      f.gEL_Success = true;
      f.EL_RedeemPoints(cell);
      return WaitThen(busy, [self, cell] {
        TMainForm& m = *MainForm;
        if (m.gEL_Success)
          m.Insert_Loyalty_Log(self->Cash.opentable_ID_Var, cell, "electronicline", "el_redeem_voucher", "complete",
                               cell, {}, Plain(m.gEL_Redeem_Voucher), Plain(m.gEL_RedeemVoucher_Bal),
                               "Voucher redeemed", "Voucher redeemed", m.gEL_Voucher_Code);
        self->ElectroLineEnd(cell);
      });
    }
    // A sale with a loyalty or custom discount earns nothing.
    if (HasLoyaltyLine(Cash, {kVoucher, kCustom, kPoints}, true)) {
      Mark();
      return Stop();
    }
    f.gEL_Success = true;
    f.EL_EarnPoints(cell);
    WaitThen(busy, [self, cell] { self->ElectroLineEnd(cell); });
  }
  // Marks the sale whatever the outcome. A failed request only leaves a log entry and a pending
  // row, and never keeps the cashier from finishing.
  void ElectroLineEnd(const QString& cell) {
    TMainForm& f = *MainForm;
    if (!f.gEL_Success) {
      Log(QStringLiteral("Electronicline"), QStringLiteral("EL_EarnPoints"), QStringLiteral("Earn fail - skip over"));
      // The main form's housekeeping sends it again.
      f.Insert_Loyalty_Log(Cash.opentable_ID_Var, cell, "electronicline", "EL_EarnPoints", "pending", cell, {}, {}, {},
                           "Earn Points", "Earn Points", "fail - retry");
    }
    Mark();
    GoOn();
  }

  // --- Infinity ---
  void Infinity() {
    Current = QStringLiteral("Infinity");
    TMainForm& f = *MainForm;
    if (HasLoyaltyLine(Cash, {kPoints}, false) && !(f.gInfinity_Redeem > 0)) {
      Log(QStringLiteral("Infinity"), QStringLiteral("Vetro"), QStringLiteral("loyalty points and add it again"));
      return Failed();
    }
    // This check is wider than those of the other services: a line in the category "LOYALTY CARD"
    // also blocks the by-pass.
    if (ByPass().gInfinity_ByPass && HasLoyaltyLine(Cash, {kVoucher, kPoints}, false, true)) {
      platform::ShowMessage(QStringLiteral("To continue remove infinity loyalty or vouchers applied."));
      Log(QStringLiteral("Infinity"), QStringLiteral("Vetro"), QStringLiteral("remove infinity loyalty"));
      return Failed();
    }
    auto self = shared_from_this();
    auto busy = [] { return MainForm && MainForm->gInfinityBussy; };
    // On success the sale is marked and the next service runs. On failure the by-pass is offered
    // for a later press, and the sale completes only if an earlier service had already marked it.
    auto after = [self](bool ok) {
      if (ok) {
        self->Mark();
        return self->GoOn();
      }
      AskInfinityByPass(self->Cash);
      self->Failed();
    };
    // Listed gift cards take the place of redeeming and earning: a sale that loads cards does
    // neither at Infinity.
    if (!Cash.fLoadArray.isEmpty()) return GiftLoad(0, false);
    const QString card = f.gInfinityCard;
    // A request that does not start (a credit note) has not failed.
    f.gInfinitySuccess = true;
    // Redeeming comes first and excludes earning. With a card and a redeem of 20 only the redeem
    // is sent; with the same card and 0 the sale earns. No card, or a by-pass, marks the sale
    // without a request.
    if (!card.isEmpty() && !ByPass().gInfinity_ByPass && f.gInfinity_Redeem > 0) {
      f.InfinityLoyalty_RedeemPoints(card, f.gInfinity_Redeem);
      return WaitThen(busy, [after] { after(MainForm->gInfinitySuccess); });
    }
    if (!card.isEmpty() && !ByPass().gInfinity_ByPass) {
      f.InfinityLoyalty_EarnPoints(card);
      return WaitThen(busy, [after] { after(MainForm->gInfinitySuccess); });
    }
    Mark();
    GoOn();
  }
  // Loads one card per call and calls itself again from the end of the wait. `loaded` tells
  // whether an earlier card went through, which separates "all done" from "none matched". With a
  // blank entry, a card on the sale and a card not on it, GiftLoad(0, false) loads entry 1, then
  // GiftLoad(2, true) runs off the end and marks the sale.
  void GiftLoad(int index, bool loaded) {
    const TLoyaltyRedeem loads = Cash.fLoadArray;
    while (index < loads.size() &&
           (loads[index].Card_number.isEmpty() || !HasSerial(Cash, loads[index].Card_number)))
      ++index;
    if (index >= loads.size()) {
      if (loaded) {
        Mark();
        return GoOn();
      }
      platform::ShowMessage(QStringLiteral("Gift load item not found"));
      return Failed();
    }
    RSubmitData e = loads[index];
    Fill(Cash, e);
    // Both `loads` and `e` are copies, so the stamped entry has to be written back for the sale to
    // hold its references.
    Cash.fLoadArray[index] = e;
    // The entry holds cents; the service takes the amount itself.
    MainForm->gInfinitySuccess = true;
    MainForm->InfinityLoyalty_GiftLoad(e.Card_number, CentsTextToAmount(e.Redeem_Amount).ToDouble());
    auto self = shared_from_this();
    WaitThen([] { return MainForm && MainForm->gInfinityBussy; }, [self, index] {
      // The first failure ends the loading; the cards after it are not tried.
      if (!MainForm->gInfinitySuccess) {
        AskInfinityByPass(self->Cash);
        return self->Failed();
      }
      self->GiftLoad(index + 1, true);
    });
  }
};

}  // namespace

// Returns the screen's record, creating it with default flags on first use. Use the reference at
// once rather than keeping it, as adding another screen's record may move this one.
RLoyaltyByPass& LoyaltyByPass(TCashForm& cash) {
  // One record per sales screen, gone with it.
  static QHash<const TCashForm*, RLoyaltyByPass> flags;
  // Must come before the lookup below, which inserts the key: that way the cleanup is connected
  // once per screen. Without the cleanup a new screen at the same address would inherit the old
  // one's by-pass flags.
  if (!flags.contains(&cash))
    QObject::connect(&cash, &QObject::destroyed, [key = &cash] { flags.remove(key); });
  return flags[&cash];
}

bool AskVetroByPass(TCashForm& cash) {
  // The slip details are cleared whichever answer is given; only a Yes sets the flag and returns
  // true.
  cash.gSlipInfo = RSlipInfo();
  if (platform::MessageDlg(QStringLiteral("Vetro Loyalty Error. Would you like to bypass Vetro for now?"),
                           platform::MsgType::Confirmation, platform::mbYesNo) != platform::mrYes)
    return false;
  LoyaltyByPass(cash).gVetro_ByPass = true;
  return true;
}

bool AskInfinityByPass(TCashForm& cash) {
  cash.gSlipInfo = RSlipInfo();
  if (platform::MessageDlg(QStringLiteral("Infinity Loyalty Error. Would you like to bypass Infinity for now?"),
                           platform::MsgType::Confirmation, platform::mbYesNo) != platform::mrYes)
    return false;
  LoyaltyByPass(cash).gInfinity_ByPass = true;
  return true;
}

void TTenderLoyaltyPostings::RedeemAtTender(TTenderModel& m, const TPressTicket& ticket) {
  TCashForm& cash = m.Cash;
  if (!MainForm || cash.fRedeemArray.isEmpty()) return ticket.Resume(true);
  QString& field = m.Fields[tVoucher].Text;
  // The cashier emptied the voucher field, so the redeem that was looked up is dropped and the
  // press goes on without it.
  if (field.trimmed().isEmpty()) {
    cash.fRedeemArray.clear();
    return ticket.Resume(true);
  }
  Fill(cash, cash.fRedeemArray[0]);
  // Text that does not parse counts as a mismatch. With a lookup total of 50, "50.00" passes while
  // "40" or "abc" clears the field and the entry, recalculates and ends the press. Without a
  // lookup form the total to match is zero.
  const std::optional<Currency> typed = Currency::Parse(field.trimmed());
  const Currency tendered = frmLoyaltyTender ? frmLoyaltyTender->Model.gTotalTendred : Currency();
  if (!typed || *typed != tendered) {
    platform::ShowMessage(QStringLiteral("Voucher value does not match Loyalty lookup"));
    field.clear();
    cash.fRedeemArray.clear();
    m.RecalcTenderTotals();
    return ticket.Resume(false);
  }
  const RSubmitData entry = cash.fRedeemArray[0];
  if (!MainForm->RedeemCard(QStringLiteral("loyaltyredeem"), entry, true)) return ticket.Resume(false);
  // The model is captured by reference, which holds because TCloudWait calls this only after
  // finding the ticket alive.
  TCloudWait::Start(m, ticket, QStringLiteral("...Process redeem"), [&m, ticket](bool ok) {
    if (ok) return ticket.Resume(true);
    m.Fields[tVoucher].Text.clear();
    m.Cash.fRedeemArray.clear();
    // The totals are worked out after the field is cleared, so the failed voucher no longer counts
    // as paid.
    m.RecalcTenderTotals();
    platform::ShowMessage(QStringLiteral("The redeem transaction was not successfull"));
    ticket.Resume(false);
  });
}

void TTenderLoyaltyPostings::LoadGiftCards(TTenderModel& m, bool atTender, const TPressTicket& ticket) {
  // Only the cloud service loads cards here, and it empties the list at the end. When it is off
  // the list is left as it is, and the Infinity step of the posting run can still find it.
  if (MainForm && MainForm->fLoyaltyActive && !m.Cash.fLoadArray.isEmpty())
    return std::make_shared<TGiftCardLoads>(m, ticket, atTender)->Next(0);
  TGiftCardLoads::Done(m, atTender, ticket);
}

void TTenderLoyaltyPostings::PostBeforeCompletion(TTenderModel& m, const TPressTicket& ticket) {
  if (!MainForm) return ticket.Resume(false);
  // The run must be owned by a shared pointer, because its waits call shared_from_this(). This
  // pointer ends with the function; from then on a pending wait alone keeps the run alive.
  auto run = std::make_shared<TPostingRun>(m, ticket);
  run->Guarded([&] { run->Start(); });
}

}  // namespace tender
