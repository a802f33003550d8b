// The ZRA link's documents other than the sale, byte for byte against the fake service, and the readers
// of its selection replies: what each keeps, and where a missing key ends the reading.
#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <gtest/gtest.h>

#include <memory>

#include "pos/fiscal/ZambiaZRA.h"
#include "testsupport/FakeZraService.h"
#include "testsupport/TestEnv.h"

using testsupport::FakeZraService;

namespace {

// Pumps this thread's event loop until done() holds or ms milliseconds have passed, so callbacks
// delivered through the loop can run while the test waits. The limit is only an upper bound: a
// finished request ends the wait at once.
template <class F>
bool WaitFor(F done, int ms = 30000) {
  QElapsedTimer t;
  // elapsed() may only be read after start(), so the timer is started before the loop condition
  // looks at it.
  t.start();
  while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  // Asked again after the loop, so that a request finishing in the very last pass still counts as
  // done and not as a timeout.
  return done();
}

// A document as written here with "\n", as it goes on the wire.
QByteArray Wire(const char* text) { return QByteArray(text).replace("\n", "\r\n"); }

// What a finished request leaves behind, copied out of the thread object in its callback so that a
// test can look at it later. The defaults describe a request that never came back: not done, no
// success, empty lists.
struct ROutcome {
  bool done = false, success = false, stockItemsSaved = false;
  QString message;
  TZRA_Branches branches;
  TBranch_Customer customers;
  TZRA_Purchase purchases;
  TZRA_ImportedItem imports;
};

// The values are given by position, so their order must follow the record's fields. The name holds
// quotes and the address a slash because both are escaped on the wire, as \" and \/. The true
// becomes "useYn": "Y", and the last value fills all four regr and modr keys.
R_ZambiaZRA_POS WithUser() {
  R_ZambiaZRA_POS e;
  e.BranchUser = {"U7", "Ann \"Boss\" Lee", "Plot 5/Cairo Rd", true, "Ann"};
  return e;
}

// The false becomes "useYn": "N". The telephone number is filled in on purpose: the test looks for
// these digits in the body and must not find them.
R_ZambiaZRA_POS WithCustomer() {
  R_ZambiaZRA_POS e;
  e.Branch_Customer = {"C12", "2000111222", "Acme Traders", "Lusaka", "ann@acme.test", "", "0977123456", false, "moved"};
  return e;
}

// A purchase with one line. Amounts and counts are held as text and go out unquoted just as
// written, so "100.00" keeps its two decimals. The fields left unset here, cnclReqDt, cnclDt and
// remark, are expected as empty strings and not as null.
R_ZambiaZRA_POS WithPurchase() {
  R_ZambiaZRA_POS e;
  R_ZRA_Purchase_Save& p = e.Purchase;
  p.tpin = "1002623668";
  p.bhfId = "000";
  p.invcNo = "15";
  p.orgInvcNo = "0";
  p.spplrTpin = "2000333444";
  p.spplrBhfId = "001";
  p.spplrNm = "Zam Foods";
  // The quotes belong to the value. The expected body has just one pair round INV-9, so the writer
  // must neither add quotes in this position nor escape these.
  p.spplrInvcNo = "\"INV-9\"";
  p.regTyCd = "M";
  p.pchsTyCd = "N";
  p.rcptTyCd = "P";
  p.pmtTyCd = "01";
  p.pchsSttsCd = "02";
  p.cfmDt = "20261201101500";
  p.pchsDt = "20261201";
  p.totItemCnt = "1";
  p.totTaxblAmt = "100.00";
  p.totTaxAmt = "16.00";
  p.totAmt = "116.00";
  p.regrNm = p.regrId = p.modrNm = p.modrId = "Admin";
  R_ZRA_Purchase_Item i;
  i.itemSeq = "9";  // the document counts the lines itself
  i.itemCd = "ZM1";
  i.itemClsCd = "50102518";
  i.itemNm = "Maize";
  // The word null as text stands for a JSON null: the body expects it bare, without quotes.
  i.bcd = "null";
  i.pkgUnitCd = "BG";
  i.pkg = "1";
  // The field is called qtyUnitCdv, yet its key on the wire is qtyUnitCd. The purchase reader puts
  // the same key back into this field.
  i.qtyUnitCdv = "KG";
  i.qty = "2.5";
  i.prc = "40";
  i.splyAmt = "100.00";
  i.dcRt = "0";
  i.dcAmt = "0";
  i.taxblAmt = "100.00";
  i.vatCatCd = "A";
  i.taxAmt = "16.00";
  i.totAmt = "116.00";
  i.iplCatCd = i.tlCatCd = i.exciseCatCd = "X";  // null positions send no field
  p.itemList = {i};
  return e;
}

// A stock movement of two lines. The customer fields and the remark hold the word null, which goes
// out as a bare JSON null, while sarNo and the totals go out as bare numbers.
R_ZambiaZRA_POS WithMovement() {
  R_ZambiaZRA_POS e;
  R_ZRA_StockPurchase& s = e.StockPurchase;
  s.tpin = "1002623668";
  s.bhfId = "000";
  s.sarNo = "7";
  s.orgSarNo = "0";
  s.regTyCd = "M";
  s.custTpin = s.custNm = s.custBhfId = "null";
  s.sarTyCd = "11";
  s.ocrnDt = "20261201";
  s.totItemCnt = "2";
  s.totTaxblAmt = s.totTaxAmt = s.totAmt = "0";
  s.remark = "null";
  s.regrId = s.regrNm = s.modrNm = s.modrId = "Admin";
  // By position again. The first value is not sent as it stands: "0" and "1" go out as itemSeq 1
  // and 2. The last value, 7.5 and -1, is missing from the movement and appears as rsdQty in the
  // stock level document. The second line checks that an empty item code and negative quantities
  // pass through unchanged.
  s.itemList = {{"0", "ZM1", "5010", "Maize", "EA", "U", "2.5", "0", "0", "100.00", "A", "16.00", "0", "0", "0", "7.5"},
                {"1", "", "BAKERY", "Bread", "EA", "U", "-1", "0", "0", "0", "D", "0", "0", "0", "0", "-1"}};
  return e;
}

// The task code and declaration date head the document, and each entry of ItemList becomes one
// object in importItemList.
R_ZambiaZRA_POS WithDecisions() {
  R_ZambiaZRA_POS e;
  e.ImportItems.taskCd = "T1";
  e.ImportItems.dclDe = "20261130";
  // The first value is sent as given: "3" goes out as itemSeq 3 although this is the only line.
  // That differs from a purchase, where the given "9" goes out as 1.
  e.ImportItems.ItemList = {{"3", "100590", "5010", "ZM1", "3", "ok", "Admin", "Admin"}};
  return e;
}

// Runs one request at a time against a fake service. GoogleTest builds a new fixture for each
// test, so replies set and requests recorded in one test don't reach the next; within a test they
// stay, which matters to the tests that loop over cases.
class ZRAMasterDataTest : public testsupport::ProgramFolderTest {
protected:
  // Points the credentials at this fixture's own service, which as a member already exists when
  // SetUp runs. TPIN and branch are the "tpin" and "bhfId" that the expected bodies begin with.
  void SetUp() override {
    Auth.HostAdd = Service.HostAdd();
    Auth.TPIN = "1002623668";
    Auth.Branch = "000";
    Auth.lastReqDt = QDateTime(QDate(2023, 12, 15), QTime(14, 23, 12));
  }
  // Starts the request, waits for its callback and returns a copy of the results. Selections that
  // need no input leave lines empty.
  ROutcome Run(const QString& request, const TPosLinesZRA& lines = {}) {
    // Shared with the callback, not a local variable: if the wait times out, Run returns while the
    // callback may still be to come, and its copy of the pointer keeps the record alive for it.
    auto out = std::make_shared<ROutcome>();
    T_ZambiaZRA_Thread::Start(request, Auth, lines, Home.Path("temp/"), "", "", [out](T_ZambiaZRA_Thread& t) {
      out->success = t.gSuccess;
      out->stockItemsSaved = t.gStockItemsSaved;
      out->message = t.gMessage;
      out->branches = t.gZRA_Branches;
      out->customers = t.gBranch_Customer;
      out->purchases = t.gZRA_Purchase;
      out->imports = t.gImportedItem;
      // Set after the results are copied, since the wait below takes it as the sign that they are
      // there.
      out->done = true;
    });
    // An ASSERT can't be used in a function that returns a value. After a timeout the test is
    // marked as failed and goes on with the default outcome.
    EXPECT_TRUE(WaitFor([&] { return out->done; })) << request.toStdString();
    return *out;
  }

  FakeZraService Service;
  R_ZambiaZRA_Auth Auth;
};

// Sends one element per request and compares path and whole body, so key order, indentation,
// number format and the line break after the closing brace are all fixed. A changed document needs
// its text changed here too.
TEST_F(ZRAMasterDataTest, EachDocumentGoesOutKeyByKeyWithItsRawQuotedAndNullPositions) {
  const struct {
    const char* request;
    R_ZambiaZRA_POS element;
    const char* path;
    const char* body;
  } cases[] = {
      {"SaveBranchUser", WithUser(), "/branches/saveBrancheUser", R"({
  "tpin": "1002623668",
  "bhfId": "000",
  "userId": "U7",
  "userNm": "Ann \"Boss\" Lee",
  "adrs": "Plot 5\/Cairo Rd",
  "useYn": "Y",
  "regrNm": "Ann",
  "regrId": "Ann",
  "modrNm": "Ann",
  "modrId": "Ann"
}
)"},
      // An inactive customer, and no telephone number in the document.
      {"saveBrancheCustomers", WithCustomer(), "/branches/saveBrancheCustomers", R"({
  "tpin": "1002623668",
  "bhfId": "000",
  "custNo": "C12",
  "custTpin": "2000111222",
  "custNm": "Acme Traders",
  "adrs": "Lusaka",
  "email": "ann@acme.test",
  "faxNo": "",
  "useYn": "N",
  "remark": "moved",
  "regrNm": "Admin",
  "regrId": "Admin",
  "modrNm": "Admin",
  "modrId": "Admin"
}
)"},
      {"selectCustomer", WithCustomer(), "/customers/selectCustomer", R"({
  "tpin": "1002623668",
  "bhfId": "000",
  "custmTpin": "2000111222"
}
)"},
      {"savePurchase", WithPurchase(), "/trnsPurchase/savePurchase", R"({
  "tpin": "1002623668",
  "bhfId": "000",
  "invcNo": 15,
  "orgInvcNo": 0,
  "spplrTpin": "2000333444",
  "spplrBhfId": "001",
  "spplrNm": "Zam Foods",
  "spplrInvcNo": "INV-9",
  "regTyCd": "M",
  "pchsTyCd": "N",
  "rcptTyCd": "P",
  "pmtTyCd": "01",
  "pchsSttsCd": "02",
  "cfmDt": "20261201101500",
  "pchsDt": "20261201",
  "cnclReqDt": "",
  "cnclDt": "",
  "totItemCnt": 1,
  "totTaxblAmt": 100.00,
  "totTaxAmt": 16.00,
  "totAmt": 116.00,
  "remark": "",
  "regrNm": "Admin",
  "regrId": "Admin",
  "modrNm": "Admin",
  "modrId": "Admin",
  "itemList": [
    {
      "itemSeq": 1,
      "itemCd": "ZM1",
      "itemClsCd": "50102518",
      "itemNm": "Maize",
      "bcd": null,
      "pkgUnitCd": "BG",
      "pkg": 1,
      "qtyUnitCd": "KG",
      "qty": 2.5,
      "prc": 40,
      "splyAmt": 100.00,
      "dcRt": 0,
      "dcAmt": 0,
      "iplCatCd": null,
      "tlCatCd": null,
      "exciseCatCd": null,
      "taxblAmt": 100.00,
      "vatCatCd": "A",
      "iplTaxblAmt": null,
      "tlTaxblAmt": null,
      "exciseTaxblAmt": null,
      "taxAmt": 16.00,
      "iplAmt": null,
      "tlAmt": null,
      "exciseTxAmt": null,
      "totAmt": 116.00
    }
  ]
}
)"},
      {"updateImportItems", WithDecisions(), "/imports/updateImportItems", R"({
  "tpin": "1002623668",
  "bhfId": "000",
  "taskCd": "T1",
  "dclDe": "20261130",
  "importItemList": [
    {
      "itemSeq": 3,
      "hsCd": "100590",
      "itemClsCd": "5010",
      "itemCd": "ZM1",
      "imptItemSttsCd": "3",
      "remark": "ok",
      "modrNm": "Admin",
      "modrId": "Admin"
    }
  ]
}
)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.request);
    // The service keeps the requests of the earlier cases as well. Only those from this index on
    // belong to the current case.
    const qsizetype before = Service.Requests().size();
    const ROutcome out = Run(c.request, {c.element});
    const auto sent = Service.Requests().mid(before);
    // Must be an ASSERT, because the lines below index sent[0].
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].Path(), c.path);
    EXPECT_EQ(sent[0].Body, Wire(c.body));
    // Says outright that the telephone number stays out. Only the two cases built on WithCustomer
    // can fail here, as the other elements don't hold it.
    EXPECT_FALSE(sent[0].Body.contains("0977123456"));
    // No reply was set for these paths, so this rests on the service's default answer being an
    // acceptance.
    EXPECT_TRUE(out.success);
  }
}

// One call of saveStockItems must give two requests in this order: the movement, then the stock
// levels of the same lines.
TEST_F(ZRAMasterDataTest, AnAcceptedMovementIsFollowedByTheStockLevelsItLeaves) {
  const ROutcome out = Run("saveStockItems", {WithMovement()});
  const auto sent = Service.Requests();
  ASSERT_EQ(sent.size(), 2);
  EXPECT_EQ(sent[0].Path(), "/stock/saveStockItems");
  // The line's tax stays as the caller wrote it: 16.00 on 100.00.
  EXPECT_EQ(sent[0].Body, Wire(R"({
  "tpin": "1002623668",
  "bhfId": "000",
  "sarNo": 7,
  "orgSarNo": 0,
  "regTyCd": "M",
  "custTpin": null,
  "custNm": null,
  "custBhfId": null,
  "sarTyCd": "11",
  "ocrnDt": "20261201",
  "totItemCnt": 2,
  "totTaxblAmt": 0,
  "totTaxAmt": 0,
  "totAmt": 0,
  "remark": null,
  "regrId": "Admin",
  "regrNm": "Admin",
  "modrNm": "Admin",
  "modrId": "Admin",
  "itemList": [
    {
      "itemSeq": 1,
      "itemCd": "ZM1",
      "itemClsCd": "5010",
      "itemNm": "Maize",
      "pkgUnitCd": "EA",
      "qtyUnitCd": "U",
      "qty": 2.5,
      "prc": 0,
      "splyAmt": 0,
      "taxblAmt": 100.00,
      "vatCatCd": "A",
      "taxAmt": 16.00,
      "totAmt": 0,
      "totDcAmt": 0,
      "pkg": 0
    },
    {
      "itemSeq": 2,
      "itemCd": "",
      "itemClsCd": "BAKERY",
      "itemNm": "Bread",
      "pkgUnitCd": "EA",
      "qtyUnitCd": "U",
      "qty": -1,
      "prc": 0,
      "splyAmt": 0,
      "taxblAmt": 0,
      "vatCatCd": "D",
      "taxAmt": 0,
      "totAmt": 0,
      "totDcAmt": 0,
      "pkg": 0
    }
  ]
}
)"));
  EXPECT_EQ(sent[1].Path(), "/stockMaster/saveStockMaster");
  // Built from the same element: the header values are the movement's, and each line gives its
  // item code and last value. The line with the empty item code is listed too, so no line is
  // filtered out.
  EXPECT_EQ(sent[1].Body, Wire(R"({
  "tpin": "1002623668",
  "bhfId": "000",
  "regrId": "Admin",
  "regrNm": "Admin",
  "modrNm": "Admin",
  "modrId": "Admin",
  "stockItemList": [
    {
      "itemCd": "ZM1",
      "rsdQty": 7.5
    },
    {
      "itemCd": "",
      "rsdQty": -1
    }
  ]
}
)"));
  EXPECT_TRUE(out.success);
  EXPECT_TRUE(out.stockItemsSaved);
}

// Success needs both requests accepted, while stockItemsSaved reports on the movement alone. In
// the last case it stays true although success is false, so a caller can tell a movement that was
// booked from one that was not. The message is that of the request that failed, and empty when the
// reply was lost.
TEST_F(ZRAMasterDataTest, TheStockLevelsGoOnlyAfterTheMovementWasAccepted) {
  const struct {
    const char* what;
    FakeZraService::Reply movement, master;
    // Requests expected in the case: 1 when the movement fails, as the stock levels are then never
    // sent, otherwise 2.
    int calls;
    bool success, saved;
    const char* message;
  } cases[] = {
      {"movement refused", FakeZraService::Fail("910", "Invalid item"), FakeZraService::Ok(), 1, false, false,
       "Invalid item"},
      {"movement lost", {200, "", 0, true}, FakeZraService::Ok(), 1, false, false, ""},
      {"stock levels refused", FakeZraService::Ok(), FakeZraService::Fail("921", "Stock master busy"), 2, false, true,
       "Stock master busy"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Both replies are set anew in each round, since the service lives through the whole loop and
    // would keep those of the case before.
    Service.SetReply("/stock/saveStockItems", c.movement);
    Service.SetReply("/stockMaster/saveStockMaster", c.master);
    const qsizetype before = Service.Requests().size();
    const ROutcome out = Run("saveStockItems", {WithMovement()});
    EXPECT_EQ(Service.Requests().size() - before, c.calls);
    EXPECT_EQ(out.success, c.success);
    EXPECT_EQ(out.stockItemsSaved, c.saved);
    EXPECT_EQ(out.message, c.message);
  }
}

// Only a capital N switches a customer off. Lower case "n" and unknown text such as "maybe" read
// as active.
TEST_F(ZRAMasterDataTest, ACustomerIsInactiveOnlyForN) {
  QJsonObject yes{{"custNo", "C1"}, {"custTpin", "1"}, {"custNm", "A"}, {"adrs", "x"}, {"telNo", "0977"},
                  {"email", "e"},   {"faxNo", ""},     {"useYn", "Y"},  {"remark", "r"}};
  // Qt's JSON objects copy on write, so changing a copy leaves yes as it was.
  QJsonObject no = yes, other = yes, lower = yes;
  no["useYn"] = "N";
  other["useYn"] = "maybe";
  lower["useYn"] = "n";
  Service.SetReply("/customers/selectCustomer", FakeZraService::List("custList", {yes, no, other, lower}));
  // The customer sent with the request is inactive himself, so the true values below can only come
  // from the reply.
  const ROutcome out = Run("selectCustomer", {WithCustomer()});
  ASSERT_EQ(out.customers.size(), 4);
  EXPECT_TRUE(out.customers[0].useYn);
  EXPECT_FALSE(out.customers[1].useYn);
  EXPECT_TRUE(out.customers[2].useYn);
  EXPECT_TRUE(out.customers[3].useYn);
  EXPECT_EQ(out.customers[0].telNo, "0977");
  EXPECT_EQ(out.customers[0].remark, "r");
}

TEST_F(ZRAMasterDataTest, ImportsKeepTheirPackagingAndQuantityUnitsApart) {
  const QJsonObject line{{"taskCd", "T1"},       {"dclDe", "20261130"}, {"itemSeq", 1},          {"dclNo", "D9"},
                         {"hsCd", "100590"},     {"itemNm", "Maize"},   {"imptItemsttsCd", "2"}, {"orgnNatCd", "ZA"},
                         {"exptNatCd", "ZA"},    {"pkg", 10},           {"pkgUnitCd", "BG"},     {"qty", 500.5},
                         {"qtyUnitCd", "KGM"},   {"totWt", 505},        {"netWt", 500},          {"spplrNm", "S"},
                         {"agntNm", "A"},        {"invcFcurAmt", 1200}, {"invcFcurCd", "USD"},   {"invcFcurExcrt", 26.4}};
  Service.SetReply("/imports/selectImportItems", FakeZraService::List("itemList", {line}));
  const ROutcome out = Run("selectImportItems");
  ASSERT_EQ(out.imports.size(), 1);
  const R_ZRA_ImportedItem& i = out.imports[0];
  EXPECT_EQ(i.pkgUnitCd, "BG");
  EXPECT_EQ(i.qtyUnitCd, "KGM");
  EXPECT_EQ(i.pkg, "10");
  EXPECT_EQ(i.qty, "500.5");
  EXPECT_EQ(i.itemSeq, "1");
  EXPECT_EQ(i.invcFcurExcrt, "26.4");
  // The reply's line is flat, so the record's own list stays empty after reading.
  EXPECT_TRUE(i.ItemList.isEmpty());
}

// Of three sales the second has no itemList. It is still kept with its header and no lines, but
// reading stops there, so the complete third sale is not read and the list has two entries. The
// request still counts as a success.
TEST_F(ZRAMasterDataTest, APurchaseListEndsAtTheFirstSaleWithoutItsLines) {
  // The amounts agree with each other: 2 at 40 is 80, 16 percent of it is 12.8, together 92.8. The
  // header has twice that, 160, 25.6 and 185.6, for its two lines.
  const QJsonObject item{{"itemSeq", 1},       {"itemCd", "ZM1"},      {"itemClsCd", "5010"},   {"itemNm", "Maize"},
                         {"bcd", ""},          {"pkgUnitCd", "BG"},    {"pkg", 1},              {"qtyUnitCd", "KGM"},
                         {"qty", 2},           {"prc", 40},            {"splyAmt", 80},         {"dcRt", 0},
                         {"dcAmt", 0},         {"vatCatCd", "A"},      {"iplCatCd", ""},        {"tlCatCd", ""},
                         {"exciseTxCatCd", ""}, {"vatTaxblAmt", 80},   {"exciseTaxblAmt", 0},   {"iplTaxblAmt", 0},
                         {"tlTaxblAmt", 0},    {"taxblAmt", 80},       {"vatAmt", 12.8},        {"iplAmt", 0},
                         {"tlAmt", 0},         {"exciseTxAmt", 0},     {"totAmt", 92.8}};
  // Differs from the first line in number and quantity unit, so the checks can tell whether each
  // line was read into its own record.
  QJsonObject second = item;
  second["itemSeq"] = 2;
  second["qtyUnitCd"] = "U";
  const QJsonObject header{{"spplrTpin", "2000333444"}, {"spplrNm", "Zam Foods"}, {"spplrBhfId", "001"},
                           {"spplrInvcNo", 9},          {"rcptTyCd", "S"},       {"pmtTyCd", "01"},
                           {"cfmDt", "20261201"},       {"salesDt", "20261201"}, {"stockRlsDt", ""},
                           {"totItemCnt", 2},           {"totTaxblAmt", 160},    {"totTaxAmt", 25.6},
                           {"totAmt", 185.6},           {"remark", ""}};
  QJsonObject first = header;
  first["itemList"] = QJsonArray{item, second};
  QJsonObject withoutLines = header;
  withoutLines["spplrNm"] = "Second";
  Service.SetReply("/trnsPurchase/selectTrnsPurchaseSales",
                   FakeZraService::List("saleList", {first, withoutLines, first}));

  const ROutcome out = Run("selectTrnsPurchaseSales");
  EXPECT_TRUE(out.success);
  ASSERT_EQ(out.purchases.size(), 2);
  ASSERT_EQ(out.purchases[0].itemList.size(), 2);
  EXPECT_EQ(out.purchases[0].itemList[0].qtyUnitCdv, "KGM");
  EXPECT_EQ(out.purchases[0].itemList[1].qtyUnitCdv, "U");
  EXPECT_EQ(out.purchases[0].itemList[0].pkgUnitCd, "BG");
  EXPECT_EQ(out.purchases[0].itemList[1].totAmt, "92.8");
  // The reply's lines have vatAmt and no taxAmt. The field stays empty: the 12.8 is not carried
  // over into it.
  EXPECT_EQ(out.purchases[0].itemList[0].taxAmt, "");
  // The reply has the number 9, kept as text without quotes, unlike the quoted value WithPurchase
  // puts into the field it sends.
  EXPECT_EQ(out.purchases[0].spplrInvcNo, "9");
  EXPECT_EQ(out.purchases[1].spplrNm, "Second");
  EXPECT_EQ(out.purchases[1].remark, "");
  EXPECT_TRUE(out.purchases[1].itemList.isEmpty());
}

// The same rule for branches: the second lacks hqYn, keeps what was read before it, such as
// mgrEmail, and ends the list, so the third is not read.
TEST_F(ZRAMasterDataTest, BranchesAreReadUntilAKeyIsMissing) {
  const QJsonObject branch{{"tin", "1002623668"}, {"bhfId", "000"},   {"bhfNm", "Head Office"}, {"bhfSttsCd", "01"},
                           {"prvncNm", "Lusaka"}, {"dstrtNm", "Lusaka"}, {"sctrNm", "Central"}, {"locDesc", "Cairo Rd"},
                           {"mgrNm", "Ann"},      {"mgrTelNo", "0977"},  {"mgrEmail", "a@x"},   {"hqYn", "Y"}};
  QJsonObject noHq = branch;
  noHq["bhfId"] = "001";
  noHq.remove("hqYn");
  Service.SetReply("/branches/selectBranches", FakeZraService::List("bhfList", {branch, noHq, branch}));
  const ROutcome out = Run("GetBranches");
  ASSERT_EQ(out.branches.size(), 2);
  EXPECT_EQ(out.branches[0].hqYn, "Y");
  EXPECT_EQ(out.branches[1].bhfId, "001");
  EXPECT_EQ(out.branches[1].mgrEmail, "a@x");
  EXPECT_EQ(out.branches[1].hqYn, "");

  // The second request replaces the reply for the same path. A refusal must give an empty list and
  // the service's message, with nothing left of the two branches read before.
  Service.SetReply("/branches/selectBranches", FakeZraService::Fail("001", "No branch"));
  const ROutcome refused = Run("GetBranches");
  EXPECT_FALSE(refused.success);
  EXPECT_TRUE(refused.branches.isEmpty());
  EXPECT_EQ(refused.message, "No branch");
}

}  // namespace
