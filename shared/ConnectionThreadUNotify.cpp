// The request thread's SMS and invoice e-mail through the cloud service.
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include "shared/ConnectionThreadU.h"
#include "shared/ServerProxyU.h"

void TLoadThread::Do_SendSMS() {
  const RSubmitRequest& sr = fThreadType.SubmitRequest;
  try {
    ServerProxyU::TServerMethods1Client proxy(fSQLConnection.get());
    fServerResponse =
        proxy.sendSMS(sr.pFile1, QByteArray(), sr.pTranType, sr.pCell, sr.pMessage, fThreadType.Provider.PVID);
  } catch (const ServerMethodError&) {
    fServerResponse = QStringLiteral("-423;Server file name error");
  }
}

void TLoadThread::Do_GeneralNotification() {
  const RSubmitRequest& sr = fThreadType.SubmitRequest;
  QString names[4];
  std::optional<QByteArray> streams[4];
  const QString files[4] = {sr.pFile1, sr.pFile2, sr.pFile3, sr.pFile4};
  for (int i = 0; i < 4; ++i) {
    names[i] = QFileInfo(files[i]).fileName();
    if (names[i].isEmpty()) continue;
    QFile file(files[i]);
    if (!file.open(QIODevice::ReadOnly)) {
      fServerResponse = QStringLiteral("-423;Notification sent error");
      return;
    }
    streams[i] = file.readAll();
  }
  try {
    ServerProxyU::TServerMethods1Client proxy(fSQLConnection.get());
    fServerResponse = proxy.SendNotifications(sr.pAddress, sr.pTranType, sr.pMessage, sr.pEmail, QString(),
                                              sr.pProvider_ID, sr.pUniqueID, names[0], names[1], names[2], names[3],
                                              streams[0], streams[1], streams[2], streams[3]);
  } catch (const ServerMethodError&) {
    fServerResponse = QStringLiteral("-423;Notification sent error");
    return;
  }
  // Attachments made only to be sent go once they are.
  if (sr.pDeleteFile)
    for (const QString& f : files)
      if (!QFileInfo(f).fileName().isEmpty()) QFile::remove(f);
}

void TLoadThread::Do_SendInvoiceEmail() {
  const RinvoiceSubmit& inv = fThreadType.InvoiceSubmit;
  std::optional<QByteArray> bytes;
  if (!inv.fileToUpload1.isEmpty()) {
    QFile file(inv.fileToUpload1);
    if (!file.open(QIODevice::ReadOnly)) {
      fServerResponse = QStringLiteral("-423;Server file name error");
      return;
    }
    bytes = file.readAll();
  }
  const qint64 expected = bytes ? bytes->size() : 0;
  qint64 received = 0;
  QString reply;
  try {
    ServerProxyU::TServerMethods1Client proxy(fSQLConnection.get());
    reply = proxy.sendInvoiceNotification(inv.fileName, bytes, received, inv.ClientEmail, inv.ClientSMS,
                                          inv.ClientName, inv.SendSMS, inv.SendEmail, inv.CopyMeIn,
                                          inv.Message_Email, inv.InvoiceAmount, inv.AmountDue, inv.ClientSystemID,
                                          inv.InvoiceID, inv.pMessage, inv.ProviderEmail, inv.InvoiceDate,
                                          inv.ProviderName, inv.QueltoProviderID);
  } catch (const ServerMethodError&) {
    fServerResponse = QStringLiteral("-423;Server file name error");
    return;
  }
  fServerResponse = received != expected ? QStringLiteral("-428;Server file not uploaded") : reply;
}
