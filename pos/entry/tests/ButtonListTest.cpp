// "Products located on Buttons" on a store database: what it lists and how, the filter that bulk actions
// keep to, print locations down the sub pages, moving and clearing buttons, discounts and locations.
#include <QtCore/QSortFilterProxyModel>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableView>

#include "pos/entry/ButtonProductU.h"
#include "pos/entry/tests/ButtonEditFixture.h"
#include "testsupport/LayoutCheck.h"

namespace {

using namespace entrytest;

// Exercises the window that lists buttons with their products, checking both the rows it shows and
// the columns it writes to BUTTONS. SetUp() builds pages 2 and 3 and records each button's id by
// caption in Bid, so Column() still finds a button after it was moved, cleared or renamed. Open()
// creates the window for a page text. Listed(), SelectRow() and the bulk actions all work on the
// rows left by the page and the filter, so row numbers hold only until the list changes.
class ButtonListTest : public ButtonEditTest {
protected:
  void SetUp() override {
    ButtonEditTest::SetUp();
    Product({.id = 41, .name = "Coca Cola", .retail = "15.0000"});
    Product({.id = 42, .name = "Pepsi Cola", .retail = "14.0000"});
    Product({.id = 43, .name = "Pie", .retail = "30.0000"});
    // Product 41 costs 18 at BAR instead of its own 15, which tells the two price sources apart
    // for the "Coke" button.
    ExecSql(Sql(), "insert into LOCATION (RACKID, TABLEID, LOCATION, RETAILPRICE, USERETAILPRICE) "
                   "values (-1, 41, 'BAR', 18, true)");
    Bid["Coke"] = Button({.name = "BitBtn1", .page = 2, .pid = 41, .caption = "Coke", .priceLocation = "BAR"});
    Bid["Pepsi cola"] = Button({.name = "BitBtn2", .page = 2, .pid = 42, .caption = "Pepsi cola"});
    Bid["Pie"] = Button({.name = "BitBtn3", .page = 2, .pid = 43, .caption = "Pie"});
    Bid["Note"] = Button({.name = "BitBtn4", .page = 2, .caption = "Note", .listPrice = false});
    // Same product as "Coke" and the same name, BitBtn1, but on page 3. An action that ignores the
    // page would hit the wrong one of the two.
    Bid["Cola float"] = Button({.name = "BitBtn1", .page = 3, .pid = 41, .caption = "Cola float"});
    Bid["Drinks"] = Button({.name = "BitBtn5", .page = 2, .caption = "Drinks", .subPage = 90, .subMenu = true});
    // This button and the hidden one below are the two on page 2 that the list must leave out.
    Button({.name = "Select1", .page = 2, .caption = "Category"});
    ExecSql(Sql(), "insert into BUTTONS (BID, NAME, PAGE, CAPTION, VISIBLE) values (-1, 'BitBtn9', 2, 'Hidden', 'false')");
    Cash->PageNum = 2;
    // Comes last so that the sales screen draws page 2 with the buttons inserted above.
    Cash->StartPage(Cash->PageNum, nullptr);
  }
  // The list for page text `page`, shown.
  std::unique_ptr<TButtonForm> Open(const QString& page) {
    auto list = std::make_unique<TButtonForm>(Cash.get());
    list->edtPage->setText(page);
    list->show();
    QApplication::processEvents();
    return list;
  }
  QStringList Captions(const TButtonForm& list) {
    QStringList c;
    for (const auto& r : list.Listed()) c << r.Caption;
    return c;
  }
  // Puts the cursor on the listed row of that caption.
  void Select(TButtonForm& list, const QString& caption) {
    const auto rows = list.Listed();
    for (int i = 0; i < rows.size(); ++i)
      if (rows[i].Caption == caption) {
        list.SelectRow(i);
        return;
      }
    ADD_FAILURE() << "not listed: " << caption.toStdString();
  }
  // The column name is put into the text because a placeholder can stand only for a value.
  // "(gone)" separates a deleted row from an empty or null column, which gives an empty string.
  QString Column(const char* column, int bid) {
    QSqlQuery q = ExecSql(Sql(), QString("select %1 from BUTTONS where BID = ?").arg(column), {bid});
    return q.next() ? q.value(0).toString() : QString("(gone)");
  }
  QHash<QString, int> Bid;
};

TEST_F(ButtonListTest, ListsTheVisibleProductButtonsWithTheirSettingsAndColours) {
  auto list = Open("2");
  // Rows are sorted by caption, which fixes the indexes used below: Coke 0, Drinks 1, Note 2,
  // Pepsi cola 3, Pie 4.
  EXPECT_EQ(Captions(*list), (QStringList{"Coke", "Drinks", "Note", "Pepsi cola", "Pie"}));
  const auto rows = list->Listed();
  const entry::RButtonListRow& coke = rows[0];
  EXPECT_EQ(coke.ProductName, "Coca Cola");
  EXPECT_EQ(platform::Currency::FromVariant(coke.RetailPrice).Format(2), "18.00");  // the location's own price
  EXPECT_EQ(platform::Currency::FromVariant(rows[3].RetailPrice).Format(2), "14.00");
  EXPECT_FALSE(coke.Modifier);
  const entry::RButtonListRow& note = rows[2];
  EXPECT_EQ(note.ProductName, "Not Linked");
  // Modifier is the opposite of LISTPRICE: "Note" was created with listPrice = false.
  EXPECT_TRUE(note.Modifier);

  // Rows are painted by kind: sub menu, ordinary product, a modifier without a product.
  const auto background = [&](int row) { return list->Filtered->index(row, 0).data(Qt::BackgroundRole).value<QBrush>().color(); };
  EXPECT_EQ(background(1), MainForm->The_CL_Quelto);
  EXPECT_EQ(background(0), MainForm->The_CL_Totals);
  EXPECT_EQ(background(2), QColor(Qt::red));
  EXPECT_EQ(list->Rows->headerData(11, Qt::Horizontal).toString(), "Links to Product");

  list->ViewAllClick();
  const QStringList all = Captions(*list);
  EXPECT_TRUE(all.contains("Cola float"));
  EXPECT_FALSE(all.contains("Category"));
  EXPECT_FALSE(all.contains("Hidden"));
  // A product with two discount rows is listed once per row.
  ExecSql(Sql(), "insert into DISCOUNT (DISCOUNTID, PRODUCTID, DISC, CAPTION, PAGE) values (-1, 43, 10, 'Pie', 2)");
  // This discount belongs to page 9, yet it also adds a line for "Pie" on page 2.
  ExecSql(Sql(), "insert into DISCOUNT (DISCOUNTID, PRODUCTID, DISC, CAPTION, PAGE) values (-1, 43, 5, 'Pie', 9)");
  list->ViewPageClick();
  EXPECT_EQ(Captions(*list).count("Pie"), 2);

  // Double-click opens a sub page; "<--" returns to the page viewed last.
  list->SelectRow(1);
  list->GridDblClick();
  EXPECT_EQ(list->edtPage->text(), "90");
  list->BackClick();
  EXPECT_EQ(list->edtPage->text(), "2");
  list->edtPage->setText("two");
  Dialogs->ExpectMessage("'two' is not a valid integer value");
  list->ViewPageClick();
  // A page text that is not a number leaves the list empty; the rows shown before do not stay.
  EXPECT_TRUE(list->Listed().isEmpty());
}

// Bulk actions must write to the rows that pass the filter and leave the others alone, whichever
// page they are on.
TEST_F(ButtonListTest, BulkActionsKeepToTheFilteredRows) {
  auto list = Open("");
  list->ComboBox1->setCurrentText("CAPTION");
  list->FindEdit->setText("cola");
  // The filter finds the text anywhere in the chosen column and ignores case. "Coke" stays out
  // because its caption is searched here, not its product name "Coca Cola".
  EXPECT_EQ(Captions(*list), (QStringList{"Cola float", "Pepsi cola"}));
  list->SetForListed(entry::TButtonColumn::PriceOnButton, true, true);
  EXPECT_TRUE(list->updateView);
  EXPECT_EQ(Column("PRICEONBUTTON", Bid["Pepsi cola"]), "true");
  EXPECT_EQ(Column("PRICEONBUTTON", Bid["Cola float"]), "true");
  // An untouched column may be null or "false", so the check only rules out "true".
  EXPECT_NE(Column("PRICEONBUTTON", Bid["Coke"]), "true");
  // A typed quote is only text.
  list->FindEdit->setText("o'");
  EXPECT_TRUE(list->Listed().isEmpty());

  list->FindEdit->clear();
  EXPECT_TRUE(Captions(*list).contains("Pie"));
  // By product name the filter finds both buttons of product 41, although neither caption contains
  // "Coca".
  list->ComboBox1->setCurrentText("PRODUCTNAME");
  list->FindEdit->setText("Coca");
  list->SetForListed(entry::TButtonColumn::PrintLocation, "bar2");
  EXPECT_EQ(Column("PRINTLOCATION", Bid["Coke"]), "bar2");
  EXPECT_EQ(Column("PRINTLOCATION", Bid["Cola float"]), "bar2");
  EXPECT_EQ(Column("PRINTLOCATION", Bid["Pie"]), "");

  // The modifier toggle and the waste mark act on the row under the cursor.
  list->SelectRow(0);
  // The id is kept because the toggles may refresh the list under the cursor.
  const int bid = list->Current()->BID;
  list->ToggleForRow(entry::TButtonColumn::ListPrice);
  EXPECT_EQ(Column("LISTPRICE", bid), "false");
  list->ToggleWasteClick();
  // The waste mark is the word "waste" in the HINT column, and the second click empties it again.
  EXPECT_EQ(Column("HINT", bid), "waste");
  list->ToggleWasteClick();
  EXPECT_EQ(Column("HINT", bid), "");

  // Closing removes the filter.
  list->close();
  EXPECT_TRUE(list->FindEdit->text().isEmpty());
}

// "Drinks" leads to page 90, so the four levels are 90, 91, 92 and 93, and page 94 is the fifth.
// The link from 90 back to 2 forms a loop that must not carry the location to the other buttons of
// page 2.
TEST_F(ButtonListTest, PrintLocationsSpreadDownFourLevelsOfSubPagesOnly) {
  // 2 -> 90 -> 91 -> 92 -> 93 -> 94; 90 also holds a way back to 2.
  const struct {
    int page;
    int sub;
    const char* caption;
  } links[] = {{90, 91, "Cold"}, {90, 2, "<== back"}, {91, 92, "Juice"}, {92, 93, "Apple"}, {93, 94, "Green"}};
  for (const auto& l : links)
    Button({.name = "BitBtn1", .page = l.page, .caption = l.caption, .subPage = l.sub, .subMenu = true});
  Button({.name = "BitBtn1", .page = 94, .caption = "Deep"});
  // Written before Open(), so that the list already holds the location when it is extended.
  ExecSql(Sql(), "update BUTTONS set PRINTLOCATION = 'bar' where BID = ?", {Bid["Drinks"]});
  auto list = Open("2");
  list->ComboBox1->setCurrentText("CAPTION");
  // Narrows the list to the one button whose location is to be spread.
  list->FindEdit->setText("Drinks");
  list->ExtendPrintLocationClick();
  for (int page : {90, 91, 92, 93})
    EXPECT_EQ(Count("PAGE = ? and PRINTLOCATION = 'bar'", {page}), Count("PAGE = ?", {page})) << page;
  EXPECT_EQ(Count("PAGE = 94 and PRINTLOCATION = 'bar'"), 0);
  EXPECT_EQ(Column("PRINTLOCATION", Bid["Pie"]), "");

  list->SetAllPrintLocationsClick("do not print");
  // This covers the whole table, although the filter still says "Drinks". Without coalesce a null
  // location would escape the comparison and not be counted.
  EXPECT_EQ(Count("coalesce(PRINTLOCATION, '') <> 'do not print'"), 0);
  list->SetAllPrintLocationsClick(QString());
  // Passes for a location that is empty or null.
  EXPECT_EQ(Count("PRINTLOCATION <> ''"), 0);
}

// Button names are unique within a page, so the target must be free of the moved button's name. It
// must also hold at least one button, or it counts as not found.
TEST_F(ButtonListTest, MovingAButtonNeedsAPageWithRowsAndNoButtonOfItsName) {
  auto list = Open("2");
  Select(*list, "Pie");
  ASSERT_EQ(list->Current()->Caption, "Pie");
  const struct {
    // No value means that the input box was cancelled, which differs from confirming a blank.
    std::optional<QString> answer;
    QStringList dialogs;  // message texts expected after the page question
    int page;
  } cases[] = {
      {std::nullopt, {}, 2},
      {QString(" "), {"Please enter a page number"}, 2},
      {QString("77"), {"Would you like to move Pie to page 77?", "Page was not found"}, 2},
      {QString("3"), {"Would you like to move Pie to page 3?"}, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer.value_or("(cancel)").toStdString());
    Dialogs->ExpectInput("New Page Number", c.answer);
    // Questions beginning with "Would" are answered Yes; the rest are notices to be confirmed.
    for (const QString& m : c.dialogs) Dialogs->ExpectMessage(m, m.startsWith("Would") ? platform::mrYes : platform::mrOk);
    list->MoveButtonClick();
    EXPECT_EQ(Column("PAGE", Bid["Pie"]), QString::number(c.page));
  }
  // Moving it back onto page 2, where another BitBtn3 now stands, is refused.
  Button({.name = "BitBtn3", .page = 2, .caption = "Pasty"});
  // "Pie" is on page 3 by now, so the list of page 2 no longer contains it.
  list->ViewAllClick();
  Select(*list, "Pie");
  Dialogs->ExpectInput("New Page Number", QString("2"));
  Dialogs->ExpectMessage("Would you like to move Pie to page 2?", platform::mrYes);
  Dialogs->ExpectMessage("Page 2 already has a button BitBtn3");
  list->MoveButtonClick();
  EXPECT_EQ(Column("PAGE", Bid["Pie"]), "3");
}

// The list shows all pages while the sales screen stands on page 2. Both actions must use page 3
// from the row: with the screen's page, BitBtn1 would be "Coke".
TEST_F(ButtonListTest, ClearingAButtonAndItsDiscountOnTheRowsOwnPage) {
  ExecSql(Sql(), "insert into DISCOUNT (DISCOUNTID, PRODUCTID, DISC, CAPTION, PAGE) values (-1, 41, 10, 'Cola float', 3)");
  auto list = Open("");
  Select(*list, "Cola float");
  ASSERT_EQ(list->Current()->Caption, "Cola float");
  Dialogs->ExpectMessage("Remove the discount for Coca Cola from the Cola float button", platform::mrYes);
  list->DeleteDiscountClick();
  QSqlQuery d = ExecSql(Sql(), "select count(*) from DISCOUNT");
  d.next();
  EXPECT_EQ(d.value(0).toInt(), 0);

  // Selected anew before each action, so the test does not depend on where the previous one left
  // the cursor.
  Select(*list, "Cola float");
  Dialogs->ExpectMessage("Clear the Cola float button?", platform::mrNo);
  list->ClearButtonClick();
  EXPECT_EQ(Column("CAPTION", Bid["Cola float"]), "Cola float");
  Select(*list, "Cola float");
  Dialogs->ExpectMessage("Clear the Cola float button?", platform::mrYes);
  list->ClearButtonClick();
  EXPECT_EQ(Column("CAPTION", Bid["Cola float"]), "");
  // Clearing empties the caption and sets the product to 0 but keeps the row; a deleted one would
  // read "(gone)".
  EXPECT_EQ(Column("PRODUCTID", Bid["Cola float"]), "0");
  // The screen stays on its own page.
  EXPECT_EQ(Cash->PageNum, 2);
  EXPECT_EQ(Column("CAPTION", Bid["Coke"]), "Coke");
}

// The boolean argument chooses between the row under the cursor (false) and all listed rows
// (true). Only the second form asks for confirmation here.
TEST_F(ButtonListTest, LocationActionsNeedALocationAndAskBeforeEveryRow) {
  auto list = Open("2");
  // Row 3 is "Pepsi cola", which starts without a price location.
  list->SelectRow(3);
  Dialogs->ExpectMessage("Please select price location first");
  list->PriceAtLocation(false);
  Dialogs->ExpectMessage("Please select location first");
  list->QtyAtLocation(true);
  // A combo box that is not editable ignores setCurrentText() for an unknown entry, so BAR has to
  // be in the list first.
  ASSERT_GE(list->LocBox->findText("BAR"), 0);
  list->LocBox->setCurrentText("BAR");
  list->PriceAtLocation(false);
  EXPECT_EQ(Column("PRICELOCATION", list->Current()->BID), "BAR");
  Dialogs->ExpectMessage("Deduct Qty At Location For ALL Buttons : BAR", platform::mrNo);
  list->QtyAtLocation(true);
  EXPECT_EQ(Count("QTYLOCATION = 'BAR'"), 0);
  Dialogs->ExpectMessage("Deduct Qty At Location For ALL Buttons : BAR", platform::mrYes);
  list->QtyAtLocation(true);
  // Five is the number of rows listed for page 2. "Cola float", "Category" and the hidden button
  // keep their values.
  EXPECT_EQ(Count("QTYLOCATION = 'BAR'"), 5);
  Dialogs->ExpectMessage("Clear Deduct Qty ALL Buttons?", platform::mrYes);
  list->ClearQtyForListed();
  EXPECT_EQ(Count("QTYLOCATION = 'BAR'"), 0);

  list->SetForListed(entry::TButtonColumn::UserAccess, true, true);
  EXPECT_EQ(Count("USERACCESS = true"), 5);
}

TEST_F(ButtonListTest, TheListFitsTheTillAndRebuildsThePageOnlyWhenAsked) {
  QScreen* screen = testsupport::TillScreen(QSize(1024, 768));
  ASSERT_NE(screen, nullptr);
  Cash->setScreen(screen);
  bool shownOnce = false;
  // The lambda stands in for the user while ViewSubButtDetails() has the window open. Its captures
  // by reference are valid because it runs before that call returns.
  Dialogs->ExpectModal("TButtonForm", [&](platform::Form& f) {
    auto& list = static_cast<TButtonForm&>(f);
    list.setScreen(screen);
    list.show();
    QApplication::processEvents();
    // The window opens on the page that the sales screen is showing.
    EXPECT_EQ(list.edtPage->text(), "2");
    EXPECT_EQ(list.Listed().size(), 5);
    EXPECT_TRUE(testsupport::Fits(list));
    testsupport::Screenshot(list, "products-on-buttons");
    list.SelectRow(0);
    // Row 0 is "Coke"; the change is made in the list and has to show up on the sales screen after
    // closing.
    list.ToggleForRow(entry::TButtonColumn::PriceOnButton, true);
    shownOnce = true;
    list.close();
    return platform::mrOk;
  });
  Cash->ViewSubButtDetails();
  // Proves that the window was opened, as the checks inside the lambda would otherwise never have
  // run.
  EXPECT_TRUE(shownOnce);
  // The rebuilt page shows the price on the button.
  EXPECT_EQ(PB(1)->text(), "Coke (R18.00)");
}

}  // namespace
