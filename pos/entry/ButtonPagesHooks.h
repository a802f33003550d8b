#pragma once
// What the button pages reach of screens built elsewhere: the button edit dialog and the colour choice
// of the button editor. An empty hook says the screen is not available (or changes nothing).

#include <QtCore/QtGlobal>
#include <functional>
#include <optional>

class QWidget;
class TCashForm;

struct TButtonPageHooks {
  // Edit mode: the button edit dialog takes button `button` of kind 1 (product) or 2 (category).
  static std::function<void(TCashForm&, int kind, QWidget* button)> EditButton;
  // A colour chosen from `start`; nullopt when cancelled.
  static std::function<std::optional<qint64>(TCashForm&, qint64 start)> PickColor;
};

// Hands the sales screen's button pages to product entry, the sales screen's hooks and the till home
// menu. Called once at program start.
void InstallButtonPages();
