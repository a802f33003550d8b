#pragma once
// "Add Serial Numbers for products": the serial numbers of single items, each with its product, the
// supplier invoice it came in on and the sale it went out on; found again by item code, product, supplier
// invoice, sale or serial number. Adding and changing go through TMainForm::Add_SN and Edit_SN, each of
// which commits on its own; "&Delete" commits too.

#include <QtCore/QList>

#include "platform/Form.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TDBLookupBox;

class TSNForm : public platform::Form {
  Q_OBJECT
public:
  explicit TSNForm(QWidget* owner = nullptr);

  // One SNLINK row with its product's name.
  struct RSerial {
    int SNLinkID = 0;
    QString SerialNumber, InvoiceNo;
    int OpentableID = 0;
    int ProductID = 0;
    QString ProductName;
  };

  QLineEdit* StockEdit;      // "Stock Code"
  TDBLookupBox* ProductBox;  // "Product Name"
  QComboBox* PointBox;       // the products an item code points to
  QLineEdit* GInvEdit;       // "Invoice No" of "Goods Received"
  QLineEdit* TInvEdit;       // "Transaction Inv No"
  QLineEdit* SNEdit;         // "Serial Number"
  QPushButton *Button1, *Button2, *Button3, *Button4, *Button5, *Button6, *Button7, *BitBtn1;
  // "&Add", "&Edit", "&Delete", "&View All", "Go" (invoice), "Go" (serial), "&New", "Close"
  QTableWidget* SNGrid;

  const QList<RSerial>& Serials() const { return fSerials; }

  void FindByStockCode();
  void ProductBoxClick();
  void ShowProductSerials();
  void ViewAll();
  void FindByGoodsInvoice();
  void FindByTransaction();
  void FindBySerialNumber();
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void Button7Click();
  // The grid's current row into the boxes.
  void UpdateFields();

protected:
  void FormShow() override;

private:
  // Lists the rows of `where` (with its parameters); a store that cannot be read leaves the list as it was.
  void List(const QString& where, const QVariantList& params);
  const RSerial* Current() const;
  QList<RSerial> fSerials;
};
