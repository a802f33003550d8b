// Part of TMainForm's class body: included by pos/core/MainUnit.h inside the class, and may not be
// included anywhere else.
public:
  // --- Stock valuation and stock-holding snapshots (pos/stockservices/MainUnitStockValue.cpp) ---
  // The stock total (products without links, own and location quantities) valued at cost and at the price
  // column pSellingPrice ("RETAILPRICE", "WHOLESALE" or "OTHER"). Database errors reach the caller.
  stock::RStockValue CostSellingInStock(const QString& pSellingPrice);
  // The quantities-used query of the stock reports (parameters SDate and EDate).
  QString Get_Sold_Inc_Mod_Recipe() const;
  // The snapshots of a period to the accounting export file; asks for the period unless pUseDates.
  // No snapshot in the period writes no file; a cancelled picker does nothing.
  void ExportStockHolding(bool pUseDates, const QDateTime& pStartDate, const QDateTime& pEndDate);
  // The price category of new clients: the company row's "CLIENTPRICECAT" when 1 to 4, else 1.
  int GetClientPriceCat();
