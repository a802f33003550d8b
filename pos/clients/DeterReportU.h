#pragma once
// The debtors and creditors list reports: the ageing of every listed client or supplier ("prod_out",
// "out_st"), and their totals of a period ("prod_deb", "goods_cre"); the client status report; the
// payments report. The figures come from the client totals and the supplier account; the reports are
// laid out from them without widgets.

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtSql/QSqlDatabase>
#include <array>
#include <functional>
#include <vector>

#include "platform/Currency.h"
#include "platform/Report.h"
#include "pos/clients/ClientLedger.h"

namespace clients {

using platform::Currency;

// One row of the list being reported: a client or a supplier.
struct RListed {
  int ID = 0;
  QString Name, Terms;
};

// A printed row: the name, the terms and the seven amount cells under "Current" .. "TOTAL".
struct RDeterRow {
  QString Name, Terms;
  std::array<QString, 7> Cells;
};

class TDeterReport {
public:
  bool DebtorFlag = true;
  QString GoodsStr = "prod_out";
  bool ShowZeroTotals = false;
  QDate fStatementDate, f_EDate;
  QDate SystemStart;  // the oldest ageing period starts here
  // The supplier's own statement date (ageing of suppliers).
  std::function<QDate(int)> get_stDate_supplier;
  Currency Tc, T3, T6, T9, T12, T15, TT;
  Currency To_ans, To_pay, To_Total;
  Currency TotalDue, Total_Payment, Total_Sales;
  QString QRLabel1, CompLabel, Client = "Name";
  std::array<QString, 7> Titles = {"Current", "30Days", "60Days", "90Days", "120Days", "150Days", "TOTAL"};
  std::array<bool, 7> Shown = {true, true, true, true, true, true, true};
  std::array<bool, 7> SummaryShown = {true, true, true, true, true, true, true};
  // Called per row before it is computed; false stops the run.
  std::function<bool(int done, int total, const QString& name)> Progress;

  // Computes the rows of the list by the mode; the printed ones are kept.
  void Run(const QSqlDatabase& db, const std::vector<RListed>& pList);
  std::vector<RDeterRow> Rows;
  std::array<QString, 7> Summary;
  // The report and the same rows as a sheet.
  platform::PreparedReport Prepare(const QDateTime& pPrinted) const;
  QList<QStringList> Sheet() const;

  // The retitled columns of the client totals report.
  void SetPeriodColumns();
};

// One row of the client status report.
struct RStatusRow {
  QString Client;
  Currency AccBalance, Credits, Transactions, Payments, Disc, TotalDue;
};
struct RClientStatusReport {
  QString Company;
  std::vector<RStatusRow> Rows;
  Currency TotalDue;
};
RClientStatusReport ClientStatusReport(const QSqlDatabase& db, const std::vector<RListed>& pList,
                                       const QString& pCompany);
platform::PreparedReport PrepareClientStatus(const RClientStatusReport& r, const QDateTime& pPrinted);

struct RPaymentReport {
  QString Period;  // "Paymnets from ..."
  QStringList Customer, Letterhead, Comment;
  std::vector<RPaymentRow> Rows;
  QString PaymentTotal, DiscountTotal;
};
platform::PreparedReport PreparePaymentReport(const RPaymentReport& r, const QDateTime& pPrinted);

}  // namespace clients
