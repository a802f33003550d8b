// Saving a product through the loopback Firebird server while other connections work on it: a till
// selling it while the clerk changes its price, and another back office saving other columns or the same
// one; and a server that goes away during the save.
#include <QtCore/QUuid>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <functional>
#include <gtest/gtest.h>

#include "pos/core/DBLookupBox.h"
#include "pos/core/GlowButton.h"
#include "pos/stockservices/StockItemEditor.h"
#include "pos/stockservices/UpDateProductDBU.h"
#include "pos/stockservices/tests/EditorFixture.h"
#include "shared/FDConnection.h"

namespace {

using editortest::kAcme;

// Runs a step of the script before answering the message that contains `when`.
class SteppingDialogs : public testsupport::ScriptedDialogs {
public:
  // A part of the message is enough, because MessageDlg looks for it with contains.
  QString when;
  std::function<void()> step;
  int MessageDlg(const QString& text, platform::MsgType type, platform::MsgButtons buttons) override {
    // The step is taken out of its member before it runs, so it happens once even if a later
    // message has the same text. The dialog is answered only after the step has returned.
    if (step && text.contains(when)) std::exchange(step, nullptr)();
    return ScriptedDialogs::MessageDlg(text, type, buttons);
  }
};

class ProductSaveServerTest : public editortest::EditorDbTest {
protected:
  void SetUp() override {
    EditorDbTest::SetUp();
    Add({5, "Croissant", "10.0000", "20.0000", "no"});
    Commit();
    Db->MainTransaction.Rollback();
    // Closed after the commit so that Reach can open the same database again through a server's
    // path.
    Db->QueltoDBConnection.Close();
  }
  // Has to run first in a test: SetUp leaves the connection closed, and Elsewhere connects to the
  // Path stored here.
  void Reach(const QString& path) {
    Path = path;
    Db->QueltoDBConnection.Database = path;
    Db->QueltoDBConnection.Open();
    Db->MainTransaction.StartTransaction();
  }
  // Another till or back office: its own connection, its own committed transaction.
  void Elsewhere(const QString& sql) {
    // A new name for each call keeps this connection apart from the fixture's own and from those
    // of earlier calls.
    TFDConnection other("other_" + QUuid::createUuid().toString(QUuid::WithoutBraces));
    other.Database = Path;
    other.ReadCommitted = true;
    other.Open();
    TFDTransaction t(other);
    t.StartTransaction();
    ExecSql(other.Db(), sql);
    t.Commit();
    other.Close();
  }
  std::unique_ptr<TUpProdDBForm> Loaded() {
    auto f = std::make_unique<TUpProdDBForm>();
    stock::PrepareStockItemEditor(*f, {stock::TEditorCaller::CaptureInvoice});
    f->show();
    f->CompNameBox->SetKeyValue(kAcme);
    f->CompNameBoxClick();
    f->ProductBox->SetKeyValue(5);
    f->ProductBoxClick();
    return f;
  }
  // Selecting everything first makes the typed text replace the old one. Key clicks raise
  // QLineEdit's textEdited signal, which setText does not.
  static void Type(QLineEdit* e, const QString& text) {
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, text);
  }
  // The product's columns, numbers in their shortest exact form, joined by "/".
  QString Row(const QString& columns) {
    Db->MainTransaction.StartTransaction();
    QSqlQuery q = ExecSql(Sql(), "select " + columns + " from PRODUCT where PRODUCTID = 5");
    QStringList out;
    // With no such row the result is an empty string, so the caller's comparison fails with a
    // readable text.
    if (q.next())
      for (int i = 0; i < q.record().count(); ++i) {
        const QVariant v = q.value(i);
        bool number = false;
        // The value's text decides how it is shown: "20.0000" is a number and comes out as "20",
        // while a null has no digits and stays empty.
        v.toString().toDouble(&number);
        out << (number ? platform::Currency::FromVariant(v).ToString() : v.toString());
      }
    return out.join('/');
  }
  // Saves with the clerk's Yes; `meanwhile` runs on another connection as the clerk confirms.
  QStringList Save(TUpProdDBForm& f, const QString& meanwhile, const QStringList& more = {}) {
    // Install takes ownership, so this plain pointer is good only until the previous dialogs are
    // put back.
    auto* dialogs = new SteppingDialogs;
    dialogs->when = "Update product details";
    // Runs while the confirmation is still unanswered, which puts the other user's commit after
    // the load and before the clerk's Yes reaches the save.
    dialogs->step = [&] { Elsewhere(meanwhile); };
    auto previous = platform::Dialogs::Install(std::unique_ptr<platform::Dialogs>(dialogs));
    dialogs->ExpectMessage("Update product details", platform::mrYes);
    for (const QString& m : more) dialogs->ExpectMessage(m);
    f.UpdateProductButton->click();
    EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->Messages().join(" | ").toStdString();
    // Copied while the scripted dialogs are still installed, because the next line gives them up.
    const QStringList shown = dialogs->Messages();
    platform::Dialogs::Install(std::move(previous));
    return shown;
  }
  QString Path;
};

TEST_F(ProductSaveServerTest, ATillSellingDuringAPriceSaveKeepsItsStock) {
  Reach(testsupport::LoopbackFirebird::Instance().ServerPath(DbPath));
  auto f = Loaded();
  Type(f->RetailPriceEdit, "22");
  Save(*f, "update PRODUCT set QUANTITY = QUANTITY - 3 where PRODUCTID = 5");
  // The stock was 12.5 and the till took 3, so 9.5 must remain in all three quantity columns. A
  // save that wrote back the quantity it had loaded would show 12.5.
  EXPECT_EQ(Row("QUANTITY, QUANTITYTOTAL, LOGQTY, RETAILPRICE"), "9.5/9.5/9.5/22");
  // A sale right after the save still counts too.
  Elsewhere("update PRODUCT set QUANTITY = QUANTITY - 1 where PRODUCTID = 5");
  EXPECT_EQ(Row("QUANTITY"), "8.5");
}

TEST_F(ProductSaveServerTest, TwoBackOfficesKeepBothChangesOrTheSecondOfOneColumnIsTold) {
  Reach(testsupport::LoopbackFirebird::Instance().ServerPath(DbPath));
  {
    SCOPED_TRACE("different columns");
    auto f = Loaded();
    Type(f->KostPriceEdit, "10.5");
    // LOGDATE moves along with the brand, so a newer log date alone must not count as a conflict
    // with the clerk's cost.
    Save(*f, "update PRODUCT set BRAND = 'Theirs', LOGDATE = current_timestamp where PRODUCTID = 5");
    EXPECT_EQ(Row("BRAND, COSTPRICE"), "Theirs/10.5");
  }
  {
    SCOPED_TRACE("the same column");
    auto f = Loaded();
    Type(f->KostPriceEdit, "10.7");
    // The model is changed by the clerk alone. It shows that a clash on the cost holds back the
    // whole save, not just the clashing column.
    Type(f->edtModel, "Mine");
    Save(*f, "update PRODUCT set COSTPRICE = 10.6 where PRODUCTID = 5",
         {"Another user changed this product meanwhile"});
    // The slash comes first because MODEL is still empty.
    EXPECT_EQ(Row("coalesce(MODEL, ''), COSTPRICE"), "/10.6");
    EXPECT_EQ(f->KostPriceEdit->text(), "10.6000") << "loaded again as it is now";
    // The clerk's next try, on what is there now, goes through.
    Type(f->KostPriceEdit, "10.7");
    // Save always runs a statement elsewhere. This one leaves product 5 alone, so the clerk's 10.7
    // meets no other change.
    Save(*f, "update PRODUCT set QUANTITY = QUANTITY where PRODUCTID = 6");
    EXPECT_EQ(Row("COSTPRICE"), "10.7");
  }
}

TEST_F(ProductSaveServerTest, AServerGoneDuringTheSaveWritesNothingAndTheSameSaveWorksOnceItIsBack) {
  // A server of this test's own, since killing the shared loopback instance would take it from the
  // other tests. Declared before the editor, it also outlives it.
  testsupport::PrivateFirebird server;
  Reach(server.ServerPath(DbPath));
  auto f = Loaded();
  Type(f->RetailPriceEdit, "23");
  {
    auto* dialogs = new SteppingDialogs;
    dialogs->when = "Update product details";
    // The server dies after the product was loaded and before the Yes is returned, so the save
    // itself is what meets the lost link.
    dialogs->step = [&] { server.Kill(); };
    auto previous = platform::Dialogs::Install(std::unique_ptr<platform::Dialogs>(dialogs));
    dialogs->ExpectMessage("Update product details", platform::mrYes);
    dialogs->ExpectMessage(kLostLinkMessage);
    // The lost link has to end in a message; an exception must not leave the click handler.
    EXPECT_NO_THROW(f->UpdateProductButton->click());
    EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->Messages().join(" | ").toStdString();
    platform::Dialogs::Install(std::move(previous));
  }
  server.Restart();
  EXPECT_EQ(Row("RETAILPRICE"), "20");
  EXPECT_EQ(f->RetailPriceEdit->text(), "23") << "what was typed stays for the next try";
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("Update product details", platform::mrYes);
  f->UpdateProductButton->click();
  EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->Messages().join(" | ").toStdString();
  EXPECT_EQ(Row("RETAILPRICE"), "23");
  // A single line for two tries: the one that failed left none behind.
  EXPECT_EQ(Scalar("select count(*) from TRACKQTYUPDATE where PRICEUPDATE = true").toInt(), 1);
}

}  // namespace
