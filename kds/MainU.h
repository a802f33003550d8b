#pragma once
// QueltoKDS, the kitchen display: receives the till's kitchen orders and customer bills, keeps each as an
// order file until it is done (also across a restart), shows them on the order board, and forwards a
// completed order to up to three more displays. Settings in files/kds.ini of its program folder.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QTimer>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <array>
#include <map>
#include <memory>
#include <vector>

#include "kds/OrderBoard.h"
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

class TfrmMain : public platform::Form, public IOrderBoard {
  Q_OBJECT
public:
  // `board`: where the orders read at start and later go; none: this window's own order board.
  explicit TfrmMain(IOrderBoard* board = nullptr, QWidget* owner = nullptr);
  ~TfrmMain() override;

  // The folders and files below the program folder.
  QString gFile_Path, gIncomming, gActive, gCompleted, gSettings_File;
  std::vector<ROrder_Details> gOrderList;
  // Receives the parsed orders: this window unless another board was given.
  IOrderBoard* Board = nullptr;
  // The blocks on the board, their entries and the completions.
  TOrderBoard OrderBoard;

  // Header: logo, active order, completion notices, time and date.
  QLabel *Logo, *lbActiveOrderCaption, *lbActiveOrder, *lbNotice, *lbTime, *lbDate;
  QPushButton* btPlaceOrder;
  // The strip of blocks, scrolling sideways.
  QScrollArea* ScrollBox;
  QWidget* Strip;
  QHBoxLayout* StripLayout;
  // Side panel; a click on it shows or hides its buttons.
  QFrame* Panel1;
  QPushButton *StartButton, *btMon2, *TestButton, *SettingsButton, *CloseButton;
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

  // The board (IOrderBoard): builds the block of a parsed order.
  void AddOrderBlock(const std::vector<ROrder_Details>& pOrders, int pHigh, const QString& pJson,
                     const QString& pJsonFileName) override;
  // A click on a block makes it the active order.
  void myClick(QWidget* Sender);
  // A block (double click: filed away, no notice) or its Complete button (deleted, notice sent).
  void TestDblClick(QWidget* Sender);
  // Moves the window onto the work area of the last screen that is not the primary one.
  void btMon2Click();
  void Panel1Click();
  void tmDateAndTimeTimer();
  // The widget of a block on the board, by its name ("ord…").
  QWidget* BlockWidget(const QString& pName) const;
  // Says in the header that a completion could not go to an address.
  void ShowNotice(const QString& pText);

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
  // The tills orders are taken from besides this PC ("Accept_From", addresses separated by commas); empty:
  // this PC only. Written, it applies at once.
  QStringList Read_Accept_From() const;
  void Write_Accept_From(const QString& pAddresses);
  // "FullScreen" (yes or no, default no): the board covers the whole screen instead of opening maximised.
  bool Read_FullScreen() const;
  // Shows the board on its screen: maximised, or full screen as the settings say, so that every block and
  // its "Complete" lie inside the window whatever size it had.
  void ShowBoard();

protected:
  void FormClose() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  struct RTarget {
    bool running = false;
    QStringList queue;
  };
  void StartSend(int n);
  // Makes the widgets match the board's entries: gone blocks removed, new ones added at the right.
  void SyncBlocks();
  QWidget* BuildBlock(const ROrder_Box& entry);
  std::map<QString, QWidget*> fBlocks;
  QString Read(const QString& key, const QString& def) const;
  void Write(const QString& key, const QString& value);
  std::array<RTarget, 3> fTargets;
};

}  // namespace kds
