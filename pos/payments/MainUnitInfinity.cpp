// The main form's side of the Infinity rewards service: card look-up, reward, redemption and gift load of
// the sale, their log rows and slip text, the discount line, and the day-end upload.
#include <QtSql/QSqlQuery>
#include <QtWidgets/QLabel>
#include <cmath>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/documents/SlipFieldFeed.h"
#include "pos/loyalty/CustomerLoyaltyU.h"
#include "pos/payments/InfinityLoyalty.h"
#include "pos/payments/LoyaltyLog.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/settings/SelectDateU.h"
#include "shared/FDConnection.h"

namespace {

// Card type of the log rows written for a card request; the day-end row carries an empty one.
const QString kCardType = QStringLiteral("infinityLoyalty");

// Whole cents as text: two decimals with every separator removed (9.5 gives "950").
QString RedeemCentsText(double pRedeem) {
  // Both separators are removed, so the result does not depend on grouping: 1234.5 becomes
  // "123450" whether or not the thousands are marked.
  QString text = platform::Currency::FromDouble(pRedeem).Format(2);
  return text.remove(QLatin1Char(',')).remove(QLatin1Char('.'));
}

// A balance text as a number; 0 when empty or no number.
double BalanceValue(const QString& text) {
  try {
    return loyaltylog::AmountOfText(text).ToDouble();
  } catch (const std::exception&) {
    return 0;
  }
}

// An amount for the log's number columns: a balance the service sent that is no number is logged as 0, so
// that the row itself is not lost.
QString LogAmount(const QString& text) {
  try {
    // Called only for its exception. The number is thrown away and a readable text is logged
    // exactly as the service sent it.
    loyaltylog::AmountOfText(text);
    return text;
  } catch (const std::exception&) {
    return QStringLiteral("0");
  }
}

}  // namespace

R_Inf_Token_Auth TMainForm::Infinity_Auth() const {
  // Built anew from the settings for each request, so changed credentials apply from the next one.
  R_Inf_Token_Auth auth;
  auth.SourceID = QStringLiteral("INF");
  auth.UserName = fInfinityAuth.User;
  auth.Password = fInfinityAuth.Password;
  auth.Merch_ID = fInfinityAuth.Merch;
  auth.StoreCode = fInfinityAuth.Store;
  return auth;
}

void TMainForm::Infinity_Start(const QString& pKind, const R_Inf_Member& pMember,
                               const T_Loyalty_Inf_POS_Items& pItems, const T_Loyalty_Inf_DayEnd& pDayEnd) {
  // Raised before the start because Infinity_Terminate lowers it. The checks belong to the
  // callers, as a refused request must not leave the flag up.
  gInfinityBussy = true;
  // If the form is gone when the answer arrives, the guarded pointer is null and the answer is
  // dropped.
  QPointer<TMainForm> self(this);
  gInfinityThread = T_Loyalty_Infinity::Start(Infinity_Auth(), pMember, theApplocation + QStringLiteral("temp/"),
                                              pKind, pItems, pDayEnd, [self](T_Loyalty_Infinity& t) {
                                                if (self) self->Infinity_Terminate(t);
                                              });
}

namespace {

R_Inf_Member NewMember(const QString& pCardNumber) {
  R_Inf_Member member;
  member.card_number = pCardNumber;
  // Filled with today's date, so it says nothing about the customer.
  member.dob = platform::Clock::Date();
  member.ILO_ID_ECHO = 0;
  return member;
}

}  // namespace

void TMainForm::Infinity_GetMember(const QString& pSearch) {
  // Credit notes are not checked here, and no CashForm is needed: a look-up does not touch the
  // sale.
  if (pSearch.trimmed().isEmpty() || !fInfinityActive) return;
  gInfinityCard = pSearch;
  Infinity_Start(QStringLiteral("GetBalance"), NewMember(pSearch), {}, {});
}

void TMainForm::InfinityLoyalty_RedeemPoints(const QString& pCardNumber, double pRedeem) {
  if (pCardNumber.trimmed().isEmpty() || !CashForm || CashForm->gCreditDetails.CreditFlag || !fInfinityActive)
    return;
  // The lines are read before anything is remembered or started. If that fails, gInfinityCard
  // keeps its value and the busy flag stays down.
  T_Loyalty_Inf_POS_Items items;
  R_Inf_Member member = NewMember(pCardNumber);
  try {
    Infinity_POS_Items(items);
  } catch (const std::exception& e) {
    // The sale's lines could not be read (the store went away): nothing is redeemed.
    gInfinitySuccess = false;
    platform::ShowMessage(QStringLiteral("Infinity: ") + QString::fromUtf8(e.what()));
    return;
  }
  gInfinityCard = pCardNumber;
  member.redeem.redeem_amount = RedeemCentsText(pRedeem);
  // InfinityOutcome takes this number from the reply's member record to tie the log row to the
  // sale.
  member.redeem.InvNumber = QString::number(CashForm->opentable_ID_Var);
  // The token comes from the last look-up that was accepted, so a GetBalance has to be answered
  // before a redemption.
  member.confirmToken = gInfinityToken;
  Infinity_Start(QStringLiteral("Redeem"), member, items, {});
}

void TMainForm::InfinityLoyalty_EarnPoints(const QString& pCardNumber) {
  if (pCardNumber.trimmed().isEmpty() || !CashForm || CashForm->gCreditDetails.CreditFlag || !fInfinityActive)
    return;
  T_Loyalty_Inf_POS_Items items;
  // Reading the lines can throw, since company, user and till are fetched on the way. Without them
  // no reward is requested.
  try {
    Infinity_POS_Items(items);
  } catch (const std::exception& e) {
    gInfinitySuccess = false;
    platform::ShowMessage(QStringLiteral("Infinity: ") + QString::fromUtf8(e.what()));
    return;
  }
  gInfinityCard = pCardNumber;
  // An earn request carries neither amount nor token: the sale lines and the invoice number are
  // all it adds to the card.
  R_Inf_Member member = NewMember(pCardNumber);
  member.redeem.InvNumber = QString::number(CashForm->opentable_ID_Var);
  Infinity_Start(QStringLiteral("Reward"), member, items, {});
}

void TMainForm::InfinityLoyalty_GiftLoad(const QString& pCardNumber, double pGiftLoad) {
  if (pCardNumber.trimmed().isEmpty() || !CashForm || CashForm->gCreditDetails.CreditFlag || !fInfinityActive)
    return;
  R_Inf_Member member = NewMember(pCardNumber);
  // User and till names are fetched inside the try because a failed read must end in a message,
  // not leave this method.
  try {
    member.redeem.User = DoneBy(The_UserID, false);
    member.redeem.POSTerminal = QStringLiteral("Creg_") + QString::number(Read_CReg_ID());
  } catch (const std::exception& e) {
    gInfinitySuccess = false;
    platform::ShowMessage(QStringLiteral("Infinity: ") + QString::fromUtf8(e.what()));
    return;
  }
  member.redeem.InvNumber = QString::number(CashForm->opentable_ID_Var);
  member.redeem.UserID = QString::number(The_UserID);
  // Written with infinity::General and not as whole cents like a redemption, so the two
  // conversions must not be swapped.
  member.redeem.giftload_amount = infinity::General(pGiftLoad);
  // A gift load goes out without sale lines; the sale is named only by its invoice number.
  Infinity_Start(QStringLiteral("GiftLoad"), member, {}, {});
}

void TMainForm::ApplyVetroLoyalty_Inf(bool pDoChecks, double pAmount, bool pVoucher) {
  // Zero, negative amounts and NaN all fail this test, so no empty discount line is added.
  if (!pDoChecks || !fInfinityActive || !(pAmount > 0) || !CashForm) return;
  // The ElectroLine code finds reward lines by these same texts, so they have to match its
  // constants.
  const QString name = pVoucher ? QStringLiteral("Loyalty Voucher") : QStringLiteral("Loyalty Points");
  CashForm->Add_Loyalty_Discount(pAmount, 0, name, -1, name, 1, false, QString(), QString());
}

void TMainForm::Infinity_POS_Items(T_Loyalty_Inf_POS_Items& pItems) {
  // Emptied first, so a missing sale screen gives an empty list. Reading the sale's values below
  // can throw, and the callers catch that.
  pItems.clear();
  if (!CashForm) return;
  const TCashForm& cash = *CashForm;
  using infinity::Fixed2;
  // The sale's values, the same on every line.
  R_POS_Inf_Item sale;
  // Company, till and user are read once into this template. Each line starts as a copy of it, so
  // the reads are not repeated per line.
  sale.SupplierName = Get_CompInfo(QStringLiteral("Company"));
  // The total after discount goes into both fields: 300 with 20 discount is sent as 280 in each.
  // It is the order's figure, not the line's.
  sale.order_total = sale.gross_order_total =
      Fixed2(CeilRound_Up((cash.TheTotalSales - cash.DiscountTotal).ToDouble(), 2));
  sale.order_VAT = Fixed2(cash.Table_Vat);
  sale.order_reference = QString::number(cash.opentable_ID_Var);
  sale.order_date = cash.opentable_INVDate;
  sale.order_Drawer = QStringLiteral("Creg_") + QString::number(Read_CReg_ID());
  sale.order_Discount = Fixed2(CeilRound_Up(cash.DiscountTotal.ToDouble(), 2));
  sale.order_GUID = cash.opentable_ID_GUID;
  sale.order_TenderType = QStringLiteral("Cash");
  sale.order_UID = QString::number(The_UserID);
  sale.order_User = DoneBy(The_UserID, false);
  sale.order_VatPer = infinity::General(Per_Vat);
  for (const RProductDetails& l : cash.ProductsSold) {
    const double price = GetDiscountP(l.P_RealRetail, l.P_Discount, 1);
    // VAT is taken out only when the line was sold with VAT, marked exactly "yes". Where PExclVAT
    // turns 115 into 100, the VAT below is 15; on other lines both prices are equal and the VAT is
    // 0.
    const double excl = l.P_SoldWith_VAT_Array == QLatin1String("yes") ? PExclVAT(price, 1) : price;
    R_POS_Inf_Item item = sale;
    item.code = l.P_SCode;
    item.description = l.P_DescArray;
    item.quantity = QString::number(l.Q_Array);
    item.price = Fixed2(price);
    item.cost = Fixed2(l.P_CostArray);
    item.VatInc = l.P_SoldWith_VAT_Array;
    item.ProductID = QString::number(l.PID_Array);
    item.price_excl = Fixed2(excl);
    item.Category = l.P_CatArray;
    item.VAT = Fixed2(price - excl);
    pItems.append(item);
  }
}

namespace {

// The outcome table of a finished request: state, log row, message box, and the loyalty screen's label.
void InfinityOutcome(TMainForm& form, T_Loyalty_Infinity& pSender) {
  using infinity::SlipTextFromReply;
  using infinity::StripBreakTags;
  // One copy of the reply serves all branches. Which of its texts counts depends on the request:
  // customerMsg for a look-up, printMsg for a gift load, gMessage for a reward or redemption.
  const R_Inf_Response r = pSender.SystemResponse();
  const QString& kind = pSender.gRequestType;
  const QString& message = pSender.gMessage;
  const bool success = pSender.gSuccess;
  // A request that got no readable answer carries no message of the service; the cashier still needs one.
  const QString shown = message.isEmpty() ? QStringLiteral("Infinity: the service gave no answer. Try again.") : message;
  // Set before the branches, since a look-up that needs a supervisor takes it back to false
  // further down.
  form.gInfinitySuccess = success;
  const auto log = [&](const QString& tranType, const QString& points, const QString& balance, const QString& ref1) {
    // Stays false for a look-up and for an invoice number that is not a number; both are logged
    // under sale 0.
    bool ok = false;
    const int sale = kind == QLatin1String("GetBalance") ? 0 : r.member.redeem.InvNumber.toInt(&ok);
    // Texts are cut to their columns, so that a long token or name cannot cost the row.
    try {
      // The status follows the request's own success, so a card that needs an override is still
      // logged as "complete". A failed insert is only written to the error log, and the cashier
      // still gets the message.
      form.Insert_Loyalty_Log(ok ? sale : 0, r.token.left(60), kCardType, tranType,
                         success ? QStringLiteral("complete") : QStringLiteral("error"), r.member.card_number.left(30),
                         (r.member.first_name + QLatin1Char(' ') + r.member.last_name).trimmed().left(50), points,
                         LogAmount(balance), ref1.left(250), QString(), QString());
    } catch (const std::exception& e) {
      form.LogError(QStringLiteral("Infinity log: ") + QString::fromUtf8(e.what()), -1,
                    QStringLiteral("Infinity_Terminate"));
    }
  };
  const QString zero = QStringLiteral("0");
  QString operatorText;
  if (kind == QLatin1String("GetBalance")) {
    if (success) {
      operatorText = r.operatorMsg;
      // The service answered, but the card may not be used yet. The flag goes back to false, and
      // this answer's token and balance are not taken over.
      if (r.reqOverride.toLower() == QLatin1String("true")) {
        platform::ShowMessage(QStringLiteral("Supervisor need to override this card to continue"));
        form.gInfinitySlip.comment = QStringLiteral("Card now allowed or active");
        form.gInfinitySuccess = false;
      } else {
        form.gInfinitySlip.comment = SlipTextFromReply(r.customerMsg);
        form.gInfinityToken = r.token;
        // A balance that is no number counts as 0, so nothing can be offered for redemption from
        // it.
        form.gInfinity_Redeem_Bal = BalanceValue(r.balance.balance);
      }
      log(QStringLiteral("infinity_getbalance"), zero, r.balance.balance, StripBreakTags(r.customerMsg));
    } else {
      operatorText = message;
      // The loyalty screen shows the request's message, while the log keeps the service's print
      // text.
      log(QStringLiteral("infinity_getbalance"), zero, zero, SlipTextFromReply(r.printMsg));
    }
  } else if (kind == QLatin1String("Reward")) {
    // Fills only an empty slip text, so the text of an earlier look-up, redemption or gift load on
    // this sale is kept. Those others overwrite it.
    if (success && form.gInfinitySlip.comment.isEmpty()) form.gInfinitySlip.comment = SlipTextFromReply(message);
    // The day-end upload selects its sales by this transaction type and the status "complete".
    // Changing either text here would leave sales out of the upload.
    log(QStringLiteral("infinity_reward"), zero, zero, StripBreakTags(message));
    if (!success) platform::ShowMessage(shown);
  } else if (kind == QLatin1String("Redeem")) {
    // A redemption replaces the look-up's text, so the slip shows the result and not the earlier
    // balance message.
    if (success) form.gInfinitySlip.comment = SlipTextFromReply(message);
    log(QStringLiteral("infinity_redeem"), r.redeem.redeem_amount, zero, StripBreakTags(message));
    if (!success) platform::ShowMessage(shown);
  } else if (kind == QLatin1String("GiftLoad")) {
    if (success) form.gInfinitySlip.comment = SlipTextFromReply(r.printMsg);
    // On failure the print text gives way to the message, so the log row holds the reason.
    log(QStringLiteral("infinity_giftload"), r.redeem.giftload_amount, zero,
        StripBreakTags(success ? r.printMsg : message));
    if (!success) platform::ShowMessage(shown);
  } else if (kind == QLatin1String("DayEnd")) {
    if (success) {
      try {
        // Written without the log helper because a day end has no card, member or sale. Only a
        // successful upload leaves a row.
        form.Insert_Loyalty_Log(0, QString(), QString(), QStringLiteral("DayEnd"), QStringLiteral("complete"),
                                QString(), QString(), zero, zero, QString(), QString(), QString());
      } catch (const std::exception& e) {
        form.LogError(QStringLiteral("Infinity log: ") + QString::fromUtf8(e.what()), -1,
                      QStringLiteral("Infinity_Terminate"));
      }
    } else {
      platform::ShowMessage(shown);
    }
  }
  // Only a look-up sets operatorText; the other requests report through the slip or a message box.
  if (frmCustomerLoyalty && frmCustomerLoyalty->lb_Info)
    frmCustomerLoyalty->lb_Info->setText(frmCustomerLoyalty->lb_Info->text() + QStringLiteral(" \n") +
                                         SlipTextFromReply(operatorText));
}

}  // namespace

void TMainForm::Infinity_Terminate(T_Loyalty_Infinity& pSender) {
  // Lowers the busy flag when the handler ends, even after an exception, and only once the outcome
  // is stored. Callers waiting on the flag then read finished values.
  struct TClearBusy {
    bool& flag;
    ~TClearBusy() { flag = false; }
  } clearBusy{gInfinityBussy};
  // The handler never fails: it runs from the thread's end, with nobody above it to catch.
  try {
    InfinityOutcome(*this, pSender);
  } catch (const std::exception& e) {
    LogError(QStringLiteral("Infinity: ") + QString::fromUtf8(e.what()), -1, QStringLiteral("Infinity_Terminate"));
  }
}

void TMainForm::InfinityDayEnd(bool pPromptDate, QDateTime pStartDate, QDateTime pEndDate, int pFloatID) {
  if (!fInfinityActive) return;
  if (pPromptDate) {
    TSelectDateForm picker(this);
    // On cancel, or when either date is invalid, the period passed in stays in force and the
    // upload goes on.
    if (picker.ShowModal() != platform::mrCancel && picker.StartDate.isValid() && picker.EndDate.isValid()) {
      pStartDate = picker.StartDate;
      pEndDate = picker.EndDate;
    }
  }
  T_Loyalty_Inf_DayEnd rows;
  try {
    Infinity_DayEnd_Rows(rows, pStartDate, pEndDate, pFloatID);
  } catch (const std::exception& e) {
    // Without the store's answer no batch is sent: a partial one would leave sales out.
    platform::ShowMessage(QStringLiteral("Infinity day end: the sales could not be read. ") +
                          QString::fromUtf8(e.what()));
    return;
  }
  // The batch concerns no single card, so the member is empty. A period without rewarded sales
  // still starts the request, with an empty list.
  Infinity_Start(QStringLiteral("DayEnd"), R_Inf_Member(), {}, rows);
}

void TMainForm::Infinity_DayEnd_Rows(T_Loyalty_Inf_DayEnd& pRows, const QDateTime& pStartDate,
                                     const QDateTime& pEndDate, int pFloatID) {
  // The caller's list is emptied first and filled only after the unit has ended, so an exception
  // leaves it empty and not half filled.
  pRows.clear();
  // A sale is found through its log row from InfinityOutcome: a completed reward with a real sale
  // number. Both ends of the period are included, and the card comes from the log row.
  const QString part = QStringLiteral(
      "select h.INVDATESTAMP, h.OPENTABLEID, h.TOTAL, l.ILO_CARDNUMBER, h.COMMENT from %1 h "
      "join INT_LOYALTY l on l.ILO_OPENTABLEID = h.OPENTABLEID "
      "where l.ILO_STATUS = 'complete' and l.ILO_TRANTYPE = 'infinity_reward' and l.ILO_OPENTABLEID <> 0 "
      "and h.INVDATESTAMP >= ? and h.INVDATESTAMP <= ? and h.COMMENT = 'closed'");
  // The same select runs over both sale tables, so a sale is found whichever of them holds it.
  const QString sql = part.arg(QStringLiteral("OPENTABEL")) + QStringLiteral(" union all ") +
                      part.arg(QStringLiteral("OPENTABLETEMP"));
  T_Loyalty_Inf_DayEnd rows;
  RunWriteUnit([&](const QSqlDatabase& db) {
    // Starts the list afresh, so that a second run of this block would not add the sales twice.
    rows.clear();
    // Start and end are bound once for each half of the union, in that order.
    QSqlQuery q = ExecSql(db, sql, {pStartDate, pEndDate, pStartDate, pEndDate});
    while (q.next()) {
      R_Inf_DayEnd row;
      row.NowDate = platform::Clock::Now();
      row.TranDate = q.value(0).toDateTime();
      row.INVNumber = row.lastLineNumber = QString::number(q.value(1).toInt());
      // Read as Currency and not as a double, so the amount is not blurred before it is written
      // with two decimals.
      row.InvTotal = infinity::Fixed2(platform::Currency::FromVariant(q.value(2)));
      row.Card = q.value(3).toString();
      row.FloatID = QString::number(pFloatID);
      row.StoreCode = fInfinityAuth.Store;
      row.Void = q.value(4).toString() == QLatin1String("credit") ? QStringLiteral("true") : QStringLiteral("false");
      rows.append(row);
    }
  });
  pRows = rows;
}

void FillSlipInfinity(RSlipIntegrations& pSlip) {
  // The success flag goes along with the text, because the text can outlast a later failed
  // request.
  pSlip.gInfinitySuccess = MainForm && MainForm->gInfinitySuccess;
  pSlip.gInfinitySlipComment = MainForm ? MainForm->gInfinitySlip.comment : QString();
}

void InstallInfinity() {
  // Both hooks look MainForm up when called, so they may be installed before it exists. Without a
  // form no look-up starts and the service counts as not busy.
  TLoyaltyHooks::Infinity = {[](const QString& number) {
                               if (MainForm) MainForm->Infinity_GetMember(number);
                             },
                             [] { return MainForm && MainForm->gInfinityBussy; }};
}
