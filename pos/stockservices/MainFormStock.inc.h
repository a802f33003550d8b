// Part of TMainForm's class body: included by pos/core/MainUnit.h inside the class, and may not be
// included anywhere else.
public:
  // --- Stock postings, stock sheets, costs and audit rows (pos/stockservices/MainUnitStock*.cpp) ---
  // Each writes on the main transaction as the caller left it and commits nothing: a screen puts its own
  // stock change and these calls in one RunWriteUnit, so that all of it commits or none of it does.
  // Database errors reach the caller. The services of pos/stockservices/StockServices.h, for the
  // signed-in user on the store connection.
  stock::TStockServices& StockServices();
  // One movement line on sheet STID (pUpdate: the sheet's line of the product, pTQTYID when 1 or more, is
  // updated when there is one). ListOnlyOne has no effect.
  bool TrackQTYUpdate(double QTY, double QTYT, double oldQ, double oldQT, double QTYVar, int TPID, int STID,
                      int pTQTYID, const QString& PNAME, const QString& PCat, const QString& BarCOde,
                      const QString& RetailString, platform::Currency CPriec, platform::Currency CostN,
                      platform::Currency CostP, platform::Currency ProdCostOld, platform::Currency ProdCostNew,
                      platform::Currency ProdRetailOld, platform::Currency ProdRetailNew, bool PriceUpdate,
                      bool ListOnlyOne, const QString& pVAT, int pOTID, double pQTY_SINGLE, double pQTY_PACK,
                      double pQTY_CASE, double pQTY_PALLET, const QString& pNotes, bool pUpdate);
  // The products linked to pProductIDBeingUpdated follow its signed change pQtySold, each with a line.
  void Make_Update_Product_Qty(int pOpentable_ID, int pProductIDBeingUpdated, double pQtySold,
                               const QString& pLocationQtyAdjust, int pSTID, int pTQTYID, const QString& pNotes);
  double GetStockLocQty(const QString& pLocation, int pPID);
  // The quantity-history window of a product.
  void Get_Prod_Quantities(int PID);
  // The "Qty in stock" window; says it is not available in this version until the stock counts have it.
  virtual void ShowQtyForm(int pPID);
  int Get_StockTake_ID(const QString& pType, const QString& pStatus, const QString& ans,
                       const QString& pFromLocation, const QString& pToLocation, const QString& pOutLocation,
                       const QString& pDescription, bool pIsTemplate, int pReplaceSTID);
  // pStockTakeDate is not used.
  bool CanEdit_StockTake(int pSTID, const QDateTime& pStockTakeDate, const QString& pFromLoc, const QString& pToLoc,
                         const QString& pOutLoc, bool pUpdateLoc, const QString& pSTOCKTAKE_TYPE,
                         const QString& pDescription);
  bool Add_PID_To_StockTake(int pPID, const QString& pProductName, double pQuantity, int pSTID,
                            const QDateTime& pStockTakeDate, const QString& pLocation, bool pGetQty, bool pForceNew,
                            bool pUserSet, bool pAddQty);
  // Puts the grid's selected products on the sheet (after a question with pPrompt), in one write unit of
  // its own; products already on it stay as they are. False when no row is selected or the unit failed
  // (shown); true otherwise, also when the sheet may not be edited or the answer was No.
  bool Add_DbGridToStockTake(bool pPrompt, TDBGrid* pDBGrid, int pSTID, const QDateTime& pStockTakeDate,
                             const QString& pLocation, bool pGetQty, const QString& pNotes, bool pStockTakeNoQty);
  // The same for products in hand, in their order.
  bool Add_SheetProducts(bool pPrompt, const QList<stock::RSheetProduct>& pRows, int pSTID, const QString& pLocation,
                         bool pGetQty);
  // Rolls the product's new cost through its links and modifier options. A product left costing more
  // than its retail price is warned about once the screen's work is done, not while its rows are held.
  void Make_Update_Product_Cost(int pProductIDBeingUpdated, platform::Currency pNewCostPrice);
  void Update_Mod_Cost(int pProdID, platform::Currency pCost);
  // The modifier file import and the product notes import (pos/analysis/LineImports.h).
  void Import_Modifier(const QString& pFileName);
  void Import_Product_Notes(const QString& pFileName);
  // One product's note by name; false, with the response, when no product has that name.
  bool Import_Product_Note_Row(const QString& pName, const QString& pNote, QString& pResponse);
  // The one-to-one link import: false at once, reading nothing.
  bool Import_Product_Link(const QString& pFileName);
  // The sales-screen button file, one P_INSERTBUTTONS call a line, with its log.
  void Import_ButtonFile(const QString& pFileName);
  // The item code and price file imports (pos/analysis/CodeImports.h).
  void Import_Product_ItemCode(const QString& pFileName, bool pPerColumn, const QString& pType);
  bool Import_Product_ItemCode_Row(const QString& pType, const QString& pName, const QStringList& pCodes,
                                   bool pReplace, QString& pResponse);
  void Import_Product_Retail(const QString& pFileName, bool pUpdateSpecial, bool pRetailAndWholesale);
  // False when the cost lies more than 0.1 above the retail price (without VAT for pVat "yes"); a retail
  // price of 0 always passes. With pPrompt a refusal is shown.
  bool PriceCheck(const QString& pName, double pCost, double pRetail, const QString& pVat, bool pPrompt);
  // The price column stock is valued at.
  QString Get_Costing_Selling_Field() const { return QStringLiteral("RETAILPRICE"); }
  void Track_Product(int PID, int SID, const QString& pTranType, const QString& pNewName);
  void TrackInvoice(int GID, bool Replace);
  // Copies of a framing job's detail row, of one of its mounts and of one of its price-list lines, kept
  // before the row is deleted or overwritten; nothing when the id names no row.
  void TrackFDetail(int pOrderNumID);
  void TrackFMount(int pMountID);
  void TrackFPriceL(int pPList);

private:
  std::shared_ptr<stock::TStockServices> fStockServices;
  const void* fStockServicesConnection = nullptr;
  QStringList fCostWarnings;
  void ShowCostWarnings();
