#pragma once
// The workshop sheet: the A4 job card that goes with the artwork to the workshop, made from what the job
// screen shows (saved or not).

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <array>

#include "platform/Report.h"

namespace framing {

// One row of the component list as the screen shows it: description, type, medium, supplier, code, cost
// code, total, product id.
using TPriceRow = std::array<QString, 8>;
// One row of the mount grid: number, description, L, R, T, B, across, down.
using TMountRow = std::array<QString, 8>;

struct RWorkshopProduct {
  QString Name, Sell, BarCode, StockCode, CostCode;
};

// What the sheet prints, field by field.
struct RWorkshopSheet {
  QString Company, JobPrefix, Number, DoneBy, Date, Of1, Of2;
  QStringList Client;
  QString Type, Qty, SendTo, GRN, ConNote, DamagedOrMarked;
  bool Urgent = false;
  QString Due;
  QStringList Description, Special;
  QList<TMountRow> Mounts;
  QString UnitedCm, UnitedCmTotal;
  QList<TPriceRow> PriceList;
  bool FloatBetweenGlass = false;
  QStringList GlassBoxes;    // the ticked glass boxes' captions, in order, and the "Other" text
  QStringList Instructions;  // the ticked instruction boxes' captions, in order
  QList<RWorkshopProduct> Products;
  // The footer's totals as the screen shows them.
  QString FrameTotal, DiscP, Disc, NewTotal, Vat, ShopPrint, TotalPf, Qty2, AllTotal;
};

// The price list in its five groups (other materials, extras, pictures, mouldings, glass), an empty row
// after each of the first four.
QList<TPriceRow> GroupedPriceList(const QList<TPriceRow>& rows);
// Whether the list has glass: a counted row of the type "GLASS".
bool HasGlass(const QList<TPriceRow>& rows);

platform::Report WorkshopSheetReport(const RWorkshopSheet& sheet);

}  // namespace framing
