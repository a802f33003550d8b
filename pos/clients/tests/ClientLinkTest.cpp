// "Select Client": the list as it is loaded and searched, confirming a client onto the sale, the client's
// last invoices, and the dialog on the till's displays.
#include <QtSql/QSqlRecord>
#include <limits>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableView>

#include "platform/Registry.h"
#include "pos/clients/tests/ClientFixture.h"
#include "pos/devices/Fingerprint.h"
#include "pos/documents/ReprintFormU.h"
#include "pos/documents/ReprintU.h"
#include "pos/sales/SelectU.h"
#include "pos/documents/ReOpenTableU.h"
#include "pos/documents/ReOpenTableUClientDocs.h"
#include "pos/documents/ReprintU.h"
#include "pos/sales/SaleCommands.h"
#include "testsupport/LayoutCheck.h"
#include "testsupport/TestEnv.h"
#include "testsupport/WaitFor.h"

using namespace clients;
using namespace clienttest;

namespace {

class ClientLinkTest : public ClientTest {
protected:
  void SetUp() override {
    ClientTest::SetUp();
    Client({.id = 1, .first = "Ann", .last = "Lee", .cell = "0821234567", .email = "Ann@X.co", .card = "C1",
            .physical = "12 Long Street", .cityPH = "Cape Town", .codePH = "8001", .tel = "0215550000"});
    Client({.id = 2, .company = "Acme Trading Company Limited", .cell = "0831111111", .postal = "PO Box 9"});
    Client({.id = 3, .first = "Hidden", .last = "Person", .status = "Hide"});
    Client({.id = 4, .first = "Walk", .last = "Inn", .status = ""});  // no account row
    Client({.id = 5, .first = "Zed", .last = "Closed", .status = "CLOSED"});
    Commit();
    Picker = std::make_unique<TClientLink>(Cash.get());
    Picker->DoOnShow(false);
  }
  void TearDown() override {
    Picker.reset();
    ClientTest::TearDown();
  }
  QList<int> Listed() const {
    QList<int> ids;
    for (int r = 0; r < Picker->Filter.rowCount(); ++r)
      ids << Picker->Clients.Field(Picker->Filter.mapToSource(Picker->Filter.index(r, 0)).row(), "CLIENTID").toInt();
    return ids;
  }
  void Search(int entry, const QString& text) {
    Picker->SearchBox->setCurrentIndex(entry);
    Picker->FindEdit->setText(text);
    Picker->Find_Clients();
  }
  std::unique_ptr<TClientLink> Picker;
};

TEST_F(ClientLinkTest, ListLoadedOnceAndSearchedInMemory) {
  // A hidden account is left out; a client without an account row is listed.
  EXPECT_EQ(Listed(), (QList<int>{1, 2, 4, 5}));
  // A client added after the list was read is not seen until it is read again: the search runs on the rows.
  Client({.id = 6, .first = "Newly", .last = "Added"});
  Commit();
  const struct {
    int entry;
    QString text;
    QList<int> ids;
  } cases[] = {
      {0, "lee", {1}},
      {3, "acme", {2}},          // "Tel" searches company, names and cell, not the telephone
      {3, "0215550000", {}},
      {4, "0831", {2}},
      {2, "Acme Trading Company Limited", {2}},  // cut to 18 characters
      {2, "Acme Trading CompaXYZ", {2}},
      {2, "'; drop table X --", {}},
      {2, "", {1, 2, 4, 5}},
      {8, "2", {2}},             // "Client ID": prefix of the column
      {8, "", {1, 2, 4, 5}},
      {2, "newly", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QString("%1 \"%2\"").arg(c.entry).arg(c.text).toStdString());
    Search(c.entry, c.text);
    EXPECT_EQ(Listed(), c.ids);
  }
  Picker->AdvGlowButton2Click();  // "Refresh" reads nothing new either
  Picker->Set_clients();
  Search(2, "newly");
  EXPECT_EQ(Listed(), QList<int>{6});
}

// A list longer than a page: the picker opens on its first page, and lists the rest as the list scrolls,
// as its keys come in while the screen is idle, or as a search or a look-up needs them. Shown whole, it is
// the list as one read gives it, a client with two account rows twice.
TEST_F(ClientLinkTest, ALongListOpensOnItsFirstPageAndListsTheRestAsItIsNeeded) {
  const int n = 2 * TClientListModel::kPage + 60;
  for (int i = 10; i < 10 + n; ++i) {
    Client({.id = i, .first = QString("Many%1").arg(i), .last = "Client", .status = i % 50 == 0 ? "hide" : "Active"});
  }
  // Two account rows for the client where the first page ends.
  ExecSql(Sql(), "insert into CLIENTACCOUNTS (ACCOUNTID, CLIENTID, STATUS, ACCOUNTTYPE, CREDITLIMIT, ACCOUNTBALANCE) "
                 "values (-1, ?, 'Active', 'COD', 50, 0)",
          {10 + TClientListModel::kPage - 5});
  Commit();
  QList<int> whole;
  QSqlQuery q = ExecSql(Sql(), ClientListSql());
  while (q.next()) whole << q.record().value("CLIENTID").toInt();
  ASSERT_GT(whole.size(), 2 * TClientListModel::kPage);
  const auto listedAll = [&] {
    Picker->Clients.LoadAllKeys();
    return Listed();
  };
  const struct {
    const char* how;
    std::function<void()> next;
  } ways[] = {
      {"scrolled to the end", [&] {
         while (Picker->Clients.canFetchMore({})) Picker->Clients.fetchMore({});
       }},
      {"keys read while idle", [&] {
         while (!Picker->Clients.KeysComplete()) QCoreApplication::processEvents();
       }},
      {"a search for everyone, scrolled to the end", [&] {
         Search(2, "");
         while (Picker->Clients.canFetchMore({})) Picker->Clients.fetchMore({});
       }},
  };
  for (const auto& w : ways) {
    SCOPED_TRACE(w.how);
    Picker->DoOnShow(false);
    EXPECT_LE(Picker->Filter.rowCount(), TClientListModel::kPage);
    EXPECT_GT(Picker->Filter.rowCount(), TClientListModel::kPage - 3);
    EXPECT_FALSE(Picker->Clients.KeysComplete());
    w.next();
    EXPECT_TRUE(Picker->Clients.KeysComplete());
    EXPECT_EQ(Listed(), whole);
    EXPECT_EQ(listedAll(), whole);
  }
  // Fields of a row far down are read when it is looked at; the two rows of the doubled client are two.
  Picker->DoOnShow(false);
  const int last = 10 + n - 1;
  ASSERT_TRUE(Picker->LocateClient(last));
  EXPECT_EQ(Picker->CurrentClientID(), last);
  EXPECT_EQ(Picker->CurrentField("FIRSTNAME"), QString("Many%1").arg(last));
  const int doubled = 10 + TClientListModel::kPage - 5;
  const int row = Picker->Clients.RowOf(doubled);
  ASSERT_GE(row, 0);
  EXPECT_EQ(Picker->Clients.Field(row + 1, "CLIENTID").toInt(), doubled);
  EXPECT_NE(Picker->Clients.Field(row, "ACCOUNTTYPE"), Picker->Clients.Field(row + 1, "ACCOUNTTYPE"));
  // A search reaches past the first page at once; a hidden account stays out.
  Picker->DoOnShow(false);
  Search(0, QString("Many%1").arg(last));
  EXPECT_EQ(Listed(), QList<int>{last});
  Search(1, "Many250");
  EXPECT_EQ(Listed(), QList<int>{});
  Search(8, "26");
  EXPECT_EQ(Listed(), (QList<int>{26, 260, 261, 262, 263, 264, 265, 266, 267, 268, 269}));
}

// A search typed before the keys are all read finds in the store what the keys would find: the same
// clients in the same order, without case, a hidden account left out, a client with two account rows as
// the list has it, and no match across two fields; the rows it lists read their fields like any other.
TEST_F(ClientLinkTest, ASearchBeforeTheKeysAreReadListsWhatTheKeysWould) {
  const int n = 2 * TClientListModel::kPage + 60;
  for (int i = 10; i < 10 + n; ++i)
    Client({.id = i, .first = QString("Many%1").arg(i), .last = i % 7 == 0 ? "Smith" : "Client",
            .status = i % 50 == 0 ? "hide" : "Active"});
  const int doubled = 10 + TClientListModel::kPage + 40;
  ExecSql(Sql(), "insert into CLIENTACCOUNTS (ACCOUNTID, CLIENTID, STATUS, ACCOUNTTYPE, CREDITLIMIT, ACCOUNTBALANCE) "
                 "values (-1, ?, 'Active', 'COD', 50, 0)",
          {doubled});
  Commit();
  const QString texts[] = {"many2", "MANY1", "smith", "  mIth ", QString("Many%1").arg(doubled), "many250",
                           "clientmany", "nobody"};
  for (const QString& text : texts) {
    SCOPED_TRACE(text.toStdString());
    Picker->DoOnShow(false);
    ASSERT_FALSE(Picker->Clients.KeysComplete());
    Search(0, text);
    const QList<int> early = Listed();
    ASSERT_FALSE(Picker->Clients.KeysComplete()) << "the search read every key";
    Picker->Clients.LoadAllKeys();
    Search(0, text);
    EXPECT_EQ(early, Listed());
  }
  Picker->DoOnShow(false);
  Search(0, QString("Many%1").arg(doubled));
  ASSERT_FALSE(Listed().isEmpty());
  EXPECT_EQ(Picker->Clients.Field(Picker->Filter.mapToSource(Picker->Filter.index(0, 0)).row(), "FIRSTNAME"),
            QString("Many%1").arg(doubled));
}

// A search typed before the keys are all read looks at the clients not yet read a range of ids at a time:
// the keystroke lists what the keys read and the first range hold, and the rest follows as the screen is
// idle, as the list scrolls, or as a look-up or a confirmation needs it. Finished, it lists what the
// search over every key lists, in the same order: over gaps in the ids, a range with more matches than a
// page, a client with two account rows where that page ends, a hidden account left out; embedded and
// through the store server.
TEST_F(ClientLinkTest, ASearchBeforeTheKeysAreReadFinishesWithWhatTheWholeSearchLists) {
  const int far = 3 * TClientListModel::kRange, farther = 7 * TClientListModel::kRange;
  const auto add = [&](int from, int count, const QString& last) {
    for (int i = from; i < from + count; ++i)
      Client({.id = i, .first = QString("Many%1").arg(i), .last = last,
              .status = (i % 50 == 0 && i < far) || i == far + 10 ? "hide" : "Active"});
  };
  add(10, 150, "Client");
  add(far, TClientListModel::kPage * 5 / 2, "Smith");
  add(farther, 11, "Smith");
  // The hundredth match of the crowded range has two account rows.
  const int doubled = far + TClientListModel::kPage;
  ExecSql(Sql(), "insert into CLIENTACCOUNTS (ACCOUNTID, CLIENTID, STATUS, ACCOUNTTYPE, CREDITLIMIT, ACCOUNTBALANCE) "
                 "values (-1, ?, 'Active', 'COD', 50, 0)",
          {doubled});
  ExecSql(Sql(), "update CLIENTDETAILS set ACCNUMBER = 'acc' || CLIENTID, "
                 "CLIENTTYPE = iif(mod(CLIENTID, 2) = 0, 'Trade', 'retail')");
  Commit();
  const struct {
    int entry;
    QString text;
  } searches[] = {{0, "smith"}, {1, "MANY3"}, {0, QString("many%1").arg(farther)}, {0, "nobody"},
                  {8, "3"}, {8, QString::number(doubled)}, {9, "ACC7"}, {10, "tr"}, {10, "RE"}};
  const struct {
    const char* how;
    std::function<void()> finish;
  } ways[] = {
      {"idle", [&] {
         while (!Picker->Clients.SearchComplete()) QCoreApplication::processEvents();
       }},
      {"scrolled", [&] {
         while (Picker->Clients.canFetchMore({})) Picker->Clients.fetchMore({});
       }},
      {"looked up", [&] { Picker->Clients.RowOf(std::numeric_limits<int>::max()); }},
  };
  const auto compare = [&] {
    for (const auto& s : searches)
      for (const auto& w : ways) {
        SCOPED_TRACE(QString("%1 \"%2\" %3").arg(s.entry).arg(s.text, w.how).toStdString());
        Picker->DoOnShow(false);
        ASSERT_FALSE(Picker->Clients.KeysComplete());
        Search(s.entry, s.text);
        const QList<int> early = Listed();
        w.finish();
        ASSERT_TRUE(Picker->Clients.SearchComplete());
        const QList<int> finished = Listed();
        for (int i = 0; i < early.size(); ++i) ASSERT_EQ(finished[i], early[i]) << "a row listed at once moved";
        Picker->Clients.LoadAllKeys();
        Search(s.entry, s.text);
        EXPECT_EQ(finished, Listed());
      }
  };
  compare();
  const std::unique_ptr<testsupport::PrivateFirebird> server = MoveToPrivateServer();
  compare();
  // The crowded range: the doubled client twice, where the list has it.
  Picker->DoOnShow(false);
  Search(0, "smith");
  EXPECT_TRUE(Listed().isEmpty()) << "the first range holds no match";
  EXPECT_GE(Picker->Clients.RowOf(doubled), 0);
  const QList<int> smiths = Listed();
  EXPECT_EQ(smiths.count(doubled), 2);
  EXPECT_FALSE(smiths.contains(far + 10));
  // A confirmation finds the first match, however far.
  Picker->DoOnShow(false);
  Search(0, "smith");
  Picker->chkRef->setChecked(false);
  ASSERT_TRUE(Picker->Inv_ButtonClick());
  EXPECT_EQ(Cash->gClientDetails.ClientID, far);
}

// A search that must read clients from a store server that went away says so and keeps the list; once
// the server is back the same search finds them.
TEST_F(ClientLinkTest, ASearchWithTheServerGoneIsAMessageAndWorksWhenItIsBack) {
  const int n = 2 * TClientListModel::kPage + 60;
  for (int i = 10; i < 10 + n; ++i) Client({.id = i, .first = QString("Many%1").arg(i), .last = "Client"});
  Commit();
  const std::unique_ptr<testsupport::PrivateFirebird> server = MoveToPrivateServer();
  Picker->DoOnShow(false);
  ASSERT_FALSE(Picker->Clients.KeysComplete());
  const QList<int> firstPage = Listed();
  server->Kill();
  Dialogs->ExpectMessage("The client list could not be searched");
  EXPECT_NO_THROW(Search(0, QString("Many%1").arg(10 + n - 1)));
  EXPECT_EQ(Listed(), firstPage);
  server->Restart();
  Search(0, QString("Many%1").arg(10 + n - 1));
  EXPECT_EQ(Listed(), QList<int>{10 + n - 1});
}

// A store server that goes away while a search looks at its later ranges leaves the rows it found and no
// error past the screen; once the server is back, scrolling finishes the search.
TEST_F(ClientLinkTest, ASearchWhoseServerGoesAwayKeepsWhatItFoundAndFinishesLater) {
  for (int i = 10; i < 10 + 2 * TClientListModel::kPage; ++i) Client({.id = i, .first = "Near", .last = "Smith"});
  const int far = 5 * TClientListModel::kRange;
  for (int i = far; i < far + 5; ++i) Client({.id = i, .first = "Far", .last = "Smith"});
  Commit();
  const std::unique_ptr<testsupport::PrivateFirebird> server = MoveToPrivateServer();
  Picker->DoOnShow(false);
  Search(0, "smith");
  const QList<int> found = Listed();
  ASSERT_FALSE(found.isEmpty());
  ASSERT_FALSE(Picker->Clients.SearchComplete());
  server->Kill();
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
  EXPECT_NO_THROW(Picker->Clients.fetchMore({}));
  EXPECT_EQ(Listed(), found);
  EXPECT_FALSE(Picker->Clients.SearchComplete());
  server->Restart();
  while (Picker->Clients.canFetchMore({})) Picker->Clients.fetchMore({});
  QList<int> whole;
  for (int i = 10; i < 10 + 2 * TClientListModel::kPage; ++i) whole << i;
  for (int i = far; i < far + 5; ++i) whole << i;
  EXPECT_EQ(Listed(), whole);
}

TEST_F(ClientLinkTest, ConfirmPutsTheClientOnTheSaleOnce) {
  Search(0, "lee");
  Picker->OrderEdit->setText("PO-77");
  Picker->chkRef->setChecked(false);
  ASSERT_TRUE(Picker->Inv_ButtonClick());
  ASSERT_TRUE(Picker->Inv_ButtonClick());  // twice: the address is not added again
  const RClientDetails& c = Cash->gClientDetails;
  EXPECT_EQ(c.ClientID, 1);
  EXPECT_EQ(c.Client_Email, "ann@x.co");
  EXPECT_EQ(c.Client_Card, "C1");
  EXPECT_EQ(c.Oreder_Num, "PO-77");
  EXPECT_EQ(c.Client_Name, "Ann Lee Order PO-77");
  EXPECT_EQ(c.ClientAddress, "\r\n12 Long Street\r\nCape Town\r\n8001");
  EXPECT_EQ(c.Client_Status, "Account is Open");
  EXPECT_TRUE(c.Client_PayInfo.startsWith("Total Spend: 0.00  Acc Balance: 0.00"));
  EXPECT_EQ(Cash->Tipe_Label->text(), "CLIENT: Ann Lee Order PO-77");
  EXPECT_EQ(Cash->Env.ClientOrderNumber, "PO-77");
  EXPECT_EQ(Picker->ModalResult(), platform::mrOk);

  Search(2, "acme");
  ASSERT_TRUE(Picker->Inv_ButtonClick());
  EXPECT_EQ(Cash->gClientDetails.Client_Name, "Acme Trading Company Limited Order: PO-77  Branch:   Sales Rep: ");
  EXPECT_EQ(Cash->gClientDetails.ClientAddress, "\r\nPO Box 9\r\n\r\n");
}

TEST_F(ClientLinkTest, RefusalsOfTheConfirmation) {
  // A used order number asks first.
  Sale(300, 2, "10", "closed", platform::Clock::Now());
  ExecSql(Sql(), "update CLIENTTRANS set ORDERNUMBER = 'PO-1' where OPENTABLEID = 300");
  Commit();
  Picker->show();
  Search(0, "lee");
  Picker->OrderEdit->setText("PO-1");
  Picker->chkRef->setChecked(true);
  Dialogs->ExpectMessage("The reference number is already linked to an invoice: 300", platform::mrNo);
  EXPECT_FALSE(Picker->Inv_ButtonClick());
  EXPECT_EQ(Cash->gClientDetails.ClientID, 0);
  Picker->hide();

  // For the tender, a closed account stops without a message while account sales are checked.
  Picker->Tender = false;
  Picker->TransEdit->setText("10");
  Search(0, "closed");
  EXPECT_FALSE(Picker->Inv_ButtonClick());
  EXPECT_EQ(Picker->StatusEdit->text(), "Transaction not allowed! Account Status = Closed!");
  bool pressed = false;
  Picker->OnTenderPress = [&] { pressed = true; };
  Picker->gAccSale = false;
  EXPECT_TRUE(Picker->Inv_ButtonClick());
  EXPECT_TRUE(pressed);

  // Without the right "Do Client Sale" nothing happens.
  ExecSql(Sql(), "delete from ACCESS where ACCESSNUMBER = 77");
  Commit();
  Cash->gClientDetails = RClientDetails();
  Dialogs->ExpectInput("Do Client Sale", std::nullopt);
  EXPECT_FALSE(Picker->Inv_ButtonClick());
  EXPECT_EQ(Cash->gClientDetails.ClientID, 0);
}

TEST_F(ClientLinkTest, LastInvoicesAreTheNewestOfBothTables) {
  const QDateTime now = platform::Clock::Now();
  for (int i = 1; i <= 15; ++i) Sale(100 + i, 1, "10", "closed", now.addDays(-i), true);
  for (int i = 1; i <= 12; ++i) Sale(200 + i, 1, "5", "closed", now);
  Commit();
  Search(0, "lee");
  QAbstractItemModel* m = Picker->DBGrid1->model();
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->rowCount(), 20);
  EXPECT_EQ(m->index(0, 0).data().toInt(), 212);
  EXPECT_EQ(m->index(9, 0).data().toInt(), 203);
  EXPECT_EQ(m->index(10, 0).data().toInt(), 115);
  EXPECT_EQ(m->index(19, 0).data().toInt(), 106);
  EXPECT_TRUE(Picker->SLabel->text().startsWith("Total Spend: 210.00")) << Picker->SLabel->text().toStdString();
  // "Print" opens the reprint dialog on the invoice listed first.
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectModal("TPrintInvForm", [](platform::Form& f) {
    EXPECT_EQ(static_cast<TPrintInvForm&>(f).InvEdit->text(), "212");
    return platform::mrCancel;
  });
  Picker->AdvGlowButton4Click();
}

// "Print" beside the last invoices: the reprint dialog on the invoice chosen in the list, as the sale
// documents install it.
TEST_F(ClientLinkTest, PrintOpensTheReprintDialogOnTheChosenInvoice) {
  InstallSaleDocumentScreens();
  const QDateTime now = platform::Clock::Now();
  Sale(301, 1, "10", "closed", now.addDays(-1));
  Sale(302, 1, "12", "closed", now);
  Commit();
  Search(0, "lee");
  QAbstractItemModel* m = Picker->DBGrid1->model();
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->rowCount(), 2);
  Picker->DBGrid1->setCurrentIndex(m->index(1, 0));
  Dialogs->ExpectModal("TPrintInvForm", [](platform::Form& f) {
    EXPECT_EQ(static_cast<TPrintInvForm&>(f).InvEdit->text(), "301");
    return int(platform::mrCancel);
  });
  Picker->AdvGlowButton4Click();
  EXPECT_EQ(Dialogs->Pending(), 0u);
  TClientLinkHooks::ReprintInvoice = nullptr;
  TCashFormHooks::ShowReprintForm = nullptr;
  SelectLinks.ShowReprintForm = nullptr;
  SelectLinks.ShowLogoForm = nullptr;
  TReopenHooks::ShowClientDocuments = nullptr;
  TReopenHooks::ShowStaffTransactions = nullptr;
}

// "Access" with client fingerprints on: the reader's simulator reads Ann's finger, and the picker goes on
// with her as the sale's client.
TEST_F(ClientLinkTest, AccessFindsTheClientOfTheFingerOnTheReader) {
  platform::Registry().WriteString("CReg", devices::kFingerprintDriverValue,
                                   testsupport::SimLibrary("quelto_fingerprint_sim"));
  for (const auto& [id, client, finger] : {std::tuple{1, 1, "finger-of-ann"}, {2, 2, "finger-of-acme"}})
    ExecSql(Sql(),
            "insert into USER_FINGER (UF_ID, UF_USERID, UF_FINGER_ID, UF_TEMPLATE, UF_ACTIVE, UF_TYPE) "
            "values (?, ?, 1, ?, true, 'client')",
            {id, client, QByteArray(finger)});
  Commit();
  MainForm->Use_Client_FingerPrint = true;
  qputenv("QUELTO_FINGER_SIM_FINGER", "finger-of-ann");
  Picker->btFingerAccessClick();
  qunsetenv("QUELTO_FINGER_SIM_FINGER");
  EXPECT_EQ(Picker->gClient_UserID, 1);
  ASSERT_TRUE(testsupport::WaitFor([this] { return Cash->gClientDetails.ClientID == 1; }));
  MainForm->Use_Client_FingerPrint = false;
}

TEST_F(ClientLinkTest, ReopenedSaleConfirmsItsStoredClient) {
  RClientPickRequest r;
  r.SaleID = 300;
  r.ClientID = 2;
  r.OrderNumber = "PO-5";
  Dialogs->ExpectModal("clients::TClientLink", [](platform::Form& f) {
    auto& p = dynamic_cast<TClientLink&>(f);
    EXPECT_EQ(p.CurrentClientID(), 2);
    EXPECT_EQ(p.OrderEdit->text(), "PO-5");
    p.chkRef->setChecked(false);
    p.Inv_ButtonClick();
    return p.ModalResult();
  });
  ASSERT_TRUE(TReopenHooks::ShowClientPicker);
  EXPECT_EQ(TReopenHooks::ShowClientPicker(*Cash, r), platform::mrOk);
  EXPECT_EQ(Cash->gClientDetails.ClientID, 2);
}

// Every price category reads the same in the picker's "Price" column and on the transactions list's client
// documents page.
TEST_F(ClientLinkTest, PriceCategoriesHaveOneNameOnEveryScreen) {
  const QStringList names = {"Not Set", "Retail",      "Wholesale 1", "Wholesale 2", "Wholesale 3",
                             "Cost Plus %", "Cost",    "No Charge",   "Not Set"};
  for (int cat = 0; cat < names.size(); ++cat)
    Client({.id = 40 + cat, .first = "Price", .last = QString("Cat%1").arg(cat), .priceCat = cat});
  Commit();
  Picker->Set_clients();
  const int column = Picker->Clients.ColumnOf("PRICECATDESC");
  ASSERT_GE(column, 0);
  for (int cat = 0; cat < names.size(); ++cat) {
    SCOPED_TRACE(cat);
    int row = -1;
    for (int r = 0; r < Picker->Clients.rowCount(); ++r)
      if (Picker->Clients.Field(r, "CLIENTID").toInt() == 40 + cat) row = r;
    ASSERT_GE(row, 0);
    EXPECT_EQ(Picker->Clients.index(row, column).data().toString(), names[cat]);
    const std::optional<clientdocs::RClient> onPage = clientdocs::FindClient(Sql(), 40 + cat);
    ASSERT_TRUE(onPage.has_value());
    EXPECT_EQ(onPage->PriceCatDesc, names[cat]);
  }
}

TEST_F(ClientLinkTest, ColumnOrderIsSavedAndReset) {
  QHeaderView* h = Picker->ClientGrid->horizontalHeader();
  h->moveSection(h->visualIndex(3), 0);  // "Cell" first
  Picker->SaveColumnOrder();
  TClientLink next(Cash.get());
  next.DoOnShow(false);
  QHeaderView* n = next.ClientGrid->horizontalHeader();
  EXPECT_EQ(next.Clients.headerData(n->logicalIndex(0), Qt::Horizontal, Qt::DisplayRole).toString(), "Cell");
  EXPECT_EQ(next.Clients.headerData(n->logicalIndex(1), Qt::Horizontal, Qt::DisplayRole).toString(), "Client");
  Dialogs->ExpectMessage("You need to reopen this window");
  next.ResetColumns();
  TClientLink fresh(Cash.get());
  fresh.DoOnShow(false);
  EXPECT_EQ(fresh.ClientGrid->horizontalHeader()->logicalIndex(0), 0);
}

// On screen, a long list opens on its first page; scrolled to its end it shows its last clients.
TEST_F(ClientLinkTest, ALongListScrolledToItsEndShowsItsLastClients) {
  const int n = 2 * TClientListModel::kPage + 60;
  for (int i = 10; i < 10 + n; ++i)
    Client({.id = i, .first = QString("Many%1").arg(i), .last = "Client", .cell = QString("083%1").arg(i, 7, 10, QChar('0'))});
  Commit();
  TClientLink form(Cash.get());
  form.resize(1000, 700);
  form.show();
  form.DoOnShow(false);
  ASSERT_LE(form.Filter.rowCount(), TClientListModel::kPage);
  // The rest comes while the screen is idle, or as the grid scrolls down.
  for (int i = 0; i < 10 && form.Clients.canFetchMore({}); ++i) {
    form.ClientGrid->scrollToBottom();
    QApplication::processEvents();
  }
  EXPECT_FALSE(form.Clients.canFetchMore({}));
  const int lastRow = form.Filter.rowCount() - 1;
  ASSERT_GT(lastRow, 2 * TClientListModel::kPage);
  EXPECT_EQ(form.Clients.Field(form.Filter.mapToSource(form.Filter.index(lastRow, 0)).row(), "CLIENTID").toInt(),
            10 + n - 1);
  form.ClientGrid->scrollToBottom();
  QApplication::processEvents();
  EXPECT_TRUE(testsupport::Fits(form));
  testsupport::Screenshot(form, "client-picker-long-list");
}

TEST_F(ClientLinkTest, FitsTheTillDisplays) {
  for (int i = 7; i <= 30; ++i)
    Client({.id = i, .first = QString("First%1").arg(i), .last = "Client", .cell = QString("08200000%1").arg(i)});
  Commit();
  for (const QSize& size : testsupport::TillDisplays()) {
    SCOPED_TRACE(testsupport::SizeName(size).toStdString());
    QScreen* screen = testsupport::TillScreen(size);
    ASSERT_NE(screen, nullptr);
    TClientLink form(Cash.get());
    form.setScreen(screen);
    form.resize(std::min(1000, size.width()), std::min(700, size.height() - 40));
    form.show();
    QApplication::processEvents();
    Search(0, "");
    form.SearchBox->setCurrentIndex(2);
    form.FindEdit->setText("Cl");
    form.Find_Clients();
    QApplication::processEvents();
    EXPECT_TRUE(testsupport::Fits(form));
    testsupport::Screenshot(form, "client-picker-" + testsupport::SizeName(size));
  }
}

}  // namespace
