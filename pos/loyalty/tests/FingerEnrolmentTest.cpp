// Enrolling a client's finger from the customer loyalty screen through a stand-in of the enrolment
// program (a shell script that writes the templates and reports over the local socket, as Touchprint
// does), and identifying the client by that finger through the reader simulator.
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtNetwork/QLocalSocket>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <gtest/gtest.h>

#include "pos/devices/Fingerprint.h"
#include "pos/loyalty/tests/LoyaltyFixture.h"
#include "pos/staff/FingerEnrolment.h"
#include "testsupport/ScopedEnv.h"
#include "testsupport/TestEnv.h"

namespace {

// The enrolment program's stand-in. Its mode: "ok" reports with its token, "badtoken" with another one,
// "leak" reports nothing and leaves its token and socket where a test can play a peer with them.
constexpr const char* kTouchprint = R"(#!/bin/sh
n=4242
printf '%s' "$*" > "$FAKE_TP_LOG"
printf 'finger-%s' "$1" > "$QUELTO_ENROL_FOLDER/${n}_1.tmp"
printf 'second' > "$QUELTO_ENROL_FOLDER/${n}_2.tmp"
case "$FAKE_TP_MODE" in
  leak) printf '%s\n%s\n%s' "$QUELTO_ENROL_TOKEN" "$QUELTO_RECEIVER" "$$" > "$FAKE_TP_LEAK"; exit 0;;
  badtoken) token=wrong;;
  *) token=$QUELTO_ENROL_TOKEN;;
esac
exec socat - "UNIX-CONNECT:$QUELTO_RECEIVER" <<EOF
{"sender": $$, "number": $n, "token": "$token"}
EOF
)";

// Puts the shell script where the form looks for the enrolment program, then opens the form on a
// client who is already found. The tests choose the script's behaviour through FAKE_TP_MODE before
// they click the enrol button, since the script reads it when it starts.
class FingerEnrolmentTest : public loyaltytest::LoyaltyTest {
protected:
  void SetUp() override {
    LoyaltyTest::SetUp();
    QFile script(TfrmCustomerLoyalty::TouchprintProgram());
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(kTouchprint);
    script.close();
    // The form starts this file as a program, so it needs the execute permission.
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    MainForm->Use_Client_FingerPrint = true;
    Ann = Client("Ann", "Bee", "0821234567");
    Commit();
    Form = std::make_unique<TfrmCustomerLoyalty>();
    // Set before show(), because showing the form performs the search; the assertion below
    // confirms that it ended on Ann.
    Form->fSearchDetail = "0821234567";
    Form->show();
    ASSERT_EQ(Form->fClientID, Ann);
  }
  void TearDown() override {
    // The form goes first, while the database and the main form it works with still exist.
    Form.reset();
    LoyaltyTest::TearDown();
  }
  // Counts rows of the type 'client' only, so a staff finger with the same number would not be
  // mistaken for one of Ann's.
  int Fingers() { return Value("select count(*) from USER_FINGER where UF_USERID = ? and UF_TYPE = 'client'", {Ann}).toInt(); }
  // Polls in steps of 10 ms, at most 300 times for the default 3000 ms. qWait keeps the event loop
  // turning, which the form needs to receive the socket message; a plain sleep would hold it up.
  // The last call of done() decides the result.
  bool WaitFor(const std::function<bool()>& done, int ms = 3000) {
    for (int i = 0; i < ms / 10 && !done(); ++i) QTest::qWait(10);
    return done();
  }
  int Ann = 0;
  std::unique_ptr<TfrmCustomerLoyalty> Form;
};

TEST_F(FingerEnrolmentTest, TheStartedProgramsTemplatesAreStoredAndTheFingerFindsTheClient) {
  // A numbered file another program left in the program's temp folder is never read.
  QDir().mkpath(Home.Path("temp"));
  // Carries the same number, 4242, that the script reports, so only the folder tells the two files
  // apart.
  QFile planted(Home.Path("temp/4242_1.tmp"));
  ASSERT_TRUE(planted.open(QIODevice::WriteOnly));
  planted.write("planted");
  planted.close();
  ScopedEnv mode("FAKE_TP_MODE", "ok");
  ScopedEnv log("FAKE_TP_LOG", Home.Path("touchprint.log").toUtf8());
  Form->AdvGlowButton3Click();
  EXPECT_TRUE(Form->fEnrollFinger);
  const QString folder = Form->Enrolment()->Folder();
  // The folder made for this enrolment must give its group no read access and other users neither
  // read nor execute access.
  EXPECT_EQ(QFile(folder).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeOther), 0);
  // Two rows, as the script writes a _1 and a _2 template under its number.
  ASSERT_TRUE(WaitFor([&] { return Fingers() == 2; }));
  EXPECT_FALSE(Form->fEnrollFinger);
  // The script builds the first template from its argument, so this text proves both that the
  // client's name was handed over and that the template came from the enrolment folder, not from
  // the planted file.
  EXPECT_EQ(Value("select UF_TEMPLATE from USER_FINGER where UF_USERID = ? and UF_FINGER_ID = 1", {Ann}).toByteArray(),
            "finger-Ann Bee");
  EXPECT_TRUE(Value("select UF_ACTIVE from USER_FINGER where UF_USERID = ? and UF_FINGER_ID = 1", {Ann}).toBool());
  QFile argument(Home.Path("touchprint.log"));
  ASSERT_TRUE(argument.open(QIODevice::ReadOnly));
  EXPECT_EQ(argument.readAll(), "Ann Bee");
  // The planted file is still there, while the template that was read has been removed from the
  // enrolment folder.
  EXPECT_TRUE(QFile::exists(Home.Path("temp/4242_1.tmp")));
  EXPECT_FALSE(QFile::exists(folder + "/4242_1.tmp"));

  // "Access": the reader identifies the client by the stored finger.
  platform::Registry().WriteString("CReg", devices::kFingerprintDriverValue, testsupport::SimLibrary("quelto_fingerprint_sim"));
  // The simulated reader presents the same bytes that were stored as template 1, which is what
  // makes the match.
  ScopedEnv finger("QUELTO_FINGER_SIM_FINGER", "finger-Ann Bee");
  // A number that belongs to nobody and an id of -1 wipe out the earlier search, so Ann can come
  // back only through the finger.
  Form->EDTCELL->setText("0899999999");
  Form->fClientID = -1;
  Form->btFingerAccessClick();
  EXPECT_EQ(Form->gClient_UserID, Ann);
  EXPECT_EQ(Form->EDTCELL->text(), "");
  // Unlike gClient_UserID, which is checked straight after the click, fClientID is given time to
  // follow through the event loop.
  ASSERT_TRUE(WaitFor([&] { return Form->fClientID == Ann; }));
}

TEST_F(FingerEnrolmentTest, AMessageWithAnotherTokenIsIgnored) {
  ScopedEnv mode("FAKE_TP_MODE", "badtoken");
  ScopedEnv log("FAKE_TP_LOG", Home.Path("touchprint.log").toUtf8());
  Form->AdvGlowButton3Click();
  // There is no event to wait for when a message is ignored, so the test gives it a fixed time.
  // fEnrollFinger staying true shows that the form still waits for the right message.
  QTest::qWait(400);
  EXPECT_EQ(Fingers(), 0);
  EXPECT_TRUE(Form->fEnrollFinger);
}

TEST_F(FingerEnrolmentTest, AnotherProcessWithTheTokenIsNotTheStartedProgram) {
  const QString leak = Home.Path("leak.txt");
  ScopedEnv mode("FAKE_TP_MODE", "leak");
  ScopedEnv leakEnv("FAKE_TP_LEAK", leak.toUtf8());
  ScopedEnv log("FAKE_TP_LOG", Home.Path("touchprint.log").toUtf8());
  Form->AdvGlowButton3Click();
  // In this mode the script reports nothing and exits, leaving the token, the socket name and its
  // process id in the file, one per line.
  ASSERT_TRUE(WaitFor([&] { return QFile(leak).size() > 0; }));
  // The file may have a size before it is complete; the short pause lets the script finish
  // writing.
  QTest::qWait(50);
  QFile f(leak);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QStringList parts = QString::fromUtf8(f.readAll()).split('\n');
  ASSERT_EQ(parts.size(), 3);
  QLocalSocket peer;
  peer.connectToServer(parts[1]);
  ASSERT_TRUE(peer.waitForConnected(2000));
  // Token, number and sender id are all the ones the form expects. Only the process at the other
  // end of the socket differs, since the test itself is connected, and that alone must be enough
  // to ignore the message.
  const QJsonObject message{{"sender", parts[2].toLongLong()}, {"number", 4242}, {"token", parts[0]}};
  peer.write(QJsonDocument(message).toJson(QJsonDocument::Compact) + "\n");
  peer.flush();
  QTest::qWait(300);
  EXPECT_EQ(Fingers(), 0);
  EXPECT_TRUE(Form->fEnrollFinger);
}

TEST_F(FingerEnrolmentTest, EnrolmentNeedsTheProgramTheOptionAndAClient) {
  const struct {
    const char* message;
    std::function<void(TfrmCustomerLoyalty&)> setUp;
  } cases[] = {
      {"Search or add a client", [](TfrmCustomerLoyalty& f) { f.fClientID = 0; }},
      {"Use program options to activate Biometric Finger Enrollment",
       [](TfrmCustomerLoyalty&) { MainForm->Use_Client_FingerPrint = false; }},
      {"Enrollment application was not found. Use patchrun to resolve this issue",
       [](TfrmCustomerLoyalty&) { QFile::remove(TfrmCustomerLoyalty::TouchprintProgram()); }},
  };
  // The rows build on each other, as nothing is restored between them. The option message appears
  // while the client is still missing, and the program message while both are, so the form checks
  // the program first, then the option, then the client.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    c.setUp(*Form);
    // Announced before the click, since the message comes up during it.
    Dialogs->ExpectMessage(c.message);
    Form->AdvGlowButton3Click();
    EXPECT_FALSE(Form->fEnrollFinger);
  }
}

TEST_F(FingerEnrolmentTest, TemplatesInAFolderOthersCanReadAreRefused) {
  QDir().mkpath(Home.Path("open"));
  // Read and execute for others is the one thing out of order here; the template itself is present
  // under the number asked for, 7.
  QFile::setPermissions(Home.Path("open"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                                               QFile::ExeOther);
  QFile t(Home.Path("open/7_1.tmp"));
  ASSERT_TRUE(t.open(QIODevice::WriteOnly));
  t.write("x");
  t.close();
  EXPECT_THROW(enrolment::TouchprintFinger(Home.Path("open"), 7, Ann, "client"), platform::Exception);
  EXPECT_EQ(Fingers(), 0);
}

}  // namespace
