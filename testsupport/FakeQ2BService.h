#pragma once
// A fake of the hotel's room-charge service on loopback, plain HTTP or HTTPS with the test certificate
// authority. "/token" grants a new bearer token for its one account (password grant, form fields);
// "/api/POS/GetActiveQuotelines?id=VENUE" lists the venue's open folios as XML; "/api/POS/AddLinesV2"
// takes a JSON array of lines and answers 200 with an empty body. A wrong token answers 401, a refused
// grant 400. Any of the three answers can be scripted instead; every request is recorded as it arrived.

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QMutex>
#include <QtCore/QString>
#include <memory>
#include <optional>

#include "testsupport/FakeHttpPeer.h"

namespace testsupport {

class FakeQ2BService {
public:
  using Reply = FakeHttpPeer::Reply;
  using Call = FakeHttpPeer::Call;
  static constexpr const char* kToken = "/token";
  static constexpr const char* kRooms = "/api/POS/GetActiveQuotelines";
  static constexpr const char* kPost = "/api/POS/AddLinesV2";

  struct Folio {
    QString Lastname, Room, FolioNo;
  };

  explicit FakeQ2BService(const TestCertificates* tls = nullptr);

  QString BaseUrl() const { return fPeer->BaseUrl(); }
  // The account a token is granted for.
  void SetAccount(const QString& user, const QString& password);
  // The token the service accepts now; the next grant replaces it with a new one.
  void SetToken(const QString& token);
  QString Token() const;
  void SetFolios(const QString& venue, const QList<Folio>& folios);
  // The rooms reply of a venue's folios, as the service writes it.
  static QByteArray RoomsXml(const QList<Folio>& folios);
  // Scripted answers in place of the service's own (after the token check for rooms and posts).
  void Script(const QString& path, std::optional<Reply> reply);

  QList<Call> Calls() const { return fPeer->Calls(); }
  QList<Call> CallsTo(const QString& path) const;

private:
  Reply Answer(const QString& path, const Call& call);
  std::unique_ptr<FakeHttpPeer> fPeer;
  mutable QMutex fLock;
  QString fUser = QStringLiteral("till"), fPassword = QStringLiteral("secret"), fToken;
  int fGrants = 0;
  QHash<QString, QList<Folio>> fFolios;
  QHash<QString, Reply> fScripts;
};

}  // namespace testsupport
