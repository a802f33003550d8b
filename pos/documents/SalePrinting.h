#pragma once
// Printing from the sales screen: opening the print chooser for the open sale after the printing rights
// and a save, and the document printer that prints, previews or e-mails the sale as an A4 invoice, a
// continuous-paper invoice (page by page) or a till slip on the printer of the document's role.

#include <QtCore/QString>
#include <functional>

class TCashForm;
class TOpenSale;
struct RInvoicePorts;

namespace documents {

// Screens of other units the chooser opens. Unset, each says it is not available in this version.
struct TSalePrintHooks {
  // The delivery-note form for sale fOpentableID, modal; fType "picking" for a picking slip.
  static std::function<void(TCashForm&, const QString& fType, int fOpentableID)> ShowDelivery;
  // The report designer on a template file (empty: the report as it is).
  static std::function<void(const QString& templateFile)> DesignReport;
  static void Reset();
};

// The right the report designer asks for: editing program options.
inline constexpr int kDesignReportsRight = 22;

// The footer text of a document: the default file of the layout, replaced by the file of the document
// kind ("quote", "pfinv", "laybuy") when that exists; empty when neither does.
QString DocumentComment(const QString& appLocation, const QString& defaultFile, const QString& pType);

// The invoice ports of the running program (company, integrations, letterhead).
RInvoicePorts InvoicePortsOfMainForm(TCashForm* cash);

// `TCashForm.Print_Invoice`.
void Print_Invoice(TCashForm& cash, const QString& pType, const QString& Note, const QString& ClientD,
                   const QString& pEmail, bool okiFlag, bool pA4InvF, bool PreviewFlag, bool pEmailOnly,
                   bool pReprint, bool pPresentPayment);

// `TCashForm.OpenPrintForm`: "", "quote" or "laybuy".
void OpenPrintForm(TCashForm& cash, const QString& pType);

// `TCashForm.The_PrintButton`: stores and sends the sale's kitchen orders and, with pAlwaysPrint, prints
// the order tickets for the printer selector pSendOrder ("sendorder", "all").
void The_PrintButton(TCashForm& cash, const QString& pSendOrder, bool pAlwaysPrint);

// Wires the sales screen's "Print..." to the chooser.
void InstallSalePrinting();

}  // namespace documents
