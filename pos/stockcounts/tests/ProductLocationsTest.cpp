// The product locations dialog on a real store: the names a location may take, a product put at a
// location once, a rename reaching rows, buttons and pending sheets, a count booked as a completed stock
// take of the location, the location prices, the printed list and the dialog at each till display.
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include "pos/core/DBLookupBox.h"
#include "pos/stockcounts/LocationFormU.h"
#include "pos/stockservices/tests/StockFixture.h"
#include "testsupport/LayoutCheck.h"
#include "testsupport/ScriptedDialogs.h"

namespace {

using namespace stocktest;
using stockcounts::StoredLocationName;

// The store starts with Cola and Crisps at BAR, Cola at CELLAR, and buttons and sheets that name
// the bar in different letters and states. A change to BAR can thus be checked for what it must
// reach and for what it must leave.
class ProductLocationsTest : public StockServicesTest {
protected:
  void SetUp() override {
    StockServicesTest::SetUp();
    // The last two figures are cost and selling price, and later checks rest on them. Cola counted
    // from 10 to 7 at BAR is a variance of -3 at a cost of 2.5, hence COSTNEG -7.5; its price of
    // 10 is what a location without a price of its own shows.
    Add({1, "Cola", 10, "2.5", "10"});
    Add({2, "Crisps", 20, "4", "6.5"});
    Add({3, "Water", 30, "1", "3"});
    Place(1, 1, "BAR", 10);
    Place(2, 2, "BAR", 5);
    Place(3, 1, "CELLAR", 2);
    // The start-up's own row: the Main Store is in the list, and never a product's.
    Place(4, -999, "MAIN STORE", 0);
    // The bar is written Bar, BAR and bar across the two buttons, so a rename that compared
    // letters exactly would miss some of them. KITCHEN is the one name here that a rename of BAR
    // must not touch.
    ExecSql(Sql(), "insert into BUTTONS (BID, NAME, PRICELOCATION, QTYLOCATION) values (1, 'Drinks', 'Bar', 'BAR')");
    ExecSql(Sql(), "insert into BUTTONS (BID, NAME, PRICELOCATION, QTYLOCATION) values (2, 'Food', 'KITCHEN', 'bar')");
    Sheet(5, "Bar count", "qtyStockTake", "Pending");
    Sheet(6, "Bar count last week", "qtyStockTake", "Complete");
    // The statement has no where clause: it reaches sheets 5 and 6, the ones stored so far, and
    // sheet 7 gets its own locations after its insert.
    ExecSql(Sql(), "update STOCKTAKES set MOVED_FROM = 'BAR'");
    Sheet(7, "To the bar", "stockMoved", "Pending");
    ExecSql(Sql(), "update STOCKTAKES set MOVED_FROM = 'MAIN STORE', MOVED_TO = 'BAR' where STOCKTAKEID = 7");
    Commit();
  }
  // The row gets price 0 and a cleared flag, so the dialog lists it at the product's base price.
  // The second statement reads GEN_LOCATION_RACKID with a step of 0 and, below 100, lifts it to
  // exactly 100: from 40 it adds 60, at 100 it does nothing. Racks picked by hand must therefore
  // stay at 100 or less to keep clear of generated keys.
  void Place(int rack, int product, const QString& name, double qty) {
    ExecSql(Sql(), "insert into LOCATION (RACKID, TABLEID, LOCATION, QUANTITY, RETAILPRICE, USERETAILPRICE) values "
                   "(?, ?, ?, ?, 0, false)",
            {rack, product, name, qty});
    // New rows take keys above these.
    ExecSql(Sql(), "execute block as declare i bigint; begin if (gen_id(GEN_LOCATION_RACKID, 0) < 100) then "
                   "i = gen_id(GEN_LOCATION_RACKID, 100 - gen_id(GEN_LOCATION_RACKID, 0)); end");
  }
  // The dialog on a product, as its openers leave it.
  std::unique_ptr<TLocationForm> OnProduct(int pid) {
    auto f = std::make_unique<TLocationForm>();
    f->ProductBox->SetKeyValue(pid);
    f->GetLocation(pid);
    return f;
  }
  // The dialog on one location's rows.
  std::unique_ptr<TLocationForm> OnLocation(const QString& name) {
    auto f = std::make_unique<TLocationForm>();
    // findText compares whole names with case and gives -1 when none matches, which leaves the box
    // without a choice. Callers therefore pass the stored spelling, BAR and not Bar.
    f->LocBox->setCurrentIndex(f->LocBox->findText(name));
    f->LocationGoClick();
    return f;
  }
  // Gives one string per row with the cells joined by a blank. A null and an empty text both come
  // out as nothing, so an added row without a quantity reads "CELLAR " with the trailing blank,
  // and booleans read true or false.
  QStringList Texts(const QString& sql, const QVariantList& params = {}) {
    QStringList out;
    for (const QVariantList& r : Rows(sql, params)) {
      QStringList cells;
      for (const QVariant& v : r) cells << v.toString();
      out << cells.join(' ');
    }
    return out;
  }
  QStringList Places(int product) {
    return Texts("select LOCATION, QUANTITY from LOCATION where TABLEID = ? order by LOCATION", {product});
  }
  void Current(TLocationForm& f, int row) { f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(row, 0)); }
  // A click runs through its questions before the next line of a test is reached, so the answers
  // have to be queued ahead of the click that needs them.
  testsupport::ScopedDialogs Dialogs;
};

TEST_F(ProductLocationsTest, ANewLocationIsStoredInCapitalsOnceAndNeverUnderAReservedName) {
  EXPECT_EQ(StoredLocationName("  Back room  "), "BACK ROOM");
  // The name is cut to 20 characters: THE LONG SHELF BEHIN is exactly 20, and the rest is lost.
  // Outer blanks go before the cut, so they use up none of the 20.
  EXPECT_EQ(StoredLocationName("The long shelf behind the counter"), "THE LONG SHELF BEHIN");
  auto f = OnProduct(2);
  for (const QString& reserved : QStringList{"Main Store", " main STORE ", "Vosk", "VOSK  "}) {
    SCOPED_TRACE(reserved.toStdString());
    f->AddLocationEdit->setText(reserved);
    // The reserved names are matched without regard to case or outer blanks, yet the message
    // quotes the typed spelling, trimmed: " main STORE " is refused as main STORE.
    Dialogs->ExpectMessage(reserved.trimmed() + " is a reserved name and can not be used.");
    f->AddButtonClick();
  }
  // The Main Store chosen in the list is refused as well.
  f->AddLocationEdit->clear();
  f->LocBox->setCurrentIndex(f->LocBox->findText("MAIN STORE"));
  Dialogs->ExpectMessage("Main Store is a reserved name and can not be used.");
  f->AddButtonClick();
  f->LocBox->setCurrentIndex(-1);

  // A new name, typed in mixed case and too long, asked once and stored cut and in capitals.
  f->AddLocationEdit->setText("  Back room by the fridges ");
  // The question shows the trimmed name in full, 24 characters in mixed case; the cut to 20 and
  // the capitals show only in the stored row.
  Dialogs->ExpectMessage("Add Crisps to the location Back room by the fridges", platform::mrNo);
  f->AddButtonClick();
  EXPECT_EQ(Places(2), QStringList{"BAR 5"});
  Dialogs->ExpectMessage("Add Crisps to the location Back room by the fridges", platform::mrYes);
  f->AddButtonClick();
  EXPECT_EQ(Places(2), (QStringList{"BACK ROOM BY THE FRI ", "BAR 5"}));
  EXPECT_EQ(f->ChosenLocation(), "BACK ROOM BY THE FRI");
  EXPECT_TRUE(f->AddLocationEdit->text().isEmpty());
  EXPECT_EQ(f->Rows.RecordCount(), 2);

  // A location it holds already, typed in small letters: nothing asked, nothing added.
  f->AddLocationEdit->setText("bar");
  f->AddButtonClick();
  // Another product's location, typed in small letters: that location is chosen and offered.
  f->AddLocationEdit->setText("cellar");
  // For a name that exists already the question uses the stored spelling, CELLAR, where a new name
  // is shown as typed.
  Dialogs->ExpectMessage("Add Crisps to the location CELLAR", platform::mrYes);
  f->AddButtonClick();
  EXPECT_EQ(Places(2), (QStringList{"BACK ROOM BY THE FRI ", "BAR 5", "CELLAR "}));
  // Nothing typed: the listed location for the chosen product; none chosen says so.
  f->AddLocationEdit->clear();
  f->LocBox->setCurrentIndex(f->LocBox->findText("BAR"));
  f->AddButtonClick();
  f->ProductBox->Clear();
  Dialogs->ExpectMessage("Select a Product and a Location!");
  f->AddButtonClick();
  f->AddLocationEdit->setText("Shelf 9");
  Dialogs->ExpectMessage("Select a Product and a Location!");
  f->AddButtonClick();
  EXPECT_EQ(Count("select count(*) from LOCATION where TABLEID = 2"), 3);
  // A refused add must not leave a row without a product. The start-up's row, stored under -999,
  // is the one allowed below 1.
  EXPECT_EQ(Count("select count(*) from LOCATION where TABLEID < 1 and LOCATION <> 'MAIN STORE'"), 0);
}

TEST_F(ProductLocationsTest, ARenameReachesEveryRowButtonAndPendingSheetOfTheLocation) {
  auto f = OnLocation("BAR");
  Dialogs->ExpectMessage("Select a location to edit");
  f->LocBox->setCurrentIndex(-1);
  f->EditButtonClick();
  f->LocBox->setCurrentIndex(f->LocBox->findText("MAIN STORE"));
  Dialogs->ExpectMessage("Main Store is a reserved name and can not be used.");
  f->EditButtonClick();
  f->LocBox->setCurrentIndex(f->LocBox->findText("BAR"));
  // Its own name in other letters changes nothing; Main Store and Cancel neither.
  for (const std::optional<QString>& answer : std::initializer_list<std::optional<QString>>{"Bar", std::nullopt, " main store"}) {
    Dialogs->ExpectInput("Enter new name", answer);
    // An empty optional compares unequal to a text, so the message is expected for the reserved
    // name but not for Cancel.
    if (answer == QString(" main store")) Dialogs->ExpectMessage("Main Store is a reserved name and can not be used.");
    f->EditButtonClick();
  }
  EXPECT_EQ(Count("select count(*) from LOCATION where LOCATION = 'BAR'"), 2);

  Dialogs->ExpectInput("Enter new name", QString("Terrace bar and grill room"));
  f->EditButtonClick();
  const QString renamed = "TERRACE BAR AND GRIL";
  EXPECT_EQ(Count("select count(*) from LOCATION where LOCATION = ?", {renamed}), 2);
  EXPECT_EQ(Count("select count(*) from LOCATION where upper(LOCATION) = 'BAR'"), 0);
  EXPECT_EQ(Texts("select PRICELOCATION, QTYLOCATION from BUTTONS order by BID"),
            (QStringList{renamed + " " + renamed, "KITCHEN " + renamed}));
  // Pending sheets follow; a posted one keeps the name it was posted under.
  EXPECT_EQ(Texts("select STOCKTAKEID, MOVED_FROM, coalesce(MOVED_TO, '') from STOCKTAKES order by 1"),
            (QStringList{"5 " + renamed + " ", "6 BAR ", "7 MAIN STORE " + renamed}));
  EXPECT_EQ(f->ChosenLocation(), renamed);
  EXPECT_EQ(f->Rows.RecordCount(), 2) << "the location's rows are listed under the new name";
}

TEST_F(ProductLocationsTest, ACountIsBookedOnACompletedStockTakeOfTheLocation) {
  auto f = OnProduct(1);
  ASSERT_EQ(f->Rows.RecordCount(), 2);  // BAR, CELLAR
  Current(*f, 0);
  // The questions, each refusing what it cannot take.
  Dialogs->ExpectInput("Qty adjustment reason", std::nullopt);
  f->SetQtyButtonClick();
  // A reason of blanks counts as none and ends the command before the quantity is asked, which is
  // why no second input is queued here.
  Dialogs->ExpectInput("Qty adjustment reason", QString("  "));
  Dialogs->ExpectMessage("Please enter a reason");
  f->SetQtyButtonClick();
  Dialogs->ExpectInput("Qty adjustment reason", QString("Shelf count"));
  Dialogs->ExpectInput("Set Counted QTY", QString("seven"));
  Dialogs->ExpectMessage("Only enter numbers");
  f->SetQtyButtonClick();
  EXPECT_EQ(Count("select count(*) from TRACKQTYUPDATE"), 0);

  Dialogs->ExpectInput("Qty adjustment reason", QString("Shelf count"));
  Dialogs->ExpectInput("Set Counted QTY", QString("7"));
  f->SetQtyButtonClick();
  const auto& shown = Dialogs->ShownDialogs();
  EXPECT_EQ(shown.back().value, "10") << "the count is offered the row's quantity";
  EXPECT_EQ(Places(1), (QStringList{"BAR 7", "CELLAR 2"}));
  EXPECT_DOUBLE_EQ(Qty(1), 10) << "the Main Store is not counted here";
  EXPECT_EQ(Scalar("select QUANTITYADDED from LOCATION where RACKID = 1").toDouble(), -3);
  // The booking in one row: the count 7 in QTY and QTYT, 10 before it, a variance of 7 - 10 = -3
  // and its cost, -3 x 2.5 = -7.5. The sheet is Complete at once, with the location and the time
  // in its name.
  EXPECT_EQ(Texts("select S.STOCKTAKE, S.STOCKTAKE_TYPE, S.PROCESS_STATUS, S.MOVED_FROM, T.QTY, T.QTYT, T.QTYOLD, "
                  "T.QTYVAR, cast(T.COSTNEG as double precision), T.NOTES from STOCKTAKES S join TRACKQTYUPDATE T on "
                  "T.STOCKTAKEID = S.STOCKTAKEID"),
            QStringList{"BAR stock adjustments 20 Mar 2026 10:30:00 qtyStockTake Complete BAR 7 7 10 -3 -7.5 Shelf count"});
  // The grid shows the row as it is now.
  EXPECT_EQ(f->Rows.Value(0, f->Rows.FieldIndex("QUANTITY")).toDouble(), 7);
}

TEST_F(ProductLocationsTest, SeveralSelectedRowsAreSetAlikeAndTheAllLocationsViewRefusesThem) {
  Place(10, 3, "BAR", 1);
  Commit();
  auto f = OnLocation("BAR");
  ASSERT_EQ(f->Rows.RecordCount(), 3);
  f->DBGrid1->SelectBookmark(f->Rows.VisibleBookmarks()[0]);
  f->DBGrid1->SelectBookmark(f->Rows.VisibleBookmarks()[2]);
  // NoUpdate moves the current row to Crisps and leaves the selection alone; setting the index
  // through the grid would change the selection too.
  f->DBGrid1->selectionModel()->setCurrentIndex(f->DBGrid1->model()->index(1, 0), QItemSelectionModel::NoUpdate);
  Dialogs->ExpectMessage("Qty adjustment will apply to all the selected items?", platform::mrNo);
  f->SetQtyButtonClick();
  Dialogs->ExpectMessage("Qty adjustment will apply to all the selected items?", platform::mrYes);
  Dialogs->ExpectInput("Qty adjustment reason", QString("Weekly"));
  Dialogs->ExpectInput("Set Counted QTY", QString("4"));
  f->SetQtyButtonClick();
  // Cola 10 and Water 1 (the selected rows) both become 4; Crisps, the current row, only named the sheet.
  EXPECT_EQ(Texts("select TABLEID, QUANTITY from LOCATION where LOCATION = 'BAR' order by TABLEID"),
            (QStringList{"1 4", "2 5", "3 4"}));
  // The same count gives each selected row its own variance, 4 - 10 = -6 and 4 - 1 = 3; Crisps
  // gets no line.
  EXPECT_EQ(Texts("select PRODUCTID, QTYOLD, QTYVAR from TRACKQTYUPDATE order by TRACKQTYID"),
            (QStringList{"1 10 -6", "3 1 3"}));
  EXPECT_EQ(Count("select count(*) from STOCKTAKES where STOCKTAKE starting with 'BAR stock adjustments'"), 1);

  // The rows now come from several locations, while a count is booked to one. The selection is
  // therefore refused after the first question, and the two lines from before remain the only
  // ones.
  f->ViewAllButtonClick();
  EXPECT_EQ(f->RInt, 1);
  f->DBGrid1->SelectBookmark(f->Rows.VisibleBookmarks()[0]);
  f->DBGrid1->SelectBookmark(f->Rows.VisibleBookmarks()[1]);
  Dialogs->ExpectMessage("Qty adjustment will apply to all the selected items?", platform::mrYes);
  Dialogs->ExpectMessage("Please select 1 location at a time");
  f->SetQtyButtonClick();
  EXPECT_EQ(Count("select count(*) from TRACKQTYUPDATE"), 2);
}

TEST_F(ProductLocationsTest, LocationPricesAreSetFlaggedAndResetToTheBasePrice) {
  auto f = OnLocation("BAR");
  Current(*f, 0);  // Cola, shown at its base price
  EXPECT_EQ(f->Rows.Value(0, f->Rows.FieldIndex("RETAILPRICE")).toDouble(), 10);
  Dialogs->ExpectInput("Set Retail Price", QString("a lot"));
  Dialogs->ExpectMessage("Only currency values");
  f->SetPriceButtonClick();
  Dialogs->ExpectInput("Set Retail Price", QString("12.5"));
  f->SetPriceButtonClick();
  // The offered price is the shown one with two decimals; it is still the base price, since the
  // refused text stored nothing.
  EXPECT_EQ(Dialogs->ShownDialogs()[Dialogs->ShownDialogs().size() - 1].value, "10.00");
  // Setting a price raises the flag too: the row started at 0 and false.
  EXPECT_EQ(Texts("select cast(RETAILPRICE as double precision), USERETAILPRICE from LOCATION where RACKID = 1"), QStringList{"12.5 true"});
  EXPECT_EQ(f->Rows.Value(0, f->Rows.FieldIndex("RETAILPRICE")).toDouble(), 12.5);
  // The button flips the flag and keeps the price: true to false here, back to true with the next
  // click.
  f->SetPriceFlagButtonClick();
  EXPECT_FALSE(Scalar("select USERETAILPRICE from LOCATION where RACKID = 1").toBool());
  f->SetPriceFlagButtonClick();
  // The base price again: the flag stays and the shown price falls back.
  f->SetToBasePrice1Click();
  EXPECT_EQ(Texts("select cast(RETAILPRICE as double precision), USERETAILPRICE from LOCATION where RACKID = 1"), QStringList{"0 true"});
  EXPECT_EQ(f->Rows.Value(0, f->Rows.FieldIndex("RETAILPRICE")).toDouble(), 10);

  // Every listed row at once, after a question.
  ExecSql(Sql(), "update LOCATION set RETAILPRICE = 9");
  Commit();
  Dialogs->ExpectMessage("Update all the displayed items use location price flag?", platform::mrYes);
  f->SetUseLocationPriceAll(true);
  Dialogs->ExpectMessage("Base price will be set for all the displayed items?", platform::mrNo);
  f->ResetBasePrice1Click();
  // The flags were raised after Yes, and No kept the prices at 9. CELLAR is not among the listed
  // rows, so its flag stays false; TABLEID > 0 leaves out the start-up's row.
  EXPECT_EQ(Texts("select LOCATION, cast(RETAILPRICE as double precision), USERETAILPRICE from LOCATION where TABLEID > 0 order by RACKID"),
            (QStringList{"BAR 9 true", "BAR 9 true", "CELLAR 9 false"}));
  Dialogs->ExpectMessage("Base price will be set for all the displayed items?", platform::mrYes);
  f->ResetBasePrice1Click();
  Dialogs->ExpectMessage("Update all the displayed items use location price flag?", platform::mrYes);
  f->SetUseLocationPriceAll(false);
  EXPECT_EQ(Texts("select LOCATION, cast(RETAILPRICE as double precision), USERETAILPRICE from LOCATION where TABLEID > 0 order by RACKID"),
            (QStringList{"BAR 0 false", "BAR 0 false", "CELLAR 9 false"}));
}

TEST_F(ProductLocationsTest, ThePrintedListAndTheDialogAtEveryDisplay) {
  // USERETAILPRICE stays false on this row, and the list still prints its price: a price other
  // than 0 is shown even with the flag down.
  ExecSql(Sql(), "update LOCATION set RETAILPRICE = 11.257, QUANTITYADDED = -3, LASTUPDATED = '2026-03-19 08:15:00' "
                 "where RACKID = 1");
  Commit();
  auto f = OnProduct(1);
  const QString text = stockcounts::StockPerLocationReport(f->Rows).Text();
  // 11.257 is rounded to 11.26, and the CELLAR row, with a price of 0, prints Cola's 10.00; the
  // stored time comes out with the day first and without seconds.
  for (const char* part : {"Stock per location", "Location", "Item Name", "Retail Price", "Qty Added", "Last updated",
                           "In Stock", "BAR", "Cola", "11.26", "-3", "19/03/2026 08:15", "CELLAR", "10.00"})
    EXPECT_TRUE(text.contains(part)) << part;
  testsupport::ShowOnEveryDisplay(*f, QSize(960, 600), "product-locations");
}

}  // namespace
