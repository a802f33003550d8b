#pragma once
// Typed proxy of the local application server's server class "TServerMethods1" (same class name as
// the cloud proxy; the namespace tells the two apart): one method per server method.

#include "shared/ServerMethodChannel.h"

namespace LocalServerProxyU {

class TServerMethods1Client : public TDSAdminClient {
public:
  // Over an open channel client; an absent one is refused.
  explicit TServerMethods1Client(const ServerMethodClient* ADBXConnection);

  // The server methods in declaration order: names, parameters (names, kinds, directions) and results.
  static const QList<TServerMethodInfo>& Methods();

  // Out parameters are written after the call returns; a stream argument is copied, so the caller keeps it.
  void DataModuleCreate(const QJsonValue& Sender);
  // At most 20 product rows (WH_NAME, WHP_ID, PRODUCTNAME, Categorie, ..., PRODUCT_SUB_CATEGORY), money columns
  // as exact text; no rows when refused (the reason in ServerMessage).
  ServerTable ItemSearch(const QString& pPassword, const QString& pWHID, int pUserID, const QString& pSearcByName, const QString& pSearchByItemCode, bool pInStockOnly, int pProviderID, QString& ServerMessage);
  QString GetWarehouseID();
  QString Import_POS_File(const QString& pFileName, const QString& pTNumber, int pUserID, QString& pRef);
  bool Extract_POS_Transaction(const QString& pTempFile, const QString& pRef1);
  QString EchoString(const QString& Value);
  QString ReverseString(const QString& Value);
  QString Upload_CSV_Data(const QString& pPassword, const QString& pDataSetType, const QString& pFileName, const QString& pWHID, const QString& pType, const std::optional<QByteArray>& pStream, bool pGoodsEnter, const QString& pGoodsRef, const QString& pGRVVAT, int pUserID, QString& pRef);
  QString Print_Label_Text(const QString& pPassword, const QString& pJsonString);
  QString Print_DLL_Orders(const QString& pPassword, bool PreviewFlag, bool ResendFlag, bool ResendFlag_Cancel, const QString& pPrinter, const QString& pServerTableNum, const QString& pGet_POS_Location, const QString& pServerName, double pTableTime, double pTableDate, int popentable_ID_Var, int pRow, int pPatron, const std::optional<QByteArray>& Stream_Order_Box, const std::optional<QByteArray>& Stream_Confirmed_Box, QString& pMessage);
  QString Print_DLL_App_Receipt(const QString& pPassword, bool PreviewFlag, const QString& pClientName, const QString& pSlipAddress, const QString& pClientAddress, const QString& pInvoiceDate, const QString& pOrderItems, const QString& pTotals, const QString& pSummary);
  QString Export_CSV_Data(const QString& pPassword, const QString& pType, const QString& pWHID, QByteArray& pFileStream, qint64& pSize, int pUserID);
  // The staff list: a JSON array of rows {"Staff": first name + " " + last name, "USERID": the user's id}, in
  // USERID order; null when refused (the reason in ServerMessage).
  QJsonValue GetUsersInfo(const QString& pPassword, const QString& pWHID, QString& ServerMessage);
  bool SyncExportData(QString& pMessage, const QString& pPassword, const QString& pWHID, int pUserID, QByteArray& pFileStream, qint64& pSize);
  QString Get_KDS_Order(const QString& pRequest);
};

}  // namespace LocalServerProxyU
