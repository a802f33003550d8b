// The main form's services to product entry: item codes, the special windows and the cost check.
#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "pos/core/MainUnit.h"
#include "pos/core/RegistrySettings.h"
#include "pos/entry/ProductRows.h"
#include "pos/sales/SaleLifecycle.h"
#include "pos/stockservices/TimeWindows.h"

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
