/*
 * Runs the two buttons' steps through optional callbacks, skipping unset ones; an unset
 * CheckAccess counts as a refusal.
 */
#include "pos/documents/SalePrintButtons.h"

void PrintButtonClick(const RSalePrintButtons& s) {
  if (s.HideBPanel && s.HideButtonPanel) s.HideButtonPanel();
  if (s.OpenPrintForm) s.OpenPrintForm();
}

bool ReprintButtonClick(const RSalePrintButtons& s) {
  constexpr int kReprintRight = 51;
  if (!s.CheckAccess || !s.CheckAccess(kReprintRight)) return false;
  if (s.UnregisterArrowHotKeys) s.UnregisterArrowHotKeys();
  if (s.ShowReprintForm) s.ShowReprintForm();
  // On the scan page the arrow keys stay free.
  if (!(s.OnScanPage && s.OnScanPage()) && s.RegisterArrowHotKeys) s.RegisterArrowHotKeys();
  if (s.NewSale) s.NewSale();
  return true;
}
