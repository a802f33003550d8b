/*
 * Turns typed C++ calls into server-method calls of the class TServerMethods1 and turns the
 * answers back into typed values. One static table describes every method, and each proxy method
 * picks its entry by a fixed position, packs its in and in-out arguments into a JSON array and
 * passes both to Invoke. The answer is read by position too: the outs and in-outs first, then the
 * return value as the last element. Table order, argument order and answer positions therefore
 * have to change together. The proxy adds no state of its own to the base class, and a failed call
 * leaves as a ServerMethodError from Invoke, before an out argument has been touched.
 */
#include "shared/ServerProxyU.h"

namespace ServerProxyU {

namespace W = ServerMethodWire;
using K = TParamKind;
using D = TParamDir;

namespace {

// An object or variant argument that is absent goes as null.
QJsonValue Nullable(const QJsonValue& value) { return value.isUndefined() ? QJsonValue(QJsonValue::Null) : value; }

}  // namespace

// The class name given here becomes part of the request path, so it has to match the name the
// server registers its methods under. The connection is kept as a plain pointer that the proxy
// does not own, so the client object must outlive the proxy.
TServerMethods1Client::TServerMethods1Client(const ServerMethodClient* ADBXConnection)
    : TDSAdminClient(ADBXConnection, QStringLiteral("TServerMethods1")) {}

// Hands out the method table by reference, so callers share one list that stays valid until the
// program ends. Its type is also the one ServerMethodDataSet searches by name, where the parameter
// names matter; the proxy methods below use only the positions of the entries.
const QList<TServerMethodInfo>& TServerMethods1Client::Methods() {
  // Built once, on the first call, and C++ makes that safe when several threads arrive together.
  // The proxy methods index this list with literal numbers from 0 to 47, so a new entry belongs at
  // the end. One inserted before AuthMessage, for example, would take position 6, and
  // AuthMessage() would then call the new method while TerminalCheckIn() at 7 would call
  // AuthMessage. A parameter's direction decides whether it is sent, returned or both, so changing
  // one here also changes the arrays that the matching proxy method has to build and read.
  static const QList<TServerMethodInfo> methods = {
      {"DSServerModuleCreate", {{"Sender", K::Object, D::In}}, K::None},
      {"DSServerModuleDestroy", {{"Sender", K::Object, D::In}}, K::None},
      {"IdHTTP1Redirect", {{"Sender", K::Object, D::In}, {"dest", K::Text, D::InOut}, {"NumRedirect", K::Integer, D::InOut}, {"Handled", K::Boolean, D::InOut}, {"VMethod", K::Text, D::InOut}}, K::None},
      {"ServerCallBack", {{"pInput", K::Text, D::In}, {"pMessage", K::Text, D::Out}}, K::Text},
      {"TerminalTotals", {{"ds", K::Variant, D::In}, {"pProviderID", K::Integer, D::In}, {"pWH_ID", K::Text, D::In}, {"pStartDate", K::Text, D::In}, {"pEndDate", K::Text, D::In}}, K::Text},
      {"TerminalTotals_V2", {{"pJsonInput", K::Text, D::In}}, K::Text},
      {"AuthMessage", {}, K::Text},
      {"TerminalCheckIn", {{"ds", K::Variant, D::In}, {"pProviderID", K::Integer, D::In}, {"pWH_ID", K::Text, D::In}}, K::Text},
      {"SyncWithWarehouse", {{"pWarehouseSyncID", K::Text, D::In}, {"pSystemID", K::Text, D::In}, {"pSystemVersion", K::Text, D::In}, {"pDataSetType", K::Text, D::In}, {"pFileName", K::Text, D::In}, {"pGUID", K::Text, D::In}, {"pStream", K::Stream, D::In}, {"pStatus", K::Text, D::Out}}, K::Text},
      {"SyncWithWarehouse_V2", {{"pWarehouseSyncID", K::Text, D::In}, {"pSystemID", K::Text, D::In}, {"pSystemVersion", K::Text, D::In}, {"pDataSetType", K::Text, D::In}, {"pFileName", K::Text, D::In}, {"pGUID", K::Text, D::In}, {"pData", K::Text, D::In}, {"pStream", K::Stream, D::In}, {"pStatus", K::Text, D::Out}}, K::Text},
      {"Export_CSV_Data", {{"pType", K::Text, D::In}, {"pWHID", K::Text, D::In}, {"pGUID", K::Text, D::In}, {"pSystemID", K::Text, D::In}, {"pFileStream", K::Stream, D::Out}, {"pSize", K::LongInteger, D::Out}}, K::Text},
      {"Check_SyncJob_Status", {{"pWarehouseSyncID", K::Text, D::In}, {"pGUID", K::Text, D::In}, {"pStatus", K::Text, D::Out}, {"pServerResponse", K::Text, D::Out}}, K::Text},
      {"resendActivation", {{"pRequestType", K::Integer, D::In}, {"pUserName", K::Text, D::In}}, K::Text},
      {"sendOTPAuth", {{"pRequestType", K::Integer, D::In}, {"pAuthMail", K::Text, D::In}, {"pAuthCell", K::Text, D::In}, {"pMessage", K::Text, D::In}}, K::Text},
      {"requestUserName", {{"pValue", K::Text, D::In}}, K::Text},
      {"CreateNewAccount", {{"pSystemOwner", K::Text, D::In}, {"pUserName", K::Text, D::In}, {"pPassword", K::Text, D::In}, {"pPrimaryCell", K::Text, D::In}, {"pPrimaryEmail", K::Text, D::In}, {"pLinkList", K::StringList, D::In}}, K::Text},
      {"CreateNewAccount_V2", {{"pSystemOwner", K::Text, D::In}, {"pUserName", K::Text, D::In}, {"pPassword", K::Text, D::In}, {"pPrimaryCell", K::Text, D::In}, {"pPrimaryEmail", K::Text, D::In}, {"pLinkList", K::StringList, D::In}}, K::Text},
      {"ResetPassword", {{"pPassword", K::Text, D::In}, {"pOTP", K::Text, D::In}}, K::Text},
      {"GetProviderQuoteInfo", {{"pProviderID", K::Integer, D::In}, {"pQuoteInfo", K::Text, D::Out}}, K::Boolean},
      {"SubmitBookingRequest", {{"pRequestID", K::Integer, D::In}, {"pProviderID", K::Integer, D::In}, {"pDateTypeID", K::Integer, D::In}, {"pSDate", K::Text, D::In}, {"pSTime", K::Text, D::In}, {"pBookingType", K::Integer, D::In}, {"pArea", K::Integer, D::In}, {"pFrom", K::Text, D::In}, {"pClientCell", K::Text, D::In}, {"pClientEmail", K::Text, D::In}, {"pMessage", K::Text, D::In}, {"pAddress", K::Text, D::In}, {"pStatusID", K::Integer, D::In}}, K::Text},
      {"GetUserBookingRequest", {{"ServerMessage", K::Text, D::Out}}, K::Table},
      {"GetUserBookingHistory", {{"ServerMessage", K::Text, D::Out}}, K::Table},
      {"GetRequestInfo", {{"pRequestID", K::Integer, D::In}, {"ServerMessage", K::Text, D::Out}}, K::Table},
      {"GetCurrentUserKey", {}, K::Text},
      {"sendInvoiceNotification", {{"FilenameAtServer", K::Text, D::In}, {"Stream", K::Stream, D::In}, {"pFileSize", K::LongInteger, D::Out}, {"pEmail", K::Text, D::In}, {"pSMS", K::Text, D::In}, {"pClientName", K::Text, D::In}, {"pSendSMS", K::Boolean, D::In}, {"pSendMail", K::Boolean, D::In}, {"pSendMeCopy", K::Boolean, D::In}, {"pMailMessage", K::Text, D::In}, {"pInvoiceAmount", K::Currency, D::In}, {"pAmountDue", K::Currency, D::In}, {"pClientSystemID", K::Text, D::In}, {"pSystemInvoiceID", K::Text, D::In}, {"pMessage", K::Text, D::In}, {"pRespondAddress", K::Text, D::In}, {"pInvoiceDate", K::Text, D::In}, {"pFrom", K::Text, D::In}, {"pProviderID", K::Integer, D::In}}, K::Text},
      {"SendNotifications", {{"pNotifyType", K::Text, D::In}, {"pSubject", K::Text, D::In}, {"pMessage", K::Text, D::In}, {"pExtraEmail", K::Text, D::In}, {"pExtraCell", K::Text, D::In}, {"pProviderID", K::Integer, D::In}, {"pWarehouseSyncID", K::Text, D::In}, {"pFileName1", K::Text, D::In}, {"pFileName2", K::Text, D::In}, {"pFileName3", K::Text, D::In}, {"pFileName4", K::Text, D::In}, {"pFile1", K::Stream, D::In}, {"pFile2", K::Stream, D::In}, {"pFile3", K::Stream, D::In}, {"pFile4", K::Stream, D::In}}, K::Text},
      {"MyProviderDetails", {{"ServerMessage", K::Text, D::Out}}, K::Table},
      {"MyLinkedBranches", {{"ServerMessage", K::Text, D::Out}}, K::Table},
      {"MyLinkedBranches_V2", {{"pAccessLevel", K::Text, D::In}, {"ServerMessage", K::Text, D::Out}}, K::Table},
      {"ProviderDetails", {{"ServerMessage", K::Text, D::Out}}, K::Table},
      {"ProviderTransHistory", {{"pProviderID", K::Integer, D::In}, {"ServerMessage", K::Text, D::Out}}, K::Table},
      {"ProviderSMSHistory", {{"pProviderID", K::Integer, D::In}, {"ServerMessage", K::Text, D::Out}}, K::Table},
      {"CreateInvoice", {{"pSendNotification", K::Boolean, D::In}, {"pProviderID", K::Integer, D::In}, {"pClientCell", K::Text, D::In}, {"pClientEmail", K::Text, D::In}, {"pClientName", K::Text, D::In}, {"pClientAddress", K::Text, D::In}, {"pClientInvDescription", K::Text, D::In}, {"pInvoiceDate", K::Text, D::In}, {"pClientInvAmount", K::Currency, D::In}}, K::Text},
      {"CreateUpdateProvider", {{"pProvider", K::Integer, D::In}, {"pProviderTypeID", K::Integer, D::In}, {"pProviderName", K::Text, D::In}, {"pProviderEmail", K::Text, D::In}, {"pProviderCell", K::Text, D::In}, {"pProviderWeb", K::Text, D::In}, {"pProviderAddress", K::Text, D::In}, {"pProviderInvoiceMessage", K::Text, D::In}, {"pProviderQuoteInfo", K::Text, D::In}, {"pAreaID", K::Integer, D::In}, {"pAreaOther", K::Text, D::In}, {"pVatNumber", K::Text, D::In}, {"pVATPer", K::Text, D::In}, {"pPCurrency", K::Text, D::In}, {"pVAT", K::Text, D::In}, {"pLiquorLicense", K::Text, D::In}, {"pCoReg", K::Text, D::In}, {"pTandC", K::Text, D::In}, {"pPayNow", K::Boolean, D::In}, {"pShowAccBal", K::Boolean, D::In}, {"pPID", K::Integer, D::Out}}, K::Text},
      {"CreateUpdateProviderUsers", {{"pProvider", K::Integer, D::In}, {"pUserEmail", K::Text, D::In}, {"pUserCell", K::Text, D::In}}, K::Text},
      {"RemoveProviderUsers", {{"pProvider", K::Integer, D::In}, {"pUserID", K::Integer, D::In}, {"pUserEmail", K::Text, D::In}}, K::Text},
      {"Cancel_SyncJob", {{"pWarehouseSyncID", K::Text, D::In}, {"pGUID", K::Text, D::In}, {"pStatus", K::Text, D::Out}, {"pServerResponse", K::Text, D::Out}}, K::Text},
      {"GetWarehouseList", {{"pServerMessage", K::Text, D::Out}}, K::Table},
      {"WarehouseTransactionList", {{"ds", K::Variant, D::In}, {"pProviderID", K::Integer, D::In}, {"pWH_ID", K::Integer, D::In}, {"pTranNumber", K::Text, D::In}, {"pTranRef", K::Text, D::In}, {"pEditCounter", K::Integer, D::In}, {"pTranType", K::Text, D::In}, {"pClientCell", K::Text, D::In}, {"pClientEmail", K::Text, D::In}, {"pTranStatus", K::Text, D::In}, {"pInvoiceHeader", K::Text, D::In}, {"pUnique_ID", K::Text, D::In}, {"pClientID", K::Text, D::In}, {"pSystemID", K::Text, D::In}, {"pImportInvDate", K::DateTime, D::In}, {"pTransactionID", K::Integer, D::Out}, {"pFrom_WH", K::Text, D::In}, {"pTo_WH", K::Text, D::In}, {"pCASH", K::Currency, D::In}, {"pCASH_REF", K::Text, D::In}, {"pCREDITCARD", K::Currency, D::In}, {"pCREDITCARD_REF", K::Text, D::In}, {"pCHEQUE", K::Currency, D::In}, {"pCHEQUE_REF", K::Text, D::In}, {"pVOUCHER", K::Currency, D::In}, {"pVOUCHER_REF", K::Text, D::In}, {"pACCOUNT", K::Currency, D::In}, {"pACCOUNT_REF", K::Text, D::In}, {"pBANKTRANSFER", K::Currency, D::In}, {"pBANKTRANSFER_REF", K::Text, D::In}, {"pSNAPSCAN", K::Currency, D::In}, {"pSNAPSCAN_REF", K::Text, D::In}, {"pZAPPER", K::Currency, D::In}, {"pZAPPER_REF", K::Text, D::In}, {"pROOMCHARGE", K::Currency, D::In}, {"pROOMCHARGE_REF", K::Text, D::In}, {"pCASH_ID", K::Text, D::In}, {"pCREDITCARD_ID", K::Text, D::In}, {"pCHEQUE_ID", K::Text, D::In}, {"pVOUCHER_ID", K::Text, D::In}, {"pACCOUNT_ID", K::Text, D::In}, {"pBANKTRANSFER_ID", K::Text, D::In}, {"pSNAPSCAN_ID", K::Text, D::In}, {"pZAPPER_ID", K::Text, D::In}, {"pROOMCHARGE_ID", K::Text, D::In}, {"pProd_GUID", K::Text, D::In}, {"pClientOrderNum", K::Text, D::In}, {"pSetInvoiceDate", K::Boolean, D::In}, {"pSendInvoice", K::Boolean, D::In}, {"pSendType", K::Text, D::In}, {"pServerVatCalc", K::Boolean, D::In}}, K::Text},
      {"UpdateWHTransactionStatus", {{"pUniqueID", K::Text, D::In}, {"pStatus", K::Text, D::In}, {"pInvHeader", K::Text, D::In}, {"pTranType", K::Text, D::In}, {"pSystemID", K::Text, D::In}, {"pSuccess", K::Boolean, D::Out}}, K::Text},
      {"ClientList", {{"pSearchIndex", K::Integer, D::In}, {"pSearchValue", K::Text, D::In}, {"pProviderID", K::Integer, D::In}, {"ServerMessage", K::Text, D::Out}}, K::Table},
      {"sendSMS", {{"FilenameOnServer", K::Text, D::In}, {"pStream", K::Stream, D::In}, {"pSMSType", K::Text, D::In}, {"pCellNumber", K::Text, D::In}, {"pMessage", K::Text, D::In}, {"pProviderID", K::Integer, D::In}}, K::Text},
      {"ItemSearch", {{"pSearcByName", K::Text, D::In}, {"pSearchByItemCode", K::Text, D::In}, {"pInStockOnly", K::Boolean, D::In}, {"pProviderID", K::Integer, D::In}, {"ServerMessage", K::Text, D::Out}}, K::Table},
      {"ItemSearch_V2", {{"pSearcByName", K::Text, D::In}, {"pSearchByItemCode", K::Text, D::In}, {"pWH_SyncID", K::Text, D::In}, {"pInStockOnly", K::Boolean, D::In}, {"pProviderID", K::Integer, D::In}, {"ServerMessage", K::Text, D::Out}}, K::Table},
      {"ClientTransactions", {{"pClientGUID", K::Text, D::In}, {"pClientName", K::Text, D::In}, {"pClientCell", K::Text, D::In}, {"pClientEmail", K::Text, D::In}, {"pProviderID", K::Integer, D::In}, {"pWHID", K::Text, D::In}, {"ServerMessage", K::Text, D::Out}}, K::Table},
      {"CheckClientVoucher", {{"Value", K::Text, D::In}}, K::JsonObject},
      {"CheckLoyaltyPoints", {{"Value", K::Text, D::In}}, K::JsonObject},
      {"UpdateAddClient", {{"pProviderID", K::Integer, D::In}, {"pWHSyncID", K::Text, D::In}, {"pContact", K::Text, D::In}, {"pAddress", K::Text, D::In}, {"pOther", K::Text, D::In}, {"pClientGUID", K::Text, D::Out}}, K::Text},
  };
  return methods;
}

// Has neither outs nor a result, so the answer is dropped. The call still blocks until the server
// has answered, and a failure still throws.
void TServerMethods1Client::DSServerModuleCreate(const QJsonValue& Sender) {
  // An undefined Sender, such as the lookup of a missing key in a QJsonObject gives, becomes null.
  // The array keeps its one element either way, as the table entry declares one sent parameter.
  Invoke(Methods()[0], {Nullable(Sender)});
}

// Differs from DSServerModuleCreate only in the table entry, and so in the method name that goes
// into the request.
void TServerMethods1Client::DSServerModuleDestroy(const QJsonValue& Sender) {
  Invoke(Methods()[1], {Nullable(Sender)});
}

// The one method here with in-out parameters: the four references are read for the request and
// overwritten from the answer. They must hold meaningful values before the call.
void TServerMethods1Client::IdHTTP1Redirect(const QJsonValue& Sender, QString& dest, int& NumRedirect, bool& Handled, QString& VMethod) {
  // Five values are sent but only four come back, because Sender is an in-parameter.
  const QJsonArray r = Invoke(Methods()[2], {Nullable(Sender), W::Text(dest), W::Integer(NumRedirect), W::Boolean(Handled), W::Text(VMethod)});
  // Positions in the answer count only what is returned, so dest is 0 here although it was element
  // 1 of the request. With no result declared, element 3 is the last one.
  dest = W::ToText(r[0]);
  NumRedirect = W::ToInteger(r[1]);
  Handled = W::ToBoolean(r[2]);
  VMethod = W::ToText(r[3]);
}

// One value goes out and two come back. pMessage is left out of the request, since an out
// parameter is never sent, and whatever the caller had in it is replaced.
QString TServerMethods1Client::ServerCallBack(const QString& pInput, QString& pMessage) {
  const QJsonArray r = Invoke(Methods()[3], {W::Text(pInput)});
  pMessage = W::ToText(r[0]);
  // The return value follows the outs, so with one out it sits at 1.
  return W::ToText(r[1]);
}

// Both dates travel as plain text and are not parsed here, so their format is a matter between the
// caller and the server. pWH_ID is text here, while WarehouseTransactionList takes a parameter of
// the same name as an integer.
QString TServerMethods1Client::TerminalTotals(const QJsonValue& ds, int pProviderID, const QString& pWH_ID, const QString& pStartDate, const QString& pEndDate) {
  const QJsonArray r = Invoke(Methods()[4], {Nullable(ds), W::Integer(pProviderID), W::Text(pWH_ID), W::Text(pStartDate), W::Text(pEndDate)});
  return W::ToText(r[0]);
}

// Takes its whole input as one text. It is sent as a JSON string inside the argument array, not as
// a nested object, and it is not checked for being valid JSON before it goes out.
QString TServerMethods1Client::TerminalTotals_V2(const QString& pJsonInput) {
  const QJsonArray r = Invoke(Methods()[5], {W::Text(pJsonInput)});
  return W::ToText(r[0]);
}

QString TServerMethods1Client::AuthMessage() {
  // The empty braces make an empty argument array, which matches an entry without parameters. The
  // result is then the only element of the answer.
  const QJsonArray r = Invoke(Methods()[6], {});
  return W::ToText(r[0]);
}

// ds is a variant parameter and follows the same rule as an object one: undefined goes as null,
// and other JSON values go unchanged.
QString TServerMethods1Client::TerminalCheckIn(const QJsonValue& ds, int pProviderID, const QString& pWH_ID) {
  const QJsonArray r = Invoke(Methods()[7], {Nullable(ds), W::Integer(pProviderID), W::Text(pWH_ID)});
  return W::ToText(r[0]);
}

// pStream tells an absent stream from an empty one: std::nullopt goes as null, while an empty
// QByteArray is a stream that is present with no bytes. The text result and pStatus are separate
// answers, and both are handed on without being interpreted.
QString TServerMethods1Client::SyncWithWarehouse(const QString& pWarehouseSyncID, const QString& pSystemID, const QString& pSystemVersion, const QString& pDataSetType, const QString& pFileName, const QString& pGUID, const std::optional<QByteArray>& pStream, QString& pStatus) {
  const QJsonArray r = Invoke(Methods()[8], {W::Text(pWarehouseSyncID), W::Text(pSystemID), W::Text(pSystemVersion), W::Text(pDataSetType), W::Text(pFileName), W::Text(pGUID), W::Stream(pStream)});
  pStatus = W::ToText(r[0]);
  return W::ToText(r[1]);
}

// Adds pData just before the stream, which moves pStream from element 6 of the request to element
// 7. The two versions are separate table entries, so a change to one does not carry over to the
// other.
QString TServerMethods1Client::SyncWithWarehouse_V2(const QString& pWarehouseSyncID, const QString& pSystemID, const QString& pSystemVersion, const QString& pDataSetType, const QString& pFileName, const QString& pGUID, const QString& pData, const std::optional<QByteArray>& pStream, QString& pStatus) {
  const QJsonArray r = Invoke(Methods()[9], {W::Text(pWarehouseSyncID), W::Text(pSystemID), W::Text(pSystemVersion), W::Text(pDataSetType), W::Text(pFileName), W::Text(pGUID), W::Text(pData), W::Stream(pStream)});
  pStatus = W::ToText(r[0]);
  return W::ToText(r[1]);
}

// The file comes back inside the answer as a whole and is held in memory, so the endpoint's
// MaxReplyBytes also limits how large an export can be.
QString TServerMethods1Client::Export_CSV_Data(const QString& pType, const QString& pWHID, const QString& pGUID, const QString& pSystemID, QByteArray& pFileStream, qint64& pSize) {
  const QJsonArray r = Invoke(Methods()[10], {W::Text(pType), W::Text(pWHID), W::Text(pGUID), W::Text(pSystemID)});
  // A null stream in the answer becomes an empty byte array, so the caller cannot tell a missing
  // file from an empty one by pFileStream alone.
  pFileStream = W::ToStream(r[0]).value_or(QByteArray());
  // The size is the number the server reports. It is not worked out from pFileStream, nor compared
  // with its length here.
  pSize = W::ToLongInteger(r[1]);
  return W::ToText(r[2]);
}

// Two outs and a result, so the answer has three elements and the return value is at 2. Each call
// asks once; a caller that waits for a job to finish has to repeat it.
QString TServerMethods1Client::Check_SyncJob_Status(const QString& pWarehouseSyncID, const QString& pGUID, QString& pStatus, QString& pServerResponse) {
  const QJsonArray r = Invoke(Methods()[11], {W::Text(pWarehouseSyncID), W::Text(pGUID)});
  pStatus = W::ToText(r[0]);
  pServerResponse = W::ToText(r[1]);
  return W::ToText(r[2]);
}

// pRequestType is passed on as a bare integer. No range is checked on this side, so an unknown
// value is for the server to deal with.
QString TServerMethods1Client::resendActivation(int pRequestType, const QString& pUserName) {
  const QJsonArray r = Invoke(Methods()[12], {W::Integer(pRequestType), W::Text(pUserName)});
  return W::ToText(r[0]);
}

// Mail address and cell number are both always sent. One that does not apply goes as whatever text
// the caller passes, as text arguments have no absent form in this signature.
QString TServerMethods1Client::sendOTPAuth(int pRequestType, const QString& pAuthMail, const QString& pAuthCell, const QString& pMessage) {
  const QJsonArray r = Invoke(Methods()[13], {W::Integer(pRequestType), W::Text(pAuthMail), W::Text(pAuthCell), W::Text(pMessage)});
  return W::ToText(r[0]);
}

QString TServerMethods1Client::requestUserName(const QString& pValue) {
  const QJsonArray r = Invoke(Methods()[14], {W::Text(pValue)});
  return W::ToText(r[0]);
}

// pLinkList may be a null pointer, which goes as null and means that no list was given. A pointer
// to an empty list is a different argument: a list that is present with no entries. The list is
// read only during the call and remains the caller's.
QString TServerMethods1Client::CreateNewAccount(const QString& pSystemOwner, const QString& pUserName, const QString& pPassword, const QString& pPrimaryCell, const QString& pPrimaryEmail, const QStringList* pLinkList) {
  const QJsonArray r = Invoke(Methods()[15], {W::Text(pSystemOwner), W::Text(pUserName), W::Text(pPassword), W::Text(pPrimaryCell), W::Text(pPrimaryEmail), W::StringList(pLinkList)});
  return W::ToText(r[0]);
}

QString TServerMethods1Client::CreateNewAccount_V2(const QString& pSystemOwner, const QString& pUserName, const QString& pPassword, const QString& pPrimaryCell, const QString& pPrimaryEmail, const QStringList* pLinkList) {
  // Same arguments in the same order as CreateNewAccount. Only the table position differs, so the
  // method name in the request is what selects the other version at the server.
  const QJsonArray r = Invoke(Methods()[16], {W::Text(pSystemOwner), W::Text(pUserName), W::Text(pPassword), W::Text(pPrimaryCell), W::Text(pPrimaryEmail), W::StringList(pLinkList)});
  return W::ToText(r[0]);
}

// Both arguments are text, so swapping them would still pass a check of kinds and fail only in
// meaning. The order here has to stay that of the table entry: the password first, then pOTP.
QString TServerMethods1Client::ResetPassword(const QString& pPassword, const QString& pOTP) {
  const QJsonArray r = Invoke(Methods()[17], {W::Text(pPassword), W::Text(pOTP)});
  return W::ToText(r[0]);
}

// pQuoteInfo is assigned whether the result is true or false, so the caller's earlier text is gone
// in both cases once the call has succeeded.
bool TServerMethods1Client::GetProviderQuoteInfo(int pProviderID, QString& pQuoteInfo) {
  const QJsonArray r = Invoke(Methods()[18], {W::Integer(pProviderID)});
  pQuoteInfo = W::ToText(r[0]);
  return W::ToBoolean(r[1]);
}

// Thirteen in-parameters of mixed kinds and no outs, so the result is the first and only element
// of the answer. Date and time go as two separate texts, not as one date-time value.
QString TServerMethods1Client::SubmitBookingRequest(int pRequestID, int pProviderID, int pDateTypeID, const QString& pSDate, const QString& pSTime, int pBookingType, int pArea, const QString& pFrom, const QString& pClientCell, const QString& pClientEmail, const QString& pMessage, const QString& pAddress, int pStatusID) {
  const QJsonArray r = Invoke(Methods()[19], {W::Integer(pRequestID), W::Integer(pProviderID), W::Integer(pDateTypeID), W::Text(pSDate), W::Text(pSTime), W::Integer(pBookingType), W::Integer(pArea), W::Text(pFrom), W::Text(pClientCell), W::Text(pClientEmail), W::Text(pMessage), W::Text(pAddress), W::Integer(pStatusID)});
  return W::ToText(r[0]);
}

// Sends no arguments. What sets one caller's request apart from another's is the credentials that
// the connection adds to each call.
ServerTable TServerMethods1Client::GetUserBookingRequest(QString& ServerMessage) {
  const QJsonArray r = Invoke(Methods()[20], {});
  ServerMessage = W::ToText(r[0]);
  // The table is the method's result and so comes after the message. It is returned by value and
  // stays usable after the next call.
  return W::ToTable(r[1]);
}

ServerTable TServerMethods1Client::GetUserBookingHistory(QString& ServerMessage) {
  const QJsonArray r = Invoke(Methods()[21], {});
  ServerMessage = W::ToText(r[0]);
  return W::ToTable(r[1]);
}

// The result is a table even though a single request is asked for, so the caller should look at
// RecordCount before reading a row.
ServerTable TServerMethods1Client::GetRequestInfo(int pRequestID, QString& ServerMessage) {
  const QJsonArray r = Invoke(Methods()[22], {W::Integer(pRequestID)});
  ServerMessage = W::ToText(r[0]);
  return W::ToTable(r[1]);
}

// Takes no user argument, so the answer can depend only on the account whose credentials the
// connection carries. A proxy on another connection may get a different key.
QString TServerMethods1Client::GetCurrentUserKey() {
  const QJsonArray r = Invoke(Methods()[23], {});
  return W::ToText(r[0]);
}

// pFileSize is an out parameter declared third, between the stream and pEmail. The table lists 19
// parameters, but the request has 18 elements.
QString TServerMethods1Client::sendInvoiceNotification(const QString& FilenameAtServer, const std::optional<QByteArray>& Stream, qint64& pFileSize, const QString& pEmail, const QString& pSMS, const QString& pClientName, bool pSendSMS, bool pSendMail, bool pSendMeCopy, const QString& pMailMessage, platform::Currency pInvoiceAmount, platform::Currency pAmountDue, const QString& pClientSystemID, const QString& pSystemInvoiceID, const QString& pMessage, const QString& pRespondAddress, const QString& pInvoiceDate, const QString& pFrom, int pProviderID) {
  // pEmail follows the stream directly because pFileSize is skipped. Sending a placeholder for it
  // would shift the remaining arguments by one place. The two amounts go as decimal text, which
  // keeps them exact where a binary floating-point number might not.
  const QJsonArray r = Invoke(Methods()[24], {W::Text(FilenameAtServer), W::Stream(Stream), W::Text(pEmail), W::Text(pSMS), W::Text(pClientName), W::Boolean(pSendSMS), W::Boolean(pSendMail), W::Boolean(pSendMeCopy), W::Text(pMailMessage), W::Currency(pInvoiceAmount), W::Currency(pAmountDue), W::Text(pClientSystemID), W::Text(pSystemInvoiceID), W::Text(pMessage), W::Text(pRespondAddress), W::Text(pInvoiceDate), W::Text(pFrom), W::Integer(pProviderID)});
  // First in the answer although third in the declaration, because it is the only out.
  pFileSize = W::ToLongInteger(r[0]);
  return W::ToText(r[1]);
}

// The file names and the files are two separate groups of four, matched by number: pFileName1
// belongs with pFile1. An unused slot still has to be sent, with std::nullopt for the file, so
// that the array keeps its 15 elements.
QString TServerMethods1Client::SendNotifications(const QString& pNotifyType, const QString& pSubject, const QString& pMessage, const QString& pExtraEmail, const QString& pExtraCell, int pProviderID, const QString& pWarehouseSyncID, const QString& pFileName1, const QString& pFileName2, const QString& pFileName3, const QString& pFileName4, const std::optional<QByteArray>& pFile1, const std::optional<QByteArray>& pFile2, const std::optional<QByteArray>& pFile3, const std::optional<QByteArray>& pFile4) {
  const QJsonArray r = Invoke(Methods()[25], {W::Text(pNotifyType), W::Text(pSubject), W::Text(pMessage), W::Text(pExtraEmail), W::Text(pExtraCell), W::Integer(pProviderID), W::Text(pWarehouseSyncID), W::Text(pFileName1), W::Text(pFileName2), W::Text(pFileName3), W::Text(pFileName4), W::Stream(pFile1), W::Stream(pFile2), W::Stream(pFile3), W::Stream(pFile4)});
  return W::ToText(r[0]);
}

// MyProviderDetails and ProviderDetails have the same parameters and the same result kind, so
// nothing but the table position keeps them apart. A wrong index here would not show up as an
// error of shape.
ServerTable TServerMethods1Client::MyProviderDetails(QString& ServerMessage) {
  const QJsonArray r = Invoke(Methods()[26], {});
  ServerMessage = W::ToText(r[0]);
  return W::ToTable(r[1]);
}

ServerTable TServerMethods1Client::MyLinkedBranches(QString& ServerMessage) {
  const QJsonArray r = Invoke(Methods()[27], {});
  ServerMessage = W::ToText(r[0]);
  return W::ToTable(r[1]);
}

// Unlike MyLinkedBranches, this version sends one argument. That does not move anything in the
// answer: the message stays at 0 and the table at 1.
ServerTable TServerMethods1Client::MyLinkedBranches_V2(const QString& pAccessLevel, QString& ServerMessage) {
  const QJsonArray r = Invoke(Methods()[28], {W::Text(pAccessLevel)});
  ServerMessage = W::ToText(r[0]);
  return W::ToTable(r[1]);
}

ServerTable TServerMethods1Client::ProviderDetails(QString& ServerMessage) {
  const QJsonArray r = Invoke(Methods()[29], {});
  ServerMessage = W::ToText(r[0]);
  return W::ToTable(r[1]);
}

// Shares its shape with ProviderSMSHistory, its neighbour in the table. The positions 30 and 31
// alone decide which history is fetched.
ServerTable TServerMethods1Client::ProviderTransHistory(int pProviderID, QString& ServerMessage) {
  const QJsonArray r = Invoke(Methods()[30], {W::Integer(pProviderID)});
  ServerMessage = W::ToText(r[0]);
  return W::ToTable(r[1]);
}

ServerTable TServerMethods1Client::ProviderSMSHistory(int pProviderID, QString& ServerMessage) {
  const QJsonArray r = Invoke(Methods()[31], {W::Integer(pProviderID)});
  ServerMessage = W::ToText(r[0]);
  return W::ToTable(r[1]);
}

// pInvoiceDate goes as text, whereas pImportInvDate of WarehouseTransactionList is a day count, so
// a date cannot be handed from one to the other without converting it.
QString TServerMethods1Client::CreateInvoice(bool pSendNotification, int pProviderID, const QString& pClientCell, const QString& pClientEmail, const QString& pClientName, const QString& pClientAddress, const QString& pClientInvDescription, const QString& pInvoiceDate, platform::Currency pClientInvAmount) {
  const QJsonArray r = Invoke(Methods()[32], {W::Boolean(pSendNotification), W::Integer(pProviderID), W::Text(pClientCell), W::Text(pClientEmail), W::Text(pClientName), W::Text(pClientAddress), W::Text(pClientInvDescription), W::Text(pInvoiceDate), W::Currency(pClientInvAmount)});
  return W::ToText(r[0]);
}

// pProvider is sent and pPID comes back, as two independent values: the number passed in is not
// changed. pVATPer and pVAT are text parameters, so no number is parsed or rounded on this side.
QString TServerMethods1Client::CreateUpdateProvider(int pProvider, int pProviderTypeID, const QString& pProviderName, const QString& pProviderEmail, const QString& pProviderCell, const QString& pProviderWeb, const QString& pProviderAddress, const QString& pProviderInvoiceMessage, const QString& pProviderQuoteInfo, int pAreaID, const QString& pAreaOther, const QString& pVatNumber, const QString& pVATPer, const QString& pPCurrency, const QString& pVAT, const QString& pLiquorLicense, const QString& pCoReg, const QString& pTandC, bool pPayNow, bool pShowAccBal, int& pPID) {
  // Twenty of the 21 declared parameters are sent; the last one, pPID, is the out.
  const QJsonArray r = Invoke(Methods()[33], {W::Integer(pProvider), W::Integer(pProviderTypeID), W::Text(pProviderName), W::Text(pProviderEmail), W::Text(pProviderCell), W::Text(pProviderWeb), W::Text(pProviderAddress), W::Text(pProviderInvoiceMessage), W::Text(pProviderQuoteInfo), W::Integer(pAreaID), W::Text(pAreaOther), W::Text(pVatNumber), W::Text(pVATPer), W::Text(pPCurrency), W::Text(pVAT), W::Text(pLiquorLicense), W::Text(pCoReg), W::Text(pTandC), W::Boolean(pPayNow), W::Boolean(pShowAccBal)});
  pPID = W::ToInteger(r[0]);
  return W::ToText(r[1]);
}

QString TServerMethods1Client::CreateUpdateProviderUsers(int pProvider, const QString& pUserEmail, const QString& pUserCell) {
  const QJsonArray r = Invoke(Methods()[34], {W::Integer(pProvider), W::Text(pUserEmail), W::Text(pUserCell)});
  return W::ToText(r[0]);
}

// Sends both the user's number and the e-mail address. Whether the two belong to the same user is
// not checked here.
QString TServerMethods1Client::RemoveProviderUsers(int pProvider, int pUserID, const QString& pUserEmail) {
  const QJsonArray r = Invoke(Methods()[35], {W::Integer(pProvider), W::Integer(pUserID), W::Text(pUserEmail)});
  return W::ToText(r[0]);
}

// Has the same parameters and answer as Check_SyncJob_Status, so only the index separates asking
// about a job from cancelling it. Take care when copying one of them to make the other.
QString TServerMethods1Client::Cancel_SyncJob(const QString& pWarehouseSyncID, const QString& pGUID, QString& pStatus, QString& pServerResponse) {
  const QJsonArray r = Invoke(Methods()[36], {W::Text(pWarehouseSyncID), W::Text(pGUID)});
  pStatus = W::ToText(r[0]);
  pServerResponse = W::ToText(r[1]);
  return W::ToText(r[2]);
}

// The out parameter is called pServerMessage here and ServerMessage in the other methods that
// return a table. That makes no difference to this typed call, but a by-name lookup through
// ServerMethodDataSet has to use the spelling in the table.
ServerTable TServerMethods1Client::GetWarehouseList(QString& pServerMessage) {
  const QJsonArray r = Invoke(Methods()[37], {});
  pServerMessage = W::ToText(r[0]);
  return W::ToTable(r[1]);
}

// Declares 51 parameters, of which 50 are sent. Nine kinds of payment each have an amount and a
// _REF text side by side, and their _ID texts follow later as a separate block in the same order.
// A new kind of payment would need an entry in both places, in the table and in this signature
// alike.
QString TServerMethods1Client::WarehouseTransactionList(const QJsonValue& ds, int pProviderID, int pWH_ID, const QString& pTranNumber, const QString& pTranRef, int pEditCounter, const QString& pTranType, const QString& pClientCell, const QString& pClientEmail, const QString& pTranStatus, const QString& pInvoiceHeader, const QString& pUnique_ID, const QString& pClientID, const QString& pSystemID, double pImportInvDate, int& pTransactionID, const QString& pFrom_WH, const QString& pTo_WH, platform::Currency pCASH, const QString& pCASH_REF, platform::Currency pCREDITCARD, const QString& pCREDITCARD_REF, platform::Currency pCHEQUE, const QString& pCHEQUE_REF, platform::Currency pVOUCHER, const QString& pVOUCHER_REF, platform::Currency pACCOUNT, const QString& pACCOUNT_REF, platform::Currency pBANKTRANSFER, const QString& pBANKTRANSFER_REF, platform::Currency pSNAPSCAN, const QString& pSNAPSCAN_REF, platform::Currency pZAPPER, const QString& pZAPPER_REF, platform::Currency pROOMCHARGE, const QString& pROOMCHARGE_REF, const QString& pCASH_ID, const QString& pCREDITCARD_ID, const QString& pCHEQUE_ID, const QString& pVOUCHER_ID, const QString& pACCOUNT_ID, const QString& pBANKTRANSFER_ID, const QString& pSNAPSCAN_ID, const QString& pZAPPER_ID, const QString& pROOMCHARGE_ID, const QString& pProd_GUID, const QString& pClientOrderNum, bool pSetInvoiceDate, bool pSendInvoice, const QString& pSendType, bool pServerVatCalc) {
  // pTransactionID is declared between pImportInvDate and pFrom_WH but is an out, so pFrom_WH
  // follows the date directly, as element 15. The date is a count of days with a fraction: a value
  // of 2.25 is two days and six hours after the count's start.
  const QJsonArray r = Invoke(Methods()[38], {Nullable(ds), W::Integer(pProviderID), W::Integer(pWH_ID), W::Text(pTranNumber), W::Text(pTranRef), W::Integer(pEditCounter), W::Text(pTranType), W::Text(pClientCell), W::Text(pClientEmail), W::Text(pTranStatus), W::Text(pInvoiceHeader), W::Text(pUnique_ID), W::Text(pClientID), W::Text(pSystemID), W::DateTime(pImportInvDate), W::Text(pFrom_WH), W::Text(pTo_WH), W::Currency(pCASH), W::Text(pCASH_REF), W::Currency(pCREDITCARD), W::Text(pCREDITCARD_REF), W::Currency(pCHEQUE), W::Text(pCHEQUE_REF), W::Currency(pVOUCHER), W::Text(pVOUCHER_REF), W::Currency(pACCOUNT), W::Text(pACCOUNT_REF), W::Currency(pBANKTRANSFER), W::Text(pBANKTRANSFER_REF), W::Currency(pSNAPSCAN), W::Text(pSNAPSCAN_REF), W::Currency(pZAPPER), W::Text(pZAPPER_REF), W::Currency(pROOMCHARGE), W::Text(pROOMCHARGE_REF), W::Text(pCASH_ID), W::Text(pCREDITCARD_ID), W::Text(pCHEQUE_ID), W::Text(pVOUCHER_ID), W::Text(pACCOUNT_ID), W::Text(pBANKTRANSFER_ID), W::Text(pSNAPSCAN_ID), W::Text(pZAPPER_ID), W::Text(pROOMCHARGE_ID), W::Text(pProd_GUID), W::Text(pClientOrderNum), W::Boolean(pSetInvoiceDate), W::Boolean(pSendInvoice), W::Text(pSendType), W::Boolean(pServerVatCalc)});
  pTransactionID = W::ToInteger(r[0]);
  return W::ToText(r[1]);
}

// There are two ways to learn that an update did not go through. A failed call throws, while a
// call that was answered can still set pSuccess to false, so the caller has to look at both.
QString TServerMethods1Client::UpdateWHTransactionStatus(const QString& pUniqueID, const QString& pStatus, const QString& pInvHeader, const QString& pTranType, const QString& pSystemID, bool& pSuccess) {
  const QJsonArray r = Invoke(Methods()[39], {W::Text(pUniqueID), W::Text(pStatus), W::Text(pInvHeader), W::Text(pTranType), W::Text(pSystemID)});
  pSuccess = W::ToBoolean(r[0]);
  return W::ToText(r[1]);
}

// pSearchIndex and pProviderID are both integers on either side of the search text. Exchanging
// them would go unnoticed by the checks of kind.
ServerTable TServerMethods1Client::ClientList(int pSearchIndex, const QString& pSearchValue, int pProviderID, QString& ServerMessage) {
  const QJsonArray r = Invoke(Methods()[40], {W::Integer(pSearchIndex), W::Text(pSearchValue), W::Integer(pProviderID)});
  ServerMessage = W::ToText(r[0]);
  return W::ToTable(r[1]);
}

// The stream is optional, so a message without an attachment passes std::nullopt and the second
// element goes as null. It must not be left out, or pSMSType would arrive in its place.
QString TServerMethods1Client::sendSMS(const QString& FilenameOnServer, const std::optional<QByteArray>& pStream, const QString& pSMSType, const QString& pCellNumber, const QString& pMessage, int pProviderID) {
  const QJsonArray r = Invoke(Methods()[41], {W::Text(FilenameOnServer), W::Stream(pStream), W::Text(pSMSType), W::Text(pCellNumber), W::Text(pMessage), W::Integer(pProviderID)});
  return W::ToText(r[0]);
}

// The parameter name pSearcByName is spelled the same way in the table. Arguments travel by
// position, so the spelling never reaches the server from here, but code that binds parameters by
// name has to use it exactly.
ServerTable TServerMethods1Client::ItemSearch(const QString& pSearcByName, const QString& pSearchByItemCode, bool pInStockOnly, int pProviderID, QString& ServerMessage) {
  const QJsonArray r = Invoke(Methods()[42], {W::Text(pSearcByName), W::Text(pSearchByItemCode), W::Boolean(pInStockOnly), W::Integer(pProviderID)});
  ServerMessage = W::ToText(r[0]);
  return W::ToTable(r[1]);
}

// pWH_SyncID is inserted as the third argument, not added at the end, so pInStockOnly and
// pProviderID each move one place compared with ItemSearch.
ServerTable TServerMethods1Client::ItemSearch_V2(const QString& pSearcByName, const QString& pSearchByItemCode, const QString& pWH_SyncID, bool pInStockOnly, int pProviderID, QString& ServerMessage) {
  const QJsonArray r = Invoke(Methods()[43], {W::Text(pSearcByName), W::Text(pSearchByItemCode), W::Text(pWH_SyncID), W::Boolean(pInStockOnly), W::Integer(pProviderID)});
  ServerMessage = W::ToText(r[0]);
  return W::ToTable(r[1]);
}

// The four client fields are sent together, and an empty one is still sent as text. How they
// combine in the search is decided by the server.
ServerTable TServerMethods1Client::ClientTransactions(const QString& pClientGUID, const QString& pClientName, const QString& pClientCell, const QString& pClientEmail, int pProviderID, const QString& pWHID, QString& ServerMessage) {
  const QJsonArray r = Invoke(Methods()[44], {W::Text(pClientGUID), W::Text(pClientName), W::Text(pClientCell), W::Text(pClientEmail), W::Integer(pProviderID), W::Text(pWHID)});
  ServerMessage = W::ToText(r[0]);
  return W::ToTable(r[1]);
}

// The answer is a JSON object that is passed on as it is. Its keys are not checked here, so a
// caller should allow for a missing one, for which QJsonObject::value gives an undefined value.
QJsonObject TServerMethods1Client::CheckClientVoucher(const QString& Value) {
  const QJsonArray r = Invoke(Methods()[45], {W::Text(Value)});
  return W::ToJsonObject(r[0]);
}

QJsonObject TServerMethods1Client::CheckLoyaltyPoints(const QString& Value) {
  // Position 46 differs by one from CheckClientVoucher, which has the same argument and result
  // kinds, so a mix-up of the two would still be answered with an object.
  const QJsonArray r = Invoke(Methods()[46], {W::Text(Value)});
  return W::ToJsonObject(r[0]);
}

// pClientGUID is only an out: a GUID the caller already holds is not sent, and the variable is
// overwritten with the one in the answer. This entry is the last of the table, so a method added
// after it takes position 48.
QString TServerMethods1Client::UpdateAddClient(int pProviderID, const QString& pWHSyncID, const QString& pContact, const QString& pAddress, const QString& pOther, QString& pClientGUID) {
  const QJsonArray r = Invoke(Methods()[47], {W::Integer(pProviderID), W::Text(pWHSyncID), W::Text(pContact), W::Text(pAddress), W::Text(pOther)});
  pClientGUID = W::ToText(r[0]);
  return W::ToText(r[1]);
}

}  // namespace ServerProxyU
