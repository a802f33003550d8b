#pragma once
// The frame construction screen as the stock item editor reaches it while it is open: its shop print
// total and its quote grid. The framing screens set it while that screen shows; until they exist nothing
// sets it, and "Add to frame construction" says that screen is not available.

#include <QtCore/QString>

#include "platform/Currency.h"

class TFramesMainScreen {
public:
  virtual ~TFramesMainScreen() = default;
  // `PTEdit`: the shop print total, text with two decimals.
  virtual QString PTEdit() const = 0;
  virtual void SetPTEdit(const QString& pTotal) = 0;
  // Appends a component line to the quote grid and updates its total.
  virtual void AddToSGrid(const QString& pDescription, const QString& pCode, const QString& pSupplier,
                          const QString& pColourCode, const QString& pType, const QString& pMedium,
                          platform::Currency pTotal, int pProductID) = 0;
};

// The frame construction screen while it is open; nullptr otherwise.
extern TFramesMainScreen* FramesMainForm;
