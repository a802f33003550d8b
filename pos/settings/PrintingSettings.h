#pragma once
// Page "2: Printing", free of any window: what the receipt, the invoices and the cash-up slip show, the
// tender's print prompt and default document, the six kitchen and bar printers, the three order-label
// printers; the invoice header and statement date of page "1: Company"; and the kitchen displays and the
// loyalty QR code of page "7. Integration". The receipt, invoice and label printers are the editor's own
// rows (ProgramOptions.cpp), the cut and open commands the hardware page's.

#include <QtCore/QList>
#include <QtCore/QString>

#include "pos/settings/ProgramOptions.h"

namespace options {

namespace row {
inline constexpr const char* InvGroup = "InvGroup";  // 0 cash slip, 1 A4 page, 2 dot matrix
inline constexpr const char* StatementDate = "STBox";
inline constexpr const char* TaxHeader = "edtTaxHeader";
inline constexpr const char* LabelPrinter = "edtLabelPrinter";
}  // namespace row

// One kitchen or bar printer: its tab, its caption and its four values' rows and registry names.
struct RPrinterSlot {
  const char* Tab;       // "Kitchen" or "Bar"
  const char* Caption;   // "Kitchen Printer 1"
  const char* Printer;   // row of the printer's name
  const char* Name;      // row of the user description
  const char* Copies;    // row of the copies
  const char* Location;  // row of the stock location
  const char* Value;     // the registry name of the printer, "Kitchen3"
  const char* Deduct;    // the registry name of the location, "qty_loc_kitchen2"
  const char* Role;      // the printing role, "kitchen3_p"
};
// In the order of the tabs: the three kitchens, then the three bars.
const QList<RPrinterSlot>& PrinterSlots();

struct ROrderLabelSlot {
  const char* Caption;  // "Order Label Printer 1"
  const char* Printer;  // row and registry name "Order_Label_1"
  const char* Copies;   // row and registry name "Order_Label_1_Qty"
  const char* Edit;     // the printer field's name, "OrderLabelEdit_1"
};
const QList<ROrderLabelSlot>& OrderLabelSlots();

// A kitchen display's address and port rows with what the page proposes for a value not yet stored.
struct RDisplayField {
  const char* Row;
  const char* Value;     // "KDS_IP2"
  const char* Proposal;  // "127.0.0.1", "208"
};
const QList<RDisplayField>& DisplayFields();

// The rows of every copies field, with its caption for the refusal.
QList<std::pair<QString, QString>> CopiesFields();

QList<TOptionRow> PrintingPageRows();
// The default-type group from its three switches and back, the copies refused before anything is
// stored, the statement date and invoice header given their defaults, and the kitchen displays'
// proposals left unstored while unchanged.
void AddPrintingSteps(TProgramOptions& options);

}  // namespace options
