#pragma once
// "Wages Paid": the staff payments of a period, person by person, with their total.

#include <QtCore/QDateTime>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTableWidget>

#include "platform/Currency.h"
#include "platform/Form.h"
#include "pos/core/GlowButton.h"

class TTotalWageForm : public platform::Form {
  Q_OBJECT
public:
  explicit TTotalWageForm(QWidget* owner = nullptr);

  // The period, whole days; set before showing.
  QDate StartDate;
  QDate EndDate;

  QTableWidget* WageGrid;  // date, name, amount
  QLabel* TotalLabel;
  TAdvGlowButton* Close_Button;

  // Reads the payments of the period; a failed read is a message and an empty list.
  void Refresh();
  platform::Currency Total() const { return fTotal; }

protected:
  void FormShow() override { Refresh(); }

private:
  platform::Currency fTotal;
};

// Shows "Wages Paid" for the period modally and frees it.
void ShowTotalWageForm(QWidget* owner, const QDate& pStart, const QDate& pEnd);
