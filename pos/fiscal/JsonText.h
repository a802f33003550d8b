#pragma once
// JSON documents written as text, key by key in the order a peer reads them: the escaping of quoted values
// and a writer that refuses a "raw" value which is not a JSON literal, so that no caller's text can change
// the shape of a document.

#include <QtCore/QString>
#include <QtCore/QStringList>

// `pText` as the contents of a JSON string (without the quotes): the short escapes, "\/" for "/", and
// "\uXXXX" (upper-case hexadecimal, UTF-16 units) for every other character below 32 or above 126.
QString EscapeJsonText(const QString& pText);

// True when `pText` is exactly one JSON number, null or one quoted JSON string, nothing around it.
bool IsJsonLiteral(const QString& pText);

// Writes one document, one member a line. Keys are the program's own and are written as they stand.
class TJsonTextWriter {
public:
  TJsonTextWriter();

  void Quoted(const QString& pKey, const QString& pValue);
  // A value the caller formatted itself; it must be a JSON literal, else the document fails (Error).
  void Raw(const QString& pKey, const QString& pValue);
  void Null(const QString& pKey);
  // An array of objects under `pKey`; each element is opened with BeginObject and closed with EndObject.
  void BeginArray(const QString& pKey);
  void EndArray();
  void BeginObject();
  // An object under `pKey`, closed with EndObject.
  void BeginObject(const QString& pKey);
  void EndObject();

  // The first refused value, empty while the document is sound.
  QString Error() const { return fError; }
  // The document, closed; lines end in "\n".
  QString Text() const;
  // The same document on one line, for peers that read one line per message.
  QString Line() const;

private:
  void Member(const QString& pKey, const QString& pJson);
  void Open(const QString& pHead, QChar pClose);
  QString Indent() const;

  QStringList fLines;
  QList<QChar> fOpen;      // the closing bracket of each open object or array
  QList<bool> fHasMember;  // per open level: a member written already (the next needs a comma)
  QString fError;
};
