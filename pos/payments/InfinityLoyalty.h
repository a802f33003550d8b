#pragma once
// The till's side of Infinity outside the main form.

struct RSlipIntegrations;

// The slip's Infinity fields: the sale's Infinity text while the last request succeeded.
void FillSlipInfinity(RSlipIntegrations& pSlip);
// Wires the Infinity card look-up into the customer loyalty screen.
void InstallInfinity();
