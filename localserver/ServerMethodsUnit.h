#pragma once
// The server class of the local server: one instance per client connection, on that connection's thread,
// with its own store connection and main transaction. Its methods check the caller first and answer an
// empty text for success or a plain message; refusals go into the window's log.

#include <QtCore/QJsonArray>
#include <QtCore/QString>

#include <functional>
#include <optional>

#include "shared/FDConnection.h"
#include "shared/ServerMethodChannel.h"
#include "shared/TransactionCsv.h"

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

public:
  // ---- The transaction file and the data exports (ServerMethodsExports.cpp) ----
  // The rows of the next transaction file, in the order added; emptied at the start of each extract.
  TransactionCsv::TTransactionTable mtStockTake;
  // Adds one row. Its GUID: the given one; when empty, the GUID of the row added last, or a new braced
  // upper-case GUID for the first row; an "orders" row keeps the given GUID even when empty. A value over
  // its column's width throws platform::Exception and adds nothing.
  bool Add_Transaction_Row(TransactionCsv::RRow row);
  // Writes mtStockTake to the file, replacing it whole.
  void Write_Transaction_CSV(const QString& pFile);

  // One sale as ScanList finds it: its key and its "pos" rows, one per sold line.
  struct RScan {
    int OPENTABLEID = 0;
    QString GUID;
    QList<TransactionCsv::RRow> Lines;
  };
  // The newest sale of that GUID among the current-period and the permanent sales of the last 30 days,
  // each sold line once with its own void (the line's latest void row).
  std::optional<RScan> ScanList(const QString& pGUID);
  // Every line of every open current-period sale, by sale GUID.
  QList<TransactionCsv::RRow> ScanList_Open();
  QList<TransactionCsv::RRow> OrderList(int pOTID, const QString& pGUID);
  QList<TransactionCsv::RRow> paymentList(int pOTID, const QString& pGUID);

  // The sale of GUID pRef1 with its order lines and payments into pTempFile; false (no file) when there
  // is no such sale.
  bool Extract_POS_Transaction(const QString& pTempFile, const QString& pRef1);
  // Every open current-period sale into the file; false (no file) when there is none.
  bool Extract_Open_Transactions(const QString& pTempFile, const QString& pRef);
  // "POS_Table|<guid>", "POS_Table_Open", "Stock_Local", "POS_Local": the file in pFileStream, result
  // empty; otherwise the refusal or "No data found", "Unable to extract file", "Unknown export type".
  QString Export_CSV_Data(const QString& pPassword, const QString& pType, const QString& pWHID,
                          std::optional<QByteArray>& pFileStream, qint64& pSize, int pUserID);
  // The master-data package, one export at a time for the whole server.
  bool SyncExportData(QString& pMessage, const QString& pPassword, const QString& pWHID, int pUserID,
                      std::optional<QByteArray>& pFileStream, qint64& pSize);
  // The product list (54 columns, UTF-8 with mark) into pFile; false when the catalogue is empty (the
  // file is then written empty).
  bool ExportProducts(const QString& pFile);
  // "DATEOFBIRTH" is written "DATE_OF_BIRTH_dd/mm/yyyy"; other names as they are.
  static QString Map_Export_Column(const QString& pName);
  // Commas and semicolons become blanks, a line feed the two characters "\n"; carriage returns go.
  static QString Clean_Export_Value(const QString& pValue);
  // A new name for an export file in temp/: the prefix, the time as HHMMSS and a part of its own.
  static QString UniqueTempFile(const QString& pPrefix);
  // The full path of a file a client names for an extract: it must lie in temp/ (a bare name is taken
  // there); otherwise platform::Exception.
  static QString TempFileOfClient(const QString& pTempFile);
};

}  // namespace localserver
