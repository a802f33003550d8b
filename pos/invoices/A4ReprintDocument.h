#pragma once
// The A4 copy of a stored sale: what is read of it (the browser's row, its lines and payments, the
// tax-authority receipt, the client, the customer text, the credited invoice, the company) and the pure
// builder that fills the A4 layout from those rows and the settings, without a printer or a database.

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtSql/QSqlDatabase>
#include <optional>

#include "platform/Currency.h"

class TClientDataSet;
class TinvoiceA4;
namespace platform {
class Registry;
}

namespace invoices {

struct TTransactionDetail;

// The browser's row of the sale.
struct RA4SaleHeader {
  int OpentableID = 0;
  QString FirstName;  // who made the sale
  QDate OpenTableDate;
  QString Comment;    // the document state: "open", "closed", "quote", "pfinv", "laybuy", "credit", ...
  platform::Currency Total, Discounted, TableVAT, TAX1, SERVICECHARGE;
  QString EXR_SYMBOL;
  QString EXR_RATE;  // as stored; empty when null
  QString EP_DEST_COUNTRY;
};

// A sold line, with what the services say of it.
struct RA4SoldLine {
  int ProductID = 0;
  double Weight = 0;
  double Quantity = 0;
  QString QuantityText;  // the quantity as stored
  QString VatInc;        // "yes" when the price includes VAT
  QString VATRate;       // "exempted" for exempt lines
  platform::Currency Total, RetailPrice;
  QString InvDescription;
  double Disc = 0;
  QString Unit;
  QString StockCode;  // the product's item code, empty without one
  QString CaseText;   // " Cases 2.50", empty when case counts are off
  QString ZRAClass;   // the three-character tax class while ZRA is active
};

// The newest tax-authority receipt row of the sale.
struct RA4TaxReceipt {
  QString Uid1, Uid2, Uid3, Uid4, Uid5, QrCode, IntegratorDate, Message;
};

// CLIENTTRANS and CLIENTDETAILS of the sale.
struct RA4Client {
  bool Linked = false;  // a CLIENTTRANS row
  bool Found = false;   // its CLIENTDETAILS row
  int ClientID = 0, BranchID = -1, RepID = -1;
  QString OrderNumber;
  QString Company, Initials, LastName;
  int ViewAddress = 0;
  QString PostalAddress, CityPA, PostalCodePA, PhysicalAddress, Building, CityPH, PostalCodePH;
  QString Tel, Cell, Fax, Email, CoRegNo, AccNumber, VATRegNo, LiquorLicense;
  QStringList DeliveryAddress;  // the branch's delivery address and sales agency
};

struct RA4ReprintData {
  RA4SaleHeader Header;
  QList<RA4SoldLine> Lines;  // in the order of the line list
  QStringList WaysOfPayment;  // of the payment rows, in their order
  std::optional<RA4TaxReceipt> TaxReceipt;
  RA4Client Client;
  std::optional<QString> CustomerDetails;  // SLIPDETAILS of a cash sale
  int CreditLinkOTID = 0;                  // the invoice a credit note credits; 0 when none
  QDate CreditedInvoiceDate;
  QString VATReg;          // company information "VATReg"
  QStringList Letterhead;  // the company letterhead, its name first
};

struct RA4ReprintSettings {
  bool FIRS_Active = false, ZAR_Active = false;
  double Vat = 15.0 / 115.0;  // the VAT share of a VAT-inclusive amount
  double Per_Vat = 15, Per_Tax = 0, Per_Tax2 = 0;
  QString AppLocation;      // the program folder
  QString CurrencySymbol;   // the program's
  QString InvoiceHeader = QStringLiteral("TAX INVOICE");
  bool InvA4PriceIncl = false;
  bool A4Disc = true;

  // The "Statement" values and the invoice heading from the registry; the rest from the main form.
  static RA4ReprintSettings Read(const platform::Registry& registry);
};

// Reads the sale of the browser's current row: `list` holds the row, `detail` its lines and payments.
RA4ReprintData ReadA4ReprintData(const QSqlDatabase& db, const TClientDataSet& list, const TTransactionDetail& detail,
                                 const RA4ReprintSettings& settings);

// Fills the layout for the sale; `prefix` goes before the heading ("Copy" from the till's reprint). The
// logo follows "ShowLogo", "PicWidth", "PicHeight" and "LogoLoc" of `registry`.
void A4ReprintDocument(const RA4ReprintData& data, const RA4ReprintSettings& settings, const QString& prefix,
                       const platform::Registry& registry, TinvoiceA4& inv);

}  // namespace invoices
