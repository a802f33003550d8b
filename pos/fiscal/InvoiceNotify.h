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

// A general notification of the cloud jobs (cash-up, reports), with its attachments, and the main form's
// notification slot it goes out on (1 to kNotifySlots).
struct RGeneralNotify {
  QString MType, Subject, Message, Email;
  QStringList Files;
  bool Notify = false, ByPassFileCheck = false, DeleteFile = false;
  int Slot = 1;
};
inline constexpr int kNotifySlots = 5;

class TNotifications : public QObject {
  Q_OBJECT
public:
  explicit TNotifications(TMainForm& pForm);
  // The main form's own, made on first use.
  static TNotifications& Of(TMainForm& pForm);

  void SendSMS(const QString& pTranType, const QString& pCell, const QString& pText);
  void SendInvoice(const RInvoiceEmail& pMail);
  // Needs an attachment (unless the check is bypassed) and a cloud-linked store; waits for its own slot
  // only (a slot out of range is the first). The busy slot holds its request in the main form's
  // fQueltoSendNotify field of that number.
  void SendGeneral(const RGeneralNotify& pNotify);
  bool GeneralBusy(int pSlot = 1) const { return fGeneral[SlotIndex(pSlot)]; }

  bool SMSBusy() const { return fSMS; }
  int SMSWaiting() const { return int(fSMSQueue.size()); }
  bool EmailBusy() const { return fEmail; }
  int EmailWaiting() const { return int(fMailQueue.size()); }
  // Requests under way, in a slot or beside it.
  int Running() const { return fRunning; }
  int GeneralWaiting(int pSlot = 1) const { return int(fGeneralQueue[SlotIndex(pSlot)].size()); }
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
  static int SlotIndex(int pSlot) { return pSlot >= 1 && pSlot <= kNotifySlots ? pSlot - 1 : 0; }
  void SetSlot(int pIndex, TManageConnection* pSession);
  void StartGeneral(const RGeneralNotify& pNotify);
  void NextGeneral(int pIndex);

  TMainForm& fForm;
  QPointer<TManageConnection> fSMS, fEmail, fGeneral[kNotifySlots];
  QPointer<TLoadThread> fSMSThread, fEmailThread, fOtherThread, fGeneralThread[kNotifySlots];
  std::deque<RGeneralNotify> fGeneralQueue[kNotifySlots];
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
