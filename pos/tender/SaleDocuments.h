#pragma once
// The document of a completed sale: the A4 invoice, the continuous-paper invoice page by page, or the till
// slip, on the printer of its role, and the invoice e-mail with the document as a PDF.

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <functional>

#include "platform/Currency.h"

namespace platform {
class PreparedReport;
}
class TinvoiceA4;
class TInvoiceR;
class TSlipReport;

namespace tender {

class TTenderModel;

// What the invoice e-mail hands the sender.
struct RInvoiceMail {
  QString File;
  QString Address;
  QString ClientName;
  QString ClientId;
  QString Comment;
  QString InvoiceId;
  QDateTime InvoiceDate;
  platform::Currency AmountDue;
  bool CopyToSender = false;
};

// The outside ends of the documents. Print and Preview default to the report engine (raw slip targets
// and installed printers); the builders of the invoice lines and the sender belong to other units.
struct TSaleDocumentHooks {
  static std::function<void(const platform::PreparedReport& pages, const QString& printer, int copies,
                            const QString& jobTitle)>
      Print;
  static std::function<void(const platform::PreparedReport& pages)> Preview;
  // Fills the A4 invoice's lines from the open sale; the default lists the sale lines.
  static std::function<void(TTenderModel&, TinvoiceA4&)> MakeInvoice_A4;
  // Fills one continuous-paper page: `count` lines from line position `position` (advanced), page
  // `page` of `pages`.
  static std::function<void(TTenderModel&, TInvoiceR&, int page, int pages, int& position, int count,
                            int pageLength)>
      MakeInvoice;
  // Sends the invoice e-mail; without a sender the cashier is told it is not available.
  static std::function<void(const RInvoiceMail&)> SendInv_Email;
  static void Reset();
};

// Pages of the continuous-paper invoice: `lines` := the sale lines with a quantity; perPage 0 or less
// puts them all on one page.
int GetPageNum(const TTenderModel& model, int perPage, int& lines);

// The PDF file of an invoice: temp/Inv_<number>_<company>.pdf below the program folder, the company
// name kept to letters, digits, blanks, '-', '_' and '.' so that it always names a file in that folder.
QString InvoiceName(const QString& appLocation, const QString& number, const QString& company);

// Prints the sale's document (A4, continuous paper or slip, as chosen at PAY).
void PrintSaleDocument(TTenderModel& model);
// Sends the document prepared last as a PDF when the cashier asked for the e-mail.
void EmailInvoice(TTenderModel& model);

// The layouts of this completion, kept until the next one: the e-mail exports the one prepared last.
struct RSaleDocuments {
  TinvoiceA4* InvoiceA4 = nullptr;
  TInvoiceR* InvoiceR = nullptr;
  TSlipReport* SlipReport = nullptr;
  enum class Last { None, InvoiceA4, InvoiceR, Slip } fInvEmailReport = Last::None;
};
RSaleDocuments& Documents();
// The slip layout filled with the texts of PAY (the stored slip is taken from it).
void FillSlipReport(TTenderModel& model, TSlipReport& report);

}  // namespace tender
