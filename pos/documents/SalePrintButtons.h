#pragma once
// The steps of the sales screen's two print buttons, in their order, over what the screen provides:
// "Print..." hides the option panel when asked and opens the print chooser; "Reprint" asks for right 51,
// frees the arrow hot keys while the slip reprint dialog is open, and starts a new sale afterwards.

#include <functional>

struct RSalePrintButtons {
  // "Print..." (`AdvGlowButton3Click`)
  bool HideBPanel = true;
  std::function<void()> HideButtonPanel;
  std::function<void()> OpenPrintForm;

  // "Reprint" (`AdvGlowButton41Click`)
  std::function<bool(int right)> CheckAccess;  // with prompting: another user may authorise
  std::function<void()> UnregisterArrowHotKeys;  // and key preview off
  std::function<void()> ShowReprintForm;         // TReprintForm, modal, freed after
  std::function<bool()> OnScanPage;              // the active page is the "Scan" page
  std::function<void()> RegisterArrowHotKeys;    // "UpHotkey" and "DownHotkey", no modifiers
  std::function<void()> NewSale;                 // "New (F2)"
};

void PrintButtonClick(const RSalePrintButtons& screen);
// False when the right was refused and nothing happened.
bool ReprintButtonClick(const RSalePrintButtons& screen);
