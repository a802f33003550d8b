#pragma once
// Posting a pending stock sheet into stock, without widgets: a stock take sets each product to its count,
// a write-off and its sisters take their quantity out, a move shifts stock between the Main Store and named
// locations, a branch transfer or request leaves through its move document (stockcounts::Add_Product), and
// the sheet is closed with its variances and costs.
//
// The checks (and the questions they ask) come first and write nothing. The posting itself is one write
// unit: every line, the price updates of transfers, the move document and the closed header commit
// together or not at all. The sheet must still be pending when the unit starts, so a second press, or
// another till posting the same sheet, never books it twice. The tax-authority report runs after the
// commit.

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtSql/QSqlDatabase>
#include <functional>

#include "platform/Exception.h"

namespace stockcounts {

// One line of the sheet as the line list shows it.
struct RPostingLine {
  int ProductID = 0;
  int TrackQtyID = -1;
  QString ProductName;
  QString UserNote;
  double QtySingle = 0, QtyPack = 0, QtyCase = 0;
  double Counted = 0;   // C: the counted or captured quantity (the list's orange column)
  double Quantity = 0;  // Q: the quantity at stock take
  double QtyST = 0;     // the same again, as stocktake corrections and branch documents read it
};

// What the screen hands the posting: the sheet, its boxes and options, and its lines.
struct RPostingInput {
  int SheetID = -1;                  // -1: none chosen
  QString FromLocation, ToLocation;  // the two location boxes
  int KindIndex = 0;                 // the kind box
  QString KindCaption;
  int BranchClientID = -1;           // the receiving-branch box: a client row, -1 for none
  bool UpdateCostPrice = true;       // "Update Cost Price" of the Branch Transfers tab
  QList<RPostingLine> Lines;
};

// The sheet was no longer pending when its posting unit began (posted or cancelled meanwhile, also on
// another till): nothing was written.
class ESheetNotPending : public platform::Exception {
public:
  using platform::Exception::Exception;
};

class TSheetPosting {
public:
  explicit TSheetPosting(RPostingInput pInput);

  // Checks in the order the screen asks them: a sheet chosen, still pending, with lines, right 54 and the
  // confirmation. False when one refused (its message shown, or none for a sheet that is not pending or a
  // refused right); nothing is written either way.
  bool CheckSheet();
  // The checks after the confirmation: not a template and, for a transfer or request, a receiving branch
  // that fits the sheet's move document. False when one refused; BranchEdited() then tells whether the
  // client editor was opened to link the branch (the screen reloads its branch list).
  bool CheckForPosting();
  bool BranchEdited() const { return fBranchEdited; }
  // The lines as they stand once the screen has saved its changes.
  void SetLines(const QList<RPostingLine>& pLines) { fInput.Lines = pLines; }

  // Told after each line: lines done and lines in all. Runs on the caller's thread, between two lines.
  std::function<void(int pDone, int pTotal)> Progress;
  // The posting in one write unit. Throws ESheetNotPending when the sheet is not pending any more,
  // stockcounts::EBookOutRefused for a line its document refused and platform::Exception for a database
  // failure; nothing is written in any of these cases.
  void Post();
  // After the commit: the sheet registered and reported to the ZRA ("06" for a stock take, "16" for the
  // other kinds); nothing while the ZRA link is off.
  void ReportToTaxAuthority();

  // What was posted.
  const QString& Kind() const { return fKind; }
  int SheetID() const { return fInput.SheetID; }

private:
  // The sheet's header as the posting reads it.
  struct RHeader {
    QString Name, Type, Description, Template, AdjType;
    QDateTime Made, AdjProcessed;
  };
  struct RBranch;
  struct RDocument;
  struct RRun;
  bool ReadHeader(const QSqlDatabase& db, RHeader& pHeader);
  void PostLines(const QSqlDatabase& db, RRun& run);
  void PostQuantityLine(RRun& run, const RPostingLine& line);
  void PostTransferLine(RRun& run, const RPostingLine& line);
  void CloseSheet(RRun& run);

  RPostingInput fInput;
  QString fKind;
  bool fBranchEdited = false;
};

// A stock-take kind: "qtyStockTake" or "adjStockTake".
bool IsStockTakeKind(const QString& pKind);
// A branch kind: "stockTransfer" or "stockRequest".
bool IsBranchKind(const QString& pKind);

// The other reference of a branch document with its item-count tag: the text without an older tag, a
// blank, "|", the count and ":Item Count|".
QString DescriptionWithItemCount(const QString& pText, int pCount);

// What came in less what went out, per product name (lower-cased), between the two moments: the net
// movement a time-lapse count is measured against, read in one statement for all products.
QHash<QString, double> MovementSince(const QSqlDatabase& db, const QDateTime& pFrom, const QDateTime& pTo);

// The posting's confirmation.
QString PostingConfirmationText();

}  // namespace stockcounts
