#pragma once
// A till and the fake cloud service on 127.0.0.1 over TLS with the test authority, for the sign-in, the
// check-in and the notifications: a store linked to the cloud ("WH-1"), the cloud's account ann@example.com
// with its key, the main form with the cloud link's senders installed, and this PC's machine id kept in the
// test's own settings file.
#include <QtCore/QFile>
#include <QtCore/QSysInfo>
#include <QtCore/QTimer>
#include <QtSql/QSqlQuery>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "platform/IniFile.h"
#include "pos/core/MainUnit.h"
#include "pos/fiscal/InvoiceNotify.h"
#include "pos/sync/CloudSignIn.h"
#include "pos/sync/VoskSignInU.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "shared/InstallationSecrets.h"
#include "shared/ServerProxyU.h"
#include "shared/uEncrypt.h"
#include "testsupport/FakeServerMethodPeer.h"
#include "testsupport/ScriptedDialogs.h"
#include "testsupport/SilentPort.h"
#include "testsupport/StoreDb.h"

namespace cloudtest {

inline const QString kUser = QStringLiteral("ann@example.com");
inline const QString kKey = QStringLiteral("k-1234");
inline const QString kRefused = QStringLiteral("Unable to authenticate User");
inline const QString kUnreachable = QStringLiteral("Please check your internet connection. Unable to reach the server.");

class TCloudMainForm : public TMainForm {
public:
  int ProgramOptions = 0;
  int ShowProgramOptionForm() override { return ++ProgramOptions, 0; }
  QStringList Opened;  // folders and pages handed to the desktop
  void ShellOpen(const QString& pUrl) override { Opened << pUrl; }

protected:
  void FormShow() override {}
};

class CloudTest : public testsupport::StoreDbTest {
protected:
  void SetUp() override {
    StoreDbTest::SetUp();
    MakeInstallationSecrets();
    Db->MainTransaction.StartTransaction();
    ExecSql(Db->QueltoDBConnection.Db(),
            "update YOURINFO set WAREHOUSE_SYNC_ID = 'WH-1', COMPANY = 'Corner Shop', SIGNEDIN = false "
            "where YOURKEY = 1");
    Db->MainTransaction.Commit();
    Db->MainTransaction.StartTransaction();
    NewPeer();
    Form = std::make_unique<TCloudMainForm>();
    MainForm = Form.get();
    Form->theApplocation = Home.Folder();
    Form->MachineIdFile = Home.Path("no-machine-id");
    fiscal::InstallNotifications();
  }
  void TearDown() override {
    if (Form) {
      EXPECT_TRUE(QTest::qWaitFor([this] { return Idle(); }, 30000));
      Form.reset();
    }
    MainForm = nullptr;
    Peer.reset();
    StoreDbTest::TearDown();
  }
  // A fresh cloud that knows ann's account, and the till pointed at it.
  void NewPeer() {
    Peer = testsupport::FakeCloudPeer(Certificates);
    Peer->RequireAccount(kUser, kKey);
    Peer->Reply("AuthMessage", {"-101;Welcome Ann"});
    Peer->Reply("ProviderDetails", {"ok", QJsonArray{QJsonObject{{"PROVIDER_ID", 77}}}});
    Peer->Reply("TerminalCheckIn", {"Checked in"});
    Peer->Reply("SendNotifications", {"-101;Sent"});
    PointAt(Peer->Port());
  }
  // Where files/settings.ini says the cloud is.
  void PointAt(quint16 port) {
    platform::IniFile ini(Home.Path("files/settings.ini"));
    ini.WriteString("server", "ip", "localhost");
    ini.WriteString("server", "port", QString::number(port));
    ini.WriteString("server", "cafile", Certificates.CaFile());
  }
  // "User.dat" as a till that signed ann in before leaves it.
  void RememberAnn(const QString& key = kKey) {
    Home.WriteFile("config/Quelto/User.dat", "[user]\nuser1=" + kUser + "\nread1=1\n[provider]\nproviderID=77\n"
                                             "[settings]\nset1=" + ScrambleText(key, UserKeyScrambleKey(), 0, 5) + "\n");
  }
  QString UserFile() const { return Home.Path("config/Quelto/User.dat"); }
  QString UserValue(const QString& section, const QString& key) const {
    return platform::IniFile(UserFile()).ReadString(section, key, "<missing>");
  }
  QString StoredKey() const { return UnscrambleText(UserValue("settings", "set1"), UserKeyScrambleKey()); }
  // The company row's SIGNEDIN as another program reads it: "true", "false" or "null".
  QString SignedIn() {
    const QVariant v = Read("select SIGNEDIN from YOURINFO where YOURKEY = 1");
    return v.isNull() ? QStringLiteral("null") : v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
  }
  QVariant Read(const QString& sql, const QVariantList& params = {}) {
    TFDConnection reader("cloud-test-reader");
    reader.Database = DbPath;
    reader.Open();
    QSqlQuery q = ExecSql(reader.Db(), sql, params);
    return q.next() ? q.value(0) : QVariant();
  }
  void SetSignedIn(bool signedIn) {
    Form->F_SIGNED_IN = signedIn;
    ASSERT_TRUE(Form->Set_CompInfo("SIGNEDIN", signedIn ? "true" : "false"));
  }
  // No check-in and no notification under way.
  bool Idle() { return !Form->CheckInRunning() && fiscal::TNotifications::Of(*Form).Running() == 0; }
  bool WaitIdle() { return QTest::qWaitFor([this] { return Idle(); }, 30000); }
  // This PC's machine id as the till keeps it (no /etc/machine-id for the test).
  QString MachineId() const {
    return platform::IniFile(Home.Path("files/settings.ini")).ReadString("terminal", "machineid", QString());
  }
  QList<testsupport::FakeServerMethodPeer::Call> Notifications(const QString& type) const {
    QList<testsupport::FakeServerMethodPeer::Call> out;
    for (const auto& c : Peer->CallsOf("SendNotifications"))
      if (c.Sent.at(0).toString() == type) out << c;
    return out;
  }

  // Works the sign-in dialog: types the account, presses "Sign In" and waits for the cloud; a dialog still
  // open then is closed with "Cancel". `seen` gets the user name the dialog offered.
  static std::function<int(platform::Form&)> SignInWith(const QString& user, const QString& password,
                                                        bool remember = true, QString* seen = nullptr) {
    return [=](platform::Form& f) {
      auto& d = static_cast<TfrmVoskSignIn&>(f);
      d.show();
      if (seen) *seen = d.edtUserName->text();
      d.edtUserName->setText(user);
      d.edtPassword->setText(password);
      d.chkRemember->setChecked(remember);
      d.btnSignIn->click();
      EXPECT_TRUE(d.Requesting() || d.ModalResult() != 0);
      EXPECT_TRUE(d.Busy->isVisible() || d.ModalResult() != 0) << "the dialog shows that it waits";
      EXPECT_TRUE(QTest::qWaitFor([&d] { return !d.Requesting(); }, 30000));
      if (d.ModalResult() == 0) d.btnCancel->click();
      d.hide();
      return d.ModalResult();
    };
  }

  testsupport::TestCertificates Certificates;
  std::unique_ptr<testsupport::FakeServerMethodPeer> Peer;
  std::unique_ptr<TCloudMainForm> Form;
};

}  // namespace cloudtest
