#pragma once
// The pop-up desk calculator of the back office: always on top, with VAT keys and one memory. A screen with
// a price or cost entry line names it in the main form's `Cal_Focus`; "&Transfer" then closes the
// calculator, puts the answer into that line and lets the screen recalculate. One calculator lives for the
// whole program; its value, memory and pending operation survive between showings.

#include <QtCore/QHash>
#include <functional>

#include "platform/Form.h"

class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;

enum TCalcStatus { CS_FIRST, CS_VALID, CS_ERROR, CS_OVERFLOW };

class TCalculator : public platform::Form {
  Q_OBJECT
public:
  explicit TCalculator(QWidget* owner = nullptr);
  ~TCalculator() override;

  QMenuBar* MainMenu1;
  QLineEdit* ExpressEdit;  // "Your expression"
  QLabel* resultLabel;     // "Answer": its text is the calculator's value
  QLabel* MemLabel;        // "In Memory"
  QPushButton* EqualButton;
  QPushButton* TransferButton;
  QPushButton* MPlusButton;
  QPushButton* MMinusButton;
  QPushButton* BackButton;
  QPushButton* VVatButton;
  QPushButton* IVatButton;
  QPushButton* EVatButton;
  QPushButton* GVatButton;
  // Every key button by the character it sends ("0".."9", ".", "+", "C", "E", ...).
  QHash<QChar, QPushButton*> Keys;

  TCalcStatus fStatus = CS_FIRST;
  double operand = 0;
  QChar Operator;  // pending "+", "-", "*", "/", "=", or none (null)
  double StrOp = 0;
  double fResult = 0;
  bool ClFlag = true;
  bool VatFlag = false;
  double PerVat = 14;
  double Vat = 14.0 / 114.0;
  int NumOfDes = 2;
  QString VatName = QStringLiteral("VAT");

  // One key as its button sends it: a character ("L", "R", "S" and the others), or '\b' for "&Back".
  void KeyPress(QChar Key);
  void Clear();
  void MPlusClick();
  void MMinusClick();
  // "&Transfer" and "T": the answer into the screen named by Cal_Focus, when that screen is showing.
  void TransferClick();
  void OptionsClick();
  void AboutClick();
  // Sets the rate and the fraction of a gross amount it makes.
  void SetVatRate(double pRate);

  // Where "&Transfer" delivers: the entry line of a screen, registered by that screen for its
  // `Cal_Focus` name. The fill gets the answer text and runs the screen's recalculation.
  struct TTarget {
    QWidget* Screen = nullptr;
    std::function<void(const QString& pAnswer)> Fill;
  };
  static void RegisterTarget(const QString& pCalFocus, QWidget* pScreen, std::function<void(const QString&)> pFill);
  static void UnregisterTarget(const QString& pCalFocus);
  // The names "&Transfer" knows, in the order they are tried.
  static const QStringList& TargetNames();

  // The display value as a number (0 when it is not one).
  double DisplayValue() const;

protected:
  void FormShow() override;
  void FormClose() override;
  void keyPressEvent(class QKeyEvent* event) override;

private:
  // Writes a text into the display; longer than 17 characters it becomes an overflow instead.
  void SetDisplay(const QString& pText);
  void SetValue(double pValue);
  void SetStatus(TCalcStatus pStatus);
  QString Fixed(double pValue) const;
  static QString General(double pValue);
  void ButtonClicked(QChar pKey);
};

// The one calculator, made at start-up.
extern TCalculator* Calculator;
// The calculator, made now (owned by the main form) when the start-up did not make one.
TCalculator& TheCalculator();
