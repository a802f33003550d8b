// The inventory screen's "Ecomm" tab on a real store against the e-commerce gateway on loopback over HTTPS
// with the test certificate authority: publishing one product (simple) and three (variable), the status
// sent, the checks that stop before sending, the shop's answers and the status column they set, removal,
// picture upload for every selected product, the shop page that is opened, and the tab's picture.
#include <QtCore/QBuffer>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtGui/QAction>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "pos/catalogue/Unit1.h"
#include "pos/catalogue/ViewPUnit.h"
#include "pos/core/DBGrid.h"
#include "pos/core/tests/BackOfficeFixture.h"
#include "pos/orders/EcommTab.h"
#include "pos/stockservices/ProductPictures.h"
#include "testsupport/FakeHttpPeer.h"
#include "testsupport/FakeServerMethodPeer.h"
#include "testsupport/LayoutCheck.h"
#include "testsupport/ScopedEnv.h"

namespace {

using testsupport::FakeHttpPeer;

// The gateway handlers and CallsTo both append a method name to this prefix, so a call is counted
// under the same path that answers it.
const QString kBase = QStringLiteral("/quelto/rest/EcommAPI/");
// Just the end of the question. ANoToTheQuestionOrNoNameSendsNothing expects longer wording for
// the same buttons.
const QString kConfirm = QStringLiteral("Continue?");

// Encodes a real picture in memory, so the same bytes can serve as an HTTP reply and as a file to
// upload.
QByteArray Png() {
  QImage image(120, 90, QImage::Format_RGB32);
  image.fill(QColor(30, 120, 200));
  QByteArray bytes;
  // The buffer writes through this pointer into bytes, so bytes has to be declared first, and the
  // buffer opened before save can write to it.
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// Members such as submit_body carry a JSON document as base64 text. A missing member or text that
// is no JSON object yields an empty object, so the comparisons on its values fail instead of
// crashing.
QJsonObject Decoded(const QJsonObject& call, const char* member) {
  return QJsonDocument::fromJson(QByteArray::fromBase64(call.value(member).toString().toLatin1())).object();
}

// A test calls Screen() first, because Tab() and Select() dereference the form it creates. It then
// sets Answer, queues the dialogs it expects and clicks. What happened is read from the gateway's
// recorded calls and from the store's tables.
class EcommTabTest : public backoffice::BackOfficeTest {
protected:
  // The peers start before settings.ini is written because the gateway's port goes into it, and
  // the settings, user data and rows are all in place before a test opens the screen.
  void SetUp() override {
    BackOfficeTest::SetUp();
    Gateway = std::make_unique<FakeHttpPeer>(&Certificates);
    Pictures = std::make_unique<FakeHttpPeer>(&Certificates);
    // The first arg() fills %1 with the port; the second fills %2 and %3 together. %3 occurs
    // twice, so both sections name the same authority file.
    Home.WriteFile("files/settings.ini",
                   QStringLiteral("[Ecomm]\nhost=localhost:%1\ntoken=%2\ncafile=%3\n[Pictures]\ncafile=%3\n")
                       .arg(Gateway->Port())
                       .arg(QString(66, 'A'), Certificates.CaFile()));
    // This provider number comes back in each published document as auth.provider "12".
    Home.WriteFile("config/Quelto/User.dat", "[provider]\nproviderID=12\n");
    // Points the configuration directory at the one just written. It is held in a member so that
    // the setting lasts for the whole test, not just for SetUp.
    Config = std::make_unique<ScopedEnv>("XDG_CONFIG_HOME", Home.Path("config").toUtf8());
    // Expected again in the request as auth.warehouseSyncId.
    ExecSql(Sql(), "update YOURINFO set WAREHOUSE_SYNC_ID = 'WH-77' where YOURKEY = 1");
    // A two-level category: 9202 names 9201 as its SUBID. The products carry just the lower name,
    // "Ecom Tetra", yet the document sent must list the parent first and then the child.
    ExecSql(Sql(), "insert into CATEGORY (CATEGORYID, CATEGORY, CATTYPE, SUBID, CATGROUP) values (9201, 'Ecom Fish', 1, 0, 0)");
    ExecSql(Sql(), "insert into CATEGORY (CATEGORYID, CATEGORY, CATTYPE, SUBID, CATGROUP) values (9202, 'Ecom Tetra', 2, 9201, 0)");
    // Products 1 to 3 differ in colour or size and so can be variations of one product. Products 4
    // and 5 have no stock code. The code of 6 holds a quote, a backslash and two trailing blanks;
    // removal sends it without the blanks.
    const struct {
      int id;
      const char* name;
      const char* code;
      const char* colour;
      const char* size;
    } products[] = {{1, "Neon Tetra Red S", "TET-R-S", "Red", "S"},
                    {2, "Neon Tetra Red M", "TET-R-M", "Red", "M"},
                    {3, "Neon Tetra Blue M", "TET-B-M", "Blue", "M"},
                    {4, "Net Without Code", nullptr, nullptr, nullptr},
                    {5, "Pump Without Code", nullptr, nullptr, nullptr},
                    {6, "Quoted Code", "TET\"Q\\6  ", nullptr, nullptr}};
    // A null colour or size is bound as SQL NULL, not as an empty string. RETAILPRICE 12.5 is the
    // source of the "12.50" checked later, and ATT_1 is the status column, starting as "pending".
    for (const auto& p : products) {
      ExecSql(Sql(),
              "insert into PRODUCT (PRODUCTID, PRODUCTNAME, RETAILPRICE, SPECIALPRICE, COSTPRICE, QUANTITY, CATEGORIE, "
              "BRAND, MODEL, COLOUR, SIZE, ATT_1, CONSIGNMENT, BOM, ONHOLD, UNIT, PLINKEDFLAG, VATINC) values "
              "(?, ?, 12.5, 0, 5, 3, 'Ecom Tetra', 'Aqua', 'Neon', ?, ?, 'pending', 'no', 'no', 'no', 'unit', false, "
              "'yes')",
              {p.id, p.name, p.colour ? QVariant(p.colour) : QVariant(), p.size ? QVariant(p.size) : QVariant()});
      // Without a code the product gets no BARCODE row at all. The key is 9300 plus the product
      // id, so product 6 gets 9306 and no two rows share a key.
      if (p.code)
        ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, BARCODE, \"TYPE\") values (?, ?, ?, 'Stock C')",
                {9300 + p.id, p.id, p.code});
    }
    Commit();
    Pictures->SetReply("/tetra.png", {200, Png(), 0, false, "image/png"});
    // Both handlers read Answer when a call arrives, not when they are installed, so a test can
    // change the reply between clicks by assigning the member.
    Gateway->SetHandler(kBase + "GetCreateUpdateProduct", [this](const FakeHttpPeer::Call&) {
      return FakeHttpPeer::Reply{200, Answer};
    });
    Gateway->SetHandler(kBase + "DeleteProduct", [this](const FakeHttpPeer::Call&) {
      return FakeHttpPeer::Reply{200, Answer};
    });
    stock::InstallPictureHooks();
  }
  // The form counts totals in the background, so it is freed only once none is running, and before
  // the base fixture takes down what the form works on.
  void TearDown() override {
    if (Inventory) {
      QTRY_COMPARE_WITH_TIMEOUT(Inventory->TotalsRunning(), 0, 20000);
      Inventory.reset();
    }
    // The hook is static and would otherwise stay set for tests that run after this one.
    TPriceListHooks::GetProdImageURL = nullptr;
    BackOfficeTest::TearDown();
  }
  // Fetches up to 100 rows at once so that Select can find any of the six products by id. A second
  // call replaces the form, and references to the former one or its tab then dangle.
  TViewPForm& Screen() {
    Inventory = std::make_unique<TViewPForm>();
    Inventory->OpenProductList();
    Inventory->Rows().FetchTo(100);
    return *Inventory;
  }
  TEcommTab& Tab() { return *Inventory->EcommTab; }
  // Replaces the selection with the rows of the given products; an empty list leaves nothing
  // selected. The order of the ids does not matter, as the grid's order decides which product
  // leads: {1, 2, 3} is led by product 3.
  void Select(const QList<int>& pids) {
    Inventory->DBGrid1->selectionModel()->clearSelection();
    for (int pid : pids)
      Inventory->DBGrid1->selectionModel()->select(Inventory->Rows().index(Inventory->Rows().RowOf(pid), 0),
                                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  // The commit ends the test's own transaction, so the query reads what the screen has stored
  // since. Each row becomes text such as "1=draft"; product 6 is left out, which is why the
  // expected lists have five entries.
  QStringList Statuses() {
    Commit();
    QSqlQuery q = ExecSql(Sql(), "select PRODUCTID, ATT_1 from PRODUCT where PRODUCTID <= 5 order by PRODUCTID");
    QStringList rows;
    while (q.next()) rows << q.value(0).toString() + "=" + q.value(1).toString();
    return rows;
  }
  // Reads the whole table without a filter, so a picture stored for a wrong product or stored
  // twice appears as an extra entry.
  QStringList Links() {
    Commit();
    QSqlQuery q = ExecSql(Sql(), "select PRI_PRODUCTID, PRI_PATH_URL from PRODUCT_IMAGE order by PRI_PRODUCTID");
    QStringList rows;
    while (q.next()) rows << q.value(0).toString() + "=" + q.value(1).toString();
    return rows;
  }
  // Returns the calls recorded since the test began, not since the last click. Callers that click
  // repeatedly compare with an earlier count or take the last entry.
  QList<FakeHttpPeer::Call> CallsTo(const QString& path) const {
    QList<FakeHttpPeer::Call> calls;
    for (const FakeHttpPeer::Call& c : Gateway->Calls())
      if (c.Path == kBase + path) calls << c;
    return calls;
  }
  QString TetraUrl() const { return Pictures->BaseUrl() + "/tetra.png"; }

  testsupport::ScopedDialogs Dialogs;
  // Declared ahead of the two peers, which receive its address: members are destroyed in reverse
  // order, so the certificates outlive them.
  testsupport::TestCertificates Certificates;
  std::unique_ptr<FakeHttpPeer> Gateway;
  std::unique_ptr<FakeHttpPeer> Pictures;
  // The body given to the next publish or removal call; empty means a reply with status 200 and no
  // content.
  QByteArray Answer;
  std::unique_ptr<TViewPForm> Inventory;
  std::unique_ptr<ScopedEnv> Config;
};

// All cases share one form and one gateway, so each resets the tables, the boxes and the selection
// before its click.
TEST_F(EcommTabTest, PublishingSendsTheDocumentsAndTheShopsAnswerSetsTheStatusColumn) {
  TViewPForm& f = Screen();
  const QStringList untouched{"1=pending", "2=pending", "3=pending", "4=pending", "5=pending"};
  const struct {
    const char* name;
    QList<int> selection;
    // In this table button 15 submits to "products", while 18 and 16 submit to "products/0".
    std::function<void(TEcommTab&)> click;
    QString status;           // chosen in the status box
    QByteArray answer;        // the gateway's reply
    QStringList messages;     // after the confirmation; a leading "!" means no confirmation was asked
    bool sent;
    QString resource;
    // One selected row gives "simple"; two or more give "variable" together with a variations
    // document.
    QString type;
    // The leading product's stock code, with "-parent" added for a variable product. Selecting {1,
    // 2} gives "TET-R-M-parent", since Red M is listed before Red S.
    QString sku;
    QString sentStatus;
    int variations;           // -1: no variations document
    QStringList statuses;     // ATT_1 afterwards (reset to "pending" before each case)
  } cases[] = {
      // The grid lists by name: Blue M (3), Red M (2), Red S (1); the first selected row leads.
      {"one product: simple, created, the shop's draft status stored",
       {1}, [](TEcommTab& t) { t.AdvGlowButton15Click(); }, "publish",
       R"({"id": 51, "permalink": "https://shop.test/p/tetra", "status": "draft", "images": [{"src": ""}, {"src": "IMG"}]})",
       {}, true, "products", "simple", "TET-R-S", "publish", -1,
       {"1=draft", "2=pending", "3=pending", "4=pending", "5=pending"}},
      {"three products: one variable product with three variations, updated",
       {1, 2, 3}, [](TEcommTab& t) { t.AdvGlowButton18Click(); }, "publish",
       R"({"id": 52, "permalink": "https://shop.test/p/neon", "status": "publish", "images": []})",
       {}, true, "products/0", "variable", "TET-B-M-parent", "publish", 3,
       {"1=publish", "2=publish", "3=publish", "4=pending", "5=pending"}},
      {"update status: private goes as publish; a draft answer sets every selected product",
       {2, 3}, [](TEcommTab& t) { t.AdvGlowButton16Click(); }, "private",
       R"({"permalink": "https://shop.test/p/neon", "status": "draft"})",
       {}, true, "products/0", "variable", "TET-B-M-parent", "publish", 2,
       {"1=pending", "2=draft", "3=draft", "4=pending", "5=pending"}},
      {"update status: pending is sent as chosen",
       {3}, [](TEcommTab& t) { t.AdvGlowButton16Click(); }, "pending",
       R"({"permalink": "https://shop.test/p/blue"})", {}, true, "products/0", "simple", "TET-B-M", "pending", -1,
       untouched},
      {"an error answer shows code and message and changes nothing",
       {1, 2}, [](TEcommTab& t) { t.AdvGlowButton15Click(); }, "publish",
       R"({"code": "woocommerce_rest_product_invalid_sku", "message": "Invalid or duplicated SKU.", "status": "publish"})",
       {"woocommerce_rest_product_invalid_sku Invalid or duplicated SKU."}, true, "products", "variable",
       "TET-R-M-parent", "publish", 2, untouched},
      {"no answer changes nothing", {1}, [](TEcommTab& t) { t.AdvGlowButton15Click(); }, "publish", "", {}, true,
       "products", "simple", "TET-R-S", "publish", -1, untouched},
      {"a product without a stock code stops before sending",
       {1, 4}, [](TEcommTab& t) { t.AdvGlowButton15Click(); }, "publish", "{}",
       {"All website items must have a SKU - Stock Code"}, false, {}, {}, {}, {}, -1, untouched},
      {"no selection", {}, [](TEcommTab& t) { t.AdvGlowButton15Click(); }, "publish", "{}",
       {"!Select one or more products."}, false, {}, {}, {}, {}, -1, untouched},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // An earlier case may have stored a status or picture. The reset is committed before the list
    // is searched again, so the screen starts from the same rows each time.
    ExecSql(Sql(), "update PRODUCT set ATT_1 = 'pending'");
    ExecSql(Sql(), "delete from PRODUCT_IMAGE");
    Commit();
    f.sortSearch();
    // Select looks rows up by product id, so they have to be loaded again after the search.
    f.Rows().FetchTo(100);
    Select(c.selection);
    // Filled after the selection, because moving to a product can put that product's own name in
    // the box, as the last test checks.
    Tab().edtEcomName->setText("Neon Tetra");
    Tab().edtEcom_Image->clear();
    Tab().cbEcomStatus->setCurrentText(c.status);
    // IMG is a placeholder for the picture's address, whose port is known only at run time. The
    // replacement works on a copy, and answers without the placeholder pass unchanged.
    Answer = QByteArray(c.answer).replace("IMG", TetraUrl().toUtf8());
    const qsizetype before = CallsTo("GetCreateUpdateProduct").size();
    // The question comes before the stock code check: for products {1, 4} the confirmation is
    // expected first and the SKU message second. With nothing selected, only the message is
    // expected.
    const bool asked = c.messages.isEmpty() || !c.messages.first().startsWith('!');
    if (asked) Dialogs->ExpectMessage(kConfirm, platform::mrYes);
    for (const QString& m : c.messages) Dialogs->ExpectMessage(m.startsWith('!') ? m.mid(1) : m);
    c.click(Tab());
    // An expected dialog that never appeared would still be queued here.
    EXPECT_EQ(Dialogs->Pending(), 0u);
    const QList<FakeHttpPeer::Call> calls = CallsTo("GetCreateUpdateProduct");
    // One call more than before if the case sends, otherwise none. It has to stop the test on
    // failure, because calls.last() below needs an entry.
    ASSERT_EQ(calls.size(), before + (c.sent ? 1 : 0));
    EXPECT_EQ(Statuses(), c.statuses);
    EXPECT_FALSE(Tab().ecomIndicator->isVisible());
    if (!c.sent) continue;
    const QJsonObject call = calls.last().Json;
    EXPECT_EQ(call.value("submit_url").toString(), c.resource);
    EXPECT_EQ(call.value("auth").toObject().value("provider").toString(), "12");
    EXPECT_EQ(call.value("auth").toObject().value("warehouseSyncId").toString(), "WH-77");
    const QJsonObject product = Decoded(call, "submit_body");
    EXPECT_EQ(product.value("type").toString(), c.type);
    EXPECT_EQ(product.value("sku").toString(), c.sku);
    EXPECT_EQ(product.value("status").toString(), c.sentStatus);
    EXPECT_EQ(product.value("regular_price").toString(), "12.50");
    // Comparing compact text checks content and order in one step. QJsonObject keeps its keys
    // sorted, so "id" comes before "name" whatever order they were set in.
    EXPECT_EQ(QJsonDocument(product.value("categories").toArray()).toJson(QJsonDocument::Compact),
              R"([{"id":0,"name":"Ecom Fish"},{"id":0,"name":"Ecom Tetra"}])");
    if (c.variations < 0) {
      EXPECT_EQ(call.value("submit_variation").toString(), "");
      EXPECT_FALSE(product.contains("attributes"));
    } else {
      const QJsonObject variations = Decoded(call, "submit_variation");
      // The list inside the variations document is named after the kind of request: "products"
      // goes with "create", "products/0" with "update". The three-product case must therefore hold
      // three entries under "update".
      const QString action = c.resource == "products" ? "create" : "update";
      EXPECT_EQ(variations.value(action).toArray().size(), c.variations);
      EXPECT_TRUE(product.contains("attributes"));
    }
  }
  // The first case's answer: its page and picture, the picture stored for the product.
  Answer = R"({"permalink": "https://shop.test/p/tetra", "status": "publish", "images": [{"src": "IMG"}]})";
  Answer.replace("IMG", TetraUrl().toUtf8());
  // The last case cleared PRODUCT_IMAGE and sent nothing, so the table is empty here and Links()
  // must show product 2 alone. The name box still holds "Neon Tetra" from that case.
  Select({2});
  Dialogs->ExpectMessage(kConfirm, platform::mrYes);
  Tab().AdvGlowButton15Click();
  EXPECT_EQ(Tab().edtEcomPermalink->text(), "https://shop.test/p/tetra");
  EXPECT_EQ(Tab().edtEcom_Image->text(), TetraUrl());
  EXPECT_EQ(Links(), QStringList{"2=" + TetraUrl()});
  // The form is never shown in this test, so isVisible() would be false in any case; isVisibleTo()
  // asks whether the panel would appear along with the form.
  EXPECT_TRUE(f.ImagePanel->isVisibleTo(&f));
}

// Covers three ways to stop: No to a single create, No to an update of two products, and a name of
// blanks, which counts as none and is reported without a question. No call may be recorded for any
// of them.
TEST_F(EcommTabTest, ANoToTheQuestionOrNoNameSendsNothing) {
  Screen();
  Select({1});
  Tab().edtEcomName->setText("Neon Tetra");
  Dialogs->ExpectMessage("CREATE a single product \nNeon Tetra\non your website. Continue?", platform::mrNo);
  Tab().AdvGlowButton15Click();
  Select({1, 2});
  Dialogs->ExpectMessage("You have selected 2 products.\nUPDATE under\nNeon Tetra\nand displayed as variance products",
                         platform::mrNo);
  Tab().AdvGlowButton18Click();
  Tab().edtEcomName->setText("   ");
  Dialogs->ExpectMessage("Please set a product name");
  Tab().AdvGlowButton15Click();
  EXPECT_TRUE(CallsTo("GetCreateUpdateProduct").isEmpty());
}

// Products without a code are skipped, though the question still counts them: {1, 6, 4} asks about
// 3 products and sends 2 codes.
TEST_F(EcommTabTest, RemovalSendsTheStockCodesAsOneJsonArray) {
  Screen();
  const struct {
    const char* name;
    QList<int> selection;
    QByteArray answer;
    // The closing message is "Done", followed by a line break and the gateway's answer with its
    // blanks kept, if there is one.
    QString done;
    QString body;
  } cases[] = {
      {"products without stock codes: an empty array", {4, 5}, "", "Done", R"({"delete":[]})"},
      {"a quote and a backslash stay inside one code", {1, 6, 4}, " removed 2 ", "Done\n removed 2 ",
       R"({"delete":["TET-R-S","TET\"Q\\6"]})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Select(c.selection);
    Answer = c.answer;
    Dialogs->ExpectMessage(QString("You have selected %1 products.\nTo remove from your website. Continue?")
                               .arg(c.selection.size()),
                           platform::mrYes);
    Dialogs->ExpectMessage(c.done);
    Tab().AdvGlowButton23Click();
    const QList<FakeHttpPeer::Call> calls = CallsTo("DeleteProduct");
    ASSERT_FALSE(calls.isEmpty());
    // Compared as bytes, not as parsed JSON, so the escaping itself is checked: the code TET"Q\6
    // must be written as TET\"Q\\6 within one array element.
    EXPECT_EQ(QByteArray::fromBase64(calls.last().Json.value("submit_body").toString().toLatin1()), c.body.toUtf8());
    EXPECT_FALSE(calls.last().Json.contains("submit_variation"));
    // Checks the whole text of the last message, so " removed 2 " has to appear exactly as it was
    // received.
    EXPECT_EQ(Dialogs->Messages().last(), c.done);
  }
  // Removal leaves the status column as it was.
  EXPECT_EQ(Statuses(), (QStringList{"1=pending", "2=pending", "3=pending", "4=pending", "5=pending"}));
}

TEST_F(EcommTabTest, AnUploadedPictureIsStoredForEverySelectedProduct) {
  Home.WriteBytes("pictures/tetra.png", Png());
  QString answer = QStringLiteral(R"({"status":"OK","response":"https://cdn.shop.test/tetra.png"})");
  TViewPForm::API_UploadImage = [&answer](const REcommImageUpload&) { return answer; };
  TViewPForm& f = Screen();
  // Product 4 has no stock code and still gets the picture; that check belongs to publishing.
  Select({1, 3, 4});
  Dialogs->ExpectOpenFile(Home.Path("pictures/tetra.png"));
  Tab().AdvGlowButton22Click();
  EXPECT_EQ(Links(), (QStringList{"1=https://cdn.shop.test/tetra.png", "3=https://cdn.shop.test/tetra.png",
                                  "4=https://cdn.shop.test/tetra.png"}));
  EXPECT_EQ(Tab().edtEcom_Image->text(), "https://cdn.shop.test/tetra.png");
  EXPECT_EQ(f.edtImage_URL->text(), "https://cdn.shop.test/tetra.png");

  // Any picture address is missing from this reply and its status is not "OK", so product 2 must
  // gain no row while the three stored before remain.
  answer = QStringLiteral(R"({"status":"failed","response":"too big"})");
  Select({2});
  Dialogs->ExpectOpenFile(Home.Path("pictures/tetra.png"));
  Dialogs->ExpectMessage("Unable to upload image");
  Tab().AdvGlowButton22Click();
  EXPECT_EQ(Links().size(), 3);
  // The pointer is static and its lambda refers to a local of this test, so it must not stay set
  // after the test returns.
  TViewPForm::API_UploadImage = nullptr;
}

// The address has to begin with a web scheme, http or https. A file address, a script address and
// a plain path each bring up the message and open nothing.
TEST_F(EcommTabTest, ViewOnlineOpensOnlyWebPages) {
  Screen();
  const struct {
    QString address;
    bool opened;
  } cases[] = {
      {"https://shop.test/p/tetra", true},
      {"http://shop.test/p/tetra", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"/usr/bin/xterm", false},
  };
  // static_cast makes no check at run time, so this relies on the base fixture having installed a
  // recording main form.
  auto* form = static_cast<backoffice::TRecordingMainForm*>(MainForm);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address.toStdString());
    // Opened gathers addresses across clicks; clearing it lets each case compare with its own
    // address alone.
    form->Opened.clear();
    Tab().edtEcomPermalink->setText(c.address);
    if (!c.opened) Dialogs->ExpectMessage("Only web pages");
    Tab().AdvGlowButton17Click();
    EXPECT_EQ(form->Opened, c.opened ? QStringList{c.address} : QStringList{});
  }
  // An empty box opens nothing either, and no message is expected for it.
  Tab().edtEcomPermalink->clear();
  Tab().AdvGlowButton17Click();
  EXPECT_TRUE(form->Opened.isEmpty());
}

TEST_F(EcommTabTest, TheTabOnTheInventoryScreen) {
  TViewPForm& f = Screen();
  // The screen's own boxes are the tab's, so its grid click and settings reach them.
  EXPECT_EQ(f.edtEcomName, Tab().edtEcomName);
  EXPECT_EQ(f.cbSendTag, Tab().cbSendTag);
  EXPECT_EQ(f.cbEcomStatus, Tab().cbEcomStatus);
  // Both boxes are ticked as soon as the screen opens, before any click.
  EXPECT_TRUE(Tab().cbSendQTYToWeb->isChecked());
  EXPECT_TRUE(Tab().chbWebImage->isChecked());
  QStringList tags;
  // The list starts with an empty entry, so a product can go without a tag.
  for (int i = 0; i < Tab().cbEcomTags->count(); ++i) tags << Tab().cbEcomTags->itemText(i);
  EXPECT_EQ(tags, (QStringList{"", "Freshwater", "Saltwater"}));
  testsupport::ShowOnEveryDisplay(f, QSize(1024, 740), "inventory-ecomm-tab");
  // The screen opens on its search page: the tab is shown and pictured as a clerk opens it.
  f.setScreen(testsupport::TillScreen(QSize(1024, 768)));
  f.move(testsupport::TillScreen(QSize(1024, 768))->geometry().topLeft());
  f.resize(1024, 740);
  f.show();
  // Finds the page by its caption, so the test does not depend on the order of the tabs.
  for (int i = 0; i < f.PageControl1->count(); ++i)
    if (f.PageControl1->tabText(i) == "Ecomm") f.PageControl1->setCurrentIndex(i);
  // Totals still being counted could change the screen while it is measured and pictured.
  QTRY_COMPARE_WITH_TIMEOUT(f.TotalsRunning(), 0, 20000);
  // Moving to product 1 fills the name box, and selecting three rows afterwards must leave "Neon
  // Tetra Red S" in it.
  f.LocateProduct(1);
  Select({1, 2, 3});
  Tab().edtEcomPermalink->setText("https://shop.test/p/neon-tetra");
  // Lets pending layout and paint events run before the fit is measured and the picture taken.
  QApplication::processEvents();
  EXPECT_EQ(f.edtEcomName->text(), "Neon Tetra Red S");
  EXPECT_TRUE(testsupport::Fits(f));
  testsupport::Screenshot(f, "inventory-ecomm-tab");
}

}  // namespace
