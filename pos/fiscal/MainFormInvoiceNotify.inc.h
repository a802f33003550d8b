// Part of TMainForm's class body: included by pos/core/MainUnit.h inside the class, and may not be
// included anywhere else.
public:
  // --- SMS and invoice e-mail through the cloud service (pos/fiscal/InvoiceNotify.cpp) ---
  void Send_SMSNotify(const QString& pTranType, const QString& pCellNumber, const QString& pClientName,
                      const QString& pClientID, const QString& pSms);
  void SendInv_Email(const QString& pFileToSend1, const QString& pUserEmail, const QString& pSMS,
                     const QString& pClientName, const QString& pClientID, const QString& pInsertComment,
                     const QString& pInvoiceID, const QDateTime& pInvoiceDate, platform::Currency pAmountDue,
                     bool pIncludeMeInMail);
