/*
 * Supplies the fixed choices for an order's status, delivery and payment, and a windowless version
 * of the Online Orders screen. That version hands an order number back unchanged and ignores poll
 * replies; Show() puts whatever callers left in lbHome into one message.
 */
#include "pos/orders/CaselotNotification.h"

#include "platform/Dialogs.h"
#include "pos/core/MainUnit.h"

const QStringList& TCaselotNotificationScreen::StatusItems() {
  // Position is meaning here: the update sends 1 for Received and 6 for Cancelled, so inserting an
  // item renumbers those after it.
  static const QStringList items = {"Received", "Confirmed", "Awaiting Payment", "Pending", "Completed", "Cancelled"};
  return items;
}

const QStringList& TCaselotNotificationScreen::DeliveryItems() {
  static const QStringList items = {"Delivery", "Collection", "Not defined"};
  return items;
}

const QStringList& TCaselotNotificationScreen::PaymentItems() {
  static const QStringList items = {"C.O.D", "Before delivery", "Upon collection", "By credit", "Online", "Not defined"};
  return items;
}

QString TCaselotNotificationStandIn::SetOrderToCorrectFormat(const QString& pLastOrder, const QString&) {
  return pLastOrder;
}

void TCaselotNotificationStandIn::GetOrderCount(const QString&, const QString&) {}

bool TCaselotNotificationStandIn::PopuldateProcessOrder(const QString&, const QString&) { return false; }

QString TCaselotNotificationStandIn::NotAvailableText() { return TMainForm::ScreenNotAvailableText("Online Orders"); }

void TCaselotNotificationStandIn::Show() {
  // What the screen's status list would show, under the plain word that the screen is missing.
  platform::ShowMessage((QStringList{NotAvailableText()} + lbHome).join(QLatin1Char('\n')));
}
