// Part of TMainForm's class body: included by pos/core/MainUnit.h inside the class, and may not be
// included anywhere else.
public:
  // --- Product codes and shelf labels (pos/stockservices/MainUnitProductLabels.cpp) ---
  // The product's first code of that type; empty when it has none.
  QString Get_Prod_Barcode_Type(int pID, const QString& pBarType);
  // The code a label shows when no type is asked ("Stock C", "Part N", "Cost C", then "Bar C").
  QString Get_Prod_Barcode(int pID);
  // Prints labels of the grid's current row (no selection, or pqPromt: the count asked) or of its
  // selected rows (one each, or with pSelected_Quantiy each row's quantity) through the printing library.
  void PrintProductLabel(const QString& pBarcodeType, const stock::RLabelGrid& pDBGrid, bool pqPromt,
                         bool pSelected_Quantiy);
  // Loads the printing library for this one call and hands it the labels; false (told) when the library
  // or its export is missing.
  bool Run_Print_db_Labels(const QString& pPrinter, const QString& pLabelFile, const QString& pJson);
