/*
 * Supplies the registry-backed values of the settings editor's pages 3.1, 3.3, 7 and 8, with the
 * extra steps they need around a save. SetupPageRows builds the plain table first, then walks it
 * once to attach links to the main form's fields or translations between stored and shown text.
 * AddSetupSteps hangs two steps on a TProgramOptions: one tidies typed values before anything is
 * stored, the other makes the main form reload its fingerprint data afterwards. The two functions
 * meet only through row names, so a name must be the same in the table, in the loop and in the
 * steps.
 */
#include "pos/settings/SetupSettings.h"

#include "pos/core/MainUnit.h"

namespace options {

namespace {

// Only the exact text "1" counts as ticked; an empty value, "0" or "true" is off.
// TProgramOptions::Bool applies the same test, so a main form field and the row it copies agree.
bool On(const QString& v) { return v == QLatin1String("1"); }

// A Boolean of the main form that the sales screen uses without going to the registry.
void Copy(TOptionRow& r, bool TMainForm::*field, bool shown) {
  // With shown true the editor displays the main form's current field, not the registry text. The
  // lambda captures the member pointer by value and not the row, because the list of rows is
  // handed on after this call and a captured reference to r would dangle.
  if (shown) r.Shown = [field](TMainForm& m) { return OptionBool(m.*field); };
  // Runs after a save, so the running program takes the new switch at once and needs no restart.
  // It is attached whether or not the editor shows the main form's copy.
  r.Refresh = [field](TMainForm& m, const QString& v) { m.*field = On(v); };
}

}  // namespace

// Turns whatever was typed into a plain whole number, with 210 as the fallback. Going through
// toInt also drops leading zeros: " 0211 " becomes "211", while "abc", "21.5" or a blank gives
// "210".
QString SendOrderPortText(const QString& typed) {
  const QString t = typed.trimmed();
  return IsIntegerText(t) ? QString::number(t.toInt()) : QStringLiteral("210");
}

// Works as SendOrderPortText does, but falls back to 0: "007" becomes "7", and a blank or "A12"
// becomes "0". Digits too large for an int also end as "0", since toInt returns 0 on overflow.
QString OrderStartValueText(const QString& typed) {
  const QString t = typed.trimmed();
  return IsIntegerText(t) ? QString::number(t.toInt()) : QStringLiteral("0");
}

// The cut comes before the trim, so leading blanks use up some of the four characters: " AB-12" is
// cut to " AB-" and stored as "AB-". Trimming first would give "AB-1" instead. A blank prefix
// stays empty.
QString OrderPrefixText(const QString& typed) { return typed.left(4).trimmed(); }

// Each entry gives the control's name, its page, then the section and value name in the registry
// table. Page and section are independent: "CReg" values appear on all four pages. Values are held
// by control name, so a name may occur only once. The section and value names are the storage keys
// and must keep their exact spelling, "Attendence" and "SaveTenderFrom" included; a corrected
// spelling would no longer find what tills have already saved. The order here is the order in
// which the rows are loaded.
QList<TOptionRow> SetupPageRows() {
  QList<TOptionRow> rows{
      // Page "3.1 : Settings": start-up and program.
      RegistryRow("PowerBox", pgSettings1, "TillMode", "Startup"),
      RegistryRow("cbAttendence", pgSettings1, "TillMode", "Attendence"),
      RegistryRow("chbInstance", pgSettings1, "General", "Multiple"),
      RegistryRow("cbPassToClosePOS", pgSettings1, "CReg", "PassToClosePOS"),
      RegistryRow(row::LaunchAtStart, pgSettings1, "TillMode", "win Startup"),
      // Sale rules, invoices and stock.
      RegistryRow("MiscBox", pgSettings1, "CReg", "MiscSales"),
      RegistryRow("cbAllowNegativeSale", pgSettings1, "CReg", "AllowNegativeSale"),
      RegistryRow("ZeroBox", pgSettings1, "CReg", "Zero"),
      RegistryRow("CPayBox", pgSettings1, "CReg", "ClientZeroPay"),
      RegistryRow("PasswordBox", pgSettings1, "CReg", "AskForPass"),
      RegistryRow("CDescBox", pgSettings1, "CReg", "Description"),
      RegistryRow("chbOnscreenCredits", pgSettings1, "General", "OnScreenCredits"),
      RegistryRow(row::TotalLeft, pgSettings1, "CReg", "TotalPos"),
      RegistryRow("cbClientMaxDiscount", pgSettings1, "CReg", "ClientOverrideMaxDisc"),
      RegistryRow("EscBox", pgSettings1, "CReg", "EscCancel"),
      RegistryRow("cbClearItems", pgSettings1, "CReg", "ClearItems"),
      RegistryRow("chkShowCaseSize", pgSettings1, "General", "ShowCaseSize"),
      RegistryRow("cbDuplicateItemCodes", pgSettings1, "General", "DuplicateItemCodes"),
      RegistryRow(row::ClientPrompt, pgSettings1, "CReg", "Client"),
      RegistryRow("chDeliveryNote", pgSettings1, "CReg", "ShowDeliveryNote"),
      RegistryRow(row::AllCash, pgSettings1, "CReg", "AllCash"),
      RegistryRow("cbStockTCost", pgSettings1, "Stocktake", "Showcost"),
      RegistryRow("chkSaveTenderForm", pgSettings1, "CReg", "SaveTenderFrom"),
      RegistryRow("chkBatchTracking", pgSettings1, "General", "BatchTracking"),
      RegistryRow("cbCCPrompt", pgSettings1, "CReg", "CC_Prompt"),
      // The interface group (the two interfaces and the default one are the editor's own rows).
      RegistryRow("cbStickyQTYScan", pgSettings1, "CReg", "ScanQtySticky"),
      RegistryRow("KeyPadBox", pgSettings1, "CReg", "ShowKeyPad"),
      RegistryRow("cbBtnInterfaceImage", pgSettings1, "CReg", "BtnInterfaceImage"),
      RegistryRow("HideBBox", pgSettings1, "CReg", "HideBPanel"),
      RegistryRow("cbDisableShortcuts", pgSettings1, "CReg", "DisableShortcuts"),
      RegistryRow("SLowBox", pgSettings1, "Slip", "ShowStockLowB"),
      RegistryRow(row::UserFinger, pgSettings1, "CReg", "UseFingerPrint"),
      RegistryRow(row::ClientFinger, pgSettings1, "CReg", "Use_Client_FingerPrint"),
      RegistryRow("cbClientAccSale", pgSettings1, "CReg", "ClientBioAccSale"),
      // Tender, rounding, tips and kitchen prompts (the rounding switch and step are the editor's own).
      RegistryRow("cbCashRound", pgSettings1, "CReg", "RoundCashOnly"),
      RegistryRow("cbRoundUp", pgSettings1, "CReg", "RoundUp"),
      RegistryRow("cbRoundUp_CreditOnly", pgSettings1, "CReg", "RoundUpCreditOnly"),
      RegistryRow("cbTips", pgSettings1, "Slip", "TipPayout"),
      RegistryRow("cbTipsPrompt", pgSettings1, "Slip", "TipPrompt"),
      RegistryRow("cbPreventTip", pgSettings1, "Slip", "PreventTip"),
      RegistryRow("TBox", pgSettings1, "Slip", "TNum"),
      RegistryRow("cbShowDiscountReason", pgSettings1, "Slip", "ShowDiscountReason"),
      RegistryRow("cbSlipAccBalance", pgSettings1, "CReg", "SlipAccBalance"),
      RegistryRow("cbKitchenPrompt", pgSettings1, "CReg", "KitchenPrompt"),
      RegistryRow("cbKitchenPromptForce", pgSettings1, "CReg", "KitchenPromptForce"),
      RegistryRow("cbDefaultKitchen", pgSettings1, "CReg", "DefaultPrintKitchen"),
      RegistryRow("cbShowReturn", pgSettings1, "General", "ReturnGoods"),
      RegistryRow("cbNoCharge", pgSettings1, "General", "NoCharge"),
      RegistryRow("cbNoChargeSticky", pgSettings1, "General", "NoChargeSticky"),
      RegistryRow("cbTakeOut", pgSettings1, "General", "TakeOutOption"),
      RegistryRow("cbPricePrompt", pgSettings1, "General", "PreventPricePrompt"),
      RegistryRow("cbVarianceInvDesc", pgSettings1, "General", "VarReportInvDesc"),
      RegistryRow("cbForceLoyalty", pgSettings1, "CReg", "ForceLoyalty"),
      RegistryRow("cbHideLoyaltyKeyPad", pgSettings1, "CReg", "HideLoyaltyKeyPad"),
      RegistryRow("cbSMSCustomerOrder", pgSettings1, "CReg", "SMSCustomerOrder"),
      RegistryRow("cbSMSCustomerTotal", pgSettings1, "CReg", "SMSCustomerTotal"),
      RegistryRow("SelectReturnBox", pgSettings1, "CReg", "SelectReturn"),

      // Page "3.3 Settings": modifiers and orders.
      RegistryRow("cbExitModifiers", pgSettings3, "CReg", "ExitModifiers"),
      RegistryRow("cbSearchModifers", pgSettings3, "CReg", "SearchModifiers"),
      RegistryRow("cbModTapNext", pgSettings3, "CReg", "ModTapNext"),
      RegistryRow("SendOrderBox", pgSettings3, "CReg", "UseOrders"),
      RegistryRow("cbCancelOrder", pgSettings3, "CReg", "PrintCancelOrder"),
      RegistryRow("OrderBox", pgSettings3, "CReg", "ShowOrders"),
      RegistryRow("cbNewSaleSendOrder", pgSettings3, "CReg", "SendOrderNewSale"),
      RegistryRow("cbOrderSplit", pgSettings3, "Slip", "OrderSplit"),
      RegistryRow("ShowModifier", pgSettings3, "Slip", "ShowModifier"),
      RegistryRow("ShowPriceModifier", pgSettings3, "Slip", "ShowModPriceOnly"),
      RegistryRow("ShowModifierSlipPrice", pgSettings3, "Slip", "ShowModPrice"),
      RegistryRow("cbSendOrderViaLS", pgSettings3, "Slip", "SendOrderViaServer"),
      RegistryRow(row::SendOrderPort, pgSettings3, "Slip", "SendOrderPort"),
      RegistryRow(row::SendOrderIP, pgSettings3, "Slip", "SendOrderIP"),
      // Order numbers.
      RegistryRow(row::OrderStartValue, pgSettings3, "General", "OrderStartValue"),
      RegistryRow("cbOrderNumReset", pgSettings3, "General", "ResetOrder"),
      RegistryRow(row::OrderPrefix, pgSettings3, "General", "OrderPrefix"),
      RegistryRow("cbOrderNumberPerTill", pgSettings3, "Slip", "GlobalOrderNum"),
      RegistryRow("TTableBox", pgSettings3, "Slip", "TTableNum"),
      // The cash-up.
      RegistryRow("cbCUOutCashup", pgSettings3, "CReg", "CashupClockOut"),
      RegistryRow("cbMoneyDrop", pgSettings3, "General", "EnableMoneyDrop"),
      RegistryRow("cbForceCashuPrint", pgSettings3, "CReg", "WaitorForceClockOff"),
      RegistryRow("cbPrintCashupWB", pgSettings3, "General", "PrintCashupWB"),
      RegistryRow("cbForceMoneyCount", pgSettings3, "General", "ForceMoneyCount"),
      RegistryRow("cbPrintMoneyCount", pgSettings3, "General", "PrintMoneyCount"),
      RegistryRow("cb_ExCashup", pgSettings3, "CReg", "ExCashup"),
      RegistryRow("cbForceStocktake", pgSettings3, "CReg", "ForceStocktake"),
      // What the cash-up does when it closes a shift.
      RegistryRow("cbEmailCasup", pgSettings3, "CReg", "EmailCasup"),
      RegistryRow("cbEmailItemsSold", pgSettings3, "CReg", "EmailItemsSold"),
      RegistryRow("cbEmailStockLow", pgSettings3, "CReg", "EmailStockLow"),
      RegistryRow("cbProdSnapShot", pgSettings3, "CReg", "CashupSnapShotProduct"),
      RegistryRow("cbBackupDaily", pgSettings3, "General", "BackupDaily"),
      RegistryRow("cbCashDrop", pgSettings3, "CReg", "EmailCashDrop"),
      RegistryRow("cbEmailSummary", pgSettings3, "CReg", "EmailSummary"),
      RegistryRow("cbStockMovement", pgSettings3, "CReg", "EmailMovement"),
      RegistryRow("cbVariance", pgSettings3, "CReg", "EmailVariance"),
      RegistryRow("cbProductsPerHour", pgSettings3, "CReg", "EmailProductsPerHour"),
      RegistryRow("cbStockSoldA4", pgSettings3, "CReg", "EmailStockSoldA4"),
      RegistryRow("cbVariancePrice", pgSettings3, "CReg", "EmailPriceVariance"),

      // Page "8 Tender Types": the tender form's buttons and views.
      RegistryRow("cbDisableCash", pgTenderTypes, "CReg", "DisableCash"),
      RegistryRow("cbDisableCard", pgTenderTypes, "CReg", "DisableCard"),
      RegistryRow("cbDisableAccount", pgTenderTypes, "CReg", "DisableAccount"),
      RegistryRow("cbDisableVoucher", pgTenderTypes, "CReg", "DisableVoucher"),
      RegistryRow("cbDisableCheque", pgTenderTypes, "CReg", "DisableCheque"),
      RegistryRow("cbDisableEFT", pgTenderTypes, "CReg", "DisableEFT"),
      RegistryRow("cbDisableSnapscan", pgTenderTypes, "CReg", "DisableSnapscan"),
      RegistryRow("cbDisableZapper", pgTenderTypes, "CReg", "DisableZapper"),
      RegistryRow("cbDisableRoomCharge", pgTenderTypes, "CReg", "DisableRoomCharge"),
      RegistryRow("cbDisableServiceCharge", pgTenderTypes, "CReg", "DisableServiceCharge"),
      RegistryRow("cbDisableCashGuard", pgTenderTypes, "CReg", "DisableCashGuard"),
      RegistryRow("cbMTCChange", pgTenderTypes, "CReg", "MTCChange"),
      RegistryRow("cbForceTenderAmount", pgTenderTypes, "CReg", "ForceTenderAmount"),
      RegistryRow("cbLoyaltyPrompt", pgTenderTypes, "CReg", "LoyaltyPrompt"),
      RegistryRow("cbSimpleView", pgTenderTypes, "CReg", "SimpleView"),
      RegistryRow("cbSimpleViewSelectForm", pgTenderTypes, "CReg", "SimpleViewSelect"),
      RegistryRow("cbRewardTenderCheck", pgTenderTypes, "CReg", "RewardTenderCheck"),
      RegistryRow("cbPriceUpdate", pgTenderTypes, "CReg", "TenderPriceUpdate"),

      // Page "7. Integration": the tender switches of room charge and the card terminal.
      RegistryRow("cbDefaultRoomcharge", pgIntegration, "CReg", "DefaultRoomCharge"),
      RegistryRow("cbPOSCashBack", pgIntegration, "CReg", "POSCashBack"),
      RegistryRow("cbCardMaxMatchInv", pgIntegration, "CReg", "CardMaxMatchInv"),
  };
  // The rows are taken by reference so that the hooks land in the list being returned. A row that
  // matches no branch stays as RegistryRow made it. A name that is changed in the table but not
  // here raises no error: its row simply loses its hook.
  for (TOptionRow& r : rows) {
    const QString n = r.Name;
    // The first three switches pass true, so the editor shows what the running program is using.
    // Those that follow pass false: they are shown from the registry, and the main form's field is
    // only updated after a save.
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
      r.FromStore = [](const QString& v) { return OptionBool(v == QLatin1String("left")); };
      // The store holds a word and not a switch: ticked is written as "left" and unticked as
      // "right", never "1" or "0". On loading, "right", an empty value or any other text shows as
      // unticked.
      r.ToStore = [](const QString& v) { return On(v) ? QStringLiteral("left") : QStringLiteral("right"); };
    } else if (n == row::LaunchAtStart) {
      // The program is never entered among those the system starts; the save removes its entry.
      r.FromStore = [](const QString&) { return QStringLiteral("0"); };
      // Both directions ignore their input: the box loads unticked whatever the registry holds,
      // and "0" is what gets stored. The step in AddSetupSteps clears the held value as well, so
      // code that asks for the row during the save sees the same answer.
      r.ToStore = [](const QString&) { return QStringLiteral("0"); };
    }
  }
  return rows;
}

// The steps are appended, so those that other pages have added stay in place and run in the order
// they were added. Call this once for each TProgramOptions: a second call would run every step
// twice.
void AddSetupSteps(TProgramOptions& options) {
  // This step runs once the checks have passed and before any store is written, so the registry
  // receives the tidied texts. A save that is refused by the checks never gets here and leaves the
  // fields as the user typed them.
  options.BeforeStores.append([](TMainForm&, TProgramOptions& o) {
    // The tidied text replaces the held value itself, not just what is stored: after typing "abc"
    // as the port, both the options object and the registry have "210".
    o.SetValue(row::SendOrderPort, SendOrderPortText(o.Value(row::SendOrderPort)));
    o.SetValue(row::OrderStartValue, OrderStartValueText(o.Value(row::OrderStartValue)));
    o.SetValue(row::OrderPrefix, OrderPrefixText(o.Value(row::OrderPrefix)));
    // Drops a tick the user may have set since the load, so the held value matches the "0" that
    // ToStore writes.
    o.SetBool(row::LaunchAtStart, false);
  });
  // Runs only after every store has been written. The first reload is unconditional, so switching
  // both fingerprint options off takes effect as well as switching one on.
  options.AfterSave.append([](TMainForm& m, TProgramOptions& o) {
    // The templates follow the switches just written; a till that uses either reloads them once more
    // at the end, as it always has.
    m.PopulateFingerPrint();
    // Either switch is enough: a till that uses fingerprints for clients but not for users is
    // included. The answers come from the values just saved.
    if (o.Bool(row::UserFinger) || o.Bool(row::ClientFinger)) m.PopulateFingerPrint();
  });
}

}  // namespace options
