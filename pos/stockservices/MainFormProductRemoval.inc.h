// Part of TMainForm's class body: included by pos/core/MainUnit.h inside the class, and may not be
// included anywhere else.
public:
  // --- Deleting, merging and re-linking products (pos/stockservices/MainUnitProductRemoval.cpp) ---
  // Removes the product's link to supplier FromS_ID (0: its first supplier) after the refusal checks and,
  // with Promp_del, a question; the product itself goes, with its audit row and its own rows, once no
  // link is left (a product without a name goes at once). One write unit; true when a link or the product
  // was removed. A failed unit is shown and changes nothing.
  bool del_prod(int P_ID, int FromS_ID, bool Promp_del);
  // Product pMergID disappears into pIntID: its buttons, modifiers, recipe rows, item codes and the like
  // point to pIntID, its own rows go with it and its deletion is audited. Its stock is not carried over.
  // One write unit; merging a product into itself, or into a product that is not there, is refused.
  void MergeProduct(int pMergID, int pIntID);
  // The product's first supplier that exists; 0 when it has none. Database errors reach the caller.
  int getsupplier(int PID);
  // Links the product to a further supplier.
  void Trans_prod(int PID);
  // The "Link Product to Supplier" dialog on product pTPID (and supplier pTSID unless 0), shown modally.
  virtual void ShowTransferForm(int pTPID, int pTSID);
