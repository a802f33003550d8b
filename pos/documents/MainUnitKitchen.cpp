// The main form's kitchen displays and order tickets: the order and bill messages to the displays, and
// the tickets through the local application server or the printing library in this till.
#include <vector>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "pos/core/MainUnit.h"
#include "pos/core/RegistrySettings.h"
#include "pos/core/SettingsFiles.h"
#include "pos/devices/VendorDrivers.h"
#include "pos/documents/KitchenMessages.h"
#include "pos/sales/CashRegisterUnit.h"
#include "shared/GlobalFunctionsU.h"
#include "shared/LocalServerEndpoint.h"
#include "shared/LocalServerProxyU.h"
#include "shared/PrintworksApi.h"

namespace {

// "KDS_IP", "KDS_IP2", "KDS_IP3" and the same of the ports.
QString Numbered(const char* base, int display) {
  return display == 1 ? QString::fromLatin1(base) : QString::fromLatin1(base) + QString::number(display);
}

// Days since 30 December 1899 with the time of day as the fraction, as the printing side takes them.
double DayCount(const QDateTime& at) {
  // An invalid time gives 0, the same number as midnight of 30 December 1899.
  if (!at.isValid()) return 0;
  // 86400000 is the milliseconds in a day: 1 January 1900 at 06:00 is 2 days plus 21600000 /
  // 86400000, thus 2.25.
  return double(QDate(1899, 12, 30).daysTo(at.date())) + at.time().msecsSinceStartOfDay() / 86400000.0;
}

// The local server's answer must not hold the till longer than this once it has the call.
constexpr int kServerCallMs = 30000;

}  // namespace

QString TMainForm::KDS_IP(int pDisplay) const {
  // Empty for a number outside 1 to 3, which StartKDSSender treats as a display not in use.
  if (pDisplay < 1 || pDisplay > 3) return {};
  const platform::Registry registry;
  const QString value = Numbered("KDS_IP", pDisplay);
  // Unset means this computer; set empty means the display is not used.
  if (!registry.ValueExists("Slip", value)) return GetLocalIP();
  return RegReadText(registry, "Slip", value).trimmed();
}

// Handed on as stored text: a port that is no number shows up only when StartKDSSender creates the
// sender and catches its exception.
QString TMainForm::KDS_Port(int pDisplay) const {
  if (pDisplay < 1 || pDisplay > 3) return {};
  return RegReadText(platform::Registry(), "Slip", Numbered("KDS_PORT", pDisplay));
}

// Starts a sender and returns without waiting for it. The flag and the pointer are picked by
// reference, so one body serves the three displays; the last branch can stand for display 3
// because KDS_IP gives no address for numbers outside 1 to 3.
void TMainForm::StartKDSSender(int pDisplay, const QString& pOrder) {
  const QString address = KDS_IP(pDisplay);
  if (address.isEmpty()) return;
  bool& running = pDisplay == 1 ? g_KDS_Orders_Thread_Running_1
                  : pDisplay == 2 ? g_KDS_Orders_Thread_Running_2
                                  : g_KDS_Orders_Thread_Running_3;
  QPointer<TSend_KDS_Orders_Thread>& field = pDisplay == 1 ? gSend_KDS_Orders_Thread_1
                                             : pDisplay == 2 ? gSend_KDS_Orders_Thread_2
                                                             : gSend_KDS_Orders_Thread_3;
  running = true;
  // The end arrives through this form's event loop, so the thread is known by then.
  auto thread = std::make_shared<TSend_KDS_Orders_Thread*>(nullptr);
  // The end callback needs the pointer that Create has yet to return, so it shares a holder which
  // this assignment fills. Each sender has its own holder: by the time an earlier one ends, the
  // field may point to a later one.
  try {
    *thread = TSend_KDS_Orders_Thread::Create(KDS_Port(pDisplay), address, pOrder, KDS_Old(), this,
                                              [this, pDisplay, thread] { KDS_Orders_Thread_Terminate(pDisplay, *thread); });
    field = *thread;
  } catch (const platform::Exception& e) {
    // A port that is no number: this display gets nothing, the others still do.
    running = false;
    // Called at once, inside Send_KDS_Order or Send_KDS_Cust_Bill, so a handler may run before the
    // remaining displays are started.
    if (KDS_Delivered) KDS_Delivered({pDisplay, TKdsOutcome::NotDelivered, e.Message()});
  }
}

// Lowers the flag first, so a handler that looks at it finds it already down. Outcome and reason
// are read from the thread that ended, not from the display's field.
void TMainForm::KDS_Orders_Thread_Terminate(int pDisplay, TSend_KDS_Orders_Thread* pThread) {
  if (pDisplay == 1) g_KDS_Orders_Thread_Running_1 = false;
  else if (pDisplay == 2) g_KDS_Orders_Thread_Running_2 = false;
  else g_KDS_Orders_Thread_Running_3 = false;
  if (KDS_Delivered && pThread) KDS_Delivered({pDisplay, pThread->Get_Outcome(), pThread->Get_Reason()});
}

// Gathers the sale's values, builds the message once and gives the same text to each display. The
// location comes from Read_CRegLocation, not from pGet_POS_Location, and of pTableDate only the
// date is used.
void TMainForm::Send_KDS_Order(const QString& pTakeOut, int pRow, bool /*PreviewFlag*/, bool ResendFlag,
                               bool ResendFlag_Cancel, const QString& /*pPrinter*/, const QString& pServerTableNum,
                               const QString& /*pGet_POS_Location*/, const QString& pServerName,
                               const QDateTime& /*pTableTime*/, const QDateTime& pTableDate, int popentable_ID_Var,
                               const orders::TOrderBox& pOrder_Box, const orders::TOrderBox& pConfirmed_Box,
                               QString& pMessage) {
  pMessage.clear();
  documents::RKdsOrder order;
  order.TakeOut = pTakeOut;
  order.Row = pRow;
  order.Resend = ResendFlag;
  order.Cancel = ResendFlag_Cancel;
  order.ServerTableNum = pServerTableNum;
  order.ServerName = pServerName;
  order.TableDate = pTableDate.date();
  order.OpenTableId = popentable_ID_Var;
  documents::RKdsHeader header;
  header.Location = Read_CRegLocation();
  header.SendDate = platform::Clock::Now();
  header.TimeSent = platform::Clock::Now();
  const QString message = documents::KdsOrderMessage(order, pOrder_Box, pConfirmed_Box, header);
  // StartKDSSender catches platform::Exception itself, so a bad port at display 1 does not keep 2
  // and 3 from being tried.
  for (int display = 1; display <= 3; ++display) StartKDSSender(display, message);
}

// Builds the bill from CashForm's sold lines, so without that form nothing is sent. Display 3
// takes orders as well, so it must expect both kinds of message.
void TMainForm::Send_KDS_Cust_Bill(const QString& /*pTakeOut*/, const QString& /*pServerTableNum*/,
                                   const QString& /*pGet_POS_Location*/, const QString& pServerName,
                                   const QDateTime& /*pTableTime*/, const QDateTime& pTableDate, int popentable_ID_Var,
                                   const QString& pTotal, QString& pMessage) {
  pMessage.clear();
  if (!CashForm) return;
  const platform::Registry registry;
  documents::RKdsBill bill;
  bill.ServerName = pServerName;
  bill.TableDate = pTableDate.date();
  bill.OpenTableId = popentable_ID_Var;
  bill.Total = pTotal;
  bill.ShowModifier = RegReadBool(registry, "Slip", "ShowModifier");
  bill.ShowModPrice = RegReadBool(registry, "Slip", "ShowModPrice");
  documents::RKdsHeader header;
  header.Location = Read_CRegLocation();
  header.SendDate = platform::Clock::Now();
  header.TimeSent = platform::Clock::Now();
  const QString message = documents::KdsCustomerBill(bill, CashForm->ProductsSold, header);
  if (!message.isEmpty()) StartKDSSender(3, message);
}

// Port and host are filled in even when the answer is false; the return value tells only whether
// the setting is on.
bool TMainForm::GetOrderServer(int& pPort, QString& pHost) const {
  const platform::Registry registry;
  pPort = RegReadInteger(registry, "Slip", "SendOrderPort");
  pHost = RegReadText(registry, "Slip", "SendOrderIP");
  return RegReadBool(registry, "Slip", "SendOrderViaServer");
}

// Tries the server first and prints in the till when the setting is off, the server is not
// reachable, it refuses the job, or the call fails with Unreachable or AuthenticationRefused.
// Other errors of the call end as Unknown without a second print, since the kitchen could
// otherwise get the same ticket twice.
TMainForm::ROrderPrint TMainForm::Print_DLL_Orders(
    int pRow, bool PreviewFlag, bool ResendFlag, bool ResendFlag_Cancel, const QString& pPrinter,
    const QString& pServerTableNum, const QString& pGet_POS_Location, const QString& pServerName,
    const QDateTime& pTableTime, const QDateTime& pTableDate, int popentable_ID_Var, int pPatrons,
    const std::optional<QByteArray>& Stream_Order_Box, const std::optional<QByteArray>& Stream_Confirmed_Box,
    const QString& pPrintTyp_Ins, QString& pMessage) {
  pMessage.clear();
  const auto throughTill = [&] {
    return PrintThroughTill(pRow, PreviewFlag, ResendFlag, ResendFlag_Cancel, pPrinter, pServerTableNum,
                            pGet_POS_Location, pServerName, pTableTime, pTableDate, popentable_ID_Var, pPatrons,
                            Stream_Order_Box, Stream_Confirmed_Box, pPrintTyp_Ins, pMessage);
  };
  int port = 0;
  QString host;
  if (!GetOrderServer(port, host)) return throughTill();

  bool reachable = IsServerReachable(host, port);
  // Only a failed first test leads to ChoiceForm_StartServer; the second test then decides,
  // whatever that call did.
  if (!reachable) {
    ChoiceForm_StartServer();
    reachable = IsServerReachable(host, port);
  }
  if (!reachable) {
    platform::ShowMessage("Headsup - Not able to find local server to print Order");
    return throughTill();
  }
  ROrderPrint outcome;
  outcome.Path = ROrderPrint::TPath::Server;
  try {
    ServerMethodEndpoint endpoint = LocalServerEndpoint(host, quint16(port));
    // In milliseconds: 4 seconds to connect, and 30 seconds for the call itself.
    endpoint.ConnectTimeoutMs = 4000;
    endpoint.CallTimeoutMs = kServerCallMs;
    const ServerMethodClient client(endpoint);
    LocalServerProxyU::TServerMethods1Client proxy(&client);
    QString serverMessage;
    // An empty answer means the job was taken. The row follows the sale's id here, whereas the
    // library's call has it first.
    const QString refused = proxy.Print_DLL_Orders(
        settings::LocalServerPassword(), PreviewFlag, ResendFlag, ResendFlag_Cancel, pPrinter, pServerTableNum,
        pGet_POS_Location, pServerName, DayCount(pTableTime), DayCount(pTableDate), popentable_ID_Var, pRow, pPatrons,
        Stream_Order_Box, Stream_Confirmed_Box, serverMessage);
    // The server answers why when it did not take the job (its queue full, no printing there): print here.
    if (!refused.isEmpty()) return throughTill();
    outcome.Outcome = TKdsOutcome::Delivered;
    return outcome;
  } catch (const ServerMethodError& e) {
    // Only a call the server never took goes to the till: one it took may have printed already.
    if (e.ErrorCode() == ServerMethodError::Unreachable || e.ErrorCode() == ServerMethodError::AuthenticationRefused)
      return throughTill();
    outcome.Outcome = TKdsOutcome::Unknown;
    outcome.Reason = e.Message();
    return outcome;
  } catch (const std::exception& e) {
    // Such an exception does not tell whether the call got through, so it is treated like a lost
    // answer.
    outcome.Outcome = TKdsOutcome::Unknown;
    outcome.Reason = QString::fromLocal8Bit(e.what());
    return outcome;
  }
}

// Takes the kept library or loads it, finds Print_Orders and calls it in this process, returning
// only when the library does. The outcome starts as NotDelivered, so the early returns need only
// add a reason.
TMainForm::ROrderPrint TMainForm::PrintThroughTill(
    int pRow, bool PreviewFlag, bool ResendFlag, bool ResendFlag_Cancel, const QString& pPrinter,
    const QString& pServerTableNum, const QString& pGet_POS_Location, const QString& pServerName,
    const QDateTime& pTableTime, const QDateTime& pTableDate, int popentable_ID_Var, int pPatrons,
    const std::optional<QByteArray>& Stream_Order_Box, const std::optional<QByteArray>& Stream_Confirmed_Box,
    const QString& pPrintTyp_Ins, QString& pMessage) {
  ROrderPrint outcome;
  outcome.Path = ROrderPrint::TPath::Till;
  // This second holder keeps the library loaded through the call, even if fPrintDll is reset;
  // unloading can come no earlier than the return from this method.
  std::shared_ptr<devices::DriverLibrary> library = fPrintDll;
  if (!library) library = std::make_shared<devices::DriverLibrary>(printworks::kLibraryFile);
  if (!library->Loaded()) {
    // Told once: the outbox keeps the tickets and tries again by itself until the library is there.
    if (!fPrintLibraryMissingTold) platform::ShowMessage(QString::fromLatin1(printworks::kLibraryMissing));
    fPrintLibraryMissingTold = true;
    outcome.Reason = library->LoadError();
    return outcome;
  }
  fPrintLibraryMissingTold = false;
  const auto print = library->Resolve<Print_Orders_t>("Print_Orders");
  if (!print) {
    platform::ShowMessage("\"Print_Orders\" function not found");
    outcome.Reason = QStringLiteral("\"Print_Orders\" function not found");
    return outcome;
  }
  // An absent snapshot goes as a null pointer with size 0, a present but empty one as a non-null
  // pointer with size 0.
  const auto bytes = [](const std::optional<QByteArray>& s) {
    return s ? reinterpret_cast<const uint8_t*>(s->constData()) : nullptr;
  };
  // Zero-terminated UTF-16 copies that live to the end of the method, so the pointers below stay
  // valid during the call.
  const std::u16string printer = pPrinter.toStdU16String(), table = pServerTableNum.toStdU16String(),
                       location = pGet_POS_Location.toStdU16String(), waiter = pServerName.toStdU16String(),
                       mode = pPrintTyp_Ins.toStdU16String();
  // Filled with zeros, so a library that writes nothing leaves pMessage empty.
  std::vector<char16_t> message(printworks::kMessageSize, u'\0');
  print(pRow, PreviewFlag, ResendFlag, ResendFlag_Cancel, printer.c_str(), table.c_str(), location.c_str(),
        waiter.c_str(), DayCount(pTableTime), DayCount(pTableDate), popentable_ID_Var, pPatrons,
        bytes(Stream_Order_Box), Stream_Order_Box ? Stream_Order_Box->size() : 0, bytes(Stream_Confirmed_Box),
        Stream_Confirmed_Box ? Stream_Confirmed_Box->size() : 0, mode.c_str(), message.data(),
        printworks::kMessageSize);
  // fromUtf16 gets no length and reads up to the first zero; this one keeps it inside the buffer
  // when the library fills it whole. With a size of 4, "abcd" would come back as "abc".
  message.back() = u'\0';
  pMessage = QString::fromUtf16(message.data());
  outcome.Outcome = TKdsOutcome::Delivered;
  // Kept loaded only while "freePrintDll" is off; dropping the last holder unloads it.
  if (RegReadBool(platform::Registry(), "CReg", "freePrintDll")) fPrintDll.reset();
  else fPrintDll = library;
  return outcome;
}
