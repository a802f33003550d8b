#pragma once
// Typed proxy of the cloud service's server class "TServerMethods1": one method per server method,
// with its name, parameter order, types and result.

#include "shared/ServerMethodChannel.h"

namespace ServerProxyU {

class TServerMethods1Client : public TDSAdminClient {
public:
  // Over an open channel client; an absent one is refused.
  explicit TServerMethods1Client(const ServerMethodClient* ADBXConnection);

  // The server methods in declaration order: names, parameters (names, kinds, directions) and results.
  static const QList<TServerMethodInfo>& Methods();

  // Out parameters are written after the call returns; a stream argument is copied, so the caller keeps it.
  void DSServerModuleCreate(const QJsonValue& Sender);
  void DSServerModuleDestroy(const QJsonValue& Sender);
  void IdHTTP1Redirect(const QJsonValue& Sender, QString& dest, int& NumRedirect, bool& Handled, QString& VMethod);
  QString ServerCallBack(const QString& pInput, QString& pMessage);
  QString TerminalTotals(const QJsonValue& ds, int pProviderID, const QString& pWH_ID, const QString& pStartDate, const QString& pEndDate);
  QString TerminalTotals_V2(const QString& pJsonInput);
  QString AuthMessage();
  QString TerminalCheckIn(const QJsonValue& ds, int pProviderID, const QString& pWH_ID);
  QString SyncWithWarehouse(const QString& pWarehouseSyncID, const QString& pSystemID, const QString& pSystemVersion, const QString& pDataSetType, const QString& pFileName, const QString& pGUID, const std::optional<QByteArray>& pStream, QString& pStatus);
  QString SyncWithWarehouse_V2(const QString& pWarehouseSyncID, const QString& pSystemID, const QString& pSystemVersion, const QString& pDataSetType, const QString& pFileName, const QString& pGUID, const QString& pData, const std::optional<QByteArray>& pStream, QString& pStatus);
  QString Export_CSV_Data(const QString& pType, const QString& pWHID, const QString& pGUID, const QString& pSystemID, QByteArray& pFileStream, qint64& pSize);
  QString Check_SyncJob_Status(const QString& pWarehouseSyncID, const QString& pGUID, QString& pStatus, QString& pServerResponse);
  QString resendActivation(int pRequestType, const QString& pUserName);
  QString sendOTPAuth(int pRequestType, const QString& pAuthMail, const QString& pAuthCell, const QString& pMessage);
  QString requestUserName(const QString& pValue);
  QString CreateNewAccount(const QString& pSystemOwner, const QString& pUserName, const QString& pPassword, const QString& pPrimaryCell, const QString& pPrimaryEmail, const QStringList* pLinkList);
  QString CreateNewAccount_V2(const QString& pSystemOwner, const QString& pUserName, const QString& pPassword, const QString& pPrimaryCell, const QString& pPrimaryEmail, const QStringList* pLinkList);
  QString ResetPassword(const QString& pPassword, const QString& pOTP);
  bool GetProviderQuoteInfo(int pProviderID, QString& pQuoteInfo);
  QString SubmitBookingRequest(int pRequestID, int pProviderID, int pDateTypeID, const QString& pSDate, const QString& pSTime, int pBookingType, int pArea, const QString& pFrom, const QString& pClientCell, const QString& pClientEmail, const QString& pMessage, const QString& pAddress, int pStatusID);
  ServerTable GetUserBookingRequest(QString& ServerMessage);
  ServerTable GetUserBookingHistory(QString& ServerMessage);
  ServerTable GetRequestInfo(int pRequestID, QString& ServerMessage);
  QString GetCurrentUserKey();
  QString sendInvoiceNotification(const QString& FilenameAtServer, const std::optional<QByteArray>& Stream, qint64& pFileSize, const QString& pEmail, const QString& pSMS, const QString& pClientName, bool pSendSMS, bool pSendMail, bool pSendMeCopy, const QString& pMailMessage, platform::Currency pInvoiceAmount, platform::Currency pAmountDue, const QString& pClientSystemID, const QString& pSystemInvoiceID, const QString& pMessage, const QString& pRespondAddress, const QString& pInvoiceDate, const QString& pFrom, int pProviderID);
  QString SendNotifications(const QString& pNotifyType, const QString& pSubject, const QString& pMessage, const QString& pExtraEmail, const QString& pExtraCell, int pProviderID, const QString& pWarehouseSyncID, const QString& pFileName1, const QString& pFileName2, const QString& pFileName3, const QString& pFileName4, const std::optional<QByteArray>& pFile1, const std::optional<QByteArray>& pFile2, const std::optional<QByteArray>& pFile3, const std::optional<QByteArray>& pFile4);
  ServerTable MyProviderDetails(QString& ServerMessage);
  ServerTable MyLinkedBranches(QString& ServerMessage);
  ServerTable MyLinkedBranches_V2(const QString& pAccessLevel, QString& ServerMessage);
  ServerTable ProviderDetails(QString& ServerMessage);
  ServerTable ProviderTransHistory(int pProviderID, QString& ServerMessage);
  ServerTable ProviderSMSHistory(int pProviderID, QString& ServerMessage);
  QString CreateInvoice(bool pSendNotification, int pProviderID, const QString& pClientCell, const QString& pClientEmail, const QString& pClientName, const QString& pClientAddress, const QString& pClientInvDescription, const QString& pInvoiceDate, platform::Currency pClientInvAmount);
  QString CreateUpdateProvider(int pProvider, int pProviderTypeID, const QString& pProviderName, const QString& pProviderEmail, const QString& pProviderCell, const QString& pProviderWeb, const QString& pProviderAddress, const QString& pProviderInvoiceMessage, const QString& pProviderQuoteInfo, int pAreaID, const QString& pAreaOther, const QString& pVatNumber, const QString& pVATPer, const QString& pPCurrency, const QString& pVAT, const QString& pLiquorLicense, const QString& pCoReg, const QString& pTandC, bool pPayNow, bool pShowAccBal, int& pPID);
  QString CreateUpdateProviderUsers(int pProvider, const QString& pUserEmail, const QString& pUserCell);
  QString RemoveProviderUsers(int pProvider, int pUserID, const QString& pUserEmail);
  QString Cancel_SyncJob(const QString& pWarehouseSyncID, const QString& pGUID, QString& pStatus, QString& pServerResponse);
  ServerTable GetWarehouseList(QString& pServerMessage);
  QString WarehouseTransactionList(const QJsonValue& ds, int pProviderID, int pWH_ID, const QString& pTranNumber, const QString& pTranRef, int pEditCounter, const QString& pTranType, const QString& pClientCell, const QString& pClientEmail, const QString& pTranStatus, const QString& pInvoiceHeader, const QString& pUnique_ID, const QString& pClientID, const QString& pSystemID, double pImportInvDate, int& pTransactionID, const QString& pFrom_WH, const QString& pTo_WH, platform::Currency pCASH, const QString& pCASH_REF, platform::Currency pCREDITCARD, const QString& pCREDITCARD_REF, platform::Currency pCHEQUE, const QString& pCHEQUE_REF, platform::Currency pVOUCHER, const QString& pVOUCHER_REF, platform::Currency pACCOUNT, const QString& pACCOUNT_REF, platform::Currency pBANKTRANSFER, const QString& pBANKTRANSFER_REF, platform::Currency pSNAPSCAN, const QString& pSNAPSCAN_REF, platform::Currency pZAPPER, const QString& pZAPPER_REF, platform::Currency pROOMCHARGE, const QString& pROOMCHARGE_REF, const QString& pCASH_ID, const QString& pCREDITCARD_ID, const QString& pCHEQUE_ID, const QString& pVOUCHER_ID, const QString& pACCOUNT_ID, const QString& pBANKTRANSFER_ID, const QString& pSNAPSCAN_ID, const QString& pZAPPER_ID, const QString& pROOMCHARGE_ID, const QString& pProd_GUID, const QString& pClientOrderNum, bool pSetInvoiceDate, bool pSendInvoice, const QString& pSendType, bool pServerVatCalc);
  QString UpdateWHTransactionStatus(const QString& pUniqueID, const QString& pStatus, const QString& pInvHeader, const QString& pTranType, const QString& pSystemID, bool& pSuccess);
  ServerTable ClientList(int pSearchIndex, const QString& pSearchValue, int pProviderID, QString& ServerMessage);
  QString sendSMS(const QString& FilenameOnServer, const std::optional<QByteArray>& pStream, const QString& pSMSType, const QString& pCellNumber, const QString& pMessage, int pProviderID);
  ServerTable ItemSearch(const QString& pSearcByName, const QString& pSearchByItemCode, bool pInStockOnly, int pProviderID, QString& ServerMessage);
  ServerTable ItemSearch_V2(const QString& pSearcByName, const QString& pSearchByItemCode, const QString& pWH_SyncID, bool pInStockOnly, int pProviderID, QString& ServerMessage);
  ServerTable ClientTransactions(const QString& pClientGUID, const QString& pClientName, const QString& pClientCell, const QString& pClientEmail, int pProviderID, const QString& pWHID, QString& ServerMessage);
  QJsonObject CheckClientVoucher(const QString& Value);
  QJsonObject CheckLoyaltyPoints(const QString& Value);
  QString UpdateAddClient(int pProviderID, const QString& pWHSyncID, const QString& pContact, const QString& pAddress, const QString& pOther, QString& pClientGUID);
};

}  // namespace ServerProxyU
