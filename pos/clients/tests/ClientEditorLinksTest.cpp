// The client editor's links to another store and to the ZRA, through fakes of the store picker and the
// ZRA request.
#include <gtest/gtest.h>

#include <QtSql/QSqlQuery>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

#include "pos/cashup/CashOffice.h"
#include "pos/fiscal/InvoiceNotify.h"
#include "pos/orders/OrderSending.h"
#include "pos/promotions/SpecialSettingsU.h"
#include "pos/tender/SaleCompletion.h"
#include "pos/tender/SaleDocuments.h"
#include "testsupport/FakeZraService.h"
#include "testsupport/WaitFor.h"
#include "pos/clients/AddClientU.h"
#include "pos/clients/tests/ClientFixture.h"

namespace {

using clients::RBranchCustomer;
using clients::RZraOutcome;
using clients::TAddClientF;
using clients::TClientEditorLinks;

// Exercises the editor's buttons that reach beyond the store: linking a client to another store,
// and looking up or registering a customer with the ZRA. The fixture replaces two static hooks, so
// the picker returns the store a test has set, and a request is recorded and answered at once with
// a prepared outcome. One test installs the program's own request handling instead and talks to a
// fake service, whose answer has to be waited for. The hooks outlive a test, so whatever is
// installed must be taken out again.
const char* const kIntro =
    "This option allows you to link a client as a branch. Thus all invoices created for this client will be "
    "availble as a purchase order on their side";

class ClientEditorLinksTest : public clienttest::ClientTest {
protected:
  void SetUp() override {
    ClientTest::SetUp();
    Client({.id = 1000, .company = "Acme"});  // above the generator's next ids
    Commit();
    TClientEditorLinks::PickStore = [this](QWidget*, const QString&, const QString&) { return fStore; };
    TClientEditorLinks::RunZraRequest = [this](const QString& kind, const RBranchCustomer& c,
                                               std::function<void(const RZraOutcome&)> done) {
      fKinds << kind;
      fSent << c;
      // The answer is given before the request returns. Tests using this hook need no waiting.
      done(fOutcome);
    };
  }
  void TearDown() override {
    // Both hooks hold a pointer to this fixture and must not outlive it.
    TClientEditorLinks::PickStore = nullptr;
    TClientEditorLinks::RunZraRequest = nullptr;
    ClientTest::TearDown();
  }
  QString SyncId(int cid) {
    QSqlQuery q = ExecSql(Sql(), "select WH_GUID from CLIENTDETAILS where CLIENTID = ?", {cid});
    return q.next() ? q.value(0).toString() : "<none>";
  }
  int Clients() {
    QSqlQuery q = ExecSql(Sql(), "select count(*) from CLIENTDETAILS");
    return q.next() ? q.value(0).toInt() : -1;
  }
  // An id of zero opens the editor for a new client, with the edit mode off.
  std::unique_ptr<TAddClientF> Editor(int cid) {
    auto f = std::make_unique<TAddClientF>();
    f->CID = cid;
    f->Edit_Flag = cid != 0;
    f->show();
    QApplication::processEvents();
    return f;
  }
  // Left empty, it stands for a picker closed without a choice.
  std::optional<clients::RLinkedStore> fStore;
  RZraOutcome fOutcome;
  // Kinds and customers are appended in step, so an empty list proves that no request went out.
  QStringList fKinds;
  QList<RBranchCustomer> fSent;
};

TEST_F(ClientEditorLinksTest, StoreLinkIsWrittenReplacedAndCleared) {
  auto f = Editor(1000);
  fStore = clients::RLinkedStore{"Harbour Store", "SYNC-1"};
  Dialogs->ExpectMessage(kIntro);
  Dialogs->ExpectMessage("Would you like to link this client as a branch: Harbour Store", platform::mrYes);
  f->LinkBranchClick();
  EXPECT_EQ(SyncId(1000), "SYNC-1");

  // A client has one column for the link, so linking again replaces the first store without asking
  // for its removal.
  fStore = clients::RLinkedStore{"Town Store", "SYNC-2"};
  Dialogs->ExpectMessage(kIntro);
  Dialogs->ExpectMessage("Would you like to link this client as a branch: Town Store", platform::mrYes);
  f->LinkBranchClick();
  EXPECT_EQ(SyncId(1000), "SYNC-2");

  Dialogs->ExpectMessage("Would you like to remove the branch link?", platform::mrYes);
  f->RemoveBranchLinkClick();
  EXPECT_EQ(SyncId(1000), "");

  // A cancelled picker leaves the link alone.
  fStore.reset();
  // The explanation comes before the picker. With no store chosen there is no question after it.
  Dialogs->ExpectMessage(kIntro);
  f->LinkBranchClick();
  EXPECT_EQ(SyncId(1000), "");
}

TEST_F(ClientEditorLinksTest, UnsavedClientCannotBeLinked) {
  auto f = Editor(0);
  fStore = clients::RLinkedStore{"Harbour Store", "SYNC-1"};
  // Linking shows its explanation before it looks for a saved client; removing a link goes
  // straight to the refusal.
  Dialogs->ExpectMessage(kIntro);
  Dialogs->ExpectMessage("Please slect a client");
  f->LinkBranchClick();
  Dialogs->ExpectMessage("Please slect a client");
  f->RemoveBranchLinkClick();
}

TEST_F(ClientEditorLinksTest, LookUpFillsTheEditorFromTheFirstCustomer) {
  auto f = Editor(0);
  fOutcome.gSuccess = true;
  RBranchCustomer first, second;
  // Number, name and mail are padded with blanks, which must be gone from the editor and the
  // stored row.
  first.custNo = " 0977 ", first.custTpin = "1002003004", first.custNm = " Copper Ltd ", first.adrs = "Plot 5";
  first.email = " a@copper.zm ", first.faxNo = "11", first.telNo = "22";
  second.custNo = "0966", second.custTpin = "1002003005", second.custNm = "Second";
  // Two customers are returned, and only the first may reach the editor.
  fOutcome.gBranch_Customer = {first, second};
  Dialogs->ExpectInput("Enter Cust TIN", QString("1002003004"));
  // The look-up also saves the client it found, so the add question belongs to the same click.
  Dialogs->ExpectMessage("Add New Client to system?", platform::mrYes);
  f->ImportZraCustClick();
  ASSERT_EQ(fKinds, QStringList{"selectCustomer"});
  EXPECT_EQ(fSent.first().custTpin, "1002003004");
  // The editor shows the name as it was received, without the padding, while the row below has it
  // in capitals.
  EXPECT_EQ(f->Edits.value("Company")->text(), "Copper Ltd");
  EXPECT_EQ(f->Edits.value("Cell")->text(), "0977");
  // The customer's TPIN is kept as the account number, which is also how the stored row is found
  // next.
  EXPECT_EQ(f->Edits.value("AccNumber")->text(), "1002003004");
  QSqlQuery q = ExecSql(Sql(), "select COMPANY, CELL, EMAIL, TEL, FAX, PHYSICALADDRESS from CLIENTDETAILS "
                               "where ACCNUMBER = '1002003004'");
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toString(), "COPPER LTD");
  EXPECT_EQ(q.value(1).toString(), "0977");
  EXPECT_EQ(q.value(2).toString(), "a@copper.zm");
  EXPECT_EQ(q.value(3).toString(), "22");
  EXPECT_EQ(q.value(4).toString(), "11");
  EXPECT_EQ(q.value(5).toString(), "PLOT 5");

  // When the request fails, its reason is shown after "Not found: ".
  fOutcome = RZraOutcome{false, "no such TPIN", {}};
  Dialogs->ExpectInput("Enter Cust TIN", QString("1002003009"));
  Dialogs->ExpectMessage("Not found: no such TPIN");
  f->ImportZraCustClick();
}

// The two ZRA buttons as the program installs them: each goes to the authority's interface (here its
// fake) with the store's TPIN and branch, and its answer comes back to the editor.
TEST_F(ClientEditorLinksTest, TheZraButtonsReachTheAuthority) {
  testsupport::FakeZraService zra;
  // This puts the program's own request handling in place of the fixture's, so it has to run after
  // SetUp.
  fiscal::InstallNotifications();
  MainForm->ZAR_Auth.HostAdd = zra.HostAdd();
  MainForm->ZAR_Auth.TPIN = "1002623668";
  MainForm->ZAR_Auth.Branch = "000";
  QJsonObject found{{"custNo", "0977"},  {"custTpin", "1002003004"}, {"custNm", "Copper Ltd"}, {"adrs", "Plot 5"},
                    {"telNo", "22"},      {"email", "a@copper.zm"},  {"faxNo", "11"},         {"useYn", "Y"},
                    {"remark", QJsonValue()}};
  zra.SetReply("/customers/selectCustomer", testsupport::FakeZraService::List("custList", QJsonArray{found}));
  auto f = Editor(0);
  Dialogs->ExpectInput("Enter Cust TIN", QString("1002003004"));
  f->ImportZraCustClick();
  // Can be queued after the click because the reply is handled while the wait below runs.
  Dialogs->ExpectMessage("Add New Client to system?", platform::mrYes);
  ASSERT_TRUE(testsupport::WaitFor([&] { return f->Edits.value("Company")->text() == "Copper Ltd"; }));
  ASSERT_EQ(zra.RequestsTo("/customers/selectCustomer").size(), 1);
  const QJsonObject asked = zra.RequestsTo("/customers/selectCustomer").first().Json();
  // Two numbers travel in one request: `tpin` is the store's own and `custmTpin` is the customer
  // being looked up.
  EXPECT_EQ(asked["tpin"].toString(), "1002623668");
  EXPECT_EQ(asked["bhfId"].toString(), "000");
  EXPECT_EQ(asked["custmTpin"].toString(), "1002003004");
  EXPECT_EQ(f->Edits.value("Cell")->text(), "0977");
  // The field is filled before the add question is dealt with. Waiting for the queue to empty lets
  // that save finish before the next step.
  testsupport::WaitFor([this] { return Dialogs->Pending() == 0; });

  // "Save to ZRA": the client as the editor holds it, and the authority's word on it.
  zra.SetReply("/branches/saveBrancheCustomers", testsupport::FakeZraService::Ok());
  // The look-up already stored this client, so the question is now about changes and not about
  // adding.
  Dialogs->ExpectMessage("Save changes made to", platform::mrYes);
  Dialogs->ExpectMessage("Success");
  f->SaveToZraClick();
  ASSERT_TRUE(testsupport::WaitFor([&] { return Dialogs->Pending() == 0; }));
  ASSERT_EQ(zra.RequestsTo("/branches/saveBrancheCustomers").size(), 1);
  const QJsonObject saved = zra.RequestsTo("/branches/saveBrancheCustomers").first().Json();
  EXPECT_EQ(saved["custTpin"].toString(), "1002003004");
  EXPECT_EQ(saved["custNo"].toString(), "0977");
  EXPECT_EQ(saved["useYn"].toString(), "Y");
  // What the notifications install besides, for the next tests.
  tender::TCompletionHooks::Send_SMSNotify = nullptr;
  // These hooks are static, and SetUp and TearDown do not touch them. The ZRA request is not in
  // this list because TearDown clears it.
  orders::TOrderSendHooks::Send_SMSNotify = nullptr;
  TSpecialSettingsForm::Send_SMSNotify = nullptr;
  tender::TSaleDocumentHooks::SendInv_Email = nullptr;
  cashoffice::THooks::DoEFTPayment = nullptr;
}

TEST_F(ClientEditorLinksTest, NineCharacterTinIsRefusedAndClearsNothing) {
  auto f = Editor(1000);
  // Nine characters, one short of the ten required. The refusal comes before the request and
  // before the editor is emptied, so client 1000 is still loaded.
  Dialogs->ExpectInput("Enter Cust TIN", QString("100200300"));
  Dialogs->ExpectMessage("Cust Tin must be 10 digits");
  f->ImportZraCustClick();
  EXPECT_TRUE(fKinds.isEmpty());
  EXPECT_EQ(f->CID, 1000);
  EXPECT_EQ(f->Edits.value("Company")->text(), "Acme");
}

TEST_F(ClientEditorLinksTest, RegistrationChecksComeBeforeAnySave) {
  auto f = Editor(0);
  f->Edits.value("Company")->setText("Copper");
  struct Case {
    const char* tin;
    const char* cell;
    const char* message;
  };
  // The checks run in this order: a TIN must be there, it must have ten digits, and then a cell
  // number must be there. A cell number of blanks counts as missing.
  const Case cases[] = {
      {"", "0977", "Please set Cust TIN"},
      {"123456789", "0977", "Cust TIN must have 10 digits"},
      {"1234567890", "  ", "Please set customer no - Cell number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // One editor serves all the rows, so both fields are set each time and nothing carries over
    // from the row before.
    f->Edits.value("AccNumber")->setText(c.tin);
    f->Edits.value("Cell")->setText(c.cell);
    Dialogs->ExpectMessage(c.message);
    f->SaveToZraClick();
  }
  // The one client is the one made in SetUp.
  EXPECT_EQ(Clients(), 1);
  EXPECT_TRUE(fKinds.isEmpty());

  // No to the save question sends nothing.
  f->Edits.value("Cell")->setText("0977");
  // The TIN is still the valid one from the last row above, so with a cell number typed the checks
  // pass and the question appears.
  Dialogs->ExpectMessage("Add New Client to system?", platform::mrNo);
  f->SaveToZraClick();
  EXPECT_TRUE(fKinds.isEmpty());

  f->Edits.value("FirstName")->setText("");
  f->Edits.value("Building")->setText("Unit 2");
  f->Edits.value("PhysicalAddress")->setText("Cairo Road");
  f->Edits.value("CityPH")->setText("Lusaka");
  fOutcome.gSuccess = true;
  // The client is saved first and then sent, so the question comes before the word on the request.
  Dialogs->ExpectMessage("Add New Client to system?", platform::mrYes);
  Dialogs->ExpectMessage("Success");
  f->SaveToZraClick();
  ASSERT_EQ(fKinds, QStringList{"saveBrancheCustomers"});
  const RBranchCustomer& sent = fSent.first();
  EXPECT_EQ(sent.custNo, "0977");
  EXPECT_EQ(sent.custTpin, "1234567890");
  EXPECT_EQ(sent.custNm, "Copper");  // the fields as typed
  // Building, street and city are joined with single blanks.
  EXPECT_EQ(sent.adrs, "Unit 2 Cairo Road Lusaka");
  EXPECT_TRUE(sent.useYn);
  // The client from SetUp and the one just saved.
  EXPECT_EQ(Clients(), 2);
}

}  // namespace
