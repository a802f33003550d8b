#pragma once
// The check of a cloud account behind the till's sign-in: one request (type 7) with a user name and
// password, or with the account this PC remembers in "User.dat". When the cloud accepts it the key is
// kept scrambled in "User.dat", the user name remembered or forgotten as asked and the account's provider
// id stored; of an account the cloud refused, or could not be asked about, nothing is kept.

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <functional>

class TLoadThread;
class TManageConnection;

namespace cloudsync {

// The system id every cloud session of the till carries.
inline constexpr const char* kTillSystemID = "10004";

// What one account check ended with.
struct RSignInOutcome {
  bool Accepted = false;
  bool Refused = false;  // the cloud refused the account ("-201")
  QString User;
  QString Reply;    // the coded reply, as the cloud link left it
  QString Message;  // what the user is told: why it failed, or why an accepted account was not kept
};

// True when an account check's reply is the cloud's acceptance: the request went through (pSignedIn)
// and its code is none, "-101" or not negative.
bool SignInAccepted(const QString& pReply, bool pSignedIn);

class TCloudSignIn : public QObject {
  Q_OBJECT
public:
  TCloudSignIn(QString pHost, quint16 pPort, QString pVersion, QObject* parent = nullptr);
  ~TCloudSignIn() override;

  // The user name "User.dat" remembers; empty when it remembers none.
  static QString RememberedUser();
  // Whether the user name is remembered at all ("Remember my user name").
  static bool RemembersUserName();

  // Starts the check of pUser with pPassword, or of the remembered account when pUser is empty. pDone runs
  // on this object's thread when it ended, unless it was abandoned or this object went first.
  void Start(const QString& pUser, const QString& pPassword, bool pRememberUser,
             std::function<void(const RSignInOutcome&)> pDone);
  // The same, waiting for the outcome with the event loop running.
  RSignInOutcome Run(const QString& pUser, const QString& pPassword, bool pRememberUser);
  bool Running() const;
  // Drops a running check: it ends without calling back and keeps nothing.
  void Abandon();

private:
  void Done(TLoadThread* pThread);

  QString fHost;
  quint16 fPort;
  QString fVersion;
  bool fRemember = true;
  QPointer<TManageConnection> fSession;
  std::function<void(const RSignInOutcome&)> fDone;
};

}  // namespace cloudsync
