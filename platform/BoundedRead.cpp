/*
 * Reads JSON and XML under the same set of limits, each in its own way. JSON bytes are scanned
 * once for size, depth and item count, and only a text that passes goes to Qt's parser. XML is
 * checked while it is being read, and its tree is built on an explicit stack. JSON failures come
 * back as a null document and a reason, XML failures as an Exception.
 */
#include "platform/BoundedRead.h"

#include <QtCore/QXmlStreamReader>
#include <utility>
#include <vector>

#include "platform/Exception.h"

namespace platform {

namespace {

QString DepthText(const QString& what, int max) { return QStringLiteral("%1 nests deeper than %2 levels").arg(what).arg(max); }

}  // namespace

QString SizeLimitText(qint64 max, const QString& what) {
  // Only whole megabytes are shown as MB: 16777216 gives "16 MB", while 1572864 (1.5 MB) is given
  // in bytes.
  if (max >= 1024 * 1024 && max % (1024 * 1024) == 0)
    return QStringLiteral("%1 is larger than %2 MB").arg(what).arg(max / (1024 * 1024));
  return QStringLiteral("%1 is larger than %2 bytes").arg(what).arg(max);
}

QString JsonLimitPassed(const QByteArray& json, const ReadLimits& limits, const QString& what) {
  if (json.size() > limits.MaxBytes) return SizeLimitText(limits.MaxBytes, what);
  int depth = 0;
  qsizetype items = 0;
  bool inString = false, escaped = false;
  for (const char c : json) {
    // Brackets and commas inside a string are not structure. The escape flag covers exactly one
    // character, so in "\\" the second backslash clears it and the last quote ends the string.
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
      continue;
    }
    switch (c) {
      case '"':
        inString = true;
        break;
      case '[':
      case '{':
        if (++depth > limits.MaxDepth) return DepthText(what, limits.MaxDepth);
        [[fallthrough]];
      case ',':
        // An opening bracket stands for its first value and each comma for one more: [1,2,3]
        // counts 3, and {"a":[1,2]} also counts 3. An empty array still counts 1.
        if (++items > limits.MaxItems) return QStringLiteral("%1 holds more than %2 values").arg(what).arg(limits.MaxItems);
        break;
      case ']':
      case '}':
        // Unbalanced brackets are not reported here; the parser refuses them afterwards.
        --depth;
        break;
      default:
        break;
    }
  }
  return QString();
}

QJsonDocument ReadJson(const QByteArray& json, QString* error, const ReadLimits& limits) {
  const QString passed = JsonLimitPassed(json, limits);
  if (!passed.isEmpty()) {
    if (error) *error = passed;
    return QJsonDocument();
  }
  QJsonParseError parse;
  QJsonDocument doc = QJsonDocument::fromJson(json, &parse);
  // On success the error is set to an empty string, so a reason left from an earlier call does not
  // linger.
  if (error) *error = parse.error == QJsonParseError::NoError ? QString() : parse.errorString();
  return doc;
}

QJsonDocument ReadJson(const QString& json, QString* error, const ReadLimits& limits) {
  // Each character is at least one byte of UTF-8.
  if (json.size() > limits.MaxBytes) {
    if (error) *error = SizeLimitText(limits.MaxBytes);
    return QJsonDocument();
  }
  // The byte overload checks the size again, since UTF-8 can be longer than the text: 10 million
  // "é" pass the check above but become 20 million bytes, over the default limit.
  return ReadJson(json.toUtf8(), error, limits);
}

// The result points into Children, so it holds only as long as that list is neither changed nor
// destroyed.
const XmlElement* XmlElement::Child(const QString& name) const {
  for (const XmlElement& c : Children)
    if (c.Name == name) return &c;
  return nullptr;
}

QString XmlElement::AllText() const {
  // Walked with a stack of its own: the tree's depth is bounded, but this needs no recursion at all.
  QString text;
  // Each entry pairs an element with the index of its next child to visit.
  std::vector<std::pair<const XmlElement*, qsizetype>> stack{{this, 0}};
  text += Text;
  while (!stack.empty()) {
    auto& [element, next] = stack.back();
    if (next >= element->Children.size()) {
      stack.pop_back();
      continue;
    }
    // The index must move on before emplace_back below, which may reallocate the stack and leave
    // `element` and `next` dangling.
    const XmlElement* child = &element->Children[next++];
    text += child->Text;
    stack.emplace_back(child, 0);
  }
  return text;
}

namespace {

XmlElement ReadTree(QXmlStreamReader& reader, const ReadLimits& limits, const QString& what) {
  // The elements being read, outermost first; each goes into its parent once its end has been read.
  std::vector<XmlElement> open;
  XmlElement root;
  bool found = false;
  qsizetype elements = 0;
  while (!reader.atEnd()) {
    switch (reader.readNext()) {
      case QXmlStreamReader::StartElement:
        // The size of `open` is the current depth, so with a limit of 64 the 65th nested element
        // is refused. raiseError ends the loop through atEnd.
        if (int(open.size()) >= limits.MaxDepth) reader.raiseError(DepthText(what, limits.MaxDepth));
        else if (++elements > limits.MaxItems)
          reader.raiseError(QStringLiteral("%1 holds more than %2 elements").arg(what).arg(limits.MaxItems));
        else open.push_back(XmlElement{reader.name().toString(), {}, {}});
        break;
      case QXmlStreamReader::Characters:
        // The text of one element can arrive in several pieces, around children for instance, so
        // it is appended. Outside the document element there is nothing to add it to.
        if (!open.empty()) open.back().Text += reader.text();
        break;
      case QXmlStreamReader::EndElement: {
        // The reader reports an end tag without a matching start as an error, not as EndElement,
        // so `open` has an entry here.
        XmlElement done = std::move(open.back());
        open.pop_back();
        if (open.empty()) {
          if (!found) root = std::move(done);
          found = true;
        } else {
          open.back().Children.append(std::move(done));
        }
        break;
      }
      default:
        break;
    }
  }
  // Checked before `found`, because a complete first element does not make the text valid:
  // "<a/><b/>" sets root and then fails.
  if (reader.hasError()) throw Exception(reader.errorString());
  if (!found) throw Exception(QStringLiteral("%1 holds no element").arg(what));
  return root;
}

}  // namespace

XmlElement ReadXmlTree(const QString& xml, const ReadLimits& limits, const QString& what) {
  if (xml.size() > limits.MaxBytes) throw Exception(SizeLimitText(limits.MaxBytes, what));
  QXmlStreamReader reader(xml);
  return ReadTree(reader, limits, what);
}

XmlElement ReadXmlTree(const QByteArray& xml, const ReadLimits& limits, const QString& what) {
  if (xml.size() > limits.MaxBytes) throw Exception(SizeLimitText(limits.MaxBytes, what));
  QXmlStreamReader reader(xml);
  return ReadTree(reader, limits, what);
}

}  // namespace platform
