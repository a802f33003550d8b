// The main form's fuel settlement with the forecourt controller and the card-terminal settings.
#include <QtSql/QSqlQuery>

#include "platform/Exception.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/orders/ForecourtThread.h"
#include "shared/FDConnection.h"
#include "shared/GlobalFunctionsU.h"

namespace {

const QString kSettlement = QStringLiteral("Settlement");
// ILF_RESPONSE holds 60 characters.
constexpr int kResponseLength = 60;

}  // namespace

void TMainForm::SettleFuel(const QString& pTranID) {
  bool ok = false;
  const int port = fFuel_Ulvvar.PORT.trimmed().toInt(&ok);
  if (!ok) throw platform::Exception("'" + fFuel_Ulvvar.PORT + "' is not a valid integer value");
  // One worker per settlement, so that each completion records its own transaction.
  fForecourt_Interfaces.append(T_Forecourt_Interface::Create(
      fFuel_Ulvvar.IP, port, kSettlement, pTranID, this,
      [this](T_Forecourt_Interface& worker) { Forecourt_InterfaceTerminate(worker); }));
}

void TMainForm::Forecourt_InterfaceTerminate(T_Forecourt_Interface& pWorker) {
  fForecourt_Interfaces.removeIf(
      [&](const QPointer<T_Forecourt_Interface>& w) { return w.isNull() || w.data() == &pWorker; });
  if (pWorker.gTranType != kSettlement) return;
  const QString what = "Fuel settlement of transaction " + pWorker.gTransactionID;
  // Without the controller's answer the transaction stays open, to be settled again.
  if (!pWorker.gDelivered) {
    LogError(what + " not delivered: " + pWorker.gError, -1, "SettleFuel");
    return;
  }
  try {
    RunWriteUnit([&](const QSqlDatabase& db) {
      ExecSql(db,
              "update INT_FUEL set ILF_RESPONSE = ?, ILF_STATUS = 'complete', ILF_TBL_STATUS = 'complete' "
              "where ILF_TRANSACTIONID = ?",
              {pWorker.gMessage.left(kResponseLength), pWorker.gTransactionID});
    });
  } catch (const std::exception& e) {
    LogError(what + " answered \"" + pWorker.gMessage + "\" but not recorded: " + QString::fromUtf8(e.what()), -1,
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
  fInnerTActie = fInnerGActie && pInnerActive;
  RInnerAuth& a = fInnerAuth;
  a.IntType = pIntegrationType.trimmed().isEmpty() ? QStringLiteral("Sureswipe") : pIntegrationType;
  a.Merchant_No = pMerchant_Inner;
  a.Terminal = pTerminal;
  a.Host_IP = pInnerHost.trimmed().compare("local", Qt::CaseInsensitive) == 0 ? LocalIp() : pInnerHost;
  a.Host_PORT = pPort;
  a.TimeOut = pTimeOut;
  a.Log = pInnerLog;
  a.TestMode = pTestMode;
  a.TenderDefault = pTenderDefault;
  a.OverrideRPrompt = pOverrideRPrompt;
  a.CashBack = pCashBack;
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
