// The invoice reprint dialog and the stored-sale copies it prints: the A4 copy with a "COPY" heading,
// the slip copy through the sales screen's sale, and both as e-mailed PDFs.
#include "pos/documents/ReprintU.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>
#include <QtGui/QKeyEvent>
#include <QtPrintSupport/QPrinterInfo>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "pos/core/MainUnit.h"
#include "pos/devices/TillFlags.h"
#include "pos/documents/FrmSendInv.h"
#include "pos/documents/SlipReportU.h"
#include "pos/documents/SlipText.h"
#include "pos/entry/EntryHooks.h"
#include "pos/invoices/OpenTU.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/sales/KeyPadU.h"
#include "pos/tender/SaleDocuments.h"
#include "pos/tender/TenderModel.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

using tender::TSaleDocumentHooks;

namespace reprint {

namespace {

// Asks for the main transaction before handing out the connection, so callers go through here for
// each query and do not keep the result.
QSqlDatabase Db() {
  dmDBConnection->MainTransaction.StartTransaction();
  return dmDBConnection->QueltoDBConnection.Db();
}

// A company name that cannot be read becomes an empty one, so the copy itself still goes ahead.
QString Company() {
  try {
    return MainForm ? MainForm->Get_CompInfo("Company") : QString();
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace

// Text that is not a whole number in int range counts as "no such sale": " 42 " is looked up as
// 42, "42a" is refused without a query. The second table is asked only when the first has no row.
bool StoredSaleExists(const QSqlDatabase& db, const QString& number) {
  bool ok = false;
  const int id = number.trimmed().toInt(&ok);
  if (!ok) return false;
  for (const char* table : {"OPENTABLETEMP", "OPENTABEL"})
    if (ExecSql(db, QString("select first 1 1 from %1 where OPENTABLEID = ?").arg(table), {id}).next()) return true;
  return false;
}

// Tells three cases apart: no client row (both flags false), a row whose client has no details
// (Linked only), and a full client (Linked and Found). Email and Name are filled only when Found
// is true, while ClientID and OrderNumber are already set with Linked.
RSaleClient SaleClient(const QSqlDatabase& db, int openTableId) {
  RSaleClient c;
  QSqlQuery t = ExecSql(db, "select first 1 CLIENTID, ORDERNUMBER from CLIENTTRANS where OPENTABLEID = ?", {openTableId});
  if (!t.next()) return c;
  c.Linked = true;
  c.ClientID = t.value(0).toInt();
  c.OrderNumber = t.value(1).toString();
  QSqlQuery d = ExecSql(db, "select EMAIL, COMPANY, FIRSTNAME from CLIENTDETAILS where CLIENTID = ?", {c.ClientID});
  if (!d.next()) return c;
  c.Found = true;
  c.Email = d.value(0).toString();
  // Trimming drops the joining space when one part is empty: company "Shop" without a first name
  // gives "Shop".
  c.Name = (d.value(1).toString() + " " + d.value(2).toString()).trimmed();
  return c;
}

// Puts a stored sale on the sales screen, replacing what that form held. The sale number goes in
// first and the client details are emptied, so a sale without a client does not show the previous
// one's; the lines come last, when the client is in place.
void LoadOnSalesScreen(TCashForm& cash, int openTableId) {
  cash.ReopenT(false);
  cash.opentable_ID_Var = openTableId;
  cash.gClientDetails = RClientDetails();
  if (TEntryHooks::Display_order) TEntryHooks::Display_order(cash);
  // The sale's own client, so that the copy carries its name and order number.
  const RSaleClient c = SaleClient(Db(), openTableId);
  if (c.Found) {
    cash.gClientDetails.ClientID = c.ClientID;
    cash.gClientDetails.Client_Name = c.Name;
    cash.gClientDetails.Client_Email = c.Email;
    cash.gClientDetails.Oreder_Num = c.OrderNumber;
    cash.Env.ClientOrderNumber = c.OrderNumber;
  }
  // Loading rebuilds and shows the sale once, after its last line.
  cash.addArrayItemsToList(false);
}

// Reads the credit flag of the sale on the form, so the sale has to be loaded before this is
// called. For a credit sale, prefix "Copy" gives "COPY TAX CREDIT NOTE"; an empty prefix gives the
// heading alone.
QString CopyHeading(const TCashForm& cash, const QString& prefix) {
  const QString heading = cash.gCreditDetails.CreditFlag
                              ? QStringLiteral("TAX CREDIT NOTE")
                              : (MainForm ? MainForm->InvoiceHeader() : QStringLiteral("TAX INVOICE"));
  return prefix.isEmpty() ? heading : prefix.toUpper() + " " + heading;
}

// Gives nullopt without a main form, when the role has no printer, or when the index lies outside
// the printer list. The range test has to stay ahead of the indexing below.
std::optional<QString> RolePrinter(const QString& role) {
  if (!MainForm) return std::nullopt;
  int index = -1;
  QString system;
  if (!MainForm->GetPrinterIndex(index, role, system) || index < 0 || index >= MainForm->ListBox1.size())
    return std::nullopt;
  return MainForm->ListBox1[index];
}

QStringList InstalledPrinterNames() {
  // A function set on the main form takes precedence over Qt's own printer list.
  if (MainForm && MainForm->InstalledPrinters) return MainForm->InstalledPrinters();
  return QPrinterInfo::availablePrinterNames();
}

// Anything but Yes, or an empty file name from the save dialog, ends this without writing. A
// failed save is reported here, so the caller carries on as after a print.
void OfferPdf(const platform::PreparedReport& pages, const QString& what, const QString& fileName) {
  if (platform::MessageDlg("No printers were found on the system. Save the " + what + " as a PDF file?",
                           platform::MsgType::Confirmation, platform::mbYesNo) != platform::mrYes)
    return;
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  const QString file = platform::Dialogs::Instance().SaveFileName("Save the " + what, QDir(folder).filePath(fileName),
                                                                  "PDF files (*.pdf)");
  if (file.isEmpty()) return;
  try {
    pages.SavePdf(file);
  } catch (const std::exception& e) {
    platform::ShowMessage("The PDF file was not saved: " + QString::fromUtf8(e.what()));
  }
}

// A print hook, when set, takes over the whole job, title included.
void PrintPages(const platform::PreparedReport& pages, const QString& printer, int copies, const QString& title) {
  if (TSaleDocumentHooks::Print) {
    TSaleDocumentHooks::Print(pages, printer, copies, title);
    return;
  }
  // The pages come in as const, so the title is set on a copy.
  platform::PreparedReport job = pages;
  job.jobTitle = title;
  job.Print(printer, copies);
}

void PreviewPages(const platform::PreparedReport& pages) {
  if (TSaleDocumentHooks::Preview) TSaleDocumentHooks::Preview(pages);
  else pages.ShowPreview();
}

// Runs after the slip has gone to the printer, so a failure is logged instead of raised: an error
// here must not make a finished print look failed.
void CountPrint(int openTableId) {
  try {
    // One row, the sale's print counter, commits alone.
    if (devices::AddToPrintCounter(Db(), openTableId, "PRINTCOUNT") && MainForm) MainForm->CommitWork();
  } catch (const std::exception& e) {
    dmDBConnection->QueltoDBConnection.DropIfLost();
    if (MainForm) MainForm->LogError("Print count: " + QString::fromUtf8(e.what()), -1, "Reprint");
  }
}

// Has three ways out, tested in this order: a file name exports a PDF whatever preview says, then
// preview shows the pages, and otherwise the slip prints. Only the last one cuts the paper and
// raises the print counter. The sale must already be loaded on the form.
void SlipCopy(TCashForm& cash, const QString& heading, bool preview, bool withPayments, const QString& pdfFile,
              const QStringList& customer) {
  TSlipText text(cash);
  text.CompanyName = Company();
  text.MakeSlip(withPayments);
  // Added once MakeSlip has built the text and before Fill hands it to the report; later than
  // that, the lines would not be on the slip.
  if (!customer.isEmpty()) text.Slip.CustomerMemo << customer;
  TSlipReport report;
  report.Fill(text.Slip);
  // Set on the control after Fill, so this heading is the one that stands.
  report.Control("QRLabel2").text = heading;
  if (!pdfFile.isEmpty()) {
    // Creates the target folder first, as the export may be the first file to go there.
    QDir().mkpath(QFileInfo(pdfFile).absolutePath());
    report.ExportPdf(pdfFile);
    return;
  }
  if (preview) {
    PreviewPages(report.Prepare());
    return;
  }
  const std::optional<QString> printer = RolePrinter("slip_p");
  // Without a printer for the slip role nothing is printed or counted, and no message appears.
  if (!printer) return;
  report.CutReceipt1 = [] {
    if (MainForm) MainForm->CutReceipt1();
  };
  PrintPages(report.Prepare(), *printer, 1, "QueltoSlipReprint");
  report.QuickRepAfterPrint();
  // Counted last, so an exception from printing leaves the counter as it was.
  CountPrint(cash.opentable_ID_Var);
}

}  // namespace reprint

// ---- the A4 copy ----

// The till's A4 copy takes the invoice browser's path, which never calls back into this hook.
std::function<void(int, bool, bool, const QString&, const QString&)> TReprintHooks::A4_Reprint =
    invoices::BrowserA4Reprint;

// ---- the dialog ----

TPrintInvForm::TPrintInvForm(QWidget* owner) : Form(owner, Qt::Dialog) {
  setObjectName("PrintInvForm");
  setWindowTitle("Reprint");
  SetPosition(poOwnerFormCenter);
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel("Invoice no", this), 0, 0, 1, 2);
  InvEdit = new QLineEdit(this);
  InvEdit->setObjectName("InvEdit");
  InvEdit->setMinimumHeight(36);
  // Lets eventFilter below see when the number field takes the focus.
  InvEdit->installEventFilter(this);
  grid->addWidget(InvEdit, 1, 0, 1, 2);
  const auto button = [this](const char* name, const QString& caption) {
    auto* b = new TAdvGlowButton(caption, this);
    b->setObjectName(name);
    b->setMinimumSize(150, 44);
    return b;
  };
  BitBtn2 = button("BitBtn2", "A4 &Preview");
  BitBtn3 = button("BitBtn3", "A4 &Print");
  BitBtn4 = button("BitBtn4", "Slip Preview");
  BitBtn5 = button("BitBtn5", "Slip Print");
  Button2 = button("Button2", "...email A4");
  AdvGlowButton1 = button("AdvGlowButton1", "...email Slip");
  BitBtn1 = button("BitBtn1", "Close");
  grid->addWidget(BitBtn2, 2, 0);
  grid->addWidget(BitBtn3, 2, 1);
  grid->addWidget(BitBtn4, 3, 0);
  grid->addWidget(BitBtn5, 3, 1);
  grid->addWidget(Button2, 4, 0);
  grid->addWidget(AdvGlowButton1, 4, 1);
  grid->addWidget(BitBtn1, 5, 0, 1, 2);
  SetCancelButton(BitBtn1);
  // Closes the dialog only on true. Slip_Copy returns false when the user should stay and correct
  // the number, while the A4 buttons close whatever the outcome, since A4_Copy returns nothing.
  const auto ends = [this](bool ok) {
    if (ok) SetModalResult(platform::mrOk);
  };
  connect(BitBtn2, &QAbstractButton::clicked, this, [this, ends] {
    A4_Copy(false, false, {});
    ends(true);
  });
  connect(BitBtn3, &QAbstractButton::clicked, this, [this, ends] {
    A4_Copy(true, false, {});
    ends(true);
  });
  connect(BitBtn4, &QAbstractButton::clicked, this, [this, ends] { ends(Slip_Copy(true)); });
  connect(BitBtn5, &QAbstractButton::clicked, this, [this, ends] { ends(Slip_Copy(false)); });
  connect(Button2, &QAbstractButton::clicked, this, [this] { Button2Click(); });
  connect(AdvGlowButton1, &QAbstractButton::clicked, this, [this] { AdvGlowButton1Click(); });
  connect(BitBtn1, &QAbstractButton::clicked, this, [this] { SetModalResult(platform::mrCancel); });
  // Enter in the number field acts as a click on the A4 preview.
  connect(InvEdit, &QLineEdit::returnPressed, BitBtn2, &QAbstractButton::click);
}

void TPrintInvForm::FormShow() {
  // Names the field the key pad works on; the form name is added only when the till is set to show
  // the pad.
  KeyPad_CompName = "InvEdit";
  if (MainForm && MainForm->ShowKeyPad) KeyPad_FormName = "PrintInvForm";
  InvEdit->setFocus();
}

void TPrintInvForm::FormClose() {
  if (KeyPadF) KeyPadF->close();
}

bool TPrintInvForm::eventFilter(QObject* watched, QEvent* event) {
  // Coming back to the field names it as the key pad's target again. The event is still passed on
  // below, so normal focus handling goes on.
  if (watched == InvEdit && event->type() == QEvent::FocusIn) KeyPad_CompName = "InvEdit";
  return Form::eventFilter(watched, event);
}

void TPrintInvForm::NotFound(const QString& number) {
  platform::MessageDlg("Invoice " + number + " does not exists", platform::MsgType::Information, platform::mbOK);
}

// Checks the number, then leaves the choice between preview, print and export to the hook, which
// receives the flags unchanged. Failures are shown here and not returned, so a caller that needs
// the file has to look for it on disk.
void TPrintInvForm::A4_Copy(bool pPrint, bool pExport, const QString& pFileName) {
  const QString number = InvEdit->text().trimmed();
  if (number.isEmpty()) return;
  try {
    if (!reprint::StoredSaleExists(reprint::Db(), number)) {
      NotFound(number);
      return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (MainForm) MainForm->RefreshAllTables();
    if (TReprintHooks::A4_Reprint) TReprintHooks::A4_Reprint(number.toInt(), pPrint, pExport, pFileName, "Copy");
  } catch (const std::exception& e) {
    dmDBConnection->QueltoDBConnection.DropIfLost();
    platform::ShowMessage("The invoice could not be printed. Please try again.\n" + QString::fromUtf8(e.what()));
  }
  // Placed after the try block so that it runs on success and after a caught error. The test
  // covers an error raised before the wait cursor was set.
  if (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

// The result says whether the dialog may close, not whether a slip was printed: an empty number or
// a caught error gives true, an unknown sale or a refused user gives false.
bool TPrintInvForm::Slip_Copy(bool pPreview) {
  const QString number = InvEdit->text().trimmed();
  if (number.isEmpty() || !CashForm) return true;
  try {
    if (!reprint::StoredSaleExists(reprint::Db(), number)) {
      NotFound(number);
      return false;
    }
    const int id = number.toInt();
    TCashForm& cash = *CashForm;
    reprint::LoadOnSalesScreen(cash, id);
    // A missing main form counts as a refusal, which is why the code below uses MainForm without
    // testing it again.
    if (!MainForm || !MainForm->CheckAccess(59, MainForm->The_UserID, true)) {
      platform::ShowMessage("You are not allowed to print this order");
      return false;
    }
    if (cash.gCreditDetails.CreditFlag) {
      QSqlQuery q = ExecSql(reprint::Db(), "select first 1 LINKTOOTID from PRODUCTCREDIT where OPENTABLEID = ?", {id});
      // Zero stands for "no linked sale", whether the row is absent or its field is empty, and the
      // credit date is then left alone.
      const int link = q.next() ? q.value(0).toInt() : 0;
      if (link != 0) MainForm->SetCreditDate(link);
    }
    QStringList customer;
    if (cash.gCreditDetails.CreditFlag && cash.gCreditDetails.CreditLink_OTID != 0)
      customer << MainForm->GetCreditDetailStr();
    // The second pPreview is the withPayments argument: the preview is made with payments, the
    // printed slip without.
    reprint::SlipCopy(cash, reprint::CopyHeading(cash), pPreview, pPreview, {}, customer);
  } catch (const std::exception& e) {
    dmDBConnection->QueltoDBConnection.DropIfLost();
    platform::ShowMessage("The slip could not be printed. Please try again.\n" + QString::fromUtf8(e.what()));
  }
  return true;
}

namespace {

// The send dialog preset with the linked client's address; nullopt when cancelled.
struct RSendAnswer {
  QString Email, Comment;
  bool CopyToMe = false;
};

std::optional<RSendAnswer> AskSend(QWidget* owner, const reprint::RSaleClient& client) {
  TfrmSendInvoice send(owner);
  // The address field is preset only when client details were found; otherwise the user has to
  // type one.
  if (client.Found) send.edtEmail->setText(client.Email);
  if (send.ShowModal() != platform::mrOk) return std::nullopt;
  // The address is trimmed, so one made of spaces comes back empty and can be tested with isEmpty.
  return RSendAnswer{send.edtEmail->text().trimmed(), send.mEmailNote->toPlainText(),
                     send.cbIncludeMeInMail->isChecked()};
}

void Send(const QString& file, const QString& address, const QString& name, const QString& clientId,
          const RSendAnswer& answer, const QString& number) {
  // Mailing is supplied by a hook; without it the user is told so and nothing is sent.
  if (!TSaleDocumentHooks::SendInv_Email) {
    TMainForm::ScreenNotAvailable("Send invoice");
    return;
  }
  tender::RInvoiceMail mail;
  mail.File = file;
  mail.Address = address;
  mail.ClientName = name;
  mail.ClientId = clientId;
  mail.Comment = answer.Comment;
  mail.InvoiceId = number;
  mail.InvoiceDate = platform::Clock::Now();
  mail.AmountDue = platform::Currency();
  mail.CopyToSender = answer.CopyToMe;
  TSaleDocumentHooks::SendInv_Email(mail);
}

// Applies the same int conversion as the later lookups, so a number that passes here converts
// there as well.
bool IsNumber(const QString& text) {
  bool ok = false;
  text.toInt(&ok);
  return ok;
}

}  // namespace

void TPrintInvForm::Button2Click() {
  const QString number = InvEdit->text().trimmed();
  if (number.isEmpty() || !IsNumber(number)) {
    platform::ShowMessage("Please enter invoice number");
    return;
  }
  try {
    const QString home = MainForm ? MainForm->theApplocation : QString();
    const QString file = tender::InvoiceName(home, number, reprint::Company());
    QFile::remove(file);  // an older copy must not go out in place of this one
    // Exports the A4 copy to the file before the send dialog opens. A4_Copy reports its own errors
    // and returns nothing, so the file's existence, tested further down, is the proof that it
    // worked. Removing the old file first is what makes that test valid.
    A4_Copy(true, true, file);
    const reprint::RSaleClient client = reprint::SaleClient(reprint::Db(), number.toInt());
    // A sale tied to a client whose details are missing ends here without a mail; a sale with no
    // client at all goes on, and the user types the address.
    if (client.Linked && !client.Found) {
      SetModalResult(platform::mrCancel);
      return;
    }
    const std::optional<RSendAnswer> answer = AskSend(this, client);
    if (answer) {
      // Nothing goes out without the document: a sale that could not be found wrote no file.
      if (!QFileInfo::exists(file)) platform::ShowMessage("Invoice " + number + " could not be sent: it has no document.");
      else
        Send(file, answer->Email, client.Found ? client.Name : QStringLiteral("Your invoice"),
             client.Found ? QString::number(client.ClientID) : QString(), *answer, number);
    }
  } catch (const std::exception& e) {
    dmDBConnection->QueltoDBConnection.DropIfLost();
    platform::ShowMessage("The invoice could not be sent. Please try again.\n" + QString::fromUtf8(e.what()));
  }
  // Reached after sending, after a cancelled send dialog and after a caught error alike, so
  // mrCancel tells the opener nothing about the mail. Only an invalid number keeps the dialog
  // open.
  SetModalResult(platform::mrCancel);
}

// Asks for the address before touching the sale, the reverse of the A4 mail, because making the
// slip loads the sale onto the sales screen. A cancelled dialog or an empty address therefore
// leaves that screen as it was.
void TPrintInvForm::AdvGlowButton1Click() {
  const QString number = InvEdit->text().trimmed();
  if (number.isEmpty() || !IsNumber(number)) {
    platform::ShowMessage("Please enter invoice number");
    return;
  }
  try {
    const reprint::RSaleClient client = reprint::SaleClient(reprint::Db(), number.toInt());
    const std::optional<RSendAnswer> answer = AskSend(this, client);
    if (answer && !answer->Email.isEmpty()) {
      if (!reprint::StoredSaleExists(reprint::Db(), number)) {
        NotFound(number);
        // Leaves the dialog open so that another number can be entered; the refusal below does the
        // same.
        return;
      }
      TCashForm& cash = *CashForm;
      reprint::LoadOnSalesScreen(cash, number.toInt());
      if (!MainForm || !MainForm->CheckAccess(59, MainForm->The_UserID, true)) {
        platform::ShowMessage("You are not allowed to print this order");
        return;
      }
      const QString file = tender::InvoiceName(MainForm->theApplocation, number, reprint::Company());
      // The file name makes SlipCopy export, so the preview flag has no effect and the print
      // counter stays as it is. Payments are left off this copy.
      reprint::SlipCopy(cash, reprint::CopyHeading(cash, {}), true, false, file);
      Send(file, answer->Email, client.Found ? client.Name : QStringLiteral("Your invoice"),
           client.Linked ? QString::number(client.ClientID) : QString(), *answer, number);
    }
  } catch (const std::exception& e) {
    dmDBConnection->QueltoDBConnection.DropIfLost();
    platform::ShowMessage("The slip could not be sent. Please try again.\n" + QString::fromUtf8(e.what()));
  }
  SetModalResult(platform::mrCancel);
}
