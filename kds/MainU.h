#pragma once
// QueltoKDS, the kitchen display: receives the till's kitchen orders and customer bills, keeps each as an
// order file until it is done (also across a restart), shows them on the order board, and forwards a
// completed order to up to three more displays. Settings in files/kds.ini of its program folder.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QTimer>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <array>
#include <memory>
#include <vector>

#include "kds/OrderMessage.h"
#include "kds/OrderReceiver.h"
#include "platform/Form.h"

namespace kds {

// Where parsed orders go: the order board builds a block of each.
class IOrderBoard {
public:
  virtual ~IOrderBoard() = default;
  virtual void AddOrderBlock(const std::vector<ROrder_Details>& pOrders, int pHigh, const QString& pJson,
                             const QString& pJsonFileName) = 0;
};

class TfrmMain : public platform::Form {
  Q_OBJECT
public:
  // `board`: where the orders read at start and later go.
  explicit TfrmMain(IOrderBoard* board = nullptr, QWidget* owner = nullptr);
  ~TfrmMain() override;

  // The folders and files below the program folder.
  QString gFile_Path, gIncomming, gActive, gCompleted, gSettings_File;
  std::vector<ROrder_Details> gOrderList;
  // Receives the parsed orders; until the order board is built, the window says it is not available.
  IOrderBoard* Board = nullptr;

  QLabel* ClockLabel;
  QLabel* BoardLabel;
  QPushButton *StartButton, *TestButton, *SettingsButton;
  QTimer StartUp, tmStartServer, tmReadFiles, tmDateAndTime;
  TOrderReceiver* Receiver = nullptr;

  void FormCreate();
  // Parses one message, hands it to the board and says whether it was a customer bill ("customerbill").
  bool ReadJsonFile(const QString& pJson, const QString& pJsonFileName, QString& pType);
  void LoadOrderFolder(const QString& pBase, const QString& pFolder);
  void tmReadFilesTimer();
  void StartServer();
  // The main window's Test: the sample order on the board.
  void TestClick();
  void SettingsClick();

  // Completion notices: the order's text to target n (1 to 3), one at a time per target and in order.
  void SendCompletedOrder(int n, const QString& pText);
  void SendCompletedOrder1(const QString& t) { SendCompletedOrder(1, t); }
  void SendCompletedOrder2(const QString& t) { SendCompletedOrder(2, t); }
  void SendCompletedOrder3(const QString& t) { SendCompletedOrder(3, t); }
  bool SendRunning(int n) const { return fTargets[size_t(n - 1)].running; }

  // files/kds.ini, section "General".
  QString Read_This_Port() const;
  void Write_This_Port(const QString& pPort);
  QString ReadFont() const;
  void WriteFont(const QString& pFont);
  QString ReadOrderWidth() const;
  void WriteOrderWidth(const QString& pWidth);
  QString Read_IP(int pNo) const;
  void Write_IP(int pNo, const QString& pID);
  QString Read_Port(int pNo) const;
  void Write_Port(int pNo, const QString& pPort);
  // The addresses orders are taken from ("Accept_From", separated by commas); empty: any sender.
  QStringList Read_Accept_From() const;

protected:
  void FormClose() override;

private:
  struct RTarget {
    bool running = false;
    QStringList queue;
  };
  void StartSend(int n);
  QString Read(const QString& key, const QString& def) const;
  void Write(const QString& key, const QString& value);
  std::array<RTarget, 3> fTargets;
};

}  // namespace kds
