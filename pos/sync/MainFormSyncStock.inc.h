// Part of TMainForm's class body: included by pos/core/MainUnit.h inside the class, and may not be
// included anywhere else.
public:
  // --- Cloud uploads of products, stock counts, transfers, orders and supplier invoices
  //     (pos/sync/MainUnitSyncStock.cpp), on the job log of the sales uploads ---
  // Stock counts and the variance report of the days from pStartDate to pEndDate (pUseSetDate), of today
  // (pSyncToday), else since the kind's mark.
  void Send_StockCount_ForPeriod(const QDateTime& pStartDate, const QDateTime& pEndDate, bool pShowMessage,
                                 bool pSyncToday, bool pUseSetDate);
  void Send_VarianceReport_ForPeriod(const QDateTime& pStartDate, const QDateTime& pEndDate, bool pShowMessage,
                                     bool pSyncToday, bool pUseSetDate);
  // Purchase orders of today (pSyncToday) or of a period the user picks; nothing when the picker is cancelled.
  void Send_PurchaseOrders_ForPeriod(bool pShowMessage, bool pSyncToday);
  void Send_purchaseOrder_Since_LastSync(bool pShowMessage);
  // Supplier-invoice lines: of the invoice whose GUID is pLineGUID when given (a job of its own that moves
  // no mark), else since the mark (pSyncOnly non-zero), else of the period. False when nothing started.
  bool SendSupplierInvoice(int pSyncOnly, const QDate& pStartDate, const QDate& pEndDate, bool pShowMessage,
                           bool pSyncToday, bool pUseSetDate, const QString& pLineGUID);
  // The master data into "dataImport/": sent to the cloud as "pos data", or kept as the local copy whose
  // folder is opened.
  void SendPOSDataTo_Vosk(bool pSendToVosk);
  // "Export POS Buttons": the cloud copy and the local copy, each after its own question.
  void ExportPosButtons();

  // The completions of the two product workers: the package to the upload (or kept as a file), the
  // saved file reported, the kind's running flag cleared in every case.
  void ProductSyncThreadTerminate(TQueryProcess_Thread* pThread);
  void EditProdSyncThreadTerminate(TQueryProcess_Thread* pThread);

  QPointer<TQueryProcess_Thread> f_EditProd_SyncThread, f_Product_SyncThread;
  bool f_EditProd_SyncThread_Running = false;
  bool f_Product_SyncThread_Running = false;
  QPointer<TLoadThread> fSyncThread_EditProd, fSyncThread_products;
  // The file the last save-to-file upload wrote.
  QString fExportZipFile;
  // Set while the stock-count uploads send (the stock-count screen stays open until they end).
  QPointer<QObject> fManageCon_stocktake_batch, fManageCon_varianceReport_batch;

private:
  void ProductUploadEnded(TQueryProcess_Thread* pThread, bool& pRunning);
  // The named request slot of the kind, if it has one.
  QPointer<QObject>* NamedUploadSlot(cloudsync::TUploadKind pKind);
  // The master data exported and sent, under the pos-data slot.
  void ExtractPosData();
  bool fPosDataExporting = false;

public:
