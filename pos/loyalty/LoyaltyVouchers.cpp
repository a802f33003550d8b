/*
 * Works out which loyalty vouchers a client has earned, from the voucher rules and from what was
 * bought since the last reward. LoadVoucherDetail drives it: LastLoyaltyDate sets the starting
 * point, KeptVoucherTransactions or else VoucherTransactions gives quantities per product, and
 * each rule is then tested against those rows. Sales live in two sets of tables, the TEMP ones and
 * the others, and the history queries read both. Rewarded lines take their share off the
 * quantities, so the same purchase is not rewarded twice. Nothing is written here; the vouchers go
 * to the caller's list.
 */
#include "pos/loyalty/LoyaltyVouchers.h"

#include <QtSql/QSqlQuery>
#include <cmath>

#include "pos/loyalty/CustomerLoyaltyU.h"
#include "shared/FDConnection.h"

namespace loyalty {

using platform::Currency;

namespace {

// A date no sale precedes: "never rewarded" counts the whole history.
QDateTime Since(const QDateTime& d) { return d.isValid() ? d : QDateTime(QDate(1899, 12, 30), QTime(0, 0)); }

// The client's sale lines of one period, read from the client's own transactions: the outer joins keep that
// order, so the pass costs what the client bought, not what the store sold.
QString ClientLines(const QString& header, const QString& links, const QString& products) {
  // The names become part of the SQL text, so callers pass fixed table names only. The last
  // condition drops transactions for which the outer joins found no product line.
  return " from CLIENTTRANS c left join " + header + " o on o.OPENTABLEID = c.OPENTABLEID left join " + links +
         " l on l.OPENTABLEID = o.OPENTABLEID left join " + products +
         " p on p.PRODUCTSSOLDID = l.PRODUCTSSOLDID where c.CLIENTID = ? and p.PRODUCTSSOLDID is not null";
}

// One period's part of the client's quantities, in one pass over the client's lines: every line counts, and
// a discount line of the kind also takes off what it rewarded (weighted) and counts its weight once more.
QString TransactionPart(const QString& header, const QString& links, const QString& products) {
  // Reward lines carry the negated product id, and abs brings them together with the product
  // itself. Example: 10 sold, then a reward line of quantity 1 with weight 5 adds 1 - 5 = -4,
  // which leaves 6. A missing weight counts as 1, so that line adds 0. The parameters are kind,
  // kind, client, date, in that order.
  return "select abs(p.PRODUCTID) as PID, p.PRODUCTNAME as PNAME, "
         "sum(iif(p.INVDESCRIPTION = ?, l.QUANTITY - abs(l.QUANTITY * coalesce(p.VOUCHERWEIGTH, 1)), l.QUANTITY)) "
         "as QTY, sum(iif(p.INVDESCRIPTION = ?, 2, 1) * coalesce(l.WEIGHT, 0)) as WGT" + ClientLines(header, links, products) +
         " and o.INVDATESTAMP > ? group by 1, 2";
}

// The quantity is rounded first, then multiplied by the summed weight if there is one: 2.6 without
// weight counts as 3, while 3 with weight 0.5 counts as 1.5.
double Amount(const RVoucherRow& r) {
  const double qty = std::round(r.Qty);
  return r.Weight != 0 ? r.Weight * qty : qty;
}

// A product a rule may reward, with the prices the different rule types need. ID is the negated
// product id.
struct RCandidate {
  Currency Retail, Cost;
  double W1 = 0, W2 = 0, W3 = 0;
  QString Name;
  int ID = 0;
  double Count = 0;  // the running free count when the item was found
};

}  // namespace

// The moment of the client's latest reward of this kind, over both sets of tables; an invalid date
// when there was none.
QDateTime LastLoyaltyDate(const QSqlDatabase& db, int clientId, const QString& kind) {
  // Read from the discount lines of the kind (an index of their own), not from the client's whole history.
  auto part = [](const QString& header, const QString& links, const QString& products) {
    return "select max(o.INVDATESTAMP) as INVDATE from " + products + " p left join " + links +
           " l on l.PRODUCTSSOLDID = p.PRODUCTSSOLDID left join " + header +
           " o on o.OPENTABLEID = l.OPENTABLEID left join CLIENTTRANS c on c.OPENTABLEID = o.OPENTABLEID "
           "where p.INVDESCRIPTION = ? and c.CLIENTID = ?";
  };
  QSqlQuery q = ExecSql(db,
                        "select max(INVDATE) from (" + part("OPENTABLETEMP", "SOLDLINKSTEMP", "PRODUCTSSOLDTEMP") +
                            " union all " + part("OPENTABEL", "SOLDLINKS", "PRODUCTSSOLD") + ")",
                        {kind, clientId, kind, clientId});
  // max over no lines still returns one row, holding null, so a row alone does not prove that
  // there was a reward.
  return q.next() && !q.value(0).isNull() ? q.value(0).toDateTime() : QDateTime();
}

// Counts the quantities afresh from the sale lines after `since`. An invalid date counts the whole
// history.
QList<RVoucherRow> VoucherTransactions(const QSqlDatabase& db, int clientId, const QString& kind,
                                       const QDateTime& since) {
  const QDateTime s = Since(since);
  // The two halves are summed once more, because a product can appear in both sets of tables. Each
  // half takes its own four parameters.
  QSqlQuery q = ExecSql(db,
                        "select PID, PNAME, sum(QTY), sum(WGT) from (" +
                            TransactionPart("OPENTABLETEMP", "SOLDLINKSTEMP", "PRODUCTSSOLDTEMP") + " union all " +
                            TransactionPart("OPENTABEL", "SOLDLINKS", "PRODUCTSSOLD") + ") group by PID, PNAME",
                        {kind, kind, clientId, s, kind, kind, clientId, s});
  QList<RVoucherRow> rows;
  while (q.next())
    rows << RVoucherRow{q.value(0).toInt(), q.value(1).toString(), q.value(2).toDouble(), q.value(3).toDouble()};
  return rows;
}

// Reads totals kept ready in LOYALTYTOTALS instead of going through the sale lines. No value means
// that they can't be used and the caller has to count; an empty list is a real answer.
std::optional<QList<RVoucherRow>> KeptVoucherTransactions(const QSqlDatabase& db, int clientId, const QString& kind,
                                                          const QDateTime& since) {
  if (kind != QLatin1String("Loyalty Discount")) return std::nullopt;
  // The bound the totals were kept for comes first; in the order the grouped pass gives (nulls first).
  QSqlQuery q;
  try {
    // One statement fetches the bound and the totals, so both belong to the same read. The left
    // join from RDB$DATABASE gives a first row even when the client has no bound, and the leading
    // 0 or 1 sorts it ahead of the totals. Products with no lines left are dropped.
    q = ExecSql(db,
                "select 0, b.LB_SINCE, 0, '', 0, 0e0, 0e0 from RDB$DATABASE left join LOYALTYBOUND b on "
                "b.LB_CLIENTID = ? union all select 1, null, LT_PRODUCTID, LT_PRODUCTNAME, LT_NONAME, sum(LT_QTY), "
                "sum(LT_WEIGHT) from LOYALTYTOTALS where LT_CLIENTID = ? group by LT_PRODUCTID, LT_PRODUCTNAME, "
                "LT_NONAME having sum(LT_LINES) > 0 order by 1, 3, 5 desc, 4",
                {clientId, clientId});
  } catch (const ELinkLost&) {
    // A lost connection is not a missing table: it is passed on instead of falling back to a count
    // over the same link.
    throw;
  } catch (const EDatabaseError&) {
    return std::nullopt;  // a store without the kept totals
  }
  if (!q.next()) return std::nullopt;
  const QDateTime kept = q.value(1).isNull() ? QDateTime() : q.value(1).toDateTime();
  // The totals hold only for the date they were kept from. After a newer reward the two dates
  // differ and the lines are counted; a null bound fits a client who was never rewarded.
  if (kept != since) return std::nullopt;
  QList<RVoucherRow> rows;
  while (q.next()) {
    const int pid = q.value(2).toInt();
    // A negative id stands for none and LT_NONAME for a missing name; they become 0 and a null
    // string, just as the counted rows give them.
    rows << RVoucherRow{pid < 0 ? 0 : pid, q.value(4).toInt() ? QString() : q.value(3).toString(),
                        q.value(5).toDouble(), q.value(6).toDouble()};
  }
  return rows;
}

namespace {

// The second test of ProductInCategory: sold with this product as a modifier of that category.
bool SoldWithModifierOf(const QSqlDatabase& db, int productId, const QDateTime& date, const QString& category) {
  // The lookup goes by day; the time of the last reward is dropped.
  const QDate since = Since(date).date();
  // One row is enough to answer, and both link tables are searched from the same day.
  QSqlQuery m = ExecSql(db,
                        "select first 1 1 from PRODUCT where CATEGORIE = ? and PRODUCTID in (select PID from QSOLD "
                        "where BATCHID = ? and PSID in (select PSLINKID from SOLDLINKS where INVDATE > ? union all "
                        "select PSLINKID from SOLDLINKSTEMP where INVDATE > ?))",
                        {category, productId, since, since});
  return m.next();
}

// What the rules need to know of a product, held in memory for one pass.
struct RProductRow {
  QString Category;
  RProductPrices Prices;
};

// The category and prices of every product of the rows, in one statement per 500 products (the server
// takes no longer lists).
QHash<int, RProductRow> ProductRows(const QSqlDatabase& db, const QList<RVoucherRow>& rows) {
  QList<int> ids;
  // Rows are grouped by id and name, so a product sold under two names comes twice; its id is
  // asked for once.
  for (const RVoucherRow& r : rows)
    if (!ids.contains(r.ProductID)) ids << r.ProductID;
  QHash<int, RProductRow> out;
  // 1200 products make three statements, of 500, 500 and 200 ids. A product missing from the table
  // is missing from the result too.
  for (qsizetype first = 0; first < ids.size(); first += 500) {
    QVariantList part;
    for (int id : ids.mid(first, 500)) part << id;
    QStringList marks(part.size(), QStringLiteral("?"));
    QSqlQuery q = ExecSql(db,
                          "select PRODUCTID, CATEGORIE, RETAILPRICE, COSTPRICE from PRODUCT where PRODUCTID in (" +
                              marks.join(',') + ")",
                          part);
    while (q.next())
      out.insert(q.value(0).toInt(), RProductRow{q.value(1).toString(), {Currency::FromVariant(q.value(2)),
                                                                          Currency::FromVariant(q.value(3))}});
  }
  return out;
}

}  // namespace

// Tests the product's own category first and goes to the sale links only when that fails. Pass the
// category in upper case: only the stored one is converted.
bool ProductInCategory(const QSqlDatabase& db, int productId, const QDateTime& date, const QString& category) {
  QSqlQuery p = ExecSql(db, "select CATEGORIE, PRODUCTNAME, RETAILPRICE from PRODUCT where PRODUCTID = ?", {productId});
  if (p.next() && p.value(0).toString().toUpper() == category) return true;
  return SoldWithModifierOf(db, productId, date, category);
}

RProductPrices GetProductPrices(const QSqlDatabase& db, int productId) {
  QSqlQuery q = ExecSql(db, "select RETAILPRICE, COSTPRICE from PRODUCT where PRODUCTID = ?", {productId});
  if (!q.next()) return {};
  return {Currency::FromVariant(q.value(0)), Currency::FromVariant(q.value(1))};
}

// Adds the vouchers of one kind to `vouchers` and gives back the date of the last reward. False
// means only that there were no rules; a client who earned nothing returns true. The list is added
// to, except that a Free Item rule replaces it.
bool LoadVoucherDetail(const QSqlDatabase& db, const promotions::TComboArray& rules, int clientId,
                       const QString& kind, const RBucketFigures& b, const RVoucherEnv& env,
                       QList<RVoucher>& vouchers, QDateTime& lastDate) {
  if (rules.isEmpty()) return false;
  lastDate = LastLoyaltyDate(db, clientId, kind);
  // This kind depends on the bucket figures alone and reads no sale lines.
  if (kind == QLatin1String("Loyalty Voucher")) {
    for (const promotions::RCombos& r : rules) {
      // The first active rule of this type decides, whether or not it gives a voucher; later ones
      // are not looked at.
      if (r.Trigger_Type != QLatin1String("Disc Voucher") || r.AccessID < 0) continue;
      // With Buy_Qty 100 and a bucket voucher figure of 20, a difference of 130 leaves 110 and
      // earns the voucher, while 120 leaves exactly 100 and does not. The second way in is a
      // difference of 0 or less with sales that reach the bucket.
      if (b.g_BucketDiff - b.gBucketVoucher > r.Buy_Qty || (b.g_BucketDiff <= 0 && b.gSold >= b.gBucket))
        vouchers << RVoucher{Currency(r.Free_Qty), Currency(), QStringLiteral("Loyalty Voucher"), 0, 1,
                             QStringLiteral("Loyalty Voucher")};
      break;
    }
    return true;
  }
  // Both sources give rows of the same form, so the rules below need not know which was used.
  std::optional<QList<RVoucherRow>> kept = KeptVoucherTransactions(db, clientId, kind, lastDate);
  const QList<RVoucherRow> rows = kept ? *kept : VoucherTransactions(db, clientId, kind, lastDate);
  if (rows.isEmpty()) return true;
  // Rules share products and categories: the products are read once, and each product and category
  // not the product's own is looked up once per pass.
  const QHash<int, RProductRow> products = ProductRows(db, rows);
  QHash<QPair<int, QString>, bool> inCategory;
  // Cheapest test first: the product's own category, then an earlier answer, then the database.
  // Negative answers are kept as well. The category must come in upper case, also as part of the
  // key.
  auto isIn = [&](int pid, const QString& cat) {
    auto own = products.constFind(pid);
    if (own != products.constEnd() && own->Category.toUpper() == cat) return true;
    const auto key = qMakePair(pid, cat);
    auto it = inCategory.constFind(key);
    if (it != inCategory.constEnd()) return *it;
    const bool in = SoldWithModifierOf(db, pid, lastDate, cat);
    inCategory.insert(key, in);
    return in;
  };
  for (const promotions::RCombos& rule : rules) {
    if (rule.Trigger_Type == QLatin1String("Disc Voucher")) continue;
    QList<RCandidate> items;
    double trigger = 0, free = 0;
    // Call it only after the row has been added to `free`: Count takes the running total including
    // this row.
    auto candidate = [&](const RVoucherRow& row) {
      RCandidate c;
      const RProductPrices prices = products.value(row.ProductID).Prices;
      c.Retail = prices.Retail;
      c.Cost = prices.Cost;
      if (env.GetWholesalePrice) env.GetWholesalePrice(row.ProductID, c.W1, c.W2, c.W3);
      c.Name = row.ProductName;
      // Negated so that TransactionPart can match the reward line with its product later.
      c.ID = -row.ProductID;
      c.Count = free;
      return c;
    };
    // A row may count towards the trigger and the free side at once, as when a rule rewards the
    // category it is triggered by.
    for (const RVoucherRow& row : rows) {
      const double amount = Amount(row);
      if (rule.Trigger_Index == promotions::kKindCategory) {
        for (const QString& cat : rule.Trigger_Cat)
          if (isIn(row.ProductID, cat.toUpper())) {
            trigger += amount;
            // A product that falls into two of the rule's categories is counted once.
            break;
          }
      }
      if (rule.Free_Index == promotions::kKindCategory) {
        for (const QString& cat : rule.Free_Cat)
          if (isIn(row.ProductID, cat.toUpper())) {
            free += amount;
            items << candidate(row);
            break;
          }
      }
      if (rule.Trigger_Index == promotions::kKindProduct && row.ProductName.toUpper() == rule.Trigger_Prod.toUpper())
        trigger += amount;
      // By name, a row whose rounded quantity is 0 or less gives nothing to reward; the category
      // test above has no such limit.
      if (rule.Free_Index == promotions::kKindProduct && row.ProductName.toUpper() == rule.Free_Prod.toUpper() &&
          std::round(row.Qty) > 0) {
        free += amount;
        items << candidate(row);
      }
    }
    // A rule needs something on both sides; a sum of 0 on either ends it.
    if (free == 0 || trigger == 0) continue;
    if (rule.Trigger_Type == QLatin1String("Free Item")) {
      // With Buy_Qty 10 and Free_Qty 1, 12 bought of a product on both sides gives one voucher at
      // its full retail price. Its weight is 10, which the next count takes off again.
      if (trigger >= rule.Buy_Qty && free >= rule.Free_Qty && !items.isEmpty()) {
        const RCandidate& c = items.first();
        // A Free Item rule that is met drops what earlier rules gave; later rules can still add to
        // the list.
        vouchers.clear();
        for (int i = 0; i < rule.Free_Qty; ++i) vouchers << RVoucher{c.Retail, c.Cost, c.Name, c.ID, rule.Buy_Qty, kind};
      }
      continue;
    }
    const bool priceDisc = rule.Trigger_Type == QLatin1String("Price Disc");
    const bool fixed = rule.Trigger_Type == QLatin1String("Fixed Price");
    const bool group = rule.Trigger_Type == QLatin1String("Price Group");
    if (!priceDisc && !fixed && !group) continue;
    if (trigger < rule.Buy_Qty) continue;
    // On a sliding scale the reward ends above Buy_To.
    if (free > rule.Buy_To && rule.SlidingScale) continue;
    for (const RCandidate& c : items) {
      // The units this item is rewarded for. With Buy_Qty 3, Buy_To 10 and a count of 5, a sliding
      // scale gives 5 and a plain rule 5 - 3 + 1 = 3. Above the range, say 12 in all, a plain rule
      // gives 10 - 3 + 1 = 8. An item counted early can come out negative: count 1 gives -1, and a
      // fixed price below retail then yields a negative value, dropped at the end.
      double n;
      if (free <= rule.Buy_To) n = rule.SlidingScale ? c.Count : c.Count - rule.Buy_Qty + 1;
      else n = rule.Buy_Qty > rule.Buy_To ? rule.Buy_To : std::abs(rule.Buy_To - rule.Buy_Qty + 1);
      const Currency units = Currency::FromDouble(n);
      Currency value;
      if (priceDisc) {
        const double disc = env.GetDiscountP ? env.GetDiscountP(c.Retail.ToDouble(), rule.Price_Disc, n) : 0;
        value = c.Retail * units - Currency::FromDouble(disc);
      } else if (fixed) {
        // Retail 20 with a fixed price of 15 over 3 units gives 60 - 45 = 15.
        value = c.Retail * units - Currency::FromDouble(rule.FixedPricep) * units;
      } else {
        const QString g = rule.Price_Group.toLower();
        const double gp = g == QLatin1String("wholesale 1")   ? c.W1
                          : g == QLatin1String("wholesale 2") ? c.W2
                          : g == QLatin1String("wholesale 3") ? c.W3
                                                               : 0;
        // A group name not listed above and a product without that wholesale price both end here
        // with no voucher.
        if (gp == 0) continue;
        value = (c.Retail - Currency::FromDouble(gp)) * units;
      }
      // Only a real saving becomes a voucher. It has weight 1, so unlike a free item it takes off
      // just its own quantity in the next count.
      if (value > Currency()) vouchers << RVoucher{value, c.Cost, c.Name, c.ID, 1, kind};
    }
  }
  return true;
}

}  // namespace loyalty
