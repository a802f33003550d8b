// The floating key pad, the touch keyboard and "Help with Keys" on offscreen widgets: what the keys type
// and where, the key pad's remembered position, the keyboard's preset answer and layout toggle, and
// pictures of each window for a look by eye.
#include <QtCore/QDir>
#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

#include "platform/Dialogs.h"
#include "platform/Form.h"
#include "platform/Registry.h"
#include "pos/sales/KeyPadU.h"
#include "pos/sales/KeyU.h"
#include "pos/sales/KeyboardU.h"
#include "testsupport/TestEnv.h"

namespace {

// A window named `name` with entry lines named `edits`.
std::unique_ptr<QWidget> Window(const QString& name, const QStringList& edits) {
  auto w = std::make_unique<QWidget>();
  w->setObjectName(name);
  auto* layout = new QVBoxLayout(w.get());
  for (const QString& e : edits) {
    auto* edit = new QLineEdit(w.get());
    edit->setObjectName(e);
    layout->addWidget(edit);
  }
  return w;
}

QLineEdit* Edit(QWidget& w, const QString& name) { return w.findChild<QLineEdit*>(name); }

QPushButton* PadKey(TKeyPadF& pad, const QString& caption) {
  for (QPushButton* key : pad.Keys)
    if (key->text() == caption) return key;
  ADD_FAILURE() << "no key " << caption.toStdString();
  return nullptr;
}

void Press(TKeyPadF& pad, const QStringList& captions) {
  for (const QString& c : captions)
    if (QPushButton* key = PadKey(pad, c)) QTest::mouseClick(key, Qt::LeftButton);
}

// Saves the window's picture and checks that something was drawn.
void Screenshot(QWidget& w, const QString& file) {
  w.show();
  QCoreApplication::processEvents();
  const QImage image = w.grab().toImage();
  ASSERT_FALSE(image.isNull());
  ASSERT_GT(image.width(), 100);
  ASSERT_GT(image.height(), 100);
  // More than one colour: the keys and captions were painted.
  const QRgb first = image.pixel(0, 0);
  bool varied = false;
  for (int y = 0; y < image.height() && !varied; y += 3)
    for (int x = 0; x < image.width() && !varied; x += 3) varied = image.pixel(x, y) != first;
  EXPECT_TRUE(varied) << file.toStdString();
  const QString path = testsupport::ScreenshotFolder() + "/" + file;
  ASSERT_TRUE(image.save(path));
  EXPECT_GT(QFileInfo(path).size(), 0);
}

class KeyPadTest : public testsupport::ProgramFolderTest {
protected:
  void TearDown() override {
    KeyPad_FormName.clear();
    KeyPad_CompName.clear();
  }
};

TEST_F(KeyPadTest, KeysTypeIntoEveryMatchingEntryLineOfEveryMatchingOpenWindow) {
  auto target = Window("Password_Form", {"PassEdit", "Other"});
  auto twin = Window("Password_Form", {"PassEdit"});
  auto stranger = Window("Input3Form", {"PassEdit"});
  auto hidden = Window("Hidden_Form", {"PassEdit"});
  target->show();
  twin->show();
  stranger->show();
  TKeyPadF pad;
  pad.show();
  const struct {
    const char* why;
    QString form, comp;
    QStringList keys;
    QString target, twin, other, stranger;
  } cases[] = {
      {"digits in order; the twin window gets them too", "Password_Form", "PassEdit", {"1", "2", "3"}, "123", "123",
       "", ""},
      {"names compare without case; \",\" types a full stop", "PASSWORD_FORM", "passedit", {"4", ",", "5"}, "4.5",
       "4.5", "", ""},
      {"clear empties, later keys append again", "Password_Form", "PassEdit", {"9", "clear", "0", "7"}, "07", "07", "",
       ""},
      {"another entry line of the window", "Password_Form", "Other", {"8", "6"}, "", "", "86", ""},
      {"a window that is not open", "Hidden_Form", "PassEdit", {"1", "2"}, "", "", "", ""},
      {"no such window", "NoSuchForm", "PassEdit", {"1"}, "", "", "", ""},
      {"no such entry line", "Password_Form", "Nothing", {"1"}, "", "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    for (QWidget* w : {target.get(), twin.get(), stranger.get(), hidden.get()})
      for (QLineEdit* e : w->findChildren<QLineEdit*>()) e->clear();
    KeyPad_FormName = c.form;
    KeyPad_CompName = c.comp;
    Press(pad, c.keys);
    EXPECT_EQ(Edit(*target, "PassEdit")->text(), c.target);
    EXPECT_EQ(Edit(*twin, "PassEdit")->text(), c.twin);
    EXPECT_EQ(Edit(*target, "Other")->text(), c.other);
    EXPECT_EQ(Edit(*stranger, "PassEdit")->text(), c.stranger);
    EXPECT_EQ(Edit(*hidden, "PassEdit")->text(), "");
  }
}

TEST_F(KeyPadTest, KeyPadOpensWhereItWasLastClosedAlsoAfterARestart) {
  {
    TKeyPadF pad;
    pad.show();
    EXPECT_EQ(pad.pos(), QPoint(0, 0));  // first use: the top-left corner
    pad.move(120, 80);
    QTest::mouseClick(pad.AdvGlowButton2, Qt::LeftButton);  // the close button
    EXPECT_FALSE(pad.isVisible());
  }
  platform::Registry reg;
  EXPECT_EQ(reg.ReadString("KeyPad", "Left", ""), "120");
  EXPECT_EQ(reg.ReadString("KeyPad", "Top", ""), "80");
  TKeyPadF again;  // as after a restart
  EXPECT_EQ(again.pos(), QPoint(120, 80));
  again.move(5, 5);
  again.show();  // every show reads the position again
  EXPECT_EQ(again.pos(), QPoint(120, 80));
  EXPECT_EQ(again.focusWidget(), again.CommaKey);
  again.close();
}

TEST_F(KeyPadTest, TouchKeyboardPresetAnswerIsSelectedAndClearedOnClose) {
  TfrmKeyboard kb;
  kb.setWindowTitle("Enter new patron count");
  kb.gSetValue = "4";
  kb.show();
  EXPECT_EQ(kb.lbInfo->text(), "Enter new patron count");
  EXPECT_EQ(kb.Edit1->text(), "4");
  EXPECT_EQ(kb.Edit1->selectedText(), "4");
  // The touch pad's keys type into the answer and replace the selected preset.
  QTest::mouseClick(kb.TouchKeyboard1->Key("1"), Qt::LeftButton);
  QTest::mouseClick(kb.TouchKeyboard1->Key("2"), Qt::LeftButton);
  EXPECT_EQ(kb.Edit1->text(), "12");
  QTest::mouseClick(kb.TouchKeyboard1->Key("\u232B"), Qt::LeftButton);
  EXPECT_EQ(kb.Edit1->text(), "1");
  QTest::mouseClick(kb.AdvGlowButton1, Qt::LeftButton);  // "Done"
  EXPECT_EQ(kb.ModalResult(), platform::mrOk);
  EXPECT_EQ(kb.gSetValue, "");
  kb.hide();

  // Shown again without a preset: an empty answer, and the pad's Enter ends with OK.
  kb.SetModalResult(platform::mrNone);
  QTimer::singleShot(0, &kb, [&] {
    EXPECT_EQ(kb.Edit1->text(), "");
    QTest::mouseClick(kb.TouchKeyboard1->Key("7"), Qt::LeftButton);
    QTest::mouseClick(kb.TouchKeyboard1->Key("Enter"), Qt::LeftButton);
  });
  EXPECT_EQ(kb.ExecModal(), platform::mrOk);
  EXPECT_EQ(kb.Edit1->text(), "7");

  // "Cancel" in a real modal loop; the preset is cleared on the way out.
  kb.gSetValue = "abc";
  QTimer::singleShot(0, &kb, [&] { QTest::mouseClick(kb.AdvGlowButton2, Qt::LeftButton); });
  EXPECT_EQ(kb.ExecModal(), platform::mrCancel);
  EXPECT_EQ(kb.gSetValue, "");
}

TEST_F(KeyPadTest, TouchKeyboardLayoutToggle) {
  TfrmKeyboard kb;
  kb.show();
  EXPECT_EQ(kb.TouchKeyboard1->KeyboardType(), "NumPad");
  EXPECT_EQ(kb.AdvGlowButton3->text(), "Keyboard");
  QTest::mouseClick(kb.AdvGlowButton3, Qt::LeftButton);
  EXPECT_EQ(kb.TouchKeyboard1->KeyboardType(), "Standard");
  EXPECT_EQ(kb.AdvGlowButton3->text(), "Keypad");
  // The full keyboard types letters, with a one-letter shift.
  QTest::mouseClick(kb.TouchKeyboard1->Key("Shift"), Qt::LeftButton);
  QCoreApplication::processEvents();
  QTest::mouseClick(kb.TouchKeyboard1->Key("R"), Qt::LeftButton);
  QCoreApplication::processEvents();
  QTest::mouseClick(kb.TouchKeyboard1->Key("e"), Qt::LeftButton);
  QTest::mouseClick(kb.TouchKeyboard1->Key("Space"), Qt::LeftButton);
  QTest::mouseClick(kb.TouchKeyboard1->Key("5"), Qt::LeftButton);
  EXPECT_EQ(kb.Edit1->text(), "Re 5");
  EXPECT_EQ(kb.focusWidget(), kb.Edit1);  // the keys never took the focus
  QTest::mouseClick(kb.AdvGlowButton3, Qt::LeftButton);
  EXPECT_EQ(kb.TouchKeyboard1->KeyboardType(), "NumPad");
  EXPECT_EQ(kb.AdvGlowButton3->text(), "Keyboard");
  EXPECT_EQ(kb.TouchKeyboard1->Key("q"), nullptr);
  kb.close();
  // The layout stays for the next use.
  QTest::mouseClick(kb.AdvGlowButton3, Qt::LeftButton);
  kb.show();
  EXPECT_EQ(kb.TouchKeyboard1->KeyboardType(), "Standard");
}

TEST_F(KeyPadTest, KeyHelpListsTheShortcutsAndClosesOnEscapeAndEnter) {
  for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
    TKeyHelpForm help;
    help.show();
    ASSERT_EQ(help.ListBox1->count(), 3 + 15 * 2 - 1);
    EXPECT_EQ(help.ListBox1->item(1)->text(), "   BUTTONS             |         USE KEYS          |");
    EXPECT_EQ(help.ListBox1->item(0)->text(), QString(help.ListBox1->item(1)->text().size(), '-'));
    EXPECT_EQ(help.ListBox1->item(3)->text(), "   Cancel                             Esc");
    EXPECT_EQ(help.ListBox1->item(4)->text(), "");
    EXPECT_TRUE(help.ListBox1->item(31)->text().startsWith("   This Window   "));
    EXPECT_TRUE(help.ListBox1->item(31)->text().endsWith(" F1"));
    QTest::keyClick(&help, key);
    EXPECT_FALSE(help.isVisible());
  }
}

// The touch keyboard and the key pad are made once, without an owner, and serve whichever dialog asks:
// each time they show above that dialog (its transient window), active, and they take input while it is
// modal.
TEST_F(KeyPadTest, TheSharedPromptsBelongToTheDialogThatOpensThem) {
  TfrmKeyboard keyboard;
  platform::Form first(nullptr, Qt::Dialog), second(nullptr, Qt::Dialog);
  first.setObjectName("FirstDialog");
  struct RSeen {
    QWindow* Above = nullptr;
    bool Active = false, Focused = false;
  } seen[2];
  const auto ask = [&keyboard](RSeen& s) {
    QTimer::singleShot(0, [&keyboard, &s] {
      QCoreApplication::processEvents();
      s.Above = keyboard.windowHandle() ? keyboard.windowHandle()->transientParent() : nullptr;
      s.Active = QApplication::activeWindow() == &keyboard;
      s.Focused = keyboard.Edit1->hasFocus();
      keyboard.SetModalResult(platform::mrOk);
    });
    keyboard.ExecModal();
  };
  QString typed;
  QTimer::singleShot(0, [&] {
    ask(seen[0]);
    QTimer::singleShot(0, [&] {
      ask(seen[1]);
      second.SetModalResult(platform::mrOk);
    });
    second.ExecModal();
    // The key pad, shown while the first dialog is modal, types into it.
    auto* edit = new QLineEdit(&first);
    edit->setObjectName("Code");
    KeyPad_FormName = "FirstDialog";
    KeyPad_CompName = "Code";
    TKeyPadF pad;
    pad.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(pad.windowHandle()->transientParent(), first.windowHandle());
    Press(pad, {"7", "1"});
    typed = edit->text();
    pad.close();
    first.SetModalResult(platform::mrOk);
  });
  first.ExecModal();
  EXPECT_EQ(seen[0].Above, first.windowHandle());
  EXPECT_EQ(seen[1].Above, second.windowHandle());
  for (const RSeen& s : seen) {
    EXPECT_TRUE(s.Active);
    EXPECT_TRUE(s.Focused);
  }
  EXPECT_EQ(typed, "71");
}

TEST_F(KeyPadTest, Screenshots) {
  TKeyPadF pad;
  Screenshot(pad, "keypad.png");
  TfrmKeyboard kb;
  kb.setWindowTitle("Reason for adjustment");
  Screenshot(kb, "touch-keyboard-numpad.png");
  kb.AdvGlowButton3Click();
  QCoreApplication::processEvents();
  Screenshot(kb, "touch-keyboard-standard.png");
  TKeyHelpForm help;
  Screenshot(help, "key-help.png");
}

}  // namespace
