#include "pos/fiscal/JsonText.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QRegularExpression>

QString EscapeJsonText(const QString& pText) {
  QString out;
  out.reserve(pText.size() + 8);
  for (const QChar c : pText) {
    switch (c.unicode()) {
      case '\b': out += QLatin1String("\\b"); break;
      case '\t': out += QLatin1String("\\t"); break;
      case '\n': out += QLatin1String("\\n"); break;
      case '\f': out += QLatin1String("\\f"); break;
      case '\r': out += QLatin1String("\\r"); break;
      case '"': out += QLatin1String("\\\""); break;
      case '/': out += QLatin1String("\\/"); break;
      case '\\': out += QLatin1String("\\\\"); break;
      default:
        if (c.unicode() < 32 || c.unicode() > 126)
          out += QLatin1String("\\u") + QString::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
        else
          out += c;
    }
  }
  return out;
}

bool IsJsonLiteral(const QString& pText) {
  if (pText == QLatin1String("null")) return true;
  static const QRegularExpression number(QStringLiteral("^-?(0|[1-9][0-9]*)(\\.[0-9]+)?([eE][+-]?[0-9]+)?$"));
  if (number.match(pText).hasMatch()) return true;
  if (pText.size() < 2 || !pText.startsWith('"') || !pText.endsWith('"')) return false;
  // JSON allows no control character inside a string; Qt's parser would let one through.
  for (const QChar c : pText)
    if (c.unicode() < 32) return false;
  // A quoted string: it must parse as one JSON string and nothing else (no `"a","b"` that closes and
  // opens again).
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(QByteArray("[") + pText.toUtf8() + "]", &error);
  return error.error == QJsonParseError::NoError && doc.array().size() == 1 && doc.array().at(0).isString();
}

TJsonTextWriter::TJsonTextWriter() {
  fLines << QStringLiteral("{");
  fOpen << '}';
  fHasMember << false;
}

QString TJsonTextWriter::Indent() const { return QString(2 * (fOpen.size()), ' '); }

void TJsonTextWriter::Member(const QString& pKey, const QString& pJson) {
  if (fHasMember.last()) fLines.last() += ',';
  fHasMember.last() = true;
  fLines << Indent() + '"' + pKey + QStringLiteral("\": ") + pJson;
}

void TJsonTextWriter::Quoted(const QString& pKey, const QString& pValue) {
  Member(pKey, '"' + EscapeJsonText(pValue) + '"');
}

void TJsonTextWriter::Raw(const QString& pKey, const QString& pValue) {
  if (!IsJsonLiteral(pValue)) {
    if (fError.isEmpty())
      fError = QStringLiteral("The value of \"%1\" is not a number, null or quoted text: %2").arg(pKey, pValue);
    Member(pKey, QStringLiteral("null"));
    return;
  }
  Member(pKey, pValue);
}

void TJsonTextWriter::Null(const QString& pKey) { Member(pKey, QStringLiteral("null")); }

void TJsonTextWriter::Open(const QString& pHead, QChar pClose) {
  fLines << pHead;
  fOpen << pClose;
  fHasMember << false;
}

void TJsonTextWriter::BeginArray(const QString& pKey) {
  if (fHasMember.last()) fLines.last() += ',';
  fHasMember.last() = true;
  Open(Indent() + '"' + pKey + QStringLiteral("\": ["), ']');
}

void TJsonTextWriter::BeginObject() {
  if (fHasMember.last()) fLines.last() += ',';
  fHasMember.last() = true;
  Open(Indent() + '{', '}');
}

void TJsonTextWriter::BeginObject(const QString& pKey) {
  if (fHasMember.last()) fLines.last() += ',';
  fHasMember.last() = true;
  Open(Indent() + '"' + pKey + QStringLiteral("\": {"), '}');
}

void TJsonTextWriter::EndArray() {
  if (fOpen.size() < 2 || fOpen.last() != ']') return;
  fOpen.removeLast();
  fHasMember.removeLast();
  fLines << Indent() + ']';
}

void TJsonTextWriter::EndObject() {
  if (fOpen.size() < 2 || fOpen.last() != '}') return;
  fOpen.removeLast();
  fHasMember.removeLast();
  fLines << Indent() + '}';
}

QString TJsonTextWriter::Text() const {
  QStringList lines = fLines;
  // Whatever a builder left open is closed, so the text is always one document.
  for (qsizetype level = fOpen.size() - 1; level >= 0; --level)
    lines << QString(2 * level, ' ') + fOpen.at(level);
  return lines.join('\n') + '\n';
}

QString TJsonTextWriter::Line() const {
  // Every line starts with its indent and holds no line break of its own (values are escaped).
  QString out;
  for (const QString& line : Text().split('\n', Qt::SkipEmptyParts)) out += line.trimmed();
  return out;
}
