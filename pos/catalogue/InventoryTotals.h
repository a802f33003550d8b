#pragma once
// The inventory screen's totals off its thread: one worker thread per screen with a store connection of
// its own, opened at the first total and kept, so that each total costs its statement and not a new
// connection. Each run reads in a transaction of its own (what other connections have committed).

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QThread>
#include <QtSql/QSqlDatabase>
#include <functional>
#include <memory>

namespace inventory {

class TTotalsWorker : public QObject {
  Q_OBJECT
public:
  // `context` receives the answers; none arrive once it has gone.
  explicit TTotalsWorker(QObject* context);
  ~TTotalsWorker() override;
  // Runs `read` on the worker's connection, then `done` on the context's thread with "" or the error.
  void Run(std::function<void(const QSqlDatabase&)> read, std::function<void(const QString& error)> done);

private:
  class TReader;
  QPointer<QObject> fContext;
  QThread fThread;
  TReader* fReader;
};

}  // namespace inventory
