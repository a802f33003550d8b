/*
 * The displayed text is the box's store of its number: Value() parses it, and SetValue() clamps,
 * rounds and formats a number back into it. The buttons and the arrow keys both end in StepUp() or
 * StepDown(), which read that text, add or subtract and write it again. A typed character goes
 * from keyPressEvent() to KeyPress(), which first moves the caret or selects what is to be
 * overwritten, and is then inserted. Limits are applied when a value is set or focus leaves, not
 * at each keystroke.
 */
#include "printing/SpinEditFloat.h"

#include <QtCore/QRegularExpression>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <algorithm>

namespace printworks {

namespace {

inline constexpr int kButtonWidth = 15;

QChar DecimalSeparator() {
  const QString s = QLocale().decimalPoint();
  return s.isEmpty() ? QLatin1Char('.') : s.front();
}

}  // namespace

TSpinEditFloat::TSpinEditFloat(QWidget* parent) : QLineEdit(parent) {
  fUp = new QToolButton(this);
  fDown = new QToolButton(this);
  fUp->setArrowType(Qt::UpArrow);
  fDown->setArrowType(Qt::DownArrow);
  for (QToolButton* b : {fUp, fDown}) {
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRepeat(true);
    b->setCursor(Qt::ArrowCursor);
  }
  connect(fUp, &QToolButton::clicked, this, [this] { StepUp(); });
  connect(fDown, &QToolButton::clicked, this, [this] { StepDown(); });
  // Text never runs under the buttons.
  setTextMargins(0, 0, kButtonWidth + 3, 0);
  setText(ZeroText());
  setMinimumHeight(MinimumEditHeight());
  PlaceButton();
}

QString TSpinEditFloat::ZeroText() const { return QStringLiteral("0") + DecimalSeparator() + QStringLiteral("00"); }

double TSpinEditFloat::Clamp(double value) const {
  if (MaxValue == MinValue) return value;
  // std::clamp is undefined when the upper bound is below the lower one, so the bound is raised
  // first: with MinValue 5 and MaxValue 0 the result is 5.
  return std::clamp(value, MinValue, std::max(MinValue, MaxValue));
}

double TSpinEditFloat::Value() const {
  const QLocale locale;
  QString s = text();
  const QString currency = locale.currencySymbol();
  if (!currency.isEmpty()) s.remove(currency);
  s.remove(QRegularExpression(QStringLiteral("\\s")));
  const QString group = locale.groupSeparator();
  if (!group.isEmpty()) s.remove(group);
  bool negative = false;
  // Brackets mean a negative amount: "(12.50)" loses both and is returned as -12.5.
  if (s.contains(QLatin1Char('('))) {
    s.remove(s.indexOf(QLatin1Char('(')), 1);
    const qsizetype close = s.indexOf(QLatin1Char(')'));
    if (close >= 0) s.remove(close, 1);
    negative = true;
  }
  bool ok = false;
  const double value = locale.toDouble(s, &ok);
  if (!ok) return MinValue;
  return negative ? -value : value;
}

void TSpinEditFloat::SetValue(double value) {
  value = Clamp(value);
  // At most Precision significant digits, then Digits decimals.
  const double rounded = QString::number(value, 'g', std::max(FPrecision, 1)).toDouble();
  // With 9 significant digits and 2 decimals, 1234.567891 is first rounded to 1234.56789 and then
  // shown as 1,234.57 in a US locale.
  setText(QLocale().toString(rounded, 'f', std::max(FDigits, 0)));
}

void TSpinEditFloat::SetDigits(int value) {
  FDigits = value;
  // The number is read back from the old text, so going from 2 digits to 1 and back turns 1.27
  // into 1.30.
  SetValue(Clamp(Value()));
}

void TSpinEditFloat::SetPrecision(int value) {
  FPrecision = value;
  SetValue(Clamp(Value()));
}

void TSpinEditFloat::Beep() {
  ++fBeeps;
  QApplication::beep();
}

void TSpinEditFloat::StepUp() {
  if (isReadOnly()) Beep();
  else SetValue(Value() + Increment);
}

void TSpinEditFloat::StepDown() {
  if (isReadOnly()) Beep();
  else SetValue(Value() - Increment);
}

bool TSpinEditFloat::IsValidKey(QChar key) const {
  const ushort c = key.unicode();
  const bool control = c < 32 && c != 13;
  bool valid = (c >= '0' && c <= '9') || c == '+' || c == '-' || key == DecimalSeparator() || control;
  if (!EditorEnabled && valid) valid = control && c != 8;
  return valid;
}

bool TSpinEditFloat::PressDefaultButtons() {
  QWidget* form = window();
  bool pressed = false;
  for (QPushButton* button : form->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly)) {
    if (!button->isDefault()) continue;
    // Focus moves first, so in an active window focusOutEvent() has pulled the number inside the
    // limits before the click handlers run.
    button->setFocus();
    button->click();
    pressed = true;
  }
  return pressed;
}

// Typing 5, 7, separator, 2, 5 over a fully selected "1.00" gives 5.00, 57.00, a caret behind the
// separator, 57.20 and 57.25; a further digit beeps.
bool TSpinEditFloat::KeyPress(QChar key) {
  if (isReadOnly()) return false;
  if (key == QLatin1Char('-')) return true;
  if (!IsValidKey(key)) {
    Beep();
    return false;
  }
  const QChar separator = DecimalSeparator();
  if (key == separator) {
    // Setting the caret where it already is drops the selection, so a separator does not replace
    // selected text.
    setCursorPosition(cursorPosition());
  } else if (hasSelectedText()) {
    if (selectedText().size() == text().size()) {
      setText(ZeroText());
      setCursorPosition(0);
    } else {
      // A partial selection is not replaced either: the caret goes to its end and the character is
      // handled from there.
      setCursorPosition(selectionStart() + int(selectedText().size()));
    }
  }
  // The separator's position counted from 1; 0 without one.
  const int p = int(text().indexOf(separator)) + 1;
  const int caret = cursorPosition();
  if (key == separator) {
    if (p > 0) {
      setCursorPosition(p);
      return false;
    }
    if (FDigits < 0) setCursorPosition(int(text().size()));
    return true;
  }
  if (caret <= 1 && text().startsWith(QLatin1Char('0'))) {
    // Selecting the leading zero makes the inserted character replace it: 0.00 becomes 5.00, not
    // 50.00 or 05.00.
    setSelection(0, 1);
    return true;
  }
  if (FDigits > 0 && p > 0) {
    // In "57.25" p is 3, so a caret at 5 stands behind both decimals and there is no room for
    // another.
    if (caret == p + FDigits) {
      Beep();
      return false;
    }
    // Inside the decimals the next digit is overwritten, which keeps their number fixed.
    if (caret >= p) setSelection(caret, 1);
  }
  return true;
}

void TSpinEditFloat::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
    if (event->key() == Qt::Key_Up) StepUp();
    else StepDown();
    event->accept();
    return;
  }
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    if (window() == this) {
      QLineEdit::keyPressEvent(event);
      return;
    }
    event->accept();
    // Taken before the buttons are pressed, because losing and regaining focus can rewrite the
    // text and change the selection.
    const int start = selectionStart(), length = int(selectedText().size()), caret = cursorPosition();
    if (PressDefaultButtons()) {
      setFocus();
      if (AutoSelect) selectAll();
      else if (start >= 0 && length > 0) setSelection(start, length);
      else setCursorPosition(caret);
    } else {
      Beep();
    }
    return;
  }
  if (event->matches(QKeySequence::Cut) || event->matches(QKeySequence::Paste)) {
    if (EditorEnabled && !isReadOnly()) QLineEdit::keyPressEvent(event);
    return;
  }
  const QString typed = event->text();
  const bool command = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  if (typed.isEmpty() || command || typed.front().unicode() < 32 || typed.front().unicode() == 127) {
    // Editing keys: with the editor disabled only moving about is allowed.
    const bool erases = event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete;
    if (erases && !EditorEnabled && !isReadOnly()) {
      Beep();
      return;
    }
    QLineEdit::keyPressEvent(event);
    return;
  }
  for (const QChar key : typed) {
    // insert() replaces the selection KeyPress() may have made, which is how overwriting works.
    if (KeyPress(key)) insert(QString(key));
  }
  event->accept();
}

void TSpinEditFloat::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  if (AutoSelect && !(QApplication::mouseButtons() & Qt::LeftButton)) selectAll();
}

void TSpinEditFloat::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  const double value = Value();
  // A value inside the limits keeps its text as typed.
  if (Clamp(value) != value) SetValue(value);
}

int TSpinEditFloat::MinimumEditHeight() const { return QFontMetrics(font()).height() + 7; }

void TSpinEditFloat::changeEvent(QEvent* event) {
  QLineEdit::changeEvent(event);
  if (event->type() == QEvent::FontChange) setMinimumHeight(MinimumEditHeight());
}

void TSpinEditFloat::resizeEvent(QResizeEvent* event) {
  QLineEdit::resizeEvent(event);
  if (height() < MinimumEditHeight()) {
    // This resize brings its own resizeEvent(), which places the buttons.
    resize(width(), MinimumEditHeight());
    return;
  }
  PlaceButton();
}

void TSpinEditFloat::PlaceButton() {
  // At height 25, h is 19: the upper button gets 9 pixels from y 3, the lower one 10 from y 12,
  // leaving 3 below. The floor of 2 gives each button at least one pixel.
  const int h = std::max(height() - 6, 2);
  fUp->setGeometry(width() - kButtonWidth - 3, 3, kButtonWidth, h / 2);
  fDown->setGeometry(width() - kButtonWidth - 3, 3 + h / 2, kButtonWidth, h - h / 2);
}

void TSpinEditFloat::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createStandardContextMenu();
  const bool editable = EditorEnabled && !isReadOnly();
  for (QAction* action : menu->actions()) {
    if (action->objectName() == QLatin1String("edit-cut") || action->objectName() == QLatin1String("edit-paste"))
      action->setEnabled(action->isEnabled() && editable);
  }
  // popup() returns at once, so the menu has to delete itself when it closes.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

TAlignEdit::TAlignEdit(QWidget* parent) : QLineEdit(parent) { setAlignment(Qt::AlignHCenter | Qt::AlignVCenter); }

void TAlignEdit::SetAlignment(Qt::Alignment value) {
  // The vertical part of the argument is ignored; text stays vertically centred.
  if ((value & Qt::AlignHorizontal_Mask) == Alignment()) return;
  setAlignment((value & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
}

}  // namespace printworks
