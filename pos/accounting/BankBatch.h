#pragma once
// The bank batch: bank lines typed in or read from a statement, each allocated to a ledger account, a
// supplier or a client, and posted into the books for one bank account. The batch is a vector of rows kept
// in "BankBatch.json" in the user's data folder between runs. Posting writes each line as one unit (its
// cash-book row with the bank's monthly balance, its supplier or client payment, and the line's key in
// BANKBATCHLINE), many lines to a commit, and marks the line posted in the batch. A batch run again after a failure posts only what
// is unposted; a line whose commit landed unheard is found by its key and only marked.
// No widgets: the Batch Processing tab shows and edits these rows.

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QLocale>
#include <QtCore/QString>
#include <QtSql/QSqlDatabase>
#include <functional>
#include <optional>

#include "platform/Currency.h"

namespace accounting {

using platform::Currency;

// Line types (TypeID) and their shown texts.
enum TBatchType { kBatchSupplier = 0, kBatchClient = 1, kBatchLedger = 2 };
QString BatchTypeText(int pTypeID);  // "Supl", "Cust", "GL"; empty for none

// Ledger accounts the batch books to by key.
inline constexpr int kBankChargesAccount = 33;  // "EXPENSE - BANK CHARGES"
inline constexpr int kSuppliersAccount = 45;    // "CONTROL SUPPLIERS - SUPPLIERS"
inline constexpr int kClientsAccount = 56;      // "CONTROL CLIENTS - CLIENTS"
// Pay methods of money into and out of the bank.
inline constexpr int kBatchMoneyIn = 12;
inline constexpr int kBatchMoneyOut = 14;
// The right that posting needs: "Back Office Payment".
inline constexpr int kBatchPostRight = 63;

struct RBatchRow {
  int ID = 0;
  std::optional<int> TypeID;
  std::optional<int> AccountID;
  int VATID = 0;
  QString SubID;  // "Supl17", "Cust4"; "-1" for ledger lines; empty for none
  QDate Date;
  QString Reference, Description;
  Currency Recieved, Payment, VAT;
  QString Notes;
  QDateTime PaymentPosted;  // set once the line is in the books
  QString LineKey;          // the line's own key in the books (a GUID), given when the line is made
  bool operator==(const RBatchRow&) const = default;
};

// One transaction origin: a client or a supplier.
struct RBatchOrigin {
  QString SubID, SubType, Name;
  QString Text() const { return Name + " - " + SubType; }
};
// Every client (trimmed company, first and last name) and supplier, by type, then name.
QList<RBatchOrigin> LoadBatchOrigins(const QSqlDatabase& db);
// The origin's key: the text from the fifth character on (Supl17 gives 17); 0 when it is none.
int GetSubIDNumber(const QString& pSubID);
// The shown text of a row's origin, empty when it has none.
QString OriginText(const QList<RBatchOrigin>& pOrigins, const QString& pSubID);

// The unposted lines (counted from 1) whose supplier or client is not among pOrigins any more, and the
// message that asks for them to be chosen again; empty when every line's origin is there.
QString MissingOriginsMessage(const QList<RBatchRow>& pRows, const QList<RBatchOrigin>& pOrigins);

// The grid column whose leaving checks the row.
enum class TBatchColumn { Type, Date, Origin, Account, Reference, Description, Recieved, Payment, VAT, Other };
// The checks and fills on leaving a column of a row being edited (CheckBatchRow). pPicked is the origin
// just chosen in the Origin column; pVat works out the VAT of an amount on an account. Returns a message for
// a row that cannot stand (money both in and out), else empty.
QString CheckBatchRow(RBatchRow& pRow, TBatchColumn pColumn, const RBatchOrigin* pPicked, const QDate& pToday,
                      const std::function<Currency(int, Currency)>& pVat);
// What keeps a row from posting, empty when it may post.
QString BatchRowError(const RBatchRow& pRow);
// The checks before a run, from the first row: the first failing row's message ("Please fix the errors in
// your batch" and the reason) with pBadRow set to it; empty when every row may post.
QString CheckBatch(const QList<RBatchRow>& pRows, int& pBadRow);

// Appends one statement line (ImportBatchData): an amount read with pLocale, a positive one received, a
// negative one paid; returns "Amount is not in the correct format: ..." for an amount it cannot read (the
// row is still added, without one).
QString ImportBatchData(QList<RBatchRow>& pRows, const QString& pDescription, const QString& pReference,
                        const QString& pDate, const QString& pAmount, const QString& pFormat, const QLocale& pLocale,
                        const QDateTime& pNow);

struct RBatchTotals {
  Currency Received, Payment;
};
RBatchTotals BatchTotals(const QList<RBatchRow>& pRows);
// Gives every line without a key one; true when any was given (the batch should then be saved).
bool KeyBatchLines(QList<RBatchRow>& pRows);

// ---- the batch file ----
QString BatchFilePath();  // "BankBatch.json" in the user's data folder
// Writes the rows (an empty batch removes the file) and folds in the posting marks.
void SaveBatch(const QString& pPath, const QList<RBatchRow>& pRows);
// Notes that line pIndex of the saved batch is posted: one short line appended beside the batch file, so
// that marking each line of a long run costs the same however long the batch is.
void MarkBatchLinePosted(const QString& pPath, int pIndex, const QDateTime& pWhen);
// The saved rows with their posting marks; an unreadable or missing file gives none.
QList<RBatchRow> LoadBatch(const QString& pPath);

// ---- posting ----
struct RBatchPosting {
  int BankAccID = 0;
  int UserID = 0;
};
// Each writes one line in the caller's transaction and returns what stopped it, empty when it is written;
// pTransactID (may be null) gets the line's cash-book row.
QString PostBatchGLLine(const QSqlDatabase& db, const RBatchRow& pRow, const RBatchPosting& pTo,
                        int* pTransactID = nullptr);
QString PostBatchSupplierLine(const QSqlDatabase& db, const RBatchRow& pRow, const RBatchPosting& pTo,
                              int* pTransactID = nullptr);
QString PostBatchClientLine(const QSqlDatabase& db, const RBatchRow& pRow, const RBatchPosting& pTo,
                            int* pTransactID = nullptr);

// Posts every unposted line on the store connection, each line all or nothing within a savepoint of its
// own and the lines committed in batches; once the run is over each line that went in is marked posted and
// pMarked (which keeps the mark) told of it. A line whose key the books hold already is only marked, with
// the time it went in. pTell hears each line's failure, in the batch's order: a line undone alone, or every
// line of a batch whose commit was lost; the run goes on with the next line. Returns how many lines were
// posted now.
int PostBatch(QList<RBatchRow>& pRows, const RBatchPosting& pTo, const std::function<void(const QString&)>& pTell,
              const std::function<void(const QList<RBatchRow>&, int pIndex)>& pMarked);

// Test hook: runs for each line that went in, after its batch committed and before the line is marked; a
// throw there stands for a commit whose answer never came back (the line is told, not marked).
struct TBankBatchHooks {
  static std::function<void()> LineCommitted;
};

}  // namespace accounting
