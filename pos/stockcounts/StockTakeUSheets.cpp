// The Stock Adjustments screen: new sheets, the sheet list, and the chosen sheet's lines.
#include <QtCore/QCoreApplication>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>
#include <QtWidgets/QTimeEdit>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/WaitCursor.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/stockcounts/StockTakeU.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

using namespace stockcounts;

namespace {

// Makes new stock sheets, fills the list of sheets of one status and loads the lines of the sheet
// chosen in it. A new sheet passes from AskAndCreateSheet, which asks and stores, to
// RefreshStockTakes, which rereads the list and picks it, and then to LoadSheetLines, which sets
// the controls and fills the grid. They share dblkcbbStockNameBox, the chosen id with -1 for none,
// and fSheets, the headers last read. CurrentSheet looks the id up in those headers, so the list
// must be read before the lines. Store starts the main transaction before it hands out the
// connection.
QSqlDatabase Store() {
  dmDBConnection->MainTransaction.StartTransaction();
  return dmDBConnection->QueltoDBConnection.Db();
}

// Long work on the screen: the hourglass, "Process" off and a word in the category label, all put back
// however the work ends.
class TBusy {
public:
  // processEvents lets the new label text appear before the work blocks the event loop. Waiting
  // clicks are handled there too, which is why the button is switched off first.
  TBusy(TfrmStockTake& pForm, const QString& pWhat) : fForm(pForm) {
    fForm.AdvGlowButton10->setEnabled(false);
    fForm.lbCategory->setText(pWhat);
    QCoreApplication::processEvents();
  }
  ~TBusy() {
    fForm.AdvGlowButton10->setEnabled(true);
    fForm.lbCategory->setText("Category Stock Take");
  }
  // A copy would run the destructor a second time and switch the button back on too early.
  TBusy(const TBusy&) = delete;
  TBusy& operator=(const TBusy&) = delete;

private:
  platform::WaitCursor fCursor;
  TfrmStockTake& fForm;
};

}  // namespace

// Returns an unmade sheet when the location or name is blank, the name prompt is cancelled, there
// is no MainForm or the write throws. The caller has to test Made before it uses the ID. An empty
// pGivenKind takes the kind from the screen; "stockTransfer" would give the proposal "Branch
// stockTransfer".
TfrmStockTake::RNewSheet TfrmStockTake::AskAndCreateSheet(bool pPrompt, const QString& pName,
                                                          const QString& pFromLocation, const QString& pToLocation,
                                                          const QString& pOutLocation, const QString& pGivenKind,
                                                          bool pIsTemplate, int pReplaceSTID,
                                                          const std::function<void(const QSqlDatabase&, int)>& pThen) {
  if (pFromLocation.trimmed().isEmpty()) {
    platform::ShowMessage("Please enter stock location");
    return {};
  }
  QString kind, proposal;
  if (!pGivenKind.isEmpty()) {
    kind = pGivenKind;
    proposal = "Branch " + pGivenKind;
  } else {
    kind = SheetKindFromScreen();
    proposal = cb_Stock_Take->currentText();
  }
  // A given name replaces only the proposal; the kind stays as worked out above.
  if (!pName.isEmpty()) proposal = pName;
  QString name = ProposedSheetName(proposal, pIsTemplate, platform::Clock::Now());
  if (pPrompt && !platform::Dialogs::Instance().InputQuery(proposal, "Enter name", name)) return {};
  if (name.trimmed().isEmpty()) {
    platform::ShowMessage("A name is required");
    return {};
  }
  QString description;
  // A template is stored with an empty description. For other sheets, cancelling the note does not
  // stop the sheet: the proposal stays as its description.
  if (!pIsTemplate) {
    description = proposal;
    QString note = proposal;
    if (pPrompt && platform::Dialogs::Instance().InputQuery("Description", "Note", note)) description = note;
  }
  if (!MainForm) return {};
  int id = -1;
  try {
    RunWriteUnit([&](const QSqlDatabase& db) {
      id = MainForm->Get_StockTake_ID(kind, "Pending", name, pFromLocation, pToLocation, pOutLocation, description,
                                      pIsTemplate, pReplaceSTID);
      // The follow-up work runs in the same write unit as the sheet, so an exception from it also
      // ends in the catch below and no sheet is reported as made.
      if (pThen) pThen(db, id);
    });
  } catch (const std::exception& e) {
    platform::ShowMessage("The stock sheet could not be made; nothing was stored.\n" + Reason(e));
    return {};
  }
  fSaveFlag = true;
  return {true, id};
}

void TfrmStockTake::CreateNewStockTake(bool pPrompt, const QString& pName, bool pIsTemplate) {
  // Pending changes are saved while the old sheet is still the chosen one, as the refresh below
  // moves the choice to the new sheet.
  if (fSaveFlag) SaveSheet();
  const RNewSheet sheet =
      AskAndCreateSheet(pPrompt, pName, FromLocation(), ToLocation(), OutLocation(), {}, pIsTemplate, -1);
  if (!sheet.Made) return;
  // The sheet is stored; should showing it fail, it can be picked from the list.
  try {
    RefreshStockTakes(sheet.ID, lLastFilter);
    LoadSheetLines();
    LoadBranchList();
  } catch (const std::exception&) {
  }
}

void TfrmStockTake::StartNewSheet(const QString& pName, bool pIsTemplate) {
  if (IsSeparator(cb_Stock_Take->currentText())) return;
  // New sheets are stored as "Pending", so the list must be read with that status or the new sheet
  // would not be found in it.
  lLastFilter = QStringLiteral("Pending");
  cbLocationFrom->setCurrentText("MAIN STORE");
  cbLocationTo->setCurrentText(QString());
  {
    TBusy busy(*this, "...new stocktake please wait...");
    CreateNewStockTake(true, pName, pIsTemplate);
  }
  LoadSummary(platform::Clock::Date());
}

void TfrmStockTake::RefreshStockTakes(int pID, const QString& pPROCESS_STATUS) {
  // CreateNewStockTake passes lLastFilter itself by reference, so this can be a self-assignment,
  // which QString allows.
  lLastFilter = pPROCESS_STATUS;
  fSheets = ReadSheetList(Store(), pPROCESS_STATUS);
  const QSignalBlocker quiet(cbStockNameBox);
  cbStockNameBox->clear();
  for (const RSheetHeader& sheet : fSheets) cbStockNameBox->addItem(sheet.STOCKTAKE, sheet.STOCKTAKEID);
  // A pID of -1 means keep the present choice, not clear it.
  SetStockNameBox(pID == -1 ? dblkcbbStockNameBox : pID);
}

// The pointer leads into fSheets and is good only until RefreshStockTakes replaces that list.
const RSheetHeader* TfrmStockTake::CurrentSheet() const {
  if (dblkcbbStockNameBox == -1) return nullptr;
  for (const RSheetHeader& sheet : fSheets)
    if (sheet.STOCKTAKEID == dblkcbbStockNameBox) return &sheet;
  return nullptr;
}

// An id that is not in the list is still kept in dblkcbbStockNameBox, but the box shows nothing,
// CurrentSheet gives null, and the date and type are emptied.
void TfrmStockTake::SetStockNameBox(int pID) {
  dblkcbbStockNameBox = pID;
  const QSignalBlocker quiet(cbStockNameBox);
  cbStockNameBox->setCurrentIndex(pID == -1 ? -1 : cbStockNameBox->findData(pID));
  const RSheetHeader* sheet = CurrentSheet();
  DATE_STOCKTAKE = sheet ? sheet->DATE_STOCKTAKE : QDateTime();
  STOCKTAKE_TYPE = sheet ? sheet->STOCKTAKE_TYPE : QString();
}

void TfrmStockTake::LoadSheetLines() {
  TBusy busy(*this, "...refreshing your list...");
  const RSheetHeader* chosen = CurrentSheet();
  if (!chosen) {
    FDQuery1->Clear();
    lbItemCount->setText("Items in list: 0");
    return;
  }
  // A copy, because the steps below change controls and run cb_Stock_TakeChange, and a reread of
  // fSheets would leave the pointer dangling.
  const RSheetHeader sheet = *chosen;
  cbLocationFrom->setCurrentText(sheet.MOVED_FROM);
  cbLocationTo->setCurrentText(sheet.MOVED_TO);
  dtpCalculateDate->setDate(sheet.DATE_CALCULATE.date());
  dtpCalculateTime->setTime(sheet.DATE_CALCULATE.time());
  // The query below takes its location from the box, so a sheet without one falls back to the main
  // store before anything is read.
  if (FromLocation().trimmed().isEmpty()) cbLocationFrom->setCurrentText("MAIN STORE");
  lbStatus->setText("Status " + sheet.PROCESS_STATUS);

  if (const int index = KindBoxIndexOf(sheet.STOCKTAKE_TYPE, FromLocation(), ToLocation()); index >= 0)
    cb_Stock_Take->setCurrentIndex(index);
  lbStockLocation->setText(sheet.STOCKTAKE_TYPE == QLatin1String("stockTransfer") ? "Transfer Location"
                                                                                   : "Stock Location");
  // Time lapse: any stock of the store moved since the sheet was made.
  const QSqlDatabase db = Store();
  const QDateTime now = platform::Clock::Now();
  const QDateTime moved = LastMovementDate(db, sheet.DATE_STOCKTAKE, now);
  // A movement at the very moment the sheet was made counts: with a sheet of 10:00, a last
  // movement at 10:00 ticks the box and one at 09:59 does not.
  cbTimeLapse->setChecked(moved.isValid() && sheet.DATE_STOCKTAKE <= moved);
  cb_Stock_TakeChange();

  const bool complete = sheet.PROCESS_STATUS == QLatin1String("Complete");
  RLineQuery query;
  query.SheetID = sheet.STOCKTAKEID;
  query.MainStore = FromIsMainStore();
  query.Location = FromLocation();
  query.WindowStart = sheet.DATE_CALCULATE;
  // A complete sheet is measured up to the time it was processed, so later movements stay out; an
  // open one is measured up to now.
  query.WindowEnd = complete ? sheet.PROCESS_TIMESTAMP : now;
  query.OrderBy = fOrderBy;
  RVarianceContext context;
  context.LocationMove = stockcounts::IsLocationMove(sheet.MOVED_FROM, sheet.MOVED_TO);
  context.Kind = sheet.STOCKTAKE_TYPE;
  context.TimeLapse = cbTimeLapse->isChecked();
  context.Complete = complete;

  // The row in hand is found again after the reload.
  const QModelIndex current = DBGrid1->currentIndex();
  // The line is remembered by its TRACKQTYID, since row numbers may differ after the load.
  const int line = current.isValid() ? FDQuery1->Value(current.row(), "TRACKQTYID").toInt() : -1;
  FDQuery1->Load(query, context);
  lbItemCount->setText("Items in list: " + QString::number(FDQuery1->Count()));
  if (const int row = FDQuery1->RowOfLine(line); row >= 0)
    DBGrid1->setCurrentIndex(FDQuery1->index(row, current.column()));

  if (ShowsReceivingBranch(cb_Stock_Take->currentIndex())) ShowSheetBranch();
}

// When several bookouts belong to the sheet, the one with the lowest BOOKOUTID decides. With no
// match, or a client that is not in the box, the index becomes -1 and the box is cleared.
void TfrmStockTake::ShowSheetBranch() {
  QSqlQuery q = ExecSql(Store(),
                        "select first 1 c.CLIENTID from BOOKOUT b join CLIENTDETAILS c on c.WH_GUID = b.TO_WH "
                        "where b.STOCKTAKEID = ? order by b.BOOKOUTID, c.CLIENTID",
                        {dblkcbbStockNameBox});
  const int at = q.next() ? cbReceivingBranch->findData(q.value(0).toInt()) : -1;
  cbReceivingBranch->setCurrentIndex(at);
}
