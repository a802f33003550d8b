#pragma once
// What the main form's online-order operations ask of the Online Orders screen (`TfrmCaselotNotification`):
// its order-number form, the reading of a poll's reply, the loading of an order document, its status list,
// reply boxes, combo boxes and date picker. The window is TfrmCaselotNotification
// (pos/orders/frmCaselotNotificationU.h); the stand-in keeps what the operations set without a window.

#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QStringList>

class TCaselotNotificationScreen {
public:
  virtual ~TCaselotNotificationScreen() = default;

  // The items of the combo boxes, in index order; the order update sends an index plus one.
  static const QStringList& StatusItems();    // cbStatus
  static const QStringList& DeliveryItems();  // cbDeliveryMethod
  static const QStringList& PaymentItems();   // cbPaymentMethod

  // A last order number in the service's order-number form.
  virtual QString SetOrderToCorrectFormat(const QString& pLastOrder, const QString& pType) = 0;
  // Reads a poll's reply, lists the new orders and records the new last order number.
  virtual void GetOrderCount(const QString& pReply, const QString& pType) = 0;
  // Sets the delivery and payment methods from order pOrderNumber of an order document; false when it
  // cannot be read.
  virtual bool PopuldateProcessOrder(const QString& pResponse, const QString& pOrderNumber) = 0;
  virtual void Show() = 0;

  // The status list lbHome, the reply boxes memResponse and memResponse2.
  QStringList lbHome;
  QString memResponse;
  QString memResponse2;
  // Item indexes of cbStatus, cbDeliveryMethod and cbPaymentMethod (-1: none chosen), and DateEdit2.
  int cbStatus = -1;
  int cbDeliveryMethod = -1;
  int cbPaymentMethod = -1;
  QDate DateEdit2;
};

// A screen without a window: no orders are listed or loaded, and showing it says the window is missing.
class TCaselotNotificationStandIn : public TCaselotNotificationScreen {
public:
  QString SetOrderToCorrectFormat(const QString& pLastOrder, const QString& pType) override;
  void GetOrderCount(const QString& pReply, const QString& pType) override;
  bool PopuldateProcessOrder(const QString& pResponse, const QString& pOrderNumber) override;
  void Show() override;
  static QString NotAvailableText();
};

namespace orders {
// Hands the tender's completion the order update and the stock update of the marketplace.
void InstallCaselot();
}  // namespace orders
