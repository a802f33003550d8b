#pragma once
// What one send, re-send or cancel of kitchen orders hands the kitchen: the jobs of the kitchen outbox
// (a message per display, the ticket call, the label call) built from the two boxes and the till's
// settings, and the counters it moves. No widgets and no store: the sales screen stores the jobs.

#include <QtCore/QDateTime>
#include <functional>

#include "pos/orders/KitchenOutbox.h"
#include "pos/orders/OrderBox.h"

namespace orders {

struct RKitchenSend {
  TOrderBox Order;
  TOrderBox Confirmed;
  int Row = 0;  // the selected confirmed row plus one
  bool Preview = false;
  bool Resend = false;
  bool Cancel = false;
  QString Printer;
  QString TakeOut;
  QString TableNumber;
  QString Location;     // the take-away option, else the till's location
  QString KdsLocation;  // the till's stock location, as the displays show it
  QString Waiter;
  QDateTime TableTime;
  QDateTime TableDate;
  int OpenTableId = 0;
  int Patrons = 1;
  bool CreditNote = false;
  // Settings
  bool KdsActive = false;
  QList<int> Displays;  // the displays with an address
  bool DisablePrinter = false;
  bool OrderSplit = false;
  QDateTime Now;
};

struct RKitchenPlan {
  QList<RKitchenJob> Jobs;
  // How many times the sale's send (or re-send) counter grows: once for the displays, once for the tickets.
  int Counts = 0;
  QString Counter;  // "ORDERSENDCOUNT" or "ORDERRESENDCOUNT"
};

RKitchenPlan PlanKitchenSend(const RKitchenSend& send);

// The SMS to the sale's client (Send_SMSNotify of the notifications); while that is missing the cashier is
// told it is not available.
struct TOrderSendHooks {
  static std::function<void(const QString& kind, const QString& cell, const QString& name, const QString& clientId,
                            const QString& text)>
      Send_SMSNotify;
};

}  // namespace orders
