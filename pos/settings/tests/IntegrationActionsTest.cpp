// The test buttons of page "7. Integration" on the demo store, each against its service's loopback fake:
// the typed values go out (the stored secret where a field still shows the placeholder), the outcome is
// shown, and only the FIRS token and the last order number are written.
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QUrl>
#include <QtCore/QElapsedTimer>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>

#include "platform/Clock.h"
#include "platform/IniFile.h"
#include "pos/devices/CashGuard.h"
#include "pos/fiscal/CardPayment.h"
#include "pos/orders/CaselotNotification.h"
#include "pos/orders/frmCaselotNotificationU.h"
#include "pos/settings/IntegrationActions.h"
#include "pos/settings/IntegrationSettings.h"
#include "pos/settings/tests/OptionsPageFixture.h"
#include "shared/GlobalFunctionsU.h"
#include "testsupport/FakeElectroLine.h"
#include "testsupport/FakeFirsService.h"
#include "testsupport/FakeGloCell.h"
#include "testsupport/FakeInfinity.h"
#include "testsupport/FakeKitchenDisplay.h"
#include "testsupport/FakeLoyaltyService.h"
#include "testsupport/FakeOnlinePayService.h"
#include "testsupport/FakeQ2BService.h"
#include "testsupport/FakeServerMethodPeer.h"
#include "testsupport/FakeVetro.h"
#include "testsupport/FakeZraService.h"
#include "testsupport/LayoutCheck.h"
#include "pos/fiscal/ZambiaZRA.h"
#include "testsupport/WaitFor.h"

namespace {

using optionspage::OptionsPageTest;
namespace row = options::row;
using options::kSecretPlaceholder;

using testsupport::WaitFor;

// Every request the page starts, with the replies scripted for them.
class RecordingOnlinePay : public options::TOnlinePaymentService {
public:
  void Start(const options::ROnlinePayRequest& r, std::function<void(const QString&)> done) override {
    Requests << r;
    Handled << bool(done);
    if (done) done(Replies.isEmpty() ? QString() : Replies.takeFirst());
  }
  QList<options::ROnlinePayRequest> Requests;
  QList<bool> Handled;
  QStringList Replies;
};

class IntegrationActionsTest : public OptionsPageTest {
protected:
  void SetUp() override {
    OptionsPageTest::SetUp();
    ExecSql(Sql(), "delete from INTEGRATION");
    Commit();
    platform::Clock::SetFixed(QDateTime(QDate(2026, 12, 3), QTime(14, 5, 9)));
  }
  void TearDown() override {
    options::SetOnlinePaymentService(nullptr);
    fiscal::TCardPaymentHooks::Reset();
    TCashGuard_Connection::DriverFactory = nullptr;
    platform::Clock::Reset();
    OptionsPageTest::TearDown();
  }
  QLineEdit* Field(TProgramOptionForm& form, const char* name) {
    auto* e = qobject_cast<QLineEdit*>(form.Control(name));
    EXPECT_NE(e, nullptr) << name;
    return e;
  }
  QCheckBox* Box(TProgramOptionForm& form, const char* name) {
    auto* b = qobject_cast<QCheckBox*>(form.Control(name));
    EXPECT_NE(b, nullptr) << name;
    return b;
  }
  QString Column(const QString& name, const QString& column) {
    QSqlQuery q = ExecSql(Sql(), "select " + column + " from INTEGRATION where upper(INT_NAME) = upper(?)", {name});
    if (!q.next()) return "<none>";
    return q.value(0).isNull() ? QString("<null>") : q.value(0).toString();
  }
  platform::IniFile Settings() { return platform::IniFile(Home.Path("files/settings.ini")); }
  // A picture of one tab of page "7. Integration" (tabs of tabs by their captions).
  void Picture(TProgramOptionForm& form, const QStringList& tabs, const QString& name) {
    form.resize(1024, 768);
    form.PageControl1->setCurrentIndex(options::pgIntegration);
    QTabWidget* pages = form.IntegrationPages;
    for (const QString& caption : tabs) {
      QTabWidget* next = nullptr;
      for (int i = 0; pages && i < pages->count(); ++i)
        if (pages->tabText(i) == caption) {
          pages->setCurrentIndex(i);
          next = pages->widget(i)->findChild<QTabWidget*>();
        }
      pages = next;
    }
    testsupport::Screenshot(form, "ProgramOptions-7-" + name + "-1024x768");
  }
  testsupport::TestCertificates Certificates;
};

// ---- card terminal ----

TEST_F(IntegrationActionsTest, TheTypedTimeOutBecomesMilliseconds) {
  auto form = Shown();
  const struct {
    const char* typed;
    int ms;
  } cases[] = {{"", 65000},           {"  ", 65000},       {"x", 65000},           {"4999", 30000},
               {"5000", 5000},        {" 7000 ", 7000},    {"12000000", 12000000}, {"12000001", 65000}};
  for (const auto& c : cases) {
    Field(*form, row::InnerTimeOut)->setText(c.typed);
    EXPECT_EQ(form->EFTTimeOut(), c.ms) << "'" << c.typed << "'";
  }
}

TEST_F(IntegrationActionsTest, TransactionJunctionShowsItsThreeFields) {
  for (const char* name : {"Transaction Junction", "transaction junction", "TRANSACTION JUNCTION"})
    EXPECT_TRUE(options::IsTransactionJunction(name)) << name;
  for (const char* name : {"Sureswipe", "Interswitch", "Transaction Junction ", ""})
    EXPECT_FALSE(options::IsTransactionJunction(name)) << name;

  auto form = Shown();
  auto* type = qobject_cast<QComboBox*>(form->Control(row::InnerType));
  const QWidget* pos = form->Control(row::InnerPos);
  ASSERT_EQ(form->fTJFields.size(), 6);
  EXPECT_TRUE(form->fTJFields.contains(const_cast<QWidget*>(pos)));
  EXPECT_TRUE(pos->isHidden()) << "the show hides them for Sureswipe";
  type->setCurrentText("Transaction Junction");
  for (QWidget* w : form->fTJFields) EXPECT_FALSE(w->isHidden());
  type->setCurrentText("Interswitch");
  for (QWidget* w : form->fTJFields) EXPECT_TRUE(w->isHidden());
}

// Only a change the technician makes in the host field ticks "Static IP": the load's own does not.
TEST_F(IntegrationActionsTest, TheHostFieldTicksStaticIpOnlyWhileItHasTheFocus) {
  auto form = Shown();
  QLineEdit* host = Field(*form, row::InnerHost);
  QCheckBox* fixed = Box(*form, row::InnerStaticIP);
  ASSERT_FALSE(fixed->isChecked());
  host->setText("10.0.0.9");
  Field(*form, row::InnerTimeOut)->setText("9000");
  EXPECT_FALSE(fixed->isChecked()) << "no focus";

  form->PageControl1->setCurrentIndex(options::pgIntegration);
  for (int i = 0; i < form->IntegrationPages->count(); ++i)
    if (form->IntegrationPages->tabText(i) == "Integrated Payment") form->IntegrationPages->setCurrentIndex(i);
  QApplication::setActiveWindow(form.get());
  host->setFocus();
  ASSERT_TRUE(WaitFor([host] { return host->hasFocus(); }, 2000));
  host->setText("local");
  EXPECT_FALSE(fixed->isChecked()) << "\"local\" is no fixed address";
  QTest::keyClicks(host, "x");
  EXPECT_TRUE(fixed->isChecked());
}

// One card transaction as the test payment makes it; approved.
class TestTerminal : public fiscal::TCardTransaction {
public:
  explicit TestTerminal(const fiscal::RCardRequest& r) : fRequest(r) {}
  void ProcessPayment() override {}
  bool IsSuccess() const override { return true; }
  platform::Currency Get_EFTAmount() const override { return fRequest.Amount; }
  QString GetRequestType() const override { return fRequest.Type; }
  QString GetMessage() const override { return "Approved"; }
  RInnerReceipt GetReceipt() const override {
    RInnerReceipt r;
    r.TranType = "PAYMENT";
    r.EFTAmount = r.TenderAmount = fRequest.Amount.Format(2);
    r.MerchantRef = fRequest.InvoiceNumber;
    return r;
  }
  void DoReversalCheck() override {}

private:
  fiscal::RCardRequest fRequest;
};

TEST_F(IntegrationActionsTest, TheCardTestAsksFirstThenPaysFiveWithTheTypedValues) {
  QList<fiscal::RCardRequest> sent;
  fiscal::TCardPaymentHooks::MakeTransaction = [&sent](const fiscal::RCardRequest& r) {
    sent << r;
    return std::make_unique<TestTerminal>(r);
  };
  fiscal::TCardPaymentHooks::Print = [](const platform::PreparedReport&, const QString&) {};
  fiscal::TCardPaymentHooks::Preview = [](const platform::PreparedReport&) {};
  MainForm->InstalledPrinters = [] { return QStringList{"Front Desk", "Star_TSP100"}; };
  platform::Registry().WriteString("Slip", "thermal", "Star_TSP100");
  auto form = Shown();
  testsupport::ScopedDialogs dialogs;

  // Refused starts change nothing.
  dialogs->ExpectMessage("Enable Sureswipe first");
  form->Button26->click();
  Box(*form, row::InnerActive)->setChecked(true);
  dialogs->ExpectMessage("Terminal must be active");
  form->Button26->click();
  Box(*form, row::InnerTerminalActive)->setChecked(true);
  // The technician says no to a real payment.
  dialogs->ExpectMessage("This sends a real payment of 5.00 to the card terminal. Continue?", platform::mrNo);
  form->Button26->click();
  EXPECT_TRUE(sent.isEmpty());
  EXPECT_EQ(MainForm->fInnerAuth.Merchant_No, "");

  Field(*form, row::InnerMerchant)->setText("M-77");
  Field(*form, row::InnerTerminal)->setText("T-3");
  Field(*form, row::InnerHost)->setText("local");
  Field(*form, row::InnerPort)->setText("4300");
  Field(*form, row::InnerTimeOut)->setText("4000");
  Box(*form, row::InnerLog)->setChecked(true);
  dialogs->ExpectMessage("This sends a real payment of 5.00", platform::mrYes);
  dialogs->ExpectMessage("Success EFT - Payment For Amount: 5.00");
  form->Button26->click();
  ASSERT_EQ(sent.size(), 1);
  EXPECT_EQ(sent[0].Amount, platform::Currency(5));
  EXPECT_EQ(sent[0].InvoiceNumber, "999999999");
  EXPECT_EQ(sent[0].Merchant, "M-77");
  EXPECT_EQ(sent[0].Terminal, "T-3");
  EXPECT_EQ(sent[0].Host, MainForm->LocalIp());
  EXPECT_NE(sent[0].Host, "local");
  EXPECT_EQ(sent[0].Port, "4300");
  EXPECT_EQ(sent[0].TimeOut, 30000);
  EXPECT_TRUE(sent[0].Log);
  EXPECT_EQ(MainForm->fInnerAuth.TimeOut, 30000);

  // The COM-port test takes the port field as the host and checks no box.
  Box(*form, row::InnerActive)->setChecked(false);
  form->edtInterswitchCom->setText("/dev/ttyS4");
  dialogs->ExpectMessage("This sends a real payment of 5.00", platform::mrYes);
  form->Button42->click();
  ASSERT_EQ(sent.size(), 2);
  EXPECT_EQ(sent[1].Host, "/dev/ttyS4");
  EXPECT_EQ(dialogs->Pending(), 0u);
}

TEST_F(IntegrationActionsTest, TheActiveBoxOfTheTerminalWarnsWhileTheIntegrationIsOff) {
  auto form = Shown();
  form->PageControl1->setCurrentIndex(options::pgIntegration);
  for (int i = 0; i < form->IntegrationPages->count(); ++i)
    if (form->IntegrationPages->tabText(i) == "Integrated Payment") form->IntegrationPages->setCurrentIndex(i);
  QCheckBox* terminal = Box(*form, row::InnerTerminalActive);
  QApplication::setActiveWindow(form.get());
  terminal->setFocus();
  ASSERT_TRUE(WaitFor([terminal] { return terminal->hasFocus(); }, 2000));
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("To enable this terminal - please enable Integration");
  terminal->click();
  EXPECT_TRUE(terminal->isChecked());
  terminal->click();  // unticking says nothing
  Box(*form, row::InnerActive)->setChecked(true);
  terminal->click();  // nor does ticking with the integration on
  EXPECT_EQ(dialogs->Pending(), 0u);
}

// ---- cash recycler ----

TEST_F(IntegrationActionsTest, CashRecyclerLogInAndLogOut) {
  TCashGuardSimulator* device = nullptr;
  TCashGuard_Connection::DriverFactory = [&device] {
    auto d = std::make_unique<TCashGuardSimulator>();
    device = d.get();
    return d;
  };
  MainForm->fCashGuardAuth = {"127.0.0.1", "3101", "2"};
  auto form = Shown();
  form->CashGuardLogOutWaitMs = 0;
  testsupport::ScopedDialogs dialogs;
  form->LogOut->click();  // disabled: nothing
  dialogs->ExpectMessage("Connected");
  form->Button29->click();
  ASSERT_NE(device, nullptr);
  EXPECT_TRUE(form->LogOut->isEnabled());
  EXPECT_EQ(MainForm->CashGuard_Terminal()->fLogInState, 1);
  Box(*form, row::CashGuardActive)->setChecked(true);
  form->LogOut->click();
  EXPECT_FALSE(form->LogOut->isEnabled());
  EXPECT_TRUE(device->Calls.contains("logout")) << device->Calls.join(" | ").toStdString();
  EXPECT_TRUE(device->Calls.contains("exit"));

  // A refused log-in is told and the library is shut down again.
  device->Calls.clear();
  device->Results["loginStrCG"] = 3;
  dialogs->ExpectMessage("");
  form->Button29->click();
  EXPECT_FALSE(form->LogOut->isEnabled());
  EXPECT_TRUE(device->Calls.contains("exit")) << device->Calls.join(" | ").toStdString();
  EXPECT_EQ(dialogs->Pending(), 0u);
}

// ---- online payments ----

TEST_F(IntegrationActionsTest, TheOnlinePaymentReply) {
  options::ROnlinePayRequest request;
  request.AuthKey = "typed";
  request.InvoiceNumber = "INV-9";
  request.SyncId = "SYNC-1";
  ROnlinePayAuth auth{"stored-key", "addpay", "SER-5", ""};
  const struct {
    const char* name;
    const char* type;
    QString reply;
    QString message;
    QString closeGuid;  // empty: no "close" request
  } cases[] = {
      {"empty reply", "", "", "No response was received from the online payment service", ""},
      {"failed", "", R"({"status":"failed","description":"Invalid auth key"})", "Invalid auth key", ""},
      {"failed in capitals", "", R"({"status":"FAILED","description":"Terminal busy"})", "Terminal busy", ""},
      {"another system", "",
       R"({"status":"Success","tran_status":"paid","allocated":12.5,"identifier":"g-1","system":"snapscan"})",
       "Status: paid Amount Allocated: 12.5", ""},
      {"addpay collection", "", R"({"tran_status":"complete","allocated":"30.00","identifier":"g-77","system":"addpay"})",
       "Addpay: complete Amount Allocated: 30.00", "g-77"},
      {"clear", "clear", R"({"status":"success"})", "Addpay: all transactions cleared", ""},
      {"unreadable text", "", "<html>502</html>", "OnlinePay_Response: Error - please see system response ", ""},
  };
  for (const auto& c : cases) {
    request.Type = c.type;
    request.System = QString(c.type) == "clear" ? "addpay" : "";
    const options::ROnlinePayOutcome out = options::OnlinePayReply(c.reply, request, auth);
    EXPECT_TRUE(out.Message.startsWith(c.message)) << c.name << ": " << out.Message.toStdString();
    if (QString(c.name) == "unreadable text") {
      EXPECT_GT(out.Message.size(), c.message.size()) << "the reason follows";
    }
    ASSERT_EQ(out.Close.has_value(), !c.closeGuid.isEmpty()) << c.name;
    if (out.Close) {
      EXPECT_EQ(out.Close->Type, "close");
      EXPECT_EQ(out.Close->GUID, c.closeGuid);
      EXPECT_EQ(out.Close->AuthKey, "stored-key");
      EXPECT_EQ(out.Close->Device, "SER-5");
      EXPECT_EQ(out.Close->System, "addpay");
      EXPECT_EQ(out.Close->InvoiceNumber, "");
      EXPECT_EQ(out.Close->SyncId, "SYNC-1");
    }
  }
}

TEST_F(IntegrationActionsTest, OnlinePaymentButtonsSendTheTypedValues) {
  auto service = std::make_shared<RecordingOnlinePay>();
  options::SetOnlinePaymentService(service);
  MainForm->fOnlinePayAuth = {"stored-key", "addpay", "SER-5", ""};
  auto form = Shown();
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("Please enter an invoice number");
  form->Button55->click();
  form->edtOnlinePayInvoice->setText(" INV-9 ");
  Field(*form, row::OnlinePayKey)->setText(" ");
  dialogs->ExpectMessage("Please enter auth key");
  form->Button55->click();
  EXPECT_TRUE(service->Requests.isEmpty());

  Field(*form, row::OnlinePayKey)->setText("typed-key");
  service->Replies << R"({"tran_status":"pending","allocated":"0","system":"payat"})";
  dialogs->ExpectMessage("Status: pending Amount Allocated: 0");
  form->Button55->click();
  ASSERT_EQ(service->Requests.size(), 1);
  EXPECT_EQ(service->Requests[0].AuthKey, "typed-key");
  EXPECT_EQ(service->Requests[0].InvoiceNumber, "INV-9");
  EXPECT_EQ(service->Requests[0].Device, "");
  EXPECT_EQ(service->Requests[0].Type, "");

  Field(*form, row::OnlinePaySerial)->setText("");
  dialogs->ExpectMessage("You must set terminal name - Terminal serial number");
  form->Button67->click();
  EXPECT_EQ(service->Requests.size(), 1);
  Field(*form, row::OnlinePaySerial)->setText(kSecretPlaceholder);
  Field(*form, row::OnlinePayKey)->setText(kSecretPlaceholder);
  service->Replies << R"({"tran_status":"complete","allocated":"30.00","identifier":"g-77","system":"addpay"})";
  dialogs->ExpectMessage("Addpay: complete Amount Allocated: 30.00");
  form->Button67->click();
  ASSERT_EQ(service->Requests.size(), 3);
  EXPECT_EQ(service->Requests[1].AuthKey, "stored-key") << "the placeholder sends the stored key";
  EXPECT_EQ(service->Requests[1].Device, "SER-5");
  EXPECT_EQ(service->Requests[1].System, "addpay");
  EXPECT_EQ(service->Requests[2].Type, "close");
  EXPECT_EQ(service->Requests[2].GUID, "g-77");
  EXPECT_FALSE(service->Handled[2]) << "the close request has no handler";

  service->Replies << R"({"status":"success"})";
  dialogs->ExpectMessage("Addpay: all transactions cleared");
  form->Button69->click();
  EXPECT_EQ(service->Requests.size(), 4);
  EXPECT_EQ(service->Requests[3].Type, "clear");
  EXPECT_EQ(dialogs->Pending(), 0u);
}

// The view button through the request thread to the cloud payment fake over HTTPS: the typed invoice and
// key reach the service, and its state comes back as the message.
TEST_F(IntegrationActionsTest, TheViewButtonAsksTheOnlinePaymentService) {
  testsupport::TestCertificates certificates;
  testsupport::FakeOnlinePayService cloud(&certificates);
  platform::IniFile ini(Home.Path("files/settings.ini"));
  ini.WriteString("OnlinePayment", "URL", cloud.BaseUrl());
  ini.WriteString("OnlinePayment", "cafile", certificates.CaFile());
  cloud.AddPayment({.Invoice = "INV-1", .Identifier = "g-1", .Allocated = "45.50", .System = "payat", .TranStatus = "open"});
  auto form = Shown();
  form->edtOnlinePayInvoice->setText("INV-1");
  Field(*form, row::OnlinePayKey)->setText("typed-key");
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("Status: open Amount Allocated: 45.50");
  form->Button55->click();
  EXPECT_TRUE(WaitFor([&] { return dialogs->Pending() == 0u; }));
  const auto calls = cloud.CallsTo(testsupport::FakeOnlinePayService::kView);
  ASSERT_EQ(calls.size(), 1);
  EXPECT_EQ(calls[0].Json.value("invnumber").toString(), "INV-1");
}

// ---- loyalty ----

TEST_F(IntegrationActionsTest, CloudLoyaltyBalanceWithTheTypedCard) {
  testsupport::FakeLoyaltyService service(Certificates);
  Settings().WriteString("Loyalty", "URL", service.BaseUrl());
  Settings().WriteString("server", "cafile", Certificates.CaFile());
  service.SetReply("/LoyaltyGetBalance",
                   {200, testsupport::FakeLoyaltyService::OkReply(
                             {{"giftLoadThreshold", "5000"}, {"bankYourChangeThreshold", "1000"}, {"status", "active"},
                              {"cardType", "Gold Card"},     {"cardNumber", "0821"},             {"cardUID", "UID-7"},
                              {"memberName", "Ann Lee"},     {"birthDate", "1990-01-02"},        {"giftCard", "1250"},
                              {"points", "305"},             {"changeBanked", "5"},              {"discountVoucher", "0"},
                              {"voucher", "200"},            {"availableBalance", "1455"},       {"availableBefore", "1455"},
                              {"printMsg", "Thanks"},        {"operatorDisplay", "op"},          {"customerDisplay", "cu"}})});
  MainForm->fLoyaltyAuth.AuthKey = "stored-key";
  auto form = Shown();
  testsupport::ScopedDialogs dialogs;
  form->edtLoyaltyTestCard->setText("   ");
  dialogs->ExpectMessage("Please ennter card number to test");
  form->Button28->click();
  EXPECT_TRUE(service.Calls().isEmpty());

  form->edtLoyaltyTestCard->setText("0821");
  Field(*form, row::LoyaltyKey)->setText(kSecretPlaceholder);
  dialogs->ExpectMessage("Available balance: ");
  form->Button28->click();
  ASSERT_TRUE(WaitFor([&] { return !form->ActivityIndicator1->isVisible() && !service.Calls().isEmpty(); }));
  ASSERT_TRUE(WaitFor([&] { return form->lbLoyaltyTestResponse->text().contains("Customer: Ann Lee"); }))
      << form->lbLoyaltyTestResponse->text().toStdString();
  EXPECT_EQ(service.Calls().size(), 1);
  EXPECT_EQ(MainForm->fLoyaltyAuth.AuthKey, "stored-key");
  EXPECT_TRUE(QString::fromUtf8(service.Calls()[0].Body).contains("0821"));
  EXPECT_TRUE(QString::fromUtf8(service.Calls()[0].Body).contains("stored-key"));
  EXPECT_EQ(dialogs->Pending(), 0u);
}

TEST_F(IntegrationActionsTest, VetroSendsTheStoredPasswordForThePlaceholder) {
  testsupport::FakeVetro service(Certificates);
  Settings().WriteString("Vetro", "URL", service.BaseUrl());
  Settings().WriteString("Vetro", "cafile", Certificates.CaFile());
  MainForm->fVetroLoyaltyAuth = {"api", "stored-pw", "stored-token", "ST01"};
  service.SetReply(testsupport::FakeVetro::PathOf("login"), {200, R"({"token":"t-1"})"});
  service.SetReply(testsupport::FakeVetro::PathOf("getMember", "0820001111"),
                   {200, testsupport::FakeVetro::MemberReply("m-1", "0820001111", 120, "You have 120 crowns")});
  auto form = Shown();
  Field(*form, row::VetroUser)->setText("typed-user");
  Field(*form, row::VetroPassword)->setText(kSecretPlaceholder);
  Field(*form, row::VetroStore)->setText("ST02");
  testsupport::ScopedDialogs dialogs;
  form->Button52->click();
  EXPECT_FALSE(form->Button51->isEnabled());
  EXPECT_FALSE(form->Button52->isEnabled());
  ASSERT_TRUE(WaitFor([&] { return form->Button52->isEnabled(); }));
  const auto login = service.CallsTo(testsupport::FakeVetro::PathOf("login"));
  ASSERT_EQ(login.size(), 1);
  EXPECT_TRUE(login[0].Body.contains("stored-pw")) << login[0].Body.toStdString();
  EXPECT_TRUE(login[0].Body.contains("typed-user"));
  EXPECT_FALSE(login[0].Body.contains(kSecretPlaceholder));
  EXPECT_TRUE(form->lbVetroResponse->text().startsWith("Response: "));

  form->edtVetroClient->setText("0820001111");
  dialogs->ExpectMessage("You have 120 crowns");
  form->Button51->click();
  ASSERT_TRUE(WaitFor([&] { return form->Button51->isEnabled(); }));
  EXPECT_EQ(service.CallsTo(testsupport::FakeVetro::PathOf("getMember", "0820001111")).size(), 1);
  // A member the service does not know: the label says so, no message box.
  form->edtVetroClient->setText("0829999999");
  form->Button51->click();
  ASSERT_TRUE(WaitFor([&] { return form->Button51->isEnabled(); }));
  EXPECT_NE(form->lbVetroResponse->text(), "Response: ");
  Picture(*form, {"Loyalty and Orders", "Vetro - Loyalty"}, "VetroTest");
  EXPECT_EQ(dialogs->Pending(), 0u);
}

TEST_F(IntegrationActionsTest, InfinitySendsTheStoredPasswordForThePlaceholder) {
  testsupport::FakeInfinity service(Certificates);
  Settings().WriteString("Infinity", "Host", service.Host());
  Settings().WriteString("Infinity", "Namespace", testsupport::FakeInfinity::kNamespace);
  Settings().WriteString("Infinity", "cafile", Certificates.CaFile());
  service.SetResult("loginGetBalance",
                    testsupport::FakeInfinity::Document({{"status", "OK"}, {"cardNumber", "C-1"}, {"printMsg", "Balance 9.95"},
                                                         {"availableBalance", "995"}}));
  MainForm->fInfinityAuth.Password = "stored-pw";
  auto form = Shown();
  Field(*form, row::InfinityPassword)->setText(kSecretPlaceholder);
  Field(*form, row::InfinityUser)->setText("inf-user");
  Field(*form, row::InfinityMerchant)->setText("MER-1");
  form->edtInfinityClient->setText("C-1");
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("Balance 9.95");
  form->Button53->click();
  ASSERT_TRUE(WaitFor([&] { return dialogs->Pending() == 0; }));
  ASSERT_FALSE(service.Calls().isEmpty());
  const auto call = service.Calls().first();
  const QString all = QString::fromUtf8(call.Body);
  EXPECT_TRUE(all.contains("stored-pw")) << all.toStdString();
  EXPECT_FALSE(all.contains(kSecretPlaceholder));
  EXPECT_TRUE(all.contains("C-1"));
  EXPECT_TRUE(QDir(Home.Path("temp")).exists());
}

TEST_F(IntegrationActionsTest, ElectroLineBalanceWithTheStoredToken) {
  testsupport::FakeElectroLine service(Certificates);
  Settings().WriteString("ElectroLine", "URL", service.BaseUrl());
  Settings().WriteString("ElectroLine", "cafile", Certificates.CaFile());
  service.SetReply(testsupport::FakeElectroLine::BalancePath("0831234567"),
                   {200, testsupport::FakeElectroLine::ReplyBody("True", "ok", {{"POINTS", 12.5, 0, 1}})});
  MainForm->fElectroniclineAuth.AuthKey = "stored-token";
  auto form = Shown();
  Field(*form, row::ElectroToken)->setText(kSecretPlaceholder);
  form->edtELClient->setText("0831234567");
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("Success");
  form->Button57->click();
  ASSERT_TRUE(WaitFor([&] { return !form->lbELResponse->text().isEmpty(); }));
  ASSERT_EQ(service.Calls().size(), 1);
  EXPECT_EQ(service.Calls()[0].Headers.value("privatekey"), "stored-token");
  EXPECT_TRUE(form->lbELResponse->text().contains("POINTS"));

  // A member the service does not know.
  form->edtELClient->setText("0830000000");
  form->lbELResponse->clear();
  dialogs->ExpectMessage("Fail");
  form->Button57->click();
  ASSERT_TRUE(WaitFor([&] { return dialogs->Pending() == 0; }));
}

TEST_F(IntegrationActionsTest, RoomChargeTokenWithTheStoredPassword) {
  testsupport::FakeQ2BService service(&Certificates);
  Settings().WriteString("Q2B", "cafile", Certificates.CaFile());
  service.SetAccount("bar", "stored-pw");
  MainForm->fQ2BAuth = {"old", "stored-pw", "", "", "Pool Bar", service.BaseUrl()};
  auto form = Shown();
  Field(*form, row::Q2BUser)->setText("bar");
  Field(*form, row::Q2BPassword)->setText(kSecretPlaceholder);
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("New Q2B token created");
  form->Button24->click();
  ASSERT_TRUE(WaitFor([] { return !MainForm->fQ2B_Thread; }));
  const auto calls = service.CallsTo(testsupport::FakeQ2BService::kToken);
  ASSERT_EQ(calls.size(), 1);
  EXPECT_EQ(calls[0].Body, "username=bar&password=stored-pw&grant_type=password");
  EXPECT_EQ(Column("q2b", "INT_TOKEN"), service.Token());
  EXPECT_EQ(dialogs->Pending(), 0u);
}

// ---- online orders ----

TEST_F(IntegrationActionsTest, TheOrderCheckTakesTheTypedAccountAndTheStoredKey) {
  MainForm->fCaselotAuth = {"stored-key", "old-user"};
  MainForm->fCaseLastOrder = "100";
  auto form = Shown();
  Box(*form, row::CaselotActive)->setChecked(false);
  Field(*form, row::CaselotUser)->setText("shop-1");
  Field(*form, row::CaselotKey)->setText(kSecretPlaceholder);
  testsupport::ScopedDialogs dialogs;
  form->Button20->click();
  // The check shows the Online Orders window with its outcome.
  ASSERT_NE(TfrmCaselotNotification::Instance(), nullptr);
  EXPECT_TRUE(TfrmCaselotNotification::Instance()->isVisible());
  EXPECT_EQ(MainForm->fCaselotAuth.AuthKey, "stored-key");
  EXPECT_EQ(MainForm->fCaselotAuth.AuthUser, "shop-1");
  EXPECT_FALSE(MainForm->fCaseLotActive);
  const QStringList list = MainForm->frmCaselotNotification().lbHome;
  ASSERT_FALSE(list.isEmpty());
  EXPECT_EQ(list.first(), "...Checking for online orders: 100");
  EXPECT_TRUE(list.contains("Online integration is not Active")) << list.join(" | ").toStdString();

  Field(*form, row::OnlineKey)->setText("typed-key");
  Field(*form, row::OnlineUser)->setText("web-1");
  form->Button25->click();
  EXPECT_EQ(MainForm->fCaselotAuth.AuthKey, "typed-key");
  EXPECT_EQ(MainForm->fCaselotAuth.AuthUser, "web-1");
  EXPECT_EQ(dialogs->Pending(), 0u);
}

TEST_F(IntegrationActionsTest, SetLastOrderCancelledOrWithoutARow) {
  ExecSql(Sql(), "insert into INTEGRATION (INT_ID, INT_NAME, INT_SETTING3_NAME, INT_SETTING3_VALUE) values (1, 'caselot', 'LastOrderNo', '55')");
  Commit();
  MainForm->fCaseLastOrder = "55";
  auto form = Shown();
  testsupport::ScopedDialogs dialogs;
  // Cancelled: nothing changes, and no check runs.
  dialogs->ExpectInput("Enter last order number", std::nullopt);
  form->btnCaselotLastOrder->click();
  EXPECT_EQ(Field(*form, row::CaselotLastOrder)->text(), "55");
  EXPECT_EQ(MainForm->fCaseLastOrder, "55");
  EXPECT_EQ(Column("caselot", "INT_SETTING3_VALUE"), "55");

  dialogs->ExpectInput("Enter last order number", QString("61"));
  form->btnCaselotLastOrder->click();
  EXPECT_EQ(Column("caselot", "INT_SETTING3_VALUE"), "61");
  EXPECT_EQ(Field(*form, row::CaselotLastOrder)->text(), "61");

  // "Edit" of the online store without its row: the till's number, and the check runs.
  dialogs->ExpectInput("Enter last order number", QString("70"));
  form->btnOnlineLastOrder->click();
  EXPECT_EQ(MainForm->fCaseLastOrder, "70");
  EXPECT_EQ(Field(*form, row::OnlineLastOrder)->text(), "70");
  EXPECT_EQ(Column("onlineorder", "INT_ID"), "<none>");
  EXPECT_EQ(MainForm->frmCaselotNotification().lbHome.value(0), "...Checking for online orders: 70");
  EXPECT_EQ(dialogs->Pending(), 0u);
}

// ---- vending ----

TEST_F(IntegrationActionsTest, GloCellImportReportsCompleteForStatus200EvenWithAnErrorText) {
  testsupport::FakeGloCell service(Certificates);
  Settings().WriteString("GloCell", "cafile", Certificates.CaFile());
  // The service's reply says status 200 beside an error text.
  service.SetReply("/voucher/products",
                   {400, testsupport::FakeGloCell::ErrorBody(200, "partial list", "see list", "/voucher/products")});
  MainForm->fGloCellAuth = {"stored-key", "https://old.example"};
  auto form = Shown();
  Field(*form, row::GloCellUrl)->setText(" " + service.BaseUrl() + " ");
  Field(*form, row::GloCellKey)->setText(kSecretPlaceholder);
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("GloCell Function Is Complete");
  form->Button34->click();
  EXPECT_FALSE(form->Button31->isEnabled());
  EXPECT_FALSE(form->Button34->isEnabled());
  EXPECT_TRUE(form->Button33->isEnabled()) << "Bill Payments is never disabled";
  ASSERT_TRUE(WaitFor([&] { return form->Button34->isEnabled(); }, 40000));
  ASSERT_FALSE(service.Calls().isEmpty());
  EXPECT_EQ(service.Calls().last().Path, "/voucher/products");
  EXPECT_EQ(service.Calls().last().Headers.value("apikey"), "stored-key");
  EXPECT_EQ(MainForm->fGloCellAuth.AccessURL, service.BaseUrl());
  Picture(*form, {"GloCell"}, "GloCellImports");
  EXPECT_EQ(dialogs->Pending(), 0u);
}

// ---- tax authorities ----

TEST_F(IntegrationActionsTest, FIRSTokenIsStoredScrambledWithTheTypedSecret) {
  testsupport::FakeFirsService service;
  Home.WriteFile("files/settings.ini", "[FIRS]\napi=" + service.BaseUrl() + "/\nportal=https://portal.test\n");
  auto form = Shown();
  const auto& account = service.Credentials();
  testsupport::ScopedDialogs dialogs;
  // A refused account stores nothing.
  Field(*form, row::FIRSClientId)->setText(account.ClientId);
  Field(*form, row::FIRSClientSecret)->setText("wrong");
  Field(*form, row::FIRSUser)->setText(account.UserName);
  Field(*form, row::FIRSPassword)->setText(account.Password);
  dialogs->ExpectMessage("Unable to get access token");
  form->btnFIRSToken->click();
  EXPECT_FALSE(form->btnFIRSToken->isEnabled());
  ASSERT_TRUE(WaitFor([&] { return form->btnFIRSToken->isEnabled(); }));
  EXPECT_EQ(Column("firs_nigeria", "INT_ID"), "<none>");
  EXPECT_NE(form->memFIRS->toPlainText(), "Success");

  Field(*form, row::FIRSClientSecret)->setText(" " + account.ClientSecret + " ");
  dialogs->ExpectMessage("Access token retrieved successfully");
  form->btnFIRSToken->click();
  ASSERT_TRUE(WaitFor([&] { return form->btnFIRSToken->isEnabled(); }));
  ASSERT_FALSE(service.ValidToken().isEmpty());
  EXPECT_EQ(form->memFIRS->toPlainText(), "Success");
  EXPECT_EQ(Column("firs_nigeria", "INT_TOKEN"), ScrambleAccessCode(service.ValidToken()));
  EXPECT_NE(Column("firs_nigeria", "INT_TOKEN"), service.ValidToken());
  EXPECT_EQ(Column("firs_nigeria", "INT_SETTING4_VALUE"), " " + account.ClientSecret + " ");
  const auto calls = service.TokenCalls();
  ASSERT_EQ(calls.size(), 2);
  EXPECT_TRUE(calls[1].Body.contains("client_secret=" + QUrl::toPercentEncoding(account.ClientSecret)));

  // Fields that still show their placeholders send the stored account and keep the stored secret.
  MainForm->FIRS_Token = {account.UserName, account.Password, "password", account.ClientId, account.ClientSecret};
  ExecSql(Sql(), "update INTEGRATION set INT_SETTING4_VALUE = 'kept' where INT_NAME = 'firs_nigeria'");
  Commit();
  Field(*form, row::FIRSClientId)->setText(options::kFIRSClientIdPlaceholder);
  Field(*form, row::FIRSClientSecret)->setText(options::kFIRSClientSecretPlaceholder);
  Field(*form, row::FIRSPassword)->setText(kSecretPlaceholder);
  dialogs->ExpectMessage("Access token retrieved successfully");
  form->btnFIRSToken->click();
  ASSERT_TRUE(WaitFor([&] { return form->btnFIRSToken->isEnabled(); }));
  ASSERT_EQ(service.TokenCalls().size(), 3);
  EXPECT_FALSE(service.TokenCalls()[2].Body.contains("enter+new") || service.TokenCalls()[2].Body.contains("enter%20new"));
  EXPECT_EQ(Column("firs_nigeria", "INT_TOKEN"), ScrambleAccessCode(service.ValidToken()));
  EXPECT_EQ(Column("firs_nigeria", "INT_SETTING4_VALUE"), "kept");
  EXPECT_EQ(dialogs->Pending(), 0u);
}

TEST_F(IntegrationActionsTest, ZRABranchesAreListedTwelveFieldsEach) {
  testsupport::FakeZraService service;
  QJsonArray branches;
  for (const char* id : {"000", "001"})
    branches.append(QJsonObject{{"tin", "1002623668"}, {"bhfId", id}, {"bhfNm", QString("Branch ") + id},
                                {"bhfSttsCd", "01"}, {"prvncNm", "Lusaka"}, {"dstrtNm", "Lusaka"},
                                {"sctrNm", "Central"}, {"locDesc", "Cairo Rd"}, {"mgrNm", "Ann"},
                                {"mgrTelNo", "0977"}, {"mgrEmail", "a@b.zm"}, {"hqYn", id == QString("000") ? "Y" : "N"}});
  service.SetReply("/branches/selectBranches", testsupport::FakeZraService::List("bhfList", branches));
  auto form = Shown();
  Field(*form, row::ZRAUrl)->setText(service.HostAdd());
  Field(*form, row::ZRATpin)->setText("1002623668");
  Field(*form, row::ZRABranch)->setText("000");
  form->Button71->click();
  ASSERT_TRUE(WaitFor([&] { return !form->memZRABranches->toPlainText().isEmpty(); }));
  const QStringList lines = form->memZRABranches->toPlainText().split('\n');
  ASSERT_GE(lines.size(), 28) << lines.join('\n').toStdString();
  EXPECT_EQ(lines[0], "-BRANCH-1");
  EXPECT_EQ(lines[1], "tin       : 1002623668");
  EXPECT_EQ(lines[4], "bhfSttsCd : 01");
  EXPECT_EQ(lines[12], "hqYn      : Y");
  EXPECT_EQ(lines[13], "**END**");
  EXPECT_EQ(lines[14], "");
  EXPECT_EQ(lines[15], "-BRANCH-2");
  EXPECT_EQ(lines[17], "bhfId     : 001");
  EXPECT_EQ(lines[28], "**END**");
  ASSERT_FALSE(service.Requests().isEmpty());
  EXPECT_EQ(service.Requests().last().Json().value("tpin").toString(), "1002623668");
  EXPECT_FALSE(form->memZRAResponse->toPlainText().isEmpty());
  form->resize(1024, 768);
  form->PageControl1->setCurrentIndex(options::pgIntegration);
  form->IntegrationPages->setCurrentWidget(form->OtherPages->parentWidget());
  for (int i = 0; i < form->OtherPages->count(); ++i)
    if (form->OtherPages->tabText(i) == "ZRA - Zambia") form->OtherPages->setCurrentIndex(i);
  testsupport::Screenshot(*form, "ProgramOptions-7-ZRABranches-1024x768");

  // "Initialize Device" lists the request, the message and the reply.
  form->memZRAResponse->clear();
  form->Button70->click();
  ASSERT_TRUE(WaitFor([&] { return !form->memZRAResponse->toPlainText().isEmpty(); }));
  EXPECT_GE(form->memZRAResponse->toPlainText().split('\n').size(), 3) << form->memZRAResponse->toPlainText().toStdString();
  EXPECT_FALSE(service.RequestsTo(T_ZambiaZRA_Thread::PathOf("deviceSetup")).isEmpty());

  // A refusal lists "Fail" and the reply.
  service.SetReply("/branches/selectBranches", testsupport::FakeZraService::Fail("894", "no branch"));
  form->memZRABranches->clear();
  form->Button71->click();
  ASSERT_TRUE(WaitFor([&] { return !form->memZRABranches->toPlainText().isEmpty(); }));
  EXPECT_TRUE(form->memZRABranches->toPlainText().startsWith("Fail\n"));
}

// ---- kitchen displays ----

TEST_F(IntegrationActionsTest, KitchenDisplayExamplesGoOutByteForByte) {
  testsupport::FakeKitchenDisplay one, two, three;
  platform::Registry r;
  r.WriteString("Slip", "KDS_IP", " 127.0.0.1 ");
  r.WriteString("Slip", "KDS_IP2", "127.0.0.1");
  r.WriteString("Slip", "KDS_IP3", "127.0.0.1");
  r.WriteString("Slip", "KDS_PORT", QString::number(one.Port()));
  r.WriteString("Slip", "KDS_PORT2", QString::number(two.Port()));
  r.WriteString("Slip", "KDS_PORT3", QString::number(three.Port()));
  r.WriteString("Slip", "KDS_Old", "0");
  auto form = Shown();
  const QString items =
      R"("order_items": [{"id": 236,"name": "Burger","itemtype": "item","product_id": 1807,"quantity": 3},)"
      R"({"id": 236,"name": "# With Cheese","itemtype": "modifier","product_id": 1807,"quantity": 3},)"
      R"({"id": 236,"name": "Pizza","itemtype": "item","product_id": 1807,"quantity": 2}]})";
  const auto order = [&](const char* status, const char* instruction, const char* resend, const char* cancel) {
    return QString(R"({"orderno": 2216,"tableno": 2216,"status": "%1","instruction": "%2","terminal": "Till 1",)"
                   R"("location": "Main Store","servedby": "Sample Waiter","orderdate": "2020-12-01T06:17:48",)"
                   R"("senddate": "2020-12-01T06:17:48","timesent": "2020-12-01T06:17:48","posversion": "0.0.0.1",)"
                   R"("resend": "%3","cancel": "%4","itemcount": "2","device": "2",)")
               .arg(status, instruction, resend, cancel) + items;
  };
  struct {
    QPushButton* button;
    QString expected;
  } cases[] = {{form->Button38, order("new", "please prepare", "false", "false")},
               {form->Button39, order("RE-SEND", "CONFIRM PREPARATION", "true", "false")},
               {form->Button40, order("CANCEL", "**CANCEL ORDER**", "true", "true")}};
  int sent = 0;
  for (const auto& c : cases) {
    c.button->click();
    ++sent;
    ASSERT_TRUE(WaitFor([&] { return one.Lines().size() == sent && !form->f_KDS_Orders_Thread_Running; }));
    EXPECT_EQ(QString::fromUtf8(one.Lines().last().trimmed()), c.expected);
  }
  // Pressed twice quickly: one order.
  form->Button38->click();
  form->Button38->click();
  ASSERT_TRUE(WaitFor([&] { return !form->f_KDS_Orders_Thread_Running; }));
  QTest::qWait(200);
  EXPECT_EQ(one.Lines().size(), 4);

  // The customer bill goes to display 3, dated now, with its time stamp line before "Pizza".
  form->Button50->click();
  ASSERT_TRUE(WaitFor([&] { return three.Lines().size() == 1 && !form->f_KDS_Orders_Thread_Running; }));
  const QString bill = QString::fromUtf8(three.Lines().first().trimmed());
  EXPECT_EQ(bill, options::KDSExampleBill(platform::Clock::Now()));
  EXPECT_TRUE(bill.startsWith(R"({"customerbill": "yes","orderno": 2216,)")) << bill.toStdString();
  EXPECT_TRUE(bill.contains(R"("servedby": "KDS Test From Terminal","orderdate": "2026-12-03T14:05:09")"));
  EXPECT_TRUE(bill.contains(R"({"id": 236,"name": "# Time Stamp: 14:05:09","itemtype": "modifier","product_id": 1807,"quantity": 1,"price": 60},)"
                            R"({"id": 236,"name": "Pizza","itemtype": "item","product_id": 1807,"quantity": 2,"price": 99.00}]})"))
      << bill.toStdString();
  EXPECT_TRUE(bill.contains(R"("name": "Burger","itemtype": "item","product_id": 1807,"quantity": 3,"price": 30.5})"));
  EXPECT_TRUE(two.Lines().isEmpty());
  EXPECT_EQ(one.Lines().size(), 4);
  Picture(*form, {"KDS"}, "KDSTests");
}

}  // namespace
