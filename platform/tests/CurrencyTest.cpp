/*
 * Pins down an amount type that counts ten-thousandths in a signed 64-bit integer, its raw value.
 * Two rounding rules live side by side: arithmetic, parsing and FromDouble take a half to the even
 * digit, while Format and Rounded take it away from zero. Results outside the range throw
 * std::overflow_error, division by zero std::domain_error, and unreadable text
 * std::invalid_argument. Many expected values are written as text and go through FromString, so
 * those tests lean on the parser, which ParseText checks against raw numbers.
 */
#include "platform/Currency.h"

#include <cmath>
#include <limits>
#include <gtest/gtest.h>

using platform::Currency;

namespace {

// The range is lopsided: the lowest raw value has no positive counterpart, so negating it or
// dividing it by -1 overflows.
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

Currency C(const char* text) { return Currency::FromString(QString::fromLatin1(text)); }

TEST(Currency, ArithmeticRoundsHalfToEvenAtTheFourthDecimal) {
  struct Case {
    const char* a;
    char op;
    const char* b;
    const char* expected;
  };
  // Ties fall to the even fourth digit whatever the sign. 1.2345 * 1.5 is 1.85175, halfway between
  // 1.8517 and 1.8518, and gives 1.8518; 0.0005 / 2 is 0.00025 and gives 0.0002. Values off the
  // tie go to the nearest: 0.0001 * 0.4999 gives 0.
  const Case cases[] = {
      {"0.1", '+', "0.2", "0.3"},
      {"-5", '-', "7.25", "-12.25"},
      {"0.0001", '*', "0.5", "0"},          // 0.00005 -> even 0.0000
      {"0.0003", '*', "0.5", "0.0002"},     // 0.00015 -> even 0.0002
      {"0.0005", '*', "0.5", "0.0002"},     // 0.00025 -> even 0.0002
      {"-0.0003", '*', "0.5", "-0.0002"},
      {"1.2345", '*', "1.5", "1.8518"},     // 1.85175
      {"0.0001", '*', "0.4999", "0"},
      {"19.99", '*', "3", "59.97"},
      {"-2.5", '*', "-4", "10"},
      {"1", '/', "3", "0.3333"},
      {"2", '/', "3", "0.6667"},
      {"-2", '/', "3", "-0.6667"},
      {"0.0001", '/', "2", "0"},
      {"0.0003", '/', "2", "0.0002"},
      {"0.0005", '/', "2", "0.0002"},
      {"0.0005", '/', "-2", "-0.0002"},
      {"-0.0007", '/', "-2", "0.0004"},    // 0.00035 -> even 0.0004
      {"100", '/', "0.0003", "333333.3333"},
  };
  for (const Case& c : cases) {
    const Currency a = C(c.a), b = C(c.b);
    const Currency result = c.op == '+' ? a + b : c.op == '-' ? a - b : c.op == '*' ? a * b : a / b;
    EXPECT_EQ(result, C(c.expected)) << c.a << " " << c.op << " " << c.b << " gave " << result.ToString().toStdString();
  }
}

TEST(Currency, OverflowAndDivisionByZeroThrow) {
  const Currency max = Currency::FromRaw(kMax), min = Currency::FromRaw(kMin);
  const Currency tick = Currency::FromRaw(1);
  EXPECT_THROW(max + tick, std::overflow_error);
  EXPECT_THROW(min - tick, std::overflow_error);
  EXPECT_THROW(-min, std::overflow_error);
  EXPECT_THROW(max * Currency(2), std::overflow_error);
  EXPECT_THROW(min / Currency(-1), std::overflow_error);
  // The highest amount is 922337203685477.5807; as a whole number it would round up to ...478,
  // past the range.
  EXPECT_THROW(max.Rounded(0), std::overflow_error);
  // The constructor takes whole units, so the largest that fits is kMax / 10000, and one more must
  // throw.
  EXPECT_THROW(Currency(kMax / 10000 + 1), std::overflow_error);
  EXPECT_THROW(Currency::FromDouble(1e15), std::overflow_error);
  // NaN is reported as an overflow as well, not turned into some amount.
  EXPECT_THROW(Currency::FromDouble(std::nan("")), std::overflow_error);
  EXPECT_THROW(Currency(1) / Currency(), std::domain_error);
  EXPECT_THROW(Currency(1) /= Currency::FromRaw(0), std::domain_error);

  // The edges themselves are fine, and a failed operation leaves its operand alone.
  EXPECT_EQ((max - max + min).Raw(), kMin);
  EXPECT_EQ((min / Currency(1)).Raw(), kMin);
  Currency total = max;
  EXPECT_THROW(total += tick, std::overflow_error);
  EXPECT_EQ(total, max);
}

TEST(Currency, FromDoubleRoundsTheDecimalItStandsFor) {
  struct Case {
    double value;
    int64_t raw;
  };
  // Most of these decimals have no exact double, so the stored value lies a little off the tie.
  // The rounding must still treat 0.00015 as exactly 1.5 ten-thousandths and give 2, and 0.00025
  // as 2.5, which also gives 2.
  const Case cases[] = {
      {0.00005, 0}, {0.00015, 2}, {-0.00005, 0}, {-0.00015, -2}, {0.00025, 2}, {0.000051, 1},
      {2.345, 23450}, {0.1, 1000}, {-1.23456, -12346}, {1e-300, 0}, {123456789.0001, 1234567890001},
  };
  for (const Case& c : cases) EXPECT_EQ(Currency::FromDouble(c.value).Raw(), c.raw) << c.value;
  EXPECT_DOUBLE_EQ(Currency::FromRaw(-12345).ToDouble(), -1.2345);
}

TEST(Currency, ParseText) {
  struct Good {
    const char* text;
    int64_t raw;
  };
  // Digits past the fourth decimal are rounded, not refused, and all of them count: 1.00005 is a
  // tie and goes to 10000, while 1.000050001 lies just above it and goes to 10001. The lowest
  // amount must parse although the same digits without the minus sign are out of range.
  const Good good[] = {
      {"-12.34", -123400}, {"12", 120000}, {"0.5", 5000}, {".5", 5000}, {"+3.25000", 32500},
      {" 7 ", 70000}, {"5.", 50000}, {"-0", 0}, {"0003.1", 31000},
      {"1.00005", 10000}, {"1.00015", 10002}, {"1.000050001", 10001}, {"-1.00025", -10002},
      {"922337203685477.5807", kMax}, {"-922337203685477.5808", kMin},
  };
  for (const Good& g : good) {
    const auto c = Currency::Parse(QString::fromLatin1(g.text));
    // Stops here when there is no value, since the next line dereferences the optional.
    ASSERT_TRUE(c.has_value()) << g.text;
    EXPECT_EQ(c->Raw(), g.raw) << g.text;
  }
  // Grouping, decimal commas, exponents and hex are refused rather than read in part. Parse
  // answers a number out of range with an empty optional too, not with an exception.
  const char* bad[] = {"", "  ", "-", ".", "+-1", "1,5", "1.000,00", "1 000", "1.2.3", "12a",
                       "1e5", "0x10", "922337203685477.5808", "99999999999999999999999"};
  for (const char* b : bad) EXPECT_FALSE(Currency::Parse(QString::fromLatin1(b)).has_value()) << "\"" << b << "\"";
  EXPECT_THROW(Currency::FromString(u"12,50"), std::invalid_argument);
}

TEST(Currency, FormatAndRoundedGoHalfAwayFromZero) {
  struct Case {
    const char* value;
    int decimals;
    const char* text;
  };
  // Here 2.5 becomes 3 and -2.5 becomes -3, where the rule of the arithmetic would give 2 and -2.
  // A negative value that rounds to zero loses its sign: -0.0049 to two decimals is 0.00.
  const Case cases[] = {
      {"2.345", 2, "2.35"}, {"-2.345", 2, "-2.35"}, {"0.005", 2, "0.01"}, {"-0.005", 2, "-0.01"},
      {"-0.0049", 2, "0.00"}, {"2.5", 0, "3"}, {"-2.5", 0, "-3"}, {"1234567.8", 2, "1234567.80"},
      {"0.0005", 3, "0.001"}, {"-0.1234", 4, "-0.1234"}, {"0.05", 1, "0.1"}, {"0", 3, "0.000"},
  };
  for (const Case& c : cases) {
    const Currency v = C(c.value);
    EXPECT_EQ(v.Format(c.decimals), QString(c.text)) << c.value << " to " << c.decimals;
    EXPECT_EQ(v.Rounded(c.decimals), C(c.text)) << c.value << " to " << c.decimals;
  }
  // Format can write a number that no longer fits the type, so it succeeds here where Rounded(0)
  // of the same amount throws.
  EXPECT_EQ(Currency::FromRaw(kMax).Format(0), "922337203685478");
  EXPECT_EQ(Currency::FromRaw(kMin).Format(2), "-922337203685477.58");
  // Four decimals are all the type holds; asking for a fifth is refused instead of padded.
  EXPECT_THROW(Currency(1).Format(5), std::invalid_argument);
}

TEST(Currency, ToStringIsShortestExactText) {
  EXPECT_EQ(C("12.34").ToString(), "12.34");
  EXPECT_EQ(C("-0.5").ToString(), "-0.5");
  EXPECT_EQ(Currency(7).ToString(), "7");
  EXPECT_EQ(Currency().ToString(), "0");
  EXPECT_EQ(Currency::FromRaw(-1).ToString(), "-0.0001");
  EXPECT_EQ(Currency::FromRaw(kMin).ToString(), "-922337203685477.5808");
}

TEST(Currency, VariantsOfTheStoreDatabase) {
  EXPECT_EQ(Currency::FromVariant(QVariant(QString("12.3400"))).Raw(), 123400);
  EXPECT_EQ(Currency::FromVariant(QVariant(QString("-0.5000"))).Raw(), -5000);
  EXPECT_EQ(Currency::FromVariant(QVariant(QByteArray("3.1000"))).Raw(), 31000);
  EXPECT_EQ(Currency::FromVariant(QVariant(qlonglong(-42))).Raw(), -420000);
  EXPECT_EQ(Currency::FromVariant(QVariant(7)).Raw(), 70000);
  EXPECT_EQ(Currency::FromVariant(QVariant(2.345)).Raw(), 23450);
  EXPECT_EQ(Currency::FromVariant(QVariant(QMetaType::fromType<QString>())).Raw(), 0);  // NULL column
  EXPECT_EQ(Currency::FromVariant(QVariant()).Raw(), 0);
  EXPECT_THROW(Currency::FromVariant(QVariant(QString("abc"))), std::invalid_argument);
  // An integer variant counts whole units, not raw ones, so kMax would have to be multiplied by
  // 10000 and does not fit.
  EXPECT_THROW(Currency::FromVariant(QVariant(qulonglong(kMax))), std::overflow_error);

  // The variant carries text with four decimals, trailing zeros included, unlike ToString.
  EXPECT_EQ(C("12.34").ToVariant(), QVariant(QString("12.3400")));
  EXPECT_EQ(C("-0.5").ToVariant(), QVariant(QString("-0.5000")));
  // The extremes have 19 digits, more than a double can hold, so a detour through floating point
  // would show up here.
  for (int64_t raw : {kMin, kMax, int64_t(0), int64_t(-1)})
    EXPECT_EQ(Currency::FromVariant(Currency::FromRaw(raw).ToVariant()).Raw(), raw);
}

}  // namespace
