#pragma once
// "Multi Currency": up to six currencies with their rates to the local currency. Tender mode takes cash
// and card amounts per currency and hands the tender form their local value; change mode records how the
// change was given; rate-editing mode saves a new active set of rates; selection mode picks the sale's
// currency; and, unseen, it gives the sale total in each currency for the slip.

#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <array>

#include "platform/Currency.h"
#include "platform/Form.h"
#include "pos/core/GlowButton.h"

class TTouchKeyboard;

namespace tender {

inline constexpr int kCurrencyRows = 6;

// One row of the form as its fields read.
struct RCurrencyRow {
  QString Name, Rate, Symbol, Code, Cash, Card;
};

// What the calculation shows and hands back.
struct RCurrencyCalc {
  std::array<QString, kCurrencyRows> Due, TenderTotal, Local, Balance;
  QString LocalBal;
  // The local value of the cash and of the card amounts, to the cent: together exactly LocalBal, each
  // row's share as its local value shows it.
  platform::Currency CashTender;
  platform::Currency CardTender;
  bool Error = false;     // a text was no number; what came before it stands
};

// The form's calculation: amounts due per currency, tender totals, local values, total tendered and the
// balance per currency. Amounts are read with `decimal` as the decimal separator.
RCurrencyCalc RecalculateRows(const QString& total, const std::array<RCurrencyRow, kCurrencyRows>& rows,
                              QChar decimal = QLatin1Char('.'));

// A total in one currency (`RRate`).
struct RRate {
  QString TheCurrency;
  double TheAmount = 0;
};

// The active rates: up to six rows; fewer leaves the rest blank with rate 0. Empty when none is active.
QList<RCurrencyRow> ActiveRates();

// The sale total in each of the form's currencies, as the slip prints them (rows whose amount is above 0).
QList<RRate> ExchangeTotals(platform::Currency total);

}  // namespace tender

class TfrmMultiCurrency : public platform::Form {
  Q_OBJECT
public:
  explicit TfrmMultiCurrency(QWidget* owner = nullptr);

  // Mode and results.
  int gOpentableID = 0;
  double gTotal = 0;
  bool gGiveChange = false;
  bool gEdit = false;
  double gCashTender = 0;
  double gCardTender = 0;
  QString gUserCode, gUserSymbol;
  double gUserRate = 0;
  QList<tender::RRate> gExchangeTotal;
  // The program's decimal separator.
  QChar DecimalSeparator = QLatin1Char('.');

  std::array<QLineEdit*, tender::kCurrencyRows> edtCurr, edtTotal, edtTender_Cash, edtTender_CC, edtTender_Total,
      edtAmountDue, edtExchange, edtSymbol, edtCode, edtLocal;
  std::array<TAdvGlowButton*, tender::kCurrencyRows> SelectButtons;  // "Select" (Button3 .. Button8)
  QLineEdit* edtTranTotal;
  QLabel* lbTotal;
  QLineEdit* edtLocal_Bal;
  QLabel* Label13;
  QLabel* Label4;
  QLabel* Label5;
  TAdvGlowButton* AdvGlowButton1;  // "Done"
  TTouchKeyboard* TouchKeyboard1;  // "NumPad"

  // Prepares the form for its mode; the slip calls it without showing the form.
  void DoFormShow();
  void Recalculate();
  void LoadRates();
  void LoadSavedAmounts();
  // Stores by mode, as closing does; false when nothing could be stored (the cashier was told).
  bool SaveRates();
  bool SaveTenderRows();
  bool SaveChangeRows();
  void SelectCurrency(int row);
  // The rows as the fields read.
  std::array<tender::RCurrencyRow, tender::kCurrencyRows> RowTexts() const;

protected:
  void FormShow() override;
  void FormClose() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  bool SaveAmountRows(bool change);
  bool fFilling = false;
};
