// The back-office screen on the fixture month: how it opens, its picture at each till display, the period
// choice, the selectors' header and blank items, the summary bar's filters, the text filter, the searches,
// the drill-down into an account, the CSV export, the tool bar's rights and the cloud import's set-up notice.
#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "pos/accounting/BackOffice.h"
#include "pos/accounting/PeticashTableU.h"
#include "pos/accounting/tests/BookFixture.h"
#include "pos/cashup/DebitU.h"
#include "pos/clients/ClientPaymentU.h"
#include "testsupport/LayoutCheck.h"
#include "testsupport/TestEnv.h"

namespace {

using accounting::TBackOfficeScreens;
using backoffice::kHolder;
using backoffice::kNobody;
using booktest::kFrom;
using booktest::kTo;

// The fixture puts today on 20 March 2026, inside the fixture month, so a screen that opens on one
// day can be told from one that shows the whole month. The tests work the real widgets and read
// back captions, row counts and totals.
class BackOfficeScreenTest : public booktest::BookTest {
protected:
  void SetUp() override {
    BookTest::SetUp();
    // Right 63 is added to what the user already holds; the client payment button on the tool bar
    // asks for it.
    ExecSql(Sql(), "insert into ACCESS (USERID, ACCESSNUMBER) values (?, 63)", {kHolder});
    Commit();
    platform::Clock::SetFixed(QDateTime(QDate(2026, 3, 20), QTime(10, 0)));
    Form->The_UserID = kHolder;
  }
  void TearDown() override {
    // These hooks are static and outlive the form. Tests fill them with lambdas that refer to
    // their own local variables, so they must be emptied before the next test.
    TBackOfficeScreens::ShowPetiCashForm = nullptr;
    TBackOfficeScreens::Get_Vosk_Transactions = nullptr;
    TBackOfficeScreens::Get_VoskInv = nullptr;
    // The default locale belongs to the whole process. The CSV test changes it, and number texts
    // in later tests would change with it.
    QLocale::setDefault(QLocale::c());
    platform::Clock::Reset();
    BookTest::TearDown();
  }
  // Opens the screen as its openers do, without its modal loop.
  std::unique_ptr<TPeticashTableForm> Open() {
    // The events are processed once so that work queued by show() is done before a test looks at
    // the screen.
    auto form = std::make_unique<TPeticashTableForm>();
    form->show();
    QCoreApplication::processEvents();
    return form;
  }
  // Setting the index from code does not emit activated, which Qt sends only for a user's choice.
  // The screen builds its views on that signal, so it is sent by hand.
  static void Choose(QComboBox* box, int item) {
    box->setCurrentIndex(item);
    emit box->activated(item);
  }
  static int Rows(TPeticashTableForm& f) { return f.DBGrid1->model()->rowCount(); }
  // The name of the right is taken from the main form, so the expected prompt follows it.
  static QString Prompt(int right) {
    return "Enter a user code that may authorise: " + TMainForm::Get_AccessName(right);
  }
};

TEST_F(BackOfficeScreenTest, OpensOnTodayWithNothingShownAndTheBookFitsEveryDisplay) {
  auto f = Open();
  EXPECT_EQ(f->windowTitle(), "Back office");
  QStringList tabs;
  for (int i = 0; i < f->PageControl2->count(); ++i) tabs << f->PageControl2->tabText(i);
  EXPECT_EQ(tabs, QStringList({"General Ledger", "Balance Sheet", "Batch Processing", "Bank", "Cash On Hand",
                               "System transactions"}));
  EXPECT_FALSE(f->PageControl2->isTabVisible(5));
  EXPECT_EQ(f->PageControl2->currentWidget(), f->TabSheet7);
  EXPECT_EQ(f->PageControl1->currentWidget(), f->SearchPage);
  // Both ends are today by the fixed clock: the screen opens with a period of one day and no rows.
  EXPECT_EQ(f->DateLabel->text(), " Totals for:  20 Mar 26   TO   20 Mar 26");
  EXPECT_EQ(f->Info_label2->text(), "Use quick view or Select date");
  EXPECT_EQ(Rows(*f), 0);
  for (QLineEdit* box : {f->C_Edit, f->D_Edit, f->DifEdit, f->VATEdit})
    EXPECT_TRUE(box->text().contains("0.00")) << box->objectName().toStdString();
  EXPECT_TRUE(f->VATBox->isChecked());
  EXPECT_TRUE(f->INfoPanel->text().startsWith("Last month locked for editing =>  "));
  EXPECT_EQ(f->CatBox->currentIndex(), -1);
  EXPECT_GT(f->CatBox->count(), 10);
  EXPECT_EQ(f->SuppBox->itemText(0), "Corner Shop");
  // An index of -1 means nothing is chosen, although the box is filled; a preset supplier would
  // change what the tool bar opens.
  EXPECT_EQ(f->SuppBox->currentIndex(), -1);
  EXPECT_EQ(f->SortInt, 2);

  for (const QSize& size : testsupport::TillDisplays()) {
    SCOPED_TRACE(testsupport::SizeName(size).toStdString());
    // Stops here if the form cannot be brought to this size, since the fit check would then say
    // nothing about the display.
    ASSERT_TRUE(booktest::ShowOnDisplay(*f, size));
    // The book is filled with the month's detail rows first, so the layout is checked with data in
    // the grid and not on an empty screen.
    booktest::ShowTheMonth(*f);
    f->gPLDetails = true;
    f->update_Grid();
    QCoreApplication::processEvents();
    EXPECT_TRUE(testsupport::Fits(*f));
    if (size == QSize(1024, 768)) testsupport::Screenshot(*f, "back-office-book");
  }
}

TEST_F(BackOfficeScreenTest, ChosenPeriodBringsTheSalesRowsAndCancelKeepsToday) {
  auto f = Open();
  f->ShowLegacyTab1Click();
  {
    testsupport::ScopedDialogs dialogs;
    // A cancelled picker must leave both the label and the empty grid as they were.
    dialogs->ExpectModal("TSelectDateForm", [](platform::Form&) { return platform::mrCancel; });
    f->SelectDate1->trigger();
  }
  EXPECT_EQ(f->DateLabel->text(), " Totals for:  20 Mar 26   TO   20 Mar 26");
  EXPECT_EQ(Rows(*f), 0);
  booktest::ShowTheMonth(*f);
  EXPECT_EQ(f->DateLabel->text(), " Totals for:  01 Mar 26   TO   31 Mar 26");
  EXPECT_EQ(f->Info_label2->text(), "Ledger Account Summary: all");
  EXPECT_EQ(Rows(*f), 13);  // eight accounts, three sales and two stock rows
  // Credits 1170 + the closed sales 300 + stock credited 40; debits 500 + sales credited 20 + stock 200.
  EXPECT_TRUE(f->C_Edit->text().contains("510.00")) << f->C_Edit->text().toStdString();
  EXPECT_TRUE(f->D_Edit->text().contains("720.00")) << f->D_Edit->text().toStdString();
  // The difference is credits less debits: 1510 - 720 = 790. The credit check looks for "510.00"
  // only, so it does not depend on how the thousands are separated.
  EXPECT_TRUE(f->DifEdit->text().contains("790.00")) << f->DifEdit->text().toStdString();
}

TEST_F(BackOfficeScreenTest, HeaderAndBlankItemsLeaveTheViewAndTheOthersBuildTheirs) {
  auto f = Open();
  booktest::ShowTheMonth(*f);
  const QString caption = f->Info_label2->text();
  const struct {
    QComboBox* box;
    QList<int> items;
  } idle[] = {{f->ViewBox, {2, 3, 6, 7, 10, 11, 14}}, {f->TraBox, {0, 4, 5, 9, 10}}, {f->FixedBox, {2, 5, 8}}};
  // These entries are headings or blank lines in the selectors. Choosing one must leave the
  // caption and the 13 rows of the month as they are.
  for (const auto& c : idle)
    for (int item : c.items) {
      SCOPED_TRACE(c.box->itemText(item).toStdString());
      Choose(c.box, item);
      EXPECT_EQ(f->Info_label2->text(), caption);
      EXPECT_EQ(Rows(*f), 13);
    }
  // Set without the signal, so no view is built. It only gives the box a value that the next
  // choice in another selector has to put back to 0.
  f->FixedBox->setCurrentIndex(4);
  Choose(f->ViewBox, 8);
  EXPECT_EQ(f->Info_label2->text(), "Cash off - Bank grouped");
  EXPECT_EQ(f->FixedBox->currentIndex(), 0);
  EXPECT_EQ(f->SortInt, 13);
  Choose(f->TraBox, 1);
  EXPECT_EQ(f->Info_label2->text(), "Group bank payments");
  // The button runs the view still standing in its own box, even though another selector has been
  // used in between.
  f->ViewGo->click();
  EXPECT_EQ(f->Info_label2->text(), "Cash off - Bank grouped");
  Choose(f->FixedBox, 4);
  EXPECT_EQ(f->Info_label2->text(), "Ledger Details: sales");
  EXPECT_TRUE(f->gPLDetails);
  EXPECT_EQ(f->infostr, "detail");
  // Coming from the details, a summary item must also switch gPLDetails off, or the next refresh
  // would show single entries.
  Choose(f->FixedBox, 9);
  EXPECT_EQ(f->Info_label2->text(), "Ledger Account Summary: expense");
  EXPECT_FALSE(f->gPLDetails);
}

TEST_F(BackOfficeScreenTest, SummaryBarFilterTextFilterAndSearches) {
  auto f = Open();
  booktest::ShowTheMonth(*f);
  // This list has four rows, three credits and one debit, which the filters below split as 3 and
  // 1.
  Choose(f->TraBox, 12);  // every petty-cash entry one by one
  ASSERT_EQ(f->Info_label2->text(), "Detailed transaction list");
  ASSERT_EQ(Rows(*f), 4);
  const QString excl = f->C_Edit->text();
  EXPECT_TRUE(excl.contains("130.00")) << excl.toStdString();
  // The box starts ticked and the totals leave VAT out. Unticked, the credits show 130.00 + 19.50
  // VAT = 149.50.
  f->VATBox->click();
  EXPECT_TRUE(f->C_Edit->text().contains("149.50")) << f->C_Edit->text().toStdString();
  f->VATBox->click();
  // A click on a box or its label filters on its direction; the nett and VAT boxes show all again.
  QTest::mouseClick(f->C_Edit, Qt::LeftButton);
  EXPECT_EQ(f->InOutBox->currentText(), "Credits only");
  EXPECT_EQ(Rows(*f), 3);
  // The totals follow the filter: with only credits shown, the debit box falls to zero.
  EXPECT_TRUE(f->D_Edit->text().contains("0.00"));
  QTest::mouseClick(f->Label10, Qt::LeftButton);
  EXPECT_EQ(f->InOutBox->currentText(), "Debits only");
  EXPECT_EQ(Rows(*f), 1);
  QTest::mouseClick(f->VATEdit, Qt::LeftButton);
  EXPECT_EQ(f->InOutBox->currentText(), "View All");
  EXPECT_EQ(Rows(*f), 4);

  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("Select a search field!");
  // No field is chosen yet, so the search asks for one and leaves the rows alone.
  f->Button3->click();
  f->SearchBox->setCurrentIndex(5);  // "Amount"
  // Text that is no number cannot be compared with an amount. The search reports failure and the
  // four rows stay.
  f->FilterEdit->setText("ten");
  dialogs->ExpectMessage("Search not successfull");
  QTest::keyClick(f->FilterEdit, Qt::Key_Return);
  EXPECT_EQ(Rows(*f), 4);
  f->SearchBox->setCurrentIndex(2);  // "Description"
  // The text filter ignores case, so this finds O'Brien. The apostrophe is there to show that a
  // quote in the text does not break the filter.
  f->FilterEdit->setText("o'brien");
  f->Button3->click();
  EXPECT_EQ(Rows(*f), 1);
  EXPECT_TRUE(f->C_Edit->text().contains("0.00"));
  EXPECT_TRUE(f->D_Edit->text().contains("50.00"));
  // An empty text is not an error here: it takes the filter off and all four rows return.
  f->FilterEdit->clear();
  f->Button3->click();
  EXPECT_EQ(Rows(*f), 4);
  f->FilterEdit->setText("M");
  f->Button3->click();
  EXPECT_EQ(Rows(*f), 2);
  f->Button4->click();
  EXPECT_EQ(Rows(*f), 4);

  // Part of a number is not enough: "INV" does not find INV-77, and a failed search leaves the
  // former view and its caption standing.
  f->FindEdit->setText("INV");
  dialogs->ExpectMessage("Invoice No INV not found");
  QTest::keyClick(f->FindEdit, Qt::Key_Return);
  EXPECT_EQ(f->Info_label2->text(), "Detailed transaction list");
  f->FindEdit->setText("INV-77");
  QTest::keyClick(f->FindEdit, Qt::Key_Return);
  EXPECT_EQ(f->Info_label2->text(), "Invoice: INV-77");
  EXPECT_EQ(Rows(*f), 1);
  // Unlike the text filter above, this search minds the case, so the same name fails in small
  // letters and succeeds as written.
  f->DescEdit->setText("o'brien");
  dialogs->ExpectMessage("Description \"o'brien\" was not found. The search is case sensitive!");
  QTest::keyClick(f->DescEdit, Qt::Key_Return);
  f->DescEdit->setText("O'Brien");
  QTest::keyClick(f->DescEdit, Qt::Key_Return);
  EXPECT_EQ(f->Info_label2->text(), "Description: O'Brien");
  EXPECT_EQ(Rows(*f), 1);
  EXPECT_EQ(dialogs->Pending(), 0u);
}

TEST_F(BackOfficeScreenTest, RowClickPicksItsAccountForTheDetailsAndTitlesSort) {
  auto f = Open();
  booktest::ShowTheMonth(*f);
  // A click on a summary row puts its account into the box, and "View details" then works from
  // that choice.
  f->DBGrid1CellClick(4);  // GENERAL EXPENSES
  EXPECT_EQ(f->CatBox->currentText(), "EXPENSE - GENERAL EXPENSES");
  f->ViewDetails1->trigger();
  EXPECT_EQ(f->Info_label2->text(), "Category details: EXPENSE - GENERAL EXPENSES");
  EXPECT_EQ(Rows(*f), 4);
  // Details drill no further, and a click on a detail row leaves the box alone.
  f->CatBox->setCurrentIndex(-1);
  // The box was emptied just before, so an index still at -1 shows that the click on a detail row
  // chose nothing.
  f->DBGrid1CellClick(0);
  EXPECT_EQ(f->CatBox->currentIndex(), -1);
  f->ViewDetails1->trigger();
  EXPECT_EQ(f->Info_label2->text(), "Category details: EXPENSE - GENERAL EXPENSES");
  // The first click on a title sorts upwards and puts 11.50 on top; the second click on the same
  // title turns the order and brings 115.00 up.
  f->DBGrid1TitleClick(5);
  EXPECT_EQ(f->Info_label2->text(), "Grid Sorted by: Amount");
  EXPECT_EQ(f->DBGrid1->model()->index(0, 5).data().toString(), "11.50");
  f->DBGrid1TitleClick(5);
  EXPECT_EQ(f->DBGrid1->model()->index(0, 5).data().toString(), "115.00");
  // The creditors' invoices: per account, then that account's invoices.
  f->Creditors1->trigger();
  EXPECT_EQ(f->Info_label2->text(), "Expenses for creditors");
  EXPECT_TRUE(f->Creditors1->isChecked());
  // The same click and "View details" pair works on this view too, but leads to the creditors' own
  // detail list and not to the category details.
  f->DBGrid1CellClick(0);
  f->ViewDetails1->trigger();
  EXPECT_EQ(f->Info_label2->text(), "Creditors Expense details");
  // The two invoices lie on opposite sides, 23.00 credit and 115.00 debit, so each total shows one
  // of them.
  EXPECT_EQ(Rows(*f), 2);
  EXPECT_TRUE(f->C_Edit->text().contains("23.00"));
  EXPECT_TRUE(f->D_Edit->text().contains("115.00"));
}

TEST_F(BackOfficeScreenTest, ExportWritesTheSelectedRowsOnly) {
  // The file is compared byte for byte with one written for en_GB, so number and date texts must
  // not depend on the machine's settings.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
  auto f = Open();
  booktest::ShowTheMonth(*f);
  // The account is looked up by its key, as its position in the box depends on the other accounts.
  f->CatBox->setCurrentIndex(f->CatBox->findData(44));
  f->CatGo->click();
  ASSERT_EQ(Rows(*f), 4);
  {
    testsupport::ScopedDialogs dialogs;  // nothing selected: nothing asked, nothing written, and it says so
    dialogs->ExpectMessage("No rows are selected to export");
    f->ExporttoCSV1->trigger();
    // One dialog in all: the note. A save dialog as well would mean that the name was asked before
    // the selection was checked.
    EXPECT_EQ(dialogs->ShownDialogs().size(), 1u);
  }
  QTemporaryDir out;
  const QString file = out.filePath("expenses");
  {
    testsupport::ScopedDialogs dialogs;
    // The chosen name has no extension; the export adds ".CSV", and the file is opened under that
    // name below.
    dialogs->ExpectSaveFile(file);
    f->Selectallrows1->trigger();
    f->ExporttoCSV1->trigger();
    ASSERT_EQ(dialogs->ShownDialogs().size(), 1u);
    EXPECT_EQ(dialogs->ShownDialogs()[0].proposed, "Expenses.CSV");
  }
  QFile written(file + ".CSV");
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  QFile golden(testsupport::BuildSetting("SourceDir") + "/pos/accounting/tests/golden/Expenses-en_GB.csv");
  ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << golden.fileName().toStdString();
  // Read once into a variable, because a second readAll would return nothing and the failure text
  // needs the content too.
  const QByteArray bytes = written.readAll();
  EXPECT_EQ(bytes, golden.readAll()) << bytes.toStdString();
}

TEST_F(BackOfficeScreenTest, ToolBarOpensOnlyWithItsRights) {
  auto f = Open();
  booktest::ShowTheMonth(*f);
  // The row count is the test's sign of a refresh: it stays at 13 until the view is read again and
  // is 14 afterwards.
  ASSERT_EQ(Rows(*f), 13);
  // Another till books bank charges received: only a refresh shows them.
  ExecSql(Sql(), "insert into TRANSACT (TRANSACTID, T_DATE, AMOUNT, VAT, PAYMENT, METHODID, EXPENSECATID, ACCID, CASHUP) "
                 "values (150, '2026-03-21', 5, 0, 'debit', 7, 33, 2, 'no')");
  Commit();
  {
    testsupport::ScopedDialogs dialogs;
    // No screen is hooked in for these two buttons yet, so they must say so and not fail silently.
    dialogs->ExpectMessage(TMainForm::ScreenNotAvailableText("Expense details..."));
    dialogs->ExpectMessage(TMainForm::ScreenNotAvailableText("Staff..."));
    f->AdvGlowButton5->click();
    f->Staffwages1->trigger();
  }
  QList<int> captured;
  // Stands for the expense form and reports success, which makes the back office refresh. The ids
  // are kept to see whether and how it was called.
  TBackOfficeScreens::ShowPetiCashForm = [&](QWidget*, int pPettyID) {
    captured << pPettyID;
    return true;
  };
  Form->The_UserID = kNobody;
  {
    testsupport::ScopedDialogs dialogs;
    // An empty answer cancels the prompt. Each button asks for its own right: 6 for expenses, 32
    // for clients and 63 for client payments.
    for (int right : {6, 32, 63}) dialogs->ExpectInput(Prompt(right), std::nullopt);
    f->AdvGlowButton5->click();
    f->AdvGlowButton4->click();
    f->AdvGlowButton8->click();
  }
  EXPECT_TRUE(captured.isEmpty());
  EXPECT_EQ(Rows(*f), 13) << "a refused expense form refreshes nothing";
  Form->The_UserID = kHolder;
  f->AdvGlowButton5->click();
  // Exactly one call: none came from the refused attempt, and the holder's click went through
  // without a prompt.
  EXPECT_EQ(captured, QList<int>({0}));
  EXPECT_EQ(Rows(*f), 14);

  testsupport::ScopedDialogs dialogs;
  const auto cancel = [](platform::Form&) { return platform::mrCancel; };
  dialogs->ExpectModal("clients::TViewClientF", cancel).ExpectModal("clients::TClientPayment", [](platform::Form& w) {
    EXPECT_EQ(static_cast<clients::TClientPayment&>(w).CID, -1);
    return platform::mrCancel;
  });
  f->AdvGlowButton4->click();
  f->AdvGlowButton8->click();
  // Builds a handler that checks which supplier the debit form was opened with and then cancels
  // it. The cast is unchecked and relies on the dialog name given with the expectation.
  const auto supplier = [](int gsid) {
    return [gsid](platform::Form& w) {
      EXPECT_EQ(static_cast<TDebitForm&>(w).GSID, gsid);
      return platform::mrCancel;
    };
  };
  // With nothing chosen the form gets 0. The first supplier in the box has the key -1, so a
  // negative key is a real choice and must not be taken for "none".
  dialogs->ExpectModal("TDebitForm", supplier(0)).ExpectModal("TDebitForm", supplier(-1));
  f->AdvGlowButton7->click();
  f->SuppBox->setCurrentIndex(0);
  f->AdvGlowButton7->click();
  dialogs->ExpectModal("TGraphForm", cancel).ExpectModal("TCalculator", cancel);
  f->Graphs1->trigger();
  f->Calculator1->trigger();
  EXPECT_EQ(dialogs->Pending(), 0u);
}

TEST_F(BackOfficeScreenTest, CloudImportNeedsASyncIdAndAYes) {
  auto f = Open();
  QStringList imported;
  {
    testsupport::ScopedDialogs dialogs;
    // Without a sync ID the run ends at this message, and the import question is not reached.
    dialogs->ExpectMessage("This store has no Vosk Sync ID", platform::mrNo);
    f->ImportBankStatement1->trigger();
  }
  ExecSql(Sql(), "update YOURINFO set WAREHOUSE_SYNC_ID = 'WH-1' where YOURKEY = 1");
  Commit();
  testsupport::ScopedDialogs dialogs;
  // With the ID stored the question comes. The No ends it here, before it is checked whether an
  // import is hooked in.
  dialogs->ExpectMessage("Would you like import Vosk transactions?", platform::mrNo);
  f->ImportBankStatement1->trigger();
  dialogs->ExpectMessage("Would you like import Vosk transactions?", platform::mrYes)
      .ExpectMessage(TMainForm::ScreenNotAvailableText("Vosk transactions import"));
  f->ImportBankStatement1->trigger();
  // Both hooks write into one list, so the last check covers the order as well: transactions
  // first, then invoices, each once and in "full" mode.
  TBackOfficeScreens::Get_Vosk_Transactions = [&](bool, const QString& mode) { imported << "transactions " + mode; };
  TBackOfficeScreens::Get_VoskInv = [&](bool, const QString& mode) { imported << "invoices " + mode; };
  dialogs->ExpectMessage("Would you like import Vosk transactions?", platform::mrYes);
  f->ImportBankStatement1->trigger();
  EXPECT_EQ(imported, QStringList({"transactions full", "invoices full"}));
}

TEST_F(BackOfficeScreenTest, TabMovesNoFocus) {
  auto f = Open();
  f->ShowLegacyTab1Click();
  f->PageControl2->setCurrentWidget(f->TabSheet1);
  // Qt gives a widget the focus only in the active window; without this the check at the end could
  // meet no focused widget at all.
  f->activateWindow();
  f->FindEdit->setFocus();
  QCoreApplication::processEvents();
  // Tab would normally go to the next field. On this screen the key must leave the cursor where it
  // is.
  QTest::keyClick(f->FindEdit, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), f->FindEdit);
}

}  // namespace
