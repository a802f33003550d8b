// The program ends when the main form closes: what may refuse the close, what the close saves and
// releases, and the closing of every shared table.
#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "pos/core/DM2U.h"
#include "pos/core/DM3U.h"
#include "pos/core/DM4.h"
#include "pos/core/DMUnit.h"
#include "pos/core/DMod5U.h"
#include "pos/core/DMod6U.h"
#include "pos/core/DMod7U.h"
#include "pos/core/DMod8U.h"
#include "pos/core/Dmod4U.h"
#include "pos/core/MainUnit.h"
#include "pos/core/ProgramStartUp.h"
#include "pos/sales/CashRegisterUnit.h"
#include "shared/DBConnectionModU.h"

namespace {

bool StoreConnected() { return dmDBConnection && dmDBConnection->QueltoDBConnection.Connected(); }

// "Busy: " and the name of the last slot in `requests` that holds a running request.
bool NoneBusy(std::initializer_list<std::pair<const char*, const QPointer<QObject>*>> requests,
              QString& pMessage) {
  const char* busy = nullptr;
  for (const auto& [name, slot] : requests)
    if (!slot->isNull()) busy = name;
  if (!busy) return true;
  pMessage = QStringLiteral("Busy: ") + busy;
  return false;
}

// The application data modules by the letter the table list uses.
TQueltoDataModule* Module(int number) {
  switch (number) {
    case 1: return DataModule1;
    case 2: return DataModule2;
    case 3: return DataModule3;
    case 4: return DMod4;
    case 5: return DMod5;
    case 6: return DMod6;
    case 7: return DMod7;
    case 8: return DMod8;
    case 9: return DMod9;
  }
  return nullptr;
}

// Every table of the data modules, in the order they are closed.
const std::pair<int, const char*> kAllTables[] = {
    {1, "UserTable"}, {1, "ClockTable"}, {1, "ClockInTimeTable"}, {1, "ProductTabel"}, {1, "Supplier_Table"},
    {1, "RelatedSuppPTable"}, {1, "Open_Table"}, {1, "OpenTableTemp"},
    {4, "SoldLinks_Table"}, {4, "SoldLinksTemp"},
    {3, "PaymentTemp"}, {3, "Payment_Table"},
    {1, "ProductsSold_Table"}, {1, "ProductsSoldTemp"}, {1, "MiscTable"}, {1, "VoidTable"}, {1, "VoidMiscTable"},
    {1, "BeansTable"}, {1, "PetiCashTable"}, {1, "PayedTable"},
    {2, "DiscountTable"}, {2, "GiveDiscountTable"}, {2, "GoodsTable"},
    {3, "MakeTable"},
    {2, "CatagorieTable"},
    {3, "FloatInTillTable"},
    {4, "AccessTable"}, {4, "BarcodeTable"}, {4, "ButtonTable"}, {4, "CatTable"}, {4, "DescriptionTable"},
    {4, "LocationTable"},
    {5, "LastClocked"}, {5, "VoidBeans"}, {5, "CreditProduct"}, {5, "SlipDetails"},
    {6, "ClientDetails"}, {6, "ClientBank"}, {6, "ClientAccounts"}, {6, "Client_PayMent"}, {6, "ClientTrans"},
    {6, "SNTable"}, {6, "YourInfo"}, {6, "ClientDPayment"},
    {5, "Maker"},
    {7, "ExpenseCat"}, {7, "Expense_Supp"},
    {1, "E_Report"},
    {7, "Trans_Act"}, {7, "BankAcc"}, {7, "PayMethod"},
    {8, "Goods_Debit"}, {8, "CreditorDownPay"}, {8, "BankRecon"}, {8, "TrackProduct"}, {8, "TrackInvoice"},
    {8, "TrackQTYUpdate"},
    {9, "CregName"}, {9, "perbarcode"}, {9, "ProductLabels"},
    {8, "MoldingWidth"}, {8, "PriceCode"}, {8, "Materials"}, {8, "FExtraC"}, {8, "FDetail"}, {8, "FMount"},
    {8, "FPriceList"}, {8, "FProdLink"}, {8, "FGRNote"}, {8, "FGRNDesc"}, {8, "FType"},
    {9, "TrackFDetail"}, {9, "TrackFmount"}, {9, "TrackFpriceLIst"}, {9, "QoptionTable"}, {9, "QproductTable"},
    {9, "QPRODUCTLINK"}, {9, "QSoldTable"}, {9, "SpecialPriceCat"},
};

}  // namespace

bool TMainForm::CloseQueryCheck(QString& pMessage, bool pIgNorDB) {
  static const QPointer<QObject> kIdle;
  return NoneBusy({{"fManageCon_CallBack", &fManageCon_CallBack},
                   {"fManageCon_database", pIgNorDB ? &kIdle : &fManageCon_database},
                   {"fManageCon_EditProd", &fManageCon_EditProd},
                   {"fManageCon_products", &fManageCon_products},
                   {"fManageCon_clients", &fManageCon_clients},
                   {"fManageCon_users", &fManageCon_users},
                   {"fManageCon_clock_users", &fManageCon_clock_users},
                   {"fManageCon_soldItems_batch", &fManageCon_soldItems_batch},
                   {"fManageCon_soldItems_realtime", &fManageCon_soldItems_realtime},
                   {"fManageCon_modifiers_realtime", &fManageCon_modifiers_realtime},
                   {"fManageCon_modifiers_batch", &fManageCon_modifiers_batch},
                   {"fManageCon_Payouts", &fManageCon_Payouts},
                   {"fManageCon_GRV", &fManageCon_GRV},
                   {"fManageCon_voids_realtime", &fManageCon_voids_realtime},
                   {"fManageCon_Transfer", &fManageCon_Transfer},
                   {"fManageCon_CashOffTotals", &fManageCon_CashOffTotals},
                   {"fManageCon_GLTotals", &fManageCon_GLTotals},
                   {"fManageCon_Summary", &fManageCon_Summary},
                   {"fManageCon_purchaseOrder", &fManageCon_purchaseOrder},
                   {"fManageCon_2", &fManageCon_2},
                   {"fManageCon_3", &fManageCon_3},
                   {"fManageCon_4", &fManageCon_4},
                   {"fManageCon_5", &fManageCon_5}},
                  pMessage);
}

bool TMainForm::CloseQuery_CheckCashup(QString& pMessage, bool pIgNorDB) {
  static const QPointer<QObject> kIdle;
  return NoneBusy({{"fQueltoSendNotify", &fQueltoSendNotify},
                   {"fQueltoSendNotify_2", &fQueltoSendNotify_2},
                   {"fQueltoSendNotify_3", &fQueltoSendNotify_3},
                   {"fQueltoSendNotify_4", &fQueltoSendNotify_4},
                   {"fManageCon_database", pIgNorDB ? &kIdle : &fManageCon_database}},
                  pMessage);
}

void TMainForm::FormCloseQuery(bool& CanClose) {
  if (f_Build_GL_SyncThread_Running) {
    CanClose = false;
    platform::ShowMessage(TheProductName + " is busy building your ledger. Please wait.");
    return;
  }
  if (CashFormVis) {
    // The sales screen ends its sale first; the program stays.
    CanClose = false;
    CashForm_DoneButtonClick();
    if (!TerminationRequested() || !CashForm) return;
    // Ending the program: the sale is stored and its screen closes instead of showing the home menu.
    CashForm->SaleState.fCanClose = true;
    CashForm->close();
    if (CashFormVis) return;
    CanClose = true;
  }
  CanClose = true;
  if (!close_B) {
    try {
      if (ShowPole()) {
        SetPoleCommand("16");
        ClearPoleDisplay();
        ShowPoleWelcome();
      }
    } catch (const std::exception&) {
    }
  }
  QString message;
  if (!CloseQueryCheck(message, false)) {
    CanClose = false;
    platform::ShowMessage(TheProductName + " closing connections, please wait a moment" + "\n" + message);
  } else if (f_Snapshot_Thread_Running) {
    CanClose = false;
    platform::ShowMessage(TheProductName + " running a product snapshot please wait" + "\n");
  }
}

void TMainForm::FormClose() {
  if (fCashGuard && fCashGuard_Connection && fCashGuard_Connection->fLogInState == 1)
    fCashGuard_Connection->Close_CGConnection();
  {
    platform::Registry registry;
    registry.WriteInteger("Slip", "SlipNumber", SlipNumber);
    registry.WriteString("Program", "Location", theApplocation);
  }
  fCashGuard_Connection.reset();
  Clear_Folder(theApplocation + "temp");
  // After a hand-over to the updater the connection is already closed.
  if (!StoreConnected()) return;
  try {
    // Committed on purpose: the program ends, keeping what the till left open.
    CommitWork();
    Close_All_Tables();
  } catch (const std::exception& e) {
    platform::ShowMessage(QString::fromStdString(e.what()));
  }
}

void TMainForm::FormDestroy() {
  // The main form has no data sets of its own here, and registers no system hot key (id3).
  id3 = 0;
}

void TMainForm::Close_All_Tables() {
  // Committed on purpose: the tables close on what the till saved.
  if (StoreConnected()) CommitWork();
  for (const auto& [module, name] : kAllTables) {
    TQueltoDataModule* m = Module(module);
    if (!m) continue;
    try {
      m->Table(name)->Close();
    } catch (const EDatabaseError&) {
      platform::ShowMessage("DB could not be closed");
      return;
    }
  }
}
