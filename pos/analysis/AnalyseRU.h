#pragma once
// "Transaction report": the A4 print-out of the items-sold screen's current view, the summary totals in
// its title and one line a row of the grid. Which columns print, and from which field, the screen sets
// per view before it lays the report out.

#include <QtCore/QHash>
#include <QtCore/QString>

#include "platform/Report.h"

class TClientDataSet;

class TAnalyseReport {
public:
  TAnalyseReport();
  platform::Report Report;

  // A component by name (title, column heads, detail, footer); platform::Exception for an unknown one.
  platform::ReportObject& Item(const QString& pName) { return Report.Object(pName); }
  void SetEnabled(const QString& pName, bool pOn) { Item(pName).visible = pOn; }
  void SetCaption(const QString& pName, const QString& pText) { Item(pName).text = pText; }
  // The field a detail text prints; empty: nothing.
  void SetField(const QString& pDetail, const QString& pField) { fFields[pDetail] = pField; }
  QString Field(const QString& pDetail) const { return fFields.value(pDetail); }

  // Print-time handlers: a second text longer than 9 characters is cut to 9; the first capital "R" of a GP
  // value (a currency sign) becomes a blank, and the result is trimmed.
  static QString QRDBText2Print(const QString& pText);
  static QString GP_P_LablePrint(const QString& pText);

  // Lays the report out over the data set's visible records, in their order.
  platform::PreparedReport Prepare(const TClientDataSet& pRows) const;

private:
  QHash<QString, QString> fFields;
};
