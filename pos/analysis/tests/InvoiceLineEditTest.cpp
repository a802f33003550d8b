// Correcting a stored supplier-invoice line on a real store: the checks and arithmetic of its amounts, the
// row and its two audit copies, the stock change of the product and its components (a credit note the other
// way), the average cost, the lock date, a cost that is no number, a failure inside the unit, another till's
// change of the line, the pop-up calculator and the dialog's picture.
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLabel>
#include <gtest/gtest.h>

#include "pos/analysis/tests/GoodsLineFixture.h"
#include "pos/core/CalculatorU.h"
#include "pos/core/DBLookupBox.h"
#include "testsupport/LayoutCheck.h"

namespace {

using namespace goodstest;
using analysis::TLineField;
using platform::MsgType;

// Table-driven: every row goes through Get_qty_cost once. A row with an empty message must be
// accepted and give the three texts; another row must be refused with exactly that message and
// focus. Refusal rows have one faulty entry each, so they show which check answers, and a new
// check needs a row of its own.
TEST(InvoiceLineArithmetic, TheAmountsAreCheckedInOrderAndTheTotalsFollow) {
  // The 15 is the VAT percentage the expected texts rest on: 10 x 5.555 = 55.55 net, 15 % of it is
  // 8.3325, shown as 8.33, and together they make 63.88. The bonus of 2 adds nothing to the net.
  const stock::RTaxRates rates{15, 0, 0};
  struct RCase {
    const char* name;
    analysis::RLineEntries entries;
    // With updateVat true the VAT is worked out from the net; with false the typed one is used,
    // rounded to cents (5.996 gives 6.00). With supVat false the VAT comes out as 0.00 even though
    // 8.33 was typed.
    bool updateVat, supVat;
    // Ok, or the message and the field it points at.
    const char* message;
    TLineField focus;
    // These default to empty so that refusal rows can end at the focus field.
    const char *net = "", *vat = "", *gross = "";
  } cases[] = {
      {"VAT supplier: the bonus is free", {"10", "2", "5.555", ""}, true, true, "", TLineField::None, "55.55", "8.33",
       "63.88"},
      {"no VAT supplier", {"10", "2", "5.555", "8.33"}, true, false, "", TLineField::None, "55.55", "0.00", "55.55"},
      {"a typed VAT stands when saving", {"10", "0", "4", "5.996"}, false, true, "", TLineField::None, "40.00", "6.00",
       "46.00"},
      {"a blank VAT saves as 0", {"10", "0", "4", ""}, false, true, "", TLineField::None, "40.00", "0.00", "46.00"},
      {"quantity blank", {"", "0", "4", ""}, true, true, "Please enter QTY!", TLineField::Qty},
      {"quantity no number", {"ten", "0", "4", ""}, true, true, "Use real values for QTY!", TLineField::Qty},
      {"bonus blank", {"10", " ", "4", ""}, true, true, "Please enter bonus!", TLineField::Bonus},
      {"bonus no number", {"10", "b", "4", ""}, true, true, "Use real values for Bonus!", TLineField::Bonus},
      {"negative", {"10", "-1", "4", ""}, true, true, "Use positive values for Qty and Bonus", TLineField::Qty},
      {"cost blank", {"10", "0", "", ""}, true, true, "Please enter cost price!", TLineField::Cost},
      {"cost no number", {"10", "0", "4,5x", ""}, true, true, "Only enter currency values!", TLineField::Cost},
      {"VAT no number when saving", {"10", "0", "4", "abc"}, false, true, "Use currency values for VAT!",
       TLineField::Vat},
  };
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.name);
    const analysis::RLineCheck r = analysis::Get_qty_cost(c.entries, c.updateVat, c.supVat, rates);
    EXPECT_EQ(r.Ok, QString(c.message).isEmpty());
    EXPECT_EQ(r.Message, c.message);
    EXPECT_EQ(r.Focus, c.focus);
    // A refused entry has no amounts to rely on, so its texts are not compared.
    if (r.Ok) {
      EXPECT_EQ(r.NetText, c.net);
      EXPECT_EQ(r.VatText, c.vat);
      EXPECT_EQ(r.GrossText, c.gross);
    }
  }
  // An accepted entry carries the Information kind and a negative quantity the Warning kind; the
  // table above does not look at the kind.
  EXPECT_EQ(analysis::Get_qty_cost({"1", "0", "1", ""}, true, true, rates).Kind, MsgType::Information);
  EXPECT_EQ(analysis::Get_qty_cost({"-1", "0", "1", ""}, true, true, rates).Kind, MsgType::Warning);
}

using InvoiceLineEditTest = GoodsLineTest;

// Follows one correction from the fields on the dialog to the rows it leaves. Stock starts at 20
// croissants and 100 of the component, and the line goes from 10 received to 10 plus 2 bonus, so
// each stock figure moves by 2.
TEST_F(InvoiceLineEditTest, ACorrectionStoresTheLineBothAuditCopiesAndTheStockChange) {
  const int id = StoreLine(10, 0, "4");
  TAddGoodsForm& f = Open(id);
  EXPECT_EQ(f.windowTitle(), "Edit invoice...");
  EXPECT_EQ(f.lbProduct->text(), "Product name");
  EXPECT_TRUE(f.ProductEdit->isReadOnly());
  EXPECT_FALSE(f.PerkgComboBox->isEnabled());
  EXPECT_FALSE(f.LinkEdit->isVisible()) << "an invoice has no reference number";
  EXPECT_EQ(f.Quantity_Edit->text(), "10.000");
  EXPECT_EQ(f.CostEdit->text(), "4.00");
  // 10 x 4.00 = 40.00 plus 15 % VAT of 6.00.
  EXPECT_EQ(f.GrossEdit->text(), "46.00");
  EXPECT_TRUE(f.SupVat);

  Type(f.Bonus_Edit, "2");
  Type(f.CostEdit, "5.555");
  EXPECT_EQ(f.NetEdit->text(), "55.55");
  EXPECT_EQ(f.VatEdit->text(), "8.33");
  EXPECT_EQ(f.GrossEdit->text(), "63.88");
  SaveYes();
  EXPECT_TRUE(f.Saved);

  // The stored quantity includes the bonus, 10 + 2 = 12, while the net of 55.55 still covers only
  // the ten paid for. The dialog has to take the two apart again when it opens a line.
  EXPECT_EQ(Line(id), (QVariantList{12.0, 2.0, "5.5550", "55.5500", "8.3300", "Croissant", "INV-1"}));
  // The first copy holds the line as it was before the correction, the second as it was saved.
  EXPECT_EQ(Audit(id), (QList<QVariantList>{{"10", "0", "4.0000", "Croissant", true},
                                            {"12", "2", "5.5550", "Croissant", true}}));
  EXPECT_DOUBLE_EQ(Qty(1), 22);
  EXPECT_DOUBLE_EQ(Scalar("select QUANTITYTOTAL from PRODUCT where PRODUCTID = 1").toDouble(), 2);
  EXPECT_DOUBLE_EQ(Qty(2), 102) << "the component follows the product";
  // Without average costing the product takes the line's cost unchanged, all its decimals
  // included.
  EXPECT_EQ(Cost(1), M("5.555"));
  EXPECT_TRUE(Form->SaveStockHolding);
  Commit();
  // The log entry names the line by its id in the old value and the invoice by its number in the
  // new one.
  EXPECT_EQ(Rows("select ERP_METHOD, ERP_OLDVALUE, ERP_NEWVALUE from E_REPORT where ERRORLOG = 'Edit Goods Received'"),
            (QList<QVariantList>{{"AddGoodsForm.AddButtonClick", "GOODS ID: " + QString::number(id), "INV-1"}}));
}

// Stock must move by the difference between the old and new quantity, not by the new quantity. For
// 10 to 12 that is 2: an invoice takes the croissant from 20 to 22, a credit note from 20 to 18.
// QUANTITYTOTAL rises by 2 in both cases, so it does not follow the direction of the stock.
TEST_F(InvoiceLineEditTest, TheStockMovesByTheChangeOnlyAndACreditNoteTheOtherWay) {
  struct RCase {
    const char* name;
    bool credit;
    const char* qty;  // typed over 10
    double stock, quantityTotal, flour;
    // Counts the movements of product and component together, one each when the quantity changes.
    int movementLines;
  } cases[] = {
      {"invoice 10 to 12", false, "12", 22, 2, 102, 2},
      {"credit note 10 to 12: product and component go down", true, "12", 18, 2, 98, 2},
      {"description only", false, "", 20, 0, 100, 0},
  };
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one store, so stock, movements and audit copies are put back before each;
    // otherwise the second case would start from 22 and count the first one's rows.
    ExecSql(Sql(), "update PRODUCT set QUANTITY = case PRODUCTID when 1 then 20 else 100 end, QUANTITYTOTAL = 0");
    ExecSql(Sql(), "delete from TRACKQTYUPDATE");
    ExecSql(Sql(), "delete from TRACKINVOICE");
    Commit();
    // The line is stored under a description that is not the product's name, which leaves its text
    // open for editing in the last case.
    const int id = StoreLine(10, 0, "4", c.credit, kAcme, 0, "Pastry");
    TAddGoodsForm& f = Open(id);
    EXPECT_EQ(f.LinkEdit->isVisible(), c.credit);
    EXPECT_EQ(f.Bonus_Edit->isVisible(), !c.credit);
    // The line belongs to the croissant.
    f.PID_Edit = 1;
    // An empty quantity marks the case that changes only the text, which must leave stock and
    // movements alone.
    if (QString(c.qty).isEmpty()) {
      Type(f.ProductEdit, "Butter pastry");
    } else {
      Type(f.Quantity_Edit, c.qty);
    }
    SaveYes();
    EXPECT_EQ(Audit(id).size(), 2) << "audited before and after";
    EXPECT_DOUBLE_EQ(Qty(1), c.stock);
    EXPECT_DOUBLE_EQ(Scalar("select QUANTITYTOTAL from PRODUCT where PRODUCTID = 1").toDouble(), c.quantityTotal);
    EXPECT_DOUBLE_EQ(Qty(2), c.flour);
    // Half of the expected movements belong to the component: 2 / 2 = 1, or 0 when only the text
    // changes.
    EXPECT_EQ(Count("select count(*) from TRACKQTYUPDATE where PRODUCTID = 2"), c.movementLines / 2);
    // The change stamp is set even when no quantity moved.
    EXPECT_FALSE(Scalar("select DATALASTUPDATED from GOODSRECIEVED where GOODSID = ?", {id}).isNull());
  }
  EXPECT_EQ(Scalar("select PRODUCTNAME from GOODSRECIEVED where PRODUCTNAME = 'Butter pastry'").toString(),
            "Butter pastry");
}

// The cost must reach the edit field with its third decimal. Cut to 5.56 there, saving a new
// description would store that cost and a net of 55.60 in place of 55.55.
TEST_F(InvoiceLineEditTest, ACostOfMoreThanTwoDecimalsIsKeptByAnEditOfTheDescription) {
  const int id = StoreLine(10, 2, "5.555", false, kAcme, 0, "Pastry");
  TAddGoodsForm& f = Open(id);
  EXPECT_EQ(f.lbProduct->text(), "Description");
  EXPECT_TRUE(f.PerkgComboBox->isEnabled());
  EXPECT_EQ(f.CostEdit->text(), "5.555");
  EXPECT_EQ(f.Bonus_Edit->text(), "2");
  // The stored 12 is split back into 10 paid for and 2 bonus.
  EXPECT_EQ(f.Quantity_Edit->text(), "10.000");
  Type(f.ProductEdit, "Butter pastry");
  SaveYes();
  EXPECT_EQ(Line(id), (QVariantList{12.0, 2.0, "5.5550", "55.5500", "8.3300", "Butter pastry", "INV-1"}));
}

TEST_F(InvoiceLineEditTest, ASupplierWithoutVatGetsNoneButTheVatButtonStillAddsIt) {
  const int id = StoreLine(10, 0, "4", false, kBeta);
  TAddGoodsForm& f = Open(id);
  EXPECT_FALSE(f.SupVat);
  // 10 x 5 = 50.00 net, and with SupVat false the gross stays the same as the net.
  Type(f.CostEdit, "5");
  EXPECT_EQ(f.VatEdit->text(), "0.00");
  EXPECT_EQ(f.GrossEdit->text(), "50.00");
  // The button works out 15 % of 50.00 = 7.50 although SupVat is false.
  f.Button1->click();
  EXPECT_EQ(f.VatEdit->text(), "7.50");
  EXPECT_EQ(f.GrossEdit->text(), "57.50");
  EXPECT_EQ(QApplication::focusWidget(), f.VatEdit);
  // Picking a VAT-registered supplier brings VAT back.
  f.CompNameBox->SetKeyValue(kAcme);
  f.CompNameBoxClick();
  // The same quantity is typed again to run the arithmetic once more. Had the new supplier not
  // been taken up, the VAT would drop back to 0.00, as it did after the cost was typed.
  Type(f.Quantity_Edit, "10");
  EXPECT_EQ(f.VatEdit->text(), "7.50");
  SaveYes();
  EXPECT_EQ(Line(id).value(4), "7.5000");
}

TEST_F(InvoiceLineEditTest, WithAverageCostingTheNewCostAveragesTheRestOfTheStock) {
  ExecSql(Sql(), "update YOURINFO set USE_AVGCOST = true where YOURKEY = 1");
  // The two costs differ on purpose: the average must start from LAST_AVGCOST. Starting from the
  // COSTPRICE of 3.5 would give (10 x 3.50 + 10 x 5.00) / 20 = 4.25 instead of 4.
  ExecSql(Sql(), "update PRODUCT set LAST_AVGCOST = 3, COSTPRICE = 3.5 where PRODUCTID = 1");
  // A product made of two croissants takes its cost from them, and so does a modifier of half a croissant.
  Add({3, "Croissant pair", 0, "7.0000", "40.0000"});
  // Two croissants at the new average of 4 make the pair cost 8; the modifier's half makes 2.
  Link(3, 1, 2);
  ExecSql(Sql(), "insert into QOPTION (OID, PID, QTY, COST) values (1, 1, 0.5, 0)");
  Commit();
  const int id = StoreLine(10, 0, "4");
  TAddGoodsForm& f = Open(id);
  Type(f.CostEdit, "5");
  SaveYes();
  EXPECT_EQ(Cost(1), M("4")) << "(10 x 3.00 + 10 x 5.00) / 20";
  // Only the cost was corrected, so the stock stays as it was.
  EXPECT_DOUBLE_EQ(Qty(1), 20);
  EXPECT_EQ(Line(id).value(2), "5.0000") << "the line keeps its own cost";
  EXPECT_EQ(f.C_ans, M("4"));
  EXPECT_EQ(Cost(3), M("8")) << "the recipe that uses it follows";
  EXPECT_EQ(platform::Currency::FromVariant(Scalar("select COST from QOPTION where OID = 1")), M("2"));
}

TEST_F(InvoiceLineEditTest, ALockedMonthAndACostThatIsNoNumberWriteNothing) {
  const int id = StoreLine(10, 0, "4");
  const QVariantList before = Line(id);
  TAddGoodsForm& f = Open(id);
  // This date lies in a closed-off month. The invoice number is emptied as well, so that a wrong
  // order of checks would show up as a different message.
  f.InvDate->setDate(QDate(2026, 1, 15));
  f.GInvEdit->clear();  // would be the next refusal
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("The month has been closed off and purchases can not be edited!");
    f.AddButtonClick();
    EXPECT_EQ(dialogs->Pending(), 0u);
    EXPECT_EQ(dialogs->ShownDialogs().size(), 1u) << "the lock date is checked before anything else";
  }
  // Date and invoice number are made valid again, which leaves the cost as the one reason to
  // refuse.
  f.InvDate->setDate(kReceived.date());
  f.GInvEdit->setText("INV-1");
  f.CostEdit->setText("4.x");
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Only enter currency values!");
    f.AddButtonClick();
    EXPECT_EQ(dialogs->Pending(), 0u);
  }
  EXPECT_FALSE(f.Saved);
  EXPECT_EQ(Line(id), before);
  EXPECT_TRUE(Audit(id).isEmpty());
  EXPECT_DOUBLE_EQ(Qty(1), 20);
}

TEST_F(InvoiceLineEditTest, AFailureAfterTheRowIsWrittenLeavesEverythingAndTheNextTryWorks) {
  const int id = StoreLine(10, 0, "4");
  const QVariantList before = Line(id);
  ExecSql(Sql(), "create exception E_NO_STOCK 'stock is being counted'");
  // From here every update of PRODUCT raises the exception, so the save fails at the stock change,
  // after the line has been written. Line, audit copies and cost must then all be rolled back
  // together.
  ExecSql(Sql(), "create trigger PRODUCT_NO_STOCK for PRODUCT before update as begin exception E_NO_STOCK; end");
  Commit();
  TAddGoodsForm& f = Open(id);
  Type(f.Quantity_Edit, "12");
  Type(f.CostEdit, "5");
  SaveYes([](testsupport::ScriptedDialogs& d) { d.ExpectMessage("stock is being counted"); });
  EXPECT_FALSE(f.Saved);
  EXPECT_TRUE(f.isVisible()) << "the dialog stays open for another try";
  EXPECT_EQ(Line(id), before);
  EXPECT_TRUE(Audit(id).isEmpty());
  EXPECT_DOUBLE_EQ(Qty(1), 20);
  EXPECT_EQ(Cost(1), M("4"));
  Commit();
  // The log entry must not outlive a correction that failed.
  EXPECT_EQ(Count("select count(*) from E_REPORT where ERRORLOG = 'Edit Goods Received'"), 0);

  ExecSql(Sql(), "drop trigger PRODUCT_NO_STOCK");
  Commit();
  // Nothing is typed again: the dialog still holds 12 and 5 from the failed try.
  SaveYes();
  EXPECT_TRUE(f.Saved);
  // Two copies, not four: the failed try left none behind.
  EXPECT_EQ(Audit(id).size(), 2);
  EXPECT_DOUBLE_EQ(Qty(1), 22);
  EXPECT_EQ(Cost(1), M("5"));
}

TEST_F(InvoiceLineEditTest, ALineChangedOrRemovedElsewhereIsNotOverwritten) {
  const int id = StoreLine(10, 0, "4");
  TAddGoodsForm& f = Open(id);
  Type(f.Quantity_Edit, "12");
  // Another till corrects the same line meanwhile.
  ExecSql(Sql(), "update GOODSRECIEVED set QUANTITY = 11 where GOODSID = ?", {id});
  // The other till's correction from 10 to 11 also raised the stock by one, so 21 is the figure
  // that must survive the refused save.
  ExecSql(Sql(), "update PRODUCT set QUANTITY = 21 where PRODUCTID = 1");
  Commit();
  SaveYes([](testsupport::ScriptedDialogs& d) { d.ExpectMessage("changed on another till"); });
  EXPECT_FALSE(f.Saved);
  EXPECT_DOUBLE_EQ(Scalar("select QUANTITY from GOODSRECIEVED where GOODSID = ?", {id}).toDouble(), 11);
  EXPECT_DOUBLE_EQ(Qty(1), 21);
  EXPECT_TRUE(Audit(id).isEmpty());

  // A line deleted meanwhile: "&Edit" does nothing.
  ExecSql(Sql(), "delete from GOODSRECIEVED where GOODSID = ?", {id});
  Commit();
  {
    testsupport::ScopedDialogs dialogs;
    f.AddButtonClick();
    // With the line gone there is not even the question whether to save.
    EXPECT_TRUE(dialogs->ShownDialogs().empty());
  }
  EXPECT_FALSE(ShowAddGoodsForm(id)) << "a line that is gone opens nothing";
}

// The calculator and the dialog meet in Form->Cal_Focus: a field names itself there when it gets
// the focus, and TransferClick puts the result into the field named. The amounts follow as if
// typed: 10 x 6.00 = 60.00, VAT 9.00.
TEST_F(InvoiceLineEditTest, ThePopUpCalculatorFillsTheCostOrTheNet) {
  const int id = StoreLine(10, 0, "4");
  TAddGoodsForm& f = Open(id);
  f.CostEdit->setFocus();
  EXPECT_EQ(Form->Cal_Focus, "Goods_Cost");
  TCalculator calc;
  calc.resultLabel->setText("6");
  calc.TransferClick();
  EXPECT_EQ(f.CostEdit->text(), "6.00");
  EXPECT_EQ(f.NetEdit->text(), "60.00");
  EXPECT_EQ(f.VatEdit->text(), "9.00");
  f.NetEdit->setFocus();
  EXPECT_EQ(Form->Cal_Focus, "Goods_Total");
  f.Quantity_Edit->setFocus();
  // A target left standing would send a later result into the net while the user is in another
  // field.
  EXPECT_TRUE(Form->Cal_Focus.isEmpty()) << "leaving the net clears the target";
  // Enter walks on; Enter in the VAT saves.
  QTest::keyClick(f.Quantity_Edit, Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), f.Bonus_Edit);
  testsupport::ScopedDialogs dialogs;
  // The question is answered with No, so Enter is shown to start the save without any row being
  // written.
  dialogs->ExpectMessage("EDIT \"Croissant\" INVOICE INV-1", platform::mrNo);
  QTest::keyClick(f.VatEdit, Qt::Key_Return);
  EXPECT_EQ(dialogs->Pending(), 0u);
  EXPECT_TRUE(Audit(id).isEmpty()) << "No writes nothing";
}

TEST_F(InvoiceLineEditTest, TheDialogFitsEveryTillDisplay) {
  const int id = StoreLine(10, 2, "5.555");
  TAddGoodsForm& f = Open(id);
  // Open leaves the dialog on screen, so it is hidden before being shown again for each display.
  f.hide();
  testsupport::ShowOnEveryDisplay(f, f.size(), "invoice-line-editor");
}

}  // namespace
