#include "pos/analysis/CatagorieU.h"

#include "pos/core/MainUnit.h"

bool ShowCatagorieForm(RCatagorieChoice& pChoice) {
  (void)pChoice;
  TMainForm::ScreenNotAvailable(QStringLiteral("Product Category"));
  return false;
}
