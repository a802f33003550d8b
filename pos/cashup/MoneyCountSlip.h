#pragma once
// The two printouts of the money counter: the money-count slip "Money Recon" (the count by denomination,
// the till transactions, the tender reconciliation, the non-banking lines, the staff who worked and the
// summary, on an 80 mm roll) and the blank "Cash-up Template" to fill in by hand.

#include <QtCore/QDateTime>
#include <QtCore/QStringList>
#include <vector>

#include "platform/Report.h"
#include "pos/cashup/CashupTotals.h"
#include "pos/cashup/MoneyCount.h"

namespace cashup {

struct RMoneyCountSlipData {
  const TMoneyCount* Count = nullptr;
  TMoneyCount::RSlipContext Context;
  std::vector<RTenderLine> TenderLines;
  std::vector<RTillTransaction> TillTransactions;
  std::vector<RPromotionLine> PromotionLines;
  QStringList UsersWorked;
  QDateTime PrintDate;
};

platform::PreparedReport PrepareMoneyCountSlip(const RMoneyCountSlipData& pData);
platform::PreparedReport PrepareCashupTemplate(const QString& pCompany);

// "1,234.50": two decimals with thousands separators.
QString GroupedMoney(platform::Currency c);

}  // namespace cashup
