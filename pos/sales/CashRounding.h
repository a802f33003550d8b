#pragma once
// Lines the sales screen adds of its own accord and the clean-up after a sale: cash rounding of the amount
// to pay, the service charge, the fuel charge, and the removal (or "cancel" mark) of a sale that ended
// with a total of 0. The lines are built by TMiscItem (MiscItem.h). The sales screen calls the TCashForm&
// forms; the others take the sale and the till's stock location and are what the tests drive.

#include <QtCore/QString>
#include <functional>
#include <optional>

#include "platform/Currency.h"
#include "pos/sales/OpenSale.h"

class TCashForm;

// Registry values of "CReg" that steer cash rounding.
struct RCashRoundingSettings {
  bool Round = false;              // "Round": cash rounding on
  int CentsToRound = 5;            // "CentsToRound": 5, 10, 50 or 100
  bool RoundUp = false;            // "RoundUp": round away from zero instead of toward it
  bool RoundUpCreditOnly = false;  // "RoundUpCreditOnly": only credit notes round away from zero
  static RCashRoundingSettings Read();
};

// True when the sale rounds toward zero; false under the "RoundUp" rule (away from zero).
bool CashRoundingDown(const RCashRoundingSettings& s, bool creditNote);
// The amount of the rounding line for `amountToPay` (taken to two decimals): the signed change that brings
// it to a multiple of the step, toward zero when rounding down and away from zero otherwise; 0 when the
// amount already lies on a step; nullopt for a step other than 5, 10, 50 or 100 cents.
std::optional<platform::Currency> CashRoundingAmount(platform::Currency amountToPay, int stepCents, bool roundDown);

// Rounds the amount to pay (TheTotalSales less DiscountTotal, as the last rebuild left them) by adding one
// "rounding" line, and rebuilds the sale. Returns how much the amount to pay went down, in cents
// (negative when it went up): 12.37 rounded down by 5 gives 2, rounded up gives -3. Returns 0 and adds
// nothing when rounding is off, the amount is on a step or the step is not supported.
// The tender calls it whenever a tender amount box changes to a non-empty value.
platform::Currency Round_theSale(TOpenSale& sale, const QString& posLocation, const RCashRoundingSettings& settings);
platform::Currency Round_theSale(TOpenSale& sale, const QString& posLocation);  // settings from the registry
platform::Currency Round_theSale(TCashForm& form);

// A service charge ("service charge", id -15, VAT "yes") or a fuel charge (the caller's description,
// id -15, VAT "no") of pAmount to two decimals. True when the line was added: an amount of 0 or less adds
// nothing, and so does a "Continue?" above 1000 answered No.
bool Add_Service_Charge(TOpenSale& sale, const QString& posLocation, platform::Currency pAmount);
bool Add_Fuel_Charge(TOpenSale& sale, const QString& posLocation, const QString& pDescription,
                     platform::Currency pAmount);
bool Add_Service_Charge(TCashForm& form, platform::Currency pAmount);
bool Add_Fuel_Charge(TCashForm& form, const QString& pDescription, platform::Currency pAmount);

// What the "Service Charge" command needs of the screen around it.
struct RServiceChargeSteps {
  std::function<bool(int right)> CheckAccess;  // with the user-code prompt
  std::function<bool()> StoreSale;             // a save point without stock; its failure is ignored here
  std::function<void()> OrdersSendAndUpdate;   // may throw: shown as a printer error
  // The amount dialog in service-charge mode for the base amount; nullopt when not confirmed.
  std::function<std::optional<platform::Currency>(platform::Currency base)> AskCharge;
};
// Right 87, then a save point and order sending when the lines changed, then the amount dialog on the
// sale's net total; true when a service charge was added.
bool CashFormDoServiceCharge(TOpenSale& sale, const QString& posLocation, const RServiceChargeSteps& steps);
// The same wired to the sales screen: its CheckAccess, addProduct(false, false), the order hook and
// TNonStockHooks::AskServiceCharge.
bool CashFormDoServiceCharge(TCashForm& form);

// Screens of other subsystems these services open; empty until those screens are built.
struct TNonStockHooks {
  // The amount dialog (TProductDiscount in service-charge mode, caption "Service Charge", percentage "0")
  // for the base amount; nullopt when not confirmed.
  static std::function<std::optional<platform::Currency>(platform::Currency base)> AskServiceCharge;
  // Removes the client-account payments booked for a sale (sale id as text).
  static std::function<void(const QString& StrID)> check_Client_toremovePayment;
};

// After a completed tender: a stored sale with a total of 0 and no payment, sold link, miscellaneous or
// weighed row is deleted. With forceZeroRemove ("Zero" of "CReg") its void rows go too; without it, a sale
// that carries voids stays, marked "cancel". Runs in the main transaction; errors end it silently and what
// was deleted before stays deleted.
void RemoveZeroInvoice(int opentableId, bool forceZeroRemove);
// The same for the sale on the screen, with "Zero" read from the registry.
void RemoveZeroInvoice(TCashForm& form);
