// Receiving a purchase document through a Firebird server of the test's own: two tills processing one
// document at the same moment receive it once; a failure at the third line, or a server gone, leaves the
// products, the register and the header as they were, and the next try receives the document whole.
#include <QtCore/QThread>
#include <atomic>

#include "pos/core/WriteUnit.h"
#include "pos/purchasing/PurchaseProcessing.h"
#include "pos/purchasing/tests/PurchaseFixture.h"
#include "pos/stockservices/StockServices.h"
#include "shared/DBConnectionModU.h"

namespace {

using namespace purchasetest;
using purchasing::TProcessResult;

class PurchaseProcessingServerTest : public PurchaseTest {
protected:
  void SetUp() override {
    PurchaseTest::SetUp();
    Add({1, "Apples", 10, "2", "5"});
    Add({2, "Pears", 20, "1", "3"});
    Add({3, "Plums", 30, "4", "9"});
    Commit();
    // Three products and a fourth line of a product the store does not have yet.
    Document(1, "PO10001");
    Line(11, 1, "Apples", 2, 2.0, "2", "0.3", 6.0, 1);
    Line(12, 1, "Pears", 3, 3.0, "1", "0.15", {}, 2);
    Line(13, 1, "Plums", 4, 4.0, "4.1", "0.6", {}, 3);
    Line(14, 1, "Quinces", 5, 5.0, "3", "0.45");
    ExecSql(Sql(), "update BOOKOUTITEM set UNITRETAIL = 10 where BOOKOUTID = 1");
    Commit();
    Server = MoveToPrivateServer();
  }
  purchasing::RProcessOutcome Process(bool prompt) {
    purchasing::RProcessRequest r;
    r.BookOutID = 1;
    r.Prompt = prompt;
    r.InvoiceDate = QDate(2026, 3, 19);
    r.Discount = "1";
    return purchasing::ProcessPurchaseOrder(r);
  }
  // What another till reads once the units are over.
  QList<QVariantList> Committed(const QString& sql) { return CommittedOn(Server->ServerPath(DbPath), sql); }
  // The products, the register, the price lines and the header, as the other tills see them.
  QList<QVariantList> Store() {
    QList<QVariantList> all;
    for (const char* sql :
         {"select PRODUCTID, PRODUCTNAME, QUANTITY, cast(COSTPRICE as double precision) from PRODUCT order by PRODUCTID",
          "select PRODUCTID, QUANTITY, cast(TOTAL as double precision) from GOODSRECIEVED order by GOODSID",
          "select PRODUCTID from TRACKQTYUPDATE order by TRACKQTYID",
          "select STATUS, cast(COST_TOTAL as double precision) from BOOKOUT",
          "select PRODUCTID, QTY from BOOKOUTITEM order by BOOKOUTITEM"})
      all << Committed(sql);
    return all;
  }
  // The document received once: stock up by each line's packs, one row per line and the discount.
  void ExpectReceivedOnce() {
    EXPECT_EQ(Committed("select QUANTITY from PRODUCT where PRODUCTID in (1, 2, 3) order by PRODUCTID"),
              (QList<QVariantList>{{10.0 + 12}, {23.0}, {34.0}}));
    EXPECT_EQ(Committed("select count(*) from PRODUCT where PRODUCTNAME = 'Quinces'")[0][0].toInt(), 1);
    EXPECT_EQ(Committed("select count(*) from GOODSRECIEVED")[0][0].toInt(), 5);
    EXPECT_EQ(Committed("select STATUS from BOOKOUT where BOOKOUTID = 1"), (QList<QVariantList>{{"processed"}}));
  }
  std::unique_ptr<testsupport::PrivateFirebird> Server;
};

TEST_F(PurchaseProcessingServerTest, TwoTillsProcessingOneDocumentReceiveItOnce) {
  std::atomic<bool> held{false};
  std::string error;
  const QString path = Server->ServerPath(DbPath);
  // The other till receives the document and keeps its transaction open a moment.
  std::unique_ptr<QThread> till(QThread::create([&] {
    try {
      auto other = testsupport::OpenTill(path);
      stock::TStockServices services(other->QueltoDBConnection, other->MainTransaction);
      other->MainTransaction.StartTransaction();
      purchasing::RReceiveRun run;
      run.BookOutID = 1;
      run.Guid = "{OTHER-TILL}";
      run.InvoiceDate = QDate(2026, 3, 19);
      run.Discount = M("1");
      run.UserID = backoffice::kHolder;
      run.Now = QDateTime(QDate(2026, 3, 19), QTime(9, 0));
      purchasing::ReceiveDocument(services, other->QueltoDBConnection.Db(), run);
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
  ASSERT_EQ(error, "");
  // This till read the document as pending and waits for the other; then finds it processed.
  const int retries = WriteUnitRetries();
  const purchasing::RProcessOutcome o = Process(false);
  till->wait(60000);
  EXPECT_EQ(error, "");
  EXPECT_EQ(o.Result, TProcessResult::Refused) << o.Message.toStdString();
  EXPECT_GT(WriteUnitRetries(), retries) << "this till waited for the other and looked again";
  ExpectReceivedOnce();
  EXPECT_EQ(Committed("select distinct GUID from GOODSRECIEVED"), (QList<QVariantList>{{"{OTHER-TILL}"}}));

  // Once more from this till, as the buyer would: refused, nothing received twice.
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Transaction can not be processed. Current status: processed");
    EXPECT_EQ(Process(true).Result, TProcessResult::Refused);
  }
  ExpectReceivedOnce();
}

TEST_F(PurchaseProcessingServerTest, AFailureAtTheThirdLineOrALostServerBooksNothing) {
  const QList<QVariantList> before = Store();
  // The register refuses the third line's row: the first two lines, the new product and the header go back.
  ExecSql(Sql(), "create exception E_INJECTED 'injected failure'");
  ExecSql(Sql(), "create trigger T_INJECTED for GOODSRECIEVED before insert as begin if (new.PRODUCTNAME = "
                 "'Plums') then exception E_INJECTED; end");
  Commit();
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Process purchase order: PO10001", platform::mrYes)
        .ExpectMessage("The purchase order was not processed; nothing of it was received.");
    EXPECT_EQ(Process(true).Result, TProcessResult::Failed);
  }
  EXPECT_EQ(Store(), before);
  ExecSql(Sql(), "drop trigger T_INJECTED");
  Commit();

  // The server gone: said plainly, nothing booked; once it is back the document is received whole.
  Server->Kill();
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage(kLostLinkMessage);
    EXPECT_EQ(Process(true).Result, TProcessResult::Failed);
  }
  Server->Restart();
  EXPECT_EQ(Store(), before);
  EXPECT_EQ(Process(false).Result, TProcessResult::Processed);
  ExpectReceivedOnce();
}

}  // namespace
