// Serial numbers of single items: added and changed in capitals, found by item code, product, supplier
// invoice, sale and serial number, and deleted.
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableWidget>

#include "pos/core/DBLookupBox.h"
#include "pos/stockservices/SNFU.h"
#include "pos/stockservices/tests/StockFixture.h"
#include "testsupport/LayoutCheck.h"
#include "testsupport/ScriptedDialogs.h"

namespace {

using namespace stocktest;

// Checks the serial numbers of single items by two routes: the form TSNForm with its boxes and
// list, and Add_SN and Edit_SN called directly on Form. Both end in the table SNLINK, which Links
// reads back, while Listed shows what the form displays. The tests share the Dialogs member, on
// which a message is announced before the call that raises it.
class SerialNumbersTest : public StockServicesTest {
protected:
  void SetUp() override {
    StockServicesTest::SetUp();
    Add({1, "Phone X", 3});
    Add({2, "Phone X case", 8});
    Add({3, "Charger", 5});
    ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (-1, 1, 'Part N', 'PX-1')");
    // The same code as the phone's but in small letters and of another type, so that one lookup
    // finds two products.
    ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (-1, 2, 'Stock C', 'px-1')");
    Commit();
  }
  // Sorted by link id because the tests address rows by position, as in Links()[1] and
  // Links().last().
  QList<QVariantList> Links() {
    return Rows("select SERIALNUMBER, INVOICENO, OPENTABLEID, PRODUCTID from SNLINK order by SNLINKID");
  }
  static QStringList Listed(const TSNForm& f) {
    QStringList rows;
    for (const auto& r : f.Serials()) rows << r.SerialNumber + "/" + r.ProductName;
    return rows;
  }
  testsupport::ScopedDialogs Dialogs;
};

TEST_F(SerialNumbersTest, ASerialTypedInSmallLettersIsStoredAndFoundInCapitals) {
  TSNForm f;
  f.ProductBox->SetKeyValue(1);
  f.SNEdit->setText("imei-77a");
  f.GInvEdit->setText("grv-12");
  // The question repeats the text as typed; the capitals appear only in what is stored. The sale
  // box was left empty and is already named as 0.
  Dialogs->ExpectMessage("Add SN: imei-77a for Phone X Goods Inv No: grv-12 and Transaction Inv No: 0", platform::mrYes);
  f.Button1Click();
  EXPECT_EQ(f.TInvEdit->text(), "0");  // an empty sale box is no sale
  EXPECT_EQ(Links(), (QList<QVariantList>{{"IMEI-77A", "GRV-12", 0, 1}}));
  // No search was made: adding refreshes the list by itself.
  EXPECT_EQ(Listed(f), QStringList{"IMEI-77A/Phone X"});

  const struct {
    const char* what;
    std::function<void()> find;
    QStringList listed;
  } finds[] = {
      {"by serial", [&] { f.SNEdit->setText("imei-77a"); f.FindBySerialNumber(); }, {"IMEI-77A/Phone X"}},
      {"by supplier invoice", [&] { f.GInvEdit->setText("grv-12"); f.FindByGoodsInvoice(); }, {"IMEI-77A/Phone X"}},
      {"by sale", [&] { f.TInvEdit->setText("0"); f.FindByTransaction(); }, {"IMEI-77A/Phone X"}},
      {"another product", [&] { f.ProductBox->SetKeyValue(3); f.ProductBoxClick(); }, {}},
      {"everything", [&] { f.ViewAll(); }, {"IMEI-77A/Phone X"}},
      // An empty box leaves the list as it was.
      {"empty serial", [&] { f.ProductBox->SetKeyValue(3); f.ProductBoxClick(); f.SNEdit->clear(); f.FindBySerialNumber(); }, {}},
  };
  // The searches run in order on one form, each starting from the list the last one left.
  // "everything" therefore has to bring the row back after the empty result for product 3, and the
  // empty serial has to keep an empty list rather than show all.
  for (const auto& c : finds) {
    SCOPED_TRACE(c.what);
    c.find();
    EXPECT_EQ(Listed(f), c.listed);
  }
}

TEST_F(SerialNumbersTest, ASaleNumberMustBeWhole) {
  Dialogs->ExpectMessage("Only entre integer values for Transaction Inv No");
  Form->Add_SN("SN1", "G1", "abc", 1);
  // Written directly with a known id, 5, for Edit_SN to be given below.
  ExecSql(Sql(), "insert into SNLINK (SNLINKID, SERIALNUMBER, INVOICENO, OPENTABLEID, PRODUCTID) values (5, 'SN5', 'G', 0, 1)");
  Commit();
  Dialogs->ExpectMessage("Only entre integer values for Transaction Inv No");
  // Digits at the start are not enough: "12x" is refused as a whole.
  Form->Edit_SN("SN5", "G", "12x", 5);
  // One check for both refusals: SN1 was not added and SN5 still has its sale number 0.
  EXPECT_EQ(Links(), (QList<QVariantList>{{"SN5", "G", 0, 1}}));

  TSNForm f;
  f.TInvEdit->setText("abc");
  // The form's own search words its refusal differently from Add_SN and Edit_SN.
  Dialogs->ExpectMessage("Only enter integer values for Transaction Invoice");
  f.FindByTransaction();
  EXPECT_TRUE(f.Serials().isEmpty());
}

TEST_F(SerialNumbersTest, AKnownSerialIsChangedAndAMissingOneAdded) {
  Form->Add_SN("AB-1", "g1", "0", 1);
  // The same serial of the product: the offer to change it instead.
  Dialogs->ExpectMessage("Serial Number already exist for product! Change details?", platform::mrYes);
  Form->Add_SN("AB-1", "g2", "4410", 1);
  Dialogs->ExpectMessage("Serial Number already exist for product! Change details?", platform::mrNo);
  Form->Add_SN("AB-1", "g3", "1", 1);
  // The "yes" moved the link to G2 and sale 4410, the "no" dropped g3, and neither added a second
  // row.
  EXPECT_EQ(Links(), (QList<QVariantList>{{"AB-1", "G2", 4410, 1}}));
  // Typed in small letters it is no match: a second link in capitals.
  Form->Add_SN("ab-1", "g4", "0", 1);
  EXPECT_EQ(Links().size(), 2);
  EXPECT_EQ(Links()[1], (QVariantList{"AB-1", "G4", 0, 1}));

  // A link gone meanwhile is offered to be added again for the listed product.
  Form->gSerialProductID = 3;
  Dialogs->ExpectMessage("Serial Number was not found! Add it Now?", platform::mrYes);
  // No link has the id 999. Edit_SN is given no product, so the new link takes the 3 set in
  // gSerialProductID.
  Form->Edit_SN("ch-9", "g5", "0", 999);
  EXPECT_EQ(Links().last(), (QVariantList{"CH-9", "G5", 0, 3}));
}

TEST_F(SerialNumbersTest, AnItemCodeOfTwoProductsListsBothAndWarns) {
  Form->Add_SN("S-1", "", "0", 1);
  Form->Add_SN("S-2", "", "0", 2);
  TSNForm f;
  f.StockEdit->setText("px-1");
  // Both spellings, PX-1 and px-1, count as one code, and the warning names it in capitals.
  Dialogs->ExpectMessage("stock code PX-1 is pointing to 2 products!");
  f.FindByStockCode();
  ASSERT_EQ(f.PointBox->count(), 2);
  EXPECT_EQ(f.PointBox->itemText(0), "Phone X");
  EXPECT_EQ(f.PointBox->itemText(1), "Phone X case");
  // Both products are offered, but the first is chosen and only its serials are listed.
  EXPECT_EQ(f.ProductBox->KeyInt(), 1);
  EXPECT_EQ(Listed(f), QStringList{"S-1/Phone X"});

  f.StockEdit->setText("NOPE");
  Dialogs->ExpectMessage("Stock Code not found");
  f.FindByStockCode();
  // An unknown code leaves the earlier list standing.
  EXPECT_EQ(Listed(f), QStringList{"S-1/Phone X"});
}

TEST_F(SerialNumbersTest, EditAndDeleteWorkOnTheListedRow) {
  TSNForm f;
  Dialogs->ExpectMessage("There is nothing to edit!");
  f.Button2Click();
  Form->Add_SN("S-1", "G1", "0", 1);
  Form->Add_SN("S-2", "G1", "0", 1);
  f.ProductBox->SetKeyValue(1);
  // The links were added past the form, so its list has to be loaded before a row can be chosen.
  f.ProductBoxClick();
  f.SNGrid->setCurrentCell(1, 0);
  // Moving to a row fills the boxes from it, and the edit below starts from those values.
  EXPECT_EQ(f.SNEdit->text(), "S-2");
  f.SNEdit->setText("s-2b");
  f.TInvEdit->setText("");
  Dialogs->ExpectMessage("New Info! SN: s-2b for Phone X Goods Inv No: G1 and Transaction Inv No: 0", platform::mrYes);
  f.Button2Click();
  EXPECT_EQ(Links()[1], (QVariantList{"S-2B", "G1", 0, 1}));

  f.SNGrid->setCurrentCell(0, 0);
  Dialogs->ExpectMessage("Delete selected record?", platform::mrYes);
  f.Button3Click();
  EXPECT_EQ(Listed(f), QStringList{"S-2B/Phone X"});
  // A deletion still waiting for a commit would be undone here and S-1 would come back.
  Db->MainTransaction.Rollback();  // the deletion was committed on its own
  Db->MainTransaction.StartTransaction();
  EXPECT_EQ(Links(), (QList<QVariantList>{{"S-2B", "G1", 0, 1}}));
}

TEST_F(SerialNumbersTest, ReadsWellAt1024x768) {
  Form->Add_SN("IMEI-3567-0001", "GRV-1001", "0", 1);
  // One link with a sale number and one without, so the picture shows both.
  Form->Add_SN("IMEI-3567-0002", "GRV-1001", "10452", 1);
  QScreen* screen = testsupport::TillScreen(QSize(1024, 768));
  ASSERT_NE(screen, nullptr);
  TSNForm f;
  f.setScreen(screen);
  f.show();
  f.ProductBox->SetKeyValue(1);
  f.ProductBoxClick();
  f.UpdateFields();
  // The layout has to settle after the list is filled, or the fit would be measured on old sizes.
  QCoreApplication::processEvents();
  EXPECT_TRUE(testsupport::Fits(f));
  testsupport::Screenshot(f, "serial-numbers");
}

}  // namespace
