// Part of TMainForm's class body: included by pos/core/MainUnit.h inside the class, and may not be
// included anywhere else.
public:
  // --- Price, markup and profit arithmetic (pos/stockservices/MainUnitStockPrices.cpp) ---
  // The rules of pos/stockservices/PriceArithmetic.h with this store's three tax rates and, where it
  // counts, the company's VAT registration (company field "VATReg").
  double GetDiscountP_excl(double cost, double Disc, double Qty) const;
  double AddPerP(platform::Currency Retail, double Per, int Qty) const;
  QString Get_Markup(double Retail_P, double Cost_P, const QString& Has_VAT);
  QString Get_Cost(platform::Currency Retail_P, platform::Currency Mark_up, const QString& Has_VAT) const;
  // A discount text that is no number throws platform::Exception.
  void SetProfitEdit(QString& ProfAns, QString& ProfPerAns, const QString& Has_Vat, const QString& Disc_S,
                     double Retail_P, double Cost_P);
  // The made products with their profit; its one parameter is the VAT percentage (Per_Vat).
  QString Get_Make_Q_SQL() const;
  // True when the company field "VATReg" is "yes".
  bool CompanyVatRegistered();
  // The company costs its stock at average cost (company field "USE_AVGCOST").
  bool Use_AvgCost();
