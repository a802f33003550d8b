#pragma once
// The back-office book: about thirty views over the cash book (TRANSACT), the petty-cash entries
// (PETICASH), the supplier-invoice lines (GOODSRECIEVED) and the period's sales totals, chosen by number
// (`SortInt`), each with its query, grid layout and row kind; the ledger-account views carry the sales and
// stock rows as the profit-and-loss statement counts them. The rows stay in memory in `CDataSet`, a
// client data set the book grid shows and sorts; filters are typed conditions on one column, never an
// expression text, so whatever the user types is searched for as it stands. No widgets: the screen
// `TPeticashTableForm` shows what this class reads.

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <array>

#include "platform/Currency.h"
#include "pos/core/DBGrid.h"

class QSqlDatabase;
class QSqlQuery;

namespace accounting {

// One total line as the profit-and-loss statement counts it: a sale type or the goods received.
struct RPLTotals {
  QString Category;
  platform::Currency Amount;      // VAT included
  platform::Currency AmountExcl;  // VAT excluded
  platform::Currency VAT;
  QString Status;  // "credit" or "debit"
  QString PLType;  // "INCOME" or "STOCK"
  QString Description;
};

// The four boxes of the summary bar, and whether the sales check of a sales row failed.
struct RBookTotals {
  platform::Currency Credit, Debit, VatCredit, VatDebit;
  bool SalesCheckFailed = false;
  platform::Currency Nett() const { return Credit - Debit; }
  platform::Currency Vat() const { return VatCredit - VatDebit; }
};

// A typed condition on one column of the book, as the quick filter and the credit/debit filter set it.
// Text columns match the text as a prefix (the whole value with DirectMatch, or for "true"/"false"),
// without regard to case; money and number columns match a number exactly.
struct RBookFilter {
  QString Field;
  QString Text;
  bool DirectMatch = false;
};

enum class TFilterOutcome {
  Removed,    // no field or no text: every row shows
  Applied,
  NotNumber,  // letters for a number column: nothing filtered
  NoField,    // the view has no such column: nothing filtered
};

// A period as the views read it: whole days from the start's to the end's.
struct RBookPeriod {
  QDate From, To;
};

class BookViews {
public:
  BookViews();

  // The screen's period; every view reads its days, the sales totals its moments.
  QDateTime StartDate, EndDate;
  // The view on show and what it is: the row kind "cash_flow", "detail" or "creditor", the grid layout
  // ("all_cat", "detail_cat", "all_col", "group_col", "all_goods", "detail_goods"), whether its rows can be
  // edited, whether the category-details print shows a Method column.
  int SortInt = 2;
  QString infostr;
  QString print_Str = QStringLiteral("all_cat");
  bool CanEditFlag = false;
  bool show_method = false;
  // The ledger-account views: single rows (true) or one per account (false).
  bool gPLDetails = false;
  // "Expenses for Creditors" ticked: creditor mode, whose totals read credit notes.
  bool Creditors1 = false;
  // Sales of the period: [0] first sale type of closed sales, [1] first of credits, [2] second of closed
  // sales, [3] second of credits; stock received: [0] invoices, [1] credit notes.
  std::array<RPLTotals, 4> gSalesAsPerPL;
  std::array<RPLTotals, 2> gStockAsPerPL;
  // A sales total waiting to be compared with the next view that has rows; zero when none.
  platform::Currency gCheckSalesTotal;
  // Caption of the view on show, and its 13 grid columns.
  QString Caption = QStringLiteral("Use quick view or Select date");
  QList<TColumn> Layout;

  // What the selectors hold: the ledger account (key -1 and no text when none), the expense supplier.
  int CatID = -1;
  QString CatText;
  int SuppID = -1;
  QString SuppText;

  // The rows on show (after the filter), in the grid's order.
  TClientDataSet CDataSet;
  // A view has been shown since the screen opened.
  bool HasView() const { return fHasView; }

  // Rebuilds the view of SortInt (a number without a view builds none), keeping the row position: the
  // row stays current unless it was the last. Database errors reach the caller with the rows unchanged.
  void update_Grid();
  // Builds the view of that number; false when the number has no view or its selector has no choice.
  bool RunView(int pSortInt);
  // The summary bar over the rows on show; consumes a pending sales check when there are rows.
  RBookTotals SetTotal_Edits(bool pExclVAT);
  // The period's sales and stock totals for the ledger-account views (not read until a period is chosen).
  void Load_PL_AsPer();

  // The petty-cash entries of one invoice number (any date) or whose description holds the text (case
  // counts); false, the view unchanged, when there are none or the text is empty.
  bool findPettyInv(const QString& pText);
  bool findDesc(const QString& pText);

  // The rows on show filtered by one condition; Clear_Filter shows every row of the view again.
  TFilterOutcome Filter(const RBookFilter& pFilter);
  void Clear_Filter();
  bool Filtered() const { return !fFilter.Field.isEmpty(); }

  // The period of the views.
  RBookPeriod Period() const { return {StartDate.date(), EndDate.date()}; }

  // The grid layouts.
  void View_All_Col_2();
  void View_GroupAll_Col();
  void SetDetailGrid();
  void SetAllCatGrid();
  void Set_Cat_Detail();
  void SetAllGoods();
  void SetGoodsDetail();

private:
  // The view operations.
  void ShowAllPLCat(const QString& pView, bool pDetail);
  void ShowCat();
  void ShowSupp();
  void Show_ALL_Creditors();
  void Show_Detail_Creditors();
  void CashOff_Grouped(int pKind);
  void CashOff_Details(int pKind);
  void Group_Petty();
  void Group_Petty_Cat();
  void View_Petty();
  void Group_TraAcc();
  void Group_TraAcc_Cat();
  void View_TraAcc();
  void View_Group_All();
  void D_View_All();
  // The payments per method of one money account (0: all), the petty-cash entries of one money account per
  // ledger account, and the same one by one.
  void PaymentsGrouped(int pAccount, const QString& pCaption);
  void EntriesGrouped(int pAccount, const QString& pCaption);
  void EntriesListed(int pAccount, const QString& pCaption);
  void Set_CashFlow_l();
  void Set_Details_l();
  void Set_Creditor_l();
  void Add_PL_AsPer_Rows(const QString& pView, bool pDetail);
  void Add_PL_AsPer_Row(int pKey, const RPLTotals& pTotals, bool pDetail);

  // A statement's rows, money columns as money.
  struct RRows {
    QStringList Fields;
    QList<QVariantList> Rows;
  };
  RRows Read(const QString& pSql, const QVariantList& pParams) const;
  // Runs a view's statement and hands its rows to the grid, in the statement's order and unfiltered.
  void Show_Query(const QString& pSql, const QVariantList& pParams);
  void Adopt(RRows pRows);
  void ShowRows();
  // The petty-cash entries that meet the condition (the invoice number and description searches).
  bool FindEntries(const QString& pCondition, const QVariant& pValue, const QString& pCaption);
  void setGrid_Colums(int pColumn, int pWidth, const QString& pFieldName, const QString& pCaption);
  void SetLayout(const QString& pPrintStr, const QList<TColumn>& pColumns);
  QSqlDatabase Db() const;

  QStringList fFields;
  QList<QVariantList> fRows;  // every row of the view; CDataSet holds those the filter lets through
  RBookFilter fFilter;
  bool fHasView = false;
};

// The columns of the views that hold money: "TotInc", "Total", "VAT" and "Amount".
bool IsMoneyField(const QString& pName);
// Money in the book's rows: a Currency held in the QVariant (it sorts and shows as money).
QVariant MoneyValue(const platform::Currency& pAmount);
platform::Currency MoneyOf(const QVariant& pValue);

}  // namespace accounting
