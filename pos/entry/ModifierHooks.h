#pragma once
// What the modifier dialogs reach of screens built elsewhere: the order box's free-text note, the product
// finder in its add-modifier mode and the button-page editing of the sales screen. Each is set by the unit
// that builds it; an empty hook says that the screen is not available.

#include <QtCore/QString>
#include <functional>

class QWidget;
class TCashForm;
class TQuestionForm;

struct TModifierHooks {
  // "Note": a free-text instruction for the order line (the order box's note).
  static std::function<void(TCashForm&)> AdvGlowButton26Click;
  // "Add Product": the product finder with its add-modifier mode on; it calls TQuestionForm::AddModifier.
  static std::function<void(TQuestionForm&)> ShowProductFinder;
  // Button-page editing of the sales screen: hide every product button of the current page (without
  // asking), colour a button (asking when pAsk), and name a button after a product.
  // The sales screen's ButtonName names the button the last two act on.
  static std::function<void(TCashForm&, bool pAskFirst)> HideAllPanelButtons;
  // The colour as the buttons store it (blue-green-red); with pAsk the dialog starts from the stored one.
  static std::function<void(TCashForm&, const QString& pName, qint64 pColor, bool pAsk)> Set_Button_color;
  static std::function<bool(TCashForm&, const QString& pCaption, const QString& pProductID, bool pCheckName,
                            bool pModifier)>
      SetButtonName;
};

// Sets the product-entry hooks that ask modifier questions and attach modifier buttons.
void InstallModifiers();
