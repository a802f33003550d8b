#pragma once
// The general ledger's three sources: the sales and credit notes of both sale sets, the supplier invoices
// and credit notes, and the cash book. Each is one statement over the parameters :Sdate and :Edate (days,
// both included) whose rows are ledger postings; every posting (one source row, named by its TableKey)
// has equal debits and credits. The background build stores these rows in GENERALLEDGER and the back
// office's on-the-fly ledger reads the same statements, so both show the same rows.

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QThread>
#include <QtSql/QSqlDatabase>
#include <functional>

#include "platform/Currency.h"
#include "shared/DataSet.h"

namespace ledger {

enum class TSource { Sales, Purchases, CashBook };
inline constexpr TSource kSources[] = {TSource::Sales, TSource::Purchases, TSource::CashBook};

// The source's statement. Its columns: Account, GLType, TXDate, Reference, Description, Amount, Debit,
// Credit, EntryType ("SALE", "GRV", "CASHB"), DC ("D"/"C"), VATRate, VATAmount, VATMain, Debtor, Creditor,
// TableKey ("OPENTABEL:12"), GL_REPORT_TYPE ("PL" for income and expense accounts, else "BS") and
// GL_ACC_BALANCE (the account's running balance in the period over all three sources, debits positive).
QString SourceSql(TSource pSource);

// One ledger posting line as the sources deliver it and GENERALLEDGER keeps it.
struct RLedgerRow {
  QString Account, GLType;
  QDate TXDate;
  QString Reference, Description;
  platform::Currency Amount, Debit, Credit;
  QString EntryType, DC;
  platform::Currency VATRate, VATAmount;
  QString VATMain, Debtor, Creditor, TableKey, ReportType;
  platform::Currency Balance;
  bool operator==(const RLedgerRow&) const = default;
};

// The rows of an open source query (or of a GENERALLEDGER query with its GL_ column names), from its
// current row to the end.
QList<RLedgerRow> ReadRows(TFDQuery& pQuery);
// The three sources' rows of the period on `pDb`, in source order.
QList<RLedgerRow> SourceRows(const QSqlDatabase& pDb, const QDate& pStart, const QDate& pEnd);
// The TableKeys whose debits and credits differ, in the order met.
QStringList UnbalancedPostings(const QList<RLedgerRow>& pRows);

// The stored ledger of the period, in the order the build wrote it.
QList<RLedgerRow> StoredRows(const QSqlDatabase& pDb, const QDate& pStart, const QDate& pEnd);
// Deletes the stored ledger rows dated in the period, both days included.
void DeletePeriod(const QSqlDatabase& pDb, const QDate& pStart, const QDate& pEnd);
// Replaces the period's stored rows with the sources' rows in the caller's transaction; throws
// platform::Exception naming an unbalanced posting before the caller commits. `pProgress` (may be empty)
// hears once the rows are written. Returns the number of rows written.
int BuildPeriod(const QSqlDatabase& pDb, const QDate& pStart, const QDate& pEnd,
                const std::function<void(qint64, qint64)>& pProgress = {});

// A source statement held by the main form: it runs on the store connection in its main transaction.
class TLedgerSourceQuery : public TFDQuery {
public:
  explicit TLedgerSourceQuery(TSource pSource);
  void Open() override;
};

}  // namespace ledger
