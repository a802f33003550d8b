/*
 * Gathers what a client needs to connect to the local server, the certificate file, password and
 * pin, and refuses before any connection is tried when one is absent.
 */
#include "shared/LocalServerEndpoint.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QFileInfo>
#include <QtNetwork/QSslCertificate>
#include <QtNetwork/QSslKey>

#include "platform/IniFile.h"
#include "platform/Paths.h"

QString LocalServerPasswordSetting() {
  return platform::IniFile(platform::ProgramFile(kLocalServerIniFile)).ReadString(kLocalServerSection, "Password",
                                                                              kShippedClientPassword);
}

QString LocalServerPinSetting() {
  // Trimmed, since a stray blank would spoil the key comparison; the password above is taken as it
  // stands.
  return platform::IniFile(platform::ProgramFile(kLocalServerIniFile)).ReadString(kLocalServerSection, "Pin", {}).trimmed();
}

ServerMethodEndpoint LocalServerEndpoint(const QString& host, quint16 port) {
  const QString cert = platform::ProgramFile(kLocalServerCertFile);
  const QString password = LocalServerPasswordSetting();
  const QString pin = LocalServerPinSetting();
  // An unset password falls back to the shipped one, but an unset pin has no default and ends
  // here.
  if (!QFileInfo(cert).isFile() || password.isEmpty() || pin.isEmpty())
    throw ServerMethodError::Refused(
        QStringLiteral("This PC cannot reach the local server safely: copy files/localserver.ini and "
                       "files/localserver.crt from the server PC into the program folder."));
  ServerMethodEndpoint endpoint;
  endpoint.HostName = host;
  endpoint.Port = port;
  endpoint.Tls = true;
  endpoint.CaFile = cert;
  endpoint.PinnedKey = QStringLiteral("sha256//") + pin;
  endpoint.Password = password;
  return endpoint;
}

// Hashes the key alone, so a renewed certificate with the same key keeps its pin. The 32 hash
// bytes give 44 base64 characters.
QString PublicKeyPin(const QSslCertificate& certificate) {
  return QString::fromLatin1(
      QCryptographicHash::hash(certificate.publicKey().toDer(), QCryptographicHash::Sha256).toBase64());
}
