// A sale paid at the till while the marketplace is on: the stock of its products that have a marketplace
// code goes out after the sale, read after the sale took it off the shelves.
#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>
#include <gtest/gtest.h>

#include "pos/orders/CaselotNotification.h"
#include "pos/tender/tests/CompletionFixture.h"
#include "testsupport/FakeServerMethodPeer.h"
#include "testsupport/ScriptedDialogs.h"
#include "testsupport/FakeZraService.h"

namespace {

// The leading /quelto/rest/VoskAPI is also the path of the URL that SetUp writes to settings.ini,
// so the two have to change together.
const QString kStock = "/quelto/rest/VoskAPI/ws/rest/v1/mscanner/seller/product/stock";

class CaselotSaleTest : public tendertest::CompletionTest {
protected:
  void SetUp() override {
    CompletionTest::SetUp();
    Service = std::make_unique<testsupport::FakeZraService>(&Certificates);
    // Written once the service exists, because the URL needs its port and cafile needs the
    // certificate authority that the test certificates come from.
    Home.WriteFile("files/settings.ini", QStringLiteral("[Caselot]\nURL=https://localhost:%1/quelto/rest/VoskAPI\n"
                                                       "cafile=%2\n")
                                             .arg(Service->Port())
                                             .arg(Certificates.CaFile()));
    Service->SetReply(kStock, {200, "<ok/>"});
    orders::InstallCaselot();
    // Product 1 has no code; 2 a barcode; 3 a stock code besides its barcode.
    ExecSql(Sql(), "update PRODUCT set QUANTITY = 10 where PRODUCTID in (1, 2)");
    ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (-1, 2, 'Bar C', '6001002')");
    Product({.id = 3, .name = "Milk", .retail = "8.0000", .qty = 5});
    ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (-1, 3, 'Bar C', '6001003')");
    ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (-1, 3, 'Stock C', 'MILK-1')");
    // The commit makes the stock and codes visible to other transactions. The new transaction is
    // the one the test's sale then starts in.
    Db->MainTransaction.Commit();
    Db->MainTransaction.StartTransaction();
  }
  void TearDown() override {
    QElapsedTimer t;
    t.start();
    // Slot 3 carries the stock update, which runs on after the sale. Events are processed until
    // both its flag and its thread are gone, for at most 20 seconds, so that the service is not
    // destroyed under a running request.
    while ((MainForm->fCaseLotIsRunning3 || MainForm->fCaselotThread3) && t.elapsed() < 20000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    Service.reset();
    CompletionTest::TearDown();
  }
  testsupport::TestCertificates Certificates;
  std::unique_ptr<testsupport::FakeZraService> Service;
};

TEST_F(CaselotSaleTest, ACompletedSaleSendsTheStockOfItsCodedProductsOnly) {
  MainForm->fCaseLotActive = true;
  Scan(1, 1);
  // Product 2 starts at 10 and two are sold, which leaves 8. Product 3 starts at 5 and one is
  // sold, which leaves 4. These are the figures expected in the request body below.
  Scan(2, 2);
  Scan(3, 1);
  tender::TTenderModel& m = Open();
  m.SetFieldText(tender::tCash, "100");
  m.Pay_ButtonClick();
  ASSERT_TRUE(m.OK_Done);
  QElapsedTimer t;
  t.start();
  while (Service->Requests().isEmpty() && t.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  // An assertion, not an expectation: if the wait above ran out, the list is empty and the index 0
  // used next would be out of range.
  ASSERT_EQ(Service->Requests().size(), 1);
  EXPECT_EQ(Service->Requests()[0].Path(), kStock);
  // Product 1 was sold too but has no code, so it has no entry. Product 3 goes out under its stock
  // code MILK-1 and not its barcode 6001003.
  EXPECT_EQ(Service->Requests()[0].Body.toStdString(),
            std::string(R"(<?xml version="1.0" encoding="UTF-8"?><productStock>)"
                       "<productStockDetails><productSKU>6001002</productSKU><stock>8</stock></productStockDetails>"
                       "<productStockDetails><productSKU>MILK-1</productSKU><stock>4</stock></productStockDetails>"
                       "</productStock>"));
}

TEST_F(CaselotSaleTest, ASaleOfProductsWithoutCodesSendsNothing) {
  MainForm->fCaseLotActive = true;
  Scan(1, 1);
  tender::TTenderModel& m = Open();
  m.SetFieldText(tender::tCash, "100");
  m.Pay_ButtonClick();
  ASSERT_TRUE(m.OK_Done);
  // Handles whatever the sale left in the event queue, for at most 200 ms, before checking that
  // slot 3 was not started.
  QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
  EXPECT_FALSE(MainForm->fCaseLotIsRunning3);
  EXPECT_TRUE(Service->Requests().isEmpty());
}

TEST_F(CaselotSaleTest, AClosedMarketplaceOrderAsksWhetherItWasDelivered) {
  MainForm->fCaseLotActive = true;
  // This value ties the sale to marketplace order 77. Product 1 has no code, so the stock update
  // plays no part here.
  Cash->ServerTableNum = "CASELOT 77";
  Scan(1, 1);
  testsupport::ScopedDialogs dialogs;
  // Both messages are registered before the payment, since they come up inside Pay_ButtonClick.
  // Even the answer No leads on to the order update, which then reports that it cannot find order
  // 77.
  dialogs->ExpectMessage("Was the order delivered?", platform::mrNo);
  // No order document was stored for 77: the update stops there.
  dialogs->ExpectMessage("Unable to find or update the order");
  tender::TTenderModel& m = Open();
  m.SetFieldText(tender::tCash, "100");
  m.Pay_ButtonClick();
  ASSERT_TRUE(m.OK_Done);
  ASSERT_FALSE(dialogs->ShownDialogs().empty());
  EXPECT_EQ(dialogs->ShownDialogs()[0].caption, "CASELOT - Confirm");
}

}  // namespace
