// The transactions list on a real store database: its row sources, reopening a stored sale into the
// sales screen, and the corrections of a sale's header.
#include <QtCore/QElapsedTimer>
#include <QtGui/QScreen>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtCore/QSortFilterProxyModel>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "pos/documents/ReOpenTableU.h"
#include "pos/entry/tests/EntryFixture.h"
#include "pos/staff/ClockOutInU.h"
#include "pos/tender/TenderModel.h"
#include "pos/tender/TenderServices.h"
#include "pos/sales/KeyboardU.h"
#include "testsupport/LayoutCheck.h"

namespace {

using entrytest::kCasey;
using entrytest::kSam;
using platform::mrNo;
using platform::mrOk;
using platform::mrYes;

constexpr int kPat = 13;  // a second cashier without rights

class ReopenListTest : public entrytest::EntryTest {
protected:
  void SetUp() override {
    EntryTest::SetUp();
    tillfixture::AddTillUser(Sql(), {kPat, "Pat", "3333", {}, true});
    // Sam may reopen closed sales, take over others' sales, view all and correct; Casey may not.
    for (int right : {10, 27, 31, 41, 50, 63}) ExecSql(Sql(), "insert into ACCESS (USERID, ACCESSNUMBER) values (?, ?)", {kSam, right});
    ExecSql(Sql(), "insert into CLIENTDETAILS (CLIENTID, COMPANY, FIRSTNAME, LASTNAME, CELL) values (501, 'Acme', 'Ann', 'Bee', '0821234567')");
    Product({.id = 1, .name = "Bread", .retail = "18.9900"});
    Product({.id = 2, .name = "Milk", .retail = "12.5000"});
    Commit();
  }
  void TearDown() override {
    TReopenHooks::ShowClientPicker = nullptr;
    TReopenHooks::Clone_OpenTable = nullptr;
    List.reset();
    EntryTest::TearDown();
  }
  void Commit() { MainForm->CommitWork(); }
  // A stored header only (the list's rows), dated today.
  int Header(int user, const QString& state, const QString& tnum = {}, const char* total = "10.0000") {
    QSqlQuery q = ExecSql(Sql(),
                          "insert into OPENTABLETEMP (OPENTABLEID, USERID, COMMENT, TABLENUMBER, TOTAL, OPENTABLEDATE, "
                          "OPENTABLETIME, INVDATESTAMP, CREGNAMEID, PATRON, GUID) values (-1, ?, ?, ?, ?, current_date, "
                          "current_time, current_timestamp, 1, 2, 'G') returning OPENTABLEID",
                          {user, state, tnum, total});
    q.next();
    return q.value(0).toInt();
  }
  // A sale rung up and stored through the sales screen, then left for a new one.
  int RingUpSale(int user, const QString& state) {
    SignIn(user);
    Cash->New_T(true, "T" + QString::number(++fSales));
    Scan(1);
    Scan(2, 2);
    EXPECT_TRUE(Cash->addProduct(true, false));
    const int id = Cash->opentable_ID_Var;
    ExecSql(Sql(), "update OPENTABLETEMP set COMMENT = ? where OPENTABLEID = ?", {state, id});
    ExecSql(Sql(), "update SOLDLINKSTEMP set COMMENT = ? where OPENTABLEID = ?", {state, id});
    Commit();
    return id;
  }
  void LinkClient(int id, const char* status = "debit") {
    ExecSql(Sql(), "insert into CLIENTTRANS (TRANSACTIONID, CLIENTID, OPENTABLEID, STATUS, ORDERNUMBER) values (-1, 501, ?, ?, 'PO-9')",
            {id, status});
  }
  void Payment(int id, const char* way, const char* total) {
    ExecSql(Sql(), "insert into PAYMENTTEMP (PAYMENTID, OPENTABLEID, WAYOFPAYMENT, TOTAL) values (-1, ?, ?, ?)", {id, way, total});
  }
  QString State(int id) {
    QSqlQuery q = ExecSql(Sql(), "select COMMENT from OPENTABLETEMP where OPENTABLEID = ?", {id});
    return q.next() ? q.value(0).toString() : QString();
  }
  int Count(const QString& sql, const QVariantList& params = {}) {
    QSqlQuery q = ExecSql(Sql(), sql, params);
    return q.next() ? q.value(0).toInt() : -1;
  }
  // Every stored header and line as text, to see that nothing changed.
  QString Snapshot() {
    QString s;
    for (const char* sql : {"select OPENTABLEID, USERID, COMMENT, TOTAL, TABLENUMBER, LASTUPDATE, PATRON, CREGNAMEID "
                            "from OPENTABLETEMP order by OPENTABLEID",
                            "select PSLINKID, OPENTABLEID, COMMENT, INVDATE, SELLTIME from SOLDLINKSTEMP order by PSLINKID",
                            "select TRANSACTIONID, OPENTABLEID from CLIENTTRANS order by 1",
                            "select PAYMENTID, OPENTABLEID from PAYMENTTEMP order by 1"}) {
      QSqlQuery q = ExecSql(Sql(), sql);
      while (q.next()) {
        for (int i = 0; i < q.record().count(); ++i) s += q.value(i).toString() + "|";
        s += "\n";
      }
    }
    return s;
  }
  QStringList Log() {
    QStringList rows;
    QSqlQuery q = ExecSql(Sql(), "select ERRORLOG from E_REPORT");
    while (q.next()) rows << q.value(0).toString();
    return rows;
  }
  // The list as the sales screen's "Reopen (F4)" opens it.
  TPickATableForm& OpenList() {
    Commit();
    List = std::make_unique<TPickATableForm>(Cash.get());
    List->show();
    QApplication::processEvents();
    return *List;
  }
  QList<int> ShownIds() {
    QList<int> ids;
    QAbstractItemModel* m = List->DBGrid1->model();
    for (int r = 0; r < m->rowCount(); ++r) {
      QModelIndex i = m->index(r, 0);
      if (auto* proxy = qobject_cast<QSortFilterProxyModel*>(m)) i = proxy->mapToSource(i);
      ids << List->Shown()->Row(i.row()).OpenTableID;
    }
    return ids;
  }
  void Type(const QString& number) {
    List->NumEdit->setText(number);
    List->Ok_ButtonClick();
  }
  void SelectId(int id) { List->SelectRow(List->Shown()->FindId(id)); }
  // The on-screen keyboard answered with `text`.
  void ExpectKeyboard(const QString& text, int result = mrOk) {
    Dialogs->ExpectModal("TfrmKeyboard", [text, result](platform::Form& f) {
      static_cast<TfrmKeyboard&>(f).Edit1->setText(text);
      return result;
    });
  }

  std::unique_ptr<TPickATableForm> List;
  int fSales = 0;
};

// ---- the row sources ----

TEST_F(ReopenListTest, ViewsListTheirStatesAndUsersNewestFirst) {
  const int open = Header(kCasey, "open"), quote = Header(kCasey, "quote"), pfinv = Header(kCasey, "pfinv"),
            laybuy = Header(kCasey, "laybuy");
  Header(kCasey, "closed");
  Header(kCasey, "credit");
  const int patOpen = Header(kPat, "open"), patLaybuy = Header(kPat, "laybuy");
  Commit();
  const QSqlDatabase db = Sql();
  const auto ids = [&](reopen::TView view, int user) {
    QList<int> out;
    for (const reopen::RRow& r : reopen::ReadPage(db, view, user, std::nullopt, 100)) out << r.OpenTableID;
    return out;
  };
  EXPECT_EQ(ids(reopen::TView::Own, kCasey), (QList<int>{laybuy, pfinv, quote, open}));
  EXPECT_EQ(ids(reopen::TView::All, 0), (QList<int>{patOpen, pfinv, quote, open}));  // no lay-bys
  EXPECT_EQ(ids(reopen::TView::TillAll, 0), (QList<int>{open, quote, pfinv, laybuy, patOpen, patLaybuy}));
}

TEST_F(ReopenListTest, EachKindOfRowHasItsColour) {
  const struct {
    const char* state;
    QColor colour;  // invalid: the grid's own
  } kinds[] = {
      {"open", QColor()},
      {"quote", QColor("#FFFF00")},   // yellow
      {"pfinv", QColor("#008000")},   // green
      {"laybuy", QColor("#00FF00")},  // lime
  };
  QHash<int, QColor> expected;
  for (const auto& k : kinds) expected.insert(Header(kCasey, k.state), k.colour);
  SignIn(kCasey);
  OpenList();
  QAbstractItemModel* m = List->DBGrid1->model();
  ASSERT_EQ(m->rowCount(), int(std::size(kinds)));
  for (int r = 0; r < m->rowCount(); ++r) {
    const int id = ShownIds()[r];
    const QVariant shown = m->index(r, 0).data(Qt::BackgroundRole);
    SCOPED_TRACE(State(id).toStdString());
    if (!expected[id].isValid()) EXPECT_FALSE(shown.isValid());
    else EXPECT_EQ(shown.value<QColor>().name(), expected[id].name());
  }
  // The client documents page colours its rows the same way.
  for (const auto& k : kinds) EXPECT_EQ(reopen::StateColour(k.state).name(), k.colour.name()) << k.state;
}

TEST_F(ReopenListTest, RowsArriveAPageAtATimeAndTheOwnViewCarriesTheClientsCell) {
  for (int i = 0; i < reopen::TReopenRows::kPageSize + 30; ++i) Header(kCasey, "open");
  const int linked = Header(kCasey, "open");
  LinkClient(linked);
  Commit();
  reopen::TReopenRows rows;
  rows.Open(reopen::TView::Own, kCasey);
  EXPECT_EQ(rows.Count(), reopen::TReopenRows::kPageSize);
  EXPECT_EQ(rows.Row(0).OpenTableID, linked);
  EXPECT_EQ(rows.Row(0).Client, "Acme Ann Bee 0821234567");
  ASSERT_TRUE(rows.canFetchMore({}));
  rows.fetchMore({});
  EXPECT_EQ(rows.Count(), reopen::TReopenRows::kPageSize + 31);
  EXPECT_FALSE(rows.canFetchMore({}));
  for (int i = 1; i < rows.Count(); ++i) EXPECT_LT(rows.Row(i).OpenTableID, rows.Row(i - 1).OpenTableID);
}

TEST_F(ReopenListTest, TheCellSearchFiltersTheRowsAsTextNeverAsQuery) {
  const int linked = Header(kCasey, "open");
  LinkClient(linked);
  const int plain = Header(kCasey, "open");
  OpenList();
  EXPECT_EQ(ShownIds(), (QList<int>{plain, linked}));
  for (auto [text, expected] : {std::pair{"123456", QList<int>{linked}}, std::pair{"acme", QList<int>{linked}},
                                std::pair{"%' or 1=1 --", QList<int>{}}, std::pair{"", QList<int>{plain, linked}}}) {
    List->edtCellSearch->setText(text);
    List->Button2Click();
    EXPECT_EQ(ShownIds(), expected) << text;
  }
}

TEST_F(ReopenListTest, TheListShowsOnEveryTillDisplay) {
  Header(kCasey, "open", "T12");
  LinkClient(Header(kCasey, "quote", "T14", "120.5000"));
  Header(kCasey, "laybuy", "T15");
  OpenList();
  for (const QSize& size : testsupport::TillDisplays()) {
    // Maximised: the frame fills the screen's free area.
    const QRect area = testsupport::TillScreen(size)->availableGeometry();
    List->setScreen(testsupport::TillScreen(size));
    List->setGeometry(area.adjusted(2, 2, -2, -2));
    QApplication::processEvents();
    EXPECT_TRUE(testsupport::Fits(*List)) << testsupport::SizeName(size).toStdString();
    if (size == QSize(1024, 768)) testsupport::Screenshot(*List, "TransactionsList");
  }
}

// ---- reopening ----

TEST_F(ReopenListTest, OpenLoadsTheTypedSaleIntoTheSalesScreen) {
  const int id = RingUpSale(kCasey, "open");
  Cash->New_T(true, "T99");
  OpenList();
  Type(QString::number(id));
  EXPECT_TRUE(List->freopen);
  EXPECT_EQ(Cash->opentable_ID_Var, id);
  ASSERT_EQ(Cash->ProductsSold.size(), 2);
  EXPECT_EQ(Cash->ProductsSold[1].Q_Array, 2);
  EXPECT_EQ(Cash->ServerTableNum, "T1");
  EXPECT_TRUE(Cash->Re_open);
  EXPECT_EQ(MainForm->The_UserID, kCasey);  // a reopen keeps the user signed in
}

TEST_F(ReopenListTest, TheFloorPlansOpenMessageOpensTheInvoiceAsIfTyped) {
  const int id = RingUpSale(kCasey, "open");
  Cash->New_T(true, "T98");
  OpenList();
  List->FloorPlanMessage(999999, id);
  EXPECT_TRUE(List->freopen);
  EXPECT_EQ(Cash->opentable_ID_Var, id);
}

TEST_F(ReopenListTest, EnterWithAnEmptyBoxOrTextDoesNothingButSay) {
  Header(kCasey, "open");
  OpenList();
  const QString before = Snapshot();
  Type("  ");
  Dialogs->ExpectMessage("Invoice was not found for logged in user. Use F2 to view all invoices");
  Type("12a");
  Dialogs->ExpectMessage("Document number was not found");
  Type("987654");
  EXPECT_FALSE(List->freopen);
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(ReopenListTest, ARefusedReopenLeavesTheSaleOnScreenAndTheStoredSalesUnchanged) {
  const int pats = RingUpSale(kPat, "open");
  const int closed = RingUpSale(kPat, "closed");
  // Casey has a sale of her own on the screen.
  const int mine = RingUpSale(kCasey, "open");
  Cash->ReopenT(false);
  Cash->opentable_ID_Var = mine;
  Cash->addArrayItemsToList(false);
  const TProductsSold lines = Cash->ProductsSold;
  SignIn(kCasey);
  MainForm->SetCreditDate(0);
  const QString before = Snapshot();

  ExecSql(Sql(), "update YOURINFO set LOCKDATE = '2010-01-01' where YOURKEY = 1");
  OpenList();
  List->AllButton->setVisible(true);  // as if Casey could see every user's sales
  List->AllButtonClick();
  // Pat's open sale: right 50 refused.
  Dialogs->ExpectInput("User Code", std::nullopt);
  Type(QString::number(pats));
  // Pat's closed sale: "Reopen document" and right 10 refused.
  Dialogs->ExpectMessage("Reopen document " + QString::number(closed) + "?", mrYes);
  Dialogs->ExpectInput("User Code", std::nullopt);
  Type(QString::number(closed));
  // The month of Pat's open sale is locked.
  ExecSql(Sql(), "update OPENTABLETEMP set OPENTABLEDATE = '2009-01-01' where OPENTABLEID = ?", {pats});
  Commit();
  List->AllButtonClick();
  Dialogs->ExpectMessage("The month has been closed off!");
  Type(QString::number(pats));
  ExecSql(Sql(), "update OPENTABLETEMP set OPENTABLEDATE = current_date where OPENTABLEID = ?", {pats});
  Commit();

  EXPECT_FALSE(List->freopen);
  EXPECT_EQ(Cash->opentable_ID_Var, mine);
  EXPECT_EQ(Cash->ProductsSold.size(), lines.size());
  EXPECT_EQ(MainForm->The_UserID, kCasey);
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(ReopenListTest, ASupervisorsCodeGrantsTakingOverASaleWithoutSigningTheSupervisorIn) {
  const int pats = RingUpSale(kPat, "open");
  SignIn(kCasey);
  OpenList();
  List->AllButton->setVisible(true);
  List->AllButtonClick();
  Dialogs->ExpectInput("User Code", QString("2222"));
  Type(QString::number(pats));
  EXPECT_TRUE(List->freopen);
  EXPECT_EQ(Cash->opentable_ID_Var, pats);
  EXPECT_EQ(MainForm->The_UserID, kCasey);
}

TEST_F(ReopenListTest, AClosedSaleTypedByNumberIsPutBackOpenWithoutItsAccountPaymentsAndLoaded) {
  const int id = RingUpSale(kSam, "closed");
  // A client payment booked for the sale at the till, with its cash-book row.
  ExecSql(Sql(), "insert into TRANSACT (TRANSACTID, AMOUNT, PAYMENT, ACCID, T_DATE) values (-1, 43.99, 'debit', 1, current_date)");
  const int transact = Count("select max(TRANSACTID) from TRANSACT");
  ExecSql(Sql(), "insert into CLIENTPAYMENT (PAYMENTID, CLIENTID, TRANSACTID, AMOUNT, REFERENCE) values (-1, 501, ?, 43.99, ?)",
          {transact, "INV" + QString::number(id)});
  ExecSql(Sql(), "insert into CLIENTDOWNPAYMENT (DOWNID, PAYMENTID, OPENTABLEID) values (-1, (select max(PAYMENTID) from CLIENTPAYMENT), ?)", {id});
  ExecSql(Sql(), "update SOLDLINKSTEMP set INVDATE = '2020-02-02' where OPENTABLEID = ?", {id});
  SignIn(kSam);
  Cash->New_T(true, "T50");
  OpenList();
  Dialogs->ExpectMessage("Reopen document " + QString::number(id) + "?", mrYes);
  Type(QString::number(id));

  EXPECT_EQ(State(id), "open");
  EXPECT_EQ(Count("select count(*) from SOLDLINKSTEMP where OPENTABLEID = ? and (COMMENT <> 'open' or INVDATE <> current_date)", {id}), 0);
  EXPECT_EQ(Count("select count(*) from CLIENTDOWNPAYMENT where OPENTABLEID = ?", {id}), 0);
  EXPECT_EQ(Count("select count(*) from CLIENTPAYMENT"), 0);
  EXPECT_EQ(Count("select count(*) from TRANSACT where TRANSACTID = ?", {transact}), 0);
  EXPECT_TRUE(List->fUpdateProductDB);
  EXPECT_TRUE(List->freopen);
  EXPECT_EQ(Cash->opentable_ID_Var, id);
  EXPECT_EQ(Cash->ProductsSold.size(), 2);
  EXPECT_TRUE(Log().join("\n").contains("Reopen removed client payment"));
}

TEST_F(ReopenListTest, AStoredReopenThatAnotherTillChangedMeanwhileWritesNothing) {
  const int id = Header(kSam, "closed");
  Commit();
  const QString before = Snapshot();
  // The checks saw "credit"; another till has made it "closed" since.
  EXPECT_THROW(reopen::ReopenStoredSale(id, "credit", false), reopen::EReopenWrite);
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(ReopenListTest, ACreditNotesInvoiceIsAskedAndChecked) {
  const int invoice = Header(kCasey, "closed");
  const int note = RingUpSale(kCasey, "open");
  ExecSql(Sql(), "insert into PRODUCTCREDIT (PCREDITID, OPENTABLEID, LINKTOOTID) values (-1, ?, ?)", {note, invoice});
  Cash->New_T(true, "T60");
  OpenList();
  struct RCase {
    std::optional<QString> answer;
    const char* message;
  } cases[] = {{std::nullopt, nullptr},
               {QString::number(note), "Inv No reserved for this credit note"},
               {QString("12x"), "Only enter integer values for the Invoice No"}};
  for (const RCase& c : cases) {
    Dialogs->ExpectInput("Invoice No", c.answer);
    if (c.message) Dialogs->ExpectMessage(c.message);
    Type(QString::number(note));
    EXPECT_FALSE(List->freopen);
  }
  Dialogs->ExpectInput("Invoice No", QString::number(invoice));
  Type(QString::number(note));
  EXPECT_TRUE(List->freopen);
  EXPECT_EQ(Cash->gCreditDetails.CreditLink_OTID, invoice);
  EXPECT_TRUE(Cash->gCreditDetails.CreditFlag);
  EXPECT_FALSE(Cash->SplitButton->isEnabled());
}

TEST_F(ReopenListTest, AClientLinkedSaleLoadsOnlyAfterThePickerConfirmsTheClient) {
  const int id = RingUpSale(kCasey, "open");
  LinkClient(id);
  Cash->New_T(true, "T70");
  const int onScreen = Cash->opentable_ID_Var;
  OpenList();
  RClientPickRequest asked;
  int answer = platform::mrCancel;
  TReopenHooks::ShowClientPicker = [&](TCashForm& cash, const RClientPickRequest& r) {
    asked = r;
    cash.gClientDetails.ClientID = 501;
    cash.gClientDetails.Client_Name = "Acme";
    return answer;
  };
  Type(QString::number(id));
  EXPECT_EQ(asked.OrderNumber, "PO-9");
  EXPECT_FALSE(List->freopen);
  EXPECT_EQ(Cash->opentable_ID_Var, onScreen);
  EXPECT_EQ(Cash->gClientDetails.ClientID, 0);
  answer = mrOk;
  Type(QString::number(id));
  EXPECT_TRUE(List->freopen);
  EXPECT_EQ(Cash->opentable_ID_Var, id);
  EXPECT_EQ(Cash->gClientDetails.ClientID, 501);
  EXPECT_EQ(Cash->Tipe_Label->text(), "CLIENT: Acme");
  EXPECT_EQ(Cash->SaleState.RentCID, 501);
}

// A closed client sale reopened: cancelling the client picker writes nothing at all; reopened and paid
// again, its stock has left the shelves once.
TEST_F(ReopenListTest, ACancelledPickerWritesNothingAndAReopenedSaleMovesItsStockOnce) {
  const auto stock = [this] { return Count("select QUANTITY from PRODUCT where PRODUCTID = 2"); };
  const auto complete = [this] {
    tender::TTenderModel tender(*Cash);
    tender.FormCreate();
    tender.FormShow();
    tender.SetFieldText(tender::tCash, "25");
    tender::TTenderServices::Completion->Do_Done(tender);
    return tender.OK_Done;
  };
  MainForm->InstalledPrinters = [] { return QStringList{"Office"}; };
  SignIn(kSam);
  Cash->New_T(true, "T30");
  Cash->gClientDetails.ClientID = 501;
  Scan(2, 2);
  ASSERT_TRUE(complete());
  const int id = Cash->opentable_ID_Var;
  ASSERT_EQ(State(id), "closed");
  ASSERT_EQ(Count("select count(*) from CLIENTTRANS where OPENTABLEID = ?", {id}), 1);
  EXPECT_EQ(stock(), 48);

  Cash->New_T(true, "T31");
  const int onScreen = Cash->opentable_ID_Var;
  int answer = platform::mrCancel;
  TReopenHooks::ShowClientPicker = [&](TCashForm& cash, const RClientPickRequest&) {
    cash.gClientDetails.ClientID = 501;
    return answer;
  };
  const QString before = Snapshot();
  OpenList();
  Dialogs->ExpectMessage("Reopen document " + QString::number(id) + "?", mrYes);
  Type(QString::number(id));
  EXPECT_FALSE(List->freopen);
  EXPECT_EQ(Snapshot(), before) << "the cancelled picker came before every write";
  EXPECT_EQ(stock(), 48);
  EXPECT_EQ(Cash->opentable_ID_Var, onScreen);

  // Another go from a fresh list, the picker confirmed this time.
  answer = mrOk;
  OpenList();
  Dialogs->ExpectMessage("Reopen document " + QString::number(id) + "?", mrYes);
  Type(QString::number(id));
  ASSERT_TRUE(List->freopen);
  EXPECT_EQ(State(id), "open");
  EXPECT_EQ(stock(), 50) << "the stock came back with the reopen";
  EXPECT_EQ(Cash->opentable_ID_Var, id);
  ASSERT_EQ(Cash->ProductsSold.size(), 1);
  EXPECT_EQ(Cash->ProductsSold[0].Q_Array, 2);

  ASSERT_TRUE(complete());
  EXPECT_EQ(State(id), "closed");
  EXPECT_EQ(stock(), 48) << "2 x A left the shelves once in all";
}

TEST_F(ReopenListTest, AZeroTotalIsWrittenFromTheLoadedLines) {
  const int id = RingUpSale(kCasey, "open");
  ExecSql(Sql(), "update OPENTABLETEMP set TOTAL = 0 where OPENTABLEID = ?", {id});
  Cash->New_T(true, "T80");
  OpenList();
  Type(QString::number(id));
  Commit();
  QSqlQuery q = ExecSql(Sql(), "select TOTAL from OPENTABLETEMP where OPENTABLEID = ?", {id});
  ASSERT_TRUE(q.next());
  EXPECT_EQ(platform::Currency::FromVariant(q.value(0)), platform::Currency::FromString(u"43.99"));
}

TEST_F(ReopenListTest, EscWithoutAReopenSignsTheUserOut) {
  Header(kCasey, "open");
  OpenList();
  List->close();
  EXPECT_EQ(MainForm->The_UserID, 0);
}

// ---- corrections ----

TEST_F(ReopenListTest, TheCashDrawerTakesOneToTwentyAndRestampsTheSale) {
  const int id = Header(kSam, "open");
  ExecSql(Sql(), "update OPENTABLETEMP set INVDATESTAMP = '2020-01-01' where OPENTABLEID = ?", {id});
  SignIn(kSam);
  OpenList();
  for (const char* bad : {"0", "21", "two"}) {
    Dialogs->ExpectInput("Enter cash drawer 1 - 20", QString(bad));
    Dialogs->ExpectMessage("Numbers only 1 - 20");
    List->ChangeCashDrawer1Click();
  }
  EXPECT_EQ(Count("select CREGNAMEID from OPENTABLETEMP where OPENTABLEID = ?", {id}), 1);
  Dialogs->ExpectInput("Enter cash drawer 1 - 20", QString(" 7 "));
  Dialogs->ExpectMessage("Set Cash drawer number to 7", mrYes);
  List->ChangeCashDrawer1Click();
  EXPECT_EQ(Count("select CREGNAMEID from OPENTABLETEMP where OPENTABLEID = ? and cast(INVDATESTAMP as date) = current_date", {id}), 7);
}

TEST_F(ReopenListTest, TheTNumberIsCutToTwentyAndRefusedOnlyWhenAnOpenSaleHasIt) {
  const int id = Header(kSam, "open", "T1");
  Header(kSam, "open", "BUSY");
  Header(kSam, "quote", "Q7");
  SignIn(kSam);
  OpenList();
  SelectId(id);
  ExpectKeyboard("BUSY");
  Dialogs->ExpectMessage("Transaction number currently in use");
  List->ChangeTNumber1Click();
  SelectId(id);
  ExpectKeyboard("Q7");
  List->ChangeTNumber1Click();
  QSqlQuery q = ExecSql(Sql(), "select TABLENUMBER from OPENTABLETEMP where OPENTABLEID = ?", {id});
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toString(), "Q7");
  SelectId(id);
  ExpectKeyboard("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  List->ChangeTNumber1Click();
  q = ExecSql(Sql(), "select TABLENUMBER from OPENTABLETEMP where OPENTABLEID = ?", {id});
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toString(), "ABCDEFGHIJKLMNOPQRST");
}

TEST_F(ReopenListTest, PatronsAndServedByAreStoredOnlyForAUserWithTheRight) {
  const int caseys = Header(kCasey, "open");
  const int id = Header(kSam, "open");
  SignIn(kCasey);
  OpenList();
  Dialogs->ExpectMessage("Access not allowed");
  List->ChangedServedby1Click();
  Dialogs->ExpectInput("User Code", std::nullopt);
  List->ChangePatrons1Click();
  EXPECT_EQ(Count("select PATRON from OPENTABLETEMP where OPENTABLEID = ?", {caseys}), 2);

  SignIn(kSam);
  OpenList();
  ExpectKeyboard("4.5");  // not a whole number: not stored
  List->ChangePatrons1Click();
  ExpectKeyboard(" 6 ");
  List->ChangePatrons1Click();
  EXPECT_EQ(Count("select PATRON from OPENTABLETEMP where OPENTABLEID = ?", {id}), 6);
  Dialogs->ExpectModal("TClockOutInForm", [](platform::Form& f) {
    EXPECT_TRUE(static_cast<TClockOutInForm&>(f).SelectUser(kPat));
    return mrOk;
  });
  Dialogs->ExpectMessage("Transfer invoice " + QString::number(id) + " to Pat L?", mrYes);
  List->ChangedServedby1Click();
  EXPECT_EQ(Count("select USERID from OPENTABLETEMP where OPENTABLEID = ?", {id}), kPat);
}

TEST_F(ReopenListTest, RemovingAccountDetailsAsksTheRightAndLogsEveryRowItDeletes) {
  const int id = Header(kCasey, "open");
  LinkClient(id);
  Payment(id, "Account", "30.0000");
  Payment(id, "Cash", "12.5000");
  SignIn(kCasey);
  OpenList();
  SelectId(id);
  Dialogs->ExpectMessage("Remove Acme account details from Invoice: " + QString::number(id), mrYes);
  Dialogs->ExpectInput("User Code", std::nullopt);
  List->ChangeCompany1Click();
  EXPECT_EQ(Count("select count(*) from PAYMENTTEMP where OPENTABLEID = ?", {id}), 2);

  SignIn(kSam);
  SelectId(id);
  Dialogs->ExpectMessage("Remove Acme account details from Invoice: " + QString::number(id), mrYes);
  List->ChangeCompany1Click();
  EXPECT_EQ(Count("select count(*) from PAYMENTTEMP where OPENTABLEID = ?", {id}), 0);
  EXPECT_EQ(Count("select count(*) from CLIENTTRANS where OPENTABLEID = ?", {id}), 0);
  const QString log = Log().join("\n");
  EXPECT_TRUE(log.contains("User selected to remove account details form invoice: Sam L"));
  EXPECT_TRUE(log.contains("RemoveAccountDetails Payment removed Account 30.00"));
  EXPECT_TRUE(log.contains("RemoveAccountDetails Payment removed Cash 12.50"));
  EXPECT_TRUE(log.contains("Client link removed"));
  EXPECT_TRUE(List->gLinkAClient);

  SelectId(id);
  Dialogs->ExpectMessage("No Clients are linked to this invoice");
  List->ChangeCompany1Click();
}

TEST_F(ReopenListTest, LinkToANewAccountOpensTheSelectedSaleWhateverTheBoxHolds) {
  const int selected = RingUpSale(kSam, "open");
  LinkClient(selected);
  const int other = RingUpSale(kSam, "open");
  SignIn(kSam);
  Cash->New_T(true, "T90");
  OpenList();
  SelectId(selected);
  List->NumEdit->setText(QString::number(other));
  int asked = 0;
  TReopenHooks::ShowClientPicker = [&](TCashForm& cash, const RClientPickRequest& r) {
    asked = r.SaleID;
    EXPECT_EQ(r.ClientID, 0);  // a new link
    cash.gClientDetails.ClientID = 501;
    return mrOk;
  };
  Dialogs->ExpectMessage("Link invoice " + QString::number(selected) + " to a new Client.", mrYes);
  List->LinkInvoicetonewaccount1Click();
  EXPECT_EQ(asked, selected);
  EXPECT_EQ(Cash->opentable_ID_Var, selected);
  EXPECT_EQ(Count("select count(*) from CLIENTTRANS where OPENTABLEID = ?", {selected}), 0);
}

// ---- tills on one server ----

class ReopenThroughServerTest : public ReopenListTest {
protected:
  bool ThroughServer() const override { return true; }
};

TEST_F(ReopenThroughServerTest, ALostServerIsAClearMessageAndTheNextTryWorks) {
  testsupport::PrivateFirebird server;
  Db->QueltoDBConnection.Close();
  Db->QueltoDBConnection.Database = server.ServerPath(DbPath);
  Db->QueltoDBConnection.Open();
  Db->MainTransaction.StartTransaction();
  const int id = Header(kSam, "open");
  Commit();
  server.Kill();
  try {
    reopen::SetPatrons(id, 5);
    ADD_FAILURE() << "a write without a server";
  } catch (const reopen::EReopenWrite& e) {
    EXPECT_TRUE(e.Message().contains("lost")) << e.Message().toStdString();
  }
  server.Restart();
  reopen::SetPatrons(id, 5);
  EXPECT_EQ(Count("select PATRON from OPENTABLETEMP where OPENTABLEID = ?", {id}), 5);
}

}  // namespace
