#pragma once
// The link to the hotel's room-charge service: a password-grant token, the rooms with an open folio of
// the venue, and posting a sale's lines to a folio. One worker thread per request; it shows nothing, writes
// nothing, never throws to its creator and leaves its outcome for the creator's handler, which runs on the
// creator's thread before the worker frees itself.

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QThread>
#include <functional>

#include "pos/fiscal/IntegrationRecords.h"

// One line charged to a room; every field a text as the tender filled it.
struct RQ2B_POS {
  QString FolioNo;
  QString POS_Description;
  QString ItemDescription;
  QString TransactionID;
  QString Quantity;
  QString UnitPrice;
  QString LineTotal;
  QString VAT;
  QString TranDate;  // "YYYY-MM-DDThh:nn:ss.zzz"; empty: the time it is sent
  QString FOC;       // "false" for a charge, "true" free of charge
  QString Category;
  QString Location;
};
using TQ2B_POS = QList<RQ2B_POS>;

namespace q2b {

inline constexpr const char* kTokenPath = "/token";
inline constexpr const char* kRoomsPath = "/api/POS/GetActiveQuotelines";
inline constexpr const char* kPosPath = "/api/POS/AddLinesV2";
inline constexpr int kConnectTimeoutMs = 30000;
inline constexpr int kReadTimeoutMs = 80000;
// The largest reply read; a larger one ends the call as a failure.
inline constexpr qint64 kMaxReplyBytes = 4 * 1024 * 1024;

// The form fields of a token request, each value percent-encoded.
QByteArray TokenBody(const RQ2BAuth& pAuth);
// The rooms query of a venue, the venue percent-encoded.
QString RoomsTarget(const QString& pVenue);
// A money text as the service reads it: no blanks, a decimal point for a comma.
QString CleanNumber(const QString& pText);
// The date of a line as the service reads it.
QString TranDate(const QDateTime& pAt);

// The body of a "pos" request: a JSON array, one object per line in line order, members in the order the
// service reads them. Empty dates become pNow; prices are cleaned first. A bare member that is not a JSON
// number, or a FOC other than "true"/"false", refuses the whole body: pError says which, and the result
// is empty.
QByteArray PosBody(const TQ2B_POS& pLines, const QDateTime& pNow, QString& pError);

// One open folio of the rooms reply.
struct RFolio {
  QString Lastname, Room, FolioNo;
};
// The list line of a folio: "Dube 12 (F: 471)".
QString RoomLine(const RFolio& pFolio);
enum class RoomsRead { Listed, NoReturn, Unreadable };
// The folios of a rooms reply, in order. Listed when the reply holds "ActiveQuoteLinesReturn" (as its
// root, or as a child of its root); NoReturn when it does not; Unreadable when it is no XML.
RoomsRead ReadRooms(const QByteArray& pReply, QList<RFolio>& pFolios);
// The folio of a list line: the text after the first "(F:" (any case), trimmed, without any ")"; false
// when that is no whole number.
bool FolioOfLine(const QString& pLine, int& pFolio);

}  // namespace q2b

class TQ2B_Thread : public QThread {
  Q_OBJECT
public:
  // "token", "rooms" or "pos"; any other request does nothing. The service's address is the credentials'
  // BaseUrl; the certificate authorities of an https address are "cafile" of section "Q2B" of
  // files/settings.ini (empty: the system's), read here on the creating thread.
  TQ2B_Thread(const QString& pRequest, const RQ2BAuth& pQ2BAuth, const QString& pToken, const TQ2B_POS& pQ2B_POS,
              bool pPrompt);
  ~TQ2B_Thread() override;

  // Makes the worker, attaches the handler and starts it. The handler runs on pReceiver's thread when the
  // worker has ended (not at all once pReceiver is gone); the worker frees itself after it.
  static TQ2B_Thread* Create(const QString& pRequest, const RQ2BAuth& pQ2BAuth, const QString& pToken,
                             const TQ2B_POS& pQ2B_POS, bool pPrompt, QObject* pReceiver,
                             std::function<void(TQ2B_Thread&)> pOnTerminate);

  QString GetRequest() const { return fRequest; }
  QString GetResponse() const { return fResponse; }
  QString GetMessage() const { return fMessage; }
  // The HTTP status of the last exchange; 0 when no answer came.
  int GetServerResponse() const { return fStatus; }
  bool GetPromptFlag() const { return fPrompt; }
  // A "pos" request may have reached the service without a clear answer: the answer was lost, or the
  // service said more than the empty success it gives.
  bool AnswerUnclear() const { return fUnclear; }
  // The body of a "pos" request as it was sent (UTF-8); empty when none was.
  QByteArray XMLRequest() const { return fXMLRequest; }

protected:
  void run() override;

private:
  void GetToken();
  void GetRooms();
  void PostLines();
  // One exchange; false (with fMessage set) when it failed or the status is no success.
  bool Exchange(const QByteArray& pMethod, const QString& pTarget, const QByteArray& pContentType,
                const QByteArray& pBody, bool pBearer, QByteArray& pReply);

  QString fRequest;
  RQ2BAuth fQ2BAuth;
  QString fToken;
  TQ2B_POS fQ2B_POS;
  bool fPrompt = false;
  QString fCaFile;
  QString fResponse;
  QString fMessage;
  int fStatus = 0;
  bool fUnclear = false;
  QByteArray fXMLRequest;
  std::function<void(TQ2B_Thread&)> fOnTerminate;
};
