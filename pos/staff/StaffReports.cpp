/*
 * Fills the staff sales grids, turns them into a waiter report or a till slip, and clocks a single
 * user out. Three refresh functions share one filter and one set of bound values, and load their
 * results into the caller's data sets. The two report functions read those data sets back by field
 * name and do not query sales themselves, so a refresh has to run first and the names must agree
 * on both sides. ClockUserOut stands apart: it refuses while the user has open tables and
 * otherwise closes the clock rows in a write unit.
 */
#include "pos/staff/StaffReports.h"

#include <QtCore/QLocale>
#include <QtSql/QSqlQuery>

#include "platform/Clock.h"
#include "platform/Currency.h"
#include "platform/Dialogs.h"
#include "pos/cashup/CashOfficeReports.h"
#include "pos/core/DBGrid.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/staff/ClockRows.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "pos/sales/SalePeriods.h"

using platform::Currency;
using platform::ReportBand;
using platform::ReportBandType;
using platform::ReportHAlign;

namespace staff {

namespace {

// The grid queries and the open-table check both get their connection here, so the main
// transaction is started before they read.
QSqlDatabase Db() {
  dmDBConnection->MainTransaction.StartTransaction();
  return dmDBConnection->QueltoDBConnection.Db();
}

const char* kUserName = "trim(coalesce(u.FIRSTNAME, '') || ' ' || coalesce(u.LASTNAME, ''))";

// The period and the user as bound values, twice (one set per period table).
QVariantList Params(int user, const QDateTime& start, const QDateTime& end) {
  QVariantList p{start, end, user, user};
  return p + p;
}
// The four marks take start, end, user and user again, in the order Params builds them. User -1
// makes the first test true and lets all users through; user 7 fails it and must match USERID.
// Both ends of the period are included.
const char* kWhere = " o.COMMENT in ('closed', 'credit') and o.INVDATESTAMP >= ? and o.INVDATESTAMP <= ? and "
                     "(cast(? as integer) = -1 or o.USERID = ?)";

void Load(TClientDataSet& data, const QString& sql, const QVariantList& params) {
  QSqlQuery q = ExecSql(Db(), sql, params);
  data.LoadFrom(q);
}

}  // namespace

void Refresh_UserDetails(int pUserID, TClientDataSet& pWaiterDetail, TClientDataSet& pWaiterSummary,
                         const QDateTime& pStartDate, const QDateTime& pEndDate) {
  // The join gives one row per payment, so a bill settled half in cash and half by card appears
  // twice, with its full INVTOTAL on both rows. Sum PAYMENTAMOUNT, as the summary does, and not
  // INVTOTAL.
  const QString rows = sales::BothPeriods(QString("select %1, o.OPENTABLEID, o.TABLENUMBER, p.WAYOFPAYMENT, p.TOTAL, o.TOTAL, "
                                           "o.INVREF, o.INVDATESTAMP, coalesce(p.TIP, 0) from $H o join $P p on "
                                           "p.OPENTABLEID = o.OPENTABLEID left join USERS u on u.USERID = o.USERID "
                                           "where")
                                       .arg(kUserName) +
                                   kWhere);
  const QString x = " x (USERNAME, OPENTABLEID, TABLENUMBER, WAYOFPAYMENT, PAYMENTAMOUNT, INVTOTAL, INVREF, "
                    "INVDATESTAMP, TIP) ";
  const QVariantList params = Params(pUserID, pStartDate, pEndDate);
  Load(pWaiterDetail, "select * from (" + rows + ")" + x + "order by x.INVDATESTAMP, x.OPENTABLEID", params);
  // Built on the same rows text and values as the detail, so both grids follow one filter.
  Load(pWaiterSummary,
       "select x.WAYOFPAYMENT, sum(x.PAYMENTAMOUNT) PAYMENTAMOUNT, sum(x.TIP) TIP from (" + rows + ")" + x +
           "group by x.WAYOFPAYMENT order by x.WAYOFPAYMENT",
       params);
}

void Refresh_UserSalesGrouped(int pUserID, TClientDataSet& pWaiterDetail, TClientDataSet& pWaiterSummary,
                              const QDateTime& pStartDate, const QDateTime& pEndDate) {
  // This view has no detail; emptying it keeps the rows of an earlier view from staying on show.
  pWaiterDetail.SetData({}, {});
  const QString rows = sales::BothPeriods(QString("select %1, o.LOCATION, s.CATEGORIE, o.COMMENT, l.TOTAL from $H o join $L l on "
                                           "l.OPENTABLEID = o.OPENTABLEID join $S s on s.PRODUCTSSOLDID = "
                                           "l.PRODUCTSSOLDID left join USERS u on u.USERID = o.USERID where")
                                       .arg(kUserName) +
                                   kWhere);
  // One row per user, location, category and comment, so a category sold at two locations gives
  // two rows. StaffSalesSlip looks up Categorie and Total by these names.
  Load(pWaiterSummary,
       "select x.USERNAME, x.LOCATION as \"Location\", x.CATEGORIE as \"Categorie\", x.COMMENT as \"Comment\", "
       "sum(x.TOTAL) as \"Total\" from (" + rows + ") x (USERNAME, LOCATION, CATEGORIE, COMMENT, TOTAL) "
       "group by 1, 2, 3, 4 order by 1, 2, 3, 4",
       Params(pUserID, pStartDate, pEndDate));
}

void Totals_Per_Waiter(int pUserID, TClientDataSet& pWaiterDetail, TClientDataSet& pWaiterSummary,
                       const QDateTime& pStartDate, const QDateTime& pEndDate) {
  pWaiterDetail.SetData({}, {});
  // Sales without VAT are the bill total less its VAT, with null read as zero: 115.00 with 15.00
  // VAT gives 100.00. Payments are not joined here, so each bill is one row and count(*) counts
  // bills.
  const QString rows = sales::BothPeriods(QString("select %1, coalesce(o.TOTAL, 0) - coalesce(o.TABLEVAT, 0), "
                                           "coalesce(o.PATRON, 0) from $H o left join USERS u on u.USERID = o.USERID "
                                           "where")
                                       .arg(kUserName) +
                                   kWhere);
  QSqlQuery q = ExecSql(Db(),
                        "select x.USERNAME, sum(x.EXCL), count(*), sum(x.PATRON) from (" + rows +
                            ") x (USERNAME, EXCL, PATRON) group by 1 order by 1",
                        Params(pUserID, pStartDate, pEndDate));
  QList<QVariantList> out;
  while (q.next()) {
    const Currency excl = Currency::FromVariant(q.value(1));
    const int bills = q.value(2).toInt();
    const int patrons = q.value(3).toInt();
    // Guards the division: 1000.00 over 8 bills gives 125.00, and with no customers recorded the
    // average is "0.00".
    const auto average = [&excl](int n) { return n > 0 ? Currency::FromDouble(excl.ToDouble() / n).Format(2) : QString("0.00"); };
    out << QVariantList{q.value(0).toString(), excl.Format(2), bills, patrons, average(bills), average(patrons)};
  }
  // Amounts are stored as formatted text. TotalsPerWaiterReport finds the fields by these names
  // and parses ExclSales again for its total.
  pWaiterSummary.SetData({"userName", "ExclSales", "BillCount", "PATRON", "BillAvg", "PATRONAvg"}, out);
}

platform::PreparedReport TotalsPerWaiterReport(const TClientDataSet& pSummary, const QString& pCompany,
                                               const QString& pPeriod) {
  platform::Report r;
  r.name = "TotalsPerWaiter";
  r.jobTitle = "Totals Per Waiter";
  // Returns the memo so that a caller can still move it or change its font. Expressions are off by
  // default, so names print as they are.
  const auto memo = [](ReportBand& b, const QString& name, double left, double width, const QString& text,
                       bool bold = false, ReportHAlign align = ReportHAlign::Left) {
    platform::ReportObject& o = b.AddMemo(name, left, 0, width, 6, text);
    o.font.bold = bold;
    o.hAlign = align;
    o.allowExpressions = false;
    return &o;
  };
  ReportBand& title = r.AddBand("ReportTitle1", ReportBandType::ReportTitle, 22);
  memo(title, "Title", 0, 190, "Totals Per Waiter", true, ReportHAlign::Center)->font.pointSize = 14;
  memo(title, "Company", 0, 190, pCompany, false, ReportHAlign::Center)->top = 8;
  memo(title, "Period", 0, 190, pPeriod, false, ReportHAlign::Center)->top = 14;
  // These positions place the headings only. The row and summary memos below repeat the same
  // numbers, so a column has to be moved in all three places.
  const struct {
    const char* caption;
    double left, width;
  } cols[] = {{"User", 0, 45}, {"Sold Excl VAT", 46, 28}, {"Sign", 75, 35}, {"Bills", 111, 16},
              {"Customers", 128, 20}, {"Bill/Avg", 149, 20}, {"Cust/Avg", 170, 20}};
  ReportBand& head = r.AddBand("PageHeader1", ReportBandType::PageHeader, 7);
  for (const auto& c : cols)
    memo(head, QString("H_") + c.caption, c.left, c.width, c.caption, true,
         c.left == 0 ? ReportHAlign::Left : ReportHAlign::Right);
  Currency excl;
  int bills = 0, patrons = 0;
  platform::ReportListDataSource rows;
  for (int i = 0; i < pSummary.RecordCount(); ++i) {
    const auto v = [&](const char* f) { return pSummary.Value(i, pSummary.FieldIndex(f)).toString(); };
    rows.AddRow({{"USERNAME", v("userName")}, {"EXCLSALES", v("ExclSales")}, {"BILLCOUNT", v("BillCount")},
                 {"PATRON", v("PATRON")}, {"BILLAVG", v("BillAvg")}, {"PATRONAVG", v("PATRONAvg")}});
    // The total adds the two-decimal figures that are printed, so it agrees with the column above
    // it. Text that cannot be parsed adds nothing.
    excl += Currency::Parse(v("ExclSales")).value_or(Currency());
    bills += v("BillCount").toInt();
    patrons += v("PATRON").toInt();
  }
  ReportBand& row = r.AddBand("MasterData1", ReportBandType::MasterData, 7);
  row.dataSource = "qWaiterSummary";
  // Turns expressions back on, so that [EXCLSALES] is replaced by the value in the current row.
  // The names must match the keys given to AddRow above.
  const auto field = [&](const char* name, double left, double width, ReportHAlign align) {
    memo(row, name, left, width, QString("[%1]").arg(name), false, align)->allowExpressions = true;
  };
  field("USERNAME", 0, 45, ReportHAlign::Left);
  field("EXCLSALES", 46, 28, ReportHAlign::Right);
  memo(row, "SIGN", 75, 35, "______________", false, ReportHAlign::Right);
  field("BILLCOUNT", 111, 16, ReportHAlign::Right);
  field("PATRON", 128, 20, ReportHAlign::Right);
  field("BILLAVG", 149, 20, ReportHAlign::Right);
  field("PATRONAVG", 170, 20, ReportHAlign::Right);
  // The report is given the address of a local, so Prepare has to run before this function
  // returns.
  r.SetDataSource("qWaiterSummary", &rows);
  ReportBand& sum = r.AddBand("ReportSummary1", ReportBandType::Summary, 8);
  // No averages are totalled here, since adding up averages would mean nothing.
  memo(sum, "SumCaption", 0, 45, "Total", true);
  memo(sum, "SumExcl", 46, 28, excl.Format(2), true, ReportHAlign::Right);
  memo(sum, "SumBills", 111, 16, QString::number(bills), true, ReportHAlign::Right);
  memo(sum, "SumPatrons", 128, 20, QString::number(patrons), true, ReportHAlign::Right);
  ReportBand& foot = r.AddBand("PageFooter1", ReportBandType::PageFooter, 20);
  memo(foot, "UserName", 0, 120, "User Name _________________________");
  memo(foot, "Signed", 0, 120, "Signed _________________________")->top = 7;
  memo(foot, "Date", 0, 120, "Date _________________________")->top = 14;
  return r.Prepare();
}

// pViewInt must fit the refresh that filled the data sets: 1 for payments, 2 for categories,
// anything else for totals per waiter. The wrong data set does not fail; its missing fields come
// out empty or as zero.
platform::PreparedReport StaffSalesSlip(int pViewInt, const TClientDataSet& pDetail, const TClientDataSet& pSummary,
                                        const QString& pStaffMember, const QDateTime& pStartDate,
                                        const QDateTime& pEndDate, bool pDetails) {
  cashup::RStaffSlipData d = cashup::StaffSlipHeader(pStaffMember, pStartDate, pEndDate);
  const auto value = [](const TClientDataSet& s, int row, const char* field) {
    const int f = s.FieldIndex(field);
    // A field that is absent gives an empty value instead of a read at index -1.
    return f < 0 ? QVariant() : s.Value(row, f);
  };
  if (pViewInt == 1) {
    Currency paid, cash, tips, cashTips;
    for (int i = 0; i < pSummary.RecordCount(); ++i) {
      const Currency amount = Currency::FromVariant(value(pSummary, i, "PAYMENTAMOUNT"));
      const Currency tip = Currency::FromVariant(value(pSummary, i, "TIP"));
      paid += amount;
      tips += tip;
      if (value(pSummary, i, "WAYOFPAYMENT").toString().compare("Cash", Qt::CaseInsensitive) == 0) {
        cash += amount;
        cashTips += tip;
      }
    }
    // Payment amounts include the tips. Cash 110.00 with a 10.00 tip and card 220.00 with a 20.00
    // tip give a turnover of 330.00 - 30.00 = 300.00, cash sales of 110.00, cash tips of 10.00 and
    // card tips of 20.00. Every way of payment other than cash counts under card tips.
    d.Summary = {{"Turnover", (paid - tips).Format(2)},
                 {"Cash Sales", cash.Format(2)},
                 {"  Cash Tips", cashTips.Format(2)},
                 {"  Card Tips", (tips - cashTips).Format(2)},
                 {"Tips Total", tips.Format(2)}};
    if (pDetails)
      for (int i = 0; i < pDetail.RecordCount(); ++i)
        d.Lines.emplace_back(value(pDetail, i, "TABLENUMBER").toString() + " " +
                                 value(pDetail, i, "OPENTABLEID").toString() + " " +
                                 value(pDetail, i, "WAYOFPAYMENT").toString(),
                             Currency::FromVariant(value(pDetail, i, "PAYMENTAMOUNT")).Format(2));
  } else if (pViewInt == 2) {
    for (int i = 0; i < pSummary.RecordCount(); ++i)
      d.Lines.emplace_back(value(pSummary, i, "Categorie").toString(),
                           Currency::FromVariant(value(pSummary, i, "Total")).Format(2));
  } else {
    // ExclSales is already text with two decimals, so it is printed without conversion.
    for (int i = 0; i < pSummary.RecordCount(); ++i)
      d.Lines.emplace_back(value(pSummary, i, "userName").toString(), value(pSummary, i, "ExclSales").toString());
  }
  return cashup::StaffSlipReport(d).Prepare();
}

bool HasOpenTables(int pUserID) {
  // One row is enough to answer, so the query stops at the first.
  return ExecSql(Db(), "select first 1 1 from OPENTABLETEMP where USERID = ? and COMMENT = 'open'", {pUserID}).next();
}

// pMessage is set on every path, success included, while pPrompt only decides whether a refusal or
// failure is also shown in a dialog. A caller that passes false has to show the text itself.
bool ClockUserOut(const QDateTime& pDateTime, int pUserID, QString& pMessage, bool pPrompt) {
  if (HasOpenTables(pUserID)) {
    pMessage = "You still have open tables! Close these tables before clocking OUT!";
    if (pPrompt) platform::MessageDlg(pMessage, platform::MsgType::Information, platform::mbOK);
    return false;
  }
  try {
    // The open-table check comes before this unit, so a refused user has no clock row changed.
    RunWriteUnit([&](const QSqlDatabase& db) { CloseClockRows(db, pDateTime, pUserID); });
  } catch (const platform::Exception& e) {
    pMessage = "The clock-out could not be saved. Please try again.\n" + e.Message();
    if (pPrompt) platform::ShowMessage(pMessage);
    return false;
  }
  pMessage = "Clocked out";
  return true;
}

}  // namespace staff
