#pragma once
// "Online Orders": the outcome of each poll of the online-order service and the new orders, one order's
// lines, items and address, the delivery, payment and status fields the order update sends, and the
// order's preview through the printing library. One window for the program's life, on top, not modal.
//
// The main form talks to it through TCaselotNotificationScreen, whose fields (lbHome, memResponse, ...)
// hold what the window shows; the controls of the same names below show them, and Refresh brings them in
// line after the main form changed a field.

#include <QtCore/QString>
#include <memory>
#include <optional>

#include "platform/Form.h"
#include "pos/orders/CaselotNotification.h"
#include "pos/orders/OnlineOrderReply.h"

namespace tillorder {
class TOrderRun;
}

class QAction;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

class TfrmCaselotNotification : public platform::Form, public TCaselotNotificationScreen {
  Q_OBJECT
public:
  explicit TfrmCaselotNotification(QWidget* parent = nullptr);
  ~TfrmCaselotNotification() override;

  // The main form's one window (made at start-up, or on first use); nullptr while a screen without a
  // window stands in.
  static TfrmCaselotNotification* Instance();
  // Shows the window on page "Home": the opener for menus and settings buttons.
  static void Open();

  // --- TCaselotNotificationScreen ---
  QString SetOrderToCorrectFormat(const QString& pText, const QString& pType) override;
  void GetOrderCount(const QString& pResponse, const QString& pType) override;
  bool PopuldateProcessOrder(const QString& pResponse, const QString& pOrderNumber) override;
  void Show() override;

  // Prints a logged order again from its order document; the preview flag has no effect.
  void PrintOrder(const QString& pOrderNumber, bool pPreview, const QString& pType);

  // Brings the controls in line with the fields the main form writes.
  void Refresh();

  // Controls. The pages' tabs are hidden: the buttons change them.
  QTabWidget* PageControl1 = nullptr;
  QWidget* tsHome = nullptr;
  QWidget* tsOrderDetails = nullptr;
  QWidget* tsResponse = nullptr;
  QWidget* tsUpdateOrder = nullptr;
  QWidget* tsProductUpdate = nullptr;
  QListWidget* lbHome = nullptr;
  QPlainTextEdit* memOrder = nullptr;
  QPlainTextEdit* memItems = nullptr;
  QPlainTextEdit* memAddress = nullptr;
  QPlainTextEdit* memResponse = nullptr;
  QPlainTextEdit* memResponse2 = nullptr;
  QComboBox* cbDeliveryMethod = nullptr;
  QComboBox* cbPaymentMethod = nullptr;
  QComboBox* cbStatus = nullptr;
  QDateEdit* DateEdit2 = nullptr;
  QLineEdit* edtCaselotNo = nullptr;
  QPushButton* btnSearch = nullptr;
  QPushButton* Button1 = nullptr;          // "View"
  QPushButton* AdvGlowButton5 = nullptr;   // "Close"
  QPushButton* Button2 = nullptr;          // "Home", hidden
  QAction* ViewResponse1 = nullptr;        // "View Response" of the pop-up menu

  // The work folder: the program folder's "temp/".
  QString fDoc_FilePath;

  void AdvGlowButton5Click();
  void btnSearchClick();
  void Button1Click();
  void Button2Click();
  void ViewResponse1Click();
  void lbHomeDblClick();
  void FormCreate();

protected:
  void FormShow() override;

private:
  // The fields behind the controls of the same name.
  TCaselotNotificationScreen& Fields() { return *this; }
  void ShowStatusLine(const QString& pText);
  static bool ReadReplyStatus(const QString& pResponse, QString& pText);
  bool ShowOrderDetails(const QString& pType, const QString& pResponse, const QString& pOrderNumber);
  void PrintOrderDocument(const QString& pOrder, const QString& pAddress, const QString& pItems);
  // Turns a listed order into a till order on the local application server.
  void ProcessOnlineOrder(const QString& pResponse, const QString& pOrderNumber, const QString& pType);
  // The order's log row under pName, or nullopt when there is none.
  std::optional<QString> OrderDocument(const QString& pName, const QString& pOrderNumber);
  void ShowBoxes(const onlineorders::RDetailBoxes& pBoxes);
  void SelectThirdLine();
  static QString LastChecked();
  onlineorders::RDetailBoxes fBoxes;
  // The poll being read: its orders made till orders one after the other.
  std::unique_ptr<tillorder::TOrderRun> fRun;
};

namespace orders {
// Shows the Online Orders window (the settings page's test button, the home menu).
void ShowOnlineOrders();
// Makes the main form's Online Orders window and hands the open-sales list its "Print Online Orders".
void InstallOnlineOrdersScreen();
}  // namespace orders
