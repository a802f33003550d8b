/*
 * Registers the member tables with the base class and then binds them to the store connection.
 */
#include "pos/core/DMod8U.h"

TDMod8* DMod8 = nullptr;

TDMod8::TDMod8(QObject* owner) : TQueltoDataModule(owner, "TDMod8") {
  AddTable(Goods_Debit, "Goods_Debit");
  AddTable(CreditorDownPay, "CreditorDownPay");
  AddTable(BankRecon, "BankRecon");
  AddTable(MoldingWidth, "MoldingWidth");
  AddTable(PriceCode, "PriceCode");
  AddTable(Materials, "Materials");
  AddTable(FExtraC, "FExtraC");
  AddTable(FDetail, "FDetail");
  AddTable(FMount, "FMount");
  AddTable(FPriceList, "FPriceList");
  AddTable(FProdLink, "FProdLink");
  AddTable(FGRNote, "FGRNote");
  AddTable(FGRNDesc, "FGRNDesc");
  AddTable(FType, "FType");
  AddTable(TrackInvoice, "TrackInvoice");
  AddTable(TrackProduct, "TrackProduct");
  AddTable(TrackQTYUpdate, "TrackQTYUpdate");
  // Must stay last: it binds the tables registered so far, so one added after it would be left
  // without connection and transaction.
  DataModuleCreate();
}
