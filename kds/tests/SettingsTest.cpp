// The display's settings in files/kds.ini and its settings form.
#include <QtCore/QCoreApplication>
#include <QtGui/QScreen>

#include <QtNetwork/QTcpServer>

#include "kds/SettingsU.h"
#include "kds/tests/KdsFixture.h"
#include "testsupport/LayoutCheck.h"

namespace {

using namespace kdstest;

// kds.ini is written before Start(), so each row tests what a newly started display reads. A key
// that is absent and a value that is no number can differ: without Font the answer is 22, with
// Font=abc it is 20, while the width gives 270 both ways.
TEST_F(KdsTest, SettingsAndTheirDefaults) {
  struct Case {
    const char* ini;
    const char* font;
    const char* width;
    const char* port;
  };
  const Case cases[] = {
      {"Font=abc\nOrderWidth=x\n", "20", "270", "209"},
      {"", "22", "270", "209"},
      {"Font= 18 \nOrderWidth=300\nIP_This_Port=9209\n", "18", "300", "9209"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ini);
    Home.WriteFile("files/kds.ini", QString("[General]\n") + c.ini);
    auto kds = Start();
    EXPECT_EQ(kds->ReadFont(), c.font);
    EXPECT_EQ(kds->ReadOrderWidth(), c.width);
    EXPECT_EQ(kds->Read_This_Port(), c.port);
  }
  // A display started without kds.ini writes its three defaults.
  QFile::remove(Home.Path("files/kds.ini"));
  // Counting the equals signs counts the written keys. The font of such a fresh file is 20, not
  // the 22 of a file that lacks the key.
  auto fresh = Start();
  EXPECT_EQ(Home.ReadFile("files/kds.ini").count('='), 3);
  EXPECT_EQ(fresh->ReadFont(), "20");
}

// One bad field must not hold back the others: the font "x" brings the message, yet width,
// address, port and sender list from the same click are stored. Blanks around a value are dropped,
// so " 320 " is read back as "320".
TEST_F(KdsTest, OkSavesWhatItCanAndSaysWhatIsNoNumber) {
  auto kds = Start();
  kds::TfrmSettings form(kds.get());
  form.show();
  form.edtFont->setText("x");
  form.edtOrderWidth->setText(" 320 ");
  form.Edit3->setText("10.0.0.9");
  form.Edit4->setText("9100");
  form.edtThisPort->setText("9209");
  form.edtAcceptFrom->setText(" 10.0.0.21,10.0.0.22 ");
  // The message is announced before the click that raises it.
  Dialogs->ExpectMessage("Only enter integer values");
  form.OkClick();
  EXPECT_EQ(kds->Read_Accept_From(), (QStringList{"10.0.0.21", "10.0.0.22"}));
  // 20 is also what ReadFont answers for text that is no number, so this shows that "x" does not
  // come back.
  EXPECT_EQ(kds->ReadFont(), "20");
  EXPECT_EQ(kds->ReadOrderWidth(), "320");
  EXPECT_EQ(kds->Read_IP(3), "10.0.0.9");
  EXPECT_EQ(kds->Read_Port(3), "9100");
  EXPECT_EQ(kds->Read_Port(2), "");
  EXPECT_EQ(kds->Read_This_Port(), "9209");
  // A second form proves that the values come from the settings and not from the first form's
  // fields. The sender list was typed without a blank after the comma and is shown with one.
  kds::TfrmSettings again(kds.get());
  again.show();
  EXPECT_EQ(again.Edit4->text(), "9100");
  EXPECT_EQ(again.Edit2->text(), "");
  EXPECT_EQ(again.edtAcceptFrom->text(), "10.0.0.21, 10.0.0.22");
}

// The incoming file must survive: it is an order the scan has not taken up yet.
TEST_F(KdsTest, FileCleanupEmptiesTheActiveAndCompletedOrders) {
  auto kds = Start();
  Home.WriteFile("files/kds active/1.json", "a");
  Home.WriteFile("files/kds completed/2.json", "b");
  Home.WriteFile("files/kds incoming/3.json", "c");
  kds::TfrmSettings form(kds.get());
  form.FileCleanupClick();
  EXPECT_TRUE(Files("kds active").isEmpty());
  EXPECT_TRUE(Files("kds completed").isEmpty());
  EXPECT_EQ(Files("kds incoming"), QStringList{"3.json"});
}

// The second call comes while the first send still runs and has to be dropped, so the listening
// socket may receive one message only.
TEST_F(KdsTest, TestSendsTheSampleOnceWhileASendIsUnderWay) {
  QTcpServer next;
  ASSERT_TRUE(next.listen(QHostAddress::LocalHost));
  QList<QByteArray> got;
  QObject::connect(&next, &QTcpServer::newConnection, [&] {
    while (QTcpSocket* s = next.nextPendingConnection()) QObject::connect(s, &QTcpSocket::readyRead, [&, s] { got << s->readAll(); });
  });
  auto kds = Start();
  kds::TfrmSettings form(kds.get());
  form.edt_IP->setText(" 127.0.0.1 ");
  form.edtPort->setText(QString::number(next.serverPort()));
  form.SendTestOrder(1);
  form.SendTestOrder(1);
  // Waiting for the data alone is not enough. The running flag must have fallen too, or the last
  // SendTestOrder below would be dropped before it looked at the port.
  ASSERT_TRUE(WaitFor([&] { return !got.isEmpty() && !form.f_KDS_Orders_Thread_Running; }));
  // Gives a wrongly sent second message time to arrive before the count.
  QTest::qWait(200);
  ASSERT_EQ(got.size(), 1);
  EXPECT_TRUE(got[0].contains("\"orderno\":2216"));
  form.edtPort->setText("x");
  Dialogs->ExpectMessage("is no number");
  form.SendTestOrder(1);
  // A send that fails on its port must clear the flag, otherwise no further test order could be
  // sent from this form.
  EXPECT_FALSE(form.f_KDS_Orders_Thread_Running);
}

TEST_F(KdsTest, TheSettingsFormFitsEveryDisplay) {
  auto kds = Start();
  for (const QSize& size : testsupport::TillDisplays()) {
    SCOPED_TRACE(testsupport::SizeName(size).toStdString());
    QScreen* screen = testsupport::TillScreen(size);
    ASSERT_NE(screen, nullptr);
    kds::TfrmSettings form(kds.get());
    form.setScreen(screen);
    form.show();
    // Lets the pending show and layout events run, so that Fits measures the final geometry.
    QCoreApplication::processEvents();
    EXPECT_TRUE(testsupport::Fits(form));
    if (size == QSize(1024, 768)) testsupport::Screenshot(form, "KDS-Settings-1024x768");
  }
}

}  // namespace

namespace {

using namespace kdstest;

// StartServer has two ways to fail here, a port that cannot be read and one that is in use. Both
// must be told in a message and leave the receiver not listening; the unreadable "2o9" (with a
// letter o) is not replaced by the default port.
TEST_F(KdsTest, APortThatIsNoNumberOrIsTakenIsSaid) {
  Home.WriteFile("files/kds.ini", "[General]\nIP_This_Port=2o9\n");
  auto kds = Start();
  Dialogs->ExpectMessage("The port \"2o9\" of files/kds.ini is no number");
  kds->StartServer();
  EXPECT_FALSE(kds->Receiver->IsListening());

  QTcpServer taken;
  // Listening without a port number lets the system pick a free one, which the display is then
  // told to use, so the clash does not depend on the machine.
  ASSERT_TRUE(taken.listen(QHostAddress::Any));
  kds->Write_This_Port(QString::number(taken.serverPort()));
  Dialogs->ExpectMessage("Unable to start server: Please check your port : " + QString::number(taken.serverPort()));
  kds->StartServer();
  EXPECT_FALSE(kds->Receiver->IsListening());
}

}  // namespace
