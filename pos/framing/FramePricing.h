#pragma once
// Pricing of a framing job, free of any window: the three size-by-code matrices of the store (moulding
// widths, frame price codes, materials), the glass rules, the job's totals with discount, VAT, shop print
// and quantity, the discount amount/percentage pair and the mount arithmetic. The form only moves text
// between its widgets and these functions.
//
// A code is the name of a column of its matrix. It reaches SQL only as a quoted identifier after it was
// found among the columns the store's table really has; any other code prices as 0 ("not found").

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVector>
#include <functional>
#include <optional>

#include "platform/Currency.h"

class QSqlDatabase;

namespace framing {

using platform::Currency;

// The three matrices: table, key column.
struct RMatrix {
  const char* Table;
  const char* Key;
};
inline constexpr RMatrix kMoldingWidth{"MOLDINGWIDTH", "MOLDINGWIDTHID"};
inline constexpr RMatrix kPriceCode{"PRICECODE", "PRICECODEID"};
inline constexpr RMatrix kMaterials{"MATERIALS", "MATERIALSID"};

// The codes of a matrix: its column names in column order, without the key column and UNITEDCM.
QStringList CodeColumns(const QSqlDatabase& db, const RMatrix& matrix);
// The column `code` names when the table has it (exact name, else the one name that matches without
// letter case); nullopt otherwise.
std::optional<QString> CheckedColumn(const QSqlDatabase& db, const RMatrix& matrix, const QString& code);

// `Get_molding`: the size at which moulding `M_Code` is priced for `UN_cm` united centimetres; 0 when the
// table has no row at that size or no such column.
int Get_molding(const QSqlDatabase& db, const QString& M_Code, int UN_cm);
// `Get_Price`: the moulding price of code `P_Field` at size `UN_cm`, else at `UN_cm` + 5; 0 when neither.
Currency Get_Price(const QSqlDatabase& db, const QString& P_Field, int UN_cm);
// `get_materials`: the price of material `M_Field` at exactly `UN_CM`; 0 when there is none.
Currency get_materials(const QSqlDatabase& db, const QString& M_Field, int UN_CM);

// The checks of "United CM TOTAL" before a moulding or material is priced: the message and its kind, or
// the whole number.
struct RUnitedCm {
  std::optional<int> Value;
  QString Message;  // "Please enter United CM!" (information) or "Only enter integer Values..." (error)
  bool IsError = false;
};
RUnitedCm CheckUnitedCm(const QString& text);

// A material whose name is "GLASS" in any case is glass.
bool IsGlass(const QString& material);
// How many glass lines adding glass puts on a list that holds `existing`: up to two floating between
// glass, else one when there is none.
int GlassLinesToAdd(int existing, bool floatBetweenGlass);
// `Glass_warn`'s message for `count` glass lines; empty when the count is right.
QString GlassWarning(int count, bool floatBetweenGlass);

// One line of the component list as the totals read it.
struct RComponentLine {
  QString Description;
  QString Type;
  QString Total;
};
// A line whose description is empty or starts with a blank is an empty row.
bool IsEmptyLine(const QString& description);
// `Check_Glass`: the lines whose description is exactly "GLASS".
int CountGlass(const QList<RComponentLine>& lines);

// The store's taxes as the main form applies them (`PInclVAT`, `GetDiscountP`).
struct RTaxes {
  std::function<double(double price, int qty)> InclVAT;
  std::function<double(double retail, double disc, double qty)> DiscountP;
};

// What the totals show after a change (`GetSGridTotal`, `set_NewTot`).
struct RFrameTotals {
  Currency Sum;       // "Frame TOTAL", G_total: components without pictures, excluding VAT
  Currency Discount;  // "Discount" as typed (0 when blank or not money)
  Currency Net;       // "New Total"
  Currency Vat;       // "VAT"
  Currency PTot;      // shop print
  Currency TotValue;  // "TOTAL p/f": one frame including VAT and shop print
  bool PrintInvalid = false;  // "Only enter currency values for shop print"
  bool ShowNewTotal = false;  // both discount fields hold text
  enum TQty { QtyWhole, QtyBlank, QtyInvalid } Qty = QtyBlank;
  Currency AllTotal;  // "TOTAL": quantity x TotValue, or TotValue when the quantity is blank or invalid
};
RFrameTotals FrameTotals(const QList<RComponentLine>& lines, const QString& discText, const QString& discPText,
                         const QString& printText, const QString& qtyText, const RTaxes& taxes);

// "Disc %" after the amount was typed: empty when the amount or the component total is 0.
QString DiscountPercentText(const QString& discText, Currency gTotal);
// "Discount" after the percentage was typed: empty when the percentage is blank.
QString DiscountAmountText(const QString& discPText, Currency gTotal, const RTaxes& taxes);

// The mount grid (rows of 8 cells; row 0 the header).
using TMountCells = QVector<QStringList>;
// `GetUGrid_AD`: across = |L| + |T|, down = |R| + |B| of every row. False at the first cell that is not a
// number: the pass stops there, the four border cells of `selectedRow` are blanked.
bool MountAcrossDown(TMountCells& cells, int selectedRow);
// `GetUGridTotal`: the sum of every across and down, "0.0"; nullopt when such a cell is not a number, and
// then columns 6 and 7 of `selectedRow` are blanked.
std::optional<QString> MountTotal(TMountCells& cells, int selectedRow);

}  // namespace framing
