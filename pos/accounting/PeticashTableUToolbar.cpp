// The back office's tool bar and its small menu commands: the screens that capture expenses and payments,
// the client list, the calculator, the sales graph, the staff wages and the cloud import of transactions.
#include "pos/accounting/BackOffice.h"
#include "pos/accounting/PeticashTableU.h"
#include "pos/cashup/CashOffice.h"
#include "pos/clients/ClientPaymentU.h"
#include "pos/clients/ViewClientU.h"
#include "pos/core/CalculatorU.h"
#include "pos/core/DMod7U.h"
#include "pos/core/MainUnit.h"
#include "platform/Dialogs.h"

namespace accounting {

std::function<bool(QWidget*, int)> TBackOfficeScreens::ShowPetiCashForm;
std::function<bool(QWidget*)> TBackOfficeScreens::ShowCalculateClockForm;
std::function<void(bool, const QString&)> TBackOfficeScreens::Get_Vosk_Transactions;
std::function<void(bool, const QString&)> TBackOfficeScreens::Get_VoskInv;

bool HasVoskSyncID() { return MainForm && MainForm->HasVoskSyncID(); }

}  // namespace accounting

namespace {

using accounting::TBackOfficeScreens;

bool Granted(int pRight) { return MainForm && MainForm->CheckAccess(pRight, MainForm->The_UserID, true); }

}  // namespace

void TPeticashTableForm::AdvGlowButton5Click() {
  // A screen this version lacks is said before anybody types a code for it.
  if (!TBackOfficeScreens::ShowPetiCashForm) {
    TMainForm::ScreenNotAvailable("Expense details...");
    return;
  }
  if (!Granted(6)) return;
  if (TBackOfficeScreens::ShowPetiCashForm(this, 0)) update_Grid();
}

void TPeticashTableForm::AdvGlowButton7Click() {
  // The payment window checks its right itself; a supplier in the search box means "ask which".
  cashoffice::ShowDebitForm(SuppBox->currentText().isEmpty() ? 0 : -1);
}

void TPeticashTableForm::AdvGlowButton4Click() {
  if (!Granted(32)) return;
  clients::ShowViewClients();
}

void TPeticashTableForm::AdvGlowButton8Click() { clients::ReceiveClientPayment(-1); }

void TPeticashTableForm::ImportBankStatement1Click() {
  if (!accounting::HasVoskSyncID()) return;
  if (platform::MessageDlg("Would you like import Vosk transactions?", platform::MsgType::Confirmation,
                           platform::mbYesNo) != platform::mrYes)
    return;
  if (!TBackOfficeScreens::Get_Vosk_Transactions || !TBackOfficeScreens::Get_VoskInv) {
    TMainForm::ScreenNotAvailable("Vosk transactions import");
    return;
  }
  TBackOfficeScreens::Get_Vosk_Transactions(false, QStringLiteral("full"));
  TBackOfficeScreens::Get_VoskInv(false, QStringLiteral("full"));
}

void TPeticashTableForm::Calculator1Click() { TheCalculator().ShowModal(); }

void TPeticashTableForm::Graphs1Click() {
  try {
    cashoffice::ShowGraphForm();
  } catch (const std::exception&) {
    // A failure of the graph stays with the graph.
  }
}

void TPeticashTableForm::Staffwages1Click() {
  if (!TBackOfficeScreens::ShowCalculateClockForm) {
    TMainForm::ScreenNotAvailable("Staff...");
    return;
  }
  if (!Granted(14)) return;
  if (!TBackOfficeScreens::ShowCalculateClockForm(this)) return;
  // The staff screens close the cash book and the bank accounts when they are done with them.
  Run([] {
    for (TFDTable* table : {&DMod7->Trans_Act, &DMod7->BankAcc})
      if (!table->Active()) table->Open();
  });
}
