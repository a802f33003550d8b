#pragma once
// TPayoutRP: the narrow slip of money leaving or entering a cash drawer outside a sale (a pay-out, a receipt
// of money or a voucher). A layout only, in millimetres for an 80 mm roll; the printing routine sets every
// variable caption, shows the balance line when it has one, and prints it on the slip printer.

#include "platform/Report.h"

class TPayoutRP {
public:
  TPayoutRP();

  platform::Report Report;

  // The named labels of the layout: QRLabel1 (title), DateLabel, DrawerLabel, DoneByLabel,
  // DescriptionLabel, qrRef, QRLabel4 ("AMOUNT:"), AmountLabel, lbAccBalLabel, lbAccBalAmount.
  platform::ReportObject& Label(const QString& name) { return Report.Object(name); }
};
