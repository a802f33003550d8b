// Part of TMainForm's class body: included by pos/core/MainUnit.h inside the class, and may not be
// included anywhere else.
public:
  // --- Cloud account sign-in, terminal check-in and sign-out (pos/sync/MainUnitCloudSignIn.cpp) ---
  // Signs this till in to the store's cloud account. With pSendNotify the sign-in dialog is shown and an
  // accepted sign-in is announced to the cloud; without it the account this PC remembers is tried first,
  // silently, and the dialog follows only when that fails and somebody is there to answer it (unattended
  // work logs the failure instead). An accepted account sets F_SIGNED_IN and SIGNEDIN and checks the
  // terminal in; a refused or unreachable one sets both false and keeps nothing. A dialog closed before any
  // try changes nothing.
  virtual void DoUserSignIn(bool pSendNotify);
  // "Cloud" > "Sign In" and the home screen's "Sign In": the sign-in dialog, announced.
  void SignIn1Click();
  // The same, for screens that find it by name (the warehouse picker after a refused account).
  void SignTheUserIn();
  // "Cloud" > "Sign Out": forgets the account's key, marks the till signed out and says so 3 s later.
  void Signout1Click();
  virtual void SignOutTimerTimer();
  // Registers this PC in YTERMINALS (found by its machine id, made when missing) and checks it in with the
  // cloud in the background; tm_Say_Hello is stopped while it runs and started again when it ends, whatever
  // the outcome, which becomes the signed-in state. Nothing is shown: it runs from the start-up and a timer.
  virtual void Terminal_CheckIn();
  bool CheckInRunning() const { return fManageCon_CheckIn != nullptr; }
  // True when the company information holds a cloud sync id; otherwise says where it is set and offers the
  // program options (which ask for their own right).
  bool HasVoskSyncID();
  // Where this PC's machine id is read (cloudsync::ThisMachineId).
  QString MachineIdFile = QStringLiteral("/etc/machine-id");

  // --- Cloud notifications on their own slots (pos/sync/MainUnitCloudNotify.cpp) ---
  // The short form of SendServerNotifyMessage on the second and third slots: each waits only for its own
  // slot's earlier send, drops attachments that are not there and sends when one is left and the store has
  // a cloud sync id. Nothing is shown or returned.
  void SendServerNotifyMessage_2(const QString& pMType, const QString& pSubject, const QString& pMessage,
                                 const QString& pFileToSend1, const QString& pFileToSend2,
                                 const QString& pFileToSend3, const QString& pFileToSend4, const QString& pEmail,
                                 bool pNotify);
  void SendServerNotifyMessage_3(const QString& pMType, const QString& pSubject, const QString& pMessage,
                                 const QString& pFileToSend1, const QString& pFileToSend2,
                                 const QString& pFileToSend3, const QString& pFileToSend4, const QString& pEmail,
                                 bool pNotify);

  // --- Cloud packages taken in (pos/sync/MainUnitSyncImport.cpp) ---
  // Each downloads one package of the cloud in the background (request 31) under a pending sync-log job
  // and takes it in whole or not at all; status texts go to the home screen's lock panel and, with
  // pShowMessage, the reply is shown. pType "full" asks for everything, any other type for the changes.
  // False when nothing was started: one of the kind is running, or the till is not signed in ("Please
  // sign in first", the job "cancelled").
  bool Get_Vosk_Transactions(bool pShowMessage, const QString& pType);
  bool Get_VoskInv(bool pShowMessage, const QString& pType);
  bool Get_Vosk_Branch_Transaction(bool pShowMessage, const QString& pType);
  bool Get_Vosk_GRV(bool pShowMessage, const QString& pType);
  bool Import_Updated_Clients(bool pShowMessage);
  // The cloud's staff, then their access rights.
  virtual void Import_POS_Users(bool pShowMessage);
  virtual void Import_PayTypes(bool pShowMessage);
  // Replaces files/settings.config with the cloud's and applies it, once a whole file arrived and
  // "VoskGlobalSettings" is on.
  virtual void Import_Global_Settings(bool pShowMessage);
  // Packages downloaded whole whose jobs are still pending (the program stopped before they were taken
  // in): each is taken in from its file, not fetched again. Nothing is shown.
  void Import_PendingPackages();
  bool CloudImportRunning(cloudsync::TImportKind pKind) const { return fManageCon_Import[int(pKind)] != nullptr; }
  bool AnyCloudImportRunning() const;
  // Deletes the sale pOpentableID only when it came from the cloud (LOCATION "VOSK", any case), with its
  // lines, in one unit; then the sold lines left over are cleaned up.
  void DeleteVoskInvoice(int pOpentableID);

  // "Import POS Buttons": the cloud's POS data (pLoadFromVosk, downloaded into temp/ and copied to
  // "PosImport.zip") or a file the user picks ("Product Import"), taken in by ImportPosDataFile.
  void ReceivePOSDataFromVosk(bool pLoadFromVosk);
  bool PosDataRunning() const { return fManageCon_PosData != nullptr; }
  // Records the stock holding, then replaces the export's tables with the file's rows in one unit; says
  // "Sync completed successfully" or why nothing was changed. False when nothing was.
  bool ImportPosDataFile(const QString& pFile, bool pFromVosk);

private:
  QPointer<QObject> fManageCon_PosData;
  bool StartCloudImport(cloudsync::TImportKind pKind, const QString& pType, bool pShowMessage,
                        const cloudsync::RPendingPackage* pPending = nullptr);
  void CloudImportDone(cloudsync::TImportKind pKind, bool pShowMessage, bool pOffline, TLoadThread* pThread);
  // The downloaded global settings in place of files/settings.config; an error text, or empty.
  QString TakeGlobalSettings(const QString& pDownloaded);
  void SetLockPanelText(const QString& pText);
  std::array<QPointer<QObject>, cloudsync::kImportKindCount> fManageCon_Import;

private:
  // F_SIGNED_IN and the company row's SIGNEDIN, set together.
  void RecordSignedIn(bool pSignedIn);
  // Drops a check-in under way, made with a key that no longer counts; its answer is never recorded. True
  // when there was one.
  bool DropCheckIn();
  // The cloud's address of files/settings.ini.
  QString CloudHost();
  quint16 CloudPort();
  // The account signed in on this run: its name serves the check-ins also when it is not remembered.
  QString fCloudUser;
  QPointer<QObject> fManageCon_CheckIn;
  bool fSigningIn = false;
  bool fSignOutPending = false;

public:
  // --- Automatic sync and the cloud's jobs for this terminal (pos/sync/MainUnitAutoSync.cpp) ---
  // Starts one background run of the sync type's uploads and downloads (cloudsync::SyncPlan); false when
  // none was started: a run is under way, the till is not signed in (said, and signed in when automatic
  // sign-in is on), the store has no cloud id or the type is unknown. Each kind resumes its unconfirmed
  // jobs first, so a run cut short is finished by the next. (DoAutoSync, declared with the main form.)
  bool AutoSyncRunning() const { return fAutoSyncRunning; }
  // Asks the cloud for this terminal's waiting jobs (request 41, or 42 with version 2) and runs them;
  // nothing while a poll is under way, without a cloud id or before this PC has its YTERMINALS row.
  // (PerformServerCallBack, declared with the main form.)
  bool CallBackRunning() const { return fManageCon_CallBack != nullptr; }
  // Runs each job of one poll reply once: logged as "Job : <name>" before it runs, skipped when logged.
  void RunCloudJobs(const QString& pRecordId, const QList<RCallback>& pJobs);
  // The cash-up period whose items sold "products_clients_items_sold" sends; the recalculation sets it.
  QDateTime fSyncCashupStart, fSyncCashupEnd;
  // The hooks of the screens that start an automatic sync or a job poll.
  static void InstallAutoSync();

private:
  // One job: its outcome for the log ("SUCCESS", "NOT SUPPORTED", "REFUSED", "FAILED").
  QString RunCloudJob(const RCallback& pJob);
  QString RunDeleteProductJob(const RCallback& pJob);
  QString RunRecalcCashupJob(const QDate& pStart, const QDate& pEnd);
  // This PC's name in its own YTERMINALS row; empty before its first check-in.
  QString ThisTerminalName();
  void WatchAutoSync();
  bool fAutoSyncRunning = false;
  QList<cloudsync::TUploadKind> fAutoSyncUploads;
  QList<cloudsync::TImportKind> fAutoSyncDownloads;
  QTimer* fAutoSyncWatch = nullptr;
  QString fLastCallBackError;

public:
