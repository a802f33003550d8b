// ZRA import declarations on a real store against the fake service: fetches stored as sets under their own
// GUID (and undone whole when a row is refused), the review on the newest set, items linked to products by
// name, the decisions reported, and only accepted quantities taken into stock and reported as imported.
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QTimer>
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/Csv.h"
#include "pos/core/MainUnit.h"
#include "pos/fiscal/ZRAImportFetch.h"
#include "pos/fiscal/ZRAImports.h"
#include "pos/fiscal/ZRAImportsU.h"
#include "pos/settings/SelectDateU.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "pos/fiscal/tests/ZraStoreTest.h"
#include "testsupport/FakeZraService.h"
#include "testsupport/LayoutCheck.h"
#include "testsupport/ScriptedDialogs.h"

using testsupport::FakeZraService;

namespace {

using zratest::WaitFor;

// Takes import declarations along their whole path on a real database: fetched from the fake
// service into ZRA_IMPORTS, linked to products in the review, decided, reported back, and the
// accepted quantities added to stock and reported as a movement. SetUp stores the products and
// item codes that the items of Declaration are matched with. Fetch runs the menu command up to the
// review it opens, while Review opens the form directly on what the table already holds, so most
// tests call Fetch first. Dialogs are scripted before the action that shows them, and WaitFor
// covers the work that finishes later.
constexpr const char* kSelectPath = "/imports/selectImportItems";
constexpr const char* kUpdatePath = "/imports/updateImportItems";
constexpr const char* kMovementPath = "/stock/saveStockItems";


// Only what the tests vary is a parameter. The quantity is a QJsonValue, so a test can also send
// text such as "3 bags" where a number belongs.
QJsonObject Item(const QString& task, const QString& name, const QJsonValue& qty, const QJsonValue& seq = 1) {
  return QJsonObject{{"taskCd", task},   {"dclDe", "20261130"},   {"itemSeq", seq},      {"dclNo", "C-2026-118"},
                     {"hsCd", "110100"}, {"itemNm", name},        {"imptItemsttsCd", "2"}, {"orgnNatCd", "ZA"},
                     {"exptNatCd", "ZA"}, {"pkg", 10},            {"pkgUnitCd", "BG"},   {"qty", qty},
                     {"qtyUnitCd", "U"}, {"totWt", 105.5},        {"netWt", 100},        {"spplrNm", "Rand Mills"},
                     {"agntNm", "Kafue Clearing"}, {"invcFcurAmt", 2500.75}, {"invcFcurCd", "ZAR"},
                     {"invcFcurExcrt", 1.32}};
}

// Task T1: four items that link (one in another letter case, one named with a comma, one whose product has
// two item codes, one to reject) and two that do not; task T2: one item.
QJsonArray Declaration() {
  // Flour is declared in both tasks, so a query for its row has to name the task as well.
  return {Item("T1", "MAIZE MEAL 10KG", 12, 1), Item("T1", "Cooking Oil, 2L", 2.5, 2), Item("T1", "sugar", 6, 3),
          Item("T1", "Flour", 4, 4),            Item("T1", "Salt", 9, 5),             Item("T1", "Rice", 3, 6),
          Item("T2", "Flour", 1, 1)};
}

class ZRAImportsTest : public zratest::ZraStoreTest {
protected:
  void SetUp() override {
    ZraStoreTest::SetUp();
    // With this off the review's buttons do nothing, as TheButtonsStopWithTheirReasons shows.
    Form->ZAR_Active = true;
    // The classification comes back as itemClsCd on every line of the reported update.
    Sql("insert into CATEGORY (CATEGORYID, CATEGORY, CLASSIFICATION) values (1, 'Grocery', '50102518')");
    // These starting quantities are the base of the stock sums checked later, such as 5 + 12 = 17
    // for this product.
    Product(1, "Maize Meal 10kg", 5);
    Product(2, "Cooking Oil, 2L", 1);
    Product(3, "Sugar", 0);
    Product(4, "Salt", 2);
    Product(5, "Flour", 7);
    // Only "Stock C" rows count as item codes. This product has both types and links through
    // ZM0001 alone; Salt has just a "Bar C" row and does not link.
    Code(1, "6009876", "Bar C");
    Code(1, "ZM0001");
    Code(2, "ZM0002");
    Code(3, "ZM0003A");
    Code(3, "ZM0003B");
    Code(4, "6001234", "Bar C");
    Code(5, "ZM0005");
    Commit();
  }
  void Product(int id, const QString& name, double qty) {
    Sql("insert into PRODUCT (PRODUCTID, PRODUCTNAME, CATEGORIE, QUANTITY, QUANTITYTOTAL, UNIT, VATINC, COSTPRICE) "
        "values (?, ?, 'Grocery', ?, ?, 'unit', 'yes', 10)",
        {id, name, qty, qty});
  }
  // The counter supplies the BARCODEID, so each row gets its own, from 101 upwards.
  void Code(int product, const QString& code, const QString& type = "Stock C") {
    Sql("insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (?, ?, ?, ?)", {++fRow, product, type, code});
  }
  double Quantity(int product) { return Scalar("select QUANTITY from PRODUCT where PRODUCTID = ?", {product}).toDouble(); }

  // One "Check for ZRA Imports.." from `start`, answered with `reply`; returns what the review showed.
  struct RReview {
    QString Guid;
    int Rows = 0;
    QStringList Tasks;
  };
  // `message`: what the fetch shows before the review opens, if anything.
  RReview Fetch(const FakeZraService::Reply& reply, const char* message = nullptr,
                const QDateTime& start = QDateTime(QDate(2026, 11, 1), QTime(6, 30))) {
    // The reply has to be in place before the click, and the dialogs are scripted in the order
    // they come: the period, a message if one is expected, then the review.
    Service.SetReply(kSelectPath, reply);
    RReview seen;
    bool opened = false;
    Dialogs->ExpectModal("TSelectDateForm", [start](platform::Form& f) {
      static_cast<TSelectDateForm&>(f).StartDate = start;
      return platform::mrOk;
    });
    if (message) Dialogs->ExpectMessage(message);
    Dialogs->ExpectModal("TfrmZRAImports", [&](platform::Form& f) {
      auto& review = static_cast<TfrmZRAImports&>(f);
      review.show();
      // Copied out while the form is open, since the caller needs the values after it has closed.
      // The GUID stays empty if the review has no fetch to show.
      seen.Guid = review.Fetch() ? review.Fetch()->Guid : QString();
      seen.Rows = review.ImportList.RecordCount();
      for (const zra::RImportTask& t : review.Tasks()) seen.Tasks << t.Display;
      review.hide();
      opened = true;
      return platform::mrClose;
    });
    zra::ZambiaZRAImportedItems1Click();
    // The click may return before the answer is stored, so this waits until the review's handler
    // has run to its end.
    EXPECT_TRUE(WaitFor([&] { return opened; }));
    return seen;
  }
  QStringList RecordFiles() {
    return QDir(Home.Folder() + "temp").entryList({"ZRA_Imported_*.csv"}, QDir::Files, QDir::Name);
  }

  // The review on the newest fetch, task `task` chosen.
  std::unique_ptr<TfrmZRAImports> Review(int task = 0) {
    auto review = std::make_unique<TfrmZRAImports>();
    // Files the form wants to show are noted in Shown instead of being opened.
    review->ShowFile = [this](const QString& f) { Shown << f; };
    review->show();
    // A negative task leaves the choice open, for the tests of a review without a task.
    if (task >= 0) review->ChooseTask(task);
    return review;
  }
  // Gives the first match, or -1 if the product is not linked. Sugar has two rows, one for each
  // item code, and only the first would be found.
  int Row(const TfrmZRAImports& r, const QString& product) {
    for (int i = 0; i < r.Linked().size(); ++i)
      if (r.Linked()[i].ProductName == product) return i;
    return -1;
  }

  QStringList Shown;
  int fRow = 100;
};

TEST_F(ZRAImportsTest, EachFetchIsANewSetAndTheReviewShowsTheNewest) {
  // The record file is named after the current time, so each fetch of this test gets a time of its
  // own: 10:00, 10:05 and 10:09.
  platform::Clock::SetFixed(QDateTime(QDate(2026, 12, 1), QTime(10, 0, 0)));
  const RReview first = Fetch(FakeZraService::List("itemList", Declaration()));
  EXPECT_EQ(first.Rows, 7);
  // The chosen start goes out as year to second without separators: 1 November 2026, 06:30:00.
  EXPECT_EQ(Service.RequestsTo(kSelectPath).last().Json()["lastReqDt"].toString(), "20261101063000");
  // One GUID and one time for the whole fetch.
  EXPECT_EQ(Scalar("select count(distinct ZRI_GUID) || '/' || count(distinct ZRI_CREATED) from ZRA_IMPORTS").toString(),
            "1/1");
  {
    QSqlQuery q = Sql("select ZRI_ITEMNM, ZRI_QTY, ZRI_NETWT, ZRI_SPPLRN, ZRI_ACCEPT from ZRA_IMPORTS "
                      "where ZRI_ITEMSEQ = 2 and ZRI_TASKCD = 'T1'");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "Cooking Oil, 2L");
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 2.5);
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 100);
    EXPECT_EQ(q.value(3).toString(), "Rand Mills");
    // An item has no decision until somebody makes one: null, neither yes nor no.
    EXPECT_TRUE(q.value(4).isNull());
  }
  // Two blanks before "Date:".
  EXPECT_EQ(first.Tasks, (QStringList{"Task: T1  Date: 20261130", "Task: T2  Date: 20261130"}));
  const QList<platform::CsvRecord> record =
      platform::ReadCsvFile(Home.Folder() + "temp/" + zra::ImportFileName(platform::Clock::Now()));
  // The header line and seven items.
  ASSERT_EQ(record.size(), 8);
  EXPECT_EQ(record[0].Raw, "PRODUCTNAME,QUANTITY,ITEMCODE,COUNTED");
  // Record 0 is the header, so record 2 is the second item. Its comma did not split the name; item
  // code and count are left blank.
  EXPECT_EQ(record[2].Fields, (QStringList{"Cooking Oil, 2L", "2.5", "", ""}));

  // The same declarations again: a second set under a new GUID, and the review shows only it.
  platform::Clock::SetFixed(QDateTime(QDate(2026, 12, 1), QTime(10, 5, 0)));
  const RReview second = Fetch(FakeZraService::List("itemList", Declaration()));
  EXPECT_NE(second.Guid, first.Guid);
  EXPECT_EQ(second.Rows, 7);
  // The first set of seven is kept next to the second.
  EXPECT_EQ(Scalar("select count(*) from ZRA_IMPORTS").toInt(), 14);

  // A fetch with no items: a record of its header line, and the review on the earlier set.
  platform::Clock::SetFixed(QDateTime(QDate(2026, 12, 1), QTime(10, 9, 0)));
  const RReview empty = Fetch(FakeZraService::List("itemList", {}));
  EXPECT_EQ(empty.Guid, second.Guid);
  EXPECT_EQ(empty.Rows, 7);
  const QList<platform::CsvRecord> header =
      platform::ReadCsvFile(Home.Folder() + "temp/" + zra::ImportFileName(platform::Clock::Now()));
  ASSERT_EQ(header.size(), 1);
  // The empty fetch wrote its file too.
  EXPECT_EQ(RecordFiles().size(), 3);
}

TEST_F(ZRAImportsTest, AFetchThatFailsOrIsRefusedStoresNothingAndTheReviewStillOpens) {
  // A good fetch comes first, so there is an earlier set for the review to fall back on.
  const RReview first = Fetch(FakeZraService::List("itemList", Declaration()));
  const struct {
    const char* what;
    FakeZraService::Reply reply;
    const char* message;  // shown by the fetch, else none
  } cases[] = {
      {"the service refuses", FakeZraService::Fail("910", "Request parameter error"), nullptr},
      {"no answer", FakeZraService::Reply{503, "busy", 0, false}, nullptr},
      // The third item cannot be stored: the rows stored before it go too.
      {"a name longer than its column",
       FakeZraService::List("itemList", {Item("T9", "Flour", 1, 1), Item("T9", "Salt", 2, 2),
                                         Item("T9", QString(151, 'R'), 3, 3)}),
       "The imported items could not be stored: "},
      {"a quantity that is no number",
       FakeZraService::List("itemList", {Item("T9", "Flour", 1, 1), Item("T9", "Salt", 2, 2), Item("T9", "Rice", "3 bags", 3)}),
       "ZRI_QTY of item 3 (Rice) is no number: \"3 bags\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A refusal by the service or a missing answer shows no message from the fetch; only a set
    // that could not be stored does.
    const RReview seen = Fetch(c.reply, c.message);
    EXPECT_EQ(seen.Guid, first.Guid);
    // Still the seven rows of the first fetch. In the last two cases the items before the bad one
    // were good, so a partly stored set would raise the count.
    EXPECT_EQ(Scalar("select count(*) from ZRA_IMPORTS").toInt(), 7);
  }
}

TEST_F(ZRAImportsTest, ACancelledPeriodSendsNothing) {
  // Only the period dialog is scripted, as the review is not expected after a cancel.
  Dialogs->ExpectModal("TSelectDateForm", [](platform::Form&) { return platform::mrCancel; });
  zra::ZambiaZRAImportedItems1Click();
  // A fetch must not stay marked as running when none was started.
  EXPECT_FALSE(zra::ImportFetchRunning());
  EXPECT_TRUE(Service.RequestsTo(kSelectPath).isEmpty());
}

TEST_F(ZRAImportsTest, ItemsLinkByNameInAnyLetterCaseOncePerItemCode) {
  Fetch(FakeZraService::List("itemList", Declaration()));
  auto review = Review(0);
  QStringList linked;
  // The four matching items give five rows, because Sugar has two item codes. The name is the
  // product's own: the declared "MAIZE MEAL 10KG" appears as "Maize Meal 10kg".
  for (const zra::RLinkedItem& l : review->Linked()) linked << l.ProductName + "=" + l.Barcode;
  // Salt has no item code and Rice no product.
  EXPECT_EQ(linked, (QStringList{"Maize Meal 10kg=ZM0001", "Cooking Oil, 2L=ZM0002", "Sugar=ZM0003A",
                                 "Sugar=ZM0003B", "Flour=ZM0005"}));
  EXPECT_EQ(review->LinkedItems.RecordCount(), 5);
  // Choosing the task filters the import list on it; the item name box narrows it further, and the
  // linked items stay as they are.
  EXPECT_EQ(review->edtTaskCode->text(), "T1");
  EXPECT_EQ(review->ImportList.RecordCount(), 6);
  // The item name box filters on the name alone, in any letter case.
  review->edtProductName->setText("flo");
  // Flour of T1 and Flour of T2: the name filter takes the place of the task filter.
  EXPECT_EQ(review->ImportList.RecordCount(), 2);
  EXPECT_EQ(review->Linked().size(), 5);
  review->edtProductName->clear();
  // Clearing the box shows all seven items, not the six of the chosen task.
  EXPECT_EQ(review->ImportList.RecordCount(), 7);
  review->ChooseTask(1);
  // Choosing a task builds the linked items anew, so nothing of T1 is left.
  ASSERT_EQ(review->Linked().size(), 1);
  EXPECT_EQ(review->Linked()[0].ProductName, "Flour");
}

TEST_F(ZRAImportsTest, TheButtonsStopWithTheirReasons) {
  Fetch(FakeZraService::List("itemList", Declaration()));
  const struct {
    const char* what;
    bool active;
    int task;            // -1: none chosen
    bool decideAll;
    const char* message;  // nullptr: nothing shown at all
  } cases[] = {
      {"link off", false, 0, true, nullptr},
      {"no task", true, -1, true, "Please select import"},
      {"a linked item undecided", true, 0, false, "Please set all accept flags"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Form->ZAR_Active = c.active;
    auto review = Review(c.task);
    if (c.decideAll && c.task >= 0) review->Acceptall1Click();
    else if (c.task >= 0) {
      // Everything is accepted first and one decision then taken back, so a single open item has
      // to be enough to stop both buttons.
      review->Acceptall1Click();
      review->SetCurrentLinkedRow(Row(*review, "Flour"));
      zra::SetImportDecision({review->Linked()[Row(*review, "Flour")].ZriId}, QString());
      // The decision was cleared in the table, behind the form's back; choosing the task again
      // makes the form read it.
      review->ChooseTask(c.task);
    }
    // The list of shown dialogs grows over all cases, so each one counts from here.
    const qsizetype shown = Dialogs->ShownDialogs().size();
    if (c.message) Dialogs->ExpectMessage(c.message);
    review->Button1Click();
    // Scripted a second time because each expectation serves one dialog, and both buttons must
    // give the reason.
    if (c.message) Dialogs->ExpectMessage(c.message);
    review->btnUpdateQtyClick();
    // Closes the task list in case a button opened it, so that it does not stay open into the next
    // case.
    review->cbImports->hidePopup();
    EXPECT_EQ(Dialogs->ShownDialogs().size() - shown, c.message ? 2u : 0u);
    EXPECT_TRUE(Service.RequestsTo(kUpdatePath).isEmpty());
    EXPECT_TRUE(Shown.isEmpty());
    review->close();
  }
}

TEST_F(ZRAImportsTest, TheDecisionsAreReportedAndOnlyAcceptedQuantitiesGoIntoStock) {
  Fetch(FakeZraService::List("itemList", Declaration()));
  auto review = Review(0);
  review->Acceptall1Click();
  review->SetCurrentLinkedRow(Row(*review, "Flour"));
  review->Reject1Click();
  // Maize Meal, Cooking Oil and Sugar. Sugar's two linked rows stand for one import row.
  EXPECT_EQ(Scalar("select count(*) from ZRA_IMPORTS where ZRI_ACCEPT = 'yes'").toInt(), 3);
  EXPECT_EQ(Scalar("select ZRI_ACCEPT from ZRA_IMPORTS where ZRI_TASKCD = 'T1' and ZRI_ITEMNM = 'Flour'").toString(), "no");
  // Stays disabled until the service has accepted the decisions.
  EXPECT_FALSE(review->btnUpdateQty->isEnabled());

  bool asked = false;
  // Scripted in the order they appear: the first follows the accepted update, the second asks
  // whether to add to the stock, the third comes as the work starts.
  Dialogs->ExpectMessage("Update completed. Would you like to import qty into your system?", platform::mrYes);
  Dialogs->ExpectMessage("Add imported qty to current in stock value?", platform::mrYes);
  Dialogs->ExpectMessage("Update will run in background. You may close this window");
  review->Button1Click();
  ASSERT_TRUE(WaitFor([&] { return asked = Dialogs->Pending() == 0; }));
  EXPECT_TRUE(asked);

  const QList<FakeZraService::Request> updates = Service.RequestsTo(kUpdatePath);
  // All lines of the task travel in a single request.
  ASSERT_EQ(updates.size(), 1);
  const QJsonObject doc = updates[0].Json();
  EXPECT_EQ(doc["taskCd"].toString(), "T1");
  EXPECT_EQ(doc["dclDe"].toString(), "20261130");
  QStringList sent;
  for (const QJsonValue& v : doc["importItemList"].toArray()) {
    const QJsonObject o = v.toObject();
    sent << QString("%1 %2 %3 %4").arg(o["itemSeq"].toInt()).arg(o["itemCd"].toString(), o["imptItemSttsCd"].toString(),
                                                                  o["itemClsCd"].toString());
  }
  // Accepted lines carry status 3 and the rejected Flour 4. Sugar is sent once for each item code,
  // both times under its sequence number 3.
  EXPECT_EQ(sent, (QStringList{"1 ZM0001 3 50102518", "2 ZM0002 3 50102518", "3 ZM0003A 3 50102518",
                               "3 ZM0003B 3 50102518", "4 ZM0005 4 50102518"}));

  // The quantity file holds the accepted items once each, the name with a comma quoted.
  ASSERT_EQ(Shown.size(), 1);
  const QList<platform::CsvRecord> file = platform::ReadCsvFile(Shown[0]);
  QList<QStringList> lines;
  for (const platform::CsvRecord& r : file) lines << r.Fields;
  // Sugar stands here once although it is linked twice, so its 6 cannot be added twice. Flour was
  // rejected and is missing.
  EXPECT_EQ(lines, (QList<QStringList>{{"PRODUCTNAME", "QUANTITY", "ITEMCODE", "COUNTED"},
                                       {"Maize Meal 10kg", "12", "", ""},
                                       {"Cooking Oil, 2L", "2.5", "", ""},
                                       {"Sugar", "6", "", ""}}));
  // Each accepted quantity is added to the starting one: 5 + 12 = 17, 1 + 2.5 = 3.5 and 0 + 6 = 6.
  EXPECT_DOUBLE_EQ(Quantity(1), 17);
  EXPECT_DOUBLE_EQ(Quantity(2), 3.5);
  EXPECT_DOUBLE_EQ(Quantity(3), 6);
  EXPECT_DOUBLE_EQ(Quantity(5), 7);  // rejected
  EXPECT_EQ(Scalar("select COLOUR from PRODUCT where PRODUCTID = 1").toString(), "imported");
  // Disabled again after the import, so the same quantities cannot be added a second time from
  // this button.
  EXPECT_FALSE(review->btnUpdateQty->isEnabled());

  // The sheet is reported from the main form's timer as imported goods.
  const int sheet = Form->gZRA_STID_Temp;
  ASSERT_GT(sheet, 0);
  EXPECT_EQ(Scalar("select STOCKTAKE_TYPE || '/' || PROCESS_STATUS from STOCKTAKES where STOCKTAKEID = ?", {sheet})
                .toString(),
            "qtyUpdate/Complete");
  ASSERT_TRUE(WaitFor([&] { return !Service.RequestsTo(kMovementPath).isEmpty(); }));
  const QJsonObject movement = Service.RequestsTo(kMovementPath)[0].Json();
  EXPECT_EQ(movement["sarTyCd"].toString(), "01");
  QStringList reported;
  for (const QJsonValue& v : movement["itemList"].toArray())
    reported << v.toObject()["itemCd"].toString() + " " + v.toObject()["qty"].toVariant().toString();
  // Sorted, so the test does not depend on the order in which the items are sent.
  reported.sort();
  // The imported amounts are reported, 12 and not the new stock of 17, and Sugar goes out under
  // the first of its two codes only.
  EXPECT_EQ(reported, (QStringList{"ZM0001 12", "ZM0002 2.5", "ZM0003A 6"}));
}

TEST_F(ZRAImportsTest, ARefusedUpdateKeepsTheDecisionsAndTheImportDisabled) {
  Fetch(FakeZraService::List("itemList", Declaration()));
  Service.SetReply(kUpdatePath, FakeZraService::Fail("921", "Task not found"));
  auto review = Review(0);
  review->Acceptall1Click();
  // The service's own reason follows the prefix.
  Dialogs->ExpectMessage("Import Update: Task not found");
  review->Button1Click();
  ASSERT_TRUE(WaitFor([&] { return Dialogs->Pending() == 0; }));
  EXPECT_FALSE(review->btnUpdateQty->isEnabled());
  // The update can be tried again, while the import of quantities stays closed because the service
  // has not taken the decisions.
  EXPECT_TRUE(review->Button1->isEnabled());
  // Sugar's one item is linked twice.
  EXPECT_EQ(Scalar("select count(*) from ZRA_IMPORTS where ZRI_ACCEPT = 'yes'").toInt(), 4);
  // The starting stock, without the 12 that were declared.
  EXPECT_DOUBLE_EQ(Quantity(1), 5);
}

TEST_F(ZRAImportsTest, ExportOffersASaveOnlyForAList) {
  {
    auto review = Review(-1);  // an empty store: no fetch yet
    Dialogs->ExpectMessage("No rows are selected to export");
    review->Button3Click();
    EXPECT_EQ(Dialogs->ShownDialogs().size(), 1u) << "no save dialog";
  }
  Fetch(FakeZraService::List("itemList", Declaration()));
  auto review = Review(-1);
  const QString path = Home.Folder() + "ImportList.CSV";
  Dialogs->ExpectSaveFile(path);
  review->Button3Click();
  // The last dialog is the one for saving, and it proposes this file name.
  ASSERT_EQ(Dialogs->ShownDialogs().back().proposed, "ImportList.CSV");
  const QList<platform::CsvRecord> saved = platform::ReadCsvFile(path);
  EXPECT_EQ(saved[0].Fields.value(0), "Imports");
  // Seven items, the title line checked above and at least one line more.
  EXPECT_GE(saved.size(), 9);
}

TEST_F(ZRAImportsTest, TheReviewFitsTheTillDisplays) {
  Fetch(FakeZraService::List("itemList", Declaration()));
  auto review = Review(0);
  // One rejected item among accepted ones, so that both states are on the form when it is
  // measured.
  review->Acceptall1Click();
  review->SetCurrentLinkedRow(Row(*review, "Flour"));
  review->Reject1Click();
  testsupport::ShowOnEveryDisplay(*review, QSize(1000, 640), "ZRAImports");
}

TEST_F(ZRAImportsTest, ALostServerStoresNoDecisionAndTheRetryStoresThemAll) {
  Fetch(FakeZraService::List("itemList", Declaration()));
  // The store moves to a server of its own, which can be stopped without touching the one other
  // tests use.
  const std::unique_ptr<testsupport::PrivateFirebird> server = MoveToPrivateServer();
  auto review = Review(0);
  server->Kill();
  Dialogs->ExpectMessage(QString("The decision was not stored: ") + kLostLinkMessage);
  review->Acceptall1Click();
  // The form must not show a decision that the table does not hold.
  EXPECT_TRUE(review->Linked()[0].Accept.isEmpty());
  server->Restart();
  // The same form is used again without being reopened, so the lost connection has to be renewed
  // on the way.
  review->Acceptall1Click();
  // Maize Meal, Cooking Oil, Sugar and Flour of T1, all stored by the one retry.
  EXPECT_EQ(Scalar("select count(*) from ZRA_IMPORTS where ZRI_ACCEPT = 'yes'").toInt(), 4);
  EXPECT_EQ(review->Linked()[0].Accept, "yes");
}

// Repeats the fixture with the store reached through the server, to show that fetching and
// deciding work over that route as well.
class ZRAImportsServerTest : public ZRAImportsTest {
protected:
  bool ThroughServer() const override { return true; }
};

TEST_F(ZRAImportsServerTest, AFetchAndItsDecisionsThroughTheServer) {
  const RReview seen = Fetch(FakeZraService::List("itemList", Declaration()));
  EXPECT_EQ(seen.Rows, 7);
  auto review = Review(0);
  review->Acceptall1Click();
  // Four of the seven rows: Salt and Rice are not linked, and T2 was not the chosen task.
  EXPECT_EQ(Scalar("select count(*) from ZRA_IMPORTS where ZRI_ACCEPT = 'yes'").toInt(), 4);
}

}  // namespace
