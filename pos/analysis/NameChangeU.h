#pragma once
// "INVENTORY CHANGE": gives one stock product a new name, and with it the modifier options of the same
// name and, when asked, its sale lines and the supplier-invoice lines of the old name. The checks come
// first; the writes are one write unit.

#include <QtCore/QString>
#include <QtSql/QSqlDatabase>
#include <functional>

#include "platform/Form.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TDBLookupBox;

namespace analysis {

struct RProductRename {
  int ProductID = -1;
  QString OldName;
  QString NewName;         // trimmed
  QString InvDescription;  // trimmed
  bool SalesHistory = false;
  bool SupplierHistory = false;
};

// True when some product holds the name, letter case aside.
bool ProductNameInUse(const QSqlDatabase& db, const QString& pName);

// The rename's writes, inside the caller's write unit: the product's audit row (pTrack, before the row
// changes) and its row, the options of the old name, then the histories asked for. A product that is gone
// skips its own row only. Returns false when it was gone.
bool RenameProduct(const QSqlDatabase& db, const RProductRename& pRename,
                   const std::function<void(int pProductID, const QString& pNewName)>& pTrack);

}  // namespace analysis

class TNameChangeForm : public platform::Form {
  Q_OBJECT
public:
  explicit TNameChangeForm(QWidget* parent = nullptr);

  TDBLookupBox* ProductBox;
  QLineEdit* NameEdit;
  QLineEdit* Edit1;  // "Invoice Description"
  QCheckBox* CheckBox1;  // "Update Sales History"
  QCheckBox* CheckBox2;  // "Update Supplier History"
  QPushButton* OkButton;
  QPushButton* CancelButton;
  QLabel* Warning1;
  QLabel* Warning2;

  void OkButtonClick();

protected:
  void FormShow() override;
  bool eventFilter(QObject* watched, QEvent* event) override;
};

// Refreshes the shared tables and shows the rename dialog on product pProductID; true when the product was
// renamed, with its new name in pNewName. The caller checks the product-editing right first.
bool ShowNameChange(int pProductID, QString* pNewName = nullptr);
