// The element property dialogs on a real label and its label list: texts written per key and kept when
// cleared, binding to a field, bar-code types, unit steps, the symbol grid, the image's limits, the
// paragraph's format, the compound text's transparency, and a layout edited through them that saves and
// reads back the same.
#include <gtest/gtest.h>

#include <QtCore/QBuffer>
#include <QtCore/QTimer>
#include <QtGui/QFocusEvent>
#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>

#include "printing/PLab.h"
#include "printing/PLabView.h"
#include "printing/PrElements.h"
#include "printing/tests/LabelCanvas.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "testsupport/StoreDb.h"
#include "testsupport/TestEnv.h"

using namespace printworks;

namespace {

// Opens property dialogs on elements of a label whose data is a single product row, changes their
// widgets as a user would, and checks what arrives in the element. A dialog is built on an element
// and its label, then filled by Ini, whose flag says whether fields may be offered; from then on a
// change in a box goes to the element without any confirming step. Several tests close one dialog
// and open another on the same element to see that the stored value is shown again. The last two
// cover a save and reload, and dialogs opened from a canvas.
class ElementDialogs : public testsupport::StoreDbTest {
 protected:
  void SetUp() override {
    // The base fixture goes first, because Db is used from the next line on.
    StoreDbTest::SetUp();
    TFDConnection& c = Db->QueltoDBConnection;
    TFDTransaction t(c);
    t.StartTransaction();
    // Clears the table so that the one row inserted below is the whole label list.
    ExecSql(c.Db(), "delete from PRODUCTLABELS");
    ExecSql(c.Db(),
            "insert into PRODUCTLABELS (PRODUCTNAME, CATEGORY, BARCODE) values ('Tea', 'DRINKS', '8410894000109')");
    // Committed before the label is asked for its data, so that the row no longer hangs on an open
    // transaction.
    t.Commit();
    // Set before ValidData, whose success the tests with data rely on.
    Lab.ExtractData = true;
    ASSERT_TRUE(Lab.ValidData());
  }
  // The label owns the new element; the returned pointer is for use only and holds as long as Lab
  // keeps it.
  template <class E>
  E* Add() {
    return static_cast<E*>(Lab.AddElement(std::make_unique<E>(Lab)));
  }
  // Sends the focus-out event straight to the box, so leaving it can be tested without showing the
  // dialog or moving real focus.
  static void Leave(QWidget* box) {
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(box, &out);
  }
  TPLLab Lab;
  printworks::testing::MessageLog Messages;
};

TEST_F(ElementDialogs, TheTextBoxWritesEachKeyKeepsTheTextWhenClearedAndABoundTextCarriesItsField) {
  auto* text = Add<TPLText>();
  text->Text = "Price";
  TPropText d(*text, Lab);
  d.Ini(Lab.FVaDa);
  EXPECT_EQ(d.windowTitle(), "Text Properties");
  // With everything selected, one Backspace empties the box in a single change.
  d.EdText->selectAll();
  QTest::keyClick(d.EdText, Qt::Key_Backspace);
  EXPECT_EQ(d.EdText->text(), "");
  EXPECT_EQ(text->Text, "Price") << "an empty box keeps the text";
  // Each entry is the whole text expected after its last character is typed: for Sal, only the l
  // is sent, on top of Sa.
  for (const QString& typed : {"S", "Sa", "Sal"}) {
    QTest::keyClick(d.EdText, typed.back().toLatin1());
    EXPECT_EQ(text->Text, typed) << "each key writes the text";
  }
  ASSERT_TRUE(d.CheckData->isEnabled());
  // findText returns -1 for a missing entry, which would silently select nothing in the next line.
  ASSERT_GE(d.CBoxFields->findText("PRODUCTNAME"), 0);
  // The field is chosen first; ticking the box then binds the text to the current entry.
  d.CBoxFields->setCurrentIndex(d.CBoxFields->findText("PRODUCTNAME"));
  d.CheckData->click();
  EXPECT_TRUE(text->Database);
  EXPECT_EQ(text->FieldName, "PRODUCTNAME");
  // A bound text shows the name of its field in place of its own words.
  EXPECT_EQ(text->Text, "PRODUCTNAME");
  EXPECT_FALSE(d.EdText->isEnabled());
  d.CheckData->click();
  EXPECT_FALSE(text->Database);
  EXPECT_TRUE(d.EdText->isEnabled());
  // Unbinding does not bring back Sal: the field name stays as ordinary text that can be edited.
  EXPECT_EQ(text->Text, "PRODUCTNAME");
}

TEST_F(ElementDialogs, WithoutDataTheFieldListStaysEmptyAndABoundElementKeepsItsField) {
  auto* text = Add<TPLText>();
  // Bound before the dialog opens, like an element read from a saved layout.
  text->Database = true;
  text->FieldName = "CATEGORY";
  TPropText d(*text, Lab);
  // The fixture does have data; it is the false flag that keeps the fields out.
  d.Ini(false);
  EXPECT_EQ(d.CBoxFields->count(), 0);
  // Disabled but still ticked: the binding is shown and a click cannot drop it while there are no
  // fields to choose from.
  EXPECT_FALSE(d.CheckData->isEnabled());
  EXPECT_TRUE(d.CheckData->isChecked());
  EXPECT_EQ(text->FieldName, "CATEGORY");
}

TEST_F(ElementDialogs, BarCodeTypesAreStoredAndShownAgain) {
  auto* code = Add<TPLBarCode>();
  // Pairs the caption in the list with the value stored in the element, both ways.
  const struct {
    const char* shown;
    TPLBar stored;
  } cases[] = {{"UPC A", baUPCA}, {"CODE 39", baCode39}, {"EAN 8", baEAN8}, {"EAN 13", baEAN13}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    {
      TPropCoBar d(*code, Lab);
      d.Ini(true);
      d.ComBoxType->setCurrentIndex(d.ComBoxType->findText(c.shown));
      EXPECT_EQ(code->CodeType, c.stored);
    }
    // The first dialog is gone by now, so the caption shown can only come from the element.
    TPropCoBar again(*code, Lab);
    again.Ini(true);
    EXPECT_EQ(again.ComBoxType->currentText(), c.shown);
  }
  TPropCoBar d(*code, Lab);
  d.Ini(true);
  d.CBoxFields->setCurrentIndex(d.CBoxFields->findText("BARCODE"));
  d.CheckData->click();
  EXPECT_EQ(code->FieldName, "BARCODE");
  // Unlike a text, which takes the field's name as its content, a bar code keeps a number in Code
  // when it is bound.
  EXPECT_EQ(code->Code, "8410894000109") << "the number stays";
}

TEST_F(ElementDialogs, InchesStepTheBoxesAsEachDialogAsks) {
  // The unit is set before the dialogs are initialised, as their steps and limits depend on it.
  Lab.SetUnits(unINCH);
  auto* text = Add<TPLText>();
  auto* rect = Add<TPLRect>();
  auto* code = Add<TPLBarCode>();
  TPropText t(*text, Lab);
  t.Ini(false);
  // Steps differ from box to box, even inside one dialog: 0.05 for this height, 0.02 for a
  // rectangle's position, 0.1 for its pen. One common inch step would fail here.
  EXPECT_DOUBLE_EQ(t.SpEdHeight->Increment, 0.05);
  EXPECT_DOUBLE_EQ(t.SpEdHeight->MinValue, 0.02);
  EXPECT_EQ(t.SpEdHeight->Digits(), 2);
  TProRect r(*rect, Lab);
  r.Ini();
  EXPECT_DOUBLE_EQ(r.SpEdX->Increment, 0.02);
  EXPECT_DOUBLE_EQ(r.SpEdRadio->Increment, 0.02);
  EXPECT_DOUBLE_EQ(r.SpEdPenWidth->Increment, 0.1);
  TPropCoBar b(*code, Lab);
  b.Ini(false);
  EXPECT_DOUBLE_EQ(b.SpEdFontHeight->Increment, 0.01);
  EXPECT_DOUBLE_EQ(b.SpEdBarWidth->Increment, 0.1);
}

TEST_F(ElementDialogs, ASymbolGridClickChoosesTheCharacterAndNoBooleanFieldLeavesTheListEmpty) {
  auto* symbol = Add<TPLSymbol>();
  {
    TPropSym d(*symbol, Lab);
    d.Ini(true);
    // The data is there, but a symbol accepts only Boolean fields, so the list stays empty all the
    // same.
    EXPECT_EQ(d.CBoxFields->count(), 0) << "the label list has no Boolean field";
    // Cells are 20 pixels wide and high, so 45, 25 falls in column 45 / 20 = 2 and row 25 / 20 =
    // 1. The character there, 2, has code 50, which fits rows of 16 starting at the space: 32 + 16
    // + 2.
    d.GridPress(45, 25);
    EXPECT_EQ(symbol->Caracter, u'2');
    // Samples a point 14 pixels into the chosen cell, at 54, 34, where the mark is drawn in red.
    EXPECT_EQ(d.Bit.pixelColor(2 * 20 + 14, 20 + 14), QColor(Qt::red));
  }
  TPropSym again(*symbol, Lab);
  again.Ini(true);
  // Column and row, both from 0, are worked back from the stored character.
  EXPECT_EQ(again.c, 2);
  EXPECT_EQ(again.f, 1);
  // The euro sign lies outside the grid, so the dialog falls back to the first cell.
  symbol->Caracter = u'\u20AC';
  TPropSym outside(*symbol, Lab);
  outside.Ini(true);
  EXPECT_EQ(outside.c, 0);
  EXPECT_EQ(outside.f, 0);
}

TEST_F(ElementDialogs, AnImageXAboveTheLabelWidthIsSetBackAndTheElementTakesTheLimit) {
  // Guards the numbers below: 75 is beyond the limit only while the label is 60 wide.
  ASSERT_NEAR(Lab.Measure().Width(), 60, 0.01);
  auto* image = Add<TPLImage>();
  TProIma d(*image, Lab);
  d.Ini(true);
  // The box still shows 75.0 after this, while the element has already received the limit of 60.
  // The text is put right only when the box is left.
  d.SpEdX->setText("75.0");
  EXPECT_NEAR(image->P1().x, 60, 0.01) << "the refused value never reaches the element";
  Leave(d.SpEdX);
  EXPECT_NEAR(d.SpEdX->Value(), 60, 0.01);
  EXPECT_NEAR(image->P1().x, 60, 0.01);
  d.CkAutoSize->setChecked(true);
  // The aspect setting has no say while the size follows the image, so it is locked.
  EXPECT_FALSE(d.CkAspect->isEnabled());
  d.CkAutoSize->setChecked(false);
  EXPECT_TRUE(d.CkAspect->isEnabled());
  // Switching the automatic size off here also locks its own box, so it cannot be ticked again in
  // this state.
  EXPECT_FALSE(d.CkAutoSize->isEnabled());
}

TEST_F(ElementDialogs, TheJustifyButtonIsStoredAndShownDownAgain) {
  auto* para = Add<TPLParagraph>();
  {
    TPropPara d(*para, Lab);
    d.Ini(true);
    d.SBFormatJustify->click();
    EXPECT_EQ(para->Format, taJustify);
  }
  TPropPara again(*para, Lab);
  again.Ini(true);
  EXPECT_TRUE(again.SBFormatJustify->isChecked());
  // The format buttons exclude one another: with Justify down, Left must be up.
  EXPECT_FALSE(again.SBFormatLeft->isChecked());
}

TEST_F(ElementDialogs, TheCompoundTextShowsItsTransparencyAndTakesAnyBeforeAndAfter) {
  auto* add = Add<TPLAddText>();
  // Both values are tried, since a box that ignored the element would still pass with one of them.
  for (bool transparent : {false, true}) {
    add->Transparent = transparent;
    TProAddText d(*add, Lab);
    d.Ini(true);
    EXPECT_EQ(d.CkTransparent->text(), "Transparent");
    EXPECT_EQ(d.CkTransparent->isChecked(), transparent);
    EXPECT_EQ(d.EdBefore->text(), "Pre");
  }
  TProAddText d(*add, Lab);
  d.Ini(true);
  // Here an empty box is written through, whereas the text dialog keeps the old text when it is
  // cleared.
  d.EdBefore->clear();
  EXPECT_EQ(add->Before, "");
  // The loop ended with a transparent element, so the box starts ticked and this is a real change.
  // Setting it to the state it already had would emit no toggle.
  d.CkTransparent->setChecked(false);
  EXPECT_FALSE(add->Transparent);
}

// The layout as it would be written, held in memory, so two labels can be compared byte by byte.
QByteArray Stream(const TPLLab& lab) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  lab.WriteLabStream(buffer);
  return buffer.data();
}

TEST_F(ElementDialogs, ALayoutEditedThroughTheDialogsSavesAndReadsBackTheSame) {
  auto* text = Add<TPLText>();
  auto* line = Add<TPLLine>();
  auto* rect = Add<TPLRect>();
  auto* code = Add<TPLBarCode>();
  {
    TPropText d(*text, Lab);
    d.Ini(true);
    d.EdText->setText("Special");
    // The numbers are typed with a decimal point, so the default locale has to use one.
    d.SpEdX->setText("12.5");
    d.CkBold->setChecked(true);
    // The second entry of the list stands for 90 degrees, as checked below.
    d.CbAngle->setCurrentIndex(1);
  }
  {
    TProLin d(*line, Lab);
    d.Ini();
    d.SpEdX2->setText("40.0");
    d.SpEdPenWidth->setText("0.5");
    d.ShCoLine->Pick(clRed);
  }
  {
    TProRect d(*rect, Lab);
    d.Ini();
    d.SpEdRadio->setText("3.0");
    d.CkEllipse->setChecked(true);
  }
  {
    TPropCoBar d(*code, Lab);
    d.Ini(true);
    // The type is changed before the text is typed: Code 39 can carry letters and a hyphen, the
    // EAN and UPC types only digits.
    d.ComBoxType->setCurrentIndex(d.ComBoxType->findText("CODE 39"));
    d.EdNum->setText("ABC-123");
    d.CkShowNumber->setChecked(false);
  }
  EXPECT_EQ(text->Angle, 90);
  EXPECT_NEAR(text->P1().x, 12.5, 0.01);
  const QString file = Home.Path("edited.eti");
  Lab.SaveLab(file);
  TPLLab back;
  back.ReadLabFile(file);
  // Comparing whole streams also catches settings that no single check here names.
  EXPECT_EQ(Stream(back), Stream(Lab));
  // Stops the test before an element is fetched by position. Elements come back in the order they
  // were added, so the bar code is number 3.
  ASSERT_EQ(back.Elements().size(), 4u);
  EXPECT_EQ(static_cast<TPLBarCode*>(back.Elements()[3].get())->Code, "ABC-123");
}

TEST_F(ElementDialogs, TheCanvasOpensTheDialogOfTheSelectedElement) {
  TPLLabView view;
  view.resize(600, 400);
  // Connects the dialogs to this canvas's label, which is separate from the fixture's Lab and
  // needs its own data as well.
  InstallPropertyDialogs(view.Lab());
  view.Lab().ExtractData = true;
  view.Lab().ValidData();
  auto* text = static_cast<TPLText*>(view.Lab().AddElement(std::make_unique<TPLText>(view.Lab())));
  auto* code = static_cast<TPLBarCode*>(view.Lab().AddElement(std::make_unique<TPLBarCode>(view.Lab())));
  // Both dialogs are drawn into this one picture, at 10 and 510 from the left.
  QImage shot(1024, 768, QImage::Format_RGB32);
  shot.fill(Qt::darkGray);
  int left = 10;
  QStringList titles;
  for (TPLElement* e : {static_cast<TPLElement*>(text), static_cast<TPLElement*>(code)}) {
    // Queued before ShowElementProp and run by the event loop while the dialog is open. It notes
    // the title, takes the picture and closes the dialog, without which the call would not return.
    QTimer::singleShot(0, [&] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<TPropElement*>(w); d && d->isVisible()) {
          titles << d->windowTitle();
          QPainter p(&shot);
          p.drawImage(left, 10, d->grab().toImage());
          left += 500;
          d->close();
        }
    });
    // The selected element decides which dialog ShowElementProp opens.
    view.Lab().Select = e;
    view.ShowElementProp();
  }
  EXPECT_EQ(titles, QStringList({"Text Properties", "BarCode Properties"}));
  shot.save(testsupport::ScreenshotFolder() + "/label-element-dialogs.png");
  EXPECT_TRUE(Messages.Texts().isEmpty()) << Messages.Texts().join('\n').toStdString();
}

}  // namespace
