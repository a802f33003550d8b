// Part of TMainForm's class body: included by pos/core/MainUnit.h inside the class, and may not be
// included anywhere else.
public:
  // --- Cloud account sign-in, terminal check-in and sign-out (pos/sync/MainUnitCloudSignIn.cpp) ---
  // Signs this till in to the store's cloud account. With pSendNotify the sign-in dialog is shown and an
  // accepted sign-in is announced to the cloud; without it the account this PC remembers is tried first,
  // silently, and the dialog follows only when that fails and somebody is there to answer it (unattended
  // work logs the failure instead). An accepted account sets F_SIGNED_IN and SIGNEDIN and checks the
  // terminal in; a refused or unreachable one sets both false and keeps nothing. A dialog closed before any
  // try changes nothing.
  virtual void DoUserSignIn(bool pSendNotify);
  // "Cloud" > "Sign In" and the home screen's "Sign In": the sign-in dialog, announced.
  void SignIn1Click();
  // The same, for screens that find it by name (the warehouse picker after a refused account).
  void SignTheUserIn();
  // "Cloud" > "Sign Out": forgets the account's key, marks the till signed out and says so 3 s later.
  void Signout1Click();
  virtual void SignOutTimerTimer();
  // Registers this PC in YTERMINALS (found by its machine id, made when missing) and checks it in with the
  // cloud in the background; tm_Say_Hello is stopped while it runs and started again when it ends, whatever
  // the outcome, which becomes the signed-in state. Nothing is shown: it runs from the start-up and a timer.
  virtual void Terminal_CheckIn();
  bool CheckInRunning() const { return fManageCon_CheckIn != nullptr; }
  // True when the company information holds a cloud sync id; otherwise says where it is set and offers the
  // program options (which ask for their own right).
  bool HasVoskSyncID();
  // Where this PC's machine id is read (cloudsync::ThisMachineId).
  QString MachineIdFile = QStringLiteral("/etc/machine-id");

  // --- Cloud notifications on their own slots (pos/sync/MainUnitCloudNotify.cpp) ---
  // The short form of SendServerNotifyMessage on the second and third slots: each waits only for its own
  // slot's earlier send, drops attachments that are not there and sends when one is left and the store has
  // a cloud sync id. Nothing is shown or returned.
  void SendServerNotifyMessage_2(const QString& pMType, const QString& pSubject, const QString& pMessage,
                                 const QString& pFileToSend1, const QString& pFileToSend2,
                                 const QString& pFileToSend3, const QString& pFileToSend4, const QString& pEmail,
                                 bool pNotify);
  void SendServerNotifyMessage_3(const QString& pMType, const QString& pSubject, const QString& pMessage,
                                 const QString& pFileToSend1, const QString& pFileToSend2,
                                 const QString& pFileToSend3, const QString& pFileToSend4, const QString& pEmail,
                                 bool pNotify);

private:
  // F_SIGNED_IN and the company row's SIGNEDIN, set together.
  void RecordSignedIn(bool pSignedIn);
  // Drops a check-in under way, made with a key that no longer counts; its answer is never recorded. True
  // when there was one.
  bool DropCheckIn();
  // The cloud's address of files/settings.ini.
  QString CloudHost();
  quint16 CloudPort();
  // The account signed in on this run: its name serves the check-ins also when it is not remembered.
  QString fCloudUser;
  QPointer<QObject> fManageCon_CheckIn;
  bool fSigningIn = false;
  bool fSignOutPending = false;

public:
