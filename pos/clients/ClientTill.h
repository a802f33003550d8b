#pragma once
// The client and the loyalty vouchers on the sales screen: "Redeem Voucher", "Gift Card Load", "Loyalty",
// "Reward", and the end-of-sale voucher work.

#include <QtCore/QList>
#include <QtCore/QString>
#include <functional>

#include "pos/payments/LoyaltyAPI.h"

class TCashForm;
class QWidget;

namespace clients {

// One card load of the gift-card form (its number, type and cents).
using RSubmitData = ::RSubmitData;

// Screens of other subsystems; an empty one says it is not available in this version.
struct TClientTillHooks {
  // The gift-card form in load mode: the loads it took, or nothing when cancelled.
  static std::function<QList<RSubmitData>(TCashForm&)> LoadGiftCards;
  // The customer-loyalty screen for the contact key; checksOn: all four loyalty checks.
  static std::function<void(TCashForm&, const QString& key, bool checksOn)> ShowCustomerLoyalty;
};

void AdvGlowButton43Click(TCashForm& cash);  // "Redeem Voucher"
void btnLoyaltyCardClick(TCashForm& cash);   // "Gift Card Load"
void ClientLookupClick(TCashForm& cash);     // "Loyalty"
void btnLoyaltyDiscClick(TCashForm& cash);   // "Reward"
// The client's contact key: cell, else card, else e-mail.
QString ClientContactKey(const TCashForm& cash);
// Adds the four buttons to the sales screen's button panel.
void BuildClientButtons(TCashForm& cash);

}  // namespace clients
