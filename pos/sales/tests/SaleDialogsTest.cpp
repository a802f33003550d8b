// The small dialogs around the sale on a real store: the removal form, "Open transactions", the export
// destination picker, the print-location notice and the scan grid's line options; each one's picture at
// the smallest till display.
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

#include "pos/core/GlowButton.h"
#include "pos/sales/GridOptionU.h"
#include "pos/sales/NotFoundU.h"
#include "pos/sales/TheOpenTablesU.h"
#include "pos/sales/frmCountryCodesZRA.h"
#include "pos/sales/tests/SaleCommandFixture.h"
#include "testsupport/LayoutCheck.h"

using namespace salecommandtest;

namespace {

// Shows the window on the till's smallest display, checks that it reads well there and keeps its picture.
void ShowAndPicture(QWidget& window, const QString& name) {
  QScreen* screen = testsupport::TillScreen(QSize(1024, 768));
  // A failed ASSERT returns from this helper alone, not from the test that called it, so the
  // caller goes on without a shown window.
  ASSERT_NE(screen, nullptr);
  window.setScreen(screen);
  // The offset is added to the screen's own top left corner because screens share one desktop;
  // plain (40, 40) could land on another display.
  window.move(screen->availableGeometry().topLeft() + QPoint(40, 40));
  window.show();
  // Pending show and layout events have to run first, otherwise the fit check and the picture
  // would see sizes not yet settled.
  QApplication::processEvents();
  EXPECT_TRUE(testsupport::Fits(window));
  testsupport::Screenshot(window, name);
}

TEST_F(SaleCommandTest, RemovalFormListsTheLinesAndReadsWell) {
  Scan(kCoke, 3);
  Scan(kPie, 1);
  TRemoveForm form(*Cash);
  ShowAndPicture(form, "remove-form");
  // Two products give three entries: entry 0 is not a sale line, Coke is at 1 and Pie at 2.
  ASSERT_EQ(form.ListBox1->count(), 3);
  EXPECT_EQ(form.ListBox1->currentRow(), 2) << "the last entry is selected";
  EXPECT_TRUE(form.ListBox1->item(2)->text().startsWith("1   Pie   R25.00"));
  // Down from the code edit picks the first line, Up on the first entry goes back to the edit.
  form.BarcodeEdit->setFocus();
  // The list stood on row 2, so landing on row 1 shows that Down jumps to the first sale line and
  // not to the next row.
  QTest::keyClick(form.BarcodeEdit, Qt::Key_Down);
  EXPECT_EQ(form.ListBox1->currentRow(), 1);
  // Up leaves the list from its first entry, so the selection is put on row 0 before the key is
  // sent.
  form.ListBox1->setCurrentRow(0);
  QTest::keyClick(form.ListBox1, Qt::Key_Up);
  EXPECT_TRUE(form.BarcodeEdit->hasFocus());
  QTest::keyClick(&form, Qt::Key_Escape);
  EXPECT_FALSE(form.isVisible());
  EXPECT_TRUE(form.gJustExit);
}

TEST_F(SaleCommandTest, OpenTransactionsListsOpenSalesQuotesAndProformas) {
  // One row for each state word; the form is expected to show the first three and leave out the
  // closed sale and the lay-by.
  const struct {
    int id;
    const char* comment;
  } rows[] = {{61, "open"}, {62, "quote"}, {63, "pfinv"}, {64, "closed"}, {65, "laybuy"}};
  for (const auto& r : rows)
    ExecSql(Sql(), "insert into OPENTABLETEMP (OPENTABLEID, TABLENUMBER, COMMENT, USERID, TOTAL, CREGNAMEID) "
                   "values (?, ?, ?, ?, 12.5, 1)",
            {r.id, QString("T%1").arg(r.id), r.comment, entrytest::kSam});
  MainForm->CommitWork();
  TTheOpenTableForm form;
  ShowAndPicture(form, "open-transactions");
  EXPECT_TRUE(form.KeyPreview);
  QList<int> ids;
  // The bookmarks are walked in the order shown, so the one comparison below checks the filter and
  // the sorting, highest number first.
  for (int b : form.OpenTables.VisibleBookmarks())
    ids << form.OpenTables.Value(b, form.OpenTables.FieldIndex("OPENTABLEID")).toInt();
  EXPECT_EQ(ids, (QList<int>{63, 62, 61}));
  form.DBGrid1->setFocus();
  QTest::keyClick(form.DBGrid1, Qt::Key_Delete);
  // Delete in the grid must be swallowed: the list keeps its 3 rows and the table all 5, the two
  // hidden ones included.
  EXPECT_EQ(form.OpenTables.RecordCount(), 3);
  EXPECT_EQ(Value("select count(*) from OPENTABLETEMP where OPENTABLEID between 61 and 65").toInt(), 5);
  form.CloseButton->click();
  EXPECT_FALSE(form.KeyPreview);
}

TEST_F(SaleCommandTest, CountryPickerTakesTheRowOrNothing) {
  ExecSql(Sql(), "insert into ZRA_COUNTRY (ZRC_ID, ZRC_CODE, ZRC_COUNTRY) values (1, 'ZM', 'Zambia')");
  ExecSql(Sql(), "insert into ZRA_COUNTRY (ZRC_ID, ZRC_CODE, ZRC_COUNTRY) values (2, 'ZA', 'South Africa')");
  MainForm->CommitWork();
  struct RCase {
    const char* search;
    const char* code;
    const char* country;
  };
  // South Africa was inserted second, so the first case shows that insertion order does not decide
  // the pick. "zam" finds Zambia whatever the case of its letters, and a search without a match
  // leaves code and country both blank.
  for (const RCase& c : {RCase{"", "ZA", "South Africa"}, RCase{"zam", "ZM", "Zambia"}, RCase{"Narnia", "", ""}}) {
    SCOPED_TRACE(c.search);
    // Each case gets its own picker, so a country chosen in one cannot pass for the result of the
    // next.
    TfrmZRA_Country picker;
    ShowAndPicture(picker, "export-destination");
    picker.edtSearch->setText(c.search);
    picker.btnNext->click();
    EXPECT_EQ(picker.gCountryCode, c.code);
    EXPECT_EQ(picker.gCountry, c.country);
  }
}

TEST_F(SaleCommandTest, NoticeAsksForAPrintLocationByItsNames) {
  Reg.WriteString("Slip", "kitchen2_name", "Cocktail Bar");
  struct RCase {
    int index;  // -1: closed without "Select"
    const char* code;
  };
  for (const RCase& c : {RCase{1, "bar"}, RCase{5, "bar3"}, RCase{-1, "kitchen"}}) {
    SCOPED_TRACE(c.code);
    // The handler plays the user and must be registered before AskPrintLocation opens the form, as
    // that call returns once the form is closed.
    Dialogs->ExpectModal("TNotFoundForm", [&c](platform::Form& f) {
      auto& notice = static_cast<TNotFoundForm&>(f);
      EXPECT_EQ(notice.Text(), "Select print location");
      // Entry 1 shows the name from the registry and entry 2, which has none, its built-in text.
      // The code returned goes by position: "Cocktail Bar" still answers "bar".
      EXPECT_EQ(notice.cbPrintLocation->itemText(1), "Cocktail Bar");
      EXPECT_EQ(notice.cbPrintLocation->itemText(2), "Kitchen 2");
      // Closing without a choice makes the caller fall back to "kitchen".
      if (c.index < 0) return int(platform::mrClose);
      notice.cbPrintLocation->setCurrentIndex(c.index);
      notice.btnSelect->click();
      return notice.ModalResult();
    });
    EXPECT_EQ(AskPrintLocation(), c.code);
  }
  TNotFoundForm notice;
  notice.SetPrintLocationMode();
  ShowAndPicture(notice, "print-location");
  // With nothing selected the button asks for a choice and printKitchen keeps its starting value.
  notice.cbPrintLocation->setCurrentIndex(-1);
  Dialogs->ExpectMessage("Please select a print location");
  notice.btnSelect->click();
  EXPECT_EQ(notice.printKitchen, "kitchen");
  notice.close();
}

TEST_F(SaleCommandTest, GridOptionsRunTheChosenCommandAfterClosing) {
  int prints = 0;
  // The hook takes the place of the print chooser, so the counter tells whether the command ran.
  TCashFormHooks::OpenPrintForm = [&](TCashForm&) { ++prints; };
  Scan(kCoke, 1);
  Store();
  {
    // The inner block destroys this form before ShowGridOptions makes its own.
    TGridOptionsForm options;
    ShowAndPicture(options, "grid-options");
    EXPECT_TRUE(options.DiscountButton->hasFocus());
    options.close();
  }
  // "Print...": the print chooser; "Remove Product": the removal form; Esc: nothing but the focus.
  Dialogs->ExpectModal("TGridOptionsForm", [](platform::Form& f) {
    static_cast<TGridOptionsForm&>(f).PrintButton->click();
    // The button's modal result goes back to ShowGridOptions, which runs the matching command once
    // the options are closed.
    return f.ModalResult();
  });
  ShowGridOptions(*Cash);
  EXPECT_EQ(prints, 1);
  Dialogs->ExpectModal("TGridOptionsForm", [](platform::Form& f) {
    static_cast<TGridOptionsForm&>(f).RemoveButton->click();
    return f.ModalResult();
  });
  // The removal form opens inside the next ShowGridOptions call, so its handler has to be waiting
  // beforehand.
  RemoveForm([](TRemoveForm& r) { r.DoneButton->click(); });
  ShowGridOptions(*Cash);
  Dialogs->ExpectModal("TGridOptionsForm", [](platform::Form& f) {
    QTest::keyClick(&f, Qt::Key_Escape);
    return f.ModalResult();
  });
  ShowGridOptions(*Cash);
  // Still 1: neither the removal nor Esc reached the print command.
  EXPECT_EQ(prints, 1);
}

}  // namespace
