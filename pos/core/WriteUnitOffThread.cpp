// A write unit on a worker thread with its own connection to the store database.
#include <QtCore/QAtomicInteger>
#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QPointer>
#include <QtCore/QThread>

#include "pos/core/WriteUnit.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

// Lives on the caller's thread; the worker only posts calls to it.
struct TOffThreadUnit::RProgressSink {
  // Created on the caller's thread, so calls queued to it run there; the worker never has to touch
  // the context, which may be destroyed at any moment.
  QObject* Relay = nullptr;
  // Read on the caller's thread only.
  QPointer<QObject> Context;
  std::function<void(qint64, qint64)> Progress;
  // The worker's own.
  QElapsedTimer SinceLast;
  // Starts at -1 so that a first report of position 0 is not taken for a repeat.
  qint64 LastPosition = -1;
};

TOffThreadUnit::TOffThreadUnit(TFDConnection& connection, TFDTransaction& transaction, int attempt,
                               std::shared_ptr<RProgressSink> sink)
    : Connection(connection), Transaction(transaction), fAttempt(attempt), fSink(std::move(sink)) {}

QSqlDatabase TOffThreadUnit::Db() const { return Connection.Db(); }

void TOffThreadUnit::Progress(qint64 pPosition, qint64 pMaximum) {
  if (!fSink || !fSink->Progress || pPosition == fSink->LastPosition) return;
  const bool last = pPosition >= pMaximum;
  // The timer is invalid until the first post, so the first report passes. With a maximum of 1000,
  // reports at 0, 20 and 60 ms post the first and third; position 1000 skips the wait.
  if (!last && fSink->SinceLast.isValid() && fSink->SinceLast.elapsed() < 50) return;
  fSink->SinceLast.start();
  fSink->LastPosition = pPosition;
  QMetaObject::invokeMethod(
      fSink->Relay,
      [sink = fSink, pPosition, pMaximum] {
        // Checked on delivery, not on posting, because the context can go while the call is
        // queued.
        if (sink->Context) sink->Progress(pPosition, pMaximum);
      },
      Qt::QueuedConnection);
}

QThread* RunWriteUnitOffThread(QObject* pContext, std::function<void(TOffThreadUnit& unit)> pWork,
                               std::function<void(qint64 position, qint64 maximum)> pProgress,
                               std::function<void(const QString& error)> pDone) {
  // Gives each run its own connection name, so units running at the same time don't share one.
  static QAtomicInteger<int> serial = 0;
  const QString name = QString("OffThreadWrite%1").arg(serial.fetchAndAddRelaxed(1));
  QString database, user, password;
  // Copied before the thread starts, so the worker reads only its own strings. Without a data
  // module the name stays empty and the worker reports that no database is open.
  if (dmDBConnection) {
    database = dmDBConnection->QueltoDBConnection.Database;
    user = dmDBConnection->QueltoDBConnection.UserName;
    password = dmDBConnection->QueltoDBConnection.Password;
  }
  auto sink = std::make_shared<TOffThreadUnit::RProgressSink>();
  sink->Relay = new QObject;
  sink->Context = pContext;
  sink->Progress = std::move(pProgress);
  auto error = std::make_shared<QString>();
  QThread* thread = QThread::create([=, work = std::move(pWork)] {
    try {
      if (database.isEmpty()) throw EDatabaseError("No store database is open.");
      TFDConnection connection(name);
      connection.Database = database;
      connection.UserName = user;
      connection.Password = password;
      connection.Open();
      TFDTransaction transaction(connection);
      // Lives outside the work callback, so it survives a rerun: 1 at first, 2 after one conflict.
      int attempt = 0;
      try {
        RunWriteUnit(connection, transaction, [&](const QSqlDatabase&) {
          TOffThreadUnit unit(connection, transaction, ++attempt, sink);
          work(unit);
        });
      } catch (const platform::Exception&) {
        // Asked while the connection still exists; it goes out of scope before the outer handler
        // stores the message.
        if (connection.LinkLost()) throw ELinkLost();
        throw;
      }
      connection.Close();
    } catch (const platform::Exception& e) {
      *error = e.Message();
      // An empty text means success to the receiver, so a failure must never leave it empty.
      if (error->isEmpty()) *error = QStringLiteral("an unknown error");
    }
  });
  // Queued behind every progress call the worker posted.
  QObject::connect(thread, &QThread::finished, sink->Relay, [sink, error, done = std::move(pDone)] {
    if (sink->Context && done) done(*error);
    sink->Relay->deleteLater();
  });
  // The thread object can vanish once events run, hence the guarded pointer in the waiting
  // variant.
  QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
  thread->start();
  return thread;
}

QString RunWriteUnitOffThreadWaiting(std::function<void(TOffThreadUnit& unit)> pWork,
                                     std::function<void(qint64 position, qint64 maximum)> pProgress) {
  // Its destruction on return clears the sink's context, so no late callback reaches the locals
  // captured by reference below.
  QObject context;
  QEventLoop loop;
  bool ended = false;
  QString error;
  QPointer<QThread> thread = RunWriteUnitOffThread(&context, std::move(pWork), std::move(pProgress),
                                                   [&](const QString& e) {
                                                     error = e;
                                                     ended = true;
                                                     loop.quit();
                                                   });
  while (!ended) {
    loop.exec();
    if (ended) break;
    // The loop ended without the unit: the program is ending. The unit still commits or rolls back
    // whole; its outcome is read once the worker is done.
    if (thread) thread->wait();
    // Delivers the queued finish call without an event loop, which sets the outcome and the ended
    // flag.
    QCoreApplication::sendPostedEvents();
    if (!ended) {
      error = QStringLiteral("The work was stopped because the program is closing.");
      break;
    }
  }
  return error;
}
