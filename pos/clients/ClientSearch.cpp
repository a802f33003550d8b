/*
 * Finds the client of a sale and works out which free vouchers their spend has earned.
 * SearchForClient tries its look-ups in turn, takes the voucher terms from the promotion rules,
 * derives from them the date that splits the spend, reads the spend on both sides of that date and
 * hands it all to ComputeEntitlement, which writes the numbers and texts. The order matters: the
 * terms fix the cut-off, and the cut-off fixes the sums. The spend comes from totals kept per
 * client where the store has them, otherwise from the sales themselves. The database is only read
 * here.
 */
#include "pos/clients/ClientSearch.h"

#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <cmath>
#include <optional>

#include "platform/Clock.h"
#include "platform/Currency.h"
#include "platform/Exception.h"
#include "platform/Registry.h"
#include "pos/core/MainUnit.h"
#include "shared/FDConnection.h"
#include "shared/GlobalFunctionsU.h"

namespace clients {

// PriceGroup1 to PriceGroup3 give price levels 2 to 4; a missing or unknown value gives 1. With
// AResetValue false the old Client_Name survives the reset, so a caller that wants the plain
// walk-in customer must pass true.
void SetClientDefaults(RClientDetails& c, bool AResetValue) {
  const QString group = platform::Registry().ReadString("CReg", "PriceGroup", "PriceGroup0");
  c.Client_Price_Cat = group == QLatin1String("PriceGroup1")   ? 2
                       : group == QLatin1String("PriceGroup2") ? 3
                       : group == QLatin1String("PriceGroup3") ? 4
                                                               : 1;
  c.ClientID = 0;
  c.ClientDisc = 0;
  c.ClientVat = true;
  c.Client_ApplyVolume = true;
  c.Client_ApplyLoyalty = true;
  c.Oreder_Num.clear();
  c.Client_PayInfo.clear();
  c.Client_Email.clear();
  c.ClientCell.clear();
  c.Client_Card.clear();
  c.ClientAddress.clear();
  c.Client_Status.clear();
  c.ACCNUMBER.clear();
  if (AResetValue) c.Client_Name = QStringLiteral("CLIENT SALE");
}

// The first "Disc Voucher" rule decides and later ones are not looked at. If its AccessID is
// negative the search ends there too, with a bucket of 0, which ComputeEntitlement takes as no
// entitlement.
RVoucherBucket GetVoucherBucket(const promotions::TComboArray& rules, const QDateTime& now) {
  RVoucherBucket b;
  b.pStartDate_1 = now.date().addMonths(4380);
  for (const promotions::RCombos& r : rules) {
    if (r.Trigger_Type != QLatin1String("Disc Voucher")) continue;
    if (r.AccessID < 0) return b;
    b.pBucket = r.Buy_Qty;
    b.pVoucher = r.Free_Qty;
    b.pBucketNew = r.Buy_Qty_1;
    b.pVoucherNew = r.Free_Qty_1;
    b.pStartDate_1 = r.StartDate_1;
    // The rule itself keeps both sets of terms: copying the new ones over the current ones would make the
    // next search report them before their start date.
    b.pHasNewBucket = b.pBucketNew > 0;
    b.pSendSMS = r.Send_SMS;
    b.pSMS_Message = r.Sms;
    b.pApplyVoucher = r.ApplyVoucher;
    return b;
  }
  return b;
}

// ReadClientSpend uses just the date. Without new terms that is tomorrow, so sales dated up to and
// including today fall before the cut-off. With new terms it is their first day, even while that
// day still lies ahead.
QDateTime EntitlementCutOff(const RVoucherBucket& terms, const QDateTime& now) {
  if (terms.pHasNewBucket) return QDateTime(terms.pStartDate_1, QTime(0, 0));
  return now.addSecs(24 * 3600);
}

namespace {

// A sale's spend: its total, minus for a credit note, nothing for void and other states.
constexpr const char* kSpendOf =
    "case when h.COMMENT in ('closed', 'laybuy', 'open') then h.TOTAL when h.COMMENT = 'credit' then -abs(h.TOTAL) "
    "else 0 end";

// Spend before and from the cut-off in one pass over the client's sales of both periods.
std::pair<double, double> SumSpend(const QSqlDatabase& db, int clientId, const QDate& cutOff) {
  // "union all" further down matters: a plain union would merge two sales of the same date and
  // amount into one.
  const QString part = QStringLiteral(
      "select h.INVDATESTAMP d, %1 s from CLIENTTRANS c join %2 h on h.OPENTABLEID = c.OPENTABLEID "
      "where c.CLIENTID = ?");
  const QString sql = QStringLiteral(
                          "select coalesce(sum(iif(d < ?, s, 0)), 0), coalesce(sum(iif(d >= ?, s, 0)), 0) from (") +
                      part.arg(QLatin1String(kSpendOf), "OPENTABLETEMP") + " union all " +
                      part.arg(QLatin1String(kSpendOf), "OPENTABEL") + ")";
  const QDateTime day(cutOff, QTime(0, 0));
  // Values are bound in the order of the marks in the finished text: the outer select's two dates
  // first, then the client for each half of the union.
  QSqlQuery q = ExecSql(db, sql, {day, day, clientId, clientId});
  if (!q.next()) return {};
  return {platform::Currency::FromVariant(q.value(0)).ToDouble(),
          platform::Currency::FromVariant(q.value(1)).ToDouble()};
}

// Loyalty voucher lines of the client's sales grouped by product name, before and from the cut-off: the
// count of "Loyalty Voucher" and the summed total of the last group of each side.
struct RVoucherSums {
  double Count = 0, Total = 0;
};
std::pair<RVoucherSums, RVoucherSums> SumVouchers(const QSqlDatabase& db, int clientId, const QDate& cutOff) {
  const QString part = QStringLiteral(
      "select p.PRODUCTNAME n, h.INVDATESTAMP d, iif(h.COMMENT = 'credit', -l.TOTAL, l.TOTAL) t, "
      "iif(h.COMMENT = 'credit', -l.QUANTITY, l.QUANTITY) q "
      "from CLIENTTRANS c join %1 h on h.OPENTABLEID = c.OPENTABLEID "
      "join %2 l on l.OPENTABLEID = h.OPENTABLEID join %3 p on p.PRODUCTSSOLDID = l.PRODUCTSSOLDID "
      "where c.CLIENTID = ? and p.INVDESCRIPTION = 'Loyalty Voucher'");
  // Each side has three columns, line count, total and quantity, starting at 1 for before and at 4
  // for after. The line count tells a group without lines on one side from a group whose totals
  // cancel out to 0.
  const QString sql =
      QStringLiteral("select n, count(iif(d < ?, 1, null)), sum(iif(d < ?, t, 0)), sum(iif(d < ?, q, 0)), "
                     "count(iif(d >= ?, 1, null)), sum(iif(d >= ?, t, 0)), sum(iif(d >= ?, q, 0)) from (") +
      part.arg("OPENTABLETEMP", "SOLDLINKSTEMP", "PRODUCTSSOLDTEMP") + " union all " +
      part.arg("OPENTABEL", "SOLDLINKS", "PRODUCTSSOLD") + ") group by n order by n";
  const QDateTime day(cutOff, QTime(0, 0));
  QSqlQuery q = ExecSql(db, sql, {day, day, day, day, day, day, clientId, clientId});
  std::pair<RVoucherSums, RVoucherSums> out;
  // Each later group overwrites Total, so a group without lines on this side must leave it alone,
  // or it would wipe the total of an earlier group.
  const auto take = [&](RVoucherSums& side, int at) {
    if (q.value(at).toInt() == 0) return;  // no row of this group on this side
    side.Total = platform::Currency::FromVariant(q.value(at + 1)).ToDouble();
    if (q.value(0).toString() == QLatin1String("Loyalty Voucher")) side.Count = q.value(at + 2).toDouble();
  };
  while (q.next()) {
    take(out.first, 1);
    take(out.second, 4);
  }
  return out;
}

// The same figures from the totals the store keeps per client (CLIENTSPEND): the client's all-time rows and
// the rows of the days from the cut-off on, so that a long history costs no more than a short one; nothing
// on a store without them.
std::optional<RClientSpend> KeptClientSpend(const QSqlDatabase& db, int clientId, const QDate& cutOff) {
  QSqlQuery q;
  try {
    // Two ranges of the key, so that the days before the cut-off are never read.
    q = ExecSql(db,
                "select CS_KIND, CS_NAME, sum(iif(CS_WHOLE = 1, CS_TOTAL, 0)), sum(iif(CS_WHOLE = 1, CS_QTY, 0)), "
                "sum(iif(CS_WHOLE = 1, CS_LINES, 0)), sum(iif(CS_WHOLE = 0, CS_TOTAL, 0)), "
                "sum(iif(CS_WHOLE = 0, CS_QTY, 0)), sum(iif(CS_WHOLE = 0, CS_LINES, 0)) from ("
                "select * from CLIENTSPEND where CS_CLIENTID = ? and CS_WHOLE = 1 union all "
                "select * from CLIENTSPEND where CS_CLIENTID = ? and CS_WHOLE = 0 and CS_DAY >= ?) "
                "group by CS_KIND, CS_NAME order by CS_KIND desc, CS_NAME",
                {clientId, clientId, cutOff});
  } catch (const ELinkLost&) {
    // A lost link must not pass for a store without kept totals, or the long count would be
    // started on the same lost connection. This handler therefore has to stay ahead of the general
    // one.
    throw;
  } catch (const EDatabaseError&) {
    return std::nullopt;
  }
  using platform::Currency;
  // From here the store counts as having the totals: a client without rows gives zeros, not
  // nullopt, and the history is not counted for them.
  RClientSpend s;
  // Voucher groups come in the order of the grouped pass over the history: a group without a name first,
  // then by name; each side takes the total of its last group with lines, and the count of the
  // "Loyalty Voucher" group.
  const auto take = [](double& count, double& total, bool voucherGroup, const Currency& t, double qty, int lines) {
    if (lines == 0) return;
    total = t.ToDouble();
    if (voucherGroup) count = qty;
  };
  while (q.next()) {
    // The side before the cut-off is derived as all-time less after: 5000.00 in all and 1200.00
    // after give 3800.00 before. Money is subtracted as Currency and becomes a double afterwards.
    const Currency allTotal = Currency::FromVariant(q.value(2)), afterTotal = Currency::FromVariant(q.value(5));
    const double allQty = q.value(3).toDouble(), afterQty = q.value(6).toDouble();
    const int allLines = q.value(4).toInt(), afterLines = q.value(7).toInt();
    // Kind 0 holds the sales totals and stops here; rows of another kind are voucher groups and go
    // through take.
    if (q.value(0).toInt() == 0) {
      s.SoldBefore = (allTotal - afterTotal).ToDouble();
      s.SoldAfter = afterTotal.ToDouble();
      continue;
    }
    const bool voucherGroup = q.value(0).toInt() == 1 && q.value(1).toString() == QLatin1String("Loyalty Voucher");
    take(s.VouchersBefore, s.VoucherTotalBefore, voucherGroup, allTotal - afterTotal, allQty - afterQty,
         allLines - afterLines);
    take(s.VouchersAfter, s.VoucherTotalAfter, voucherGroup, afterTotal, afterQty, afterLines);
  }
  return s;
}

QString Money(double v) { return QString::number(v, 'f', 2); }

}  // namespace

RClientSpend ReadClientSpend(const QSqlDatabase& db, int clientId, const QDateTime& cutOff) {
  // The cut-off is a date: whole days count.
  if (std::optional<RClientSpend> kept = KeptClientSpend(db, clientId, cutOff.date())) return *kept;
  return CountClientSpend(db, clientId, cutOff);
}

RClientSpend CountClientSpend(const QSqlDatabase& db, int clientId, const QDateTime& cutOff) {
  RClientSpend s;
  std::tie(s.SoldBefore, s.SoldAfter) = SumSpend(db, clientId, cutOff.date());
  const auto [before, after] = SumVouchers(db, clientId, cutOff.date());
  s.VouchersBefore = before.Count;
  s.VoucherTotalBefore = before.Total;
  s.VouchersAfter = after.Count;
  s.VoucherTotalAfter = after.Total;
  return s;
}

// Each full bucket of spend earns one voucher, less those already received. With a bucket of 1000,
// a spend of 2500 and 1 received, floor(2.5) - 1 = 1 is available and D = 1000 * 2 - 2500 = -500,
// so nothing is left to spend. With 2 received none is available and D = 3000 - 2500 = 500 is
// still to spend.
void ComputeEntitlement(const RVoucherBucket& terms, const RClientSpend& spend, const QDateTime& now,
                        const REntitlementTexts& texts, RClientFound& f) {
  double V = terms.pVoucher, B = terms.pBucket;
  f.pBucketVoucher = V;
  f.pBucket = B;
  f.pSendSMS = terms.pSendSMS;
  f.pApplyVoucher = terms.pApplyVoucher;
  f.pSMS_Message = terms.pSMS_Message;
  double S = spend.SoldBefore, R = spend.VouchersBefore;
  f.pSold = S;
  f.pDiscVoucherCount = R;
  f.pVoucherTotal = spend.VoucherTotalBefore;
  const double E = B != 0 ? S / B : 0;
  // X is what the old terms leave over, counted in buckets, for the new terms to start from. Below
  // one full bucket it is the plain fraction, without the received vouchers taken off.
  double available = 0, X = E;
  if (E >= 1) {
    available = std::floor(E) - R;
    X = E - R;
  }
  // More received than earned, say 3 on a spend of 1500 with a bucket of 1000, gives 1 - 3 = -2.
  // The result reports 0, but X keeps the -2 so that it counts against the new terms.
  if (available < 0) {
    X = available;
    available = 0;
  }
  double D = S != 0 ? B * (R + 1) - S : B;
  // The money spent beyond the vouchers received under the old terms. It has to be taken before B
  // and S switch to the new terms.
  const double C = S - B * R;
  double received = R;
  // Say the old side has 2500 spent, 2 received and a bucket of 1000, so X = 0.5 and C = 500, and
  // the new side has 1500 spent, none received and a bucket of 2000. Then G = 0.5 + 0.75 = 1.25,
  // one voucher is available, and D = 2000 - 1500 - 500 = 0.
  if (terms.pHasNewBucket && now >= QDateTime(terms.pStartDate_1, QTime(0, 0))) {
    V = terms.pVoucherNew;
    B = terms.pBucketNew;
    S = spend.SoldAfter;
    const double R2 = spend.VouchersAfter;
    f.pSold = S;
    f.pDiscVoucherCount = R2;
    f.pVoucherTotal = spend.VoucherTotalAfter;
    received = R + R2;
    const double E2 = B != 0 ? S / B : 0;
    const double G = X + E2;
    available = G >= 1 ? std::floor(G) - R2 : 0;
    if (available < 0) available = 0;
    D = (S != 0 ? B * (R2 + 1) - S : B) - C;
    f.pBucketVoucher = V;
    f.pBucket = B;
  }
  f.gSmsLoyaltyDisVoucher = f.pSMS_Message;
  if (f.pApplyLoyalty && B != 0) {
    if (D > 0) {
      f.pInfo += QStringLiteral("\r\n ") + QStringLiteral("\r\n Spend ") + texts.Symbol + Money(D) +
                 QStringLiteral(" to receive your FREE loyalty voucher worth ") + texts.Symbol + Money(V);
      // The company name goes in last, so an AAA or VVV inside it is not taken for a placeholder.
      QString sms = f.gSmsLoyaltyDisVoucher;
      sms.replace(QStringLiteral("AAA"), texts.Symbol + Money(D), Qt::CaseInsensitive);
      sms.replace(QStringLiteral("VVV"), texts.Symbol + Money(V), Qt::CaseInsensitive);
      sms.replace(QStringLiteral("{Your Company}"), texts.Company, Qt::CaseInsensitive);
      f.gSmsLoyaltyDisVoucher = sms;
    } else {
      f.gSmsLoyaltyDisVoucher.clear();
    }
    if (available > 0) {
      f.pInfo += QStringLiteral("\r\n ") + QStringLiteral("\r\n ") + QString::number(available) +
                 QStringLiteral(" Free loyalty vouchers available");
      f.gSmsLoyaltyDisVoucher = QStringLiteral("Thank you for your purchase at ") + texts.Company +
                                QStringLiteral(". You have a FREE loyalty voucher worth ") + texts.Symbol + Money(V) +
                                QStringLiteral(" of ") + texts.Company + QStringLiteral(" products!");
    }
    if (received > 0)
      f.pInfo += QStringLiteral("\r\n") + QString::number(received) + QStringLiteral(" loyalty voucher(s) received");
  }
  f.pGetVoucher_Count = available;
  f.p_BucketDiff = D;
}

namespace {

constexpr const char* kClientColumns =
    "select first 1 CLIENTID, APPLYLOYALTY, FIRSTNAME, LASTNAME, COMPANY, CELL, EMAIL, PRICECAT, CDISC, IDNUMBER, "
    "ATT_1, BUILDING, PHYSICALADDRESS, CITYPH, POSTALCODEPH, CLIENTTYPE, POINTOFCONTACT, ACCNUMBER, GUID "
    "from CLIENTDETAILS where ";

// The where text becomes part of the statement, so it must be one of the code's own literals;
// typed text belongs in params. With several matches the database chooses the row, as there is no
// order by.
std::optional<QSqlRecord> First(const QSqlDatabase& db, const QString& where, const QVariantList& params) {
  QSqlQuery q = ExecSql(db, QLatin1String(kClientColumns) + where, params);
  if (!q.next()) return std::nullopt;
  return q.record();
}

bool ValidCell(const QString& cell) {
  if (MainForm) return MainForm->ValidCellNumber(cell);
  return IsNumberOfLength(cell, 10, 10);
}

}  // namespace

// Cell, card, e-mail and names are tried in that order, each while no client is found yet; -1 and
// 0 both mean not found. pThisClientID differs: when given it runs last and replaces an earlier
// hit, even if it finds nothing itself.
bool SearchForClient(const QSqlDatabase& db, const RClientSearch& in, const promotions::TComboArray& rules,
                     const REntitlementTexts& texts, RClientFound& out) {
  // The caller's discount is only replaced by the client's own with the details.
  const double discount = out.pDiscount;
  out = RClientFound();
  out.pDiscount = discount;
  QString card = in.pCard;
  bool ran = false;
  std::optional<QSqlRecord> row;
  // ran is set before the query, so a look-up that fails still makes the search return true. A
  // failure clears row and id, and the next look-up follows as after a miss.
  const auto lookUp = [&](const QString& where, const QVariantList& params) {
    ran = true;
    try {
      row = First(db, where, params);
      out.pClientID = row ? row->value("CLIENTID").toInt() : 0;
      out.pApplyLoyalty = row && row->value("APPLYLOYALTY").toBool();
    } catch (const platform::Exception&) {
      row.reset();
      out.pClientID = 0;
    }
  };
  const QString cell = in.pCell.trimmed();
  if (!cell.isEmpty() && ValidCell(cell)) {
    const QString key = cell.left(20).trimmed();
    lookUp("CELL = ? or TEL = ?", {key, key});
  }
  if (out.pClientID < 1) {
    // Text in the cell field is tried as a card number too when no card was given, also after it
    // passed as a cell number and matched nobody. pCardNo hands it back to the caller.
    if (!cell.isEmpty() && card.trimmed().isEmpty()) {
      card = in.pCell;
      out.pCardNo = in.pCell;
    }
    if (!card.trimmed().isEmpty()) lookUp("ATT_1 = ?", {card.trimmed().left(20).trimmed()});
  }
  const QString email = in.pEmail.trimmed();
  if (out.pClientID < 1 && !IsInvalidEmail(email)) lookUp("upper(EMAIL) = upper(?)", {email.left(50).trimmed()});
  if (out.pClientID < 1 && !email.isEmpty()) {
    const QString text = in.pCell.trimmed().left(50).trimmed();
    lookUp("upper(EMAIL) = upper(?) or lower(COMPANY) = lower(?) or lower(FIRSTNAME) = lower(?) or "
           "lower(LASTNAME) = lower(?) or TEL = ? or "
           "lower(trim(coalesce(COMPANY, '') || ' ' || coalesce(FIRSTNAME, '') || ' ' || coalesce(LASTNAME, ''))) = "
           "lower(?)",
           {text, text, text, text, text, text});
  }
  if (in.pThisClientID > 0) lookUp("CLIENTID = ?", {in.pThisClientID});
  // Nothing to search by: pClientID stays -1 and pInfo empty, whereas a miss gives 0 and a text.
  if (!ran) return false;

  if (!row) {
    out.pInfo = QStringLiteral("No info was found.\r\nClick add to capture new client");
    out.pClientID = 0;
    return true;
  }
  const QSqlRecord& r = *row;
  QString name = (r.value("FIRSTNAME").toString().trimmed() + ' ' + r.value("LASTNAME").toString().trimmed()).trimmed();
  if (name.isEmpty()) name = r.value("COMPANY").toString().trimmed();
  const QString clientCell = r.value("CELL").toString();
  out.pInfo = name == clientCell ? QStringLiteral("Found Client ") : QStringLiteral("Found Client \r\n ") + name;
  out.pInfo += QStringLiteral("\r\n ");
  // ComputeEntitlement comes last and reads no database, so a failed read cannot leave the voucher
  // fields half filled.
  try {
    const QDateTime now = platform::Clock::Now();
    const RVoucherBucket terms = GetVoucherBucket(rules, now);
    const RClientSpend spend = ReadClientSpend(db, out.pClientID, EntitlementCutOff(terms, now));
    ComputeEntitlement(terms, spend, now, texts, out);
  } catch (const platform::Exception&) {
    // The spend could not be read: the client is found, without the voucher lines.
  }
  // Without pClearDetails these fields stay at their defaults and pDiscount at the caller's value,
  // so they must not be taken for the client's own.
  if (in.pClearDetails) {
    out.pAddName = name;
    out.pAddCell = clientCell;
    out.pAddEmail = r.value("EMAIL").toString().toLower();
    out.pPriceCat = r.value("PRICECAT").toInt();
    out.pDiscount = r.value("CDISC").toDouble();
    out.pIDNumber = r.value("IDNUMBER").toString();
    out.pCardNo = r.value("ATT_1").toString();
    out.pBuilding = r.value("BUILDING").toString();
    out.pAddress = r.value("PHYSICALADDRESS").toString();
    out.pCity = r.value("CITYPH").toString();
    out.pCode = r.value("POSTALCODEPH").toString();
    out.pClientType = r.value("CLIENTTYPE").toString();
    out.pPointOfContact = r.value("POINTOFCONTACT").toString();
    out.pAccNumber = r.value("ACCNUMBER").toString();
    out.pClientGUID = r.value("GUID").toString();
  }
  return true;
}

RVoucherCheck DoClientVoucherCheck(const QSqlDatabase& db, const QString& pField_1, const QString& pField_2,
                                   const QString& pField_3, const promotions::TComboArray& rules,
                                   const REntitlementTexts& texts) {
  RClientSearch in;
  in.pCell = pField_1;
  in.pEmail = pField_2;
  in.pCard = pField_3;
  RClientFound found;
  // The return value needs no test: if nobody is found the voucher fields keep their defaults, and
  // the answer is false, false and an empty text.
  SearchForClient(db, in, rules, texts, found);
  return {found.pSendSMS, found.pApplyVoucher, found.gSmsLoyaltyDisVoucher};
}

}  // namespace clients
