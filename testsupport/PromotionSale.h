#pragma once
// The big sale of the promotion benchmark, shared with the tests that check the pass on it: 200 products in
// 40 categories at prices 1 to 200, and any number of rules of every kind over 5,000 products, most naming
// products that are not on the sale, as in a store with many offers.
#include <QtCore/QString>

#include "pos/promotions/PromotionPass.h"

namespace testsupport {

inline constexpr int kPromotionSaleLines = 200;
inline constexpr int kPromotionSaleCategories = 40;

inline QString PromotionSaleProduct(int i) { return QString("Product %1").arg(i); }
inline QString PromotionSaleCategory(int i) { return QString("Category %1").arg(i % kPromotionSaleCategories); }

inline TOpenSale PromotionSale() {
  TOpenSale sale;
  sale.Settings = RSaleSettings::FromRates(15, 0, 0);
  sale.VATReg = "yes";
  for (int i = 1; i <= kPromotionSaleLines; ++i) {
    RProductDetails l;
    l.PID_Array = i;
    l.P_NameArray = l.P_DescArray = PromotionSaleProduct(i);
    l.P_CatArray = PromotionSaleCategory(i);
    l.Q_Array = 1 + i % 3;
    l.P_RealRetail = l.P_WTotalArray = i;
    l.P_CostArray = i * 0.6;
    l.P_Wholesale1 = i * 0.8;
    sale.ProductsSold.append(l);
  }
  return sale;
}

inline promotions::TComboArray PromotionSaleRules(int count) {
  using namespace promotions;
  RRuleNames names;
  for (int c = 0; c < kPromotionSaleCategories; ++c)
    names.CategoryFamily[c + 1] = {PromotionSaleCategory(c), PromotionSaleCategory(c) + " sub"};
  for (int g = 0; g < 50; ++g)
    for (int m = 0; m < 4; ++m)
      names.GroupMembers[QString("Group %1").arg(g)].append(PromotionSaleProduct(g * 97 + m * 13));
  const char* types[] = {kFreeItem, kPriceDisc, kFixedPrice, kPriceGroup};
  TComboArray rules;
  for (int i = 0; i < count; ++i) {
    RComboRow r;
    r.TrigerType = types[i % 4];
    r.BuyQty = 2 + i % 3;
    r.BuyToQty = 6;
    r.GetQty = 1;
    r.GetDisc = 10;
    r.FixedPrice = 5;
    r.PriceCat = "Wholesale 1";
    r.Sliding = i % 2;
    switch (i % 5) {
      case 0:
        r.TriggerCatID = r.FreeCatID = 1 + i % kPromotionSaleCategories;
        break;
      case 1:
      case 2:
      case 3:
        r.TriggerProdID = r.FreeProdID = 1 + (i * 7) % 5000;
        r.TriggerProdName = r.FreeProdName = PromotionSaleProduct(r.TriggerProdID);
        break;
      default:
        r.GroupName = QString("Group %1").arg(i % 50);
        r.TriggerProdID = r.FreeProdID = 1;
        break;
    }
    rules.append(MakeRule(r, names));
  }
  return rules;
}

}  // namespace testsupport
