#pragma once
// Outside HTTP calls over libcurl. Blocking: call it from a worker thread, never from the UI thread.

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>

namespace platform {

class Http {
public:
  struct Request {
    QByteArray Method = "GET";
    QString Url;
    QList<QPair<QByteArray, QByteArray>> Headers;
    QByteArray Body;
    int ConnectTimeoutMs = 30000;
    int TimeoutMs = 60000;  // the whole exchange; 0 waits for ever
    // Certificate authorities that https peers are checked against; empty: the system's.
    QString CaFile;
    // Certificate and host name are checked unless a caller turns this off on purpose.
    bool VerifyPeer = true;
    // Refuses TLS older than 1.2 on https.
    bool MinTls12 = false;
    // Basic authentication; sent when either is not empty.
    QString User;
    QString Password;
    // An answer body larger than this ends the call with Failure::TooLarge; 0: no limit.
    qint64 MaxResponseBytes = 0;
    // The peer's public key as libcurl pins it ("sha256//" and the base64 SHA-256 of its DER form): any
    // other key ends the call with Failure::Tls. With a pin the host name is not checked, since the pin
    // names the peer (a store's own server is reached by whatever name or address the LAN gives it).
    QString PinnedPublicKey;
  };

  enum class Failure {
    None,      // an answer arrived (any status code)
    Connect,   // host unknown or refused, no route
    Timeout,   // connect or exchange took too long
    Tls,       // handshake or certificate check failed
    Transfer,  // connection lost or answer not readable as HTTP
    TooLarge,  // the answer's body passed Request::MaxResponseBytes
  };

  struct Response {
    Failure Failed = Failure::None;
    long Status = 0;
    QByteArray Body;
    QString Error;  // the transport's text when Failed is not None
    bool Ok() const { return Failed == Failure::None; }
  };

  // Never throws for transport faults: they come back in Response::Failed and Response::Error.
  static Response Send(const Request& request);

  // True for an address a password, client secret or token may be sent to: an https address, or a plain
  // http one on this machine's loopback (a local service, a test's fake peer).
  static bool SafeForSecrets(const QString& url);
};

}  // namespace platform
