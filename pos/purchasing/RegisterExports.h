#pragma once
// The register's reports for an accounting package and for analysis: the purchasing report (one row per
// supplier, invoice and expense category) and the "GRV Items" lists by expense and product category. A
// credit note counts negative in each. Free of widgets; nothing here writes.
#include <QtCore/QDate>
#include <QtSql/QSqlDatabase>

class TClientDataSet;

namespace purchasing {

// Supplier, ACCNUMBER, InvDate, InvNo, GLCode, GLAccount, VAT (always 15), ExclVAT, TheVat, TotalIncVAt,
// creditnote over the lines whose invoice date lies in the period (both days included).
void PurchasingReport(const QSqlDatabase& db, const QDate& pStart, const QDate& pEnd, TClientDataSet& out);

// ExpenseCat, ProductName, Category ("NA" for a line without a product), CompanyName, Quantity, Total
// (cost x quantity) and VAT, each line's value to 2 decimals, summed per supplier, expense category, product
// and category; ordered by expense category, category and product.
void GRVItemsDetail(const QSqlDatabase& db, const QDate& pStart, const QDate& pEnd, TClientDataSet& out);
// ExpenseCat, Category, Quantity, Total and VAT summed per expense category and category.
void GRVItemsGroup(const QSqlDatabase& db, const QDate& pStart, const QDate& pEnd, TClientDataSet& out);

}  // namespace purchasing
