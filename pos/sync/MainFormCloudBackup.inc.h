// Part of TMainForm's class body: included by pos/core/MainUnit.h inside the class, and may not be
// included anywhere else.
public:
  // --- Backups of the store database, the sync screen's commands and the initial sync
  //     (pos/sync/MainUnitCloudBackup.cpp; Cloudbackup is declared with the timers) ---
  // Starts the cloud backup: a backup of the local store database made off the screen's thread, zipped
  // into "db backup/<month>/" and sent as the data set "database" under one job, so that a lost line or a
  // killed till sends the same file again under its GUID; the zip goes once the cloud confirmed it. False
  // when none started: a server database ("Please backup your server"), no cloud id, or one runs already.
  bool StartCloudBackup(bool pShowMessage);
  // "Cloud" > "Local Backup": the same backup, kept on this PC and not sent.
  void LocalBackup1Click();
  // "Cloud" > "Local Restore": right 22; the chosen backup restored into a new database beside it, never
  // over a file that is there, then offered as the database of the next start.
  void LocalRestore1Click();
  // "Cloud" > "Initial Sync": with a cloud id and a signed-in till, asks once, then takes every package in
  // whole and sends all products.
  void InitialSync1Click();
  // "Send again" of the sync screen: the upload job of that GUID that the cloud has not confirmed, asked
  // about first and then sent from its own file under its GUID; false (with the reason) when none started.
  bool ResendSyncJob(const QString& pGuid, QString* pWhy = nullptr);
  // A local backup is being made (the cloud backup runs as the upload of its kind).
  bool LocalBackupRunning() const { return fLocalBackupRunning; }
  // The zip of the last local backup.
  QString fLastLocalBackup;

private:
  void ExtractBackup();
  // BackupDatabase on a thread of its own; `pDone` on the UI thread.
  void RunBackupWorker(std::function<void(const QString& archive, const QString& error)> pDone);
  void BackupProgress(int pPercent);
  bool fLocalBackupRunning = false;

public:
