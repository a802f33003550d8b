#pragma once
// The PAY press's document steps: whether a document is printed and which, and the customer, payment,
// tax and footer texts of the slip (the slip layout's memos and the sale's gSlipInfo, line for line).

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace tender {

class TTenderModel;

// The client row the documents address (CLIENTDETAILS).
struct RClientCard {
  bool Found = false;
  QString Company, LastName, FirstName, PostalAddress, CityPA, PostalCodePA, Building, PhysicalAddress, CityPH,
      PostalCodePH, Tel, Cell, Fax, Email, CoRegNo, AccNumber, VATRegNo, LiquorLicense;
  int ViewAddress = 0;

  // Company, else last name and first name.
  QString Name() const;
  // The address lines: 0 postal when there is one, else physical; 1 postal; 2 physical. Empty parts are
  // left out.
  QStringList PostalLines() const;
  QStringList PhysicalLines() const;
  QStringList AddressLines() const;
};
RClientCard ReadClientCard(int clientId);

// Sets printFlag: without a question when printing is forced, else the cashier's answer.
void ReceiptChoice(TTenderModel& model);
// The document kind and its question, the customer block, the sales screen's summary and the payment
// block.
void DocumentKind(TTenderModel& model);
void SlipTextsBeforeSave(TTenderModel& model);
// The tax summary, registration numbers, licences, invoice number and the slip comment.
void SlipTextsAfterSave(TTenderModel& model);

}  // namespace tender
