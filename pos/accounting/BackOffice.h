#pragma once
// Opening the back office, and the screens and cloud jobs it reaches that belong to other parts of the
// program: each unset entry says plainly that it is not available in this version.

#include <QtCore/QString>
#include <functional>

class QWidget;

namespace accounting {

// "Back office" (TPeticashTableForm): created over `owner` (the main form when null), shown maximised and
// modally, freed when it closes. The caller has checked its access right.
void ShowBackOffice(QWidget* owner);

struct TBackOfficeScreens {
  // "Expense details..." (TPetiCashForm): a supplier invoice or expense, new with key 0, else the
  // supplier-invoice line of that key; true when it was shown.
  static std::function<bool(QWidget* owner, int pPettyID)> ShowPetiCashForm;
  // "Staff..." (TCalculateClockForm): the hours worked and wages; true when it was shown.
  static std::function<bool(QWidget* owner)> ShowCalculateClockForm;
  // The cloud's transactions package and its invoice package, downloaded and imported ("full" or "sync").
  static std::function<void(bool pShowMessage, const QString& pMode)> Get_Vosk_Transactions;
  static std::function<void(bool pShowMessage, const QString& pMode)> Get_VoskInv;
};

// True when the store has a cloud sync id; otherwise says how to set one up and offers Program Options.
bool HasVoskSyncID();

}  // namespace accounting
