#pragma once
// The kitchen outbox: every ticket call and display message of a send is stored (table KITCHENOUTBOX) in
// the transaction that marks the lines sent, then delivered and marked done. A job that could not be
// delivered stays pending and is tried again in order; a job whose outcome is unknown (the answer was lost,
// or the till stopped while it went out) is never sent again by itself: the cashier sees it and may print
// it again, headed RE-SEND.

#include <QtCore/QDateTime>
#include <QtCore/QJsonObject>
#include <QtCore/QObject>
#include <QtCore/QSet>
#include <QtSql/QSqlDatabase>
#include <functional>

#include "shared/KDS_Comms_U.h"

namespace orders {

inline constexpr const char* kDisplayJob = "display";
inline constexpr const char* kTicketJob = "ticket";

inline constexpr const char* kPending = "pending";
inline constexpr const char* kSending = "sending";
inline constexpr const char* kDone = "done";
inline constexpr const char* kUnknown = "unknown";
// Printed again by the cashier: its copy is a job of its own.
inline constexpr const char* kPrintedAgain = "again";

struct RKitchenJob {
  qint64 Id = 0;
  int OpenTableId = 0;
  QString TableNumber;
  QString Kind;    // kDisplayJob or kTicketJob
  // A display's number ("1" to "3"); a ticket call's mode ("" tickets per print location, "per item" labels).
  QString Target;
  // display: "message". ticket: the call's arguments ("row", "preview", "resend", "cancel", "printer",
  // "table", "location", "waiter", "tabletime", "tabledate", "otid", "patrons", "mode") and the two
  // snapshots in base64 ("orderbox", "confirmedbox").
  QJsonObject Payload;
  QString State = QString::fromLatin1(kPending);
  int Attempts = 0;
  QString LastError;
  QDateTime Claimed;
  // Jobs of one target go out in the order they were stored.
  QString Queue() const { return Kind + ':' + Target; }
};

// Stores the jobs as pending, in the caller's transaction.
void StoreJobs(const QSqlDatabase& db, const QList<RKitchenJob>& jobs);
// The jobs in one of `states`, in the order they were stored.
QList<RKitchenJob> ReadJobs(const QSqlDatabase& db, const QStringList& states);
// Takes a pending job for delivery; false when it is no longer pending (another till took it).
bool ClaimJob(const QSqlDatabase& db, qint64 id);
// How the delivery of a claimed job ended: delivered is done, not delivered or refused is pending again,
// unknown stays out of the automatic retries.
void EndJob(const QSqlDatabase& db, qint64 id, TKdsOutcome outcome, const QString& reason);
// The job as the cashier prints it again: the same lines, headed RE-SEND.
RKitchenJob ResendCopy(const RKitchenJob& job);
// How long a job may be out before its outcome counts as unknown (a till stopped while it went out).
inline constexpr int kStaleSendingSecs = 120;
bool IsOutcomeUnknown(const RKitchenJob& job, const QDateTime& now);
// The name of the printer or display a job is for ("Kitchen display 2", "Order tickets", "Order labels").
QString JobTargetName(const RKitchenJob& job);
// What the cashier is told of the open jobs: one line per printer or display, empty when none.
QString WaitingText(const QList<RKitchenJob>& open, const QDateTime& now);

// Delivers the pending jobs of every sale, in order per printer or display: tickets through the main
// form's printing hand-off, display messages through one sender per display (each display takes one job at
// a time). Every write is its own write unit.
class TKitchenOutbox : public QObject {
  Q_OBJECT
public:
  explicit TKitchenOutbox(QObject* parent = nullptr);
  // A pass over the pending jobs; a pass asked for while one runs follows it.
  void DeliverPending();
  // Reprints the jobs whose outcome is unknown (headed RE-SEND) and delivers them; how many.
  int PrintUnknownAgain();
  // No display message is on its way.
  bool Idle() const { return fInFlight.isEmpty() && !fPassRunning; }
  // The open jobs as the cashier is told them; empty when every job is done (or the store is not reached).
  QString WaitingText() const;
  bool HasUnknown() const;
  // After every change of a job's state.
  std::function<void()> OnChanged;
  // Messages of the printing side to show the cashier.
  std::function<void(const QString&)> ShowMessage;
  // The display senders' wait for a connect or write.
  int DisplayWaitMs = TSend_KDS_Orders_Thread::kSocketWaitMs;

private:
  void DeliverTicket(const RKitchenJob& job, QSet<QString>& blocked);
  void StartDisplay(const RKitchenJob& job);
  void Finish(qint64 id, TKdsOutcome outcome, const QString& reason);
  QList<RKitchenJob> Open() const;
  bool fPassRunning = false;
  bool fAgain = false;
  QSet<QString> fInFlight;  // queues with a display message on its way
  QSet<qint64> fInFlightIds;
};

}  // namespace orders
