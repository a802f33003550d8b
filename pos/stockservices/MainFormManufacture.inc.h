// Part of TMainForm's class body: included by pos/core/MainUnit.h inside the class, and may not be
// included anywhere else.
public:
  // --- Production runs and purchase-order links (pos/stockservices/MainUnitManufacture.cpp) ---
  // Writes run pManNumber as "pending" with its lines from the formula lines, on the main transaction as
  // the caller left it; commits nothing. Returns an empty text; database errors reach the caller.
  QString UpdateManufactureTables(TDataSet* pFrom_BOM, const QString& pManNumber, int pPID, int pFormID,
                                  const QString& pFormName, const QString& pNotes, const QString& pDescription,
                                  bool pMultipleItems, double pProduceCost, double pProduceQuantiy, double pGPT,
                                  double pMarkupT, double pValueT);
  // Produces run pManNumber from its lines: the questions (pPrompt) and the checks that only read come
  // first, then the sheet, the run, the bookings and the new products of a unique run in one write unit.
  // True when produced; a refusal or a failed unit (told) leaves everything as it was.
  bool ManufactureItem(const QString& pProductName, double pRetailPrice, double pUnitCost, int p_PID,
                       TDataSet* pFormula, double pProduceQuantiy, bool pMultipleItems, bool pMultipleUnique,
                       const QString& pManNumber, const QString& pMemo, const QString& pManDesc,
                       bool pUpdateItemCost, double pProduceCost, double pGPT, double pMarkupT, double pValueT,
                       bool pPrompt);
  // The same run inside a unit the caller holds (a sale's final save): its writes join the caller's, and
  // a failure throws for the caller to roll back.
  bool ManufactureItemInUnit(const QString& pProductName, double pRetailPrice, double pUnitCost, int p_PID,
                             TDataSet* pFormula, double pProduceQuantiy, bool pMultipleItems, bool pMultipleUnique,
                             const QString& pManNumber, const QString& pMemo, const QString& pManDesc,
                             bool pUpdateItemCost, double pProduceCost, double pGPT, double pMarkupT,
                             double pValueT, bool pPrompt);
  // Link a purchase order to a run, or remove the link, after asking for both numbers (starting with
  // these); each in one write unit.
  void Add_PO_Link(const QString& pPONumber, const QString& pManNumber);
  void Del_PO_Link(const QString& pPONumber, const QString& pManNumber);
