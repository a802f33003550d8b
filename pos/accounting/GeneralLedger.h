#pragma once
// The general ledger's views of the back office: the ledger entries of a period, the input and output VAT
// taken from them and the VAT summary. They read either the built ledger GENERALLEDGER of the store or a
// copy of the same table held in memory (an in-memory SQLite connection), filled at once from the ledger's
// sources. The three VAT statements are one text each that runs on both; the memory copy keeps money as
// whole ten-thousandths, so its sums stay exact.

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtSql/QSqlDatabase>

#include "platform/Currency.h"
#include "pos/sync/LedgerSource.h"

class TClientDataSet;

namespace accounting {

enum class TLedgerSource { Database, Memory };

// The ledger held in memory: a table GENERALLEDGER with the built ledger's columns on a connection of its
// own, made empty again by Create and filled in one transaction.
class TMemoryLedger {
public:
  TMemoryLedger();
  ~TMemoryLedger();
  TMemoryLedger(const TMemoryLedger&) = delete;
  TMemoryLedger& operator=(const TMemoryLedger&) = delete;

  QSqlDatabase Db() const;
  // Drops the table when it is there and makes it again, empty.
  void Create();
  // Appends the rows in one transaction (all or none); GL_ID stays empty. Throws platform::Exception.
  void AddRows(const QList<ledger::RLedgerRow>& pRows);
  int RowCount() const;

private:
  QString fName;
};

// The statements, over the parameters SDate and EDate (both days included, in that order, twice for the
// summary): the input and output VAT rows, and per account of each the sums, input first.
QString VatInputSql();
QString VatOutputSql();
QString VatSummarySql();
// The ledger rows of the period on either source (the memory copy in the order it was filled).
QString LedgerViewSql(TLedgerSource pSource);

// The field names of the views as the grids show them.
extern const QStringList kLedgerFields;
extern const QStringList kVatInputFields;
extern const QStringList kVatOutputFields;
extern const QStringList kVatSummaryFields;

// Runs a view's statement for the period on `pDb` and loads its rows into `pInto` (dates as dates, money
// as money). Throws platform::Exception when the statement fails.
void OpenLedgerView(TClientDataSet& pInto, const QSqlDatabase& pDb, TLedgerSource pSource, const QString& pSql,
                    const QStringList& pFields, const QDate& pStart, const QDate& pEnd, int pDateParams = 1);
// The same rows, for a caller that reads several views before it shows any.
QList<QVariantList> ReadLedgerView(const QSqlDatabase& pDb, TLedgerSource pSource, const QString& pSql,
                                   const QStringList& pFields, const QDate& pStart, const QDate& pEnd,
                                   int pDateParams = 1);

// Sums over every record of a data set's money field.
platform::Currency SumOf(TClientDataSet& pSet, const QString& pField);
// The VAT summary's input and output VAT (records whose GLVATType is "vat input", any case, and the rest).
void VatSummaryTotals(TClientDataSet& pSet, platform::Currency& pInput, platform::Currency& pOutput);
// The label of the difference output - input: "VAT Payable" at 0 or above, else "VAT Due".
QString VatDueCaption(const platform::Currency& pDue);

// The CSV files of the four views in the export folder (file names made of the company's name).
QString SafeFilePart(QString pText);

// Packs every file below `pFolder` (its sub-folders too, relative names) into `pArchive` with Deflate,
// leaving the archive itself out; written under a temporary name and moved in place only when complete.
// An old archive goes first; with nothing to pack there is none afterwards. Throws platform::Exception.
void ZipFolder(const QString& pFolder, const QString& pArchive);

}  // namespace accounting
