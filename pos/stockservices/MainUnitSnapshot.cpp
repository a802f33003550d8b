// The main form's background stock-holding snapshot.
#include "platform/Paths.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/stockservices/StockSnapshot.h"
#include "platform/Clock.h"

// Starts a stock-holding snapshot off the calling thread and keeps the form's running flags set
// until the last one ends. fSnapshotsRunning counts overlapping runs: with two started, the first
// to finish lowers it to 1 and returns, and the second clears the flags.
void TMainForm::Run_TheSnapshot() {
  f_Snapshot_Thread_Running = true;
  SaveStockHolding = true;
  ++fSnapshotsRunning;
  auto run = std::make_shared<TRunSnapshot_Thread>(theApplocation.isEmpty() ? platform::ProgramFolder() : theApplocation,
                                                   The_UserID, Per_Vat + Per_Tax + Per_Tax2, platform::Clock::Now());
  // The lambdas below share ownership, so a later run replacing this member does not destroy this
  // one.
  f_Snapshot_Thread = run;
  RunWriteUnitOffThread(
      this, [run](TOffThreadUnit& unit) { run->Execute(unit); }, {},
      [this, run](const QString& error) { RunSnapshotDone(error); });
}

void TMainForm::RunSnapshotDone(const QString& pError) {
  if (!pError.isEmpty()) LogError(("Stock snapshot not saved: " + pError).left(150), -1, "TRunSnapshot_Thread");
  if (fSnapshotsRunning > 0) --fSnapshotsRunning;
  // Another snapshot still running keeps the close refused.
  if (fSnapshotsRunning > 0) return;
  SaveStockHolding = false;
  f_Snapshot_Thread_Running = false;
}
