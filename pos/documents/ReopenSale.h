#pragma once
// The stored sales the transactions list works on, without widgets: its four row sources read page by
// page, the fresh reads the reopen checks make, and the writes of a reopen and of the header corrections,
// each one unit on the main transaction of the store connection.

#include <QtCore/QAbstractTableModel>
#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QStringList>
#include <QtCore/QTime>
#include <QtGui/QColor>
#include <QtSql/QSqlDatabase>
#include <functional>
#include <optional>

#include "platform/Currency.h"
#include "platform/Exception.h"

namespace reopen {

// The row sources of the list's first page.
enum class TView {
  Own,      // one user's sales in the four working states, newest first
  TillAll,  // every user's sales in the four working states, oldest first (till mode with "ViewAll")
  All,      // every user's open sales, quotes and pro-forma invoices, newest first ("View All (F2)")
  Online,   // open sales whose T-number holds "ONLINEORDER", newest first
};

// One row of a source, by the column names of the grid.
struct RRow {
  int OpenTableID = 0;
  int UserID = 0;
  platform::Currency Total;
  QString Comment;
  QTime OpentableTime;
  QDate OpenTableDate;
  int Patron = 0;
  QString GUID;
  QString TableNumber;
  QString FirstName;
  QString LastName;
  int CregNameID = 0;
  QString Client;  // company, first and last name of the linked client; the own view adds the cell number
  int PrintCount = 0;
  int OrderSendCount = 0;
  int OrderResendCount = 0;
};

// The field names the grid columns name ("TABLENUMBER", "OPENTABLEID", ...), in the design order.
const QStringList& FieldNames();
// The design layout: field and title per column.
struct RColumnDesign {
  const char* Field;
  const char* Title;
  int Width;
};
const QList<RColumnDesign>& DesignColumns();
// A row's value of a field (upper-case name as above); invalid for an unknown field.
QVariant FieldValue(const RRow& row, const QString& field);

// Reads one page of a source after the row `after` (none: from the start).
QList<RRow> ReadPage(const QSqlDatabase& db, TView view, int userId, const std::optional<RRow>& after, int pageSize);

// The rows of one source for the grid, read a page at a time as the grid scrolls. A row's background
// tells its state (quote yellow, pro-forma green, lay-by lime).
class TReopenRows : public QAbstractTableModel {
  Q_OBJECT
public:
  explicit TReopenRows(QObject* parent = nullptr);

  // Empties the rows and reads the first page of the source.
  void Open(TView view, int userId);
  // Reads the rest (Delphi's FetchAll); the list does it when it shows.
  void FetchAll();
  TView View() const { return fView; }
  int UserID() const { return fUserId; }
  bool Exhausted() const { return fExhausted; }

  const RRow& Row(int row) const { return fRows[row]; }
  int Count() const { return int(fRows.size()); }
  // Index of the loaded row with that id or T-number; -1 when none. Reads further pages until found.
  int FindId(int id);
  int FindTableNumber(const QString& tableNumber);

  // Grid columns: the field each shows, in order (a saved layout may change them).
  QStringList Columns = FieldNames();
  QStringList Titles;

  static constexpr int kPageSize = 200;
  // Holds the row's full text of the client column for the cell filter.
  static constexpr int kClientRole = Qt::UserRole + 1;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;
  // Columns or titles changed.
  void ColumnsChanged();

private:
  QList<RRow> fRows;
  TView fView = TView::Own;
  int fUserId = 0;
  bool fExhausted = true;
};

// The state words of the sale header.
bool IsWorkingState(const QString& comment);  // "open", "quote", "pfinv", "laybuy"
bool IsDocumentState(const QString& comment);  // "quote", "pfinv", "laybuy"
// The row colour of a state in the list and on the client documents page: a quote yellow, a pro-forma
// green, a lay-by lime; an invalid colour (the grid's own) for every other state.
QColor StateColour(const QString& comment);

// A header of OPENTABLETEMP as read afresh.
struct RHeader {
  int OpenTableID = 0;
  int UserID = 0;
  QString Comment;
  QDate OpenTableDate;
  int Patron = 0;
  QString GUID;
  QString TableNumber;
  platform::Currency Total;
};
std::optional<RHeader> ReadHeader(const QSqlDatabase& db, int id);
// The state as stored now; empty when the sale is not in OPENTABLETEMP.
QString FreshState(const QSqlDatabase& db, int id);
// The state of a quote, pro-forma invoice or lay-by in the permanent table; empty when none.
QString PermanentDocumentState(const QSqlDatabase& db, int id);
// The credit-note register's link of the sale, when it has a row there.
std::optional<int> CreditRegisterLink(const QSqlDatabase& db, int id);
// A credit note: a register row, or a client link with STATUS "credit".
bool IsCreditNote(const QSqlDatabase& db, int id);
// The client link of the sale.
struct RClientLink {
  int ClientID = 0;
  QString OrderNumber;
  int BranchID = -1;
  int RepID = -1;
  bool ClientExists = false;
  QString Company;
};
std::optional<RClientLink> ClientLink(const QSqlDatabase& db, int id);
// True when an "open" sale other than `exceptId` carries the T-number.
bool TNumberInUse(const QSqlDatabase& db, const QString& tableNumber, int exceptId);
// The first name of the user; empty when there is none.
QString UserFirstName(const QSqlDatabase& db, int userId);

// A write that could not be made: the message the cashier sees. Nothing of it was kept.
class EReopenWrite : public platform::Exception {
public:
  using platform::Exception::Exception;
};
// The message of a sale that another till changed while this one worked on it.
inline constexpr const char* kChangedElsewhere =
    "This transaction was changed at another till. The list shows it as it is now; please try again.";

// Runs `work` as one unit on the main transaction of the store connection and commits it; a clash with
// another till is run again (three tries). EReopenWrite with a clear message when it could not be made
// (the work is rolled back, a lost server is dropped so the next action connects again). `logRows` are
// written to the error log after the commit, so a row never tells of work that was undone; a unit that
// could not be made logs one row saying that `what` (else `method`) failed.
void RunUnit(const std::function<void(const QSqlDatabase& db, QStringList& logRows)>& work, const QString& method,
             const QString& what = {});

// Puts a stored sale back to a working state as one unit: removes the client-account payments booked for
// it, re-dates a credit note that is a quote, pro-forma or lay-by, makes any other non-working state
// "open", stamps LASTUPDATE and dates its sale lines now with the new state, and runs `alsoInUnit` (the
// sale's stock back on the shelves) in the same unit. `expectedState` is the state the checks saw: when
// another till changed it meanwhile, EReopenWrite(kChangedElsewhere).
void ReopenStoredSale(int id, const QString& expectedState, bool creditNote,
                      const std::function<void()>& alsoInUnit = {});

// The client-account payments booked for the sale's payments: the payments linked to it, their links and
// their cash-book rows (their amounts taken back out of the money account's monthly balance). Runs in
// the caller's unit; one log row per removed payment goes into logRows.
void RemoveClientPayments(const QSqlDatabase& db, int id, QStringList& logRows);

// The header corrections, each one unit; EReopenWrite when the sale is gone or the write failed.
void SetServedBy(int id, int userId);
void SetCashDrawer(int id, int drawer);
// "Transaction number currently in use" is thrown as EReopenWrite when an open sale has it.
void SetTableNumber(int id, const QString& tableNumber);
void SetPatrons(int id, int patrons);
// Unlinks the sale from its client and drops its payment rows, logging every row it deletes with the
// name of the user who asked (`doneBy`).
void RemoveAccountDetails(int id, const QString& doneBy);
// The zero-total repair of a reopened sale: TOTAL and LASTUPDATE when the stored total is still 0. Left
// in the main transaction for its next commit.
void RepairZeroTotal(const QSqlDatabase& db, int id, platform::Currency total);

// "Print Online Orders": the order number in a T-number; empty when none.
QString OnlineOrderNumber(const QString& tableNumber);

}  // namespace reopen
