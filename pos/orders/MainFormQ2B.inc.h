// Part of TMainForm's class body: included by pos/core/MainUnit.h inside the class, and may not be
// included anywhere else.
public:
  // --- Hotel room charge (pos/orders/MainUnitQ2B.cpp) ---
  // pNewToken false: the stored token of the "q2b" row ("Token not set" shown and empty when there is
  // none). pNewToken true: starts a token request with fQ2BAuth and returns empty at once; its end stores
  // the new token in the register and in fQ2BAuth ("New Q2B token created" with pPrompt).
  QString GetIntegrationToken(bool pNewToken, bool pPrompt);
  // The one running room-charge request (token, rooms or a charge).
  QPointer<TQ2B_Thread> fQ2B_Thread;
  // Sales whose charge may have reached the service without a clear answer, with the folio it went to.
  QHash<QString, int> fQ2BUnclearCharges;

private:
  void Q2B_ThreadTerminate(TQ2B_Thread& pThread);
