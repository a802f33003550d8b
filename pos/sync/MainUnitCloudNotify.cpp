// The short cloud notifications on the main form's second and third slots, so that a send busy on one slot
// holds up none of the others.
#include "pos/core/MainUnit.h"

void TMainForm::SendServerNotifyMessage_2(const QString& pMType, const QString& pSubject, const QString& pMessage,
                                          const QString& pFileToSend1, const QString& pFileToSend2,
                                          const QString& pFileToSend3, const QString& pFileToSend4,
                                          const QString& pEmail, bool pNotify) {
  SendServerNotifyOnSlot(2, pMType, pSubject, pMessage, {pFileToSend1, pFileToSend2, pFileToSend3, pFileToSend4},
                         pEmail, pNotify, false, false);
}

void TMainForm::SendServerNotifyMessage_3(const QString& pMType, const QString& pSubject, const QString& pMessage,
                                          const QString& pFileToSend1, const QString& pFileToSend2,
                                          const QString& pFileToSend3, const QString& pFileToSend4,
                                          const QString& pEmail, bool pNotify) {
  SendServerNotifyOnSlot(3, pMType, pSubject, pMessage, {pFileToSend1, pFileToSend2, pFileToSend3, pFileToSend4},
                         pEmail, pNotify, false, false);
}
