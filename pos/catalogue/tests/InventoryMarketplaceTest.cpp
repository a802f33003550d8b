// The inventory's Caselot marketplace commands on a real store: the records of the selected products for
// each update and the day's changes sent at close, against a recording sender and, for the close, through
// the main form's senders to the marketplace on loopback; the marketplace product file turned into the
// import template (byte for byte) and imported; and the force-delete import's right and question.
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "pos/analysis/ProductImport.h"
#include "pos/catalogue/CaselotImportFile.h"
#include "pos/catalogue/MarketplaceUpdates.h"
#include "pos/catalogue/ViewPUnit.h"
#include "pos/catalogue/tests/InventoryScreenTest.h"
#include "pos/core/tests/BackOfficeFixture.h"
#include "pos/orders/CaselotNotification.h"
#include "testsupport/FakeServerMethodPeer.h"
#include "testsupport/FakeZraService.h"

namespace {

using backoffice::kHolder;
using backoffice::kNobody;

// The clock is held at this moment, and the stamps in the tests of the day's changes are all
// worked out from its date.
const QDateTime kNow(QDate(2026, 3, 5), QTime(10, 30));
const char kNotActive[] = "Caselot is not active - update status via program options";
const char kNothingToSend[] = "Nothing to send. Please ensure item Codes/SKU are set";
const char kSendAll[] = "Send all the changes to caselot?";

// One record as the sender got it: sender, request, SKU, QTY, Price, Status.
QString Sent(int sender, const QString& request, const RProductRecord& r) {
  // Fields that a request does not fill stay as empty places, so
  // "0|Update_Product_Stock|APL-1|3||" also proves that no price or status was sent along.
  return QStringList{QString::number(sender), request, r.SKU, r.QTY, r.Price, r.Status}.join('|');
}

// A recording sender takes the place of the real one: Records gets one line per product and Sends
// counts the calls, so a test can tell one batch of two products from two batches of one. The form
// is made by Shown() or by the test itself, after the store is filled and the clock is set.
class InventoryMarketplaceTest : public backoffice::BackOfficeTest {
protected:
  void SetUp() override {
    BackOfficeTest::SetUp();
    if (ThroughServer()) Server = MoveToPrivateServer();
    platform::Clock::SetFixed(kNow);
    Form->The_UserID = kHolder;
    Form->fCaseLotActive = true;
    // MarketplaceSender is static and this lambda keeps a pointer to the running test object, so
    // TearDown() has to empty it before that object goes.
    TViewPForm::MarketplaceSender = [this](int sender, const QString& request, const TProductArray& products) {
      for (const RProductRecord& r : products) Records << Sent(sender, request, r);
      ++Sends;
    };
    // Apple coded, on special; Banana without a code; Cherry with a barcode only.
    Product(1, "Apple", 3, "10", "8");
    Product(2, "Banana", 7, "4.5");
    Product(3, "Cherry", 5.5, "12.5");
    Code(1, "Bar C", "600100");
    Code(1, "Stock C", "APL-1");
    Code(3, "Bar C", "600300");
    Commit();
  }
  // The sender is emptied first, then the form is destroyed once its totals have ended. The clock
  // is set free again because it is shared by the whole process and later tests would otherwise
  // inherit the fixed time.
  void TearDown() override {
    TViewPForm::MarketplaceSender = nullptr;
    if (Inventory) {
      inventorytest::WaitTotals(*Inventory);
      Inventory.reset();
    }
    platform::Clock::Reset();
    BackOfficeTest::TearDown();
  }
  virtual bool ThroughServer() const { return false; }
  // A special price of "0" is the default, which leaves Apple, with 8 against a retail price of
  // 10, as the product that shows which of the two prices is sent. The quantity goes to both
  // quantity columns.
  void Product(int id, const QString& name, double qty, const QString& retail, const QString& special = "0") {
    ExecSql(Sql(),
            "insert into PRODUCT (PRODUCTID, PRODUCTNAME, CATEGORIE, RETAILPRICE, SPECIALPRICE, COSTPRICE, VATINC, "
            "QUANTITY, QUANTITYTOTAL, UNIT) values (?, ?, 'FRUIT', ?, ?, 1, 'yes', ?, ?, 'unit')",
            {id, name, retail, special, qty, qty});
  }
  void Code(int id, const QString& type, const QString& code) {
    ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (-1, ?, ?, ?)", {id, type, code});
  }
  // Makes a new form each time and waits for its first totals, so a test starts on a form at rest.
  // A test that calls it in a loop waits for the totals and drops the old form first.
  TViewPForm& Shown() {
    Inventory = std::make_unique<TViewPForm>();
    Inventory->resize(1024, 740);
    Inventory->show();
    QApplication::processEvents();
    inventorytest::WaitTotals(*Inventory);
    return *Inventory;
  }
  // The entry of the grid's pop-up menu of that name (the menu is made when first asked for).
  QAction* PopupAction(const QString& name) {
    // The request signal is emitted by hand, as a right click would do, and the menu is hidden at
    // once so that it does not stay open over the form. The entry is found by its object name; an
    // unknown name gives null.
    emit Inventory->DBGrid1->customContextMenuRequested(QPoint(5, 5));
    Inventory->PopupMenu1->hide();
    return Inventory->PopupMenu1->findChild<QAction*>(name);
  }
  QAction* MenuAction(const QString& name) { return Inventory->MainMenu->findChild<QAction*>(name); }
  QStringList ProductNames() {
    QStringList names;
    QSqlQuery q = ExecSql(Sql(), "select PRODUCTNAME from PRODUCT order by PRODUCTNAME");
    while (q.next()) names << q.value(0).toString();
    return names;
  }

  std::unique_ptr<TViewPForm> Inventory;
  std::unique_ptr<testsupport::PrivateFirebird> Server;
  QStringList Records;
  int Sends = 0;
};

// ---- updates of the selected products ----

struct RUpdateCase {
  const char* Name;
  const char* Action;
  QStringList Records;
};
// googletest finds this function by its name and uses it to show a case by its name in failure
// messages.
void PrintTo(const RUpdateCase& c, std::ostream* os) { *os << c.Name; }

// The base fixture is an ordinary test class, so the parameter is added through WithParamInterface
// instead of TestWithParam.
class SelectedUpdateTest : public InventoryMarketplaceTest, public ::testing::WithParamInterface<RUpdateCase> {};

// Apple goes by its stock code before its barcode; Banana has no code and is left out.
const RUpdateCase kUpdateCases[] = {
    {"UpdateQty", "UpdateQty1", {"0|Update_Product_Stock|APL-1|3||", "0|Update_Product_Stock|600300|5.5||"}},
    // The retail price, not Apple's special price.
    {"UpdatePrice", "UpdatePrice1", {"0|Update_Product_Price|APL-1||10|", "0|Update_Product_Price|600300||12.5|"}},
    {"SetActive", "SetActive1",
     {"0|Update_Product_Variantstatus|APL-1|||1", "0|Update_Product_Variantstatus|600300|||1"}},
    {"SetNotActive", "SetNotActive1",
     {"0|Update_Product_Variantstatus|APL-1|||0", "0|Update_Product_Variantstatus|600300|||0"}},
};

TEST_P(SelectedUpdateTest, Case) {
  const RUpdateCase& c = GetParam();
  Shown();
  inventorytest::Select(*Inventory, {1, 2, 3});
  QAction* a = PopupAction(c.Action);
  ASSERT_NE(a, nullptr) << c.Action;
  testsupport::ScopedDialogs dialogs;
  // All four commands ask this same question, whatever they update. The count is of the selected
  // rows, so it says 3 although Banana has no code and only two records follow.
  dialogs->ExpectMessage("Update caselot products Stock Levels? Products selected: 3", platform::mrYes);
  a->trigger();
  // Both records must travel in one call to the sender.
  EXPECT_EQ(Sends, 1);
  EXPECT_EQ(Records, c.Records);
}

// The case name becomes the end of the test's name, as in "Case/UpdateQty". googletest accepts
// only letters, digits and underscores there, and each name once.
INSTANTIATE_TEST_SUITE_P(Inventory, SelectedUpdateTest, ::testing::ValuesIn(kUpdateCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// One form serves all the cases, and Sends is never set back because it must stay 0 throughout.
// With the link off the refusal is the only message, so that check comes ahead of the question.
TEST_F(InventoryMarketplaceTest, AnUpdateThatCannotGoSaysWhyAndSendsNothing) {
  struct Case {
    const char* Name;
    bool Active;
    QList<int> Selected;
    QStringList Dialogs;  // the texts in order; the question is answered by `Answer`
    int Answer;
  };
  const QString question = "Update caselot products Stock Levels? Products selected: ";
  const Case cases[] = {
      {"link off", false, {1, 3}, {kNotActive}, platform::mrOk},
      {"no selection", true, {}, {"Select one or more products by holding the \"Ctrl\" button\n and using the mouse."},
       platform::mrOk},
      {"answered No", true, {1, 3}, {question + "2"}, platform::mrNo},
      {"no coded product", true, {2}, {question + "1", kNothingToSend}, platform::mrYes},
  };
  Shown();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Form->fCaseLotActive = c.Active;
    if (c.Selected.isEmpty())
      Inventory->DBGrid1->selectionModel()->clearSelection();
    else
      inventorytest::Select(*Inventory, c.Selected);
    testsupport::ScopedDialogs dialogs;
    // Only the question takes the answer of the case; the plain messages are closed with Ok. In
    // the last case the question is answered Yes, and Banana's missing code is what leads to the
    // second message.
    for (const QString& text : c.Dialogs)
      dialogs->ExpectMessage(text, text.startsWith(question) ? c.Answer : platform::mrOk);
    Inventory->UpdateQty1Click();
    // Comparing the whole list of messages also catches one too many, for example a question asked
    // while the link is off.
    EXPECT_EQ(dialogs->Messages(), c.Dialogs);
    EXPECT_EQ(Sends, 0);
  }
}

// ---- the day's changes at close ----

class TodaysChangesTest : public InventoryMarketplaceTest {
protected:
  // The stamps sit on the edges of the day: Cherry at 00:00:00 belongs to it, product 4 one second
  // before midnight of the day before does not, nor does product 5 at 00:00:00 of the next day.
  void SetUp() override {
    InventoryMarketplaceTest::SetUp();
    // Apple: a price update and a group change today. Cherry: a stock change today. Banana (no code):
    // today. Products 4 and 5 (coded) changed just outside today.
    Stamp(1, "STOCKDATE", QDateTime(kNow.date(), QTime(9, 0)));
    // Apple carries both stamps of the same day. A read that simply joined the matches of the two
    // columns would return it twice.
    Stamp(1, "LOGDATE", QDateTime(kNow.date(), QTime(9, 5)));
    Stamp(3, "LOGDATE", QDateTime(kNow.date(), QTime(0, 0)));
    Stamp(2, "STOCKDATE", QDateTime(kNow.date(), QTime(10, 0)));
    Product(4, "Date", 1, "2");
    Code(4, "Bar C", "600400");
    Stamp(4, "LOGDATE", QDateTime(kNow.date().addDays(-1), QTime(23, 59, 59)));
    Product(5, "Elder", 1, "2");
    Code(5, "Bar C", "600500");
    Stamp(5, "STOCKDATE", QDateTime(kNow.date().addDays(1), QTime(0, 0)));
    Commit();
  }
  // A column name cannot be bound as a parameter, so it is put into the text; the callers pass
  // literals. The time and the id are bound.
  void Stamp(int id, const char* column, const QDateTime& at) {
    ExecSql(Sql(), QString("update PRODUCT set %1 = ? where PRODUCTID = ?").arg(column), {at, id});
  }
};

// The form is never shown, as the command needs neither the grid nor a selection. Sender 0 gets
// the stock batch and sender 1 the price batch, in that order. Banana was changed today too, but
// has no code to send.
TEST_F(TodaysChangesTest, EachProductChangedTodayGoesOnceInEachBatch) {
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage(kSendAll, platform::mrYes);
  TViewPForm inventory;
  inventory.SendTodaysChangesToMarketplace();
  EXPECT_EQ(Sends, 2);
  EXPECT_EQ(Records, (QStringList{"0|Update_Product_Stock|APL-1|3||", "0|Update_Product_Stock|600300|5.5||",
                                  "1|Update_Product_Price|APL-1||10|", "1|Update_Product_Price|600300||12.5|"}));
}

// The read runs on a connection of its own: through the loopback server as well.
class TodaysChangesServerTest : public TodaysChangesTest {
protected:
  bool ThroughServer() const override { return true; }
};

// Same stamps and same expected records as in the test above; what changes is that the store is
// reached through the private server.
TEST_F(TodaysChangesServerTest, EachProductChangedTodayGoesOnceInEachBatch) {
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage(kSendAll, platform::mrYes);
  TViewPForm inventory;
  inventory.SendTodaysChangesToMarketplace();
  EXPECT_EQ(Records, (QStringList{"0|Update_Product_Stock|APL-1|3||", "0|Update_Product_Stock|600300|5.5||",
                                  "1|Update_Product_Price|APL-1||10|", "1|Update_Product_Price|600300||12.5|"}));
}

// With either switch off, closing must ask nothing. With both on the question comes, and Yes gives
// two sends, one for stock and one for prices.
TEST_F(TodaysChangesTest, ClosingTheScreenAsksOnlyWithBothSwitchesOn) {
  struct Case {
    const char* Name;
    bool Active, InventoryUpdate;
    int Answer;  // 0: nothing asked
    int Sends;
  };
  const Case cases[] = {
      {"fourth setting off", true, false, 0, 0},
      {"link off", false, true, 0, 0},
      {"answered No", true, true, platform::mrNo, 0},
      {"answered Yes", true, true, platform::mrYes, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // The four cases share one test object, so the counter starts again for each, and each gets a
    // form of its own because closing it is the action under test.
    Sends = 0;
    Form->fCaseLotActive = c.Active;
    Form->fCaseInventoryUpdate = c.InventoryUpdate;
    Shown();
    testsupport::ScopedDialogs dialogs;
    if (c.Answer) dialogs->ExpectMessage(kSendAll, c.Answer);
    Inventory->close();
    EXPECT_EQ(Sends, c.Sends);
    // Closing only hides the form from the user; its totals may still be running, so they are
    // waited for before it is destroyed.
    inventorytest::WaitTotals(*Inventory);
    Inventory.reset();
  }
}

// Through the main form's two senders to the marketplace on loopback: both batches go out.
TEST_F(TodaysChangesTest, TheBatchesReachTheMarketplace) {
  // Declared before the service, which keeps a pointer to the certificates, and therefore
  // destroyed after it.
  testsupport::TestCertificates certificates;
  testsupport::FakeZraService service(&certificates);
  const QString seller = "/quelto/rest/VoskAPI/ws/rest/v1/mscanner/seller";
  // The settings point the senders at the port the service is listening on, which is known only
  // now, and name the file with the test's own certificate authority so that the https connection
  // is accepted.
  Home.WriteFile("files/settings.ini", QString("[Caselot]\nURL=https://localhost:%1/quelto/rest/VoskAPI\nUser=mu\n"
                                               "Password=mp\ncafile=%2\n")
                                           .arg(service.Port())
                                           .arg(certificates.CaFile()));
  service.SetReply(seller + "/product/stock", {200, "<stocked/>"});
  service.SetReply(seller + "/product/price", {200, "<priced/>"});
  struct TScreen : TCaselotNotificationStandIn {
    void Show() override { ++Shown; }
    int Shown = 0;
  };
  // The counting screen is shared with the main form, so the test can still read how often it was
  // shown after the replies have come in.
  auto screen = std::make_shared<TScreen>();
  Form->SetCaselotNotification(screen);
  // Takes away the recorder set in SetUp(), so that the form hands its batches to the main form's
  // senders.
  TViewPForm::MarketplaceSender = nullptr;
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage(kSendAll, platform::mrYes);
    // The form is gone at the end of this block while the requests may still be under way; the
    // waiting below looks at the main form alone.
    TViewPForm inventory;
    inventory.SendTodaysChangesToMarketplace();
  }
  QElapsedTimer t;
  t.start();
  // Senders 3 and 4 are finished when neither their running flags nor their threads are left.
  // Events have to be processed meanwhile so that the threads' results reach the main form; the
  // limit of 20 seconds turns a hang into failing checks.
  while ((Form->fCaseLotIsRunning3 || Form->fCaseLotIsRunning4 || Form->fCaselotThread3 || Form->fCaselotThread4) &&
         t.elapsed() < 20000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  // If there is not exactly one request to the path, the result is a text such as "2 requests", in
  // which the expected XML cannot be found.
  const auto body = [&](const QString& path) {
    const auto requests = service.RequestsTo(seller + path);
    return requests.size() == 1 ? QString::fromUtf8(requests[0].Body) : QString("%1 requests").arg(requests.size());
  };
  EXPECT_TRUE(body("/product/stock").contains("<productSKU>APL-1</productSKU><stock>3</stock>"));
  EXPECT_TRUE(body("/product/stock").contains("<productSKU>600300</productSKU><stock>5.5</stock>"));
  EXPECT_TRUE(body("/product/price").contains("<productSKU>APL-1</productSKU><basePrice>10</basePrice>"));
  // 600100 is Apple's barcode. It must not appear, because the stock code APL-1 takes its place.
  EXPECT_FALSE(body("/product/price").contains("600100")) << body("/product/price").toStdString();
  EXPECT_EQ(screen->Shown, 2) << "each reply is shown";
  // One log row for each of the two batches.
  EXPECT_EQ(Scalar("select count(*) from INTEGRATION_LOG where INL_NAME = 'caselot' and INL_JOB_NAME = 'update product'")
                .toInt(),
            2);
}

// The count checks that both date columns have an index in the store. The lists then show the
// day's limits: products 1 to 3 for the day itself, 5 for the next, and 4 in neither.
TEST_F(TodaysChangesTest, TheDaysChangesAreReadByTheirDay) {
  EXPECT_EQ(Scalar("select count(*) from RDB$INDICES where RDB$INDEX_NAME in ('I_PRODUCT_LOGDATE', "
                   "'I_PRODUCT_STOCKDATE')")
                .toInt(),
            2);
  QList<int> ids;
  for (const auto& p : inventory::ProductsChangedOn(Sql(), kNow.date())) ids << p.ProductID;
  // Banana is in this list although it is never sent: products without a code are left out later,
  // when the records are made.
  EXPECT_EQ(ids, (QList<int>{1, 2, 3}));
  ids.clear();
  for (const auto& p : inventory::ProductsChangedOn(Sql(), kNow.date().addDays(1))) ids << p.ProductID;
  EXPECT_EQ(ids, (QList<int>{5}));
}

// ---- the marketplace product file ----

const QByteArray kHeaderOut =
    "PRODUCT_NAME,INV_DESCRIPTION,UNIT,SOLD_QTY_UNIT,CONSIGNMENT,VAT_INC,COST_PRICE,RETAIL_PRICE,WHOLE_SALE,OTHER,RRP,"
    "QUANTITY,QUANTITY_VARIANCE,QTY_LOW_WARNING,QTY_LOW_INDICATOR,MAXDISCOUNT,MINMARKUP,BAR_CODE,STOCK_CODE,"
    "PART_NUMBER,COST_CODE,PRODUCT_GROUP,PRODUCT_CATEGORY,PRODUCT_SUB_CATEGORY,PRODUCT_MAKE,SUPPLIER,QTY_UPDATE_SKIP,"
    "NEW_PRODUCT_NAME,BOM,NOTE,PERBARCODE,LOCATION_1,LOC_QTY_1,SYSTEMID,OTHER2,CASESIZE,MIN_QTY,MAX_QTY,ORDER_QTY,"
    "MIN_AMOUNT,MAX_AMOUNT,SELLBY_DAYS,USEBY_DAYS,UPDATE_IMAGE_SKIP,IMAGE_PATH_URL\r\n";
// A template line from its name, description, price and code: the fixed runs around them, then the twelve
// empty columns the import needs after them.
QByteArray Out(const QByteArray& name, const QByteArray& description, const QByteArray& price,
               const QByteArray& code) {
  // The code goes under STOCK_CODE while BAR_CODE stays empty. QUANTITY is a fixed 0 with "yes"
  // under QTY_UPDATE_SKIP, so the stock figure of the marketplace file is not carried over.
  return name + "," + description + ",unit,no,no,yes,0," + price + ",0,0,,0,,no,0,0,0,," + code +
         ",,,MAIN,CASELOT,,,CASELOT,yes,,no,,no,," + QByteArray(12, ',') + "\r\n";
}
// Name and Variant together make the product name, SKU the stock code and Price the retail price.
// The tests find nothing of ID or Stock in the template.
const QByteArray kInHeader = "ID,Name,Variant,SKU,Price,Stock\r\n";

class CaselotFileTest : public InventoryMarketplaceTest {
protected:
  // The folder is made first because QFile does not create one. The file is closed when the
  // function returns, so the content is on disk before the caller uses the path. The check on
  // open() is an EXPECT, since ASSERT cannot be used in a function that returns a value.
  QString Input(const QByteArray& bytes, const QString& name = "in/caselot.csv") {
    QDir().mkpath(Home.Path("in"));
    QFile f(Home.Path(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return Home.Path(name);
  }
  // The marker text keeps a file that was never written apart from one that is empty.
  QByteArray Output() {
    QFile f(Home.Path(QString("in/") + inventory::kCaselotImportFileName));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no file>");
  }
  static std::string Text(const QByteArray& bytes) { return bytes.toStdString(); }
};

TEST_F(CaselotFileTest, TheTemplateIsWrittenByteForByte) {
  // With a 61st character added, the first part is cut to 60 before the second is joined to it, so
  // the name becomes 60 N and " Pack". The description keeps all 61.
  const QByteArray sixty(60, 'N');
  struct Case {
    const char* Name;
    QByteArray In;   // after the header
    QByteArray Out;  // after the header
  };
  // Beyond the plain copy, the cases fix small rules: blanks around a field are removed, so "
  // 12.50 " gives "12.50"; an empty second part leaves "Pear " with its blank in the name but
  // "Pear" in the description; and a name holding a comma is quoted again on the way out.
  const Case cases[] = {
      {"header only", "", ""},
      {"plain line", "7,Red Apple, Large ,APL-1, 12.50 ,4\r\n", Out("Red Apple Large", "Red Apple Large", "12.50", "APL-1")},
      {"61 characters cut in the name only", "8," + sixty + "X,Pack,SKU8,3,1\r\n",
       Out(sixty + " Pack", sixty + "X Pack", "3", "SKU8")},
      {"empty second part", "9,Pear,,P9,2,1\n", Out("Pear ", "Pear", "2", "P9")},
      {"quoted name with a comma", "10,\"Nuts, salted\",500g,N10,7,1\r\n",
       Out("\"Nuts, salted 500g\"", "\"Nuts, salted 500g\"", "7", "N10")},
      {"UTF-8 with its mark", "\xEF\xBB\xBF", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // The mark has to be the very first bytes of the file, ahead of the header, so this case
    // builds its input and its expected line here instead of in the table.
    const bool bom = c.In.startsWith("\xEF\xBB\xBF");
    const QString file = Input(bom ? c.In + kInHeader + "11,Caf\xC3\xA9,Noir,C11,5,1\r\n" : kInHeader + c.In);
    EXPECT_EQ(inventory::ConvertCaselotFile(file), Home.Path(QString("in/") + inventory::kCaselotImportFileName));
    EXPECT_EQ(Text(Output()), Text(kHeaderOut + (bom ? Out("Caf\xC3\xA9 Noir", "Caf\xC3\xA9 Noir", "5", "C11") : c.Out)));
  }
}

// The second run has fewer products than the first. Finding Kiwi alone shows that the earlier file
// was replaced and nothing of it was kept or added to.
TEST_F(CaselotFileTest, TheMenuConvertsAndASecondRunOverwrites) {
  Shown();
  // This first write serves to get the path; each pass of the loop then writes its own content to
  // the same file.
  const QString file = Input(kInHeader + "1,Plum,Red,PL1,3,1\r\n2,Fig,,F2,4,1\r\n");
  for (const QByteArray& lines : {kInHeader + "1,Plum,Red,PL1,3,1\r\n2,Fig,,F2,4,1\r\n", kInHeader + "3,Kiwi,,K3,1,1\r\n"}) {
    Input(lines);
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Select the Caselot file you want to convert to Quelto Import");
    dialogs->ExpectOpenFile(file);
    dialogs->ExpectMessage("IMPORTANT: Caselot items will override existing stock. Please review all fields before importing");
    MenuAction("CaselotFile1")->trigger();
  }
  EXPECT_EQ(Text(Output()), Text(kHeaderOut + Out("Kiwi ", "Kiwi", "1", "K3")));
}

TEST_F(CaselotFileTest, AShortLineStopsWithItsNumberAndWritesNoFile) {
  Shown();
  const QString file = Input(kInHeader + "1,Plum,Red,PL1,3,1\r\n\r\n2,Fig,F2\r\n");
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("Select the Caselot file");
  dialogs->ExpectOpenFile(file);
  dialogs->ExpectMessage("Line 3 of the Caselot file has 0 fields where at least 5 are needed. No import file was written.");
  MenuAction("CaselotFile1")->trigger();
  EXPECT_EQ(Output(), "<no file>");
  // Four fields are still too few; the fifth is the price, the last column the template takes.
  EXPECT_THROW(inventory::CaselotTemplateLines(platform::ReadCsvRecords(QString::fromUtf8(kInHeader + "2,Fig,F2,3"))), platform::Exception);
}

// Runs the converted file through the real product import, which shows that the fixed columns suit
// it: both products arrive in category CASELOT, with their SKU as a code of type "Stock C".
TEST_F(CaselotFileTest, TheTemplateImportsAsTheMarketplacesProducts) {
  const QString file = Input(kInHeader + "1,Plum,Red,PL1,3.25,1\r\n2,\"Nuts, salted\",500g,N2,7,1\r\n");
  const QString out = inventory::ConvertCaselotFile(file);
  // New products get their keys from the generator, past the fixture's own.
  ExecSql(Sql(), "alter sequence GEN_PRODUCT_PRODUCTID restart with 100");
  Commit();
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("Number of records processed 2\n Number of lines not imported 0");
  ASSERT_TRUE(analysis::Import_ProductFile(out, false));
  QStringList rows;
  QSqlQuery q = ExecSql(Sql(),
                        "select P.PRODUCTNAME, P.INVDESCRIPTION, P.RETAILPRICE, P.CATEGORIE, B.BARCODE, B.TYPE "
                        "from PRODUCT P join BARCODE B on B.PRODUCTID = P.PRODUCTID "
                        "where P.PRODUCTID > 3 order by P.PRODUCTNAME");
  while (q.next())
    rows << QStringList{q.value(0).toString(), q.value(1).toString(),
                        platform::Currency::FromVariant(q.value(2)).ToString(), q.value(3).toString(),
                        q.value(4).toString(), q.value(5).toString()}
                .join('|');
  // The quoted name comes back with its comma and without its quotes, so the template's quoting
  // survives the way through the import.
  EXPECT_EQ(rows, (QStringList{"Nuts, salted 500g|Nuts, salted 500g|7|CASELOT|N2|Stock C",
                               "Plum Red|Plum Red|3.25|CASELOT|PL1|Stock C"}));
}

// ---- the other product-file commands ----

TEST_F(CaselotFileTest, ForceDeleteNeedsTheRightAndAYes) {
  // The file names Apple alone, so a forced import has to delete Banana and Cherry.
  const QString file = Input(kHeaderOut + Out("Apple", "Apple", "10", "APL-1"), "in/stock.csv");
  Shown();
  const QStringList all{"Apple", "Banana", "Cherry"};
  {
    SCOPED_TRACE("without right 36, nobody authorises");
    Form->The_UserID = kNobody;
    testsupport::ScopedDialogs dialogs;
    // The prompt for right 36 is cancelled. No file dialog is scripted, so the command must end
    // before it asks for a file.
    dialogs->ExpectInput(Prompt(36), std::nullopt);
    MenuAction("ProductsFromCSVTemplateWithForceDelete1")->trigger();
    EXPECT_EQ(ProductNames(), all);
  }
  // Gives the right to the holder, so that the two runs below go straight to the choice of the
  // file.
  ExecSql(Sql(), "insert into ACCESS (USERID, ACCESSNUMBER) values (?, 36)", {kHolder});
  Commit();
  Form->The_UserID = kHolder;
  const QString question = "Every product that this file does not name will be deleted. Do you want to continue?";
  {
    SCOPED_TRACE("answered No");
    testsupport::ScopedDialogs dialogs;
    // The file is chosen before the question is asked, and a No at that point must still leave the
    // three products alone.
    dialogs->ExpectOpenFile(file);
    dialogs->ExpectMessage(question, platform::mrNo);
    MenuAction("ProductsFromCSVTemplateWithForceDelete1")->trigger();
    EXPECT_EQ(ProductNames(), all);
  }
  {
    SCOPED_TRACE("answered Yes");
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectOpenFile(file);
    dialogs->ExpectMessage(question, platform::mrYes);
    dialogs->ExpectMessage("Number of records processed 1");
    MenuAction("ProductsFromCSVTemplateWithForceDelete1")->trigger();
    EXPECT_EQ(ProductNames(), QStringList{"Apple"});
    // The open grid has to follow the deletion as well, without being reopened.
    EXPECT_EQ(Inventory->Rows().Count(), 1);
  }
}

TEST_F(CaselotFileTest, TheTemplateAdviceAndTheNotesImportFromTheMenu) {
  Shown();
  const QString file = Input(kInHeader, "in/notes.csv");
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("For best results, export from this version to get template");
  MenuAction("Gettemplate1")->trigger();
  // A file of its header only: an empty response beside it and no message.
  dialogs->ExpectOpenFile(file);
  MenuAction("NotesDescription1")->trigger();
  QFile response(QFileInfo(file).absolutePath() + "/NotesImportResponse.csv");
  ASSERT_TRUE(response.open(QIODevice::ReadOnly));
  // The response exists but holds no bytes, not even a heading line.
  EXPECT_EQ(response.readAll(), QByteArray());
  dialogs->ExpectOpenFile("");
  MenuAction("NotesDescription1")->trigger();
}

}  // namespace
