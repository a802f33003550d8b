#pragma once
// The local server's main window: its running log, the settings it reads and writes, the discovery
// broadcast, the cloud reachability check, the relay of one sale to the cloud service, and the print
// queue and label printer of the print methods.

#include <QtCore/QDateTime>
#include <QtCore/QPointer>
#include <QtNetwork/QHostAddress>

#include <array>
#include <memory>
#include <optional>

#include "localserver/PrintQueue.h"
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

  // ---- The print queue and the label printer (ServerMainPrint.cpp) ----
  // Queue an order or a receipt in the first free slot. Empty when queued; otherwise why it was not
  // (a full queue, no printing library), which is logged: the caller prints it another way. Safe from
  // any thread.
  QString PrintOrders(const QString& pPassword, bool PreviewFlag, bool ResendFlag, bool ResendFlag_Cancel,
                      const QString& pPrinter, const QString& pServerTableNum, const QString& pGet_POS_Location,
                      const QString& pServerName, double pTableTime, double pTableDate, int popentable_ID_Var,
                      int pRow, int pPatron, const std::optional<QByteArray>& Stream_Order_Box,
                      const std::optional<QByteArray>& Stream_Confirmed_Box);
  QString PrintReceipts(bool PreviewFlag, const QString& pClientName, const QString& pSlipAddress,
                        const QString& pClientAddress, const QString& pInvoiceDate, const QString& pOrderItems,
                        const QString& pTotals, const QString& pSummary);
  // Prints the labels of the JSON text at once with the single label file on the label printer. Empty
  // when printed; otherwise what went wrong (also logged). Safe from any thread.
  QString PrintLabels(const QString& pJsonString);
  // The "Warehouse" settings, read at each call.
  QString GetLabelPrinter() const;
  QString GetCurrentLabel() const;
  QString Get_Label_File() const;
  QString Get_Label_List_File() const;
  // The menu entries of the labels and the label printer.
  void AddSingleLabelClick();
  void AddLabelListClick();
  void AddPrinterClick();
  void TestPrintClick();
  void TestPrintDBClick();
  // Each member of a printInfo entry as its name and value in JSON notation, joined by ":".
  void Show_Print_Info(const QList<std::pair<QString, QString>>& pMembers);
  // A copy of one slot, taken under the queue's lock.
  RPrint_Order Print_Order(int pPos) const;
  // Held by whoever is inside the printing library; tests hold it to keep a job from ending.
  std::mutex& PrintLibraryLock() { return fPrintworks.Lock(); }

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
  // Under fPrintQueueLock: every read and change of a slot.
  std::array<RPrint_Order, kPrintSlots> gPrint_Order;
  // Where the discovery datagram goes: the LAN's broadcast address (tests send it to loopback).
  QHostAddress fBroadcastTarget = QHostAddress::Broadcast;
  quint16 fBroadcastPort = 5321;

signals:
  // A reachability check has ended (tests wait for it).
  void CloudCheckDone(bool reachable);
  // A print job's thread started, and its completion handler ran.
  void PrintJobStarted(int pPos);
  void PrintJobDone(int pPos);

protected:
  void FormShow() override;

private:
  void Send_POS_Transaction_Done(TLoadThread* Sender);
  void Print_Thread_Done(TPrint_Thread* Sender);
  // Starts the queue timer unless it runs (a steady stream of jobs must not hold the next one back).
  void StartPrintTimer();
  // Queues a filled slot; the text of PrintOrders.
  QString QueueJob(RPrint_Order job);
  // Print_db_Labels under the library's lock; empty or what went wrong.
  QString CallLabels(const QString& pPrinter, const QString& pLabelFile, const QString& pJsonString);
  void TestPrint(bool pDB);
  void SetLabelSetting(const QString& key, const QString& value);
  QPointer<TServerContainer1> fContainer;
  mutable QMutex fPrintQueueLock;
  TPrintworksLibrary fPrintworks;
  QPointer<TPrint_Thread> fPrintThread;
  bool fPrintQueueMade = false;
  bool fCloudCheckRunning = false;
};

}  // namespace localserver
