/*
 * Sends one Infinity loyalty request as a SOAP call from a worker thread and sorts the answer into
 * result fields. The document builders turn the sale, member or day-end rows into an XML text,
 * Envelope carries that text as a string parameter, and Call posts it. The way back has two
 * layers: ReadEnvelope takes the result string out of the SOAP message, and ResponseFields then
 * parses that string as a second XML document. run chooses the operation and ReadReply interprets
 * the fields by request kind; both write members that the finished handler reads afterwards on the
 * object's own thread.
 */
#include "pos/payments/Loyalty_InfinityU.h"

#include <QtCore/QDir>
#include <QtCore/QHash>
#include <QtCore/QLocale>
#include <QtCore/QXmlStreamReader>
#include <QtCore/QXmlStreamWriter>
#include <cmath>
#include <optional>

#include "platform/Clock.h"
#include "platform/Http.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"

namespace infinity {

namespace {

constexpr const char* kSoapEnv = "http://schemas.xmlsoap.org/soap/envelope/";
constexpr const char* kSoapEncoding = "http://schemas.xmlsoap.org/soap/encoding/";
constexpr const char* kXsd = "http://www.w3.org/2001/XMLSchema";
constexpr const char* kXsi = "http://www.w3.org/2001/XMLSchema-instance";

// Enough for element content only: quotation marks pass unchanged, so the result must not be put
// in an attribute. Envelope later escapes the finished document once more as a string, so an
// ampersand in a value is escaped twice on the wire, once for each parser that reads it.
QString Escaped(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (const QChar c : text) {
    if (c == QLatin1Char('&')) out += QLatin1String("&amp;");
    else if (c == QLatin1Char('<')) out += QLatin1String("&lt;");
    else if (c == QLatin1Char('>')) out += QLatin1String("&gt;");
    else out += c;
  }
  return out;
}

// A document as the service reads it: one element a line, indented by tabs, every value as character data.
class TDoc {
public:
  TDoc& Open(const char* name) {
    Line(QLatin1Char('<') + QLatin1String(name) + QLatin1Char('>'));
    // The tag is written before its name joins fOpen, so it is indented to its parent's depth.
    // fJustOpened is set after Line because Line clears it.
    fOpen.append(QLatin1String(name));
    fJustOpened = true;
    return *this;
  }
  TDoc& Close() {
    // Removing the name first brings the closing tag back to the depth of the opening one. Each
    // Close needs a matching Open, since takeLast requires a list that is not empty.
    const QString name = fOpen.takeLast();
    const QString close = QStringLiteral("</") + name + QLatin1Char('>');
    // An element left without children is empty, not a line break and tabs.
    if (fJustOpened) {
      fOut += close;
      fJustOpened = false;
      return *this;
    }
    return Line(close);
  }
  // An element with its value; `endTag` replaces the closing tag where the service expects another form.
  TDoc& Text(const char* name, const QString& value, const char* endTag = nullptr) {
    const QString close =
        endTag ? QLatin1String(endTag) : QStringLiteral("</") + QLatin1String(name) + QLatin1Char('>');
    return Line(QLatin1Char('<') + QLatin1String(name) + QLatin1Char('>') + Escaped(value) + close);
  }
  QString Done() const { return fOut; }

private:
  TDoc& Line(const QString& line) {
    if (!fOut.isEmpty()) fOut += QLatin1Char('\n');
    // One tab for each element still open. The line break comes before a line, not after it, so
    // the text has no trailing break.
    fOut += QString(fOpen.size(), QLatin1Char('\t')) + line;
    fJustOpened = false;
    return *this;
  }
  QString fOut;
  bool fJustOpened = false;
  QStringList fOpen;
};

// Adds the lines inside the element the caller has open and leaves that element open. Prices, VAT
// and quantities are already text in the lines and are copied without reformatting.
void ItemsXml(TDoc& d, const T_Loyalty_Inf_POS_Items& items) {
  d.Open("item");
  for (const R_POS_Inf_Item& i : items) {
    // The comparison is exact: only the lower-case yes marks the line as VAT and sets taxType 1;
    // everything else gives an empty indicator and taxType 0.
    const bool vat = i.VatInc == QLatin1String("yes");
    d.Open("Item")
        .Text("itemPurchaseValue", i.price)
        .Text("vatableIndicator", vat ? QStringLiteral("VAT") : QString())
        .Text("costIncVat", i.price)
        .Text("itemDiscountValue", QStringLiteral("0.0"), "</itemDiscountValue >")
        .Text("taxType", vat ? QStringLiteral("1") : QStringLiteral("0"))
        .Text("taxPerc", i.order_VatPer)
        .Open("product")
        .Text("supplierDescription", i.SupplierName)
        .Text("productId", i.ProductID)
        .Text("description", i.description)
        .Text("brandName", {})
        .Text("costExcVat", i.price_excl)
        .Text("deletedInd", QStringLiteral("N"))
        .Text("discontinuedInd", QStringLiteral("N"))
        .Text("unitMeasurement", {})
        .Open("department")
        .Text("departmentName", {})
        .Text("reportingDepartmentNumber", i.Category)
        .Text("departmentLevel", QStringLiteral("0"))
        .Text("levelId", QStringLiteral("0"))
        .Text("description", {})
        .Text("departmentNumber", {})
        .Close()
        .Close()
        .Text("vatAmount", i.VAT)
        .Text("quantity", i.quantity)
        .Close();
  }
  d.Close();
}

// Only the birth date is filled in from the member; names, cell number and e-mail go out empty
// even when the member has them.
void MemberXml(TDoc& d, const R_Inf_Member& m) {
  d.Open("posMemberVO")
      .Text("title", {})
      .Text("firstName", {})
      .Text("surname", {})
      .Text("birthDate", DateText(m.dob.startOfDay(), QStringLiteral("SAST")))
      .Text("gender", {})
      .Text("cellNumber", {})
      .Text("email", {})
      .Text("communicationType", QStringLiteral("0"))
      .Close();
}

QString Count(const T_Loyalty_Inf_POS_Items& items) { return QString::number(items.size()); }

// Replaces every point, so it expects a number without thousands separators: 1234.50 becomes
// 1234,50 on a till with a decimal comma.
QString LocalDecimal(QString text) {
  const QString point = QLocale().decimalPoint();
  if (point != QLatin1String(".")) text.replace(QLatin1Char('.'), point);
  return text;
}

}  // namespace

RSettings Settings() {
  const platform::IniFile ini(platform::ProgramFile("files/settings.ini"));
  RSettings s;
  s.Host = ini.ReadString("Infinity", "Host", "").trimmed();
  while (s.Host.endsWith(QLatin1Char('/'))) s.Host.chop(1);
  s.Namespace = ini.ReadString("Infinity", "Namespace", "").trimmed();
  s.CaFile = platform::CaFileSetting("Infinity");
  bool ok = false;
  const int seconds = ini.ReadString("Infinity", "TimeOut", "30").trimmed().toInt(&ok);
  // A value that is not a whole number, or is zero or negative, falls back to 30, so abc and -5
  // both give 30 seconds.
  s.TimeOutSeconds = ok && seconds > 0 ? seconds : 30;
  return s;
}

// The zone is only a label put behind the time: nothing is converted, so the caller must pass a
// time that already belongs to that zone.
QString DateText(const QDateTime& pWhen, const QString& pZone) {
  return pWhen.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QLatin1Char(' ') + pZone;
}

QString Fixed2(const platform::Currency& pAmount) { return LocalDecimal(pAmount.Format(2)); }

QString Fixed2(double pAmount) { return Fixed2(platform::Currency::FromDouble(pAmount)); }

// Fifteen significant digits hide binary noise, so 0.1 + 0.2 gives 0.3, and trailing zeros are
// dropped. From 1e15 upwards the text switches to exponent form.
QString General(double pValue) { return LocalDecimal(QString::number(pValue, 'g', 15)); }

// Wraps a single sale as a batch of one transaction. Sale totals, operator and tender come from
// the first line, and the other lines' order_ values for them are ignored; totalItems counts
// lines, not quantities.
QString RewardBatchXml(const R_Inf_Token_Auth& a, const R_Inf_Member& m, const T_Loyalty_Inf_POS_Items& items,
                       const QDateTime& pNow) {
  if (items.isEmpty()) return {};
  const R_POS_Inf_Item& s = items.first();
  TDoc d;
  // pNow stamps the upload, while TrnDate carries the sale's own date under the label GMT+2
  // instead of SAST.
  d.Open("Batch")
      .Text("batchUploadDate", DateText(pNow, QStringLiteral("SAST")))
      .Text("merchantId", QStringLiteral("0"))
      .Text("storeId", a.Merch_ID)
      .Text("totalPurchaseValue", s.order_total)
      .Text("totalTransactions", QStringLiteral("1"))
      .Text("totalItems", Count(items))
      .Open("transaction")
      .Open("PosTrxVO")
      .Text("storeId", a.Merch_ID)
      .Text("merchantId", QStringLiteral("0"))
      .Text("cardNumber", m.card_number)
      .Text("TrnDate", DateText(s.order_date, QStringLiteral("GMT+2")))
      .Text("trxType", QStringLiteral("1"))
      .Text("posRefCode", s.order_Drawer)
      .Text("purchaseValue", s.order_total)
      .Text("trxDiscount", s.order_Discount)
      .Text("totalVatAmount", s.order_VAT)
      .Text("totalItems", Count(items))
      .Text("posTrxId", s.order_reference)
      .Text("posTrxType", QStringLiteral("CS"))
      .Text("costValueIncVat", QStringLiteral("0"))
      .Text("isEcommerce", QStringLiteral("true"))
      .Text("thirdPartyReference", s.order_reference)
      .Text("operatorId", s.order_UID)
      .Text("operatorName", s.order_User);
  ItemsXml(d, items);
  d.Open("tender")
      .Open("Tender")
      .Text("type", s.order_TenderType)
      .Text("amount", s.order_total)
      .Text("change", QStringLiteral("0.00"))
      .Text("rounding", QStringLiteral("0.00"))
      .Close()
      .Close();
  MemberXml(d, m);
  return d.Close().Close().Close().Done();
}

// Has PosTrxVO as its root, without the batch wrapper. The sale is identified by order_GUID here
// and by order_reference in the reward batch, storeId comes from StoreCode rather than Merch_ID,
// and trxType is 2 instead of 1.
QString RedemptionXml(const R_Inf_Token_Auth& a, const R_Inf_Member& m, const T_Loyalty_Inf_POS_Items& items) {
  if (items.isEmpty()) return {};
  const R_POS_Inf_Item& s = items.first();
  TDoc d;
  d.Open("PosTrxVO")
      .Text("cashupNo", QStringLiteral("10"))
      .Text("storeId", a.StoreCode)
      .Text("merchantId", QStringLiteral("0"))
      .Text("cardNumber", m.card_number)
      .Text("TrnDate", DateText(s.order_date, QStringLiteral("SAST")))
      .Text("trxType", QStringLiteral("2"))
      .Text("redeemAmount", m.redeem.redeem_amount)
      .Text("posRefCode", s.order_Drawer)
      .Text("purchaseValue", s.order_total)
      .Text("trxDiscount", s.order_Discount)
      .Text("totalVatAmount", s.order_VAT)
      .Text("totalItems", Count(items))
      .Text("posTrxId", s.order_GUID)
      .Text("posTrxType", QStringLiteral("CS"))
      .Text("costValueIncVat", QStringLiteral("0"))
      .Text("archStoreCode", a.StoreCode)
      .Text("isOnline", QStringLiteral("true"))
      .Text("operatorId", s.order_UID)
      .Text("operatorName", s.order_User)
      .Text("trainingMode", QStringLiteral("false"));
  ItemsXml(d, items);
  d.Open("tender").Open("Tender").Text("type", s.order_TenderType).Text("amount", s.order_total).Close().Close();
  MemberXml(d, m);
  return d.Close().Done();
}

// Needs no sale lines: invoice number, terminal, user and amount come from the redeem part of the
// member record.
QString GiftLoadXml(const R_Inf_Token_Auth& a, const R_Inf_Member& m, const QDateTime& pNow) {
  TDoc d;
  return d.Open("GiftTrxVO")
      .Text("cardNumber", m.card_number)
      .Text("TrnDate", DateText(pNow, QStringLiteral("SAST")))
      .Text("posTrxId", m.redeem.InvNumber)
      .Text("giftLoadAmount", m.redeem.giftload_amount)
      .Text("deviceId", m.redeem.POSTerminal)
      .Text("archStoreCode", a.StoreCode)
      .Text("isOnline", QStringLiteral("true"))
      .Text("isCleared", QStringLiteral("true"))
      .Text("bankYourChange", QStringLiteral("false"))
      .Text("trainingMode", QStringLiteral("false"))
      .Text("operatorId", m.redeem.UserID)
      .Text("operatorName", m.redeem.User)
      .Close()
      .Done();
}

// An empty list still gives a complete document with an empty DailySalesTransactions, and run
// sends it.
QString DayEndXml(const T_Loyalty_Inf_DayEnd& pRows) {
  TDoc d;
  d.Open("DailySalesBatch").Open("DailySalesTransactions");
  for (const R_Inf_DayEnd& r : pRows)
    d.Open("DailySalesTransactionVO")
        .Text("extractedDate", DateText(r.NowDate, QStringLiteral("SAST")))
        .Text("transactionDate", DateText(r.TranDate, QStringLiteral("SAST")))
        .Text("transactionTrackingNumber", r.INVNumber)
        .Text("accountNumber", r.ClientAccNo)
        .Text("transactionTotal", r.InvTotal)
        .Text("cardNumber", r.Card)
        .Text("lastLineNumber", r.lastLineNumber)
        .Text("storeCloseNumber", r.FloatID)
        .Text("archStoreCode", r.StoreCode)
        .Text("transactionVoided", r.Void)
        .Close();
  return d.Close().Close().Done();
}

QByteArray Envelope(const QString& pNamespace, const QString& pOperation,
                    const QList<QPair<QString, QString>>& pParameters) {
  QByteArray out;
  QXmlStreamWriter w(&out);
  w.writeStartDocument();
  // Namespaces declared before the first start element are attached to that element, here the
  // Envelope, so their prefixes hold for the whole message.
  w.writeNamespace(QLatin1String(kSoapEnv), QStringLiteral("SOAP-ENV"));
  w.writeNamespace(QLatin1String(kXsd), QStringLiteral("xsd"));
  w.writeNamespace(QLatin1String(kXsi), QStringLiteral("xsi"));
  w.writeStartElement(QLatin1String(kSoapEnv), QStringLiteral("Envelope"));
  w.writeStartElement(QLatin1String(kSoapEnv), QStringLiteral("Body"));
  w.writeNamespace(pNamespace, QStringLiteral("NS1"));
  w.writeStartElement(pNamespace, pOperation);
  w.writeAttribute(QLatin1String(kSoapEnv), QStringLiteral("encodingStyle"), QLatin1String(kSoapEncoding));
  for (const auto& [name, value] : pParameters) {
    w.writeStartElement(name);
    // The value xsd:string is plain text to the writer, so it has a meaning only because the
    // prefix xsd was declared by hand above.
    w.writeAttribute(QLatin1String(kXsi), QStringLiteral("type"), QStringLiteral("xsd:string"));
    // Escapes the value, so an XML document passed as a parameter arrives as one string and not as
    // child elements.
    w.writeCharacters(value);
    w.writeEndElement();
  }
  w.writeEndDocument();
  return out;
}

// True means that a Body with an operation element was read; pResult is then the text of its first
// child, or empty if it has none. On false, pFault holds the reason, though a fault with an empty
// faultstring leaves it empty.
bool ReadEnvelope(const QByteArray& pReply, QString& pResult, QString& pFault) {
  pResult.clear();
  pFault.clear();
  QXmlStreamReader r(pReply);
  const QString env = QLatin1String(kSoapEnv);
  // Names are matched together with their namespace, so the prefix the service picks does not
  // matter.
  if (!r.readNextStartElement() || r.name() != QLatin1String("Envelope") || r.namespaceUri() != env) {
    pFault = QStringLiteral("The Infinity service's answer is not a SOAP message");
    return false;
  }
  while (r.readNextStartElement()) {
    if (r.name() != QLatin1String("Body") || r.namespaceUri() != env) {
      r.skipCurrentElement();
      continue;
    }
    if (!r.readNextStartElement()) break;
    if (r.name() == QLatin1String("Fault") && r.namespaceUri() == env) {
      QString text = QStringLiteral("SOAP fault");
      while (r.readNextStartElement()) {
        if (r.name() == QLatin1String("faultstring")) text = r.readElementText(QXmlStreamReader::IncludeChildElements);
        else r.skipCurrentElement();
      }
      pFault = text;
      return false;
    }
    // The operation's answer element holds the one return part.
    if (r.readNextStartElement()) pResult = r.readElementText(QXmlStreamReader::IncludeChildElements);
    // A message cut off inside the result sets the reader's error, so half a result is not
    // reported as success.
    if (r.hasError()) break;
    return true;
  }
  pFault = r.hasError() ? QStringLiteral("The Infinity service's answer is not readable: ") + r.errorString()
                        : QStringLiteral("The Infinity service's answer holds no result");
  return false;
}

// Break tags vanish without a space in their place, so the text before and after one is joined
// directly. A reply consisting of the word null gives an empty string.
QString StripBreakTags(const QString& pText) {
  if (pText.trimmed() == QLatin1String("null")) return {};
  QString text = pText;
  return text.remove(QStringLiteral("<br>")).trimmed();
}

QString SlipTextFromReply(const QString& pText) {
  if (pText.trimmed() == QLatin1String("null")) return {};
  QString text = pText;
  // For example, ==Hi==#brBye#br becomes Hi, a line break and Bye: every equals sign goes, #br
  // turns into CR LF, and the last trim removes the break at the end.
  text = text.remove(QLatin1Char('=')).trimmed();
  return text.replace(QStringLiteral("#br"), QStringLiteral("\r\n")).trimmed();
}

}  // namespace infinity

namespace {

// The direct children of the document element's first "response", by name; nullopt for a text that is
// not well-formed XML.
std::optional<QHash<QString, QString>> ResponseFields(const QString& text) {
  QXmlStreamReader r(text);
  QHash<QString, QString> fields;
  bool seen = false;
  if (r.readNextStartElement()) {
    while (r.readNextStartElement()) {
      if (r.name() != QLatin1String("response") || seen) {
        r.skipCurrentElement();
        continue;
      }
      seen = true;
      while (r.readNextStartElement()) {
        // Copied before the value is read, because name() is a view that the next read makes
        // invalid.
        const QString name = r.name().toString();
        const QString value = r.readElementText(QXmlStreamReader::IncludeChildElements);
        if (!fields.contains(name)) fields.insert(name, value);
      }
    }
  }
  while (!r.atEnd() && !r.hasError()) r.readNext();
  // The rest of the text is read to the end first, so an error after the response element also
  // discards the fields already collected.
  if (r.hasError()) return std::nullopt;
  return fields;
}

// Whole cents as an amount with two decimals; a text that is no number stays as it came.
QString CentsAmount(const QString& text) {
  // 1250 gives 12.50, or 12,50 with a decimal comma. An empty text, as for a missing field, is no
  // number and comes back empty.
  bool ok = false;
  // The conversion also accepts inf and nan, and nan would pass the size test below, hence the
  // separate check for a finite value.
  double cents = QLocale().toDouble(text.trimmed(), &ok);
  if (!ok) cents = QLocale::c().toDouble(text.trimmed(), &ok);
  // Beyond what an amount can hold it is no amount either.
  if (!ok || !std::isfinite(cents) || std::fabs(cents) > 1e15) return text;
  return infinity::Fixed2((platform::Currency::FromDouble(cents) / 100).Rounded(4));
}

}  // namespace

T_Loyalty_Infinity::T_Loyalty_Infinity(const R_Inf_Token_Auth& pAuth, const R_Inf_Member& pMember,
                                       const QString& pLogFilesPath, const QString& pRequestType,
                                       const T_Loyalty_Inf_POS_Items& p_Loyalty_POS_Items,
                                       const T_Loyalty_Inf_DayEnd& p_Loyalty_Inf_DayEnd, bool pDevMode)
    : gRequestType(pRequestType),
      f_Loyalty_POS_Items(p_Loyalty_POS_Items),
      f_Loyalty_Inf_DayEnd(p_Loyalty_Inf_DayEnd),
      fLogFilesPath(pLogFilesPath),
      fRequestType(pRequestType),
      fAuth(pAuth),
      fMember(pMember),
      fSettings(infinity::Settings()) {
  (void)pDevMode;
  // The handler finds the request's card, sale and amounts even when the request fails.
  fSystemResponse.member = pMember;
  fSystemResponse.redeem = pMember.redeem;
  // Naming this object as the context queues the handler to the thread the object lives in, which
  // needs an event loop. References to the results must not be kept beyond the handler.
  connect(this, &QThread::finished, this, [this] {
    if (OnTerminate) OnTerminate(*this);
    deleteLater();
  });
}

// run reads members of this object, so it must have ended before they are destroyed; deleting a
// running QThread also aborts the program.
T_Loyalty_Infinity::~T_Loyalty_Infinity() { wait(); }

T_Loyalty_Infinity* T_Loyalty_Infinity::Start(const R_Inf_Token_Auth& pAuth, const R_Inf_Member& pMember,
                                              const QString& pLogFilesPath, const QString& pRequestType,
                                              const T_Loyalty_Inf_POS_Items& pItems,
                                              const T_Loyalty_Inf_DayEnd& pDayEnd,
                                              std::function<void(T_Loyalty_Infinity&)> pOnTerminate) {
  auto* thread = new T_Loyalty_Infinity(pAuth, pMember, pLogFilesPath, pRequestType, pItems, pDayEnd, false);
  thread->OnTerminate = std::move(pOnTerminate);
  thread->start();
  return thread;
}

// A false return explains itself in one of two places: settings problems go to gMessage and leave
// pFault untouched, while transport, HTTP and SOAP problems go to pFault.
bool T_Loyalty_Infinity::Call(const QString& pOperation, const QList<QPair<QString, QString>>& pParameters,
                              QString& pResult, QString& pFault) {
  // The credentials travel in the body: only to a host whose certificate can be checked.
  if (!fSettings.Host.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) {
    gMessage = QStringLiteral("Infinity: the service address (Host of section Infinity in files/settings.ini) "
                              "must be an https address");
    return false;
  }
  if (fSettings.Namespace.isEmpty()) {
    gMessage = QStringLiteral("Infinity: the service namespace (Namespace of section Infinity in "
                              "files/settings.ini) is not set");
    return false;
  }
  platform::Http::Request call;
  call.Method = "POST";
  call.Url = fSettings.Host + QLatin1String(infinity::kEndpoint);
  call.Headers = {{"Content-Type", "text/xml; charset=utf-8"}, {"SOAPAction", "\"\""}};
  call.Body = infinity::Envelope(fSettings.Namespace, pOperation, pParameters);
  call.TimeoutMs = fSettings.TimeOutSeconds * 1000;
  call.ConnectTimeoutMs = call.TimeoutMs;
  call.CaFile = fSettings.CaFile;
  // A balance or a batch answer is small: a larger one fails the call.
  call.MaxResponseBytes = 4 * 1024 * 1024;
  const platform::Http::Response answer = platform::Http::Send(call);
  if (!answer.Ok()) {
    pFault = answer.Error;
    return false;
  }
  QString fault;
  // The envelope is read before the status is tested, because SOAP 1.1 sends faults with HTTP
  // status 500 and their text says more than the number.
  if (infinity::ReadEnvelope(answer.Body, pResult, fault) && answer.Status == 200) return true;
  // The status is reported when the envelope was readable but did not come with 200, or when the
  // fault text was empty. An HTML error page is reported as not being a SOAP message instead.
  pFault = fault.isEmpty() ? QStringLiteral("HTTP status %1").arg(answer.Status) : fault;
  return false;
}

// Reward and Redeem without sale lines, and an unknown kind, return before any call and set no
// message; the finished handler still runs.
void T_Loyalty_Infinity::run() {
  const R_Inf_Token_Auth& a = fAuth;
  const R_Inf_Member& m = fMember;
  QString operation, result, fault;
  QList<QPair<QString, QString>> parameters;
  if (fRequestType == QLatin1String("GetBalance")) {
    operation = QStringLiteral("loginGetBalance");
    parameters = {{"sourceId", a.SourceID},     {"username", a.UserName},
                  {"password", a.Password},     {"cardNumber", m.card_number},
                  {"birthDate", m.dob.toString(QStringLiteral("ddMMyyyy"))},
                  {"idNumber", m.id_number},    {"surname", m.last_name},
                  {"archStoreCode", a.Merch_ID}};
  } else if (fRequestType == QLatin1String("Reward")) {
    if (f_Loyalty_POS_Items.isEmpty()) return;
    operation = QStringLiteral("uploadBatch");
    parameters = {{"sourceId", a.SourceID},
                  {"username", a.UserName},
                  {"password", a.Password},
                  {"batchXml", infinity::RewardBatchXml(a, m, f_Loyalty_POS_Items, platform::Clock::Now())}};
  } else if (fRequestType == QLatin1String("Redeem")) {
    if (f_Loyalty_POS_Items.isEmpty()) return;
    operation = QStringLiteral("redeemTransaction");
    // Redeem identifies itself by the token alone; source, user name and password are not sent.
    parameters = {{"token", m.confirmToken}, {"trxXmlRequest", infinity::RedemptionXml(a, m, f_Loyalty_POS_Items)}};
  } else if (fRequestType == QLatin1String("GiftLoad")) {
    operation = QStringLiteral("giftLoad");
    parameters = {{"sourceId", a.SourceID},
                  {"username", a.UserName},
                  {"password", a.Password},
                  {"giftTrxVOXml", infinity::GiftLoadXml(a, m, platform::Clock::Now())}};
  } else if (fRequestType == QLatin1String("DayEnd")) {
    operation = QStringLiteral("uploadDailySalesBatch");
    parameters = {{"sourceId", a.SourceID},
                  {"username", a.UserName},
                  {"password", a.Password},
                  {"dailySalesBatchXML", infinity::DayEndXml(f_Loyalty_Inf_DayEnd)}};
  } else {
    return;
  }
  if (!Call(operation, parameters, result, fault)) {
    // For a Reward the fault text takes the place of the reply in gResponse. It is empty after a
    // settings problem, whose text is in gMessage.
    if (fRequestType == QLatin1String("Reward")) gResponse = fault;
    return;
  }
  ReadReply(result);
  gResponse = result;
}

void T_Loyalty_Infinity::ReadReply(const QString& pReply) {
  const auto fields = ResponseFields(pReply);
  // Text that is not well-formed XML leaves the results as they were, gSuccess included; run still
  // stores the raw reply.
  if (!fields) return;
  // A missing field reads as an empty string, so a reply without a status is treated as refused.
  const auto field = [&](const char* name) { return fields->value(QLatin1String(name)); };
  const QString& kind = fRequestType;
  gStatusCode = field("status");
  // Read before the status test, so the token is taken over from a refused balance request as
  // well.
  if (kind == QLatin1String("GetBalance")) fSystemResponse.token = field("securityToken");
  if (gStatusCode.toLower() != QLatin1String("ok")) {
    gMessage = field("message");
    return;
  }
  gSuccess = true;
  R_Inf_Response& r = fSystemResponse;
  if (kind == QLatin1String("GetBalance")) {
    r.member.card_number = field("cardNumber");
    r.member.first_name = field("memberName");
    r.printMsg = field("printMsg");
    r.operatorMsg = field("operatorDisplay");
    r.customerMsg = field("customerDisplay");
    r.reqOverride = field("requestOverride");
    r.balance.balance = CentsAmount(field("availableBalance"));
    r.balance.giftLoadThreshold = CentsAmount(field("giftLoadThreshold"));
    r.balance.bankChangeThreshold = CentsAmount(field("bankYourChangeThreshold"));
    return;
  }
  if (kind == QLatin1String("DayEnd")) return;
  r.member.card_number = fMember.card_number;
  r.member.redeem.InvNumber = fMember.redeem.InvNumber;
  if (kind == QLatin1String("Reward")) gMessage = QStringLiteral("Infinity Transaction Submitted");
  else if (kind == QLatin1String("Redeem")) gMessage = QStringLiteral("Infinity Transaction Redeemed");
  else if (kind == QLatin1String("GiftLoad")) r.printMsg = field("printMsg");
}
