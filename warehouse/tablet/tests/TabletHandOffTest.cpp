// A closed tablet sale handed to the local server through the warehouse app's upload: the sale's own
// list in the scan list's layout, the user's scanned stock left alone, and a server that is not there.
#include <QtCore/QDir>
#include <QtNetwork/QTcpServer>

#include "platform/Csv.h"
#include "warehouse/tablet/DMPOS.h"
#include "warehouse/tests/WarehouseFixture.h"

namespace {

// Listening on port 0 lets the system pick a free port. The probe closes when it goes out of
// scope, so the number returned is one where nothing listens.
quint16 ClosedPort() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  return probe.serverPort();
}

class TabletHandOffTest : public whtest::WarehouseTest {
protected:
  void SetUp() override {
    WarehouseTest::SetUp();
    // Written before Start(), so the form comes up with POSSync on and a server address that
    // refuses connections.
    WriteSettings(QString("[Settings]\nVoskSync=0\nPOSSync=1\n[Server]\nIP=127.0.0.1\nPORT=%1\n[UserLocal]\nUserID=1\n")
                      .arg(ClosedPort()));
    Form = Start();
    // Form keeps the ownership; get() gives DM a plain pointer to it.
    DM.fMainForm = Form.get();
    DM.Make_Connection(Form->fDoc_FilePath + "QueltoPosData.sqlite");
    DM.Exec("insert into USERS (USERID, FIRSTNAME) values (1, 'Ann')");
  }
  void TearDown() override {
    // A test may end with its upload still open, so the form is kept until fSending falls, for at
    // most 20 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Form->fSending; }, 20000));
    QTest::qWait(100);  // the link thread's hand-back
  }
  // A closed sale with `lines` lines, `orders` kitchen rows and `payments` payments.
  void AddSale(int id, int lines, int orders, int payments) {
    // INVREF 0 marks a sale the server has not accepted. TOTAL is 30 whatever the number of lines.
    DM.Exec("insert into OPENTABLETEMP (OPENTABLEID, GUID, COMMENT, INVREF, USERID, TABLENUMBER, TOTAL, LOCATION) "
            "values (?, ?, 'closed', 0, 1, ?, 30, 'Bar')",
            {id, QString("{SALE-%1}").arg(id), QString("T%1").arg(id)});
    for (int i = 1; i <= lines; ++i) {
      const int ps = id * 100 + i;
      DM.Exec("insert into PRODUCTSSOLDTEMP (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, RETAILPRICE, PROD_GUID) "
              "values (?, ?, ?, 10, ?)",
              {ps, i, QString("Line %1").arg(i), QString("P-%1").arg(i)});
      DM.Exec("insert into SOLDLINKSTEMP (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, TOTAL, COMMENT) "
              "values (?, ?, ?, 1, 10, 'closed')",
              {ps, id, ps});
    }
    for (int i = 1; i <= orders; ++i)
      DM.Exec("insert into ORDERS (ORDERINDEX, INVNUMBER, TABLENUMBER, DESCRIPTION, QTY, PID, BID, ORDERSENT) "
              "values (?, ?, ?, 'Burger', 1, 1, 7, 'True')",
              {id * 100 + i, id, QString("T%1").arg(id)});
    // The first payment is cash and later ones are by card. At 15 apiece, two of them make up the
    // sale's TOTAL of 30.
    for (int i = 1; i <= payments; ++i)
      DM.Exec("insert into PAYMENTTEMP (PAYMENTID, OPENTABLEID, WAYOFPAYMENT, TOTAL, REFERENCE) values (?, ?, ?, 15, '')",
              {id * 100 + i, id, i == 1 ? "Cash" : "Credit Card"});
    DM.CommitWork();
  }
  QStringList SentFiles() {
    return QDir(Form->fDoc_FilePath).entryList({"Quelto_POS_*.csv"}, QDir::Files, QDir::Name);
  }
  // The PURPOSE column of a sent file, first row to last.
  QStringList Purposes(const QString& name) {
    // The column is looked up by its heading, so its position in the layout does not matter. Row 0
    // holds the headings and is skipped.
    const QList<platform::CsvRecord> records = platform::ReadCsvFile(Form->fDoc_FilePath + name);
    // A marker instead of an empty list, which would mean a file with headings and no rows.
    if (records.isEmpty()) return {"<empty>"};
    const qsizetype at = records[0].Fields.indexOf("PURPOSE");
    QStringList out;
    for (qsizetype i = 1; i < records.size(); ++i) out << records[i].Fields.value(at);
    return out;
  }

  warehouse::TDM1 DM;
  std::unique_ptr<warehouse::TTabbedwithNavigationForm> Form;
};

TEST_F(TabletHandOffTest, ASaleGoesAsItsLinesOrdersAndPaymentsAndTheScannedStockStays) {
  warehouse::RScanRow scanned;
  scanned.pName = "Scanned stock";
  scanned.pType = "stocktake";
  scanned.pQuantity = "3";
  ASSERT_TRUE(Form->Lists.AddScanToExportTable(scanned));
  Form->SaveScanList();
  AddSale(5, 3, 1, 2);
  DM.AddAndSendLocal(5, false);
  EXPECT_TRUE(Form->fSending) << "the upload waits for its answer";
  const QStringList files = SentFiles();
  ASSERT_EQ(files.size(), 1);
  // Three lines, one kitchen row and two payments, in that order: six rows.
  EXPECT_EQ(Purposes(files[0]), (QStringList{"pos", "pos", "pos", "orders", "payment", "payment"}));
  // The sale uses the scan list's layout but must not pass through the user's own list, which
  // still holds its single row.
  EXPECT_EQ(Form->Lists.mtStockTake.RecordCount(), 1);
  EXPECT_EQ(Form->Lists.mtStockTake.Value("PRODUCT_NAME"), "Scanned stock");
}

TEST_F(TabletHandOffTest, ALineCarriesItsOwnVoidAndALineWithoutOneTheZeroDate) {
  AddSale(10, 2, 0, 1);
  // Product sold 1001 is the first line of sale 10; its second line, 1002, gets no void.
  DM.Exec("insert into VOIDTABLE (VOIDID, OPENTABLEID, PRODUCTSSOLDID, USERID, WHY, QUANTITY, WRITEOFF, VOIDDATE) "
          "values (1, 10, 1001, 1, 'Dropped', 1, 1, '2026-03-05 14:30:00')");
  DM.CommitWork();
  DM.AddAndSendLocal(10, false);
  const QStringList files = SentFiles();
  ASSERT_EQ(files.size(), 1);
  const QList<platform::CsvRecord> records = platform::ReadCsvFile(Form->fDoc_FilePath + files[0]);
  // The headings, two lines and one payment make four records.
  ASSERT_EQ(records.size(), 4);
  const auto field = [&](int row, const char* column) { return records[row].Fields.value(records[0].Fields.indexOf(column)); };
  EXPECT_EQ(field(1, "VReason") + '|' + field(1, "VQuantity") + '|' + field(1, "VWriteOff"), "Dropped|1|1");
  // Only the tail is compared: the year, then hour, minute and second of 14:30:00. The part before
  // it is left unchecked.
  EXPECT_TRUE(field(1, "VOIDDATE").endsWith("2026-14-30-00")) << field(1, "VOIDDATE").toStdString();
  // Three empty fields joined by two bars.
  EXPECT_EQ(field(2, "VReason") + '|' + field(2, "VQuantity") + '|' + field(2, "VWriteOff"), "||");
  EXPECT_TRUE(field(2, "VOIDDATE").endsWith("1899-00-00-00")) << field(2, "VOIDDATE").toStdString();
  EXPECT_EQ(field(3, "PURPOSE"), "payment");
  EXPECT_FALSE(field(3, "VOIDDATE").contains("1899")) << "a payment row carries the time it was sent";
}

TEST_F(TabletHandOffTest, ASaleWithoutLinesSendsNothing) {
  AddSale(6, 0, 0, 2);
  DM.AddAndSendLocal(6, true);
  // No sale has the id 0; like the sale that has payments only, it must leave neither a file nor
  // an upload behind.
  DM.AddAndSendLocal(0, true);
  EXPECT_FALSE(Form->fSending);
  EXPECT_TRUE(SentFiles().isEmpty());
}

TEST_F(TabletHandOffTest, WithTheServerStoppedAllSalesStopAfterTheFirst) {
  AddSale(7, 1, 0, 1);
  AddSale(8, 2, 0, 1);
  DM.AddAndSendAllLocal();
  EXPECT_TRUE(Form->fStop);
  // There is no wait before this check, so the first upload must already be over when the call
  // returns.
  EXPECT_FALSE(Form->fSending) << "no second upload was started after the stop";
  EXPECT_EQ(DM.Scalar("select count(*) from OPENTABLETEMP where INVREF = 0").toInt(), 2) << "none was accepted";
}

TEST_F(TabletHandOffTest, TheServersReferenceIsStoredOnItsSale) {
  AddSale(9, 1, 0, 1);
  DM.StoreSaleReference("9", "INV-77");
  // A sale number that is not numeric must leave the stored reference as it is.
  DM.StoreSaleReference("abc", "INV-78");
  EXPECT_EQ(DM.Scalar("select INVREF from OPENTABLETEMP where OPENTABLEID = 9").toString(), "INV-77");
  // coalesce counts a null reference as 0 too, so a count of 0 means no sale is still waiting to
  // be sent.
  EXPECT_EQ(DM.Scalar("select count(*) from OPENTABLETEMP o where coalesce(o.INVREF, 0) = 0").toInt(), 0);
}

}  // namespace
