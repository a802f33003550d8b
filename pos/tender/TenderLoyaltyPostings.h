#pragma once
// The loyalty business of a PAY press: a cloud voucher used as tender, the gift cards sold, and the
// redemptions and earnings of each active loyalty service before the sale completes.

#include "pos/tender/TenderServices.h"

class TCashForm;

namespace tender {

class TTenderLoyaltyPostings : public TTenderLoyalty {
public:
  void RedeemAtTender(TTenderModel& model, const TPressTicket& ticket) override;
  void LoadGiftCards(TTenderModel& model, bool atTender, const TPressTicket& ticket) override;
  // The services run in order (Vetro, cloud loyalty, ElectroLine, Infinity); a step that settles the sale
  // marks it, and the sale completes once, at the end, when it was marked.
  void PostBeforeCompletion(TTenderModel& model, const TPressTicket& ticket) override;
};

// Loyalty services the cashier chose to go on without for the sale of a sales screen; cleared with the
// sale's other loyalty state.
struct RLoyaltyByPass {
  bool gQuelto_ByPass = false, gEL_ByPass = false, gVetro_ByPass = false, gInfinity_ByPass = false;
};
RLoyaltyByPass& LoyaltyByPass(TCashForm& cash);

// After a failed request: offers to go on without the service for this sale; true when the cashier did.
bool AskVetroByPass(TCashForm& cash);
bool AskInfinityByPass(TCashForm& cash);

// How often a waiting posting looks at its service's busy flag (ms).
inline constexpr int kPostingPollMs = 20;

}  // namespace tender
