/*
 * Works out a month's bank and petty cash reconciliation from cash-book sums, stored figures and
 * the closing of the month before, and stores the result while the month is open. Set_Details
 * drives it: it loads the month before, carries its closings into the month asked for, loads that
 * and saves both halves. The fields are shared by all these steps, so their order matters:
 * closings are copied out before the second load overwrites them. Each half has its own stored
 * row, updated in place or added by StoreRow.
 */
#include "pos/accounting/BankRecon.h"

#include <QtSql/QSqlQuery>
#include <optional>

#include "pos/core/MoneyHelpers.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace accounting {

namespace {

// The money accounts reconciled here.
constexpr int kMainBank = 2;
constexpr int kPettyCash = 1;

Currency Cents(const QVariant& v) { return Currency::FromVariant(v).Rounded(2); }

// One stored month. Key stays 0 in figures built for writing, since StoreRow takes the key from
// the row it finds.
struct RStored {
  int Key = 0;
  Currency Open, Plus, Less, AdjUp, AdjDown;
};

std::optional<RStored> ReadRow(const QSqlDatabase& db, const char* pType, int pMonth, int pYear) {
  QSqlQuery q = ExecSql(db,
                        "select first 1 BANKRECON, OPENBALANCE, PLUS_OS_PAY, LESS_OS_DEP, ADJUP, ADJDOWN from BANKRECON "
                        "where TYPE = ? and \"MONTH\" = ? and \"YEAR\" = ? order by BANKRECON",
                        {QString::fromLatin1(pType), pMonth, pYear});
  if (!q.next()) return std::nullopt;
  return RStored{q.value(0).toInt(), Cents(q.value(1)), Cents(q.value(2)), Cents(q.value(3)), Cents(q.value(4)),
                 Cents(q.value(5))};
}

// Updates the month's row of the type, or adds it.
void StoreRow(const QSqlDatabase& db, const char* pType, int pMonth, int pYear, const RStored& pFigures) {
  // Run twice by StoreRow; false means that no row exists yet, not that the write failed.
  const auto update = [&]() -> bool {
    const std::optional<RStored> row = ReadRow(db, pType, pMonth, pYear);
    if (!row) return false;
    ExecSql(db,
            "update BANKRECON set OPENBALANCE = ?, PLUS_OS_PAY = ?, LESS_OS_DEP = ?, ADJUP = ?, ADJDOWN = ? "
            "where BANKRECON = ?",
            {pFigures.Open.ToVariant(), pFigures.Plus.ToVariant(), pFigures.Less.ToVariant(),
             pFigures.AdjUp.ToVariant(), pFigures.AdjDown.ToVariant(), row->Key});
    return true;
  };
  if (update()) return;
  // Two tills showing a new month at once: the cash account's row lets one add it, and the other meets an
  // update conflict, runs again and finds it.
  ExecSql(db, "update BANKACC set BALANCE = BALANCE where BANKACCID = 1");
  if (update()) return;
  ExecSql(db,
          "insert into BANKRECON (BANKRECON, TYPE, \"MONTH\", \"YEAR\", OPENBALANCE, PLUS_OS_PAY, LESS_OS_DEP, ADJUP, "
          "ADJDOWN) values (?, ?, ?, ?, ?, ?, ?, ?, ?)",
          {int(TdmDBConnection::GetNextGenValue("BANKRECON", db)), QString::fromLatin1(pType), pMonth, pYear,
           pFigures.Open.ToVariant(), pFigures.Plus.ToVariant(), pFigures.Less.ToVariant(),
           pFigures.AdjUp.ToVariant(), pFigures.AdjDown.ToVariant()});
}

}  // namespace

// Month, Year and the two dates must move together: the stored rows are found by the first pair,
// while the cash-book sums and MonthOpen go by the dates.
void TBankRecon::SetMonth(int pMonth, int pYear) {
  Month = pMonth;
  Year = pYear;
  money::MonthDates(StartDate, EndDate, Year, Month, false);
}

// Both end dates count. Groups are added up because several PAYMENT values other than "credit" may
// fall into the debits.
void TBankRecon::Sums(const QSqlDatabase& db, int pAccID, Currency& pCR, Currency& pDT) const {
  pCR = Currency();
  pDT = Currency();
  QSqlQuery q = ExecSql(db,
                        "select T.PAYMENT, sum(T.AMOUNT) from TRANSACT T join PAYMETHOD M on M.PAYMETHODID = T.METHODID "
                        "where T.T_DATE >= ? and T.T_DATE <= ? and T.ACCID = ? group by T.PAYMENT",
                        {StartDate.date(), EndDate.date(), pAccID});
  while (q.next()) (q.value(0).toString() == QLatin1String("credit") ? pCR : pDT) += Cents(q.value(1));
}

void TBankRecon::Get_Saved_Details(const QSqlDatabase& db, bool pBankFlag, bool pPettyFlag) {
  Sums(db, kMainBank, CRC, DTC);
  if (const std::optional<RStored> bank = ReadRow(db, kBankReconType, Month, Year)) {
    if (pBankFlag) OpenC = bank->Open;
    OSCC = bank->Plus;
    OSDC = bank->Less;
  } else {
    OSCC = OSDC = Currency();
    if (pBankFlag) OpenC = Currency();
  }
  // Opening 1000, credits 500, debits 200, plus 50 and less 80 give BC 1300 and CloseC 1270.
  BC = OpenC + CRC - DTC;
  CloseC = OpenC + CRC + OSCC - DTC - OSDC;

  Sums(db, kPettyCash, PCR, PDT);
  const std::optional<RStored> petty = ReadRow(db, kPettyReconType, Month, Year);
  UpEdit = petty ? petty->AdjUp : Currency();
  DownEdit = petty ? petty->AdjDown : Currency();
  // With pPettyFlag false, POpenB must come in without adjustments, because they are added next; a
  // second such call would count them twice. Base 200, up 30 and down 10 show 220.
  const Currency base = pPettyFlag ? (petty ? petty->Open : Currency()) : POpenB;
  POpenB = base + UpEdit - DownEdit;
  PCB = POpenB + PCR - PDT;
}

// Looks back one month, so a change in March reaches May after April has been shown and stored in
// between.
void TBankRecon::Set_Details(const QSqlDatabase& db, int pMonth, int pYear) {
  // The month before, on its own stored openings.
  if (pMonth == 1) SetMonth(12, pYear - 1);
  else SetMonth(pMonth - 1, pYear);
  Get_Saved_Details(db, true, true);
  const bool bankEmpty = CRC.IsZero() && DTC.IsZero() && OpenC.IsZero();
  const bool pettyEmpty = POpenB.IsZero() && PCR.IsZero() && PDT.IsZero();
  // The cash-book closing BC is carried forward, not the statement closing CloseC.
  const Currency bankClosing = BC, pettyClosing = PCB;

  SetMonth(pMonth, pYear);
  if (!bankEmpty) OpenC = bankClosing;
  if (!pettyEmpty) POpenB = pettyClosing;
  Get_Saved_Details(db, bankEmpty, pettyEmpty);
  Save_Comp_recon(db);
  Save_Petty_recon(db);
}

// POpenB already includes the adjustments here, so they are not applied again.
void TBankRecon::Get_newTotals(const QSqlDatabase& db) {
  BC = OpenC + CRC - DTC;
  CloseC = BC + OSCC - OSDC;
  PCB = POpenB + PCR - PDT;
  Save_Comp_recon(db);
  Save_Petty_recon(db);
}

void TBankRecon::Save_Comp_recon(const QSqlDatabase& db) const {
  if (!MonthOpen()) return;
  StoreRow(db, kBankReconType, Month, Year, RStored{0, OpenC, OSCC, OSDC, Currency(), Currency()});
}

void TBankRecon::Save_Petty_recon(const QSqlDatabase& db) const {
  if (!MonthOpen()) return;
  // The adjustments are taken out before storing, as loading adds them back: 220 shown with up 30
  // and down 10 is stored as 200.
  StoreRow(db, kPettyReconType, Month, Year,
           RStored{0, POpenB - UpEdit + DownEdit, Currency(), Currency(), UpEdit, DownEdit});
}

// The amount replaces the earlier adjustment: with 220 shown and up 30, a new up of 50 gives 240.
void TBankRecon::SetAdjustment(bool pUp, Currency pAmount) {
  const Currency base = POpenB - UpEdit + DownEdit;
  (pUp ? UpEdit : DownEdit) = pAmount.Rounded(2);
  POpenB = base + UpEdit - DownEdit;
}

}  // namespace accounting
