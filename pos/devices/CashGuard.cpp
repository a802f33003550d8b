#include "pos/devices/CashGuard.h"

#include <QtCore/QStringList>
#include <cstdint>

#include "platform/Registry.h"
#include "pos/core/RegistrySettings.h"
#include "pos/devices/VendorDrivers.h"

extern "C" {
using initCG_t = int32_t (*)(const char* ip, const char* port, char* response, int32_t size);
using loginStrCG_t = int32_t (*)(const char* registerNumber, char* response, int32_t size);
using registerEvents3CG_t = int32_t (*)(char* response, int32_t size);
using logoutCG_t = int32_t (*)();
using exitCG_t = int32_t (*)();
}

namespace {

constexpr int kResponseSize = 4096;
constexpr int kNoLibrary = -1;

QString ResponseText(const QByteArray& buffer) { return QString::fromLocal8Bit(buffer.constData()); }

}  // namespace

struct TCashGuardLibrary::Impl {
  explicit Impl(const QString& setting) : Library(setting) {}
  devices::DriverLibrary Library;
  // Why a call cannot reach the device: the library did not load or lacks the export.
  QString Missing(const char* name) {
    if (!Library.Loaded()) return "The CashGuard library could not be loaded: " + Library.LoadError();
    return QString("The CashGuard library lacks %1").arg(name);
  }
};

TCashGuardLibrary::TCashGuardLibrary(const QString& setting) : d(std::make_unique<Impl>(setting)) {}
TCashGuardLibrary::~TCashGuardLibrary() = default;

int TCashGuardLibrary::initCG(const QString& ip, const QString& port, QString& response) {
  auto fn = d->Library.Resolve<initCG_t>("initCG");
  if (!fn) {
    response = d->Missing("initCG");
    return kNoLibrary;
  }
  QByteArray buffer(kResponseSize, '\0');
  const int rc = fn(ip.toLocal8Bit().constData(), port.toLocal8Bit().constData(), buffer.data(), kResponseSize - 1);
  response = ResponseText(buffer);
  return rc;
}

int TCashGuardLibrary::loginStrCG(const QString& registerNumber, QString& response) {
  auto fn = d->Library.Resolve<loginStrCG_t>("loginStrCG");
  if (!fn) {
    response = d->Missing("loginStrCG");
    return kNoLibrary;
  }
  QByteArray buffer(kResponseSize, '\0');
  const int rc = fn(registerNumber.toLocal8Bit().constData(), buffer.data(), kResponseSize - 1);
  response = ResponseText(buffer);
  return rc;
}

int TCashGuardLibrary::registerEvents3CG(QString& response) {
  auto fn = d->Library.Resolve<registerEvents3CG_t>("registerEvents3CG");
  if (!fn) {
    response = d->Missing("registerEvents3CG");
    return kNoLibrary;
  }
  QByteArray buffer(kResponseSize, '\0');
  const int rc = fn(buffer.data(), kResponseSize - 1);
  response = ResponseText(buffer);
  return rc;
}

int TCashGuardLibrary::logoutCG() {
  auto fn = d->Library.Resolve<logoutCG_t>("logoutCG");
  return fn ? fn() : kNoLibrary;
}

int TCashGuardLibrary::exitCG() {
  auto fn = d->Library.Resolve<exitCG_t>("exitCG");
  return fn ? fn() : kNoLibrary;
}

std::function<std::unique_ptr<TCashGuardDriver>()> TCashGuard_Connection::DriverFactory = [] {
  platform::Registry reg;
  return std::make_unique<TCashGuardLibrary>(
      reg.ReadString("CReg", "CashGuardDriver", RegDefaultText("CReg", "CashGuardDriver")));
};

int TCashGuardSimulator::initCG(const QString& ip, const QString& port, QString& response) {
  Calls << "init " + ip + ":" + port;
  bool ok = false;
  port.toInt(&ok);
  if (ip.trimmed().isEmpty() || !ok) {
    response = "CashGuard not reachable at " + ip + ":" + port;
    return 1;
  }
  response.clear();
  return 0;
}

int TCashGuardSimulator::loginStrCG(const QString& registerNumber, QString& response) {
  Calls << "login " + registerNumber;
  response.clear();
  return 0;
}

int TCashGuardSimulator::registerEvents3CG(QString& response) {
  Calls << "register";
  response.clear();
  return 0;
}

int TCashGuardSimulator::logoutCG() {
  Calls << "logout";
  return 0;
}

int TCashGuardSimulator::exitCG() {
  Calls << "exit";
  return 0;
}

TCashGuard_Connection::TCashGuard_Connection(const QString& pIP, const QString& pPORT, const QString& pCR)
    : fIP(pIP), fPORT(pPORT), fCR(pCR.isEmpty() ? QStringLiteral("1") : pCR) {
  if (DriverFactory) fDriver = DriverFactory();
}

TCashGuard_Connection::~TCashGuard_Connection() = default;

bool TCashGuard_Connection::Make_CG_Connection(QString& pResponse) {
  pResponse.clear();
  if (!fDriver) {
    pResponse = "The CashGuard library is not installed";
    return false;
  }
  if (fDriver->initCG(fIP, fPORT, pResponse) != 0) return false;
  if (fDriver->loginStrCG(fCR, pResponse) != 0) {
    fDriver->exitCG();
    return false;
  }
  fLogInState = 1;
  if (fDriver->registerEvents3CG(pResponse) != 0) {
    Close_CGConnection();
    return false;
  }
  return true;
}

void TCashGuard_Connection::Close_CGConnection() {
  if (!fDriver) return;
  fDriver->logoutCG();
  fDriver->exitCG();
  fLogInState = 0;
}
