#include "pos/payments/uRESTObjects.h"

#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtCore/QUrl>

#include "platform/Exception.h"
#include "platform/FileWrite.h"
#include "platform/Http.h"

namespace {

struct TAuthText {
  const char* Key;
  QString TRESTRequestParams::*Field;
  bool Secret;
};

// The authentication texts in the order of the JSON form.
const TAuthText kAuthTexts[] = {
    {"username", &TRESTRequestParams::AuthUsername, false},
    {"usernamekey", &TRESTRequestParams::AuthUsernameKey, false},
    {"password", &TRESTRequestParams::AuthPassword, true},
    {"passwordkey", &TRESTRequestParams::AuthPasswordKey, false},
    {"clientid", &TRESTRequestParams::ClientID, false},
    {"clientsecret", &TRESTRequestParams::ClientSecret, true},
    {"authcode", &TRESTRequestParams::AuthCode, true},
    {"accesstoken", &TRESTRequestParams::AccessToken, true},
    {"accesstokensecret", &TRESTRequestParams::AccessTokenSecret, true},
    {"requesttoken", &TRESTRequestParams::RequestToken, true},
    {"requesttokensecret", &TRESTRequestParams::RequestTokenSecret, true},
    {"refreshtoken", &TRESTRequestParams::RefreshToken, true},
    {"signaturemethod", &TRESTRequestParams::OAuth1SignatureMethod, false},
    {"responsetype", &TRESTRequestParams::OAuth2ResponseType, false},
    {"endpointauth", &TRESTRequestParams::EndpointAuth, false},
    {"endpointaccesstoken", &TRESTRequestParams::EndpointAccessToken, false},
    {"endpointrequesttoken", &TRESTRequestParams::EndpointRequestToken, false},
    {"endpointredirect", &TRESTRequestParams::EndpointRedirect, false},
    {"authscope", &TRESTRequestParams::AuthScope, false},
};

const char* const kMethods[] = {"POST", "PUT", "GET", "DELETE", "PATCH"};
const char* const kAuths[] = {"NONE", "SIMPLE", "BASIC", "OAUTH", "OAUTH2"};
const char* const kKinds[] = {"COOKIE", "GET/POST", "URL-SEGMENT", "HEADER", "BODY"};

QStringList SegmentNames(const QString& path) {
  static const QRegularExpression segment(QStringLiteral("\\{([^{}]+)\\}"));
  QStringList names;
  for (auto it = segment.globalMatch(path); it.hasNext();) {
    const QString name = it.next().captured(1);
    if (!names.contains(name)) names << name;
  }
  return names;
}

QString Encoded(const TRESTRequestParameter& p) {
  return p.DoNotEncode ? p.Value : QString::fromLatin1(QUrl::toPercentEncoding(p.Value));
}

}  // namespace

TRESTRequestParameter& TRESTRequestParameterList::AddItem() {
  fItems.append(TRESTRequestParameter{});
  return fItems.last();
}

const TRESTRequestParameter* TRESTRequestParameterList::Find(const QString& name) const {
  for (const TRESTRequestParameter& p : fItems)
    if (p.Name == name) return &p;
  return nullptr;
}

void TRESTRequestParameterList::CreateURLSegmentsFromString(const QString& path) {
  const QStringList names = SegmentNames(path);
  fItems.removeIf([&](const TRESTRequestParameter& p) {
    return p.AutoCreated && p.Kind == TRESTRequestParameterKind::pkURLSEGMENT && !names.contains(p.Name);
  });
  for (const QString& name : names) {
    bool present = false;
    for (const TRESTRequestParameter& p : fItems)
      if (p.Kind == TRESTRequestParameterKind::pkURLSEGMENT && p.Name == name) present = true;
    if (present) continue;
    TRESTRequestParameter& p = AddItem();
    p.Name = name;
    p.Kind = TRESTRequestParameterKind::pkURLSEGMENT;
    p.AutoCreated = true;
  }
}

QString RequestMethodText(TRESTRequestMethod method) { return QString::fromLatin1(kMethods[int(method)]); }

TRESTRequestMethod RequestMethodFromText(const QString& text) {
  for (int i = 0; i < 5; ++i)
    if (text.compare(QLatin1String(kMethods[i]), Qt::CaseInsensitive) == 0) return TRESTRequestMethod(i);
  throw platform::Exception(QStringLiteral("Unsupported Request Method"));
}

QString AuthMethodText(TRESTAuthMethod method) {
  const int i = int(method);
  return i >= 0 && i < 5 ? QString::fromLatin1(kAuths[i]) : QStringLiteral("--unknown--");
}

TRESTAuthMethod AuthMethodFromText(const QString& text) {
  for (int i = 0; i < 5; ++i)
    if (text.compare(QLatin1String(kAuths[i]), Qt::CaseInsensitive) == 0) return TRESTAuthMethod(i);
  throw platform::Exception(QStringLiteral("Unsupported Authentication Method!"));
}

QString ParameterKindText(TRESTRequestParameterKind kind) { return QString::fromLatin1(kKinds[int(kind)]); }

TRESTRequestParameterKind ParameterKindFromText(const QString& text) {
  for (int i = 0; i < 5; ++i)
    if (text.compare(QLatin1String(kKinds[i]), Qt::CaseInsensitive) == 0) return TRESTRequestParameterKind(i);
  return TRESTRequestParameterKind::pkGETorPOST;
}

void TRESTRequestParams::WriteResource(const QString& value) {
  if (value == fResource) return;
  CustomParams.CreateURLSegmentsFromString(value);
  fResource = value;
}

void TRESTRequestParams::ResetToDefaults() {
  Method = TRESTRequestMethod::rmGET;
  URL.clear();
  fResource.clear();
  ContentType.clear();
  AuthMethod = amNONE;
  for (const TAuthText& t : kAuthTexts) (this->*t.Field).clear();
  CustomParams.Clear();
  CustomBody.clear();
}

void TRESTRequestParams::Assign(const TRESTRequestParams& source) {
  Method = source.Method;
  URL = source.URL;
  fResource = source.fResource;
  ContentType = source.ContentType;
  AuthMethod = source.AuthMethod;
  for (const TAuthText& t : kAuthTexts) this->*t.Field = source.*t.Field;
  CustomParams = source.CustomParams;
  CustomBody = source.CustomBody;
}

QJsonObject TRESTRequestParams::AsJSONObject() const {
  QJsonObject auth;
  auth.insert("method", AuthMethodText(AuthMethod));
  for (const TAuthText& t : kAuthTexts) auth.insert(QLatin1String(t.Key), this->*t.Field);
  QJsonArray parameters;
  for (const TRESTRequestParameter& p : CustomParams.Items())
    parameters.append(QJsonObject{{"name", p.Name},
                                  {"value", p.Value},
                                  {"kind", ParameterKindText(p.Kind)},
                                  {"encode", !p.DoNotEncode}});
  return QJsonObject{{"method", RequestMethodText(Method)},
                     {"url", URL},
                     {"resource", fResource},
                     {"contenttype", ContentType},
                     {"auth", auth},
                     {"parameters", parameters},
                     {"body", QString::fromLatin1(CustomBody.toBase64())}};
}

void TRESTRequestParams::FromJSONObject(const QJsonObject& json) {
  ResetToDefaults();
  if (json.contains("method")) Method = RequestMethodFromText(json.value("method").toString());
  if (json.contains("url")) URL = json.value("url").toString();
  if (json.contains("resource")) fResource = json.value("resource").toString();
  if (json.contains("contenttype")) ContentType = json.value("contenttype").toString();
  if (json.value("auth").isObject()) {
    const QJsonObject auth = json.value("auth").toObject();
    if (auth.contains("method")) AuthMethod = AuthMethodFromText(auth.value("method").toString());
    for (const TAuthText& t : kAuthTexts)
      if (auth.contains(QLatin1String(t.Key))) this->*t.Field = auth.value(QLatin1String(t.Key)).toString();
  }
  if (json.value("parameters").isArray()) {
    for (const QJsonValue& v : json.value("parameters").toArray()) {
      if (!v.isObject()) continue;
      const QJsonObject o = v.toObject();
      TRESTRequestParameter& p = CustomParams.AddItem();
      p.Name = o.value("name").toString();
      p.Value = o.value("value").toString();
      p.Kind = ParameterKindFromText(o.value("kind").toString());
      if (o.value("encode").isBool()) p.DoNotEncode = !o.value("encode").toBool();
    }
  }
  if (json.contains("body")) {
    const auto decoded = QByteArray::fromBase64Encoding(json.value("body").toString().toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) throw platform::Exception(QStringLiteral("The request body is not valid Base64"));
    CustomBody = *decoded;
  }
}

void TRESTRequestParams::SaveToFile(const QString& fileName, bool withSecrets) const {
  QJsonObject json = AsJSONObject();
  if (!withSecrets) {
    QJsonObject auth = json.value("auth").toObject();
    for (const TAuthText& t : kAuthTexts)
      if (t.Secret) auth.insert(QLatin1String(t.Key), QString());
    json.insert("auth", auth);
  }
  // The file is the owner's before anything is written into it (the atomic write keeps its permissions).
  QFile file(fileName);
  const auto ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
  if (file.exists() ? !file.setPermissions(ownerOnly) : !file.open(QIODevice::WriteOnly, ownerOnly))
    throw platform::Exception(QStringLiteral("Cannot write the file %1: %2").arg(fileName, file.errorString()));
  file.close();
  platform::WriteFileWhole(fileName, QJsonDocument(json).toJson(QJsonDocument::Compact));
}

void TRESTRequestParams::LoadFromFile(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly))
    throw platform::Exception(QStringLiteral("Cannot read the file %1: %2").arg(fileName, file.errorString()));
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
  if (error.error != QJsonParseError::NoError) throw platform::Exception(error.errorString());
  if (!doc.isObject()) throw platform::Exception(QStringLiteral("The request file does not hold a JSON object"));
  FromJSONObject(doc.object());
}

QString TRESTRequestParams::ToString() const {
  if (fResource.isEmpty()) return URL;
  QString address = URL, resource = fResource;
  while (address.endsWith('/')) address.chop(1);
  while (resource.startsWith('/')) resource.remove(0, 1);
  return address + " + --> " + resource;
}

TRESTResult RESTExecute(const TRESTRequestParams& request, int timeoutMs, const QString& caFile) {
  platform::Http::Request http;
  http.Method = RequestMethodText(request.Method).toLatin1();
  QString resource = request.Resource();
  QStringList query, cookies;
  for (const TRESTRequestParameter& p : request.CustomParams.Items()) {
    switch (p.Kind) {
      case TRESTRequestParameterKind::pkURLSEGMENT:
        resource.replace('{' + p.Name + '}', Encoded(p));
        break;
      case TRESTRequestParameterKind::pkHTTPHEADER:
        // A line break in a header would start another header.
        if (!p.Name.contains(QRegularExpression("[\r\n:]")) && !p.Value.contains(QRegularExpression("[\r\n]")))
          http.Headers.append({p.Name.toUtf8(), p.Value.toUtf8()});
        break;
      case TRESTRequestParameterKind::pkCOOKIE:
        cookies << QString::fromLatin1(QUrl::toPercentEncoding(p.Name)) + '=' + Encoded(p);
        break;
      case TRESTRequestParameterKind::pkGETorPOST:
        query << QString::fromLatin1(QUrl::toPercentEncoding(p.Name)) + '=' + Encoded(p);
        break;
      case TRESTRequestParameterKind::pkREQUESTBODY:
        break;
    }
  }
  QString url = request.URL;
  if (!resource.isEmpty()) {
    while (url.endsWith('/')) url.chop(1);
    url += '/' + (resource.startsWith('/') ? resource.mid(1) : resource);
  }
  if (!query.isEmpty()) url += (url.contains('?') ? '&' : '?') + query.join('&');
  http.Url = url;
  if (!cookies.isEmpty()) http.Headers.append({"Cookie", cookies.join("; ").toUtf8()});
  QByteArray body = request.CustomBody;
  for (const TRESTRequestParameter& p : request.CustomParams.Items())
    if (p.Kind == TRESTRequestParameterKind::pkREQUESTBODY && body.isEmpty()) body = p.Value.toUtf8();
  if (!body.isEmpty()) {
    http.Body = body;
    if (!request.ContentType.isEmpty()) http.Headers.append({"Content-Type", request.ContentType.toUtf8()});
  }
  if (request.AuthMethod == amBASIC) {
    http.User = request.AuthUsername;
    http.Password = request.AuthPassword;
  }
  http.TimeoutMs = timeoutMs > 0 ? timeoutMs : 60000;
  http.ConnectTimeoutMs = std::min(http.TimeoutMs, 30000);
  http.CaFile = caFile;
  http.MaxResponseBytes = 16 * 1024 * 1024;

  const platform::Http::Response response = platform::Http::Send(http);
  TRESTResult result;
  result.Content = QString::fromUtf8(response.Body);
  result.StatusCode = response.Ok() ? int(response.Status) : 0;
  result.Success = response.Ok() && response.Status == 200;
  result.Error = response.Error;
  return result;
}
