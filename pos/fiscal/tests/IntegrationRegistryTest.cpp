// The integration register on a real store: rows filled into the services' records (every field of every
// record compared), the start-up load and its timers, the card terminal's flag conversion, and the one
// row writer.
#include <QtCore/QFile>
#include <QtCore/QMap>
#include <QtCore/QTimer>
#include <QtSql/QSqlQuery>
#include <functional>
#include <gtest/gtest.h>

#include "platform/Registry.h"
#include "pos/core/tests/BackOfficeFixture.h"
#include "pos/core/WriteUnit.h"
#include "pos/fiscal/IntegrationRegistry.h"
#include "shared/DBConnectionModU.h"
#include "shared/GlobalFunctionsU.h"
#include "testsupport/StoreDb.h"

namespace {

using Fields = QMap<QString, QString>;

QString B(bool b) { return b ? "true" : "false"; }

// Every field of the register's state as text, so that a case names only what it expects to change and
// everything else is checked to stay as it was.
Fields AllFields(const RIntegrationState& s) {
  Fields f;
  f["fIP"] = s.fIP;
  f["fPort"] = QString::number(s.fPort);
  const std::pair<const char*, bool> flags[] = {
      {"fCaseLotActive", s.fCaseLotActive}, {"fQ2BActive", s.fQ2BActive},
      {"FIRS_Active", s.FIRS_Active}, {"ZAR_Active", s.ZAR_Active},
      {"fInnerGActie", s.fInnerGActie}, {"fOnlineOrderActive", s.fOnlineOrderActive},
      {"fLoyaltyActive", s.fLoyaltyActive}, {"fOnlinePayActive", s.fOnlinePayActive},
      {"fElectroniclineActive", s.fElectroniclineActive}, {"fVetroLoyaltyActive", s.fVetroLoyaltyActive},
      {"fInfinityActive", s.fInfinityActive}, {"fCashGuard", s.fCashGuard}, {"fGloCell", s.fGloCell},
      {"fFuel_Ulvvar_Active", s.fFuel_Ulvvar_Active}, {"fInnerTActie", s.fInnerTActie},
      {"fCaseInventoryUpdate", s.fCaseInventoryUpdate}};
  for (const auto& [name, value] : flags) f[name] = B(value);
  const RInnerAuth& i = s.fInnerAuth;
  f["inner.IntType"] = i.IntType;
  f["inner.Merchant_No"] = i.Merchant_No;
  f["inner.Terminal"] = i.Terminal;
  f["inner.Host_IP"] = i.Host_IP;
  f["inner.Host_PORT"] = i.Host_PORT;
  f["inner.TimeOut"] = QString::number(i.TimeOut);
  f["inner.Log"] = B(i.Log);
  f["inner.TestMode"] = B(i.TestMode);
  f["inner.TenderDefault"] = B(i.TenderDefault);
  f["inner.OverrideRPrompt"] = B(i.OverrideRPrompt);
  f["inner.CashBack"] = B(i.CashBack);
  f["inner.CashBackLimit"] = i.CashBackLimit.ToString();
  f["inner.pos"] = i.pos;
  f["inner.store"] = i.store;
  f["inner.chain"] = i.chain;
  f["q2b.UserName"] = s.fQ2BAuth.UserName;
  f["q2b.Password"] = s.fQ2BAuth.Password;
  f["q2b.GrantType"] = s.fQ2BAuth.GrantType;
  f["q2b.Token"] = s.fQ2BAuth.Token;
  f["q2b.Venue"] = s.fQ2BAuth.Venue;
  f["q2b.BaseUrl"] = s.fQ2BAuth.BaseUrl;
  f["firs.Token"] = s.FIRS_Auth.Token;
  f["firs.Secrete"] = s.FIRS_Auth.Secrete;
  f["firs.TIN"] = s.FIRS_Auth.TIN;
  f["firs.B_Place"] = s.FIRS_Auth.B_Place;
  f["firs.BDevice"] = s.FIRS_Auth.BDevice;
  f["firs.DevMode"] = B(s.FIRS_Auth.DevMode);
  f["firsToken.UserName"] = s.FIRS_Token.UserName;
  f["firsToken.Password"] = s.FIRS_Token.Password;
  f["firsToken.GrantType"] = s.FIRS_Token.GrantType;
  f["firsToken.client_id"] = s.FIRS_Token.client_id;
  f["firsToken.client_secret"] = s.FIRS_Token.client_secret;
  f["zar.HostAdd"] = s.ZAR_Auth.HostAdd;
  f["zar.TPIN"] = s.ZAR_Auth.TPIN;
  f["zar.Branch"] = s.ZAR_Auth.Branch;
  f["zar.Device"] = s.ZAR_Auth.Device;
  f["zar.SDC_ID"] = s.ZAR_Auth.SDC_ID;
  f["zar.lastReqDt"] = s.ZAR_Auth.lastReqDt.toString("yyyy-MM-dd hh:mm:ss.zzz");
  f["cashguard.Host_IP"] = s.fCashGuardAuth.Host_IP;
  f["cashguard.Host_PORT"] = s.fCashGuardAuth.Host_PORT;
  f["cashguard.CR"] = s.fCashGuardAuth.CR;
  f["glocell.AuthToken"] = s.fGloCellAuth.AuthToken;
  f["glocell.AccessURL"] = s.fGloCellAuth.AccessURL;
  f["fCaseLastOrder"] = s.fCaseLastOrder;
  f["caselot.AuthKey"] = s.fCaselotAuth.AuthKey;
  f["caselot.AuthUser"] = s.fCaselotAuth.AuthUser;
  f["loyalty.AuthKey"] = s.fLoyaltyAuth.AuthKey;
  f["loyalty.AuthUser"] = s.fLoyaltyAuth.AuthUser;
  f["vetro.User"] = s.fVetroLoyaltyAuth.User;
  f["vetro.Password"] = s.fVetroLoyaltyAuth.Password;
  f["vetro.Token"] = s.fVetroLoyaltyAuth.Token;
  f["vetro.Store"] = s.fVetroLoyaltyAuth.Store;
  f["infinity.User"] = s.fInfinityAuth.User;
  f["infinity.Password"] = s.fInfinityAuth.Password;
  f["infinity.Merch"] = s.fInfinityAuth.Merch;
  f["infinity.Store"] = s.fInfinityAuth.Store;
  f["fuel.IP"] = s.fFuel_Ulvvar.IP;
  f["fuel.PORT"] = s.fFuel_Ulvvar.PORT;
  f["onlinepay.AuthKey"] = s.fOnlinePayAuth.AuthKey;
  f["onlinepay.OnlineType"] = s.fOnlinePayAuth.OnlineType;
  f["onlinepay.Terminal"] = s.fOnlinePayAuth.Terminal;
  f["onlinepay.LastGUID"] = s.fOnlinePayAuth.LastGUID;
  f["electronicline.AuthKey"] = s.fElectroniclineAuth.AuthKey;
  return f;
}

// One INTEGRATION row of a fixture; S[n] is INT_SETTINGn_VALUE.
struct RRowFixture {
  QString Name;
  bool Active = true;
  QVariant Ip;
  QVariant Port;
  QVariant Token;
  QMap<int, QString> S;
};

const QString kLocal = "<this PC>";  // stands for LocalIp() in expectations

struct Case {
  const char* What;
  QList<RRowFixture> Rows;
  QString Lookup;  // empty: the start-up load
  bool Result;     // of the lookup
  Fields Expected; // the fields that change; every other one stays as in a fresh state
  QString SettingsIni = {};
  QList<std::pair<QString, QString>> Registry = {};  // "section/value", text
  std::function<void(RIntegrationState&)> Before = nullptr;
};

class IntegrationRegistryTest : public testsupport::StoreDbTest {
protected:
  QSqlDatabase Sql() const { return Db->QueltoDBConnection.Db(); }
  void Insert(const RRowFixture& r, int id) {
    QString columns = "INT_ID, INT_NAME, INT_ACTIVE, INT_IP, INT_PORT, INT_TOKEN";
    QString marks = "?, ?, ?, ?, ?, ?";
    QVariantList values{id, r.Name, r.Active, r.Ip, r.Port, r.Token};
    for (auto it = r.S.begin(); it != r.S.end(); ++it) {
      columns += QString(", INT_SETTING%1_VALUE").arg(it.key());
      marks += ", ?";
      values << it.value();
    }
    ExecSql(Sql(), "insert into INTEGRATION (" + columns + ") values (" + marks + ")", values);
  }
  void Run(const Case& c) {
    SCOPED_TRACE(c.What);
    Db->MainTransaction.StartTransaction();
    ExecSql(Sql(), "delete from INTEGRATION");
    int id = 500;
    for (const RRowFixture& r : c.Rows) Insert(r, ++id);
    Db->MainTransaction.Commit();
    Home.WriteFile("files/settings.ini", c.SettingsIni);
    QFile::remove(Home.RegistryFile());
    for (const auto& [key, value] : c.Registry)
      platform::Registry().WriteString(key.section('/', 0, 0), key.section('/', 1), value);

    RIntegrationState state;
    if (c.Before) c.Before(state);
    Fields expected = AllFields(state);
    // Every lookup refreshes the local server's address.
    expected["fIP"] = kLocal;
    expected["fPort"] = "210";
    for (auto it = c.Expected.begin(); it != c.Expected.end(); ++it) {
      ASSERT_TRUE(expected.contains(it.key())) << it.key().toStdString();
      expected[it.key()] = it.value();
    }
    for (QString& v : expected) v.replace(kLocal, LocalIp());

    TIntegrationRegistry registry(Sql(), state);
    if (c.Lookup.isEmpty()) registry.ReadAll();
    else EXPECT_EQ(registry.IsIntegrationActive(c.Lookup), c.Result);
    const Fields actual = AllFields(state);
    for (auto it = expected.begin(); it != expected.end(); ++it)
      EXPECT_EQ(actual.value(it.key()), it.value()) << it.key().toStdString();
  }
};

TEST_F(IntegrationRegistryTest, RowsFillTheirServicesRecords) {
  const QString scrambledPw = ScrambleAccessCode("s3cret");
  const QString scrambledToken = ScrambleAccessCode("eyJ.token");
  const Case cases[] = {
      {"both online services on: the later one's account is kept, no real-time stock",
       {{"caselot", true, {}, {}, {}, {{1, "cl-user"}, {2, "cl-key"}, {3, "100"}, {4, "yes"}}},
        {"onlineorder", true, {}, {}, {}, {{1, "oo-user"}, {2, "oo-key"}, {3, "200"}, {4, "yes"}}}},
       "", true,
       {{"fCaseLotActive", "true"}, {"fOnlineOrderActive", "true"}, {"caselot.AuthUser", "oo-user"},
        {"caselot.AuthKey", "oo-key"}, {"fCaseLastOrder", "200"}}},
      {"caselot alone with real-time stock",
       {{"caselot", true, {}, {}, {}, {{1, "cl-user"}, {2, "cl-key"}, {3, "100"}, {4, "yes"}}}},
       "caselot", true,
       {{"caselot.AuthUser", "cl-user"}, {"caselot.AuthKey", "cl-key"}, {"fCaseLastOrder", "100"},
        {"fCaseInventoryUpdate", "true"}}},
      {"a row named in capitals is found",
       {{"CASELOT", true, {}, {}, {}, {{1, "u"}, {2, "k"}, {3, "7"}, {4, "no"}}}},
       "caselot", true,
       {{"caselot.AuthUser", "u"}, {"caselot.AuthKey", "k"}, {"fCaseLastOrder", "7"}}},
      {"a name asked in other letters is on but fills nothing",
       {{"caselot", true, {}, {}, {}, {{1, "u"}, {2, "k"}, {3, "7"}}}}, "Caselot", true, {}},
      {"an inactive row is off and fills nothing",
       {{"q2b", false, {}, {}, "tok", {{1, "u"}, {2, "p"}, {3, "v"}}}}, "q2b", false, {}},
      {"no row is off", {}, "q2b", false, {}},
      {"the local server's stored address only with \"yes\"",
       {{"localserver", true, "10.0.0.5", 211, {}, {{3, "no"}}}}, "glocell", false, {{"fPort", "211"}}},
      {"the local server's stored address",
       {{"localserver", true, "10.0.0.5", 211, {}, {{3, "yes"}}}}, "glocell", false,
       {{"fIP", "10.0.0.5"}, {"fPort", "211"}}},
      {"an empty recycler row is this PC's default port",
       {{"cashguard", true, {}, {}, {}, {}}}, "cashguard", true,
       {{"cashguard.Host_IP", "127.0.0.1"}, {"cashguard.Host_PORT", "3101"}}},
      {"the recycler's own address; its till number stays",
       {{"cashguard", true, "10.2.2.2", 3200, {}, {}}}, "cashguard", true,
       {{"cashguard.Host_IP", "10.2.2.2"}, {"cashguard.Host_PORT", "3200"}},
       "", {}, [](RIntegrationState& s) { s.fCashGuardAuth.CR = "4"; }},
      {"card terminal off: flags off, cash back still loaded",
       {{"innervation", false, "10.1.1.1", 4245, {}, {{1, "M-1"}, {6, "-1"}, {7, "25.50"}, {9, "Sureswipe"}}}},
       "", true, {{"inner.CashBack", "true"}, {"inner.CashBackLimit", "25.5"}},
       "[Innervation]\nTerminal_Active=1\nTerminal=T-5\n"},
      {"card terminal on: every field",
       {{"innervation", true, "local", 4245, {},
         {{1, "M-1"}, {2, "-1"}, {3, "yes"}, {4, "0"}, {5, "TRUE"}, {6, "0"}, {7, "abc"}, {8, "30000"},
          {9, "Transaction Junction"}, {10, "ignored"}, {11, "ST-1"}, {12, "CH-2"}}}},
       "", true,
       {{"fInnerGActie", "true"}, {"fInnerTActie", "true"}, {"inner.IntType", "Transaction Junction"},
        {"inner.Merchant_No", "M-1"}, {"inner.Terminal", "T-5"}, {"inner.Host_IP", kLocal},
        {"inner.Host_PORT", "4245"}, {"inner.TimeOut", "30000"}, {"inner.Log", "true"},
        {"inner.TestMode", "true"}, {"inner.OverrideRPrompt", "true"}, {"inner.pos", "P-9"},
        {"inner.store", "ST-1"}, {"inner.chain", "CH-2"}, {"inner.CashBackLimit", "0"}},
       "[Innervation]\nTerminal_Active=1\nTerminal=T-5\nTJ_POS=P-9\nTerminal_TestMode=1\n", {},
       [](RIntegrationState& s) { s.fInnerAuth.CashBackLimit = 40; }},
      {"empty time-out, till switch off",
       {{"innervation", true, "10.1.1.1", {}, {}, {{5, "no"}, {9, "Sureswipe"}}}}, "innervation", true,
       {{"inner.IntType", "Sureswipe"}, {"inner.Host_IP", "10.1.1.1"}, {"inner.TimeOut", "65000"}}},
      {"a time-out that is no number",
       {{"innervation", true, "10.1.1.1", 1, {}, {{8, "abc"}}}}, "innervation", true,
       {{"inner.Host_IP", "10.1.1.1"}, {"inner.Host_PORT", "1"}, {"inner.TimeOut", "65000"}}},
      {"Interswitch speaks through the registry's serial port",
       {{"innervation", true, "10.1.1.1", 4245, {}, {{8, "9000"}, {9, "Interswitch"}}}}, "innervation", true,
       {{"inner.IntType", "Interswitch"}, {"inner.Host_IP", "/dev/ttyS3"}, {"inner.Host_PORT", "4245"},
        {"inner.TimeOut", "9000"}},
       "", {{"Integration/Interswitch_PORT", "/dev/ttyS3"}}},
      {"Zambia: the request date is fixed",
       {{"zar_zambia", true, {}, {}, {}, {{1, "TP"}, {2, "000"}, {3, "DV"}, {4, "http://zra"}, {5, "SDC"}}}},
       "zar_zambia", true,
       {{"zar.TPIN", "TP"}, {"zar.Branch", "000"}, {"zar.Device", "DV"}, {"zar.HostAdd", "http://zra"},
        {"zar.SDC_ID", "SDC"}, {"zar.lastReqDt", "2023-12-15 14:23:12.000"}}},
      {"Nigeria: scrambled values read back, development mode off",
       {{"firs_nigeria", true, {}, {}, scrambledToken,
         {{1, "un"}, {2, scrambledPw}, {3, "cid"}, {4, "cis"}, {5, "TIN-1"}, {6, "BP-1"}}}},
       "firs_nigeria", true,
       {{"firsToken.UserName", "un"}, {"firsToken.Password", "s3cret"}, {"firsToken.client_id", "cid"},
        {"firsToken.client_secret", "cis"}, {"firs.Secrete", "cis"}, {"firs.Token", "eyJ.token"},
        {"firs.TIN", "TIN-1"}, {"firs.B_Place", "BP-1"}, {"firs.BDevice", "DEV-9"}, {"firs.DevMode", "false"}},
       "", {{"FIRS/Device", "DEV-9"}},
       [](RIntegrationState& s) {
         s.FIRS_Auth.DevMode = true;
         s.FIRS_Token.GrantType = "kept";
       }},
      {"Nigeria: a stored token that no longer decodes is none",
       {{"firs_nigeria", true, {}, {}, "ZZ", {{2, "not hex"}}}}, "firs_nigeria", true, {}},
      {"room charge",
       {{"q2b", true, {}, {}, "tok", {{1, "u"}, {2, "p"}, {3, "venue"}, {4, "https://q2b.test"}}}}, "q2b", true,
       {{"q2b.UserName", "u"}, {"q2b.Password", "p"}, {"q2b.Venue", "venue"}, {"q2b.Token", "tok"},
        {"q2b.BaseUrl", "https://q2b.test"},
        {"q2b.GrantType", "password"}}},
      {"the other services",
       {{"onlinepayment", true, {}, {}, {}, {{1, "opk"}, {2, "addpay"}, {3, "term"}}},
        {"electronicline", true, {}, {}, {}, {{1, "elk"}}},
        {"queltoLoyalty", true, {}, {}, {}, {{1, "lu"}, {2, "lk"}}},
        {"vetroLoyalty", true, {}, {}, {}, {{1, "vs"}, {2, "vu"}, {3, "vp"}, {4, "vt"}}},
        {"infinityLoyalty", true, {}, {}, {}, {{1, "im"}, {2, "is"}, {3, "iu"}, {4, "ip"}}},
        {"glocell", true, {}, {}, {}, {{1, "https://glo"}, {2, "gk"}}},
        {"fuel_ulvvar", true, {}, {}, {}, {{1, "10.9.9.9"}, {2, "5001"}}}},
       "", true,
       {{"fOnlinePayActive", "true"}, {"fElectroniclineActive", "true"}, {"fLoyaltyActive", "true"},
        {"fVetroLoyaltyActive", "true"}, {"fInfinityActive", "true"}, {"fGloCell", "true"},
        {"fFuel_Ulvvar_Active", "true"}, {"onlinepay.AuthKey", "opk"}, {"onlinepay.OnlineType", "addpay"},
        {"onlinepay.Terminal", "term"}, {"electronicline.AuthKey", "elk"}, {"loyalty.AuthUser", "lu"},
        {"loyalty.AuthKey", "lk"}, {"vetro.Store", "vs"}, {"vetro.User", "vu"}, {"vetro.Password", "vp"},
        {"vetro.Token", "vt"}, {"infinity.Merch", "im"}, {"infinity.Store", "is"}, {"infinity.User", "iu"},
        {"infinity.Password", "ip"}, {"glocell.AccessURL", "https://glo"}, {"glocell.AuthToken", "gk"},
        {"fuel.IP", "10.9.9.9"}, {"fuel.PORT", "5001"}, {"onlinepay.LastGUID", ""}},
       "", {}, [](RIntegrationState& s) { s.fOnlinePayAuth.LastGUID = "{old}"; }},
  };
  for (const Case& c : cases) Run(c);
}

TEST_F(IntegrationRegistryTest, CardTerminalFlagConversion) {
  const std::pair<const char*, bool> cases[] = {
      {"-1", true}, {"0", false}, {"1", true}, {"2.5", true}, {" -1 ", true}, {"TRUE", true},
      {"true", true}, {"False", false}, {"yes", false}, {"", false}, {"0.0", false}, {"on", false}};
  for (const auto& [text, on] : cases) EXPECT_EQ(IntegrationFlag(text), on) << text;
}

TEST_F(IntegrationRegistryTest, WriterInsertsAMissingRowOnceAndFindsAnyCase) {
  Db->MainTransaction.StartTransaction();
  ExecSql(Sql(), "insert into INTEGRATION (INT_ID, INT_NAME, INT_ACTIVE) values (7, 'Q2B', true)");
  Db->MainTransaction.Commit();
  integration::StoreLastOrderNo("300");
  integration::StoreLastOrderNo("301");
  integration::StoreRoomChargeToken("room-token");
  integration::StoreFIRSToken("eyJ.new");

  Db->MainTransaction.StartTransaction();
  QSqlQuery q = ExecSql(Sql(), "select INT_ID, INT_NAME, INT_SETTING3_VALUE, INT_TOKEN from INTEGRATION order by INT_NAME");
  QStringList rows;
  QList<int> ids;
  while (q.next()) {
    rows << q.value(1).toString() + "|" + q.value(2).toString() + "|" + q.value(3).toString();
    ids << q.value(0).toInt();
  }
  Db->MainTransaction.Commit();
  ASSERT_EQ(rows.size(), 3);
  EXPECT_EQ(rows[0], "Q2B||room-token");
  EXPECT_EQ(rows[1].section('|', 0, 0), "firs_nigeria");
  EXPECT_NE(rows[1].section('|', 2), "eyJ.new") << "the token is kept scrambled";
  EXPECT_EQ(rows[2], "onlineorder|301|");
  EXPECT_NE(ids[1], ids[2]);
  EXPECT_GT(ids[1], 0);

  // What was written reads back through the register.
  Db->MainTransaction.StartTransaction();
  ExecSql(Sql(), "update INTEGRATION set INT_ACTIVE = true");
  Db->MainTransaction.Commit();
  RIntegrationState state;
  TIntegrationRegistry registry(Sql(), state);
  EXPECT_TRUE(registry.IsIntegrationActive("firs_nigeria"));
  EXPECT_EQ(state.FIRS_Auth.Token, "eyJ.new");
  EXPECT_TRUE(registry.IsIntegrationActive("q2b"));
  EXPECT_EQ(state.fQ2BAuth.Token, "room-token");
  EXPECT_TRUE(registry.IsIntegrationActive("onlineorder"));
  EXPECT_EQ(state.fCaseLastOrder, "301");
}

TEST_F(IntegrationRegistryTest, WriterRefusesAnUnknownColumnAndWritesNothing) {
  EXPECT_THROW(integration::WriteRow("q2b", {{"INT_TOKEN", "t"}, {"INT_NAME = 'x', INT_TOKEN", "t"}}),
               platform::Exception);
  Db->MainTransaction.StartTransaction();
  EXPECT_FALSE(ExecSql(Sql(), "select 1 from INTEGRATION").next());
  Db->MainTransaction.Commit();
}

// The start-up load on the main form: the online-order timer runs exactly with one of the two online
// services, the loyalty check exactly with Vetro loyalty.
class IntegrationTimersTest : public backoffice::BackOfficeTest {};

TEST_F(IntegrationTimersTest, TimersFollowTheirServices) {
  const struct {
    QStringList on;
    bool orders, loyalty;
  } cases[] = {
      {{"caselot"}, true, false},
      {{"onlineorder"}, true, false},
      {{"vetroLoyalty"}, false, true},
      {{"queltoLoyalty", "infinityLoyalty", "q2b"}, false, false},
      {{}, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.on.join(",").toStdString());
    ExecSql(Sql(), "delete from INTEGRATION");
    int id = 0;
    for (const QString& name : c.on)
      ExecSql(Sql(), "insert into INTEGRATION (INT_ID, INT_NAME, INT_ACTIVE) values (?, ?, true)", {++id, name});
    Commit();
    Form->Integration_Timer->start();
    Form->tmLoyaltyCheck->start();
    Form->ReadIntegrationFlags();
    EXPECT_EQ(Form->Integration_Timer->isActive(), c.orders);
    EXPECT_EQ(Form->tmLoyaltyCheck->isActive(), c.loyalty);
  }
}

// A lookup while the database server is gone reaches the caller as an error; once the server is back
// the same lookup reads the row.
class IntegrationServerTest : public testsupport::StoreDbTest {};

TEST_F(IntegrationServerTest, LostServerIsAnErrorAndTheWriterWorksThroughTheServer) {
  testsupport::PrivateFirebird server;
  Db->QueltoDBConnection.Close();
  Db->QueltoDBConnection.Database = server.ServerPath(DbPath);
  Db->QueltoDBConnection.Open();
  integration::StoreRoomChargeToken("tok-1");
  Db->MainTransaction.StartTransaction();
  ExecSql(Db->QueltoDBConnection.Db(), "update INTEGRATION set INT_ACTIVE = true");
  Db->MainTransaction.Commit();
  RIntegrationState state;
  EXPECT_TRUE(TIntegrationRegistry(Db->QueltoDBConnection.Db(), state).IsIntegrationActive("q2b"));
  EXPECT_EQ(state.fQ2BAuth.Token, "tok-1");

  server.Kill();
  EXPECT_ANY_THROW(integration::StoreRoomChargeToken("tok-2"));
  server.Restart();
  integration::StoreRoomChargeToken("tok-2");
  EXPECT_TRUE(TIntegrationRegistry(Db->QueltoDBConnection.Db(), state).IsIntegrationActive("q2b"));
  EXPECT_EQ(state.fQ2BAuth.Token, "tok-2");
}

}  // namespace
