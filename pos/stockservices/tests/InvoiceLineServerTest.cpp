// The invoice line through a database server of the test's own that goes away while the editor is open:
// choosing the line's product, checking its item name and the average-cost preview each say so once, put
// nothing on the line and leave no exception; once the server is back the same steps work.
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <functional>
#include <gtest/gtest.h>

#include "pos/core/DBLookupBox.h"
#include "pos/stockservices/EditorLookups.h"
#include "pos/stockservices/StockItemEditor.h"
#include "pos/stockservices/UpDateProductDBU.h"
#include "pos/stockservices/tests/EditorFixture.h"
#include "shared/FDConnection.h"

namespace {

using editortest::kAcme;
using editortest::kBeta;

// Drives the stock item editor's invoice line against a Firebird server the fixture owns, so the
// test can kill and restart it at will. SetUp seeds two products through the fixture's first
// connection, then reopens the same database through that server. The test fills the form while
// the server is up, since its lookups read from the database, then kills the server and runs four
// steps on the one form. Croissant (5) stays in the product panel while Bagel (6) is picked for
// the line, so a half-loaded product would show.
class InvoiceLineServerTest : public editortest::EditorDbTest {
protected:
  void SetUp() override {
    EditorDbTest::SetUp();
    Add({5, "Croissant", "5.2000", "12.0000"});
    Add({6, "Bagel", "3.0000", "8.0000", "yes", "unit", false, "no", "BAKERY", {kBeta}});
    Exec("update YOURINFO set USE_AVGCOST = true where YOURKEY = 1");
    // Committed before the connection closes, or the new connection would not see the seeded rows.
    Db->MainTransaction.Commit();
    Db->QueltoDBConnection.Close();
    Server = std::make_unique<testsupport::PrivateFirebird>();
    Db->QueltoDBConnection.Database = Server->ServerPath(DbPath);
    Db->QueltoDBConnection.Open();
    Db->MainTransaction.StartTransaction();
  }
  // Kept as a member so the server outlives the test body and TearDown.
  std::unique_ptr<testsupport::PrivateFirebird> Server;
};

TEST_F(InvoiceLineServerTest, TheLinesReadsWhileTheServerIsAwayAreToldOnceAndWorkOnceItIsBack) {
  TUpProdDBForm f;
  stock::PrepareStockItemEditor(f, {stock::TEditorCaller::CaptureInvoice});
  f.resize(1024, 740);
  f.show();
  f.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  f.CompNameBox->SetKeyValue(kAcme);
  f.CompNameBoxClick();
  f.ProductBox->SetKeyValue(5);
  f.ProductBoxClick();
  f.GQTYEdit->setText("4");
  f.GProdBox->SetSource(stock::AllProductsSource());
  f.GProdBox->showPopup();
  f.GProdBox->hidePopup();
  f.GProdBox->SetKeyValue(6);
  ASSERT_EQ(f.GProdBox->Text(), "Bagel");

  const struct {
    const char* what;
    std::function<void()> step;
  } steps[] = {
      {"another product chosen for the line", [&] { f.SupProdBoxClick(); }},
      {"Enter in the line's product box", [&] {
         f.GProdBox->setFocus();
         QTest::keyClick(f.GProdBox, Qt::Key_Return);
       }},
      {"the item name left", [&] {
         f.GProdNameEdit->setFocus();
         f.GProdNameEdit->setText("Bagel");
         f.GQTYEdit->setFocus();
       }},
      {"a unit price typed under average costing", [&] {
         f.UEdit->setFocus();
         // Selected first so the 7 replaces the old price; a real key press is used because
         // setText sends no textEdited signal.
         f.UEdit->selectAll();
         QTest::keyClick(f.UEdit, '7');
       }},
  };
  Server->Kill();
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    // A fresh recorder for each step, so the count of one below covers that step alone.
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage(kLostLinkMessage);
    EXPECT_NO_THROW(s.step());
    EXPECT_EQ(dialogs->Messages().size(), 1) << "one message for one step";
    EXPECT_EQ(f.ChosenProduct(), 5) << "the product panel keeps its product";
    EXPECT_EQ(f.GQTYEdit->text(), "4") << "the line is not emptied for a product that was not loaded";
    // 5.2000 is Croissant's cost; 3.0000 would mean Bagel had been partly loaded.
    EXPECT_EQ(f.KostPriceEdit->text(), "5.2000");
  }

  Server->Restart();
  // The first step again: supplier and product now both switch, and 3.0000 replaces the 7 typed
  // above.
  f.SupProdBoxClick();
  EXPECT_EQ(f.ChosenSupplier(), kBeta);
  EXPECT_EQ(f.ChosenProduct(), 6);
  EXPECT_EQ(f.GProdNameEdit->text(), "Bagel");
  EXPECT_EQ(f.UEdit->text(), "3.0000");
  f.close();
}

}  // namespace
