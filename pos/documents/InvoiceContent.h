#pragma once
// The two invoices of the open sale: the continuous-paper invoice filled one page at a time and the A4
// invoice filled whole. Only the layouts' controls are filled here; the document printer adds its blocks
// (order number, addressee, reference, footer) and prints.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtSql/QSqlDatabase>
#include <functional>

class TOpenSale;
class TInvoiceR;
class TinvoiceA4;

namespace platform {
class Registry;
}

// What the invoices need of the main form.
struct RInvoicePorts {
  QString CompanyName;   // company-information field "Company"
  QString AppLocation;   // the program folder; the A4 footer is its "files/InvA4Comment.Txt"
  bool ZAR_Active = false;
  bool FIRS_Active = false;
  // The ZRA tax class of a VAT type; "A" when unset.
  std::function<QString(const QString& vatRate)> ZRA_GetVATType;
  // The company letterhead for the A4 invoice (`LoadMyAddress1` with the company name).
  std::function<QStringList()> Letterhead;
  // The sales screen's page trail (`Set_LastPageNum`), reset on page 1.
  std::function<void(int page)> Set_LastPageNum;
};

// The letterhead lines: the name when asked, registration and VAT numbers, licences, the address chosen
// by "MyAdd" of "Statement", and telephone, fax, cell and e-mail as that section allows.
QStringList LoadMyAddress1(const std::function<QString(const QString& field)>& compInfo,
                           const platform::Registry& registry, bool withName, bool zraActive);
// The same with the company's second address: "PhysicalAddress2", "Building2", "CityPH2", "PostalCodePH2",
// "Tel2" and "Fax2" in place of the first set's (the postal address has one set only).
QStringList LoadMyAddress2(const std::function<QString(const QString& field)>& compInfo,
                           const platform::Registry& registry, bool withName, bool zraActive);

// The delivery block of an account sale: with branch -1 `memo` stays as it is; otherwise it is emptied and
// gets the branch's name, building, street, city, postal code, telephone and fax (those not empty) and, when
// the sales rep is a user, an empty line and "Sales Agency: " with the rep's first name. A database error
// is logged and `memo` keeps what it got so far.
void LoadBranchDeliveryAddress(const QSqlDatabase& db, QStringList& memo, int branchId, int repId);

// The tax-authority signature block of the A4 layout: the QR code's text and the captioned values.
struct RA4TaxBlock {
  QString QrCode, SdcId, Signature, ReceiptNo, InternalData, MrcNo, DeviceDate;  // DeviceDate: fourteen digits
};
void SetA4TaxBlock(TinvoiceA4& inv, const RA4TaxBlock& block);

// The A4 layout's logo by "ShowLogo", "PicWidth", "PicHeight" and "LogoLoc" of "Statement": hidden when
// off or without a file; a picture that cannot be loaded is reported ("Logo could not be loaded") and the
// logo stays empty.
void SetA4Logo(TinvoiceA4& inv, const platform::Registry& registry);

// Pages of the continuous invoice: ProdNum := the lines with a quantity; a page per PerPage lines. With
// PerPage 0 or less every line goes on one page.
int GetPageNum(const TOpenSale& sale, int PerPage, int& ProdNum);

class TInvoiceContent {
public:
  explicit TInvoiceContent(const TOpenSale& sale, RInvoicePorts ports = {}) : fSale(sale), Ports(std::move(ports)) {}

  // Page PageNum of Pages: the AddToPage printable lines after PosNum (-1 before the first; advanced by
  // AddToPage), the header and the sale's totals; page length and top margin in millimetres.
  void MakeInvoice(TInvoiceR& inv, int PageNum, int Pages, int& PosNum, int AddToPage, double PageLength);
  void MakeInvoice(TInvoiceR& inv, int PageNum, int Pages, int& PosNum, int AddToPage, double PageLength,
                   const platform::Registry& registry);
  // The whole A4 invoice. A logo that cannot be loaded is reported and left out.
  void MakeInvoice_A4(TinvoiceA4& inv);
  void MakeInvoice_A4(TinvoiceA4& inv, const platform::Registry& registry);

  // The line's ZRA tax code padded to three characters plus blanks; empty without ZRA.
  QString GetZRATaxCode(int index) const;
  // " Cases " and quantity / case size when cases are shown and the line has a case size.
  QString GetCaseText(int index) const;

private:
  const TOpenSale& fSale;

public:
  RInvoicePorts Ports;
};
