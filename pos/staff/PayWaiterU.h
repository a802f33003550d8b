#pragma once
// "Payslip / Record of Earnings": a person's earnings for the hours not paid yet — the clock rows after
// the day they were last paid up to (LASTCLOCKED), to the day chosen — as hours times the hourly wage, or
// the monthly wage, plus an amount the manager adds with a reason. "Pay" records the payment (PAYED),
// its cash-book row under the wages category and the new paid-up day in one unit, and prints the slip.

#include <QtCore/QDateTime>
#include <functional>
#include <QtSql/QSqlDatabase>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableWidget>

#include "platform/Currency.h"
#include "platform/Exception.h"
#include "platform/Form.h"
#include "platform/Report.h"
#include "pos/core/GlowButton.h"
#include "pos/staff/CalculateClockU.h"

namespace staff {

using platform::Currency;

// The cash-book category wages are booked under.
inline constexpr const char* kWagesCategory = "WAGES";

struct RPayslip {
  int UserID = 0;
  QString Person;
  QDateTime PaidUpTo;  // the end of the last paid period; invalid when never paid
  QDate UpTo;          // the last day this slip covers
  int Minutes = 0;
  int Shifts = 0;
  bool Monthly = false;  // paid the monthly wage, not by the hour
  Currency HourlyWage, MonthlyWage;
  Currency Earned;       // hours times the hourly wage, or the monthly wage
  Currency Extra;        // added by the manager
  QString ExtraReason;
  Currency Total() const { return Earned + Extra; }
  QList<RWorkedDay> Days;  // the shifts paid, whose minutes make Minutes
};

// The person was paid up to pUpTo or later already: "Already paid up to " and that day.
class EAlreadyPaid : public platform::Exception {
public:
  explicit EAlreadyPaid(const QDate& pPaidUpTo)
      : platform::Exception("Already paid up to " + pPaidUpTo.toString("yyyy-MM-dd")) {}
};

// The slip of the user up to and including pUpTo, from the stored rows. A user paid by the hour is paid
// whole minutes at the hourly wage, to the cent. Database errors throw platform::Exception.
RPayslip WorkOutPayslip(const QSqlDatabase& db, int pUserID, const QDate& pUpTo);

// Pays the slip inside the caller's write unit: the person's row is held for the unit, the slip is worked
// out again from the stored rows (the extra amount and reason as given), and then PAYED, its cash-book row
// and the new paid-up day are written. EAlreadyPaid when pUpTo is not after the paid-up day (another till
// may have paid meanwhile); platform::Exception "Nothing to pay" for a total of nothing. Returns the slip
// as paid, with the TRANSACTID in pTransactID.
RPayslip PayPayslip(const QSqlDatabase& db, int pUserID, const QDate& pUpTo, Currency pExtra,
                    const QString& pExtraReason, int pPaidBy, const QDateTime& pNow, int& pTransactID);

}  // namespace staff

class TPayWaiterForm : public platform::Form {
  Q_OBJECT
public:
  explicit TPayWaiterForm(QWidget* owner = nullptr);

  QComboBox* UserBox;     // the active staff
  QDateEdit* UpToDate;    // the last day paid
  QLabel* PaidUpToLabel;  // "Paid up to ..."
  QTableWidget* HoursGrid;  // the shifts the slip covers
  QLabel* EarnedLabel;
  QLineEdit* ExtraEdit;
  QLineEdit* ReasonEdit;
  QLabel* TotalLabel;
  TAdvGlowButton* PayButton;   // "Pay"
  TAdvGlowButton* Close_Button;

  // Works the slip out again for the chosen person and day.
  void Refresh();
  // Pays the slip shown, prints it, and shows the next slip (nothing left to pay).
  void PayButtonClick();
  const staff::RPayslip& Slip() const { return fSlip; }

  // Where a paid slip goes instead of the invoice printer (tests record it here).
  std::function<void(const platform::PreparedReport&)> ReportOutput;

private:
  staff::RPayslip fSlip;
};

// Opens the clock-in, clock-in time, user and last-clocked tables that are closed, shows the payslip
// window modally, frees it, and closes again the tables it opened.
void ShowPayWaiterForm(QWidget* owner);
