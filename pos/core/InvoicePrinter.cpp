/*
 * Turns the "inv_p" role into a printer name and prints there; a missing form, failed look-up or
 * index outside ListBox1 gives an empty name.
 */
#include "pos/core/InvoicePrinter.h"

#include "platform/Report.h"
#include "pos/core/MainUnit.h"

QString core::InvoicePrinterName() {
  int index = -1;
  QString printer;
  if (MainForm && MainForm->GetPrinterIndex(index, "inv_p", printer) && index >= 0 && index < MainForm->ListBox1.size())
    return MainForm->ListBox1[index];
  return {};
}

void core::PrintOnInvoicePrinter(const platform::PreparedReport& pReport) { pReport.Print(InvoicePrinterName()); }
