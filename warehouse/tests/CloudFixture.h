#pragma once
// The warehouse app and the fake cloud on 127.0.0.1 over TLS with the test authority: the installation's
// secrets, the program folder's authority setting, ann's remembered account, and the page's cloud address
// aimed at the peer.
#include <QtCore/QJsonArray>
#include <QtTest/QTest>

#include "platform/IniFile.h"
#include "shared/ConnectionThreadU.h"
#include "shared/InstallationSecrets.h"
#include "shared/uEncrypt.h"
#include "testsupport/FakeServerMethodPeer.h"
#include "warehouse/RegisterForm.h"
#include "warehouse/tests/WarehouseFixture.h"

namespace whtest {

inline const QString kUser = QStringLiteral("ann@example.com");
inline const QString kKey = QStringLiteral("k-1234");

class CloudTest : public WarehouseTest {
public:
  void SetUp() override {
    WarehouseTest::SetUp();
    MakeInstallationSecrets();
    Peer = testsupport::FakeCloudPeer(Certificates);
    Home.WriteFile("files/settings.ini", "[server]\ncafile=" + Certificates.CaFile() + "\n");
    RememberAnn(kKey);
  }
  void RememberAnn(const QString& key) {
    Home.WriteFile("config/Quelto/User.dat", "[user]\nuser1=" + kUser + "\nread1=1\n[settings]\nset1=" +
                                                 ScrambleText(key, UserKeyScrambleKey(), 0, 5) + "\n");
  }
  QString StoredKey() const {
    return UnscrambleText(platform::IniFile(Home.Path("config/Quelto/User.dat")).ReadString("settings", "set1", ""),
                          UserKeyScrambleKey());
  }
  // The app with its cloud address aimed at the peer.
  std::unique_ptr<warehouse::TTabbedwithNavigationForm> StartCloud(warehouse::IWarehouseServices* services = nullptr) {
    auto form = Start(services);
    form->edtIPVosk->setText("localhost");
    form->edtPORTVosk->setText(QString::number(Peer->Port()));
    return form;
  }
  // The password a call carried, as the cloud reads it.
  static QString Sent(const testsupport::FakeServerMethodPeer::Call& c) {
    return UnscrambleText(c.Password, GeneralScrambleKey());
  }

  testsupport::TestCertificates Certificates;
  std::unique_ptr<testsupport::FakeServerMethodPeer> Peer;
};

}  // namespace whtest
