// Part of TMainForm's class body: included by pos/core/MainUnit.h inside the class, and may not be
// included anywhere else.
public:
  // --- ZRA item register (pos/fiscal/ZRAItemRegister.cpp) ---
  // The store's VAT type name of a ZRA tax class code ("standard" for "A"); empty for an unknown code.
  QString GetVATRate(const QString& pCode);
