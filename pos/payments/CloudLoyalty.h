#pragma once
// The till's side of the cloud loyalty outside the main form: the sale's loyalty state reset at each new
// sale, and the customer loyalty screen's cloud look-up.

class TCashForm;
struct RSlipIntegrations;

// Empties the loyalty state the open sale holds on the main form and the sales screen.
void ResetSaleLoyaltyState(TCashForm& cash);

// Wires the reset into the sales screen and the cloud look-up into the customer loyalty screen.
void InstallCloudLoyalty();

// The slip's cloud loyalty fields: the card of the sale's last balance reply while the integration is on.
void FillSlipCloudLoyalty(RSlipIntegrations& pSlip, const TCashForm& cash);

// The slip's ElectroLine fields: the text of the sale's last successful request, or the notice.
void FillSlipElectroLine(RSlipIntegrations& pSlip);
// Wires the ElectroLine balance inquiry into the customer loyalty screen.
void InstallElectroLine();

// The slip's Vetro summary lines and whether the sale's Vetro steps succeeded.
void FillSlipVetro(RSlipIntegrations& pSlip);
// Wires the Vetro look-up, registration and voucher cancellation into the screens that ask for them.
void InstallVetro();
