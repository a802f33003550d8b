#pragma once

#include <QString>

namespace platform {
class PreparedReport;
}

namespace core {

// The system printer set for the invoice role ("inv_p"), or "" for the system's default one.
QString InvoicePrinterName();

// Prints on the invoice printer, else on the system's default.
void PrintOnInvoicePrinter(const platform::PreparedReport& pReport);

}  // namespace core
