// Part of TMainForm's class body: included by pos/core/MainUnit.h inside the class, and may not be
// included anywhere else.
public:
  // --- Fuel settlement and card-terminal settings (pos/stockservices/MainUnitFuel.cpp) ---
  // Tells the forecourt controller that transaction pTranID is paid and returns at once; the controller's
  // answer is recorded on the transaction's INT_FUEL row when the worker ends: "complete" only when the
  // controller settled that transaction, else "fail" with the answer or error (logged), to be settled
  // again. A port that is no number throws platform::Exception and starts nothing.
  void SettleFuel(const QString& pTranID);
  // The program-wide reference to the running forecourt requests: the settlements, one worker each, and
  // the fuel pumps screen's request, which starts only while this is empty.
  QList<QPointer<T_Forecourt_Interface>> fForecourt_Interfaces;
  // Fills fInnerAuth and this till's card-terminal flag from the program settings. pInnerStaticIP is not
  // used: the host text says "local" or gives the address.
  void SetInnerValue(const QString& pIntegrationType, const QString& pMerchant_Inner, const QString& pTerminal,
                     const QString& pInnerHost, bool pInnerActive, bool pInnerStaticIP, bool pInnerLog,
                     bool pTenderDefault, bool pOverrideRPrompt, bool pTestMode, bool pCashBack,
                     const QString& pCashBackLimit, int pTimeOut, const QString& pPort, const QString& pPos,
                     const QString& pStore, const QString& pChain);

private:
  void Forecourt_InterfaceTerminate(T_Forecourt_Interface& pWorker);
