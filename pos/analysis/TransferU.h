#pragma once
// "Link Product to Supplier": records that a supplier supplies a product (one RELATEDSUPPP row), so that
// the per-supplier lists and suggested orders show it. A pair is never linked twice.

#include <QtSql/QSqlDatabase>

#include "platform/Form.h"

class QPushButton;
class TDBLookupBox;

namespace analysis {

// True when the supplier is linked to the product already.
bool SupplierLinked(const QSqlDatabase& db, int pSupplierID, int pProductID);
// Links them inside the caller's write unit; false, nothing written, when they are linked already.
bool LinkProductToSupplier(const QSqlDatabase& db, int pSupplierID, int pProductID);

}  // namespace analysis

class TTransferForm : public platform::Form {
  Q_OBJECT
public:
  explicit TTransferForm(QWidget* parent = nullptr);

  int TPID = 0;  // the product to preselect
  int TSID = 0;  // the supplier to preselect; 0: none
  bool Flag1 = false;  // a product has been chosen
  bool Flag2 = false;  // a supplier has been chosen

  TDBLookupBox* ProductBox;
  TDBLookupBox* CompanyBox;
  QPushButton* OKButton;
  QPushButton* CloseButton;

  void OKButtonClick();

protected:
  void FormShow() override;
  bool eventFilter(QObject* watched, QEvent* event) override;
};
