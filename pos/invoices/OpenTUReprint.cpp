// The A4 copy of the browser's selected sale: rebuilt from the stored rows, previewed, printed on the
// printer of the role "inv_p" (and counted), or saved as a PDF; and the browser's "Print" menu.
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenuBar>

#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "platform/WaitCursor.h"
#include "pos/core/MainUnit.h"
#include "pos/documents/InvoiceA4U.h"
#include "pos/documents/ReprintU.h"
#include "pos/documents/StatementCommentU.h"
#include "pos/invoices/A4ReprintDocument.h"
#include "pos/invoices/OpenTU.h"
#include "pos/invoices/TableSelect.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace {

// A platform::Exception carries its message as a QString, which is taken as it stands; for other
// exceptions the bytes of what() are read as UTF-8.
QString ErrorText(const std::exception& e) {
  if (const auto* p = dynamic_cast<const platform::Exception*>(&e)) return p->Message();
  return QString::fromUtf8(e.what());
}

// Called by the handlers that follow database work, before they show their message; the test lets
// them run without the connection module.
void DropIfLost() {
  if (dmDBConnection) dmDBConnection->QueltoDBConnection.DropIfLost();
}

// The browser's save dialog: "Invoice" as the name, PDF files.
QString AskPdfFile() {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  QString file = platform::Dialogs::Instance().SaveFileName("Save the invoice", QDir(folder).filePath("Invoice.pdf"),
                                                            "PDF files (*.PDF)");
  // A name without a suffix gets one: "Sale" becomes "Sale.pdf", while "Sale.txt" stays. An empty
  // name must stay empty, because A4_Reprint takes it as no file chosen.
  if (!file.isEmpty() && QFileInfo(file).suffix().isEmpty()) file += ".pdf";
  return file;
}

void Print(const platform::PreparedReport& pages, int sale) {
  // No printer at all: offer the document as a file instead (a PDF is no print, so nothing is counted).
  if (reprint::InstalledPrinterNames().isEmpty()) {
    reprint::OfferPdf(pages, "invoice", "Invoice " + QString::number(sale) + ".pdf");
    return;
  }
  // Without an invoice printer of its own the copy goes to the default printer.
  const QString printer = reprint::RolePrinter("inv_p").value_or(QString());
  try {
    reprint::PrintPages(pages, printer, 1, pages.jobTitle);
  } catch (const std::exception& e) {
    platform::MessageDlg("The invoice could not be printed: " + ErrorText(e), platform::MsgType::Error, platform::mbOK);
    return;
  }
  if (!MainForm) return;
  // Counting has a handler of its own because the copy is already printed by now: an error passed
  // on to A4_Reprint would be reported as an invoice that could not be made.
  try {
    MainForm->UpdatePrintCounter(sale, "PRINTCOUNT");
  } catch (const std::exception& e) {
    DropIfLost();
    platform::ShowMessage("The invoice was printed, but its print count could not be saved: " + ErrorText(e));
  }
}

}  // namespace

void TOpenTForm::BuildPrintMenu() {
  QMenu* print = MainMenu->addMenu("Print");
  QMenu* preview = print->addMenu("Preview");
  A4invoice2 = preview->addAction("A4 invoice");
  A4invoice2->setObjectName("A4invoice2");
  Printoptions1 = print->addAction("Print options");
  Printoptions1->setObjectName("Printoptions1");
  connect(A4invoice2, &QAction::triggered, this, [this] { A4invoice2Click(); });
  connect(Printoptions1, &QAction::triggered, this, [this] { Printoptions1Click(); });
}

void TOpenTForm::A4invoice2Click() { A4_Reprint(false, false, {}); }

void TOpenTForm::Printoptions1Click() { documents::ShowPrintOptions(this); }

// PrintFlag decides first: false previews, whatever pExport says. With PrintFlag true, pExport
// false prints and pExport true saves a PDF. Errors end here in a message and do not reach the
// caller.
void TOpenTForm::A4_Reprint(bool PrintFlag, bool pExport, const QString& pPrefix) {
  try {
    const int sale = State.CurrentOpenTableID();
    if (State.List.IsEmpty() || sale == 0) return;
    const QSqlDatabase db = invoices::TBrowserState::Db();
    // State.Detail is filled for this sale before ShowDetail and ReadA4ReprintData use it; run
    // later, the copy would be built from whatever detail was loaded before.
    invoices::TableSelect(State.Detail)
        .Run(db, sale, platform::Currency::FromVariant(State.List.FieldValue("TOTAL")));
    ShowDetail();
    // An export skips this test and takes the current sale even when several rows are selected.
    if (!pExport && DBGrid1->SelectedRows.size() >= 2) {
      platform::MessageDlg("Please select only one invoice to preview", platform::MsgType::Information,
                           platform::mbOK);
      return;
    }
    // Declared outside the block so that the pages outlive the report form that made them, while
    // the wait cursor ends before a preview or a file dialog opens.
    std::optional<platform::PreparedReport> pages;
    {
      platform::WaitCursor hourglass;
      const platform::Registry registry;
      const invoices::RA4ReprintSettings settings = invoices::RA4ReprintSettings::Read(registry);
      const invoices::RA4ReprintData data = invoices::ReadA4ReprintData(db, State.List, State.Detail, settings);
      TinvoiceA4 inv;
      invoices::A4ReprintDocument(data, settings, pPrefix, registry, inv);
      pages = inv.Prepare();
      // Print hands this title to the printer, so it is carried over from the report form.
      pages->jobTitle = inv.QuickRep.jobTitle;
    }
    if (!PrintFlag) {
      reprint::PreviewPages(*pages);
    } else if (!pExport) {
      Print(*pages, sale);
    } else {
      // A name preset by BrowserA4Reprint is used without asking.
      const QString file = pFileName.isEmpty() ? AskPdfFile() : pFileName;
      if (file.isEmpty()) return;
      QDir().mkpath(QFileInfo(file).absolutePath());
      pages->SavePdf(file);
    }
  } catch (const std::exception& e) {
    DropIfLost();
    platform::MessageDlg("The invoice could not be made. Please try again.\n" + ErrorText(e), platform::MsgType::Error,
                         platform::mbOK);
  }
}

namespace invoices {

// Works through a local browser form: LocateInv has to find the sale first, and pFileName has to
// be set before A4_Reprint reads it. A sale that is not found ends the call without a message from
// here.
void BrowserA4Reprint(int openTableId, bool print, bool exportPdf, const QString& fileName, const QString& prefix) {
  TOpenTForm browser;
  browser.INVEdit->setText(QString::number(openTableId));
  if (!browser.LocateInv()) return;
  browser.pFileName = fileName;
  browser.A4_Reprint(print, exportPdf, prefix);
}

}  // namespace invoices
