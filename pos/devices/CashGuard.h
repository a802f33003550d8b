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

// The vendor's library, loaded from the path in "CReg" "CashGuardDriver" like the other device drivers. Its C
// exports fill a response buffer with the device's text:
//   int32_t initCG(const char* ip, const char* port, char* response, int32_t size);
//   int32_t loginStrCG(const char* registerNumber, char* response, int32_t size);
//   int32_t registerEvents3CG(char* response, int32_t size);
//   int32_t logoutCG(); int32_t exitCG();
// A library that does not load, or lacks an export, answers every call with an error naming why.
class TCashGuardLibrary : public TCashGuardDriver {
public:
  explicit TCashGuardLibrary(const QString& setting);
  ~TCashGuardLibrary() override;
  int initCG(const QString& ip, const QString& port, QString& response) override;
  int loginStrCG(const QString& registerNumber, QString& response) override;
  int registerEvents3CG(QString& response) override;
  int logoutCG() override;
  int exitCG() override;

private:
  struct Impl;
  std::unique_ptr<Impl> d;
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

  // Makes the library driver of each new connection: the vendor's library of the settings unless another
  // is installed (tests and the demo install the simulator).
  static std::function<std::unique_ptr<TCashGuardDriver>()> DriverFactory;
  TCashGuardDriver* Driver() const { return fDriver.get(); }

private:
  std::unique_ptr<TCashGuardDriver> fDriver;
};
