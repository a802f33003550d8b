// Part of TMainForm's class body: included by pos/core/MainUnit.h inside the class, and may not be
// included anywhere else.
public:
  // --- Card payment at the till (pos/fiscal/MainUnitEFT.cpp) ---
  // One card payment, refund or cash back on the store's terminal: true when approved, with the approved
  // amount in pTenderAmount and the outcome in pMessage. Every attempt past the amount checks leaves an
  // INT_RECEIPT row and prints merchant and customer copies, or a "CANCEL" slip. A second call while a
  // transaction runs is refused. A charged card stays approved when its row or print fails (logged, said).
  bool DoEFTPayment(int pOpentableID, const QDateTime& pInvDate, platform::Currency pAmount,
                    platform::Currency pPOSCashBack, const QString& pInvoiceNumber, const QString& pType,
                    QString& pMessage, platform::Currency& pTenderAmount, QWidget* pSender = nullptr);
  // The sale's newest card receipt (of that merchant reference, when one is given) on the "slip_p" printer,
  // or in a preview. Throws platform::Exception when no slip printer is set up.
  void PrintEFTReceipt(const QString& pCopy, int pOpentableID, const QString& pMerchantRef, bool pPrint);
  QString fEFTCopy_Title;
