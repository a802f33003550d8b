#pragma once
// Screens and actions the scan tab starts that other units build: the product finder, the line discount,
// the split, the removal of a line, the pay-out, the line options of the scan grid and the menu page.
// Each is set by the unit that builds it; an empty hook says that the screen is not available in this
// version (the menu page falls back to the sales screen's own "Menu" tab).

#include <QtCore/QString>
#include <functional>

class TCashForm;

struct TScanHooks {
  // The product finder ("Find...") in its add-to-sale mode; `preSearch` is the code to search first
  // (empty: none).
  static std::function<void(TCashForm&, bool exchange, const QString& preSearch)> ProductFinder;
  // The product finder whose chosen products replace the buttons of the current page.
  static std::function<void(TCashForm&)> ButtonPageFinder;
  // The line discount (Cost_flag false) or the cost-based price (true) of the selected line.
  static std::function<void(TCashForm&, bool Cost_flag)> GiveDiscount;
  static std::function<void(TCashForm&)> btn_SplitButtonClick;
  static std::function<void(TCashForm&)> CorrectionButtonClick;
  static std::function<void(TCashForm&)> BitBtnOld51Click;  // "Pay out (F5)"
  // The line options of the scan grid's selected line, modal.
  static std::function<void(TCashForm&)> GridOptions;
  // "Main menu (1)": the category page.
  static std::function<void(TCashForm&)> SelectButtonClick;
};
