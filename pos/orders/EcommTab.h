#pragma once
// The inventory screen's "Ecomm" tab: publishes the selected products to the store's online shop through
// the e-commerce gateway (create, update, update with a shop status), gives them a picture by address or
// by an uploaded file, removes them from the shop and opens the shop page of the last one published. The
// host screen hands it the selected rows and the grid and picture services it needs.

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtWidgets/QWidget>

#include <functional>

#include "platform/Currency.h"
#include "pos/orders/EcomProducts.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// One selected row of the host's product grid.
struct REcomRow {
  int ProductID = 0;
  platform::Currency Retail;
  platform::Currency Special;
  QString Quantity;
  QString StockCode;
  QString Colour, Brand, Model, Size, Flavour;
  QString Category;
};

// What the tab needs of the screen it sits on.
struct REcommTabHost {
  std::function<QList<REcomRow>()> SelectedRows;  // in the order of the grid's selection
  std::function<void(bool)> SuspendGrid;           // true: redrawing off; false: on again and refreshed
  std::function<void()> RerunSearch;               // the screen's current search, run again
  std::function<bool()> AsBrandModel;              // menu "Set Product Name" > "As Brand + Model"
  std::function<void()> LinkURL;                   // asks an address and links it to the selected products
  std::function<QString(const QString&)> UploadProductImage;  // the picture's address on the shop side, or ""
  std::function<void()> ShowPicturePanel;
  QLabel* Picture = nullptr;            // the screen's picture box
  QLineEdit* PictureAddress = nullptr;  // the picture panel's address field
};

class TEcommTab : public QWidget {
  Q_OBJECT
public:
  explicit TEcommTab(REcommTabHost pHost, QWidget* parent = nullptr);

  QComboBox* cbEcomStatus;
  QPushButton* SpeedButton7;     // "Go": the host's status filter
  QPushButton* AdvGlowButton15;  // "Create on website"
  QPushButton* AdvGlowButton18;  // "Update on website"
  QPushButton* AdvGlowButton16;  // "Update Status"
  QLineEdit* edtEcomName;
  QComboBox* cbEcomTags;
  QCheckBox* cbSendTag;  // "Send Brand"
  QLineEdit* edtEcom_Image;
  QCheckBox* chbWebImage;        // "Update Image"
  QPushButton* AdvGlowButton19;  // "Add Image URL"
  QPushButton* AdvGlowButton22;  // "Upload Image File"
  QLineEdit* edtEcomPermalink;
  QPushButton* AdvGlowButton17;  // "View Online"
  QPushButton* AdvGlowButton23;  // "Delete"
  QCheckBox* cbSendQTYToWeb;     // "Reflect Stock Qty On Website"
  QProgressBar* ecomIndicator;

  void AdvGlowButton15Click();
  void AdvGlowButton18Click();
  void AdvGlowButton16Click();
  void AdvGlowButton17Click();
  void AdvGlowButton19Click();
  void AdvGlowButton22Click();
  void AdvGlowButton23Click();
  // `pAction` "create" or "update"; a status other than "publish", "draft" or "pending" goes as "publish".
  void PublishEcomProducts(const QString& pAction, const QString& pStatus);

  // Where the host's own controls of the tab go (a row below the tab's).
  QGridLayout* HostRow() const { return fHostRow; }

private:
  REcomTabSettings Settings() const;
  // The gateway's answer to one call, with the indicator running while the screen waits.
  QString CallGateway(const std::function<QString()>& pCall);
  REcommTabHost fHost;
  QGridLayout* fHostRow;
};
