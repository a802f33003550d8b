// The Stock Adjustments screen: "Process", which posts the chosen sheet, and the receiving-branch list.
#include <QtSql/QSqlQuery>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableView>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/WaitCursor.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/stockcounts/BookoutformU.h"
#include "pos/stockcounts/SheetPosting.h"
#include "pos/stockcounts/StockTakeU.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

using namespace stockcounts;

namespace {

// Posts the chosen stock sheet and refills the receiving-branch list. The click handler turns the
// screen into a posting input, runs the checks, saves pending edits, hands the lines over again
// and posts inside a busy scope that locks the sheet controls. The order matters: lines are read
// anew after saving, and messages wait until the busy scope has closed. A failed posting reloads
// the list and stops; after a successful one come the print, the tax report, the sync and the
// summary, and an error in printing or reporting is shown without undoing the posting.
QSqlDatabase Store() {
  dmDBConnection->MainTransaction.StartTransaction();
  return dmDBConnection->QueltoDBConnection.Db();
}

// A posting on the screen: the busy flag, the hourglass, the progress bar over the category label and the
// sheet controls off, all put back however the posting ends.
class TPostingBusy {
public:
  // The wait cursor is a member, so it exists before this body runs and goes after the
  // destructor's body. The repaint draws the changes at once, because the posting is called
  // directly and the event loop gets no turn until it ends.
  TPostingBusy(TfrmStockTake& pForm, int pLines) : fForm(pForm) {
    fForm.gBusyWithProcess = true;
    for (QWidget* w : Controls()) w->setEnabled(false);
    fForm.lbCategory->setText("...processing please wait");
    fForm.ProgressBar1->setRange(0, pLines);
    fForm.ProgressBar1->setValue(0);
    fForm.ProgressBar1->show();
    fForm.repaint();
  }
  ~TPostingBusy() {
    fForm.ProgressBar1->hide();
    fForm.lbCategory->setText("Category Stock Take");
    for (QWidget* w : Controls()) w->setEnabled(true);
    fForm.gBusyWithProcess = false;
  }
  TPostingBusy(const TPostingBusy&) = delete;
  TPostingBusy& operator=(const TPostingBusy&) = delete;

private:
  // One list serves both constructor and destructor, so a control added here is locked and
  // released together.
  QList<QWidget*> Controls() const {
    return {fForm.AdvGlowButton10, fForm.cb_Stock_Take,    fForm.cbStockNameBox,  fForm.cbLocationFrom,
            fForm.cbLocationTo,    fForm.btnTransferList, fForm.btnPrintTransfer, fForm.cbReceivingBranch};
  }
  platform::WaitCursor fCursor;
  TfrmStockTake& fForm;
};

}  // namespace

// Takes a copy of the rows as the list holds them now. Later edits do not reach it, which is why
// the click handler calls this a second time after saving.
QList<RPostingLine> TfrmStockTake::PostingLines() const {
  QList<RPostingLine> lines;
  for (int row = 0; row < FDQuery1->Count(); ++row) {
    RPostingLine l;
    l.ProductID = FDQuery1->Value(row, "PRODUCTID").toInt();
    l.TrackQtyID = FDQuery1->Value(row, "TRACKQTYID").toInt();
    l.ProductName = FDQuery1->Value(row, "PRODUCTNAME").toString();
    l.UserNote = FDQuery1->Value(row, "USER_NOTE").toString();
    l.QtySingle = FDQuery1->Number(row, "QTY_SINGLE");
    l.QtyPack = FDQuery1->Number(row, "QTY_PACK");
    l.QtyCase = FDQuery1->Number(row, "QTY_CASE");
    l.Counted = FDQuery1->Number(row, "QUANTITYTOTAL");
    l.Quantity = FDQuery1->Number(row, "QUANTITY");
    l.QtyST = FDQuery1->Number(row, "QTYST");
    lines << l;
  }
  return lines;
}

RPostingInput TfrmStockTake::PostingInput() const {
  RPostingInput in;
  in.SheetID = dblkcbbStockNameBox;
  in.FromLocation = FromLocation();
  in.ToLocation = ToLocation();
  in.KindIndex = cb_Stock_Take->currentIndex();
  in.KindCaption = cb_Stock_Take->currentText();
  // A combo with nothing chosen has index -1, and an entry may carry no data; both end as
  // BranchClientID -1.
  const QVariant branch = cbReceivingBranch->currentIndex() >= 0 ? cbReceivingBranch->currentData() : QVariant();
  in.BranchClientID = branch.isValid() ? branch.toInt() : -1;
  in.UpdateCostPrice = cbUpdateCostPrice->isChecked();
  in.Lines = PostingLines();
  return in;
}

void TfrmStockTake::AdvGlowButton10Click() {
  if (gBusyWithProcess) return;
  TSheetPosting posting(PostingInput());
  try {
    if (!posting.CheckSheet()) return;
    if (!posting.CheckForPosting()) {
      if (posting.BranchEdited()) ReloadBranchLinks();
      return;
    }
    // Every check has passed: rows still being typed into count as they are saved.
    if (!FDQuery1->PostEditing()) return;
    if (fSaveFlag) SaveSheet();
    // Replaces the lines taken before the checks, since ending the edit and saving may have
    // changed them.
    posting.SetLines(PostingLines());
  } catch (const std::exception& e) {
    platform::ShowMessage("The stock sheet could not be read; nothing was processed.\n" + Reason(e));
    return;
  }

  QString failure;
  {
    // The inner block ends the busy state before a message box opens, so the user answers it with
    // the progress bar gone and the controls back.
    TPostingBusy busy(*this, int(FDQuery1->Count()));
    posting.Progress = [this](int done, int) {
      // Painted at once: the posting lets no other work of the program in until it has ended.
      ProgressBar1->setValue(done);
      ProgressBar1->repaint();
    };
    try {
      posting.Post();
    } catch (const ESheetNotPending& e) {
      failure = e.Message() + "\nNothing was changed.";
    } catch (const std::exception& e) {
      failure = "The stock sheet was not processed; no stock was changed.\n" + Reason(e);
    }
  }
  if (!failure.isEmpty()) {
    platform::ShowMessage(failure);
    // The failure has been shown already, so a second error while reloading is dropped.
    try {
      RefreshStockTakes(-1, lLastFilter);
      LoadSheetLines();
    } catch (const std::exception&) {
    }
    return;
  }

  // Taken from the posting and not from the screen, because the steps below reload and clear the
  // controls.
  const int sheet = posting.SheetID();
  const QString kind = posting.Kind();
  PrintPostedSheet(sheet);
  try {
    posting.ReportToTaxAuthority();
  } catch (const std::exception& e) {
    // The posting stands; the report waits for the next "ZRA - update Qty".
    platform::ShowMessage("The stock sheet was processed, but its ZRA report could not be prepared.\n" + Reason(e));
  }
  SetStockNameBox(-1);
  FDQuery1->Clear();
  lbItemCount->setText("Items in list: 0");
  // The list is empty now; a flag left set would make the next print command call SaveSheet for a
  // sheet that is no longer on screen.
  fSaveFlag = false;
  cbLocationFrom->setCurrentText("MAIN STORE");
  cbLocationTo->setCurrentText(QString());
  platform::ShowMessage("Stock sheet was successfully processed");
  try {
    LoadBranchList();
    RefreshStockTakes(-1, "Pending");
  } catch (const std::exception& e) {
    platform::ShowMessage("The stock sheets could not be read.\n" + Reason(e));
  }
  if (!MainForm) return;
  MainForm->SaveStockHolding = true;
  const QDateTime now = platform::Clock::Now();
  if (IsBranchKind(kind)) MainForm->Send_Branch_Transfers(true, now, now, false, true, false, QString());
  // The changed products go up with the automatic sync, when the store runs it.
  if (MainForm->fAutoSyncActive) MainForm->DoAutoSync("Products_EditProd");
  LoadSummary(platform::Clock::Date());
}

void TfrmStockTake::ReloadBranchLinks() {
  const QVariant chosen = cbReceivingBranch->currentData();
  // The query runs before the combo is cleared, so a read that throws leaves the old entries in
  // place. In SQL a null joined to text gives null, hence the coalesce around each name part.
  QSqlQuery q = ExecSql(Store(),
                        "select CLIENTID, trim(coalesce(COMPANY, '') || ' ' || coalesce(FIRSTNAME, '') || '  ' || "
                        "coalesce(LASTNAME, '')) from CLIENTDETAILS where WH_GUID <> '' order by 2");
  // Without the blocker, clearing and refilling would fire the combo's change signals for choices
  // the user did not make.
  const QSignalBlocker quiet(cbReceivingBranch);
  cbReceivingBranch->clear();
  while (q.next()) cbReceivingBranch->addItem(q.value(1).toString(), q.value(0).toInt());
  // Puts the earlier choice back by its CLIENTID; findData gives -1, meaning nothing selected,
  // when that branch has left the list.
  cbReceivingBranch->setCurrentIndex(chosen.isValid() ? cbReceivingBranch->findData(chosen) : -1);
}

