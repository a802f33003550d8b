// The stock item editor's note, barcode flags and stock move through a database server of the test's own
// that goes away: each is told in the lost link's words, nothing leaves the screen as an exception and
// nothing is half written; once the server is back the same step works.
#include <QtSql/QSqlQuery>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

#include "pos/catalogue/PBarCodeU.h"
#include "pos/core/DBLookupBox.h"
#include "pos/stockservices/BarcodeFlagU.h"
#include "pos/stockservices/InvoicePosting.h"
#include "pos/stockservices/StockItemEditor.h"
#include "pos/stockservices/UpDateProductDBU.h"
#include "pos/stockservices/tests/EditorFixture.h"
#include "shared/FDConnection.h"

namespace {

using editortest::kAcme;

class EditorMenusServerTest : public editortest::EditorDbTest {
protected:
  // The goods lines are committed before the connection closes, otherwise they would be lost with
  // it. The same database file is then opened through the private server, and a new transaction is
  // started for the tests.
  void SetUp() override {
    EditorDbTest::SetUp();
    Add({5, "Croissant", "5.2000", "12.0000"});
    Add({6, "Bagel", "3.0000", "8.0000"});
    // Both lines carry the number INV-1, so moving that invoice to a sheet must move two products.
    for (const auto& [pid, qty] : {std::pair{5, 3.0}, std::pair{6, 4.0}}) {
      stock::RGoodsLine l;
      l.NumberTyped = "INV-1";
      l.Guid = "{INV-1}";
      l.ProductID = pid;
      l.ProductName = pid == 5 ? "Croissant" : "Bagel";
      l.SupplierID = kAcme;
      l.Qty = qty;
      l.DateReceived = QDateTime(QDate(2026, 3, 2), QTime(0, 0));
      stock::InsertGoodsLine(Sql(), l);
    }
    Db->MainTransaction.Commit();
    Db->QueltoDBConnection.Close();
    Server = std::make_unique<testsupport::PrivateFirebird>();
    Db->QueltoDBConnection.Database = Server->ServerPath(DbPath);
    Db->QueltoDBConnection.Open();
    Db->MainTransaction.StartTransaction();
  }
  // The supplier is chosen before the product, and each choice is followed by its click handler,
  // called here directly. The form comes back with Croissant, product 5, loaded.
  std::unique_ptr<TUpProdDBForm> Loaded() {
    auto f = std::make_unique<TUpProdDBForm>();
    stock::PrepareStockItemEditor(*f, {stock::TEditorCaller::CaptureInvoice});
    f->CompNameBox->SetKeyValue(kAcme);
    f->CompNameBoxClick();
    f->ProductBox->SetKeyValue(5);
    f->ProductBoxClick();
    return f;
  }
  int Count(const QString& sql) { return Scalar(sql).toInt(); }
  std::unique_ptr<testsupport::PrivateFirebird> Server;
};

TEST_F(EditorMenusServerTest, ANoteWhoseServerWentIsToldAndStoredOnceItIsBack) {
  auto f = Loaded();
  {
    testsupport::ScopedDialogs dialogs;
    // The server is stopped from inside the open dialog, after the old note was read and before
    // the new one is saved, so the failure falls on the save.
    dialogs->ExpectModal("TNoteForm", [&](platform::Form& form) {
      static_cast<TNoteForm&>(form).Memo1->setPlainText("Baked daily");
      Server->Kill();
      return int(platform::mrOk);
    });
    dialogs->ExpectMessage(QString("The description was not saved.\n") + kLostLinkMessage);
    EXPECT_NO_THROW(f->ToolButton9Click());
    EXPECT_EQ(dialogs->Pending(), 0u);
  }
  {
    testsupport::ScopedDialogs dialogs;
    // With the server still away, the click fails while reading the note, so one message is
    // expected and no dialog.
    dialogs->ExpectMessage(kLostLinkMessage);
    EXPECT_NO_THROW(f->ToolButton9Click()) << "the note cannot be read: no dialog opens";
  }
  Server->Restart();
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectModal("TNoteForm", [&](platform::Form& form) {
    auto& n = static_cast<TNoteForm&>(form);
    EXPECT_EQ(n.Memo1->toPlainText(), "") << "nothing was half written";
    n.Memo1->setPlainText("Baked daily");
    return int(platform::mrOk);
  });
  // The same form is used again without being reloaded, so the editor must recover its link by
  // itself.
  f->ToolButton9Click();
  EXPECT_EQ(Count("select count(*) from DESCRIPTION where TABLEID = 5 and NOTE = 'Baked daily'"), 1);
}

TEST_F(EditorMenusServerTest, BarcodeFlagsAndTheStockMoveWhileTheServerIsAway) {
  TBarcodeFlagForm flags;
  flags.FlagEdit->setText("21");
  flags.CodeEdit->setText("5");
  flags.PriceEdit->setText("5");
  auto f = Loaded();
  // The sheet is created and committed while the server still runs, so that the move itself is the
  // step that fails.
  const int sheet = Form->Get_StockTake_ID("Move Stock", "Pending", "GRV INV-1", "Main Store", "Shop", {}, {}, false, -1);
  Commit();
  f->GInvEdit->setText("INV-1");
  f->CreditBox->setCurrentIndex(f->CreditBox->findText("no"));
  Server->Kill();
  {
    testsupport::ScopedDialogs dialogs;
    // The messages are expected in the order of the two steps: first the flag, then the move.
    dialogs->ExpectMessage(QString("The barcode flag was not added.\n") + kLostLinkMessage);
    dialogs->ExpectMessage(kLostLinkMessage);
    EXPECT_NO_THROW(flags.AddButton->click());
    // A move that fails returns 0. After the restart the same call returns 2, one for each goods
    // line.
    EXPECT_EQ(f->MoveInvoiceToSheet(sheet, QDateTime::currentDateTime(), "Main Store"), 0);
    EXPECT_EQ(dialogs->Pending(), 0u);
  }
  Server->Restart();
  // Nothing is typed again, so the form must have kept its three entries through the failed
  // attempt.
  flags.AddButton->click();
  EXPECT_EQ(f->MoveInvoiceToSheet(sheet, QDateTime::currentDateTime(), "Main Store"), 2);
  EXPECT_EQ(Count("select count(*) from PERBARCODE where FLAG = '21'"), 1);
  // Exactly two rows, one per product, show that the failed move left none behind.
  EXPECT_EQ(Count("select count(*) from TRACKQTYUPDATE where STOCKTAKEID = " + QString::number(sheet)), 2);
}

}  // namespace
