// The label list, the price category names and the tax-class categories on a real store, and a saved
// product registered with the tax authority through a recording request worker.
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

namespace {

using editortest::kAcme;

class LabelListTest : public editortest::EditorDbTest {};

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
  dialogs->ExpectMessage("Croissant was not put on the label list.");
  // The list keeps prices as short texts.
  EXPECT_FALSE(Form->Add_to_LabelList("Croissant", "BAKERY", "", "", "", "", "123456789012.00", "", ""));
  EXPECT_EQ(dialogs->Pending(), 0u);
  EXPECT_EQ(Scalar("select count(*) from PRODUCTLABELS").toInt(), 0);
}

TEST_F(LabelListTest, PriceCategoriesFillABoxInNumberOrder) {
  QComboBox box;
  box.addItem("stale");
  Form->SetPriceCat(&box);
  QStringList items;
  for (int i = 0; i < box.count(); ++i) items << box.itemText(i);
  EXPECT_EQ(items, (QStringList{"Retail", "Wholesale 1", "Wholesale 2", "Wholesale 3", "Cost Plus %", "Cost",
                                "No Charge"}));
}

TEST_F(LabelListTest, ATaxClassFindsOrMakesItsCategory) {
  Exec("insert into CATEGORY (CATEGORYID, CATEGORY, CATTYPE, SUBID, CATGROUP) values (20, 'Main', 1, 0, 0)");
  Exec("set generator GEN_CATEGORY_CATEGORYID to 100");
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
    EXPECT_EQ(Scalar("select count(*) from CATEGORY where CLASSIFICATION = ? and SUBID = 20 and CATTYPE = 2",
                     {c.code})
                  .toInt(),
              c.created ? 1 : 0);
  }
  EXPECT_EQ(Form->GetSetCategory("Other", "8000"), "PREPARED MEALS AND READY TO EAT DISHES O") << "made once";
}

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
    EXPECT_EQ(i.isrcAplcbYn, "N");
    EXPECT_EQ(i.useYn, "Y");
    EXPECT_EQ(i.regrId, "ADMIN");
  }
  EXPECT_EQ(stock::MakeZraItem({"", "", "unit", false, "X", "", "", 0, 19.999, " 4.00 "}).dftPrc, "20.00");
  EXPECT_EQ(stock::MakeZraItem({"", "", "unit", false, "X", "", "", 0, 1, " 4.00 "}).sftyQty, "4.00");
}

struct RRecorded {
  QString kind;
  R_ZambiaZRA_Auth auth;
  TPosLinesZRA lines;
  QString logFolder;
  T_ZambiaZRA_Thread::TDone done;
};

class ZraSaveTest : public editortest::EditorDbTest {
protected:
  void SetUp() override {
    EditorDbTest::SetUp();
    Form->Per_Vat = 15;
    Exec("update CATEGORY set CLASSIFICATION = '5059' where CATEGORYID = 2");
    Add({5, "Croissant", "10.0000", "20.0000", "no"});
    Exec("update PRODUCT set FLAVOUR = 'FR' where PRODUCTID = 5");
    Commit();
    Form->ZAR_Auth = {"https://zra.test", "1002", "000", "D1", "SDC9", QDateTime()};
    T_ZambiaZRA_Thread::Start = [this](const QString& kind, const R_ZambiaZRA_Auth& auth, const TPosLinesZRA& lines,
                                       const QString& folder, const QString&, const QString&,
                                       T_ZambiaZRA_Thread::TDone done) {
      Recorded.push_back({kind, auth, lines, folder, std::move(done)});
    };
  }
  void TearDown() override {
    T_ZambiaZRA_Thread::Start = nullptr;
    EditorDbTest::TearDown();
  }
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
  std::vector<RRecorded> Recorded;
};

TEST_F(ZraSaveTest, ASaveRegistersTheItemAndTheOutcomeIsToldAfterTheEditorClosed) {
  Form->ZAR_Active = true;
  auto f = Loaded();
  f->edtFavour->setText("ZA");  // the country the product holds is not overwritten
  f->edtSize->clear();
  f->SCSCEdit->setText("ITEM-5");
  f->Panel.Changed();
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Update product details", platform::mrYes);
    f->UpdateProductButton->click();
    EXPECT_EQ(dialogs->Pending(), 0u);
  }
  EXPECT_EQ(Scalar("select FLAVOUR || '/' || SIZE from PRODUCT where PRODUCTID = 5").toString(), "FR/EA");
  EXPECT_EQ(f->edtSize->text(), "EA");
  ASSERT_EQ(Recorded.size(), 1u);
  const RRecorded& r = Recorded.front();
  EXPECT_EQ(r.kind, "SaveItem");
  EXPECT_EQ(r.auth.TPIN, "1002");
  EXPECT_EQ(r.auth.lastReqDt, QDateTime(QDate(2023, 12, 15), QTime(14, 23, 12)));
  EXPECT_TRUE(r.logFolder.endsWith("temp/"));
  ASSERT_EQ(r.lines.size(), 1);
  const R_ZRA_InventoryItem& i = r.lines.front().InventoryItem;
  EXPECT_EQ(i.itemCd, "ITEM-5");
  EXPECT_EQ(i.itemClsCd, "5059");
  EXPECT_EQ(i.orgnNatCd, "ZA");
  EXPECT_EQ(i.vatCatCd, "C3") << "zero rated";
  EXPECT_EQ(i.dftPrc, "20.00");

  f.reset();
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("ZRA Upload Failed: no answer");
  r.done({false, "no answer"});
  EXPECT_EQ(dialogs->Pending(), 0u);
}

TEST_F(ZraSaveTest, WithTheIntegrationOffASaveSendsNothing) {
  auto f = Loaded();
  f->edtBrand->setText("Home");
  f->Panel.Changed();
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("Update product details", platform::mrYes);
  f->UpdateProductButton->click();
  QTest::qWait(20);
  EXPECT_EQ(dialogs->Pending(), 0u);
  EXPECT_EQ(dialogs->Messages().size(), 1u);
  EXPECT_TRUE(Recorded.empty());
}

TEST_F(ZraSaveTest, WithoutTheRequestWorkerTheSaveSaysItIsNotAvailable) {
  T_ZambiaZRA_Thread::Start = nullptr;
  Form->ZAR_Active = true;
  auto f = Loaded();
  f->edtBrand->setText("Home");
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("Update product details", platform::mrYes);
  dialogs->ExpectMessage("ZRA Upload Failed: The ZRA smart-invoice link is not available in this version.");
  f->UpdateProductButton->click();
  EXPECT_EQ(Scalar("select BRAND from PRODUCT where PRODUCTID = 5").toString(), "Home");
  QTest::qWait(20);
  EXPECT_EQ(dialogs->Pending(), 0u);
}

}  // namespace
