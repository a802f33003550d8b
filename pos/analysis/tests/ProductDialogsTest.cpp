// The product rename, the product-to-supplier link and the product of the day on a real store: the rename's
// refusals and what each option reaches, a failure inside its unit, the link's refusals and answers, the
// history of the product of the day and the recipe lines that take it, and the dialogs' pictures.
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

#include "platform/Registry.h"
#include "pos/analysis/CoffeeOTDU.h"
#include "pos/analysis/TransferU.h"
#include "pos/analysis/tests/ProductDialogsFixture.h"
#include "testsupport/LayoutCheck.h"

namespace {

using namespace productdialogs;

// Plays the user on three dialogs over the seeded shop: a test opens a form, scripts the messages,
// calls the button handlers and compares the tables as texts joined with "|". TransferTest and
// CoffeeOTDTest build on the same fixture and so start from the same rows; each owns its form, and
// the next Open replaces it. Changes made by plain SQL are committed before a dialog has to act on
// them. The product of the day is also kept outside the store, in the registry and in
// Form->COTDPID, so its tests check those as well.
TEST_F(ProductDialogsTest, RenameCasesReachWhatTheirOptionsSay) {
  // These are the seeded names in id order. A case that lists one of them states that the rename
  // did not reach that table.
  const QString untouchedSold = "Cappuccino|Capuccino|Latte", untouchedTemp = "Cappuccino|Cappuccino",
                untouchedGoods = "Cappuccino|CAPPUCCINO|Latte";
  // Sale lines follow the product number: the closed line "Capuccino" belongs to product 1 and
  // changes despite its other spelling. Invoice lines follow the name in any letter case:
  // "CAPPUCCINO" belongs to product 2 and changes too, while "Latte" stays. The option text
  // "cappuccino" changes with each rename that goes through, even with both boxes off.
  const struct RCase {
    const char* name;
    QString typed;
    bool sales, supplier;
    bool vanish;         // the product is deleted after the dialog opened
    const char* refusal;  // message instead of the question; "" asks, nullptr shows nothing
    int answer;
    // Afterwards: the product's name and invoice description, the option texts, the closed and current
    // sale lines, the invoice lines and the audit rows ("kind:name:old name").
    QString product, options, sold, temp, goods, audit;
  } cases[] = {
      {"letter case only", "CAPPUCCINO", true, true, false, "Product name CAPPUCCINO already in use!", 0,
       "Cappuccino/Capp", "cappuccino|Latte", untouchedSold, untouchedTemp, untouchedGoods, ""},
      {"another product's name", " latte ", true, true, false, "Product name latte already in use!", 0,
       "Cappuccino/Capp", "cappuccino|Latte", untouchedSold, untouchedTemp, untouchedGoods, ""},
      {"blank", "   ", true, true, false, nullptr, 0, "Cappuccino/Capp", "cappuccino|Latte", untouchedSold,
       untouchedTemp, untouchedGoods, ""},
      {"answered No", "Flat White", true, true, false, "", platform::mrNo, "Cappuccino/Capp", "cappuccino|Latte",
       untouchedSold, untouchedTemp, untouchedGoods, ""},
      {"both options off, blanks trimmed", "  Flat White  ", false, false, false, "", platform::mrYes,
       "Flat White/FW", "Flat White|Latte", untouchedSold, untouchedTemp, untouchedGoods,
       "rename:Flat White:Cappuccino"},
      {"sales history: closed and current lines", "Flat White", true, false, false, "", platform::mrYes,
       "Flat White/FW", "Flat White|Latte", "Flat White|Flat White|Latte", "Flat White|Flat White", untouchedGoods,
       "rename:Flat White:Cappuccino"},
      {"supplier history: by name, another product's line too", "Flat White", false, true, false, "",
       platform::mrYes, "Flat White/FW", "Flat White|Latte", untouchedSold, untouchedTemp,
       "Flat White|Flat White|Latte", "rename:Flat White:Cappuccino"},
      {"product vanished: its own step only is skipped", "Flat White", true, true, true, "", platform::mrYes, "",
       "Flat White|Latte", "Flat White|Flat White|Latte", "Flat White|Flat White", "Flat White|Flat White|Latte",
       ""},
  };
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The case before may have committed a rename, so the rows are laid out afresh; without this
    // the dialog would open on "Flat White".
    Seed();
    TNameChangeForm& f = OpenRename(1);
    EXPECT_EQ(f.windowTitle(), "INVENTORY CHANGE");
    EXPECT_EQ(f.NameEdit->text(), "Cappuccino") << "the current name to edit";
    EXPECT_EQ(f.Edit1->text(), "Capp");
    EXPECT_FALSE(f.CheckBox1->isChecked());
    EXPECT_FALSE(f.CheckBox2->isChecked());
    // The dialog has already read the old name, so it can still ask its question and rename the
    // lines. Only the product's row and its audit entry have nothing to work on.
    if (c.vanish) {
      ExecSql(Sql(), "delete from PRODUCT where PRODUCTID = 1");
      Commit();
    }
    f.NameEdit->setText(c.typed);
    f.Edit1->setText("  FW ");
    f.CheckBox1->setChecked(c.sales);
    f.CheckBox2->setChecked(c.supplier);
    {
      testsupport::ScopedDialogs dialogs;
      // The pointer is tested before the first character is read, since nullptr is a valid value
      // here. A text is the refusal to expect, an empty text stands for the question, and nullptr
      // scripts nothing.
      if (c.refusal && *c.refusal) dialogs->ExpectMessage(c.refusal);
      if (c.refusal && !*c.refusal) dialogs->ExpectMessage("Change \"Cappuccino\" to \"Flat White\"?", c.answer);
      f.OkButtonClick();
      EXPECT_EQ(dialogs->Pending(), 0u);
      // A blank name must close the dialog without a word, so it is not enough that nothing
      // scripted is left over.
      if (!c.refusal) {
        EXPECT_TRUE(dialogs->ShownDialogs().empty());
      }
    }
    // Cases that never reach the question have 0 as their answer and so count as not renamed; they
    // close with mrCancel, just as a No does.
    const bool renamed = c.answer == platform::mrYes;
    EXPECT_EQ(f.ModalResult(), renamed ? platform::mrOk : platform::mrCancel) << "the dialog closes in every case";
    EXPECT_FALSE(f.isVisible());
    Commit();
    // A vanished product yields no rows, and Joined then gives the empty text that the last case
    // expects.
    EXPECT_EQ(Joined("select PRODUCTNAME || '/' || INVDESCRIPTION from PRODUCT where PRODUCTID = 1"), c.product);
    EXPECT_EQ(Joined("select OPTIONS from QOPTION order by OID"), c.options);
    EXPECT_EQ(Joined("select PRODUCTNAME from PRODUCTSSOLD order by PRODUCTSSOLDID"), c.sold);
    EXPECT_EQ(Joined("select PRODUCTNAME from PRODUCTSSOLDTEMP order by PRODUCTSSOLDID"), c.temp);
    EXPECT_EQ(Joined("select PRODUCTNAME from GOODSRECIEVED order by GOODSID"), c.goods);
    EXPECT_EQ(Joined("select trim(TTYPE) || ':' || PRODUCTNAME || ':' || PRODUCTNAMEOLD from TRACKPRODUCT"), c.audit);
    // The sale lines take the invoice description as well: both current lines of product 1 go from
    // the seeded 'x' to the trimmed "FW". This holds even when the product itself is gone.
    if (c.sales && renamed) {
      EXPECT_EQ(Joined("select INVDESCRIPTION from PRODUCTSSOLDTEMP where PRODUCTID = 1"), "FW|FW");
    }
  }
}

TEST_F(ProductDialogsTest, AFailureAfterTheProductsRenameLeavesEverythingAndTheNextTryWorks) {
  // The options step fails, after the product's row and its audit row were written.
  ExecSql(Sql(), "create exception E_OPTIONS_LOCKED 'the options are being edited'");
  // The trigger fires on updates only, so the seeded options remain and the rename runs into it
  // when it changes the option text.
  ExecSql(Sql(), "create trigger QOPTION_LOCKED for QOPTION before update as begin exception E_OPTIONS_LOCKED; end");
  Commit();
  TNameChangeForm& f = OpenRename(1);
  f.NameEdit->setText("Flat White");
  f.CheckBox1->setChecked(true);
  f.CheckBox2->setChecked(true);
  // Takes the five places a rename can reach and the number of audit rows, so that one comparison
  // covers the whole unit.
  const auto snapshot = [this] {
    return QStringList{Joined("select PRODUCTNAME || '/' || INVDESCRIPTION from PRODUCT where PRODUCTID = 1"),
                       Joined("select OPTIONS from QOPTION order by OID"),
                       Joined("select PRODUCTNAME from PRODUCTSSOLD order by PRODUCTSSOLDID"),
                       Joined("select PRODUCTNAME from PRODUCTSSOLDTEMP order by PRODUCTSSOLDID"),
                       Joined("select PRODUCTNAME from GOODSRECIEVED order by GOODSID"),
                       Joined("select count(*) from TRACKPRODUCT")};
  };
  const QStringList before = snapshot();
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Change \"Cappuccino\" to \"Flat White\"?", platform::mrYes);
    // The store's own text has to reach the user, in a second message after the Yes.
    dialogs->ExpectMessage("the options are being edited");
    f.OkButtonClick();
    EXPECT_EQ(dialogs->Pending(), 0u);
    EXPECT_TRUE(dialogs->Messages().last().contains("Nothing was changed"));
  }
  // A result of 0 means that the dialog was not closed. The second try below relies on this: it
  // presses OK on the same form without typing anything again.
  EXPECT_EQ(f.ModalResult(), 0) << "the dialog stays open for another try";
  Commit();
  EXPECT_EQ(snapshot(), before);

  ExecSql(Sql(), "drop trigger QOPTION_LOCKED");
  Commit();
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Change \"Cappuccino\" to \"Flat White\"?", platform::mrYes);
    f.OkButtonClick();
  }
  EXPECT_EQ(f.ModalResult(), platform::mrOk);
  Commit();
  // The description stays "Capp" because its field was not edited. The single audit row belongs to
  // the second try; the failed one left none.
  EXPECT_EQ(snapshot(), (QStringList{"Flat White/Capp", "Flat White|Latte", "Flat White|Flat White|Latte",
                                     "Flat White|Flat White", "Flat White|Flat White|Latte", "1"}));
}

TEST_F(ProductDialogsTest, EnterWalksTheRenameDialogAndTheOpenerGetsTheNewName) {
  TNameChangeForm& f = OpenRename(1);
  // Focus can be checked because OpenRename waits until the window is active; an inactive window
  // has no focus widget to report.
  EXPECT_EQ(QApplication::focusWidget(), f.ProductBox);
  QTest::keyClick(f.ProductBox, Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), f.NameEdit);
  QTest::keyClick(f.NameEdit, Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), f.OkButton);
  // The fixture's dialog is closed first, because ShowNameChange below brings up one of its own.
  Rename.reset();

  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectModal("TNameChangeForm", [](platform::Form& shown) {
    auto& n = static_cast<TNameChangeForm&>(shown);
    n.show();
    n.NameEdit->setText("Flat White ");
    n.OkButtonClick();
    // Hands back the result that OkButtonClick set, so ShowNameChange returns true only if the
    // rename really went through.
    return n.ModalResult();
  });
  dialogs->ExpectMessage("Change \"Cappuccino\" to \"Flat White\"?", platform::mrYes);
  QString name;
  EXPECT_TRUE(ShowNameChange(1, &name));
  // The opener gets the name as stored, without the blank typed after it.
  EXPECT_EQ(name, "Flat White");
}

// ---- the link to a supplier ----

class TransferTest : public ProductDialogsTest {
protected:
  // The product and supplier numbers are set before the form is shown, so that it opens with them
  // chosen. A supplier number of 0 presets none.
  TTransferForm& Open(int pid, int sid = 0) {
    Link = std::make_unique<TTransferForm>();
    Link->TPID = pid;
    Link->TSID = sid;
    Link->show();
    return *Link;
  }
  void TearDown() override {
    Link.reset();
    ProductDialogsTest::TearDown();
  }
  int Links(int sid, int pid) {
    return Count("select count(*) from RELATEDSUPPP where SUPPLIERID = ? and PRODUCTID = ?", {sid, pid});
  }
  std::unique_ptr<TTransferForm> Link;
};

TEST_F(TransferTest, NothingPickedAddsNothingAndAPairIsNeverLinkedTwice) {
  {
    TTransferForm& f = Open(2);
    EXPECT_EQ(f.windowTitle(), "Link Product to Supplier");
    EXPECT_EQ(f.ProductBox->Text(), "Latte");
    EXPECT_TRUE(f.Flag1);
    EXPECT_FALSE(f.Flag2) << "no supplier preset";
    // Nothing is scripted, so OK without a supplier has to close the dialog silently.
    testsupport::ScopedDialogs dialogs;
    f.OKButtonClick();
    EXPECT_TRUE(dialogs->ShownDialogs().empty());
    EXPECT_EQ(f.ModalResult(), platform::mrCancel);
  }
  {
    TTransferForm& f = Open(2);
    ASSERT_TRUE(f.CompanyBox->ChooseText("ACME"));
    EXPECT_TRUE(f.Flag2) << "picking a supplier";
    testsupport::ScopedDialogs dialogs;
    // The seed already links supplier 1 to product 2, so the pair is reported instead of the
    // question being asked.
    dialogs->ExpectMessage("Product already allocated for ACME FOODS");
    f.OKButtonClick();
  }
  EXPECT_EQ(Links(kAcme, 2), 1);
}

TEST_F(TransferTest, AnsweredNoAddsNothingAndYesOneRow) {
  // No has to come before Yes: once the link exists, the dialog reports it and no longer asks. The
  // casts make sure that both pairs have one type, which the braced list needs.
  for (const auto& [answer, rows] : {std::pair{int(platform::mrNo), 0}, std::pair{int(platform::mrYes), 1}}) {
    SCOPED_TRACE(answer);
    TTransferForm& f = Open(1, kBeans);
    EXPECT_TRUE(f.Flag1 && f.Flag2);
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Add Cappuccino to BEAN BROKERS?", answer);
    f.OKButtonClick();
    EXPECT_EQ(dialogs->Pending(), 0u);
    EXPECT_FALSE(f.isVisible());
    Commit();
    EXPECT_EQ(Links(kBeans, 1), rows);
  }
  EXPECT_GT(Scalar("select RELATEDSUPPPID from RELATEDSUPPP where SUPPLIERID = ? and PRODUCTID = 1", {kBeans}).toInt(),
            0);
  // Enter in the supplier box acts as OK.
  TTransferForm& f = Open(1, kBeans);
  // The Yes above left the link in place, so the message that it exists shows that Enter ran the
  // OK action, and the count shows that no second row came of it.
  f.CompanyBox->setFocus();
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("Product already allocated for BEAN BROKERS");
  QTest::keyClick(f.CompanyBox, Qt::Key_Return);
  EXPECT_EQ(Links(kBeans, 1), 1);
}

// ---- the product of the day ----

class CoffeeOTDTest : public ProductDialogsTest {
protected:
  // Waits for an active window because a test checks where the focus goes after a pick.
  TCoffeeOTDForm& Open() {
    Day = std::make_unique<TCoffeeOTDForm>();
    Day->show();
    Day->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(Day.get()));
    return *Day;
  }
  // Chooses a product and takes it over into the dialog. Nothing is stored yet; that happens only
  // with BitBtn1Click.
  void Pick(const QString& name) {
    ASSERT_TRUE(Day->COTDBox->ChooseText(name));
    Day->Button1Click();
  }
  // The default "(none)" tells a value that was never written from one that was written empty.
  static QString Reg(const QString& name) { return platform::Registry().ReadString("COTD", name, "(none)"); }
  void TearDown() override {
    Day.reset();
    ProductDialogsTest::TearDown();
  }
  std::unique_ptr<TCoffeeOTDForm> Day;
};

TEST_F(CoffeeOTDTest, AFreshInstallationShowsNoHistoryAndADeletedProductShowsNA) {
  // The seed marks two recipe lines. Unmarking them leaves the main form as the only source of a
  // current product, and that is then set to 0.
  ExecSql(Sql(), "update MAKE set USEPRODUCTOTD = 'no'");
  Commit();
  Form->COTDPID = 0;
  // The six empty history places read N\A with a backslash, while the label for the current
  // product reads N/A with a slash.
  EXPECT_EQ(Open().Memo1->toPlainText(), "N\\A\nN\\A\nN\\A\nN\\A\nN\\A\nN\\A");
  EXPECT_EQ(Day->NowLabel->text(), "N/A");
  EXPECT_EQ(Day->windowTitle(), "Product of the Day");
  // Tea is seeded with SELPERKILOGRAM 'no', so the box must not offer it.
  EXPECT_FALSE(Day->COTDBox->ChooseText("Tea")) << "only products sold by weight or measure";

  const struct {
    const char* name;
    const char* marked;  // the recipe lines' product; nullptr: none marked
    int cotdpid;
    const char* shows;
  } cases[] = {
      {"the main form's product", nullptr, 6, "Kenya AA"},
      {"the main form's product deleted", nullptr, 99, "N/A"},
      {"the marked recipe lines' product wins", "6", 5, "Kenya AA"},
      {"the marked lines' product deleted", "99", 5, "N/A"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExecSql(Sql(), "update MAKE set USEPRODUCTOTD = ?, PRODUCTLINK = ? where LINKID = 1",
            {c.marked ? "yes" : "no", c.marked ? QString(c.marked).toInt() : 5});
    Commit();
    Form->COTDPID = c.cotdpid;
    EXPECT_EQ(Open().NowLabel->text(), c.shows);
    // When a marked line decides, its product replaces the one in the main form: 5 goes in and 6
    // comes out.
    if (c.marked && QString(c.shows) != "N/A") {
      EXPECT_EQ(Form->COTDPID, 6);
    }
  }
}

TEST_F(CoffeeOTDTest, OKShiftsTheHistoryAndTheMarkedRecipesTakeThePick) {
  platform::Registry reg;
  const QStringList older{"A", "B", "C", "D", "E", "F"};
  // COTDP1 is the latest entry and COTDP6 the oldest.
  for (int i = 0; i < 6; ++i) reg.WriteString("COTD", QString("COTDP%1").arg(i + 1), older[i]);
  Form->COTDPID = 5;
  TCoffeeOTDForm& f = Open();
  EXPECT_EQ(f.NowLabel->text(), "House Blend");
  // Three picks before OK show that preAns follows the label from pick to pick, while the history
  // must grow by a single entry.
  Pick("Kenya");
  Pick("House");
  EXPECT_EQ(f.preAns, "Kenya AA") << "the name shown before the second pick";
  EXPECT_EQ(f.NowLabel->text(), "House Blend");
  Pick("Kenya");
  EXPECT_EQ(f.preAns, "House Blend");
  EXPECT_EQ(QApplication::focusWidget(), f.BitBtn1);
  {
    testsupport::ScopedDialogs dialogs;
    f.BitBtn1Click();
    EXPECT_TRUE(dialogs->ShownDialogs().empty()) << "no notice";
  }
  EXPECT_EQ(f.ModalResult(), platform::mrOk);
  QStringList history;
  for (int i = 1; i <= 6; ++i) history << Reg(QString("COTDP%1").arg(i));
  // House Blend enters at the top, A to E each move down one place, and F drops out. The picks in
  // between leave no trace.
  EXPECT_EQ(history, (QStringList{"House Blend", "A", "B", "C", "D", "E"}));
  EXPECT_EQ(Reg("COTDPID"), "6");
  EXPECT_EQ(Form->COTDPID, 6);
  // The number from before the change is kept beside the new one, which is now in Form->COTDPID.
  EXPECT_EQ(f.preCOTDPID, 5);
  Commit();
  EXPECT_EQ(Joined("select PRODUCTLINK from MAKE order by LINKID"), "6|6|5") << "the unmarked line keeps its product";

  // The next show reads the pick back from the recipes, whatever the main form holds.
  Form->COTDPID = 0;
  EXPECT_EQ(Open().NowLabel->text(), "Kenya AA");
  EXPECT_EQ(Form->COTDPID, 6);
  EXPECT_EQ(Day->Memo1->toPlainText().split('\n').first(), "House Blend");

  // Cancel, or OK without a pick, writes nothing.
  Day->BitBtn1Click();
  Open();
  Pick("House");
  Day->BitBtn2->click();
  EXPECT_EQ(Reg("COTDPID"), "6");
  Commit();
  EXPECT_EQ(Joined("select PRODUCTLINK from MAKE order by LINKID"), "6|6|5");
}

TEST_F(CoffeeOTDTest, APickDeletedMeanwhileChangesNeitherRecipesNorHistory) {
  TCoffeeOTDForm& f = Open();
  Pick("Kenya");
  // The product goes after the pick but before OK, so the dialog has to look it up again when it
  // stores.
  ExecSql(Sql(), "delete from PRODUCT where PRODUCTID = 6");
  Commit();
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("Product was not found!");
  f.BitBtn1Click();
  // Both keys were never written, so the product is checked before the history is moved. The
  // recipe lines keep product 5 for the same reason.
  EXPECT_EQ(Reg("COTDP1"), "(none)");
  EXPECT_EQ(Reg("COTDPID"), "(none)");
  Commit();
  EXPECT_EQ(Joined("select PRODUCTLINK from MAKE order by LINKID"), "5|5|5");
}

// ---- pictures ----

TEST_F(ProductDialogsTest, TheDialogsFitEveryTillDisplay) {
  TNameChangeForm& rename = OpenRename(1);
  // OpenRename has already shown the form; it is hidden so that the picture helper starts from a
  // closed one, as with the other two dialogs.
  rename.hide();
  testsupport::ShowOnEveryDisplay(rename, rename.size(), "product-rename");
  TTransferForm link;
  link.TPID = 1;
  link.TSID = kAcme;
  testsupport::ShowOnEveryDisplay(link, link.size(), "link-product-supplier");
  // Gives the dialog a product that exists, the house blend, which is also the one the seeded
  // recipe lines carry.
  Form->COTDPID = 5;
  TCoffeeOTDForm day;
  testsupport::ShowOnEveryDisplay(day, day.size(), "product-of-the-day");
}

}  // namespace
