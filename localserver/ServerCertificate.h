#pragma once
// The store's own server identity, made once at installation: an EC key (files/localserver.key, readable
// by its owner only), a self-signed certificate (files/localserver.crt) and files/localserver.ini
// [LocalServer] with a random "Password" and the certificate's "Pin". Tills copy the .ini and the .crt.

#include <QtCore/QString>

namespace localserver {

// True when the key, the certificate and both values of files/localserver.ini are there.
bool ServerIdentityComplete();

// Makes what is missing: a new key and certificate when either file is missing (the pin follows them),
// a new password only when none is set, so a store's own password stays. Returns a line saying what was
// made. Throws platform::Exception when a file cannot be written. Never shows the password.
QString MakeServerIdentity();

}  // namespace localserver
