#pragma once
// The per-user settings key "CR". On Linux it is one INI file: $XDG_CONFIG_HOME/Quelto/CR.ini, or the file
// named by QUELTO_REGISTRY. One section per registry section; every value is a string as stored ("1"/"0"
// for Booleans, decimal text for integers); section and value names compare without case.
// Reads see changes another process wrote; writes go straight to disk.

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <memory>
#include <mutex>

namespace platform {

class IniFile;
struct IniValue;

class Registry {
public:
  static QString DefaultFileName();

  explicit Registry(QString fileName = DefaultFileName());
  ~Registry();
  Registry(const Registry&) = delete;
  Registry& operator=(const Registry&) = delete;

  const QString& FileName() const { return fFileName; }

  QString ReadString(const QString& section, const QString& name, const QString& def) const;
  bool ReadBool(const QString& section, const QString& name, bool def) const;
  int ReadInteger(const QString& section, const QString& name, int def) const;
  double ReadFloat(const QString& section, const QString& name, double def) const;

  void WriteString(const QString& section, const QString& name, const QString& value);
  void WriteBool(const QString& section, const QString& name, bool value);
  void WriteInteger(const QString& section, const QString& name, int value);
  void WriteFloat(const QString& section, const QString& name, double value);
  // Several values in one save of the file: all of them or none (IniError).
  void WriteStrings(const QList<IniValue>& values);

  bool SectionExists(const QString& section) const;
  bool ValueExists(const QString& section, const QString& name) const;
  QStringList ReadSection(const QString& section) const;
  void DeleteValue(const QString& section, const QString& name);
  void EraseSection(const QString& section);

private:
  void Refresh() const;  // re-reads the file when it changed on disk

  QString fFileName;
  mutable std::recursive_mutex fMutex;
  mutable std::unique_ptr<IniFile> fIni;
  mutable QDateTime fStamp;
  mutable qint64 fSize = -1;
  // With the mtime these tell one save from the next even within a clock tick: every save is a new file.
  mutable quint64 fInode = 0;
  mutable qint64 fChangeNs = -1;
};

}  // namespace platform
