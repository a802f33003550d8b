// The tips of a period for the staff pages: card tips above the sale's total, cash tips from their
// column, credit notes as minus their magnitude, in both sale sets, one drawer or every drawer, and the
// cash-up shows the same figures.
#include <gtest/gtest.h>

#include "pos/cashup/CashupTotals.h"
#include "pos/cashup/tests/CashupDay.h"
#include "pos/staff/StaffTips.h"
#include "shared/DBConnectionModU.h"
#include "shared/DataSet.h"
#include "testsupport/StoreDb.h"

namespace {

using namespace cashupday;
using platform::Currency;

// Amounts are built from text, so the expected figures are written as exact decimals and never
// pass through a double.
Currency C(const char* text) { return Currency::FromString(QString::fromLatin1(text)); }

// Every sale of the table lies inside this period except the one at hour 21, which must add
// nothing.
const QDateTime kStart = At(8), kEnd = At(20);

class StaffTipsTest : public testsupport::StoreDbTest {
protected:
  // The transaction is started after the base class has set up its side, because Db is used here
  // and the first case writes at once.
  void SetUp() override {
    StoreDbTest::SetUp();
    Db->MainTransaction.StartTransaction();
  }
  QSqlDatabase Sql() { return Db->QueltoDBConnection.Db(); }
  // Starts the next transaction right after the commit, so the statements that follow again run
  // inside one.
  void Commit() {
    Db->MainTransaction.Commit();
    Db->MainTransaction.StartTransaction();
  }
  // The cases reuse sale ids from 1 and payment ids from 1, so all four tables, both sale sets,
  // are emptied before the next case inserts.
  void Clear() {
    for (const char* t : {"PAYMENT", "PAYMENTTEMP", "OPENTABEL", "OPENTABLETEMP"})
      ExecSql(Sql(), QString("delete from %1").arg(t));
    Commit();
  }
};

TEST_F(StaffTipsTest, TipsOfAPeriodAsTheCashUpCountsThem) {
  // Keeps a sale together with its payments, so that one case can hold several sales, some in the
  // current set and some in the stored one.
  struct RSale {
    TSale sale;
    std::vector<TPayment> payments;
  };
  // Drawer 0 asks for every drawer. For "every drawer" the card tips are 110.00 - 100.00 = 10.00
  // plus 21.50 - 20.00 = 1.50, which makes 11.50. Drawer 2 leaves out the first sale, so 1.50
  // remains. For the credit note the magnitudes 47.00 - 50.00 give -3.00, and the cash column's
  // 2.00 counts as -2.00.
  const struct {
    const char* name;
    std::vector<RSale> sales;
    int drawer;
    const char* card;
    const char* cash;
  } cases[] = {
      {"card above the total, current set",
       {{{1, false, 1, "closed", "100.00", "13.04", "0", kAnn, At(12)}, {{1, false, "Credit Card", "110.00", "0"}}}},
       0, "10.00", "0.00"},
      {"card above the total, stored set",
       {{{1, true, 1, "closed", "100.00", "13.04", "0", kAnn, At(12)}, {{1, true, "Credit Card", "110.00", "0"}}}},
       0, "10.00", "0.00"},
      {"card at the total is no tip",
       {{{1, false, 1, "closed", "100.00", "13.04", "0", kAnn, At(12)}, {{1, false, "Credit Card", "100.00", "0"}}}},
       0, "0.00", "0.00"},
      {"cash tip column",
       {{{1, true, 1, "closed", "40.00", "5.22", "0", kAnn, At(12)}, {{1, true, "Cash", "45.00", "5.00"}}}},
       0, "0.00", "5.00"},
      {"credit notes count minus their magnitude",
       {{{1, false, 1, "credit", "-50.00", "-6.52", "0", kAnn, At(12)},
         {{1, false, "Credit Card", "-47.00", "0"}, {1, false, "Cash", "-10.00", "2.00"}}}},
       0, "-3.00", "-2.00"},
      {"open sales and sales outside the period count nothing",
       {{{1, false, 1, "open", "100.00", "13.04", "0", kAnn, At(12)}, {{1, false, "Credit Card", "110.00", "0"}}},
        {{2, true, 1, "closed", "100.00", "13.04", "0", kAnn, At(21)}, {{2, true, "Cash", "104.00", "4.00"}}}},
       0, "0.00", "0.00"},
      {"every drawer",
       {{{1, false, 1, "closed", "100.00", "13.04", "0", kAnn, At(12)}, {{1, false, "Credit Card", "110.00", "0"}}},
        {{2, true, 2, "closed", "20.00", "2.61", "0", kBen, At(13)}, {{2, true, "Debit Card", "21.50", "0"}}},
        {{3, false, 2, "closed", "30.00", "3.91", "0", kBen, At(14)}, {{3, false, "Cash", "33.00", "3.00"}}}},
       0, "11.50", "3.00"},
      {"drawer 2 only its sales",
       {{{1, false, 1, "closed", "100.00", "13.04", "0", kAnn, At(12)}, {{1, false, "Credit Card", "110.00", "0"}}},
        {{2, true, 2, "closed", "20.00", "2.61", "0", kBen, At(13)}, {{2, true, "Debit Card", "21.50", "0"}}},
        {{3, false, 2, "closed", "30.00", "3.91", "0", kBen, At(14)}, {{3, false, "Cash", "33.00", "3.00"}}}},
       2, "1.50", "3.00"},
  };
  // One scratch query for every case, as a screen keeps one: first left open on another statement with a
  // parameter of its own, then on the last case's tips.
  TFDQuery scratch(&Db->QueltoDBConnection);
  scratch.Transaction = &Db->MainTransaction;
  // The leftover row offers 99 under both names, so a total read from it instead of from a fresh
  // statement would fail the comparison.
  scratch.SQL = "select cast(99 as numeric(18, 4)) as CARDTIPS, cast(99 as numeric(18, 4)) as CASHTIPS "
                "from RDB$DATABASE where 1 = :one";
  scratch.SetParam("one", 1);
  scratch.Open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int paymentId = 1;
    for (const RSale& s : c.sales) {
      AddSale(Sql(), s.sale);
      for (const TPayment& p : s.payments) AddPayment(Sql(), paymentId++, p);
    }
    // The rows are committed before either side is asked for its totals.
    Commit();
    EXPECT_EQ(staff::CardTipTotal(c.drawer, scratch, kStart, kEnd), C(c.card));
    EXPECT_EQ(staff::CashTipTotal(c.drawer, scratch, kStart, kEnd), C(c.cash));
    // The query is expected to stay open after both totals, so the next case starts with it active
    // on the tips statement.
    EXPECT_TRUE(scratch.Active());

    // The cash-up of the same drawer (or of every drawer) shows the same tips.
    cashup::RCashupSelection sel;
    sel.StartDate = kStart;
    sel.EndDate = kEnd;
    // The flag is set only when the case names one drawer. With drawer 0 it stays false and the
    // cash-up must cover every drawer, as the two tip functions do.
    sel.Time_Flag = c.drawer > 0;
    sel.Drawer = c.drawer;
    sel.DrawerName = "CDrawer";
    cashup::RCashupFigures f;
    cashup::TCashupTotals(Sql(), cashup::RCashupSettings{}).updateTotals(sel, f);
    EXPECT_EQ(f.CardTips, C(c.card));
    EXPECT_EQ(f.CashTips, C(c.cash));
    Clear();
  }
}

}  // namespace
