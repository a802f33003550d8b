#include "shared/ConnectionUnit.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLocale>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "platform/IniFile.h"
#include "shared/ConnectionThreadU.h"
#include "shared/TypesU.h"
#include "shared/uEncrypt.h"

namespace {

// The point-of-sale program's sibling that keeps no remembered account.
const QString kNoAccountSystem = QStringLiteral("10005");
const QString kRegistrationUser = QStringLiteral("RegUser");

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// "User.dat" for one operation. It holds the account key, so it is made readable by its owner only before
// anything is written into it; every later save keeps the mode of the file it replaces.
platform::IniFile OpenUserFile() {
  const QString name = TManageConnection::UserFileName();
  QDir().mkpath(QFileInfo(name).absolutePath());
  if (QFile::exists(name)) {
    QFile::setPermissions(name, kOwnerOnly);
  } else {
    QFile file(name);
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnly)) file.close();
  }
  return platform::IniFile(name);
}

platform::Exception NotSaved(const platform::IniError& e) {
  return platform::Exception(QStringLiteral("The cloud account could not be saved in %1: %2")
                                 .arg(TManageConnection::UserFileName(), QString::fromLocal8Bit(e.what())));
}

bool Named(const QString& file) { return !file.trimmed().isEmpty(); }

}  // namespace

TManageConnection::TManageConnection(const QString& pQueltoID, const QString& pAppVersion, QObject* parent)
    : QObject(parent), fQueltoID(pQueltoID), fAppVersion(pAppVersion) {
  fThreadType.Purchase.QueltoProduct = pQueltoID;
  if (pQueltoID != kNoAccountSystem) {
    // A profile that cannot be written still lets the request run; the account is then not remembered.
    try {
      positionMyProvider();
    } catch (const platform::Exception&) {
    }
  }
}

TManageConnection::~TManageConnection() {
  if (!fFileCleanup) return;
  const RSubmitRequest& sr = fThreadType.SubmitRequest;
  const RinvoiceSubmit& inv = fThreadType.InvoiceSubmit;
  for (const QString& file : {sr.pFile1, sr.pFile2, sr.pFile3, sr.pFile4, fThreadType.SyncInfo.file_Name,
                              inv.fileToUpload1, inv.fileToUpload2, inv.fileToUpload3, inv.fileToUpload4, inv.fileName})
    if (Named(file) && QFile::exists(file)) QFile::remove(file);
}

QString TManageConnection::UserFileName() {
  QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
  if (config.isEmpty() || !QDir::isAbsolutePath(config)) config = QDir::homePath() + "/.config";
  return config + "/Quelto/User.dat";
}

void TManageConnection::makeServerConnection(QPointer<TLoadThread>& pThread, QObject* pReceiver,
                                             std::function<void(TLoadThread*)> pOnDone) {
  auto* thread = new TLoadThread(fServerConnectionSettings, getUser(), getPass(), fThreadType, fAppVersion, this);
  pThread = thread;
  // Both run on this (the UI) thread in the order connected: the callback first, then the thread goes.
  // A receiver that is freed first takes its callback with it.
  if (pOnDone)
    connect(thread, &QThread::finished, pReceiver ? pReceiver : this,
            [thread, pOnDone = std::move(pOnDone)] { pOnDone(thread); });
  connect(thread, &QThread::finished, thread, &QObject::deleteLater);
  thread->start();
}

bool TManageConnection::ServerMessage(const QString& pServerMessage) {
  if (pServerMessage.isEmpty()) return true;
  if (getErrorCode(pServerMessage) != QLatin1String("-201")) return true;
  if (fShowUserMessage) platform::ShowMessage(MessageWithoutErrorCode(pServerMessage));
  return false;
}

QString TManageConnection::getErrorCode(const QString& pMessage) {
  const qsizetype semicolon = pMessage.indexOf(QLatin1Char(';'));
  return semicolon < 0 ? QString() : pMessage.left(semicolon);
}

int TManageConnection::getErrorCode_Int(const QString& pMessage) {
  bool ok = false;
  const int code = getErrorCode(pMessage).trimmed().toInt(&ok);
  return ok ? code : 0;
}

QString TManageConnection::MessageWithoutErrorCode(const QString& pServerMessage) {
  const qsizetype semicolon = pServerMessage.indexOf(QLatin1Char(';'));
  return semicolon < 0 ? pServerMessage : pServerMessage.mid(semicolon + 1);
}

void TManageConnection::UserSignedIn(TLoadThread* pThread) {
  if (!pThread || fUser == kRegistrationUser) return;
  set_UserKey(pThread->fUserKey);
}

void TManageConnection::set_UserKey(const QString& pUserKey) {
  if (pUserKey.trimmed().isEmpty() || pUserKey == fGuid) return;
  fGuid = UnscrambleText(pUserKey, GeneralScrambleKey());
  try {
    platform::IniFile ini = OpenUserFile();
    ini.WriteString("settings", "set1", ScrambleText(fGuid, UserKeyScrambleKey(), 0, 5));
    if (ini.ReadString("user", "read1", "-1") == QLatin1String("1")) ini.WriteString("user", "user1", fUser);
  } catch (const platform::IniError& e) {
    throw NotSaved(e);
  }
}

void TManageConnection::setUserNameRead(bool pRemember) {
  try {
    platform::IniFile ini = OpenUserFile();
    ini.WriteString("user", "read1", pRemember ? "1" : "0");
    if (!pRemember) ini.WriteString("user", "user1", "");
  } catch (const platform::IniError& e) {
    throw NotSaved(e);
  }
}

void TManageConnection::setProviderID(int pPID) {
  try {
    OpenUserFile().WriteInteger("provider", "providerID", pPID == 0 ? -1 : pPID);
  } catch (const platform::IniError& e) {
    throw NotSaved(e);
  }
}

int TManageConnection::get_ProviderID() const {
  return platform::IniFile(UserFileName()).ReadInteger("provider", "providerID", -1);
}

bool TManageConnection::positionMyProvider() {
  try {
    platform::IniFile ini = OpenUserFile();
    if (!ini.ValueExists("provider", "providerID")) ini.WriteString("provider", "providerID", "-1");
    if (!ini.ValueExists("user", "user1")) {
      ini.WriteString("user", "user1", "-1");
      ini.WriteString("user", "read1", "1");
    }
    bool remembered = false;
    if (ini.ReadString("user", "read1", "0") != QLatin1String("0")) {
      fUser = ini.ReadString("user", "user1", "-1");
      remembered = true;
    } else {
      fUser.clear();
      ini.WriteString("user", "user1", "");
    }
    if (ini.ValueExists("settings", "set1")) {
      fGuid = UnscrambleText(ini.ReadString("settings", "set1", ""), UserKeyScrambleKey());
    } else {
      // The next session reads this GUID back as its key.
      ini.WriteString("settings", "set1", NewScrambledGuid());
      fGuid.clear();
    }
    return remembered;
  } catch (const platform::IniError& e) {
    throw NotSaved(e);
  }
}

void TManageConnection::sign_Out() {
  fUser.clear();
  fGuid.clear();
  // What this unscrambles to is no account key: the next session starts without a usable one.
  if (fQueltoID != kNoAccountSystem)
    set_UserKey(QStringLiteral("signedOut") + QLocale().toString(platform::Clock::Date(), QLocale::ShortFormat));
}
