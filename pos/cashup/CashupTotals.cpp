/*
 * Computes the figures of a cash-up for a period and, if asked, one drawer, by summing sale,
 * payment, void and till rows in SQL and combining the sums in memory. updateTotals runs the steps
 * and gathers everything in the RCashupFigures it is given. The order matters: till lists supply
 * the debtor payments and pay-outs that later go into the tenders and the expected cash, and
 * CountedCash needs the finished expected cash. Sale statements are written once and run over two
 * sets of tables through BothSets, so their parameters are bound once per set. The database is
 * only read.
 */
#include "pos/cashup/CashupTotals.h"

#include <QtCore/QMap>
#include <QtCore/QPair>
#include <QtSql/QSqlQuery>
#include <cmath>
#include <map>

#include "pos/core/MoneyHelpers.h"
#include "shared/FDConnection.h"
#include "shared/GlobalFunctionsU.h"

namespace cashup {

namespace {

Currency Money(const QVariant& v) { return Currency::FromVariant(v); }

// A statement written once for the sale tables ($H header, $L lines, $S sold products, $P payments), made
// for the permanent and the current-period set and joined with UNION ALL: equal rows of the two sets (two
// equal voids, two equal pay-outs) must all count, so every sum is taken after the union.
QString BothSets(const QString& part) {
  // Works on a copy, because QString::replace changes the string it is called on and the same text
  // is needed again for the second set.
  const auto fill = [&part](const char* h, const char* l, const char* s, const char* p) {
    QString t = part;
    return t.replace("$H", h).replace("$L", l).replace("$S", s).replace("$P", p);
  };
  return fill("OPENTABEL", "SOLDLINKS", "PRODUCTSSOLD", "PAYMENT") + "\nunion all\n" +
         fill("OPENTABLETEMP", "SOLDLINKSTEMP", "PRODUCTSSOLDTEMP", "PAYMENTTEMP");
}

// Each half of the union has the same question marks in the same order, so the whole list is
// repeated, not each value.
QVariantList Twice(const QVariantList& params) { return params + params; }

// The period of a sale header "o" and, for one drawer, the drawer.
QString SaleWhere(const RCashupSelection& sel, bool drawer) {
  // Call this and SaleParams with the same arguments. The text adds question marks for start, end
  // and perhaps drawer in that order, and the values must match. Both ends of the period are
  // included, and `drawer` false ignores a chosen drawer.
  return QStringLiteral("o.INVDATESTAMP >= ? and o.INVDATESTAMP <= ?") +
         (drawer && sel.Time_Flag ? QStringLiteral(" and o.CREGNAMEID = ?") : QString());
}
QVariantList SaleParams(const RCashupSelection& sel, bool drawer) {
  QVariantList p{sel.StartDate, sel.EndDate};
  if (drawer && sel.Time_Flag) p << sel.Drawer;
  return p;
}

// Joins from a sale header to its rows are written "o.OPENTABLEID + 0" (and categories "CATEGORIE || ''")
// so that the optimizer always starts from the headers of the period and never walks a whole line or
// payment table towards them, whatever the index statistics of the store say.

// What a line's stored cost is multiplied by: its count. A weighed line is stored with the cost of its
// weight already (unit cost times weight), so multiplying by the weight again would shrink it.
const char* const kCostQty = "l.QUANTITY";

bool IsDebit(const QString& payment) { return payment.toLower() == QLatin1String("debit"); }

Currency FromReal(double v) { return Currency::FromDouble(v); }

}  // namespace

QStringList TCashupTotals::LoadCashoffCategories() {
  QStringList cats;
  QSqlQuery q = ExecSql(fDb, "select CATEGORY from CATEGORY where CASHOFFCAT = true order by CATEGORY");
  while (q.next()) cats << q.value(0).toString();
  return cats;
}

QStringList TCashupTotals::LoadAllCategories() {
  QStringList cats;
  QSqlQuery q = ExecSql(fDb, "select CATEGORY from CATEGORY where CATEGORY is not null order by CATEGORY");
  while (q.next()) cats << q.value(0).toString();
  return cats;
}

// Uses figures of its own, so a caller can list other categories without changing totals it
// already holds. The early return is needed because an empty list would give "in ()", which is not
// valid SQL.
std::vector<RCategorySalesRow> TCashupTotals::CategoryRowsOf(const RCashupSelection& sel, const QStringList& cats) {
  if (cats.isEmpty()) return {};
  RCashupFigures f;
  CategorySales(sel, cats, f);
  return f.CategoryRows;
}

void TCashupTotals::updateTotals(RCashupSelection& sel, RCashupFigures& f) {
  // Checked before anything is computed, so `f` is unchanged when this throws. The name is
  // required for a cash-up of all drawers too.
  if (sel.DrawerName.trimmed().isEmpty()) throw ENoDrawer();

  // 2-3: the categories marked for cash-off and what they sold.
  const QStringList cats = LoadCashoffCategories();
  Step();
  if (!cats.isEmpty()) {
    CategorySales(sel, cats, f);
    Step();
  } else {
    // With no marked categories there is nothing to query, but the fields must still be cleared,
    // or a reused `f` would show the sales of an earlier run.
    f.CategoryRows.clear();
    f.CategorySales = Currency();
    f.CategoryQuantity = Currency();
  }

  // 4: the cash till transactions of all drawers, for the cash book.
  {
    f.CashBookList.clear();
    // Each transaction once, by its key: two equal pay-outs are two pay-outs.
    QSqlQuery q = ExecSql(fDb,
                          "select T.TDATESTAMP, T.AMOUNT, T.DESCRIPTION, T.PAYMENT, T.USERID, M.METHOD "
                          "from TRANSACT T left join PAYMETHOD M on M.PAYMETHODID = T.METHODID "
                          "where T.TDATESTAMP >= ? and T.TDATESTAMP <= ? and T.VIAPOS = true and T.METHODID = 1 "
                          "order by T.TDATESTAMP, T.TRANSACTID",
                          {sel.StartDate, sel.EndDate});
    while (q.next()) {
      RTillTransaction t;
      t.PayDate = q.value(0).toDateTime();
      t.Amount = Money(q.value(1));
      t.Description = q.value(2).toString();
      t.Payment = q.value(3).toString();
      t.UserID = q.value(4).toInt();
      t.Method = q.value(5).toString();
      f.CashBookList.push_back(t);
    }
  }

  // 5: units per sale; a failure shows "0" and the computation goes on.
  try {
    UnitsPerSale(sel, f);
  } catch (const std::exception&) {
    f.UnitsPerSale = QStringLiteral("0");
  }

  // 6: the listings.
  RunTenderQuery(sel, f);

  // 7-9: till transactions, till receipts and pay-outs.
  TillTransactionLists(sel, f);

  // 10: voids, corrections and wastage.
  Voids(sel, f);
  Step();

  // 11-13: sales, credit notes, VAT and refunds from the drawer.
  SalesAndCredits(sel, f);

  // 14: quick mode ends here.
  if (sel.first_flag) {
    // Clearing the flag makes the next call with the same selection a full run. Until then the
    // tenders, discounts, tips, expected cash and counted cash hold whatever `f` contained before
    // this call.
    sel.first_flag = false;
    return;
  }

  // 15: discounts.
  {
    QSqlQuery q = ExecSql(fDb,
                          "select sum(x.DISCOUNTED) from (" +
                              BothSets("select o.DISCOUNTED from $H o where o.COMMENT = 'closed' and " +
                                       SaleWhere(sel, true)) +
                              ") x",
                          Twice(SaleParams(sel, true)));
    f.Discounts = q.next() ? Money(q.value(0)) : Currency();
  }
  Step();

  // 16: foreign-currency payments.
  ForeignCurrency(sel, f);

  // 17, 20-26: the takings per tender, one aggregate over the sales' payments.
  QMap<QPair<QString, QString>, Currency> tender;  // (COMMENT, WAYOFPAYMENT) -> sum of TOTAL
  {
    // One grouped query serves all tenders, which are then looked up by the state of the sale and
    // the method name. A pair with no payments is not in the map and reads as zero.
    QSqlQuery q = ExecSql(fDb,
                          "select x.COMMENT, x.WAYOFPAYMENT, sum(x.TOTAL) from (" +
                              BothSets("select o.COMMENT, p.WAYOFPAYMENT, p.TOTAL from $H o "
                                       "join $P p on p.OPENTABLEID = o.OPENTABLEID + 0 "
                                       "where o.COMMENT in ('closed', 'credit') and " +
                                       SaleWhere(sel, true)) +
                              ") x group by x.COMMENT, x.WAYOFPAYMENT",
                          Twice(SaleParams(sel, true)));
    while (q.next()) tender[{q.value(0).toString(), q.value(1).toString()}] = Money(q.value(2));
  }
  // The lookup compares exact text, so the names used below must match the stored way of payment,
  // including its case.
  const auto closed = [&](const char* way) { return tender.value({"closed", way}); };
  const auto refunds = [&](const QString& way) { return tender.value({"credit", way}); };

  // 17: cash.
  f.CashSalesGross = closed("Cash");
  const Currency cashCredit = refunds("Cash");
  // The refund is made positive whichever sign it was stored with. Gross 500 with a credit of 50
  // or of -50 gives net cash sales of 450 either way.
  f.CashRefunds = cashCredit < Currency() ? -cashCredit : cashCredit;
  f.CashSales = f.CashSalesGross - f.CashRefunds;

  // 18: service charge, whatever the spelling of its category.
  {
    QSqlQuery q = ExecSql(
        fDb,
        "select sum(x.T) from (" +
            BothSets("select case when o.COMMENT = 'credit' then -l.TOTAL else l.TOTAL end as T from $H o "
                     "join $L l on l.OPENTABLEID = o.OPENTABLEID + 0 join $S s on s.PRODUCTSSOLDID = l.PRODUCTSSOLDID "
                     "where o.COMMENT in ('closed', 'credit') and lower(s.CATEGORIE) = 'service charge' and " +
                     SaleWhere(sel, true)) +
            ") x",
        Twice(SaleParams(sel, true)));
    // Rounded once, after the sum, so fractions of a cent on single lines are not lost one by one.
    // Lines on credit notes were already subtracted in the query.
    f.ServiceCharge = q.next() ? Money(q.value(0)).Rounded(2) : Currency();
  }

  // 19: tips.
  Tips(sel, f);

  // 20: user-defined tenders.
  {
    f.arUserTenders.clear();
    f.UserTenderSales = Currency();
    f.UserTenderRefunds = Currency();
    // A method without a type counts as user-defined, because coalesce turns null into a text that
    // differs from 'system'.
    QSqlQuery q = ExecSql(fDb, "select METHOD from PAYMETHOD where coalesce(METHODTYPE, '') <> 'system' "
                               "order by PAYMETHODID");
    while (q.next()) {
      RUserTenders u;
      u.TheName = q.value(0).toString();
      // The total starts gross and is reduced by the refunds below. With 300 taken and 40
      // refunded, TheTotal ends at 260, TheRefund is 40 and UserTenderSales grows by 260.
      u.TheTotal = tender.value({"closed", u.TheName});
      const Currency r = refunds(u.TheName);
      f.UserTenderRefunds += r;
      u.TheTotal -= r;
      u.TheRefund = r;
      f.UserTenderSales += u.TheTotal;
      f.arUserTenders.push_back(u);
    }
  }

  // 21-26: the built-in tenders.
  f.CardRefunds = refunds("Credit Card");
  // Card payments received at the till count as card takings. They come from TillTransactionLists,
  // which must have run first: 1000 closed, 50 refunded and 200 from debtors give 1150.
  f.CardSales = closed("Credit Card") - f.CardRefunds + f.DebtorCardPayments;
  f.SnapScanRefunds = refunds("SnapScan");
  f.SnapScanSales = closed("SnapScan") - f.SnapScanRefunds;
  f.ZapperRefunds = refunds("Zapper");
  f.ZapperSales = closed("Zapper") - f.ZapperRefunds;
  f.RoomChargeRefunds = refunds("Room Charge");
  f.RoomChargeSales = closed("Room Charge") - f.RoomChargeRefunds;
  Step();
  f.BankTransferRefunds = refunds("Bank Transfer");
  // Debtor payments by any method other than credit card are added here, so this line holds more
  // than the bank transfers of the sales.
  f.BankTransferSales = closed("Bank Transfer") - f.BankTransferRefunds + f.DebtorOtherPayments;
  Step();
  f.VoucherSales = closed("Voucher");
  f.VoucherRefunds = refunds("Voucher");
  Step();
  f.ChequeRefunds = refunds("Cheque");
  f.ChequeSales = closed("Cheque") - f.ChequeRefunds;
  f.AccountRefunds = refunds("Account");
  f.AccountClosed = closed("Account");
  f.AccountSales = f.AccountClosed - f.AccountRefunds;

  // 27, 29: category profit.
  if (sel.ShowCatProfit) CategoryProfit(sel, f);

  // 28: the cash that should be in the drawer.
  const Currency e = fSettings.TipPayout ? f.CashSalesGross - f.CardTips : f.CashSalesGross + f.CashTips;
  f.TipsTotal = f.CardTips + f.CashTips;
  // Takes the size of the refunds, so they lower the expected cash whichever sign the credit notes
  // carry.
  const Currency fromDrawer = f.RefundsFromDrawer < Currency() ? -f.RefundsFromDrawer : f.RefundsFromDrawer;
  // Starts from gross cash, because only refunds really paid from the drawer may lower it. Gross
  // 1000, cash tips 20, drawer refunds 50 and pay-outs -100 give 870. With TipPayout and card tips
  // of 30, the start is 970 and the result 820. Pay-outs are signed already, hence the plus.
  f.ExpectedCash = e - fromDrawer + f.Payouts;
  // A drawer of -1 asks for all drawers. The selected period plays no part in this figure.
  f.CashHeld = fSettings.EnableMoneyDrop ? GetCashOnHand(sel.Time_Flag ? sel.Drawer : -1) : Currency();

  // 30: counted cash and the difference.
  CountedCash(sel, f);
}

// `cats` must not be empty, which both callers check first. The values are bound as start, end,
// drawer and then the categories, following the order of the question marks in the statement, and
// the whole list is then repeated for the second set.
void TCashupTotals::CategorySales(const RCashupSelection& sel, const QStringList& cats, RCashupFigures& f) {
  QStringList places;
  QVariantList catParams;
  for (const QString& c : cats) {
    places << "?";
    catParams << c;
  }
  // The drawer filter applies in both modes here.
  RCashupSelection drawerSel = sel;
  drawerSel.Time_Flag = true;
  const QString part = QString("select s.PRODUCTNAME, s.PRODUCTID, s.CATEGORIE, l.QUANTITY as QTY, l.TOTAL, "
                               "cast(s.COSTPRICE * %1 as numeric(18, 4)) as COST from $H o "
                               "join $L l on l.OPENTABLEID = o.OPENTABLEID + 0 "
                               "join $S s on s.PRODUCTSSOLDID = l.PRODUCTSSOLDID "
                               "where o.COMMENT = 'closed' and %2 and s.CATEGORIE || '' in (%3)")
                           .arg(kCostQty, SaleWhere(drawerSel, true), places.join(", "));
  QVariantList params = SaleParams(drawerSel, true) + catParams;
  // Product data is joined after the union, and with a left join, so a product that no longer
  // exists still shows its sales, with 0 in stock. The name is part of the grouping: a product
  // sold under two names in the period gives two rows.
  QSqlQuery q = ExecSql(fDb,
                        "select x.PRODUCTNAME, x.PRODUCTID, x.CATEGORIE, P.QUANTITY, sum(x.QTY), sum(x.TOTAL), "
                        "sum(x.COST) from (" +
                            BothSets(part) +
                            ") x left join PRODUCT P on P.PRODUCTID = x.PRODUCTID "
                            "group by x.PRODUCTNAME, x.PRODUCTID, x.CATEGORIE, P.QUANTITY "
                            "order by x.CATEGORIE, x.PRODUCTNAME",
                        Twice(params));
  f.CategoryRows.clear();
  Currency sales, qty;
  while (q.next()) {
    RCategorySalesRow r;
    r.ProductName = q.value(0).toString();
    r.ProductID = q.value(1).toInt();
    r.Category = q.value(2).toString();
    r.InStock = q.value(3).toDouble();
    r.QuantitySold = q.value(4).toDouble();
    // SelPrice and CostPrice hold the sums of the whole row here, not the price of one piece.
    r.SelPrice = Money(q.value(5));
    r.CostPrice = Money(q.value(6));
    sales += r.SelPrice;
    qty += FromReal(r.QuantitySold);
    f.CategoryRows.push_back(r);
  }
  // Both totals are added up from the rows just listed, so the list and its totals cannot
  // disagree.
  f.CategorySales = sales;
  f.CategoryQuantity = qty;
}

// Divides the quantity sold by the number of closed sales. Rounding lines are no goods and are
// left out, and on both sides only rows whose user still exists count.
void TCashupTotals::UnitsPerSale(const RCashupSelection& sel, RCashupFigures& f) {
  // Lines are found through their sales of the period (the line date is a day without a time, so a shift
  // that began after midnight would lose its own lines against it).
  QSqlQuery items = ExecSql(
      fDb,
      "select sum(x.QUANTITY) from (" +
          BothSets("select l.QUANTITY from $H o join $L l on l.OPENTABLEID = o.OPENTABLEID + 0 "
                   "join $S s on s.PRODUCTSSOLDID = l.PRODUCTSSOLDID "
                   "where l.COMMENT = 'closed' and lower(coalesce(s.PRODUCTNAME, '')) <> 'rounding' "
                   "and exists (select 1 from USERS u where u.USERID = l.USERID) and " +
                   SaleWhere(sel, true)) +
          ") x",
      Twice(SaleParams(sel, true)));
  const double itemCount = items.next() ? items.value(0).toDouble() : 0;
  QSqlQuery sales = ExecSql(fDb,
                            "select count(*) from (" +
                                BothSets("select o.OPENTABLEID from $H o where o.COMMENT = 'closed' and "
                                         "exists (select 1 from USERS u where u.USERID = o.USERID) and " +
                                         SaleWhere(sel, true)) +
                                ") x",
                            Twice(SaleParams(sel, true)));
  const qint64 saleCount = sales.next() ? sales.value(0).toLongLong() : 0;
  // Without sales the result is "0", which avoids a division by zero. Otherwise 45 units in 18
  // sales give "2.50".
  f.UnitsPerSale = saleCount == 0 ? QStringLiteral("0")
                                  : FromReal(itemCount / double(saleCount)).Rounded(2).Format(2);
}

// Fills the cash and non-cash lists of till transactions, then derives the debtor payments and
// pay-outs from those lists and not from further queries. RunTenderQuery lists till transactions
// on its own and does not use these.
void TCashupTotals::TillTransactionLists(const RCashupSelection& sel, RCashupFigures& f) {
  const QString drawer = sel.Time_Flag ? QStringLiteral(" and T.CREGNAMEID = ?") : QString();
  QVariantList params{sel.StartDate, sel.EndDate};
  if (sel.Time_Flag) params << sel.Drawer;

  f.CashList.clear();
  {
    // Rows alike in text, kind, time, drawer, user and voucher number become one entry with their
    // amounts added. Two equal pay-outs of 50 without a voucher show as one entry of 100, so the
    // total is kept.
    QSqlQuery q = ExecSql(fDb,
                          "select T.DESCRIPTION, T.PAYMENT, T.TDATESTAMP, T.CREGNAMEID, T.USERID, P.INVNO, "
                          "sum(T.AMOUNT) from TRANSACT T left join PETICASH P on P.TRANSACTID = T.TRANSACTID "
                          "where T.T_DATE_TS >= ? and T.T_DATE_TS <= ? and T.TENDERPAYMENT = true "
                          "and T.METHODID = 1" +
                              drawer +
                              " group by T.DESCRIPTION, T.PAYMENT, T.TDATESTAMP, T.CREGNAMEID, T.USERID, P.INVNO "
                              "order by T.TDATESTAMP",
                          params);
    while (q.next()) {
      RTillTransaction t;
      t.Description = q.value(0).toString();
      t.Payment = q.value(1).toString();
      t.PayDate = q.value(2).toDateTime();
      t.Drawer = q.value(3).toInt();
      t.UserID = q.value(4).toInt();
      t.InvNo = q.value(5).toString();
      t.Amount = Money(q.value(6));
      t.Method = QStringLiteral("Cash");
      f.CashList.push_back(t);
    }
  }
  // The query below returns a voucher column in both modes, a null one for a single drawer, so the
  // columns are read at the same positions either way.
  f.NonCashList.clear();
  {
    // Each transaction once, by its key (its voucher number looked up, never joined in).
    QSqlQuery q = ExecSql(fDb,
                          "select T.TDATESTAMP, T.AMOUNT, T.DESCRIPTION, T.PAYMENT, T.USERID, M.METHOD, T.CREGNAMEID, " +
                              QString(sel.Time_Flag ? "cast(null as varchar(30))"
                                                    : "(select first 1 P.INVNO from PETICASH P where P.TRANSACTID = "
                                                      "T.TRANSACTID order by P.PETIID)") +
                              " from TRANSACT T left join PAYMETHOD M on M.PAYMETHODID = T.METHODID"
                              " where T.T_DATE_TS >= ? and T.T_DATE_TS <= ? and T.VIAPOS = true "
                              "and T.METHODID <> 1 and T.TENDERPAYMENT = true" +
                              drawer + " order by T.TDATESTAMP, T.TRANSACTID",
                          params);
    while (q.next()) {
      RTillTransaction t;
      t.PayDate = q.value(0).toDateTime();
      t.Amount = Money(q.value(1));
      t.Description = q.value(2).toString();
      t.Payment = q.value(3).toString();
      t.UserID = q.value(4).toInt();
      t.Method = q.value(5).toString();
      t.Drawer = q.value(6).toInt();
      t.InvNo = q.value(7).toString();
      f.NonCashList.push_back(t);
    }
  }

  // 8: till receipts by card and otherwise; 9: pay-outs.
  f.DebtorCardPayments = Currency();
  f.DebtorOtherPayments = Currency();
  for (const RTillTransaction& t : f.NonCashList) {
    // A reference picks the sum to change. The method name is compared without regard to case, and
    // everything else, also a transaction whose method is unknown, goes to the other payments.
    Currency& sum = t.Method.toUpper() == QLatin1String("CREDIT CARD") ? f.DebtorCardPayments : f.DebtorOtherPayments;
    // Money in adds, anything else subtracts. A debit of 200 by credit card and a credit of 30 by
    // cheque leave 200 in the card sum and -30 in the other one.
    if (IsDebit(t.Payment)) sum += t.Amount;
    else sum -= t.Amount;
  }
  // This is a net figure: a receipt of 100 and a pay-out of 40 give 60, and it is negative when
  // more money left the drawer than came in. The expected cash relies on that sign.
  f.Payouts = Currency();
  for (const RTillTransaction& t : f.CashList) {
    if (IsDebit(t.Payment)) f.Payouts += t.Amount;
    else f.Payouts -= t.Amount;
  }
}

// Puts the value of one void into exactly one of three results, or into none when the text before
// the colon is not one of the three known words. That word is compared exactly, with its case and
// spaces.
RVoidValues ClassifyVoid(const QString& pWhy, double pWriteOff, double pQuantity, Currency pRetail) {
  QString kind;
  // Without a colon the kind follows from the write-off: above 0 it is wastage, at 0 or below a
  // void. With a colon the written word decides, whatever the write-off is.
  if (!pWhy.contains(':')) kind = pWriteOff > 0 ? QStringLiteral("Wastage") : QStringLiteral("Void");
  else kind = pWhy.left(pWhy.indexOf(':'));
  // The written-off amount goes before the quantity, and signs are dropped from both amount and
  // price. A write-off of -2 at a price of 15 is worth 30.
  const double qty = std::fabs(pWriteOff != 0 ? pWriteOff : pQuantity);
  if (pRetail < Currency()) pRetail = -pRetail;
  const Currency value = pRetail * FromReal(qty);
  RVoidValues v;
  if (kind == QLatin1String("Correction")) v.Correction = value;
  else if (kind == QLatin1String("Void")) v.Void = value;
  else if (kind == QLatin1String("Wastage")) v.Wastage = value;
  return v;
}

void TCashupTotals::Voids(const RCashupSelection& sel, RCashupFigures& f) {
  // Both halves join the same VOIDTABLE, so a void is counted in the set that holds its sale
  // header. The price of the sold line is preferred, and the price stored with the void is used
  // when that line is gone or has none.
  QSqlQuery q = ExecSql(fDb,
                        BothSets("select v.WHY, v.WRITEOFF, v.QUANTITY, coalesce(s.RETAILPRICE, v.RETAIL) "
                                 "from $H o join VOIDTABLE v on v.OPENTABLEID = o.OPENTABLEID + 0 "
                                 "left join $S s on s.PRODUCTSSOLDID = v.PRODUCTSSOLDID where " +
                                 SaleWhere(sel, true)),
                        Twice(SaleParams(sel, true)));
  Currency voids, corrections, wastage;
  while (q.next()) {
    const RVoidValues v = ClassifyVoid(q.value(0).toString(), q.value(1).toDouble(), q.value(2).toDouble(),
                                       Money(q.value(3)));
    voids += v.Void;
    corrections += v.Correction;
    wastage += v.Wastage;
  }
  // Assigned after the loop, so a read that throws midway leaves the old totals in place and not
  // half of the new ones.
  f.VoidTotal = voids;
  f.CorrectionTotal = corrections;
  f.WastageTotal = wastage;
}

void TCashupTotals::SalesAndCredits(const RCashupSelection& sel, RCashupFigures& f) {
  QSqlQuery q = ExecSql(fDb,
                        "select x.COMMENT, count(*), sum(x.TOTAL), sum(x.TABLEVAT), sum(abs(x.TOTAL)), "
                        "sum(abs(x.TABLEVAT)) from (" +
                            BothSets("select o.COMMENT, o.TOTAL, o.TABLEVAT from $H o "
                                     "where o.COMMENT in ('closed', 'credit') and " +
                                     SaleWhere(sel, true)) +
                            ") x group by x.COMMENT",
                        Twice(SaleParams(sel, true)));
  // Set to zero first, because the grouped query returns no row at all for a state that did not
  // occur, and the old value would stay.
  f.SalesTotal = f.SalesVat = f.CreditTotal = f.CreditVat = Currency();
  f.InvoiceCount = f.CreditCount = 0;
  while (q.next()) {
    if (q.value(0).toString() == QLatin1String("closed")) {
      f.InvoiceCount = q.value(1).toInt();
      f.SalesTotal = Money(q.value(2));
      f.SalesVat = Money(q.value(3));
    } else {
      f.CreditCount = q.value(1).toInt();
      // Credit notes are read from the sums of absolute values, so credit totals are positive and
      // can be subtracted below whatever sign the rows carry.
      f.CreditTotal = Money(q.value(4));
      f.CreditVat = Money(q.value(5));
    }
  }
  f.SalesExVat = f.SalesTotal - f.SalesVat;
  Step();

  // 12: every figure from here on is taken from what the boxes show, as the stored cash-up reads them.
  f.CreditExVat = Shown(f.CreditTotal) - Shown(f.CreditVat);
  f.NetVat = f.SalesVat - f.CreditVat;
  // Net sales are what remains of the displayed total once the displayed VAT is taken off. Sales
  // of 1150 with VAT 150 and credits of 115 with VAT 15 give a net VAT of 135 and 1035 - 135 =
  // 900.
  f.NetSalesExVat = Shown(f.SalesTotal - f.CreditTotal) - Shown(f.NetVat);
  const Currency n = f.SalesVat - f.CreditVat;
  try {
    // The VATable part is worked back from the VAT itself: 135 at 15 percent gives 900. Without
    // VAT, registration or a rate there is nothing to divide, so the whole of net sales ends up as
    // zero-rated.
    if (n.IsZero() || !fSettings.VatRegistered || fSettings.Per_Vat == 0) f.VatableSales = Currency();
    else f.VatableSales = FromReal(RoundTo(n.ToDouble() / (fSettings.Per_Vat / 100.0), 2));
  } catch (const std::exception&) {
    // If the calculation fails, all net sales count as VATable and the zero-rated part becomes
    // zero.
    f.VatableSales = Shown(f.NetSalesExVat);
  }
  f.ZeroRatedSales = Shown(f.NetSalesExVat) - Shown(f.VatableSales);
  const Currency size = f.ZeroRatedSales < Currency() ? -f.ZeroRatedSales : f.ZeroRatedSales;
  // A remainder this small is treated as rounding and moved to the VATable side. Adding it before
  // clearing it keeps the two parts equal to net sales in sum; the other order would lose it.
  if (!f.ZeroRatedSales.IsZero() && size < Currency::FromRaw(2000)) {
    f.VatableSales += f.ZeroRatedSales;
    f.ZeroRatedSales = Currency();
  }
  f.Turnover = Shown(f.NetSalesExVat) + Shown(f.NetVat);
  Step();

  // 13: credit notes whose money came out of the drawer.
  QSqlQuery d = ExecSql(fDb,
                        "select sum(x.TOTAL) from (" +
                            BothSets("select o.TOTAL from $H o where o.COMMENT = 'credit' and " +
                                     SaleWhere(sel, true) +
                                     " and exists (select 1 from PRODUCTCREDIT c where c.OPENTABLEID = o.OPENTABLEID "
                                     "and c.MFDRAW = 'yes')") +
                            ") x",
                        Twice(SaleParams(sel, true)));
  // The query tests with exists, so a credit note counts once however many matching PRODUCTCREDIT
  // rows it has. The sign stays as stored here; updateTotals removes it.
  f.RefundsFromDrawer = d.next() ? Money(d.value(0)) : Currency();
}

void TCashupTotals::ForeignCurrency(const RCashupSelection& sel, RCashupFigures& f) {
  // The local value is the foreign amount divided by the rate, so 50 at a rate of 0.5 is 100. A
  // missing or zero rate gives 0 and not a division error, while the foreign amount is still
  // summed. Credit notes turn both values negative.
  QSqlQuery q = ExecSql(
      fDb,
      "select x.CURRTYPE, x.WAYOFPAYMENT, sum(x.LOCALTOTAL), sum(x.CURRTOTAL) from (" +
          BothSets("select e.EXP_CURRENCY as CURRTYPE, e.EXP_WAYOFPAY as WAYOFPAYMENT, "
                   "case when o.COMMENT = 'credit' then -1 else 1 end * "
                   "case when coalesce(e.EXP_RATE, 0) = 0 then 0 else cast(e.EXP_AMOUNT / e.EXP_RATE as numeric(18, 4)) end "
                   "as LOCALTOTAL, "
                   "case when o.COMMENT = 'credit' then -e.EXP_AMOUNT else e.EXP_AMOUNT end as CURRTOTAL "
                   "from $H o join EXCHANGE_PAYMENT e on e.EXP_INV = o.OPENTABLEID + 0 where " +
                   SaleWhere(sel, true)) +
          ") x group by x.CURRTYPE, x.WAYOFPAYMENT",
      Twice(SaleParams(sel, true)));
  f.ForeignCurrencyTotals.clear();
  while (q.next())
    f.ForeignCurrencyTotals.push_back(
        {q.value(0).toString(), q.value(1).toString(), Money(q.value(2)), Money(q.value(3))});
}

namespace {

// Per sale, way of payment and user: the tip and the takings of that way. A card or other non-cash
// payment above the sale's total is a tip; a cash payment carries its tip in its own column. Credit notes
// count negative.
QString TipRows(const RCashupSelection& sel, bool drawer) {
  const QString where = "o.COMMENT in ('closed', 'credit') and " + SaleWhere(sel, drawer);
  // Payments are added per sale and way before the comparison, so two card payments of 120 and 110
  // on a sale of 200 give one tip of 30. In a split sale of 120 by card and 80 in cash, the card
  // part is below the total and gives no tip.
  const QString noncash =
      "select p.WAYOFPAYMENT, o.USERID, "
      "case when o.COMMENT = 'credit' then -1 else 1 end * abs(case when sum(p.TOTAL) - o.TOTAL > 0 "
      "then sum(p.TOTAL) - o.TOTAL else 0 end) as TIP, "
      "case when o.COMMENT = 'credit' then -abs(sum(p.TOTAL)) else sum(p.TOTAL) end as TOTAL "
      "from $H o join $P p on p.OPENTABLEID = o.OPENTABLEID + 0 where p.WAYOFPAYMENT <> 'Cash' and " +
      where + " group by o.OPENTABLEID, o.COMMENT, o.TOTAL, o.USERID, p.WAYOFPAYMENT";
  // Cash rows are not grouped, since each carries its own tip, and null amounts count as 0. The
  // columns must match those of the non-cash part in number and order, because the two are joined
  // by a union.
  const QString cash =
      "select p.WAYOFPAYMENT, o.USERID, "
      "case when o.COMMENT = 'credit' then -abs(coalesce(p.TIP, 0)) else coalesce(p.TIP, 0) end as TIP, "
      "case when o.COMMENT = 'credit' then -abs(coalesce(p.TOTAL, 0)) else coalesce(p.TOTAL, 0) end as TOTAL "
      "from $H o join $P p on p.OPENTABLEID = o.OPENTABLEID + 0 where p.WAYOFPAYMENT = 'Cash' and " +
      where;
  return BothSets(noncash) + "\nunion all\n" + BothSets(cash);
}

QVariantList TipParams(const RCashupSelection& sel, bool drawer) {
  const QVariantList p = SaleParams(sel, drawer);
  // Two statements over two sets of tables make four parts, so the values are needed four times.
  return p + p + p + p;
}

}  // namespace

// Returns the statement and sets pParams to the values it needs, replacing what the list held.
// Text and values belong together and must be run as a pair. The result is a single row with cash
// tips first and card tips second.
QString TipTotalsSql(int pDrawer, const QDateTime& pStart, const QDateTime& pEnd, QVariantList& pParams) {
  RCashupSelection sel;
  sel.StartDate = pStart;
  sel.EndDate = pEnd;
  // A drawer number of 0 or below means all drawers: the condition is then left out of the text
  // and its value out of the list.
  sel.Time_Flag = pDrawer > 0;
  sel.Drawer = pDrawer;
  pParams = TipParams(sel, true);
  return "select sum(case when x.WAYOFPAYMENT = 'Cash' then x.TIP else 0 end) as CASHTIPS, "
         "sum(case when x.WAYOFPAYMENT <> 'Cash' then x.TIP else 0 end) as CARDTIPS from (" +
         TipRows(sel, true) + ") x";
}

RTipTotals TipTotals(const QSqlDatabase& db, int pDrawer, const QDateTime& pStart, const QDateTime& pEnd) {
  QVariantList params;
  const QString sql = TipTotalsSql(pDrawer, pStart, pEnd, params);
  QSqlQuery q = ExecSql(db, sql, params);
  RTipTotals t;
  if (q.next()) {
    t.Cash = Money(q.value(0));
    t.Card = Money(q.value(1));
  }
  return t;
}

void TCashupTotals::Tips(const RCashupSelection& sel, RCashupFigures& f) {
  // All drawers are asked for with 0 here, whereas GetCashOnHand expects -1.
  const RTipTotals t = TipTotals(fDb, sel.Time_Flag ? sel.Drawer : 0, sel.StartDate, sel.EndDate);
  f.CashTips = t.Cash;
  f.CardTips = t.Card;
}

// Fills the lists shown beside the figures. Each block clears its own list and does not depend on
// the others. Staff tips and staff present cover all drawers, while the other lists follow the
// chosen drawer.
void TCashupTotals::RunTenderQuery(const RCashupSelection& sel, RCashupFigures& f) {
  bool ok = false;
  // The filter is the shift number whose counted amounts are wanted. "NA" or a text that is not a
  // number becomes -1, the number under which counts of a running shift are stored.
  int filter = sel.CoffFilter == QLatin1String("NA") ? -1 : sel.CoffFilter.toInt(&ok);
  if (sel.CoffFilter != QLatin1String("NA") && !ok) filter = -1;

  // Tips per staff member: all drawers, the period only.
  f.StaffTips.clear();
  {
    // Summed per user first and named afterwards: a join of the sale rows to USERS lets the optimizer
    // walk every sale of every user.
    std::map<int, std::pair<Currency, Currency>> byUser;
    // Rows without a tip are left out before summing, so the total beside each tip covers only the
    // payments that carried one.
    QSqlQuery q = ExecSql(fDb,
                          "select x.USERID, sum(x.TIP), sum(x.TOTAL) from (" + TipRows(sel, false) +
                              ") x where x.TIP <> 0 group by x.USERID",
                          TipParams(sel, false));
    while (q.next()) byUser[q.value(0).toInt()] = {Money(q.value(1)), Money(q.value(2))};
    // Keyed by first name, which also sorts the list. Users who share a first name are merged:
    // tips of 10 and 15 become one line of 25.
    std::map<QString, RStaffTip> byName;
    for (const auto& [user, sums] : byUser) {
      QSqlQuery u = ExecSql(fDb, "select FIRSTNAME from USERS where USERID = ?", {user});
      // A user who no longer exists has no name to list, so those tips do not appear in the list.
      if (!u.next()) continue;
      RStaffTip& t = byName[u.value(0).toString()];
      t.FirstName = u.value(0).toString();
      t.Tip += sums.first;
      t.Total += sums.second;
    }
    for (const auto& [name, tip] : byName) f.StaffTips.push_back(tip);
  }

  // Tender lines: the takings, the counted amounts and the till transactions per way of payment. A supplier
  // payment at the till is one till transaction and is counted once.
  {
    // Each part of the union supplies the same four columns. The zeros are cast to a decimal type,
    // so the columns keep one type and amounts keep their decimals.
    QString counted = "select CDT_DESCRIPTION as WAYOFPAYMENT, cast(0 as numeric(18, 4)) as TIP, "
                      "cast(0 as numeric(18, 4)) as TOTAL, CDT_USERVALUE as USERAMOUNT from CASHUPDETAILS "
                      "where CDT_SHIFTSTART >= ? and CDT_SHIFTEND <= ? and CDT_FLOATIDID = ?";
    QVariantList countedParams{sel.StartDate, sel.EndDate, filter};
    QString till = "select M.METHOD as WAYOFPAYMENT, cast(0 as numeric(18, 4)) as TIP, "
                   "case when lower(T.PAYMENT) = 'debit' then T.AMOUNT else -abs(T.AMOUNT) end as TOTAL, "
                   "cast(0 as numeric(18, 4)) as USERAMOUNT from TRANSACT T "
                   "left join PAYMETHOD M on M.PAYMETHODID = T.METHODID "
                   "where T.T_DATE_TS >= ? and T.T_DATE_TS <= ? and T.VIAPOS = true";
    QVariantList tillParams{sel.StartDate, sel.EndDate};
    // The drawer conditions go at the end of each text and their values at the end of each list,
    // so the two stay in step. With one drawer, only till rows marked as tender payments count.
    if (sel.Time_Flag) {
      counted += " and CDT_CREGNAMEID = ?";
      countedParams << sel.Drawer;
      till += " and T.TENDERPAYMENT = true and T.CREGNAMEID = ?";
      tillParams << sel.Drawer;
    }
    // The value lists are joined in the order in which the parts stand in the text: takings,
    // counted amounts, till transactions. Moving a part means moving its list too.
    QSqlQuery q = ExecSql(fDb,
                          "select y.WAYOFPAYMENT, sum(y.TIP), sum(y.TOTAL), sum(y.USERAMOUNT) from ("
                          "select x.WAYOFPAYMENT, x.TIP, x.TOTAL, cast(0 as numeric(18, 4)) as USERAMOUNT from (" +
                              TipRows(sel, true) + ") x\nunion all\n" + counted + "\nunion all\n" + till +
                              ") y group by y.WAYOFPAYMENT order by y.WAYOFPAYMENT",
                          TipParams(sel, true) + countedParams + tillParams);
    f.TenderLines.clear();
    while (q.next()) {
      RTenderLine t;
      t.WAYOFPAYMENT = q.value(0).toString();
      t.TIP = Money(q.value(1));
      t.TOTAL = Money(q.value(2));
      t.USERAMOUNT = Money(q.value(3));
      // Negative when less was counted than taken: 480 counted against 500 gives -20. A tender
      // nobody counted shows its whole total as missing. Tips have their own column and are not
      // part of this.
      t.DIFF = t.USERAMOUNT - t.TOTAL;
      f.TenderLines.push_back(t);
    }
  }

  // Till transactions of the drawer(s).
  {
    QVariantList params{sel.StartDate, sel.EndDate};
    if (sel.Time_Flag) params << sel.Drawer;
    // Each transaction once, by its key: two equal pay-outs are both listed and both counted.
    QSqlQuery q = ExecSql(fDb,
                          "select T.TDATESTAMP, T.AMOUNT, T.DESCRIPTION, T.PAYMENT, T.USERID, M.METHOD "
                          "from TRANSACT T left join PAYMETHOD M on M.PAYMETHODID = T.METHODID "
                          "where T.T_DATE_TS >= ? and T.T_DATE_TS <= ? and T.VIAPOS = true "
                          "and T.TENDERPAYMENT = true" +
                              QString(sel.Time_Flag ? " and T.CREGNAMEID = ?" : "") +
                              " order by T.TDATESTAMP, T.TRANSACTID",
                          params);
    f.TillTransactions.clear();
    while (q.next()) {
      RTillTransaction t;
      t.PayDate = q.value(0).toDateTime();
      t.Payment = q.value(3).toString();
      t.InOUt = t.Payment == QLatin1String("credit") ? QStringLiteral("out") : QStringLiteral("in");
      t.Amount = Money(q.value(1)).Rounded(2);
      // Money out is turned negative, so the amounts of the list can be added as they stand.
      if (t.InOUt == QLatin1String("out")) t.Amount = -t.Amount;
      t.Description = q.value(2).toString();
      t.UserID = q.value(4).toInt();
      t.Method = q.value(5).toString();
      f.TillTransactions.push_back(t);
    }
  }

  // Promotion and discount lines.
  {
    // The sign is turned round so that a discount shows as a positive cost: a line of -10 on a
    // closed sale counts as 10, and the same line on a credit note takes 10 back.
    QSqlQuery q = ExecSql(
        fDb,
        "select x.CATEGORIE, x.PRODUCTNAME, sum(x.COST) from (" +
            BothSets("select s.CATEGORIE, s.PRODUCTNAME, "
                     "case when o.COMMENT = 'credit' then l.TOTAL else -l.TOTAL end as COST from $H o "
                     "join $L l on l.OPENTABLEID = o.OPENTABLEID + 0 join $S s on s.PRODUCTSSOLDID = l.PRODUCTSSOLDID "
                     "where o.COMMENT in ('closed', 'credit') "
                     "and s.CATEGORIE || '' in ('PROMOTION', 'CUSTOM DISCOUNT', 'LOYALTY CARD') and " +
                     SaleWhere(sel, true)) +
            ") x group by x.CATEGORIE, x.PRODUCTNAME order by x.CATEGORIE, x.PRODUCTNAME",
        Twice(SaleParams(sel, true)));
    f.PromotionLines.clear();
    while (q.next())
      f.PromotionLines.push_back({q.value(0).toString(), q.value(1).toString(), Money(q.value(2)).Rounded(2)});
  }

  // Staff who clocked in during the period.
  {
    // Missing name parts are replaced by empty text, because joining a null would make the whole
    // name null. Several clock-ins of one person give one entry.
    QSqlQuery q = ExecSql(fDb,
                          "select distinct trim(coalesce(U.FIRSTNAME, '') || ' ' || coalesce(U.LASTNAME, '')) "
                          "from CLOCKIN C join USERS U on U.USERID = C.USERID "
                          "where C.CLOCKINDATE >= ? and C.CLOCKINDATE <= ? order by 1",
                          {sel.StartDate, sel.EndDate});
    f.UsersWorked.clear();
    while (q.next()) f.UsersWorked << q.value(0).toString();
  }
}

// Takes the counted cash of all shifts ever stored and subtracts the CASHDROP amounts of the two
// listed types. Counts of 5000 less amounts of 4200 leave 800. Since no period applies, the result
// describes the present and not the selected days.
Currency TCashupTotals::GetCashOnHand(int pDrawer) {
  const bool one = pDrawer != -1;
  QSqlQuery a = ExecSql(fDb, QString("select sum(ACTUALAMOUNT) from FLOATINTILL") + (one ? " where CREGNAMEID = ?" : ""),
                        one ? QVariantList{pDrawer} : QVariantList{});
  const Currency floats = a.next() ? Money(a.value(0)) : Currency();
  QSqlQuery d = ExecSql(fDb,
                        QString("select sum(CHD_COUNTED) from CASHDROP where CHD_TYPE in ('moneydrop', 'addcash')") +
                            (one ? " and CHD_CREGID = ?" : ""),
                        one ? QVariantList{pDrawer} : QVariantList{});
  const Currency drops = d.next() ? Money(d.value(0)) : Currency();
  return floats - drops;
}

// Adds up sales without VAT and cost per category, line by line, because discount and tax differ
// from line to line. The results are ready-formatted texts in parallel lists. When ShowCatProfit
// is off this is not called and those lists keep their old content.
void TCashupTotals::CategoryProfit(const RCashupSelection& sel, RCashupFigures& f) {
  struct TSum {
    double sales = 0, cost = 0;
  };
  // The lines of every closed sale of the selection, once each, by category.
  QSqlQuery q = ExecSql(
      fDb,
      BothSets(QString("select s.CATEGORIE, l.QUANTITY, s.RETAILPRICE, s.DISC, s.VATINC, s.COSTPRICE * %1 from $H o "
                       "join $L l on l.OPENTABLEID = o.OPENTABLEID + 0 join $S s on s.PRODUCTSSOLDID = l.PRODUCTSSOLDID "
                       "where o.COMMENT = 'closed' and ")
                   .arg(kCostQty) +
               SaleWhere(sel, true)),
      Twice(SaleParams(sel, true)));
  std::map<QString, TSum> byCat;
  QStringList order;
  TSum all;
  while (q.next()) {
    const QString cat = q.value(0).toString();
    double unit = money::DiscountedInclVat(Currency::FromVariant(q.value(2)).ToDouble(), q.value(3).toDouble(), 1,
                                           fSettings.TotalTaxRate);
    // Any mark other than exactly "no", a missing one included, treats the price as containing
    // VAT, which is then taken out.
    if (q.value(4).toString() != QLatin1String("no")) unit = money::ExclVat(unit, 1, fSettings.TotalTaxRate);
    const double sales = q.value(1).toDouble() * unit;
    // The query has already multiplied the cost by the quantity, so it must not be multiplied
    // again like the unit price above.
    const double cost = q.value(5).toDouble();
    if (!byCat.count(cat)) order << cat;
    byCat[cat].sales += sales;
    byCat[cat].cost += cost;
    all.sales += sales;
    all.cost += cost;
  }
  order.sort();
  // The first two places hold total sales and gross profit; the other two stay at "0.00" here.
  f.Array1Totals = QStringList{"0.00", "0.00", "0.00", "0.00"};
  // Without sales both texts stay "0.00", even if there was a cost; the categories below follow
  // the same rule.
  if (all.sales != 0) {
    f.Array1Totals[0] = FromReal(all.sales).Format(2);
    f.Array1Totals[1] = FromReal(all.sales - all.cost).Format(2);
  }
  // Both lists start with an empty entry, so real entries begin at index 1. Category k, counted
  // from 1, has its name and sales at 2k - 1 and its profit at 2k. Add to both lists together, or
  // the texts shift against the figures.
  f.CatArray = QStringList{QString()};
  f.CatStringArray = QStringList{QString()};
  int k = 0;
  for (const QString& cat : order) {
    ++k;
    // The callback is optional, so it is tested before the call.
    if (OnCaption) OnCaption(QString("%1  %2 of %3").arg(cat).arg(k).arg(order.size()));
    const TSum& s = byCat[cat];
    f.CatStringArray << cat << QStringLiteral("Gross Profit");
    if (s.sales != 0) f.CatArray << FromReal(s.sales).Format(2) << FromReal(s.sales - s.cost).Format(2);
    else f.CatArray << QStringLiteral("0.00") << QStringLiteral("0.00");
  }
}

// Needs ExpectedCash, so it must run after that figure is set. The difference is worked out again
// at the end, in the same way for one drawer and for all, and not copied from the shift row.
void TCashupTotals::CountedCash(const RCashupSelection& sel, RCashupFigures& f) {
  if (sel.Time_Flag) {
    // If several shifts of the drawer began in the period, the one with the lowest number is used.
    QSqlQuery q = ExecSql(fDb,
                          "select first 1 ACTUALAMOUNT, DIFFERENCE from FLOATINTILL where CREGNAMEID = ? "
                          "and STARTSHIFT >= ? and STARTSHIFT <= ? order by FLOATID",
                          {sel.Drawer, sel.StartDate, sel.EndDate});
    Currency actual, difference;
    if (q.next()) {
      actual = Money(q.value(0));
      difference = Money(q.value(1));
    }
    // An amount and a difference that are both zero mean nothing was counted, and the expected
    // cash stands in, so no shortage is shown. A drawer really counted as empty has a difference,
    // say -870, and keeps its count of 0.
    f.CountedCash = actual.IsZero() && difference.IsZero() ? f.ExpectedCash : actual;
  } else {
    QSqlQuery q = ExecSql(fDb, "select sum(DIFFERENCE) from FLOATINTILL where ENDSHIFT >= ? and ENDSHIFT <= ?",
                          {sel.StartDate, sel.EndDate});
    // For all drawers the count is rebuilt from the stored differences of shifts that ended in the
    // period. Expected cash of 2000 with differences of -20 and 5 gives 1985, which is 15 short.
    f.CountedCash = f.ExpectedCash + (q.next() ? Money(q.value(0)) : Currency());
  }
  f.OverShort = f.CountedCash - f.ExpectedCash;
  // Tested on the displayed value, so a difference of 0.004 counts as balanced and the state never
  // contradicts a shown 0.00.
  if (Shown(f.OverShort).IsZero()) f.Balance = TCashBalance::Balanced;
  else f.Balance = f.OverShort < Currency() ? TCashBalance::Short : TCashBalance::Over;
}

}  // namespace cashup
