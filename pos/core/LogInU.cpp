/*
 * Runs the log-in dialog, where the user picks a database profile and maintains the list of them.
 * FormShow checks the settings file, fills the list and shows the selected path; the commands then
 * work on the selected profile's section and write changes back through the profile functions. Log
 * On, Backup and Restore first call PrepareLocation, which puts the database path in The_Location.
 * Log On stores that path as the start-up database and sets Ok_Flag before closing, which tells
 * the caller that the user went on. Find my server listens for announcements and, a second after
 * the first, proposes the sender as the server address.
 */
#include "pos/core/LogInU.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QProcess>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <QtGui/QKeyEvent>
#include <QtNetwork/QNetworkDatagram>
#include <QtWidgets/QApplication>
#include <QtWidgets/QVBoxLayout>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "pos/core/MainUnit.h"
#include "shared/FirebirdServices.h"
#include "shared/GlobalFunctionsU.h"
#include "shared/SetupIni.h"

TLoginForm* LoginForm = nullptr;

namespace {

constexpr const char* kSelectDatabase = "Please select data base to access";
constexpr const char* kHelpPage = "https://help.quelto.com/welcome";

// The folder part of a path on either kind of host, with its separator ("C:\db\" or "/srv/db/").
QString FolderOf(const QString& path) {
  // Keeps the separator so that a file name can be appended directly. Both kinds are looked for
  // because the database host may run another system than this till; a bare file name gives an
  // empty folder.
  const qsizetype cut = std::max(path.lastIndexOf('/'), path.lastIndexOf('\\'));
  return cut < 0 ? QString() : path.left(cut + 1);
}

}  // namespace

// Builds the widgets, connects them and calls FormCreate last, since that needs Image1 to exist.
// The profile list stays empty until FormShow.
TLoginForm::TLoginForm(QWidget* owner) : Form(owner, Qt::Dialog) {
  setObjectName("LoginForm");
  setWindowTitle("Log in...");
  // The designed size; the layout widens it when the database path shown needs more (a server's path is
  // long).
  resize(316, 448);
  SetPosition(poScreenCenter);

  MainMenu1 = new QMenuBar(this);
  QMenu* file = MainMenu1->addMenu("File");
  Strat1 = file->addAction("Log On");
  Backup1 = file->addAction("Backup");
  Restore1 = file->addAction("Restore");
  Help1 = file->addAction("Online Help");
  Close1 = file->addAction("Close");
  QMenu* connection = MainMenu1->addMenu("Connection");
  SetServerName1 = connection->addAction("Set Server Name");
  ServerConnection1 = connection->addAction("Set Connection Path");
  Setasdefault1 = connection->addAction("Set as default");
  Findmyserver1 = connection->addAction("Find my server");
  New1 = connection->addAction("New...");
  Rename1 = connection->addAction("Rename");
  ViewDefaultSettings1 = connection->addAction("Default Connection Path");
  Remove1 = connection->addAction("Remove");
  QMenu* updates = MainMenu1->addMenu("Updates");
  Checkforupdates1 = updates->addAction("Check for updates...");

  Image1 = new QLabel(this);
  Image1->setObjectName("Image1");
  Image1->setAlignment(Qt::AlignCenter);
  Image1->setMinimumHeight(150);
  LogInBox = new QComboBox(this);
  LogInBox->setObjectName("LogInBox");
  LogInBox->setMinimumHeight(36);
  LogInBox->setStyleSheet("QComboBox { color: white; background-color: #EB8C36; font-weight: bold; }");
  // The combo box would handle Enter itself; the filter turns it into a log-on.
  LogInBox->installEventFilter(this);
  Panel2 = new QLabel(this);
  Panel2->setObjectName("Panel2");
  Panel2->setFrameShape(QFrame::Panel);
  Panel2->setFrameShadow(QFrame::Sunken);
  // Plain text, not selectable: a selectable label sizes its text a few pixels short of what it paints,
  // and the path's last letters would be cut off.
  VersionLabel = new QLabel(this);
  VersionLabel->setObjectName("VersionLabel");
  VersionLabel->setAlignment(Qt::AlignRight);
  CheckBox1 = new QCheckBox("Show this screen on startup", this);
  CheckBox1->setObjectName("CheckBox1");
  Start_B = new QPushButton("Log On", this);
  Start_B->setObjectName("Start_B");
  Start_B->setMinimumHeight(56);
  QFont big = Start_B->font();
  big.setPointSize(big.pointSize() + 6);
  big.setBold(true);
  Start_B->setFont(big);

  auto* layout = new QVBoxLayout(this);
  layout->setMenuBar(MainMenu1);
  layout->addWidget(Image1, 1);
  layout->addWidget(LogInBox);
  layout->addWidget(Panel2);
  layout->addWidget(VersionLabel);
  layout->addWidget(CheckBox1);
  layout->addWidget(Start_B);

  // The socket is only created here. It is bound when the user asks to find the server, so the
  // port stays free until then.
  IdUDPServer_Client = new QUdpSocket(this);
  Timer1 = new QTimer(this);
  // The timer repeats until stopped, so Timer1Timer has to stop it itself.
  Timer1->setInterval(1000);
  Timer1->setSingleShot(false);

  // Commands that may throw are wrapped in Guarded, because an exception must not travel through
  // Qt's event loop.
  connect(Strat1, &QAction::triggered, this, [this] { Guarded([this] { Start_BClick(); }); });
  connect(Start_B, &QPushButton::clicked, this, [this] { Guarded([this] { Start_BClick(); }); });
  connect(Backup1, &QAction::triggered, this, [this] { Guarded([this] { Backup1Click(); }); });
  connect(Restore1, &QAction::triggered, this, [this] { Guarded([this] { Restore1Click(); }); });
  connect(Help1, &QAction::triggered, this, &TLoginForm::Help1Click);
  connect(Close1, &QAction::triggered, this, &TLoginForm::Close1Click);
  connect(SetServerName1, &QAction::triggered, this, [this] { Guarded([this] { SetServerName1Click(); }); });
  connect(ServerConnection1, &QAction::triggered, this, [this] { Guarded([this] { ServerConnection1Click(); }); });
  connect(Setasdefault1, &QAction::triggered, this, [this] { Guarded([this] { Setasdefault1Click(); }); });
  connect(Findmyserver1, &QAction::triggered, this, [this] { Guarded([this] { Findmyserver1Click(); }); });
  connect(New1, &QAction::triggered, this, [this] { Guarded([this] { New1Click(); }); });
  connect(Rename1, &QAction::triggered, this, [this] { Guarded([this] { Rename1Click(); }); });
  connect(ViewDefaultSettings1, &QAction::triggered, this, &TLoginForm::ViewDefaultSettings1Click);
  connect(Remove1, &QAction::triggered, this, [this] { Guarded([this] { Remove1Click(); }); });
  connect(Checkforupdates1, &QAction::triggered, this, &TLoginForm::Checkforupdates1Click);
  // A choice by the user only, as the list's change event: reloading the list does not re-read the file.
  connect(LogInBox, &QComboBox::activated, this, [this] { Guarded([this] { LogInBoxChange(); }); });
  // The clicked signal comes from the user alone, not from setChecked, which is why FormShow calls
  // the handler itself.
  connect(CheckBox1, &QCheckBox::clicked, this, [this] { Guarded([this] { CheckBox1Click(); }); });
  connect(IdUDPServer_Client, &QUdpSocket::readyRead, this, &TLoginForm::IdUDPServer_ClientUDPRead);
  connect(Timer1, &QTimer::timeout, this, [this] { Guarded([this] { Timer1Timer(); }); });

  FormCreate();
}

TLoginForm::~TLoginForm() {
  // Clears the global pointer only if it still means this form, so destroying an older form does
  // not lose a newer one.
  if (LoginForm == this) LoginForm = nullptr;
}

void TLoginForm::FormCreate() {
  TMainForm::Set_Image(Image1, "QLT_LOGO_1");
  FileName = SetupIniFileName();
  the_App_Path = platform::ProgramFolder();
  TEMP_DBNAME.clear();
}

// Shows a failed command's message and keeps the dialog open. The platform's exception is caught
// first to use its own Message(); something that is neither it nor a std::exception passes
// through.
void TLoginForm::Guarded(const std::function<void()>& command) {
  try {
    command();
  } catch (const platform::Exception& e) {
    platform::MessageDlg(e.Message(), platform::MsgType::Error, platform::mbOK);
  } catch (const std::exception& e) {
    platform::MessageDlg(QString::fromStdString(e.what()), platform::MsgType::Error, platform::mbOK);
  }
}

QString TLoginForm::Version() const { return FileVersionText(QCoreApplication::applicationFilePath()); }

// The list must be loaded before ReadINIFile, which reads the path of the selected entry. Showing
// the dialog also ticks the start-up box and stores that setting, so it stays on unless the user
// clears it this time. Ok_Flag is reset so that an earlier log-on does not count.
void TLoginForm::FormShow() {
  Guarded([this] {
    Check_settings_File();
    Ok_Flag = false;
    CheckBox1->setChecked(true);
    CheckBox1Click();
    ReadINIFile();
    gNewIP.clear();
  });
}

// Stopping the timer keeps an announcement heard just before from opening the address question
// after the dialog has closed.
void TLoginForm::FormClose() {
  // Without a log-on the program block ends the program (it reads Ok_Flag); either way stop listening.
  Timer1->stop();
  if (IdUDPServer_Client->state() != QAbstractSocket::UnconnectedState) IdUDPServer_Client->close();
}

bool TLoginForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == LogInBox && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      Guarded([this] { Start_BClick(); });
      // Returning true consumes the key, so neither the combo box nor the dialog acts on the same
      // Enter again.
      return true;
    }
  }
  return Form::eventFilter(watched, event);
}

// The file is checked before its name and profiles are read, so the list is built from the checked
// state. Commands that change profiles call this to refresh the list.
void TLoginForm::Check_settings_File() {
  CheckSetupIni(Version());
  FileName = SetupIniFileName();
  Load_Box();
}

// Each entry carries its section number as data, which SelectedSection reads back. Setting the
// index in code does not emit activated, so a caller that wants the path shown calls ReadINIFile
// afterwards, as Add_New_Db does. A position of -1 leaves nothing selected.
void TLoginForm::Load_Box() {
  int position = -1;
  const QList<RDbProfile> profiles = ReadProfiles(&position);
  LogInBox->clear();
  for (const RDbProfile& p : profiles) LogInBox->addItem(p.Name, p.Section);
  LogInBox->setCurrentIndex(position);
}

// Returns the profile's section in the settings file, not the row in the list, or -1 when nothing
// usable is selected. Callers must test for -1 before using it, since 0 is a valid section.
int TLoginForm::SelectedSection() const {
  if (LogInBox->currentIndex() < 0 || LogInBox->currentText().isEmpty()) return -1;
  return LogInBox->currentData().toInt();
}

void TLoginForm::ReadINIFile() {
  VersionLabel->setText(Version());
  const int section = SelectedSection();
  // Section 0 without a path shows the program's own database; another section without one, or no
  // selection, shows "N\A". This is for display: PrepareLocation reads the path again with its own
  // fallback.
  TEMP_DBNAME = section == 0 ? ProfileDatabase(0, "db/QUELTOPOS.FDB")
                             : section > 0 ? ProfileDatabase(section, "N\\A") : QStringLiteral("N\\A");
  Panel2->setText(TEMP_DBNAME);
}

void TLoginForm::LogInBoxChange() { ReadINIFile(); }

void TLoginForm::CheckBox1Click() { platform::Registry().WriteBool("General", "LogIn", CheckBox1->isChecked()); }

// Must succeed before The_Location is used. It returns false after telling the user that nothing
// is selected, and the caller then stops. A path of blanks is trimmed to empty and so also falls
// back to the default database.
bool TLoginForm::PrepareLocation() {
  EnsureSetupIniFolder();
  const int section = SelectedSection();
  if (section < 0) {
    platform::ShowMessage(kSelectDatabase);
    return false;
  }
  // A profile without a path (the first one after it was removed) means the program's own database.
  The_Location = ProfileDatabase(section, QString()).trimmed();
  if (The_Location.isEmpty()) The_Location = DefaultDatabasePath();
  return true;
}

void TLoginForm::Start_BClick() {
  if (!PrepareLocation()) return;
  try {
    WriteStartUpDatabase(The_Location, Version());
  } catch (const platform::IniError& e) {
    // Going on would open whatever database the file named before: say so and stay.
    platform::MessageDlg("The chosen database could not be saved as the start-up database in " + FileName + ":\n" +
                             QString::fromStdString(e.what()),
                         platform::MsgType::Error, platform::mbOK);
    return;
  }
  // Set only once the path is saved, because the program goes on to open what the file names.
  // Closing in any other way leaves the flag false.
  Ok_Flag = true;
  close();
}

void TLoginForm::Close1Click() { close(); }

void TLoginForm::Help1Click() { QDesktopServices::openUrl(QUrl(kHelpPage)); }

// The empty address makes SetServerAddress start from the server named in the profile's present
// path.
void TLoginForm::SetServerName1Click() { SetServerAddress(QString()); }

// Asks for the server, builds a path on it from the present one and lets the user correct that
// path. The profile is written after the second answer only, so cancelling either question or
// clearing the path changes nothing. Timer1Timer passes the address it heard, which appears as the
// first question's proposal.
void TLoginForm::SetServerAddress(const QString& pAddress) {
  const int section = SelectedSection();
  if (section < 0) return;
  const QString path = ProfileDatabase(section, DefaultDatabasePath());
  QString answer = pAddress.isEmpty() ? DatabaseServerName(path) : pAddress;
  // A cancelled first question ends here: the server name alone is no database path.
  if (!platform::Dialogs::Instance().InputQuery("Set Server Address", "Name or IP of server", answer)) return;
  QString proposal = DatabasePathOnServer(answer, path);
  if (!platform::Dialogs::Instance().InputQuery("Confirm", "Database Path", proposal)) return;
  if (proposal.isEmpty()) return;
  SetProfileDatabase(section, proposal);
  TEMP_DBNAME = proposal;
  Panel2->setText(proposal);
}

void TLoginForm::ServerConnection1Click() {
  const int section = SelectedSection();
  if (section < 0) return;
  QString path = ProfileDatabase(section, DefaultDatabasePath());
  // Cancel is tested first; an emptied path is treated like a cancel, so this command cannot blank
  // a profile.
  if (!platform::Dialogs::Instance().InputQuery("Set DB Path", "Enter New Path", path) || path.isEmpty()) return;
  SetProfileDatabase(section, path);
  TEMP_DBNAME = path;
  Panel2->setText(path);
}

// The list is reloaded afterwards, which also sets the selection again from the file.
void TLoginForm::Setasdefault1Click() {
  const int section = SelectedSection();
  if (section < 0) return;
  SetDefaultProfile(section);
  Check_settings_File();
}

void TLoginForm::New1Click() {
  const QString file = platform::Dialogs::Instance().OpenFileName("Find data base files", the_App_Path + "db",
                                                                  "DB file (QUELTOPOS.FDB)");
  if (file.isEmpty()) return;
  Add_New_Db(file, "Enter db name");
}

void TLoginForm::Add_New_Db(const QString& pFile, const QString& pName) {
  QString name = pName;
  // The given name is just the text the question starts with. Cancelling or entering blanks ends
  // here, before anything is written.
  if (!platform::Dialogs::Instance().InputQuery("Date base name", "Enter name", name) || name.trimmed().isEmpty()) return;
  // Every answer but OK means no: the database is still added, without becoming the default.
  const bool makeDefault = platform::MessageDlg("Make this your default startup data base?",
                                                platform::MsgType::Confirmation, platform::mbNo | platform::mbOK) ==
                           platform::mrOk;
  // A negative result means that no section was free. Sections count from 0, so the message gives
  // the last number plus one as the limit.
  if (AddProfile(pFile, name, makeDefault) < 0) {
    platform::MessageDlg(QString("The log-in list is full: remove a database before adding another (at most %1).")
                             .arg(kLastProfileSection + 1),
                         platform::MsgType::Warning, platform::mbOK);
    return;
  }
  // The list comes first: ReadINIFile shows the path of whatever entry the reload selected.
  Load_Box();
  ReadINIFile();
}

void TLoginForm::Rename1Click() {
  const int section = SelectedSection();
  if (section < 0) return;
  // "Not Set" is the text offered when the profile has no name; a blank answer leaves the old name
  // in place.
  QString name = ProfileName(section, "Not Set");
  if (!platform::Dialogs::Instance().InputQuery("New Log In Name", "Enter New Name", name) || name.trimmed().isEmpty())
    return;
  SetProfileName(section, name);
  Check_settings_File();
  Panel2->setText(name);
}

void TLoginForm::Remove1Click() {
  const int section = SelectedSection();
  if (section < 0) return;
  // Closing the question counts as no, since only an explicit Yes removes the entry.
  if (platform::MessageDlg("Remove " + LogInBox->currentText() + " from your Log In List?",
                           platform::MsgType::Confirmation, platform::mbYesNo) != platform::mrYes)
    return;
  RemoveProfile(section, Version());
  Check_settings_File();
}

// Shows the same database in both notations, as a plain path and through the local Firebird server
// on its standard port 3050.
void TLoginForm::ViewDefaultSettings1Click() {
  const QString local = DefaultDatabasePath();
  platform::MessageDlg("Local Path: \r\n" + local + "\r\nServer Path: \r\nlocalhost/3050:" + local,
                       platform::MsgType::Information, platform::mbOK);
}

void TLoginForm::Findmyserver1Click() {
  // A socket can be bound only while unconnected, so a search still running is ended before the
  // new one begins. Listening then lasts until Timer1Timer or FormClose closes the socket; a
  // failed bind throws and is shown by Guarded.
  if (IdUDPServer_Client->state() != QAbstractSocket::UnconnectedState) IdUDPServer_Client->close();
  // Shared, so that the main form of another copy may listen for the same announcement.
  if (!IdUDPServer_Client->bind(QHostAddress::AnyIPv4, ServerPingPort,
                                QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint))
    throw platform::Exception(QString("Cannot listen on UDP port %1: %2")
                                  .arg(ServerPingPort)
                                  .arg(IdUDPServer_Client->errorString()));
}

void TLoginForm::IdUDPServer_ClientUDPRead() {
  // Qt does not signal again while datagrams are left unread, so all of them are taken here. The
  // 512 byte limit is above what ReadAnnouncement accepts, so a longer datagram that gets cut is
  // still refused for its length.
  while (IdUDPServer_Client->hasPendingDatagrams()) {
    // Only an announcement from an IPv4 sender; one whose proof fails is no server of this store. The
    // user confirms the address before it is used.
    const QNetworkDatagram datagram = IdUDPServer_Client->receiveDatagram(512);
    bool ok = false;
    const QHostAddress sender(datagram.senderAddress().toIPv4Address(&ok));
    if (!ok || sender.isNull()) continue;
    const discovery::TAnnouncement kind =
        discovery::ReadAnnouncement(datagram.data(), sender, discovery::StoreSecret(), platform::Clock::Now());
    // A till without a secret gets Unproven and goes on, since the user is asked later. With a
    // secret, a plain or forged announcement is dropped without a message.
    if (kind != discovery::TAnnouncement::Proven && kind != discovery::TAnnouncement::Unproven) continue;
    // If several servers answer within the second, the last accepted one is proposed.
    gNewIP = sender.toString();
    // The first ping starts the second's wait; later ones only replace the address.
    if (!Timer1->isActive()) Timer1->start();
  }
}

// The timer is stopped and the socket closed before the questions open, because a dialog keeps
// events running: otherwise the timer would fire again behind it and later announcements could
// restart the wait.
void TLoginForm::Timer1Timer() {
  Timer1->stop();
  IdUDPServer_Client->close();
  SetServerAddress(gNewIP);
}

// The backup goes into the database's own folder under a fixed name: a local part of
// /srv/db/QUELTOPOS.FDB gives /srv/db/QUELTOPOS.BAK. The server part is removed because the backup
// path is meant for the database's host.
void TLoginForm::Backup1Click() {
  if (!PrepareLocation()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    FbBackupDatabase(The_Location, FolderOf(DatabaseLocalPart(The_Location)) + "QUELTOPOS.BAK", StoreDbCredentials(The_Location));
  } catch (...) {
    // The wait cursor must go on failure too, and before Guarded shows the message; the exception
    // is then passed on to it.
    QApplication::restoreOverrideCursor();
    throw;
  }
  QApplication::restoreOverrideCursor();
}

// Restores into a new file beside the chosen backup, so the database in use is not the target. The
// profile keeps its path, so using the restored file takes a separate step.
void TLoginForm::Restore1Click() {
  if (!PrepareLocation()) return;
  // The backup lies beside the database, on its host; the chosen file's path is passed on as it stands.
  const QString file = platform::Dialogs::Instance().OpenFileName(
      "Find data base files", FolderOf(DatabaseLocalPart(The_Location)), "Backup files (*.bak *.BAK)");
  if (file.isEmpty()) return;
  const QString server = DatabaseServerPart(The_Location);
  const QString target = FolderOf(file) + "QUELTOPOS_Restore.FDB";
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    // The target lies on the same host as the selected database: server "till1" and folder
    // /srv/db/ give "till1:/srv/db/QUELTOPOS_Restore.FDB". A local database gets the plain path.
    const QString restored = server.isEmpty() ? target : server + ":" + target;
    FbRestoreDatabase(file, restored, StoreDbCredentials(restored));
  } catch (...) {
    QApplication::restoreOverrideCursor();
    throw;
  }
  QApplication::restoreOverrideCursor();
}

void TLoginForm::Checkforupdates1Click() {
  // The updater replaces the program's files, so the program ends once it has started.
  if (!QProcess::startDetached(platform::ProgramFile("Patchrun"), {}, the_App_Path)) {
    platform::ShowMessage("Unable to start the application Patchrun.exe");
    return;
  }
  // Closing without setting Ok_Flag is what ends the program. If the updater did not start, the
  // dialog stays open for a normal log-on.
  close();
}
