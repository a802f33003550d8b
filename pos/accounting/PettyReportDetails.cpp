/*
 * Sets up the landscape expense list: the column table goes to `TBookReport`, which builds the
 * page and its bands, and the constructor then adds a page footer with date, page number and
 * totals. The items listed with a null field print blank until a caller gives them one through
 * `Bind`.
 */
#include "pos/accounting/PettyReportDetails.h"

TPettyDetailReport::TPettyDetailReport()
    : TBookReport("PettyDetailReport", true,
                  {
                      {"DateLabel", "DATE", "DateText", "PettyDate", 0, 22, true},
                      {"CatLabel", "CATEGORY", "CatText", nullptr, 22, 40, true},
                      {"DescLabel", "DESCRIPTION", "DescText", "Description", 62, 70, true},
                      {"StatusLabel", "Status", "StatusText", "Payment", 132, 30, false},
                      {"MethodLabel", "Method", "MethodText", "Payment", 162, 35, false},
                      {"AexclLabel", "Excluding", "AExclText", nullptr, 197, 25, true},
                      {"VatLabel", "VAT", "VATText", "Vat", 222, 25, true},
                      {"AinclLabel", "Total", "AInclText", "Amount", 247, 30, true},
                  }) {
  // The status prints under a header that starts switched off.
  Report.Object("StatusText").visible = true;
  platform::ReportBand& footer = Report.AddBand("PageFooter", platform::ReportBandType::PageFooter, 30);
  footer.AddMemo("PrintedAt", 0, 2, 60, 5);
  footer.AddMemo("PageNumber", 0, 8, 40, 5, "Page [Page]");
  // Starting at 2, the last totals line begins at 2 + 4 * 5.5 = 24 and ends at 29, inside the
  // band's 30.
  AddTotals(footer, 2);
}
