// The print methods: order tickets and app receipts into the window's print queue, labels at once.
#include "localserver/ServerMainUnit.h"
#include "localserver/ServerMethodsUnit.h"

namespace localserver {

namespace W = ServerMethodWire;

namespace {

// The shared answer of the three print methods when fPrintHost is null; the client gets it as an
// ordinary result text, not as an exception.
const QString kNoPrinting = QStringLiteral("Printing is not available on this server");

}  // namespace

// pMessage is emptied before the checks and nothing else here writes to it, so refusals and the
// window's own answer all travel in the return value. The password is tested before the print
// host, so a caller with a wrong one learns nothing about whether printing is available.
QString TServerMethods1::Print_DLL_Orders(const QString& pPassword, bool PreviewFlag, bool ResendFlag,
                                          bool ResendFlag_Cancel, const QString& pPrinter,
                                          const QString& pServerTableNum, const QString& pGet_POS_Location,
                                          const QString& pServerName, double pTableTime, double pTableDate,
                                          int popentable_ID_Var, int pRow, int pPatron,
                                          const std::optional<QByteArray>& Stream_Order_Box,
                                          const std::optional<QByteArray>& Stream_Confirmed_Box, QString& pMessage) {
  pMessage.clear();
  if (!AcceptedPassword(pPassword)) {
    Log(kWrongPasswordMessage);
    return kWrongPasswordMessage;
  }
  if (!fPrintHost) {
    Log(kNoPrinting);
    return kNoPrinting;
  }
  return fPrintHost->PrintOrders(pPassword, PreviewFlag, ResendFlag, ResendFlag_Cancel, pPrinter, pServerTableNum,
                                 pGet_POS_Location, pServerName, pTableTime, pTableDate, popentable_ID_Var, pRow,
                                 pPatron, Stream_Order_Box, Stream_Confirmed_Box);
}

QString TServerMethods1::Print_DLL_App_Receipt(const QString& pPassword, bool PreviewFlag, const QString& pClientName,
                                               const QString& pSlipAddress, const QString& pClientAddress,
                                               const QString& pInvoiceDate, const QString& pOrderItems,
                                               const QString& pTotals, const QString& pSummary) {
  if (!AcceptedPassword(pPassword)) {
    Log(kWrongPasswordMessage);
    return kWrongPasswordMessage;
  }
  if (!fPrintHost) {
    Log(kNoPrinting);
    return kNoPrinting;
  }
  // The password stops here: unlike PrintOrders, PrintReceipts is given only the preview flag and
  // the seven texts.
  return fPrintHost->PrintReceipts(PreviewFlag, pClientName, pSlipAddress, pClientAddress, pInvoiceDate, pOrderItems,
                                   pTotals, pSummary);
}

QString TServerMethods1::Print_Label_Text(const QString& pPassword, const QString& pJsonString) {
  if (!AcceptedPassword(pPassword)) {
    Log(kWrongPasswordMessage);
    return kWrongPasswordMessage;
  }
  if (!fPrintHost) {
    Log(kNoPrinting);
    return kNoPrinting;
  }
  // The JSON goes on unparsed, so whatever is wrong with its content shows up in the text
  // PrintLabels returns.
  return fPrintHost->PrintLabels(pJsonString);
}

// Turns the positional values in call.Sent into typed arguments. The positions follow the
// parameter order of each method, so a parameter added or moved there has to be moved here and in
// the clients as well.
QJsonArray TServerMethods1::RunPrint(const ServerMethodCall& call) {
  const auto text = [&call](int i) { return W::ToText(call.Sent.at(i)); };
  const auto flag = [&call](int i) { return W::ToBoolean(call.Sent.at(i)); };
  const auto number = [&call](int i) { return W::ToInteger(call.Sent.at(i)); };
  const auto time = [&call](int i) { return W::ToDateTime(call.Sent.at(i)); };
  if (call.Method == QLatin1String("Print_DLL_Orders")) {
    QString message;
    // Fifteen values come in, 0 to 14; pMessage is an out and takes no position. The call stands
    // in its own statement because the reply lists message first: inside the braces, which are
    // evaluated left to right, message would be read before the call had set it.
    const QString result = Print_DLL_Orders(text(0), flag(1), flag(2), flag(3), text(4), text(5), text(6), text(7),
                                            time(8), time(9), number(10), number(11), number(12),
                                            W::ToStream(call.Sent.at(13)), W::ToStream(call.Sent.at(14)), message);
    return {W::Text(message), W::Text(result)};
  }
  if (call.Method == QLatin1String("Print_DLL_App_Receipt"))
    return {W::Text(Print_DLL_App_Receipt(text(0), flag(1), text(2), text(3), text(4), text(5), text(6), text(7),
                                          text(8)))};
  // No name test is left here: Run passes on just three names, so what remains is
  // Print_Label_Text. A fourth print method needs its own branch above this line, or it would be
  // printed as a label.
  return {W::Text(Print_Label_Text(text(0), text(1)))};
}

}  // namespace localserver
