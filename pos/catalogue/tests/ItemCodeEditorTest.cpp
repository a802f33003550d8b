// The item-code editor on a real store database: the check digit of retail codes, adding, editing and
// deleting codes through the main form's services, the bulk prefix edits on the rows shown, the look-up,
// the printed list, its dialogs on every till display, and a till whose server goes away.
#include <QtCore/QFile>
#include <QtGui/QScreen>
#include <QtSql/QSqlQuery>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "pos/catalogue/PBarCodeU.h"
#include "pos/catalogue/Unit1.h"
#include "pos/entry/ModifierHooks.h"
#include "pos/entry/ScanHooks.h"
#include "pos/promotions/DiscProductU.h"
#include "pos/promotions/SpecialSettingsU.h"
#include "pos/sales/SelectU.h"
#include "pos/core/DBLookupBox.h"
#include "pos/entry/tests/EntryFixture.h"
#include "shared/FDConnection.h"
#include "testsupport/LayoutCheck.h"

namespace {

// The fixture holds one editor at a time on a store with three products, signed in as a user.
// Tests choose a product with Open(), queue the answers to the coming dialogs and then press a
// button through its click method, because a modal question would otherwise block the call. They
// compare two views of the result: CodesOf() reads what is stored and Shown() what the grid
// displays. Most expectations rely on codes being listed by key, that is in the order they were
// added.
class ItemCodeTest : public entrytest::EntryTest {
protected:
  void SetUp() override {
    EntryTest::SetUp();
    Product({.id = 1, .name = "Apple Juice", .retail = "25.0000", .category = "DRINKS", .supplier = false,
             .stockCode = "AJ-1", .barCode = "6001"});
    Product({.id = 2, .name = "Biltong", .retail = "80.0000", .category = "FOOD", .selPerKg = "yes",
             .supplier = false, .barCode = "5001"});
    Product({.id = 3, .name = "Cheese", .category = "FOOD", .supplier = false, .barCode = "5002"});
    Commit();
    SignIn(entrytest::kSam);
  }
  void TearDown() override {
    // The editor goes first, while the store it reads from is still open. The hooks below are
    // static, so a test that installs them would otherwise leave them active for the tests that
    // follow.
    Form.reset();
    TPriceListHooks::ShowItemCodes = nullptr;
    TDiscPForm::ShowItemCodes = nullptr;
    TScanHooks::ProductFinder = nullptr;
    TScanHooks::ButtonPageFinder = nullptr;
    TModifierHooks::ShowProductFinder = nullptr;
    TSpecialSettingsForm::ShowProductFinder = nullptr;
    SelectLinks.ShowPriceListForm = nullptr;
    EntryTest::TearDown();
  }
  void Commit() {
    Db->MainTransaction.Commit();
    // A new transaction starts at once because later statements expect one to be running. Reads
    // after this point also see what other connections have committed.
    Db->MainTransaction.StartTransaction();
  }
  TPBarcodeForm& Open(int productId = -1) {
    Form = std::make_unique<TPBarcodeForm>();
    Form->show();
    QApplication::processEvents();
    // The default -1 matches no product, which gives an editor with nothing chosen. Setting the
    // key does not list the codes; updatebox() does.
    Form->ProductBox->SetKeyValue(productId);
    Form->updatebox();
    return *Form;
  }
  // The stored codes of a product as "TYPE:CODE", by key.
  QStringList CodesOf(int productId) {
    Commit();
    QStringList codes;
    // Ordered by key, so a row that was changed in place keeps its position while one deleted and
    // added again would move to the end. TYPE is quoted to be taken as a column name.
    QSqlQuery q = ExecSql(Sql(), "select \"TYPE\", BARCODE from BARCODE where PRODUCTID = ? order by BARCODEID",
                          {productId});
    while (q.next()) codes << q.value(0).toString() + ":" + q.value(1).toString();
    return codes;
  }
  QStringList Shown() const {
    QStringList codes;
    // Reads the rows loaded so far without fetching more, so a long list gives its first page.
    for (int r = 0; r < Form->Rows().Count(); ++r) codes << Form->Rows().Value(r, "BARCODE").toString();
    return codes;
  }
  void Add(int productId, const QString& type, const QString& code) {
    Form->ProductBox->SetKeyValue(productId);
    Form->BarBox->setCurrentText(type);
    // The answer has to be queued before the click, since AddClick() does not return until its
    // question has been answered.
    Dialogs->ExpectInput("Enter " + type, code);
    Form->AddClick();
  }
  qint64 Count(const QString& sql) {
    Commit();
    QSqlQuery q = ExecSql(Sql(), sql);
    // -1 stands for a query without a row, which a real count cannot give.
    return q.next() ? q.value(0).toLongLong() : -1;
  }
  std::unique_ptr<TPBarcodeForm> Form;
};

// Retail codes weigh their digits alternately by 1 and 3 and add what is missing to the next ten.
// For 600123456789 that is 26 + 3 * 25 = 101, so the check digit is 9. For the EAN 8 code 9638507
// the first digit weighs 3: 3 * 24 + 14 = 86 gives 4.
TEST_F(ItemCodeTest, TheVerifyBoxCompletesRetailCodesWithTheirCheckDigit) {
  const struct {
    const char* type;
    const char* typed;
    const char* result;      // the result line
    bool nonDigitMessage;
  } cases[] = {
      {"EAN 13", "600123456789", "6001234567899 OK", false},
      {"EAN 13", "6001234567890", "6001234567899 OK", false},  // a wrong check digit is replaced
      {"EAN 13", "60012345678", "Stock code NOT ok", false},   // too short: no message
      {"EAN 13", "60012345A789", "Stock code NOT ok", true},
      {"EAN 8", "9638507", "96385074 OK", false},
      {"UPC A", "03600029145", "036000291452 OK", false},
      {"UPC A", "12345678901", "123456789012 OK", false},      // the 0 put in front is not shown
      {"CODE 39", "abc-1", "ABC-1", false},
  };
  Open();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.typed);
    // Emptied before the type changes, so the text of the previous case is not checked under the
    // new type, which could raise a message nobody expects.
    Form->VEdit->clear();
    Form->ComBoxType->setCurrentText(c.type);
    if (c.nonDigitMessage) Dialogs->ExpectMessage("Only enter integer numbers!");
    // Typed at once: a box that checks per keystroke would ask about the letter each time.
    Form->VEdit->setText(c.typed);
    EXPECT_EQ(Form->StatusLabel->text(), c.result);
  }
  // The function on its own, as the look-ups use it.
  EXPECT_EQ(CheckRetailCode("600123456789XYZ", "EAN 13"), "6001234567899");
  EXPECT_EQ(CheckRetailCode("", "EAN 8"), "");
}

TEST_F(ItemCodeTest, AddingStoresTrimmedUpperCaseAndRefusesOrAllowsSharedCodesByType) {
  Reg.WriteBool("General", "DuplicateItemCodes", false);
  Product({.id = 4, .name = "Dates", .supplier = false});
  // The bin has to belong to another product first, otherwise the shared-bin case would prove
  // nothing.
  ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (-1, 1, 'Cost C', 'BIN-7')");
  Commit();
  Open(4);
  // Lower case, with blanks around it.
  Add(4, "Stock C", "  dt-1 ");
  // Another product's barcode: nothing stored, nothing said.
  Add(4, "Bar C", "6001");
  // A bin that other products share: stored without a question.
  Add(4, "Cost C", "bin-7");
  EXPECT_EQ(CodesOf(4), (QStringList{"Stock C:DT-1", "Cost C:BIN-7"}));
  EXPECT_EQ(Shown(), (QStringList{"DT-1", "BIN-7"}));
  // The stored type 'Cost C' is displayed as a bin.
  EXPECT_EQ(Form->Rows().Value(1, "TYPEDESC").toString(), "Bin");

  // With shared codes allowed, the barcode is asked about and stored on Yes.
  Reg.WriteBool("General", "DuplicateItemCodes", true);
  // Written out instead of using Add(), because a second question follows the input here and both
  // have to be queued in that order before the click.
  Form->BarBox->setCurrentText("Bar C");
  Dialogs->ExpectInput("Enter Bar C", "6001");
  Dialogs->ExpectMessage("The item code \"6001\" is already used!", platform::mrYes);
  Form->AddClick();
  EXPECT_EQ(CodesOf(4).last(), "Bar C:6001");

  // No type: nothing asked.
  Form->BarBox->setCurrentIndex(-1);
  // The message comes instead of the input box, so no input is queued.
  Dialogs->ExpectMessage("Select a code type first");
  Form->AddClick();
}

TEST_F(ItemCodeTest, EditingChangesTheCodeAndATypeChangeMovesTheRowItself) {
  Reg.WriteBool("General", "DuplicateItemCodes", false);
  Open(1);
  ASSERT_EQ(Shown(), (QStringList{"AJ-1", "6001"}));
  // Plays one whole edit: it selects the row, queues the dialog with its new type and code, and
  // presses Edit. The row number refers to the grid as it stands at the time of the call.
  auto edit = [this](int row, const QString& type, const QString& code) {
    Form->DBGrid1->setCurrentIndex(Form->Rows().index(row, 0));
    Dialogs->ExpectModal("TCodeEditForm", [=](platform::Form& f) {
      auto& d = static_cast<TCodeEditForm&>(f);
      EXPECT_EQ(d.windowTitle(), "Edit Apple Juice stock code");
      // findText() gives -1 for a type that is not in the box, which clears the choice. The last
      // case below uses this to stand for a type the dialog cannot show.
      d.BarBox->setCurrentIndex(d.BarBox->findText(type));
      d.CodeEdit->setText(code);
      return platform::mrOk;
    });
    Form->EditClick();
  };
  edit(0, "Stock C", "aj-2");
  EXPECT_EQ(CodesOf(1), (QStringList{"Stock C:AJ-2", "Bar C:6001"}));
  // The stock code becomes a part number: the same row, not a second one.
  edit(0, "Part N", "AJ-2");
  EXPECT_EQ(CodesOf(1), (QStringList{"Part N:AJ-2", "Bar C:6001"}));
  // A new type with a code another product has: refused whole, the row keeps its type as well.
  edit(0, "Bar C", "5001");
  EXPECT_EQ(CodesOf(1), (QStringList{"Part N:AJ-2", "Bar C:6001"}));
  // A row of a type the dialog does not offer keeps its type, rather than a second row without one.
  ExecSql(Sql(), "update BARCODE set TYPE = 'Old T' where PRODUCTID = 1 and BARCODE = '6001'");
  Commit();
  // The type was changed behind the editor's back, so the list has to be read again before row 1
  // is edited.
  Form->ProductBox->SetKeyValue(1);
  Form->updatebox();
  edit(1, "", "6002");
  EXPECT_EQ(CodesOf(1), (QStringList{"Part N:AJ-2", "Old T:6002"}));
}

TEST_F(ItemCodeTest, DeletingAsksFirstAndListsWhatIsLeft) {
  Open(1);
  Form->DBGrid1->setCurrentIndex(Form->Rows().index(1, 0));
  Dialogs->ExpectMessage("Delete Barcode 6001 from product?", platform::mrNo);
  Form->DeleteClick();
  EXPECT_EQ(CodesOf(1).size(), 2);
  // Selects the row again, so the second question is certain to be about 6001 whatever the refused
  // deletion did to the current row.
  Form->DBGrid1->setCurrentIndex(Form->Rows().index(1, 0));
  Dialogs->ExpectMessage("Delete Barcode 6001 from product?", platform::mrYes);
  Form->DeleteClick();
  EXPECT_EQ(CodesOf(1), QStringList{"Stock C:AJ-1"});
  EXPECT_EQ(Shown(), QStringList{"AJ-1"});
  // The product stays chosen after the list has been read again, so the user can carry on with its
  // other codes.
  EXPECT_EQ(Form->ProductBox->KeyInt(), 1);
}

TEST_F(ItemCodeTest, TheLookUpListsEveryProductWithTheCodeOrSaysItWasNotFound) {
  ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (-1, 3, 'Bar C', '6001')");
  // Describes price barcodes that begin with 21 and hold a four-digit product code and a
  // five-digit price.
  ExecSql(Sql(), "insert into PERBARCODE (PERBARCODEID, FLAG, CODESIZE, PRICESIZE, BARTYPE) values (-1, '21', 4, 5, 'price')");
  Commit();
  Open();
  Form->BarCodeEdit->setText("6001");
  QTest::keyClick(Form->BarCodeEdit, Qt::Key_Return);
  EXPECT_EQ(Form->SortOrder(), 1);
  ASSERT_EQ(Form->Rows().Count(), 2);
  // Two products share the code and are listed by name. The panel and the product box then follow
  // the first of them.
  EXPECT_EQ(Form->Rows().Value(0, "PRODUCTNAME").toString(), "Apple Juice");
  EXPECT_EQ(Form->Rows().Value(1, "PRODUCTNAME").toString(), "Cheese");
  EXPECT_EQ(Form->Panel3->text(), "Apple Juice = 25.00");
  EXPECT_EQ(Form->ProductBox->KeyInt(), 1);
  // A price barcode is found by its product part.
  Form->LocateTheBarCode("2150010012349");
  EXPECT_EQ(Shown(), QStringList{"5001"});
  EXPECT_EQ(MainForm->Barcode_Price, platform::Currency::FromDouble(12.34));
  EXPECT_EQ(Form->Panel3->text(), "Biltong = 80.00 per kilogram");
  Form->LocateTheBarCode("nothing");
  // An unknown code empties the list, so the rows of the previous search cannot be taken for its
  // result.
  EXPECT_EQ(Form->Rows().Count(), 0);
  EXPECT_EQ(Form->Panel3->text(), "Stock code was not found");
  // A product without codes.
  Product({.id = 4, .name = "Dates", .supplier = false});
  Commit();
  Form->ProductBox->SetKeyValue(4);
  Form->updatebox();
  EXPECT_EQ(Form->Panel3->text(), "No info for Dates");
}

// The three extra codes are one that loses a zero, one that consists of the prefix alone and one
// of a product that is not shown. The prefix is taken off once, not repeatedly: 0012 becomes 012,
// not 12.
TEST_F(ItemCodeTest, RemovingALeadingTextTouchesOnlyTheShownCodesAndNeverEmptiesOne) {
  ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (-1, 1, 'Part N', '0012')");
  ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (-1, 1, 'Cost C', '0')");
  ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (-1, 3, 'Part N', '0099')");
  Commit();
  Open(1);
  Dialogs->ExpectInput("Enter leading string to remove", "0");
  Dialogs->ExpectMessage("This will remove all leading \"0\" from the DISPLAYED stock codes", platform::mrYes);
  Form->RemoveLeadingClick();
  // One 0 goes; a code that is only the prefix stays as it was, rather than becoming an empty code.
  EXPECT_EQ(CodesOf(1), (QStringList{"Stock C:AJ-1", "Bar C:6001", "Part N:012", "Cost C:0"}));
  EXPECT_EQ(CodesOf(3), (QStringList{"Bar C:5002", "Part N:0099"}));
  EXPECT_EQ(Shown(), (QStringList{"AJ-1", "6001", "012", "0"}));
  // Cancelled at the question: nothing.
  Dialogs->ExpectInput("Enter leading string to remove", "0");
  Dialogs->ExpectMessage("This will remove all leading", platform::mrCancel);
  Form->RemoveLeadingClick();
  EXPECT_EQ(CodesOf(1)[2], "Part N:012");
}

TEST_F(ItemCodeTest, TheListReadsAPageAtATimeButABulkEditTakesEveryRowItShows) {
  for (int i = 0; i < 120; ++i)
    ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (-1, 3, 'Part N', ?)",
            {QString("0%1").arg(i, 3, 10, QChar('0'))});
  Commit();
  Open();
  Form->SortEdit->setText("0");
  QTest::keyClick(Form->SortEdit, Qt::Key_Return);
  // The grid holds one page at this point, fewer than the 120 matches. The edit below must fetch
  // the rest itself, or the later codes would keep their zero.
  EXPECT_EQ(Form->Rows().Count(), finder::TFinderRows::kPageSize);
  Dialogs->ExpectInput("Enter leading string to remove", "0");
  Dialogs->ExpectMessage("This will remove all leading", platform::mrYes);
  Form->RemoveLeadingClick();
  // A treated code is three characters long, so none with four may be left. 0119 is the last to be
  // loaded and must have become 119.
  EXPECT_EQ(Count("select count(*) from BARCODE where PRODUCTID = 3 and BARCODE starting with '0' and char_length(BARCODE) = 4"), 0);
  EXPECT_EQ(Count("select count(*) from BARCODE where PRODUCTID = 3 and BARCODE = '119'"), 1);
}

TEST_F(ItemCodeTest, AddingALeadingCharacterTouchesOnlyShownCodesThatStartWithTheAnswer) {
  Open();
  Form->SortEdit->setText("500");
  QTest::keyClick(Form->SortEdit, Qt::Key_Return);
  ASSERT_EQ(Shown(), (QStringList{"5001", "5002"}));
  // Only the biltong's codes are shown now, not the cheese's 5002.
  Form->ProductBox->SetKeyValue(2);
  Form->ProductGoClick();
  // This code is shown but does not start with 5, so it separates "shown" from "shown and
  // matching".
  ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (-1, 2, 'Stock C', '6001')");
  Commit();
  Form->updatebox();
  ASSERT_EQ(Shown(), (QStringList{"5001", "6001"}));
  // Three questions in a fixed order: the character to add, the start of the codes it applies to,
  // and the confirmation.
  Dialogs->ExpectInput("Enter leading character", "9");
  Dialogs->ExpectInput("Add leading 9 to", "5");
  Dialogs->ExpectMessage("This will add a leading 9 to all codes starting with 5", platform::mrYes);
  Form->AddLeadingClick();
  EXPECT_EQ(CodesOf(2), (QStringList{"Bar C:95001", "Stock C:6001"}));
  EXPECT_EQ(CodesOf(3), QStringList{"Bar C:5002"});
  // More than one character is refused.
  Dialogs->ExpectInput("Enter leading character", "99");
  Dialogs->ExpectMessage("Only enter 1 char at a time!");
  Form->AddLeadingClick();
  Dialogs->ExpectInput("Enter leading character", "9");
  Dialogs->ExpectInput("Add leading 9 to", "95");
  Dialogs->ExpectMessage("Only enter 1 char at a time!");
  Form->AddLeadingClick();
  EXPECT_EQ(CodesOf(2), (QStringList{"Bar C:95001", "Stock C:6001"}));
}

TEST_F(ItemCodeTest, CtrlUUpperCasesEveryCodeOfTheStore) {
  ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (-1, 3, 'Part N', 'ch-9')");
  Commit();
  // The editor is open on Apple Juice while the lower-case code belongs to Cheese, so the change
  // has to reach beyond the rows displayed.
  Open(1);
  Dialogs->ExpectMessage("Change all codes to upper case?", platform::mrYes);
  QTest::keyClick(Form->VEdit, Qt::Key_U, Qt::ControlModifier);
  EXPECT_EQ(CodesOf(3), (QStringList{"Bar C:5002", "Part N:CH-9"}));
}

TEST_F(ItemCodeTest, ThePrintedListHoldsTheRowsAsShown) {
  ExecSql(Sql(), "update YOURINFO set COMPANY = 'Corner Shop' where YOURKEY = 1");
  Commit();
  // The report prints the current time in its heading, so the clock is stopped to make the text
  // predictable. It is released again at the end, since it is shared by the whole program.
  platform::Clock::SetFixed(QDateTime(QDate(2026, 5, 4), QTime(10, 30)));
  Open();
  Form->CatComboBox->setCurrentText("FOOD");
  Form->CategoryClick();
  EXPECT_EQ(Form->SortOrder(), 5);
  ASSERT_EQ(Shown(), (QStringList{"5001", "5002"}));
  // The preview is closed at once. The prepared report stays with the editor and can be read
  // afterwards as text.
  Dialogs->ExpectModal("platform::ReportPreviewForm", [](platform::Form&) { return platform::mrCancel; });
  Form->PrintCodes(false);
  const QString text = Form->PreparedCodes().Text();
  EXPECT_EQ(text.split('\n'), (QStringList{"Stock Code Report", "04/05/2026 10:30:00", "Corner Shop", "Product", "Type",
                                           "Stock Code", "Price", "Category", "Biltong", "Bar C", "5001", "80.00",
                                           "FOOD", "Cheese", "Bar C", "5002", "10.00", "FOOD"}));
  platform::Clock::Reset();
}

TEST_F(ItemCodeTest, TheEditorAndItsDialogsFitEveryTillDisplay) {
  Open(1);
  TCodeEditForm code;
  code.setWindowTitle("Edit Apple Juice stock code");
  code.DescLabel->setText("Enter New stock code");
  code.CodeEdit->setText("AJ-1");
  TNoteForm note;
  note.NoteLabel->setText("Enter a Description for Apple Juice");
  note.Memo1->setPlainText("Cold-pressed, no sugar added.");
  TVBarcodesForm types;
  const std::pair<QWidget*, const char*> windows[] = {
      {Form.get(), "ItemCodeEditor"}, {&code, "ItemCodeEdit"}, {&note, "ItemCodeNotes"}, {&types, "BarcodeTypes"}};
  for (const QSize& size : testsupport::TillDisplays()) {
    QScreen* screen = testsupport::TillScreen(size);
    // Stops here if the display could not be provided, as the loop below would otherwise place the
    // windows on a null screen.
    ASSERT_NE(screen, nullptr);
    for (const auto& [window, name] : windows) {
      // Hidden before the screen changes, so that showing it again lays the window out for the new
      // display.
      window->hide();
      window->setScreen(screen);
      // The editor alone is sized: at most 1000 by 700, leaving 20 across and 60 down for the
      // frame and task bar. A display of 800 by 600 would give 780 by 540. The dialogs keep their
      // own size.
      if (window == Form.get()) window->resize(std::min(1000, size.width() - 20), std::min(700, size.height() - 60));
      window->show();
      QApplication::processEvents();
      EXPECT_TRUE(testsupport::Fits(*window)) << name << " " << testsupport::SizeName(size).toStdString();
      if (size == QSize(1024, 768)) testsupport::Screenshot(*window, QString(name) + "-1024x768");
    }
  }
}

TEST_F(ItemCodeTest, TheFinderOpensItOnItsProductAndTheDiscountEditorPicksFromASharedCode) {
  // Installs the static hooks called below; TearDown() clears them again.
  InstallProductFinder();
  ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (-1, 3, 'Bar C', '6001')");
  Commit();
  QStringList shown;
  Dialogs->ExpectModal("TPBarcodeForm", [&](platform::Form& f) {
    auto& codes = static_cast<TPBarcodeForm&>(f);
    // The codes are copied while the dialog is open, because the form is not available to the test
    // after the hook returns.
    for (int r = 0; r < codes.Rows().Count(); ++r) shown << codes.Rows().Value(r, "BARCODE").toString();
    return platform::mrCancel;
  });
  TPriceListForm finder;
  TPriceListHooks::ShowItemCodes(finder, 1);
  EXPECT_EQ(shown, (QStringList{"AJ-1", "6001"}));
  // The picker: the products of the code by name; the one chosen goes back.
  Dialogs->ExpectModal("TPBarcodeForm", [](platform::Form& f) {
    auto& codes = static_cast<TPBarcodeForm&>(f);
    EXPECT_EQ(codes.Rows().Count(), 2);
    // Row 1 is the second product by name, Cheese, whose key 3 has to come back. With row 0 the
    // test could not tell a real choice from a default.
    codes.DBGrid1->setCurrentIndex(codes.Rows().index(1, 0));
    return platform::mrOk;
  });
  TDiscPForm discounts;
  EXPECT_EQ(TDiscPForm::ShowItemCodes(discounts, "6001"), std::optional<int>(3));
}

TEST_F(ItemCodeTest, MakeBarcodeStartsTheLabelDesignerOfTheProgramFolder) {
  Open();
  // Not there: said.
  Dialogs->ExpectMessage("Unable to start the application QueltoLabels");
  Form->MakeBarcodeClick();
  // A label designer that leaves a mark where it was started.
  Home.WriteFile("QueltoLabels", "#!/bin/sh\npwd > started.txt\n");
  // A newly written file may not be executed, so starting it would fail without this permission.
  QFile::setPermissions(Home.Path("QueltoLabels"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  Form->MakeBarcodeClick();
  // The program runs as a separate process and the click does not wait for it, so the mark is
  // polled for up to ten seconds.
  EXPECT_TRUE(QTest::qWaitFor([this] { return QFile::exists(Home.Path("started.txt")); }, 10000));
}

// Tills on one server.
class ItemCodeServerTest : public ItemCodeTest {
protected:
  bool ThroughServer() const override { return true; }
  // Another till's statement, committed.
  void OtherTill(const QString& sql) {
    // A connection and a transaction of its own, so the editor meets the change as one made
    // elsewhere. The local objects go out of scope in reverse order, the transaction before its
    // connection.
    TFDConnection other("other-till");
    other.Database = Db->QueltoDBConnection.Database;
    other.Open();
    TFDTransaction t(other);
    t.StartTransaction();
    ExecSql(other.Db(), sql);
    t.Commit();
  }
};

TEST_F(ItemCodeServerTest, ABulkEditLeavesACodeAnotherTillChangedSinceItWasShown) {
  Open(1);
  ASSERT_EQ(Shown(), (QStringList{"AJ-1", "6001"}));
  // The grid still shows 6001 after this, while the store already holds 6009.
  OtherTill("update BARCODE set BARCODE = '6009' where BARCODE = '6001'");
  Dialogs->ExpectInput("Enter leading character", "9");
  Dialogs->ExpectInput("Add leading 9 to", "6");
  Dialogs->ExpectMessage("This will add a leading 9 to all codes starting with 6", platform::mrYes);
  Form->AddLeadingClick();
  // The edit was worked out for 6001. It must neither write 96001 over the other till's change nor
  // turn 6009 into 96009, although that code starts with 6 as well. The list is then read again
  // and shows the stored code.
  EXPECT_EQ(CodesOf(1), (QStringList{"Stock C:AJ-1", "Bar C:6009"}));
  EXPECT_EQ(Shown(), (QStringList{"AJ-1", "6009"}));
}

// A till whose server goes away while the editor is open.
class ItemCodeLostServerTest : public ItemCodeTest {
protected:
  void SetUp() override {
    ItemCodeTest::SetUp();
    // The products are in the store before it moves to the private server, so the editor finds
    // them there.
    Server = MoveToPrivateServer();
  }
  std::unique_ptr<testsupport::PrivateFirebird> Server;
};

TEST_F(ItemCodeLostServerTest, AListOrABulkEditWithoutTheServerIsToldAndTheNextOneConnectsAgain) {
  Open(1);
  ASSERT_EQ(Shown(), (QStringList{"AJ-1", "6001"}));
  Server->Kill();
  Dialogs->ExpectMessage(kLostLinkMessage);
  Form->ViewAllClick();
  // The rows stay as they were, so a failed refresh does not look like an empty store.
  EXPECT_EQ(Shown(), (QStringList{"AJ-1", "6001"}));
  Dialogs->ExpectInput("Enter leading string to remove", "6");
  Dialogs->ExpectMessage("This will remove all leading", platform::mrYes);
  // The bulk edit reports the lost link twice, so both messages have to be queued.
  Dialogs->ExpectMessage(kLostLinkMessage);
  Dialogs->ExpectMessage(kLostLinkMessage);
  Form->RemoveLeadingClick();
  Server->Restart();
  Form->ViewAllClick();
  // Listing again is enough to reconnect; nothing else is called after the restart. 6001 still has
  // its 6, so the failed edit left nothing behind. This list is ordered by product name and then
  // by code, which puts 6001 before AJ-1.
  EXPECT_EQ(Shown(), (QStringList{"6001", "AJ-1", "5001", "5002"}));
}

}  // namespace
