#pragma once
// The extraction worker of the cloud uploads: on a connection of its own it takes the kind's mark, reads
// the kind's rows since the last confirmed upload (or of a period), writes them as a zipped package and
// commits the job row with it, so that nothing is sent of a job the store does not hold. It never touches
// the main connection or a widget, and frees itself once the completion has run on the UI thread.

#include <QtCore/QPointer>
#include <QtCore/QThread>
#include <functional>

#include "pos/sync/SyncUploads.h"

class TQueryProcess_Thread : public QThread {
  Q_OBJECT
public:
  struct RSettings {
    QString Database, UserName, Password;  // the store connection's, copied
    QString Folder;                        // where packages go: the program's "temp" folder
    QString SyncId;                        // the store's cloud sync id
    int UserId = -1;
    QString SaveFolder = {};               // where a package kept as a file goes
  };
  // A since-the-mark upload when pPeriod is none. With pSaveToFile the package goes to SaveFolder and no
  // job is recorded.
  TQueryProcess_Thread(const RSettings& pSettings, cloudsync::TUploadKind pKind,
                       std::optional<cloudsync::RUploadRange> pPeriod, bool pShowMessage, bool pSaveToFile);

  // Starts it; `pDone` runs on the thread of `pContext` when it has ended (unless that is gone), then the
  // thread frees itself.
  void Run(QObject* pContext, std::function<void(TQueryProcess_Thread*)> pDone);

  // Results, read by the completion.
  bool fInfoWasFound = false;
  QString fUploadType;
  bool fShowMessage = false;
  bool fSaveToFile = false;
  cloudsync::TUploadKind fKind;
  cloudsync::RSyncJob fJob;  // the job committed with its package, when there was something to send
  QString fZipFile;
  QString fMessage;  // "No information to send", or why the extraction failed
  bool fFailed = false;

protected:
  void run() override;

private:
  RSettings fSettings;
  std::optional<cloudsync::RUploadRange> fPeriod;
};
