#pragma once
// The CashGuard cash recycler: the till's connection to it, over the vendor's library. The library is
// reached through TCashGuardDriver so that tests and the demo can use our simulator in its place.

#include <QtCore/QString>
#include <functional>
#include <memory>

// The calls of the cash recycler's library that the connection makes. Each returns 0 on success, else the
// library's error code with its text in `response`.
class TCashGuardDriver {
public:
  virtual ~TCashGuardDriver() = default;
  virtual int initCG(const QString& ip, const QString& port, QString& response) = 0;
  virtual int loginStrCG(const QString& registerNumber, QString& response) = 0;
  virtual int registerEvents3CG(QString& response) = 0;
  virtual int logoutCG() = 0;
  virtual int exitCG() = 0;
};

// A cash recycler of our own: it answers at any address whose port is a number, takes any register and
// records the calls in order.
class TCashGuardSimulator : public TCashGuardDriver {
public:
  int initCG(const QString& ip, const QString& port, QString& response) override;
  int loginStrCG(const QString& registerNumber, QString& response) override;
  int registerEvents3CG(QString& response) override;
  int logoutCG() override;
  int exitCG() override;

  QStringList Calls;  // "init 10.0.0.5:8000", "login 3", "register", "logout", "exit"
};

class TCashGuard_Connection {
public:
  // Logged out; an empty register number becomes "1". Raises nothing.
  TCashGuard_Connection(const QString& pIP, const QString& pPORT, const QString& pCR);
  ~TCashGuard_Connection();

  QString fIP, fPORT, fCR;
  // 0 while not logged in, 1 while this till is logged in on the device.
  int fLogInState = 0;

  // Initialise, log in and register for the device's events, in order; false with the device's (or the
  // missing library's) text in pResponse at the first step that fails.
  bool Make_CG_Connection(QString& pResponse);
  // Logs the till out and ends the library connection.
  void Close_CGConnection();

  // Makes the library driver of each new connection; none is installed until the cash-recycler
  // integration provides one (tests and the demo install the simulator).
  static std::function<std::unique_ptr<TCashGuardDriver>()> DriverFactory;
  TCashGuardDriver* Driver() const { return fDriver.get(); }

private:
  std::unique_ptr<TCashGuardDriver> fDriver;
};
