#pragma once
// The keyed scrambler of stored secrets (cloud account and server passwords, integration credentials, the
// settings editor's stored passwords, the scrambled user key). Obfuscation, not encryption: every text
// becomes key symbols mixed with random filler. The symbol set and the keys are settings of the
// installation (InstallationSecrets.h). Texts are taken as UTF-8 bytes, so ASCII text scrambles exactly as
// one character per code.

#include <QtCore/QString>

// The result of UnscrambleText that means "could not be read": one character of code 1.
inline QString UnscrambleFailure() { return QString(QChar(1)); }

// n characters drawn at random from `source` without replacement, in the order drawn.
QString RandomDraw(QString source, int n);

// The scrambled text; empty when the key is unusable (shorter than 16, a repeated character, or a
// character outside the symbol set).
QString ScrambleText(const QString& text, const QString& key, int lower, int upper);
// The text that was scrambled, or UnscrambleFailure().
QString UnscrambleText(const QString& code, const QString& key);

// The installation's two keys.
QString GeneralScrambleKey();
QString UserKeyScrambleKey();
