#pragma once
// The sale's life on the sales screen without widgets: starting and resetting a sale, its header row and
// number, product and link rows, payment rows, state words, the T-number, the till's stock location and
// the automatic lock. The sales screen calls these from its methods of the same names.
//
// Every routine runs in the main transaction of the store connection. The row creators used inside a
// save point (SaleStore) throw ESaleStep; their public forms catch and report as the screen always did.

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtSql/QSqlDatabase>
#include <QtCore/QTime>
#include <functional>

#include "platform/Currency.h"
#include "platform/Exception.h"
#include "pos/sales/OpenSale.h"

// Lifecycle fields of the sales screen that the open sale itself does not hold.
struct RSaleState {
  bool SendOrder = false;        // the kitchen order has been sent
  bool ClickFlag = false;        // the screen runs for sales, not for editing the button layout
  bool ShowSelect = false;       // the Done step may show the till home menu
  bool fCanClose = false;        // the form may close
  bool OInsertFlag = false;      // an order-box insertion is pending
  int Process_ClientPayment = 0;     // 0 sale, 1 receive a client payment, 2 refund one
  int Process_GiftCard_Payment = 0;  // 1 when the sale carries card loads
  int gPatronNumber = 1;
  QString fPOS_Location = QStringLiteral("MAIN STORE");
  platform::Currency gbExempted, gbTaxable, gbZeroRated;
  QDate Rent_Date;
  QTime Rent_Time;
  int qtyMultiply = 0;
  bool gItemNoCharge = false;
  int RentCID = 0;
  QString CreditReason;
  bool tmLockEnabled = false;    // the automatic lock timer runs
};

// What the sale routines need from the rest of the program. The sales screen fills it from the main form
// and the satellite forms; tests set it directly. Hooks left empty do nothing.
struct RSaleEnv {
  int The_UserID = 0;              // signed-in user
  int The_User_GrantAccess = 0;    // user who granted the last right (voids)
  int CRegID = 0;                  // Read_CReg_ID
  QString MyCompName;              // named in "Please contact: "
  // Client-link dialog choices for the client transaction; 0 / empty when none.
  int ClientBranchID = 0;
  int ClientRepID = 0;
  QString ClientOrderNumber;
  bool gShowCase = false;          // cases column: loaded lines get the product's case size
  bool fLoyaltyActive = false;
  bool fVetroLoyaltyActive = false;

  // GetfloatDate: false when the clock is earlier than this till's last cash-up (it tells the user).
  std::function<bool()> GetfloatDate;
  // CheckAccess with the prompt on.
  std::function<bool(int right)> CheckAccess;
  // Stock deduction of one line: direction, product id, quantity, write-off, weight, weighed, batch id,
  // line index, location. Runs inside the save point; an exception undoes the save point.
  std::function<void(int direction, int pid, int qty, int writeOff, double weight, bool weighed, int batchId,
                     int lineIndex, const QString& location)>
      StockDeduction;
  // Links the loyalty voucher reference to the sale (inside the save point); false undoes it.
  std::function<bool(int otid, const QString& ref)> Link_Loyalty_Voucher;
  // Records the Vetro loyalty redemptions of the sale.
  std::function<void(int otid)> InsertVetroLoyaltyLog;
  // Reads the loyalty voucher redeemed by the sale after loading.
  std::function<void(int otid)> Get_Redeemed_Voucher;
  // The product's stock code and wholesale prices for a loaded line.
  std::function<QString(int pid)> getStockCode;
  std::function<void(int pid, double& w1, double& w2, double& w3)> GetWholesalePrice;
};

// A step of a save point that failed: the message the cashier sees and the trace text.
class ESaleStep : public platform::Exception {
public:
  ESaleStep(const QString& userMessage, const QString& trace)
      : platform::Exception(userMessage), Trace(trace) {}
  QString Trace;
};

// The number label's two texts.
struct RTnumLabel {
  QString Label_4;
  QString BTN_Label;
};

class TSaleLifecycle {
public:
  TSaleLifecycle(TOpenSale& sale, RSaleState& state, RSaleEnv& env) : Sale(sale), State(state), Env(env) {}

  TOpenSale& Sale;
  RSaleState& State;
  RSaleEnv& Env;

  // "Journey" trace row through the log's own connection; "Total"/"TABLEVAT" give the running totals.
  void Journey(const QString& method, const QString& oldValue = {}, const QString& newValue = {}) const;
  void TraceTotals() const;
  // Sale total as stored: TheTotalSales less DiscountTotal, to 2 decimals.
  platform::Currency StoredTotal() const;

  // --- Starting and resetting ---
  // The resets of step 1 of New_T (loyalty state and the commit are the screen's).
  void ResetCurrency();
  // The sale-state part of New_T once the checks passed: T-number, empty lines, new-sale flags, trace.
  void NewSaleState(const QString& pTNumber);
  // ReopenT's resets: keeps the sale id, user, GUID, T-number, ShowTender and Re_open.
  void ReopenState();
  // The automatic T-number: read mode; advanced once when an OPENTABLETEMP row already carries it.
  QString AutomaticTNumber();
  // True when an "open" sale of OPENTABLETEMP carries the T-number (case-insensitive).
  bool TNumberIsOpen(const QString& tNumber);

  // --- Numbering and rows ---
  // Check_InvNumbers: the current period's lowest key must not lie below the permanent table's.
  bool Check_InvNumbers(bool invCheckOn);
  // Creates the header; false (nothing written) when the clock check fails. Reports its own failure.
  bool Set_InvNo(int pInvRef);
  // Creates the product row of line i2; false on failure (reported). newId gets the key.
  bool Get_LAST_P_SoldID(int i2, int& newId);
  int Get_LAST_SoldID(bool pProHasCorrect, const QDateTime& pINVDate, int PSID, int OTID, int QTY, double pWeight,
                      double pTotal, double pTotalExcl, double pTotalCost, double pDisc, const QString& BatchNo,
                      const QDate& BatchExDate, int BatchID, int PSLinkID, const QString& pSpecial);
  // The tender's payment row; the exception passes to the tender.
  bool Get_LAST_PayMentID(int OTID, platform::Currency CurrAns, const QString& WOP, const QString& pReference,
                          const QString& pRef_TID, const QString& pRef_BankName, const QString& pRef_Section,
                          platform::Currency pTip);
  bool UpateOpentableComment(int pInvRef, const QString& pComment);

  // Throwing forms used inside a save point.
  // false: clock check failed, nothing written. pEditCounter: the header's first EDITCOUNTER.
  bool InsertHeader(int pInvRef, int pEditCounter = 1);
  int InsertProductRow(int i2);
  int WriteLink(bool pProHasCorrect, const QDateTime& pINVDate, int PSID, int OTID, int QTY, double pWeight,
                double pTotal, double pTotalExcl, double pTotalCost, double pDisc, const QString& BatchNo,
                const QDate& BatchExDate, int BatchID, int PSLinkID, const QString& pSpecial);
  // The values of line i2's product row in the column order of kProductRowColumns, its key left out.
  QVariantList ProductRowValues(int i2) const;
  // The values of a link row in the column order of kLinkRowColumns, its key and product row left out.
  QVariantList LinkRowValues(const QDateTime& pINVDate, int OTID, int QTY, double pWeight, double pTotal,
                             double pTotalExcl, double pTotalCost, double pDisc, const QString& BatchNo,
                             const QDate& BatchExDate, int BatchID, const QString& pSpecial) const;
  static const char* const kProductRowColumns;
  static const char* const kLinkRowColumns;

  // --- Location, label, lock ---
  // The location as configured: blank or "Main Store" is the main store; another one must exist in LOCATION.
  void Set_POS_Location(const QString& configured);
  QString Get_POSLocation() const { return State.fPOS_Location.toUpper(); }
  RTnumLabel TnumLabel(bool NewFlag, bool tNumMode) const;
  // A tick of the lock timer: true when the screen should return home (and the timer stops).
  bool LockTick(bool autoLockOn);

  // The store connection's database, with the main transaction open (connecting again first when the
  // link to the server was lost). EDatabaseError while the server does not answer.
  static QSqlDatabase Db();
  static qint64 NextKey(const QString& table);
};

// The SOLDONSPECIAL marker as the column holds it and back.
bool SpecialToBool(const QString& pSpecial);
QString SpecialFromVariant(const QVariant& v);
