// Part of TMainForm's class body: included by pos/core/MainUnit.h inside the class, and may not be
// included anywhere else.
public:
  // --- Brenmoor's sales and stock files and their SFTP upload (pos/fiscal/MainUnitBrenmoor.cpp) ---
  // The sales file of the period, or with pPrompt of the period the dialog gives; its full name, or empty
  // when no file was written. Written off the screen's thread while the screen waits.
  QString Export_ItemsSold_ForPeriod(bool pPrompt, const QDateTime& pStart, const QDateTime& pEnd);
  // The stock file, the same way.
  QString Custom_Export_Stock();
  // With "FTPBrenmoor" on: writes both files off the screen's thread and uploads them after any files
  // kept from a failed upload; returns at once. A second call while one runs waits its turn.
  void UploadBrenmoorSales(const QDateTime& pStartDate, const QDateTime& pEndDate);
  QString Get_FTPBranch() const;
  QString Get_FTPBranch_Number() const;
  // Where the files are written ("FTPDump" "ExportFolder", else the program folder's "export/").
  QString BrenmoorExportFolder() const;
  // Uploads running or waiting; the names the last one could not upload.
  int BrenmoorUploadsPending() const { return fBrenmoorQueue.size() + (fBrenmoorRunning ? 1 : 0); }
  QStringList gBrenmoorNotUploaded;

private:
  void StartNextBrenmoorUpload();
  QList<QPair<QDateTime, QDateTime>> fBrenmoorQueue;
  bool fBrenmoorRunning = false;
