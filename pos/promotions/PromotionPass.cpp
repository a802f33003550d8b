/*
 * Works out which promotion rules an open sale earns and adds each benefit to it as a negative
 * line. PromotionPass clears the previous promotion lines, keeps the rules in force, and reduces
 * the sale lines to numeric keys. For each rule it then gathers a trigger quantity, a free
 * quantity and the entries that may be discounted, and TPass turns these into amounts. Rules run
 * in list order and share one TPass, so an earlier rule can use up a group name for a later one.
 * ApplyPromotions appends the results only after the whole pass is done; the two single-line
 * functions at the end skip the rules and append directly.
 */
#include "pos/promotions/PromotionPass.h"

#include <QtCore/QHash>
#include <QtCore/QVarLengthArray>
#include <algorithm>
#include <cstdlib>
#include <cmath>

#include "platform/Currency.h"
#include "pos/core/MoneyHelpers.h"
#include "pos/sales/MiscItem.h"

namespace promotions {

namespace {

// The cheapest search starts above any price a till sells at.
constexpr double kNoPrice = 20000000.0;

bool IsPromotionLine(const RProductDetails& l) { return l.P_CatArray == QLatin1String(kCatPromotion); }
bool IsLoyaltyVoucher(const RProductDetails& l) { return l.P_NameArray == QLatin1String(kNameLoyaltyVoucher); }

// A sale line as the rules see it. Texts are interned as numbers so that thousands of rules compare
// against hundreds of lines without touching a string.
struct RLineKey {
  // Stays -1 for a cancelled line, which the matching loop uses to skip it.
  int Name = -1;
  int Category = -1;
  double Counted = 0;       // quantity, or weight times quantity for a weighed line
  double ProductTotal = 0;  // the quantity of all lines of the same product
  bool Eligible = false;    // counts on the free side: no promotion line, no loyalty voucher
  // Used alone, without the quantity, when a weighed line counts towards a group trigger.
  double Weight = 0;
  bool Weighed = false;
};

using TKeySet = QVarLengthArray<int, 8>;

bool Contains(const TKeySet& set, int key) {
  for (const int k : set)
    if (k == key) return true;
  return false;
}

// Gives each distinct text a small number, ignoring case. Names and categories share one
// numbering, which does no harm because a rule compares its terms with either the name or the
// category of a line, as its index says.
class TInterner {
public:
  int Add(const QString& text) {
    const QString key = text.toUpper();
    const auto it = fIds.constFind(key);
    if (it != fIds.constEnd()) return *it;
    // Nothing is ever removed, so the current size is always an unused number.
    const int id = int(fIds.size());
    fIds.insert(key, id);
    return id;
  }
  // -1 when no line carries the text: such a term cannot match.
  int Find(const QString& text) const { return fIds.value(text.toUpper(), -1); }

private:
  QHash<QString, int> fIds;
};

// Terms that no line carries and repeated terms are dropped: "Cola", "COLA" and "Tea" in a sale
// with only cola give one key. An empty result therefore means the rule side cannot match at all.
TKeySet Keys(const TInterner& interner, const QStringList& texts) {
  TKeySet set;
  for (const QString& t : texts) {
    const int id = interner.Find(t);
    if (id >= 0 && !Contains(set, id)) set.append(id);
  }
  return set;
}

TKeySet Keys(const TInterner& interner, const QString& text) { return Keys(interner, QStringList{text}); }

// The wholesale price of an entry at the rule's price level; 0 for an unknown level.
double LevelPrice(const RItemFound& e, const QString& level) {
  const QString l = level.toLower();
  if (l == QLatin1String("wholesale 1")) return e.Wholesale1;
  if (l == QLatin1String("wholesale 2")) return e.Wholesale2;
  if (l == QLatin1String("wholesale 3")) return e.Wholesale3;
  // PriceGroup reads 0 as "no such price" and passes over the entry.
  return 0;
}

// On equal prices the first entry wins. The result is null for an empty list and otherwise points
// into found, so it holds only while that list is unchanged. An entry priced 0 can win, which is
// why callers also test the price.
const RItemFound* Cheapest(const QList<RItemFound>& found) {
  const RItemFound* best = nullptr;
  double price = kNoPrice;
  for (const RItemFound& e : found)
    if (e.lItemDiscPrice < price) {
      price = e.lItemDiscPrice;
      best = &e;
    }
  return best;
}

// Access 0 admits every sale, 1 only sales with a client, 2 only sales without one; any other
// value admits none.
bool AccessPasses(int32_t accessId, int32_t clientId) {
  if (accessId == 0) return true;
  return clientId != 0 ? accessId == 1 : accessId == 2;
}

// One pass's state: the lines it adds and the groups that already gave their benefit.
class TPass {
public:
  explicit TPass(const RPassContext& c) : fContext(c) {}
  QList<RPromoLine> Added;

  void Evaluate(const RCombos& rule, const QList<RItemFound>& found, double triggerQty, double freeQty);

private:
  // Held by reference, so the context must outlive the pass.
  const RPassContext& fContext;
  QString fAppliedGroups;  // each applied group name followed by a blank

  // A rule without a group name is never held back; a named group gives its benefit once per pass.
  bool GroupFree(const RCombos& rule) const {
    return rule.GroupName.isEmpty() || !fAppliedGroups.contains(rule.GroupName, Qt::CaseInsensitive);
  }
  void Add(const RCombos& rule, double retail, double cost, const QString& name, int32_t id, const QString& type,
           bool group) {
    Added.append({retail, cost, name, id, type});
    // Reached only with group set. The other callers neither ask GroupFree nor mark the group, so
    // their benefits do not block later rules.
    if (group) fAppliedGroups += rule.GroupName.trimmed() + QLatin1Char(' ');
  }
  void FreeItem(const RCombos& rule, const QList<RItemFound>& found, double triggerQty, double freeQty);
  void PriceDisc(const RCombos& rule, const QList<RItemFound>& found, double freeQty);
  void FixedPrice(const RCombos& rule, const QList<RItemFound>& found, double triggerQty);
  void PriceGroup(const RCombos& rule, const QList<RItemFound>& found, double freeQty);
};

void TPass::Evaluate(const RCombos& rule, const QList<RItemFound>& found, double triggerQty, double freeQty) {
  // A free item tests both its quantities itself; the other types share the Buy_Qty test below. An
  // unknown type adds nothing.
  if (rule.Trigger_Type == QLatin1String(kFreeItem)) {
    FreeItem(rule, found, triggerQty, freeQty);
    return;
  }
  if (triggerQty < rule.Buy_Qty) return;
  if (rule.Trigger_Type == QLatin1String(kPriceDisc)) PriceDisc(rule, found, freeQty);
  else if (rule.Trigger_Type == QLatin1String(kFixedPrice)) FixedPrice(rule, found, triggerQty);
  else if (rule.Trigger_Type == QLatin1String(kPriceGroup)) PriceGroup(rule, found, freeQty);
}

void TPass::FreeItem(const RCombos& rule, const QList<RItemFound>& found, double triggerQty, double freeQty) {
  if (triggerQty < rule.Buy_Qty || freeQty < rule.Free_Qty) return;
  // Only whole sets count: with Buy_Qty 2, a trigger quantity of 5 gives 2 sets.
  int64_t sets = int64_t(std::trunc(triggerQty)) / rule.Buy_Qty;
  // Sets are capped by the units there are to give: 5 sets against a free quantity of 3 become 3.
  if (double(sets) >= freeQty) sets = int64_t(std::trunc(freeQty));
  const RItemFound* e = Cheapest(found);
  if (!e || e->lItemDiscPrice <= 0) return;
  if (rule.Trigger_Index == kKindGroup && rule.Free_Qty == 1) {
    // A group gives one item free, whatever the number of sets.
    if (GroupFree(rule))
      Add(rule, e->lItemDiscPrice, e->lItemCost, "Disc " + e->lItemName, e->lItemID, "Disc PROMOTION", true);
    return;
  }
  // Buy 2, get 1 free, with 2 sets and a cheapest price of 10.00, gives one line worth 20.00, all
  // of it at the cheapest entry's price.
  const double n = double(rule.Free_Qty) * double(sets);
  Add(rule, e->lItemDiscPrice * n, e->lItemCost * n, "Disc " + e->lItemName, e->lItemID, kCatPromotion, false);
}

void TPass::PriceDisc(const RCombos& rule, const QList<RItemFound>& found, double freeQty) {
  const int64_t n = int64_t(std::trunc(freeQty)) / rule.Buy_Qty;
  const RItemFound* e = Cheapest(found);
  if (!e || e->lItemDiscPrice <= 0) return;
  const double price = e->lItemDiscPrice;
  // With SlidingScale the count is the number of whole sets: 7 units at Buy_Qty 3 give 2. At
  // Buy_Qty 1 both branches give the same count.
  const double count = rule.SlidingScale ? double(n) : double(n - rule.Buy_Qty + 1);
  const double amount =
      price * count - money::DiscountedInclVat(price, rule.Price_Disc, count, fContext.TotalTaxRate);
  // The group is asked only once there is an amount, so a rule that yields nothing does not use it
  // up.
  if (amount <= 0 || !GroupFree(rule)) return;
  const QString name = "Disc " + e->lItemName;
  Add(rule, amount, e->lItemCost, name, e->lItemID, name, true);
}

void TPass::FixedPrice(const RCombos& rule, const QList<RItemFound>& found, double triggerQty) {
  if (found.isEmpty()) return;
  if (rule.Trigger_Index == kKindGroup) {
    double sum = 0;
    for (const RItemFound& e : found) sum += e.lItemDiscPrice;
    // The entries together cost FixedPricep: prices 30 and 25 at a fixed price of 45 give 10,
    // times the count of the last entry.
    const double amount = (sum - rule.FixedPricep) * found.last().lItemCound;
    if (amount > 0 && GroupFree(rule))
      Add(rule, amount, 0, kCatPromotion, found.last().lItemID, "Disc PROMOTION", true);
    return;
  }
  // The value of Buy_Qty units at the quantity-weighted average price of the entries taken.
  const double buy = rule.Buy_Qty;
  double units = 0, price = 0, cost = 0;
  const RItemFound* last = nullptr;
  for (const RItemFound& e : found) {
    // Each entry gives at most Buy_Qty units, and the loop ends once enough are collected. With
    // Buy_Qty 3, entries of 2 at 10.00 and 2 at 16.00 both count in full, so units ends at 4.
    const double u = std::min(e.lItemCound, buy);
    units += u;
    price += e.lItemDiscPrice * u / buy;
    cost += e.lItemCost * u / buy;
    last = &e;
    if (units >= buy) break;
  }
  if (units <= 0) return;  // nothing to average over
  // Dividing by units and multiplying by buy twice undoes the division by buy in the loop. In the
  // example above price is 17.33, so value is 17.33 / 4 * 9 = 39.00: three units at the average of
  // 13.00.
  const double value = price / units * buy * buy;
  const double valueCost = cost / units * buy * buy;
  const double sets = std::trunc(std::trunc(triggerQty) / buy);
  double amount = 0, lineCost = 0;
  if (!rule.SlidingScale) {
    // Here FixedPricep is the price of Buy_Qty units together. With exactly 3 units collected at
    // Buy_Qty 3 the factor is 1, so a value of 39 against 30 gives 9; with 2 units the factor is 0
    // and no line is added.
    amount = (value - rule.FixedPricep) * (units - buy + 1);
    lineCost = valueCost;
  } else {
    // Here FixedPricep is the price of one unit, and each whole set of the trigger quantity earns
    // the difference: a value of 39 at 10 per unit with 7 triggered gives (39 - 30) * 2 = 18.
    amount = (value - rule.FixedPricep * buy) * sets;
    lineCost = valueCost * sets;
  }
  if (amount <= 0) return;
  const QString name = "Disc " + last->lItemName;
  Add(rule, amount, lineCost, name, last->lItemID, name, false);
}

void TPass::PriceGroup(const RCombos& rule, const QList<RItemFound>& found, double freeQty) {
  // Buy_To is the upper end of the quantity band. Above it a sliding rule gives nothing, while a
  // plain rule still gives a capped count.
  const bool withinBand = freeQty <= rule.Buy_To;
  if (!withinBand && rule.SlidingScale) return;
  for (const RItemFound& e : found) {
    const double d = LevelPrice(e, rule.Price_Group);
    if (d == 0) continue;
    double n = 0;
    // A plain rule discounts from the Buy_Qty-th unit on: a count of 5 at Buy_Qty 3 gives 3 units,
    // so a price of 10 against a level price of 8 earns 6.
    if (withinBand) n = rule.SlidingScale ? e.lItemCound : e.lItemCound - rule.Buy_Qty + 1;
    else n = rule.Buy_Qty <= rule.Buy_To ? rule.Buy_To - rule.Buy_Qty + 1 : rule.Buy_To;
    const double amount = (e.lItemDiscPrice - d) * n;
    // Asked per entry, and Add marks the group, so under a group name only the first entry with an
    // amount gets a line.
    if (amount > 0 && GroupFree(rule))
      Add(rule, amount, e.lItemCost, e.lItemName, e.lItemID, "Disc PROMOTION", true);
  }
}

}  // namespace

// Changes lines only by zeroing old promotion quantities, and does so even when it returns
// nothing. The new benefits are returned, not inserted; the caller appends them.
QList<RPromoLine> PromotionPass(TProductsSold& lines, const TComboArray& rules, const TSchedules& schedules,
                                const RPassContext& context) {
  // The lines of the pass before go first, whatever follows: a discount whose rule no longer holds (no
  // rule in force, no rules at all, a credit note, a voided trigger) must not stay behind.
  for (RProductDetails& l : lines)
    if (IsPromotionLine(l) && !IsLoyaltyVoucher(l) && l.P_VoidQ_Array == 0) l.Q_Array = 0;
  // A client without ApplyLoyalty gets no promotion of any type, not just no loyalty benefit.
  if (context.CreditNote || rules.isEmpty() || !context.ApplyLoyalty) return {};

  // Which rules are in force now; a schedule is asked once per pass.
  QHash<int32_t, bool> inForce;
  // Pointers into rules, kept in list order, because that order decides which rule takes a group
  // first.
  QList<const RCombos*> active;
  for (const RCombos& r : rules) {
    auto it = inForce.constFind(r.Special_ID);
    if (it == inForce.constEnd()) it = inForce.insert(r.Special_ID, schedules.IsSpecialActive(r.Special_ID, context.Now));
    if (*it) active.append(&r);
  }
  if (active.isEmpty()) return {};

  // The lines present now; the promotion lines this pass adds are not visited.
  TInterner interner;
  QHash<int32_t, double> productTotals;
  // A reversal lowers the total of its product: 3 sold and 3 reversed give 0, and then neither
  // line supplies an entry below.
  for (const RProductDetails& l : lines) productTotals[l.PID_Array] += l.Q_Array;
  // keys[i] must describe lines[i], so a cancelled line gets a key too instead of being left out.
  QList<RLineKey> keys;
  keys.reserve(lines.size());
  for (const RProductDetails& l : lines) {
    RLineKey k;
    // A cancelled line counts for nothing.
    if (l.Q_Array != 0) {
      k.Name = interner.Add(l.P_NameArray);
      k.Category = interner.Add(l.P_CatArray);
    }
    k.Weighed = l.IsWeighed();
    k.Weight = l.P_WeightArray;
    // A weight of 0.5 with a quantity of 2 counts as 1.0.
    k.Counted = k.Weighed ? l.P_WeightArray * l.Q_Array : double(l.Q_Array);
    k.ProductTotal = productTotals.value(l.PID_Array);
    // Affects the free side only; such a line can still trigger a rule while its quantity is not
    // 0.
    k.Eligible = !IsPromotionLine(l) && !IsLoyaltyVoucher(l);
    keys.append(k);
  }

  TPass pass(context);
  QList<RItemFound> found;
  for (const RCombos* rp : active) {
    const RCombos& rule = *rp;
    if (rule.Trigger_Index == kKindNone || rule.Free_Index == kKindNone) continue;
    // Group terms are matched against product names, as the choice of triggerKey below shows; only
    // a category rule looks at the category.
    const TKeySet trigger = rule.Trigger_Index == kKindCategory ? Keys(interner, rule.Trigger_Cat)
                            : rule.Trigger_Index == kKindProduct ? Keys(interner, rule.Trigger_Prod)
                                                                 : Keys(interner, rule.Trigger_Group);
    if (trigger.isEmpty()) continue;  // no line can trigger it
    const TKeySet free = rule.Free_Index == kKindCategory ? Keys(interner, rule.Free_Cat)
                         : rule.Free_Index == kKindProduct ? Keys(interner, rule.Free_Prod)
                                                           : Keys(interner, rule.Free_Group);
    if (free.isEmpty()) continue;

    found.clear();
    double triggerQty = 0, freeQty = 0;
    for (qsizetype i = 0; i < keys.size(); ++i) {
      const RLineKey& k = keys[i];
      if (k.Name < 0) continue;
      const RProductDetails& l = lines[i];
      const int triggerKey = rule.Trigger_Index == kKindCategory ? k.Category : k.Name;
      if (Contains(trigger, triggerKey)) {
        if (rule.Trigger_Index == kKindGroup) {
          // A group trigger counts lines, not units; a reversal is no line of its own.
          if (k.ProductTotal > 0 && l.Q_Array > 0) triggerQty += k.Weighed ? k.Weight : 1.0;
        } else {
          // Reversals carry a negative quantity and so lower the trigger quantity here.
          triggerQty += k.Counted;
        }
      }
      const int freeKey = rule.Free_Index == kKindCategory ? k.Category : k.Name;
      // The trigger side has been counted by now, so one line may serve both: 3 units of a product
      // that triggers and is free count 3 on each side.
      if (!Contains(free, freeKey) || !k.Eligible) continue;
      // A reversal line counts but is no item that can be given.
      if (l.Q_Array > 0 && k.ProductTotal > 0) {
        RItemFound e;
        e.lItemDiscPrice = l.P_RealRetail;
        e.lItemCost = l.P_CostArray;
        e.Wholesale1 = l.P_Wholesale1;
        e.Wholesale2 = l.P_Wholesale2;
        e.Wholesale3 = l.P_Wholesale3;
        e.lItemName = l.P_NameArray;
        // Negative whatever the sign of the line's id, so the id on a benefit never equals a
        // positive product id.
        e.lItemID = -std::abs(l.PID_Array);
        e.lGroupName = rule.GroupName.trimmed();
        // A category entry carries the total of its product over the whole sale, a group entry
        // always 1. For a product rule the 1 is replaced below.
        e.lItemCound = rule.Free_Index == kKindCategory ? k.ProductTotal : 1.0;
        found.append(e);
      }
      // Outside the test above on purpose of the count: a reversal adds no entry but still reduces
      // the free quantity.
      freeQty += k.Counted;
      // The newest entry takes the running total, so lines of 2 and 3 leave entries of 2 and 5,
      // and a following reversal of 1 turns the 5 into 4. A reversal ahead of every entry has
      // nothing to update.
      if (rule.Free_Index == kKindProduct && !found.isEmpty()) found.last().lItemCound = freeQty;
    }

    // Either side can come to 0 although lines matched, when sales and reversals cancel out.
    if (freeQty == 0 || triggerQty == 0) continue;
    if (!AccessPasses(rule.AccessID, context.ClientID)) continue;
    pass.Evaluate(rule, found, triggerQty, freeQty);
  }
  return pass.Added;
}

// The time is passed in rather than read here, so all schedules of a pass are asked about the same
// moment.
RPassContext SaleContext(const TOpenSale& sale, const QDateTime& now) {
  RPassContext c;
  c.CreditNote = sale.gCreditDetails.CreditFlag;
  c.ClientID = sale.gClientDetails.ClientID;
  c.ApplyLoyalty = sale.gClientDetails.Client_ApplyLoyalty;
  c.TotalTaxRate = sale.Settings.TotalRate();
  c.Now = now;
  return c;
}

namespace {

// Selects which one of three flags is set on the TMiscItem.
enum class TBenefitKind { Promotion, LoyaltyCard, LoyaltyDiscount };

// One benefit line appended to the sale; the caller rebuilds the sale. True when a line went in.
bool AppendBenefitLine(TOpenSale& sale, const QString& posLocation, TBenefitKind kind, double pRetail, double pCost,
                       const QString& pProductName, int32_t pPromoID, int32_t pPromoWeight, const QString& voucherType,
                       const QString& voucherCode) {
  TMiscItem misc;
  misc.DoOnShow(sale.VATReg);
  misc.doRounding = true;  // a silent add: negative amounts, no prompts
  misc.Description = pProductName;
  misc.doPromotion = kind == TBenefitKind::Promotion;
  misc.doLoyaltyCard = kind == TBenefitKind::LoyaltyCard;
  misc.doCustDiscount = kind == TBenefitKind::LoyaltyDiscount;
  // The voucher code and type are handed over only for a loyalty card; for other kinds they are
  // ignored.
  if (misc.doLoyaltyCard) {
    misc.fSerialNumber = voucherCode;
    misc.fCardType = voucherType;
  }
  // The sign is forced, so callers may pass 12.50 or -12.50 and the line reduces the sale either
  // way.
  misc.SetAmount(platform::Currency::FromDouble(-std::fabs(pRetail)));
  misc.Curr2 = platform::Currency::FromDouble(-std::fabs(pCost));
  misc.fPromoName = pProductName;
  misc.fPromoID = pPromoID;
  misc.fPromoWeight = pPromoWeight;
  // Anything but exactly "yes" becomes "no".
  misc.VatChoice = sale.VATReg == QLatin1String("yes") ? QStringLiteral("yes") : QStringLiteral("no");
  // A refused line returns false, which spares the caller a rebuild and keeps it out of the count.
  return misc.Append(sale, posLocation) == TMiscAddResult::Added;
}

// For a single benefit: append and rebuild at once. ApplyPromotions calls AppendBenefitLine
// directly so that many lines share one rebuild.
void AddBenefitLine(TOpenSale& sale, const QString& posLocation, TBenefitKind kind, double pRetail, double pCost,
                    const QString& pProductName, int32_t pPromoID, int32_t pPromoWeight, const QString& voucherType,
                    const QString& voucherCode) {
  if (AppendBenefitLine(sale, posLocation, kind, pRetail, pCost, pProductName, pPromoID, pPromoWeight, voucherType,
                        voucherCode))
    TMiscItem::RebuildSale(sale);
}

}  // namespace

int ApplyPromotions(TOpenSale& sale, const TComboArray& rules, const TSchedules& schedules, const QDateTime& now,
                    const QString& posLocation) {
  // The pass is finished before the first append, so its line indexes are never used on a list
  // that has grown.
  const QList<RPromoLine> lines = PromotionPass(sale.ProductsSold, rules, schedules, SaleContext(sale, now));
  int added = 0;
  try {
    for (const RPromoLine& p : lines)
      if (AppendBenefitLine(sale, posLocation, TBenefitKind::Promotion, p.Retail, p.Cost, p.Name, p.PromoID, 1,
                            QString(), QString()))
        ++added;
  } catch (...) {
    // The lines that went in are shown all the same.
    if (added > 0) TMiscItem::RebuildSale(sale);
    throw;
  }
  if (added > 0) TMiscItem::RebuildSale(sale);
  // Lines that were refused are not in this number.
  return added;
}

// The promotion type is accepted but not used; pDoLoyaltyCard alone decides the kind of line.
void AddPromoDiscount(TOpenSale& sale, const QString& posLocation, double pRetail, double pCost,
                      const QString& pProductName, int32_t pPromoID, const QString& /*pPromoType*/,
                      int32_t pPromoWeight, bool pDoLoyaltyCard, const QString& pQuelto_Voucher_Type,
                      const QString& pQuelto_Voucher_Code) {
  AddBenefitLine(sale, posLocation, pDoLoyaltyCard ? TBenefitKind::LoyaltyCard : TBenefitKind::Promotion, pRetail,
                 pCost, pProductName, pPromoID, pPromoWeight, pQuelto_Voucher_Type, pQuelto_Voucher_Code);
}

// Differs from AddPromoDiscount only when pDoLoyaltyCard is false: the line is then marked as a
// customer discount instead of a promotion.
void Add_Loyalty_Discount(TOpenSale& sale, const QString& posLocation, double pRetail, double pCost,
                          const QString& pProductName, int32_t pPromoID, const QString& /*pPromoType*/,
                          int32_t pPromoWeight, bool pDoLoyaltyCard, const QString& pQuelto_Voucher_Type,
                          const QString& pQuelto_Voucher_Code) {
  AddBenefitLine(sale, posLocation, pDoLoyaltyCard ? TBenefitKind::LoyaltyCard : TBenefitKind::LoyaltyDiscount,
                 pRetail, pCost, pProductName, pPromoID, pPromoWeight, pQuelto_Voucher_Type, pQuelto_Voucher_Code);
}

}  // namespace promotions
