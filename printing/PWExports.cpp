// The four exports of libPrintworks.so. Every call runs whole under the library's one lock (the label
// engine and the printer choice are shared), and nothing is thrown across the C boundary: what did not
// print is told to the caller.
#include <QtCore/QString>
#include <cmath>
#include <mutex>

#include "platform/Dialogs.h"
#include "printing/PLab.h"
#include "printing/PWLabels.h"
#include "printing/PWOrders.h"
#include "printing/PWPrinters.h"
#include "shared/PrintworksApi.h"

namespace {

// Each export turns its C arguments into Qt types, hands them to the printworks functions and
// turns failures into text. A TCallGuard at the top of each call takes the library lock, or
// refuses when the same thread is already inside a call. Print_Orders answers through the caller's
// buffer, while the other three speak through a message box. Exceptions end in the catch blocks of
// each export, so the guard has to stay outside the try to cover the reporting too.
std::mutex gLibraryLock;
// A call made from inside a running call on the same thread (a preview's event loop) would wait for
// itself; it is refused instead.
thread_local bool tInCall = false;

const QString kBusy = QStringLiteral("The printing library is busy with another print job; please try again.");

class TCallGuard {
public:
  // The flag is read before the lock is touched, because locking a std::mutex again on the thread
  // that holds it is undefined. It is set once the lock is held; a call from another thread sees
  // its own flag as false and simply waits.
  TCallGuard() : fReentered(tInCall) {
    if (fReentered) return;
    fLock = std::unique_lock(gLibraryLock);
    tInCall = true;
  }
  // The body runs before the members are destroyed, so the flag is cleared while the lock is still
  // held. A refused guard leaves the flag alone, as it belongs to the outer call that is still
  // running.
  ~TCallGuard() {
    if (!fReentered) tInCall = false;
  }
  bool Refused() const { return fReentered; }

private:
  bool fReentered;
  std::unique_lock<std::mutex> fLock;
};

// A null pointer becomes a null QString, so the callers may leave out a text.
QString Text(const char16_t* text) { return text ? QString::fromUtf16(text) : QString(); }

// Called from catch blocks and outside any try, so an exception from the message box itself has to
// end here.
void Tell(const QString& text) {
  try {
    platform::ShowMessage(text);
  } catch (...) {
  }
}

QDate DateOfDays(double days) {
  // NaN and infinity cannot be converted to an integer; they give an invalid date instead.
  if (!std::isfinite(days)) return QDate();
  // Day 0 is 30 December 1899 and the fraction is dropped: 45292.75 becomes 45292 days, which is 1
  // January 2024.
  return QDate(1899, 12, 30).addDays(qint64(std::floor(days)));
}

void WriteMessage(const QString& text, char16_t* pMessage, int32_t pMessageSize) {
  if (!pMessage || pMessageSize <= 0) return;
  // The size counts UTF-16 units including the closing zero: a buffer of 10 takes at most 9 units
  // of text, and a longer text is cut.
  const qsizetype n = std::min<qsizetype>(text.size(), pMessageSize - 1);
  for (qsizetype i = 0; i < n; ++i) pMessage[i] = char16_t(text.at(i).unicode());
  pMessage[n] = 0;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) void Print_db_Labels(const char16_t* Printer, const char16_t* LabelFile,
                                                            const char16_t* JsonString) {
  const QString file = Text(LabelFile).trimmed(), json = Text(JsonString);
  // Without a label file or data the call ends silently, before it waits for the lock.
  if (file.isEmpty() || json.trimmed().isEmpty()) return;
  TCallGuard guard;
  if (guard.Refused()) {
    Tell(kBusy);
    return;
  }
  QStringList messages;
  try {
    // The whole list is read before the first label prints, so one malformed entry stops the call
    // with nothing printed.
    const std::vector<printworks::RLabelEntry> entries = printworks::ReadPrintInfo(json);
    const QString printer = printworks::PrinterByFragment(Text(Printer));
    printworks::TPLLab lab;
    for (const printworks::RLabelEntry& entry : entries)
      printworks::Print_Label_Entry(lab, file, entry, printer, messages);
  } catch (const printworks::TPWJsonError& e) {
    // TPWJsonError is itself a std::exception, so its handler must stay ahead of the general one
    // to be reached.
    messages << QStringLiteral("No label was printed: %1").arg(e.Message);
  } catch (const std::exception& e) {
    messages << QStringLiteral("The labels stopped: %1").arg(QString::fromUtf8(e.what()));
  } catch (...) {
    messages << QStringLiteral("The labels stopped on an unknown error.");
  }
  if (!messages.isEmpty()) Tell(messages.join(QLatin1Char('\n')));
}

__attribute__((visibility("default"))) void Print_Orders(
    int32_t /*pRow*/, bool PreviewFlag, bool ResendFlag, bool ResendFlag_Cancel, const char16_t* /*pPrinter*/,
    const char16_t* pServerTableNum, const char16_t* pGet_POS_Location, const char16_t* pServerName,
    double /*pTableTime*/, double pTableDate, int32_t popentable_ID_Var, int32_t pPatrons,
    const uint8_t* Stream_Order_Box, int64_t Order_Box_Size, const uint8_t* Stream_Confirmed_Box,
    int64_t Confirmed_Box_Size, const char16_t* pPrintTyp_Ins, char16_t* pMessage, int32_t pMessageSize) {
  // The buffer is emptied first, so it holds a valid text on every later path; empty means nothing
  // to report.
  WriteMessage(QString(), pMessage, pMessageSize);
  TCallGuard guard;
  if (guard.Refused()) {
    WriteMessage(kBusy, pMessage, pMessageSize);
    return;
  }
  QString message;
  try {
    printworks::ROrderJob job;
    job.PreviewFlag = PreviewFlag;
    job.ResendFlag = ResendFlag;
    job.ResendFlag_Cancel = ResendFlag_Cancel;
    job.pServerTableNum = Text(pServerTableNum);
    job.pGet_POS_Location = Text(pGet_POS_Location);
    job.pServerName = Text(pServerName);
    job.pTableDate = DateOfDays(pTableDate);
    job.popentable_ID_Var = popentable_ID_Var;
    job.pPatrons = pPatrons;
    const auto bytes = [](const uint8_t* data, int64_t size) {
      // A null pointer or a size of zero or less gives an empty box. The test matters for negative
      // sizes, which QByteArray would take as a request to search for a terminating zero.
      return data && size > 0 ? QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)) : QByteArray();
    };
    job.Stream_Order_Box = bytes(Stream_Order_Box, Order_Box_Size);
    job.Stream_Confirmed_Box = bytes(Stream_Confirmed_Box, Confirmed_Box_Size);
    job.pPrintTyp_Ins = Text(pPrintTyp_Ins);
    message = printworks::Print_Orders_Job(job);
  } catch (const std::exception& e) {
    message = QStringLiteral("The order tickets stopped: %1").arg(QString::fromUtf8(e.what()));
  } catch (...) {
    message = QStringLiteral("The order tickets stopped on an unknown error.");
  }
  WriteMessage(message, pMessage, pMessageSize);
}

__attribute__((visibility("default"))) void Print_App_Receipt(bool PreviewFlag, const char16_t* pClientName,
                                                              const char16_t* pSlipAddress,
                                                              const char16_t* pClientAddress,
                                                              const char16_t* pInvoiceDate,
                                                              const char16_t* pOrderItems, const char16_t* pTotals,
                                                              const char16_t* pSummary) {
  TCallGuard guard;
  if (guard.Refused()) {
    Tell(kBusy);
    return;
  }
  try {
    // The receipt job reads these texts by position, 0 to 6, so their order here must match the
    // order there.
    printworks::Print_App_Receipt_Job(PreviewFlag, {Text(pClientName), Text(pSlipAddress), Text(pClientAddress),
                                                    Text(pInvoiceDate), Text(pOrderItems), Text(pTotals),
                                                    Text(pSummary)});
  } catch (const std::exception& e) {
    Tell(QStringLiteral("The receipt did not print: %1").arg(QString::fromUtf8(e.what())));
  } catch (...) {
    Tell(QStringLiteral("The receipt did not print."));
  }
}

__attribute__((visibility("default"))) void Print_Caselot_Order(const char16_t* pOrderLines,
                                                                const char16_t* pAddressLines,
                                                                const char16_t* pItemLines) {
  TCallGuard guard;
  if (guard.Refused()) {
    Tell(kBusy);
    return;
  }
  try {
    printworks::Print_Caselot_Order_Job(Text(pOrderLines), Text(pAddressLines), Text(pItemLines));
  } catch (const std::exception& e) {
    Tell(QStringLiteral("The online order could not be shown: %1").arg(QString::fromUtf8(e.what())));
  } catch (...) {
    Tell(QStringLiteral("The online order could not be shown."));
  }
}

}  // extern "C"

// The signatures the callers use are the ones defined here.
static_assert(std::is_same_v<decltype(&Print_db_Labels), Print_db_Labels_t>);
// Names with C linkage carry no parameter types, so the linker would not notice a mismatch with
// the header; these checks stop the build instead.
static_assert(std::is_same_v<decltype(&Print_Orders), Print_Orders_t>);
static_assert(std::is_same_v<decltype(&Print_App_Receipt), Print_App_Receipt_t>);
static_assert(std::is_same_v<decltype(&Print_Caselot_Order), Print_Caselot_Order_t>);
