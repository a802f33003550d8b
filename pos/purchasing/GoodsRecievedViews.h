#pragma once
// The supplier-invoice register's views: what the store bought (and paid its suppliers) as grouped
// invoice headers with a running balance, as lines, or as supplier totals. Each view is one bound query;
// nothing here writes.
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtSql/QSqlDatabase>

#include "platform/Currency.h"

class TClientDataSet;

namespace purchasing {

// The register's state, without its widgets.
struct RGoodsRegisterState {
  QDateTime StartDate, EndDate;  // search period (dates only)
  QDateTime Set_Date;            // statement date
  QDate FirstDate, LastDate;     // working bounds of an ageing period
  int place = 2;
  int SortPointer = 0;
  int Find_Pay = 1;
  int GSID = 0;
  int S_ID = 0;
  bool COFlag = false;
  bool PostFlag = false, TotalFlag = false;
  bool For_suppFlag = false;
  bool Inv_DetailFlag = false;
  QString CNoteS = QStringLiteral("no");
  int Selectedgrid = 1;
  int GinvNoToExport = 0, GproductToExport = 0;
  bool ShowAllOutstanding = false, SaveAllOutstanding = false;

  // The search fields.
  int SupplierID = -1;  // supplier look-up; -1 none
  int UserID = -1;      // user look-up; -1 none
  QString ProductName, CategoryName, StockCode, SerialNo;
  QString InvoiceNo;      // InvEdit
  int CurrentGoodsID = 0;  // the grid's current line, for the invoice lines without a number
};

enum class TRegisterLayout { Lines, Headers, Totals };

struct RRegisterTotals {
  platform::Currency Total, Vat, TotalIncl;
  QString Period;  // "dd mmm yyyy       To       dd mmm yyyy"
};

// What a view did: the data set holds its rows; `Message` is what the screen says (empty: nothing).
struct RViewOutcome {
  bool Ran = false;  // false: the data set was left as it was
  QString Message;
};

class RegisterViews {
public:
  explicit RegisterViews(QSqlDatabase db) : fDb(std::move(db)) {}

  // Runs the view of `s.place` into `out` (codes 2, 3, 1, 4, 5, 10, 12, 13, 16, 17, 18; 11, 14 and
  // any other list nothing here) and sets the layout flags.
  RViewOutcome Run(RGoodsRegisterState& s, TClientDataSet& out) const;

  RViewOutcome SupplierView(RGoodsRegisterState& s, TClientDataSet& out) const;     // 1
  RViewOutcome AllView(RGoodsRegisterState& s, TClientDataSet& out) const;          // 2
  RViewOutcome ProductView(RGoodsRegisterState& s, TClientDataSet& out) const;      // 3
  RViewOutcome CategoryView(RGoodsRegisterState& s, TClientDataSet& out) const;     // 4
  RViewOutcome CashDrawerView(RGoodsRegisterState& s, TClientDataSet& out) const;   // 5
  RViewOutcome StockCodeView(RGoodsRegisterState& s, TClientDataSet& out) const;    // 10
  RViewOutcome UserView(RGoodsRegisterState& s, TClientDataSet& out) const;         // 12
  RViewOutcome InvoiceLines(RGoodsRegisterState& s, TClientDataSet& out) const;     // 13
  RViewOutcome ItemsForPeriod(RGoodsRegisterState& s, TClientDataSet& out) const;   // 13, the period's lines
  RViewOutcome NumberAllSuppliers(RGoodsRegisterState& s, TClientDataSet& out) const;  // 16
  // The invoice of the typed number for the chosen supplier, as headers.
  RViewOutcome NumberForSupplier(RGoodsRegisterState& s, TClientDataSet& out) const;
  RViewOutcome OutstandingCredits(RGoodsRegisterState& s, TClientDataSet& out) const;  // 17
  RViewOutcome SupplierTotals(RGoodsRegisterState& s, TClientDataSet& out) const;      // 18

  // The three totals of what `out` shows: a row whose CreditNote is anything but "no" subtracts.
  static RRegisterTotals update_Totals(const TClientDataSet& out, const RGoodsRegisterState& s);
  static TRegisterLayout Layout(const RGoodsRegisterState& s);

  // The ageing period of `pDays` (0, 30 .. 150) days before the statement date, into FirstDate/LastDate
  // and the search period; the invoice lines become the supplier view (or All without a supplier).
  static void AgeingPeriod(RGoodsRegisterState& s, const QDate& pStatement, int pDays, const QDate& pSystemStart);

  // Every distinct line description, for the product look-up.
  QStringList ProductNames() const;
  // Every category used by a line.
  QStringList CategoryNames() const;

private:
  QSqlDatabase fDb;
  RViewOutcome Headers(RGoodsRegisterState& s, TClientDataSet& out, bool pOneSupplier) const;
  RViewOutcome Lines(RGoodsRegisterState& s, TClientDataSet& out, const QString& pWhere, const QVariantList& pParams,
                     const QString& pOrder, bool pDetail) const;
};

}  // namespace purchasing
