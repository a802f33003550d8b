// The room-charge link against a fake service over HTTPS: the token's form fields and its storing in the
// register, the rooms query and its XML, the posted lines byte for byte, and what each failure leaves.
#include <QtCore/QUrlQuery>

#include "pos/orders/tests/Q2BFixture.h"

using q2btest::WaitFor;
using testsupport::FakeQ2BService;

namespace {

// What one request left behind, copied out of the thread while its completion handler runs. A
// Status of -1 means the handler never ran; 0 is what a request reports when no HTTP answer came.
struct RResult {
  QString Response, Message;
  int Status = -1;
  bool Unclear = false;
  QByteArray Sent;
};

class Q2BLinkTest : public q2btest::Q2BTest {
protected:
  // Runs one request on a thread of its own, past the main form's token handling, so nothing is
  // stored in the register and no dialog is involved. The handler fills r before it sets done,
  // because the wait watches only done.
  RResult Run(const QString& request, const TQ2B_POS& lines = {}) {
    RResult r;
    bool done = false;
    // Copied at the time of the call, so a test changes MainForm->fQ2BAuth first and then calls
    // Run.
    const RQ2BAuth auth = MainForm->fQ2BAuth;
    TQ2B_Thread::Create(request, auth, auth.Token, lines, false, nullptr, [&](TQ2B_Thread& t) {
      r = {t.GetResponse(), t.GetMessage(), t.GetServerResponse(), t.AnswerUnclear(), t.XMLRequest()};
      done = true;
    });
    EXPECT_TRUE(WaitFor([&] { return done; }, 40000));
    return r;
  }
};

// The account holds characters that have a meaning in a form body. Unencoded, the "&" in
// "bar&pool=1" would end the user name after "bar", and the "+" in the password would be read as a
// space; they must arrive as %26 and %2B.
TEST_F(Q2BLinkTest, TokenRequestSendsTheFormFieldsAndReadsTheToken) {
  MainForm->fQ2BAuth.UserName = "bar&pool=1";
  MainForm->fQ2BAuth.Password = "p@ss word+%";
  Service->SetAccount("bar&pool=1", "p@ss word+%");
  const RResult r = Run("token");
  EXPECT_EQ(r.Message, "");
  EXPECT_EQ(r.Response, "q2b-token-1");
  EXPECT_EQ(r.Status, 200);
  const auto calls = Service->CallsTo(FakeQ2BService::kToken);
  ASSERT_EQ(calls.size(), 1);
  EXPECT_EQ(calls[0].Method, "POST");
  EXPECT_EQ(calls[0].Headers.value("content-type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(calls[0].Body, "username=bar%26pool%3D1&password=p%40ss%20word%2B%25&grant_type=password");
  // The fixture has already set the token tok-0, yet a request for a new one must not send it
  // along.
  EXPECT_FALSE(calls[0].Headers.contains("authorization"));
}

TEST_F(Q2BLinkTest, TokenFailures) {
  struct Case {
    const char* name;
    std::optional<FakeQ2BService::Reply> script;
    const char* message;
    int status;
  };
  // A case without a script lets the fake service judge the sign-in itself, which gives 400 for
  // the wrong password. The last three answer 200 and still fail: success needs an "access_token"
  // that is a JSON string, so the number 12 does not count.
  const Case cases[] = {
      {"refused grant", std::nullopt, "Server Error: HTTP status 400", 400},
      {"unauthorised", FakeQ2BService::Reply{401, "{}"}, "Server Error: HTTP status 401", 401},
      {"no access_token", FakeQ2BService::Reply{200, "{\"token_type\":\"bearer\"}"},
       "Server Error: the token reply holds no \"access_token\"", 200},
      {"not JSON", FakeQ2BService::Reply{200, "<html>ok</html>"},
       "Server Error: the token reply holds no \"access_token\"", 200},
      {"token not a text", FakeQ2BService::Reply{200, "{\"access_token\":12}"},
       "Server Error: the token reply holds no \"access_token\"", 200},
  };
  MainForm->fQ2BAuth.Password = "wrong";
  for (const Case& c : cases) {
    Service->Script(FakeQ2BService::kToken, c.script);
    const RResult r = Run("token");
    EXPECT_EQ(r.Message, c.message) << c.name;
    EXPECT_EQ(r.Status, c.status) << c.name;
    EXPECT_EQ(r.Response, "") << c.name;
  }
}

TEST_F(Q2BLinkTest, RoomsQueryCarriesTheVenueEncodedAndTheBearerToken) {
  // Encoding the venue as a whole keeps it one query value. A raw "&" would start a second
  // parameter and a raw "/" or "?" would blur the address, so they travel as %26, %2F and %3F, and
  // spaces as %20.
  MainForm->fQ2BAuth.Venue = "Pool Bar/2 & Deck?";
  Service->SetFolios("Pool Bar/2 & Deck?", {{"Dube", "12", "471"}, {"Nkosi", "7B", "480"}});
  const RResult r = Run("rooms");
  EXPECT_EQ(r.Message, "");
  EXPECT_EQ(r.Status, 200);
  const auto calls = Service->CallsTo(FakeQ2BService::kRooms);
  ASSERT_EQ(calls.size(), 1);
  EXPECT_EQ(calls[0].Method, "GET");
  EXPECT_EQ(calls[0].Query, "id=Pool%20Bar%2F2%20%26%20Deck%3F");
  EXPECT_EQ(calls[0].Headers.value("authorization"), "Bearer tok-0");
  EXPECT_EQ(calls[0].Headers.value("content-type"), "application/json");
  QList<q2b::RFolio> folios;
  ASSERT_EQ(q2b::ReadRooms(r.Response.toUtf8(), folios), q2b::RoomsRead::Listed);
  ASSERT_EQ(folios.size(), 2);
  EXPECT_EQ(q2b::RoomLine(folios[0]), "Dube 12 (F: 471)");
  EXPECT_EQ(q2b::RoomLine(folios[1]), "Nkosi 7B (F: 480)");
}

TEST_F(Q2BLinkTest, AnExpiredTokenFailsTheRequest) {
  // Only the service changes its token; the till still sends tok-0. The request reports the 401
  // and does not fetch a new token by itself.
  Service->SetToken("tok-new");
  const RResult r = Run("rooms");
  EXPECT_EQ(r.Message, "Server Error: HTTP status 401");
  EXPECT_EQ(r.Response, "");
}

TEST_F(Q2BLinkTest, PostedLinesByteForByte) {
  // The first line has no date and takes this fixed time, with 42 milliseconds padded to ".042".
  // The second line brings its own date, which passes through unchanged.
  platform::Clock::SetFixed(QDateTime(QDate(2026, 12, 28), QTime(9, 5, 7, 42)));
  // Amounts are cleaned as text, not turned into floating point: "1 234,50" becomes 1234.50 and
  // keeps its last zero, and the no-break space in the line total is dropped. The item name checks
  // the escaping of quotes and of "/", which goes out as "\/".
  const TQ2B_POS lines = {
      Line("Castle \"Lite\" 340ml/6", "2", "1 234,50", QString::fromUtf8("2\u00a0469,00"), "322,04"),
      Line("Discount", "1", "-10.00", "-10.00", "0", "5012", "2026-12-27T21:00:00.000"),
  };
  const RResult r = Run("pos", lines);
  EXPECT_EQ(r.Message, "");
  EXPECT_EQ(r.Response, "");
  EXPECT_EQ(r.Status, 200);
  // A 200 with an empty body is the one answer in these tests that counts as a posted charge, so
  // nothing is left unclear.
  EXPECT_FALSE(r.Unclear);
  const QByteArray expected =
      "[{\"FolioNo\":471,\"POSDescription\":\"Room Charge\",\"ItemDescription\":\"Castle \\\"Lite\\\" 340ml\\/6\","
      "\"TransactionID\":5012,\"Quantity\":2,\"UnitPrice\":1234.50,\"LineTotal\":2469.00,\"VAT\":322.04,"
      "\"Date\":\"2026-12-28T09:05:07.042\",\"FOC\":false,\"Group\":\"DRINKS\",\"Sitting\":\"Pool Bar\"},"
      "{\"FolioNo\":471,\"POSDescription\":\"Room Charge\",\"ItemDescription\":\"Discount\","
      "\"TransactionID\":5012,\"Quantity\":1,\"UnitPrice\":-10.00,\"LineTotal\":-10.00,\"VAT\":0,"
      "\"Date\":\"2026-12-27T21:00:00.000\",\"FOC\":false,\"Group\":\"DRINKS\",\"Sitting\":\"Pool Bar\"}]";
  const auto calls = Service->CallsTo(FakeQ2BService::kPost);
  ASSERT_EQ(calls.size(), 1);
  EXPECT_EQ(calls[0].Body, expected);
  EXPECT_EQ(r.Sent, expected);
  EXPECT_EQ(calls[0].Method, "POST");
  EXPECT_EQ(calls[0].Headers.value("authorization"), "Bearer tok-0");
  EXPECT_EQ(calls[0].Headers.value("content-type"), "application/json");
  QString error;
  // No lines still give a valid JSON array and no error.
  EXPECT_EQ(q2b::PosBody({}, platform::Clock::Now(), error), "[]");
  EXPECT_EQ(error, "");
}

TEST_F(Q2BLinkTest, ALineThatIsNoNumberIsNotSent) {
  struct Case {
    const char* name;
    std::function<void(RQ2B_POS&)> spoil;
    const char* error;
  };
  // Numbers and the FOC flag go into the JSON without quotes, so each text must be checked first:
  // "1,\"FOC\":true" as a transaction number would otherwise add a member of its own. The comma
  // becomes a point before the check, which is why "1.234,50" is reported as "1.234.50". FOC is
  // compared by exact case, so "True" fails.
  const Case cases[] = {
      {"quantity with a unit", [](RQ2B_POS& l) { l.Quantity = "2 x"; }, "Line 2: \"Quantity\" is not a number: \"2 x\""},
      {"no folio", [](RQ2B_POS& l) { l.FolioNo = ""; }, "Line 2: \"FolioNo\" is not a number: \"\""},
      {"a member smuggled in", [](RQ2B_POS& l) { l.TransactionID = "1,\"FOC\":true"; },
       "Line 2: \"TransactionID\" is not a number: \"1,\"FOC\":true\""},
      {"two decimal points", [](RQ2B_POS& l) { l.UnitPrice = "1.234,50"; },
       "Line 2: \"UnitPrice\" is not a number: \"1.234.50\""},
      {"a word for VAT", [](RQ2B_POS& l) { l.VAT = "none"; }, "Line 2: \"VAT\" is not a number: \"none\""},
      {"free of charge spelt otherwise", [](RQ2B_POS& l) { l.FOC = "True"; },
       "Line 2: \"FOC\" is neither true nor false: \"True\""},
  };
  for (const Case& c : cases) {
    // Only the second line is spoilt. The error counts lines from 1, and one bad line holds back
    // the whole post, the good first line included.
    TQ2B_POS lines = {Line("Tea", "1", "20.00", "20.00", "2.61"), Line("Cake", "1", "30.00", "30.00", "3.91")};
    c.spoil(lines[1]);
    const RResult r = Run("pos", lines);
    EXPECT_EQ(r.Message, QString("The room charge was not sent. ") + c.error) << c.name;
    // Status 0 and an empty request body show that the line was refused before anything was sent.
    // It is therefore certain that no charge was made, and Unclear stays false.
    EXPECT_EQ(r.Status, 0) << c.name;
    EXPECT_FALSE(r.Unclear) << c.name;
    EXPECT_TRUE(r.Sent.isEmpty()) << c.name;
  }
  EXPECT_TRUE(Service->CallsTo(FakeQ2BService::kPost).isEmpty());
}

TEST_F(Q2BLinkTest, WhatAPostLeavesWhenTheAnswerIsNotTheEmptySuccess) {
  struct Case {
    const char* name;
    FakeQ2BService::Reply reply;
    const char* message;
    const char* response;
    bool unclear;
  };
  // Unclear marks the outcomes where the charge may have been booked although no plain success
  // came back: a 200 with a text in it, or an answer lost on the way. A 400 or 500 counts as a
  // definite refusal. A null message accepts any text starting with "Server Error: ", as the
  // wording for a lost connection is not fixed here.
  const Case cases[] = {
      {"200 with a body", {200, "{\"Message\":\"Folio closed\"}"}, "", "{\"Message\":\"Folio closed\"}", true},
      {"answer lost", {200, {}, 0, true}, nullptr, "", true},
      {"refused", {400, "{\"Message\":\"bad\"}"}, "Server Error: HTTP status 400", "", false},
      {"server fault", {500, {}}, "Server Error: HTTP status 500", "", false},
  };
  for (const Case& c : cases) {
    Service->Script(FakeQ2BService::kPost, c.reply);
    const RResult r = Run("pos", {Line("Tea", "1", "20.00", "20.00", "2.61")});
    EXPECT_TRUE(c.message ? r.Message == c.message : r.Message.startsWith("Server Error: "))
        << c.name << ": " << r.Message.toStdString();
    EXPECT_EQ(r.Response, c.response) << c.name;
    EXPECT_EQ(r.Unclear, c.unclear) << c.name;
  }
}

TEST_F(Q2BLinkTest, NothingLeavesForAPeerThatIsNotTheService) {
  // A certificate no authority of ours signed, a closed port, no address at all.
  platform::IniFile(Home.Path("files/settings.ini")).WriteString("Q2B", "cafile", "");
  // The certificate check fails while the connection is being set up, before the request is
  // written. The post is therefore known not to have arrived, unlike a lost answer, and Unclear
  // must be false.
  RResult r = Run("pos", {Line("Tea", "1", "20.00", "20.00", "2.61")});
  EXPECT_TRUE(r.Message.startsWith("Server Error: ")) << r.Message.toStdString();
  EXPECT_FALSE(r.Unclear);
  EXPECT_TRUE(Service->Calls().isEmpty());
  MainForm->fQ2BAuth.BaseUrl = "https://127.0.0.1:1";
  r = Run("rooms");
  EXPECT_TRUE(r.Message.startsWith("Server Error: ")) << r.Message.toStdString();
  EXPECT_EQ(r.Status, 0);
  MainForm->fQ2BAuth.BaseUrl = "";
  r = Run("token");
  EXPECT_EQ(r.Message, "Server Error: the address of the room-charge service is not set");
  // A request name the thread does not know ends without a message, even though the address is
  // still empty here.
  EXPECT_EQ(Run("refund").Message, "");
}

// The password and the token go only to an https address or to this machine's loopback; an answer of
// 100 MB is not read.
TEST_F(Q2BLinkTest, ANonHttpsAddressGetsNoSecretAndAnAnswerOverItsLimitIsNotRead) {
  // The third address has no scheme at all and must be refused like the wrong ones. Both request
  // kinds are tried because one would give away the password and the other the token.
  for (const char* address : {"http://q2b.example.test", "ftp://q2b.example.test", "q2b.example.test"}) {
    SCOPED_TRACE(address);
    MainForm->fQ2BAuth.BaseUrl = address;
    for (const char* request : {"token", "rooms"})
      EXPECT_EQ(Run(request).Message, "Server Error: the address of the room-charge service must be an https address");
  }
  EXPECT_TRUE(Service->Calls().isEmpty());

  MainForm->fQ2BAuth.BaseUrl = Service->BaseUrl();
  // The answer is 104857600 bytes, far above the 4 MB limit. The response must stay empty instead
  // of holding the part read so far, which could pass for a complete list.
  Service->Script(FakeQ2BService::kRooms, FakeQ2BService::Reply{200, QByteArray(100 * 1024 * 1024, ' ')});
  const RResult r = Run("rooms");
  EXPECT_EQ(r.Message, "Server Error: The answer is larger than 4 MB");
  EXPECT_TRUE(r.Response.isEmpty());
}

TEST(Q2BText, CleanNumbersAndFolioOfAListLine) {
  // Ordinary, no-break (U+00A0) and narrow no-break (U+202F) spaces are all removed, and a comma
  // becomes a point. The literal is split because a hex escape takes in every hex digit after it,
  // so "\xaf000" would be read as one oversized character.
  const std::pair<const char*, const char*> numbers[] = {
      {"1 234,50", "1234.50"}, {"12,5", "12.5"}, {" 7.00 ", "7.00"}, {"\xc2\xa0" "1\xe2\x80\xaf" "000", "1000"}, {"", ""}};
  for (const auto& [in, out] : numbers) EXPECT_EQ(q2b::CleanNumber(QString::fromUtf8(in)), out) << in;
  // The prefix may be in either case, with or without a space, and extra blanks or brackets after
  // the number are tolerated. A number with a letter in it is refused as a whole: "47a" must not
  // become folio 47, which could be another guest's.
  const std::tuple<const char*, bool, int> lines[] = {
      {"Dube 12 (F: 471)", true, 471}, {"Dube 12 (F: 471 ))", true, 471}, {"Dube 12 (f:9)", true, 9},
      {"Dube 12 (F: 47a)", false, 0},  {"Dube 12 (F: )", false, 0},       {"Dube 12", false, 0}};
  for (const auto& [line, ok, folio] : lines) {
    int got = 0;
    EXPECT_EQ(q2b::FolioOfLine(line, got), ok) << line;
    // The folio is compared only after a successful read; what a failed one leaves in the variable
    // is not laid down.
    if (ok) {
      EXPECT_EQ(got, folio) << line;
    }
  }
}

TEST(Q2BText, RoomsReplies) {
  struct Case {
    const char* name;
    QByteArray xml;
    q2b::RoomsRead read;
    QStringList lines;
  };
  // Room and folio stand before the last name here, yet the line must read "Dube 12 (F: 471)": the
  // elements are found by name, not by position.
  const QByteArray folio = "<Quotelines><Q><Room>12</Room><FolioNo>471</FolioNo><Lastname>Dube</Lastname></Q></Quotelines>";
  // Three results are kept apart. Listed with no lines means that no folio is open, NoReturn is
  // well-formed XML without the expected element, and Unreadable is text that breaks off or is no
  // XML. The wrapper's depth and a namespace prefix make no difference.
  const Case cases[] = {
      {"as the service writes it", FakeQ2BService::RoomsXml({{"Dube", "12", "471"}, {"van Wyk", "3", "9"}}),
       q2b::RoomsRead::Listed, {"Dube 12 (F: 471)", "van Wyk 3 (F: 9)"}},
      {"inside another root", "<r><ActiveQuoteLinesReturn>" + folio + "</ActiveQuoteLinesReturn></r>",
       q2b::RoomsRead::Listed, {"Dube 12 (F: 471)"}},
      {"with a namespace prefix", "<a:ActiveQuoteLinesReturn xmlns:a=\"urn:x\"><a:Quotelines><a:Q><a:Lastname>Dube"
                                  "</a:Lastname><a:Room>12</a:Room><a:FolioNo>471</a:FolioNo></a:Q></a:Quotelines>"
                                  "</a:ActiveQuoteLinesReturn>",
       q2b::RoomsRead::Listed, {"Dube 12 (F: 471)"}},
      {"no open folio", "<ActiveQuoteLinesReturn><Quotelines/></ActiveQuoteLinesReturn>", q2b::RoomsRead::Listed, {}},
      {"another document", "<Error>busy</Error>", q2b::RoomsRead::NoReturn, {}},
      {"not XML", "{\"rooms\":[]}", q2b::RoomsRead::Unreadable, {}},
      {"cut short", "<ActiveQuoteLinesReturn><Quotelines>", q2b::RoomsRead::Unreadable, {}},
  };
  for (const Case& c : cases) {
    QList<q2b::RFolio> folios;
    EXPECT_EQ(q2b::ReadRooms(c.xml, folios), c.read) << c.name;
    QStringList got;
    for (const auto& f : folios) got << q2b::RoomLine(f);
    // Compared for the failed reads too, so these must leave the list empty.
    EXPECT_EQ(got, c.lines) << c.name;
  }
}

// The main form's token: read from the register, or asked for and stored there.

TEST_F(Q2BLinkTest, StoredTokenOrTokenNotSet) {
  // With a first argument of false the form only reads the register. A missing row gives the
  // message and an empty text. The row is then stored as "Q2b", so the name must be matched
  // whatever its case.
  Dialogs->ExpectMessage("Token not set");
  EXPECT_EQ(MainForm->GetIntegrationToken(false, true), "");
  ExecSql(Sql(), "insert into INTEGRATION (INT_ID, INT_NAME, INT_TOKEN) values (3, 'Q2b', 'kept-token')");
  Commit();
  EXPECT_EQ(MainForm->GetIntegrationToken(false, true), "kept-token");
  EXPECT_EQ(Dialogs->Messages(), QStringList{"Token not set"});
}

TEST_F(Q2BLinkTest, NewTokenCreatesTheMissingRowAndIsUsedAtOnce) {
  EXPECT_TRUE(Rows().filter("q2b", Qt::CaseInsensitive).isEmpty());
  Dialogs->ExpectMessage("New Q2B token created");
  // Asking for a new token returns an empty text at once, because the answer arrives later on the
  // thread. The wait cursor is up meanwhile and must be gone when fQ2B_Thread is empty again.
  EXPECT_EQ(MainForm->GetIntegrationToken(true, true), "");
  EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
  ASSERT_TRUE(WaitFor([] { return !MainForm->fQ2B_Thread; }, 40000));
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(MainForm->fQ2BAuth.Token, "q2b-token-1");
  Commit();
  // This filter respects case, so it also shows that the new row is named in lower case and that
  // there is just one.
  EXPECT_EQ(Rows().filter("q2b|"), QStringList{"q2b|q2b-token-1"});
  // The next one replaces it in the same row, and without prompting says nothing.
  MainForm->GetIntegrationToken(true, false);
  ASSERT_TRUE(WaitFor([] { return !MainForm->fQ2B_Thread; }, 40000));
  Commit();
  EXPECT_EQ(Rows().filter("q2b|"), QStringList{"q2b|q2b-token-2"});
  EXPECT_EQ(MainForm->GetIntegrationToken(false, true), "q2b-token-2");
}

TEST_F(Q2BLinkTest, ARefusedTokenKeepsTheStoredOne) {
  ExecSql(Sql(), "insert into INTEGRATION (INT_ID, INT_NAME, INT_TOKEN) values (3, 'Q2B', 'old')");
  Commit();
  MainForm->fQ2BAuth.Token = "old";
  MainForm->fQ2BAuth.Password = "typed wrong";
  // The service's refusal is shown behind a hint to check the credentials, and neither the token
  // in memory nor the one in the register may change.
  Dialogs->ExpectMessage("Please check user credentials: Server Error: HTTP status 400");
  MainForm->GetIntegrationToken(true, true);
  ASSERT_TRUE(WaitFor([] { return !MainForm->fQ2B_Thread; }, 40000));
  EXPECT_EQ(Dialogs->Messages(), QStringList{"Please check user credentials: Server Error: HTTP status 400"});
  EXPECT_EQ(MainForm->fQ2BAuth.Token, "old");
  Commit();
  EXPECT_EQ(Rows(), QStringList{"Q2B|old"});
  // A 200 that carries no token says nothing, and stores nothing.
  Service->Script(FakeQ2BService::kToken, FakeQ2BService::Reply{200, "{}"});
  MainForm->GetIntegrationToken(true, true);
  ASSERT_TRUE(WaitFor([] { return !MainForm->fQ2B_Thread; }, 40000));
  // Still the one message from the refusal above, so the second request added none.
  EXPECT_EQ(Dialogs->Messages().size(), 1);
  EXPECT_EQ(MainForm->fQ2BAuth.Token, "old");
}

TEST_F(Q2BLinkTest, TokenStoredThroughTheServerAndALostServerSaidPlainly) {
  const auto server = MoveToPrivateServer();
  Dialogs->ExpectMessage("New Q2B token created");
  MainForm->GetIntegrationToken(true, true);
  ASSERT_TRUE(WaitFor([] { return !MainForm->fQ2B_Thread; }, 40000));
  // The fake service numbers its tokens, which shows where each one went: the first is stored, the
  // second is issued while the database server is down and lives only in memory, and the third is
  // stored after the restart.
  EXPECT_EQ(MainForm->GetIntegrationToken(false, false), "q2b-token-1");
  server->Kill();
  Dialogs->ExpectMessage("The new Q2B token could not be stored: ");
  MainForm->GetIntegrationToken(true, true);
  ASSERT_TRUE(WaitFor([] { return !MainForm->fQ2B_Thread; }, 40000));
  // This till goes on with the token it was given; the register gets the next one.
  EXPECT_EQ(MainForm->fQ2BAuth.Token, "q2b-token-2");
  server->Restart();
  Dialogs->ExpectMessage("New Q2B token created");
  MainForm->GetIntegrationToken(true, true);
  ASSERT_TRUE(WaitFor([] { return !MainForm->fQ2B_Thread; }, 40000));
  EXPECT_EQ(MainForm->GetIntegrationToken(false, false), "q2b-token-3");
}

}  // namespace
