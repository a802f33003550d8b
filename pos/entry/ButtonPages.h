#pragma once
// The touch button pages of the sales screen as rows of BUTTONS: page numbers, the rows of one page (made
// with their defaults the first time the page is shown), the top-sellers page and its list. No widgets
// here; the sales screen dresses its buttons from what these return.

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtSql/QSqlDatabase>
#include <functional>
#include <optional>

class QObject;

#include "platform/Currency.h"

namespace entry {

inline constexpr int kProductButtons = 65;
inline constexpr int kCategoryButtons = 33;
// Category page 2's product pages lie this far above page 1's.
inline constexpr int kSecondMenuOffset = 40;
// The top-sellers category button's colour of "<== back" (orange).
inline constexpr qint64 kBackButtonColor = 4227327;
inline constexpr qint64 kDefaultFontColor = 16711680;   // blue
inline constexpr qint64 kScanButtonFontColor = 8388608;  // navy
inline constexpr qint64 kButtonFaceColor = 4278190095;  // the system's button face

enum class TPageKind { Product, Category };

// What a page build dresses a button from.
struct RButtonFace {
  int BID = 0;
  QString Name;
  int Page = 0;
  QString Caption;
  int ProductID = 0;
  QString Visible;
  int Size = 0;
  QString Bold;
  qint64 Color = 0;
  qint64 BColor = 0;
  QString ImagePath;
  int Top = 0, Left = 0, Width = 0, Height = 0;
  QString Hint;
  bool PriceOnButton = false;
  QString PriceLocation;
};

struct RBounds {
  int Top = 0, Left = 0, Width = 0, Height = 0;
};

// Only the exact text "false" hides a button; only "true" makes its font bold.
inline bool ShownByText(const QString& visible) { return visible != QLatin1String("false"); }
inline bool BoldByText(const QString& bold) { return bold == QLatin1String("true"); }

// "BitBtn" + n or "Select" + n.
QString ButtonControlName(TPageKind kind, int n);
// The number in a category button's name: characters 7 and 8 ("Select12" 12, "Select7" 7); 0 when none.
int CategoryButtonNumber(const QString& name);
// The product page shown for page number `page` on category page `selectPage`: category page 2 raises
// the numbers of its 33 category buttons by 40. Other numbers (sub pages, the top-sellers page) stay.
int ProductPageNumber(int selectPage, int page);
// "Click to edit" for button 1, else "P<page> Pro<n>".
QString DefaultProductCaption(int page, int n);
// "next ==>" or "<== back", in any letter case, with or without a bracketed price.
bool IsNavigationCaption(const QString& caption);

// The rows "BitBtn1".."BitBtn65" (or "Select1".."Select33") of the page, in button order. Missing rows
// are inserted with their defaults, bounds from `bounds(n)`, in the caller's transaction; `added` tells
// whether any were. Where two rows share a name and page, the older one counts.
QList<RButtonFace> LoadPage(const QSqlDatabase& db, TPageKind kind, int page, const std::function<RBounds(int)>& bounds,
                           bool& added);
// The "BCButton" row's VISIBLE text; the row is inserted with its defaults when missing (`added`).
QString LoadScanButtonRow(const QSqlDatabase& db, bool& added);

// ---- the top-sellers page ----

// The BID of the first visible category button captioned `name` (without regard to letter case); nullopt
// when there is none or the name is blank.
std::optional<int> TopSellersButtonID(const QSqlDatabase& db, const QString& name);
// The page the top-sellers fill writes: a number of its own below 0, so that no category, product or sub
// page (all above 0) can take it.
inline int TopSellersPage(int bid) { return -bid; }

// One product of the best sellers of a period.
struct RTopSeller {
  int RowNum = 0;
  QString ProductName;
  QString Categorie;
  int ProductID = 0;
  double Quantity = 0;
  platform::Currency Unit_Cost, Unit_Retail_Excl, Total_Cost, Total_Retail, GP, GPP;
};
// The `limit` best-selling products of closed sales and credit notes stamped from `from` to `to`, both
// included, over the permanent and the current-period tables; credit notes count their cost and total
// negative and their quantity as stored. Ranked by summed quantity, largest first, then by name.
QList<RTopSeller> TopSellers(const QSqlDatabase& db, const QDateTime& from, const QDateTime& to, int limit);
// The period of the top-sellers list: a calendar month back from `now`.
inline QDateTime TopSellersFrom(const QDateTime& now) { return now.addMonths(-1); }

// Runs `read` on a thread of its own, on a connection of its own to the program's store database, in a
// read-only transaction; then `done` on the thread of `context` with "" or the error's message. Nothing
// is called back when `context` has gone.
void ReadOffThread(QObject* context, std::function<void(const QSqlDatabase&)> read,
                   std::function<void(const QString& error)> done);

}  // namespace entry
