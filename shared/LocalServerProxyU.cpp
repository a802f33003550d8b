/*
 * Turns typed C++ calls into calls on the server class and unpacks the replies. Each method picks
 * its entry of Methods() by position, passes the In arguments in declared order and reads the
 * reply array: first the Out parameters in declared order, then the result as the last element.
 * The table, the index, the argument list and the reply positions must therefore change together;
 * the compiler checks none of this. Out arguments are assigned only after Invoke returns, so they
 * keep their old values if it throws.
 */
#include "shared/LocalServerProxyU.h"

namespace LocalServerProxyU {

namespace W = ServerMethodWire;
using K = TParamKind;
using D = TParamDir;

namespace {

// An object or variant argument that is absent goes as null.
QJsonValue Nullable(const QJsonValue& value) { return value.isUndefined() ? QJsonValue(QJsonValue::Null) : value; }

}  // namespace

TServerMethods1Client::TServerMethods1Client(const ServerMethodClient* ADBXConnection)
    : TDSAdminClient(ADBXConnection, QStringLiteral("TServerMethods1")) {}

// Built once, on the first call, and shared by all clients. The methods below use fixed positions,
// so an entry inserted in the middle shifts every later one; a new method belongs at the end.
const QList<TServerMethodInfo>& TServerMethods1Client::Methods() {
  static const QList<TServerMethodInfo> methods = {
      {"DataModuleCreate", {{"Sender", K::Object, D::In}}, K::None},
      {"ItemSearch", {{"pPassword", K::Text, D::In}, {"pWHID", K::Text, D::In}, {"pUserID", K::Integer, D::In}, {"pSearcByName", K::Text, D::In}, {"pSearchByItemCode", K::Text, D::In}, {"pInStockOnly", K::Boolean, D::In}, {"pProviderID", K::Integer, D::In}, {"ServerMessage", K::Text, D::Out}}, K::Table},
      {"GetWarehouseID", {}, K::Text},
      {"Import_POS_File", {{"pFileName", K::Text, D::In}, {"pTNumber", K::Text, D::In}, {"pUserID", K::Integer, D::In}, {"pRef", K::Text, D::Out}}, K::Text},
      {"Extract_POS_Transaction", {{"pTempFile", K::Text, D::In}, {"pRef1", K::Text, D::In}}, K::Boolean},
      {"EchoString", {{"Value", K::Text, D::In}}, K::Text},
      {"ReverseString", {{"Value", K::Text, D::In}}, K::Text},
      {"Upload_CSV_Data", {{"pPassword", K::Text, D::In}, {"pDataSetType", K::Text, D::In}, {"pFileName", K::Text, D::In}, {"pWHID", K::Text, D::In}, {"pType", K::Text, D::In}, {"pStream", K::Stream, D::In}, {"pGoodsEnter", K::Boolean, D::In}, {"pGoodsRef", K::Text, D::In}, {"pGRVVAT", K::Text, D::In}, {"pUserID", K::Integer, D::In}, {"pRef", K::Text, D::Out}}, K::Text},
      {"Print_Label_Text", {{"pPassword", K::Text, D::In}, {"pJsonString", K::Text, D::In}}, K::Text},
      {"Print_DLL_Orders", {{"pPassword", K::Text, D::In}, {"PreviewFlag", K::Boolean, D::In}, {"ResendFlag", K::Boolean, D::In}, {"ResendFlag_Cancel", K::Boolean, D::In}, {"pPrinter", K::Text, D::In}, {"pServerTableNum", K::Text, D::In}, {"pGet_POS_Location", K::Text, D::In}, {"pServerName", K::Text, D::In}, {"pTableTime", K::DateTime, D::In}, {"pTableDate", K::DateTime, D::In}, {"popentable_ID_Var", K::Integer, D::In}, {"pRow", K::Integer, D::In}, {"pPatron", K::Integer, D::In}, {"Stream_Order_Box", K::Stream, D::In}, {"Stream_Confirmed_Box", K::Stream, D::In}, {"pMessage", K::Text, D::Out}}, K::Text},
      {"Print_DLL_App_Receipt", {{"pPassword", K::Text, D::In}, {"PreviewFlag", K::Boolean, D::In}, {"pClientName", K::Text, D::In}, {"pSlipAddress", K::Text, D::In}, {"pClientAddress", K::Text, D::In}, {"pInvoiceDate", K::Text, D::In}, {"pOrderItems", K::Text, D::In}, {"pTotals", K::Text, D::In}, {"pSummary", K::Text, D::In}}, K::Text},
      {"Export_CSV_Data", {{"pPassword", K::Text, D::In}, {"pType", K::Text, D::In}, {"pWHID", K::Text, D::In}, {"pFileStream", K::Stream, D::Out}, {"pSize", K::LongInteger, D::Out}, {"pUserID", K::Integer, D::In}}, K::Text},
      {"GetUsersInfo", {{"pPassword", K::Text, D::In}, {"pWHID", K::Text, D::In}, {"ServerMessage", K::Text, D::Out}}, K::Variant},
      {"SyncExportData", {{"pMessage", K::Text, D::Out}, {"pPassword", K::Text, D::In}, {"pWHID", K::Text, D::In}, {"pUserID", K::Integer, D::In}, {"pFileStream", K::Stream, D::Out}, {"pSize", K::LongInteger, D::Out}}, K::Boolean},
      {"Get_KDS_Order", {{"pRequest", K::Text, D::In}}, K::Text},
  };
  return methods;
}

// The entry has no result (K::None), so the reply is not looked at. An undefined Sender is sent as
// null, because the argument keeps its place in the list.
void TServerMethods1Client::DataModuleCreate(const QJsonValue& Sender) {
  Invoke(Methods()[0], {Nullable(Sender)});
}

// Eight parameters are declared but seven are sent: ServerMessage is Out and comes back as r[0],
// which moves the table to r[1].
ServerTable TServerMethods1Client::ItemSearch(const QString& pPassword, const QString& pWHID, int pUserID, const QString& pSearcByName, const QString& pSearchByItemCode, bool pInStockOnly, int pProviderID, QString& ServerMessage) {
  const QJsonArray r = Invoke(Methods()[1], {W::Text(pPassword), W::Text(pWHID), W::Integer(pUserID), W::Text(pSearcByName), W::Text(pSearchByItemCode), W::Boolean(pInStockOnly), W::Integer(pProviderID)});
  ServerMessage = W::ToText(r[0]);
  return W::ToTable(r[1]);
}

// With neither In nor Out parameters, the list is empty and the result is r[0].
QString TServerMethods1Client::GetWarehouseID() {
  const QJsonArray r = Invoke(Methods()[2], {});
  return W::ToText(r[0]);
}

// pRef is the one Out parameter, so it takes r[0] and the returned text is r[1].
QString TServerMethods1Client::Import_POS_File(const QString& pFileName, const QString& pTNumber, int pUserID, QString& pRef) {
  const QJsonArray r = Invoke(Methods()[3], {W::Text(pFileName), W::Text(pTNumber), W::Integer(pUserID)});
  pRef = W::ToText(r[0]);
  return W::ToText(r[1]);
}

bool TServerMethods1Client::Extract_POS_Transaction(const QString& pTempFile, const QString& pRef1) {
  const QJsonArray r = Invoke(Methods()[4], {W::Text(pTempFile), W::Text(pRef1)});
  return W::ToBoolean(r[0]);
}

QString TServerMethods1Client::EchoString(const QString& Value) {
  const QJsonArray r = Invoke(Methods()[5], {W::Text(Value)});
  return W::ToText(r[0]);
}

QString TServerMethods1Client::ReverseString(const QString& Value) {
  const QJsonArray r = Invoke(Methods()[6], {W::Text(Value)});
  return W::ToText(r[0]);
}

// The stream stays optional up to W::Stream, so an absent stream and an empty one arrive there as
// different values. Ten In arguments go out; pRef, declared last, comes back first.
QString TServerMethods1Client::Upload_CSV_Data(const QString& pPassword, const QString& pDataSetType, const QString& pFileName, const QString& pWHID, const QString& pType, const std::optional<QByteArray>& pStream, bool pGoodsEnter, const QString& pGoodsRef, const QString& pGRVVAT, int pUserID, QString& pRef) {
  const QJsonArray r = Invoke(Methods()[7], {W::Text(pPassword), W::Text(pDataSetType), W::Text(pFileName), W::Text(pWHID), W::Text(pType), W::Stream(pStream), W::Boolean(pGoodsEnter), W::Text(pGoodsRef), W::Text(pGRVVAT), W::Integer(pUserID)});
  pRef = W::ToText(r[0]);
  return W::ToText(r[1]);
}

// The JSON travels as one plain text argument; it is neither parsed nor checked here.
QString TServerMethods1Client::Print_Label_Text(const QString& pPassword, const QString& pJsonString) {
  const QJsonArray r = Invoke(Methods()[8], {W::Text(pPassword), W::Text(pJsonString)});
  return W::ToText(r[0]);
}

// The time comes before the date, and both are doubles, so swapping them still compiles. The same
// holds for the three flags in a row and for the two streams, the order box first and the
// confirmed box second.
QString TServerMethods1Client::Print_DLL_Orders(const QString& pPassword, bool PreviewFlag, bool ResendFlag, bool ResendFlag_Cancel, const QString& pPrinter, const QString& pServerTableNum, const QString& pGet_POS_Location, const QString& pServerName, double pTableTime, double pTableDate, int popentable_ID_Var, int pRow, int pPatron, const std::optional<QByteArray>& Stream_Order_Box, const std::optional<QByteArray>& Stream_Confirmed_Box, QString& pMessage) {
  const QJsonArray r = Invoke(Methods()[9], {W::Text(pPassword), W::Boolean(PreviewFlag), W::Boolean(ResendFlag), W::Boolean(ResendFlag_Cancel), W::Text(pPrinter), W::Text(pServerTableNum), W::Text(pGet_POS_Location), W::Text(pServerName), W::DateTime(pTableTime), W::DateTime(pTableDate), W::Integer(popentable_ID_Var), W::Integer(pRow), W::Integer(pPatron), W::Stream(Stream_Order_Box), W::Stream(Stream_Confirmed_Box)});
  pMessage = W::ToText(r[0]);
  return W::ToText(r[1]);
}

// pInvoiceDate goes as text in whatever form the caller gives it, unlike the DateTime numbers of
// Print_DLL_Orders.
QString TServerMethods1Client::Print_DLL_App_Receipt(const QString& pPassword, bool PreviewFlag, const QString& pClientName, const QString& pSlipAddress, const QString& pClientAddress, const QString& pInvoiceDate, const QString& pOrderItems, const QString& pTotals, const QString& pSummary) {
  const QJsonArray r = Invoke(Methods()[10], {W::Text(pPassword), W::Boolean(PreviewFlag), W::Text(pClientName), W::Text(pSlipAddress), W::Text(pClientAddress), W::Text(pInvoiceDate), W::Text(pOrderItems), W::Text(pTotals), W::Text(pSummary)});
  return W::ToText(r[0]);
}

// The Out parameters stand between the In ones: pFileStream and pSize are declared before pUserID,
// yet pUserID is simply the fourth value sent. The reply holds the stream, the size and then the
// result text.
QString TServerMethods1Client::Export_CSV_Data(const QString& pPassword, const QString& pType, const QString& pWHID, QByteArray& pFileStream, qint64& pSize, int pUserID) {
  const QJsonArray r = Invoke(Methods()[11], {W::Text(pPassword), W::Text(pType), W::Text(pWHID), W::Integer(pUserID)});
  // A null stream becomes an empty array, so the caller cannot tell it from an empty file by the
  // bytes alone; what pFileStream held before is replaced either way.
  pFileStream = W::ToStream(r[0]).value_or(QByteArray());
  pSize = W::ToLongInteger(r[1]);
  return W::ToText(r[2]);
}

// The result is a variant, so r[1] is passed on as raw JSON with no conversion; a caller has to
// check for null before treating it as an array.
QJsonValue TServerMethods1Client::GetUsersInfo(const QString& pPassword, const QString& pWHID, QString& ServerMessage) {
  const QJsonArray r = Invoke(Methods()[12], {W::Text(pPassword), W::Text(pWHID)});
  ServerMessage = W::ToText(r[0]);
  return r[1];
}

// pMessage is declared first but is Out, so the arguments sent start with the password. Three Out
// values fill r[0] to r[2], which leaves the success flag at r[3].
bool TServerMethods1Client::SyncExportData(QString& pMessage, const QString& pPassword, const QString& pWHID, int pUserID, QByteArray& pFileStream, qint64& pSize) {
  const QJsonArray r = Invoke(Methods()[13], {W::Text(pPassword), W::Text(pWHID), W::Integer(pUserID)});
  pMessage = W::ToText(r[0]);
  pFileStream = W::ToStream(r[1]).value_or(QByteArray());
  pSize = W::ToLongInteger(r[2]);
  return W::ToBoolean(r[3]);
}

// Uses the last entry of the table, position 14 of 15 entries counted from 0.
QString TServerMethods1Client::Get_KDS_Order(const QString& pRequest) {
  const QJsonArray r = Invoke(Methods()[14], {W::Text(pRequest)});
  return W::ToText(r[0]);
}

}  // namespace LocalServerProxyU
