#pragma once
// "Journals": a correcting journal between two ledger accounts, the same amount as a "credit" row on the
// first and a "debit" row on the second, with VAT, on a date in an open month; "One leg only" allows one
// account. A leg on a ledger account that stands for a bank account moves that account's monthly balance.
// Both legs are one write unit.

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtSql/QSqlDatabase>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <optional>

#include "platform/Currency.h"
#include "platform/Form.h"
#include "pos/core/GlowButton.h"

namespace accounting {

struct RJournalLeg {
  int Account = 0;    // EXPENSECATID
  QString Direction;  // "credit" or "debit"
};

struct RJournal {
  QDate Date;
  QString Description;
  platform::Currency Amount, Vat;  // the same on every leg
  int UserID = 0;
  int MethodID = 17;  // "Journal"
  QList<RJournalLeg> Legs;
};

// One cash-book row per leg (pay method 17, no money account), each leg's bank account's monthly balance
// moved first where its ledger account stands for one. Works in the caller's unit.
void PostJournal(const QSqlDatabase& db, const RJournal& pJournal);

// Typed money with the regional decimal point; nullopt for anything else.
std::optional<platform::Currency> ReadMoney(const QString& pText);

}  // namespace accounting

class TfrmJournals : public platform::Form {
  Q_OBJECT
public:
  explicit TfrmJournals(QWidget* owner = nullptr);

  // Opened from a bank's batch (unused by the back office's menu, which leaves it off).
  bool fBankFlag = false;

  QDateEdit* DateTimePicker2;
  QLineEdit* DescriptionEdit;
  QLabel *ac1Label, *ac2Label;
  QComboBox *CatBox, *CatBox2;  // ledger accounts, key as item data
  QLineEdit* AmountEdit;
  QLineEdit* VATEdit;
  QCheckBox* cbOneLeg;
  TAdvGlowButton* TakeButton;  // "&Save"
  TAdvGlowButton* BitBtn1;     // Close
  // Hidden: the first account's direction and the pay method.
  QComboBox* C_Box;
  QComboBox* MethodBox;

  // The VAT the amount holds on the chosen account, two decimals; an amount that is no money leaves it.
  void AmountEditChange();
  void C_BoxChange();
  // The checks in order (each says what is missing and goes to its field), "Save journal?", the legs.
  void TakeButtonClick();

protected:
  void FormShow() override;

private:
  // The chosen account of a box; 0 when none.
  static int Account(const QComboBox* pBox);
  void Refuse(QWidget* pField, const QString& pText);
};
