#pragma once
// "Expense details...": an expense or a supplier invoice booked to a ledger account. `PettyID` 0 captures a
// new one ("Capture Supplier Invoice"); the key of a supplier-invoice line opens that line ("EDIT Supplier
// Invoice"). The amount is typed without VAT (`AmountEdit`) or with it (`AinclEdit`), the other follows at the
// account's VAT; the pop-up calculator's "Petty_Cost" and "Petty_Retail" fill them. Saved as one write unit.

#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <optional>

#include "platform/Currency.h"
#include "platform/Form.h"
#include "pos/accounting/PetiCash.h"
#include "pos/analysis/InvoiceLineEdit.h"
#include "pos/core/GlowButton.h"

class TPetiCashForm : public platform::Form {
  Q_OBJECT
public:
  explicit TPetiCashForm(QWidget* owner = nullptr);
  ~TPetiCashForm() override;

  int PettyID = 0;  // 0: a new one, else the GOODSID of the line to edit
  platform::Currency Curr1, Curr2;  // the amount without VAT and with it

  QLabel* HeadLabel;
  QDateEdit* DateEdit;
  QLineEdit* InvEdit;
  QComboBox* CreditBox;  // "no", "yes"
  QLabel* LinkLabel;
  QLineEdit* LinkEdit;
  QComboBox* SuppBox;  // suppliers, key as item data
  QComboBox* CatBox;   // ledger accounts, key as item data
  QLineEdit* DescEdit;
  QLineEdit* AmountEdit;
  QLineEdit* AinclEdit;
  QLineEdit* VatEdit;
  TAdvGlowButton* SaveButton;
  TAdvGlowButton* CloseButton;

  // Reads the lists and, for a key, its line; false, said, when that line is not there (the form then
  // does not open) or the store could not be read.
  bool Prepare();
  // Curr1 as typed: the VAT and the amount with it follow.
  void On_Amount_Change();
  // Curr2 as typed: the VAT it holds and the amount without it follow.
  void On_Inc_Change();
  void CatBoxChange();
  void CreditBoxChange();
  // The checks (each says what is missing and goes to its field), "Save ...?", then the line in one unit.
  void SaveButtonClick();
  bool Saved() const { return fSaved; }

protected:
  void FormShow() override;
  void FormClose() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void ShowAmounts(const accounting::RExpenseAmounts& pAmounts, QLineEdit* pTyped);
  void Refuse(QWidget* pField, const QString& pText);
  accounting::RExpense Captured() const;

  std::optional<analysis::RStoredGoodsLine> fOpened;
  accounting::RExpenseAmounts fAmounts;
  platform::Currency fRate;  // the chosen account's VAT rate
  bool fInclusiveTyped = false;  // the amount with VAT was typed last: an account change keeps it
  bool fSaved = false;
};

namespace accounting {
// The form over `owner`, shown modally; false when it did not open.
bool ShowPetiCashForm(QWidget* owner, int pPettyID);
// Fills TBackOfficeScreens::ShowPetiCashForm with the form, for the back office's commands.
void InstallBackOfficeScreens();
}  // namespace accounting
