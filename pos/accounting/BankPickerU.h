#pragma once
// "Bank": picks one of the store's bank accounts (never the cash on hand, account 1). Its callers show it
// modally and read the account box: an empty text means no account was picked, else the box's key is the
// chosen BANKACCID and its text the account's name.

#include <QtWidgets/QComboBox>
#include <optional>

#include "platform/Form.h"
#include "pos/accounting/AccountServices.h"
#include "pos/core/GlowButton.h"

class TBank : public platform::Form {
  Q_OBJECT
public:
  explicit TBank(QWidget* owner = nullptr);

  QComboBox* dbBankBox;  // "Bank Account": names, keys as item data
  TAdvGlowButton* Button1;  // "Ok"

  void Button1Click();
};

namespace accounting {

// Shows the picker over `owner` and returns the account chosen; nullopt when none was.
std::optional<RBankAccount> PickBankAccount(QWidget* owner);

}  // namespace accounting
