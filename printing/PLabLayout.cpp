/*
 * Turns lengths in tenths into screen pixels, ruler ticks and sheet positions, keeping no state
 * between calls. ViewGeometry scales by ZoomFactor, which is derived from ZoomRatio, so both
 * follow the one table of zoom steps. PlanLabelRun first settles how many labels to place, then
 * walks the cells and returns their positions.
 */
#include "printing/PLabLayout.h"

#include <algorithm>
#include <cmath>

#include "printing/PLabSettings.h"

namespace printworks {

int ZoomRatio(TPLZoom zoom) {
  switch (zoom) {
    case zm50:
      return 8;
    case zm75:
      return 5;
    case zm200:
      return 2;
    case zm400:
      return 1;
    case zm100:
    default:
      return 4;
  }
}

float ZoomFactor(TPLZoom zoom) { return 1.0f / float(ZoomRatio(zoom)); }

TPLViewGeometry ViewGeometry(TPLZoom zoom, int widthTenths, int heightTenths, int labPos) {
  const float factor = ZoomFactor(zoom);
  TPLViewGeometry g;
  // Single precision as the factor is kept; the default rounding mode takes halves to even.
  g.WidthLab = int(std::nearbyint(factor * float(widthTenths)));
  g.HeightLab = int(std::nearbyint(factor * float(heightTenths)));
  g.TotalWidth = g.WidthLab + labPos + 10;
  g.TotalHeight = g.HeightLab + labPos + 10;
  return g;
}

std::vector<TPLRulerTick> RulerTicks(TPLUnits units, int lengthTenths) {
  const bool inch = units == unINCH;
  const int step = inch ? 127 : 10;
  const int medium = inch ? 127 : 5;
  std::vector<TPLRulerTick> ticks;
  // Position within the numbered interval: millimetres 0 to 9, or tenths 0 and 127 for inches. At
  // t = 254 it is back at 0, giving a long tick numbered 1.
  int c = 0;
  for (int t = 0; t <= lengthTenths; t += step) {
    TPLRulerTick tick;
    tick.Tenths = t;
    if (c == 0) {
      tick.Size = TPLRulerTick::Long;
      tick.Number = QString::number(inch ? t / 254.0 : t / 10.0, 'f', 0);
    } else {
      tick.Size = c == medium ? TPLRulerTick::Medium : TPLRulerTick::Short;
    }
    ticks.push_back(tick);
    if (inch) {
      c += 127;
      if (c > 253) c = 0;
    } else {
      c = (c + 1) % 10;
    }
  }
  return ticks;
}

TPLRunPlan PlanLabelRun(const TPLMeasure& m, const TPLPrintInfo& print, std::optional<int> records, QPoint offset) {
  TPLRunPlan plan;
  // A damaged file's sheet without rows or columns would never place a label: one of each at least.
  const int rows = std::max(m.FNuHor, 1), cols = std::max(m.FNuVer, 1);
  int r = print.FFirstRow, c = print.FFirstCol;
  int n = 0, k = 1, record = -1;
  const int repetition = print.FRepetition;
  if (records) {
    // Numbers from 1 become an index from 0: FirstLab 2, LastLab 9, 4 records and repetition 2
    // give n = 6 and records 1, 1, 2, 2, 3, 3.
    const int first = std::max(print.FFirstLab, 1);
    const int last = std::min(print.FLastLab, *records);
    n = last >= first ? (last - first + 1) * repetition : 0;
    k = repetition;
    record = first - 1;
  } else {
    n = print.FLabs;
  }
  if (n > 0) plan.Labels.reserve(size_t(n));
  while (n > 0) {
    // Columns wrap before rows are tested, since the wrap can push r past the last row. Both wraps
    // run only while a label is still due, so an exactly filled last sheet adds no empty page.
    if (c > cols) {
      c = 1;
      ++r;
      continue;
    }
    if (r > rows) {
      r = 1;
      ++plan.Pages;
      continue;
    }
    TPLPlacedLabel label;
    label.Page = plan.Pages;
    label.Row = r;
    label.Col = c;
    label.Origin = QPoint(m.FMarLeft + (c - 1) * (m.FWidth + m.FDiHor) - offset.x(),
                          m.FMarTop + (r - 1) * (m.FHeight + m.FDiVer) - offset.y());
    label.Record = record;
    plan.Labels.push_back(label);
    --k;
    // Without data, record stays -1 however far k counts down.
    if (records && k == 0) {
      ++record;
      k = repetition;
    }
    ++c;
    --n;
  }
  return plan;
}

}  // namespace printworks
