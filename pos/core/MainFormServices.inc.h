// Part of TMainForm's class body: included by pos/core/MainUnit.h inside the class, and may not be
// included anywhere else.
public:
  // --- Service helpers, access rights (MainUnitServices.cpp, MainUnitAccess.cpp) ---
  // Branding and theme, set at creation (Load_Branding). Colours in the class library's notation.
  QString fFontColor = QStringLiteral("clBlack");
  QString fHotColor = QStringLiteral("$0017ADFB");
  QString fDownColor = QStringLiteral("$0071CCFD");
  QString fVoskURL = QStringLiteral("https://vosk.quelto.com/");
  QString fWebsite = QStringLiteral("https://www.quelto.com/");
  QString fEmail = QStringLiteral("support@quelto.com");
  QString fProductName = QStringLiteral("Quelto Point Of Sale");
  QString fTerms = QStringLiteral("https://www.quelto.com/terms");
  QString fIntroduction = QStringLiteral("https://help.quelto.com/introduction");
  void Load_Branding();

  // Commits the main transaction and leaves a new one open. A commit that fails twice is rolled back,
  // logged and shown, and the result is false: the caller's changes are gone. When the server has gone
  // away the connection is dropped, no transaction is left open, and the next piece of work connects
  // again; only a live connection that refuses to start a transaction throws.
  bool CommitWork();

  // A field of the company row (YOURINFO, YourKey 1) as text; "N\A" without that row. A field name that
  // is no column throws EDatabaseError.
  QString Get_CompInfo(const QString& FieldN);
  // Sets the field ("true"/"false" in any case as Booleans, anything else as text) and commits. False,
  // with the failure logged, when the row is missing or the write or commit failed.
  bool Set_CompInfo(const QString& FieldN, const QString& F_Value);

  // Appends one E_REPORT row (pUserID -1: the signed-in user) through the log's own connection and
  // transaction, so it survives a rollback of the main transaction and commits nothing of it. Texts
  // longer than their columns are cut. Never throws; false when the row could not be written.
  bool LogError(const QString& pDescription, int pUserID, const QString& pERP_METHOD,
                const QString& pERP_OLDVALUE = QString(), const QString& pERP_NEWVALUE = QString());
  // An access event: pWhat as description, pWhere as method.
  bool LogUserAccess(const QString& pWhere, const QString& pWhat, int pUserID);

  // --- Trace rows written together (MainUnitServices.cpp) ---
  // While a batch is open, "Journey" rows wait in memory (with the time of their call) and are written in
  // one transaction of the log connection when the outermost batch closes: one commit, one disk flush, per
  // save point instead of one per row. Any other row is written at once, after those waiting before it.
  // LogError's result for a waiting row is true.
  void BeginLogBatch();
  void EndLogBatch();
  // The waiting rows go into the transaction of `db`, a save unit about to commit: they commit with its
  // work, in its one disk flush, rather than in a transaction of their own. LogBatchUnitEnded tells how its
  // commit went: when it failed, they wait again (an error row logged meanwhile takes them with it, in
  // their order). A failure to write them here writes none of them and leaves them waiting: false.
  bool WriteLogBatchInto(const QSqlDatabase& db);
  void LogBatchUnitEnded(bool committed);

  // "First Last" of the user, "N\A" when there is none; with PromptFlag also shown to the user.
  QString DoneBy(int uid, bool PromptFlag);

  // Order (table) numbers. Read mode (pSetOrGet 0) gives "TableNumber" of "Slip"; advance mode takes the
  // next one from GEN_ORDERNUMBER ("GlobalOrderNum" on) or this till's own count, and stores it.
  // A generator that fails throws platform::Exception (logged) and stores nothing.
  int Table_Number(QString& pPrefix, int pSetOrGet);
  // Restarts the order-number generator at pValue and stores pValue as "TableNumber"; false on failure.
  bool Set_NextOrder_GenValue(int pValue);

  // Printers of the system, names in order (the last look-up's list; the Windows program's hidden
  // list box). InstalledPrinters gives the system's printers (tests replace it).
  QStringList ListBox1;
  std::function<QStringList()> InstalledPrinters;
  // The installed printer set for a printing role ("inv_p", "slip_p", "kitchen_p", "kitchen2_p" ..
  // "kitchen6_p"): true with its index in ListBox1. False, index unchanged, for a role without a printer;
  // false, shown to the user, for no printers at all or a configured printer that is not installed.
  bool GetPrinterIndex(int& P_Index, const QString& P_Name);
  bool GetPrinterIndex(int& P_Index, const QString& P_Name, QString& pSystemPrinter);
  bool getOverloadedPrinterIndex(int& P_Index, const QString& P_Name, QString& pSystemPrinter);

  // A new GUID, "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in upper case.
  QString Get_System_Guid();
  // Empties a folder tree, keeping files whose names contain ".txt" or ".log" (any case).
  static void Clear_Folder(const QString& pPath);
  // The category's stock account when above 0, else pExpCatID.
  int GetGLAccountForCat(int pExpCatID, const QString& pCat);

  // Date and time pickers: true, with the chosen date (at midnight) or the chosen time, unless cancelled.
  bool GetDate(QDateTime& pDate);
  bool GetTime(QDateTime& pTime);
  // "Set user and T-Number": true when confirmed, with the typed T-number and the chosen user.
  bool GetTableNumAndUser(QString& AStr, int& lTableUserID);

  // After a warning, replaces this client terminal's master data with the server's (files/setup.ini).
  void SyncClientTerminalWithServer();

  // One shot, 5 s, started by the user cash-up: sends today's data to the cloud through SyncADate.
  QTimer* Sync_Date = NewSync_DateTimer();
  void Sync_DateTimer();
  // The cloud send of one date range; installed by the cloud sync jobs.
  std::function<void(const QDateTime& pStartDate, const QDateTime& pEndDate)> SyncADate;

  // Theme colours of the branding on a glow button (the mirror colour with pApplyMirror); a colour that
  // does not convert is left as it was.
  void Set_BtnColors(TAdvGlowButton* pButton, bool pApplyMirror);
  // The theme colours and the program's picture pImage (pos/core/ProgramPictures.h).
  void Set_BtnImage(TAdvGlowButton* pButton, const QString& pImage, bool pApplyMirror);
  // The program's picture pTheImage (the logo "QLT_LOGO_1", "GLB_IMG_LOCK") in an image control; needs no
  // main form.
  static void Set_Image(QLabel* pImage, const QString& pTheImage);

  // The cash recycler's connection (to fCashGuardAuth), made on first use and kept until the main form
  // closes.
  std::unique_ptr<TCashGuard_Connection> fCashGuard_Connection;
  TCashGuard_Connection* CashGuard_Terminal();

  // The credit-note link of the open sale: the sales screen's gCreditDetails while that screen exists.
  RCreditDetails* CashFormCreditDetails = nullptr;
  // Links the open sale to the credited sale ACreditID, dated with that sale's time stamp (now when the
  // sale is not found or ACreditID is 0).
  void SetCreditDate(int ACreditID);
  // "Inv Ref: <id> Date: <short date>", empty without a link.
  QString GetCreditDetailStr();

  // Access rights (MainUnitAccess.cpp). True when the user holds right ANum; with PromptF another user may
  // authorise with a user code. Every check is logged; an inactive user is always refused.
  bool CheckAccess(int ANum, int User, bool PromptF);
  // The test behind the user-code prompt: the code's owner becomes the signed-in user; true when the
  // owner is active and holds ANum (YesFlag then too).
  bool AllowAccess(int ANum, const QString& userPass);
  static QString Get_AccessName(int ch);
  bool YesFlag = false;
  // Asks for a user code that may authorise ANum; false when given up. The till's own prompt form
  // replaces this through the same seam.
  std::function<bool(int ANum)> AskUserCode;

  // --- User codes typed at any prompt, and this till's limit on guessing them (MainUnitAccess.cpp) ---
  struct RCodeOwner {
    int UserID = 0;  // 0: nobody has the code, or codes are locked out
    bool Active = false;
    QString FirstName;
    bool LockedOut = false;  // refused unseen while codes are locked out; the wait was shown
  };
  // The one look-up of a typed code. A code nobody has counts against the limit and writes a log row
  // naming pWhere, the till and the time, never the code. The caller calls UserCodePassed when the code
  // passes its own check.
  RCodeOwner FindCodeOwner(const QString& pCode, const QString& pWhere);
  // True when pCode is pUser's code (then the limit starts over); a wrong code counts as above.
  bool CheckUserCode(int pUser, const QString& pCode, const QString& pWhere);
  void UserCodePassed();
  // Counts a wrong code and logs it with the place, this till and the time (never the code).
  void WrongUserCode(const QString& pWhere);
  // False, with the wait shown, while wrong codes keep codes locked out on this till.
  bool UserCodesTaken();
  TUserCodeLimit UserCodeLimit;

private:
  // Codes AllowAccess turned down for their owner (inactive, or without the right); each was logged.
  int fRefusedAuthorisers = 0;

private:
  QTimer* NewSync_DateTimer();
  std::shared_ptr<class TFDConnection> fLogConnection;
  // The log's connection, opened on the main connection's database; null when it cannot be opened.
  TFDConnection* LogConnection();

  // Trace rows of an open log batch.
  struct RLogRow {
    QDateTime Time;
    QString Description;
    int UserID;
    QString Method, OldValue, NewValue;
  };
  int fLogBatchDepth = 0;
  QList<RLogRow> fPendingLog;
  QList<RLogRow> fUnitLog;  // written into a save unit that has not committed yet
  // Writes the rows in one transaction of the log connection; false (rows lost) when that failed.
  bool WriteLogRows(const QList<RLogRow>& rows);
  // Inserts the rows on db in its current transaction; throws EDatabaseError.
  static void InsertLogRows(const QSqlDatabase& db, const QList<RLogRow>& rows);
