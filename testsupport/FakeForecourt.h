#pragma once
// A fuel forecourt controller on 127.0.0.1 for the tests, built from the controller's message layouts: it
// serves each connection on a thread of its own, reads one request line per connection (an XML TransactionsRequest ended by a line feed), keeps it for
// the test, and answers with a Transactions document. By default it lists the transactions it holds and
// settles any of them; a test can script the bytes, pauses and closes of an answer instead.

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QMutex>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace testsupport {

// One pump transaction as the controller reports it; every element is text.
struct RForecourtTransaction {
  QString Number, Time, Date, PumpNumber, Amount, Description, ProductCode, Quantity, UnitPrice, Attendant,
      TransactionID;
};

class FakeForecourt {
public:
  struct Step {
    enum Kind { Write, Pause, Close } kind = Write;
    QByteArray bytes;
    int ms = 0;
  };
  static Step Write(const QByteArray& bytes) { return {Step::Write, bytes, 0}; }
  static Step Pause(int ms) { return {Step::Pause, {}, ms}; }
  static Step Close() { return {Step::Close, {}, 0}; }

  // A view answer listing `list`, one element per line; `count` is the NumberOfTransactions text (the
  // list's size when null).
  static QByteArray ViewReply(const QList<RForecourtTransaction>& list, const QString& count = QString());
  static QByteArray SettlementReply(const QString& id, const QString& result);
  // The kind and transaction id of a request line ("" when it has none).
  static QString KindOf(const QByteArray& request);
  static QString SettleIdOf(const QByteArray& request);

  FakeForecourt();
  ~FakeForecourt();
  FakeForecourt(const FakeForecourt&) = delete;
  FakeForecourt& operator=(const FakeForecourt&) = delete;

  quint16 Port() const { return fPort; }

  // The transactions the controller holds: listed by a view until settled.
  void Hold(const RForecourtTransaction& t);
  // The Result a settlement of `id` gets ("Transaction settled" when none is set); a set answer keeps the
  // transaction open.
  void SetResult(const QString& id, const QString& result);
  // Overrides the answer to each request; empty steps answer nothing and close.
  void SetScript(std::function<std::vector<Step>(const QByteArray& request)> script);
  // The request lines as they came on the wire, line ends included.
  QList<QByteArray> Requests() const;
  // The requests once `count` have come, or what has come after `ms`.
  QList<QByteArray> RequestsOnce(int count, int ms = 3000) const;
  QStringList Settled() const;

private:
  void Run(std::atomic<int>* port);
  void Serve(qintptr handle);
  std::vector<Step> Answer(const QByteArray& request);

  quint16 fPort = 0;
  std::atomic<bool> fStop = false;
  mutable QMutex fLock;
  QList<QByteArray> fRequests;
  QList<RForecourtTransaction> fHeld;
  QStringList fSettled;
  QList<QPair<QString, QString>> fResults;
  std::function<std::vector<Step>(const QByteArray&)> fScript;
  std::thread fThread;
};

}  // namespace testsupport
