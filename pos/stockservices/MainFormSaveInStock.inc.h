// Part of TMainForm's class body: included by pos/core/MainUnit.h inside the class, and may not be
// included anywhere else.
public:
  // --- Stock sheets saved from a list, and the stock-holding snapshot (pos/stockservices/MainUnitSaveInStock.cpp,
  // pos/stockservices/MainUnitSnapshot.cpp) ---
  // The rows of pDBGrid as one stock sheet: pSTID, or with -1 a new sheet of type pST_Type and status pStatus
  // named pDescription and the time. The rows are copied first and written off the screen's thread in one
  // unit (all lines or none) while PBar1 (may be null) moves. False, with pStockTakeID -1, for an empty list
  // or a unit that failed (shown); rows whose product is gone are named once afterwards.
  bool Save_In_Stock(int& pStockTakeID, TDataSet& pDBGrid, QProgressBar* PBar1, const QString& pDescription,
                     const QString& pST_Type, const QString& pStatus, bool pTakeSnapShot, int pSTID, bool pUpdate);
  // The same for rows already copied from a list the screen keeps itself (the stock sheet's line list).
  bool Save_In_Stock(int& pStockTakeID, const QList<stock::RSheetGridRow>& pRows, QProgressBar* PBar1,
                     const QString& pDescription, const QString& pST_Type, const QString& pStatus, bool pTakeSnapShot,
                     int pSTID, bool pUpdate);
  // Starts the stock-holding snapshot in the background; returns at once. The close is refused until every
  // snapshot started has ended.
  void Run_TheSnapshot();
  // The end of one snapshot, on the screen's thread: a failure goes to the error log; the last one to end
  // clears the running flags.
  void RunSnapshotDone(const QString& pError);
  int SnapshotsRunning() const { return fSnapshotsRunning; }
  // The last snapshot started, while it runs (the run frees itself).
  std::weak_ptr<TRunSnapshot_Thread> f_Snapshot_Thread;

private:
  int fSnapshotsRunning = 0;
