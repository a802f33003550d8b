// The sales graph on a real store database: net sales without VAT from both sale sets, the bars of each
// grouping with their labels and colours, the period a month grouping leaves, and the window: its first
// title, the long-period question, and its picture at each till display.
#include <QtCore/QCoreApplication>
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "pos/cashup/GraphU.h"
#include "pos/cashup/SalesGraph.h"
#include "pos/core/tests/BackOfficeFixture.h"
#include "testsupport/LayoutCheck.h"

namespace {

using namespace cashup;
using platform::Currency;

// Amounts are passed as decimal text so that a value like 10.005 never goes through a binary
// double, which cannot hold it exactly.
Currency M(const char* text) { return Currency::FromString(QString::fromLatin1(text)); }
// Noon unless an hour is given. Hour 0 gives the bare date that period bounds often carry.
QDateTime At(int y, int m, int d, int h = 12) { return QDateTime(QDate(y, m, d), QTime(h, 0)); }
QDateTime DayEnd(int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(23, 59, 59, 999)); }

class SalesGraphTest : public backoffice::BackOfficeTest {
protected:
  void SetUp() override {
    BackOfficeTest::SetUp();
    // The window takes its first period from today, so the clock has to be fixed before a form is
    // built. Friday 20 March 2026, 10:00 is what the titles and the "Fri" in the day box rest on.
    platform::Clock::SetFixed(At(2026, 3, 20, 10));
  }
  void TearDown() override {
    // The fixed time is process-wide; left set, it would leak into whichever test runs next.
    platform::Clock::Reset();
    BackOfficeTest::TearDown();
  }
  // One sale header in the permanent or the current-period set.
  void Sale(const QDateTime& at, const char* comment, const char* total, const char* vat, bool permanent = true) {
    // The table name is filled in as text because SQL cannot bind it as a parameter. TOTAL
    // includes the VAT given beside it, so a sale of 115 with 15 VAT is worth 100 in the graph.
    ExecSql(Sql(),
            QString("insert into %1 (OPENTABLEID, INVDATESTAMP, COMMENT, TOTAL, TABLEVAT, CREGNAMEID) "
                    "values (?, ?, ?, ?, ?, 1)")
                .arg(permanent ? "OPENTABEL" : "OPENTABLETEMP"),
            {++fNextId, at, comment, M(total).ToVariant(), M(vat).ToVariant()});
  }
  static QStringList Labels(const RGraph& g) {
    QStringList l;
    for (const RGraphBar& b : g.Bars) l << b.Label;
    return l;
  }
  // Two decimals hide anything below a cent, so a test that cares about rounding must compare
  // Bar.Value itself.
  static QStringList Values(const RGraph& g) {
    QStringList l;
    for (const RGraphBar& b : g.Bars) l << b.Value.Format(2);
    return l;
  }
  // One counter serves both tables, so an id never occurs in both sets. The first sale gets 1001.
  int fNextId = 1000;
};

TEST_F(SalesGraphTest, NetValueTakesVatOffSalesAndCreditNotesOverBothSaleSets) {
  Sale(At(2026, 3, 3, 9), "closed", "1000", "130");
  Sale(At(2026, 3, 3, 18), "closed", "150", "20", false);
  Sale(At(2026, 3, 3, 19), "credit", "115", "15", false);
  Sale(At(2026, 3, 3, 19), "credit", "-23", "-3");      // stored negative: subtracts all the same
  Sale(At(2026, 3, 3, 20), "open", "999", "0", false);   // not finished: not a sale
  Sale(At(2026, 3, 4, 0), "closed", "50", "0");         // the next day
  // Both bounds are midnight of the same day, yet its evening sales count: a day graph runs to the
  // end of its last day. Net: 870 + 130 - 100 - 20 = 880.
  const RGraph g = GraphDays(Sql(), At(2026, 3, 3, 0), At(2026, 3, 3, 0));
  EXPECT_EQ(Values(g), QStringList({"880.00"}));
  EXPECT_EQ(g.Total, M("880"));
}

TEST_F(SalesGraphTest, DaysAreColouredByWeekday) {
  // 1 March 2026 is a Sunday, so the bars run Sunday to Saturday. The eighth sale, 80, lies past
  // the period and must stay out of the total.
  for (int d = 1; d <= 8; ++d) Sale(At(2026, 3, d), "closed", QByteArray::number(d * 10).constData(), "0");
  // Half a second before midnight: an end bound of 23:59:59 without milliseconds would lose it. It
  // lifts Saturday from 70 to 71.
  Sale(QDateTime(QDate(2026, 3, 7), QTime(23, 59, 59, 500)), "closed", "1", "0");  // the day's last second
  const RGraph g = GraphDays(Sql(), At(2026, 3, 1, 0), At(2026, 3, 7, 0));
  EXPECT_EQ(Labels(g), QStringList({"1", "2", "3", "4", "5", "6", "7"}));
  EXPECT_EQ(Values(g), QStringList({"10.00", "20.00", "30.00", "40.00", "50.00", "60.00", "71.00"}));
  std::vector<TBarColour> colours;
  for (const RGraphBar& b : g.Bars) colours.push_back(b.Colour);
  using C = TBarColour;
  EXPECT_EQ(colours, std::vector<TBarColour>({C::Green, C::Red, C::Red, C::Red, C::Red, C::Blue, C::Yellow}));
  EXPECT_EQ(g.Total, M("281"));
}

TEST_F(SalesGraphTest, WeeksEndAtThePeriodsEnd) {
  Sale(At(2026, 3, 1), "closed", "10", "0");
  Sale(At(2026, 3, 14, 23), "closed", "20", "0");
  Sale(At(2026, 3, 20, 9), "closed", "30", "0");
  Sale(At(2026, 3, 20, 13), "closed", "40", "0");
  Sale(At(2026, 3, 21), "closed", "50", "0");
  struct Case {
    QDateTime end;
    QStringList values;
  };
  // Weeks are blocks of seven days counted from the start date, not calendar weeks, and the last
  // one is cut short. Here the end's time of day counts, unlike in the day graph: at noon the
  // 13:00 sale of 40 drops out and 70 becomes 30.
  const Case cases[] = {
      {DayEnd(2026, 3, 20), {"10.00", "20.00", "70.00"}},
      {At(2026, 3, 20, 12), {"10.00", "20.00", "30.00"}},  // the last week stops at noon
  };
  for (const Case& c : cases) {
    const RGraph g = GraphWeeks(Sql(), At(2026, 3, 1, 0), c.end);
    EXPECT_EQ(Labels(g), QStringList({"1 - 7", "8 - 14", "15 - 20"}));
    EXPECT_EQ(Values(g), c.values);
  }
}

TEST_F(SalesGraphTest, MonthsWidenThePeriodToWholeMonths) {
  Sale(At(2025, 11, 2), "closed", "10.005", "0");
  Sale(At(2025, 12, 31, 23), "closed", "20", "0", false);
  Sale(At(2026, 2, 27), "closed", "30", "0");
  // The sales of 2 November and 27 February lie outside the period asked for and count only
  // because it is widened. January has no sales but keeps a bar of zero.
  const RGraph g = GraphMonths(Sql(), At(2025, 11, 15), At(2026, 2, 10));
  EXPECT_EQ(Labels(g), QStringList({"Nov 25", "Dec 25", "Jan 26", "Feb 26"}));
  EXPECT_EQ(Values(g), QStringList({"10.01", "20.00", "0.00", "30.00"}));
  EXPECT_EQ(g.Bars[0].Value, M("10.01"));  // each bar rounded, the total not
  EXPECT_EQ(g.Total, M("60.005"));
  EXPECT_EQ(g.StartDate, At(2025, 11, 1, 0));
  EXPECT_EQ(g.EndDate, DayEnd(2026, 2, 28));
  // A start month after the end month within one year draws nothing.
  EXPECT_TRUE(GraphMonths(Sql(), At(2026, 6, 1), At(2026, 3, 1)).Bars.empty());
  // One month across the years.
  const RGraph december = GraphMonthOfYear(Sql(), At(2024, 11, 1), At(2026, 2, 1), 12);
  // The period holds two Decembers, and the one without sales still gets its bar.
  EXPECT_EQ(Labels(december), QStringList({"Dec 24", "Dec 25"}));
  EXPECT_EQ(Values(december), QStringList({"0.00", "20.00"}));
}

TEST_F(SalesGraphTest, ComparingMondaysTakesEachMondayOnly) {
  for (int week = 0; week < 4; ++week) {
    Sale(At(2026, 3, 2 + 7 * week), "closed", QByteArray::number(100 * (week + 1)).constData(), "0");
    Sale(At(2026, 3, 3 + 7 * week), "closed", "7", "0");  // Tuesdays
  }
  // The Mondays are the 2nd, 9th, 16th and 23rd; the next, the 30th, is past the end.
  const RGraph g = GraphWeekday(Sql(), At(2026, 3, 1, 0), At(2026, 3, 29, 0), 1);
  EXPECT_EQ(Labels(g), QStringList({"2", "9", "16", "23"}));
  EXPECT_EQ(Values(g), QStringList({"100.00", "200.00", "300.00", "400.00"}));
  EXPECT_EQ(g.Total, M("1000"));
  // 0 stands for no weekday, so there are no bars, although the period begins and ends on a
  // Sunday.
  EXPECT_TRUE(GraphWeekday(Sql(), At(2026, 3, 1, 0), At(2026, 3, 29, 0), 0).Bars.empty());
}

TEST_F(SalesGraphTest, WindowStartsEmptyAndAsksBeforeALongDayGraph) {
  TGraphForm f;
  EXPECT_EQ(f.windowTitle(), "Sales graph excl VAT");
  EXPECT_TRUE(f.Bars.empty());
  EXPECT_EQ(f.Chart->title(), "Date:  Fri 20 Mar 2026  Total: 0.00");
  EXPECT_EQ(f.TotalEdit->text(), "0.00");
  EXPECT_EQ(f.DayBox->currentText(), "Fri");
  EXPECT_EQ(f.sortInt, 3);
  Sale(At(2026, 1, 5), "closed", "115", "15");
  Commit();
  testsupport::ScopedDialogs dialogs;
  f.StartDate = At(2026, 1, 1, 0);
  f.EndDate = At(2026, 3, 8, 0);  // 66 days
  // The answer is set up before the click because the question is asked while the click handler
  // runs. After "no" the bars and sortInt must be as they were.
  dialogs->ExpectMessage("This can take a long time! Continue?", platform::mrNo);
  f.BitBtn2Click();
  EXPECT_TRUE(f.Bars.empty());
  EXPECT_EQ(f.sortInt, 3);
  f.EndDate = At(2026, 3, 7, 0);  // 65 days: no question
  f.BitBtn2Click();
  // Both end days get a bar, so 65 days between the dates make 66 bars: 31 + 28 + 7.
  EXPECT_EQ(f.Bars.size(), 66u);
  EXPECT_EQ(f.sortInt, 0);
  EXPECT_EQ(f.TotalEdit->text(), "100.00");
  EXPECT_EQ(f.Chart->title(), "Date:  Thu 1 Jan 2026    Sat 7 Mar 2026  Total: 100.00");
  EXPECT_EQ(f.AxisX->count(), 66);  // repeated day numbers keep their own bars
  // The month grouping writes its widened period back to the window: the end moves from 7 to 31
  // March, while the start is already the first of a month.
  f.BitBtn5Click();
  EXPECT_EQ(f.Chart->title(), "Date:  Thu 1 Jan 2026    Tue 31 Mar 2026  Total: 100.00");
}

TEST_F(SalesGraphTest, WindowOpensOnTodaysSales) {
  // Yesterday's sale must stay out. Today's is stamped 11:00, an hour after the fixed clock, so
  // the opening graph has to cover the whole day and not stop at the present moment.
  Sale(At(2026, 3, 19, 11), "closed", "230", "30");
  Sale(At(2026, 3, 20, 11), "closed", "115", "15");
  Commit();
  TGraphForm f;
  // Building the form leaves it without bars; the first graph comes with showing it.
  f.show();
  QCoreApplication::processEvents();
  ASSERT_EQ(f.Bars.size(), 1u);
  EXPECT_EQ(f.Bars[0].Label, "20");
  EXPECT_EQ(f.TotalEdit->text(), "100.00");
  EXPECT_EQ(f.Chart->title(), "Date:  Fri 20 Mar 2026  Total: 100.00");
}

TEST_F(SalesGraphTest, GraphOfAMonthFitsEveryTillDisplay) {
  // A month of trading: weekdays quieter than the weekend, one credit note.
  for (int d = 1; d <= 31; ++d) {
    const QDate day(2026, 3, d);
    const int base = day.dayOfWeek() >= 5 ? 2400 : 1300;
    // Even days go to the permanent set and odd days to the current one, so the month needs both.
    // On the 12th, a Thursday, 1300 + 444 - 150 = 1594, and the credit note takes 200 off that.
    Sale(At(2026, 3, d, 11), "closed", QByteArray::number(base + 37 * d).constData(), "150", d % 2 == 0);
  }
  Sale(At(2026, 3, 12, 15), "credit", "230", "30");
  Commit();
  TGraphForm f;
  f.StartDate = At(2026, 3, 1, 0);
  f.EndDate = DayEnd(2026, 3, 31);
  f.BitBtn2Click();
  ASSERT_EQ(f.Bars.size(), 31u);
  for (const QSize& size : testsupport::TillDisplays()) {
    SCOPED_TRACE(testsupport::SizeName(size).toStdString());
    // The same form is reused, so it is hidden, moved to the next screen and resized before it is
    // shown and measured again.
    f.hide();
    f.setScreen(testsupport::TillScreen(size));
    f.setGeometry(testsupport::TillScreen(size)->availableGeometry().adjusted(0, 0, 0, -40));
    f.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(testsupport::Fits(f));
    if (size == QSize(1024, 768)) testsupport::Screenshot(f, "sales-graph");
  }
}

}  // namespace
