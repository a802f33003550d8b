// The kitchen panel, Print and Sync on the sale screen itself: entries from product taps, the save point
// storing them, a loaded order showing them again, "Send Order" printing them through a scripted local
// server, and pictures of the panel with pending and sent rows.
#include <QtGui/QScreen>
#include <QtTest/QTest>

#include "shared/LocalServerEndpoint.h"
#include "testsupport/FakeServerMethodPeer.h"
#include "testsupport/LayoutCheck.h"
#include "warehouse/WarehouseServices.h"
#include "warehouse/tablet/KitchenPanel.h"
#include "warehouse/tablet/PosForm.h"
#include "warehouse/tablet/TabletSlip.h"
#include "warehouse/tablet/tests/SaleScreenPeerFixture.h"
#include "warehouse/tests/WarehouseFixture.h"

namespace {

class KitchenPanelTest : public tablettest::SaleScreenPeerTest {
protected:
  void AddStock() override {
    tablettest::AddProduct(DM, 1, "Cheese burger", "11.50", "4.00");
    tablettest::AddProduct(DM, 2, "Cola 330ml", "18.50", "9.00");
    DM.Exec("insert into BUTTONS (BID, PAGE, CAPTION, PRODUCTID, PRINTLOCATION) values "
            "(11, 1, 'Burger', 1, 'grill'), (12, 1, 'Cola', 2, 'bar')");
  }
  void SetUp() override {
    SaleScreenPeerTest::SetUp();
    if (HasFatalFailure()) return;
    Pos->show();
    Pos->ServerTableNum = "T1";
    Panel = Pos->KitchenPanel;
  }
  void Tap(int pid, const QString& caption, int bid) { Pos->Add_Product_To_Sale(pid, 1, -1, "", caption, bid); }
  // What a grid view shows: quantity and description of every row that is not blank.
  static QStringList Shown(QTableView* view) {
    QStringList rows;
    for (int r = 0; r < view->model()->rowCount(); ++r) {
      const QString desc = view->model()->index(r, 1).data().toString();
      if (!desc.isEmpty()) rows << desc + " x" + view->model()->index(r, 0).data().toString();
    }
    return rows;
  }
  QStringList Stored(const QString& sent) {
    QStringList rows;
    QSqlQuery q = DM.Exec("select DESCRIPTION, QTY from ORDERS where ORDERSENT = ? order by ORDERINDEX", {sent});
    while (q.next()) rows << q.value(0).toString() + " x" + q.value(1).toString();
    return rows;
  }
  void Reopen(int id) {
    Pos->ReopenT(false);
    Pos->opentable_ID_Var = id;
    Pos->addArrayItemsToList(false);
    Pos->AddAllToList(false);
    Pos->Display_order();
  }

  warehouse::TKitchenPanel* Panel = nullptr;
};

TEST_F(KitchenPanelTest, TapsSaveLoadAndSendTheKitchenOrder) {
  Tap(1, "Burger", 11);
  Tap(1, "Burger", 11);
  Tap(2, "Cola", 12);
  EXPECT_EQ(Shown(Panel->Order_Box), (QStringList{"Burger x2", "Cola x1"}));
  EXPECT_EQ(Panel->Kitchen.Order_Box.Cell(4, 1), "bar");
  Pos->Image10->click();  // Save, then a new order
  EXPECT_EQ(Stored("False"), (QStringList{"Burger x2", "Cola x1"}));
  EXPECT_TRUE(Shown(Panel->Order_Box).isEmpty()) << "the new order starts with empty grids";
  const int id = DM.Scalar("select max(OPENTABLEID) from OPENTABLETEMP").toInt();
  Reopen(id);
  EXPECT_EQ(Pos->ServerTableNum, "T1");
  EXPECT_EQ(Shown(Panel->Order_Box), (QStringList{"Burger x2", "Cola x1"}));

  Pos->Image5->click();  // "Send Order"
  EXPECT_EQ(Shown(Panel->Confirmed_Box), (QStringList{"Burger x2", "Cola x1"}));
  EXPECT_TRUE(Shown(Panel->Order_Box).isEmpty());
  EXPECT_EQ(Stored("True"), (QStringList{"Burger x2", "Cola x1"}));
  EXPECT_TRUE(Stored("False").isEmpty());
  EXPECT_EQ(Pos->tcButtons->currentWidget(), Pos->tbMainMenu) << "the items slide away";
  const auto prints = Calls("Print_DLL_Orders", 1);
  ASSERT_EQ(prints.size(), 1);
  EXPECT_EQ(prints[0].Sent[5].toString(), "T1");
  EXPECT_EQ(prints[0].Sent[7].toString(), "Ann Lee");
  EXPECT_EQ(prints[0].Sent[10].toInt(), id);

  // More after the send: saved as sent, not printed again; a removed unit leaves the pending ticket.
  Tap(1, "Burger", 11);
  Tap(1, "Burger", 11);
  Pos->ProductsSold.last().Q_Array -= 1;
  for (auto& line : Pos->ProductsSold)
    if (line.PID_Array == 1) line.Q_Array = 3;
  Pos->CorrectAndUpdateKitchOrder();
  EXPECT_EQ(Shown(Panel->Order_Box), QStringList{"Burger x1"});
  Pos->Image10->click();
  EXPECT_EQ(Stored("True"), (QStringList{"Burger x2", "Cola x1", "Burger x1"}));
  QTest::qWait(300);
  EXPECT_EQ(Peer->CallsOf("Print_DLL_Orders").size(), 1);

  // Trash on a heading needs no right; on a product it asks for the removal right first.
  Reopen(id);
  Tap(1, "Burger", 11);
  Pos->Add_To_Order_Box(false, "  # Mains", "12:00:00", "0", 11, 1);
  Panel->Kitchen.Order_Box.Row = 1;
  Panel->SpeedButton3->click();
  EXPECT_EQ(Shown(Panel->Order_Box), QStringList{"Burger x1"});
  Panel->Kitchen.Order_Box.Row = 0;
  Dialogs->ExpectMessage("User access is required");
  Panel->SpeedButton3->click();
  EXPECT_EQ(Shown(Panel->Order_Box), QStringList{"Burger x1"});
  DM.Exec("insert into ACCESS (ACCESSNUMBER, USERID) values (2, 1)");
  Dialogs->ExpectModal("warehouse::TRemoveForm", [](platform::Form&) { return platform::mrCancel; });
  Panel->SpeedButton3->click();
}

TEST_F(KitchenPanelTest, PrintAndSyncOnTheMenu) {
  Dialogs->ExpectMessage(warehouse::kSaveBeforePrinting);
  Pos->Image2->click();
  Tap(1, "Burger", 11);
  Pos->Image2->click();  // saved, then its slip
  const auto slips = Calls("Print_DLL_App_Receipt", 1);
  ASSERT_EQ(slips.size(), 1);
  EXPECT_EQ(slips[0].Sent[2].toString(), "Quelto Cafe");
  EXPECT_EQ(slips[0].Sent[6].toString(), "1 Cheese burger 11.50\r\n");
  EXPECT_EQ(Pos->TenderAmount, "Tender: 0.00") << "kept until the next order";
  EXPECT_EQ(Pos->Change, "Change: 0");

  // Sync in real time: an empty order is said and the menu stays; a saved one goes to the store.
  Pos->NewT(false);
  Pos->MenuImage->click();
  Dialogs->ExpectMessage(warehouse::kNothingToSync);
  Pos->Image7->click();
  EXPECT_TRUE(Pos->mvMenu->isVisible());
  Pos->ServerTableNum = "T2";
  Tap(2, "Cola", 12);
  Pos->Image7->click();
  EXPECT_FALSE(Pos->mvMenu->isVisible());
  const auto uploads = Calls("Upload_CSV_Data", 1);
  ASSERT_EQ(uploads.size(), 1);
  EXPECT_EQ(uploads[0].Sent[4].toString(), "pos");
  EXPECT_TRUE(Pos->NewTableFlag) << "a new order follows";
  EXPECT_TRUE(Pos->ProductsSold.isEmpty());

  // Cloud mode starts the tablet's sold-items job and says so; the order stays on the screen.
  Pos->fSyncVosk_or_POS = true;
  Pos->ServerTableNum = "T3";
  Tap(2, "Cola", 12);
  Dialogs->ExpectMessage(warehouse::kSentToVosk);
  Pos->Image7->click();
  EXPECT_EQ(Pos->ProductsSold.size(), 1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !DM.ItemsSoldJobRunning(); }, 30000));
}

TEST_F(KitchenPanelTest, PicturesOfTheKitchenPanelWithPendingAndSentRows) {
  Tap(1, "Burger", 11);
  Tap(2, "Cola", 12);
  Pos->Image5->click();
  ASSERT_EQ(Calls("Print_DLL_Orders", 1).size(), 1);
  const int id = Pos->opentable_ID_Var;
  for (const QSize& size : {QSize(1024, 768), QSize(800, 1280), QSize(1280, 800)}) {
    SCOPED_TRACE(testsupport::SizeName(size).toStdString());
    QScreen* screen = testsupport::TillScreen(size);
    ASSERT_NE(screen, nullptr);
    Pos->hide();
    Pos->setScreen(screen);
    Pos->setGeometry(screen->availableGeometry());
    Pos->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Pos.get()));
    // Shown again, the screen starts a new order: the sent one is loaded and more is entered.
    Reopen(id);
    Tap(1, "Burger", 11);
    Pos->Add_To_Order_Box(false, "  # Dessert", "12:05:00", "0", 11, 1);
    Tap(2, "Cola", 12);
    Pos->tcInvoice->setCurrentWidget(Panel);
    // The order slides in over the buttons unless it is docked.
    if (!Panel->isVisible()) Pos->findChild<QPushButton*>("OpenItemsButton")->click();
    QTest::qWait(20);
    EXPECT_TRUE(Panel->isVisible());
    EXPECT_EQ(Shown(Panel->Order_Box).size(), 3);
    EXPECT_EQ(Shown(Panel->Confirmed_Box).size(), 2);
    EXPECT_TRUE(testsupport::Fits(*Pos));
    testsupport::Screenshot(*Pos, "tablet-kitchen-" + testsupport::SizeName(size));
  }
}

}  // namespace
