/*
 * Lays a worked-out payslip on a single title band as rows of caption and value, then prepares it
 * for print or PDF. One lambda places each row and moves a shared top position down, so the order
 * of the calls is the order on paper.
 */
#include "pos/staff/PaySlip.h"

#include "pos/staff/CalculateClockU.h"

namespace staff {

platform::PreparedReport PaySlipReport(const RPayslip& pSlip, const QString& pCompany) {
  platform::Report r;
  r.name = "PaySlip";
  r.jobTitle = "Payslip";
  platform::ReportBand& b = r.AddBand("ReportTitle1", platform::ReportBandType::ReportTitle, 150);
  double top = 0;
  const auto line = [&](const QString& name, const QString& left, const QString& right = {}, bool bold = false) {
    platform::ReportObject& l = b.AddMemo(name, 0, top, 110, 7, left);
    l.font.bold = bold;
    // With expressions off, brackets typed in a name or a reason print as plain text.
    l.allowExpressions = false;
    if (!right.isEmpty()) {
      platform::ReportObject& v = b.AddMemo(name + "Value", 110, top, 70, 7, right);
      v.font.bold = bold;
      v.hAlign = platform::ReportHAlign::Right;
      v.allowExpressions = false;
    }
    top += 8;
  };
  line("Title", "Payslip / Record of Earnings", {}, true);
  line("Company", pCompany);
  top += 4;
  line("Person", "Staff member", pSlip.Person);
  // The period starts the day after the last paid one: paid up to 2024-03-10 prints from
  // 2024-03-11. A person never paid gets "start".
  line("Period", "Paid from",
       (pSlip.PaidUpTo.isValid() ? pSlip.PaidUpTo.date().addDays(1).toString("yyyy-MM-dd") : QStringLiteral("start")) +
           " to " + pSlip.UpTo.toString("yyyy-MM-dd"));
  if (pSlip.Monthly) {
    line("Wage", "Monthly wage", pSlip.MonthlyWage.Format(2));
  } else {
    line("Hours", "Hours worked", HoursText(pSlip.Minutes));
    line("Rate", "Hourly wage", pSlip.HourlyWage.Format(2));
  }
  line("Earned", "Earned", pSlip.Earned.Format(2));
  if (pSlip.Extra != Currency()) line("Extra", pSlip.ExtraReason.isEmpty() ? "Added" : pSlip.ExtraReason, pSlip.Extra.Format(2));
  line("Total", "Total paid", pSlip.Total().Format(2), true);
  top += 12;
  line("Signed", "Signed _________________________");
  line("Date", "Date _________________________");
  return r.Prepare();
}

}  // namespace staff
