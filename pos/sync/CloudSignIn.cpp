/*
 * Checks a cloud account with one request at a time. Start drops any earlier check, sets up a new
 * session and sends the request; Done judges the reply, stores or discards the account and calls
 * back. Run wraps Start in an event loop for callers that wait. fSession marks a running check,
 * and Abandon clears it together with the callback.
 */
#include "pos/sync/CloudSignIn.h"

#include <QtCore/QEventLoop>

#include "platform/Exception.h"
#include "shared/ConnectionThreadU.h"
#include "shared/ConnectionUnit.h"

namespace cloudsync {

namespace {

const QString kAccepted = QStringLiteral("-101");
const QString kRefused = QStringLiteral("-201");

// A stored user name of "-1" stands for no account, just as a blank one does.
bool NoAccount(const QString& pUser) {
  const QString user = pUser.trimmed();
  return user.isEmpty() || user == QLatin1String("-1");
}

}  // namespace

// The code counts only if the request went through. Then no code, "-101" and "0" are accepted,
// while "-201" is not; "-101" needs its own test because it is negative.
bool SignInAccepted(const QString& pReply, bool pSignedIn) {
  if (!pSignedIn) return false;
  const QString code = TManageConnection::getErrorCode(pReply).trimmed();
  if (code.isEmpty() || code == kAccepted) return true;
  bool number = false;
  const int value = code.toInt(&number);
  return !number || value >= 0;
}

TCloudSignIn::TCloudSignIn(QString pHost, quint16 pPort, QString pVersion, QObject* parent)
    : QObject(parent), fHost(std::move(pHost)), fPort(pPort), fVersion(std::move(pVersion)) {}

TCloudSignIn::~TCloudSignIn() { Abandon(); }

QString TCloudSignIn::RememberedUser() {
  const TManageConnection session(QString::fromLatin1(kTillSystemID), QString());
  return NoAccount(session.getUser()) ? QString() : session.getUser();
}

bool TCloudSignIn::RemembersUserName() {
  TManageConnection session(QString::fromLatin1(kTillSystemID), QString());
  try {
    return session.positionMyProvider();
  } catch (const platform::Exception&) {
    return false;
  }
}

void TCloudSignIn::Start(const QString& pUser, const QString& pPassword, bool pRememberUser,
                         std::function<void(const RSignInOutcome&)> pDone) {
  Abandon();
  fDone = std::move(pDone);
  fRemember = pRememberUser;
  // A fresh session reads the remembered account as "User.dat" holds it now.
  auto* session = new TManageConnection(QString::fromLatin1(kTillSystemID), fVersion, this);
  session->fFileCleanup = false;
  session->fShowUserMessage = false;
  // With a blank user name the password is ignored and the session keeps the account it
  // remembered.
  if (!pUser.trimmed().isEmpty()) session->set_UserAndPass(pUser.trimmed(), pPassword);
  session->setServerConnection_IP(fHost);
  session->setServerConnection_Port(fPort);
  session->fThreadType.RQType = tcAuthUser;
  fSession = session;
  QPointer<TLoadThread> thread;
  session->makeServerConnection(thread, session, [this](TLoadThread* t) { Done(t); });
}

RSignInOutcome TCloudSignIn::Run(const QString& pUser, const QString& pPassword, bool pRememberUser) {
  RSignInOutcome outcome;
  QEventLoop loop;
  bool ended = false;
  Start(pUser, pPassword, pRememberUser, [&](const RSignInOutcome& o) {
    outcome = o;
    ended = true;
    loop.quit();
  });
  // The callback may already have run inside Start. quit() has no effect on a loop that is not
  // running yet, so exec() would then wait for an end that has passed.
  if (!ended) loop.exec();
  return outcome;
}

bool TCloudSignIn::Running() const { return fSession != nullptr; }

void TCloudSignIn::Abandon() {
  // The request's callback belongs to its session: freeing the session drops it, and the thread ends alone.
  delete fSession.data();
  fSession = nullptr;
  fDone = nullptr;
}

void TCloudSignIn::Done(TLoadThread* pThread) {
  TManageConnection* session = fSession;
  // The session is gone when the check was abandoned, and there is nobody left to tell.
  if (!session) return;
  RSignInOutcome outcome;
  outcome.User = session->getUser();
  outcome.Reply = pThread->fServerResponse;
  outcome.Accepted = SignInAccepted(outcome.Reply, session->IsSignedIn());
  if (outcome.Accepted) {
    try {
      session->setUserNameRead(fRemember);
      session->UserSignedIn(pThread);
      // A provider id of 0 or less leaves the stored one as it is.
      if (pThread->fThreadType.Provider.PVID > 0) session->setProviderID(pThread->fThreadType.Provider.PVID);
    } catch (const platform::Exception& e) {
      // Signed in for now; the next start has to sign in again.
      outcome.Message = e.Message();
    }
  } else {
    session->SetIsNotSignedIn();
    outcome.Refused = TManageConnection::getErrorCode(outcome.Reply).trimmed() == kRefused;
    outcome.Message = TManageConnection::MessageWithoutErrorCode(outcome.Reply).trimmed();
    if (outcome.Message.isEmpty()) outcome.Message = QStringLiteral("The cloud did not accept the sign-in.");
  }
  // The members are cleared before the callback runs, so that Running() is false inside it and it
  // may call Start again without losing the new check.
  auto done = std::move(fDone);
  fDone = nullptr;
  fSession = nullptr;
  // Done runs from the session's own callback, so deleting the session at once would free an
  // object still in use.
  session->deleteLater();
  if (done) done(outcome);
}

}  // namespace cloudsync
