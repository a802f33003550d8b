#pragma once
// The Sureswipe terminal's reader: one thread that owns the TCP link, reads the terminal's replies and
// answers each one, and asks the UI thread to close the wait window when the exchange has ended.

#include <QtCore/QElapsedTimer>
#include <QtCore/QThread>
#include <atomic>
#include <future>

class QTcpSocket;
class TInnervation_Class;

class TSureswipeReader : public QThread {
public:
  explicit TSureswipeReader(TInnervation_Class& pTransaction);

  // Waits until the link is up or has failed; true when connected.
  bool WaitConnected();
  void Stop() { fStop = true; }
  void RequestSignOff() { fSignOffWanted = true; }

protected:
  void run() override;

private:
  enum class TStage { SigningOn, Purchasing, Completing, SigningOff, Ended };

  void SendTerminalMessage(const QString& pMessage);
  // The reader's step after each read (and after each time-out).
  void HandleTerminalReply();
  void HandleTimeOut();
  void EndTerminalExchange();

  TInnervation_Class& fT;
  QTcpSocket* IdTCPClient1 = nullptr;
  std::promise<bool> fConnected;
  std::future<bool> fConnectedResult;
  std::atomic<bool> fStop = false;
  std::atomic<bool> fSignOffWanted = false;
  TStage fStage = TStage::SigningOn;
  bool fTimeOut = false;
  bool fTimeOutCompletionSent = false;
  QElapsedTimer fSinceSent;  // since the last message went out: every reply must come within the time-out
};
