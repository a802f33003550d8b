#pragma once
// The server's print queue: twenty slots of order and receipt jobs that the window's timer hands one at a
// time to a print thread, the printing library loaded by name from the program folder, and the messages
// the library would show, kept for the log (nobody answers a message box on an unattended server).

#include <QtCore/QByteArray>
#include <QtCore/QLibrary>
#include <QtCore/QMutex>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QThread>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace platform {
class Dialogs;
}

namespace localserver {

inline constexpr int kPrintSlots = 20;
inline constexpr const char* kPrintQueueFull = "Print queue full";
inline constexpr const char* kNoLabelFile = "No label file is set on the server";

// One slot of the print queue. Date-times are day counts since 30 December 1899, as the library takes them.
struct RPrint_Order {
  QString fType;  // "order" or "receipt"
  QString fpPassword;
  bool fPreviewFlag = false;
  bool fResendFlag = false;
  bool fResendFlag_Cancel = false;
  QString fpPrinter;
  QString fpServerTableNum;
  QString fpGet_POS_Location;
  QString fpServerName;
  double fpTableTime = 0;
  double fpTableDate = 0;
  int fpopentable_ID_Var = 0;
  int fpRow = 0;
  int fpPatron = 0;
  // The slot's own copies of the two boxes; none for a receipt.
  std::optional<QByteArray> fStream_Order_Box;
  std::optional<QByteArray> fStream_Confirmed_Box;
  QString fpMessage;
  QString fStatus;  // empty, "printing", "running" or "complete"
  QString fClientName, fSlipAddress, fClientAddress, fInvoiceDate, fOrderItems, fTotals, fSummary;

  bool Free() const { return fStatus != QLatin1String("printing") && fStatus != QLatin1String("running"); }
  // How the log names the job: the order's table and sale, or the receipt's client.
  QString JobName() const;
};

// libPrintworks.so of the program folder, loaded on first use and kept for the life of the program.
// Lock() is held by whoever calls into it: the library must not be entered twice at once.
class TPrintworksLibrary {
public:
  // Whether it is loaded now; tries again when an earlier try failed (the library may have been
  // installed since). Safe from any thread.
  bool Load(QString* error = nullptr);
  QFunctionPointer Resolve(const char* name);
  std::mutex& Lock() { return fCallLock; }

private:
  QMutex fLoadLock;
  std::unique_ptr<QLibrary> fLibrary;
  std::mutex fCallLock;
};

// Runs `call` on this thread with the library's message boxes caught; returns their texts.
QStringList CaptureLibraryMessages(const std::function<void()>& call);
// Dialogs that keep a message shown during CaptureLibraryMessages for the caller and pass everything
// else to `inner`. The server installs them over its real dialogs.
std::unique_ptr<platform::Dialogs> WithLibraryMessageCapture(std::unique_ptr<platform::Dialogs> inner);
// The dialogs inside, when `dialogs` are such; otherwise `dialogs` themselves.
std::unique_ptr<platform::Dialogs> WithoutLibraryMessageCapture(std::unique_ptr<platform::Dialogs> dialogs);

// Prints one slot's job. It frees itself after its completion handler has run.
class TPrint_Thread : public QThread {
  Q_OBJECT
public:
  TPrint_Thread(const RPrint_Order& slot, const QString& pStatus, int pPos, TPrintworksLibrary& library);
  bool Running() const { return fRunning; }

  const QString gStatus;
  const int gPOS;
  // After the run: what the library said, and why the job did not print (empty when it printed).
  QString fpMessage;
  QString fFailure;
  // The client asked for a preview, which the server never shows.
  bool fPreviewSkipped = false;
  const RPrint_Order fJob;

protected:
  void run() override;

private:
  void PrintOrder();
  void PrintReceipt();
  TPrintworksLibrary& fLibrary;
  std::atomic<bool> fRunning{true};
};

}  // namespace localserver
