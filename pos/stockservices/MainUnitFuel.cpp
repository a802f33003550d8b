// The main form's fuel settlement with the forecourt controller and the card-terminal settings.
#include <QtSql/QSqlQuery>

#include "platform/Exception.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/entry/FuelTransactions.h"
#include "pos/orders/ForecourtThread.h"
#include "shared/FDConnection.h"
#include "shared/GlobalFunctionsU.h"

// Hands the settlement to a worker; its answer comes back through Forecourt_InterfaceTerminate,
// which takes the worker off the list again. The port is kept as text and is parsed first, so a
// port that is no whole number throws before a worker exists.
void TMainForm::SettleFuel(const QString& pTranID) {
  bool ok = false;
  const int port = fFuel_Ulvvar.PORT.trimmed().toInt(&ok);
  if (!ok) throw platform::Exception("'" + fFuel_Ulvvar.PORT + "' is not a valid integer value");
  // One worker per settlement, so that each completion records its own transaction.
  fForecourt_Interfaces.append(T_Forecourt_Interface::Create(
      fFuel_Ulvvar.IP, port, T_Forecourt_Interface::kSettlement, pTranID, this,
      [this](T_Forecourt_Interface& worker) { Forecourt_InterfaceTerminate(worker); }));
}

void TMainForm::Forecourt_InterfaceTerminate(T_Forecourt_Interface& pWorker) {
  // A worker leaves the list whatever its type or result. Entries whose worker was already
  // destroyed go too, since their QPointer has turned null.
  fForecourt_Interfaces.removeIf(
      [&](const QPointer<T_Forecourt_Interface>& w) { return w.isNull() || w.data() == &pWorker; });
  if (pWorker.gTranType != QLatin1String(T_Forecourt_Interface::kSettlement)) return;
  const QString what = "Fuel settlement of transaction " + pWorker.gTransactionID;
  const QString response = fuel::SettlementResponse(pWorker);
  // Anything but the controller's settlement of this transaction leaves it open, to be settled again.
  if (!pWorker.Settled()) LogError(what + " failed: " + response, -1, "SettleFuel");
  // A refused settlement is recorded as well as a good one; Settled() tells SetFuelStatus which it
  // was. An error here is logged and goes no further, as this runs as the worker's callback.
  try {
    RunWriteUnit([&](const QSqlDatabase& db) {
      fuel::SetFuelStatus(db, pWorker.gTransactionID, response, pWorker.Settled(), true);
    });
  } catch (const std::exception& e) {
    LogError(what + " answered \"" + response + "\" but not recorded: " + QString::fromUtf8(e.what()), -1,
             "SettleFuel");
  }
}

void TMainForm::SetInnerValue(const QString& pIntegrationType, const QString& pMerchant_Inner,
                              const QString& pTerminal, const QString& pInnerHost, bool pInnerActive,
                              bool pInnerStaticIP, bool pInnerLog, bool pTenderDefault, bool pOverrideRPrompt,
                              bool pTestMode, bool pCashBack, const QString& pCashBackLimit, int pTimeOut,
                              const QString& pPort, const QString& pPos, const QString& pStore,
                              const QString& pChain) {
  (void)pInnerStaticIP;
  // pInnerActive cannot switch this on by itself: while fInnerGActie is false the result stays
  // false.
  fInnerTActie = fInnerGActie && pInnerActive;
  RInnerAuth& a = fInnerAuth;
  // Only the test for blank trims; a type that is given is stored with its spaces.
  a.IntType = pIntegrationType.trimmed().isEmpty() ? QStringLiteral("Sureswipe") : pIntegrationType;
  a.Merchant_No = pMerchant_Inner;
  a.Terminal = pTerminal;
  // " Local " counts as "local" too. The address is looked up now, so a later change of it is seen
  // only when the settings are set again.
  a.Host_IP = pInnerHost.trimmed().compare("local", Qt::CaseInsensitive) == 0 ? LocalIp() : pInnerHost;
  a.Host_PORT = pPort;
  a.TimeOut = pTimeOut;
  a.Log = pInnerLog;
  a.TestMode = pTestMode;
  a.TenderDefault = pTenderDefault;
  a.OverrideRPrompt = pOverrideRPrompt;
  a.CashBack = pCashBack;
  // A blank limit sets 0, so it is not the same as an unreadable one: after a limit of 50, ""
  // gives 0 but "abc" leaves 50.
  const QString limit = pCashBackLimit.trimmed();
  if (limit.isEmpty()) {
    a.CashBackLimit = 0;
  } else if (const auto value = platform::Currency::Parse(limit)) {
    a.CashBackLimit = *value;
  }  // a limit that is no number keeps the one in force
  a.pos = pPos;
  a.store = pStore;
  a.chain = pChain;
}
