// The supplier relinking on a store reached through a database server that goes away: the screen says
// so, throws nothing and changes nothing, and the same command relinks once the server is back.
#include <gtest/gtest.h>

#include "pos/analysis/AnalizeProductU.h"
#include "pos/analysis/tests/SupplierSalesFixture.h"
#include "shared/FDConnection.h"
#include "testsupport/ScriptedDialogs.h"

namespace {

using namespace suppliersales;

class SupplierSalesServerTest : public SupplierSalesTest {
protected:
  void SetUp() override {
    SupplierSalesTest::SetUp();
    Server = MoveToPrivateServer();
  }
  std::unique_ptr<testsupport::PrivateFirebird> Server;
};

TEST_F(SupplierSalesServerTest, ALostServerIsToldAndAutoLinkRunsAgainAfter) {
  TAnalizeProductForm f;
  f.show();
  {
    Server->Kill();
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("This will relink products", platform::mrYes).ExpectMessage("Error : ");
    EXPECT_NO_THROW(f.Autolinksuppliers1->trigger());
    EXPECT_EQ(dialogs->Pending(), 0u);
  }
  Server->Restart();
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("This will relink products", platform::mrYes)
      .ExpectMessage("1 changes was made. Refresh?", platform::mrNo);
  EXPECT_NO_THROW(f.Autolinksuppliers1->trigger());
  EXPECT_EQ(dialogs->Pending(), 0u);
  Commit();
  EXPECT_EQ(Value("select SUPPID from PRODUCTSSOLD where PRODUCTSSOLDID = 1003").toInt(), kCrust);
}

}  // namespace
