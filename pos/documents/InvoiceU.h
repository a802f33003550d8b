#pragma once
// The continuous-paper tax invoice layout: one 210 x 140 mm form per page, filled page by page by the
// continuous invoice builder. Fixed bands and controls; only texts, lines and enabled states change.

#include <QtCore/QString>

#include "platform/Report.h"

class TInvoiceR {
public:
  TInvoiceR();

  platform::Report QuickRep;

  platform::ReportObject& Control(const QString& name) { return QuickRep.Object(name); }
  platform::ReportBand& Band(const QString& name) { return QuickRep.Band(name); }

  // The signature band always prints.
  void ChildBand5BeforePrint() {}

  platform::PreparedReport Prepare() const { return QuickRep.Prepare(); }
};
