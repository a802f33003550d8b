// The stock item editor's small dialogs on a real store: the barcode flags the scanner's decoder reads,
// the packaging units, and the price target and update log of the inventory's mass price update.
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <gtest/gtest.h>

#include "pos/core/GlowButton.h"
#include "pos/stockservices/BarcodeFlagU.h"
#include "pos/stockservices/EditorCommands.h"
#include "pos/stockservices/Info2U.h"
#include "pos/stockservices/ItemCodes.h"
#include "pos/stockservices/RetailU.h"
#include "pos/stockservices/StockItemEditor.h"
#include "pos/stockservices/UnitOfMeasure.h"
#include "pos/stockservices/UpDateProductDBU.h"
#include "pos/stockservices/tests/EditorFixture.h"
#include "testsupport/LayoutCheck.h"

namespace {

// Each test types into a dialog's own widgets, clicks its buttons, and then compares what the
// dialog shows with what the database holds. Layouts reads the flags back from the store, so a
// change that reached only the grid is caught. Where a click opens a modal dialog or message, the
// script in ScopedDialogs must be filled before that click, because the click returns only once
// the dialog is answered. The price target and update log tests use plain TEST, as they need no
// store.
class BarcodeFlagsTest : public editortest::EditorDbTest {
protected:
  // One text per stored layout, such as "21/5/5/price", lets a single list comparison check the
  // number of rows, their order and their fields.
  QStringList Layouts() {
    QStringList rows;
    for (const stock::RBarcodeLayout& l : stock::ReadBarcodeLayouts(Sql()))
      rows << QStringList{l.Flag, QString::number(l.CodeSize), QString::number(l.PriceSize), l.BarType}.join('/');
    return rows;
  }
  // Only fills the boxes; the caller still has to click Add. Index 1 of the combo box is stored as
  // "weight" and index 0 as "price".
  static void Fill(TBarcodeFlagForm& f, const QString& flag, const QString& code, const QString& size, bool weight) {
    f.FlagEdit->setText(flag);
    f.CodeEdit->setText(code);
    f.PriceEdit->setText(size);
    f.cbPriceSize->setCurrentIndex(weight ? 1 : 0);
  }
};

// The cases share one form and one store, so their order matters: the sixth adds flag 21, which
// makes the next two duplicates. " 21 " is refused as well, so the flag is compared without its
// outer spaces.
TEST_F(BarcodeFlagsTest, AddingChecksEachBoxAndTheFlagOnce) {
  TBarcodeFlagForm f;
  f.RefreshGrid();
  const struct {
    const char *flag, *code, *size;
    bool weight;
    const char* refused;  // nullptr: added
  } cases[] = {
      {"  ", "5", "5", false, "Enter barcode flag"},
      {"21", "", "5", false, "Enter code size"},
      {"21", "5", " ", false, "Enter price size"},
      {"21", "5a", "5", false, "Code and price size are integer values"},
      {"21", "5", "1.5", false, "Code and price size are integer values"},
      {"21", "5", "5", false, nullptr},
      {"21", "4", "6", true, "Flag already exist"},
      {" 21 ", "4", "6", false, "Flag already exist"},
      {"22", " 5 ", "-3", true, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QString("%1/%2/%3").arg(c.flag, c.code, c.size).toStdString());
    testsupport::ScopedDialogs dialogs;
    if (c.refused) dialogs->ExpectMessage(c.refused);
    Fill(f, c.flag, c.code, c.size, c.weight);
    f.AddButton->click();
    EXPECT_EQ(dialogs->Pending(), 0u);
    EXPECT_EQ(f.FlagEdit->text(), c.flag) << "the boxes keep their text";
  }
  // Each change is stored at once: a rollback of the screen's transaction keeps both.
  Db->MainTransaction.Rollback();
  // Only the two accepted cases are here. " 5 " was stored as 5, and -3 counts as an integer and
  // keeps its sign.
  EXPECT_EQ(Layouts(), (QStringList{"21/5/5/price", "22/5/-3/weight"}));
  ASSERT_EQ(f.DBGrid1->rowCount(), 2);
  QStringList shown;
  for (int c = 0; c < 4; ++c) shown << f.DBGrid1->item(1, c)->text();
  EXPECT_EQ(shown, (QStringList{"22", "5", "weight", "-3"})) << "Flag, Code Size, Flag Type, Size";

  // The scanner's decoder reads what was added: a price layout of five code and five value digits.
  const stock::RDecodedBarcode d = stock::DecodeBarcode(stock::ReadBarcodeLayouts(Sql()), "2112345012349", false);
  // The barcode splits into 21 (flag), 12345 (code), 01234 (value) and a last digit, 9, that
  // belongs to neither result. The value has two decimals, so 01234 reads as 12.34.
  EXPECT_EQ(d.Code, "12345");
  ASSERT_TRUE(d.Value.has_value());
  EXPECT_EQ(d.Value->ToString(), "12.34");
}

TEST_F(BarcodeFlagsTest, RemoveDeletesTheCurrentRowAtOnce) {
  TBarcodeFlagForm f;
  for (const char* flag : {"21", "28"}) {
    Fill(f, flag, "5", "5", false);
    f.AddButton->click();
  }
  // Row 0 holds flag 21, the first one added, so flag 28 must be the one that survives.
  f.DBGrid1->setCurrentCell(0, 0);
  f.RemoveButton->click();
  // Undoes whatever is still uncommitted, so the row stays gone only if Remove committed the
  // delete itself.
  Db->MainTransaction.Rollback();
  EXPECT_EQ(Layouts(), (QStringList{"28/5/5/price"}));
  EXPECT_EQ(f.DBGrid1->rowCount(), 1);
  // Empties the grid alone; flag 28 is still in the store, and the check after the click shows
  // that it was not deleted.
  f.DBGrid1->setRowCount(0);
  f.RemoveButton->click();  // no row: nothing happens
  EXPECT_EQ(Layouts().size(), 1);
}

TEST_F(BarcodeFlagsTest, TheEditorsItemCodeScaleButtonOpensTheFlags) {
  auto e = std::make_unique<TUpProdDBForm>();
  stock::PrepareStockItemEditor(*e, {stock::TEditorCaller::CaptureInvoice});
  testsupport::ScopedDialogs dialogs;
  // The function plays the cashier: it runs when the form opens, and what it returns becomes the
  // dialog's result.
  dialogs->ExpectModal("TBarcodeFlagForm", [](platform::Form& form) {
    EXPECT_EQ(form.windowTitle(), "Barcode flags");
    return int(platform::mrOk);
  });
  e->ScaleButton->click();
  // Zero pending means the expected form was really opened; without this check a dead button would
  // go unnoticed.
  EXPECT_EQ(dialogs->Pending(), 0u);
}

TEST_F(BarcodeFlagsTest, APackagingUnitPutsItsCodeInTheSizeBox) {
  EXPECT_EQ(stock::PackagingUnits().size(), 38);
  EXPECT_EQ(&frmUnitOfMeasure(), &frmUnitOfMeasure()) << "one form for the run";
  auto e = std::make_unique<TUpProdDBForm>();
  stock::PrepareStockItemEditor(*e, {stock::TEditorCaller::CaptureInvoice});
  e->edtSize->setText("BOX");
  // Opens the units from the editor, first tries OK with nothing chosen, then picks the unit that
  // starts with the code and closes with OK or Cancel.
  const auto choose = [&](const QString& code, bool ok) {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectModal("TfrmUnitOfMeasure", [&](platform::Form& form) {
      auto& u = static_cast<TfrmUnitOfMeasure&>(form);
      u.lbPackagingUnit->clearSelection();
      // The form is shared for the run and may still hold an earlier choice. Selection and current
      // row are separate in a QListWidget, so both are cleared.
      u.lbPackagingUnit->setCurrentRow(-1);
      u.btnOk->click();
      EXPECT_EQ(u.ModalResult(), 0) << "nothing chosen: the form stays open";
      if (!code.isEmpty()) {
        // The added space ends the code, so "EA" cannot match a longer code that merely begins
        // with those letters.
        const auto found = u.lbPackagingUnit->findItems(code + " ", Qt::MatchStartsWith);
        EXPECT_EQ(found.size(), 1);
        // A failed EXPECT does not stop the function, and value(0) gives a null pointer on an
        // empty list where an index would be out of range.
        u.lbPackagingUnit->setCurrentItem(found.value(0));
      }
      (ok ? u.btnOk : u.btnCancel)->click();
      return u.ModalResult();
    });
    e->Button5->click();
    EXPECT_EQ(dialogs->Pending(), 0u);
  };
  choose("EA", true);
  EXPECT_EQ(e->edtSize->text(), "EA");
  choose("P/KG", true);
  EXPECT_EQ(e->edtSize->text(), "P/KG");
  choose("BOTT", false);
  EXPECT_EQ(e->edtSize->text(), "P/KG") << "Cancel changes nothing";
}

TEST(PriceTargetTest, OnlyOkConfirmsTheChosenPrice) {
  const struct {
    const char* what;
    std::function<void(TRetailForm&)> close;
    bool confirmed;
  } cases[] = {
      {"OK", [](TRetailForm& f) { f.OKButton->click(); }, true},
      {"Cancel", [](TRetailForm& f) { f.CancelButton->click(); }, false},
      {"close box", [](TRetailForm& f) { f.close(); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TRetailForm f;
    f.ComboBox1->setCurrentIndex(0);
    f.show();
    // Changed after the form is shown, so the final check sees a choice made while the dialog was
    // open.
    f.ComboBox1->setCurrentIndex(3);
    c.close(f);
    EXPECT_EQ(f.ModalResult() == platform::mrOk, c.confirmed);
    // The box keeps index 3 after Cancel too, so a caller has to test ModalResult before it uses
    // the index.
    EXPECT_EQ(f.ComboBox1->currentIndex(), 3);
  }
  QStringList columns;
  // Runs one step past both ends: -1 and 5 give an empty name, while 0 to 4 give the five price
  // columns.
  for (int i = -1; i <= 5; ++i) columns << TRetailForm::PriceColumn(i);
  EXPECT_EQ(columns, (QStringList{"", "RetailPrice", "WholeSale", "Other", "OTHER2", "SPECIALPRICE", ""}));
}

TEST(UpdateLogTest, SaveToFileWritesTheLinesOrAnEmptyFile) {
  QTemporaryDir dir;
  TInfo2Form f;
  const QString empty = dir.filePath("empty.TXT"), log = dir.filePath("Product update");
  QFile old(empty);
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  // Gives the file some content, so that a size of zero later proves it was overwritten and not
  // just left alone.
  old.write("older text");
  old.close();
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectSaveFile(empty);
    EXPECT_TRUE(f.SaveButtonClick());
    EXPECT_EQ(dialogs->ShownDialogs().back().proposed, "Product update.TXT");
  }
  EXPECT_EQ(QFileInfo(empty).size(), 0) << "replaced by the empty log";
  f.Memo1->setPlainText("Croissant: not changed\nBagel: not changed");
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectSaveFile(log);
    f.SaveButton->click();
  }
  // The dialog answered with a name without extension, and the form added ".TXT" to it.
  QFile saved(log + ".TXT");
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  // Each line ends in a line break, the last one too, although the memo's text had none there. An
  // empty memo writes no bytes at all.
  EXPECT_EQ(saved.readAll(), "Croissant: not changed\nBagel: not changed\n");
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectSaveFile("");
    EXPECT_FALSE(f.SaveButtonClick()) << "cancelled: nothing written";
  }
}

TEST_F(BarcodeFlagsTest, PicturesAt1024By768) {
  {
    TBarcodeFlagForm f;
    for (const char* flag : {"21", "28"}) {
      // Makes one price row and one weight row for the picture. The QByteArray compares the
      // characters; == on two plain char pointers would compare addresses.
      Fill(f, flag, "5", "5", QByteArray(flag) == "28");
      f.AddButton->click();
    }
    testsupport::ShowOnEveryDisplay(f, QSize(420, 360), "barcode-flags");
  }
  {
    TfrmUnitOfMeasure u;
    u.lbPackagingUnit->setCurrentRow(11);
    testsupport::ShowOnEveryDisplay(u, QSize(620, 420), "unit-of-measure");
  }
  {
    TRetailForm r;
    r.ComboBox1->setCurrentIndex(1);
    testsupport::ShowOnEveryDisplay(r, QSize(340, 120), "price-target");
  }
  {
    TInfo2Form i;
    i.Memo1->setPlainText("Croissant: the new price is below the cost, not changed\nBagel: no retail price, not changed");
    testsupport::ShowOnEveryDisplay(i, QSize(560, 400), "update-log");
  }
}

}  // namespace
