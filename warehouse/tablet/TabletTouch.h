#pragma once
// The finger-sized controls and the look the tablet till's forms share.
#include <QtWidgets/QPushButton>

namespace warehouse {

inline constexpr int kTabletTouchHeight = 56;

inline QPushButton* TabletButton(const QString& caption, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  b->setMinimumHeight(kTabletTouchHeight);
  b->setFocusPolicy(Qt::NoFocus);  // a tap leaves the input focus where it was
  return b;
}

inline const char* kTabletStyle =
    "QWidget { font-size: 16px; }"
    "QListWidget::item { min-height: 56px; }"
    "QCheckBox::indicator { width: 32px; height: 32px; }"
    "QLineEdit, QComboBox, QDateEdit { min-height: 44px; }";

}  // namespace warehouse
