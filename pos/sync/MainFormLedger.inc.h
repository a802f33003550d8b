// Part of TMainForm's class body: included by pos/core/MainUnit.h inside the class, and may not be
// included anywhere else.
public:
  // --- The built general ledger (pos/sync/MainUnitLedger.cpp) ---
  // Builds the ledger of pStart's day to pEnd's in the background (GENERALLEDGER): the period's rows are
  // replaced by the three sources' rows in one unit on a connection of its own, or left as they were when
  // a posting does not balance or the build fails. Nothing while a build runs. With pAskDates the period is
  // asked first (a cancel keeps the dates passed). With pSendToCloud the built period goes to the cloud.
  virtual void Build_Ledger(const QDateTime& pStart, const QDateTime& pEnd, bool pAskDates, bool pShowMessage,
                            bool pSendToCloud);
  // Deletes the built ledger's rows dated from pStart's day to pEnd's, both included, as one unit; database
  // errors reach the caller.
  void DeleteLedger(const QDate& pStart, const QDate& pEnd);
  // The ledger's sources (sales, supplier invoices, cash book) over :Sdate and :Edate, on the store
  // connection, for the on-the-fly ledger; the build runs the same statements on its own connection.
  ledger::TLedgerSourceQuery qGL_1_0{ledger::TSource::Sales};
  ledger::TLedgerSourceQuery qGL_1_1{ledger::TSource::Purchases};
  ledger::TLedgerSourceQuery qGL_2{ledger::TSource::CashBook};
  // Ends when the build's unit has ended (tests wait for it); empty when none ran.
  QPointer<QThread> fLedgerBuildThread;
