#pragma once
// The shared sales reports of a period on the slip roll: items sold, "Qty's for all items" (modifiers and
// recipe use), items per category and the "Summary Report" of category turnover. The cash-up and the
// items-sold screen print, preview or save them as PDF. The rows are read off the caller's thread on a
// connection of their own; the report is made by the same call that read them.

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <functional>

#include "platform/Currency.h"
#include "platform/Report.h"
#include "pos/analysis/ItemsSoldQuery.h"
#include "pos/core/DBGrid.h"

namespace analysis {

// The period totals of the turnover summary: every closed sale and credit note counts as one invoice;
// credit notes lower the total.
struct RTurnover {
  int InvCount = 0;
  int PatCount = 0;
  platform::Currency Total, AvgInv, AvgPatSpend;
};
RTurnover ReadTurnover(const QSqlDatabase& db, const QDateTime& start, const QDateTime& end);

// The statements of the reports; `drawer` is the drawer number to keep, or -1 for every drawer.
TItemsSoldQuery BuildItemsSoldSQL(const QDateTime& start, const QDateTime& end, int drawer);
TItemsSoldQuery BuildModifiersSoldSQL(const QDateTime& start, const QDateTime& end, int drawer);
TItemsSoldQuery BuildCatTurnoverSQL(const QDateTime& start, const QDateTime& end, platform::Currency turnover);

// Runs `read` on a store connection of its own off this thread and waits for it, with a progress window
// unless the work is unattended; a database error (a lost server as the lost-link message) is thrown as
// platform::Exception. True once the rows are read.
bool ReadOffThread(const std::function<void(const QSqlDatabase&)>& read);

// Hands the daily e-mailed reports the items-sold screen's A4 PDF.
void InstallItemsSoldReports();

}  // namespace analysis

class TSharedReportsDM {
public:
  TSharedReportsDM();

  QString fCRNameBox;  // drawer number as text; blank: every drawer
  QDateTime fStartDate, fEndDate;
  bool fTime_Flag = false;
  int gInvCount = 0;
  int gPatCount = 0;
  platform::Currency gInvAvg, gPatAvg;

  // The rows of the last report.
  TClientDataSet qItems_Sold, qModifiers;
  // What the last call laid out (also when it went to paper or to a file).
  platform::PreparedReport LastReport;

  // pPrint off: preview (pFileName ignored); on with a file name: that PDF only; on without one: the
  // printer of the role "slip_p". Errors of the database, the printer or the file are thrown.
  void PrintItemsSold(const QString& pCRNameBox, const QDateTime& pStartDate, const QDateTime& pEndDate, bool pPrint,
                      bool pTime_Flag, const QString& pFileName = {}, const analysis::TItemsSoldQuery* pDataset = nullptr,
                      const QString& pFilter = {});
  void PrintMofifiersSold(const QString& pCRNameBox, const QDateTime& pStartDate, const QDateTime& pEndDate,
                          bool pPrint, bool pTime_Flag, const QString& pFileName = {});
  // The caller's rows (the grid's data set, which holds the category) are reported as they are.
  void PrintCategorieSold(const QString& pCRNameBox, const QDateTime& pStartDate, const QDateTime& pEndDate,
                          bool pPrint, bool pTime_Flag, const TClientDataSet* pDataset = nullptr,
                          const QString& pFileName = {}, const QString& pFilter = {});
  void PrintCatturnover(const QString& pCRNameBox, const QDateTime& pStartDate, const QDateTime& pEndDate,
                        bool pPrint, bool pTime_Flag, const TClientDataSet* pDataset = nullptr,
                        const QString& pFileName = {}, const QString& pFilter = {});

  // The report variables ("startdate", "enddate", "drawer", "total", "Company", "InvCount", "Patrons",
  // "AvgInv", "AvgPatSpend"); other names give an invalid value.
  QVariant frxUserDataSet2GetValue(const QString& VarName) const;
  QString GetSoldTotalText() const;

private:
  void SetReportPeriod(const QString& pCRNameBox, const QDateTime& pStartDate, const QDateTime& pEndDate);
  // The drawer number to keep, or -1 for every drawer.
  int DrawerFilter() const;
  void ApplyFilter(const QString& pFilter);
  void Output(platform::Report& pReport, bool pPrint, const QString& pFileName);
  platform::Report SlipLayout(const QString& pName, const QStringList& pTitleLines, int pBoldLine) const;
};

// The program's one instance.
TSharedReportsDM& SharedReportsDM();
