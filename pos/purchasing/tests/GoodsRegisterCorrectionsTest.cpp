// The register's corrections on a fixture store: deleting lines with their stock put back and audited,
// editing, the bulk number and date changes, the cost update, marking a period complete, and every bulk
// command refused in a closed month.
#include <QtGui/QAction>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <gtest/gtest.h>

#include "pos/analysis/GoodsAddU.h"
#include "pos/purchasing/RegisterCorrections.h"
#include "pos/purchasing/tests/GoodsRegisterCorrectionsFixture.h"
#include "pos/settings/SelectDateU.h"

namespace {

using namespace goodsregister;
using platform::Currency;
using stocktest::M;

// Runs the register's correcting commands against a small store and checks what they leave in the
// database. A test that needs lines of its own files them with Line and commits before the form
// opens on them; it then queues the expected dialogs, calls the command and reads the register,
// product and audit tables. The store and the user set on Form are shared by everything in a test,
// so the checks depend on the order of the calls. A queued text may be just a part of the message
// shown, and Pending() at 0 means that each queued dialog came up.
class GoodsRegisterCorrectionsTest : public CorrectionsTest {
protected:
  // The audit row of a deleted line: its replace flag.
  QVariant Audit(qint64 goodsID) {
    return Scalar("select REPLACEQTY from TRACKINVOICE where GOODSID = ?", {goodsID});
  }
  // Answers the date picker: writes the day into the form and closes it as OK would. The day is
  // captured by value because the handler runs after PickDate has returned. The cast holds only
  // for a form queued as "TSelectDateForm". It is static so that the captureless lambdas in the
  // closed-month table can call it.
  static std::function<int(platform::Form&)> PickDate(const QDate& day) {
    return [day](platform::Form& f) {
      static_cast<TSelectDateForm&>(f).StartDate = day.startOfDay();
      return int(platform::mrOk);
    };
  }
};

TEST_F(GoodsRegisterCorrectionsTest, DeletingALinePutsBackOnlyTheStockItsPostingMoved) {
  ExecSql(Sql(), "update PRODUCT set CREDITQTY = 4 where PRODUCTID = 1");
  Commit();
  // The cases share one store, so each row's figures build on the rows before it and the order
  // matters. Stock goes 20 - 10 = 10 for the invoice line, then 10 + 10 = 20 for the credit note,
  // whose 10 also raises CREDITQTY from 4 to 14; the last two rows move nothing. QUANTITYTOTAL
  // reads -10 and then 10, the size of the latest movement; a running sum would be back at 0.
  const struct {
    const char* why;
    int product;
    bool credit, posted;
    double stock, stockTotal, creditQty;  // Croissant's afterwards (20, 0 and 4 before)
    bool replace;
  } cases[] = {
      {"an invoice line of 10", 1, false, true, 10, -10, 4, true},
      {"a credit note of 10 owes its credit again", 1, true, true, 20, 10, 14, true},
      {"a line whose product is gone", 99, false, true, 20, 10, 14, false},
      {"a line never posted moved no stock", 1, false, false, 20, 10, 14, false},
  };
  int id = 100;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    // Each case gets a number of its own, DEL-101 to DEL-104, so that the view holds exactly one
    // line.
    const QString number = "DEL-" + QString::number(++id);
    // Line writes the register row alone and leaves PRODUCT as it is, so a line marked posted
    // doesn't add its 10 to the stock first.
    Line(id, number, c.product, "Croissant", 10, "4", c.credit, c.posted);
    Commit();
    auto f = OnInvoice(number);
    ASSERT_EQ(f->GoodsData.RecordCount(), 1);
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("WARNING! Delete Croissant from INVOICE?", platform::mrYes);
    f->Delete1Click();
    EXPECT_EQ(dialogs->Pending(), 0u);
    EXPECT_EQ(LineCount("GOODSID = " + QString::number(id)), 0);
    EXPECT_EQ(Qty(1), c.stock);
    EXPECT_EQ(Scalar("select QUANTITYTOTAL from PRODUCT where PRODUCTID = 1").toDouble(), c.stockTotal);
    EXPECT_EQ(Scalar("select CREDITQTY from PRODUCT where PRODUCTID = 1").toDouble(), c.creditQty);
    EXPECT_EQ(Audit(id).toBool(), c.replace);
    EXPECT_EQ(Cost(1), M("4")) << "a deletion changes no cost";
    EXPECT_TRUE(Form->SaveStockHolding);
    EXPECT_EQ(f->GoodsData.RecordCount(), 0) << "the view was run again";
  }
}

TEST_F(GoodsRegisterCorrectionsTest, DeletingEveryShownLineGoesOnPastALineWithoutAProductAndNoDeletesNothing) {
  Line(101, "ALL-1", 1, "Croissant", 3, "4");
  Line(102, "ALL-1", 0, "Delivery", 1, "5");
  Line(103, "ALL-1", 2, "Flour", 10, "1");
  Commit();
  auto f = OnInvoice("ALL-1");
  ASSERT_EQ(f->GoodsData.RecordCount(), 3);
  {
    // Another till adds a line meanwhile: No deletes nothing, and the view is read again.
    Line(104, "ALL-1", 2, "Flour", 1, "1", false, false);
    Commit();
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Remove ALL the displayed invoice items? The product qty will be restored", platform::mrNo);
    f->Empty1Click();
    EXPECT_EQ(LineCount("INVOICENO = 'ALL-1'"), 4);
    EXPECT_EQ(f->GoodsData.RecordCount(), 4);
  }
  testsupport::ScopedDialogs dialogs;
  // The view now holds four lines, the added one included, since the refused run read it again.
  // Croissant falls by 3 to 17 and Flour by 10 to 90.
  dialogs->ExpectMessage("Remove ALL the displayed invoice items?", platform::mrYes);
  f->Empty1Click();
  EXPECT_EQ(dialogs->Pending(), 0u);
  EXPECT_EQ(LineCount("INVOICENO = 'ALL-1'"), 0);
  EXPECT_EQ(Qty(1), 17);
  EXPECT_EQ(Qty(2), 90) << "the unposted line of 1 moved nothing";
  const QList<QVariantList> audit = Rows("select GOODSID, REPLACEQTY from TRACKINVOICE order by GOODSID");
  // The size is asserted first because the next check indexes four rows and would run past the end
  // of a shorter list. By GOODSID the lines are posted, without a product, posted and unposted.
  ASSERT_EQ(audit.size(), 4);
  EXPECT_EQ((QList<bool>{audit[0][1].toBool(), audit[1][1].toBool(), audit[2][1].toBool(), audit[3][1].toBool()}),
            (QList<bool>{true, false, true, false}));
}

TEST_F(GoodsRegisterCorrectionsTest, DeletingIsRefusedOnHeadersAndWithoutTheRight) {
  testsupport::ScopedDialogs dialogs;
  auto f = std::make_unique<TGoodsRecievedForm>();
  f->DoFormShow();
  ASSERT_TRUE(f->St.PostFlag);
  dialogs->ExpectMessage("Nothing was deleted").ExpectMessage("Nothing was deleted");
  f->Delete1Click();
  f->Empty1Click();
  // The view still shows headers, yet a user without the right gets the authorisation prompt and
  // not "Nothing was deleted", so the right is checked first. std::nullopt stands for a cancelled
  // prompt.
  Form->The_UserID = backoffice::kNobody;
  dialogs->ExpectInput("Enter a user code that may authorise: Edit/Delete received goods", std::nullopt);
  f->Empty1Click();
  EXPECT_EQ(dialogs->Pending(), 0u);
  EXPECT_EQ(LineCount("1 = 1"), 6);
}

TEST_F(GoodsRegisterCorrectionsTest, EditingShowsTheInvoiceOutsideItsLinesAndOpensTheEditorOnALine) {
  auto f = std::make_unique<TGoodsRecievedForm>();
  f->DoFormShow();
  f->GoodsData.SetRecNo(3);  // INV-1 of ACME among the headers
  ASSERT_EQ(f->GoodsData.FieldText("InvoiceNo"), "INV-1");
  testsupport::ScopedDialogs dialogs;
  f->Edit2Click();  // no editor: the invoice's lines instead
  EXPECT_EQ(f->St.place, 13);
  EXPECT_EQ(Show(f->GoodsData, {"GoodsID"}), (QStringList{"1", "2", "3"}));
  f->GoodsData.SetRecNo(2);
  int opened = 0;
  dialogs->ExpectModal("TAddGoodsForm", [&opened](platform::Form& form) {
    opened = static_cast<TAddGoodsForm&>(form).GoodsID;
    return int(platform::mrCancel);
  });
  f->Edit2Click();
  EXPECT_EQ(dialogs->Pending(), 0u);
  EXPECT_EQ(opened, 2);
  EXPECT_EQ(f->GoodsData.RecNo(), 2) << "back on the row";
}

TEST_F(GoodsRegisterCorrectionsTest, TheNumberOfEveryShownLineIsUpperCasedWithItsBlanksKept) {
  Line(101, "NUM-1", 1, "Croissant", 1, "4");
  Line(102, "NUM-1", 2, "Flour", 1, "1");
  Commit();
  auto f = OnInvoice("NUM-1");
  testsupport::ScopedDialogs dialogs;
  // A blank number changes nothing.
  dialogs->ExpectInput("Enter new Inv No:", QString("  "));
  f->ChangeAllInvNo1Click();
  EXPECT_EQ(Col("INVOICENO", 101).toString(), "NUM-1");
  // The confirmation shows two blanks before INV7: one ends the message's own text, the other is
  // the number's leading blank, which isn't trimmed.
  dialogs->ExpectInput("Enter new Inv No:", QString(" inv7 "))
      .ExpectMessage("This will change all the displayed Invoice Numbers to  INV7 ", platform::mrYes);
  f->ChangeAllInvNo1Click();
  EXPECT_EQ(dialogs->Pending(), 0u);
  EXPECT_EQ(Col("INVOICENO", 101).toString(), " INV7 ");
  EXPECT_EQ(Col("INVOICENO", 102).toString(), " INV7 ");
  // The equality needs a clock that stands still, since the command stamped the line before this
  // call to Now().
  EXPECT_EQ(Col("DATALASTUPDATED", 102).toDateTime(), platform::Clock::Now());
  EXPECT_EQ(Col("INVOICENO", 1).toString(), "INV-1") << "lines not shown keep theirs";
}

TEST_F(GoodsRegisterCorrectionsTest, TheInvoiceAndPostDatesOfEveryShownLineChange) {
  Line(101, "DAT-1", 1, "Croissant", 1, "4");
  Line(102, "DAT-1", 2, "Flour", 1, "1");
  Commit();
  auto f = OnInvoice("DAT-1");
  testsupport::ScopedDialogs dialogs;
  // Both commands draw on one queue, so the answers stand in the order of the two calls below:
  // question, picker and confirmation for each. The second confirmation is cancelled after a day
  // was picked, so the post date must stay at the 20 March that Line gave it.
  dialogs->ExpectMessage("Change all inv receive dates?", platform::mrYes)
      .ExpectModal("TSelectDateForm", PickDate(QDate(2026, 3, 18)))
      .ExpectMessage("This will change all the displayed invoice Received dates to 18 Mar 2026", platform::mrYes)
      .ExpectMessage("Change all Inv post dates?", platform::mrYes)
      .ExpectModal("TSelectDateForm", PickDate(QDate(2026, 3, 19)))
      .ExpectMessage("This will change all the displayed invoice Post dates to 19 Mar 2026", platform::mrCancel);
  f->ChangeDates1Click();
  f->ChangeAllPostDates1Click();
  EXPECT_EQ(dialogs->Pending(), 0u);
  for (qint64 id : {101, 102}) {
    EXPECT_EQ(Col("DATERECEIVED", id).toDateTime().date(), QDate(2026, 3, 18));
    EXPECT_EQ(Col("POSTDATE", id).toDateTime().date(), QDate(2026, 3, 20)) << "Cancel changed nothing";
  }
}

TEST_F(GoodsRegisterCorrectionsTest, EveryBulkCommandRefusesAClosedMonthAndWritesNothing) {
  Line(101, "OLD-1", 1, "Croissant", 5, "4", false, true, "2026-02-27 10:00:00");
  Line(102, "NEW-1", 1, "Croissant", 5, "4", false, true, "2026-03-10 10:00:00");
  Commit();
  LockUpTo(QDate(2026, 2, 28));
  const QString closed = purchasing::kMonthClosedMessage;
  using Script = std::function<void(testsupport::ScriptedDialogs&)>;
  // Two grounds for refusal are covered: a line already in the closed month, even when its new
  // day, 5 March, is open; and an open March line given a closed day. Since a refusal writes
  // nothing, the cases can share the same two lines and run in any order.
  const struct {
    const char* why;
    const char* number;
    // A pointer to member lets one loop run all the commands; it is called through (*f).* because
    // unique_ptr has no ->* operator.
    void (TGoodsRecievedForm::*command)();
    Script answers;
  } cases[] = {
      {"delete a line of February", "OLD-1", &TGoodsRecievedForm::Delete1Click,
       [](auto& d) { d.ExpectMessage("WARNING! Delete", platform::mrYes); }},
      {"delete every shown line", "OLD-1", &TGoodsRecievedForm::Empty1Click,
       [](auto& d) { d.ExpectMessage("Remove ALL", platform::mrYes); }},
      {"February's invoice date", "OLD-1", &TGoodsRecievedForm::ChangeDates1Click,
       [](auto& d) {
         d.ExpectMessage("Change all inv receive dates?", platform::mrYes)
             .ExpectModal("TSelectDateForm", PickDate(QDate(2026, 3, 5)))
             .ExpectMessage("Received dates to", platform::mrYes);
       }},
      {"a March line moved into February", "NEW-1", &TGoodsRecievedForm::ChangeDates1Click,
       [](auto& d) {
         d.ExpectMessage("Change all inv receive dates?", platform::mrYes)
             .ExpectModal("TSelectDateForm", PickDate(QDate(2026, 2, 28)))
             .ExpectMessage("Received dates to", platform::mrYes);
       }},
      {"a post date moved into February", "NEW-1", &TGoodsRecievedForm::ChangeAllPostDates1Click,
       [](auto& d) {
         d.ExpectMessage("Change all Inv post dates?", platform::mrYes)
             .ExpectModal("TSelectDateForm", PickDate(QDate(2026, 2, 1)))
             .ExpectMessage("Post dates to", platform::mrYes);
       }},
      {"February's invoice number", "OLD-1", &TGoodsRecievedForm::ChangeAllInvNo1Click,
       [](auto& d) { d.ExpectInput("Enter new Inv No:", QString("X-9")).ExpectMessage("X-9", platform::mrYes); }},
  };
  const auto state = [this] {
    return Rows("select GOODSID, INVOICENO, DATERECEIVED, POSTDATE from GOODSRECIEVED where GOODSID > 100 "
                "order by GOODSID");
  };
  const auto before = state();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    auto f = OnInvoice(c.number);
    ASSERT_EQ(f->GoodsData.RecordCount(), 1);
    testsupport::ScopedDialogs dialogs;
    c.answers(*dialogs);
    // The refusal is queued last: it comes after the user has answered the command's own
    // questions, not before them.
    dialogs->ExpectMessage(closed);
    ((*f).*c.command)();
    EXPECT_EQ(dialogs->Pending(), 0u);
    EXPECT_EQ(state(), before);
    EXPECT_EQ(Qty(1), 20);
    EXPECT_EQ(Count("select count(*) from TRACKINVOICE"), 0);
  }
}

TEST_F(GoodsRegisterCorrectionsTest, TheCostUpdateRecordsAChangedCostAndRollsRecipesEitherWay) {
  // The tray is made of two croissants and starts at a cost of 0. The croissant's line brings the
  // cost it already has, so the tray reaches 2 * 4 = 8 only if recipes are costed without waiting
  // for a changed ingredient.
  Add({3, "Croissant tray", 0, "0"});
  Link(3, 1, 2);
  Line(101, "CST-1", 1, "Croissant", 1, "4");   // Croissant already costs 4
  Line(102, "CST-1", 2, "Flour", 1, "1.5");     // Flour costs 1
  Line(103, "CST-1", 0, "Delivery", 1, "9");
  Commit();
  auto f = OnInvoice("CST-1");
  testsupport::ScopedDialogs dialogs;
  // The warning about Flour doesn't stop the update: its cost still goes from 1 to 1.5. The line
  // without a product changes no cost and records nothing.
  dialogs->ExpectMessage("This will set the stock item cost as per this invoice.", platform::mrYes)
      .ExpectMessage("The cost is more than the retail price: Flour")  // Flour has no retail price
      .ExpectMessage("Inventory was updated");
  f->SetProductCostPrice1Click();
  EXPECT_EQ(dialogs->Pending(), 0u);
  EXPECT_EQ(Cost(2), M("1.5"));
  EXPECT_EQ(Cost(1), M("4"));
  EXPECT_EQ(Cost(3), M("8")) << "the recipe was costed although the croissant's cost stayed";
  const auto lines = Lines("PRODUCTID, PRODCOSTOLD, PRODCOSTNEW, PRICEUPDATE", "PRICEUPDATE = true");
  ASSERT_EQ(lines.size(), 1) << "no line for the unchanged cost";
  EXPECT_EQ(lines[0][0].toInt(), 2);
  EXPECT_EQ(Currency::FromVariant(lines[0][1]), M("1"));
  EXPECT_EQ(Currency::FromVariant(lines[0][2]), M("1.5"));
  // The changed cost is filed under a STOCKTAKES entry named after the day, 20/03/2026, and typed
  // priceUpdate; the join finds it from the recorded line.
  EXPECT_EQ(Scalar("select s.STOCKTAKE || '/' || s.STOCKTAKE_TYPE from STOCKTAKES s join TRACKQTYUPDATE t on "
                   "t.STOCKTAKEID = s.STOCKTAKEID where t.PRICEUPDATE = true")
                .toString(),
            "Price updates 20/03/2026/priceUpdate");
}

TEST_F(GoodsRegisterCorrectionsTest, TheCostUpdateNeedsTheLinesOfAnInvoiceAndTheRight) {
  testsupport::ScopedDialogs dialogs;
  auto f = std::make_unique<TGoodsRecievedForm>();
  f->DoFormShow();
  dialogs->ExpectMessage("Invoice details are not displayed");
  f->SetProductCostPrice1Click();
  auto lines = OnInvoice("INV-1");
  Form->The_UserID = backoffice::kNobody;
  dialogs->ExpectInput("Edit/Delete received goods", std::nullopt);
  lines->SetProductCostPrice1Click();
  EXPECT_EQ(dialogs->Pending(), 0u);
  EXPECT_EQ(Lines("TRACKQTYID", "PRICEUPDATE = true").size(), 0);
}

TEST_F(GoodsRegisterCorrectionsTest, MarkingCompleteCoversTheSearchPeriodNotTheView) {
  auto f = OnInvoice("INV-1");  // three lines shown; the period is 20 March
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("Set status to complete for all invoices for given date period?", platform::mrYes);
  f->SetVoskStatusComplete1Click();
  EXPECT_EQ(dialogs->Pending(), 0u);
  // Five of the fixture's six lines are marked, two more than the view shows, so the period and
  // not the view decided.
  EXPECT_EQ(Rows("select GOODSID from GOODSRECIEVED where STATUS = 'complete' order by GOODSID").size(), 5);
  EXPECT_EQ(Count("select count(*) from GOODSRECIEVED where GOODSID = 5 and STATUS = 'complete'"), 0)
      << "INV-0 of 2 March lies outside the period";
}

TEST_F(GoodsRegisterCorrectionsTest, TheTillMoneyFlagOfTheCurrentLineGoesOff) {
  auto f = std::make_unique<TGoodsRecievedForm>();
  f->DoFormShow();
  f->CashDrawerClick();
  ASSERT_EQ(Show(f->GoodsData, {"GoodsID"}), QStringList{"3"});
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("Set received money form Cash drawer to \"no\" for Croissant", platform::mrYes);
  f->SetAllFromTill();
  EXPECT_EQ(dialogs->Pending(), 0u);
  EXPECT_EQ(Col("FWTM", 3).toString(), "sav");
  EXPECT_EQ(f->GoodsData.RecordCount(), 0) << "the view no longer lists it";
}

// The menus reach their commands: the product audit and the serial-number editor open from them (the editor
// only for a holder of right 37), and the grid's pop-up reaches the deletion.
TEST_F(GoodsRegisterCorrectionsTest, TheMenusOpenTheAuditAndTheSerialNumbersAndThePopUpDeletes) {
  auto f = OnInvoice("INV-1");
  // Walks the menu bar by caption and returns nullptr when the bar, the menu or the entry isn't
  // found, so that the assert below ends the test before a null action is triggered.
  const auto menuItem = [&f](const QString& menu, const QString& caption) -> QAction* {
    auto* bar = f->findChild<QMenuBar*>("MainMenu");
    for (QAction* m : bar ? bar->actions() : QList<QAction*>())
      if (m->text() == menu)
        for (QAction* a : m->menu()->actions())
          if (a->text() == caption) return a;
    return nullptr;
  };
  QAction* audit = menuItem("Reports", "Deleted items");
  QAction* serials = menuItem("Edit", "Serial number");
  ASSERT_TRUE(audit && serials);
  testsupport::ScopedDialogs dialogs;
  // The audit form must come before the editor, in the order of the two triggers. The third
  // trigger runs without the right and meets the prompt instead of the editor.
  dialogs->ExpectModal("TDeletedPForm", [](platform::Form&) { return int(platform::mrOk); })
      .ExpectModal("TSNForm", [](platform::Form&) { return int(platform::mrOk); });
  audit->trigger();
  serials->trigger();
  Form->The_UserID = backoffice::kNobody;
  dialogs->ExpectInput("Edit/Delete received goods", std::nullopt);
  serials->trigger();
  Form->The_UserID = backoffice::kHolder;
  QAction* remove = nullptr;
  for (QAction* a : f->GoodsGrid->actions())
    if (a->text() == "Delete") remove = a;
  ASSERT_TRUE(remove);
  dialogs->ExpectMessage("WARNING! Delete Croissant from INVOICE?", platform::mrNo);
  remove->trigger();
  EXPECT_EQ(dialogs->Pending(), 0u);
  EXPECT_EQ(LineCount("GOODSID = 1"), 1);
}

}  // namespace
