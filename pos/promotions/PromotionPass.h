#pragma once
// The promotion pass: a function of the sale's lines, the rules, their schedules and the clock. It never
// changes a product line's price; every benefit is a line of its own, of category "PROMOTION", quantity 1
// and a negative price. Each pass first cancels (quantity 0) the promotion lines of the pass before, so
// the sale always carries exactly the discounts in force now.

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>

#include "pos/promotions/PromotionRules.h"
#include "pos/sales/OpenSale.h"

namespace promotions {

// What the pass needs of the sale besides its lines.
struct RPassContext {
  bool CreditNote = false;    // a credit note takes no promotions
  int32_t ClientID = 0;       // 0: no client attached
  bool ApplyLoyalty = true;   // the client takes promotions
  double TotalTaxRate = 15;   // VAT and further taxes, percent, for the discounted price
  QDateTime Now;
};

// One promotion line to add: amounts as positive numbers (the line carries them negated).
struct RPromoLine {
  double Retail = 0;
  double Cost = 0;
  QString Name;
  int32_t PromoID = 0;
  QString Type;
};

// Cancels the earlier promotion lines of `lines` (all but "Loyalty Voucher" lines and voids) and returns
// the promotion lines the rules in force give now, in rule order.
QList<RPromoLine> PromotionPass(TProductsSold& lines, const TComboArray& rules, const TSchedules& schedules,
                                const RPassContext& context);

// The context of the open sale at `now`.
RPassContext SaleContext(const TOpenSale& sale, const QDateTime& now);

// The whole pass over the open sale: cancels, then adds each line of PromotionPass through the
// miscellaneous-item builder at `posLocation`, and rebuilds the sale once after the last (the sales
// screen's sale is shown then too). The number of lines added.
int ApplyPromotions(TOpenSale& sale, const TComboArray& rules, const TSchedules& schedules, const QDateTime& now,
                    const QString& posLocation);

// One promotion line (pDoLoyaltyCard false) or loyalty-card line added to the sale without prompts: price
// minus |pRetail|, cost minus |pCost| for a promotion. pPromoType is not used.
void AddPromoDiscount(TOpenSale& sale, const QString& posLocation, double pRetail, double pCost,
                      const QString& pProductName, int32_t pPromoID, const QString& pPromoType, int32_t pPromoWeight,
                      bool pDoLoyaltyCard, const QString& pQuelto_Voucher_Type, const QString& pQuelto_Voucher_Code);
// Its twin for loyalty: a loyalty-card line, or else a loyalty discount of category "CUSTOM DISCOUNT".
void Add_Loyalty_Discount(TOpenSale& sale, const QString& posLocation, double pRetail, double pCost,
                          const QString& pProductName, int32_t pPromoID, const QString& pPromoType,
                          int32_t pPromoWeight, bool pDoLoyaltyCard, const QString& pQuelto_Voucher_Type,
                          const QString& pQuelto_Voucher_Code);

}  // namespace promotions
