#pragma once
// The payslip as printed and saved: the company, the person, the period paid, the hours and the wage, the
// amount added with its reason and the total, with lines to sign.

#include "platform/Report.h"
#include "pos/staff/PayWaiterU.h"

namespace staff {

platform::PreparedReport PaySlipReport(const RPayslip& pSlip, const QString& pCompany);

}  // namespace staff
