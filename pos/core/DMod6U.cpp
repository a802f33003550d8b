/*
 * Registers the member tables by name and binds them to the store connection, so the connection
 * module has to be created before this one.
 */
#include "pos/core/DMod6U.h"

TDMod6* DMod6 = nullptr;

TDMod6::TDMod6(QObject* owner) : TQueltoDataModule(owner, "TDMod6") {
  AddTable(ClientDetails, "ClientDetails");
  AddTable(ClientBank, "ClientBank");
  AddTable(ClientAccounts, "ClientAccounts");
  AddTable(ClientTrans, "ClientTrans");
  AddTable(Client_PayMent, "Client_PayMent");
  AddTable(SNTable, "SNTable");
  AddTable(YourInfo, "YourInfo");
  AddTable(ClientDPayment, "ClientDPayment");
  AddTable(YTERMINALS, "YTERMINALS");
  DataModuleCreate();
}
