// The main form's side of the Vetro loyalty service: member look-up and registration, voucher and crowns
// redemption, crowns earned on the sale, voucher cancellation, the summary lines of the slip, and the
// confirmation of pending transactions one at a time.
#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QLabel>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/documents/SlipFieldFeed.h"
#include "pos/documents/ReOpenTableU.h"
#include "pos/loyalty/CustomerLoyaltyU.h"
#include "pos/payments/CloudLoyalty.h"
#include "pos/payments/LoyaltyLog.h"
#include "pos/payments/VetroLog.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/sales/CreditNote.h"
#include "pos/sales/RemoveProductU.h"
#include "shared/FDConnection.h"

using platform::Currency;

namespace {

// Sends the till's requests to the Vetro service, applies the answers to the sale and the slip,
// and gets logged transactions confirmed. The request methods fill a member and the basket and
// pass them to VetroStart, which raises gVetroBussy; VetroThreadTerminate handles the answer by
// request kind and lowers it. Earned and redeemed crowns are logged as pending. The timer
// tmLoyaltyCheck picks one pending row at a time and sends its confirmation, and that answer
// starts the timer again, so the queue drains in single steps. The vetrolog functions hold the SQL
// for that queue.
const QString kLoyaltyVoucher = QStringLiteral("Loyalty Voucher");
// This text and kLoyaltyVoucher are more than captions: ApplyVetroLoyalty_Vetro puts them on the
// sale line, and VetroLoyalty_RedeemPoints and VetroLoyalty_BuildPOSItems find the loyalty lines
// by comparing the description with them.
const QString kLoyaltyPoints = QStringLiteral("Loyalty Points");
const QString kCardType = QStringLiteral("vetroLoyalty");
// The pending Vetro rows, written as the expression of their index so that they are found without reading
// the other pending rows (cloud balance look-ups stay pending for ever).
constexpr const char* kPendingKinds =
    "iif(ILO_STATUS = 'pending', ILO_TRANTYPE, null) in ('vetro_earn_loyalty', 'vetro_redeem_loyalty', "
    "'vetro_redeem_voucher')";

// These kinds answer a logged transaction and change its rows alone; VetroThreadTerminate handles
// them before it touches any slip text.
bool IsConfirmKind(const QString& kind) {
  return kind == QLatin1String("confirm") || kind == QLatin1String("cancel") || kind == QLatin1String("confirmVoucher");
}

// A reply text on one line: "null" says nothing, "<br>" breaks are dropped.
QString Flat(const QString& text) {
  if (text.trimmed() == QLatin1String("null")) return {};
  return QString(text).remove(QStringLiteral("<br>")).trimmed();
}
// The same with each "<br>" a line break.
QString Lines(const QString& text) {
  if (text.trimmed() == QLatin1String("null")) return {};
  return QString(text).replace(QStringLiteral("<br>"), QStringLiteral("\n")).trimmed();
}

void TellInfo(const QString& text) {
  if (!frmCustomerLoyalty || !frmCustomerLoyalty->lb_Info) return;
  frmCustomerLoyalty->lb_Info->setText(frmCustomerLoyalty->lb_Info->text() + QStringLiteral(" \n") + Flat(text));
}

// An amount of a reply, with a point or the till's decimal separator; nullopt for anything else.
std::optional<Currency> ReplyAmount(const QString& text) {
  // On a till with a decimal comma, "12,50" is tried again as "12.50" once the plain parse has
  // refused it. The retry is skipped when the text already has a point or more than one comma,
  // because "1,234,50" leaves open which mark is the decimal one.
  QString t = text.trimmed();
  if (auto c = Currency::Parse(t)) return c;
  const QString point = QLocale().decimalPoint();
  if (point != QLatin1String(".") && !t.contains(QLatin1Char('.')) && t.count(point) == 1) {
    t.replace(point, QStringLiteral("."));
    return Currency::Parse(t);
  }
  return std::nullopt;
}

// Two decimals with the till's decimal separator.
QString Fixed2(Currency c) {
  // For display: 12.5 becomes "12,50" on a till with a decimal comma. Amounts sent to the service
  // use Format(2) directly and keep the point.
  QString s = c.Format(2);
  const QString point = QLocale().decimalPoint();
  if (point != QLatin1String(".")) s.replace(QLatin1Char('.'), point);
  return s;
}
// The till's money format with two decimals.
QString Currency2(Currency c) { return c.FormatCurrency(); }

Currency Abs(Currency c) { return c < Currency() ? -c : c; }
// Integer division drops the last two digits of the raw value: 123456 becomes 123400. It cuts
// toward zero and does not round, so a positive amount can't grow.
Currency CutToCents(Currency c) { return Currency::FromRaw(c.Raw() / 100 * 100); }

// The row as it fits its columns: a longer text would refuse the whole row and lose the transaction.
loyaltylog::RRow VetroRow(int pOpentableID, const QString& pTranType, const QString& pStatus, const QString& pGuid,
                          const QString& pCard, const QString& pName, Currency pPoints, Currency pBalance,
                          const QString& pRef1, const QString& pRef2) {
  loyaltylog::RRow row;
  row.TranType = pTranType;
  row.Status = pStatus;
  row.OpentableID = pOpentableID;
  row.Created = platform::Clock::Now();
  row.CardType = kCardType;
  row.CardNumber = pCard.left(30);
  // Holds the transaction token, or the voucher code for a voucher row. FirstPending hands it to
  // the confirmation, and ConfirmOutcome finds the rows again by it.
  row.CardGuid = pGuid.left(60);
  row.MemberName = pName.left(50);
  row.BirthDate = QStringLiteral("");
  row.Points = pPoints;
  row.AvailableBalance = pBalance;
  row.LoadThreshold = row.ChangeThreshold = row.GiftCard = row.ChangeBanked = row.DiscountVoucher = row.Voucher =
      row.AvailableBefore = Currency();
  row.Ref1 = pRef1.left(250);
  row.Ref2 = pRef2.left(250);
  row.Ref3 = QStringLiteral("");
  return row;
}

}  // namespace

namespace vetrolog {

// Rows without a retry date come first, then those whose last try is longest ago, with the id
// breaking ties. A row whose confirmation could not be read gets a new retry date and so falls
// behind the others, which keeps one bad row from blocking the queue.
std::optional<RPending> FirstPending(const QSqlDatabase& db) {
  QSqlQuery q = ExecSql(db, QStringLiteral("select first 1 ILO_CARD_GUID, ILO_TRANTYPE from INT_LOYALTY where %1 "
                                           "order by ILO_RETRYDATE nulls first, ILO_ID")
                                .arg(QLatin1String(kPendingKinds)));
  if (!q.next()) return std::nullopt;
  return RPending{q.value(0).toString(), q.value(1).toString()};
}

// Takes pending rows without a transaction id out of the queue by giving them the status 'error'.
// They could not be confirmed, and left pending they would be picked again.
void MarkUnidentified(const QSqlDatabase& db) {
  ExecSql(db, QStringLiteral("update INT_LOYALTY set ILO_STATUS = 'error', ILO_REF_3 = ? where %1 and "
                             "coalesce(ILO_CARD_GUID, '') = ''")
                  .arg(QLatin1String(kPendingKinds)),
          {QStringLiteral("Vetro Error: no transaction to confirm")});
}

// An outcome settles the pending rows of the token with that status. An empty outcome means the
// reply could not be read: the rows stay pending and count their tries until kConfirmTries is
// reached, then become 'error'. Rows that are no longer pending are not touched in either case.
void ConfirmOutcome(const QSqlDatabase& db, const QString& pToken, const QString& pOutcome, const QString& pMessage) {
  const QString where = QLatin1String(kPendingKinds) + QStringLiteral(" and ILO_CARD_GUID = ?");
  if (!pOutcome.isEmpty()) {
    ExecSql(db, "update INT_LOYALTY set ILO_STATUS = ?, ILO_REF_3 = ? where " + where,
            {pOutcome, pMessage.left(250), pToken});
    return;
  }
  QList<std::pair<int, int>> rows;
  QSqlQuery q = ExecSql(db, "select ILO_ID, ILO_REF_3 from INT_LOYALTY where " + where, {pToken});
  while (q.next()) {
    static const QRegularExpression unread(QStringLiteral("^unread (\\d+) - "));
    // The number of tries lives in the text of ILO_REF_3. A row with "unread 2 - timeout" is now
    // at try 3; a row with other text or none is at try 1.
    const auto m = unread.match(q.value(1).toString());
    rows.append({q.value(0).toInt(), m.hasMatch() ? m.captured(1).toInt() + 1 : 1});
  }
  // The rows are collected and the query is closed before the updates, so that no open cursor is
  // reading the rows being changed.
  q.finish();
  for (const auto& [id, tries] : rows) {
    if (tries >= kConfirmTries)
      ExecSql(db, "update INT_LOYALTY set ILO_STATUS = 'error', ILO_REF_3 = ?, ILO_RETRYDATE = current_timestamp "
                  "where ILO_ID = ?",
              {pMessage.left(250), id});
    else
      ExecSql(db, "update INT_LOYALTY set ILO_REF_3 = ?, ILO_RETRYDATE = current_timestamp where ILO_ID = ?",
              {QStringLiteral("unread %1 - %2").arg(tries).arg(pMessage).left(250), id});
  }
}

}  // namespace vetrolog

// --- Starting requests ---

void TMainForm::VetroStart(const QString& pKind, const R_Member& pMember, const T_Loyalty_POS_Items& pItems,
                           bool pHandled) {
  R_Token_Auth auth;
  auth.UserName = fVetroLoyaltyAuth.User;
  auth.Password = fVetroLoyaltyAuth.Password;
  auth.Token = fVetroLoyaltyAuth.Token;
  auth.Store = fVetroLoyaltyAuth.Store;
  R_Member member = pMember;
  member.store_code = fVetroLoyaltyAuth.Store;
  member.ILO_ID_ECHO = 0;
  // Without a handler the request is sent and forgotten: the busy flag stays as it is and no
  // answer reaches VetroThreadTerminate.
  if (!pHandled) {
    T_Loyalty_Vetro::Start(auth, member, pKind, pItems, nullptr);
    return;
  }
  // Raised before the start, so that a waiting caller and the confirmation poll see the request
  // from its beginning. VetroThreadTerminate lowers it.
  gVetroBussy = true;
  QPointer<TMainForm> self(this);
  fVetroThread = T_Loyalty_Vetro::Start(auth, member, pKind, pItems, [self](T_Loyalty_Vetro& t) {
    if (self) self->VetroThreadTerminate(t);
  });
}

namespace {
bool CreditSale() { return CashForm && CashForm->gCreditDetails.CreditFlag; }
}  // namespace

void TMainForm::VetroLoyalty_GetMember(const QString& pCellNumber) {
  if (pCellNumber.trimmed().isEmpty() || !fVetroLoyaltyActive) return;
  // The number that was asked for, kept for the rows of VetroLoyalty_SavedRows. The number the
  // service confirms goes to gVetroLoyaltyMember instead.
  gVetroLoyaltyCell = pCellNumber;
  R_Member m;
  m.cell_number = pCellNumber;
  VetroStart(QStringLiteral("getMember"), m, {}, true);
}

void TMainForm::VetroLoyalty_Reg(const QString& pCellNumber, const QString& pFName, const QString& pLastName) {
  if (!fVetroLoyaltyActive) return;
  gVetroLoyaltyCell = pCellNumber;
  R_Member m;
  m.first_name = pFName;
  m.last_name = pLastName;
  m.cell_number = pCellNumber;
  VetroStart(QStringLiteral("addMember"), m, {}, true);
}

void TMainForm::VetroLoyalty_Voucher(const QString& pCellNumber, const QString& pVoucherCode) {
  if (!fVetroLoyaltyActive || CreditSale()) return;
  if (!CashForm || CashForm->ProductsSold.isEmpty()) {
    platform::ShowMessage("First add products");
    return;
  }
  gVetroLoyaltyCell = pCellNumber;
  R_Member m;
  m.cell_number = pCellNumber;
  m.voucherCode = pVoucherCode;
  T_Loyalty_POS_Items items;
  // Built before the voucher is on the sale, so the net total sent does not yet include its
  // discount. The voucher line is added when the answer brings a value.
  VetroLoyalty_BuildPOSItems(items, false);
  VetroStart(QStringLiteral("redeemVoucher"), m, items, true);
}

// Returns false when no request was started. Besides an amount to redeem, the sale must hold a
// "Loyalty Points" line with a quantity of at least 1, so that no crowns are asked for when the
// line has not been put on the sale.
bool TMainForm::VetroLoyalty_RedeemPoints(const QString& pCellNumber) {
  if (pCellNumber.trimmed().isEmpty() || !CashForm || CreditSale() || !fVetroLoyaltyActive ||
      !(gVetroRedeem_Points > Currency()))
    return false;
  bool pointsLine = false;
  for (const RProductDetails& l : CashForm->ProductsSold)
    if (l.P_DescArray == kLoyaltyPoints && l.Q_Array >= 1) pointsLine = true;
  if (!pointsLine) return false;
  R_Member m;
  m.cell_number = pCellNumber;
  // The service counts crowns, ten to a unit; the amount travels with a point whatever the till's locale.
  m.redeem = (gVetroRedeem_Points * Currency(10)).Format(2);
  T_Loyalty_POS_Items items;
  // The points line has already lowered the sale, so the gross total is sent as the order total:
  // what the sale was worth before loyalty.
  VetroLoyalty_BuildPOSItems(items, true);
  VetroStart(QStringLiteral("redeemPoints"), m, items, true);
  return true;
}

void TMainForm::VetroLoyalty_EarnPoints(const QString& pCellNumber) {
  if (pCellNumber.trimmed().isEmpty() || !CashForm || CreditSale() || !fVetroLoyaltyActive) return;
  R_Member m;
  m.cell_number = pCellNumber;
  T_Loyalty_POS_Items items;
  // Sends the net total as the order total, with the loyalty lines already taken off; the gross
  // total travels beside it.
  VetroLoyalty_BuildPOSItems(items, false);
  VetroStart(QStringLiteral("earnPoints"), m, items, true);
}

void TMainForm::VetroCancelVoucher(const QString& pVoucherCode) {
  if (!fVetroLoyaltyActive || CreditSale() || pVoucherCode.isEmpty()) return;
  R_Member m;
  m.voucherCode = pVoucherCode;
  // Sent without a handler, so a cancellation neither keeps callers waiting nor changes the slip
  // texts.
  VetroStart(QStringLiteral("cancelVoucher"), m, {}, false);
}

void TMainForm::Do_Loyalty_Confirm(const QString& pToken, const QString& pType) {
  if (pToken.isEmpty()) {
    gVetroBussy = false;
    return;
  }
  R_Member m;
  // The token goes into both fields because "confirm" is answered by confirmToken and
  // "confirmVoucher" by voucherCode; VetroThreadTerminate reads back the one that belongs to the
  // kind.
  m.confirmToken = m.voucherCode = pToken;
  VetroStart(pType == QLatin1String("vetro_redeem_voucher") ? QStringLiteral("confirmVoucher") : QStringLiteral("confirm"),
             m, {}, true);
}

void TMainForm::ApplyVetroLoyalty_Vetro(bool pDoChecks, Currency pAmount, bool pVoucher) {
  if (!pDoChecks || !fVetroLoyaltyActive || !(pAmount > Currency()) || !CashForm) return;
  const QString name = pVoucher ? kLoyaltyVoucher : kLoyaltyPoints;
  CashForm->Add_Loyalty_Discount(pAmount.ToDouble(), 0, name, -1, name, 1, false, QString(), QString());
}

void TMainForm::VetroLoyalty_BuildPOSItems(T_Loyalty_POS_Items& pItems, bool pGross) const {
  pItems.clear();
  if (!CashForm) return;
  const TCashForm& cash = *CashForm;
  Currency loyaltySum;
  for (const RProductDetails& l : cash.ProductsSold)
    if ((l.P_DescArray == kLoyaltyVoucher || l.P_DescArray == kLoyaltyPoints) && l.Q_Array >= 1)
      loyaltySum += Abs(Currency::FromDouble(l.P_RealRetail) * l.Q_Array);
  const Currency net = (cash.TheTotalSales - cash.DiscountTotal).Rounded(2);
  const Currency gross = (net + loyaltySum).Rounded(2);
  for (const RProductDetails& l : cash.ProductsSold) {
    R_POS_Item item;
    item.code = l.P_SCode;
    item.description = l.P_DescArray;
    item.quantity = QString::number(l.Q_Array);
    // Amounts travel with a point whatever the till's locale.
    item.price = Currency::FromDouble(GetDiscountP(l.P_RealRetail, l.P_Discount, 1)).Format(2);
    // The totals belong to the whole order and repeat on every item. With pGross the order total
    // equals the gross total, in the example 100.00 instead of 80.00.
    item.order_total = (pGross ? gross : net).Format(2);
    item.gross_order_total = gross.Format(2);
    // Not just for the service: VetroThreadTerminate reads the sale number back from the first
    // item when it logs the answer.
    item.order_reference = QString::number(cash.opentable_ID_Var);
    item.order_date = cash.opentable_INVDate.date();
    pItems.append(item);
  }
}

// --- The answer ---

void TMainForm::VetroThreadTerminate(T_Loyalty_Vetro& T) {
  // A waiting caller is released however this ends.
  struct TClearBusy {
    bool& flag;
    ~TClearBusy() { flag = false; }
  } clearBusy{gVetroBussy};
  // Started ahead of all handling, so an early return or an exception below cannot stop the poll.
  // After a confirmation this is what brings up the next pending row.
  tmLoyaltyCheck->start();
  const QString kind = T.gRequestType;
  const QString message = T.gMessage;
  const R_Response& R = T.gLoyalty_Response;
  try {
    if (IsConfirmKind(kind)) {
      // The rows of the token that was sent: an unreadable reply echoes none.
      const QString token = kind == QLatin1String("confirmVoucher") ? T.fMember.voucherCode : T.fMember.confirmToken;
      RunWriteUnit([&](const QSqlDatabase& db) { vetrolog::ConfirmOutcome(db, token, T.gConfirmCancel, message); });
      return;
    }
    RVetroBalances& slip = gVetroSlipBalances;
    // A first value for all the remaining kinds; the branches below replace it where they have a
    // better text.
    slip.comment = Lines(message);
    if (!T.gSuccess) gVetroLoyaltySuccess = false;

    if (kind == QLatin1String("redeemVoucher")) {
      // Emptied first, so that a refused voucher does not leave the code of an earlier one behind.
      gVetroVoucherCode.clear();
      if (T.gSuccess) {
        TellInfo(R.redeem.comments);
        slip.comment = Lines(R.redeem.comments) + QStringLiteral("\n") + R.redeem.amount;
        slip.redeem = QStringLiteral("Voucher redeem: ") + R.redeem.amount;
        const std::optional<Currency> amount = ReplyAmount(R.redeem.amount);
        if (!amount) {
          // No value, no voucher: nothing goes on the sale.
          gVetroRedeemVoucher = Currency();
          return;
        }
        // Value and code are set before the hook runs, so that the code adding the voucher to the
        // sale finds them ready.
        gVetroRedeemVoucher = *amount;
        gVetroVoucherCode = R.member.voucherCode;
        if (frmCustomerLoyalty && TLoyaltyHooks::DoVetroLoyaltyAdd) {
          try {
            TLoyaltyHooks::DoVetroLoyaltyAdd(*frmCustomerLoyalty);
          } catch (const std::exception&) {
          }
        }
      } else {
        TellInfo(message);
        slip.comment = Lines(message);
        gVetroLoyaltySuccess = false;
      }
    } else if (kind == QLatin1String("redeemPoints") || kind == QLatin1String("earnPoints")) {
      const bool earn = kind == QLatin1String("earnPoints");
      if (T.gSuccess) {
        slip.comment = Lines(R.redeem.comments);
        // The reply's currency amount is money, and crowns are ten to a unit: "2.50" is printed as
        // 25.00 crowns. A text that is no number counts as 0 here.
        const Currency money = ReplyAmount(R.redeem.currency_amount).value_or(Currency());
        const QString crowns = Fixed2(money * Currency(10));
        if (earn) slip.earned = QStringLiteral("Crowns earned: ") + crowns + " (" + Currency2(money) + ")";
        else slip.redeem = QStringLiteral("Crowns redeemed: ") + crowns + " (" + R.redeem.currency_amount + ")";
        gVetroToken = R.token;
        gVetroLoyaltyMember = R.member.cell_number;
        // Taken from the request and not from the cash form, which may hold another sale by the
        // time the answer arrives. A request without items gives 0.
        const int sale = T.g_Loyalty_POS_Items.isEmpty() ? 0 : T.g_Loyalty_POS_Items.first().order_reference.toInt();
        const QString name = (R.member.first_name + QLatin1Char(' ') + R.member.last_name).trimmed();
        // The transaction waits in the log for its confirmation; an amount that is no number is kept as 0
        // rather than losing the row.
        const loyaltylog::RRow row =
            VetroRow(sale, earn ? QStringLiteral("vetro_earn_loyalty") : QStringLiteral("vetro_redeem_loyalty"),
                     QStringLiteral("pending"), R.token, R.member.cell_number, name,
                     ReplyAmount(R.redeem.amount).value_or(Currency()), money, message, R.redeem.comments);
        // A failed insert is logged here and goes no further, so the slip texts and the token set
        // above stay in place.
        try {
          RunWriteUnit([&](const QSqlDatabase& db) { loyaltylog::Insert(db, row); });
        } catch (const std::exception&) {
          LogError(R.redeem.comments, -1, earn ? QStringLiteral("earnPoints") : QStringLiteral("redeemPoints"),
                   QString(), R.member.cell_number);
        }
      } else if (!message.isEmpty()) {
        gVetroLoyaltySuccess = false;
        if (!Lines(message).isEmpty()) platform::ShowMessage(Lines(message));
      }
    } else if (kind == QLatin1String("getMember")) {
      if (T.gSuccess) {
        slip.comment = QStringLiteral("Torvane Royal Rewards:");
        // The zero lines fill gaps only: a text from an earlier earn or redeem answer stays on the
        // slip.
        if (slip.earned.isEmpty()) slip.earned = QStringLiteral("Crowns earned: 0.00 (R0.00)");
        if (slip.redeem.isEmpty()) slip.redeem = QStringLiteral("Crowns redeemed: 0.00 (R0.00)");
        const std::optional<Currency> balance = ReplyAmount(R.balance.balance);
        const Currency crowns = balance.value_or(Currency());
        // The balance comes in crowns, the reverse of the earn answer: 125 is shown as 125.00
        // crowns with 12.50 in money beside it.
        slip.balance = QStringLiteral("Crowns balance: ") + Fixed2(crowns) + " (" + Currency2(crowns / Currency(10)) + ")";
        TellInfo(R.balance.notes);
        gVetroLoyaltyMember = R.member.cell_number;
        // The money that can be redeemed, cut to whole cents so that it does not exceed the
        // balance: 125.57 crowns are 12.557 and count as 12.55. An unreadable balance gives zero.
        gVetroRedeem_Points_Bal = balance ? CutToCents(*balance / Currency(10)) : Currency();
      } else if (!message.isEmpty()) {
        if (!Lines(message).isEmpty()) platform::ShowMessage(Lines(message));
        gVetroLoyaltySuccess = false;
      }
    } else if (kind == QLatin1String("addMember")) {
      if (T.gSuccess) {
        gVetroLoyaltyMember = R.member.cell_number;
        slip.comment = Lines(message) + QStringLiteral("\n") + Lines(R.balance.notes);
      }
    }
  } catch (const std::exception& e) {
    // The exception ends here as a log entry; the poll is already running again and the busy flag
    // still drops on return.
    LogError(QStringLiteral("Vetro: ") + e.what(), -1, QStringLiteral("VetroThreadTerminate"), kind);
  }
}

// --- The confirmation poll ---

void TMainForm::tmLoyaltyCheckTimer() {
  // Each tick does one step and must start the timer again itself. Where it does not, either the
  // answer to the confirmation will, or there is nothing to do.
  tmLoyaltyCheck->stop();
  if (!fVetroLoyaltyActive) return;
  // A request of the till is running: its handler switches the poll on again when it ends.
  if (gVetroBussy) {
    tmLoyaltyCheck->start();
    return;
  }
  std::optional<vetrolog::RPending> first;
  try {
    // Finding the row and marking those without an id share one write unit, so both see the same
    // state of the log.
    RunWriteUnit([&](const QSqlDatabase& db) {
      first = vetrolog::FirstPending(db);
      // Nothing to confirm without a transaction id.
      if (first && first->ILO_CARD_GUID.isEmpty()) vetrolog::MarkUnidentified(db);
    });
  } catch (const std::exception& e) {
    // The store is out of reach: the rows wait for a later turn.
    LogError(QStringLiteral("Vetro confirmation poll: ") + e.what(), -1, QStringLiteral("tmLoyaltyCheckTimer"));
    tmLoyaltyCheck->start();
    return;
  }
  // With nothing pending the poll rests. The next handled request starts it again in
  // VetroThreadTerminate, which is also where new pending rows are written.
  if (!first) return;
  // The rows without an id have just been marked as errors, so the next tick finds the first one
  // that can be confirmed.
  if (first->ILO_CARD_GUID.isEmpty()) {
    tmLoyaltyCheck->start();
    return;
  }
  Do_Loyalty_Confirm(first->ILO_CARD_GUID, first->ILO_TRANTYPE);
}

// --- The sale's save points and the slip ---

void TMainForm::VetroLoyalty_SavedRows(const QSqlDatabase& db, int pOpentableID) const {
  if (gVetroRedeemVoucher > Currency())
    loyaltylog::Insert(db, VetroRow(pOpentableID, QStringLiteral("vetro_redeem_voucher"), QStringLiteral("saved"),
                                    gVetroVoucherCode, gVetroLoyaltyCell, gVetroLoyaltyMember, gVetroRedeemVoucher,
                                    gVetroRedeemVoucher, QStringLiteral("Voucher saved"), QStringLiteral("Voucher saved")));
  if (gVetroRedeem_Points > Currency())
    loyaltylog::Insert(db, VetroRow(pOpentableID, QStringLiteral("vetro_redeem_loyalty"), QStringLiteral("saved"),
                                    gVetroToken, gVetroLoyaltyCell, gVetroLoyaltyMember, gVetroRedeem_Points,
                                    gVetroRedeem_Points, QStringLiteral("Points saved"), QStringLiteral("Points saved")));
}

// Copies what the last answers left in gVetroSlipBalances. Without a main form the slip's fields
// are not touched.
void FillSlipVetro(RSlipIntegrations& pSlip) {
  if (!MainForm) return;
  pSlip.gVetroLoyaltySuccess = MainForm->gVetroLoyaltySuccess;
  pSlip.gVetroSlipComment = MainForm->gVetroSlipBalances.comment;
  pSlip.gVetroEarned = MainForm->gVetroSlipBalances.earned;
  pSlip.gVetroRedeem = MainForm->gVetroSlipBalances.redeem;
  pSlip.gVetroBalance = MainForm->gVetroSlipBalances.balance;
}

// Offers the Vetro calls to the loyalty, remove, reopen and credit note forms as hooks. Like the
// cloud hooks, they look for MainForm at each call, so without it a request does nothing and both
// queries answer false.
void InstallVetro() {
  TLoyaltyHooks::Vetro = {[](const QString& number) {
                            if (MainForm) MainForm->VetroLoyalty_GetMember(number);
                          },
                          [] { return MainForm && MainForm->gVetroBussy; }};
  TLoyaltyHooks::VetroLoyalty_Reg = [](const QString& cell, const QString& first, const QString& last) {
    if (MainForm) MainForm->VetroLoyalty_Reg(cell, first, last);
  };
  // Tells by the number the service returned, not by the one typed in, so a look-up still under
  // way does not count as a member.
  TLoyaltyHooks::VetroHasMember = [] { return MainForm && !MainForm->gVetroLoyaltyMember.isEmpty(); };
  TRemoveHooks::VetroCancelVoucher = [](const QString& code) {
    if (MainForm) MainForm->VetroCancelVoucher(code);
  };
  TReopenHooks::VetroLoyalty_GetMember = [](const QString& cell) {
    if (MainForm) MainForm->VetroLoyalty_GetMember(cell);
  };
  TCreditNoteHooks::VetroLoyalty_GetMember = [](const QString& cell) {
    if (MainForm) MainForm->VetroLoyalty_GetMember(cell);
  };
}
