// Part of TMainForm's class body: included by pos/core/MainUnit.h inside the class, and may not be
// included anywhere else.
public:
  // --- Online orders and the Caselot marketplace (pos/orders/MainUnitCaselot.cpp) ---
  // Each starts at most one request of its kind and returns at once; the outcome is handled on the UI
  // thread when the request ends (the log rows, the Online Orders screen, a message).
  void CheckCaselot();
  void ProcessOrderUpdate(const QString& pOrderNumber, const QString& pStatus, const QString& pDelivery);
  // A call while its slot's request runs is kept, the newest per slot, and sent when the slot frees.
  void ProcessStockUpdates(const QString& pUpdateType, const TProductArray& pProductArray, const QString& pValue1,
                           const QString& pValue2, bool pPrompt);
  void ProcessStockUpdates2(const QString& pUpdateType, const TProductArray& pProductArray, const QString& pValue1,
                            const QString& pValue2, bool pPrompt);
  // The product's marketplace code (its first barcode by type), empty when it has none.
  QString GetSKU(int pID);
  // The product's quantity in stock as text, "0" when there is no such product.
  QString GetInstock(int pPID);
  QString Get_Online_Int_Name() const;
  // The Online Orders window the operations report to, made on first use unless one was set.
  TCaselotNotificationScreen& frmCaselotNotification();
  void SetCaselotNotification(std::shared_ptr<TCaselotNotificationScreen> pScreen);
  // Hides the Online Orders window (pos/orders/frmCaselotNotificationU.cpp).
  virtual void CloseCaselotNotification();
  // Whether the local application server (fIP, fPort) takes a connection within 4000 ms.
  bool Reach_Server() const;
  TOrderUpdate fupdateOrder;
  bool fCaseLotIsRunning = false;   // an order poll
  bool fCaseLotIsRunning2 = false;  // an order update
  bool fCaseLotIsRunning3 = false;  // a product update
  bool fCaseLotIsRunning4 = false;  // a product update of the second slot
  bool fcaselotPrompt = false;
  QPointer<TCaselot_Thread> fCaselotThread, fCaselotThread2, fCaselotThread3, fCaselotThread4;

private:
  struct RPendingProductUpdate {
    QString UpdateType;
    TProductArray Products;
    QString Value1, Value2;
    bool Prompt = false;
  };
  void StartProductUpdate(int pSlot, const QString& pUpdateType, const TProductArray& pProductArray,
                          const QString& pValue1, const QString& pValue2, bool pPrompt);
  void ProductUpdateTerminate(int pSlot, TCaselot_Thread& pSender);
  std::optional<RPendingProductUpdate> fPendingProductUpdate[2];
  std::shared_ptr<TCaselotNotificationScreen> fCaselotNotification;
