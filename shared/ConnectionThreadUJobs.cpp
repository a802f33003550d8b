// The request thread's job poll (the terminal names itself and gets the jobs waiting for it) and the small
// requests about sync jobs, transaction states, activation mails and one-time passwords.
#include <QtSql/QSqlQuery>

#include "shared/ConnectionThreadU.h"
#include "shared/ServerProxyU.h"

RTerminalIdentity TLoadThread::Terminal_Identity(const QString& pTerminalName) {
  if (!fDataConnection)
    throw ServerMethodError::InternalError(QStringLiteral("The job poll needs the store database."));
  fTranCommit->StartTransaction();
  RTerminalIdentity identity;
  identity.PCName = pTerminalName;
  {
    QSqlQuery store =
        ExecSql(fDataConnection->Db(), QStringLiteral("select WAREHOUSE_SYNC_ID from YOURINFO where YOURKEY = 1"));
    if (store.next()) identity.WarehouseSyncID = store.value(0).toString();
    // This terminal's row; a name that no row carries falls back on the first registered terminal, never
    // on whichever row the database happens to return.
    QSqlQuery terminal = ExecSql(
        fDataConnection->Db(),
        QStringLiteral("select first 1 YT_MACHINEID, YT_GUID, YT_IP from YTERMINALS order by case when "
                       "upper(trim(YT_PCNAME)) = upper(trim(cast(? as varchar(40)))) then 0 else 1 end, YT_ID"),
        {pTerminalName});
    if (terminal.next()) {
      identity.MachineID = terminal.value(0).toString();
      identity.GUID = terminal.value(1).toString();
      identity.IP = terminal.value(2).toString();
    }
  }
  // A read-only end of the look-up's transaction.
  fTranCommit->Commit();
  return identity;
}

QString TLoadThread::Post_ServerCallBack(const RTerminalIdentity& pIdentity) {
  RSubmitRequest& sr = fThreadType.SubmitRequest;
  ServerProxyU::TServerMethods1Client proxy(fSQLConnection.get());
  QString jobs;
  sr.pRequestRef = proxy.ServerCallBack(TerminalIdentityText(pIdentity), jobs);
  sr.pCallback = Parse_CallBackList(jobs);
  return QString();
}

QString TLoadThread::Server_CallBack(const QString&) {
  return Post_ServerCallBack(Terminal_Identity(fThreadType.SubmitRequest.pDisplay_Name));
}

QString TLoadThread::Server_CallBack_App(const QString&) {
  const RSubmitRequest& sr = fThreadType.SubmitRequest;
  return Post_ServerCallBack(TabletIdentity(sr.pFrom_WH, sr.pDisplay_Name));
}

void TLoadThread::Do_CallBack() { fServerResponse = Server_CallBack(fThreadType.SubmitRequest.pFrom_WH); }

void TLoadThread::Do_CallBackApp() { fServerResponse = Server_CallBack_App(fThreadType.SubmitRequest.pFrom_WH); }

QString TLoadThread::Update_WHTransactionStatus(const QString& pStatus, const QString& pInvHeader,
                                                const QString& pTranType, const QString& pUniqueID) {
  ServerProxyU::TServerMethods1Client proxy(fSQLConnection.get());
  bool success = false;
  return proxy.UpdateWHTransactionStatus(pUniqueID, pStatus, pInvHeader, pTranType, fQueltoProductID, success);
}

void TLoadThread::Do_UpdateWHTranStatus() {
  const RSubmitRequest& sr = fThreadType.SubmitRequest;
  fServerResponse = Update_WHTransactionStatus(sr.pTranStatus, sr.pInvHeader, sr.pTranType, sr.pUniqueID);
}

QString TLoadThread::Send_OTPAuth(int pRequestKind, const QString& pEmail, const QString& pMessage) {
  ServerProxyU::TServerMethods1Client proxy(fSQLConnection.get());
  return proxy.sendOTPAuth(pRequestKind, pEmail, QString(), pMessage);
}

void TLoadThread::Do_SendOTP() {
  const RinvoiceSubmit& inv = fThreadType.InvoiceSubmit;
  fServerResponse = Send_OTPAuth(3, inv.ClientEmail, inv.Message_Email);
}

QString TLoadThread::Resend_Activation(bool pSecondKind, const QString& pUserName) {
  ServerProxyU::TServerMethods1Client proxy(fSQLConnection.get());
  return proxy.resendActivation(pSecondKind ? 2 : 1, pUserName);
}

void TLoadThread::Do_RegActivate() {
  const RRegUser& u = fThreadType.RegUser;
  fServerResponse = Resend_Activation(u.pValueType == tmOTPRequest, u.pUserName);
}

QString TLoadThread::Check_SyncJob_Status(const QString& pWarehouseSyncID, const QString& pGUID) {
  RSyncInfo& s = fThreadType.SyncInfo;
  s.Status.clear();
  s.Response.clear();
  ServerProxyU::TServerMethods1Client proxy(fSQLConnection.get());
  return proxy.Check_SyncJob_Status(pWarehouseSyncID, pGUID, s.Status, s.Response);
}

QString TLoadThread::Cancel_SyncJob(const QString& pWarehouseSyncID, const QString& pGUID) {
  RSyncInfo& s = fThreadType.SyncInfo;
  s.Status.clear();
  s.Response.clear();
  ServerProxyU::TServerMethods1Client proxy(fSQLConnection.get());
  return proxy.Cancel_SyncJob(pWarehouseSyncID, pGUID, s.Status, s.Response);
}

void TLoadThread::Do_SyncResponse() {
  const RSyncInfo& s = fThreadType.SyncInfo;
  fServerResponse = Check_SyncJob_Status(s.syncID, s.syncGUID);
}

void TLoadThread::Do_SyncCancel() {
  const RSyncInfo& s = fThreadType.SyncInfo;
  fServerResponse = Cancel_SyncJob(s.syncID, s.syncGUID);
}
