// Payment rows of a sale at completion.
#include "pos/tender/PaymentRows.h"

#include <QtSql/QSqlQuery>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "pos/core/MainUnit.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/sales/KeyboardU.h"
#include "pos/tender/TenderButtons.h"
#include "pos/tender/TenderModel.h"
#include "pos/tender/TenderServices.h"
#include "shared/ConnectionMemory.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

using platform::Currency;

namespace tender {

// Turns the amount fields of the tender form into payment rows and writes them to PAYMENTTEMP.
// PlanPayments reads the fields, asks any question and returns a plan without touching the payment
// rows; WritePayments then carries the plan out, so an amount that cannot be read throws before
// stored rows are deleted. The plan holds row order, the delete and the card correction, while the
// references and the sale's id are taken from the model at writing time. SavePayment writes a
// single row through the same path as the plan.
std::function<void(TTenderModel&, Currency)> ChangeInCurrency = ShowChangeCurrencies;

namespace {

// Needs dmDBConnection to exist; it is dereferenced on each call and no handle is kept here.
QSqlDatabase Db() { return dmDBConnection->QueltoDBConnection.Db(); }

Currency Amount(const QString& text, QChar decimal) {
  const std::optional<Currency> a = ReadAmount(text, decimal);
  if (!a) throw platform::Exception(QStringLiteral("error updating payment: \"") + text + QStringLiteral("\" is no amount"));
  return *a;
}

// The tip asked on the key pad: a number from 0 to the change, confirmed with OK.
Currency AskTip(TTenderModel& m) {
  // Starts as a default amount, which is what the caller gets when the first pad is closed without
  // OK.
  Currency tip;
  bool rejected = false;
  for (;;) {
    TfrmKeyboard pad(&m.Cash);
    pad.setWindowTitle(QStringLiteral("TIP"));
    pad.gSetValue = m.TableChange.Format(2);
    if (pad.ShowModal() != platform::mrOk) {
      // Once an entry has been rejected, closing the pad no longer leaves the loop; only an
      // accepted amount does. Entering 0 is accepted and means no tip.
      if (rejected) continue;
      return tip;
    }
    const std::optional<Currency> typed = ReadAmount(pad.Edit1->text().trimmed(), m.lDesimal);
    if (!typed) {
      rejected = true;
      platform::ShowMessage(QStringLiteral("Tip amount not valid"));
      continue;
    }
    // Both limits are inclusive: with a change of 20.00, the entries 0 and 20.00 pass, while 20.01
    // and -1 are refused with the same message.
    if (*typed > m.TableChange || *typed < Currency()) {
      rejected = true;
      platform::ShowMessage(QStringLiteral("Tip amount is to big"));
      continue;
    }
    return *typed;
  }
}

}  // namespace

// With ',' as separator the points are grouping marks and must go before the comma becomes a
// point: "1.234,50" turns into "1234,50" and then "1234.50". With '.' as separator the trimmed
// text goes to the parser unchanged.
std::optional<Currency> ReadAmount(const QString& text, QChar decimal) {
  QString t = text.trimmed();
  if (decimal != QLatin1Char('.')) {
    t.remove(QLatin1Char('.'));
    t.replace(decimal, QLatin1Char('.'));
  }
  return Currency::Parse(t);
}

RPaymentPlan PlanPayments(TTenderModel& m) {
  RPaymentPlan plan;
  // The label on the form wins; the Display copy serves when there is no such widget.
  const QString total = m.Cash.ToTalEdit ? m.Cash.ToTalEdit->text() : m.Cash.Display.ToTalEdit;
  const std::optional<Currency> saleTotal = ReadAmount(total, m.lDesimal);
  // A total that cannot be read is not treated as zero, so the fields then keep their texts.
  if (saleTotal && saleTotal->IsZero()) {
    for (RTenderField& f : m.Fields) f.Text.clear();
    // Has to be set here, because the emptied fields make the test below find nothing and it would
    // leave the stored rows in place.
    plan.DeleteFirst = true;
  }
  const TTender testOrder[] = {tCash, tCard, tSnapScan, tZapper, tRoomCharge, tUser, tBank, tCheque, tVoucher, tAccount};
  bool any = false;
  // A field counts as used when it holds any text, even "0". If all are blank, Cash is set to "0"
  // below, so the plan still gets a Cash row.
  for (TTender t : testOrder) any = any || !m.Fields[t].Text.trimmed().isEmpty();
  if (any) plan.DeleteFirst = true;
  else m.Fields[tCash].Text = QStringLiteral("0");

  const auto has = [&m](TTender t) { return !m.Fields[t].Text.trimmed().isEmpty(); };
  const QChar d = m.lDesimal;
  struct RSource {
    TTender t;
    QString name;
  };
  const RSource sources[] = {{tCard, QStringLiteral("Credit Card")},   {tSnapScan, QStringLiteral("SnapScan")},
                             {tZapper, QStringLiteral("Zapper")},      {tRoomCharge, QStringLiteral("Room Charge")},
                             {tUser, m.UserTenderName},                {tBank, QStringLiteral("Bank Transfer")},
                             {tCheque, QStringLiteral("Cheque")},      {tVoucher, QStringLiteral("Voucher")}};
  // These types enter with the full amount typed; change is taken off Account or Cash only.
  for (const RSource& s : sources)
    if (has(s.t)) plan.Rows.append({s.name, Amount(m.Fields[s.t].Text, d), Currency()});
  if (has(tAccount)) {
    Currency account = Amount(m.Fields[tAccount].Text, d);
    // Change comes off the account only when no cash was given: account 100.00 with change 10.00
    // is stored as 90.00. With cash present the cash row carries it, so it is not deducted twice.
    // The detour through Format(2) limits the total to two decimals.
    if (!has(tCash)) account = Currency::FromString((account - m.TableChange).Format(2));
    plan.Rows.append({QStringLiteral("Account"), account, Currency()});
  }
  if (has(tCash)) {
    // Cash is read last and before the tip question, so a bad amount in any used field throws
    // before the cashier is asked.
    const Currency cash = Amount(m.Fields[tCash].Text, d);
    Currency tip;
    // The tip question takes precedence: when it applies, the foreign-currency change below is not
    // offered.
    const bool tipPrompt = MainForm && MainForm->TipPrompt() && m.TableChange > Currency();
    if (tipPrompt) {
      tip = AskTip(m);
    } else if ((m.TableChange + m.gMC_Round / Currency(100)) > Currency() && MainForm && MainForm->MTCChange()) {
      // The rounding allowance lets a change of zero reach this point: gMC_Round 5 adds 0.05,
      // which is above zero. An empty ChangeInCurrency leads to the service message instead of a
      // call.
      if (ChangeInCurrency) ChangeInCurrency(m, m.TableChange);
      else ServiceNotAvailable(QStringLiteral("Change in foreign currency"));
    }
    // Stores what stays in the till for the sale: 200.00 tendered with 50.00 change gives 150.00.
    // The tip is kept beside the total and not subtracted from it.
    plan.Rows.append({QStringLiteral("Cash"), Currency::FromString((cash - m.TableChange).Format(2)), tip});
  }
  plan.CorrectCard = MainForm && MainForm->fInnerTActie && !m.gMultiTender;
  // The tender list names the rows written, each once.
  m.TenderList.clear();
  for (const RPaymentRow& r : plan.Rows)
    if (!m.TenderList.split(QLatin1Char(' ')).contains(r.WayOfPayment))
      m.TenderList = (m.TenderList + QLatin1Char(' ') + r.WayOfPayment).trimmed();
  return plan;
}

namespace {

// The payment row of wayOfPayment: updated when the sale has one, else inserted. knownNew: the sale has
// none (its rows were just deleted and this way not written since), so no look-up is needed.
QString WritePaymentRow(TTenderModel& m, Currency amount, const QString& wayOfPayment, Currency tip, bool knownNew);

// A way of payment as the store compares it: its first 40 characters, trailing blanks not counting.
QString StoredWay(const QString& wayOfPayment) {
  // Cutting comes before the blanks are dropped, since the cut itself can leave a blank at the
  // end. Names that differ only after the 40th character count as the same way.
  QString way = wayOfPayment.left(40);
  while (way.endsWith(QLatin1Char(' '))) way.chop(1);
  return way;
}

}  // namespace

void WritePayments(TTenderModel& m, const RPaymentPlan& plan) {
  if (plan.DeleteFirst) DeletePayments(m.Cash.opentable_ID_Var);
  // Tracks the ways written in this run. After a delete, the first row of a way can be inserted
  // without a look-up, but a repeat must look. If the user tender is named "Voucher", the second
  // Voucher row finds the first and updates it instead of adding another.
  QStringList written;
  for (const RPaymentRow& r : plan.Rows) {
    const QString way = StoredWay(r.WayOfPayment);
    WritePaymentRow(m, r.Total, r.WayOfPayment, r.Tip, plan.DeleteFirst && !written.contains(way));
    written << way;
  }
  // Runs after the rows are written because the correction counts the rows stored for the sale.
  if (plan.CorrectCard) CorrectCardTender(QStringLiteral("Credit Card"), m.Cash.opentable_ID_Var);
}

QString SavePayment(TTenderModel& m, Currency amount, const QString& wayOfPayment, Currency tip) {
  return WritePaymentRow(m, amount, wayOfPayment, tip, false);
}

namespace {

QString WritePaymentRow(TTenderModel& m, Currency amount, const QString& wayOfPayment, Currency tip, bool knownNew) {
  const int otid = m.Cash.opentable_ID_Var;
  const bool surcharge = wayOfPayment == QLatin1String("Surcharge");
  // A surcharge of 12.50 is stored with total 0 and tip 12.50, and the tip argument is ignored.
  // The returned text still shows 12.50.
  const Currency total = surcharge ? Currency() : amount;
  const Currency storedTip = surcharge ? amount : tip;
  // Upper case comes before the cut because it can lengthen a text ("ß" becomes "SS"); the other
  // order could exceed 60 characters.
  const QString reference = m.fPaymentReference.toUpper().left(60);
  const QString tid = m.fRef_TID.trimmed().left(25);
  const QString bank = m.fRef_BankName.trimmed().left(40);
  const QString section = m.fRef_Section.trimmed().left(40);
  const QString way = wayOfPayment.left(40);
  QVariant found;
  if (!knownNew) {
    QSqlQuery q = ExecSql(Db(), "select first 1 PAYMENTID from PAYMENTTEMP where WAYOFPAYMENT = ? and OPENTABLEID = ?",
                          {way, otid});
    // Stays invalid when the sale has no such row, which selects one of the inserts below.
    if (q.next()) found = q.value(0);
  }
  if (found.isValid()) {
    ExecSql(Db(), "update PAYMENTTEMP set TOTAL = ?, WAYOFPAYMENT = ?, REFERENCE = ?, TID = ?, BANK = ?, SECTION = ?, "
                  "TIP = ? where PAYMENTID = ?",
            {total.ToVariant(), way, reference, tid, bank, section, storedTip.ToVariant(), found});
  } else if (!dmDBConnection->fClient_Terminal) {
    // The key from the table's generator in the insert itself: one statement, not two.
    ExecSql(Db(),
            "insert into PAYMENTTEMP (PAYMENTID, OPENTABLEID, TOTAL, WAYOFPAYMENT, REFERENCE, TID, BANK, SECTION, TIP) "
            "values (next value for " + DataSetGeneratorName(QStringLiteral("PAYMENTTEMP"), Db()) +
                ", ?, ?, ?, ?, ?, ?, ?, ?)",
            {otid, total.ToVariant(), way, reference, tid, bank, section, storedTip.ToVariant()});
  } else {
    // A client terminal takes the keys of the shared sale tables from the server.
    const qint64 key = TSaleLifecycle::NextKey(QStringLiteral("PAYMENTTEMP"));
    ExecSql(Db(), "insert into PAYMENTTEMP (PAYMENTID, OPENTABLEID, TOTAL, WAYOFPAYMENT, REFERENCE, TID, BANK, SECTION, "
                  "TIP) values (?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {key, otid, total.ToVariant(), way, reference, tid, bank, section, storedTip.ToVariant()});
  }
  return m.Symbol() + amount.Format(2);
}

}  // namespace

void DeletePayments(int openTableId) {
  ExecSql(Db(), "delete from PAYMENTTEMP where OPENTABLEID = ?", {openTableId});
}

bool CorrectCardTender(const QString& wayOfPayment, int openTableId) {
  if (!ExecSql(Db(), " select IRE_RESPONSECODE From INT_RECEIPT  where IRE_OPENTABLEID = :IRE_OPENTABLEID and "
                     "IRE_RESPONSECODE = '00' ",
               {openTableId})
           .next())
    return false;
  QSqlQuery rows = ExecSql(Db(), "select PAYMENTID, WAYOFPAYMENT From PAYMENTTEMP where OPENTABLEID = :OPENTABLEID ",
                           {openTableId});
  // The rows are collected first so that they can be counted before anything is updated.
  QList<std::pair<QVariant, QString>> found;
  while (rows.next()) found.append({rows.value(0), rows.value(1).toString()});
  // With several rows it cannot be told which one the receipt belongs to, so nothing changes; the
  // same holds for no row or one already of this way.
  if (found.size() != 1 || found[0].second == wayOfPayment) return false;
  const QString note = (QStringLiteral("Set ") + found[0].second + QStringLiteral(" to ") + wayOfPayment).left(150).trimmed();
  ExecSql(Db(), "update PAYMENTTEMP set WAYOFPAYMENT = ? where PAYMENTID = ?", {wayOfPayment.left(40), found[0].first});
  // A single Cash row corrected to Credit Card leaves the note "Set Cash to Credit Card" on each
  // approved receipt of the sale.
  ExecSql(Db(), " update INT_RECEIPT set IRE_CORRECTED = :IRE_CORRECTED  where IRE_OPENTABLEID = :IRE_OPENTABLEID  and "
                "IRE_RESPONSECODE = '00' ",
          {note, openTableId});
  return true;
}

}  // namespace tender
