// Part of TMainForm's class body: included by pos/core/MainUnit.h inside the class, and may not be
// included anywhere else.
public:
  // --- Stock movement queries, calculated GP fields and the e-mailed stock reports
  // (pos/stockservices/MainUnitStockReports.cpp) ---
  // Statements only: the caller binds SDate, EDate (and ProductName) and opens them. The movement list is
  // of all products when pName is empty; the sheet ids do not change it.
  QString Get_Stock_Move_Detail_Q(const QString& pName, const QString& pSTID_Adjust, const QString& pSTID_WriteOff,
                                  const QString& pSTID_Transfer, const QString& pSTID_Leftover,
                                  const QString& pSTID_Damage, const QString& pSTID_Wastage,
                                  const QString& pSTID_Consumption, const QString& pSTID_Manufacture);
  QString Get_Stock_Move_Qty();
  QString Get_Last_Stock_Move_Date();
  // The profit per unit of a price pair (the VAT taken out of a retail price "yes"), and GP its percentage.
  platform::Currency Get_GP(double& GP, double Cost, double Retail, const QString& VAT);
  // Fills "gp", "Value", "ValueRatio" and "GPRatio" of the row from its "CostPrice", "RetailPrice",
  // "VatInc" and "Quantity"; a field the row lacks is skipped.
  void QryCalculate(QSqlRecord& Qry, platform::Currency TotSell, platform::Currency TotGp);
  // The stock reports as files in the temp folder, sent through the notifications when asked; each gives
  // its file name, or empty when nothing was built.
  QString EmailStockMovement(bool pSendMail);
  QString EmailStockVariance(bool pSendMail);
  QString EmailPriceVariance(bool pSendMail);
  QString SendEmailItemsSoldA4(const QDateTime& pStartDate, const QDateTime& pEndDate, bool pSendMail);
  QString EmailStockNegatives();
  // While set (a timer, the start-up, the daily job, a silent cash-up: pos/core/Unattended.h), a screen
  // that is not in this version writes an error-log row instead of saying so.
  bool gUnattendedReports = false;
