/*
 * Sends one card or reversal request to a REST service from a worker thread and turns the reply
 * into result fields. StartWith stores the completion and starts the thread; run then picks the
 * path, SendRequest posts the body and ReadReply judges the answer. The end of the thread brings
 * control back to the UI thread, where Complete hands the object to the completion. The result
 * fields are plain members written by the worker, so they are meant to be read from the completion
 * on.
 */
#include "pos/payments/TJ_Pay.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include "platform/BoundedRead.h"

#include "pos/payments/uRESTObjects.h"

QPointer<T_TJ_Pay> Pay_TJ_Thread;
QPointer<T_TJ_Pay> Revers_TJ_Thread;

namespace {

const QString kCardPath = QStringLiteral("/tjpos/v1/card");
const QString kReversePath = QStringLiteral("/tjpos/v1/reverse");

bool IsCardCode(const QString& code) { return code == "10" || code == "20" || code == "70" || code == "60"; }

// A text value as JSON writes it, quotes included.
QString JsonText(const QString& value) {
  // QJsonDocument holds only an array or object, so the text travels in a one-element array and
  // the brackets are cut off: ["10"] becomes "10", with inner quotes already escaped.
  const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
  return QString::fromUtf8(array.mid(1, array.size() - 2));
}

// The value is pasted in as it stands, so it must already be valid JSON, from JsonText or
// CentsText.
QString Member(const QString& key, const QString& value) { return '"' + key + "\": " + value; }

}  // namespace

T_TJ_Pay::T_TJ_Pay(const QString& pLogFilesPath, int ptimeOut, const R_TJ_Submit& pRequest, const QString& pHost,
                   const QString& pCaFile)
    : fURL(pHost), f_TJ_Submit(pRequest), ftimeOut(ptimeOut), gLogFile(pLogFilesPath), fCaFile(pCaFile) {
  // `finished` comes from the worker; the completion runs where this object lives, the UI thread.
  connect(this, &QThread::finished, this, [this] {
    // The completion gets a reference to this object, so it has to run before the deletion is
    // queued.
    Complete();
    deleteLater();
  });
}

void T_TJ_Pay::StartWith(std::function<void(T_TJ_Pay&)> onDone) {
  fOnDone = std::move(onDone);
  start();
}

void T_TJ_Pay::FinishNow() {
  // Once run has returned the results are final. The queued finished signal may still arrive
  // later; it then finds fCompleted set and only frees the object.
  wait();
  Complete();
}

void T_TJ_Pay::Complete() {
  if (fCompleted) return;
  // Set before the call, so a completion that itself leads to FinishNow does not run twice.
  fCompleted = true;
  if (fOnDone) fOnDone(*this);
}

QString T_TJ_Pay::CentsText(platform::Currency amount) {
  // Rounding to two decimals first lets the division by the raw units of one cent come out even.
  return QString::number(amount.Rounded(2).Raw() / (platform::Currency::Scale / 100));
}

QString T_TJ_Pay::BuildBody(const QString& pKind) const {
  const R_TJ_Submit& r = f_TJ_Submit;
  QStringList members;
  if (pKind == "reverse") {
    members << Member("reference", JsonText(r.reference)) << Member("original_reference", JsonText(r.ref_reverse));
  } else {
    members << Member("tran", JsonText(r.tran)) << Member("amount", CentsText(r.amount))
            << Member("reference", JsonText(r.reference)) << Member("pos", JsonText(r.pos))
            << Member("store", JsonText(r.store)) << Member("chain", JsonText(r.chain));
    if (pKind == "70" || pKind == "60") members << "\"cash\" : " + CentsText(r.cash);
  }
  return "{   " + members.join(",    ") + "  } ";
}

void T_TJ_Pay::run() {
  const QString& code = f_TJ_Submit.tran;
  // Any other code sends nothing, yet the thread still finishes and the completion runs with
  // gSuccess false.
  if (IsCardCode(code)) {
    SendRequest(code, kCardPath);
    ReadReply(code);
  } else if (code == "reverse") {
    SendRequest(code, kReversePath);
    ReadReply(code);
  }
}

void T_TJ_Pay::ClearResult() {
  gMessage.clear();
  gSuccess = false;
  gStatusCode = 0;
  gResponse.clear();
  gResponseCode.clear();
}

void T_TJ_Pay::SendRequest(const QString& pKind, const QString& pPath) {
  TRESTRequestParams request;
  request.Method = TRESTRequestMethod::rmPOST;
  request.URL = fURL + pPath;
  request.WriteResource({});
  request.ContentType = "application/json";
  request.AuthMethod = amNONE;
  request.CustomBody = (BuildBody(pKind) + "\r\n").toUtf8();
  TRESTRequestParameter& accept = request.CustomParams.AddItem();
  accept.Name = "Accept";
  accept.Value = "application/json";
  accept.Kind = TRESTRequestParameterKind::pkHTTPHEADER;
  ClearResult();
  const TRESTResult result = RESTExecute(request, ftimeOut, fCaFile);
  gResponse = result.Content;
  gStatusCode = result.StatusCode;
  gSuccess = result.Success;
}

void T_TJ_Pay::ReadReply(const QString& pKind) {
  // Tested before gSuccess, so that a call without any answer gets the time-out text and not the
  // general one.
  if (gResponse.isEmpty()) {
    gMessage = "TJ Error: unable to read response. Possible time out or no internet";
    return;
  }
  if (!gSuccess) {
    gMessage = "TJ Error: unable to read response.";
    return;
  }
  const QJsonObject reply = platform::ReadJson(gResponse).object();
  // A reply that is not a JSON object gives an empty object and ends here too; gSuccess was still
  // true from the transport and must be taken back.
  if (!reply.contains("response_code")) {
    gMessage = "TJ Error: unable read response";
    gSuccess = false;
    return;
  }
  const QJsonValue code = reply.value("response_code");
  // The code may come as text or number. Only the text "00" is an approval, as a number 0 turns
  // into "0".
  gResponseCode = code.isString() ? code.toString() : code.toVariant().toString();
  if (pKind == "reverse") {
    gReverseRef.clear();
    if (gResponseCode == "00") gReverseRef = reply.value("reference").toString();
  } else {
    gMessage = reply.value("response_text").toString();
  }
  // From here gSuccess means approved by the service, no longer just delivered.
  if (gResponseCode != "00") gSuccess = false;
}
