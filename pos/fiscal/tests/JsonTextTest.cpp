// Quoted values escaped for a JSON document, raw values checked to be JSON literals, and the writer's
// documents read back by a JSON parser.
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <gtest/gtest.h>

#include "pos/fiscal/JsonText.h"

namespace {

// Compares the JSON text helpers with fixed strings and then with what Qt's own JSON parser makes
// of their output. Escaping is tested twice, against literal expectations and by a round trip
// through QJsonDocument. The check for raw values has a table of its own, and the last two tests
// build whole documents with TJsonTextWriter, one of good values and one of refused ones. The
// tests share no state.
TEST(JsonTextTest, EscapesTheShortFormsSlashesAndEveryCharacterOutsidePrintableAscii) {
  const struct {
    QString in;
    const char* out;
  } cases[] = {
      {"plain text 1-2_3", "plain text 1-2_3"},
      {"\b\t\n\f\r", "\\b\\t\\n\\f\\r"},
      {"say \"hi\"", "say \\\"hi\\\""},
      {"a/b\\c", "a\\/b\\\\c"},
      {QString(QChar(0x01)) + QChar(0x1F), "\\u0001\\u001F"},
      {QString(QChar(0x7F)), "\\u007F"},  // DEL is above 126
      {QString::fromUtf8("caf\u00e9"), "caf\\u00E9"},
      {QString::fromUtf8("\u20ac 5"), "\\u20AC 5"},
      {QString::fromUtf8("\U0001F600"), "\\uD83D\\uDE00"},  // above U+FFFF: its two UTF-16 halves
      {"~ and space", "~ and space"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(EscapeJsonText(c.in), c.out) << c.in.toStdString();
}

TEST(JsonTextTest, EveryEscapedTextReadsBackAsItselfThroughAJsonParser) {
  QString all;
  for (char16_t u = 0; u < 0x180; ++u) all += QChar(u);
  const QString texts[] = {all, QString::fromUtf8("Mwila's \"Bakery\" / Lusaka \\ \u00e9\u00e8 \U0001F35E\r\nline 2"),
                           QString(QChar(0)) + QChar(1)};
  for (const QString& text : texts) {
    // The quoted text is wrapped in a one-element array because QJsonDocument takes an array or an
    // object at the top level, not a bare string.
    const QByteArray json = "[\"" + EscapeJsonText(text).toUtf8() + "\"]";
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    EXPECT_EQ(doc.array().at(0).toString(), text);
    // Nothing outside printable ASCII is left in the document.
    for (const char c : json) EXPECT_TRUE(c >= 32 && c <= 126) << int(c);
  }
}

// The accepted numbers follow JSON's grammar, not a locale's or C's: a decimal comma, a leading
// zero, a leading plus or a blank on either side is enough to refuse one.
TEST(JsonTextTest, RawValuesMustBeOneNumberNullOrQuotedText) {
  const struct {
    const char* value;
    bool literal;
  } cases[] = {
      {"0", true},         {"16.00", true},      {"-2", true},          {"1.5e3", true},
      {"null", true},      {"\"\"", true},       {"\"a \\\"b\\\"\"", true},
      {"", false},         {"16,00", false},     {"01", false},         {".5", false},
      {"+1", false},       {" 1", false},        {"1 ", false},         {"NULL", false},
      {"true", false},     {"abc", false},       {"\"open", false},     {"\"a\",\"b\"", false},
      {"\"a\" \"b\"", false}, {"1, \"x\": 2", false}, {"{}", false},    {"[1]", false},
      {"\"line\nbreak\"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsJsonLiteral(c.value), c.literal) << "[" << c.value << "]";
}

TEST(JsonTextTest, TheWriterKeepsKeyOrderAndNestsListsOfObjects) {
  TJsonTextWriter doc;
  doc.Quoted("name", "a \"b\"");
  doc.Raw("qty", "2.50");
  doc.Null("none");
  doc.BeginArray("lines");
  for (int i = 1; i <= 2; ++i) {
    doc.BeginObject();
    doc.Raw("seq", QString::number(i));
    doc.Quoted("cd", "X/" + QString::number(i));
    doc.EndObject();
  }
  doc.EndArray();
  doc.Quoted("last", "");
  EXPECT_TRUE(doc.Error().isEmpty());
  EXPECT_EQ(doc.Text(),
            "{\n"
            "  \"name\": \"a \\\"b\\\"\",\n"
            "  \"qty\": 2.50,\n"
            "  \"none\": null,\n"
            "  \"lines\": [\n"
            "    {\n"
            "      \"seq\": 1,\n"
            "      \"cd\": \"X\\/1\"\n"
            "    },\n"
            "    {\n"
            "      \"seq\": 2,\n"
            "      \"cd\": \"X\\/2\"\n"
            "    }\n"
            "  ],\n"
            "  \"last\": \"\"\n"
            "}\n");
  // The parser turns the escaped slash back, so "X\/2" reads as "X/2".
  const QJsonObject read = QJsonDocument::fromJson(doc.Text().toUtf8()).object();
  // Only the top-level keys count: name, qty, none, lines and last.
  EXPECT_EQ(read.keys().size(), 5);
  EXPECT_EQ(read["lines"].toArray().at(1).toObject()["cd"].toString(), "X/2");
}

TEST(JsonTextTest, ARawValueThatIsNoLiteralFailsTheDocumentAndCannotChangeItsShape) {
  TJsonTextWriter doc;
  doc.Raw("qty", "1, \"admin\": true");
  doc.Raw("prc", "also bad");
  // The first refused value stays as the error; the later one for "prc" does not replace it.
  EXPECT_EQ(doc.Error(), "The value of \"qty\" is not a number, null or quoted text: 1, \"admin\": true");
  // Even read as it stands, the text holds only the two keys.
  const QJsonObject read = QJsonDocument::fromJson(doc.Text().toUtf8()).object();
  // QJsonObject lists its keys sorted, so prc comes before qty although qty was written first.
  // Copied in unchanged, the first value would have added a third key, admin.
  EXPECT_EQ(read.keys(), (QStringList{"prc", "qty"}));
}

}  // namespace
