/*
 * Builds the key grid in code and turns each press into a key event for the widget that holds the
 * focus in the same window. Build lays out the keys from the layout type, the shift state and the
 * key size, and runs again when one of them changes; AddKey ties each button to Press with its own
 * copy of the key definition. Press can change the shift state too, and then queues the rebuild,
 * so that no button is replaced while its own signal is running.
 */
#include "pos/sales/TouchKeyboard.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QPushButton>
#include <algorithm>

namespace {

constexpr const char* kBack = "\u232B";  // erase to the left
constexpr const char* kEnter = "Enter";
constexpr const char* kShift = "Shift";
constexpr const char* kSpace = "Space";

}  // namespace

TTouchKeyboard::TTouchKeyboard(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::NoFocus);
  fGrid = new QGridLayout(this);
  fGrid->setSpacing(4);
  fGrid->setContentsMargins(0, 0, 0, 0);
  Build();
}

void TTouchKeyboard::SetKeyboardType(const QString& type) {
  const QString t = type == QLatin1String("Standard") ? type : QStringLiteral("NumPad");
  if (t == fType) return;
  fType = t;
  fShift = false;
  Build();
}

// The size is raised to 40 before it is compared, so asking for 30 when the size is already 40
// rebuilds nothing.
void TTouchKeyboard::SetKeySize(int size) {
  size = std::max(40, size);
  if (size == fKeySize) return;
  fKeySize = size;
  Build();
}

// Searches by the caption shown now: with shift on, a letter key answers to "Q" and not to "q".
// The pointer is good only until the next Build, which discards the buttons.
QPushButton* TTouchKeyboard::Key(const QString& caption) const {
  for (QPushButton* key : fKeys)
    if (key->text() == caption) return key;
  return nullptr;
}

QPushButton* TTouchKeyboard::AddKey(const TKeyDef& key) {
  auto* button = new QPushButton(key.Caption, this);
  button->setFocusPolicy(Qt::NoFocus);
  button->setMinimumSize(fKeySize * key.ColSpan, fKeySize * key.RowSpan);
  button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  QFont font = button->font();
  // The font follows the key size but stops at 12 points: size 64 gives 18, size 48 gives 13, and
  // size 40 gives 11, which is raised to 12.
  font.setPointSize(std::max(12, 18 * fKeySize / kKeySize));
  button->setFont(font);
  // Fires on press, not on release: a finger that slides off the key still typed it.
  connect(button, &QPushButton::pressed, this, [this, key] { Press(key); });
  fGrid->addWidget(button, key.Row, key.Col, key.RowSpan, key.ColSpan);
  // Shown now, not later by the layout: the window's new size must count it at once.
  button->show();
  fKeys.append(button);
  return button;
}

void TTouchKeyboard::Build() {
  for (QPushButton* key : fKeys) {
    key->hide();
    key->deleteLater();
  }
  fKeys.clear();
  while (fGrid->count() > 0) delete fGrid->takeAt(0);
  // For these characters the Qt key code equals the code of the upper-case character, so "q" is
  // sent as Qt::Key_Q with the text "q".
  auto text = [](const QString& s) { return TKeyDef{s, s.isEmpty() ? 0 : int(s.at(0).toUpper().unicode()), s, 0, 0}; };
  auto at = [](TKeyDef k, int row, int col, int rowSpan = 1, int colSpan = 1) {
    k.Row = row;
    k.Col = col;
    k.RowSpan = rowSpan;
    k.ColSpan = colSpan;
    return k;
  };
  const TKeyDef back{kBack, Qt::Key_Backspace, QString(), 0, 0};
  const TKeyDef enter{kEnter, Qt::Key_Return, QStringLiteral("\r"), 0, 0};
  if (fType == QLatin1String("NumPad")) {
    const char* rows[] = {"789", "456", "123"};
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) AddKey(at(text(QString(QChar(rows[r][c]))), r, c));
    AddKey(at(text("0"), 3, 0, 1, 2));
    AddKey(at(text("."), 3, 2));
    AddKey(at(back, 0, 3));
    AddKey(at(text("-"), 1, 3));
    AddKey(at(enter, 2, 3, 2, 1));
    return;
  }
  const QString rows[] = {"1234567890", "qwertyuiop", "asdfghjkl", "zxcvbnm,."};
  for (int r = 0; r < 4; ++r) {
    const int offset = r == 3 ? 1 : 0;  // the shift key leads the last row
    for (int c = 0; c < rows[r].size(); ++c) {
      const QString ch = fShift ? rows[r].mid(c, 1).toUpper() : rows[r].mid(c, 1);
      AddKey(at(text(ch), r, c + offset));
    }
  }
  AddKey(at(back, 0, 10));
  // The row "asdfghjkl" fills columns 0 to 8, so Enter takes 9 and 10 and ends flush with the
  // erase key in column 10.
  AddKey(at(enter, 2, 9, 1, 2));
  AddKey(at(TKeyDef{kShift, Qt::Key_Shift, QString(), 0, 0}, 3, 0));
  AddKey(at(TKeyDef{kSpace, Qt::Key_Space, QStringLiteral(" "), 0, 0}, 4, 2, 1, 7));
}

void TTouchKeyboard::Press(const TKeyDef& key) {
  if (key.Code == Qt::Key_Shift) {
    fShift = !fShift;
    // Rebuilt after the press is handled: this key is one of the buttons being replaced.
    QMetaObject::invokeMethod(this, [this] { Build(); }, Qt::QueuedConnection);
    return;
  }
  // The entry line that has (or last had) the focus in this window gets the key.
  QWidget* target = window() ? window()->focusWidget() : nullptr;
  // Nothing is typed when the window has no focus widget, or when that widget is the keyboard
  // itself or one of its children.
  if (!target || target == this || isAncestorOf(target)) return;
  QKeyEvent press(QEvent::KeyPress, key.Code, Qt::NoModifier, key.Text);
  QCoreApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key.Code, Qt::NoModifier, key.Text);
  QCoreApplication::sendEvent(target, &release);
  // Shift lasts for one letter: after "Q" the keys go back to lower case, while a digit, a comma,
  // Space or the erase key leaves it on.
  if (fShift && !key.Text.isEmpty() && key.Text.at(0).isLetter()) {
    fShift = false;
    QMetaObject::invokeMethod(this, [this] { Build(); }, Qt::QueuedConnection);
  }
}
