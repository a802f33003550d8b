// Stock movements reported to the ZRA from a real store against the fake service: the movement code of
// each kind of source, the lines and stock levels a movement carries, registration once per document (also
// when two tills race for it), every finished sale reported however quickly the next follows, and a
// report that fails sent again from the fiscal queue exactly once.
#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QJsonArray>
#include <QtCore/QTimer>
#include <QtNetwork/QTcpServer>
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "platform/Clock.h"
#include "pos/core/MainUnit.h"
#include "pos/fiscal/FiscalQueue.h"
#include "pos/fiscal/ZRAStockReport.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "pos/fiscal/tests/ZraStoreTest.h"
#include "testsupport/FakeZraService.h"
#include "testsupport/ScriptedDialogs.h"

using testsupport::FakeZraService;

namespace {

using zratest::WaitFor;


constexpr const char* kMovementPath = "/stock/saveStockItems";
constexpr const char* kMasterPath = "/stockMaster/saveStockMaster";

class ZRAStockReportTest : public zratest::ZraStoreTest {
protected:
  void SetUp() override {
    ZraStoreTest::SetUp();
    Form->ZAR_Active = true;
    zra::InstallStockQueueSenders(TFiscalQueue::Instance());
    // Two products: one with a stock code and a class in another letter case, one with neither.
    Sql("insert into CATEGORY (CATEGORYID, CATEGORY, CLASSIFICATION) values (1, 'Grocery', '50102518')");
    Sql("insert into CATEGORY (CATEGORYID, CATEGORY, CLASSIFICATION) values (2, 'BAKERY', '  ')");
    Product(1, "Maize 10kg", "GROCERY", 7.5, "unit", "yes");
    Product(2, "Bread", "Bakery", -1, "kg", "no");
    Product(3, "Salt", "Spices", 4, "unit", "yes");
    Sql("insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (10, 1, 'Cost C', 'BIN-4')");
    Sql("insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (11, 1, 'Stock C', 'ZM0001')");
    Sql("insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (12, 1, 'Stock C', 'ZM0002')");
    Commit();
  }
  void TearDown() override {
    TFiscalQueue::Instance().RemoveSenders();
    ZraStoreTest::TearDown();
  }
  void Product(int id, const QString& name, const QString& category, double qty, const QString& unit,
               const QString& vatInc) {
    Sql("insert into PRODUCT (PRODUCTID, PRODUCTNAME, CATEGORIE, QUANTITY, UNIT, VATINC) values (?, ?, ?, ?, ?, ?)",
        {id, name, category, qty, unit, vatInc});
  }
  // A finished sale of (product, quantity) lines; the sold lines keep their own name, category and unit.
  void Sale(int id, const QString& comment, const QList<std::pair<int, double>>& lines) {
    Sql("insert into OPENTABLETEMP (OPENTABLEID, INVDATESTAMP, COMMENT) values (?, ?, ?)",
        {id, QDateTime(QDate(2026, 12, 1), QTime(9, 30)), comment});
    for (const auto& [product, qty] : lines) {
      const int sold = ++fRow;
      Sql("insert into PRODUCTSSOLDTEMP (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, CATEGORIE, UNIT, VATINC) "
          "select ?, PRODUCTID, PRODUCTNAME, CATEGORIE, UNIT, VATINC from PRODUCT where PRODUCTID = ?",
          {sold, product});
      Sql("insert into SOLDLINKSTEMP (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY) values (?, ?, ?, ?)",
          {sold, id, sold, qty});
    }
  }
  void Purchase(int id, const QVariant& credit) {
    Sql("insert into BOOKOUT (BOOKOUTID, BOOKOUTDATE, CREDIT) values (?, ?, ?)", {id, QDate(2026, 11, 30), credit});
    Sql("insert into BOOKOUTITEM (BOOKOUTITEM, BOOKOUTID, PRODUCTID, QTY, ITEMCODE, CATEGORY, PRODUCTNAME, UNIT, "
        "VATINC) values (?, ?, 3, 12, 'SALT-1', 'spices', 'Salt 1kg', 'unit', 'yes')",
        {++fRow, id});
  }
  // A stock sheet with a counted difference per (product, item code).
  void Sheet(int id, const QString& type, const QList<std::pair<int, QString>>& rows) {
    Sql("insert into STOCKTAKES (STOCKTAKEID, STOCKTAKE, STOCKTAKE_TYPE, DATE_STOCKTAKE) values (?, ?, ?, ?)",
        {id, QStringLiteral("Sheet %1").arg(id), type, QDateTime(QDate(2026, 12, 2), QTime(18, 0))});
    for (const auto& [product, code] : rows)
      Sql("insert into TRACKQTYUPDATE (TRACKQTYID, STOCKTAKEID, PRODUCTID, ITEMCODE, CATEGORY, PRODUCTNAME, QTYVAR) "
          "select ?, ?, PRODUCTID, ?, CATEGORIE, PRODUCTNAME, 2.2 from PRODUCT where PRODUCTID = ?",
          {++fRow, id, code.isNull() ? QVariant() : QVariant(code), product});
  }
  QList<FakeZraService::Request> Movements() const { return Service.RequestsTo(kMovementPath); }
  int Queued(const QString& kind) {
    return Scalar("select count(*) from FISCALQUEUE where FQ_AUTHORITY = 'ZRA' and FQ_KIND = ?", {kind}).toInt();
  }
  // Waits until `n` movements and their stock levels have gone out and their handlers have run.
  bool MovementsAnswered(int n) {
    const bool sent = WaitFor([&] { return Movements().size() >= n && Service.RequestsTo(kMasterPath).size() >= n; });
    Settle();
    return sent;
  }
  // Lets the requests' handlers run.
  void Settle(int ms = 300) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }

  int fRow = 100;
};

TEST_F(ZRAStockReportTest, EachSourceIsReportedUnderItsMovementCode) {
  enum Kind { kSale, kPO, kSheet06, kSheet16, kImported };
  const struct {
    const char* what;
    Kind kind;
    int id;
    QVariant flag;  // the sale's COMMENT, the purchase's CREDIT, the sheet's type
    const char* sarTyCd;
    const char* ocrnDt;
  } cases[] = {
      {"credit note", kSale, 21, "credit", "03", "20261201"},
      {"sale", kSale, 22, "closed", "11", "20261201"},
      {"\"Credit\" with a capital", kSale, 23, "Credit", "11", "20261201"},
      {"purchase", kPO, 31, "no", "02", "20261130"},
      {"supplier credit", kPO, 32, "yes", "03", "20261130"},
      {"purchase without a credit flag", kPO, 33, QVariant(), "03", "20261130"},
      {"counted sheet", kSheet06, 41, "qtyStockTake", "06", "20261202"},
      {"other sheet", kSheet16, 42, "transfer", "16", "20261202"},
      {"imported quantities", kImported, 43, "import", "01", "20261202"},
  };
  int expectedSarNo = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    switch (c.kind) {
      case kSale: Sale(c.id, c.flag.toString(), {{1, 1}}); break;
      case kPO: Purchase(c.id, c.flag); break;
      default: Sheet(c.id, c.flag.toString(), {{3, "SALT-1"}});
    }
    Commit();
    const qsizetype before = Movements().size();
    switch (c.kind) {
      case kSale:
        Form->Insert_ZRA_Counter("sale", c.id);
        Form->DoZRAUpdate_Save_Sale(c.id);
        break;
      case kPO:
        Form->Insert_ZRA_Counter("po", c.id);
        Form->DoZRAUpdate_Save_PO(c.id);
        break;
      case kSheet06:
      case kSheet16:
        Form->Insert_ZRA_Counter("stocktake", c.id);
        Form->DoZRAUpdate_Save_StockTake(c.kind == kSheet06 ? "06" : "16", "stocktake", c.id);
        break;
      case kImported:
        Form->Insert_ZRA_Counter("imported", c.id);
        Form->DoZRAUpdate_Save_StockTake("01", "imported", c.id);
        break;
    }
    ASSERT_TRUE(MovementsAnswered(int(before) + 1));
    const QJsonObject doc = Movements().last().Json();
    EXPECT_EQ(doc["sarTyCd"].toString(), c.sarTyCd);
    EXPECT_EQ(doc["ocrnDt"].toString(), c.ocrnDt);
    // The first counter row of the store is 1; each document gets the next.
    EXPECT_EQ(doc["sarNo"].toInt(), ++expectedSarNo);
    EXPECT_EQ(doc["orgSarNo"].toInt(), 0);
    EXPECT_TRUE(doc["custTpin"].isNull());
    EXPECT_TRUE(doc["remark"].isNull());
    EXPECT_EQ(doc["regTyCd"].toString(), "M");
  }
  EXPECT_EQ(Service.RequestsTo(kMasterPath).size(), Movements().size());
  EXPECT_EQ(Queued(zra::kQueueStockItems) + Queued(zra::kQueueStockMaster), 0);
}

TEST_F(ZRAStockReportTest, ASalesLinesCarryTheirStockCodeClassUnitsAndTheStockLevelsLeft) {
  Sale(50, "closed", {{1, 2}, {2, 0.25}});
  Commit();
  Form->Insert_ZRA_Counter("sale", 50);
  Form->DoZRAUpdate_Save_Sale(50);
  ASSERT_TRUE(MovementsAnswered(1));

  const QJsonObject doc = Movements().first().Json();
  EXPECT_EQ(doc["tpin"].toString(), "1002623668");
  EXPECT_EQ(doc["totItemCnt"].toInt(), 2);
  const QJsonArray lines = doc["itemList"].toArray();
  ASSERT_EQ(lines.size(), 2);
  const struct {
    const char* itemCd;
    const char* itemClsCd;
    const char* itemNm;
    const char* pkgUnitCd;
    const char* qtyUnitCd;
    double qty;
    const char* vatCatCd;
  } expected[] = {
      // The first 'Stock C' code, and the class of "Grocery" found for "GROCERY".
      {"ZM0001", "50102518", "Maize 10kg", "EA", "U", 2, "A"},
      // No stock code; a blank class gives the category's own name as the line has it.
      {"", "Bakery", "Bread", "P/KG", "KG", 0.25, "D"},
  };
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const QJsonObject l = lines[i].toObject();
    EXPECT_EQ(l["itemSeq"].toInt(), i + 1);
    EXPECT_EQ(l["itemCd"].toString(), expected[i].itemCd);
    EXPECT_EQ(l["itemClsCd"].toString(), expected[i].itemClsCd);
    EXPECT_EQ(l["itemNm"].toString(), expected[i].itemNm);
    EXPECT_EQ(l["pkgUnitCd"].toString(), QString(expected[i].pkgUnitCd));
    EXPECT_EQ(l["qtyUnitCd"].toString(), QString(expected[i].qtyUnitCd));
    EXPECT_EQ(l["qty"].toDouble(), expected[i].qty);
    EXPECT_EQ(l["vatCatCd"].toString(), expected[i].vatCatCd);
  }
  const auto masters = Service.RequestsTo(kMasterPath);
  ASSERT_EQ(masters.size(), 1);
  EXPECT_TRUE(masters[0].Body.contains("\"itemCd\": \"ZM0001\",\r\n      \"rsdQty\": 7.5\r\n"));
  EXPECT_TRUE(masters[0].Body.contains("\"itemCd\": \"\",\r\n      \"rsdQty\": -1\r\n"));
}

TEST_F(ZRAStockReportTest, StockSheetRowsWithoutAnItemCodeAreLeftOut) {
  Sheet(60, "qtyStockTake", {{1, "ZM0001"}, {2, ""}, {3, QString()}});
  Sheet(61, "qtyStockTake", {{2, ""}, {3, QString()}});
  Commit();
  for (int id : {60, 61}) {
    Form->Insert_ZRA_Counter("stocktake", id);
    Form->DoZRAUpdate_Save_StockTake("06", "stocktake", id);
  }
  ASSERT_TRUE(MovementsAnswered(1));
  Settle();
  ASSERT_EQ(Movements().size(), 1);  // the sheet of uncoded rows only is not reported
  const QJsonArray lines = Movements().first().Json()["itemList"].toArray();
  ASSERT_EQ(lines.size(), 1);
  EXPECT_EQ(lines[0].toObject()["itemCd"].toString(), "ZM0001");
  // The counted difference as the store keeps it (a FLOAT), in its shortest form.
  EXPECT_TRUE(Movements().first().Body.contains("\"qty\": 2.2,"));
}

TEST_F(ZRAStockReportTest, OnlyARegisteredDocumentIsReportedAndARepeatKeepsItsNumber) {
  Purchase(70, "no");
  Commit();
  // Processed while the link was off: never registered, so "Update Master File In\Out" sends nothing.
  Form->ZAR_Active = false;
  Form->Insert_ZRA_Counter("po", 70);
  Form->ZAR_Active = true;
  Form->DoZRAUpdate_Save_PO(70);
  Settle();
  EXPECT_TRUE(Service.Requests().isEmpty());
  EXPECT_EQ(Scalar("select count(*) from ZRA_COUNTER").toInt(), 0);

  Form->Insert_ZRA_Counter("po", 70);
  Form->Insert_ZRA_Counter("po", 70);
  Form->Insert_ZRA_Counter("sale", 70);  // another kind of document with the same id is another movement
  EXPECT_EQ(Scalar("select list(ZAC_TYPE || ZAC_ID) from (select * from ZRA_COUNTER order by ZAC_ID)").toString(),
            "po1,sale2");
  Form->DoZRAUpdate_Save_PO(70);
  ASSERT_TRUE(MovementsAnswered(1));
  Form->DoZRAUpdate_Save_PO(70);
  ASSERT_TRUE(MovementsAnswered(2));
  EXPECT_EQ(Movements()[0].Json()["sarNo"].toInt(), 1);
  EXPECT_EQ(Movements()[1].Json()["sarNo"].toInt(), 1);
}

TEST_F(ZRAStockReportTest, TwoSalesFinishedWithinTheDelayAreBothReported) {
  Sale(80, "closed", {{1, 1}});
  Sale(81, "closed", {{3, 2}});
  Commit();
  Form->ZRA_SaleFinished(80);
  QTimer::singleShot(100, [&] { Form->ZRA_SaleFinished(81); });
  ASSERT_TRUE(MovementsAnswered(2));
  Settle();
  auto sent = Movements();
  ASSERT_EQ(sent.size(), 2);
  // Each report goes out on its own connection, so they may arrive in either order.
  std::sort(sent.begin(), sent.end(),
            [](const auto& a, const auto& b) { return a.Json()["sarNo"].toInt() < b.Json()["sarNo"].toInt(); });
  EXPECT_EQ(sent[0].Json()["sarNo"].toInt(), 1);
  EXPECT_EQ(sent[0].Json()["itemList"].toArray()[0].toObject()["itemNm"].toString(), "Maize 10kg");
  EXPECT_EQ(sent[1].Json()["sarNo"].toInt(), 2);
  EXPECT_EQ(sent[1].Json()["itemList"].toArray()[0].toObject()["itemNm"].toString(), "Salt");
  EXPECT_EQ(Form->gZRA_Opentable_ID_VarTemp, 81);
  EXPECT_TRUE(Form->gZRA_PendingSales.isEmpty());
  EXPECT_FALSE(Form->RunZraTimer->isActive());

  // With the link off a finished sale is neither kept nor reported.
  Form->ZAR_Active = false;
  Form->ZRA_SaleFinished(82);
  EXPECT_TRUE(Form->gZRA_PendingSales.isEmpty());
  EXPECT_FALSE(Form->RunZraTimer->isActive());
}

TEST_F(ZRAStockReportTest, ImportedQuantitiesAreReportedOnceTheirSheetIsKnown) {
  Sheet(90, "import", {{3, "SALT-1"}});
  Commit();
  Form->RunZraTimer_ImportTimer();  // no sheet yet
  Form->gZRA_STID_Temp = 90;
  Form->RunZraTimer_Import->start();
  ASSERT_TRUE(MovementsAnswered(1));
  EXPECT_FALSE(Form->RunZraTimer_Import->isActive());
  EXPECT_EQ(Movements().first().Json()["sarTyCd"].toString(), "01");
  EXPECT_EQ(Scalar("select ZAC_TYPE from ZRA_COUNTER where ZAC_TYPE_ID = 90").toString(), "imported");
  EXPECT_EQ(Form->gZRA_STID_Temp, 90);
}

TEST_F(ZRAStockReportTest, AnOutageThenRecoverySendsEachMovementOnce) {
  Sale(100, "closed", {{1, 1}});
  Sheet(101, "qtyStockTake", {{3, "SALT-1"}});
  Commit();
  // The service is unreachable for the sale; it refuses the sheet's stock levels only.
  QTcpServer closed;
  ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
  const quint16 port = closed.serverPort();
  closed.close();
  Form->ZAR_Auth.HostAdd = QStringLiteral("http://127.0.0.1:%1/vsdc").arg(port);
  Form->Insert_ZRA_Counter("sale", 100);
  Form->DoZRAUpdate_Save_Sale(100);
  ASSERT_TRUE(WaitFor([&] { return Queued(zra::kQueueStockItems) == 1; }));
  EXPECT_TRUE(Service.Requests().isEmpty());

  Form->ZAR_Auth.HostAdd = Service.HostAdd();
  Service.QueueReplies(kMasterPath, {FakeZraService::Fail("921", "Stock master busy")});
  Dialogs->ExpectMessage("Fail: Stock master busy");
  Form->Insert_ZRA_Counter("stocktake", 101);
  Form->DoZRAUpdate_Save_StockTake("06", "stocktake", 101);
  ASSERT_TRUE(WaitFor([&] { return Queued(zra::kQueueStockMaster) == 1; }));
  ASSERT_EQ(Movements().size(), 1);

  // Back: the queue sends the sale's movement with its levels, and the sheet's levels alone.
  TFiscalQueue& queue = TFiscalQueue::Instance();
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(queue.SendNext()) << i;
    ASSERT_TRUE(WaitFor([&] { return !queue.Busy(); }));
  }
  EXPECT_FALSE(queue.SendNext());
  Settle();
  const auto movements = Movements();
  ASSERT_EQ(movements.size(), 2);
  EXPECT_EQ(movements[0].Json()["sarNo"].toInt(), 2);  // the sheet, accepted at once
  EXPECT_EQ(movements[1].Json()["sarNo"].toInt(), 1);  // the sale, from the queue
  const auto masters = Service.RequestsTo(kMasterPath);
  ASSERT_EQ(masters.size(), 3);  // the refused one, then one for each movement
  EXPECT_EQ(masters[2].Body, masters[0].Body);
  EXPECT_EQ(Queued(zra::kQueueStockItems) + Queued(zra::kQueueStockMaster), 0);
}

TEST_F(ZRAStockReportTest, AMovementTheQueueCannotSendStaysQueuedWithItsReason) {
  Sale(110, "closed", {{1, 1}});
  Commit();
  Service.SetReply(kMovementPath, FakeZraService::Fail("910", "Item class invalid"));
  Dialogs->ExpectMessage("Fail: Item class invalid");
  Form->Insert_ZRA_Counter("sale", 110);
  Form->DoZRAUpdate_Save_Sale(110);
  ASSERT_TRUE(WaitFor([&] { return Queued(zra::kQueueStockItems) == 1; }));
  const QString first = Scalar("select FQ_DOCUMENT from FISCALQUEUE").toString();

  TFiscalQueue& queue = TFiscalQueue::Instance();
  ASSERT_TRUE(queue.SendNext());
  ASSERT_TRUE(WaitFor([&] { return !queue.Busy(); }));
  EXPECT_EQ(Scalar("select FQ_STATE || ' ' || FQ_ATTEMPTS || ' ' || FQ_LASTERROR from FISCALQUEUE").toString(),
            "refused 2 Status Code: 200 Item class invalid");
  EXPECT_EQ(Scalar("select FQ_DOCUMENT from FISCALQUEUE").toString(), first);
  const auto sent = Movements();
  ASSERT_EQ(sent.size(), 2);
  EXPECT_EQ(sent[1].Body, sent[0].Body);
  EXPECT_TRUE(Service.RequestsTo(kMasterPath).isEmpty());
}

// Two tills on one server.
class ZRAStockReportServerTest : public ZRAStockReportTest {
protected:
  bool ThroughServer() const override { return true; }
};

TEST_F(ZRAStockReportServerTest, TwoTillsRegisteringOneDocumentShareOneMovementNumber) {
  // The other till has inserted the row and commits it while this till, which did not see it yet,
  // inserts its own.
  std::atomic<bool> inserted{false}, failed{false};
  const QString database = Db->QueltoDBConnection.Database;
  std::thread other([&] {
    try {
      TFDConnection till("other_till");
      till.Database = database;
      till.Open();
      TFDTransaction tx(till);
      tx.StartTransaction();
      ExecSql(till.Db(), "insert into ZRA_COUNTER (ZAC_ID, ZAC_TYPE_ID, ZAC_TYPE, ZAC_DATECREATED) "
                         "values (-1, 120, 'sale', current_timestamp)");
      inserted = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(400));
      tx.Commit();
      till.Close();
    } catch (const std::exception&) {
      failed = true;
      inserted = true;
    }
  });
  while (!inserted) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_FALSE(failed);
  int number = 0;
  EXPECT_NO_THROW(number = zra::RegisterMovement("sale", 120));
  other.join();
  EXPECT_EQ(number, Scalar("select min(ZAC_ID) from ZRA_COUNTER").toInt());
  EXPECT_EQ(Scalar("select count(*) from ZRA_COUNTER where ZAC_TYPE_ID = 120 and ZAC_TYPE = 'sale'").toInt(), 1);
}

TEST_F(ZRAStockReportServerTest, ASaleReportedThroughTheServer) {
  Sale(130, "credit", {{1, 1}, {3, 1}});
  Commit();
  Form->ZRA_SaleFinished(130);
  ASSERT_TRUE(MovementsAnswered(1));
  EXPECT_EQ(Movements().first().Json()["sarTyCd"].toString(), "03");
  EXPECT_EQ(Movements().first().Json()["itemList"].toArray().size(), 2);
}

}  // namespace
