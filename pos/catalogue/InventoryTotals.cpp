/*
 * Runs read callbacks one after another on a worker thread and sends each outcome back to the
 * context's thread. Run queues a call to the reader, which opens its connection when needed, calls
 * the callback in a transaction and turns a failure into error text. That text travels back as a
 * second queued call. The connection settings are copied when the worker is constructed, so a read
 * does not use the main connection.
 */
#include "pos/catalogue/InventoryTotals.h"

#include <QtCore/QAtomicInteger>

#include "platform/Exception.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace inventory {

// Lives on the worker thread: its connection is made, used and closed there.
class TTotalsWorker::TReader : public QObject {
public:
  TReader(QString database, QString user, QString password)
      : fDatabase(std::move(database)), fUser(std::move(user)), fPassword(std::move(password)) {}
  // Runs on the worker thread, through the deleteLater tied to the thread's finish.
  ~TReader() override {
    if (fConnection) fConnection->Close();
  }
  QString Read(const std::function<void(const QSqlDatabase&)>& read) {
    try {
      if (fDatabase.isEmpty()) throw EDatabaseError("No store database is open.");
      if (!fConnection) {
        // The serial number gives each reader its own connection name. It is atomic because
        // readers of several workers can reach it from different threads.
        static QAtomicInteger<int> serial = 0;
        fConnection = std::make_unique<TFDConnection>(
            QString("InventoryTotals%1").arg(serial.fetchAndAddRelaxed(1)));
        fConnection->Database = fDatabase;
        fConnection->UserName = fUser;
        fConnection->Password = fPassword;
      }
      if (!fConnection->Connected()) fConnection->Open();
      TFDTransaction transaction(*fConnection);
      transaction.StartTransaction();
      try {
        read(fConnection->Db());
      } catch (...) {
        // Rolled back before the outer handlers close the connection.
        transaction.Rollback();
        throw;
      }
      // A read-only end of the totals' own transaction.
      transaction.Commit();
      return {};
    } catch (const platform::Exception& e) {
      // A lost server: the next total opens the connection again.
      if (fConnection) fConnection->Close();
      return e.Message().isEmpty() ? QStringLiteral("The totals could not be read.") : e.Message();
    } catch (const std::exception& e) {
      if (fConnection) fConnection->Close();
      return QString::fromLocal8Bit(e.what());
    }
  }

private:
  QString fDatabase, fUser, fPassword;
  std::unique_ptr<TFDConnection> fConnection;
};

// The context is also the QObject parent, so destroying it destroys the worker.
TTotalsWorker::TTotalsWorker(QObject* context) : QObject(context), fContext(context) {
  QString database, user, password;
  if (dmDBConnection) {
    database = dmDBConnection->QueltoDBConnection.Database;
    user = dmDBConnection->QueltoDBConnection.UserName;
    password = dmDBConnection->QueltoDBConnection.Password;
  }
  fReader = new TReader(database, user, password);
  // The reader is created without a parent, because Qt does not move an object that has one.
  fReader->moveToThread(&fThread);
  connect(&fThread, &QThread::finished, fReader, &QObject::deleteLater);
  fThread.start();
}

TTotalsWorker::~TTotalsWorker() {
  // Runs still queued finish first; their answers find no context.
  fThread.quit();
  // Blocks until a running read returns; a QThread must not be destroyed while it still runs.
  fThread.wait();
}

void TTotalsWorker::Run(std::function<void(const QSqlDatabase&)> read, std::function<void(const QString&)> done) {
  // The lambda takes copies instead of this, so it does not reach into the worker object from the
  // other thread.
  QPointer<QObject> context = fContext;
  TReader* reader = fReader;
  QMetaObject::invokeMethod(fReader, [reader, context, read = std::move(read), done = std::move(done)] {
    const QString error = reader->Read(read);
    if (context) QMetaObject::invokeMethod(context, [context, done, error] {
      // Tested again at delivery, since the context may have gone while the answer was queued.
      if (context) done(error);
    }, Qt::QueuedConnection);
  }, Qt::QueuedConnection);
}

}  // namespace inventory
