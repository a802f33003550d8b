/*
 * Connects the till to a cash recycler, takes payments through it and turns its result codes into
 * text for the cashier. TCashGuard_Connection gets a driver from DriverFactory, then registers
 * callbacks, initialises and logs in, in that order, before payments are made. Calls go down
 * through the driver, either the vendor's library or the simulator. Events from the library come
 * back through plain C functions into one process-wide set of handlers, and the amount handler
 * stores what it hears in CG_PresentedAmount. That amount and CG_LastResult are shared by all
 * connections. Shutting down logs out first and then ends the library.
 */
#include "pos/devices/CashGuard.h"

#include <QtCore/QMutex>
#include <cstdint>

#include "platform/Registry.h"
#include "pos/core/RegistrySettings.h"
#include "pos/devices/VendorDrivers.h"

using platform::Currency;

// Atomic because the library's event thread writes the amount while the till reads it.
// CG_LastResult is a plain int: the connection's methods set it, and the callbacks do not touch
// it.
std::atomic<Currency> CG_PresentedAmount{Currency()};
int CG_LastResult = 0;

extern "C" {
using amountEvent_t = void (*)(int32_t);
using errorEvent_t = void (*)(int32_t, const char*, const char*);
using textEvent_t = void (*)(int32_t, int32_t, int32_t, int32_t, int32_t, const char*);
using statusEvent_t = void (*)(int16_t, int32_t, const char*);
using registerEvents3CG_t = int32_t (*)(amountEvent_t, errorEvent_t, textEvent_t, statusEvent_t, const char*);
using initCG_t = int32_t (*)(const char*, const char*, const char*);
using loginStrCG_t = int32_t (*)(const char*, const char*, const char*);
using amountDueCG_t = int32_t (*)(int32_t, const char*, int32_t*, const char16_t*);
using regretCG_t = int32_t (*)(int32_t, const char*);
using textCall_t = int32_t (*)(const char*);
}

namespace {

// Lies outside the codes 0 to 13 that ResultText knows, so a missing export reads "Response code
// not found: -1".
constexpr int kNoExport = -1;

// The library reports to one set of callbacks per process: the till has one connection.
QMutex gEventsLock;
// Guarded by gEventsLock. Each registration replaces the whole set, so the latest one receives the
// events.
TCashGuardCallbacks gEvents;

// Picks one handler by member pointer, copies it under the lock and calls the copy after the lock
// is released. A handler may therefore register callbacks itself without deadlocking on the
// non-recursive mutex. An event without a handler is dropped.
template <typename F, typename... A>
void Raise(F TCashGuardCallbacks::*member, A... args) {
  F handler;
  {
    QMutexLocker lock(&gEventsLock);
    handler = gEvents.*member;
  }
  if (handler) handler(args...);
}

extern "C" void CG_AmountEvent(int32_t cents) { Raise(&TCashGuardCallbacks::Amount, int(cents)); }
// Null texts become empty ones, and QString makes its own copy, so the handler does not depend on
// the library's buffers.
extern "C" void CG_ErrorEvent(int32_t code, const char* text, const char* extra) {
  Raise(&TCashGuardCallbacks::Error, int(code), QString::fromLocal8Bit(text ? text : ""),
        QString::fromLocal8Bit(extra ? extra : ""));
}
// Only the text is passed on; the five numbers before it are dropped.
extern "C" void CG_TextEvent(int32_t, int32_t, int32_t, int32_t, int32_t, const char* text) {
  Raise(&TCashGuardCallbacks::Text, QString::fromLocal8Bit(text ? text : ""));
}
extern "C" void CG_StatusEvent(int16_t infoType, int32_t amount, const char* extra) {
  Raise(&TCashGuardCallbacks::Status, int(infoType), int(amount), QString::fromLocal8Bit(extra ? extra : ""));
}

}  // namespace

struct TCashGuardLibrary::Impl {
  explicit Impl(const QString& setting) : Library(setting) {}
  devices::DriverLibrary Library;
};

TCashGuardLibrary::TCashGuardLibrary(const QString& setting) : d(std::make_unique<Impl>(setting)) {}
// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares that type.
TCashGuardLibrary::~TCashGuardLibrary() = default;

// Covers loading only. An export missing from a loaded library shows up later, as kNoExport from
// the call that needs it.
QString TCashGuardLibrary::Unavailable() const {
  if (!d->Library.Loaded()) return "The CashGuard library could not be loaded: " + d->Library.LoadError();
  return {};
}

int TCashGuardLibrary::registerEvents3CG(const TCashGuardCallbacks& events, const QString& text) {
  auto fn = d->Library.Resolve<registerEvents3CG_t>("registerEvents3CG");
  if (!fn) return kNoExport;
  {
    // The handlers are stored before the library is called, so an event raised during registration
    // already finds them. If the export is missing, the earlier handlers stay in place.
    QMutexLocker lock(&gEventsLock);
    gEvents = events;
  }
  return fn(CG_AmountEvent, CG_ErrorEvent, CG_TextEvent, CG_StatusEvent, text.toLocal8Bit().constData());
}

// The byte arrays made by toLocal8Bit live until the end of the full expression, so the pointers
// are valid during the call and no longer. The other calls pass their texts the same way.
int TCashGuardLibrary::initCG(const QString& connection, const QString& options, const QString& text) {
  auto fn = d->Library.Resolve<initCG_t>("initCG");
  return fn ? fn(connection.toLocal8Bit().constData(), options.toLocal8Bit().constData(),
                 text.toLocal8Bit().constData())
            : kNoExport;
}

int TCashGuardLibrary::loginStrCG(const QString& cr, const QString& cashier, const QString& text) {
  auto fn = d->Library.Resolve<loginStrCG_t>("loginStrCG");
  return fn ? fn(cr.toLocal8Bit().constData(), cashier.toLocal8Bit().constData(), text.toLocal8Bit().constData())
            : kNoExport;
}

// When the export is missing, `notPaid` is left as the caller set it. Otherwise it takes the
// library's value whatever the result code, starting from 0 if the library writes nothing.
int TCashGuardLibrary::amountDueCG(int cents, const QString& tranId, int& notPaid, const QString& text) {
  auto fn = d->Library.Resolve<amountDueCG_t>("amountDueCG");
  if (!fn) return kNoExport;
  int32_t left = 0;
  const int rc = fn(cents, tranId.toLocal8Bit().constData(), &left, reinterpret_cast<const char16_t*>(text.utf16()));
  notPaid = left;
  return rc;
}

int TCashGuardLibrary::regretCG(int type, const QString& text) {
  auto fn = d->Library.Resolve<regretCG_t>("regretCG");
  return fn ? fn(type, text.toLocal8Bit().constData()) : kNoExport;
}

int TCashGuardLibrary::logoutCG(const QString& text) {
  auto fn = d->Library.Resolve<textCall_t>("logoutCG");
  return fn ? fn(text.toLocal8Bit().constData()) : kNoExport;
}

int TCashGuardLibrary::exitCG(const QString& text) {
  auto fn = d->Library.Resolve<textCall_t>("exitCG");
  return fn ? fn(text.toLocal8Bit().constData()) : kNoExport;
}

// Reads the registry for each new connection, so a changed driver path applies from the next
// connection on.
std::function<std::unique_ptr<TCashGuardDriver>()> TCashGuard_Connection::DriverFactory = [] {
  platform::Registry reg;
  return std::make_unique<TCashGuardLibrary>(
      reg.ReadString("CReg", "CashGuardDriver", RegDefaultText("CReg", "CashGuardDriver")));
};

// ---- simulator ----

int TCashGuardSimulator::registerEvents3CG(const TCashGuardCallbacks& events, const QString&) {
  Calls << "register";
  fEvents = events;
  return Result("registerEvents3CG");
}

int TCashGuardSimulator::initCG(const QString& connection, const QString& options, const QString&) {
  Calls << "init " + connection + " " + options;
  // A scripted failure is returned before the connection text is examined.
  if (const int rc = Result("initCG")) return rc;
  // "Type:RS232;Name:<port>;" or "Type:RS232;Name:<host>:<port>;"
  QString name = connection.section("Name:", 1);
  name.chop(name.endsWith(';') ? 1 : 0);
  if (name.toUpper().contains("COM") || name.startsWith("/dev/")) return 0;
  // The part after the last colon must be a number and something must stand before it:
  // "till1:8000" gives 0, while "till1:abc" and ":8000" give 7.
  bool ok = false;
  name.section(':', -1).toInt(&ok);
  return name.section(':', 0, -2).trimmed().isEmpty() || !ok ? 7 : 0;
}

int TCashGuardSimulator::loginStrCG(const QString& cr, const QString& cashier, const QString&) {
  Calls << "login " + cr + "|" + cashier;
  return Result("loginStrCG");
}

int TCashGuardSimulator::amountDueCG(int cents, const QString& tranId, int& notPaid, const QString&) {
  Calls << QString("amountDue %1 %2").arg(cents).arg(tranId);
  // Filled in even when a failing result is scripted, so both values can be set independently.
  notPaid = NotPaid;
  return Result("amountDueCG");
}

int TCashGuardSimulator::regretCG(int type, const QString&) {
  Calls << QString("regret %1").arg(type);
  return Result("regretCG");
}

int TCashGuardSimulator::logoutCG(const QString&) {
  Calls << "logout";
  return Result("logoutCG");
}

int TCashGuardSimulator::exitCG(const QString&) {
  Calls << "exit";
  return Result("exitCG");
}

// Calls the handler directly on the caller's thread; before registerEvents3CG there is no handler
// and nothing happens.
void TCashGuardSimulator::Present(int cents) {
  if (fEvents.Amount) fEvents.Amount(cents);
}

// ---- connection ----

TCashGuard_Connection::TCashGuard_Connection(const QString& pIP, const QString& pPORT, const QString& pCR)
    : fIP(pIP), fPORT(pPORT), fCR(pCR.isEmpty() ? QStringLiteral("1") : pCR) {
  // The amount is process-wide, so it is cleared here to keep a new connection from starting with
  // what an earlier one reported.
  CG_PresentedAmount = Currency();
  // Without a factory fDriver stays null, which Ready later reports as a library that is not
  // installed.
  if (DriverFactory) fDriver = DriverFactory();
}

// The members still exist while this body runs, so the driver can take both calls. After
// Close_CGConnection both states are 0 and no further call is made.
TCashGuard_Connection::~TCashGuard_Connection() {
  LogOut_CG();
  Exit_CG();
}

QString TCashGuard_Connection::ResultText(int pCode) {
  static const char* const texts[] = {
      "Success",
      "The cash changer is busy so the command couldn\u2019t be sent to it: ",
      "An unspecified error occurred: ",
      "The request could not be performed: ",
      "Some input parameter is incorrect: ",
      "The cash changer was closed so the command couldn\u2019t be sent to it: ",
      "Time out occurred during a request: ",
      "Some kind of communication send error: ",
      "Payout not possible due to lack of suitable denominations: ",
      "Some kind of communication receive error: ",
      "Amount to deposit is too big (bigger than the amount inserted into the cash changer): ",
      "The payout is refused because it would result in a too big amount being paid out during the last time "
      "period (the amount and time limits are configured in cglogics.ini): ",
      "The function called is not supported by the version of the cash changer that\u2019s connected to the cash "
      "register: ",
      "The function called cannot be performed at this time as the cash changer denies it: ",
  };
  if (pCode == 0) return QString::fromUtf8(texts[0]);
  // The upper bound must match the last index of the table. Code 6 gives the time-out text
  // followed by "6", code 14 gives "Response code not found: 14", and only 0 is shown without its
  // number.
  const QString text = pCode > 0 && pCode <= 13 ? QString::fromUtf8(texts[pCode])
                                                : QStringLiteral("Response code not found: ");
  return text + QString::number(pCode);
}

// "COM3" gives "Type:RS232;Name:COM3;" and leaves fPORT out; host "till1" with port "8000" gives
// "Type:RS232;Name:till1:8000;".
QString TCashGuard_Connection::ConnectionText() const {
  if (fIP.toUpper().contains("COM")) return "Type:RS232;Name:" + fIP.trimmed() + ";";
  return "Type:RS232;Name:" + fIP + ":" + fPORT + ";";
}

// Writes pResponse only when it returns false; callers put their own default there first.
bool TCashGuard_Connection::Ready(QString& pResponse) const {
  if (!fDriver) {
    pResponse = "The CashGuard library is not installed";
    return false;
  }
  const QString why = fDriver->Unavailable();
  if (!why.isEmpty()) pResponse = why;
  return why.isEmpty();
}

bool TCashGuard_Connection::RegCallBack(QString& pResponse) {
  pResponse = "no response";
  if (!Ready(pResponse)) return false;
  TCashGuardCallbacks events;
  // Scale / 100 raw units make one cent, and widening to 64 bits first keeps the product from
  // overflowing. The handler captures nothing, so an event arriving after the connection is
  // destroyed touches no dead object. Error, Text and Status are left empty and those events are
  // dropped.
  events.Amount = [](int cents) { CG_PresentedAmount = Currency::FromRaw(int64_t(cents) * (Currency::Scale / 100)); };
  CG_LastResult = fDriver->registerEvents3CG(events, "register Events 3CG");
  pResponse = "registerEvents3CG: " + ResultText(CG_LastResult);
  return CG_LastResult == 0;
}

// fExitState is set even when initCG fails, so Exit_CG still shuts the library down after a failed
// start.
bool TCashGuard_Connection::init_CG(QString& pResponse) {
  pResponse = "no response";
  if (!Ready(pResponse)) return false;
  CG_LastResult = fDriver->initCG(ConnectionText(), "AskPayOutAmountLimit:4900;", "Init Cash Guard");
  // A library initialised again after an exit has to be shut down again.
  fExitState = 1;
  pResponse = "Init: " + ResultText(CG_LastResult);
  return CG_LastResult == 0;
}

bool TCashGuard_Connection::LogIn_CG(QString& pResponse) {
  pResponse = "no response";
  if (!Ready(pResponse)) return false;
  CG_LastResult = fDriver->loginStrCG("CR " + fCR, "Cashier " + fCR, "Logging in");
  pResponse = "loginStrCG: " + ResultText(CG_LastResult);
  // Set on success only; LogOut_CG sends a logout only when this state is set.
  if (CG_LastResult == 0) fLogInState = 1;
  return CG_LastResult == 0;
}

// The steps stop at the first failure, leaving that step's text in pResponse. Nothing is undone
// here: a library initialised before a failed login waits for Exit_CG or the destructor.
bool TCashGuard_Connection::Make_CG_Connection(QString& pResponse) {
  if (!RegCallBack(pResponse) || !init_CG(pResponse) || !LogIn_CG(pResponse)) return false;
  pResponse.clear();
  return true;
}

bool TCashGuard_Connection::ProcessPayment(int pTranID, Currency pAmountTendered, QString& pResponse) {
  pResponse = "no response";
  if (!Ready(pResponse)) return false;
  // Whole cents: a fraction of a cent is rounded, never refused in the middle of a tender.
  const int64_t cents = pAmountTendered.Rounded(2).Raw() / (Currency::Scale / 100);
  // Checked before the cast to int, which would otherwise change the amount. The limit is
  // 2147483647 cents, or 21474836.47; beyond it the device is not called and CG_LastResult keeps
  // its old value.
  if (cents > INT32_MAX || cents < INT32_MIN) {
    pResponse = "amountDueCG: " + ResultText(4);
    return false;
  }
  int notPaid = 0;
  CG_LastResult = fDriver->amountDueCG(int(cents), QString::number(pTranID), notPaid, "do");
  pResponse = "amountDueCG: " + ResultText(CG_LastResult);
  // A zero code alone is not enough: cents left unpaid also make the payment count as not settled.
  if (CG_LastResult == 0 && notPaid == 0) return true;
  if (CG_LastResult == 4) {
    pResponse = "Cash Inserted Is Not Enough";
    return false;
  }
  // Reached by the remaining failures and by a zero code with a remainder. With 200 cents left,
  // the first line names an amount of 2 and the second reads "amountDueCG: Success".
  pResponse = "Change not available: " + Currency::FromRaw(int64_t(notPaid) * (Currency::Scale / 100)).ToString() +
              "\r\n" + pResponse;
  return false;
}

bool TCashGuard_Connection::ReturnInsertedCash(int, QString& pResponse) {
  pResponse = "no response";
  if (!Ready(pResponse)) return false;
  CG_LastResult = fDriver->regretCG(0, "Regret");
  pResponse = "Return Cash: " + ResultText(CG_LastResult);
  return CG_LastResult == 0;
}

// The state is cleared whatever the device answers, so a logout is sent at most once per login.
int TCashGuard_Connection::LogOut_CG() {
  if (fLogInState != 0 && fDriver) fDriver->logoutCG("Logout");  // its answer changes nothing
  fLogInState = 0;
  return 0;
}

// fExitState starts at 1 even when no library could be loaded, hence the check of Unavailable
// before the call. The login state is cleared too, so LogOut_CG has to run before this or the
// device gets no logout.
int TCashGuard_Connection::Exit_CG() {
  if (fExitState == 1 && fDriver && fDriver->Unavailable().isEmpty()) CG_LastResult = fDriver->exitCG("Exit Cash Guard");
  fExitState = 0;
  fLogInState = 0;
  return 0;
}

// A second call reaches the driver no more. The same object can connect again, since init_CG sets
// fExitState back to 1.
void TCashGuard_Connection::Close_CGConnection() {
  LogOut_CG();
  Exit_CG();
}
