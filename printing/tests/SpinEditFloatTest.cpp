// The number box of the label dialogs typed into key by key, in a locale with a decimal point and in one
// with a decimal comma: what its text becomes, what it reads and where it beeps.
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtGui/QClipboard>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <functional>

#include "printing/SpinEditFloat.h"

using namespace printworks;

namespace {

// Pins the default locale while it lives.
class PinnedLocale {
public:
  // The old default is copied before the body replaces it; the other way round, the new locale
  // would be restored as the old one.
  explicit PinnedLocale(const QLocale& locale) : fBefore(QLocale()) { QLocale::setDefault(locale); }
  ~PinnedLocale() { QLocale::setDefault(fBefore); }

private:
  QLocale fBefore;
};

// The two locales swap their signs: 1,234.5 in the first is 1.234,5 in the second.
const QLocale kPoint(QLocale::English, QLocale::UnitedStates);
const QLocale kComma(QLocale::German, QLocale::Germany);

// Delivers the event directly, so no window has to be active for the box to notice that it was
// left.
void FocusOut(QWidget& w) {
  QFocusEvent event(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(&w, &event);
}

// One row of the key test: setUp brings the box into a state, keys are typed into it, and the
// remaining fields say what must hold afterwards.
struct KeyCase {
  const char* name;
  QLocale locale;
  std::function<void(TSpinEditFloat&)> setUp;
  const char* keys;  // typed one by one; empty: nothing typed
  QString text;      // the text afterwards
  double value;
  // Counted since the box was built, so a beep during setUp would count too.
  int beeps;
  int caret;  // -1: not looked at
};

const KeyCase kKeyCases[] = {
    {"a new box", kPoint, [](TSpinEditFloat&) {}, "", "0.00", 0, 0, -1},
    {"a new box, comma", kComma, [](TSpinEditFloat&) {}, "", "0,00", 0, 0, -1},
    {"typing over the whole text", kPoint, [](TSpinEditFloat& b) { b.setText("37.25"); b.selectAll(); }, "5", "5.00", 5,
     0, 1},
    {"typing over the whole text, comma", kComma, [](TSpinEditFloat& b) { b.setText("37,25"); b.selectAll(); }, "5",
     "5,00", 5, 0, 1},
    {"a digit beyond the decimals", kPoint, [](TSpinEditFloat& b) { b.setText("1.25"); b.setCursorPosition(4); }, "7",
     "1.25", 1.25, 1, 4},
    {"a typed digit overwrites a decimal", kPoint, [](TSpinEditFloat& b) { b.setText("1.25"); b.setCursorPosition(2); },
     "7", "1.75", 1.75, 0, 3},
    {"a digit before the separator is inserted", kPoint,
     [](TSpinEditFloat& b) { b.setText("12.50"); b.setCursorPosition(1); }, "3", "132.50", 132.5, 0, 2},
    {"a second separator moves the caret", kPoint,
     [](TSpinEditFloat& b) { b.setText("12.50"); b.setCursorPosition(0); }, ".", "12.50", 12.5, 0, 3},
    {"a second separator moves the caret, comma", kComma,
     [](TSpinEditFloat& b) { b.setText("12,50"); b.setCursorPosition(5); }, ",", "12,50", 12.5, 0, 3},
    {"the other locale's separator is refused", kComma,
     [](TSpinEditFloat& b) { b.setText("12,50"); b.setCursorPosition(2); }, ".", "12,50", 12.5, 1, 2},
    {"letters are refused", kPoint, [](TSpinEditFloat& b) { b.setText("4.00"); b.setCursorPosition(1); }, "x", "4.00", 4,
     1, 1},
    {"a read-only box takes nothing", kPoint, [](TSpinEditFloat& b) { b.setReadOnly(true); b.setCursorPosition(1); },
     "7", "0.00", 0, 0, -1},
    {"with the editor disabled digits beep", kPoint, [](TSpinEditFloat& b) { b.EditorEnabled = false; }, "7", "0.00", 0,
     1, -1},
    {"negative decimals send the separator to the end", kPoint,
     [](TSpinEditFloat& b) { b.SetDigits(-1); b.setText("125"); b.setCursorPosition(1); }, ".", "125.", 125, 0, 4},
};

TEST(SpinEditFloat, KeysTypedIntoTheBoxFollowTheCaretAndDecimalRules) {
  for (const KeyCase& c : kKeyCases) {
    SCOPED_TRACE(c.name);
    // Pinned before the box is built, since a new box already writes its zero with the locale's
    // separator: 0.00 or 0,00.
    PinnedLocale pinned(c.locale);
    TSpinEditFloat box;
    c.setUp(box);
    // keys is a C string, so this tests for an empty one; such rows check the box just as setUp
    // left it.
    if (*c.keys) QTest::keyClicks(&box, QString::fromLatin1(c.keys));
    EXPECT_EQ(box.text(), c.text);
    EXPECT_DOUBLE_EQ(box.Value(), c.value);
    EXPECT_EQ(box.Beeps(), c.beeps);
    if (c.caret >= 0) {
      EXPECT_EQ(box.cursorPosition(), c.caret);
    }
  }
}

TEST(SpinEditFloat, TheTextReadsWithoutGroupingCurrencyAndBracketsAsNegative) {
  struct Case {
    QLocale locale;
    QString text;
    double value;
  };
  // Values outside the limits, such as -3.5 and 1234.5, come back as they are: reading does not
  // hold them to 1 to 10. Text that is no number reads as MinValue, here 1.
  const Case cases[] = {
      {kPoint, "(3.5)", -3.5}, {kPoint, "1,234.5", 1234.5}, {kPoint, "$ 12.40", 12.4}, {kPoint, "abc", 1},
      {kComma, "(3,5)", -3.5}, {kComma, "1.234,5", 1234.5}, {kComma, "abc", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    PinnedLocale pinned(c.locale);
    TSpinEditFloat box;
    // Not 0, so that the fallback for unreadable text can be told from a plain zero.
    box.MinValue = 1;
    box.MaxValue = 10;
    box.setText(c.text);
    EXPECT_DOUBLE_EQ(box.Value(), c.value);
  }
}

TEST(SpinEditFloat, LimitsHoldTheWrittenValueAndTheValueLeftBehind) {
  PinnedLocale pinned(kPoint);
  TSpinEditFloat open;
  // Rounded to two decimals and written with grouping, though no limit applies.
  open.SetValue(12345.678);
  EXPECT_EQ(open.text(), "12,345.68") << "equal limits are no limits";
  open.SetValue(-4);
  EXPECT_EQ(open.text(), "-4.00");

  TSpinEditFloat box;
  box.MinValue = 1;
  box.MaxValue = 10;
  box.SetValue(12);
  EXPECT_EQ(box.text(), "10.00");
  // Typed beyond the limits, it is held when the box is left.
  box.setText("0.5");
  // Text set directly is not held to the limits yet, so a user can pass through values that are
  // out of range while typing.
  EXPECT_EQ(box.text(), "0.5");
  FocusOut(box);
  EXPECT_EQ(box.text(), "1.00");
  // A value inside keeps its text as typed.
  box.setText("3.5");
  FocusOut(box);
  // Written anew it would read 3.50; leaving the box rewrites only a value outside the limits.
  EXPECT_EQ(box.text(), "3.5");
  // Stepping stops at the limit.
  box.SetValue(9.75);
  // The step is 0.5, and 9.75 + 0.5 = 10.25 is held at 10.
  box.StepUp();
  EXPECT_EQ(box.text(), "10.00");
  box.Increment = 4;
  box.StepDown();
  // The step down starts from the held value: 10 - 4 = 6.
  EXPECT_EQ(box.text(), "6.00");

  TSpinEditFloat decimals;
  decimals.setText("2.25");
  decimals.SetDigits(1);
  // 2.25 is an exact tie, and it is rounded up, not to the even digit.
  EXPECT_EQ(decimals.text(), "2.3");
  decimals.SetDigits(3);
  // More digits only add zeros: the 2.25 from before is lost once the text has been rounded to
  // 2.3.
  EXPECT_EQ(decimals.text(), "2.300");
}

TEST(SpinEditFloat, ButtonsAndArrowKeysStepAndAReadOnlyBoxBeepsInstead) {
  PinnedLocale pinned(kPoint);
  TSpinEditFloat box;
  // Button and arrow key take the same step of 0.5, so two up and two down end at zero again.
  box.UpButton()->click();
  EXPECT_EQ(box.text(), "0.50");
  QTest::keyClick(&box, Qt::Key_Up);
  EXPECT_EQ(box.text(), "1.00");
  QTest::keyClick(&box, Qt::Key_Down);
  box.DownButton()->click();
  EXPECT_EQ(box.text(), "0.00");
  EXPECT_EQ(box.Beeps(), 0);
  box.setReadOnly(true);
  box.UpButton()->click();
  QTest::keyClick(&box, Qt::Key_Up);
  QTest::keyClick(&box, Qt::Key_Down);
  EXPECT_EQ(box.text(), "0.00");
  // One beep for each of the three refused steps. A digit typed into a read-only box, by contrast,
  // stays silent.
  EXPECT_EQ(box.Beeps(), 3);
}

TEST(SpinEditFloat, TheBoxIsNeverLowerThanItsFontsTextHeightPlus7) {
  TSpinEditFloat box;
  QFont font = box.font();
  int size = 8;
  // Text height per pixel size depends on the fonts installed, so the size that gives 20 is
  // searched for instead of assumed.
  for (; size < 40; ++size) {
    font.setPixelSize(size);
    if (QFontMetrics(font).height() == 20) break;
  }
  ASSERT_LT(size, 40) << "no font size gives a text height of 20";
  box.setFont(font);
  box.show();
  box.resize(80, 10);
  // The requested 10 is raised to 20 + 7 = 27. This is only a lower bound: the 40 asked for next
  // is kept.
  EXPECT_EQ(box.height(), 27);
  box.resize(80, 40);
  EXPECT_EQ(box.height(), 40);
  // The text stops short of the buttons.
  EXPECT_LE(box.UpButton()->geometry().right(), box.width());
  // The right margin covers at least the width of the buttons, so long text does not run beneath
  // them.
  EXPECT_GE(box.textMargins().right(), box.UpButton()->width());
}

TEST(SpinEditFloat, EnterClicksTheDialogsDefaultButtonAndKeepsTheFocusInTheBox) {
  PinnedLocale pinned(kPoint);
  QDialog dialog;
  // The dialog is the parent of both widgets and deletes them.
  auto* box = new TSpinEditFloat(&dialog);
  auto* ok = new QPushButton("OK", &dialog);
  ok->setDefault(true);
  int clicks = 0;
  QObject::connect(ok, &QPushButton::clicked, [&] { ++clicks; });
  dialog.show();
  box->setFocus();
  box->setText("4.50");
  QTest::keyClick(box, Qt::Key_Return);
  // Exactly one click: a dialog also reacts to Return by itself, so a key handled by the box and
  // then passed on could press the button twice.
  EXPECT_EQ(clicks, 1);
  // Asks the dialog for its focus widget, which does not depend on the window being the active
  // one.
  EXPECT_EQ(dialog.focusWidget(), box);
  EXPECT_EQ(box->selectedText(), "4.50") << "AutoSelect selects the text again";
  EXPECT_EQ(box->Beeps(), 0);
  ok->setDefault(false);
  QTest::keyClick(box, Qt::Key_Return);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(box->Beeps(), 1) << "no default button to press";
}

TEST(SpinEditFloat, PastingAndCuttingNeedTheEditorAndEnteringTheBoxSelectsItsText) {
  PinnedLocale pinned(kPoint);
  QApplication::clipboard()->setText("7.25");
  TSpinEditFloat box;
  box.EditorEnabled = false;
  // Everything is selected, so a Cut that got through would empty the box and a Paste would
  // replace its text.
  box.selectAll();
  QTest::keySequence(&box, QKeySequence::Paste);
  QTest::keySequence(&box, QKeySequence::Cut);
  EXPECT_EQ(box.text(), "0.00");
  box.EditorEnabled = true;
  box.selectAll();
  QTest::keySequence(&box, QKeySequence::Paste);
  // This also shows that the refused Cut left the clipboard alone, as 7.25 is still there to
  // paste.
  EXPECT_EQ(box.text(), "7.25");

  // Drops any selection, so that the one found after the event was made by entering the box.
  box.setCursorPosition(0);
  QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
  QApplication::sendEvent(&box, &in);
  EXPECT_EQ(box.selectedText(), "7.25");
  box.AutoSelect = false;
  // The caret is placed again for the same reason; with AutoSelect off, entering must leave the
  // text unselected.
  box.setCursorPosition(1);
  QApplication::sendEvent(&box, &in);
  EXPECT_TRUE(box.selectedText().isEmpty());
}

TEST(AlignEdit, TheTextIsCentredUntilAnotherAlignmentIsSet) {
  TAlignEdit edit;
  EXPECT_EQ(edit.Alignment(), Qt::AlignHCenter);
  edit.SetAlignment(Qt::AlignRight);
  EXPECT_EQ(edit.Alignment(), Qt::AlignRight);
  // The lower-case alignment() is that of QLineEdit, with both directions. Setting a horizontal
  // alignment must keep the vertical centring in it.
  EXPECT_TRUE(edit.alignment() & Qt::AlignVCenter);
}

}  // namespace
