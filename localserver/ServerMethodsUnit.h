#pragma once
// The server class of the local server: one instance per client connection, on that connection's thread,
// with its own store connection and main transaction. Its methods check the caller first and answer an
// empty text for success or a plain message; refusals go into the window's log.

#include <QtCore/QJsonArray>
#include <QtCore/QString>

#include <functional>

#include "shared/FDConnection.h"
#include "shared/ServerMethodChannel.h"

namespace localserver {

// Where an instance writes its log lines; called on the instance's thread (the window queues them).
using TLogSink = std::function<void(const QString&)>;

inline constexpr const char* kWrongPasswordMessage = "Client connecting with wrong password";
inline constexpr const char* kUnknownWarehouseMessage = "Device is not pared with the server - Data Warehouse ID";
inline constexpr const char* kUnknownUserMessage = "User was not found";

class TServerMethods1 {
public:
  explicit TServerMethods1(TLogSink log);
  // Rolls back what was not committed and closes the connection.
  ~TServerMethods1();
  TServerMethods1(const TServerMethods1&) = delete;
  TServerMethods1& operator=(const TServerMethods1&) = delete;

  // Connects to the database of the profile and opens the main transaction. Throws EDatabaseError with
  // the driver's message when the database cannot be reached.
  void DataModuleCreate();

  // Empty when the client passes; otherwise the refusal, which is logged. A wrong password ends the check
  // before anything else is looked at.
  QString Check_Client(const QString& pPassword, const QString& pWHID, int pUserID, bool pCheckUser);
  // Closes, points at the database of the profile and connects; whether it is connected.
  bool Connect_Database();
  // Commits the main transaction when it is active, then makes sure one is open.
  void Commit_Transaction();

  QString EchoString(const QString& Value) const { return Value; }
  QString ReverseString(const QString& Value) const;
  // WAREHOUSE_SYNC_ID of the first YOURINFO row; empty when null or there is none.
  QString GetWarehouseID();

  // One call as the transport hands it over: outs and result in declaration order. Methods built by
  // later versions answer that they are not available, after their client check.
  QJsonArray Run(const ServerMethodCall& call);

  // The client passwords accepted: "Password" of files/localserver.ini. Compared in constant time.
  static bool AcceptedPassword(const QString& pPassword);
  static QStringList AcceptedPasswords();
  // "\"<method>\" is not available in this version."
  static QString NotAvailableText(const QString& method);

  TFDConnection QueltoDBConnection;
  TFDTransaction MainTransaction;

private:
  void Log(const QString& text) const;
  QString NotAvailable(const QString& method) const;
  TLogSink fLog;
  QString fConnectError;
};

}  // namespace localserver
