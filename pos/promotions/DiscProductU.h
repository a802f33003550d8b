#pragma once
// "Discount Product": every product's standing discount rows, and the product-level percentage of one
// product set from a percentage or a discounted price typed on the numeric key pad. The caller fills the
// grid, puts the product into the box, shows the form and frees it. Changes are committed as they are
// made.

#include <QtCore/QString>
#include <functional>
#include <optional>

#include "platform/Currency.h"
#include "platform/Form.h"
#include "pos/core/DBGrid.h"

class QComboBox;
class QLineEdit;
class TAdvGlowButton;

class TDiscPForm : public platform::Form {
  Q_OBJECT
public:
  explicit TDiscPForm(QWidget* owner = nullptr);

  QString Num;                // digits typed into the discounted price so far
  platform::Currency Curr1;   // the discounted price being edited

  QComboBox* ProductBox;
  QLineEdit* BarcodeEdit;
  QLineEdit* DiscEdit;
  QLineEdit* RetailEdit;
  QLineEdit* CostEdit;
  QLineEdit* PerEdit;
  QLineEdit* DEdit;
  TDBGrid* DBGrid1;
  TClientDataSet DiscountData;
  TAdvGlowButton* AddButton;
  TAdvGlowButton* RemoveButton;
  TAdvGlowButton* BitBtn1;

  // "Add/Edit item codes" opened on a code several products share; the product of its current row, or
  // nullopt when it was left without one. Not set: that screen is not part of this version.
  static std::function<std::optional<int>(TDiscPForm&, const QString& pCode)> ShowItemCodes;

  void refreshGrid();
  void ProductBoxClick();
  void ShowDiscountDetails();
  void DBGrid1CellClick();
  void PerEditChange();
  void FindProductByCode(const QString& pCode);
  void BarcodeEditEnter();
  void AddButtonClick();
  void RemoveButtonClick();
  // The product in the box; 0 when none.
  int ProductID() const;
  void SetProduct(int pProductID);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void DiscEditKeyDown(QKeyEvent* event);
  void DiscEditKeyUp();
  // The grid's current row's value; invalid when the grid is empty.
  QVariant Current(const QString& field) const;
  QString Money(platform::Currency amount) const;
};

// Opens the form for product pProductID as every caller does: rows, product, details, modal show.
void ShowDiscProductForm(QWidget* pOwner, int pProductID);
