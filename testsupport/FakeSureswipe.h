#pragma once
// A Sureswipe card terminal on 127.0.0.1 for the tests, built from the terminal's message layouts: it reads
// the till's framed messages (six length digits, then the text) and answers each kind from a script.

#include <QtCore/QByteArray>
#include <QtCore/QMutex>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <atomic>
#include <map>
#include <thread>
#include <vector>

namespace testsupport {

// The fields of a purchase reply the till reads.
struct RSureswipePurchase {
  QString Code = "00";
  QString Text = "APPROVED";
  QString Card = "5412751234561234";
  QString Auth = "A1B2C3";
  QString AID = "A0000000041010", TVR = "0000008000", TSI = "E800", TC = "9F2608AB12CD34EF5678";
  QString App = "MASTERCARD";
  QString UUID = "UTI-7781-22";
};

class FakeSureswipe {
public:
  // One thing the terminal does in answer: write bytes, wait, or drop the link.
  struct Step {
    enum Kind { Write, Pause, Close } kind = Write;
    QByteArray bytes;
    int ms = 0;
  };
  static Step Reply(const QString& message);  // framed like the till's messages
  static Step Raw(const QByteArray& bytes);   // as it stands
  static Step Pause(int ms);
  static Step Close();
  // The steps for each message type the till sends ("G0800", "E0200", "E0202", "G0801"); a type without
  // steps gets no answer.
  using Script = std::map<QString, std::vector<Step>>;

  using RPurchase = RSureswipePurchase;
  static constexpr const char* kSession = "SESSION000000001";  // 16 characters: its sign-off is 23
  static QString SignOnReply(const QString& code = "00", const QString& session = kSession);
  // A purchase reply with `bars` "|" (38 make it whole).
  static QString PurchaseReply(const RPurchase& p = RPurchase(), int bars = 38);
  static QString CompletionReply(const QString& code = "00");
  static QString SignOffReply(const QString& code = "00", const QString& session = kSession);
  // A terminal that approves whatever it is asked.
  static Script Approving(const RPurchase& p = RPurchase());

  explicit FakeSureswipe(Script script);
  ~FakeSureswipe();
  FakeSureswipe(const FakeSureswipe&) = delete;
  FakeSureswipe& operator=(const FakeSureswipe&) = delete;

  quint16 Port() const { return fPort; }
  // The messages as they came on the wire, framing included, and their texts.
  QList<QByteArray> Received() const;
  QStringList Messages() const;
  // The texts once `count` have come, or what has come after `ms`: the till may end its exchange before
  // this terminal has read its last message.
  QStringList MessagesOnce(int count, int ms = 2000) const;

private:
  void Run(std::atomic<int>* port);

  Script fScript;
  quint16 fPort = 0;
  std::atomic<bool> fStop = false;
  mutable QMutex fLock;
  QList<QByteArray> fReceived;
  std::thread fThread;
};

}  // namespace testsupport
