// The register's import of an exchange file: the file is unpacked and listed, the manager sees its batch,
// export date and rows, and only then are the rows imported into products and the register.
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "pos/core/MainUnit.h"
#include "pos/purchasing/GoodsRecievedU.h"
#include "pos/stockservices/StockServices.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

using platform::MessageDlg;
using platform::MsgType;
using platform::ShowMessage;

namespace {

// The order is a contract with FillImportList, which lists the values of a row in this same
// sequence; a name added, dropped or moved here needs the same change there, or values land under
// the wrong heading. PortID comes first because the grid skips the first field while Button12Click
// still reads it by name.
const QStringList kImportFields = {"PortID",       "PortGroup",  "InvoiceNo",   "ProductName", "Quantity",
                                   "CostPrice",    "RetailPrice", "Vat",        "Supplier",    "DateReceived",
                                   "PostDate",     "UserName",   "LinkToInvNo", "PostTime",    "SelPerKilogram",
                                   "Total",        "FWTM",       "CreditNote",  "CreditFlag",  "Bonus",
                                   "CreditQTY",    "Upload",     "PortStatus",  "ExportDate"};

constexpr int kEditGoodsReceived = 7;

// Each group is named once, in the order first met: rows of groups A, B, A give "A, B". An empty
// list gives an empty text.
QString Groups(const QList<purchasing::RPortItem>& rows) {
  QStringList groups;
  for (const purchasing::RPortItem& r : rows)
    if (!groups.contains(r.PortGroup)) groups << r.PortGroup;
  return groups.join(", ");
}

QString ExportDates(const QList<purchasing::RPortItem>& rows) {
  QStringList dates;
  for (const purchasing::RPortItem& r : rows) {
    // Dates are compared as the text shown, so two export moments that read the same in the short
    // format count as one. Rows without a valid date share a single "-".
    const QString d = r.ExportDate.isValid() ? QLocale().toString(r.ExportDate, QLocale::ShortFormat) : QString("-");
    if (!dates.contains(d)) dates << d;
  }
  return dates.join(", ");
}

}  // namespace

// ImportRows is the master and ImportQ only its picture, rebuilt whole each time. Any change to
// ImportRows has to be followed by a call here, or the grid and the summary line go on showing the
// old rows.
void TGoodsRecievedForm::FillImportList() {
  QList<QVariantList> rows;
  for (const purchasing::RPortItem& r : ImportRows)
    rows << QVariantList{r.PortID,      r.PortGroup,   r.InvoiceNo,     r.ProductName,   r.Quantity,
                         r.CostPrice.Format(2), r.RetailPrice.Format(2), r.Vat.Format(2), r.Supplier,
                         r.DateReceived, r.PostDate,   r.UserName,      r.LinkToInvNo,   r.PostTime,
                         r.SelPerKilogram, r.Total.Format(2), r.FWTM,   r.CreditNote,    r.CreditFlag,
                         r.Bonus,       r.CreditQTY,   r.Upload,        r.PortStatus,    r.ExportDate};
  ImportQ.SetData(kImportFields, rows);
  // The columns are made on the first fill only and stay through later ones. mid(1) leaves PortID
  // out of sight, though it remains in the data set.
  if (DBGrid4->Columns.isEmpty()) SetPortColumns(DBGrid4, kImportFields.mid(1));
  DBGrid4->RefreshGrid();
  ImportSummary->setText("Batch: " + Groups(ImportRows) + "    Exported: " + ExportDates(ImportRows) +
                         "    Rows: " + QString::number(ImportRows.size()));
}

void TGoodsRecievedForm::Import1Click() {
  const QString file =
      platform::Dialogs::Instance().OpenFileName("Import...", QString(), QStringLiteral("export file (*.mzi)"));
  if (file.isEmpty()) return;
  ExtractImportFile(file);
}

bool TGoodsRecievedForm::ExtractImportFile(const QString& pPath) {
  const QString home = MainForm ? MainForm->theApplocation : QDir::currentPath() + "/";
  const QString imports = QDir(home).filePath("files/imports");
  // The name carries the time down to the second, which keeps the unpacked files of separate
  // imports apart. mkpath also succeeds on a folder that is there already, so a repeat within the
  // same second reuses it.
  const QString folder =
      QDir(imports).filePath(platform::Clock::Now().toString(QStringLiteral("ddMMMyy hhmmss")));
  for (const QString& f : {imports, folder})
    if (!QDir().mkpath(f)) {
      ShowMessage("Cannot create " + f);
      return false;
    }
  try {
    // The assignment takes place only once the whole file has been read. A file that is refused
    // with EExchangeFile leaves the earlier list and its page as they were.
    ImportRows = purchasing::ReadExchangeFile(pPath, folder).Rows;
  } catch (const purchasing::EExchangeFile& e) {
    ShowMessage(e.Message());
    return false;
  }
  // The page comes before the fill, because FillImportList writes straight to DBGrid4 and
  // ImportSummary.
  BuildPortedPage();
  FillImportList();
  ShowPortedPage(ImportPage);
  FitGridColumns(DBGrid4);
  ShowMessage("File was succesfully extracted");
  return true;
}

void TGoodsRecievedForm::Button12Click() {
  if (ImportQ.IsEmpty()) return;
  if (MessageDlg("Remove the selected item?", MsgType::Confirmation, platform::mbYesNo) != platform::mrYes) return;
  // Only the list in memory changes: the file and its extracted copy stay as they came.
  const qint64 id = ImportQ.FieldValue("PortID").toLongLong();
  // RecNo counts from 1, and it must be read before FillImportList replaces the data. The cursor
  // then lands on the row that followed the removed one: removing row 2 of 5 gives min(2, 4) = 2,
  // while removing row 3 of 3 gives min(3, 2) = 2, the new last row.
  const int at = ImportQ.RecNo() - 1;
  for (int i = 0; i < ImportRows.size(); ++i)
    if (ImportRows.at(i).PortID == id) {
      // Removing shifts the later rows down by one, so the loop has to stop here.
      ImportRows.removeAt(i);
      break;
    }
  FillImportList();
  if (!ImportQ.IsEmpty()) ImportQ.SetRecNo(qMin(at + 1, ImportQ.RecordCount()));
}

// ImportPortItems reports nothing back, so the steps after it run whether the import finished,
// failed or was declined.
void TGoodsRecievedForm::Button15Click() {
  ImportPortItems();
  if (MainForm) MainForm->CommitWork();
  // Suppliers and categories the file brought are in the look-ups from now on.
  FillLookUps();
}

void TGoodsRecievedForm::ImportPortItems() {
  BuildPortedPage();
  if (ImportRows.isEmpty()) {
    MessageDlg("There is no information for the import", MsgType::Information, platform::mbOK);
    return;
  }
  if (!MainForm || !MainForm->CheckAccess(kEditGoodsReceived, MainForm->The_UserID, true)) return;
  // The reason shown is picked in order: the lost link first, then the message of a platform
  // exception, then the plain what() text. DropIfLost is asked before the message box opens.
  const auto failed = [](const std::exception& e) {
    const bool lost = dmDBConnection->QueltoDBConnection.DropIfLost();
    const auto* p = dynamic_cast<const platform::Exception*>(&e);
    ShowMessage((lost ? QString::fromLatin1(kLostLinkMessage) : p ? p->Message() : QString::fromUtf8(e.what())) +
                "\nPlease try again.");
  };
  // What of these rows is in already: an import of them that did not run through goes on where it stopped.
  purchasing::RImportPlan plan;
  // The plan is made before the first question, since that question already tells how many rows an
  // earlier run brought in.
  try {
    dmDBConnection->MainTransaction.StartTransaction();
    plan = purchasing::PlanImport(dmDBConnection->QueltoDBConnection.Db(), ImportRows);
  } catch (const std::exception& e) {
    failed(e);
    return;
  }
  const QString batch = Groups(ImportRows), exported = ExportDates(ImportRows);
  const QString rows = QString::number(ImportRows.size());
  const int in = plan.AlreadyIn();
  const QString resumed =
      in > 0 ? "\n" + QString::number(in) + " of them went in with an import that did not finish and are passed over."
             : QString();
  if (MessageDlg("Import batch " + batch + ", exported " + exported + ", " + rows + " rows?" + resumed,
                 MsgType::Confirmation, platform::mbYesNo) != platform::mrYes)
    return;
  // The box is read once, so the question asked and the option handed to the import cannot differ.
  const bool update = chkUpdateRetailPrice->isChecked();
  const QString retail = update ? "You have chosen to UPDATE the retail prices of the imported products. Would you "
                                  "like to continue?"
                                : "You have chosen NOT to update the retail prices of the imported products. Would "
                                  "you like to continue?";
  // No and Cancel both end the import here; up to this point only reads have been made.
  if (MessageDlg(retail, MsgType::Confirmation, platform::mbYesNoCancel) != platform::mrYes) return;

  const QString first = ImportRows.first().InvoiceNo;
  // An invoice the unfinished import began keeps its number.
  QString free = plan.NumberFor(0, ImportRows);
  if (free.isEmpty()) {
    try {
      dmDBConnection->MainTransaction.StartTransaction();
      free = purchasing::FreeInvoiceNumber(dmDBConnection->QueltoDBConnection.Db(), first);
    } catch (const std::exception& e) {
      failed(e);
      return;
    }
    // Case is ignored, so "inv12" against "INV12" is no change and is not asked about. The
    // question comes only when the number found really differs from that of the first row.
    if (free.compare(first, Qt::CaseInsensitive) != 0 &&
        MessageDlg("Invoice no " + first + " already exist. \nThis incoive no will be changed to " + free +
                       "\nContinue? ",
                   MsgType::Confirmation, platform::mbYesNo) != platform::mrYes)
      return;
  }
  gImportRecord.InvNo = free;

  purchasing::RImportOptions options;
  options.UpdateRetail = update;
  options.UserID = MainForm->The_UserID;
  // The three percentages are added, not compounded: 10, 5 and 1 give 16.
  options.TaxPercent = MainForm->Per_Vat + MainForm->Per_Tax + MainForm->Per_Tax2;
  options.Now = platform::Clock::Now();
  // A long file shows how far it is; clicks wait until the run ends.
  ImportProgress->setRange(0, int(ImportRows.size()));
  ImportProgress->setValue(0);
  ImportProgress->show();
  // The import runs on the screen's own thread, so without this call the bar would not repaint
  // until the end. Keeping user input out stops a second import from being started inside the
  // first.
  options.Progress = [this](int done, int) {
    ImportProgress->setValue(done);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  };
  // Logged before the run, so the attempt is on record even if it breaks off.
  MainForm->LogError("Exchange file import: batch " + batch + ", exported " + exported + ", " + rows + " rows" +
                         (in > 0 ? ", " + QString::number(in) + " in already" : QString()),
                     MainForm->The_UserID, "ImportPortItems", QString(), QString());
  const purchasing::RImportOutcome out =
      purchasing::ImportPortItems(dmDBConnection->QueltoDBConnection, dmDBConnection->MainTransaction,
                                  MainForm->StockServices(), ImportRows, plan, free, options);
  ImportProgress->hide();
  MainForm->CommitWork();
  if (!out.Error.isEmpty()) {
    // The rows that went in leave the list; what is left goes in with the same import when run again. When
    // only the import's end was not recorded, the rows stay: run again, it finds them in and ends.
    const int done = int(ImportRows.size() - out.Failed.size());
    // Failed holds positions in ImportRows, so the remaining rows are copied out before the list
    // is replaced, and the count of rows done is taken before that too: 10 rows with 3 failed make
    // 7 done. An empty Failed beside an error leaves the list untouched.
    if (!out.Failed.isEmpty()) {
      QList<purchasing::RPortItem> left;
      for (int i : out.Failed) left << ImportRows.at(i);
      ImportRows = left;
      FillImportList();
    }
    // FailedRow counts from 0 and is shown from 1: a FailedRow of 4 with three failures reads "Row
    // 5 and 2 more could not be imported". A negative value means that no single row is to blame.
    const QString which = out.FailedRow >= 0 ? "Row " + QString::number(out.FailedRow + 1) +
                                                   (out.Failed.size() > 1
                                                        ? " and " + QString::number(out.Failed.size() - 1) + " more"
                                                        : QString()) +
                                                   " could not be imported: "
                                             : QStringLiteral("The import could not be completed: ");
    ShowMessage(which + out.Error + "\n" + QString::number(done) + " rows were imported. Please try again.");
    return;
  }
  MessageDlg("Import completed", MsgType::Information, platform::mbOK);
  Button1Click();
}
