// Brenmoor's sales and stock files, written on demand or at shift close, and their SFTP upload.
#include <QtCore/QDir>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/fiscal/BrenmoorExport.h"
#include "pos/orders/SFTPUploadU.h"
#include "pos/settings/SelectDateU.h"
#include "shared/uEncrypt.h"

namespace {

constexpr const char* kSection = "FTPDump";
constexpr const char* kNotLoaded = "Your files could not be loaded to FTP. Please inform your service provider";

// The program folder with a closing slash, so that a subfolder name can be appended directly. A
// location set in theApplocation wins over the one the platform reports.
QString ProgramFolderOf(const TMainForm& form) {
  QString folder = form.theApplocation.isEmpty() ? platform::ProgramFolder() : form.theApplocation;
  if (!folder.endsWith('/')) folder += '/';
  return folder;
}

// Gathers what the file writers need into one plain record. It is filled before the work leaves
// the screen's thread, so the worker reads neither the form nor the registry for these values.
brenmoor::RExportSettings ReadSettings(TMainForm& form) {
  brenmoor::RExportSettings s;
  s.Folder = form.BrenmoorExportFolder();
  s.BranchCode = form.Get_FTPBranch();
  s.BranchNumber = form.Get_FTPBranch_Number();
  // A company record whose VAT entry cannot be read must not stop the export; the rate is then
  // handed over empty.
  try {
    s.VatRate = form.Get_CompInfo("VAT");
  } catch (const std::exception&) {
    s.VatRate.clear();
  }
  // The day of writing, not a day of the exported period.
  s.Day = platform::Clock::Now().date();
  return s;
}

R_FTP_Auth ReadAuth() {
  platform::Registry reg;
  R_FTP_Auth auth;
  auth.Host = reg.ReadString(kSection, "FTPHost", QString()).trimmed();
  bool ok = false;
  // Text that is no number, and numbers outside 1 to 65535, fall back to 8022: "abc", "0" and
  // "70000" all end there, while "22" is kept.
  const int port = reg.ReadString(kSection, "FTPPort", "8022").trimmed().toInt(&ok);
  auth.PORT = ok && port > 0 && port < 65536 ? port : 8022;
  auth.UserName = reg.ReadString(kSection, "FTPUserName", QString());
  // Kept scrambled; in clear only for the connection.
  auth.Password = UnscrambleText(reg.ReadString(kSection, "FTPPassword", QString()), GeneralScrambleKey());
  return auth;
}

}  // namespace

QString TMainForm::Get_FTPBranch() const { return platform::Registry().ReadString(kSection, "FTPBranch", QString()); }

QString TMainForm::Get_FTPBranch_Number() const {
  return platform::Registry().ReadString(kSection, "FTPBranch_Number", QString());
}

// The result ends in a slash for both the configured and the default folder, so callers can append
// a file name as it stands.
QString TMainForm::BrenmoorExportFolder() const {
  QString folder = platform::Registry().ReadString(kSection, "ExportFolder", QString()).trimmed();
  if (folder.isEmpty()) folder = ProgramFolderOf(*this) + "export/";
  if (!folder.endsWith('/')) folder += '/';
  return folder;
}

QString TMainForm::Export_ItemsSold_ForPeriod(bool pPrompt, const QDateTime& pStart, const QDateTime& pEnd) {
  QDateTime start = pStart, end = pEnd;
  if (pPrompt) {
    TSelectDateForm picker;
    // A cancelled dialog leaves no period, and no sale matches.
    if (picker.ShowModal() != platform::mrOk) return QString();
    start = picker.StartDate;
    end = picker.EndDate;
  }
  // Read only after the dialog has closed, so a cancelled prompt costs no settings lookup.
  const brenmoor::RExportSettings settings = ReadSettings(*this);
  QString name;
  // The work captures local variables by reference. That holds only because this call waits for
  // the worker to finish before the locals go out of scope.
  const QString error = RunWriteUnitOffThreadWaiting(
      [&](TOffThreadUnit& unit) {
        name = brenmoor::WriteSalesFile(unit.Db(), settings, start, end,
                                        [&unit](qint64 rows) { unit.Progress(rows, 0); });
      },
      {});
  // An error counts even when name has been filled already: the caller then gets an empty name and
  // the reason goes to the log, cut to 150 characters.
  if (!error.isEmpty()) {
    LogError(("Brenmoor sales file: " + error).left(150), The_UserID, "Export_ItemsSold_ForPeriod");
    return QString();
  }
  return name;
}

QString TMainForm::Custom_Export_Stock() {
  const brenmoor::RExportSettings settings = ReadSettings(*this);
  QString name;
  const QString error = RunWriteUnitOffThreadWaiting(
      [&](TOffThreadUnit& unit) { name = brenmoor::WriteStockFile(unit.Db(), settings); }, {});
  if (!error.isEmpty()) {
    LogError(("Brenmoor stock file: " + error).left(150), The_UserID, "Custom_Export_Stock");
    return QString();
  }
  return name;
}

// The switch is read at the time of the call; a period already queued is uploaded even if it is
// turned off later. Periods run one at a time, in the order they were asked for.
void TMainForm::UploadBrenmoorSales(const QDateTime& pStartDate, const QDateTime& pEndDate) {
  if (!GetBool_RegInfo(kSection, "FTPBrenmoor", false)) return;
  fBrenmoorQueue.append({pStartDate, pEndDate});
  if (!fBrenmoorRunning) StartNextBrenmoorUpload();
}

void TMainForm::StartNextBrenmoorUpload() {
  if (fBrenmoorQueue.isEmpty()) return;
  // The period leaves the queue as the running flag is set, so BrenmoorUploadsPending counts it
  // once: one running and two waiting give 3.
  const auto [start, end] = fBrenmoorQueue.takeFirst();
  fBrenmoorRunning = true;
  const brenmoor::RExportSettings settings = ReadSettings(*this);
  const R_FTP_Auth auth = ReadAuth();
  const QString knownHosts = SFTPKnownHostsFile(ProgramFolderOf(*this));
  // This method returns before the worker is done, so the list of names is shared by the worker
  // and the completion step and lives until both have let go of it.
  auto written = std::make_shared<QStringList>();
  RunWriteUnitOffThread(
      this,
      [settings, start, end, written](TOffThreadUnit& unit) {
        // Starts from an empty list, so that running this work again would not name the files
        // twice.
        written->clear();
        *written << brenmoor::WriteSalesFile(unit.Db(), settings, start, end,
                                             [&unit](qint64 rows) { unit.Progress(rows, 0); });
        *written << brenmoor::WriteStockFile(unit.Db(), settings);
      },
      {},
      [this, settings, auth, knownHosts, written](const QString& error) {
        // An error does not end the run. If the sales file was written and the stock file failed,
        // the list holds the sales file, and it is still uploaded with the kept ones.
        if (!error.isEmpty())
          LogError(("Brenmoor export: " + error).left(150), -1, "UploadBrenmoorSales");
        // Files kept from a failed upload go first, then this run's own.
        const QStringList list = brenmoor::KeptFiles(settings.Folder) + *written;
        const QString folder = settings.Folder;
        T_SFTPUpload::Create(auth, list, knownHosts, this, [this, folder](T_SFTPUpload* upload) {
          QStringList missing;
          // An exception while settling is logged here, because leaving this callback early would
          // skip the release of fBrenmoorRunning below and later periods would never start.
          try {
            missing = brenmoor::SettleUpload(folder, upload->fFileToUpload, upload->gUploaded, platform::Clock::Now());
          } catch (const std::exception& e) {
            LogError(QString("Brenmoor upload: ") + e.what(), -1, "UploadBrenmoorSales");
          }
          gBrenmoorNotUploaded = missing;
          if (!missing.isEmpty()) {
            if (!upload->gMessage.isEmpty())
              LogError(("Brenmoor upload: " + upload->gMessage).left(150), -1, "UploadBrenmoorSales");
            platform::MessageDlg(QString(kNotLoaded) + "\nNot uploaded: " + missing.join(", "),
                                 platform::MsgType::Warning, platform::mbOK);
          }
          // The flag must be down before the next start, which raises it again when a period is
          // waiting and leaves it down when the queue is empty.
          fBrenmoorRunning = false;
          StartNextBrenmoorUpload();
        });
      });
}
