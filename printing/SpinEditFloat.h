#pragma once
// The number boxes of the label dialogs: TSpinEditFloat, a one-line edit for a real number in a fixed
// number of decimals with spin buttons at its right end, which limits the keys typed, steps with the
// buttons and the arrow keys and keeps the value inside optional limits; and TAlignEdit, an edit whose
// text alignment can be set. Separators and the currency string are those of the default QLocale.

#include <QtWidgets/QLineEdit>

class QToolButton;

namespace printworks {

class TSpinEditFloat : public QLineEdit {
  Q_OBJECT
public:
  explicit TSpinEditFloat(QWidget* parent = nullptr);

  // The number in the text; MinValue when it cannot be read.
  double Value() const;
  // The text becomes the clamped value with thousand separators and Digits decimals.
  void SetValue(double value);
  int Digits() const { return FDigits; }
  // A negative count sends a typed separator to the end of the text.
  void SetDigits(int value);
  int Precision() const { return FPrecision; }
  void SetPrecision(int value);
  double Increment = 0.5;
  // Equal limits mean no limits.
  double MinValue = 0;
  double MaxValue = 0;
  // Typing, cutting and pasting allowed.
  bool EditorEnabled = true;
  // Entering the box selects its text.
  bool AutoSelect = true;

  virtual bool IsValidKey(QChar key) const;
  virtual void StepUp();
  virtual void StepDown();
  // The value kept inside the limits.
  double Clamp(double value) const;
  // Beeps so far (refused keys and blocked spins), for whoever needs to know a key was refused.
  int Beeps() const { return fBeeps; }
  QToolButton* UpButton() const { return fUp; }
  QToolButton* DownButton() const { return fDown; }
  // The text height of the font plus 7 pixels.
  int MinimumEditHeight() const;

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

private:
  // The rules for one typed character; true when it is to be inserted at the (adjusted) caret.
  bool KeyPress(QChar key);
  bool PressDefaultButtons();
  void Beep();
  void PlaceButton();
  QString ZeroText() const;

  int FPrecision = 9;
  int FDigits = 2;
  QToolButton* fUp = nullptr;
  QToolButton* fDown = nullptr;
  int fBeeps = 0;
};

class TAlignEdit : public QLineEdit {
  Q_OBJECT
public:
  explicit TAlignEdit(QWidget* parent = nullptr);
  Qt::Alignment Alignment() const { return alignment() & Qt::AlignHorizontal_Mask; }
  void SetAlignment(Qt::Alignment value);
};

}  // namespace printworks
