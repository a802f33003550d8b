// The browser's reports on a store reached through a database server that goes away: the corrections
// window and the FIRS list keep what they show and say the link was lost, the transaction report is not
// made and says so, nothing is thrown past a window; once the server answers again they read as before.
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <gtest/gtest.h>

#include "pos/invoices/FIRSListU.h"
#include "pos/invoices/OpenTU.h"
#include "pos/invoices/TablePrintU.h"
#include "pos/invoices/VoidedTablesU.h"
#include "pos/invoices/tests/InvoiceFixture.h"

namespace {

using namespace invoicetest;

class BrowserReportsServerTest : public InvoiceTest {
protected:
  void SetUp() override {
    InvoiceTest::SetUp();
    Sql("update VOIDTABLE set USERID = ?, VOIDDATE = ?", {kAnn, QDateTime(kDay, QTime(14, 0))});
    Sql("insert into TRANSENT (TRS_ID, TRS_OPENTABLEID, TRS_DATE, TRS_STATUS) values (1, 205, ?, 'offline')",
        {QDateTime(kDay, QTime(14, 0))});
    Commit();
    Server = MoveToPrivateServer();
  }
  std::unique_ptr<testsupport::PrivateFirebird> Server;
};

TEST_F(BrowserReportsServerTest, ALostServerKeepsTheListsAndTheNextReadConnectsAgain) {
  testsupport::ScopedDialogs dialogs;
  TVoidedTablesForm corrections;
  corrections.StartDate = invoices::DayStart(kDay);
  corrections.EndDate = invoices::DayEnd(kDay);
  corrections.SetUp();
  ASSERT_EQ(corrections.List.RecordCount(), 1);
  TfrmFIRS firs;
  firs.RunList();
  ASSERT_EQ(firs.List.RecordCount(), 1);
  TOpenTForm browser;
  browser.StartDate = invoices::DayStart(kDay);
  browser.EndDate = invoices::DayEnd(kDay);
  browser.AllRadio->click();
  ASSERT_FALSE(browser.State.List.IsEmpty());

  Server->Kill();
  dialogs->ExpectMessage(kLostLinkMessage);
  EXPECT_NO_THROW(corrections.SetUp());
  EXPECT_EQ(corrections.List.RecordCount(), 1);
  EXPECT_EQ(corrections.CountEdit->text(), "1");
  dialogs->ExpectMessage(kLostLinkMessage);
  EXPECT_NO_THROW(firs.RunList());
  EXPECT_EQ(firs.List.RecordCount(), 1);
  TTablePrintForm options(&browser);
  dialogs->ExpectMessage("The transaction report could not be made");
  EXPECT_NO_THROW(options.PrintOpenT(false));
  EXPECT_EQ(dialogs->Pending(), 0u);

  Server->Restart();
  corrections.InvEdit->setText("205");
  corrections.InvGoBtn->click();
  EXPECT_EQ(corrections.List.RecordCount(), 1);
  firs.RunList();
  EXPECT_EQ(firs.List.RecordCount(), 1);
  const platform::PreparedReport pages = options.BuildReport();
  EXPECT_TRUE(pages.Text().contains("Cila"));
}

}  // namespace
