#pragma once
// SMS and invoice e-mail through the cloud service: one cloud request per message, each on its own worker,
// with a request slot per kind. A message that finds its slot busy waits in a queue and goes out when the
// slot frees; an e-mail that has waited 60 s goes out beside the running one.

#include <QtCore/QDateTime>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <deque>

#include "platform/Currency.h"
#include "shared/ConnectionUnit.h"

class TLoadThread;
class TMainForm;

namespace fiscal {

struct RInvoiceEmail {
  QString File, Email, SMS, ClientName, ClientID, Comment, InvoiceID;
  QDateTime InvoiceDate;
  platform::Currency AmountDue;
  bool CopyMeIn = false;
};

// A general notification of the cloud jobs (cash-up, reports), with its attachments.
struct RGeneralNotify {
  QString MType, Subject, Message, Email;
  QStringList Files;
  bool Notify = false, ByPassFileCheck = false, DeleteFile = false;
};

class TNotifications : public QObject {
  Q_OBJECT
public:
  explicit TNotifications(TMainForm& pForm);
  // The main form's own, made on first use.
  static TNotifications& Of(TMainForm& pForm);

  void SendSMS(const QString& pTranType, const QString& pCell, const QString& pText);
  void SendInvoice(const RInvoiceEmail& pMail);
  // Needs an attachment (unless the check is bypassed) and a cloud-linked store; waits for its slot.
  void SendGeneral(const RGeneralNotify& pNotify);
  bool GeneralBusy() const { return fGeneral; }

  bool SMSBusy() const { return fSMS; }
  int SMSWaiting() const { return int(fSMSQueue.size()); }
  bool EmailBusy() const { return fEmail; }
  int EmailWaiting() const { return int(fMailQueue.size()); }
  // Requests under way, in a slot or beside it.
  int Running() const { return fRunning; }
  int GeneralWaiting() const { return int(fGeneralQueue.size()); }
  // How long a queued e-mail waits for its slot.
  int EmailWaitMs = 60000;

private:
  struct RSMS {
    QString TranType, Cell, Text;
  };
  struct RQueuedMail {
    quint64 Id;
    RInvoiceEmail Mail;
  };
  TManageConnection* NewSession();
  void StartSMS(const RSMS& pSMS);
  void NextSMS();
  void StartMail(const RInvoiceEmail& pMail, bool pInSlot);
  void NextMail();
  void Done(TManageConnection* pSession, TLoadThread* pThread);
  void StartGeneral(const RGeneralNotify& pNotify);
  void NextGeneral();

  TMainForm& fForm;
  QPointer<TManageConnection> fSMS, fEmail, fGeneral;
  QPointer<TLoadThread> fSMSThread, fEmailThread, fOtherThread, fGeneralThread;
  std::deque<RGeneralNotify> fGeneralQueue;
  std::deque<RSMS> fSMSQueue;
  std::deque<RQueuedMail> fMailQueue;
  quint64 fNextMailId = 1;
  int fRunning = 0;
};

// Records in company information whether the cloud session is signed in.
void StoreSignedInState(TMainForm& pForm, const TManageConnection& pSession);

// Points the till's SMS and e-mail senders, the card payment of other screens and the client editor's ZRA
// requests at the main form.
void InstallNotifications();

}  // namespace fiscal
