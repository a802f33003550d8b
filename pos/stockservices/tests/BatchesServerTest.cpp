// The batch tab and the serial numbers through a database server of the test's own that goes away: a
// change is refused with the lost link's words, once, nothing is half-written, and the same change works
// once the server is back.
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableWidget>
#include <gtest/gtest.h>

#include "pos/core/DBLookupBox.h"
#include "pos/stockservices/SNFU.h"
#include "pos/stockservices/StockItemEditor.h"
#include "pos/stockservices/UpDateProductDBU.h"
#include "pos/stockservices/frameBatch.h"
#include "pos/stockservices/tests/EditorFixture.h"
#include "shared/FDConnection.h"

namespace {

using editortest::kAcme;

// SetUp writes the sample batch over the usual connection, then reopens the same database file
// through a private server that the test can kill and restart. The test loads both forms while the
// server is up, tries one change in each while it is down, and repeats the same two after the
// restart. Comparing the forms' lists and the stored rows shows whether a failed change left
// anything behind.
class BatchesServerTest : public editortest::EditorDbTest {
protected:
  void SetUp() override {
    EditorDbTest::SetUp();
    Add({5, "Greek yoghurt", "5.2000", "12.0000"});
    Exec("insert into PRODUCTBATCH (BATCHID, PRODUCTID, DESCRIPTION, QTY, EXPIRYDATE, ACTIVEBATCH) values "
         "(-1, 5, 'Y-OLD', 4, '2026-04-01', true)");
    // Must come before the close, or the sample rows would be lost with the open transaction.
    Db->MainTransaction.Commit();
    Db->QueltoDBConnection.Close();
    Server = std::make_unique<testsupport::PrivateFirebird>();
    // Set while the connection is closed, so that the Open below already goes to the private
    // server.
    Db->QueltoDBConnection.Database = Server->ServerPath(DbPath);
    Db->QueltoDBConnection.Open();
    Db->MainTransaction.StartTransaction();
  }
  // What the store holds, read once the server is back.
  QVariant Stored(const QString& sql) { return Scalar(sql); }
  std::unique_ptr<testsupport::PrivateFirebird> Server;
};

TEST_F(BatchesServerTest, AChangeWhileTheServerIsAwayIsToldOnceAndWorksOnceItIsBack) {
  TUpProdDBForm f;
  stock::PrepareStockItemEditor(f, {stock::TEditorCaller::CaptureInvoice});
  f.CompNameBox->SetKeyValue(kAcme);
  f.CompNameBoxClick();
  f.ProductBox->SetKeyValue(5);
  f.ProductBoxClick();
  f.PageControl1->setCurrentWidget(f.TabSheet3);
  ASSERT_EQ(f.BatchFrame->Rows().size(), 1);
  TSNForm sn;
  sn.ProductBox->SetKeyValue(5);
  sn.SNEdit->setText("imei-1");

  const auto setInactive = [&] { f.SetActiveBatchClick(); };
  const auto addSerial = [&] { sn.Button1Click(); };
  // Killed only after both forms have loaded, so the changes are the first to meet the lost link.
  Server->Kill();
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Set Active staus of batch to False?", platform::mrYes).ExpectMessage(kLostLinkMessage);
    EXPECT_NO_THROW(setInactive());
    dialogs->ExpectMessage("Add SN: imei-1", platform::mrYes).ExpectMessage(kLostLinkMessage);
    EXPECT_NO_THROW(addSerial());
    // Two questions and two lost-link messages; a failure reported twice would make five.
    EXPECT_EQ(dialogs->Messages().size(), 4) << "one message for each failed change";
  }
  EXPECT_EQ(f.BatchFrame->Rows().size(), 1) << "the list stays as it was";

  Server->Restart();
  {
    testsupport::ScopedDialogs dialogs;
    // The question still offers False, so the failed attempt did not flip the flag the form holds.
    dialogs->ExpectMessage("Set Active staus of batch to False?", platform::mrYes);
    setInactive();
    dialogs->ExpectMessage("Add SN: imei-1", platform::mrYes);
    addSerial();
  }
  EXPECT_TRUE(f.BatchFrame->IsEmpty());
  EXPECT_FALSE(Stored("select ACTIVEBATCH from PRODUCTBATCH").toBool());
  // Typed as "imei-1" and stored in capitals.
  EXPECT_EQ(Stored("select SERIALNUMBER from SNLINK").toString(), "IMEI-1");
  EXPECT_EQ(sn.Serials().size(), 1);
}

}  // namespace
