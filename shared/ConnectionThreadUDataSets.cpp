// The request thread's data-set requests: server methods reached by name and data providers the cloud
// server publishes, whose rows stay in the thread's client data sets for the completion callback.
#include "shared/ConnectionThreadU.h"
#include "shared/ServerProxyU.h"

namespace {

// The part before the dot in a server method's full name: ServerMethod("ClientList") asks for
// "TServerMethods1.ClientList".
const QString kServerClass = QStringLiteral("TServerMethods1");
const QString kNoData = QStringLiteral("No data");

// Only a JSON string counts as text; a null, a number or an undefined value gives an empty reply
// and does not fail the request.
QString OutText(const ServerMethodDataSet& method, const QString& name) {
  const QJsonValue value = method.OutParam(name);
  return value.isString() ? value.toString() : QString();
}

}  // namespace

// The method comes back unopened, so that the caller can set its parameters before Open and take
// the table after it. It is given a plain pointer to the thread's channel, so fSQLConnection has
// to stay in place while the method is in use.
ServerMethodDataSet TLoadThread::ServerMethod(const QString& pMethodName) const {
  ServerMethodDataSet method(fSQLConnection.get(), &ServerProxyU::TServerMethods1Client::Methods());
  method.ServerMethodName = kServerClass + QLatin1Char('.') + pMethodName;
  return method;
}

// Unlike ServerMethod, which relies on the proxy's fixed method table, this describes the provider
// at run time from the caller's parameters and opens it under that description. A blank provider
// name is refused before anything is sent.
ServerTable TLoadThread::OpenProvider(const QString& pProviderName, const TProviderParams& pParams,
                                      const QString& pIntName, int pIntValue) const {
  if (pProviderName.trimmed().isEmpty())
    throw ServerMethodError::InternalError(QStringLiteral("No data provider is named for the cloud request."));
  // A published provider answers as a server method of its own name with its parameters and a table.
  TServerMethodInfo provider{pProviderName, {}, TParamKind::Table};
  QVariantMap values;
  // A name given twice is declared once, with the kind of its first entry and the value of its
  // last: entries A=1 and A=2 send a single A with 2.
  for (const RProviderParam& p : pParams) {
    if (!values.contains(p.Name)) provider.Params.append({p.Name, p.Kind, TParamDir::In});
    values.insert(p.Name, p.Value);
  }
  // The integer goes in last, so it replaces the value of a parameter of the same name in pParams,
  // which keeps its declared kind. An empty pIntName means there is no such parameter.
  if (!pIntName.isEmpty()) {
    if (!values.contains(pIntName)) provider.Params.append({pIntName, TParamKind::Integer, TParamDir::In});
    values.insert(pIntName, pIntValue);
  }
  // The method below is handed the address of this list, so the list is declared first and
  // outlives it.
  const QList<TServerMethodInfo> published{provider};
  ServerMethodDataSet method(fSQLConnection.get(), &published);
  method.ServerMethodName = kServerClass + QLatin1Char('.') + pProviderName;
  for (auto it = values.cbegin(); it != values.cend(); ++it) method.SetParam(it.key(), it.value());
  method.Open();
  return method.Table();
}

// Opens the method for requests where a missing list is an acceptable answer. On false,
// fClientDataSet1 and fDataSet1Open are left as they were, because both are assigned only after
// Open has succeeded.
bool TLoadThread::OpenTolerant(ServerMethodDataSet& pMethod) {
  try {
    pMethod.Open();
  } catch (const ServerMethodError& e) {
    // A refused login must still fail the request; returned as false it would look like an empty
    // search.
    if (e.ErrorCode() == ServerMethodError::AuthenticationRefused) throw;
    return false;
  } catch (const std::exception&) {
    return false;
  }
  fClientDataSet1 = pMethod.Table();
  fDataSet1Open = true;
  return true;
}

// For methods that need no input: there is no chance to set a parameter between creating the
// method and opening it. A failure is thrown to the caller, and the data set counts as open only
// once its table is stored.
void TLoadThread::OpenInto1(const QString& pMethodName) {
  ServerMethodDataSet method = ServerMethod(pMethodName);
  method.Open();
  fClientDataSet1 = method.Table();
  fDataSet1Open = true;
}

void TLoadThread::Do_ProviderType() {
  fClientDataSet1 = OpenProvider(fThreadType.DataSets.pProviderName1, fThreadType.DataSets.pParams1);
  fDataSet1Open = true;
}

void TLoadThread::Do_ProviderList() {
  const RClientDatasets& ds = fThreadType.DataSets;
  // OpenProvider drops its integer parameter when the name is empty, so without this check the
  // provider would be called without ParamIntID1 and no error would show.
  if (ds.ParamIntName1.trimmed().isEmpty())
    throw ServerMethodError::InternalError(QStringLiteral("The provider list needs the name of its parameter."));
  fClientDataSet1 = OpenProvider(ds.pProviderName1, ds.pParams1, ds.ParamIntName1, ds.ParamIntID1);
  fDataSet1Open = true;
}

// Loads the provider's details, keeps the provider's number in the request record and only then
// asks the server for its message. An error in the details therefore leaves both PVID and the
// reply untouched.
void TLoadThread::Do_AuthUser() {
  OpenInto1(QStringLiteral("ProviderDetails"));
  // No row gives 0, as an empty field reads; a row without the field is an error.
  int pvid = 0;
  if (fClientDataSet1.RecordCount() > 0) {
    const QJsonObject& row = fClientDataSet1.Rows().first();
    const QVariant id = row.value(QStringLiteral("PROVIDER_ID")).toVariant();
    // ok starts as "the field exists" and is then narrowed by the conversion. A null PROVIDER_ID
    // keeps 0, "12" gives 12, and "abc" or an absent field ends in the exception.
    bool ok = row.contains(QStringLiteral("PROVIDER_ID"));
    if (ok && !id.isNull()) pvid = id.toInt(&ok);
    if (!ok) throw ServerMethodError::InternalError(QStringLiteral("The provider details carry no valid PROVIDER_ID."));
  }
  fThreadType.Provider.PVID = pvid;
  fServerResponse = Get_AuthMessage();
}

void TLoadThread::Do_UserBookings() { OpenInto1(QStringLiteral("GetUserBookingRequest")); }

void TLoadThread::Do_BookingHistory() { OpenInto1(QStringLiteral("GetUserBookingHistory")); }

void TLoadThread::Do_MyProviderInvoiceDetails() { OpenInto1(QStringLiteral("MyProviderDetails")); }

// The first data set is always loaded; the other three depend on whether their provider name is
// filled in. They are loaded in order, so a failure in one leaves the later ones unloaded.
void TLoadThread::Do_ProviderDetails() {
  const RClientDatasets& ds = fThreadType.DataSets;
  OpenInto1(QStringLiteral("ProviderDetails"));
  if (!ds.pProviderName2.isEmpty()) fClientDataSet2 = OpenProvider(ds.pProviderName2, ds.pParams2);
  if (!ds.pProviderName3.isEmpty()) fClientDataSet3 = OpenProvider(ds.pProviderName3, ds.pParams3);
  // The fourth name serves only as a switch: whatever it holds, the rows come from
  // ProviderTransHistory for the provider in PVID.
  if (!ds.pProviderName4.isEmpty()) {
    ServerMethodDataSet history = ServerMethod(QStringLiteral("ProviderTransHistory"));
    history.SetParam(QStringLiteral("pProviderID"), fThreadType.Provider.PVID);
    history.Open();
    fClientDataSet4 = history.Table();
  }
}

void TLoadThread::Do_WarehouseList() {
  ServerMethodDataSet method = ServerMethod(QStringLiteral("GetWarehouseList"));
  method.Open();
  fClientDataSet1 = method.Table();
  fDataSet1Open = true;
  fServerResponse = OutText(method, QStringLiteral("pServerMessage"));
}

void TLoadThread::Do_UserBookingDetail() {
  const QString text = fThreadType.DataSets.ParamStrID1;
  bool ok = false;
  const int requestId = text.trimmed().toInt(&ok);
  // The number is checked before a method is created, so bad text costs no server call. " 42 " is
  // accepted as 42, while empty text or "4x" is refused, and the message quotes the text
  // untrimmed.
  if (!ok) throw ServerMethodError::InternalError(QStringLiteral("'%1' is not a valid integer value").arg(text));
  ServerMethodDataSet method = ServerMethod(QStringLiteral("GetRequestInfo"));
  method.SetParam(QStringLiteral("pRequestID"), requestId);
  method.Open();
  fClientDataSet1 = method.Table();
  fDataSet1Open = true;
  fServerResponse = OutText(method, QStringLiteral("ServerMessage"));
}

void TLoadThread::Do_ClientList() {
  ServerMethodDataSet method = ServerMethod(QStringLiteral("ClientList"));
  method.SetParam(QStringLiteral("pSearchIndex"), fThreadType.DataSets.ParamIntID1);
  method.SetParam(QStringLiteral("pSearchValue"), fThreadType.DataSets.ParamStrID1);
  method.SetParam(QStringLiteral("pProviderID"), fThreadType.DataSets.ParamIntID2);
  // A list that cannot be opened is no error here: the reply is the method's message, empty then.
  OpenTolerant(method);
  fServerResponse = OutText(method, QStringLiteral("ServerMessage"));
}

void TLoadThread::Do_SMSHistory() {
  ServerMethodDataSet method = ServerMethod(QStringLiteral("ProviderSMSHistory"));
  method.SetParam(QStringLiteral("pProviderID"), fThreadType.Provider.PVID);
  method.Open();
  fClientDataSet1 = method.Table();
  fDataSet1Open = true;
}

void TLoadThread::Do_ProductSearch() {
  const RSubmitRequest& sr = fThreadType.SubmitRequest;
  ServerMethodDataSet method = ServerMethod(QStringLiteral("ItemSearch"));
  method.SetParam(QStringLiteral("pSearcByName"), sr.pDisplay_Name);
  method.SetParam(QStringLiteral("pSearchByItemCode"), sr.pTran_Number);
  method.SetParam(QStringLiteral("pInStockOnly"), false);
  method.SetParam(QStringLiteral("pProviderID"), fThreadType.Provider.PVID);
  // The reply is written only when opening fails; after a successful search the rows in
  // fClientDataSet1 are the answer and fServerResponse keeps its value.
  if (!OpenTolerant(method)) fServerResponse = kNoData;
}

// The same search as Do_ProductSearch, limited by one more parameter, the warehouse taken from
// pFrom_WH. Parameter names are plain strings that the compiler cannot check, so their spelling
// has to be kept exactly.
void TLoadThread::Do_ProductSearch_WH() {
  const RSubmitRequest& sr = fThreadType.SubmitRequest;
  ServerMethodDataSet method = ServerMethod(QStringLiteral("ItemSearch_V2"));
  method.SetParam(QStringLiteral("pSearcByName"), sr.pDisplay_Name);
  method.SetParam(QStringLiteral("pSearchByItemCode"), sr.pTran_Number);
  method.SetParam(QStringLiteral("pWH_SyncID"), sr.pFrom_WH);
  method.SetParam(QStringLiteral("pInStockOnly"), false);
  method.SetParam(QStringLiteral("pProviderID"), fThreadType.Provider.PVID);
  if (!OpenTolerant(method)) fServerResponse = kNoData;
}

void TLoadThread::Do_ClientTransactions() {
  const RSubmitRequest& sr = fThreadType.SubmitRequest;
  ServerMethodDataSet method = ServerMethod(QStringLiteral("ClientTransactions"));
  method.SetParam(QStringLiteral("pClientGUID"), sr.pClient_ID);
  method.SetParam(QStringLiteral("pClientCell"), sr.pCell);
  method.SetParam(QStringLiteral("pClientEmail"), sr.pEmail);
  method.SetParam(QStringLiteral("pClientName"), QString());
  method.SetParam(QStringLiteral("pProviderID"), fThreadType.Provider.PVID);
  method.SetParam(QStringLiteral("pWHID"), sr.pFrom_WH);
  if (!OpenTolerant(method)) fServerResponse = kNoData;
}

void TLoadThread::Do_BranchList() {
  ServerMethodDataSet method = ServerMethod(QStringLiteral("MyLinkedBranches_V2"));
  method.SetParam(QStringLiteral("pAccessLevel"), fThreadType.SubmitRequest.pSendType);
  method.Open();
  fClientDataSet1 = method.Table();
  fDataSet1Open = true;
}
