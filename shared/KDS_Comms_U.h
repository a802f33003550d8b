#pragma once
// The kitchen-display sender of the till and of the kitchen display itself: one worker thread per order
// message and display, so that a slow or switched-off display never holds up its sender. It delivers the JSON order as one text line over TCP, or,
// for an older kitchen-display server, through that server's method "TServerMethods1.Send_KDS_Order".

#include <QtCore/QString>
#include <QtCore/QThread>
#include <functional>

// How a message ended: not delivered (the display could not be reached or connected, nothing was
// written), delivered (the line was written, or the older server said "saved"), refused (the older server
// did not say "saved" to either call) or unknown (the connection broke off while the message went out, so
// the display may have it).
enum class TKdsOutcome { NotDelivered, Delivered, Refused, Unknown };

class TSend_KDS_Orders_Thread : public QThread {
  Q_OBJECT
public:
  // Starts at once and frees itself when it ends; connect to finished() for the end (it arrives on the
  // creator's thread). A port that is not a whole number throws platform::Exception and starts nothing.
  // pWaitMs bounds each connect and write (the kitchen display waits 4,000 ms).
  static TSend_KDS_Orders_Thread* Create(const QString& pPort, const QString& pIP, const QString& pOrder, bool pOld,
                                         QObject* pReceiver = nullptr, std::function<void()> pOnTerminate = {},
                                         int pWaitMs = kSocketWaitMs);

  // Empty, or the error of the last failed reachability test.
  QString Get_Response() const;
  // Read them once the thread has finished (in the termination handler).
  TKdsOutcome Get_Outcome() const { return fOutcome; }
  // Why it was not delivered or is unknown; empty when delivered.
  QString Get_Reason() const { return fReason; }

  static constexpr const char* kUnreachable = "-201:Unable to reach Quelto KDS";
  // The socket layer's own wait, which the till keeps.
  static constexpr int kSocketWaitMs = 30000;

protected:
  void run() override;

private:
  TSend_KDS_Orders_Thread(quint16 pPort, QString pIP, QString pOrder, bool pOld, int pWaitMs);
  bool CanReachDisplay();
  void SendOverTcp();
  void SendOverDataSnap();

  bool fOld;
  QString fOrder;
  QString fResponse;
  quint16 fPort;
  QString fIP;
  int fWaitMs;
  TKdsOutcome fOutcome = TKdsOutcome::NotDelivered;
  QString fReason;
};
