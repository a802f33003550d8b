#pragma once
// The database side of closing a drawer's shift, without a window: the close as one unit (the guarded
// insert of the shift row, the VAT of its sales, the hand-over of its money count, the cash book and its
// totals), the checks the close makes before it writes anything, the user an unattended close is recorded
// under, and the dialogs that answer for nobody at the till. Every function works in the caller's
// transaction on `db` and does not commit.

#include <QtCore/QDateTime>
#include <QtCore/QStringList>
#include <QtSql/QSqlDatabase>
#include <functional>
#include <optional>

#include "platform/Currency.h"
#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "pos/cashup/CashBook.h"
#include "pos/cashup/CashupRecords.h"
#include "pos/cashup/MoneyDrops.h"
#include "pos/sales/OpenSale.h"

namespace cashup {

// Another till closed this shift since it was computed here.
class EShiftClosedAlready : public platform::Exception {
public:
  EShiftClosedAlready()
      : platform::Exception("Seems this cashup has been closed already. Please close this screen before doing a cashup") {}
};

// Inserts the row of a closed shift, in the caller's transaction. Refuses (EShiftClosedAlready) when the
// drawer's newest shift is no longer pExpectedNewest or the shift does not start where that one ended;
// the unique key on drawer and start refuses a second till whose insert races this one. The caller
// commits, or rolls back on any exception. Returns the new FLOATID.
int RecordClosedShift(const QSqlDatabase& db, const RShiftRow& row, int pExpectedNewest);

// A completed quantity stock take dated on pDay.
bool CompletedStockTakeOn(const QSqlDatabase& db, const QDate& pDay);

// The current-period sale with a total that carries the latest time stamp, when it lies after pEnd.
struct RFutureSale {
  int OpenTableID = 0;
  QDateTime InvDateStamp;
};
std::optional<RFutureSale> SaleAfter(const QSqlDatabase& db, const QDateTime& pEnd);

// Works out again the VAT and the two further taxes of the drawer's closed sales and credit notes of the
// period, both sale sets, from their stored lines exactly as the sale computed them (TOpenSale), and
// rewrites TABLEVAT, TAX1 and SERVICECHARGE where one differs at four decimals. Open sales and other
// drawers' sales are never touched; a sale without lines keeps its taxes. Returns the number changed.
int RecountSaleTaxes(const QSqlDatabase& db, int pDrawer, const QDateTime& pStart, const QDateTime& pEnd,
                     const RSaleSettings& pRates, bool pVatRegistered);

// The money count of a drawer's open shift that a close ties to it: pKnown when it is still a pending
// cash-up count of the drawer not tied to a shift, else the drawer's newest such count; -1 for none.
int OpenShiftCount(const QSqlDatabase& db, int pDrawer, int pKnown);

// What was counted stands: the count's over or short against the cash the shift should hold, and the
// counted cash that makes it.
void ApplyCount(const RCashDrop& pCount, RCashupFigures& f);

// Everything one shift close stores, worked out again inside its write unit so that a unit run again
// after another till's update conflict stores what is true then.
struct RShiftCloseRequest {
  int Drawer = 0;
  QString DrawerName;
  QDateTime StartShift, EndShift;
  int ExpectedNewest = 0;       // the drawer's newest shift number when the drawer was chosen
  int UserID = 0;               // 0: nobody signed in, the unattended-close user
  Currency FloatForShift;       // the standard shift float, on the shift row and its totals
  Currency CountFloat;          // the float of the shift's money count (the float box)
  QString Location;
  int MoneyCountID = -1;        // the count the screen knows of, -1: look for it
  RCashupSettings Settings;     // for the totals
  RSaleSettings Rates;          // for the sales' VAT
  bool VatRegistered = true;
};

struct RShiftCloseResult {
  int FloatID = 0;
  int MoneyCountID = -1;        // the count tied to the shift, -1 for none
  int UserID = 0;
  RShiftRow Row;
  RCashupFigures Figures;       // the shift's figures, counted cash and difference as counted
  RCashBookFigures CashBook;    // what went to the cash book
  int SalesRecounted = 0;
};

// Closes the shift in the caller's transaction, all or nothing: refuses (EShiftClosedAlready) a shift
// another till closed; recounts the drawer's sales' VAT; computes the shift's totals; takes the counted
// cash and the difference from the shift's stored money count when there is one; stores the shift row;
// ties the count and the counted tenders to it; posts the cash book; stores the "Cashoff" totals. Every
// step's failure names the step. Does not commit.
RShiftCloseResult CloseShift(const QSqlDatabase& db, const RShiftCloseRequest& r);

// The user an unattended close with nobody signed in is recorded under: an inactive user of its own
// ("System", "Unattended close"), made on first use. Being inactive, it can never sign in or authorise.
int SystemUserID(const QSqlDatabase& db);
inline constexpr const char* kSystemUserFirstName = "System";
inline constexpr const char* kSystemUserLastName = "Unattended close";

// The answers of a close that nobody attends: a question with Yes is answered Yes, any other message
// with OK (or the first button it offers); inputs, file pickers and modal forms are cancelled. Every text
// goes to pLog first, so the log shows what the close would have asked.
class TUnattendedDialogs : public platform::Dialogs {
public:
  explicit TUnattendedDialogs(std::function<void(const QString&)> pLog) : fLog(std::move(pLog)) {}
  int MessageDlg(const QString& text, platform::MsgType type, platform::MsgButtons buttons) override;
  void ShowMessage(const QString& text) override;
  bool InputQuery(const QString& caption, const QString& prompt, QString& value, bool password) override;
  QString OpenFileName(const QString& caption, const QString&, const QString&) override;
  QString SaveFileName(const QString& caption, const QString&, const QString&) override;
  QString SelectDirectory(const QString& caption, const QString&) override;
  int ShowModal(platform::Form& form) override;
  QStringList Shown;  // every text, in order

private:
  void Log(const QString& text);
  std::function<void(const QString&)> fLog;
};

// Installs the unattended answers for its lifetime.
class TUnattendedScope {
public:
  explicit TUnattendedScope(std::function<void(const QString&)> pLog);
  ~TUnattendedScope();
  TUnattendedScope(const TUnattendedScope&) = delete;
  TUnattendedScope& operator=(const TUnattendedScope&) = delete;

private:
  std::unique_ptr<platform::Dialogs> fPrevious;
};

// "DDMMMYYYY_HHMMSS" (short month name), the stamp of the cash office's file names.
QString FileStamp(const QDateTime& pAt);

// A period the recalculation may run: empty when fine, else why not (start after end, or longer than
// kMaxRecalcDays calendar days).
inline constexpr int kMaxRecalcDays = 366;
QString CheckRecalcPeriod(const QDateTime& pStart, const QDateTime& pEnd);

}  // namespace cashup
