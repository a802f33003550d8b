// The main form's cloud account: signing the till in (the dialog, or the account this PC remembers),
// checking the terminal in every hour, signing out, and the question whether the store has a cloud id.
#include <QtCore/QSysInfo>
#include <QtCore/QTimer>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/fiscal/InvoiceNotify.h"
#include "pos/sync/CloudSignIn.h"
#include "pos/sync/TerminalCheckIn.h"
#include "pos/sync/VoskSignInU.h"
#include "shared/ConnectionThreadU.h"
#include "shared/ConnectionUnit.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace {

const char* const kSignInMethod = "DoUserSignIn";
const char* const kCheckInMethod = "Terminal_CheckIn";

// Clears a flag when the scope ends, however it ends.
class TFlagScope {
public:
  explicit TFlagScope(bool& pFlag) : fFlag(pFlag) { fFlag = true; }
  ~TFlagScope() { fFlag = false; }
  TFlagScope(const TFlagScope&) = delete;
  TFlagScope& operator=(const TFlagScope&) = delete;

private:
  bool& fFlag;
};

}  // namespace

QString TMainForm::CloudHost() { return LoadPath("ip").trimmed(); }

quint16 TMainForm::CloudPort() { return quint16(LoadPath("port").trimmed().toUShort()); }

void TMainForm::RecordSignedIn(bool pSignedIn) {
  F_SIGNED_IN = pSignedIn;
  Set_CompInfo("SIGNEDIN", pSignedIn ? "true" : "false");
}

// ---- sign-in ----

void TMainForm::DoUserSignIn(bool pSendNotify) {
  // One at a time: a timer may fire while the dialog is open.
  if (fSigningIn) return;
  const TFlagScope signingIn(fSigningIn);
  QString host;
  quint16 port = 0;
  try {
    host = CloudHost();
    port = CloudPort();
  } catch (const platform::Exception& e) {
    LogError(("Cloud sign-in: " + e.Message()).left(150), -1, kSignInMethod);
    if (!gUnattendedReports) platform::ShowMessage(e.Message());
    return;
  }
  cloudsync::RSignInOutcome outcome;
  bool attempted = false;
  if (!pSendNotify && !cloudsync::TCloudSignIn::RememberedUser().isEmpty()) {
    cloudsync::TCloudSignIn remembered(host, port, TheVersion);
    outcome = remembered.Run(QString(), QString(), true);
    attempted = true;
  }
  if (!outcome.Accepted) {
    if (!pSendNotify && gUnattendedReports) {
      // Nobody is there to type a password: the till stays signed out until somebody signs it in.
      if (attempted) RecordSignedIn(false);
      LogError(("Cloud sign-in: " + (attempted ? outcome.Message : QStringLiteral("no account is remembered")))
                   .left(150),
               -1, kSignInMethod);
      return;
    }
    TfrmVoskSignIn dialog(this);
    dialog.fIP = host;
    dialog.fPort = port;
    dialog.fVersion = TheVersion;
    dialog.ShowModal();
    if (dialog.Attempted()) {
      outcome = dialog.Outcome();
      attempted = true;
    }
  }
  // Closed before a try: whatever the till was, it still is.
  if (!attempted) return;
  RecordSignedIn(outcome.Accepted);
  if (!outcome.Accepted) return;
  fCloudUser = outcome.User;
  // A check-in begun before (with the key of before) would record its own answer after this one.
  DropCheckIn();
  if (pSendNotify) {
    const QString company = Get_CompInfo("COMPANY").trimmed();
    SendServerNotifyMessage("pos_signin", company + " Sign In",
                            "Terminal " + QSysInfo::machineHostName() + " of " + company + " signed in as " +
                                outcome.User + " on " + platform::Clock::Now().toString("dd/MM/yyyy HH:mm"),
                            QString(), QString(), QString(), QString(), QString(), false, true, false);
  }
  Terminal_CheckIn();
}

void TMainForm::SignIn1Click() { DoUserSignIn(true); }

void TMainForm::SignTheUserIn() { SignIn1Click(); }

// ---- sign-out ----

void TMainForm::Signout1Click() {
  // The hourly check-in goes on, with the key of after.
  if (DropCheckIn()) tm_Say_Hello->start();
  try {
    TManageConnection(QString::fromLatin1(cloudsync::kTillSystemID), TheVersion).sign_Out();
  } catch (const platform::Exception& e) {
    platform::ShowMessage(e.Message());
  }
  RecordSignedIn(false);
  fCloudUser.clear();
  fSignOutPending = true;
  SignOutTimer->start();
}

void TMainForm::SignOutTimerTimer() {
  SignOutTimer->stop();
  // Only a sign-out of the menu is completed here.
  if (!fSignOutPending) return;
  fSignOutPending = false;
  platform::ShowMessage("You have been signed out");
}

// ---- terminal check-in ----

bool TMainForm::DropCheckIn() {
  if (!fManageCon_CheckIn) return false;
  delete fManageCon_CheckIn.data();
  fManageCon_CheckIn = nullptr;
  return true;
}

void TMainForm::Terminal_CheckIn() {
  tm_Say_Hello->stop();
  // The one under way starts the timer again when it ends.
  if (fManageCon_CheckIn) return;
  TManageConnection* session = nullptr;
  try {
    if (!dmDBConnection) throw platform::Exception(QStringLiteral("The store database is not open."));
    cloudsync::RTerminal terminal;
    terminal.MachineID = cloudsync::ThisMachineId(MachineIdFile);
    terminal.PCName = QSysInfo::machineHostName();
    terminal.IP = LocalIp();
    terminal.At = platform::Clock::Now();
    cloudsync::ClaimTerminalRow([](const std::function<void(const QSqlDatabase&)>& work) { RunWriteUnit(work); },
                                terminal);
    const QString syncId = Get_CompInfo("WAREHOUSE_SYNC_ID").trimmed();
    session = new TManageConnection(QString::fromLatin1(cloudsync::kTillSystemID), TheVersion, this);
    session->fFileCleanup = false;
    session->fShowUserMessage = false;
    const QString remembered = session->getUser().trimmed();
    if ((remembered.isEmpty() || remembered == QLatin1String("-1")) && !fCloudUser.isEmpty())
      session->setUser(fCloudUser);
    session->setServerConnection_IP(CloudHost());
    session->setServerConnection_Port(CloudPort());
    RDataRequest& r = session->fThreadType;
    r.RQType = tcTerminalCheckIn;
    r.Database.Path = dmDBConnection->QueltoDBConnection.Database;
    RSubmitRequest& sr = r.SubmitRequest;
    sr.pTran_Number = QString::fromLatin1(cloudsync::kTillSystemID);
    sr.pTranType = F_SIGNED_IN ? QStringLiteral("true") : QStringLiteral("false");
    sr.pProvider_ID = session->get_ProviderID();
    sr.pFrom_WH = syncId == QLatin1String("N\\A") ? QString() : syncId;
    sr.pDisplay_Name = terminal.PCName;
  } catch (const std::exception& e) {
    delete session;
    LogError(("Terminal check-in: " + QString::fromLocal8Bit(e.what())).left(150), -1, kCheckInMethod);
    tm_Say_Hello->start();
    return;
  }
  fManageCon_CheckIn = session;
  QPointer<TLoadThread> thread;
  session->makeServerConnection(thread, session, [this, session](TLoadThread*) {
    // The cloud's answer to this terminal's key is the till's signed-in state.
    F_SIGNED_IN = session->IsSignedIn();
    fiscal::StoreSignedInState(*this, *session);
    session->deleteLater();
    if (fManageCon_CheckIn == session) fManageCon_CheckIn = nullptr;
    tm_Say_Hello->start();
  });
}

// ---- the store's cloud id ----

bool TMainForm::HasVoskSyncID() {
  const QString id = Get_CompInfo("WAREHOUSE_SYNC_ID").trimmed();
  if (!id.isEmpty() && id != QLatin1String("N\\A")) return true;
  if (platform::MessageDlg("This store has no Vosk Sync ID. It is set up in Program Options, on the cloud page "
                           "(\"Get Sync ID...\").\nOpen Program Options now?",
                           platform::MsgType::Information, platform::mbOKCancel) == platform::mrOk)
    ShowProgramOptionForm();
  return false;
}
