// Purchase-order lines through a Firebird server of the test's own: two tills adding lines to one order at
// the same moment keep both lines with totals equal to their sum; a delete that fails half-way, or whose
// server goes away, leaves the line and the totals as they were, and the next try deletes it.
#include <QtCore/QThread>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <atomic>

#include "pos/core/DBLookupBox.h"
#include "pos/core/WriteUnit.h"
#include "pos/purchasing/PurchaseOrderU.h"
#include "pos/purchasing/tests/PurchaseFixture.h"
#include "shared/DBConnectionModU.h"

namespace {

using namespace purchasetest;
using namespace purchasing;

class PurchaseOrderServerTest : public PurchaseTest {
protected:
  void SetUp() override {
    PurchaseTest::SetUp();
    Server = MoveToPrivateServer();
  }
  // A line of the one order of these tests, with VAT at 15 %.
  ROrderLineEntry Line(const QString& name, double qty, const char* cost) {
    ROrderLineEntry e = Entry("{ORDER-1}", name, qty, cost);
    e.UnitVat = M(cost) * Currency::FromString(u"0.15");
    return e;
  }
  // What another till reads once the units are over.
  QList<QVariantList> Committed(const QString& sql) { return CommittedOn(Server->ServerPath(DbPath), sql); }
  void ExpectTotalsOfTheLines(int pLines) {
    const QList<QVariantList> lines = Committed("select QTY, UNITCOST, ITEMVAT from BOOKOUTITEM order by BOOKOUTITEM");
    ASSERT_EQ(lines.size(), pLines);
    QList<RTotalsLine> totals;
    for (const QVariantList& l : lines)
      totals << RTotalsLine{l[0].toDouble(), std::nullopt, Currency::FromVariant(l[1]), Currency::FromVariant(l[2])};
    const RDocumentTotals t = DocumentTotals(totals);
    const QList<QVariantList> header = Committed("select COST_TOTAL, VAT_TOTAL from BOOKOUT");
    ASSERT_EQ(header.size(), 1);
    EXPECT_EQ(Currency::FromVariant(header[0][0]), t.CostTotal);
    EXPECT_EQ(Currency::FromVariant(header[0][1]), t.VatTotal);
  }
  std::unique_ptr<testsupport::PrivateFirebird> Server;
};

TEST_F(PurchaseOrderServerTest, TwoTillsAddingLinesToOneOrderKeepBothWithTotalsOfTheirSum) {
  RunWriteUnit([&](const QSqlDatabase& db) { ASSERT_TRUE(AddOrderLine(db, Line("Cola", 2, "10")).Accepted); });
  std::atomic<bool> held{false};
  std::string error;
  const QString path = Server->ServerPath(DbPath);
  // The other till writes its line and keeps its transaction open a moment.
  std::unique_ptr<QThread> till(QThread::create([&] {
    try {
      auto other = testsupport::OpenTill(path);
      other->MainTransaction.StartTransaction();
      if (!AddOrderLine(other->QueltoDBConnection.Db(), Line("Crisps", 3, "4")).Accepted) error = "refused";
      held = true;
      QThread::msleep(400);
      other->MainTransaction.Commit();
    } catch (const std::exception& e) {
      error = e.what();
      held = true;
    }
  }));
  till->start();
  while (!held) QThread::msleep(10);
  const int retries = WriteUnitRetries();
  RunWriteUnit([&](const QSqlDatabase& db) { ASSERT_TRUE(AddOrderLine(db, Line("Water", 5, "1")).Accepted); });
  till->wait(60000);
  EXPECT_EQ(error, "");
  EXPECT_GT(WriteUnitRetries(), retries) << "this till waited for the other and wrote its line again";
  EXPECT_EQ(Committed("select PRODUCTNAME from BOOKOUTITEM order by BOOKOUTITEM"),
            (QList<QVariantList>{{"Cola"}, {"Crisps"}, {"Water"}}));
  ExpectTotalsOfTheLines(3);
}

TEST_F(PurchaseOrderServerTest, AFailedDeleteLeavesTheLineAndTheTotalsAsTheyWere) {
  RunWriteUnit([&](const QSqlDatabase& db) {
    ASSERT_TRUE(AddOrderLine(db, Line("Cola", 2, "10")).Accepted);
    ASSERT_TRUE(AddOrderLine(db, Line("Crisps", 3, "4")).Accepted);
  });
  const QList<QVariantList> before = Committed("select COST_TOTAL, VAT_TOTAL from BOOKOUT");
  auto f = std::make_unique<TfrmPurchaseOrder>();
  f->StartIndex = 2;
  f->show();
  QApplication::processEvents();
  f->edtReference->setText("PO10001");
  ASSERT_EQ(f->qCreateLines.RecordCount(), 2);

  // The header's totals cannot be written: the line's delete goes back with them.
  ExecSql(Sql(), "create exception E_INJECTED 'injected failure'");
  ExecSql(Sql(), "create trigger T_INJECTED for BOOKOUT before update as begin exception E_INJECTED; end");
  Commit();
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("injected failure");
    f->Delete1Click();
  }
  EXPECT_EQ(Committed("select count(*) from BOOKOUTITEM")[0][0].toInt(), 2);
  EXPECT_EQ(Committed("select COST_TOTAL, VAT_TOTAL from BOOKOUT"), before);
  EXPECT_EQ(f->qCreateLines.RecordCount(), 2);
  ExecSql(Sql(), "drop trigger T_INJECTED");
  Commit();

  // The server gone: said plainly, nothing changed; once it is back the delete goes through.
  Server->Kill();
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage(kLostLinkMessage);
    f->Delete1Click();
  }
  Server->Restart();
  EXPECT_EQ(Committed("select count(*) from BOOKOUTITEM")[0][0].toInt(), 2);
  EXPECT_EQ(Committed("select COST_TOTAL, VAT_TOTAL from BOOKOUT"), before);
  {
    testsupport::ScopedDialogs dialogs;
    f->edtReference->setText("PO1000");
    f->edtReference->setText("PO10001");
    f->Delete1Click();
  }
  ExpectTotalsOfTheLines(1);
  f->close();
}

}  // namespace
