#pragma once
// "Room Charge" at the tender: the open sale as room-charge lines (one per product, a discount line, a
// tip line), handed to "Charge To Room", and the sale completed with the room charge as its tender when the
// room was charged.

#include <QtCore/QDateTime>

#include "pos/orders/Q2BU.h"

class TCashForm;

namespace tender {

// The lines of the sale without their folio; `tip` above 0 adds the tip line; `now` dates a sale without
// an invoice date.
TQ2B_POS RoomChargeLines(const TCashForm& cash, double tip, const QDateTime& now);

}  // namespace tender
