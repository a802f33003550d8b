// Typed numbers: what is a whole number or a decimal number, and what does not fit.
#include <gtest/gtest.h>

#include "platform/Numbers.h"

namespace {

TEST(NumbersTest, WholeNumbers) {
  const struct {
    const char* text;
    std::optional<qint64> asInt64;
    std::optional<int> asInt;
  } cases[] = {
      {"42", 42, 42},
      {"  -7 ", -7, -7},
      {"+3", 3, 3},
      {"2147483647", 2147483647LL, 2147483647},
      {"2147483648", 2147483648LL, std::nullopt},  // past an int, not wrapped round
      {"-2147483649", -2147483649LL, std::nullopt},
      {"4.5", std::nullopt, std::nullopt},
      {"12a", std::nullopt, std::nullopt},
      {"0x10", std::nullopt, std::nullopt},
      {"1 000", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
  };
  // Blanks at either end and a leading plus are accepted, but one stray character refuses the
  // whole text: 12a gives nullopt, not 12.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(platform::WholeNumber<qint64>(c.text), c.asInt64);
    // With no type named, the result is held against the int column, so 2147483648 must give
    // nullopt here although the qint64 call returns it.
    EXPECT_EQ(platform::WholeNumber(c.text), c.asInt);
  }
}

TEST(NumbersTest, DecimalNumbers) {
  const struct {
    const char* text;
    QChar decimal;
    std::optional<double> value;
  } cases[] = {
      {" 2.5 ", '.', 2.5}, {"-0.25", '.', -0.25}, {"3", '.', 3},        {"1,5", ',', 1.5},
      {"1,5", '.', std::nullopt}, {"inf", '.', std::nullopt}, {"nan", '.', std::nullopt},
      {"", '.', std::nullopt},    {"2.5kg", '.', std::nullopt},
  };
  // The decimal sign decides the result: 1,5 is 1.5 with a comma and nullopt with a point. Exact
  // comparison works because the expected values have exact binary forms.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(platform::Number(c.text, c.decimal), c.value);
  }
}

}  // namespace
