#pragma once
// The link to the fuel forecourt controller: one worker thread per request, which frees itself when it
// ends and reports on its creator's thread. The controller speaks line-oriented XML over plain TCP: one
// connection, one request line, the reply lines that arrive within a second.

#include <QtCore/QList>
#include <QtCore/QMutex>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QThread>
#include <functional>

#include "pos/fiscal/IntegrationRecords.h"

// One controller transaction, every field the text of the XML element of the same name.
struct R_TransAction {
  QString trNumber, trTime, trDate, trPumpNumber, trAmount, trDescription, trProductCode, trQuantity, trUnitPrice,
      trAttendant, trTransactionID;
};

class T_Forecourt_Interface : public QThread {
  Q_OBJECT
public:
  T_Forecourt_Interface(const QString& pIP, int pPORT, const QString& pTranType, const QString& pSettleID);
  ~T_Forecourt_Interface() override;

  // Makes the worker for one request and starts it. pOnTerminate runs on pReceiver's thread when the
  // worker has ended, before the worker is freed.
  static T_Forecourt_Interface* Create(const QString& pIP, int pPORT, const QString& pTranType,
                                       const QString& pSettleID, QObject* pReceiver,
                                       std::function<void(T_Forecourt_Interface&)> pOnTerminate);

  static constexpr const char* kView = "ViewTransactions";
  static constexpr const char* kSettlement = "Settlement";
  static constexpr const char* kSettled = "Transaction settled";
  // The most a reply may hold; a larger one is not read.
  static constexpr qint64 kMaxReplyBytes = 4 * 1024 * 1024;
  // How long the link waits for the controller to take the connection.
  static int ConnectTimeoutMs;

  const QString gHost;
  const int gPort;
  QString gTranType;       // "ViewTransactions" or "Settlement"
  QString gTransactionID;  // the transaction to settle; empty for a view
  bool gSuccess = false;   // the request was written to the controller
  QString gMessage;        // the parse's result text
  QList<R_TransAction> gTransactions;

  // The collected reply, each line ended by CR LF, closed with "</Transactions>" when the request was
  // written and the reply lacks it; after a failed connection or write, the error line.
  QString GetResponse() const;
  // True when the controller answered that it settled this worker's transaction.
  bool Settled() const { return gSuccess && gMessage == QLatin1String(kSettled); }

  // The request line for a kind, without its line end; the transaction id is escaped for XML.
  static QByteArray RequestText(const QString& pTranType, const QString& pSettleID);
  // Reads a reply (as GetResponse gives it) into gMessage and gTransactions.
  void Parse(const QString& pReply);

protected:
  void run() override;

private:
  void Execute();
  void AddLine(const QString& pLine);

  mutable QMutex fLock;
  QStringList fresponse;
};
