#pragma once
// "Reprint": one stored sale again by its number, as an A4 copy or a till slip, previewed, printed or
// e-mailed as a PDF. The copy is rebuilt from the stored sale, not from a stored image.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtSql/QSqlDatabase>
#include <QtWidgets/QLineEdit>
#include <functional>
#include <optional>

#include "platform/Form.h"
#include "pos/core/GlowButton.h"

namespace platform {
class PreparedReport;
}
class TCashForm;

namespace reprint {

// True when the number names a sale of OPENTABLETEMP or OPENTABEL; a text that is not a number names none.
bool StoredSaleExists(const QSqlDatabase& db, const QString& number);

// The client that CLIENTTRANS links a sale to.
struct RSaleClient {
  bool Linked = false;  // a CLIENTTRANS row exists
  bool Found = false;   // its client is in CLIENTDETAILS
  int ClientID = 0;
  QString OrderNumber;
  QString Email;
  QString Name;  // COMPANY + " " + FIRSTNAME, trimmed
};
RSaleClient SaleClient(const QSqlDatabase& db, int openTableId);

// Puts a stored sale on the sales screen as the reopen does (lines, totals, credit flag and client),
// without the reopen's checks and without making it open again.
void LoadOnSalesScreen(TCashForm& cash, int openTableId);

// "COPY TAX CREDIT NOTE" for a credit note, else "COPY " and the invoice heading.
QString CopyHeading(const TCashForm& cash, const QString& prefix = QStringLiteral("Copy"));

// The printer of a role ("slip_p", "inv_p") among the till's printers; nullopt when none is set.
std::optional<QString> RolePrinter(const QString& role);
// The printers installed on this till (the main form's list when a test set one).
QStringList InstalledPrinterNames();
// Without any printer to print on, asks whether to keep the document (`what`: "slip", "invoice") as a PDF
// file instead, and saves it where the cashier chooses (`fileName` proposed in the documents folder).
void OfferPdf(const platform::PreparedReport& pages, const QString& what, const QString& fileName);
// Through the sale documents' print and preview hooks when a test set them, else the report engine.
void PrintPages(const platform::PreparedReport& pages, const QString& printer, int copies, const QString& title);
void PreviewPages(const platform::PreparedReport& pages);
// Counts one print of the sale in PRINTCOUNT and commits; a failure is logged, never shown.
void CountPrint(int openTableId);

// The slip copy of the sale on the sales screen: previewed (with its payments) or printed on the slip
// printer (without), or only written as a PDF to `pdfFile` when one is given.
void SlipCopy(TCashForm& cash, const QString& heading, bool preview, bool withPayments,
              const QString& pdfFile = {}, const QStringList& customer = {});

}  // namespace reprint

// The A4 copy, through the invoice browser (invoices::BrowserA4Reprint) unless a test sets another.
// print and exportPdf both: the PDF file only.
struct TReprintHooks {
  static std::function<void(int openTableId, bool print, bool exportPdf, const QString& fileName,
                            const QString& prefix)>
      A4_Reprint;
};

class TPrintInvForm : public platform::Form {
  Q_OBJECT
public:
  explicit TPrintInvForm(QWidget* owner = nullptr);

  QLineEdit* InvEdit;             // "Invoice no"
  TAdvGlowButton* BitBtn2;        // "A4 &Preview"
  TAdvGlowButton* BitBtn3;        // "A4 &Print"
  TAdvGlowButton* BitBtn4;        // "Slip Preview"
  TAdvGlowButton* BitBtn5;        // "Slip Print"
  TAdvGlowButton* Button2;        // "...email A4"
  TAdvGlowButton* AdvGlowButton1; // "...email Slip"
  TAdvGlowButton* BitBtn1;        // close

  void A4_Copy(bool pPrint, bool pExport, const QString& pFileName);
  // False when the copy was refused (unknown number, no right); the dialog then stays open.
  bool Slip_Copy(bool pPreview);
  void Button2Click();
  void AdvGlowButton1Click();

protected:
  void FormShow() override;
  void FormClose() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void NotFound(const QString& number);
};
