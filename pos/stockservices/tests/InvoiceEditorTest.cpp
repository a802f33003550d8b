// The stock item editor capturing a supplier document on a real store: "Add Item" stores the line and posts
// it to the product in one unit after its checks and question, the header's modes, number, total and
// supplier, completing the supplier's lines, the register's right and the remembered header cleared.
#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtSql/QSqlRecord>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QTableWidget>
#include <functional>
#include <gtest/gtest.h>

#include "pos/cashup/DebitU.h"
#include "pos/core/DBLookupBox.h"
#include "pos/core/GlowButton.h"
#include "pos/stockservices/InvoicePosting.h"
#include "pos/stockservices/ProductEditorModel.h"
#include "pos/stockservices/StockItemEditor.h"
#include "pos/stockservices/UpDateProductDBU.h"
#include "pos/stockservices/tests/EditorFixture.h"
#include "testsupport/LayoutCheck.h"
#include "pos/purchasing/GoodsRecievedU.h"

namespace {

using editortest::kAcme;
using editortest::kBeta;
using platform::Currency;

// A fixed day inside the month that LockMarch closes, so the result does not depend on the day the
// tests run.
const QDate kInvoiceDate(2026, 3, 18);

// Works on two linked products and an editor whose header is already filled in. Tests type a line,
// script the dialogs, click and then compare the tables with what the form shows.
class InvoiceEditorTest : public editortest::EditorDbTest {
protected:
  void SetUp() override {
    EditorDbTest::SetUp();
    // With 15 percent the sums stay easy to follow: 40 net gives 6 VAT and 46 in total.
    Form->Per_Vat = 15;
    Form->Per_Tax = Form->Per_Tax2 = 0;
    // Standard-rated, cost 10, retail 23, 12.5 in stock; flour follows it one for one.
    Add({5, "Croissant", "10.0000", "23.0000", "yes"});
    Add({6, "Flour", "1.0000", "0", "yes"});
    // Quantity 1 means that each croissant booked moves one unit of flour, so both stocks change
    // by the same amount.
    Exec("insert into MAKE (LINKID, PRODUCTID, PRODUCTLINK, QUANTITY, MAKETYPE, COSTPRICE) values (1, 5, 6, 1, "
         "'units', 0)");
    Commit();
  }
  // The editor on the invoice, retail capture, with the document's header chosen as the clerk does.
  std::unique_ptr<TUpProdDBForm> Editor(const QString& number = "INV-7") {
    auto f = std::make_unique<TUpProdDBForm>();
    // Prepared for its caller before it is shown, as the mode decides what the form presents.
    stock::PrepareStockItemEditor(*f, {stock::TEditorCaller::CaptureInvoice});
    f->resize(1024, 740);
    f->show();
    f->activateWindow();
    // Fields of this form react to gaining and losing focus, and Qt delivers keyboard focus only
    // within an active window.
    EXPECT_TRUE(QTest::qWaitForWindowActive(f.get()));
    f->Retail1->setChecked(true);
    f->SetRetailCaptions();
    // The product's own save is another screen's business.
    f->UpdateBox->setChecked(false);
    // The supplier comes first, because choosing a different one clears the number and the date
    // flag that the next steps set.
    Choose(*f, kAcme);
    f->GoodsDate->setDate(kInvoiceDate);
    Type(f->GInvEdit, number);
    // This box belongs to the product panel, while SuppBox above holds the supplier of the
    // invoice. Setting the key does not run the click handler, so it is called separately, here
    // and for the product.
    f->CompNameBox->SetKeyValue(kAcme);
    f->CompNameBoxClick();
    f->ProductBox->SetKeyValue(5);
    f->ProductBoxClick();
    // Guards the tests against starting on a product that was not loaded.
    EXPECT_EQ(f->GProdNameEdit->text(), "Croissant");
    return f;
  }
  // Picks the invoice's supplier the way the form expects: the key first, then the handler that
  // acts on it.
  static void Choose(TUpProdDBForm& f, int supplier) {
    f.SuppBox->setFocus();
    f.SuppBox->SetKeyValue(supplier);
    f.SuppBoxClick();
  }
  // Real keystrokes, because setText does not emit textEdited in Qt. The old contents are selected
  // and so replaced. Empty text would send no key at all, hence the Backspace.
  static void Type(QLineEdit* e, const QString& text) {
    e->setFocus();
    e->selectAll();
    if (text.isEmpty()) QTest::keyClick(e, Qt::Key_Backspace);
    else QTest::keyClicks(e, text);
  }
  // Retail: 10 charged at 4, 2 free, 1 still owed.
  static void TypeLine(TUpProdDBForm& f) {
    // In this mode 10 + 2 = 12 units go into stock, but only 10 are charged: 10 x 4 = 40 net. The
    // 1 still owed is kept as a credit quantity.
    Type(f.GQTYEdit, "10");
    Type(f.GBonusEdit, "2");
    Type(f.CreditEdit, "1");
    Type(f.UEdit, "4");
  }
  // Returns the result as rows of plain values, so a test can compare a whole table with a literal
  // list.
  QList<QVariantList> Rows(const QString& sql) {
    QList<QVariantList> rows;
    QSqlQuery q = ExecSql(Sql(), sql);
    while (q.next()) {
      QVariantList row;
      for (int i = 0; i < q.record().count(); ++i) row << q.value(i);
      rows << row;
    }
    return rows;
  }
public:
  // The month closed up to the end of March, or open again.
  void LockMarch(bool locked) {
    // A null date opens the period again. The method is public because the case functions call it
    // through a reference to this class, which code in a derived test may not do with a protected
    // member.
    Exec("update YOURINFO set LOCKDATE = ? where YOURKEY = 1", {locked ? QVariant(QDate(2026, 3, 31)) : QVariant()});
    Commit();
  }
  // Builds the amount from decimal text, so no binary fraction gets into the expected value.
  static Currency Money(const char* text) { return Currency::FromString(QString::fromLatin1(text)); }

protected:
  double Qty(int product) { return Scalar("select QUANTITY from PRODUCT where PRODUCTID = ?", {product}).toDouble(); }
  int Lines() { return Scalar("select count(*) from GOODSRECIEVED").toInt(); }
  // Writes a line directly, without the editor. Invoice and credit note of one supplier share a
  // GUID, while the other supplier has its own, even under the same number. Nothing is committed
  // here; the caller does that.
  void StoreLine(int supplier, const char* number, bool credit, const char* total, const char* vat) {
    stock::RGoodsLine l;
    l.NumberTyped = number;
    l.Guid = supplier == kAcme ? "{ACME-INV1}" : "{BETA-INV1}";
    l.ProductName = "Delivery";
    l.SupplierID = supplier;
    l.CreditNote = credit;
    l.DateReceived = QDateTime(QDate(2026, 2, 2), QTime(0, 0));
    l.Total = Money(total);
    l.Vat = Money(vat);
    stock::InsertGoodsLine(Sql(), l);
  }
};

TEST_F(InvoiceEditorTest, AddItemStoresTheLineAndPostsItOnceWithOneGuidPerDocument) {
  auto f = Editor();
  TypeLine(*f);
  {
    // The script lives only within this block, so the expected question belongs to this one click.
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Add  \"Croissant\"  to INVOICE ?", platform::mrYes);
    f->AddButton->click();
  }
  // The stored quantity is 12, the charged 10 and the bonus 2 together, with the bonus also kept
  // in a column of its own.
  EXPECT_EQ(Rows("select INVOICENO, SUPPLIERID, PRODUCTID, QUANTITY, BONUS, CREDITQTY, UPLOAD, CREDITNOTE, EXPENSECATID "
                 "from GOODSRECIEVED"),
            (QList<QVariantList>{{"INV-7", kAcme, 5, 12.0, 2.0, 1.0, true, "no",
                                  Scalar("select EXPENSECATID from EXPENSECAT where EXPENSECAT = 'STOCK'")}}))
      << "booked to the system's stock account";
  EXPECT_DOUBLE_EQ(Qty(5), 24.5);
  EXPECT_DOUBLE_EQ(Qty(6), 12.5 + 12) << "the linked product follows";
  // The product panel is refreshed after posting: 12.5 + 12 = 24.5, shown with three decimals.
  EXPECT_EQ(f->QtyEdit->text(), "24.500");
  EXPECT_EQ(f->CreditQTYEdit->text(), "1.000");
  EXPECT_EQ(f->GTotalEdit->text(), "46.00") << "40 and 6 VAT";
  EXPECT_EQ(f->DBGrid2->rowCount(), 1);
  EXPECT_EQ(f->GQTYEdit->text(), "") << "the line is emptied for the next item";
  EXPECT_EQ(f->GProdNameEdit->text(), "Croissant");
  EXPECT_TRUE(f->AddButton->isEnabled());
  const QString guid = f->gGRV_GUID;
  // A GUID in braces has 36 + 2 = 38 characters.
  EXPECT_EQ(guid.size(), 38);

  // A second line of 1 at 4 without a bonus. It adds 4.00 and 0.60 VAT, which takes the document
  // from 46.00 to 50.60 and the stock from 24.5 to 25.5.
  Type(f->GQTYEdit, "1");
  Type(f->UEdit, "4");
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("to INVOICE ?", platform::mrYes);
    f->AddButton->click();
  }
  EXPECT_DOUBLE_EQ(Qty(5), 25.5);
  EXPECT_EQ(Scalar("select count(distinct GUID) from GOODSRECIEVED").toInt(), 1) << "both lines of one document";
  EXPECT_EQ(f->GTotalEdit->text(), "50.60");

  // "New invoice": the next document gets a GUID of its own.
  f->ToolButton11Click();
  // The header is filled in again from the supplier on, since a new document starts without the
  // old details.
  Choose(*f, kAcme);
  f->GoodsDate->setDate(kInvoiceDate.addDays(1));
  Type(f->GInvEdit, "INV-8");
  Type(f->GQTYEdit, "1");
  Type(f->UEdit, "4");
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("to INVOICE ?", platform::mrYes);
    f->AddButton->click();
  }
  // Three lines are stored now, under two GUIDs: two for INV-7 and one for INV-8.
  EXPECT_EQ(Scalar("select count(distinct GUID) from GOODSRECIEVED").toInt(), 2);
  EXPECT_NE(f->gGRV_GUID, guid);
}

TEST_F(InvoiceEditorTest, EnterOnTheLinesLastFieldAndTheSellByCaptionAddTheLine) {
  auto f = Editor();
  TypeLine(*f);
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("to INVOICE ?", platform::mrYes);
    // The VAT field ends the line, so Return there has the effect of the Add button, with the same
    // question.
    f->GVatEdit->setFocus();
    QTest::keyClick(f->GVatEdit, Qt::Key_Return);
  }
  EXPECT_EQ(Lines(), 1);
  Type(f->GQTYEdit, "2");
  Type(f->UEdit, "4");
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("to INVOICE ?", platform::mrYes);
    QTest::mouseClick(f->lbSellBy, Qt::LeftButton);
  }
  EXPECT_EQ(Lines(), 2);
  // 12.5 plus 12 from the first line plus 2 from the second, which has no bonus: 26.5.
  EXPECT_DOUBLE_EQ(Qty(5), 12.5 + 12 + 2);
}

TEST_F(InvoiceEditorTest, AChecksRefusalOrANoWritesNothingAndKeepsTheLine) {
  struct RCase {
    const char* name;
    // Spoils one thing in an otherwise complete document, so the expected message can only come
    // from that one check.
    std::function<void(InvoiceEditorTest&, TUpProdDBForm&)> arrange;
    const char* message;
    // Plain messages are closed with OK. Only the question itself needs a different answer, the No
    // of the first case.
    int answer = platform::mrOk;
  } cases[] = {
      {"No to the question", [](auto&, auto&) {}, "Add  \"Croissant\"  to INVOICE ?", platform::mrNo},
      {"a locked month",
       [](InvoiceEditorTest& t, TUpProdDBForm&) { t.LockMarch(true); },
       "The date for the invoice has been closed off \n\rUse lock month to reopen period."},
      {"another supplier in the box", [](auto&, TUpProdDBForm& f) { f.SuppBox->SetKeyValue(kBeta); },
       "Please reselect the supplier to represent the Invoice!"},
      {"no date set for this document", [](auto&, TUpProdDBForm& f) { f.Date_set_flag = false; },
       "Enter invoice date!"},
      {"no number", [](auto&, TUpProdDBForm& f) { f.GInvEdit->setText(" "); },
       "Indicate invoice or credit note, and enter the invoice number!"},
      {"no item", [](auto&, TUpProdDBForm& f) { f.GProdNameEdit->clear(); }, "Invoice item required!"},
  };
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new editor for each case, so a cleared number or date flag does not carry over.
    auto f = Editor();
    TypeLine(*f);
    // Runs after the line is typed, directly before the click, so nothing done in between can undo
    // the change.
    c.arrange(*this, *f);
    {
      testsupport::ScopedDialogs dialogs;
      dialogs->ExpectMessage(c.message, c.answer);
      f->AddButton->click();
    }
    EXPECT_EQ(Lines(), 0);
    EXPECT_DOUBLE_EQ(Qty(5), 12.5);
    // The typed quantity is still there, so the clerk can correct the header and add the line
    // again.
    EXPECT_EQ(f->GQTYEdit->text(), "10");
    // Opens the month again after the case that closed it; otherwise the later cases would be
    // refused for the date.
    LockMarch(false);
  }
}

TEST_F(InvoiceEditorTest, AFailureAfterTheLineIsStoredLeavesNeitherLineNorStock) {
  auto f = Editor();
  TypeLine(*f);
  // The store refuses the movement line written after the product was booked.
  Exec("create exception E_REFUSED 'refused by the store'");
  // The trigger created next names this exception, so the exception is committed first, and the
  // trigger itself before the click.
  Commit();
  Exec("create trigger T_REFUSE for TRACKQTYUPDATE before insert as begin if (new.USER_NOTE = 'After "
       "Update_Product_FromInv') then exception E_REFUSED; end");
  Commit();
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("to INVOICE ?", platform::mrYes);
    // Follows the Yes to the question: the failure happens during the posting and is reported
    // instead of a stored line.
    dialogs->ExpectMessage("The line was not added. Please try again.");
    f->AddButton->click();
  }
  // The line, both stocks and the movement rows are back where they were, which shows that they
  // belong to one transaction. A commit in between would leave some of them behind.
  EXPECT_EQ(Lines(), 0);
  EXPECT_DOUBLE_EQ(Qty(5), 12.5);
  EXPECT_DOUBLE_EQ(Qty(6), 12.5);
  EXPECT_EQ(Scalar("select count(*) from TRACKQTYUPDATE").toInt(), 0);
  EXPECT_EQ(f->GQTYEdit->text(), "10") << "the line stays for another try";
  EXPECT_TRUE(f->AddButton->isEnabled());
}

TEST_F(InvoiceEditorTest, ACreditNoteAsksForItsDateAndReferenceAndHidesWhatRetailDoesNotOwe) {
  auto f = Editor();
  // Filled in beforehand, so the check below can see that switching to a credit note clears it.
  f->LinkEdit->setText("X");
  f->CreditBox->setCurrentIndex(0);
  // Changing the index from code does not emit activated in Qt, as that signal stands for a user's
  // choice. The test therefore emits it itself. Index 0 is the credit note, 1 the invoice.
  emit f->CreditBox->activated(0);
  EXPECT_EQ(f->GInvEdit->text(), "");
  EXPECT_EQ(f->LinkEdit->text(), "");
  EXPECT_FALSE(f->Date_set_flag);
  // isVisibleTo asks whether the field would show within the form, so it tells what the mode
  // hides.
  EXPECT_TRUE(f->LinkEdit->isVisibleTo(f.get()));
  EXPECT_FALSE(f->GBonusEdit->isVisibleTo(f.get()));
  EXPECT_FALSE(f->CreditEdit->isVisibleTo(f.get()));
  // The hidden bonus is set to 0, so it cannot add to the quantity. The line of 3 below is stored
  // as 3.
  EXPECT_EQ(f->GBonusEdit->text(), "0");
  EXPECT_EQ(f->Label19->text(), "Capture Credit Note");
  EXPECT_EQ(f->lbGInv->text(), "Credit note No");
  EXPECT_FALSE(f->Bookinproducts1->isVisible());

  Type(f->GQTYEdit, "3");
  Type(f->UEdit, "4");
  Type(f->GInvEdit, "CN-1");
  {
    testsupport::ScopedDialogs dialogs;
    // The date is checked before the reference, so this message comes first although both are
    // still missing.
    dialogs->ExpectMessage("Enter invoice date!");
    f->AddButton->click();
  }
  // A day that differs from the one already in the field, because QDateEdit does not signal a date
  // that stays the same.
  f->GoodsDate->setDate(kInvoiceDate.addDays(2));
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Enter invoice reference!");
    f->AddButton->click();
  }
  // Typed in small letters and stored in capitals, as the row below shows.
  f->LinkEdit->setText("inv-7");
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Add  \"Croissant\"  to CREDIT NOTE ?", platform::mrYes);
    f->AddButton->click();
  }
  EXPECT_EQ(Rows("select CREDITNOTE, LINKTOINVNO, QUANTITY from GOODSRECIEVED"),
            (QList<QVariantList>{{"yes", "INV-7", 3.0}}));
  // A credit note takes goods out: 12.5 - 3 = 9.5.
  EXPECT_DOUBLE_EQ(Qty(5), 9.5);

  // Back to an invoice: the money fields and the bonus come back.
  f->CreditBox->setCurrentIndex(1);
  // Switching back must undo what the credit note hid, so the same fields are checked the other
  // way round.
  emit f->CreditBox->activated(1);
  EXPECT_TRUE(f->GBonusEdit->isVisibleTo(f.get()));
  EXPECT_FALSE(f->LinkEdit->isVisibleTo(f.get()));
  EXPECT_EQ(f->Label19->text(), "Capture Invoice");
  f->Bookinproducts1->trigger();
  // Booking in is a third mode of the same header, with a caption of its own and without the money
  // total.
  EXPECT_EQ(f->Label19->text(), "Book Products In");
  EXPECT_FALSE(f->GTotalEdit->isVisibleTo(f.get()));
}

TEST_F(InvoiceEditorTest, BookingInChargesNothingWhileTheCostFollowsTheLine) {
  auto f = Editor();
  f->Bookinproducts1->trigger();
  TypeLine(*f);
  {
    testsupport::ScopedDialogs dialogs;
    // This note comes before the usual question, so the clerk learns that no amounts will be
    // stored.
    dialogs->ExpectMessage("Note - This form is set to \"Book in products\"");
    dialogs->ExpectMessage("to INVOICE ?", platform::mrYes);
    f->AddButton->click();
  }
  const QList<QVariantList> row = Rows("select TOTAL, VAT, COSTPRICE from GOODSRECIEVED");
  ASSERT_EQ(row.size(), 1);
  // Total, VAT and cost price of the line are all zero, although 4 was typed as the price.
  for (const QVariant& v : row[0]) EXPECT_EQ(Currency::FromVariant(v), Currency());
  // The product still takes over the typed cost of 4, in place of the 10 it started with.
  EXPECT_EQ(Currency::FromVariant(Scalar("select COSTPRICE from PRODUCT where PRODUCTID = 5")),
            Money("4"));
  EXPECT_DOUBLE_EQ(Qty(5), 24.5);
}

TEST_F(InvoiceEditorTest, TheHeaderFindsTheDocumentItsTotalAndStartsAnotherForAnotherSupplier) {
  // Three documents share one number. The invoice of 115 and the credit note of 23 belong to one
  // supplier, the 575 to the other.
  StoreLine(kAcme, "INV1", false, "100", "15");
  StoreLine(kAcme, "INV1", true, "20", "3");
  StoreLine(kBeta, "INV1", false, "500", "75");
  Commit();
  auto f = Editor("");
  // The empty number offers the supplier's first letters, selected.
  f->GInvEdit->clear();
  // The focus goes away and comes back, because the letters are offered when the number field
  // receives the focus.
  f->SuppBox->setFocus();
  f->GInvEdit->setFocus();
  EXPECT_EQ(f->GInvEdit->text(), "ACM");
  // Being selected, the offered letters are replaced by the first key the clerk presses.
  EXPECT_EQ(f->GInvEdit->selectedText(), "ACM");

  // A trailing blank finds the document and its total alike.
  Type(f->GInvEdit, "inv1 ");
  // Leaving the number field starts the search. The text "inv1 " must match the stored "INV1"
  // despite its small letters and the blank.
  f->GQTYEdit->setFocus();
  EXPECT_EQ(f->GTotalEdit->text(), "92.00") << "115 less 23";
  // The GUID of this supplier's document, not of the other one with the same number, so lines
  // added now would join the right document.
  EXPECT_EQ(f->gGRV_GUID, "{ACME-INV1}");
  EXPECT_EQ(f->lbGInv->text(), "Invoice number used");
  // The date is taken from the stored lines and replaces the one chosen in Editor().
  EXPECT_EQ(f->GoodsDate->date(), QDate(2026, 2, 2));
  EXPECT_EQ(f->DBGrid2->rowCount(), 3) << "every supplier's lines of the number";

  // Choosing the same supplier keeps the document; another starts a new one.
  Choose(*f, kAcme);
  // The number stays as typed, blank included, because nothing about the document has changed.
  EXPECT_EQ(f->GInvEdit->text(), "inv1 ");
  Choose(*f, kBeta);
  EXPECT_EQ(f->GInvEdit->text(), "");
  EXPECT_EQ(f->gGRV_GUID, "");
  // The form remembers which supplier the document is for. That is what the next choice is
  // compared with, so it must follow the change.
  EXPECT_EQ(f->Inv_for_Comp, kBeta);
  EXPECT_FALSE(f->Date_set_flag);
}

TEST_F(InvoiceEditorTest, CompleteInvoiceCompletesOnlyThisSuppliersLines) {
  StoreLine(kAcme, "INV1", false, "100", "15");
  StoreLine(kBeta, "INV1", false, "500", "75");
  Commit();
  auto f = Editor("INV1");
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Would you like to finalize this invoice?", platform::mrCancel);
    // Cancel at the question leaves the lines pending, as the count below shows.
    f->AdvGlowButton1->click();
  }
  EXPECT_EQ(Scalar("select count(*) from GOODSRECIEVED where STATUS = 'complete'").toInt(), 0);
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Would you like to finalize this invoice?", platform::mrYes);
    f->AdvGlowButton1->click();
  }
  // The other supplier's line has the same number and still stays pending, so the update must go
  // by supplier as well as number.
  EXPECT_EQ(Rows("select SUPPLIERID, STATUS from GOODSRECIEVED order by GOODSID"),
            (QList<QVariantList>{{kAcme, "complete"}, {kBeta, "pending"}}));
  EXPECT_EQ(f->GInvEdit->text(), "");
  EXPECT_EQ(f->GTotalEdit->text(), "0");
  // KeyInt returns its argument when nothing is chosen, so -1 means an empty supplier box.
  EXPECT_EQ(f->SuppBox->KeyInt(-1), -1);
}

TEST_F(InvoiceEditorTest, OpenInvoiceWithoutTheRightOpensNothing) {
  auto f = Editor();
  testsupport::ScopedDialogs dialogs;
  // The missing value stands for closing the code prompt without an answer. No further window is
  // scripted, as none should follow.
  dialogs->ExpectInput("User Code", std::nullopt);
  f->Button8->click();
}

TEST_F(InvoiceEditorTest, WithTheRightTheRegisterOpensOnTheInvoiceAndATotalsClickOpensTheSuppliersPayment) {
  // This row is what differs from the test before: with it the register opens without asking for a
  // code.
  Exec("insert into ACCESS (USERID, ACCESSNUMBER) values (?, 7)", {editortest::kClerk});
  Commit();
  auto f = Editor();
  // The product panel is put on another supplier than the invoice, so the checks at the end can
  // tell the two boxes apart.
  f->CompNameBox->SetKeyValue(kBeta);
  f->GInvEdit->setText("INV-5");
  {
    testsupport::ScopedDialogs dialogs;
    f->Button8->click();
  }
  // The form is reached through a global pointer, so the test stops here if it was not created.
  ASSERT_NE(GoodsRecievedForm, nullptr);
  EXPECT_TRUE(GoodsRecievedForm->isVisible()) << "beside the editor, not modal";
  EXPECT_EQ(GoodsRecievedForm->InvEdit->text(), "INV-5");
  // The register is not modal and would otherwise stay open behind the payment window and the
  // tests after it.
  delete GoodsRecievedForm;
  {
    testsupport::ScopedDialogs dialogs;
    // The function receives the opened form, checks it and returns the result the dialog closes
    // with. Cancel leaves without a payment.
    dialogs->ExpectModal("TDebitForm", [](platform::Form& form) {
      EXPECT_EQ(qobject_cast<TDebitForm*>(&form)->GSID, kAcme) << "the payment starts on the invoice's supplier";
      return platform::mrCancel;
    });
    // The total is an edit field that also reacts to a mouse click, so the click has to be a real
    // one.
    QTest::mouseClick(f->GTotalEdit, Qt::LeftButton);
  }
  EXPECT_EQ(f->SuppBox->KeyInt(-1), kAcme);
  EXPECT_EQ(f->CompNameBox->KeyInt(-1), kBeta) << "both supplier boxes get their suppliers back";
}

TEST_F(InvoiceEditorTest, ClearSavedDetailsDeletesTheProgramFoldersHeaderWhereverTheProgramStarted) {
  auto f = Editor();
  Home.WriteFile("files/ProductGR.ini", "[Supplier]\r\nSupplierID=1\r\ninvoice=INV-7\r\n");
  // A second folder with a file under the same relative path, to show which of the two gets
  // deleted.
  QTemporaryDir elsewhere;
  QDir(elsewhere.path()).mkpath("files");
  QFile other(elsewhere.path() + "/files/ProductGR.ini");
  ASSERT_TRUE(other.open(QIODevice::WriteOnly));
  other.close();
  const QString before = QDir::currentPath();
  // From here a relative path would lead to the wrong folder, so the deletion has to start from
  // the program's own.
  QDir::setCurrent(elsewhere.path());
  f->Clearsaveddetails1->trigger();
  // Restored before the checks, because the current folder belongs to the whole process and the
  // temporary one is removed when the test ends.
  QDir::setCurrent(before);
  EXPECT_FALSE(QFile::exists(Home.Path("files/ProductGR.ini")));
  EXPECT_TRUE(other.exists()) << "another folder's file is not the program's";
  EXPECT_EQ(f->SuppBox->KeyInt(-1), -1);
  EXPECT_EQ(f->GInvEdit->text(), "");
  EXPECT_FALSE(f->ViewSuppBox->isChecked());
}

TEST_F(InvoiceEditorTest, TheInvoiceDetailsReadWellAt1024By768) {
  QScreen* screen = testsupport::TillScreen(QSize(1024, 768));
  ASSERT_NE(screen, nullptr);
  auto f = Editor();
  f->setScreen(screen);
  // The lowest 40 pixels of the screen are left out, so the form has less height to fit its fields
  // into than the full 768.
  f->setGeometry(screen->availableGeometry().adjusted(0, 0, 0, -40));
  platform::KeepOnScreen(*f);
  // Lets the pending resize and layout events run before anything is typed or measured.
  QCoreApplication::processEvents();
  TypeLine(*f);
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("to INVOICE ?", platform::mrYes);
    f->AddButton->click();
  }
  // A second line at another price, so the grid in the picture shows more than one row.
  Type(f->GQTYEdit, "6");
  Type(f->UEdit, "4.5");
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("to INVOICE ?", platform::mrYes);
    f->AddButton->click();
  }
  QCoreApplication::processEvents();
  EXPECT_EQ(f->DBGrid2->rowCount(), 2);
  // Comparing with an empty list prints the texts that were found when the check fails.
  EXPECT_EQ(testsupport::CheckFits(*f), QStringList());
  testsupport::Screenshot(*f, "stock-item-editor-invoice-details");
}

}  // namespace
