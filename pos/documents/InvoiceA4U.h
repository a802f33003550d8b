#pragma once
// The A4 tax invoice layout: heading, addressee and delivery blocks, the sale's lines and the totals.
// Fixed bands and controls; the invoice builder and the completion fill texts and enabled states.

#include "platform/Report.h"

class TinvoiceA4 {
public:
  TinvoiceA4();

  platform::Report QuickRep;

  platform::ReportObject& Control(const QString& name) { return QuickRep.Object(name); }
  platform::PreparedReport Prepare() const { return QuickRep.Prepare(); }
};
