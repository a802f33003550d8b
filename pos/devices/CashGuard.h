#pragma once
// The CashGuard cash recycler: the till's connection to it, over the vendor's library. The library is
// reached through TCashGuardDriver so that tests and the demo can use our simulator in its place.

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <atomic>
#include <functional>
#include <memory>

#include "platform/Currency.h"

// The device's events, as the library reports them (on its own thread).
struct TCashGuardCallbacks {
  std::function<void(int cents)> Amount;  // the amount presented so far
  std::function<void(int code, const QString& text, const QString& extra)> Error;
  std::function<void(const QString& text)> Text;
  std::function<void(int infoType, int amount, const QString& extra)> Status;
};

// The calls of the cash recycler's library that the connection makes. Each returns the library's result
// code: 0 on success.
class TCashGuardDriver {
public:
  virtual ~TCashGuardDriver() = default;
  // Why no call can reach a device (a library that did not load); empty when calls can be made.
  virtual QString Unavailable() const { return {}; }
  virtual int registerEvents3CG(const TCashGuardCallbacks& events, const QString& text) = 0;
  virtual int initCG(const QString& connection, const QString& options, const QString& text) = 0;
  virtual int loginStrCG(const QString& cr, const QString& cashier, const QString& text) = 0;
  // Asks the device to collect `cents` (a negative amount pays out); `notPaid` receives the cents left unpaid.
  virtual int amountDueCG(int cents, const QString& tranId, int& notPaid, const QString& text) = 0;
  virtual int regretCG(int type, const QString& text) = 0;
  virtual int logoutCG(const QString& text) = 0;
  virtual int exitCG(const QString& text) = 0;
};

// A cash recycler of our own: it answers a connection text naming a host whose port is a number, or a
// serial port; takes any till; records the calls in order. Results and the unpaid remainder are scripted.
class TCashGuardSimulator : public TCashGuardDriver {
public:
  int registerEvents3CG(const TCashGuardCallbacks& events, const QString& text) override;
  int initCG(const QString& connection, const QString& options, const QString& text) override;
  int loginStrCG(const QString& cr, const QString& cashier, const QString& text) override;
  int amountDueCG(int cents, const QString& tranId, int& notPaid, const QString& text) override;
  int regretCG(int type, const QString& text) override;
  int logoutCG(const QString& text) override;
  int exitCG(const QString& text) override;

  // The customer puts cash in: the device reports the amount presented so far.
  void Present(int cents);

  // "register", "init Type:RS232;Name:10.0.0.5:8000; AskPayOutAmountLimit:4900;", "login CR 3|Cashier 3",
  // "amountDue 455 12", "regret 0", "logout", "exit".
  QStringList Calls;
  // A result code for the next calls of a function ("initCG", "amountDueCG", ...); 0 when not set.
  QHash<QString, int> Results;
  int NotPaid = 0;  // cents amountDueCG leaves unpaid

private:
  int Result(const char* function) const { return Results.value(QLatin1String(function)); }
  TCashGuardCallbacks fEvents;
};

// The vendor's library, loaded from the path in "CReg" "CashGuardDriver" like the other device drivers. Its
// C exports (texts NUL-terminated in the local encoding, the last of amountDueCG UTF-16):
//   int32_t registerEvents3CG(void (*amount)(int32_t), void (*error)(int32_t, const char*, const char*),
//     void (*text)(int32_t, int32_t, int32_t, int32_t, int32_t, const char*),
//     void (*status)(int16_t, int32_t, const char*), const char* text);
//   int32_t initCG(const char* connection, const char* options, const char* text);
//   int32_t loginStrCG(const char* cr, const char* cashier, const char* text);
//   int32_t amountDueCG(int32_t cents, const char* tranId, int32_t* notPaid, const char16_t* text);
//   int32_t regretCG(int32_t type, const char* text);
//   int32_t logoutCG(const char* text); int32_t exitCG(const char* text);
class TCashGuardLibrary : public TCashGuardDriver {
public:
  explicit TCashGuardLibrary(const QString& setting);
  ~TCashGuardLibrary() override;
  QString Unavailable() const override;
  int registerEvents3CG(const TCashGuardCallbacks& events, const QString& text) override;
  int initCG(const QString& connection, const QString& options, const QString& text) override;
  int loginStrCG(const QString& cr, const QString& cashier, const QString& text) override;
  int amountDueCG(int cents, const QString& tranId, int& notPaid, const QString& text) override;
  int regretCG(int type, const QString& text) override;
  int logoutCG(const QString& text) override;
  int exitCG(const QString& text) override;

private:
  struct Impl;
  std::unique_ptr<Impl> d;
};

// The amount the device last reported as presented, and the result code of the last library call.
extern std::atomic<platform::Currency> CG_PresentedAmount;
extern int CG_LastResult;

class TCashGuard_Connection {
public:
  // Logged out, the library still to be shut down; an empty till number becomes "1". Raises nothing.
  TCashGuard_Connection(const QString& pIP, const QString& pPORT, const QString& pCR);
  ~TCashGuard_Connection();

  QString fIP, fPORT, fCR;
  int fLogInState = 0;  // 1 while this till is logged in on the device
  int fExitState = 1;   // 1 while the library still has to be shut down

  // The library's result code as the cashier reads it.
  static QString ResultText(int pCode);
  // "Type:RS232;Name:" and the serial port, or the host and port.
  QString ConnectionText() const;

  bool RegCallBack(QString& pResponse);
  bool init_CG(QString& pResponse);
  bool LogIn_CG(QString& pResponse);
  // Registers the callbacks, initialises the library and logs the till in; false with the failing step's
  // response. On success the response is empty.
  bool Make_CG_Connection(QString& pResponse);
  // Asks the device to collect `pAmountTendered` (negative: pay it out); true when it settled it whole.
  bool ProcessPayment(int pTranID, platform::Currency pAmountTendered, QString& pResponse);
  bool ReturnInsertedCash(int pType, QString& pResponse);
  platform::Currency GetPresentedAmount() const { return CG_PresentedAmount.load(); }
  int LogOut_CG();
  int Exit_CG();
  // Logs the till out and ends the library connection.
  void Close_CGConnection();

  // Makes the library driver of each new connection: the vendor's library of the settings unless another
  // is installed (tests and the demo install the simulator).
  static std::function<std::unique_ptr<TCashGuardDriver>()> DriverFactory;
  TCashGuardDriver* Driver() const { return fDriver.get(); }

private:
  // The driver, or false with the reason in pResponse.
  bool Ready(QString& pResponse) const;
  std::unique_ptr<TCashGuardDriver> fDriver;
};
