#pragma once
// "Items Per Kilogram": the quantity of a product sold by weight or measure (kilograms, metres, litres),
// typed or read from the scale every second, less an optional tare, priced at the product's unit price.
// It hands net quantity, line total and cost back through the sales screen's P_Weight, P_WTotal and
// P_Cost; both 0 mean cancelled.

#include <QtCore/QPointer>

#include "platform/Currency.h"
#include "platform/Form.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class TCashForm;
class TTouchKeyboard;

class TPerKForm : public platform::Form {
  Q_OBJECT
public:
  // The sales screen whose current product is being weighed.
  explicit TPerKForm(TCashForm& cash, QWidget* owner = nullptr);

  platform::Currency AmountPerKg;  // price per unit, set before showing
  QString UNIT_St;                 // "kg", "m" or "l"
  double Grams = 0;                // gross quantity in the product's unit
  double Tara = 0;                 // tare in the product's unit
  platform::Currency PriceTotal;
  platform::Currency lTempValue;   // the unit price when the dialog opened
  bool gConvertToGrams = false;    // the tare of a "kg" product is typed in grams
  // The previous scale reading's weight for the auto-close: it closes on two readings that agree.
  double lFirstRead = 0;
  bool lHaveFirstRead = false;
  // Two readings closer than this count as a steady scale.
  static constexpr double kSteadyTolerance = 0.002;

  QLabel* NamePanel;
  QLabel* QtyLabel;
  QLabel* UnitLabel;
  QLineEdit* GramEdit;
  QLabel* lbTara;
  QLineEdit* edtTara;
  QLabel* lbNetWeight;
  QLineEdit* edtNetWeight;
  QLineEdit* TotalEdit;
  QLabel* InfoLabel;
  QCheckBox* cbPriceFromScale;
  QPushButton* btnScale;
  QTimer* ScaleTimer;
  QPushButton* OkButton;  // "&Add"
  QPushButton* BitBtn2;   // "&Cancel"
  TTouchKeyboard* TouchKeyboard1;

  void GramEditChange();
  void edtTaraChange();
  void ScaleTimerTimer();
  void btnScaleClick();
  void OkButtonClick();
  void BitBtn2Click();

protected:
  void FormShow() override;
  void FormClose() override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  TCashForm& fCash;
  QString PriceSuffix() const;
  QString UnitHint() const;
  void ShowUnitPrice();
  // The tare edit's value in the product's unit; nullopt when it is no number.
  std::optional<double> ReadTara();
  void ClearEntry();
};

// "liter" and "meter" (and "l", "m", "kg") as the dialog's "l", "m" and "kg".
QString DialogUnit(const QString& unit);

// Puts the dialog behind product entry's weighing hook.
void InstallWeighingForm();
