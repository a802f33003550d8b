#pragma once
// Dotted versions ("3.4.84.0") compared part by part as numbers: "3.4.9.0" < "3.4.10.0", "3.0.0.02" ==
// "3.0.0.2". A missing part counts as 0; a part that is not a number counts as 0.

#include <QtCore/QString>

// <0, 0 or >0 as a is below, equal to or above b.
int CompareVersions(const QString& a, const QString& b);
