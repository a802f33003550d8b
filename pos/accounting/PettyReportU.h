#pragma once
// The printed lists of the back office's book: one line per row of the view on show, columns a caller
// binds to the view's fields and switches on or off, and a running VAT total that counts credits up and
// debits down. `TBookReport` holds what both layouts share; `TPettyReport` is the A4 portrait "Expenses"
// list with its totals in the summary (the expense-detail layout is in PettyReportDetails.h).

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <map>
#include <vector>

#include "platform/Currency.h"
#include "platform/Report.h"

class TClientDataSet;

// The rows of a book view for a report: each field's value as the report prints it, and "GTotalVAT", the
// VAT of the rows before the current one, added for a "credit" row (any case) and taken off for any other.
// Before the first row has printed it reads as the layout's "0".
class TBookRows : public platform::ReportDataSource {
public:
  explicit TBookRows(const TClientDataSet& pRows);
  void First() override { fPos = 0; }
  bool Eof() const override { return fPos >= fValues.size(); }
  void Next() override { ++fPos; }
  QVariant Value(const QString& pField) const override;
  int Count() const { return int(fValues.size()); }
  // The running VAT once every row has printed.
  platform::Currency TotalVAT() const { return fRunningVAT.back(); }
  // A field's printed text of one row ("" for a field the view lacks).
  QString Text(int pRow, const QString& pField) const;

private:
  QStringList fFields;
  std::vector<QStringList> fValues;
  std::vector<platform::Currency> fRunningVAT;  // before row i; one more entry for the end
  size_t fPos = 0;
};

class TBookReport {
public:
  virtual ~TBookReport() = default;
  platform::Report Report;

  // Binds a detail item to a field and switches it on; with pCaption not null its header label gets that
  // caption and is switched on too.
  void Bind(const QString& pItem, const QString& pField, const QString& pLabel = {}, const QString& pCaption = {});
  // Switches a header label and its detail item off.
  void SetOff(const QString& pLabel, const QString& pItem);
  void SetCaption(const QString& pName, const QString& pCaption) { Report.Object(pName).text = pCaption; }
  QString Caption(const QString& pName) { return Report.Object(pName).text; }
  QString Field(const QString& pItem) const;
  bool Enabled(const QString& pName) { return Report.Object(pName).visible; }

  // Lays the rows out; the running VAT shows only while `VATText` is on and bound to the field "VAT"
  // exactly (an empty list keeps the layout's "0").
  platform::PreparedReport Prepare(const TClientDataSet& pRows);
  // The printed columns (header captions, then one line per row), left to right, for a spreadsheet.
  QList<QStringList> Sheet(const TClientDataSet& pRows);

protected:
  // The column header's labels and the detail items under them, in pairs, left to right.
  struct RColumn {
    const char* Label;
    const char* Caption;
    const char* Item;
    const char* Field;
    double Left, Width;
    bool On;
  };
  TBookReport(const QString& pName, bool pLandscape, const std::vector<RColumn>& pColumns);
  // The totals block: "Total (excl) ", "VAT TOTAL", "VAT" with the running figure, "Total", "(Credit - Debit)".
  void AddTotals(platform::ReportBand& pBand, double pTop);
  std::vector<RColumn> fColumns;
  std::map<QString, QString> fFields;  // detail item -> field
};

// "Expenses": A4 portrait, a line under each row, totals in the summary.
class TPettyReport : public TBookReport {
public:
  TPettyReport();
};
