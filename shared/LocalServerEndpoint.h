#pragma once
// How every client of ours reaches the store's local server: TLS to the certificate the store made at
// installation (files/localserver.crt, the only authority), its public key pinned ("Pin" of
// files/localserver.ini [LocalServer]) and that file's "Password" as the credentials of each call. A till
// copies the two files from the server PC. The password is never logged or shown.

#include "shared/ServerMethodChannel.h"

class QSslCertificate;

inline constexpr const char* kLocalServerIniFile = "files/localserver.ini";
inline constexpr const char* kLocalServerCertFile = "files/localserver.crt";
inline constexpr const char* kLocalServerKeyFile = "files/localserver.key";
inline constexpr const char* kLocalServerSection = "LocalServer";

// The client password the till and the warehouse app send, as shipped; a store may set its own.
inline constexpr const char* kShippedClientPassword = "Rastel3939/";

// "Password" (the shipped client password when unset) and "Pin" (empty when unset) of [LocalServer] in
// files/localserver.ini of the program folder.
QString LocalServerPasswordSetting();
QString LocalServerPinSetting();

// The endpoint of the local server at `host`:`port`. Throws ServerMethodError (-201, a call the server
// never took) naming the two files when either file or a value is missing.
ServerMethodEndpoint LocalServerEndpoint(const QString& host, quint16 port);

// The pin of a certificate's public key: the base64 SHA-256 of its DER form (as libcurl pins it, without
// the "sha256//" prefix the endpoint adds).
QString PublicKeyPin(const QSslCertificate& certificate);
