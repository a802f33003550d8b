// The purchase order screen on a real store database: its start pages and the menus that open it, the
// lists of a period, numbers and GUIDs of orders, the edit rule, "Edit reference", the settings it keeps,
// the entry's arithmetic as typed, adding, replacing and deleting lines, the finder's hand-off, a supplier
// without VAT registration, the processing page, the end of a cloud import and the screen at each display.
#include <QtCore/QRegularExpression>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <thread>

#include "platform/IniFile.h"
#include "platform/Registry.h"
#include "pos/catalogue/GoodsReceivedVoucher.h"
#include "pos/catalogue/Unit1.h"
#include "pos/analysis/NameChangeU.h"
#include "pos/core/DBLookupBox.h"
#include "pos/purchasing/PurchaseOrderU.h"
#include "pos/purchasing/tests/PurchaseFixture.h"
#include "pos/settings/SelectDateU.h"
#include "testsupport/LayoutCheck.h"

namespace {

using namespace purchasetest;

// Fills the store with two plain products and one made to a recipe, and gives the tests their ways
// of working the screen. Shown and NewOrder open it, Type enters text key by key, and AddLine sets
// the fields directly and presses the add button. Choose, CurrentLineName and Column read and move
// the grids, while OrderID and ExpectTotalsFollowTheLines look at what reached the database.
class PurchaseOrderScreenTest : public PurchaseTest {
protected:
  void SetUp() override {
    PurchaseTest::SetUp();
    // The third values of these products come back as unit costs when the finder adds them: 2 for
    // Cola and 4 for Crisps.
    Add({1, "Cola", 12, "2", "5"});
    Add({2, "Crisps", 20, "4", "6.5"});
    Add({3, "Cola Tart", 0, "3", "9"});
    // The tart is made to a recipe.
    ExecSql(Sql(), "insert into MAKE (LINKID, PRODUCTID, PRODUCTLINK, MAKETYPE, QUANTITY) values (1, 3, 1, 'units', 1)");
    // Barcode 600100 belongs to Cola; the item code lookups below depend on it.
    ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (1, 1, 'Bar C', '600100')");
    // Committed so that the stock is there for any connection the screen opens.
    Commit();
  }

  // The form shown on start page pStart, as a caller opens it.
  std::unique_ptr<TfrmPurchaseOrder> Shown(int pStart) {
    // StartIndex has to be set before show, because the page is chosen when the form is shown.
    auto f = std::make_unique<TfrmPurchaseOrder>();
    f->StartIndex = pStart;
    f->show();
    QApplication::processEvents();
    return f;
  }
  // A new order of Fresh Foods on the create page.
  std::unique_ptr<TfrmPurchaseOrder> NewOrder(const QString& pSupplier = "Fresh") {
    // Page 2 is the create page. The supplier is chosen before the order is begun, and a failed
    // choice is reported here instead of as a puzzling failure later. The beginning of a name is
    // enough to choose it.
    auto f = Shown(2);
    EXPECT_TRUE(f->dbComboSupplier->ChooseText(pSupplier));
    f->NewOrder();
    return f;
  }
  // Sends real key presses, so the form's handlers run after each one: "120" passes through "1"
  // and "12" first. The field is cleared before, which also counts as a change to those listening
  // to its text.
  static void Type(QLineEdit* e, const QString& text) {
    e->setFocus();
    e->clear();
    QTest::keyClicks(e, text);
  }
  // The entry as the buyer fills it for a line, then the add button beside it.
  static void AddLine(TfrmPurchaseOrder& f, const QString& name, const QString& qty, const QString& cost,
                      const QString& category = "FOOD") {
    // These calls send no keys, so CalcCostAndVAT is run by hand before the button; without it the
    // VAT field could still hold the figure of an earlier entry.
    f.edtName->setText(name);
    f.edtQTY->setText(qty);
    f.edtUnitCost->setText(cost);
    f.edtCategory->setCurrentText(category);
    f.CalcCostAndVAT(QString());
    f.AddButtonClick();
  }
  // Returns 0 when there is no such purchase order, which is why a caller checks for a value above
  // 0 before using it.
  int OrderID(const QString& ref) {
    return Scalar("select BOOKOUTID from BOOKOUT where REFERENCE = ? and BOOKOUT_TYPE = 'purchase order'", {ref})
        .toInt();
  }
  // The header's totals against the totals rule over the stored lines.
  void ExpectTotalsFollowTheLines(int doc) {
    // Adds the lines up afresh and compares, so a test can check the header after each change
    // without stating the sums itself.
    const purchasing::RDocumentTotals t = purchasing::StoredDocumentTotals(Sql(), doc);
    EXPECT_EQ(Currency::FromVariant(Header(doc, "COST_TOTAL")), t.CostTotal);
    EXPECT_EQ(Currency::FromVariant(Header(doc, "VAT_TOTAL")), t.VatTotal);
  }
  // Makes the line of that name the lines grid's current one.
  static void Choose(TfrmPurchaseOrder& f, const QString& name) {
    // The comparison is exact, case included. If several lines share the name the last becomes
    // current, and if none has it the current line stays.
    const int field = f.qCreateLines.FieldIndex("PRODUCTNAME");
    for (int row = 0; row < f.qCreateLines.RecordCount(); ++row)
      if (f.qCreateLines.Value(row, field).toString() == name) f.DBGrid3->setCurrentIndex(f.DBGrid3->model()->index(row, 0));
  }
  // Takes the row from the grid and the name from the data set, so it relies on both listing the
  // lines in the same order and on a line being current.
  static QString CurrentLineName(const TfrmPurchaseOrder& f) {
    return f.qCreateLines.Value(f.DBGrid3->currentIndex().row(), f.qCreateLines.FieldIndex("PRODUCTNAME")).toString();
  }
  // Keeps the order of the data set, so comparing with a list checks the sorting too.
  static QStringList Column(const TClientDataSet& data, const char* field) {
    QStringList values;
    for (int row = 0; row < data.RecordCount(); ++row) values << data.Value(row, data.FieldIndex(field)).toString();
    return values;
  }
  testsupport::ScopedDialogs Dialogs;
};

// Goes through every opener with the same expectations. Start page 2 leads to the create page, and
// 0, 1 and 3 to the lists.
TEST_F(PurchaseOrderScreenTest, StartPagesAndTheCommandsThatOpenTheScreen) {
  // Each opener, the page it shows and whether the user is forgotten afterwards.
  const struct {
    const char* name;
    std::function<void()> open;
    bool createPage;
  } openers[] = {
      {"start page 3", [] { purchasing::ShowPurchaseOrder(3); }, false},
      {"start page 0", [] { purchasing::ShowPurchaseOrder(0); }, false},
      {"start page 1", [] { purchasing::ShowPurchaseOrder(1); }, false},
      {"start page 2", [] { purchasing::ShowPurchaseOrder(2); }, true},
      {"Stock > Purchase Order > Process", [this] { Form->Process1Click(); }, false},
      {"Stock > Purchase Order > Create", [this] { Form->Create1Click(); }, true},
      {"the home screen's Purchase Order", [] { ChoiceForm->AdvGlowButton19Click(); }, false},
      {"the inventory's Process", [] { TPurchasingScreens::ShowPurchaseOrder(nullptr, 0); }, false},
      {"the inventory's Create", [] { TPurchasingScreens::ShowPurchaseOrder(nullptr, 2); }, true},
  };
  for (const auto& o : openers) {
    SCOPED_TRACE(o.name);
    // Set again for each opener, so that one leaving another user behind cannot affect the next.
    Form->The_UserID = backoffice::kHolder;
    QString caption;
    // This handler runs in place of the modal loop, so it shows, examines and closes the form
    // itself.
    Dialogs->ExpectModal("TfrmPurchaseOrder", [&](platform::Form& shown) {
      auto& f = static_cast<TfrmPurchaseOrder&>(shown);
      f.show();
      EXPECT_EQ(f.PageControl1->currentWidget(), o.createPage ? f.tbCreate : f.tbOrders);
      // The caption is kept in a variable of the test, so an opener that did not bring up the
      // screen leaves it empty and fails the check below.
      caption = f.pInfopanel->text();
      f.close();
      return int(platform::mrCancel);
    });
    o.open();
    EXPECT_EQ(caption, o.createPage ? "Create - Purchase Order" : "Pending - Purchase Order");
    EXPECT_EQ(frmPurchaseOrder, &ThePurchaseOrderForm());  // one form for every opener
  }
  // "Process" asks right 20 first.
  Form->The_UserID = backoffice::kNobody;
  // No answer stands for a cancelled prompt, after which the screen must not open.
  Dialogs->ExpectInput(Prompt(20), std::nullopt);
  Form->Process1Click();
  EXPECT_EQ(Dialogs->Pending(), 0u);
}

// Checks the default period, a wider one and a cancelled choice, with the Delete key tried on both
// grids in between.
TEST_F(PurchaseOrderScreenTest, TheListsShowTheirPeriodAndTheDeleteKeyDoesNothing) {
  Document(1, "PO10001");
  // This order falls outside the period the screen starts with and enters the list once the period
  // begins 45 days back.
  Document(2, "PO10002", "purchase order", "pending", "user", 41);
  Document(3, "GRV-1", "vosk grv", "processed", "import", 1);
  // The figures 5 and 10 are what the fill rate is worked out from: 5 / 10 gives 50.00.
  Line(31, 3, "Cola", 5, 10.0);
  Commit();
  auto f = Shown(0);
  EXPECT_EQ(Column(f->qPending, "REFERENCE"), QStringList({"PO10001"}));
  // The other list shows the fill rate with two decimals.
  const int fill = 1;
  // Checks the heading first, so that a change in the column order fails here and not as a wrong
  // percentage.
  ASSERT_EQ(f->DBGrid2->Columns[fill].Caption, "Fill Rate %");
  EXPECT_EQ(f->DBGrid2->model()->index(0, fill).data().toString(), "50.00");

  QTest::keyClick(f->DBGrid1, Qt::Key_Delete);
  QTest::keyClick(f->DBGrid2, Qt::Key_Delete);
  EXPECT_EQ(f->qPending.RecordCount(), 1);
  // The list alone could hide a deletion, so the table is counted as well.
  EXPECT_EQ(Count("select count(*) from BOOKOUT"), 3);

  // The handler plays the user: it writes both dates into the picker and accepts it.
  Dialogs->ExpectModal("TSelectDateForm", [&](platform::Form& picker) {
    auto& p = static_cast<TSelectDateForm&>(picker);
    p.StartDate = Now().addDays(-45);
    p.EndDate = Now().addDays(1);
    return int(platform::mrOk);
  });
  // Leaves the lists on purpose, to show that choosing a period brings them back into view.
  f->PageControl1->setCurrentWidget(f->tbCreate);
  f->PeriodClick();
  EXPECT_EQ(f->PageControl1->currentWidget(), f->tbOrders);
  EXPECT_EQ(Column(f->qPending, "REFERENCE"), QStringList({"PO10001", "PO10002"}));
  // A cancelled picker keeps the period.
  Dialogs->ExpectModal("TSelectDateForm", [](platform::Form&) { return int(platform::mrCancel); });
  f->PeriodClick();
  EXPECT_EQ(f->qPending.RecordCount(), 2);
}

// The GUID ties the screen to a document. A number without an order gets a new one, and the number
// of a stored order brings back the GUID from its header.
TEST_F(PurchaseOrderScreenTest, ANewNumberGetsAFreshGuidAndAnOrderKeepsItsOwn) {
  Document(1, "PO10050");
  Line(11, 1, "Cola");
  ExecSql(Sql(), "update BOOKOUT set REFERENCE_OTHER = 'INV-50' where BOOKOUTID = 1");
  Commit();
  const QString stored = Header(1, "GUID").toString();
  auto f = NewOrder();
  // The new number is one above the highest stored, PO10050.
  EXPECT_EQ(f->edtReference->text(), "PO10051");
  // Braces around groups of 8, 4, 4, 4 and 12 hexadecimal digits, capitals required.
  const QRegularExpression braced("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$");
  const QString first = f->fUnique_Guid;
  EXPECT_TRUE(braced.match(first).hasMatch()) << first.toStdString();
  Type(f->edtReference, "PO777");
  EXPECT_NE(f->fUnique_Guid, first);
  EXPECT_TRUE(braced.match(f->fUnique_Guid).hasMatch());
  EXPECT_EQ(f->edtItemCount->text(), "0");
  // The typing passes through shorter numbers that have no order; the last key completes the
  // stored one, so what counts is the state after it.
  Type(f->edtReference, "PO10050");
  EXPECT_EQ(f->fUnique_Guid, stored);
  EXPECT_EQ(f->edtSupplierRef->text(), "INV-50");
  EXPECT_EQ(f->edtItemCount->text(), "1");
  EXPECT_EQ(f->edtOrderTotalExcl->text(), "0.00");
  // The key's timer loads it once more.
  ExecSql(Sql(), "update BOOKOUT set COST_TOTAL = 11.5, VAT_TOTAL = 1.5 where BOOKOUTID = 1");
  // The totals are changed behind the screen's back, so the field can show them only after a fresh
  // load.
  Commit();
  // A key release alone starts the timer and leaves the text as it was.
  QTest::keyRelease(f->edtReference, Qt::Key_0);
  EXPECT_TRUE(f->tmReference->isActive());
  // Gives the timer time to fire; the wait keeps the event loop running.
  QTest::qWait(400);
  // The field shows the total without VAT: 11.5 - 1.5 = 10.00.
  EXPECT_EQ(f->edtOrderTotalExcl->text(), "10.00");
}

// Puts one order into each closed state and tries every command that would change a line.
TEST_F(PurchaseOrderScreenTest, ImportedProcessedAndCancelledOrdersCannotBeEdited) {
  // The first case is pending and closed by its origin alone; the others are the user's own and
  // closed by their status. Both spellings of the cancelled status count.
  const struct {
    const char* status;
    const char* origin;
  } closed[] = {{"pending", "import"}, {"processed", "user"}, {"cancelled", "user"}, {"cancel", "user"}};
  int id = 0;
  for (const auto& c : closed) {
    SCOPED_TRACE(std::string(c.status) + " " + c.origin);
    ++id;
    const QString ref = QString("PO2000%1").arg(id);
    // Every case has its own document, PO20001 to PO20004, so the line counts do not mix.
    Document(id, ref, "purchase order", c.status, c.origin);
    Line(id * 10, id, "Cola");
    Commit();
    auto f = Shown(2);
    f->edtReference->setText(ref);
    ASSERT_EQ(f->qCreateLines.RecordCount(), 1);
    // A product name in the entry makes sure that the add commands stop at the order's state and
    // not at an empty field.
    f->edtName->setText("Crisps");
    // Each command must give the refusal by itself, so the message is registered anew for each.
    for (const auto& command : std::initializer_list<std::function<void()>>{
             [&] { f->AddButtonClick(); }, [&] { f->Delete1Click(); }, [&] { f->AddItemClick(); },
             [&] { f->SetLineVat(false); }, [&] { f->AddItemToPO(true); }}) {
      Dialogs->ExpectMessage("Order can not be edited - please see status");
      command();
    }
    EXPECT_EQ(Count("select count(*) from BOOKOUTITEM where BOOKOUTID = ?", {id}), 1);
    // The line was stored with VAT, so "yes" shows that SetLineVat(false) did not get through.
    EXPECT_EQ(Scalar("select VATINC from BOOKOUTITEM where BOOKOUTID = ?", {id}).toString(), "yes");
  }
}

// The rule goes by the kind of the document: both are pending, but one is a goods received
// voucher.
TEST_F(PurchaseOrderScreenTest, EditReferenceChangesOnlyAPurchaseOrder) {
  Document(1, "PO10001", "purchase order", "pending", "user", 1, kFresh, "Fresh Foods", "OLD-1");
  Document(2, "GRV-1", "vosk grv", "pending", "import", 0, kFresh, "Fresh Foods", "OLD-2");
  Commit();
  auto f = Shown(0);
  // The order of the rows matters below: row 0 is the voucher and row 1 the purchase order.
  ASSERT_EQ(Column(f->qPending, "REFERENCE"), QStringList({"GRV-1", "PO10001"}));
  // The question is still asked for the voucher, but the answer is not stored.
  Dialogs->ExpectInput("Enter Reference Number", QString("NEW-2"));
  f->Editreference1Click();
  EXPECT_EQ(Header(2, "REFERENCE_OTHER").toString(), "OLD-2");
  f->DBGrid1->setCurrentIndex(f->DBGrid1->model()->index(1, 0));
  Dialogs->ExpectInput("Enter Reference Number", QString("NEW-1"));
  f->Editreference1Click();
  EXPECT_EQ(Header(1, "REFERENCE_OTHER").toString(), "NEW-1");
  // The grid shows the new reference at once, without the list being opened again.
  EXPECT_EQ(Column(f->qPending, "REFERENCE_OTHER"), QStringList({"OLD-2", "NEW-1"}));
  // A cancelled question changes nothing.
  Dialogs->ExpectInput("Enter Reference Number", std::nullopt);
  f->Editreference1Click();
  EXPECT_EQ(Header(1, "REFERENCE_OTHER").toString(), "NEW-1");
}

// Follows two settings kept in different places: the markup option in an ini file and the totals
// setting in the registry. Both are changed on screen, written on closing and read back.
TEST_F(PurchaseOrderScreenTest, TheMarkupOptionAndTheGRVTotalsSettingRoundTrip) {
  Home.WriteFile("files/ProductGR.ini", "[Product]\r\nFixedmarkup=1\r\n");
  // Starts from the opposite of the value expected at the end.
  platform::Registry().WriteBool("General", "WHT GRV Not Total", false);
  const int holdings = Count("select count(*) from STOCKHOLDING");
  auto f = std::make_unique<TfrmPurchaseOrder>();
  // Read before the form is shown, so the constructor must already have taken this setting from
  // the registry.
  EXPECT_FALSE(f->CreateGRVTotalsZero1->isChecked());
  EXPECT_TRUE(f->CreateGRVTotals1->isChecked());
  f->show();
  EXPECT_TRUE(f->FixMarkup1->isChecked());
  f->FixMarkup1->trigger();
  f->CreateGRVTotalsZero1->trigger();  // the two checks exclude each other
  EXPECT_TRUE(f->CreateGRVTotalsZero1->isChecked());
  EXPECT_FALSE(f->CreateGRVTotals1->isChecked());
  f->close();
  // The default passed here is the opposite of the expected value, so a missing key fails the
  // check; the registry check below does the same with false.
  EXPECT_FALSE(platform::IniFile(Home.Path("files/ProductGR.ini")).ReadBool("Product", "Fixedmarkup", true));
  EXPECT_TRUE(platform::Registry().ReadBool("General", "WHT GRV Not Total", false));
  EXPECT_EQ(Count("select count(*) from STOCKHOLDING"), holdings + 1);  // closing takes a stock holding
  // Showing the same form again must load the markup option as saved.
  f->show();
  EXPECT_FALSE(f->FixMarkup1->isChecked());
  f->close();
}

// Each block types into the fields in a set order, since a result depends on which field was
// changed last and on what the others then hold.
TEST_F(PurchaseOrderScreenTest, TheEntryWorksOutCostsVatAndTotalsAsTyped) {
  auto f = NewOrder();
  // A pack of 12 at 120 gives 120 / 12 = 10 for the unit.
  Type(f->edtCase, "12");
  Type(f->edtPackPrice, "120");
  EXPECT_EQ(f->edtUnitCost->text(), "10.0000");
  // A case of 0 cannot divide the pack price, so the unit cost stays as it was.
  Type(f->edtCase, "0");
  EXPECT_EQ(f->edtUnitCost->text(), "10.0000");

  // VAT is worked out after the discount: 100 less 10% is 90, and 15% of that is 13.5. The order
  // total stays before the discount: 3 x 100 = 300.
  Type(f->edtUnitCost, "100");
  Type(f->edtDiscPer, "10");
  Type(f->edtQTY, "3");
  // The case is put back to 1, so the 0 typed above plays no part in the total.
  f->edtCase->setText("1");
  Type(f->edtBonus, "0");
  EXPECT_EQ(f->edtUnitVAT->text(), "13.5000");
  EXPECT_EQ(f->edtOrderTotal->text(), "300.0000");

  // Works backwards from the total: 50 / 3 = 16.6667. The pack price and case no longer fit that
  // cost and go back to 0 and 1, while the typed total keeps its text and is not reformatted under
  // the user's hands.
  Type(f->edtOrderTotal, "50");
  EXPECT_EQ(f->edtUnitCost->text(), "16.6667");
  EXPECT_EQ(f->edtPackPrice->text(), "0");
  EXPECT_EQ(f->edtCase->text(), "1");
  EXPECT_EQ(f->edtOrderTotal->text(), "50");

  // Registered before the key press, because the message comes up while the letter is being typed.
  Dialogs->ExpectMessage("Discount value is not correct");
  Type(f->edtDiscPer, "x");
  EXPECT_EQ(Dialogs->Pending(), 0u);
  // Typing a name makes the item a plain unit again.
  f->fUnit = "kg";
  Type(f->edtName, "Ice");
  EXPECT_EQ(f->fUnit, "unit");
}

// Follows one order from its first line to its last and compares the header with the lines after
// each add. The steps build on each other, so the amounts at one point include all that came
// before.
TEST_F(PurchaseOrderScreenTest, LinesAreAddedReplacedReVatedAndDeletedWithTheTotalsFollowing) {
  auto f = NewOrder();
  const QString ref = f->edtReference->text();
  // A stock line wants a category; an expense line does not, and goes to the operating costs.
  Dialogs->ExpectMessage("Please enter a Category");
  AddLine(*f, "Cola", "2", "10", "");
  EXPECT_EQ(Count("select count(*) from BOOKOUTITEM"), 0);
  // Index 2 is the expense type and index 0 the stock type. The finder button and the category
  // serve stock lines and are hidden for an expense.
  f->cbItemType->setCurrentIndex(2);
  EXPECT_FALSE(f->btnAddItem->isVisible());
  EXPECT_FALSE(f->edtCategory->isVisible());
  AddLine(*f, "Delivery", "1", "50", "");
  f->cbItemType->setCurrentIndex(0);
  AddLine(*f, "Cola", "2", "10");
  // The order exists in the database only from its first stored line, so the id is read here and
  // not after NewOrder.
  const int doc = OrderID(ref);
  ASSERT_GT(doc, 0);
  EXPECT_EQ(Rows("select PRODUCTNAME, ITEMTYPE, EXPENSECATID from BOOKOUTITEM where BOOKOUTID = ? order by 1", {doc}),
            (QList<QVariantList>{{"Cola", "STOCK", 9}, {"Delivery", "EXPENSE", kOperatingCosts}}));
  // Two different counts: this one is the number of lines, the next the sum of their quantities, 1
  // + 2 = 3.
  EXPECT_EQ(f->edtItemCount->text(), "2");
  EXPECT_EQ(f->edtItems->text(), "3.000");
  // Delivery 1 x 50 plus Cola 2 x 10, without VAT.
  EXPECT_EQ(f->edtOrderTotalExcl->text(), "70.00");
  EXPECT_EQ(CurrentLineName(*f), "Cola");  // the last line added is the current one
  ExpectTotalsFollowTheLines(doc);

  // The add button puts a line of the same name, in any case, in place of the old one.
  AddLine(*f, "COLA", "5", "10");
  // The name is stored as typed the second time, and the quantity is the new 5, not 2 + 5.
  EXPECT_EQ(Rows("select PRODUCTNAME, QTY from BOOKOUTITEM where BOOKOUTID = ? order by 1", {doc}),
            (QList<QVariantList>{{"COLA", 5.0}, {"Delivery", 1.0}}));
  ExpectTotalsFollowTheLines(doc);
  // 50 for the delivery plus 5 x 10.
  EXPECT_EQ(f->edtOrderTotalExcl->text(), "100.00");

  // "Clear Item VAT" leaves the stored totals until the next add or delete.
  const QVariant total = Header(doc, "COST_TOTAL");
  // SetLineVat works on the current line, so the line is chosen first.
  Choose(*f, "COLA");
  f->SetLineVat(false);
  // Flag and amount are read as one text; the cast drops the decimals so that a zero reads as "0".
  EXPECT_EQ(Scalar("select VATINC || ' ' || cast(ITEMVAT as integer) from BOOKOUTITEM where BOOKOUTID = ? and "
                   "PRODUCTNAME = 'COLA'",
                   {doc})
                .toString(),
            "no 0");
  EXPECT_EQ(Header(doc, "COST_TOTAL"), total);

  // Editing a line puts it into the entry; saving it replaces it.
  Choose(*f, "Delivery");
  // Loads the line's values with their fixed decimals, three for the quantity and four for the
  // cost, and also switches the item type back to expense.
  f->Edit1Click();
  EXPECT_EQ(f->edtName->text(), "Delivery");
  EXPECT_EQ(f->edtQTY->text(), "1.000");
  EXPECT_EQ(f->edtUnitCost->text(), "50.0000");
  EXPECT_EQ(f->cbItemType->currentIndex(), 2);
  EXPECT_EQ(f->Label8->text(), "cost per unit");
  // The name is left alone, because it is by the name that the add button finds the line to
  // replace.
  f->edtQTY->setText("2");
  f->AddButtonClick();
  EXPECT_EQ(Scalar("select QTY from BOOKOUTITEM where BOOKOUTID = ? and PRODUCTNAME = 'Delivery'", {doc}).toDouble(), 2);
  // This save also brings the header up to date with the VAT cleared above.
  ExpectTotalsFollowTheLines(doc);

  // Deleting every line deletes the order: the pending list no longer shows it.
  while (f->qCreateLines.RecordCount() > 0) f->Delete1Click();
  EXPECT_EQ(Count("select count(*) from BOOKOUT where BOOKOUTID = ?", {doc}), 0);
  EXPECT_FALSE(Column(f->qPending, "REFERENCE").contains(ref));
}

// Walks through the checks in the order the form makes them. Each step supplies just what the
// previous message asked for, so the next check is the first to fail; a changed order of checks
// breaks this table.
TEST_F(PurchaseOrderScreenTest, TheEntryChecksComeBeforeAnyWrite) {
  auto f = Shown(2);
  const struct {
    const char* message;
    std::function<void()> prepare;
  } checks[] = {
      {"Please enter supplier", [] {}},
      {"Please enter reference number", [&] { f->dbComboSupplier->ChooseText("Fresh"); }},
      {"Please enter product name", [&] { f->edtReference->setText("PO10001"); }},
      {"Please enter quantity", [&] { f->edtName->setText("Cola"); }},
      {"Please enter unit cost", [&] { f->edtQTY->setText("2"); }},
      {"Please select Account",
       [&] {
         // Fills the cost and the category together and then takes the account away, leaving the
         // account as the one thing missing.
         f->edtUnitCost->setText("5");
         f->edtCategory->setCurrentText("FOOD");
         f->CatBox->setCurrentIndex(-1);
       }},
      {"Quantity is not a number: 2 boxes",
       [&] {
         f->CatBox->setCurrentIndex(f->CatBox->findText("STOCK - STOCK"));
         f->edtQTY->setText("2 boxes");
       }},
  };
  for (const auto& c : checks) {
    SCOPED_TRACE(c.message);
    c.prepare();
    Dialogs->ExpectMessage(c.message);
    // The fields build up over the rounds because one form is used throughout.
    f->AddButtonClick();
  }
  // The question, answered No.
  f->edtQTY->setText("2");
  // The entry is complete by now, so the answer is the one thing that can stop the line.
  Dialogs->ExpectMessage("Add item to purchase order?", platform::mrNo);
  f->AddItemToPO(true);
  EXPECT_EQ(Count("select count(*) from BOOKOUTITEM"), 0);
  // A refusal of the line writer is told with its reason.
  f->fUnit = "box";
  // The unit is not checked by the form's own entry checks but where the line is written, so the
  // error comes from there.
  Dialogs->ExpectMessage("Error: Unit is not valid -> box");
  f->AddButtonClick();
  // The refused line must not leave an empty order behind either.
  EXPECT_EQ(Count("select count(*) from BOOKOUT"), 0);
}

// Drives the entry from the keyboard alone, from the item code to the stored line, and then
// changes the supplier of the order.
TEST_F(PurchaseOrderScreenTest, EnterWalksTheEntryAndTheSupplierFollowsTheOrder) {
  auto f = NewOrder();
  // Enter in the item code looks it up; in "VAT" it adds the line.
  f->edtItemCodes->setEditText("600100");
  // The lookup asks for the quantity in the middle of handling the key, so the answer has to be
  // ready beforehand.
  Dialogs->ExpectInput("Enter qty?", QString("3"));
  // The key goes to the line edit inside the combo box, which is where the user types.
  QTest::keyClick(f->edtItemCodes->lineEdit(), Qt::Key_Return);
  // The barcode has been turned into the product's name and category.
  EXPECT_EQ(f->edtName->text(), "Cola");
  EXPECT_EQ(f->edtCategory->currentText(), "FOOD");
  QTest::keyClick(f->edtUnitVAT, Qt::Key_Return);
  const int doc = OrderID(f->edtReference->text());
  // The quantity from the prompt and the product found by the barcode both reach the line.
  EXPECT_EQ(Rows("select PRODUCTNAME, QTY, PRODUCTID from BOOKOUTITEM where BOOKOUTID = ?", {doc}),
            (QList<QVariantList>{{"Cola", 3.0, 1}}));
  // Another supplier chosen for an order with lines goes into its header.
  ASSERT_TRUE(f->dbComboSupplier->ChooseText("Corner"));
  // Choosing a supplier is enough to write it; no line has to be added or saved again.
  EXPECT_EQ(Header(doc, "SUPPLIER").toString(), "Corner Farm");
  EXPECT_EQ(Header(doc, "SUPPLIERID").toInt(), kUnregistered);
}

// A name lives in the product and is copied into order lines, so the rename is checked in the
// product, in the stored line and on the screen.
TEST_F(PurchaseOrderScreenTest, RenamingAnItemRenamesTheProductAndTheOrderLineFollows) {
  Document(1, "PO10001");
  // The last argument ties the line to product 1, which the rename dialog opens on.
  Line(11, 1, "Cola", 1, QVariant(), "10", "1.5", QVariant(), 1);
  // With this right given to the user no prompt for it comes up; the test of the small commands
  // shows the other case.
  ExecSql(Sql(), "insert into ACCESS (USERID, ACCESSNUMBER) values (?, 40)", {backoffice::kHolder});
  Commit();
  Form->The_UserID = backoffice::kHolder;
  auto f = Shown(2);
  f->GetOrders();
  f->edtReference->setText("PO10001");
  Choose(*f, "Cola");
  // The handler does the user's work in the dialog and hands back the result that its OK button
  // set.
  Dialogs->ExpectModal("TNameChangeForm", [](platform::Form& shown) {
    auto& rename = static_cast<TNameChangeForm&>(shown);
    rename.show();
    EXPECT_EQ(rename.ProductBox->KeyInt(), 1) << "the current line's product";
    rename.NameEdit->setText("Cola Zero");
    rename.OkButtonClick();
    return rename.ModalResult();
  });
  // This question comes up while the handler above is running, from its OK click, and so must be
  // registered before the command is triggered.
  Dialogs->ExpectMessage("Change \"Cola\" to \"Cola Zero\"?", platform::mrYes);
  f->Editinventoryitemname1->trigger();
  EXPECT_EQ(Dialogs->Pending(), 0u);
  EXPECT_EQ(Scalar("select PRODUCTNAME from PRODUCT where PRODUCTID = 1").toString(), "Cola Zero");
  EXPECT_EQ(Scalar("select PRODUCTNAME from BOOKOUTITEM where BOOKOUTITEM = 11").toString(), "Cola Zero");
  // The grid has been loaded again with the new name.
  EXPECT_EQ(Column(f->qCreateLines, "PRODUCTNAME"), QStringList{"Cola Zero"});
}

// Gathers the commands that need little preparation, each with the dialog it is expected to open,
// and ends with the order of the pages.
TEST_F(PurchaseOrderScreenTest, TheSmallCommands) {
  auto f = Shown(0);
  Dialogs->ExpectModal("TStockLowForm", [](platform::Form&) { return platform::mrCancel; });
  f->btnSuggestedOrder->click();
  Dialogs->ExpectMessage("New items will be created once the purchaser order is processed.");
  f->btnNewProduct->click();
  // Renaming an item asks right 40 first.
  Form->The_UserID = backoffice::kHolder;
  // The user has not been given right 40 in this test, so the prompt comes up, and cancelling it
  // ends the command before the rename dialog.
  Dialogs->ExpectInput(Prompt(40), std::nullopt);
  f->Editinventoryitemname1->trigger();
  // Without the ZRA link the master-file update sends nothing.
  Document(1, "PO10001");
  Commit();
  f->GetOrders();
  // No dialog is registered for this command, as none is due.
  f->UpdateMasterFileInOut1->trigger();
  // "Next" and the back moves walk the pages round.
  f->PageControl1->setCurrentWidget(f->tbCreate);
  // Forwards the pages run from the orders to processing, to the create page and back to the
  // orders; false goes the other way round.
  f->MovePage(true);
  EXPECT_EQ(f->PageControl1->currentWidget(), f->tbOrders);
  f->MovePage(false);
  EXPECT_EQ(f->PageControl1->currentWidget(), f->tbCreate);
  f->MovePage(false);
  EXPECT_EQ(f->PageControl1->currentWidget(), f->tbProcess);
  EXPECT_EQ(f->pInfopanel->text(), "Process - Purchase Order");
  // From processing the next page is the create page, the same order that MovePage(true) follows.
  f->NextClick();
  EXPECT_EQ(f->PageControl1->currentWidget(), f->tbCreate);
  f->btnViewOrders->click();
  EXPECT_EQ(f->PageControl1->currentWidget(), f->tbOrders);
}

// The finder and the add button treat an equal name differently: the button replaces the line, the
// finder puts another beside it. Both are used on one order here.
TEST_F(PurchaseOrderScreenTest, TheFinderAddsASecondLineOfTheSameNameAndRefusesARecipe) {
  auto f = NewOrder();
  // Typed by hand in small letters, yet stored with product 1, as the rows below show.
  AddLine(*f, "cola", "1", "2");
  const int doc = OrderID(f->edtReference->text());
  // Opens the finder, selects the named rows and adds them. The rows are found by name because
  // their positions depend on the search.
  const auto finder = [&](const QStringList& names, bool recipe) {
    Dialogs->ExpectModal("TPriceListForm", [=, this](platform::Form& shown) {
      auto& p = static_cast<TPriceListForm&>(shown);
      p.show();
      QApplication::processEvents();
      p.FindEdit->setText("c");
      QTest::keyClick(p.FindEdit, Qt::Key_Return);
      // The search may leave a row selected, which would be added along with the wanted ones.
      p.DBGrid1->clearSelection();
      for (const QString& n : names)
        for (int r = 0; r < p.Rows().Count(); ++r)
          if (p.Rows().Value(r, "PRODUCTNAME").toString() == n)
            p.DBGrid1->selectionModel()->select(p.Rows().index(r, 0),
                                                QItemSelectionModel::Select | QItemSelectionModel::Rows);
      // Registered inside the handler, right before the add that raises it, as it is due for the
      // recipe alone.
      if (recipe) Dialogs->ExpectMessage("Recipe item can not be added to PO");
      p.Add_The_Product();
      return int(platform::mrOk);
    });
    f->AddItemClick();
  };
  finder({"Cola", "Crisps"}, false);
  // Sorted by line number, so the rows come in the order they were added. VAT is 15% of the cost:
  // 0.3 on 2 and 0.6 on 4.
  EXPECT_EQ(Rows("select PRODUCTNAME, PRODUCTID, UNITCOST, ITEMVAT from BOOKOUTITEM where BOOKOUTID = ? order by "
                 "BOOKOUTITEM",
                 {doc}),
            (QList<QVariantList>{{"cola", 1, "2", "0.3"}, {"Cola", 1, "2", "0.3"}, {"Crisps", 2, "4", "0.6"}}));
  ExpectTotalsFollowTheLines(doc);
  finder({"Cola Tart"}, true);
  // Still the three lines from before; the tart was refused.
  EXPECT_EQ(Count("select count(*) from BOOKOUTITEM where BOOKOUTID = ?", {doc}), 3);
  // Without a supplier the finder does not open.
  auto other = Shown(2);
  // An order can be begun without a supplier; it is adding to it that needs one.
  other->NewOrder();
  Dialogs->ExpectMessage("Please enter supplier");
  other->AddItemClick();
  EXPECT_EQ(Dialogs->Pending(), 0u);
}

// Runs the same entry for both kinds of supplier and follows the VAT from the entry field to the
// line and the header. Cola costs 2, so a registered supplier charges 15% of it, 0.3, and the
// other nothing.
TEST_F(PurchaseOrderScreenTest, ASupplierWithoutVatRegistrationChargesNoVat) {
  for (const auto& [supplier, vat, flag] :
       {std::tuple{"Corner", "0", "no"}, std::tuple{"Fresh", "0.3000", "yes"}}) {
    SCOPED_TRACE(supplier);
    auto f = NewOrder(supplier);
    f->edtItemCodes->setEditText("600100");
    // The lookup's own quantity is changed to 5 later, so that the VAT is worked out once by the
    // lookup and once by typing.
    Dialogs->ExpectInput("Enter qty?", QString("4"));
    f->LookUpItemCode();
    EXPECT_EQ(f->edtName->text(), "Cola");
    EXPECT_EQ(f->edtQTY->text(), "4");
    EXPECT_EQ(f->edtUnitVAT->text(), vat);
    EXPECT_EQ(f->edtItemCodes->currentText(), "600100");
    // Typing the quantity again works it out under the same rule.
    Type(f->edtQTY, "5");
    // Compared as amounts, since the same value may be written with other decimals after typing.
    EXPECT_EQ(Currency::FromString(f->edtUnitVAT->text()), Currency::FromString(QString::fromLatin1(vat)));
    f->AddButtonClick();
    const int doc = OrderID(f->edtReference->text());
    EXPECT_EQ(Rows("select VATINC, QTY from BOOKOUTITEM where BOOKOUTID = ?", {doc}),
              (QList<QVariantList>{{flag, 5.0}}));
    EXPECT_EQ(Currency::FromVariant(Scalar("select ITEMVAT from BOOKOUTITEM where BOOKOUTID = ?", {doc})),
              Currency::FromString(QString::fromLatin1(vat)));
    // The unit VAT times the quantity: 0.3 x 5 = 1.5, or 0.
    EXPECT_EQ(Currency::FromVariant(Header(doc, "VAT_TOTAL")), Currency::FromString(QString::fromLatin1(vat)) * 5);
  }
}

// Follows one order across the processing page: its totals, the expense and discount, the VAT
// commands, a deletion and the way back to the create page.
TEST_F(PurchaseOrderScreenTest, TheProcessingPageTotalsItsLinesWithOneExpenseLessTheDiscount) {
  Document(1, "PO10001", "purchase order", "pending", "user", 0, kFresh, "Fresh Foods", "INV-77");
  Line(11, 1, "Cola", 2, 2.0, "10", "1.5", {}, 1);
  Line(12, 1, "Crisps", 4, 4.0, "4", "0", 2.0, 2);
  // Crisps becomes a line without VAT, so the VAT commands have one line to change and one to
  // leave alone.
  ExecSql(Sql(), "update BOOKOUTITEM set VATINC = 'no' where BOOKOUTITEM = 12");
  Commit();
  auto f = Shown(0);
  f->NextClick();  // opens the chosen order for processing
  ASSERT_EQ(f->PageControl1->currentWidget(), f->tbProcess);
  EXPECT_EQ(f->pInfopanel->text(), "Process - Purchase Order");
  EXPECT_EQ(f->edtSupplierRef_2->text(), "INV-77");
  EXPECT_EQ(f->dbComboSupplier2->Text(), "Fresh Foods");
  // 2 x 10 + 4 x 2 x 4; VAT 2 x 1.5.
  EXPECT_EQ(f->edtCostExcl->text(), "52.00");
  EXPECT_EQ(f->edtVATTotal->text(), "3.00");
  EXPECT_EQ(f->edtTotalIncl->text(), "55.00");
  // The expense less its discount is 100 - 20 = 80, and 15% VAT on it is 12. With the 3 of the
  // lines that makes 15, and 52 + 80 + 15 = 147.
  Type(f->edtExpenseValue, "100");
  Type(f->edtDiscount, "20");
  EXPECT_EQ(f->edtVATTotal->text(), "15.00");
  EXPECT_EQ(f->edtTotalIncl->text(), "147.00");

  // VAT worked out on every VAT line, cleared on one; the header is not totalled again.
  ExecSql(Sql(), "update BOOKOUTITEM set ITEMVAT = 0 where BOOKOUTID = 1");
  Commit();
  // Works the VAT out from each line's cost: 15% of Cola's 10 is 1.5, read as 150 in the next
  // query. Crisps is marked as without VAT and stays at 0.
  f->btnVATCalc->click();
  EXPECT_EQ(Rows("select cast(ITEMVAT * 100 as integer) from BOOKOUTITEM where BOOKOUTID = 1 order by 1"),
            (QList<QVariantList>{{0}, {150}}));
  f->ClearVATforallitems1->trigger();
  EXPECT_EQ(Count("select count(*) from BOOKOUTITEM where BOOKOUTID = 1 and ITEMVAT = 0"), 2);
  // The lines now bring no VAT, so what is left is the 12 of the expense.
  EXPECT_EQ(f->edtVATTotal->text(), "12.00");

  // Delete takes the current line; the order of the create page is the one judged.
  f->PageControl1->setCurrentWidget(f->tbCreate);
  // The delete on the processing page checks whether the order named on the create page may be
  // edited, so that page has to name the same order first.
  f->edtReference->setText("PO10001");
  f->PageControl1->setCurrentWidget(f->tbProcess);
  f->btnProcessDelete->click();
  EXPECT_EQ(Column(f->qProcessDetail, "INVDESCRIPTION"), QStringList({"Crisps"}));
  // The deletion, unlike the VAT commands, brings the stored totals up to date.
  ExpectTotalsFollowTheLines(1);
  // "Edit" goes back to the create page with the document.
  f->btnEdit->click();
  EXPECT_EQ(f->PageControl1->currentWidget(), f->tbCreate);
  EXPECT_EQ(f->edtReference->text(), "PO10001");
  // The create page lists what the deletion left, the Crisps line.
  EXPECT_EQ(f->qCreateLines.RecordCount(), 1);
}

// An import may end on a thread that must not touch widgets. The call from there has to leave the
// work to the screen's own event loop, which the test shows by looking before and after events are
// processed.
TEST_F(PurchaseOrderScreenTest, TheEndOfACloudImportShowsTheListsOnTheScreensThread) {
  // The one shared form is used instead of a new one, because that is the form the end of an
  // import addresses.
  TfrmPurchaseOrder& f = ThePurchaseOrderForm();
  f.StartIndex = 2;
  f.show();
  QApplication::processEvents();
  ASSERT_EQ(f.PageControl1->currentWidget(), f.tbCreate);
  // Stored after the form was shown, so the list can contain it only if it is loaded again.
  Document(1, "GRV-9", "vosk grv", "pending", "import");
  Commit();
  std::thread importer([] { purchasing::CloudImportCompleted(); });
  // The join returns without the screen's events being processed, so the call does not wait for
  // the screen to act. A call that waited would hang the test here.
  importer.join();
  EXPECT_EQ(f.PageControl1->currentWidget(), f.tbCreate);  // nothing from the importer's own thread
  QApplication::processEvents();
  EXPECT_EQ(f.PageControl1->currentWidget(), f.tbOrders);
  EXPECT_EQ(Column(f.qPending, "REFERENCE"), QStringList({"GRV-9"}));
  f.close();
  // A form that is not showing stays as it is.
  purchasing::CloudImportCompleted();
  QApplication::processEvents();
  EXPECT_FALSE(f.isVisible());
}

// Fills the lists and the entry with varied data and hands the form to the layout check twice,
// once for the lists and once for the create page.
TEST_F(PurchaseOrderScreenTest, TheScreenFitsEveryTillDisplay) {
  // The documents differ in kind, status and supplier so that the pending and the processed list
  // both have rows to lay out.
  Document(1, "PO10001", "purchase order", "pending", "user", 1, kFresh, "Fresh Foods", "INV-1");
  Document(2, "PO10002", "purchase order", "pending", "user", 0, kUnregistered, "Corner Farm");
  Document(3, "GRV-1", "vosk grv", "processed", "import", 2, -1, "Cloud Supplier", "CL-7");
  Line(11, 1, "Cola", 24, 24.0, "2", "0.3", 12.0, 1);
  Line(12, 1, "Crisps", 10, 10.0, "4.4", "0.66", {}, 2);
  Line(31, 3, "Cola", 6, 12.0, "2", "0.3", {}, 1);
  // The totals are set by hand so that the amount columns have figures of some width.
  ExecSql(Sql(), "update BOOKOUT set COST_TOTAL = 602, VAT_TOTAL = 93 where BOOKOUTID = 1");
  Commit();
  auto f = Shown(0);
  testsupport::ShowOnEveryDisplay(*f, QSize(1000, 720), "purchase-order-lists");
  // The create page on an order, its first line in the entry.
  f->StartIndex = 2;
  // Shown a second time because the new start page takes effect on showing.
  f->show();
  f->dbComboSupplier->ChooseText("Fresh");
  f->edtReference->setText("PO10001");
  // Puts the current line into the entry, so that its fields are laid out with text in them.
  f->Edit1Click();
  testsupport::ShowOnEveryDisplay(*f, QSize(1000, 720), "purchase-order-create");
}

}  // namespace
