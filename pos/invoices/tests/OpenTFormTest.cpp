// The "Invoices" screen: a browser that is never shown finds a sale of either set for the reprint; the
// screen's boxes, sort buttons and keys reach the state as the user set them; and the screen on the demo
// store with a sale selected, at every till display, with its picture.
#include <QtCore/QCoreApplication>
#include <QtGui/QScreen>
#include <QtSql/QSqlQuery>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolBox>
#include <gtest/gtest.h>

#include "datamanager/DemoStore.h"
#include "pos/invoices/OpenTU.h"
#include "pos/invoices/tests/InvoiceFixture.h"
#include "shared/GlobalFunctionsU.h"
#include "testsupport/LayoutCheck.h"

namespace {

using namespace invoicetest;

// Qt's list of top-level widgets includes hidden ones, so each is asked whether it is visible.
// This also catches a window other than the browser itself.
bool AnyWindowShown() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible()) return true;
  return false;
}

class OpenTFormTest : public InvoiceTest {};

TEST_F(OpenTFormTest, AHiddenBrowserFindsASaleOfEitherSetWithoutShowingAnything) {
  testsupport::ScopedDialogs dialogs;
  TOpenTForm browser;
  // One sale from each set, found with the same browser, so the second find also has to replace
  // the list and caption of the first.
  for (int sale : {101, 201}) {
    SCOPED_TRACE(sale);
    browser.INVEdit->setText(QString::number(sale));
    EXPECT_TRUE(browser.LocateInv());
    EXPECT_EQ(Ids(browser.State.List), QList<int>({sale}));
    // The details are filled as well, although the browser was never shown.
    EXPECT_EQ(browser.State.Detail.GroupCaption, "Inv " + QString::number(sale));
  }
  EXPECT_EQ(browser.DateTimePicker1->date(), kDay);
  // A number that no sale has gives a message and false; the caller learns of the failure from the
  // return value.
  browser.INVEdit->setText("999");
  dialogs->ExpectMessage("The invoice was not found");
  EXPECT_FALSE(browser.LocateInv());
  browser.pFileName = Home.Path("temp/999.pdf");
  browser.DoSortQuery();
  // The sort lists the closed sales and the credit note of the day, newest first. 103 is of the
  // day before, and the quote, open, void and other states are left out.
  EXPECT_EQ(Ids(browser.State.List), QList<int>({205, 201, 102, 101}));
  EXPECT_FALSE(browser.isVisible());
  EXPECT_FALSE(AnyWindowShown());
  // A find in the background must not take the keyboard focus either.
  EXPECT_EQ(QApplication::focusWidget(), nullptr);
}

TEST_F(OpenTFormTest, BoxesSortsAndKeysReachTheState) {
  testsupport::ScopedDialogs dialogs;
  TOpenTForm form;
  // Set before show, because opening the screen already lists this day.
  form.TheDate = QDateTime(kDay, QTime(9, 0));
  form.resize(1010, 672);
  form.show();
  QCoreApplication::processEvents();
  // Opened: today's headers without a state, the invoice box ready.
  EXPECT_EQ(Ids(form.State.List), QList<int>({204}));
  EXPECT_EQ(form.DateLabel->text(), "11/03/2026 to 11/03/2026");
  // The box keeps the user's number as item data and shows the first name, so the test looks Ben
  // up by number and not by position.
  EXPECT_EQ(form.StaffBox->itemText(form.StaffBox->findData(kBen)), "Ben");
  EXPECT_EQ(form.PaymentBox->currentText(), "All");

  // The staff "Sort" ticks its box for the run only.
  form.PageControl1->setCurrentWidget(form.AdvancePage);
  form.AdvanceTabs->setCurrentWidget(form.StaffTab);
  form.StaffBox->setCurrentIndex(form.StaffBox->findData(kBen));
  // Ben rang up 205 and 102 that day. The button applies the staff filter even though its box is
  // not ticked, and the box must be clear again afterwards.
  form.StaffSortBtn->click();
  EXPECT_EQ(Ids(form.State.List), QList<int>({205, 102}));
  EXPECT_FALSE(form.NameCheckBox->isChecked());
  EXPECT_EQ(form.Tot_Label->text(), "50.00");
  // Neither of Ben's two sales is tied to a client, so the label shows a cash transaction.
  EXPECT_EQ(form.AccLabel->text(), "CASH Transaction");
  // A box the user ticked stays in force for the next sort.
  form.NameCheckBox->setChecked(true);
  form.AdvanceTabs->setCurrentWidget(form.TNumberTab);
  // The second entry keeps its leading blank: 102 has the number "34" and 205 has " 34". That is
  // why this list finds both and the plain "34" below finds only 102.
  form.TNumberEdit->setText("34, 34");
  QTest::keyClick(form.TNumberEdit, Qt::Key_Return);
  EXPECT_EQ(Ids(form.State.List), QList<int>({205, 102}));
  form.TNumberEdit->setText("34");
  form.TNumberSortBtn->click();
  EXPECT_EQ(Ids(form.State.List), QList<int>({102}));
  // Cleared because a ticked box stays in force: the next sort expects 201, which is Ann's and
  // would be filtered out.
  form.NameCheckBox->setChecked(false);

  // Enter in "From" moves to "To" with the same amount; Enter there sorts by the range.
  form.AdvanceTabs->setCurrentWidget(form.TotalTab);
  form.FromEdit->setText("100");
  QTest::keyClick(form.FromEdit, Qt::Key_Return);
  EXPECT_EQ(form.ToEdit->text(), "100");
  QTest::keyClick(form.ToEdit, Qt::Key_Return);
  // Both sales are of 100.00, the two ends of the range included. 103 has the same total but
  // belongs to the day before.
  EXPECT_EQ(Ids(form.State.List), QList<int>({205, 201}));
  EXPECT_FALSE(form.TotalCheckBox->isChecked());

  // A row moved to keeps the panes; a click or F2 fills them; Delete leaves the list alone.
  form.DBGrid1->setFocus();
  // Moving the current row changes the selected sale at once, but the panes still show 205 until a
  // click or F2. Code that reads the panes must not take them for the current row.
  form.DBGrid1->setCurrentIndex(form.DBGrid1->model()->index(1, 0));
  EXPECT_EQ(form.State.CurrentOpenTableID(), 201);
  EXPECT_EQ(form.DetailGroup->title(), "Inv 205");
  QTest::keyClick(&form, Qt::Key_F2);
  EXPECT_EQ(form.DetailGroup->title(), "Inv 201");
  // Account and branch come from the CLIENTTRANS row of sale 201: client 10 and branch 3.
  EXPECT_EQ(form.AccLabel->text(), "Acme");
  EXPECT_EQ(form.lblAccBranch->text(), "Branch: North");
  QTest::keyClick(form.DBGrid1, Qt::Key_Delete);
  EXPECT_EQ(form.State.List.RecordCount(), 2);
  // The line clicked names its item code.
  form.DBGrid2->setCurrentIndex(form.DBGrid2->model()->index(0, 0));
  // Setting the current index does not send clicked, so the test emits it to reach the handler.
  emit form.DBGrid2->clicked(form.DBGrid2->currentIndex());
  EXPECT_EQ(form.StockLabel->text(), "Item code: ABC12");

  // The radio buttons and the finds.
  form.CreditRadio->click();
  EXPECT_EQ(Ids(form.State.List), QList<int>({102}));
  form.PageControl1->setCurrentWidget(form.FindPage);
  form.ProductEdit->setText("cola");
  form.ProductGoBtn->click();
  EXPECT_EQ(form.State.sort_int, invoices::lmProduct);
  // Text that is no number gets another message than the unknown number 999 in the test above.
  form.INVEdit->setText("abc");
  dialogs->ExpectMessage("Invoice not found");
  QTest::keyClick(form.INVEdit, Qt::Key_Return);
  // The day picker lists that day.
  form.DateTimePicker1->setDate(kDayBefore);
  EXPECT_EQ(form.StartDate, invoices::DayStart(kDayBefore));
  EXPECT_EQ(form.DateLabel->text(), "10/03/2026 to 10/03/2026");
  // Esc closes the screen.
  QTest::keyClick(&form, Qt::Key_Escape);
  EXPECT_FALSE(form.isVisible());
}

// The demo store with a morning's sales rung up by its users.
class OpenTFormDemoTest : public testsupport::StoreDbTest {
protected:
  // The order matters: the clock is fixed first, the demo store is filled before the data modules
  // are created, and MainForm is set before a test builds the screen. The morning is committed so
  // that the screen can read it.
  void SetUp() override {
    platform::Clock::SetFixed(QDateTime(kDay, QTime(13, 0)));
    StoreDbTest::SetUp();
    FillDemoStore(Db->QueltoDBConnection, StoredAccessCode);
    ASSERT_TRUE(CreateApplicationDataModules(Modules));
    Form = std::make_unique<backoffice::TRecordingMainForm>();
    MainForm = Form.get();
    Db->MainTransaction.StartTransaction();
    FillMorning();
    Db->MainTransaction.Commit();
  }
  // Undone in reverse: the form and the global pointer to it go first, then the modules, and the
  // database only after them.
  void TearDown() override {
    Form.reset();
    MainForm = nullptr;
    Modules.Modules.clear();
    StoreDbTest::TearDown();
    platform::Clock::Reset();
  }
  void FillMorning() {
    const QSqlDatabase db = Db->QueltoDBConnection.Db();
    QList<int> users;
    // The loop only gives the query a short scope. The numbers are read from the demo store, which
    // must have at least one user, since the sales are shared out by a remainder.
    for (QSqlQuery q = ExecSql(db, "select USERID from USERS order by USERID"); q.next();) users << q.value(0).toInt();
    const struct {
      int Id;
      const char* State;
      int Hour, Minute;
      QList<QPair<const char*, double>> Lines;
      const char* Way;
    } sales[] = {
        {1001, "closed", 8, 5, {{"Americano", 1}, {"Croissant", 2}}, "Cash"},
        {1002, "closed", 8, 40, {{"Cappuccino", 2}, {"Blueberry Muffin", 1}}, "Credit Card"},
        {1003, "closed", 9, 15, {{"White Bread Loaf 700g", 1}, {"Full Cream Milk 1L", 2}, {"Butter 500g", 1}}, "Cash"},
        {1004, "credit", 9, 50, {{"Full Cream Milk 1L", 1}}, "Cash"},
        {1005, "closed", 10, 30, {{"Cola 330ml", 6}, {"Still Water 500ml", 2}}, "Credit Card"},
        {1006, "closed", 11, 45, {{"Laundry Powder 2kg", 1}, {"Sponges 3 Pack", 2}}, "Cash"},
    };
    // Counts the lines over all the sales and serves as key of both the sold product and its link,
    // so the two rows of a line have the same number.
    int key = 0;
    for (const auto& s : sales) {
      platform::Currency total;
      for (const auto& [name, quantity] : s.Lines) {
        // Price and category come from the demo store, so a name in the table above has to match a
        // product there exactly.
        QSqlQuery p = ExecSql(db, "select PRODUCTID, RETAILPRICE, CATEGORIE from PRODUCT where PRODUCTNAME = ?", {name});
        EXPECT_TRUE(p.next()) << name;
        const platform::Currency retail = platform::Currency::FromVariant(p.value(1));
        const platform::Currency line = retail * platform::Currency(int(quantity));
        total += line;
        ExecSql(db, "insert into PRODUCTSSOLDTEMP (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, INVDESCRIPTION, CATEGORIE, "
                    "RETAILPRICE, VATINC, UNIT) values (?, ?, ?, ?, ?, ?, 'yes', 'UNIT')",
                {++key, p.value(0), name, name, p.value(2), retail.ToVariant()});
        ExecSql(db, "insert into SOLDLINKSTEMP (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, TOTAL, COMMENT) "
                    "values (?, ?, ?, ?, ?, ?)",
                {key, s.Id, key, quantity, line.ToVariant(), s.State});
      }
      const QDateTime at(kDay, QTime(s.Hour, s.Minute));
      // The prices include VAT at 15 percent, so the VAT is total * 15 / 115 rounded to cents:
      // 115.00 would give 15.00. The table number follows from the sale: 1003 gets "T3".
      ExecSql(db, "insert into OPENTABLETEMP (OPENTABLEID, OPENTABLEDATE, OPENTABLETIME, INVDATESTAMP, COMMENT, USERID, "
                  "TOTAL, TABLEVAT, DISCOUNTED, TABLENUMBER, CREGNAMEID, LOCATION, PRINTCOUNT) "
                  "values (?, ?, ?, ?, ?, ?, ?, ?, 0, ?, 1, 'Main', 1)",
              {s.Id, at.date(), at.time(), at, s.State, users[s.Id % users.size()], total.ToVariant(),
               (total * platform::Currency(15) / platform::Currency(115)).Rounded(2).ToVariant(),
               "T" + QString::number(s.Id - 1000)});
      ExecSql(db, "insert into PAYMENTTEMP (PAYMENTID, OPENTABLEID, WAYOFPAYMENT, TOTAL, TIP) values (?, ?, ?, ?, 0)",
              {s.Id, s.Id, s.Way, total.ToVariant()});
    }
  }

  TApplicationDataModules Modules;
  std::unique_ptr<backoffice::TRecordingMainForm> Form;
};

TEST_F(OpenTFormDemoTest, TheScreenWithASaleSelectedFitsEveryTillDisplay) {
  testsupport::ScopedDialogs dialogs;
  TOpenTForm form;
  form.TheDate = platform::Clock::Now();
  // One form goes through all the displays, so each round has to put it back into a known state.
  for (const QSize& size : testsupport::TillDisplays()) {
    SCOPED_TRACE(testsupport::SizeName(size).toStdString());
    QScreen* screen = testsupport::TillScreen(size);
    ASSERT_NE(screen, nullptr);
    // Hidden before it changes screens, so that it is laid out and shown anew on each display.
    form.hide();
    form.setScreen(screen);
    QRect place(QPoint(0, 0), QSize(1010, 672));
    place.moveCenter(screen->availableGeometry().center());
    form.setGeometry(place);
    form.show();
    QCoreApplication::processEvents();
    // The day's sales, the fourth selected.
    form.AllRadio->click();
    ASSERT_EQ(form.State.List.RecordCount(), 6);
    // With the newest first the rows are 1006, 1005, 1004, 1003, so index 3 is sale 1003, whose
    // three lines fill the detail pane.
    form.DBGrid1->setCurrentIndex(form.DBGrid1->model()->index(3, 0));
    emit form.DBGrid1->clicked(form.DBGrid1->currentIndex());
    QCoreApplication::processEvents();
    EXPECT_EQ(form.DetailGroup->title(), "Inv 1003");
    EXPECT_EQ(form.State.Detail.Lines.RecordCount(), 3);
    EXPECT_TRUE(testsupport::Fits(form));
    // The pictures are taken at one size only; the other displays are just checked for fit.
    if (size == QSize(1024, 768)) testsupport::Screenshot(form, "invoice-browser");
    // Each tab of the "Advance" page fits too.
    form.PageControl1->setCurrentWidget(form.AdvancePage);
    for (int tab = 0; tab < form.AdvanceTabs->count(); ++tab) {
      SCOPED_TRACE(form.AdvanceTabs->itemText(tab).toStdString());
      form.AdvanceTabs->setCurrentIndex(tab);
      QCoreApplication::processEvents();
      EXPECT_TRUE(testsupport::Fits(form));
    }
    if (size == QSize(1024, 768)) testsupport::Screenshot(form, "invoice-browser-advance");
    // Back to the first page, so that the next display starts with the same view and not on the
    // last "Advance" tab.
    form.PageControl1->setCurrentWidget(form.FindPage);
  }
  form.hide();
}

}  // namespace
