#pragma once
#include <QtCore/QString>

// The cloud loyalty API's credentials ("queltoLoyalty": setting 1 the user, setting 2 the token):
// the token goes with every request, the user never.
struct RLoyaltyAuth {
  QString AuthKey;
  QString AuthUser;
};
