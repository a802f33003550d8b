// The customer loyalty screen on a real store database: finding, adding and saving a client, the client's
// history and notes, linking the client to the sale, the cloud search and the waits on outside services.
#include <QtCore/QFile>
#include <QtCore/QJsonObject>
#include <QtCore/QTimer>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QStackedWidget>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "pos/clients/ClientScreensLinks.h"
#include "pos/loyalty/tests/LoyaltyFixture.h"
#include "shared/uEncrypt.h"
#include "testsupport/FakeServerMethodPeer.h"
#include "testsupport/LayoutCheck.h"
#include "testsupport/ScopedEnv.h"

namespace {

using platform::mrNo;
using platform::mrOk;

// Drives a live TfrmCustomerLoyalty window against a store database and checks both what its
// widgets show and what rows it leaves behind. A test writes its clients and sales, Open() commits
// them and shows the window, and Search() goes through the search box as a cashier would. Message
// boxes and file dialogs are scripted, so a test announces the dialog before the action that
// raises it. Cloud and loyalty services are reached through the static functions of TLoyaltyHooks,
// which tests replace. Of the two derived fixtures, one answers cloud requests from a timer and
// the other runs the real request path against a fake server.
class LoyaltyScreenTest : public loyaltytest::LoyaltyTest {
protected:
  // The window is destroyed before the base fixture takes its own state down, so no window is left
  // that could still use the database or the hooks.
  void TearDown() override {
    Form.reset();
    LoyaltyTest::TearDown();
  }
  // Commits what the test wrote so far, then sets the search text before show(), because showing
  // the window is what runs that search. With no text the window opens without a client. The
  // returned reference holds until Form is reset or opened again.
  TfrmCustomerLoyalty& Open(const QString& searchDetail = {}) {
    Commit();
    Form = std::make_unique<TfrmCustomerLoyalty>();
    Form->fSearchDetail = searchDetail;
    Form->show();
    QApplication::processEvents();
    return *Form;
  }
  // Drops the result of DoClientSearch(); a test that needs it calls that method itself. With the
  // cloud search on, this returns while the reply is still outstanding, so WaitForReplies() has to
  // follow before results are checked.
  void Search(const QString& text) {
    Form->EDTCELL->setText(text);
    Form->DoClientSearch();
  }
  // Reads the rows in the order of the grid's data set, so comparing against a list checks the
  // sorting as well as the content.
  QStringList Items() {
    QStringList items;
    TClientDataSet* data = Form->DBGrid1->DataSet();
    for (int r = 0; r < data->RecordCount(); ++r) items << data->Value(r, data->FieldIndex("INVDESCRIPTION")).toString();
    return items;
  }
  std::unique_ptr<TfrmCustomerLoyalty> Form;
};

TEST_F(LoyaltyScreenTest, FindsTheClientWithTheHistoryOfBothPeriods) {
  const int ann = Client("Ann", "Bee", "0821234567", "ann@example.com");
  const QDateTime base(QDate(2026, 2, 1), QTime(10, 0));
  // The two sales differ in the third argument as well as in date. A line written with false lands
  // in PRODUCTSSOLDTEMP, which is where the rename test reads it back; the history has to join
  // both kinds.
  Sale(ann, 11, true, base, "White Bread");
  Sale(ann, 12, false, base.addDays(20), "Full Cream Milk", 2);
  Open("0821234567");
  EXPECT_EQ(Form->fClientID, ann);
  EXPECT_EQ(Form->fPriceCat, 2);
  EXPECT_EQ(Form->fDiscount, 5);
  EXPECT_EQ(Form->PageControl1->currentWidget(), Form->TabSheet1);
  // Newest first: the milk was sold on 21 February (1 February plus 20 days), the bread on 1
  // February.
  EXPECT_EQ(Items(), (QStringList{"Full Cream Milk", "White Bread"}));
  EXPECT_EQ(Form->edtAddName->text(), "Ann Bee");
  EXPECT_TRUE(Form->lb_Info->text().contains("Found Client"));
  for (const QSize& size : testsupport::TillDisplays()) {
    QScreen* screen = testsupport::TillScreen(size);
    ASSERT_NE(screen, nullptr);
    // The window is hidden while it changes screens and gets the same starting size in every
    // round, so a size taken on the previous display does not carry over into the next check.
    Form->hide();
    Form->setScreen(screen);
    Form->resize(1000, 720);
    Form->show();  // searches again for the client
    for (QWidget* tab : {Form->TabSheet1, Form->TabSheet2, Form->TabSheet3}) {
      Form->ShowTab(tab);
      // Lets the tab's pending layout work run before its size is measured.
      QApplication::processEvents();
      EXPECT_TRUE(testsupport::Fits(*Form)) << testsupport::SizeName(size).toStdString() << " "
                                            << tab->objectName().toStdString();
      if (size == QSize(1024, 768))
        testsupport::Screenshot(*Form, tab == Form->TabSheet1   ? "CustomerLoyalty"
                                       : tab == Form->TabSheet2 ? "CustomerLoyaltyClient"
                                                                : "CustomerLoyaltyNotes");
    }
  }
  // On a desktop at 1024 by 768, under the window's frame, every tab of the client's history still fits.
  QScreen* small = testsupport::TillScreen(QSize(1024, 768));
  Form->hide();
  Form->setScreen(small);
  Form->show();
  for (QWidget* tab : {Form->TabSheet1, Form->TabSheet2, Form->TabSheet3}) {
    Form->ShowTab(tab);
    EXPECT_TRUE(testsupport::FitsInFrame(*Form, small)) << tab->objectName().toStdString();
    if (tab == Form->TabSheet2) {
      // The client tab has pages of its own, and the check above saw the one on show. Page 1, the
      // address, is brought up for a check and a picture, then page 0 is put back.
      Form->ClientPages->setCurrentIndex(1);
      EXPECT_TRUE(testsupport::FitsInFrame(*Form, small)) << "the address";
      testsupport::Screenshot(*Form, "CustomerLoyaltyClient-framed-1024x768");
      Form->ClientPages->setCurrentIndex(0);
    }
  }
}

TEST_F(LoyaltyScreenTest, AnUnknownNumberOpensTheClientTabAndSavingAddsTheClient) {
  Open();
  Search("0829876543");
  EXPECT_EQ(Form->fClientID, 0);
  EXPECT_EQ(Form->PageControl1->currentWidget(), Form->TabSheet2);
  // The number that was searched for is carried into the add box, so it need not be typed a second
  // time.
  EXPECT_EQ(Form->edtAddCell->text(), "0829876543");
  // One box holds the whole name. Saving splits it and stores capitals: "sipho dlamini" becomes
  // FIRSTNAME "SIPHO" and LASTNAME "DLAMINI", with COMPANY left empty.
  Form->edtAddName->setText("sipho dlamini");
  Form->cbPointOfContact->setCurrentText("SMS");
  Form->AdvGlowButton5Click();
  const int id = Value("select CLIENTID from CLIENTDETAILS where CELL = '0829876543'").toInt();
  ASSERT_GT(id, 0);
  EXPECT_EQ(Form->fClientID, id);
  EXPECT_FALSE(Form->fClientSearch);  // a new search is needed before another add
  EXPECT_EQ(Form->PageControl1->currentWidget(), Form->TabSheet1);
  const QSqlRecord c = Row("select FIRSTNAME, LASTNAME, COMPANY, POINTOFCONTACT, GUID from CLIENTDETAILS where CLIENTID = ?", {id});
  EXPECT_EQ(c.value(0).toString(), "SIPHO");
  EXPECT_EQ(c.value(1).toString(), "DLAMINI");
  EXPECT_EQ(c.value(2).toString(), "");
  EXPECT_EQ(c.value(3).toString(), "SMS");
  EXPECT_TRUE(c.value(4).toString().startsWith("{"));
  // Saving a new client also opens an account: exactly one of type COD, next to the CLIENTDETAILS
  // row.
  EXPECT_EQ(Value("select count(*) from CLIENTACCOUNTS where CLIENTID = ? and ACCOUNTTYPE = 'COD'", {id}).toInt(), 1);
  // Adding needs a search since the window showed.
  Dialogs->ExpectMessage("You must search for a client before you can add one.");
  // The save above cleared fClientSearch, so adding is refused here even though a search did run
  // earlier in this window.
  EXPECT_FALSE(Form->ShowAddClient());
}

TEST_F(LoyaltyScreenTest, SavingChecksTheBoxesBeforeWritingAnything) {
  Open();
  Search("0829876543");
  // A round fails on one check alone. The first has a card of a single blank, which counts as no
  // card, so nothing identifies the client. The third leaves the cell empty but gets past that
  // check because an email is filled in, and then fails on the missing at sign.
  const struct {
    const char* cell;
    const char* email;
    const char* card;
    const char* message;
  } cases[] = {
      {"", "", " ", "Please enter at least a cell number"},
      {"0821234567890", "", "", "Cell number is not valid"},  // 13 digits with the default limits
      {"", "no-at-sign.example.com", "", "Email is not valid"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    // All three boxes are set in every round, so a bad value from one case cannot cause the
    // message of the next.
    Form->edtAddCell->setText(c.cell);
    Form->edtAddEmail->setText(c.email);
    Form->edtClientCard->setText(c.card);
    Dialogs->ExpectMessage(c.message);
    Form->AdvGlowButton5Click();
  }
  EXPECT_EQ(Value("select count(*) from CLIENTDETAILS").toInt(), 0);
}

TEST_F(LoyaltyScreenTest, SavingAFoundClientKeepsAnUnchangedNameAndStoresTheRest) {
  const int ann = Client("ANN", "BEE", "0821234567");
  // The company is there to show that a save which does not touch it leaves it alone. The empty
  // TEL prepares the check of the "021" that is stored when neither number is known.
  ExecSql(Sql(), "update CLIENTDETAILS set COMPANY = 'BEE HOLDINGS', TEL = '' where CLIENTID = ?", {ann});
  Open("0821234567");
  ASSERT_EQ(Form->fClientID, ann);
  // Differs from the stored name in case alone, which counts as unchanged: FIRSTNAME, LASTNAME and
  // COMPANY must come out as they were.
  Form->edtAddName->setText("ann bee");
  Form->edtAddCell->clear();
  // With the cell cleared, the card is what still identifies the client, both for the check before
  // saving and for the search that follows it.
  Form->edtClientCard->setText("CARD-9");
  Form->BuildingEdit->setText("Unit 4");
  Form->AdvGlowButton5Click();
  const QSqlRecord c = Row("select FIRSTNAME, LASTNAME, COMPANY, CELL, ATT_1, BUILDING, TEL from CLIENTDETAILS where CLIENTID = ?", {ann});
  EXPECT_EQ(c.value(0).toString(), "ANN");
  EXPECT_EQ(c.value(1).toString(), "BEE");
  EXPECT_EQ(c.value(2).toString(), "BEE HOLDINGS");
  EXPECT_EQ(c.value(3).toString(), "");
  EXPECT_EQ(c.value(4).toString(), "CARD-9");
  EXPECT_EQ(c.value(5).toString(), "Unit 4");
  EXPECT_EQ(c.value(6).toString(), "021");  // no cell and no telephone
  EXPECT_EQ(Value("select count(*) from CLIENTDETAILS").toInt(), 1);
  EXPECT_EQ(Form->fClientID, ann);  // found again by its card
}

TEST_F(LoyaltyScreenTest, AClientDeletedMeanwhileIsSaidAndNotRecreated) {
  const int ann = Client("Ann", "Bee", "0821234567");
  Open("0821234567");
  // The window still holds this client's id from its search, so the save goes out as a change to a
  // row that is gone. It must report that and not fall back to inserting a new client.
  ExecSql(Sql(), "delete from CLIENTDETAILS where CLIENTID = ?", {ann});
  Commit();
  Dialogs->ExpectMessage("Client Details could not be found!");
  Form->AdvGlowButton5Click();
  EXPECT_EQ(Value("select count(*) from CLIENTDETAILS").toInt(), 0);
}

TEST_F(LoyaltyScreenTest, LinkingPutsTheClientOnTheSaleUnlessTheSaleHasAnother) {
  const int ann = Client("", "", "0821234567");
  Open("0821234567");
  // Stays empty until the hook runs, which lets the test tell "not called" from "called with blank
  // details". In the same way, saved starts as true so that the false checked below must have come
  // from the window.
  std::optional<RClientDetails> put;
  bool saved = true;
  TLoyaltyHooks::PutClientOnSale = [&](TCashForm&, const RClientDetails& d, bool save) {
    put = d;
    saved = save;
    return true;
  };
  // The client was stored without an email, so the address on the sale can only come from this
  // box. It arrives in lower case.
  Form->edtAddEmail->setText("Ann@Example.com");
  Form->AdvGlowButton6Click();
  ASSERT_TRUE(put);
  EXPECT_FALSE(saved);
  EXPECT_EQ(put->ClientID, ann);
  EXPECT_EQ(put->Client_Name, "0821234567");  // no name: the cell
  EXPECT_EQ(put->Client_Email, "ann@example.com");
  EXPECT_EQ(put->Client_Price_Cat, 2);
  EXPECT_TRUE(Form->Timer2->isActive());  // closes once the click is done
  put.reset();
  // Another client id is now on the sale. The link must be refused before the hook is reached,
  // which the emptied put shows.
  Cash->gClientDetails.ClientID = ann + 1;
  EXPECT_FALSE(Form->LinkClientToSale(true));
  EXPECT_FALSE(put);
}

TEST_F(LoyaltyScreenTest, TheTillPutsTheLinkedClientOnTheSaleWithItsPanels) {
  const int ann = Client("Ann", "Bee", "0821234567", "ann@example.com");
  // Installs the till's own link in place of a test hook, so the checks below see the real effect
  // on the cash form: its client details, the customer panel and the info text.
  clients::InstallClientScreenLinks();
  Open("0821234567");
  ASSERT_EQ(Form->fClientID, ann);
  ASSERT_TRUE(Form->LinkClientToSale(false));
  EXPECT_EQ(Cash->gClientDetails.ClientID, ann);
  EXPECT_EQ(Cash->gClientDetails.Client_Name, "Ann Bee");
  EXPECT_EQ(Cash->gClientDetails.Client_Email, "ann@example.com");
  EXPECT_EQ(Cash->gClientDetails.Client_Price_Cat, 2);
  ASSERT_TRUE(Cash->TnumPanel);
  EXPECT_EQ(Cash->TnumPanel->text(), "Customer: Ann Bee");
  EXPECT_TRUE(Cash->pClientInfo.contains("Ann Bee"));
  // Another client is refused while Ann is on the sale.
  const int bob = Client("Bob", "Cee", "0831111111");
  Commit();
  Search("0831111111");
  // Makes sure the window has moved on to Bob; otherwise the refusal below would say nothing about
  // a second client.
  ASSERT_EQ(Form->fClientID, bob);
  EXPECT_FALSE(Form->LinkClientToSale(false));
  EXPECT_EQ(Cash->gClientDetails.ClientID, ann);
}

TEST_F(LoyaltyScreenTest, WithoutTheSalesClientLinkItSaysSo) {
  Client("Ann", "Bee", "0821234567");
  Open("0821234567");
  // This test neither sets PutClientOnSale nor installs the client screen links, so linking has
  // nothing to call. It must tell the user and return false.
  Dialogs->ExpectMessage("is not available in this version.");
  EXPECT_FALSE(Form->LinkClientToSale(false));
}

TEST_F(LoyaltyScreenTest, NotesAreAddedAndSavedForTheFoundClient) {
  Open();
  Dialogs->ExpectMessage("Client details not found. Search for or add client");
  // No client has been found yet, so the click must end in the message instead of saving a note
  // that belongs to nobody.
  Form->AdvGlowButton9Click();
  const int ann = Client("Ann", "Bee", "0821234567");
  Search("0821234567");
  // "Save Note" on a client without notes adds one.
  Form->Memo1->setPlainText("Prefers rye bread");
  Form->AdvGlowButton9Click();
  ASSERT_EQ(loyalty::ClientNotes(Sql(), ann).size(), 1);
  // Adds a second note straight away, with a text starting "New Note ", and selects it. The save
  // that follows therefore changes this note and leaves the first one as it was.
  Form->AdvGlowButton10Click();
  QList<loyalty::RNote> notes = loyalty::ClientNotes(Sql(), ann);
  ASSERT_EQ(notes.size(), 2);
  EXPECT_TRUE(Form->Memo1->toPlainText().startsWith("New Note "));
  // The newest is selected; saving changes it in place.
  Form->Memo1->setPlainText("Call before delivery");
  Form->AdvGlowButton9Click();
  notes = loyalty::ClientNotes(Sql(), ann);
  // Still two notes: the save replaced the text of the selected one and added none. The texts are
  // compared without regard to order.
  ASSERT_EQ(notes.size(), 2);
  QStringList texts;
  for (const auto& n : notes) texts << n.Note;
  EXPECT_TRUE(texts.contains("Call before delivery"));
  EXPECT_TRUE(texts.contains("Prefers rye bread"));
}

TEST_F(LoyaltyScreenTest, RenameNeedsTheRightAndABlankNameChangesNothing) {
  const int ann = Client("Ann", "Bee", "0821234567");
  Sale(ann, 21, false, QDateTime(QDate(2026, 2, 1), QTime(10, 0)), "Bread");
  // The right to rename is a row in ACCESS for the user who signs in further down. It is written
  // before Open() so that it is committed with the rest.
  ExecSql(Sql(), "insert into ACCESS (USERID, ACCESSNUMBER) values (?, 76)", {entrytest::kSam});
  Open("0821234567");
  // Renaming works on the grid's current row, so one has to be selected first.
  Form->DBGrid1->setCurrentIndex(Form->DBGrid1->model()->index(0, 0));
  SignIn(entrytest::kSam);
  // Three blanks are trimmed to an empty name, which leaves the product as "Bread". The second
  // answer, " Rye Bread ", is stored without its outer blanks.
  Dialogs->ExpectInput("Enter new product name", QString("   "));
  Form->RenameItem1Click();
  EXPECT_EQ(Value("select PRODUCTNAME from PRODUCTSSOLDTEMP where PRODUCTSSOLDID = 21").toString(), "Bread");
  Dialogs->ExpectInput("Enter new product name", QString(" Rye Bread "));
  Form->RenameItem1Click();
  EXPECT_EQ(Value("select PRODUCTNAME from PRODUCTSSOLDTEMP where PRODUCTSSOLDID = 21").toString(), "Rye Bread");
  // The row already loaded in the grid must change along with the database, without a new search.
  TClientDataSet* data = Form->DBGrid1->DataSet();
  EXPECT_EQ(data->Value(0, data->FieldIndex("PRODUCTNAME")).toString(), "Rye Bread");
}

TEST_F(LoyaltyScreenTest, ExportWritesTheClientsItemsAndAnEmptyGridNothing) {
  Open();
  Form->Export1Click();  // no dialog: the scripted dialogs would fail the test
  EXPECT_TRUE(Dialogs->ShownDialogs().empty());
  const int ann = Client("Ann", "Bee", "0821234567");
  Sale(ann, 31, false, QDateTime(QDate(2026, 2, 1), QTime(10, 0)), "White Bread");
  Search("0821234567");
  const QString file = Home.Path("export.CSV");
  // The file name comes from the scripted save dialog. Announcing it here, after the export of the
  // empty grid, means that first export would have failed the test had it asked for a file.
  Dialogs->ExpectSaveFile(file);
  Form->Export1Click();
  QFile csv(file);
  ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(csv.readAll());
  EXPECT_TRUE(text.startsWith("ItemsSoldForClient")) << text.toStdString();
  EXPECT_TRUE(text.contains("White Bread")) << text.toStdString();
}

// ---- the cloud search ----

class LoyaltyCloudTest : public LoyaltyScreenTest {
protected:
  void SetUp() override {
    LoyaltyScreenTest::SetUp();
    Reg.WriteBool("General", "VoskClientSearch", true);
    ExecSql(Sql(), "update YOURINFO set WAREHOUSE_SYNC_ID = 'WH-1', COMPANY = 'Corner Shop' where YOURKEY = 1");
    // The cloud stand-in: answers each request after a short while, as the request thread would.
    TLoyaltyHooks::StartCloudRequest = [this](int type, const RCloudRequest& r, std::function<void(const RCloudReply&)> done) {
      Requests << qMakePair(type, r);
      auto* session = new QObject;
      // The session object is the timer's context, so Qt drops the pending answer when that object
      // is deleted. Reply is read when the timer fires, Delay when the request is made. A voucher
      // request gets Reply; other types get Transactions.
      QTimer::singleShot(Delay, session, [this, type, done] { done(type == tcClientVoucher ? Reply : Transactions); });
      return session;
    };
  }
  // A client the cloud knows, with one voucher of 50 available. The figures are text, as the reply
  // carries them; the screen turns "50" into an amount.
  RCloudReply Found() {
    RCloudReply r;
    r.ServerReply = "success";
    r.Client_Found = true;
    r.Loyalty.ClientGUID = "{CLOUD-1}";
    r.Loyalty.client = "Thandi Nkosi";
    r.Loyalty.cell = "0825550000";
    r.Loyalty.email = "thandi@example.com";
    r.Loyalty.infoclient = "Thandi Nkosi";
    r.Loyalty.info_voucher = "You have a voucher";
    r.Loyalty.voucher_countavailble = "1";
    r.Loyalty.voucher_value = "50";
    r.Loyalty.lastvoucher = "2026-01-01";
    return r;
  }
  // Watches both flags because a found client starts a second request, for the transactions. It
  // gives up silently after about a second (100 rounds of 10 ms), and the checks that follow then
  // fail.
  void WaitForReplies() {
    for (int i = 0; i < 100 && (Form->fManageCon_VoucherSearch || Form->fManageCon_ItemSearch); ++i)
      QTest::qWait(10);
  }
  // Milliseconds until a reply. Tests raise it when they need time to act while a search is still
  // running.
  int Delay = 20;
  RCloudReply Reply;
  // The row's values go by position, following the order of kHistoryFields.
  RCloudReply Transactions{.ServerReply = "success", .Client_Found = false, .Loyalty = {}, .Fields = loyalty::kHistoryFields,
                           .Rows = {{501, QDateTime(QDate(2026, 1, 5), QTime(9, 0)), 1, "Rooibos Tea", "Rooibos Tea", 1.0, 42.5}}};
  // The requests in the order they were sent, with their type, recorded before any answer.
  QList<QPair<int, RCloudRequest>> Requests;
};

TEST_F(LoyaltyCloudTest, AClientUnknownToTheStoreIsAddedWithItsCloudGuid) {
  Reply = Found();
  Open();
  Search("0825550000");
  // The voucher request is out and its reply still pending; the transaction request cannot exist
  // yet, since it needs the GUID from that reply.
  ASSERT_EQ(Requests.size(), 1);
  EXPECT_EQ(Requests[0].first, tcClientVoucher);
  EXPECT_EQ(Requests[0].second.pTran_Number, "0825550000");
  WaitForReplies();
  const int id = Value("select CLIENTID from CLIENTDETAILS where GUID = '{CLOUD-1}'").toInt();
  ASSERT_GT(id, 0);
  EXPECT_EQ(Form->fClientID, id);
  EXPECT_TRUE(Form->fFoundOnVosk);
  EXPECT_EQ(Value("select count(*) from CLIENTACCOUNTS where CLIENTID = ? and ACCOUNTTYPE = 'COD' and STATUS = 'Active'", {id}).toInt(), 1);
  // The cloud's count "1" and value "50" become a single voucher entry of amount 50.
  ASSERT_EQ(Form->fVoucherDetail.size(), 1);
  EXPECT_EQ(Form->fVoucherDetail[0].Amount, 50);
  EXPECT_EQ(Form->fVoucherDetail[0].DiscDesc, "Loyalty Voucher");
  EXPECT_EQ(Form->edtAddName->text(), "Thandi Nkosi");
  EXPECT_EQ(Form->lbVoucher->text(), "Last Loyalty discount: 2026-01-01");
  // The transaction list followed with the client's GUID.
  ASSERT_EQ(Requests.size(), 2);
  EXPECT_EQ(Requests[1].first, tcClientTransactions);
  EXPECT_EQ(Requests[1].second.pClient_ID, "{CLOUD-1}");
  // Found again: the same store client, not a second one.
  Search("0825550000");
  WaitForReplies();
  EXPECT_EQ(Value("select count(*) from CLIENTDETAILS").toInt(), 1);
  EXPECT_EQ(Form->fClientID, id);
}

TEST_F(LoyaltyCloudTest, FailedRepliesSayWhatWentWrongAndOfferTheLocalSearch) {
  // A -201 reply shows the text after the semicolon in a message box and reads as "not found" in
  // the window. A -301 reply puts the whole reply in the window and raises no box, and neither
  // does a success without a client. A null shown means no dialog is expected.
  const struct {
    const char* reply;
    bool found;
    const char* info;
    const char* shown;
  } cases[] = {
      {"-201;Unable to authenticate User", false, "Vosk search: Client not found", "Unable to authenticate User"},
      {"-301;Server not reachable", false, "Vosk search: -301;Server not reachable", nullptr},
      {"success", false, "Vosk search: Client not found", nullptr},
  };
  Open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    Reply = RCloudReply{};
    Reply.ServerReply = c.reply;
    // Text from an earlier client, which a failed search has to clear so that it cannot be saved
    // under the new number.
    Form->edtAddName->setText("left over");
    if (c.shown) Dialogs->ExpectMessage(c.shown);
    Search("0825550000");
    WaitForReplies();
    EXPECT_EQ(Form->lb_Info->text(), c.info);
    // Asks whether the button would show within the form, whatever the state of the form itself.
    EXPECT_TRUE(Form->btOflineSearch->isVisibleTo(Form.get()));
    EXPECT_EQ(Form->edtAddName->text(), "");
    // A failed cloud search does not count as a search, so no client can be added on the strength
    // of it.
    EXPECT_FALSE(Form->fClientSearch);
  }
  EXPECT_EQ(Value("select count(*) from CLIENTDETAILS").toInt(), 0);
}

TEST_F(LoyaltyCloudTest, ASecondSearchWaitsAndClosingWaitsForTheReply) {
  Reply = Found();
  Delay = 300;
  Open();
  Search("0825550000");
  Dialogs->ExpectMessage("Search is still busy");
  Search("0825550000");
  // The second search was turned away before it sent anything.
  EXPECT_EQ(Requests.size(), 1);
  // Closing now is refused; the window closes by itself once the answer came.
  EXPECT_FALSE(Form->close());
  EXPECT_TRUE(Form->isVisible());
  // Allows up to 3 seconds. The voucher reply and the transaction reply take 300 ms each, so the
  // window can close after roughly 600 ms.
  for (int i = 0; i < 300 && Form->isVisible(); ++i) QTest::qWait(10);
  EXPECT_FALSE(Form->isVisible());
  // The reply was handled in full before the window went: the client it brought has a store id.
  EXPECT_GT(Form->fClientID, 0);
}

TEST_F(LoyaltyCloudTest, AReplyForAWindowThatWasFreedIsDropped) {
  Reply = Found();
  Delay = 50;
  Open();
  Search("0825550000");
  Form.reset();
  // Waits well past the 50 ms at which the reply was due. Had it still been handled, the cloud
  // client would have been added to the store.
  QTest::qWait(150);
  EXPECT_EQ(Value("select count(*) from CLIENTDETAILS").toInt(), 0);
}

TEST_F(LoyaltyCloudTest, AnEmptySearchAsksNoOutsideService) {
  // Vetro and Infinity are switched on here and on the form below, and the cloud search by SetUp,
  // so all three would be asked if the empty box were not checked first.
  MainForm->fVetroLoyaltyActive = MainForm->fInfinityActive = true;
  int asked = 0;
  TLoyaltyHooks::Vetro.Start = [&](const QString&) { ++asked; };
  TLoyaltyHooks::Infinity.Start = [&](const QString&) { ++asked; };
  Open();
  Form->Do_Vetro_LoyaltyChecks = Form->Do_InfinityLoyaltyChecks = true;
  Form->EDTCELL->clear();
  EXPECT_FALSE(Form->DoClientSearch());
  EXPECT_EQ(Form->lb_Info->text(), "Enter client search");
  EXPECT_EQ(asked, 0);
  EXPECT_TRUE(Requests.isEmpty());
}

// ---- the cloud search through a cloud session ----

// The screen's own requests reach a fake cloud service through a cloud session and its request thread.
class LoyaltyCloudSessionTest : public LoyaltyScreenTest {
protected:
  // Uses the screen's own request function, so the test covers the connection, the sign-in and the
  // parsing of replies. The fake server must be running before settings.ini is written, because
  // the file needs its port. The key in User.dat is stored scrambled and must match the one the
  // server requires.
  void SetUp() override {
    LoyaltyScreenTest::SetUp();
    Reg.WriteBool("General", "VoskClientSearch", true);
    ExecSql(Sql(), "update YOURINFO set WAREHOUSE_SYNC_ID = 'WH-1', COMPANY = 'Corner Shop' where YOURKEY = 1");
    TLoyaltyHooks::StartCloudRequest = &TLoyaltyHooks::CloudSessionRequest;
    Peer = testsupport::FakeCloudPeer(Certificates);
    Peer->RequireAccount("ann@example.com", "k-1234");
    Peer->Reply("AuthMessage", {"-101;Welcome Ann"});
    Home.WriteFile("files/settings.ini", QStringLiteral("[server]\nip=localhost\nport=%1\ncafile=%2\n")
                                             .arg(Peer->Port())
                                             .arg(Certificates.CaFile()));
    Home.WriteFile("config/Quelto/User.dat",
                   "[user]\nuser1=ann@example.com\nread1=1\n[provider]\nproviderID=77\n[settings]\nset1=" +
                       ScrambleText("k-1234", UserKeyScrambleKey(), 0, 5) + "\n");
  }
  // Allows 30 seconds, since a real connection and a request thread are involved, and reports a
  // failure when that runs out.
  void WaitForReplies() {
    EXPECT_TRUE(QTest::qWaitFor([this] { return !Form->fManageCon_VoucherSearch && !Form->fManageCon_ItemSearch; }, 30000));
  }
  // Points the user's configuration directory into the test's home folder, where SetUp writes
  // User.dat. It can use Home in its initializer because base class members are built first.
  ScopedEnv Config{"XDG_CONFIG_HOME", Home.Path("config").toUtf8()};
  testsupport::TestCertificates Certificates;
  // Declared after Certificates, so it is destroyed before them.
  std::unique_ptr<testsupport::FakeServerMethodPeer> Peer;
};

TEST_F(LoyaltyCloudSessionTest, TheClientsCloudTransactionsArriveInTheGrid) {
  Peer->Reply("ClientTransactions",
              {"2 transactions", QJsonArray{QJsonObject{{"INVDESCRIPTION", "Rooibos Tea"}, {"TOTAL", "42.50"}},
                                            QJsonObject{{"INVDESCRIPTION", "Rusks"}, {"TOTAL", "30.00"}}}});
  Open();
  // Sets the GUID by hand and starts the transaction search directly, which leaves the voucher
  // search out of this test.
  Form->gClient_GUID = "{CLOUD-1}";
  Form->EDTCELL->setText("0825550000");
  ASSERT_TRUE(Form->SearchVoskTransactions());
  EXPECT_TRUE(Form->fManageCon_ItemSearch);
  WaitForReplies();
  EXPECT_EQ(Items(), (QStringList{"Rooibos Tea", "Rusks"}));
  const auto calls = Peer->CallsOf("ClientTransactions");
  ASSERT_EQ(calls.size(), 1);
  EXPECT_EQ(calls[0].User, "ann@example.com");
  // pClientGUID, pClientName, pClientCell, pClientEmail, pProviderID, pWHID
  EXPECT_EQ(calls[0].Sent, (QJsonArray{"{CLOUD-1}", "", "", "", 77, ""}));
}

TEST_F(LoyaltyCloudSessionTest, TheCloudSearchFindsAClientThroughTheCloud) {
  QJsonObject found{{"response", "success"}, {"client_found", "true"}};
  // Gives the remaining keys of the reply an empty value. This has to come before the assignments
  // below, as "client" is in the list and would otherwise be blanked again.
  for (const char* k : {"client", "email", "cell", "idnumber", "phaddress", "building", "city", "phcode",
                        "info_spent", "info_accbalance", "info_voucher", "totalspend", "accountbalance",
                        "vouchercount", "vouchertotal", "amounttonextvoucher", "nextvouchervalue", "vouchervalue",
                        "clienttype", "pointofcontact"})
    found.insert(k, "");
  found["client"] = "Jo Client";
  found["client_guid"] = "{CLOUD-9}";
  found["info_client"] = "Jo Client, spent 1200.00";
  found["info_nextvoucher"] = "80.00 to the next voucher";
  found["vouchercountavailble"] = "0";
  found["lastvoucher"] = "1.2.2024";
  Peer->Reply("CheckClientVoucher", {found});
  // The found client's cloud transactions follow.
  Peer->Reply("ClientTransactions",
              {"1 transaction", QJsonArray{QJsonObject{{"INVDESCRIPTION", "Rooibos Tea"}, {"TOTAL", "42.50"}}}});
  Open();
  Search("0825550000");
  WaitForReplies();
  EXPECT_TRUE(Form->fFoundOnVosk);
  EXPECT_TRUE(Form->lb_Info->text().startsWith("Jo Client, spent 1200.00")) << Form->lb_Info->text().toStdString();
  EXPECT_TRUE(Form->lb_Info->text().contains("80.00 to the next voucher"));
  // The date is shown just as the cloud wrote it, without being reformatted.
  EXPECT_EQ(Form->lbVoucher->text(), "Last Loyalty discount: 1.2.2024");
  EXPECT_EQ(Form->gClient_GUID, "{CLOUD-9}");
  EXPECT_EQ(Items(), QStringList{"Rooibos Tea"});
  const auto calls = Peer->CallsOf("CheckClientVoucher");
  ASSERT_EQ(calls.size(), 1);
  // The search text travels inside a JSON text that is the call's first argument. The comparison
  // includes the space after the colon, so it also depends on how that text is laid out.
  EXPECT_TRUE(calls[0].Sent.at(0).toString().contains("\"param1\": \"0825550000\"")) << calls[0].Sent.at(0).toString().toStdString();
}

TEST_F(LoyaltyCloudSessionTest, ARefusedAccountIsShownAndTheSearchEnds) {
  // Changes the key the server requires, so the one SetUp stored in User.dat no longer fits.
  Peer->RequireAccount("ann@example.com", "another-key");
  Open();
  Form->gClient_GUID = "{CLOUD-1}";
  Dialogs->ExpectMessage("Unable to authenticate User");
  // True means that the request was started. The refusal arrives later, on the way through
  // WaitForReplies().
  ASSERT_TRUE(Form->SearchVoskTransactions());
  WaitForReplies();
  // The sign-in failed, so no method call reached the server.
  EXPECT_TRUE(Peer->Calls().isEmpty());
}

// ---- outside loyalty services ----

TEST_F(LoyaltyScreenTest, AnElectroLineBalanceOnACardSkipsTheClientSearch) {
  // The client carries the card that is searched for below, so a client search would find her.
  // That makes the unchanged fClientID proof that none ran.
  Client("Ann", "Bee", "0821234567", "", "77001");
  MainForm->fElectroniclineActive = true;
  QStringList asked;
  bool busy = false;
  TLoyaltyHooks::ElectroLine.Start = [&](const QString& n) {
    asked << n;
    busy = true;
    // Plays the service's answer: after 30 ms it reports a balance on the card and stops being
    // busy. The search polls Busy meanwhile, so this runs before Search() returns and while the
    // captured locals still exist.
    QTimer::singleShot(30, [&] {
      busy = false;
      if (frmCustomerLoyalty) frmCustomerLoyalty->gNotaVoucher = false;  // the card holds a balance
    });
  };
  TLoyaltyHooks::ElectroLine.Busy = [&] { return busy; };
  Open();
  Form->Do_EL_LoyaltyChecks = true;
  Search("77001");  // no cell number: a card
  EXPECT_EQ(asked, QStringList{"77001"});
  // The -1 is the value from before any client search; a search without a match would have left 0.
  EXPECT_EQ(Form->fClientID, -1);  // the client search did not run
}

TEST_F(LoyaltyScreenTest, AWindowFreedWhileWaitingForAServiceEndsTheSearchQuietly) {
  MainForm->fVetroLoyaltyActive = true;
  bool busy = false;
  TLoyaltyHooks::Vetro.Start = [&](const QString&) {
    busy = true;
    // Frees the window from inside its own wait. Form is reset before busy drops, so by the time
    // the wait ends the window is already gone.
    QTimer::singleShot(20, [this, &busy] {
      Form.reset();
      busy = false;
    });
  };
  TLoyaltyHooks::Vetro.Busy = [&] { return busy; };
  Client("Ann", "Bee", "0821234567");
  Open();
  Form->Do_Vetro_LoyaltyChecks = true;
  // Form turns null during the call, so the call is made through a plain pointer. Once the wait
  // ends, DoClientSearch() may touch no member any more and must just return false.
  TfrmCustomerLoyalty* raw = Form.get();
  raw->EDTCELL->setText("0821234567");
  EXPECT_FALSE(raw->DoClientSearch());
  EXPECT_EQ(Form, nullptr);
}

}  // namespace
