// Renaming a product through a database server, as at a back-office PC beside the tills: a server that goes
// away mid-rename leaves nothing half-written and the next try works; a till that renames the same product
// meanwhile is not overwritten with a second name.
#include <QtCore/QThread>
#include <gtest/gtest.h>

#include "pos/analysis/tests/ProductDialogsFixture.h"
#include "shared/FDConnection.h"

namespace {

using namespace productdialogs;

class ProductRenameServerTest : public ProductDialogsTest {
protected:
  void SetUp() override {
    ProductDialogsTest::SetUp();
    Server = MoveToPrivateServer();
    Path = Server->ServerPath(DbPath);
  }
  QString Committed(const QString& sql) { return stocktest::CommittedOn(Path, sql).toString(); }
  QString State() {
    return QStringList{Committed("select PRODUCTNAME from PRODUCT where PRODUCTID = 1"),
                       Committed("select list(OPTIONS, '|') from QOPTION"),
                       Committed("select list(PRODUCTNAME, '|') from PRODUCTSSOLDTEMP"),
                       Committed("select list(PRODUCTNAME, '|') from GOODSRECIEVED"),
                       Committed("select count(*) from TRACKPRODUCT")}
        .join(" / ");
  }
  void Ok(TNameChangeForm& f, const std::function<void(testsupport::ScriptedDialogs&)>& more = {}) {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Change \"Cappuccino\" to \"Flat White\"?", platform::mrYes);
    if (more) more(*dialogs);
    f.OkButtonClick();
    EXPECT_EQ(dialogs->Pending(), 0u);
  }
  std::unique_ptr<testsupport::PrivateFirebird> Server;
  QString Path;
};

TEST_F(ProductRenameServerTest, AServerLostMidRenameLeavesNothingAndTheNextTryWorks) {
  TNameChangeForm& f = OpenRename(1);
  f.NameEdit->setText("Flat White");
  f.CheckBox1->setChecked(true);
  f.CheckBox2->setChecked(true);
  const QString before = State();
  // Another till holds an invoice line of the old name, so the rename waits there with the product, its
  // audit row, the options and the sale lines written; the server goes away meanwhile.
  stocktest::TOtherTill holder(Path, "update GOODSRECIEVED set QUANTITY = 1 where GOODSID = 2", 5000);
  holder.Start();
  std::unique_ptr<QThread> killer(QThread::create([this] {
    QThread::msleep(800);
    Server->Kill();
  }));
  killer->start();
  Ok(f, [](testsupport::ScriptedDialogs& d) { d.ExpectMessage(kLostLinkMessage); });
  killer->wait();
  EXPECT_NE(holder.Finish(), "") << "the other till lost its link too";
  EXPECT_EQ(f.ModalResult(), 0) << "the dialog stays open for another try";
  Server->Restart();
  EXPECT_EQ(State(), before);

  Ok(f);
  EXPECT_EQ(f.ModalResult(), platform::mrOk);
  EXPECT_EQ(State(), "Flat White / Flat White|Latte / Flat White|Flat White / Flat White|Flat White|Latte / 1");
}

TEST_F(ProductRenameServerTest, AnotherTillsRenameOfTheSameProductMeanwhileIsKept) {
  TNameChangeForm& f = OpenRename(1);
  f.NameEdit->setText("Flat White");
  // Another till renames the product and holds its row while this PC renames it too.
  stocktest::TOtherTill other(Path, "update PRODUCT set PRODUCTNAME = 'Flat White' where PRODUCTID = 1", 500);
  other.Start();
  Ok(f, [](testsupport::ScriptedDialogs& d) { d.ExpectMessage("Product name Flat White already in use!"); });
  EXPECT_EQ(other.Finish(), "");
  EXPECT_EQ(f.ModalResult(), 0);
  EXPECT_EQ(Committed("select count(*) from TRACKPRODUCT"), "0") << "nothing of this rename was kept";
  EXPECT_EQ(Committed("select list(OPTIONS, '|') from QOPTION"), "cappuccino|Latte");
}

}  // namespace
