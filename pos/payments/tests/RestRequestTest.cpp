// The REST request description: its JSON form and file, the URL segments of its resource, its display text,
// and the exchange it drives against a scripted peer.
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/Exception.h"
#include "pos/payments/uRESTObjects.h"
#include "testsupport/FakeHttpPeer.h"
#include "testsupport/FakeServerMethodPeer.h"

namespace {

using Kind = TRESTRequestParameterKind;

// Builds TRESTRequestParams descriptions, takes them through JSON, Assign and a file, and finally
// sends one with RESTExecute to a scripted peer. Most round trips start from Filled, where every
// text differs, and end in ExpectSame; the JSON tests read over a filled description so that
// anything left behind shows. WriteResource creates a parameter for each {name} in the resource,
// so parameters added after it stand behind those, and the tests' indexes rely on that order.
// Reading JSON or assigning copies the parameters without rebuilding them.
void Param(TRESTRequestParams& r, const QString& name, const QString& value, Kind kind, bool doNotEncode) {
  TRESTRequestParameter& p = r.CustomParams.AddItem();
  p.Name = name;
  p.Value = value;
  p.Kind = kind;
  p.DoNotEncode = doNotEncode;
}

// A description with every field set to a value of its own.
TRESTRequestParams Filled() {
  TRESTRequestParams r;
  r.Method = TRESTRequestMethod::rmPATCH;
  r.URL = "https://api.example.test/v2/";
  // Called before the parameters are added, so the one for {id} takes index 0 and the three below
  // take 1 to 3.
  r.WriteResource("items/{id}");
  r.ContentType = "application/json";
  r.AuthMethod = amOAUTH2;
  int n = 0;
  // The order is part of the tests: the counter makes AuthUsername "text 1 é", ClientID "text 5 é"
  // and AuthScope "text 19 é". The accented letter shows that text outside ASCII survives the
  // file.
  for (QString* f : {&r.AuthUsername, &r.AuthUsernameKey, &r.AuthPassword, &r.AuthPasswordKey, &r.ClientID,
                     &r.ClientSecret, &r.AuthCode, &r.AccessToken, &r.AccessTokenSecret, &r.RequestToken,
                     &r.RequestTokenSecret, &r.RefreshToken, &r.OAuth1SignatureMethod, &r.OAuth2ResponseType,
                     &r.EndpointAuth, &r.EndpointAccessToken, &r.EndpointRequestToken, &r.EndpointRedirect,
                     &r.AuthScope})
    *f = QString("text %1 é").arg(++n);
  Param(r, "Accept", "application/json", Kind::pkHTTPHEADER, false);
  Param(r, "q", "a b&c", Kind::pkGETorPOST, true);
  Param(r, "session", "xyz", Kind::pkCOOKIE, false);
  // The length is given because a plain C string would end at the zero byte: seven characters of
  // JSON, the line end and the zero make 10.
  r.CustomBody = QByteArray("{\"a\":1}\r\n\0\xff", 10);
  return r;
}

void ExpectSame(const TRESTRequestParams& a, const TRESTRequestParams& b) {
  EXPECT_EQ(a.AsJSONObject(), b.AsJSONObject());
  EXPECT_EQ(a.Resource(), b.Resource());
  EXPECT_EQ(a.CustomBody, b.CustomBody);
  // Fatal, so that the loop cannot index past the end of the shorter list.
  ASSERT_EQ(a.CustomParams.Count(), b.CustomParams.Count());
  for (int i = 0; i < a.CustomParams.Count(); ++i) {
    // Compared again as C++ values, because a field that the JSON form lost on both sides would
    // pass the first check.
    EXPECT_EQ(a.CustomParams[i].Name, b.CustomParams[i].Name);
    EXPECT_EQ(a.CustomParams[i].Value, b.CustomParams[i].Value);
    EXPECT_EQ(a.CustomParams[i].Kind, b.CustomParams[i].Kind);
    EXPECT_EQ(a.CustomParams[i].DoNotEncode, b.CustomParams[i].DoNotEncode);
  }
}

TEST(RestRequestTest, ANewDescriptionIsAnEmptyGet) {
  TRESTRequestParams r;
  EXPECT_EQ(r.AsJSONObject(), TRESTRequestParams().AsJSONObject());
  const QJsonObject j = r.AsJSONObject();
  EXPECT_EQ(j.value("method").toString(), "GET");
  EXPECT_EQ(j.value("auth").toObject().value("method").toString(), "NONE");
  EXPECT_TRUE(j.value("parameters").toArray().isEmpty());
  EXPECT_EQ(j.value("body").toString(), "");
  EXPECT_EQ(j.keys().size(), 7);
  // The authentication method and the 19 texts that Filled sets.
  EXPECT_EQ(j.value("auth").toObject().keys().size(), 20);
  TRESTRequestParams f = Filled();
  f.ResetToDefaults();
  EXPECT_EQ(f.AsJSONObject(), r.AsJSONObject());
}

TEST(RestRequestTest, JsonFormAssignAndFileCarryEveryField) {
  const TRESTRequestParams source = Filled();
  const QJsonObject j = source.AsJSONObject();
  EXPECT_EQ(j.value("method").toString(), "PATCH");
  EXPECT_EQ(j.value("auth").toObject().value("method").toString(), "OAUTH2");
  EXPECT_EQ(j.value("auth").toObject().value("authscope").toString(), "text 19 é");
  const QJsonArray params = j.value("parameters").toArray();
  ASSERT_EQ(params.size(), 4);  // the three given and the {id} segment
  // The segment made from {id} comes first and is empty until someone fills it. "encode" is the
  // opposite of DoNotEncode.
  EXPECT_EQ(params[0].toObject(), (QJsonObject{{"name", "id"}, {"value", ""}, {"kind", "URL-SEGMENT"}, {"encode", true}}));
  EXPECT_EQ(params[2].toObject().value("encode"), QJsonValue(false)) << "q is sent as it stands";
  EXPECT_EQ(params[3].toObject().value("kind").toString(), "COOKIE");
  // The body is carried as Base64, since JSON text cannot hold arbitrary bytes.
  EXPECT_EQ(QByteArray::fromBase64(j.value("body").toString().toLatin1()), source.CustomBody);

  TRESTRequestParams fromJson;
  fromJson.FromJSONObject(j);
  ExpectSame(source, fromJson);

  TRESTRequestParams copy;
  copy.Assign(source);
  ExpectSame(source, copy);

  QTemporaryDir dir;
  const QString file = dir.filePath("request.json");
  // The second argument asks for the secrets to be written too; without it the loaded copy would
  // lack them and not be the same.
  source.SaveToFile(file, true);
  TRESTRequestParams loaded;
  loaded.LoadFromFile(file);
  ExpectSame(source, loaded);
  QFile raw(file);
  ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
  EXPECT_EQ(raw.readAll(), QJsonDocument(j).toJson(QJsonDocument::Compact));
}

TEST(RestRequestTest, TheFileIsTheOwnersAndKeepsNoSecretUnlessAsked) {
  QTemporaryDir dir;
  const QString file = dir.filePath("request.json");
  Filled().SaveToFile(file);
  // In Qt's permission bits 0x0070 is the group and 0x0007 everyone else, so the mask leaves out
  // only the owner's.
  EXPECT_EQ((QFile(file).permissions() & 0x0077).toInt(), 0) << "no one but the owner reads it";
  TRESTRequestParams loaded;
  loaded.LoadFromFile(file);
  // These eight come back empty, while the user name and the client ID, which are not treated as
  // secrets, are kept.
  for (const QString& secret : {loaded.AuthPassword, loaded.ClientSecret, loaded.AuthCode, loaded.AccessToken,
                                loaded.AccessTokenSecret, loaded.RequestToken, loaded.RequestTokenSecret,
                                loaded.RefreshToken})
    EXPECT_EQ(secret, "");
  EXPECT_EQ(loaded.AuthUsername, "text 1 é");
  EXPECT_EQ(loaded.ClientID, "text 5 é");
  // An existing readable file becomes the owner's too.
  QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
  Filled().SaveToFile(file);
  EXPECT_EQ((QFile(file).permissions() & 0x0077).toInt(), 0);
}

struct RJsonCase {
  const char* Name;
  const char* Json;
  const char* Error;   // nullptr: read without error
  int Parameters;      // parameters read
  const char* Method;  // the method the description ends with
};

// The refused cases also show how far reading got: after an unknown authentication the method is
// already PUT, whereas an unknown method leaves GET.
const RJsonCase kJson[] = {
    {"AuthAsTextIsIgnored", R"({"method":"post","auth":"BASIC"})", nullptr, 0, "POST"},
    {"ParametersAsObjectIsIgnored", R"({"parameters":{"name":"a"}})", nullptr, 0, "GET"},
    {"ANumberAmongParametersIsSkipped", R"({"parameters":[5,{"name":"a","kind":"header","encode":"no"}]})",
     nullptr, 1, "GET"},
    {"UnknownMethod", R"({"method":"FETCH"})", "Unsupported Request Method", 0, "GET"},
    {"UnknownAuthentication", R"({"method":"PUT","auth":{"method":"KERBEROS"}})",
     "Unsupported Authentication Method!", 0, "PUT"},
    {"BodyNotBase64", R"({"body":"**not base64**"})", "The request body is not valid Base64", 0, "GET"},
};

void PrintTo(const RJsonCase& c, std::ostream* os) { *os << c.Name; }

class RestJsonTest : public ::testing::TestWithParam<RJsonCase> {};

TEST_P(RestJsonTest, ReadsWhatItCanAndRefusesTheRest) {
  const RJsonCase& c = GetParam();
  // Starts full, with PATCH, OAuth 2 and four parameters, so the expected GET, amNONE and counts
  // of 0 or 1 hold only if reading first resets everything.
  TRESTRequestParams r = Filled();
  const QJsonObject json = QJsonDocument::fromJson(c.Json).object();
  if (c.Error) {
    // Caught by hand because the text of the error matters as well as its type.
    try {
      r.FromJSONObject(json);
      ADD_FAILURE() << "no error";
    } catch (const platform::Exception& e) {
      EXPECT_EQ(e.Message(), c.Error);
    }
  } else {
    EXPECT_NO_THROW(r.FromJSONObject(json));
  }
  // Checked after an error too: the description then holds the defaults plus whatever was read
  // before the refusal.
  EXPECT_EQ(r.CustomParams.Count(), c.Parameters);
  EXPECT_EQ(RequestMethodText(r.Method), c.Method);
  EXPECT_EQ(r.AuthMethod, amNONE);
  // True for the one case with a header parameter, whose kind is written in lower case and whose
  // "encode" is the text "no".
  if (c.Parameters == 1) {
    EXPECT_EQ(r.CustomParams[0].Kind, Kind::pkHTTPHEADER);
    EXPECT_FALSE(r.CustomParams[0].DoNotEncode) << "a non-Boolean encode leaves the default";
  }
}

INSTANTIATE_TEST_SUITE_P(Forms, RestJsonTest, ::testing::ValuesIn(kJson),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(RestRequestTest, AFileWithoutAnObjectIsRefused) {
  QTemporaryDir dir;
  // The first text is valid JSON but an array, the second cannot be parsed; both are refused in
  // the same way.
  for (const QByteArray& text : {QByteArray("[1,2]"), QByteArray("{not json")}) {
    QFile f(dir.filePath("r.json"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
    // Closed first, so that the buffered text is in the file before it is loaded.
    f.close();
    TRESTRequestParams r;
    EXPECT_THROW(r.LoadFromFile(f.fileName()), platform::Exception) << text.constData();
  }
  TRESTRequestParams r;
  EXPECT_THROW(r.LoadFromFile(dir.filePath("missing.json")), platform::Exception);
}

TEST(RestRequestTest, TheResourceRebuildsItsUrlSegments) {
  TRESTRequestParams r;
  Param(r, "own", "1", Kind::pkURLSEGMENT, false);  // made by hand: never removed
  r.WriteResource("orders/{id}/lines/{pid}");
  ASSERT_EQ(r.CustomParams.Count(), 3);
  EXPECT_EQ(r.CustomParams[1].Name, "id");
  EXPECT_EQ(r.CustomParams[2].Name, "pid");
  r.CustomParams[1].Value = "42";
  // {pid} is no longer in the resource, so its parameter goes, while {id} stays with the value set
  // above.
  r.WriteResource("orders/{id}");
  ASSERT_EQ(r.CustomParams.Count(), 2);
  EXPECT_EQ(r.CustomParams[1].Name, "id");
  EXPECT_EQ(r.CustomParams[1].Value, "42") << "a kept segment keeps its value";
  // An empty resource removes the parameters that came from the resource and spares the one made
  // by hand.
  r.WriteResource("");
  ASSERT_EQ(r.CustomParams.Count(), 1);
  EXPECT_EQ(r.CustomParams[0].Name, "own");
  // Read from JSON or copied, a resource does not rebuild.
  r.FromJSONObject(QJsonObject{{"resource", "a/{x}"}});
  // Reading replaced the whole list, so "own" is gone as well, and {x} did not create a parameter.
  EXPECT_EQ(r.CustomParams.Count(), 0);
}

TEST(RestRequestTest, ToStringJoinsAddressAndResource) {
  TRESTRequestParams r;
  r.URL = "http://host/api//";
  // Without a resource the address is shown untouched, both slashes included.
  EXPECT_EQ(r.ToString(), "http://host/api//");
  r.WriteResource("//card/pay");
  // With a resource, the slashes at the end of the address and at the start of the resource are
  // trimmed.
  EXPECT_EQ(r.ToString(), "http://host/api + --> card/pay");
}

TEST(RestRequestTest, TheExchangeSendsWhatTheDescriptionSays) {
  testsupport::FakeHttpPeer peer;
  // The slash in the value "a/b" has to arrive as %2F; left plain, it would split one segment into
  // two and miss this reply.
  peer.SetReply("/api/items/a%2Fb", {200, R"({"ok":true})"});
  peer.SetReply("/api/fail", {500, "broken"});
  TRESTRequestParams r;
  r.Method = TRESTRequestMethod::rmPOST;
  r.URL = peer.BaseUrl() + "/api";
  r.WriteResource("items/{id}");
  r.CustomParams[0].Value = "a/b";
  r.ContentType = "application/json";
  Param(r, "Accept", "application/json", Kind::pkHTTPHEADER, false);
  // The value tries to begin a header line of its own with a line break.
  Param(r, "X-Bad", "a\r\nInjected: 1", Kind::pkHTTPHEADER, false);
  Param(r, "q", "a b", Kind::pkGETorPOST, false);
  r.CustomBody = "{\"x\":1}\r\n";
  const TRESTResult ok = RESTExecute(r, 5000, {});
  EXPECT_TRUE(ok.Success);
  EXPECT_EQ(ok.StatusCode, 200);
  EXPECT_EQ(ok.Content, R"({"ok":true})");
  // Fatal, since the next line takes the first call.
  ASSERT_EQ(peer.Calls().size(), 1);
  const auto call = peer.Calls()[0];
  EXPECT_EQ(call.Method, "POST");
  // Sent byte for byte, line end included; the query parameter q is not mixed into it although the
  // method is POST.
  EXPECT_EQ(call.Body, "{\"x\":1}\r\n");
  EXPECT_EQ(call.Headers.value("accept"), "application/json");
  EXPECT_EQ(call.Headers.value("content-type"), "application/json");
  EXPECT_FALSE(call.Headers.contains("injected")) << "a header value cannot add a header";

  // Drops every parameter, {id} included, and "fail" has no braces to create new ones; method,
  // address and body stay as they were.
  r.CustomParams.Clear();
  r.WriteResource("fail");
  const TRESTResult failed = RESTExecute(r, 5000, {});
  // A status of 500 comes back as a result and not as an exception, with the peer's body kept for
  // the caller.
  EXPECT_FALSE(failed.Success);
  EXPECT_EQ(failed.StatusCode, 500);
  EXPECT_EQ(failed.Content, "broken");
}

}  // namespace
