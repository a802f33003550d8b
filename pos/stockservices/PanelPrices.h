#pragma once
// The stock item editor's price fields kept in step while the clerk types: cost, retail, markup, current
// GP %, minimum markup and maximum discount follow each other by the product's VAT class and the two
// price-update options, and the maximum discount is checked before a save. Free of widgets: the form
// copies its field texts in, runs one step and writes back what changed; tests drive it directly.
//
// The working cost (without VAT) and retail are the panel's Curr1 and Curr2. Texts written here never
// start another step: only what the clerk types does.

#include <QtCore/QList>
#include <QtCore/QString>
#include <optional>

#include "platform/Currency.h"
#include "pos/stockservices/PriceArithmetic.h"
#include "pos/stockservices/ProductEditorModel.h"

namespace stock {

// The texts of the price fields.
struct RPriceFields {
  QString Cost;           // KostPriceEdit
  QString Retail;         // RetailPriceEdit
  QString MarkUp;         // MarkUpEdit
  QString MinMarkUp;      // MinMEdit
  QString Disc;           // Disc_Edit
  QString MaxDisc;        // MaxD_Edit
  QString Profit;         // ProfitEdit
  QString ProfitPer;      // ProfitPerEdit
  QString InvoiceRetail;  // GRetailEdit, the invoice line's copy of the retail
};

// What a step tells the clerk: a plain message, an error box or an information box.
struct RPriceNote {
  enum TKind { Plain, Error, Information } Kind = Plain;
  QString Text;
  friend bool operator==(const RPriceNote&, const RPriceNote&) = default;
};

// The store's side of the arithmetic.
struct RPriceSettings {
  RTaxRates Rates;
  bool VatRegistered = false;  // company field "VATReg" is "yes"
  bool FixedMarkup = false;    // "Fix the markup when changing the cost"
  bool FixedCost = true;       // "Fix the cost when changing retail price"
  bool AvgCost = false;        // the company costs at average cost
};

// Typed text read as a number, and as money with four decimals; nullopt when it is not one.
std::optional<double> PriceNumber(const QString& text);
std::optional<platform::Currency> PriceCurrency(const QString& text);
// A retail price as its field shows it: rounded to four decimals, written with two.
QString RetailText(double value);

// The smallest price in whole cents above the cost whose gross profit reaches `GP` percent, in exact
// money arithmetic, as retail text; the cost itself for 100 % or more. std::overflow_error when that
// price is beyond money's range.
QString GetRetailFromGP(platform::Currency GP, platform::Currency Cost);

// The caption of the cost field for a VAT flag.
QString CostCaption(const QString& vatFlag, bool avgCost);

class TPanelPrices {
public:
  TPanelPrices(TProductPanel& panel, RPriceSettings settings) : Settings(settings), fPanel(panel) {}

  RPriceFields Fields;
  RPriceSettings Settings;
  // The VAT class box's index (-1: none chosen, counted as the standard class).
  int VatClass = 0;
  // The default maximum discount in percent; negative: none, the maximum discount follows the minimum
  // markup.
  double MAX_Defult_value = 0;
  // What the steps said, in order.
  QList<RPriceNote> Notes;

  QString VatFlag() const { return VatFlagOf(VatClass); }
  double& Curr1() { return fPanel.Curr1; }
  double& Curr2() { return fPanel.Curr2; }

  // The profit amount and the current GP % from the working prices and the discount; a discount that is
  // no number leaves them as they are.
  void RefreshProfit();
  // Retail from the markup; false (said) when the markup is no number, nothing done for an empty one.
  bool setretail();
  // Markup, or with the cost not fixed the cost, after the retail changed.
  bool set_retail_details();
  // After the cost changed: false when the cost is no number (its text is to be selected); nothing for an
  // empty one.
  bool Set_costDetails();
  // The maximum discount: from the minimum markup when `bypass` or when no default is set, else the
  // default less 0.01.
  void SetMaxD(bool bypass);
  // True when the maximum discount may be saved; false (said) when it sells below the cost or is no number.
  bool checkMaxDisc();

  // --- The clerk's edits, one step each ---
  // The cost typed: its recalculation, then the maximum discount. False as Set_costDetails.
  bool CostEdited();
  // The retail typed: read as a number (none: 0), then the markup or the cost follows.
  void RetailEdited();
  // After each key in the retail field: a negative price makes the product "No Zero Rated" with cost 0.
  // True when it did.
  bool RetailKeyReleased();
  // The markup typed or left.
  void MarkUpEdited() { setretail(); }
  // The current GP % typed: the retail from it (cost and GP both given).
  void ProfitPerEdited();
  // The minimum markup typed: a number gives the maximum discount again (empty reads "0").
  void MinMarkUpEdited();
  // Enter in the minimum markup: with an empty retail, the retail from the cost and the minimum markup.
  // False (said) when the minimum markup is no number.
  bool MinMarkUpEnter();
  // The VAT class chosen.
  void VatClassChanged();
  // The VAT button: VAT added to the typed retail. False, nothing changed, when the retail is no number
  // (`Notes` holds the conversion error).
  bool IncVat();
  // Enter in the maximum discount / the discount: false (said) when they are refused.
  bool MaxDiscEnter();
  bool DiscEnter();

private:
  void Note(RPriceNote::TKind kind, const QString& text) { Notes << RPriceNote{kind, text}; }
  double BaseCost() const;  // the cost the discounts compare with: with VAT for the VAT flag "yes"
  QString Markup() const;
  TProductPanel& fPanel;
};

}  // namespace stock
