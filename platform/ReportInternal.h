#pragma once
// Helpers the report engine's files share: fonts and text measuring in millimetres, bar code modules.

#include <QtGui/QFont>
#include <QtGui/QImage>

#include "platform/Report.h"

namespace platform::report_detail {

// What a page of any printer can be: a few metres of roll at most, and no more paper than a little over
// an A0 sheet, so that a page drawn at 150 dpi stays under 200 MB.
constexpr double kMaxPageMm = 5000;
constexpr double kMaxPageAreaMm2 = 1.25e6;
bool SanePage(double widthMm, double heightMm);

QFont MakeFont(const ReportFont& font);
double LineHeightMm(const QFont& font);
double TextWidthMm(const QFont& font, const QString& text);
// Breaks one line at blanks (and inside words too long for a line) to fit `widthMm`.
QStringList WrapLine(const QString& line, const QFont& font, double widthMm);
// The code's modules, one pixel each (black dark, white light), with `quietZone` light modules around;
// a null image when the text cannot be encoded.
QImage EncodeBarcode(ReportBarcodeType type, const QString& text, ReportQrLevel level, int quietZone);

}  // namespace platform::report_detail
