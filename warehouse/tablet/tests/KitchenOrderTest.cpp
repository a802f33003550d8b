// The kitchen order of a tablet order: entries merged, inserted and deleted in the pending grid, stored at
// save points, sent, re-sent or cancelled through the print request (seen by a scripted local server),
// and units removed from the order taken out of the pending ticket.
#include <QtCore/QJsonArray>

#include "shared/LocalServerEndpoint.h"
#include "shared/OrderSnapshot.h"
#include "testsupport/FakeServerMethodPeer.h"
#include "warehouse/tablet/KitchenOrder.h"
#include "warehouse/tablet/DMPOS.h"
#include "warehouse/tablet/TabletSlip.h"
#include "warehouse/tests/WarehouseFixture.h"

namespace {

using warehouse::TKitchenOrder;
using warehouse::TOrderGrid;

// The sale screen as far as the kitchen order sees it: a save point makes the header of a new order.
struct TestHost : warehouse::IKitchenOrderHost {
  // Host and kitchen order refer to each other. The kitchen order takes the host in its
  // constructor, so the pointer back is set later, in SetUp; SaveButton must not run before that.
  warehouse::TDM1& DM;
  TKitchenOrder* Kitchen = nullptr;
  // New means that the order has no header row yet; OTID stays 0 until the first save point makes
  // one.
  bool Editing = false, Closed = false, New = true;
  // Previous starts at a value other than 0 so that a call of ResetPreviousOrder shows.
  int OTID = 0, Previous = 7, RemoveForms = 0, Modifiers = 0, PanelsClosed = 0, Saves = 0;
  QString Reference = "T4", Server = "Ann";
  // Product id and the quantity still in the sale. CorrectAndUpdateKitchOrder brings the pending
  // rows down to these numbers.
  QList<QPair<int, int>> Lines;
  explicit TestHost(warehouse::TDM1& dm) : DM(dm) {}
  bool ButtonEditing() const override { return Editing; }
  bool Tran_Is_Closed(bool prompt) override {
    // The message comes when the caller asks for it, and a test that gets here has to script it
    // with ExpectMessage.
    if (Closed && prompt) platform::ShowMessage(warehouse::kClosedForEditing);
    return Closed;
  }
  bool NewTableFlag() const override { return New; }
  int OpenTableID() const override { return OTID; }
  QString ServerTableNum() const override { return Reference; }
  void SetServerTableNum(const QString& r) override { Reference = r; }
  QString ServerName() const override { return Server; }
  QDateTime TableTime() const override { return QDateTime(QDate(2026, 12, 30), QTime(12, 30)); }
  QDateTime TableDate() const override { return QDateTime(QDate(2026, 12, 30), QTime(0, 0)); }
  void ResetPreviousOrder() override { Previous = 0; }
  // Handed out by reference below: the kitchen order writes these flags itself, and the tests read
  // its requests from them or set them by hand.
  bool Send = false, Save = false, Insert = false;
  // 1 is the pending grid, 2 the grid of sent rows; Send_Order_Box acts on the one chosen here.
  int Grid = 1;
  bool& SendOrder() override { return Send; }
  bool& SaveOrders() override { return Save; }
  bool& OInsertFlag() override { return Insert; }
  int& gSelectedOrderGrid() override { return Grid; }
  QList<QPair<int, int>> LineQuantities() const override { return Lines; }
  QString Get_POS_Location() override { return "Patio"; }
  // The header comes before the kitchen rows, because Save_Order_Box stores nothing while the
  // order is new. A closed order is refused before the save is counted.
  bool SaveButton(bool) override {
    if (Closed) return false;
    ++Saves;
    if (New) {
      OTID = DM.GetNewPrimaryKey("opentabletemp", "opentableid");
      DM.Exec("insert into OPENTABLETEMP (OPENTABLEID, COMMENT, TABLENUMBER) values (?, 'open', ?)", {OTID, Reference});
      DM.CommitWork();
      // Has to be cleared before Save_Order_Box below, which asks NewTableFlag through the host.
      New = false;
    }
    // Send decides whether the pending rows are stored as sent or as still to be sent.
    Kitchen->Save_Order_Box(Send);
    return true;
  }
  void Open_Remove_Form() override { ++RemoveForms; }
  void Show_Modifiers(int, const QString&) override { ++Modifiers; }
  void CloseItemsPanel() override { ++PanelsClosed; }
};

// The members are public because the case functions further down are plain lambdas that work on
// the fixture from outside.
class KitchenOrderTest : public whtest::WarehouseTest {
public:
  void SetUp() override {
    WarehouseTest::SetUp();
    // The server is started first, since its port goes into the settings that the form is started
    // with.
    Peer = testsupport::FakeLocalServerTls(LocalServerPasswordSetting());
    WriteSettings(QString("[Settings]\nVoskSync=0\nPOSSync=1\n[Server]\nIP=127.0.0.1\nPORT=%1\n[UserLocal]\nUserID=1\n"
                          "[Vosk]\nWH_SyncID=WH-9\n[AppSettings]\nSavedIP=yes\n")
                      .arg(Peer->Port()));
    Form = Start();
    DM.fMainForm = Form.get();
    DM.Make_Connection(Form->fDoc_FilePath + "QueltoPosData.sqlite");
    // Three kinds of button: a product with its own print location, a product with an empty one,
    // and a heading with product 0.
    DM.Exec("insert into BUTTONS (BID, PAGE, CAPTION, PRODUCTID, PRINTLOCATION) values "
            "(11, 1, 'Burger', 5, 'grill'), (12, 1, 'Coke', 6, ''), (13, 1, 'Mains', 0, 'pass')");
    DM.CommitWork();
    Host.Kitchen = &Kitchen;
  }
  // The form and the server go away with the fixture, so no request may still be under way.
  void TearDown() override { Settle(); }
  // Every request started has been answered on the form.
  void Settle() {
    // isVisibleTo tells whether the indicator would show if the form were shown; isVisible would
    // be false throughout for a form that is not on screen, and the wait would end at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Form->AniIndicator1->isVisibleTo(Form.get()); }, 20000));
  }
  // The orders the server received, once `count` of them came (requests run side by side).
  QList<testsupport::FakeServerMethodPeer::Call> Prints(int count) {
    // Waits for at least this many, so the callers compare the size as well. Called with a number
    // already reached, it just lets open requests finish, which is how the cases show that nothing
    // more was printed.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Peer->CallsOf("Print_DLL_Orders").size() >= count; }, 20000));
    Settle();
    return Peer->CallsOf("Print_DLL_Orders");
  }
  void Tap(const QString& desc, int pid, int bid, int qty = 1) {
    // Passes on the insert flag as the kitchen order left it, as a product button would.
    Kitchen.Add_To_Order_Box(Host.Insert, desc, "12:00:00", QString::number(pid), bid, qty);
  }
  // Product 0 marks a heading. The quantity 1 is handed over but not shown: the row reads "  #
  // Mains x", with nothing after the x.
  void Heading(const QString& caption) { Kitchen.Add_To_Order_Box(false, "  # " + caption, "12:00:00", "0", 13, 1); }
  // Description and quantity of every pending row that is not blank.
  QStringList Pending() const { return Shown(Kitchen.Order_Box); }
  // The cells of a row are quantity, description, time, product id, print location and button id,
  // numbered from 0. Blank rows are left out, so a position in this list need not be the row
  // number in the grid.
  static QStringList Shown(const TOrderGrid& g) {
    QStringList rows;
    for (int r = 0; r < g.RowCount(); ++r)
      if (!g.RowBlank(r)) rows << g.Cell(1, r) + " x" + g.Cell(0, r);
    return rows;
  }
  QStringList Stored(const QString& sent) {
    QStringList rows;
    // ORDERSENT holds the words True and False as text, so sent has to be spelled exactly so.
    QSqlQuery q = DM.Exec("select DESCRIPTION, QTY from ORDERS where ORDERSENT = ? order by ORDERINDEX", {sent});
    while (q.next()) rows << q.value(0).toString() + " x" + q.value(1).toString();
    return rows;
  }

  // The order of these members matters: DM points to the form, Host refers to DM, and Kitchen
  // refers to both DM and Host. Each is built after what it needs and destroyed before it.
  std::unique_ptr<testsupport::FakeServerMethodPeer> Peer;
  std::unique_ptr<warehouse::TTabbedwithNavigationForm> Form;
  warehouse::TDM1 DM;
  TestHost Host{DM};
  TKitchenOrder Kitchen{DM, Host};
};

struct RKitchenCase {
  // Becomes part of the test's name, so it must be unique and made of letters, digits and
  // underscores.
  const char* name;
  std::function<void(KitchenOrderTest&)> run;
};

class KitchenCases : public KitchenOrderTest, public ::testing::WithParamInterface<RKitchenCase> {
public:
  void Run() { GetParam().run(*this); }
};

// Found by GoogleTest through the argument's type; a failing case is then reported by its name and
// not as raw bytes.
void PrintTo(const RKitchenCase& c, std::ostream* os) { *os << c.name; }

TEST_P(KitchenCases, OnATabletFile) { Run(); }

INSTANTIATE_TEST_SUITE_P(
    Kitchen, KitchenCases,
    ::testing::Values(
        RKitchenCase{"TwoTapsMergeAHeadingSplits",
                     [](KitchenOrderTest& t) {
                       t.Tap("Burger", 5, 11);
                       t.Tap("Burger", 5, 11);
                       EXPECT_EQ(t.Pending(), QStringList{"Burger x2"});
                       EXPECT_EQ(t.Kitchen.Order_Box.RowCount(), 2) << "one blank row at the end";
                       EXPECT_EQ(t.Host.Previous, 0);
                       // A change of the pending grid asks for a save, which the next save point
                       // carries out.
                       EXPECT_TRUE(t.Host.Save);
                       t.Heading("Mains");
                       t.Tap("Burger", 5, 11);
                       // The third burger gets a row of its own although product and button are
                       // the same: entries are not merged across a heading, or the kitchen would
                       // see it under the wrong course.
                       EXPECT_EQ(t.Pending(), (QStringList{"Burger x2", "  # Mains x", "Burger x1"}));
                       EXPECT_EQ(t.Kitchen.Order_Box.Cell(4, 0), "grill") << "the button's print location";
                       EXPECT_EQ(t.Kitchen.Order_Box.Cell(4, 1), "pass");
                       // Rows 0 to 2 are burger, heading and burger, so this one lands in row 3
                       // with its quantity of 3.
                       t.Tap("Coke", 6, 12, 3);
                       EXPECT_EQ(t.Kitchen.Order_Box.Cell(4, 3), "kitchen") << "an empty location is the kitchen";
                       EXPECT_EQ(t.Kitchen.Order_Box.Cell(0, 3), "3");
                       t.Host.Editing = true;
                       t.Tap("Coke", 6, 12);
                       EXPECT_EQ(t.Kitchen.Order_Box.Cell(0, 3), "3") << "nothing while buttons are edited";
                     }},
        RKitchenCase{"ANewOrderSentBeforeAnySaveIsStoredAsSentByTheNextSave",
                     [](KitchenOrderTest& t) {
                       t.Tap("Burger", 5, 11);
                       // Prints first and then calls the host's save point, which makes the
                       // header. That order explains the order number 0 in the print and the row
                       // that is nevertheless stored as sent.
                       t.Kitchen.Image5Click();
                       EXPECT_EQ(t.Host.PanelsClosed, 1);
                       EXPECT_EQ(t.Host.Saves, 1) << "the send is followed by a save point";
                       EXPECT_EQ(t.Stored("True"), QStringList{"Burger x1"});
                       EXPECT_TRUE(t.Stored("False").isEmpty());
                       // The sent rows move over to the other grid, so a second send does not
                       // print them again as new.
                       EXPECT_EQ(t.Shown(t.Kitchen.Confirmed_Box), QStringList{"Burger x1"});
                       EXPECT_TRUE(t.Pending().isEmpty());
                       const auto prints = t.Prints(1);
                       ASSERT_EQ(prints.size(), 1);
                       EXPECT_EQ(prints[0].Sent[10].toInt(), 0) << "printed before the order had a header";
                     }},
        RKitchenCase{"AfterASendSaveStoresNewItemsAsSentWithoutPrinting",
                     [](KitchenOrderTest& t) {
                       t.Tap("Burger", 5, 11);
                       t.Kitchen.Image5Click();
                       ASSERT_EQ(t.Prints(1).size(), 1);
                       t.Tap("Coke", 6, 12);
                       // The send flag is still set from the first send, and SaveButton hands it
                       // on: the Coke is stored as sent without having gone to the printer.
                       t.Host.SaveButton(true);
                       EXPECT_EQ(t.Stored("True"), (QStringList{"Burger x1", "Coke x1"}));
                       EXPECT_EQ(t.Prints(1).size(), 1);
                     }},
        RKitchenCase{"ReSendAsksAndCancelSendsNothing",
                     [](KitchenOrderTest& t) {
                       t.Tap("Burger", 5, 11);
                       t.Kitchen.Image5Click();
                       ASSERT_EQ(t.Prints(1).size(), 1);
                       // From here on Send_Order_Box works on the sent grid, whose selected row
                       // must not be blank.
                       t.Host.Grid = 2;
                       t.Kitchen.Confirmed_Box.Row = 0;
                       const QString ask = "YES to RE-SEND\r\nNO to **CANCEL ORDER**";
                       // The three answers are used up in this order, one for each call of
                       // Send_Order_Box below.
                       t.Dialogs->ExpectMessage(ask, platform::mrCancel)
                           .ExpectMessage(ask, platform::mrYes)
                           .ExpectMessage(ask, platform::mrNo);
                       EXPECT_FALSE(t.Kitchen.Send_Order_Box());
                       EXPECT_EQ(t.Prints(1).size(), 1) << "Cancel sends nothing";
                       EXPECT_TRUE(t.Kitchen.Send_Order_Box());
                       ASSERT_EQ(t.Prints(2).size(), 2);  // requests run side by side: one at a time here
                       EXPECT_TRUE(t.Kitchen.Send_Order_Box());
                       const auto prints = t.Prints(3);
                       ASSERT_EQ(prints.size(), 3);
                       // Argument 2 is set for both a re-send and a cancellation; argument 3 is
                       // what tells the cancellation apart.
                       EXPECT_TRUE(prints[1].Sent[2].toBool());
                       EXPECT_FALSE(prints[1].Sent[3].toBool());
                       EXPECT_TRUE(prints[2].Sent[2].toBool());
                       EXPECT_TRUE(prints[2].Sent[3].toBool()) << "No cancels the order";
                       // Row 0 is the burger and row 1 the blank row that ends the grid.
                       t.Kitchen.Confirmed_Box.Row = 1;
                       t.Dialogs->ExpectMessage(warehouse::kNothingToSend);
                       EXPECT_FALSE(t.Kitchen.Send_Order_Box()) << "the blank row is nothing to send";
                       // The pending grid was emptied by the send, so there is nothing to send
                       // here either.
                       t.Host.Grid = 1;
                       t.Dialogs->ExpectMessage(warehouse::kNothingToSend);
                       EXPECT_FALSE(t.Kitchen.Send_Order_Box());
                     }},
        RKitchenCase{"RemovingOneOfThreeUnitsLeavesTwo",
                     [](KitchenOrderTest& t) {
                       t.Tap("Burger", 5, 11, 3);
                       // Two of the three burgers are left in the sale, so the pending row has to
                       // come down from 3 to 2.
                       t.Host.Lines = {{5, 2}};
                       t.Kitchen.CorrectAndUpdateKitchOrder();
                       EXPECT_EQ(t.Pending(), QStringList{"Burger x2"});
                       // A product that is gone altogether is listed with quantity 0.
                       t.Host.Lines = {{5, 0}};
                       t.Kitchen.CorrectAndUpdateKitchOrder();
                       EXPECT_TRUE(t.Pending().isEmpty()) << "all removed";
                     }},
        RKitchenCase{"TheLastUnitTakesItsOptionRowsAlong",
                     [](KitchenOrderTest& t) {
                       t.Tap("Burger", 5, 11);
                       // An option carries product -1 and button -1 and belongs to the product row
                       // above it. Left behind, "no onions" would read as an option of another
                       // product.
                       t.Kitchen.Add_To_Order_Box(false, "   no onions", "12:00:00", "-1", -1, 1);
                       t.Tap("Coke", 6, 12);
                       // The Coke still has its one unit in the sale, so its row marks where the
                       // removal has to stop.
                       t.Host.Lines = {{5, 0}, {6, 1}};
                       t.Kitchen.CorrectAndUpdateKitchOrder();
                       EXPECT_EQ(t.Pending(), QStringList{"Coke x1"});
                     }},
        RKitchenCase{"TrashOnAHeadingRemovesTheRowWithoutARightCheck",
                     [](KitchenOrderTest& t) {
                       t.Tap("Burger", 5, 11);
                       t.Heading("Mains");
                       t.Tap("Coke", 6, 12);
                       t.Kitchen.Order_Box.Row = 1;
                       // Cleared here so that the check below shows the deletion itself asking for
                       // a save; the taps had already set it.
                       t.Host.Save = false;
                       t.Kitchen.SpeedButton3Click();
                       EXPECT_EQ(t.Pending(), (QStringList{"Burger x1", "Coke x1"}));
                       EXPECT_EQ(t.Host.RemoveForms, 0);
                       EXPECT_TRUE(t.Host.Save);
                       // Now a product row: the trash button opens the host's removal form and
                       // leaves the grid alone, so both rows are still there.
                       t.Kitchen.Order_Box.Row = 0;
                       t.Kitchen.SpeedButton3Click();
                       EXPECT_EQ(t.Host.RemoveForms, 1) << "a product row goes through the removal form";
                       EXPECT_EQ(t.Pending().size(), 2);
                       // The trailing blank row deleted: the grid still ends blank, so the next entry adds.
                       t.Kitchen.Order_Box.Row = t.Kitchen.Order_Box.RowCount() - 1;
                       t.Kitchen.SpeedButton3Click();
                       // Entries go into the blank last row; without one the Tea would have no row
                       // to land in.
                       t.Tap("Tea", 7, 14);
                       EXPECT_EQ(t.Pending(), (QStringList{"Burger x1", "Coke x1", "Tea x1"}));
                     }},
        RKitchenCase{"InsertOpensABlankRowBelowTheSelection",
                     [](KitchenOrderTest& t) {
                       t.Tap("Burger", 5, 11);
                       t.Tap("Coke", 6, 12);
                       t.Kitchen.Order_Box.Row = 0;
                       // Moves the Coke from row 1 to row 2 and selects the new blank row 1.
                       t.Kitchen.SpeedButton4Click();
                       EXPECT_TRUE(t.Host.Insert);
                       EXPECT_EQ(t.Kitchen.Order_Box.Row, 1);
                       EXPECT_TRUE(t.Kitchen.Order_Box.RowBlank(1));
                       EXPECT_EQ(t.Kitchen.Order_Box.Cell(1, 2), "Coke");
                       t.Kitchen.Add_To_Order_Box(true, "  # Drinks", "12:00:00", "0", 13, 1);
                       EXPECT_EQ(t.Pending(), (QStringList{"Burger x1", "Coke x1", "  # Drinks x"}))
                           << "the entry goes to the last row, the inserted one stays for the next";
                       // A heading put into the blank last row leaves a blank row behind it for the next.
                       t.Kitchen.Order_Box.Row = t.Kitchen.Order_Box.RowCount() - 1;
                       // The selection is the blank last row this time, so the heading entered
                       // next fills the very row the grid ended with.
                       t.Kitchen.SpeedButton4Click();
                       t.Kitchen.Add_To_Order_Box(true, "  # Sweets", "12:00:00", "0", 13, 1);
                       t.Tap("Tea", 7, 14);
                       EXPECT_EQ(t.Pending(), (QStringList{"Burger x1", "Coke x1", "  # Drinks x", "  # Sweets x",
                                                           "Tea x1"}));
                       // On a closed order the button gives the message that Tran_Is_Closed shows
                       // on request.
                       t.Host.Closed = true;
                       t.Dialogs->ExpectMessage(warehouse::kClosedForEditing);
                       t.Kitchen.SpeedButton4Click();
                     }},
        RKitchenCase{"AnEmptyReferenceBecomesOne",
                     [](KitchenOrderTest& t) {
                       // The order is made to look saved, with no header row in the file:
                       // Save_Order_Box goes by what the host tells it.
                       t.Host.New = false;
                       t.Host.OTID = 3;
                       t.Host.Reference = "1";
                       t.Tap("Burger", 5, 11);
                       ASSERT_TRUE(t.Kitchen.Save_Order_Box(false));
                       t.Host.Reference = "";
                       // The rows were stored under reference 1. With the reference empty,
                       // Display_order first sets it to 1 and then finds them, so an empty
                       // reference and "1" lead to the same ticket.
                       t.Kitchen.Display_order();
                       EXPECT_EQ(t.Host.Reference, "1");
                       EXPECT_EQ(t.Pending(), QStringList{"Burger x1"});
                       // These cells come back from the file and not from the tap, so product,
                       // print location and button have survived the round trip.
                       EXPECT_EQ(t.Kitchen.Order_Box.Cell(3, 0), "5");
                       EXPECT_EQ(t.Kitchen.Order_Box.Cell(4, 0), "grill");
                       EXPECT_EQ(t.Kitchen.Order_Box.Cell(5, 0), "11");
                       EXPECT_EQ(t.Kitchen.Order_Box.Cell(2, 0).size(), 8) << "the time as text";
                     }}),
    [](const ::testing::TestParamInfo<RKitchenCase>& i) { return std::string(i.param.name); });

// What the kitchen printer gets: both grids whole, the order's values, the sent grid's row count.
TEST_F(KitchenOrderTest, TheSendCarriesBothGridsInTheStreamForm) {
  Host.New = false;
  Host.OTID = 42;
  // A row already sent, followed by the blank row a grid ends with; the row count of 2 sent below
  // includes that blank row.
  Kitchen.Confirmed_Box.SetCells(0, {"1", "Soup", "11:00:00", "9", "kitchen", "15"});
  Kitchen.Confirmed_Box.SetRowCount(2);
  // The comma in the description is there to force quoting in the stream form.
  Tap("Burger, large", 5, 11, 2);
  Heading("Mains");
  Kitchen.Send_New_Order("sendorder");
  const auto prints = Prints(1);
  ASSERT_EQ(prints.size(), 1);
  const QJsonArray& sent = prints[0].Sent;
  EXPECT_EQ(sent[0].toString(), kShippedClientPassword);
  EXPECT_FALSE(sent[1].toBool());
  EXPECT_FALSE(sent[2].toBool());
  EXPECT_EQ(sent[4].toString(), "sendorder");
  EXPECT_EQ(sent[5].toString(), "T4");
  EXPECT_EQ(sent[6].toString(), "Patio");
  EXPECT_EQ(sent[7].toString(), "Ann");
  EXPECT_EQ(sent[10].toInt(), 42);
  EXPECT_EQ(sent[11].toInt(), 2) << "the sent grid's rows";
  EXPECT_EQ(sent[12].toInt(), 1) << "one patron";
  const QByteArray pending = QByteArray::fromBase64(sent[13].toString().toLatin1());
  // Descriptions with a comma or leading spaces are quoted, while Soup below is not. The blank
  // last row is sent too, as five commas between six empty cells.
  EXPECT_EQ(pending, "2,\"Burger, large\",12:00:00,5,grill,11\r\n,\"  # Mains\",12:00:00,0,pass,13\r\n,,,,,\r\n");
  EXPECT_EQ(QByteArray::fromBase64(sent[14].toString().toLatin1()), "1,Soup,11:00:00,9,kitchen,15\r\n,,,,,\r\n");
  EXPECT_EQ(ordersnapshot::Read(pending)[0][1], "Burger, large");
  // This order already has a header, so the send stores its rows as sent at once and needs no save
  // point afterwards.
  EXPECT_EQ(Stored("True"), (QStringList{"Burger, large x2", "  # Mains x"}));
}

// The unsent rows are replaced in one transaction: a failing insert keeps the pending ticket as stored.
TEST_F(KitchenOrderTest, ASaveThatFailsKeepsTheStoredTicketAndIsTriedAgain) {
  Host.New = false;
  Host.OTID = 3;
  Tap("Burger", 5, 11);
  ASSERT_TRUE(Kitchen.Save_Order_Box(false));
  // Refuses one particular row. The burger before it goes in without trouble, so the failure comes
  // when the old rows are already deleted and part of the new ones written; only a rollback brings
  // back the stored ticket.
  DM.Exec("create trigger NoPoison before insert on ORDERS when new.DESCRIPTION = 'Poison' "
          "begin select raise(abort, 'refused'); end");
  DM.CommitWork();
  Tap("Poison", 8, 16);
  Dialogs->ExpectMessage("The kitchen order was not saved");
  EXPECT_FALSE(Kitchen.Save_Order_Box(false));
  EXPECT_EQ(Stored("False"), QStringList{"Burger x1"});
  EXPECT_TRUE(Host.Save) << "the next save point tries again";
  DM.Exec("drop trigger NoPoison");
  DM.CommitWork();
  // Both rows are still in the pending grid after the failure, so the repeated save stores the
  // whole ticket.
  EXPECT_TRUE(Kitchen.Save_Order_Box(false));
  EXPECT_EQ(Stored("False"), (QStringList{"Burger x1", "Poison x1"}));
  // Rows stored as sent are never replaced by a save.
  DM.Exec("update ORDERS set ORDERSENT = 'True' where DESCRIPTION = 'Burger'");
  DM.CommitWork();
  // The grid is emptied directly and not through the kitchen order, so the request to save is set
  // by hand on the next line.
  Kitchen.Order_Box.Clear();
  Host.Save = true;
  EXPECT_TRUE(Kitchen.Save_Order_Box(false));
  EXPECT_EQ(Stored("True"), QStringList{"Burger x1"});
  // Saving an empty grid removes the unsent rows: Poison is gone, while the burger marked as sent
  // stays.
  EXPECT_TRUE(Stored("False").isEmpty());
  Host.Save = true;
  Host.New = true;
  EXPECT_FALSE(Kitchen.Save_Order_Box(false)) << "an order without a header stores nothing";
}

// A damaged row (text where a number belongs) is passed over; the rows after it are still corrected.
TEST_F(KitchenOrderTest, ARowThatIsNoNumberDoesNotStopTheCorrection) {
  // The first damaged row has a product id that is no number, the second a quantity that is none.
  // The row count is raised after each so that a blank row follows, and the Coke then lands in row
  // 2.
  Kitchen.Order_Box.SetCells(0, {"2", "Odd", "12:00:00", "abc", "kitchen", "1"});
  Kitchen.Order_Box.SetRowCount(2);
  Kitchen.Order_Box.SetCells(1, {"x", "Odd qty", "12:00:00", "5", "kitchen", "1"});
  Kitchen.Order_Box.SetRowCount(3);
  Tap("Coke", 6, 12, 3);
  Host.Lines = {{6, 1}};
  Kitchen.CorrectAndUpdateKitchOrder();
  // Both damaged rows stay as they were: "Odd qty xx" is the description, the x added by Shown and
  // the cell's own x. The Coke behind them goes from 3 to 1.
  EXPECT_EQ(Pending(), (QStringList{"Odd x2", "Odd qty xx", "Coke x1"}));
}

// A button id decides first: 11 gives grill, and an empty location (12) or an unknown button (99)
// gives kitchen, without a look at the product's other buttons. With button -1 the product's
// buttons are searched: "WRAP XL" matches its caption in any letter case and gives bar, and
// "Other" matches none and gives cold. A product without a button gives kitchen. "coke" finds its
// button by caption, and there the empty location comes back as it is.
TEST_F(KitchenOrderTest, PrintLocationsComeFromTheButtons) {
  DM.Exec("insert into BUTTONS (BID, PAGE, CAPTION, PRODUCTID, PRINTLOCATION) values "
          "(21, 2, 'Wrap', 9, 'cold'), (22, 2, 'Wrap XL', 9, 'bar')");
  struct RCase {
    int bid;
    QString pid, desc, location;
  } cases[] = {{11, "5", "", "grill"},   {12, "6", "", "kitchen"}, {99, "5", "", "kitchen"},
               {-1, "9", "WRAP XL", "bar"}, {-1, "9", "Other", "cold"}, {-1, "-1", "Other", "kitchen"},
               {-1, "6", "coke", ""}};
  for (const RCase& c : cases)
    EXPECT_EQ(Kitchen.Get_Print_Location(c.bid, c.pid, c.desc), c.location) << c.bid << " " << c.pid.toStdString();
}

}  // namespace
