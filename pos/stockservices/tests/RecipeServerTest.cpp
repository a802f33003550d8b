// The recipe editor through a Firebird server: two tills linking the same two products the opposite ways
// at once take turns and the second is refused, and a server that goes away is told once and changes nothing.
#include <QtCore/QThread>
#include <QtCore/QUuid>
#include <atomic>

#include "pos/stockservices/tests/RecipeFixture.h"
#include "shared/FDConnection.h"

namespace {

using namespace recipetest;

using RecipeServerTest = RecipeTest;

TEST_F(RecipeServerTest, TwoTillsLinkingTwoProductsBothWaysAtOnceLeaveOneLink) {
  Db->MainTransaction.Rollback();
  Db->QueltoDBConnection.Close();
  const QString path = testsupport::LoopbackFirebird::Instance().ServerPath(DbPath);
  Db->QueltoDBConnection.Database = path;
  Db->QueltoDBConnection.Open();
  Db->MainTransaction.StartTransaction();
  auto editor = Editor(kPizza);

  // The other till puts the pizza into the dough and holds its unit open a while.
  std::atomic<bool> holding = false;
  std::string failure;
  std::unique_ptr<QThread> other(QThread::create([&] {
    try {
      TFDConnection connection("till_" + QUuid::createUuid().toString(QUuid::WithoutBraces));
      connection.Database = path;
      connection.ReadCommitted = true;
      connection.Open();
      TFDTransaction transaction(connection);
      transaction.StartTransaction();
      stock::RRecipeComponent c;
      c.ProductID = kDough;
      c.ComponentID = kPizza;
      c.Quantity = "1";
      const QString refusal = stock::AddRecipeComponentOn(connection.Db(), c, [&] {
        QSqlQuery q = ExecSql(connection.Db(), "select gen_id(GEN_MAKE_LINKID, 1) from RDB$DATABASE");
        return q.next() ? q.value(0).toLongLong() : -1;
      });
      if (!refusal.isEmpty()) failure = refusal.toStdString();
      holding = true;
      QThread::msleep(600);
      transaction.Commit();
      connection.Close();
    } catch (const std::exception& e) {
      failure = e.what();
      holding = true;
    }
  }));
  other->start();
  while (!holding) QThread::msleep(10);

  // This till puts the dough into the pizza meanwhile: it waits for the other, then sees the loop.
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage(stock::kCircularLinking);
  AddItem(*editor, kDough, "1");
  other->wait(60000);
  EXPECT_EQ(failure, "");
  Reread();
  EXPECT_EQ(Rows(kPizza), QList<QVariantList>{});
  EXPECT_EQ(Rows(kDough).size(), 1);
  EXPECT_TRUE(Linked(kDough));
  EXPECT_FALSE(Linked(kPizza));
}

TEST_F(RecipeServerTest, WithoutItsServerTheEditorSaysSoOnceAndChangesNothing) {
  Link(kPizza, kFlour, 1, "units", "12");
  Commit();
  std::unique_ptr<testsupport::PrivateFirebird> server = MoveToPrivateServer();
  auto editor = Editor(kPizza);
  Pick(*editor, kTomato);
  editor->QuantityEditCtrl->setText("2");
  editor->CalculateCost();
  server->Kill();
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage(kLostLinkMessage);
    editor->AddButtonClick();
    dialogs->ExpectMessage(kLostLinkMessage);
    editor->BitBtn1->click();
    EXPECT_TRUE(editor->isVisible()) << "Done stays when the cost was not stored";
  }
  server->Restart();
  editor->AddButtonClick();
  editor->BitBtn1->click();
  Reread();
  EXPECT_EQ(Rows(kPizza).size(), 2);
  EXPECT_EQ(Cost(kPizza), Currency(18));
}

}  // namespace
