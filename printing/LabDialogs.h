#pragma once
// Shared pieces of the label's property dialogs: colour boxes that open the colour dialog, number
// boxes that turn aqua while focused, and the steps a display unit gives them.

#include <QtWidgets/QFrame>
#include <functional>

#include "printing/PLtypes.h"
#include "printing/SpinEditFloat.h"

namespace printworks {

class TPLLab;

TColor FromQColor(const QColor& color);

// A TShape-like colour box: a press opens the colour dialog seeded with its colour.
class TColorBox : public QFrame {
  Q_OBJECT
public:
  explicit TColorBox(QWidget* parent = nullptr);
  TColor Color() const { return fColor; }
  void SetColor(TColor value);
  // What OK in the colour dialog does: the box and the model take the colour.
  void Pick(TColor value);
  std::function<void(TColor)> OnPicked;

protected:
  void mousePressEvent(QMouseEvent* event) override;

private:
  TColor fColor = clWhite;
};

// A float box of the label dialogs: aqua while it has the focus.
class TDialogSpin : public TSpinEditFloat {
  Q_OBJECT
public:
  explicit TDialogSpin(QWidget* parent = nullptr, double min = 0, double max = 0);

protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
};

// Step 0.5 with 1 decimal in millimetres, 0.05 with 2 in inches.
void SetUnitSteps(TSpinEditFloat& box, TPLUnits units);
// The widget aqua while focused, window colour otherwise.
void SetFocusColour(QWidget& box, bool focused);

}  // namespace printworks
