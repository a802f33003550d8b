/*
 * Turns typed denomination counts into a checked cash total, reconciles the tender lines with the
 * turnover, and builds the stored row and the slip texts from the results. The object's box texts
 * are the shared state: each step parses what an earlier step or the cashier left there and writes
 * its own result back as text. ApplyFloatChoice() therefore belongs before CountTheMoney(), which
 * reads the float, and both CountTheMoney() and Calc_Manual_Count() belong before RowToSave() and
 * SlipValue(). A blank box reads as zero, so a skipped step shows up as zeros or empty slip
 * values, not as an error.
 */
#include "pos/cashup/MoneyCount.h"

#include <QtCore/QLocale>

#include "platform/Numbers.h"

namespace cashup {

namespace {

constexpr const char* kIntegerOnly = "Only enter integer values!";
constexpr const char* kNotAllowed = "Value is not allowed!";

// Currency's raw figure is in ten-thousandths, so one cent is 100 raw: a 50-cent coin gives 5000,
// which is 0.50.
Currency ValueOf(int index) { return Currency::FromRaw(int64_t(kDenominations[size_t(index)].Cents) * 100); }

// The shortest text of a fixed-point number: "2.5", "3", "0".
QString Shortest(Currency c) {
  QString s = c.Format(4);
  // Zeros are stripped only behind a decimal point; without this test a plain "10" would shrink to
  // "1".
  if (s.contains('.')) {
    while (s.endsWith('0')) s.chop(1);
    if (s.endsWith('.')) s.chop(1);
  }
  // A negative value too small for four decimals could otherwise leave a bare "-0".
  return s == "-0" ? QStringLiteral("0") : s;
}

// Merges unreadable text with blank, both as zero. Callers that must report a bad box use
// BoxValue() directly.
Currency Or0(const QString& text) { return BoxValue(text).value_or(Currency()); }

}  // namespace

std::optional<Currency> BoxValue(const QString& pText) {
  const QString t = pText.trimmed();
  // Blank returns a present zero, which keeps it distinct from the nullopt of unreadable text.
  if (t.isEmpty()) return Currency();
  return Currency::Parse(t);
}

QString BoxText(Currency c) { return c.Format(2); }

// ---- the pairs ----

RPairResult TMoneyCount::TypeNumber(int i, const QString& pText) {
  const size_t k = size_t(i);
  Number[k] = pText;
  // An amount derived from a whole number of pieces is always a multiple of the denomination, so
  // this direction never marks red.
  Red[k] = false;
  if (pText.trimmed().isEmpty()) {
    Amount[k].clear();
    return {};
  }
  const auto n = platform::WholeNumber<qint64>(pText);
  if (!n) {
    Number[k].clear();
    Amount[k].clear();
    return {kIntegerOnly};
  }
  const Currency amount = ValueOf(i) * Currency(*n);
  // Coins below one unit need the cents: three 50c coins show "1.50", while three notes of 20 show
  // "60".
  Amount[k] = kDenominations[k].Cents < 100 ? amount.Format(2) : amount.Format(0);
  return {};
}

RPairResult TMoneyCount::TypeAmount(int i, const QString& pText) {
  const size_t k = size_t(i);
  const RDenomination& d = kDenominations[k];
  Amount[k] = pText;
  Red[k] = false;
  if (pText.trimmed().isEmpty()) {
    Number[k].clear();
    return {};
  }
  // Both boxes are emptied together, so a refused entry can't leave a stale partner that would
  // still be counted.
  const auto fail = [&](const char* message) {
    Number[k].clear();
    Amount[k].clear();
    return RPairResult{message};
  };
  if (d.Cents >= 100) {
    const auto whole = platform::WholeNumber<qint64>(pText);
    if (!whole) return fail(kIntegerOnly);
    const qint64 units = d.Cents / 100;
    Number[k] = QString::number(*whole / units);
    // The typed amount stays as it is and is what gets counted; only the number is truncated. 250
    // in the box for 100 gives number 2 and red, because 50 is left over.
    Red[k] = units > 1 && *whole % units != 0;
    return {};
  }
  const auto value = Currency::Parse(pText.trimmed());
  // A remainder by 100 raw is a fraction of a cent, which no coin can make up, so it is refused
  // and not rounded.
  if (!value || value->Raw() % 100 != 0) return fail(kNotAllowed);
  const qint64 cents = value->Raw() / 100;
  Number[k] = QString::number(cents / d.Cents);
  // For example, 1.25 typed for 50c coins is 125 cents: number 2, with 25 cents over, so red.
  Red[k] = d.Cents > 1 && cents % d.Cents != 0;
  return {};
}

void TMoneyCount::ShowAmounts(const std::array<Currency, 14>& pAmounts) {
  for (size_t k = 0; k < 14; ++k) {
    const Currency a = pAmounts[k];
    Amount[k] = BoxText(a);
    Red[k] = false;
    // Unlike TypeAmount(), the number here keeps its fraction: a stored 250 in the 100
    // denomination shows "2.5".
    Number[k] = a.IsZero() ? QStringLiteral("0") : Shortest(a / ValueOf(int(k)));
  }
}

std::array<Currency, 14> TMoneyCount::Amounts() const {
  std::array<Currency, 14> a{};
  for (size_t k = 0; k < 14; ++k) a[k] = Or0(Amount[k]);
  return a;
}

// Sums the denominations alone; tips and float play no part, unlike in CountTheMoney().
Currency TMoneyCount::AmountSum() const {
  Currency sum;
  for (const Currency& a : Amounts()) sum += a;
  return sum;
}

// ---- the count ----

void TMoneyCount::ApplyFloatChoice() {
  // Use_Float and the LessFloat text are set together because CountTheMoney() uses the first for
  // the check and the second for the cash to bank.
  gUseFloat = FloatChoice == TFloatChoice::Included;
  if (gUseFloat) {
    Use_Float = gCashup_Float;
    LessFloat = BoxText(Use_Float);
  } else {
    Use_Float = Currency();
    LessFloat = BoxText(Currency());
  }
}

void TMoneyCount::CountTheMoney() {
  const std::array<Currency, 14> a = Amounts();
  Currency coins, notes;
  for (size_t k = 0; k < 14; ++k) (kDenominations[k].Coin ? coins : notes) += a[k];
  CoinsTotal = BoxText(coins);
  NotesTotal = BoxText(notes);
  OTotal = coins + notes;
  if (ConsiderTips) {
    if (TipsLeftOut.trimmed().isEmpty()) TipsLeftOut = QStringLiteral("0");
    // A tip that is no number is left out of the count.
    if (const auto tips = BoxValue(TipsLeftOut)) OTotal -= *tips;
  }
  TotalCounted = BoxText(OTotal);
  if (LessFloat.trimmed().isEmpty()) LessFloat = QStringLiteral("0");
  // This has to be taken while OTotal is still the counted money, since the check overwrites it
  // below. Counted 1500 less a float of 500 banks 1000.
  CashToBank = BoxText(OTotal - Or0(LessFloat));

  const Currency C = OTotal, F = Use_Float, D = gCashup_Total;
  Currency check;
  // With ShowFlag the cash due is deducted, and the float too when it is included. Counted 1500,
  // float 500 and due 950 give 50, cash over. Without ShowFlag nothing due enters the check, and
  // the float comes off only for an included float in CashupCash mode.
  if (FloatChoice == TFloatChoice::NotIncluded) check = ShowFlag ? C - D : C;
  else if (CountMode == TCountMode::CashupCash) check = ShowFlag ? C - F - D : C - F;
  else check = ShowFlag ? C - D - F : C;
  // From here on OTotal holds the difference, not the counted money; the counted figure survives
  // only in TotalCounted.
  OTotal = check;
  CountCheck = BoxText(check);
  if (check < Currency()) {
    CheckState = TCheckState::Short;
    CheckCaption = QStringLiteral("Cash is short");
  } else if (check > Currency()) {
    CheckState = TCheckState::Over;
    CheckCaption = QStringLiteral("Cash is over");
  } else {
    CheckState = TCheckState::Balanced;
    CheckCaption = QStringLiteral("Cash balance");
  }
}

// ---- the reconciliation ----

QString TMoneyCount::Calc_Manual_Count() {
  Currency S, U, T;
  for (const RTenderLine& l : TenderLines) {
    S += l.TOTAL;
    U += l.USERAMOUNT;
    T += l.DIFF;
  }
  UserTotal = BoxText(U);
  SystemTotal = BoxText(S);
  DiffTotal = BoxText(T);
  UnderOver = BoxText(T);
  TenderTypeTotal = BoxText(S);

  Currency R = S;
  if (OtherPayouts.trimmed().isEmpty()) OtherPayouts = QStringLiteral("0.00");
  if (PayoutReceived.trimmed().isEmpty()) PayoutReceived = QStringLiteral("0.00");
  if (Tips.trimmed().isEmpty()) Tips = QStringLiteral("0");
  if (SystemTurnover.trimmed().isEmpty()) SystemTurnover = QStringLiteral("0");
  if (LessFloat.trimmed().isEmpty()) LessFloat = QStringLiteral("0");
  // A lone "-" is a blank the cashier has begun to type a negative figure into.
  const auto lone = [](const QString& t) { return t.trimmed() == QLatin1String("-"); };
  std::optional<Currency> other = lone(OtherPayouts) ? Currency() : BoxValue(OtherPayouts);
  std::optional<Currency> underOver = BoxValue(UnderOver);
  const auto received = BoxValue(PayoutReceived);
  const auto tips = BoxValue(Tips);
  const auto system = BoxValue(SystemTurnover);
  // The first unreadable box ends the work here. The tender totals above are already renewed by
  // then, but TurnoverRecon and Balance keep their previous texts.
  if (!other) return QStringLiteral("Other Payouts");
  if (!received) return QStringLiteral("Payout or Payment Received");
  if (!tips) return QStringLiteral("Tips");
  if (!system) return QStringLiteral("System Turnover");
  // UnderOver needs no check of its own because BoxText() wrote it above. With a system total of
  // 1000, other payouts 50, under/over -20, tips 10 and received 100, R becomes 920; against a
  // system turnover of 900 the balance is 20.
  R += *other + *underOver;
  R -= *tips + *received;
  TurnoverRecon = BoxText(R);
  Currency balance = R - *system;
  if (CountMode == TCountMode::AllCash) balance -= CashHeld;
  Balance = BoxText(balance);
  return {};
}

Currency TMoneyCount::TillTransactionSum(const std::vector<RTillTransaction>& pTill) {
  Currency sum;
  for (const RTillTransaction& t : pTill) sum += t.Amount;
  return sum;
}

// Depends on the last CountTheMoney(); before the first one CashToBank is empty and the result is
// zero.
Currency TMoneyCount::CountedCash() const {
  // The Cash tender line's system total already holds the cash paid out of and received into the drawer
  // at the till, so what is in the drawer less the float is its counted value as it stands; adding or
  // taking off the till transactions again would count them twice.
  return Or0(CashToBank);
}

// ---- saving ----

QString TMoneyCount::CountType() const {
  // AddFloat matters only together with MoneyDrop; on an ordinary cash-up it is ignored, here and
  // in the sign that RowToSave() uses.
  if (!MoneyDrop) return QStringLiteral("cashup");
  return AddFloat ? QStringLiteral("addcash") : QStringLiteral("moneydrop");
}

QString TMoneyCount::StatusAtInsert() const {
  return MoneyDrop ? QStringLiteral("complete") : QStringLiteral("pending");
}

// pBadBox must be empty on entry: a name left from an earlier call would make this one return
// nullopt even when every box is readable.
std::optional<RCashDrop> TMoneyCount::RowToSave(const RSaveInput& in, QString& pBadBox) const {
  const Currency sign = AddFloat && MoneyDrop ? Currency(-1) : Currency(1);
  // Reads one box as a signed figure, with blank or a lone "-" as zero. On a bad text it carries
  // on with zero but remembers only the first name, so the caller is told of the topmost failing
  // box.
  const auto figure = [&](const QString& text, const char* box) {
    if (text.trimmed() == QLatin1String("-")) return Currency();
    const auto v = BoxValue(text);
    if (!v) {
      if (pBadBox.isEmpty()) pBadBox = QString::fromLatin1(box);
      return Currency();
    }
    return *v * sign;
  };
  RCashDrop r;
  r.CHD_ID = in.Key;
  r.CHD_FLOATID = in.FloatID;
  r.CHD_TRANSACTIONID = -1;
  r.CHD_USERID = in.User;
  r.CHD_SUPERVISOR = in.User;
  r.CHD_CREGID = in.Drawer;
  r.Amounts = Amounts();
  r.CHD_AMOUNTDUE = in.TotalCashNow * sign;
  r.CHD_COUNTED = figure(TotalCounted, "Total Counted");
  r.CHD_VARIANCE = figure(CountCheck, "Count Check");
  r.CHD_FLOAT = gCashup_Float * sign;
  r.CHD_TYPE = CountType();
  r.CHD_STATUS = StatusAtInsert();
  r.CHD_FLOAT_INCLUDED = FloatChoice == TFloatChoice::Included;
  r.CHD_TURNOVER = figure(SystemTurnover, "System Turnover");
  r.CHD_SBALANCE = figure(TenderTypeTotal, "Tender Type Total");
  r.CHD_RECEIVED = figure(PayoutReceived, "Payout or Payment Received");
  r.CHD_PAYOUT = figure(OtherPayouts, "Other Payouts");
  r.CHD_TOTAL = figure(TurnoverRecon, "Turnover Based On Recon");
  r.CHD_TBALANCE = figure(Balance, "Balance");
  if (!pBadBox.isEmpty()) return std::nullopt;
  return r;
}

// ---- the slip ----

QString TMoneyCount::SlipValue(const QString& pName, const RSlipContext& ctx) const {
  // Finds the amount by the denomination's name, so the names in the table below must match
  // kDenominations exactly; a mismatch prints the label with no amount.
  const auto amount = [this](const char* name) {
    for (size_t k = 0; k < 14; ++k)
      if (QLatin1String(kDenominations[k].Name) == QLatin1String(name)) return Amount[k];
    return QString();
  };
  // The C locale keeps day and month names in English whatever the machine's settings; "hh" with
  // "AP" gives a 12-hour clock.
  const auto when = [](const QDateTime& d) { return QLocale::c().toString(d, "hh:mm:ss AP ddd dd MMM yyyy"); };
  static const QList<QPair<QString, QPair<QString, const char*>>> coins{
      {"C_1", {"1c = ", "1c"}},     {"C_2", {"2c = ", "2c"}},      {"C_5", {"5c = ", "5c"}},
      {"C_10", {"10c = ", "10c"}},  {"C_20", {"20c = ", "20c"}},    {"C_50", {"50c = ", "50c"}},
      {"R_1", {"R1 = ", "1"}},      {"R_2", {"R2 = ", "2"}},        {"R_5", {"R5 = ", "5"}},
      {"N_10", {"R10 = ", "10"}},   {"N_20", {"R20 = ", "20"}},     {"N_50", {"R50 = ", "50"}},
      {"N_100", {"R100 = ", "100"}}, {"N_200", {"R200 = ", "200"}},
  };
  for (const auto& [name, value] : coins)
    if (name == pName) return value.first + amount(value.second);
  // Some boxes answer to two names with different labels. CHD_SBALANCE and CHD_TBALANCE share the
  // label "Balance: " but differ in content: the first is the tender type total, the second the
  // reconciled balance.
  const QMap<QString, QString> values{
      {"N_Total", "Total = " + NotesTotal},
      {"C_Total", "Total = " + CoinsTotal},
      {"Float", "Less: Float " + LessFloat},
      {"CountTotal", "Total Counted: " + TotalCounted},
      {"Company", ctx.Company},
      {"Notes", CheckCaption + " " + CountCheck},
      {"CashOnHand", "Cash To Bank: " + CashToBank},
      {"Payouts", "Payouts: " + PayoutReceived},
      {"UserTotal", UserTotal},
      {"DiffTotal", DiffTotal},
      {"SystemTotal", SystemTotal},
      {"TipTotal", TipsLeftOut},
      {"TenderTotal", "Tender Type Total: " + TenderTypeTotal},
      {"Overbanking", "Under / Over Banking: " + UnderOver},
      {"OtherPayouts", "Other Payouts: " + OtherPayouts},
      {"TIPS", "Less Tips: " + Tips},
      {"SalesInc", "Turnover Based On Recon: " + TurnoverRecon},
      {"SystemTurnover", "System Turnover: " + SystemTurnover},
      {"Balance", "Balance: " + Balance},
      {"FloatID", "CASH OFF NO: " + QString::number(ctx.FloatID)},
      {"CashupPeriod", when(ctx.PeriodStart) + "  To " + when(ctx.PeriodEnd)},
      {"CHD_PAYOUT", "Payout: " + OtherPayouts},
      {"CHD_TOTAL", "Total: " + TurnoverRecon},
      {"CHD_SBALANCE", "Balance: " + TenderTypeTotal},
      {"CHD_RECEIVED", "Received: " + PayoutReceived},
      {"CHD_TBALANCE", "Balance: " + Balance},
  };
  return values.value(pName);
}

}  // namespace cashup
