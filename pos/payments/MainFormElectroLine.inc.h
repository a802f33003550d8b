// Part of TMainForm's class body: included by pos/core/MainUnit.h inside the class, and may not be
// included anywhere else.
public:
  // --- ElectroLine loyalty at the till (pos/payments/MainUnitElectroLine.cpp) ---
  // What the open sale holds of ElectroLine; a new sale starts from an empty one.
  struct RElectroLineSale {
    QString gEL_LoyaltyCell;            // cell number of the current member
    REL_Slip gEL_Slip;                  // the text of the last successful request
    double gEL_RedeemVoucher_Bal = 0;   // the member's reward-voucher balance
    double gEL_Redeem_Voucher = 0;      // the reward amount chosen for the sale
    QString gEL_Voucher_Code;           // value code of the reward voucher
    bool gEL_Bussy = false;             // a request of the till is running
    bool gEL_Success = false;           // outcome of the last request of the till
  };
  RElectroLineSale fElectroLineSale;
  QString& gEL_LoyaltyCell = fElectroLineSale.gEL_LoyaltyCell;
  REL_Slip& gEL_Slip = fElectroLineSale.gEL_Slip;
  double& gEL_RedeemVoucher_Bal = fElectroLineSale.gEL_RedeemVoucher_Bal;
  double& gEL_Redeem_Voucher = fElectroLineSale.gEL_Redeem_Voucher;
  QString& gEL_Voucher_Code = fElectroLineSale.gEL_Voucher_Code;
  bool& gEL_Bussy = fElectroLineSale.gEL_Bussy;
  bool& gEL_Success = fElectroLineSale.gEL_Success;
  // The request the till started last, and the retry running (null once they have ended).
  QPointer<T_Loyalty_ElectroLine> fELThread, fELRetryThread;
  // Starts a balance inquiry; the answer arrives in EL_Terminate.
  void EL_Loyalty_GetMember(const QString& pCellNumber);
  // Start the redemption of the sale's reward lines and the sale report; nothing for an empty cell
  // number, a credit note or the integration off.
  void EL_RedeemPoints(const QString& pCellNumber);
  void EL_EarnPoints(const QString& pCellNumber);
  // Puts the reward amount on the sale as a discount line.
  void Apply_Loyalty_EL(bool pDoChecks, double pAmount, bool pVoucher);
  // The lines of the open sale, or of a stored sale, for a request of the value code.
  void EL_POS_Items(T_Loyalty_EL_POS_Items& pItems, const QString& pValueCode) const;
  void EL_StoredSaleItems(T_Loyalty_EL_POS_Items& pItems, const QString& pValueCode,
                          const QList<REL_RewardLine>& pLines) const;
  // The lines of stored sale pOpentableID (qEL_Reward): current-period tables, then permanent ones.
  static QList<REL_RewardLine> EL_RewardLines(const QSqlDatabase& db, int pOpentableID);
  void EL_Terminate(T_Loyalty_ElectroLine& pSender);
  void EL_RetryTerminate(T_Loyalty_ElectroLine& pSender);

private:
  void EL_Start(const QString& pKind, const QString& pCellNumber, const T_Loyalty_EL_POS_Items& pItems);
