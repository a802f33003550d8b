// Every proxy method against the fake peers: arguments arrive in order and in their wire form, and the
// peer's outs and result come back into the right fields.

#include "shared/LocalServerProxyU.h"
#include "shared/ServerProxyU.h"
#include "testsupport/FakeServerMethodPeer.h"

#include <gtest/gtest.h>

#include <QtCore/QJsonDocument>

namespace {

using CloudProxy = ServerProxyU::TServerMethods1Client;
using LocalProxy = LocalServerProxyU::TServerMethods1Client;
namespace W = ServerMethodWire;

// Distinct values per ordinal. Texts hold quotes, commas, a backslash, a line break and non-ASCII letters,
// so every text parameter also shows that nothing is pasted into JSON by hand.
namespace S {
// The ordinal is part of the text, so two swapped text arguments give a different array.
QString Text(int i) { return QStringLiteral("t%1 \"quoted\", comma, back\\slash\nÄrger – ñandú 中文 ✓").arg(i); }
// Multiples of three are negative, which puts both signs on the wire: Int(3) is -1003 and Int(4)
// is 1004.
int Int(int i) { return i % 3 == 0 ? -(1000 + i) : 1000 + i; }
// Even ordinals are true and odd ones false, so neighbouring flags differ: 6 is true, 7 is false.
bool Bool(int i) { return i % 2 == 0; }
// Raw units are ten-thousandths: i = 10 gives 121007, which is 12.1007. The last two digits are
// never zero, so a form with only two decimals would be noticed.
platform::Currency Cur(int i) { return platform::Currency::FromRaw(120000 + i * 100 + 7); }
// A quarter is exact in binary, so the value can be compared for equality after its trip through
// JSON.
double Dt(int i) { return 45000.25 + i; }
QJsonValue Variant(int i) { return QJsonArray{QJsonObject{{"ROW", i}, {"NAME", Text(i)}}}; }
// Begins with a zero byte, 0xff and a line break, which damage data that is treated as text
// somewhere. The explicit length 4 is needed because of the leading zero, and the 300 repeated
// bytes add some size.
QByteArray Stream(int i) { return QByteArray("\x00\xff\r\n", 4) + QByteArray::number(i) + QByteArray(300, static_cast<char>(i)); }
// The first item holds a comma and the second holds quotes, so a list joined into one text and
// split again would not come back with three items.
QStringList List(int i) { return {QStringLiteral("a,b"), QStringLiteral("\"%1\"").arg(i), QStringLiteral("é")}; }
QJsonValue Object(int i) { return QJsonObject{{"object", i}}; }

// The wire form each sent value must have, written out independently of the channel's encoders.
QJsonValue SentWire(TParamKind kind, int i) {
  // The cases mirror the sample functions above one by one. A new kind of in-parameter needs a
  // sample there and its wire form here.
  switch (kind) {
    case TParamKind::Text: return Text(i);
    case TParamKind::Integer: return Int(i);
    case TParamKind::Boolean: return Bool(i);
    // Builds the text from the ordinal instead of calling the encoder: i = 8 gives "12.08" and
    // then "07", which is 12.0807 and equals raw 120807. Two digits are reserved for i, so this
    // holds for ordinals below 100.
    case TParamKind::Currency: return QStringLiteral("12.%1").arg(i, 2, 10, QLatin1Char('0')) + QStringLiteral("07");
    case TParamKind::DateTime: return Dt(i);
    case TParamKind::Variant: return Variant(i);
    // Base64 output is plain ASCII, so reading it as Latin-1 loses nothing.
    case TParamKind::Stream: return QString::fromLatin1(Stream(i).toBase64());
    case TParamKind::StringList: return QJsonArray{"a,b", QStringLiteral("\"%1\"").arg(i), "é"};
    case TParamKind::Object: return Object(i);
    // A kind with no sample fails the test visibly instead of comparing null with null.
    default: ADD_FAILURE() << "no sample for an in-parameter of this kind"; return {};
  }
}

// What the peer answers for the j-th returned value.
QJsonValue ReplyWire(TParamKind kind, int j) {
  // Here j is the position among the returned values, not the parameter's ordinal. The values
  // differ from the sent samples, so an argument handed back as an out would not pass.
  switch (kind) {
    case TParamKind::Text: return QStringLiteral("reply %1; \"ü\", ok").arg(j);
    case TParamKind::Integer: return -7000 - j;
    case TParamKind::LongInteger: return QString::number(9007199254740993LL + j);  // beyond a double's exact range
    case TParamKind::Boolean: return j % 2 == 1;
    case TParamKind::Stream: return QString::fromLatin1((QByteArray("\x01\x00\xfe", 3) + QByteArray::number(j)).toBase64());
    case TParamKind::Table:
      // The second row has no NAME, so the table must also survive rows that do not carry the same
      // fields.
      return QJsonArray{QJsonObject{{"PROVIDER_ID", 40 + j}, {"NAME", "Café, \"Ltd\""}}, QJsonObject{{"PROVIDER_ID", 41}}};
    case TParamKind::JsonObject: return QJsonObject{{"Voucher", j}, {"Status", "valid"}};
    case TParamKind::Variant: return QJsonArray{QJsonObject{{"UserID", j}}};
    default: ADD_FAILURE() << "no sample for a returned value of this kind"; return {};
  }
}

}  // namespace S

// The loop index counts every parameter, outs included, so a sample keeps the ordinal of its
// declaration. In WarehouseTransactionList ordinal 15 is an out, and place 15 of the array
// therefore holds the sample for ordinal 16.
QJsonArray ExpectedSent(const TServerMethodInfo& method) {
  QJsonArray sent;
  for (int i = 0; i < method.Params.size(); ++i)
    if (method.Params[i].Sent()) sent.append(S::SentWire(method.Params[i].Kind, i));
  return sent;
}

// Outs come first in declaration order, then the result if there is one. The size of the array so
// far serves as the position: SyncExportData gets its message as 0, its stream as 1, its size as 2
// and its result as 3.
QJsonArray ScriptedReply(const TServerMethodInfo& method) {
  QJsonArray reply;
  for (int i = 0; i < method.Params.size(); ++i)
    if (method.Params[i].Returned()) reply.append(S::ReplyWire(method.Params[i].Kind, static_cast<int>(reply.size())));
  // A procedure has no result, so nothing is added, and one without outs gets an empty array.
  if (method.Result != TParamKind::None) reply.append(S::ReplyWire(method.Result, static_cast<int>(reply.size())));
  return reply;
}

// Makes one proxy call with the samples and gives back what arrived, encoded again as outs in
// order and then the result. That is the same layout ScriptedReply builds.
template <typename Proxy>
using ProxyCall = std::function<QJsonArray(Proxy&)>;

// One entry for each method, in the order of the proxy's method table, which CheckEveryMethod
// relies on. The number in each S:: call is the parameter's ordinal and so is the number in each
// out variable's name, so an ordinal skipped by the samples is an out.
const QList<std::pair<QString, ProxyCall<CloudProxy>>>& CloudCalls() {
  static const QList<std::pair<QString, ProxyCall<CloudProxy>>> calls = {
      {"DSServerModuleCreate", [](CloudProxy& c) {
         c.DSServerModuleCreate(S::Object(0));
         return QJsonArray{};
       }},
      {"DSServerModuleDestroy", [](CloudProxy& c) {
         c.DSServerModuleDestroy(S::Object(0));
         return QJsonArray{};
       }},
      {"IdHTTP1Redirect", [](CloudProxy& c) {
         // These four are sent and also returned, so they start with samples instead of empty
         // values. After the call they must hold the peer's values, and they appear in both the
         // sent and the returned array.
         QString o1 = S::Text(1);
         int o2 = S::Int(2);
         bool o3 = S::Bool(3);
         QString o4 = S::Text(4);
         c.IdHTTP1Redirect(S::Object(0), o1, o2, o3, o4);
         return QJsonArray{W::Text(o1), W::Integer(o2), W::Boolean(o3), W::Text(o4)};
       }},
      {"ServerCallBack", [](CloudProxy& c) {
         // A pure out starts empty and is not sent. Whatever it holds afterwards came from the
         // reply.
         QString o1{};
         const auto r = c.ServerCallBack(S::Text(0), o1);
         return QJsonArray{W::Text(o1), W::Text(r)};
       }},
      {"TerminalTotals", [](CloudProxy& c) {
         const auto r = c.TerminalTotals(S::Variant(0), S::Int(1), S::Text(2), S::Text(3), S::Text(4));
         return QJsonArray{W::Text(r)};
       }},
      {"TerminalTotals_V2", [](CloudProxy& c) {
         const auto r = c.TerminalTotals_V2(S::Text(0));
         return QJsonArray{W::Text(r)};
       }},
      {"AuthMessage", [](CloudProxy& c) {
         const auto r = c.AuthMessage();
         return QJsonArray{W::Text(r)};
       }},
      {"TerminalCheckIn", [](CloudProxy& c) {
         const auto r = c.TerminalCheckIn(S::Variant(0), S::Int(1), S::Text(2));
         return QJsonArray{W::Text(r)};
       }},
      {"SyncWithWarehouse", [](CloudProxy& c) {
         QString o7{};
         // The out follows the stream, so the seven sent values have ordinals 0 to 6 with no gap.
         const auto r = c.SyncWithWarehouse(S::Text(0), S::Text(1), S::Text(2), S::Text(3), S::Text(4), S::Text(5), S::Stream(6), o7);
         return QJsonArray{W::Text(o7), W::Text(r)};
       }},
      {"SyncWithWarehouse_V2", [](CloudProxy& c) {
         QString o8{};
         const auto r = c.SyncWithWarehouse_V2(S::Text(0), S::Text(1), S::Text(2), S::Text(3), S::Text(4), S::Text(5), S::Text(6), S::Stream(7), o8);
         return QJsonArray{W::Text(o8), W::Text(r)};
       }},
      {"Export_CSV_Data", [](CloudProxy& c) {
         QByteArray o4{};
         // The size comes back as a value of its own, in text form on the wire, beside the stream
         // it accompanies.
         qint64 o5{};
         const auto r = c.Export_CSV_Data(S::Text(0), S::Text(1), S::Text(2), S::Text(3), o4, o5);
         return QJsonArray{W::Stream(o4), W::LongInteger(o5), W::Text(r)};
       }},
      {"Check_SyncJob_Status", [](CloudProxy& c) {
         QString o2{};
         QString o3{};
         const auto r = c.Check_SyncJob_Status(S::Text(0), S::Text(1), o2, o3);
         return QJsonArray{W::Text(o2), W::Text(o3), W::Text(r)};
       }},
      {"resendActivation", [](CloudProxy& c) {
         const auto r = c.resendActivation(S::Int(0), S::Text(1));
         return QJsonArray{W::Text(r)};
       }},
      {"sendOTPAuth", [](CloudProxy& c) {
         const auto r = c.sendOTPAuth(S::Int(0), S::Text(1), S::Text(2), S::Text(3));
         return QJsonArray{W::Text(r)};
       }},
      {"requestUserName", [](CloudProxy& c) {
         const auto r = c.requestUserName(S::Text(0));
         return QJsonArray{W::Text(r)};
       }},
      {"CreateNewAccount", [](CloudProxy& c) {
         // The proxy takes a pointer to the list, so the list needs a name and must live until the
         // call returns.
         const QStringList list5 = S::List(5);
         const auto r = c.CreateNewAccount(S::Text(0), S::Text(1), S::Text(2), S::Text(3), S::Text(4), &list5);
         return QJsonArray{W::Text(r)};
       }},
      {"CreateNewAccount_V2", [](CloudProxy& c) {
         const QStringList list5 = S::List(5);
         const auto r = c.CreateNewAccount_V2(S::Text(0), S::Text(1), S::Text(2), S::Text(3), S::Text(4), &list5);
         return QJsonArray{W::Text(r)};
       }},
      {"ResetPassword", [](CloudProxy& c) {
         const auto r = c.ResetPassword(S::Text(0), S::Text(1));
         return QJsonArray{W::Text(r)};
       }},
      {"GetProviderQuoteInfo", [](CloudProxy& c) {
         QString o1{};
         const auto r = c.GetProviderQuoteInfo(S::Int(0), o1);
         // The result is a flag while the out is a text. They sit side by side in the reply, so an
         // exchange of the two would fail on their kinds.
         return QJsonArray{W::Text(o1), W::Boolean(r)};
       }},
      {"SubmitBookingRequest", [](CloudProxy& c) {
         const auto r = c.SubmitBookingRequest(S::Int(0), S::Int(1), S::Int(2), S::Text(3), S::Text(4), S::Int(5), S::Int(6), S::Text(7), S::Text(8), S::Text(9), S::Text(10), S::Text(11), S::Int(12));
         return QJsonArray{W::Text(r)};
       }},
      {"GetUserBookingRequest", [](CloudProxy& c) {
         QString o0{};
         const auto r = c.GetUserBookingRequest(o0);
         // The table was decoded by the proxy and is encoded again here, so the comparison covers
         // its rows and field names and not only their number.
         return QJsonArray{W::Text(o0), W::Table(r)};
       }},
      {"GetUserBookingHistory", [](CloudProxy& c) {
         QString o0{};
         const auto r = c.GetUserBookingHistory(o0);
         return QJsonArray{W::Text(o0), W::Table(r)};
       }},
      {"GetRequestInfo", [](CloudProxy& c) {
         QString o1{};
         const auto r = c.GetRequestInfo(S::Int(0), o1);
         return QJsonArray{W::Text(o1), W::Table(r)};
       }},
      {"GetCurrentUserKey", [](CloudProxy& c) {
         const auto r = c.GetCurrentUserKey();
         return QJsonArray{W::Text(r)};
       }},
      {"sendInvoiceNotification", [](CloudProxy& c) {
         // The out stands between the stream at 1 and the text at 3. The values after it move up
         // one place on the wire: the text of ordinal 3 is the third one sent.
         qint64 o2{};
         const auto r = c.sendInvoiceNotification(S::Text(0), S::Stream(1), o2, S::Text(3), S::Text(4), S::Text(5), S::Bool(6), S::Bool(7), S::Bool(8), S::Text(9), S::Cur(10), S::Cur(11), S::Text(12), S::Text(13), S::Text(14), S::Text(15), S::Text(16), S::Text(17), S::Int(18));
         return QJsonArray{W::LongInteger(o2), W::Text(r)};
       }},
      {"SendNotifications", [](CloudProxy& c) {
         const auto r = c.SendNotifications(S::Text(0), S::Text(1), S::Text(2), S::Text(3), S::Text(4), S::Int(5), S::Text(6), S::Text(7), S::Text(8), S::Text(9), S::Text(10), S::Stream(11), S::Stream(12), S::Stream(13), S::Stream(14));
         return QJsonArray{W::Text(r)};
       }},
      {"MyProviderDetails", [](CloudProxy& c) {
         QString o0{};
         const auto r = c.MyProviderDetails(o0);
         return QJsonArray{W::Text(o0), W::Table(r)};
       }},
      {"MyLinkedBranches", [](CloudProxy& c) {
         QString o0{};
         const auto r = c.MyLinkedBranches(o0);
         return QJsonArray{W::Text(o0), W::Table(r)};
       }},
      {"MyLinkedBranches_V2", [](CloudProxy& c) {
         QString o1{};
         const auto r = c.MyLinkedBranches_V2(S::Text(0), o1);
         return QJsonArray{W::Text(o1), W::Table(r)};
       }},
      {"ProviderDetails", [](CloudProxy& c) {
         QString o0{};
         const auto r = c.ProviderDetails(o0);
         return QJsonArray{W::Text(o0), W::Table(r)};
       }},
      {"ProviderTransHistory", [](CloudProxy& c) {
         QString o1{};
         const auto r = c.ProviderTransHistory(S::Int(0), o1);
         return QJsonArray{W::Text(o1), W::Table(r)};
       }},
      {"ProviderSMSHistory", [](CloudProxy& c) {
         QString o1{};
         const auto r = c.ProviderSMSHistory(S::Int(0), o1);
         return QJsonArray{W::Text(o1), W::Table(r)};
       }},
      {"CreateInvoice", [](CloudProxy& c) {
         const auto r = c.CreateInvoice(S::Bool(0), S::Int(1), S::Text(2), S::Text(3), S::Text(4), S::Text(5), S::Text(6), S::Text(7), S::Cur(8));
         return QJsonArray{W::Text(r)};
       }},
      {"CreateUpdateProvider", [](CloudProxy& c) {
         // The out is the last of 21 parameters, so the order of the 20 sent values is that of
         // their ordinals.
         int o20{};
         const auto r = c.CreateUpdateProvider(S::Int(0), S::Int(1), S::Text(2), S::Text(3), S::Text(4), S::Text(5), S::Text(6), S::Text(7), S::Text(8), S::Int(9), S::Text(10), S::Text(11), S::Text(12), S::Text(13), S::Text(14), S::Text(15), S::Text(16), S::Text(17), S::Bool(18), S::Bool(19), o20);
         return QJsonArray{W::Integer(o20), W::Text(r)};
       }},
      {"CreateUpdateProviderUsers", [](CloudProxy& c) {
         const auto r = c.CreateUpdateProviderUsers(S::Int(0), S::Text(1), S::Text(2));
         return QJsonArray{W::Text(r)};
       }},
      {"RemoveProviderUsers", [](CloudProxy& c) {
         const auto r = c.RemoveProviderUsers(S::Int(0), S::Int(1), S::Text(2));
         return QJsonArray{W::Text(r)};
       }},
      {"Cancel_SyncJob", [](CloudProxy& c) {
         QString o2{};
         QString o3{};
         const auto r = c.Cancel_SyncJob(S::Text(0), S::Text(1), o2, o3);
         return QJsonArray{W::Text(o2), W::Text(o3), W::Text(r)};
       }},
      {"GetWarehouseList", [](CloudProxy& c) {
         QString o0{};
         const auto r = c.GetWarehouseList(o0);
         return QJsonArray{W::Text(o0), W::Table(r)};
       }},
      {"WarehouseTransactionList", [](CloudProxy& c) {
         // The longest list, with ordinals 0 to 50 and the out at 15, so 50 values are sent. Texts
         // and currencies alternate from 17 to 35, where a shift by one changes the kind and a
         // shift by two changes the number in the sample.
         int o15{};
         const auto r = c.WarehouseTransactionList(S::Variant(0), S::Int(1), S::Int(2), S::Text(3), S::Text(4), S::Int(5), S::Text(6), S::Text(7), S::Text(8), S::Text(9), S::Text(10), S::Text(11), S::Text(12), S::Text(13), S::Dt(14), o15, S::Text(16), S::Text(17), S::Cur(18), S::Text(19), S::Cur(20), S::Text(21), S::Cur(22), S::Text(23), S::Cur(24), S::Text(25), S::Cur(26), S::Text(27), S::Cur(28), S::Text(29), S::Cur(30), S::Text(31), S::Cur(32), S::Text(33), S::Cur(34), S::Text(35), S::Text(36), S::Text(37), S::Text(38), S::Text(39), S::Text(40), S::Text(41), S::Text(42), S::Text(43), S::Text(44), S::Text(45), S::Text(46), S::Bool(47), S::Bool(48), S::Text(49), S::Bool(50));
         return QJsonArray{W::Integer(o15), W::Text(r)};
       }},
      {"UpdateWHTransactionStatus", [](CloudProxy& c) {
         // The out flag is the first returned value and so is answered with false. It equals its
         // starting value here, and the text result after it shows that the reply was read in
         // step.
         bool o5{};
         const auto r = c.UpdateWHTransactionStatus(S::Text(0), S::Text(1), S::Text(2), S::Text(3), S::Text(4), o5);
         return QJsonArray{W::Boolean(o5), W::Text(r)};
       }},
      {"ClientList", [](CloudProxy& c) {
         QString o3{};
         const auto r = c.ClientList(S::Int(0), S::Text(1), S::Int(2), o3);
         return QJsonArray{W::Text(o3), W::Table(r)};
       }},
      {"sendSMS", [](CloudProxy& c) {
         const auto r = c.sendSMS(S::Text(0), S::Stream(1), S::Text(2), S::Text(3), S::Text(4), S::Int(5));
         return QJsonArray{W::Text(r)};
       }},
      {"ItemSearch", [](CloudProxy& c) {
         QString o4{};
         const auto r = c.ItemSearch(S::Text(0), S::Text(1), S::Bool(2), S::Int(3), o4);
         return QJsonArray{W::Text(o4), W::Table(r)};
       }},
      {"ItemSearch_V2", [](CloudProxy& c) {
         QString o5{};
         const auto r = c.ItemSearch_V2(S::Text(0), S::Text(1), S::Text(2), S::Bool(3), S::Int(4), o5);
         return QJsonArray{W::Text(o5), W::Table(r)};
       }},
      {"ClientTransactions", [](CloudProxy& c) {
         QString o6{};
         const auto r = c.ClientTransactions(S::Text(0), S::Text(1), S::Text(2), S::Text(3), S::Int(4), S::Text(5), o6);
         return QJsonArray{W::Text(o6), W::Table(r)};
       }},
      {"CheckClientVoucher", [](CloudProxy& c) {
         const auto r = c.CheckClientVoucher(S::Text(0));
         // The result is already JSON, so it goes into the array as it is, without an encoder.
         return QJsonArray{QJsonValue(r)};
       }},
      {"CheckLoyaltyPoints", [](CloudProxy& c) {
         const auto r = c.CheckLoyaltyPoints(S::Text(0));
         return QJsonArray{QJsonValue(r)};
       }},
      {"UpdateAddClient", [](CloudProxy& c) {
         QString o5{};
         const auto r = c.UpdateAddClient(S::Int(0), S::Text(1), S::Text(2), S::Text(3), S::Text(4), o5);
         return QJsonArray{W::Text(o5), W::Text(r)};
       }},
  };
  return calls;
}

// Follows the same rules as CloudCalls. Some names occur in both lists with other parameters:
// ItemSearch sends seven values here and four in the cloud list, so entries cannot be copied
// across.
const QList<std::pair<QString, ProxyCall<LocalProxy>>>& LocalCalls() {
  static const QList<std::pair<QString, ProxyCall<LocalProxy>>> calls = {
      {"DataModuleCreate", [](LocalProxy& c) {
         c.DataModuleCreate(S::Object(0));
         return QJsonArray{};
       }},
      {"ItemSearch", [](LocalProxy& c) {
         QString o7{};
         const auto r = c.ItemSearch(S::Text(0), S::Text(1), S::Int(2), S::Text(3), S::Text(4), S::Bool(5), S::Int(6), o7);
         return QJsonArray{W::Text(o7), W::Table(r)};
       }},
      {"GetWarehouseID", [](LocalProxy& c) {
         const auto r = c.GetWarehouseID();
         return QJsonArray{W::Text(r)};
       }},
      {"Import_POS_File", [](LocalProxy& c) {
         QString o3{};
         const auto r = c.Import_POS_File(S::Text(0), S::Text(1), S::Int(2), o3);
         return QJsonArray{W::Text(o3), W::Text(r)};
       }},
      {"Extract_POS_Transaction", [](LocalProxy& c) {
         const auto r = c.Extract_POS_Transaction(S::Text(0), S::Text(1));
         return QJsonArray{W::Boolean(r)};
       }},
      {"EchoString", [](LocalProxy& c) {
         const auto r = c.EchoString(S::Text(0));
         return QJsonArray{W::Text(r)};
       }},
      {"ReverseString", [](LocalProxy& c) {
         const auto r = c.ReverseString(S::Text(0));
         return QJsonArray{W::Text(r)};
       }},
      {"Upload_CSV_Data", [](LocalProxy& c) {
         // Ten values of four kinds are sent before the out, with the stream in the middle at
         // ordinal 5.
         QString o10{};
         const auto r = c.Upload_CSV_Data(S::Text(0), S::Text(1), S::Text(2), S::Text(3), S::Text(4), S::Stream(5), S::Bool(6), S::Text(7), S::Text(8), S::Int(9), o10);
         return QJsonArray{W::Text(o10), W::Text(r)};
       }},
      {"Print_Label_Text", [](LocalProxy& c) {
         const auto r = c.Print_Label_Text(S::Text(0), S::Text(1));
         return QJsonArray{W::Text(r)};
       }},
      {"Print_DLL_Orders", [](LocalProxy& c) {
         // Two dates, three integers and two streams stand next to each other here. Only the
         // ordinal inside each sample tells such neighbours of the same kind apart.
         QString o15{};
         const auto r = c.Print_DLL_Orders(S::Text(0), S::Bool(1), S::Bool(2), S::Bool(3), S::Text(4), S::Text(5), S::Text(6), S::Text(7), S::Dt(8), S::Dt(9), S::Int(10), S::Int(11), S::Int(12), S::Stream(13), S::Stream(14), o15);
         return QJsonArray{W::Text(o15), W::Text(r)};
       }},
      {"Print_DLL_App_Receipt", [](LocalProxy& c) {
         const auto r = c.Print_DLL_App_Receipt(S::Text(0), S::Bool(1), S::Text(2), S::Text(3), S::Text(4), S::Text(5), S::Text(6), S::Text(7), S::Text(8));
         return QJsonArray{W::Text(r)};
       }},
      {"Export_CSV_Data", [](LocalProxy& c) {
         // Two outs lie before the last sent value. Ordinal 5 thus travels as the fourth element,
         // straight after ordinal 2.
         QByteArray o3{};
         qint64 o4{};
         const auto r = c.Export_CSV_Data(S::Text(0), S::Text(1), S::Text(2), o3, o4, S::Int(5));
         return QJsonArray{W::Stream(o3), W::LongInteger(o4), W::Text(r)};
       }},
      {"GetUsersInfo", [](LocalProxy& c) {
         QString o2{};
         const auto r = c.GetUsersInfo(S::Text(0), S::Text(1), o2);
         return QJsonArray{W::Text(o2), r};
       }},
      {"SyncExportData", [](LocalProxy& c) {
         // This out comes before every sent parameter, so the first value on the wire belongs to
         // ordinal 1.
         QString o0{};
         QByteArray o4{};
         qint64 o5{};
         const auto r = c.SyncExportData(o0, S::Text(1), S::Text(2), S::Int(3), o4, o5);
         return QJsonArray{W::Text(o0), W::Stream(o4), W::LongInteger(o5), W::Boolean(r)};
       }},
      {"Get_KDS_Order", [](LocalProxy& c) {
         const auto r = c.Get_KDS_Order(S::Text(0));
         return QJsonArray{W::Text(r)};
       }},
  };
  return calls;
}

// Calls every method of `Proxy` once; each must reach the peer with the expected arguments and bring back
// exactly the peer's outs and result.
template <typename Proxy>
void CheckEveryMethod(testsupport::FakeServerMethodPeer& peer, const QList<std::pair<QString, ProxyCall<Proxy>>>& calls) {
  // The method table is the measure for everything below: it gives the expected arguments, the
  // scripted reply and the number of calls.
  const auto& methods = Proxy::Methods();
  // Must stop the check when it fails, because the loop uses one index for both lists. It also
  // catches a method that was added to the table without a call here.
  ASSERT_EQ(calls.size(), methods.size());
  const ServerMethodClient client(peer.Endpoint());
  Proxy proxy(&client);
  for (int m = 0; m < methods.size(); ++m) {
    const TServerMethodInfo& method = methods[m];
    SCOPED_TRACE(method.Name.toStdString());
    // Also fatal: once the two lists are out of step, every later comparison would fail for the
    // wrong reason.
    ASSERT_EQ(calls[m].first, method.Name) << "calls and method table out of order";
    // The reply has to be scripted before the call, as the proxy call below blocks until it is
    // answered.
    peer.Reply(method.Name, ScriptedReply(method));
    QJsonArray returned;
    try {
      returned = calls[m].second(proxy);
    } catch (const ServerMethodError& e) {
      ADD_FAILURE() << e.CodedText().toStdString();
      // The failure is noted and the loop goes on, so one broken method does not hide the state of
      // those after it.
      continue;
    }
    const auto seen = peer.CallsOf(method.Name);
    // Exactly one call is expected per method, which also rules out a silent second attempt. The
    // check is fatal because the first entry is read next.
    ASSERT_EQ(seen.size(), 1);
    // The whole array is compared, so a missing, extra or swapped argument fails. The expected
    // side comes from SentWire, which does not use the channel's encoders.
    EXPECT_EQ(QJsonDocument(seen[0].Sent).toJson(), QJsonDocument(ExpectedSent(method)).toJson());
    // Here the peer's values have gone through the proxy's decoding and the encoding in the call
    // entry. An out that lands in the wrong variable ends up in the wrong place.
    EXPECT_EQ(QJsonDocument(returned).toJson(), QJsonDocument(ScriptedReply(method)).toJson());
    EXPECT_EQ(seen[0].User, peer.Endpoint().User);
    EXPECT_EQ(seen[0].Password, peer.Endpoint().Password);
  }
}

TEST(ServerProxyTest, EveryCloudMethodOverTls) {
  testsupport::TestCertificates certificates;
  auto peer = testsupport::FakeCloudPeer(certificates);
  // The password holds a semicolon, a comma, quotes and an accented letter, so it must survive its
  // trip in the call's head. CheckEveryMethod compares what the peer saw with the endpoint for
  // each method.
  peer->RequireCredentials(QStringLiteral("owner@example.com"), QStringLiteral("sCr4mbled;key,\"é\""));
  CheckEveryMethod<CloudProxy>(*peer, CloudCalls());
}

TEST(ServerProxyTest, EveryLocalServerMethod) {
  // Nothing is required of the caller here, yet the check still compares the user and password
  // seen with those of the endpoint.
  auto peer = testsupport::FakeLocalServer();
  CheckEveryMethod<LocalProxy>(*peer, LocalCalls());
}

// Ordinals the callers rely on, written out by hand rather than from the method table.
TEST(ServerProxyTest, OutParametersBetweenAndBeforeInParameters) {
  auto peer = testsupport::FakeLocalServer();
  const ServerMethodClient client(peer->Endpoint());
  LocalProxy proxy(&client);

  // In reply order: the message, the file in base64, its size as text, then the result. The result
  // false is an ordinary answer and must not raise an error.
  peer->Reply("SyncExportData", QJsonArray{"Nothing to export", QString::fromLatin1(QByteArray("abc").toBase64()), "3", false});
  QString message;
  QByteArray file;
  qint64 size = 0;
  EXPECT_FALSE(proxy.SyncExportData(message, "pw", "WH-1", 42, file, size));
  // Six parameters are declared and three are sent. The message before them and the file and size
  // after them leave no gap or placeholder.
  EXPECT_EQ(peer->CallsOf("SyncExportData")[0].Sent, (QJsonArray{"pw", "WH-1", 42}));
  EXPECT_EQ(message, "Nothing to export");
  EXPECT_EQ(file, "abc");
  // The size was sent as the text "3" and arrives as a number.
  EXPECT_EQ(size, 3);

  proxy.Export_CSV_Data("pw", "products", "WH-1", file, size, 9);
  // The value 9 is declared after both outs but follows "WH-1" directly on the wire. No reply was
  // scripted for this call, so only the arguments are checked.
  EXPECT_EQ(peer->CallsOf("Export_CSV_Data")[0].Sent, (QJsonArray{"pw", "products", "WH-1", 9}));

  // Absent order streams go as null; the three integers keep their order.
  QString printMessage;
  // The integers 77, 3 and 4 differ so that their order can be seen. The first order stream has
  // content and the second is absent.
  proxy.Print_DLL_Orders("pw", true, false, false, "Kitchen", "T12", "Bar", "Anna", 0.5, 45000.0, 77, 3, 4,
                         QByteArray("order"), std::nullopt, printMessage);
  const QJsonArray sent = peer->CallsOf("Print_DLL_Orders")[0].Sent;
  // Fifteen of the sixteen parameters are sent, the message being an out. The check is fatal
  // because fixed positions are read below.
  ASSERT_EQ(sent.size(), 15);
  EXPECT_EQ(sent[10], 77);
  EXPECT_EQ(sent[11], 3);
  EXPECT_EQ(sent[12], 4);
  // The expected base64 is made with Qt directly, so the channel's own stream encoder is not
  // checked against itself.
  EXPECT_EQ(sent[13], QString::fromLatin1(QByteArray("order").toBase64()));
  EXPECT_TRUE(sent[14].isNull());
}

TEST(ServerProxyTest, TransactionListReadsTransactionIdAndResult) {
  testsupport::TestCertificates certificates;
  auto peer = testsupport::FakeCloudPeer(certificates);
  const ServerMethodClient client(peer->Endpoint());
  CloudProxy proxy(&client);
  // The transaction id is an out and so comes before the result text, even though it is declared
  // in the middle of the parameters.
  peer->Reply("WarehouseTransactionList", QJsonArray{5123, "-101;Saved"});
  int transactionId = 0;
  const platform::Currency cash = platform::Currency::FromString(u"199.99");
  // The values are written out in place, so this call checks the declared order without help from
  // the table. transactionId is the sixteenth argument and the only one that is not sent.
  const QString result = proxy.WarehouseTransactionList(
      QJsonValue::Null, 7, 3, "INV1", "REF", 2, "invoice", "082", "a@b.c", "closed", "Header", "U-1", "C-1", "10004",
      45000.5, transactionId, "WH-A", "WH-B", cash, "c-ref", 0, "", 0, "", 0, "", 0, "", 0, "", 0, "", 0, "", 0, "",
      "1", "2", "3", "4", "5", "6", "7", "8", "9", "P-GUID", "ORD-1", true, false, "mail", true);
  // Started at 0, so 5123 can only have come from the reply.
  EXPECT_EQ(transactionId, 5123);
  EXPECT_EQ(result, "-101;Saved");
  const QJsonArray sent = peer->CallsOf("WarehouseTransactionList")[0].Sent;
  // From here a position up to 14 equals the ordinal, and a later one is the ordinal less one: the
  // cash amount has ordinal 18 and sits at 17, and the last flag has ordinal 50 and sits at 49.
  ASSERT_EQ(sent.size(), 50);
  EXPECT_EQ(sent[14], 45000.5);     // pImportInvDate, then pTransactionID is skipped
  EXPECT_EQ(sent[15], "WH-A");
  EXPECT_EQ(sent[17], "199.9900");  // currency as exact text
  EXPECT_EQ(sent[49], true);        // pServerVatCalc
}

TEST(ServerProxyTest, LinkListIsNullWhenAbsent) {
  testsupport::TestCertificates certificates;
  auto peer = testsupport::FakeCloudPeer(certificates);
  const ServerMethodClient client(peer->Endpoint());
  CloudProxy proxy(&client);
  // A null pointer means that there is no list. It must still take its place in the array, or the
  // server would find too few parameters.
  proxy.CreateNewAccount_V2("10004", "user", "pw", "082", "a@b.c", nullptr);
  const QStringList links{"x", "y"};
  proxy.CreateNewAccount_V2("10004", "user", "pw", "082", "a@b.c", &links);
  const auto seen = peer->CallsOf("CreateNewAccount_V2");
  ASSERT_EQ(seen.size(), 2);
  // Position 5 is the sixth and last sent value. An absent list goes as null and not as an empty
  // array, so the server can tell the two apart.
  EXPECT_TRUE(seen[0].Sent[5].isNull());
  EXPECT_EQ(seen[1].Sent[5], (QJsonArray{"x", "y"}));
}

TEST(ServerProxyTest, ProxyRefusesAnAbsentConnection) {
  // The proxy checks its client in the constructor, so a missing connection shows where the proxy
  // is made and not at some later call. Both proxies keep this rule, and the error is a
  // logic_error because the caller made the mistake.
  EXPECT_THROW(CloudProxy(nullptr), std::logic_error);
  EXPECT_THROW(LocalProxy(nullptr), std::logic_error);
}

}  // namespace
