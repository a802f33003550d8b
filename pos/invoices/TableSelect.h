#pragma once
// The detail of one sale of the invoice browser: its payments (with the tip a card over-tender gave back
// as cash), its sold lines (stock now, removals), its kitchen orders, and the texts that name its client,
// branch and sales rep and tell whether products of it were credited or removed. Read from both sets of
// sale tables; nothing is written.

#include <QtCore/QString>
#include <QtSql/QSqlDatabase>
#include <functional>

#include "platform/Currency.h"
#include "pos/core/DBGrid.h"

namespace invoices {

struct TTransactionDetail {
  TClientDataSet Payments;  // PayMentQuery
  TClientDataSet Lines;     // SLinkOTIDQ
  TClientDataSet Orders;    // ORDERS of the sale
  int OpenTableID = 0;
  platform::Currency TableTot;
  QString TotalText = QStringLiteral("0.00");
  QString PayLabel = QStringLiteral("Payment");
  QString GroupCaption;
  QString AccLabel;      // the client
  QString BranchLabel;   // "Branch: ..."
  QString RepLabel;      // "Sales Rep: ..."
  QString CreditLabel;   // "Products Credited Inv No ...", "Credit for Inv No ...", "Credited"
  QString RemovalLabel;  // "Products Removed", "NO Products Removed"

  // The payment and line panes emptied (a new list is on its way).
  void ClearPanes();
};

// Fills a detail for the sale of a list row. A sale id of 0 (an empty list) sets the total to 0.00 and
// leaves the panes as they were. `step` is told after each stage (four of them).
class TableSelect {
public:
  explicit TableSelect(TTransactionDetail& detail) : fDetail(detail) {}
  void Run(const QSqlDatabase& db, int openTableId, platform::Currency total,
           const std::function<void()>& step = {});

private:
  void ReadClient(const QSqlDatabase& db, int openTableId);
  void ReadCredits(const QSqlDatabase& db, int openTableId);
  void ReadRemovals(const QSqlDatabase& db, int openTableId);
  TTransactionDetail& fDetail;
};

// " Cases 2.50" for 30 of a product packed 12 a case, when the A4 invoice shows case counts; "" otherwise
// (also for a product without a case size).
QString CaseCountText(const QSqlDatabase& db, bool showCase, double quantity, int productId);

// The ZRA tax class column of a line of the A4 invoice: "" without the ZRA link, else the class of the
// line's VAT type ("A" when it has none), three characters wide.
QString ZRAVatTypeColumn(bool zraActive, const QString& vatRate);

// Runs a named query of the data modules with its parameters given by name.
QSqlQuery ExecNamedQuery(const QSqlDatabase& db, const char* module, const char* name,
                         const QList<QPair<QString, QVariant>>& params);

}  // namespace invoices
