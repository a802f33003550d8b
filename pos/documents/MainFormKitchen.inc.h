// Part of TMainForm's class body: included by pos/core/MainUnit.h inside the class, and may not be
// included anywhere else.
public:
  // --- Kitchen displays and order tickets (pos/documents/MainUnitKitchen.cpp) ---
  // Address and port of kitchen display 1, 2 or 3 ("Slip" "KDS_IP", "KDS_IP2", ...). An address left unset
  // is this computer's own; an empty one means the display is not used.
  QString KDS_IP(int pDisplay) const;
  QString KDS_Port(int pDisplay) const;
  // The order as one line to each display with an address, 1 to 3; nothing waits for the senders. Each
  // sender's end is told to KDS_Delivered; a display whose port is no number gets no sender and is told
  // as not delivered at once, and the other displays still get theirs. pMessage comes back empty.
  void Send_KDS_Order(const QString& pTakeOut, int pRow, bool PreviewFlag, bool ResendFlag, bool ResendFlag_Cancel,
                      const QString& pPrinter, const QString& pServerTableNum, const QString& pGet_POS_Location,
                      const QString& pServerName, const QDateTime& pTableTime, const QDateTime& pTableDate,
                      int popentable_ID_Var, const orders::TOrderBox& pOrder_Box,
                      const orders::TOrderBox& pConfirmed_Box, QString& pMessage);
  // The running bill of the sales screen's sale to display 3, when it has a line to show.
  void Send_KDS_Cust_Bill(const QString& pTakeOut, const QString& pServerTableNum, const QString& pGet_POS_Location,
                          const QString& pServerName, const QDateTime& pTableTime, const QDateTime& pTableDate,
                          int popentable_ID_Var, const QString& pTotal, QString& pMessage);
  // The end of one display's sender: which display, and how its message ended.
  struct RKDSDelivery {
    int Display = 0;
    TKdsOutcome Outcome = TKdsOutcome::NotDelivered;
    QString Reason;  // empty when delivered
  };
  std::function<void(const RKDSDelivery&)> KDS_Delivered;
  // The last sender started per display, and whether one is running.
  QPointer<TSend_KDS_Orders_Thread> gSend_KDS_Orders_Thread_1, gSend_KDS_Orders_Thread_2, gSend_KDS_Orders_Thread_3;
  bool g_KDS_Orders_Thread_Running_2 = false;
  bool g_KDS_Orders_Thread_Running_3 = false;

  // Whether tickets print through the local application server ("SendOrderViaServer"), with its port and host.
  bool GetOrderServer(int& pPort, QString& pHost) const;
  // How a ticket print ended, and where it went.
  struct ROrderPrint {
    enum class TPath { None, Server, Till };
    TPath Path = TPath::None;
    // Delivered: the server took the call, or the library printed. NotDelivered: nothing printed (the
    // reason says why). Unknown: the server had the call but its answer was lost; not printed again.
    TKdsOutcome Outcome = TKdsOutcome::NotDelivered;
    QString Reason;
  };
  // The order tickets through the local server, or through the printing library in this till when the
  // server cannot be reached or refuses the call. Times are the table's; streams are the two boxes'
  // snapshots (shared/OrderSnapshot.h). Messages of the printing side come back in pMessage.
  ROrderPrint Print_DLL_Orders(int pRow, bool PreviewFlag, bool ResendFlag, bool ResendFlag_Cancel,
                               const QString& pPrinter, const QString& pServerTableNum,
                               const QString& pGet_POS_Location, const QString& pServerName,
                               const QDateTime& pTableTime, const QDateTime& pTableDate, int popentable_ID_Var,
                               int pPatrons, const std::optional<QByteArray>& Stream_Order_Box,
                               const std::optional<QByteArray>& Stream_Confirmed_Box, const QString& pPrintTyp_Ins,
                               QString& pMessage);
  // The printing library while "freePrintDll" is off; nullptr while it is not loaded.
  std::shared_ptr<devices::DriverLibrary> fPrintDll;
  // The cashier was told the library is missing; told again only after it loaded once.
  bool fPrintLibraryMissingTold = false;

private:
  // Starts display pDisplay's sender for pOrder, when the display has an address.
  void StartKDSSender(int pDisplay, const QString& pOrder);
  void KDS_Orders_Thread_Terminate(int pDisplay, TSend_KDS_Orders_Thread* pThread);
  ROrderPrint PrintThroughTill(int pRow, bool PreviewFlag, bool ResendFlag, bool ResendFlag_Cancel,
                               const QString& pPrinter, const QString& pServerTableNum,
                               const QString& pGet_POS_Location, const QString& pServerName,
                               const QDateTime& pTableTime, const QDateTime& pTableDate, int popentable_ID_Var,
                               int pPatrons, const std::optional<QByteArray>& Stream_Order_Box,
                               const std::optional<QByteArray>& Stream_Confirmed_Box, const QString& pPrintTyp_Ins,
                               QString& pMessage);
