// The Stock Adjustments screen: the other stores of the business. Linking a client as a branch, the Branch
// Transfers list and its "View", and fetching and sending transfers and requests through the cloud jobs.
#include <QtCore/QAbstractTableModel>
#include <QtCore/QTimer>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableView>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "pos/clients/AddClientU.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/sales/InfoU.h"
#include "pos/settings/SelectDateU.h"
#include "pos/stockcounts/SheetCopy.h"
#include "pos/stockcounts/StockTakeU.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

using namespace stockcounts;

namespace {

// Starts MainTransaction before handing out the connection, so the reads in this file run inside
// it. Changes don't go through here: they use RunWriteUnit, which passes its lambda the connection
// to write with.
QSqlDatabase Store() {
  dmDBConnection->MainTransaction.StartTransaction();
  return dmDBConnection->QueltoDBConnection.Db();
}

// The info box while a background job the cloud runs is under way; nothing to wait for otherwise.
void ShowInfo(const QString& pText) {
  // Without the form the text is skipped and the caller simply carries on. With it the box is
  // modal, so the caller's next step waits until the box closes.
  if (!Info_Form) return;
  Info_Form->lbUserInfo->setText(pText);
  Info_Form->ShowModal();
}

// The Branch Transfers list of a new period, with the sheets and lines read again.
void ShowBranchPeriod(TfrmStockTake& pForm, const QDateTime& pStart, const QDateTime& pEnd) {
  // The period has to be stored before anything is read, because LoadBranchList takes its range
  // from these two fields.
  pForm.gStartDate = pStart;
  pForm.gEndDate = pEnd;
  try {
    // Passing the present sheet ID and filter back in keeps the user's sheet chosen across the
    // reload.
    pForm.RefreshStockTakes(pForm.dblkcbbStockNameBox, pForm.lLastFilter);
    pForm.LoadSheetLines();
  } catch (const std::exception& e) {
    platform::ShowMessage(Reason(e));
  }
  // Kept outside the try so that the branch list is still read when the sheets could not be.
  // LoadBranchList reports its own failure.
  pForm.LoadBranchList();
}

}  // namespace

// The Branch Transfers list as the grid shows it (read-only).
class TBranchListModel : public QAbstractTableModel {
public:
  // Holds a reference to the form, not a copy of its rows, so whoever replaces BranchRows must
  // call Reset afterwards. The form is also the QObject parent and deletes the model.
  TBranchListModel(TfrmStockTake& pForm) : QAbstractTableModel(&pForm), fForm(pForm) {}
  void Reset() {
    beginResetModel();
    endResetModel();
  }
  // The table is flat: a valid parent index means a question about a cell's children, and the
  // answer is 0.
  int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : int(fForm.BranchRows.size()); }
  int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : int(BranchColumns().size()); }
  QVariant data(const QModelIndex& i, int role) const override {
    // An index taken from a longer list may point past the end once a shorter period is loaded,
    // hence the row check.
    if (!i.isValid() || i.row() >= fForm.BranchRows.size()) return {};
    const RBranchRow& row = fForm.BranchRows[i.row()];
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
    // Only the status cell turns green, and only for these two exact spellings. The comparison is
    // case sensitive, so "complete" stays uncoloured.
    if (role == Qt::BackgroundRole && BranchColumns()[i.column()].Field == QLatin1String("STATUS_BRANCH") &&
        (row.STATUS_BRANCH == QLatin1String("Complete") || row.STATUS_BRANCH == QLatin1String("processed")))
      return QColor(Qt::green);
    if (role != Qt::DisplayRole) return {};
    const QVariant v = BranchValue(row, BranchColumns()[i.column()].Field);
    // Dates are turned into text here so that the grid doesn't use the system's format: 5 March
    // 2024, 2:05:09 pm shows as 2024/03/05 14:05:09. Other values go to the view unchanged.
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().toString("yyyy/MM/dd hh:mm:ss");
    return v;
  }
  QVariant headerData(int s, Qt::Orientation o, int role) const override {
    if (o != Qt::Horizontal || role != Qt::DisplayRole || s >= BranchColumns().size()) return {};
    return QString::fromLatin1(BranchColumns()[s].Caption);
  }

private:
  TfrmStockTake& fForm;
};

// Reads the rows of the stored period into BranchRows, then tells the grid. Before
// BuildSheetCommands has made DBGrid2 it does nothing.
void TfrmStockTake::LoadBranchList() {
  if (!DBGrid2) return;
  try {
    BranchRows = ReadBranchList(Store(), gStartDate, gEndDate);
  } catch (const std::exception& e) {
    // After a failed read the list is emptied, so that rows of the former period are not taken for
    // the new one.
    BranchRows.clear();
    platform::ShowMessage("The branch transfers could not be read.\n" + Reason(e));
  }
  // The first load finds no model, makes one and sets the column widths. Later loads only reset
  // it, which leaves widths the user has dragged as they are.
  if (auto* model = dynamic_cast<TBranchListModel*>(DBGrid2->model())) {
    model->Reset();
  } else {
    DBGrid2->setModel(new TBranchListModel(*this));
    for (int i = 0; i < BranchColumns().size(); ++i) DBGrid2->setColumnWidth(i, BranchColumns()[i].Width);
  }
}

void TfrmStockTake::AdvGlowButton15Click() {
  platform::MessageDlg("This option allows you to link a client as a branch. Thus all invoices created for this "
                       "client will be availble as a purchase order on their side",
                       platform::MsgType::Information, platform::mbOK);
  if (!MainForm) return;
  TMainForm::RWarehouseChoice choice;
  // Goes on only when the picker was confirmed with a named branch that is marked as listed;
  // otherwise nothing is changed.
  if (!MainForm->ShowWarehousePicker(MainForm->LoadPath("ip"), MainForm->LoadPath("port"), choice) ||
      choice.Name.isEmpty() || !choice.Listed)
    return;
  try {
    // A branch already linked is not linked twice. The links are only read again, and the user is
    // not asked to create a client.
    if (BranchLinked(Store(), choice.SyncID)) {
      ReloadBranchLinks();
      return;
    }
  } catch (const std::exception& e) {
    platform::ShowMessage(Reason(e));
    return;
  }
  if (platform::MessageDlg("Create branch as a client: " + choice.Name, platform::MsgType::Confirmation,
                           platform::mbYesNo) != platform::mrYes)
    return;
  try {
    RunWriteUnit([&](const QSqlDatabase& db) { LinkBranch(db, choice.Name, choice.SyncID, MainForm->The_UserID); });
    ReloadBranchLinks();
  } catch (const std::exception& e) {
    platform::ShowMessage("The branch was not linked.\n" + Reason(e));
  }
}

void TfrmStockTake::AddClientBranch1Click() {
  if (RefuseInCountOnly() || !MainForm || !MainForm->CheckAccess(32, MainForm->The_UserID, true)) return;
  {
    // The inner block destroys the editor before the links are read again. Its result is not
    // looked at, so the reload happens however the editor was closed.
    clients::TAddClientF editor(this);
    editor.CID = 0;
    editor.Edit_Flag = true;
    editor.ShowModal();
  }
  try {
    ReloadBranchLinks();
  } catch (const std::exception& e) {
    platform::ShowMessage(Reason(e));
  }
}

void TfrmStockTake::AdvGlowButton11Click() {
  if (!MainForm) return;
  // Taken before the sign-in dialog, so the period sent below ends at the click and not when the
  // dialog was closed.
  const QDateTime now = platform::Clock::Now();
  if (!MainForm->F_SIGNED_IN) {
    MainForm->LogError("User Sign In Attampt", MainForm->The_UserID, "SignIn1Click");
    MainForm->DoUserSignIn(true);
  }
  // Tested a second time because DoUserSignIn may have changed it.
  if (MainForm->F_SIGNED_IN) {
    const QDateTime today(platform::Clock::Date(), QTime(0, 0));
    MainForm->Send_Branch_Transfers(false, today, today, true, false, false, QString());
  } else {
    platform::ShowMessage("You might not be signed in - please confirm your data did send");
    // Still signed out: the period reaches back five days. A click on 12 March at 10:00 covers 7
    // March 10:00 to 12 March 10:00.
    MainForm->Send_Branch_Transfers(false, now.addDays(-5), now, true, true, false, QString());
  }
  if (UploadsRunning()) ShowInfo("Gathering transfer info...");
  if (MainForm->DoAutoSync("Products_EditProd_Only")) ShowInfo("gathering Products...");
}

// Opens the sheet behind the chosen transfer and compares its line count with the count the
// transfer's reference gives, offering a new fetch when they differ.
void TfrmStockTake::AdvGlowButton13Click() {
  const QModelIndex at = DBGrid2 ? DBGrid2->currentIndex() : QModelIndex();
  if (!at.isValid() || at.row() >= BranchRows.size()) return;
  // A copy, so that the row stays valid whatever the reloads below do to BranchRows.
  const RBranchRow row = BranchRows[at.row()];
  if (fSaveFlag) SaveSheet();
  try {
    // The filter is set to the row's own status, as a sheet with another status than the current
    // filter might not be listed.
    RefreshStockTakes(row.STOCKTAKEID, row.PROCESS_STATUS);
    dblkcbbStockNameBoxClick();
    PageControl1->setCurrentIndex(0);
    LoadSheetLines();
  } catch (const std::exception& e) {
    platform::ShowMessage(Reason(e));
    return;
  }
  IsBranchTransfer();
  int expected = 0;
  // Without a count in the reference the loaded count stands in for it, so the comparison
  // succeeds. With 12 expected and 9 loaded the user is asked; with no count and 9 loaded the
  // method ends quietly.
  if (!ItemCountFromReference(row.REFERENCE_OTHER, expected)) expected = FDQuery1->Count();
  if (FDQuery1->Count() == expected) {
    // Nothing expected and nothing loaded: the lines may not have arrived yet, so they are fetched
    // without asking.
    if (expected == 0) GetRequestAndTransfers1Click();
    return;
  }
  if (platform::MessageDlg("Item count mis match. Expected Item Count: " + QString::number(expected) +
                               "\r\nWould you like to Re-Checking the server?",
                           platform::MsgType::Warning, platform::mbYesNo) == platform::mrYes)
    GetRequestAndTransfers1Click();
}

// Fetches transfers, then clients and products, then transfers once more. The second pass comes
// last so that it can use the products brought in between. An info box is shown only for a step
// that returns true.
void TfrmStockTake::GetRequestAndTransfers1Click() {
  if (fSaveFlag) SaveSheet();
  if (!MainForm) return;
  if (MainForm->Get_BranchTransfers(false, "full")) ShowInfo("Checking for Transfers");
  MainForm->Import_Updated_Clients(false);
  if (MainForm->Import_VoskProducts("updated", false, false)) ShowInfo("Checking for Products");
  if (MainForm->Get_BranchTransfers(false, "full")) ShowInfo("..Linking Products");
  // Reads the list again one second later, over the default 15 days, which replaces a period
  // chosen with the date search. With the form as context the call is dropped if the form is gone
  // by then.
  QTimer::singleShot(1000, this, [this] { Timer3Timer(); });
  PageControl1->setCurrentIndex(1);
}

void TfrmStockTake::SendRequestAndTransfers1Click() {
  if (RefuseInCountOnly() || !MainForm) return;
  const QDateTime now = platform::Clock::Now();
  // Start and end are the same moment here, unlike the resend button, which sends today or the
  // last five days.
  MainForm->Send_Branch_Transfers(true, now, now, false, true, true, QString());
  if (UploadsRunning()) ShowInfo("Gathering transfer info...");
  if (MainForm->DoAutoSync("Products_EditProd_Only")) ShowInfo("gathering Products...");
}

void TfrmStockTake::Search1Click() {
  // Pending edits are saved first because ShowBranchPeriod reads the sheet lines again.
  if (fSaveFlag) SaveSheet();
  if (RefuseInCountOnly()) return;
  TSelectDateForm picker(this);
  picker.CurrentDate = false;
  picker.StartDate = gStartDate;
  picker.EndDate = gEndDate;
  // Cancelling leaves the current period and list untouched.
  if (picker.ShowModal() != platform::mrOk) return;
  ShowBranchPeriod(*this, picker.StartDate, picker.EndDate);
}

void TfrmStockTake::Timer3Timer() {
  // Whole days at both ends: on 20 March the list runs from 5 March 00:00:00 to 20 March 23:59:59.
  ShowBranchPeriod(*this, QDateTime(platform::Clock::Date().addDays(-15), QTime(0, 0)),
                   QDateTime(platform::Clock::Date(), QTime(23, 59, 59)));
}

// Opened by the home screen's "Branch Transfer": what other stores sent is fetched once the screen shows,
// when the till is signed in to the cloud service (without a session there is nothing to fetch).
void TfrmStockTake::Timer4Timer() {
  // Cleared before the work starts, so it is already off while the fetch shows its info boxes.
  Timer4 = false;
  if (MainForm && MainForm->F_SIGNED_IN) {
    GetRequestAndTransfers1Click();
    return;
  }
  // Signed out, the list is read from the store alone. The signed-in path needs no such call,
  // since the fetch schedules it.
  Timer3Timer();
}
