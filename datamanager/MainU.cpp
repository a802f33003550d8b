/*
 * Takes the window from finding the store database to an updated schema, on the window's own
 * thread. FormShow finds the database with LoadDBPath and opens it, ShowVersionInfo decides
 * whether the Update button may appear, and the button backs up before RunUpdate hands over to the
 * schema updater. The two manual commands come in through the event filter and pass AuthoriseSetUp
 * before they change the database. The methods share the path, the name and the edition, and the
 * memo gathers the log that SaveLog writes to disk.
 */
#include "datamanager/MainU.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

#include "datamanager/AutoBackup.h"
#include "datamanager/frmSelectDB.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "shared/InstallationSecrets.h"

namespace {

QString TimeText(const QDateTime& at) { return at.time().toString("HH:mm:ss"); }

// Qt keeps override cursors on a stack, so a set must be matched by one restore. Tying the restore
// to the destructor keeps the pair whole when a backup throws or a block is left early.
class WaitCursor {
public:
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

TfrmMain::TfrmMain(QWidget* parent) : platform::Form(parent) {
  setObjectName("frmMain");
  setWindowTitle("Quelto Data Manager");
  SetPosition(poScreenCenter);
  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName("Memo1");
  Memo1->setReadOnly(true);
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  CheckBox1 = new QCheckBox("Skip auto backup", this);
  CheckBox1->setObjectName("CheckBox1");
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName("ProgressBar1");
  ProgressBar1->setRange(0, 100);
  Do_Update = new QPushButton("Update", this);
  Do_Update->setObjectName("Do_Update");
  Do_Update->setVisible(false);
  Do_Update->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(CheckBox1);
  bottom->addStretch();
  bottom->addWidget(ProgressBar1, 1);
  bottom->addWidget(Do_Update);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Memo1, 1);
  layout->addLayout(bottom);
  resize(421, 443);
  connect(Do_Update, &QPushButton::clicked, this, &TfrmMain::Do_UpdateClick);
  // The form sees every key first, as the Ctrl command needs.
  for (QWidget* w : {static_cast<QWidget*>(Memo1), Memo1->viewport(), static_cast<QWidget*>(CheckBox1),
                     static_cast<QWidget*>(Do_Update)})
    w->installEventFilter(this);

  // FormCreate
  the_RoamingFolder = platform::ProgramFolder();
  Edition = DetectEdition(the_RoamingFolder);
  if (Edition.TheApp.isEmpty())
    platform::ShowMessage("The updater needs to be in the same folder as the application it must update");
  // Names are joined to the_RoamingFolder without a slash here, in LoadDBPath, SaveLog and
  // StartPointOfSale, so the folder text must end in one.
  QDir().mkpath(the_RoamingFolder + "db backup");
  // Made after Memo1, since the updater's log lines go straight into it through AddLog. The form
  // owns the updater, so the captured this stays valid for the callback.
  fUpdater = std::make_unique<TSchemaUpdater>(Edition, [this](const QString& line) { AddLog(line); });
}

TfrmMain::~TfrmMain() = default;

void TfrmMain::AddLog(const QString& text) { Memo1->appendPlainText(text); }

// Called back from inside AutoBackup and the updater's run. If clicks were let in here, Update
// could be pressed again while the first run is still on the stack.
void TfrmMain::SetProgress(int percent) {
  ProgressBar1->setValue(percent);
  // Long work runs here on the window's thread; keep the window painted, but take no clicks meanwhile.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyRelease) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Auto-repeat sends releases while a key is still held down, so those are passed over. Of
    // Ctrl, Shift and Alt just Ctrl may be down: Ctrl+K opens the script prompt, Ctrl+Shift+K goes
    // on to the base class.
    if ((key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier)) == Qt::ControlModifier &&
        !key->isAutoRepeat()) {
      ApplyScriptCommand();
      return true;
    }
  }
  // A text edit gets its mouse events on the viewport, not on Memo1 itself, which is why the
  // viewport carries the filter too.
  if (watched == Memo1->viewport() && event->type() == QEvent::MouseButtonDblClick) {
    Memo1DblClick();
    return true;
  }
  return platform::Form::eventFilter(watched, event);
}

// The flag makes this run once, so showing the window again does not reopen the database. After a
// failed open the Update button stays hidden, as the constructor left it, and the version is not
// read.
void TfrmMain::FormShow() {
  if (fShown) return;
  fShown = true;
  ProgressBar1->hide();
  LoadDBPath();
  const QString error = fUpdater->Open(DBUpdate_Path);
  if (!error.isEmpty()) {
    Do_Update->setEnabled(false);
    AddLog("Unable to open database " + error);
    return;
  }
  ShowVersionInfo();
}

void TfrmMain::FormClose() { fUpdater->Close(); }

// Tries the edition's settings file first and, when that gives no path, asks for a file; both
// results pass the same check at the end. A file picked by hand sets just the path, not DB_NAME.
// Closing the profile picker without a line leads on to the file dialog.
void TfrmMain::LoadDBPath() {
  DBUpdate_Path.clear();
  DB_NAME.clear();
  const QString settings = platform::ProgramFile("files/" + Edition.The_DBLocationFile);
  if (!Edition.The_DBLocationFile.isEmpty() && QFileInfo(settings).isFile()) {
    if (!Edition.Retail()) {
      const RDbPath p = ProviderDbPath(settings, Edition.TheApp);
      DBUpdate_Path = p.Path;
      DB_NAME = p.Name;
    } else {
      const RDbChoice choice = ReadDbChoice(settings);
      TfrmDbSelect picker(this);
      picker.SetLines(choice.Lines, choice.Selected);
      picker.ShowModal();
      if (const auto line = picker.SelectedLine()) {
        const RDbPath p = ProfileOfLine(settings, *line);
        DBUpdate_Path = p.Path;
        DB_NAME = p.Name;
      }
    }
  }
  if (DBUpdate_Path.isEmpty()) {
    AddLog("Database path was not found, please select...");
    const QString file = platform::Dialogs::Instance().OpenFileName("Open", the_RoamingFolder + "db",
                                                                    "Firebird database (*.fdb)");
    if (!file.isEmpty()) {
      DBUpdate_Path = file;
      AddLog("Selected path: " + file);
    }
  }
  if (!DatabaseFileFound(DBUpdate_Path)) {
    DBUpdate_Path = kDatabaseNotFound;
    platform::ShowMessage(kDatabaseNotFound);
  }
}

void TfrmMain::ShowVersionInfo() {
  AddLog(DBUpdate_Path);
  AddLog("Database Update: Version " + Edition.TheVersion);
  // A database error while reading the version counts as no version row, so it ends in the same
  // refusal and hides the button; the log keeps the real reason.
  const TSchemaUpdater::TCheck check = [&] {
    try {
      return fUpdater->CheckDBVersion(gDBVersion);
    } catch (const EDatabaseError& e) {
      AddLog("Unable to open database " + e.Message());
      return TSchemaUpdater::TCheck::NoVersionRow;
    }
  }();
  switch (check) {
    case TSchemaUpdater::TCheck::Allowed:
      AddLog("WARNING!");
      AddLog("Make a back-up of your database before you continue.");
      AddLog(QString());
      Do_Update->setVisible(true);
      Do_Update->setEnabled(true);
      return;
    case TSchemaUpdater::TCheck::NoVersionRow:
      platform::MessageDlg("The update can not be applied! The database version information is not available!",
                           platform::MsgType::Error, platform::mbOK);
      break;
    case TSchemaUpdater::TCheck::Newer:
      platform::MessageDlg("The database update can not be applied. The update is older than the previous update: Version " +
                               gDBVersion + "!",
                           platform::MsgType::Information, platform::mbOK);
      break;
  }
  // Reached by both refusals. Hiding matters when this runs again from Memo1DblClick with the
  // button already visible from the first check.
  Do_Update->setVisible(false);
}

// With the skip box ticked the update starts at once. A thrown backup error ends the click; a
// backup that returns without Done leaves the choice to the user, and anything but Yes stops. The
// start time is taken before the backup, so the reported times include it.
void TfrmMain::Do_UpdateClick() {
  gStartTime = platform::Clock::Now();
  if (!CheckBox1->isChecked()) {
    RAutoBackup backup;
    try {
      WaitCursor wait;
      ProgressBar1->show();
      backup = AutoBackup(DBUpdate_Path, DB_NAME, the_RoamingFolder, [this](const QString& line) { AddLog(line); },
                          [this](int percent) { SetProgress(percent); });
      ProgressBar1->hide();
    } catch (const platform::Exception& e) {
      ProgressBar1->hide();
      platform::MessageDlg(e.Message(), platform::MsgType::Error, platform::mbOK);
      return;
    }
    if (!backup.Done &&
        platform::MessageDlg("Auto back up was not successful. It is strongly recomended that you make a backup befor "
                             "you continue.\r\nUpdate without a backup?",
                             platform::MsgType::Warning, platform::mbYesNo) != platform::mrYes)
      return;
  }
  RunUpdate();
}

void TfrmMain::RunUpdate() {
  TSchemaUpdater::RRunResult result;
  {
    // The inner block ends the wait cursor before a dialog opens. repaint draws the window at
    // once, as the run that follows holds the thread, and the end time is taken here so that time
    // spent in dialogs is not counted.
    WaitCursor wait;
    repaint();
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    result = fUpdater->RunUpdate([this](int percent) { SetProgress(percent); });
    gEndTime = platform::Clock::Now();
  }
  const QString times = "Start Time: " + TimeText(gStartTime) + " End Time:" + TimeText(gEndTime);
  if (!result.Ok) {
    // The failure names the script and why; the database keeps the version its committed scripts reached.
    const QString text = "Update did not complete successfully. \r\n" + times + "\r\n" + result.Error;
    AddLog(QString());
    AddLog(text);
    SaveLog();
    platform::MessageDlg(text, platform::MsgType::Warning, platform::mbOK);
    return;
  }
  const QString text = "The update completed successfully! \r\n" + times;
  AddLog(QString());
  AddLog(text);
  Do_Update->setEnabled(false);
  SaveLog();
  if (!Edition.Retail()) {
    platform::MessageDlg(text, platform::MsgType::Information, platform::mbOK);
    return;
  }
  StartPointOfSale();
  close();
}

// Starts each listed program that is found as an executable file, not just the first. With none
// found nothing starts, and RunUpdate still closes the window.
void TfrmMain::StartPointOfSale() {
  for (const QString& name : RestartProgramNames()) {
    const QString path = platform::ResolveNoCase(the_RoamingFolder + name);
    const QFileInfo info(path);
    if (!info.isFile() || !info.isExecutable()) continue;
    QProcess::startDetached(info.absoluteFilePath(), {}, the_RoamingFolder);
  }
}

// The name is the time to the second, so a second log within that second gets _1 before .log and a
// third gets _2. NewOnly makes the open fail if the file appeared meanwhile, so an existing log is
// not overwritten.
QString TfrmMain::SaveLog() {
  const QString folder = the_RoamingFolder + "temp/";
  // The log is what is left of a run: make its folder rather than lose it.
  QDir().mkpath(folder);
  const QString stem = folder + platform::Clock::Now().toString("HHmmss_ddMMyy");
  QString path = stem + ".log";
  for (int n = 1; QFileInfo::exists(path); ++n) path = stem + "_" + QString::number(n) + ".log";
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Text)) return QString();
  file.write(Memo1->toPlainText().toUtf8());
  file.write("\n");
  return file.error() == QFile::NoError ? path : QString();
}

// The gates stand in order: an open database, the secrets file, a typed code, no running lock, and
// a user with the right. Cancelling the prompt returns false without a log line; the other
// refusals are logged and shown.
bool TfrmMain::AuthoriseSetUp(const QString& what) {
  if (!fUpdater->Connected()) {
    AddLog("Unable to open database");
    platform::MessageDlg("The database is not open.", platform::MsgType::Error, platform::mbOK);
    return false;
  }
  // A key made here would match no code of the store.
  if (!QFile::exists(InstallationSecretsFile())) {
    AddLog(kSecretsMissingMessage);
    platform::MessageDlg(kSecretsMissingMessage, platform::MsgType::Error, platform::mbOK);
    return false;
  }
  QString code;
  if (!platform::Dialogs::Instance().InputQuery("User Code", "Enter a user code that may authorise: Edit program options",
                                                code, true))
    return false;
  // Asked before the code is looked up, so even a right code is refused while the lock runs.
  if (const int wait = fCodeLimit.SecondsLocked(); wait > 0) {
    AddLog("Access not allowed: " + what + ": " + TUserCodeLimit::LockedOutText(wait));
    platform::MessageDlg(TUserCodeLimit::LockedOutText(wait), platform::MsgType::Error, platform::mbOK);
    return false;
  }
  QString name;
  bool known = false;
  // The result is 0 both for a code nobody has and for a user without the right; known tells the
  // two apart, and just the first counts towards the lock.
  const int user = fUpdater->UserWithRight(code, kSetUpRight, &name, &known);
  if (user == 0) {
    // A code nobody has is a guess; nothing typed is none.
    if (!known && !code.isEmpty()) {
      if (const int locked = fCodeLimit.Wrong(); locked > 0)
        AddLog(QString("Wrong user codes: codes refused for %1 s").arg(locked));
    }
    AddLog("Access not allowed: " + what);
    platform::MessageDlg("Access not allowed", platform::MsgType::Error, platform::mbOK);
    return false;
  }
  fCodeLimit.Passed();
  AddLog(QString("%1: authorised by %2 (user %3)").arg(what, name).arg(user));
  return true;
}

// Blank or non-numeric input ends without saving the log; from a valid number on, a refusal, a
// cancel and a run all end in SaveLog. Input of 412 with spaces around it becomes R412, while 41a
// is refused.
void TfrmMain::ApplyScriptCommand() {
  QString text;
  if (!platform::Dialogs::Instance().InputQuery("Release Script " + Edition.TheVersion, "Enter Number:", text) ||
      text.trimmed().isEmpty())
    return;
  AddLog("User apply release script number: " + text);
  bool ok = false;
  const int number = text.trimmed().toInt(&ok);
  if (!ok) {
    platform::MessageDlg("'" + text.trimmed() + "' is not a valid integer value", platform::MsgType::Error, platform::mbOK);
    return;
  }
  const QString what = "Apply release script R" + QString::number(number);
  if (AuthoriseSetUp(what)) {
    if (platform::MessageDlg("Apply release script R" + QString::number(number) +
                                 " to the database now, whatever its version says?",
                             platform::MsgType::Confirmation, platform::mbYesNo) == platform::mrYes) {
      WaitCursor wait;
      const QString error = fUpdater->ApplyScriptByHand(number);
      if (!error.isEmpty()) platform::MessageDlg(error, platform::MsgType::Error, platform::mbOK);
    } else {
      AddLog(what + ": cancelled");
    }
  }
  SaveLog();
}

// A malformed text, a refused code or a No sets nothing, yet the log is saved in those cases too.
// The code is asked for before the warning, so a refused user does not see it.
void TfrmMain::Memo1DblClick() {
  QString version = Edition.TheVersion;
  if (!platform::Dialogs::Instance().InputQuery("DB Version " + Edition.TheVersion, "Set new version:", version)) return;
  version = version.trimmed();
  if (!IsVersionText(version)) {
    AddLog("Not a version, nothing set: " + version);
    platform::MessageDlg("\"" + version + "\" is not a version. A version is numbers separated by points, such as " +
                             Edition.TheVersion + ".",
                         platform::MsgType::Error, platform::mbOK);
  } else if (AuthoriseSetUp("Set version " + version) &&
             platform::MessageDlg("Would you like to update your database version without applying the update?\r\n"
                                  "This is not recommend!",
                                  platform::MsgType::Warning, platform::mbYesNo) == platform::mrYes) {
    AddLog("Setting db version...");
    AddLog("User set version: " + version);
    fUpdater->SetDBVersionByHand(version);
  }
  SaveLog();
  // Cleared after the save, so the memo starts afresh with the version check, which decides again
  // whether Update may be shown.
  Memo1->clear();
  if (fUpdater->Connected()) ShowVersionInfo();
}
