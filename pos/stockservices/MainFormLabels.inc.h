// Part of TMainForm's class body: included by pos/core/MainUnit.h inside the class, and may not be
// included anywhere else.
public:
  // --- The label list, price categories and tax-class categories (pos/stockservices/MainUnitLabels.cpp) ---
  // Puts the product on the label print list, replacing the entry of the same name (ignoring case), in
  // one write unit; false (told) when the entry was not written.
  bool Add_to_LabelList(const QString& PName, const QString& Cat, const QString& Icode, const QString& Scode,
                        const QString& Bcode, const QString& Ccode, const QString& Retail, const QString& WHOLESALE,
                        const QString& OTHER);
  // Fills the box with the names of the price categories in number order.
  void SetPriceCat(QComboBox* B_Box);
  // The product category for tax-authority class pValue, made under "MAIN" when the class is known and no
  // category has it; pCatName (or the code) when nothing better is found or the store cannot be written.
  QString GetSetCategory(const QString& pCatName, const QString& pValue);
