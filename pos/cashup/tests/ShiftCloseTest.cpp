// The database side of closing a shift: the cash-book posting of the till receipts, the guarded insert of
// the shift row (two tills through the loopback server), the VAT worked out again, the period check of the
// recalculation and the user an unattended close is recorded under.
#include <QtCore/QThread>
#include <QtCore/QUuid>
#include <gtest/gtest.h>

#include "datamanager/IndexStep.h"
#include "pos/cashup/CashBook.h"
#include "pos/cashup/ShiftClose.h"
#include "pos/cashup/tests/CashupDay.h"
#include "pos/core/MoneyHelpers.h"
#include "pos/sales/OpenSale.h"
#include "shared/DBConnectionModU.h"
#include "testsupport/StoreDb.h"

namespace {

using namespace cashupday;
using platform::Currency;

class ShiftCloseTest : public testsupport::StoreDbTest {
protected:
  void SetUp() override {
    StoreDbTest::SetUp();
    Db->MainTransaction.StartTransaction();
  }
  QSqlDatabase Sql() const { return Db->QueltoDBConnection.Db(); }
  QVariant Scalar(const QString& sql, const QVariantList& params = {}) {
    QSqlQuery q = ExecSql(Sql(), sql, params);
    return q.next() ? q.value(0) : QVariant();
  }
};

// Methods of the store: 1 Cash, 2 Credit Card, 7 Bank Transfer; 40 is a second method named "Cash".
TEST_F(ShiftCloseTest, TillReceiptsChangeOnlyTheCashAndCardTakings) {
  ExecSql(Sql(), "insert into PAYMETHOD (PAYMETHODID, METHOD) values (40, 'Cash')");
  const TTill receipts[] = {
      {1, 1, At(9), 1, "credit", "100.00", false, "client pays cash"},
      {2, 1, At(10), 1, "debit", "30.00", false, "cash paid out to a client"},
      {3, 1, At(11), 1, "credit", "-5.00", false, "negative amount counts by its size"},
      {4, 1, At(12), 2, "credit", "40.00", false, "client pays by card"},
      {5, 1, At(13), 2, "debit", "15.00", false, "card refund"},
      {6, 1, At(14), 7, "credit", "500.00", false, "bank transfer: no card takings"},
      {7, 1, At(15), 40, "credit", "77.00", false, "a method named Cash that is not method 1"},
      {8, 1, At(21), 1, "credit", "1000.00", false, "after the shift"},
  };
  for (const TTill& t : receipts) AddTill(Sql(), t);
  cashup::RCashBookFigures f;
  f.T_Cash = 200;
  f.T_CC = 50;
  f.T_CH = 1;
  f.T_bank = 2;
  f.T_Voucher = 3;
  f.T_SnapScan = 4;
  f.T_Zapper = 5;
  f.T_RoomCharge = 6;
  f.arUserTenders = {{"Mobile", Currency(7), Currency()}, {"Gift", Currency(8), Currency()}};
  const auto postings = cashup::CashBookPostings(Sql(), f, kShiftStart, kShiftEnd);
  EXPECT_DOUBLE_EQ(f.T_Cash, 200 + 100 - 30 + 5);
  EXPECT_DOUBLE_EQ(f.T_CC, 50 + 40 - 15);
  QStringList order;
  for (const auto& p : postings) order << p.Category + "=" + p.Amount.Format(2);
  EXPECT_EQ(order.join(", "),
            "CASH SALES=275.00, CREDIT CARD SALES=75.00, Mobile=7.00, Gift=8.00, SNAPSCAN SALES=4.00, "
            "ZAPPER SALES=5.00, ROOM CHARGE=6.00, CHEQUE SALES=1.00, BANK TRANSFER SALES=2.00, VOUCHER SALES=3.00");
}

TEST_F(ShiftCloseTest, PostingLandsInTheMonthOfTheShiftStartAndMakesCategoriesOnce) {
  const QDateTime start(QDate(2026, 1, 31), QTime(22, 0));
  const std::vector<cashup::RCashBookPosting> postings{{"CASH SALES", Currency(100)}, {"VOUCHER SALES", Currency()}};
  cashup::PostToCashBook(Sql(), postings, start);
  cashup::PostToCashBook(Sql(), {{"cash sales", Currency::FromString(u"20.50")}}, start);
  EXPECT_EQ(Currency::FromVariant(Scalar("select CLOSINGBALANCE from BANKRECON where TYPE = 'pett' and ACCID = 1 "
                                         "and \"MONTH\" = 1 and \"YEAR\" = 2026")),
            Currency::FromString(u"120.50"));
  EXPECT_EQ(Scalar("select count(*) from BANKRECON where \"MONTH\" = 2").toInt(), 0);
  EXPECT_EQ(Scalar("select count(*) from EXPENSECAT where upper(EXPENSECAT) = 'CASH SALES'").toInt(), 1);
  EXPECT_EQ(Scalar("select EXPTYPE from EXPENSECAT where EXPENSECAT = 'VOUCHER SALES'").toString(), "CASH FLOW");
}

// A sale rung up in memory as the sales screen does it, stored with its lines; its taxes then spoilt.
struct RRungSale {
  TOpenSale Sale;
  Currency Total() const { return Sale.TheTotalSales - Sale.DiscountTotal; }
};

RProductDetails SaleLine(const char* name, int qty, double retail, double disc, const char* vatInc,
                         const char* unit = "unit", double weight = 0) {
  RProductDetails l;
  l.P_NameArray = l.P_DescArray = name;
  l.Q_Array = qty;
  l.P_RealRetail = retail;
  l.P_Discount = disc;
  l.P_DiscArray = disc != 0 ? "yes" : "no";
  l.P_SoldWith_VAT_Array = vatInc;
  l.U_Array = unit;
  l.P_WeightArray = weight;
  l.P_SPKGArray = weight != 0 ? "yes" : "no";
  l.P_WTotalArray = weight != 0 ? retail * weight : retail;
  return l;
}

void StoreRungSale(const QSqlDatabase& db, int id, int drawer, const char* comment, RRungSale& r, int& lineKey) {
  r.Sale.AddAllToList();
  ExecSql(db, "insert into OPENTABLETEMP (OPENTABLEID, CREGNAMEID, INVDATESTAMP, COMMENT, USERID, TOTAL, DISCOUNTED, "
              "TABLEVAT, TAX1, SERVICECHARGE) values (?, ?, ?, ?, ?, ?, ?, 1, 2, 3)",
          {id, drawer, At(18), comment, kAnn, r.Total().ToVariant(), r.Sale.DiscountTotal.ToVariant()});
  for (const RProductDetails& l : r.Sale.ProductsSold) {
    ++lineKey;
    ExecSql(db, "insert into PRODUCTSSOLDTEMP (PRODUCTSSOLDID, PRODUCTNAME, INVDESCRIPTION, UNIT, RETAILPRICE, DISC, "
                "DISCOUNT, VATINC) values (?, ?, ?, ?, ?, ?, ?, ?)",
            {lineKey, l.P_NameArray, l.P_DescArray, l.U_Array, Currency::FromDouble(l.P_RealRetail).ToVariant(),
             l.P_Discount, l.P_DiscArray, l.P_SoldWith_VAT_Array});
    ExecSql(db, "insert into SOLDLINKSTEMP (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, WEIGHT, TOTAL, COMMENT) "
                "values (?, ?, ?, ?, ?, ?, ?)",
            {lineKey, id, lineKey, l.Q_Array, l.P_WeightArray,
             Currency::FromDouble(r.Sale.LineAmount(l, l.Q_Array)).ToVariant(), comment});
  }
}

// The close works the taxes out again exactly as the sale did (VAT and both further taxes, discounts,
// weighed and zero-rated lines) for the drawer's closed sales and credit notes, and for no other sale.
TEST_F(ShiftCloseTest, SaleTaxesAreWorkedOutAgainAsTheSaleDidForTheClosingDrawerOnly) {
  const RSaleSettings rates = RSaleSettings::FromRates(15, 2, 10);
  const auto rung = [&](double saleDiscount) {
    RRungSale r;
    r.Sale.Settings = rates;
    r.Sale.VATReg = "yes";
    r.Sale.ProductsSold << SaleLine("Tea", 2, 57.50, 10, "yes") << SaleLine("Bread", 1, 42.50, 0, "no")
                        << SaleLine("Cheese", 1, 40, 0, "yes", "kg", 0.75)
                        << SaleLine("Cola", 3, 12.99, 0, "yes", "UNIT");  // the demo store's unit
    r.Sale.DiscountTotal = Currency::FromDouble(saleDiscount);
    return r;
  };
  struct RCase {
    const char* name;
    int id, drawer;
    const char* comment;
    bool rewritten;
  } const cases[] = {
      {"closed sale of the drawer", 201, 1, "closed", true},
      {"credit note of the drawer", 202, 1, "credit", true},
      {"another till's closed sale", 203, 2, "closed", false},
      {"another till's open sale", 204, 2, "open", false},
      {"an open sale of the drawer", 205, 1, "open", false},
  };
  std::map<int, RRungSale> sales;
  int lineKey = 900;
  for (const RCase& c : cases) {
    sales[c.id] = rung(5);
    StoreRungSale(Sql(), c.id, c.drawer, c.comment, sales[c.id], lineKey);
  }
  EXPECT_EQ(cashup::RecountSaleTaxes(Sql(), 1, kShiftStart, kShiftEnd, rates, true), 2);
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.name);
    QSqlQuery q = ExecSql(Sql(), "select TABLEVAT, TAX1, SERVICECHARGE from OPENTABLETEMP where OPENTABLEID = ?", {c.id});
    ASSERT_TRUE(q.next());
    const TOpenSale& sale = sales[c.id].Sale;
    const Currency vat = c.rewritten ? sale.Table_Vat.Rounded(4) : Currency(1);
    const Currency tax1 = c.rewritten ? sale.Table_Tax1.Rounded(4) : Currency(2);
    const Currency tax2 = c.rewritten ? sale.Table_Tax2.Rounded(4) : Currency(3);
    EXPECT_EQ(Currency::FromVariant(q.value(0)), vat);
    EXPECT_EQ(Currency::FromVariant(q.value(1)), tax1);
    EXPECT_EQ(Currency::FromVariant(q.value(2)), tax2);
  }
  // The further taxes count: the VAT is not the 15/115 of the VAT-able amount.
  EXPECT_GT(sales[201].Sale.Table_Tax1, Currency());
  EXPECT_NE(sales[201].Sale.Table_Vat.Rounded(2),
            Currency::FromDouble((sales[201].Sale.TheTotalSales - Currency::FromString(u"42.50") - Currency(5)).ToDouble() *
                                 15 / 115)
                .Rounded(2));
  // Taxes stored as the sale worked them out are left alone.
  EXPECT_EQ(cashup::RecountSaleTaxes(Sql(), 1, kShiftStart, kShiftEnd, rates, true), 0);
}

// Weighed lines and fractional counts (lines booked from cloud documents): the line total the till stores
// is to the cent, the sale is the sum of its lines, and the close's VAT recount works from the quantity and
// weight as stored, so it leaves each sale's VAT where the sale put it.
TEST_F(ShiftCloseTest, MeasuredAndFractionalLinesKeepTheirTotalsAndVatThroughTheClose) {
  const RSaleSettings rates = RSaleSettings::FromRates(15, 0, 0);
  struct RCase {
    const char* name;
    double quantity, weight, price;
    const char* unit;
    const char* lineTotal;  // what the customer pays for the line
    const char* vat;        // its VAT to the cent
  } const cases[] = {
      {"half a kilo at a price ending in 9", 1, 0.5, 129.99, "kg", "65.00", "8.48"},
      {"a price with a fraction of a cent", 1, 0.333, 12.345, "kg", "4.11", "0.54"},
      {"a weight ending in a half cent", 1, 1.255, 10.00, "kg", "12.55", "1.64"},
      {"grams over a kilo price", 1, 0.125, 47.99, "kg", "6.00", "0.78"},
      {"half a unit without a weight", 0.5, 0, 115.00, "unit", "57.50", "7.50"},
      {"two and a half units without a weight", 2.5, 0, 40.00, "unit", "100.00", "13.04"},
      {"a third of a unit at a price with a fraction of a cent", 0.333, 0, 9.999, "unit", "3.33", "0.43"},
  };
  int id = 300, key = 3000;
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.name);
    const double measured = c.weight != 0 ? c.weight : c.quantity;
    const Currency line = Currency::FromDouble(money::MeasuredTotal(c.price, measured));
    EXPECT_EQ(line, Currency::FromString(QString::fromLatin1(c.lineTotal)));
    ++id;
    ++key;
    // Stored as the till stores it, the sale's VAT as the sale worked it out.
    ExecSql(Sql(), "insert into OPENTABLETEMP (OPENTABLEID, CREGNAMEID, INVDATESTAMP, COMMENT, USERID, TOTAL, "
                   "DISCOUNTED, TABLEVAT, TAX1, SERVICECHARGE) values (?, 1, ?, 'closed', ?, ?, 0, ?, 0, 0)",
            {id, At(18), kAnn, line.ToVariant(), Currency::FromString(QString::fromLatin1(c.vat)).ToVariant()});
    ExecSql(Sql(), "insert into PRODUCTSSOLDTEMP (PRODUCTSSOLDID, PRODUCTNAME, INVDESCRIPTION, UNIT, RETAILPRICE, "
                   "DISC, DISCOUNT, VATINC) values (?, ?, ?, ?, ?, 0, 'no', 'yes')",
            {key, c.name, c.name, c.unit, c.price});
    ExecSql(Sql(), "insert into SOLDLINKSTEMP (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, WEIGHT, TOTAL, COMMENT) "
                   "values (?, ?, ?, ?, ?, ?, 'closed')",
            {key, id, key, c.quantity, c.weight, line.ToVariant()});
  }
  cashup::RecountSaleTaxes(Sql(), 1, kShiftStart, kShiftEnd, rates, true);
  id = 300;
  Currency paid, vatPaid;
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.name);
    ++id;
    const Currency vat = Currency::FromVariant(Scalar("select TABLEVAT from OPENTABLETEMP where OPENTABLEID = ?", {id}));
    EXPECT_EQ(vat.Rounded(2), Currency::FromString(QString::fromLatin1(c.vat)));
    const Currency lines =
        Currency::FromVariant(Scalar("select sum(TOTAL) from SOLDLINKSTEMP where OPENTABLEID = ?", {id}));
    EXPECT_EQ(lines, Currency::FromVariant(Scalar("select TOTAL from OPENTABLETEMP where OPENTABLEID = ?", {id})));
    paid += Currency::FromString(QString::fromLatin1(c.lineTotal));
    vatPaid += Currency::FromString(QString::fromLatin1(c.vat));
  }
  // The cash-up of the drawer's shift adds up the same sales to the cent.
  cashup::RCashupSelection sel = DrawerShift();
  cashup::RCashupFigures f;
  cashup::TCashupTotals(Sql(), cashup::RCashupSettings{}).updateTotals(sel, f);
  EXPECT_EQ(f.SalesTotal, paid);
  EXPECT_EQ(f.Turnover, paid);
  EXPECT_EQ(f.SalesVat.Rounded(2), vatPaid);
  EXPECT_EQ((f.SalesExVat + f.SalesVat).Rounded(2), paid);
}

TEST_F(ShiftCloseTest, RecalculationPeriodsAreChecked) {
  const QDateTime d(QDate(2026, 3, 1), QTime(10, 0));
  const struct {
    QDateTime start, end;
    const char* error;
  } cases[] = {
      {d, d.addSecs(-3600), ""},  // the same day, the end earlier in it
      {d, d.addDays(30), ""},
      {d, d.addDays(-1), "Start date can not be bigger than the end date"},
      {d, d.addDays(366), "The period can not be longer than 366 days"},
      {QDateTime(), d, "The period has no valid start or end"},
  };
  for (const auto& c : cases) EXPECT_EQ(cashup::CheckRecalcPeriod(c.start, c.end), c.error) << c.error;
}

TEST_F(ShiftCloseTest, UnattendedCloseHasAUserOfItsOwnThatCannotSignIn) {
  ExecSql(Sql(), "insert into USERS (USERID, FIRSTNAME, LASTNAME, UACTIVE) values (3, 'Low', 'Est', true)");
  const int id = cashup::SystemUserID(Sql());
  EXPECT_NE(id, 3);
  EXPECT_EQ(cashup::SystemUserID(Sql()), id);
  EXPECT_EQ(Scalar("select FIRSTNAME || ' ' || LASTNAME from USERS where USERID = ?", {id}).toString(),
            "System Unattended close");
  EXPECT_FALSE(Scalar("select coalesce(UACTIVE, false) from USERS where USERID = ?", {id}).toBool());
}

// Two tills close the same shift through the server: the second insert waits for the first till's commit
// and is then refused by the unique key; only one shift row exists.
TEST_F(ShiftCloseTest, TwoTillsClosingTheSameShiftOneSucceedsTheOtherIsTold) {
  const QString local = Home.Path("server.fdb");
  testsupport::CopyTemplateStoreDatabase(local);
  const QString path = testsupport::LoopbackFirebird::Instance().ServerPath(local);
  TdmDBConnection tillA(nullptr, "close_till_a");
  tillA.QueltoDBConnection.Database = path;
  tillA.QueltoDBConnection.Open();
  ASSERT_EQ(ApplyIndexStep(tillA.QueltoDBConnection, tillA.MainTransaction), QString());
  tillA.MainTransaction.StartTransaction();
  WriteDay(tillA.QueltoDBConnection.Db());
  tillA.MainTransaction.Commit();
  tillA.MainTransaction.StartTransaction();
  const int newest = cashup::NewestShiftNumber(tillA.QueltoDBConnection.Db(), 1);

  cashup::RShiftRow row;
  row.CregNameID = 1;
  row.ShiftDate = row.ShiftTime = row.StartShift = kShiftStart;
  row.EndShift = kShiftEnd;
  row.UserID = kAnn;
  const int closedByA = cashup::RecordClosedShift(tillA.QueltoDBConnection.Db(), row, newest);

  QString outcomeB;
  QThread* tillB = QThread::create([&] {
    try {
      TFDConnection connection("close_till_b_" + QUuid::createUuid().toString(QUuid::WithoutBraces));
      connection.Database = path;
      connection.Open();
      TFDTransaction transaction(connection);
      transaction.StartTransaction();
      try {
        cashup::RShiftRow mine = row;
        mine.UserID = kBen;
        cashup::RecordClosedShift(connection.Db(), mine, newest);
        transaction.Commit();
        outcomeB = "closed";
      } catch (const cashup::EShiftClosedAlready& e) {
        transaction.Rollback();
        outcomeB = e.Message();
      }
      connection.Close();
    } catch (const std::exception& e) {
      outcomeB = QString("error: ") + e.what();
    }
  });
  tillB->start();
  // Till B has read the same newest shift and now waits on till A's row.
  QThread::msleep(800);
  tillA.MainTransaction.Commit();
  ASSERT_TRUE(tillB->wait(60000));
  delete tillB;
  EXPECT_EQ(outcomeB, "Seems this cashup has been closed already. Please close this screen before doing a cashup");
  tillA.MainTransaction.StartTransaction();
  QSqlQuery q = ExecSql(tillA.QueltoDBConnection.Db(),
                        "select FLOATID, USERID from FLOATINTILL where CREGNAMEID = 1 and STARTSHIFT = ?", {kShiftStart});
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toInt(), closedByA);
  EXPECT_EQ(q.value(1).toInt(), kAnn);
  EXPECT_FALSE(q.next());
  q.finish();
  tillA.MainTransaction.Commit();
  tillA.QueltoDBConnection.Close();
}

}  // namespace
