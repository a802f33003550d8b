#pragma once
// The creditors' period lists: every supplier invoice and credit note of a period (lines grouped) with
// every supplier payment of it, as a running balance for the CSV export or grouped by supplier with
// debit and credit columns for the balance report. Nothing here writes to the store.
#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtSql/QSqlDatabase>
#include <vector>

#include "platform/Currency.h"
#include "platform/Report.h"

class TClientDataSet;

namespace purchasing {

// One row of the period: an invoice, a credit note or a payment.
struct RCreditorRow {
  QString InvoiceNo;  // a payment's reference
  QDate DateReceived;
  QDateTime Received;  // with its time, for the order
  QString CompanyName, CreditNote, LinkToInvNo;  // a payment: "yes" when paid, "no" received; "payment"
  platform::Currency Total, Vat, TotInc;
  int SupplierID = 0;
  QString TranType;  // "invoice", "credit note" or "payment"
  platform::Currency Balance, Debit, Credit;
};

// The rows of the period by date then number, with the running balance (a "yes" row counts against it).
std::vector<RCreditorRow> GoodsForDate(const QSqlDatabase& db, const QDate& pStart, const QDate& pEnd);
// The rows by supplier then date: TotInc negative for "yes" rows, Debit the "no" rows' TotInc, Credit the
// others' positive TotInc.
std::vector<RCreditorRow> GoodsForDate_Rep(const QSqlDatabase& db, const QDate& pStart, const QDate& pEnd);

// The data-set field names of GoodsForDate, in order (upper-cased they head the CSV).
extern const QStringList kGoodsForDateFields;
// The export's lines: the field names upper-cased, then one line per row, each "," and ";" in a value
// made a space.
QStringList CreditorListLines(const std::vector<RCreditorRow>& pRows);
// "CreditorList_" + DDMMYYYY_HHMMSS + ".csv".
QString CreditorListFileName(const QDateTime& pNow);

// "Supplier Balance Summary" of the rows of GoodsForDate_Rep, with pPeriod as its period text.
platform::PreparedReport BalanceForPeriodReport(const std::vector<RCreditorRow>& pRows, const QString& pPeriod);

}  // namespace purchasing
