// Part of TMainForm's class body: included by pos/core/MainUnit.h inside the class, and may not be
// included anywhere else.
public:
  // --- Low-stock settings and the quantity in stock (pos/stockservices/MainUnitLowStock.cpp) ---
  // QLOWWARNING := YesAns on every product selected in the grid (its data set's "ProductID"), after right
  // 40, in one write unit; "Product not found!" once per product gone. False when nothing was written
  // (refused, nothing selected, or a failure, which is shown).
  bool set_QLow(TDBGrid* pDbGrid, const QString& YesAns);
  bool set_QLow(const QList<int>& pSelectedProducts, const QString& YesAns);
  // The low-stock level of the data set's current product, with its warning on; committed. Nothing (and
  // no commit) for an empty data set or product 0.
  bool set_QLowIndi(TClientDataSet* DSet, double QtyAns);
  bool set_QLowIndi(int pProductID, double QtyAns);
  // The product's quantity in stock after a refresh; 0 when it does not exist.
  double Get_QTY_IN_Stock(int QPID);
