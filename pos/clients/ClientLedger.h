#pragma once
// The account ledger as the accounts screen lists it: the sale documents charged to clients and the
// payments received, each list read in one statement, and the totals shown under the grids. No widgets.

#include <QtCore/QAbstractTableModel>
#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtSql/QSqlDatabase>
#include <vector>

#include "platform/Currency.h"

namespace clients {

using platform::Currency;

// One row of the transactions grid.
struct RTransRow {
  int OpenTableID = 0;
  Currency Total;
  QString Comment, Status;
  QDate Date;
  QDateTime Stamp;
  QString OrderNumber;
  int ClientID = 0;
  QString StInvRef, TableNumber;
  int TransactionID = 0, RepID = 0, BranchID = 0;
};

// Which transactions: all clients' of a period (leaving out voids), one client's of a period (every
// kind, or only "closed" and "credit" for a statement), one sale, or the sales a payment is linked to.
struct RTransQuery {
  enum TKind { AllClients, OneClient, Statement, Invoice, ForPayment } Kind = AllClients;
  QDate Start, End;
  int ID = 0;  // the client, the sale or the payment
};
std::vector<RTransRow> LoadTransactions(const QSqlDatabase& db, const RTransQuery& q);

// The document reference: a wholesale document's table number, otherwise the sale's number.
QString StInvRef(const QString& pTableNumber, int pOpenTableID);

// One row of the payments grid.
struct RPaymentRow {
  int PaymentID = 0, ClientID = 0, TransactID = 0;
  QDate DownDate, DateReceived;
  Currency Amount, FromAccBalance, Discount, Disc;
  QString Reason, Reference, Method, Payment, ExpenseCat, AccNumber, CreditAcc, FirstName, LastName;
  QDateTime Posted;
};

// Which payments: all clients' by receive date or by period date, one client's by period date, a
// reference, the payments linked to a sale, or those one user captured in a period by receive date.
struct RPaymentQuery {
  enum TKind { AllByReceived, AllByDown, ClientByDown, Reference, ForSale, ByUser } Kind = AllByReceived;
  QDate Start, End;
  int ID = 0;  // the client, the sale or the user
  QString Text;  // the reference, upper-cased by the caller
};
std::vector<RPaymentRow> LoadPayments(const QSqlDatabase& db, const RPaymentQuery& q);

// The transaction totals (setTotals): invoices are "closed" and "open" rows, credits "credit" rows, both
// as absolute amounts; other kinds are listed but not counted.
struct RTransTotals {
  Currency Invoices, Credits;
  Currency Total() const { return Invoices - Credits; }
};
RTransTotals SetTotals(const std::vector<RTransRow>& rows);

// The payment totals (PaymentTotal): "credit" rows add, the others take away.
struct RPaymentTotals {
  Currency Paid, Disc;
  bool Empty = true;
};
RPaymentTotals PaymentTotal(const std::vector<RPaymentRow>& rows);

// The statement report's six text columns, one line added at a time (SetBottom).
struct RStatementLines {
  QStringList Dates, Invoices, Orders, Debits, Credits, Amounts;
  void SetBottom(const QString& DAns, const QString& InvAns, const QString& OrdAns, const QString& DebAns,
                 const QString& CreAns, const QString& AmoAns);
};

// A read-only grid over ledger rows: titles and a value per column.
template <class Row>
struct RLedgerColumn {
  const char* Field;
  const char* Title;
  QVariant (*Value)(const Row&);
};

class TTransModel : public QAbstractTableModel {
  Q_OBJECT
public:
  using QAbstractTableModel::QAbstractTableModel;
  void SetRows(std::vector<RTransRow> rows);
  const std::vector<RTransRow>& Rows() const { return fRows; }
  static const std::vector<RLedgerColumn<RTransRow>>& Columns();
  int rowCount(const QModelIndex& = {}) const override { return int(fRows.size()); }
  int columnCount(const QModelIndex& = {}) const override { return int(Columns().size()); }
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;

private:
  std::vector<RTransRow> fRows;
};

class TPaymentModel : public QAbstractTableModel {
  Q_OBJECT
public:
  using QAbstractTableModel::QAbstractTableModel;
  void SetRows(std::vector<RPaymentRow> rows);
  const std::vector<RPaymentRow>& Rows() const { return fRows; }
  static const std::vector<RLedgerColumn<RPaymentRow>>& Columns();
  int rowCount(const QModelIndex& = {}) const override { return int(fRows.size()); }
  int columnCount(const QModelIndex& = {}) const override { return int(Columns().size()); }
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;

private:
  std::vector<RPaymentRow> fRows;
};

}  // namespace clients
