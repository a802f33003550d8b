// The server window's print queue, its print jobs' ends, the label printer and the test labels.
#include <QtCore/QDate>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QThread>
#include <QtCore/QTimer>

#include "localserver/LocalServerSettings.h"
#include "localserver/ServerMainUnit.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "shared/PrintworksApi.h"

namespace localserver {

namespace {

// Whole days since day zero plus the part of the day gone by: noon, two days after day zero, gives
// 2 + 43200000 / 86400000 = 2.5.
double DayCount(const QDateTime& at) {
  return double(QDate(1899, 12, 30).daysTo(at.date())) + at.time().msecsSinceStartOfDay() / 86400000.0;
}

// A text in JSON notation, with its double quotes.
QString JsonText(const QString& text) {
  // A JSON document takes an array or object at its top, so the text is wrapped in an array and
  // the brackets are cut off again: A becomes ["A"], five bytes, of which the middle three are
  // kept. Quotes and control characters come out escaped.
  const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
  return QString::fromUtf8(array.mid(1, array.size() - 2));
}

// The settings file is opened anew at each call, so a printer or label chosen in the menu counts
// for the next print without a restart. A missing key gives an empty text.
QString Setting(const char* key) {
  return platform::IniFile(SettingsFileName()).ReadString("Warehouse", QString::fromLatin1(key), {});
}

}  // namespace

QString TServerMainform::GetLabelPrinter() const { return Setting("Printer"); }
QString TServerMainform::GetCurrentLabel() const { return Setting("Label"); }
QString TServerMainform::Get_Label_File() const { return Setting("Label"); }
QString TServerMainform::Get_Label_List_File() const { return Setting("Label_List"); }

// Hands out a copy taken under the lock, so the caller can read it while the queue moves on. A
// position outside the slots gives an empty job instead of an error.
RPrint_Order TServerMainform::Print_Order(int pPos) const {
  QMutexLocker lock(&fPrintQueueLock);
  return pPos >= 0 && pPos < kPrintSlots ? gPrint_Order[size_t(pPos)] : RPrint_Order();
}

// Only fills a job and queues it. An empty return means that the job was accepted, not that it is
// on paper; what becomes of it later shows in the memo and in the slot's message.
QString TServerMainform::PrintOrders(const QString& pPassword, bool PreviewFlag, bool ResendFlag,
                                     bool ResendFlag_Cancel, const QString& pPrinter, const QString& pServerTableNum,
                                     const QString& pGet_POS_Location, const QString& pServerName, double pTableTime,
                                     double pTableDate, int popentable_ID_Var, int pRow, int pPatron,
                                     const std::optional<QByteArray>& Stream_Order_Box,
                                     const std::optional<QByteArray>& Stream_Confirmed_Box) {
  RPrint_Order job;
  job.fType = QStringLiteral("order");
  job.fpPassword = pPassword;
  job.fPreviewFlag = PreviewFlag;
  job.fResendFlag = ResendFlag;
  job.fResendFlag_Cancel = ResendFlag_Cancel;
  job.fpPrinter = pPrinter;
  job.fpServerTableNum = pServerTableNum;
  job.fpGet_POS_Location = pGet_POS_Location;
  job.fpServerName = pServerName;
  job.fpTableTime = pTableTime;
  job.fpTableDate = pTableDate;
  job.fpopentable_ID_Var = popentable_ID_Var;
  job.fpRow = pRow;
  job.fpPatron = pPatron;
  // Copies of their own, whole: the transport frees what it received when the call returns.
  job.fStream_Order_Box = Stream_Order_Box ? std::optional<QByteArray>(QByteArray(Stream_Order_Box->constData(), Stream_Order_Box->size()))
                                           : std::optional<QByteArray>(QByteArray());
  // A stream that was not sent becomes an empty one, so both optionals hold a value once the job
  // is queued. Giving the size keeps bytes that follow a zero byte.
  job.fStream_Confirmed_Box = Stream_Confirmed_Box
                                  ? std::optional<QByteArray>(QByteArray(Stream_Confirmed_Box->constData(), Stream_Confirmed_Box->size()))
                                  : std::optional<QByteArray>(QByteArray());
  return QueueJob(std::move(job));
}

QString TServerMainform::PrintReceipts(bool PreviewFlag, const QString& pClientName, const QString& pSlipAddress,
                                       const QString& pClientAddress, const QString& pInvoiceDate,
                                       const QString& pOrderItems, const QString& pTotals, const QString& pSummary) {
  RPrint_Order job;
  job.fType = QStringLiteral("receipt");
  job.fPreviewFlag = PreviewFlag;
  // The clock is read once, so the date and the time of the receipt cannot fall on different sides
  // of midnight. Both fields get the full value, days and fraction together.
  const double now = DayCount(platform::Clock::Now());
  job.fpTableTime = now;
  job.fpTableDate = now;
  job.fpPatron = 1;
  job.fClientName = pClientName;
  job.fSlipAddress = pSlipAddress;
  job.fClientAddress = pClientAddress;
  job.fInvoiceDate = pInvoiceDate;
  job.fOrderItems = pOrderItems;
  job.fTotals = pTotals;
  job.fSummary = pSummary;
  return QueueJob(std::move(job));
}

// Can be called from any thread. Returns an empty text when the job has a slot, otherwise the
// reason for the refusal, which the memo also gets. A slot goes from "printing" (waiting) to
// "running" and then "complete".
QString TServerMainform::QueueJob(RPrint_Order job) {
  QString missing;
  if (!fPrintworks.Load(&missing)) {
    // Refused while the caller can still print it another way, rather than queued to be lost.
    PopulateInfoMemo(job.JobName() + " was not printed: " + missing);
    return QStringLiteral("Printing is not available on this server: ") + QString::fromLatin1(printworks::kLibraryMissing);
  }
  // Taken now, because the job is moved into its slot below and the name may still be needed for
  // the message.
  const QString name = job.JobName();
  bool queued = false;
  {
    // Finding the free slot and filling it happen under one lock, so two calls at the same moment
    // cannot take the same slot.
    QMutexLocker lock(&fPrintQueueLock);
    for (RPrint_Order& slot : gPrint_Order) {
      if (!slot.Free()) continue;
      job.fStatus = QStringLiteral("printing");
      job.fpMessage.clear();
      // The slot's old streams go with the old job.
      slot = std::move(job);
      queued = true;
      break;
    }
  }
  if (!queued) {
    PopulateInfoMemo(name + " was not printed: " + kPrintQueueFull);
    return QString::fromLatin1(kPrintQueueFull);
  }
  // A QTimer can be started only from its own thread; calls from the server's pool therefore post
  // the start to the window's thread.
  if (QThread::currentThread() == thread()) StartPrintTimer();
  else QMetaObject::invokeMethod(this, [this] { StartPrintTimer(); }, Qt::QueuedConnection);
  return {};
}

void TServerMainform::StartPrintTimer() {
  // Starting an active timer begins its interval again, so without this test a steady flow of new
  // jobs could put off the next tick time after time.
  if (!tmPrintOrders->isActive()) tmPrintOrders->start();
}

// Starts at most one job per tick, and none while another is running. Waiting jobs are taken by
// slot number, not by arrival: a new job in a freed slot 0 goes before an older one waiting in
// slot 2.
void TServerMainform::tmPrintOrdersTimer() {
  tmPrintOrders->stop();
  int pos = -1;
  RPrint_Order job;
  {
    QMutexLocker lock(&fPrintQueueLock);
    bool running = false;
    for (const RPrint_Order& slot : gPrint_Order) running = running || slot.fStatus == QLatin1String("running");
    if (!running) {
      for (int i = 0; i < kPrintSlots && pos < 0; ++i) {
        RPrint_Order& slot = gPrint_Order[size_t(i)];
        if (slot.fStatus != QLatin1String("printing")) continue;
        // Marked under the same lock that found it, so the next tick sees a running job and starts
        // no second one.
        slot.fStatus = QStringLiteral("running");
        slot.fpMessage.clear();
        // The thread works on this copy, and the slot stays readable through Print_Order
        // meanwhile.
        job = slot;
        pos = i;
      }
    }
  }
  if (pos >= 0) {
    auto* worker = new TPrint_Thread(job, QStringLiteral("running"), pos, fPrintworks);
    worker->setParent(this);
    // With the window as context, the lambda runs on the window's thread, where the memo and the
    // timer may be touched.
    connect(worker, &QThread::finished, this, [this, worker] { Print_Thread_Done(worker); });
    fPrintThread = worker;
    worker->start();
    emit PrintJobStarted(pos);
  }
  // Started again even when nothing was waiting, so the queue goes on being looked at.
  tmPrintOrders->start();
}

void TServerMainform::Print_Thread_Done(TPrint_Thread* Sender) {
  {
    QMutexLocker lock(&fPrintQueueLock);
    RPrint_Order& slot = gPrint_Order[size_t(Sender->gPOS)];
    // Set after a failure too: a job is not tried again, and the message tells how it ended.
    slot.fStatus = QStringLiteral("complete");
    slot.fpMessage = Sender->fpMessage;
  }
  const QString name = Sender->fJob.JobName();
  if (Sender->fPreviewSkipped) PopulateInfoMemo(name + ": the preview asked for is not shown on the server; the job is printed");
  // A failure outranks a message from the library, and only a job with neither is reported as
  // printed.
  if (!Sender->fFailure.isEmpty()) PopulateInfoMemo(name + " was not printed: " + Sender->fFailure);
  else if (!Sender->fpMessage.isEmpty()) PopulateInfoMemo(name + ": " + Sender->fpMessage);
  else PopulateInfoMemo(name + " printed");
  Sender->deleteLater();
  // Begins the interval anew, so the next job waits the full three seconds from here, however far
  // the timer had run.
  tmPrintOrders->start();
  emit PrintJobDone(Sender->gPOS);
}

// Prints at once on the caller's thread, without the queue, and returns only when the library is
// done. An empty return means success; any other text is the reason, already written to the memo.
QString TServerMainform::CallLabels(const QString& pPrinter, const QString& pLabelFile, const QString& pJsonString) {
  QString missing;
  if (!fPrintworks.Load(&missing)) {
    PopulateInfoMemo("The labels were not printed: " + missing);
    return QStringLiteral("Printing is not available on this server: ") + QString::fromLatin1(printworks::kLibraryMissing);
  }
  const auto print = reinterpret_cast<Print_db_Labels_t>(fPrintworks.Resolve("Print_db_Labels"));
  if (!print) {
    const QString text = QStringLiteral("\"Print_db_Labels\" function not found");
    PopulateInfoMemo("The labels were not printed: " + text);
    return text;
  }
  // Named variables and not temporaries, because the library gets bare pointers that must stay
  // valid for the whole call.
  const std::u16string printer = pPrinter.toStdU16String(), file = pLabelFile.toStdU16String(),
                       json = pJsonString.toStdU16String();
  QStringList shown;
  {
    // Another CallLabels on a second thread waits here until this one has left the library. The
    // lock is released before the memo is written.
    const std::lock_guard oneJob(fPrintworks.Lock());
    shown = CaptureLibraryMessages([&] { print(printer.c_str(), file.c_str(), json.c_str()); });
  }
  // The library function's own result is not looked at: any message it tried to show counts as a
  // failure and goes back to the caller.
  if (!shown.isEmpty()) {
    const QString text = shown.join(QLatin1Char('\n'));
    PopulateInfoMemo(text);
    return text;
  }
  PopulateInfoMemo("Labels printed with " + pLabelFile);
  return {};
}

QString TServerMainform::PrintLabels(const QString& pJsonString) {
  const QString printer = GetLabelPrinter();
  const QString file = GetCurrentLabel();
  // A name of blanks only counts as not set. An empty printer name is not refused here but passed
  // on as it is.
  if (file.trimmed().isEmpty()) {
    PopulateInfoMemo(QString::fromLatin1(kNoLabelFile));
    return QString::fromLatin1(kNoLabelFile);
  }
  return CallLabels(printer, file, pJsonString);
}

// A failed write ends up in the memo and is not thrown on, because the callers are menu handlers
// with nobody above them to catch it.
void TServerMainform::SetLabelSetting(const QString& key, const QString& value) {
  try {
    platform::IniFile(SettingsFileName()).WriteString("Warehouse", key, value);
  } catch (const platform::Exception& e) {
    PopulateInfoMemo(e.Message());
  }
}

void TServerMainform::AddSingleLabelClick() {
  const QString file = platform::Dialogs::Instance().OpenFileName("Add Single Label", platform::ProgramFolder(),
                                                                  "Label files (*.eti);;All files (*)");
  if (file.isEmpty()) return;
  AddPlainLine("Add Label File: " + file);
  SetLabelSetting("Label", file);
  // Printing does not use this field: PrintLabels and TestPrint read the setting again.
  fLabelFile = file;
}

void TServerMainform::AddLabelListClick() {
  const QString file = platform::Dialogs::Instance().OpenFileName("Add Label List", platform::ProgramFolder(),
                                                                  "Label files (*.eti);;All files (*)");
  if (file.isEmpty()) return;
  AddPlainLine("Add Label List File: " + file);
  SetLabelSetting("Label_List", file);
}

void TServerMainform::AddPrinterClick() {
  QString name;
  // A cancelled question leaves the setting alone, while an empty name that was confirmed is
  // written and clears the printer.
  if (!platform::Dialogs::Instance().InputQuery("Set Label Printer", "Enter Printer Name", name)) return;
  AddPlainLine("Add Label Printer: " + name);
  SetLabelSetting("Printer", name);
}

void TServerMainform::Show_Print_Info(const QList<std::pair<QString, QString>>& pMembers) {
  for (const auto& [name, value] : pMembers) AddPlainLine(JsonText(name) + ':' + JsonText(value));
}

// Prints one made-up label, or with pDB asks for labels from the database, where the item fields
// stay empty. The quantity goes on as the text typed, without a check that it is a number.
void TServerMainform::TestPrint(bool pDB) {
  QString count = QStringLiteral("1");
  if (!platform::Dialogs::Instance().InputQuery("Label Qty", "Quantiy", count)) return;
  const QList<std::pair<QString, QString>> members =
      pDB ? QList<std::pair<QString, QString>>{{"DBorText", "db"}, {"itemName", ""}, {"itemCode", ""},
                                               {"itemPrice", ""}, {"CurrStr", ""}, {"DB_Rec_Count", count}}
          : QList<std::pair<QString, QString>>{{"DBorText", "text"}, {"itemName", "Quelto Retail"},
                                               {"itemCode", "12345"}, {"itemPrice", "69.00"}, {"CurrStr", "R"},
                                               {"DB_Rec_Count", count}};
  // Written out by hand: the members keep their order.
  QStringList pairs;
  for (const auto& [name, value] : members) pairs << JsonText(name) + ':' + JsonText(value);
  // Gives, for the text label, {"printInfo":[{"DBorText":"text","itemName":"Quelto Retail", and so
  // on, ending with "DB_Rec_Count":"1"}]}. A QJsonObject would sort the members by name.
  const QString json = "{\"printInfo\":[{" + pairs.join(',') + "}]}";
  AddPlainLine(json);
  Show_Print_Info(members);
  // Looked up only after the JSON is in the memo, so the data can be checked even when no label
  // file is set.
  const QString file = pDB ? Get_Label_List_File() : GetCurrentLabel();
  if (file.trimmed().isEmpty()) {
    PopulateInfoMemo(pDB ? QStringLiteral("No label list file is set on the server") : QString::fromLatin1(kNoLabelFile));
    return;
  }
  CallLabels(GetLabelPrinter(), file, json);
}

void TServerMainform::TestPrintClick() { TestPrint(false); }
void TServerMainform::TestPrintDBClick() { TestPrint(true); }

}  // namespace localserver
