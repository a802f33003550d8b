#pragma once
// Reading XML and JSON that came from outside (a service's reply, a peer's message) within bounds: a text
// nested too deeply, holding too many elements or too large is refused with a clear reason before it can
// exhaust the stack or the memory. The XML reader builds its element tree without recursion.

#include <QtCore/QByteArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QList>
#include <QtCore/QString>

namespace platform {

struct ReadLimits {
  qsizetype MaxBytes = 16 * 1024 * 1024;  // bytes of JSON, characters of XML
  int MaxDepth = 64;                      // nesting of elements, arrays and objects
  qsizetype MaxItems = 100000;            // XML elements; JSON values in arrays and objects
};

// For a service's long lists (an item list, a shop's products): as large as any reply, many more values.
inline ReadLimits LongListLimits() { return {16 * 1024 * 1024, 64, 2000000}; }

// "the reply is larger than 16 MB": the reason a text of more than `max` bytes is refused.
QString SizeLimitText(qint64 max, const QString& what = "the reply");

// The reason a text passes the limits ("the reply nests deeper than 64 levels"), or empty when it keeps
// within them. `what` names the text in the reason ("the reply").
QString JsonLimitPassed(const QByteArray& json, const ReadLimits& limits = {}, const QString& what = "the reply");

// The document of a JSON text within the limits; a null document when the text passes a limit or is no
// JSON, with the reason in `error` (when given).
QJsonDocument ReadJson(const QByteArray& json, QString* error = nullptr, const ReadLimits& limits = {});
// The same for a text: one past the size limit is refused before it is converted at all.
QJsonDocument ReadJson(const QString& json, QString* error = nullptr, const ReadLimits& limits = {});

// One element of an XML document: its name, the text directly inside it and its child elements.
struct XmlElement {
  QString Name;
  QString Text;
  QList<XmlElement> Children;
  bool IsLeaf() const { return Children.isEmpty(); }
  // The first child of that name, nullptr when there is none.
  const XmlElement* Child(const QString& name) const;
  // The text of the element and of all it holds, in document order.
  QString AllText() const;
};

// The document element of an XML text; throws Exception with the reader's error or the limit the text
// passes ("the reply holds more than 100000 elements").
XmlElement ReadXmlTree(const QString& xml, const ReadLimits& limits = {}, const QString& what = "the reply");
// The same for bytes as they came (their encoding as the document declares it), limited in bytes.
XmlElement ReadXmlTree(const QByteArray& xml, const ReadLimits& limits = {}, const QString& what = "the reply");

}  // namespace platform
