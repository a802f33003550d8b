/*
 * Keeps a label's page settings as whole tenths and converts them to and from the label's unit
 * through the owning label. A setter for a measured value converts first, limits the result where
 * a range applies, stores it and, if the design view shows it, has the owner redraw. Setters that
 * change the label's size or shape also have the zoom worked out again. The Assign methods copy
 * the stored values directly, without limits or redrawing. The print settings keep no live printer
 * values of their own: they work them out from the owner's Printer on each read, so those values
 * have to be filled in beforehand.
 */
#include "printing/PLabSettings.h"

#include <algorithm>
#include <cmath>

#include "printing/PLMessages.h"
#include "printing/PLab.h"

namespace printworks {

namespace {

// Printer pixels to tenths at the printer's resolution; 0 without a printer.
int PixelsToTenths(int pixels, int dpi) { return dpi > 0 ? int(std::nearbyint(pixels * 254.0 / dpi)) : 0; }

}  // namespace

// TPLMeasure

void TPLMeasure::Assign(const TPLMeasure& source) {
  // Copies the tenths themselves, so nothing is rounded through the label's unit. The owner's zoom
  // and view are not updated here.
  FHeight = source.FHeight;
  FWidth = source.FWidth;
  FMarLeft = source.FMarLeft;
  FMarTop = source.FMarTop;
  FDiHor = source.FDiHor;
  FDiVer = source.FDiVer;
  FNuHor = source.FNuHor;
  FNuVer = source.FNuVer;
  FPaperHeight = source.FPaperHeight;
  FPaperWidth = source.FPaperWidth;
  FPaperName = source.FPaperName;
  FLabelName = source.FLabelName;
}

void TPLMeasure::SetNuHor(int value) {
  // There is always at least one row: 0 and negative values become 1.
  if (value != FNuHor) FNuHor = std::max(value, 1);
}

void TPLMeasure::SetNuVer(int value) {
  if (value != FNuVer) FNuVer = std::max(value, 1);
}

float TPLMeasure::Width() const { return FOwner->FromTenthsOf(FWidth); }

void TPLMeasure::SetWidth(float value) {
  // The limit applies to the converted value, so it is the same in every unit: 100 tenths, or 10
  // mm, is the narrowest label this setter stores.
  FWidth = std::max(FOwner->ToTenthsOf(value), 100);
  // A round label has one diameter, so both sides are kept equal, whichever of them is set.
  if (FLabelType == ltCircle) FHeight = FWidth;
  FOwner->UpdateZoom();
  FOwner->RedrawAll();
}

float TPLMeasure::InnerCircle() const { return FOwner->FromTenthsOf(FInnerCircle); }

void TPLMeasure::SetInnerCircle(float value) {
  // A negative radius becomes 0, which means no hole.
  FInnerCircle = std::max(FOwner->ToTenthsOf(value), 0);
  FOwner->UpdateZoom();
  FOwner->RedrawLabel();
}

float TPLMeasure::Height() const { return FOwner->FromTenthsOf(FHeight); }

void TPLMeasure::SetHeight(float value) {
  // The lowest height is 50 tenths, or 5 mm, half the limit for the width.
  FHeight = std::max(FOwner->ToTenthsOf(value), 50);
  if (FLabelType == ltCircle) FWidth = FHeight;
  FOwner->UpdateZoom();
  FOwner->RedrawAll();
}

float TPLMeasure::MarLeft() const { return FOwner->FromTenthsOf(FMarLeft); }
// Like the other sheet distances below, this changes where labels lie on the sheet and not the
// label itself, so no redraw is asked for. The new value counts from the next planned run.
void TPLMeasure::SetMarLeft(float value) { FMarLeft = std::max(FOwner->ToTenthsOf(value), 0); }
float TPLMeasure::MarTop() const { return FOwner->FromTenthsOf(FMarTop); }
void TPLMeasure::SetMarTop(float value) { FMarTop = std::max(FOwner->ToTenthsOf(value), 0); }
float TPLMeasure::DiHor() const { return FOwner->FromTenthsOf(FDiHor); }
void TPLMeasure::SetDiHor(float value) { FDiHor = std::max(FOwner->ToTenthsOf(value), 0); }
float TPLMeasure::DiVer() const { return FOwner->FromTenthsOf(FDiVer); }
void TPLMeasure::SetDiVer(float value) { FDiVer = std::max(FOwner->ToTenthsOf(value), 0); }
float TPLMeasure::PaperWidth() const { return FOwner->FromTenthsOf(FPaperWidth); }
// Stored as converted, without a limit.
void TPLMeasure::SetPaperWidth(float value) { FPaperWidth = FOwner->ToTenthsOf(value); }
float TPLMeasure::PaperHeight() const { return FOwner->FromTenthsOf(FPaperHeight); }
void TPLMeasure::SetPaperHeight(float value) { FPaperHeight = FOwner->ToTenthsOf(value); }

void TPLMeasure::SetPaperName(const QString& value) {
  if (value != FPaperName) FPaperName = value;
}

void TPLMeasure::SetLabelName(const QString& value) {
  if (value != FLabelName) FLabelName = value;
}

void TPLMeasure::SetLabelType(TPLabelType value) {
  if (value == FLabelType) return;
  // Set before the zoom and the view are updated below, so that both already work with the new
  // shape.
  FLabelType = value;
  // A background a shape cannot have becomes a plain one.
  TPLBackSurf& back = FOwner->BackSurf();
  if (value == ltCircle) {
    // The width decides the diameter: a label of 600 by 350 becomes 600 by 600. Going back to
    // another shape does not bring the 350 back.
    FHeight = FWidth;
    if (back.FStyle != biGraCircle) back.FStyle = biNone;
  } else if (back.FStyle == biGraCircle || back.FStyle == biImage) {
    back.FStyle = biNone;
  }
  FOwner->UpdateZoom();
  FOwner->RedrawAll();
}

// TPLFrame

void TPLFrame::Assign(const TPLFrame& source) {
  // The view is not redrawn here, unlike in the setters.
  FStyle = source.FStyle;
  FDist1 = source.FDist1;
  FDist2 = source.FDist2;
  FRadio = source.FRadio;
  FPenWidth = source.FPenWidth;
  FColor = source.FColor;
}

void TPLFrame::SetStyle(TPLFrameStyle value) {
  if (value == FStyle) return;
  FStyle = value;
  FOwner->RedrawLabel();
}

float TPLFrame::Dist1() const { return FOwner->FromTenthsOf(FDist1); }

void TPLFrame::SetDist1(float value) {
  // Unlike style and colour, the distances are not compared with the old value first, so setting
  // the same one again still redraws.
  FDist1 = FOwner->ToTenthsOf(value);
  FOwner->RedrawLabel();
}

float TPLFrame::Dist2() const { return FOwner->FromTenthsOf(FDist2); }

void TPLFrame::SetDist2(float value) {
  FDist2 = FOwner->ToTenthsOf(value);
  FOwner->RedrawLabel();
}

float TPLFrame::PenWidth() const { return FOwner->FromTenthsOf(FPenWidth); }

void TPLFrame::SetPenWidth(float value) {
  FPenWidth = FOwner->ToTenthsOf(value);
  FOwner->RedrawLabel();
}

float TPLFrame::Radio() const { return FOwner->FromTenthsOf(FRadio); }

void TPLFrame::SetRadio(float value) {
  FRadio = FOwner->ToTenthsOf(value);
  FOwner->RedrawLabel();
}

void TPLFrame::SetColor(TColor value) {
  if (value == FColor) return;
  FColor = value;
  FOwner->RedrawLabel();
}

// TPLBackSurf

void TPLBackSurf::Assign(const TPLBackSurf& source) {
  // Picture and file name are copied side by side and the file is not read again, so the copy
  // works even if the file has gone since.
  FImage = source.FImage;
  FStyle = source.FStyle;
  FColor = source.FColor;
  FToColor = source.FToColor;
  FAlignColor = source.FAlignColor;
  FFileName = source.FFileName;
  FAlignLeft = source.FAlignLeft;
  FAlignTop = source.FAlignTop;
  FShowAlign = source.FShowAlign;
  FPrint = source.FPrint;
}

void TPLBackSurf::SetShowAlign(bool value) {
  if (value == FShowAlign) return;
  FShowAlign = value;
  FOwner->RedrawLabel();
}

// Needs no redraw, because it only decides whether the background appears on paper and in the
// preview.
void TPLBackSurf::SetPrint(bool value) { FPrint = value; }

void TPLBackSurf::SetColor(TColor value) {
  if (value == FColor) return;
  FColor = value;
  FOwner->RedrawLabel();
}

void TPLBackSurf::SetToColor(TColor value) {
  if (value == FToColor) return;
  FToColor = value;
  FOwner->RedrawLabel();
}

void TPLBackSurf::SetAlignColor(TColor value) {
  if (value == FAlignColor) return;
  FAlignColor = value;
  FOwner->RedrawLabel();
}

float TPLBackSurf::AlignLeft() const { return FOwner->FromTenthsOf(FAlignLeft); }

void TPLBackSurf::SetAlignLeft(float value) {
  // Keeps the guide line on the label: on a width of 600, a value of 700 becomes 600 and -20
  // becomes 0. The inner max is needed because FWidth can be written directly, and std::clamp is
  // undefined when its upper bound lies below the lower one.
  FAlignLeft = std::clamp(FOwner->ToTenthsOf(value), 0, std::max(FOwner->Measure().FWidth, 0));
  FOwner->RedrawAll();
  // The markers follow the limited position, so they are placed after it has been stored.
  FOwner->PlaceAlignMarkers();
}

float TPLBackSurf::AlignTop() const { return FOwner->FromTenthsOf(FAlignTop); }

void TPLBackSurf::SetAlignTop(float value) {
  // The same limits as for the vertical line, taken from the label's height.
  FAlignTop = std::clamp(FOwner->ToTenthsOf(value), 0, std::max(FOwner->Measure().FHeight, 0));
  FOwner->RedrawAll();
  FOwner->PlaceAlignMarkers();
}

void TPLBackSurf::SetStyle(TPLBackStyle value) {
  if (value == FStyle) return;
  // The fallback below depends on the label's shape and on the file name, so both have to be set
  // before the style. Asking for biImage while there is no file name gives biNone, as does
  // biGradHor on a round label.
  const bool round = FOwner->Measure().FLabelType == ltCircle;
  // A style the label cannot show falls back to the plain colour.
  if ((value == biImage && FFileName.isEmpty()) || (value == biGraCircle && !round) ||
      ((value == biGradHor || value == biGradVer) && round))
    value = biNone;
  FStyle = value;
  FOwner->RedrawLabel();
}

void TPLBackSurf::SetFileName(const QString& value) {
  if (value == FFileName) return;
  FFileName = value;
  // Loaded into a local picture because a failed load empties the QImage it is called on; FImage
  // is replaced only after success. The name is kept either way.
  QImage picture;
  if (!value.isEmpty() && picture.load(value)) {
    FImage = picture;
  } else {
    EngineMessage(QStringLiteral("No se puede abrir el archivo: ") + value);
  }
  FOwner->RedrawLabel();
}

// TPLGrid

void TPLGrid::Assign(const TPLGrid& source) {
  // FShow is left out, so taking over a grid does not switch it on or off.
  FColor = source.FColor;
  FIncX = source.FIncX;
  FIncY = source.FIncY;
}

void TPLGrid::SetColor(TColor value) {
  if (value == FColor) return;
  FColor = value;
  FOwner->RedrawLabel();
}

float TPLGrid::IncX() const { return FOwner->FromTenthsOf(FIncX); }

void TPLGrid::SetIncX(float value) {
  // The lower limit is applied last and therefore wins: on a width of 600, 700 becomes 600 and 3
  // becomes 10, and on a label narrower than 10 the step is still 10. The step can thus never be
  // 0.
  FIncX = std::max(std::min(FOwner->ToTenthsOf(value), FOwner->Measure().FWidth), 10);
  FOwner->RedrawLabel();
}

float TPLGrid::IncY() const { return FOwner->FromTenthsOf(FIncY); }

void TPLGrid::SetIncY(float value) {
  // The same rule as for the horizontal step, measured against the label's height.
  FIncY = std::max(std::min(FOwner->ToTenthsOf(value), FOwner->Measure().FHeight), 10);
  FOwner->RedrawLabel();
}

void TPLGrid::SetShow(bool value) {
  if (value == FShow) return;
  FShow = value;
  FOwner->RedrawLabel();
}

// TPLPrintInfo

void TPLPrintInfo::Assign(const TPLPrintInfo& source) {
  // Calls the source's methods rather than copying its F fields, because those hold only what an
  // earlier Assign left in them. The copies do not follow later changes of the printer.
  FMaLeft = source.MaLeft();
  FMaTop = source.MaTop();
  FMaRight = source.MaRight();
  FMaBottom = source.MaBottom();
  FColor = source.FColor;
  FWidth = source.Width();
  FHeight = source.Height();
  FDpiH = source.DpiH();
  FDpiV = source.DpiV();
  FLabs = source.FLabs;
  FRepetition = source.FRepetition;
  FFirstRow = source.FFirstRow;
  FFirstCol = source.FFirstCol;
  FFirstLab = source.FFirstLab;
  FLastLab = source.FLastLab;
  FPaperSize = source.FPaperSize;
  FOrient = source.FOrient;
}

int TPLPrintInfo::DpiH() const { return FOwner->Printer.DpiH; }
int TPLPrintInfo::DpiV() const { return FOwner->Printer.DpiV; }
// Horizontal values go with DpiH and vertical ones with DpiV, as the two may differ. A width of
// 4961 pixels at 600 dpi is 2100.2 and gives 2100 tenths; an edge of 100 pixels gives 42.
int TPLPrintInfo::Width() const { return PixelsToTenths(FOwner->Printer.PageWidth, DpiH()); }
int TPLPrintInfo::Height() const { return PixelsToTenths(FOwner->Printer.PageHeight, DpiV()); }
int TPLPrintInfo::MaLeft() const { return PixelsToTenths(FOwner->Printer.OffsetX, DpiH()); }
int TPLPrintInfo::MaTop() const { return PixelsToTenths(FOwner->Printer.OffsetY, DpiV()); }

int TPLPrintInfo::MaRight() const {
  // Without a printer the left margin and the width are both 0, and the subtraction would report
  // the whole paper as margin; the test gives 0 instead.
  return DpiH() > 0 ? FOwner->Measure().FPaperWidth - MaLeft() - Width() : 0;
}

int TPLPrintInfo::MaBottom() const {
  return DpiV() > 0 ? FOwner->Measure().FPaperHeight - MaTop() - Height() : 0;
}

void TPLPrintInfo::SetFirstRow(int value) { FFirstRow = value; }
void TPLPrintInfo::SetFirstCol(int value) { FFirstCol = value; }
void TPLPrintInfo::SetFirstLab(int value) { FFirstLab = value; }
void TPLPrintInfo::SetLastLab(int value) { FLastLab = value; }

void TPLPrintInfo::SetLabs(int value) {
  // At least one label is printed: 0 and negative values become 1.
  if (value != FLabs) FLabs = std::max(value, 1);
}

void TPLPrintInfo::SetRepetition(int value) {
  if (value != FRepetition) FRepetition = std::max(value, 1);
}

void TPLPrintInfo::SetColor(TColor value) {
  if (value == FColor) return;
  FColor = value;
  // The colour is used only for the margin lines, so nothing changes in the view while they are
  // hidden.
  if (FOwner->ShowMargins) FOwner->RedrawLabel();
}

}  // namespace printworks
