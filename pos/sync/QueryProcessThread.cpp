/*
 * Extracts one kind of upload on a worker thread, packs the lines into a file and records the job
 * for it. Run is called on the caller's side and starts the thread; run() does the work on a
 * connection of its own and leaves the outcome in fields. The callback given to Run reads those
 * fields once the thread has finished.
 */
#include "pos/sync/QueryProcessThread.h"

#include <QtCore/QAtomicInteger>
#include <QtCore/QFile>

#include "platform/Clock.h"
#include "platform/Exception.h"
#include "shared/FDConnection.h"
#include "shared/WriteUnitCore.h"

TQueryProcess_Thread::TQueryProcess_Thread(const RSettings& pSettings, cloudsync::TUploadKind pKind,
                                           std::optional<cloudsync::RUploadRange> pPeriod, bool pShowMessage,
                                           bool pSaveToFile)
    : fUploadType(cloudsync::KindName(pKind)),
      fShowMessage(pShowMessage),
      fSaveToFile(pSaveToFile),
      fKind(pKind),
      fSettings(pSettings),
      fPeriod(std::move(pPeriod)) {}

void TQueryProcess_Thread::Run(QObject* pContext, std::function<void(TQueryProcess_Thread*)> pDone) {
  QPointer<QObject> context = pContext;
  // Connected before start(), so a quick run cannot finish unnoticed. With pContext as receiver,
  // the callback runs on that object's thread. The thread object is released right after it, so
  // the callback must not keep the pointer.
  connect(this, &QThread::finished, pContext, [this, context, done = std::move(pDone)] {
    if (context && done) done(this);
    deleteLater();
  });
  start();
}

void TQueryProcess_Thread::run() {
  static QAtomicInteger<int> serial = 0;
  // Qt keeps connections by name, so each run takes a new number; a shared name would replace a
  // connection still in use.
  const QString name = QStringLiteral("CloudUpload%1").arg(serial.fetchAndAddRelaxed(1));
  QString written;
  try {
    // Made inside run() because a Qt SQL connection belongs to the thread that created it.
    TFDConnection connection(name);
    connection.Database = fSettings.Database;
    connection.UserName = fSettings.UserName;
    connection.Password = fSettings.Password;
    connection.Open();
    TFDTransaction transaction(connection);
    // The mark first, in a transaction of its own: the extraction's snapshot then sees every transaction
    // that began before the mark.
    QDateTime mark;
    if (!fPeriod) {
      RunWriteUnit(connection, transaction, [&](const QSqlDatabase& db) { mark = cloudsync::SafeMark(db); });
    }
    RunWriteUnit(connection, transaction, [&](const QSqlDatabase& db) {
      if (!written.isEmpty()) QFile::remove(written);  // an earlier try's package
      written.clear();
      fInfoWasFound = false;
      cloudsync::RUploadRange range;
      if (fPeriod) {
        range = *fPeriod;
        // A given range brings its own end, which is recorded with the job in place of a fresh
        // mark.
        mark = range.To;
      } else {
        const QDateTime now = platform::Clock::Now();
        range.From = cloudsync::HoldMark(db, fKind, mark.addDays(-cloudsync::kFirstUploadDays), now);
        range.To = mark;
        // Another till's job since the same mark is settled first; this one would send its rows again.
        if (cloudsync::SinceMarkJobOpen(db, fKind)) {
          // Leaves the unit normally: fFailed stays unset, so the text is a notice and not an
          // error.
          fMessage = QStringLiteral("Another upload of %1 is under way").arg(fUploadType);
          return;
        }
      }
      const QStringList lines = cloudsync::ExtractLines(db, fKind, range, fSettings.SyncId);
      if (lines.isEmpty()) {
        fMessage = QStringLiteral("No information to send");
        return;
      }
      const QDateTime now = platform::Clock::Now();
      written = cloudsync::WritePackage(fSaveToFile ? fSettings.SaveFolder : fSettings.Folder, fKind, lines, now);
      // Recorded in the same unit as the extraction, so the job commits with what was read. A
      // package saved for the user gets no job.
      if (!fSaveToFile) fJob = cloudsync::RecordJob(db, fKind, range.Period, mark, written, fSettings.UserId, now);
      fZipFile = written;
      fInfoWasFound = true;
    });
    connection.Close();
  } catch (const std::exception& e) {
    // The job row did not commit: its package goes too.
    if (!written.isEmpty()) QFile::remove(written);
    fInfoWasFound = false;
    fFailed = true;
    fMessage = QString::fromLocal8Bit(e.what());
  }
}
