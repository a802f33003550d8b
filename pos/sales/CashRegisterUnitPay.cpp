// The sales screen's ways out of a sale: PAY hands it to the tender, the Done step stores it and shows the
// till home menu; kitchen orders at save points, the client payment and the pole display's total. The
// checks and texts are in SaleClose; these arrange the screen around them.
#include <QtGui/QColor>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabWidget>

#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "pos/core/DMUnit.h"
#include "pos/core/GlowButton.h"
#include "pos/core/MainUnit.h"
#include "pos/core/RegistrySettings.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/sales/CashRounding.h"
#include "pos/sales/CreditNote.h"
#include "pos/sales/SaleClose.h"

namespace {

bool UsersTableOpen() { return DataModule1 && DataModule1->UserTable.Active(); }

}  // namespace

void TCashForm::PayTButtonClick() {
  if (!ReadEnvironment()) {
    StoreUnreachable();
    return;
  }
  if (MainForm && MainForm->RewardTenderCheck()) {
    if (!gCreditDetails.CreditFlag && gClientDetails.ClientID != 0 && TCashFormHooks::btnLoyaltyDiscClick)
      TCashFormHooks::btnLoyaltyDiscClick(*this);
  } else if (MainForm && MainForm->LoyaltyPrompt() && TCashFormHooks::ClientLookupClick) {
    TCashFormHooks::ClientLookupClick(*this);
  }

  RPayChecks checks;
  checks.AllowNegativeSale = fAllowNegativeSale;
  checks.TotalText = ToTalEdit->text();
  checks.DecimalSeparator = DecimalSeparator;
  checks.MayCloseSale = [this] { return !Env.CheckAccess || Env.CheckAccess(61); };
  checks.GetfloatDate = Env.GetfloatDate;
  checks.UsersActive = UsersTableOpen;
  const RPayCheckResult check = CheckPay(checks);
  if (!check.Go) {
    if (!check.Message.isEmpty()) platform::ShowMessage(check.Message);
    return;
  }

  if (PageControl->currentWidget() == TabSheet14 && CodeEdit->isVisible()) {
    CodeEdit->setFocus();
    CodeEdit->selectAll();
  }
  if (!SaleState.ClickFlag) return;
  KeyPreview = false;
  if (!ShowTender) return;

  UnregisterHotKeys();
  const QString totalText = ToTalEdit->text();
  RTenderHandOff tender;
  // The integrations that read the stored sale while the tender runs need it stored first.
  if (gSaveOnShowTender || (MainForm && (MainForm->fQ2BActive || MainForm->fInnerGActie || MainForm->fLoyaltyActive))) {
    if (!addProduct(false, false)) {
      // Not stored (the store said why): no tender on a sale the integrations cannot see.
      if (PageControl->currentWidget() != TabSheet14) RegisterHotKeys();
      KeyPreview = true;
      return;
    }
    UpdateTableFlag = false;
  }

  const bool nameIsCell = MainForm && MainForm->ValidCellNumber(gClientDetails.Client_Name.trimmed());
  tender.DetailMemo = TenderDetailLines(gClientDetails, nameIsCell, MainForm && MainForm->ZAR_Active);
  if (TCashFormHooks::ShowTenderForm) TCashFormHooks::ShowTenderForm(*this, tender);
  if (!tender.OK_Done) return;

  RemoveZeroInvoice(*this);
  try {
    if (LoyaltyVouchersSold(opentable_ID_Var) > 0 && TCashFormHooks::DoAutoSync) TCashFormHooks::DoAutoSync("syncAll");
  } catch (const platform::Exception& e) {
    if (MainForm) MainForm->LogError("Voucher sync check: " + e.Message(), -1, "PayTButtonClick");
  }
  const QString change = tender.ChangeEdit;
  const QString amount = tender.Amount_Edit;
  const bool showChange = tender.C_Flag;

  // The tender's work stands whatever happens next.
  if (MainForm && MainForm->ReturnToSelect()) {
    try {
      DoneFlag = true;
      SaleState.ShowSelect = true;
      const bool enabled = DoneButton->isEnabled();
      DoneButton->setEnabled(true);
      DoneSale();
      DoneButton->setEnabled(enabled);
      AddAllToList(false);
      ShowDisplay();
    } catch (const std::exception&) {
    }
  } else {
    try {
      BitBtn604Click();
    } catch (const std::exception&) {
    }
  }

  if (PageControl->currentWidget() != TabSheet14) {
    RegisterHotKeys();
    KeyPreview = true;
  }
  if (HideBPanel) ButtonPanel->setVisible(false);
  CodeEdit->setFocus();
  if (showChange) Set_Change_Amount(change, amount, totalText, Qt::black);
  else Menue_Panel->setText("Scan item");
}

void TCashForm::Set_Change_Amount(const QString& Amount, const QString& Tender, const QString& Total,
                                  const QColor& TheColor) {
  const RChangeTexts t = ChangeAmountTexts(Amount, Tender, Total, width());
  Menue_Panel->setText(t.Menue_Panel);
  PInfoLabel->setText(t.PInfoLabel);
  QPalette palette = Menue_Panel->palette();
  palette.setColor(QPalette::WindowText, TheColor);
  Menue_Panel->setPalette(palette);
  TempCap = Menue_Panel->text();
}

void TCashForm::DoneSale(QObject* /*Sender*/) {
  QString trail;
  const auto reached = [&trail](const char* step) { trail += QLatin1String(step) + QStringLiteral("\r\n"); };
  reached("Commit Work");
  // A read-only refresh: every save of the sale commits in its own unit.
  if (MainForm) MainForm->CommitWork();
  if (!ReadEnvironment()) {
    StoreUnreachable();
    return;
  }

  reached("UpdateTableFlag");
  if (UpdateTableFlag && !ToTalEdit->text().trimmed().isEmpty() && Env.CheckAccess && !Env.CheckAccess(42)) {
    platform::ShowMessage("Please close the sale");
    return;
  }
  reached("DoneButton");
  if (!DoneButton->isEnabled()) return;

  try {
    StartTheCashReg();
    if (MainForm) MainForm->RefreshAllTables();
    KeyPreview = true;

    reached("DoneFlag");
    if (DoneFlag) {
      bool stored = true;
      if (!ToTalEdit->text().trimmed().isEmpty() && UpdateTableFlag) {
        try {
          // The store shows and traces its own failures; the sale then stays as it is.
          stored = addProduct(true, false);
          if (stored) UpdateTableFlag = false;
        } catch (const std::exception& e) {
          stored = false;
          platform::MessageDlg(QString("Please inform the vendor of this error: Update products error -") + e.what(),
                               platform::MsgType::Error, platform::mbOK);
          if (MainForm) MainForm->LogError(QString(e.what()) + " Update products error", -1, "DoneSale");
        }
      }
      try {
        OrdersSendAndUpdate();
      } catch (const std::exception& e) {
        platform::MessageDlg(QString("You have a printer error") + e.what(), platform::MsgType::Error, platform::mbOK);
        if (MainForm) MainForm->LogError(QString(e.what()) + " printer error", -1, "DoneSale");
      }
      reached("ShowSelect");
      // A sale that could not be stored stays on the screen: the home menu would start another over it.
      if (SaleState.ShowSelect && stored) {
        DropUnpaidCreditNote();
        UnregisterHotKeys();
        reached("ClearBarcodeGrid");
        ClearBarcodeGrid();
        ShowDisplay();
        reached("TSelectForm.Create");
        if (TCashFormHooks::ShowSelectForm) TCashFormHooks::ShowSelectForm(*this);
        reached("Create Done");
        if (MainForm) pInfoPannel->setText(MainForm->DoneBy(MainForm->The_UserID, false));
        reached("RefreshAllTables");
        if (MainForm) MainForm->RefreshAllTables();
        reached("tabsheet14");
        if (PageControl->currentWidget() != TabSheet14) RegisterHotKeys();
      }
      SaleState.ShowSelect = true;
    } else {
      // Button-layout editing ends here; each change was saved in its unit.
      CodeEdit->setFocus();
      if (MainForm) MainForm->CommitWork();
      SaleState.fCanClose = true;
      close();
    }

    reached("ShowScanBarcode");
    KeyPreview = MainForm && MainForm->ShowScanBarcode ? !BCButton->isEnabled() : true;
    reached("setCreditCaption");
    if (TCashFormHooks::setCreditCaption) TCashFormHooks::setCreditCaption(*this);
    SaleState.ShowSelect = true;
  } catch (const std::exception&) {
    if (MainForm) MainForm->LogError("Error at Done button " + trail, -1, "DoneSale");
  }
  // A read-only refresh for the next sale.
  if (MainForm) MainForm->CommitWork();
}

void TCashForm::DropUnpaidCreditNote() {
  if (!gCreditDetails.CreditFlag || opentable_ID_Var == 0) return;
  const int creditNote = opentable_ID_Var;
  try {
    if (creditnote::DropUnpaid(creditNote))
      platform::ShowMessage("The refund was not paid: credit note " + QString::number(creditNote) + " was removed.");
  } catch (const platform::Exception& e) {
    if (MainForm) MainForm->LogError("Unpaid credit note " + QString::number(creditNote) + ": " + e.Message(), -1, "DoneSale");
    platform::ShowMessage("The unpaid credit note " + QString::number(creditNote) +
                          " could not be removed: it stays open until it is paid or its lines are removed.\n" +
                          e.Message());
  }
}

void TCashForm::DoneButtonClick() { DoneSale(DoneButton); }

void TCashForm::AdvGlowButton8Click() {
  if (HideBPanel) ButtonPanel->setVisible(false);
  DoneSale(AdvGlowButton8);
}

void TCashForm::Save1Click() {
  SaleState.ShowSelect = true;
  DoneSale();
}

bool TCashForm::Check_SendOrder() const { return RegReadBool(platform::Registry(), "CReg", "UseOrders"); }

void TCashForm::OrdersSendAndUpdate() {
  if (!SaleState.SendOrder && Check_SendOrder()) {
    if (TCashFormHooks::Print_Order) TCashFormHooks::Print_Order(*this, false, false, "sendorder");
    SaleState.SendOrder = true;
  }
  if (TCashFormHooks::SaveOrsendorder) TCashFormHooks::SaveOrsendorder(*this, SaleState.SendOrder);
}

bool TCashForm::UpdateOrderSent(const QString& pGUID) {
  try {
    DetachOrderGroup(pGUID);
  } catch (const platform::Exception& e) {
    if (MainForm) MainForm->LogError("UpdateOrderSent: " + e.Message(), -1, "UpdateOrderSent", pGUID);
    return false;
  }
  // One statement, whole by itself, commits alone.
  if (MainForm) MainForm->CommitWork();
  return true;
}

void TCashForm::Process_Client_Payment() {
  if (SaleState.Process_ClientPayment < 1) return;
  opentable_ID_Var = 0;
  opentable_ID_User = MainForm ? MainForm->The_UserID : Env.The_UserID;
  opentable_ID_GUID.clear();
  RTenderHandOff tender;
  tender.ClientPayment = true;
  const bool nameIsCell = MainForm && MainForm->ValidCellNumber(gClientDetails.Client_Name.trimmed());
  tender.DetailMemo = ClientPaymentDetailLines(gClientDetails, nameIsCell);
  if (TCashFormHooks::ShowTenderForm) TCashFormHooks::ShowTenderForm(*this, tender);
}

void TCashForm::DisplayPoleTotal() {
  if (MainForm && MainForm->ShowPole()) {
    if (const std::optional<QString> money = PoleTotalMoney(gCurrency.TheSymbol, ToTalEdit->text(), DecimalSeparator))
      MainForm->setPoleInfo("TOTAL", *money);
  }
  CodeEdit->setFocus();
}
