// Part of TMainForm's class body: included by pos/core/MainUnit.h inside the class, and may not be
// included anywhere else.
public:
  // --- Loyalty log and cloud loyalty (pos/payments/MainUnitLoyalty.cpp) ---
  // One INT_LOYALTY row (key from the trigger; blank points or balance stored as 0), committed at once.
  // Database errors reach the caller and nothing of the row is stored.
  void Insert_Loyalty_Log(int pOpentableID, const QString& pCard_GUID, const QString& pCardType,
                          const QString& pTranType, const QString& pStatus, const QString& pCardNumber,
                          const QString& pMemberName, const QString& pPoints, const QString& pBalance,
                          const QString& pRef1, const QString& pRef2, const QString& pRef3);
  bool fLoyaltyRedeemSuccess = false;
  // The card of the last look-up, for the account creation.
  QString gQueltoLoylatyCreate;
  // A card look-up runs; its callers wait until it is false.
  bool gQueltoLoyalty_Bussy = false;
  // What the open sale holds of the cloud loyalty; a new sale starts from an empty one.
  struct RQueltoLoyaltySale {
    double gQuelto_RedeemVoucher_Bal = 0;  // available balance of the card last looked up
    double gQuelto_Redeem_Voucher = 0;     // what the cashier chose to redeem
    QString gQuelto_Voucher_Code;          // card number of the card last looked up
    QString gQuelto_Voucher_Type;          // its card type
  };
  RQueltoLoyaltySale fQueltoLoyaltySale;
  double& gQuelto_RedeemVoucher_Bal = fQueltoLoyaltySale.gQuelto_RedeemVoucher_Bal;
  double& gQuelto_Redeem_Voucher = fQueltoLoyaltySale.gQuelto_Redeem_Voucher;
  QString& gQuelto_Voucher_Code = fQueltoLoyaltySale.gQuelto_Voucher_Code;
  QString& gQuelto_Voucher_Type = fQueltoLoyaltySale.gQuelto_Voucher_Type;
  // The cloud loyalty request started last (null once it has ended).
  QPointer<TLoyalty_Thread> fQueltoLoyaltyThread;
  // True, with the reply's top-level member pGet as text, when the reply names pGet and parses.
  bool GetResponseStatus(const QString& pGet, const QString& pTheResponse, QString& pMessage);
  void SetDefaultValues(RLoyaltyBalance& outLoyaltyBal);
  // Reads a balance reply and logs it (not for pTest "test"); the error text, empty on success.
  QString LoyaltyGetBal(const QString& pResponse, RLoyaltyBalance& pLoyaltyBalance, int pOpentableID,
                        const QString& pTest);
  // Starts a redeem or load ("loyaltyredeem", "loyaltyload"); true when started. The caller then shows
  // Info_Form modally, which the answer closes with the outcome.
  bool RedeemCard(const QString& pCallType, const RSubmitData& pRedeem, bool pValidateTender);
  void RedeemCardTerminate(TLoyalty_Thread& pSender);
  // Reads and logs a redeem or load reply; the error text, empty on success.
  QString LoyaltyRedeemReply(const QString& pResponse, int pOpentableID, const QString& pCallType,
                             const RSubmitData& pSent);
  // Starts the balance look-up of a card; the answer arrives in QueltoLoyaltyTerminate.
  void Quelto_Loyalty_GetValue(const QString& pCellNumber);
  void QueltoLoyaltyTerminate(TLoyalty_Thread& pSender);
  void LoyaltyCreateTerminate(TLoyalty_Thread& pSender);
  // Puts the chosen loyalty amount on the sale as a discount line.
  void Apply_Loyalty_Quelto(bool pDoChecks, double pAmount, bool pVoucher, const QString& pQuelto_Voucher_Type,
                            const QString& pQuelto_Voucher_Code);
