// "Discount Product" on a store database: the price typed on the numeric key pad, saving a product's
// percentage (committed, one row per product), the warnings, removing rows of products and buttons, and
// the code look-up.
#include <QtGui/QKeyEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

#include "pos/promotions/DiscProductU.h"
#include "pos/promotions/ProductDiscounts.h"
#include "pos/promotions/tests/PromoSetupFixture.h"

using namespace promotest;
using platform::Currency;

namespace {

// Opens the discount form on a product of the PromoSetupTest store and drives it with real key
// events or direct calls of its handlers. A test queues the dialogs it expects together with their
// answers, then calls the handler, so the queueing has to come first. The results are read back
// from the form's edits and from DISCOUNT. Rows() counts through the test's own connection and
// would see uncommitted work, while CommittedCount() reads through a second connection.
class DiscountEditorTest : public PromoSetupTest {
protected:
  std::unique_ptr<TDiscPForm> OpenFor(int pid) {
    auto f = std::make_unique<TDiscPForm>();
    f->refreshGrid();
    f->SetProduct(pid);
    f->ProductBoxClick();
    f->show();
    return f;
  }
  // A key pressed and let go in the price edit.
  void Key(TDiscPForm& f, int key, Qt::KeyboardModifiers modifiers = Qt::KeypadModifier) {
    // sendEvent delivers at once and takes no ownership, so both events can live on the stack.
    QKeyEvent down(QEvent::KeyPress, key, modifiers);
    QKeyEvent up(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(f.DiscEdit, &down);
    QApplication::sendEvent(f.DiscEdit, &up);
  }
  void TypePrice(TDiscPForm& f, const QString& digits, Qt::KeyboardModifiers modifiers = Qt::KeypadModifier) {
    // Qt numbers Key_0 to Key_9 in sequence, so '5' becomes Key_0 + 5, which is Key_5.
    // digitValue() is -1 for anything but a digit, so the string must hold digits alone.
    for (const QChar c : digits) Key(f, Qt::Key_0 + c.digitValue(), modifiers);
  }
  qint64 Rows(int pid) { return Count("select count(*) from DISCOUNT where PRODUCTID = ?", {pid}); }
};

TEST_F(DiscountEditorTest, APriceTypedOnTheKeyPadBecomesACommittedPercentage) {
  auto f = OpenFor(4);  // Chips, 25.00
  EXPECT_EQ(f->DiscEdit->text(), "N/A");
  TypePrice(*f, "1250", Qt::NoModifier);
  EXPECT_TRUE(f->Num.isEmpty()) << "the digits above the letters add nothing";
  TypePrice(*f, "1250");
  EXPECT_TRUE(f->DiscEdit->text().endsWith("12.50"));
  // 12.50 off a retail price of 25.00 is (25 - 12.50) / 25 = 50 %, written with four decimals.
  EXPECT_EQ(f->PerEdit->text(), "50.0000");

  // Below cost (15.00): asked first.
  Dialogs->ExpectMessage("The Discount is less than the cost price of the product! Continue?", platform::mrNo);
  f->AddButtonClick();
  EXPECT_EQ(Rows(4), 0);
  Dialogs->ExpectMessage("less than the cost price", platform::mrYes)
      .ExpectMessage("Add 50.0000% discount for \"Chips\"?", platform::mrYes);
  f->AddButtonClick();
  EXPECT_EQ(CommittedCount("select count(*) from DISCOUNT where PRODUCTID = 4 and CAPTION = 'Discounted' and PAGE = 0"),
            1)
      << "saved means committed";
  // DISC holds the percentage, not the price that was typed.
  EXPECT_EQ(Value("select DISC from DISCOUNT where PRODUCTID = 4").toDouble(), 50);

  // A new percentage for the same product asks before it replaces the one row.
  Key(*f, Qt::Key_Backspace);
  // The Backspace before this leaves nothing of the old price: the four digits read as 20.00, not
  // as a tail to 1250. 20.00 is above the cost of 15.00, so no cost warning is queued below.
  TypePrice(*f, "2000");
  EXPECT_EQ(f->PerEdit->text(), "20.0000");
  Dialogs->ExpectMessage("Add 20.0000% discount", platform::mrYes)
      .ExpectMessage("There is already a 50.00% discount setup for this product! Save new 20.0000% discount",
                     platform::mrYes);
  f->AddButtonClick();
  // Still one row, so the second save changed the existing row instead of adding another.
  EXPECT_EQ(Rows(4), 1);
  EXPECT_EQ(Value("select DISC from DISCOUNT where PRODUCTID = 4").toDouble(), 20);
  EXPECT_EQ(f->PerEdit->text(), "20.0000") << "the details show the saved row";

}

TEST_F(DiscountEditorTest, PricesAtOrAboveRetailAndBadPercentagesSaveNothing) {
  auto f = OpenFor(1);  // Cola, 10.00
  TypePrice(*f, "1000");
  f->AddButtonClick();  // 0 %: nothing, no message
  Key(*f, Qt::Key_Backspace);
  TypePrice(*f, "1100");
  Dialogs->ExpectMessage("The Discount is more than the Retail price of the product!");
  f->AddButtonClick();
  // The price typed last was over retail, yet the percentage message is the one queued here.
  f->PerEdit->setText("abc");
  Dialogs->ExpectMessage("Percentage is not in the right format");
  f->AddButtonClick();
  f->PerEdit->setText("10");
  f->DiscEdit->clear();
  Dialogs->ExpectMessage("Enter a Discount Price");
  f->AddButtonClick();
  // A typed percentage gives the price the till charges for it.
  f->PerEdit->setText("10");
  // setText() does not count as typing, so the handler is called by hand. 10 % off 10.00 leaves
  // 9.00.
  f->PerEditChange();
  EXPECT_TRUE(f->DiscEdit->text().endsWith("9.00"));
  // The question quotes the percentage as it was typed, "10%", not padded to four decimals. Cancel
  // must save as little as No does.
  Dialogs->ExpectMessage("Add 10% discount for \"Cola\"?", platform::mrCancel);
  f->AddButtonClick();
  EXPECT_EQ(Rows(1), 0);
}

TEST_F(DiscountEditorTest, RemovingAskTakesTheRightAndLogsTheRow) {
  ExecSql(Sql(), "insert into DISCOUNT (DISCOUNTID, PRODUCTID, CAPTION, PAGE, DISC) values (1, 2, 'Juice button', 3, 5)");
  ExecSql(Sql(), "insert into DISCOUNT (DISCOUNTID, PRODUCTID, CAPTION, PAGE, DISC) values (2, 4, 'Discounted', 0, 10)");
  // Committed before the removal, because a committed count of 0 later proves something only if
  // the row was visible to other connections before.
  MainForm->CommitWork();
  auto f = OpenFor(2);
  EXPECT_EQ(f->DiscountData.RecordCount(), 2);
  EXPECT_EQ(f->PerEdit->text(), "5.0000");

  // Delete in the percentage edit asks to remove the selected row.
  f->PerEdit->setFocus();
  QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
  Dialogs->ExpectMessage("Remove Discount for Apple Juice?", platform::mrNo);
  QApplication::sendEvent(f->PerEdit, &del);
  // Casey lacks the right and nobody authorises.
  Dialogs->ExpectMessage("Remove Discount for Apple Juice?", platform::mrYes)
      .ExpectInput("Enter a user code that may authorise: Discount product", std::nullopt);
  f->RemoveButtonClick();
  // Covers both refusals above: the No to the question and the missing user code.
  EXPECT_EQ(Count("select count(*) from DISCOUNT"), 2);

  // No user code is queued for Sam, so a prompt for one would be unexpected here.
  SignIn(entrytest::kSam);
  Dialogs->ExpectMessage("Remove Discount for Apple Juice?", platform::mrYes);
  f->RemoveButtonClick();
  EXPECT_EQ(CommittedCount("select count(*) from DISCOUNT where DISCOUNTID = 1"), 0) << "the button's row is gone";
  EXPECT_EQ(Value("select ERP_OLDVALUE from E_REPORT where ERP_METHOD = 'RemoveButtonClick'").toString(),
            "Discount 1: product 2 \"Apple Juice\", caption \"Juice button\", page 3, 5.0000%");
  EXPECT_EQ(f->ProductID(), 4) << "the box takes the product of the row that is left";
  EXPECT_EQ(f->PerEdit->text(), "10.0000");
}

TEST_F(DiscountEditorTest, ItemCodesFindTheirProduct) {
  ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (-1, 3, 'Bar C', 'SHARED1')");
  ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (-1, 2, 'Stock C', 'shared1')");
  ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (-1, 1, 'Bar C', 'COLA1')");
  MainForm->CommitWork();
  auto f = OpenFor(4);
  // The cases run in order on one form. "cola1" selects product 1, and the two misses after it
  // must leave that choice alone. "Shared1" is held by Apple Juice and Water, and a No takes Apple
  // Juice.
  const struct {
    const char* code;
    int answer;  // to "View these products?"; 0 when not asked
    int product;
    const char* message;
  } cases[] = {
      {"cola1", 0, 1, nullptr},
      {"  ", 0, 1, "Barcode was Not found"},
      {"NOPE", 0, 1, "Barcode was Not found"},
      {"Shared1", platform::mrNo, 2, nullptr},  // the first by name
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    if (c.message) Dialogs->ExpectMessage(c.message);
    if (c.answer) Dialogs->ExpectMessage("More than one product is linked to this barcode", c.answer);
    f->BarcodeEdit->setText(c.code);
    f->BarcodeEditEnter();
    EXPECT_EQ(f->ProductID(), c.product);
  }
  // The hook is static, so it outlives this form and has to be set back to null below. It answers
  // 3, not the 2 that a No gives, to show that the picked product is used.
  TDiscPForm::ShowItemCodes = [](TDiscPForm&, const QString& code) {
    EXPECT_EQ(code, "SHARED1");
    return std::optional<int>(3);
  };
  Dialogs->ExpectMessage("More than one product", platform::mrYes);
  f->FindProductByCode("SHARED1");
  TDiscPForm::ShowItemCodes = nullptr;
  EXPECT_EQ(f->ProductID(), 3);
}

TEST_F(DiscountEditorTest, PriceArithmetic) {
  EXPECT_EQ(discounts::PriceFromDigits("1250"), Currency::FromString(u"12.50"));
  EXPECT_EQ(discounts::PriceFromDigits("5"), Currency::FromString(u"0.05"));
  // 25 less 12.5 % is 21.875; the result keeps its third decimal, so the next line gets exactly
  // 12.5 % back.
  EXPECT_EQ(discounts::PriceAfterPercent(Currency(25), 12.5), Currency::FromString(u"21.875"));
  EXPECT_EQ(discounts::PercentOfPrice(Currency::FromString(u"21.875"), Currency(25)), QString("12.5000"));
  // A retail price of zero has no percentage, so the answer is empty instead of a division by
  // zero.
  EXPECT_EQ(discounts::PercentOfPrice(Currency(5), Currency()), std::nullopt);
}

TEST_F(DiscountEditorTest, PictureOfTheDiscountEditor) {
  ExecSql(Sql(), "insert into DISCOUNT (DISCOUNTID, PRODUCTID, CAPTION, PAGE, DISC) values (1, 2, 'Juice button', 3, 5)");
  ExecSql(Sql(), "insert into DISCOUNT (DISCOUNTID, PRODUCTID, CAPTION, PAGE, DISC) values (2, 4, 'Discounted', 0, 10)");
  MainForm->CommitWork();
  for (const QSize& size : testsupport::TillDisplays()) {
    SCOPED_TRACE(size.width());
    auto f = std::make_unique<TDiscPForm>();
    f->refreshGrid();
    f->SetProduct(4);
    f->ProductBoxClick();
    f->show();
    // Hidden before the change of screen, so that the second show() lays the form out on the
    // display under test.
    f->hide();
    f->setScreen(testsupport::TillScreen(size));
    f->show();
    QApplication::processEvents();
    EXPECT_TRUE(testsupport::Fits(*f));
    if (size == QSize(1024, 768)) testsupport::Screenshot(*f, "DiscountProduct");
  }
}

}  // namespace
