// The frame construction screen on a store with the three pricing matrices: the job's cases as one table,
// its openers' refusals, the product defaults dialog, and the pictures of both.
#include <QtSql/QSqlQuery>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableWidget>
#include <QtGui/QAction>
#include <gtest/gtest.h>

#include "pos/analysis/CatagorieU.h"
#include "pos/clients/AddClientU.h"
#include "pos/core/DBLookupBox.h"
#include "pos/core/ProductOptionU.h"
#include "pos/framing/FPDetailU.h"
#include "pos/framing/FramesU.h"
#include "pos/framing/tests/FramingFixture.h"
#include "pos/stockservices/QtyAdjustU.h"
#include "pos/stockservices/FrameConstruction.h"
#include "pos/stockservices/UpDateProductDBU.h"
#include "testsupport/LayoutCheck.h"

namespace {

using editortest::kAcme;
using editortest::kClerk;
using editortest::kNobody;

// A table cell that was never filled has no item, so the pointer is checked first. Such a cell
// reads as empty text and compares equal to "".
QString Cell(const QTableWidget* g, int r, int c) { return g->item(r, c) ? g->item(r, c)->text() : QString(); }

// Open gives a test a live screen, Pick and Type work its widgets, and Lines reads the component
// grid back as text that can be compared in one go.
class FramesFormTest : public framingtest::FramingDbTest {
protected:
  // The caller owns the screen. While it is open the global FramesMainForm points to it, so two
  // screens must not be open at once, and a test has to close or destroy one before opening the
  // next.
  std::unique_ptr<TFramesMainForm> Open() {
    auto f = std::make_unique<TFramesMainForm>();
    f->show();
    f->activateWindow();
    // Focus only takes effect in an active window, and Type and the Enter key checks depend on it.
    EXPECT_TRUE(QTest::qWaitForWindowActive(f.get()));
    EXPECT_EQ(FramesMainForm, f.get()) << "the stock item editor reaches the open screen";
    f->ShowPage(2);
    return f;
  }
  // findText gives -1 for a text that is not in the list, which clears the selection instead of
  // failing. The text must therefore match an entry.
  static void Pick(QComboBox* box, const QString& text) { box->setCurrentIndex(box->findText(text)); }
  // Keys are sent one at a time, so the change handlers also see the values in between: "20.00"
  // passes through "2", "20" and "20.". Use it only where those steps raise no dialog that is not
  // scripted.
  static void Type(QLineEdit* e, const QString& text) {
    e->setFocus();
    e->clear();
    QTest::keyClicks(e, text);
  }
  // A moulding line P1/M10 at 100 united cm, the row at 117 pricing it at 200.00.
  void AddMoulding(TFramesMainForm& f, testsupport::ScriptedDialogs& d) {
    // M10 at 100 united cm gives 112, and the price lookup then tries 112 and 117, so this row is
    // the one found. Update or insert keeps it at a single row 4 however often the helper runs.
    Exec("update or insert into PRICECODE (PRICECODEID, UNITEDCM, P1) values (4, 117, 200) matching (PRICECODEID)");
    f.UnitedEdit->setText("100");
    Pick(f.PriceBox, "P1");
    Pick(f.MoldingBox, "M10");
    // The answers must be queued before the click, because the click itself opens the prompts.
    // They are asked in this order.
    d.ExpectInput("Enter description", QString("oak")).ExpectInput("Enter supplier", QString("Frameco"));
    d.ExpectInput("Enter Frame Code", QString("f-1"));
    f.MoldingAddB->click();
  }
  // The component lines as "DESCRIPTION|TYPE|TOTAL|P_ID", the last (empty) row included.
  static QStringList Lines(const TFramesMainForm& f) {
    // Row 0 holds the headings, so reading starts at row 1. A screen without lines gives the
    // single entry "|||", the empty row kept ready at the end.
    QStringList out;
    for (int r = 1; r < f.SGrid->rowCount(); ++r)
      out << QStringList{Cell(f.SGrid, r, 0), Cell(f.SGrid, r, 1), Cell(f.SGrid, r, 6), Cell(f.SGrid, r, 7)}.join('|');
    return out;
  }
};

// Each case gets a fresh screen. Its run step queues the dialogs it expects and works the widgets,
// and its check step reads the result once those dialogs are done.
TEST_F(FramesFormTest, TheJobsCases) {
  // The picture that the last case picks through the editor. Its price of 500 is the amount
  // offered for the shop print there.
  Add({5, "Sunset", "10.0000", "500.0000", "yes", "unit", false, "no", "BAKERY", {kAcme}, {{"Stock C", "SUN1"}}});
  Commit();
  const struct {
    const char* name;
    std::function<void(TFramesMainForm&, testsupport::ScriptedDialogs&)> run;
    std::function<void(TFramesMainForm&)> check;
  } cases[] = {
      {"100 -> 112: no price row at 112 nor 117",
       [&](TFramesMainForm& f, testsupport::ScriptedDialogs& d) {
         f.UnitedEdit->setText("100");
         Pick(f.PriceBox, "P1");
         Pick(f.MoldingBox, "M10");
         // The moulding itself is found, at 112, so the refusal comes from the second lookup. No
         // line may be left behind by the half that worked.
         d.ExpectMessage("Price Code was not found!");
         f.MoldingAddB->click();
       },
       [](TFramesMainForm& f) { EXPECT_EQ(Lines(f), QStringList{"|||"}); }},
      {"a row at 117 prices the moulding",
       [&](TFramesMainForm& f, testsupport::ScriptedDialogs& d) { AddMoulding(f, d); },
       [](TFramesMainForm& f) {
         // The typed "oak", "Frameco" and "f-1" are all stored in capitals. The 0 at the end is
         // the product number of a line that belongs to no product.
         EXPECT_EQ(Lines(f), (QStringList{"P1/M10 OAK|MOULDINGS|200.00|0", "|||"}));
         EXPECT_EQ(Cell(f.SGrid, 1, 3), "FRAMECO");
         EXPECT_EQ(Cell(f.SGrid, 1, 4), "F-1");
         EXPECT_EQ(f.TotExEdit->text(), "200.00");
         EXPECT_TRUE(f.Save_Flag);
       }},
      {"a blank frame code adds nothing",
       [&](TFramesMainForm& f, testsupport::ScriptedDialogs& d) {
         // The price row is put in directly, since AddMoulding would answer the prompts with
         // values this case must leave out.
         Exec("update or insert into PRICECODE (PRICECODEID, UNITEDCM, P1) values (4, 117, 200) matching (PRICECODEID)");
         f.UnitedEdit->setText("100");
         Pick(f.PriceBox, "P1");
         Pick(f.MoldingBox, "M10");
         // Giving no description and no supplier does not stop the line, as the frame code is
         // still asked for. The blank code is what does.
         d.ExpectInput("Enter description", std::nullopt).ExpectInput("Enter supplier", std::nullopt);
         d.ExpectInput("Frame Code for: P1/M10", QString("  "));
         f.MoldingAddB->click();
       },
       [](TFramesMainForm& f) { EXPECT_EQ(Lines(f), QStringList{"|||"}); }},
      {"united cm not a whole number",
       [&](TFramesMainForm& f, testsupport::ScriptedDialogs& d) {
         f.UnitedEdit->setText("10.5");
         d.ExpectMessage("Only enter integer Values for United CM!");
         f.MaterialAddB->click();
       },
       [](TFramesMainForm& f) { EXPECT_EQ(Lines(f), QStringList{"|||"}); }},
      {"a material without a row",
       [&](TFramesMainForm& f, testsupport::ScriptedDialogs& d) {
         // The materials have a row at 100 but none at 90, and there is no step up to a higher
         // size.
         f.UnitedEdit->setText("90");
         Pick(f.MaterialBox, "BOARD");
         d.ExpectMessage("Material Price was not found!");
         f.MaterialAddB->click();
       },
       [](TFramesMainForm& f) { EXPECT_EQ(Lines(f), QStringList{"|||"}); }},
      {"codes that are no column of their table are refused as not found",
       [&](TFramesMainForm& f, testsupport::ScriptedDialogs& d) {
         f.UnitedEdit->setText("100");
         // The boxes list real columns, so the odd code has to be added by hand. It lands at the
         // end, hence the index of count minus 1.
         f.MoldingBox->addItem("M10\" from RDB$DATABASE; --");
         f.MoldingBox->setCurrentIndex(f.MoldingBox->count() - 1);
         Pick(f.PriceBox, "P1");
         d.ExpectMessage("Molding Code was not found!");
         f.MoldingAddB->click();
         // With a real moulding chosen again the click gets as far as the price code, which shows
         // that the moulding is looked up first.
         Pick(f.MoldingBox, "M10");
         f.PriceBox->addItem("M10");  // a moulding code is no price code
         f.PriceBox->setCurrentIndex(f.PriceBox->count() - 1);
         d.ExpectMessage("Price Code was not found!");
         f.MoldingAddB->click();
         f.MaterialBox->addItem("MATERIALSID");
         f.MaterialBox->setCurrentIndex(f.MaterialBox->count() - 1);
         d.ExpectMessage("Material Price was not found!");
         f.MaterialAddB->click();
       },
       [](TFramesMainForm& f) { EXPECT_EQ(Lines(f), QStringList{"|||"}); }},
      {"float between glass adds two glass lines once, then nothing",
       [&](TFramesMainForm& f, testsupport::ScriptedDialogs& d) {
         // Queued ahead of the Pick because choosing "yes" already raises the glass warning,
         // before any line is added.
         d.ExpectMessage("Glass has not been added!");
         Pick(f.FloatBox, "yes");
         f.UnitedEdit->setText("100");
         Pick(f.MaterialBox, "GLASS");
         // The first click adds both pieces that floating needs, and the second finds two and adds
         // none. With the board that makes 40 + 40 + 25 = 105.00.
         f.MaterialAddB->click();
         f.MaterialAddB->click();
         Pick(f.MaterialBox, "BOARD");
         f.MaterialAddB->click();
       },
       [](TFramesMainForm& f) {
         EXPECT_EQ(Lines(f), (QStringList{"GLASS|GLASS|40.00|0", "GLASS|GLASS|40.00|0", "BOARD||25.00|0", "|||"}));
         EXPECT_EQ(f.TotExEdit->text(), "105.00");
       }},
      {"500.00 picture, 200.00 moulding, shop print 500.00, quantity 3",
       [&](TFramesMainForm& f, testsupport::ScriptedDialogs& d) {
         f.AddToSGrid("Sunset", "SUN1", "ACME FOODS", "", "PICTURE", "Canvas", 500, 5);
         AddMoulding(f, d);
         f.SetPTEdit("500.00");
         // The quantity field is on page 1, which has to be showing before the field can take the
         // focus.
         f.ShowPage(1);
         Type(f.QtyEdit, "3");
       },
       [](TFramesMainForm& f) {
         // The picture is listed but not counted: 200 for the moulding, 30 VAT and 500 for the
         // print make 730 per frame, and 2190 for three.
         EXPECT_EQ(f.TotExEdit->text(), "200.00");
         EXPECT_EQ(f.VATEdit->text(), "30.00");
         EXPECT_EQ(f.TotalEdit->text(), "730.00");
         EXPECT_EQ(f.AllTotEdit->text(), "2190.00");
         EXPECT_EQ(f.All_Tot_Value, platform::Currency(2190));
         // A second field shows the same quantity and must follow what is typed in the first.
         EXPECT_EQ(f.Qty2Edit->text(), "3");
       }},
      {"20.00 discount is 10 %, and 10 % is 20.00",
       [&](TFramesMainForm& f, testsupport::ScriptedDialogs& d) {
         AddMoulding(f, d);
         // Typing in either discount field rewrites the other one: 20.00 of 200 shows as 10.00
         // percent, with 180.00 as the new total. Emptying the amount empties the percentage too.
         Type(f.DiscEdit, "20.00");
         EXPECT_EQ(f.DiscPEdit->text(), "10.00");
         EXPECT_TRUE(f.NewTEdit->isVisible());
         EXPECT_EQ(f.NewTEdit->text(), "180.00");
         Type(f.DiscEdit, "");
         EXPECT_EQ(f.DiscPEdit->text(), "");
         Type(f.DiscPEdit, "10");
       },
       [](TFramesMainForm& f) {
         // Back from 10 percent the amount is 20.00, and the total is 180 plus 27 VAT.
         EXPECT_EQ(f.DiscEdit->text(), "20.00");
         EXPECT_EQ(f.TotalEdit->text(), "207.00");
       }},
      {"a discount on total 0 clears Disc %",
       [&](TFramesMainForm& f, testsupport::ScriptedDialogs&) {
         // No lines have been added, so the total is 0. The 5 is put there first to show that it
         // gets cleared, not merely left blank.
         f.DiscPEdit->setText("5");
         Type(f.DiscEdit, "20");
       },
       [](TFramesMainForm& f) {
         EXPECT_EQ(f.DiscPEdit->text(), "");
         EXPECT_FALSE(f.NewTEdit->isVisible());
       }},
      {"quantity abc",
       [&](TFramesMainForm& f, testsupport::ScriptedDialogs& d) {
         AddMoulding(f, d);
         f.ShowPage(1);
         f.QtyEdit->setFocus();
         d.ExpectMessage("Enter integer value for QTY");
         // The text is set in one go: typed key by key it would pass through "a" and "ab", and
         // just one message is scripted.
         f.QtyEdit->setText("abc");
       },
       [](TFramesMainForm& f) {
         // An invalid quantity counts as one frame: 200 + 30 VAT.
         EXPECT_EQ(f.AllTotEdit->text(), "230.00") << "the per-frame price";
         EXPECT_EQ(f.PageControl1->currentIndex(), 1);
       }},
      {"an extra typed as no currency adds nothing; a blank price is 0",
       [&](TFramesMainForm& f, testsupport::ScriptedDialogs& d) {
         f.PDescEdit->setText("Delivery");
         // A price with a comma is refused and adds no line, whereas the blank answer to the
         // second click adds the extra at 0.00.
         d.ExpectInput("Enter price (excl VAT)", QString("1,5")).ExpectMessage("Please only enter currency values!");
         f.PDescAddB->click();
         d.ExpectInput("Enter price (excl VAT)", QString(""));
         f.PDescAddB->click();
         Pick(f.ExtraBox, "HANGER");
         d.ExpectMessage("Add HANGER to list?", platform::mrYes);
         f.ExtraAddB->click();
       },
       [](TFramesMainForm& f) { EXPECT_EQ(Lines(f), (QStringList{"DELIVERY|EXTRA|0.00|0", "HANGER|EXTRA|12.50|0", "|||"})); }},
      {"mount 5/6/7/8 gives 12.0 and 14.0",
       [&](TFramesMainForm& f, testsupport::ScriptedDialogs&) {
         // The selected row is set first because the mount arithmetic works from it.
         f.UGridN->setCurrentCell(1, 2);
         // Puts 5, 6, 7 and 8 into columns 2 to 5. A cell without an item needs setItem, as there
         // is nothing yet to set the text on.
         for (int c = 2; c <= 5; ++c) f.UGridN->item(1, c) ? f.UGridN->item(1, c)->setText(QString::number(c + 3))
                                                            : f.UGridN->setItem(1, c, new QTableWidgetItem(QString::number(c + 3)));
       },
       [](TFramesMainForm& f) {
         EXPECT_EQ(Cell(f.UGridN, 1, 6), "12.0");
         EXPECT_EQ(Cell(f.UGridN, 1, 7), "14.0");
         // The sum of the two results above, 12.0 + 14.0.
         EXPECT_EQ(f.United2Edit->text(), "26.0");
         EXPECT_EQ(Cell(f.UGridN, 1, 1), "ARTWORK SIZE");
         // Row 1 is the artwork, so the numbering starts below it and row 8 carries a 7.
         EXPECT_EQ(Cell(f.UGridN, 8, 0), "7");
       }},
      {"a deleted line leaves an uncounted empty row, which cannot be deleted",
       [&](TFramesMainForm& f, testsupport::ScriptedDialogs& d) {
         AddMoulding(f, d);
         // A second line below the first shows that deleting leaves a gap and does not move the
         // later lines up.
         f.AddToSGrid("Hanger", "", "", "", "EXTRA", "", 12, 0);
         f.SGrid->selectRow(1);
         d.ExpectMessage("WARNING! Delete selected entry => \"P1/M10 OAK\" from frame construction?", platform::mrYes);
         f.Delete1Click();
         d.ExpectMessage("The row you selected is empty!");
         // The selection has not moved, so this acts on the row just emptied and gets a message
         // instead of a question.
         f.Delete1Click();
       },
       [](TFramesMainForm& f) {
         EXPECT_EQ(Lines(f), (QStringList{"|||", "HANGER|EXTRA|12.00|0", "|||"}));
         EXPECT_EQ(f.TotExEdit->text(), "12.00");
       }},
      {"\"Add Picture\" through the editor adds a PICTURE line, \"Frame TOTAL\" unchanged",
       [&](TFramesMainForm& f, testsupport::ScriptedDialogs& d) {
         AddMoulding(f, d);
         // These handlers run while the click on AddPictureB is in progress, in the order queued:
         // the editor, the question about the shop print, then the quantity.
         d.ExpectModal("TUpProdDBForm", [](platform::Form& form) {
           auto& e = static_cast<TUpProdDBForm&>(form);
           e.CompNameBox->SetKeyValue(kAcme);
           e.CompNameBoxClick();
           e.ProductBox->SetKeyValue(5);
           e.ProductBoxClick();
           // setEditText does nothing on a combo box that is not editable, so the box is made
           // editable first.
           e.PMediumBox->setEditable(true);
           e.PMediumBox->setEditText("Canvas");
           e.FrameB->click();
           return int(platform::mrOk);
         });
         d.ExpectMessage("Add to shop print total: 500", platform::mrYes);
         d.ExpectModal("TQtyAdjustF", [](platform::Form& form) {
           static_cast<TQtyAdjustF&>(form).edtQTYEdit->setText("1");
           return int(platform::mrOk);
         });
         f.AddPictureB->click();
       },
       [](TFramesMainForm& f) {
         // The picture line carries product number 5. Its 500 counts through the shop print and
         // not in the frame total, so the job comes to 200 + 30 + 500 = 730.00.
         EXPECT_EQ(Lines(f), (QStringList{"P1/M10 OAK|MOULDINGS|200.00|0", "SUNSET|PICTURE|500.00|5", "|||"}));
         EXPECT_EQ(f.TotExEdit->text(), "200.00");
         EXPECT_EQ(f.PTEdit(), "500.00");
         EXPECT_EQ(f.TotalEdit->text(), "730.00");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto f = Open();
    {
      testsupport::ScopedDialogs dialogs;
      c.run(*f, *dialogs);
      // A dialog still pending means the screen never asked something the case expected. The
      // messages seen so far are printed to help find out why.
      EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->Messages().join(" / ").toStdString();
    }
    c.check(*f);
    {
      testsupport::ScopedDialogs dialogs;
      // Closing asks about saving only when something was changed, so the question is scripted
      // only then. Answering No throws the job away.
      if (f->Save_Flag) dialogs->ExpectMessage("Do you want to Save the changes you made!", platform::mrNo);
      f->close();
    }
    f.reset();
    EXPECT_EQ(FramesMainForm, nullptr);
    // Later cases must start without the row at 117, or one that expects no price would find 200.
    // Cases that need the row put it back themselves.
    Exec("delete from PRICECODE where PRICECODEID = 4");
    Commit();
  }
}

// Fills in a job, starts a new one over it, and checks that the fields are back at their defaults
// and the screen can then be closed.
TEST_F(FramesFormTest, ANewJobStartsFromItsDefaultsAndEnterWalksAndAdds) {
  auto f = Open();
  EXPECT_EQ(f->PageControl1->currentIndex(), 2);
  EXPECT_EQ(f->FTBox->currentText(), "Quotation") << "the first type reading QUOTATION in any case";
  EXPECT_EQ(f->PriceBox->count(), 1);
  {
    testsupport::ScopedDialogs dialogs;
    // Enter in the moulding box adds the line.
    Exec("insert into PRICECODE (PRICECODEID, UNITEDCM, P1) values (4, 117, 200)");
    f->UnitedEdit->setText("100");
    Pick(f->PriceBox, "P1");
    Pick(f->MoldingBox, "M10");
    dialogs->ExpectInput("Enter description", std::nullopt).ExpectInput("Enter supplier", std::nullopt);
    dialogs->ExpectInput("Enter Frame Code", QString("F1"));
    f->MoldingBox->setFocus();
    // Enter goes the same way as the add button, prompts included. Without a description the line
    // is named "P1/M10" alone.
    QTest::keyClick(f->MoldingBox, Qt::Key_Return);
    EXPECT_EQ(Lines(*f), (QStringList{"P1/M10|MOULDINGS|200.00|0", "|||"}));
    // A shop print beyond what money holds is said, and the totals stay.
    dialogs->ExpectMessage("The amount is too large.");
    f->SetPTEdit("922337203685477");
    EXPECT_EQ(f->TotExEdit->text(), "200.00");
  }
  f->ShowPage(1);
  // Enter moves on to the next field instead of adding a line on this page. Two steps are tested:
  // Edit_2 to QtyEdit, and GRNEdit to ToEdit.
  f->Edit_2->setFocus();
  QTest::keyClick(f->Edit_2, Qt::Key_Return);
  EXPECT_TRUE(f->QtyEdit->hasFocus());
  f->GRNEdit->setFocus();
  QTest::keyClick(f->GRNEdit, Qt::Key_Return);
  EXPECT_TRUE(f->ToEdit->hasFocus());
  // These fields are changed so that the checks after the new job prove a reset and not just an
  // untouched start.
  f->Desc_Memo->setPlainText("Oil on canvas");
  f->FTBox->setCurrentIndex(0);
  f->Check7Box->setChecked(true);
  EXPECT_TRUE(f->Save_Flag);
  {
    testsupport::ScopedDialogs dialogs;
    // The job has unsaved changes, so starting a new one asks first. No drops them and goes on.
    dialogs->ExpectMessage("Do you want to Save the changes you made!", platform::mrNo);
    f->NewTB->trigger();
  }
  EXPECT_FALSE(f->Save_Flag);
  EXPECT_EQ(Lines(*f), QStringList{"|||"});
  EXPECT_EQ(f->OrderEdit->text(), "NEW");
  EXPECT_EQ(f->FTBox->currentText(), "Quotation");
  EXPECT_EQ(f->Desc_Memo->toPlainText(), "");
  EXPECT_FALSE(f->Check7Box->isChecked());
  EXPECT_EQ(f->QtyEdit->text(), "1");
  EXPECT_EQ(f->Edit_1->text() + " OF " + f->Edit_2->text(), "1 OF 1");
  EXPECT_EQ(f->PTEdit(), "");
  EXPECT_EQ(f->FloatBox->currentText(), "no");
  // Nothing has changed since the new job began, so Esc closes without a question and no dialog is
  // scripted. The object still exists at this point, so it is the closing, not the destructor,
  // that clears FramesMainForm.
  QTest::keyClick(f.get(), Qt::Key_Escape);
  EXPECT_FALSE(f->isVisible()) << "Esc closes the screen";
  EXPECT_EQ(FramesMainForm, nullptr) << "the stock item editor no longer reaches it";
}

// The client entries are tried without the right, then with it but no client chosen, and finally
// with a client. After that the extras and product setup entries must each open their own screen.
TEST_F(FramesFormTest, ClientsNeedRight32AndTheOtherListsOpenTheirScreens) {
  Exec("insert into CLIENTDETAILS (CLIENTID, COMPANY, FIRSTNAME, LASTNAME) values (7, 'Gallery One', 'Ann', 'Lee')");
  Commit();
  // Asking for another user's code always fails here, so the outcome rests on The_UserID alone.
  Form->AskUserCode = [](int) { return false; };
  auto f = Open();
  Form->The_UserID = kNobody;
  {
    testsupport::ScopedDialogs dialogs;  // refused: nothing opens
    f->ADDnewClient1->trigger();
    f->EDITClient1->trigger();
    f->AllClients1->trigger();
    f->AddClientB->click();
  }
  Form->The_UserID = kClerk;
  {
    testsupport::ScopedDialogs dialogs;
    // The right is there now, but editing still needs a client to edit.
    dialogs->ExpectMessage("Select a client first");
    f->EDITClient1->trigger();
    dialogs->ExpectModal("clients::TAddClientF", [](platform::Form& form) {
      auto& editor = static_cast<clients::TAddClientF&>(form);
      // A new client starts at CID 0. The handler then sets 7, and the screen must take over that
      // number and show the client's company and name.
      EXPECT_EQ(editor.CID, 0);
      editor.CID = 7;  // as the editor leaves it after saving a new client
      return int(platform::mrOk);
    });
    f->AddClientTB->trigger();
    EXPECT_EQ(f->CID, 7);
    EXPECT_EQ(f->CompBox1->Text(), "Gallery One");
    EXPECT_EQ(f->NameBox->KeyInt(), 7);
    dialogs->ExpectModal("clients::TAddClientF", [](platform::Form& form) {
      auto& editor = static_cast<clients::TAddClientF&>(form);
      // With a client chosen the same editor opens in edit mode on that client's number.
      EXPECT_TRUE(editor.Edit_Flag);
      EXPECT_EQ(editor.CID, 7);
      return int(platform::mrCancel);
    });
    f->EDITClient1->trigger();
    dialogs->ExpectModal("TCatagorieForm", [](platform::Form& form) {
      // The category screen is shared, and this string tells it to show the frame extras.
      EXPECT_EQ(static_cast<TCatagorieForm&>(form).MakerString, "fextra");
      return int(platform::mrCancel);
    });
    f->ExtraCharges1->trigger();
    dialogs->ExpectModal("TFPDetailForm", [](platform::Form&) { return int(platform::mrCancel); });
    f->SetupGenerateproducts1->trigger();
    EXPECT_EQ(dialogs->Pending(), 0u);
  }
}

// Each refused case fails one condition and meets the other two, so a refusal can be traced to a
// single check.
TEST_F(FramesFormTest, TheMenuRefusesWithoutTheSettingAnOpenMonthOrRight35) {
  Form->AskUserCode = [](int) { return false; };
  const struct {
    const char* name;
    const char* frames;
    bool closedMonth;
    int user;
    // The missing right shows no message: the code question is answered with false and nothing
    // opens.
    const char* message;  // nullptr: the screen opens
    bool opens;
  } cases[] = {
      {"framing off", "no", false, kClerk, "This setting must first be switched on in the program options", false},
      {"a closed month", "yes", true, kClerk, "This month has been closed off and frame constructions will not be allowed!", false},
      {"no right 35", "yes", false, kNobody, nullptr, false},
      {"framing on, month open, right 35", "yes", false, kClerk, nullptr, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Form->Frames = c.frames;
    Form->The_UserID = c.user;
    // A lock date of tomorrow makes the current month count as closed, and one a year back leaves
    // it open.
    Exec("update YOURINFO set LOCKDATE = ? where YOURKEY = 1",
         {c.closedMonth ? QDateTime::currentDateTime().addDays(1) : QDateTime::currentDateTime().addYears(-1)});
    Commit();
    testsupport::ScopedDialogs dialogs;
    if (c.message) dialogs->ExpectMessage(c.message);
    bool reached = false;
    if (c.opens) dialogs->ExpectModal("TFramesMainForm", [&](platform::Form& form) {
      // Looked at while the screen is open, since the global is null again once the menu call
      // returns.
      reached = FramesMainForm == dynamic_cast<TFramesMainForm*>(&form);
      return int(platform::mrCancel);
    });
    Form->Frameworkout2Click();
    EXPECT_EQ(dialogs->Pending(), 0u);
    EXPECT_EQ(reached, c.opens);
    EXPECT_EQ(FramesMainForm, nullptr);
  }
}

// Unlike the menu, this button gives its message when framing is off and then opens the screen all
// the same.
TEST_F(FramesFormTest, ProductOptionsSaysSettingNotAvailableAndOpensAllTheSame) {
  for (const char* frames : {"no", "yes"}) {
    SCOPED_TRACE(frames);
    Form->Frames = frames;
    TProductOptionForm options;
    testsupport::ScopedDialogs dialogs;
    // frames is a plain char pointer, so it is wrapped to compare the text and not the address.
    if (QLatin1String(frames) == QLatin1String("no")) dialogs->ExpectMessage("Setting not available");
    dialogs->ExpectModal("TFramesMainForm", [](platform::Form&) { return int(platform::mrCancel); });
    options.Button(6)->click();
    EXPECT_EQ(dialogs->Pending(), 0u);
  }
}

// Goes through the dialog's three situations: no category set, both values set, and no company row
// at all.
TEST_F(FramesFormTest, ProductDetailsWritesTheCompanyRow) {
  Exec("insert into CATEGORY (CATEGORYID, CATEGORY, CATTYPE, SUBID, CATGROUP) values (9, 'Frames', 2, 1, 1)");
  Exec("update YOURINFO set FPSUPP = 2, FPCAT = null where YOURKEY = 1");
  Commit();
  TFPDetailForm d;
  d.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
  EXPECT_EQ(d.CompNameBox->Text(), "BETA SUPPLIES") << "FPSupp preselects the supplier";
  EXPECT_FALSE(d.CatDBComboBox->KeyValue().isValid()) << "a missing FPCat leaves the box empty";
  {
    testsupport::ScopedDialogs dialogs;
    // A supplier alone is not enough: OK without a category must neither write nor close.
    dialogs->ExpectMessage("Please select category");
    d.OKB->click();
    EXPECT_TRUE(d.isVisible()) << "the dialog stays";
  }
  d.close();
  // The same dialog object is shown again after this update and must then show the category, so
  // the values are read on each showing and not just once at construction.
  Exec("update YOURINFO set FPCAT = 9 where YOURKEY = 1");
  Commit();
  testsupport::ShowOnEveryDisplay(d, d.sizeHint(), "frame-product-details");
  d.show();
  EXPECT_EQ(d.CatDBComboBox->Text(), "Frames");
  // Only the supplier is changed, to show that OK saves the new choice and keeps category 9.
  d.CompNameBox->SetKeyValue(kAcme);
  d.OKB->click();
  EXPECT_EQ(Scalar("select FPSUPP from YOURINFO where YOURKEY = 1").toInt(), kAcme);
  EXPECT_EQ(Scalar("select FPCAT from YOURINFO where YOURKEY = 1").toInt(), 9);
  // Without the company row it is made, with its key from the generator.
  Exec("delete from YOURINFO");
  Commit();
  TFPDetailForm again;
  again.show();
  again.CompNameBox->SetKeyValue(2);
  again.CatDBComboBox->SetKeyValue(9);
  again.OKB->click();
  // The row must hold both choices and have the key 1, which the other lookups in these tests use.
  EXPECT_EQ(Scalar("select count(*) from YOURINFO where YOURKEY = 1 and FPSUPP = 2 and FPCAT = 9").toInt(), 1);
}

// Fills the screen with a moulding, glass, a picture, a print total and mount sizes, so that the
// layout is measured with content and not empty.
TEST_F(FramesFormTest, APricedJobFitsEveryDisplay) {
  auto f = Open();
  {
    testsupport::ScopedDialogs dialogs;
    AddMoulding(*f, *dialogs);
    f->UnitedEdit->setText("100");
    Pick(f->MaterialBox, "GLASS");
    f->MaterialAddB->click();
    f->AddToSGrid("Sunset", "SUN1", "ACME FOODS", "", "PICTURE", "Canvas", 500, 5);
    f->SetPTEdit("500.00");
    // Columns 2 and 4 are the two that add up to the across size, so 5 and 7 are enough to fill a
    // result cell.
    f->UGridN->setItem(1, 2, new QTableWidgetItem("5"));
    f->UGridN->setItem(1, 4, new QTableWidgetItem("7"));
  }
  f->ShowPage(2);
  testsupport::ShowOnEveryDisplay(*f, QSize(1000, 700), "frame-construction");
  // The other pages at the smallest display.
  f->setScreen(testsupport::TillScreen(QSize(1024, 768)));
  f->resize(1000, 700);
  f->show();
  // Page 2 is left out because it was just shown on the displays above.
  for (int page : {0, 1, 3}) {
    SCOPED_TRACE(page);
    f->ShowPage(page);
    // The layout of a page just switched to is settled by pending events, so they must run before
    // the fit is measured.
    QCoreApplication::processEvents();
    EXPECT_TRUE(testsupport::Fits(*f));
  }
}

}  // namespace
