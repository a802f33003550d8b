/*
 * Closes a drawer's shift inside the caller's transaction and supplies what an unattended close
 * needs. CloseShift drives the work: it corrects the stored sale taxes, computes the figures from
 * them, overlays the money count, inserts the shift row, and then uses the new row's number for
 * the count and the stored totals. Its steps share one figures record, so each relies on those
 * before it. A failure leaves as an exception after earlier writes may have been made, so the
 * caller has to roll back. Separately, TUnattendedScope swaps in dialogs that answer without
 * waiting for a person.
 */
#include "pos/cashup/ShiftClose.h"

#include <QtCore/QLocale>
#include <QtSql/QSqlQuery>
#include <cmath>
#include <map>

#include "platform/Clock.h"
#include "platform/Form.h"
#include "pos/core/MoneyHelpers.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace cashup {

using platform::Currency;

namespace {

// Firebird's words for a second row under a unique key; with a waiting transaction it comes once the other
// till has committed its row.
bool IsDuplicateKey(const EDatabaseError& e) {
  // The cause is recognised by message text alone, so renaming the index or changing the wording
  // of the error would turn a lost race into an ordinary database error.
  const QString m = e.Message();
  return m.contains("duplicate value", Qt::CaseInsensitive) || m.contains("UNIQUE KEY", Qt::CaseInsensitive) ||
         m.contains("I_FLOATINTILL_SHIFT", Qt::CaseInsensitive);
}

}  // namespace

int RecordClosedShift(const QSqlDatabase& db, const RShiftRow& row, int pExpectedNewest) {
  // A negative expected number counts as 0. The two checks catch a close that has already been
  // stored; the insert below catches one that lands after them.
  if (NewestShiftNumber(db, row.CregNameID) != std::max(pExpectedNewest, 0)) throw EShiftClosedAlready();
  // The new shift must start exactly where the last one ended, or sales would fall between two
  // shifts or into both. A drawer without an earlier shift passes.
  if (const auto last = LastShift(db, row.CregNameID); last && last->EndShift.isValid() && last->EndShift != row.StartShift)
    throw EShiftClosedAlready();
  try {
    return InsertShiftRow(db, row);
  } catch (const EDatabaseError& e) {
    // Only the duplicate key means that another till was first; other database errors go on
    // unchanged.
    if (IsDuplicateKey(e)) throw EShiftClosedAlready();
    throw;
  }
}

bool CompletedStockTakeOn(const QSqlDatabase& db, const QDate& pDay) {
  QSqlQuery q = ExecSql(db,
                        "select first 1 1 from STOCKTAKES where DATE_STOCKTAKE = ? and PROCESS_STATUS = 'Complete' "
                        "and STOCKTAKE_TYPE = 'qtyStockTake'",
                        {pDay});
  return q.next();
}

std::optional<RFutureSale> SaleAfter(const QSqlDatabase& db, const QDateTime& pEnd) {
  QSqlQuery q = ExecSql(db,
                        "select first 1 OPENTABLEID, INVDATESTAMP from OPENTABLETEMP where TOTAL <> 0 "
                        "and INVDATESTAMP is not null order by INVDATESTAMP desc");
  if (!q.next()) return std::nullopt;
  const QDateTime stamp = q.value(1).toDateTime();
  // Only the newest stamp is looked at, which is enough: if it is not after pEnd, no other sale in
  // the query is. A sale exactly at pEnd belongs to the period.
  if (stamp <= pEnd) return std::nullopt;
  return RFutureSale{q.value(0).toInt(), stamp};
}

namespace {

// A step's failure names the step; a database error stays one, so a lost link or another till's conflict
// is still seen as such by the write unit.
template <typename F>
auto Step(const char* pWhat, F&& pWork) -> decltype(pWork()) {
  // The handlers run from the specific to the general. EShiftClosedAlready is itself a
  // platform::Exception, so without its own handler first it would be rewrapped and callers could
  // no longer tell it apart.
  try {
    return pWork();
  } catch (const EShiftClosedAlready&) {
    throw;
  } catch (const EDatabaseError& e) {
    throw EDatabaseError(QString(pWhat) + ": " + e.Message());
  } catch (const platform::Exception& e) {
    throw platform::Exception(QString(pWhat) + ": " + e.Message());
  } catch (const std::exception& e) {
    throw platform::Exception(QString(pWhat) + ": " + QString::fromUtf8(e.what()));
  }
}

struct RStoredSale {
  bool Permanent = false;
  int OpenTableID = 0;
  Currency Total, Discounted, Vat, Tax1, Tax2;
  TOpenSale Sale;
};

}  // namespace

int RecountSaleTaxes(const QSqlDatabase& db, int pDrawer, const QDateTime& pStart, const QDateTime& pEnd,
                     const RSaleSettings& pRates, bool pVatRegistered) {
  const QString where = "o.CREGNAMEID = ? and o.COMMENT in ('closed', 'credit') and o.INVDATESTAMP >= ? and "
                        "o.INVDATESTAMP <= ?";
  const QVariantList params{pDrawer, pStart, pEnd, pDrawer, pStart, pEnd};
  // The key holds the table as well as the number, so the same OPENTABLEID in both tables stays
  // two separate sales.
  std::map<std::pair<bool, int>, RStoredSale> sales;
  {
    const QString part = "select %1, o.OPENTABLEID, o.TOTAL, o.DISCOUNTED, o.TABLEVAT, o.TAX1, o.SERVICECHARGE "
                         "from %2 o where " + where;
    QSqlQuery q = ExecSql(db, part.arg("1", "OPENTABEL") + " union all " + part.arg("0", "OPENTABLETEMP"), params);
    while (q.next()) {
      RStoredSale& s = sales[{q.value(0).toInt() == 1, q.value(1).toInt()}];
      s.Permanent = q.value(0).toInt() == 1;
      s.OpenTableID = q.value(1).toInt();
      s.Total = Currency::FromVariant(q.value(2));
      s.Discounted = Currency::FromVariant(q.value(3));
      s.Vat = Currency::FromVariant(q.value(4));
      s.Tax1 = Currency::FromVariant(q.value(5));
      s.Tax2 = Currency::FromVariant(q.value(6));
    }
  }
  if (sales.empty()) return 0;
  {
    // The lines as the sale held them: what its totals and taxes were worked out from.
    const QString part = "select %1, o.OPENTABLEID, l.QUANTITY, l.WEIGHT, s.UNIT, s.RETAILPRICE, s.DISC, s.DISCOUNT, "
                         "s.VATINC, s.INVDESCRIPTION, s.PRODUCTNAME from %2 o join %3 l on l.OPENTABLEID = "
                         "o.OPENTABLEID + 0 join %4 s on s.PRODUCTSSOLDID = l.PRODUCTSSOLDID where " + where;
    QSqlQuery q = ExecSql(db,
                          part.arg("1", "OPENTABEL", "SOLDLINKS", "PRODUCTSSOLD") + " union all " +
                              part.arg("0", "OPENTABLETEMP", "SOLDLINKSTEMP", "PRODUCTSSOLDTEMP"),
                          params);
    while (q.next()) {
      const auto it = sales.find({q.value(0).toInt() == 1, q.value(1).toInt()});
      // A line whose sale was not in the first read has no stored taxes to compare with, so it is
      // left out.
      if (it == sales.end()) continue;
      RProductDetails l;
      // A fractional count (a line booked from a cloud document) is summed as one line of that amount, as
      // the sale summed it; rounding it to a whole count would rewrite the sale's VAT.
      const double quantity = q.value(2).toDouble();
      const bool fractional = quantity != std::trunc(quantity);
      // A fractional quantity becomes a count of one, and its amount moves into P_WTotalArray
      // below: 2.5 pieces go in as one line priced for 2.5.
      l.Q_Array = fractional ? (quantity < 0 ? -1 : 1) : int(quantity);
      l.P_WeightArray = q.value(3).toDouble();
      l.U_Array = q.value(4).toString();
      l.P_RealRetail = Currency::FromVariant(q.value(5)).ToDouble();
      l.P_Discount = q.value(6).toDouble();
      l.P_DiscArray = q.value(7).toString();
      l.P_SoldWith_VAT_Array = q.value(8).toString();
      l.P_DescArray = q.value(9).toString();
      l.P_NameArray = q.value(10).toString();
      l.P_SPKGArray = QStringLiteral("no");
      l.P_WTotalArray = l.P_RealRetail;
      // A weighed line carries its weight and a unit of its own (kg, g ...); a counted line is stored with
      // no weight, whatever its unit is called ("unit", "UNIT", none).
      const QString unit = l.U_Array.trimmed();
      if (l.P_WeightArray != 0 && !unit.isEmpty() && unit.compare(kUnitCount, Qt::CaseInsensitive) != 0 &&
          unit.compare(kUnitOther, Qt::CaseInsensitive) != 0) {
        l.P_SPKGArray = QStringLiteral("yes");
        l.P_WTotalArray = money::MeasuredTotal(l.P_RealRetail, l.P_WeightArray);
      }
      // This comes after the weight step and builds on its result, so a line that has both a
      // weight and a fractional quantity is measured by both.
      if (fractional) {
        l.P_SPKGArray = QStringLiteral("yes");
        l.P_WTotalArray = money::MeasuredTotal(l.P_WTotalArray, quantity);
      }
      it->second.Sale.ProductsSold << l;
    }
  }
  int changed = 0;
  for (auto& [key, s] : sales) {
    // A sale without lines keeps its taxes: there is nothing to work them out from.
    if (s.Sale.ProductsSold.isEmpty()) continue;
    // Rates, VAT registration and discount have to be in place before AddAllToList; the taxes are
    // read from the sale only after it.
    s.Sale.Settings = pRates;
    s.Sale.VATReg = pVatRegistered ? QStringLiteral("yes") : QStringLiteral("no");
    s.Sale.DiscountTotal = s.Discounted;
    s.Sale.AddAllToList();
    Currency vat = s.Sale.Table_Vat, tax1 = s.Sale.Table_Tax1, tax2 = s.Sale.Table_Tax2;
    // A credit note stored with a negative total carries its taxes negative too.
    if (s.Total < Currency() && s.Sale.TheTotalSales > Currency()) {
      vat = -vat;
      tax1 = -tax1;
      tax2 = -tax2;
    }
    vat = vat.Rounded(4);
    tax1 = tax1.Rounded(4);
    tax2 = tax2.Rounded(4);
    // Both sides are rounded alike, so a difference beyond the fourth decimal causes no write and
    // a sale that already agrees is not counted as changed.
    if (vat == s.Vat.Rounded(4) && tax1 == s.Tax1.Rounded(4) && tax2 == s.Tax2.Rounded(4)) continue;
    // SERVICECHARGE holds the second further tax, the same column that was read into Tax2 above.
    ExecSql(db,
            QString("update %1 set TABLEVAT = ?, TAX1 = ?, SERVICECHARGE = ? where OPENTABLEID = ?")
                .arg(s.Permanent ? "OPENTABEL" : "OPENTABLETEMP"),
            {vat.ToVariant(), tax1.ToVariant(), tax2.ToVariant(), s.OpenTableID});
    ++changed;
  }
  return changed;
}

int OpenShiftCount(const QSqlDatabase& db, int pDrawer, int pKnown) {
  // Only a cash-up count holds the shift's counted cash; drops and added cash are counts of their own.
  const char* open = "CHD_CREGID = ? and coalesce(CHD_FLOATID, -1) = -1 and CHD_STATUS = 'pending' and "
                     "CHD_TYPE = 'cashup'";
  // The known count is tested again because it may have been tied to a shift or changed status
  // since the caller learned of it. It then gives way to the newest open count.
  if (pKnown > 0 && ExecSql(db, QString("select 1 from CASHDROP where CHD_ID = ? and ") + open, {pKnown, pDrawer}).next())
    return pKnown;
  QSqlQuery q = ExecSql(db, QString("select first 1 CHD_ID from CASHDROP where ") + open +
                                " order by CHD_DATECREATED desc, CHD_ID desc",
                        {pDrawer});
  return q.next() ? q.value(0).toInt() : -1;
}

// ExpectedCash must be filled in already. With 1000 expected and a variance of -20, the counted
// cash is 980 and the balance Short; a variance of 0 gives Balanced.
void ApplyCount(const RCashDrop& pCount, RCashupFigures& f) {
  f.OverShort = Shown(pCount.CHD_VARIANCE);
  f.CountedCash = Shown(f.ExpectedCash) + f.OverShort;
  if (f.OverShort.IsZero()) f.Balance = TCashBalance::Balanced;
  else f.Balance = f.OverShort < Currency() ? TCashBalance::Short : TCashBalance::Over;
}

RShiftCloseResult CloseShift(const QSqlDatabase& db, const RShiftCloseRequest& r) {
  RShiftCloseResult out;
  out.UserID = r.UserID != 0 ? r.UserID : Step("The user of the close", [&] { return SystemUserID(db); });

  // The taxes first, so that the totals stored below are those of the corrected sales.
  out.SalesRecounted = Step("The VAT of the shift's sales", [&] {
    return RecountSaleTaxes(db, r.Drawer, r.StartShift, r.EndShift, r.Rates, r.VatRegistered);
  });

  RCashupFigures& f = out.Figures;
  Step("The shift's totals", [&] {
    RCashupSelection sel;
    sel.StartDate = r.StartShift;
    sel.EndDate = r.EndShift;
    sel.Time_Flag = true;
    sel.Drawer = r.Drawer;
    sel.DrawerName = r.DrawerName.isEmpty() ? QString::number(r.Drawer) : r.DrawerName;
    TCashupTotals totals(db, r.Settings);
    totals.updateTotals(sel, f);
  });

  out.MoneyCountID = Step("The money count", [&] {
    // Without an open count the id is -1 and the figures stay as updateTotals left them.
    const int id = OpenShiftCount(db, r.Drawer, r.MoneyCountID);
    if (id > 0) ApplyCount(LoadMoneyDrop(db, id), f);
    return id;
  });

  RShiftRow& row = out.Row;
  row.FloatForShift = r.FloatForShift;
  row.CregNameID = r.Drawer;
  row.ShiftDate = row.ShiftTime = row.StartShift = r.StartShift;
  row.EndShift = r.EndShift;
  row.UserID = out.UserID;
  // These amounts are taken after the count was applied, so the row carries the counted cash and
  // its difference.
  row.ActualAmount = Shown(f.CountedCash);
  row.Amount = Shown(f.ExpectedCash);
  row.Difference = Shown(f.OverShort);
  row.Location = r.Location;
  row.CashedOff = false;
  row.CashedOffDate = ZeroDate();
  // Refused when another till closed the shift meanwhile.
  out.FloatID = Step("The shift row", [&] { return RecordClosedShift(db, row, r.ExpectedNewest); });
  row.FLOATID = out.FloatID;

  Step("The money count", [&] {
    SaveCashDrop_Float(db, out.MoneyCountID, out.FloatID, r.Drawer, "counted", r.CountFloat);
  });

  RCashBookFigures& book = out.CashBook;
  // The cash book gets the counted cash, not the expected: 980 in the example of a drawer that is
  // 20 short.
  book.T_Cash = Shown(f.CountedCash).ToDouble();
  book.T_CC = f.CardSales.ToDouble();
  book.T_RCS = 0;
  book.T_CH = f.ChequeSales.ToDouble();
  book.T_Voucher = f.VoucherSales.ToDouble();
  book.T_bank = f.BankTransferSales.ToDouble();
  book.T_SnapScan = f.SnapScanSales.ToDouble();
  book.T_Zapper = f.ZapperSales.ToDouble();
  book.T_RoomCharge = f.RoomChargeSales.ToDouble();
  book.arUserTenders = f.arUserTenders;
  Step("The cash book", [&] {
    const std::vector<RCashBookPosting> postings = CashBookPostings(db, book, r.StartShift, r.EndShift);
    PostToCashBook(db, postings, r.StartShift);
  });

  Step("The cash-up totals", [&] {
    // Saved from the same figures as the shift row, so the two agree on counted cash and
    // difference.
    SaveCashupTotals(db, "Cashoff", r.Location, r.Drawer, out.FloatID, TotalsRowFromFigures(f, r.FloatForShift),
                     r.StartShift, r.StartShift, r.EndShift, platform::Clock::Now(), true);
  });
  return out;
}

int SystemUserID(const QSqlDatabase& db) {
  // Requiring an inactive user without a USERKEY keeps a real member of staff with the same name
  // from being picked. The insert below leaves USERKEY out, so the next call finds that row again.
  QSqlQuery q = ExecSql(db,
                        "select first 1 USERID from USERS where FIRSTNAME = ? and LASTNAME = ? "
                        "and (UACTIVE = false or UACTIVE is null) and USERKEY is null order by USERID",
                        {kSystemUserFirstName, kSystemUserLastName});
  if (q.next()) return q.value(0).toInt();
  const int id = int(NextGeneratorValue("USERS", db));
  ExecSql(db, "insert into USERS (USERID, FIRSTNAME, LASTNAME, UACTIVE) values (?, ?, ?, false)",
          {id, kSystemUserFirstName, kSystemUserLastName});
  return id;
}

// ---- unattended dialogs ----

void TUnattendedDialogs::Log(const QString& text) {
  Shown << text;
  // The log function may be empty; the text is still kept in Shown.
  if (fLog) fLog(text);
}

int TUnattendedDialogs::MessageDlg(const QString& text, platform::MsgType, platform::MsgButtons buttons) {
  Log(text);
  // The order of the tests decides the answer: Yes, No and Cancel together give Yes, while OK and
  // Cancel give OK.
  if (buttons & platform::mbYes) return platform::mrYes;
  if (buttons & platform::mbOK) return platform::mrOk;
  if (buttons & platform::mbClose) return platform::mrClose;
  return platform::mrCancel;
}

void TUnattendedDialogs::ShowMessage(const QString& text) { Log(text); }

// Returning false reports a cancelled input, and the caller's value is left untouched.
bool TUnattendedDialogs::InputQuery(const QString& caption, const QString& prompt, QString&, bool) {
  Log(caption + ": " + prompt);
  return false;
}

QString TUnattendedDialogs::OpenFileName(const QString& caption, const QString&, const QString&) {
  Log(caption);
  return QString();
}

QString TUnattendedDialogs::SaveFileName(const QString& caption, const QString&, const QString&) {
  Log(caption);
  return QString();
}

QString TUnattendedDialogs::SelectDirectory(const QString& caption, const QString&) {
  Log(caption);
  return QString();
}

// The form is never run, only its title is logged, so no close can hang on a window that nobody
// answers.
int TUnattendedDialogs::ShowModal(platform::Form& form) {
  Log(form.windowTitle());
  return platform::mrCancel;
}

TUnattendedScope::TUnattendedScope(std::function<void(const QString&)> pLog)
    : fPrevious(platform::Dialogs::Install(std::make_unique<TUnattendedDialogs>(std::move(pLog)))) {}

// Puts back the dialogs that were installed before. Nested scopes must therefore end in reverse
// order, as local variables do.
TUnattendedScope::~TUnattendedScope() { platform::Dialogs::Install(std::move(fPrevious)); }

// The C locale keeps month names English on every till: the fifth of March at 14:07:09 gives a
// stamp that begins with 05Mar and ends with _140709.
QString FileStamp(const QDateTime& pAt) { return QLocale::c().toString(pAt, "ddMMMyyyy_HHmmss"); }

QString CheckRecalcPeriod(const QDateTime& pStart, const QDateTime& pEnd) {
  if (!pStart.isValid() || !pEnd.isValid()) return QStringLiteral("The period has no valid start or end");
  if (pStart.date() > pEnd.date()) return QStringLiteral("Start date can not be bigger than the end date");
  // Adding 1 counts both end days: a single day is 1, and a whole leap year from its first to its
  // last day is 366 and still passes.
  if (pStart.date().daysTo(pEnd.date()) + 1 > kMaxRecalcDays)
    return QString("The period can not be longer than %1 days").arg(kMaxRecalcDays);
  return QString();
}

}  // namespace cashup
