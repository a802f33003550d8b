#pragma once
// Windows INI files as the suite's settings files expect them: section and value names compare without
// case, "[General]" is an ordinary section, values are kept exactly as written (no escaping, no quote
// stripping), a missing file reads as empty, and every write goes straight to disk. CR LF, LF and CR all
// end a line; a file is written back in the encoding it was read in (UTF-16 stays UTF-16).

#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <stdexcept>

#include "platform/TextFile.h"

namespace platform {

class IniError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// One value of a write of several at once.
struct IniValue {
  QString Section;
  QString Name;
  QString Value;
};

class IniFile {
public:
  // Loads the file at once; a missing or unreadable file reads as empty.
  explicit IniFile(QString fileName);

  const QString& FileName() const { return fFileName; }

  QString ReadString(const QString& section, const QString& name, const QString& def) const;
  // Decimal text (also "$hex" and "0xhex" as Delphi's StrToIntDef takes them); anything else gives def.
  int ReadInteger(const QString& section, const QString& name, int def) const;
  // "0" is false, any other integer true; a non-numeric or missing value gives def.
  bool ReadBool(const QString& section, const QString& name, bool def) const;
  double ReadFloat(const QString& section, const QString& name, double def) const;

  // Each write saves the whole file at once (atomically); a failed save throws IniError.
  void WriteString(const QString& section, const QString& name, const QString& value);
  void WriteInteger(const QString& section, const QString& name, int value);
  void WriteBool(const QString& section, const QString& name, bool value);  // "1" / "0"
  void WriteFloat(const QString& section, const QString& name, double value);
  // Writes every value and saves the file once: all of them are stored, or (a value that cannot be
  // written, a failed save: IniError) none is.
  void WriteStrings(const QList<IniValue>& values);

  bool SectionExists(const QString& section) const;
  bool ValueExists(const QString& section, const QString& name) const;
  QStringList ReadSections() const;                          // as written, in file order
  QStringList ReadSection(const QString& section) const;     // value names, as written, in file order
  QList<QPair<QString, QString>> ReadSectionValues(const QString& section) const;
  void EraseSection(const QString& section);
  void DeleteKey(const QString& section, const QString& name);

  // Re-reads the file from disk (another program may have changed it).
  void Reload();
  // Re-reads the file, parsing it again only when its bytes differ from those last read; true if they did.
  bool ReloadIfChanged();
  // The text that would be written (used by tests and by callers that keep an INI in memory).
  QString Text() const;

private:
  struct Line {
    enum Kind { Other, Section, Value } kind = Other;
    QString text;   // the raw line for Other and Section
    QString name;   // section name or value name, as written
    QString value;  // value, as written
  };
  int FindSection(const QString& section) const;                       // index of its header line or -1
  int FindValue(int sectionLine, const QString& name) const;           // index of the value line or -1
  int SectionEnd(int sectionLine) const;                               // first line after the section
  QList<int> SectionLines(const QString& section) const;               // every header of that name
  int Lookup(const QString& section, const QString& name) const;       // the value line that reads, or -1
  // Sets the value in memory only.
  void Put(const QString& section, const QString& name, const QString& value);
  void Load(const QByteArray& bytes);
  void Parse(const QString& text);
  void Save();
  void SaveOrRestore(const QList<Line>& before);

  QString fFileName;
  QList<Line> fLines;
  TextEncoding fEncoding = TextEncoding::Utf8;
  QByteArray fBytes;     // the file as last read
  bool fLoaded = false;  // fBytes holds a read
};

}  // namespace platform
