#include "pos/fiscal/FiscalQueue.h"

#include <QtCore/QCoreApplication>
#include <QtSql/QSqlQuery>

#include "platform/Clock.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "shared/DBConnectionModU.h"

TFiscalQueue& TFiscalQueue::Instance() {
  // Lives as long as the program; its timer stops when the application quits.
  static TFiscalQueue* queue = new TFiscalQueue;
  return *queue;
}

TFiscalQueue::TFiscalQueue() {
  connect(&fTimer, &QTimer::timeout, this, [this] { SendNext(); });
  connect(&fTimer, &QTimer::timeout, this, &TFiscalQueue::Ticked);
}

void TFiscalQueue::Add(const QSqlDatabase& db, const QString& pAuthority, const QString& pKind, int pSource,
                       const QString& pDocument, const QString& pLastError) {
  ExecSql(db,
          "insert into FISCALQUEUE (FQ_ID, FQ_AUTHORITY, FQ_KIND, FQ_SOURCE, FQ_DOCUMENT, FQ_STATE, FQ_ATTEMPTS, "
          "FQ_LASTERROR, FQ_CREATED) values (next value for GEN_FISCALQUEUE_FQ_ID, ?, ?, ?, ?, 'waiting', 1, ?, ?)",
          {pAuthority, pKind, pSource, pDocument, pLastError.left(500), platform::Clock::Now()});
}

void TFiscalQueue::SetSender(const QString& pAuthority, const QString& pKind, TFiscalSender pSender) {
  fSenders[{pAuthority, pKind}] = std::move(pSender);
}

void TFiscalQueue::RemoveSenders() {
  fSenders.clear();
  fBusy = false;
}

void TFiscalQueue::Start(int pIntervalMs) {
  if (QCoreApplication* app = QCoreApplication::instance())
    connect(app, &QCoreApplication::aboutToQuit, this, &TFiscalQueue::Stop, Qt::UniqueConnection);
  fTimer.start(pIntervalMs);
}

void TFiscalQueue::Stop() { fTimer.stop(); }

std::optional<RFiscalQueueRow> TFiscalQueue::Claim() {
  std::optional<RFiscalQueueRow> claimed;
  const QDateTime now = platform::Clock::Now();
  const QDateTime stale = now.addSecs(-kStaleClaimSecs);
  // A row that may go: never tried from the queue, or its wait after the last attempt (FQ_CLAIMED) is
  // over; or claimed by a till that stopped while sending.
  const QString mayGo = QStringLiteral(
                            "((FQ_STATE in ('waiting', 'refused') and (FQ_CLAIMED is null or dateadd(second, "
                            "cast(minvalue(%1 * power(2, maxvalue(FQ_ATTEMPTS - 2, 0)), %2) as integer), FQ_CLAIMED) "
                            "<= ?)) or (FQ_STATE = 'sending' and FQ_CLAIMED < ?))")
                            .arg(kRetryAfterSecs)
                            .arg(kMostRetryAfterSecs);
  RunWriteUnit([&](const QSqlDatabase& db) {
    claimed.reset();
    for (const auto& [key, sender] : fSenders) {
      QSqlQuery q = ExecSql(db,
                            "select first 1 FQ_ID, FQ_SOURCE, FQ_DOCUMENT, FQ_ATTEMPTS from FISCALQUEUE "
                            "where FQ_AUTHORITY = ? and FQ_KIND = ? and " + mayGo + " order by FQ_ID",
                            {key.first, key.second, now, stale});
      if (!q.next()) continue;
      RFiscalQueueRow row{q.value(0).toInt(), key.first, key.second, q.value(1).toInt(), q.value(2).toString(),
                          q.value(3).toInt() + 1};
      q.finish();
      // Whoever changes the row first has it; the other till's update counts no row (or conflicts and
      // runs again, then counts none).
      const int taken = ExecSql(db,
                                "update FISCALQUEUE set FQ_STATE = 'sending', FQ_CLAIMED = ?, "
                                "FQ_ATTEMPTS = FQ_ATTEMPTS + 1 where FQ_ID = ? and " + mayGo,
                                {now, row.Id, now, stale})
                            .numRowsAffected();
      if (taken == 1) {
        claimed = row;
        return;
      }
    }
  });
  return claimed;
}

bool TFiscalQueue::SendNext() {
  if (fBusy || fSenders.empty() || !dmDBConnection) return false;
  std::optional<RFiscalQueueRow> row;
  try {
    row = Claim();
  } catch (const std::exception& e) {
    // A store out of reach now is tried again at the next tick.
    if (MainForm) MainForm->LogError(QStringLiteral("Fiscal queue: ") + QString::fromUtf8(e.what()), -1, "SendNext");
    return false;
  }
  if (!row) return false;
  const auto it = fSenders.find({row->Authority, row->Kind});
  if (it == fSenders.end()) return false;
  fBusy = true;
  const RFiscalQueueRow sent = *row;
  it->second(sent, [this, sent](const RFiscalAnswer& answer) { Finish(sent, answer); });
  return true;
}

void TFiscalQueue::Finish(const RFiscalQueueRow& pRow, const RFiscalAnswer& pAnswer) {
  fBusy = false;
  bool removed = false;
  try {
    RunWriteUnit([&](const QSqlDatabase& db) {
      removed = false;
      if (pAnswer.Ok) {
        if (pAnswer.Record) pAnswer.Record(db);
        ExecSql(db, "delete from FISCALQUEUE where FQ_ID = ?", {pRow.Id});
        removed = true;
      } else {
        // FQ_CLAIMED stays as the time of this attempt: the row's next one waits from there.
        ExecSql(db, "update FISCALQUEUE set FQ_STATE = ?, FQ_LASTERROR = ? where FQ_ID = ?",
                {pAnswer.Refused ? QStringLiteral("refused") : QStringLiteral("waiting"), pAnswer.Error.left(500),
                 pRow.Id});
      }
    });
  } catch (const std::exception& e) {
    // The claim runs out and the report goes again; the authority sees the same invoice number.
    if (MainForm) MainForm->LogError(QStringLiteral("Fiscal queue: ") + QString::fromUtf8(e.what()), -1, "Finish");
  }
  emit Answered(pRow.Id, removed);
}
