#include "platform/IniFile.h"

#include "platform/TextFile.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLocale>
#include <QtCore/QSaveFile>
#include <QtCore/QSet>
#include <optional>
#include <cmath>

namespace platform {

namespace {

bool SameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// A name or value that would not read back as written would corrupt the file.
void CheckWritable(const QString& section, const QString& name, const QString& value) {
  auto hasBreak = [](const QString& s) { return s.contains('\n') || s.contains('\r'); };
  if (section.isEmpty() || hasBreak(section))
    throw IniError("invalid INI section name \"" + section.toStdString() + "\"");
  if (name.isEmpty() || hasBreak(name) || name.contains('=') || name.startsWith(';') || name.startsWith('#') ||
      name.startsWith('['))
    throw IniError("invalid INI value name \"" + name.toStdString() + "\" in [" + section.toStdString() + "]");
  if (hasBreak(value))
    throw IniError("INI value " + name.toStdString() + " in [" + section.toStdString() + "] has a line break");
}

// Delphi's StrToIntDef: decimal with an optional sign, or hexadecimal after "$" or "0x" (which may fill all
// 32 bits, so "$FFFFFFFF" is -1).
std::optional<int> ParseInteger(const QString& text) {
  QStringView s = QStringView(text).trimmed();
  bool negative = false;
  if (!s.isEmpty() && (s.front() == '-' || s.front() == '+')) {
    negative = s.front() == '-';
    s = s.mid(1);
  }
  int base = 10;
  if (s.startsWith('$')) {
    base = 16;
    s = s.mid(1);
  } else if (s.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
    base = 16;
    s = s.mid(2);
  }
  if (s.isEmpty()) return std::nullopt;
  qint64 value = 0;
  for (QChar c : s) {
    const int digit = c.isDigit() && c.unicode() < 128 ? c.unicode() - '0'
                      : base == 16 && c.toLower() >= 'a' && c.toLower() <= 'f' ? c.toLower().unicode() - 'a' + 10
                                                                               : -1;
    if (digit < 0 || digit >= base) return std::nullopt;
    value = value * base + digit;
    if (value > 0xFFFFFFFFLL) return std::nullopt;
  }
  if (base == 10) {
    if (negative ? value > 2147483648LL : value > 2147483647LL) return std::nullopt;
    return static_cast<int>(negative ? -value : value);
  }
  const auto bits = static_cast<quint32>(value);
  return negative ? static_cast<int>(0u - bits) : static_cast<int>(bits);
}

}  // namespace

IniFile::IniFile(QString fileName) : fFileName(std::move(fileName)) { Reload(); }

void IniFile::Reload() {
  QByteArray bytes;
  if (!fFileName.isEmpty()) {
    QFile file(fFileName);
    if (file.open(QIODevice::ReadOnly)) bytes = file.readAll();
  }
  Load(bytes);
}

bool IniFile::ReloadIfChanged() {
  QByteArray bytes;
  if (!fFileName.isEmpty()) {
    QFile file(fFileName);
    if (file.open(QIODevice::ReadOnly)) bytes = file.readAll();
  }
  if (fLoaded && bytes == fBytes) return false;
  Load(bytes);
  return true;
}

void IniFile::Load(const QByteArray& bytes) {
  fLines.clear();
  fEncoding = TextEncoding::Utf8;
  fBytes = bytes;
  fLoaded = true;
  if (bytes.isEmpty()) return;
  // Notepad's "Unicode" files are UTF-16; they are written back as they came.
  DecodedText decoded = DecodeText(bytes);
  fEncoding = decoded.Encoding;
  // NUL characters are damage, not settings; written back they would make the file look like UTF-16.
  decoded.Text.remove(QChar(0));
  Parse(decoded.Text);
}

void IniFile::Parse(const QString& text) {
  // CR LF, LF and a lone CR each end a line.
  QStringList raw;
  qsizetype start = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] != u'\r' && text[i] != u'\n') continue;
    raw << text.mid(start, i - start);
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) raw << text.mid(start);
  bool inSection = false;
  for (const QString& lineText : raw) {
    Line line;
    line.text = lineText;
    const QString t = lineText.trimmed();
    if (t.isEmpty() || t.startsWith(';') || t.startsWith('#')) {
      // comment or blank: kept as it is
    } else if (t.startsWith('[')) {
      const qsizetype close = t.lastIndexOf(']');
      if (close > 0) {
        line.kind = Line::Section;
        line.name = t.mid(1, close - 1).trimmed();
        inSection = true;
      }
    } else if (inSection) {
      const qsizetype eq = t.indexOf('=');
      if (eq > 0) {
        line.kind = Line::Value;
        line.name = t.left(eq).trimmed();
        line.value = t.mid(eq + 1).trimmed();
      }
    }
    fLines.push_back(std::move(line));
  }
}

QString IniFile::Text() const {
  QString out;
  for (const Line& line : fLines) {
    out += line.text;
    out += '\n';
  }
  return out;
}

void IniFile::Save() {
  if (fFileName.isEmpty()) return;  // an INI kept in memory only
  const QString folder = QFileInfo(fFileName).absolutePath();
  if (!QDir().mkpath(folder)) throw IniError("cannot create folder " + folder.toStdString());
  const bool made = !QFileInfo::exists(fFileName);
  QSaveFile file(fFileName);
  if (!file.open(QIODevice::WriteOnly))
    throw IniError("cannot write " + fFileName.toStdString() + ": " + file.errorString().toStdString());
  // Settings files hold passwords and tokens: a new one is its owner's alone; an existing one keeps its
  // mode (the save keeps it).
  if (made) file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  const QByteArray bytes = EncodeText(Text(), fEncoding);
  if (file.write(bytes) != bytes.size() || !file.commit())
    throw IniError("cannot write " + fFileName.toStdString() + ": " + file.errorString().toStdString());
}

// What we hold must match the disk: a change that could not be saved is taken back.
void IniFile::SaveOrRestore(const QList<Line>& before) {
  try {
    Save();
  } catch (...) {
    fLines = before;
    throw;
  }
}

int IniFile::FindSection(const QString& section) const {
  const QString wanted = section.trimmed();
  for (int i = 0; i < fLines.size(); ++i)
    if (fLines[i].kind == Line::Section && SameName(fLines[i].name, wanted)) return i;
  return -1;
}

int IniFile::SectionEnd(int sectionLine) const {
  int i = sectionLine + 1;
  while (i < fLines.size() && fLines[i].kind != Line::Section) ++i;
  return i;
}

int IniFile::FindValue(int sectionLine, const QString& name) const {
  const QString wanted = name.trimmed();
  const int end = SectionEnd(sectionLine);
  for (int i = sectionLine + 1; i < end; ++i)
    if (fLines[i].kind == Line::Value && SameName(fLines[i].name, wanted)) return i;
  return -1;
}

QList<int> IniFile::SectionLines(const QString& section) const {
  const QString wanted = section.trimmed();
  QList<int> out;
  for (int i = 0; i < fLines.size(); ++i)
    if (fLines[i].kind == Line::Section && SameName(fLines[i].name, wanted)) out.push_back(i);
  return out;
}

int IniFile::Lookup(const QString& section, const QString& name) const {
  // A section written twice reads as one; the first value of a name wins.
  for (int header : SectionLines(section))
    if (int line = FindValue(header, name); line >= 0) return line;
  return -1;
}

QString IniFile::ReadString(const QString& section, const QString& name, const QString& def) const {
  const int line = Lookup(section, name);
  return line >= 0 ? fLines[line].value : def;
}

int IniFile::ReadInteger(const QString& section, const QString& name, int def) const {
  const int line = Lookup(section, name);
  if (line < 0) return def;
  return ParseInteger(fLines[line].value).value_or(def);
}

bool IniFile::ReadBool(const QString& section, const QString& name, bool def) const {
  const int line = Lookup(section, name);
  if (line < 0) return def;
  const auto value = ParseInteger(fLines[line].value);
  return value ? *value != 0 : def;
}

double IniFile::ReadFloat(const QString& section, const QString& name, double def) const {
  const int line = Lookup(section, name);
  if (line < 0) return def;
  QString text = fLines[line].value;
  bool ok = false;
  double value = QLocale::c().toDouble(text, &ok);
  if (!ok && text.count(',') == 1 && !text.contains('.'))  // written with a decimal comma
    value = QLocale::c().toDouble(text.replace(',', '.'), &ok);
  return ok && std::isfinite(value) ? value : def;
}

void IniFile::WriteString(const QString& section, const QString& name, const QString& value) {
  CheckWritable(section.trimmed(), name.trimmed(), value);
  const QList<Line> before = fLines;
  Put(section, name, value);
  SaveOrRestore(before);
}

void IniFile::WriteStrings(const QList<IniValue>& values) {
  for (const IniValue& v : values) CheckWritable(v.Section.trimmed(), v.Name.trimmed(), v.Value);
  const QList<Line> before = fLines;
  for (const IniValue& v : values) Put(v.Section, v.Name, v.Value);
  SaveOrRestore(before);
}

void IniFile::Put(const QString& section, const QString& name, const QString& value) {
  const QString sec = section.trimmed();
  const QString key = name.trimmed();
  if (const int line = Lookup(sec, key); line >= 0) {
    Line& l = fLines[line];
    l.value = value.trimmed();
    l.text = l.name + '=' + value;
  } else {
    Line added;
    added.kind = Line::Value;
    added.name = key;
    added.value = value.trimmed();
    added.text = key + '=' + value;
    const int header = FindSection(sec);
    if (header < 0) {
      Line head;
      head.kind = Line::Section;
      head.name = sec;
      head.text = '[' + sec + ']';
      fLines.push_back(std::move(head));
      fLines.push_back(std::move(added));
    } else {
      // After the section's last value, so that blank lines and comments before the next section stay there.
      int at = header + 1;
      const int end = SectionEnd(header);
      for (int i = header + 1; i < end; ++i)
        if (fLines[i].kind == Line::Value) at = i + 1;
      fLines.insert(at, std::move(added));
    }
  }
}

void IniFile::WriteInteger(const QString& section, const QString& name, int value) {
  WriteString(section, name, QString::number(value));
}

void IniFile::WriteBool(const QString& section, const QString& name, bool value) {
  WriteString(section, name, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::WriteFloat(const QString& section, const QString& name, double value) {
  WriteString(section, name, QLocale::c().toString(value, 'g', QLocale::FloatingPointShortest));
}

bool IniFile::SectionExists(const QString& section) const { return FindSection(section) >= 0; }

bool IniFile::ValueExists(const QString& section, const QString& name) const { return Lookup(section, name) >= 0; }

QStringList IniFile::ReadSections() const {
  QStringList out;
  QSet<QString> seen;
  for (const Line& line : fLines)
    if (line.kind == Line::Section && !seen.contains(line.name.toCaseFolded())) {
      seen.insert(line.name.toCaseFolded());
      out.push_back(line.name);
    }
  return out;
}

QStringList IniFile::ReadSection(const QString& section) const {
  QStringList out;
  for (const auto& [name, value] : ReadSectionValues(section)) out.push_back(name);
  return out;
}

QList<QPair<QString, QString>> IniFile::ReadSectionValues(const QString& section) const {
  QList<QPair<QString, QString>> out;
  QSet<QString> seen;
  for (int header : SectionLines(section)) {
    const int end = SectionEnd(header);
    for (int i = header + 1; i < end; ++i) {
      const Line& line = fLines[i];
      if (line.kind != Line::Value || seen.contains(line.name.toCaseFolded())) continue;
      seen.insert(line.name.toCaseFolded());
      out.push_back({line.name, line.value});
    }
  }
  return out;
}

void IniFile::EraseSection(const QString& section) {
  const QList<Line> before = fLines;
  bool changed = false;
  for (int header = FindSection(section); header >= 0; header = FindSection(section)) {
    fLines.remove(header, SectionEnd(header) - header);
    changed = true;
  }
  if (changed) SaveOrRestore(before);
}

void IniFile::DeleteKey(const QString& section, const QString& name) {
  const QList<Line> before = fLines;
  bool changed = false;
  for (int line = Lookup(section, name); line >= 0; line = Lookup(section, name)) {
    fLines.removeAt(line);
    changed = true;
  }
  if (changed) SaveOrRestore(before);
}

}  // namespace platform
