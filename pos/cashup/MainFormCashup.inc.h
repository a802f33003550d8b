// Part of TMainForm's class body: included by pos/core/MainUnit.h inside the class, and may not be
// included anywhere else.
public:
  // --- Closing a shift: what the close asks of the main form (pos/cashup/MainUnitCashup.cpp) ---
  // The cloud notification on the fifth slot and the long form (the first slot): handed to ServerNotify,
  // which the cloud link installs; without it nothing goes out. Each slot waits only for its own sends.
  struct RServerNotify {
    QString MType, Subject, Message;
    QStringList Files;
    QString Email;
    bool Notify = false, ByPassFileCheck = false, DeleteFile = false;
    int Slot = 1;
  };
  std::function<void(const RServerNotify&)> ServerNotify;
  // The notification on slot pSlot, as the forms above and SendServerNotifyMessage_2 and _3 send it.
  void SendServerNotifyOnSlot(int pSlot, const QString& pMType, const QString& pSubject, const QString& pMessage,
                              const QStringList& pFiles, const QString& pEmail, bool pNotify, bool pByPassFileCheck,
                              bool pDeleteFile);
  void SendServerNotifyMessage_5(const QString& pMType, const QString& pSubject, const QString& pMessage,
                                         const QString& pFileToSend1, const QString& pFileToSend2,
                                         const QString& pFileToSend3, const QString& pFileToSend4,
                                         const QString& pEmail, bool pNotify);
  void SendServerNotifyMessage(const QString& pMType, const QString& pSubject, const QString& pMessage,
                                       const QString& pFileToSend1, const QString& pFileToSend2,
                                       const QString& pFileToSend3, const QString& pFileToSend4,
                                       const QString& pEmail, bool pNotify, bool pByPassFileCheck, bool pDeleteFile);
  // Starts the stand-alone cash-up program (CReg\ExCashup, default on).
  void Run_Cashup();
  // Appends a STOCKHOLDING row when SaveStockHolding is set or pForce, and clears the flag; false, with the
  // failure logged and the flag kept, when the row could not be stored (pos/stockservices).
  bool Save_Stock_Holding(bool pForce);
  bool SaveStockHolding = false;
  // Clocks every clocked-in user out, as one unit (a forced automatic clock-out; pos/staff/MainUnitStaff.cpp).
  virtual void ClockoutAll();
  // The "temp" folder below the program folder, with a trailing "/", made when missing.
  QString TempFolder() const;
  // Main menu "Close Shift Silent": right 5 ("Cash Off") with the authorising prompt, then the silent close.
  void CloseShiftSileint1Click();
