#pragma once
// Types and helpers shared with the cloud link. The Windows program kept a second copy of the e-mail check
// and of the program-file version text here; this build has one of each, defined in GlobalFunctionsU.cpp
// and declared again below, so code of the cloud link needs only this header.

#include <QtCore/QString>

// True when the text is no usable e-mail address.
bool IsInvalidEmail(const QString& text);
// The version of a program file of this suite as "major.minor.release.build"; empty when it has none.
QString FileVersionText(const QString& fileName);

// A new GUID in its braced upper-case form, scrambled with the installation's user-key key (lower 0,
// upper 5).
QString NewScrambledGuid();
