// The main form's online-order operations on a real store against the HTTPS service on loopback: the
// order update's status values and log rows, the product updates' slots, the marketplace code and stock
// look-ups, the active integration's name and the integration timer.
#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <QtWidgets/QListWidget>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "pos/core/tests/BackOfficeFixture.h"
#include "pos/orders/CaselotNotification.h"
#include "pos/orders/frmCaselotNotificationU.h"
#include "testsupport/FakeServerMethodPeer.h"
#include "testsupport/FakeZraService.h"
#include "testsupport/WaitFor.h"

using testsupport::FakeZraService;

namespace {

// Used for the URL in settings.ini as well as for the expected request paths, so the two cannot
// drift apart.
constexpr const char* kBase = "/quelto/rest/VoskAPI";
const QString kSeller = "/quelto/rest/VoskAPI/ws/rest/v1/mscanner/seller";

// The Online Orders screen as the next version's screen will behave for these operations: it loads any
// order document, takes the payment method and delivery date from it, and counts how often it is shown.
class TOrdersScreen : public TCaselotNotificationStandIn {
public:
  // The document is recorded before it is judged, so Loaded also holds those that are refused. A
  // text containing "unreadable" stands for a document the screen cannot take, and the fields
  // below then keep their old values.
  bool PopuldateProcessOrder(const QString& pDocument, const QString&) override {
    Loaded << pDocument;
    if (pDocument.contains("unreadable")) return false;
    // An index that counts from 0, while the request counts from 1: the index 1 set here goes out
    // as order_payment_method 2.
    cbPaymentMethod = 1;  // "Before delivery"
    DateEdit2 = QDate(2026, 12, 30);
    return true;
  }
  // Joined as "type:reply" so that one comparison checks both arguments.
  void GetOrderCount(const QString& pReply, const QString& pType) override { Replies << pType + ":" + pReply; }
  void Show() override { ++Shown; }
  QStringList Loaded, Replies;
  int Shown = 0;
};

using testsupport::WaitFor;

class CaselotStoreTest : public backoffice::BackOfficeTest {
protected:
  void SetUp() override {
    BackOfficeTest::SetUp();
    Service = std::make_unique<FakeZraService>(&Certificates);
    Home.WriteFile("files/settings.ini", QStringLiteral("[Caselot]\nURL=https://localhost:%1%2\nUser=mu\nPassword=mp\n"
                                                       "cafile=%3\n")
                                             .arg(Service->Port())
                                             .arg(kBase)
                                             .arg(Certificates.CaFile()));
    // The test keeps its own share of the screen, so it can read what the form did to it.
    Screen = std::make_shared<TOrdersScreen>();
    Form->SetCaselotNotification(Screen);
    Form->fCaseLotActive = true;
    Form->fCaselotAuth = {"KEY", "USER"};
    // With the clock held at 09:30, the log rows and the "Last Checked" and "Update" lines can be
    // compared as whole texts.
    platform::Clock::SetFixed(QDateTime(QDate(2026, 12, 28), QTime(9, 30, 0)));
  }
  void TearDown() override {
    // An expectation and not an assertion, because an assertion would leave TearDown at once and
    // skip the clock reset and the base class. The wait comes first: a request still running needs
    // the service and the form.
    EXPECT_TRUE(WaitFor([this] { return Idle(); })) << "every request ended";
    platform::Clock::Reset();
    Service.reset();
    BackOfficeTest::TearDown();
  }
  // There are four slots, each with a running flag and a thread. A slot counts as free when both
  // are clear, since the flag alone does not say that the thread has gone.
  bool Idle() const {
    return !Form->fCaseLotIsRunning && !Form->fCaseLotIsRunning2 && !Form->fCaseLotIsRunning3 &&
           !Form->fCaseLotIsRunning4 && !Form->fCaselotThread && !Form->fCaselotThread2 && !Form->fCaselotThread3 &&
           !Form->fCaselotThread4;
  }
  // Stores the document that an order update looks up by its order number, which is kept in
  // INL_GUID. The default status is that of a successful creation; another status makes the order
  // one that cannot be found. The commit lets other transactions see the row.
  void OrderDocument(const QString& order, const QString& xml, const QString& status = "success") {
    ExecSql(Sql(),
            "insert into INTEGRATION_LOG (INL_ID, INL_NAME, INL_JOB_NAME, INL_GUID, INL_STATUS, INL_BLOB) "
            "values (-1, 'caselot', 'create order', ?, ?, ?)",
            {order, status, xml});
    Commit();
  }
  // The log rows of the marketplace: job / status / response / notes / guid / blob.
  QStringList LogRows(const QString& job) {
    // Every row becomes one text, in the order written. A null blob shows as "<null>", so it
    // differs from an empty one, and INL_LASTUPDATED shows as "touched" or as nothing. A row that
    // ends in " / " therefore has no update time.
    QStringList rows;
    QSqlQuery q = ExecSql(Sql(),
                          "select INL_STATUS, INL_SERVER_RESPONSE, INL_NOTES, INL_GUID, INL_BLOB, INL_TRANSACTION_DATE, "
                          "INL_LASTUPDATED from INTEGRATION_LOG where INL_NAME = 'caselot' and INL_JOB_NAME = ? "
                          "order by INL_ID",
                          {job});
    while (q.next()) {
      rows << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                          q.value(4).isNull() ? "<null>" : q.value(4).toString(),
                          q.value(5).toDateTime().toString("yyyy-MM-dd HH:mm"), q.value(6).isNull() ? "" : "touched"}
                  .join(" / ");
    }
    return rows;
  }
  QByteArray Element(const QByteArray& body, const QByteArray& name) {
    // Finds the first element of that name. For "<stock>4</stock>" the opening tag is at 0 and the
    // closing one at 8, so the text starts at 0 + 5 + 2 = 7 and has 8 - 0 - 5 - 2 = 1 character.
    // An absent element gives "<missing>", which cannot be confused with an empty one.
    const qsizetype from = body.indexOf("<" + name + ">"), to = body.indexOf("</" + name + ">");
    return from < 0 || to < 0 ? QByteArray("<missing>") : body.mid(from + name.size() + 2, to - from - name.size() - 2);
  }
  void AddProduct(int id, double qty) {
    ExecSql(Sql(), "insert into PRODUCT (PRODUCTID, PRODUCTNAME, QUANTITY) values (?, ?, ?)",
            {id, QString("P%1").arg(id), qty});
  }
  // Codes are inserted in the order of the calls, which matters where a product has two codes of
  // the same type.
  void AddCode(int id, const QString& type, const QString& code) {
    ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (-1, ?, ?, ?)", {id, type, code});
  }
  static RProductRecord Stock(const QString& sku, const QString& qty) {
    RProductRecord r;
    r.SKU = sku;
    r.QTY = qty;
    return r;
  }

  testsupport::TestCertificates Certificates;
  std::unique_ptr<FakeZraService> Service;
  std::shared_ptr<TOrdersScreen> Screen;
};

TEST_F(CaselotStoreTest, AnOrdersOutcomeGoesOutAsTheIndexesOfTheScreensItems) {
  struct Case {
    const char* status;
    const char* delivery;
    const char* orderStatus;
    const char* deliveryMethod;
    const char* sentText;  // the status text the request carries
  };
  const Case cases[] = {
      {"Completed", "yes", "5", "1", "Completed"},
      {"Pending", "no", "5", "2", "Completed"},  // anything but "Cancelled" completes the order
      {"Cancelled", "YES", "6", "2", "Cancelled"},  // only "yes" itself is a delivery
  };
  // Counts the cases: it makes the order number and is also the number of requests the service
  // must have seen by then, one for each update.
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    const QString order = QString("CL-%1").arg(++n);
    // Stored as "cl-1" but updated as "CL-1", so the look-up has to ignore case for the document
    // to be found.
    OrderDocument(order.toLower(), "<order>" + order + "</order>");
    // The reply names its order, so the log row's blob shows that the right answer was stored with
    // the right order.
    Service->SetReply(kSeller + "/orders/" + order, {200, "<done>" + order.toUtf8() + "</done>"});
    testsupport::ScopedDialogs dialogs;  // no message
    Form->ProcessOrderUpdate(order, c.status, c.delivery);
    // ProcessOrderUpdate returns before the request has ended. Slot 2's flag goes down when the
    // outcome has been handled, and until then the request and the log row may not be there.
    ASSERT_TRUE(WaitFor([this] { return !Form->fCaseLotIsRunning2; }));
    ASSERT_EQ(Service->Requests().size(), n);
    const QByteArray body = Service->Requests().last().Body;
    EXPECT_EQ(Service->Requests().last().Method, "PUT");
    EXPECT_EQ(Element(body, "order_status"), c.orderStatus);
    EXPECT_EQ(Element(body, "order_delivery_method"), c.deliveryMethod);
    EXPECT_EQ(Element(body, "order_payment_method"), "2");
    EXPECT_EQ(Element(body, "order_delivery_date"), "2026-12-30");
    EXPECT_EQ(Screen->Loaded.last(), "<order>" + order + "</order>") << "found without regard to case";
    // The update leaves its choice in the screen's status field as an index. Reading it back
    // through StatusItems shows that "Pending" was turned into "Completed".
    EXPECT_EQ(TCaselotNotificationScreen::StatusItems().at(Screen->cbStatus), c.sentText);
  }
  // The order number stands in both the notes and the guid, and the service's reply is the blob.
  // The last field is empty because INL_LASTUPDATED is null.
  EXPECT_EQ(LogRows("update order"),
            (QStringList{"success / update order CL-1 / Send update order CL-1 to Caselot / CL-1 / <done>CL-1</done> / "
                         "2026-12-28 09:30 / ",
                         "success / update order CL-2 / Send update order CL-2 to Caselot / CL-2 / <done>CL-2</done> / "
                         "2026-12-28 09:30 / ",
                         "success / update order CL-3 / Send update order CL-3 to Caselot / CL-3 / <done>CL-3</done> / "
                         "2026-12-28 09:30 / "}));
}

TEST_F(CaselotStoreTest, AnOrderWithoutItsDocumentIsReportedAndLeavesTheErrorRow) {
  OrderDocument("77", "<order/>", "error");          // not a successful creation
  OrderDocument("78", "unreadable document");        // found, but the screen cannot read it
  {
    // Each step has its own dialogs in its own block, so a message expected in one step cannot
    // answer for another.
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Unable to find or update the order");
    Form->ProcessOrderUpdate("77", "Completed", "yes");
  }
  // The row keeps the order number as its guid, and its blob is null because no reply was ever
  // received.
  EXPECT_EQ(LogRows("update product"),
            QStringList{"error / update order 77 / unable to find order xml 77 / 77 / <null> / 2026-12-28 09:30 / "});
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Order details not found");
    Form->ProcessOrderUpdate("78", "Completed", "yes");
  }
  // Still the one row from order 77. Order 78 ends with its message alone.
  EXPECT_EQ(LogRows("update product").size(), 1) << "an unreadable document leaves no row";
  {
    testsupport::ScopedDialogs dialogs;  // an empty status does nothing at all
    Form->ProcessOrderUpdate("77", "", "yes");
  }
  // All three calls end before anything is sent, and none of them may leave the slot marked as
  // running, or later updates would find it busy.
  EXPECT_TRUE(Service->Requests().isEmpty());
  EXPECT_FALSE(Form->fCaseLotIsRunning2);
}

TEST_F(CaselotStoreTest, AFailedOrderUpdateShowsItsMessageAndWritesNoRow) {
  OrderDocument("90", "<order/>");
  Service->SetReply(kSeller + "/orders/90", {503, "busy"});
  // Created before the call and alive until the wait is over, because the message comes up when
  // the failed reply arrives and not inside ProcessOrderUpdate.
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("Server Error: HTTP 503");
  Form->ProcessOrderUpdate("90", "Completed", "yes");
  ASSERT_TRUE(WaitFor([this] { return !Form->fCaseLotIsRunning2; }));
  EXPECT_TRUE(LogRows("update order").isEmpty());
}

TEST_F(CaselotStoreTest, AnUpdateCalledWhileItsSlotIsBusyGoesOutAfterTheRunningOne) {
  const QString path = kSeller + "/product/stock";
  // The queued reply serves the first request, and its third value holds the answer back so that
  // the calls below find the slot busy. Later requests get the reply set on the next line.
  Service->QueueReplies(path, {{200, "<first/>", 600}});
  Service->SetReply(path, {200, "<later/>"});
  testsupport::ScopedDialogs dialogs;
  Form->ProcessStockUpdates("Update_Product_Stock", {Stock("A", "1")}, {}, {}, false);
  // Without this wait the next call might come before A=1 has reached the service, and the check
  // that A=1 is the first request would prove nothing.
  ASSERT_TRUE(WaitFor([this] { return Service->Requests().size() == 1; }));
  // Two more while the first runs: the newest is kept, the one between is overtaken.
  Form->ProcessStockUpdates("Update_Product_Stock", {Stock("A", "0")}, {}, {}, false);
  // Stocks 1, 0 and -1 for the same code tell the three calls apart: 1 is running, 0 is waiting,
  // and -1 takes the place of 0.
  Form->ProcessStockUpdates("Update_Product_Stock", {Stock("A", "-1")}, {}, {}, false);
  // The second slot runs beside the first.
  Form->ProcessStockUpdates2("Update_Product_Stock", {Stock("B", "4")}, {}, {}, false);
  // An empty array is no update.
  Form->ProcessStockUpdates("Update_Product_Stock", {}, {}, {}, false);
  // Being idle is not enough, as the slots may be free for a moment before the kept update starts.
  // The count of three covers A=1, A=-1 and B=4.
  ASSERT_TRUE(WaitFor([this] { return Idle() && Service->Requests().size() >= 3; }));
  QStringList sent;
  for (const FakeZraService::Request& r : Service->Requests())
    sent << QString::fromUtf8(Element(r.Body, "productSKU") + "=" + Element(r.Body, "stock"));
  ASSERT_EQ(sent.size(), 3);
  EXPECT_EQ(sent.first(), "A=1");
  // B=4 runs in the other slot, so it may arrive before or after A=-1 and the exact position is
  // left open. An index above 0 also rules out -1, the result for an entry that is not in the
  // list.
  EXPECT_TRUE(sent.indexOf("A=-1") > 0) << sent.join(", ").toStdString();
  EXPECT_TRUE(sent.contains("B=4"));
  EXPECT_FALSE(sent.contains("A=0"));
  // One row for each request sent. The overtaken update and the empty array leave none. The guid
  // is empty because a product update belongs to no order.
  const QStringList rows = LogRows("update product");
  ASSERT_EQ(rows.size(), 3);
  EXPECT_TRUE(rows.contains("success / update product / send product update to Caselot /  / <first/> / "
                            "2026-12-28 09:30 / "));
  // Three updates ran, yet the list holds two lines: each update replaces the text instead of
  // adding to it.
  EXPECT_EQ(Screen->lbHome, (QStringList{"Update: 28/12/2026 09:30:00", "Online Product Update"}));
  EXPECT_EQ(Screen->Shown, 0) << "no prompt asked for";
}

TEST_F(CaselotStoreTest, AProductUpdateWithThePromptBringsTheScreenUp) {
  Service->SetReply(kSeller + "/product/price", {200, "<priced/>"});
  RProductRecord p;
  p.SKU = "P1";
  p.Price = "9.99";
  // The last argument asks for the prompt. It is what makes Shown 1 here, where the updates
  // without it leave it at 0.
  Form->ProcessStockUpdates2("Update_Product_Price", {p}, {}, {}, true);
  ASSERT_TRUE(WaitFor([this] { return Idle(); }));
  EXPECT_EQ(Screen->Shown, 1);
  EXPECT_EQ(Screen->memResponse2, "<priced/>");
}

TEST_F(CaselotStoreTest, TheMarketplaceCodeIsTheFirstBarcodeByTypeOrder) {
  struct Case {
    QList<QPair<QString, QString>> codes;  // type, code in the order they were entered
    QString sku;
  };
  // Read together, the cases give the order Stock C, Part N, Bar C, Cost C, then other types. The
  // winner is never simply the first one entered unless the types are equal, as with O-5 before
  // O-6.
  const Case cases[] = {
      {{{"Bar C", "600100"}, {"Cost C", "C-1"}, {"Stock C", "ST-1"}, {"Part N", "PN-1"}}, "ST-1"},
      {{{"Cost C", "C-2"}, {"Bar C", "600200"}, {"Part N", "PN-2"}}, "PN-2"},
      {{{"Other", "O-3"}, {"Cost C", "C-3"}, {"Bar C", "600300"}}, "600300"},
      {{{"Other", "O-4"}, {"Cost C", "C-4"}}, "C-4"},
      {{{"Other", "O-5"}, {"Other", "O-6"}}, "O-5"},
      {{}, ""},
  };
  int id = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sku.toStdString());
    // The number is raised first, so the products are 101, 102 and so on. A new product for each
    // case keeps the codes of earlier cases out of the look-up.
    AddProduct(++id, 1);
    for (const auto& [type, code] : c.codes) AddCode(id, type, code);
    EXPECT_EQ(Form->GetSKU(id), c.sku);
  }
  // An unknown product gives the same empty text as a product without codes, so a caller cannot
  // tell the two apart by the result.
  EXPECT_EQ(Form->GetSKU(99999), "");
}

TEST_F(CaselotStoreTest, TheQuantityInStockIsTheProductsOwnAndZeroForAnUnknownOne) {
  AddProduct(201, 7);
  AddProduct(202, 2.5);
  AddProduct(203, -3);
  // The result is text without padding: 7 has no decimals, 2.5 keeps its one, and a negative stock
  // keeps its sign.
  const std::pair<int, const char*> cases[] = {{201, "7"}, {202, "2.5"}, {203, "-3"}, {99999, "0"}};
  for (const auto& [id, text] : cases) EXPECT_EQ(Form->GetInstock(id), text) << id;
}

TEST_F(CaselotStoreTest, TheOnlineIntegrationsNameIsTheLastOneSwitchedOn) {
  struct Case {
    // Pointers to the form's flags, so that a case can simply list the ones to switch on.
    std::vector<bool TMainForm::*> on;
    const char* name;
  };
  using F = TMainForm;
  // "Last" means the last in a fixed ranking, not in time. In the final case Electronicline is set
  // first and still wins over the two set after it. With no flag on, the name is the same as for
  // the online order integration.
  const Case cases[] = {
      {{}, "onlineorder"},
      {{&F::fCaseLotActive}, "caselot"},
      {{&F::fCaseLotActive, &F::fOnlineOrderActive}, "onlineorder"},
      {{&F::fCaseLotActive, &F::fLoyaltyActive}, "queltoLoyalty"},
      {{&F::fVetroLoyaltyActive, &F::fInfinityActive}, "infinityLoyalty"},
      {{&F::fCaseLotActive, &F::fOnlinePayActive, &F::fVetroLoyaltyActive}, "onlinepayment"},
      {{&F::fElectroniclineActive, &F::fCaseLotActive, &F::fLoyaltyActive}, "electronicline"},
  };
  for (const Case& c : cases) {
    // All seven flags are cleared first, since SetUp switches the marketplace on and the previous
    // case leaves its own flags set.
    for (bool F::*flag : {&F::fCaseLotActive, &F::fOnlineOrderActive, &F::fLoyaltyActive, &F::fVetroLoyaltyActive,
                          &F::fInfinityActive, &F::fOnlinePayActive, &F::fElectroniclineActive})
      Form.get()->*flag = false;
    for (bool F::*flag : c.on) Form.get()->*flag = true;
    EXPECT_EQ(Form->Get_Online_Int_Name(), c.name);
  }
}

TEST_F(CaselotStoreTest, TheIntegrationTimerTicksOnWhetherOrNotItPolls) {
  const QString poll = QString(kBase) + "/GetOnlineOrder";
  // The delay keeps the poll running long enough for the checks on the running flag and the
  // stopped timer.
  Service->SetReply(poll, {200, R"([{"order":"5"}])", 400});
  ExecSql(Sql(), "insert into INTEGRATION (INT_ID, INT_NAME, INT_ACTIVE, INT_SETTING3_VALUE) "
                 "values (-1, 'OnlineOrder', true, 'ON-12')");
  Commit();
  testsupport::ScopedDialogs dialogs;
  // Automatic sync off: no poll, and the timer is on again for the next minute.
  Form->fAutoSyncActive = false;
  Form->Integration_Timer->start();
  // The handler is called directly, so the test does not wait for the timer's interval.
  Form->Integration_TimerTimer();
  EXPECT_TRUE(Form->Integration_Timer->isActive());
  EXPECT_TRUE(Service->Requests().isEmpty());
  // Neither integration on: the same.
  Form->fCaseLotActive = false;
  Form->fAutoSyncActive = true;
  Form->Integration_TimerTimer();
  EXPECT_TRUE(Form->Integration_Timer->isActive());
  EXPECT_TRUE(Service->Requests().isEmpty());
  // Sync on again: the tick polls, the timer stays off while it runs and comes back after.
  Form->fOnlineOrderActive = true;
  // This tick differs from the two before it: sync and one integration are both on. Holding the
  // timer back while the poll runs keeps a second tick from meeting a busy slot.
  Form->Integration_TimerTimer();
  EXPECT_TRUE(Form->fCaseLotIsRunning);
  EXPECT_FALSE(Form->Integration_Timer->isActive());
  ASSERT_TRUE(WaitFor([this] { return !Form->fCaseLotIsRunning; }));
  EXPECT_TRUE(Form->Integration_Timer->isActive());
  ASSERT_EQ(Service->Requests().size(), 1);
  EXPECT_TRUE(Service->Requests()[0].Body.contains(R"("param1":"ON-12")")) << "the register's last order number";
  // The number read from the INTEGRATION row is also kept on the form, where a later poll can fall
  // back on it.
  EXPECT_EQ(Form->fCaseLastOrder, "ON-12");
  // The service sent [{"order":"5"}]. The square brackets reach the screen as spaces, which is why
  // there is a blank after the colon and one at the end.
  EXPECT_EQ(Screen->Replies, QStringList{R"(onlineorder: {"order":"5"} )"});
  EXPECT_EQ(Screen->memResponse, R"( {"order":"5"} )");
}

TEST_F(CaselotStoreTest, APollThatFailsOrFindsItsKindBusyTellsTheScreenOrTheUser) {
  Form->fOnlineOrderActive = true;
  // No INTEGRATION row is inserted in this test, so the poll has to use this number.
  Form->fCaseLastOrder = "ON-3";
  // No such path: the service answers 404.
  Form->CheckCaselot();
  {
    testsupport::ScopedDialogs dialogs;
    // The flag is already up when the first CheckCaselot returns. The second call therefore meets
    // a running poll, shows this message and sends nothing.
    dialogs->ExpectMessage("Please wait a moment - process still running");
    Form->CheckCaselot();
  }
  ASSERT_TRUE(WaitFor([this] { return !Form->fCaseLotIsRunning; }));
  // A failed poll reports in the list and brings the screen up once. The message box is for the
  // busy case only.
  EXPECT_EQ(Screen->lbHome, (QStringList{"Last Checked: 28/12/2026 09:30:00", "Server Error: HTTP 404"}));
  EXPECT_EQ(Screen->Shown, 1);
  EXPECT_TRUE(Screen->Replies.isEmpty());
  EXPECT_EQ(Service->Requests().size(), 1);
  EXPECT_TRUE(Service->Requests()[0].Body.contains(R"("param1":"ON-3")")) << "no register row: the number held";

  // Both integrations off: only the status list says so.
  Form->fOnlineOrderActive = Form->fCaseLotActive = false;
  // Emptied so that the two lines expected next can only come from the call that follows.
  Screen->lbHome.clear();
  Form->CheckCaselot();
  EXPECT_EQ(Screen->lbHome, (QStringList{"Online integration is not Active", "Use program options to set active"}));
  EXPECT_EQ(Service->Requests().size(), 1);
}

TEST_F(CaselotStoreTest, WithoutAScreenOfItsOwnThePollShowsInTheOnlineOrdersWindow) {
  // With no screen set, the form has to turn to the shared window. No reply is set for the poll
  // path, so it ends in HTTP 404 as in the test before.
  Form->SetCaselotNotification(nullptr);
  Form->fOnlineOrderActive = true;
  Form->CheckCaselot();
  ASSERT_TRUE(WaitFor([this] { return !Form->fCaseLotIsRunning; }));
  TfrmCaselotNotification* window = TfrmCaselotNotification::Instance();
  // Asserted, because the window is used through this pointer straight away.
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  QStringList lines;
  for (int i = 0; i < window->lbHome->count(); ++i) lines << window->lbHome->item(i)->text();
  EXPECT_EQ(lines, (QStringList{"Last Checked: 28/12/2026 09:30:00", "Server Error: HTTP 404"}));
}

}  // namespace
