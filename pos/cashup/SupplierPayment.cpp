/*
 * Computes what is owed to suppliers per ageing band and books payments against it. The ageing,
 * period totals and band listing read GOODSRECIEVED by receipt date and GOODSDEBIT joined to
 * TRANSACT by posting date, so a payment counts where it was posted, not on the day it was paid.
 * Saving runs WriteSupplierPayment in one write unit: the account transaction first, then the
 * GOODSDEBIT row carrying its id, then the rows naming the settled documents. The single and the
 * all-supplier ageing must keep the same bands and rounding, or their figures would differ.
 */
#include "pos/cashup/SupplierPayment.h"

#include <QtCore/QUuid>
#include <QtSql/QSqlQuery>
#include <algorithm>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "pos/cashup/DrawerMovements.h"
#include "pos/core/MainUnit.h"
#include "pos/core/MoneyHelpers.h"
#include "pos/core/WriteUnit.h"
#include "pos/stockservices/StatementDates.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace cashup {

const std::array<const char*, 6> kBandNames = {"Current",      "30-60 Days",   "60-90 Days",
                                               "90-120 Days", "120-150 Days", "150 Days & over"};

namespace {

QDateTime DayStart(const QDate& d) { return QDateTime(d, QTime(0, 0)); }
// DATERECEIVED is compared with a time of day, so the end runs to the last millisecond: goods
// received at 16:30 on the last day still count.
QDateTime DayEnd(const QDate& d) { return QDateTime(d, QTime(23, 59, 59, 999)); }

Currency Sum(const QSqlDatabase& db, const QString& sql, const QVariantList& params) {
  QSqlQuery q = ExecSql(db, sql, params);
  return q.next() ? Currency::FromVariant(q.value(0)) : Currency();
}

// Invoices or credit notes of the supplier received in the period, total with VAT.
Currency DocumentsTotal(const QSqlDatabase& db, int sid, const RPeriod& p, const char* creditNote) {
  return Sum(db,
             "select sum(coalesce(TOTAL, 0) + coalesce(VAT, 0)) from GOODSRECIEVED where SUPPLIERID = ? and "
             "DATERECEIVED between ? and ? and CREDITNOTE = ?",
             {sid, DayStart(p.First), DayEnd(p.Last), QString::fromLatin1(creditNote)});
}

// Payments of the supplier posted in the period in one direction: amount and discount.
std::pair<Currency, Currency> PaymentsTotal(const QSqlDatabase& db, int sid, const RPeriod& p, const char* payment) {
  // Amount and discount are summed apart, so a NULL discount does not lose its amount. The inner
  // join leaves out a GOODSDEBIT row that has no transaction.
  QSqlQuery q = ExecSql(db,
                        "select sum(t.AMOUNT), sum(g.DISCOUNT) from GOODSDEBIT g join TRANSACT t on "
                        "t.TRANSACTID = g.TRANSACTID where g.SUPPLIERID = ? and g.POSTDATE between ? and ? and "
                        "t.PAYMENT = ?",
                        {sid, p.First, p.Last, QString::fromLatin1(payment)});
  if (!q.next()) return {};
  return {Currency::FromVariant(q.value(0)), Currency::FromVariant(q.value(1))};
}

}  // namespace

// Traced for 2023: 31 March gives 1 to 31 March, and 1 March goes back 30 days to 30 January. For
// 15 March the length of February counts, 28 days, so the start is 27 days back, on 16 February;
// 28 March equals that length and goes back the full 28 days to 28 February.
void GetStatmentDates(const QDate& pStDate, QDate& pSDate, QDate& pEDate) {
  pEDate = pStDate;
  const int day = pStDate.day();
  if (day == pStDate.daysInMonth() || day == 1) {
    pSDate = pStDate.addDays(-(pStDate.daysInMonth() - 1));
    return;
  }
  const int n = pStDate.addMonths(-1).daysInMonth();
  pSDate = pStDate.addDays(day == n ? -n : -(n - 1));
}

RPeriod BandPeriod(const QDate& pStDate, int pBand, const QDate& pOldest) {
  RPeriod p;
  // A band outside 0 to 5 is pulled to the nearest one, so 7 is treated as band 5 and asks for 150
  // days.
  stock::AgeingPeriod(std::clamp(pBand, 0, 5) * 30, pStDate, pOldest, p.First, p.Last);
  return p;
}

// With invoices of 1000, 50 received back, 400 paid with 20 discount and credit notes of 100, a
// band comes to 1000 + 50 - 420 - 100 = 530. Credit notes are taken off by their absolute value,
// so a sum stored as -100 gives the same result. Total adds the rounded bands and therefore
// matches them to the cent.
RAgeing SupplierAgeing(const QSqlDatabase& db, int pSupplierID, const QDate& pStDate, const QDate& pSystemStart) {
  RAgeing a;
  for (int band = 0; band < 6; ++band) {
    const RPeriod p = BandPeriod(pStDate, band, pSystemStart);
    const Currency invoices = DocumentsTotal(db, pSupplierID, p, "no").Rounded(2);
    const Currency credits = DocumentsTotal(db, pSupplierID, p, "yes").Rounded(2);
    const auto [paidAmount, paidDisc] = PaymentsTotal(db, pSupplierID, p, "credit");
    const auto [recvAmount, recvDisc] = PaymentsTotal(db, pSupplierID, p, "debit");
    a.Bands[size_t(band)] = invoices + (recvAmount + recvDisc).Rounded(2) - (paidAmount + paidDisc).Rounded(2) -
                            (credits < Currency() ? -credits : credits);
    a.Total += a.Bands[size_t(band)];
  }
  return a;
}

std::map<int, RAgeing> SupplierAgeingAll(const QSqlDatabase& db, const std::map<int, QDate>& pStDates,
                                         const QDate& pSystemStart) {
  // Per supplier and band: invoices, credit notes, and paid and received amounts with their discounts,
  // summed exactly and rounded per band as SupplierAgeing does.
  struct RSums {
    Currency Invoices, Credits, Paid, Received;
  };
  struct RSupplier {
    std::array<RPeriod, 6> Bands;
    std::array<RSums, 6> Sums;
  };
  std::map<int, RSupplier> work;
  for (const auto& [id, date] : pStDates) {
    RSupplier& s = work[id];
    for (int band = 0; band < 6; ++band) s.Bands[size_t(band)] = BandPeriod(date, band, pSystemStart);
  }
  // Finds the sums a day belongs to, the first matching band winning. The result points into work,
  // so adding through it updates the supplier's record; it is null for a supplier that was not
  // asked for or a day outside the six bands, and callers skip such rows.
  const auto sums = [&work](int id, const QDate& day) -> RSums* {
    const auto it = work.find(id);
    if (it == work.end()) return nullptr;
    for (size_t band = 0; band < 6; ++band)
      if (day >= it->second.Bands[band].First && day <= it->second.Bands[band].Last) return &it->second.Sums[band];
    return nullptr;
  };
  if (work.empty()) return {};
  // Every band of every supplier lies within [first, last]. Days from the sixth band's start (the same for
  // all) up to the earliest fifth band are in the sixth band of each supplier: they are summed per supplier
  // alone, and only the recent days per day.
  QDate first = work.begin()->second.Bands[5].First, last = work.begin()->second.Bands[0].Last;
  const QDate oldest = first;
  QDate recent = work.begin()->second.Bands[4].First;
  bool sameOldest = true;
  for (const auto& [id, s] : work) {
    for (const RPeriod& p : s.Bands) {
      first = std::min(first, p.First);
      last = std::max(last, p.Last);
    }
    // Takes the earliest start of a fifth band (index 4). With starts of 1 and 10 March it is 1
    // March, and days before that are in the sixth band for both suppliers.
    recent = std::min(recent, s.Bands[4].First);
    sameOldest = sameOldest && s.Bands[5].First == oldest;
  }
  // The shortcut holds only if the sixth bands all start on the same day and at least one day lies
  // before recent; otherwise everything is read per day.
  const bool oldStretch = sameOldest && oldest < recent;
  // An exclusive end at the next midnight takes in the whole last day, whatever the time of
  // receipt.
  const QDateTime end = DayStart(last.addDays(1));
  // The sums as exact decimal text: over a long stretch they may pass what a double carries exactly.
  const char* kDocSums =
      "cast(sum(iif(CREDITNOTE = 'no', coalesce(TOTAL, 0) + coalesce(VAT, 0), 0)) as varchar(32)), "
      "cast(sum(iif(CREDITNOTE = 'yes', coalesce(TOTAL, 0) + coalesce(VAT, 0), 0)) as varchar(32)) ";
  // Serves both document queries. A negative dayColumn means the rows carry no date: the sums then
  // sit in columns 1 and 2 and are booked on the given day. With a date in column 1 they move to
  // columns 2 and 3.
  const auto addDocs = [&sums](QSqlQuery& q, int dayColumn, const QDate& day) {
    while (q.next()) {
      RSums* s = sums(q.value(0).toInt(), dayColumn < 0 ? day : q.value(dayColumn).toDate());
      if (!s) continue;
      s->Invoices += Currency::FromVariant(q.value(dayColumn < 0 ? 1 : 2));
      s->Credits += Currency::FromVariant(q.value(dayColumn < 0 ? 2 : 3));
    }
  };
  if (oldStretch) {
    QSqlQuery old = ExecSql(db,
                            QString("select SUPPLIERID, ") + kDocSums +
                                "from GOODSRECIEVED where CREDITNOTE in ('no', 'yes') and DATERECEIVED >= ? and "
                                "DATERECEIVED < ? group by SUPPLIERID",
                            {DayStart(oldest), DayStart(recent)});
    addDocs(old, -1, oldest);
  }
  // Starts where the old stretch ended, so no document is counted twice; without that stretch it
  // covers the full range.
  QSqlQuery docs = ExecSql(db,
                           QString("select SUPPLIERID, cast(DATERECEIVED as date), ") + kDocSums +
                               "from GOODSRECIEVED where CREDITNOTE in ('no', 'yes') and DATERECEIVED >= ? and "
                               "DATERECEIVED < ? group by 1, 2",
                           {DayStart(oldStretch ? recent : first), end});
  addDocs(docs, 1, QDate());
  // Payments of that old stretch are likewise summed as its first day.
  QSqlQuery pays = ExecSql(db,
                           "select g.SUPPLIERID, iif(g.POSTDATE >= ? and g.POSTDATE < ?, cast(? as date), g.POSTDATE), "
                           "cast(sum(iif(t.PAYMENT = 'credit', coalesce(t.AMOUNT, 0) + coalesce(g.DISCOUNT, 0), 0)) as "
                           "varchar(32)), "
                           "cast(sum(iif(t.PAYMENT = 'debit', coalesce(t.AMOUNT, 0) + coalesce(g.DISCOUNT, 0), 0)) as "
                           "varchar(32)) "
                           "from GOODSDEBIT g join TRANSACT t on t.TRANSACTID = g.TRANSACTID where t.PAYMENT in "
                           "('credit', 'debit') group by 1, 2",
                           {oldest, oldStretch ? recent : oldest, oldest});
  while (pays.next()) {
    RSums* s = sums(pays.value(0).toInt(), pays.value(1).toDate());
    if (!s) continue;
    s->Paid += Currency::FromVariant(pays.value(2));
    s->Received += Currency::FromVariant(pays.value(3));
  }
  std::map<int, RAgeing> ages;
  // Walks the requested suppliers, not the rows read, so a supplier without documents or payments
  // still gets an entry. Rounding comes after amount and discount are added: 10.004 + 0.004
  // becomes 10.01, while rounding each first would give 10.00.
  for (const auto& [id, s] : work) {
    RAgeing& a = ages[id];
    for (size_t band = 0; band < 6; ++band) {
      const RSums& b = s.Sums[band];
      const Currency credits = b.Credits.Rounded(2);
      a.Bands[band] = b.Invoices.Rounded(2) + b.Received.Rounded(2) - b.Paid.Rounded(2) -
                      (credits < Currency() ? -credits : credits);
      a.Total += a.Bands[band];
    }
  }
  return ages;
}

// Payment has the opposite sign to its part in the ageing. Invoices of 1000, credit notes of 100
// and 400 paid with 20 discount give Total 900 and Payment 420, so Outstanding() is 480.
RSupplierPeriodTotal SupplierPeriodTotal(const QSqlDatabase& db, int pSupplierID, const QDate& pFirst,
                                         const QDate& pLast) {
  const RPeriod p{pFirst, pLast};
  const Currency invoices = DocumentsTotal(db, pSupplierID, p, "no").Rounded(2);
  const Currency credits = DocumentsTotal(db, pSupplierID, p, "yes").Rounded(2);
  const auto [paidAmount, paidDisc] = PaymentsTotal(db, pSupplierID, p, "credit");
  const auto [recvAmount, recvDisc] = PaymentsTotal(db, pSupplierID, p, "debit");
  RSupplierPeriodTotal t;
  t.Total = invoices - (credits < Currency() ? -credits : credits);
  // The settlement discount settles as much as money paid.
  t.Payment = (paidAmount + paidDisc).Rounded(2) - (recvAmount + recvDisc).Rounded(2);
  return t;
}

RStatementBand LoadStatementPeriod(const QSqlDatabase& db, int pSupplierID, const QDate& pStDate, int pBand) {
  RStatementBand b;
  // Band 5 reaches back to stock::kZeroDate here, while the ageing starts it at the system start
  // it is given.
  b.Period = BandPeriod(pStDate, pBand, stock::kZeroDate);
  for (const char* creditNote : {"no", "yes"}) {
    QSqlQuery q = ExecSql(db,
                          "select INVOICENO, DATERECEIVED, sum(coalesce(TOTAL, 0)), sum(coalesce(VAT, 0)) from "
                          "GOODSRECIEVED where SUPPLIERID = ? and DATERECEIVED between ? and ? and CREDITNOTE = ? "
                          "group by INVOICENO, DATERECEIVED, CREDITNOTE order by DATERECEIVED",
                          {pSupplierID, DayStart(b.Period.First), DayEnd(b.Period.Last),
                           QString::fromLatin1(creditNote)});
    while (q.next()) {
      const QString invNo = q.value(0).toString();
      // Documents without a number are not listed, though the ageing sums still count them.
      if (invNo.trimmed().isEmpty()) continue;
      b.Docs.push_back({QLatin1String(creditNote) == QLatin1String("no") ? "INV" : "CRN", invNo,
                        Currency::FromVariant(q.value(2)) + Currency::FromVariant(q.value(3)),
                        q.value(1).toDateTime().date()});
    }
  }
  const auto [paidAmount, paidDisc] = PaymentsTotal(db, pSupplierID, b.Period, "credit");
  const auto [recvAmount, recvDisc] = PaymentsTotal(db, pSupplierID, b.Period, "debit");
  b.DownTotal = (paidAmount + paidDisc).Rounded(2) - (recvAmount + recvDisc).Rounded(2);
  b.DiscountGiven = paidDisc - recvDisc;
  return b;
}

// Invoices of 500 and 250 with a credit note of 100 give 650; a document of another type changes
// nothing.
Currency SumToSettle(const std::vector<RStatementDoc>& pDocs) {
  Currency total;
  for (const RStatementDoc& d : pDocs) {
    if (d.Type == QLatin1String("INV")) total += d.Total;
    else if (d.Type == QLatin1String("CRN")) total -= d.Total;
  }
  return total.Rounded(2);
}

std::optional<Currency> DiscountForPercent(Currency pSettle, double pPercent, double pTaxRate) {
  // Tested before the range, so with nothing to settle even a percentage of 150 gives zero, not
  // nullopt.
  if (pSettle.IsZero()) return Currency();
  if (pPercent < 0 || pPercent > 100) return std::nullopt;
  if (pPercent == 100) return Currency();
  // pSettle less (100 - p) percent: what the price arithmetic leaves after that discount.
  const double discounted = money::DiscountedInclVat(pSettle.ToDouble(), 100 - pPercent, 1, pTaxRate);
  return Currency::FromDouble(discounted).Rounded(2);
}

QString PercentForDiscount(Currency pSettle, Currency pDiscount) {
  // Also keeps the division below from a zero divisor. A discount of 10 on 200 gives "5.000".
  if (pSettle.IsZero() || pDiscount.IsZero()) return QStringLiteral("0.000");
  return QString::number(pDiscount.ToDouble() / pSettle.ToDouble() * 100, 'f', 3);
}

// One condition is enough, and the method name matches in upper or lower case. A default
// RSupplierPayment already goes through the drawer, so a bank payment must clear both flags and
// name another method.
bool ThroughDrawer(const RSupplierPayment& p) {
  return p.FromDrawer || p.MethodName.toUpper() == QLatin1String("CASH") || p.TenderPayment;
}

RSavedPayment WriteSupplierPayment(const QSqlDatabase& db, const RSupplierPayment& p, const QString& pCompany,
                                   double pTaxRate) {
  RSavedPayment saved;
  if (ThroughDrawer(p)) {
    // The movement gets its own text from supplier and reference. DatePaid, Description, BankAcc,
    // Vat and SuppliersCatID are used only in the other branch.
    RDrawerMovement m;
    m.Amount = p.Amount;
    m.VAT = QStringLiteral("no");
    m.Description = (p.PaymentType.toLower() == QLatin1String("credit") ? "To: " : "From: ") + p.SupplierName +
                    ", ref: " + p.Reference;
    m.CashDrawer = p.CashDrawer;
    m.UserID = p.UserID;
    m.PrintReceipt = true;
    m.CreditDebit = p.PaymentType;
    m.TenderPayment = p.TenderPayment;
    m.ViaPOS = p.FromDrawer;
    m.PaymentType = p.MethodID;
    m.ACCID = 1;
    m.Copies = 1;
    const RBookedMovement booked = BookDrawerMovement(db, m, pCompany, pTaxRate);
    saved.TransactID = booked.TransactID;
    saved.DrawerMovement = true;
    saved.MovementDescription = booked.Description;
  } else {
    RTransAct t;
    t.Amount = p.Amount;
    t.Vat = p.Vat;
    // Date is the day the user gave as paid, Stamp the moment of writing.
    t.Date = p.DatePaid;
    t.Stamp = platform::Clock::Now();
    t.ExpenseCatID = p.SuppliersCatID;
    t.UserID = p.UserID;
    t.MethodID = p.MethodID;
    t.Description = p.Description;
    t.Payment = p.PaymentType;
    t.CashUp = QStringLiteral("no");
    t.UpdateBank = true;
    t.BankAcc = p.BankAcc;
    t.ViaPOS = false;
    t.Drawer = p.CashDrawer;
    t.TenderPayment = false;
    saved.TransactID = AddEdit_TransAct(db, t);
  }
  // A zero amount books nothing; the window never saves one, and no header may point at no transaction.
  if (saved.TransactID <= 0) throw platform::Exception("The payment's account transaction was not written");
  // The id is drawn before the insert because the CREDITORDOWNPAY rows below must carry it too.
  saved.GoodsDebitID = int(NextGeneratorValue("GOODSDEBIT", db));
  ExecSql(db,
          "insert into GOODSDEBIT (GOODSDEBIT, SUPPLIERID, TRANSACTID, POSTDATE, REFERENCE, DISCOUNT, UNIQUEID, "
          "ORIGIN) values (?, ?, ?, ?, ?, ?, ?, 'pos')",
          {saved.GoodsDebitID, p.SupplierID, saved.TransactID, p.DownDate, p.Reference,
           p.Discount.Rounded(2).ToVariant(), QUuid::createUuid().toString(QUuid::WithBraces).toUpper()});
  for (const QString& invNo : p.InvoiceNos) {
    // Blank numbers get no row; the others are stored in upper case, whatever case the caller
    // passed.
    if (invNo.trimmed().isEmpty()) continue;
    ExecSql(db, "insert into CREDITORDOWNPAY (CREDITORID, SUPPLIERID, INVNO, GOODSDEBIT) values (?, ?, ?, ?)",
            {int(NextGeneratorValue("CREDITORDOWNPAY", db)), p.SupplierID, invNo.toUpper(), saved.GoodsDebitID});
  }
  return saved;
}

std::optional<RSavedPayment> SaveSupplierPayment(const RSupplierPayment& p,
                                                 const std::function<void(const QSqlDatabase&)>& pExtraRows) {
  // Work other screens left in the main transaction is committed first: it is not part of this payment.
  if (MainForm) MainForm->RefreshAllTables();
  QString company;
  double taxRate = 15;
  // Declared outside the unit because the slip needs it afterwards; a repeated run overwrites it
  // with the ids that were really kept.
  RSavedPayment saved;
  // Another till moved the same account balance meanwhile: the whole payment is written again.
  try {
    RunWriteUnit([&](const QSqlDatabase& db) {
      if (MainForm) {
        company = MainForm->Get_CompInfo("Company");
        taxRate = MainForm->Per_Vat + MainForm->Per_Tax + MainForm->Per_Tax2;
      }
      saved = WriteSupplierPayment(db, p, company, taxRate);
      // Runs in the payment's transaction and after its rows, so a failure here undoes the payment
      // as well. As the unit can run again, pExtraRows must cope with being called more than once
      // and should change nothing outside db.
      if (pExtraRows) pExtraRows(db);
    });
  } catch (const EAccountNotUpdated& e) {
    // An account conflict is only shown, while other failures below are logged too.
    platform::ShowMessage(e.Message());
    return std::nullopt;
  } catch (const platform::Exception& e) {
    if (MainForm) MainForm->LogError(("Supplier payment not saved: " + e.Message()).left(150), -1, "TDebitForm");
    // For a broken link the user sees the general lost-link text in place of the database error;
    // the log keeps the error itself, cut to 150 characters with its prefix.
    const bool lost = dmDBConnection->QueltoDBConnection.LinkLost();
    platform::MessageDlg((lost ? QString::fromLatin1(kLostLinkMessage) : e.Message()) +
                             "\nThe payment was not saved. Please try again.",
                         platform::MsgType::Error, platform::mbOK);
    return std::nullopt;
  }
  // Printed only once the unit has succeeded, so a payment that failed leaves no slip. A payment
  // outside the drawer prints none.
  if (saved.DrawerMovement)
    PrintPayOutSlip(platform::Clock::Now(), p.CashDrawer, p.UserID, p.Amount, saved.MovementDescription, QString(),
                    p.PaymentType, 1, Currency());
  return saved;
}

}  // namespace cashup
