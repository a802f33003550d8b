// The main form's refresh services over the application data modules.
#include "platform/Dialogs.h"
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
#include "pos/analysis/ProductImport.h"
#include "shared/DBConnectionModU.h"

namespace {

// Commits the main transaction and keeps one open: a read-only refresh, the screens' writes commit in
// their units.
void CommitMainTransaction() {
  // Before the connection module exists there is nothing to commit, so callers need no check of
  // their own.
  if (!dmDBConnection) return;
  TFDTransaction& tr = dmDBConnection->MainTransaction;
  // The old transaction has to end before StartTransaction opens the next one. If the commit
  // throws, no new transaction is started and the exception goes to the caller.
  if (tr.Active()) tr.Commit();
  // Tested apart from the commit: a connected database gets a transaction here even when none was
  // active before, and a closed one gets none.
  if (dmDBConnection->QueltoDBConnection.Connected()) tr.StartTransaction();
}

}  // namespace

// Renews the main transaction and does nothing else; table data is reloaded by RefreshAllTables. A
// failure ends here as a message box, so the caller cannot tell that it happened.
void TMainForm::OpenAllTables() {
  try {
    CommitMainTransaction();
  } catch (const std::exception& e) {
    platform::MessageDlg(QString::fromUtf8(e.what()), platform::MsgType::Error, platform::mbOK);
  }
}

// Reloads the product table alone, within the transaction that is already running: unlike
// RefreshAllTables it commits nothing first. A closed table stays closed.
void TMainForm::Refresf_Product_Qty() {
  if (DataModule1 && DataModule1->ProductTabel.Active()) DataModule1->ProductTabel.Refresh();
}

void TMainForm::RefreshAllTables() {
  // Comes first so that the refreshes below run in the new transaction. It stands outside the try
  // block, so a failed commit reaches the caller, whereas OpenAllTables shows it.
  CommitMainTransaction();
  // For this one owner, compared without regard to case, the sync must succeed first. If it
  // returns false no table is refreshed, though the transaction has been renewed by then.
  if (gSystemOwner.compare("norvique", Qt::CaseInsensitive) == 0 && !ForceVoskSync()) return;
  // The list below takes addresses inside all nine modules, so a single missing module skips the
  // whole refresh.
  if (!DataModule1 || !DataModule2 || !DataModule3 || !DMod4 || !DMod5 || !DMod6 || !DMod7 || !DMod8 || !DMod9)
    return;
  // Pointers to tables the data modules own; they are refreshed in the order written here. A table
  // added to a module is not refreshed until it is listed.
  const QList<TFDTable*> order = {
      &DMod9->ProductLabels,
      &DataModule1->UserTable, &DataModule1->ClockTable, &DataModule1->ClockInTimeTable, &DataModule1->ProductTabel,
      &DataModule1->Supplier_Table, &DataModule1->RelatedSuppPTable, &DataModule1->Open_Table,
      &DataModule1->OpenTableTemp, &DataModule1->ProductsSold_Table, &DataModule1->ProductsSoldTemp,
      &DataModule1->MiscTable, &DataModule1->VoidTable, &DataModule1->VoidMiscTable, &DataModule1->BeansTable,
      &DataModule1->PetiCashTable, &DataModule1->PayedTable,
      &DataModule2->DiscountTable, &DataModule2->GiveDiscountTable, &DataModule2->GoodsTable,
      &DataModule2->CatagorieTable,
      &DataModule3->MakeTable, &DataModule3->FloatInTillTable, &DataModule3->Payment_Table,
      &DMod4->SoldLinks_Table, &DMod4->SoldLinksTemp, &DMod4->AccessTable, &DMod4->BarcodeTable, &DMod4->ButtonTable,
      &DMod4->CatTable, &DMod4->DescriptionTable, &DMod4->LocationTable,
      &DMod5->LastClocked, &DMod5->VoidBeans, &DMod5->CreditProduct, &DMod5->SlipDetails,
      &DMod6->ClientDetails, &DMod6->ClientBank, &DMod6->ClientAccounts, &DMod6->Client_PayMent, &DMod6->ClientTrans,
      &DMod6->SNTable, &DMod6->ClientDPayment,
      &DMod5->Maker,
      &DMod7->ExpenseCat, &DMod7->Expense_Supp, &DMod7->Trans_Act, &DMod7->BankAcc, &DMod7->PayMethod,
      &DMod8->Goods_Debit, &DMod8->CreditorDownPay, &DMod8->BankRecon, &DMod8->TrackProduct, &DMod8->TrackInvoice,
      &DMod8->TrackQTYUpdate,
      &DMod9->CregName, &DMod9->perbarcode,
      &DMod8->MoldingWidth, &DMod8->PriceCode, &DMod8->Materials, &DMod8->FExtraC, &DMod8->FDetail, &DMod8->FMount,
      &DMod8->FPriceList, &DMod8->FProdLink, &DMod8->FGRNote, &DMod8->FGRNDesc, &DMod8->FType,
      &DMod9->TrackFDetail, &DMod9->TrackFmount, &DMod9->TrackFpriceLIst, &DMod9->QoptionTable, &DMod9->QproductTable,
      &DMod9->QSoldTable, &DMod9->SpecialPriceCat,
  };
  // One try block spans the whole loop, so the first database error ends it: if the third open
  // table fails, two are fresh and the later ones keep their old rows. Other exception types pass
  // through.
  try {
    for (TFDTable* table : order)
      if (table->Active()) table->Refresh();
  } catch (const EDatabaseError&) {
    // A lost table or link: the rest stays as it is, and the screens carry on.
  }
}

bool TMainForm::Import_ProductFile(const QString& pFileName, bool pForceDelete) {
  return analysis::Import_ProductFile(pFileName, pForceDelete);
}

// The import code gets the form's CommitWork as a callback and so decides itself when to commit.
// Without a connection module the call does nothing.
void TMainForm::RemoveProductDups() {
  if (dmDBConnection) analysis::RemoveProductDups(*dmDBConnection, [this] { return CommitWork(); });
}

void TMainForm::Importproducts1Click() { analysis::RunImportProductsMenu(); }
