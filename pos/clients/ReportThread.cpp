/*
 * Runs a piece of database work on a worker thread while the calling thread keeps painting and
 * moving a progress bar. The two sides share the atomics of the work state and the finished flag.
 * Each exception slot is written by one thread, and the worker's is read after the join.
 */
#include "pos/clients/ReportThread.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QThread>
#include <QtWidgets/QProgressBar>
#include <exception>
#include <thread>

#include "pos/core/MainUnit.h"
#include "pos/sales/WaitFormU.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace clients {

void OffThread(TWait_Form& wait, const std::function<void(const QSqlDatabase&, RWorkState&)>& work,
               const std::function<void()>& onTick) {
  // Committed on purpose: the worker reads what the screen saved.
  if (MainForm) MainForm->CommitWork();
  const TFDConnection& main = dmDBConnection->QueltoDBConnection;
  // Copied before the thread starts, so the worker does not touch the screen's connection object.
  const QString database = main.Database, user = main.UserName, password = main.Password;
  RWorkState state;
  std::atomic<bool> finished{false};
  std::exception_ptr error, tickError;
  std::thread worker([&] {
    try {
      TFDConnection c(QString("report_worker_%1").arg(quintptr(&state)));
      c.Database = database;
      c.UserName = user;
      c.Password = password;
      c.Open();
      TFDTransaction t(c);
      t.StartTransaction();
      work(c.Db(), state);
      // A read-only end of the report's transaction.
      t.Commit();
    } catch (...) {
      error = std::current_exception();
    }
    // Set after the catch, so a failed worker ends the loop below as well.
    finished = true;
  });
  const auto tick = [&] {
    if (!onTick || tickError) return;
    try {
      onTick();
    } catch (...) {
      tickError = std::current_exception();
      state.Stop = true;
    }
  };
  const int first = wait.ProgressBar1->minimum();
  const int step = wait.Step > 0 ? wait.Step : 1;
  while (!finished) {
    wait.ProgressBar1->setValue(std::min(wait.ProgressBar1->maximum(), first + state.Done.load() * step));
    tick();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    QThread::msleep(5);
  }
  worker.join();
  // Picks up what the work delivered after the loop's last look.
  tick();
  if (tickError) std::rethrow_exception(tickError);
  if (error) std::rethrow_exception(error);
}

}  // namespace clients
