#pragma once
// The server class of the local server: one instance per client connection, on that connection's thread,
// with its own store connection and main transaction. Its methods check the caller first and answer an
// empty text for success or a plain message; refusals go into the window's log.

#include <QtCore/QHash>
#include <QtCore/QJsonArray>
#include <QtCore/QString>

#include <functional>
#include <optional>

#include "shared/FDConnection.h"
#include "shared/ServerMethodChannel.h"
#include "shared/TransactionCsv.h"
#include "shared/WriteUnitCore.h"

class QIODevice;
class TRecipeDeduction;
class TStockChangeLog;
struct RModifier;

namespace localserver {

class TServerMainform;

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
public:
  // ---- Uploads and the sale import (ServerMethodsImport.cpp) ----
  // Saves the device's file in dataImport/ and hands it to its import, one upload at a time for the
  // whole server; the import's text, pRef the sale's id for "pos".
  QString Upload_CSV_Data(const QString& pPassword, const QString& pDataSetType, const QString& pFileName,
                          const QString& pWHID, const QString& pType, QIODevice* pStream,
                          bool pGoodsEnter, const QString& pGoodsRef, const QString& pGRVVAT, int pUserID,
                          QString& pRef);
  // Reads the stream from where it stands in chunks of 32 KB, a shorter chunk being the last, and writes the
  // bytes to the path, replacing a file of that name whole; the bytes written, -1 on any failure (no stream,
  // a read error, the file not written).
  static constexpr qint64 kUploadChunk = 32768;
  static qint64 Save_Upload_Stream(const QString& pPath, QIODevice* pStream);
  // One transaction file as an open, closed or credit sale: the whole sale with its stock moves in one
  // unit, or nothing; "" or the refusal, pRef the sale's OPENTABLEID.
  QString Import_POS_File(const QString& pFileName, const QString& pTNumber, int pUserID, QString& pRef);
  // The next key of a table from its generator: "GEN_" + table + "_" + its first column ("GEN_" + the
  // column when that is over 31 characters or missing, or gave a value below 0). "GEN: Table not found: 'T'"
  // for a table without columns, "GEN was not found 'T'" when neither generator gives a key.
  qint64 Get_Next_Key(const QString& pTable);
  // Adds (pAdd) or sets a product's stock at a named location; false for a blank location.
  bool Update_Location_Qty(int pProductID, double pChange, const QString& pLocation, bool pAdd);
  // The amount times the factor without the store's VAT (YOURINFO.VAT of YourKey 1).
  platform::Currency Excl_VAT(platform::Currency pAmount, double pFactor);
  // The path of a file a client names for an import: it must lie in dataImport/ (a bare name is taken
  // there); otherwise platform::Exception.
  static QString ImportFileOfClient(const QString& pFileName);
  // The import folder, "dataImport/" in the program folder.
  static QString ImportFolder();
  // The stock moves of one sold line of a matched product and of the modifiers still to be moved
  // (each once, then marked done), with their recipes; the unit's transaction commits them.
  void Deduct_Sold_Stock(TRecipeDeduction& recipes, TStockChangeLog& log, int pUser, int pSaleID, bool pCredit,
                         int pProductID, double pQ, double pW, double pWeight, QString pLocation,
                         QList<RModifier>& pModifiers);
  // The device an upload came from, for the log of a forced import.
  QString fUploadDevice;

public:
  // ---- The print methods (ServerMethodsPrint.cpp) ----
  // The window whose print queue and label printer they use; none: printing is not available.
  TServerMainform* fPrintHost = nullptr;
  // Orders and receipts go into the window's queue, labels print at once. Empty when taken; otherwise
  // the refusal ("Client connecting with wrong password", "Print queue full", ...), which is logged.
  QString Print_DLL_Orders(const QString& pPassword, bool PreviewFlag, bool ResendFlag, bool ResendFlag_Cancel,
                           const QString& pPrinter, const QString& pServerTableNum, const QString& pGet_POS_Location,
                           const QString& pServerName, double pTableTime, double pTableDate, int popentable_ID_Var,
                           int pRow, int pPatron, const std::optional<QByteArray>& Stream_Order_Box,
                           const std::optional<QByteArray>& Stream_Confirmed_Box, QString& pMessage);
  QString Print_DLL_App_Receipt(const QString& pPassword, bool PreviewFlag, const QString& pClientName,
                                const QString& pSlipAddress, const QString& pClientAddress,
                                const QString& pInvoiceDate, const QString& pOrderItems, const QString& pTotals,
                                const QString& pSummary);
  QString Print_Label_Text(const QString& pPassword, const QString& pJsonString);
  QJsonArray RunPrint(const ServerMethodCall& call);

  // ---- The scanner's stock counts, purchase orders and product lists (ServerMethodsImportStock.cpp,
  // ServerMethodsImportGoods.cpp). Each line is a unit of its own; the answer counts the lines. ----
  // A pending stock take of the file's GUID (lower case) with one count row per counted product.
  QString Import_StockTake_File(const QString& pFileName, const QString& pRef, int pUserID);
  // Every line through P_IMPORT_PURCHASE_ORDER; all lines of one import share one job GUID.
  QString Import_PO_File(const QString& pFileName, bool pGoodsEnter, const QString& pGoodsRef, const QString& pGRVVAT,
                         int pUserID, const QString& pWHID);
  // A catalogue product's values as the order procedure takes them (all text).
  struct RPOProduct {
    QString ProductName, CostPrice, Category, VatInc, RetailPrice, Unit, ItemCode;
  };
  // The product of that GUID, its item code ranked "Stock C", "Part N", "Bar C", "Cost C", other; false when
  // there is none.
  bool Get_PO_Product(const QString& pGUID, RPOProduct& pProduct);
  // Every line through P_INSERTPRODUCT, with a goods-received line when goods entry is asked for and the
  // reference is not blank.
  QString Import_Product_File(const QString& pFileName, bool pGoodsEnter, const QString& pGoodsRef,
                              const QString& pGRVVAT, int pUserID);
  // The goods-received line of a product (found by name, reference and group in any case, or added), in the
  // current transaction.
  void Add_GRV_Line(const QString& pGoodsRef, const QString& pProductName, const QString& pPortGroup, int pProductID,
                    int pSupplierID, int pCategoryID, const QDateTime& pDate, platform::Currency pTotal,
                    platform::Currency pVAT, platform::Currency pCostPrice, double pQuantity, int pUserID);
  // The VAT of a goods-received total at the device's rate text: its size, decimals kept; 0 for no number.
  static platform::Currency GRV_VAT(platform::Currency pTotal, const QString& pGRVVAT);

  // ---- What the devices look up (ServerMethodsItems.cpp) ----
  // At most 20 products by item code (any case), else by a part of the name (any case), the highest
  // quantity first; no rows when the client check fails (its message in ServerMessage) or the query fails.
  ServerTable ItemSearch(const QString& pPassword, const QString& pWHID, int pUserID, const QString& pSearcByName,
                         const QString& pSearchByItemCode, bool pInStockOnly, int pProviderID, QString& ServerMessage);
  // The staff list: an array of rows {"Staff": first name + " " + last name, "USERID": id} in USERID order;
  // null with the check's message, or with "User request error".
  QJsonValue GetUsersInfo(const QString& pPassword, const QString& pWHID, QString& ServerMessage);
  QString Get_KDS_Order(const QString& /*pRequest*/) const { return QStringLiteral("hello world"); }

private:
  // Of each table Get_Next_Key has served, while the instance lives: its own generator (empty when the
  // store has none) and the one named after its key column.
  QHash<QString, QPair<QString, QString>> fKeyGenerators;
  static RUnitTries LineTries();
  // A failure that ends a line import rather than one line: the link to the database is gone.
  bool StopsImport(const platform::Exception& e) const;
  // Commits and opens the main transaction again after a failed import; a failure is left to the next call.
  void ReopenAfterFailure();
  QString ImportPosFileLocked(const QString& pFileName, const QString& pTNumber, int pUserID, QString& pRef);
};

}  // namespace localserver
