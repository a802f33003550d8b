// The request thread's SMS and invoice e-mail through the cloud service.
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include "shared/ConnectionThreadU.h"
#include "shared/ServerProxyU.h"

void TLoadThread::Do_SendSMS() {
  const RSubmitRequest& sr = fThreadType.SubmitRequest;
  ServerProxyU::TServerMethods1Client proxy(fSQLConnection.get());
  fServerResponse =
      proxy.sendSMS(sr.pFile1, QByteArray(), sr.pTranType, sr.pCell, sr.pMessage, fThreadType.Provider.PVID);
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
