// The invoice browser on a store reached through a database server that goes away: the list in hand stays,
// the user is told the link was lost, nothing is thrown past the browser, and once the server answers
// again the same commands list and find as before.
#include <gtest/gtest.h>

#include "pos/invoices/BrowserState.h"
#include "pos/invoices/tests/InvoiceFixture.h"

namespace {

using namespace invoicetest;

class BrowserServerTest : public InvoiceTest {
protected:
  void SetUp() override {
    InvoiceTest::SetUp();
    Server = MoveToPrivateServer();
  }
  std::unique_ptr<testsupport::PrivateFirebird> Server;
};

TEST_F(BrowserServerTest, ALostServerKeepsTheListAndTheNextCommandConnectsAgain) {
  invoices::TBrowserState state;
  OnTheDay(state);
  testsupport::ScopedDialogs dialogs;
  ASSERT_TRUE(state.DoSortQuery());
  const QList<int> all{205, 201, 102, 101};
  ASSERT_EQ(Ids(state.List), all);
  state.TableSelect();
  ASSERT_EQ(state.Detail.GroupCaption, "Inv 205");

  Server->Kill();
  dialogs->ExpectMessage(kLostLinkMessage);
  EXPECT_NO_THROW(state.DoSortQuery());
  EXPECT_EQ(Ids(state.List), all);
  EXPECT_EQ(state.GroupTotal.Format(2), "230.00");
  state.Inputs.InvText = "101";
  dialogs->ExpectMessage(kLostLinkMessage);
  EXPECT_NO_THROW(EXPECT_FALSE(state.LocateInv()));
  EXPECT_EQ(Ids(state.List), all);
  EXPECT_EQ(dialogs->Pending(), 0u);

  Server->Restart();
  EXPECT_TRUE(state.LocateInv());
  EXPECT_EQ(Ids(state.List), QList<int>({101}));
  EXPECT_EQ(state.Detail.CreditLabel, "Products Credited Inv No 102");
  state.RadioClick(invoices::TStateRadio::Closed);
  EXPECT_EQ(Ids(state.List), QList<int>({205, 201, 101}));
}

}  // namespace
