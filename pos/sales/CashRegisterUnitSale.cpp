// The sales screen's sale commands: starting, reopening, numbering labels and the lock. The work itself is
// TSaleLifecycle's and TSaleStore's; these arrange the screen around it.
#include <QtCore/QTimer>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QTabWidget>

#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "pos/clients/ClientSearch.h"
#include "pos/core/GlowButton.h"
#include "pos/core/MainUnit.h"
#include "pos/core/RegistrySettings.h"
#include "pos/entry/ButtonPages.h"
#include "pos/sales/CashRegisterUnit.h"
#include "shared/FDConnection.h"

namespace {

bool Reg(const char* section, const char* value) { return RegReadBool(platform::Registry(), section, value); }

}  // namespace

void TCashForm::StartTheCashReg() {
  const bool buttons = Reg("CReg", "ShowButons");
  PageControl->setTabVisible(PageControl->indexOf(TabSheet2), buttons);
  PageControl->setTabVisible(PageControl->indexOf(TabSheet1), buttons);
  PageControl->setTabVisible(PageControl->indexOf(TabSheet14), Reg("Slip", "ShowScanBarcode"));
  if (buttons) AddsetupButtons();
  if (RegReadInteger(platform::Registry(), "CReg", "Main") != 0) {
    PageControl->setCurrentWidget(TabSheet2);
  } else {
    PageControl->setCurrentWidget(TabSheet14);
    Menue_Panel->setText("Scan item");
  }
  if (MainForm && MainForm->Buttons_UpsellHomeScreen() && !MainForm->Buttons_GetName().isEmpty() &&
      MainForm->Buttons_GetPage() > 0) {
    // The sales screen opens on the top-sellers page.
    Menue_Panel->setText(MainForm->Buttons_GetName());
    Set_LastPageNum(1);
    PageNum = entry::TopSellersPage(MainForm->Buttons_GetPage());
    CategoryButtonPress();
  }
}

void TCashForm::New_T(bool skip_client, const QString& pTNumber) {
  (void)skip_client;  // the client question belongs to the tender options form
  // The new sale starts in memory also when the store cannot be reached, so that the last one takes
  // nothing more; the store's own checks then come with the sale's first save. One message says so.
  bool reached = ReadEnvironment();
  Life.ResetCurrency();
  // A new sale starts as the walk-in customer at the till's price level.
  clients::SetClientDefaults(gClientDetails, true);
  if (TCashFormHooks::ResetLoyaltyState) TCashFormHooks::ResetLoyaltyState(*this);
  // A read-only refresh: the new sale reads what other tills committed.
  if (MainForm) MainForm->CommitWork();
  SaleState.gPatronNumber = 1;
  TakeOut.clear();
  ClearOrderBoxes();
  if (MainForm && MainForm->TakeOutOption() && TCashFormHooks::SelectTakeOut) TCashFormHooks::SelectTakeOut(*this);
  pClientInfo.clear();
  ToTalEdit->setText("0");
  Menue_Panel->setText("0");

  bool clockOk = true, numbersOk = true;
  if (reached) {
    try {
      clockOk = !Env.GetfloatDate || Env.GetfloatDate();
      numbersOk = !clockOk || Check_InvNumbers();
    } catch (const ELinkLost&) {
      clockOk = numbersOk = true;
      reached = false;
    }
  }
  if (!clockOk) {
    if (TCashFormHooks::ShowSelectForm) TCashFormHooks::ShowSelectForm(*this);
    if (MainForm) pInfoPannel->setText(MainForm->DoneBy(Env.The_UserID, false));
    return;
  }
  if (!numbersOk) {
    DoneSale();
    return;
  }
  try {
    gClientDetails.TempTitle = Tipe_Label->text();
    Life.NewSaleState(pTNumber);
    TnumPanel->setText(ServerTableNum);
    if (RegReadInteger(platform::Registry(), "CReg", "Main") == 1) ToTalEdit->setText("0");
    QTYLabel->setText("0");
    DiscLabel->setVisible(false);
    SplitButton->setEnabled(true);
    TransferButton->setEnabled(true);
    // A client sale's header names the client once, below.
    if (gClientDetails.ClientID != 0) {
      pClientInfo = gClientDetails.Client_PayInfo;
    } else if (TnumPanel->text().trimmed().isEmpty()) {
      TnumPanel->setText("NEW");
    }
  } catch (const std::exception&) {
    platform::ShowMessage("Error at clearing details");
  }
  if (gClientDetails.ClientID != 0) {
    // The header names the client once, in the sale's caption; the number panel keeps the number.
    Tipe_Label->setText("CLIENT: " + gClientDetails.Client_Name);
    pClientInfo = gClientDetails.Client_PayInfo;
  } else {
    Tipe_Label->setText("Scan items for new sale");
    ToTalEdit->setText("0");
    Menue_Panel->setText("0");
  }
  gClientDetails.TempTitle = Tipe_Label->text();
  if (!LoadSalePromotions()) reached = false;
  ShowSale();
  try {
    if (MainForm) pInfoPannel->setText(MainForm->DoneBy(Env.The_UserID, false));
  } catch (const ELinkLost&) {
    reached = false;
  }
  tmLock->start();
  if (!reached) StoreUnreachable();
}

void TCashForm::ReopenT(bool /*show_Option*/) {
  ReadEnvironment();
  Life.ReopenState();
  if (TCashFormHooks::ResetLoyaltyState) TCashFormHooks::ResetLoyaltyState(*this);
  // A read-only refresh: the sale is read as other tills left it.
  if (MainForm) MainForm->CommitWork();
  LoadSalePromotions();
  if (MainForm) pInfoPannel->setText(MainForm->DoneBy(Env.The_UserID, false));
}

bool TCashForm::Check_InvNumbers() {
  try {
    return Life.Check_InvNumbers(Reg("CReg", "InvCheck"));
  } catch (const platform::Exception&) {
    return true;  // an unreadable table leaves the check to maintenance
  }
}

void TCashForm::Set_POS_Location() { Life.Set_POS_Location(MainForm ? MainForm->Read_CRegLocation() : QString()); }

bool TCashForm::GetTnumState() const { return Reg("Slip", "TNum"); }

void TCashForm::SetTnumLabel(bool NewFlag) {
  const RTnumLabel t = Life.TnumLabel(NewFlag, GetTnumState());
  Label_4->setText(t.Label_4);
  BTN_Label->setText(t.BTN_Label);
}

bool TCashForm::addProduct(bool Open_T, bool pUpdateProductDB) {
  if (!ReadEnvironment()) {
    Store.ReportLostLink(QStringLiteral("Read_CReg_ID"));
    return false;
  }
  const bool ok = Store.addProduct(Open_T, pUpdateProductDB);
  if (ok) UpdateTableFlag = false;
  SetTnumLabel(NewTableFlag);
  return ok;
}

double TCashForm::addArrayItemsToList(bool pUpdateProductDB) {
  ReadEnvironment();
  const double total = Store.addArrayItemsToList(pUpdateProductDB);
  ShowSale();
  return total;
}

void TCashForm::BitBtn604Click() {
  if ((MainForm && MainForm->ReturnToSelect()) || GetTnumState()) {
    DoneSale();
    return;
  }
  // A read-only refresh before the sale is saved in its unit.
  if (MainForm) MainForm->CommitWork();
  // When the store cannot be reached the save below says so, or New_T does once the sale was stored.
  const bool reached = ReadEnvironment();
  if (UpdateTableFlag && !ToTalEdit->text().trimmed().isEmpty() && Env.CheckAccess && !Env.CheckAccess(42)) {
    platform::ShowMessage("Please close the sale");
    return;
  }
  if (MainForm) MainForm->RefreshAllTables();
  if (!SaleState.ClickFlag) return;

  QString tNumber;
  if (!NewTableFlag || UpdateTableFlag) {
    // A sale that could not be stored stays on the screen rather than being replaced by a new one.
    if (UpdateTableFlag && !addProduct(true, false)) return;
    try {
      // The kitchen orders need the store; PAY sent those of a paid sale before its save.
      if (reached) OrdersSendAndUpdate();
    } catch (const ELinkLost& e) {
      if (MainForm) MainForm->LogError(e.Message() + " orders not sent", -1, "BitBtn604Click");
    } catch (const std::exception& e) {
      platform::MessageDlg(QString("There was a printer error") + e.what(), platform::MsgType::Error, platform::mbOK);
      if (MainForm) MainForm->LogError(QString(e.what()) + " printer error", -1, "BitBtn604Click");
    }
    PInfoLabel->setText("Product info");
    DiscLabel->setVisible(false);
    QTYLabel->setText("QTY");
    ListBox1->clear();
    ClearBarcodeGrid();
  } else {
    SetTnumLabel(true);
  }

  if (MainForm && MainForm->Ask_Flag) {
    UnregisterHotKeys();
    int user = 0;
    const bool confirmed = MainForm->GetTableNumAndUser(tNumber, user);
    RegisterHotKeys();
    if (confirmed && !tNumber.trimmed().isEmpty()) {
      // Named as it is stored and shown on the sale.
      tNumber = tNumber.trimmed().toUpper();
      if (Life.TNumberIsOpen(tNumber)) {
        platform::MessageDlg("Table " + tNumber + " already OPEN", platform::MsgType::Information, platform::mbOK);
        CodeEdit->setFocus();
        return;
      }
    } else {
      // No T-number given: the automatic one, and the counter moves on.
      QString prefix;
      try {
        const int number = MainForm->Table_Number(prefix, 1);
        tNumber = (prefix + QString::number(number)).trimmed();
      } catch (const platform::Exception& e) {
        platform::ShowMessage(e.Message());
        tNumber.clear();
      }
    }
    if (user > 0 && MainForm->FlagForTilMode) MainForm->The_UserID = user;
  }
  SplitButton->setEnabled(true);
  TransferButton->setEnabled(true);
  // The T-number chosen here is the sale's; New_T only makes one up when none was chosen.
  New_T(false, tNumber);
  CodeEdit->setFocus();
}

void TCashForm::BitBtn605Click() {
  if (MainForm) MainForm->RefreshAllTables();
  if (!SaleState.ClickFlag) return;
  UpdateTableFlag = true;
  if (!addProduct(true, false)) return;  // the unsaved sale stays on the screen
  UpdateTableFlag = false;
  try {
    OrdersSendAndUpdate();
  } catch (const std::exception& e) {
    platform::MessageDlg(QString("You have a printer error") + e.what(), platform::MsgType::Error, platform::mbOK);
    if (MainForm) MainForm->LogError(QString(e.what()) + " printer error", -1, "BitBtn605Click");
  }
  UnregisterHotKeys();
  if (TCashFormHooks::PickATable) TCashFormHooks::PickATable(*this);
  Menue_Panel->setText("0");
  SplitButton->setEnabled(true);
  TransferButton->setEnabled(true);
  if (PageControl->currentWidget() != TabSheet14) RegisterHotKeys();
  TnumPanel->setText("TBL " + ServerTableNum);
  if (gClientDetails.ClientID != 0) {
    TnumPanel->setText(gClientDetails.Client_Name + " " + TnumPanel->text());
    pClientInfo = gClientDetails.Client_PayInfo;
  }
  CodeEdit->setFocus();
  if (MainForm && MainForm->The_UserID == 0) DoneSale();
}

void TCashForm::tmLockTimer() {
  const bool autoLock = Reg("CReg", "AutoLockPOS");
  if (!Life.LockTick(autoLock)) return;
  tmLock->stop();
  // What "Return To POS Home Screen" does.
  DoneSale();
}
