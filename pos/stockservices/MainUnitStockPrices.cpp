// The main form's price, markup and profit arithmetic: pos/stockservices/PriceArithmetic.h with the store's
// tax rates and the company's VAT registration.
#include "pos/accounting/AvgCost.h"
#include "pos/core/MainUnit.h"
#include "shared/DBConnectionModU.h"
#include "pos/stockservices/PriceArithmetic.h"
#include "pos/stockservices/RecipeLinks.h"

namespace {

// Gives the price, markup and profit arithmetic what it needs from the form: the three tax rates,
// read at each call, and whether the company is VAT registered. The registration is looked up only
// where the product's VAT text makes it matter. The sums themselves are done by the stock
// functions, so a changed formula belongs there.
stock::RTaxRates Rates(const TMainForm& f) { return {f.Per_Vat, f.Per_Tax, f.Per_Tax2}; }

}  // namespace

// An exact match: "Yes" or a blank counts as not registered.
bool TMainForm::CompanyVatRegistered() { return Get_CompInfo(QStringLiteral("VATReg")) == QLatin1String("yes"); }

// Without a database connection the answer is false.
bool TMainForm::Use_AvgCost() { return dmDBConnection && accounting::Use_AvgCost(dmDBConnection->QueltoDBConnection.Db()); }

double TMainForm::GetDiscountP_excl(double cost, double Disc, double Qty) const {
  return stock::GetDiscountP_excl(cost, Disc, Qty);
}

double TMainForm::AddPerP(platform::Currency Retail, double Per, int Qty) const {
  return stock::AddPerP(Retail, Per, Qty);
}

QString TMainForm::Get_Markup(double Retail_P, double Cost_P, const QString& Has_VAT) {
  // The registration matters only for a price with VAT.
  const bool registered = Has_VAT == QLatin1String("yes") && Cost_P != 0 && CompanyVatRegistered();
  return stock::Get_Markup(Retail_P, Cost_P, Has_VAT, Rates(*this), registered);
}

QString TMainForm::Get_Cost(platform::Currency Retail_P, platform::Currency Mark_up, const QString& Has_VAT) const {
  return stock::Get_Cost(Retail_P, Mark_up, Has_VAT, Rates(*this));
}

void TMainForm::SetProfitEdit(QString& ProfAns, QString& ProfPerAns, const QString& Has_Vat, const QString& Disc_S,
                              double Retail_P, double Cost_P) {
  // Only an exact "no" skips the lookup; a blank text still asks for the registration, while
  // Get_Markup asks only on "yes".
  const bool registered = Has_Vat != QLatin1String("no") && CompanyVatRegistered();
  const stock::RProfit r = stock::SetProfitEdit(Has_Vat, Disc_S, Retail_P, Cost_P, Rates(*this), registered);
  ProfAns = r.ProfAns;
  ProfPerAns = r.ProfPerAns;
}

QString TMainForm::Get_Make_Q_SQL() const { return stock::MadeProductsSql(); }
