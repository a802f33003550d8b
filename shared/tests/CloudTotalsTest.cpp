// The terminal check-in, the period totals and the client voucher check against the fake cloud service on
// 127.0.0.1 over TLS: the exact texts the cloud receives from a real store, and what the replies leave in
// the request record.
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QLocale>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "shared/ConnectionThreadU.h"
#include "shared/ConnectionUnit.h"
#include "shared/FDConnection.h"
#include "shared/InstallationSecrets.h"
#include "shared/tests/RequestRun.h"
#include "testsupport/FakeServerMethodPeer.h"
#include "testsupport/ScopedEnv.h"
#include "testsupport/StoreDb.h"
#include "testsupport/TestEnv.h"

namespace {

using testsupport::FakeServerMethodPeer;

const QString kUser = QStringLiteral("ann@example.com");
const QString kKey = QStringLiteral("k-1234");

// Counts days from 30 December 1899, the zero of the serial dates the request record holds, so a
// whole number means midnight. Day(2024, 3, 1) gives 45352 and Day(2024, 3, 31) gives 45382.
double Day(int y, int m, int d) { return QDate(1899, 12, 30).daysTo(QDate(y, m, d)); }

using RResult = synctest::RRequestRun;

class CloudTotalsTest : public testsupport::ProgramFolderTest {
protected:
  // The peer gets the account and the sign-in reply here, so a test only has to queue the reply of
  // the method it calls. The settings file names port 211, but Session puts the peer's real port
  // on each connection. The store is a fresh copy for each test, so changed rows do not reach the
  // next one.
  void SetUp() override {
    MakeInstallationSecrets();
    Home.WriteFile("files/settings.ini", "[server]\nip=localhost\nport=211\ncafile=" + Certificates.CaFile() + "\n");
    Peer = testsupport::FakeCloudPeer(Certificates);
    Peer->RequireAccount(kUser, kKey);
    Peer->Reply("AuthMessage", {"-101;Welcome Ann"});
    DbPath = Home.Path("files/STORE.FDB");
    testsupport::CopyTemplateStoreDatabase(DbPath);
  }

  // Runs the statements in one transaction on a connection of its own. The commit has to come
  // before the request runs, because the request opens the store by its path and would not see
  // uncommitted rows.
  void Sql(const QStringList& statements) {
    TFDConnection db("totals-setup");
    db.Database = DbPath;
    db.Open();
    TFDTransaction tran(db);
    tran.StartTransaction();
    for (const QString& s : statements) ExecSql(db.Db(), s);
    tran.Commit();
  }

  // Builds a request but does not send it, so a test can still change the record before Run. The
  // warehouse, provider, device name and dates set here are the ones Expected writes into its
  // text; a change on one side needs the same change on the other.
  std::unique_ptr<TManageConnection> Session(TConnection_Type type) {
    auto session = std::make_unique<TManageConnection>("10004", "3.4.84.0");
    session->set_UserAndPass(kUser, kKey);
    session->setServerConnection_IP("localhost");
    session->setServerConnection_Port(Peer->Port());
    session->fThreadType.RQType = type;
    session->fThreadType.Database.Path = DbPath;
    session->fFileCleanup = false;
    RSubmitRequest& sr = session->fThreadType.SubmitRequest;
    sr.pFrom_WH = "WH-7";
    sr.pProvider_ID = 55;
    sr.pDisplay_Name = "FRONT-TILL";
    sr.pStart_Date = Day(2024, 3, 1);
    sr.pEnnd_Date = Day(2024, 3, 31);
    return session;
  }

  RResult Run(TManageConnection& session) { return synctest::RunRequest(session); }

  // Runs one totals request and returns the text the peer received for it. The peer keeps the
  // calls of the whole test, so the last one is taken; with no call at all the result is an empty
  // string, which cannot match an expected text.
  QString Totals(const QString& kind) {
    auto session = Session(tcTerminalTotals);
    session->fThreadType.SubmitRequest.pTranType = kind;
    const RResult r = Run(*session);
    EXPECT_EQ(r.Reply, "received");
    const auto calls = Peer->CallsOf("TerminalTotals_V2");
    return calls.isEmpty() ? QString() : calls.last().Sent.at(0).toString();
  }

  // The text is compared character by character, so the blank after the closing brace, the two
  // decimals and the dates without leading zeros (1.3.2024) all count. Only the parts that differ
  // between the tests are parameters.
  static QString Expected(const char* amount, const char* vat, const char* type, const char* systemid = "10004",
                          const char* version = "1.0.0.1") {
    return QStringLiteral("{ \"request\": \"submittotals\", \"amount\": \"%1\", \"vat\": \"%2\", \"type\": \"%3\", "
                          "\"systemid\": \"%4\", \"version\": \"%5\", \"syncid\": \"WH-7\", \"providerid\": \"55\", "
                          "\"devicename\": \"FRONT-TILL\", \"startdate\": \"1.3.2024\", \"enddate\": \"31.3.2024\" } ")
        .arg(amount, vat, type, systemid, version);
  }

  // Home belongs to the base class and so exists before this member is built. The variable is
  // therefore already set when SetUp runs.
  ScopedEnv Config{"XDG_CONFIG_HOME", Home.Path("config").toUtf8()};
  // Declared before Peer so that it outlives it: members are destroyed in reverse order, and the
  // peer is created from these certificates.
  testsupport::TestCertificates Certificates;
  std::unique_ptr<FakeServerMethodPeer> Peer;
  QString DbPath;
};

TEST_F(CloudTotalsTest, EachKindOfTotalsSendsItsSumForThePeriod) {
  // The tables are emptied first so that the sums come from the rows below alone. The sale at
  // 23:30 on 31 March belongs to the period although the end date is that day's midnight, while
  // the one at 00:00 on 1 April does not: the whole last day counts.
  Sql({
      "delete from OPENTABEL", "delete from OPENTABLETEMP", "delete from PAYMENT", "delete from PAYMENTTEMP",
      "delete from GOODSRECIEVED", "delete from TRANSACT",
      // A credit note in the closed period's table and a sale in the current one, the same day.
      "insert into OPENTABEL (OPENTABLEID, INVDATESTAMP, COMMENT, TOTAL, TABLEVAT) values "
      "(1, '2024-03-15 10:00:00', 'credit', 100, 13.04)",
      "insert into OPENTABLETEMP (OPENTABLEID, INVDATESTAMP, COMMENT, TOTAL, TABLEVAT) values "
      "(2, '2024-03-31 23:30:00', 'closed', 300, 39.13)",
      // Outside the period, or not a sale.
      "insert into OPENTABLETEMP (OPENTABLEID, INVDATESTAMP, COMMENT, TOTAL, TABLEVAT) values "
      "(3, '2024-04-01 00:00:00', 'closed', 1000, 130)",
      "insert into OPENTABEL (OPENTABLEID, INVDATESTAMP, COMMENT, TOTAL, TABLEVAT) values "
      "(4, '2024-02-29 23:59:00', 'closed', 1000, 130)",
      "insert into OPENTABLETEMP (OPENTABLEID, INVDATESTAMP, COMMENT, TOTAL, TABLEVAT) values "
      "(5, '2024-03-10 12:00:00', 'void', 1000, 130)",
      "insert into PAYMENT (PAYMENTID, OPENTABLEID, TOTAL, WAYOFPAYMENT) values (1, 1, 100, 'cash')",
      "insert into PAYMENTTEMP (PAYMENTID, OPENTABLEID, TOTAL, WAYOFPAYMENT) values (1, 2, 300, 'card')",
      "insert into PAYMENTTEMP (PAYMENTID, OPENTABLEID, TOTAL, WAYOFPAYMENT) values (2, 3, 1000, 'card')",
      "insert into GOODSRECIEVED (GOODSID, DATERECEIVED, TOTAL, VAT, CREDITNOTE) values "
      "(1, '2024-03-02 09:00:00', 100, 15, 'no')",
      "insert into GOODSRECIEVED (GOODSID, DATERECEIVED, TOTAL, VAT, CREDITNOTE) values "
      "(2, '2024-03-03 09:00:00', 20, 3, 'yes')",
      "insert into TRANSACT (TRANSACTID, T_DATE_TS, AMOUNT, VAT, TENDERPAYMENT, PAYMENT) values "
      "(1, '2024-03-05 09:00:00', 40, 5.22, true, 'debit')",
      "insert into TRANSACT (TRANSACTID, T_DATE_TS, AMOUNT, VAT, TENDERPAYMENT, PAYMENT) values "
      "(2, '2024-03-06 09:00:00', 10, 1.30, true, 'credit')",
      "insert into TRANSACT (TRANSACTID, T_DATE_TS, AMOUNT, VAT, TENDERPAYMENT, PAYMENT) values "
      "(3, '2024-03-06 09:00:00', 999, 9, false, 'debit')",
  });
  Peer->Reply("TerminalTotals_V2", {"received"});
  // A comma locale changes nothing: the service reads "." as the decimal point.
  const QLocale before;
  // With German as the default locale, a number formatted through it would come out as "200,00"
  // and break the comparison.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  // Credits are subtracted. Sales are 300 - 100 = 200 with VAT 39.13 - 13.04 = 26.09, whichever of
  // the two tables holds the row. Tender is 300 by card less 100 in cash, with no VAT. Supplier
  // invoices add the VAT to the total: (100 - 20) + (15 - 3) = 92. Payouts are 40 - 10 = 30 with
  // VAT 5.22 - 1.30 = 3.92, and the row without TENDERPAYMENT is left out.
  const struct {
    const char* kind;
    QString json;
  } cases[] = {
      {"sales total period", Expected("200.00", "26.09", "Sales")},
      {"sales total current", Expected("200.00", "26.09", "Sales")},
      {"cashup sales period", Expected("200.00", "26.09", "Cashup")},
      {"tender types for period", Expected("200.00", "0.00", "Tender")},
      {"invoice total period", Expected("92.00", "12.00", "Supplier Invoice")},
      {"payout total period", Expected("30.00", "3.92", "Payouts")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(Totals(c.kind), c.json);
  }
  // The default locale holds for the whole process, so it is put back for the tests that follow.
  // The checks above are EXPECTs, which do not leave the test early, so this line is reached after
  // a mismatch too.
  QLocale::setDefault(before);
}

TEST_F(CloudTotalsTest, AnEmptyPeriodSendsZeroAndAnUnknownKindSendsNothing) {
  Sql({"delete from OPENTABEL", "delete from OPENTABLETEMP"});
  Peer->Reply("TerminalTotals_V2", {"received"});
  // With no sales rows the type, system id and version go out empty along with the zero sums,
  // while the warehouse, provider, device and dates are still filled in.
  EXPECT_EQ(Totals("sales total period"), Expected("0.00", "0.00", "", "", ""));
  // The first half of the test has already made a call, so the count is compared with this value
  // and not with zero.
  const int before = Peer->CallsOf("TerminalTotals_V2").size();
  auto session = Session(tcTerminalTotals);
  session->fThreadType.SubmitRequest.pTranType = "sales total tomorrow";
  const RResult r = Run(*session);
  EXPECT_TRUE(r.Reply.startsWith("-999;")) << r.Reply.toStdString();
  EXPECT_EQ(Peer->CallsOf("TerminalTotals_V2").size(), before);
}

TEST_F(CloudTotalsTest, HeldTotalsGoOutUnderTheAppSystemIdWithQuotesEscaped) {
  Peer->Reply("TerminalTotals_V2", {"received"});
  // For this request type the amounts come from InvoiceSubmit in the record and not from the
  // store's tables. The session is still created with 10004, yet the text has to carry 10006.
  auto session = Session(tcTerminalTotals_App);
  RDataRequest& rq = session->fThreadType;
  rq.SubmitRequest.pTranType = "sales total period";
  rq.SubmitRequest.pDisplay_Name = "Till \"A\"\\1";
  rq.InvoiceSubmit.InvoiceAmount = platform::Currency::FromString(u"1234.5");
  // A half is rounded away from zero: -161.025 goes out as "-161.03", where rounding to even would
  // give "-161.02". The amount above is padded from 1234.5 to "1234.50".
  rq.InvoiceSubmit.AmountDue = platform::Currency::FromString(u"-161.025");
  const RResult r = Run(*session);
  EXPECT_EQ(r.Reply, "received");
  EXPECT_EQ(Peer->CallsOf("TerminalTotals_V2").last().Sent.at(0).toString(),
            "{ \"request\": \"submittotals\", \"amount\": \"1234.50\", \"vat\": \"-161.03\", \"type\": \"Sales\", "
            "\"systemid\": \"10006\", \"version\": \"1.0.0.1\", \"syncid\": \"WH-7\", \"providerid\": \"55\", "
            "\"devicename\": \"Till \\\"A\\\"\\\\1\", \"startdate\": \"1.3.2024\", \"enddate\": \"31.3.2024\" } ");
}

TEST_F(CloudTotalsTest, ThreeTerminalsCheckInAsThreeRowsWithTheSameCompany) {
  Sql({"update YOURINFO set COMPANY = 'Corner Shop', EMAIL = 'shop@example.com'", "delete from YTERMINALS",
       "insert into YTERMINALS (YT_ID, YT_PCNAME, YT_GUID) values (1, 'TILL-1', 'G-1')",
       "insert into YTERMINALS (YT_ID, YT_PCNAME, YT_GUID) values (2, 'TILL-2', 'G-2')",
       "insert into YTERMINALS (YT_ID, YT_PCNAME, YT_GUID) values (3, 'OFFICE', 'G-3')"});
  Peer->Reply("TerminalCheckIn", {"Checked in"});
  auto session = Session(tcTerminalCheckIn);
  session->fThreadType.SubmitRequest.pTran_Number = "10004";
  session->fThreadType.SubmitRequest.pTranType = "true";
  const RResult r = Run(*session);
  // The cloud's "Checked in" is not passed on: a successful check-in leaves the reply empty.
  EXPECT_EQ(r.Reply, "");
  const auto calls = Peer->CallsOf("TerminalCheckIn");
  // An ASSERT, because the lines below index the first call and would read past the list if there
  // were none.
  ASSERT_EQ(calls.size(), 1);
  EXPECT_EQ(calls[0].Sent.at(1).toInt(), 55);
  EXPECT_EQ(calls[0].Sent.at(2).toString(), "WH-7");
  const ServerTable table = ServerMethodWire::ToTable(calls[0].Sent.at(0));
  ASSERT_EQ(table.RecordCount(), 3);
  QStringList names;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(table.Value(i, "COMPANY").toString(), "Corner Shop");
    EXPECT_EQ(table.Value(i, "EMAIL").toString(), "shop@example.com");
    EXPECT_EQ(table.Value(i, "BP_SYSTEMID").toString(), "10004");
    EXPECT_EQ(table.Value(i, "TL_SignedIn").toString(), "true");
    // Only the presence of the column is checked, not its value.
    EXPECT_TRUE(table.Rows()[i].contains("YT_LASTCHECKIN"));
    names << table.Value(i, "YT_PCNAME").toString();
  }
  EXPECT_EQ(names, QStringList({"TILL-1", "TILL-2", "OFFICE"}));
}

// Each text field carries its own name behind "v-", so a value copied into the wrong place shows
// at once. For example, Loyalty.Code must end up as "v-phcode".
QJsonObject FullVoucherReply() {
  QJsonObject o{{"response", "Success"}, {"client_found", "TRUE"}};
  for (const char* k : {"client", "email", "cell", "idnumber", "phaddress", "building", "city", "phcode",
                        "client_guid", "info_client", "info_spent", "info_accbalance", "info_nextvoucher",
                        "info_voucher", "totalspend", "accountbalance", "lastvoucher", "vouchercount", "vouchertotal",
                        "amounttonextvoucher", "nextvouchervalue", "vouchercountavailble", "vouchervalue",
                        "clienttype", "pointofcontact"})
    o.insert(k, QStringLiteral("v-") + k);
  return o;
}

TEST_F(CloudTotalsTest, TheVoucherCheckFillsTheLoyaltyPartOnlyForAFoundClient) {
  // Each call queues a new reply and uses a new session, so nothing in the record can be left over
  // from the check before it.
  const auto check = [&](const QJsonObject& reply) {
    Peer->Reply("CheckClientVoucher", {reply});
    auto session = Session(tcClientVoucher);
    RDataRequest& rq = session->fThreadType;
    rq.SubmitRequest.pClient_ID = "C-1";
    rq.SubmitRequest.pCell = "0821234567";
    rq.SubmitRequest.pEmail = "jo\"e@example.com";
    rq.SubmitRequest.pTran_Number = "INV-9";
    rq.Provider.PVID = 55;
    // Set to true beforehand, so that a false afterwards proves the run cleared it and did not
    // just leave the default.
    rq.Loyalty.Client_Found = true;
    return Run(*session);
  };
  RResult r = check(FullVoucherReply());
  EXPECT_EQ(r.Reply, "");
  EXPECT_TRUE(r.Record.Loyalty.Client_Found);
  EXPECT_EQ(r.Record.Loyalty.totalspend, "v-totalspend");
  EXPECT_EQ(r.Record.Loyalty.voucher_countavailble, "v-vouchercountavailble");
  EXPECT_EQ(r.Record.Loyalty.Code, "v-phcode");
  EXPECT_EQ(r.Record.Loyalty.PointOfContact, "v-pointofcontact");
  EXPECT_EQ(Peer->CallsOf("CheckClientVoucher").last().Sent.at(0).toString(),
            "{ \"request\": \"checkclientvoucher\", \"clientguid\": \"C-1\", \"clientname\": \"\", \"clientcell\": "
            "\"0821234567\", \"clientemail\": \"jo\\\"e@example.com\", \"param1\": \"INV-9\", \"param2\": \"\", "
            "\"providerid\": \"55\", \"whid\": \"WH-7\" } ");

  // The reply still holds all the client's fields, so an empty totalspend shows that the flag
  // alone decides whether they are copied. The flag's case does not matter for a found client: the
  // first reply says "TRUE".
  QJsonObject notFound = FullVoucherReply();
  notFound["client_found"] = "false";
  r = check(notFound);
  EXPECT_EQ(r.Reply, "");
  EXPECT_FALSE(r.Record.Loyalty.Client_Found);
  EXPECT_EQ(r.Record.Loyalty.totalspend, "");

  // One missing field fails the whole request, and the client counts as not found although the
  // reply says "TRUE".
  QJsonObject missing = FullVoucherReply();
  missing.remove("vouchertotal");
  r = check(missing);
  EXPECT_TRUE(r.Reply.startsWith("-999;")) << r.Reply.toStdString();
  EXPECT_FALSE(r.Record.Loyalty.Client_Found);
}

}  // namespace
