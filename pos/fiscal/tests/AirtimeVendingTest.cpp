// Prepaid vending after a paid sale, on a real store against the fake vending service over HTTPS: the
// request of each unit with its kind, amount and customer number, the AIRTIME rows written and updated,
// the progress window's outcome and retry (a changed number, a lost answer asked about first), a second
// run that sells nothing twice, and the voucher slip read from its PDF.
#include <QtCore/QMutex>
#include <QtCore/QSet>
#include <QtCore/QUrlQuery>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/IniFile.h"
#include "pos/core/MainUnit.h"
#include "pos/fiscal/AirtimeVending.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "testsupport/FakeGloCell.h"
#include "testsupport/FakeServerMethodPeer.h"
#include "testsupport/ScriptedDialogs.h"
#include "testsupport/StoreDb.h"

using testsupport::FakeGloCell;

namespace {

// Every line the tests add hangs on this one sale, and the number comes back as OPENTABLEID in the
// AIRTIME rows and as "Invoice: 501" on the slips.
constexpr int kSale = 501;
// SetUp installs the same handler on these paths; Answer then tells the kinds apart by the path of
// the call.
const char* const kPaths[] = {"/mobile/airtime/sales", "/mobile/bundle/sales", "/billpayment/sales", "/voucher/sales"};

// The vending service as far as the till sees it: it sells each request id once, refuses the numbers it is
// told to, and can sell a request and lose the answer.
struct RService {
  // Held for the whole of Answer, so the check of a number and the record of its sale stay
  // together. The tests touch the fields without it, but only before or after Vend.
  QMutex Lock;
  // Ids of the accepted requests, those with a lost answer included; the GET branch looks here to
  // say whether a request was sold.
  QSet<QString> Sold;
  QSet<QString> Refused;
  // How many of the next accepted requests lose their answer; the sale itself stays in Sold and
  // Sales.
  int DropAfterSale = 0;
  int DropBeforeSale = 0;  // the request is lost on its way: nothing is sold
  // Counts every accepted POST, a repeated id too, so a unit vended twice shows up as 2.
  int Sales = 0;

  // The order of the checks matters: a request lost on its way or refused must leave no trace in
  // Sold or Sales. With DropBeforeSale = 1 the first POST is dropped, a GET for its id then gives
  // 404, and the next POST sells.
  FakeGloCell::Reply Answer(const FakeGloCell::Call& c) {
    QMutexLocker l(&Lock);
    if (c.Method == "GET") {
      const QString id = QUrlQuery(c.Query).queryItemValue("requestid", QUrl::FullyDecoded);
      // The amount of a sale is not remembered here, so the answer to a GET carries 0; what counts
      // is the 200 and the id.
      if (Sold.contains(id)) return {200, FakeGloCell::Body(FakeGloCell::AirtimeSale(id, 0))};
      return {404, FakeGloCell::ErrorBody(404, "Not Found", "Unknown request", c.Path)};
    }
    const QString id = c.Json.value("requestId").toString();
    // A bill payment names its customer by accountNumber, the mobile kinds by mobileNumber. A
    // request with neither key gives an empty number, which no test puts into Refused.
    const QString number = c.Json.contains("accountNumber") ? c.Json.value("accountNumber").toString()
                                                            : c.Json.value("mobileNumber").toString();
    if (DropBeforeSale > 0) {
      --DropBeforeSale;
      FakeGloCell::Reply dropped;
      // The caller gets no HTTP status at all, which the progress window shows as a last line of
      // 0.
      dropped.Drop = true;
      return dropped;
    }
    if (Refused.contains(number))
      return {400, FakeGloCell::ErrorBody(400, "Bad Request", "Invalid number " + number, c.Path)};
    // Recorded before the drop below, so that a sale with a lost answer is still found by a later
    // GET.
    Sold.insert(id);
    ++Sales;
    if (DropAfterSale > 0) {
      --DropAfterSale;
      FakeGloCell::Reply dropped;
      dropped.Drop = true;
      return dropped;
    }
    // A request without an amount, such as a data bundle, reads as 0 here.
    const int amount = c.Json.value("amount").toInt();
    if (c.Path == "/voucher/sales")
      return {200, FakeGloCell::Body(FakeGloCell::VoucherSale(id, 1000, {{"PIN-" + id, "SER-" + id, "VR-" + id}}))};
    if (c.Path == "/billpayment/sales") return {200, FakeGloCell::Body(FakeGloCell::BillPaymentSale(id, amount))};
    return {200, FakeGloCell::Body(FakeGloCell::AirtimeSale(id, amount))};
  }
};

// One sold line as AddLine stores it. Price is in whole currency units and Quantity is the number
// of units to vend; Serial becomes the request id of the first unit.
struct RLine {
  int ProductId;
  QString Name, Category;
  double Price, Quantity;
  QString Serial;
};

// Fixture with a store database, a main form and the fake service. A test adds lines, scripts the
// dialogs in the order they will open, calls Vend, and then compares three records: the requests
// in Service, the AIRTIME rows and the slips in Slips.
class AirtimeVendingTest : public testsupport::StoreDbTest {
protected:
  // The base SetUp goes first, because Exec and the paths under Home build on it.
  void SetUp() override {
    StoreDbTest::SetUp();
    // The fake service answers over HTTPS with a test certificate, so the client has to be given
    // the matching CA file before the first request.
    platform::IniFile(Home.Path("files/settings.ini")).WriteString("GloCell", "cafile", Certificates.CaFile());
    for (const char* p : kPaths) Service.SetHandler(p, [this](const FakeGloCell::Call& c) { return State.Answer(c); });
    // BUILDING is empty while city and postal code are filled, which lets the first test check
    // that the slip then leaves those two out.
    Exec("update YOURINFO set COMPANY = 'Corner Shop', COREGNO = '2019/1', PHYSICALADDRESS = '4 Main Rd', "
         "BUILDING = '', CITYPH = 'Nowhere', POSTALCODEPH = '0001', TEL = '011 555', CELL = '', "
         "EMAIL = 'shop@example.com' where YOURKEY = 1");
    // The vendor id differs from the company name on purpose: the AIRTIME rows must show
    // COMPANYNAME as NETWORK and SUPPLIERID as MANUFACTUREID.
    Exec("insert into SUPPLIER (SUPPLIERID, COMPANYNAME, SUP_VENDORID) values (71, 'Vodacom', 'vodacom')");
    Exec("insert into SUPPLIER (SUPPLIERID, COMPANYNAME, SUP_VENDORID) values (72, 'City Power', 'CP-01')");
    Exec("insert into OPENTABLETEMP (OPENTABLEID, COMMENT) values (?, 'closed')", {kSale});
    Form = std::make_unique<TMainForm>();
    // A plain global pointer to the form that Form owns; TearDown clears it before the form goes.
    MainForm = Form.get();
    Form->fGloCell = true;
    // The blanks around the address and after the key are deliberate: the requests must still
    // arrive, and with the header "key-1".
    Form->fGloCellAuth.AccessURL = " " + Service.BaseUrl() + " ";
    Form->fGloCellAuth.AuthToken = "key-1 ";
    TAirtimeVending::Instance().LogFolder = Home.Path("temp") + "/";
    // Slips are collected instead of opening a preview. The lambda holds this fixture's pointer,
    // so TearDown has to replace it.
    airtime::ShowSlip = [this](const platform::PreparedReport& r) { Slips.push_back(r); };
    platform::Clock::SetFixed(QDateTime(QDate(2026, 12, 28), QTime(9, 15, 0)));
  }
  // Undoes the globals before the objects behind them go: the progress window is deleted and
  // nulled, ShowSlip lets go of the fixture, and MainForm is cleared before Form is destroyed.
  void TearDown() override {
    delete frmAirtime_Info;
    frmAirtime_Info = nullptr;
    airtime::ShowSlip = [](const platform::PreparedReport& r) { r.ShowPreview(); };
    platform::Clock::Reset();
    MainForm = nullptr;
    Form.reset();
    StoreDbTest::TearDown();
  }

  // Commits each statement by itself, so no transaction of the test is open when Vend starts.
  void Exec(const QString& sql, const QVariantList& params = {}) {
    Db->MainTransaction.StartTransaction();
    ExecSql(Db->QueltoDBConnection.Db(), sql, params);
    Db->MainTransaction.Commit();
  }
  // Returns each record as one string with its cells joined by "|", which lets a whole result be
  // compared with a QStringList.
  QStringList Rows(const QString& sql, const QVariantList& params = {}) {
    Db->MainTransaction.StartTransaction();
    QStringList rows;
    {
      // The inner block destroys the query before the commit, so no cursor is still open on the
      // connection.
      QSqlQuery q = ExecSql(Db->QueltoDBConnection.Db(), sql, params);
      while (q.next()) {
        QStringList cells;
        // NULL becomes an empty cell and looks like an empty string; the first test therefore
        // reads SYSTEMSTATUSCODE through coalesce, to see NULL as -1.
        for (int i = 0; i < q.record().count(); ++i) cells << q.value(i).toString();
        rows << cells.join('|');
      }
    }
    Db->MainTransaction.Commit();
    return rows;
  }
  void AddLine(const RLine& l, int supplier = 71) {
    // Static, so ids stay unique across tests and loop cases. The lost-answer test deletes the
    // sold links but not the PRODUCTSSOLDTEMP rows, and a restarted count would meet the old ids
    // there.
    static int nextId = 9000;
    const int id = ++nextId;
    // AIRTIME is 1 for every line, so only CATEGORIE decides whether and how a line is vended.
    Exec("insert into PRODUCTSSOLDTEMP (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, CATEGORIE, RETAILPRICE, SERIALNUMBER, "
         "AIRTIME, SUPPID) values (?, ?, ?, ?, ?, ?, 1, ?)",
         {id, l.ProductId, l.Name, l.Category, l.Price, l.Serial, supplier});
    Exec("insert into SOLDLINKSTEMP (OPENTABLEID, PRODUCTSSOLDID, QUANTITY) values (?, ?, ?)", {kSale, id, l.Quantity});
    // A product gets its barcode once, even when two lines sell it; product 11 has VND-11.
    if (Rows("select count(*) from BARCODE where PRODUCTID = ?", {l.ProductId}).value(0) == "0")
      Exec("insert into BARCODE (PRODUCTID, BARCODE) values (?, ?)", {l.ProductId, "VND-" + QString::number(l.ProductId)});
  }
  // Each progress window is waited on until it closes by itself, after a sold request.
  void ExpectWindowClosesAfterSale() {
    Dialogs->ExpectModal("TfrmAirtime_Info", [](platform::Form& f) {
      // Waiting runs the event loop, which lets the answer arrive; a nonzero ModalResult means
      // that the window has closed itself. After 30 seconds the expectation fails instead of
      // hanging.
      EXPECT_TRUE(QTest::qWaitFor([&] { return f.ModalResult() != 0; }, 30000));
      return f.ModalResult();
    });
  }
  // The last argument is the cash register: 3 comes back as CREGNAMEID and in the device id
  // "QueltoPOS_CR3".
  void Vend(const QString& state = "closed") {
    TAirtimeVending::Instance().Process_Airtime(state, QString(), kSale, 3);
  }
  // Leaves out the GET calls that ask about an earlier request, so the result holds only attempts
  // to sell.
  QList<FakeGloCell::Call> Posts() const {
    QList<FakeGloCell::Call> out;
    for (const auto& c : Service.Calls())
      if (c.Method == "POST") out << c;
    return out;
  }

  // Must stay declared before Service, which is constructed from it.
  testsupport::TestCertificates Certificates;
  FakeGloCell Service{Certificates};
  RService State;
  std::unique_ptr<TMainForm> Form;
  testsupport::ScopedDialogs Dialogs;
  // In the order in which they were shown, one entry per call of ShowSlip.
  std::vector<platform::PreparedReport> Slips;
};

TEST_F(AirtimeVendingTest, FourLinesMakeFourRequestsOfTheirKindsAndLogEachOutcome) {
  // The request carries the amount in hundredths, so 12.5 is sent as 1250, while the row keeps
  // PRICE as 12.5.
  AddLine({11, "Vodacom R12.50", "Airtime", 12.5, 1, "S1"});
  AddLine({12, "Vodacom 1GB", "Data Bundle", 10, 1, "S2"});
  AddLine({13, "Prepaid Power", "Bill Payments", 100, 1, "S3"}, 72);
  AddLine({14, "Cell C R10", "airtime vouchers", 10, 1, "S4"});
  // A category that is not vended: no dialog, request or slip is expected for it, only a row.
  AddLine({15, "Gift wrap", "Extras", 5, 1, "S5"});
  Dialogs->ExpectInput("Customer Number", QString("0821112222"));
  ExpectWindowClosesAfterSale();
  Dialogs->ExpectInput("Customer Number", QString(""));  // an empty answer asks again
  Dialogs->ExpectInput("Customer Number", std::nullopt);  // and so does a cancel
  Dialogs->ExpectInput("Customer Number", QString("0823334444"));
  ExpectWindowClosesAfterSale();
  Dialogs->ExpectInput("Customer Number", QString("ACC-991"));
  ExpectWindowClosesAfterSale();
  ExpectWindowClosesAfterSale();  // the voucher asks nothing
  Vend();

  const auto posts = Posts();
  // ASSERT and not EXPECT, because the loop below indexes all four.
  ASSERT_EQ(posts.size(), 4);
  struct Want {
    const char* path;
    const char* requestId;
    const char* numberKey;
    const char* number;
    int amount;  // -1: the kind sends none
  };
  // In the order of the lines. The voucher has no number key since its request names the customer
  // only in vendMetaData.
  const Want want[] = {{"/mobile/airtime/sales", "S1", "mobileNumber", "0821112222", 1250},
                       {"/mobile/bundle/sales", "S2", "mobileNumber", "0823334444", -1},
                       {"/billpayment/sales", "S3", "accountNumber", "ACC-991", 10000},
                       {"/voucher/sales", "S4", nullptr, nullptr, -1}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(want[i].path);
    EXPECT_EQ(posts[i].Path, want[i].path);
    EXPECT_EQ(posts[i].Json.value("requestId").toString(), want[i].requestId);
    if (want[i].numberKey) {
      EXPECT_EQ(posts[i].Json.value(want[i].numberKey).toString(), want[i].number);
    }
    if (want[i].amount >= 0) {
      EXPECT_EQ(posts[i].Json.value("amount").toInt(), want[i].amount);
    }
    EXPECT_EQ(posts[i].Headers.value("apikey"), "key-1");
  }
  // A voucher after a line that asked carries that line's number.
  EXPECT_EQ(posts[3].Json.value("vendMetaData").toObject().value("consumerAccountNumber").toString(), "ACC-991");
  EXPECT_EQ(posts[0].Json.value("vendMetaData").toObject().value("deviceId").toString(), "QueltoPOS_CR3");

  // Sorted by AIRTIMEID, so the rows come in the order they were written and can be matched with
  // the lines added above.
  EXPECT_EQ(Rows("select PRODUCTID, NETWORK, STOCKID, MANUFACTUREID, PRICE, HEADERTEXT, CARDNUMBER, BARCODE, "
                 "OPENTABLEID, STATUS, CREGNAMEID, SERIALNUMBER_POS, coalesce(SYSTEMSTATUSCODE, -1), REFERENCE, PIN, "
                 "VENDORREFERENCE from AIRTIME order by AIRTIMEID"),
            QStringList({"11|Vodacom|-1|71|12.5|Airtime|0821112222|VND-11|501|1|3|S1|200|REF-S1||",
                         "12|Vodacom|-1|71|10|Data Bundle|0823334444|VND-12|501|1|3|S2|200|REF-S2||",
                         "13|City Power|-1|72|100|Bill Payments|ACC-991|VND-13|501|1|3|S3|200|BREF-S3||",
                         "14|Vodacom|-1|71|10|airtime vouchers|ACC-991|VND-14|501|1|3|S4|200|VR-S4|PIN-S4|SER-S4",
                         // another category is logged and not sent; the serial of a voucher only is kept
                         "15|Vodacom|-1|71|5|Extras|ACC-991|VND-15|501|1|3|S5|-1|||"}));
  // Five rows but four slips: the line that was not sent prints nothing.
  EXPECT_EQ(Slips.size(), 4u);

  // The voucher slip as printed: the PIN, the lines of the row and the store block.
  const QString pdf = testsupport::ScreenshotFolder() + "/airtime-voucher-slip.pdf";
  // Index 3 is the voucher, the fourth unit vended. The slip goes through a real PDF so that the
  // check sees printed text and not the report's data.
  Slips[3].SavePdf(pdf);
  const QString text = testsupport::PdfText(pdf);
  for (const char* expected : {"Corner Shop", "2019/1", "4 Main Rd", "011 555", "shop@example.com", "airtime vouchers",
                               "Cell C R10", "PIN PIN-S4", "Amount: 10.00", "Network: Vodacom", "Number: ACC-991",
                               "Invoice: 501", "Ref: VR-S4", "SER-S4", "S4", "Dial *136*PIN#", "- Thank You -"})
    EXPECT_TRUE(text.contains(expected)) << expected << " in\n" << text.toStdString();
  EXPECT_FALSE(text.contains("Nowhere")) << "no building: no city or postal code";
}

TEST_F(AirtimeVendingTest, WhatIsSentAgainAndWhatIsNot) {
  // A credit note and a sale without a key vend nothing.
  AddLine({11, "Vodacom R10", "Airtime", 10, 3, "S1"});
  // Same product and price as the line before; only the serial tells the two apart.
  AddLine({11, "Vodacom R10", "Airtime", 10, 1, "S2"});
  Vend("credit");
  EXPECT_TRUE(Service.Calls().isEmpty());
  // A sale number of 0 stops the run with this message before anything is sent.
  Dialogs->ExpectMessage("Inv number not set");
  TAirtimeVending::Instance().Process_Airtime("closed", QString(), 0, 3);
  EXPECT_TRUE(Service.Calls().isEmpty());

  // Quantity 3 is three vends of one unit each; two lines of one product, their own requests and slips.
  Dialogs->ExpectInput("Customer Number", QString("0821112222"));
  // One number serves all three units of the line, but each unit has its own progress window.
  for (int i = 0; i < 3; ++i) ExpectWindowClosesAfterSale();
  // The second line asks again although it sells the same product.
  Dialogs->ExpectInput("Customer Number", QString("0825556666"));
  ExpectWindowClosesAfterSale();
  Vend();
  QStringList ids;
  for (const auto& p : Posts()) ids << p.Json.value("requestId").toString() + "=" + QString::number(p.Json.value("amount").toInt());
  // The first unit keeps the serial as its request id and the next ones add their count, so
  // quantity 3 of S1 gives S1, S1-2 and S1-3. Distinct ids let the service tell the units apart.
  EXPECT_EQ(ids, QStringList({"S1=1000", "S1-2=1000", "S1-3=1000", "S2=1000"}));
  EXPECT_EQ(Rows("select SERIALNUMBER_POS, CARDNUMBER, SYSTEMSTATUSCODE from AIRTIME order by AIRTIMEID"),
            QStringList({"S1|0821112222|200", "S1-2|0821112222|200", "S1-3|0821112222|200", "S2|0825556666|200"}));
  ASSERT_EQ(Slips.size(), 4u);
  // Reprinting the line prints all its units.
  Slips.clear();
  EXPECT_TRUE(airtime::PrintAirtime(kSale, "S1"));
  ASSERT_EQ(Slips.size(), 1u);
  // One report with three slips in it: S1, S1-2 and S1-3 belong to the line, S2 does not.
  EXPECT_EQ(Slips[0].Text().count("Invoice: 501"), 3);
  Dialogs->ExpectMessage("No airtime data to print");
  EXPECT_FALSE(airtime::PrintAirtime(kSale, "S9"));

  // A second run sends nothing for lines already sold and asks nothing.
  const int before = Service.Calls().size();
  Vend();
  EXPECT_EQ(Service.Calls().size(), before);
  EXPECT_EQ(Rows("select count(*) from AIRTIME").value(0), "4");
}

TEST_F(AirtimeVendingTest, ARefusedVendIsRetriedWithACorrectedNumber) {
  AddLine({11, "Vodacom R10", "Airtime", 10, 1, "S1"});
  State.Refused.insert("0820000000");
  Dialogs->ExpectInput("Customer Number", QString("0820000000"));
  // Plays the cashier while the window is open: waits for the refusal, checks what is shown and
  // stored, then retries with another number.
  Dialogs->ExpectModal("TfrmAirtime_Info", [this](platform::Form& f) {
    auto& d = static_cast<TfrmAirtime_Info&>(f);
    // The retry button becomes enabled once the request has failed, so it marks the moment when
    // memo and row can be read.
    EXPECT_TRUE(QTest::qWaitFor([&] { return d.btnRetry->isEnabled(); }, 30000));
    EXPECT_EQ(d.Memo1->toPlainText(), "Bad Request\nInvalid number 0820000000\n400");
    // The refusal is already in the row while the window is still open, in the same three parts as
    // the memo.
    EXPECT_EQ(Rows("select SYSTEMRESPONSE, SYSTEMMESSAGE, SYSTEMSTATUSCODE from AIRTIME"),
              QStringList({"Bad Request|Invalid number 0820000000|400"}));
    // The window as it stands on a 1024x768 till screen.
    d.show();
    QCoreApplication::processEvents();
    QImage screen(1024, 768, QImage::Format_RGB32);
    screen.fill(QColor(40, 60, 90));
    const QImage window = d.grab().toImage();
    // Centres the window: one 400 wide would start at (1024 - 400) / 2 = 312. The temporary
    // painter ends with this statement, so the image is free to be saved.
    QPainter(&screen).drawImage((1024 - window.width()) / 2, (768 - window.height()) / 2, window);
    EXPECT_TRUE(screen.save(testsupport::ScreenshotFolder() + "/airtime-info-retry.png"));
    // The retry offers the old number; a typed quote goes into the body as text.
    Dialogs->ExpectInput("Customer Number", QString("082 \"7\""));
    d.btnRetry->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return d.ModalResult() != 0; }, 30000));
    d.hide();
    return d.ModalResult();
  });
  Vend();
  const auto posts = Posts();
  ASSERT_EQ(posts.size(), 2);
  // Copies, so the number can be taken out of both and the rest, request id included, compared as
  // a whole.
  QJsonObject first = posts[0].Json, second = posts[1].Json;
  EXPECT_EQ(second.value("mobileNumber").toString(), "082 \"7\"");
  first.remove("mobileNumber");
  second.remove("mobileNumber");
  EXPECT_EQ(first, second) << "the retry changes the customer number and nothing else";
  // Still one row: the retry updates it with the new number and the result instead of adding a
  // second.
  EXPECT_EQ(Rows("select CARDNUMBER, SYSTEMSTATUSCODE, REFERENCE from AIRTIME"), QStringList({"082 \"7\"|200|REF-S1"}));
  EXPECT_EQ(Slips.size(), 1u);
}

// A lost answer is asked about first: sold, it is not sold again; unknown to the service (404), it is vended.
TEST_F(AirtimeVendingTest, ALostAnswerIsAskedAboutBeforeItIsSoldAgain) {
  struct Case {
    const char* name;
    bool soldBeforeLoss;
    QStringList calls;
  };
  const Case cases[] = {
      {"sold, answer lost", true, {"POST /mobile/airtime/sales", "GET /mobile/airtime/sales"}},
      {"lost before the sale", false,
       {"POST /mobile/airtime/sales", "GET /mobile/airtime/sales", "POST /mobile/airtime/sales"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both cases use serial S1. A row left from the first would make the line count as sold, and
    // an old link would bring its line back into the sale.
    Exec("delete from AIRTIME");
    Exec("delete from SOLDLINKSTEMP");
    // The service's call log runs on through both cases, so only the calls from here on are
    // compared.
    const int from = Service.Calls().size();
    // Otherwise the GET of the second case would find the S1 sold in the first.
    State.Sold.clear();
    State.Sales = 0;
    Slips.clear();
    AddLine({11, "Vodacom R10", "Airtime", 10, 1, "S1"});
    (c.soldBeforeLoss ? State.DropAfterSale : State.DropBeforeSale) = 1;
    Dialogs->ExpectInput("Customer Number", QString("0821112222"));
    Dialogs->ExpectModal("TfrmAirtime_Info", [this](platform::Form& f) {
      auto& d = static_cast<TfrmAirtime_Info&>(f);
      EXPECT_TRUE(QTest::qWaitFor([&] { return d.btnRetry->isEnabled(); }, 30000));
      // The last line of the memo is the status, and 0 stands for no HTTP answer.
      EXPECT_TRUE(d.Memo1->toPlainText().endsWith("\n0")) << d.Memo1->toPlainText().toStdString();
      // The number is asked for before the till turns to the service, even when the sale turns out
      // to be done already.
      Dialogs->ExpectInput("Customer Number", QString("0821112222"));
      d.btnRetry->click();
      EXPECT_TRUE(QTest::qWaitFor([&] { return d.ModalResult() != 0; }, 30000));
      return d.ModalResult();
    });
    Vend();
    QStringList calls;
    const auto all = Service.Calls();
    for (int i = from; i < all.size(); ++i) calls << QString::fromLatin1(all[i].Method) + " " + all[i].Path;
    EXPECT_EQ(calls, c.calls);
    // One sale in either case, whether it took one POST or two.
    EXPECT_EQ(State.Sales, 1);
    EXPECT_EQ(Rows("select SYSTEMSTATUSCODE from AIRTIME"), QStringList({"200"}));
    EXPECT_EQ(Slips.size(), 1u);
  }
}

TEST(AirtimeStoreBlock, LeavesOutEmptyFieldsAndEndsWithoutBreak) {
  struct Case {
    std::map<QString, QString> fields;
    QString block;
  };
  // The first block drops an empty Building together with city and postal code, and an empty Cell
  // with its line. The second shows that an empty CoRegNo keeps a blank line, and that an empty
  // email leaves the block ending in the break after Cell.
  const Case cases[] = {
      {{{"Company", "Shop"}, {"CoRegNo", "R1"}, {"PhysicalAddress", "A"}, {"Building", ""}, {"CityPH", "C"},
        {"PostalCodePH", "P"}, {"Tel", "T"}, {"Cell", ""}, {"email", "e@x"}},
       "Shop\r\nR1\r\nA\r\nT\r\ne@x"},
      {{{"Company", "Shop"}, {"CoRegNo", ""}, {"PhysicalAddress", "A"}, {"Building", "B"}, {"CityPH", "C"},
        {"PostalCodePH", "P"}, {"Tel", ""}, {"Cell", "M"}, {"email", ""}},
       "Shop\r\n\r\nA\r\nB\r\nC\r\nP\r\nM\r\n"},
  };
  // at() throws for a name that is not in the map, so each case must list every field that
  // CompanyBlock asks for.
  for (const Case& c : cases)
    EXPECT_EQ(airtime::CompanyBlock([&](const QString& f) { return c.fields.at(f); }), c.block);
}

}  // namespace
