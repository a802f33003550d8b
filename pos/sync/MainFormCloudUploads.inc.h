// Part of TMainForm's class body: included by pos/core/MainUnit.h inside the class, and may not be
// included anywhere else.
public:
  // --- Cloud uploads of sales, voids, cash-ups, pay-outs and clients (pos/sync/MainUnitCloudUploads.cpp) ---
  // Each sends one kind since its last confirmed upload, or with pSyncToday today from 00:00, or with
  // pUseSetDate the days from pStartDate to pEndDate (a period upload never moves the mark). Jobs the cloud
  // has not confirmed are settled first: confirmed when the cloud has them, else sent again as they were.
  // A start while the kind's upload runs does nothing.
  void Send_ItemsSold_For_Period(const QDateTime& pStartDate, const QDateTime& pEndDate, bool pShowMessage,
                                 bool pSyncToday, bool pUseSetDate);
  void Send_Voids_and_Corrections(bool pLastUpdated, const QDateTime& pStartDate, const QDateTime& pEndDate,
                                  bool pShowMessage, bool pSyncToday, bool pUseSetDate);
  void Send_CashOff_Since_LastSync(const QDateTime& pStartDate, const QDateTime& pEndDate, bool pShowMessage,
                                   bool pFromLastSync, bool pSyncToday, bool pUseSetDate);
  void Send_PayoutList(bool pSyncOnly, const QDateTime& pStartDate, const QDateTime& pEndDate, bool pShowMessage,
                       bool pSyncToday, bool pUseSetDate);
  void Send_Clients_Since_LastSync(bool pShowMessage);
  // The built ledger of the days from pStart to pEnd, as a period upload.
  void SendLedgerToCloud(const QDate& pStart, const QDate& pEnd, bool pShowMessage);
  // Sends the finished worker's package under its job's GUID through the kind's slots.
  void UploadDataSetFile(TQueryProcess_Thread* pThread, QPointer<TManageConnection>& pManageCon,
                         QPointer<TLoadThread>& pSyncThread, const QString& pUploadType, bool pShowMessage,
                         bool pSaveToFile);
  // An upload of the kind is under way (settling, extracting or sending).
  bool UploadRunning(cloudsync::TUploadKind pKind) const;
  // The cloud sends of the date sync: cash-offs from the day before the start, changed clients, then the
  // terminal totals ten seconds later.
  void SyncADateUpload(const QDateTime& pStartDate, const QDateTime& pEndDate);
  // Installs SyncADate.
  void InstallCloudUploads();

private:
  struct RUploadSlot {
    bool Running = false;
    bool ShowMessage = false;
    bool SaveToFile = false;  // the package is kept as a file, not sent
    bool SettleOnly = false;  // only the jobs to settle: "Send again" of one job
    std::optional<cloudsync::RUploadRange> Period;
    QList<cloudsync::RSyncJob> ToSettle;
    QPointer<TManageConnection> ManageCon;
    QPointer<TLoadThread> SyncThread;
  };
  RUploadSlot& UploadSlot(cloudsync::TUploadKind pKind) { return fUploadSlots[int(pKind)]; }
  // False when the kind's upload runs already or nothing could start.
  bool StartUpload(cloudsync::TUploadKind pKind, std::optional<cloudsync::RUploadRange> pPeriod, bool pShowMessage,
                   bool pSaveToFile = false);
  void SettleNextJob(cloudsync::TUploadKind pKind);
  void ExtractUpload(cloudsync::TUploadKind pKind);
  // Sends `pJob`'s package; the upload's answer settles the job, then `pThen` runs unless the line failed.
  void SendJob(cloudsync::TUploadKind pKind, const cloudsync::RSyncJob& pJob, std::function<void()> pThen);
  void EndUpload(cloudsync::TUploadKind pKind, const QString& pMessage);
  TManageConnection* NewSyncSession(bool pShowMessage);
  std::optional<cloudsync::RUploadRange> UploadPeriod(const QDateTime& pStartDate, const QDateTime& pEndDate,
                                                      bool pSyncToday, bool pUseSetDate) const;
  void SendPeriodTotals(const QString& pKind, const QDate& pDay);
  RUploadSlot fUploadSlots[cloudsync::kUploadKindCount];

public:
