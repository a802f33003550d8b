#pragma once
// The narrow till-slip layout: fixed bands and controls, filled by the slip text builder and printed by
// the document printer, the tender and the slip reprint. Only captions, memo lines, heights, positions
// and the enabled state change at run time; the layout computes nothing itself.
//
// Run-time sizes are design pixels of a layout drawn at 120 % of 96 dpi: one pixel is 25.4 / 115.2 mm.

#include <QtCore/QString>
#include <functional>

#include "platform/Report.h"

struct TSlipContent;

namespace platform {
class Registry;
}

// Millimetres of a length in design pixels of the slip layout.
constexpr double SlipPixelMm(double pixels) { return pixels * 25.4 / 115.2; }

class TSlipReport {
public:
  TSlipReport();

  // The layout itself, for the callers that fill its controls by name.
  platform::Report QuickRep;

  platform::ReportObject& Control(const QString& name) { return QuickRep.Object(name); }
  platform::ReportBand& Band(const QString& name) { return QuickRep.Band(name); }
  // A control's caption or memo text ("\n" between memo lines).
  QString Text(const QString& name) const;

  // Copies the slip builder's texts into the controls (enabled states included).
  void Fill(const TSlipContent& content);

  // Run before each print or preview: heights of the address and logo bands, left margin and narrowing
  // from the "Slip" and "Statement" settings. Starts from the design positions every time, so a second
  // run does not shift twice.
  void QuickRepBeforePrint();
  void QuickRepBeforePrint(const platform::Registry& registry);
  // Run after a print: the receipt cut, then the drawer kick through the slip printer.
  std::function<void()> CutReceipt1;
  std::function<void()> Open_ViaPrinter;
  void QuickRepAfterPrint();

  // Before-print step and layout; the pages as they would print.
  platform::PreparedReport Prepare();
  // Prints `copies` copies as one job titled `jobTitle` ("QueltoSlip", "QueltoSlipReprint") on the slip
  // printer, then the after-print step. Throws platform::Exception when the printer fails.
  void Print(const QString& printer, int copies, const QString& jobTitle = QStringLiteral("QueltoSlip"));
  // Previewed slips print and save through the viewer.
  void Preview();
  // The PDF document export used for e-mailed slips.
  void ExportPdf(const QString& fileName);

private:
  void SaveDesign();
  void RestoreDesign();
  struct Design {
    QString name;
    double left, width, top;
  };
  std::vector<Design> fDesign;
  double fDesignPageWidth = 0;
};
