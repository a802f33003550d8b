#pragma once
// Request bodies of the loyalty services, written member by member in the order each service reads them.

#include <QtCore/QByteArray>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>

namespace jsonbody {

// A JSON string with JSON's escaping.
inline QByteArray Text(const QString& text) {
  const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
  return array.mid(1, array.size() - 2);
}

// An object whose members keep the order given; values are ready JSON.
inline QByteArray Object(const QList<QPair<const char*, QByteArray>>& members) {
  QByteArray out = "{";
  for (qsizetype i = 0; i < members.size(); ++i) {
    if (i > 0) out += ',';
    out += '"';
    out += members[i].first;
    out += "\":";
    out += members[i].second;
  }
  return out + '}';
}

}  // namespace jsonbody
