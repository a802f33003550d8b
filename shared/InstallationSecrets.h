#pragma once
// Secrets of this installation: the scramblers' symbol order, their two keys and the access-code mask, and
// the secret behind the stored form of user access codes. They are made at random on first use and kept in
// files/secrets.ini of the program folder, readable by its owner only; copy that file to every program
// that reads the same stored data (the warehouse app and the local server). Never logged or shown.

#include <QtCore/QByteArray>
#include <QtCore/QString>

struct RInstallationSecrets {
  QString Symbols;     // 64 distinct printable ASCII characters, in this installation's order
  QString GeneralKey;  // 16 characters of Symbols, all different: every stored secret
  QString UserKeyKey;  // 16 characters of Symbols, all different: the scrambled user key
  quint8 AccessMask = 0;
  QByteArray AccessCodeSecret;  // key of the access-code hash
};

// The secrets of the program folder's files/secrets.ini; values missing there are made now and written
// back. Throws platform::Exception when the file cannot be written.
RInstallationSecrets InstallationSecrets();

// The file that holds them.
QString InstallationSecretsFile();
