// The cloud warehouse picker against a fake cloud service on 127.0.0.1 over TLS with the test authority:
// the list it fills, each outcome's message, the sign-in after a refused account, the close refused while it
// waits, the main form's choice from it, and its picture.
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

#include "pos/clients/AddClientU.h"
#include "pos/core/MainUnit.h"
#include "pos/links/SelectWarehouseU.h"
#include "shared/DBConnectionModU.h"
#include "shared/InstallationSecrets.h"
#include "testsupport/FakeServerMethodPeer.h"
#include "testsupport/LayoutCheck.h"
#include "testsupport/ScopedEnv.h"
#include "testsupport/ScriptedDialogs.h"
#include "testsupport/SilentPort.h"
#include "testsupport/StoreDb.h"

namespace {

using testsupport::FakeServerMethodPeer;

class TPickerMainForm : public TMainForm {
public:
  int SignIns = 0;
  bool Forced = false;
  void DoUserSignIn(bool pSendNotify) override {
    ++SignIns;
    Forced = pSendNotify;
  }
};

QJsonArray Warehouses() {
  return {QJsonObject{{"WH_NAME", "Main Store"}, {"WH_SYNCID", "WH-1"}, {"WH_PVID", 9}},
          QJsonObject{{"WH_NAME", "Branch North"}, {"WH_SYNCID", "WH-2"}, {"WH_PVID", 9}},
          QJsonObject{{"WH_NAME", "Airport Kiosk"}, {"WH_SYNCID", "WH-3"}, {"WH_PVID", 12}}};
}

QStringList Items(const QComboBox& box) {
  QStringList items;
  for (int i = 0; i < box.count(); ++i) items << box.itemText(i);
  return items;
}

class SelectWarehouseTest : public testsupport::StoreDbTest {
protected:
  void SetUp() override {
    StoreDbTest::SetUp();
    MakeInstallationSecrets();
    Home.WriteFile("files/settings.ini", "[server]\nip=localhost\nport=211\ncafile=" + Certificates.CaFile() + "\n");
    Peer = testsupport::FakeCloudPeer(Certificates);
    Peer->Reply("AuthMessage", {"-101;Welcome"});
    Main = std::make_unique<TPickerMainForm>();
    MainForm = Main.get();
  }
  void TearDown() override {
    MainForm = nullptr;
    Main.reset();
    StoreDbTest::TearDown();
  }
  std::unique_ptr<TfrmWarehouse> Picker(quint16 port = 0) {
    auto picker = std::make_unique<TfrmWarehouse>(Main.get());
    picker->fIP = "localhost";
    picker->fPort = QString::number(port ? port : Peer->Port());
    return picker;
  }
  // Shows the picker and waits for its request to end.
  void ShowAndWait(TfrmWarehouse& picker) {
    picker.show();
    ASSERT_TRUE(picker.Requesting());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !picker.Requesting(); }, 30000)) << "the request did not end";
  }

  ScopedEnv Config{"XDG_CONFIG_HOME", Home.Path("config").toUtf8()};
  testsupport::TestCertificates Certificates;
  std::unique_ptr<FakeServerMethodPeer> Peer;
  std::unique_ptr<TPickerMainForm> Main;
};

TEST_F(SelectWarehouseTest, TheAccountsWarehousesFillTheListInOrderAndDropItDown) {
  for (const QString reply : {"-101;3 warehouses", ""}) {
    SCOPED_TRACE(reply.toStdString());
    testsupport::ScopedDialogs dialogs;
    Peer->Reply("GetWarehouseList", {reply, Warehouses()});
    auto picker = Picker();
    picker->setScreen(testsupport::TillScreen(QSize(1024, 768)));
    ShowAndWait(*picker);
    EXPECT_EQ(picker->windowTitle(), "Warehouse");
    EXPECT_EQ(Items(*picker->ComboBox1), QStringList({"Main Store", "Branch North", "Airport Kiosk"}));
    EXPECT_TRUE(picker->ComboBox1->view()->isVisible()) << "the list is dropped down";
    EXPECT_EQ(picker->ClientDataSet1.RecordCount(), 3);
    EXPECT_TRUE(dialogs->Messages().isEmpty());
    picker->ComboBox1->hidePopup();
    EXPECT_TRUE(testsupport::Fits(*picker));
    if (reply.isEmpty()) testsupport::Screenshot(*picker, "WarehousePicker-1024x768");
  }
}

TEST_F(SelectWarehouseTest, EachOutcomeSaysWhatHappened) {
  const struct {
    const char* why;
    std::function<void(FakeServerMethodPeer&)> script;
    bool unreachable;
    QStringList messages;
    QStringList items;
  } cases[] = {
      {"the server is not reachable", {}, true, {"Unable to reach the server"}, {}},
      {"the list failed on the server", [](FakeServerMethodPeer& p) { p.SetScript("GetWarehouseList", {.Error = "index corrupt"}); },
       false, {"index corrupt", "No warehouse info was found. (code 456)"}, {}},
      {"the account has no warehouse", [](FakeServerMethodPeer& p) { p.Reply("GetWarehouseList", {"-101;none", QJsonArray()}); },
       false, {"No warehouse info was found (code 654)"}, {}},
      {"another reply with rows", [](FakeServerMethodPeer& p) { p.Reply("GetWarehouseList", {"-105;Trial account", Warehouses()}); },
       false, {"-105;Trial account"}, {"Main Store", "Branch North", "Airport Kiosk"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    testsupport::ScopedDialogs dialogs;
    for (const QString& m : c.messages) dialogs->ExpectMessage(m);
    Peer = testsupport::FakeCloudPeer(Certificates);
    Peer->Reply("AuthMessage", {"-101;Welcome"});
    if (c.script) c.script(*Peer);
    auto picker = Picker(c.unreachable ? testsupport::ClosedPort() : 0);
    ShowAndWait(*picker);
    EXPECT_EQ(dialogs->Messages().size(), c.messages.size());
    EXPECT_EQ(Items(*picker->ComboBox1), c.items);
    EXPECT_TRUE(picker->isVisible()) << "the dialog stays open";
    EXPECT_EQ(Main->SignIns, 0);
  }
}

TEST_F(SelectWarehouseTest, ARefusedAccountClosesWithCancelAndOpensTheSignIn) {
  Peer->RequireAccount("someone@example.com", "another key");
  Peer->Reply("GetWarehouseList", {"-101;3 warehouses", Warehouses()});
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectModal("TfrmWarehouse", [](platform::Form& f) { return f.ExecModal(); })
      .ExpectMessage("Unable to authenticate User");
  TMainForm::RWarehouseChoice choice;
  EXPECT_FALSE(Main->ShowWarehousePicker("localhost", QString::number(Peer->Port()), choice));
  EXPECT_EQ(Main->SignIns, 1);
  EXPECT_TRUE(Main->Forced) << "the sign-in dialog is shown";
  EXPECT_TRUE(Peer->CallsOf("GetWarehouseList").isEmpty());
}

TEST_F(SelectWarehouseTest, CancelWhileWaitingKeepsTheDialogAndOkHandsBackTheChoice) {
  Peer->SetScript("GetWarehouseList", {.Reply = QJsonArray{"-101;3 warehouses", Warehouses()}, .DelayMs = 1500});
  testsupport::ScopedDialogs dialogs;
  bool openAfterCancel = false;
  dialogs
      ->ExpectModal("TfrmWarehouse",
                    [&openAfterCancel](platform::Form& f) {
                      auto& w = static_cast<TfrmWarehouse&>(f);
                      QTimer::singleShot(300, &w, [&w, &openAfterCancel] {
                        w.BitBtn2->click();
                        openAfterCancel = w.isVisible() && w.Requesting();
                      });
                      auto* poll = new QTimer(&w);
                      QObject::connect(poll, &QTimer::timeout, &w, [&w, poll] {
                        if (w.Requesting() || w.ComboBox1->count() == 0) return;
                        poll->stop();
                        w.ComboBox1->hidePopup();
                        w.ComboBox1->setCurrentIndex(2);
                        w.BitBtn1->click();
                      });
                      poll->start(50);
                      return w.ExecModal();
                    })
      .ExpectMessage("Please wait for the Vosk to respond");
  TMainForm::RWarehouseChoice choice;
  ASSERT_TRUE(Main->ShowWarehousePicker("localhost", QString::number(Peer->Port()), choice));
  EXPECT_TRUE(openAfterCancel);
  EXPECT_EQ(choice.Name, "Airport Kiosk");
  EXPECT_TRUE(choice.Listed);
  EXPECT_EQ(choice.SyncID, "WH-3");
  EXPECT_EQ(choice.ProviderID, "12");
  // The main form's branch choice takes the same sync id, from the cloud address in the settings.
  Home.WriteFile("files/settings.ini", "[server]\nip=localhost\nport=" + QString::number(Peer->Port()) +
                                           "\ncafile=" + Certificates.CaFile() + "\n");
  MainForm->theApplocation = Home.Path("") + "/";
  dialogs->ExpectModal("TfrmWarehouse", [](platform::Form& f) {
    auto& w = static_cast<TfrmWarehouse&>(f);
    w.show();
    EXPECT_TRUE(QTest::qWaitFor([&w] { return !w.Requesting(); }, 30000));
    w.ComboBox1->hidePopup();
    w.ComboBox1->setCurrentIndex(1);
    return platform::mrOk;
  });
  QString syncId;
  EXPECT_TRUE(Main->SelectWarehouse(syncId));
  EXPECT_EQ(syncId, "WH-2");
}

TEST_F(SelectWarehouseTest, TheClientEditorPicksItsBranchStoreHere) {
  links::InstallWarehousePicker();
  Peer->Reply("GetWarehouseList", {"-101;3 warehouses", Warehouses()});
  const auto pick = [this](int index) {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectModal("TfrmWarehouse", [index](platform::Form& f) {
      auto& w = static_cast<TfrmWarehouse&>(f);
      w.show();
      EXPECT_TRUE(QTest::qWaitFor([&w] { return !w.Requesting(); }, 30000));
      w.ComboBox1->hidePopup();
      if (index < 0) return platform::mrCancel;
      w.ComboBox1->setCurrentIndex(index);
      return platform::mrOk;
    });
    return clients::TClientEditorLinks::PickStore(Main.get(), "localhost", QString::number(Peer->Port()));
  };
  const std::optional<clients::RLinkedStore> store = pick(1);
  ASSERT_TRUE(store);
  EXPECT_EQ(store->WH_NAME, "Branch North");
  EXPECT_EQ(store->WH_SYNCID, "WH-2");
  EXPECT_FALSE(pick(-1)) << "cancelled";
  clients::TClientEditorLinks::PickStore = nullptr;
}

}  // namespace
