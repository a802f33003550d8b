// The stock item editor's prices and supplier tab through a database server of the test's own that goes
// away: a price typed says so once and recalculates nothing; a supplier save says so in the lost link's
// words, writes nothing (neither the supplier nor its bank row) and keeps what was typed; once the server
// is back the same steps work.
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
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

// Runs the stock item editor over a link the tests can cut. The fixture closes the shared
// connection, points it at a private Firebird server on the same database path and opens it again.
// The tests kill that server before a price is typed or during a supplier save, count the dialogs
// and check the form, then restart it and try again. ConfirmingDialogs makes the cut fall inside
// the save, and Rows begins a new transaction before it counts, since one open on a killed server
// is lost.
class PricesAndSuppliersServerTest : public editortest::EditorDbTest {
protected:
  void SetUp() override {
    EditorDbTest::SetUp();
    Exec("set generator GEN_SUPPLIER_SUPPLIERID to 2");
    // Committed before the link closes: closing would lose uncommitted work, and the connection to
    // the private server sees only what is committed.
    Db->MainTransaction.Commit();
    Db->QueltoDBConnection.Close();
    Server = std::make_unique<testsupport::PrivateFirebird>();
    Db->QueltoDBConnection.Database = Server->ServerPath(DbPath);
    Db->QueltoDBConnection.Open();
    Db->MainTransaction.StartTransaction();
  }
  // Read as the till's next piece of work: connecting again once the server answers.
  int Rows(const QString& sql) {
    Db->MainTransaction.StartTransaction();
    return Scalar(sql).toInt();
  }
  // A fixture member, so it is still there when TearDown runs and is destroyed only afterwards.
  std::unique_ptr<testsupport::PrivateFirebird> Server;
};

// Answers the save's question, and first runs `before` (the server going away after the clerk confirmed).
class ConfirmingDialogs : public testsupport::ScriptedDialogs {
public:
  std::function<void()> before;
  int MessageDlg(const QString& text, platform::MsgType type, platform::MsgButtons buttons) override {
    // The exchange empties `before` as it calls the old function, so it runs at most once. It runs
    // ahead of the scripted answer, so the server is already gone when the save receives its
    // mrYes.
    if (text.startsWith("ADD New company!") && before) std::exchange(before, nullptr)();
    return ScriptedDialogs::MessageDlg(text, type, buttons);
  }
};

TEST_F(PricesAndSuppliersServerTest, APriceTypedWhileTheServerIsAwaySaysSoOnceAndWorksOnceItIsBack) {
  Add({5, "Croissant", "10.0000", "20.0000", "no"});
  Commit();
  auto f = std::make_unique<TUpProdDBForm>();
  stock::PrepareStockItemEditor(*f, {stock::TEditorCaller::CaptureInvoice});
  f->show();
  f->CompNameBox->SetKeyValue(editortest::kAcme);
  f->CompNameBoxClick();
  f->ProductBox->SetKeyValue(5);
  f->ProductBoxClick();
  // The starting point for both later checks: 20 over a cost of 10 is a markup of 100 %.
  ASSERT_EQ(f->MarkUpEdit->text(), "100.000");
  Server->Kill();
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage(kLostLinkMessage);
    f->RetailPriceEdit->setFocus();
    f->RetailPriceEdit->selectAll();
    // A single key on purpose: the price is worked out again at each keystroke, so a second digit
    // could bring a second message and spoil the count of one.
    EXPECT_NO_THROW(QTest::keyClicks(f->RetailPriceEdit, "3"));
    EXPECT_EQ(dialogs->Messages().size(), 1);
  }
  EXPECT_EQ(f->MarkUpEdit->text(), "100.000") << "nothing recalculated on half the facts";
  Server->Restart();
  // The 0 lands behind the 3 still in the field, making 30, and (30 - 10) / 10 gives 200 %. The
  // test does not reopen the connection itself; the keystroke has to manage with the restarted
  // server.
  QTest::keyClicks(f->RetailPriceEdit, "0");
  EXPECT_EQ(f->RetailPriceEdit->text(), "30");
  EXPECT_EQ(f->MarkUpEdit->text(), "200.000");
  f->close();
}

TEST_F(PricesAndSuppliersServerTest, ASaveWhileTheServerIsAwayWritesNothingAndWorksOnceItIsBack) {
  auto f = std::make_unique<TUpProdDBForm>();
  stock::PrepareStockItemEditor(*f, {stock::TEditorCaller::AddSupplier});
  f->show();
  // The bank name gives the save a second row to write, in CLIENTBANK, so a save that stopped
  // halfway would show in the counts.
  const auto fill = [&] {
    f->CompNameEdit->setText("FRESH FARMS");
    f->PhoneEdit->setText("021 1");
    f->BNameEdit->setText("STANBIC");
  };
  // Only a link lost after the confirmation adds this sentence; one lost at the name lookup shows
  // the lost link's words alone.
  const QString notSaved = QString(kLostLinkMessage) + "\nThe supplier was not saved. Please try again.";
  const struct {
    const char* what;
    bool killFirst;
    QStringList messages;
  } cases[] = {
      {"gone before the save looks the name up", true, {kLostLinkMessage}},
      {"gone once the clerk confirmed", false, {"ADD New company!", notSaved}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fill();
    if (c.killFirst) Server->Kill();
    auto* dialogs = new ConfirmingDialogs;
    // Set in both cases, but when the server is killed first the question is never asked, so this
    // does not run there.
    dialogs->before = [&] { Server->Kill(); };
    auto previous = platform::Dialogs::Install(std::unique_ptr<platform::Dialogs>(dialogs));
    dialogs->ExpectMessage(c.messages[0], platform::mrYes);
    if (c.messages.size() > 1) dialogs->ExpectMessage(c.messages[1]);
    EXPECT_NO_THROW(f->AddCompButton->click());
    EXPECT_EQ(dialogs->Pending(), 0u);
    // Pending at 0 shows that each expected message came; the size shows that no other did.
    EXPECT_EQ(dialogs->Messages().size(), c.messages.size()) << dialogs->Messages().join(" | ").toStdString();
    // The ConfirmingDialogs object is handed back and destroyed here, so `dialogs` must not be
    // used past this point.
    platform::Dialogs::Install(std::move(previous));
    EXPECT_EQ(f->CompNameEdit->text(), "FRESH FARMS") << "what was typed stays for the next try";
    EXPECT_EQ(f->BNameEdit->text(), "STANBIC");

    // Needed before the counts can be read, and it leaves the next case a running server to start
    // from.
    Server->Restart();
    EXPECT_EQ(Rows("select count(*) from SUPPLIER where COMPANYNAME = 'FRESH FARMS'"), 0);
    EXPECT_EQ(Rows("select count(*) from CLIENTBANK where BANKNAME = 'STANBIC'"), 0) << "no bank row without its supplier";
  }

  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("ADD New company! \"FRESH FARMS\"", platform::mrYes);
  // The fields are not filled again: this save works from what the failed tries left in them.
  f->AddCompButton->click();
  EXPECT_EQ(Rows("select count(*) from SUPPLIER where COMPANYNAME = 'FRESH FARMS' and PHONE = '021 1'"), 1);
  EXPECT_EQ(Rows("select count(*) from CLIENTBANK B join SUPPLIER S on S.SUPPLIERID = B.CLIENTID "
                 "where S.COMPANYNAME = 'FRESH FARMS' and B.\"KEY\" = 2 and B.BANKNAME = 'STANBIC'"),
            1);
  // Only a successful save puts the prompt text back; after the failed ones the typed name stayed.
  EXPECT_EQ(f->CompNameEdit->text(), "Enter new supplier name here");
  f->close();
}

}  // namespace
