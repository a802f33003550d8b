// Part of TMainForm's class body: included by pos/core/MainUnit.h inside the class, and may not be
// included anywhere else.
public:
  // --- A product's count and its serial numbers (pos/stockservices/MainUnitQtyInStock.cpp) ---
  // Asks for the product's count in the stock adjustment dialog (after right 34) and books it on the
  // chosen sheet as its difference from the quantity the dialog showed, with its linked products and
  // batch quantities, in one write unit. ASTID preselects a sheet (-1: none); AUnlock starts with
  // "Update Item Count" enabled. True when a count was booked.
  bool SetQTYInStock(int PP_ID, int ASTID, bool AUnlock);
  // The variance of one count of product pProductID at its cost price; ans is its barcode, else its
  // first code of any kind, else empty.
  void CalculateQtyVar(int pProductID, double QtyToSetTo, double QtyItWas, double& PCostPrice, double& CostN,
                       double& CostP, double& QTYVar, QString& ans);
  // A serial number of product PID (or, when it has that serial already, the offer to change it), and a
  // change of link SNID (or the offer to add it for gSerialProductID when it is gone). Each commits on
  // its own; serial and invoice numbers are stored in capitals.
  void Add_SN(const QString& SN_Ans, const QString& GInv_Ans, const QString& TInv_Ans, int PID);
  void Edit_SN(const QString& SN_Ans, const QString& GInv_Ans, const QString& TInv_Ans, int SNID);
  // The product of the serial-number list's current row, for Edit_SN's offer to add.
  int gSerialProductID = 0;
