// The tablet's sale totals report: the totals per way of payment of closed sales, every sale of the period
// with its colour, the products sold, the period's edges and the form's lists.
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include "platform/Clock.h"
#include "testsupport/ScriptedDialogs.h"
#include "warehouse/tablet/TabletOrder.h"
#include "warehouse/tablet/reportsU.h"
#include "warehouse/tablet/tests/TabletDbFixture.h"
#include "warehouse/tablet/tests/TabletScreens.h"

namespace {

using platform::Currency;
using warehouse::RTabletListItem;

struct RLine {
  QString Name;
  int Qty;
  QString Total;
};
struct RPay {
  QString Way, Amount;
};

class TabletReportsTest : public tablettest::TabletDbTest {
protected:
  void SetUp() override {
    TabletDbTest::SetUp();
    platform::Clock::SetFixed(QDateTime(QDate(2026, 3, 10), QTime(14, 0)));
    DM.Exec("insert into USERS (USERID, FIRSTNAME) values (1, 'Ann')");
    DM.CommitWork();
  }
  void TearDown() override { platform::Clock::Reset(); }

  void AddSale(int id, const QDateTime& stamp, const QString& comment, const QString& invRef, const QList<RLine>& lines,
               const QList<RPay>& payments) {
    Currency total;
    for (const RLine& l : lines) total += Currency::FromString(l.Total);
    DM.Exec("insert into OPENTABLETEMP (OPENTABLEID, GUID, COMMENT, INVREF, USERID, TABLENUMBER, OPENTABLEDATE, "
            "OPENTABLETIME, INVDATESTAMP, TOTAL) values (?, ?, ?, ?, 1, ?, ?, ?, ?, ?)",
            {id, QString("{S-%1}").arg(id), comment, invRef, QString("T%1").arg(id), warehouse::TabletStamp(stamp),
             warehouse::TabletStamp(stamp), warehouse::TabletStamp(stamp),
             total.ToVariant()});
    for (const RLine& l : lines) {
      const int ps = DM.GetNewPrimaryKey("PRODUCTSSOLDTEMP", "PRODUCTSSOLDID");
      DM.Exec("insert into PRODUCTSSOLDTEMP (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, RETAILPRICE) values (?, ?, ?, 1)",
              {ps, ps, l.Name});
      DM.Exec("insert into SOLDLINKSTEMP (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, TOTAL, COMMENT) "
              "values (?, ?, ?, ?, ?, ?)",
              {DM.GetNewPrimaryKey("SOLDLINKSTEMP", "PSLINKID"), id, ps, l.Qty, Currency::FromString(l.Total).ToVariant(),
               comment});
    }
    for (const RPay& p : payments)
      DM.Exec("insert into PAYMENTTEMP (PAYMENTID, OPENTABLEID, WAYOFPAYMENT, TOTAL, REFERENCE) values (?, ?, ?, ?, '')",
              {DM.GetNewPrimaryKey("PAYMENTTEMP", "PAYMENTID"), id, p.Way, Currency::FromString(p.Amount).ToVariant()});
    DM.CommitWork();
  }
  QDateTime At(int day, const QTime& time) { return QDateTime(QDate(2026, 3, day), time); }
  warehouse::RSaleTotals Report(int fromDay, int toDay) {
    return warehouse::LoadSaleTotals(DM, QDate(2026, 3, fromDay).startOfDay(), QDate(2026, 3, toDay + 1).startOfDay());
  }
  // The form's lists once its load off the screen's thread is done.
  static void Loaded(const warehouse::TfrmReports& form) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.Loading(); }, 10000));
  }
  static QStringList Texts(const QList<RTabletListItem>& items) {
    QStringList t;
    for (const RTabletListItem& i : items) t << i.Text + " | " + i.Detail;
    return t;
  }
  // A day of demo sales: two paid, one still open (whose payment is not counted), one of the day before.
  void DemoDay() {
    AddSale(1, At(9, QTime(18, 0)), "closed", "0", {{"Cola", 1, "15"}}, {{"Cash", "15"}});
    AddSale(2, At(10, QTime(9, 30)), "closed", "77", {{"Burger", 2, "100"}, {"Cola", 2, "50"}}, {{"Cash", "150"}});
    AddSale(3, At(10, QTime(12, 15)), "closed", "0", {{"Burger", 3, "150"}},
            {{"Credit Card", "100"}, {"Cash", "50"}});
    AddSale(4, At(10, QTime(13, 5)), "open", "78", {{"Tea, hot", 1, "10"}}, {{"Cash", "10"}});
  }
};

TEST_F(TabletReportsTest, ADayShowsItsClosedTendersEverySaleAndTheProductsSold) {
  DemoDay();
  const warehouse::RSaleTotals r = Report(10, 10);
  EXPECT_EQ(Texts(r.Tenders), QStringList({"CASH: 200.00 | Payment Count: 2", "CREDIT CARD: 100.00 | Payment Count: 1"}));
  EXPECT_EQ(r.CashupTotal, Currency(300)) << "the open sale's payment is not in the cash-up";
  EXPECT_EQ(Texts(r.Invoices),
            QStringList({"Inv: 4 Ref: 78 T-Num: T4 open | Total: 10.00 Item Count: 1  2026-03-10 13:05:00",
                         "Inv: 3 Ref: 0 T-Num: T3 closed | Total: 150.00 Item Count: 3  2026-03-10 12:15:00",
                         "Inv: 2 Ref: 77 T-Num: T2 closed | Total: 150.00 Item Count: 4  2026-03-10 09:30:00"}));
  // Accepted by the server: green; open: red, whatever its reference; else the list's own colour.
  ASSERT_EQ(r.Invoices.size(), 3);
  EXPECT_EQ(r.Invoices[0].Colour, warehouse::kOpenColour);
  EXPECT_EQ(r.Invoices[1].Colour, 0u);
  EXPECT_EQ(r.Invoices[2].Colour, warehouse::kAcceptedColour);
  EXPECT_EQ(r.Invoices[0].Tag, 1);
  EXPECT_EQ(r.Invoices[2].Tag, 3);
  EXPECT_EQ(Texts(r.Items), QStringList({"Burger Sold:2 | Value Sold: 250.00", "Cola Sold:1 | Value Sold: 50.00",
                                         "Tea, hot Sold:1 | Value Sold: 10.00"}));
}

TEST_F(TabletReportsTest, ThePeriodRunsFromTheStartDatesMidnightToTheEndDatesLastMoment) {
  AddSale(1, At(9, QTime(23, 59, 59, 999)), "closed", "0", {{"Cola", 1, "1"}}, {{"Cash", "1"}});
  AddSale(2, At(10, QTime(0, 0)), "closed", "0", {{"Cola", 1, "2"}}, {{"Cash", "2"}});
  AddSale(3, At(10, QTime(23, 59, 59, 500)), "closed", "0", {{"Cola", 1, "4"}}, {{"Cash", "4"}});
  AddSale(4, At(11, QTime(0, 0)), "closed", "0", {{"Cola", 1, "8"}}, {{"Cash", "8"}});
  const struct {
    int From, To;
    int Total, Sales;
  } cases[] = {{10, 10, 6, 2}, {9, 9, 1, 1}, {9, 11, 15, 4}, {11, 11, 8, 1}, {11, 10, 0, 0}, {12, 12, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(QString("%1..%2").arg(c.From).arg(c.To).toStdString());
    const warehouse::RSaleTotals r = Report(c.From, c.To);
    EXPECT_EQ(r.CashupTotal, Currency(c.Total));
    EXPECT_EQ(r.Invoices.size(), c.Sales);
    EXPECT_EQ(r.Items.isEmpty(), c.Sales == 0);
    EXPECT_EQ(r.Tenders.isEmpty(), c.Sales == 0);
  }
}

TEST_F(TabletReportsTest, TheFormShowsTodayAndAnEmptyPeriodEmptiesEveryList) {
  testsupport::ScopedDialogs dialogs;
  DemoDay();
  warehouse::TfrmReports form(DM);
  EXPECT_EQ(form.windowTitle(), "Reports - Sale Totals");
  EXPECT_EQ(form.TabControl1->currentWidget(), form.tbCashup);
  form.show();
  EXPECT_TRUE(form.pbLoad->isVisible()) << "a load under way shows itself";
  Loaded(form);
  EXPECT_FALSE(form.pbLoad->isVisible());
  EXPECT_EQ(form.DateEdit1->date(), QDate(2026, 3, 10));
  EXPECT_EQ(form.DateEdit2->date(), QDate(2026, 3, 10));
  EXPECT_EQ(form.fStartDate, At(10, QTime(0, 0)));
  EXPECT_EQ(form.fEndDate, At(11, QTime(0, 0)));
  EXPECT_EQ(form.ListView3->count(), 2);
  EXPECT_EQ(form.ListView1->count(), 3);
  EXPECT_EQ(form.ListView2->count(), 3);
  EXPECT_EQ(form.ListView1->item(0)->foreground().color().rgba(), warehouse::kOpenColour);
  EXPECT_EQ(form.fCashupTotal, Currency(300));

  QListWidget* printed = nullptr;
  Currency printedTotal;
  form.PrintCashUp = [&](QListWidget* list, Currency total) {
    printed = list;
    printedTotal = total;
  };
  form.PrintButton->click();
  EXPECT_EQ(printed, form.ListView3);
  EXPECT_EQ(printedTotal, Currency(300));

  // From after To: nothing of the earlier period stays on the tabs.
  form.DateEdit1->setDate(QDate(2026, 3, 11));
  form.RefreshButton->click();
  Loaded(form);
  EXPECT_EQ(form.ListView3->count(), 0);
  EXPECT_EQ(form.ListView1->count(), 0);
  EXPECT_EQ(form.ListView2->count(), 0);
  EXPECT_EQ(form.fCashupTotal, Currency());

  // Swipes move one tab at a time and stop at either end.
  for (const auto& [left, tab] : std::vector<std::pair<bool, QWidget*>>{
           {false, form.tbCashup}, {true, form.tbInvoices}, {true, form.tbItems}, {true, form.tbItems},
           {false, form.tbInvoices}}) {
    form.TabControl1Swipe(left);
    EXPECT_EQ(form.TabControl1->currentWidget(), tab);
  }
  form.BackButton->click();
  EXPECT_FALSE(form.isVisible());
}

TEST_F(TabletReportsTest, ADatabaseFaultIsSaidAndTheListsStay) {
  testsupport::ScopedDialogs dialogs;
  DemoDay();
  warehouse::TfrmReports form(DM);
  form.show();
  Loaded(form);
  ASSERT_EQ(form.ListView1->count(), 3);
  DM.Exec("alter table PAYMENTTEMP rename to PAYMENTS_GONE");
  DM.CommitWork();
  dialogs->ExpectMessage("PAYMENTTEMP");
  form.RefreshButton->click();
  Loaded(form);
  EXPECT_EQ(form.ListView1->count(), 3);
  DM.Exec("alter table PAYMENTS_GONE rename to PAYMENTTEMP");
  DM.CommitWork();
}

TEST_F(TabletReportsTest, PicturesOfTheReport) {
  DemoDay();
  warehouse::TfrmReports form(DM);
  tablettest::PictureOnEveryDisplay(form, "tablet-reports-", [&] {
    Loaded(form);
    form.TabControl1->setCurrentWidget(form.tbCashup);
  });
}

}  // namespace
