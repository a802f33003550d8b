#pragma once
// Bank statement import: a named template (rows of IMPORTDATA) says which column of the bank's comma-
// separated file holds the date, the description, the reference and the amount (one signed column, or a
// debit and a credit column), on which line the data starts and how the date is written. "Data Import"
// (TfrmImportData) edits the templates and reads a statement into the bank batch with the chosen one.

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QLocale>
#include <QtCore/QString>
#include <QtSql/QSqlDatabase>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>

#include "platform/Form.h"
#include "pos/accounting/BankBatch.h"

class QMenuBar;

namespace accounting {

// One instruction of a template.
struct RImportItem {
  int ID = 0;
  QString Type;  // "Start Row", "Date", "Description", "Reference", "Amount", "AmountDebit", "AmountCredit"
  int Column = 0;
  QString Format;
};
// A template's rows.
struct RImportTemplate {
  QString Name;
  QList<RImportItem> Items;
  // The instruction's column counted from 0, -1 when the template has none (any case; the first row wins).
  int GetColumnIndex(const QString& pType) const;
  QString GetColumnFormat(const QString& pType) const;
};

// The ready-made layouts by their command texts.
inline const char* const kStandardBank = "Standard Bank";
inline const char* const kFnb = "FNB";
inline const char* const kDebitCredit = "Template - Debit and Credit Columns";
QList<RImportItem> ReadyMadeLayout(const QString& pCommand);

// ---- templates in the store ----
QStringList ImportNames(const QSqlDatabase& db);
// The stored name that matches pName in any case, empty when none does.
QString ExistingImportName(const QSqlDatabase& db, const QString& pName);
RImportTemplate LoadImportTemplate(const QSqlDatabase& db, const QString& pName);
void AddImportRow(const QSqlDatabase& db, const QString& pName, const QString& pType, int pColumn,
                  const QString& pFormat, int pUserID);

// The date of a statement in pFormat ("YYYYMMDD", "YYYY/MM/DD", "DD-MMM-YYYY"); pNow when it cannot be read.
QDateTime ParseStatementDate(const QString& pText, const QString& pFormat, const QLocale& pLocale,
                             const QDateTime& pNow);

// Appends the statement's lines from the template's start row to pRows; a line that does not fit the
// template is left out. Returns how many lines were added.
int ImportStatementLines(const QStringList& pLines, const RImportTemplate& pTemplate, QList<RBatchRow>& pRows,
                         const QLocale& pLocale, const QDateTime& pNow);
// The same for a file; "The system is not able to find the file" (or the reason it cannot be read) when
// it cannot, with nothing added.
QString ImportStatementFile(const QString& pFile, const RImportTemplate& pTemplate, QList<RBatchRow>& pRows,
                            const QLocale& pLocale, const QDateTime& pNow);

}  // namespace accounting

// "Data Import": the templates and the import of a statement into the batch.
class TfrmImportData : public platform::Form {
  Q_OBJECT
public:
  // pBatch receives the statement's lines.
  explicit TfrmImportData(QList<accounting::RBatchRow>& pBatch, QWidget* owner = nullptr);

  QMenuBar* MainMenu;
  QComboBox* DBLookupComboBox1;  // "Import Name"
  QPushButton *AddButton, *ImportButton, *ExitButton;
  QTableWidget* DBGrid1;  // "Instruction", "Col\Row No", "Format"
  accounting::RImportTemplate Shown;
  int The_UserID = 0;
  // The locale amounts and dates are read with.
  QLocale Locale;

  void RefreshImportNames(const QString& pSelect);
  void ShowImportRows();
  // A ready-made layout under a name asked for.
  void AddReadyMade(const QString& pCommand);
  void AddTemplateItem(const QString& pType);
  void EditColumnNumber();
  void RemoveRow();
  void RemoveAll();
  void ImportClick();
  // Reads the file with the shown template into the batch, then closes.
  void ImportFile(const QString& pFile);

protected:
  void FormShow() override;

private:
  QList<accounting::RBatchRow>& fBatch;
  // Asks "Add new import"; an existing name is selected and gives no name back.
  QString AskNewName();
  bool HasSelectedRows();
  void Change(const std::function<void(const QSqlDatabase&)>& pWork, const QString& pSelect);
};
