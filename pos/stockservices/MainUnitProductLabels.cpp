// The main form's product codes by type and its shelf labels through the printing library.
#include <QtCore/QLocale>

#include "platform/Dialogs.h"
#include "pos/core/MainUnit.h"
#include "pos/devices/VendorDrivers.h"
#include "pos/stockservices/ProductLabels.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "shared/PrintworksApi.h"

namespace {

// Throws instead of handing out a database that is not there. PrintProductLabel turns that into a
// message; the two barcode look-ups below let it through to their caller.
QSqlDatabase LabelDb() {
  if (!dmDBConnection) throw platform::Exception("The store database is not connected.");
  return dmDBConnection->QueltoDBConnection.Db();
}

}  // namespace

QString TMainForm::Get_Prod_Barcode_Type(int pID, const QString& pBarType) {
  return stock::ProdBarcodeType(LabelDb(), pID, pBarType);
}

QString TMainForm::Get_Prod_Barcode(int pID) { return stock::ProdBarcode(LabelDb(), pID); }

void TMainForm::PrintProductLabel(const QString& pBarcodeType, const stock::RLabelGrid& pDBGrid, bool pqPromt,
                                  bool pSelected_Quantiy) {
  // Without rows or a current row there is nothing to print, and the user is not told.
  if (pDBGrid.RowCount <= 0 || !pDBGrid.Current) return;
  if (GetLabelFile().isEmpty()) {
    platform::ShowMessage("Please use Program Options to select a label template to print");
    return;
  }
  // No printer is allowed after a Yes; the empty name is then handed on as it is.
  if (Get_LabelPrinter().isEmpty() &&
      platform::MessageDlg("A label printer has not been set via program options. The default system printer will "
                           "be used to print the label. Do you want to continue? ",
                           platform::MsgType::Information, platform::mbYesNo) != platform::mrYes)
    return;
  QString count = QStringLiteral("1");
  if (pqPromt) {
    // The proposal comes from the current row's quantity and the user may overwrite it; cancelling
    // prints nothing.
    count = stock::ProposedLabelCount(pDBGrid.Current->Quantity);
    if (!platform::Dialogs::Instance().InputQuery("Label Qty", "Number of Labels?", count)) return;
  }
  QString json;
  try {
    const QSqlDatabase db = LabelDb();
    QList<stock::RLabelLine> lines;
    // The prompt wins over the selection: the number entered is meant for the current row, so with
    // pqPromt only that row is printed even when several are selected.
    const bool single = pDBGrid.Selected.isEmpty() || pqPromt;
    if (single) {
      lines << stock::ReadLabelLine(db, *pDBGrid.Current, pBarcodeType, count);
    } else {
      lines.reserve(pDBGrid.Selected.size());
      // Selected rows with quantities 3 and 5 get 3 and 5 labels with pSelected_Quantiy. Without
      // it each gets one, as count is still "1" when no prompt was shown.
      for (const stock::RLabelRow& row : pDBGrid.Selected)
        lines << stock::ReadLabelLine(db, row, pBarcodeType, pSelected_Quantiy ? row.Quantity : count);
    }
    json = stock::LabelJson(lines, single, QLocale().currencySymbol());
  } catch (const platform::Exception& e) {
    const bool lost = dmDBConnection && dmDBConnection->QueltoDBConnection.LinkLost();
    platform::MessageDlg("The labels could not be made.\n" + (lost ? QString::fromLatin1(kLostLinkMessage) : e.Message()),
                         platform::MsgType::Error, platform::mbOK);
    return;
  }
  // Reached only when the data for the whole batch could be read, so a failure on one row prints
  // none of them.
  Run_Print_db_Labels(Get_LabelPrinter(), GetLabelFile(), json);
}

// True means that the library's function was found and called, not that labels came out of the
// printer.
bool TMainForm::Run_Print_db_Labels(const QString& pPrinter, const QString& pLabelFile, const QString& pJson) {
  // Loaded for this one call only: the library holds the label printer while it is loaded.
  devices::DriverLibrary library(printworks::kLibraryFile);
  if (!library.Loaded()) {
    platform::ShowMessage(QString::fromLatin1(printworks::kLibraryMissing));
    return false;
  }
  // The library may load and still lack this function, so the pointer is tested before it is
  // called.
  const auto print = library.Resolve<Print_db_Labels_t>("Print_db_Labels");
  if (!print) {
    platform::ShowMessage("\"Print_db_Labels\" function not found");
    return false;
  }
  // These strings own the text behind the raw pointers passed below and have to live until the
  // call returns.
  const std::u16string printer = pPrinter.toStdU16String(), file = pLabelFile.toStdU16String(),
                       json = pJson.toStdU16String();
  print(printer.c_str(), file.c_str(), json.c_str());
  return true;
}
