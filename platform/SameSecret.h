#pragma once
// Comparing a password, key or token that someone sent with the one kept, in a time that does not depend on
// where the two first differ: a peer timing the answers learns nothing about the secret.

#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace platform {

inline bool SameSecret(const QByteArray& sent, const QByteArray& kept) {
  unsigned char diff = sent.size() == kept.size() ? 0 : 1;
  const qsizetype n = kept.size();
  for (qsizetype i = 0; i < n; ++i)
    diff |= static_cast<unsigned char>((i < sent.size() ? sent[i] : 0) ^ kept[i]);
  return diff == 0;
}

inline bool SameSecret(const QString& sent, const QString& kept) { return SameSecret(sent.toUtf8(), kept.toUtf8()); }

}  // namespace platform
