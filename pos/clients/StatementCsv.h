#pragma once
// "Export Statement": one client's statement as the receiver's comma-separated file: a header with the
// supplier code, the statement account number and the company code, a column line, then one line per
// invoice, credit note, payment and discount. Windows-1252 with CR LF, no quoting: every text field is
// cleaned of commas so that no field shifts, and amounts are written with "." whatever the locale.

#include <QtCore/QByteArray>
#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <vector>

#include "platform/Currency.h"
#include "pos/clients/ClientLedger.h"

namespace clients {

struct RStatementExport {
  QString CompanyName, CompanyCode, SupplierCode, StatementAccNum;
  QDate StatementDate;
  Currency ClosingBalance;
};

// Every comma removed, blanks trimmed.
QString StripCommas(const QString& text);
// "INV" for "debit", otherwise "CRN"; any letter case.
QString DocType(const QString& pStatus);
// "PMT" for "credit", otherwise "ADJ"; any letter case.
QString PayType(const QString& pKind);
// "debit" gives the absolute value, any other kind minus it; the stored sign never matters.
Currency SignedAmount(Currency pAmount, const QString& pKind);
// The shortest text of the amount with up to four decimals and a point: 1250, 99.5, -12.75.
QString CsvAmount(Currency pAmount);

// The file's lines, header first; voided sales are left out.
QStringList StatementCsvLines(const RStatementExport& e, const std::vector<RTransRow>& pTrans,
                              const std::vector<RPaymentRow>& pPayments);
// The lines in Windows-1252, each ended by CR LF.
QByteArray StatementCsvBytes(const QStringList& lines);

}  // namespace clients
