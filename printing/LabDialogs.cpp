/*
 * Keeps a colour box in step with its owner through a callback, and marks the focused input by its
 * background. A press on the box runs the modal colour dialog and sends a valid choice through
 * Pick, which recolours the box before calling OnPicked. SetColor alone recolours without the
 * callback, so a dialog can load values silently.
 */
#include "printing/LabDialogs.h"

#include <QtGui/QMouseEvent>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QStyle>

namespace printworks {

// Red takes the low byte: red 255, green 128, blue 0 gives 255 + 32768 = 33023.
TColor FromQColor(const QColor& color) { return TColor(color.red() | (color.green() << 8) | (color.blue() << 16)); }

TColorBox::TColorBox(QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::Box);
  setAutoFillBackground(true);
  setMinimumSize(40, 20);
  SetColor(clWhite);
}

void TColorBox::SetColor(TColor value) {
  fColor = value;
  QPalette p = palette();
  p.setColor(QPalette::Window, ToQColor(value));
  setPalette(p);
}

void TColorBox::Pick(TColor value) {
  SetColor(value);
  if (OnPicked) OnPicked(value);
}

void TColorBox::mousePressEvent(QMouseEvent* event) {
  QFrame::mousePressEvent(event);
  const QColor chosen = QColorDialog::getColor(ToQColor(fColor), this);
  // Cancel gives an invalid colour: nothing changes.
  if (chosen.isValid()) Pick(FromQColor(chosen));
}

TDialogSpin::TDialogSpin(QWidget* parent, double min, double max) : TSpinEditFloat(parent) {
  MinValue = min;
  MaxValue = max;
}

void TDialogSpin::focusInEvent(QFocusEvent* event) {
  TSpinEditFloat::focusInEvent(event);
  SetFocusColour(*this, true);
}

void TDialogSpin::focusOutEvent(QFocusEvent* event) {
  TSpinEditFloat::focusOutEvent(event);
  SetFocusColour(*this, false);
}

void SetUnitSteps(TSpinEditFloat& box, TPLUnits units) {
  box.Increment = units == unINCH ? 0.05 : 0.5;
  box.SetDigits(units == unINCH ? 2 : 1);
}

void SetFocusColour(QWidget& box, bool focused) {
  QPalette p = box.palette();
  // The unfocused colour is read from the style, so nothing has to be saved on focus.
  p.setColor(QPalette::Base, focused ? QColor(Qt::cyan) : box.style()->standardPalette().color(QPalette::Base));
  box.setPalette(p);
}

}  // namespace printworks
