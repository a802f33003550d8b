/*
 * Builds the server's window and runs the work behind its buttons, menus and timers. The memo
 * doubles as the log: other threads may add to it, because the two methods that write lines pass
 * themselves on to the window's thread. One timer drives the print queue, one checks each minute
 * whether the cloud server can be reached, and one repeats the broadcast by which clients find
 * this server. Sending a sale to the cloud goes in steps, from extracting it to a file, through
 * one connection at a time, to a closing callback that frees the way for the next.
 */
#include "localserver/ServerMainUnit.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QLocale>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtCore/QUuid>
#include <QtNetwork/QNetworkInterface>
#include <QtNetwork/QTcpSocket>
#include <QtNetwork/QUdpSocket>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "localserver/LocalServerSettings.h"
#include "localserver/ServerContainerUnit.h"
#include "localserver/ServerMethodsUnit.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/FileWrite.h"
#include "platform/IniFile.h"
#include "shared/ConnectionThreadU.h"
#include "shared/ConnectionUnit.h"
#include "shared/LocalServerEndpoint.h"
#include "shared/LocalServerProxyU.h"

namespace localserver {

TServerMainform::TServerMainform(QWidget* parent) : platform::Form(parent) {
  setObjectName("ServerMainform");
  setWindowTitle("Quelto Local Warehouse Server");
  resize(637, 492);
  SetPosition(poScreenCenter);

  MainMenu1 = new QMenuBar(this);
  QMenu* file = MainMenu1->addMenu("File");
  connect(file->addAction("Exit"), &QAction::triggered, this, [this] { close(); });
  QMenu* labels = MainMenu1->addMenu("Labels");
  connect(labels->addAction("Add Single Label"), &QAction::triggered, this, &TServerMainform::AddSingleLabelClick);
  connect(labels->addAction("Add Label List"), &QAction::triggered, this, &TServerMainform::AddLabelListClick);
  QMenu* print = MainMenu1->addMenu("Print");
  connect(print->addAction("Test Print"), &QAction::triggered, this, &TServerMainform::TestPrintClick);
  connect(print->addAction("Test Print DB"), &QAction::triggered, this, &TServerMainform::TestPrintDBClick);
  print->addSeparator();
  connect(print->addAction("Add Printer"), &QAction::triggered, this, &TServerMainform::AddPrinterClick);
  QMenu* exportMenu = MainMenu1->addMenu("Data Export");
  connect(exportMenu->addAction("Products and Buttons"), &QAction::triggered, this, [] {
    // Opens this server's client proxy and closes it again, as the entry always did.
    try {
      const ServerMethodClient SQLConnection1(LocalServerEndpoint(QStringLiteral("localhost"), ServerPort()));
      LocalServerProxyU::TServerMethods1Client proxy(&SQLConnection1);
      platform::ShowMessage(QString());
    } catch (const ServerMethodError& e) {
      platform::ShowMessage(e.Detail().isEmpty() ? e.Message() : e.Detail());
    }
  });

  infoMemo = new QPlainTextEdit(this);
  infoMemo->setObjectName("infoMemo");
  infoMemo->setReadOnly(true);
  // Beyond this number the oldest lines drop out, so a saved log holds only what is still in the
  // memo.
  infoMemo->setMaximumBlockCount(kMaxLogLines);
  Button1 = new QPushButton("Close", this);
  Button5 = new QPushButton("Upload POS Tran", this);
  Edit1 = new QLineEdit("33", this);
  Button7 = new QPushButton("Broadcast IP", this);
  cbIpBroadcast = new QCheckBox("IP Broadcast on startup", this);
  Button2 = new QPushButton("Test Print", this);
  Button3 = new QPushButton("DB Print", this);
  Button4 = new QPushButton("Add Label File...", this);
  // Never shown, but still connected to the same handlers as the menu entries, so a click made by
  // code works.
  for (QPushButton* hidden : {Button2, Button3, Button4}) hidden->hide();
  connect(Button2, &QPushButton::clicked, this, &TServerMainform::TestPrintClick);
  connect(Button3, &QPushButton::clicked, this, &TServerMainform::TestPrintDBClick);
  connect(Button4, &QPushButton::clicked, this, &TServerMainform::AddSingleLabelClick);

  auto* layout = new QVBoxLayout(this);
  layout->setMenuBar(MainMenu1);
  layout->addWidget(infoMemo, 1);
  auto* row = new QHBoxLayout;
  row->addWidget(Button5);
  row->addWidget(Edit1);
  row->addWidget(Button7);
  row->addWidget(cbIpBroadcast);
  row->addStretch(1);
  row->addWidget(Button1);
  layout->addLayout(row);

  IdUDPServer_Client = new QUdpSocket(this);
  tmPrintOrders = new QTimer(this);
  tmPrintOrders->setInterval(3000);
  // Never sooner than 3 s after the last job.
  tmPrintOrders->setTimerType(Qt::PreciseTimer);
  Timer1 = new QTimer(this);
  Timer1->setInterval(60000);
  IamAServer = new QTimer(this);
  IamAServer->setInterval(2000);
  // Fires once only; IamAServerTimer starts it again when it has sent, so the two seconds count
  // from the end of one broadcast to the next.
  IamAServer->setSingleShot(true);
  connect(tmPrintOrders, &QTimer::timeout, this, &TServerMainform::tmPrintOrdersTimer);
  connect(Timer1, &QTimer::timeout, this, &TServerMainform::Timer1Timer);
  connect(IamAServer, &QTimer::timeout, this, &TServerMainform::IamAServerTimer);
  connect(Button1, &QPushButton::clicked, this, &TServerMainform::Button1Click);
  connect(Button5, &QPushButton::clicked, this, &TServerMainform::Button5Click);
  connect(Button7, &QPushButton::clicked, this, &TServerMainform::Button7Click);
  // Writes the setting only; the running broadcast goes on until the program ends.
  connect(cbIpBroadcast, &QCheckBox::toggled, this, &TServerMainform::Set_Broadcast_Setting);
  // Printing and the cloud check run from construction on, whereas the broadcast waits for
  // FormShow or the button.
  tmPrintOrders->start();
  Timer1->start();
}

TServerMainform::~TServerMainform() {
  // Done before the wait below, so a call that begins from now on is given no window to print
  // through.
  if (fContainer) fContainer->SetPrintHost(nullptr);
  // A job inside the library ends before the window goes.
  if (fPrintThread) fPrintThread->wait();
}

void TServerMainform::FormCreate() { QDir().mkpath(GetExePath()); }

// Takes the window off the old container before putting it on the new one, so at most one
// container prints through it. Null only detaches. The container is not deleted here.
void TServerMainform::SetContainer(TServerContainer1* container) {
  if (fContainer) fContainer->SetPrintHost(nullptr);
  fContainer = container;
  if (fContainer) fContainer->SetPrintHost(this);
}

// Runs at each show and not just the first: the memo is emptied and the settings are read again,
// but the queue is left alone after the first time.
void TServerMainform::FormShow() {
  // Made empty at the first show only: the window shows again when restored, with jobs waiting.
  if (!fPrintQueueMade) {
    QMutexLocker lock(&fPrintQueueLock);
    gPrint_Order.fill(RPrint_Order());
    fPrintQueueMade = true;
  }
  infoMemo->clear();
  PopulateInfoMemo("Welcome, Quelto Warehouse is ready");
  QDir().mkpath(LogFolder());
  QDir().mkpath(GetExePath());
  // mkpath gives no reason when it fails, so the folder itself is tested; a plain file of that
  // name fails the test as well.
  if (!QFileInfo(GetExePath()).isDir())
    platform::ShowMessage(QCoreApplication::applicationFilePath() + " is not able to create the dataImport directory");
  PopulateInfoMemo("Server IP: " + Get_Local_IP());
  // Shows the port really opened when the server listens, and otherwise the one from the settings,
  // so the line is there even after a failed start.
  PopulateInfoMemo(QStringLiteral("Server PORT: %1").arg(fContainer && fContainer->Listening() ? fContainer->Port() : ServerPort()));
  if (fContainer && !fContainer->StartError().isEmpty()) {
    PopulateInfoMemo(fContainer->StartError());
    platform::ShowMessage(fContainer->StartError());
  }
  const platform::IniFile ini(SettingsFileName());
  AddPlainLine("Label Printer: " + ini.ReadString("Warehouse", "Printer", {}));
  fLabelFile = ini.ReadString("Warehouse", "Label", {});
  AddPlainLine(fLabelFile.isEmpty() ? QStringLiteral("Single Label file not assigned") : "Label Single File: " + fLabelFile);
  AddPlainLine("Label List File: " + ini.ReadString("Warehouse", "Label_List", {}));
  QString missing;
  if (!fPrintworks.Load(&missing)) PopulateInfoMemo("Printing is not available: " + missing);
  gLastUpdated = platform::Clock::Now();
  PopulateInfoMemo("Last Update: " + QLocale().toString(gLastUpdated, QLocale::ShortFormat));
  {
    // Without the blocker, setting the box would fire toggled and write the setting just read back
    // to the file.
    const QSignalBlocker quiet(cbIpBroadcast);
    cbIpBroadcast->setChecked(Get_Broadcast_Setting());
  }
  if (cbIpBroadcast->isChecked()) IamAServer->start();
}

// Each entry takes three lines: the text, the time and an empty line. The time is taken when the
// entry reaches the window's thread, so for a text from another thread it can be a little later
// than the event.
void TServerMainform::PopulateInfoMemo(const QString& text) {
  if (QThread::currentThread() != thread()) {
    // The text is captured by value, because the caller's string may be gone by the time the event
    // runs.
    QMetaObject::invokeMethod(this, [this, text] { PopulateInfoMemo(text); }, Qt::QueuedConnection);
    return;
  }
  infoMemo->appendPlainText(text);
  infoMemo->appendPlainText("  " + platform::Clock::Now().toString("dd-MM-yyyy HH:mm:ss"));
  infoMemo->appendPlainText(QString());
}

// For lines without a time. Calls from other threads take the same queued way as in
// PopulateInfoMemo, so lines sent by one thread keep their order.
void TServerMainform::AddPlainLine(const QString& text) {
  if (QThread::currentThread() != thread()) {
    QMetaObject::invokeMethod(this, [this, text] { AddPlainLine(text); }, Qt::QueuedConnection);
    return;
  }
  infoMemo->appendPlainText(text);
}

QString TServerMainform::GetExePath() const { return ImportFolder(); }
QString TServerMainform::GetCurrentDBPath() const { return CurrentDBPath(); }
QString TServerMainform::Get_Cloud_Server() const { return CloudServerHost(); }
bool TServerMainform::Get_Broadcast_Setting() const { return BroadcastSetting(); }

void TServerMainform::Set_Broadcast_Setting(bool on) {
  try {
    SetBroadcastSetting(on);
  } catch (const platform::Exception& e) {
    PopulateInfoMemo(e.Message());
  }
}

// Takes the first IPv4 address that is not loopback, in the order Qt lists them; with several
// network cards that need not be the one the tills use. Without a network the loopback address is
// returned.
QString TServerMainform::Get_Local_IP() {
  for (const QHostAddress& a : QNetworkInterface::allAddresses())
    if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback()) return a.toString();
  return QStringLiteral("127.0.0.1");
}

namespace {

// A connection opened and closed at once; any failure counts as not reachable.
bool Reachable(const QString& host, quint16 port) {
  QTcpSocket socket;
  socket.connectToHost(host, port);
  // Blocks the calling thread until connected, refused or timed out, and needs no event loop,
  // which is why it also works on a bare worker thread.
  const bool connected = socket.waitForConnected(kCloudConnectTimeoutMs);
  // Drops the connection at once, without waiting for the other side to close it.
  socket.abort();
  return connected;
}

}  // namespace

// Holds up its caller for as long as the connection attempt takes; the minute timer uses a thread
// of its own instead.
bool TServerMainform::Cloud_Server_Reachable() const { return Reachable(Get_Cloud_Server(), CloudServerPort()); }

void TServerMainform::Timer1Timer() {
  // A check still waiting for its time-out is not doubled.
  if (fCloudCheckRunning) return;
  fCloudCheckRunning = true;
  QPointer<TServerMainform> self(this);
  // Host and port are read here, so the worker gets plain copies and does not touch the window for
  // them.
  const QString host = Get_Cloud_Server();
  const quint16 port = CloudServerPort();
  QThread* worker = QThread::create([self, host, port] {
    const bool reachable = Reachable(host, port);
    if (!self) return;
    QMetaObject::invokeMethod(self, [self, reachable] {
      if (!self) return;
      // Set and cleared on the window's thread only, so the flag needs no lock. It is cleared
      // before the signal, so a receiver can start the next check.
      self->fCloudCheckRunning = false;
      if (!reachable) self->PopulateInfoMemo("Server Not Connected");
      emit self->CloudCheckDone(reachable);
    }, Qt::QueuedConnection);
  });
  // The thread object has no parent and deletes itself once it has finished.
  connect(worker, &QThread::finished, worker, &QObject::deleteLater);
  worker->start();
}

// Sends one ping and arms the timer for the next. The socket is closed and bound afresh each time,
// so a failure in one round does not carry over to the following one.
void TServerMainform::IamAServerTimer() {
  IamAServer->stop();
  if (IdUDPServer_Client->state() != QAbstractSocket::UnconnectedState) IdUDPServer_Client->close();
  static const QByteArray ping("app_server_ping");
  // Port 0 lets the system choose a free one. If the bind fails nothing is sent, and a send counts
  // only when all 15 bytes of the ping went out; otherwise the socket is closed and the next round
  // tries again without a message.
  if (!IdUDPServer_Client->bind(QHostAddress::AnyIPv4, 0) ||
      IdUDPServer_Client->writeDatagram(ping, fBroadcastTarget, fBroadcastPort) != ping.size())
    IdUDPServer_Client->close();
  IamAServer->start();
}

void TServerMainform::Button7Click() {
  if (IdUDPServer_Client->state() != QAbstractSocket::UnconnectedState) IdUDPServer_Client->close();
  // Works whatever the check box says and does not change the setting. The first ping leaves two
  // seconds later, and as the timer is armed again after each one, a single click keeps the
  // broadcast going.
  IamAServer->start();
  platform::ShowMessage("Server is broadcasting, go to client and select : Find my server");
}

void TServerMainform::Button1Click() {
  // The result is not looked at: the window closes even when the log could not be written.
  Save_Log();
  close();
}

void TServerMainform::Button5Click() { Upload_POS_Transaction(Edit1->text()); }

// The file name carries day and time to the second, so two logs saved within the same second share
// one name. A failed write gives false and no message.
bool TServerMainform::Save_Log() {
  const QString name =
      LogFolder() + "QWS_LogFile_" + platform::Clock::Now().toString("ddMMyyyy_HHmmss") + ".txt";
  try {
    QDir().mkpath(LogFolder());
    platform::WriteFileWhole(name, (infoMemo->toPlainText() + "\n").toUtf8());
    return true;
  } catch (const platform::Exception&) {
    return false;
  }
}

// Extracts the sale into a file in the temp folder and passes that file on. When nothing was
// extracted, or no file came of it, the upload ends here without sending.
void TServerMainform::Upload_POS_Transaction(const QString& pGUID) {
  // The time alone can name the file of a relay still in flight.
  const QString file = TempFolder() + "Tabel_" + platform::Clock::Now().toString("HHmmsszzz") + '_' +
                       QUuid::createUuid().toString(QUuid::Id128).left(12) + ".csv";
  try {
    // An instance of its own, apart from those that serve clients, with its log lines going to the
    // memo.
    TServerMethods1 methods([this](const QString& line) { PopulateInfoMemo(line); });
    methods.DataModuleCreate();
    if (!methods.Extract_POS_Transaction(file, pGUID) || !QFileInfo::exists(file)) return;
  } catch (const platform::Exception& e) {
    platform::MessageDlg(e.Message(), platform::MsgType::Error, platform::mbOK);
    return;
  }
  PopulateInfoMemo("Send: T-" + pGUID);
  Send_POS_Transaction(file, pGUID);
}

void TServerMainform::Send_POS_Transaction(const QString& pFile, const QString& pGUID) {
  // The pointer doubles as the busy sign: it is set from here until Send_POS_Transaction_Done, and
  // a second sale is turned away in between, not queued.
  if (fManageCon_Send_POSData) {
    PopulateInfoMemo("A sale is still being sent to the cloud service; " + QFileInfo(pFile).fileName() +
                     " was not sent (it stays in temp/).");
    return;
  }
  // The cloud files the sale under the store's own warehouse id.
  try {
    TServerMethods1 methods([this](const QString& line) { PopulateInfoMemo(line); });
    methods.DataModuleCreate();
    // Read before the connection object is made, so a failure here leaves nothing to clear up and
    // the next sale is not held back.
    gWarehouseID = methods.GetWarehouseID();
  } catch (const platform::Exception& e) {
    PopulateInfoMemo("The sale was not sent to the cloud service: " + e.Message());
    return;
  }
  try {
    // If the constructor throws, the assignment does not happen and the pointer stays null, so a
    // later upload can try again.
    fManageCon_Send_POSData = new TManageConnection(QStringLiteral("10004"), QStringLiteral("1.0.0.1"), this);
  } catch (const platform::Exception& e) {
    PopulateInfoMemo("The sale was not sent to the cloud service: " + e.Message());
    return;
  }
  // The address, the flags and the whole request have to be filled in before makeServerConnection
  // below, which starts the transfer with them.
  fManageCon_Send_POSData->setServerConnection_IP(Get_Cloud_Server());
  fManageCon_Send_POSData->setServerConnection_Port(CloudServerPort());
  fManageCon_Send_POSData->fFileCleanup = false;
  fManageCon_Send_POSData->fShowUserMessage = true;
  RDataRequest& request = fManageCon_Send_POSData->fThreadType;
  request.RQType = tcWH_DataUpload;
  request.SyncInfo.file_Name = pFile;
  request.SyncInfo.syncType = QStringLiteral("pos tran");
  request.SyncInfo.syncID = gWarehouseID;
  // A new id for each sending, so sending the same sale twice gives two different ones; the sale
  // itself is named by syncData.
  request.SyncInfo.syncGUID = QUuid::createUuid().toString(QUuid::WithBraces);
  request.SyncInfo.Status = QStringLiteral("offline");
  request.SyncInfo.syncData = pGUID;
  fManageCon_Send_POSData->makeServerConnection(fSyncThread_Send_POSData, this, &TServerMainform::Send_POS_Transaction_Done);
}

// The end of a sending, good or bad. Sender may be null, and then there is no text to report.
void TServerMainform::Send_POS_Transaction_Done(TLoadThread* Sender) {
  QString text;
  if (fManageCon_Send_POSData) fManageCon_Send_POSData->fShowUserMessage = false;
  // Copied before the connection is let go, so the message does not depend on how long Sender
  // lives.
  if (Sender) text = Sender->GetErrorMessage();
  // Put off to the event loop, so code of the connection that is still running further up the
  // stack can finish first.
  if (fManageCon_Send_POSData) fManageCon_Send_POSData->deleteLater();
  // Cleared at once, without waiting for the deletion, so the next sale can be sent straight away.
  fManageCon_Send_POSData = nullptr;
  if (!text.trimmed().isEmpty()) AddPlainLine(text);
}

}  // namespace localserver
