#pragma once
// The payment rows of a sale (PAYMENTTEMP): one row per tender type, written at completion from the tender
// form's amount fields, with the rules for change, tip and surcharge, and the correction of the row after
// an approved card receipt. The questions (the tip) are asked first; the rows are then written inside the
// completion's one transaction, so that a retried or failed completion never leaves half of them.

#include <QtCore/QList>
#include <QtCore/QString>
#include <functional>

#include "platform/Currency.h"

namespace tender {

class TTenderModel;

struct RPaymentRow {
  QString WayOfPayment;
  platform::Currency Total;
  platform::Currency Tip;
  bool operator==(const RPaymentRow&) const = default;
};

struct RPaymentPlan {
  bool DeleteFirst = false;   // the sale's stored rows go before the new ones are written
  QList<RPaymentRow> Rows;    // in writing order; a later row of the same type updates the earlier one
  bool CorrectCard = false;   // bring the row into line with an approved card receipt
};

// Reads the amount fields (and asks for the tip when the settings say so). Throws platform::Exception
// "error updating payment" for an amount that is no number. A zero sale total empties the fields first.
RPaymentPlan PlanPayments(TTenderModel& model);

// The change given in foreign currency (the foreign-currency form in give-change mode); set by that form's
// unit.
extern std::function<void(TTenderModel& model, platform::Currency change)> ChangeInCurrency;

// Writes the plan on the main transaction; nothing is committed here.
void WritePayments(TTenderModel& model, const RPaymentPlan& plan);

// One payment row: updates the sale's row of that type or inserts one. Returns the currency symbol and
// the amount with two decimals. "Surcharge" (exactly) keeps its amount as tip with a total of 0.
QString SavePayment(TTenderModel& model, platform::Currency amount, const QString& wayOfPayment,
                    platform::Currency tip);
// Removes every payment row of the sale (no commit).
void DeletePayments(int openTableId);
// After an approved card receipt ('00') for a sale with exactly one payment row of another type: that row
// becomes `wayOfPayment` and the receipt notes the change. True when it changed a row. No commit.
bool CorrectCardTender(const QString& wayOfPayment, int openTableId);

// A field text as currency with the given decimal separator; nullopt when it is no number.
std::optional<platform::Currency> ReadAmount(const QString& text, QChar decimal);

}  // namespace tender
