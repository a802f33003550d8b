/*
 * Two layered fixtures set up the loyalty tests. The base one starts the cloud fake, writes its
 * address into the settings file and fills two TTenderServices slots; the derived one adds three
 * more fakes through the same settings file and gives MainForm their login data. A test switches a
 * service on by its MainForm flag, presses PAY and waits with Settled, since a press can stay open
 * until a service answers. It then reads the fakes' recorded calls, the INT_LOYALTY rows and the
 * completion counter.
 */
#pragma once
// A till whose tender posts to the loyalty services at PAY, each service pointed at its fake on loopback
// over HTTPS (the test authority) and switched off until a test switches it on; completions are counted.
#include <QtCore/QJsonArray>
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>
#include <memory>

#include "platform/IniFile.h"
#include "pos/core/MainUnit.h"
#include "pos/payments/tests/PaymentsFixture.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/tender/LoyaltyTenderU.h"
#include "pos/tender/SaleCompletion.h"
#include "pos/tender/TenderLoyaltyPostings.h"
#include "pos/tender/tests/CompletionFixture.h"
#include "testsupport/FakeElectroLine.h"
#include "testsupport/FakeInfinity.h"
#include "testsupport/FakeLoyaltyService.h"
#include "testsupport/FakeVetro.h"

namespace tendertest {

// The real completion, counted.
class TCountedCompletion : public tender::TSaleCompletion {
public:
  // Keeps a reference to the caller's counter, so the counter must live as long as completions can
  // still run.
  explicit TCountedCompletion(int& n) : fN(n) {}
  void Do_Done(tender::TTenderModel& m) override {
    // Counted before the real work, so the number is that of attempts, including one that fails
    // inside Do_Done.
    ++fN;
    tender::TSaleCompletion::Do_Done(m);
  }

private:
  int& fN;
};

class LoyaltyPostingsTest : public CompletionTest {
protected:
  void SetUp() override {
    CompletionTest::SetUp();
    Service = std::make_unique<testsupport::FakeLoyaltyService>(Certificates);
    paymentstest::PointLoyaltyAt(Home.Path("files/settings.ini"), Service->BaseUrl(), Certificates.CaFile());
    MainForm->fLoyaltyAuth = {"secret-token", "api-user"};
    MainForm->fLoyaltyActive = MainForm->fVetroLoyaltyActive = MainForm->fElectroniclineActive =
        MainForm->fInfinityActive = false;
    // Both slots are filled after the base SetUp, so nothing that it puts there can replace these
    // two.
    tender::TTenderServices::Loyalty = std::make_unique<tender::TTenderLoyaltyPostings>();
    tender::TTenderServices::Completion = std::make_unique<TCountedCompletion>(Completions);
  }
  void TearDown() override {
    // Tests point this global at a form on their own stack, which is gone by now; it is cleared
    // before the base teardown can follow it.
    frmLoyaltyTender = nullptr;
    if (MainForm && MainForm->tmLoyaltyCheck) MainForm->tmLoyaltyCheck->stop();
    CompletionTest::TearDown();
  }
  // A loyalty line as the till holds it.
  void LoyaltyLine(const QString& desc, const QString& category = {}) {
    RProductDetails d;
    d.P_DescArray = desc;
    d.P_CatArray = category;
    d.Q_Array = 1;
    Cash->ProductsSold << d;
  }
  // PressWaiting is also false before a press, so this only means something after Pay_ButtonClick.
  bool Settled(tender::TTenderModel& m) {
    return paymentstest::WaitFor([&] { return !m.PressWaiting(); }, 60000);
  }
  // Returns copies in the order of arrival, matched on the exact path; call it again to see later
  // requests.
  QList<testsupport::FakeLoyaltyService::Call> CallsTo(const QString& path) {
    QList<testsupport::FakeLoyaltyService::Call> calls;
    for (const auto& c : Service->Calls())
      if (c.Path == path) calls.append(c);
    return calls;
  }
  // The condition goes into the SQL as it stands, so text values need their own quotes.
  int LoyaltyRows(const QString& where) { return Count("select count(*) from INT_LOYALTY where " + where); }

  // Declared before the fake that is built from it, so it is destroyed after it.
  testsupport::TestCertificates Certificates;
  std::unique_ptr<testsupport::FakeLoyaltyService> Service;
  int Completions = 0;
};

// Vetro, ElectroLine and Infinity too, each at its fake.
class ServicePostingsTest : public LoyaltyPostingsTest {
protected:
  static constexpr const char* kCell = "0821234567";
  static constexpr const char* kInfinityCard = "6001112223334";
  void SetUp() override {
    // Must run first: it creates the certificates' first user, and its switching off of all four
    // services stays in force here.
    LoyaltyPostingsTest::SetUp();
    Vetro = std::make_unique<testsupport::FakeVetro>(Certificates);
    ElectroLine = std::make_unique<testsupport::FakeElectroLine>(Certificates);
    Infinity = std::make_unique<testsupport::FakeInfinity>(Certificates);
    platform::IniFile ini(Home.Path("files/settings.ini"));
    ini.WriteString("Vetro", "URL", Vetro->BaseUrl() + "/");
    ini.WriteString("Vetro", "cafile", Certificates.CaFile());
    ini.WriteString("ElectroLine", "URL", ElectroLine->BaseUrl() + "/");
    ini.WriteString("ElectroLine", "cafile", Certificates.CaFile());
    ini.WriteString("Infinity", "Host", Infinity->Host() + "/");
    ini.WriteString("Infinity", "Namespace", testsupport::FakeInfinity::kNamespace);
    ini.WriteString("Infinity", "cafile", Certificates.CaFile());
    MainForm->fVetroLoyaltyAuth = {"api@store.example", "pw", "vetro-token", "ST01"};
    MainForm->fElectroniclineAuth.AuthKey = "el-key";
    MainForm->fInfinityAuth = {"inf-user", "inf-pass", "M-77", "ST-5"};
    MainForm->gVetroLoyaltyCell = MainForm->gEL_LoyaltyCell = kCell;
    MainForm->gInfinityCard = kInfinityCard;
  }
  void VetroReply(const QString& kind, const QString& segment, const QByteArray& body, int status = 200) {
    Vetro->SetReply(testsupport::FakeVetro::PathOf(kind, segment), {status, body});
  }
  // Vetro's answers to an earn of transaction `token`: the earn, its confirmation and the member.
  void VetroEarns(const QString& token) {
    // The earn and member replies are keyed by the cell, the confirmation by the token. With token
    // "T1" a confirmation is answered from this script only if the till sends back the T1 it got
    // from the earn.
    VetroReply("earnPoints", kCell, testsupport::FakeVetro::TransactionReply(token, 25, 2.5, "Earned"));
    VetroReply("confirm", token, testsupport::FakeVetro::ConfirmReply(true, "Confirmed"));
    VetroReply("getMember", kCell, testsupport::FakeVetro::MemberReply("m-1", kCell, 1234.5));
  }
  // The Vetro paths called, in order.
  QStringList VetroPaths() const {
    QStringList paths;
    for (const auto& c : Vetro->Calls()) paths << c.Path;
    return paths;
  }
  QStringList InfinityOperations() const {
    QStringList ops;
    for (const auto& c : Infinity->Calls()) ops << c.Operation;
    return ops;
  }
  int ElectroLineCalls(const QString& path) const {
    int n = 0;
    // The comparison binds tighter than +=, so each matching call adds 1 and each other call 0.
    for (const auto& c : ElectroLine->Calls()) n += c.Path == path;
    return n;
  }
  static QString InfinityStatus(const QString& status, const QString& message = {}) {
    return testsupport::FakeInfinity::Document({{"status", status}, {"message", message}, {"printMsg", ""}});
  }

  std::unique_ptr<testsupport::FakeVetro> Vetro;
  std::unique_ptr<testsupport::FakeElectroLine> ElectroLine;
  std::unique_ptr<testsupport::FakeInfinity> Infinity;
};

}  // namespace tendertest
