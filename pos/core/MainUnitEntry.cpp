// The main form's services to product entry: item codes, the special windows and the cost check.
#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "pos/core/MainUnit.h"
#include "pos/core/RegistrySettings.h"
#include "pos/core/WriteUnit.h"
#include "pos/entry/ProductRows.h"
#include "pos/sales/SaleLifecycle.h"
#include "pos/stockservices/ItemCodes.h"
#include "pos/stockservices/TimeWindows.h"
#include "shared/FDConnection.h"

QString TMainForm::getStockCode(int ans2) { return entry::ReadStockCode(TSaleLifecycle::Db(), ans2); }

bool TMainForm::Check_Time_InWindow(const QTime& Start_Time, const QTime& The_Time, const QTime& End_Time) const {
  return stock::Check_Time_InWindow(Start_Time, The_Time, End_Time);
}

bool TMainForm::Check_Date_In_Window(const QDate& S_Date, const QDate& E_Date, const QDate& The_Date,
                                     const QTime& Start_Time, const QTime& End_Time, const QTime& The_Time) const {
  return stock::Check_Date_In_Window(S_Date, E_Date, The_Date, Start_Time, End_Time, The_Time);
}

bool TMainForm::Retail_biggerCost(double Retail, double cost, const QString& VAT, bool pPrompt) const {
  if (Retail == 0) return true;
  const double retail = entry::IsYes(VAT) ? PExclVAT(Retail, 1) : Retail;
  if (cost - retail <= 0.1) return true;
  if (pPrompt) platform::MessageDlg("The cost can not be more than the retail price!", platform::MsgType::Warning,
                                    platform::mbOK);
  return false;
}

bool TMainForm::ClientOverrideMaxDisc() const {
  return RegReadBool(platform::Registry(), "CReg", "ClientOverrideMaxDisc");
}

// ---- item codes ----

void TMainForm::Store_BarCode(const QString& OldBar, const QString& TheBarcode, const QString& B_Type, int SP_ID) {
  const QString oldCode = OldBar.trimmed().toUpper();
  const QString code = TheBarcode.trimmed().toUpper();
  const QSqlDatabase db = TSaleLifecycle::Db();
  try {
    switch (stock::CheckNewCode(db, code, B_Type, SP_ID)) {
      case stock::TStoreCheck::Empty:
      case stock::TStoreCheck::AlreadyThere: return;
      case stock::TStoreCheck::Duplicate:
        if (!RegReadBool(platform::Registry(), "General", "DuplicateItemCodes")) return;
        if (platform::MessageDlg("The item code \"" + code + "\" is already used! Would you like to use the item code again?",
                                 platform::MsgType::Warning, platform::mbYesNo) != platform::mrYes)
          return;
        break;
      case stock::TStoreCheck::Store: break;
    }
    // The product's stamp and its code go in together or not at all (with what the caller prepared for
    // them in the main transaction, such as the code's new type).
    RunWriteUnit([&](const QSqlDatabase& unit) { stock::WriteCode(unit, oldCode, code, B_Type, SP_ID); });
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The item code could not be stored: " + e.Message());
  }
}

bool TMainForm::Remove_BarCode(const QString& B_Type, int DP_ID, const QString& pBarcode) {
  const QSqlDatabase db = TSaleLifecycle::Db();
  try {
    const std::optional<stock::RCodeRow> row = stock::FindCodeToRemove(db, B_Type, DP_ID, pBarcode);
    if (!row) return false;
    if (platform::MessageDlg("Delete " + stock::CodeKindName(B_Type) + " " + row->Code + " from product?",
                             platform::MsgType::Warning, platform::mbYesNo) != platform::mrYes)
      return false;
    stock::DeleteCode(db, row->BarcodeID);
    return true;
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The item code could not be deleted: " + e.Message());
    return false;
  }
}

QString TMainForm::Get_BarcodePrice(QString& BarcodeType, platform::Currency& BarcodePrice, const QString& Barcode,
                                    bool secondTry) {
  BarcodeType = QStringLiteral("price");
  if (Barcode.size() < 13 || Barcode.at(12).isSpace()) return QString();
  QList<stock::RBarcodeLayout> layouts;
  try {
    layouts = stock::ReadBarcodeLayouts(TSaleLifecycle::Db());
  } catch (const platform::Exception& e) {
    LogError("Barcode layouts: " + e.Message(), The_UserID, "Get_BarcodePrice");
    return QString();
  }
  const stock::RDecodedBarcode decoded = stock::DecodeBarcode(layouts, Barcode, secondTry);
  if (decoded.BadValue) platform::ShowMessage("Barcode price not valid");
  if (decoded.Value) {
    BarcodePrice = *decoded.Value;
    BarcodeType = decoded.Type;
  }
  return decoded.Code;
}

bool TMainForm::CanselEsc() const { return RegReadBool(platform::Registry(), "CReg", "EscCancel"); }
