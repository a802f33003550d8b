// The stock item editor's menus, toolbar and panel buttons on a real store: the rights they ask, the
// product note, the label-list step, the recipe links, the cursor and hide options, the invoice
// description, the average cost, moving a document's stock onto a sheet and the frame construction.
#include <QtGui/QAction>
#include <QtSql/QSqlQuery>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "pos/analysis/NameChangeU.h"
#include "pos/analysis/TransferU.h"
#include "pos/catalogue/PBarCodeU.h"
#include "pos/core/DBLookupBox.h"
#include "pos/core/GlowButton.h"
#include "pos/promotions/DiscProductU.h"
#include "pos/settings/SelectDateU.h"
#include "pos/stockservices/LinkedToU.h"
#include "pos/stockservices/FrameConstruction.h"
#include "pos/stockservices/InvoicePosting.h"
#include "pos/stockservices/MakeFormU.h"
#include "pos/stockservices/QtyAdjustU.h"
#include "pos/stockservices/StockItemEditor.h"
#include "pos/stockservices/UpDateProductDBU.h"
#include "pos/stockservices/tests/EditorFixture.h"
#include "pos/stockcounts/LocationFormU.h"

namespace {

using editortest::kAcme;
using editortest::kNobody;

constexpr int kBoss = 12;  // holds every right the menus ask

// Builds the exact text the editor shows for a screen it cannot open. NotAvailable("Stock
// Adjustments") gives the screen name in double quotes followed by the rest of the sentence, so a
// change of wording has to be made here only.
QString NotAvailable(const QString& screen) { return "\"" + screen + "\" is not available in this version."; }

// Each test starts from three committed products (5, 6 and 7), a fixed clock and a signed-in user
// who holds the menu rights. Shown() gives an editor with the company chosen but no product, and
// Loaded() continues from there to a saved product. Tests that need received goods write them with
// StoreLine() and commit them themselves.
class EditorMenusTest : public editortest::EditorDbTest {
protected:
  void SetUp() override {
    EditorDbTest::SetUp();
    // The day is pinned so that the dates written out in the tests keep their distance to today:
    // the stored lines are received on 2 March and the captured invoice is dated 8 March, both
    // shortly before this 9 March.
    platform::Clock::SetFixed(QDateTime(QDate(2026, 3, 9), QTime(10, 0)));
    // The expected profits rest on this rate. With 15 percent VAT a retail price of 23 is 20
    // without it, which is why 23 is used for the croissant.
    Form->Per_Vat = 15;
    Form->Per_Tax = Form->Per_Tax2 = 0;
    // The user's code is 12 * 1111 = 13332, stored in the form StoredAccessCode gives it. The
    // rights test passes the same number as plain digits to AllowAccess, so both places must keep
    // the same formula.
    Exec("insert into USERS (USERID, FIRSTNAME, LASTNAME, USERKEY, UACTIVE) values (?, 'B', 'O', ?, true)",
         {kBoss, StoredAccessCode(QString::number(kBoss * 1111))});
    for (int right : {6, 7, 17, 20, 25, 26, 34, 40, 53})
      Exec("insert into ACCESS (USERID, ACCESSNUMBER) values (?, ?)", {kBoss, right});
    // Two codes are given on purpose, because later tests tell them apart: the label list must
    // print 600123 as the barcode, while the frame quote must show CR1.
    Add({5, "Croissant", "10.0000", "23.0000", "yes", "unit", false, "no", "BAKERY", {kAcme},
         {{"Stock C", "CR1"}, {"Bar C", "600123"}}});
    Add({6, "Bagel", "4.0000", "8.0000", "yes"});
    Add({7, "Muffin", "3.0000", "7.0000", "yes"});
    // Products 5 to 7 are inserted with fixed ids, so the generator is moved past them. A product
    // saved through the editor then draws a number above 100 and cannot collide with them.
    Exec("set generator GEN_PRODUCT_PRODUCTID to 100");
    // Several tests roll the main transaction back to find out what was really committed. The rows
    // above must be committed first or such a rollback would remove them as well.
    Commit();
    Form->The_UserID = kBoss;
  }
  // These pointers and hooks are global and outlive a test. FramesMainForm may point to a local
  // object and ShowStockAdjustments may hold a lambda that refers to local variables, so both are
  // cleared before another test could reach them.
  void TearDown() override {
    FramesMainForm = nullptr;
    TUpProdDBForm::ShowStockAdjustments = nullptr;
    platform::Clock::Reset();
    EditorDbTest::TearDown();
  }
  // The company is set by key and the box's click handler is then called directly, which runs the
  // editor's reaction to a choice without opening the list. The caller decides which mode the
  // editor is prepared for, and this must happen before it is shown.
  std::unique_ptr<TUpProdDBForm> Shown(stock::TEditorCaller caller = stock::TEditorCaller::CaptureInvoice) {
    auto f = std::make_unique<TUpProdDBForm>();
    stock::PrepareStockItemEditor(*f, {caller});
    f->resize(1024, 740);
    f->show();
    f->activateWindow();
    // QApplication::focusWidget() reports a widget only while a window of the application is
    // active, so the focus checks depend on this wait. It is an EXPECT because a gtest ASSERT
    // returns without a value, which does not compile in a function that returns a pointer.
    EXPECT_TRUE(QTest::qWaitForWindowActive(f.get()));
    f->CompNameBox->SetKeyValue(kAcme);
    f->CompNameBoxClick();
    return f;
  }
  // New_Prod being false proves that the click handler found the product. Without that check a
  // test could go on with an editor that is still capturing a new one.
  std::unique_ptr<TUpProdDBForm> Loaded(int pid = 5, stock::TEditorCaller caller = stock::TEditorCaller::CaptureInvoice) {
    auto f = Shown(caller);
    f->ProductBox->SetKeyValue(pid);
    f->ProductBoxClick();
    EXPECT_FALSE(f->New_Prod);
    return f;
  }
  // Real key presses are sent instead of calling setText, because a QLineEdit emits textEdited
  // only for input by the user. Selecting everything first makes the keys replace the old text
  // instead of adding to it.
  static void Type(QLineEdit* e, const QString& text) {
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, text);
  }
  int Count(const QString& sql, const QVariantList& params = {}) { return Scalar(sql, params).toInt(); }
  // Writes a received line directly, without going through the editor. The Guid is made from the
  // number exactly as typed, so lines of INV-7 share one while inv-7 gets another. Nothing is
  // committed here; the caller does that after its last line.
  void StoreLine(const QString& number, int product, const QString& name, double qty, const char* cost,
                 bool credit = false) {
    stock::RGoodsLine l;
    l.NumberTyped = number;
    l.Guid = "{" + number + "}";
    l.ProductName = name;
    l.ProductID = product;
    l.SupplierID = kAcme;
    l.CreditNote = credit;
    l.Qty = qty;
    l.CostPrice = platform::Currency::FromString(QString::fromLatin1(cost));
    l.DateReceived = QDateTime(QDate(2026, 3, 2), QTime(0, 0));
    stock::InsertGoodsLine(Sql(), l);
  }
};

// The table pairs each right with the click that asks it and the screen it opens. Each entry runs
// twice, refused first and then granted, against the same editor.
TEST_F(EditorMenusTest, EachRightIsAskedAndARefusalOpensNothing) {
  auto f = Loaded();
  int asked = 0;
  bool grant = false;
  // Stands in for the access code prompt. It records the right asked for, and in a granted pass it
  // hands the code 13332 to AllowAccess instead of simply returning true, so the pass depends on
  // the user's stored rights too.
  Form->AskUserCode = [&](int right) {
    asked = right;
    return grant && Form->AllowAccess(right, QString::number(kBoss * 1111));
  };
  // Signing the user out comes after Loaded(), which still ran as kBoss. From here on the
  // signed-in user has no claim to the rights, so a click has to go through the prompt.
  Form->The_UserID = kNobody;
  const struct {
    int right;
    std::function<void(TUpProdDBForm&)> click;
    std::function<void(testsupport::ScriptedDialogs&)> opens;
  } cases[] = {
      {6, [](TUpProdDBForm& e) { e.Expenses1->trigger(); },
       [](testsupport::ScriptedDialogs& d) {
         d.ExpectModal("TPeticashTableForm", [](platform::Form&) { return int(platform::mrCancel); });
       }},
      {7, [](TUpProdDBForm& e) { e.ToolButton12->click(); },
       [](testsupport::ScriptedDialogs& d) {
         d.ExpectModal("TGoodsRecievedForm", [](platform::Form&) { return int(platform::mrCancel); });
       }},
      {17, [](TUpProdDBForm& e) { e.Profitandloss1->trigger(); },
       [](testsupport::ScriptedDialogs& d) {
         d.ExpectModal("TIncomeStatmentForm", [](platform::Form&) { return int(platform::mrCancel); });
       }},
      {25, [](TUpProdDBForm& e) { e.ToolButton2->click(); },
       [](testsupport::ScriptedDialogs& d) {
         d.ExpectModal("TPBarcodeForm", [](platform::Form& form) {
           // The screen must open on the product loaded in the editor, not on an empty selection;
           // the discount and name change entries check the same.
           EXPECT_EQ(static_cast<TPBarcodeForm&>(form).ProductBox->KeyInt(), 5);
           return int(platform::mrOk);
         });
       }},
      {26, [](TUpProdDBForm& e) { e.Discount1->trigger(); },
       [](testsupport::ScriptedDialogs& d) {
         d.ExpectModal("TDiscPForm", [](platform::Form& form) {
           EXPECT_EQ(static_cast<TDiscPForm&>(form).ProductID(), 5);
           return int(platform::mrOk);
         });
       }},
      {40, [](TUpProdDBForm& e) { e.Productname1->trigger(); },
       [](testsupport::ScriptedDialogs& d) {
         d.ExpectModal("TNameChangeForm", [](platform::Form& form) {
           EXPECT_EQ(static_cast<TNameChangeForm&>(form).ProductBox->KeyInt(), 5);
           return int(platform::mrCancel);
         });
       }},
      {53, [](TUpProdDBForm& e) { e.ToolButton14->click(); },
       [](testsupport::ScriptedDialogs& d) { d.ExpectMessage(NotAvailable("Stock Adjustments")); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.right);
    for (bool granted : {false, true}) {
      SCOPED_TRACE(granted ? "granted" : "refused");
      grant = granted;
      // The granted pass follows a refused pass for the same right. Without this reset the number
      // left from the refused pass would satisfy the check even if the second click asked nothing.
      asked = 0;
      // A new script per pass keeps expectations from carrying over. In a refused pass nothing is
      // queued, since no screen may open.
      testsupport::ScopedDialogs dialogs;
      // A screen that is not in this version (right 0 here) says so before any code is asked.
      if (granted || c.right == 0) c.opens(*dialogs);
      c.click(*f);
      EXPECT_EQ(asked, c.right);
      EXPECT_EQ(dialogs->Pending(), 0u);
      EXPECT_EQ(Form->The_UserID, kNobody) << "the authoriser is not left signed in";
    }
  }
}

TEST_F(EditorMenusTest, ARenameFromTheEditorShowsTheNewNameOnThePanel) {
  auto f = Loaded();
  Form->The_UserID = kBoss;
  testsupport::ScopedDialogs dialogs;
  // The callback runs while the editor waits for the modal form, so it plays the user: it fills in
  // the real form and presses its OK handler. Returning the form's own ModalResult() lets the
  // editor react to what the form decided and not to a made-up answer.
  dialogs->ExpectModal("TNameChangeForm", [](platform::Form& shown) {
    auto& rename = static_cast<TNameChangeForm&>(shown);
    rename.show();
    rename.NameEdit->setText("Butter Croissant");
    rename.Edit1->setText("Croissant (butter)");
    rename.OkButtonClick();
    return rename.ModalResult();
  });
  // This question is raised by OkButtonClick() inside the callback above. It therefore has to be
  // queued before the menu item is triggered, although the modal form is still open when it
  // appears.
  dialogs->ExpectMessage("Change \"Croissant\" to \"Butter Croissant\"?", platform::mrYes);
  f->Productname1->trigger();
  EXPECT_EQ(dialogs->Pending(), 0u);
  EXPECT_EQ(f->ProductBox->Text(), "Butter Croissant");
  EXPECT_EQ(f->ProductNameEdit->text(), "Butter Croissant");
  EXPECT_EQ(f->INvoiceEdit->text(), "Croissant (butter)");
  EXPECT_EQ(Scalar("select PRODUCTNAME from PRODUCT where PRODUCTID = 5").toString(), "Butter Croissant");
}

TEST_F(EditorMenusTest, EveryOtherItemOpensItsScreenOrSaysItIsNotInThisVersion) {
  auto f = Loaded();
  Home.WriteFile("LabelList", "");  // the label-list program of the program folder
  const auto says = [](const char* screen) {
    return [screen](testsupport::ScriptedDialogs& d) { d.ExpectMessage(NotAvailable(screen)); };
  };
  // Makes the step that expects one modal form and answers OK, with an optional look at the form.
  // The name and the check are captured by value because the returned functions run long after
  // this call has ended.
  const auto modal = [](const char* form, std::function<void(platform::Form&)> check = {}) {
    return [form, check](testsupport::ScriptedDialogs& d) {
      d.ExpectModal(form, [check](platform::Form& shown) {
        if (check) check(shown);
        return int(platform::mrOk);
      });
    };
  };
  const auto onProduct5 = [](platform::Form& shown) {
    EXPECT_EQ(static_cast<TNameChangeForm&>(shown).ProductBox->KeyInt(), 5);
  };
  // A row has either a dialog to expect or a page or program to be opened. An empty shows means
  // that no dialog is expected, and a null opened means that nothing may be launched.
  const struct {
    const char* what;
    std::function<void(TUpProdDBForm&)> click;
    std::function<void(testsupport::ScriptedDialogs&)> shows;
    const char* opened;  // the page or program asked for; nullptr: none
  } cases[] = {
      {"Location", [](TUpProdDBForm& e) { e.ToolButton3->click(); },
       modal("TLocationForm",
             [](platform::Form& shown) {
               auto& locations = static_cast<TLocationForm&>(shown);
               EXPECT_EQ(locations.ProductBox->KeyInt(), 5);
               EXPECT_EQ(locations.RInt, 2);
             }),
       nullptr},
      {"Edit name", [](TUpProdDBForm& e) { e.AdvGlowButton14->click(); }, modal("TNameChangeForm", onProduct5),
       nullptr},
      {"Product name", [](TUpProdDBForm& e) { e.Productname1->trigger(); }, modal("TNameChangeForm", onProduct5),
       nullptr},
      {"GL Account", [](TUpProdDBForm& e) { e.GLAccount1->trigger(); }, modal("TCatagorieForm"), nullptr},
      {"Transfer product", [](TUpProdDBForm& e) { e.Transferproduct1->trigger(); },
       modal("TTransferForm",
             [](platform::Form& shown) {
               EXPECT_EQ(static_cast<TTransferForm&>(shown).TPID, 5);
               EXPECT_EQ(static_cast<TTransferForm&>(shown).TSID, 0);
             }),
       nullptr},
      {"Lock month", [](TUpProdDBForm& e) { e.Lockmonth1->trigger(); },
       [](testsupport::ScriptedDialogs& d) {
         // The month picker of the lock; cancelled, nothing is locked.
         d.ExpectModal("TSelectDateForm", [](platform::Form& shown) {
           EXPECT_TRUE(static_cast<TSelectDateForm&>(shown).MonthButton->isEnabled());
           EXPECT_FALSE(static_cast<TSelectDateForm&>(shown).DatePicker->isEnabled());
           return int(platform::mrCancel);
         });
       },
       nullptr},
      {"Print Label (no label file set)", [](TUpProdDBForm& e) { e.ToolButton6->click(); },
       [](testsupport::ScriptedDialogs& d) {
         d.ExpectMessage("Please use Program Options to select a label template to print");
       },
       nullptr},
      {"Product links", [](TUpProdDBForm& e) { e.Productlinks1->trigger(); }, modal("TLinkForm"), nullptr},
      {"linked to supllier...", [](TUpProdDBForm& e) { e.Linkedtosupplier1->trigger(); },
       modal("TLinkToForm",
             [](platform::Form& shown) { EXPECT_EQ(static_cast<TLinkToForm&>(shown).ProductBox->KeyInt(), 5); }),
       nullptr},
      {"Calculator", [](TUpProdDBForm& e) { e.ToolButton1->click(); }, modal("TCalculator"), nullptr},
      {"View label list", [](TUpProdDBForm& e) { e.Viewlabellist1->trigger(); }, {}, "LabelList"},
      {"Help Add or Edit", [](TUpProdDBForm& e) { e.AddorEdit1->trigger(); }, {},
       "https://help.quelto.com/AddorEditStock.html"},
      {"Help Goods Receiving", [](TUpProdDBForm& e) { e.GoodsReceiving1->trigger(); }, {},
       "https://help.quelto.com/CaptureGoodsReceived.html"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The list of opened pages keeps growing across clicks, so it is emptied first. The check
    // below for exactly one entry then counts this click only.
    Form->Opened.clear();
    testsupport::ScopedDialogs dialogs;
    if (c.shows) c.shows(*dialogs);
    c.click(*f);
    EXPECT_EQ(dialogs->Pending(), 0u);
    if (c.opened) {
      ASSERT_EQ(Form->Opened.size(), 1);
      // Only a part of the entry is compared, so LabelList matches whatever folder path stands in
      // front of it.
      EXPECT_TRUE(Form->Opened[0].contains(c.opened)) << Form->Opened[0].toStdString();
    } else {
      EXPECT_TRUE(Form->Opened.isEmpty());
    }
  }
  {
    SCOPED_TRACE("the register already showing");
    // The flag is set by hand to act as if the goods register were open, and set back at the end
    // of the block so that the following steps do not meet it.
    Form->Goods_Vis = true;
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Goods Purchased form is already visible. Close this form to return to Goods purchased!");
    f->Goodsreceived1->trigger();
    EXPECT_EQ(dialogs->Pending(), 0u);
    EXPECT_EQ(QApplication::focusWidget(), f->GStockEdit);
    Form->Goods_Vis = false;
  }
  {
    SCOPED_TRACE("Cash flow: only while the account box shows, which then has no account");
    f->Cashflow1->trigger();  // hidden: nothing
    // Choosing yes is what makes the account box visible. The trigger before it ran while the box
    // was hidden and had no dialog to expect; the one after it opens the account screen, and
    // cancelling that leaves the key at -1, which is no selection.
    f->CredBox->setCurrentIndex(f->CredBox->findText("yes"));
    ASSERT_TRUE(f->GoodsCatBox->isVisible());
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectModal("TCatagorieForm", [](platform::Form&) { return platform::mrCancel; });
    f->Cashflow1->trigger();
    EXPECT_EQ(dialogs->Pending(), 0u);
    EXPECT_EQ(f->GoodsCatBox->KeyInt(), -1);
    EXPECT_EQ(QApplication::focusWidget(), f->GoodsCatBox);
  }
  // Without a product the product's screens say so first.
  auto g = Shown();
  testsupport::ScopedDialogs dialogs;
  // The two screens word the refusal differently. The messages are queued in the order of the
  // clicks below: the location item first, then the name button.
  dialogs->ExpectMessage("Select a product first");
  dialogs->ExpectMessage("First select a product");
  g->Location1->trigger();
  g->AdvGlowButton14->click();
  EXPECT_EQ(dialogs->Pending(), 0u);
}

TEST_F(EditorMenusTest, TheNoteIsInsertedOnceThenUpdated) {
  {
    auto f = Shown();
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Select a product first");
    f->ToolButton9->click();
  }
  auto f = Loaded();
  // Runs one visit to the note screen. The shown text is what the memo must hold on opening, so
  // each call also checks what the call before it stored, and the answer decides whether the typed
  // text is kept.
  const auto note = [&](const QString& shown, const QString& typed, int answer) {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectModal("TNoteForm", [&](platform::Form& form) {
      auto& n = static_cast<TNoteForm&>(form);
      EXPECT_EQ(n.NoteLabel->text(), "Enter a Description for Croissant");
      EXPECT_EQ(n.Memo1->toPlainText(), shown);
      n.Memo1->setPlainText(typed);
      return answer;
    });
    f->Description1->trigger();
    EXPECT_EQ(dialogs->Pending(), 0u);
  };
  note("", "Baked daily", platform::mrOk);
  EXPECT_EQ(Count("select count(*) from DESCRIPTION where TABLEID = 5"), 1);
  note("Baked daily", "Baked daily, butter", platform::mrOk);
  note("Baked daily, butter", "thrown away", platform::mrCancel);
  // Rolling back throws away whatever the note screen left uncommitted. The single row and its
  // text read afterwards must therefore have been committed by the two OK visits, and the
  // cancelled text must be missing.
  Db->MainTransaction.Rollback();
  EXPECT_EQ(Count("select count(*) from DESCRIPTION where TABLEID = 5"), 1) << "one row, committed";
  EXPECT_EQ(Scalar("select NOTE from DESCRIPTION where TABLEID = 5").toString(), "Baked daily, butter");
}

TEST_F(EditorMenusTest, TheLabelListTakesTheSavedProductAndTheInvoiceLinesProductOnce) {
  // The editor stays the same throughout: it first saves a new product with the label option
  // ticked, then books an invoice line for another product. Both must reach the list through that
  // one tick, and neither may add a second row for the scone.
  auto f = Shown();
  f->LabelListBox->setChecked(true);
  f->ToolButton8Click();
  f->SetVatRate(1);
  f->ProductNameEdit->setText("Scone");
  f->INvoiceEdit->setText("Scone");
  f->SelectCategoryByName("Bakery");
  Type(f->KostPriceEdit, "10");
  Type(f->RetailPriceEdit, "20");
  // Text that is no number is typed deliberately. The save then announces that the retail price
  // replaces it, and the label row shows 20.00 in both price columns.
  Type(f->WholesaleEdit, "n/a");
  Type(f->SCPartNumEdit, "P-7");
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Add NEW product", platform::mrYes);
    dialogs->ExpectMessage("Wholesale 1 was chaged to retail");
    f->UpdateProductButton->click();
    EXPECT_EQ(dialogs->Pending(), 0u);
  }
  QSqlQuery q = ExecSql(Sql(), "select PRODUCTNAME, ITEMCODE, RETAILPRICE, WHOLESALE from PRODUCTLABELS");
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toString(), "Scone");
  EXPECT_EQ(q.value(1).toString(), "P-7") << "the part number is the label's item code";
  EXPECT_EQ(q.value(2).toString(), "20.00");
  EXPECT_EQ(q.value(3).toString(), "20.00") << "a wholesale price that is no amount is the retail";
  EXPECT_FALSE(q.next());

  // An invoice line of the croissant puts it on the list; the scone stays there once.
  f->UpdateBox->setChecked(false);
  f->Retail1->setChecked(true);
  f->SuppBox->setFocus();
  f->SuppBox->SetKeyValue(kAcme);
  f->SuppBoxClick();
  f->GoodsDate->setDate(QDate(2026, 3, 8));
  Type(f->GInvEdit, "INV-9");
  f->ProductBox->SetKeyValue(5);
  f->ProductBoxClick();
  Type(f->GQTYEdit, "2");
  Type(f->UEdit, "4");
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("to INVOICE ?", platform::mrYes);
    f->AddButton->click();
    EXPECT_EQ(dialogs->Pending(), 0u);
  }
  EXPECT_EQ(Count("select count(*) from GOODSRECIEVED"), 1);
  // Two rows are the scone from the save and the croissant from the invoice line. Three would mean
  // that booking the line had listed the scone again.
  EXPECT_EQ(Count("select count(*) from PRODUCTLABELS"), 2);
  EXPECT_EQ(Count("select count(*) from PRODUCTLABELS where PRODUCTNAME = 'Croissant' and BARCODE = '600123'"), 1);

  // An entry the list cannot take is told after the list's own reason.
  f->Curr2 = 123456789012.0;
  {
    // The price set just above is too large for the list, so two messages are expected: first the
    // list's own, then the editor's. The method is called directly because no save is wanted here,
    // and the count after it must still be 2.
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("was not put on the label list");
    dialogs->ExpectMessage("The product was not added to the label list");
    f->AddToLabelListIfTicked();
    EXPECT_EQ(dialogs->Pending(), 0u);
  }
  EXPECT_EQ(Count("select count(*) from PRODUCTLABELS"), 2);
}

TEST_F(EditorMenusTest, LinkProductsOnAnUnsavedProductTellsAndStillRefreshesTheProfit) {
  auto f = Shown();
  f->ToolButton8Click();
  f->ProductNameEdit->setText("Not saved yet");
  f->Curr1 = 10;
  f->Curr2 = 23;
  // The field is emptied so that the 10.00 checked below can only come from the click: 23 / 1.15 =
  // 20, less the cost of 10.
  f->ProfitEdit->clear();
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Save or select a product to create links for.");
    // A disabled Qt button ignores click(), so it is enabled first to reach the handler with an
    // unsaved product.
    f->TBProp->setEnabled(true);
    f->TBProp->click();
    EXPECT_EQ(dialogs->Pending(), 0u);
  }
  EXPECT_EQ(f->ProfitEdit->text(), "10.00") << "23 with VAT is 20";

  // A saved product opens its recipe; a component added there marks it linked.
  auto g = Loaded();
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectModal("TMakeForm", [&](platform::Form& form) {
    EXPECT_EQ(static_cast<TMakeForm&>(form).PID, 5);
    // Only the recipe row is written here, making the bagel (6) a component of the croissant (5).
    // The test never sets PLINKEDFLAG or the label, so both must follow from the row once the
    // screen closes.
    Exec("insert into MAKE (LINKID, PRODUCTID, PRODUCTLINK, QUANTITY, MAKETYPE, COSTPRICE) values (1, 5, 6, 1, "
         "'consists', 4)");
    return int(platform::mrOk);
  });
  g->AdvGlowButton9->click();
  EXPECT_EQ(dialogs->Pending(), 0u);
  EXPECT_TRUE(Scalar("select PLINKEDFLAG from PRODUCT where PRODUCTID = 5").toBool());
  EXPECT_TRUE(g->AddLabel->isVisible());
}

TEST_F(EditorMenusTest, TheCursorOptionsExcludeEachOtherAndHideCaseQtySkipsToTheQuantity) {
  auto f = Loaded();
  // The two other options are ticked together, a state the menu itself would not leave.
  // QAction::setChecked does not emit triggered, so the exclusion is put to work only by the
  // trigger() below, which has to clear both at once.
  f->StockandInv->setChecked(true);
  f->Itempriceupdate1->setChecked(true);
  f->Enternewstock->setChecked(false);
  f->Enternewstock->trigger();
  EXPECT_TRUE(f->Enternewstock->isChecked());
  EXPECT_FALSE(f->StockandInv->isChecked());
  EXPECT_FALSE(f->Itempriceupdate1->isChecked());
  // A second trigger turns the option off again and must not bring one of the others back, so
  // having none ticked is allowed.
  f->Enternewstock->trigger();
  EXPECT_FALSE(f->Enternewstock->isChecked() || f->StockandInv->isChecked() || f->Itempriceupdate1->isChecked());

  for (bool hide : {true, false}) {
    SCOPED_TRACE(hide ? "hidden" : "shown");
    f->HideCaseQty1->trigger();
    EXPECT_EQ(f->HideCaseQty1->isChecked(), hide);
    EXPECT_EQ(f->CaseEdit->isVisible(), !hide);
    EXPECT_EQ(f->lbCaseQty->isVisible(), !hide);
    // The previous round left the focus on its target field, so it goes back to the product box
    // before Enter is pressed.
    f->GProdBox->setFocus();
    QTest::keyClick(f->GProdBox, Qt::Key_Return);
    // The cast gives both branches of the conditional the common type QWidget*, which
    // focusWidget() returns, even where the two fields are of different widget classes.
    EXPECT_EQ(QApplication::focusWidget(), hide ? static_cast<QWidget*>(f->GQTYEdit) : f->CaseEdit);
  }
  f->Hide2->trigger();
  EXPECT_FALSE(f->G_CostEdit->isVisible());
  EXPECT_FALSE(f->DEdit->isVisible());
}

TEST_F(EditorMenusTest, TheInvoiceDescriptionIsCutTo150AndStartsFromTheName) {
  auto f = Loaded();
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("The invoice description is not allowed to be longer than 150 characters");
    // One character over the limit is enough: 151 in, the message once, 150 left. The cut happens
    // as the text changes, so the message must be queued before this line.
    f->INvoiceEdit->setText(QString(151, 'x'));
    EXPECT_EQ(dialogs->Pending(), 0u);
  }
  EXPECT_EQ(f->INvoiceEdit->text(), QString(150, 'x'));
  f->INvoiceEdit->clear();
  // The description is filled when the focus enters it while it is empty, so the focus is first
  // put elsewhere to make the next line a real change.
  f->ProductNameEdit->setFocus();
  f->INvoiceEdit->setFocus();
  EXPECT_EQ(f->INvoiceEdit->text(), "Croissant");
  QTest::keyClick(f->INvoiceEdit, Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), f->DepCatBox);
}

TEST_F(EditorMenusTest, AverageCostIsThePlainAverageOfTheReceivedCosts) {
  // The quantities differ so that the two ways of averaging give different results. Per line it is
  // (10.00 + 12.50) / 2 = 11.25, whereas weighted by quantity it would be 112.50 / 11, about
  // 10.23. The bagel's 99 must not count at all.
  StoreLine("INV-1", 5, "Croissant", 10, "10.0000");
  StoreLine("INV-2", 5, "Croissant", 1, "12.5000");
  StoreLine("INV-3", 6, "Bagel", 1, "99.0000");
  Commit();
  auto f = Loaded();
  f->Button3->show();
  f->ProductNameEdit->setText("CROISSANT");
  f->Button3->click();
  EXPECT_EQ(f->AvgEdit->text(), "11.25") << "found ignoring case, each line counted once";
  f->ProductNameEdit->setText("Nothing like it");
  f->Button3->click();
  // No matching line leaves the field empty, not at 0.00, so an unknown cost cannot be read as a
  // cost of nothing.
  EXPECT_EQ(f->AvgEdit->text(), "");
}

TEST_F(EditorMenusTest, MoveStockPutsTheDocumentsLinesOnTheGivenSheet) {
  StoreLine("INV-7", 5, "Croissant", 10, "10.0000");
  StoreLine("INV-7", 6, "Bagel", 4, "4.0000");
  StoreLine("inv-7", 7, "Muffin", 2, "3.0000");
  StoreLine("INV-7", 6, "Bagel", 1, "4.0000", true);  // a credit note of that number stays out
  Commit();
  const int sheet = Form->Get_StockTake_ID("Move Stock", "Pending", "GRV INV-7", "Main Store", "Shop", {}, {}, false, -1);
  auto f = Loaded();
  // The number is typed in a third spelling, matching neither INV-7 nor inv-7 exactly, so finding
  // three lines shows that case is ignored. The credit choice no is what leaves the credit note
  // out.
  f->GInvEdit->setText("Inv-7");
  f->CreditBox->setCurrentIndex(f->CreditBox->findText("no"));
  EXPECT_EQ(f->MoveInvoiceToSheet(sheet, platform::Clock::Now(), "Main Store"), 3);
  // The rows are read back after a rollback, so they count only if the move committed them itself.
  Db->MainTransaction.Rollback();
  QSqlQuery q = ExecSql(Sql(), "select PRODUCTID, QTY from TRACKQTYUPDATE where STOCKTAKEID = ? order by TRACKQTYID",
                        {sheet});
  QStringList lines;
  while (q.next()) lines << q.value(0).toString() + "x" + QString::number(q.value(1).toDouble());
  // The bagel shows 4 because its credit line of 1 is neither added nor subtracted. The order by
  // TRACKQTYID makes the comparison follow the order in which the rows were written.
  EXPECT_EQ(lines, (QStringList{"5x10", "6x4", "7x2"})) << "each line with its own quantity, committed";

  // Through the toolbar: the stock adjustment screen is shown after No, and after a number without lines,
  // without a move; without that screen it says so.
  QList<bool> shown;
  // Stands in for the stock adjustment screen and notes only the flag it is given: true when it
  // should move the document's stock, false when it should just open.
  TUpProdDBForm::ShowStockAdjustments = [&](TUpProdDBForm&, bool move) { shown << move; };
  f->GInvEdit->setText("INV-404");
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("Would you like to move", platform::mrYes);
  dialogs->ExpectMessage("No items found for inv: INV-404");
  f->Move1->trigger();
  dialogs->ExpectMessage("Would you like to move", platform::mrNo);
  f->Move1->trigger();
  f->GInvEdit->setText("Inv-7");
  dialogs->ExpectMessage("Would you like to move", platform::mrYes);
  f->Move1->trigger();
  // The three entries are, in order, Yes for a number without lines, No, and Yes for Inv-7. Only
  // the last one asks for a move.
  EXPECT_EQ(shown, (QList<bool>{false, false, true}));
  TUpProdDBForm::ShowStockAdjustments = nullptr;
  dialogs->ExpectMessage(NotAvailable("Stock Adjustments"));
  f->Move1->trigger();
  EXPECT_EQ(dialogs->Pending(), 0u);
  EXPECT_EQ(Count("select count(*) from TRACKQTYUPDATE where STOCKTAKEID = ?", {sheet}), 3);
}

// The frame construction screen as the editor sees it.
struct TFakeFrames : TFramesMainScreen {
  // The total is kept as text, just as the editor reads and writes it, so a test can check the
  // formatting as well, for example 38.50 with both decimals.
  QString Total;
  QStringList Lines;
  QString PTEdit() const override { return Total; }
  void SetPTEdit(const QString& pTotal) override { Total = pTotal; }
  void AddToSGrid(const QString& pDescription, const QString& pCode, const QString& pSupplier,
                  const QString& pColourCode, const QString& pType, const QString& pMedium, platform::Currency pTotal,
                  int pProductID) override {
    // The arguments are joined in parameter order into one string, and an empty one stays visible
    // as two bars side by side. A picture without a colour code gives Croissant|CR1|ACME
    // FOODS||PICTURE|Canvas|23|5.
    Lines << QStringList{pDescription, pCode, pSupplier, pColourCode, pType, pMedium, pTotal.ToString(),
                         QString::number(pProductID)}
                 .join('|');
  }
};

TEST_F(EditorMenusTest, AddToFrameConstructionAddsThePictureOnYesAndNothingOnNo) {
  TFakeFrames frames;
  FramesMainForm = &frames;
  frames.Total = "15.50";
  {
    SCOPED_TRACE("an unsaved product");
    auto f = Shown(stock::TEditorCaller::FramePicture);
    f->ProductNameEdit->setText("Sunset print");
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Save product details first");
    f->FrameB->click();
    EXPECT_EQ(dialogs->Pending(), 0u);
  }
  {
    SCOPED_TRACE("Yes: the print total grows and the picture is a line of the quote");
    auto f = Loaded(5, stock::TEditorCaller::FramePicture);
    ASSERT_TRUE(f->FrameB->isVisible());
    // QComboBox ignores setEditText unless the box is editable, so this has to come first for the
    // medium to reach the quote.
    f->PMediumBox->setEditable(true);
    f->PMediumBox->setEditText("Canvas");
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Add to shop print total: 23", platform::mrYes);
    dialogs->ExpectModal("TQtyAdjustF", [](platform::Form& form) {
      // The 11.5 typed here appears neither in the total nor in the quote line; both use the
      // retail price of 23, so 15.50 becomes 38.50.
      static_cast<TQtyAdjustF&>(form).edtQTYEdit->setText("11.5");
      return int(platform::mrOk);
    });
    f->FrameB->click();
    EXPECT_EQ(dialogs->Pending(), 0u);
    EXPECT_EQ(frames.Total, "38.50");
    EXPECT_EQ(frames.Lines, (QStringList{"Croissant|CR1|ACME FOODS||PICTURE|Canvas|23|5"}));
    EXPECT_FALSE(f->isVisible()) << "the editor closes";
  }
  {
    SCOPED_TRACE("No: nothing is added and the editor still closes");
    auto f = Loaded(5, stock::TEditorCaller::FramePicture);
    f->PMediumBox->setEditable(true);
    f->PMediumBox->setEditText("Canvas");
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Add to shop print total: ", platform::mrNo);
    dialogs->ExpectMessage("No changes was made");
    f->FrameB->click();
    EXPECT_EQ(dialogs->Pending(), 0u);
    // The total and the single line are those of the Yes block, unchanged, so the refusal has
    // added nothing.
    EXPECT_EQ(frames.Total, "38.50");
    EXPECT_EQ(frames.Lines.size(), 1);
    EXPECT_FALSE(f->isVisible());
  }
}

}  // namespace
