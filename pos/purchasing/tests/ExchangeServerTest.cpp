// The import through a database server: a server killed in the middle of a batch of rows loses only the
// rows not committed yet, every one of them told with the lost link's message; the file imported again once
// the server is back brings each row once, whether it went in before or not, and the stock comes out exact.
// Another till's change to a product being imported waits and is kept.
#include <gtest/gtest.h>

#include <QtCore/QThread>

#include "pos/purchasing/ExchangeImport.h"
#include "pos/purchasing/GoodsRecievedU.h"
#include "pos/purchasing/tests/ExchangeFixture.h"
#include "pos/purchasing/tests/GoodsRegisterFixture.h"
#include "pos/stockservices/StockServices.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "testsupport/ScriptedDialogs.h"

namespace {

using namespace goodsregister;
using purchasing::RPortItem;

RPortItem Row(const QString& name, double qty) {
  RPortItem r;
  r.PortGroup = "WEEK 12";
  r.ProductName = name;
  r.Supplier = "ACME FOODS";
  r.InvoiceNo = "NEW-1";
  r.CreditFlag = r.CreditNote = "no";
  r.ProductUnit = "unit";
  r.SelPerKilogram = "no";
  r.GoodsID = 5;
  r.CostPrice = platform::Currency::FromString(u"3");
  r.RetailPrice = platform::Currency::FromString(u"8");
  r.Quantity = qty;
  r.ProdVAT = "yes";
  return r;
}

class ExchangeServerTest : public GoodsRegisterTest {
protected:
  void SetUp() override {
    GoodsRegisterTest::SetUp();
    exchangetest::RaiseStoreKeys(Sql());
    Commit();
    Server = MoveToPrivateServer();
    Path = Server->ServerPath(DbPath);
  }
  purchasing::RImportOutcome Run(const QList<RPortItem>& rows, const purchasing::RImportOptions& o) {
    stock::TStockServices services(Db->QueltoDBConnection, Db->MainTransaction);
    purchasing::RImportPlan plan;
    try {
      Db->MainTransaction.StartTransaction();
      plan = purchasing::PlanImport(Db->QueltoDBConnection.Db(), rows);
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
      return {};
    }
    return purchasing::ImportPortItems(Db->QueltoDBConnection, Db->MainTransaction, services, rows, plan,
                                       rows.first().InvoiceNo, o);
  }
  std::unique_ptr<testsupport::PrivateFirebird> Server;
  QString Path;
};

TEST_F(ExchangeServerTest, AServerKilledMidBatchAndTheFileImportedAgainBringsEachRowOnce) {
  const QList<RPortItem> rows = {Row("Apple", 1), Row("Croissant", 2), Row("Pear", 3),
                                 Row("Croissant", 4), Row("Plum", 5), Row("Quince", 6)};
  purchasing::RImportOptions o;
  o.Now = QDateTime(QDate(2026, 3, 20), QTime(10, 30));
  // Rows slow enough that a batch holds two or so; the server dies in the fourth row.
  o.CommitEveryMs = 100;
  o.RowWritten = [this](int row, const QSqlDatabase&) {
    QThread::msleep(60);
    if (row == 3) Server->Kill();
  };
  const purchasing::RImportOutcome lost = Run(rows, o);
  EXPECT_GE(lost.FailedRow, 1) << "the first batch committed";
  EXPECT_LE(lost.FailedRow, 3);
  EXPECT_EQ(lost.Imported, lost.FailedRow);
  EXPECT_EQ(lost.Failed.size(), rows.size() - lost.FailedRow) << "each row from the lost batch on is told";
  EXPECT_TRUE(lost.Error.startsWith(kLostLinkMessage)) << lost.Error.toStdString();

  Server->Restart();
  const auto count = [this](const char* sql) { return stocktest::CommittedOn(Path, sql).toInt(); };
  EXPECT_EQ(count("select count(*) from GOODSRECIEVED where PORTSTATUS = 'IMPORT'"), lost.Imported);
  EXPECT_EQ(count("select count(*) from EXCHANGEIMPORTROW"), lost.Imported) << "a key with each row, no other";

  // The program starts again and the file is imported again, whole.
  o.RowWritten = nullptr;
  const purchasing::RImportOutcome again = Run(rows, o);
  EXPECT_EQ(again.Error, "");
  EXPECT_EQ(again.Skipped, lost.Imported);
  EXPECT_EQ(again.Imported, rows.size() - lost.Imported);
  EXPECT_EQ(count("select count(*) from GOODSRECIEVED where PORTSTATUS = 'IMPORT' and INVOICENO = 'NEW-1'"), 6);
  EXPECT_EQ(count("select count(*) from TRACKQTYUPDATE where NOTES = 'Import'"), 6);
  EXPECT_EQ(stocktest::CommittedOn(Path, "select list(PRODUCTNAME || ':' || cast(QUANTITY as integer), ',') from "
                                         "(select PRODUCTNAME, QUANTITY from PRODUCT where PRODUCTNAME in ('Apple', "
                                         "'Croissant', 'Pear', 'Plum', 'Quince') order by PRODUCTNAME)")
                .toString(),
            "Apple:1,Croissant:26,Pear:3,Plum:5,Quince:6");
  EXPECT_EQ(count("select count(*) from EXCHANGEIMPORTRUN where EXR_CLOSED is not null"), 1);
}

TEST_F(ExchangeServerTest, AnotherTillSellingTheProductMeanwhileKeepsItsSale) {
  // The other till takes 5 Croissants off and holds its transaction while the import books 2 in.
  stocktest::TOtherTill other(Path, "update PRODUCT set QUANTITY = QUANTITY - 5 where PRODUCTID = 1", 600);
  other.Start();
  purchasing::RImportOptions o;
  o.Now = QDateTime(QDate(2026, 3, 20), QTime(10, 30));
  const purchasing::RImportOutcome out = Run({Row("Croissant", 2)}, o);
  EXPECT_EQ(other.Finish(), "");
  EXPECT_EQ(out.Error, "");
  EXPECT_DOUBLE_EQ(stocktest::CommittedOn(Path, "select QUANTITY from PRODUCT where PRODUCTID = 1").toDouble(), 17);
}

TEST_F(ExchangeServerTest, AQueueThatLosesTheServerLeavesNothingAndGoesInOnceItIsBack) {
  ExecSql(Sql(), "update GOODSRECIEVED set PORTSTATUS = 'EXPORT' where GOODSID in (1, 2)");
  Commit();
  TGoodsRecievedForm f;
  testsupport::ScopedDialogs dialogs;
  f.View2Click();
  ASSERT_EQ(f.ExportData.RecordCount(), 2);
  Server->Kill();
  dialogs->ExpectMessage(QString("There was a error exporting\n") + kLostLinkMessage);
  EXPECT_FALSE(f.AddToExportFile("week 12", "goods"));
  Server->Restart();
  EXPECT_EQ(stocktest::CommittedOn(Path, "select count(*) from PORTITEMS").toInt(), 0);
  EXPECT_TRUE(f.AddToExportFile("week 12", "goods"));
  EXPECT_EQ(dialogs->Pending(), 0u);
  EXPECT_EQ(stocktest::CommittedOn(Path, "select count(*) from PORTITEMS where PORTGROUP = 'WEEK 12'").toInt(), 2);
  EXPECT_EQ(stocktest::CommittedOn(Path, "select count(*) from GOODSRECIEVED where PORTSTATUS = 'DONE'").toInt(), 2);
}

}  // namespace
