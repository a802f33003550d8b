// The label list, the price category names and the tax-class categories on a real store, and a saved
// product registered with the tax authority through the fake service on loopback.
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QJsonObject>
#include <QtNetwork/QTcpServer>
#include <QtSql/QSqlQuery>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <gtest/gtest.h>

#include "pos/core/DBLookupBox.h"
#include "pos/core/GlowButton.h"
#include "pos/stockservices/StockItemEditor.h"
#include "pos/stockservices/UpDateProductDBU.h"
#include "pos/stockservices/ZraItem.h"
#include "pos/stockservices/tests/EditorFixture.h"
#include "testsupport/FakeZraService.h"

namespace {

using editortest::kAcme;

class LabelListTest : public editortest::EditorDbTest {};

// The name is trimmed and compared without case, and a later call replaces the entry, its spelling
// included. Three calls for the croissant therefore leave one row, with the last name and the last
// price.
TEST_F(LabelListTest, TheListKeepsOneEntryPerNameWhateverItsCase) {
  EXPECT_TRUE(Form->Add_to_LabelList(" Croissant ", "BAKERY", "C1", "C1", "6001", "B7", "20.00", "18.00", "17.00"));
  EXPECT_TRUE(Form->Add_to_LabelList("Croissant", "BAKERY", "C1", "C1", "6001", "B7", "21.00", "18.00", "17.00"));
  EXPECT_TRUE(Form->Add_to_LabelList("CROISSANT", "BAKERY", "C1", "C1", "6001", "B7", "22.00", "18.00", "17.00"));
  EXPECT_TRUE(Form->Add_to_LabelList("Bagel", "BAKERY", "", "", "", "", "8.00", "", ""));
  QSqlQuery q = ExecSql(Sql(), "select PRODUCTNAME, RETAILPRICE from PRODUCTLABELS order by PRODUCTNAME");
  QStringList rows;
  while (q.next()) rows << q.value(0).toString() + "=" + q.value(1).toString();
  EXPECT_EQ(rows, (QStringList{"Bagel=8.00", "CROISSANT=22.00"}));
}

TEST_F(LabelListTest, AnEntryThatCannotBeWrittenIsToldAndGivesFalse) {
  testsupport::ScopedDialogs dialogs;
  // The message must appear as well as the false result; Pending falls to 0 only once it has been
  // shown.
  dialogs->ExpectMessage("Croissant was not put on the label list.");
  // The list keeps prices as short texts.
  EXPECT_FALSE(Form->Add_to_LabelList("Croissant", "BAKERY", "", "", "", "", "123456789012.00", "", ""));
  EXPECT_EQ(dialogs->Pending(), 0u);
  EXPECT_EQ(Scalar("select count(*) from PRODUCTLABELS").toInt(), 0);
}

TEST_F(LabelListTest, PriceCategoriesFillABoxInNumberOrder) {
  QComboBox box;
  // An item from before the call, which must be gone afterwards: the box is refilled, not added
  // to.
  box.addItem("stale");
  Form->SetPriceCat(&box);
  QStringList items;
  for (int i = 0; i < box.count(); ++i) items << box.itemText(i);
  EXPECT_EQ(items, (QStringList{"Retail", "Wholesale 1", "Wholesale 2", "Wholesale 3", "Cost Plus %", "Cost",
                                "No Charge"}));
}

// The name is settled in steps: a category that already carries the class, then the class's own
// description, then the name passed in, then the bare code. Only the second step makes a category.
// A blank description counts as none, which is why 7000 ends at Other.
TEST_F(LabelListTest, ATaxClassFindsOrMakesItsCategory) {
  // The parent for new categories. Its name is in mixed case, so it is found without regard to
  // case.
  Exec("insert into CATEGORY (CATEGORYID, CATEGORY, CATTYPE, SUBID, CATGROUP) values (20, 'Main', 1, 0, 0)");
  // Moves the key generator past the ids used here, so a new category cannot collide with an
  // existing row.
  Exec("set generator GEN_CATEGORY_CATEGORYID to 100");
  // The class 5010 is described as Dairy products, yet the expected answer is Dairy: the
  // category's own name wins over the class's description.
  Exec("update CATEGORY set CLASSIFICATION = '5010' where CATEGORYID = 3");
  const struct {
    const char* code;
    const char* description;  // nullptr: no class row
  } classes[] = {{"5010", "Dairy products"},
                 {"7000", "  "},
                 {"8000", "Prepared meals and ready to eat dishes of every kind"}};
  for (const auto& c : classes)
    if (c.description)
      Exec("insert into ZRACLSLIST (ZRC_ID, ZRC_CODE, ZRC_DESCRIPTION) values (-1, ?, ?)", {c.code, c.description});
  Commit();
  const struct {
    const char* what;
    const char* name;
    const char* code;
    QString expected;
    bool created;
  } cases[] = {
      {"a category already has the class", "Other", "5010", "Dairy", false},
      {"a class with a blank description", "Other", "7000", "Other", false},
      {"neither a class nor a category, no name: the code", "", "9999", "9999", false},
      {"a new class: its first 40 characters, upper case, under MAIN", "Other", "8000",
       "PREPARED MEALS AND READY TO EAT DISHES O", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Form->GetSetCategory(c.name, c.code), c.expected);
    // The parent and the type in the condition leave out category 3, which carries 5010 but does
    // not sit under category 20, so only a category made by the call is counted.
    EXPECT_EQ(Scalar("select count(*) from CATEGORY where CLASSIFICATION = ? and SUBID = 20 and CATTYPE = 2",
                     {c.code})
                  .toInt(),
              c.created ? 1 : 0);
  }
  // By now the class has a category, so this call takes the first step, as 5010 did.
  EXPECT_EQ(Form->GetSetCategory("Other", "8000"), "PREPARED MEALS AND READY TO EAT DISHES O") << "made once";
}

// A plain TEST, as MakeZraItem works from its fields alone and needs neither store nor service. An
// ordinary product is type 2, the unit uos makes it 3, and the BOM flag makes it 1 whatever the
// unit. A blank country becomes ZM. A blank size falls back on a pack code that depends on the
// unit, while a typed size is trimmed and used as it is.
TEST(ZraItem, TheItemTakesItsTypeUnitsCountryAndVatCategoryFromTheFields) {
  const struct {
    const char* what;
    stock::RZraItemFields fields;
    const char *type, *pack, *qty, *country, *vat;
  } cases[] = {
      {"a unit product", {"S1", "BAKERY", "unit", false, "Scone", "", "", 0, 20, ""}, "2", "EA", "U", "ZM", "A"},
      {"a BOM product wins over non-stock", {"S1", "B", "uos", true, "Kit", "ZA", "", 1, 5, "3"}, "1", "EA", "U", "ZA",
       "C3"},
      {"a non-stock item", {"S1", "B", "uos", false, "Service", "", "", 7, 5, ""}, "3", "EA", "U", "ZM", "B"},
      {"metres, no size", {"S1", "B", "m", false, "Rope", "", "", 6, 5, ""}, "2", "EA", "Meter", "ZM", "C1"},
      {"metres in a box", {"S1", "B", "m", false, "Rope", "", " BOX ", 8, 5, ""}, "2", "BOX", "Meter", "ZM", "TOT"},
      {"kilograms", {"S1", "B", "kg", false, "Mince", "", "", 2, 5, ""}, "2", "P/KG", "KG", "ZM", "D"},
      {"litres", {"S1", "B", "l", false, "Milk", "", "", 5, 5, ""}, "2", "EACH", "LTR", "ZM", "RVAT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const R_ZRA_InventoryItem i = stock::MakeZraItem(c.fields);
    EXPECT_EQ(i.itemTyCd, c.type);
    EXPECT_EQ(i.pkgUnitCd, c.pack);
    EXPECT_EQ(i.qtyUnitCd, c.qty);
    EXPECT_EQ(i.orgnNatCd, c.country);
    EXPECT_EQ(i.vatCatCd, c.vat);
    EXPECT_EQ(i.itemNm, c.fields.Name);
    EXPECT_EQ(i.itemStdNm, c.fields.Name);
    // These three are the same for every product.
    EXPECT_EQ(i.isrcAplcbYn, "N");
    EXPECT_EQ(i.useYn, "Y");
    EXPECT_EQ(i.regrId, "ADMIN");
  }
  // The price is sent as text rounded to two decimals, so 19.999 becomes 20.00.
  EXPECT_EQ(stock::MakeZraItem({"", "", "unit", false, "X", "", "", 0, 19.999, " 4.00 "}).dftPrc, "20.00");
  EXPECT_EQ(stock::MakeZraItem({"", "", "unit", false, "X", "", "", 0, 1, " 4.00 "}).sftyQty, "4.00");
}

// Keeps the event loop running until the condition holds or the time is up. A plain sleep would
// not do: the service's answer and the message it leads to are delivered as events on this thread.
// The condition is asked once more at the end, so it must be free of side effects.
template <class F>
bool WaitFor(F done, int ms = 30000) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}

// Product 5 is ready to be saved and the login points at the fake service, but the integration is
// not switched on here. Tests that expect a request set ZAR_Active themselves, and the last one
// relies on its being off.
class ZraSaveTest : public editortest::EditorDbTest {
protected:
  void SetUp() override {
    EditorDbTest::SetUp();
    Form->Per_Vat = 15;
    // The class belongs to the category, not the product; it reaches the service as itemClsCd.
    Exec("update CATEGORY set CLASSIFICATION = '5059' where CATEGORYID = 2");
    Add({5, "Croissant", "10.0000", "20.0000", "no"});
    // A country already on the product, so that a test can tell a kept value from one written by
    // the save.
    Exec("update PRODUCT set FLAVOUR = 'FR' where PRODUCTID = 5");
    Commit();
    Form->ZAR_Auth = {Service.HostAdd(), "1002", "000", "D1", "SDC9", QDateTime()};
  }
  // Brings the editor to the state a clerk reaches by choosing the supplier and then the product.
  // Each key is set and its click handler then called directly. The caller owns the form and
  // decides when it closes.
  std::unique_ptr<TUpProdDBForm> Loaded() {
    auto f = std::make_unique<TUpProdDBForm>();
    stock::PrepareStockItemEditor(*f, {stock::TEditorCaller::CaptureInvoice});
    f->show();
    f->CompNameBox->SetKeyValue(kAcme);
    f->CompNameBoxClick();
    f->ProductBox->SetKeyValue(5);
    f->ProductBoxClick();
    return f;
  }
  // Saves a changed brand, closes the editor at once and waits for what the clerk is told at the end.
  void SaveAndClose(std::unique_ptr<TUpProdDBForm> f, const QString& brand, const QString& told) {
    f->edtBrand->setText(brand);
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Update product details", platform::mrYes);
    dialogs->ExpectMessage(told);
    f->UpdateProductButton->click();
    // Checked before any waiting: the product is stored whatever the service answers later.
    EXPECT_EQ(Scalar("select BRAND from PRODUCT where PRODUCTID = 5").toString(), brand);
    // The form is gone before the events that bring the answer are processed, so the message must
    // not depend on it.
    f.reset();
    EXPECT_TRUE(WaitFor([&] { return dialogs->Pending() == 0; }));
    // The question and the result, and nothing besides.
    EXPECT_EQ(dialogs->Messages().size(), 2u);
  }
  QString ProgramTemp() const { return Home.Path("temp/"); }

  testsupport::FakeZraService Service;
};

TEST_F(ZraSaveTest, ASavedProductIsPostedAsItsItemAndTheAcceptanceIsToldAfterTheEditorClosed) {
  Form->ZAR_Active = true;
  auto f = Loaded();
  f->edtFavour->setText("ZA");  // the country the product holds is not overwritten
  // With no size the unit's default, EA, is used, and it is written back to both the box and the
  // product.
  f->edtSize->clear();
  f->SCSCEdit->setText("ITEM-5");
  f->QLow_Edit->setText(" 3 ");
  f->Panel.Changed();
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Update product details", platform::mrYes);
    dialogs->ExpectMessage("ZRA items uploaded");
    f->UpdateProductButton->click();
    // The typed ZA goes out with the item, as orgnNatCd below shows, while the product keeps FR.
    EXPECT_EQ(Scalar("select FLAVOUR || '/' || SIZE from PRODUCT where PRODUCTID = 5").toString(), "FR/EA");
    // Has to be read before the editor is destroyed.
    EXPECT_EQ(f->edtSize->text(), "EA");
    f.reset();
    EXPECT_TRUE(WaitFor([&] { return dialogs->Pending() == 0; }));
    EXPECT_EQ(dialogs->Messages().size(), 2u);
  }
  const auto sent = Service.RequestsTo("/items/saveItem");
  // An assertion that stops the test, because front() on an empty list is not allowed.
  ASSERT_EQ(sent.size(), 1);
  const QJsonObject item = sent.front().Json();
  const std::pair<const char*, const char*> fields[] = {
      {"tpin", "1002"},        {"bhfId", "000"},       {"itemCd", "ITEM-5"},  {"itemClsCd", "5059"},
      {"itemTyCd", "2"},       {"itemNm", "Croissant"}, {"itemStdNm", "Croissant"}, {"orgnNatCd", "ZA"},
      {"pkgUnitCd", "EA"},     {"qtyUnitCd", "U"},     {"vatCatCd", "C3"},    {"dftPrc", "20.00"},
      {"sftyQty", "3.00"},      {"isrcAplcbYn", "N"},   {"useYn", "Y"},        {"regrId", "ADMIN"},
      {"modrNm", "ADMIN"},     {"bcd", ""},            {"addInfo", ""},
  };
  for (const auto& [key, value] : fields) EXPECT_EQ(item.value(key).toString(), QString(value)) << key;
  // One save leaves one copy of its request in the program's temp folder.
  EXPECT_EQ(QDir(ProgramTemp()).entryList({"SaveItem_ZAR_INPUT_*"}, QDir::Files).size(), 1);
}

TEST_F(ZraSaveTest, ARefusedItemOrAServiceThatDoesNotAnswerIsToldAfterTheEditorClosed) {
  Form->ZAR_Active = true;
  // Listening on port 0 lets the system pick a free port. The probe closes at the end of the
  // block, which leaves a port number that nobody answers on.
  quint16 closedPort = 0;
  {
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    closedPort = probe.serverPort();
  }
  struct Case {
    const char* what;
    testsupport::FakeZraService::Reply reply;
    bool nobodyListens;
    QString told;
  };
  const Case cases[] = {
      {"refused", testsupport::FakeZraService::Fail("910", "Item class invalid"), false,
       "ZRA Upload Failed: Item class invalid"},
      {"a server error", {500, ""}, false, "ZRA Upload Failed: Response Code: 500 response is not successful"},
      {"connection dropped", {200, "", 0, true}, false, "ZRA Upload Failed: the ZRA service did not answer"},
      {"nobody listens", testsupport::FakeZraService::Ok(), true, "ZRA Upload Failed: the ZRA service did not answer"},
  };
  // A new brand for each case, so the check in SaveAndClose cannot pass on the value the case
  // before has stored.
  int brand = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Service.SetReply("/items/saveItem", c.reply);
    // Set in every case, so the service's real address returns after a case that replaced it.
    Form->ZAR_Auth.HostAdd =
        c.nobodyListens ? QStringLiteral("http://127.0.0.1:%1/vsdc").arg(closedPort) : Service.HostAdd();
    // The service keeps its requests over all the cases, so only the difference belongs to this
    // one. A dropped connection still counts as one, as the request had arrived.
    const auto before = Service.RequestsTo("/items/saveItem").size();
    SaveAndClose(Loaded(), QString("Brand %1").arg(++brand), c.told);
    EXPECT_EQ(Service.RequestsTo("/items/saveItem").size() - before, c.nobodyListens ? 0 : 1);
  }
}

TEST_F(ZraSaveTest, WithTheIntegrationOffASaveSendsNothing) {
  auto f = Loaded();
  f->edtBrand->setText("Home");
  f->Panel.Changed();
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("Update product details", platform::mrYes);
  f->UpdateProductButton->click();
  // Gives a request sent by mistake the time to arrive before the service is checked.
  QTest::qWait(100);
  EXPECT_EQ(dialogs->Pending(), 0u);
  EXPECT_EQ(dialogs->Messages().size(), 1u);
  EXPECT_TRUE(Service.Requests().isEmpty());
}

}  // namespace
