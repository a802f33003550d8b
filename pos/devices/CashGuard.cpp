#include "pos/devices/CashGuard.h"

#include <QtCore/QStringList>

std::function<std::unique_ptr<TCashGuardDriver>()> TCashGuard_Connection::DriverFactory;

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
