// Part of TMainForm's class body: included by pos/core/MainUnit.h inside the class, and may not be
// included anywhere else.
public:
  // --- Infinity loyalty at the till (pos/payments/MainUnitInfinity.cpp) ---
  // What the open sale holds of Infinity; a new sale starts from an empty one.
  struct RInfinitySale {
    bool gInfinitySuccess = false;    // outcome of the last request
    RInfinityBalances gInfinitySlip;  // comment: the Infinity text the slip prints while that succeeded
    QString gInfinityToken;           // security token of the last successful balance look-up
    QString gInfinityCard;            // card number of the current member
  };
  RInfinitySale fInfinitySale;
  bool& gInfinitySuccess = fInfinitySale.gInfinitySuccess;
  RInfinityBalances& gInfinitySlip = fInfinitySale.gInfinitySlip;
  QString& gInfinityToken = fInfinitySale.gInfinityToken;
  QString& gInfinityCard = fInfinitySale.gInfinityCard;
  bool gInfinityBussy = false;       // a request started here runs; callers wait until it is false
  double gInfinity_Redeem = 0;       // the amount the customer loyalty screen chose to redeem
  double gInfinity_Redeem_Bal = 0;   // available balance of the last successful look-up
  // The request started last (null once it has ended).
  QPointer<T_Loyalty_Infinity> gInfinityThread;
  // The starters: nothing for a blank card number, the integration off or, but for the look-up, a credit
  // note on the sales screen. The outcome arrives in Infinity_Terminate.
  void Infinity_GetMember(const QString& pSearch);
  void InfinityLoyalty_RedeemPoints(const QString& pCardNumber, double pRedeem);
  void InfinityLoyalty_EarnPoints(const QString& pCardNumber);
  void InfinityLoyalty_GiftLoad(const QString& pCardNumber, double pGiftLoad);
  // Puts the chosen Infinity amount on the sale as a discount line.
  void ApplyVetroLoyalty_Inf(bool pDoChecks, double pAmount, bool pVoucher);
  // The lines of the sale on the sales screen as the service takes them.
  void Infinity_POS_Items(T_Loyalty_Inf_POS_Items& pItems);
  void Infinity_Terminate(T_Loyalty_Infinity& pSender);
  // The day-end upload of the period's rewarded closed sales; with pPromptDate the period picker may
  // replace the period. The outcome arrives in Infinity_Terminate.
  void InfinityDayEnd(bool pPromptDate, QDateTime pStartDate, QDateTime pEndDate, int pFloatID);
  // The rewarded closed sales of the period, both sale tables (qInfinityUpload). Database errors reach
  // the caller.
  void Infinity_DayEnd_Rows(T_Loyalty_Inf_DayEnd& pRows, const QDateTime& pStartDate, const QDateTime& pEndDate,
                            int pFloatID);

private:
  R_Inf_Token_Auth Infinity_Auth() const;
  void Infinity_Start(const QString& pKind, const R_Inf_Member& pMember, const T_Loyalty_Inf_POS_Items& pItems,
                      const T_Loyalty_Inf_DayEnd& pDayEnd);
