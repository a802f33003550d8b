// Part of TMainForm's class body: included by pos/core/MainUnit.h inside the class, and may not be
// included anywhere else.
public:
  // --- Switches and look-ups (pos/stockservices/MainUnitSwitches.cpp) ---
  // True when cloud sync speaks version 2: "Vosk_Sync_Version_2" is "V2", and not on the partner edition
  // unless its sync is forced.
  bool Do_Sync_V_2() const;
  // "Zero" of "CReg": the sales screen removes an open sale with a zero total and no payments or lines.
  bool ForceZeroRemove() const;
  // With askFlak, asks whether the A4 invoice is a tax or a PROFORMA invoice and sets its title.
  void AskForInv_Title(bool askFlak, TinvoiceA4& pInvoice);
  // The user's e-mail address; empty for an unknown user.
  QString UserEmail(int UID);
