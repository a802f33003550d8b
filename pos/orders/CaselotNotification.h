#pragma once
// What the main form's online-order operations ask of the Online Orders screen (`TfrmCaselotNotification`):
// its order-number form, the reading of a poll's reply, the loading of an order document, its status list,
// reply boxes, combo boxes and date picker. The screen itself is not part of this version: the stand-in
// keeps what the operations set and says so plainly when the screen is asked to show.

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
  // Loads an order document into the screen's order fields; false when it cannot be read.
  virtual bool PopuldateProcessOrder(const QString& pDocument) = 0;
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

// The screen of this version: no orders are listed or loaded, and showing it says it is not available.
class TCaselotNotificationStandIn : public TCaselotNotificationScreen {
public:
  QString SetOrderToCorrectFormat(const QString& pLastOrder, const QString& pType) override;
  void GetOrderCount(const QString& pReply, const QString& pType) override;
  bool PopuldateProcessOrder(const QString& pDocument) override;
  void Show() override;
  static QString NotAvailableText();
};

namespace orders {
// Hands the tender's completion the order update and the stock update of the marketplace.
void InstallCaselot();
}  // namespace orders
