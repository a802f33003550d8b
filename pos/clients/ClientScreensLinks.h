#pragma once

namespace clients {

// Wires the customer-loyalty screen to the sales screen's "Loyalty" and the tender form's "Loyalty", puts
// the screen's client on the sale, and gives the refund on account its client picker.
void InstallClientScreenLinks();

}  // namespace clients
