#include "pos/settings/SetupSettings.h"

#include "pos/core/MainUnit.h"

namespace options {

namespace {

TOptionRow Reg(const char* name, int page, const char* section, const char* value) {
  TOptionRow r;
  r.Name = name;
  r.Page = page;
  r.Store = TStore::Registry;
  r.Section = section;
  r.Value = value;
  return r;
}

QString Bool(bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); }
bool On(const QString& v) { return v == QLatin1String("1"); }

// A Boolean of the main form that the sales screen uses without going to the registry.
void Copy(TOptionRow& r, bool TMainForm::*field, bool shown) {
  if (shown) r.Shown = [field](TMainForm& m) { return Bool(m.*field); };
  r.Refresh = [field](TMainForm& m, const QString& v) { m.*field = On(v); };
}

}  // namespace

QString SendOrderPortText(const QString& typed) {
  const QString t = typed.trimmed();
  return IsIntegerText(t) ? QString::number(t.toInt()) : QStringLiteral("210");
}

QString OrderStartValueText(const QString& typed) {
  const QString t = typed.trimmed();
  return IsIntegerText(t) ? QString::number(t.toInt()) : QStringLiteral("0");
}

QString OrderPrefixText(const QString& typed) { return typed.left(4).trimmed(); }

QList<TOptionRow> SetupPageRows() {
  QList<TOptionRow> rows{
      // Page "3.1 : Settings": start-up and program.
      Reg("PowerBox", pgSettings1, "TillMode", "Startup"),
      Reg("cbAttendence", pgSettings1, "TillMode", "Attendence"),
      Reg("chbInstance", pgSettings1, "General", "Multiple"),
      Reg("cbPassToClosePOS", pgSettings1, "CReg", "PassToClosePOS"),
      Reg(row::LaunchAtStart, pgSettings1, "TillMode", "win Startup"),
      // Sale rules, invoices and stock.
      Reg("MiscBox", pgSettings1, "CReg", "MiscSales"),
      Reg("cbAllowNegativeSale", pgSettings1, "CReg", "AllowNegativeSale"),
      Reg("ZeroBox", pgSettings1, "CReg", "Zero"),
      Reg("CPayBox", pgSettings1, "CReg", "ClientZeroPay"),
      Reg("PasswordBox", pgSettings1, "CReg", "AskForPass"),
      Reg("CDescBox", pgSettings1, "CReg", "Description"),
      Reg("chbOnscreenCredits", pgSettings1, "General", "OnScreenCredits"),
      Reg(row::TotalLeft, pgSettings1, "CReg", "TotalPos"),
      Reg("cbClientMaxDiscount", pgSettings1, "CReg", "ClientOverrideMaxDisc"),
      Reg("EscBox", pgSettings1, "CReg", "EscCancel"),
      Reg("cbClearItems", pgSettings1, "CReg", "ClearItems"),
      Reg("chkShowCaseSize", pgSettings1, "General", "ShowCaseSize"),
      Reg("cbDuplicateItemCodes", pgSettings1, "General", "DuplicateItemCodes"),
      Reg(row::ClientPrompt, pgSettings1, "CReg", "Client"),
      Reg("chDeliveryNote", pgSettings1, "CReg", "ShowDeliveryNote"),
      Reg(row::AllCash, pgSettings1, "CReg", "AllCash"),
      Reg("cbStockTCost", pgSettings1, "Stocktake", "Showcost"),
      Reg("chkSaveTenderForm", pgSettings1, "CReg", "SaveTenderFrom"),
      Reg("chkBatchTracking", pgSettings1, "General", "BatchTracking"),
      Reg("cbCCPrompt", pgSettings1, "CReg", "CC_Prompt"),
      // The interface group (the two interfaces and the default one are the editor's own rows).
      Reg("cbStickyQTYScan", pgSettings1, "CReg", "ScanQtySticky"),
      Reg("KeyPadBox", pgSettings1, "CReg", "ShowKeyPad"),
      Reg("cbBtnInterfaceImage", pgSettings1, "CReg", "BtnInterfaceImage"),
      Reg("HideBBox", pgSettings1, "CReg", "HideBPanel"),
      Reg("cbDisableShortcuts", pgSettings1, "CReg", "DisableShortcuts"),
      Reg("SLowBox", pgSettings1, "Slip", "ShowStockLowB"),
      Reg(row::UserFinger, pgSettings1, "CReg", "UseFingerPrint"),
      Reg(row::ClientFinger, pgSettings1, "CReg", "Use_Client_FingerPrint"),
      Reg("cbClientAccSale", pgSettings1, "CReg", "ClientBioAccSale"),
      // Tender, rounding, tips and kitchen prompts (the rounding switch and step are the editor's own).
      Reg("cbCashRound", pgSettings1, "CReg", "RoundCashOnly"),
      Reg("cbRoundUp", pgSettings1, "CReg", "RoundUp"),
      Reg("cbRoundUp_CreditOnly", pgSettings1, "CReg", "RoundUpCreditOnly"),
      Reg("cbTips", pgSettings1, "Slip", "TipPayout"),
      Reg("cbTipsPrompt", pgSettings1, "Slip", "TipPrompt"),
      Reg("cbPreventTip", pgSettings1, "Slip", "PreventTip"),
      Reg("TBox", pgSettings1, "Slip", "TNum"),
      Reg("cbShowDiscountReason", pgSettings1, "Slip", "ShowDiscountReason"),
      Reg("cbSlipAccBalance", pgSettings1, "CReg", "SlipAccBalance"),
      Reg("cbKitchenPrompt", pgSettings1, "CReg", "KitchenPrompt"),
      Reg("cbKitchenPromptForce", pgSettings1, "CReg", "KitchenPromptForce"),
      Reg("cbDefaultKitchen", pgSettings1, "CReg", "DefaultPrintKitchen"),
      Reg("cbShowReturn", pgSettings1, "General", "ReturnGoods"),
      Reg("cbNoCharge", pgSettings1, "General", "NoCharge"),
      Reg("cbNoChargeSticky", pgSettings1, "General", "NoChargeSticky"),
      Reg("cbTakeOut", pgSettings1, "General", "TakeOutOption"),
      Reg("cbPricePrompt", pgSettings1, "General", "PreventPricePrompt"),
      Reg("cbVarianceInvDesc", pgSettings1, "General", "VarReportInvDesc"),
      Reg("cbForceLoyalty", pgSettings1, "CReg", "ForceLoyalty"),
      Reg("cbHideLoyaltyKeyPad", pgSettings1, "CReg", "HideLoyaltyKeyPad"),
      Reg("cbSMSCustomerOrder", pgSettings1, "CReg", "SMSCustomerOrder"),
      Reg("cbSMSCustomerTotal", pgSettings1, "CReg", "SMSCustomerTotal"),
      Reg("SelectReturnBox", pgSettings1, "CReg", "SelectReturn"),

      // Page "3.3 Settings": modifiers and orders.
      Reg("cbExitModifiers", pgSettings3, "CReg", "ExitModifiers"),
      Reg("cbSearchModifers", pgSettings3, "CReg", "SearchModifiers"),
      Reg("cbModTapNext", pgSettings3, "CReg", "ModTapNext"),
      Reg("SendOrderBox", pgSettings3, "CReg", "UseOrders"),
      Reg("cbCancelOrder", pgSettings3, "CReg", "PrintCancelOrder"),
      Reg("OrderBox", pgSettings3, "CReg", "ShowOrders"),
      Reg("cbNewSaleSendOrder", pgSettings3, "CReg", "SendOrderNewSale"),
      Reg("cbOrderSplit", pgSettings3, "Slip", "OrderSplit"),
      Reg("ShowModifier", pgSettings3, "Slip", "ShowModifier"),
      Reg("ShowPriceModifier", pgSettings3, "Slip", "ShowModPriceOnly"),
      Reg("ShowModifierSlipPrice", pgSettings3, "Slip", "ShowModPrice"),
      Reg("cbSendOrderViaLS", pgSettings3, "Slip", "SendOrderViaServer"),
      Reg(row::SendOrderPort, pgSettings3, "Slip", "SendOrderPort"),
      Reg(row::SendOrderIP, pgSettings3, "Slip", "SendOrderIP"),
      // Order numbers.
      Reg(row::OrderStartValue, pgSettings3, "General", "OrderStartValue"),
      Reg("cbOrderNumReset", pgSettings3, "General", "ResetOrder"),
      Reg(row::OrderPrefix, pgSettings3, "General", "OrderPrefix"),
      Reg("cbOrderNumberPerTill", pgSettings3, "Slip", "GlobalOrderNum"),
      Reg("TTableBox", pgSettings3, "Slip", "TTableNum"),
      // The cash-up.
      Reg("cbCUOutCashup", pgSettings3, "CReg", "CashupClockOut"),
      Reg("cbMoneyDrop", pgSettings3, "General", "EnableMoneyDrop"),
      Reg("cbForceCashuPrint", pgSettings3, "CReg", "WaitorForceClockOff"),
      Reg("cbPrintCashupWB", pgSettings3, "General", "PrintCashupWB"),
      Reg("cbForceMoneyCount", pgSettings3, "General", "ForceMoneyCount"),
      Reg("cbPrintMoneyCount", pgSettings3, "General", "PrintMoneyCount"),
      Reg("cb_ExCashup", pgSettings3, "CReg", "ExCashup"),
      Reg("cbForceStocktake", pgSettings3, "CReg", "ForceStocktake"),
      // What the cash-up does when it closes a shift.
      Reg("cbEmailCasup", pgSettings3, "CReg", "EmailCasup"),
      Reg("cbEmailItemsSold", pgSettings3, "CReg", "EmailItemsSold"),
      Reg("cbEmailStockLow", pgSettings3, "CReg", "EmailStockLow"),
      Reg("cbProdSnapShot", pgSettings3, "CReg", "CashupSnapShotProduct"),
      Reg("cbBackupDaily", pgSettings3, "General", "BackupDaily"),
      Reg("cbCashDrop", pgSettings3, "CReg", "EmailCashDrop"),
      Reg("cbEmailSummary", pgSettings3, "CReg", "EmailSummary"),
      Reg("cbStockMovement", pgSettings3, "CReg", "EmailMovement"),
      Reg("cbVariance", pgSettings3, "CReg", "EmailVariance"),
      Reg("cbProductsPerHour", pgSettings3, "CReg", "EmailProductsPerHour"),
      Reg("cbStockSoldA4", pgSettings3, "CReg", "EmailStockSoldA4"),
      Reg("cbVariancePrice", pgSettings3, "CReg", "EmailPriceVariance"),

      // Page "8 Tender Types": the tender form's buttons and views.
      Reg("cbDisableCash", pgTenderTypes, "CReg", "DisableCash"),
      Reg("cbDisableCard", pgTenderTypes, "CReg", "DisableCard"),
      Reg("cbDisableAccount", pgTenderTypes, "CReg", "DisableAccount"),
      Reg("cbDisableVoucher", pgTenderTypes, "CReg", "DisableVoucher"),
      Reg("cbDisableCheque", pgTenderTypes, "CReg", "DisableCheque"),
      Reg("cbDisableEFT", pgTenderTypes, "CReg", "DisableEFT"),
      Reg("cbDisableSnapscan", pgTenderTypes, "CReg", "DisableSnapscan"),
      Reg("cbDisableZapper", pgTenderTypes, "CReg", "DisableZapper"),
      Reg("cbDisableRoomCharge", pgTenderTypes, "CReg", "DisableRoomCharge"),
      Reg("cbDisableServiceCharge", pgTenderTypes, "CReg", "DisableServiceCharge"),
      Reg("cbDisableCashGuard", pgTenderTypes, "CReg", "DisableCashGuard"),
      Reg("cbMTCChange", pgTenderTypes, "CReg", "MTCChange"),
      Reg("cbForceTenderAmount", pgTenderTypes, "CReg", "ForceTenderAmount"),
      Reg("cbLoyaltyPrompt", pgTenderTypes, "CReg", "LoyaltyPrompt"),
      Reg("cbSimpleView", pgTenderTypes, "CReg", "SimpleView"),
      Reg("cbSimpleViewSelectForm", pgTenderTypes, "CReg", "SimpleViewSelect"),
      Reg("cbRewardTenderCheck", pgTenderTypes, "CReg", "RewardTenderCheck"),
      Reg("cbPriceUpdate", pgTenderTypes, "CReg", "TenderPriceUpdate"),

      // Page "7. Integration": the tender switches of room charge and the card terminal.
      Reg("cbDefaultRoomcharge", pgIntegration, "CReg", "DefaultRoomCharge"),
      Reg("cbPOSCashBack", pgIntegration, "CReg", "POSCashBack"),
      Reg("cbCardMaxMatchInv", pgIntegration, "CReg", "CardMaxMatchInv"),
  };
  for (TOptionRow& r : rows) {
    const QString n = r.Name;
    if (n == "PowerBox") Copy(r, &TMainForm::start_POS, true);
    else if (n == "cbDisableShortcuts") Copy(r, &TMainForm::DisableShortcuts, true);
    else if (n == "SLowBox") Copy(r, &TMainForm::StockLow_B, true);
    else if (n == "chkShowCaseSize") Copy(r, &TMainForm::gShowCase, false);
    else if (n == "chkBatchTracking") Copy(r, &TMainForm::gBatchTracking, false);
    else if (n == "KeyPadBox") Copy(r, &TMainForm::ShowKeyPad, false);
    else if (n == "cbBtnInterfaceImage") Copy(r, &TMainForm::BtnInterfaceImage, false);
    else if (n == row::UserFinger) Copy(r, &TMainForm::UseFingerPrint, false);
    else if (n == row::ClientFinger) Copy(r, &TMainForm::Use_Client_FingerPrint, false);
    else if (n == row::TotalLeft) {
      // The sales screen puts its total on the left only for "left".
      r.FromStore = [](const QString& v) { return Bool(v == QLatin1String("left")); };
      r.ToStore = [](const QString& v) { return On(v) ? QStringLiteral("left") : QStringLiteral("right"); };
    } else if (n == row::LaunchAtStart) {
      // The program is never entered among those the system starts; the save removes its entry.
      r.FromStore = [](const QString&) { return QStringLiteral("0"); };
      r.ToStore = [](const QString&) { return QStringLiteral("0"); };
    }
  }
  return rows;
}

void AddSetupSteps(TProgramOptions& options) {
  options.BeforeStores.append([](TMainForm&, TProgramOptions& o) {
    o.SetValue(row::SendOrderPort, SendOrderPortText(o.Value(row::SendOrderPort)));
    o.SetValue(row::OrderStartValue, OrderStartValueText(o.Value(row::OrderStartValue)));
    o.SetValue(row::OrderPrefix, OrderPrefixText(o.Value(row::OrderPrefix)));
    o.SetBool(row::LaunchAtStart, false);
  });
  options.AfterSave.append([](TMainForm& m, TProgramOptions& o) {
    // The templates follow the switches just written; a till that uses either reloads them once more
    // at the end, as it always has.
    m.PopulateFingerPrint();
    if (o.Bool(row::UserFinger) || o.Bool(row::ClientFinger)) m.PopulateFingerPrint();
  });
}

}  // namespace options
