#pragma once
// The profit and loss statement on paper: landscape A4, the statement's title, the company and today's date,
// the month headings over one line per grid row (its caption, the twelve months and the totals).

#include <QtCore/QStringList>

#include "platform/Report.h"
#include "pos/accounting/IncomeModel.h"

namespace accounting {

class TIncomeReport {
public:
  TIncomeReport();
  platform::Report Report;
  // The row cursor: the band's first record is always row 1, so a second pass (the export after a
  // preview) starts again at the top.
  int IntPlace = 1;
  platform::PreparedReport Prepare(const RIncomeStatement& pStatement, const QString& pCompany, const QString& pDate);
};

}  // namespace accounting
