// SMS and invoice e-mail through the cloud service, and the main form's calls that start them.
#include "pos/fiscal/InvoiceNotify.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtCore/QTimer>

#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "pos/cashup/CashOffice.h"
#include "pos/clients/AddClientU.h"
#include "pos/core/MainUnit.h"
#include "pos/fiscal/ZambiaZRA.h"
#include "pos/orders/OrderSending.h"
#include "pos/promotions/SpecialSettingsU.h"
#include "pos/tender/SaleCompletion.h"
#include "pos/tender/SaleDocuments.h"
#include "shared/ConnectionThreadU.h"
#include "shared/GlobalFunctionsU.h"

namespace fiscal {

TNotifications::TNotifications(TMainForm& pForm) : QObject(&pForm), fForm(pForm) {
  setObjectName("Notifications");
}

TNotifications& TNotifications::Of(TMainForm& pForm) {
  if (auto* n = pForm.findChild<TNotifications*>("Notifications", Qt::FindDirectChildrenOnly)) return *n;
  return *new TNotifications(pForm);
}

TManageConnection* TNotifications::NewSession() {
  auto* session =
      new TManageConnection(QStringLiteral("10004"), FileVersionText(QCoreApplication::applicationFilePath()), this);
  // The invoice file is the caller's: it stays for a resend.
  session->fFileCleanup = false;
  try {
    session->setServerConnection_IP(fForm.LoadPath("ip"));
    session->setServerConnection_Port(quint16(fForm.LoadPath("port").trimmed().toUShort()));
  } catch (const platform::Exception& e) {
    fForm.LogError(("Cloud message not sent: " + e.Message()).left(150), -1, "Notifications");
    delete session;
    return nullptr;
  }
  return session;
}

void TNotifications::Done(TManageConnection* pSession, TLoadThread* pThread) {
  --fRunning;
  if (!pSession) return;
  try {
    pSession->ServerMessage(pThread->fServerResponse);
  } catch (const std::exception& e) {
    fForm.LogError(QString::fromUtf8(e.what()).left(150), -1, "Notifications");
  }
  StoreSignedInState(fForm, *pSession);
  pSession->deleteLater();
}

void TNotifications::SendSMS(const QString& pTranType, const QString& pCell, const QString& pText) {
  const RSMS sms{pTranType, pCell, pText};
  // One SMS at a time; the next waits for it instead of being lost.
  if (fSMS || !fSMSQueue.empty()) {
    fSMSQueue.push_back(sms);
    return;
  }
  StartSMS(sms);
}

void TNotifications::StartSMS(const RSMS& pSMS) {
  TManageConnection* session = NewSession();
  if (!session) {
    NextSMS();
    return;
  }
  fSMS = session;
  RDataRequest& r = session->fThreadType;
  r.RQType = tcSendSMS;
  r.SubmitRequest.pFile1.clear();
  r.SubmitRequest.pTranType = pSMS.TranType;
  r.SubmitRequest.pCell = pSMS.Cell;
  r.SubmitRequest.pMessage = pSMS.Text;
  r.Provider.PVID = session->get_ProviderID();
  ++fRunning;
  session->makeServerConnection(fSMSThread, this, [this, session](TLoadThread* t) {
    Done(session, t);
    if (fSMS == session) fSMS = nullptr;
    NextSMS();
  });
}

void TNotifications::NextSMS() {
  if (fSMS || fSMSQueue.empty()) return;
  const RSMS next = fSMSQueue.front();
  fSMSQueue.pop_front();
  StartSMS(next);
}

void TNotifications::SendInvoice(const RInvoiceEmail& pMail) {
  if (!QFileInfo::exists(pMail.File)) return;
  if (!fEmail && fMailQueue.empty()) {
    StartMail(pMail, true);
    return;
  }
  const quint64 id = fNextMailId++;
  fMailQueue.push_back({id, pMail});
  // Past its wait the e-mail goes out beside the running one.
  QTimer::singleShot(EmailWaitMs, this, [this, id] {
    for (auto it = fMailQueue.begin(); it != fMailQueue.end(); ++it)
      if (it->Id == id) {
        const RInvoiceEmail mail = it->Mail;
        fMailQueue.erase(it);
        StartMail(mail, false);
        return;
      }
  });
}

void TNotifications::NextMail() {
  if (fEmail || fMailQueue.empty()) return;
  const RInvoiceEmail next = fMailQueue.front().Mail;
  fMailQueue.pop_front();
  StartMail(next, true);
}

void TNotifications::StartMail(const RInvoiceEmail& pMail, bool pInSlot) {
  // A store not linked to a cloud account sends nothing.
  if (fForm.Get_CompInfo("WAREHOUSE_SYNC_ID").trimmed().isEmpty()) {
    if (pInSlot) NextMail();
    return;
  }
  TManageConnection* session = NewSession();
  if (!session) {
    if (pInSlot) NextMail();
    return;
  }
  if (pInSlot) fEmail = session;
  RDataRequest& r = session->fThreadType;
  r.RQType = tcSendEmailToServer;
  RinvoiceSubmit& inv = r.InvoiceSubmit;
  inv.fileToUpload1 = QFileInfo::exists(pMail.File) ? pMail.File : QString();
  inv.fileName = QFileInfo(pMail.File).fileName();
  inv.ClientEmail = pMail.Email;
  inv.ClientSMS = pMail.SMS;
  inv.ClientName = pMail.ClientName;
  inv.InvoiceAmount = pMail.AmountDue;
  inv.AmountDue = pMail.AmountDue;
  inv.ClientSystemID = pMail.ClientID;
  inv.pMessage.clear();
  inv.InvoiceDate = pMail.InvoiceDate.toString("ddMMyyyy");
  inv.InvoiceID = pMail.InvoiceID;
  inv.ProviderEmail = fForm.Get_CompInfo("email");
  inv.ProviderName = fForm.Get_CompInfo("Company");
  inv.QueltoProviderID = session->get_ProviderID();
  inv.SendSMS = false;
  inv.SendEmail = true;
  inv.CopyMeIn = pMail.CopyMeIn;
  inv.Message_Email = pMail.Comment;
  r.Provider.PVID = inv.QueltoProviderID;
  ++fRunning;
  session->makeServerConnection(pInSlot ? fEmailThread : fOtherThread, this, [this, session, pInSlot](TLoadThread* t) {
    Done(session, t);
    if (pInSlot && fEmail == session) fEmail = nullptr;
    NextMail();
  });
}

void TNotifications::SendGeneral(const RGeneralNotify& pNotify) {
  RGeneralNotify notify = pNotify;
  const int index = SlotIndex(notify.Slot);
  notify.Slot = index + 1;
  if (fGeneral[index] || !fGeneralQueue[index].empty()) {
    fGeneralQueue[index].push_back(notify);
    return;
  }
  StartGeneral(notify);
}

void TNotifications::NextGeneral(int pIndex) {
  if (fGeneral[pIndex] || fGeneralQueue[pIndex].empty()) return;
  const RGeneralNotify next = fGeneralQueue[pIndex].front();
  fGeneralQueue[pIndex].pop_front();
  StartGeneral(next);
}

void TNotifications::SetSlot(int pIndex, TManageConnection* pSession) {
  fGeneral[pIndex] = pSession;
  QPointer<QObject> TMainForm::*const fields[kNotifySlots] = {
      &TMainForm::fQueltoSendNotify, &TMainForm::fQueltoSendNotify_2, &TMainForm::fQueltoSendNotify_3,
      &TMainForm::fQueltoSendNotify_4, &TMainForm::fQueltoSendNotify_5};
  fForm.*fields[pIndex] = pSession;
}

void TNotifications::StartGeneral(const RGeneralNotify& pNotify) {
  const int index = SlotIndex(pNotify.Slot);
  const QString syncId = fForm.Get_CompInfo("WAREHOUSE_SYNC_ID").trimmed();
  TManageConnection* session =
      (pNotify.Files.isEmpty() && !pNotify.ByPassFileCheck) || syncId.isEmpty() ? nullptr : NewSession();
  if (!session) {
    NextGeneral(index);
    return;
  }
  SetSlot(index, session);
  RDataRequest& r = session->fThreadType;
  r.RQType = tcGeneralNotification;
  RSubmitRequest& sr = r.SubmitRequest;
  sr.pAddress = pNotify.MType;
  sr.pTranType = pNotify.Subject;
  sr.pMessage = pNotify.Message;
  sr.pEmail = pNotify.Email;
  sr.pNotify = pNotify.Notify;
  sr.pDeleteFile = pNotify.DeleteFile;
  sr.pUniqueID = syncId;
  QString* files[4] = {&sr.pFile1, &sr.pFile2, &sr.pFile3, &sr.pFile4};
  for (int i = 0; i < 4; ++i) *files[i] = i < pNotify.Files.size() ? pNotify.Files[i] : QString();
  sr.pProvider_ID = session->get_ProviderID();
  r.Provider.PVID = sr.pProvider_ID;
  ++fRunning;
  session->makeServerConnection(fGeneralThread[index], this, [this, session, index](TLoadThread* t) {
    --fRunning;
    const QString message = t->GetErrorMessage();
    const bool notify = t->GetNotify();
    StoreSignedInState(fForm, *session);
    session->deleteLater();
    if (fGeneral[index] == session) SetSlot(index, nullptr);
    if (!message.isEmpty() && notify) platform::ShowMessage(message);
    NextGeneral(index);
  });
}

void StoreSignedInState(TMainForm& pForm, const TManageConnection& pSession) {
  pForm.Set_CompInfo("SIGNEDIN", pSession.IsSignedIn() ? "true" : "false");
}

void InstallNotifications() {
  tender::TCompletionHooks::Send_SMSNotify = [](const QString& cell, const QString& name, const QString& id,
                                                const QString& text) {
    if (MainForm) MainForm->Send_SMSNotify("singleSMS", cell, name, id, text);
  };
  orders::TOrderSendHooks::Send_SMSNotify = [](const QString& kind, const QString& cell, const QString& name,
                                               const QString& id, const QString& text) {
    if (MainForm) MainForm->Send_SMSNotify(kind, cell, name, id, text);
  };
  TSpecialSettingsForm::Send_SMSNotify = [](const QString& kind, const QString& cell, const QString& name,
                                            const QString& id, const QString& text) {
    if (MainForm) MainForm->Send_SMSNotify(kind, cell, name, id, text);
  };
  tender::TSaleDocumentHooks::SendInv_Email = [](const tender::RInvoiceMail& m) {
    if (MainForm)
      MainForm->SendInv_Email(m.File, m.Address, QString(), m.ClientName, m.ClientId, m.Comment, m.InvoiceId,
                              m.InvoiceDate, m.AmountDue, m.CopyToSender);
  };
  if (MainForm)
    MainForm->ServerNotify = [](const TMainForm::RServerNotify& n) {
      if (MainForm)
        TNotifications::Of(*MainForm).SendGeneral(
            {n.MType, n.Subject, n.Message, n.Email, n.Files, n.Notify, n.ByPassFileCheck, n.DeleteFile, n.Slot});
    };
  // The client editor's ZRA look-up and registration of one customer.
  clients::TClientEditorLinks::RunZraRequest = [](const QString& kind, const clients::RBranchCustomer& customer,
                                                  std::function<void(const clients::RZraOutcome&)> done) {
    if (!MainForm) return;
    R_ZambiaZRA_POS element;
    element.Branch_Customer = customer;
    T_ZambiaZRA_Thread::Start(kind, MainForm->ZAR_Auth, {element}, MainForm->TempFolder(), QString(), QString(),
                              [done = std::move(done)](T_ZambiaZRA_Thread& t) {
                                if (done) done({t.gSuccess, t.gMessage, t.gBranch_Customer});
                              });
  };
  cashoffice::THooks::DoEFTPayment = [](int id, const QDateTime& date, platform::Currency amount,
                                        platform::Currency cashBack, const QString& invoice, const QString& type,
                                        QString& message, platform::Currency& tendered) {
    if (!MainForm) return false;
    return MainForm->DoEFTPayment(id, date, amount, cashBack, invoice, type, message, tendered);
  };
}

}  // namespace fiscal

void TMainForm::Send_SMSNotify(const QString& pTranType, const QString& pCellNumber, const QString& pClientName,
                               const QString& pClientID, const QString& pSms) {
  (void)pClientName;
  (void)pClientID;
  fiscal::TNotifications::Of(*this).SendSMS(pTranType, pCellNumber, pSms);
}

void TMainForm::SendInv_Email(const QString& pFileToSend1, const QString& pUserEmail, const QString& pSMS,
                              const QString& pClientName, const QString& pClientID, const QString& pInsertComment,
                              const QString& pInvoiceID, const QDateTime& pInvoiceDate, platform::Currency pAmountDue,
                              bool pIncludeMeInMail) {
  fiscal::TNotifications::Of(*this).SendInvoice({pFileToSend1, pUserEmail, pSMS, pClientName, pClientID,
                                                 pInsertComment, pInvoiceID, pInvoiceDate, pAmountDue,
                                                 pIncludeMeInMail});
}
