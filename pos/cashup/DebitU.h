#pragma once
// "Make payment for goods purchased": a payment to a supplier, or money received back from one, against
// the supplier's account, with its ageing, the documents of one statement band, the settlement discount
// and the allocation of the payment to those documents. The pay-out window drives it unseen.

#include <QtCore/QDate>
#include <QtSql/QSqlDatabase>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTableWidget>
#include <array>
#include <functional>

#include "platform/Currency.h"
#include "platform/Form.h"
#include "pos/cashup/SupplierPayment.h"
#include "pos/core/GlowButton.h"

class TDebitForm : public platform::Form {
  Q_OBJECT
public:
  explicit TDebitForm(QWidget* owner = nullptr);

  // State.
  int SID = 0;
  int GSID = 0;
  platform::Currency ToSettle, DownTotal, SettleT;
  int PeriodInt = 0;
  QDate FirstDate, LastDate, DownDate;
  bool fTenderPayment = true;
  bool fSuccess = false;
  // Rows that belong to the next payment alone (the pay-out's captured invoice): written in its unit.
  std::function<void(const QSqlDatabase&)> PaymentRows;

  // Supplier and statement.
  QComboBox* SuppBox;
  TAdvGlowButton* Button5;  // "Go"
  QDateEdit* StatementDate;
  // Ageing: "150 Days & over" .. "Current", then "TOTAL".
  std::array<QLineEdit*, 7> AgeEdits{};
  std::array<QLabel*, 7> AgeLabels{};
  // Documents of the band: "Type", "INV No", "TOTAL", "DATE"; the last row is always empty.
  QTableWidget* InvoiceGrid;
  QLineEdit *InvTotalEdit, *PaymentsMadeEdit, *DiscGivenEdit, *CashDrawerEdit;
  QComboBox* PayTypeBox;  // "credit" / "debit"
  QLabel *PayTypeLabel, *CashDrawerLabel;
  // Payment details.
  QDateEdit* DatePaid;
  QComboBox* PayMethodBox;  // PAYMETHODID as item data
  QLineEdit *RefEdit, *SettleEdit, *DiscPEdit, *DiscNEdit, *ToSettleEdit, *AmountEdit;
  QButtonGroup* PeriodBox;  // "Payment period", ids 0 ("Current") .. 5
  std::array<QRadioButton*, 6> PeriodButtons{};
  QCheckBox* cbFrom_Drawer;
  TAdvGlowButton* HalfButton;  // "Save"
  TAdvGlowButton* CloseButton;

  void FormCreate();
  // Opens the window modally once its right (7) is granted (false when refused); the opener's supplier is
  // preselected.
  static bool Execute(int pSupplierID, QWidget* owner = nullptr);

  void SuppBoxClick();
  void ShowSupplierAgeing();
  void set_radio_group(int ans);
  void AccAddBClick();
  void ClearInvoiceGrid();
  void LoadStatementPeriod(int pBand);
  void SumToSettle();
  void ShowSettlement();
  void PeriodBoxChange();
  void DiscPEditChange();
  void DiscNEditChange();
  bool SavePayment(bool pPrompt);
  void HalfButtonClick() { SavePayment(true); }
  // Selects the supplier in the look-up; false when it is not listed.
  bool SelectSupplier(int pSupplierID);
  // Selects the pay method by key.
  void SelectPayMethod(int pMethodID);
  // The listed invoice numbers in list order (rows with a blank number left out).
  QStringList ListedInvoices() const;

protected:
  void FormShow() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void ReadSuppliers();
  void ReadPayMethods();
  void AddDocRow(const QString& type, const QString& invNo, const QString& total, const QString& date);
  QDate StatementDay() const { return StatementDate->date(); }
  void ShowError(const QString& pWhat, const std::exception& e);
};
