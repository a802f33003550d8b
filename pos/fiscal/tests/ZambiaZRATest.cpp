// The ZRA smart-invoice link against the fake service on loopback: what goes on the wire byte for byte,
// the log files, the outcome of each kind of answer or failure, "SaveItem" element by element, refused raw
// values, the reply readers and two requests running at once.
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>
#include <QtNetwork/QTcpServer>
#include <gtest/gtest.h>

#include <memory>

#include "platform/Clock.h"
#include "platform/IniFile.h"
#include "pos/fiscal/ZambiaZRA.h"
#include "testsupport/FakeServerMethodPeer.h"
#include "testsupport/FakeZraService.h"
#include "testsupport/TestEnv.h"

using testsupport::FakeZraService;

namespace {

// What the termination handler saw of the thread that ended.
struct ROutcome {
  // Written last by the handler, so a test that waits for it finds the other fields already
  // filled.
  bool done = false;
  QString request, response, message, param1, param2;
  bool success = false;
  int status = 0;
  TInventoryItemsZRA items;
  TClassCodes classes;
  QList<RZRAOutcome> itemResults;
};

// Pumps the calling thread's event loop in slices of at most about 20 ms until the condition holds
// or ms has passed. A plain sleep would not do, because events queued to this thread would not be
// delivered meanwhile. The condition is asked once more after the loop, so one that comes true in
// the last slice still counts.
template <class F>
bool WaitFor(F done, int ms = 30000) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}

// Starts the request and returns at once; the outcome is filled in when the thread ends. The
// handler holds the shared pointer as well as the caller, so a test that gives up waiting leaves a
// late handler a live object to write to.
std::shared_ptr<ROutcome> StartRequest(const QString& request, const R_ZambiaZRA_Auth& auth, const TPosLinesZRA& lines,
                                       const QString& logFolder, const QString& param1 = "p1",
                                       const QString& param2 = "p2") {
  auto outcome = std::make_shared<ROutcome>();
  // The results are copied out inside the handler, so the tests do not touch the thread object
  // after the handler has returned.
  T_ZambiaZRA_Thread::Start(request, auth, lines, logFolder, param1, param2, [outcome](T_ZambiaZRA_Thread& t) {
    outcome->request = t.gRequest;
    outcome->response = t.gResponse;
    outcome->message = t.gMessage;
    outcome->success = t.gSuccess;
    outcome->status = t.gStatusCode;
    outcome->param1 = t.gParam_1;
    outcome->param2 = t.gParam_2;
    outcome->items = t.gInventoryItemsZRA;
    outcome->classes = t.gClassCodes;
    outcome->itemResults = t.gItemResults;
    outcome->done = true;
  });
  return outcome;
}

// A filled-in item whose name holds quotes and a slash, so that the escaping shows in the posted
// text. The safety quantity goes out quoted as "sftyQty" in "SaveItem" but raw as "rsdQty" in
// "saveStockMaster"; the raw value test feeds its literals in through this parameter.
R_ZRA_InventoryItem Item(const QString& code, const QString& safety = "0") {
  R_ZRA_InventoryItem i;
  i.itemCd = code;
  i.itemClsCd = "5020230500";
  i.itemTyCd = "2";
  i.itemNm = "Mazoe \"Orange\" 2/l";
  i.orgnNatCd = "ZM";
  i.pkgUnitCd = "EA";
  i.qtyUnitCd = "U";
  i.vatCatCd = "A";
  i.dftPrc = "45.50";
  i.sftyQty = safety;
  i.useYn = "Y";
  i.regrNm = i.regrId = i.modrNm = i.modrId = "Admin";
  return i;
}

// Wraps every item in a document line of its own, since a request takes lines and not bare items.
// The order given here is the order in which the items are posted.
TPosLinesZRA Items(std::initializer_list<R_ZRA_InventoryItem> items) {
  TPosLinesZRA lines;
  for (const auto& i : items) {
    R_ZambiaZRA_POS e;
    e.InventoryItem = i;
    lines.append(e);
  }
  return lines;
}

// GoogleTest builds a new fixture for each test, so the fake's recorded requests, its replies and
// Auth start afresh. A test may therefore change Auth freely before it calls Run.
class ZambiaZRATest : public testsupport::ProgramFolderTest {
protected:
  void SetUp() override {
    Auth.HostAdd = Service.HostAdd();
    Auth.TPIN = "1002623668";
    Auth.Branch = "000";
    Auth.Device = "DVC-0001";
    Auth.SDC_ID = "SDC0010";
    // Goes out as "20231215142312": year, month, day, hour, minute and second without separators.
    Auth.lastReqDt = QDateTime(QDate(2023, 12, 15), QTime(14, 23, 12));
  }
  // The clock is set through a static call and not through the fixture, so a time fixed by one
  // test has to be released here or it would reach the tests that follow.
  void TearDown() override { platform::Clock::Reset(); }

  // Sends one request and waits up to 30 seconds for its end, which is longer than the slowest
  // reply set in these tests. If the wait runs out, the failure is recorded and the test goes on
  // with the default outcome: no success and status 0.
  ROutcome Run(const QString& request, const TPosLinesZRA& lines = {}, const QString& logFolder = "<temp>") {
    // The default value is a marker and not an empty string, because an empty log folder is a case
    // of its own: it turns the logs off.
    auto outcome = StartRequest(request, Auth, lines, logFolder == "<temp>" ? LogFolder() : logFolder);
    EXPECT_TRUE(WaitFor([&] { return outcome->done; })) << request.toStdString();
    return *outcome;
  }
  QString LogFolder() const { return Home.Path("temp/"); }
  // A folder that was not made or has been removed gives an empty list, so logs can be counted
  // without checking for the folder first.
  QStringList Logs() const { return QDir(LogFolder()).entryList(QDir::Files, QDir::Name); }
  // The underscores on both sides make the tag match as a whole part of the name, as "ZAR_INPUT"
  // does in "deviceSetup_ZAR_INPUT_16_12_2026_13_45_01_123.txt".
  QStringList LogsTagged(const QString& tag) const { return Logs().filter("_" + tag + "_"); }

  FakeZraService Service;
  R_ZambiaZRA_Auth Auth;
};

TEST_F(ZambiaZRATest, PostsTheDocumentWithCrLfAndNoBomAndLogsRequestAndReplyUnderTheClock) {
  // With the clock fixed, the log names can be compared whole. Both logs of the request carry the
  // same stamp: day, month, year, hour, minute, second and milliseconds.
  platform::Clock::SetFixed(QDateTime(QDate(2026, 12, 16), QTime(13, 45, 1, 123)));
  // The slash and the quotes show the escaping: DVC/7 "A" has to go out as DVC\/7 \"A\".
  Auth.Device = "DVC/7 \"A\"";
  const QByteArray reply = FakeZraService::ResultBody("000", "It is succeeded", {{"info", QJsonObject{}}});
  Service.SetReply("/initializer/selectInitInfo", {200, reply});

  const ROutcome out = Run("deviceSetup");

  // Two blanks of indent and CR LF after every line, the last one included. The size of this text
  // is also the expected Content-Length, so a byte order mark or a bare LF would show up twice.
  const QByteArray body =
      "{\r\n"
      "  \"tpin\": \"1002623668\",\r\n"
      "  \"bhfId\": \"000\",\r\n"
      "  \"dvcSrlNo\": \"DVC\\/7 \\\"A\\\"\"\r\n"
      "}\r\n";
  const auto sent = Service.Requests();
  ASSERT_EQ(sent.size(), 1);
  // The head is compared as one text, so an added, missing or reordered header fails the test even
  // where HTTP itself would accept it.
  EXPECT_EQ(sent[0].Head, "POST /vsdc/initializer/selectInitInfo HTTP/1.1\r\n"
                          "Host: 127.0.0.1:" + QByteArray::number(Service.Port()) + "\r\n"
                          "Content-Type: application/json\r\n"
                          "Accept: application/json\r\n"
                          "Content-Length: " + QByteArray::number(body.size()) + "\r\n"
                          "\r\n");
  EXPECT_EQ(sent[0].Body, body);

  EXPECT_TRUE(out.success);
  EXPECT_EQ(out.status, 200);
  EXPECT_EQ(out.message, "It is succeeded");
  EXPECT_EQ(out.response, QString::fromUtf8(reply));
  EXPECT_EQ(out.request, "deviceSetup");
  EXPECT_EQ(out.param1, "p1");
  EXPECT_EQ(out.param2, "p2");

  EXPECT_EQ(Logs(), (QStringList{"deviceSetup_ZAR_INPUT_16_12_2026_13_45_01_123.txt",
                                 "deviceSetup_ZAR_RESPONSE_16_12_2026_13_45_01_123.txt"}));
  EXPECT_EQ(Home.ReadBytes("temp/deviceSetup_ZAR_INPUT_16_12_2026_13_45_01_123.txt"), body);
  // The request log equals the body sent, while the reply log ends with a CR LF that the reply did
  // not have.
  EXPECT_EQ(Home.ReadBytes("temp/deviceSetup_ZAR_RESPONSE_16_12_2026_13_45_01_123.txt"), reply + "\r\n");
}

TEST_F(ZambiaZRATest, EachRequestPostsToItsOwnPathBelowTheHostAddress) {
  const struct {
    const char* request;
    const char* path;
    // The complete set of names in the document. Both sides are sorted before they are compared,
    // so a name too many fails like a missing one, but the order is not checked here.
    QStringList keys;
  } cases[] = {
      {"selectCodes", "/code/selectCodes", {"tpin", "bhfId", "lastReqDt"}},
      {"deviceSetup", "/initializer/selectInitInfo", {"tpin", "bhfId", "dvcSrlNo"}},
      {"Classification", "/itemClass/selectItemsClass", {"tpin", "bhfId", "lastReqDt"}},
      {"ItemList", "/items/selectItems", {"tpin", "bhfId", "lastReqDt"}},
      {"GetBranches", "/branches/selectBranches", {"tpin", "bhfId", "lastReqDt"}},
      {"selectTrnsPurchaseSales", "/trnsPurchase/selectTrnsPurchaseSales", {"tpin", "bhfId", "lastReqDt"}},
      {"selectImportItems", "/imports/selectImportItems", {"tpin", "bhfId", "lastReqDt"}},
  };
  for (const auto& c : cases) {
    // The fake keeps the requests of all rounds, so each round looks only at those that came after
    // this count.
    const qsizetype before = Service.Requests().size();
    const ROutcome out = Run(c.request);
    const auto sent = Service.Requests().mid(before);
    ASSERT_EQ(sent.size(), 1) << c.request;
    // The host address carries a base path that has to stay in front of the request's own path, as
    // in /vsdc/initializer/selectInitInfo.
    EXPECT_EQ(sent[0].Target, QByteArray(FakeZraService::kBasePath) + c.path) << c.request;
    const QJsonObject doc = sent[0].Json();
    QStringList keys = doc.keys();
    QStringList expected = c.keys;
    keys.sort();
    expected.sort();
    EXPECT_EQ(keys, expected) << c.request;
    EXPECT_EQ(doc["tpin"].toString(), "1002623668");
    // "deviceSetup" sends the device number in place of a last request time, so the check is
    // skipped for it.
    if (doc.contains("lastReqDt")) {
      EXPECT_EQ(doc["lastReqDt"].toString(), "20231215142312") << c.request;
    }
    EXPECT_TRUE(out.success) << c.request;
  }
  // The paths of the documents that come later.
  EXPECT_EQ(T_ZambiaZRA_Thread::PathOf("SubmitSale"), "/trnsSales/saveSales");
  EXPECT_EQ(T_ZambiaZRA_Thread::PathOf("saveStockItems"), "/stock/saveStockItems");
  // Names are matched with their case, and an unknown one gives an empty path. The outcome table
  // in the next test shows what follows: nothing is sent and the status stays 0.
  EXPECT_EQ(T_ZambiaZRA_Thread::PathOf("submitsale"), "");
}

TEST_F(ZambiaZRATest, TheOutcomeOfEachKindOfAnswerOrFailure) {
  // A port that refuses: a listener closed again.
  quint16 closedPort = 0;
  {
    QTcpServer probe;
    // Port 0 asks the system for a free port. Its number has to be read before the block ends,
    // because that is where the listener closes.
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    closedPort = probe.serverPort();
  }
  const QString refused = QStringLiteral("http://127.0.0.1:%1/vsdc").arg(closedPort);
  const QString path = "/initializer/selectInitInfo";
  Home.WriteFile("files/blocked", "a file where the log folder should be");
  struct Case {
    const char* what;
    QString request;
    TPosLinesZRA lines;
    // Empty where the fake is not to be reached at all; the reply of the round before then stays
    // set.
    std::optional<FakeZraService::Reply> reply;
    QString host;       // empty: the fake
    QString logFolder;  // "<temp>": the program folder's temp/
    bool success;
    int status;
    QString message;
    // What must have reached the fake and been logged. In these cases a document is logged even if
    // nobody answers it, a reply is logged only if it has a body, and a request stopped beforehand
    // leaves no log at all.
    int calls, inputLogs, responseLogs;
  };
  // The HTTP status is judged first, so 404 and 500 fail whatever their body holds. Then the
  // result code decides: the text "000" succeeds, the number 0 does not. The message has no say in
  // it: "000" without a message still succeeds, with "not able to read response" as its text.
  const Case cases[] = {
      {"404", "deviceSetup", {}, FakeZraService::Reply{404, "<html>Not Found</html>"}, "", "<temp>", false, 404,
       "Response Code: 404 response is not successful", 1, 1, 1},
      {"500", "deviceSetup", {}, FakeZraService::Reply{500, ""}, "", "<temp>", false, 500,
       "Response Code: 500 response is not successful", 1, 1, 0},
      {"000 without a message", "deviceSetup", {}, FakeZraService::Reply{200, R"({"resultCd":"000"})"}, "",
       "<temp>", true, 200, "not able to read response", 1, 1, 1},
      {"001 with its message", "deviceSetup", {}, FakeZraService::Fail("001", "There is no search result"), "",
       "<temp>", false, 200, "There is no search result", 1, 1, 1},
      {"a number for a code", "deviceSetup", {}, FakeZraService::Reply{200, R"({"resultCd":0,"resultMsg":"x"})"},
       "", "<temp>", false, 200, "x", 1, 1, 1},
      {"no JSON", "deviceSetup", {}, FakeZraService::Reply{200, "Service is busy"}, "", "<temp>", false, 200,
       "not able to read response", 1, 1, 1},
      {"dropped connection", "deviceSetup", {}, FakeZraService::Reply{200, "", 0, true}, "", "<temp>", false, 0, "",
       1, 1, 0},
      {"refused connection", "deviceSetup", {}, std::nullopt, refused, "<temp>", false, 0, "", 0, 1, 0},
      {"empty log folder", "deviceSetup", {}, FakeZraService::Ok(), "", "", true, 200, "It is succeeded", 1, 0, 0},
      {"a log folder that cannot be made", "deviceSetup", {}, FakeZraService::Ok(), "", Home.Path("files/blocked/"),
       true, 200, "It is succeeded", 1, 0, 0},
      {"the sale's name in lower case", "submitsale", Items({Item("A1")}), FakeZraService::Ok(), "", "<temp>", false,
       0, "", 0, 0, 0},
      {"an unknown name", "SAVEITEM", Items({Item("A1")}), FakeZraService::Ok(), "", "<temp>", false, 0, "", 0, 0, 0},
      {"element 0 of an empty array", "SubmitSale", {}, FakeZraService::Ok(), "", "<temp>", false, 0, "", 0, 0, 0},
      {"items of an empty array", "SaveItem", {}, FakeZraService::Ok(), "", "<temp>", false, 0, "", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Logs of the round before would be counted too. The folder goes as a whole, so the request
    // has to make it again.
    QDir(LogFolder()).removeRecursively();
    if (c.reply) Service.SetReply(path, *c.reply);
    // Set in every round, because the refused port would otherwise stay in place for the cases
    // after it.
    Auth.HostAdd = c.host.isEmpty() ? Service.HostAdd() : c.host;
    const qsizetype before = Service.Requests().size();
    const ROutcome out = Run(c.request, c.lines, c.logFolder);
    // The file in the way of the log folder must survive the attempt to make that folder.
    EXPECT_TRUE(QFileInfo(Home.Path("files/blocked")).isFile());
    EXPECT_EQ(out.success, c.success);
    EXPECT_EQ(out.status, c.status);
    EXPECT_EQ(out.message, c.message);
    EXPECT_EQ(Service.Requests().size() - before, c.calls);
    EXPECT_EQ(LogsTagged("ZAR_INPUT").size(), c.inputLogs);
    EXPECT_EQ(LogsTagged("ZAR_RESPONSE").size(), c.responseLogs);
    EXPECT_EQ(out.request, c.request);
  }
}

// The lists the authority sends can be long, but an answer of 100 MB is not read: the request fails with
// the reason and no reply is logged.
TEST_F(ZambiaZRATest, AnAnswerOverItsLimitIsNotRead) {
  // About six times the 16 MB that the message names, so the limit is passed long before the end
  // of the answer.
  Service.SetReply("/code/selectCodes", {200, QByteArray(100 * 1024 * 1024, ' ')});
  const ROutcome out = Run("selectCodes");
  EXPECT_FALSE(out.success);
  EXPECT_EQ(out.message, "The answer is larger than 16 MB");
  EXPECT_EQ(out.response, "");
  EXPECT_TRUE(LogsTagged("ZAR_RESPONSE").isEmpty());
}

TEST_F(ZambiaZRATest, AnAnswerSlowerThanTenSecondsIsATimeOutWithoutAReplyLog) {
  // The fake holds its answer back for 15 seconds, past the request's limit of ten but well within
  // the 30 seconds that Run waits. So it is the request that gives up and not the test.
  Service.SetReply("/code/selectCodes", {200, FakeZraService::ResultBody("000", "late"), 15000});
  const ROutcome out = Run("selectCodes");
  EXPECT_FALSE(out.success);
  // Status 0 stands for no HTTP answer, the same as for a refused or dropped connection.
  EXPECT_EQ(out.status, 0);
  EXPECT_EQ(out.message, "");
  EXPECT_EQ(out.response, "");
  EXPECT_EQ(LogsTagged("ZAR_INPUT").size(), 1);
  EXPECT_TRUE(LogsTagged("ZAR_RESPONSE").isEmpty());
}

TEST_F(ZambiaZRATest, SaveItemPostsEveryElementAndAFailedItemKeepsTheRunFailed) {
  // The queued replies are handed out in order, one per post, so A1 and A3 are accepted and A2 is
  // refused.
  Service.QueueReplies("/items/saveItem", {FakeZraService::Ok(), FakeZraService::Fail("910", "Item class invalid"),
                                           FakeZraService::Ok()});
  const ROutcome out = Run("SaveItem", Items({Item("A1"), Item("A2"), Item("A3")}));

  const auto sent = Service.RequestsTo("/items/saveItem");
  ASSERT_EQ(sent.size(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(sent[i].Json()["itemCd"].toString(), QString("A%1").arg(i + 1));
  // The item's own fields, in order, all quoted and escaped.
  const QByteArray first = sent[0].Body;
  EXPECT_TRUE(first.startsWith("{\r\n  \"tpin\": \"1002623668\",\r\n  \"bhfId\": \"000\",\r\n  \"itemCd\": \"A1\",\r\n"
                               "  \"itemClsCd\": \"5020230500\",\r\n  \"itemTyCd\": \"2\",\r\n"
                               "  \"itemNm\": \"Mazoe \\\"Orange\\\" 2\\/l\",\r\n"))
      << first.toStdString();
  EXPECT_TRUE(first.endsWith("  \"dftPrc\": \"45.50\",\r\n  \"addInfo\": \"\",\r\n  \"sftyQty\": \"0\",\r\n"
                             "  \"isrcAplcbYn\": \"\",\r\n  \"useYn\": \"Y\",\r\n  \"regrNm\": \"Admin\",\r\n"
                             "  \"regrId\": \"Admin\",\r\n  \"modrNm\": \"Admin\",\r\n  \"modrId\": \"Admin\"\r\n}\r\n"))
      << first.toStdString();
  // The checks above cover the start and the end of the document; the count of 25 names covers the
  // middle.
  EXPECT_EQ(sent[0].Json().keys().size(), 25);

  EXPECT_FALSE(out.success);
  // A3 is accepted after A2 was refused, and that later success must wipe neither the failure nor
  // its message. The status is 200 because the refusal came inside a good HTTP answer.
  EXPECT_EQ(out.message, "Item class invalid");
  EXPECT_EQ(out.status, 200);
  ASSERT_EQ(out.itemResults.size(), 3);
  EXPECT_TRUE(out.itemResults[0].Success);
  EXPECT_FALSE(out.itemResults[1].Success);
  EXPECT_EQ(out.itemResults[1].Message, "Item class invalid");
  EXPECT_TRUE(out.itemResults[2].Success);

  // The queue is used up by now, so both items get the fake's default answer. Two results and not
  // five show that the list belongs to one run.
  const ROutcome allGood = Run("SaveItem", Items({Item("B1"), Item("B2")}));
  EXPECT_TRUE(allGood.success);
  EXPECT_EQ(allGood.itemResults.size(), 2);
}

TEST_F(ZambiaZRATest, ARawValueThatIsNoJsonLiteralStopsTheRequestBeforeAnythingIsSent) {
  // A number, the word null and a negative number go out unquoted just as they were given. The
  // three items share one document here, whereas "SaveItem" posts one document per item.
  const ROutcome good = Run("saveStockMaster", Items({Item("A1", "12.5"), Item("A2", "null"), Item("A3", "-3")}));
  ASSERT_EQ(Service.Requests().size(), 1);
  EXPECT_TRUE(good.success);
  EXPECT_EQ(Service.Requests()[0].Body,
            "{\r\n  \"tpin\": \"1002623668\",\r\n  \"bhfId\": \"000\",\r\n  \"regrId\": \"Admin\",\r\n"
            "  \"regrNm\": \"Admin\",\r\n  \"modrNm\": \"Admin\",\r\n  \"modrId\": \"Admin\",\r\n"
            "  \"stockItemList\": [\r\n"
            "    {\r\n      \"itemCd\": \"A1\",\r\n      \"rsdQty\": 12.5\r\n    },\r\n"
            "    {\r\n      \"itemCd\": \"A2\",\r\n      \"rsdQty\": null\r\n    },\r\n"
            "    {\r\n      \"itemCd\": \"A3\",\r\n      \"rsdQty\": -3\r\n    }\r\n"
            "  ]\r\n}\r\n");

  // Removes the logs of the good run, so that the last check sees only what the refused ones leave
  // behind.
  QDir(LogFolder()).removeRecursively();
  // A comma as decimal sign, an empty value, and a text that would close its object early and add
  // an entry for X with quantity 99. The item before it is valid, so one bad value has to stop the
  // whole document.
  for (const char* bad : {"12,5", "", "1}, {\"itemCd\": \"X\", \"rsdQty\": 99"}) {
    const ROutcome out = Run("saveStockMaster", Items({Item("A1", "4"), Item("A2", bad)}));
    EXPECT_FALSE(out.success) << bad;
    EXPECT_EQ(out.status, 0);
    EXPECT_EQ(out.message, QStringLiteral("ZRA data not sent: The value of \"rsdQty\" is not a number, null or quoted "
                                          "text: ") + bad);
  }
  // Still the one request of the good run.
  EXPECT_EQ(Service.Requests().size(), 1);
  EXPECT_TRUE(Logs().isEmpty());
}

TEST_F(ZambiaZRATest, ReadersKeepWhatTheyReadUntilAKeyIsMissing) {
  // "dftPrc" and "sftyQty" are JSON numbers here, while the item read from them holds text.
  QJsonObject item{{"itemCd", "A1"},   {"itemClsCd", "50"}, {"itemTyCd", "2"},  {"itemNm", "Bread"},
                   {"itemStdNm", ""},   {"orgnNatCd", "ZM"}, {"pkgUnitCd", "EACH"}, {"qtyUnitCd", "LTR"},
                   {"vatCatCd", "A"},   {"iplCatCd", ""},   {"exciseTxCatCd", ""}, {"btchNo", ""},
                   {"bcd", "600100"},   {"dftPrc", 12.5},   {"addInfo", "x"},   {"sftyQty", 3}};
  QJsonObject third = item;
  third.remove("sftyQty");
  third["itemCd"] = "A3";
  QJsonObject second = item;
  second["itemCd"] = "A2";
  // Four entries go out, but the third lacks "sftyQty". Reading stops at that gap: the third entry
  // stays with the fields read so far and the fourth is dropped, which gives three items. The
  // request itself still counts as a success.
  Service.SetReply("/items/selectItems", FakeZraService::List("itemList", {item, second, third, item}));

  const ROutcome out = Run("ItemList");
  EXPECT_TRUE(out.success);
  ASSERT_EQ(out.items.size(), 3);
  // Numbers become text without padding: 12.5 gives "12.5" and 3 gives "3".
  EXPECT_EQ(out.items[0].dftPrc, "12.5");
  EXPECT_EQ(out.items[0].sftyQty, "3");
  EXPECT_EQ(out.items[0].pkgUnitCd, "EACH");
  EXPECT_EQ(out.items[0].qtyUnitCd, "LTR");
  EXPECT_EQ(out.items[2].itemCd, "A3");
  EXPECT_EQ(out.items[2].addInfo, "x");
  EXPECT_EQ(out.items[2].sftyQty, "");

  // The result code alone decides success. With no data, or with a text where the list should be,
  // the request succeeds and the list is just empty.
  const struct {
    const char* what;
    FakeZraService::Reply reply;
    bool success;
    int classes;
    const char* message;
  } cases[] = {
      {"two classes",
       FakeZraService::List("itemClsList", {QJsonObject{{"itemClsCd", "1"}, {"itemClsNm", "Food"},
                                                        {"itemClsLvl", 1}, {"taxTyCd", "A"}, {"mjrTgYn", "N"},
                                                        {"useYn", "Y"}},
                                            QJsonObject{{"itemClsCd", "2"}, {"itemClsNm", "Drink"},
                                                        {"itemClsLvl", 2}, {"taxTyCd", "B"}, {"mjrTgYn", "N"},
                                                        {"useYn", "N"}}}),
       true, 2, "It is succeeded"},
      {"an error", FakeZraService::Fail("001", "No data"), false, 0, "No data"},
      {"no data", FakeZraService::Ok(), true, 0, "It is succeeded"},
      {"data of another shape", FakeZraService::Ok({{"itemClsList", "none"}}), true, 0, "It is succeeded"},
  };
  for (const auto& c : cases) {
    Service.SetReply("/itemClass/selectItemsClass", c.reply);
    const ROutcome classes = Run("Classification");
    EXPECT_EQ(classes.success, c.success) << c.what;
    EXPECT_EQ(classes.classes.size(), c.classes) << c.what;
    EXPECT_EQ(classes.message, c.message) << c.what;
  }
}

TEST_F(ZambiaZRATest, EachHandlerReadsTheThreadThatEndedWhenTwoRequestsRunAtOnce) {
  // Held back for 800 ms, so the second request runs while the first still waits. If the handlers
  // shared any state, the parameter or message of one would turn up in the other.
  Service.SetReply("/code/selectCodes", {200, FakeZraService::ResultBody("000", "codes"), 800});
  Service.SetReply("/initializer/selectInitInfo", {200, FakeZraService::ResultBody("000", "device")});
  auto slow = StartRequest("selectCodes", Auth, {}, LogFolder(), "slow");
  auto quick = StartRequest("deviceSetup", Auth, {}, LogFolder(), "quick");
  ASSERT_TRUE(WaitFor([&] { return slow->done && quick->done; }));
  EXPECT_EQ(slow->param1, "slow");
  EXPECT_EQ(slow->message, "codes");
  EXPECT_EQ(slow->request, "selectCodes");
  EXPECT_EQ(quick->param1, "quick");
  EXPECT_EQ(quick->message, "device");
}

TEST_F(ZambiaZRATest, AnHttpsAddressIsCheckedAgainstTheConfiguredAuthority) {
  // Two separate authorities. The fake uses the certificates of the first, so a request that
  // trusts only the second has to fail.
  testsupport::TestCertificates certificates, stranger;
  FakeZraService secure(&certificates);
  Auth.HostAdd = secure.HostAdd();
  const struct {
    const char* what;
    QString caFile;
    bool success;
  } cases[] = {
      {"the service's authority", certificates.CaFile(), true},
      {"another authority", stranger.CaFile(), false},
  };
  for (const auto& c : cases) {
    // Written before each round and used by the next request. The second round would succeed if
    // the file of the first were kept in memory.
    platform::IniFile(Home.Path("files/settings.ini")).WriteString("ZRA", "cafile", c.caFile);
    const ROutcome out = Run("deviceSetup");
    EXPECT_EQ(out.success, c.success) << c.what;
    EXPECT_EQ(out.status, c.success ? 200 : 0) << c.what;
  }
  // Only the first round got through; the second ended at the certificate check, before its
  // document was sent.
  EXPECT_EQ(secure.Requests().size(), 1);
}

}  // namespace

// Only a complete, checked answer reports a sale; every other answer leaves it to be sent again.
TEST_F(ZambiaZRATest, ASaleIsReportedOnlyWithAReceiptNumberAndASignature) {
  // The receipt number is a JSON number here and is read as the text "88".
  const QJsonObject receipt{{"rcptNo", 88},         {"intrlData", "INTRL"}, {"rcptSign", "SIGN"},
                            {"vsdcRcptPbctDate", "20260314090510"}, {"sdcId", "SDC0010"},
                            {"mrcNo", "MRC01"},     {"qrCodeUrl", "https://portal/qr?88"}};
  QJsonObject noSign = receipt;
  noSign.remove("rcptSign");
  QJsonObject noNumber = receipt;
  noNumber["rcptNo"] = "";
  struct {
    const char* name;
    FakeZraService::Reply reply;
    bool reported;
    // What grcptNo must hold afterwards. Without a signature it is still "88" though the sale is
    // not reported, so gSuccess and not the number tells whether the sale went through. With HTTP
    // 500 the receipt in the body is not read at all.
    QString rcptNo;
  } cases[] = {
      {"complete", FakeZraService::Ok(receipt), true, "88"},
      {"no signature", FakeZraService::Ok(noSign), false, "88"},
      {"blank number", FakeZraService::Ok(noNumber), false, ""},
      {"refused", FakeZraService::Fail("910", "Duplicate"), false, ""},
      {"HTTP 500 with a receipt", {500, FakeZraService::ResultBody("000", "ok", receipt)}, false, ""},
  };
  for (const auto& c : cases) {
    Service.SetReply("/trnsSales/saveSales", c.reply);
    // Empty until the handler has run, which is what the wait asks for. It is shared so that a
    // handler coming after a failed wait still has a place to write.
    auto done = std::make_shared<std::optional<std::pair<bool, QString>>>();
    T_ZambiaZRA_Thread::StartSale(Auth, "{\n  \"cisInvcNo\": \"7\"\n}\n", LogFolder(), "7",
                                  [done](T_ZambiaZRA_Thread& t) { *done = std::make_pair(t.gSuccess, t.grcptNo); });
    ASSERT_TRUE(WaitFor([&] { return done->has_value(); })) << c.name;
    EXPECT_EQ((*done)->first, c.reported) << c.name;
    EXPECT_EQ((*done)->second, c.rcptNo) << c.name;
  }
  // The given document goes out as it stands.
  const auto sent = Service.RequestsTo("/trnsSales/saveSales");
  ASSERT_FALSE(sent.isEmpty());
  // The text is unchanged but for its line ends: each LF that was given is sent as CR LF.
  EXPECT_EQ(sent.last().Body, QByteArray("{\r\n  \"cisInvcNo\": \"7\"\r\n}\r\n"));
}
