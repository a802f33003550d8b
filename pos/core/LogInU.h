#pragma once
// "Log in...": picks the database profile of files/setup.ini before the program opens anything; adds,
// renames, removes and edits profiles, points one at a server (also one found on the LAN), backs up and
// restores its database, and starts the updater. Logging on writes the chosen path to [StartUp] "db".

#include <QtCore/QTimer>
#include <QtNetwork/QUdpSocket>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <functional>

#include "platform/Form.h"

class TLoginForm : public platform::Form {
  Q_OBJECT
public:
  explicit TLoginForm(QWidget* owner = nullptr);
  ~TLoginForm() override;

  QMenuBar* MainMenu1;
  // "File"
  QAction* Strat1;
  QAction* Backup1;
  QAction* Restore1;
  QAction* Help1;
  QAction* Close1;
  // "Connection"
  QAction* SetServerName1;
  QAction* ServerConnection1;
  QAction* Setasdefault1;
  QAction* Findmyserver1;
  QAction* New1;
  QAction* Rename1;
  QAction* ViewDefaultSettings1;
  QAction* Remove1;
  // "Updates"
  QAction* Checkforupdates1;

  QLabel* Image1;
  QComboBox* LogInBox;  // profile names; each item's data is its own section number (0 = "General")
  QLabel* Panel2;
  QLabel* VersionLabel;
  QCheckBox* CheckBox1;
  QPushButton* Start_B;
  QUdpSocket* IdUDPServer_Client;
  QTimer* Timer1;

  QString FileName;       // files/setup.ini
  QString the_App_Path;   // program folder, with a trailing "/"
  QString The_Location;   // database path of the profile being acted on
  QString TEMP_DBNAME;    // the path shown in Panel2
  QString gNewIP;         // a server found on the LAN
  bool Ok_Flag = false;   // the user logged on; otherwise closing the form ends the program
  // The UDP port the server PC announces itself on.
  quint16 ServerPingPort = 1235;

  void FormCreate();
  void Check_settings_File();
  void Load_Box();
  void ReadINIFile();
  void LogInBoxChange();
  void CheckBox1Click();
  void Start_BClick();
  void Close1Click();
  void Help1Click();
  void SetServerName1Click();
  // Set Server Name with a proposed server address (empty: the profile's current server).
  void SetServerAddress(const QString& pAddress);
  void ServerConnection1Click();
  void Setasdefault1Click();
  void New1Click();
  void Add_New_Db(const QString& pFile, const QString& pName);
  void Rename1Click();
  void Remove1Click();
  void ViewDefaultSettings1Click();
  void Findmyserver1Click();
  void IdUDPServer_ClientUDPRead();
  void Timer1Timer();
  void Backup1Click();
  void Restore1Click();
  void Checkforupdates1Click();

  // Section number of the selected profile; -1 when none is selected.
  int SelectedSection() const;

protected:
  void FormShow() override;
  void FormClose() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // Runs a command; an error it raises is shown, as the program's error display would.
  void Guarded(const std::function<void()>& command);
  // Folder check, selection check and The_Location, as log on, backup and restore begin; false to stop.
  bool PrepareLocation();
  QString Version() const;
};

extern TLoginForm* LoginForm;
