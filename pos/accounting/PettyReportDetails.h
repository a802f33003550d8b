#pragma once
// "Expense details": the book's rows on A4 landscape, with the running VAT, the period's totals, the date
// and the page number in every page's footer.

#include "pos/accounting/PettyReportU.h"

class TPettyDetailReport : public TBookReport {
public:
  TPettyDetailReport();
};
