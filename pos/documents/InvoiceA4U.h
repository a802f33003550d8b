#pragma once
// The A4 tax invoice layout: letterhead and logo, heading and document numbers, the addressee, the sale's
// lines in nine columns (one row per line, the column headings repeated on every page), the totals, the
// VAT classes and taxes, the fiscal-device block, the footer text and "Page n of m".
// The invoice builder fills the column controls row by row as memos; Prepare prints them row by row.

#include "platform/Report.h"

class TinvoiceA4 {
public:
  TinvoiceA4();

  platform::Report QuickRep;

  platform::ReportObject& Control(const QString& name) { return QuickRep.Object(name); }
  // The columns' rows as the detail band's records; a hidden column is hidden on every row.
  platform::PreparedReport Prepare();

  // The nine line columns and their detail-band fields, in print order.
  static const QStringList& ColumnNames();
};
