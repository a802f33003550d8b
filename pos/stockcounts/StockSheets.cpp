/*
 * Maps the screen's boxes to a sheet kind, move direction and layout, and maps a stored sheet back
 * to a kind box entry, on plain values without widgets. Both directions ask IsLocationMove first,
 * so two differing locations outrank the kind box as well as the stored type. Kind box indexes are
 * positions in the caption list, so that list and both mappings must change together. The sheet
 * list comes from one select whose columns are read by position.
 */
#include "pos/stockcounts/StockSheets.h"

#include <QtCore/QLocale>
#include <QtSql/QSqlQuery>

#include "platform/Exception.h"
#include "shared/FDConnection.h"

namespace stockcounts {

namespace {

const QString kSeparator = QStringLiteral("----------------");

// The one form in which location names are compared; a box holding only blanks becomes empty and
// so counts as no location.
QString Location(const QString& pText) { return pText.trimmed().toUpper(); }

}  // namespace

const QStringList& KindBoxCaptions() {
  // Indexes 7 to 11 appear as bare numbers in the two mappings below, so an entry inserted before
  // "Consumption" would turn index 7 into another kind.
  static const QStringList captions = {"Stock take", kSeparator,  "Move Stock", kSeparator,  "Branch Transfer",
                                       "Request Stock", kSeparator, "Consumption", "Write-off", "Damage",
                                       "Wastage",       "Leftover", kSeparator,    "Stock take correction"};
  return captions;
}

bool IsSeparator(const QString& pCaption) { return pCaption.startsWith('-'); }

RSheetLayout LayoutOf(TSheetLayout pLayout) {
  switch (pLayout) {
    case TSheetLayout::DoWriteOffs:
      // The last value must equal a tab title of the options panel, because ApplyLayout finds the
      // page by its text.
      return {"Remove: Adj Out", 140, false, "Adjust"};
    case TSheetLayout::DoBranchMove:
      return {"Counted", 70, true, "Branch Transfer"};
    case TSheetLayout::DoMoveStock:
      return {"Qty To Move", 140, false, {}};
    case TSheetLayout::DoStocktakes:
      break;
  }
  return {"Counted", 70, false, {}};
}

RSheetKind SheetKindFromScreen(int pKindIndex, const QString& pFrom, const QString& pTo) {
  // With "Write-off" (8) chosen, from "Main Store" and to "Bar", the result is stockMoved and not
  // WriteOff.
  if (IsLocationMove(pFrom, pTo)) return {"stockMoved", kAdjOut, TSheetLayout::DoMoveStock};
  switch (pKindIndex) {
    case kBranchTransfer:
      return {"stockTransfer", kAdjOut, TSheetLayout::DoBranchMove};
    case kMoveStock:
      return {"stockMoved", kAdjOut, TSheetLayout::DoMoveStock};
    case kRequestStock:
      return {"stockRequest", kAdjOut, TSheetLayout::DoBranchMove};
    case 7:
      return {"Consumption", kAdjOut, TSheetLayout::DoWriteOffs};
    case 8:
      return {"WriteOff", kAdjOut, TSheetLayout::DoWriteOffs};
    case 9:
      return {"Damage", kAdjOut, TSheetLayout::DoWriteOffs};
    case 10:
      return {"Wastage", kAdjOut, TSheetLayout::DoWriteOffs};
    case 11:
      return {"Leftover", kAdjOut, TSheetLayout::DoWriteOffs};
    case kStockTakeCorrection:
      return {"adjStockTake", kAdjIn, TSheetLayout::DoStocktakes};
    // Takes index 0, and also the separators 1, 3, 6 and 12 and the -1 of a box without a choice.
    default:
      return {"qtyStockTake", kAdjIn, TSheetLayout::DoStocktakes};
  }
}

int KindBoxIndexOf(const QString& pType, const QString& pFrom, const QString& pTo) {
  if (IsLocationMove(pFrom, pTo)) return kMoveStock;
  // Types are matched exactly, case included. stockMoved has no entry because its two locations
  // identify it above; with one of them empty it gives -1.
  static const QList<std::pair<QString, int>> byType = {
      {"stockRequest", kRequestStock}, {"Consumption", 7}, {"WriteOff", 8}, {"Damage", 9}, {"Wastage", 10},
      {"Leftover", 11}, {"adjStockTake", kStockTakeCorrection}, {"qtyStockTake", kStockTake},
      {"stockTransfer", kBranchTransfer}};
  for (const auto& [type, index] : byType)
    if (type == pType) return index;
  return -1;
}

bool IsLocationMove(const QString& pFrom, const QString& pTo) {
  const QString from = Location(pFrom), to = Location(pTo);
  // "Bar" to " bar " is no move, nor is "Bar" to an empty box.
  return !from.isEmpty() && !to.isEmpty() && from != to;
}

bool FromIsMainStore(const QString& pFrom) { return Location(pFrom) == QLatin1String("MAIN STORE"); }

bool TouchesMainStore(const QString& pFrom, const QString& pTo) {
  return FromIsMainStore(pFrom) || Location(pTo) == QLatin1String("MAIN STORE");
}

bool IsBranchTransfer(int pKindIndex) { return pKindIndex == kBranchTransfer; }

bool ShowsReceivingBranch(int pKindIndex) { return pKindIndex == kBranchTransfer || pKindIndex == kRequestStock; }

QString OutLocation(int pKindIndex) { return IsBranchTransfer(pKindIndex) ? QStringLiteral("transfer") : QString(); }

QString ReceivingBranchMissingText(const QString& pKindCaption) {
  return "Please set receiving branch - " + pKindCaption;
}

QString ProposedSheetName(const QString& pProposal, bool pIsTemplate, const QDateTime& pNow) {
  if (pIsTemplate) return pProposal;
  // The C locale keeps the month name English on any system. Two names from the same proposal
  // within one second are equal.
  return pProposal + " " + QLocale::c().toString(pNow, "dd MMM yyyy hh:mm:ss");
}

QString SheetListStatus(const QString& pFilter) {
  return pFilter == QLatin1String("Default") ? QStringLiteral("Pending") : pFilter;
}

QString SheetListSql() {
  // ReadSheetList takes these columns by number, so a new one belongs at the end. "is distinct
  // from true" keeps sheets whose hidden flag is null, which a plain comparison would drop.
  return "select STOCKTAKEID, STOCKTAKE, STOCKTAKE_TYPE, PROCESS_STATUS, MOVED_FROM, MOVED_TO, MOVED_OUT, "
         "DESCRIPTION, TEMPLATE_TYPE, DATE_STOCKTAKE, DATE_CALCULATE, PROCESS_TIMESTAMP from STOCKTAKES "
         "where STOCKTAKE_TYPE in ('qtyStockTake', 'stockMoved', 'stockTransfer', 'Leftover', 'Damage', 'Wastage', "
         "'Consumption', 'WriteOff', 'Manufacture', 'stockRequest', 'adjStockTake') "
         "and HIDESTOCKTAKE is distinct from true and PROCESS_STATUS = cast(? as varchar(15)) "
         "order by STOCKTAKEID desc";
}

QList<RSheetHeader> ReadSheetList(const QSqlDatabase& pDb, const QString& pStatus) {
  QList<RSheetHeader> sheets;
  QSqlQuery q = ExecSql(pDb, SheetListSql(), {SheetListStatus(pStatus)});
  while (q.next()) {
    // A fresh header for each row; a null column becomes empty text or an invalid date.
    RSheetHeader h;
    h.STOCKTAKEID = q.value(0).toInt();
    h.STOCKTAKE = q.value(1).toString();
    h.STOCKTAKE_TYPE = q.value(2).toString();
    h.PROCESS_STATUS = q.value(3).toString();
    h.MOVED_FROM = q.value(4).toString();
    h.MOVED_TO = q.value(5).toString();
    h.MOVED_OUT = q.value(6).toString();
    h.DESCRIPTION = q.value(7).toString();
    h.TEMPLATE_TYPE = q.value(8).toString();
    h.DATE_STOCKTAKE = q.value(9).toDateTime();
    h.DATE_CALCULATE = q.value(10).toDateTime();
    h.PROCESS_TIMESTAMP = q.value(11).toDateTime();
    sheets << h;
  }
  return sheets;
}

QString Reason(const std::exception& e) {
  const auto* pe = dynamic_cast<const platform::Exception*>(&e);
  // Other exceptions carry only bytes, which are read as UTF-8.
  return pe ? pe->Message() : QString::fromUtf8(e.what());
}

}  // namespace stockcounts
