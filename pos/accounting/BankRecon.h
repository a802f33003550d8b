#pragma once
// The monthly reconciliation of the main bank account (money account 2) and the petty cash (account 1),
// without widgets: a month's credits and debits from the cash book, its opening carried forward from the
// month before (or, after a month with no figures at all, the opening stored for it), the outstanding
// deposits and payments that lead to the closing balance as per the bank statement, and the petty cash's
// adjustments of its opening. Every figure is kept to the cent, as the screen shows it.
//
// Each month's figures are kept in rows of their own in BANKRECON ("comp" for the bank, "pcomp" for the
// petty cash), apart from the monthly movement rows ("bank", "pett") that the cash book moves: the sums of
// those rows never meet an opening carried forward here, so no opening is counted twice.

#include <QtCore/QDateTime>
#include <QtSql/QSqlDatabase>

#include "platform/Currency.h"

namespace accounting {

using platform::Currency;

inline constexpr const char* kBankReconType = "comp";
inline constexpr const char* kPettyReconType = "pcomp";

class TBankRecon {
public:
  // The month on show and its first and last moment.
  int Month = 1, Year = 2000;
  QDateTime StartDate, EndDate;
  // The company's lock date: a month whose first day is not after it is only shown.
  QDateTime LockDate;

  // Cash book: opening, credits, debits, closing; outstanding deposits (less) and payments (plus); the
  // closing as per the bank statement.
  Currency OpenC, CRC, DTC, BC, OSDC, OSCC, CloseC;
  // Petty cash: opening (adjustments included), credits, debits, closing; the adjustments of the opening.
  Currency POpenB, PCR, PDT, PCB, UpEdit, DownEdit;

  bool MonthOpen() const { return StartDate > LockDate; }

  // Shows month M (1-12) of a year: the month before it first, from its stored openings, then M with
  // that month's closings carried forward, unless that month had no figures; then M's rows are stored when
  // M is open. Works in the caller's unit.
  void Set_Details(const QSqlDatabase& db, int pMonth, int pYear);
  // Loads the month in StartDate into the fields; the flags take the bank's and the petty cash's opening
  // from the stored rows (else the opening already in the fields stands).
  void Get_Saved_Details(const QSqlDatabase& db, bool pBankFlag, bool pPettyFlag);
  // Works the closings out of the fields again and stores the month (when open).
  void Get_newTotals(const QSqlDatabase& db);
  void Save_Comp_recon(const QSqlDatabase& db) const;
  void Save_Petty_recon(const QSqlDatabase& db) const;

  // A new addition to or subtraction from the petty opening: the opening shown moves by the change.
  void SetAdjustment(bool pUp, Currency pAmount);

private:
  void SetMonth(int pMonth, int pYear);
  // Credits ("credit") and debits (anything else) of a money account in the month.
  void Sums(const QSqlDatabase& db, int pAccID, Currency& pCR, Currency& pDT) const;
};

}  // namespace accounting
