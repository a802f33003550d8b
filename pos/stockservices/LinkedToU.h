#pragma once
// "Product linked to suppliers...": the suppliers one product is bought from, chosen from every product or
// from one supplier's products, and the removal of a link while the product keeps another.

#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>

#include "platform/Form.h"
#include "pos/core/DBGrid.h"
#include "pos/core/DBLookupBox.h"

class TLinkToForm : public platform::Form {
  Q_OBJECT
public:
  explicit TLinkToForm(QWidget* owner = nullptr);
  ~TLinkToForm() override;

  QTabWidget* PageControl1;
  QWidget *TabAllProducts, *TabPerSupplier;  // "All Products", "Products per supplier"
  QLabel *Label1, *Label2, *Label3;
  // The product shown; a caller presets its key before showing (-1: none).
  TDBLookupBox* ProductBox;
  TDBLookupBox* CompNameBox;  // "Supplier"
  TDBLookupBox* SProdBox;     // that supplier's products
  TDBGrid* DBGrid1;           // the suppliers of the product
  TClientDataSet Suppliers;   // COMPANYNAME, RELATEDSUPPPID, SUPPLIERID
  QPushButton* DelButton;     // "Delete", while the product has more than one supplier
  QPushButton* CloseButton;

  // Lists the suppliers of the product in ProductBox.
  void ShowProductSuppliers();
  void ProductBoxClick();
  void CompNameBoxClick();
  void SProdBoxClick();
  // Removes the link of the grid's current row after a question, unless it is the product's last one.
  void DelButtonClick();

protected:
  void FormShow() override;
};
