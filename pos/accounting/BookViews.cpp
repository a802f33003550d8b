/*
 * Runs one view of the book at a time and keeps its rows in memory. `update_Grid` saves the
 * description of the view on show and calls `RunView`, whose view operations set caption, layout
 * and flags before handing a statement to `Show_Query`. `Read` collects the result, `Adopt` makes
 * it the current `fRows`, and `ShowRows` loads `CDataSet` with the rows that pass `fFilter`.
 * Filtering therefore needs no new query, and `SetTotal_Edits`, which reads `CDataSet`, sums just
 * the rows on show.
 */
#include "pos/accounting/BookViews.h"

#include <QtCore/QMetaType>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>

#include "shared/DBConnectionModU.h"

namespace accounting {

using platform::Currency;

namespace {

// Decides how a filter treats a value: numbers are compared for equality, other values as text.
// Currency is a registered custom type without a fixed id to list in the switch, so it is tested
// first.
bool IsNumber(const QVariant& v) {
  if (v.metaType() == QMetaType::fromType<Currency>()) return true;
  switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
      return true;
    default:
      return false;
  }
}

// Case is ignored because the statements, the layouts and the typed filters spell the same column
// differently, as in TOTINC and TotInc. Gives -1 when there is no such column.
int IndexOf(const QStringList& pFields, const QString& pName) {
  for (int i = 0; i < pFields.size(); ++i)
    if (pFields[i].compare(pName, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

// The money a book row shows: a Currency that sorts and prints as money in the grid and the CSV.
const bool kMoneyConverts = QMetaType::registerConverter<Currency, QString>(&Currency::ToString);

}  // namespace

// Matches whole names, so a statement must alias its money columns to one of these four; a column
// left as AMT would stay a plain number. `Read` and the grid layout both rely on this test.
bool IsMoneyField(const QString& pName) {
  const QString n = pName.toUpper();
  return n == QLatin1String("TOTINC") || n == QLatin1String("TOTAL") || n == QLatin1String("VAT") ||
         n == QLatin1String("AMOUNT");
}

QVariant MoneyValue(const Currency& pAmount) { return QVariant::fromValue(pAmount); }

Currency MoneyOf(const QVariant& pValue) {
  if (pValue.metaType() == QMetaType::fromType<Currency>()) return pValue.value<Currency>();
  return Currency::FromVariant(pValue);
}

BookViews::BookViews() { (void)kMoneyConverts; }

QSqlDatabase BookViews::Db() const {
  // Reads run in the main transaction, as every screen's do; it is open unless the link was lost.
  dmDBConnection->MainTransaction.StartTransaction();
  return dmDBConnection->QueltoDBConnection.Db();
}

// ---- rebuilding ----

void BookViews::update_Grid() {
  // A view that cannot be read leaves the one on show as it was.
  struct RShown {
    QString Caption, infostr, print_Str;
    QList<TColumn> Layout;
    bool CanEditFlag, show_method, Creditors1;
  };
  // The view operations change these fields before their statement runs, so a failing query would
  // otherwise leave the new caption and columns above the old rows.
  const RShown before{Caption, infostr, print_Str, Layout, CanEditFlag, show_method, Creditors1};
  // The view operations mostly just switch these flags on, so they must start off here; otherwise
  // a read-only view opened after an editable one would stay editable.
  CanEditFlag = false;
  show_method = false;
  int remembered = 0;
  if (fHasView) {
    // The position has to be read before the filter is lifted, as that reloads the data set.
    remembered = CDataSet.RecNo();
    Clear_Filter();
  }
  try {
    RunView(SortInt);
  } catch (...) {
    Caption = before.Caption;
    infostr = before.infostr;
    print_Str = before.print_Str;
    Layout = before.Layout;
    CanEditFlag = before.CanEditFlag;
    show_method = before.show_method;
    Creditors1 = before.Creditors1;
    throw;
  }
  // The last row is not kept: a view rebuilt there starts at its first row again.
  if (remembered != 0 && remembered < CDataSet.RecordCount()) CDataSet.SetRecNo(remembered);
}

// Called directly, this neither resets the edit and method flags nor restores anything after an
// error; `update_Grid` does both. Views 3 and 4 return before touching any state when their
// selector is empty.
bool BookViews::RunView(int pSortInt) {
  switch (pSortInt) {
    case 2: ShowAllPLCat("all", gPLDetails); return true;
    case 26: ShowAllPLCat("sales", gPLDetails); return true;
    case 27: ShowAllPLCat("stock", gPLDetails); return true;
    case 29: ShowAllPLCat("expense", gPLDetails); return true;
    case 3:
      if (CatText.isEmpty()) return false;
      ShowCat();
      return true;
    case 4:
      if (SuppText.isEmpty()) return false;
      ShowSupp();
      return true;
    case 10: Show_ALL_Creditors(); return true;
    case 11: Show_Detail_Creditors(); return true;
    // The cash-up argument is a money account, 1 to 3, or 4 for all of them.
    case 32: CashOff_Grouped(4); return true;
    case 28: CashOff_Details(4); return true;
    case 12: CashOff_Grouped(1); return true;
    case 1: CashOff_Details(1); return true;
    case 13: CashOff_Grouped(2); return true;
    case 5: CashOff_Details(2); return true;
    case 30: CashOff_Grouped(3); return true;
    case 31: CashOff_Details(3); return true;
    case 22: Group_TraAcc(); return true;
    case 19: Group_TraAcc_Cat(); return true;
    case 23: View_TraAcc(); return true;
    case 24: Group_Petty(); return true;
    case 18: Group_Petty_Cat(); return true;
    case 25: View_Petty(); return true;
    case 21: View_Group_All(); return true;
    case 20: D_View_All(); return true;
    default: return false;
  }
}

void BookViews::Set_CashFlow_l() {
  infostr = QStringLiteral("cash_flow");
  Creditors1 = false;
}

void BookViews::Set_Details_l() {
  infostr = QStringLiteral("detail");
  Creditors1 = false;
}

// `Creditors1` also tells `SetTotal_Edits` which columns to read, so each view must set its row
// kind, or the totals would look for columns it lacks.
void BookViews::Set_Creditor_l() {
  infostr = QStringLiteral("creditor");
  Creditors1 = true;
}

// ---- rows ----

void BookViews::Show_Query(const QString& pSql, const QVariantList& pParams) { Adopt(Read(pSql, pParams)); }

// Reads the whole result before any member changes, so an error here leaves the current rows
// alone.
BookViews::RRows BookViews::Read(const QString& pSql, const QVariantList& pParams) const {
  QSqlQuery query = ExecSql(Db(), pSql, pParams);
  const QSqlRecord record = query.record();
  RRows read;
  QList<int> money;
  for (int i = 0; i < record.count(); ++i) {
    read.Fields << record.fieldName(i);
    if (IsMoneyField(record.fieldName(i))) money << i;
  }
  while (query.next()) {
    QVariantList row;
    row.reserve(read.Fields.size());
    for (int i = 0; i < read.Fields.size(); ++i) row << query.value(i);
    for (int i : money) row[i] = MoneyValue(Currency::FromVariant(row[i]));
    read.Rows << row;
  }
  return read;
}

void BookViews::Adopt(RRows pRows) {
  fFields = std::move(pRows.Fields);
  fRows = std::move(pRows.Rows);
  fFilter = RBookFilter();
  fHasView = true;
  // A new view comes in its query's order.
  CDataSet.SetIndexName(QString());
  CDataSet.IndexDefs.clear();
  ShowRows();
}

void BookViews::ShowRows() {
  if (fFilter.Field.isEmpty()) {
    CDataSet.SetData(fFields, fRows);
    return;
  }
  // The index is valid here: `Filter` stores only a name found in `fFields`, and `Adopt` drops the
  // filter whenever the fields change.
  const int field = IndexOf(fFields, fFilter.Field);
  const bool exact = fFilter.DirectMatch || fFilter.Text.contains(QLatin1String("true"), Qt::CaseInsensitive) ||
                     fFilter.Text.contains(QLatin1String("false"), Qt::CaseInsensitive);
  const std::optional<Currency> number = Currency::Parse(fFilter.Text.trimmed());
  QList<QVariantList> shown;
  for (const QVariantList& row : fRows) {
    const QVariant& v = row[field];
    if (v.isNull()) continue;
    if (IsNumber(v)) {
      // Filtering on 12 finds 12.00 but not 120.00.
      if (number && MoneyOf(v) == *number) shown << row;
      continue;
    }
    const QString text = v.toString();
    // As a prefix, "ca" finds "Cash"; with an exact match it does not.
    if (exact ? text.compare(fFilter.Text, Qt::CaseInsensitive) == 0 : text.startsWith(fFilter.Text, Qt::CaseInsensitive))
      shown << row;
  }
  CDataSet.SetData(fFields, shown);
}

TFilterOutcome BookViews::Filter(const RBookFilter& pFilter) {
  // The old condition goes first, so every outcome but Applied ends with all rows showing.
  fFilter = RBookFilter();
  TFilterOutcome outcome = TFilterOutcome::Removed;
  const int field = IndexOf(fFields, pFilter.Field.trimmed());
  if (pFilter.Field.trimmed().isEmpty() || pFilter.Text.isEmpty()) {
    outcome = TFilterOutcome::Removed;
  } else if (field < 0) {
    outcome = TFilterOutcome::NoField;
  } else {
    // A column's kind is that of its values; letters never match a number column.
    bool numeric = false;
    // The first value that is not null settles the kind. A column with none counts as text and
    // accepts any filter, which then matches nothing.
    for (const QVariantList& row : fRows) {
      if (row[field].isNull()) continue;
      numeric = IsNumber(row[field]);
      break;
    }
    if (numeric && !Currency::Parse(pFilter.Text.trimmed())) {
      outcome = TFilterOutcome::NotNumber;
    } else {
      fFilter = pFilter;
      fFilter.Field = fFields[field];
      outcome = TFilterOutcome::Applied;
    }
  }
  if (fHasView) ShowRows();
  return outcome;
}

void BookViews::Clear_Filter() {
  const bool was = Filtered();
  fFilter = RBookFilter();
  if (was && fHasView) ShowRows();
}

// ---- totals ----

RBookTotals BookViews::SetTotal_Edits(bool pExclVAT) {
  RBookTotals totals;
  // An empty view returns before the sales check, which stays pending for the next view that has
  // rows. So does a view lacking the needed columns, below.
  if (fHasView && CDataSet.IsEmpty()) return totals;
  if (fHasView) {
    const int payment = CDataSet.FieldIndex("payment");
    const int total = CDataSet.FieldIndex("Total");
    const int vat = CDataSet.FieldIndex("VAT");
    const int amount = CDataSet.FieldIndex("Amount");
    const int creditNote = CDataSet.FieldIndex("creditNote");
    const int totInc = CDataSet.FieldIndex("TotInc");
    if (Creditors1 ? (creditNote < 0 || totInc < 0) : (payment < 0 || (total < 0 && amount < 0))) return RBookTotals();
    for (int row = 0; row < CDataSet.RecordCount(); ++row) {
      if (Creditors1) {
        const Currency inc = MoneyOf(CDataSet.Value(row, totInc));
        if (CDataSet.Value(row, creditNote).toString() == QLatin1String("yes")) totals.Credit += inc;
        else totals.Debit += inc;
        continue;
      }
      const Currency tax = vat < 0 ? Currency() : MoneyOf(CDataSet.Value(row, vat));
      // Views that list amounts VAT included have no excluding column: it is the amount less its VAT.
      const Currency excl = total >= 0 ? MoneyOf(CDataSet.Value(row, total)) : MoneyOf(CDataSet.Value(row, amount)) - tax;
      const Currency shown = pExclVAT ? excl : excl + tax;
      // Any value other than exactly "credit" counts as a debit.
      if (CDataSet.Value(row, payment).toString() == QLatin1String("credit")) {
        totals.Credit += shown;
        totals.VatCredit += tax;
      } else {
        totals.Debit += shown;
        totals.VatDebit += tax;
      }
    }
  }
  // The net compared is credit less debit as just summed, so it follows `pExclVAT` and the filter.
  // Clearing the expected total afterwards makes the check run once.
  if (!gCheckSalesTotal.IsZero() && gCheckSalesTotal != totals.Nett()) totals.SalesCheckFailed = true;
  gCheckSalesTotal = Currency();
  return totals;
}

}  // namespace accounting
