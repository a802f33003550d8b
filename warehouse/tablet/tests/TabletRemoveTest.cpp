// Voids and comps on the tablet's removal form: quantities, reasons and rights, an item the kitchen
// already has, removing everything, and the removal rows the next save point writes; with pictures.
#include "platform/Clock.h"
#include "testsupport/ScriptedDialogs.h"
#include "warehouse/tablet/KitchenPanel.h"
#include "warehouse/tablet/PosForm.h"
#include "warehouse/tablet/RemoveProductU.h"
#include "warehouse/tablet/tests/TabletDbFixture.h"
#include "warehouse/tablet/tests/TabletScreens.h"

namespace {

using platform::Currency;

// Takes items off an order through the removal form and checks the order's lines, then the rows
// written by the next save. SetUp fixes the clock, stores three products, gives the user right 2
// and starts an order. Sell fills the order, and Remove picks a line, scripts the questions in the
// order the form asks them and presses void or comp. Line reads the order in memory, where a
// removal is recorded first; the removal table is filled only when the order is saved.
class TabletRemoveTest : public tablettest::TabletDbTest {
protected:
  void SetUp() override {
    TabletDbTest::SetUp();
    platform::Clock::SetFixed(QDateTime(QDate(2026, 3, 2), QTime(19, 0)));
    DM.fUserID = 7;
    DM.fUserName = "Ann Lee";
    for (const auto& [id, name, retail] : std::vector<std::tuple<int, QString, QString>>{
             {1, "Burger", "10.00"}, {2, "Cola", "15.00"}, {3, "Deposit", "-5.00"}})
      DM.Exec("insert into PRODUCT (PRODUCTID, PRODUCTNAME, INVDESCRIPTION, RETAILPRICE, COSTPRICE, UNIT, VATINC, "
              "SELPERKILOGRAM, CATEGORIE, GUID, ONHOLD) values (?, ?, ?, ?, 1, 'unit', 'yes', 'no', 'Food', ?, 'no')",
              {id, name, name, retail, QString("{P%1}").arg(id)});
    Grant(2);
    DM.CommitWork();
    // With this switch off the local user's rights are checked, which the tests on rights 2 and 49
    // depend on.
    Pos.fSyncVosk_or_POS = false;
    Pos.SetVatVars();
    Pos.NewT(false);
    Pos.ServerTableNum = "T4";
  }
  void TearDown() override { platform::Clock::Reset(); }
  // Gives the right to user 7, the one signed in by SetUp. The number of the right also serves as
  // the row's id.
  void Grant(int right) {
    DM.Exec("insert into ACCESS (ACCESSID, USERID, ACCESSNUMBER) values (?, 7, ?)", {right, right});
  }
  void Sell(int pid, int qty) { Pos.Add_Product_To_Sale(pid, qty, -1, "", "Button", 1); }
  QStringList List(const warehouse::TRemoveForm& f) {
    QStringList items;
    for (int i = 0; i < f.ListBox1->count(); ++i) items << f.ListBox1->item(i)->text();
    return items;
  }
  // Selects the line whose text starts with `line` and runs a void or comp with the answers given.
  void Remove(warehouse::TRemoveForm& f, const QString& line, bool isVoid, const std::optional<QString>& reason,
              const std::optional<QString>& qty, const QString& message = {}) {
    // A line's text begins with its quantity, so the search text also states how many are left:
    // after one of three burgers has gone, it has to be "2   Burger".
    const QList<QListWidgetItem*> found = f.ListBox1->findItems(line, Qt::MatchStartsWith);
    // Returns from this helper only, so the calling test carries on after a line was not found.
    ASSERT_FALSE(found.isEmpty()) << line.toStdString();
    f.ListBox1->setCurrentItem(found.first());
    Dialogs->ExpectInput("Please enter reason.", reason);
    // A reason without a value stands for a cancelled question. The form then asks for no
    // quantity, so none is scripted.
    if (reason) Dialogs->ExpectInput("Remove?", qty);
    if (!message.isEmpty()) Dialogs->ExpectMessage(message);
    (isVoid ? f.VoidButton : f.CompsButton)->click();
  }
  const warehouse::RProductDetails& Line(int i) { return Pos.ProductsSold[i]; }

  testsupport::ScopedDialogs Dialogs;
  warehouse::TPosForm Pos{DM};
};

TEST_F(TabletRemoveTest, AVoidOrCompTakesItsQuantityOffTheLineOrSaysWhyNot) {
  // Starts from 3 sold. A void of 2 leaves 1 and records -2 as voided; a comp records the same -2
  // as written off too. More than is left, a negative number or plain text is refused with a
  // message, while 0 changes nothing and says nothing.
  const struct {
    const char* Name;
    bool Void;
    QString Qty, Message;
    int Q, VoidQ, WriteOff;
  } cases[] = {
      {"void 2 of 3", true, "2", "", 1, -2, 0},
      {"comp 2 of 3", false, "2", "", 1, -2, -2},
      {"4 of 3", true, "4", "You can only remove: 3", 3, 0, 0},
      {"minus one", true, "-1", "Only real values allowed, greater than zero", 3, 0, 0},
      {"not a number", true, "abc", "Only real values allowed, greater than zero", 3, 0, 0},
      {"nothing", true, "0", "", 3, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Pos.NewT(false);
    Pos.ServerTableNum = "T4";
    Sell(1, 3);
    // Built inside the loop, after the sale, so that its list is filled from this case's order.
    warehouse::TRemoveForm f(Pos);
    f.show();
    EXPECT_EQ(List(f), QStringList({"REMOVE ALL", "3   Burger   " + Currency(30).FormatCurrency()}));
    // Cleared after the sale, so that the flag checked below can only come from the removal.
    Pos.UpdateTableFlag = false;
    Remove(f, "3   Burger", c.Void, "Cold", c.Qty, c.Message);
    EXPECT_EQ(Dialogs->Pending(), 0u);
    EXPECT_EQ(Line(0).Q_Array, c.Q);
    EXPECT_EQ(Line(0).P_VoidQ_Array, c.VoidQ);
    EXPECT_EQ(Line(0).P_WriteOff_Q_Array, c.WriteOff);
    // A quantity still at 3 means that nothing was removed, and then the reason must not stay on
    // the line either.
    EXPECT_EQ(Line(0).P_VoidString, c.Q == 3 ? "" : "Cold");
    EXPECT_EQ(Pos.UpdateTableFlag, c.Q != 3);
    if (c.Q == 1) {
      EXPECT_EQ(f.ListBox1->currentRow(), f.ListBox1->count() - 1) << "the list is refilled";
    }
  }
}

TEST_F(TabletRemoveTest, RightsAReasonAndTheKitchenDecideWhetherALineMayGo) {
  Sell(1, 3);
  Sell(3, 2);
  // Two deposits at a negative price are kept as a quantity of -2, which is why their line starts
  // with "-2" in the list.
  ASSERT_EQ(Line(1).Q_Array, -2);
  warehouse::TRemoveForm f(Pos);
  f.show();
  // A cancelled reason ends it; a blank quantity records the reason only.
  Remove(f, "3   Burger", true, std::nullopt, std::nullopt);
  // An empty quantity keeps the 3 burgers but still stores the reason, unlike the cancelled reason
  // before it.
  Remove(f, "3   Burger", true, "Cold", "");
  EXPECT_EQ(Line(0).Q_Array, 3);
  EXPECT_EQ(Line(0).P_VoidString, "Cold");
  // A negative line gives its units back the other way.
  Remove(f, "-2   Deposit", true, "Bottle kept", "1");
  // The signs are turned round for such a line: taking 1 off -2 leaves -1, and the voided quantity
  // is +1.
  EXPECT_EQ(Line(1).Q_Array, -1);
  EXPECT_EQ(Line(1).P_VoidQ_Array, 1);

  // What the kitchen has needs right 49 as well.
  std::vector<int> asked;
  // Stands in for the kitchen's own answer: it reports product 1 as sent and notes each question,
  // so the test can see when the form asked.
  f.SentToKitchen = [&](int pid) {
    asked.push_back(pid);
    return pid == 1;
  };
  // Right 2 is there but right 49 is not, so the burger the kitchen already has stays on the
  // order.
  Remove(f, "3   Burger", true, "Sent back", "1", "User access is required");
  EXPECT_EQ(Line(0).Q_Array, 3);
  Grant(49);
  Remove(f, "3   Burger", true, "Sent back", "1");
  EXPECT_EQ(Line(0).Q_Array, 2);
  // Asked once for the refused try and once for the one that went through.
  EXPECT_EQ(asked, std::vector<int>({1, 1}));
  // Without right 2 nothing goes.
  DM.Exec("delete from ACCESS");
  Remove(f, "2   Burger", true, "Cold", "1", "User access is required");
  EXPECT_EQ(Line(0).Q_Array, 2);
}

TEST_F(TabletRemoveTest, RemoveAllNeedsAReasonAndTheNextSaveWritesTheRemovalRows) {
  Sell(1, 3);
  Sell(2, 1);
  // Saved first, so that the order has the number shown in the question and stored lines that the
  // later save has to remove.
  ASSERT_TRUE(Pos.SaveButton(true));
  const int id = Pos.opentable_ID_Var;
  ASSERT_EQ(DM.Scalar("select count(*) from SOLDLINKSTEMP where OPENTABLEID = ?", {id}).toInt(), 2);
  warehouse::TRemoveForm f(Pos);
  f.show();
  // The first row is "REMOVE ALL", which acts on the whole order.
  f.ListBox1->setCurrentRow(0);
  const QString ask = "Remove all products from invoice " + QString::number(id);
  // Answering no ends it at once; no reason is scripted because none may be asked for.
  Dialogs->ExpectMessage(ask, platform::mrNo);
  f.VoidButton->click();
  Dialogs->ExpectMessage(ask, platform::mrYes).ExpectInput("Please enter reason.", "  ");
  f.VoidButton->click();
  EXPECT_EQ(Line(0).Q_Array, 3) << "a blank reason changes nothing";
  Dialogs->ExpectMessage(ask, platform::mrYes).ExpectInput("Please enter reason.", "Table left");
  f.CompsButton->click();
  EXPECT_EQ(Line(0).Q_Array, 0);
  EXPECT_EQ(Line(1).Q_Array, 0);
  // A comp of all three burgers: -3 is written off, as when a single line is comped.
  EXPECT_EQ(Line(0).P_WriteOff_Q_Array, -3);
  EXPECT_EQ(List(f), QStringList({"REMOVE ALL"}));
  f.SpeedButton2->click();
  EXPECT_EQ(Pos.TheTotalSales, Currency());

  ASSERT_TRUE(Pos.SaveButton(true));
  // Lines whose quantity fell to zero lose their stored rows in this save.
  EXPECT_EQ(DM.Scalar("select count(*) from SOLDLINKSTEMP where OPENTABLEID = ?", {id}).toInt(), 0);
  QSqlQuery q = DM.Exec("select p.PRODUCTNAME, v.WHY, v.QUANTITY, v.WRITEOFF, v.USERID from VOIDTABLE v join "
                        "PRODUCTSSOLDTEMP p on p.PRODUCTSSOLDID = v.PRODUCTSSOLDID where v.OPENTABLEID = ? order by 1",
                        {id});
  QStringList rows;
  while (q.next())
    rows << QString("%1 %2 %3 %4 %5")
                .arg(q.value(0).toString(), q.value(1).toString())
                .arg(q.value(2).toInt())
                .arg(q.value(3).toInt())
                .arg(q.value(4).toInt());
  // The quantities are positive here: the -3 kept on the order's line is written as 3 voided and 3
  // written off. The rows are sorted by product name, so the order of the result is fixed.
  EXPECT_EQ(rows, QStringList({"Burger Table left 3 3 7", "Cola Table left 1 1 7"}));
}

TEST_F(TabletRemoveTest, TheKitchenPanelsTrashOpensTheFormAndTheConfirmedRemovalLeavesThePendingGrid) {
  Sell(1, 3);
  warehouse::TKitchenOrder& kitchen = Pos.KitchenPanel->Kitchen;
  // The sale has put its 3 burgers into the kitchen's pending grid, the count that must fall along
  // with the order.
  ASSERT_EQ(warehouse::OrderQty(kitchen.Order_Box.Cell(warehouse::ocQty, 0)), 3);
  // One burger went to the kitchen already: its removal needs right 49 too.
  kitchen.Confirmed_Box.SetCell(warehouse::ocPID, 0, "1");
  kitchen.Confirmed_Box.SetCell(warehouse::ocDesc, 0, "Burger");
  // The panel's button works on the selected row of the pending grid.
  kitchen.Order_Box.Row = 0;
  // The callback runs in place of the modal loop, and what it returns is taken as the form's
  // result. The cast is sound because the expected class name is the one given here.
  Dialogs->ExpectModal("warehouse::TRemoveForm", [&](platform::Form& form) {
    auto& f = static_cast<warehouse::TRemoveForm&>(form);
    f.show();
    Remove(f, "3   Burger", true, "Cold", "1", "User access is required");
    Grant(49);
    Remove(f, "3   Burger", true, "Cold", "1");
    // Confirms the form; its result goes back to the panel, which then brings the grid in line
    // with the order.
    f.SpeedButton2->click();
    return f.ModalResult();
  });
  Pos.KitchenPanel->SpeedButton3->click();
  EXPECT_EQ(Dialogs->Pending(), 0u);
  EXPECT_EQ(Line(0).Q_Array, 2);
  // Only the second removal counted, as the first lacked right 49: 2 burgers at 10.00 are left.
  EXPECT_EQ(Pos.TheTotalSales, Currency(20));
  EXPECT_FALSE(Pos.NewTableFlag) << "the changed order was saved before the form opened";
  EXPECT_EQ(warehouse::OrderQty(kitchen.Order_Box.Cell(warehouse::ocQty, 0)), 2) << "the removed unit left the kitchen";
}

// The panel opens the removal form of its own order, whatever screen shows it.
TEST_F(TabletRemoveTest, TheTrashOfAKitchenPanelOutsideTheSaleScreenOpensTheRemovalFormToo) {
  warehouse::TTabletOrder order(DM);
  order.fSyncVosk_or_POS = true;  // no local user to check
  order.NewT(false);
  // The order here belongs to no sale form and the panel has no parent, so the removal form must
  // get by with the order alone.
  warehouse::TKitchenPanel panel(order, nullptr);
  panel.Kitchen.Add_To_Order_Box(false, "Burger", "19:00:00", "1", 1, 1);
  panel.Kitchen.Order_Box.Row = 0;
  bool opened = false;
  // Cancels at once; the test only needs to know that the form was opened.
  Dialogs->ExpectModal("warehouse::TRemoveForm", [&](platform::Form&) {
    opened = true;
    return int(platform::mrCancel);
  });
  panel.SpeedButton3->click();
  EXPECT_TRUE(opened);
  EXPECT_EQ(Dialogs->Pending(), 0u);
}

TEST_F(TabletRemoveTest, PicturesOfTheRemovalForm) {
  Sell(1, 3);
  Sell(2, 2);
  // Adds a line with a negative quantity, so the pictures show both kinds.
  Sell(3, 1);
  warehouse::TRemoveForm f(Pos);
  // Row 1 is the first product, just under "REMOVE ALL".
  tablettest::PictureOnEveryDisplay(f, "tablet-remove-", [&] { f.ListBox1->setCurrentRow(1); });
}

}  // namespace
