/*
 * Pairs Qt's random GUIDs with the scrambler and its user-key key.
 */
#include "shared/TypesU.h"

#include <QtCore/QUuid>

#include "shared/uEncrypt.h"

QString NewScrambledGuid() {
  return ScrambleText(QUuid::createUuid().toString(QUuid::WithBraces).toUpper(), UserKeyScrambleKey(), 0, 5);
}
