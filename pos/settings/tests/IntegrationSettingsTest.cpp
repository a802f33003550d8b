// Page "7. Integration" on the demo store: the fifteen register rows written by the editor's save, the
// secrets never shown again and kept when untouched, the ports checked before anything is written, this
// till's own keys in its files/settings.ini, the main form reading the register again after the save, and
// the page's pictures.
#include <QtCore/QCoreApplication>
#include <QtWidgets/QLineEdit>

#include "platform/IniFile.h"
#include "platform/Registry.h"
#include "pos/fiscal/FiscalQueue.h"
#include "pos/fiscal/IntegrationRegistry.h"
#include "pos/settings/IntegrationSettings.h"
#include "pos/settings/tests/OptionsPageFixture.h"
#include "shared/GlobalFunctionsU.h"
#include "testsupport/LayoutCheck.h"

namespace {

using optionspage::OptionsPageTest;
namespace row = options::row;

class IntegrationSettingsTest : public OptionsPageTest {
protected:
  void SetUp() override {
    OptionsPageTest::SetUp();
    ExecSql(Sql(), "delete from INTEGRATION");
    Commit();
  }
  void TearDown() override {
    TFiscalQueue::Instance().Stop();
    OptionsPageTest::TearDown();
  }
  static QLineEdit* Field(TProgramOptionForm& form, const char* name) {
    auto* e = qobject_cast<QLineEdit*>(form.Control(name));
    EXPECT_NE(e, nullptr) << name;
    return e;
  }
  static QCheckBox* Box(TProgramOptionForm& form, const char* name) {
    auto* b = qobject_cast<QCheckBox*>(form.Control(name));
    EXPECT_NE(b, nullptr) << name;
    return b;
  }
  // A column of the row named exactly so; "<none>" without a row, "<null>" for a null.
  QString Column(const QString& name, const QString& column) {
    QSqlQuery q = ExecSql(Sql(), "select " + column + " from INTEGRATION where INT_NAME = ?", {name});
    if (!q.next()) return "<none>";
    return q.value(0).isNull() ? QString("<null>") : q.value(0).toString();
  }
  QString Slot(const QString& name, int n) { return Column(name, QString("INT_SETTING%1_VALUE").arg(n)); }
  QString Label(const QString& name, int n) { return Column(name, QString("INT_SETTING%1_NAME").arg(n)); }
  // Shows the editor, lets `edit` work it and saves.
  void SaveWith(const std::function<void(TProgramOptionForm&)>& edit) {
    auto form = Shown();
    edit(*form);
    Save(*form);
  }
};

// The secret fields: the row, its slot and the control.
struct RSecret {
  const char* name;
  int slot;
  const char* control;
};
const RSecret kSecrets[] = {
    {"caselot", 2, row::CaselotKey},          {"onlineorder", 2, row::OnlineKey},
    {"queltoLoyalty", 2, row::LoyaltyKey},    {"onlinepayment", 1, row::OnlinePayKey},
    {"onlinepayment", 3, row::OnlinePaySerial}, {"electronicline", 1, row::ElectroToken},
    {"vetroLoyalty", 3, row::VetroPassword},  {"vetroLoyalty", 4, row::VetroToken},
    {"infinityLoyalty", 4, row::InfinityPassword}, {"q2b", 2, row::Q2BPassword},
    {"glocell", 2, row::GloCellKey},
};

// An empty register gets every row in the save order, each with a new key and its labels.
TEST_F(IntegrationSettingsTest, FirstSaveMakesAllFifteenRowsInTheSaveOrder) {
  SaveWith([](TProgramOptionForm&) {});
  QStringList names;
  QList<qint64> keys;
  QSqlQuery q = ExecSql(Sql(), "select INT_NAME, INT_ID from INTEGRATION order by INT_ID");
  while (q.next()) {
    names << q.value(0).toString();
    keys << q.value(1).toLongLong();
  }
  EXPECT_EQ(names, options::IntegrationSaveOrder());
  EXPECT_EQ(QSet<qint64>(keys.begin(), keys.end()).size(), 15);

  const struct {
    const char* name;
    int slot;
    const char* label;
  } labels[] = {{"localserver", 3, "SavedIP"},   {"caselot", 3, "LastOrderNo"},  {"onlineorder", 4, "RealtimeInventory"},
                {"queltoLoyalty", 1, "Username"}, {"onlinepayment", 2, "onlinetype"}, {"electronicline", 1, "token"},
                {"vetroLoyalty", 4, "Token"},    {"fuel_ulvvar", 2, "port"},     {"infinityLoyalty", 1, "Merchant"},
                {"q2b", 3, "Venue"},             {"firs_nigeria", 2, "PW"},      {"firs_nigeria", 4, "CIS"},
                {"zar_zambia", 5, "SDCID"},      {"glocell", 1, "url"},          {"innervation", 5, "Override receipt prompt"},
                {"innervation", 12, "chain"}};
  for (const auto& l : labels) EXPECT_EQ(Label(l.name, l.slot), l.label) << l.name << " " << l.slot;
  // The card terminal's flags and its defaults.
  EXPECT_EQ(Slot("innervation", 2), "0");
  EXPECT_EQ(Slot("innervation", 8), "65000");
  EXPECT_EQ(Slot("innervation", 9), "Sureswipe");
  EXPECT_EQ(Column("innervation", "INT_PORT"), "4245");
  EXPECT_EQ(Column("innervation", "INT_IP"), "local");
  EXPECT_EQ(Column("localserver", "INT_PORT"), "210");
  EXPECT_EQ(Column("cashguard", "INT_IP"), "127.0.0.1");
  EXPECT_EQ(Column("cashguard", "INT_PORT"), "3101");
  EXPECT_EQ(Slot("onlineorder", 4), "no");
}

// A stored secret is shown as the placeholder only, kept by a save that leaves it, and stores empty
// when emptied.
TEST_F(IntegrationSettingsTest, SecretsAreNeverShownAndKeptUntilChanged) {
  SaveWith([](TProgramOptionForm& f) {
    for (const RSecret& s : kSecrets) Field(f, s.control)->setText(QString("secret-%1-%2").arg(s.name).arg(s.slot));
    Field(f, row::FIRSPassword)->setText("firs-pass");
    Field(f, row::FIRSClientId)->setText("client-77");
    Field(f, row::FIRSClientSecret)->setText("client-secret");
  });
  for (const RSecret& s : kSecrets)
    EXPECT_EQ(Slot(s.name, s.slot), QString("secret-%1-%2").arg(s.name).arg(s.slot)) << s.control;
  const QString scrambled = Slot("firs_nigeria", 2);
  EXPECT_NE(scrambled, "firs-pass") << "the FIRS password is kept scrambled";
  EXPECT_EQ(UnscrambleAccessCode(scrambled), "firs-pass");

  {
    auto form = Shown();
    // No field of the page holds a stored secret.
    QStringList stored;
    QSqlQuery q = ExecSql(Sql(), "select INT_SETTING1_VALUE, INT_SETTING2_VALUE, INT_SETTING3_VALUE, "
                                 "INT_SETTING4_VALUE from INTEGRATION");
    while (q.next())
      for (int i = 0; i < 4; ++i)
        if (q.value(i).toString().contains("secret") || q.value(i).toString() == scrambled ||
            q.value(i).toString() == "client-77")
          stored << q.value(i).toString();
    ASSERT_FALSE(stored.isEmpty());
    for (QLineEdit* e : form->Pages[options::pgIntegration]->findChildren<QLineEdit*>())
      for (const QString& s : stored) EXPECT_NE(e->text(), s) << e->objectName().toStdString() << " shows a stored secret";
    for (const RSecret& s : kSecrets) EXPECT_EQ(Field(*form, s.control)->text(), options::kSecretPlaceholder);
    EXPECT_EQ(Field(*form, row::FIRSClientId)->text(), "enter new client id");
    EXPECT_EQ(Field(*form, row::FIRSClientSecret)->text(), "enter new secret");
    EXPECT_EQ(Field(*form, row::CaselotKey)->echoMode(), QLineEdit::Password);
    // The second save touches no secret but empties one.
    Field(*form, row::VetroPassword)->clear();
    Save(*form);
  }
  for (const RSecret& s : kSecrets) {
    if (QString(s.control) == row::VetroPassword) EXPECT_EQ(Slot(s.name, s.slot), "") << "an emptied secret stores empty";
    else EXPECT_EQ(Slot(s.name, s.slot), QString("secret-%1-%2").arg(s.name).arg(s.slot)) << s.control;
  }
  EXPECT_EQ(Slot("firs_nigeria", 2), scrambled);
  EXPECT_EQ(Slot("firs_nigeria", 3), "client-77") << "\"enter new client id\" keeps the stored id";
  EXPECT_EQ(Slot("firs_nigeria", 4), "client-secret");
  EXPECT_EQ(Slot("onlinepayment", 2), "addpay") << "an untouched serial keeps its kind";
}

// A row named in other letter case is found and edited in place, its name kept.
TEST_F(IntegrationSettingsTest, RowFoundWithoutRegardToCase) {
  ExecSql(Sql(), "insert into INTEGRATION (INT_ID, INT_NAME, INT_ACTIVE, INT_SETTING1_VALUE, INT_SETTING2_VALUE) "
                 "values (9001, 'CaseLot', true, 'shop-1', 'key-1')");
  Commit();
  SaveWith([](TProgramOptionForm& f) {
    EXPECT_EQ(Field(f, row::CaselotUser)->text(), "shop-1");
    EXPECT_TRUE(Box(f, row::CaselotActive)->isChecked());
    Field(f, row::CaselotUser)->setText("shop-2");
  });
  EXPECT_EQ(Scalar("select count(*) from INTEGRATION where upper(INT_NAME) = 'CASELOT'").toInt(), 1);
  EXPECT_EQ(Column("CaseLot", "INT_ID"), "9001");
  EXPECT_EQ(Slot("CaseLot", 1), "shop-2");
  EXPECT_EQ(Slot("CaseLot", 2), "key-1");
  EXPECT_EQ(MainForm->fCaselotAuth.AuthUser, "shop-2");
  EXPECT_EQ(MainForm->fCaselotAuth.AuthKey, "key-1") << "the till read the key back from the row";
}

// "Static IP" unticked: the local server keeps its stored address and the page shows the PC's own; the
// card terminal stores "local" and the till uses the PC's own address. An empty "PORT:" stores 210.
TEST_F(IntegrationSettingsTest, AddressesWithoutStaticIP) {
  ExecSql(Sql(), "insert into INTEGRATION (INT_ID, INT_NAME, INT_IP, INT_PORT, INT_SETTING3_VALUE) "
                 "values (9002, 'localserver', '10.1.2.3', 8090, 'yes')");
  Commit();
  SaveWith([](TProgramOptionForm& f) {
    EXPECT_TRUE(Box(f, row::LocalStaticIP)->isChecked());
    EXPECT_EQ(Field(f, row::LocalIP)->text(), "10.1.2.3");
    Box(f, row::LocalStaticIP)->setChecked(false);
    Field(f, row::LocalIP)->setText("10.9.9.9");
    Field(f, row::LocalPort)->clear();
    Box(f, row::InnerActive)->setChecked(true);
    Box(f, row::InnerStaticIP)->setChecked(false);
    Field(f, row::InnerHost)->setText("10.5.5.5");
  });
  EXPECT_EQ(Column("localserver", "INT_IP"), "10.1.2.3");
  EXPECT_EQ(Slot("localserver", 3), "no");
  EXPECT_EQ(Column("localserver", "INT_PORT"), "210");
  EXPECT_EQ(MainForm->fPort, 210);
  EXPECT_EQ(MainForm->fIP, LocalIp());
  EXPECT_EQ(Column("innervation", "INT_IP"), "local");
  EXPECT_EQ(MainForm->fInnerAuth.Host_IP, LocalIp());
  auto form = Shown();
  EXPECT_EQ(Field(*form, row::LocalIP)->text(), LocalIp());
  EXPECT_EQ(Field(*form, row::InnerHost)->text(), "local");
  testsupport::ScopedDialogs dialogs;
  form->BitBtn1->click();
}

// "Host IP" is the Interswitch terminal's port, kept in the registry, only while Interswitch is chosen.
TEST_F(IntegrationSettingsTest, HostFieldIsTheInterswitchPortOnlyForInterswitch) {
  SaveWith([](TProgramOptionForm& f) {
    Box(f, row::InnerActive)->setChecked(true);
    Box(f, row::InnerStaticIP)->setChecked(true);
    Field(f, row::InnerHost)->setText("10.5.5.5");
  });
  EXPECT_EQ(platform::Registry().ReadString("Integration", "Interswitch_PORT", "<absent>"), "<absent>");
  EXPECT_EQ(MainForm->fInnerAuth.Host_IP, "10.5.5.5");
  SaveWith([](TProgramOptionForm& f) {
    EXPECT_EQ(Field(f, row::InnerHost)->text(), "10.5.5.5");
    qobject_cast<QComboBox*>(f.Control(row::InnerType))->setCurrentText("Interswitch");
    Field(f, row::InnerHost)->setText("/dev/ttyS3");
  });
  EXPECT_EQ(platform::Registry().ReadString("Integration", "Interswitch_PORT", ""), "/dev/ttyS3");
  EXPECT_EQ(MainForm->fInnerAuth.Host_IP, "/dev/ttyS3");
  auto form = Shown();
  EXPECT_EQ(Field(*form, row::InnerHost)->text(), "/dev/ttyS3");
  testsupport::ScopedDialogs dialogs;
  form->BitBtn1->click();
}

// "Timeout (ms)" by its rule, and a blank "Pay Out Limit " stored as 0.
TEST_F(IntegrationSettingsTest, TimeOutRuleAndPayOutLimit) {
  const struct {
    const char* typed;
    int stored;
  } cases[] = {{"", 65000},        {"x", 65000},          {"4999", 30000}, {"5000", 5000},
               {"12000000", 12000000}, {"12000001", 65000}, {" 7000 ", 7000}, {"7000.5", 65000}};
  for (const auto& c : cases) EXPECT_EQ(options::EFTTimeOut(c.typed), c.stored) << c.typed;

  SaveWith([](TProgramOptionForm& f) {
    Box(f, row::InnerActive)->setChecked(true);
    Field(f, row::InnerTimeOut)->setText("4999");
    Field(f, row::InnerCashBackLimit)->setText("");
    Box(f, row::InnerCashBack)->setChecked(true);
  });
  EXPECT_EQ(Slot("innervation", 8), "30000");
  EXPECT_EQ(Slot("innervation", 7), "0");
  EXPECT_EQ(Slot("innervation", 6), "-1");
  EXPECT_EQ(MainForm->fInnerAuth.TimeOut, 30000);
  EXPECT_EQ(MainForm->fInnerAuth.CashBackLimit.Format(2), "0.00");
  EXPECT_TRUE(MainForm->fInnerAuth.CashBack);
  SaveWith([](TProgramOptionForm& f) {
    EXPECT_EQ(Field(f, row::InnerTimeOut)->text(), "30000");
    Field(f, row::InnerTimeOut)->setText("x");
    Field(f, row::InnerCashBackLimit)->setText("abc");
  });
  EXPECT_EQ(Slot("innervation", 8), "65000");
  EXPECT_EQ(Slot("innervation", 7), "0");
}

// A port that is no whole number is refused, named, before anything is written.
TEST_F(IntegrationSettingsTest, PortThatIsNoWholeNumberIsRefusedFirst) {
  const struct {
    const char* control;
    const char* named;
  } cases[] = {{row::LocalPort, "\"PORT:\""}, {row::CashGuardPort, "\"Port\""}, {row::InnerPort, "\"Host IP\""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.control);
    platform::Registry().WriteString("Integration", "Q2BDescription", "Room Charge");
    auto form = Shown();
    Field(*form, c.control)->setText("42a");
    Field(*form, row::Q2BDescription)->setText("Charge to room");
    Field(*form, row::CaselotUser)->setText("shop");
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage(c.named);
    form->BitBtn2->click();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->PageControl1->currentIndex(), options::pgIntegration);
    EXPECT_TRUE(Field(*form, c.control)->isVisibleTo(form.get())) << "the refused field's tab is shown";
    EXPECT_EQ(Scalar("select count(*) from INTEGRATION").toInt(), 0);
    EXPECT_EQ(platform::Registry().ReadString("Integration", "Q2BDescription", ""), "Room Charge");
    form->BitBtn1->click();
  }
}

// The FIRS tab: the password scrambled, the client id kept while the field shows its placeholder, and
// the test mode following "Live".
TEST_F(IntegrationSettingsTest, FIRSPasswordScrambledAndLiveSetsTheMode) {
  SaveWith([](TProgramOptionForm& f) {
    Box(f, row::FIRSActive)->setChecked(true);
    Field(f, row::FIRSUser)->setText("store-user");
    Field(f, row::FIRSPassword)->setText("pw-1");
    Field(f, row::FIRSClientId)->setText("cid-1");
    Field(f, row::FIRSTin)->setText("TIN-5");
    Field(f, row::FIRSPlace)->setText("Lagos");
    Field(f, row::FIRSDevice)->setText("DEV-9");
    Box(f, row::FIRSLive)->setChecked(false);
  });
  EXPECT_TRUE(MainForm->FIRS_Active);
  EXPECT_TRUE(MainForm->FIRS_Auth.DevMode);
  EXPECT_EQ(MainForm->FIRS_Token.Password, "pw-1");
  EXPECT_EQ(MainForm->FIRS_Token.client_id, "cid-1");
  EXPECT_EQ(MainForm->FIRS_Auth.TIN, "TIN-5");
  EXPECT_EQ(MainForm->FIRS_Auth.BDevice, "DEV-9");
  SaveWith([](TProgramOptionForm& f) {
    EXPECT_FALSE(Box(f, row::FIRSLive)->isChecked());
    Box(f, row::FIRSLive)->setChecked(true);
  });
  EXPECT_FALSE(MainForm->FIRS_Auth.DevMode);
  EXPECT_EQ(Slot("firs_nigeria", 3), "cid-1");
  EXPECT_EQ(UnscrambleAccessCode(Slot("firs_nigeria", 2)), "pw-1");
  EXPECT_EQ(MainForm->FIRS_Token.Password, "pw-1");
}

// The cash recycler: the defaults without a row, and "Disbale For This Terminal" only in this till's file.
TEST_F(IntegrationSettingsTest, CashGuardDefaultsAndThisTerminal) {
  MainForm->fCashGuard = true;
  {
    auto form = Shown();
    EXPECT_EQ(Field(*form, row::CashGuardIP)->text(), "127.0.0.1");
    EXPECT_EQ(Field(*form, row::CashGuardPort)->text(), "3101");
    EXPECT_TRUE(Box(*form, row::CashGuardActive)->isChecked()) << "the box shows the till's flag";
    EXPECT_FALSE(Box(*form, row::CashGuardDisable)->isChecked());
    Field(*form, row::CashGuardIP)->setText(" 10.0.0.7 ");
    Field(*form, row::CashGuardPort)->setText(" 3200 ");
    Box(*form, row::CashGuardDisable)->setChecked(true);
    Box(*form, row::CashGuardOverpay)->setChecked(true);
    Save(*form);
  }
  EXPECT_EQ(TerminalFile("CashGuard", "TerminalActive"), "0");
  EXPECT_EQ(TerminalFile("CashGuard", "Overpayment"), "1");
  EXPECT_EQ(Column("cashguard", "INT_ACTIVE"), "true");
  EXPECT_EQ(Column("cashguard", "INT_IP"), "10.0.0.7");
  EXPECT_EQ(Column("cashguard", "INT_PORT"), "3200");
  EXPECT_TRUE(MainForm->fCashGuard);
  EXPECT_EQ(MainForm->fCashGuardAuth.Host_IP, "10.0.0.7");
  EXPECT_EQ(MainForm->fCashGuardAuth.Host_PORT, "3200");
  // The register holds no per-till value: another till's copy of the row is the same.
  EXPECT_EQ(Scalar("select count(*) from INTEGRATION where INT_NAME = 'cashguard'").toInt(), 1);
  auto form = Shown();
  EXPECT_TRUE(Box(*form, row::CashGuardDisable)->isChecked());
  testsupport::ScopedDialogs dialogs;
  form->BitBtn1->click();
}

// Every tab saved, then read by the register's reader into the main form's records.
TEST_F(IntegrationSettingsTest, EveryTabRoundTripsIntoTheMainForm) {
  SaveWith([](TProgramOptionForm& f) {
    const std::pair<const char*, const char*> texts[] = {
        {row::OnlineUser, "web-user"},  {row::OnlineKey, "web-key"},      {row::LoyaltyBranch, "BR-1"},
        {row::LoyaltyKey, "loy-key"},   {row::OnlinePayKey, "pay-key"},   {row::OnlinePaySerial, " SER-9 "},
        {row::ElectroToken, "el-tok"},  {row::VetroStore, "V-store"},     {row::VetroUser, "v-user"},
        {row::VetroPassword, "v-pass"}, {row::VetroToken, "v-token"},     {row::InfinityMerchant, "M-1"},
        {row::InfinityStore, "S-1"},    {row::InfinityUser, "i-user"},    {row::InfinityPassword, "i-pass"},
        {row::Q2BUser, "q-user"},       {row::Q2BPassword, "q-pass"},     {row::Q2BVenue, "Venue 3"},
        {row::ZRATpin, "1002003004"},   {row::ZRABranch, "00"},           {row::ZRADevice, "DEV-Z"},
        {row::ZRAUrl, "http://127.0.0.1:9/vsdc"}, {row::ZRASdcId, "SDC-1"}, {row::GloCellUrl, "https://vend.example/api"},
        {row::GloCellKey, "gc-key"},    {row::InnerMerchant, "MER-1"},    {row::InnerHost, "10.3.3.3"},
        {row::InnerPort, "4300"},       {row::InnerTimeOut, "20000"},     {row::InnerCashBackLimit, "250.50"},
        {row::InnerPos, "POS-4"},       {row::InnerStore, "ST-4"},        {row::InnerChain, "CH-4"},
        {row::InnerTerminal, "T-77"},   {row::FuelIP, " 10.4.4.4 "},      {row::FuelPort, "5005"}};
    for (const auto& [name, text] : texts) Field(f, name)->setText(text);
    for (const char* name : {row::OnlineActive, row::LoyaltyActive, row::OnlinePayActive, row::ElectroActive,
                             row::VetroActive, row::InfinityActive, row::Q2BActive, row::ZRAActive, row::GloCellActive,
                             row::InnerActive, row::InnerStaticIP, row::InnerLog, row::InnerTenderDefault,
                             row::InnerTerminalActive, row::InnerTestMode, row::InnerCashBackDefault, row::FuelActive})
      Box(f, name)->setChecked(true);
    qobject_cast<QComboBox*>(f.Control(row::InnerType))->setCurrentText("Transaction Junction");
  });
  TMainForm& m = *MainForm;
  EXPECT_TRUE(m.fOnlineOrderActive);
  EXPECT_FALSE(m.fCaseLotActive);
  EXPECT_EQ(m.fCaselotAuth.AuthUser, "web-user");
  EXPECT_EQ(m.fCaselotAuth.AuthKey, "web-key");
  EXPECT_FALSE(m.fCaseInventoryUpdate);
  EXPECT_TRUE(m.fLoyaltyActive);
  EXPECT_EQ(m.fLoyaltyAuth.AuthUser, "BR-1");
  EXPECT_EQ(m.fLoyaltyAuth.AuthKey, "loy-key");
  EXPECT_TRUE(m.fOnlinePayActive);
  EXPECT_EQ(m.fOnlinePayAuth.AuthKey, "pay-key");
  EXPECT_EQ(m.fOnlinePayAuth.OnlineType, "addpay");
  EXPECT_EQ(m.fOnlinePayAuth.Terminal.trimmed(), "SER-9");
  EXPECT_TRUE(m.fElectroniclineActive);
  EXPECT_EQ(m.fElectroniclineAuth.AuthKey, "el-tok");
  EXPECT_TRUE(m.fVetroLoyaltyActive);
  EXPECT_EQ(m.fVetroLoyaltyAuth.Store, "V-store");
  EXPECT_EQ(m.fVetroLoyaltyAuth.User, "v-user");
  EXPECT_EQ(m.fVetroLoyaltyAuth.Password, "v-pass");
  EXPECT_EQ(m.fVetroLoyaltyAuth.Token, "v-token");
  EXPECT_TRUE(m.tmLoyaltyCheck->isActive());
  EXPECT_TRUE(m.fInfinityActive);
  EXPECT_EQ(m.fInfinityAuth.Merch, "M-1");
  EXPECT_EQ(m.fInfinityAuth.Store, "S-1");
  EXPECT_EQ(m.fInfinityAuth.User, "i-user");
  EXPECT_EQ(m.fInfinityAuth.Password, "i-pass");
  EXPECT_TRUE(m.fQ2BActive);
  EXPECT_EQ(m.fQ2BAuth.UserName, "q-user");
  EXPECT_EQ(m.fQ2BAuth.Password, "q-pass");
  EXPECT_EQ(m.fQ2BAuth.Venue, "Venue 3");
  EXPECT_TRUE(m.ZAR_Active);
  EXPECT_EQ(m.ZAR_Auth.TPIN, "1002003004");
  EXPECT_EQ(m.ZAR_Auth.Branch, "00");
  EXPECT_EQ(m.ZAR_Auth.Device, "DEV-Z");
  EXPECT_EQ(m.ZAR_Auth.HostAdd, "http://127.0.0.1:9/vsdc");
  EXPECT_EQ(m.ZAR_Auth.SDC_ID, "SDC-1");
  EXPECT_EQ(m.ZAR_Auth.lastReqDt, QDateTime(QDate(2023, 12, 15), QTime(14, 23, 12)));
  EXPECT_TRUE(m.fGloCell);
  EXPECT_EQ(m.fGloCellAuth.AccessURL, "https://vend.example/api");
  EXPECT_EQ(m.fGloCellAuth.AuthToken, "gc-key");
  EXPECT_TRUE(m.fInnerGActie);
  EXPECT_TRUE(m.fInnerTActie);
  const RInnerAuth& a = m.fInnerAuth;
  EXPECT_EQ(a.IntType, "Transaction Junction");
  EXPECT_EQ(a.Merchant_No, "MER-1");
  EXPECT_EQ(a.Terminal, "T-77");
  EXPECT_EQ(a.Host_IP, "10.3.3.3");
  EXPECT_EQ(a.Host_PORT, "4300");
  EXPECT_EQ(a.TimeOut, 20000);
  EXPECT_TRUE(a.Log);
  EXPECT_TRUE(a.TestMode);
  EXPECT_TRUE(a.TenderDefault);
  EXPECT_FALSE(a.OverrideRPrompt);
  EXPECT_EQ(a.CashBackLimit.Format(2), "250.50");
  EXPECT_EQ(a.pos, "POS-4");
  EXPECT_EQ(a.store, "ST-4");
  EXPECT_EQ(a.chain, "CH-4");
  EXPECT_EQ(TerminalFile("Innervation", "TJ_POS"), "POS-4");
  EXPECT_EQ(TerminalFile("Innervation", "CashBackDefault"), "1");
  EXPECT_TRUE(m.fFuel_Ulvvar_Active);
  EXPECT_EQ(m.fFuel_Ulvvar.IP, "10.4.4.4");
  EXPECT_EQ(m.fFuel_Ulvvar.PORT, "5005");
  EXPECT_TRUE(m.Integration_Timer->isActive());

  // The page shows back what it saved, each secret as its placeholder.
  auto form = Shown();
  EXPECT_EQ(Field(*form, row::InnerMerchant)->text(), "MER-1");
  EXPECT_EQ(qobject_cast<QComboBox*>(form->Control(row::InnerType))->currentText(), "Transaction Junction");
  EXPECT_EQ(Field(*form, row::InnerTerminal)->text(), "T-77");
  EXPECT_TRUE(Box(*form, row::InnerTestMode)->isChecked());
  EXPECT_EQ(Field(*form, row::ZRAUrl)->text(), "http://127.0.0.1:9/vsdc");
  EXPECT_EQ(Field(*form, row::VetroStore)->text(), "V-store");
  EXPECT_TRUE(Box(*form, row::OnlineActive)->isChecked());
  EXPECT_FALSE(Box(*form, row::CaselotActive)->isChecked());

  // Switched off, the services stop at once: the loyalty poll and the online-order timer, and the card
  // terminal is off on this till whatever its own box says.
  Box(*form, row::VetroActive)->setChecked(false);
  Box(*form, row::OnlineActive)->setChecked(false);
  Box(*form, row::InnerActive)->setChecked(false);
  Save(*form);
  EXPECT_FALSE(m.fVetroLoyaltyActive);
  EXPECT_FALSE(m.tmLoyaltyCheck->isActive());
  EXPECT_FALSE(m.fOnlineOrderActive);
  EXPECT_FALSE(m.Integration_Timer->isActive());
  EXPECT_FALSE(m.fInnerGActie);
  EXPECT_FALSE(m.fInnerTActie);
}

// The marketplaces exclude each other; "Edit" of "Last Order No:" stores the number at once.
TEST_F(IntegrationSettingsTest, MarketplacesExcludeEachOtherAndLastOrderEdit) {
  auto form = Shown();
  QCheckBox* caselot = Box(*form, row::CaselotActive);
  QCheckBox* online = Box(*form, row::OnlineActive);
  caselot->click();
  EXPECT_TRUE(caselot->isChecked());
  online->click();
  EXPECT_TRUE(online->isChecked());
  EXPECT_FALSE(caselot->isChecked());
  caselot->click();
  EXPECT_FALSE(online->isChecked());

  testsupport::ScopedDialogs dialogs;
  // The check that follows the edit stays on this machine while both services are off.
  caselot->setChecked(false);
  // Without a row the number stays in the till only.
  dialogs->ExpectInput("Enter last order number", QString("120"));
  // Then the order check runs, which opens the Online Orders window.
  form->btnOnlineLastOrder->click();
  EXPECT_EQ(MainForm->fCaseLastOrder, "120");
  EXPECT_EQ(Field(*form, row::OnlineLastOrder)->text(), "120");
  EXPECT_EQ(Scalar("select count(*) from INTEGRATION").toInt(), 0);
  caselot->setChecked(true);
  Save(*form);
  EXPECT_EQ(Column("caselot", "INT_ACTIVE"), "true");
  EXPECT_EQ(Column("onlineorder", "INT_ACTIVE"), "false");

  form = Shown();
  // The check that follows stays on this machine.
  Box(*form, row::CaselotActive)->setChecked(false);
  dialogs->ExpectInput("Set Last Order", QString("345"));
  form->btnOnlineLastOrder->click();
  EXPECT_EQ(Slot("onlineorder", 3), "345");
  EXPECT_EQ(MainForm->fCaseLastOrder, "345");
  dialogs->ExpectInput("Set Last Order", std::nullopt);
  form->btnCaselotLastOrder->click();
  EXPECT_EQ(MainForm->fCaseLastOrder, "345");
  // A save keeps the number: it writes only the slot's label.
  Save(*form);
  EXPECT_EQ(Slot("onlineorder", 3), "345");
}

// A row the database refuses stops the save with a message, and none of the fifteen rows is written.
TEST_F(IntegrationSettingsTest, ARefusedRowLeavesEveryRowUnwritten) {
  auto form = Shown();
  Field(*form, row::CaselotUser)->setText("shop");
  Field(*form, row::CashGuardIP)->setText(QString(120, '9'));  // longer than the column holds
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("The integration settings could not be saved");
    form->BitBtn2->click();
  }
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(Scalar("select count(*) from INTEGRATION").toInt(), 0);
  Field(*form, row::CashGuardIP)->setText("10.0.0.8");
  Save(*form);
  EXPECT_EQ(Scalar("select count(*) from INTEGRATION").toInt(), 15);
  EXPECT_EQ(Slot("caselot", 1), "shop");
}

// On a store served over the loopback: a row another till made after the editor was opened is found
// and edited, not made twice, and the rows are there for every till once saved.
class IntegrationServerTest : public IntegrationSettingsTest {
protected:
  void SetUp() override {
    IntegrationSettingsTest::SetUp();
    Server = MoveToPrivateServer();
  }
  void TearDown() override {
    IntegrationSettingsTest::TearDown();
    Server.reset();
  }
  QVariant OtherTill(const QString& sql, bool write = false) {
    TFDConnection other("other_till");
    other.Database = Server->ServerPath(DbPath);
    other.Open();
    QVariant v;
    {
      QSqlDatabase db = other.Db();
      db.transaction();
      QSqlQuery q = ExecSql(db, sql);
      if (!write && q.next()) v = q.value(0);
      q.finish();
      db.commit();
    }
    other.Close();
    return v;
  }
  std::unique_ptr<testsupport::PrivateFirebird> Server;
};

TEST_F(IntegrationServerTest, ARowAnotherTillMadeMeanwhileIsEditedInPlace) {
  auto form = Shown();
  OtherTill("insert into INTEGRATION (INT_ID, INT_NAME, INT_SETTING2_VALUE) values (9100, 'GLOCELL', 'their-key')", true);
  Field(*form, row::GloCellUrl)->setText("https://vend.example/v2");
  Box(*form, row::GloCellActive)->setChecked(true);
  Save(*form);
  EXPECT_EQ(OtherTill("select count(*) from INTEGRATION").toInt(), 15);
  EXPECT_EQ(OtherTill("select count(*) from INTEGRATION where upper(INT_NAME) = 'GLOCELL'").toInt(), 1);
  EXPECT_EQ(OtherTill("select INT_SETTING1_VALUE from INTEGRATION where INT_ID = 9100").toString(),
            "https://vend.example/v2");
  // The page showed no key, as there was no row at its load: the other till's key stays.
  EXPECT_EQ(OtherTill("select INT_SETTING2_VALUE from INTEGRATION where INT_ID = 9100").toString(), "their-key");
  EXPECT_EQ(MainForm->fGloCellAuth.AccessURL, "https://vend.example/v2");
}

// The page's pictures, one for every tab.
TEST_F(IntegrationSettingsTest, Pictures) {
  ExecSql(Sql(), "insert into INTEGRATION (INT_ID, INT_NAME, INT_ACTIVE, INT_SETTING1_VALUE, INT_SETTING2_VALUE, "
                 "INT_SETTING4_VALUE) values (9003, 'caselot', true, 'corner-shop', 'k', 'yes')");
  ExecSql(Sql(), "insert into INTEGRATION (INT_ID, INT_NAME, INT_ACTIVE, INT_IP, INT_PORT, INT_SETTING1_VALUE, "
                 "INT_SETTING8_VALUE, INT_SETTING9_VALUE) values (9004, 'innervation', true, '10.0.0.20', 4245, "
                 "'MER-1001', '60000', 'Transaction Junction')");
  Commit();
  auto form = Shown();
  QScreen* screen = testsupport::TillScreen(QSize(1024, 768));
  ASSERT_NE(screen, nullptr);
  form->hide();
  form->setScreen(screen);
  form->move(screen->availableGeometry().topLeft());
  form->show();
  form->PageControl1->setCurrentIndex(options::pgIntegration);
  const auto shoot = [&](const QString& tab) {
    QCoreApplication::processEvents();
    EXPECT_TRUE(testsupport::Fits(*form)) << tab.toStdString();
    QString name = tab;
    name.remove(' ');
    testsupport::Screenshot(*form, "ProgramOptions-7-" + name + "-1024x768");
  };
  for (int i = 0; i < form->IntegrationPages->count(); ++i) {
    form->IntegrationPages->setCurrentIndex(i);
    QTabWidget* inner = form->IntegrationPages->currentWidget()->findChild<QTabWidget*>();
    if (!inner) {
      shoot(form->IntegrationPages->tabText(i));
      continue;
    }
    for (int j = 0; j < inner->count(); ++j) {
      inner->setCurrentIndex(j);
      shoot(inner->tabText(j));
    }
  }
  testsupport::ScopedDialogs dialogs;
  form->BitBtn1->click();
}

}  // namespace
