// The transactions list's client documents and staff pages on a real store database: a client's
// documents, quotes and lay-bys of a period, deleting a quote, taking a client payment, and the staff
// views, the waiter's report with its clock-out and the totals per waiter.
#include <QtSql/QSqlQuery>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/Report.h"
#include "pos/core/DataModuleBase.h"
#include "pos/documents/ReOpenTableU.h"
#include "pos/documents/ReOpenTableUClientDocs.h"
#include "pos/documents/ReOpenTableUStaff.h"
#include "pos/entry/PriceResolution.h"
#include "pos/entry/tests/EntryFixture.h"
#include "pos/sales/InPutKey3.h"
#include "pos/settings/SelectDateU.h"
#include "pos/tender/SaleDocuments.h"
#include "pos/tender/TenderForm.h"
#include "testsupport/LayoutCheck.h"

namespace {

using entrytest::kCasey;
using entrytest::kSam;
using platform::mrOk;
using platform::mrYes;
using tender::TSaleDocumentHooks;

// Drives the client documents page and the staff page of the transactions list by clicking their
// buttons, then checks the grids, the labels, the stored rows and the captured report texts. SetUp
// seeds two clients, one payment and one product and signs in kSam. A test inserts its documents
// with Header, then calls OpenList, which commits them and builds the list, and then Docs or a
// button for the page it wants. Dialogs open inside a click, so each expected answer is queued
// before the click that needs it. The client picker is replaced by a hook that writes the client
// into the sale.
class ListPagesTest : public entrytest::EntryTest {
protected:
  void SetUp() override {
    EntryTest::SetUp();
    // Only kSam is given these two rights here. Tests that sign in as kCasey rely on that to bring
    // up the User Code prompt.
    for (int right : {56, 80}) ExecSql(Sql(), "insert into ACCESS (USERID, ACCESSNUMBER) values (?, ?)", {kSam, right});
    // Price category 6 is what the payment test later expects to read back as "Cost".
    ExecSql(Sql(), "insert into CLIENTDETAILS (CLIENTID, COMPANY, FIRSTNAME, LASTNAME, PRICECAT) values (501, 'Acme', 'Ann', 'Bee', 6)");
    ExecSql(Sql(), "insert into CLIENTDETAILS (CLIENTID, COMPANY, FIRSTNAME, LASTNAME) values (502, '', 'Hid', 'Den')");
    // The status 'Hide' makes 502 a client that exists in the table but that a lookup must not
    // return.
    ExecSql(Sql(), "insert into CLIENTACCOUNTS (ACCOUNTID, CLIENTID, STATUS) values (-1, 502, 'Hide')");
    // This is the one payment of client 501, so the payments grid is expected to hold exactly one
    // row with the reference EFT 1.
    ExecSql(Sql(), "insert into CLIENTPAYMENT (PAYMENTID, CLIENTID, AMOUNT, DATERECEIVED, REFERENCE, REASON) values "
                   "(-1, 501, 50, '2026-12-01', 'EFT 1', 'Payment')");
    Product({.id = 1, .name = "Bread", .retail = "18.9900"});
    MainForm->CommitWork();
    InstallReopenPages();
    ASSERT_TRUE(CreateApplicationDataModules(Modules));
    SignIn(kSam);
    // Report text is collected in memory in place of a preview window or a printer, so a test can
    // count the reports and search their words.
    TSaleDocumentHooks::Preview = [this](const platform::PreparedReport& p) { Previewed << p.Text(); };
    TSaleDocumentHooks::Print = [this](const platform::PreparedReport& p, const QString&, int, const QString&) {
      Printed << p.Text();
    };
  }
  void TearDown() override {
    // The hooks are static and outlive the test. The two report hooks capture this fixture, so one
    // left in place would write into a destroyed object in a later test.
    TReopenHooks::ShowClientDocuments = nullptr;
    TReopenHooks::ShowStaffTransactions = nullptr;
    TReopenHooks::ShowClientPicker = nullptr;
    TSaleDocumentHooks::Reset();
    // The list was built on the cash form of the base fixture, so it has to go before the base
    // tears down.
    List.reset();
    EntryTest::TearDown();
  }
  // Inserts one document header and returns its id. The state goes into COMMENT, and a client of 0
  // leaves the document without a client link. The stamp is pasted into the statement as SQL text,
  // so it must be an expression such as current_timestamp or a cast, not a plain date. The VAT is
  // fixed at 1.30 whatever the total.
  int Header(const QString& state, int client = 0, const QString& stamp = "current_timestamp", int user = kSam,
             const char* total = "10.0000", const char* table = "OPENTABLETEMP") {
    QSqlQuery q = ExecSql(Sql(),
                          QString("insert into %1 (OPENTABLEID, USERID, COMMENT, TABLENUMBER, TOTAL, TABLEVAT, "
                                  "OPENTABLEDATE, OPENTABLETIME, INVDATESTAMP, CREGNAMEID, PATRON) values "
                                  "(?, ?, ?, 'T1', ?, 1.3, current_date, current_time, %2, 1, 2) "
                                  "returning OPENTABLEID")
                              .arg(table, stamp),
                          {QString(table) == "OPENTABEL" ? 900000 + ++fPermanent : -1, user, state, total});
    q.next();
    // The id is read back from the insert because the temporary table is given -1 for each row,
    // while rows in OPENTABEL get explicit ids from 900001 upwards.
    const int id = q.value(0).toInt();
    // The link row in CLIENTTRANS is what ties a document to its client; the header itself carries
    // no client id.
    if (client)
      ExecSql(Sql(), "insert into CLIENTTRANS (TRANSACTIONID, CLIENTID, OPENTABLEID, STATUS) values (-1, ?, ?, 'debit')",
              {client, id});
    return id;
  }
  // Commits the test's rows before the list is built, and lets pending events run so that the
  // window is laid out before the first click. A second call would replace the earlier list.
  TPickATableForm& OpenList() {
    MainForm->CommitWork();
    List = std::make_unique<TPickATableForm>(Cash.get());
    List->show();
    QApplication::processEvents();
    return *List;
  }
  // Opens the client documents page through the list's own buttons; a type other than "laybuy"
  // takes the quote button. The page is looked up as a child of the list, and a test may keep the
  // returned reference while it switches type.
  TClientDocumentsPage& Docs(const QString& type) {
    List->AdvGlowButton15->setVisible(true);
    (type == "laybuy" ? List->AdvGlowButton25 : List->AdvGlowButton15)->click();
    auto* page = List->findChild<TClientDocumentsPage*>();
    EXPECT_EQ(List->Pages->currentWidget(), page);
    return *page;
  }
  // Keeps the order of the page's documents, so comparing the result checks the sorting as well as
  // the selection.
  static QList<int> Ids(const TClientDocumentsPage& p) {
    QList<int> ids;
    for (const auto& d : p.Documents) ids << d.OpenTableID;
    return ids;
  }
  // Returns -1 when the query gives no row, which no expected count can match by accident.
  int Count(const QString& sql, const QVariantList& params = {}) {
    QSqlQuery q = ExecSql(Sql(), sql, params);
    return q.next() ? q.value(0).toInt() : -1;
  }
  std::unique_ptr<TPickATableForm> List;
  QStringList Previewed, Printed;
  int fPermanent = 0;
  TApplicationDataModules Modules;
};

// ---- client documents ----

TEST_F(ListPagesTest, FindClientListsEveryDocumentOfTheClientInBothTablesWithItsAccount) {
  // The states are mixed on purpose: a client search shows them all, although the page was opened
  // through the quote button, whose date search is limited to certain states.
  const int open = Header("open", 501), quote = Header("quote", 501), closed = Header("closed", 501);
  const int old = Header("closed", 501, "current_timestamp", kSam, "20.0000", "OPENTABEL");
  Header("quote");  // no client
  OpenList();
  TClientDocumentsPage& page = Docs("quote");
  // Takes the place of the picker dialog: it puts the chosen client's id into the sale and answers
  // OK. The page has to load the name and the rest by itself.
  TReopenHooks::ShowClientPicker = [](TCashForm& cash, const RClientPickRequest&) {
    cash.gClientDetails.ClientID = 501;
    return int(mrOk);
  };
  page.AdvGlowButton32->click();
  // The page lists the highest id first, across both tables, so the expected ids are sorted the
  // same way.
  QList<int> expected{open, quote, closed, old};
  std::sort(expected.begin(), expected.end(), std::greater<int>());
  EXPECT_EQ(Ids(page), expected);
  // The company was stored as 'Acme'; the page and the sale both show it in capitals.
  EXPECT_EQ(page.lbClientName->text(), "ACME");
  EXPECT_EQ(Cash->gClientDetails.Client_Name, "ACME");
  EXPECT_TRUE(page.lbAccBalance->text().startsWith("Total Spend: ")) << page.lbAccBalance->text().toStdString();
  EXPECT_EQ(page.DBGrid5->rowCount(), 1);
  EXPECT_EQ(page.DBGrid5->item(0, 2)->text(), "EFT 1");
  // The quote's row is found through the sorted ids, because its position depends on them. Its
  // background must be yellow.
  EXPECT_EQ(page.DBGrid2->item(expected.indexOf(quote), 0)->background().color(), QColor("#FFFF00"));
}

// Runs the same one-day search under the quote button and under the lay-by button. Both days are
// given as midnight, so a search that used the times would cover a single instant and find none of
// these documents.
TEST_F(ListPagesTest, DateSearchKeepsTheStatesOfTheButtonAndWholeDays) {
  const QDate today = platform::Clock::Date();
  const int quote = Header("quote", 501), pfinv = Header("pfinv"), laybuy = Header("laybuy", 501);
  // Stamped in the last second of today, this quote is found only if the end date counts as a
  // whole day.
  const int lateQuote = Header("quote", 0, "cast('" + today.toString("yyyy-MM-dd") + " 23:59:59' as timestamp)");
  // Two rows that must stay out: a quote from three days ago fails on the date, and the open sale
  // below fails on its state.
  Header("quote", 0, "cast('" + today.addDays(-3).toString("yyyy-MM-dd") + " 12:00:00' as timestamp)");
  Header("open");
  OpenList();
  // The dialog's answer has to be queued first, since the click on the search button does not
  // return until the dialog has closed.
  const auto search = [&](TClientDocumentsPage& page) {
    Dialogs->ExpectModal("TSelectDateForm", [today](platform::Form& f) {
      auto& d = static_cast<TSelectDateForm&>(f);
      d.StartDate = QDateTime(today, QTime(0, 0));
      d.EndDate = QDateTime(today, QTime(0, 0));  // one day, its time ignored
      return int(mrOk);
    });
    page.AdvGlowButton20->click();
  };
  TClientDocumentsPage& quotes = Docs("quote");
  // The list keeps the states of the button as ready SQL text, and the quote button covers 'pfinv'
  // as well as 'quote'.
  EXPECT_EQ(List->lSearchType, " ('pfinv','quote') ");
  search(quotes);
  // The ids come in descending order: the late quote was inserted last, after the pro forma row in
  // state 'pfinv' and the first quote. The lay-by of the same day is missing because of its state.
  EXPECT_EQ(Ids(quotes), (QList<int>{lateQuote, pfinv, quote}));
  EXPECT_TRUE(quotes.lbClientName->text().startsWith("Search for date "));
  // Switching to lay-bys changes the states behind the page already held in quotes, so the same
  // reference is searched again.
  Docs("laybuy");
  search(quotes);
  EXPECT_EQ(Ids(quotes), QList<int>{laybuy});
  // A hidden client's row updates the account line only.
  const int hidden = Header("laybuy", 502);
  // The row of client 502 was added after the last search, so the grid needs another one before
  // that row can be selected.
  search(quotes);
  quotes.DBGrid2->setCurrentCell(int(Ids(quotes).indexOf(hidden)), 0);
  // Selecting the cell only sets the current row; the handler is called directly to act on it as a
  // click would.
  quotes.DBGrid2CellClick();
  EXPECT_TRUE(quotes.lbClientName->text().startsWith("Search for date "));
  // A hidden client must not become the client of the sale.
  EXPECT_NE(Cash->gClientDetails.ClientID, 502);
  // A typed state can never become statement text.
  EXPECT_TRUE(clientdocs::PeriodDocuments(Sql(), today, today, {"quote') or ('1'='1"}).isEmpty());
}

// Tries the delete four times: on a closed sale, with the question declined, by a user without the
// right, and at last by kSam. The first three must leave the rows alone, and the fourth must
// remove the header, the lines and the client link together.
TEST_F(ListPagesTest, DeleteQuoteAsksAndNeedsTheRightAndTakesLinesAndLinksAlong) {
  Cash->New_T(true, "Q1");
  // Adding a real product gives the quote a sold line and a link to it, so the test can see
  // whether the delete takes them along.
  Scan(1);
  ASSERT_TRUE(Cash->addProduct(true, false));
  const int quote = Cash->opentable_ID_Var;
  // The sale is turned into a quote by setting its state directly. The link to client 501 is added
  // next, so that the client search finds it.
  ExecSql(Sql(), "update OPENTABLETEMP set COMMENT = 'quote' where OPENTABLEID = ?", {quote});
  ExecSql(Sql(), "insert into CLIENTTRANS (TRANSACTIONID, CLIENTID, OPENTABLEID, STATUS) values (-1, 501, ?, 'debit')", {quote});
  const int closed = Header("closed", 501);
  // The quote's id was saved above because the till now moves on to another sale.
  Cash->New_T(true, "Q2");
  OpenList();
  TClientDocumentsPage& page = Docs("quote");
  TReopenHooks::ShowClientPicker = [](TCashForm& cash, const RClientPickRequest&) {
    cash.gClientDetails.ClientID = 501;
    return int(mrOk);
  };
  page.AdvGlowButton32->click();
  // The closed sale was inserted after the quote and so has the higher id. The tests below rely on
  // this order: row 0 is the closed sale and row 1 the quote.
  ASSERT_EQ(Ids(page), (QList<int>{closed, quote}));
  // A closed sale is no quote: nothing goes.
  page.DBGrid2->setCurrentCell(0, 0);
  // The question comes before the check of the state, so even a closed sale is asked about first
  // and refused only after the yes.
  Dialogs->ExpectMessage("Delete quote " + QString::number(closed), mrYes);
  Dialogs->ExpectMessage("is not a quote");
  page.AdvGlowButton22->click();
  EXPECT_EQ(Count("select count(*) from OPENTABLETEMP where OPENTABLEID = ?", {closed}), 1);
  // Declined, then refused for Casey.
  page.DBGrid2->setCurrentCell(1, 0);
  Dialogs->ExpectMessage("Delete quote", platform::mrNo);
  page.AdvGlowButton22->click();
  SignIn(kCasey);
  // The right is checked after the question too. Casey says yes, is asked for a user code, and
  // gives none, which ends the attempt.
  Dialogs->ExpectMessage("Delete quote", mrYes);
  Dialogs->ExpectInput("User Code", std::nullopt);
  page.AdvGlowButton22->click();
  // The line link is still there after both the declined and the refused attempt.
  EXPECT_EQ(Count("select count(*) from SOLDLINKSTEMP where OPENTABLEID = ?", {quote}), 1);
  SignIn(kSam);
  Dialogs->ExpectMessage("Delete quote", mrYes);
  page.AdvGlowButton22->click();
  EXPECT_EQ(Ids(page), QList<int>{closed});
  for (const char* table : {"OPENTABLETEMP", "SOLDLINKSTEMP", "CLIENTTRANS"})
    EXPECT_EQ(Count(QString("select count(*) from %1 where OPENTABLEID = ?").arg(table), {quote}), 0) << table;
  // A sold line holds no document id that could be checked here, so a line left behind shows up as
  // one without any link.
  EXPECT_EQ(Count("select count(*) from PRODUCTSSOLDTEMP s where not exists (select 1 from SOLDLINKSTEMP l where "
                  "l.PRODUCTSSOLDID = s.PRODUCTSSOLDID)"),
            0);
  // The log gets one entry for the one delete that went through, with the quote's id as the new
  // value; the three failed attempts add none of this kind.
  EXPECT_EQ(Count("select count(*) from E_REPORT where ERP_METHOD = 'Delete Quote' and ERP_NEWVALUE = ?",
                  {QString::number(quote)}),
            1);
}

// Makes the database itself refuse the delete of the header and checks that the lines and the
// client link, which belong to the same delete, are still there afterwards.
TEST_F(ListPagesTest, ARefusedQuoteDeleteChangesNothingAndIsLoggedAsFailed) {
  Cash->New_T(true, "Q1");
  Scan(1);
  ASSERT_TRUE(Cash->addProduct(true, false));
  // Quote 2003, with its line and client link.
  for (const char* table : {"OPENTABLETEMP", "SOLDLINKSTEMP"})
    ExecSql(Sql(), QString("update %1 set OPENTABLEID = 2003 where OPENTABLEID = ?").arg(table), {Cash->opentable_ID_Var});
  // The sale was given the fixed id 2003 so that the trigger, the expected messages and the log
  // entries can name it.
  ExecSql(Sql(), "update OPENTABLETEMP set COMMENT = 'quote' where OPENTABLEID = 2003");
  ExecSql(Sql(), "insert into CLIENTTRANS (TRANSACTIONID, CLIENTID, OPENTABLEID, STATUS) values (-1, 501, 2003, 'debit')");
  // The till's current sale was renumbered above, so its old id no longer exists and is cleared.
  Cash->opentable_ID_Var = 0;
  ExecSql(Sql(), "create exception E_KEEP_QUOTE 'quote 2003 is kept'");
  // The exception is committed by itself, because the trigger created next refers to it by name.
  MainForm->CommitWork();
  // Only the header of quote 2003 is protected. Its lines and its link could still be deleted,
  // which is how a half-finished delete would show.
  ExecSql(Sql(), "create trigger T_KEEP_QUOTE for OPENTABLETEMP before delete as begin "
                 "if (old.OPENTABLEID = 2003) then exception E_KEEP_QUOTE; end");
  MainForm->CommitWork();
  // Counts the quote's rows in the three tables, then all sold lines, so that one comparison shows
  // any loss.
  const auto rows = [&] {
    QList<int> n;
    for (const char* table : {"OPENTABLETEMP", "SOLDLINKSTEMP", "CLIENTTRANS"})
      n << Count(QString("select count(*) from %1 where OPENTABLEID = 2003").arg(table));
    n << Count("select count(*) from PRODUCTSSOLDTEMP");
    return n;
  };
  const QList<int> before = rows();
  // Makes sure there is something to lose; with no rows at all, an unchanged count would prove
  // nothing.
  ASSERT_EQ(before.mid(0, 3), (QList<int>{1, 1, 1}));

  OpenList();
  TClientDocumentsPage& page = Docs("quote");
  TReopenHooks::ShowClientPicker = [](TCashForm& cash, const RClientPickRequest&) {
    cash.gClientDetails.ClientID = 501;
    return int(mrOk);
  };
  page.AdvGlowButton32->click();
  ASSERT_EQ(Ids(page), QList<int>{2003});
  page.DBGrid2->setCurrentCell(0, 0);
  Dialogs->ExpectMessage("Delete quote 2003", mrYes);
  Dialogs->ExpectMessage("nothing was changed");
  page.AdvGlowButton22->click();

  EXPECT_EQ(rows(), before) << "the lines and the link stay with the header";
  EXPECT_EQ(Ids(page), QList<int>{2003});
  EXPECT_EQ(Count("select count(*) from E_REPORT where ERP_METHOD = 'Delete Quote' and ERP_NEWVALUE = '2003'"), 0)
      << "no trace of a delete that did not happen";
  // The entry that reports success must be missing as well as the one above, which carries the
  // quote's id.
  EXPECT_EQ(Count("select count(*) from E_REPORT where ERRORLOG starting with 'Deleted quote'"), 0);
  // The failure is logged once, and the entry ends with the database's own reason, recognised by
  // the text given to the exception above.
  EXPECT_EQ(Count("select count(*) from E_REPORT where ERP_METHOD = 'Delete Quote' and ERRORLOG starting with "
                  "'Delete of quote 2003 failed, nothing was changed: ' and ERRORLOG containing 'quote 2003 is kept'"),
            1);
}

TEST_F(ListPagesTest, PaymentsNeedAClientAndLayByesReopenThroughTheList) {
  OpenList();
  TClientDocumentsPage& page = Docs("laybuy");
  // An empty client record stands for a sale without a client. Both buttons must then refuse, each
  // with its own message.
  Cash->gClientDetails = RClientDetails();
  Dialogs->ExpectMessage("Please select a client");
  page.AdvGlowButton19->click();
  Dialogs->ExpectMessage("Search for a client first");
  page.AdvGlowButton17->click();
  // A client already on the sale is used as it is: the tender form takes the payment.
  Cash->gClientDetails.ClientID = 501;
  Cash->gClientDetails.Client_Name = "ACME";
  Cash->gClientDetails.Client_Status = "Active";
  // The form's contents are checked while it is open, then it is cancelled, so no payment is
  // taken.
  Dialogs->ExpectModal("TTenderForm", [](platform::Form& f) {
    const QString memo = static_cast<TTenderForm&>(f).DetailMemo->toPlainText();
    EXPECT_TRUE(memo.contains("Account Status: Active")) << memo.toStdString();
    return int(platform::mrCancel);
  });
  page.AdvGlowButton13->click();
  // The sale keeps this value after the tender form was cancelled.
  EXPECT_EQ(Cash->SaleState.Process_ClientPayment, 2);
  // Still only the seeded payment: cancelling added none.
  EXPECT_EQ(page.DBGrid5->rowCount(), 1);
  EXPECT_EQ(entry::PriceCatName(6), "Cost");
  EXPECT_EQ(entry::PriceCatName(7), "No Charge");
  // A category without a name gives "Not Set" and not an empty text.
  EXPECT_EQ(entry::PriceCatName(9), "Not Set");
  EXPECT_EQ(clientdocs::FindClient(Sql(), 501)->PriceCatDesc, "Cost");
  // Client 502 is in the table, but its account status hides it from the lookup.
  EXPECT_FALSE(clientdocs::FindClient(Sql(), 502).has_value());
}

// ---- staff transactions ----

TEST_F(ListPagesTest, StaffViewsListPaymentsCategoriesAndTotalsPerWaiter) {
  // Two closed sales by two waiters are the expected content of the views. The open sale of 99.00
  // below must appear in none of them.
  const int a = Header("closed", 0, "current_timestamp", kSam, "115.0000");
  const int b = Header("closed", 0, "current_timestamp", kCasey, "57.5000");
  Header("open", 0, "current_timestamp", kSam, "99.0000");
  ExecSql(Sql(), "insert into PAYMENTTEMP (PAYMENTID, OPENTABLEID, WAYOFPAYMENT, TOTAL) values (-1, ?, 'Cash', 115)", {a});
  ExecSql(Sql(), "insert into PAYMENTTEMP (PAYMENTID, OPENTABLEID, WAYOFPAYMENT, TOTAL) values (-1, ?, 'Credit Card', 57.5)", {b});
  OpenList();
  List->AdvGlowButton2->click();
  auto* page = List->findChild<TStaffTransactionsPage*>();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(List->Pages->currentWidget(), page);
  // No shift yet: the period stays today.
  EXPECT_EQ(page->lbDate->text(), "Period: " + platform::Clock::Date().toString("dd/MM/yyyy") + " to " +
                                      platform::Clock::Date().toString("dd/MM/yyyy"));
  page->AdvGlowButton7->click();
  // Without a waiter chosen, the view has one row for each closed sale, and the summary one for
  // each waiter.
  EXPECT_EQ(page->qWaiterDetail.RecordCount(), 2);
  EXPECT_EQ(page->qWaiterSummary.RecordCount(), 2);
  QStringList captions;
  for (const TColumn& c : page->DBGrid3->Columns) captions << c.Caption;
  EXPECT_TRUE(captions.contains("Table No")) << captions.join(", ").toStdString();
  // The waiter is picked by the user id stored with the entry, so the test does not depend on how
  // names are shown or sorted.
  page->NameBox->setCurrentIndex(page->NameBox->findData(kCasey));
  page->AdvGlowButton6->click();
  ASSERT_EQ(page->qWaiterDetail.RecordCount(), 1);
  EXPECT_EQ(page->qWaiterDetail.Value(0, page->qWaiterDetail.FieldIndex("OPENTABLEID")).toInt(), b);
  page->AdvGlowButton10->click();  // all staff again
  EXPECT_EQ(page->qWaiterDetail.RecordCount(), 2);
  page->AdvGlowButton24->click();
  ASSERT_EQ(Previewed.size(), 1);
  EXPECT_TRUE(Previewed[0].contains("Totals Per Waiter"));
  EXPECT_TRUE(Previewed[0].contains("113.70"));  // 115 less 1.30 VAT
  EXPECT_TRUE(Previewed[0].contains("Date _________________________"));
  // The button that filtered by waiter above now gives a second preview, because the totals are on
  // show. The summary still holds both waiters.
  page->AdvGlowButton6->click();
  EXPECT_EQ(Previewed.size(), 2);
  EXPECT_EQ(page->qWaiterSummary.RecordCount(), 2);
}

// Presses the report button four times: with no waiter chosen, with the clock-out declined, with
// it refused because of an open sale, and with it done. Only the last may print.
TEST_F(ListPagesTest, TheWaitersReportWaitsForAClockOutWhenItIsEnforced) {
  Reg.WriteBool("CReg", "WaitorForceClockOff", true);
  // The printer list is supplied by the test, and the thermal slip printer is set to a name in it,
  // so the report finds its printer on any machine.
  MainForm->InstalledPrinters = [] { return QStringList{"Slipper"}; };
  Reg.WriteString("Slip", "thermal", "Slipper");
  // This open sale of Casey's is what blocks the clock-out until it is closed further down.
  const int open = Header("open", 0, "current_timestamp", kCasey);
  OpenList();
  List->AdvGlowButton2->click();
  auto* page = List->findChild<TStaffTransactionsPage*>();
  Dialogs->ExpectMessage("Select a staff member in drop down");
  page->AdvGlowButton4->click();
  page->NameBox->setCurrentIndex(page->NameBox->findData(kCasey));
  // No to the clock-out: no report while clocked in.
  Dialogs->ExpectMessage("Please clock out before printing your report");
  Dialogs->ExpectMessage("Would you like to clock out now?", platform::mrNo);
  Dialogs->ExpectMessage("You still have open tables!");
  // After a no, the open sales are also shown in a form of their own; after a yes that is refused,
  // only the message appears.
  Dialogs->ExpectModal("TTheOpenTableForm", [](platform::Form&) { return int(platform::mrOk); });
  page->AdvGlowButton4->click();
  // Yes, but an open sale refuses the clock-out.
  Dialogs->ExpectMessage("Please clock out before printing your report");
  Dialogs->ExpectMessage("Would you like to clock out now?", mrYes);
  Dialogs->ExpectMessage("You still have open tables!");
  page->AdvGlowButton4->click();
  // The refused clock-out leaves Casey clocked in, and nothing has been printed so far.
  EXPECT_TRUE(ClockedIN(kCasey));
  EXPECT_TRUE(Printed.isEmpty());
  ExecSql(Sql(), "update OPENTABLETEMP set COMMENT = 'closed' where OPENTABLEID = ?", {open});
  MainForm->CommitWork();
  Dialogs->ExpectMessage("Please clock out before printing your report");
  Dialogs->ExpectMessage("Would you like to clock out now?", mrYes);
  page->AdvGlowButton4->click();
  EXPECT_FALSE(ClockedIN(kCasey));
  // One report in total, so none of the three earlier attempts printed late.
  ASSERT_EQ(Printed.size(), 1);
  EXPECT_TRUE(Printed[0].contains("Casey")) << Printed[0].toStdString();
}

// The period of the staff page begins where this till's last shift ended, yesterday at 18:30, and
// runs to the last millisecond of today.
TEST_F(ListPagesTest, UserTransactionsStartsAtTheEndOfThisTillsLastShift) {
  const QDateTime end(platform::Clock::Date().addDays(-1), QTime(18, 30));
  ExecSql(Sql(), "insert into FLOATINTILL (FLOATID, CREGNAMEID, ENDSHIFT) values (-1, ?, ?)", {MainForm->Read_CReg_ID(), end});
  // The next till's shift ended an hour later, at 19:30. Taking the latest end of any till would
  // pick this one.
  ExecSql(Sql(), "insert into FLOATINTILL (FLOATID, CREGNAMEID, ENDSHIFT) values (-1, ?, ?)",
          {MainForm->Read_CReg_ID() + 1, end.addSecs(3600)});
  OpenList();
  List->AdvGlowButton2->click();
  EXPECT_EQ(List->StartDate, end);
  EXPECT_EQ(List->EndDate, QDateTime(platform::Clock::Date(), QTime(23, 59, 59, 999)));
  SignIn(kCasey);
  // Goes back to the first page so that the refusal can be seen: without a user code, Casey must
  // stay there.
  List->Pages->setCurrentIndex(0);
  Dialogs->ExpectInput("User Code", std::nullopt);
  List->AdvGlowButton2->click();
  EXPECT_EQ(List->Pages->currentIndex(), 0);
}

// Fills both pages with rows first, so that the layout is measured with real contents, and then
// tries each page at the size of each till display.
TEST_F(ListPagesTest, BothPagesFitTheTillDisplays) {
  Header("quote", 501);
  Header("laybuy", 501);
  OpenList();
  TClientDocumentsPage& page = Docs("quote");
  TReopenHooks::ShowClientPicker = [](TCashForm& cash, const RClientPickRequest&) {
    cash.gClientDetails.ClientID = 501;
    return int(mrOk);
  };
  page.AdvGlowButton32->click();
  List->AdvGlowButton2->click();
  List->findChild<TStaffTransactionsPage*>()->AdvGlowButton7->click();
  for (QWidget* shown : std::initializer_list<QWidget*>{&page, List->findChild<TStaffTransactionsPage*>()}) {
    List->Pages->setCurrentWidget(shown);
    for (const QSize& size : testsupport::TillDisplays()) {
      const QRect area = testsupport::TillScreen(size)->availableGeometry();
      // The list is moved to the screen of that size and fills it except for a two-pixel border.
      // Events are run before measuring, so that the layout has taken the new size.
      List->setScreen(testsupport::TillScreen(size));
      List->setGeometry(area.adjusted(2, 2, -2, -2));
      QApplication::processEvents();
      EXPECT_TRUE(testsupport::Fits(*List)) << testsupport::SizeName(size).toStdString();
      if (size == QSize(1024, 768))
        testsupport::Screenshot(*List, shown == &page ? "ClientDocuments" : "StaffTransactions");
    }
  }
}

// The quote goes as one unit through the server as well.
class ListPagesServerTest : public ListPagesTest {
protected:
  // Repeats the fixture with data access through the server; the seeded data and the helpers stay
  // the same.
  bool ThroughServer() const override { return true; }
};

TEST_F(ListPagesServerTest, DeleteQuoteThroughTheServerLeavesNoLineBehind) {
  Cash->New_T(true, "Q1");
  Scan(1);
  ASSERT_TRUE(Cash->addProduct(true, false));
  const int quote = Cash->opentable_ID_Var;
  ExecSql(Sql(), "update OPENTABLETEMP set COMMENT = 'quote' where OPENTABLEID = ?", {quote});
  // Committed so that a delete working outside this transaction sees the sale as a quote.
  MainForm->CommitWork();
  EXPECT_TRUE(clientdocs::DeleteQuote(quote));
  // The second call finds no quote and must say so, not report success again.
  EXPECT_FALSE(clientdocs::DeleteQuote(quote));
  EXPECT_EQ(Count("select count(*) from SOLDLINKSTEMP where OPENTABLEID = ?", {quote}), 0);
  EXPECT_EQ(Count("select count(*) from OPENTABLETEMP where OPENTABLEID = ?", {quote}), 0);
}

}  // namespace
