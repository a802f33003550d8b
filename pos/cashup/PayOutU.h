#pragma once
// The pay-out window: money out of (or back into) the cash drawer outside a sale. A supplier paid from the
// drawer, money received back from a supplier, an invoice captured and paid at once, or a card cash back
// (the card charged, the same amount paid out in cash). Touch sized, with an on-screen keyboard.

#include <QtCore/QDateTime>
#include <QtSql/QSqlDatabase>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <optional>

#include "platform/Currency.h"
#include "platform/Form.h"
#include "pos/core/GlowButton.h"

class TTouchKeyboard;

namespace cashup {

// The kinds of pay-out, in the order of the kind list.
enum class TPayOutKind { PaySupplier, ReversePayment, CaptureInvoice, CashBack };
extern const char* const kPayOutKinds[4];

// "DHMSS": day and hour without leading zeros, minutes without one, seconds with two digits (the 5th at
// 14:07:09 gives 514709).
QString CashBackReference(const QDateTime& pNow);

// The invoice line of a captured invoice (one GOODSRECIEVED row), with VAT split off when pVAT is not
// "no"; written in the caller's transaction.
struct RCapturedInvoice {
  int SupplierID = 0;
  QString SupplierName;
  int ExpenseCatID = -1;
  QString Description;
  QString InvoiceNo;
  QString VAT = QStringLiteral("yes");
  platform::Currency Amount;
  int UserID = 0;
};
void CaptureInvoice(const QSqlDatabase& db, const RCapturedInvoice& pInvoice, double pTaxRate);

}  // namespace cashup

class TPayOutForm : public platform::Form {
  Q_OBJECT
public:
  explicit TPayOutForm(QWidget* owner = nullptr);

  int fCashDrawer = 1;

  QComboBox* PayBox;  // the kind list
  QLineEdit* AmountEdit;
  QComboBox* VATBox;  // "yes" / "no"
  QLineEdit* DescriptionEdit;
  QLineEdit* InvNoEdit;
  QLabel *SupplierLabel, *ExpenseLabel, *InvNoLabel, *VATLabel;
  QComboBox* SupplierBox;     // SUPPLIERID as item data
  QComboBox* ExpenseTypeBox;  // EXPENSECATID as item data
  TAdvGlowButton* AdvGlowButton2;  // the action
  TAdvGlowButton* AdvGlowButton1;  // "Exit"
  TAdvGlowButton* btnAddSupplier;
  TAdvGlowButton* btnPayStaff;
  TTouchKeyboard* Keyboard;

  void FormCreate();
  cashup::TPayOutKind Kind() const { return cashup::TPayOutKind(PayBox->currentIndex()); }
  void PayBoxChange();
  void PayoutGLClick();
  // The action; true when a pay-out was booked (the window then closes).
  bool AdvGlowButton2Click();
  void AdvGlowButton1Click();
  void btnAddSupplierClick();
  void btnPayStaffClick();
  // Charges the card for the cash back; true when the terminal approved it.
  bool CardCashBack(const QString& pReference, platform::Currency pAmount);
  // Rereads the suppliers in name order, keeping or choosing pSelect (compared without case).
  void ReadSuppliers(const QString& pSelect = QString());

protected:
  void FormShow() override;
  void FormClose() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // A cash back the card terminal (or a supervisor) approved whose booking has not been stored yet: the
  // next press books it without asking the terminal again.
  struct RPendingCashBack {
    platform::Currency Amount;
    QString Reference;    // the sale number and invoice the terminal was given, the movements' reference
    QString TerminalRef;  // the standalone terminal's approval a supervisor typed; empty for the integrated one
  };
  std::optional<RPendingCashBack> fPendingCashBack;

  void ReadExpenseTypes();
  bool CashBack(platform::Currency pAmount);
  // Without an approving card terminal: a supervisor grants the cash back and types the terminal's
  // reference; empty when refused.
  QString ManualCashBackReference();
  bool SupplierKind(platform::Currency pAmount);
  void Finish();
};
