// The request thread's account, provider, invoice and warehouse requests: one or two calls of the cloud
// proxy each, the record's fields as the server method's arguments in order.
#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>

#include "platform/Exception.h"
#include "shared/ConnectionThreadU.h"
#include "shared/ConnectionThreadUReply.h"
#include "shared/ServerProxyU.h"
#include "shared/uEncrypt.h"

namespace {

// The reply of Download_DataSet for an empty package, a size that does not match, a failed write
// or an exception while the package is copied, stored or imported. A text that Export_CSV_Data
// returns is passed on unchanged instead.
const QString kNotDownloaded = QStringLiteral("-427;File could not be downloaded");
// QueltoWarehouse's system id: its build of the cloud methods is the first one (no system owner, no data text).
const QString kWarehouseApp = QStringLiteral("10006");
// Bytes per read in the download's copy loop. A block shorter than this ends the loop, so the read
// and the end test must use the same value.
constexpr qint64 kCopyBlock = 1024;

}  // namespace

// The answer comes back through the second argument; it is empty if the call leaves that argument
// alone.
QString TLoadThread::GetQuoteInfo(int pProviderID) {
  ServerProxyU::TServerMethods1Client proxy(fSQLConnection.get());
  QString quote;
  proxy.GetProviderQuoteInfo(pProviderID, quote);
  return quote;
}

// The provider is taken from ParamIntID1 and the answer is left in fQuoteInfo, not returned, so it
// has to be read there afterwards.
void TLoadThread::Do_GetQuote() { fQuoteInfo = GetQuoteInfo(fThreadType.DataSets.ParamIntID1); }

QString TLoadThread::Submit_Booking() {
  const RSubmitRequest& sr = fThreadType.SubmitRequest;
  ServerProxyU::TServerMethods1Client proxy(fSQLConnection.get());
  return proxy.SubmitBookingRequest(sr.pRequestID, sr.pProvider_ID, sr.pDateTypeID, sr.pSDate, sr.pSTime,
                                    sr.pBookingType, sr.pArea, sr.pDisplay_Name, sr.pCell, sr.pEmail, sr.pMessage,
                                    sr.pAddress, sr.pStatusID);
}

QString TLoadThread::Create_Account() {
  const RRegUser& u = fThreadType.RegUser;
  ServerProxyU::TServerMethods1Client proxy(fSQLConnection.get());
  // The warehouse product calls the method without a suffix and passes an empty first argument,
  // where the other products pass their sync type.
  if (fQueltoProductID == kWarehouseApp)
    return proxy.CreateNewAccount(QString(), u.pUserName, u.pPassword, u.pPrimaryCell, u.pPrimaryEmail, &u.pLinkList);
  return proxy.CreateNewAccount_V2(fThreadType.SyncInfo.syncType, u.pUserName, u.pPassword, u.pPrimaryCell,
                                   u.pPrimaryEmail, &u.pLinkList);
}

QString TLoadThread::Reset_AccountPassword() {
  const RRegUser& u = fThreadType.RegUser;
  ServerProxyU::TServerMethods1Client proxy(fSQLConnection.get());
  // Both values go through ScrambleText with the same key and the same two numbers before they
  // become arguments.
  return proxy.ResetPassword(ScrambleText(u.pPassword, fPasswordKey, 0, 5), ScrambleText(u.pOTP, fPasswordKey, 0, 5));
}

QString TLoadThread::Request_AccountUserName() {
  const RRegUser& u = fThreadType.RegUser;
  ServerProxyU::TServerMethods1Client proxy(fSQLConnection.get());
  QString reply;
  // With both cell and e-mail filled, two calls go out in this order. With neither, no call is
  // made and the reply is empty.
  if (!u.pPrimaryCell.isEmpty()) reply = proxy.requestUserName(u.pPrimaryCell);
  // The e-mail's answer is the one kept.
  if (!u.pPrimaryEmail.isEmpty()) reply = proxy.requestUserName(u.pPrimaryEmail);
  return reply;
}

QString TLoadThread::Add_ProviderUser() {
  const RproviderDetails& p = fThreadType.Provider;
  ServerProxyU::TServerMethods1Client proxy(fSQLConnection.get());
  return proxy.CreateUpdateProviderUsers(p.PVID, p.Email, p.Cell);
}

QString TLoadThread::Remove_ProviderUser() {
  const RproviderDetails& p = fThreadType.Provider;
  ServerProxyU::TServerMethods1Client proxy(fSQLConnection.get());
  return proxy.RemoveProviderUsers(p.PVID, p.UserID, p.Email);
}

QString TLoadThread::Update_CloudClient() {
  RSubmitRequest& sr = fThreadType.SubmitRequest;
  ServerProxyU::TServerMethods1Client proxy(fSQLConnection.get());
  QString clientGuid;
  // The provider comes from the Provider record and the client's data from SubmitRequest, so both
  // must be filled before this request runs.
  const QString reply = proxy.UpdateAddClient(fThreadType.Provider.PVID, sr.pFrom_WH, sr.pDisplay_Name, sr.pAddress,
                                              QString(), clientGuid);
  // Stored whatever the reply says: if the call leaves clientGuid alone, the earlier pUniqueID is
  // replaced by an empty text. An exception from the call leaves it as it was.
  sr.pUniqueID = clientGuid;
  return reply;
}

QString TLoadThread::Create_ClientInvoice() {
  const RinvoiceSubmit& inv = fThreadType.InvoiceSubmit;
  ServerProxyU::TServerMethods1Client proxy(fSQLConnection.get());
  return proxy.CreateInvoice(true, inv.QueltoProviderID, inv.ProviderCell, inv.ClientEmail, inv.ClientName,
                             inv.ClientAddress, inv.ClientInvDescription, inv.InvoiceDate, inv.InvoiceAmount);
}

QString TLoadThread::Create_UpdateProvider() {
  RproviderDetails& p = fThreadType.Provider;
  ServerProxyU::TServerMethods1Client proxy(fSQLConnection.get());
  // Stays -1 in ID_Out when the call returns without setting an id, which tells that case from a
  // real one.
  int id = -1;
  const QString reply = proxy.CreateUpdateProvider(p.PVID, p.PVType, p.Name, p.Email, p.Cell, p.Web, p.Address,
                                                   p.Inv_Message, p.QuoteInfo, p.Area, p.AreaOther, p.VatNumber,
                                                   p.VATPer, p.Currency, p.ChargeVAT, p.Lic_License, p.CompReg,
                                                   p.TandC, p.InvPay_Now, p.ShowAccBal, id);
  p.ID_Out = id;
  return reply;
}

QString TLoadThread::Send_WarehouseTransaction() {
  RSubmitRequest& sr = fThreadType.SubmitRequest;
  const RInvPayment& pay = sr.pPayment;
  ServerProxyU::TServerMethods1Client proxy(fSQLConnection.get());
  int transactionId = 0;
  // The arguments are matched by position alone: each payment amount is followed by its reference,
  // and the payment ids come later as a block in the same order of methods. Two swapped arguments
  // of one type would still compile, so a change here must be checked against the proxy's
  // declaration.
  const QString reply = proxy.WarehouseTransactionList(
      QJsonValue::fromVariant(fThreadType.DataSets.dsToSend1), sr.pProvider_ID, sr.pWH_ID, sr.pTran_Number,
      sr.pRequestRef, sr.pEditCounter, sr.pTranType, sr.pCell, sr.pEmail, sr.pTranStatus, sr.pInvHeader,
      sr.pUniqueID, sr.pClient_ID, fQueltoProductID, sr.pImport_Date, transactionId, sr.pFrom_WH, sr.pTo_WH,
      pay.pCASH, pay.pCASH_REF, pay.pCREDITCARD, pay.pCREDITCARD_REF, pay.pCHEQUE, pay.pCHEQUE_REF, pay.pVOUCHER,
      pay.pVOUCHER_REF, pay.pACCOUNT, pay.pACCOUNT_REF, pay.pBANKTRANSFER, pay.pBANKTRANSFER_REF, pay.pSNAPSCAN,
      pay.pSNAPSCAN_REF, pay.pZAPPER, pay.pZAPPER_REF, pay.pROOMCHARGE, pay.pROOMCHARGE_REF, pay.pCASH_ID,
      pay.pCREDITCARD_ID, pay.pCHEQUE_ID, pay.pVOUCHER_ID, pay.pACCOUNT_ID, pay.pBANKTRANSFER_ID, pay.pSNAPSCAN_ID,
      pay.pZAPPER_ID, pay.pROOMCHARGE_ID, QString(), sr.pOrderNumber, sr.pUpdateDate, sr.pSendInvoice, sr.pSendType,
      sr.pServerVatCalc);
  // Handed back beside the reply; it is 0 when the call sets no id.
  fThreadType.DataSets.ID_Out1 = transactionId;
  return reply;
}

QString TLoadThread::Upload_DataSet() {
  RSyncInfo& s = fThreadType.SyncInfo;
  // The file read, the proxy and the call all run inside the wrapper, so a failure in any of them
  // becomes this one code, except a refused account, which is thrown on. Status and Response are
  // written last and keep their earlier values after a failure.
  return ReplyOrCode(QStringLiteral("-423;Server file name error"), [&] {
    QFile file(s.file_Name);
    if (!file.open(QIODevice::ReadOnly))
      throw platform::Exception(QStringLiteral("The file \"%1\" could not be read.").arg(s.file_Name));
    const QByteArray stream = file.readAll();
    ServerProxyU::TServerMethods1Client proxy(fSQLConnection.get());
    QString status;
    // Both calls send the file's name without its folder, so data/set.zip goes out as set.zip.
    // Only the V2 form also carries syncData, placed just before the stream.
    const QString reply =
        fQueltoProductID == kWarehouseApp
            ? proxy.SyncWithWarehouse(s.syncID, fQueltoProductID, fProductVersion, s.syncType,
                                      QFileInfo(s.file_Name).fileName(), s.syncGUID, stream, status)
            : proxy.SyncWithWarehouse_V2(s.syncID, fQueltoProductID, fProductVersion, s.syncType,
                                         QFileInfo(s.file_Name).fileName(), s.syncGUID, s.syncData, stream, status);
    s.Status = status;
    s.Response = reply;
    return reply;
  });
}

QString TLoadThread::Download_DataSet() {
  RSyncInfo& s = fThreadType.SyncInfo;
  QByteArray stream;
  qint64 size = 0;
  QString reply;
  {
    // The proxy lives only in this inner block, so it is gone before the package is stored and
    // imported. The call stands outside the try below: its exceptions leave the method and do not
    // become the download text.
    ServerProxyU::TServerMethods1Client proxy(fSQLConnection.get());
    reply = proxy.Export_CSV_Data(s.syncType, s.syncID, s.syncGUID, fQueltoProductID, stream, size);
  }
  // An empty reply means success here; any other text is the server's answer and ends the request
  // before a file is touched.
  if (!reply.isEmpty()) return reply;
  if (size == 0) return kNotDownloaded;
  try {
    QBuffer source(&stream);
    source.open(QIODevice::ReadOnly);
    QByteArray copy;
    for (;;) {
      const QByteArray block = source.read(kCopyBlock);
      copy += block;
      // A short block marks the end. For 2500 bytes the reads give 1024, 1024 and 452; for exactly
      // 2048 they give 1024, 1024 and 0, so an even multiple needs one more, empty read.
      if (block.size() < kCopyBlock) break;
    }
    // The size reported by the server is compared with the bytes that arrived, so a package cut
    // short is never stored or imported.
    if (copy.size() != size) return kNotDownloaded;
    // Written beside the package's name and renamed only when whole: a failed download leaves no package.
    QSaveFile file(s.file_Name);
    // The tests run from left to right, so commit is reached only after the file has opened and
    // every byte was accepted.
    if (!file.open(QIODevice::WriteOnly) || file.write(copy) != copy.size() || !file.commit()) return kNotDownloaded;
    // Set once the package is on disk and before the import, so it stays true even when the import
    // then fails.
    s.Downloaded = true;
    if (s.Status == QLatin1String("offline")) return QString();  // kept for a later import from the file
    // Emptied first, so that no CSV name from an earlier request reaches the import.
    s.file_Name_CSV.clear();
    return Import_SyncPackage(s.syncType, s.file_Name, s.file_Name_CSV);
  } catch (const std::exception&) {
    // An exception from the import ends here too; Downloaded is then already true, which tells it
    // from a failed transfer.
    return kNotDownloaded;
  }
}
