#pragma once
// The arithmetic of one supplier-invoice line in the stock item editor: cases or packs, bonus and credits
// owed, unit price, other cost and discount give the cost per unit, the net, the VAT and the gross. Free of
// widgets: the form copies the line's texts in, runs one step, writes the texts back and shows what the
// step said; tests drive it directly.
//
// Restaurant capture counts packs: the bonus field holds the pack size and the credit field the pack
// price. Retail capture takes them as free stock and quantity still owed.

#include <QtCore/QList>
#include <QtCore/QString>
#include <optional>

#include "platform/Currency.h"
#include "pos/stockservices/PriceArithmetic.h"

namespace stock {

// The texts of the line's fields.
struct RInvoiceLineFields {
  QString CaseQty{};    // CaseEdit
  QString CasePrice{};  // CasePriceEdit, all the cases without VAT
  QString CaseSize{};   // IncCaseEdit
  QString Qty{};        // GQTYEdit
  QString Bonus{};      // GBonusEdit: bonus, or the pack size
  QString Credit{};     // CreditEdit: credits owed, or the pack price
  QString Unit{};       // UEdit
  QString OtherCost{};  // OtherCostEdit
  QString Disc{};       // DEdit
  QString Cost{};       // G_CostEdit, per unit after discount and other cost
  QString Net{};        // GNetEdit
  QString Vat{};        // GVatEdit
  QString Gross{};      // GGrossEdit
  friend bool operator==(const RInvoiceLineFields&, const RInvoiceLineFields&) = default;
};

enum class TLineField { None, CaseQty, CasePrice, Qty, Bonus, Credit, Unit, OtherCost, Disc, Cost, Net, Vat };

// What a step tells the clerk.
struct RLineNote {
  enum TKind { Plain, Error, Information, Warning, Confirmation } Kind = Plain;
  QString Text;
  friend bool operator==(const RLineNote&, const RLineNote&) = default;
};

struct RInvoiceLineSettings {
  bool Restaurant = true;     // "Invoice capture default to" Restaurant
  bool SupplierVat = true;    // the invoice supplier is VAT registered
  bool StandardRated = true;  // the product's VAT class is standard
  RTaxRates Rates;
};

// A number as the line writes it: no fixed decimals ("180", "5", "10.5").
QString PlainNumber(double value);

class TInvoiceLine {
public:
  RInvoiceLineFields Fields;
  RInvoiceLineSettings Settings;
  // The working values of the last run of Set_net_Vat_Gross.
  double GQ_ans = 0, GB_ans = 0, GC_ans = 0, Gcost_ans = 0, GNet_ans = 0, GVAT_ans = 0;
  // What the steps said, in order; the field to focus and the field whose text to select.
  QList<RLineNote> Notes;
  TLineField Focus = TLineField::None;
  TLineField Select = TLineField::None;
  // Set when a step ran CalcUnitPrice: the product panel's cost follows the line then.
  bool UnitPriceRan = false;

  // Checks the entries and fills net, VAT and gross. `Prom_Flag`: say what is wrong (the negative-value
  // message is said always). `UpDate_vat`: the VAT from the rates; else a typed VAT is kept.
  bool Set_net_Vat_Gross(bool Prom_Flag, bool UpDate_vat);
  // The cost per unit from unit price, other cost and discount; then the totals.
  void CalcUnitPrice();
  // The cost per unit from unit price, other cost and discount only.
  void CostFromUnitPrice();
  // The discounted cost per unit; "0" without a unit price or a discount.
  QString Get_Korting();
  // Cases typed: the quantity counts cases, the unit price is per item. `casePriceTyped`: the cases total
  // was typed (the unit price follows it), else the case count (the cases total follows).
  void CaseToUnitPrice(bool casePriceTyped);
  // Restaurant capture: the unit price from pack price and pack size.
  void PackPriceToUnitPrice();

  // The VAT typed: the gross follows.
  void VatTyped();
  // "Calculate VAT" beside the VAT: VAT at the store's rates on the net, whatever the supplier and class.
  void CalculateVat();
  // "Excl VAT" beside the unit price: VAT taken out of the unit price.
  void UnitPriceExclVat();
  // "Calculate VAT" beside the cases total: VAT taken out of the cases total, the unit price follows.
  void CasePriceExclVat();

private:
  void Note(RLineNote::TKind kind, const QString& text) { Notes << RLineNote{kind, text}; }
};

}  // namespace stock
