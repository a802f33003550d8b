// A tablet sale paid with the print switch on, against a scripted local server: the slip goes to the
// store's printer with the tender and change, and the closed sale is handed over in real time.
#include <QtTest/QTest>

#include "shared/LocalServerEndpoint.h"
#include "testsupport/FakeServerMethodPeer.h"
#include "warehouse/tablet/PosForm.h"
#include "warehouse/tablet/TenderUnit.h"
#include "warehouse/tablet/tests/SaleScreenPeerFixture.h"
#include "warehouse/tests/WarehouseFixture.h"

namespace {

// The fixture stocks one product at 150.00, turns printing on and shows the sale form. The test
// rings the product up, pays 200 in cash through the tender form, and then reads back the calls
// that reached the scripted server, one for the slip and one for the closed sale. The sent
// arguments are checked by position, so their order matters here.
class TabletPayPeerTest : public tablettest::SaleScreenPeerTest {
protected:
  void AddStock() override { tablettest::AddProduct(DM, 1, "Platter", "150.00", "40.00"); }
  void SetUp() override {
    SaleScreenPeerTest::SetUp();
    // A fatal assertion in the base set-up returns only from that function, so without this check
    // the next lines would go on with a half-built fixture.
    if (HasFatalFailure()) return;
    Pos->Print_Active = true;
    Pos->show();
  }
};

TEST_F(TabletPayPeerTest, APaidSalePrintsItsSlipWithTheChangeAndGoesToTheStore) {
  Pos->ServerTableNum = "T1";
  Pos->Add_Product_To_Sale(1, 1, -1, "", "Platter", 1);
  Pos->PayImage->click();
  warehouse::TTenderForm& f = warehouse::TTenderForm::Of(*Pos);
  ASSERT_TRUE(f.Switch5->isChecked()) << "the print switch follows the printer setting";
  f.Tender.fFocused = "cash";
  // The keys go to the cash box named above: 200 against 150.00 due leaves the 50 of change
  // expected on the slip.
  for (const char* k : {"2", "0", "0"}) f.KeypadPress(k);
  Dialogs->ExpectMessage("Sale Closed");
  f.PayButton->click();
  const int id = Pos->previous_opentable_ID;
  ASSERT_NE(id, 0);
  const auto slips = Calls("Print_DLL_App_Receipt", 1);
  ASSERT_EQ(slips.size(), 1);
  EXPECT_EQ(slips[0].Sent[2].toString(), "Quelto Cafe");
  EXPECT_TRUE(slips[0].Sent[6].toString().contains("Platter 150.00")) << slips[0].Sent[6].toString().toStdString();
  const QString totals = slips[0].Sent[7].toString();
  EXPECT_TRUE(totals.contains("Tender: " + platform::Currency(200).FormatCurrency())) << totals.toStdString();
  EXPECT_TRUE(totals.contains("Change: " + platform::Currency(50).FormatCurrency())) << totals.toStdString();
  const auto uploads = Calls("Upload_CSV_Data", 1);
  ASSERT_EQ(uploads.size(), 1);
  EXPECT_EQ(uploads[0].Sent[4].toString(), "pos");
  EXPECT_TRUE(Pos->NewTableFlag);
}

}  // namespace
