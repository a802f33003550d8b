#pragma once
// The amount dialog of the sales screen: a percentage or an amount for a line discount, a cost-plus price,
// a named discount type on the whole sale or a service charge. It only computes and returns; the caller
// applies the result. The arithmetic is TDiscountCalc, free of widgets.

#include <QtCore/QString>
#include <optional>

#include "platform/Form.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TTouchKeyboard;

struct TDiscountCalc {
  bool CostFlag = false;        // cost-plus mode
  bool ServiceCharge = false;   // service-charge mode
  bool CustomDiscount = false;  // discount-type mode
  double TheRetailPrice = 0;    // the base amount
  double TotalTaxRate = 15;     // VAT and further taxes, percent, for the discounted price

  // The amount a percentage gives (Curr1): the discounted price, the discount alone, the raised price or
  // the charge alone by the mode. Nothing for a percentage outside 0..100.
  std::optional<double> AmountOf(double percent) const;
  // The percentage an amount stands for, by the mode; nothing when the base is 0.
  std::optional<double> PercentOf(double amount) const;
};

// Qty times Retail raised by Per percent, rounded to 2 decimals (halves away from zero); unrounded when Per
// is 0.
double AddPerP(double Retail, double Per, int Qty);

class TProductDiscount : public platform::Form, public TDiscountCalc {
  Q_OBJECT
public:
  explicit TProductDiscount(QWidget* owner = nullptr);
  ~TProductDiscount() override;

  double Curr1 = 0;           // the computed amount, read after OK
  bool UpdateRetail = false;  // the amount box drives the percentage

  QLabel* LCaption;           // "Enter % or Amount"
  QLabel* PerLabel;           // "Disc%"
  QLineEdit* PerEdit;
  QLineEdit* DiscEdit;        // "Amount"
  QPushButton* Btn5;
  QPushButton* Btn10;
  QPushButton* Btn15;
  QPushButton* Btn20;
  QPushButton* OkBtn;         // "&OK"
  QPushButton* CancelBtn;     // "&Cancel"
  QComboBox* dbCustomDiscounts;  // DISCOUNT_TYPES by name
  TTouchKeyboard* Keyboard;

  // The chosen discount type's name (the chooser's text).
  QString DiscountTypeName() const;

  void PerEditChange();
  void DiscEditChange();
  // The chosen discount type's fixed percentage or amount into the boxes.
  void dbCustomDiscountsClick();
  void OkBtnClick();
  void QuickClick(int percent);

protected:
  void FormShow() override;

private:
  // DT_FIXEDDISC and DT_FIXEDAMOUNT of each listed type, in list order.
  QList<QPair<QString, QString>> fTypeValues;
  void LoadDiscountTypes();
};

// The service charge of the sales screen asks through this dialog from now on.
void InstallDiscountDialogs();
