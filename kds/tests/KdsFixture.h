#pragma once
// A kitchen display in a program folder of its own, with a board that records the blocks it is given.
#include <QtCore/QDir>
#include <QtNetwork/QTcpSocket>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "kds/MainU.h"
#include "testsupport/ScriptedDialogs.h"
#include "testsupport/TestEnv.h"

namespace kdstest {

struct RecordingBoard : kds::IOrderBoard {
  struct Block {
    QString product, fileName, json;
    int high;
  };
  std::vector<Block> blocks;
  void AddOrderBlock(const std::vector<kds::ROrder_Details>& orders, int high, const QString& json,
                     const QString& fileName) override {
    blocks.push_back({orders.front().Product, fileName, json, high});
  }
};

inline QString Line(const QString& product, bool bill = false) {
  return QString(R"({"customerbill":"%1","orderno":"TABLE NO: 7","tableno":"7","servedby":"SERVED BY: Ann",)"
                 R"("orderdate":"05/03/2026 NEW","status":  "new","instruction":"please prepare","resend":"false",)"
                 R"("cancel":"false","order_items":[{"name":"%2","quantity":"1"}]})")
      .arg(bill ? "yes" : "no", product);
}

inline bool WaitFor(const std::function<bool()>& done, int ms = 5000) {
  for (int i = 0; i < ms / 10 && !done(); ++i) QTest::qWait(10);
  return done();
}

class KdsTest : public testsupport::ProgramFolderTest {
protected:
  void SetUp() override { Home.WriteFile("files/kds.ini", "[General]\nIP_This_Port=0\nFont=20\nOrderWidth=270\n"); }
  // The display as it starts, its server listening on a free port.
  std::unique_ptr<kds::TfrmMain> Start() {
    auto form = std::make_unique<kds::TfrmMain>(&Board);
    form->StartUp.stop();
    return form;
  }
  std::unique_ptr<kds::TfrmMain> Started() {
    auto form = std::make_unique<kds::TfrmMain>(&Board);
    form->StartUp.stop();
    form->StartServer();
    EXPECT_TRUE(form->Receiver->IsListening());
    return form;
  }
  QStringList Files(const QString& folder) {
    return QDir(Home.Path("files/" + folder)).entryList(QDir::Files, QDir::Name);
  }
  // Sends raw bytes on one connection and closes it.
  void Send(quint16 port, const QByteArray& bytes) {
    QTcpSocket s;
    s.connectToHost("127.0.0.1", port);
    ASSERT_TRUE(s.waitForConnected(3000));
    s.write(bytes);
    s.waitForBytesWritten(3000);
    QTest::qWait(100);
    s.disconnectFromHost();
  }
  RecordingBoard Board;
  testsupport::ScopedDialogs Dialogs;
};

}  // namespace kdstest
