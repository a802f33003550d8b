#pragma once
// Readable Qt values in GoogleTest failure messages.

#include <QtCore/QString>
#include <QtCore/QVariant>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QVariant& v, std::ostream* os) {
  *os << "QVariant(" << v.typeName() << ", " << v.toString().toStdString() << ")";
}
