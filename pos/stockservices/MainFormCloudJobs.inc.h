// Part of TMainForm's class body: included by pos/core/MainUnit.h inside the class, and may not be
// included anywhere else.
public:
  // --- Cloud jobs: a product removed on the cloud's request and orphan sold lines
  // (pos/stockservices/MainUnitCloudJobs.cpp) ---
  // Deletes the first product of that name (any letter case) and the first of that GUID through del_prod,
  // without dialogs: what del_prod would have shown is logged, as is each deletion. Labels "Param1:" and
  // "Param2:" are dropped; a blank name or GUID looks nothing up.
  void RemoveProduct(const QString& pName, const QString& pGUID);
  // Sold lines without their sale, sold products without a line, then the invoice repair: one unit. With
  // pPrompt the repair's question comes first (No changes nothing) and "Checks completed" after.
  void OpentableCleanup(bool pPrompt);
