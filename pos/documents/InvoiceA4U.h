#pragma once
// The A4 layout of tax invoices, quotations, sales orders, lay-bys and credit notes: the title band with
// the heading, the document data box, the logo, the client, delivery and company blocks; the column
// headings between two bars; the line columns, one multi-line element per column that a filler appends one
// entry per line to; the footer text, the signature lines and the payment rows; and the page footer with
// the totals, the VAT summary, the tax-authority block, the exchange rate and the page number on every page.
// Fillers set texts, lines and shown states, then call Prepare (which runs the before-print rules).

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <cstdint>
#include <functional>

#include "platform/Report.h"

class TinvoiceA4 {
public:
  TinvoiceA4();

  platform::Report QuickRep;
  // The next line the record event feeds into the detail labels, from 0.
  int32_t LineNo = 0;

  platform::ReportObject& Control(const QString& name) { return QuickRep.Object(name); }

  // Before every preview, print or export: the shown states that follow from what the filler wrote and
  // from the settings ("ShowSalesRep", "TenderAmount" of "Statement", batch tracking); LineNo back to 0.
  void QuickRepBeforePrint();
  // The next record: entry LineNo of each column into the detail labels; false when there is none.
  void QuickRepNeedData(bool& MoreData);
  // A line without a batch has "-1": it prints as nothing.
  static void QRLBatchPrint(QString& Value);

  // The before-print rules, then the pages. The line columns print one line per record, so that a long
  // document breaks between lines and every column's entry n stays on the row of line n.
  platform::PreparedReport Prepare();

  // The nine line columns a filler fills (the batch column QRMBatch apart), in print order.
  static const QStringList& ColumnNames();

  // Batch tracking for the batch column; unset, the main form's.
  std::function<bool()> BatchTracking;
};
