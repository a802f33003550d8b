// The sale's document at completion and its e-mail.
#include "pos/tender/SaleDocuments.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <optional>
#include <QtWidgets/QLabel>

#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "platform/TextFile.h"
#include "pos/core/MainUnit.h"
#include "pos/core/RegistrySettings.h"
#include "pos/payments/CloudLoyalty.h"
#include "pos/core/StartUpUnit.h"
#include "pos/documents/InvoiceA4U.h"
#include "pos/documents/InvoiceContent.h"
#include "pos/documents/InvoiceU.h"
#include "pos/documents/ReprintU.h"
#include "pos/documents/SalePrinting.h"
#include "pos/documents/SlipPrinting.h"
#include "pos/documents/SlipReportU.h"
#include "pos/tender/MultiCurrencyU.h"
#include "pos/documents/SlipTemplate.h"
#include "pos/documents/SlipText.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/tender/ReceiptChoice.h"
#include "pos/tender/TenderModel.h"
#include "pos/tender/TenderServices.h"

using platform::Currency;
using platform::PreparedReport;

namespace tender {

namespace {

// A raw slip target goes through PrintSlipPages, which takes the title as an argument; other
// printers go through the report's own Print, which takes it from jobTitle.
void DefaultPrint(const PreparedReport& pages, const QString& printer, int copies, const QString& title) {
  if (IsRawSlipTarget(printer)) {
    PrintSlipPages(pages, printer, copies, title);
    return;
  }
  // The pages arrive const and may be used again by the caller, so the title is set on a copy.
  PreparedReport job = pages;
  job.jobTitle = title;
  job.Print(printer, copies);
}

void DefaultPreview(const PreparedReport& pages) { pages.ShowPreview(); }

void DefaultMakeInvoice_A4(TTenderModel& m, TinvoiceA4& inv) {
  TInvoiceContent(m.Cash, documents::InvoicePortsOfMainForm(&m.Cash)).MakeInvoice_A4(inv);
}

// Lines are written from `position`, which is passed by reference so that the next page can go on
// from there. A page length of zero or less, as when the setting is absent or not a number,
// becomes 140.
void DefaultMakeInvoice(TTenderModel& m, TInvoiceR& inv, int page, int pages, int& position, int count,
                        int pageLength) {
  TInvoiceContent(m.Cash, documents::InvoicePortsOfMainForm(&m.Cash))
      .MakeInvoice(inv, page, pages, position, count, pageLength > 0 ? pageLength : 140);
}

// Looks up the name of the printer set for a role. It returns nullopt when there is no main form,
// when the lookup fails, or when the index lies outside ListBox1, so a returned value also proves
// that MainForm is set. PrintSlip relies on that when it asks for the number of copies.
std::optional<QString> RolePrinter(const char* role) {
  if (!MainForm) return std::nullopt;
  int index = -1;
  QString system;
  if (!MainForm->GetPrinterIndex(index, QString::fromLatin1(role), system) || index < 0 ||
      index >= MainForm->ListBox1.size())
    return std::nullopt;
  return MainForm->ListBox1[index];
}

// An empty hook means the default path. The printing code below calls this wrapper and not the
// hook, because calling an empty std::function throws.
void Print(const PreparedReport& pages, const QString& printer, int copies, const QString& title) {
  if (TSaleDocumentHooks::Print) TSaleDocumentHooks::Print(pages, printer, copies, title);
  else DefaultPrint(pages, printer, copies, title);
}

void Preview(const PreparedReport& pages) {
  if (TSaleDocumentHooks::Preview) TSaleDocumentHooks::Preview(pages);
  else DefaultPreview(pages);
}

void PrintingError(const char* text) {
  platform::MessageDlg(QString::fromLatin1(text), platform::MsgType::Error, platform::mbOK);
}

// Returns the title and, for a credit note linked to an earlier sale, also appends the credit
// details to `customer`. Call it before the client's own lines are added, so that the details
// stand at the top of the memo.
QString CreditTitle(TTenderModel& m, QStringList& customer) {
  if (!m.Cash.gCreditDetails.CreditFlag) return MainForm ? MainForm->InvoiceHeader() : QStringLiteral("TAX INVOICE");
  if (m.Cash.gCreditDetails.CreditLink_OTID != 0 && MainForm) customer << MainForm->GetCreditDetailStr();
  return QStringLiteral("TAX CREDIT NOTE");
}

// The 'g' format leaves out trailing zeros, so 15 prints as "15" and 15.5 as "15.5". Without a
// main form the rate shown is 15.
QString PerVat() { return QString::number(MainForm ? MainForm->Per_Vat : 15, 'g', 15); }

// One layout is built at first use and kept until the program ends. EmailInvoice prepares this
// same object again after printing, so its controls must stay filled between the two calls. They
// also carry over to the next sale, which is why PrintA4 sets texts for both the client and the
// cash case.
TinvoiceA4& A4() {
  static std::unique_ptr<TinvoiceA4> report;
  if (!report) report = std::make_unique<TinvoiceA4>();
  return *report;
}

TInvoiceR& Continuous() {
  static std::unique_ptr<TInvoiceR> report;
  if (!report) report = std::make_unique<TInvoiceR>();
  return *report;
}

// The shared SlipReport wins whenever it exists, and it is tested at each call, so one created
// later takes over from the private layout. Don't keep the returned reference across a point where
// SlipReport may change.
TSlipReport& Slip() {
  if (SlipReport) return *SlipReport;
  static std::unique_ptr<TSlipReport> own;
  if (!own) own = std::make_unique<TSlipReport>();
  return *own;
}

// Fills the A4 layout in separate stages, each with its own try block, so a failure in one shows a
// message and the remaining stages still run. Only after the layout is complete does it decide
// between preview, printer and PDF.
void PrintA4(TTenderModel& m) {
  TinvoiceA4& inv = A4();
  TCashForm& cash = m.Cash;
  const bool client = cash.gClientDetails.ClientID != 0;
  QStringList customer;
  try {
    TSaleDocumentHooks::MakeInvoice_A4(m, inv);
  } catch (const std::exception&) {
    platform::ShowMessage(QStringLiteral("Error in a4 invoice"));
  }
  // The cash sale's values go in first and the client branch overwrites them. Without this a cash
  // sale could show the order and account number left in the layout by the sale before.
  inv.Control("OrderLabel").text = QStringLiteral("N\\A");
  inv.Control("AccLabel").text = QStringLiteral("CASH");
  try {
    inv.Control("TitleLabel").text = CreditTitle(m, customer);
  } catch (const std::exception&) {
    platform::ShowMessage(QStringLiteral("Error in a4 invoice"));
  }
  try {
    if (client) {
      const RClientCard c = ReadClientCard(cash.gClientDetails.ClientID);
      customer << c.Name() << c.AddressLines() << QString();
      if (!c.Tel.isEmpty()) customer << QStringLiteral("Tel: ") + c.Tel;
      if (!c.Cell.isEmpty()) customer << QStringLiteral("Cell: ") + c.Cell;
      if (!c.Fax.isEmpty()) customer << QStringLiteral("Fax: ") + c.Fax;
      if (!c.Email.isEmpty()) customer << QStringLiteral("Email: ") + c.Email.toLower();
      if (!c.CoRegNo.trimmed().isEmpty()) customer << QStringLiteral("Co Reg No: ") + c.CoRegNo;
      // With ZAR_Active the account number is printed as the TPIN, and the VAT number is left out
      // even if the account number is empty. Otherwise the VAT number is printed when it isn't
      // blank.
      if (MainForm && MainForm->ZAR_Active) {
        if (!c.AccNumber.isEmpty()) customer << QStringLiteral("TPIN: ") + c.AccNumber;
      } else if (!c.VATRegNo.trimmed().isEmpty()) {
        customer << QStringLiteral("VAT Reg No: ") + c.VATRegNo;
      }
      if (!c.LiquorLicense.trimmed().isEmpty()) customer << QStringLiteral("Liquor License ") + c.LiquorLicense;
      inv.Control("OrderLabel").text = cash.Env.ClientOrderNumber;
      inv.Control("AccLabel").text = QString::number(cash.gClientDetails.ClientID);
    } else if (!m.DetailMemo.trimmed().isEmpty()) {
      customer << QStringLiteral("To:") + m.DetailMemo;
    }
  } catch (const std::exception&) {
    platform::ShowMessage(QStringLiteral("Inv a4 error"));
  }
  inv.Control("Customer_Memo").SetLines(customer);
  inv.Control("DeliveryMemo").text = m.DeliveryMemo;
  inv.Control("QRLabel17").visible = m.DeliverToVisible;
  inv.Control("RefLabel").text = QString::number(cash.opentable_ID_Var);
  for (const char* name : {"ALabel", "AmountLabel", "ChangeLabel", "CLabel", "PaymentLabel", "PayTypeLabel"})
    inv.Control(QString::fromLatin1(name)).visible = true;
  inv.Control("ChangeLabel").text = m.fChange;
  inv.Control("AmountLabel").text = m.Symbol() + m.TotalSale.Format(2);
  inv.Control("PayTypeLabel").text = m.fPayMentTypeString;
  inv.Control("VatInfo").text = QStringLiteral("VAT @ ") + PerVat() + QStringLiteral("%");
  inv.Control("docLabel").text =
      cash.gCreditDetails.CreditFlag ? QStringLiteral("Tax Credit Note") : QStringLiteral("Document no");

  // No receipt asked for: nothing printed, and no word of a missing printer either.
  const QStringList printers = reprint::InstalledPrinterNames();
  // Stays empty when no printer is installed or none is set for the role "inv_p". An exception in
  // the lookup ends the method before the layout is marked for the e-mail.
  std::optional<QString> printer;
  try {
    if (!printers.isEmpty()) printer = RolePrinter("inv_p");
  } catch (const std::exception&) {
    PrintingError("A printing error ocured");
    return;
  }
  // The mark depends on the printer and not on printFlag, so a sale without a printed invoice can
  // still have it mailed. Without a role printer the mark stays None and EmailInvoice sends the
  // slip.
  if (printer) Documents().fInvEmailReport = RSaleDocuments::Last::InvoiceA4;
  if (!m.printFlag) return;
  PreparedReport pages = inv.Prepare();
  if (!printer) {
    // A preview needs no printer; without any printer the invoice can be kept as a PDF.
    if (m.PreviewBox) Preview(pages);
    else if (printers.isEmpty())
      reprint::OfferPdf(pages, QStringLiteral("invoice"), QStringLiteral("Invoice_%1.pdf").arg(cash.opentable_ID_Var));
    return;
  }
  // Asks for the number of copies until there is an answer it can use. Cancel or 0 leaves without
  // printing; a blank, "abc" or -1 asks again; " 2 " is trimmed and gives 2 copies. A failed print
  // is logged and also comes back to the question, so the cashier can retry or cancel.
  for (;;) {
    QString answer = QStringLiteral("1");
    if (!platform::Dialogs::Instance().InputQuery(QStringLiteral("Copies"), QStringLiteral("Number of copies"), answer))
      return;
    answer = answer.trimmed();
    if (answer.isEmpty()) continue;
    bool ok = false;
    const int copies = answer.toInt(&ok);
    if (!ok || copies < 0) continue;
    if (copies == 0) return;
    try {
      // With a preview the number of copies only has to be above 0; the pages are shown once.
      if (m.PreviewBox) Preview(pages);
      else Print(pages, *printer, copies, QStringLiteral("QueltoInvoiceA4"));
      return;
    } catch (const std::exception& e) {
      if (MainForm) MainForm->LogError(QStringLiteral("A4 invoice: ") + QString::fromUtf8(e.what()), -1, "Do_Done");
    }
  }
}

// Uses a single layout for the whole invoice: each pass of the loop refills it for one page and
// outputs that page before the next one overwrites it.
void PrintContinuous(TTenderModel& m) {
  TInvoiceR& inv = Continuous();
  TCashForm& cash = m.Cash;
  platform::Registry reg;
  const int perPage = RegReadInteger(reg, QStringLiteral("Invoice"), QStringLiteral("ProdPerPage"));
  // A decimal length ("140.5") is a length too.
  const int pageLength = qRound(RegReadText(reg, QStringLiteral("Invoice"), QStringLiteral("PageLength")).toDouble());
  // Set by GetPageNum to the number of lines to print, then counted down by the full pages in the
  // loop.
  int remaining = 0;
  int pages = 0;
  try {
    pages = GetPageNum(m, perPage, remaining);
  } catch (const std::exception&) {
    // With no page count the loop below doesn't run, so nothing is printed and the layout isn't
    // marked for the e-mail.
    pages = 0;
  }
  // Shared by all pages: the builder moves it forward, so it must be set once before the loop and
  // not inside it.
  int position = -1;
  const bool client = cash.gClientDetails.ClientID != 0;
  RClientCard card;
  // The card is read once because the pages share the same client block. If the read fails the
  // card stays empty and the invoice is still produced.
  if (client) {
    try {
      card = ReadClientCard(cash.gClientDetails.ClientID);
    } catch (const std::exception&) {
    }
  }
  for (int page = 1; page <= pages; ++page) {
    int lines;
    // Shares the lines out over the pages. With perPage 10 and 23 lines, page 1 takes 10 and
    // leaves 13, page 2 takes 10 and leaves 3, and page 3 takes 3 % 10 = 3. A perPage of zero or
    // less must be caught first, both to put all lines on one page and to avoid dividing by zero.
    if (perPage <= 0) {
      lines = remaining;
    } else if (remaining / perPage >= 1) {
      lines = perPage;
      remaining -= perPage;
    } else {
      lines = remaining % perPage;
    }
    try {
      TSaleDocumentHooks::MakeInvoice(m, inv, page, pages, position, lines, pageLength);
    } catch (const std::exception&) {
    }
    // Started afresh for each page; a list kept across pages would repeat the client block once
    // more on each new page.
    QStringList customer;
    try {
      inv.Control("invLabel").text = CreditTitle(m, customer);
      if (client) customer << QStringLiteral("TO: ") + card.Name();
    } catch (const std::exception&) {
    }
    try {
      if (client) {
        customer << card.AddressLines();
        if (!card.Tel.isEmpty()) customer << QStringLiteral("Tel: ") + card.Tel;
        if (!card.Cell.isEmpty()) customer << QStringLiteral("Cell: ") + card.Cell;
        if (!card.VATRegNo.trimmed().isEmpty())
          customer << ((MainForm && MainForm->ZAR_Active) ? QStringLiteral("TPIN: ") : QStringLiteral("VAT Reg No ")) +
                          card.VATRegNo;
        if (!card.LiquorLicense.trimmed().isEmpty()) customer << QStringLiteral("Liquor License ") + card.LiquorLicense;
        inv.Control("OrderLabel").text = cash.Env.ClientOrderNumber;
        inv.Control("AccLabel").text = QString::number(cash.gClientDetails.ClientID);
      } else {
        inv.Control("OrderLabel").text = QStringLiteral("N\\A");
        inv.Control("AccLabel").text = QStringLiteral("CASH");
        // The memo may hold several lines, so it is split and each becomes a line of its own in
        // the customer memo.
        if (!m.DetailMemo.isEmpty()) customer << m.DetailMemo.split(QLatin1Char('\n'));
      }
    } catch (const std::exception&) {
    }
    inv.Control("CustomerMemo").SetLines(customer);
    try {
      for (const char* name : {"CLabel", "ALabel", "ChangeLabel", "AmountLabel"})
        inv.Control(QString::fromLatin1(name)).visible = true;
      inv.Control("ChangeLabel").text = m.fChange;
      inv.Control("AmountLabel").text = m.Symbol() + m.TotalSale.Format(2);
      inv.Control("RefLabel").text = QString::number(cash.opentable_ID_Var);
      inv.Control("VATInfo").text = QStringLiteral("VAT @ ") + PerVat() + QStringLiteral("%");
      // The file name is joined on without a separator, so theApplocation has to end with a slash
      // here. The file is read again for each page, and a missing or unreadable file clears the
      // memo so that no older comment stays in the reused layout.
      const QString comment = (MainForm ? MainForm->theApplocation : QString()) + QStringLiteral("files/InvComment.Txt");
      QFile f(comment);
      if (f.exists() && f.open(QIODevice::ReadOnly)) {
        QString text = platform::DecodeText(f.readAll()).Text;
        inv.Control("CommentMemo").text = text.remove(QLatin1Char('\r')).trimmed();
      } else {
        inv.Control("CommentMemo").text.clear();
      }
    } catch (const std::exception&) {
    }
    // Set before printing and whatever printFlag says, so the e-mail uses this layout even when
    // nothing is printed or the printer fails.
    Documents().fInvEmailReport = RSaleDocuments::Last::InvoiceR;
    try {
      if (m.printFlag) {
        const QStringList printers = reprint::InstalledPrinterNames();
        // The role printer is looked up only when it can be used. A preview, or a machine without
        // printers, leaves it empty and the branches below choose the preview or the PDF.
        const std::optional<QString> printer =
            printers.isEmpty() || m.PreviewBox ? std::nullopt : RolePrinter("inv_p");
        const PreparedReport pagesOut = inv.Prepare();
        // A preview needs no printer; without any printer the page can be kept as a PDF.
        if (m.PreviewBox) Preview(pagesOut);
        else if (printer) Print(pagesOut, *printer, 1, QStringLiteral("QueltoInvoice"));
        else if (printers.isEmpty())
          reprint::OfferPdf(pagesOut, QStringLiteral("invoice page"),
                   QStringLiteral("Invoice_%1_page%2.pdf").arg(cash.opentable_ID_Var).arg(page));
      }
    } catch (const std::exception& e) {
      // A failed page ends the whole invoice: the error is logged, the cashier is told once, and
      // the pages after it are not tried.
      if (MainForm) MainForm->LogError(QStringLiteral("Invoice page: ") + QString::fromUtf8(e.what()), -1, "Do_Done");
      PrintingError("A printing error ocured");
      return;
    }
  }
}

}  // namespace

// Used both by PrintSlip and by EmailInvoice, so the printed and the mailed slip carry the same
// texts. Without a SlipText the report's Fill is skipped, but the heading, order number and
// address are still set.
void FillSlipReport(TTenderModel& m, TSlipReport& report) {
  if (m.SlipText) report.Fill(m.SlipText->Slip);
  report.Control("QRLabel2").text = m.SlipHeading.isEmpty() ? QStringLiteral("TAX INVOICE") : m.SlipHeading;
  report.Control("lb_OrderNumber").text = m.SlipOrderLabel;
  report.Control("lb_OrderNumber").visible = m.SlipOrderEnabled;
  report.Control("AddressMemo").SetLines(m.SlipAddressMemo);
}

namespace {

// Fills and marks the layout before looking at printFlag, so the slip is ready for the e-mail even
// if nothing is printed.
void PrintSlip(TTenderModel& m) {
  TSlipReport& report = Slip();
  FillSlipReport(m, report);
  Documents().fInvEmailReport = RSaleDocuments::Last::Slip;
  // Printed only when the cashier asked for it; the preview needs no printer. The slip is stored for a
  // reprint in every case.
  const bool preview = m.printFlag && m.PreviewBox;
  const QStringList printers = reprint::InstalledPrinterNames();
  // With a raw target set, no PDF is offered although the list of installed printers may be empty.
  const bool rawTarget =
      IsRawSlipTarget(RegReadText(platform::Registry(), QStringLiteral("Slip"), QStringLiteral("thermal")));
  std::optional<QString> printer;
  int copies = 1;
  try {
    // Printer and copies are looked up only for a real print, so a missing role printer can't
    // disturb a preview. GetSlipNumber may use MainForm unchecked because RolePrinter returns a
    // name only when MainForm exists.
    if (m.printFlag && !preview && !printers.isEmpty()) {
      printer = RolePrinter("slip_p");
      if (printer) copies = MainForm->GetSlipNumber();
    }
  } catch (const std::exception&) {
    PrintingError("A printing error occurred");
    return;
  }
  // `print` and `offerPdf` can't both be true: a printer is looked up only if the list of printers
  // has entries, while the PDF is offered only if it is empty. With printers installed but none
  // set for the role, both are false.
  const bool print = m.printFlag && !preview && printer.has_value();
  const bool offerPdf = m.printFlag && !preview && printers.isEmpty() && !rawTarget;
  const QString pdfName = QStringLiteral("Slip_%1.pdf").arg(m.Cash.opentable_ID_Var);
  try {
    // The NewSlip setting chooses between the template and the filled report. The template is made
    // in every case, also when neither preview nor print is wanted, while the report branch then
    // does nothing more.
    if (RegReadBool(platform::Registry(), QStringLiteral("CReg"), QStringLiteral("NewSlip"))) {
      TSlipTemplate slip(m.Cash, SlipTemplatePortsOf(*MainForm));
      slip.frxSlipUserDataSet.CompanyName = MainForm->Get_CompInfo(QStringLiteral("Company"));
      FillSlipTaxDevice(slip.frxSlipUserDataSet.Integrations, *MainForm);
      FillSlipCloudLoyalty(slip.frxSlipUserDataSet.Integrations, m.Cash);
      // The callback captures nothing, so it doesn't depend on this method's locals. It turns the
      // rates' double amounts into Currency for the slip.
      slip.frxSlipUserDataSet.MultiCurrencyTotals = [](Currency total) {
        QList<RSlipExchangeTotal> totals;
        for (const RRate& r : ExchangeTotals(total)) totals.append({r.TheCurrency, Currency::FromDouble(r.TheAmount)});
        return totals;
      };
      slip.MakeSlip_2(preview, preview || print);
      // Has to follow MakeSlip_2, since it exports the pages that call made.
      if (offerPdf) reprint::OfferPdf(slip.Prepared(), QStringLiteral("slip"), pdfName);
    } else if (preview) {
      report.Preview();
    } else if (print) {
      Print(report.Prepare(), *printer, copies, QStringLiteral("QueltoSlip"));
    } else if (offerPdf) {
      reprint::OfferPdf(report.Prepare(), QStringLiteral("slip"), pdfName);
    }
  } catch (const std::exception& e) {
    // A slip that fails is logged without a message to the cashier, and the caller carries on with
    // the completion.
    if (MainForm) MainForm->LogError(QStringLiteral("Slip: ") + QString::fromUtf8(e.what()), -1, "Do_Done");
  }
}

}  // namespace

std::function<void(const PreparedReport&, const QString&, int, const QString&)> TSaleDocumentHooks::Print;
std::function<void(const PreparedReport&)> TSaleDocumentHooks::Preview;
// Unlike Print and Preview, the two invoice builders are called without a test for empty, so they
// must hold a function. An empty one would throw std::bad_function_call, which the callers catch,
// and the invoice would come out without its lines.
std::function<void(TTenderModel&, TinvoiceA4&)> TSaleDocumentHooks::MakeInvoice_A4 = DefaultMakeInvoice_A4;
std::function<void(TTenderModel&, TInvoiceR&, int, int, int&, int, int)> TSaleDocumentHooks::MakeInvoice =
    DefaultMakeInvoice;
std::function<void(const RInvoiceMail&)> TSaleDocumentHooks::SendInv_Email;

// Print and Preview go back to empty, which selects their defaults; the builders get their default
// functions back; and without a sender EmailInvoice reports the service as not available.
void TSaleDocumentHooks::Reset() {
  Print = nullptr;
  Preview = nullptr;
  MakeInvoice_A4 = DefaultMakeInvoice_A4;
  MakeInvoice = DefaultMakeInvoice;
  SendInv_Email = nullptr;
}

// The record is static, so fInvEmailReport lasts from printing to the e-mail. The pointers are set
// again at each call, which creates the layouts when needed and follows a SlipReport that was
// created in the meantime.
RSaleDocuments& Documents() {
  static RSaleDocuments documents;
  documents.InvoiceA4 = &A4();
  documents.InvoiceR = &Continuous();
  documents.SlipReport = &Slip();
  return documents;
}

int GetPageNum(const TTenderModel& m, int perPage, int& lines) {
  // The leading :: names the global function of the same name, which works on the cash form
  // instead of the tender model.
  return ::GetPageNum(m.Cash, perPage, lines);
}

// Builds the path from filtered parts. With "C:/pos", number "1042" and company "A/B Shop" the
// slash in the name is dropped and the result is "C:/pos/temp/Inv_1042_AB Shop.pdf". Because
// separators can't pass the filter, a company name can't lead out of the temp folder. An empty
// program folder gives a relative path.
QString InvoiceName(const QString& appLocation, const QString& number, const QString& company) {
  QString safeCompany;
  for (const QChar c : company)
    if (c.isLetterOrNumber() || c == QLatin1Char(' ') || c == QLatin1Char('-') || c == QLatin1Char('_'))
      safeCompany += c;
  // Only digits are kept, so a sign or a separator in the number disappears.
  QString safeNumber;
  for (const QChar c : number)
    if (c.isDigit()) safeNumber += c;
  QString base = appLocation;
  if (!base.isEmpty() && !base.endsWith(QLatin1Char('/'))) base += QLatin1Char('/');
  return base + QStringLiteral("temp/Inv_") + safeNumber + QLatin1Char('_') + safeCompany.trimmed() + QStringLiteral(".pdf");
}

// AlreadyPrinted is the request here: the document is printed only while it is true. Each branch
// clears it before printing, so the tests below it fail and one call prints one document. A type
// other than the two invoice names falls through to the slip.
void PrintSaleDocument(TTenderModel& m) {
  // Reset first, so that EmailInvoice can't send a layout still filled from an earlier sale.
  Documents().fInvEmailReport = RSaleDocuments::Last::None;
  if (m.AlreadyPrinted && m.fPagePrintType == QLatin1String("A4Invoice")) {
    m.AlreadyPrinted = false;
    PrintA4(m);
  }
  if (m.AlreadyPrinted && m.fPagePrintType == QLatin1String("Invdotmatrix")) {
    m.AlreadyPrinted = false;
    PrintContinuous(m);
  }
  if (m.AlreadyPrinted) {
    m.AlreadyPrinted = false;
    PrintSlip(m);
  }
}

// Must run after PrintSaleDocument and before the next sale, because it exports the layout filled
// there. It does nothing unless the e-mail was asked for and an address is given.
void EmailInvoice(TTenderModel& m) {
  if (!m.cbSendInv_ToClient || m.edt_Mail.trimmed().isEmpty()) return;
  TCashForm& cash = m.Cash;
  const QString home = MainForm ? MainForm->theApplocation : QString();
  const QString company = MainForm ? MainForm->Get_CompInfo(QStringLiteral("Company")) : QString();
  RInvoiceMail mail;
  mail.File = InvoiceName(home, QString::number(cash.opentable_ID_Var), company);
  // Creates the temp folder if it isn't there yet; SavePdf below needs it to exist.
  QDir().mkpath(QFileInfo(mail.File).absolutePath());
  PreparedReport pages;
  switch (Documents().fInvEmailReport) {
    case RSaleDocuments::Last::InvoiceA4: pages = A4().Prepare(); break;
    case RSaleDocuments::Last::InvoiceR: pages = Continuous().Prepare(); break;
    // Also covers a slip that was printed. Filling it again is needed for None, where this sale
    // may not have touched the slip layout at all.
    default:
      // No invoice was prepared for this sale (no invoice printer): the slip goes instead.
      FillSlipReport(m, Slip());
      pages = Slip().Prepare();
      break;
  }
  pages.SavePdf(mail.File);
  mail.Address = m.edt_Mail.trimmed().toLower();
  if (cash.gClientDetails.ClientID != 0) {
    mail.ClientName = cash.gClientDetails.Client_Name;
    mail.ClientId = QString::number(cash.gClientDetails.ClientID);
  } else {
    // Without a client there is no name to use, so this text takes its place and ClientId stays
    // empty.
    mail.ClientName = QStringLiteral("Your Invoice");
  }
  mail.Comment = m.DetailMemo;
  mail.InvoiceId = QString::number(cash.opentable_ID_Var);
  mail.InvoiceDate = cash.opentable_INVDate;
  mail.AmountDue = m.SaleTotal();
  // The sender gets the path of the PDF and not its contents, so the file has to be saved before
  // this call and is left in place after it.
  if (TSaleDocumentHooks::SendInv_Email) TSaleDocumentHooks::SendInv_Email(mail);
  else ServiceNotAvailable(QStringLiteral("Invoice e-mail"));
}

}  // namespace tender
