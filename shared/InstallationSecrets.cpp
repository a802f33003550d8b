#include "shared/InstallationSecrets.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QRandomGenerator>
#include <QtSql/QSqlQuery>
#include <cerrno>
#include <cstdio>
#include <mutex>
#include <unistd.h>

#include "platform/Exception.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "shared/FDConnection.h"

namespace {

constexpr const char* kSection = "Secrets";
// Membership of the symbol set; the order comes from the installation.
constexpr const char* kSymbolSet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

QString Shuffled(QString s) {
  auto* random = QRandomGenerator::system();
  for (qsizetype i = s.size() - 1; i > 0; --i) std::swap(s[i], s[qsizetype(random->bounded(quint32(i + 1)))]);
  return s;
}

// Writes the text so that no other user can read it at any moment, then puts it in place whole. A new
// file is put in place only where none is yet: two programs of one installation making it at once (two
// stores made side by side, say) keep the first one's secrets, and false tells the other to read them.
bool WritePrivate(const QString& fileName, const QString& text, bool replace) {
  QDir().mkpath(QFileInfo(fileName).absolutePath());
  // A temporary name of this program's own: another one writing beside it cannot take it away.
  const QString temp = QString("%1.new.%2.%3")
                           .arg(fileName)
                           .arg(QCoreApplication::applicationPid())
                           .arg(QRandomGenerator::system()->generate(), 8, 16, QChar('0'));
  QFile f(temp);
  if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
      f.write(text.toUtf8()) < 0 || !f.flush() || ::fsync(f.handle()) != 0) {
    f.remove();
    throw platform::Exception("Cannot write the installation's secrets file " + fileName);
  }
  f.close();
  const QByteArray from = QFile::encodeName(temp), to = QFile::encodeName(fileName);
  const bool placed = replace ? ::rename(from.constData(), to.constData()) == 0 : ::link(from.constData(), to.constData()) == 0;
  const int error = errno;
  QFile::remove(temp);
  if (placed) return true;
  if (!replace && error == EEXIST) return false;
  throw platform::Exception("Cannot write the installation's secrets file " + fileName);
}

std::mutex gMutex;
QHash<QString, RInstallationSecrets> gCache;

}  // namespace

QString InstallationSecretsFile() { return platform::ProgramFile("files/secrets.ini"); }

namespace {

RInstallationSecrets ReadOrMake(bool make) {
  const QString fileName = InstallationSecretsFile();
  std::lock_guard lock(gMutex);
  // Read again when another program put its new file in place first.
  for (int attempt = 0;; ++attempt) {
    const bool exists = QFile::exists(fileName);
    if (const auto it = gCache.constFind(fileName); it != gCache.constEnd() && exists) return *it;
    if (!exists && !make) throw platform::Exception(kSecretsMissingMessage);

    const platform::IniFile ini(fileName);
    RInstallationSecrets s;
    s.Symbols = ini.ReadString(kSection, "Symbols", {});
    s.GeneralKey = ini.ReadString(kSection, "GeneralKey", {});
    s.UserKeyKey = ini.ReadString(kSection, "UserKeyKey", {});
    const int mask = ini.ReadInteger(kSection, "AccessMask", 0);
    s.AccessCodeSecret = QByteArray::fromBase64(ini.ReadString(kSection, "AccessCodeSecret", {}).toLatin1());

    bool made = false;
    if (s.Symbols.isEmpty()) {
      s.Symbols = Shuffled(QString::fromLatin1(kSymbolSet));
      made = true;
    }
    if (s.GeneralKey.isEmpty()) {
      s.GeneralKey = Shuffled(s.Symbols).left(16);
      made = true;
    }
    if (s.UserKeyKey.isEmpty()) {
      s.UserKeyKey = Shuffled(s.Symbols).left(16);
      made = true;
    }
    if (mask > 0 && mask < 256) {
      s.AccessMask = quint8(mask);
    } else {
      s.AccessMask = quint8(QRandomGenerator::system()->bounded(1, 256));
      made = true;
    }
    if (s.AccessCodeSecret.size() < 32) {
      s.AccessCodeSecret.resize(32);
      QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(s.AccessCodeSecret.data()), 8);
      made = true;
    }
    if (made) {
      const QString text = QString("[%1]\nSymbols=%2\nGeneralKey=%3\nUserKeyKey=%4\nAccessMask=%5\nAccessCodeSecret=%6\n")
                               .arg(kSection, s.Symbols, s.GeneralKey, s.UserKeyKey)
                               .arg(s.AccessMask)
                               .arg(QString::fromLatin1(s.AccessCodeSecret.toBase64()));
      if (!WritePrivate(fileName, text, exists)) {
        if (attempt < 3) continue;
        throw platform::Exception("Cannot write the installation's secrets file " + fileName);
      }
    }
    gCache.insert(fileName, s);
    return s;
  }
}

}  // namespace

RInstallationSecrets InstallationSecrets() { return ReadOrMake(false); }

RInstallationSecrets MakeInstallationSecrets() { return ReadOrMake(true); }

void CheckInstallationSecrets(const QSqlDatabase& db) {
  if (QFile::exists(InstallationSecretsFile())) return;
  if (ExecSql(db, "select 1 from USERS rows 1").next()) throw platform::Exception(kSecretsMissingMessage);
  MakeInstallationSecrets();
}
