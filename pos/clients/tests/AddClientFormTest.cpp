// The client editor on a store: the filter search, the pick for the sale, "Go", the openers and its pages.
#include <gtest/gtest.h>

#include <QtCore/QAbstractItemModel>
#include <QtSql/QSqlQuery>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableView>

#include "pos/clients/AddClientU.h"
#include "pos/clients/tests/ClientFixture.h"
#include "pos/core/MainUnit.h"
#include "pos/sales/TouchKeyboard.h"
#include "testsupport/LayoutCheck.h"

namespace {

using clients::TAddClientF;

// Drives the client editor through its widgets, signals and hooks on a test store and checks both
// the form and the stored rows. SetUp commits three clients whose last names separate a
// starts-with match from a contains match, and the helpers reach rows through the filter, as the
// grid does. Expected messages and modal forms are announced to Dialogs before the action that
// raises them. The hooks and CashForm are shared beyond one test, so a test that sets them to
// something of its own clears or restores them.
class AddClientFormTest : public clienttest::ClientTest {
protected:
  void SetUp() override {
    ClientTest::SetUp();
    // SMITH and Smart both start with "sm" in different case, while ASMAL below has it only in the
    // middle. A contains match would therefore list three clients, not two.
    Client({.id = 1, .first = "JOHN", .last = "SMITH", .company = "", .cell = "0821"});
    Client({.id = 2, .first = "Sue", .last = "Smart", .company = "Smart Shoes"});
    Client({.id = 3, .first = "Ali", .last = "ASMAL"});
    Commit();
  }
  QStringList LastNames(TAddClientF& f) {
    QStringList names;
    const int col = f.Clients.ColumnOf("LASTNAME");
    for (int r = 0; r < f.Filter.rowCount(); ++r)
      names << f.Clients.Field(f.Filter.mapToSource(f.Filter.index(r, 0)).row(), "LASTNAME");
    (void)col;
    // Makes the result independent of the grid's order. The sort is by character code, capitals
    // first, which is why the tests expect "SMITH" before "Smart".
    names.sort();
    return names;
  }
  // Marks a client by number, since its row depends on the filter and the sort. If it is not
  // listed, the failure is recorded but the test goes on with the old row.
  void OnRow(TAddClientF& f, int clientId) {
    for (int r = 0; r < f.Filter.rowCount(); ++r)
      if (f.Clients.Field(f.Filter.mapToSource(f.Filter.index(r, 0)).row(), "CLIENTID").toInt() == clientId) {
        f.ClientGrid->setCurrentIndex(f.Filter.index(r, 0));
        return;
      }
    ADD_FAILURE() << "client " << clientId << " is not listed";
  }
};

TEST_F(AddClientFormTest, LastNameSearchIsAStartsWithMatchWithoutCase) {
  TAddClientF f;
  f.show();
  QApplication::processEvents();
  EXPECT_EQ(f.PageControl1->currentIndex(), 0);  // the "Find" page for a new client
  EXPECT_EQ(f.ModeLabel->text(), "NEW");
  f.SearchField->setCurrentText("Last Name");
  f.FindEdit->setText("sm");
  f.SearchClick();
  EXPECT_EQ(LastNames(f), (QStringList{"SMITH", "Smart"}));
  EXPECT_EQ(f.ClientCount->text(), "Client Count: 2");
  f.ViewAllClick();
  EXPECT_EQ(LastNames(f), (QStringList{"ASMAL", "SMITH", "Smart"}));
  EXPECT_EQ(f.ClientCount->text(), "Client Count: 3");

  // Index -1 means no field is chosen; the search must then ask for one.
  f.SearchField->setCurrentIndex(-1);
  Dialogs->ExpectMessage("Select a search field!");
  f.SearchClick();
}

TEST_F(AddClientFormTest, PickHandsTheClientToTheSalesScreen) {
  TAddClientF f;
  f.show();
  QApplication::processEvents();
  OnRow(f, 2);
  emit f.ClientGrid->doubleClicked(f.ClientGrid->currentIndex());
  EXPECT_EQ(Cash->SaleState.RentCID, 2);
  EXPECT_EQ(f.CID, 2);
  EXPECT_FALSE(f.isVisible());
}

TEST_F(AddClientFormTest, ClientCountWithoutASalesScreenCloses) {
  TAddClientF f;
  f.show();
  QApplication::processEvents();
  // An arbitrary mark: if the click still wrote a client into the sale, the 7 would be gone at the
  // end.
  Cash->SaleState.RentCID = 7;
  CashForm = nullptr;
  QTest::mouseClick(f.ClientCount, Qt::LeftButton);
  // Restored before the checks, so that code running after the click finds the sales screen again.
  CashForm = Cash.get();
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(Cash->SaleState.RentCID, 7);
}

// The touch keyboard under the pages types into the field that has the focus, on the details page as on
// the find page; the menu's entries reach the editor's commands.
TEST_F(AddClientFormTest, KeyboardTypesIntoTheFocusedFieldAndTheMenuReachesTheCommands) {
  TAddClientF f;
  f.show();
  QApplication::processEvents();
  ASSERT_TRUE(f.Keyboard->isVisible());
  f.FindEdit->setFocus();
  // Real mouse clicks on the keys: the text arrives only if pressing a key leaves the focus in the
  // edit field.
  for (const char* key : {"s", "m"}) QTest::mouseClick(f.Keyboard->Key(key), Qt::LeftButton);
  EXPECT_EQ(f.FindEdit->text(), "sm");
  f.SearchField->setCurrentText("Last Name");
  QTest::mouseClick(f.Keyboard->Key("Enter"), Qt::LeftButton);
  EXPECT_EQ(LastNames(f), QStringList({"SMITH", "Smart"}));

  OnRow(f, 2);
  // Setting the current index does not emit clicked, so the signal is sent by hand to run the
  // grid's click handling for client 2.
  emit f.ClientGrid->clicked(f.ClientGrid->currentIndex());
  f.PageControl1->setCurrentIndex(1);
  QApplication::processEvents();
  ASSERT_TRUE(f.Keyboard->isVisible());
  QLineEdit* initials = f.Edits.value("Initials");
  initials->setFocus();
  QTest::mouseClick(f.Keyboard->Key("Shift"), Qt::LeftButton);
  QApplication::processEvents();
  // The key is looked up under its capital only after Shift was clicked and the events were
  // processed.
  QTest::mouseClick(f.Keyboard->Key("S"), Qt::LeftButton);
  EXPECT_EQ(initials->text(), "S");

  // "Client products" takes the client of the grid's row; without its screen it says so.
  int asked = 0;
  // The lambda refers to the local variable asked, so it must not stay in the static hook after
  // the test. Clearing it further down also sets up the case without a screen.
  clients::TAddClientHooks::ClientProducts = [&](int id, QWidget*) { asked = id; };
  f.ClientProductsAction->trigger();
  EXPECT_EQ(asked, 2);
  clients::TAddClientHooks::ClientProducts = nullptr;
  Dialogs->ExpectMessage(TMainForm::ScreenNotAvailableText("Client products"));
  f.ClientProductsAction->trigger();

  // "File" > "New" clears the panel; "Close" closes the editor.
  f.NewAction->trigger();
  EXPECT_EQ(f.ClientIDEdit->text(), "NEW");
  f.CloseAction->trigger();
  EXPECT_FALSE(f.isVisible());
  QStringList entries;
  // Entries are collected menu by menu, so the comparison pins down their order as well as their
  // texts.
  for (QAction* menu : f.MainMenu->actions())
    for (QAction* a : menu->menu()->actions()) entries << menu->text() + " > " + a->text();
  EXPECT_EQ(entries, QStringList({"File > New", "File > Save", "File > Import ZRA Cust", "File > Close",
                                  "Edit > Make all uppercase", "Edit > Link Branch", "Edit > Remove Branch Link",
                                  "View > Client products"}));
}

TEST_F(AddClientFormTest, GoReadsTheBirthDateFromTheIdNumber) {
  TAddClientF f;
  f.show();
  const QDate before(2000, 6, 1);
  f.DateOfBirthEdit->setDate(before);
  // Letters where the date should be: "Go" must leave the birth date as it was.
  f.Edits.value("IdNumber")->setText("ABCDEF1234");
  f.GoClick();
  EXPECT_EQ(f.DateOfBirthEdit->date(), before);
  // The first six digits are read as year, month and day: 85, 01, 15 gives 15 January 1985.
  f.Edits.value("IdNumber")->setText("8501155009087");
  f.GoClick();
  EXPECT_EQ(f.DateOfBirthEdit->date(), QDate(1985, 1, 15));
}

TEST_F(AddClientFormTest, OpensOnTheClientsDetailsAndSavesWhatIsTyped) {
  TAddClientF f;
  // The client and the edit flag are set before show(), because the form chooses its page and
  // fills its fields when it opens.
  f.CID = 2;
  f.Edit_Flag = true;
  f.show();
  QApplication::processEvents();
  EXPECT_EQ(f.PageControl1->currentIndex(), 1);
  EXPECT_EQ(f.ModeLabel->text(), "EDIT");
  EXPECT_EQ(f.Edits.value("LastName")->text(), "Smart");
  EXPECT_EQ(f.NameLookup->currentData().toInt(), 2);
  f.TitleBox->setCurrentText("ms");
  f.Edits.value("Initials")->setText("s");
  f.Edits.value("Email")->setText(" sue@shoes.example ");
  // Choosing COD must set the credit limit to 0 and lock the field at once, before anything is
  // saved.
  f.AccountTypeBox->setCurrentText("COD");
  EXPECT_EQ(f.Edits.value("CreditLimit")->text(), "0");
  EXPECT_FALSE(f.Edits.value("CreditLimit")->isEnabled());
  Dialogs->ExpectMessage("Save changes made to AccNo 2?", platform::mrYes);
  ASSERT_TRUE(f.Save_Client());
  // Read back by SQL and not from the form, so that the stored values are checked: "Smart" became
  // "SMART", "ms" became "MS", and the e-mail lost its outer spaces but kept its case.
  QSqlQuery q = ExecSql(Sql(), "select D.LASTNAME, D.TITLE, D.EMAIL, A.ACCOUNTTYPE from CLIENTDETAILS D "
                               "join CLIENTACCOUNTS A on A.CLIENTID = D.CLIENTID where D.CLIENTID = 2");
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toString(), "SMART");
  EXPECT_EQ(q.value(1).toString(), "MS");
  EXPECT_EQ(q.value(2).toString(), "sue@shoes.example");
  EXPECT_EQ(q.value(3).toString(), "COD");

  f.PriceCatBox->setCurrentIndex(4);
  EXPECT_EQ(f.DiscountLabel->text(), "Increase by %");
}

TEST_F(AddClientFormTest, RefusedSaveShowsThePageOfTheField) {
  TAddClientF f;
  f.show();
  QApplication::processEvents();
  // The form is on the find page here. The refused save has to switch to page 1, where the credit
  // limit is, and keep what was typed.
  f.Edits.value("Company")->setText("Acme");
  f.Edits.value("CreditLimit")->setText("lots");
  Dialogs->ExpectMessage("Only enter currency values for Credit Limit!");
  EXPECT_FALSE(f.Save_Client());
  EXPECT_EQ(f.PageControl1->currentIndex(), 1);
  EXPECT_EQ(f.Edits.value("Company")->text(), "Acme");
}

// The main menu's "Add/Edit client details" and the picker's "Add or Edit Details" open the editor.
TEST_F(AddClientFormTest, OpenersShowTheEditor) {
  SignIn(entrytest::kSam);
  // Gives the signed-in user right 32 ahead of the menu command; the commit makes the row visible
  // to other connections.
  ExecSql(Sql(), "insert into ACCESS (USERID, ACCESSNUMBER) values (?, 32)", {entrytest::kSam});
  Commit();
  // The function takes the place of the user while the form is modal, and its return value becomes
  // the modal result. CID 0 shows that the menu opens the editor without a client.
  Dialogs->ExpectModal("clients::TAddClientF", [](platform::Form& form) {
    auto& f = dynamic_cast<TAddClientF&>(form);
    EXPECT_EQ(f.CID, 0);
    return platform::mrCancel;
  });
  MainForm->Addclient1Click();
  Dialogs->ExpectModal("clients::TAddClientF", [](platform::Form& form) {
    auto& f = dynamic_cast<TAddClientF&>(form);
    EXPECT_EQ(f.CID, 3);
    EXPECT_TRUE(f.Edit_Flag);
    return platform::mrOk;
  });
  ASSERT_TRUE(clients::TClientLinkHooks::EditClient);
  // The argument 3 arrives as the form's CID with Edit_Flag set, and after mrOk the same number
  // comes back to the picker.
  EXPECT_EQ(clients::TClientLinkHooks::EditClient(3), 3);
}

TEST_F(AddClientFormTest, PagesFitTheTillDisplays) {
  const char* pages[] = {"find", "details", "address", "bank", "branch"};
  for (const QSize& size : testsupport::TillDisplays()) {
    SCOPED_TRACE(testsupport::SizeName(size).toStdString());
    QScreen* screen = testsupport::TillScreen(size);
    ASSERT_NE(screen, nullptr);
    TAddClientF f;
    f.CID = 2;
    f.setScreen(screen);
    const QRect area = screen->availableGeometry();
    // At most 1000 by 700, with 40 pixels of height left free: a display of 800 by 600 gives 800
    // by 560, one of 1920 by 1080 gives 1000 by 700.
    f.setGeometry(QRect(area.topLeft(), QSize(std::min(1000, size.width()), std::min(700, size.height() - 40))));
    f.show();
    QApplication::processEvents();
    // An assertion and not an expectation, because the loop indexes pages with the tab number. A
    // new tab fails here until it gets a name in the list.
    ASSERT_EQ(f.PageControl1->count(), int(std::size(pages)));
    for (int p = 0; p < f.PageControl1->count(); ++p) {
      f.PageControl1->setCurrentIndex(p);
      QApplication::processEvents();
      EXPECT_TRUE(testsupport::Fits(f)) << pages[p];
      testsupport::Screenshot(f, QStringLiteral("client-editor-%1-%2").arg(pages[p], testsupport::SizeName(size)));
    }
  }
}

}  // namespace
