// The stock adjustments history: corrections of sheets and lines. The commands that rewrite history (lock,
// unlock, move a line out, clear variances, move a snapshot) need the stock-take correction right, ask
// first and leave an audit row that commits with the change, in one write unit.
#include <QtWidgets/QComboBox>

#include "platform/Dialogs.h"
#include "pos/core/MainUnit.h"
#include "pos/settings/SelectDateU.h"
#include "pos/stockcounts/StockTakeViewU.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

using namespace stockcounts;

namespace {

using TAudit = TMainForm::RCorrectionAudit;

// The audit rows of a correction, in its own write unit.
void Audit(const QSqlDatabase& db, const QList<TAudit>& pRows) {
  // The rows go through the caller's own connection, so they are stored or dropped together with
  // the correction they describe. The main form can be relied on here, because each caller has
  // passed CorrectionAllowed, which refuses without one.
  if (MainForm && !pRows.isEmpty()) MainForm->LogCorrectionsInto(db, pRows);
}

// In the pattern MM is the month and mm the minutes, so the case matters. An invalid time gives an
// empty text.
QString AuditTime(const QDateTime& d) { return d.toString("dd/MM/yyyy hh:mm:ss"); }

// The number ties an audit row to its sheet even after the sheet is renamed.
QString SheetMethod(int pSheet) { return "Stock take ID: " + QString::number(pSheet); }

}  // namespace

bool TStockTakeViewF::CorrectionAllowed() {
  // The store is reached first: after a lost link this connects again for the check.
  Store();
  // Without a main form there is nobody to check the right against, so the answer is no.
  return MainForm && MainForm->CheckAccess(86, MainForm->The_UserID, true);
}

void TStockTakeViewF::EditName() {
  const QString name = ChosenSheetName();
  // A blank name ends the command without a message, before any box is opened.
  if (name.trimmed().isEmpty()) return;
  QString answer = name;
  if (!platform::Dialogs::Instance().InputQuery("Name change", "Enter new name", answer)) return;
  if (answer.trimmed().isEmpty()) return;
  // The number is taken before SetStockTakeQuery fills the chooser again, since it is needed
  // afterwards to choose the same sheet.
  const int sheet = ChosenSheet();
  if (!RunUnit("The new name", [&](stock::TStockServices&, const QSqlDatabase& db) { RenameSheet(db, sheet, answer); }))
    return;
  // The chooser has to be filled again to show the new name, and the sheet chosen again before its
  // lines can be loaded.
  SetStockTakeQuery("COMPLETE");
  if (sheet >= 0) {
    ChooseSheet(sheet);
    LoadSheetList();
  }
}

void TStockTakeViewF::SetShowFlag() {
  const QString name = ChosenSheetName();
  if (name.trimmed().isEmpty()) return;
  if (!Yes("Show stock take in stock take screen: " + name)) return;
  const int sheet = ChosenSheet();
  // The result is not needed: RunUnit itself tells of a failure, and nothing on this screen is
  // loaded again.
  RunUnit("The show flag", [&](stock::TStockServices&, const QSqlDatabase& db) { ShowSheetAgain(db, sheet); });
}

void TStockTakeViewF::LockAll() {
  if (!CorrectionAllowed()) return;
  if (!Yes("Lock all stock takes?")) return;
  RunUnit("The lock", [&](stock::TStockServices&, const QSqlDatabase& db) {
    // The count returned becomes the new value of a single audit row, and the old value stays
    // empty: 12 locked sheets are logged as "12", not as 12 rows.
    const int locked = LockAllSheets(db);
    Audit(db, {{"Stock takes locked: all", "Lock all", QString(), QString::number(locked)}});
  });
}

void TStockTakeViewF::Unlock() {
  // The sheet is tested before the right, so that nobody is prompted for a code when no sheet is
  // chosen.
  const int sheet = ChosenSheet();
  if (sheet < 0) return;
  const QString name = ChosenSheetName();
  if (!CorrectionAllowed()) return;
  if (!Yes("Unlock " + name + "?")) return;
  RunUnit("The unlock", [&](stock::TStockServices&, const QSqlDatabase& db) {
    // An audit row is written only when UnlockSheet reports a change. Its old and new values,
    // "true" and "false", stand for the lock.
    if (UnlockSheet(db, sheet)) Audit(db, {{"Stock Take Unlock: " + name, SheetMethod(sheet), "true", "false"}});
  });
}

void TStockTakeViewF::RemoveFromStockTake() {
  const int row = CurrentRow();
  if (row < 0) return;
  const QVariant line = Rows->Value(row, "TRACKQTYID");
  if (line.isNull()) return;
  // The list may be older than the store, so the line is looked up again before the user is asked
  // for a right or an answer. A line that has gone ends the command silently.
  if (!ExecSql(Store(), "select 1 from TRACKQTYUPDATE where TRACKQTYID = ?", {line.toInt()}).next()) return;
  if (!CorrectionAllowed()) return;
  const QString product = Rows->Text(row, "PRODUCTNAME");
  if (!Yes("Remove \"" + product + "\" from the stock take \"" + Rows->Text(row, "STOCKTAKE") + "\"? The line moves to \"" +
           kReplacedSheet + "\"."))
    return;
  // Declared outside the unit because the sheet numbers are needed after the commit, to decide
  // what to show.
  RRemovedLine removed;
  if (!RunUnit("The removal", [&](stock::TStockServices& services, const QSqlDatabase& db) {
        // The line can still be reported as not found here. The unit then succeeds without an
        // audit row, and the screen below stays as it is.
        removed = RemoveLineFromSheet(services, db, line.toInt());
        if (removed.Found)
          Audit(db, {{"Stock take line moved to " + QString(kReplacedSheet) + ": " + removed.ProductName,
                      SheetMethod(removed.FromSheet), QString::number(removed.FromSheet),
                      QString::number(removed.ToSheet)}});
      }))
    return;
  if (!removed.Found) return;
  // The screen goes to the sheet that the line left, even when the command was started from a date
  // list.
  ChooseSheet(removed.FromSheet);
  LoadSheetList();
}

namespace {

// Turns row numbers of the list into TRACKQTYID values, in list order, leaving out rows without
// one: for rows 0, 2 and 5, where row 2 has no id, the ids of rows 0 and 5 are returned.
QList<int> LinesOf(const THistoryRows& rows, const QList<int>& listed) {
  QList<int> lines;
  for (int row : listed) {
    const QVariant id = rows.Value(row, "TRACKQTYID");
    if (!id.isNull()) lines << id.toInt();
  }
  return lines;
}

}  // namespace

void TStockTakeViewF::Recalculate() {
  if (!Yes("Re-calculate Loss and Gains for: " + ChosenSheetName() + "?")) return;
  // Only the rows left by the filter are taken, so a filter narrows the recalculation to the lines
  // on view.
  const QList<int> lines = LinesOf(*Rows, ListedRows());
  if (!RunUnit("The losses and gains",
               [&](stock::TStockServices&, const QSqlDatabase& db) { RecalculateLossAndGain(db, lines); }))
    return;
  LoadSheetList();
}

void TStockTakeViewF::ResetZeroQty() {
  if (!CorrectionAllowed()) return;
  const QString name = ChosenSheetName();
  if (!Yes("Reset Qty for: " + name + " Variance will be set to Zero?")) return;
  // Lines, sheet and name are all read before the unit starts, so the work inside depends on no
  // control. As in Recalculate, a filter limits which lines are reset.
  const QList<int> lines = LinesOf(*Rows, ListedRows());
  const int sheet = ChosenSheet();
  if (!RunUnit("The reset", [&](stock::TStockServices&, const QSqlDatabase& db) {
        QList<TAudit> audit;
        // Each line returned gives one audit row, with QTYT as the old value and QTY as the new: a
        // line with 7 and 5 is logged as "7" to "5". When no line is returned, Audit receives an
        // empty list and writes nothing.
        for (const RResetLine& l : ResetLinesToZeroVariance(db, lines))
          audit.append({"Stock Take Reset QTY: " + name, SheetMethod(sheet), QString::number(l.QTYT),
                        QString::number(l.QTY)});
        Audit(db, audit);
      }))
    return;
  LoadSheetList();
}

void TStockTakeViewF::ResetQtyVar() {
  if (!CorrectionAllowed()) return;
  // Counted before the question, both to stop early at zero and to tell the user how many sheets
  // are affected.
  const int sheets = QtyVarResetSheets(Store());
  if (sheets == 0) {
    platform::ShowMessage("No \"qtyStockTake\" sheet has lines to reset");
    return;
  }
  if (!Yes(QString("Reset Qty VAR on %1 \"qtyStockTake\" sheets? The variance, loss and gain of every line counted "
                   "as it stood will be set to zero.")
               .arg(sheets)))
    return;
  RunUnit("The reset", [&](stock::TStockServices&, const QSqlDatabase& db) {
    // The namespace is needed: inside this method the bare name would find the member ResetQtyVar,
    // which takes no arguments.
    const int lines = stockcounts::ResetQtyVar(db);
    Audit(db, {{QString("Stock Take Reset Qty VAR: %1 qtyStockTake sheets").arg(sheets), "Reset Qty VAR", QString(),
                QString::number(lines)}});
  });
}

void TStockTakeViewF::SetSnapshotDate() {
  const int sheet = ChosenSheet();
  if (sheet < 0) {
    platform::ShowMessage("Please select a snapshot");
    return;
  }
  // Read before anything is changed, because its date is the old value in the audit row.
  const RSnapshotSheet snapshot = SnapshotSheet(Store(), sheet);
  if (!snapshot.Found) {
    platform::ShowMessage("Only snapshot data can be changed");
    return;
  }
  if (!CorrectionAllowed()) return;
  TSelectDateForm picker(this);
  // Only the picker's StartDate is used below, so these two buttons are switched off.
  picker.BitBtn2->setEnabled(false);
  picker.MonthButton->setEnabled(false);
  if (picker.ShowModal() == platform::mrCancel) return;
  const QDateTime date = picker.StartDate;
  const QString question = snapshot.Name + " - Update snapshot date?";
  if (!Yes(question)) return;
  RunUnit("The snapshot date", [&](stock::TStockServices&, const QSqlDatabase& db) {
    // The question doubles as the description in the audit row. Writing the row before the change
    // is harmless to the old value, which was read earlier, and both belong to one unit.
    Audit(db, {{question, SheetMethod(sheet), AuditTime(snapshot.Date), AuditTime(date)}});
    stockcounts::SetSnapshotDate(db, sheet, date);
  });
}
