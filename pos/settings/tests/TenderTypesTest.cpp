// Page "8 Tender Types" on the demo store: the store's own tender and discount types, kept at once, and
// offered by the split tender and the discount dialog; the exchange rates opened for editing.
#include <QtCore/QCoreApplication>
#include <QtGui/QScreen>
#include <functional>

#include "pos/sales/IndDiscU.h"
#include "pos/settings/TenderTypes.h"
#include "pos/settings/tests/OptionsPageFixture.h"
#include "pos/tender/MultiCurrencyU.h"
#include "pos/tender/MultiTenderU.h"
#include "testsupport/LayoutCheck.h"

namespace {

using optionspage::OptionsPageTest;

// Drives the tender and discount type controls of the options form by filling edits and clicking
// buttons, then reads the tables back with SQL. The form is opened before a test body runs, so
// rows a test inserts itself reach the lists through a later click of Button60 or Button63. Stored
// rows and combo box contents are compared separately, because a change has to show in both. An
// expected message is announced to a ScopedDialogs object before the click that raises it. The
// form is closed through its own button while the base fixture is still up.
class TenderTypesTest : public OptionsPageTest {
protected:
  void SetUp() override {
    OptionsPageTest::SetUp();
    Form = Shown();
  }
  void TearDown() override {
    {
      // A ScopedDialogs made in a test body is gone by now, so the closing click gets its own. The
      // inner block ends it, and the form, before the base tear-down.
      testsupport::ScopedDialogs dialogs;
      Form->BitBtn1->click();
      Form.reset();
    }
    OptionsPageTest::TearDown();
  }
  // Goes straight to the table, so a test can begin with a removed tender (user_d) as easily as
  // with a live one (user). Nothing is committed here; callers do that before they click Button60.
  void AddTender(int key, const char* name, const char* type, const char* group = "Banking") {
    ExecSql(Sql(), "insert into PAYMETHOD (PAYMETHODID, METHOD, METHODTYPE, PAYMENTGROUP) values (?, ?, ?, ?)",
            {key, name, type, group});
  }
  // Rows of that name (case ignored) as "type/group".
  QStringList Tender(const QString& name) {
    // A list rather than one string, so that a missing row and a duplicate both fail against one
    // expected entry. A built-in tender without a group reads "system/".
    QStringList rows;
    QSqlQuery q =
        ExecSql(Sql(), "select METHODTYPE, PAYMENTGROUP from PAYMETHOD where lower(METHOD) = lower(?)", {name});
    while (q.next()) rows << q.value(0).toString() + "/" + q.value(1).toString();
    return rows;
  }
  // Keeps the order of the box, so comparisons check the sorting as well as the content.
  QStringList Listed(QComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
    return items;
  }
  // setCurrentIndex does not emit activated, which Qt keeps for the user's own choice, so it is
  // emitted by hand. A name not in the box gives index -1 and stops here, before the signal.
  void Choose(QComboBox* box, const QString& name) {
    box->setCurrentIndex(box->findText(name));
    ASSERT_GE(box->currentIndex(), 0) << name.toStdString();
    emit box->activated(box->currentIndex());
  }
  std::unique_ptr<TProgramOptionForm> Form;
};

TEST_F(TenderTypesTest, SaveNewTenderChecksTheName) {
  AddTender(30, "Bitcoin", "user_d");
  AddTender(31, "Zapper Pay", "user");
  Commit();
  Form->Button60->click();
  // Read before the loop: the first case adds the first new row, whose key must be highest + 1.
  const int highest = Scalar("select max(PAYMETHODID) from PAYMETHOD").toInt();
  const QString forty(40, 'T');
  const struct {
    QString typed;
    QString message;  // empty: none
    QString stored;   // the name looked up afterwards
    QStringList rows;
  } cases[] = {
      {forty, "Tender type added", forty, {"user/Banking"}},
      {"  " + QString(41, 'U') + "  ", "Name is to long", QString(41, 'U'), {}},
      {"  " + QString(39, 'V') + "  ", "Tender type added", QString(39, 'V'), {"user/Banking"}},
      {"Gift,Card", "Character \",\" not allowed", "Gift,Card", {}},
      {"Gift/Card", "Character \"/\" not allowed", "Gift/Card", {}},
      {"Gift\\Card", "Character \"\\\" not allowed", "Gift\\Card", {}},
      {"cASH", "Name Not Allowed", "Cash", {"system/"}},
      {"credit CARD", "Name Not Allowed", "Credit Card", {"system/"}},
      {"BITCOIN", "Tender was added", "Bitcoin", {"user/Banking"}},
      {"zapper pay", "Tender was added", "Zapper Pay", {"user/Banking"}},
      {"   ", "", "", {}},
  };
  // The cases share one form and one table. Length is judged after trimming: 41 letters are
  // refused, while 39 letters typed with four blanks (43 characters) are stored as 39. "BITCOIN"
  // finds the removed row and turns it back to user; "zapper pay" finds a live one, and neither
  // makes a second row.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    testsupport::ScopedDialogs dialogs;
    if (!c.message.isEmpty()) dialogs->ExpectMessage(c.message);
    Form->edtUserTenderType->setText(c.typed);
    Form->Button56->click();
    EXPECT_EQ(Tender(c.stored), c.rows);
  }
  EXPECT_EQ(Scalar("select PAYMETHODID from PAYMETHOD where METHOD = ?", {forty}).toInt(), highest + 1);
  // Sorted by name, not by key: Zapper Pay (31) was there before the two long names yet stands
  // last. Bitcoin keeps its stored spelling although capitals were typed.
  EXPECT_EQ(Listed(Form->dbUserTenderTypes), (QStringList{"Bitcoin", forty, QString(39, 'V'), "Zapper Pay"}));
  // The split tender offers them.
  const QStringList offered = tender::SplitTenderTypes();
  EXPECT_TRUE(offered.contains("Bitcoin"));
  EXPECT_TRUE(offered.contains(forty));
}

TEST_F(TenderTypesTest, UpdateRenamesInEveryPaymentOrChangesTheGroupOnly) {
  AddTender(30, "Bitcoin", "user");
  AddTender(31, "Zapper Pay", "user");
  AddTender(32, "Old Card", "user_d");
  // Leaves two Bitcoin rows and one Cash row in both tables; Cash is there to show that a rename
  // leaves other tenders alone.
  for (const char* table : {"PAYMENT", "PAYMENTTEMP"})
    for (const char* way : {"Bitcoin", "Bitcoin", "Cash"})
      ExecSql(Sql(),
              QString("insert into %1 (PAYMENTID, OPENTABLEID, WAYOFPAYMENT, TOTAL) values (-1, 7, ?, 5)").arg(table),
              {way});
  Commit();
  Form->Button60->click();
  // Packs two counts into one number, PAYMENT in the tens and PAYMENTTEMP in the units. Two rows
  // in both give 22; a rename that reached PAYMENT alone would give 20 for the new name and 2 for
  // the old.
  const auto payments = [this](const char* way) {
    return Scalar("select count(*) from PAYMENT where WAYOFPAYMENT = ?", {way}).toInt() * 10 +
           Scalar("select count(*) from PAYMENTTEMP where WAYOFPAYMENT = ?", {way}).toInt();
  };
  testsupport::ScopedDialogs dialogs;

  // Choosing a type shows its name and group.
  ExecSql(Sql(), "update PAYMETHOD set PAYMENTGROUP = 'Non Banking' where PAYMETHODID = 30");
  Commit();
  // The group was changed in the table after Button60 had filled the list, so "Non Banking" can
  // show only if choosing reads the row afresh.
  Choose(Form->dbUserTenderTypes, "Bitcoin");
  EXPECT_EQ(Form->edtUserTenderType->text(), "Bitcoin");
  EXPECT_EQ(Form->cbPaymentGroup->currentText(), "Non Banking");

  // The same name: the group alone, quietly.
  Form->cbPaymentGroup->setCurrentText("Banking");
  Form->Button58->click();
  EXPECT_EQ(Tender("Bitcoin"), QStringList{"user/Banking"});
  // The edit keeps its name after a change of group, whereas a rename empties it.
  EXPECT_EQ(Form->edtUserTenderType->text(), "Bitcoin");

  // Onto another tender's name, built-in, listed or removed: refused, nothing renamed.
  for (const char* other : {"CASH", "zapper pay", "Old Card"}) {
    SCOPED_TRACE(other);
    dialogs->ExpectMessage("Name Not Allowed");
    // The three names stand for a system, a user and a user_d row. A removed tender still holds
    // its name, since its row can be brought back.
    Form->edtUserTenderType->setText(other);
    Form->Button58->click();
    EXPECT_EQ(Tender("Bitcoin"), QStringList{"user/Banking"});
    EXPECT_EQ(payments("Bitcoin"), 22);
  }
  // A name the rules refuse.
  dialogs->ExpectMessage("Name is to long");
  Form->edtUserTenderType->setText(QString(41, 'B'));
  Form->Button58->click();

  // A rename reaches every current and closed payment.
  dialogs->ExpectMessage("Tender type updated");
  // The blanks must be trimmed before storing, or the lookup of "Crypto" would find no row. Name
  // and group change in the same click.
  Form->edtUserTenderType->setText(" Crypto ");
  Form->cbPaymentGroup->setCurrentText("Non Banking");
  Form->Button58->click();
  EXPECT_EQ(Tender("Bitcoin"), QStringList{});
  EXPECT_EQ(Tender("Crypto"), QStringList{"user/Non Banking"});
  EXPECT_EQ(payments("Crypto"), 22);
  EXPECT_EQ(payments("Bitcoin"), 0);
  EXPECT_EQ(payments("Cash"), 11);
  EXPECT_EQ(Form->edtUserTenderType->text(), "");
  EXPECT_EQ(Listed(Form->dbUserTenderTypes), (QStringList{"Crypto", "Zapper Pay"}));

  // A case-only rename of the same type is its own name.
  dialogs->ExpectMessage("Tender type updated");
  // The rename emptied the edit, so the type is chosen again. The name check has to leave out the
  // chosen row itself, or "CRYPTO" would be refused as "CASH" was.
  Choose(Form->dbUserTenderTypes, "Crypto");
  Form->edtUserTenderType->setText("CRYPTO");
  Form->Button58->click();
  EXPECT_EQ(payments("CRYPTO"), 22);

  // Nothing chosen: nothing happens.
  Form->dbUserTenderTypes->setCurrentIndex(-1);
  // "Other" would pass as a new name, so its absence afterwards comes from the missing choice and
  // not from a refusal.
  Form->edtUserTenderType->setText("Other");
  Form->Button58->click();
  Form->Button59->click();
  EXPECT_EQ(Tender("Other"), QStringList{});
}

TEST_F(TenderTypesTest, DeleteHidesTheTenderAndSaveNewBringsItBack) {
  AddTender(30, "Bitcoin", "user");
  Commit();
  Form->Button60->click();
  testsupport::ScopedDialogs dialogs;
  Choose(Form->dbUserTenderTypes, "Bitcoin");
  dialogs->ExpectMessage("Tender type removed");
  Form->Button59->click();
  // Deleting changes the type from user to user_d, which takes the tender out of both the list and
  // the split tender.
  EXPECT_EQ(Tender("Bitcoin"), QStringList{"user_d/Banking"}) << "the row stays for its payments";
  EXPECT_EQ(Listed(Form->dbUserTenderTypes), QStringList{});
  EXPECT_FALSE(tender::SplitTenderTypes().contains("Bitcoin"));

  dialogs->ExpectMessage("Tender was added");
  Form->edtUserTenderType->setText("bitcoin");
  Form->Button56->click();
  // Tender ignores case, so an added "bitcoin" row would appear here as a second entry.
  EXPECT_EQ(Tender("Bitcoin"), QStringList{"user/Banking"}) << "no second row";
  EXPECT_EQ(Listed(Form->dbUserTenderTypes), QStringList{"Bitcoin"});
}

TEST_F(TenderTypesTest, DiscountTypesAreAddedChangedAndDeleted) {
  // Gives "category|amount|percent|state". The name is matched with its case, so "STAFF" finds
  // nothing while "Staff" exists. Amounts lose trailing zeros: 25.50 reads 25.5.
  const auto row = [this](const QString& name) {
    QSqlQuery q = ExecSql(Sql(),
                          "select DT_CATEGORY, DT_FIXEDAMOUNT, DT_FIXEDDISC, DT_ACTIVE from DISCOUNT_TYPES "
                          "where DT_NAME = ?",
                          {name});
    if (!q.next()) return QString("<none>");
    return q.value(0).toString() + "|" + platform::Currency::FromVariant(q.value(1)).ToString() + "|" +
           platform::Currency::FromVariant(q.value(2)).ToString() + "|" + (q.value(3).toBool() ? "active" : "off");
  };
  testsupport::ScopedDialogs dialogs;
  const struct {
    QString name, amount, percent;
    QString message;  // empty: none
    QString stored;   // DT_NAME looked up
    QString row;
  } added[] = {
      {" Staff ", "", "10", "Discount type added", "Staff", "Staff|0|10|active"},
      {"Voucher", " 25.50 ", "", "Discount type added", "Voucher", "Voucher|25.5|0|active"},
      {"STAFF", "1", "1", "Name not allowed", "STAFF", "<none>"},
      {QString(40, 'D'), "x", "", "Discount type added", QString(40, 'D'), QString(40, 'D') + "|0|0|active"},
      {QString(41, 'E'), "", "", "Name is to long", QString(41, 'E'), "<none>"},
      {"Half/Price", "", "50", "Character \"/\" not allowed", "Half/Price", "<none>"},
      {"Half,Price", "", "50", "Character \",\" not allowed", "Half,Price", "<none>"},
      {"", "5", "", "", "", "<none>"},
  };
  // Order matters: "STAFF" is refused because the first case stored "Staff". A new type takes its
  // own name as category. Blanks around an amount are ignored, and an empty or unreadable one
  // ("x") is stored as 0. Without a name nothing is added and no message comes.
  for (const auto& c : added) {
    SCOPED_TRACE(c.name.toStdString());
    if (!c.message.isEmpty()) dialogs->ExpectMessage(c.message);
    Form->edtCustomDiscName->setText(c.name);
    Form->edtDiscFixedAmount->setText(c.amount);
    Form->edtDiscFixedPer->setText(c.percent);
    Form->Button64->click();
    EXPECT_EQ(row(c.stored), c.row);
  }
  EXPECT_EQ(Listed(Form->dbCustomDiscounts), (QStringList{QString(40, 'D'), "Staff", "Voucher"}));

  // Choosing one shows its values; an update may take another type's name, and empty amounts are 0.
  Choose(Form->dbCustomDiscounts, "Staff");
  EXPECT_EQ(Form->edtCustomDiscName->text(), "Staff");
  EXPECT_EQ(Form->edtDiscFixedAmount->text(), "0");
  EXPECT_EQ(Form->edtDiscFixedPer->text(), "10");
  dialogs->ExpectMessage("Discount type updated");
  // Adding refuses a name already in use, but updating allows it, so two rows are called Voucher
  // from here on.
  Form->edtCustomDiscName->setText("Voucher");
  Form->edtDiscFixedAmount->setText("");
  Form->edtDiscFixedPer->setText(" ");
  Form->Button66->click();
  EXPECT_EQ(Scalar("select count(*) from DISCOUNT_TYPES where DT_NAME = 'Voucher'").toInt(), 2);
  // Amount 0 singles out the renamed row, for the other Voucher still holds 25.5.
  EXPECT_EQ(
      Scalar("select DT_CATEGORY from DISCOUNT_TYPES where DT_NAME = 'Voucher' and DT_FIXEDAMOUNT = 0").toString(),
      "Staff")
      << "the category stays";
  EXPECT_EQ(Form->edtCustomDiscName->text(), "");
  EXPECT_EQ(Form->edtDiscFixedAmount->text(), "0");
  EXPECT_EQ(Form->edtDiscFixedPer->text(), "0");

  // The discount dialog offers what is kept.
  {
    TProductDiscount d;
    d.CustomDiscount = true;
    d.show();
    QCoreApplication::processEvents();
    QStringList offered;
    for (int i = 0; i < d.dbCustomDiscounts->count(); ++i) offered << d.dbCustomDiscounts->itemText(i);
    // Both Voucher rows are offered, as the dialog does not merge equal names.
    EXPECT_EQ(offered, (QStringList{QString(40, 'D'), "Voucher", "Voucher"}));
    d.close();
  }

  // Delete removes the row for good.
  Choose(Form->dbCustomDiscounts, QString(40, 'D'));
  dialogs->ExpectMessage("Discount type removed");
  Form->Button65->click();
  // Unlike a tender, a discount type leaves no hidden row behind.
  EXPECT_EQ(row(QString(40, 'D')), "<none>");
  EXPECT_EQ(Form->edtCustomDiscName->text(), "");
  // After a delete the amount is empty, whereas after an update it shows "0".
  EXPECT_EQ(Form->edtDiscFixedAmount->text(), "");
  Form->dbCustomDiscounts->setCurrentIndex(-1);
  Form->Button65->click();
  Form->Button66->click();
  // Three types were added and one deleted; the two clicks without a choice must leave the two
  // Voucher rows.
  EXPECT_EQ(Scalar("select count(*) from DISCOUNT_TYPES").toInt(), 2);
}

TEST_F(TenderTypesTest, EditOpensTheExchangeRatesForEditing) {
  testsupport::ScopedDialogs dialogs;
  // The callback plays the user while the dialog is open, so it must be registered before the
  // click. It checks what the page handed over (total 1, editing on, change off) and then cancels.
  dialogs->ExpectModal("TfrmMultiCurrency", [](platform::Form& f) {
    auto& rates = static_cast<TfrmMultiCurrency&>(f);
    EXPECT_EQ(rates.gTotal, 1.0);
    EXPECT_TRUE(rates.gEdit);
    EXPECT_FALSE(rates.gGiveChange);
    return int(platform::mrCancel);
  });
  Form->Button54->click();
}

TEST_F(TenderTypesTest, ThePageFitsAndLeavesItsPicture) {
  AddTender(30, "Bitcoin", "user");
  ExecSql(Sql(),
          "insert into DISCOUNT_TYPES (DT_ID, DT_NAME, DT_FIXEDDISC, DT_FIXEDAMOUNT, DT_ACTIVE) "
          "values (-1, 'Staff', 10, 0, true)");
  Commit();
  QScreen* screen = testsupport::TillScreen(QSize(1024, 768));
  ASSERT_NE(screen, nullptr);
  // SetUp has already shown the form, so it is hidden while it moves to the 1024x768 screen and is
  // shown again there.
  Form->hide();
  Form->setScreen(screen);
  Form->move(screen->availableGeometry().topLeft());
  Form->show();
  Form->PageControl1->setCurrentIndex(options::pgTenderTypes);
  // Both rows were inserted after the form opened; without these two clicks Choose would not find
  // them. Choosing then fills the edits for the picture.
  Form->Button60->click();
  Form->Button63->click();
  Choose(Form->dbUserTenderTypes, "Bitcoin");
  Choose(Form->dbCustomDiscounts, "Staff");
  // Lets pending layout and paint events run before the form is measured and captured.
  QCoreApplication::processEvents();
  EXPECT_TRUE(testsupport::Fits(*Form));
  testsupport::Screenshot(*Form, "ProgramOptions-8-1024x768");
}

}  // namespace
