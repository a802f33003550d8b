// A framed product made from a job sells at the till like any other: scanned by the stock code the job
// gave it, at the price the job set.
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabWidget>

#include "pos/core/WriteUnit.h"
#include "pos/entry/tests/EntryFixture.h"
#include "pos/framing/FramedProducts.h"

using namespace entrytest;
using platform::Currency;

namespace {

class FramedProductSaleTest : public EntryTest {};

TEST_F(FramedProductSaleTest, TheGeneratedProductScannedAtTheTillSellsAtItsPrice) {
  ExecSql(Sql(), "insert into SUPPLIER (SUPPLIERID, COMPANYNAME) values (1, 'FRAMES')");
  Db->MainTransaction.Commit();
  framing::RFramedProductWrite w;
  w.FC_NO = 15;
  w.Now = QDateTime::currentDateTime();
  w.Guid = "{framed-15}";
  w.Page.SupplierID = 1;
  w.Page.Category = "FOOD";
  w.Page.Vat = "yes";
  w.Page.Name = w.Page.InvDescription = "SUNSET FRAMED";
  w.Page.Cost = "50.00";
  w.Page.Retail = "230.00";
  w.Page.Qty = "1";
  w.Codes = {{"Stock C", QString(), "FC15", true, 0}};
  int pid = 0;
  RunWriteUnit([&](const QSqlDatabase& db) { pid = framing::WriteFramedProduct(db, w); });

  Cash->PageControl->setCurrentWidget(Cash->TabSheet14);
  Cash->CodeEdit->setText("fc15");
  QTest::keyClick(Cash->CodeEdit, Qt::Key_Return);
  ASSERT_EQ(Lines().size(), 1);
  EXPECT_EQ(Lines()[0].PID_Array, pid);
  EXPECT_DOUBLE_EQ(Lines()[0].P_RealRetail, 230);
}

}  // namespace
