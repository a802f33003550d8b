/*
 * Turns a text into key symbols padded with random filler, and back. The key serves as a ring:
 * each byte becomes two symbols looked up by position, and the ring turns one place after each
 * symbol. Reading drops whatever is not in the key and repeats the same turns, so both directions
 * must rotate in step.
 */
#include "shared/uEncrypt.h"

#include <QtCore/QRandomGenerator>
#include <algorithm>

#include "shared/InstallationSecrets.h"

namespace {

constexpr int kKeyLength = 16;

bool KeyUsable(const QString& key, const QString& symbols) {
  if (key.size() < kKeyLength) return false;
  for (qsizetype i = 0; i < key.size(); ++i) {
    if (!symbols.contains(key[i])) return false;
    // A repeat would make a symbol's place in the ring ambiguous when the text is read back.
    if (key.indexOf(key[i], i + 1) >= 0) return false;
  }
  return true;
}

// The last character moves to the front.
void Rotate(QString& ring) {
  if (ring.size() > 1) ring = ring.right(1) + ring.left(ring.size() - 1);
}

// 0 .. n-1, and 0 for n <= 0.
int Random(int n) { return n <= 0 ? 0 : int(QRandomGenerator::global()->bounded(n)); }

}  // namespace

QString RandomDraw(QString source, int n) {
  QString result;
  // Stops early once the source runs out: n = 5 from "ab" gives two characters.
  for (int i = 0; i < n && !source.isEmpty(); ++i) {
    const int at = Random(int(source.size()));
    result += source[at];
    source.remove(at, 1);
  }
  return result;
}

QString ScrambleText(const QString& text, const QString& key, int lower, int upper) {
  if (upper < lower) std::swap(lower, upper);
  lower = std::max(lower, 0);
  upper = std::min(upper, 100);
  const QString symbols = InstallationSecrets().Symbols;
  if (!KeyUsable(key, symbols)) return {};

  QString filler;
  for (const QChar c : symbols)
    if (!key.contains(c)) filler += c;
  QString ring = key;
  QString code;
  for (const char byte : text.toUtf8()) {
    const int c = static_cast<unsigned char>(byte);
    // Low half first, then the high half on the turned ring. 'A' (65) as the first byte asks for
    // positions 1 and 4; after one turn position 4 holds key[3], so the pair is key[1], key[3].
    code += ring[c % 16];
    Rotate(ring);
    code += ring[c / 16];
    Rotate(ring);
  }
  // With bounds 2 and 5 the opening run asks for 3 to 5 characters and each later run for 2 to 4.
  QString result = RandomDraw(filler, lower + 1 + Random(upper - lower));
  for (const QChar c : code) {
    result += c;
    result += RandomDraw(filler, lower + Random(upper - lower));
  }
  return result;
}

QString UnscrambleText(const QString& code, const QString& key) {
  if (!KeyUsable(key, InstallationSecrets().Symbols)) return UnscrambleFailure();
  QString kept;
  for (const QChar c : code)
    if (key.contains(c)) kept += c;
  // Each byte gives two key symbols, so an odd count cannot be a whole code.
  if (kept.size() % 2 != 0) return UnscrambleFailure();
  QString ring = key;
  QByteArray bytes;
  for (qsizetype p = 0; p < kept.size(); p += 2) {
    const qsizetype i = ring.indexOf(kept[p]);
    Rotate(ring);
    const qsizetype j = ring.indexOf(kept[p + 1]);
    // Only the first 16 ring positions carry a half; a longer key's tail is not part of the code.
    if (i < 0 || j < 0 || i > 15 || j > 15) return UnscrambleFailure();
    bytes += char(i + 16 * j);
    Rotate(ring);
  }
  return QString::fromUtf8(bytes);
}

QString GeneralScrambleKey() { return InstallationSecrets().GeneralKey; }
QString UserKeyScrambleKey() { return InstallationSecrets().UserKeyKey; }
