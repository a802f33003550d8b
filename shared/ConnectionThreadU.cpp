// The request thread: creation, the run of one request and its dispatch on the request type.
#include "shared/ConnectionThreadU.h"

#include <array>

#include "platform/Registry.h"
#include "shared/uEncrypt.h"

namespace {

// One row per request type, found by the type's number, so the order of the table must follow
// TConnection_Type. A row too many does not compile, but a row too few does, and leaves the last
// types without an opening step.
struct RTypeInfo {
  const char* Name;
  bool Opening;  // starts with the opening step (AuthMessage)
};

// Types 4, 5, 6, 8, 21, 22, 28, 29, 31, 35, 38, 41, 42, 49 and 51 call the server without the opening step;
// type 40 needs no server at all.
constexpr std::array<RTypeInfo, kConnectionTypeCount> kTypes = {{
    {"tcProviderType", true}, {"tcProviderList", true}, {"tcGetQuote", true}, {"tcSubmitRequest", true},
    {"tcRegUser", false}, {"tcRegActivate", false}, {"tcResetPassword", false}, {"tcAuthUser", true},
    {"tcUserNameRequest", false}, {"tcUserBookings", true}, {"tcBookingHistroy", true},
    {"tcSendEmailToServer", true}, {"tcMyProviderInvoiceDetails", true}, {"tcCreateInvoice", true},
    {"tcProviderDetails", true}, {"tcInsertUpdateProvider", true}, {"tcNotUsed16", true}, {"tcNotUsed17", true},
    {"tcNotUsed18", true}, {"tcFileUpload", true}, {"tcAuthProvider", true}, {"tcWH_DataUpload", false},
    {"tcWH_Data_Upload_V2", false}, {"tcWarehouseList", true}, {"tcUserBookingDetail", true},
    {"tcSendTransactionList", true}, {"tcUpdateWHTranStatus", true}, {"tcSync_SayHello", true},
    {"tcSync_Response", false}, {"tcSyncResponse_V2", false}, {"tcClientList", true}, {"tcWH_Data_Import", false},
    {"tcSendSMS", true}, {"tcSMSHistory", true}, {"tcSendBulkSMS", true}, {"tcGeneralNotification", false},
    {"tcProductSearch", true}, {"tcProductSearch_WH", true}, {"tcTerminalCheckIn", false},
    {"tcTerminalTotals", true}, {"tc_Ofline", false}, {"tcCallBack_Check", false}, {"tcCallBackCheck_V2", false},
    {"tcLinkedUsers", true}, {"tcLinkedUsersDisable", true}, {"tcClientTransactions", true},
    {"tcClientVoucher", true}, {"tcBranchList", true}, {"tcClientAddUpdate", true}, {"tcSendOTP", false},
    {"tcSyncCancel", true}, {"tcCallBackCheck_App", false}, {"tcTerminalTotals_App", true},
}};

}  // namespace

// Picks the method that carries out a request type. A row with one pointer sets Run, and a row
// starting with nullptr sets Reply: type 0 runs Do_ProviderType, which stores its own outcome,
// while type 3 calls Submit_Booking and Execute keeps the text it returns. A number past the table
// gets NotUsed, which fails the request with a coded reply.
const TLoadThread::RRequestEntry& TLoadThread::Entry(TConnection_Type pType) {
  using T = TLoadThread;
  // Built once, at the first call, and then shared by all request threads. Each row needs one
  // pointer that is not null, because Execute calls Run without testing it when Reply is null.
  static const std::array<RRequestEntry, kConnectionTypeCount> entries = {{
      {&T::Do_ProviderType},              // 0
      {&T::Do_ProviderList},              // 1
      {&T::Do_GetQuote},                  // 2 tcGetQuote
      {nullptr, &T::Submit_Booking},      // 3 tcSubmitRequest
      {nullptr, &T::Create_Account},      // 4 tcRegUser
      {&T::Do_RegActivate},               // 5 tcRegActivate
      {nullptr, &T::Reset_AccountPassword},  // 6 tcResetPassword
      {&T::Do_AuthUser},                  // 7
      {nullptr, &T::Request_AccountUserName},  // 8 tcUserNameRequest
      {&T::Do_UserBookings},              // 9
      {&T::Do_BookingHistory},            // 10
      {nullptr, &T::Send_InvoiceMail},    // 11 tcSendEmailToServer
      {&T::Do_MyProviderInvoiceDetails},  // 12
      {nullptr, &T::Create_ClientInvoice},  // 13 tcCreateInvoice
      {&T::Do_ProviderDetails},           // 14
      {nullptr, &T::Create_UpdateProvider},  // 15 tcInsertUpdateProvider
      {&T::NotUsed},                      // 16
      {&T::NotUsed},                      // 17
      {&T::NotUsed},                      // 18
      {&T::Do_OpeningOnly},               // 19 tcFileUpload
      {&T::Do_OpeningOnly},               // 20 tcAuthProvider
      {nullptr, &T::Upload_DataSet},      // 21 tcWH_DataUpload
      {nullptr, &T::Do_SyncUploadREST},  // 22 tcWH_Data_Upload_V2
      {&T::Do_WarehouseList},             // 23
      {&T::Do_UserBookingDetail},         // 24
      {nullptr, &T::Send_WarehouseTransaction},  // 25 tcSendTransactionList
      {&T::Do_UpdateWHTranStatus},        // 26 tcUpdateWHTranStatus
      {&T::Do_OpeningOnly},               // 27 tcSync_SayHello
      {&T::Do_SyncResponse},              // 28 tcSync_Response
      {nullptr, &T::Do_SyncCheckREST},   // 29 tcSyncResponse_V2
      {&T::Do_ClientList},                // 30
      {nullptr, &T::Download_DataSet},    // 31 tcWH_Data_Import
      {nullptr, &T::Send_SMSMessage},     // 32 tcSendSMS
      {&T::Do_SMSHistory},                // 33
      {nullptr, &T::Send_SMSMessage},     // 34 tcSendBulkSMS
      {nullptr, &T::Send_Notification},   // 35 tcGeneralNotification
      {&T::Do_ProductSearch},             // 36
      {&T::Do_ProductSearch_WH},          // 37
      {&T::Do_TerminalCheckIn},           // 38 tcTerminalCheckIn
      {nullptr, &T::Get_PeriodTotals},    // 39 tcTerminalTotals
      {&T::Do_OfflineImport},             // 40 tc_Ofline
      {&T::Do_CallBack},                 // 41 tcCallBack_Check
      {nullptr, &T::Do_CallBackREST},    // 42 tcCallBackCheck_V2
      {nullptr, &T::Add_ProviderUser},    // 43 tcLinkedUsers
      {nullptr, &T::Remove_ProviderUser},  // 44 tcLinkedUsersDisable
      {&T::Do_ClientTransactions},        // 45
      {nullptr, &T::Check_ClientVoucher}, // 46 tcClientVoucher
      {&T::Do_BranchList},                // 47
      {nullptr, &T::Update_CloudClient},  // 48 tcClientAddUpdate
      {&T::Do_SendOTP},                  // 49 tcSendOTP
      {&T::Do_SyncCancel},                // 50 tcSyncCancel
      {&T::Do_CallBackApp},              // 51 tcCallBackCheck_App
      {nullptr, &T::Submit_Totals},       // 52 tcTerminalTotals_App
  }};
  static const RRequestEntry unknown{&T::NotUsed};
  return pType < kConnectionTypeCount ? entries[pType] : unknown;
}

// For these types Execute skips both the reachability check and the server-method client, so
// fConnected stays false for them.
bool TLoadThread::Is_RESTRequest(TConnection_Type pType) {
  return pType == tcWH_Data_Upload_V2 || pType == tcSyncResponse_V2 || pType == tcCallBackCheck_V2;
}

bool TLoadThread::HasOpeningStep(TConnection_Type pType) { return pType < kConnectionTypeCount && kTypes[pType].Opening; }

// Runs in the creator's thread, before the request starts. The signed-in flag is shared with the
// manager through a shared pointer, so the thread can still write it after the manager is gone;
// without a manager the thread gets a flag of its own, and SetSignedIn needs no null test.
TLoadThread::TLoadThread(const RServerConnection& pConnection, const QString& pUser, const QString& pPass,
                         const RDataRequest& pThreadType, const QString& pProductVersion,
                         TManageConnection* pManageConnection)
    : fUserKey(pPass),
      fThreadType(pThreadType),
      fQueltoProductID(pThreadType.Purchase.QueltoProduct),
      fProductVersion(pProductVersion),
      fUserName(pUser),
      fServer(pConnection),
      fSignedIn(pManageConnection ? pManageConnection->SignedInFlag() : std::make_shared<std::atomic_bool>(false)),
      fConnectionUnit(pManageConnection) {
  fPOSGovePrice = platform::Registry().ReadBool("General", "POSGovernPrice", true);
  fCaFile = CloudCaFile();
  // A failure to get the key or to scramble with it does not leave the constructor. Its message is
  // kept, and Execute throws it again where it becomes the coded reply.
  try {
    fPasswordKey = GeneralScrambleKey();
    fPassword = ScrambleText(pPass, fPasswordKey, 0, 5);
  } catch (const platform::Exception& e) {
    fSetupError = e.Message();
  }
}

// A QThread must not be destroyed while it runs, and run() uses this class's members, so the wait
// has to come before they go. It returns at once for a thread that was never started.
TLoadThread::~TLoadThread() { wait(); }

void TLoadThread::SetSignedIn(bool pSignedIn) { *fSignedIn = pSignedIn; }

void TLoadThread::run() {
  try {
    Execute();
  } catch (...) {
    // Nothing leaves the thread; Execute replies for every failure it can name.
    fServerResponse = ServerMethodError::InternalError(QStringLiteral("The cloud request failed.")).CodedText();
  }
  // The store connection belongs to this thread and goes with it.
  fTranCommit.reset();
  // Dropped after the transaction object and still inside run(), since Qt wants an SQL connection
  // used only in the thread that created it, and the destructor may run in another.
  fDataConnection.reset();
  // Execute normally drops the client itself; this covers an exception that passed through its
  // handlers.
  fSQLConnection.reset();
}

void TLoadThread::Execute() {
  const TConnection_Type type = fThreadType.RQType;
  const bool needsServer = type != tc_Ofline;
  if (needsServer) {
    // Set before anything is known about the server; each failure handled below clears it again,
    // so after a success it stays set.
    SetSignedIn(true);
    if (Is_RESTRequest(type)) {
      fOnline = true;
    } else {
      fOnline = Check_TCPConnection();
      if (!fOnline) {
        fServerResponse = ServerMethodError::NotReachable({}).CodedText();
        SetSignedIn(false);
        // Leaves before the store connection is opened, so an unreachable server costs no database
        // work.
        return;
      }
      fSQLConnection = std::make_unique<ServerMethodClient>(Endpoint());
      // Means that the server answered and a client exists, not that the user was accepted. The
      // opening step below depends on it.
      fConnected = true;
    }
  }
  // A failed request always says so: the opening step's reply must not stand for a request that failed
  // after it.
  const auto failed = [&](const QString& reply) {
    // An offline import never set the flag, so its failure must not clear what another request
    // left there.
    if (needsServer) SetSignedIn(false);
    fServerResponse = reply;
  };
  try {
    if (!fSetupError.isEmpty()) throw ServerMethodError::InternalError(fSetupError);
    // Comes before the first server method, so a store that cannot be opened fails the request
    // without a call to the server.
    if (!fThreadType.Database.Path.isEmpty()) OpenStoreConnection();
    if (fConnected && HasOpeningStep(type)) {
      // Stands as the outcome unless the request replaces it: type 19 leaves it untouched, type 3
      // overwrites it with the booking's reply.
      fServerResponse = Get_AuthMessage();
      fUserKey = ScrambleText(fUserKey, fPasswordKey, 0, 5);
    }
    const RRequestEntry& entry = Entry(type);
    if (entry.Reply)
      fServerResponse = (this->*entry.Reply)();
    else
      (this->*entry.Run)();
  } catch (const ServerMethodError& e) {
    // Only a refused sign-in takes fConnected back. After other errors it stays true, which lets
    // the callback tell a refusal from a request that failed later.
    if (e.ErrorCode() == ServerMethodError::AuthenticationRefused) fConnected = false;
    // This error keeps the code it came with; the two handlers below have none to pass on and
    // report an internal error instead.
    failed(e.CodedText());
  } catch (const platform::Exception& e) {
    failed(ServerMethodError::InternalError(e.Message()).CodedText());
  } catch (const std::exception& e) {
    failed(ServerMethodError::InternalError(QString::fromLocal8Bit(e.what())).CodedText());
  }
  // Reached after success and after each failure caught above, so the channel is closed before
  // run() ends.
  fSQLConnection.reset();
}

// Throwing, rather than just returning, matters for types 16 to 18: they have an opening step, and
// its reply would otherwise pass for a success.
void TLoadThread::NotUsed() {
  throw ServerMethodError::InternalError(
      QStringLiteral("The cloud request type %1 is not used by this program.").arg(int(fThreadType.RQType)));
}

// Empty because the opening step was the whole request: types 19, 20 and 27 end with the reply
// Get_AuthMessage gave.
void TLoadThread::Do_OpeningOnly() {}
