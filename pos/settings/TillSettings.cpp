#include "pos/settings/TillSettings.h"

#include <QtSql/QSqlQuery>

#include "platform/Registry.h"
#include "pos/core/MainUnit.h"
#include "pos/entry/ButtonPages.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "shared/GlobalFunctionsU.h"

namespace options {


QList<TOptionRow> TillPageRows() {
  QList<TOptionRow> rows{
      RegistryRow(row::ViewAll, pgSettings2, "CReg", "ViewAll"),
      RegistryRow(row::AskNumber, pgSettings2, "Slip", "AskNumber"),
      RegistryRow(row::TillUserPass, pgSettings2, "CDraw", "TillUserCheckPass"),
      RegistryRow("PStockBox", pgSettings2, "PriceList", "StockCodes"),
      RegistryRow("PDescBox", pgSettings2, "PriceList", "Description"),
      RegistryRow("PLocBox", pgSettings2, "PriceList", "Location"),
      RegistryRow("LinksBox", pgSettings2, "PriceList", "Links"),
      RegistryRow("chkQTYBox", pgSettings2, "CReg", "ShowQTY"),
      RegistryRow("chkRetailBox", pgSettings2, "CReg", "ShowRetailPrice"),
      RegistryRow("cbStockTakeShowInStock", pgSettings2, "CReg", "StockTakeShowInStock"),
      RegistryRow("cbPriceSearchClose", pgSettings2, "CReg", "CloseAddProduct"),
      RegistryRow("cbBTAutoUpload", pgSettings2, "ButtonImport", "AutoUpload"),
      RegistryRow("cbBTUsersImport", pgSettings2, "ButtonImport", "Users"),
      RegistryRow("cbBTYourInfo", pgSettings2, "ButtonImport", "YourInfo"),
      RegistryRow("cbPaymentReference", pgSettings2, "CReg", "ForcePayReference"),
      RegistryRow("cbPRefVoucherOnly", pgSettings2, "CReg", "FPRef_VoucherOnly"),
      RegistryRow("cbRef_TID", pgSettings2, "CReg", "Ref_TID"),
      RegistryRow("cbRef_BankName", pgSettings2, "CReg", "Ref_BankName"),
      RegistryRow("cbRef_Section", pgSettings2, "CReg", "Ref_Section"),
      RegistryRow("cDeductQTYLocation", pgSettings2, "CReg", "QtyAdjuFromLocation"),
      RegistryRow(row::UpsellCaption, pgSettings2, "Buttons", "UpsellButtons"),
      RegistryRow("cbButtonsRefresh", pgSettings2, "Buttons", "RefreshDaily"),
      RegistryRow("cbButtonsHomeScreen", pgSettings2, "Buttons", "ButtonsHomeScreen"),
  };
  for (TOptionRow& r : rows) {
    if (r.Name == row::AskNumber) {
      // The box shows what the sales screen asks now.
      r.Shown = [](TMainForm& m) { return OptionBool(m.Ask_Flag); };
      r.Refresh = [](TMainForm& m, const QString& v) { m.Ask_Flag = v == QLatin1String("1"); };
    }
    if (r.Name == row::UpsellCaption) {
      // The sales screen opens the page by its id, looked up once the caption is stored.
      r.Refresh = [](TMainForm&, const QString& caption) {
        const int page = dmDBConnection ? UpsellButtonPage(dmDBConnection->QueltoDBConnection.Db(), caption) : 0;
        platform::Registry().WriteInteger("Buttons", "UpsellButtonPage", page);
      };
    }
  }
  return rows;
}

QList<TOptionRow> ExchangeFolderRows() {
  QList<TOptionRow> rows{RegistryRow(row::ExportFolder, pgSettings2, "General", "ExportFileDir"),
                         RegistryRow(row::ImportFolder, pgSettings2, "General", "ImportFileDir")};
  for (TOptionRow& r : rows) r.Page = pgOther;
  return rows;
}

QString TillUserName(const QSqlDatabase& db, int userId) {
  QSqlQuery q = ExecSql(db, "select FIRSTNAME from USERS where USERID = ?", {userId});
  return q.next() ? q.value(0).toString() : QString();
}

QList<QPair<QString, int>> CashRegisterNames(const QSqlDatabase& db) {
  QList<QPair<QString, int>> names;
  QSqlQuery q = ExecSql(db, "select NAME, CREGNAMEID from CREGNAME order by NAME, CREGNAMEID");
  while (q.next()) names.append({q.value(0).toString(), q.value(1).toInt()});
  return names;
}

int UpsellButtonPage(const QSqlDatabase& db, const QString& caption) {
  try {
    return entry::TopSellersButtonID(db, caption).value_or(0);
  } catch (const std::exception&) {
    return 0;
  }
}

}  // namespace options
