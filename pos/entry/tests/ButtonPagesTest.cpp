// The sales screen's touch button pages on a store database: rows made with their defaults, page numbers,
// the category toggle, button faces, pictures, the top-sellers list and page, with a real sale behind a
// press.
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QTabWidget>

#include "platform/Clock.h"
#include "pos/entry/ButtonPages.h"
#include "pos/entry/ButtonPagesHooks.h"
#include "pos/entry/tests/EntryFixture.h"
#include "pos/sales/SelectU.h"

namespace {

using namespace entrytest;

// A BUTTONS row with the columns a page build reads; null texts stay null.
struct RFace {
  QString name;
  int page = 1;
  QString caption{};
  int pid = 0;
  // Held as a QVariant so that a row can store null as well as a text: `QVariant()` leaves the
  // column null, which BitBtn4 in the faces test relies on. BOLD works the same way.
  QVariant visible = QString("true");
  QVariant bold = QString("true");
  int size = 10;
  qint64 color = 16711680;
  // Colours are kept in 64 bits because this value is above the signed 32-bit limit of 2147483647.
  // Face folds it to the column's signed range, where 4278190095 becomes 4278190095 - 4294967296 =
  // -16777201, and the checks fold it back through quint32.
  qint64 bcolor = 4278190095;
  QString image{};
  bool priceOnButton = false;
  QString priceLocation{};
  int bid = 0;  // 0: from the generator
};

// One sold line: a product in a sale of `comment` stamped `at`.
struct RSold {
  int pid;
  QString name;
  double qty;
  const char* total;
  const char* cost;
  // Decides how the top-sellers list treats the sale: "closed" counts, "credit" takes its money
  // off again, and "open" is left out.
  QString comment = "closed";
  int daysAgo = 1;
  // Picks the table set: true writes to OPENTABEL, PRODUCTSSOLD and SOLDLINKS, false to their TEMP
  // counterparts. The list has to add up both.
  bool permanent = false;
};

// Fixture for the page tests: the till of EntryTest with the button page hooks installed and the
// clock held still. The helpers write BUTTONS and sales rows straight to the database, so a test
// controls what the form reads when it builds a page or fills the top sellers.
class ButtonPagesTest : public EntryTest {
protected:
  void SetUp() override {
    EntryTest::SetUp();
    InstallButtonPages();
    // Sold stamps its sales relative to this moment and the top-sellers window is worked out from
    // it, so the month tests give the same result on whatever day they run.
    platform::Clock::SetFixed(QDateTime(QDate(2026, 3, 20), QTime(15, 0)));
  }
  void TearDown() override {
    // The clock and the hooks are static and outlive the fixture, so they are put back here. The
    // base TearDown clears only the TEntryHooks members, which is why these three hooks are
    // cleared separately before it runs.
    platform::Clock::Reset();
    TCashFormHooks::MoveButtonPage = nullptr;
    TCashFormHooks::SaveButtonPositions = nullptr;
    SelectLinks.ShowUpsell = nullptr;
    EntryTest::TearDown();
  }

  // Stores one button row as given and returns its BID, or -1 if no row came back. Position and
  // size are fixed at left 2, top 1, 120 by 60, so faces on one page overlap; the tests look at
  // their state and not at the layout.
  int Face(const RFace& f) {
    QSqlQuery q = ExecSql(Sql(),
                          "insert into BUTTONS (BID, NAME, PAGE, CAPTION, PRODUCTID, VISIBLE, BOLD, SIZE, COLOR, BCOLOR, "
                          "IMAGEPATH, PRICEONBUTTON, PRICELOCATION, LISTPRICE, SUBMENU, TOP, \"LEFT\", WIDTH, HEIGHT) "
                          "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, true, false, 1, 2, 120, 60) returning BID",
                          {f.bid ? f.bid : -1, f.name, f.page, f.caption, f.pid, f.visible, f.bold, f.size,
                           qint32(quint32(f.color)), qint32(quint32(f.bcolor)), f.image, f.priceOnButton,
                           f.priceLocation});
    return q.next() ? q.value(0).toInt() : -1;
  }
  void Sold(const QList<RSold>& lines) {
    // One number serves as the key of the header, the sold product and the link of a line.
    // Numbering starts again at 5001 on each call, so a test that calls Sold twice must empty the
    // tables in between.
    int id = 5000;
    for (const RSold& l : lines) {
      ++id;
      const QString headers = l.permanent ? "OPENTABEL" : "OPENTABLETEMP";
      const QString sold = l.permanent ? "PRODUCTSSOLD" : "PRODUCTSSOLDTEMP";
      const QString links = l.permanent ? "SOLDLINKS" : "SOLDLINKSTEMP";
      // With the clock at 20 March 2026 15:00, daysAgo 1 gives 19 March 15:00, daysAgo 40 gives 8
      // February, and daysAgo 0 gives exactly the current moment.
      const QDateTime at = platform::Clock::Now().addDays(-l.daysAgo);
      ExecSql(Sql(), "insert into " + headers +
                         " (OPENTABLEID, INVDATESTAMP, OPENTABLEDATE, COMMENT, TOTAL) values (?, ?, ?, ?, ?)",
              {id, at, at.date(), l.comment, l.total});
      ExecSql(Sql(), "insert into " + sold + " (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, CATEGORIE) values (?, ?, ?, 'FOOD')",
              {id, l.pid, l.name});
      ExecSql(Sql(), "insert into " + links +
                         " (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, TOTAL, COST) values (?, ?, ?, ?, ?, ?)",
              {id, id, id, l.qty, l.total, l.cost});
    }
  }
  // The condition is pasted into the statement as it stands, with any values bound through
  // `params`. It reads on the till's own connection, so it also sees rows that are not committed
  // yet.
  int Count(const QString& where, const QVariantList& params = {}) {
    QSqlQuery q = ExecSql(Sql(), "select count(*) from BUTTONS where " + where, params);
    q.next();
    return q.value(0).toInt();
  }
  // Asks isHidden and not isVisible: a button on a tab that is not in front is not visible in Qt's
  // sense, yet it has not been hidden itself. Only a button's own hidden state matters here.
  QList<TAdvGlowButton*> Shown(const QList<TAdvGlowButton*>& buttons) {
    QList<TAdvGlowButton*> shown;
    for (TAdvGlowButton* b : buttons)
      if (!b->isHidden()) shown << b;
    return shown;
  }
  // Runs the top-sellers fill and waits for its end.
  void Fill() {
    // The fill reads on a connection of its own: it sees what is committed.
    Db->MainTransaction.Commit();
    bool done = false;
    // Set before the timer slot is called, so the end of the fill cannot be missed. The lambda
    // writes to a local of this method, so it is taken off again once the wait is over.
    Cash->OnTopSellersDone = [&] { done = true; };
    Cash->tmRefreshTop10Timer();
    // The wait keeps the event loop turning, which lets a fill that finishes later deliver its
    // callback; a plain sleep would block it.
    QTRY_VERIFY_WITH_TIMEOUT(done, 10000);
    Cash->OnTopSellersDone = nullptr;
  }
};

TEST_F(ButtonPagesTest, NewPagesGetTheirDefaultRowsAndOnlyTheFirstButtonShows) {
  Cash->PageNum = 5;
  int page = 5;
  ASSERT_TRUE(Cash->StartPage(page, nullptr));
  Cash->AddsetupButtons();

  // The product bounds fit a grid of five columns with steps of 120 and 60: button 12 is column 1,
  // row 2, so left 2 + 120 = 122 and top 1 + 2 * 60 = 121. The category bounds fit three columns
  // with steps of 200 and 81: button 33 is column 2, row 10, so left 1 + 400 = 401 and top 1 + 810
  // = 811.
  const struct {
    const char* name;
    int page;
    const char* caption;
    const char* visible;
    int size;
    qint64 color;
    qint64 bcolor;  // 0: not set
    QRect bounds;  // left, top, width, height
  } rows[] = {
      {"BitBtn1", 5, "Click to edit", "true", 10, 16711680, 4278190095, {2, 1, 120, 60}},
      {"BitBtn2", 5, "P5 Pro2", "false", 10, 16711680, 4278190095, {122, 1, 120, 60}},
      {"BitBtn12", 5, "P5 Pro12", "false", 10, 16711680, 4278190095, {122, 121, 120, 60}},
      {"BitBtn65", 5, "P5 Pro65", "false", 10, 16711680, 4278190095, {482, 721, 120, 60}},
      {"Select1", 1, "Category1", "true", 18, 16711680, 4278190095, {1, 1, 200, 80}},
      {"Select33", 1, "Category33", "false", 18, 16711680, 4278190095, {401, 811, 200, 80}},
      {"BCButton", 0, "Scan Barcodes [6]", "true", 14, 8388608, 0, {0, 0, 0, 0}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    QSqlQuery q = ExecSql(Sql(),
                          "select CAPTION, VISIBLE, SIZE, BOLD, COLOR, BCOLOR, \"LEFT\", TOP, WIDTH, HEIGHT, PRODUCTID, "
                          "LISTPRICE, SUBMENU, MARGIN, ALIGNMENT from BUTTONS where NAME = ? and PAGE = ?",
                          {r.name, r.page});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), r.caption);
    EXPECT_EQ(q.value(1).toString(), r.visible);
    EXPECT_EQ(q.value(2).toInt(), r.size);
    EXPECT_EQ(q.value(3).toString(), "true");
    EXPECT_EQ(qint64(quint32(q.value(4).toInt())), r.color);
    if (r.bcolor == 0) {
      EXPECT_TRUE(q.value(5).isNull());
    } else {
      EXPECT_EQ(qint64(quint32(q.value(5).toInt())), r.bcolor);
    }
    // toInt gives 0 for a null column, so BCButton's zero bounds pass whether the columns are null
    // or 0. The same holds for PRODUCTID below, and a null SUBMENU reads as false.
    EXPECT_EQ(QRect(q.value(6).toInt(), q.value(7).toInt(), q.value(8).toInt(), q.value(9).toInt()), r.bounds);
    EXPECT_EQ(q.value(10).toInt(), 0);
    EXPECT_TRUE(q.value(11).toBool());
    EXPECT_FALSE(q.value(12).toBool());
    // BCButton is the one row here on page 0, and its margin and alignment are left unchecked.
    if (r.page != 0) {
      EXPECT_EQ(q.value(13).toInt(), 2);
      EXPECT_EQ(q.value(14).toInt(), 2);
    }
  }
  EXPECT_EQ(Count("PAGE = 5 and NAME starting with 'BitBtn'"), 65);
  EXPECT_EQ(Count("PAGE = 1 and NAME starting with 'Select'"), 33);

  // Only button 1 of each page shows, and it is the selected button after the product build.
  EXPECT_EQ(Shown(Cash->ProductButtons), QList<TAdvGlowButton*>{Cash->ProductButtons[0]});
  EXPECT_EQ(Shown(Cash->SelectButtons), QList<TAdvGlowButton*>{Cash->SelectButtons[0]});
  EXPECT_TRUE(Cash->BCButton->isEnabled());
  // The category build recorded the page that was showing and stands on page 1.
  EXPECT_EQ(Cash->fLastPageNum, (QList<int>{1, 5}));
  EXPECT_EQ(Cash->PageNum, 1);

  // Showing the pages again makes no further rows.
  page = 5;
  Cash->StartPage(page, nullptr);
  Cash->AddsetupButtons();
  EXPECT_EQ(Count("PAGE = 5"), 65);
  EXPECT_EQ(Count("NAME = 'BCButton'"), 1);
}

TEST_F(ButtonPagesTest, CategoryPressShowsThePageOfItsNumberAndMenu) {
  // Menu 1 opens the page with the button's own number, and menu 2 adds 40 to it: button 5 gives
  // 45 and button 33 gives 73. With 33 buttons to a menu the two ranges do not overlap.
  const struct {
    int selectPage;
    int button;
    int page;
  } cases[] = {{1, 5, 5}, {2, 5, 45}, {2, 33, 73}, {1, 12, 12}};
  for (const auto& c : cases) {
    SCOPED_TRACE(QString("menu %1 button %2").arg(c.selectPage).arg(c.button).toStdString());
    Cash->SelectPage = c.selectPage;
    Cash->PageControl->setCurrentWidget(Cash->TabSheet2);
    Cash->AddsetupButtons();
    // Set after AddsetupButtons, because that call records a page in this list itself. The press
    // must then drop the last entry, 7, and leave 1.
    Cash->fLastPageNum = {1, 7};
    Cash->EditButtonExecute(Cash->SelectButtons[c.button - 1]);
    EXPECT_EQ(Cash->PageNum, c.page);
    EXPECT_EQ(Cash->fLastPageNum, QList<int>{1});
    EXPECT_EQ(Cash->PageControl->currentWidget(), Cash->TabSheet1);
    // No rows existed for this page before the press, so finding 65 shows that the press also made
    // the page's default rows.
    EXPECT_EQ(Count("PAGE = ? and NAME starting with 'BitBtn'", {c.page}), 65);
    EXPECT_EQ(Cash->ProductButtons[0]->text(), "Click to edit");
  }
}

TEST_F(ButtonPagesTest, NavigationCaptionOnACategoryTogglesTheMenu) {
  // The match has to ignore case and accept a price added after the text, as in "(R 0.00)". Both
  // the next and the back wording must toggle.
  for (const char* caption : {"next ==>", "NEXT ==>", "Next ==> (R 0.00)", "<== Back"}) {
    SCOPED_TRACE(caption);
    Cash->SelectPage = 1;
    Cash->PageControl->setCurrentWidget(Cash->TabSheet2);
    // This first build creates the Select rows, so that the update has a Select3 to change. The
    // second build then loads the new caption into the button before it is pressed.
    Cash->AddsetupButtons();
    ExecSql(Sql(), "update BUTTONS set CAPTION = ? where NAME = 'Select3' and PAGE = 1", {QString(caption)});
    Cash->AddsetupButtons();
    Cash->EditButtonExecute(Cash->SelectButtons[2]);
    EXPECT_EQ(Cash->SelectPage, 2);
    EXPECT_EQ(Cash->PageControl->tabText(Cash->PageControl->indexOf(Cash->TabSheet2)), "Menu <2>");
    EXPECT_EQ(Cash->PageControl->currentWidget(), Cash->TabSheet2);
    EXPECT_EQ(Count("PAGE = 2 and NAME starting with 'Select'"), 33);
    // Page 2's own third button toggles back.
    ExecSql(Sql(), "update BUTTONS set CAPTION = '<== back' where NAME = 'Select3' and PAGE = 2");
    Cash->AddsetupButtons();
    Cash->EditButtonExecute(Cash->SelectButtons[2]);
    EXPECT_EQ(Cash->SelectPage, 1);
    EXPECT_EQ(Cash->PageControl->tabText(Cash->PageControl->indexOf(Cash->TabSheet2)), "Menu <1>");
  }
}

TEST_F(ButtonPagesTest, ButtonFacesFollowTheirStoredTexts) {
  QDir().mkpath(TCashForm::ButtonImagesFolder());
  const QString inside = TCashForm::ButtonImagesFolder() + "/cola.png";
  const QString outside = Home.Path("") + "/cola.png";
  QImage picture(16, 16, QImage::Format_RGB32);
  picture.fill(Qt::red);
  // The same picture is saved in both places, so when the outside one is not shown the reason is
  // where it lies and not a missing file.
  ASSERT_TRUE(picture.save(inside));
  ASSERT_TRUE(picture.save(outside));

  // The two text columns are read differently. Only the text "false" hides a button, so "False",
  // an empty text and null all show it; only the exact text "true" makes it bold, so "True" and
  // null do not. A picture needs a path that lies inside the images folder once ".." is resolved,
  // and a file that exists.
  const struct {
    RFace face;
    bool shown;
    bool bold;
    bool picture;
  } cases[] = {
      {{.name = "BitBtn1", .visible = QString("true")}, true, true, false},
      {{.name = "BitBtn2", .visible = QString("False"), .bold = QString("True")}, true, false, false},
      {{.name = "BitBtn3", .visible = QString("")}, true, true, false},
      {{.name = "BitBtn4", .visible = QVariant(), .bold = QVariant()}, true, false, false},
      {{.name = "BitBtn5", .visible = QString("false")}, false, true, false},
      {{.name = "BitBtn6", .image = inside}, true, true, true},
      {{.name = "BitBtn7", .image = outside}, true, true, false},
      {{.name = "BitBtn8", .image = TCashForm::ButtonImagesFolder() + "/../cola.png"}, true, true, false},
      {{.name = "BitBtn9", .image = TCashForm::ButtonImagesFolder() + "/missing.png"}, true, true, false},
  };
  for (const auto& c : cases) {
    RFace f = c.face;
    f.page = 9;
    f.caption = f.name;
    Face(f);
  }
  // In blue-green-red order the lowest byte is red, so 255 is pure red, and 0x00FF00 is green in
  // either order.
  Face({.name = "BitBtn10", .page = 9, .caption = "Red on green", .size = 14, .color = 255, .bcolor = 0x00FF00});
  int page = 9;
  Cash->StartPage(page, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.face.name.toStdString());
    TAdvGlowButton* b = Cash->findChild<TAdvGlowButton*>(c.face.name);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(!b->isHidden(), c.shown);
    EXPECT_EQ(b->font().bold(), c.bold);
    EXPECT_EQ(!b->PictureRect().isEmpty(), c.picture);
  }
  TAdvGlowButton* colours = Cash->ProductButtons[9];
  EXPECT_EQ(colours->font().pointSize(), 14);
  EXPECT_EQ(colours->FontColor(), QColor(255, 0, 0));  // Windows colours are blue-green-red
  EXPECT_EQ(colours->Appearance().ColorMirror, QColor(0, 255, 0));
  EXPECT_EQ(colours->geometry(), QRect(2, 1, 120, 60));
  // The selected button is the visible one with the highest number.
  EXPECT_EQ(Cash->gSelectedButton, colours);
}

TEST_F(ButtonPagesTest, APictureFromOutsideTheImagesFolderIsRefused) {
  QDir().mkpath(TCashForm::ButtonImagesFolder());
  Face({.name = "BitBtn1", .page = 3, .caption = "Cola"});
  // The page number and ButtonName together tell SetButtonImage which row to change.
  Cash->PageNum = 3;
  Cash->ButtonName = "BitBtn1";
  const QString folder = TCashForm::ButtonImagesFolder();
  // Subfolders are accepted. The "/../" path and the "-other" folder both begin with the folder's
  // text, so a plain prefix comparison would let them through.
  const struct {
    QString path;
    bool stored;
  } cases[] = {
      {folder + "/cola.png", true},
      {folder + "/drinks/cola.png", true},
      {"/etc/passwd", false},
      {folder + "/../files/setup.ini", false},
      {folder + "-other/cola.png", false},
      {"", true},  // removing the picture
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    // Every pass starts from a known text, so a refused path can be told from a stored one: after
    // a refusal "before" must still be there.
    ExecSql(Sql(), "update BUTTONS set IMAGEPATH = 'before' where NAME = 'BitBtn1' and PAGE = 3");
    if (!c.stored) Dialogs->ExpectMessage("A button picture must be in the folder");
    EXPECT_EQ(Cash->SetButtonImage(c.path, true), c.stored);
    QSqlQuery q = ExecSql(Sql(), "select IMAGEPATH from BUTTONS where NAME = 'BitBtn1' and PAGE = 3");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), c.stored ? c.path : QString("before"));
  }
}

TEST_F(ButtonPagesTest, APressSellsTheProductWithThePriceOnItsCaption) {
  Product({.id = 300, .name = "Cola", .retail = "10.0000"});
  ExecSql(Sql(), "insert into LOCATION (RACKID, TABLEID, LOCATION, RETAILPRICE, USERETAILPRICE) values (-1, 300, 'BAR', 12.5, true)");
  Face({.name = "BitBtn1", .page = 3, .caption = "Cola", .pid = 300, .priceOnButton = true, .priceLocation = "BAR"});
  Face({.name = "BitBtn2", .page = 3, .caption = "Cola at home", .pid = 300, .priceOnButton = true,
        .priceLocation = "NOWHERE"});
  Cash->PageNum = 3;
  int page = 3;
  Cash->StartPage(page, nullptr);
  // The BAR price of 12.5 replaces the product's own 10.0000, and the R is the currency symbol set
  // by the fixture. The second button names a location without a row, so its caption stays without
  // a price.
  EXPECT_EQ(Cash->ProductButtons[0]->text(), "Cola (R12.50)");
  EXPECT_EQ(Cash->ProductButtons[1]->text(), "Cola at home");

  Cash->ProductButtons[0]->click();
  ASSERT_EQ(Lines().size(), 1);
  EXPECT_EQ(Lines()[0].PID_Array, 300);
  // The caption kept for the sale is the stored one, without the price shown on the button.
  EXPECT_EQ(Cash->ButtonCaption, "Cola");
}

// ---- the top-sellers list and page ----

TEST_F(ButtonPagesTest, TopSellersNetRefundsAndKeepToTheMonth) {
  Sold({
      {1, "Apple", 3, "30", "12"},
      {1, "Apple", 2, "20", "8", "closed", 5, true},
      {2, "Bread", 4, "40", "20"},
      {2, "Bread", 4, "40", "20", "credit"},  // the refund: cost and total cancel, the quantity stays
      {3, "Cheese", 9, "90", "40", "closed", 40},  // before the month
      {4, "Dates", 10, "100", "50", "open"},        // not a closed sale
      {5, "Eggs", 1, "7", "7", "closed", 0},
  });
  const QDateTime now = platform::Clock::Now();
  // The window must begin after 8 February, which drops Cheese, and no later than 15 March, the
  // date of the second Apple sale. Its end includes the current moment, or Eggs would be missing.
  const QList<entry::RTopSeller> list = entry::TopSellers(Sql(), entry::TopSellersFrom(now), now, 10);
  // Sorted by quantity, not by money: Bread leads with 4 + 4 = 8 although its totals cancel to
  // zero, and its unit price and margin must then come out as 0.00. Apple adds both table sets: 30
  // + 20 = 50 in sales, 12 + 8 = 20 in cost, 50 / 5 = 10 a unit, and (50 - 20) / 50 = 60 percent.
  const struct {
    const char* name;
    double qty;
    const char* total;
    const char* cost;
    const char* unitRetail;
    const char* gpp;
  } expected[] = {
      {"Bread", 8, "0.00", "0.00", "0.00", "0.00"},
      {"Apple", 5, "50.00", "20.00", "10.00", "60.00"},
      {"Eggs", 1, "7.00", "7.00", "7.00", "0.00"},
  };
  ASSERT_EQ(list.size(), qsizetype(std::size(expected)));
  for (int i = 0; i < list.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(list[i].RowNum, i + 1);
    EXPECT_EQ(list[i].ProductName, expected[i].name);
    EXPECT_EQ(list[i].Quantity, expected[i].qty);
    EXPECT_EQ(list[i].Total_Retail.Format(2), expected[i].total);
    EXPECT_EQ(list[i].Total_Cost.Format(2), expected[i].cost);
    EXPECT_EQ(list[i].Unit_Retail_Excl.Format(2), expected[i].unitRetail);
    EXPECT_EQ(list[i].GPP.Format(2), expected[i].gpp);
  }
  EXPECT_EQ(entry::TopSellers(Sql(), entry::TopSellersFrom(now), now, 2).size(), 2);
}

TEST_F(ButtonPagesTest, TheFillWritesTheTopSellersPageAndTheScreenKeepsSellingWhatItShows) {
  for (int id : {1, 2, 3, 4, 9}) Product({.id = id, .name = QString("Product %1").arg(id)});
  Sold({{1, "Product 1", 2, "20", "10"}, {2, "Product 2", 5, "50", "20"}, {3, "Product 3", 1, "10", "5"},
        {4, "Product 4", 3, "30", "10"}});
  // Written in lower case while the button says "TOP SELLERS", so the category must be found
  // without regard to case.
  Reg.WriteString("Buttons", "UpsellButtons", "top sellers");
  // A hidden category button of that name does not count; the visible one's key is also the number of
  // an ordinary product page.
  Face({.name = "Select2", .caption = "Top Sellers", .visible = QString("false")});
  // Moves the generator on by 100 and takes the value it returns as the category's key, so rows
  // numbered by the generator afterwards get higher keys and cannot collide with it.
  QSqlQuery key = ExecSql(Sql(), "select gen_id(GEN_BUTTONS_BID, 100) from RDB$DATABASE");
  ASSERT_TRUE(key.next());
  const int bid = Face({.name = "Select4", .caption = "TOP SELLERS", .bid = key.value(0).toInt()});
  Face({.name = "BitBtn1", .page = bid, .caption = "Tea", .pid = 9});
  Face({.name = "BitBtn1", .page = 2, .caption = "Product 9", .pid = 9});
  Cash->PageNum = 2;
  int page = 2;
  Cash->StartPage(page, nullptr);

  Fill();
  // The filled page has a number derived from the category's BID, not the BID itself. That is why
  // the Tea row on page `bid` must come through untouched.
  const int top = entry::TopSellersPage(bid);
  // Button 1 leads back and the sellers follow by quantity: 5, 3, 2 and 1 sold give products 2, 4,
  // 1 and 3. Button 6 has no seller left and keeps its default caption, hidden.
  const struct {
    const char* name;
    const char* caption;
    int pid;
    const char* visible;
  } rows[] = {
      {"BitBtn1", "<== back", 0, "true"},
      {"BitBtn2", "Product 2", 2, "true"},
      {"BitBtn3", "Product 4", 4, "true"},
      {"BitBtn4", "Product 1", 1, "true"},
      {"BitBtn5", "Product 3", 3, "true"},
      {"BitBtn6", nullptr, 0, "false"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    QSqlQuery q = ExecSql(Sql(), "select CAPTION, PRODUCTID, VISIBLE, BCOLOR from BUTTONS where NAME = ? and PAGE = ?",
                          {r.name, top});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), r.caption ? QString(r.caption) : QString("P%1 Pro6").arg(top));
    EXPECT_EQ(q.value(1).toInt(), r.pid);
    EXPECT_EQ(q.value(2).toString(), r.visible);
    if (QString(r.name) == "BitBtn1") {
      EXPECT_EQ(q.value(3).toInt(), entry::kBackButtonColor);
    }
  }
  EXPECT_EQ(Count("PAGE = ? and VISIBLE = 'true'", {top}), 5);
  EXPECT_EQ(Count("PAGE = ? and CAPTION = 'Tea'", {bid}), 1);
  EXPECT_EQ(Count("PAGE = ? and NAME <> 'BitBtn1'", {bid}), 0);

  // The screen is back on page 2, showing it and selling from it; the hourly timer runs.
  EXPECT_EQ(Cash->PageNum, 2);
  EXPECT_TRUE(Cash->tmRefreshTop10->isActive());
  EXPECT_EQ(Cash->ProductButtons[0]->text(), "Product 9");
  // Product 9 is not among the sellers, so a sale of it proves that the buttons still carry page 2
  // after the fill has worked on another page.
  Cash->ProductButtons[0]->click();
  ASSERT_EQ(Lines().size(), 1);
  EXPECT_EQ(Lines()[0].PID_Array, 9);

  // The top-sellers category button opens the filled page, whose second button sells the best seller.
  Cash->AddsetupButtons();
  Cash->EditButtonExecute(Cash->SelectButtons[3]);
  EXPECT_EQ(Cash->PageNum, top);
  EXPECT_EQ(Cash->ProductButtons[1]->text(), "Product 2");
  Cash->ProductButtons[1]->click();
  ASSERT_EQ(Lines().size(), 2);
  EXPECT_EQ(Lines()[1].PID_Array, 2);
}

TEST_F(ButtonPagesTest, AFillWithNothingToShowWritesNothing) {
  Product({.id = 1, .name = "Product 1"});
  // The first two cases stop before a fill starts and leave the timer off. The last two run a fill
  // that finds nothing to write, and the timer must be on afterwards so that a later hour can try
  // again.
  const struct {
    const char* what;
    QString name;
    bool category;
    bool sales;
    bool editMode;
    bool timerOn;  // after the fill
  } cases[] = {
      {"no name set", "", true, true, false, false},
      {"edit mode", "Top", true, true, true, false},
      {"no such category", "Other", true, true, false, true},
      {"no sales in the month", "Top", true, false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts without buttons or sales. This also frees key 5001, which Sold uses again
    // in the next case.
    for (const char* table : {"BUTTONS", "SOLDLINKSTEMP", "PRODUCTSSOLDTEMP", "OPENTABLETEMP"})
      ExecSql(Sql(), QString("delete from %1").arg(table));
    Reg.WriteString("Buttons", "UpsellButtons", c.name);
    if (c.category) Face({.name = "Select1", .caption = "Top"});
    if (c.sales) Sold({{1, "Product 1", 1, "10", "5"}});
    Cash->g_ButtonEdit = c.editMode;
    // Stopped first, so that the state checked at the end comes from this fill and not from an
    // earlier case.
    Cash->tmRefreshTop10->stop();
    Cash->PageNum = 6;
    // No fill starts in these cases, so the done callback would not come and Fill would wait until
    // its timeout. The slot is called directly instead.
    if (c.name.isEmpty() || c.editMode) {
      Cash->tmRefreshTop10Timer();
      EXPECT_FALSE(Cash->TopSellersRunning);
    } else {
      Fill();
    }
    EXPECT_EQ(Count("NAME starting with 'BitBtn'"), 0);
    EXPECT_EQ(Cash->PageNum, 6);
    EXPECT_EQ(Cash->tmRefreshTop10->isActive(), c.timerOn);
  }
}

TEST_F(ButtonPagesTest, TheHomeMenuSetsTheHourlyRefreshBySetting) {
  // The order matters: the first pass leaves the setting on and the timer is seen running, so the
  // second also shows that the timer does not stay active once the setting is off. The interval is
  // 60 * 60 * 1000 ms in both.
  for (bool refresh : {true, false}) {
    Reg.WriteBool("Buttons", "RefreshDaily", refresh);
    TSelectForm menu(Cash.get());
    menu.show();
    EXPECT_EQ(Cash->tmRefreshTop10->isActive(), refresh);
    EXPECT_EQ(Cash->tmRefreshTop10->interval(), 3600000);
    menu.CloseMenu();
  }
}

// The same till on the loopback Firebird server, where the fill reads on a connection of its own.
class ButtonPagesServerTest : public ButtonPagesTest {
protected:
  // The base SetUp asks this and reopens the store through the server before it adds users and
  // starts the till.
  bool ThroughServer() const override { return true; }
};

TEST_F(ButtonPagesServerTest, TheFillReadsThroughTheServerAndALostReadLeavesThePageAlone) {
  Product({.id = 1, .name = "Product 1"});
  Sold({{1, "Product 1", 2, "20", "10"}});
  Reg.WriteString("Buttons", "UpsellButtons", "Top");
  const int bid = Face({.name = "Select1", .caption = "Top"});
  Cash->PageNum = 2;

  // The fill's own connection cannot reach the database: the page stays as it was and the timer runs on.
  const QString database = Db->QueltoDBConnection.Database;
  // Only the path is changed; the till's open connection carries on, as the counts below show. The
  // fill takes the path for its own connection from here, so its read fails until the path is put
  // back.
  Db->QueltoDBConnection.Database = testsupport::LoopbackFirebird::Instance().ServerPath(DbPath + ".missing");
  Dialogs->ExpectMessage("The top sellers could not be read");
  Fill();
  Db->QueltoDBConnection.Database = database;
  EXPECT_EQ(Count("PAGE = ?", {entry::TopSellersPage(bid)}), 0);
  EXPECT_EQ(Cash->PageNum, 2);
  EXPECT_TRUE(Cash->tmRefreshTop10->isActive());

  Fill();
  EXPECT_EQ(Count("PAGE = ? and CAPTION = 'Product 1' and PRODUCTID = 1 and VISIBLE = 'true'",
                  {entry::TopSellersPage(bid)}),
            1);
  // Written and committed: another connection sees it.
  QSqlDatabase other = QSqlDatabase::cloneDatabase(Sql(), "other_till");
  ASSERT_TRUE(other.open());
  other.transaction();
  QSqlQuery q = ExecSql(other, "select count(*) from BUTTONS where PAGE = ?", {entry::TopSellersPage(bid)});
  ASSERT_TRUE(q.next());
  // The whole page is written and not just the seller: the back button, Product 1 and 63 further
  // buttons make 65.
  EXPECT_EQ(q.value(0).toInt(), 65);
  other.rollback();
  other.close();
}

}  // namespace
