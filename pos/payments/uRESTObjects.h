#pragma once
// One REST request as plain data: method, address, resource, content type, authentication, custom
// parameters and a raw body; with its JSON form and file pair. RESTExecute performs the exchange every REST
// integration worker makes with it (blocking: call it from the worker's thread).

#include <QtCore/QByteArray>
#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QString>

enum class TRESTRequestMethod { rmPOST, rmPUT, rmGET, rmDELETE, rmPATCH };

enum TRESTAuthMethod { amNONE, amSIMPLE, amBASIC, amOAUTH, amOAUTH2 };

enum class TRESTRequestParameterKind { pkCOOKIE, pkGETorPOST, pkURLSEGMENT, pkHTTPHEADER, pkREQUESTBODY };

struct TRESTRequestParameter {
  QString Name;
  QString Value;
  TRESTRequestParameterKind Kind = TRESTRequestParameterKind::pkGETorPOST;
  bool DoNotEncode = false;  // the value is sent as it stands
  bool AutoCreated = false;  // made from a "{name}" segment of the resource
  friend bool operator==(const TRESTRequestParameter&, const TRESTRequestParameter&) = default;
};

class TRESTRequestParameterList {
public:
  TRESTRequestParameter& AddItem();
  void Clear() { fItems.clear(); }
  int Count() const { return int(fItems.size()); }
  const TRESTRequestParameter& operator[](int i) const { return fItems[i]; }
  TRESTRequestParameter& operator[](int i) { return fItems[i]; }
  const TRESTRequestParameter* Find(const QString& name) const;
  // Automatic URL-segment parameters follow the "{name}" segments of `path`: those whose name is gone are
  // removed, one is added for each new name.
  void CreateURLSegmentsFromString(const QString& path);
  const QList<TRESTRequestParameter>& Items() const { return fItems; }

private:
  QList<TRESTRequestParameter> fItems;
};

QString RequestMethodText(TRESTRequestMethod method);
// Throws platform::Exception("Unsupported Request Method") for any text but the five names (any case).
TRESTRequestMethod RequestMethodFromText(const QString& text);
QString AuthMethodText(TRESTAuthMethod method);  // "--unknown--" outside the five
// Throws platform::Exception("Unsupported Authentication Method!") for any text but the five names.
TRESTAuthMethod AuthMethodFromText(const QString& text);
QString ParameterKindText(TRESTRequestParameterKind kind);
// A text that names no kind (any case) gives GET/POST.
TRESTRequestParameterKind ParameterKindFromText(const QString& text);

class TRESTRequestParams {
public:
  TRESTRequestParams() { ResetToDefaults(); }

  TRESTRequestMethod Method = TRESTRequestMethod::rmGET;
  QString URL;
  QString ContentType;
  TRESTAuthMethod AuthMethod = amNONE;
  QString AuthUsername, AuthUsernameKey, AuthPassword, AuthPasswordKey, ClientID, ClientSecret, AuthCode,
      AccessToken, AccessTokenSecret, RequestToken, RequestTokenSecret, RefreshToken, OAuth1SignatureMethod,
      OAuth2ResponseType, EndpointAuth, EndpointAccessToken, EndpointRequestToken, EndpointRedirect, AuthScope;
  TRESTRequestParameterList CustomParams;
  QByteArray CustomBody;

  const QString& Resource() const { return fResource; }
  void WriteResource(const QString& value);

  void ResetToDefaults();
  void Assign(const TRESTRequestParams& source);
  QJsonObject AsJSONObject() const;
  void FromJSONObject(const QJsonObject& json);
  // An owner-only file of the compact JSON form. Passwords, secrets, the auth code and the tokens are
  // written empty unless `withSecrets`.
  void SaveToFile(const QString& fileName, bool withSecrets = false) const;
  // Throws platform::Exception when the file cannot be read or does not hold a JSON object.
  void LoadFromFile(const QString& fileName);
  QString ToString() const;

private:
  QString fResource;
};

struct TRESTResult {
  QString Content;      // the reply's text (also when the exchange failed part way)
  int StatusCode = 0;   // 0 when no reply came
  bool Success = false; // status 200
  QString Error;        // the transport's text when no reply came
};

// The exchange: the description's method, URL + resource (URL segments filled in), headers, cookies,
// query parameters and body; `caFile` checks https peers (empty: the system's authorities).
TRESTResult RESTExecute(const TRESTRequestParams& request, int timeoutMs, const QString& caFile);
