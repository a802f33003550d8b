// The screens that pick a product open the finder in their mode.
#include <QtWidgets/QLineEdit>

#include "pos/catalogue/PBarCodeU.h"
#include "pos/catalogue/Unit1.h"
#include "pos/core/DBLookupBox.h"
#include "pos/entry/ModifierHooks.h"
#include "pos/entry/QuestionU.h"
#include "pos/entry/ScanHooks.h"
#include "pos/promotions/DiscProductU.h"
#include "pos/promotions/SpecialSettingsU.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/sales/SelectU.h"

// Hands each hook a lambda through which the cash, question, specials, menu, price list and
// discount screens open the product finder or the barcode editor. Each lambda builds its form on
// the stack over the calling screen, sets the mode first and then blocks in ShowModal, so the form
// is gone once the hook returns. Until this has run, none of the hooks holds these handlers.
void InstallProductFinder() {
  TScanHooks::ProductFinder = [](TCashForm& cash, bool exchange, const QString& preSearch) {
    TPriceListForm finder(&cash);
    finder.AddProductFlag = true;
    finder.gExchangeProduct = exchange;
    if (!preSearch.isEmpty()) {
      // The search runs before ShowModal, so the finder opens with it already done.
      finder.BarcodeEdit->setText(preSearch.toUpper());
      finder.LocateTheBarCode();
    }
    finder.ShowModal();
  };
  TScanHooks::ButtonPageFinder = [](TCashForm& cash) {
    TPriceListForm finder(&cash);
    finder.AddCregButtons = true;
    finder.ShowModal();
  };
  TModifierHooks::ShowProductFinder = [](TQuestionForm& questions) {
    TPriceListForm finder(&questions);
    finder.AddModifier = true;
    finder.ShowModal();
  };
  TSpecialSettingsForm::ShowProductFinder = [](TSpecialSettingsForm& specials, bool grouped) {
    TPriceListForm finder(&specials);
    // Exactly one of the two flags is set, whichever way grouped falls.
    finder.SpecialSearch = !grouped;
    finder.SpecialSearch_2 = grouped;
    finder.ShowModal();
  };
  // "4. Products": a look-up only.
  SelectLinks.ShowPriceListForm = [](TSelectForm& menu) {
    TPriceListForm finder(&menu);
    finder.ShowModal();
  };
  // "Item codes..." (the finder has checked right 25).
  TPriceListHooks::ShowItemCodes = [](TPriceListForm& finder, int productId) {
    TPBarcodeForm codes(&finder);
    codes.ProductBox->SetKeyValue(productId > 0 ? productId : -1);
    codes.updatebox();
    codes.ShowModal();
  };
  // A code several products share: the editor as a picker.
  TDiscPForm::ShowItemCodes = [](TDiscPForm& discounts, const QString& code) -> std::optional<int> {
    TPBarcodeForm codes(&discounts);
    codes.BarCodeEdit->setText(code);
    codes.LocateTheBarCode(code);
    codes.ShowModal();
    // The form outlives ShowModal, so its product can still be read; 0 or below becomes nullopt.
    const int pid = codes.CurrentProductID();
    return pid > 0 ? std::optional<int>(pid) : std::nullopt;
  };
}
