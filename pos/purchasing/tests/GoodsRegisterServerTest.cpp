// The register through a database server, as at a back-office PC beside the tills: a server that goes
// away while a view reads is a clear message with the grid left as it was, and the next view works once
// it is back; another till's invoice shows at the next view.
#include <gtest/gtest.h>

#include <QtWidgets/QLineEdit>

#include "pos/purchasing/GoodsRecievedU.h"
#include "pos/purchasing/tests/GoodsRegisterFixture.h"
#include "shared/FDConnection.h"
#include "testsupport/ScriptedDialogs.h"

namespace {

using namespace goodsregister;

class GoodsRegisterServerTest : public GoodsRegisterTest {
protected:
  void SetUp() override {
    GoodsRegisterTest::SetUp();
    Server = MoveToPrivateServer();
    Path = Server->ServerPath(DbPath);
  }
  std::unique_ptr<testsupport::PrivateFirebird> Server;
  QString Path;
};

TEST_F(GoodsRegisterServerTest, ALostServerIsToldAndTheNextViewWorks) {
  TGoodsRecievedForm f;
  f.DoFormShow();
  ASSERT_EQ(Show(f.GoodsData, {"InvoiceNo"}).size(), 6);
  Server->Kill();
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage(kLostLinkMessage);
    f.OutstandingCreditsClick();
    EXPECT_EQ(dialogs->Pending(), 0u);
  }
  EXPECT_EQ(f.St.place, 2) << "the view stays as it was";
  EXPECT_EQ(Show(f.GoodsData, {"InvoiceNo"}).size(), 6);
  EXPECT_EQ(f.TotalEdit->text(), "47.01");

  Server->Restart();
  // Another till files an invoice meanwhile.
  stocktest::TOtherTill other(Path,
                              "insert into GOODSRECIEVED (GOODSID, SUPPLIERID, INVOICENO, DATERECEIVED, PRODUCTID, "
                              "PRODUCTNAME, TOTAL, VAT, CREDITNOTE, CREDITFLAG) values (7, 2, 'INV-77', "
                              "'2026-03-20 12:00:00', 1, 'Croissant', 10, 0, 'no', 'yes')",
                              0);
  other.Start();
  ASSERT_EQ(other.Finish(), "");
  f.OutstandingCreditsClick();
  EXPECT_EQ(f.St.place, 17);
  EXPECT_EQ(Show(f.GoodsData, {"GoodsID"}), (QStringList{"5", "4", "7"}));
}

}  // namespace
