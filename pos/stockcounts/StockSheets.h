#pragma once
// Stock sheets as the Stock Adjustments screen sees them, without widgets: the kind a sheet takes from the
// kind box and the two location boxes, the layout of each group of kinds, the questions the screen asks of
// its boxes, the name a new sheet is given, and the list of the sheets of one status.

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtSql/QSqlDatabase>
#include <exception>

namespace stockcounts {

// --- The kind box `cb_Stock_Take` ---
// Its fourteen entries in order; indexes 1, 3, 6 and 12 are separator lines.
const QStringList& KindBoxCaptions();
inline constexpr int kStockTake = 0;
inline constexpr int kMoveStock = 2;
inline constexpr int kBranchTransfer = 4;
inline constexpr int kRequestStock = 5;
inline constexpr int kStockTakeCorrection = 13;
// A separator line: its caption starts with "-".
bool IsSeparator(const QString& pCaption);

// The move-direction box `cbMoveItem`.
inline constexpr const char* kAdjOut = "Adj OUT/REMOVE";
inline constexpr const char* kAdjIn = "Adj IN/ADD";

// How the screen is laid out for a group of kinds.
enum class TSheetLayout { DoStocktakes, DoWriteOffs, DoBranchMove, DoMoveStock };

struct RSheetLayout {
  QString CountedCaption;  // of the counted column QUANTITYTOTAL
  int CountedWidth = 70;
  bool TransferControls = false;  // "Transfer List", "Print Transfer" and the "Branch Transfers" tab
  QString OptionsPage;            // the options panel's page; empty: left as it is
};
RSheetLayout LayoutOf(TSheetLayout pLayout);

// The kind (a STOCKTAKE_TYPE), the move direction and the layout the boxes give.
struct RSheetKind {
  QString Kind;
  QString Direction;
  TSheetLayout Layout = TSheetLayout::DoStocktakes;
};
// The kind box's index and the from- and to-location boxes' texts. Two different locations make a move
// whatever the kind box says.
RSheetKind SheetKindFromScreen(int pKindIndex, const QString& pFrom, const QString& pTo);

// The kind box entry that shows a stored sheet; -1 leaves the box as it is (a "Manufacture" sheet).
int KindBoxIndexOf(const QString& pType, const QString& pFrom, const QString& pTo);

// --- Questions asked of the boxes (location names compare trimmed and without regard to case) ---
// Both boxes hold a location and the two differ.
bool IsLocationMove(const QString& pFrom, const QString& pTo);
bool FromIsMainStore(const QString& pFrom);
// Either box is the Main Store.
bool TouchesMainStore(const QString& pFrom, const QString& pTo);
bool IsBranchTransfer(int pKindIndex);
// The receiving-branch controls belong to transfers and requests.
bool ShowsReceivingBranch(int pKindIndex);
// "transfer" for a branch transfer, else empty.
QString OutLocation(int pKindIndex);
// The refusal of a transfer or request without a receiving branch.
QString ReceivingBranchMissingText(const QString& pKindCaption);

// --- New sheets ---
// The name a new sheet is offered under: a template's proposal as it is, any other's with the time after it.
QString ProposedSheetName(const QString& pProposal, bool pIsTemplate, const QDateTime& pNow);

// --- The sheet list ---
// The status the filter lists: "Default" is "Pending".
QString SheetListStatus(const QString& pFilter);

// One sheet of the list: its header as it was read.
struct RSheetHeader {
  int STOCKTAKEID = -1;
  QString STOCKTAKE, STOCKTAKE_TYPE, PROCESS_STATUS;
  QString MOVED_FROM, MOVED_TO, MOVED_OUT, DESCRIPTION, TEMPLATE_TYPE;
  QDateTime DATE_STOCKTAKE, DATE_CALCULATE, PROCESS_TIMESTAMP;
};

// The sheets of one status that the screen works with (no price updates, single counts, snapshots or
// hidden sheets), newest first; its one parameter is the status.
QString SheetListSql();
QList<RSheetHeader> ReadSheetList(const QSqlDatabase& pDb, const QString& pStatus);

// --- Shared by the screen's files ---
// The message of a failure, for the user.
QString Reason(const std::exception& e);

}  // namespace stockcounts
