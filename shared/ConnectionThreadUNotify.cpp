// The request thread's SMS, invoice e-mail and general notifications through the cloud service.
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include "platform/Exception.h"
#include "shared/ConnectionThreadU.h"
#include "shared/ConnectionThreadUReply.h"
#include "shared/ServerProxyU.h"

namespace {

QByteArray LoadFile(const QString& pFileName) {
  QFile file(pFileName);
  if (!file.open(QIODevice::ReadOnly))
    throw platform::Exception(QStringLiteral("The file \"%1\" could not be read.").arg(pFileName));
  return file.readAll();
}

}  // namespace

QString TLoadThread::Send_SMSMessage() {
  const RSubmitRequest& sr = fThreadType.SubmitRequest;
  return ReplyOrCode(QStringLiteral("-423;Server file name error"), [&] {
    QByteArray stream;
    if (!QFileInfo(sr.pFile1).fileName().isEmpty()) stream = LoadFile(sr.pFile1);
    ServerProxyU::TServerMethods1Client proxy(fSQLConnection.get());
    return proxy.sendSMS(sr.pFile1, stream, sr.pTranType, sr.pCell, sr.pMessage, fThreadType.Provider.PVID);
  });
}

QString TLoadThread::Send_Notification() {
  const RSubmitRequest& sr = fThreadType.SubmitRequest;
  const QString files[4] = {sr.pFile1, sr.pFile2, sr.pFile3, sr.pFile4};
  bool sent = false;
  const QString reply = ReplyOrCode(QStringLiteral("-423;Notification sent error"), [&] {
    QString names[4];
    QByteArray streams[4];
    for (int i = 0; i < 4; ++i) {
      names[i] = QFileInfo(files[i]).fileName();
      if (!names[i].isEmpty()) streams[i] = LoadFile(files[i]);
    }
    ServerProxyU::TServerMethods1Client proxy(fSQLConnection.get());
    const QString r = proxy.SendNotifications(sr.pAddress, sr.pTranType, sr.pMessage, sr.pEmail, QString(),
                                              sr.pProvider_ID, sr.pUniqueID, names[0], names[1], names[2], names[3],
                                              streams[0], streams[1], streams[2], streams[3]);
    sent = true;
    return r;
  });
  // Attachments made only to be sent go once they are.
  if (sent && sr.pDeleteFile)
    for (const QString& f : files)
      if (!QFileInfo(f).fileName().isEmpty()) QFile::remove(f);
  return reply;
}

QString TLoadThread::Send_InvoiceMail() {
  const RinvoiceSubmit& inv = fThreadType.InvoiceSubmit;
  return ReplyOrCode(QStringLiteral("-423;Server file name error"), [&] {
    // A missing invoice file sends nothing.
    const QByteArray stream = LoadFile(inv.fileToUpload1);
    qint64 stored = 0;
    ServerProxyU::TServerMethods1Client proxy(fSQLConnection.get());
    const QString reply = proxy.sendInvoiceNotification(
        inv.fileName, stream, stored, inv.ClientEmail, inv.ClientSMS, inv.ClientName, inv.SendSMS, inv.SendEmail,
        inv.CopyMeIn, inv.Message_Email, inv.InvoiceAmount, inv.AmountDue, inv.ClientSystemID, inv.InvoiceID,
        inv.pMessage, inv.ProviderEmail, inv.InvoiceDate, inv.ProviderName, fThreadType.Provider.PVID);
    return stored != stream.size() ? QStringLiteral("-428;Server file not uploaded") : reply;
  });
}
