#pragma once
// Seeded mutations of a valid input for the readers' robustness tests: the same seed gives the same
// inputs on every run, so a failure can be replayed.

#include <QtCore/QByteArray>
#include <random>

namespace testsupport {

class Mutator {
public:
  explicit Mutator(unsigned seed) : fRandom(seed) {}

  // One to four edits of `input`: bits flipped, bytes replaced by ones readers treat specially, ranges
  // cut, repeated or cut short, random bytes put in.
  QByteArray Mutate(QByteArray input);

  int Below(int n) { return n <= 0 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(fRandom); }

private:
  std::mt19937 fRandom;
};

}  // namespace testsupport
