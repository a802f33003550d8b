#pragma once
// The local server's main window: its running log, the settings it reads and writes, the discovery
// broadcast, the cloud reachability check and the relay of one sale to the cloud service.

#include <QtCore/QDateTime>
#include <QtCore/QPointer>
#include <QtNetwork/QHostAddress>

#include <memory>

#include "platform/Form.h"

class QCheckBox;
class QLineEdit;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QUdpSocket;
class TLoadThread;
class TManageConnection;

namespace localserver {

class TServerContainer1;

class TServerMainform : public platform::Form {
  Q_OBJECT
public:
  // Lines the log keeps; older ones go (the program runs for months).
  static constexpr int kMaxLogLines = 20000;

  explicit TServerMainform(QWidget* parent = nullptr);
  ~TServerMainform() override;

  // Makes the import folder.
  void FormCreate();
  // The container whose server this window hosts (it is freed with the window).
  void SetContainer(TServerContainer1* container);

  // Appends the text, its time stamp and an empty line. Safe from any thread: other threads' lines are
  // queued to the window's thread.
  void PopulateInfoMemo(const QString& text);
  // One line without a time stamp.
  void AddPlainLine(const QString& text);
  QString GetExePath() const;
  QString GetCurrentDBPath() const;
  QString Get_Cloud_Server() const;
  bool Get_Broadcast_Setting() const;
  void Set_Broadcast_Setting(bool on);
  static QString Get_Local_IP();
  // Opens a TCP connection to the cloud host and closes it; true when it connected. Blocks: runs off the
  // window's thread (Timer1Timer).
  bool Cloud_Server_Reachable() const;
  void Upload_POS_Transaction(const QString& pGUID);
  void Send_POS_Transaction(const QString& pFile, const QString& pGUID);
  // Writes log/QWS_LogFile_DDMMYYYY_HHMMSS.txt; false when it could not.
  bool Save_Log();

  // Timer jobs.
  void Timer1Timer();
  void IamAServerTimer();
  void tmPrintOrdersTimer();
  void Button7Click();
  void Button1Click();
  void Button5Click();

  QPlainTextEdit* infoMemo;
  QPushButton* Button1;
  QPushButton* Button5;
  QLineEdit* Edit1;
  QPushButton* Button7;
  QCheckBox* cbIpBroadcast;
  QPushButton* Button2;
  QPushButton* Button3;
  QPushButton* Button4;
  QMenuBar* MainMenu1;
  QUdpSocket* IdUDPServer_Client;
  QTimer* tmPrintOrders;
  QTimer* Timer1;
  QTimer* IamAServer;

  QString gWarehouseID;
  QDateTime gLastUpdated;
  QString fLabelFile;
  QPointer<TManageConnection> fManageCon_Send_POSData;
  QPointer<TLoadThread> fSyncThread_Send_POSData;
  // Where the discovery datagram goes: the LAN's broadcast address (tests send it to loopback).
  QHostAddress fBroadcastTarget = QHostAddress::Broadcast;
  quint16 fBroadcastPort = 5321;

signals:
  // A reachability check has ended (tests wait for it).
  void CloudCheckDone(bool reachable);

protected:
  void FormShow() override;

private:
  void Send_POS_Transaction_Done(TLoadThread* Sender);
  void NotYetAvailable(const QString& what);
  TServerContainer1* fContainer = nullptr;
  bool fCloudCheckRunning = false;
};

}  // namespace localserver
