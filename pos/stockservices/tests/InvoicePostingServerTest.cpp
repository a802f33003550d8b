// Supplier-invoice lines posted by two tills at once and added while another till changes the product,
// through the loopback Firebird server: stock moves once, and the line is stored once.
#include <QtCore/QThread>
#include <QtCore/QUuid>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLineEdit>
#include <atomic>

#include "pos/core/DBLookupBox.h"
#include "pos/core/GlowButton.h"
#include "pos/core/RecipeDeduction.h"
#include "pos/core/WriteUnit.h"
#include "pos/stockservices/InvoicePosting.h"
#include "pos/stockservices/StockItemEditor.h"
#include "pos/stockservices/StockServices.h"
#include "pos/stockservices/UpDateProductDBU.h"
#include "pos/stockservices/tests/EditorFixture.h"

namespace {

using editortest::kAcme;

// Another till: its own connection to the server and its stock services.
struct RTill {
  // Several tills are open at once and Qt finds its database connections by name, so each till
  // takes a random one.
  explicit RTill(const QString& path) : Connection("till_" + QUuid::createUuid().toString(QUuid::WithoutBraces)) {
    Connection.Database = path;
    // Lets a statement see what other tills have committed since this transaction began.
    Connection.ReadCommitted = true;
    Connection.Open();
    Services = std::make_unique<stock::TStockServices>(Connection, Transaction);
  }
  // The services were given the connection and the transaction, so they go first; then open work
  // is undone before the connection closes. Committed() relies on this, since it never ends its
  // own transaction.
  ~RTill() {
    Services.reset();
    if (Transaction.Active()) Transaction.Rollback();
    Connection.Close();
  }
  // Committed whole; run again after another till's conflicting change, as a screen's write unit is.
  void Unit(const std::function<void()>& work) {
    // Three attempts at most, each in a new transaction after a rollback. The work is run again
    // from its start, so it must bear repeating. An error other than an update conflict is
    // rethrown at once.
    for (int attempt = 1;; ++attempt) {
      Transaction.StartTransaction();
      try {
        work();
        Transaction.Commit();
        return;
      } catch (const platform::Exception& e) {
        Transaction.Rollback();
        if (attempt >= 3 || !IsUpdateConflict(e.Message())) throw;
      }
    }
  }
  TFDConnection Connection;
  // Declared after Connection because members are built in that order and this one takes the
  // connection.
  TFDTransaction Transaction{Connection};
  std::unique_ptr<stock::TStockServices> Services;
};

// Runs `work` on a thread of its own; the test goes on at once.
class TTillThread {
public:
  explicit TTillThread(std::function<void()> work)
      : fThread(QThread::create([this, work] {
          try {
            work();
          } catch (const std::exception& e) {
            // An exception leaving the thread's function would end the whole program, so its text
            // is kept for Join to return.
            fError = e.what();
          }
        })) {
    // Started here and not in the initialiser list: fError is declared after fThread and must
    // exist before the thread can write to it.
    fThread->start();
  }
  // The work captures the test's locals by reference, so the thread is waited for before they go
  // out of scope, even when an assertion ends the test early.
  ~TTillThread() { Join(); }
  std::string Join() {
    // A second call skips the wait and returns the stored text again.
    if (fThread) {
      fThread->wait(60000);
      fThread.reset();
    }
    return fError;
  }

private:
  std::unique_ptr<QThread> fThread;
  std::string fError;
};

class InvoicePostingServerTest : public editortest::EditorDbTest {
protected:
  void SetUp() override {
    EditorDbTest::SetUp();
    Form->Per_Vat = 15;
    Add({5, "Croissant", "10.0000", "23.0000", "yes"});
    Commit();
    Db->MainTransaction.Rollback();
    Db->QueltoDBConnection.Close();
    // The editor's connection and the tills then reach one database file through the same server,
    // where their changes can really collide.
    Path = testsupport::LoopbackFirebird::Instance().ServerPath(DbPath);
    Db->QueltoDBConnection.Database = Path;
    Db->QueltoDBConnection.Open();
    Db->MainTransaction.StartTransaction();
  }
  // What another till reads now.
  QVariant Committed(const QString& sql, const QVariantList& params = {}) {
    RTill reader(Path);
    reader.Transaction.StartTransaction();
    QSqlQuery q = ExecSql(reader.Connection.Db(), sql, params);
    return q.next() ? q.value(0) : QVariant();
  }
  QString Path;
};

TEST_F(InvoicePostingServerTest, TwoTillsPostingOneLineAtOnceMoveStockOnce) {
  stock::RGoodsLine line;
  line.NumberTyped = "INV-7";
  line.Guid = "{G}";
  line.ProductName = "Croissant";
  line.SupplierID = kAcme;
  line.ProductID = 5;
  line.DateReceived = QDateTime(QDate(2026, 3, 18), QTime(0, 0));
  line.CostPrice = platform::Currency::FromString(QStringLiteral("4"));
  line.Qty = 10;
  const qint64 id = stock::InsertGoodsLine(Sql(), line);
  // Must come before the tills start, or neither could see the line.
  Commit();

  RTill a(Path);
  a.Transaction.StartTransaction();
  EXPECT_TRUE(stock::Update_Product_FromInv(*a.Services, a.Connection.Db(), id, line.CostPrice, false).Posted);
  // Starts true so that a second till that never reaches its posting fails the check below.
  std::atomic<bool> secondPosted{true};
  TTillThread other([&] {
    // Built inside the thread because a Qt database connection may only be used by the thread that
    // created it.
    RTill b(Path);
    b.Unit([&] {
      secondPosted = stock::Update_Product_FromInv(*b.Services, b.Connection.Db(), id, line.CostPrice, false).Posted;
    });
  });
  // Gives the second till time to run into the first one's uncommitted posting before the commit
  // lets it go on.
  QThread::msleep(400);
  a.Transaction.Commit();
  EXPECT_EQ(other.Join(), "");
  EXPECT_FALSE(secondPosted.load()) << "the second till finds the line posted";
  // 12.5 in stock plus 10 received is 22.5; posting twice would give 32.5.
  EXPECT_DOUBLE_EQ(Committed("select QUANTITY from PRODUCT where PRODUCTID = 5").toDouble(), 22.5);
  EXPECT_EQ(Committed("select count(*) from TRACKQTYUPDATE where PRODUCTID = 5").toInt(), 2);
}

TEST_F(InvoicePostingServerTest, ALineAddedWhileAnotherTillChangesTheProductIsStoredOnceAndMovesStockOnce) {
  auto f = std::make_unique<TUpProdDBForm>();
  stock::PrepareStockItemEditor(*f, {stock::TEditorCaller::CaptureInvoice});
  f->resize(1024, 740);
  f->show();
  f->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
  f->Retail1->setChecked(true);
  f->SetRetailCaptions();
  f->UpdateBox->setChecked(false);
  f->SuppBox->setFocus();
  f->SuppBox->SetKeyValue(kAcme);
  f->SuppBoxClick();
  f->GoodsDate->setDate(QDate(2026, 3, 18));
  f->GInvEdit->setText("INV-7");
  f->CompNameBox->SetKeyValue(kAcme);
  f->CompNameBoxClick();
  f->ProductBox->SetKeyValue(5);
  f->ProductBoxClick();
  f->GQTYEdit->setText("10");
  f->UEdit->setText("4");
  f->G_CostEdit->setText("4");

  // Another till sells from the product and commits while this one waits on its row.
  std::atomic<bool> holding{false};
  TTillThread other([&] {
    RTill b(Path);
    b.Transaction.StartTransaction();
    ExecSql(b.Connection.Db(), "update PRODUCT set QUANTITY = QUANTITY - 2 where PRODUCTID = 5");
    // Raised only after the update, so the row is already held when the main thread sees the flag
    // and clicks Add.
    holding = true;
    QThread::msleep(600);
    b.Transaction.Commit();
  });
  while (!holding) QThread::msleep(10);
  // Read before the click because only the rise counts; earlier writes may have added to it.
  const int retriesBefore = WriteUnitRetries();
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("to INVOICE ?", platform::mrYes);
    f->AddButton->click();
  }
  EXPECT_EQ(other.Join(), "");
  EXPECT_GT(WriteUnitRetries(), retriesBefore) << "the line lost the race and was written again";
  EXPECT_EQ(Committed("select count(*) from GOODSRECIEVED").toInt(), 1);
  // The sale of 2 and the receipt of 10 both count, giving 20.5. Losing the sale would leave 22.5,
  // and adding the line twice 30.5.
  EXPECT_DOUBLE_EQ(Committed("select QUANTITY from PRODUCT where PRODUCTID = 5").toDouble(), 12.5 - 2 + 10);
  EXPECT_EQ(Committed("select count(*) from TRACKQTYUPDATE where PRODUCTID = 5").toInt(), 2);
}

}  // namespace
