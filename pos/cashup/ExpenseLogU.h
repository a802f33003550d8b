#pragma once
// The fixed expenses list, the expense log, the expense edit dialog and the printable expense list. None of
// them is bound to stored data: their lists stay empty and the commands that would change data do nothing;
// they offer amount entry, the choice of a month or period, their titles and an empty printout.

#include <QtCore/QDateTime>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTableWidget>

#include "platform/Currency.h"
#include "platform/Form.h"
#include "platform/Report.h"
#include "pos/core/GlowButton.h"

// Amount entry by digits on a read-only box: the key pad's digits are cents (1, 2, 3, 4 shows 12.34),
// Backspace empties, entering the box or Enter starts again.
class TDigitAmount : public QObject {
  Q_OBJECT
public:
  TDigitAmount(QLineEdit* pBox, QObject* parent);
  QString num;
  platform::Currency Curr1;
  // Where Enter moves on to.
  QWidget* Next = nullptr;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QLineEdit* fBox;
};

// "Month name Year" titles: month 1..12.
QString ExpenseMonthName(int pMonth);
// "Expenses From <month> <year> To <month> <year>".
QString ExpensePeriodCaption(const QDateTime& pStart, const QDateTime& pEnd);
// The printable expense list: the title, the column headings and the rows (none while unbound).
platform::Report ExpenseReport(const QString& pTitle);

class TEditExpense : public platform::Form {
  Q_OBJECT
public:
  explicit TEditExpense(QWidget* owner = nullptr);
  QLineEdit* DescriptionEdit;
  QLineEdit* AmountEdit;
  QComboBox* VatIncBox;  // "Vat Incluseve"
  TAdvGlowButton *SaveBtn, *CancelBtn;
  TDigitAmount* Amount;

protected:
  void FormShow() override;
  bool eventFilter(QObject* watched, QEvent* event) override;
};

class TExpenseLogForm : public platform::Form {
  Q_OBJECT
public:
  explicit TExpenseLogForm(QWidget* owner = nullptr);
  QDateTime StartDate, EndDate;
  QComboBox* MonthComboBox;
  QSpinBox* YearEdit;
  QLabel* Heading;
  QTableWidget* Grid;
  TAdvGlowButton *GoBtn, *PickDateBtn, *DeleteBtn, *EditBtn, *PrintBtn, *CloseBtn;

  void MonthComboBoxChange();
  void PickDateClick();
  void ShowPeriodCaption();
  void DeleteClick();
  void EditClick();
  void PrintClick();

protected:
  void keyPressEvent(QKeyEvent* event) override;
};

class TFixedExpenseForm : public platform::Form {
  Q_OBJECT
public:
  explicit TFixedExpenseForm(QWidget* owner = nullptr);
  QComboBox* MonthBox;
  QSpinBox* YearEdit;
  QComboBox* SelectExpense;
  QLineEdit* DescriptionEdit;
  QLineEdit* AmountEdit;
  QComboBox* ActiveBox;
  QComboBox* VatIncBox;  // "Vat Incluseve"
  QButtonGroup* ViewGroup;
  QLabel* Heading;
  QTableWidget* Grid;
  TAdvGlowButton *AddBtn, *UpdateBtn, *RemoveBtn, *AddSelectedBtn, *AllActiveBtn, *ClearBtn, *MakeActiveBtn,
      *MakeNotActiveBtn, *OperatingBtn, *CloseBtn;
  TDigitAmount* Amount;

  void ClearEdits();
  void SetAllActive(bool pActive);
  void OperatingClick();

protected:
  void FormShow() override;
  bool eventFilter(QObject* watched, QEvent* event) override;
};
