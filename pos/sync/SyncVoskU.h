#pragma once
// The cloud sync screen: the sync log of a period (newest first) with each job's state and the cloud's
// reply, one button per upload and per download of the period, "Send again" for an upload the cloud has
// not confirmed, the exports of other services that go with it, and the status bar the background jobs
// write into (TMainForm::SetSyncStatusText finds it by its name while it exists).

#include <QtCore/QDateTime>
#include <QtCore/QTimer>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QTableWidget>

#include "platform/Form.h"
#include "pos/sync/SyncImport.h"
#include "pos/sync/SyncUploads.h"

class TfrmSyncVosk : public platform::Form {
  Q_OBJECT
public:
  explicit TfrmSyncVosk(QWidget* owner = nullptr);

  // The period of the grid and of the buttons: today from 00:00 to 23:59:59 when the screen opens.
  QDateTime StartDate, EndDate;

  QLabel* PeriodLabel;
  QPushButton* btnPeriod;
  QPushButton* btnRefresh;
  QTableWidget* SyncGrid;
  QPushButton* btnSendAgain;
  QCheckBox* chkFull;  // downloads in their "full" form
  QPushButton* btnBrenmoor;
  QPushButton* btnInfinity;
  QPushButton* btnClose;
  QStatusBar* StatusBar1;
  QTimer* RefreshTimer;

  // The upload and download buttons, by kind.
  QPushButton* UploadButton(cloudsync::TUploadKind pKind) const { return fUploadButtons[int(pKind)]; }
  QPushButton* DownloadButton(cloudsync::TImportKind pKind) const { return fDownloadButtons[int(pKind)]; }

  // Reads the period's log rows again, keeping the selected row.
  void LoadLog();
  void btnPeriodClick();
  void btnSendAgainClick();
  void UploadClick(cloudsync::TUploadKind pKind);
  void DownloadClick(cloudsync::TImportKind pKind);
  void btnBrenmoorClick();
  void btnInfinityClick();
  // The GUID of the selected row, empty when none.
  QString SelectedGuid() const;

  // Grid columns.
  enum { colJob, colStatus, colReply, colDate, colChanged, colGuid, colCount };

protected:
  void FormShow() override;

private:
  void ShowPeriod();
  void SelectionChanged();
  QPushButton* fUploadButtons[cloudsync::kUploadKindCount] = {};
  QPushButton* fDownloadButtons[cloudsync::kImportKindCount] = {};
};

namespace cloudsync {
// Opens the sync screen modally (TMainForm::Sync1Click after its right).
void ShowSyncScreen(QWidget* pOwner);
// True for a log row's state that an upload the cloud has not confirmed has.
bool IsUnconfirmedStatus(const QString& pStatus);
}  // namespace cloudsync
