// The stock item editor through a database server of the test's own that goes away while the editor is
// open: each step that reads the store says so in the lost link's words, once, no exception leaves the
// screen and nothing is shown as loaded; once the server is back the same step works. Opening the editor
// while the server is away says so and shows nothing.
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <functional>
#include <gtest/gtest.h>

#include "pos/core/DBLookupBox.h"
#include "pos/stockservices/StockItemEditor.h"
#include "pos/stockservices/UpDateProductDBU.h"
#include "pos/stockservices/tests/EditorFixture.h"
#include "shared/FDConnection.h"

namespace {

using editortest::kAcme;

// Runs the stock item editor against a private Firebird server that a test can kill and restart at
// a chosen moment. SetUp writes two products, then reopens the same database through that server,
// so the till and the editor lose their link together at Kill(). Each test kills the server,
// expects the lost-link message and no data shown that was not read before, restarts and repeats
// the action. The tests make no reconnect call of their own, so the editor's next read has to
// bring the link back.
class StockItemEditorServerTest : public editortest::EditorDbTest {
protected:
  void SetUp() override {
    EditorDbTest::SetUp();
    // Croissant carries the two codes the steps rely on: 6001 is the barcode that is searched, and
    // stock code 41 makes 42 the next one.
    Add({5, "Croissant", "5.2000", "12.0000", "yes", "unit", false, "no", "BREAD", {kAcme},
         {{"Bar C", "6001"}, {"Stock C", "41"}}});
    Add({6, "Bagel", "3.0000", "8.0000"});
    // The rows have to be committed before the connection closes, or the session on the private
    // server would not see them.
    Db->MainTransaction.Commit();
    Db->QueltoDBConnection.Close();
    Server = std::make_unique<testsupport::PrivateFirebird>();
    Db->QueltoDBConnection.Database = Server->ServerPath(DbPath);
    Db->QueltoDBConnection.Open();
    Db->MainTransaction.StartTransaction();
  }
  std::unique_ptr<testsupport::PrivateFirebird> Server;
};

TEST_F(StockItemEditorServerTest, ReadsWhileTheServerIsAwayAreToldOnceAndWorkOnceItIsBack) {
  auto f = std::make_unique<TUpProdDBForm>();
  stock::PrepareStockItemEditor(*f, {stock::TEditorCaller::CaptureInvoice});
  f->resize(1024, 740);
  f->show();
  f->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
  f->CompNameBox->SetKeyValue(kAcme);
  f->CompNameBoxClick();
  // The lists as they were read before the server went.
  for (TDBLookupBox* box : {f->CompNameBox, f->ProductBox}) {
    box->showPopup();
    box->hidePopup();
  }
  // Croissant and Bagel, both read before the kill.
  ASSERT_EQ(f->ProductBox->ListModel().Loaded(), 2);

  const auto search = [&] {
    f->StockEdit->setText("6001");
    f->StockEdit->setFocus();
    QTest::keyClick(f->StockEdit, Qt::Key_Return);
  };
  // The steps run in this order on one open form, so what one leaves behind is what the next
  // starts from.
  const struct {
    const char* what;
    std::function<void()> step;
  } steps[] = {
      {"an item code searched", search},
      {"a supplier chosen in the list", [&] { emit f->CompNameBox->activated(0); }},
      {"the product list dropped down", [&] { f->ProductBox->showPopup(); }},
      {"a product typed into the product box", [&] { f->ProductBox->ChooseText("Cr"); }},
      {"a product chosen in the list", [&] { emit f->ProductBox->activated(0); }},
      {"a typed name left", [&] {
         // Moving the focus on to SCBarEdit is what leaves the name field and starts the look-up.
         // Bagel is a stored product, so it would load if the server were up.
         f->ProductNameEdit->setFocus();
         f->ProductNameEdit->setText("Bagel");
         f->SCBarEdit->setFocus();
       }},
      {"Get next value", [&] {
         f->SCSCEdit->setFocus();
         f->Getnextvalue1->trigger();
       }},
      {"a new product with its next codes", [&] {
         // With ItemCode1 checked, a new product needs the next stock code, which takes a read of
         // the store. It stays checked for the new product after the restart.
         f->ItemCode1->setChecked(true);
         f->ToolButton8Click();
       }},
  };
  Server->Kill();
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    // Made afresh for each step, so the count below covers this step's messages alone.
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage(kLostLinkMessage);
    EXPECT_NO_THROW(s.step());
    EXPECT_EQ(dialogs->Messages().size(), 1) << "one message for one step";
    EXPECT_TRUE(f->New_Prod) << "nothing is shown as loaded";
    EXPECT_NE(f->KostPriceEdit->text(), "5.2000");
  }
  EXPECT_EQ(f->Prod_Label->text(), "NEW");
  EXPECT_EQ(f->SCSCEdit->text(), "") << "a new product is started all the same, without its code";
  EXPECT_EQ(f->ProductNameEdit->text(), "");

  Server->Restart();
  search();
  EXPECT_FALSE(f->New_Prod);
  EXPECT_EQ(f->ProductBox->KeyInt(), 5);
  EXPECT_EQ(f->KostPriceEdit->text(), "5.2000");
  f->ToolButton8Click();
  EXPECT_EQ(f->SCSCEdit->text(), "42");
  f->close();
}

TEST_F(StockItemEditorServerTest, AListScrolledWhileTheServerIsAwayKeepsWhatItHasAndReadsOnLater) {
  // 60 items and the two of SetUp make 62, more than one page, so a second read is still due when
  // the server goes.
  for (int i = 100; i < 160; ++i) Add({i, QString("Item %1").arg(i), "1.0000", "2.0000"});
  Commit();
  TUpProdDBForm f;
  stock::PrepareStockItemEditor(f, {stock::TEditorCaller::CaptureInvoice});
  f.CompNameBox->SetKeyValue(kAcme);
  f.CompNameBoxClick();
  f.ProductBox->showPopup();
  // ListModel() gives a const reference, while fetchMore changes the model; the test calls it in
  // place of a scrolling view.
  auto& list = const_cast<TLookupListModel&>(f.ProductBox->ListModel());
  ASSERT_EQ(list.Loaded(), TLookupListModel::kPage);
  ASSERT_TRUE(list.canFetchMore({}));
  Server->Kill();
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage(kLostLinkMessage);
    EXPECT_NO_THROW(list.fetchMore({}));
  }
  EXPECT_EQ(list.Loaded(), TLookupListModel::kPage) << "the rows read so far stay";
  EXPECT_FALSE(list.canFetchMore({})) << "no message on every scroll step";
  f.ProductBox->hidePopup();
  Server->Restart();
  // The failed read made canFetchMore answer false, so the list is dropped down again before it is
  // asked for more.
  f.ProductBox->showPopup();
  list.fetchMore({});
  EXPECT_EQ(list.Loaded(), 62) << "read on once the server is back";
  f.ProductBox->hidePopup();
}

TEST_F(StockItemEditorServerTest, OpeningWhileTheServerIsAwaySaysSoAndShowsNothing) {
  // Nothing of the till's own is waiting to be committed.
  Db->MainTransaction.Commit();
  Server->Kill();
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage(kLostLinkMessage);
    EXPECT_FALSE(stock::OpenStockItemEditor({stock::TEditorCaller::AddSupplier}));
    EXPECT_EQ(dialogs->Messages().size(), 1);
  }
  EXPECT_EQ(UpProdDBForm, nullptr);
  Server->Restart();
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectModal("TUpProdDBForm", [](platform::Form&) { return platform::mrCancel; });
  // True although the form was answered with mrCancel: the result tells that the editor opened,
  // not how it was closed.
  EXPECT_TRUE(stock::OpenStockItemEditor({stock::TEditorCaller::AddSupplier}));
}

}  // namespace
