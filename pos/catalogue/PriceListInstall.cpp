// The screens that pick a product open the finder in their mode.
#include <QtWidgets/QLineEdit>

#include "pos/catalogue/Unit1.h"
#include "pos/entry/ModifierHooks.h"
#include "pos/entry/QuestionU.h"
#include "pos/entry/ScanHooks.h"
#include "pos/promotions/SpecialSettingsU.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/sales/SelectU.h"

void InstallProductFinder() {
  TScanHooks::ProductFinder = [](TCashForm& cash, bool exchange, const QString& preSearch) {
    TPriceListForm finder(&cash);
    finder.AddProductFlag = true;
    finder.gExchangeProduct = exchange;
    if (!preSearch.isEmpty()) {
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
    finder.SpecialSearch = !grouped;
    finder.SpecialSearch_2 = grouped;
    finder.ShowModal();
  };
  // "4. Products": a look-up only.
  SelectLinks.ShowPriceListForm = [](TSelectForm& menu) {
    TPriceListForm finder(&menu);
    finder.ShowModal();
  };
}
