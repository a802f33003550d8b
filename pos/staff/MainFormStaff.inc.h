// Part of TMainForm's class body: included by pos/core/MainUnit.h inside the class, and may not be
// included anywhere else.
public:
  // Bank account 1 (pos/staff/MainUnitStaff.cpp): its name, "N/A" when it is missing; renaming it shows
  // "Acc Name could not be changed" when that fails.
  QString GetAccName();
  void SetAccName(const QString& pName);

  // One enrolled finger: its template, its owner and the owner's kind ("user" or "client").
  struct RFinger {
    QByteArray Finger;
    int UserID = 0;
    QString UserType;
  };
  // The active enrolled fingers, read once and matched by VerifyUserFinger without reading the templates
  // again; read again at start-up, after fingers were enrolled and after the fingerprint options were saved.
  QList<RFinger> fingerDataset;
  bool fFingersLoaded = false;
  // Reads fingerDataset again from the active USER_FINGER rows; a read that fails is logged and leaves the
  // list empty, to be read again at the next match.
  virtual void PopulateFingerPrint();
  // The store's active USER_FINGER rows with a template, in the order they were enrolled. Database errors
  // throw platform::Exception.
  static QList<RFinger> ReadActiveFingers();

  // The card and the cash tips of the closed sales and credit notes of a period, of one drawer or of every
  // drawer (0), as the cash-up counts them, run on the caller's scratch query (pos/staff/StaffTips.cpp).
  // Database errors throw.
  platform::Currency Get_CardTip_Total(int pDrawer, TFDQuery& pQuery, const QDateTime& pStart, const QDateTime& pEnd);
  platform::Currency Get_CashTip_Total(int pDrawer, TFDQuery& pQuery, const QDateTime& pStart, const QDateTime& pEnd);
  // The home screen's information line: the signed-in user and how to sign out, in red.
  void Set_name_comment();
  // Report values of the card slip's user data set: "copy" is the copy's title.
  QVariant frxUserEFTDataSetGetValue(const QString& pVarName);
