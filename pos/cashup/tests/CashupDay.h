#pragma once
// One trading day of drawer 1 written straight into a store database in the shapes the till writes: sales
// of both sale sets with their lines and payments (cash, card, account, voucher, a user tender), credit
// notes (one with money from the drawer, one stored negative), voids, pay-outs and till receipts, a
// supplier payment at the till, service charge in three spellings, weighed lines, a counted tender, a
// foreign-currency payment, the last shift row and money drops. Drawer 2 sells in the same period and
// drawer 1 again the next day; neither belongs to drawer 1's shift. The hand-computed figures are in
// CashupTotalsTest.cpp.
#include <QtCore/QDateTime>
#include <QtSql/QSqlDatabase>

#include "platform/Currency.h"
#include "pos/cashup/CashupTotals.h"
#include "shared/FDConnection.h"

namespace cashupday {

inline QVariant M(const char* amount) { return platform::Currency::FromString(QString::fromLatin1(amount)).ToVariant(); }
inline QDateTime At(int hour, int minute = 0, int day = 10) { return QDateTime(QDate(2026, 3, day), QTime(hour, minute)); }

// Drawer 1's shift: from the end of its last shift to 20:00.
inline const QDateTime kShiftStart = At(8);
inline const QDateTime kShiftEnd = At(20);

constexpr int kAnn = 20;
constexpr int kBen = 21;
constexpr int kCheese = 500;

struct TSale {
  int id;
  bool permanent;
  int drawer;
  const char* comment;
  const char* total;
  const char* vat;
  const char* discounted;
  int user;
  QDateTime stamp;
};

struct TLine {
  int sale;
  bool permanent;
  int id;
  const char* name;
  const char* category;
  double qty;
  double weight;
  const char* total;
  const char* retail;
  const char* cost;
  const char* comment;
  int user;
  int product = 0;
};

struct TPayment {
  int sale;
  bool permanent;
  const char* way;
  const char* total;
  const char* tip;
};

inline void AddSale(const QSqlDatabase& db, const TSale& s) {
  ExecSql(db,
          QString("insert into %1 (OPENTABLEID, CREGNAMEID, OPENTABLEDATE, OPENTABLETIME, INVDATESTAMP, COMMENT, USERID, "
                  "TOTAL, TABLEVAT, DISCOUNTED) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
              .arg(s.permanent ? "OPENTABEL" : "OPENTABLETEMP"),
          {s.id, s.drawer, s.stamp.date(), s.stamp.time(), s.stamp, s.comment, s.user, M(s.total), M(s.vat),
           M(s.discounted)});
}

inline void AddLine(const QSqlDatabase& db, const TLine& l) {
  ExecSql(db,
          QString("insert into %1 (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, CATEGORIE, RETAILPRICE, COSTPRICE, DISC, "
                  "VATINC) values (?, ?, ?, ?, ?, ?, 0, 'yes')")
              .arg(l.permanent ? "PRODUCTSSOLD" : "PRODUCTSSOLDTEMP"),
          {l.id, l.product, l.name, l.category, M(l.retail), M(l.cost)});
  ExecSql(db,
          QString("insert into %1 (PSLINKID, OPENTABLEID, INVREF, PRODUCTSSOLDID, QUANTITY, WEIGHT, TOTAL, INVDATE, "
                  "SELLTIME, COMMENT, USERID) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
              .arg(l.permanent ? "SOLDLINKS" : "SOLDLINKSTEMP"),
          {l.id, l.sale, l.sale, l.id, l.qty, l.weight, M(l.total), At(0).date(), At(9), l.comment, l.user});
}

inline void AddPayment(const QSqlDatabase& db, int id, const TPayment& p) {
  ExecSql(db,
          QString("insert into %1 (PAYMENTID, OPENTABLEID, WAYOFPAYMENT, TOTAL, TIP) values (?, ?, ?, ?, ?)")
              .arg(p.permanent ? "PAYMENT" : "PAYMENTTEMP"),
          {id, p.sale, p.way, M(p.total), M(p.tip)});
}

struct TTill {
  int id;
  int drawer;
  QDateTime stamp;
  int method;
  const char* payment;
  const char* amount;
  bool tender;
  const char* description;
};

inline void AddTill(const QSqlDatabase& db, const TTill& t) {
  ExecSql(db,
          "insert into TRANSACT (TRANSACTID, T_DATE, T_DATE_TS, TDATESTAMP, AMOUNT, PAYMENT, METHODID, DESCRIPTION, "
          "USERID, VIAPOS, CREGNAMEID, TENDERPAYMENT, ACCID) values (?, ?, ?, ?, ?, ?, ?, ?, ?, true, ?, ?, 1)",
          {t.id, t.stamp.date(), t.stamp, t.stamp, M(t.amount), t.payment, t.method, t.description, kAnn, t.drawer,
           t.tender});
}

inline void WriteDay(const QSqlDatabase& db) {
  for (auto [id, first] : {std::pair{kAnn, "Ann"}, std::pair{kBen, "Ben"}})
    ExecSql(db, "insert into USERS (USERID, FIRSTNAME, LASTNAME, UACTIVE) values (?, ?, 'Smith', true)", {id, first});
  ExecSql(db, "insert into CLOCKIN (USERID, CLOCKINDATE) values (?, ?)", {kAnn, At(8, 5, 10)});
  ExecSql(db, "insert into CLOCKIN (USERID, CLOCKINDATE) values (?, ?)", {kBen, At(7, 55, 9)});
  ExecSql(db, "insert into PAYMETHOD (PAYMETHODID, METHOD, METHODTYPE) values (30, 'MyTender', 'user')");
  ExecSql(db, "update CATEGORY set CASHOFFCAT = false");
  ExecSql(db, "insert into CATEGORY (CATEGORYID, CATEGORY, CASHOFFCAT) values (900, 'DELI', true)");
  ExecSql(db, "insert into PRODUCT (PRODUCTID, PRODUCTNAME, QUANTITY) values (?, 'Cheese', 7)", {kCheese});

  const TSale sales[] = {
      // Permanent set: sold in the shift, already moved by the stand-alone cash-up. S1 was opened the day
      // before and invoiced in the shift.
      {101, true, 1, "closed", "115.00", "15.00", "5.00", kAnn, At(9)},
      {102, true, 1, "closed", "57.50", "7.50", "0", kBen, At(10)},
      // Current period.
      {103, false, 1, "closed", "230.00", "30.00", "10.00", kAnn, At(11)},
      {104, false, 1, "closed", "46.00", "6.00", "0", kBen, At(12)},
      {105, false, 1, "credit", "23.00", "3.00", "0", kAnn, At(13)},
      {106, false, 1, "credit", "-11.50", "-1.50", "0", kBen, At(14)},
      {107, false, 1, "closed", "20.00", "2.61", "0", kAnn, At(15)},
      // Not drawer 1's shift: another drawer, the next day, a sale still open.
      {108, false, 2, "closed", "1000.00", "130.43", "0", kAnn, At(16)},
      {109, false, 1, "closed", "500.00", "65.22", "0", kAnn, At(9, 0, 11)},
      {110, false, 1, "open", "70.00", "9.13", "0", kAnn, At(17)},
  };
  for (const TSale& s : sales) AddSale(db, s);
  ExecSql(db, "update OPENTABEL set OPENTABLEDATE = ? where OPENTABLEID = 101", {At(0, 0, 9).date()});

  const TLine lines[] = {
      {101, true, 1, "Bread", "BAKERY", 2, 0, "20.00", "10.00", "4.00", "closed", kAnn},
      {101, true, 2, "Rounding", "MISCELLANEOUS", 1, 0, "0.05", "0.05", "0", "closed", kAnn},
      // Weighed: one line of 0.75 kg at 40.00 a kg, cost 20.00 a kg, stored as the till stores it: the
      // cost of the weight sold (15.00); the same line in both sets.
      {102, true, 3, "Cheese", "DELI", 1, 0.75, "30.00", "40.00", "15.00", "closed", kBen, kCheese},
      {104, false, 4, "Cheese", "DELI", 1, 0.75, "30.00", "40.00", "15.00", "closed", kBen, kCheese},
      {103, false, 5, "Steak", "MAIN", 3, 0, "150.00", "50.00", "20.00", "closed", kAnn},
      {103, false, 6, "Service", "SERVICE CHARGE", 1, 0, "6.00", "6.00", "0", "closed", kAnn},
      {103, false, 7, "Promo", "PROMOTION", 1, 0, "-5.00", "-5.00", "0", "closed", kAnn},
      {104, false, 8, "Svc", "Service Charge", 1, 0, "4.00", "4.00", "0", "closed", kBen},
      {104, false, 9, "Juice", "DRINKS", 1, 0, "12.00", "12.00", "5.00", "closed", kBen},
      {105, false, 10, "Bread", "BAKERY", 1, 0, "23.00", "23.00", "4.00", "credit", kAnn},
      {105, false, 11, "svc", "service charge", 1, 0, "1.00", "1.00", "0", "credit", kAnn},
      // A line whose user no longer exists is left out of the units per sale.
      {107, false, 12, "Gift", "GIFTS", 1, 0, "20.00", "20.00", "10.00", "closed", 99},
      {108, false, 13, "Wine", "DRINKS", 10, 0, "1000.00", "100.00", "50.00", "closed", kAnn},
  };
  for (const TLine& l : lines) AddLine(db, l);

  const TPayment payments[] = {
      {101, true, "Cash", "115.00", "0"},
      {102, true, "Credit Card", "60.00", "0"},  // 2.50 above the sale: a card tip
      {103, false, "Cash", "100.00", "5.00"},
      {103, false, "Account", "130.00", "0"},
      {104, false, "Voucher", "46.00", "0"},
      {105, false, "Cash", "23.00", "0"},
      {106, false, "Credit Card", "-11.50", "0"},
      {107, false, "MyTender", "20.00", "0"},
      {108, false, "Cash", "1000.00", "0"},
      {109, false, "Cash", "500.00", "0"},
  };
  int payment = 1;
  for (const TPayment& p : payments) AddPayment(db, payment++, p);
  ExecSql(db, "insert into PRODUCTCREDIT (PCREDITID, OPENTABLEID, MFDRAW) values (1, 105, 'yes')");
  ExecSql(db, "insert into PRODUCTCREDIT (PCREDITID, OPENTABLEID, MFDRAW) values (2, 106, 'no')");

  // Voids: two equal ones, one priced from its sold line, a write-off and a correction in the other set.
  const char* voids = "insert into VOIDTABLE (VOIDID, OPENTABLEID, PRODUCTSSOLDID, WHY, QUANTITY, WRITEOFF, RETAIL, "
                      "PRODUCTNAME) values (?, ?, ?, ?, ?, ?, ?, ?)";
  ExecSql(db, voids, {1, 103, 9999, "Void: customer", 1.0, 0.0, M("10.00"), "Steak"});
  ExecSql(db, voids, {2, 103, 9999, "Void: customer", 1.0, 0.0, M("10.00"), "Steak"});
  ExecSql(db, voids, {3, 104, 9, "Void", 1.0, 0.0, M("99.00"), "Juice"});
  ExecSql(db, voids, {4, 104, 9998, "Spilled", 1.0, 2.0, M("4.50"), "Milk"});
  ExecSql(db, voids, {5, 101, 9997, "Correction: typo", 1.0, 0.0, M("7.25"), "Bread"});
  ExecSql(db, voids, {6, 108, 9996, "Void: other drawer", 1.0, 0.0, M("80.00"), "Wine"});

  const TTill till[] = {
      {1, 1, At(9, 30), 1, "credit", "50.00", true, "Milk"},  // two equal pay-outs
      {2, 1, At(9, 30), 1, "credit", "50.00", true, "Milk"},
      {3, 1, At(10, 30), 1, "debit", "30.00", true, "Account paid in cash"},
      {4, 1, At(11, 30), 2, "debit", "40.00", true, "Account paid by card"},
      {5, 1, At(12, 30), 7, "debit", "25.00", true, "Account paid by transfer"},
      {6, 1, At(13, 30), 2, "credit", "15.00", true, "Supplier paid by card"},
      {7, 1, At(14, 30), 1, "credit", "8.00", false, "Not through the drawer"},
      {8, 2, At(15, 30), 1, "credit", "20.00", true, "Other drawer"},
  };
  for (const TTill& t : till) AddTill(db, t);
  ExecSql(db, "insert into GOODSDEBIT (GOODSDEBIT, SUPPLIERID, TRANSACTID, ORIGIN) values (1, 1, 6, 'pos')");
  ExecSql(db, "insert into PETICASH (PETIID, TRANSACTID, INVNO, AMOUNT) values (1, 1, 'INV-7', ?)", {M("50.00")});

  // The last shift of drawer 1 ended where this one starts; money drops and added cash since.
  ExecSql(db,
          "insert into FLOATINTILL (FLOATID, CREGNAMEID, STARTSHIFT, ENDSHIFT, SHIFTDATE, SHIFTTIME, ACTUALAMOUNT, "
          "AMOUNT, DIFFERENCE) values (7, 1, ?, ?, ?, ?, ?, ?, 0)",
          {At(8, 0, 9), kShiftStart, At(8, 0, 9), At(8, 0, 9), M("300.00"), M("300.00")});
  const char* drop = "insert into CASHDROP (CHD_ID, CHD_FLOATID, CHD_TRANSACTIONID, CHD_CREGID, CHD_TYPE, CHD_STATUS, "
                     "CHD_COUNTED, CHD_DATECREATED) values (?, -1, 0, ?, ?, 'pending', ?, ?)";
  ExecSql(db, drop, {1, 1, "moneydrop", M("100.00"), At(12)});
  ExecSql(db, drop, {2, 1, "addcash", M("20.00"), At(13)});
  ExecSql(db, drop, {3, 2, "moneydrop", M("500.00"), At(13)});

  // Counted during the shift (not yet linked to a shift) and counted for the last shift.
  const char* counted = "insert into CASHUPDETAILS (CDT_ID, CDT_CREGNAMEID, CDT_FLOATIDID, CDT_SHIFTSTART, CDT_SHIFTEND, "
                        "CDT_GROUP, CDT_DESCRIPTION, CDT_USERVALUE) values (?, 1, ?, ?, ?, 'tender types', ?, ?)";
  // Keys from the table's generator (the insert trigger takes -1), as the counter stores them: 1 and 2.
  ExecSql(db, counted, {-1, -1, kShiftStart, At(19), "Cash", M("150.00")});
  ExecSql(db, counted, {-1, 7, kShiftStart, At(19), "Cash", M("999.00")});

  ExecSql(db, "insert into EXCHANGE_PAYMENT (EXP_ID, EXP_CURRENCY, EXP_RATE, EXP_INV, EXP_WAYOFPAY, EXP_AMOUNT) "
              "values (1, 'USD', ?, 103, 'Cash', ?)",
          {M("18.50"), M("10.00")});
  ExecSql(db, "insert into EXCHANGE_PAYMENT (EXP_ID, EXP_CURRENCY, EXP_RATE, EXP_INV, EXP_WAYOFPAY, EXP_AMOUNT) "
              "values (2, 'USD', ?, 105, 'Cash', ?)",
          {M("18.50"), M("5.00")});
}

// The day's shift of drawer 1 as the cash-up screen selects it: one drawer, or all of them.
inline cashup::RCashupSelection DrawerShift(bool oneDrawer = true) {
  cashup::RCashupSelection s;
  s.StartDate = kShiftStart;
  s.EndDate = kShiftEnd;
  s.Time_Flag = oneDrawer;
  s.Drawer = 1;
  s.DrawerName = "CDrawer01";
  return s;
}

}  // namespace cashupday
