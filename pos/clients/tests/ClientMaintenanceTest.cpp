// The accounts screen's changes to client records on a real store: delete and its refusals, merge (also
// with a failure in its middle, and through the server), account status and type, letter case, price
// category, and enrolling a client's fingers through a stand-in of the enrolment program.
#include <QtCore/QFile>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableView>
#include <gtest/gtest.h>

#include "platform/Exception.h"
#include "pos/analysis/CatagorieU.h"
#include "pos/clients/ClientMaintenance.h"
#include "pos/clients/tests/LedgerScreenFixture.h"
#include "pos/core/MainUnit.h"
#include "testsupport/ScopedEnv.h"

using namespace clients;
using namespace clienttest;

namespace {

// Three clients and a user who holds the ledger right are the common start of these tests. The
// helpers read the result from two sides: Value and Count ask the store, while Listed and Status
// ask the form's models. A change can so be checked both as saved and as shown.
class ClientMaintenanceTest : public LedgerScreenTest {
protected:
  // The base set-up comes first since it provides the store that the statements below write to.
  // Client 1 has only a company and clients 2 and 3 only personal names, so messages show both
  // ways of naming a client.
  void SetUp() override {
    LedgerScreenTest::SetUp();
    // Casey may change the ledger (right 63).
    ExecSql(Sql(), "insert into ACCESS (USERID, ACCESSNUMBER) values (?, 63)", {entrytest::kCasey});
    Client({.id = 1, .company = "ACME"});
    Client({.id = 2, .first = "Bob", .last = "Stone"});
    Client({.id = 3, .first = "Cara", .last = "Dune"});
    Commit();
  }
  // Returns the first column of the first row. No row gives an invalid QVariant, which reads as 0
  // or as an empty text after conversion.
  QVariant Value(const QString& sql, const QVariantList& params = {}) {
    QSqlQuery q = ExecSql(Sql(), sql, params);
    return q.next() ? q.value(0) : QVariant();
  }
  // A table name cannot be a bound parameter, so it is put into the statement text, while the id
  // is bound. The table must have a CLIENTID column.
  int Count(const char* table, int cid) {
    return Value(QStringLiteral("select count(*) from %1 where CLIENTID = ?").arg(table), {cid}).toInt();
  }
  // Goes through the filter model and so returns only clients the current search lets through. Row
  // numbers of the filter and of the source differ, so each index is mapped back before its
  // CLIENTID is read. The ids are sorted to make the result independent of the grid's order.
  QList<int> Listed() const {
    QList<int> ids;
    for (int r = 0; r < Form->ClientFilter.rowCount(); ++r)
      ids << Form->Clients.Field(Form->ClientFilter.mapToSource(Form->ClientFilter.index(r, 0)).row(), "CLIENTID").toInt();
    std::sort(ids.begin(), ids.end());
    return ids;
  }
  // Reads the source model and not the filter, so a client that was loaded but is left out by the
  // search is still found.
  QString Status(int cid) {
    for (int r = 0; r < Form->Clients.rowCount(); ++r)
      if (Form->Clients.Field(r, "CLIENTID").toInt() == cid) return Form->Clients.Field(r, "STATUS");
    return "(not listed)";
  }
  // Marks `from` for the merge and double-clicks `into`, answering every question Yes.
  void Merge(int from, int into) {
    // A merge takes two steps: Merge1Click remembers the client that will go, and a double-click
    // on another row completes it. Expected dialogs are queued before each step because they are
    // answered while the call is running.
    Select(from);
    Dialogs->ExpectMessage("Would you like to merge", platform::mrYes).ExpectMessage("To complete the merge");
    Form->Merge1Click();
    Select(into);
    Dialogs->ExpectMessage("Merge ", platform::mrYes);
    Form->ClientGridDblClick();
  }
};

// Each of the first three clients has exactly one kind of link: a transaction, a payment, or a
// work-out row in FDETAIL. Each refusal is thus tied to its own check. Client 4 has only a bank
// row, which does not block the delete and is removed along with the client.
TEST_F(ClientMaintenanceTest, DeleteIsRefusedForAnyLinkedRowAndOtherwiseRemovesTheClientWhole) {
  Doc(100, 1, "10", "credit", "credit", On(2026, 3, 1));  // any status of a transaction counts
  Pay(200, 2, 0, "debit", "5", "0", "0", QDate(2026, 3, 2), "R1", false);
  ExecSql(Sql(), "insert into FDETAIL (ORDERNUMID, CLIENTID) values (1, 3)");
  Client({.id = 4, .first = "Free", .last = "Client"});
  ExecSql(Sql(), "insert into CLIENTBANK (BANKID, CLIENTID, BANKNAME) values (1, 4, 'Bank')");
  Commit();
  OpenScreen();
  Form->ViewAll1Click();
  const struct {
    int cid;
    const char* message;
  } refusals[] = {{1, "This client has an invoice linked to them and can not be deleted"},
                  {2, "This client has a payment linked to them and can not be deleted"},
                  {3, "The client is linked to a frame work out and can not be deleted."}};
  for (const auto& r : refusals) {
    SCOPED_TRACE(r.cid);
    Select(r.cid);
    Dialogs->ExpectMessage(r.message);
    Form->DeleteClient1Click();
    EXPECT_EQ(Count("CLIENTDETAILS", r.cid), 1);
  }
  // The link checks come before the log is written, so three refused deletes leave no log row.
  EXPECT_EQ(Value("select count(*) from E_REPORT where ERRORLOG starting with 'Delete client'").toInt(), 0);

  // The log row is written before the question, so a No leaves it too.
  Select(4);
  Dialogs->ExpectMessage("Delete Free from your system? All information for client will be lost!", platform::mrNo);
  Form->DeleteClient1Click();
  EXPECT_EQ(Count("CLIENTDETAILS", 4), 1);
  Commit();  // the log row was committed on the log's own connection
  EXPECT_EQ(Value("select ERP_OLDVALUE from E_REPORT where ERRORLOG = 'Delete client Free' and "
                  "ERP_METHOD = 'DeleteClient1Click'").toString(),
            "ClientID: 4");

  Select(4);
  Dialogs->ExpectMessage("Delete Free", platform::mrYes);
  Form->DeleteClient1Click();
  // The account and bank rows must go as well as the client's own record, or they would be left
  // pointing at an id that no longer exists.
  for (const char* t : {"CLIENTDETAILS", "CLIENTACCOUNTS", "CLIENTBANK"}) EXPECT_EQ(Count(t, 4), 0) << t;
  EXPECT_FALSE(Listed().contains(4));
  EXPECT_EQ(Dialogs->Pending(), 0u);
}

TEST_F(ClientMaintenanceTest, DeleteAndMergeAskForTheLedgerRight) {
  // Takes back the right that the set-up granted. AskUserCode answering false then means that
  // nobody else with the right gives a code either.
  ExecSql(Sql(), "delete from ACCESS where USERID = ? and ACCESSNUMBER = 63", {entrytest::kCasey});
  Commit();
  MainForm->AskUserCode = [](int) { return false; };
  OpenScreen();
  Select(2);
  // No dialog is expected for either call: both must stop before their first question. The merge
  // id of -1 means that no merge is pending.
  Form->DeleteClient1Click();
  Form->Merge1Click();
  EXPECT_EQ(Count("CLIENTDETAILS", 2), 1);
  EXPECT_EQ(Form->gClientMergeID, -1);
}

TEST_F(ClientMaintenanceTest, AMergeMovesTheLedgerAndHidesTheMergedClientUntilViewAll) {
  Doc(100, 2, "40", "closed", "debit", On(2026, 3, 1));
  Pay(200, 2, 0, "debit", "15", "0", "0", QDate(2026, 3, 2), "R1", false);
  Commit();
  OpenScreen();
  // Client 2 is emptied, not deleted. Its invoice and payment get client 1's id, and its record
  // stays with the type "Merged".
  Merge(2, 1);
  EXPECT_EQ(Value("select CLIENTID from CLIENTTRANS where OPENTABLEID = 100").toInt(), 1);
  EXPECT_EQ(Value("select CLIENTID from CLIENTPAYMENT where PAYMENTID = 200").toInt(), 1);
  EXPECT_EQ(Value("select CLIENTTYPE from CLIENTDETAILS where CLIENTID = 2").toString(), "Merged");
  // The log row keeps both names: ERP_METHOD holds the merged client and ERP_OLDVALUE the one it
  // went into.
  EXPECT_EQ(Value("select ERP_METHOD || '|' || ERP_OLDVALUE from E_REPORT where ERRORLOG = 'Client Merge'").toString(),
            "Bob Stone|ACME");
  EXPECT_EQ(Form->gClientMergeID, -1);
  Commit();

  // Client 2 is the only one called Stone, so an empty list shows that its "Hide" status keeps it
  // out of a normal search. ViewAll1Click then brings it back.
  Form->FindEdit->setText("Stone");
  EXPECT_EQ(Listed(), QList<int>{});
  Form->ViewAll1Click();
  EXPECT_TRUE(Listed().contains(2));
  EXPECT_EQ(Status(2), "Hide");
  EXPECT_EQ(Dialogs->Pending(), 0u);
}

TEST_F(ClientMaintenanceTest, AMergeIntoItselfIsRefusedAndANoKeepsItPending) {
  OpenScreen();
  Select(2);
  Dialogs->ExpectMessage("Would you like to merge \"Bob Stone\" into another?", platform::mrYes)
      .ExpectMessage("To complete the merge");
  Form->Merge1Click();
  Dialogs->ExpectMessage("can not be merged into itself");
  Form->ClientGridDblClick();
  // The rule is also kept below the screen: the merge function itself throws when both ids are the
  // same, whoever calls it.
  EXPECT_THROW(MergeClients(2, 2), platform::Exception);
  Select(3);
  Dialogs->ExpectMessage("Merge Bob Stone into Cara Dune?", platform::mrNo);
  Form->ClientGridDblClick();
  // After a No the first client stays marked, so the user can double-click another row without
  // starting again. The two checks below show that no part of the merge has been written.
  EXPECT_EQ(Form->gClientMergeID, 2);
  EXPECT_EQ(Value("select STATUS from CLIENTACCOUNTS where CLIENTID = 2").toString(), "Active");
  // coalesce makes a null type and an empty one read the same, as either means that the client was
  // not merged.
  EXPECT_EQ(Value("select coalesce(CLIENTTYPE, '') from CLIENTDETAILS where CLIENTID = 2").toString(), "");
}

// A failure in the merge's last statement leaves both clients as they were.
class MergeFailureTest : public ClientMaintenanceTest {
protected:
  void SetUp() override {
    ClientMaintenanceTest::SetUp();
    // The trigger lets every other update of CLIENTDETAILS through and stops only the one that
    // sets the type to 'Merged'. By then the ledger rows have already been moved inside the
    // transaction, so the test shows whether they are rolled back.
    ExecSql(Sql(), "create exception E_NO_MERGE 'merge stopped'");
    ExecSql(Sql(), "create trigger T_NO_MERGE for CLIENTDETAILS before update as begin "
                   "if (new.CLIENTTYPE = 'Merged') then exception E_NO_MERGE; end");
    // Firebird puts new schema objects into effect at commit, so the trigger is committed before
    // the ledger rows are added and the merge runs.
    Commit();
    Doc(100, 2, "40", "closed", "debit", On(2026, 3, 1));
    Pay(200, 2, 0, "debit", "15", "0", "0", QDate(2026, 3, 2), "R1", false);
    Commit();
  }
  // The steps of Merge are written out here so that only the last double-click stands inside
  // EXPECT_THROW. An exception from an earlier step would then fail the test and not pass as the
  // expected one.
  void Check() {
    OpenScreen();
    Select(2);
    Dialogs->ExpectMessage("Would you like to merge", platform::mrYes).ExpectMessage("To complete the merge");
    Form->Merge1Click();
    Select(1);
    Dialogs->ExpectMessage("Merge ", platform::mrYes);
    EXPECT_THROW(Form->ClientGridDblClick(), platform::Exception);
    EXPECT_EQ(Value("select CLIENTID from CLIENTTRANS where OPENTABLEID = 100").toInt(), 2);
    EXPECT_EQ(Value("select CLIENTID from CLIENTPAYMENT where PAYMENTID = 200").toInt(), 2);
    EXPECT_EQ(Value("select STATUS from CLIENTACCOUNTS where CLIENTID = 2").toString(), "Active");
    // The merge's log row must vanish with the rest of the transaction. This differs from the
    // delete, whose log row stays even when the user answers No.
    EXPECT_EQ(Value("select count(*) from E_REPORT where ERRORLOG = 'Client Merge'").toInt(), 0);
  }
};

TEST_F(MergeFailureTest, LeavesBothClientsAsTheyWere) { Check(); }

// Changes only how the store is reached. The same Check then shows that the rollback also holds
// over a server connection.
class MergeFailureThroughServerTest : public MergeFailureTest {
protected:
  bool ThroughServer() const override { return true; }
};

TEST_F(MergeFailureThroughServerTest, LeavesBothClientsAsTheyWere) { Check(); }

TEST_F(ClientMaintenanceTest, LetterCaseChangesOnlyAToZOfEveryClient) {
  // The texts are bound as parameters, so the apostrophe needs no doubling and the accented
  // letters arrive as they are.
  ExecSql(Sql(), "update CLIENTDETAILS set COMPANY = ?, FIRSTNAME = ?, LASTNAME = ? where CLIENTID = 1",
          {QString::fromUtf8("o'neil café, bar"), "o'neil", QString::fromUtf8("Zoë")});
  ExecSql(Sql(), "update CLIENTACCOUNTS set STATUS = 'Hide' where CLIENTID = 1");  // not listed, still changed
  Commit();
  OpenScreen();
  // The cases build on each other, as each one starts from what the last one left. "comp" changes
  // the company only and "name" both personal names. Accented letters stay as they are in both
  // directions: "Zoë" becomes "ZOë", then "zoë". Lowering does not bring back the capital Z.
  const struct {
    const char* what;
    bool upper;
    const char *company, *first, *last;
  } cases[] = {{"comp", true, "O'NEIL CAFé, BAR", "o'neil", "Zoë"},
               {"name", true, "O'NEIL CAFé, BAR", "O'NEIL", "ZOë"},
               {"comp", false, "o'neil café, bar", "O'NEIL", "ZOë"},
               {"name", false, "o'neil café, bar", "o'neil", "zoë"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(QString("%1 %2").arg(c.what).arg(c.upper).toStdString());
    Form->Set_Client_Case_Up(c.what, c.upper);
    QSqlQuery q = ExecSql(Sql(), "select COMPANY, FIRSTNAME, LASTNAME from CLIENTDETAILS where CLIENTID = 1");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QString::fromUtf8(c.company));
    EXPECT_EQ(q.value(1).toString(), QString::fromUtf8(c.first));
    EXPECT_EQ(q.value(2).toString(), QString::fromUtf8(c.last));
  }
  // Client 2 was never selected, yet "Stone" is now "stone": the change covers every client in the
  // table.
  EXPECT_EQ(Value("select LASTNAME from CLIENTDETAILS where CLIENTID = 2").toString(), "stone");
}

TEST_F(ClientMaintenanceTest, AccountTypeOfTheSelectedClientsAndTheLimitAsked) {
  Client({.id = 4, .first = "No", .last = "Account", .status = ""});
  Commit();
  OpenScreen();
  Form->ViewAll1Click();
  // COD on three clients, one without an account row.
  Form->ClientGrid->clearSelection();
  for (const int cid : {2, 3, 4}) {
    for (int r = 0; r < Form->ClientFilter.rowCount(); ++r) {
      const QModelIndex i = Form->ClientFilter.index(r, 0);
      // The id is read from the source row, but the selection needs the filter's index, since that
      // is the model the grid shows. Select without Clear adds the row to those already chosen.
      if (Form->Clients.Field(Form->ClientFilter.mapToSource(i).row(), "CLIENTID").toInt() == cid)
        Form->ClientGrid->selectionModel()->select(i, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
  }
  // One question covers the whole selection. Client 4 has no account row and is reported on its
  // own, while clients 2 and 3 are still changed.
  Dialogs->ExpectMessage("Set the selected clients Account type to: COD?", platform::mrYes).ExpectMessage("Client Not Found!");
  Form->COD1Click();
  // Setting COD also puts the credit limit to 0, so both columns are part of the condition. Client
  // 1 was not selected and keeps its type.
  EXPECT_EQ(Value("select count(*) from CLIENTACCOUNTS where ACCOUNTTYPE = 'COD' and CREDITLIMIT = 0").toInt(), 2);
  EXPECT_EQ(Value("select ACCOUNTTYPE from CLIENTACCOUNTS where CLIENTID = 1").toString(), "Account");
  EXPECT_EQ(Dialogs->Messages().filter("Client Not Found!").size(), 1);

  // The limit: blank, 0 and -5 do nothing; letters are refused; a number sets ACCOUNT with it.
  Form->ClientGrid->clearSelection();
  Select(2);
  Form->ClientGrid->selectionModel()->select(Form->ClientGrid->currentIndex(),
                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
  // Only the input is expected here. A question or message after a blank, 0 or -5 would be an
  // unexpected dialog.
  for (const char* nothing : {"", "0", "-5"}) {
    Dialogs->ExpectInput("Account Credit Limit", QString(nothing));
    Form->Account1Click();
  }
  // nullopt stands for a cancelled input, as opposed to the blank text above, which was confirmed.
  Dialogs->ExpectInput("Account Credit Limit", std::nullopt);
  Form->Account1Click();
  Dialogs->ExpectInput("Account Credit Limit", QString("lots")).ExpectMessage("Enter currency value for Credit Limit");
  Form->Account1Click();
  // After five attempts without a usable limit the type is still the COD set earlier.
  EXPECT_EQ(Value("select ACCOUNTTYPE from CLIENTACCOUNTS where CLIENTID = 2").toString(), "COD");
  Dialogs->ExpectInput("Account Credit Limit", QString("7500")).ExpectMessage("Account type to: ACCOUNT?", platform::mrYes);
  Form->Account1Click();
  // The cast to integer removes the decimals, so type and limit can be compared as one text.
  EXPECT_EQ(Value("select ACCOUNTTYPE || ' ' || cast(CREDITLIMIT as integer) from CLIENTACCOUNTS where CLIENTID = 2")
                .toString(),
            "ACCOUNT 7500");

  // Nothing selected: told how to select.
  Form->ClientGrid->clearSelection();
  Dialogs->ExpectMessage("Select one or more clients.");
  Form->COD1Click();
  EXPECT_EQ(Dialogs->Pending(), 0u);
}

TEST_F(ClientMaintenanceTest, PriceCategoryOfEveryClientAndTheAccountStatus) {
  Client({.id = 4, .first = "Hidden", .last = "One", .status = "hide"});
  Client({.id = 5, .first = "No", .last = "Account", .status = ""});
  Commit();
  OpenScreen();
  Form->FindEdit->setText("Stone");  // the search lists one client; every client changes
  Dialogs->ExpectMessage("Update price category for all clients?", platform::mrYes);
  Form->Set_Price_Category(3);
  // All five clients change, among them the hidden client 4, client 5 without an account and those
  // outside the search for "Stone".
  EXPECT_EQ(Value("select count(*) from CLIENTDETAILS where PRICECAT = 3").toInt(), 5);
  Dialogs->ExpectMessage("Update price category for all clients?", platform::mrNo);
  Form->Set_Price_Category(1);
  // The No was given to a change to category 1, so all five must still be in category 3.
  EXPECT_EQ(Value("select count(*) from CLIENTDETAILS where PRICECAT = 3").toInt(), 5);

  Form->ViewAll1Click();
  Select(3);
  Dialogs->ExpectMessage("Closed account now!", platform::mrYes);
  Form->DisableAccount1Click();
  EXPECT_EQ(Value("select STATUS from CLIENTACCOUNTS where CLIENTID = 3").toString(), "Closed");
  Select(3);
  Dialogs->ExpectMessage("Active account now!", platform::mrYes);
  Form->ActivateAccount1Click();
  EXPECT_EQ(Value("select STATUS from CLIENTACCOUNTS where CLIENTID = 3").toString(), "Active");
  Select(5);
  // The missing account is noticed only after the user has agreed, so the question comes first and
  // the message second.
  Dialogs->ExpectMessage("Closed account now!", platform::mrYes).ExpectMessage("Account details for client was not found!");
  Form->DisableAccount1Click();
  EXPECT_EQ(Dialogs->Pending(), 0u);
}

TEST_F(ClientMaintenanceTest, TheCloudInvoiceSaysItIsNotAvailableAndTheCategoryFormChoosesTheAccount) {
  Doc(100, 1, "40", "closed", "debit", On(2026, 3, 10));
  Pay(200, 1, 901, "debit", "15", "0", "0", QDate(2026, 3, 10), "R1");
  // The 901 here is the number of a ledger account, while the payment's 901 is a cash-book row.
  // The two only happen to be equal.
  ExecSql(Sql(), "insert into EXPENSECAT (EXPENSECATID, EXPENSECAT, EXPTYPE) values (901, 'SALES', 'CASH FLOW')");
  Commit();
  OpenScreen();
  Select(1);
  Form->Button3Click();
  ASSERT_EQ(Form->Trans.rowCount(), 1);
  ASSERT_EQ(Form->Payments.rowCount(), 1);
  Dialogs->ExpectMessage("Delete vosk invoice?", platform::mrNo);
  Form->DeleteVoskInvoice1Click();
  // A Yes leads to nothing but the message: the invoice row is still in the grid afterwards.
  Dialogs->ExpectMessage("Delete vosk invoice?", platform::mrYes).ExpectMessage("\"Delete Vosk Invoice\" is not available");
  Form->DeleteVoskInvoice1Click();
  EXPECT_EQ(Form->Trans.rowCount(), 1);
  // The ledger-account list closed without a choice changes nothing.
  Dialogs->ExpectMessage("Select the Category and click the Close button", platform::mrOk)
      .ExpectModal("TCatagorieForm", [](platform::Form& shown) {
        // The maker string tells the shared form which list to offer, so it has to be set before
        // the form is shown.
        EXPECT_EQ(static_cast<TCatagorieForm&>(shown).MakerString, "ExpCategory");
        return platform::mrCancel;
      });
  Form->EditCategory1Click();
  EXPECT_EQ(Value("select EXPENSECATID from TRANSACT where TRANSACTID = 901").toInt(), 900);
  // An account chosen there is the payment's.
  Dialogs->ExpectMessage("Select the Category and click the Close button", platform::mrOk)
      .ExpectModal("TCatagorieForm", [](platform::Form& shown) {
        // The choice comes back in CatTransferName and not in the modal result. Both callbacks
        // return mrCancel, yet only this one changes the payment, from ledger account 900 to 901.
        static_cast<TCatagorieForm&>(shown).CatTransferName = "901";
        return platform::mrCancel;
      });
  Form->EditCategory1Click();
  EXPECT_EQ(Value("select EXPENSECATID from TRANSACT where TRANSACTID = 901").toInt(), 901);
  // The test stores nothing under 999, and the call reports that with false.
  EXPECT_FALSE(SetExpenseCategory(999, 901));
  EXPECT_EQ(Dialogs->Pending(), 0u);
}

// The enrolment program's stand-in: writes two templates, waits a little and reports with its token.
constexpr const char* kTouchprint = R"(#!/bin/sh
n=77
printf 'finger-%s' "$*" > "$QUELTO_ENROL_FOLDER/${n}_1.tmp"
printf 'second' > "$QUELTO_ENROL_FOLDER/${n}_2.tmp"
sleep 0.3
exec socat - "UNIX-CONNECT:$QUELTO_RECEIVER" <<EOF
{"sender": $$, "number": $n, "token": "$QUELTO_ENROL_TOKEN"}
EOF
)";

TEST_F(ClientMaintenanceTest, FingersAreStoredForTheClientTheEnrolmentWasStartedFor) {
  OpenScreen();
  Select(2);
  // Without the program, its absence is what is said, whatever the setting.
  MainForm->Use_Client_FingerPrint = false;
  Dialogs->ExpectMessage("Enrollment application was not found. Use patchrun to resolve this issue");
  Form->EnrolClientFingerprint1Click();
  // The program's presence is checked before the option: while the file was missing the first
  // message came up, and with the file in place the message about the option does.
  QFile script(Form->TouchprintProgram());
  ASSERT_TRUE(script.open(QIODevice::WriteOnly));
  script.write(kTouchprint);
  // Closing writes out the buffered text and releases the file, since a file still open for
  // writing cannot be executed on Linux. The owner's execute permission is needed for the start.
  script.close();
  script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  Dialogs->ExpectMessage("Use program options to activate Biometric Finger Enrollment");
  Form->EnrolClientFingerprint1Click();

  MainForm->Use_Client_FingerPrint = true;
  Form->EnrolClientFingerprint1Click();
  EXPECT_TRUE(Form->fEnrollFinger);
  Select(3);  // another client is selected when the program reports
  const auto fingers = [&](int cid) {
    return Value("select count(*) from USER_FINGER where UF_USERID = ? and UF_TYPE = 'client'", {cid}).toInt();
  };
  // Waits at most 300 times 10 ms, about 3 seconds, against the script's pause of 0.3. qWait keeps
  // the event loop running, which lets the form receive the report; a plain sleep would block it.
  for (int i = 0; i < 300 && fingers(2) < 2; ++i) QTest::qWait(10);
  EXPECT_EQ(fingers(2), 2);
  EXPECT_EQ(fingers(3), 0);
  // The script writes its arguments into the first template, so this text also shows that the
  // program was started with the name of client 2. The 1 in the file name became the finger id.
  EXPECT_EQ(Value("select UF_TEMPLATE from USER_FINGER where UF_USERID = 2 and UF_FINGER_ID = 1").toByteArray(),
            "finger-Bob Stone");
  // The flag is up only while an enrolment is running and drops once the fingers are stored.
  EXPECT_FALSE(Form->fEnrollFinger);
  EXPECT_EQ(Dialogs->Pending(), 0u);
}

}  // namespace
