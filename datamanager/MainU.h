#pragma once
// The schema updater's window: the log of everything it does, the Update button, "Skip auto backup" and
// the progress bar. It finds the store database, checks its version, backs it up and runs the update;
// Ctrl with any key applies one release script by number, a double-click on the log sets the version.

#include <QtCore/QDateTime>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>

#include "datamanager/UpdateEngine.h"
#include "platform/Form.h"
#include "shared/UserCodeLimit.h"

class TfrmMain : public platform::Form {
  Q_OBJECT
public:
  explicit TfrmMain(QWidget* parent = nullptr);
  ~TfrmMain() override;

  QPlainTextEdit* Memo1;
  QPushButton* Do_Update;
  QCheckBox* CheckBox1;
  QProgressBar* ProgressBar1;

  QString DBUpdate_Path;
  QString DB_NAME;
  QString gDBVersion;
  QDateTime gStartTime, gEndTime;
  QString the_RoamingFolder;
  REdition Edition;

  void AddLog(const QString& text);
  void Do_UpdateClick();
  // Ctrl and a key: apply one release script by number.
  void ApplyScriptCommand();
  // Double-click on the log: set the version text by hand.
  void Memo1DblClick();
  void LoadDBPath();
  void ShowVersionInfo();
  // Writes the log to temp/HHMMSS_DDMMYY.log of the program folder; the file's path, "" when it failed.
  QString SaveLog();

  TSchemaUpdater& Updater() { return *fUpdater; }

protected:
  void FormShow() override;
  void FormClose() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void RunUpdate();
  void SetProgress(int percent);
  // Asks for the code of a user with the set-up right; logs who authorised `what`, or the refusal.
  bool AuthoriseSetUp(const QString& what);
  void StartPointOfSale();

  std::unique_ptr<TSchemaUpdater> fUpdater;
  bool fShown = false;
  // Wrong codes at the code prompt, limited as at the till.
  TUserCodeLimit fCodeLimit;
};
