#pragma once
// The tablet till's own order database, QueltoPosData.sqlite in the warehouse app's documents folder:
// one connection, always inside one explicit transaction, its schema steps, the load of the store's master
// data and the product upkeep of the warehouse app's imports.

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariantList>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlQuery>

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <functional>
#include <memory>

#include "platform/Exception.h"
#include "warehouse/WarehouseMemTable.h"

class TManageConnection;
class TLoadThread;

namespace warehouse {

class TTabbedwithNavigationForm;
class TQueryProcess_Thread;

inline constexpr const char* kTabletDatabaseFile = "QueltoPosData.sqlite";
inline constexpr const char* kTabletDbVersion = "3.0.0.79";

// "3.0.0.79" -> 30000079: every "." becomes "0"; a text that does not read is 0.
qint64 TabletVersionNumber(const QString& pVersion);

// One step of the schema upgrade: the version that brought it, its statements, and a SELECT that succeeds
// only when its first column is there.
struct RSchemaStep {
  QString Version;
  QStringList Statements;
  QString TestSelect;
};
const QList<RSchemaStep>& TabletSchemaSteps();

// The tables of a new file with their columns ("NAME TYPE, ..."), in creation order.
struct RTabletTable {
  const char* Name;
  const char* Columns;
};
const QList<RTabletTable>& TabletTables();

// A connection of its own to the tablet file, for work off the main thread: it waits for another
// writer instead of failing at once. Throws platform::Exception when the file cannot be opened.
QSqlDatabase OpenTabletConnection(const QString& pFile, const QString& pName);

// The named queries of the data module, with their bound parameters.
namespace tabletsql {
extern const char* const SLinkOTIDTempQ;   // :OTID
extern const char* const ReopenTableTempQ; // :TheUserID, :Comment
extern const char* const ScanList;         // :OTID
extern const char* const RemoveOrdersQ;    // :OTID, :TNumber
extern const char* const OrderQ;           // :OTID, :TNumber, :SendFlag
extern const char* const QuestionQ;        // :PID
extern const char* const OptionQ;          // :QID
extern const char* const OrderList;        // :OTID
extern const char* const UpdateSoldLinksTempQ;  // :Comment, :USID, :TID
extern const char* const paymentList;      // :OTID
extern const char* const qLocationPrice;   // :PLocation, :PID
extern const char* const LocationSortQuery;
extern const char* const InvNotSent;
// The report period: from :Sdate up to, not including, :Edate.
extern const char* const qTenderTypes;     // :Sdate, :Edate
extern const char* const qInvoices;        // :Sdate, :Edate
extern const char* const qItemsSold;       // :Sdate, :Edate
}  // namespace tabletsql

class TDM1 {
public:
  TDM1();
  ~TDM1();
  TDM1(const TDM1&) = delete;
  TDM1& operator=(const TDM1&) = delete;

  // Values the warehouse app hands over each time it opens the tablet till.
  QString fQueltoProduct = "10006";
  QString fQueltoSyncID, fWindowsConn, fWindowsConn_Port, f_VoskConn, f_VoskConn_Port, f_Applocation;
  int fUserID = -1;
  QString fUserName, fLocation;

  // The warehouse app whose upload sends the tablet's sales.
  TTabbedwithNavigationForm* fMainForm = nullptr;

  QString gDBVersion;
  bool Error_Flag = false;
  QString fExportZipFile;
  // What the last CheckForDbUpdate did: the steps (1-based) whose statements ran, and each failing
  // step's error text.
  QList<int> StepsRun;
  QStringList StepErrors;

  // The warehouse app's user and location (its settings.ini); the handed-over values without the app.
  int GetUserID() const;
  QString GetUserName() const;
  QString GetLocation() const;

  void DataModuleCreate();
  void DataModuleDestroy();
  // Opens pFile, making a new file with every table when there is none; the transaction is started.
  void Make_Connection(const QString& pFile);
  bool Connected() const;
  QString DatabaseFile() const { return fFile; }
  QSqlDatabase Db() const;

  // Commits the open transaction and starts the next.
  void CommitWork();
  // Drops what the open transaction holds and starts the next.
  void Rollback();
  // 1 on an empty table, else the largest key plus one; read, not reserved.
  int GetNewPrimaryKey(const QString& pTabel, const QString& pKey);
  void CheckForDbUpdate(bool pForceUpdate);

  // A statement on the main connection with bound values; a failure throws platform::Exception.
  QSqlQuery Exec(const QString& pSql, const QVariantList& pParams = {});
  QSqlQuery ExecNamed(const QString& pSql, const QList<QPair<QString, QVariant>>& pParams);
  QVariant Scalar(const QString& pSql, const QVariantList& pParams = {});

  // Loads the data zip pButtonFile into the tablet tables through a connection of its own (callable from
  // a worker thread). True with "Sync completed successfully" when every entry loaded.
  bool SyncWithServer(QString& pMessage, const QString& pButtonFile);
  // The staff list as Staff and USERID; an empty text on success.
  QString GetPOSUsers(TWarehouseMemTable& pUserDataSet);
  // Hands one sale to the local server through the warehouse app's upload, as a list of its own with
  // the scan list's columns: the user's scanned stock stays as it is. A sale without lines sends nothing.
  void AddAndSendLocal(int pOpentableID, bool pPrompt);
  // Every closed sale the server has not accepted yet, one upload after the other; stops when the server
  // cannot be reached.
  void AddAndSendAllLocal();
  // The server's reference of an accepted sale (pInvRef its id) into its InvRef.
  void StoreSaleReference(const QString& pInvRef, const QString& pRef);
  // The kitchen-order and slip print requests of the warehouse app; pMessage is cleared and stays empty
  // (the outcome comes back through the app's hand-back).
  void Send_Order(bool PreviewFlag, bool ResendFlag, bool ResendFlag_Cancel, const QString& pPrinter,
                  const QString& pServerTableNum, const QString& pGet_POS_Location, const QString& pServerName,
                  const QDateTime& pTableTime, const QDateTime& pTableDate, int popentable_ID_Var,
                  const QByteArray& Stream_Order_Box, const QByteArray& Stream_Confirmed_Box, int pRow,
                  QString& pMessage);
  void Send_Slip(bool PreviewFlag, const QString& pPrinter, const QString& pServerTableNum,
                 const QString& pGet_POS_Location, const QString& pServerName, const QDateTime& pTableTime,
                 const QDateTime& pTableDate, int popentable_ID_Var, const QString& pProductList,
                 const QString& pHeader, QString& pMessage);
  bool AddEditItem(const QString& pOldName, const QString& pProductName, const QString& pUnit,
                   const QString& pBAR_CODE, const QString& pSTOCK_CODE, const QString& pPART_NUMBER,
                   const QString& pCOST_CODE, const QString& pCategory, double pCost, double pWholesale,
                   double pRetail, double pQuantity, const QString& pGUID);

  // The items-sold upload and the sync-job log (ItemsSoldUpload.cpp). Only pType "items sold" uploads;
  // the result is always false.
  bool Check_Status_andSync(const QString& pType, const QString& pWarehouseID);
  // Inserts a job row; returns its GUID. `pTransactionDate` (none: now) is the moment its data was read.
  QString Submit_Vosk_Job(const QString& pStatus, const QString& pResponse, const QString& pJob,
                          const QDateTime& pTransactionDate = {});
  void UpdateSyncJob(const QString& pGUID, const QString& pResponse, const QString& pStatus);
  // A status check, an extraction or an upload of items sold is under way.
  bool ItemsSoldJobRunning() const;
  // The sale screen's close (commit, close its tables and the connection) and open steps: false when the
  // screen is not shown and did nothing; and the stop of its busy indicator.
  std::function<bool()> fSaleScreenClose, fSaleScreenOpen;
  std::function<void()> fSaleScreenStopBusy;
  QPointer<TManageConnection> fManageCon_soldItems;
  QPointer<TLoadThread> fSyncThread_soldItems;
  QPointer<TQueryProcess_Thread> f_SoldItems_SyncThread;

private:
  void StartJobStatusCheck(const QString& pType, const QString& pGUID);
  void JobStatusDone(TLoadThread* pThread, const QString& pType);
  void StartUploadOfKind(const QString& pKind);
  void ExtractItemsSold(bool pShowMessage);
  void ItemsSoldExtracted(TQueryProcess_Thread* pThread);
  void UploadExtract(TQueryProcess_Thread* pThread);
  void ItemsSoldUploadDone(TLoadThread* pThread);
  // A session aimed at the cloud of the hand-over; throws platform::Exception for a port that is no number.
  TManageConnection* CreateSyncConnection();
  void ReleaseConnection();
  void ReopenConnection();
  void EndItemsSoldJob();
  // The completions' context: a module that goes takes its pending completions with it.
  std::unique_ptr<QObject> fJobContext = std::make_unique<QObject>();

  void CreateTables();
  // The indexes the sale screen's look-ups and save points read by, on new and older files alike.
  void EnsureIndexes();
  void Begin();
  QString fName;
  QString fFile;
};

// Loads one data-zip entry's statements into pTable of pDb, as one transaction: the table's rows are
// replaced, or, on any failure, kept as they were. Throws platform::Exception naming the fault.
void LoadTableEntry(const QSqlDatabase& pDb, const QString& pTable, const QString& pText);

}  // namespace warehouse
