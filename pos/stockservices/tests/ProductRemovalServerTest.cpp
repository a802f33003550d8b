// Deleting and merging products and removing a supplier link through a Firebird server: with the server
// gone each says so once and changes nothing, and works again once the server is back; two tills removing
// a product's last two links at once leave it one.
#include <QtCore/QCoreApplication>
#include <QtCore/QThread>
#include <QtCore/QUuid>
#include <QtWidgets/QApplication>
#include <atomic>

#include "pos/core/WriteUnit.h"
#include <QtTest/QTest>

#include "pos/stockservices/LinkedToU.h"
#include "pos/stockservices/ProdLinkedU.h"
#include "pos/stockservices/TranferAllU.h"
#include "pos/stockservices/ProductRemoval.h"
#include "pos/stockservices/tests/StockFixture.h"

namespace {

using namespace stocktest;

constexpr int kAcme = 1, kBravo = 2;

// Seeds the store over the fixture's own connection, closes it, and leaves each test to call Reach
// and so choose the server it talks to. A test that skips Reach has no open connection.
class ProductRemovalServerTest : public StockServicesTest {
protected:
  void SetUp() override {
    StockServicesTest::SetUp();
    ExecSql(Sql(), "insert into SUPPLIER (SUPPLIERID, COMPANYNAME) values (1, 'Acme')");
    ExecSql(Sql(), "insert into SUPPLIER (SUPPLIERID, COMPANYNAME) values (2, 'Bravo')");
    Add({1, "Cola"});
    Add({3, "Cola 330ml"});
    Add({7, "Cola can"});
    // The loop increments before use, so the Acme links of products 1, 3 and 7 get keys 101, 102
    // and 103. The two-till test names 101 directly.
    int key = 100;
    for (int pid : {1, 3, 7})
      ExecSql(Sql(), "insert into RELATEDSUPPP (RELATEDSUPPPID, SUPPLIERID, PRODUCTID) values (?, 1, ?)", {++key, pid});
    // Cola alone gets a second supplier, which lets it lose a link without being deleted and makes
    // it the one product the multi-supplier listing has to find.
    ExecSql(Sql(), "insert into RELATEDSUPPP (RELATEDSUPPPID, SUPPLIERID, PRODUCTID) values (200, 2, 1)");
    ExecSql(Sql(), "insert into BUTTONS (BID, NAME, PAGE, CAPTION, PRODUCTID) values (1, 'BitBtn2', 1, 'Can', 7)");
    Commit();
    Db->MainTransaction.Rollback();
    Db->QueltoDBConnection.Close();
  }
  void TearDown() override {
    StockServicesTest::TearDown();
    // Released after the base tear-down, so a server the connection may still be using outlives
    // it. In the two-till test the pointer is empty and this does nothing.
    Server.reset();
  }
  // From here on the store is reached through `path`.
  void Reach(const QString& path) {
    Path = path;
    Db->QueltoDBConnection.Database = path;
    Db->QueltoDBConnection.Open();
    Db->MainTransaction.StartTransaction();
  }
  QList<QVariantList> Links(int pid) {
    return Rows("select SUPPLIERID from RELATEDSUPPP where PRODUCTID = ? order by SUPPLIERID", {pid});
  }
  std::unique_ptr<testsupport::PrivateFirebird> Server;
  QString Path;
};

TEST_F(ProductRemovalServerTest, WithoutItsServerEachCommandSaysSoOnceAndOnceItIsBackWorks) {
  Server = std::make_unique<testsupport::PrivateFirebird>();
  Reach(Server->ServerPath(DbPath));
  // Killed after the connection and transaction are open, so the commands meet a link lost in use
  // and not a failed login.
  Server->Kill();
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage(kLostLinkMessage);
    // Starts as true so that the check below passes when del_prod returned false, and fails when
    // it threw before assigning.
    bool removed = true;
    EXPECT_NO_THROW(removed = Form->del_prod(1, kAcme, false));
    EXPECT_FALSE(removed);
    dialogs->ExpectMessage(kLostLinkMessage);
    EXPECT_NO_THROW(Form->MergeProduct(7, 3));
    EXPECT_EQ(dialogs->Messages().size(), 2);
  }
  Server->Restart();
  testsupport::ScopedDialogs dialogs;
  // Reach is not called again: the commands have to recover on the same connection object.
  EXPECT_TRUE(Form->del_prod(1, kAcme, false));
  Form->MergeProduct(7, 3);
  EXPECT_TRUE(dialogs->Messages().isEmpty());
  // Drops anything the commands left uncommitted, so the counts below see committed rows.
  Db->MainTransaction.Rollback();
  Db->MainTransaction.StartTransaction();
  EXPECT_EQ(Links(1), (QList<QVariantList>{{kBravo}}));
  EXPECT_EQ(Count("select count(*) from PRODUCT where PRODUCTID = 7"), 0);
  EXPECT_EQ(Count("select PRODUCTID from BUTTONS where BID = 1"), 3);
  EXPECT_EQ(Count("select count(*) from TRACKPRODUCT where TTYPE = 'delete'"), 2);
}

TEST_F(ProductRemovalServerTest, TheLinkScreensWithoutTheirServerSaySoAndChangeNothing) {
  Server = std::make_unique<testsupport::PrivateFirebird>();
  Reach(Server->ServerPath(DbPath));
  // The screens are filled while the server still answers, so the failures come from the button
  // clicks and the listing, not from loading.
  TLinkToForm links;
  links.ProductBox->SetKeyValue(1);
  links.show();
  QCoreApplication::processEvents();
  TTransferAll transfer;
  transfer.CompComboBox->SetKeyValue(kBravo);
  transfer.ListedProducts = 2;
  transfer.SelectedProducts = {3, 7};
  TProdAllLinkedForm listing;
  Server->Kill();
  {
    testsupport::ScopedDialogs dialogs;
    links.DBGrid1->selectRow(1);
    dialogs->ExpectMessage("Remove Cola from Bravo?", platform::mrYes).ExpectMessage(kLostLinkMessage);
    EXPECT_NO_THROW(links.DelButtonClick());
    dialogs->ExpectMessage("Transfer the selected products  to Bravo?", platform::mrYes).ExpectMessage(kLostLinkMessage);
    EXPECT_NO_THROW(transfer.OKButtonClick());
    EXPECT_EQ(transfer.Added, 0);
    // mrOk comes back even though nothing was transferred, so the result alone does not tell
    // success; Added does.
    EXPECT_EQ(transfer.ModalResult(), platform::mrOk);
    dialogs->ExpectMessage("Start checking now?", platform::mrYes).ExpectMessage("The products could not be listed.");
    listing.ListMultiSupplierProducts();
    // The listing finishes while events are processed, so the macro keeps the event loop running
    // until Checking turns false or 30 seconds pass.
    QTRY_VERIFY_WITH_TIMEOUT(!listing.Checking(), 30000);
    EXPECT_TRUE(listing.Lines.stringList().isEmpty());
    EXPECT_FALSE(listing.ProgressBar1->isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  }
  Server->Restart();
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("Start checking now?", platform::mrYes);
  listing.ListMultiSupplierProducts();
  QTRY_VERIFY_WITH_TIMEOUT(!listing.Checking(), 30000);
  EXPECT_EQ(listing.Lines.stringList(), (QStringList{"Cola", "    Acme", "    Bravo", ""}));
  Db->MainTransaction.StartTransaction();
  EXPECT_EQ(Links(1), (QList<QVariantList>{{kAcme}, {kBravo}}));
  EXPECT_EQ(Links(3), (QList<QVariantList>{{kAcme}}));
}

TEST_F(ProductRemovalServerTest, TwoTillsRemovingAProductsTwoLinksAtOnceLeaveItOne) {
  Reach(testsupport::LoopbackFirebird::Instance().ServerPath(DbPath));
  TLinkToForm form;
  form.ProductBox->SetKeyValue(1);
  form.show();
  QCoreApplication::processEvents();
  ASSERT_TRUE(form.DelButton->isVisible());

  // The other till removes Acme's link and holds its unit open a while.
  std::atomic<bool> holding = false;
  // A plain string is enough: the thread writes it, and the test reads it after waiting for the
  // thread.
  std::string failure;
  std::unique_ptr<QThread> other(QThread::create([&] {
    try {
      TFDConnection connection("till_" + QUuid::createUuid().toString(QUuid::WithoutBraces));
      connection.Database = Path;
      connection.ReadCommitted = true;
      connection.Open();
      TFDTransaction transaction(connection);
      transaction.StartTransaction();
      if (!stock::RemoveSupplierLinkKeepingOne(connection.Db(), 1, 101)) failure = "the other till removed nothing";
      holding = true;
      // Keeps the transaction open long enough for this till to try its own removal before the
      // commit.
      QThread::msleep(600);
      transaction.Commit();
      connection.Close();
    } catch (const std::exception& e) {
      failure = e.what();
      // Set on failure too, or the loop that waits for it would never end.
      holding = true;
    }
  }));
  other->start();
  while (!holding) QThread::msleep(10);

  // This till removes Bravo's link meanwhile: it waits for the other, then finds Bravo's link the last.
  form.DBGrid1->selectRow(1);
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("Remove Cola from Bravo?", platform::mrYes);
  form.DelButtonClick();
  other->wait(60000);
  EXPECT_EQ(failure, "");
  Db->MainTransaction.Rollback();
  Db->MainTransaction.StartTransaction();
  // Had both tills counted two links before either committed, both removals would have gone
  // through and left Cola with none.
  EXPECT_EQ(Links(1), (QList<QVariantList>{{kBravo}}));
  EXPECT_EQ(form.Suppliers.RecordCount(), 1);
}

}  // namespace
