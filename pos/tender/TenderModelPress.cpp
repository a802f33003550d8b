// PAY and Enter: routing the sale to a cash sale, a client sale or a client payment, the checks of the
// PAY press, the save and the one hand-off to the completion; closing the form.
#include <QtSql/QSqlQuery>
#include <QtWidgets/QLabel>

#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "pos/core/MainUnit.h"
#include "pos/documents/SlipText.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/sales/KeyboardU.h"
#include "pos/tender/TenderModel.h"
#include "pos/tender/TenderOptionU.h"
#include "pos/tender/TenderServices.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "shared/GlobalFunctionsU.h"
#include "pos/core/RegistrySettings.h"

using platform::Currency;

namespace tender {

// The hooks start empty, so each caller tests before calling. Without SettleFuel, ClientLink or
// ReceiveClientPayment the cashier is told that the step is not available; without Acc_StatusOk or
// PrintPayOutSlip the step is simply skipped.
std::function<void(TTenderModel&, const QString&)> TTenderHooks::SettleFuel;
std::function<bool(TTenderModel&, bool)> TTenderHooks::ClientLink;
std::function<std::optional<QString>(int, int)> TTenderHooks::Acc_StatusOk;
std::function<bool(TTenderModel&, const QString&, bool, QString&)> TTenderHooks::ReceiveClientPayment;
std::function<void(TTenderModel&, Currency, const QString&, bool)> TTenderHooks::PrintPayOutSlip;

namespace {

// A tender of exactly this amount still passes without a question; only more asks the cashier to
// confirm.
const Currency kConfirmAbove = Currency(100000);
// The most a tender may exceed the sale total; anything above it is refused outright.
const Currency kMostChange = Currency(9999999);

}  // namespace

// The model pointer is raw, so the weak reference is tested first: it expires when the model is
// destroyed, and the pointer must not be followed after that.
void TPressTicket::Resume(bool goOn) const {
  if (fAlive.expired() || !fModel) return;
  fModel->Resume(fPress, goOn);
}

// Taking a ticket also marks the running press as waiting, and PAY then stays disabled until the
// ticket answers. Take one only to hand it to a step that will call Resume on it. Outside a press
// the ticket carries 0, which Resume ignores.
TPressTicket TTenderModel::Ticket() {
  TPressTicket t;
  t.fAlive = fAlive;
  t.fModel = this;
  t.fPress = fPress;
  fWaiting = fPress != 0;
  return t;
}

// PayEnabled is the lock against a second press while one runs or waits. Press numbers only count
// up, so a late ticket of press 3 cannot match press 4.
bool TTenderModel::BeginPress() {
  if (!PayEnabled) return false;
  PayEnabled = false;
  fPress = ++fPressCount;
  fWaiting = false;
  Notify();
  return true;
}

void TTenderModel::EndPress() {
  fPress = 0;
  fWaiting = false;
  PayEnabled = true;
  Notify();
}

// Handles three moments of an answer: while the step is still running, after it returned with a
// rest to run, and after the final hand-over, where no rest is stored and going on means
// completing the sale.
void TTenderModel::Resume(int press, bool goOn) {
  // Only the press that is waiting takes the answer; a late answer of an earlier press is dropped.
  if (press == 0 || press != fPress || !fWaiting) return;
  fWaiting = false;
  // The step is still on the call stack, so its answer is only noted here; StepThen runs the rest
  // once the step has returned.
  if (fInStep) {
    fAnswer = goOn;
    return;
  }
  if (fRest) {
    // The rest is moved out and the member cleared before it runs, because the rest may itself
    // call StepThen and store the next one there.
    const std::function<void()> rest = std::move(fRest);
    fRest = nullptr;
    if (goOn) Guarded([&] { return rest(), true; });
    // The rest may have begun another wait, and then the press must stay open for that answer.
    // After a stop or a failure nothing waits and PAY is enabled again.
    if (!fWaiting) EndPress();
    return;
  }
  if (goOn) DoDone();
  EndPress();
}

// Runs a step that may answer at once or later, so callers need only one way of writing what
// follows. An answer given during the step is picked up here; a later one arrives through Resume,
// which runs the stored rest. After a stop nothing more runs, and the caller finds fWaiting false
// and ends the press.
void TTenderModel::StepThen(const std::function<void(const TPressTicket&)>& step, std::function<void()> rest) {
  fRest = std::move(rest);
  fAnswer.reset();
  fInStep = true;
  try {
    step(Ticket());
  } catch (...) {
    // The step failed before it could answer, so the wait is undone; otherwise PAY would stay
    // disabled. The exception goes on to the caller.
    fInStep = false;
    fRest = nullptr;
    fWaiting = false;
    throw;
  }
  fInStep = false;
  // No answer yet: the step's ticket goes on later.
  if (!fAnswer) return;
  const bool goOn = *fAnswer;
  fAnswer.reset();
  // Cleared before the call, since the rest can start a further step with its own rest.
  const std::function<void()> then = std::move(fRest);
  fRest = nullptr;
  if (goOn) then();
}

// Returns the work's own result, or false after a failure, so a false alone does not tell a
// refusal from an error. The caller still has to end the press.
bool TTenderModel::Guarded(const std::function<bool()>& work) {
  try {
    return work();
  } catch (const std::exception& e) {
    QString text = QString::fromUtf8(e.what());
    // A server that went away is said so; the connection opens again at the next press.
    if (dmDBConnection) {
      TFDConnection& c = dmDBConnection->QueltoDBConnection;
      if (c.DropIfLost() || c.LinkLost()) text = QString::fromLatin1(kLostLinkMessage) + QStringLiteral(" Please try again.");
    }
    if (MainForm) MainForm->LogError(text + QStringLiteral(" Tender"), -1, "Tender_Press");
    platform::MessageDlg(text, platform::MsgType::Error, platform::mbOK);
    return false;
  }
}

void TTenderModel::DoDone() { TTenderServices::Completion->Do_Done(*this); }

// The account counts as chosen by an amount, by the focus or by the selected line, so PAY starts a
// client sale even when no amount was typed yet.
bool TTenderModel::AccountTenderInUse() const {
  return !Fields[tAccount].Text.trimmed().isEmpty() || Focus == tAccount || ItemIndex == ListPosition(tAccount);
}

// Picks one route, tested in this order: a client payment, a gift card payment, an account tender,
// then an ordinary sale. Methods called from here find a press already running and do not begin or
// end one of their own.
void TTenderModel::Pay_ButtonClick() {
  if (!BeginPress()) return;
  Guarded([this] {
    // The routes below judge by the totals, so these are brought in line with the fields first.
    RecalcTenderTotals();
    if (Cash.SaleState.Process_ClientPayment > 0) {
      ProcessClientPayment();
    } else if (Cash.SaleState.Process_GiftCard_Payment > 0) {
      // Loading the cards is all the work of a gift card payment, so the rest is empty and the
      // answer just ends the press.
      StepThen([this](const TPressTicket& t) { TTenderServices::Loyalty->LoadGiftCards(*this, false, t); }, [] {});
    } else if (AccountTenderInUse()) {
      ClientSale = false;
      if (!Fields[tAccount].ReadOnly) StartClientSale();
    } else {
      RouteSale(false);
    }
    return true;
  });
  // While a step waits the press stays open, and Resume ends it when the answer comes.
  if (!fWaiting) EndPress();
}

// Follows PAY except for the account test: a sale that is neither a client nor a gift card payment
// goes straight to RouteSale.
void TTenderModel::CompleteFromEdit(TTender t) {
  if (Fields[t].ReadOnly) return;
  if (!BeginPress()) return;
  Guarded([this] {
    RecalcTenderTotals();
    if (Cash.SaleState.Process_ClientPayment > 0) ProcessClientPayment();
    else if (Cash.SaleState.Process_GiftCard_Payment > 0)
      StepThen([this](const TPressTicket& t) { TTenderServices::Loyalty->LoadGiftCards(*this, false, t); }, [] {});
    else RouteSale(true);
    return true;
  });
  if (!fWaiting) EndPress();
}

void TTenderModel::AccountEnter() {
  ClientSale = false;
  if (Fields[tAccount].ReadOnly) return;
  if (!BeginPress()) return;
  // The press is begun here and not in StartClientSale, so a failure in its checks or the client
  // picker is caught and PAY is enabled again.
  Guarded([this] { return StartClientSale(); });
  if (!fWaiting) EndPress();
}

// The Client setting and a reopened sale let the sale's client decide, and without a client it is
// a cash sale. AllCash is looked at only after that, and the cashier is asked when neither settles
// it.
void TTenderModel::RouteSale(bool fromEdit) {
  if (RegReadBool(platform::Registry(), "CReg", "Client") || Cash.Re_open) {
    if (Cash.gClientDetails.ClientID == 0) {
      Tender_Press();
    } else {
      ClientSale = true;
      StartClientSale();
    }
    return;
  }
  if (RegReadBool(platform::Registry(), "CReg", "AllCash")) {
    Tender_Press();
    return;
  }
  switch (ShowTenderOption()) {
    case 1: Tender_Press(); break;
    case 2:
      ClientSale = true;
      if (fromEdit || !Fields[tAccount].ReadOnly) StartClientSale();
      break;
    default: break;
  }
}

// Uses a chooser the sales screen already has, or creates one that lives only for this question.
int TTenderModel::ShowTenderOption() {
  TTenderOptionForm* chooser = nullptr;
  for (platform::Form* f : Cash.SatelliteForms)
    if (auto* c = qobject_cast<TTenderOptionForm*>(f)) chooser = c;
  std::unique_ptr<TTenderOptionForm> own;
  if (!chooser) {
    own = std::make_unique<TTenderOptionForm>(&Cash);
    chooser = own.get();
  }
  // A chooser that is used again still holds its last answer, so the flags are cleared before it
  // is shown.
  chooser->CashFlag = chooser->ClientFlag = chooser->CancelFlag = false;
  chooser->ShowModal();
  if (chooser->CancelFlag) return 0;
  if (chooser->CashFlag) return 1;
  if (chooser->ClientFlag) return 2;
  // Closing the chooser without a choice counts as cancelling.
  return 0;
}

// True means the press must stop: an amount was typed with no type chosen for it. The amount is
// removed, so the totals have to be worked out again.
bool TTenderModel::UserTenderWithoutType() {
  if (Fields[tUser].Text.trimmed().isEmpty() || !UserTenderName.trimmed().isEmpty()) return false;
  platform::ShowMessage(QStringLiteral("Select a tender type"));
  Fields[tUser].Text.clear();
  RecalcTenderTotals();
  return true;
}

bool TTenderModel::CheckEmailAddress(const QString& text) {
  const QString address = text.trimmed();
  // An e-mail address is optional; only one that is filled in and malformed stops the press.
  if (address.isEmpty() || !IsInvalidEmail(address)) return true;
  platform::ShowMessage(QStringLiteral("Email address is not valid"));
  return false;
}

// Shared by the cash sale and the client sale; false stops either before anything is saved.
bool TTenderModel::CheckPaymentReferences() {
  if (!(MainForm && MainForm->fQ2BActive) && RegReadBool(platform::Registry(), "CReg", "CC_Prompt") &&
      platform::MessageDlg(QStringLiteral("Is the tender type amount correct?"), platform::MsgType::Confirmation,
                           platform::mbYesNo) != platform::mrYes)
    return false;
  const auto ask = [](const char* setting, const char* caption, const char* prompt, const char* blank,
                      QString& field) {
    if (!RegReadBool(platform::Registry(), "CReg", setting)) return true;
    QString value = field;
    // Cancelling the prompt keeps the earlier value and lets the press go on; only confirming a
    // blank one stops it.
    if (!platform::Dialogs::Instance().InputQuery(QString::fromLatin1(caption), QString::fromLatin1(prompt), value))
      return true;
    if (value.trimmed().isEmpty()) {
      platform::ShowMessage(QString::fromLatin1(blank));
      return false;
    }
    field = value;
    return true;
  };
  if (!ask("Ref_TID", "Reference TID", "Enter Terminal ID ", "TID can not be blank", fRef_TID)) return false;
  if (!ask("Ref_BankName", "Bank Name", "Enter Bank Name ", "Bank Name can not be blank", fRef_BankName)) return false;
  if (!ask("Ref_Section", "Section", "Enter Section ", "Section can not be blank", fRef_Section)) return false;
  if (!RegReadBool(platform::Registry(), "CReg", "ForcePayReference")) return true;
  // With this setting a reference is asked for only when a voucher amount is typed or the voucher
  // line is selected.
  if (RegReadBool(platform::Registry(), "CReg", "FPRef_VoucherOnly") && Fields[tVoucher].Text.trimmed().isEmpty() &&
      ItemIndex != ListPosition(tVoucher))
    return true;
  // The main form's prompt refuses a reference already used on another sale.
  fPaymentReference = MainForm ? MainForm->GetpaymentReference(fPaymentReference, Cash.opentable_ID_Var) : QString();
  // An empty reference stops the press, whether the prompt gave none or there is no main form to
  // ask.
  return !fPaymentReference.isEmpty();
}

// True does not mean that the sale is paid. Several refusals in PressSteps return true as well,
// and so does a press that is still waiting for the loyalty services.
bool TTenderModel::Tender_Press() {
  // The client picker's "Next" presses on its own; PAY and Enter press within their own press.
  const bool own = fPress == 0;
  if (own && !BeginPress()) return true;
  const bool result = Guarded([this] { return PressSteps(); });
  if (own && !fWaiting) EndPress();
  return result;
}

// Runs the checks that need no saved data and ends by starting the loyalty steps; the save follows
// in PressAfterGiftCards. A refusal here leaves the sale unsaved and the form open, except when
// there is no total, which closes the form.
bool TTenderModel::PressSteps() {
  bool result = true;
  fPagePrintType.clear();
  if (!FormVisible) return result;

  if (!CheckEmailAddress(edt_Mail.toLower().trimmed())) return result;
  // A discount larger than the sale is refused: 50.00 off against a total of 40.00 stops here.
  if (Cash.DiscountTotal > Currency() && Cash.TheTotalSales.Rounded(2) < Cash.DiscountTotal) {
    platform::ShowMessage(QStringLiteral("Discount is not allowed"));
    return result;
  }
  if (UserTenderWithoutType()) return result;
  fPayMentTypeString.clear();
  if (MainForm && MainForm->Read_CReg_ID() == 0) {
    MainForm->ShowProgramOptionForm();
    return result;
  }
  if (!CheckPaymentReferences()) return result;
  C_Flag = true;

  if (MainForm && MainForm->fCashGuard && !TTenderServices::CashRecycler->StartOfPress(*this)) return false;
  if (MainForm && MainForm->fInnerTActie && !gMultiTender && !Fields[tCard].Text.trimmed().isEmpty() &&
      !TTenderServices::CardTerminal->CardTyped(*this))
    return false;
  // Asked again because the device steps above receive the whole model and can change its fields.
  if (UserTenderWithoutType()) return result;

  if (TotalSale > kConfirmAbove &&
      platform::MessageDlg(QStringLiteral("Continue?"), platform::MsgType::Confirmation, platform::mbYesNo) !=
          platform::mrYes)
    return false;
  const Currency total = SaleTotal();
  if (TotalSale - total > kMostChange) {
    platform::ShowMessage(QStringLiteral("Tender amount is not allowed"));
    return false;
  }
  gCHANGELabel = QStringLiteral("CHANGE");
  if (SaleTotalBlank()) {
    platform::ShowMessage(QStringLiteral("No total available"));
    if (CloseForm) CloseForm();
    else CloseRequested = true;
    return result;
  }
  // With a forced tender amount an empty tender is not filled in automatically, but a sale whose
  // total is zero still goes on.
  if (TotalSale.IsZero() && !total.IsZero() && (MainForm ? MainForm->ForceTenderAmount() : false)) return result;
  if (TotalSale.IsZero() && !AutoTender(total, result)) return result;
  if (UserTenderWithoutType()) return result;

  // Read after the automatic tender, which may just have filled the cash field.
  const bool noCash = Fields[tCash].Text.trimmed().isEmpty();
  // Money above the total without any cash is a tip, not change: a card amount of 110.00 on 100.00
  // is stopped here when tips are prevented.
  if (TableChange > Currency() && noCash && (MainForm ? MainForm->Prevent_Tip() : false)) {
    platform::ShowMessage(QStringLiteral("You are not allowed to give change on this tender type"));
    return result;
  }
  if (Fields[tCard].Text == QLatin1String("error")) {
    platform::MessageDlg(QStringLiteral("EFT card payment error."), platform::MsgType::Error, platform::mbOK);
    return false;
  }
  gCHANGELabel = noCash ? QStringLiteral("TIP") : QStringLiteral("CHANGE");
  // A shortfall of one cent is enough to refuse, as with 149.99 on 150.00. For a negative total
  // the same test holds: -50.00 tendered on -50.00 passes.
  if (TotalSale < total) {
    platform::ShowMessage(QStringLiteral("The Tendered Amount Is Not Enough!"));
    Focus = kNoFocus;
    Notify();
    return false;
  }

  // The voucher used as tender and the gift cards sold may wait for the cloud; the press goes on from there.
  StepThen([this](const TPressTicket& t) { TTenderServices::Loyalty->RedeemAtTender(*this, t); }, [this] {
    // Built only after the voucher step, which works on the same model and may change the tender
    // fields the words are taken from.
    TenderList = BuildTenderList();
    StepThen([this](const TPressTicket& t) { TTenderServices::Loyalty->LoadGiftCards(*this, true, t); },
             [this] { PressAfterGiftCards(); });
  });
  return result;
}

// Runs once the gift cards are loaded, possibly long after PAY was pressed. Leaving before
// HandOver means no completion, and the press then ends with the form open. Its return value is
// not used by the step that calls it.
bool TTenderModel::PressAfterGiftCards() {
  bool result = true;
  fChange = ChangeEdit;
  if (Cash.gCreditDetails.CreditFlag && Fields[tAccount].Text.trimmed().isEmpty()) LocateCreditClientTrans();
  // A refusal by the cash recycler stops the press before the drawer opens and the sale is saved.
  if (MainForm && MainForm->fCashGuard && !TTenderServices::CashRecycler->Pay(*this)) return false;
  TTenderServices::Completion->ReceiptChoice(*this);

  Cash.update();
  if (Cash.Menue_Panel) f_Menue_Panel_Cap = Cash.Menue_Panel->text();
  if (MainForm && MainForm->ShowPole()) MainForm->setPoleInfo(QStringLiteral("CHANGE"), ChangeEdit);
  OpenDrawers();

  try {
    SlipText = std::make_unique<TSlipText>(Cash);
    // The company heads the slip; a stored slip without it cannot be reprinted. A lost server is met at the
    // save point below, not here.
    try {
      if (MainForm) SlipText->CompanyName = MainForm->Get_CompInfo(QStringLiteral("Company"));
    } catch (const std::exception&) {
    }
    // A slip that cannot be built is reported and the press goes on, but a lost connection is
    // passed up to Guarded, since the save below could not work either.
    SlipText->MakeSlip(false);
  } catch (const ELinkLost&) {
    throw;
  } catch (const std::exception& e) {
    if (MainForm) MainForm->LogError(QStringLiteral("Make slip error ") + e.what(), -1, "Tender_Press");
    platform::ShowMessage(QStringLiteral("Make slip error"));
  }
  TTenderServices::Completion->SlipTexts(*this, false);

  // The save point. A sale that could not be stored is not handed on as paid: the form stays open and
  // PAY can be pressed again. Its stock leaves with the completion, in the same unit as the closing
  // state and the payments, so a refusal of a later step leaves the sale saved, open and on the shelves.
  if (Cash.gCreditDetails.CreditFlag && Cash.gCreditDetails.CreditLink_OTID != 0) Cash.SplitCreditFlag = true;
  try {
    if (!Cash.addProduct(false, false)) return false;
  } catch (const std::exception& e) {
    platform::MessageDlg(QStringLiteral("Please inform the vendor of this error: ") + QString::fromUtf8(e.what()),
                         platform::MsgType::Error, platform::mbOK);
    if (MainForm) MainForm->LogError(QString::fromUtf8(e.what()) + QStringLiteral(" Update products error"), -1, "Tender_Press");
    return false;
  }
  Cash.UpdateTableFlag = false;
  try {
    // The sale is already stored at this point, so a failure to send the orders is logged and does
    // not stop the payment.
    Cash.OrdersSendAndUpdate();
  } catch (const std::exception& e) {
    if (MainForm) MainForm->LogError(QString::fromUtf8(e.what()) + QStringLiteral(" printer error"), -1, "Tender_Press");
  }
  // From here FormCloseQuery lets the form close even when the sale was saved on opening the
  // tender.
  gCloseFlag = true;

  try {
    Save_SlipDetail(Cash.opentable_ID_Var, DetailMemo);
    // One row, the sale's slip details, commits alone.
    if (MainForm) MainForm->CommitWork();
  } catch (const std::exception& e) {
    // Takes back the unfinished write so that a later commit on the main transaction cannot carry
    // it along. The payment itself goes on without the details.
    if (dmDBConnection) dmDBConnection->MainTransaction.Rollback();
    if (MainForm) MainForm->LogError(QStringLiteral("Error save slip detail ") + e.what(), -1, "Tender_Press");
    platform::ShowMessage(QStringLiteral("Error save slip detail"));
  }
  TTenderServices::Completion->SlipTexts(*this, true);

  if (MainForm && MainForm->fFuel_Ulvvar_Active) {
    try {
      // Every pump transaction on the sale is settled, not only the first.
      QSqlQuery q = ExecSql(dmDBConnection->QueltoDBConnection.Db(),
                            "select f.ILF_TRANSACTIONID from OPENTABLETEMP o join INT_FUEL f on "
                            "f.ILF_OPENTABLEID = o.OPENTABLEID where o.OPENTABLEID = ? and "
                            "coalesce(f.ILF_STATUS, '') <> 'complete' order by f.ILF_ID",
                            {Cash.opentable_ID_Var});
      // The ids are read out before any is settled, so the hook does not run while the query is
      // still being stepped through.
      QStringList ids;
      while (q.next()) ids << q.value(0).toString();
      if (!ids.isEmpty() && !TTenderHooks::SettleFuel) ServiceNotAvailable(QStringLiteral("Fuel settlement"));
      else
        for (const QString& id : ids) TTenderHooks::SettleFuel(*this, id);
    } catch (const std::exception& e) {
      // The sale is stored already, so a failed settlement is logged and the hand-over still
      // follows.
      if (MainForm) MainForm->LogError(QStringLiteral("Fuel settlement: ") + e.what(), -1, "Tender_Press");
    }
  }

  HandOver();
  return result;
}

// For a press without a tendered amount: the sale total goes into the field of the selected line.
// True lets the press go on; on false it stops and returns result, which stays true unless a
// branch here sets it to false.
bool TTenderModel::AutoTender(Currency total, bool& result) {
  TotalSale = TotalSale_NoCash = total;
  const QString totalText = Cash.ToTalEdit ? Cash.ToTalEdit->text().trimmed() : QString();
  // Odd lines other than 17 and a missing selection belong to no type. No field is filled for
  // them, and the totals set above stand.
  const bool blankRow = ItemIndex < 0 || ItemIndex > 17 || (ItemIndex % 2 == 1 && ItemIndex != 17);
  if (!blankRow) {
    const TTender row = *TenderAt(ItemIndex);
    if (row == tCash) {
      if (Fields[tCash].ReadOnly) return false;
      // This runs the recalculation, which replaces the totals assigned at the top with those read
      // from the fields.
      SetFieldText(tCash, totalText);
      TotalSale_NoCash = Currency();
    } else if (row == tCard && MainForm && MainForm->fInnerTActie && !gMultiTender && !TotalSale.IsZero()) {
      // The approved amount, not the sale total, goes into the field. If the terminal approves
      // 110.00 on 100.00, the recalculation finds 10.00 over, which is shown as a tip.
      const std::optional<Currency> approved = TTenderServices::CardTerminal->GetCardPayment(*this, total);
      if (!approved) {
        Focus = kNoFocus;
        result = false;
        Notify();
        return false;
      }
      QString text = approved->Format(2);
      text.replace(QLatin1Char('.'), lDesimal);
      SetFieldText(tCard, text);
      ChangeEdit = Symbol() + TableChange.Format(2);
    } else if (row == tVoucher && MainForm && MainForm->fLoyaltyActive) {
      // While cloud loyalty is active a voucher is not filled in with the sale total; the cashier
      // has to type its amount.
      platform::ShowMessage(QStringLiteral("Please enter tender amount"));
      Focus = kNoFocus;
      result = false;
      Notify();
      return false;
    } else {
      if (Fields[row].ReadOnly) return false;
      SetFieldText(row, totalText);
    }
  }
  // A refund shows as nothing received and money to give back: a total of -50.00 gives an amount
  // of 0.00 and a change of 50.00.
  if (TotalSale < Currency()) {
    Amount_Edit = Symbol() + Currency().Format(2);
    ChangeEdit = Symbol() + (-TotalSale).Format(2);
  } else {
    if (TableChange <= Currency()) {
      gCHANGELabel = QStringLiteral("CHANGE");
      ChangeEdit = Symbol() + Currency().Format(2);
    } else {
      gCHANGELabel = QStringLiteral("TIP");
      ChangeEdit = Symbol() + TableChange.Format(2);
    }
    Amount_Edit = Symbol() + TotalSale.Format(2);
  }
  Notify();
  return true;
}

// A user without the access right gets no drawer and no message. A drawer that fails to open is
// logged and does not hold up the sale.
void TTenderModel::OpenDrawers() {
  if (!MainForm || !MainForm->DrawFlag) return;
  if (!MainForm->CheckAccess(43, MainForm->The_UserID, false)) return;
  // The drawer opens for cash only: a sale paid without cash puts nothing in it and takes nothing out.
  if (Fields[tCash].Text.trimmed().isEmpty()) return;
  bool opened = false;
  try {
    opened = MainForm->OpenDrawer();
    // The call stands before opened so that the user's drawer is tried even when the first one
    // failed.
    opened = MainForm->Open_User_Drawer() && opened;
  } catch (const std::exception&) {
    opened = false;
  }
  if (!opened) MainForm->LogError(QStringLiteral("opening of cash drawer"), -1, "Tender_Press");
}

// The last act of a press whose sale is saved. Going on through the ticket leads Resume to DoDone;
// a stop ends the press with the sale stored but not completed.
void TTenderModel::HandOver() {
  // The fiscal service comes before loyalty, and ZRA before FIRS when both are active. With either
  // one active the loyalty posting is not started from here.
  if (MainForm && (MainForm->ZAR_Active || MainForm->FIRS_Active)) {
    TTenderServices::Fiscal->SendSale(*this, MainForm->ZAR_Active ? QStringLiteral("ZRA") : QStringLiteral("FIRS"),
                                      Ticket());
    return;
  }
  if (!MainForm || !(MainForm->fVetroLoyaltyActive || MainForm->fElectroniclineActive || MainForm->fInfinityActive ||
                     MainForm->fLoyaltyActive)) {
    // No service has to answer, so no ticket is taken; the press does not wait, and its caller
    // ends it.
    DoDone();
    return;
  }
  TTenderServices::Loyalty->PostBeforeCompletion(*this, Ticket());
}

// A failed look-up is logged and counts as not found, so it does not stop the credit note.
bool TTenderModel::LocateCreditClientTrans() {
  CreditClientTransFound = false;
  try {
    QSqlQuery q = ExecSql(dmDBConnection->QueltoDBConnection.Db(),
                          "select first 1 CLIENTID from CLIENTTRANS where OPENTABLEID = ?",
                          {Cash.gCreditDetails.CreditLink_OTID});
    CreditClientTransFound = q.next();
  } catch (const std::exception& e) {
    if (MainForm) MainForm->LogError(QStringLiteral("Credited invoice look-up: ") + e.what(), -1, "Tender_Press");
  }
  return CreditClientTransFound;
}

// Checks the client sale and then opens the client picker. It joins a press that is already
// running and begins its own only when there is none.
bool TTenderModel::StartClientSale() {
  const bool own = fPress == 0;
  if (own && !BeginPress()) return false;
  const auto steps = [this]() -> bool {
    // A reference, not a copy: the title and e-mail read after the picker are those of the client
    // the sale has by then.
    const RClientDetails& client = Cash.gClientDetails;
    const bool accountInUse = Focus == tAccount || ItemIndex == ListPosition(tAccount);
    if (!Cash.gCreditDetails.CreditFlag && client.ClientID != 0 && TTenderHooks::Acc_StatusOk) {
      const std::optional<QString> refusal = TTenderHooks::Acc_StatusOk(client.ClientID, Cash.opentable_ID_Var);
      // A refused account matters only when the sale is to go on the account; the client may still
      // pay in another way.
      if (refusal && accountInUse) {
        platform::ShowMessage(*refusal);
        return false;
      }
    }
    if (!CheckPaymentReferences()) return false;
    if (!CheckEmailAddress(edt_Mail.trimmed())) return false;
    C_Flag = true;
    // An account amount gives no change: 120.00 on a sale of 100.00 leaves 20.00 over and is
    // refused.
    if (!Fields[tAccount].Text.trimmed().isEmpty() && TableChange > Currency()) {
      platform::ShowMessage(QStringLiteral("Amount tendred in account field is to big"));
      return false;
    }
    if (!Fields[tUser].Text.trimmed().isEmpty() && UserTenderName.trimmed().isEmpty()) {
      platform::ShowMessage(QStringLiteral("Select a tender type"));
      Fields[tUser].Text.clear();
      RecalcTenderTotals();
      return false;
    }
    if (Cash.gCreditDetails.CreditFlag && Cash.gCreditDetails.CreditLink_OTID == 0) {
      platform::ShowMessage(QStringLiteral("Credit note must link to client invoice"));
      return false;
    }
    if (!TTenderHooks::ClientLink) {
      TMainForm::ScreenNotAvailable(QStringLiteral("Client sale"));
      return false;
    }
    const bool ok = TTenderHooks::ClientLink(*this, client.ClientID != 0);
    if (Cash.Tipe_Label) Cash.Tipe_Label->setText(client.TempTitle);
    edt_Mail = client.Client_Email.trimmed().toLower();
    Notify();
    return ok;
  };
  const bool result = steps();
  if (own && !fWaiting) EndPress();
  return result;
}

// Books money received from or paid back to a client, with no sale to complete. Every check comes
// before the booking, and a refusal leaves the form open with its amounts.
void TTenderModel::ProcessClientPayment() {
  if (!Fields[tAccount].Text.trimmed().isEmpty()) {
    platform::ShowMessage(QStringLiteral("Account tender type is not accepted"));
    return;
  }
  if (TotalSale.IsZero()) {
    platform::ShowMessage(QStringLiteral("Please enter amount"));
    return;
  }
  if (TotalSale > Currency(9000000)) platform::ShowMessage(QStringLiteral("Large amount"));
  // Exactly 10000 passes without a question. Above 9000000 the cashier sees the notice first and
  // is then still asked to confirm.
  if (TotalSale > Currency(10000) &&
      platform::MessageDlg(QStringLiteral("Continue?"), platform::MsgType::Confirmation, platform::mbYesNo) !=
          platform::mrYes)
    return;
  QString reference;
  {
    TfrmKeyboard keyboard(&Cash);
    keyboard.setWindowTitle(QStringLiteral("Reference"));
    // Cancelling the keyboard leaves the reference empty and does not stop the payment.
    if (keyboard.ShowModal() == platform::mrOk) reference = keyboard.Edit1->text();
  }
  // The value 2 marks a payment back to the client; it turns the booking's debit flag off and the
  // receipt's credit flag on.
  const bool refund = Cash.SaleState.Process_ClientPayment == 2;
  if (!TTenderHooks::ReceiveClientPayment) {
    TMainForm::ScreenNotAvailable(QStringLiteral("Receive client payments"));
    return;
  }
  QString summary;
  if (!TTenderHooks::ReceiveClientPayment(*this, reference, !refund, summary)) return;
  // The receipt is made from the summary the booking returned, so it lists the amounts as they
  // were booked.
  const RClientPaymentReceipt receipt = ClientPaymentReceipt(summary);
  if (TTenderHooks::PrintPayOutSlip) TTenderHooks::PrintPayOutSlip(*this, receipt.Total, receipt.Description, refund);
  if (MainForm && MainForm->DrawFlag && MainForm->CheckAccess(43, MainForm->The_UserID, false)) {
    bool opened = false;
    try {
      opened = MainForm->OpenDrawer();
      // As in OpenDrawers, the second drawer is tried even when the first failed. Here the drawer
      // does not depend on a cash amount.
      opened = MainForm->Open_User_Drawer() && opened;
    } catch (const std::exception&) {
    }
    if (!opened) MainForm->LogError(QStringLiteral("opening of cash drawer"), -1, "ProcessClientPayment");
  }
  if (CloseForm) CloseForm();
  else CloseRequested = true;
}

// When the sale was saved on opening the tender, the form may not close until a press has got past
// the save and set gCloseFlag. A client payment and a gift card payment in progress together lift
// that rule.
bool TTenderModel::FormCloseQuery() {
  const bool bothInProgress =
      Cash.SaleState.Process_ClientPayment > 0 && Cash.SaleState.Process_GiftCard_Payment > 0;
  if (!bothInProgress && Cash.gSaveOnShowTender && !gCloseFlag) {
    platform::ShowMessage(QStringLiteral("Please close the sale"));
    return false;
  }
  return true;
}

void TTenderModel::FormClose(int screenWidth, int screenHeight) {
  // A press that starts after this, for instance from the client picker, finds the form hidden and
  // does nothing.
  FormVisible = false;
  platform::Registry reg;
  // A position is remembered only if it is above zero and more than 200 short of the screen's far
  // edge: on a width of 1920, 1719 is stored and 1720 is not. Otherwise the earlier stored value
  // remains.
  if (Left > 0 && Left < screenWidth - 200) reg.WriteInteger(QStringLiteral("CReg"), QStringLiteral("TenderLeft"), Left);
  if (Top > 0 && Top < screenHeight - 200) reg.WriteInteger(QStringLiteral("CReg"), QStringLiteral("TenderTop"), Top);
  Cash.StartTheCashReg();
  // A read-only refresh: the tender's writes committed in their units.
  if (MainForm) MainForm->CommitWork();
}

}  // namespace tender
