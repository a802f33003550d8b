// The shared sales reports and the items-sold PDF on a store reached through a database server that goes
// away: the cash-up's command says the server cannot be reached, the daily PDF is not made and nothing is sent, and
// once the server is back the same commands make their reports.
#include <QtCore/QFile>
#include <gtest/gtest.h>

#include "pos/analysis/SharedReportsU.h"
#include "pos/analysis/tests/SharedReportsFixture.h"
#include "pos/cashup/CashOffU.h"
#include "pos/core/Unattended.h"
#include "pos/stockservices/StockReports.h"

namespace {

using namespace sharedreports;

class SharedReportsServerTest : public SharedReportsTest {
protected:
  void SetUp() override {
    SharedReportsTest::SetUp();
    Server = MoveToPrivateServer();
    Form->ServerNotify = [this](const TMainForm::RServerNotify& n) { Sent.push_back(n); };
  }
  void TearDown() override {
    stock::StockReportScreens() = {};
    SharedReportsTest::TearDown();
  }
  std::unique_ptr<testsupport::PrivateFirebird> Server;
  std::vector<TMainForm::RServerNotify> Sent;
};

TEST_F(SharedReportsServerTest, ALostServerIsToldAndTheReportsComeOnceItIsBack) {
  testsupport::ScopedDialogs dialogs;
  analysis::InstallItemsSoldReports();
  TCashOffForm form;
  form.show();
  form.StartDate = QDateTime(kDay, QTime(0, 0));
  form.EndDate = QDateTime(kDay, QTime(23, 59, 59));
  const QDateTime start = form.StartDate, end = form.EndDate;

  // Each report opens a connection of its own: a server that is gone is said as the connection failing.
  Server->Kill();
  dialogs->ExpectMessage("The command failed.\nCannot open the database");
  EXPECT_NO_THROW(form.MenuPath({"Report", "Sales Summary", "Preview"})->trigger());
  // The screen's own commit on opening says so first.
  dialogs->ExpectMessage("The changes could not be saved");
  dialogs->ExpectMessage("The items sold report could not be made: Cannot open the database");
  QString file;
  {
    const TUnattendedWork quiet(*Form);
    EXPECT_NO_THROW(file = Form->SendEmailItemsSoldA4(start, end, true));
  }
  EXPECT_FALSE(QFile::exists(file));
  EXPECT_TRUE(Sent.empty());
  EXPECT_EQ(dialogs->Pending(), 0u);

  Server->Restart();
  dialogs->ExpectModal("platform::ReportPreviewForm", [](platform::Form&) { return platform::mrOk; });
  form.MenuPath({"Report", "Sales Summary", "Preview"})->trigger();
  EXPECT_EQ(SharedReportsDM().gInvCount, 3);
  {
    const TUnattendedWork quiet(*Form);
    file = Form->SendEmailItemsSoldA4(start, end, true);
  }
  EXPECT_EQ(Sent.size(), 1u);
}

}  // namespace
