/*
 * Runs a print job on its own thread and collects what the printing library would have shown on
 * screen. TPrint_Thread::run loads the library, takes its call lock and prints the order or
 * receipt inside CaptureLibraryMessages. That function points a thread-local list at its result,
 * and the capturing dialogs add texts to the list instead of opening a window, so they must be
 * installed for anything to be caught. The outcome is left in the thread's public fields, to be
 * read once Running() is false.
 */
#include "localserver/PrintQueue.h"

#include <vector>

#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "shared/PrintworksApi.h"

namespace localserver {

QString RPrint_Order::JobName() const {
  if (fType == QLatin1String("receipt"))
    return fClientName.isEmpty() ? QStringLiteral("Receipt") : QStringLiteral("Receipt for %1").arg(fClientName);
  return QStringLiteral("Order for table %1 (sale %2)").arg(fpServerTableNum).arg(fpopentable_ID_Var);
}

bool TPrintworksLibrary::Load(QString* error) {
  QMutexLocker lock(&fLoadLock);
  if (fLibrary && fLibrary->isLoaded()) return true;
  // A failed try leaves an unloaded QLibrary behind, which the next call replaces here with a new
  // one.
  fLibrary = std::make_unique<QLibrary>(platform::ProgramFile(QString::fromLatin1(printworks::kLibraryFile)));
  if (fLibrary->load()) return true;
  if (error) *error = QString::fromLatin1(printworks::kLibraryMissing) + " (" + fLibrary->errorString() + ")";
  return false;
}

// Takes fLoadLock, not the call lock: the print methods come here while run() already holds the
// call lock, and a std::mutex must not be locked twice by one thread. The result is null when the
// library is not loaded or has no such function.
QFunctionPointer TPrintworksLibrary::Resolve(const char* name) {
  QMutexLocker lock(&fLoadLock);
  return fLibrary && fLibrary->isLoaded() ? fLibrary->resolve(name) : nullptr;
}

namespace {

// Null while no capture is under way. Being per thread, it leaves a message from the window's
// thread on screen even while a print thread is capturing.
thread_local QStringList* tCaptured = nullptr;

// During a capture no method waits for a person: message boxes answer mrOk, forms mrCancel, input
// queries false and file or folder choices an empty string. At other times calls go to fInner.
class TCapturingDialogs : public platform::Dialogs {
public:
  explicit TCapturingDialogs(std::unique_ptr<platform::Dialogs> inner) : fInner(std::move(inner)) {}
  int MessageDlg(const QString& text, platform::MsgType type, platform::MsgButtons buttons) override {
    if (tCaptured) {
      *tCaptured << text;
      return platform::mrOk;
    }
    return fInner->MessageDlg(text, type, buttons);
  }
  int MessageDlgCaption(const QString& caption, const QString& text, platform::MsgType type,
                        platform::MsgButtons buttons) override {
    // Goes through MessageDlg above, so the text is kept and the caption is dropped.
    if (tCaptured) return MessageDlg(text, type, buttons);
    return fInner->MessageDlgCaption(caption, text, type, buttons);
  }
  void ShowMessage(const QString& text) override {
    if (tCaptured) *tCaptured << text;
    else fInner->ShowMessage(text);
  }
  bool InputQuery(const QString& caption, const QString& prompt, QString& value, bool password) override {
    if (tCaptured) return false;
    return fInner->InputQuery(caption, prompt, value, password);
  }
  QString OpenFileName(const QString& caption, const QString& folder, const QString& filter) override {
    return tCaptured ? QString() : fInner->OpenFileName(caption, folder, filter);
  }
  QString SaveFileName(const QString& caption, const QString& folder, const QString& filter) override {
    return tCaptured ? QString() : fInner->SaveFileName(caption, folder, filter);
  }
  QString SelectDirectory(const QString& caption, const QString& folder) override {
    return tCaptured ? QString() : fInner->SelectDirectory(caption, folder);
  }
  int ShowModal(platform::Form& form) override { return tCaptured ? int(platform::mrCancel) : fInner->ShowModal(form); }
  // Leaves fInner empty, so the object must not be asked to show anything afterwards.
  std::unique_ptr<platform::Dialogs> Release() { return std::move(fInner); }

private:
  std::unique_ptr<platform::Dialogs> fInner;
};

}  // namespace

std::unique_ptr<platform::Dialogs> WithoutLibraryMessageCapture(std::unique_ptr<platform::Dialogs> dialogs) {
  // The inner dialogs are moved out before the parameter destroys the wrapper around them.
  if (auto* capturing = dynamic_cast<TCapturingDialogs*>(dialogs.get())) return capturing->Release();
  return dialogs;
}

// The former pointer is put back on both ways out, so a nested capture fills its own list and
// tCaptured never points at a list that is gone. If `call` throws, the texts gathered so far are
// lost with the list.
QStringList CaptureLibraryMessages(const std::function<void()>& call) {
  QStringList messages;
  QStringList* outer = tCaptured;
  tCaptured = &messages;
  try {
    call();
  } catch (...) {
    tCaptured = outer;
    throw;
  }
  tCaptured = outer;
  return messages;
}

std::unique_ptr<platform::Dialogs> WithLibraryMessageCapture(std::unique_ptr<platform::Dialogs> inner) {
  return std::make_unique<TCapturingDialogs>(std::move(inner));
}

// fJob is a copy of the slot, so later changes to the slot do not reach a running job.
TPrint_Thread::TPrint_Thread(const RPrint_Order& slot, const QString& pStatus, int pPos, TPrintworksLibrary& library)
    : gStatus(pStatus), gPOS(pPos), fJob(slot), fLibrary(library) {}

// No exception may leave this method, since one escaping a thread ends the program; the handlers
// turn it into fFailure instead.
void TPrint_Thread::run() {
  try {
    QString error;
    if (!fLibrary.Load(&error)) {
      fFailure = error;
    } else {
      // Held for the whole job, so a second print thread waits here until the first has finished.
      const std::lock_guard oneJob(fLibrary.Lock());
      const QStringList shown = CaptureLibraryMessages([this] {
        if (fJob.fType == QLatin1String("receipt")) PrintReceipt();
        else PrintOrder();
      });
      // Captured texts count as the failure only when no cause is recorded yet; "function not
      // found" is not overwritten.
      if (!shown.isEmpty() && fFailure.isEmpty()) fFailure = shown.join(QLatin1Char('\n'));
    }
  } catch (const std::exception& e) {
    fFailure = QString::fromLocal8Bit(e.what());
  } catch (...) {
    fFailure = QStringLiteral("the printing library failed");
  }
  // Set last, on success and failure alike: whoever sees Running() false finds the other results
  // already written.
  fRunning = false;
}

namespace {

std::u16string Wide(const QString& text) { return text.toStdU16String(); }

// The pointer leads into the box held by fJob, so it stays valid during the call. A missing box
// becomes null, and the caller passes size 0 with it.
const uint8_t* Bytes(const std::optional<QByteArray>& s) {
  return s ? reinterpret_cast<const uint8_t*>(s->constData()) : nullptr;
}

}  // namespace

void TPrint_Thread::PrintOrder() {
  const auto print = reinterpret_cast<Print_Orders_t>(fLibrary.Resolve("Print_Orders"));
  if (!print) {
    fFailure = QStringLiteral("\"Print_Orders\" function not found");
    return;
  }
  // A preview is a window on the server that nobody would close: the tickets print instead.
  fPreviewSkipped = fJob.fPreviewFlag;
  const std::u16string printer = Wide(fJob.fpPrinter), table = Wide(fJob.fpServerTableNum),
                       location = Wide(fJob.fpGet_POS_Location), waiter = Wide(fJob.fpServerName), type;
  // The library writes its answer into this buffer, and its size goes along as the last argument.
  std::vector<char16_t> message(printworks::kMessageSize, u'\0');
  print(fJob.fpRow, false, fJob.fResendFlag, fJob.fResendFlag_Cancel, printer.c_str(), table.c_str(),
        location.c_str(), waiter.c_str(), fJob.fpTableTime, fJob.fpTableDate, fJob.fpopentable_ID_Var,
        fJob.fpPatron, Bytes(fJob.fStream_Order_Box), fJob.fStream_Order_Box ? fJob.fStream_Order_Box->size() : 0,
        Bytes(fJob.fStream_Confirmed_Box), fJob.fStream_Confirmed_Box ? fJob.fStream_Confirmed_Box->size() : 0,
        type.c_str(), message.data(), printworks::kMessageSize);
  // fromUtf16 without a length reads up to the first zero, so one is forced into the last place.
  // An answer that fills the buffer loses its last character.
  message.back() = u'\0';
  fpMessage = QString::fromUtf16(message.data());
}

void TPrint_Thread::PrintReceipt() {
  const auto print = reinterpret_cast<Print_App_Receipt_t>(fLibrary.Resolve("Print_App_Receipt"));
  if (!print) {
    fFailure = QStringLiteral("\"Print_App_Receipt\" function not found");
    return;
  }
  fPreviewSkipped = fJob.fPreviewFlag;
  const std::u16string name = Wide(fJob.fClientName), slip = Wide(fJob.fSlipAddress),
                       address = Wide(fJob.fClientAddress), date = Wide(fJob.fInvoiceDate),
                       items = Wide(fJob.fOrderItems), totals = Wide(fJob.fTotals), summary = Wide(fJob.fSummary);
  // This call has no message buffer, so fpMessage stays empty for a receipt and the library's
  // complaints arrive only through the captured dialogs.
  print(false, name.c_str(), slip.c_str(), address.c_str(), date.c_str(), items.c_str(), totals.c_str(),
        summary.c_str());
}

}  // namespace localserver
