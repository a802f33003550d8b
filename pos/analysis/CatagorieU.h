#pragma once
// The "Product Category" screen (the category tree and the list of makes), as the screens that pick a
// category or a make call it. It is not part of this version: the call says so and nothing is chosen.

#include <QtCore/QString>
#include <QtCore/QVariant>

// What the caller asks ("category" or "maker", the category to open on) and, after a choice, what was
// chosen: the key (the make's MAKERID, or the category name) and the text.
struct RCatagorieChoice {
  QString MakerString;
  QString StartUpQuery;
  QVariant Key;
  QString Text;
};

// Shows the screen modally; true when something was chosen.
bool ShowCatagorieForm(RCatagorieChoice& pChoice);
