#pragma once
// The rules of the money counter, without a window: the fourteen number/amount pairs, the count and its
// check against the cash due, the reconciliation of the tender lines and the turnover, the counted cash
// of the Cash tender, and the row a save stores. The counter's screen holds the same texts in its boxes
// and copies them in and out; every figure is kept as the text its box shows.

#include <QtCore/QString>
#include <array>
#include <optional>
#include <vector>

#include "platform/Currency.h"
#include "pos/cashup/CashupTotals.h"
#include "pos/cashup/MoneyDrops.h"

namespace cashup {

enum class TFloatChoice { NotIncluded, Included };  // "Float is not included / is included in total counted"
enum class TCountMode { CashupCash = 0, AllCash = 1 };  // "Count cashup cash", "Count all the cash"
enum class TCheckState { Short, Over, Balanced };

// What typing into a box of a pair did: a message to show (the pair is then emptied).
struct RPairResult {
  QString Message;
};

class TMoneyCount {
public:
  // The boxes of the fourteen pairs, in the order of kDenominations; Red marks an amount that is no whole
  // multiple of its denomination.
  std::array<QString, 14> Number, Amount;
  std::array<bool, 14> Red{};

  // The rules of a key typed into a number box or an amount box: the other box follows.
  RPairResult TypeNumber(int pIndex, const QString& pText);
  RPairResult TypeAmount(int pIndex, const QString& pText);
  // Shows a stored count: the amounts with two decimals and the numbers derived from them.
  void ShowAmounts(const std::array<Currency, 14>& pAmounts);

  // Modes and the figures the count is checked against.
  bool ShowFlag = false;
  bool MoneyDrop = false;
  bool AddFloat = false;
  TFloatChoice FloatChoice = TFloatChoice::Included;
  TCountMode CountMode = TCountMode::CashupCash;
  bool ConsiderTips = false;
  Currency gCashup_Total;  // the cash due
  Currency gCashup_Float;  // the shift float
  bool gUseFloat = true;
  Currency Use_Float;

  // The count side (texts of their boxes).
  QString CoinsTotal, NotesTotal, TotalCounted, LessFloat, CashToBank, CountCheck;
  QString CheckCaption = QStringLiteral("Count Check");
  TCheckState CheckState = TCheckState::Balanced;
  QString TipsLeftOut;  // the tip box of the tender totals row
  Currency OTotal;

  // The float choice changed: the float used and "Less Float".
  void ApplyFloatChoice();
  // Adds up the count and checks it (CountTheMoney).
  void CountTheMoney();
  // The fourteen amounts as counted (blank and unreadable boxes count nothing).
  std::array<Currency, 14> Amounts() const;
  Currency AmountSum() const;

  // The tender side and the summary (texts of their boxes).
  std::vector<RTenderLine> TenderLines;
  QString UserTotal, SystemTotal, DiffTotal;
  QString TenderTypeTotal, PayoutReceived, OtherPayouts, UnderOver, Tips, TurnoverRecon, SystemTurnover, Balance;
  Currency CashHeld;  // the cash on hand, taken off the balance when all the cash is counted
  // Reconciles the tender lines and the turnover (Calc_Manual_Count). Returns the name of a typed box that
  // holds no number (the figures that need it are then left as they were), else empty.
  QString Calc_Manual_Count();
  // "Payout or Payment Received": the sum of the till transactions' amounts.
  static Currency TillTransactionSum(const std::vector<RTillTransaction>& pTill);
  // The counted cash of the Cash tender: "Cash to Bank".
  Currency CountedCash() const;

  // The row a save stores (step 7 of the counter), with the sign of added cash; nullopt, with the name
  // of the box, when a figure to store is not a number.
  struct RSaveInput {
    int Key = -1, FloatID = -1, Drawer = 0, User = 0;
    Currency TotalCashNow;  // the cash due taken again at the save
  };
  std::optional<RCashDrop> RowToSave(const RSaveInput& in, QString& pBadBox) const;
  // "cashup", "moneydrop" or "addcash" and its status at insert.
  QString CountType() const;
  QString StatusAtInsert() const;

  // Values of the count slip, by name; empty for a name it does not know.
  struct RSlipContext {
    QString Company;
    int FloatID = -1;
    QDateTime PeriodStart, PeriodEnd;
  };
  QString SlipValue(const QString& pName, const RSlipContext& ctx) const;
};

// A box's text as money: blank is 0; nullopt when it is not a number.
std::optional<Currency> BoxValue(const QString& pText);
// Two decimals, point, no thousands separator.
QString BoxText(Currency c);

}  // namespace cashup
