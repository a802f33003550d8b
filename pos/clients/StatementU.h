#pragma once
// "STATEMENT": one client's A4 statement. Its account lines (the balance brought forward, then the
// payments, payouts and discounts received in the period), the period's documents, the comment and the
// ageing footer of the statement date. The content is built from the store without widgets; the report
// is laid out from it.

#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QImage>
#include <QtSql/QSqlDatabase>
#include <map>
#include <vector>

#include "platform/Currency.h"
#include "platform/Report.h"
#include "pos/clients/ClientLedger.h"
#include "pos/clients/ClientTotals.h"

namespace clients {

// What the address block of a statement needs of a client.
struct RStatementClient {
  int ClientID = 0;
  QString Company, Contact, VatRegNo;
  QString PostalAddress, CityPA, PostalCodePA;
  QString PhysicalAddress, Building, CityPH, PostalCodePH;
  int ViewAddress = 0;  // 0 auto, 1 postal, 2 physical
};
RStatementClient LoadStatementClient(const QSqlDatabase& db, int pClientID);

// "TO: " and the name, a blank line, the address the client asked for, and the VAT or TPIN number.
QStringList CustomerBlock(const RStatementClient& c, bool pZraActive);
// The three postal lines, or the physical ones (the building only when there is one).
QStringList Set_Postal(const RStatementClient& c);
QStringList Set_Address(const RStatementClient& c);

// One group of the period's payments: same received date, reference, kind and cash-book row.
struct RStatementPayment {
  QDate DateReceived;
  QString Reference, Payment;  // Payment: "debit" money received, otherwise paid out
  int TransactID = 0;
  Currency FromAccBalance, Amount, Discount;
};
// The client's payments received from pStart to pEnd inclusive, grouped, by received date. A payment
// from the account balance (no cash-book row) is money received.
std::vector<RStatementPayment> Statement_PaymentQ(const QSqlDatabase& db, int pClientID, const QDate& pStart,
                                                  const QDate& pEnd);

// Two decimals, no thousands separator, the locale's decimal point.
QString Fixed2(Currency c);
// Currency with two decimals, as the ageing boxes show it.
QString Money2(Currency c);

// The account lines: brought forward first, then a line per payment group and per discount.
RStatementLines AccountLines(Currency pBroughtForward, const std::vector<RStatementPayment>& pPayments);

// The document reference of a statement row: "WH.." numbers as they are, otherwise INV or CN and the number.
QString StatementRef(const RTransRow& r);

// Everything one statement prints.
struct RStatement {
  int ClientID = 0;
  QString DateCaption, DateText;  // "Statement date" and the date, or "For period" and the dates
  QString ForText;                // "For: " and the period start
  QStringList Customer, Letterhead, Comment;
  RStatementLines Lines;
  std::vector<RTransRow> Rows;
  std::map<int, QString> Branches;  // branch names by id
  RClientAgeing Ageing;
  bool ShowLogo = false;
  QImage Logo;
  double LogoWidth = 169, LogoHeight = 113;  // in pixels of the original's design, 96 per inch
};

// The names of every branch the rows name.
std::map<int, QString> BranchNames(const QSqlDatabase& db, const std::vector<RTransRow>& rows);
// The statement comment ("files/StateComment.Txt" of the program folder), empty when there is none.
QStringList StatementComment(const QString& pAppLocation);

platform::PreparedReport PrepareStatement(const RStatement& s);

}  // namespace clients
