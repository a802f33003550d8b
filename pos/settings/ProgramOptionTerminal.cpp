// Pages "5. Other..." and "6. Client Terminal" of the settings editor, the cell-number bounds of page
// "1: Company" and the tab "FTP Data Dump" of page "7. Integration". Their values are rows of the
// editor's model (TerminalSettings.h); the role, discovery and profile controls act on the user's click
// only, so the show's loading moves nothing.
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

#include "platform/AutoStart.h"
#include "platform/Dialogs.h"
#include "pos/core/MainUnit.h"
#include "pos/settings/IntegrationSettings.h"
#include "pos/settings/ProgramOptionU.h"
#include "pos/settings/SetupSettings.h"
#include "pos/settings/TerminalSettings.h"
#include "shared/DBConnectionModU.h"

using namespace options;

void TProgramOptionForm::BuildTerminalPages() {
  const auto box = [this](const char* name, const QString& caption, QWidget* parent) {
    auto* b = new QCheckBox(caption, parent);
    b->setObjectName(name);
    Bind(b, name);
    return b;
  };
  const auto list = [this](const char* name, const QStringList& items, QWidget* parent) {
    auto* b = new QComboBox(parent);
    b->setObjectName(name);
    b->addItems(items);
    Bind(b, name);
    return b;
  };

  // ---- page "1: Company": the cell-number bounds ----
  {
    auto* cell = new QGroupBox("Cell number length", Pages[pgCompany]);
    auto* layout = new QHBoxLayout(cell);
    QLineEdit* lower = Edit(row::CellLower, cell);
    lower->setToolTip("Can not be this count and below");
    QLineEdit* upper = Edit(row::CellUpper, cell);
    upper->setToolTip("Can not be this count and above");
    for (QLineEdit* e : {lower, upper}) e->setMaximumWidth(48);
    layout->addWidget(lower);
    layout->addWidget(new QLabel("<", cell));
    layout->addWidget(new QLabel("length", cell));
    layout->addWidget(new QLabel("<", cell));
    layout->addWidget(upper);
    layout->addStretch();
    if (auto* grid = qobject_cast<QGridLayout*>(Pages[pgCompany]->layout())) grid->addWidget(cell, 2, 0, 1, 2, Qt::AlignTop);
  }

  // ---- page "5. Other...": three tabs above what the page holds already ----
  QWidget* other = Pages[pgOther];
  OtherSettingsPages = new QTabWidget(other);
  OtherSettingsPages->setObjectName("OtherSettingsPages");
  auto* general = new QWidget;
  auto* actions = new QWidget;
  auto* exchange = new QWidget;
  OtherSettingsPages->addTab(general, "General Settings");
  OtherSettingsPages->addTab(actions, "Actions");
  OtherSettingsPages->addTab(exchange, "Other");

  auto* generalLayout = new QGridLayout(general);
  generalLayout->setVerticalSpacing(2);
  auto* left = new QVBoxLayout;
  auto* right = new QVBoxLayout;
  left->addWidget(box(row::ShowLogIn, "Show log in screen", general));
  auto* priceGroup = new QHBoxLayout;
  priceGroup->addWidget(new QLabel("Terminal Price Group", general));
  cbPriceGroup = list(row::PriceGroup, PriceGroups(), general);
  priceGroup->addWidget(cbPriceGroup);
  left->addLayout(priceGroup);
  left->addWidget(box("cbFreePrintDLL", "Free print dll", general));
  left->addWidget(box("cbAutoLockPOS", "Auto Lock POS 45 sec", general));
  left->addWidget(box(row::Frames, "Frame shop", general));
  left->addWidget(box("cbAutoBackup", "Disable Auto Backup", general));
  auto* server = new QGroupBox("Find my server", general);
  auto* serverLayout = new QGridLayout(server);
  serverLayout->setVerticalSpacing(2);
  serverLayout->addWidget(box("cbInstoreServer", "Start In store server", server), 0, 0, 1, 2);
  serverLayout->addWidget(box("cbAutoDetectServer", "Auto detect active", server), 1, 0, 1, 2);
  cbThisIsAserver = box(row::RoleServer, "This is the server", server);
  cbThisIsaClient = box(row::RoleClient, "This is a client", server);
  serverLayout->addWidget(cbThisIsAserver, 2, 0);
  serverLayout->addWidget(cbThisIsaClient, 2, 1);
  Button61 = new QPushButton("Find My Server", server);
  Button61->setObjectName("Button61");
  Button62 = new QPushButton("Broadcast Server IP", server);
  Button62->setObjectName("Button62");
  serverLayout->addWidget(Button61, 3, 1);
  serverLayout->addWidget(Button62, 3, 0);
  serverLayout->addWidget(new QLabel("Device Name", server), 4, 0);
  serverLayout->addWidget(Edit("edtDeviceName", server), 4, 1);
  auto* note = new QLabel("The same device name must be set on the cloud service for this terminal to read its callbacks.",
                          server);
  note->setWordWrap(true);
  serverLayout->addWidget(note, 5, 0, 1, 2);
  left->addWidget(server);
  left->addStretch();

  auto* cloud = new QGroupBox("Cloud sync", general);
  auto* cloudLayout = new QVBoxLayout(cloud);
  cloudLayout->setSpacing(2);
  cloudLayout->addWidget(box("cbForceVoskSync", "Force Vosk Server", cloud));
  cloudLayout->addWidget(box("cbVoskGlobalSettings", "Vosk Global Settings", cloud));
  cloudLayout->addWidget(box("cbManageUsersInVosk", "Manage Users In Vosk", cloud));
  cloudLayout->addWidget(box(row::AutoSync, "Auto Sync", cloud));
  cloudLayout->addWidget(box(row::RemindSignIn, "Remind To Sign In", cloud));
  cbDoVoskVersionSync = list(row::SyncVersion, {"Vosk Sync V1", "Vosk Sync V2"}, cloud);
  cloudLayout->addWidget(cbDoVoskVersionSync);
  cloudLayout->addWidget(box("cbVoskClientSearch", "Vosk Client Searh For Loyalty", cloud));
  cloudLayout->addWidget(box("cbTriggerSyncOnSave", "Trigger Sync On Save", cloud));
  cloudLayout->addWidget(box("cbPOSGovernPrice", "POS Govern Price", cloud));
  right->addWidget(cloud);
  right->addStretch();
  generalLayout->addLayout(left, 0, 0);
  generalLayout->addLayout(right, 0, 1);

  auto* actionsLayout = new QVBoxLayout(actions);
  auto* dayEnd = new QGroupBox("Scheduler - Day End", actions);
  auto* dayEndLayout = new QGridLayout(dayEnd);
  dayEndLayout->addWidget(box("cbSendDaily", "Run Day End Summary Reports Daily @", dayEnd), 0, 0);
  dpSendDaily = new QTimeEdit(dayEnd);
  dpSendDaily->setObjectName(row::SendDailyAt);
  dpSendDaily->setDisplayFormat("HH:mm:ss");
  Bind(dpSendDaily, row::SendDailyAt);
  dayEndLayout->addWidget(dpSendDaily, 0, 1);
  dayEndLayout->addWidget(box("cbBackupAfterSum", "Include Backup", dayEnd), 1, 0, 1, 2);
  dayEndLayout->addWidget(box("cbProdSnapShot_Daily", "Include Product Snapshot", dayEnd), 2, 0, 1, 2);
  dayEndLayout->addWidget(box("cbAutoCashup", "Do Forced Cashup - Close Shift", dayEnd), 3, 0, 1, 2);
  actionsLayout->addWidget(dayEnd);
  actionsLayout->addStretch();

  auto* exchangeLayout = new QVBoxLayout(exchange);
  exchangeLayout->addWidget(box("chbEnableExport", "Enable export", exchange));
  exchangeLayout->addWidget(box("chbUserToSaveFile", "Prompt user to save file", exchange));
  exchangeLayout->addWidget(box("chbAutoImport", "Auto import", exchange));
  exchangeLayout->addStretch();

  // The day-end's last run and the exchange folders join their tabs.
  auto* page = qobject_cast<QBoxLayout*>(other->layout());
  if (QWidget* lastSent = lbLastSent ? lbLastSent->parentWidget() : nullptr; lastSent && page) {
    page->removeWidget(lastSent);
    lastSent->setParent(actions);
    if (auto* g = qobject_cast<QGroupBox*>(lastSent)) g->setTitle(QString());
    actionsLayout->insertWidget(1, lastSent);
  }
  if (QWidget* folders = ExportEdit ? ExportEdit->parentWidget() : nullptr; folders && page) {
    page->removeWidget(folders);
    folders->setParent(exchange);
    exchangeLayout->insertWidget(0, folders);
  }
  if (page) page->insertWidget(0, OtherSettingsPages, 1);

  // ---- page "6. Client Terminal": shown only, as the page was designed ----
  QWidget* client = Pages[pgClient];
  auto* clientLayout = new QVBoxLayout(client);
  auto* text = new QLabel(
      "A client terminal is for slow or unreliable networks. It only sells: it works on its own copy of the "
      "server's master data, and cashing off syncs its sales back to the server. Its buttons are synced from "
      "the server.",
      client);
  text->setWordWrap(true);
  clientLayout->addWidget(text);
  cbClient = box(row::ClientTerminal, "Set this terminal as a Client Terminal", client);
  cbServer = new QCheckBox("This machine is a server or connects real time to a server", client);
  cbServer->setObjectName("cbServer");
  clientLayout->addWidget(cbClient);
  clientLayout->addWidget(cbServer);
  auto* path = new QHBoxLayout;
  path->addWidget(new QLabel("Set the server path", client));
  edtServerPath = Edit("edtServerPath", client);
  path->addWidget(edtServerPath, 1);
  clientLayout->addLayout(path);
  auto* clientButtons = new QHBoxLayout;
  Button16 = new QPushButton("Test Connection", client);
  Button16->setObjectName("Button16");
  Button17 = new QPushButton("Sync this client", client);
  Button17->setObjectName("Button17");
  Button18 = new QPushButton("Reset GEN", client);
  Button18->setObjectName("Button18");
  for (QPushButton* b : {Button16, Button17, Button18}) clientButtons->addWidget(b);
  clientButtons->addStretch();
  clientLayout->addLayout(clientButtons);
  clientLayout->addStretch();
  for (QWidget* w : std::initializer_list<QWidget*>{cbClient, cbServer, edtServerPath, Button16, Button17, Button18})
    w->setEnabled(false);

  // ---- page "7. Integration": "FTP Data Dump" and the local server's probe ----
  {
    auto* ftp = new QWidget;
    ftp->setObjectName("FTPDataDump");
    IntegrationPages->addTab(ftp, "FTP Data Dump");
    auto* f = new QFormLayout(ftp);
    f->addRow(box("cbFTPActive", "Active", ftp));
    f->addRow("Branch Code:", Edit("edtFTPBranch", ftp));
    f->addRow("Branch Number:", Edit("edtFTPBranch_Number", ftp));
    f->addRow("Host:", Edit("edtFTPHost", ftp));
    f->addRow("Port:", Edit("edtFTPPort", ftp));
    f->addRow("Username:", Edit("edtFTPUserName", ftp));
    QLineEdit* password = Edit(row::FTPPassword, ftp);
    password->setEchoMode(QLineEdit::Password);
    f->addRow("Password:", password);
  }
  Button19 = new QPushButton("Test Connection", this);
  Button19->setObjectName("Button19");
  if (QWidget* ip = Control(row::LocalIP))
    if (auto* local = qobject_cast<QBoxLayout*>(ip->parentWidget()->layout())) {
      Button19->setParent(ip->parentWidget());
      local->addWidget(Button19);
    }

  connect(cbClient, &QCheckBox::clicked, this, &TProgramOptionForm::cbClientClick);
  connect(cbServer, &QCheckBox::clicked, this, &TProgramOptionForm::cbServerClick);
  connect(Button16, &QPushButton::clicked, this, &TProgramOptionForm::Button16Click);
  connect(Button17, &QPushButton::clicked, this, &TProgramOptionForm::Button17Click);
  connect(Button18, &QPushButton::clicked, this, &TProgramOptionForm::Button18Click);
  connect(cbThisIsAserver, &QCheckBox::clicked, this, &TProgramOptionForm::cbThisIsAserverClick);
  connect(cbThisIsaClient, &QCheckBox::clicked, this, &TProgramOptionForm::cbThisIsaClientClick);
  connect(Button61, &QPushButton::clicked, this, &TProgramOptionForm::Button61Click);
  connect(Button62, &QPushButton::clicked, this, &TProgramOptionForm::Button62Click);
  connect(Button19, &QPushButton::clicked, this, &TProgramOptionForm::Button19Click);
  // activated: the user's choice only; the show's setting of the list applies nothing.
  connect(cbSetup, &QComboBox::activated, this, &TProgramOptionForm::cbSetupChange);
}

void TProgramOptionForm::ShowTerminalPages() { cbServer->setChecked(!cbClient->isChecked()); }

namespace {

void RealignGenerators() {
  const QString failed = dmDBConnection->ResetSyncGenerators(2);
  if (!failed.isEmpty()) platform::ShowMessage("The key generators could not be realigned: " + failed);
}

}  // namespace

void TProgramOptionForm::cbClientClick() {
  cbServer->setChecked(!cbClient->isChecked());
  if (cbServer->isChecked()) RealignGenerators();
}

void TProgramOptionForm::cbServerClick() {
  cbClient->setChecked(!cbServer->isChecked());
  if (cbServer->isChecked()) RealignGenerators();
}

void TProgramOptionForm::Button16Click() {
  platform::ShowMessage(TestServerConnection(*MainForm, edtServerPath->text()));
}

void TProgramOptionForm::Button17Click() {
  if (!cbClient->isChecked()) {
    platform::ShowMessage("First select - " + cbClient->text());
    return;
  }
  MainForm->SyncClientTerminalWithServer();
}

void TProgramOptionForm::Button18Click() {
  if (platform::MessageDlg("This is only required when switching back from Client Terminal to Server. Would you like "
                           "to continue?",
                           platform::MsgType::Confirmation, platform::mbYesNo) == platform::mrYes)
    RealignGenerators();
}

void TProgramOptionForm::cbThisIsAserverClick() { cbThisIsaClient->setChecked(!cbThisIsAserver->isChecked()); }
void TProgramOptionForm::cbThisIsaClientClick() { cbThisIsAserver->setChecked(!cbThisIsaClient->isChecked()); }

void TProgramOptionForm::Button61Click() {
  if (!cbThisIsaClient->isChecked()) {
    platform::ShowMessage("System setup as a server - this function can not be used");
    return;
  }
  MainForm->FindMyServer();
  platform::ShowMessage("You should a response within 10sec, else server was not found.");
}

void TProgramOptionForm::Button62Click() {
  if (!cbThisIsAserver->isChecked()) {
    platform::ShowMessage("System setup as a client - this function can not be used");
    return;
  }
  MainForm->BroadcastServerIP();
  MainForm->gServer_or_Client_Message = false;
  platform::ShowMessage("Server is broadcasting, go to client and select : Find my server");
}

void TProgramOptionForm::Button19Click() {
  // The address and port as stored: what is typed counts once saved.
  bool ok = false;
  const int port = Options.Value(row::LocalPort).trimmed().toInt(&ok);
  const bool reached = ok && MainForm->IsServerReachable(Options.Value(row::LocalIP).trimmed(), port);
  platform::ShowMessage(reached ? "Connected" : "Not Connected");
}

void TProgramOptionForm::cbSetupChange(int profile) {
  const auto which = profile == 1 ? spGeneralRetail : spFoodAndBeverage;
  const QList<QCheckBox*> boxes = findChildren<QCheckBox*>();
  for (const RProfileBox& p : ProfileBoxes(which))
    for (QCheckBox* b : boxes)
      if (b->text() == QLatin1String(p.Caption)) b->setChecked(p.Ticked);
  // The rules of the boxes the profile set: the opposite pair and the interface boxes.
  ClientBox->setChecked(!TTypeBox->isChecked());
  const int choice = ProfileInterface(which);
  const QList<QRadioButton*> choices = MainG->findChildren<QRadioButton*>();
  if (choice < choices.size()) choices[choice]->setChecked(true);
  MainGClick(choice);
}

bool TProgramOptionForm::RunOnStartup(const QString& pTitle, const QString& pCommandLine, bool pRunOnce) {
  (void)pRunOnce;
  const bool written = platform::SetRunAtLogOn(pTitle, pCommandLine, true);
  // A read-only refresh: the start-up entry lives outside the store.
  dmDBConnection->MainTransaction.Commit();
  dmDBConnection->MainTransaction.StartTransaction();
  return written;
}

bool TProgramOptionForm::DelFromReg(const QString& pTitle, const QString& pCommandLine, bool pRunOnce) {
  (void)pCommandLine;
  (void)pRunOnce;
  return platform::SetRunAtLogOn(pTitle, QString(), false);
}
