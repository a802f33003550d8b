#pragma once
// The arithmetic of the label canvas and of a print run, free of any window or printer: zoom steps, the
// label's size and scroll extent on screen, the ruler scales, and where each label of a run lands on
// which sheet.

#include <QtCore/QPoint>
#include <QtCore/QString>
#include <optional>
#include <vector>

#include "printing/PLtypes.h"

namespace printworks {

class TPLMeasure;
class TPLPrintInfo;

// Tenths per screen pixel at a zoom step (8, 5, 4, 2, 1), and the factor 1 / ratio.
int ZoomRatio(TPLZoom zoom);
float ZoomFactor(TPLZoom zoom);

// The label on screen: its size in pixels and the scrollable extent round it.
struct TPLViewGeometry {
  int WidthLab = 0, HeightLab = 0;
  int TotalWidth = 0, TotalHeight = 0;
};
// A label of that size in tenths at that zoom, labPos pixels from the window's corner.
TPLViewGeometry ViewGeometry(TPLZoom zoom, int widthTenths, int heightTenths, int labPos);

// Where the label sits from the window's corner: 28 at creation, then 30 with rulers and 10 without.
inline constexpr int kLabPosAtCreation = 28;
inline constexpr int kLabPosWithRulers = 30;
inline constexpr int kLabPosWithoutRulers = 10;
// Depth of a ruler band.
inline constexpr int kRulerDepth = 20;

// One tick of a ruler, at a position of the label in tenths; Number is set on the numbered ticks.
struct TPLRulerTick {
  enum Kind { Long, Medium, Short };
  int Tenths = 0;
  Kind Size = Short;
  QString Number;
  bool operator==(const TPLRulerTick&) const = default;
};
// The ticks of a ruler along a label length: a millimetre scale numbers every 10 mm, with a medium tick
// at every 5 mm and short ones at every millimetre; an inch scale numbers every inch with a medium tick
// at every half inch and no other ticks.
std::vector<TPLRulerTick> RulerTicks(TPLUnits units, int lengthTenths);

// One label of a run: its sheet (from 1), its cell (from 1), the corner of the label on the page in
// tenths, and the record it prints (from 0 in the list's order; -1 without data).
struct TPLPlacedLabel {
  int Page = 1;
  int Row = 1, Col = 1;
  QPoint Origin;
  int Record = -1;
  bool operator==(const TPLPlacedLabel&) const = default;
};
struct TPLRunPlan {
  std::vector<TPLPlacedLabel> Labels;
  // Sheets the run takes; at least one, which stays empty when the run holds no label.
  int Pages = 1;
};
// Lays out a run: without data (records empty) Labs identical labels; with data the records FirstLab to
// LastLab, each Repetition times. The range is kept to the records there are, so a run never pads with
// copies of the last one. Labels fill a sheet row by row from the start cell and continue on the next
// sheet from row 1, column 1; offset is the page's origin on the paper (the printer's margins).
TPLRunPlan PlanLabelRun(const TPLMeasure& measure, const TPLPrintInfo& print, std::optional<int> records,
                        QPoint offset);

}  // namespace printworks
