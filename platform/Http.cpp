/*
 * Sends one HTTP request through a fresh libcurl handle and gives back either a status with a body
 * or a kind of failure with its text. Send blocks until the transfer ends; meanwhile libcurl hands
 * the body piece by piece to Collect, which stores it in the Response and keeps to the size limit.
 * Classify sorts the curl errors that are not about size. An HTTP status such as 404 is no failure
 * here: it arrives in Status with its body.
 */
#include "platform/Http.h"

#include <curl/curl.h>

#include <QtCore/QUrl>
#include <QtNetwork/QHostAddress>

#include "platform/BoundedRead.h"

#include <mutex>

namespace platform {

namespace {

void GlobalInit() {
  static std::once_flag once;
  // Threads that arrive during the first call wait until it is done, so no handle is made before
  // libcurl is set up.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Collected {
  QByteArray* Body;
  qint64 Max;
  bool TooLarge = false;
};

size_t Collect(char* data, size_t size, size_t count, void* target) {
  auto* c = static_cast<Collected*>(target);
  const size_t n = size * count;
  // An answer of any size must not fill the memory: past the limit the transfer is broken off.
  if (c->Max > 0 && c->Body->size() + qint64(n) > c->Max) {
    // With Max 100 and 90 bytes held, a piece of 20 is refused whole. Returning 0 makes libcurl
    // report a plain write error, so this flag is what tells Send the real cause.
    c->TooLarge = true;
    return 0;
  }
  c->Body->append(data, static_cast<qsizetype>(n));
  return n;
}

Http::Failure Classify(CURLcode code) {
  switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
      return Http::Failure::Connect;
    case CURLE_OPERATION_TIMEDOUT:
      return Http::Failure::Timeout;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
      return Http::Failure::Tls;
    default:
      return Http::Failure::Transfer;
  }
}

}  // namespace

Http::Response Http::Send(const Request& request) {
  GlobalInit();
  Response response;
  std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) {
    response.Failed = Failure::Transfer;
    response.Error = QStringLiteral("The HTTP library could not start a call");
    return response;
  }
  CURL* h = curl.get();
  char errorText[CURL_ERROR_SIZE] = {};
  const QByteArray url = request.Url.toUtf8();
  const QByteArray caFile = request.CaFile.toLocal8Bit();
  const QByteArray user = request.User.toUtf8();
  const QByteArray password = request.Password.toUtf8();
  const QByteArray pinned = request.PinnedPublicKey.toLatin1();

  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(h, CURLOPT_URL, url.constData());
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);  // worker threads: no SIGALRM for time-outs
  curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, request.Method.constData());
  // A POST, PUT or PATCH without a body comes here too, so that it goes out with a length of 0.
  if (request.Method == "POST" || request.Method == "PUT" || request.Method == "PATCH" || !request.Body.isEmpty()) {
    // libcurl copies the other strings set here but not this one: the body must stay unchanged
    // until the transfer ends.
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, request.Body.constData());
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.Body.size()));
  }
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.ConnectTimeoutMs));
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(request.TimeoutMs));
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, request.VerifyPeer ? 1L : 0L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, request.VerifyPeer ? 2L : 0L);
  if (request.MinTls12) curl_easy_setopt(h, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
  if (!caFile.isEmpty()) curl_easy_setopt(h, CURLOPT_CAINFO, caFile.constData());
  if (!pinned.isEmpty()) {
    curl_easy_setopt(h, CURLOPT_PINNEDPUBLICKEY, pinned.constData());
    // Must follow the VerifyPeer settings, as the later value wins: with a pinned key the host
    // name is not compared, while the chain check stays as VerifyPeer chose.
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 0L);
  }
  if (!user.isEmpty() || !password.isEmpty()) {
    curl_easy_setopt(h, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
    curl_easy_setopt(h, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(h, CURLOPT_PASSWORD, password.constData());
  }

  curl_slist* headers = nullptr;
  // Each append copies its text, so the temporary may go at once; the list itself must last until
  // the transfer is over.
  for (const auto& [name, value] : request.Headers) headers = curl_slist_append(headers, (name + ": " + value).constData());
  // No "Expect: 100-continue" round trip for larger bodies.
  headers = curl_slist_append(headers, "Expect:");
  curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers);
  Collected collected{&response.Body, request.MaxResponseBytes};
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &collected);
  // Refuses an answer whose declared length is already too large; Collect catches those that
  // declare none.
  if (request.MaxResponseBytes > 0)
    curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.MaxResponseBytes));

  const CURLcode code = curl_easy_perform(h);
  curl_slist_free_all(headers);
  if (code != CURLE_OK) {
    response.Failed = collected.TooLarge || code == CURLE_FILESIZE_EXCEEDED ? Failure::TooLarge : Classify(code);
    response.Error = response.Failed == Failure::TooLarge
                         ? SizeLimitText(request.MaxResponseBytes, QStringLiteral("The answer"))
                         : QString::fromUtf8(errorText[0] ? errorText : curl_easy_strerror(code));
    // A broken transfer may have left part of an answer here; a failed Response carries none of
    // it.
    response.Body.clear();
    return response;
  }
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &response.Status);
  return response;
}

bool Http::SafeForSecrets(const QString& url) {
  const QUrl parsed(url.trimmed());
  if (!parsed.isValid() || parsed.host().isEmpty()) return false;
  const QString scheme = parsed.scheme().toLower();
  if (scheme == QLatin1String("https")) return true;
  if (scheme != QLatin1String("http")) return false;
  const QString host = parsed.host().toLower();
  return host == QLatin1String("localhost") || QHostAddress(host).isLoopback();
}

}  // namespace platform
