// The import through a database server: a server lost while a row commits stops the run with the lost
// link's message, the rows before it kept and nothing of that row; run again once the server is back,
// the rest goes in once. Another till's change to a product being imported waits and is kept.
#include <gtest/gtest.h>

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
    return purchasing::ImportPortItems(Db->QueltoDBConnection, Db->MainTransaction, services, rows,
                                       rows.first().InvoiceNo, o);
  }
  std::unique_ptr<testsupport::PrivateFirebird> Server;
  QString Path;
};

TEST_F(ExchangeServerTest, ALostServerStopsTheRunAtItsRowAndTheRestGoesInOnceAfter) {
  const QList<RPortItem> rows = {Row("Apple", 1), Row("Pear", 2), Row("Plum", 3)};
  purchasing::RImportOptions o;
  o.Now = QDateTime(QDate(2026, 3, 20), QTime(10, 30));
  o.RowWritten = [this](int row, const QSqlDatabase&) {
    if (row == 1) Server->Kill();
  };
  const purchasing::RImportOutcome lost = Run(rows, o);
  EXPECT_EQ(lost.Imported, 1);
  EXPECT_EQ(lost.FailedRow, 1);
  EXPECT_TRUE(lost.Error.startsWith(kLostLinkMessage)) << lost.Error.toStdString();

  Server->Restart();
  o.RowWritten = nullptr;
  const purchasing::RImportOutcome rest = Run(rows.mid(1), o);
  EXPECT_EQ(rest.Error, "");
  EXPECT_EQ(rest.Imported, 2);
  EXPECT_EQ(stocktest::CommittedOn(Path, "select count(*) from GOODSRECIEVED where PORTSTATUS = 'IMPORT'").toInt(), 3);
  EXPECT_EQ(stocktest::CommittedOn(Path, "select list(PRODUCTNAME || ':' || cast(QUANTITY as integer), ',') from "
                                         "(select PRODUCTNAME, QUANTITY from PRODUCT where PRODUCTNAME in ('Apple', "
                                         "'Pear', 'Plum') order by PRODUCTNAME)")
                .toString(),
            "Apple:1,Pear:2,Plum:3");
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
