// The scan tab on a till that reaches the store through the Firebird server: a code another till gave a
// product is found by the next scan once committed, and a lost connection is a message, not a line.
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabWidget>

#include "pos/entry/tests/EntryFixture.h"

using namespace entrytest;

namespace {

class ScanServerTest : public EntryTest {
protected:
  bool ThroughServer() const override { return true; }
  void Enter(const QString& text) {
    Cash->CodeEdit->setText(text);
    QTest::keyClick(Cash->CodeEdit, Qt::Key_Return);
  }
};

TEST_F(ScanServerTest, AnotherTillsNewCodeAndALostConnection) {
  Cash->PageControl->setCurrentWidget(Cash->TabSheet14);
  Product({.id = 700, .name = "Olives"});
  MainForm->CommitWork();

  TFDConnection other("other-till");
  other.Database = Db->QueltoDBConnection.Database;
  other.Open();
  TFDTransaction otherWork(other);
  otherWork.StartTransaction();
  ExecSql(other.Db(), "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (-1, 700, 'Bar C', '7001')");
  otherWork.Commit();
  MainForm->CommitWork();
  Enter("7001");
  ASSERT_EQ(Lines().size(), 1);
  EXPECT_EQ(Lines()[0].PID_Array, 700);

  Db->QueltoDBConnection.Close();
  Dialogs->ExpectMessage("The item code could not be looked up");
  Enter("7001");
  EXPECT_EQ(Lines().size(), 1);
  Db->MainTransaction.Reset();
}

}  // namespace
