/*
 * Turns the sale on the sales screen into an A4 invoice, a continuous invoice or a till slip, then
 * mails, previews or prints it. Print_Invoice chooses the layout from its flags and packs the
 * request into an RPrintJob; the chosen builder fills a report and hands the prepared pages to
 * EmailStep and OutputStep. The slip path also writes its texts to gSlipInfo on the sale.
 * OpenPrintForm guards the print chooser with access rights and hot key handling.
 * InstallSalePrinting connects these functions to the hooks through which the sales and tender
 * screens reach them.
 */
#include "pos/documents/SalePrinting.h"
#include "pos/payments/CloudLoyalty.h"
#include "pos/payments/InfinityLoyalty.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableWidget>
#include <optional>

#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "platform/TextFile.h"
#include "pos/core/MainUnit.h"
#include "pos/core/RegistrySettings.h"
#include "pos/documents/InvoiceA4U.h"
#include "pos/documents/DocumentFooters.h"
#include "pos/documents/InvoiceContent.h"
#include "pos/documents/InvoiceU.h"
#include "pos/documents/PrintU.h"
#include "pos/documents/frmDeliveryNote.h"
#include "pos/documents/SlipReportU.h"
#include "pos/documents/SlipTemplate.h"
#include "pos/documents/SlipText.h"
#include "pos/fiscal/ZRAItemMapping.h"
#include "pos/orders/OrderGrid.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/tender/ReceiptChoice.h"
#include "pos/tender/SaleCompletion.h"
#include "pos/tender/TenderButtons.h"
#include "pos/tender/TenderModel.h"
#include "pos/tender/SaleDocuments.h"
#include "pos/tender/TenderServices.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

using platform::Currency;
using platform::PreparedReport;

namespace documents {

std::function<void(TCashForm&, const QString&, int)> TSalePrintHooks::ShowDelivery;
std::function<void(const QString&)> TSalePrintHooks::DesignReport;

// ShowDelivery is a hook that InstallSalePrinting fills, so after a reset it stays empty until
// that function runs again or another handler is set.
void TSalePrintHooks::Reset() {
  ShowDelivery = nullptr;
  DesignReport = nullptr;
}

namespace {

// Makes the folder ready for a relative file name: "C:/Till" becomes "C:/Till/". An empty location
// stays empty, so the file name remains relative instead of turning into a path from the root.
QString Folder(const QString& appLocation) {
  QString base = appLocation;
  if (!base.isEmpty() && !base.endsWith(QLatin1Char('/'))) base += QLatin1Char('/');
  return base;
}

QString Home() { return MainForm ? MainForm->theApplocation : QString(); }

// A company field holding the marker N\A, with a backslash, is treated as empty, so callers can
// test isEmpty() alone. This differs from the "N/A" with a slash that the invoices print for a
// missing number.
QString CompInfo(const QString& field) {
  if (!MainForm) return {};
  const QString v = MainForm->Get_CompInfo(field);
  return v == QLatin1String("N\\A") ? QString() : v;
}

// The 'g' format drops trailing zeros, so 15.0 prints as "15" and 16.5 as "16.5".
QString Rate(double v) { return QString::number(v, 'g', 15); }

void PrintingError() {
  platform::MessageDlg(QStringLiteral("A printing error ocured"), platform::MsgType::Error, platform::mbOK);
}

// The installed printer configured for a role; none when the role has no printer.
std::optional<QString> RolePrinter(const QString& role) {
  if (!MainForm) return std::nullopt;
  int index = -1;
  QString system;
  // The index is checked against the list even after a successful lookup, since reading ListBox1
  // outside its range is not allowed. With three printers, 0 to 2 are accepted and 3 gives no
  // printer.
  if (!MainForm->GetPrinterIndex(index, role, system) || index < 0 || index >= MainForm->ListBox1.size())
    return std::nullopt;
  return MainForm->ListBox1[index];
}

// One print request as passed between the steps. The sale is held by reference, so the job must
// not outlive the form, and the steps can still change the sale through a const job.
struct RPrintJob {
  TCashForm& cash;
  QString pType, Note, ClientD, pEmail;
  bool PreviewFlag, pEmailOnly;
};

// The invoice e-mail: the prepared document as a PDF named after the sale and the company.
void EmailStep(const RPrintJob& job, const PreparedReport& pages) {
  if (job.pEmail.isEmpty()) return;
  TCashForm& cash = job.cash;
  tender::RInvoiceMail mail;
  mail.File = tender::InvoiceName(Home(), QString::number(cash.opentable_ID_Var), CompInfo(QStringLiteral("Company")));
  // The folder has to exist before SavePdf writes into it, and the PDF has to be written before
  // the mail goes out, because the mail carries just the file's path.
  QDir().mkpath(QFileInfo(mail.File).absolutePath());
  pages.SavePdf(mail.File);
  mail.Address = job.pEmail;
  if (cash.gClientDetails.ClientID != 0) {
    mail.ClientName = cash.gClientDetails.Client_Name;
    mail.ClientId = QString::number(cash.gClientDetails.ClientID);
  } else {
    // Without a client the mail gets a neutral name and ClientId stays empty.
    mail.ClientName = QStringLiteral("Your Invoice");
  }
  mail.Comment = job.ClientD;
  mail.InvoiceId = QString::number(cash.opentable_ID_Var);
  mail.InvoiceDate = cash.opentable_INVDate;
  // The amount comes from the text of the total box, so thousands separators go first: "1,234.50"
  // is parsed as 1234.50. A missing box or a text that can't be parsed gives a zero amount.
  const QString due = cash.ToTalEdit ? cash.ToTalEdit->text().remove(QLatin1Char(',')).trimmed() : QString();
  mail.AmountDue = Currency::Parse(due).value_or(Currency());
  if (tender::TSaleDocumentHooks::SendInv_Email) tender::TSaleDocumentHooks::SendInv_Email(mail);
  else tender::ServiceNotAvailable(QStringLiteral("Invoice e-mail"));
}

// One copy on the role's printer, or the preview; nothing at all for a role without a printer.
void OutputStep(const RPrintJob& job, const PreparedReport& pages, const QString& role, const QString& title) {
  const std::optional<QString> printer = RolePrinter(role);
  // The printer is looked up before the preview is considered, so a preview also needs a printer
  // set for the role. A mail-only job ends here, after EmailStep has done its work.
  if (!printer || job.pEmailOnly) return;
  if (job.PreviewFlag) {
    if (tender::TSaleDocumentHooks::Preview) tender::TSaleDocumentHooks::Preview(pages);
    else pages.ShowPreview();
    // A preview returns before the counter below, so looking at a document doesn't count as
    // printing it.
    return;
  }
  if (tender::TSaleDocumentHooks::Print) {
    tender::TSaleDocumentHooks::Print(pages, *printer, 1, title);
  } else {
    // The pages are const and shared with the caller, so the job title is set on a copy.
    PreparedReport out = pages;
    out.jobTitle = title;
    out.Print(*printer, 1);
  }
  // Counted after the print call: a print that throws leaves PRINTCOUNT as it was. Printing
  // through the test hook is counted as well.
  if (MainForm) MainForm->UpdatePrintCounter(job.cash.opentable_ID_Var, QStringLiteral("PRINTCOUNT"));
}

QString SaleNumber(const TCashForm& cash) {
  return cash.opentable_ID_Var == 0 ? QStringLiteral("N/A") : QString::number(cash.opentable_ID_Var);
}

// The client's order number wins over the note, and the note over "N/A". A note of blanks counts
// as none, while a real note is returned untrimmed.
QString OrderText(const TCashForm& cash, const QString& note) {
  if (!cash.gClientDetails.Oreder_Num.isEmpty()) return cash.gClientDetails.Oreder_Num;
  return note.trimmed().isEmpty() ? QStringLiteral("N/A") : note;
}

QString Comment(const QString& defaultFile, const QString& pType) {
  return DocumentComment(Home(), defaultFile, pType);
}

// Without a main form the rate falls back to 15 percent, so the VAT label still has a number.
double PerVat() { return MainForm ? MainForm->Per_Vat : 15; }

void PrintA4(const RPrintJob& job) {
  TCashForm& cash = job.cash;
  TinvoiceA4 inv;
  // The content is built first and the labels are set afterwards, so the values below replace or
  // extend what MakeInvoice_A4 put there. Moving this call down would let it write over them.
  TInvoiceContent(cash, InvoicePortsOfMainForm(&cash)).MakeInvoice_A4(inv);
  inv.Control("RefLabel").text = SaleNumber(cash);
  inv.Control("OrderLabel").text = OrderText(cash, job.Note);
  inv.Control("AccLabel").text = QStringLiteral("Cash");
  inv.Control("docLabel").text = QStringLiteral("Document No");
  // A reference, not a copy: the lines added here land in the report itself, below the customer
  // text already there.
  platform::ReportObject& customer = inv.Control("Customer_Memo");
  if (!job.ClientD.trimmed().isEmpty()) {
    customer.AddLine(QString());
    customer.AddLine(QStringLiteral("TO: ") + job.ClientD);
  }
  if (cash.gCreditDetails.CreditFlag && MainForm) customer.AddLine(MainForm->GetCreditDetailStr());
  if (!cash.gCreditDetails.CreditReason.isEmpty()) customer.AddLine(cash.gCreditDetails.CreditReason);
  for (const char* name : {"CLabel", "ALabel", "ChangeLabel", "AmountLabel"})
    inv.Control(QString::fromLatin1(name)).visible = false;
  inv.Control("VatInfo").text = QStringLiteral("VAT @ ") + Rate(PerVat()) + QLatin1Char('%');
  inv.Control("CommentMemo").text = Comment(QStringLiteral("files/InvA4Comment.Txt"), job.pType);
  inv.Control("TitleLabel").text = job.Note;
  inv.QuickRep.jobTitle = QStringLiteral("QueltoInvoiceA4");
  // Prepared once, after the last change to a control, so the mailed PDF and the printed copy come
  // from the same pages. A control changed after this point would not show in them.
  const PreparedReport pages = inv.Prepare();
  EmailStep(job, pages);
  OutputStep(job, pages, QStringLiteral("inv_p"), QStringLiteral("QueltoInvoiceA4"));
}

void PrintContinuous(const RPrintJob& job, int perPage, double pageLength) {
  TCashForm& cash = job.cash;
  TInvoiceR inv;
  TInvoiceContent content(cash, InvoicePortsOfMainForm(&cash));
  int remaining = 0;
  // GetPageNum returns the page count and also sets `remaining`, the lines still to be placed,
  // which the loop then uses up.
  const int pages = GetPageNum(cash, perPage, remaining);
  int position = -1;
  for (int page = 1; page <= pages; ++page) {
    int lines = remaining;
    // Full pages take perPage lines and the last one takes the rest: 45 lines at 20 a page give
    // 20, 20 and 5. With perPage at 0 the first page takes all the lines.
    if (perPage > 0 && remaining >= perPage) lines = perPage;
    remaining -= lines;
    try {
      // The same report object serves all pages, so the page has to be rebuilt here before the
      // texts below are added to it.
      content.MakeInvoice(inv, page, pages, position, lines, pageLength);
      inv.Control("OrderLabel").text = OrderText(cash, job.Note);
      platform::ReportObject& customer = inv.Control("CustomerMemo");
      if (!job.Note.trimmed().isEmpty()) customer.AddLine(job.Note);
      if (!job.ClientD.trimmed().isEmpty()) {
        customer.AddLine(QStringLiteral("To:"));
        customer.AddLine(job.ClientD);
      }
      for (const char* name : {"CLabel", "ALabel", "ChangeLabel", "AmountLabel"})
        inv.Control(QString::fromLatin1(name)).visible = false;
      inv.Control("RefLabel").text = SaleNumber(cash);
      inv.Control("VATInfo").text = QStringLiteral("VAT @ ") + Rate(PerVat()) + QLatin1Char('%');
      inv.Control("CommentMemo").text = Comment(QStringLiteral("files/InvComment.Txt"), job.pType);
      inv.Control("invLabel").text = job.Note;
      inv.QuickRep.jobTitle = QStringLiteral("QueltoInvoice");
      const PreparedReport prepared = inv.Prepare();
      EmailStep(job, prepared);
      // A page goes to the printer as a job of its own before the next one is built, so an error
      // on page 3 leaves pages 1 and 2 already printed.
      OutputStep(job, prepared, QStringLiteral("inv_p"), QStringLiteral("QueltoInvoice"));
    } catch (const std::exception& e) {
      if (MainForm) MainForm->LogError(QStringLiteral("Invoice page: ") + QString::fromUtf8(e.what()), -1, "Print_Invoice");
      PrintingError();
      // A failed page ends the run, so no later page follows a gap. Catching it here rather than
      // in Print_Invoice keeps the error message to one and logs it as a page error.
      return;
    }
  }
}

// Adds a line to a slip memo and to the matching text of the sale's slip info.
struct RSlipAdd {
  TSlipReport& report;
  RSlipInfo& info;
  // The member pointer selects the text in gSlipInfo that mirrors the memo. Using one call for
  // both keeps the printed report and the sale's slip info from drifting apart.
  void Both(const char* memo, QString RSlipInfo::*field, const QString& line) {
    report.Control(QString::fromLatin1(memo)).AddLine(line);
    info.*field += line + QLatin1Char('\n');
  }
  // Captions and amounts sit in two separate memos and match by line position, so they must grow
  // together. Two empty strings make a blank row in both. Adding to just one memo shifts every
  // pair that follows.
  void Pair(const QString& caption, const QString& amount) {
    Both("TotalsMemo", &RSlipInfo::TotalsMemo, caption);
    Both("PriceTotals_Memo", &RSlipInfo::PriceTotals_Memo, amount);
  }
};

// Loads the tax device's answer for the sale into gSlipInfo. All fields are cleared first, because
// they live on the form and would otherwise show the values of an earlier sale when this one has
// no TRANSENT row.
void ReadTaxDevice(TCashForm& cash) {
  RSlipInfo& info = cash.gSlipInfo;
  info.FIRS_SID.clear();
  info.FIRS_InvNo.clear();
  info.FIRS_UID.clear();
  info.FIRS_InternalData.clear();
  info.FIRS_mrcNo.clear();
  info.FIRS_QRCODE.clear();
  info.FIRS_VSDC_Date.clear();
  cash.gCreditDetails.CreditReason.clear();
  // A sale can have several rows; the one with the highest TRS_ID is used. Values are read by
  // column position, and TRS_UID_4 and TRS_UID_5 come after the date, so changing the select list
  // means changing the indexes below.
  QSqlQuery q = ExecSql(dmDBConnection->QueltoDBConnection.Db(),
                        "select first 1 TRS_UID_1, TRS_UID_2, TRS_UID_3, TRS_QR_CODE, TRS_INTEGRATOR_DATE, TRS_UID_4, "
                        "TRS_UID_5, TRS_MESSAGE from TRANSENT where TRS_OPENTABLEID = ? order by TRS_ID desc",
                        {cash.opentable_ID_Var});
  if (!q.next()) return;
  info.FIRS_SID = q.value(0).toString();
  info.FIRS_InvNo = q.value(1).toString();
  info.FIRS_UID = q.value(2).toString();
  info.FIRS_QRCODE = q.value(3).toString();
  info.FIRS_VSDC_Date = q.value(4).toString();
  info.FIRS_InternalData = q.value(5).toString();
  info.FIRS_mrcNo = q.value(6).toString();
  // The credit reason is taken from the device message too, replacing what the sale held before.
  cash.gCreditDetails.CreditReason = q.value(7).toString();
}

// The client linked to the stored sale, back on the sale with its block for the slip.
void PopulateClientDetails(TCashForm& cash) {
  QSqlQuery q = ExecSql(dmDBConnection->QueltoDBConnection.Db(),
                        "select first 1 c.CLIENTID, c.CDISC, c.PRICECAT, c.APPLYVOLUME, c.APPLYLOYALTY from CLIENTDETAILS c "
                        "join CLIENTTRANS t on t.CLIENTID = c.CLIENTID where t.OPENTABLEID = ? order by t.TRANSACTIONID desc",
                        {cash.opentable_ID_Var});
  // A sale without a linked client leaves the client details on the form untouched.
  if (!q.next()) return;
  const tender::RClientCard card = tender::ReadClientCard(q.value(0).toInt());
  RClientDetails& c = cash.gClientDetails;
  c.ClientID = q.value(0).toInt();
  c.ClientDisc = q.value(1).toDouble();
  // Null columns get defaults: price category 1, and volume and loyalty pricing switched on. A
  // null discount reads as 0.
  c.Client_Price_Cat = q.value(2).isNull() ? 1 : q.value(2).toInt();
  c.Client_ApplyVolume = q.value(3).isNull() || q.value(3).toBool();
  c.Client_ApplyLoyalty = q.value(4).isNull() || q.value(4).toBool();
  c.Client_Email = card.Email.toLower();
  c.ClientCell = card.Cell;
  c.ACCNUMBER = card.AccNumber;
  c.Client_Name = card.Name();
  // The block is appended, so the caller must have emptied Customer_Memo first; otherwise a second
  // reprint would repeat the address.
  QString& memo = cash.gSlipInfo.Customer_Memo;
  memo += QStringLiteral("TO: ") + c.Client_Name + QLatin1Char('\n');
  for (const QString& line : card.AddressLines()) memo += line + QLatin1Char('\n');
  if (!card.Cell.isEmpty()) memo += QStringLiteral("CELL:") + card.Cell + QLatin1Char('\n');
  if (MainForm && MainForm->ZAR_Active && !card.AccNumber.isEmpty())
    memo += QStringLiteral("TPIN: ") + card.AccNumber + QLatin1Char('\n');
}

// Builds the slip twice in parallel, as a report and as texts in gSlipInfo, then mails it and
// outputs it through either the report or the slip template. The order of the steps is the order
// of the lines on the slip.
void PrintSlip(const RPrintJob& job, bool pPresentPayment, bool pReprint) {
  TCashForm& cash = job.cash;
  platform::Registry reg;
  RSlipInfo& info = cash.gSlipInfo;
  // The slip texts belong to the form and are appended to below, so those of the previous slip
  // have to go before anything is added.
  for (QString RSlipInfo::*f : {&RSlipInfo::Customer_Memo, &RSlipInfo::TotalsMemo, &RSlipInfo::PriceTotals_Memo,
                                &RSlipInfo::Invoice_Type, &RSlipInfo::OrderNumber, &RSlipInfo::InfoMemo,
                                &RSlipInfo::Comment_Memo, &RSlipInfo::FIRS_SID, &RSlipInfo::FIRS_UID})
    (info.*f).clear();
  // Has to come after the clearing, which would wipe the client block, and before TSlipText is
  // built on the sale.
  if (pReprint) PopulateClientDetails(cash);
  TSlipText text(cash);
  text.CompanyName = CompInfo(QStringLiteral("Company"));
  try {
    text.MakeSlip(pPresentPayment);
  } catch (const std::exception&) {
    // The slip is completed and printed without what failed.
  }
  TSlipReport report;
  report.Fill(text.Slip);
  RSlipAdd add{report, info};
  const QString sym = cash.gCurrency.TheSymbol;
  const QString blank = QStringLiteral("______________");
  // An empty pair separates the totals from whatever follows.
  add.Pair(QString(), QString());
  if (!cash.gClientDetails.Oreder_Num.isEmpty())
    add.Both("CustomerMemo", &RSlipInfo::Customer_Memo, QStringLiteral("Order No: ") + cash.gClientDetails.Oreder_Num);
  if (!job.ClientD.trimmed().isEmpty()) add.Both("CustomerMemo", &RSlipInfo::Customer_Memo, job.ClientD);
  if (cash.gCreditDetails.CreditFlag && MainForm) {
    const QString credit = MainForm->GetCreditDetailStr();
    // Written separately rather than through Both, because the slip info gets an extra line break
    // before the credit text and the report doesn't.
    report.Control("CustomerMemo").AddLine(credit);
    info.Customer_Memo += QLatin1Char('\n') + credit + QLatin1Char('\n');
  }
  const bool zra = MainForm && MainForm->ZAR_Active;
  // Must follow the clearing above, which empties FIRS_SID and FIRS_UID. It runs when either tax
  // integration is active.
  if (MainForm && (MainForm->FIRS_Active || zra)) ReadTaxDevice(cash);
  if (RegReadBool(reg, QStringLiteral("Slip"), QStringLiteral("Invoice"))) {
    add.Pair(QStringLiteral("GRATUITY"), sym + blank);
    add.Pair(QStringLiteral("TOTAL"), sym + blank);
  }
  if (MainForm && MainForm->fQ2BActive) {
    add.Pair(QString(), QString());
    add.Pair(QStringLiteral("Charge To Room"), blank);
    add.Pair(QString(), QString());
    add.Pair(QStringLiteral("Signature"), blank);
  }
  info.OrderNumber.clear();
  // Either registry switch is enough to print the table number.
  const bool tnum = RegReadBool(reg, "Slip", "TNum") ||
                    RegReadBool(reg, "Slip", "TTableNum");
  platform::ReportObject& order = report.Control("lb_OrderNumber");
  if (tnum) {
    // From here on lines go to TotalsMemo without a matching amount. A new caption and amount pair
    // belongs above this block, or its amount would stand beside the wrong caption.
    add.Both("TotalsMemo", &RSlipInfo::TotalsMemo, QString());
    add.Both("TotalsMemo", &RSlipInfo::TotalsMemo, QStringLiteral("T-Number: ") + cash.ServerTableNum);
    order.text = QStringLiteral("Order: ") + cash.ServerTableNum;
    order.visible = true;
    info.OrderNumber = order.text;
  } else {
    order.visible = false;
  }
  add.Both("TotalsMemo", &RSlipInfo::TotalsMemo, QStringLiteral("Served by: ") + cash.ServerName);
  const QString location = cash.Get_POSLocation();
  // The location is printed just for tills outside the main store.
  if (location != QLatin1String("MAIN STORE"))
    add.Both("TotalsMemo", &RSlipInfo::TotalsMemo, QStringLiteral("Served at: ") + location);
  const QString count = cash.CountLabel ? cash.CountLabel->text() : QString();
  // The two texts differ by a colon, so this line can't go through Both.
  report.Control("TotalsMemo").AddLine(QStringLiteral("Total Items ") + count);
  info.TotalsMemo += QStringLiteral("Total Items: ") + count + QLatin1Char('\n');
  const auto infoLine = [&](const QString& line) { add.Both("InfoMemo", &RSlipInfo::InfoMemo, line); };
  if (zra) {
    infoLine(QStringLiteral("Exchange Rate: ") + QString::number(cash.gCurrency.TheRate, 'f', 2));
    if (!cash.gCurrency.Country.isEmpty()) infoLine(QStringLiteral("Destination: ") + cash.gCurrency.Country);
  }
  const auto fixed = [&](Currency v) { return sym + v.Format(2); };
  infoLine(QStringLiteral("Exempted ") + fixed(text.VatClasses.gbExempted));
  infoLine(QStringLiteral("Taxable ") + fixed(text.VatClasses.gbTaxable));
  infoLine(QStringLiteral("Zero Rated ") + fixed(text.VatClasses.gbZeroRated));
  if (RegReadBool(reg, QStringLiteral("Slip"), QStringLiteral("SlipShowTax"))) {
    infoLine(QStringLiteral("VAT @ ") + Rate(PerVat()) + QStringLiteral("%    ") + fixed(cash.Table_Vat));
    const double tax1 = MainForm ? MainForm->Per_Tax : 0, tax2 = MainForm ? MainForm->Per_Tax2 : 0;
    // The VAT line appears whenever the tax lines are switched on, even at zero, while the two
    // additional taxes need an amount above zero.
    if (cash.Table_Tax1 > Currency())
      infoLine(QStringLiteral("Consumption TAX @ ") + Rate(tax1) + QStringLiteral("%    ") + fixed(cash.Table_Tax1));
    if (cash.Table_Tax2 > Currency())
      infoLine(QStringLiteral("Service Charge TAX @ ") + Rate(tax2) + QStringLiteral("%    ") + fixed(cash.Table_Tax2));
  }
  // The total is the text of the total box with the currency symbol in front, so it reads as on
  // the screen, unlike the amounts above, which are formatted here with two decimals.
  infoLine(QStringLiteral("Total    ") + sym + (cash.ToTalEdit ? cash.ToTalEdit->text() : QString()));
  report.Control("InfoMemo").AddLine(QStringLiteral("INDICATING NON-TAXABLE --> ") + cash.fVatTag);
  info.InfoMemo += QStringLiteral("INDICATING NON-TAXABLE --> #\n");
  if (!cash.VATRegNo.isEmpty())
    infoLine((zra ? QStringLiteral("TPIN: ") : QStringLiteral("VAT REG No ")) + cash.VATRegNo);
  for (const char* licence : {"LIQUORLICENSE", "LIQUORLICENSE_2", "LIQUORLICENSE_3"}) {
    const QString l = CompInfo(QString::fromLatin1(licence));
    if (!l.isEmpty()) infoLine(l);
  }
  // A sale that isn't stored yet has number 0 and gets no invoice line.
  if (cash.opentable_ID_Var != 0) infoLine(QStringLiteral("INVOICE No: ") + QString::number(cash.opentable_ID_Var));

  info.Comment_Memo.clear();
  const QString commentFile = Folder(Home()) + QStringLiteral("files/SlipComment.Txt");
  if (QFile::exists(commentFile)) {
    report.Control("Comment_Memo").text = footers::FooterText(commentFile);
    info.Comment_Memo = report.Control("Comment_Memo").text;
  } else {
    report.Control("Comment_Memo").Clear();
  }
  report.QuickRep.jobTitle = QStringLiteral("QueltoSlip");
  report.Control("QRLabel2").text = job.Note;
  info.Invoice_Type = job.Note;

  // The mail uses the report in both output modes, so the report must be complete here even when
  // the template below does the printing.
  if (!job.pEmail.isEmpty()) EmailStep(job, report.Prepare());
  // With NewSlip on, TSlipTemplate does the output and the report isn't printed. The integrations'
  // data must be filled in before PrintSlipOfSale runs.
  if (RegReadBool(reg, QStringLiteral("CReg"), QStringLiteral("NewSlip"))) {
    if (!MainForm) return;
    TSlipTemplate slip(cash, SlipTemplatePortsOf(*MainForm));
    slip.frxSlipUserDataSet.CompanyName = text.CompanyName;
    FillSlipTaxDevice(slip.frxSlipUserDataSet.Integrations, *MainForm);
    FillSlipCloudLoyalty(slip.frxSlipUserDataSet.Integrations, cash);
    FillSlipElectroLine(slip.frxSlipUserDataSet.Integrations);
    FillSlipVetro(slip.frxSlipUserDataSet.Integrations);
    FillSlipInfinity(slip.frxSlipUserDataSet.Integrations);
    PrintSlipOfSale(slip, job.PreviewFlag, true);
  } else {
    OutputStep(job, report.Prepare(), QStringLiteral("slip_p"), QStringLiteral("QueltoSlip"));
  }
}

// A negative quantity, as on a return, counts as printable; a sale whose lines are all zero does
// not.
bool HasPrintableLine(const TCashForm& cash) {
  for (const RProductDetails& l : cash.ProductsSold)
    if (l.Q_Array != 0) return true;
  return false;
}

// A row counts as unsent when its product cell isn't blank, so empty grid rows don't block the
// bill. Without an order box nothing is waiting.
bool UnsentOrderRow(const TCashForm& cash) {
  if (!cash.Order_Box) return false;
  const orders::TOrderBox& box = cash.Order_Box->Box();
  for (int r = 0; r < box.RowCount(); ++r)
    if (!box.Cell(r, orders::cPID).trimmed().isEmpty()) return true;
  return false;
}

}  // namespace

// Reads the default footer first and replaces it when the document kind has a file that exists.
// For "quote" without its file, and for an unknown or empty kind, the default text remains.
QString DocumentComment(const QString& appLocation, const QString& defaultFile, const QString& pType) {
  const QString base = Folder(appLocation);
  QString text = footers::FooterText(base + defaultFile);
  const char* typeFile = nullptr;
  if (pType == QLatin1String("quote")) typeFile = footers::FooterKinds()[footers::fkQuote].File;
  else if (pType == QLatin1String("pfinv")) typeFile = footers::FooterKinds()[footers::fkProformaInvoice].File;
  else if (pType == QLatin1String("laybuy")) typeFile = footers::FooterKinds()[footers::fkLaybuy].File;
  // A kind without its own file keeps the default footer.
  if (typeFile)
    if (const auto lines = footers::ExistingFooterLines(footers::FooterPath(base, typeFile))) text = lines->join('\n');
  return text;
}

// Gathers what the invoice builders need from the main form. Without one, the ports keep their
// defaults.
RInvoicePorts InvoicePortsOfMainForm(TCashForm* cash) {
  RInvoicePorts ports;
  if (!MainForm) return ports;
  ports.CompanyName = CompInfo(QStringLiteral("Company"));
  ports.AppLocation = MainForm->theApplocation;
  ports.ZAR_Active = MainForm->ZAR_Active;
  ports.FIRS_Active = MainForm->FIRS_Active;
  ports.ZRA_GetVATType = ZRA_GetVATType;
  const bool zra = MainForm->ZAR_Active;
  // The tax flag is captured by value, so the letterhead keeps the setting from the moment the
  // ports were made.
  ports.Letterhead = [zra] { return LoadMyAddress1(CompInfo, platform::Registry(), true, zra); };
  // Captures the bare form pointer, so the ports must not be used after the form is destroyed.
  if (cash) ports.Set_LastPageNum = [cash](int page) { cash->Set_LastPageNum(page); };
  return ports;
}

void Print_Invoice(TCashForm& cash, const QString& pType, const QString& Note, const QString& ClientD,
                   const QString& pEmail, bool okiFlag, bool pA4InvF, bool PreviewFlag, bool pEmailOnly,
                   bool pReprint, bool pPresentPayment) {
  // An empty total box or a sale without lines stops the print before any report is built. A form
  // without a total box is judged by its lines alone.
  if ((cash.ToTalEdit && cash.ToTalEdit->text().isEmpty()) || cash.ProductsSold.isEmpty()) {
    platform::ShowMessage(QStringLiteral("Nothing to Print!!"));
    cash.FocusTheBarcodeEdit();
    return;
  }
  const platform::Registry reg;
  const int perPage = RegReadInteger(reg, QStringLiteral("Invoice"), QStringLiteral("ProdPerPage"));
  const double pageLength = RegReadText(reg, QStringLiteral("Invoice"), QStringLiteral("PageLength")).toDouble();
  QString email = pEmail.trimmed();
  // The mail carries the invoice number: a sale not stored yet (Esc cancels, so the chooser did not store
  // it) has none, and a mail of invoice 0 would reach the client.
  if (!email.isEmpty() && cash.opentable_ID_Var == 0) {
    platform::ShowMessage(QStringLiteral("The invoice was not sent: the sale has no invoice number yet. Save the "
                                         "sale, then send the invoice again."));
    // Clearing the address drops just the mail: a request that also prints or previews carries on,
    // while a mail-only request has nothing left to do and returns.
    email.clear();
    if (pEmailOnly) {
      cash.FocusTheBarcodeEdit();
      return;
    }
  }
  const RPrintJob job{cash, pType, Note, ClientD, email, PreviewFlag, pEmailOnly};
  try {
    // okiFlag with pA4InvF gives the A4 invoice and okiFlag alone the continuous one. Without
    // okiFlag it is a slip, whatever pA4InvF says.
    if (okiFlag && pA4InvF) PrintA4(job);
    else if (okiFlag) {
      // A page length that is missing, not a number or not above zero falls back to 140.
      if (HasPrintableLine(cash)) PrintContinuous(job, perPage, pageLength > 0 ? pageLength : 140);
    } else {
      PrintSlip(job, pPresentPayment, pReprint);
    }
  } catch (const std::exception& e) {
    if (MainForm) MainForm->LogError(QStringLiteral("Print_Invoice: ") + QString::fromUtf8(e.what()), -1, "Print_Invoice");
    PrintingError();
  }
  cash.FocusTheBarcodeEdit();
}

void OpenPrintForm(TCashForm& cash, const QString& pType) {
  if (!MainForm) return;
  if (!MainForm->CheckAccess(59, MainForm->The_UserID, true)) {
    platform::ShowMessage(QStringLiteral("You are not allowed to print this order"));
    return;
  }
  // The order grid is examined just when right 58 is refused; a user who holds it may print with
  // unsent rows.
  if (!MainForm->CheckAccess(58, MainForm->The_UserID, true) && UnsentOrderRow(cash)) {
    platform::ShowMessage(QStringLiteral("You are not allowed to print the bill before sending the order"));
    return;
  }
  MainForm->RefreshAllTables();
  if (!cash.SaleState.ClickFlag) return;
  // The sales screen's keys are released before the modal chooser opens, so they don't act on the
  // sale behind it. They come back at the end.
  cash.KeyPreview = false;
  cash.UnregisterHotKeys();
  if (!MainForm->CanselEsc()) {
    // UpdateTableFlag is raised for the duration of this one call and lowered again before the
    // chooser opens.
    cash.UpdateTableFlag = true;
    cash.addProduct(true, false);
    cash.UpdateTableFlag = false;
  }
  try {
    TPrintForm form(cash, &cash);
    form.PrintType = pType;
    form.DetailEdit->setPlainText(cash.gClientDetails.ClientAddress);
    form.edtEmail->setText(cash.gClientDetails.Client_Email.toLower());
    form.ShowModal();
  } catch (const std::exception&) {
    // The chooser is gone with its failure; the sale stays as it was stored.
  }
  // On TabSheet14 the hot keys and key preview stay off after the chooser closes.
  if (!(cash.PageControl && cash.PageControl->currentWidget() == cash.TabSheet14)) {
    cash.RegisterHotKeys();
    cash.KeyPreview = true;
  }
  cash.FocusTheBarcodeEdit();
}

// The flags and the due tickets must be set before SaveOrsendorder, since the save reads them;
// Print_Order comes after it and runs just when pAlwaysPrint is set.
void The_PrintButton(TCashForm& cash, const QString& pSendOrder, bool pAlwaysPrint) {
  cash.SaleState.SendOrder = true;
  cash.SetSaveOrders(true);
  // The save stores the tickets of this send with the lines it marks sent.
  cash.fTicketsDueSet = pAlwaysPrint;
  cash.fTicketsDue = pSendOrder;
  if (TCashFormHooks::SaveOrsendorder) TCashFormHooks::SaveOrsendorder(cash, true);
  if (pAlwaysPrint && TCashFormHooks::Print_Order) TCashFormHooks::Print_Order(cash, false, false, pSendOrder);
}

namespace {

// The delivery note (or with "picking" the picking slip) of one sale, modal; a failure frees the form.
void ShowDeliveryForm(TCashForm& cash, const QString& type, int sale) {
  try {
    TfrmDelivery form(&cash);
    // An empty type keeps the form's own default, which is the delivery note. Type and sale are
    // set before ShowModal, while the form isn't shown yet.
    if (!type.isEmpty()) form.fType = type;
    form.fOpentableID = sale;
    form.ShowModal();
  } catch (const std::exception&) {
  }
}

}  // namespace

void InstallSalePrinting() {
  TCashFormHooks::OpenPrintForm = [](TCashForm& cash) { OpenPrintForm(cash, QString()); };
  TDocumentHooks::OpenPrintForm = [](TCashForm& cash, const QString& type) { OpenPrintForm(cash, type); };
  TSalePrintHooks::ShowDelivery = ShowDeliveryForm;
  // The tender form's "Present Bill": the open bill with the payments taken so far.
  tender::TTenderButtonHooks::Print_Invoice = [](TCashForm& cash, const QString& type, const QString& heading,
                                                 bool preview) {
    // Both layout flags are false, so the bill is always a slip; the last argument turns on the
    // payments.
    Print_Invoice(cash, type, heading, QString(), QString(), false, false, preview, false, false, true);
  };
  // The A4 invoice's delivery block of an account sale.
  tender::TCompletionHooks::LoadBranchDeliveryAddress = [](QString& memo, int branchId, int repId) {
    if (!dmDBConnection) return;
    // Splitting an empty string would give one empty entry and so a blank first line; an empty
    // memo therefore starts as an empty list.
    QStringList lines = memo.isEmpty() ? QStringList() : memo.split(QLatin1Char('\n'));
    dmDBConnection->MainTransaction.StartTransaction();
    LoadBranchDeliveryAddress(dmDBConnection->QueltoDBConnection.Db(), lines, branchId, repId);
    memo = lines.join(QLatin1Char('\n'));
  };
  tender::TCompletionHooks::ShowDeliveryAfterSale = [](tender::TTenderModel& m, int sale) {
    if (!RegReadBool(platform::Registry(), "CReg", "ShowDeliveryNote")) return;
    // Both forms are modal, so the picking slip opens once the delivery note is closed, and it
    // still opens if the note failed.
    ShowDeliveryForm(m.Cash, QString(), sale);
    ShowDeliveryForm(m.Cash, QStringLiteral("picking"), sale);
  };
}

}  // namespace documents
