#pragma once
// Secrets of this installation: the scramblers' symbol order, their two keys and the access-code mask, and
// the secret behind the stored form of user access codes. They are made at random when a store is created
// and kept in files/secrets.ini of the program folder, readable by its owner only; every till and program
// that works on the same store needs a copy of that file (codes set on one till must hold on all).
// Never logged or shown.

#include <QtCore/QByteArray>
#include <QtCore/QString>

struct RInstallationSecrets {
  QString Symbols;     // 64 distinct printable ASCII characters, in this installation's order
  QString GeneralKey;  // 16 characters of Symbols, all different: every stored secret
  QString UserKeyKey;  // 16 characters of Symbols, all different: the scrambled user key
  quint8 AccessMask = 0;
  QByteArray AccessCodeSecret;  // key of the access-code hash
};

class QSqlDatabase;

// The secrets of the program folder's files/secrets.ini; values missing from the file are made now and
// written back. Without the file it throws platform::Exception with kSecretsMissingMessage and writes
// nothing: a new key would not match the codes the store already holds.
RInstallationSecrets InstallationSecrets();

// Makes files/secrets.ini when it is missing, or completes it; for a store being created. Throws
// platform::Exception when the file cannot be written.
RInstallationSecrets MakeInstallationSecrets();

// A store that has users needs this PC's copy of the secrets: throws platform::Exception with
// kSecretsMissingMessage when the file is missing, and makes none. A store without any user gets new
// secrets, as a new store does.
void CheckInstallationSecrets(const QSqlDatabase& db);

// The file that holds them.
QString InstallationSecretsFile();

inline constexpr const char* kSecretsMissingMessage =
    "This PC has no files/secrets.ini, the key of the store's access codes, so no code can be checked. Please "
    "copy files/secrets.ini from the server PC or its backup into the program folder.";
