// Part of TMainForm's class body: included by pos/core/MainUnit.h inside the class, and may not be
// included anywhere else.
public:
  // --- Vetro loyalty at the till (pos/payments/MainUnitVetro.cpp) ---
  // The summary lines the slip prints.
  struct RVetroBalances {
    QString comment, earned, redeem, balance;
  };
  // What the open sale holds of Vetro; a new sale starts from an empty one. Money in Currency: ten crowns
  // are one unit.
  struct RVetroSale {
    QString gVetroLoyaltyCell;                // the cell number the sale's requests use
    QString gVetroLoyaltyMember;              // cell number of the member last answered; empty: none known
    platform::Currency gVetroRedeem_Points;   // money value of the crowns chosen for redemption
    platform::Currency gVetroRedeem_Points_Bal;  // money value of the member's balance, cut to cents
    platform::Currency gVetroRedeemVoucher;   // value of the redeemed voucher
    QString gVetroVoucherCode;
    QString gVetroToken;                      // id of the last earn or points redemption
    RVetroBalances gVetroSlipBalances;
    bool gVetroBussy = false;                 // a request started here has not been handled yet
    bool gVetroLoyaltySuccess = false;        // the Vetro steps of the tender have not failed
  };
  RVetroSale fVetroSale;
  QString& gVetroLoyaltyCell = fVetroSale.gVetroLoyaltyCell;
  QString& gVetroLoyaltyMember = fVetroSale.gVetroLoyaltyMember;
  platform::Currency& gVetroRedeem_Points = fVetroSale.gVetroRedeem_Points;
  platform::Currency& gVetroRedeem_Points_Bal = fVetroSale.gVetroRedeem_Points_Bal;
  platform::Currency& gVetroRedeemVoucher = fVetroSale.gVetroRedeemVoucher;
  QString& gVetroVoucherCode = fVetroSale.gVetroVoucherCode;
  QString& gVetroToken = fVetroSale.gVetroToken;
  RVetroBalances& gVetroSlipBalances = fVetroSale.gVetroSlipBalances;
  bool& gVetroBussy = fVetroSale.gVetroBussy;
  bool& gVetroLoyaltySuccess = fVetroSale.gVetroLoyaltySuccess;
  // The request the till started last (null once it has ended).
  QPointer<T_Loyalty_Vetro> fVetroThread;
  // Each starts one request whose answer VetroThreadTerminate takes; see the .cpp for when they do nothing.
  void VetroLoyalty_GetMember(const QString& pCellNumber);
  void VetroLoyalty_Reg(const QString& pCellNumber, const QString& pFName, const QString& pLastName);
  void VetroLoyalty_Voucher(const QString& pCellNumber, const QString& pVoucherCode);
  // True when the redemption was started.
  bool VetroLoyalty_RedeemPoints(const QString& pCellNumber);
  void VetroLoyalty_EarnPoints(const QString& pCellNumber);
  // Cancels a redeemed voucher; its reply is not used.
  void VetroCancelVoucher(const QString& pVoucherCode);
  // Confirms a pending earn or redemption ("vetro_redeem_voucher": a voucher); an empty token clears
  // gVetroBussy and starts nothing.
  void Do_Loyalty_Confirm(const QString& pToken, const QString& pType);
  // Puts the voucher (pVoucher) or the crowns chosen on the sale as a discount line.
  void ApplyVetroLoyalty_Vetro(bool pDoChecks, platform::Currency pAmount, bool pVoucher);
  // The open sale's lines for a request; order totals gross of the loyalty lines with pGross.
  void VetroLoyalty_BuildPOSItems(T_Loyalty_POS_Items& pItems, bool pGross) const;
  void VetroThreadTerminate(T_Loyalty_Vetro& pSender);
  // The "saved" rows of a save point of sale pOpentableID, on the save point's transaction.
  void VetroLoyalty_SavedRows(const QSqlDatabase& db, int pOpentableID) const;

private:
  void VetroStart(const QString& pKind, const R_Member& pMember, const T_Loyalty_POS_Items& pItems, bool pHandled);
