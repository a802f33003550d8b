/*
 * Keeps kitchen tickets and display messages as rows in a database table and delivers them in
 * order, queue by queue. A pass claims a pending job, which makes it "sending"; its outcome then
 * ends it, puts it back to pending for a later pass, or marks it unknown. Tickets are printed
 * within the pass, while a display message goes to a sender thread that reports back through
 * Finish. Unknown jobs are not repeated by a pass: PrintUnknownAgain closes the old row and stores
 * a copy. Each database step is a write unit of its own, so none stays open during printing or
 * sending.
 */
#include "pos/orders/KitchenOutbox.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtSql/QSqlQuery>
#include <memory>

#include "platform/Clock.h"
#include "platform/Exception.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "shared/FDConnection.h"
#include "shared/OrderSnapshot.h"

namespace orders {

namespace {

// Any outcome besides these two puts the job back to pending, so the next pass tries it again.
QString StateOf(TKdsOutcome outcome) {
  switch (outcome) {
    case TKdsOutcome::Delivered: return QString::fromLatin1(kDone);
    case TKdsOutcome::Unknown: return QString::fromLatin1(kUnknown);
    default: return QString::fromLatin1(kPending);
  }
}

// A missing or unreadable time gives an invalid QDateTime, not an error.
QDateTime Stamp(const QString& iso) { return QDateTime::fromString(iso, Qt::ISODateWithMs); }

QByteArray Stream(const QJsonObject& payload, const char* key) {
  return QByteArray::fromBase64(payload.value(QLatin1String(key)).toString().toLatin1());
}

}  // namespace

// Writes through the caller's connection, so the jobs stand or fall with the caller's transaction.
// Keys are drawn in list order and ReadJobs sorts by them, which is what keeps the orders in
// sequence.
void StoreJobs(const QSqlDatabase& db, const QList<RKitchenJob>& jobs) {
  const QDateTime now = platform::Clock::Now();
  for (const RKitchenJob& job : jobs)
    ExecSql(db,
            "insert into KITCHENOUTBOX (KO_ID, KO_OTID, KO_TABLENUMBER, KO_KIND, KO_TARGET, KO_PAYLOAD, KO_STATE, "
            "KO_CREATED) values (next value for GEN_KITCHENOUTBOX_KO_ID, ?, ?, ?, ?, ?, 'pending', ?)",
            {job.OpenTableId, job.TableNumber, job.Kind, job.Target,
             QString::fromUtf8(QJsonDocument(job.Payload).toJson(QJsonDocument::Compact)), now});
}

// Builds one placeholder per state, so two states give "in (?,?)". `states` must not be empty,
// because "in ()" is not valid SQL.
QList<RKitchenJob> ReadJobs(const QSqlDatabase& db, const QStringList& states) {
  QStringList marks;
  QVariantList params;
  for (const QString& s : states) {
    marks << QStringLiteral("?");
    params << s;
  }
  QSqlQuery q = ExecSql(db,
                        "select KO_ID, KO_OTID, KO_TABLENUMBER, KO_KIND, KO_TARGET, KO_PAYLOAD, KO_STATE, KO_ATTEMPTS, "
                        "KO_LASTERROR, KO_CLAIMED from KITCHENOUTBOX where KO_STATE in (" +
                            marks.join(',') + ") order by KO_ID",
                        params);
  QList<RKitchenJob> jobs;
  while (q.next()) {
    RKitchenJob j;
    j.Id = q.value(0).toLongLong();
    j.OpenTableId = q.value(1).toInt();
    j.TableNumber = q.value(2).toString();
    j.Kind = q.value(3).toString();
    j.Target = q.value(4).toString();
    // A payload that does not parse becomes an empty object, and its members then read as empty
    // texts, 0 or false.
    j.Payload = QJsonDocument::fromJson(q.value(5).toString().toUtf8()).object();
    j.State = q.value(6).toString();
    j.Attempts = q.value(7).toInt();
    j.LastError = q.value(8).toString();
    j.Claimed = q.value(9).toDateTime();
    jobs << j;
  }
  return jobs;
}

// The state test inside the update decides who gets the job: of two callers, one changes a row and
// gets true, the other changes none and gets false. Attempts are counted here, so a try whose end
// was never recorded counts too.
bool ClaimJob(const QSqlDatabase& db, qint64 id) {
  return ExecSql(db,
                 "update KITCHENOUTBOX set KO_STATE = 'sending', KO_CLAIMED = ?, KO_ATTEMPTS = KO_ATTEMPTS + 1 "
                 "where KO_ID = ? and KO_STATE = 'pending'",
                 {platform::Clock::Now(), id})
             .numRowsAffected() == 1;
}

// Touches the row only while it is "sending". A result that arrives after PrintUnknownAgain has
// set "again" changes nothing, so the replaced job cannot come back to life. KO_DONE stays null
// unless the job was delivered.
void EndJob(const QSqlDatabase& db, qint64 id, TKdsOutcome outcome, const QString& reason) {
  ExecSql(db,
          "update KITCHENOUTBOX set KO_STATE = ?, KO_LASTERROR = ?, KO_DONE = ? where KO_ID = ? and KO_STATE = 'sending'",
          {StateOf(outcome), reason.left(500), outcome == TKdsOutcome::Delivered ? QVariant(platform::Clock::Now())
                                                                                   : QVariant(QMetaType(QMetaType::QDateTime)),
           id});
}

// Starts from a full copy and resets what belongs to the earlier delivery. The id of 0 is a
// placeholder, as StoreJobs draws a new key.
RKitchenJob ResendCopy(const RKitchenJob& job) {
  RKitchenJob copy = job;
  copy.Id = 0;
  copy.State = QString::fromLatin1(kPending);
  copy.Attempts = 0;
  copy.LastError.clear();
  if (job.Kind == QLatin1String(kDisplayJob)) {
    QString message = job.Payload.value("message").toString();
    // The message is edited as text, so the member must appear with exactly this spacing. One
    // already marked as a resend goes through unchanged.
    if (message.contains(QLatin1String("\"resend\": \"false\""))) {
      message.replace(QRegularExpression(QStringLiteral("\"status\": \"[^\"]*\"")), QStringLiteral("\"status\": \"RE-SEND\""));
      message.replace(QRegularExpression(QStringLiteral("\"instruction\": \"[^\"]*\"")),
                      QStringLiteral("\"instruction\": \"CONFIRM PREPARATION\""));
      message.replace(QLatin1String("\"resend\": \"false\""), QLatin1String("\"resend\": \"true\""));
    }
    copy.Payload["message"] = message;
    return copy;
  }
  if (job.Payload.value("resend").toBool()) return copy;
  // A new order's lines become sent lines marked for the reprint, so that the ticket reads RE-SEND.
  QList<QStringList> marked;
  for (QStringList row : ordersnapshot::Read(Stream(job.Payload, "orderbox"))) {
    // Rows with nothing in cell 1 are dropped: from two order lines and a blank row, two marked
    // lines remain.
    if (row.value(1).trimmed().isEmpty()) continue;
    row[6] = QStringLiteral("reprint");
    marked << row;
  }
  // One blank row closes the list again, and the order box below is reduced to a single blank row,
  // so the lines travel only in the confirmed box.
  marked << QStringList(ordersnapshot::kCells);
  copy.Payload["resend"] = true;
  copy.Payload["cancel"] = false;
  copy.Payload["row"] = 1;
  copy.Payload["orderbox"] = QString::fromLatin1(ordersnapshot::Write({QStringList(ordersnapshot::kCells)}).toBase64());
  copy.Payload["confirmedbox"] = QString::fromLatin1(ordersnapshot::Write(marked).toBase64());
  return copy;
}

// A job still "sending" long after its claim counts as unknown, which covers a program that
// stopped between claiming and recording the outcome. The row itself is not changed. A missing
// claim time counts as too old.
bool IsOutcomeUnknown(const RKitchenJob& job, const QDateTime& now) {
  if (job.State == QLatin1String(kUnknown)) return true;
  return job.State == QLatin1String(kSending) && (!job.Claimed.isValid() || job.Claimed.secsTo(now) > kStaleSendingSecs);
}

QString JobTargetName(const RKitchenJob& job) {
  if (job.Kind == QLatin1String(kDisplayJob)) return "Kitchen display " + job.Target;
  return job.Target.isEmpty() ? QStringLiteral("Order tickets") : QStringLiteral("Order labels");
}

QString WaitingText(const QList<RKitchenJob>& open, const QDateTime& now) {
  // Per printer or display: the tables waiting, and those whose outcome is unknown.
  QStringList names;
  // A hash has no order of its own, so `names` keeps the sequence in which the targets first
  // appear. Pending jobs for tables 4, 4 and 7 on display 2 give "Kitchen display 2 lacks the
  // order of table 4, 7 (waiting)".
  QHash<QString, QStringList> waiting, unknown;
  for (const RKitchenJob& j : open) {
    const QString name = JobTargetName(j);
    if (!names.contains(name)) names << name;
    QStringList& list = IsOutcomeUnknown(j, now) ? unknown[name] : waiting[name];
    if (!list.contains(j.TableNumber)) list << j.TableNumber;
  }
  QStringList lines;
  for (const QString& name : names) {
    if (!waiting[name].isEmpty()) lines << name + " lacks the order of table " + waiting[name].join(", ") + " (waiting)";
    if (!unknown[name].isEmpty())
      lines << name + ": not known whether table " + unknown[name].join(", ") + " arrived - print it again";
  }
  return lines.join('\n');
}

// ---- delivery ----

TKitchenOutbox::TKitchenOutbox(QObject* parent) : QObject(parent) {}

QList<RKitchenJob> TKitchenOutbox::Open() const {
  QList<RKitchenJob> open;
  try {
    RunWriteUnit([&](const QSqlDatabase& db) {
      open = ReadJobs(db, {QString::fromLatin1(kPending), QString::fromLatin1(kSending), QString::fromLatin1(kUnknown)});
    });
  } catch (const platform::Exception&) {
    open.clear();  // the store is out of reach: the next pass tells
  }
  return open;
}

QString TKitchenOutbox::WaitingText() const { return orders::WaitingText(Open(), platform::Clock::Now()); }

// A job that this object is still sending is left out even when its claim looks old, since its
// thread will yet report an outcome.
bool TKitchenOutbox::HasUnknown() const {
  const QDateTime now = platform::Clock::Now();
  for (const RKitchenJob& j : Open())
    if (IsOutcomeUnknown(j, now) && !fInFlightIds.contains(j.Id)) return true;
  return false;
}

// Can be entered again while a pass runs, for instance from a handler. The inner call just sets a
// flag, and the running pass then reads the pending jobs afresh, so two passes never overlap and
// newly stored jobs are not missed.
void TKitchenOutbox::DeliverPending() {
  if (fPassRunning) {
    fAgain = true;
    return;
  }
  fPassRunning = true;
  do {
    fAgain = false;
    QList<RKitchenJob> jobs;
    try {
      RunWriteUnit([&](const QSqlDatabase& db) { jobs = ReadJobs(db, {QString::fromLatin1(kPending)}); });
    } catch (const platform::Exception&) {
      break;  // the jobs stay pending for the next pass
    }
    // Begins with the queues that have a display thread running and grows during this pass.
    // Skipping every later job of a blocked queue keeps a newer order from overtaking an older
    // one.
    QSet<QString> blocked = fInFlight;
    for (const RKitchenJob& job : jobs) {
      if (blocked.contains(job.Queue())) continue;
      bool claimed = false;
      try {
        // Its own write unit, finished before anything is sent: if the program stops during
        // delivery, the row is left as "sending" rather than pending, and the order is not
        // silently printed twice.
        RunWriteUnit([&](const QSqlDatabase& db) { claimed = ClaimJob(db, job.Id); });
      } catch (const platform::Exception&) {
        claimed = false;
      }
      // Someone else may be sending this job, or the database failed; either way the later jobs of
      // its queue wait.
      if (!claimed) {
        blocked << job.Queue();
        continue;
      }
      if (job.Kind == QLatin1String(kDisplayJob)) {
        // Blocked even if the start fails at once, so the next message for this display waits for
        // another pass.
        blocked << job.Queue();
        StartDisplay(job);
      } else {
        DeliverTicket(job, blocked);
      }
    }
  } while (fAgain);
  fPassRunning = false;
  // Called after the running flag is cleared, so a handler that calls DeliverPending gets a real
  // pass.
  if (OnChanged) OnChanged();
}

void TKitchenOutbox::Finish(qint64 id, TKdsOutcome outcome, const QString& reason) {
  try {
    RunWriteUnit([&](const QSqlDatabase& db) { EndJob(db, id, outcome, reason); });
  } catch (const platform::Exception&) {
    // The job stays "sending": the cashier sees its outcome as unknown and may print it again.
  }
}

// A delivered ticket leaves its queue open, so the next one prints in the same pass; any other
// outcome blocks it through `blocked`.
void TKitchenOutbox::DeliverTicket(const RKitchenJob& job, QSet<QString>& blocked) {
  const QJsonObject& p = job.Payload;
  TMainForm::ROrderPrint outcome;
  QString message;
  if (MainForm) {
    outcome = MainForm->Print_DLL_Orders(
        p.value("row").toInt(), p.value("preview").toBool(), p.value("resend").toBool(), p.value("cancel").toBool(),
        p.value("printer").toString(), p.value("table").toString(), p.value("location").toString(),
        p.value("waiter").toString(), Stamp(p.value("tabletime").toString()), Stamp(p.value("tabledate").toString()),
        p.value("otid").toInt(), p.value("patrons").toInt(), Stream(p, "orderbox"), Stream(p, "confirmedbox"),
        p.value("mode").toString(), message);
  } else {
    outcome.Reason = QStringLiteral("The printing of orders is not running");
  }
  Finish(job.Id, outcome.Outcome, outcome.Reason);
  if (outcome.Outcome != TKdsOutcome::Delivered) blocked << job.Queue();
  // Shown after the outcome is stored, so a message left open on the screen does not hold the row
  // in "sending".
  if (!message.trimmed().isEmpty() && ShowMessage) ShowMessage(message);
}

void TKitchenOutbox::StartDisplay(const RKitchenJob& job) {
  const int display = job.Target.toInt();
  const QString address = MainForm ? MainForm->KDS_IP(display) : QString();
  if (address.isEmpty()) {
    Finish(job.Id, TKdsOutcome::NotDelivered, QStringLiteral("The display has no address"));
    return;
  }
  const QString queue = job.Queue();
  const qint64 id = job.Id;
  fInFlight << queue;
  fInFlightIds << id;
  // The handler is built before the thread exists, so it captures this shared holder, which is
  // filled when Create returns. The QPointer turns null if the thread object is gone by then, and
  // the outcome stays unknown.
  auto thread = std::make_shared<QPointer<TSend_KDS_Orders_Thread>>();
  const auto ended = [this, thread, queue, id] {
    TKdsOutcome outcome = TKdsOutcome::Unknown;
    QString reason = QStringLiteral("The sender ended without an outcome");
    if (*thread) {
      outcome = (*thread)->Get_Outcome();
      reason = (*thread)->Get_Reason();
    }
    Finish(id, outcome, reason);
    // The queue must be released before DeliverPending runs, or the new pass would see it as busy
    // and skip the display's next job.
    fInFlight.remove(queue);
    fInFlightIds.remove(id);
    // The next job of this display once this one is in; a display that failed waits for the next try.
    if (outcome == TKdsOutcome::Delivered) DeliverPending();
    else if (OnChanged) OnChanged();
  };
  try {
    *thread = TSend_KDS_Orders_Thread::Create(MainForm->KDS_Port(display), address, job.Payload.value("message").toString(),
                                              MainForm->KDS_Old(), this, ended, DisplayWaitMs);
  } catch (const platform::Exception& e) {
    // No thread was made to call the handler, so the marks set above are taken back here;
    // otherwise the display would stay blocked.
    fInFlight.remove(queue);
    fInFlightIds.remove(id);
    Finish(id, TKdsOutcome::NotDelivered, e.Message());
  }
}

// Returns the number of copies stored, not the number that arrived. Each job has its own write
// unit, so a failure on one does not hold back the others.
int TKitchenOutbox::PrintUnknownAgain() {
  const QDateTime now = platform::Clock::Now();
  int count = 0;
  for (const RKitchenJob& job : Open()) {
    if (!IsOutcomeUnknown(job, now) || fInFlightIds.contains(job.Id)) continue;
    try {
      bool taken = false;
      RunWriteUnit([&](const QSqlDatabase& db) {
        // Closing the old row and storing its copy happen in one unit, so an order is neither lost
        // nor doubled. If another till was quicker, no row changes and no copy is made.
        taken = ExecSql(db,
                        "update KITCHENOUTBOX set KO_STATE = 'again', KO_DONE = ? where KO_ID = ? and "
                        "KO_STATE in ('unknown', 'sending')",
                        {now, job.Id})
                    .numRowsAffected() == 1;
        if (taken) StoreJobs(db, {ResendCopy(job)});
      });
      if (taken) ++count;
    } catch (const platform::Exception&) {
      // Left as it was: the cashier may try again.
    }
  }
  // Sends the new copies straight away, along with whatever else is pending.
  DeliverPending();
  return count;
}

}  // namespace orders
