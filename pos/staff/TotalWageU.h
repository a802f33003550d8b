#pragma once
// "Wages Paid": the wage payments of a period, whom they went to, the period's total, and the printed
// list. The read is a plain function beside the window.

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtSql/QSqlDatabase>

#include "platform/Currency.h"
#include "platform/Form.h"
#include "pos/core/PeriodListLayout.h"


// One wage payment (PAYED) with the name of the staff member paid.
struct RWagePaid {
  QDateTime PayDate;
  QString FirstName;
  QString LastName;
  platform::Currency Amount;
};

// The payments made from start to end inclusive, in time order then by first name; a payment to a
// user since removed is listed without a name. Database errors throw.
QList<RWagePaid> ReadWagesPaid(const QSqlDatabase& db, const QDateTime& start, const QDateTime& end);

// Panel1 (the heading), DBGrid1, TotalLabel, SelectDateBtn, PrintBtn and CloseBtn come from the shared layout.
class TTotalWageForm : public platform::Form, public RPeriodListLayout {
  Q_OBJECT
public:
  explicit TTotalWageForm(QWidget* owner = nullptr);

  QDateTime StartDate;
  QDateTime EndDate;


  QList<RWagePaid> Rows;
  platform::Currency Total;

  // Reads the period again; a failed read is told and leaves the list empty.
  void ShowWages();
  void SelectDateBtnClick();
  void PrintBtnClick();

protected:
  void FormShow() override;
};

// The window over today's wage payments, from the first to the last moment of the day.
void ShowWagesPaidToday(QWidget* owner);
