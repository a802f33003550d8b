#include "platform/Registry.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <sys/stat.h>

#include "platform/IniFile.h"

namespace platform {

QString Registry::DefaultFileName() {
  const QString named = qEnvironmentVariable("QUELTO_REGISTRY");
  if (!named.isEmpty()) return named;
  QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
  if (config.isEmpty() || !QDir::isAbsolutePath(config)) config = QDir::homePath() + "/.config";
  return config + "/Quelto/CR.ini";
}

Registry::Registry(QString fileName) : fFileName(std::move(fileName)) {
  std::lock_guard lock(fMutex);
  Refresh();
}

Registry::~Registry() = default;

void Registry::Refresh() const {
  struct stat st {};
  QDateTime stamp;
  qint64 size = -1;
  quint64 inode = 0;
  qint64 changeNs = -1;
  if (::stat(QFile::encodeName(fFileName).constData(), &st) == 0) {
    stamp = QDateTime::fromMSecsSinceEpoch(qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000);
    size = st.st_size;
    inode = st.st_ino;
    changeNs = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
  }
  // File times move in clock ticks of a few milliseconds: a file saved that recently may be saved again
  // with the same stamps, so it is read again until its stamp has aged.
  const bool recent = stamp.isValid() && qAbs(QDateTime::currentMSecsSinceEpoch() - stamp.toMSecsSinceEpoch()) < 100;
  const bool same = stamp == fStamp && size == fSize && inode == fInode && changeNs == fChangeNs;
  if (fIni && !recent && same) return;
  // While the stamps stay the same, only a change of bytes is parsed again: a till reads many settings
  // just after each save.
  if (fIni && same)
    fIni->ReloadIfChanged();
  else if (fIni)
    fIni->Reload();
  else
    fIni = std::make_unique<IniFile>(fFileName);
  fStamp = stamp;
  fSize = size;
  fInode = inode;
  fChangeNs = changeNs;
}

// Writes refresh first so that another process's values are not written back over. The stamp is left
// as it was: the next read sees our own save as a change and reloads, which also catches a save by
// someone else that landed right after ours.

QString Registry::ReadString(const QString& section, const QString& name, const QString& def) const {
  std::lock_guard lock(fMutex);
  Refresh();
  return fIni->ReadString(section, name, def);
}

bool Registry::ReadBool(const QString& section, const QString& name, bool def) const {
  std::lock_guard lock(fMutex);
  Refresh();
  return fIni->ReadBool(section, name, def);
}

int Registry::ReadInteger(const QString& section, const QString& name, int def) const {
  std::lock_guard lock(fMutex);
  Refresh();
  return fIni->ReadInteger(section, name, def);
}

double Registry::ReadFloat(const QString& section, const QString& name, double def) const {
  std::lock_guard lock(fMutex);
  Refresh();
  return fIni->ReadFloat(section, name, def);
}

void Registry::WriteString(const QString& section, const QString& name, const QString& value) {
  std::lock_guard lock(fMutex);
  Refresh();
  fIni->WriteString(section, name, value);
}

void Registry::WriteBool(const QString& section, const QString& name, bool value) {
  std::lock_guard lock(fMutex);
  Refresh();
  fIni->WriteBool(section, name, value);
}

void Registry::WriteInteger(const QString& section, const QString& name, int value) {
  std::lock_guard lock(fMutex);
  Refresh();
  fIni->WriteInteger(section, name, value);
}

void Registry::WriteFloat(const QString& section, const QString& name, double value) {
  std::lock_guard lock(fMutex);
  Refresh();
  fIni->WriteFloat(section, name, value);
}

void Registry::WriteStrings(const QList<IniValue>& values) {
  std::lock_guard lock(fMutex);
  Refresh();
  fIni->WriteStrings(values);
}

bool Registry::SectionExists(const QString& section) const {
  std::lock_guard lock(fMutex);
  Refresh();
  return fIni->SectionExists(section);
}

bool Registry::ValueExists(const QString& section, const QString& name) const {
  std::lock_guard lock(fMutex);
  Refresh();
  return fIni->ValueExists(section, name);
}

QStringList Registry::ReadSection(const QString& section) const {
  std::lock_guard lock(fMutex);
  Refresh();
  return fIni->ReadSection(section);
}

void Registry::DeleteValue(const QString& section, const QString& name) {
  std::lock_guard lock(fMutex);
  Refresh();
  fIni->DeleteKey(section, name);
}

void Registry::EraseSection(const QString& section) {
  std::lock_guard lock(fMutex);
  Refresh();
  fIni->EraseSection(section);
}

}  // namespace platform
