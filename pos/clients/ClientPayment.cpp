/*
 * Turns the text typed for a client payment into a checked posting and writes that posting to the
 * database. The model lists a period's invoices and credit notes, sums them and subtracts what was
 * already paid to get the amount to settle; the two discount fields are converted into each other
 * against that amount. The order matters: the listing sets DownTotal, the summing sets ToSettle,
 * and the settle totals are derived from both. CheckPayment reads the database without changing it
 * and fills the posting, which PostClientPayment later writes inside the caller's transaction,
 * testing the balance again at that moment.
 */
#include "pos/clients/ClientPayment.h"

#include <QtCore/QLocale>
#include <QtCore/QUuid>
#include <QtSql/QSqlQuery>
#include <cmath>
#include <set>

#include "platform/Clock.h"
#include "pos/cashup/DrawerMovements.h"
#include "pos/cashup/SupplierPayment.h"
#include "pos/clients/ClientTotals.h"
#include "pos/core/MoneyHelpers.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace clients {

namespace {

QString ShortDate(const QDate& d) { return QLocale().toString(d, QLocale::ShortFormat); }

// Blanks around the number are dropped; empty text, "3.5" or a number too large for int gives
// nullopt.
std::optional<int> Integer(const QString& text) {
  bool ok = false;
  const int n = text.trimmed().toInt(&ok);
  return ok ? std::optional<int>(n) : std::nullopt;
}

// The text is read with a decimal point first and in the user's locale only when that fails. Under
// a comma locale "2,5" therefore gives 2.5 on the second try, while "1.234" is already taken as
// 1.234 and never as a grouped 1234.
std::optional<double> Real(const QString& text) {
  bool ok = false;
  const double d = text.trimmed().toDouble(&ok);
  if (!ok) {
    const double l = QLocale().toDouble(text.trimmed(), &ok);
    return ok ? std::optional<double>(l) : std::nullopt;
  }
  return d;
}

std::optional<Currency> Money(const QString& text) { return Currency::Parse(text.trimmed()); }

}  // namespace

// ---- posting ----

RPostedPayment PostClientPayment(const QSqlDatabase& db, const RClientPaymentPosting& p) {
  // A payment from the balance skips the money movement, so its TransactID stays 0. Other methods
  // book the movement first, because the CLIENTPAYMENT row stores the id that comes back.
  RPostedPayment posted;
  const bool fromBalance = p.MethodID == kFromAccountBalance;
  // The client's first account row carries the balance.
  const QString account =
      QStringLiteral("(select first 1 ACCOUNTID from CLIENTACCOUNTS where CLIENTID = ? order by ACCOUNTID)");
  Currency before;
  if (fromBalance) {
    // Taken in one statement that checks the balance still covers it: two tills cannot overdraw it.
    QSqlQuery take = ExecSql(db,
                             "update CLIENTACCOUNTS set ACCOUNTBALANCE = ACCOUNTBALANCE - ? where ACCOUNTID = " +
                                 account + " and ACCOUNTBALANCE <> 0 and ACCOUNTBALANCE >= ?",
                             {p.Amount.ToVariant(), p.CID, p.Amount.ToVariant()});
    // No changed row means there is no account, the balance is zero or it is below the amount. The
    // throw comes before any insert.
    if (take.numRowsAffected() != 1) throw EBalanceTooLow();
  }
  // Read after the update above, so the amount taken is added back to get the balance before the
  // payment: 100 less 30 reads as 70, and 70 + 30 gives 100 again. Without an account row it stays
  // zero.
  QSqlQuery balance = ExecSql(db, "select ACCOUNTBALANCE from CLIENTACCOUNTS where ACCOUNTID = " + account, {p.CID});
  if (balance.next()) before = Currency::FromVariant(balance.value(0)) + (fromBalance ? p.Amount : Currency());

  if (!fromBalance) {
    // Either flag sends the money through the drawer. Both must be off for the payment to become a
    // plain cash-book row with the chosen date, category and money account.
    if (p.FromCashDrawer || p.TenderPayment) {
      cashup::RDrawerMovement m;
      m.Amount = p.Amount;
      m.VAT = QStringLiteral("no");
      m.Description = (p.Direction == QLatin1String("credit") ? "To: " : "From: ") + p.Company + " " + p.Contact +
                      ", ref: " + p.Reference;
      m.CashDrawer = p.Drawer;
      m.UserID = p.UserID;
      m.PrintReceipt = p.TenderPayment;
      m.CreditDebit = p.Direction;
      m.TenderPayment = p.TenderPayment;
      m.ViaPOS = p.FromCashDrawer;
      m.PaymentType = p.MethodID;
      m.ACCID = 1;
      m.Copies = 1;
      const cashup::RBookedMovement booked = cashup::BookDrawerMovement(db, m, p.StoreCompany, p.TaxRate);
      posted.TransactID = booked.TransactID;
      // Tells the caller that there is a slip to print; nothing is printed in here, as the
      // transaction may still be rolled back.
      posted.DrawerMovement = true;
      posted.SlipDescription = booked.Description;
    } else {
      cashup::RTransAct t;
      t.Amount = p.Amount;
      t.Date = p.DateReceived;
      t.Stamp = platform::Clock::Now();
      t.ExpenseCatID = p.ExpenseCatID;
      t.UserID = p.UserID;
      t.MethodID = p.MethodID;
      t.Description = p.Description;
      t.Payment = p.Direction;
      t.CashUp = QStringLiteral("no");
      t.UpdateBank = p.UpdateBank;
      t.BankAcc = p.BankAcc;
      t.Vat = p.Vat;
      t.ViaPOS = p.FromCashDrawer;
      t.Drawer = p.Drawer;
      t.TenderPayment = false;
      posted.TransactID = cashup::AddEdit_TransAct(db, t);
    }
  }

  // The id is drawn before the insert because the link to the sale and the returned result need it
  // too. In the row, FROMACCBALANCE and AMOUNT exclude each other: one carries the amount and the
  // other zero, depending on the method.
  posted.PaymentID = int(NextGeneratorValue("CLIENTPAYMENT", db));
  ExecSql(db,
          "insert into CLIENTPAYMENT (PAYMENTID, CLIENTID, TRANSACTID, DATERECEIVED, DOWNDATE, USERID, TOSETTLE, "
          "REFERENCE, REASON, CREDITACC, ACCBALANCE, FROMACCBALANCE, AMOUNT, DISC, DISCOUNT, PAYMENTPOSTED, UNIQUEID, "
          "ORIGIN) values (?, ?, ?, ?, ?, ?, ?, ?, ?, 'no', ?, ?, ?, ?, ?, ?, ?, 'pos')",
          {posted.PaymentID, p.CID, posted.TransactID, p.DateReceived, p.DownDate, p.UserID, p.SettleT.ToVariant(),
           p.Reference.toUpper(), p.Description, before.ToVariant(),
           (fromBalance ? p.Amount : Currency()).ToVariant(), (fromBalance ? Currency() : p.Amount).ToVariant(),
           p.Disc.ToVariant(), p.Discount.ToVariant(), platform::Clock::Now(),
           QUuid::createUuid().toString(QUuid::WithBraces).toUpper()});
  if (p.OTID != 0) CreditAllInv(db, posted.PaymentID, p.OTID);
  return posted;
}

// Looks for the pair first, so a repeated call for the same payment and sale adds no second link.
void CreditAllInv(const QSqlDatabase& db, int PayID, int pOTID) {
  QSqlQuery q = ExecSql(db, "select first 1 DOWNID from CLIENTDOWNPAYMENT where PAYMENTID = ? and OPENTABLEID = ?",
                        {PayID, pOTID});
  if (q.next()) return;
  ExecSql(db, "insert into CLIENTDOWNPAYMENT (DOWNID, PAYMENTID, OPENTABLEID) values (?, ?, ?)",
          {int(NextGeneratorValue("CLIENTDOWNPAYMENT", db)), PayID, pOTID});
}

// ---- the period and its totals ----

QDate PeriodStart(const QDate& pStDate, int pIndex) {
  // Steps back one statement period per pass: the day before the start just found becomes the end
  // date for the next lookup. Index 0 makes one pass and gives the start of the current period,
  // index 2 makes three; a negative index makes none and returns the statement date itself.
  QDate end = pStDate, start = pStDate;
  for (int i = 0; i <= pIndex; ++i) {
    QDate s, e;
    cashup::GetStatmentDates(end, s, e);
    start = s;
    end = s.addDays(-1);
  }
  return start;
}

// The totals are zeroed before ShowSettleTotals, which derives the boxes from them. The typed
// discount is left alone.
void TClientPaymentModel::ClearTransGrid() {
  Grid.clear();
  ToSettle = DownTotal = Currency();
  PaymentsReceived.clear();
  DiscountGiven.clear();
  ShowSettleTotals();
}

void TClientPaymentModel::AddToTransGrid(int OTID, int TID, const QString& OrNum, const QString& I_Type,
                                         Currency TableTot, const QDateTime& TrDate) {
  // The grid holds text, and SumInvoices reads Type and Total back from it, so the total takes
  // part in the sum as formatted here, with two decimals.
  Grid.push_back({I_Type, QString::number(OTID), TableTot.Format(2), OrNum, ShortDate(TrDate.date()),
                  QString::number(TID)});
}

void TClientPaymentModel::AddAccDays(const QSqlDatabase& db, int Acc_Days, const QDate& StDate) {
  const RAgeRange range = AgePeriod(StDate, Acc_Days);
  FirstDate = range.First;  // invalid: from the beginning
  LastDate = range.Last;
  // Seeded with the numbers already in the grid, so a second call without clearing adds no
  // duplicates. A removed row has an empty number, which counts as 0, so its invoice can be listed
  // again.
  std::set<int> listed;
  for (const RInvoiceGridRow& r : Grid) listed.insert(r.InvNo.toInt());
  // Only the client's own links are walked, and they lead to their sales by key: neither the sales' date
  // and state nor the order may pick an index over the whole table, so the period costs the same in a store
  // of a million sales.
  const QString lower = FirstDate.isValid() ? QStringLiteral(" and S.OPENTABLEDATE + 0 >= ?") : QString();
  // Invoices first, then credit notes.
  for (const auto& [status, comment, type] : {std::tuple{"debit", "closed", "INV"}, std::tuple{"credit", "credit", "CRN"}}) {
    for (const char* table : {"OPENTABLETEMP", "OPENTABEL"}) {
      // The values must follow the order of the question marks. The first day is appended last,
      // and only when the query text has the lower bound.
      QVariantList params{CID, QString(status), QString(comment), LastDate};
      if (FirstDate.isValid()) params << FirstDate;
      QSqlQuery q = ExecSql(db,
                            QStringLiteral("select T.OPENTABLEID, T.TRANSACTIONID, T.ORDERNUMBER, S.TOTAL, "
                                           "S.OPENTABLEDATE from CLIENTTRANS T join %1 S on S.OPENTABLEID = "
                                           "T.OPENTABLEID where T.CLIENTID = ? and T.STATUS = ? and S.COMMENT || '' = ? "
                                           "and S.OPENTABLEDATE + 0 <= ?%2 order by T.OPENTABLEID + 0")
                                .arg(QLatin1String(table), lower),
                            params);
      while (q.next()) {
        const int otid = q.value(0).toInt();
        // A sale found in both tables is listed once, with the values from OPENTABLETEMP, which is
        // read first.
        if (!listed.insert(otid).second) continue;
        AddToTransGrid(otid, q.value(1).toInt(), q.value(2).toString(), QString(type),
                       Currency::FromVariant(q.value(3)), QDateTime(q.value(4).toDate(), QTime(0, 0)));
      }
    }
  }
  // The discount counts as settled along with the money: with 80 paid and 5 discount, DownTotal
  // and the payments box show 85 and the discount box shows 5. ToSettle is not touched here;
  // SumInvoices and ShowSettleTotals have to follow.
  Currency disc;
  const Currency paid = Get_DownTotal(db, disc, CID, FirstDate, LastDate);
  DownTotal = paid + disc;
  PaymentsReceived = DownTotal.Format(2);
  DiscountGiven = disc.Format(2);
}

// Credit notes lower the sum whatever sign they are stored with: an invoice of 100 and a credit
// note of 20 or -20 both give 80. Removed rows have an empty total and are skipped, and a total
// that cannot be read counts as zero.
void TClientPaymentModel::SumInvoices() {
  Currency sum;
  for (const RInvoiceGridRow& r : Grid) {
    if (r.Total.trimmed().isEmpty()) continue;
    const Currency total = Currency::Parse(r.Total.trimmed()).value_or(Currency());
    if (r.Type == QLatin1String("INV")) sum += total;
    else if (r.Type == QLatin1String("CRN")) sum -= total < Currency() ? -total : total;
  }
  ToSettle = sum.Rounded(2);
}

// SettleT is the size of the difference without its sign: 100 invoiced and 130 paid gives 30, just
// as 130 invoiced and 100 paid does. If the discount text is not an amount, the figure after
// discount equals SettleT.
void TClientPaymentModel::ShowSettleTotals() {
  InvTotal = ToSettle.Format(2);
  const Currency open = ToSettle - DownTotal;
  SettleT = open < Currency() ? -open : open;
  ToSettleBox = SettleT.Format(2);
  const std::optional<Currency> d = Money(Discount);
  ToSettleAfter = d ? (SettleT - *d).Format(2) : SettleT.Format(2);
}

void TClientPaymentModel::PeriodBoxChange() {
  // With no period chosen (-1), DownDate keeps its value.
  if (PeriodIndex >= 0) DownDate = PeriodStart(StatementDate, PeriodIndex);
}

// Percentage to amount. Empty text changes nothing, so the user can clear the box while typing.
// With nothing to settle the discount becomes 0 before the text is even read.
std::optional<QString> TClientPaymentModel::DiscNEditChange(double pTaxRate) {
  if (DiscP.trimmed().isEmpty()) return std::nullopt;
  if (SettleT.IsZero()) {
    Discount = QStringLiteral("0");
    ToSettleAfter = SettleT.Format(2);
    return std::nullopt;
  }
  const std::optional<double> p = Real(DiscP);
  if (!p) return QStringLiteral("Only enter real values for Disc %!");
  // Kept to four decimals, so 12.34567 becomes 12.3457. A value outside 0 to 100 leaves both
  // results as they were and gives no message.
  const double percent = std::round(*p * 10000) / 10000;
  if (percent < 0 || percent > 100) return std::nullopt;
  // The helper is handed the complement, 90 for a typed 10, and its result is taken as the
  // discount that comes off SettleT.
  const Currency disc =
      Currency::FromDouble(money::DiscountedInclVat(SettleT.ToDouble(), 100 - percent, 1, pTaxRate)).Rounded(2);
  Discount = disc.Format(2);
  ToSettleAfter = (SettleT - disc).Format(2);
  return std::nullopt;
}

// Amount to percentage, the reverse of DiscNEditChange: 25 on 200 gives "12.500" and leaves 175 to
// settle. The early return for a zero SettleT also keeps the division below from dividing by zero.
std::optional<QString> TClientPaymentModel::DiscPEditChange() {
  if (Discount.trimmed().isEmpty()) return std::nullopt;
  const auto zero = [this] {
    DiscP = QStringLiteral("0.000");
    ToSettleAfter = SettleT.Format(2);
  };
  if (SettleT.IsZero()) {
    zero();
    return std::nullopt;
  }
  const std::optional<Currency> d = Money(Discount);
  if (!d) return QStringLiteral("Only enter currency values for Discount!");
  if (d->IsZero()) {
    zero();
    return std::nullopt;
  }
  DiscP = QString::number(d->ToDouble() / SettleT.ToDouble() * 100, 'f', 3);
  ToSettleAfter = (SettleT - *d).Format(2);
  return std::nullopt;
}

// The row is emptied instead of erased, so the rows after it keep their positions. Invoice 412
// leaves "412 REMOVED" in the order column; the empty Type makes a second deletion do nothing.
void TClientPaymentModel::DeleteGridRow(int row) {
  if (row < 0 || row >= int(Grid.size()) || Grid[size_t(row)].Type.isEmpty()) return;
  RInvoiceGridRow& r = Grid[size_t(row)];
  r = {QString(), QString(), QString(), r.InvNo + " REMOVED", QString(), QString()};
  SumInvoices();
  ShowSettleTotals();
}

// ---- the checks ----

TClientPaymentModel::RCheck TClientPaymentModel::CheckPayment(const QSqlDatabase& db, int pUserID) const {
  // The result starts as Stop, so a plain return of c ends the payment without a message. That
  // happens for an empty discount field and for a zero or negative amount; refuse is used where
  // the user should be told why.
  RCheck c;
  const auto refuse = [&c](const QString& text) {
    c.Result = RCheck::Refused;
    c.Message = text;
    return c;
  };
  const std::optional<int> drawer = Integer(CashDrawer);
  if (Method.trimmed().toUpper() == QLatin1String("CASH") && !drawer)
    return refuse(QStringLiteral("Cash drawer number must be an integer 1 - 10"));
  QSqlQuery acc = ExecSql(db, "select first 1 ACCOUNTBALANCE from CLIENTACCOUNTS where CLIENTID = ? order by ACCOUNTID",
                          {CID});
  if (!acc.next()) return refuse(QStringLiteral("Account Details for client could not be found!"));
  // This balance only serves the early refusal below. It can change before the posting, so
  // PostClientPayment tests it again in its update.
  const Currency balance = Currency::FromVariant(acc.value(0));
  QSqlQuery user = ExecSql(db, "select USERID from USERS where USERID = ?", {pUserID});
  if (!user.next()) return refuse(QStringLiteral("Password not valid!"));
  if (DiscP.trimmed().isEmpty() || Discount.trimmed().isEmpty()) return c;
  const std::optional<double> discP = Real(DiscP);
  const std::optional<Currency> discount = Money(Discount);
  if (!discP || !discount) return refuse(QStringLiteral("Enter real values for discount!"));
  if (Amount.trimmed().isEmpty() || Method.trimmed().isEmpty() || MethodID == 0 || Reference.trimmed().isEmpty())
    return refuse(QStringLiteral("All fields need to be completed"));
  const std::optional<Currency> amount = Money(Amount);
  if (!amount) return refuse(QStringLiteral("Please only enter currency values for payment"));
  if (amount->IsZero()) return c;
  if (PeriodIndex < 0) return refuse(QStringLiteral("Please enter the payment period"));
  const QString name = Company.isEmpty() ? Contact : Company;
  const bool debit = PaymentType == QLatin1String("debit");
  QString question = debit ? "Receive " + Method + " payment " + amount->FormatCurrency() + " from " + name + "?"
                           : "Make " + Method + " payment " + amount->FormatCurrency() + " to " + name + "?";
  QString description = Method + (debit ? " Payment From: " : " Payment To: ") + name;
  if (*amount < Currency()) return c;
  if (MethodID == kFromAccountBalance) {
    // A balance of 50 refuses a payment of 80; a payment of exactly 50 passes.
    if (balance.IsZero() || balance < *amount)
      return refuse(QStringLiteral("There is not enough money in the account balance"));
    question = "Receive " + Method + " payment " + amount->FormatCurrency() + " from " + name + " Acc Balance?";
    description = Method + " Payment From: " + name + " Acc Balance";
  }
  // Money that moves through the cash book needs a drawer number that is a number.
  if (!drawer && MethodID != kFromAccountBalance)
    return refuse(QString("'%1' is not a valid integer value").arg(CashDrawer));
  c.Result = RCheck::Go;
  c.Question = question;
  c.DefaultDescription = description;
  // ExpenseCatID, StoreCompany and TaxRate keep their defaults here; the caller has to set them
  // before posting.
  RClientPaymentPosting& p = c.Posting;
  p.CID = CID;
  p.UserID = pUserID;
  p.MethodID = MethodID;
  p.Method = Method;
  p.Amount = *amount;
  p.SettleT = SettleT;
  p.Disc = Currency::FromDouble(*discP);
  p.Discount = *discount;
  p.DateReceived = DateReceived;
  p.DownDate = DownDate;
  p.Reference = Reference;
  p.Description = description;
  p.Direction = PaymentType;
  p.FromCashDrawer = FromCashDrawer;
  p.TenderPayment = fTenderPayment;
  p.UpdateBank = fUpdateBank;
  // The fallback to 0 is reached only by a payment from the balance, since other methods were
  // refused above without a drawer number.
  p.Drawer = drawer.value_or(0);
  p.OTID = gOTID;
  p.Company = Company;
  p.Contact = Contact;
  return c;
}

}  // namespace clients
