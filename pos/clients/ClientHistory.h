#pragma once
// What clients buy: the sales summary of every client, the sold lines of one or all clients' invoices
// and their notes, each read from the permanent and the current-period tables alike.

#include <QtCore/QDateTime>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlQuery>
#include <vector>

#include "platform/Currency.h"

namespace clients {

using platform::Currency;

struct RSalesSummaryRow {
  int ClientID = 0;
  QString Client, Cell;
  QDate RegisterDate;
  int Months = 0;
  Currency TotalSpend;
  int TotalInvoices = 0;
  Currency AvgMonthSpend, AvgBasket;
  QDateTime LastInvoice;
  Currency SpendForDate;
  int NoOfInvoices = 0;
  Currency TotalVouchers;
  double VoucherCount = 0;
};

// Whole months from pFrom to pTo (0 without a start date or when it lies ahead).
int WholeMonths(const QDate& pFrom, const QDate& pTo);

// Every client whose all-time spend ("closed" less "credit") is not 0, highest spend first; the period
// figures count invoices stamped from pStart to pEnd; vouchers are the lines of products whose invoice
// description is pVoucherDesc.
std::vector<RSalesSummaryRow> LoadSalesSummary(const QSqlDatabase& db, const QDateTime& pStart, const QDateTime& pEnd,
                                               const QString& pVoucherDesc, const QDate& pToday);
QStringList SalesSummaryTitles();

// The sold lines of the client's invoices (every client with pAll), by client name, newest invoice first,
// then product name. Columns: CLIENT, OPENTABLEDATE, QUANTITY, PRODUCTNAME, CATEGORIE, RETAILPRICE,
// COSTPRICE, DISC, OPENTABLEID, CELL, TEL, TYPEOFBUSINESS, SALESREP, PRODUCTSSOLDID.
QSqlQuery ProductHistoryQuery(const QSqlDatabase& db, int pClientID, bool pAll);
// The client's notes (every client's with pAll), newest first: CLIENT, CN_DATECREATED, ACCNUMBER, SYSTEMID,
// CN_NOTE.
QSqlQuery ClientNotesQuery(const QSqlDatabase& db, int pClientID, bool pAll);

// Renames the sold product in both sale tables and stamps its invoice's LASTUPDATE, as one unit.
void RenameSoldProduct(int pProductsSoldID, int pOpenTableID, const QString& pName, const QDateTime& pNow);

}  // namespace clients
