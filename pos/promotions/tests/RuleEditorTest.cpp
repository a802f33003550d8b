// The rule pages of the specials and promotions editor on a store database: single rules and what the
// till makes of them, the refusals, groups and their counts, a save per category as one unit, the list's
// view, delete and export, the loyalty voucher bucket with its test message, and the same editing through
// the loopback server with another till and a server that goes away.
#include <QtCore/QFile>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTabWidget>

#include "platform/Csv.h"
#include "pos/promotions/PromotionRules.h"
#include "pos/promotions/tests/PromoSetupFixture.h"

using namespace promotest;
using namespace promosetup;

namespace {

// Runs the editor form by setting its fields and calling its click handlers directly, then reads
// the COMBOS rows back with SQL. The helpers fill a rule, save it or add a group member. The
// dialog a click will raise is always queued before the click, as the handler runs to its end
// inside the call. Some tests go one step further: they reload the sale's promotions and scan
// products, so that what the editor stored is also checked by what the till makes of it.
class RuleEditorTest : public PromoSetupTest {
protected:
  // The rule page with a trigger type, band and amount, and a trigger and free product.
  void Rule(TSpecialSettingsForm& f, int triggerType, const QString& take, const QString& to, const QString& amount,
            int triggerProd = 1, int freeProd = 1) {
    // This click starts a new rule. Without it a save edits the rule in gComboID: the first test
    // saves twice and keeps one row, while ListViewDeleteAllAndExport calls Rule before each save
    // and gets two. The trigger type is set before ArrangeTriggerFields, which arranges the fields
    // by it. A product of -1 leaves that side without a product, for the tests that pick a
    // category.
    f.AdvGlowButton9Click();
    f.cb_TriggerType->setCurrentIndex(triggerType);
    f.ArrangeTriggerFields();
    f.ComboType->setCurrentIndex(0);
    f.edtBuy->setText(take);
    f.edtBuyTo->setText(to);
    f.edtFree->setText(amount);
    SetLookupKey(f.DBLookupComboBox3, triggerProd);
    SetLookupKey(f.DBLookupComboBox4, freeProd);
  }
  void SaveSingle(TSpecialSettingsForm& f) {
    Dialogs->ExpectMessage("Setup was saved: Promo - at point of sale");
    f.BitBtn3Click();
  }
  void AddMember(TSpecialSettingsForm& f, int pid, const QString& name) {
    SetLookupKey(f.cbGroupItems, pid);
    Dialogs->ExpectMessage("Item added " + name);
    f.BitBtn5Click();
  }
  // Returns one count per member in COM_ID order, so {3, 3, 3} means three members that each know
  // the group has three. On the way it checks that the lower and upper quantity of each row are
  // equal.
  QList<int> GroupCounts(const QString& group) {
    QList<int> out;
    // The voucher bucket can carry the group's name too and must not be counted. The coalesce
    // keeps rows without a trigger type: NULL <> 'Disc Voucher' is not true in SQL, so they would
    // silently drop out.
    QSqlQuery q = ExecSql(Sql(),
                          "select COM_BUYQTY, COM_BUYTOQTY from COMBOS where COM_GROUPNAME = ? and "
                          "coalesce(COM_TRIGERTYPE, '') <> 'Disc Voucher' order by COM_ID",
                          {group});
    while (q.next()) {
      EXPECT_EQ(q.value(0).toDouble(), q.value(1).toDouble());
      out << int(q.value(0).toDouble());
    }
    return out;
  }
};

TEST_F(RuleEditorTest, ASavedRuleIsWhatTheTillAppliesAtItsNextSale) {
  auto f = Open(true);
  EXPECT_EQ(f->PageControl1->currentWidget(), f->tbGrid);
  EXPECT_EQ(f->ComboType->currentIndex(), 0);
  // Buy two colas, get one free.
  Rule(*f, 0, "2", "9", "1");
  SaveSingle(*f);
  EXPECT_EQ(f->PageControl1->currentWidget(), f->tbGrid);
  // Saving leaves the new row's key in gComboID, and the next save relies on it to find the row to
  // edit.
  ASSERT_GT(f->gComboID, 0);
  EXPECT_EQ(f->CurrentRule(), f->gComboID) << "the list stands on the saved rule";
  EXPECT_EQ(CommittedCount("select count(*) from COMBOS"), 1);
  QSqlQuery q = ExecSql(Sql(),
                        "select COM_TYPE, COM_TRIGERTYPE, COM_BUYQTY, COM_GETQTY, COM_BUYTOQTY, COM_GETDISC, "
                        "COM_ACCESSID, COM_ACCESSDESC, COM_SPECIAL, COM_SPECIAL_ID, COM_TRIGGERPRODID, COM_FREECATID "
                        "from COMBOS");
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toString(), "combo");
  EXPECT_EQ(q.value(1).toString(), "Free Item");
  EXPECT_EQ(q.value(2).toDouble(), 2);
  EXPECT_EQ(q.value(3).toDouble(), 1);
  EXPECT_EQ(q.value(4).toDouble(), 0) << "a free-item rule has no band";
  EXPECT_EQ(q.value(5).toDouble(), 0);
  EXPECT_EQ(q.value(6).toInt(), 0);
  EXPECT_EQ(q.value(7).toString(), "Apply To All Sales");
  EXPECT_FALSE(q.value(8).toBool());
  EXPECT_EQ(q.value(9).toInt(), -1);
  EXPECT_EQ(q.value(10).toInt(), 1);
  EXPECT_EQ(q.value(11).toInt(), -1);

  // Saving again edits the same rule.
  f->edtBuy->setText("3");
  // The save went back to the list, so the rule page is brought up again. Neither this nor the new
  // quantity touches gComboID, so the second save updates the row instead of adding one.
  f->ShowPage(f->TabSheet2);
  SaveSingle(*f);
  EXPECT_EQ(Count("select count(*) from COMBOS"), 1);
  EXPECT_EQ(Value("select COM_BUYQTY from COMBOS").toDouble(), 3);

  // The buy quantity counts the free item as well. With 3 stored, two colas give nothing and the
  // third brings the discount of one cola, 10.00. The sale sees the rule only after this load.
  Cash->LoadSalePromotions();
  Scan(1, 2);
  EXPECT_EQ(Benefits(), QStringList{});
  Scan(1);
  EXPECT_EQ(Benefits(), QStringList{"Disc Cola -10.00"});
}

// Each case has one bad entry, so the message can only come from that one. The empty amount in the
// last case is not it: type 4 hides the amount field, and its message speaks of "Buy" and "To".
TEST_F(RuleEditorTest, RefusedRulesWriteNothing) {
  const struct {
    int type;
    const char *take, *to, *amount, *message;
  } cases[] = {
      {0, "2.5", "0", "1", "Please enter integer values for \"Buy\" and \"Get\""},
      {0, "2", "0", "1.5", "Please enter integer values for \"Buy\" and \"Get\""},
      {1, "2", "4", "ten", "Please enter integer values for \"Buy\" and Float value for Discount"},
      {2, "2", "x", "9.99", "Please enter integer values for \"Buy\" and Currency value for fixed price"},
      {4, "2", "1.5", "", "Please enter integer values for \"Buy\" and \"To\""},
  };
  // One form serves all the cases. A refused save has to leave it on the rule page and usable, or
  // the next case would fail as well.
  auto f = Open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    Rule(*f, c.type, c.take, c.to, c.amount);
    Dialogs->ExpectMessage(c.message);
    f->BitBtn3Click();
    EXPECT_EQ(Count("select count(*) from COMBOS"), 0);
    EXPECT_EQ(f->PageControl1->currentWidget(), f->TabSheet2);
  }
}

TEST_F(RuleEditorTest, TriggerTypesStoreOnlyTheirOwnColumnsAndLoadBack) {
  ExecSql(Sql(), "insert into SPECIALPRICECAT (PRICESPECIALID, DESCRIPTION, SPECIALFLAG) values (7, 'Weekend', true)");
  MainForm->CommitWork();
  const struct {
    int type;
    const char *amount, *column, *stored, *priceCat, *loaded;
  } cases[] = {
      {1, "12.5", "COM_GETDISC", "12.5", "", "12.5000"},
      {2, "9.99", "COM_FIXEDPRICE", "9.99", "", "9.99"},
      {5, "1", "COM_BUYTOQTY", "6", "Wholesale 3", "1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.column);
    auto f = Open();
    // No products here, because the category picked next is to fill both sides.
    Rule(*f, c.type, "2", "6", c.amount, -1, -1);
    SetLookupKey(f->DBLookupComboBox1, 10);
    f->DBLookupComboBox1Click();  // the free side follows the trigger category
    SetLookupKey(f->DBLookupComboBox5, 7);
    f->cbAccess->setCurrentIndex(1);
    f->cbSliding->setChecked(false);
    SaveSingle(*f);
    // The rules of earlier cases stay in the table, so this case's row is found by its key and not
    // by being the only one.
    const int id = f->gComboID;
    // The column name is put into the text with arg, since a bound parameter can only stand for a
    // value. COM_PRICECAT is also tested for null in SQL, because toString gives an empty text for
    // NULL and for '' alike.
    QSqlQuery q = ExecSql(Sql(),
                          QString("select %1, COM_GETQTY + COM_GETDISC + COM_FIXEDPRICE, COM_PRICECAT, COM_FREECATID, "
                                  "COM_SPECIAL, COM_SPECIAL_ID, COM_ACCESSDESC, COM_SLIDING, COM_PRICECAT is null "
                                  "from COMBOS where COM_ID = ?")
                              .arg(c.column),
                          {id});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toDouble(), QString(c.stored).toDouble());
    // The sum shows up an amount stored in a wrong column. For the 12.5 discount it must be 0 +
    // 12.5 + 0; a stray copy in COM_GETQTY would make it 25. Type 5 stores a price category
    // instead, so there the sum is 0.
    EXPECT_EQ(q.value(1).toDouble(), c.type >= 3 ? 0 : QString(c.stored).toDouble()) << "the other amounts are 0";
    EXPECT_EQ(q.value(2).toString(), c.priceCat);
    EXPECT_EQ(q.value(3).toInt(), 10);
    EXPECT_TRUE(q.value(4).toBool());
    EXPECT_EQ(q.value(5).toInt(), 7);
    EXPECT_EQ(q.value(6).toString(), "Customers Only");
    EXPECT_FALSE(q.value(7).toBool());
    EXPECT_FALSE(q.value(8).toBool()) << "no price category is an empty text, not NULL";

    // View Selected puts it back on the rule page.
    auto g = Open(true);
    // A second form is used so that the values must come from the stored row and not from fields
    // still filled in the first.
    ASSERT_TRUE(g->LocateRule(id));
    g->AdvGlowButton8Click();
    EXPECT_EQ(g->PageControl1->currentWidget(), g->TabSheet2);
    EXPECT_EQ(g->cb_TriggerType->currentIndex(), c.type);
    EXPECT_EQ(g->edtFree->text(), c.loaded);
    EXPECT_EQ(LookupKey(g->DBLookupComboBox1), 10);
    EXPECT_EQ(LookupKey(g->DBLookupComboBox5), 7);
    EXPECT_EQ(g->cbAccess->currentIndex(), 1);
    // isHidden reports whether the field itself was hidden, even while its page or form is not on
    // screen, where isVisible would be false in every case.
    EXPECT_EQ(!g->edtFree->isHidden(), c.type < 3);
  }
}

TEST_F(RuleEditorTest, FieldsFollowTheTriggerTypeAndTheBand) {
  auto f = Open();
  f->cb_TriggerType->setCurrentIndex(4);
  f->ArrangeTriggerFields();
  EXPECT_TRUE(f->edtFree->isHidden());
  EXPECT_EQ(f->Label8->text(), "At this price");
  f->cb_TriggerType->setCurrentIndex(1);
  f->ArrangeTriggerFields();
  EXPECT_FALSE(f->edtFree->isHidden());
  EXPECT_EQ(f->Label8->text(), "At");
  // A band needs an upper quantity above the lower one. 5 and 3 make none, so the label leads on
  // to the discount; 5 and 8 do, so it reads "To". ArrangeTriggerFields is not called in between:
  // the label follows the text as it changes.
  f->edtBuy->setText("5");
  f->edtBuyTo->setText("3");
  EXPECT_EQ(f->Label16->text(), "and discount");
  f->edtBuyTo->setText("8");
  EXPECT_EQ(f->Label16->text(), "To");
  f->cb_TriggerType->setCurrentIndex(0);
  f->ArrangeTriggerFields();
  EXPECT_TRUE(f->edtBuyTo->isHidden());
  EXPECT_EQ(f->Label8->text(), "And Get");

  // Choosing one side's product clears that side's category, and the reverse.
  SetLookupKey(f->DBLookupComboBox1, 10);
  f->DBLookupComboBox1Click();
  EXPECT_EQ(LookupKey(f->DBLookupComboBox2), 10);
  // Category 10 was on both sides. Picking trigger product 4 clears both categories and copies the
  // product to the free side, so a rule never keeps a category left over from the earlier choice.
  SetLookupKey(f->DBLookupComboBox3, 4);
  f->DBLookupComboBox3Click();
  EXPECT_EQ(LookupKey(f->DBLookupComboBox1), -1);
  EXPECT_EQ(LookupKey(f->DBLookupComboBox2), -1);
  EXPECT_EQ(LookupKey(f->DBLookupComboBox4), 4);

  // The finder is not part of this version; its pick fills the boxes of its mode.
  Dialogs->ExpectMessage("\"Find...\" is not available in this version.");
  f->AdvGlowButton12Click();
  f->FinderPickGroup(2);
  // The pick lands in the group box, and the free product, 4 since the trigger pick above, is
  // emptied.
  EXPECT_EQ(LookupKey(f->cbGroupItems), 2);
  EXPECT_EQ(LookupKey(f->DBLookupComboBox4), -1);
}

TEST_F(RuleEditorTest, GroupMembersCarryTheGroupCount) {
  auto f = Open();
  f->AdvGlowButton9Click();
  f->ComboType->setCurrentIndex(0);
  f->RulePages->setCurrentIndex(1);
  f->edtGroupName->setText("Drinks trio");
  // A product alone is not enough: the member is refused until the trigger type and amount are
  // filled in below.
  SetLookupKey(f->cbGroupItems, 1);
  Dialogs->ExpectMessage("Please select option");
  f->BitBtn5Click();
  f->cb_TriggerType->setCurrentIndex(2);
  f->edtFree->setText("25");
  AddMember(*f, 1, "Cola");
  AddMember(*f, 2, "Apple Juice");
  AddMember(*f, 3, "Water");
  // Each added member rewrites the count of the ones before it. The first row ends at 3 although
  // it was alone when it was added.
  EXPECT_EQ(GroupCounts("Drinks trio"), (QList<int>{3, 3, 3}));
  EXPECT_EQ(f->GroupData.RecordCount(), 3);
  // A member triggers on its own product and gives that same product, with no trigger category;
  // the group name alone ties the rows together.
  EXPECT_EQ(Count("select count(*) from COMBOS where COM_TRIGGERPRODID <> COM_FREEPRODID or COM_TRIGGERCATID <> -1"), 0);

  // The till treats the three as one group: any three of them at 25.00 each.
  Cash->LoadSalePromotions();
  Scan(1);
  Scan(2);
  Scan(3);
  EXPECT_FALSE(Benefits().isEmpty());

  // Removing a member asks, takes the right and recounts the others.
  SignIn(entrytest::kSam);
  // Row 1 is the second member. With this user signed in only the question is queued, whereas
  // Delete All in ListViewDeleteAllAndExport also has to enter a user code.
  f->DBGrid2->setCurrentIndex(f->DBGrid2->model()->index(1, 0));
  Dialogs->ExpectMessage("Would you like to delete the selected promo setup?", platform::mrYes);
  f->SpeedButton1Click();
  EXPECT_EQ(GroupCounts("Drinks trio"), (QList<int>{2, 2}));
  EXPECT_EQ(f->GroupData.RecordCount(), 2);
  EXPECT_EQ(RemovalLogRows("Delete promo setup"), 1);

  // The bucket saved while the group's name is in its box keeps its amounts when the group is counted.
  f->BitBtn11Click();
  // A single rule saved under the group's name joins it, its own quantity overwritten.
  Rule(*f, 0, "7", "0", "1", 4, 4);
  f->edtGroupName->setText("Drinks trio");
  SaveSingle(*f);
  // Two members were left and product 4 joins them, so all three rows say 3 and the 7 typed for it
  // is gone. The bucket has the group's name as well: counted as a member it would make them 4,
  // and recounted with them it would lose its 5000.
  EXPECT_EQ(GroupCounts("Drinks trio"), (QList<int>{3, 3, 3}));
  EXPECT_EQ(Value("select COM_BUYQTY from COMBOS where COM_TRIGERTYPE = 'Disc Voucher'").toDouble(), 5000);
}

TEST_F(RuleEditorTest, ASaveForEveryProductOfACategoryIsOneUnit) {
  auto f = Open();
  Rule(*f, 1, "2", "5", "10", -1, -1);
  f->cbItemsPerCat->setChecked(true);
  Dialogs->ExpectMessage("Please select a trigger category");
  f->BitBtn3Click();
  SetLookupKey(f->DBLookupComboBox1, 10);
  // Answering No must leave the table empty; the question comes before any row is written.
  Dialogs->ExpectMessage("All the items listed in DRINKS will be added", platform::mrNo);
  f->BitBtn3Click();
  EXPECT_EQ(Count("select count(*) from COMBOS"), 0);

  // The store refuses the third product's rule: none of the three is kept.
  ExecSql(Sql(), "create exception E_NO_WATER 'No rules for water'");
  ExecSql(Sql(),
          "create trigger T_NO_WATER for COMBOS before insert as begin "
          "if (new.COM_TRIGGERPRODID = 3) then exception E_NO_WATER; end");
  // Firebird puts a new trigger into effect at commit, so without this the save below would not be
  // refused.
  MainForm->CommitWork();
  // Two dialogs come from one click, in this order: the question, then the text of the store's
  // exception.
  Dialogs->ExpectMessage("All the items listed in DRINKS", platform::mrYes).ExpectMessage("No rules for water");
  f->BitBtn3Click();
  EXPECT_EQ(CommittedCount("select count(*) from COMBOS"), 0);

  ExecSql(Sql(), "drop trigger T_NO_WATER");
  MainForm->CommitWork();
  SetLookupKey(f->DBLookupComboBox1, 10);
  Dialogs->ExpectMessage("All the items listed in DRINKS", platform::mrYes)
      .ExpectMessage("Setup was saved: Promo - at point of sale");
  f->BitBtn3Click();
  // The category only selects the products. Each row stores its own product on both sides and -1
  // as trigger category, so a rule does not follow later changes to the category.
  EXPECT_EQ(CommittedCount("select count(*) from COMBOS where COM_TRIGGERPRODID = COM_FREEPRODID and "
                           "COM_TRIGGERCATID = -1 and COM_TRIGERTYPE = 'Price Disc' and COM_GETDISC = 10"),
            3);
  // Three rules were written and none of them is the one being edited, so no key is kept.
  EXPECT_EQ(f->gComboID, -1);
}

TEST_F(RuleEditorTest, ListViewDeleteAllAndExport) {
  auto f = Open(true);
  // An empty list: nothing to view, delete or export.
  Dialogs->ExpectMessage("Combo Not Found");
  f->AdvGlowButton8Click();
  EXPECT_EQ(f->PageControl1->currentWidget(), f->TabSheet2);
  // AdvGlowButton6Click asks before it deletes, as further down. With no rows there is nothing to
  // ask, so no answer is queued.
  f->AdvGlowButton3Click();
  f->AdvGlowButton6Click();

  Rule(*f, 0, "2", "0", "1");
  SaveSingle(*f);
  Rule(*f, 1, "3", "6", "15", 4, 4);
  SaveSingle(*f);
  f->ShowPage(f->TabSheet3);
  // An empty amount is refused, and the same click then works with 5000. Unlike a rule, the bucket
  // saves without a message.
  Dialogs->ExpectMessage("Please enter bucket amount");
  f->edtBucket->clear();
  f->BitBtn11Click();
  f->edtBucket->setText("5000");
  f->BitBtn11Click();
  // Two rules and the bucket, which the list shows along with them.
  EXPECT_EQ(f->RuleData.RecordCount(), 3);

  // The export's file name keeps only safe characters of the company name.
  ExecSql(Sql(), "update YOURINFO set COMPANY = ? where YOURKEY = 1", {"Joe's <Deli>/../Shop"});
  MainForm->CommitWork();
  // The apostrophe, angle brackets, slashes and dots go and the space stays. With the dots and
  // slashes removed, a company name cannot lead the file into another folder.
  EXPECT_EQ(SafeFileNamePart("Joe's <Deli>/../Shop"), "Joes DeliShop");
  const QString file = Home.Path("promotions.csv");
  Dialogs->ExpectSaveFile(file);
  f->AdvGlowButton5Click();
  const QList<platform::CsvRecord> rows = platform::ReadCsvFile(file);
  // A title, the column headings and the three rows. The title carries the company name unchanged,
  // as only the file name is restricted.
  ASSERT_EQ(rows.size(), 5);
  EXPECT_EQ(rows[0].Fields.value(0), "Promotions Joe's <Deli>/../Shop");
  EXPECT_EQ(rows[1].Fields.value(0), "Promo Type");

  // Delete All asks, takes the right, removes every row with the bucket, and logs it.
  Dialogs->ExpectMessage("Would you like to delete all the promo items below?", platform::mrNo);
  f->AdvGlowButton6Click();
  Dialogs->ExpectMessage("Would you like to delete all the promo items below?", platform::mrYes)
      .ExpectInput("Enter a user code that may authorise", QString("2222"));
  f->AdvGlowButton6Click();
  EXPECT_EQ(CommittedCount("select count(*) from COMBOS"), 0);
  EXPECT_EQ(f->RuleData.RecordCount(), 0);
  EXPECT_EQ(Value("select ERP_OLDVALUE from E_REPORT where ERP_METHOD = 'Delete all promo setups'").toString(),
            "3 rows of COMBOS");
}

TEST_F(RuleEditorTest, TheVoucherBucketIsOneRowWithItsMessage) {
  // A bucket another program wrote, its trigger type in other case.
  ExecSql(Sql(),
          "insert into COMBOS (COM_ID, COM_TYPE, COM_TRIGERTYPE, COM_BUYQTY, COM_GETQTY, COM_ACCESSID, COM_MESSAGE) "
          "values (-1, 'voucher', 'DISC VOUCHER', 1000, 50, -1, '')");
  ExecSql(Sql(), "update YOURINFO set COMPANY = 'Corner Shop' where YOURKEY = 1");
  MainForm->CommitWork();
  auto f = Open(true);
  f->AdvGlowButton10Click();
  EXPECT_EQ(f->PageControl1->currentWidget(), f->TabSheet3);
  EXPECT_EQ(f->edtBucket->text(), "1000");
  // An access of -1 loads as not active; ticking the box below stores 1.
  EXPECT_FALSE(f->cbBucketActive->isChecked());
  // The stored message is empty, so the default text is offered with the company name filled in.
  // AAA holds the place of the amount until a message is sent.
  EXPECT_TRUE(f->memSMS->toPlainText().startsWith("Thank you for your purchase at Corner Shop. Spend AAA"));

  // Money only; nothing written after a refusal.
  f->edtBucketVoucher->setText("fifty");
  Dialogs->ExpectMessage("Only enter currency values for Bucket amount and Voucher amount");
  f->BitBtn11Click();
  EXPECT_EQ(Value("select COM_GETQTY from COMBOS").toDouble(), 50);

  f->edtBucket->setText("5000");
  f->edtBucketVoucher->setText("250");
  f->edtBucketNew->clear();
  f->cbBucketActive->setChecked(true);
  // One character over the limit. Saving cuts the text to 160, in the row and in the box, whereas
  // sending a text of 161 is refused further down.
  f->memSMS->setPlainText(QString(161, 'x'));
  f->BitBtn11Click();
  EXPECT_EQ(f->edtBucketNew->text(), "0");
  EXPECT_EQ(f->gComboID, -1);
  EXPECT_EQ(Count("select count(*) from COMBOS"), 1) << "the bucket found in any case is edited";
  QSqlQuery q = ExecSql(Sql(), "select COM_TRIGERTYPE, COM_BUYQTY, COM_GETQTY, COM_ACCESSID, COM_ACCESSDESC, "
                               "char_length(COM_MESSAGE), COM_PRICECAT from COMBOS");
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toString(), "Disc Voucher");
  EXPECT_EQ(q.value(1).toDouble(), 5000);
  EXPECT_EQ(q.value(2).toDouble(), 250);
  EXPECT_EQ(q.value(3).toInt(), 1);
  EXPECT_EQ(q.value(4).toString(), "Customers Only");
  EXPECT_EQ(q.value(5).toInt(), 160);
  EXPECT_FALSE(q.value(6).isNull()) << "the bucket's price category is an empty text, not NULL";
  EXPECT_EQ(q.value(6).toString(), "");

  // The bucket is not a rule of the till's promotions.
  EXPECT_TRUE(promotions::LoadRules(Sql(), "combo").isEmpty());

  // The test message: too long, a bad number, then the text with the amounts in place.
  EXPECT_EQ(f->memSMS->toPlainText(), QString(160, 'x'));
  f->memSMS->setPlainText(QString(161, 'x'));
  Dialogs->ExpectMessage("Sms message is to long. Only 160 chars allowed");
  f->BitBtn14Click();
  QStringList sent;
  // The hook is static and outlives the form, and the lambda holds a reference to the local list.
  // It has to be reset before this test ends, or a later message would write to a list that is
  // gone.
  TSpecialSettingsForm::Send_SMSNotify = [&](const QString& type, const QString& cell, const QString& name,
                                             const QString& id, const QString& text) {
    sent << type << cell << name << id << text;
  };
  f->memSMS->setPlainText(DefaultBucketMessage("Corner Shop"));
  Dialogs->ExpectInput("Enter Cell Number", QString("12345")).ExpectMessage("Cell number is not in a valid format: 12345");
  f->BitBtn14Click();
  // The blanks around the number are trimmed: the hook receives 0821234567.
  Dialogs->ExpectInput("Enter Cell Number", QString(" 0821234567 "));
  f->BitBtn14Click();
  // While the new bucket amount is 0 the text uses the current amounts, 5000 and 250. Once new
  // ones are entered, the next message names 6000 and 300.
  f->edtBucketNew->setText("6000");
  f->edtBucketVoucherNew->setText("300");
  Dialogs->ExpectInput("Enter Cell Number", QString("0821234567"));
  f->BitBtn14Click();
  TSpecialSettingsForm::Send_SMSNotify = nullptr;
  // Two messages of five values each. The one that was too long and the one to 12345 never reached
  // the hook.
  ASSERT_EQ(sent.size(), 10);
  EXPECT_EQ(sent.mid(0, 4), (QStringList{"singleSMS", "0821234567", "Quelto Promo Test", "0"}));
  EXPECT_EQ(sent[4], "Thank you for your purchase at Corner Shop. Spend 5000 to receive your FREE loyalty voucher worth "
                     "250 of Corner Shop products!");
  EXPECT_TRUE(sent[9].contains("Spend 6000") && sent[9].contains("worth 300 of"));
}

TEST_F(RuleEditorTest, PicturesOfTheRulePages) {
  auto f = Open(true);
  Rule(*f, 2, "2", "6", "19.99", 4, 4);
  SaveSingle(*f);
  f->edtGroupName->setText("Drinks trio");
  f->cb_TriggerType->setCurrentIndex(2);
  AddMember(*f, 1, "Cola");
  AddMember(*f, 2, "Apple Juice");
  f->BitBtn11Click();
  for (const QSize& size : testsupport::TillDisplays()) {
    SCOPED_TRACE(size.width());
    TSpecialSettingsForm g;
    g.ShowCombo = true;
    g.show();
    g.hide();
    // The screen is changed while the form is hidden, so the second show puts it on the display
    // under test. Pending events are then processed, so that sizes are measured after the layout
    // has run.
    g.setScreen(testsupport::TillScreen(size));
    g.show();
    QApplication::processEvents();
    for (QWidget* page : {g.tbGrid, g.TabSheet2, g.TabSheet3}) {
      g.ShowPage(page);
      if (page == g.TabSheet2) {
        // Each size gets a new form with an empty group box, so the name is entered again to fill
        // the member list before measuring.
        g.edtGroupName->setText("Drinks trio");
        g.ShowGroupItems();
      }
      EXPECT_TRUE(testsupport::Fits(g));
      if (size == QSize(1024, 768)) testsupport::Screenshot(g, "Promotions_" + g.PageCaption(page).remove('.').remove(' '));
    }
    // The grouped products are a page inside TabSheet2, which the loop above does not turn to, so
    // they are checked separately.
    g.ShowPage(g.TabSheet2);
    g.RulePages->setCurrentIndex(1);
    EXPECT_TRUE(testsupport::Fits(g));
    if (size == QSize(1024, 768)) testsupport::Screenshot(g, "Promotions_GroupedProducts");
  }
}

class RuleEditorServerTest : public RuleEditorTest {
protected:
  bool ThroughServer() const override { return true; }
};

TEST_F(RuleEditorServerTest, AnotherTillsRuleAndDeletionAreSeen) {
  auto f = Open(true);
  Rule(*f, 0, "2", "0", "1");
  SaveSingle(*f);
  const int mine = f->gComboID;

  TFDConnection other("other-till");
  other.Database = Db->QueltoDBConnection.Database;
  other.Open();
  TFDTransaction work(other);
  work.StartTransaction();
  // The other connection can only see and delete this row because the save has committed it. The
  // commit below in turn lets the editor notice that it is gone.
  ExecSql(other.Db(), "delete from COMBOS where COM_ID = ?", {mine});
  ExecSql(other.Db(), "insert into COMBOS (COM_ID, COM_TYPE, COM_TRIGERTYPE, COM_BUYQTY, COM_GETQTY) "
                      "values (-1, 'combo', 'Free Item', 5, 1)");
  work.Commit();

  // The rule this form edits is gone: saving it adds it again with a new key, next to the other till's.
  f->ShowPage(f->TabSheet2);
  SaveSingle(*f);
  EXPECT_NE(f->gComboID, mine);
  // The rule added again and the other till's rule. An update of the missing key would have
  // changed no row and left only one.
  EXPECT_EQ(f->RuleData.RecordCount(), 2);
  EXPECT_EQ(Count("select count(*) from COMBOS where COM_ID = ?", {mine}), 0);
}

class RuleEditorLostServerTest : public RuleEditorTest {
protected:
  // The move comes after the base setup, as the store must exist before it can be moved. The test
  // stops this server, so it needs one of its own.
  void SetUp() override {
    RuleEditorTest::SetUp();
    Server = MoveToPrivateServer();
  }
  std::unique_ptr<testsupport::PrivateFirebird> Server;
};

TEST_F(RuleEditorLostServerTest, ASaveWhileTheServerIsAwayIsToldAndWorksOnceItIsBack) {
  auto f = Open();
  Rule(*f, 0, "2", "0", "1");
  // The server goes only once the rule is filled in, so the save is what meets the broken link.
  Server->Kill();
  Dialogs->ExpectMessage(kLostLinkMessage);
  // The handler has to turn the lost link into a message itself and let no exception out of the
  // click.
  EXPECT_NO_THROW(f->BitBtn3Click());
  EXPECT_EQ(f->PageControl1->currentWidget(), f->TabSheet2);
  Server->Restart();
  // The fields are still filled, so the same rule is saved without entering it again. The single
  // row shows that the failed attempt left nothing behind.
  SaveSingle(*f);
  EXPECT_EQ(CommittedCount("select count(*) from COMBOS"), 1);
}

}  // namespace
