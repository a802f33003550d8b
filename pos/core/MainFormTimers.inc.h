// Part of TMainForm's class body: included by pos/core/MainUnit.h inside the class, and may not be
// included anywhere else.
public:
  // --- Timers and scheduled work (MainUnitTimers.cpp) ---
  // Timers of the main form not started elsewhere; each fires on the UI thread. Those marked "on" run
  // from creation: the daily job every minute, the housekeeping every ten minutes and the cloud job poll.
  QTimer* tmSummaryReports = NewTimer("tmSummaryReports", 60000);   // on
  QTimer* HouseKeeping = NewTimer("HouseKeeping", 600000);          // on
  QTimer* tmMakeBackup = NewTimer("tmMakeBackup", 120000);
  QTimer* tmWaitForBackup = NewTimer("tmWaitForBackup", 60000);
  QTimer* tm_Say_Hello = NewTimer("tm_Say_Hello", 3600000);
  QTimer* Server_CallBack = NewTimer("Server_CallBack", 120000);    // on
  QTimer* SignOutTimer = NewTimer("SignOutTimer", 3000);
  QTimer* DoSummaryCheck = NewTimer("DoSummaryCheck", 10000);
  QTimer* tmLoadLoyalty = NewTimer("tmLoadLoyalty", 500);
  QTimer* RunZraTimer = NewTimer("RunZraTimer", 500);
  QTimer* RunZraTimer_Import = NewTimer("RunZraTimer_Import", 500);
  // Connects every timer to its handler and starts those that run from creation.
  void SetUpTimers();
  // The daily job: order-number reset at 04:00, then the daily summary once a day after "SendDailyAt".
  // A step that fails is logged and the timer always starts again.
  void tmSummaryReportsTimer();
  void HouseKeepingTimer();
  void tmMakeBackupTimer();
  void tmWaitForBackupTimer();
  void tm_Say_HelloTimer();
  void tmStartAttendanceTimer();
  // The cloud terminal check-in (also the menu's "Say Hello").
  void SayHello();
  // Closes the current shift without dialogs, then forgets the signed-in user.
  void AutoCloseShift();
  // "SendDailyLast" as stored (empty when absent); ClearReportDateSent makes the summary due again.
  QString GetReportDateSent() const;
  void ClearReportDateSent();
  // A date-time as the number the settings store (days since 30 December 1899, the time as fraction),
  // and back; nullopt for a text that is no such number or no valid moment.
  static QString DateTimeToSettingText(const QDateTime& pAt);
  static std::optional<QDateTime> SettingTextToDateTime(const QString& pText);
  // Work of other screens and jobs that these timers start; each does nothing until its screen or job is
  // built, and tests override them to see that they were asked.
  virtual void CloseShiftSilently();                           // the cash-up's silent close
  virtual void SendDailyStockReports();                        // the daily stock reports
  virtual void Cloudbackup();                                  // cloud backup of the database (pos/sync)
  // The automatic clock-out ("autoclockout", "force_autoclockout") on a worker of its own
  // (pos/staff/MainUnitStaff.cpp); nothing starts while one runs. With pReport the manager who asked is
  // told when it ends: how many were clocked out, or why none were.
  virtual void Do_AutoClockOut(const QString& pMode, bool pReport = false);
  virtual void EL_EarnPoints_Processed_Failed();               // retry of failed loyalty postings
  virtual void Vosk_Sync_TimerTimer();                         // automatic cloud sync (pos/sync)
  virtual void Server_CallBackTimer();                         // cloud job poll (pos/sync)
  virtual void Integration_TimerTimer();                       // online-order check (pos/orders)
  // The cloud sign-in reminder: with no account signed in and automatic sign-in on, it stops and signs in
  // without the sign-in notification.
  void User_SignInCheckTimer();
  virtual void DoSummaryCheckTimer();                          // terminal summaries to the cloud (pos/sync)
  virtual void tmLoyaltyCheckTimer();                          // pending loyalty postings
  virtual void tmLoadLoyaltyTimer();                           // creates the account of a card not found
  virtual void RunZraTimerTimer();                             // deferred tax-authority submissions
  virtual void RunZraTimer_ImportTimer();                      // deferred tax-authority imports
