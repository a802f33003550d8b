#pragma once
// The client side of a cloud session: the request record a caller fills, the remembered account
// ("User.dat"), the coded replies and the start of one request in the background (ConnectionThreadU.h).

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <atomic>
#include <functional>
#include <memory>

#include "platform/Currency.h"
#include "shared/ServerMethodChannel.h"

class TLoadThread;

// The request types. 16 to 18 are not used; they keep the later numbers in their places.
enum TConnection_Type : quint8 {
  tcProviderType, tcProviderList, tcGetQuote, tcSubmitRequest, tcRegUser, tcRegActivate, tcResetPassword,
  tcAuthUser, tcUserNameRequest, tcUserBookings, tcBookingHistroy, tcSendEmailToServer,
  tcMyProviderInvoiceDetails, tcCreateInvoice, tcProviderDetails, tcInsertUpdateProvider, tcNotUsed16,
  tcNotUsed17, tcNotUsed18, tcFileUpload, tcAuthProvider, tcWH_DataUpload, tcWH_Data_Upload_V2,
  tcWarehouseList, tcUserBookingDetail, tcSendTransactionList, tcUpdateWHTranStatus, tcSync_SayHello,
  tcSync_Response, tcSyncResponse_V2, tcClientList, tcWH_Data_Import, tcSendSMS, tcSMSHistory, tcSendBulkSMS,
  tcGeneralNotification, tcProductSearch, tcProductSearch_WH, tcTerminalCheckIn, tcTerminalTotals, tc_Ofline,
  tcCallBack_Check, tcCallBackCheck_V2, tcLinkedUsers, tcLinkedUsersDisable, tcClientTransactions,
  tcClientVoucher, tcBranchList, tcClientAddUpdate, tcSendOTP, tcSyncCancel, tcCallBackCheck_App,
  tcTerminalTotals_App
};
inline constexpr int kConnectionTypeCount = tcTerminalTotals_App + 1;

// Kinds of account messages. tmNotUsed8 keeps tmWelcomeMail in its place.
enum TMessage_Type : quint8 {
  tmActivation, tmOTPRequest, tmPasswordWasReset, tmRequestUserName, tmEmailInvoice, tmSmsInvNotify, tmSendSMS,
  tmGeneralNotification, tmNotUsed8, tmWelcomeMail
};

// The cloud server's address.
struct RServerConnection {
  QString IP;
  quint16 Port = 0;
};

// One pending cloud job.
struct RCallback {
  QString Name, Sdate, Edate, Param1, Param2, Param3;
};

// The tenders of a transaction: an amount and a reference per tender kind, then an id per kind.
struct RInvPayment {
  platform::Currency pCASH;
  QString pCASH_REF;
  platform::Currency pCREDITCARD;
  QString pCREDITCARD_REF;
  platform::Currency pCHEQUE;
  QString pCHEQUE_REF;
  platform::Currency pVOUCHER;
  QString pVOUCHER_REF;
  platform::Currency pACCOUNT;
  QString pACCOUNT_REF;
  platform::Currency pBANKTRANSFER;
  QString pBANKTRANSFER_REF;
  platform::Currency pSNAPSCAN;
  QString pSNAPSCAN_REF;
  platform::Currency pZAPPER;
  QString pZAPPER_REF;
  platform::Currency pROOMCHARGE;
  QString pROOMCHARGE_REF;
  QString pCASH_ID, pCREDITCARD_ID, pCHEQUE_ID, pVOUCHER_ID, pACCOUNT_ID, pBANKTRANSFER_ID, pSNAPSCAN_ID,
      pZAPPER_ID, pROOMCHARGE_ID;
};

// General request parameters. Date-times are day counts with a day fraction.
struct RSubmitRequest {
  qint32 pRequestID = -1;
  QString pTran_Number = QStringLiteral("-1");
  QString pRequestRef = QStringLiteral("-1");
  qint32 pEditCounter = 0;
  qint32 pStatusID = -1;
  qint32 pProvider_ID = -1;
  qint32 pWH_ID = -1;
  qint32 pProviderTypeID = -1;
  qint32 pDateTypeID = -1;
  QString pSDate;
  QString pSTime;
  QString pTranType;
  qint32 pBookingType = -1;
  qint32 pArea = -1;
  QString pAddress;
  QString pMessage;
  QString pDisplay_Name;
  QString pClient_ID;
  QString pOrderNumber;
  bool pUpdateDate = false;
  QString pCell;
  QString pEmail;
  QString pInvHeader;
  QString pTranStatus;
  QString pUniqueID;
  double pImport_Date = 0;
  double pStart_Date = 0;
  double pEnnd_Date = 0;
  QString pFile1, pFile2, pFile3, pFile4;  // file paths
  QString pFrom_WH, pTo_WH;                 // warehouse sync ids
  QList<RCallback> pCallback;
  bool pNotify = true;
  bool pSendInvoice = false;
  QString pSendType;
  bool pServerVatCalc = false;
  RInvPayment pPayment;
  bool pDeleteFile = true;
};

// Account requests.
struct RRegUser {
  QString pUserName, pPassword, pPrimaryCell, pPrimaryEmail;
  QStringList pLinkList;
  TMessage_Type pValueType = tmActivation;
  QString pOTP;
};

// An invoice or notification sent by e-mail or SMS.
struct RinvoiceSubmit {
  QString fileToUpload1, fileToUpload2, fileToUpload3, fileToUpload4, fileName, ClientEmail, ClientSMS, ClientName,
      ClientAddress;
  platform::Currency InvoiceAmount, AmountDue;
  QString ClientSystemID, pMessage, InvoiceDate, InvoiceID, ProviderEmail, ProviderName, ProviderCell,
      ProviderAddress, ClientInvDescription;
  qint32 QueltoProviderID = -1;
  qint32 WH_ID = 0;
  qint32 SMSCredits = 0;
  bool SendSMS = true;
  bool SendEmail = true;
  bool CopyMeIn = true;
  QString Message_Email;
};

// One data-set upload or download.
struct RSyncInfo {
  QString file_Name_CSV, file_Name, syncType, syncID, syncGUID, Status, Response;
  qint32 UserID = -1;
  QString syncData;
  // A file the user chose: the import reads it and leaves it where it is.
  bool KeepFile = false;
  // The download arrived whole and lies in file_Name: a failed import can be run again from it.
  bool Downloaded = false;
};

// The business (provider) profile; PVID is the provider id most requests send.
struct RproviderDetails {
  qint32 PVID = -1;
  qint32 ID_Out = -1;
  QString Name;
  qint32 PVType = -1;
  qint32 Area = -1;
  QString AreaOther, Email, Cell, Web, Address, Inv_Message, TandC, QuoteInfo, VatNumber;
  QString ChargeVAT = QStringLiteral("yes");
  QString Lic_License, CompReg;
  QString VATPer = QStringLiteral("14");
  QString Currency = QStringLiteral("ZAR");
  bool InvPay_Now = false;
  bool ShowAccBal = true;
  qint32 UserID = -1;
};

// A parameter of a server-side data provider: its name, kind and value.
struct RProviderParam {
  QString Name;
  TParamKind Kind = TParamKind::Text;
  QVariant Value;
};
using TProviderParams = QList<RProviderParam>;

// Server-side data providers and their parameters for up to four client data sets. The request thread
// works on its own copy of the parameter lists.
struct RClientDatasets {
  QString ParamStrID1, pProviderName1;
  TProviderParams pParams1;
  qint32 ParamIntID1 = 0;
  QString ParamIntName1;
  qint32 ID_Out1 = 0;
  QVariant dsToSend1;
  QString pProviderName2;
  TProviderParams pParams2;
  qint32 ParamIntID2 = 0;
  QString ParamIntName2;
  QString pProviderName3;
  TProviderParams pParams3;
  qint32 ParamIntID3 = 0;
  QString ParamIntName3;
  QString pProviderName4;
  TProviderParams pParams4;
  qint32 ParamIntID4 = 0;
  QString ParamIntName4;
};

struct RPayment {
  QString QueltoProduct;  // the program's system id
};

// The local store database of a request that reads or imports.
struct RDataConnection {
  QString UserName, Password, Path, Insert_Proc;
  qint32 AccountID = -1;
};

// A client's loyalty record as the cloud service returns it.
struct RLoyalty {
  bool Client_Found = false;
  QString ClientGUID, client, email, cell, IDNumber, PHAddress, Building, City, Code, ClientType, PointOfContact;
  QString infoclient, info_spent, info_accbalance, info_nextvoucher, info_voucher, totalspend, accountbalance,
      lastvoucher, vouchercount, vouchertotal, amounttonextvoucher, nextvouchervalue, voucher_countavailble,
      voucher_value;
};

// One request, copied whole into its request thread.
struct RDataRequest {
  TConnection_Type RQType = tcProviderType;
  RSubmitRequest SubmitRequest;
  RRegUser RegUser;
  RinvoiceSubmit InvoiceSubmit;
  RSyncInfo SyncInfo;
  RproviderDetails Provider;
  RClientDatasets DataSets;
  RPayment Purchase;
  RDataConnection Database;
  RLoyalty Loyalty;
};

// A cloud session. The caller creates it on the UI thread, gives it the server address, fills fThreadType
// and calls makeServerConnection; the reply comes back to the callback on the UI thread. The session may be
// freed while a request runs: the request then ends without calling back.
class TManageConnection : public QObject {
  Q_OBJECT
public:
  // Loads the remembered account unless pQueltoID is "10005".
  TManageConnection(const QString& pQueltoID, const QString& pAppVersion, QObject* parent = nullptr);
  // Deletes the request's files when fFileCleanup is set.
  ~TManageConnection() override;

  // "User.dat": $XDG_CONFIG_HOME/Quelto/User.dat (else ~/.config/Quelto/User.dat).
  static QString UserFileName();

  // Starts one request in the background with a copy of fThreadType. `pOnDone` runs on the UI thread once
  // the request has ended, unless `pReceiver` (none: this session) is gone by then; the thread frees itself
  // after it. pThread holds the thread while it lives.
  void makeServerConnection(QPointer<TLoadThread>& pThread, QObject* pReceiver,
                            std::function<void(TLoadThread* Sender)> pOnDone);
  template <class T>
  void makeServerConnection(QPointer<TLoadThread>& pThread, T* pReceiver, void (T::*pSender)(TLoadThread*)) {
    makeServerConnection(pThread, pReceiver, [pReceiver, pSender](TLoadThread* t) { (pReceiver->*pSender)(t); });
  }

  // False for a "-201" reply, whose text is shown first when fShowUserMessage is set.
  bool ServerMessage(const QString& pServerMessage);
  // The text before the first ";"; empty without one.
  static QString getErrorCode(const QString& pMessage);
  // That code as a number; 0 when empty or not a number.
  static int getErrorCode_Int(const QString& pMessage);
  // The text after the first ";"; the whole reply without one.
  static QString MessageWithoutErrorCode(const QString& pServerMessage);

  QString getUser() const { return fUser; }
  void setUser(const QString& pUser) { fUser = pUser; }
  QString getPass() const { return fGuid; }
  void setPass(const QString& pPass) { fGuid = pPass; }
  void set_UserAndPass(const QString& lUser, const QString& lPass) {
    fUser = lUser;
    fGuid = lPass;
  }
  QString getServerConnection_IP() const { return fServerConnectionSettings.IP; }
  void setServerConnection_IP(const QString& pIP) { fServerConnectionSettings.IP = pIP; }
  quint16 getServerConnection_Port() const { return fServerConnectionSettings.Port; }
  void setServerConnection_Port(quint16 pPort) { fServerConnectionSettings.Port = pPort; }

  void SetIsSignedIn() { *fSignedIn = true; }
  void SetIsNotSignedIn() { *fSignedIn = false; }
  bool IsSignedIn() const { return *fSignedIn; }
  // The flag a request thread sets and clears; it stays valid for the thread if the session goes first.
  std::shared_ptr<std::atomic_bool> SignedInFlag() const { return fSignedIn; }

  // The sign-in completion: stores the thread's account key unless this is a new registration.
  void UserSignedIn(TLoadThread* pThread);
  // Stores the account key a request thread scrambled after it signed in. The writes below throw
  // platform::Exception when "User.dat" cannot be written.
  void set_UserKey(const QString& pUserKey);
  // Whether the account's user name is remembered for the next session; not remembering it forgets the
  // one stored.
  void setUserNameRead(bool pRemember = true);
  void setProviderID(int pPID);
  int get_ProviderID() const;
  // Loads the remembered user and key, making the defaults first; true when the user name is remembered.
  bool positionMyProvider();
  void sign_Out();

  // Read and written by the callers directly.
  RDataRequest fThreadType;
  bool fFileCleanup = true;
  bool fShowUserMessage = true;

private:
  QString fUser;
  QString fGuid;  // the account key in plain text
  QString fQueltoID;
  std::shared_ptr<std::atomic_bool> fSignedIn = std::make_shared<std::atomic_bool>(false);
  QString fAppVersion;
  RServerConnection fServerConnectionSettings;
};
