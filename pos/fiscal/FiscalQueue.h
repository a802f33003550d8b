#pragma once
// Reports to a tax authority that could not be made at once (an outage, a refusal): each waits in the store's
// FISCALQUEUE table with the exact document first built, and is sent again as it stands, one at a time,
// by the queue's own timer, a failed one after a wait that grows with its attempts. A row is claimed by one update whose row count says who won, so two tills never
// send the same report; only a checked answer removes it, together with the authority's record of it.

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QTimer>
#include <QtSql/QSqlDatabase>
#include <functional>
#include <map>
#include <optional>

struct RFiscalQueueRow {
  int Id = 0;
  QString Authority;  // "ZRA", "FIRS"
  QString Kind;       // what the document is: "SubmitSale", a stock movement
  int Source = 0;     // the sale or document it reports
  QString Document;
  int Attempts = 0;
};

// What a sender learned: a checked answer with the record it makes, written in the same unit that removes
// the row; or why not, kept on the row.
struct RFiscalAnswer {
  bool Ok = false;
  QString Error;
  std::function<void(const QSqlDatabase&)> Record;
  // The authority answered and turned the document down (a bad item, a wrong TPIN), rather than not
  // being reached: the row is kept as "refused".
  bool Refused = false;
};

// Sends one row's document and answers once, now or later, on the queue's thread.
using TFiscalSender = std::function<void(const RFiscalQueueRow&, std::function<void(const RFiscalAnswer&)> pDone)>;

class TFiscalQueue : public QObject {
  Q_OBJECT
public:
  static constexpr int kIntervalMs = 60000;
  // A claim older than this is taken to be of a till that stopped while sending.
  static constexpr int kStaleClaimSecs = 600;
  // A report that failed waits before it goes again, so that one the authority keeps refusing does not
  // hold up the others: a minute after its first retry, doubling with each further attempt, an hour at
  // most.
  static constexpr int kRetryAfterSecs = 60;
  static constexpr int kMostRetryAfterSecs = 3600;

  // The program's queue. Each till has one; tests make several to stand for several tills.
  static TFiscalQueue& Instance();
  TFiscalQueue();

  // Puts a report in the queue inside the caller's unit (a sale's final save), after its first attempt.
  static void Add(const QSqlDatabase& db, const QString& pAuthority, const QString& pKind, int pSource,
                  const QString& pDocument, const QString& pLastError);

  void SetSender(const QString& pAuthority, const QString& pKind, TFiscalSender pSender);
  void RemoveSenders();
  // The timer sends the next waiting report every interval, whatever else is switched on.
  void Start(int pIntervalMs = kIntervalMs);
  void Stop();
  bool Running() const { return fTimer.isActive(); }
  bool Busy() const { return fBusy; }

  // Claims the oldest report that has a sender and whose wait after its last failure is over ("waiting"
  // or "refused"), and sends it; false when none was claimed (nothing may go now, another till took it,
  // or one is on its way already).
  bool SendNext();

signals:
  // A claimed report was answered: sent (removed) or still waiting.
  void Answered(int pId, bool pSent);
  // The timer's tick, after it tried the waiting reports: work that rides on the queue's timer.
  void Ticked();

private:
  std::optional<RFiscalQueueRow> Claim();
  void Finish(const RFiscalQueueRow& pRow, const RFiscalAnswer& pAnswer);

  std::map<std::pair<QString, QString>, TFiscalSender> fSenders;
  QTimer fTimer;
  bool fBusy = false;
};
