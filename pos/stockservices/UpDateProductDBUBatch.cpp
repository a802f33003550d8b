// The stock item editor's "Batch" tab, the product's stock quantity and its serial numbers.
#include <QtCore/QLocale>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableWidget>
#include <cmath>

#include "platform/Dialogs.h"
#include "pos/core/DBLookupBox.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/settings/SelectDateU.h"
#include "pos/stockservices/SNFU.h"
#include "pos/stockservices/StockItemEditor.h"
#include "pos/stockservices/UpDateProductDBU.h"
#include "pos/stockservices/frameBatch.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace {

// A batch without a sell-by date to print.
const QDate kNoSellBy(1899, 12, 30);

// A batch change that could not be written: said, and nothing was changed.
bool WriteBatch(const std::function<void(const QSqlDatabase&)>& work) {
  // Success is simply the absence of an exception. The callers reload the list only on true, so
  // after a failure the grid still shows what it showed before.
  try {
    RunWriteUnit(work);
    return true;
  } catch (const std::exception& e) {
    const auto* pe = dynamic_cast<const platform::Exception*>(&e);
    // A dropped link can show up as the exception's own type or only in the connection's state, so
    // both are asked. That message wins over the exception's text; next comes a platform
    // exception's Message, and what() serves for anything else.
    const bool lost = dynamic_cast<const ELinkLost*>(&e) ||
                      (dmDBConnection && dmDBConnection->QueltoDBConnection.LinkLost());
    platform::MessageDlg(
        (lost ? QString::fromLatin1(kLostLinkMessage) : pe ? pe->Message() : QString::fromUtf8(e.what())) +
            "\nThe batch was not changed. Please try again.",
        platform::MsgType::Error, platform::mbOK);
    return false;
  }
}

}  // namespace

// The menu entries are matched by position: 0 adds, 1 edits, 2 flips the active flag, 3 refreshes
// the quantity, 4 removes. The menu must therefore hold at least these five in this order; an
// entry inserted among them would shift the actions below it.
void TUpProdDBForm::ConnectBatchTab() {
  const QList<QAction*> items = pmBatchDetails->actions();
  connect(items.at(0), &QAction::triggered, this, [this] { EditBatch(true); });
  connect(items.at(1), &QAction::triggered, this, [this] { EditBatch(false); });
  connect(items.at(2), &QAction::triggered, this, [this] { SetActiveBatchClick(); });
  connect(items.at(3), &QAction::triggered, this, [this] { QTYButtonClick(); });
  connect(items.at(4), &QAction::triggered, this, [this] { RemoveBatchClick(); });
  connect(BatchGrid, &QTableWidget::cellDoubleClicked, this, [this] { EditBatch(false); });
  // clicked comes from the user only, so setting a radio button in code does not reload the list.
  connect(rbBatchActive, &QRadioButton::clicked, this, [this] { RefreshBatchList(); });
  connect(rbBatchNotActive, &QRadioButton::clicked, this, [this] { RefreshBatchList(); });
  connect(Serialnumber1, &QAction::triggered, this, [this] { EditSerialN(); });
  // Enter in the serial box goes to ConBox while that is visible and otherwise to the barcode
  // field.
  OnEnter(SerialBox, [this]() -> QWidget* {
    if (QWidget* w = IfVisible(ConBox)) return w;
    return SCBarEdit;
  });
}

// Only rbBatchActive is read: when it is not checked, the frame is asked with false, which is the
// other radio button's case.
void TUpProdDBForm::RefreshBatchList() {
  stock::GuardedRead([&] { BatchFrame->RefreshQuery(ChosenProduct(), rbBatchActive->isChecked()); });
}

// All questions come first and the single write comes last, so cancelling at any step leaves the
// database untouched. With pAdd true a row is inserted; otherwise the frame's current row is
// updated, and without a current row nothing happens.
void TUpProdDBForm::EditBatch(bool pAdd) {
  const int product = ChosenProduct();
  if (product <= 0 || edBatchProduct->text().trimmed().isEmpty()) {
    platform::MessageDlg("Please select a Product", platform::MsgType::Information, platform::mbOK);
    return;
  }
  const TframeProductBatch::RRow* current = BatchFrame->Current();
  if (!pAdd && !current) return;
  // The row is copied because several dialogs follow: the checks and the update then use the
  // values as they were when editing began, whatever happens to the frame's row meanwhile.
  const TframeProductBatch::RRow batch = current && !pAdd ? *current : TframeProductBatch::RRow{};

  QString name = pAdd ? QString() : batch.Description;
  if (!platform::Dialogs::Instance().InputQuery("Batch...", "Enter Batch no/name", name)) return;
  if (!pAdd) {
    // The quantity as the list shows it must be whole.
    const bool whole = std::isfinite(batch.QTY) && std::trunc(batch.QTY) == batch.QTY;
    // 12.0 equals its truncated value and passes; 12.5 truncates to 12 and stops the edit. NaN and
    // infinity fail the isfinite test. An added batch skips this, since it starts at 0.
    if (!whole) {
      platform::MessageDlg("Only enter integer values for QTY", platform::MsgType::Information, platform::mbOK);
      return;
    }
  }

  // The shared date form serves here to pick one day, so its range, month and year controls are
  // switched off before it is shown.
  TSelectDateForm dates(this);
  for (QWidget* w : std::initializer_list<QWidget*>{dates.FromPicker, dates.ToPicker, dates.BitBtn2,
                                                     dates.MonthComboBox, dates.MonthButton, dates.YearEdit})
    w->setEnabled(false);
  dates.DatePicker->setEnabled(true);
  dates.BitBtn3->setEnabled(true);
  if (!pAdd) {
    // An edit opens on the stored expiry date, given as a range from 00:00:00 to 23:59:59 of that
    // one day.
    dates.CurrentDate = false;
    dates.StartDate = QDateTime(batch.ExpiryDate, QTime(0, 0));
    dates.EndDate = QDateTime(batch.ExpiryDate, QTime(23, 59, 59));
    dates.DatePicker->setDate(batch.ExpiryDate);
  }
  if (dates.ShowModal() != platform::mrOk) return;

  // Only the day of StartDate is used; EndDate is not read back. Answering OK to the next question
  // replaces the picked day with 30 December 1899, and any other answer keeps it.
  QDate sellBy = dates.StartDate.date();
  if (platform::MessageDlg("Select \"OK\" to set the Sell By date to " +
                               QLocale().toString(kNoSellBy, QLocale::ShortFormat) + "\n" +
                               "This means that the Sell By date will not be displayed on the invoice.",
                           platform::MsgType::Confirmation, platform::mbOK | platform::mbNo) == platform::mrOk)
    sellBy = kNoSellBy;

  if (platform::MessageDlg(pAdd ? "Add new batch?" : "Edit selected batch?", platform::MsgType::Confirmation,
                           platform::mbYesNo) != platform::mrYes)
    return;
  const bool written = WriteBatch([&](const QSqlDatabase& db) {
    // A new batch starts active with quantity 0. The update leaves ACTIVEBATCH and QTY alone, but
    // it does write PRODUCTID, so the batch ends up under the product chosen now.
    if (pAdd)
      ExecSql(db,
              "insert into PRODUCTBATCH (DESCRIPTION, EXPIRYDATE, PRODUCTID, ACTIVEBATCH, QTY) values (?, ?, ?, true, 0)",
              {name, sellBy, product});
    else
      ExecSql(db, "update PRODUCTBATCH set DESCRIPTION = ?, EXPIRYDATE = ?, PRODUCTID = ? where BATCHID = ?",
              {name, sellBy, product, batch.BatchID});
  });
  if (written) RefreshBatchList();
}

void TUpProdDBForm::RemoveBatchClick() {
  const TframeProductBatch::RRow* current = BatchFrame->Current();
  if (!current) return;
  // The key is taken out before the question, so the delete does not depend on the frame's row
  // pointer once a dialog has run.
  const int id = current->BatchID;
  if (platform::MessageDlg("Remove batch entry?", platform::MsgType::Confirmation, platform::mbYesNo) !=
      platform::mrYes)
    return;
  if (!WriteBatch([&](const QSqlDatabase& db) { ExecSql(db, "delete from PRODUCTBATCH where BATCHID = ?", {id}); }))
    return;
  // This is reached only after a successful delete; a failed one has already been reported by
  // WriteBatch.
  platform::MessageDlg("Please evalueate if the product QTY.", platform::MsgType::Information, platform::mbOK);
  QTYButtonClick();
  // QTYButtonClick reloads the list only when TabSheet3 is the current page, so it is reloaded
  // here whatever page is open.
  RefreshBatchList();
}

void TUpProdDBForm::SetActiveBatchClick() {
  const TframeProductBatch::RRow* current = BatchFrame->Current();
  if (!current) return;
  const int id = current->BatchID;
  // The new value is worked out once from the listed row, and the question and the update both use
  // it. What is written is thus what the user agreed to, even if the stored flag has changed
  // since.
  const bool active = !current->ActiveBatch;
  if (platform::MessageDlg(QString("Set Active staus of batch to ") + (active ? "True" : "False") + "?",
                           platform::MsgType::Confirmation, platform::mbYesNo) != platform::mrYes)
    return;
  if (WriteBatch([&](const QSqlDatabase& db) {
        ExecSql(db, "update PRODUCTBATCH set ACTIVEBATCH = ? where BATCHID = ?", {active, id});
      }))
    RefreshBatchList();
}

void TUpProdDBForm::QTYButtonClick() {
  // The first call supplies the product key for SetQTYInStock. The second runs after that call, so
  // whatever it reads is read after the stock step; its return value is not needed.
  const int product = Set_Refreshed_Qty();
  if (MainForm) MainForm->SetQTYInStock(product, -1, false);
  Set_Refreshed_Qty();
  // On TabSheet1 the focus goes to the stock field, on TabSheet3 the batch list is reloaded, and
  // on other pages nothing more happens.
  if (PageControl1->currentWidget() == TabSheet1)
    StockEdit->setFocus();
  else if (PageControl1->currentWidget() == TabSheet3)
    RefreshBatchList();
}

void TUpProdDBForm::EditSerialN() {
  TSNForm form(this);
  // The key is set first, then the box's click handler and UpdateFields are called by hand, so the
  // form is already on the chosen product when it opens.
  form.ProductBox->SetKeyValue(ChosenProduct());
  form.ProductBoxClick();
  form.UpdateFields();
  form.ShowModal();
}
