// The inventory's flag setters, client discounts, order limits, the volume caption and unit count, the
// low-stock services, the last-count and invoice-date clears, the Set Counted tab, the removals by count
// and the selected products onto a stock sheet, on a real store database; a setter also through the
// loopback server while it goes away.
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabWidget>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "pos/catalogue/InventoryFlags.h"
#include "pos/catalogue/ViewPUnit.h"
#include "pos/core/WriteUnit.h"
#include "platform/Exception.h"
#include "pos/core/tests/BackOfficeFixture.h"
#include "pos/settings/SelectDateU.h"
#include "pos/stockservices/QtyAdjustU.h"
#include "pos/stockservices/TranferAllU.h"
#include "testsupport/LayoutCheck.h"
#include "pos/catalogue/tests/InventoryScreenTest.h"

namespace {

using backoffice::kHolder;
using inventory::TProductField;
using inventory::TRemoval;

// The change stamp that Product() gives its rows. Stamped() and SetOnManyProducts() spell the same
// moment as SQL text, so changing it here means changing it there too.
const QDateTime kOld(QDate(2020, 1, 1), QTime(8, 0));
// The clock stands still at this moment, so a stamp or count date written by the code under test
// can be compared exactly. The scan table in SetCountedTab repeats it as text.
const QDateTime kNow(QDate(2026, 3, 5), QTime(18, 15));

// Shared ground for the tests: SetUp() writes five products, Shown() opens the screen on them, and
// a test then scripts the dialogs it expects, runs a command and reads the result back with
// Values(), Stamped() or Names().
class InventoryFlagsTest : public backoffice::BackOfficeTest {
protected:
  // The order matters. The base class comes first, then the possible move to a private server, so
  // that the rows below land in the database the test will use; the clock is fixed before any
  // screen exists.
  void SetUp() override {
    BackOfficeTest::SetUp();
    // The virtual call reaches the derived class because GoogleTest runs SetUp() on the finished
    // object, not from a constructor.
    if (ThroughServer()) Server = MoveToPrivateServer();
    platform::Clock::SetFixed(kNow);
    Form->The_UserID = kHolder;
    for (int right : {34, 36, 40, 53})
      ExecSql(Sql(), "insert into ACCESS (USERID, ACCESSNUMBER) values (?, ?)", {kHolder, right});
    // Product() links its rows to supplier 30, so the supplier is written first.
    ExecSql(Sql(), "insert into SUPPLIER (SUPPLIERID, COMPANYNAME) values (30, 'Fresh Farms')");
    // Apple 5 counted, Banana -2 never counted, Cherry 0 never, Date 0.5 counted, Elder -1 on hold.
    Product(1, "Apple", 5, QDateTime(QDate(2026, 3, 1), QTime(9, 0)), "no");
    // The empty braces make an invalid QDateTime, which Product() stores as a null STOCKDATE,
    // meaning never counted.
    Product(2, "Banana", -2, {}, "no");
    Product(3, "Cherry", 0, {}, "no");
    Product(4, "Date", 0.5, QDateTime(QDate(2026, 1, 10), QTime(9, 0)), "no");
    Product(5, "Elder", -1, QDateTime(QDate(2026, 3, 2), QTime(9, 0)), "yes");
    Code(1, "Bar C", "ABC1");
    // Elder gets a barcode although it is on hold, so the scan test can tell a held product from
    // an unknown code.
    Code(5, "Bar C", "HOLD5");
    // Until this commit, other transactions on the database could not see the rows.
    Commit();
  }
  void TearDown() override {
    if (Inventory) {
      // Totals may still be running when a test ends. The screen is destroyed once their number is
      // back to 0, with up to 20 seconds allowed.
      QTRY_COMPARE_WITH_TIMEOUT(Inventory->TotalsRunning(), 0, 20000);
      Inventory.reset();
    }
    // The fixed time is set through a static call, not on an object of this test, so it has to be
    // undone here or it would outlast the test.
    platform::Clock::Reset();
    BackOfficeTest::TearDown();
  }
  virtual bool ThroughServer() const { return false; }
  // Writes one product with known starting values: the quantity goes into both QUANTITY and
  // QUANTITYTOTAL, the status is 'old', client discount is allowed, the invoice date is 1 February
  // 2026 and the stamp is kOld. An invalid counted date becomes a null that still carries the
  // date-time type.
  void Product(int id, const QString& name, double qty, const QDateTime& counted, const QString& onHold) {
    ExecSql(Sql(),
            "insert into PRODUCT (PRODUCTID, PRODUCTNAME, CATEGORIE, RETAILPRICE, COSTPRICE, VATINC, QUANTITY, "
            "QUANTITYTOTAL, CONSIGNMENT, BOM, ONHOLD, UNIT, PLINKEDFLAG, ATT_2, ALLOWCLIENTDISC, STOCKDATE, INVDATE, "
            "LOGDATE) values (?, ?, 'FRUIT', 10, 5, 'no', ?, ?, 'no', 'no', ?, 'unit', false, 'old', true, ?, ?, ?)",
            {id, name, qty, qty, onHold, counted.isValid() ? QVariant(counted) : QVariant(QMetaType(QMetaType::QDateTime)),
             QDate(2026, 2, 1), kOld});
    ExecSql(Sql(), "insert into RELATEDSUPPP (RELATEDSUPPPID, PRODUCTID, SUPPLIERID) values (-1, ?, 30)", {id});
  }
  void Code(int pid, const QString& type, const QString& code) {
    ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (-1, ?, ?, ?)", {pid, type, code});
  }
  // Opens a new screen listing all products and returns once its totals are done. The wait comes
  // twice because both showing the screen and listing the products can start totals. The reference
  // is good until Inventory is reset or Shown() is called again.
  TViewPForm& Shown() {
    Inventory = std::make_unique<TViewPForm>();
    Inventory->resize(1024, 740);
    Inventory->show();
    QApplication::processEvents();
    WaitTotals();
    Inventory->ViewAllProducts();
    WaitTotals();
    return *Inventory;
  }
  void WaitTotals() { inventorytest::WaitTotals(*Inventory); }
  // Kept outside a TEST_F body so that the direct test and the one through the server run the same
  // steps.
  void SetOnManyProducts();
  void Select(const QList<int>& pids) { inventorytest::Select(*Inventory, pids); }
  // ASSERT_TRUE leaves just this helper when the product is not in the list; the calling test
  // carries on with its next line.
  void GoTo(int pid) { ASSERT_TRUE(Inventory->LocateProduct(pid)); }
  // Column of products 1 to 5 as text ("" for null), read after a commit.
  QStringList Values(const QString& column) {
    // Ends the main transaction first, so the select sees what the screen has written. It also
    // means that a test checking for uncommitted work must roll back before calling Values().
    Form->CommitWork();
    QStringList out;
    // The argument is pasted into the statement, so a whole SQL expression such as an iif works as
    // well as a column name. Sorting by key makes index 0 product 1 and index 4 product 5, as long
    // as no product has been deleted.
    QSqlQuery q = ExecSql(Sql(), "select " + column + " from PRODUCT order by PRODUCTID");
    while (q.next()) out << (q.value(0).isNull() ? QStringLiteral("<null>") : q.value(0).toString().trimmed());
    Commit();
    return out;
  }
  // Tells whether a command touched LOGDATE: 'old' for exactly the starting stamp, 'now' for
  // anything else, a null included. It does not compare with kNow; SetOnManyProducts() does that.
  QStringList Stamped() {
    QStringList out;
    for (const QString& v : Values("iif(LOGDATE = '2020-01-01 08:00:00', 'old', 'now')")) out << v.trimmed();
    return out;
  }
  // Reads the names from the screen's own rows in their displayed order, not from the database, so
  // it also shows whether a command refreshed the list.
  QStringList Names() {
    QStringList out;
    for (int r = 0; r < Inventory->Rows().Count(); ++r) out << Inventory->Rows().Value(r, "PRODUCTNAME").toString();
    return out;
  }

  // Answers are queued before the command that opens the dialog, because the command does not
  // return until the dialog is closed. An expected text may be just part of the real message.
  testsupport::ScopedDialogs Dialogs;
  // Stays null unless ThroughServer() says otherwise. Being declared before Inventory, it is
  // destroyed after it.
  std::unique_ptr<testsupport::PrivateFirebird> Server;
  std::unique_ptr<TViewPForm> Inventory;
};

// ---- the setters ----

TEST_F(InventoryFlagsTest, SettersOnTheSelectedProducts) {
  // 99 + 1 + 50 makes 150 characters. The first 100 are the 99 x's and the space, and trimming
  // drops the space, so 99 x's are what must be stored.
  const QString typed = QString(99, 'x') + " " + QString(50, 'y');
  // The expected lists run from product 1 to 5. Where a column could be null, the SQL expression
  // gives null a text of its own; that is how the first case proves that clearing leaves an empty
  // string and not a null.
  const struct {
    const char* name;
    QList<int> selected;
    std::function<void(TViewPForm&)> run;
    QStringList dialogs;  // questions answered Yes (an input's answer after "input:")
    QString column;
    QStringList expected;
    QStringList stamps;
  } cases[] = {
      {"Clear asks with an empty value and empties the status",
       {1, 2},
       [](TViewPForm& f) { f.SetSelectedProductsField(TProductField::Status, QString()); },
       {"Set the selected products ATT_2 to: ?"},
       "coalesce(ATT_2, '<null>')",
       {"", "", "old", "old", "old"},
       {"now", "now", "old", "old", "old"}},
      {"a custom status of 150 characters keeps its first 100, trimmed",
       {3},
       [](TViewPForm& f) { f.Custom1Click(); },
       {"input:" + typed, "Set the selected products ATT_2 to: " + QString(99, 'x') + "?"},
       "ATT_2",
       {"old", "old", QString(99, 'x'), "old", "old"},
       {"old", "old", "now", "old", "old"}},
      {"a menu's column name as text",
       {4, 5},
       [](TViewPForm& f) { f.SetSelectedProductsField("SoldNegative", "yes"); },
       {"Set the selected products SoldNegative to: yes?"},
       "coalesce(SOLDNEGATIVE, '-')",
       {"-", "-", "-", "yes", "yes"},
       {"old", "old", "old", "now", "now"}},
      {"cost more than retail allowed",
       {2},
       [](TViewPForm& f) { f.SetSelectedProductsField(TProductField::MinAmount, "-1"); },
       {"Set the selected products MIN_AMOUNT to: -1?"},
       "cast(coalesce(MIN_AMOUNT, 9) as integer)",
       {"9", "-1", "9", "9", "9"},
       {"old", "now", "old", "old", "old"}},
  };
  TViewPForm& f = Shown();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Puts back the stamp and the status, which all cases look at. The other columns are not
    // reset, which works because no two cases set the same one.
    ExecSql(Sql(), "update PRODUCT set LOGDATE = ?, ATT_2 = 'old'", {kOld});
    Commit();
    // The update went past the screen, so the list is run again, and the selection has to come
    // after that.
    f.sortSearch();
    Select(c.selected);
    for (const QString& d : c.dialogs)
      if (d.startsWith("input:")) Dialogs->ExpectInput("Enter custom status", d.mid(6));
      else Dialogs->ExpectMessage(d, platform::mrYes);
    c.run(f);
    // Zero pending means that the questions were really asked; a command that skipped its
    // confirmation would leave one in the queue.
    EXPECT_EQ(Dialogs->Pending(), 0u);
    EXPECT_EQ(Values(c.column), c.expected);
    EXPECT_EQ(Stamped(), c.stamps);
  }
}

// Four ways to be turned away: nothing selected, the question answered No, a column outside the
// permitted ones, and a custom status of blanks. The checks can wait until the end because a write
// from any of them would remain visible.
TEST_F(InventoryFlagsTest, SetterRefusalsChangeNothing) {
  TViewPForm& f = Shown();
  f.DBGrid1->selectionModel()->clearSelection();
  Dialogs->ExpectMessage("Select one or more products. By holding the \"Ctrl\\Shift\" button and using the mouse.");
  f.SetSelectedProductsField(TProductField::Consignment, "yes");
  Select({1});
  Dialogs->ExpectMessage("Set the selected products CONSIGNMENT to: yes?", platform::mrNo);
  f.SetSelectedProductsField(TProductField::Consignment, "yes");
  // A column that is none of the commands' is never written.
  Dialogs->ExpectMessage("\"PRODUCTNAME\" cannot be set on the selected products.");
  f.SetSelectedProductsField("PRODUCTNAME", "x");
  // No question is queued after the input, since a status of three spaces must end the command
  // before it gets to asking.
  Dialogs->ExpectInput("Enter custom status", "   ");
  f.Custom1Click();
  EXPECT_EQ(Values("CONSIGNMENT"), QStringList(5, "no"));
  EXPECT_EQ(Values("PRODUCTNAME").first(), "Apple");
  EXPECT_EQ(Stamped(), QStringList(5, "old"));
}

TEST_F(InventoryFlagsTest, AFailureAtTheThirdProductLeavesEveryFlagAsItWas) {
  // The exception is committed before the trigger that names it, as Firebird makes such
  // definitions take effect at commit.
  ExecSql(Sql(), "create exception E_FLAG_REFUSED 'flag refused'");
  Commit();
  ExecSql(Sql(),
          "create trigger T_REFUSE_FLAG for PRODUCT before update as begin "
          "if (new.PRODUCTID = 3 and new.CONSIGNMENT = 'yes') then exception E_FLAG_REFUSED; end");
  Commit();
  TViewPForm& f = Shown();
  // Products 1 and 2 come ahead of the refused one, so if the command saved product by product
  // they would show 'yes' afterwards.
  Select({1, 2, 3, 4, 5});
  Dialogs->ExpectMessage("Set the selected products CONSIGNMENT to: yes?", platform::mrYes);
  Dialogs->ExpectMessage("flag refused");
  f.SetSelectedProductsField(TProductField::Consignment, "yes");
  EXPECT_EQ(Values("CONSIGNMENT"), QStringList(5, "no"));
  EXPECT_EQ(Stamped(), QStringList(5, "old"));
  // The same for every listed product.
  Dialogs->ExpectMessage("Sell all the displayed products with VAT?", platform::mrYes);
  // The trigger looks at CONSIGNMENT, which is still 'no' on product 3, so this update is let
  // through for all five.
  f.SoldWVAT(true);
  EXPECT_EQ(Values("VATINC"), QStringList(5, "yes"));
}

TEST_F(InventoryFlagsTest, VatAndClientDiscounts) {
  // The selection is a decoy: with just Banana selected, all five rows must change, because these
  // two commands work on the list.
  TViewPForm& f = Shown();
  // Every listed product, whatever is selected.
  Select({2});
  Dialogs->ExpectMessage("Sell all the displayed products with VAT?", platform::mrYes);
  f.SoldWVAT(true);
  EXPECT_EQ(Values("VATINC"), QStringList(5, "yes"));
  EXPECT_EQ(Stamped(), QStringList(5, "now"));
  // Answered No, so the values stay at the 'yes' of the step before.
  Dialogs->ExpectMessage("Sell all the displayed products EXCL VAT?", platform::mrNo);
  f.SoldWVAT(false);
  EXPECT_EQ(Values("VATINC"), QStringList(5, "yes"));

  // The cases build on each other: ALLOWCLIENTDISC is not reset between them, so the second
  // enables what the first disabled and the fourth undoes the third. Changing their order changes
  // the expected lists.
  const struct {
    const char* name;
    int current;
    std::function<void(TViewPForm&)> run;
    // A null pointer means that the command must run without asking; the two commands for a single
    // product do.
    const char* question;
    QStringList allowed, stamps;
  } cases[] = {
      {"one disabled: stamped", 2, [](TViewPForm& v) { v.SetClientDiscount(false); }, nullptr,
       {"true", "false", "true", "true", "true"}, {"old", "now", "old", "old", "old"}},
      {"one enabled: its stamp stays", 2, [](TViewPForm& v) { v.SetClientDiscount(true); }, nullptr,
       {"true", "true", "true", "true", "true"}, {"old", "old", "old", "old", "old"}},
      {"all disabled", 1, [](TViewPForm& v) { v.SetAllClientDiscount(false); },
       "Remove client discounts for all the listed products?", QStringList(5, "false"), QStringList(5, "now")},
      {"all enabled", 1, [](TViewPForm& v) { v.SetAllClientDiscount(true); },
       "Enable all client discounts for all the listed products?", QStringList(5, "true"), QStringList(5, "now")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExecSql(Sql(), "update PRODUCT set LOGDATE = ?", {kOld});
    Commit();
    f.sortSearch();
    // The commands for a single product act on the current row and not on a selection, so the
    // cursor is placed after the list has been run again.
    GoTo(c.current);
    if (c.question) Dialogs->ExpectMessage(c.question, platform::mrYes);
    c.run(f);
    EXPECT_EQ(Values("iif(ALLOWCLIENTDISC, 'true', 'false')"), c.allowed);
    EXPECT_EQ(Stamped(), c.stamps);
  }
}

TEST_F(InventoryFlagsTest, OneProductsClientDiscountReportsADatabaseError) {
  ExecSql(Sql(), "create exception E_DISC_REFUSED 'discount refused'");
  Commit();
  ExecSql(Sql(), "create trigger T_REFUSE_DISC for PRODUCT before update as begin "
                 "if (new.ALLOWCLIENTDISC = false) then exception E_DISC_REFUSED; end");
  Commit();
  TViewPForm& f = Shown();
  GoTo(1);
  // The refusal has to arrive as a message from the command itself; an exception escaping from
  // SetClientDiscount() would fail the test.
  Dialogs->ExpectMessage("discount refused");
  f.SetClientDiscount(false);
  EXPECT_EQ(Values("iif(ALLOWCLIENTDISC, 'true', 'false')").first(), "true");
}

TEST_F(InventoryFlagsTest, OrderLimitsVolumeCaptionAndUnitCount) {
  TViewPForm& f = Shown();
  GoTo(2);
  // Text that is no integer is reported and the command ends there; the row count further down
  // shows that it stored nothing.
  Dialogs->ExpectInput("Enter max quantity to be ordered", "abc").ExpectMessage("'abc' is not a valid integer value");
  f.Set4Click();
  // Two limits in a row for the same product: the second must replace the first as the active one.
  for (const char* limit : {"12", "7"}) {
    Dialogs->ExpectInput("Enter max quantity to be ordered", QString(limit));
    f.Set4Click();
  }
  Form->CommitWork();
  // One active row is expected, holding 7 both as the limit and as what remains to be ordered. The
  // second q.next() must fail, or the limit of 12 would still be active.
  QSqlQuery q = ExecSql(Sql(), "select OR_SET_TO, OR_REMAIN, OR_LOCATION from ORDERSREMAIN where OR_PID = 2 and OR_ACTIVE");
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toDouble(), 7);
  EXPECT_EQ(q.value(1).toDouble(), 7);
  EXPECT_EQ(q.value(2).toString(), "");
  EXPECT_FALSE(q.next());
  q.finish();
  // Two rows in all: 12, now inactive, and 7. An earlier limit is kept and switched off, not
  // deleted.
  EXPECT_EQ(Scalar("select count(*) from ORDERSREMAIN where OR_PID = 2").toInt(), 2);
  GoTo(2);
  f.Disable1Click();
  Form->CommitWork();
  EXPECT_EQ(Scalar("select count(*) from ORDERSREMAIN where OR_ACTIVE").toInt(), 0);

  // The caption: nothing active, then an active and an inactive constraint.
  QMenu volume;
  // The action belongs to the local menu, while the screen lives on until TearDown(). That is why
  // the pointer is set back to null before the test ends.
  f.InvoiceConstraint1 = volume.addAction("Invoice Constraint");
  // The first case runs with no constraint rows. The second adds 2.5 with status A and 9 with
  // status D, and just the first may count: 2.50, where both together would give 11.50.
  const struct {
    QStringList rows;
    const char* caption;
  } captions[] = {{{}, "Invoice Constraint : 0.00 Liters"},
                  {{"insert into INVCONSTRAINTS (INVC_ID, INVC_STATUS, INVC_CONSTRAINT) values (-1, 'A', 2.5)",
                    "insert into INVCONSTRAINTS (INVC_ID, INVC_STATUS, INVC_CONSTRAINT) values (-1, 'D', 9)"},
                   "Invoice Constraint : 2.50 Liters"}};
  for (const auto& c : captions) {
    for (const QString& sql : c.rows) ExecSql(Sql(), sql);
    Commit();
    f.SetVolumeConstraint1Click();
    EXPECT_EQ(f.InvoiceConstraint1->text(), c.caption);
  }
  f.InvoiceConstraint1 = nullptr;

  // 5, -2 and 0 count 5 (with 0.5 and -1 listed too: 5.5).
  ExecSql(Sql(), "delete from PRODUCT where PRODUCTID in (4, 5)");
  Commit();
  f.sortSearch();
  Dialogs->ExpectMessage("QTY total for items listed 5");
  f.Unitcount1Click();
}

// ---- low stock ----

TEST_F(InventoryFlagsTest, LowStockServices) {
  TViewPForm& f = Shown();
  Select({1, 3, 4});
  // Cherry is deleted after it was selected, so the selection still carries a key with no row
  // behind it.
  ExecSql(Sql(), "delete from PRODUCT where PRODUCTID = 3");
  Commit();
  Dialogs->ExpectMessage("Product not found!");
  // A missing product is reported but does not stop the others: the call still returns true, and
  // Apple and Date get their flag. The list below has four entries because Cherry is gone: Apple,
  // Banana, Date, Elder.
  EXPECT_TRUE(Form->set_QLow(f.SelectedProducts(), "yes"));
  EXPECT_EQ(Values("coalesce(QLOWWARNING, '-')"), (QStringList{"yes", "-", "yes", "-"}));
  Dialogs->ExpectMessage("Select one or more products.");
  EXPECT_FALSE(Form->set_QLow(QList<int>{}, "no"));

  // The grid form: selected rows of a data set.
  TClientDataSet data;
  data.SetData({"ProductID"}, {{1}, {2}});
  TDBGrid grid;
  grid.SetDataSet(&data);
  // Bookmarks count from 0, so 1 is the second row, product 2; the check below finds 'no' on
  // Banana alone.
  grid.SelectBookmark(1);
  EXPECT_TRUE(Form->set_QLow(&grid, "no"));
  EXPECT_EQ(Values("coalesce(QLOWWARNING, '-')"), (QStringList{"yes", "no", "yes", "-"}));

  // An empty data set writes nothing and commits nothing: work pending on the main transaction stays
  // pending.
  ExecSql(Sql(), "update PRODUCT set PRODUCTNAME = 'Pending' where PRODUCTID = 1");
  TClientDataSet empty;
  empty.SetData({"ProductID"}, {});
  EXPECT_FALSE(Form->set_QLowIndi(&empty, 3));
  Db->MainTransaction.Rollback();
  // The rollback ended the main transaction, so a new one is started for the reads and commands
  // that follow.
  Db->MainTransaction.StartTransaction();
  EXPECT_EQ(Values("PRODUCTNAME").first(), "Apple");

  // The menu: a level that is no number, then one.
  f.sortSearch();
  GoTo(2);
  Dialogs->ExpectInput("Enter New Quantity", "lots").ExpectMessage("Only enter real values please!");
  f.QtyLowIndicator2Click();
  Dialogs->ExpectInput("Enter New Quantity", "2.5");
  f.QtyLowIndicator2Click();
  // Index 1 is Banana, whose warning was set to 'no' through the grid above. Entering a level must
  // therefore also turn the warning to 'yes'.
  EXPECT_EQ(Values("iif(QLOWINDICATOR = 2.5, 'level', 'other') || ':' || QLOWWARNING").value(1), "level:yes");

  EXPECT_EQ(Form->Get_QTY_IN_Stock(4), 0.5);
  // Product 3 was deleted earlier in this test, so this is the answer for a key with no row: 0 and
  // no error.
  EXPECT_EQ(Form->Get_QTY_IN_Stock(3), 0);
}

// ---- last count and invoice date ----

TEST_F(InventoryFlagsTest, ClearingLastCountsAndInvoiceDates) {
  // STOCKDATE is not reset between cases, so clearing one count has to come before clearing them
  // all. In that case products 2 and 3 were null from the start, and Apple's is the one count that
  // goes.
  const struct {
    const char* name;
    TProductField field;
    bool all;
    const char* question;
    QStringList cleared, stamps;
  } cases[] = {
      {"one invoice date: stamped", TProductField::InvDate, false, "Clear \"Invoice date\" field?",
       {"set", "<null>", "set", "set", "set"}, {"old", "now", "old", "old", "old"}},
      {"all invoice dates: stamps stay", TProductField::InvDate, true,
       "WARNING! Clear the ALL displayed products \"Invoice date\" field?", QStringList(5, "<null>"),
       QStringList(5, "old")},
      {"one last count", TProductField::StockDate, false, "Clear \"Last COUNT\" field?",
       {"<null>", "<null>", "<null>", "set", "set"}, {"now", "old", "old", "old", "old"}},
      {"all last counts: stamped", TProductField::StockDate, true,
       "WARNING! Clear the ALL displayed products \"Last COUNT\" field?", QStringList(5, "<null>"),
       QStringList(5, "now")},
  };
  TViewPForm& f = Shown();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The invoice date is filled again for each case, and the stamp goes back so that the case's
    // own effect on it can be seen.
    ExecSql(Sql(), "update PRODUCT set LOGDATE = ?, INVDATE = '2026-02-01'", {kOld});
    Commit();
    f.sortSearch();
    // Banana serves for the invoice date, but it has no last count to clear, so the count cases
    // stand on Apple.
    GoTo(c.field == TProductField::InvDate ? 2 : 1);
    Dialogs->ExpectMessage(c.question, platform::mrYes);
    f.ClearDateField(c.field, c.all);
    const QString column = c.field == TProductField::InvDate ? "INVDATE" : "STOCKDATE";
    EXPECT_EQ(Values("iif(" + column + " is null, '<null>', 'set')"), c.cleared);
    EXPECT_EQ(Stamped(), c.stamps);
  }
  // Declined: nothing.
  ExecSql(Sql(), "update PRODUCT set INVDATE = '2026-02-01'");
  Commit();
  Dialogs->ExpectMessage("WARNING! Clear the ALL", platform::mrNo);
  f.ClearDateField(TProductField::InvDate, true);
  EXPECT_EQ(Values("iif(INVDATE is null, '<null>', 'set')"), QStringList(5, "set"));
}

// ---- many products: a hundred to a statement ----

// Products 100 to 699, several statements' worth, with two unknown keys among them (in the first and a
// late statement), each kind of field with and without the change stamp; then a refusal in a late
// statement leaves every product as it was.
void InventoryFlagsTest::SetOnManyProducts() {
  // Written by one block inside the database instead of 600 separate inserts. The rows carry the
  // same old stamp as the fixture's products.
  ExecSql(Sql(), "execute block as declare i integer = 100; begin while (i < 700) do begin "
                   "insert into PRODUCT (PRODUCTID, PRODUCTNAME, CATEGORIE, RETAILPRICE, QUANTITY, UNIT, PLINKEDFLAG, "
                   "ALLOWCLIENTDISC, STOCKDATE, LOGDATE) values (:i, 'Bulk ' || :i, 'FRUIT', 10, 1, 'unit', false, true, "
                   "'2026-01-01 09:00:00', '2020-01-01 08:00:00'); i = i + 1; end end");
  Commit();
  // 602 keys make seven statements at a hundred each. Key 5000 is the 4th in the list, in the
  // first statement; 5001 is the 523rd, in the sixth.
  QList<int> ids;
  for (int id = 100; id < 700; ++id) {
    ids << id;
    if (id == 102) ids << 5000;
    if (id == 620) ids << 5001;
  }
  // The values differ in type on purpose: a number given as text, a typed null, a boolean, a
  // floating-point number and a plain text.
  const struct {
    const char* name;
    TProductField field;
    QVariant value;
    bool stamp;
    const char* matches;  // true for a product holding the value
  } cases[] = {
      {"a price", TProductField::RetailPrice, "12.5000", true, "RETAILPRICE = 12.5"},
      {"a last count cleared", TProductField::StockDate, QVariant(QMetaType(QMetaType::QDateTime)), true,
       "STOCKDATE is null"},
      {"a client discount, unstamped", TProductField::AllowClientDisc, false, false, "ALLOWCLIENTDISC = false"},
      {"a low level", TProductField::QLowIndicator, 2.5, true, "QLOWINDICATOR = 2.5"},
      {"a flag, unstamped", TProductField::Consignment, "yes", false, "CONSIGNMENT = 'yes'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Limited to the bulk products; the five small ones are not in the key list, and the count
    // query below leaves them out too.
    ExecSql(Sql(), "update PRODUCT set LOGDATE = '2020-01-01 08:00:00' where PRODUCTID >= 100");
    Commit();
    QList<int> missing;
    RunWriteUnit([&](const QSqlDatabase& db) { missing = inventory::SetProductsField(db, {c.field, c.value, c.stamp}, ids); });
    // Unknown keys are handed back in the order given, without an exception, and the 600 real
    // products are still written.
    EXPECT_EQ(missing, (QList<int>{5000, 5001}));
    // One query gives both figures: the rows holding the new value, and those among them stamped
    // with the fixed time, since count() passes over nulls.
    QSqlQuery q = ExecSql(Sql(),
                          QString("select count(*), count(iif(LOGDATE = ?, 1, null)) from PRODUCT where PRODUCTID >= 100 "
                                  "and %1").arg(c.matches),
                          {kNow});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 600);
    EXPECT_EQ(q.value(1).toInt(), c.stamp ? 600 : 0);
    q.finish();
    Commit();
  }
  ExecSql(Sql(), "create exception E_BULK_REFUSED 'bulk refused'");
  Commit();
  // Product 650 is the 553rd key, so five full statements have already run when the sixth is
  // refused.
  ExecSql(Sql(), "create trigger T_REFUSE_BULK for PRODUCT before update as begin "
                   "if (new.PRODUCTID = 650 and new.RETAILPRICE = 99) then exception E_BULK_REFUSED; end");
  Commit();
  // The exception has to come out of RunWriteUnit() to the caller. Zero rows at price 99 then
  // proves that the earlier statements were rolled back with the failing one.
  EXPECT_THROW(RunWriteUnit([&](const QSqlDatabase& db) {
                 inventory::SetProductsField(db, {TProductField::RetailPrice, "99", true}, ids);
               }),
               platform::Exception);
  QSqlQuery q = ExecSql(Sql(), "select count(*) from PRODUCT where RETAILPRICE = 99");
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toInt(), 0);
}

TEST_F(InventoryFlagsTest, ManyProductsAHundredToAStatement) { SetOnManyProducts(); }

// ---- the Set Counted tab ----

TEST_F(InventoryFlagsTest, SetCountedTab) {
  TViewPForm& f = Shown();
  // Puts the screen into another search first, so the checks below show that opening the tab
  // switches it back to all products.
  f.rbPerSupplier->setChecked(true);
  f.SearchInt = 4;
  f.PageControl1->setCurrentWidget(f.SetCountedTab);
  EXPECT_EQ(f.SearchInt, 2);
  EXPECT_TRUE(f.rbAllProducts->isChecked());
  WaitTotals();

  // The first code is typed in lower case but stored as ABC1, so matching ignores case. The two
  // failing scans expect the date Apple got from the first one, because they must change nothing.
  const struct {
    const char* scanned;
    const char* label;
    bool red;
    QString counted;  // Apple's STOCKDATE after the scan
  } scans[] = {
      {"abc1", "Apple was updated", false, "2026-03-05 18:15:00"},
      {"hold5", "ITEM WAS NOT FOUND HOLD5", true, "2026-03-05 18:15:00"},
      {"nothing", "ITEM WAS NOT FOUND NOTHING", true, "2026-03-05 18:15:00"},
  };
  for (const auto& s : scans) {
    SCOPED_TRACE(s.scanned);
    f.edtLastCount->setText(s.scanned);
    QTest::keyClick(f.edtLastCount, Qt::Key_Return);
    EXPECT_EQ(f.lblLastCount->text(), s.label);
    EXPECT_EQ(f.lblLastCount->palette().color(QPalette::WindowText), s.red ? QColor(Qt::red) : QColor(Qt::black));
    // The text stays selected after a scan, found or not, so the next code typed replaces it.
    EXPECT_EQ(f.edtLastCount->selectedText(), QString(s.scanned));
    // The cast adds fractions of a second; the first 19 characters end at the seconds.
    EXPECT_EQ(Values("cast(STOCKDATE as varchar(24))").first().left(19), s.counted);
  }
  EXPECT_EQ(f.CurrentProductID(), 1);
  // Index 4 is Elder. Its code exists, but the product is on hold, so its own count date of 2
  // March must survive the scan.
  EXPECT_EQ(Values("cast(STOCKDATE as varchar(24))").value(4).left(10), "2026-03-02");

  // With "Set QTY" the quantity entry opens for the product scanned.
  f.cbSetQty->setChecked(true);
  f.edtLastCount->setText("Abc1");
  // The check runs while the dialog is open. The static_cast relies on the class name given here,
  // as nothing else verifies the type.
  Dialogs->ExpectModal("TQtyAdjustF", [](platform::Form& form) {
    EXPECT_EQ(static_cast<TQtyAdjustF&>(form).fProductID, 1);
    return platform::mrCancel;
  });
  QTest::keyClick(f.edtLastCount, Qt::Key_Return);
  EXPECT_EQ(Dialogs->Pending(), 0u);

  Dialogs->ExpectMessage("Use last count to:\r\nset date and time item was last counted.\r\nIt is typically used");
  f.Button10->click();
  f.cbSetQty->setChecked(false);
  f.edtLastCount->setText("abc1");
  f.lblLastCount->setText("Apple was updated");
  testsupport::ShowOnEveryDisplay(f, QSize(1024, 740), "inventory-set-counted");
  // Size, tab and label are set again after the display check, so that the picture is taken in a
  // known state.
  f.resize(1024, 740);
  f.show();
  f.PageControl1->setCurrentWidget(f.SetCountedTab);
  WaitTotals();
  f.lblLastCount->setText("Apple was updated");
  QApplication::processEvents();
  testsupport::Screenshot(f, "inventory-set-counted");
}

TEST_F(InventoryFlagsTest, ItemsNotCountedWithQtyUpToZero) {
  TViewPForm& f = Shown();
  // Banana (-2) and Cherry (0) have no count date. Elder is below zero too, but it was counted on
  // 2 March and so stays out.
  f.ItemsNotCountedWithQty01Click();
  EXPECT_EQ(Names(), (QStringList{"Banana", "Cherry"}));
}

// ---- removals by count ----

TEST_F(InventoryFlagsTest, RemovalsByCount) {
  // Makes Elder never counted, as it also is in the rows rebuilt after each case.
  ExecSql(Sql(), "update PRODUCT set STOCKDATE = null where PRODUCTID = 5");
  Commit();
  // In the second case Yes to All at Banana takes Cherry and Elder along without a question. In
  // the third, Date (10 January) is before 1 February and Apple (1 March) is not; Cherry stays
  // deleted although the next question is cancelled, and Elder is never asked about.
  const struct {
    const char* name;
    TRemoval kind;
    // Left invalid for the kinds that open no date picker; the loop uses that to decide whether to
    // expect one.
    QDate day;
    const char* warning;
    QList<std::pair<QString, int>> answers;  // question and answer
    QStringList left;
  } cases[] = {
      {"quantity exactly 0: 0.5 and -1 stay", TRemoval::ZeroQuantity, {},
       "WARNING! DELETE ALL the displayed products with Quantities = to Zero!", {{"Delete Cherry?", platform::mrYes}},
       {"Apple", "Banana", "Date", "Elder"}},
      {"never counted: Yes to All removes the rest unasked, adjacent ones both go", TRemoval::NotCounted, {},
       "WARNING! DELETE ALL the displayed products with \"Last COUNT\" empty!",
       {{"Delete Banana?", platform::mrYesToAll}}, {"Apple", "Date"}},
      {"counted before a day offers the never counted; Cancel keeps the answers given", TRemoval::CountedBefore,
       QDate(2026, 2, 1), "WARNING! DELETE ALL Last count less than ",
       {{"Delete Banana?", platform::mrNo}, {"Delete Cherry?", platform::mrYes}, {"Delete Date?", platform::mrCancel}},
       {"Apple", "Banana", "Date", "Elder"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TViewPForm& f = Shown();
    if (c.day.isValid())
      Dialogs->ExpectModal("TSelectDateForm", [&](platform::Form& form) {
        auto& p = static_cast<TSelectDateForm&>(form);
        EXPECT_FALSE(p.MonthButton->isEnabled());
        EXPECT_FALSE(p.BitBtn2->isEnabled());
        // Hands the day over through the field that the caller reads after Ok, without operating
        // the calendar.
        p.StartDate = QDateTime(c.day, QTime(0, 0));
        return platform::mrOk;
      });
    Dialogs->ExpectMessage(c.warning, platform::mrYes);
    for (const auto& a : c.answers) Dialogs->ExpectMessage(a.first, a.second);
    // Lowered first, so that finding it true afterwards can be put down to the removal.
    Form->SaveStockHolding = false;
    f.RemoveByCount(c.kind);
    EXPECT_EQ(Dialogs->Pending(), 0u);
    EXPECT_TRUE(Form->SaveStockHolding);
    EXPECT_EQ(Names(), c.left);
    // Restore the fixture for the next case.
    Inventory.reset();
    ExecSql(Sql(), "delete from RELATEDSUPPP");
    ExecSql(Sql(), "delete from BARCODE");
    ExecSql(Sql(), "delete from PRODUCT");
    Commit();
    Product(1, "Apple", 5, QDateTime(QDate(2026, 3, 1), QTime(9, 0)), "no");
    Product(2, "Banana", -2, {}, "no");
    Product(3, "Cherry", 0, {}, "no");
    Product(4, "Date", 0.5, QDateTime(QDate(2026, 1, 10), QTime(9, 0)), "no");
    Product(5, "Elder", -1, {}, "no");
    Commit();
  }
  // A cancelled picker and a declined warning remove nothing.
  TViewPForm& f = Shown();
  Dialogs->ExpectModal("TSelectDateForm", [](platform::Form&) { return platform::mrCancel; });
  // Just the picker is queued: after Cancel there, not even the warning may appear.
  f.RemoveByCount(TRemoval::CountedBefore);
  Dialogs->ExpectMessage("WARNING! DELETE ALL the displayed products with Quantities", platform::mrNo);
  f.RemoveByCount(TRemoval::ZeroQuantity);
  EXPECT_EQ(Names().size(), 5);
}

TEST_F(InventoryFlagsTest, ARemovalThatFailsRemovesNothing) {
  ExecSql(Sql(), "create exception E_DELETE_REFUSED 'delete refused'");
  Commit();
  // Cherry is refused while Banana, asked about first, is accepted. All five names must remain, so
  // Banana's deletion has to be undone as well.
  ExecSql(Sql(), "create trigger T_REFUSE_DELETE for PRODUCT before delete as begin "
                 "if (old.PRODUCTID = 3) then exception E_DELETE_REFUSED; end");
  Commit();
  TViewPForm& f = Shown();
  Dialogs->ExpectMessage("WARNING! DELETE ALL the displayed products with \"Last COUNT\" empty!", platform::mrYes);
  Dialogs->ExpectMessage("Delete Banana?", platform::mrYesToAll);
  Dialogs->ExpectMessage("delete refused");
  f.RemoveByCount(TRemoval::NotCounted);
  EXPECT_EQ(Names().size(), 5);
  // A product on a till button is kept, with the reason.
  ExecSql(Sql(), "drop trigger T_REFUSE_DELETE");
  Commit();
  // A till button that uses Banana is a different kind of refusal from the database error above:
  // Banana is kept and named in a message, while Cherry is still removed.
  ExecSql(Sql(), "insert into BUTTONS (BID, NAME, PRODUCTID) values (-1, 'B1', 2)");
  Commit();
  Dialogs->ExpectMessage("WARNING! DELETE ALL the displayed products with \"Last COUNT\" empty!", platform::mrYes);
  Dialogs->ExpectMessage("Delete Banana?", platform::mrYesToAll);
  Dialogs->ExpectMessage("Banana");
  f.RemoveByCount(TRemoval::NotCounted);
  EXPECT_EQ(Names(), (QStringList{"Apple", "Banana", "Date", "Elder"}));
}

// A quantity file counting 3 apples; empty when it cannot be written.
QString WriteAppleCount(const QTemporaryDir& dir) {
  const QString path = dir.filePath("counted.csv");
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return {};
  // The row names its product by PRODUCTNAME and leaves the item code and the count date empty.
  // The file is closed when the function returns, so its content is complete before a test opens
  // it.
  file.write("PRODUCTNAME,QUANTITY,ITEMCODE,COUNTED\r\nApple,3,,\r\n");
  return path;
}

TEST_F(InventoryFlagsTest, QtyVarianceAddsTheImportedQuantities) {
  TViewPForm& f = Shown();
  // Must outlive the import: the directory and the file in it are deleted when this object goes
  // out of scope.
  QTemporaryDir dir;
  const QString path = WriteAppleCount(dir);
  ASSERT_FALSE(path.isEmpty());
  Dialogs->ExpectMessage("This import will add the import quantity to your product in stock quantity");
  // An empty name stands for a cancelled file dialog, after which Apple still has its 5.
  Dialogs->ExpectOpenFile("");
  f.QtyVariance1Click();
  EXPECT_EQ(Values("QUANTITY").first(), "5");
  Dialogs->ExpectMessage("This import will add the import quantity to your product in stock quantity");
  Dialogs->ExpectOpenFile(path);
  f.QtyVariance1Click();
  // 5 in stock plus 3 from the file.
  EXPECT_EQ(Values("QUANTITY").first(), "8");
}

// "Set New Item Qty": the file's quantities become the products' quantities.
TEST_F(InventoryFlagsTest, SetNewItemQtySetsTheImportedQuantities) {
  TViewPForm& f = Shown();
  QTemporaryDir dir;
  const QString path = WriteAppleCount(dir);
  ASSERT_FALSE(path.isEmpty());
  Dialogs->ExpectMessage("This import will set a new product quantity if you continue.");
  Dialogs->ExpectOpenFile(path);
  f.ImportQty1Click();
  // The same file as in the variance test, but here 3 replaces the 5; adding would give 8.
  EXPECT_EQ(Values("QUANTITY").first(), "3");
}

// The supplier's "Transfer all products": the dialog on the selection, then the supplier's list again.
TEST_F(InventoryFlagsTest, TransferAllProductsShowsTheSuppliersListAfterwards) {
  TViewPForm& f = Shown();
  Select({2});
  Dialogs->ExpectModal("TTransferAll", [](platform::Form& form) {
    EXPECT_EQ(static_cast<TTransferAll&>(form).SelectedProducts, (QList<int>{2}));
    return platform::mrCancel;
  });
  f.Transfer1Click();
  // The dialog was cancelled, and the screen still switches to this search afterwards.
  EXPECT_EQ(f.SearchInt, 5);
}

TEST_F(InventoryFlagsTest, MovingTheSelectedProductsToASupplierKeepsTheChosenSupplier) {
  ExecSql(Sql(), "insert into SUPPLIER (SUPPLIERID, COMPANYNAME) values (31, 'Brewers Ltd')");
  Commit();
  TViewPForm& f = Shown();
  // Filled by hand so that the supplier keys are known: index 0 carries 30 and index 1 carries 31.
  f.Comp_ComboBox->clear();
  f.Comp_ComboBox->addItem("Fresh Farms", 30);
  f.Comp_ComboBox->addItem("Brewers Ltd", 31);
  f.Comp_ComboBox->setCurrentIndex(1);
  Select({2, 4});
  Dialogs->ExpectModal("TTransferAll", [&f](platform::Form& form) {
    auto& t = static_cast<TTransferAll&>(form);
    EXPECT_EQ(t.SelectedProducts, (QList<int>{2, 4}));
    EXPECT_EQ(t.ListedProducts, 5);
    f.Comp_ComboBox->setCurrentIndex(0);  // the dialog's own refresh may move it
    return platform::mrCancel;
  });
  f.Alltheselecteditemstp1Click();
  // Moved to index 0 while the dialog was open, the box must be back on 31. The command therefore
  // has to remember the supplier from before the dialog.
  EXPECT_EQ(f.Comp_ComboBox->currentData().toInt(), 31);
}

// ---- stock sheets ----

TEST_F(InventoryFlagsTest, SelectedItemsOntoTheChosenSheet) {
  TViewPForm& f = Shown();
  Select({1, 4});
  // No sheet chosen on the Movement tab: the tab is shown to choose one.
  Dialogs->ExpectMessage("Please select a stocktake before you continue");
  f.Addselecteditems1Click();
  EXPECT_EQ(f.PageControl1->currentWidget()->objectName(), "MovementTab");
  ExecSql(Sql(), "insert into STOCKTAKES (STOCKTAKEID, STOCKTAKE, DATE_STOCKTAKE, PROCESS_STATUS, STOCKTAKE_TYPE, "
                 "LOCKSTOCKTAKE) values (7, 'Shelf count', '2026-03-05 09:00:00', 'Pending', 'qtyStockTake', false)");
  Commit();
  // The sheet was inserted behind the screen, so the tab's show handler runs again to bring it
  // into the box before findData() looks for key 7.
  f.TabSheet5Show();
  f.dblkcbbStockNameBox->setCurrentIndex(f.dblkcbbStockNameBox->findData(7));
  Dialogs->ExpectMessage("Add selected item(s) to your stock sheet?", platform::mrYes);
  f.Addselecteditems1Click();
  Form->CommitWork();
  QSqlQuery q = ExecSql(Sql(), "select PRODUCTID, QTYOLD, NOTES from TRACKQTYUPDATE where STOCKTAKEID = 7 order by PRODUCTID");
  QStringList lines;
  while (q.next()) lines << q.value(0).toString() + ":" + q.value(1).toString() + ":" + q.value(2).toString();
  // A line takes the quantity in stock as its old quantity, 5 for Apple and 0.5 for Date, and the
  // sheet's type as its note.
  EXPECT_EQ(lines, (QStringList{"1:5:qtyStockTake", "4:0.5:qtyStockTake"}));
}

// ---- through the server ----

class InventoryFlagsServerTest : public InventoryFlagsTest {
protected:
  // Read by SetUp(), so the inherited fixture moves to the private server before it writes any
  // row.
  bool ThroughServer() const override { return true; }
};

TEST_F(InventoryFlagsServerTest, ManyProductsAHundredToAStatement) { SetOnManyProducts(); }

TEST_F(InventoryFlagsServerTest, ASetterThroughTheServerAndWithTheServerGone) {
  TViewPForm& f = Shown();
  Select({1, 2});
  Dialogs->ExpectMessage("Set the selected products BOM to: yes?", platform::mrYes);
  f.SetSelectedProductsField(TProductField::Bom, "yes");
  EXPECT_EQ(Values("BOM"), (QStringList{"yes", "yes", "no", "no", "no"}));
  Select({3});
  // The server goes away after the selection is made, so the command itself is what runs into the
  // lost connection.
  Server->Kill();
  // An empty text accepts a message with any wording.
  Dialogs->ExpectMessage("");
  EXPECT_NO_THROW(f.SetSelectedProductsField(TProductField::Bom, "yes"));
  Server->Restart();
  // Read after the restart: product 3 is still 'no', and the two flags saved before the stop have
  // survived it.
  EXPECT_EQ(Values("BOM"), (QStringList{"yes", "yes", "no", "no", "no"}));
  // Once it answers again the same command goes through.
  f.sortSearch();
  Select({3});
  Dialogs->ExpectMessage("Set the selected products BOM to: yes?", platform::mrYes);
  f.SetSelectedProductsField(TProductField::Bom, "yes");
  EXPECT_EQ(Values("BOM"), (QStringList{"yes", "yes", "yes", "no", "no"}));
}

}  // namespace
