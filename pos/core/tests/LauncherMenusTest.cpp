// The launcher menus of the back office, Quick Find over both sale periods and the other record kinds, the
// About box and the saved-report viewer, on a real store database; pictures of the new windows.
#include <QtGui/QScreen>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtSql/QSqlQuery>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QLineEdit>

#include "platform/Registry.h"
#include "pos/core/AboutSN.h"
#include "pos/core/CalculatorU.h"
#include "pos/core/FindRefU.h"
#include "pos/core/MoreU.h"
#include "pos/core/NumberedMenu.h"
#include "pos/core/OptionTableU.h"
#include "pos/core/OptionUnit.h"
#include "pos/core/ProductOptionU.h"
#include "pos/core/ViewQReportsU.h"
#include "pos/core/tests/BackOfficeFixture.h"
#include "testsupport/LayoutCheck.h"
#include "testsupport/TestEnv.h"

namespace {

using namespace backoffice;

// Adds two helpers to the back office fixture: Snap checks a window on the till displays, and
// PressEntries runs a menu's keys without and with the rights. A failed ASSERT in Snap leaves that
// helper only, and the calling test goes on.
class LauncherTest : public BackOfficeTest {
protected:
  // Shows the window on each till display, checks that it fits there, and keeps a picture of it.
  void Snap(QWidget& w, const char* file) {
    for (const QSize& size : testsupport::TillDisplays()) {
      SCOPED_TRACE(testsupport::SizeName(size).toStdString() + " " + file);
      QScreen* screen = testsupport::TillScreen(size);
      ASSERT_NE(screen, nullptr);
      // The window is hidden while it changes screens and shown again afterwards. Pending events
      // then run so that layout and position are settled before the fit is measured.
      w.hide();
      w.setScreen(screen);
      w.move(screen->availableGeometry().center() - QPoint(w.width() / 2, w.height() / 2));
      w.show();
      QCoreApplication::processEvents();
      EXPECT_TRUE(testsupport::Fits(w));
    }
    // Taken after the loop, so the picture shows the window as it stands on the last display.
    ASSERT_TRUE(w.grab().save(testsupport::ScreenshotFolder() + "/" + file));
  }

  struct KeyEntry {
    int key;            // number-pad digit
    int right;          // asked before the screen opens; 0: no code asked
    const char* opens;  // the modal window's class, or the screen's name when it is not in this version
    // Read only for entries without a right. With a right, the second pass of PressEntries expects
    // a modal window whatever this says, which is why entry 4 of the main menu can leave it false.
    bool modal = false;
  };

  // Each entry pressed on a locked till (nobody signed in: a right asks for a code, refused here) and then
  // by a user holding every right. A screen that is not in this version says so before any code is asked.
  void PressEntries(TNumberedMenu& menu, std::initializer_list<KeyEntry> entries) {
    for (const KeyEntry& e : entries) {
      SCOPED_TRACE(e.key);
      // The first pass runs with nobody signed in. An entry with a right must ask for a code, and
      // the cancelled answer must end it there; an entry without one opens at once or says that
      // the screen is not available.
      Form->The_UserID = kNobody;
      {
        testsupport::ScopedDialogs dialogs;
        if (e.right) dialogs->ExpectInput(Prompt(e.right), std::nullopt);
        else if (e.modal) dialogs->ExpectModal(e.opens, [](platform::Form&) { return platform::mrCancel; });
        else dialogs->ExpectMessage(NotAvailable(e.opens));
        // 96 is the Windows key code of 0 on the number pad, so entry 3 sends 99. The handler is
        // called directly here, while the second pass sends a key event with the keypad modifier,
        // so both ways in are covered.
        menu.FormKeyDown(96 + e.key);
      }
      if (!e.right) continue;
      Form->The_UserID = kHolder;
      testsupport::ScopedDialogs dialogs;
      dialogs->ExpectModal(e.opens, [](platform::Form&) { return platform::mrCancel; });
      QTest::keyClick(&menu, Qt::Key(Qt::Key_0 + e.key), Qt::KeypadModifier);
    }
  }
};

TEST_F(LauncherTest, MainMenuKeysOpenTheirEntriesAfterTheirRights) {
  TSetupOptionForm menu;
  menu.show();
  EXPECT_EQ(menu.windowTitle(), "Main Menu");
  // Entries 3 and 4 ask for a right, 32 and 18, so they are pressed twice and the others once.
  PressEntries(menu,
               {{1, 0, "TProductOptionForm", true},
                {2, 0, "TGoodsRecievedForm", true},
                {3, 32, "clients::TViewClientF", true},
                {4, 18, "TPeticashTableForm"},
                {5, 0, "TTableOptionForm", true},
                {6, 0, "TStaffOptionForm", true},
                {7, 0, "TMoreForm", true}});
  EXPECT_TRUE(menu.isVisible()) << "a refused right leaves the menu open";
  // The digits of the main keyboard are not the menu's keys; Escape closes it.
  {
    // Nothing is scripted, and the last entries left nobody signed in. Taken for the number pad,
    // this 4 would bring up the code prompt.
    testsupport::ScopedDialogs dialogs;
    QTest::keyClick(&menu, Qt::Key_4);
  }
  QTest::keyClick(&menu, Qt::Key_Escape);
  EXPECT_FALSE(menu.isVisible());
  EXPECT_FALSE(menu.KeyPreview());
}

TEST_F(LauncherTest, ProductOptionsAndTransactionsOpenTheirScreens) {
  // Set before the menu is created, because entry 6 is enabled in framing mode only. Entries 2 and
  // 7 are left to the next test.
  Form->Frames = "yes";
  TProductOptionForm products;
  products.show();
  PressEntries(products,
               {{1, 20, "TViewPForm"},
                {3, 0, "TGoodsRecievedForm", true},
                {4, 0, "TStockLowForm", true},
                {5, 19, "TCatagorieForm", true},
                {6, 0, "TFramesMainForm", true}});
  TTableOptionForm transactions;
  transactions.show();
  PressEntries(transactions,
               {{1, 9, "TOpenTForm", true}, {2, 0, "TTheOpenTableForm", true}, {3, 0, "TVoidedTablesForm", true}});
}

TEST_F(LauncherTest, ProductOptionsTwoAnalysesStockAndFramingFollowsTheMode) {
  Form->The_UserID = kHolder;
  for (const char* mode : {"no", "yes"}) {
    Form->Frames = mode;
    TProductOptionForm menu;
    menu.show();
    const bool framing = QString(mode) == "yes";
    EXPECT_EQ(menu.Button(6)->isEnabled(), framing);
    testsupport::ScopedDialogs dialogs;
    // "2. Analyse stock": the items-sold analysis, by key and by button.
    dialogs->ExpectModal("TAnalizeProductForm", [](platform::Form&) { return platform::mrCancel; });
    menu.FormKeyDown(98);
    dialogs->ExpectModal("TAnalizeProductForm", [](platform::Form&) { return platform::mrCancel; });
    menu.Button(2)->click();
    // Key 6 is pressed in both modes, but its window is scripted with framing on only. With
    // framing off the handler itself has to ignore the key, because calling it directly passes by
    // the disabled button.
    if (framing) dialogs->ExpectModal("TFramesMainForm", [](platform::Form&) { return platform::mrCancel; });
    menu.FormKeyDown(102);
  }
  // 7 is the exit.
  TProductOptionForm menu;
  menu.show();
  menu.FormKeyDown(103);
  EXPECT_FALSE(menu.isVisible());
}

TEST_F(LauncherTest, MoreCashregisterSetupClosesBothMenusAndOpensTheSalesScreen) {
  platform::Registry().WriteInteger("General", "CregID", 1);
  TSetupOptionForm mainMenu;
  mainMenu.show();
  // The second menu is given the first one, since key 2 has to close both and open the sales
  // screen once.
  TMoreForm more(&mainMenu);
  EXPECT_TRUE(more.KeyPreview()) << "keys work from creation";
  more.show();
  more.FormKeyDown(98);
  EXPECT_FALSE(more.isVisible());
  EXPECT_FALSE(mainMenu.isVisible());
  EXPECT_EQ(Form->CashForms, 1);
  // The label designer from the program folder; nothing is said when it is missing.
  {
    testsupport::ScopedDialogs dialogs;
    // The window is closed by now, but the handler is called directly and still runs. The start is
    // recorded in Started, and no message is scripted.
    more.FormKeyDown(99);
  }
  EXPECT_EQ(Form->Started, QStringList({Home.Path("QueltoLabels")}));
}

// ---- Quick Find ----

class QuickFindTest : public LauncherTest {
protected:
  // The references overlap: 12 is a closed invoice, an open invoice and a goods received number,
  // and MV-1 names both a stock move and a write off. A search that mixes up tables or types
  // returns the wrong rows.
  void Seed() {
    // OPENTABEL takes the sale of the closed period and OPENTABLETEMP those of the open one, so an
    // invoice search has to read both tables.
    ExecSql(Sql(), "insert into OPENTABEL (OPENTABLEID, OPENTABLEDATE, COMMENT) values (12, '2024-03-01', 'closed')");
    ExecSql(Sql(), "insert into OPENTABLETEMP (OPENTABLEID, OPENTABLEDATE, COMMENT) values (12, '2024-05-02', 'open')");
    ExecSql(Sql(), "insert into OPENTABLETEMP (OPENTABLEID, OPENTABLEDATE, COMMENT) values (13, '2024-05-03', 'open')");
    ExecSql(Sql(), "insert into GOODSRECIEVED (GOODSID, INVOICENO, POSTDATE) values (1, 'GRV-7', '2024-04-01 10:00')");
    ExecSql(Sql(), "insert into GOODSRECIEVED (GOODSID, INVOICENO, POSTDATE) values (2, '12', '2024-04-02 10:00')");
    ExecSql(Sql(), "insert into PETICASH (PETIID, INVNO, PETTYDATE) values (1, 'EXP-1', '2024-02-01')");
    const QVariantList sheets[] = {{1, "MV-1", "2024-01-05", "moved"}, {2, "PO-1", "2024-01-06", "purchase order"},
                                   {3, "MV-1", "2024-01-07", "write off"}};
    for (const QVariantList& b : sheets)
      ExecSql(Sql(), "insert into BOOKOUT (BOOKOUTID, REFERENCE, BOOKOUTDATE, BOOKOUT_TYPE) values (?, ?, ?, ?)", b);
    ExecSql(Sql(), "insert into MANUFACTURE (MAN_ID, MAN_REFERENCE, MAN_CREATED) values (1, 'MAN-9', "
                   "'2024-06-01 16:30')");
    Commit();
  }
  // Puts each result on one line as kind, date and reference, in the order returned. The date
  // shows no time, even for records stored with one.
  QStringList Find(const QString& ref) {
    QStringList rows;
    for (const TFoundRef& r : FindReference(Sql(), ref))
      rows << r.Location + " " + r.TheDate.toString(Qt::ISODate) + " " + r.Ref;
    return rows;
  }
};

TEST_F(QuickFindTest, FindsEveryKindAndBothSalePeriods) {
  Seed();
  // The newest record comes first across kinds, so the goods received row stands between the two
  // invoices.
  EXPECT_EQ(Find("12"), QStringList({"Invoice 2024-05-02 12", "Goods Received 2024-04-02 12",
                                     "Invoice 2024-03-01 12"}));
  EXPECT_EQ(Find("13"), QStringList({"Invoice 2024-05-03 13"}));
  EXPECT_EQ(Find("GRV-7"), QStringList({"Goods Received 2024-04-01 GRV-7"}));
  EXPECT_EQ(Find("EXP-1"), QStringList({"Expense 2024-02-01 EXP-1"}));
  EXPECT_EQ(Find("MV-1"), QStringList({"Move Stock 2024-01-05 MV-1"})) << "other stock sheets are not moves";
  EXPECT_EQ(Find("PO-1"), QStringList({"Purchase Order 2024-01-06 PO-1"}));
  EXPECT_EQ(Find("MAN-9"), QStringList({"Manufacture 2024-06-01 MAN-9"}));
  // References compare as typed: no number in another spelling, no trimming, no case folding.
  for (const char* other : {"0012", "+12", "12.0", " 12", "grv-7", "-0", "99999999999999999999", "x'; --"})
    EXPECT_TRUE(Find(other).isEmpty()) << other;
  // Very long input is an ordinary miss. The twenty nines in the list above are too large for a
  // 64-bit integer and this text has 61 digits, yet both must give an empty list.
  EXPECT_TRUE(Find(QString(61, '1')).isEmpty());
}

TEST_F(QuickFindTest, TheFormFindsOnEnterAndOpensThroughTheHomeScreen) {
  Seed();
  TfindRefFrm find;
  find.show();
  // A blank reference does not query.
  find.Edit1->setText("   ");
  // Return in the edit field starts the search, and three spaces count as blank, so the list stays
  // empty. The open command below then has no row to work on and must leave the window up.
  QTest::keyClick(find.Edit1, Qt::Key_Return);
  EXPECT_EQ(find.DBGrid1->rowCount(), 0);
  {
    testsupport::ScopedDialogs dialogs;  // nothing to open
    find.Button2Click();
  }
  EXPECT_TRUE(find.isVisible());

  find.Edit1->setText("12");
  QTest::keyClick(find.Edit1, Qt::Key_Return);
  ASSERT_EQ(find.DBGrid1->rowCount(), 3);
  EXPECT_EQ(find.DBGrid1->item(1, 0)->text(), "Goods Received");
  Snap(find, "quickfind.png");
  // The Delete key leaves the list alone.
  QTest::keyClick(find.DBGrid1, Qt::Key_Delete);
  EXPECT_EQ(find.DBGrid1->rowCount(), 3);
  // A goods-received row only turns the home screen to its Inventory page.
  find.DBGrid1->setCurrentCell(1, 0);
  find.Button2Click();
  EXPECT_EQ(Choice->PageControl1->currentWidget(), Choice->TabSheet4);
  EXPECT_FALSE(find.isVisible());

  // An invoice opens "Find Invoice" with its right, then Quick Find closes.
  struct OpenCase {
    const char* ref;
    QWidget* page;
    int right;
    const char* screen;
    const char* form = nullptr;  // the window it opens, when it is part of this version
  };
  const OpenCase cases[] = {
      {"13", Choice->TabSheet2, 9, "Find Invoice", "TOpenTForm"},
      {"EXP-1", Choice->TabSheet6, 18, "Back Office", "TPeticashTableForm"},
      {"MV-1", Choice->TabSheet4, 20, "Stock Location", "TLocationForm"},
      {"PO-1", Choice->TabSheet4, 20, "Purchase Order", "TfrmPurchaseOrder"},
      {"MAN-9", Choice->TabSheet4, 20, "Manufacture", "TfrmManufacture"},
  };
  for (const OpenCase& c : cases) {
    SCOPED_TRACE(c.ref);
    // Going back to the first page makes the change visible: three cases in a row lead to
    // TabSheet4 and would pass on the page left by the one before.
    Choice->ShowPage(Choice->TabSheet1);
    Form->The_UserID = kHolder;
    find.show();
    find.Edit1->setText(c.ref);
    find.Button1Click();
    testsupport::ScopedDialogs dialogs;
    if (c.form) dialogs->ExpectModal(c.form, [](platform::Form&) { return platform::mrCancel; });
    else dialogs->ExpectMessage(NotAvailable(c.screen));
    // Each of these references finds one row, so the double click is signalled for row 0. It has
    // to open the record as the button does.
    emit find.DBGrid1->cellDoubleClicked(0, 0);
    EXPECT_EQ(Choice->PageControl1->currentWidget(), c.page);
    EXPECT_FALSE(find.isVisible());
  }
}

TEST_F(QuickFindTest, TheHomeScreenOpensQuickFindAndTheAboutBox) {
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectModal("TfindRefFrm", [](platform::Form&) { return platform::mrCancel; });
  dialogs->ExpectModal("TAboutSNForm", [](platform::Form&) { return platform::mrOk; });
  Choice->AdvGlowButton43->click();
  Choice->Panel_2->click();
}

TEST_F(LauncherTest, AboutShowsVersionsPathAndComputer) {
  // The version is set before the box is created and shown, since the box takes its text from the
  // main form.
  Form->TheVersion = "3.4.84.7";
  TAboutSNForm about;
  Snap(about, "about.png");
  EXPECT_EQ(about.ProductName->text(), Form->TheProductName + " 3.4.84.7");
  EXPECT_EQ(about.DBVersion->text(), Scalar("select DBVERSION from YOURINFO where YOURKEY = 1").toString());
  EXPECT_EQ(about.Memo1->toPlainText(), Form->GetCurrentDBPath());
  // The address differs from machine to machine, so only the text before it is compared.
  EXPECT_TRUE(about.PCName->text().startsWith("PC: " + GetLocalComputerName() + " IP: "));
  EXPECT_EQ(about.SmartInvoice->text(), "Smart Invoice Version: 4.2.39");
  EXPECT_FALSE(about.Image1->pixmap().isNull());
}

TEST_F(LauncherTest, SavedReportViewerOpensExportsAndRefusesADamagedFile) {
  TViewQuickReport viewer;
  // An unfilled report still yields one page. The preview further down starts from it, so the
  // texts seen after opening a file must come from that file.
  const platform::PreparedReport empty = viewer.QuickRep1.Prepare();
  EXPECT_EQ(empty.PageCount(), 1) << "printed even when empty";

  // A prepared report with two lines of two texts each, saved as the till saves its reports.
  platform::PreparedReport saved;
  saved.jobTitle = "Sales";
  platform::PreparedPage page;
  page.width = 210;
  page.height = 297;
  const auto text = [&](double x, double y, const QString& t) {
    platform::PreparedItem item;
    item.rect = QRectF(x, y, 40, 5);
    item.lines = item.sourceLines = QStringList{t};
    page.items.push_back(item);
  };
  // The texts are added out of reading order, with 12.50 before the name to its left. The CSV
  // export arranges them by position, while the plain text export checked further down keeps the
  // order in which they were added.
  text(60, 10, "12.50");
  text(10, 10, "Cola, large");
  text(10, 20, "Say \"hi\" <b>");
  text(60, 20, "3");
  saved.pages.push_back(page);
  const QString file = Home.Path("files/Slips/Slip_fr1.fp3");
  QDir().mkpath(Home.Path("files/Slips"));
  saved.SaveToFile(file);
  // The comma makes the first text quoted, and the quotes inside the second are doubled as CSV
  // requires; 12.50 and 3 need none.
  EXPECT_EQ(ExportReportCsv(saved), "\"Cola, large\",12.50\r\n\"Say \"\"hi\"\" <b>\",3\r\n");
  EXPECT_TRUE(ExportReportHtml(saved).contains("<tr><td>Say &quot;hi&quot; &lt;b&gt;</td><td>3</td></tr>"));

  TQuickReportViewer preview(empty);
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectOpenFile(file);
    preview.OpenButtonClick();
  }
  EXPECT_EQ(preview.Report().TextLines(), saved.TextLines());
  Snap(preview, "savedreports.png");
  for (const char* name : {"out.csv", "out.htm", "out.txt"}) {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectSaveFile(Home.Path(name));
    preview.ExportButtonClick();
    EXPECT_TRUE(QFileInfo::exists(Home.Path(name))) << name;
  }
  EXPECT_EQ(Home.ReadFile("out.txt"), "12.50\nCola, large\nSay \"hi\" <b>\n3\n");
  Home.WriteFile("broken.fp3", "not a report");
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectOpenFile(Home.Path("broken.fp3"));
  dialogs->ExpectMessage("");
  preview.OpenButtonClick();
  EXPECT_EQ(preview.Report().TextLines(), saved.TextLines()) << "the pages shown stay";
}

TEST_F(LauncherTest, PicturesOfTheMenusAndTheCalculator) {
  Form->Frames = "yes";
  TSetupOptionForm mainMenu;
  Snap(mainMenu, "mainmenu.png");
  TProductOptionForm products;
  Snap(products, "productoptions.png");
  TTableOptionForm tables;
  Snap(tables, "transactions.png");
  TMoreForm more;
  Snap(more, "more.png");
  Snap(TheCalculator(), "calculator.png");
  Form->show();
  QCoreApplication::processEvents();
  ASSERT_TRUE(Form->grab().save(testsupport::ScreenshotFolder() + "/mainmenu-bar.png"));
  // The frame around the window counts too, so the height is taken from frameGeometry and may be
  // 768 at most.
  for (QWidget* w : std::initializer_list<QWidget*>{&mainMenu, &products, &tables, &more, &TheCalculator()})
    EXPECT_LE(w->frameGeometry().height(), 768) << w->windowTitle().toStdString();
}

}  // namespace
