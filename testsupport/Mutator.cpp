#include "testsupport/Mutator.h"

namespace testsupport {

QByteArray Mutator::Mutate(QByteArray input) {
  static const char kSpecial[] = {'\0', '\r', '\n', ',', '"', '=', '[', ']', ';', '#', ' ', '\t', '\\', '/', '.',
                                  char(0x7F), char(0x80), char(0xFF), char(0xFE), char(0xEF), char(0xC3)};
  const int edits = 1 + Below(4);
  for (int e = 0; e < edits; ++e) {
    const int size = int(input.size());
    const int at = Below(size + 1);
    switch (Below(7)) {
      case 0:
        if (size > 0) input[at % size] = char(input[at % size] ^ (1 << Below(8)));
        break;
      case 1:
        if (size > 0) input[at % size] = kSpecial[Below(int(sizeof kSpecial))];
        break;
      case 2:
        input.insert(at, kSpecial[Below(int(sizeof kSpecial))]);
        break;
      case 3:
        input.remove(at, 1 + Below(16));
        break;
      case 4: {
        const QByteArray part = input.mid(at, 1 + Below(64));
        input.insert(Below(size + 1), part);
        break;
      }
      case 5:
        input.truncate(at);
        break;
      default: {
        QByteArray noise(1 + Below(8), '\0');
        for (char& c : noise) c = char(Below(256));
        input.insert(at, noise);
        break;
      }
    }
  }
  return input;
}

}  // namespace testsupport
