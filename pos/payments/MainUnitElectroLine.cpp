// The main form's side of the ElectroLine loyalty service: balances, the sale report, the redemption, the
// slip text, the reward line and the retry of sale reports that failed.
#include <QtSql/QSqlQuery>
#include <QtWidgets/QLabel>

#include "platform/Dialogs.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/documents/SlipFieldFeed.h"
#include "pos/loyalty/CustomerLoyaltyU.h"
#include "pos/payments/CloudLoyalty.h"
#include "pos/payments/LoyaltyLog.h"
#include "pos/sales/CashRegisterUnit.h"
#include "shared/FDConnection.h"

namespace {

// Kept in lower case because EL_Terminate lowers a balance's value code before comparing. A
// capital letter here would stop the voucher balance from being recognised.
const QString kVoucherCode = QStringLiteral("kestrova loyalty reward voucher");
const QString kLoyaltyVoucher = QStringLiteral("Loyalty Voucher");
// Serves twice: as the description of a points reward line, and as the value code of an UpdateSale
// request.
const QString kLoyaltyPoints = QStringLiteral("Loyalty Points");

// Exact, case-sensitive match. Apply_Loyalty_EL passes these same two texts as the line's name,
// and stored sales are searched for them too, so a changed text would no longer match lines
// already stored.
bool IsRewardLine(const QString& description) {
  return description == kLoyaltyVoucher || description == kLoyaltyPoints;
}

bool IsServiceKind(const QString& kind) {
  return kind == QLatin1String("BalanceInquiry") || kind == QLatin1String("UpdateSale") ||
         kind == QLatin1String("Redemption");
}

// Adds to what the label already shows, so several answers stack up. Without an open loyalty
// screen the text is dropped.
void AppendEL_Info(const QString& info) {
  if (!frmCustomerLoyalty || !frmCustomerLoyalty->lb_Info) return;
  frmCustomerLoyalty->lb_Info->setText(frmCustomerLoyalty->lb_Info->text() + QStringLiteral(" \n") + info);
}

platform::Currency Abs(platform::Currency c) { return c < platform::Currency() ? -c : c; }

// A balance as the slip shows it: 25 as "25", 12.5 as "12.5".
QString General(double value) { return QString::number(value, 'g', 15); }

}  // namespace

// The callers do the checks; this part only remembers the cell number, raises the busy flag and
// starts the request.
void TMainForm::EL_Start(const QString& pKind, const QString& pCellNumber, const T_Loyalty_EL_POS_Items& pItems) {
  R_Token_EL_Auth auth;
  auth.Token = fElectroniclineAuth.AuthKey;
  gEL_LoyaltyCell = pCellNumber;
  R_EL_Member member;
  member.cell_number = pCellNumber;
  // 0 means no queued log row belongs to this request. The retry puts its row's key here and reads
  // it back at the end.
  member.ILO_ID_ECHO = 0;
  // Raised before the start, because EL_Terminate lowers it. Raised afterwards, it could stay up
  // for good if the answer came first.
  gEL_Bussy = true;
  // The answer can arrive after the form is gone. The guarded pointer is then null and the
  // callback does nothing.
  QPointer<TMainForm> self(this);
  fELThread = T_Loyalty_ElectroLine::Start(auth, member, theApplocation + QStringLiteral("temp/"), pKind, pItems,
                                           [self](T_Loyalty_ElectroLine& t) {
                                             if (self) self->EL_Terminate(t);
                                           });
}

void TMainForm::EL_Loyalty_GetMember(const QString& pCellNumber) {
  // A balance does not depend on the open sale, so the item list is empty and no CashForm is
  // needed.
  EL_Start(QStringLiteral("BalanceInquiry"), pCellNumber, {});
}

void TMainForm::EL_RedeemPoints(const QString& pCellNumber) {
  // Every refusal happens before EL_Start, so gEL_Bussy is not raised and a caller waiting on it
  // is not held up.
  if (pCellNumber.trimmed().isEmpty() || !CashForm || CashForm->gCreditDetails.CreditFlag ||
      !fElectroniclineActive)
    return;
  T_Loyalty_EL_POS_Items items;
  // The "Reward" code makes EL_POS_Items send the reward sum as the order total and leave the
  // reward lines out.
  EL_POS_Items(items, QStringLiteral("Reward"));
  EL_Start(QStringLiteral("Redemption"), pCellNumber, items);
}

void TMainForm::EL_EarnPoints(const QString& pCellNumber) {
  if (pCellNumber.trimmed().isEmpty() || !CashForm || CashForm->gCreditDetails.CreditFlag ||
      !fElectroniclineActive)
    return;
  T_Loyalty_EL_POS_Items items;
  // With this code the order total is the sale after discount, and reward lines stay among the
  // items.
  EL_POS_Items(items, kLoyaltyPoints);
  EL_Start(QStringLiteral("UpdateSale"), pCellNumber, items);
}

void TMainForm::EL_POS_Items(T_Loyalty_EL_POS_Items& pItems, const QString& pValueCode) const {
  // Cleared before the CashForm check, so the caller gets an empty list and not old lines when
  // there is no sale screen.
  pItems.clear();
  if (!CashForm) return;
  const TCashForm& cash = *CashForm;
  using platform::Currency;
  const bool reward = pValueCode == QLatin1String("Reward");
  // Sum of the reward lines by size, whatever the sign of their price: lines of -50 and -20,
  // quantity 1 each, give 70. Lines with a negative quantity are not counted.
  Currency rewardSum;
  for (const RProductDetails& l : cash.ProductsSold)
    if (IsRewardLine(l.P_DescArray) && l.Q_Array > 0)
      rewardSum += Abs(Currency::FromDouble(l.P_RealRetail) * l.Q_Array);
  // For a sale report, a total of 300 with 20 discount gives 280. Either way the figure is for the
  // whole order and is repeated on each item, so it must not be summed over them.
  const Currency total = reward ? rewardSum : (cash.TheTotalSales - cash.DiscountTotal).Rounded(2);
  for (const RProductDetails& l : cash.ProductsSold) {
    // A line of quantity 0 is hidden everywhere: it was not sold.
    if (l.Q_Array == 0) continue;
    // The reward lines are already in the total, so in a redemption they are not sent as goods as
    // well.
    if (reward && IsRewardLine(l.P_DescArray)) continue;
    R_POS_Item_EL item;
    item.code = l.P_SCode;
    item.description = l.P_DescArray;
    item.quantity = l.Q_Array;
    item.price = Currency::FromDouble(GetDiscountP(l.P_RealRetail, l.P_Discount, 1));
    item.price_Disc = Currency::FromDouble(l.P_Discount);
    item.PID = l.PID_Array;
    item.order_total = item.gross_order_total = total;
    item.order_Inv = cash.opentable_ID_Var;
    item.order_date = cash.opentable_INVDate;
    item.order_GUID = cash.opentable_ID_GUID;
    item.order_ValueCode = pValueCode;
    pItems.append(item);
  }
}

QList<REL_RewardLine> TMainForm::EL_RewardLines(const QSqlDatabase& db, int pOpentableID) {
  // The product's first code by kind; sold links join their sold products and the sale in both halves.
  // "+ 0" keeps the plan on the sale's links and the sold lines' keys, not a walk of every sold line.
  const QString part = QStringLiteral(
      "select %4 k, l.PSLINKID s, h.OPENTABLEID, h.TOTAL, h.INVDATESTAMP, h.GUID, p.INVDESCRIPTION, p.CATEGORIE, "
      "p.RETAILPRICE, p.DISC, p.PRODUCTID, l.QUANTITY, "
      "(select first 1 b.BARCODE from BARCODE b where b.PRODUCTID = p.PRODUCTID order by "
      "iif(b.TYPE = 'Stock C', 1, iif(b.TYPE = 'Part N', 2, iif(b.TYPE = 'Bar C', 3, iif(b.TYPE = 'Cost C', 4, 5)))), "
      "b.BARCODEID) ItemCode "
      "from %1 h join %2 l on l.OPENTABLEID = h.OPENTABLEID join %3 p on p.PRODUCTSSOLDID = l.PRODUCTSSOLDID + 0 "
      "where h.OPENTABLEID = ?");
  // The constant 0 or 1 is the first sort key, so lines from the TEMP tables come first; within
  // each half they follow PSLINKID. These two columns only sort, which is why reading starts at
  // value(2).
  const QString sql = part.arg("OPENTABLETEMP", "SOLDLINKSTEMP", "PRODUCTSSOLDTEMP", "0") + " union all " +
                      part.arg("OPENTABEL", "SOLDLINKS", "PRODUCTSSOLD", "1") + " order by 1, 2";
  // Each half of the union has its own placeholder, hence the sale number twice.
  QSqlQuery q = ExecSql(db, sql, {pOpentableID, pOpentableID});
  QList<REL_RewardLine> lines;
  while (q.next()) {
    REL_RewardLine r;
    r.OPENTABLEID = q.value(2).toInt();
    r.TOTAL = platform::Currency::FromVariant(q.value(3));
    r.INVDATESTAMP = q.value(4).toDateTime();
    r.GUID = q.value(5).toString();
    r.INVDESCRIPTION = q.value(6).toString();
    r.CATEGORIE = q.value(7).toString();
    r.RETAILPRICE = platform::Currency::FromVariant(q.value(8));
    r.DISC = q.value(9).toDouble();
    r.PRODUCTID = q.value(10).toInt();
    r.QUANTITY = q.value(11).toDouble();
    // The code is picked by barcode type, then by lowest BARCODEID. A product without a barcode
    // gives null, which becomes an empty text.
    r.ItemCode = q.value(12).toString();
    lines.append(r);
  }
  return lines;
}

void TMainForm::EL_StoredSaleItems(T_Loyalty_EL_POS_Items& pItems, const QString& pValueCode,
                                   const QList<REL_RewardLine>& pLines) const {
  using platform::Currency;
  // The stored counterpart of EL_POS_Items: both must fill the request in the same way, so a
  // change to one usually belongs in the other.
  pItems.clear();
  const bool reward = pValueCode == QLatin1String("Reward");
  // The test uses the unrounded quantity and the product the rounded one: 0.6 is left out although
  // it would round to 1, while 1.4 counts once.
  Currency rewardSum;
  for (const REL_RewardLine& l : pLines)
    if (IsRewardLine(l.INVDESCRIPTION) && l.QUANTITY >= 1)
      rewardSum += Abs(l.RETAILPRICE * qRound(l.QUANTITY));
  for (const REL_RewardLine& l : pLines) {
    if (reward && IsRewardLine(l.INVDESCRIPTION)) continue;
    R_POS_Item_EL item;
    item.code = l.ItemCode;
    item.description = l.INVDESCRIPTION;
    item.quantity = qRound(l.QUANTITY);
    item.price = l.RETAILPRICE;
    item.price_Disc = Currency::FromDouble(l.DISC);
    item.PID = l.PRODUCTID;
    // TOTAL comes from the sale's header row and is used as stored, with no discount taken off
    // here.
    item.order_total = item.gross_order_total = reward ? rewardSum : l.TOTAL;
    item.order_Inv = l.OPENTABLEID;
    item.order_date = l.INVDATESTAMP;
    item.order_GUID = l.GUID;
    item.order_ValueCode = pValueCode;
    pItems.append(item);
  }
}

void TMainForm::EL_Terminate(T_Loyalty_ElectroLine& pSender) {
  // The destructor lowers the busy flag on every way out, and only after the outcome and slip text
  // are set. Whoever waits for the flag can then read gEL_Success and gEL_Slip.
  struct TClearBusy {
    bool& flag;
    ~TClearBusy() { flag = false; }
  } clearBusy{gEL_Bussy};
  const QString& kind = pSender.gRequestType;
  if (!IsServiceKind(kind)) return;
  if (!pSender.gSuccess) {
    // A failure changes only this flag. gEL_Slip keeps its earlier text, so readers must look at
    // gEL_Success first.
    gEL_Success = false;
    if (pSender.gMessage.isEmpty()) return;
    const QString text = QStringLiteral("Electronicline: ") + pSender.gMessage;
    // A look-up reports its error on the loyalty screen's label; a sale report or redemption uses
    // a message box.
    if (kind == QLatin1String("BalanceInquiry")) AppendEL_Info(text);
    else platform::ShowMessage(text);
    return;
  }
  gEL_Success = true;
  QString text = QStringLiteral("\nRewards Program");
  const QList<R_balances>& balances = pSender.gEL_Response.balances;
  for (const R_balances& b : balances) {
    // Only the reward voucher is shown as money: 25 prints as "R25" after its value code, while a
    // balance of 120 under another code prints as plain "120".
    const bool voucher = b.valueCode.toLower() == kVoucherCode;
    text += QLatin1Char('\n') + b.valueCode + (voucher ? QStringLiteral(" R") : QStringLiteral(" ")) + General(b.amount);
  }
  // After a sale report the balances go to the slip text only. A look-up or redemption also stores
  // the voucher balance and its code for the sale.
  if (kind != QLatin1String("UpdateSale")) {
    for (const R_balances& b : balances) {
      if (!(b.amount > 0)) continue;
      if (b.valueCode.toLower() == kVoucherCode) {
        gEL_RedeemVoucher_Bal = b.amount;
        gEL_Voucher_Code = b.valueCode;
      }
      if (frmCustomerLoyalty) frmCustomerLoyalty->gNotaVoucher = false;
    }
  }
  if (kind == QLatin1String("Redemption") && CashForm) {
    const QString cell = CashForm->gClientDetails.ClientCell.trimmed();
    const QString card = CashForm->gClientDetails.Client_Card.trimmed();
    if (!cell.isEmpty()) text += QStringLiteral("\nCustomer Redemption \n") + cell;
    // When card and cell number are the same text it is printed once, as the cell number.
    if (!card.isEmpty() && card != cell) text += QStringLiteral("\nVoucher Redemption \n") + card;
  }
  gEL_Slip.comment = gEL_Slip.balance = text;
  // The two unused parts are emptied so that nothing from an earlier answer stays beside the new
  // text.
  gEL_Slip.earned.clear();
  gEL_Slip.redeem.clear();
  AppendEL_Info(text);
}

void TMainForm::Apply_Loyalty_EL(bool pDoChecks, double pAmount, bool pVoucher) {
  // The negated comparison turns away zero, negative amounts and NaN alike.
  if (!pDoChecks || !fElectroniclineActive || !(pAmount > 0) || !CashForm) return;
  // The name must be one of the two constants, since EL_POS_Items later finds the reward line by
  // its description.
  const QString name = pVoucher ? kLoyaltyVoucher : kLoyaltyPoints;
  CashForm->Add_Loyalty_Discount(pAmount, 0, name, -1, name, 1, false, QString(), QString());
}

void TMainForm::EL_EarnPoints_Processed_Failed() {
  // Handles at most one queued row per call: pick it, read its sale, then either close it unsent
  // or send it. Later rows wait for the next call.
  if (!fElectroniclineActive) return;
  // A retry still waiting for its answer keeps its row queued: a second start would report the sale twice.
  if (fELRetryThread) return;
  // Declared outside the write unit because the request is built from them after the unit has
  // ended.
  std::optional<loyaltylog::RQueued> row;
  QString kind, valueCode;
  QList<REL_RewardLine> lines;
  try {
    RunWriteUnit([&](const QSqlDatabase& db) {
      // Cleared at the start so that a second run of this block would not carry over an earlier
      // pick.
      row.reset();
      loyaltylog::CancelUnsendableRetries(db);
      row = loyaltylog::PickQueuedRetry(db);
      if (!row) return;
      lines = EL_RewardLines(db, row->ILO_OPENTABLEID);
      // Without stored lines there is nothing to report, so the row is closed.
      bool cancel = lines.isEmpty();
      bool points = false;
      for (const REL_RewardLine& l : lines)
        if (l.INVDESCRIPTION == kLoyaltyPoints) points = true;
      // A points line means the sale redeemed, so it is sent again as a Redemption; otherwise it
      // goes as an UpdateSale. A voucher line does not count as points and leads to the cancel
      // check below.
      kind = points ? QStringLiteral("Redemption") : QStringLiteral("UpdateSale");
      valueCode = points ? QStringLiteral("Reward") : kLoyaltyPoints;
      if (!points) {
        // A sale that carried a loyalty or custom discount earns nothing on a retry.
        for (const REL_RewardLine& l : lines) {
          if (!(l.QUANTITY > 0)) continue;
          // Here no description equals kLoyaltyPoints any more, so that entry can match only
          // through the category.
          for (const QString& mark : {kLoyaltyVoucher, QStringLiteral("CUSTOM DISCOUNT"), kLoyaltyPoints})
            if (l.INVDESCRIPTION == mark || l.CATEGORIE == mark) cancel = true;
        }
      }
      if (cancel) {
        loyaltylog::CloseQueuedRetry(db, row->ILO_ID, false);
        // Closing as not complete and forgetting the row makes the code after the unit send
        // nothing.
        row.reset();
      }
    });
  } catch (const std::exception& e) {
    LogError(QStringLiteral("ElectroLine retry: ") + e.what(), -1, QStringLiteral("EL_EarnPoints_Processed_Failed"));
    return;
  }
  if (!row) return;
  gEL_LoyaltyCell = row->ILO_CARDNUMBER;
  R_Token_EL_Auth auth;
  auth.Token = fElectroniclineAuth.AuthKey;
  R_EL_Member member;
  member.cell_number = row->ILO_CARDNUMBER;
  // The only link from the answer back to its log row: EL_RetryTerminate closes the row with this
  // key.
  member.ILO_ID_ECHO = row->ILO_ID;
  T_Loyalty_EL_POS_Items items;
  EL_StoredSaleItems(items, valueCode, lines);
  QPointer<TMainForm> self(this);
  // gEL_Bussy is not raised, so the cashier does not wait for a retry. The pointer itself blocks a
  // second one while it is set.
  fELRetryThread = T_Loyalty_ElectroLine::Start(auth, member, theApplocation + QStringLiteral("temp/"), kind, items,
                                                [self](T_Loyalty_ElectroLine& t) {
                                                  if (self) self->EL_RetryTerminate(t);
                                                });
}

void TMainForm::EL_RetryTerminate(T_Loyalty_ElectroLine& pSender) {
  if (!IsServiceKind(pSender.gRequestType)) return;
  const int id = pSender.fMember.ILO_ID_ECHO;
  // Only the log row learns the outcome. gEL_Success and the slip belong to the open sale and are
  // left alone.
  const bool complete = pSender.gSuccess;
  try {
    RunWriteUnit([&](const QSqlDatabase& db) { loyaltylog::CloseQueuedRetry(db, id, complete); });
  } catch (const std::exception& e) {
    LogError(QStringLiteral("ElectroLine retry: ") + e.what(), -1, QStringLiteral("EL_RetryTerminate"));
  }
}

void FillSlipElectroLine(RSlipIntegrations& pSlip) {
  // MainForm may be null; the slip then gets false and an empty text.
  pSlip.fElectroniclineActive = MainForm && MainForm->fElectroniclineActive;
  pSlip.gEL_Success = MainForm && MainForm->gEL_Success;
  pSlip.gEL_SlipComment = MainForm ? MainForm->gEL_Slip.comment : QString();
}

void InstallElectroLine() {
  // MainForm is looked up at each call and not captured, so the hooks can be installed before the
  // form exists. The first starts a look-up, the second tells whether one is running.
  TLoyaltyHooks::ElectroLine = {[](const QString& number) {
                                  if (MainForm) MainForm->EL_Loyalty_GetMember(number);
                                },
                                [] { return MainForm && MainForm->gEL_Bussy; }};
}
