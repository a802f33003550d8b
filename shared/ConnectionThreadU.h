#pragma once
// One cloud request in the background. TManageConnection::makeServerConnection creates the thread with a
// copy of the session's request record, user, key and address; the thread checks that the cloud server
// answers, calls it over the server-method channel (TLS, certificate checked), leaves the coded reply and
// any tables in its fields, and frees itself once the creator's callback has run on the UI thread.

#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtCore/QThread>
#include <QtCore/QDateTime>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

#include "platform/Csv.h"
#include "platform/Http.h"
#include "shared/CloudJobList.h"
#include "platform/Currency.h"
#include "shared/ConnectionUnit.h"
#include "shared/FDConnection.h"
#include "shared/ServerMethodChannel.h"

class TLoadThread : public QThread {
  Q_OBJECT
public:
  // Copies everything it needs; `pManageConnection` (may be none) gets its signed-in flag set and cleared.
  // makeServerConnection starts it once the callback is attached.
  TLoadThread(const RServerConnection& pConnection, const QString& pUser, const QString& pPass,
              const RDataRequest& pThreadType, const QString& pProductVersion, TManageConnection* pManageConnection);
  ~TLoadThread() override;

  bool AuthConnectionMade() const { return fConnected; }
  QString GetErrorCode() const { return TManageConnection::getErrorCode(fServerResponse); }
  QString GetErrorMessage() const { return TManageConnection::MessageWithoutErrorCode(fServerResponse); }
  bool GetNotify() const { return fThreadType.SubmitRequest.pNotify; }

  // Types 22, 29 and 42 go to the sync interface, not to the server methods.
  static bool Is_RESTRequest(TConnection_Type pType);
  // Types that start with the opening step (AuthMessage).
  static bool HasOpeningStep(TConnection_Type pType);
  // How long the reachability check waits for the cloud server to accept a connection.
  static constexpr int kReachTimeoutMs = 5000;
  // The authorities the cloud server's certificate is checked against: files/settings.ini [server]
  // "cafile" (a relative path is below the program folder); empty: the system's.
  static QString CloudCaFile();
  // One kind of totals of a period, as the cloud receives it; type, system id and version stay empty when
  // no row matched.
  struct RPeriodTotals {
    platform::Currency Amount, VAT;
    QString Type, SystemID, Version;
  };
  // Adds up the kind named `pKind` ("sales total period", ...) from the first to the last day, both whole;
  // throws for a kind that is none of them.
  static RPeriodTotals PeriodTotals(const QSqlDatabase& pDb, const QString& pKind, const QDate& pStart,
                                    const QDate& pEnd);
  // The "submittotals" and "checkclientvoucher" texts, values escaped, amounts with "." and two decimals.
  static QString TotalsJson(const RPeriodTotals& pTotals, const RSubmitRequest& pRequest);
  static QString VoucherJson(const RDataRequest& pRequest);
  // A day count from 30.12.1899 as its day.
  static QDate DayOf(double pDayCount);
  // The sync interface's base address: files/settings.ini [server] "sync_url", https only (else throws).
  static QString CloudSyncUrl();
  // `pText` as a quoted JSON string: quote, backslash and control characters escaped.
  static QString JsonText(const QString& pText);

  // Reads a sync package (a zip holding a CSV file, or a bare CSV file) into the store line by line and
  // returns the summary, or a coded error when the package cannot be read. `pFileNameCSV` receives the
  // CSV file's path once the package has yielded one.
  QString Import_SyncPackage(const QString& pSyncType, const QString& pFileName, QString& pFileNameCSV);
  // A field as the CSV reader gave it (its quoting undone, a doubled quote one quote), trimmed of blanks
  // and control characters.
  static QString Clean_CSVValue(const QString& pValue);
  // A field cleaned by its kind: "number" loses every blank and is "0" when empty; "string" is trimmed.
  static QString Typed_CSVValue(const QString& pValue, const QString& pKind);
  // The user id stored with imported rows: 1 for an id of 0 or less.
  static int Valid_UserID(int pUserID);
  // What an unpacked package may hold: more entries, or more bytes in one entry or in all, and the
  // package is refused whole.
  static constexpr int kPackageMaxEntries = 1000;
  static constexpr qint64 kPackageMaxEntryBytes = qint64(128) << 20;
  static constexpr qint64 kPackageMaxTotalBytes = qint64(256) << 20;

  // The outcome, read by the completion callback on the UI thread.
  QString fUserKey;  // for requests with the opening step: the key scrambled under the password key
  QString fServerResponse;
  RDataRequest fThreadType;  // the thread's own copy; some requests write results into it
  QString fQueltoProductID;
  QString fProductVersion;
  QString fQuoteInfo;
  ServerTable fClientDataSet1, fClientDataSet2, fClientDataSet3, fClientDataSet4;
  bool fOnline = false;
  bool fPOSGovePrice = true;
  QString fUserName;
  bool fConnected = false;
  bool fDataSet1Open = false;  // fClientDataSet1 holds what a server method returned

  // This terminal's identity for the job poll: the store's warehouse sync id and the YTERMINALS row named
  // `pTerminalName` (without case), else the lowest registered one. Reads the thread's store connection.
  RTerminalIdentity Terminal_Identity(const QString& pTerminalName);

protected:
  void run() override;

private:
  using TRequestMethod = void (TLoadThread::*)();
  using TReplyMethod = QString (TLoadThread::*)();
  // A request either leaves its outcome itself (Run) or returns the reply that Execute keeps (Reply).
  struct RRequestEntry {
    TRequestMethod Run;
    TReplyMethod Reply = nullptr;
  };
  static const RRequestEntry& Entry(TConnection_Type pType);

  void Execute();
  void SetSignedIn(bool pSignedIn);
  // A TCP connect to the cloud server within the reachability time-out.
  bool Check_TCPConnection();
  ServerMethodEndpoint Endpoint() const;
  QString Get_AuthMessage();
  void OpenStoreConnection();

  // The by-name route: a server method of the cloud proxy, or a data provider the server publishes.
  ServerMethodDataSet ServerMethod(const QString& pMethodName) const;
  ServerTable OpenProvider(const QString& pProviderName, const TProviderParams& pParams,
                           const QString& pIntName = {}, int pIntValue = 0) const;
  // Opens a server method into fClientDataSet1.
  void OpenInto1(const QString& pMethodName);
  // For the requests that do not fail on an open error: false when it failed, but a refusal still throws.
  bool OpenTolerant(ServerMethodDataSet& pMethod);

  // The dispatch entries, one per request type.
  void Do_ProviderType();
  void Do_ProviderList();
  void Do_AuthUser();
  void Do_UserBookings();
  void Do_BookingHistory();
  void Do_MyProviderInvoiceDetails();
  void Do_ProviderDetails();
  void Do_OpeningOnly();
  void Do_WarehouseList();
  void Do_UserBookingDetail();
  void Do_ClientList();
  void Do_SMSHistory();
  void Do_ProductSearch();
  void Do_ProductSearch_WH();
  void Do_ClientTransactions();
  void Do_BranchList();
  // SMS, invoice e-mail and general notifications (ConnectionThreadUNotify.cpp).
  QString Send_SMSMessage();
  QString Send_InvoiceMail();
  QString Send_Notification();

  // The account, provider, invoice and warehouse requests (ConnectionThreadURequests.cpp); each returns
  // the server's reply.
  QString GetQuoteInfo(int pProviderID);
  QString Submit_Booking();
  QString Create_Account();
  QString Reset_AccountPassword();
  QString Request_AccountUserName();
  QString Add_ProviderUser();
  QString Remove_ProviderUser();
  QString Update_CloudClient();
  QString Create_ClientInvoice();
  QString Send_WarehouseTransaction();
  QString Upload_DataSet();
  QString Download_DataSet();
  QString Create_UpdateProvider();
  // The job poll and the small requests (ConnectionThreadUJobs.cpp).
  QString Server_CallBack(const QString& pWarehouseSyncID);
  QString Server_CallBack_App(const QString& pWarehouseSyncID);
  QString Update_WHTransactionStatus(const QString& pStatus, const QString& pInvHeader, const QString& pTranType,
                                     const QString& pUniqueID);
  QString Send_OTPAuth(int pRequestKind, const QString& pEmail, const QString& pMessage);
  QString Resend_Activation(bool pSecondKind, const QString& pUserName);
  QString Check_SyncJob_Status(const QString& pWarehouseSyncID, const QString& pGUID);
  QString Cancel_SyncJob(const QString& pWarehouseSyncID, const QString& pGUID);
  // Dispatch entries of the requests whose methods take their arguments from the record.
  void Do_GetQuote();
  void Do_CallBack();
  void Do_CallBackApp();
  void Do_UpdateWHTranStatus();
  void Do_SendOTP();
  void Do_RegActivate();
  void Do_SyncResponse();
  void Do_SyncCancel();
  // The sync interface over HTTPS (ConnectionThreadURest.cpp): the data-set upload, the job check and the
  // job poll, each with the account's Basic header and the certificate checked against CloudCaFile().
  QString Upload_SyncFile_REST();
  QString Check_SyncJob_REST(const QString& pSyncID, const QString& pSyncGUID);
  QString Post_CallBack_REST(const QString& pFrom_WH);
  QString Do_SyncUploadREST();
  QString Do_SyncCheckREST();
  QString Do_CallBackREST();
  platform::Http::Response Post_Sync(const QString& pPath, const QByteArray& pContentType, const QByteArray& pBody,
                                     bool pLongWait);
  // The terminal check-in, the totals and the client voucher check (ConnectionThreadUTotals.cpp).
  QString Upload_TerminalInfo();
  QString Get_PeriodTotals();
  QString Submit_Totals();
  QString Check_ClientVoucher();
  void Do_TerminalCheckIn();
  // The poll's common part: sends the identity and parses the job list it is answered with.
  QString Post_ServerCallBack(const RTerminalIdentity& pIdentity);
  void NotUsed();
  void Do_OfflineImport();

  // The package import's data-set types: a line step per type and the steps before the first line and
  // after the last. A type without a line step is imported as an unknown type: every line is refused.
  enum class TSyncKind { Procedure, Operation, ItemsSold, UnpackOnly };
  using TLineStep = QString (TLoadThread::*)(const QStringList& pFields);
  using TPackageStep = void (TLoadThread::*)();
  struct RSyncTypeEntry {
    const char* Name;
    TSyncKind Kind;
    TLineStep Step;
    TPackageStep Before;  // once before the first data line, when there is one
    TPackageStep After;   // after the last line
  };
  static const RSyncTypeEntry* SyncTypeEntry(const QString& pSyncType);
  // Unpacks a zip package into `pFolder`: "" or the coded refusal; nothing stays extracted then.
  // A failure that leaves out only the line (or document) it struck: not a lost race, not a lost link.
  bool Line_MayFail(const platform::Exception& pError);
  // The job the package belongs to (SyncInfo.syncGUID in VOSK_SYNC_LOG), locked for the unit: false when
  // it was imported before. Its success is written in the same unit as the package's lines.
  bool Claim_SyncJob(const QSqlDatabase& pDb);
  void Finish_SyncJob(const QSqlDatabase& pDb, const QString& pSummary);
  static QString Unpack_SyncPackage(const QString& pFileName, const QString& pFolder);
  // Only the package's CSV file (the first by name) into `pFolder`, every entry's name checked first; "" and
  // the file's path in pCsvFile, or the coded refusal.
  static QString Unpack_CsvEntry(const QString& pFileName, const QString& pFolder, QString& pCsvFile);
  // One data line inside the package's unit, undone alone when it fails; false when it was not imported.
  // Adds its outcome to the log.
  bool Import_SyncLine(const RSyncTypeEntry* pEntry, const platform::CsvRecord& pLine, QStringList& pLog);
  QString Step_Product(const QStringList& pFields);
  QString Step_Client(const QStringList& pFields);

  // The import procedure named by the request (Database.Insert_Proc): its input parameters are loaded at
  // the first line, values are set by name and passed as bound text the database converts to each
  // parameter's type, and the call leaves RESPONSESTATE and PROCRESPONSE.
  struct RStoredProc {
    QString Name;
    QStringList Params;  // input parameters in order, upper case
    QHash<QString, QVariant> Values;
    bool ResponseState = false;
    QString ProcResponse;
  };
  void Prepare_StoredProc();
  void SetProcParam(const QString& pName, const QVariant& pValue);
  void Exec_StoredProc();

  // Special-price periods, combos, staff, their access rights and the store's own pay types from the
  // cloud (ConnectionThreadUPromoStaff.cpp). Each Import_ takes the line's values in column order and
  // leaves in pResult why the line was not stored; a database error is thrown and fails the line.
  QString Step_SpecialPrice(const QStringList& pFields);
  QString Step_Combo(const QStringList& pFields);
  QString Step_User(const QStringList& pFields);
  QString Step_UserAccess(const QStringList& pFields);
  QString Step_PayType(const QStringList& pFields);
  void Import_SpecialPrices(QString& pResult, const QStringList& pValues);
  void Import_Combos(QString& pResult, const QStringList& pValues);
  void Import_Users(QString& pResult, const QStringList& pValues);
  void Import_UserAccess(QString& pResult, const QString& pUserGUID, const QString& pAccessNumber,
                         const QString& pBatch);
  void Import_PayMethods_DiscountTypes(QString& pResult, const QStringList& pValues);
  // Before the first line of a "pay types" package: the discount types go; the user payment methods
  // stay until the package has named the ones it keeps.
  void Clear_PayMethods_DiscountTypes();
  // After the package: the user payment methods it did not name go.
  void Remove_UnlistedPayMethods();
  // The line as the import log shows it: a user's key and code never.
  static QString LoggedLine(const RSyncTypeEntry* pEntry, const platform::CsvRecord& pLine);
  // 0 when none.
  int Get_CategoryID(const QString& pName);
  int Get_ProductIDByGUID(const QString& pGUID);
  bool fPayTypesCleared = false;
  QList<int> fPayMethodsListed;  // the user methods the current "pay types" package named
  // Ledger postings of "tran" packages (ConnectionThreadULedger.cpp): the posting routines the imports
  // share and the import of one downloaded money movement. All work in the line's open transaction on the
  // thread's own store connection; the package import commits.
public:
  // The one posting that Post_AccountPayment writes or corrects, its arguments in order.
  struct RAccountPayment {
    QString UniqueID;
    platform::Currency Amount, VAT;
    QDate PostDate;
    QDateTime DateStamp;
    int ExpenseCatID = 0, UserID = 0, MethodID = 0, PostingID = 0;
    QString Description, Payment, CashUp, Origin;
    bool UpdateBalance = true;
    int AccID = 0;
    bool ViaPOS = false;
    int TillID = -1;
    bool TenderPayment = false;
  };
  // "d.m.yyyy"; an invalid date when the text is not one.
  static QDate LedgerDate(const QString& pText);
  // A money text of a downloaded line: a plain number with "." or "," as its decimal separator and no
  // grouping, the same on every machine; nothing for anything else.
  static std::optional<platform::Currency> LedgerMoney(const QString& pText);

private:
  // The posting routines are also tested on their own, on a thread that is never started.
  friend class TLoadThreadPostingProbe;
  // The booking of staged documents is measured on its own the same way.
  friend class TLoadThreadDocumentProbe;
  // The next key of the table (TdmDBConnection::GetNextGenValue on the thread's connection); -1 when the
  // generator gave none above 0.
  qint64 Get_NextGeneratorValue(const QString& pTable);
  bool Update_BankReconciliation(int pAccID, const QString& pPayment, const QString& pReverse,
                                 platform::Currency pAmount, const QDate& pPostDate);
  int Post_AccountPayment(QString& pMessage, bool& pNewPosting, const RAccountPayment& pPosting);
  QString Import_LedgerPostings(const QStringList& pValues);
  int Get_PayMethodID(const QString& pName);
  int Get_BankAccountID(const QString& pName, int pPayMethodID);
  int Get_SupplierID(const QString& pName);
  int Get_ClientID(const QString& pName, const QString& pGUID);
  int Get_ExpenseCatID(const QString& pBankAccount, const QString& pCategory, const QString& pAccountType);
  QString Step_LedgerPosting(const QStringList& pFields);

  // Cloud documents and suppliers (ConnectionThreadUDocuments.cpp): the four document layouts staged through
  // the import procedure, the follow-ups that book staged invoices and build stock sheets, one document a
  // transaction (a failing one is rolled back, stays staged and goes into the package log), and suppliers.
  QString Step_Document(const QStringList& pFields, int pLayout);
  QString Step_VoskInvoice(const QStringList& pFields);
  QString Step_BranchInvoice(const QStringList& pFields);
  QString Step_Transfer(const QStringList& pFields);
  QString Step_Grv(const QStringList& pFields);
  QString Step_Supplier(const QStringList& pFields);
  void Import_Suppliers(QString& pResult, const QStringList& pValues);
  void Import_VoskInvoices();
  void Import_StockTransfers();
  bool Book_Document(const QString& pWhat, const std::function<void()>& pBook);
  QStringList* fPackageLog = nullptr;  // the running package's log, for what its follow-up did not book

  RServerConnection fServer;
  QString fPassword;  // the key as sent: scrambled under the password key
  QString fPasswordKey;
  QString fCaFile;
  QString fSetupError;  // why the request cannot be made, found at creation
  std::shared_ptr<std::atomic_bool> fSignedIn;
  QPointer<TManageConnection> fConnectionUnit;  // read on the UI thread only
  std::unique_ptr<ServerMethodClient> fSQLConnection;
  std::unique_ptr<TFDConnection> fDataConnection;
  std::unique_ptr<TFDTransaction> fTranCommit;
  RStoredProc fStoredProc;
  QString fBatchID, fJobID;  // one each per package
};

// Reads d/m/yyyy: false when a part is not a whole number or the three numbers form no date.
bool TryDMYToDate(const QString& pText, QDate& pDate);
