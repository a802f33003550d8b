#pragma once
// The figures of one cash-up: sales, VAT, credit notes, discounts, voids, takings per tender with their
// refunds, till receipts and pay-outs, tips, the cash that should be in the drawer, the cash counted and
// the difference, with the listings beside them (tender lines, till transactions, promotion lines, staff
// who worked, tips per staff member). One service over a store database connection and a period, with no
// window: the cash-up screen, the shift close, the recalculation and the reports all call it, on the UI
// thread or on a worker thread with its own connection.
//
// Both sale sets are read (the permanent OPENTABEL tables and the current-period OPENTABLETEMP tables);
// every sale is dated by its INVDATESTAMP and every query reads only the period's rows.

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariantList>
#include <QtSql/QSqlDatabase>
#include <functional>
#include <vector>

#include "platform/Currency.h"

namespace cashup {

using platform::Currency;

// What a computation covers: the period (both ends inclusive), one drawer or all drawers, and the shift
// being viewed.
struct RCashupSelection {
  QDateTime StartDate;
  QDateTime EndDate;
  bool Time_Flag = false;  // one drawer (true) or all drawers
  int Drawer = 0;          // CREGNAMEID of the drawer look-up
  QString DrawerName;      // its caption; nothing is computed without one
  QString CoffFilter = QStringLiteral("NA");  // FLOATID of the shift viewed, or "NA"
  bool first_flag = false;     // quick mode: stop after the credit-note figures
  bool ShowCatProfit = false;  // also build the category-profit texts
};

// What the totals take from the settings and the company row (read by the caller, so that a worker thread
// needs nothing of the main form).
struct RCashupSettings {
  bool VatRegistered = true;  // company field "VATReg" is not "no"
  double Per_Vat = 15;        // VAT percentage
  double TotalTaxRate = 15;   // VAT + further taxes, for prices without tax
  bool TipPayout = true;      // CR\Slip "TipPayout"
  bool EnableMoneyDrop = false;
};

struct RCategorySalesRow {
  QString ProductName;
  int ProductID = 0;
  QString Category;
  double InStock = 0;
  double QuantitySold = 0;
  Currency SelPrice;
  Currency CostPrice;
};

// A till transaction as the cash and bank lists show it.
struct RTillTransaction {
  QDateTime PayDate;
  Currency Amount;
  QString Description;
  QString Payment;  // "debit" or "credit"
  int UserID = 0;
  QString Method;
  int Drawer = 0;
  QString InvNo;   // the PETICASH invoice number
  QString InOUt;   // "in" or "out" (till-transaction listing only)
};

struct RForeignCurrencyTotal {
  QString CurrType;
  QString WayOfPayment;
  Currency OTTOT;      // local value
  Currency CurrTotal;  // foreign amount
};

struct RUserTenders {
  QString TheName;
  Currency TheTotal;   // closed payments less refunds
  Currency TheRefund;  // payments of credit notes
};

// One way of payment against what was counted.
struct RTenderLine {
  QString WAYOFPAYMENT;
  Currency TIP;
  Currency TOTAL;
  Currency USERAMOUNT;
  Currency DIFF;  // USERAMOUNT - TOTAL
};

struct RPromotionLine {
  QString WAYOFPAYMENT;  // the category
  QString PRODUCTNAME;
  Currency COST;
};

struct RStaffTip {
  QString FirstName;
  Currency Tip;
  Currency Total;
};

// How the difference box reads.
enum class TCashBalance { Over, Short, Balanced };

// Every figure of one cash-up, as the screen shows it. A computation overwrites what it reaches; an error
// or quick mode leaves the rest as it was.
struct RCashupFigures {
  Currency SalesTotal, SalesVat, SalesExVat;
  int InvoiceCount = 0;
  Currency CreditTotal, CreditVat, CreditExVat;
  int CreditCount = 0;
  Currency NetVat, NetSalesExVat, VatableSales, ZeroRatedSales, Turnover;
  Currency RefundsFromDrawer, Discounts;
  Currency VoidTotal, CorrectionTotal, WastageTotal;
  std::vector<RCategorySalesRow> CategoryRows;
  Currency CategorySales, CategoryQuantity;
  QString UnitsPerSale = QStringLiteral("0");
  std::vector<RTillTransaction> CashBookList;  // cash till transactions of all drawers, for the cash book
  std::vector<RTillTransaction> CashList;      // tab "Cash Payments"
  std::vector<RTillTransaction> NonCashList;   // tab "Bank Payments"
  Currency DebtorCardPayments, DebtorOtherPayments, Payouts;
  Currency CashSalesGross, CashRefunds, CashSales;
  std::vector<RUserTenders> arUserTenders;
  Currency UserTenderSales, UserTenderRefunds;
  Currency CardRefunds, CardSales;
  Currency SnapScanRefunds, SnapScanSales, ZapperRefunds, ZapperSales, RoomChargeRefunds, RoomChargeSales;
  Currency BankTransferRefunds, BankTransferSales;
  Currency VoucherRefunds, VoucherSales, ChequeRefunds, ChequeSales, AccountRefunds, AccountSales;
  Currency AccountClosed;  // T_Account: the closed Account payments, refunds not deducted
  Currency ServiceCharge, CashTips, CardTips, TipsTotal;
  std::vector<RForeignCurrencyTotal> ForeignCurrencyTotals;
  Currency ExpectedCash, CashHeld, CountedCash, OverShort;
  TCashBalance Balance = TCashBalance::Balanced;
  // Category profit (only with ShowCatProfit): the overall line, then two entries per category from 1.
  QStringList Array1Totals{"0.00", "0.00", "0.00", "0.00"};
  QStringList CatArray, CatStringArray;
  // The listings of the selection.
  std::vector<RTenderLine> TenderLines;
  std::vector<RTillTransaction> TillTransactions;
  std::vector<RPromotionLine> PromotionLines;
  QStringList UsersWorked;
  std::vector<RStaffTip> StaffTips;
};

// What one void row adds to the voids, corrections and wastage: a reason "Kind: text" counts for its kind;
// a reason without ":" is a void, or wastage when stock was written off. Valued at the retail price times
// the written-off quantity, else the voided quantity. The cash-up and the management summary share it, so
// a row counts once and the same way in both.
struct RVoidValues {
  Currency Void, Correction, Wastage;
};
RVoidValues ClassifyVoid(const QString& pWhy, double pWriteOff, double pQuantity, Currency pRetail);

// A figure as its box shows it: two decimals, halves away from zero.
inline Currency Shown(Currency c) { return c.Rounded(2); }

// Thrown when no drawer is chosen: "Please select drawer name!".
class ENoDrawer : public std::runtime_error {
public:
  ENoDrawer() : std::runtime_error("Please select drawer name!") {}
};

class TCashupTotals {
public:
  // Queries run on `db` in whatever transaction the caller holds on it.
  TCashupTotals(QSqlDatabase db, RCashupSettings settings) : fDb(std::move(db)), fSettings(settings) {}

  // Progress of a computation: called after each of the (at most 9) steps of the progress bar; the
  // category step passes its caption ("Bread  2 of 5") when category profit is built.
  std::function<void()> OnStep;
  std::function<void(const QString&)> OnCaption;

  // Computes every figure of the selection into `f` (updateTotals). A quick selection stops after the
  // credit-note figures and clears first_flag. Throws ENoDrawer without a drawer name, and
  // EDatabaseError from the step that failed, leaving the figures already computed in place.
  void updateTotals(RCashupSelection& sel, RCashupFigures& f);

  // The categories marked for cash-off, by name.
  QStringList LoadCashoffCategories();
  // Every category by name, and what categories sold in the selection as the "Cash Off Category" grid
  // lists it: the screen shows them all when none is marked for cash-off.
  QStringList LoadAllCategories();
  std::vector<RCategorySalesRow> CategoryRowsOf(const RCashupSelection& sel, const QStringList& cats);
  // The listings of the selection (RunTenderQuery).
  void RunTenderQuery(const RCashupSelection& sel, RCashupFigures& f);
  // Money held in the drawer (drawer -1: all drawers): floats counted less money drops and added cash.
  Currency GetCashOnHand(int pDrawer);

private:
  struct Query;
  // Sums of the sale payments of the period per (COMMENT, WAYOFPAYMENT).
  struct TTenderSums;
  void CategorySales(const RCashupSelection& sel, const QStringList& cats, RCashupFigures& f);
  void UnitsPerSale(const RCashupSelection& sel, RCashupFigures& f);
  void TillTransactionLists(const RCashupSelection& sel, RCashupFigures& f);
  void Voids(const RCashupSelection& sel, RCashupFigures& f);
  void SalesAndCredits(const RCashupSelection& sel, RCashupFigures& f);
  void ForeignCurrency(const RCashupSelection& sel, RCashupFigures& f);
  void Tips(const RCashupSelection& sel, RCashupFigures& f);
  void CategoryProfit(const RCashupSelection& sel, RCashupFigures& f);
  void CountedCash(const RCashupSelection& sel, RCashupFigures& f);
  void Step() {
    if (OnStep) OnStep();
  }

  QSqlDatabase fDb;
  RCashupSettings fSettings;
};

// The tips of the closed sales and credit notes of a period, both sale sets, of one drawer (0: every
// drawer). A card or other non-cash payment above the sale's total is a card tip; a cash payment carries
// its tip in its own column. Credit notes count as minus their magnitude. The cash-up's figures and the
// staff services both come from here.
struct RTipTotals {
  Currency Card;
  Currency Cash;
};
RTipTotals TipTotals(const QSqlDatabase& db, int pDrawer, const QDateTime& pStart, const QDateTime& pEnd);
// The statement TipTotals runs, for a caller that runs it on a query of its own: one row, columns CASHTIPS
// and CARDTIPS; its "?" places take pParams in order.
QString TipTotalsSql(int pDrawer, const QDateTime& pStart, const QDateTime& pEnd, QVariantList& pParams);

}  // namespace cashup
