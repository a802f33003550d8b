#include "pos/settings/TillSettings.h"

#include <QtSql/QSqlQuery>

#include "platform/Registry.h"
#include "pos/core/MainUnit.h"
#include "pos/entry/ButtonPages.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "shared/GlobalFunctionsU.h"

namespace options {

namespace {

TOptionRow Reg(const char* name, const char* section, const char* value) {
  TOptionRow r;
  r.Name = name;
  r.Page = pgSettings2;
  r.Store = TStore::Registry;
  r.Section = section;
  r.Value = value;
  return r;
}

QString Bool(bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); }

}  // namespace

QList<TOptionRow> TillPageRows() {
  QList<TOptionRow> rows{
      Reg(row::ViewAll, "CReg", "ViewAll"),
      Reg(row::AskNumber, "Slip", "AskNumber"),
      Reg(row::TillUserPass, "CDraw", "TillUserCheckPass"),
      Reg("PStockBox", "PriceList", "StockCodes"),
      Reg("PDescBox", "PriceList", "Description"),
      Reg("PLocBox", "PriceList", "Location"),
      Reg("LinksBox", "PriceList", "Links"),
      Reg("chkQTYBox", "CReg", "ShowQTY"),
      Reg("chkRetailBox", "CReg", "ShowRetailPrice"),
      Reg("cbStockTakeShowInStock", "CReg", "StockTakeShowInStock"),
      Reg("cbPriceSearchClose", "CReg", "CloseAddProduct"),
      Reg("cbBTAutoUpload", "ButtonImport", "AutoUpload"),
      Reg("cbBTUsersImport", "ButtonImport", "Users"),
      Reg("cbBTYourInfo", "ButtonImport", "YourInfo"),
      Reg("cbPaymentReference", "CReg", "ForcePayReference"),
      Reg("cbPRefVoucherOnly", "CReg", "FPRef_VoucherOnly"),
      Reg("cbRef_TID", "CReg", "Ref_TID"),
      Reg("cbRef_BankName", "CReg", "Ref_BankName"),
      Reg("cbRef_Section", "CReg", "Ref_Section"),
      Reg("cDeductQTYLocation", "CReg", "QtyAdjuFromLocation"),
      Reg(row::UpsellCaption, "Buttons", "UpsellButtons"),
      Reg("cbButtonsRefresh", "Buttons", "RefreshDaily"),
      Reg("cbButtonsHomeScreen", "Buttons", "ButtonsHomeScreen"),
  };
  for (TOptionRow& r : rows) {
    if (r.Name == row::AskNumber) {
      // The box shows what the sales screen asks now.
      r.Shown = [](TMainForm& m) { return Bool(m.Ask_Flag); };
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
  QList<TOptionRow> rows{Reg(row::ExportFolder, "General", "ExportFileDir"),
                         Reg(row::ImportFolder, "General", "ImportFileDir")};
  for (TOptionRow& r : rows) r.Page = pgOther;
  return rows;
}

std::optional<RTillUser> FindTillModeUser(const QSqlDatabase& db, const QString& code) {
  // The code is found by its stored form: codes are kept as a one-way hash, never in a readable scramble.
  QSqlQuery q = ExecSql(db, "select first 1 USERID, FIRSTNAME from USERS where USERKEY = ? order by USERID",
                        {StoredAccessCode(code)});
  if (!q.next()) return std::nullopt;
  return RTillUser{q.value(0).toInt(), q.value(1).toString()};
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
