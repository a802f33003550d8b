#pragma once
// "Discount Button": the percentage discount a product gets when it is sold from one touch button (a
// DISCOUNT row keyed by the button's caption, product and page). The price can be typed on the number
// pad instead, its last two digits being cents.

#include "platform/Currency.h"
#include "platform/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;

// The button and the product it sells.
struct RDiscountButton {
  QString Caption;
  int Page = 0;
  int ProductID = 0;
  QString ProductName;
  platform::Currency Retail;
  platform::Currency Cost;
  QString Symbol;
};

class TDiscountForm : public platform::Form {
  Q_OBJECT
public:
  TDiscountForm(QWidget* owner, const RDiscountButton& button);

  QString Num;               // digits typed on the number pad since the price box was entered
  platform::Currency Curr1;  // the discounted price

  QLineEdit* edtPercent;
  QLineEdit* edtPrice;       // typed on the number pad only
  QLabel* lblCaption;
  QLabel* lblProduct;
  QLabel* lblCost;
  QLabel* lblRetail;
  QPushButton* AddButton;    // "&Add"
  QPushButton* ClearButton;  // "&Clear"
  QPushButton* CloseButton;

  void PercentChanged();
  // A key of the number pad in the price box: a digit, Backspace or Delete, or Enter.
  void PriceKey(int key);
  void AddButtonClick();
  void ClearButtonClick();

protected:
  void FormShow() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  RDiscountButton fButton;
  void ShowPrice();
};
