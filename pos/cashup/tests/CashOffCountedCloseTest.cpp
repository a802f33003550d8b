// One drawer's plain day (cash sales of 134.00 against a float of 300.00) closed as a cashier does it: the
// money counted on the counter stands in the shift, totals and day rows and goes out with the slip; equal
// pay-outs are all listed and counted; a refund takes its money off the staff totals and its hour, and the
// "Sold Per Hour - Top 10" tab lists each hour's own products.
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtSql/QSqlQuery>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "pos/cashup/CashOffU.h"
#include "pos/cashup/DrawerMovements.h"
#include "pos/cashup/MoneyCountU.h"
#include "pos/cashup/tests/CashupDay.h"
#include "pos/cashup/tests/CloseDialogs.h"
#include "pos/core/tests/BackOfficeFixture.h"
#include "shared/DBConnectionModU.h"

namespace {

using namespace cashupday;
using platform::Currency;

int Index(const char* name) {
  for (size_t k = 0; k < cashup::kDenominations.size(); ++k)
    if (QLatin1String(cashup::kDenominations[k].Name) == QLatin1String(name)) return int(k);
  return -1;
}

QString PdfText(const QString& file) {
  QProcess p;
  p.start("pdftotext", {"-layout", file, "-"});
  p.waitForFinished(20000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

class CountedCloseTest : public backoffice::BackOfficeTest {
protected:
  void SetUp() override {
    BackOfficeTest::SetUp();
    ExecSql(Sql(), "insert into USERS (USERID, FIRSTNAME, LASTNAME, UACTIVE) values (?, 'Ann', 'Smith', true)", {kAnn});
    // The drawer's last shift ended at 08:00; this one sold 100.00 and 34.00 in cash since.
    ExecSql(Sql(), "insert into FLOATINTILL (FLOATID, CREGNAMEID, STARTSHIFT, ENDSHIFT, ACTUALAMOUNT, AMOUNT, DIFFERENCE) "
                   "values (7, 1, ?, ?, 300, 300, 0)",
            {At(8, 0, 9), At(8)});
    ExecSql(Sql(), "select gen_id(GEN_FLOATINTILL_FLOATID, 7) from RDB$DATABASE").next();
    Sell(101, "closed", At(9), {{"Bread", "50.00", 2}});
    Sell(102, "closed", At(10), {{"Milk", "17.00", 2}});
    Commit();
    Form->Set_CReg_ID(1, "MAIN STORE");
    Form->The_UserID = backoffice::kHolder;
    Form->Float = Currency(300);
    Form->ServerNotify = [this](const TMainForm::RServerNotify& n) { Sent.push_back(n); };
    platform::Clock::SetFixed(At(20));
    QFile cashup(platform::ProgramFolder() + "QueltoCashUp");
    ASSERT_TRUE(cashup.open(QIODevice::WriteOnly));
  }
  void TearDown() override {
    platform::Clock::Reset();
    BackOfficeTest::TearDown();
  }
  struct RItem {
    const char* name;
    const char* price;
    int qty;
  };
  // A sale of drawer 1 by Ann paid in cash, its VAT 15/115 of its total.
  void Sell(int id, const char* comment, const QDateTime& at, std::initializer_list<RItem> items) {
    Currency total;
    for (const RItem& i : items) total += Currency::FromString(QString::fromLatin1(i.price)) * Currency(i.qty);
    const QString t = total.Format(2), vat = Currency::FromDouble(total.ToDouble() * 15 / 115).Rounded(2).Format(2);
    AddSale(Sql(), {id, false, 1, comment, qPrintable(t), qPrintable(vat), "0", kAnn, at});
    for (const RItem& i : items) {
      const QString line = (Currency::FromString(QString::fromLatin1(i.price)) * Currency(i.qty)).Format(2);
      AddLine(Sql(), {id, false, ++fLine, i.name, "GROCERY", double(i.qty), 0, qPrintable(line), i.price, "1.00",
                      comment, kAnn});
    }
    AddPayment(Sql(), id, {id, false, "Cash", qPrintable(t), "0"});
  }
  std::unique_ptr<TCashOffForm> Open() {
    auto form = std::make_unique<TCashOffForm>();
    form->show();
    QCoreApplication::processEvents();
    return form;
  }
  static TMoneyCountForm& Shown(platform::Form& f) {
    auto& counter = dynamic_cast<TMoneyCountForm&>(f);
    counter.show();
    QCoreApplication::processEvents();
    return counter;
  }
  static void Type(QLineEdit* box, const QString& text) {
    box->clear();
    QTest::keyClicks(box, text);
  }
  // "Close Shift" as the cashier presses it: the counter first (a money count is forced), 100 x 4, 20 x 1
  // and 5 x 2 counted, the counter's "Close Shift", then the two questions.
  void CountAndClose(TCashOffForm& screen) {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectModal("TMoneyCountForm", [&](platform::Form& f) {
      TMoneyCountForm& c = Shown(f);
      Type(c.NumberEdits[size_t(Index("100"))], "4");
      Type(c.NumberEdits[size_t(Index("20"))], "1");
      Type(c.NumberEdits[size_t(Index("5"))], "2");
      EXPECT_EQ(c.TotalCountedEdit->text(), "430.00");
      EXPECT_EQ(c.CashToBankEdit->text(), "130.00");
      EXPECT_EQ(c.CountCheckEdit->text(), "-4.00");
      c.CloseShiftBtnClick();
      return c.ModalResult();
    });
    cashupclose::ExpectClockedInList(*dialogs).ExpectMessage("Would you like to end the shift: CDrawer01?", platform::mrYes)
        .ExpectMessage("PRINT?", platform::mrNo);
    screen.CloseShiftBtn->click();
    EXPECT_EQ(screen.LastCloseError, "");
    Commit();
  }
  Currency Money(const QString& sql, const QVariantList& params = {}) { return Currency::FromVariant(Scalar(sql, params)); }
  int fLine = 0;
  std::vector<TMainForm::RServerNotify> Sent;
};

TEST_F(CountedCloseTest, MoneyCountedOnTheCounterStandsInTheShiftItsTotalsAndTheDay) {
  Form->fAutoSyncActive = true;  // "pos_cashup" goes out with its files
  auto screen = Open();
  ASSERT_EQ(screen->Total_TillEdit->text(), "134.00");
  ASSERT_EQ(screen->FloatEdit->text(), "300.00");
  CountAndClose(*screen);

  QSqlQuery q = ExecSql(Sql(), "select FLOATID, AMOUNT, ACTUALAMOUNT, DIFFERENCE from FLOATINTILL where FLOATID <> 7");
  ASSERT_TRUE(q.next());
  const int id = q.value(0).toInt();
  EXPECT_EQ(Currency::FromVariant(q.value(1)), Currency(134));
  EXPECT_EQ(Currency::FromVariant(q.value(2)), Currency(130));
  EXPECT_EQ(Currency::FromVariant(q.value(3)), Currency(-4));
  EXPECT_FALSE(q.next());
  q.finish();
  for (const char* type : {"Cashoff", "DayTotals"}) {
    SCOPED_TRACE(type);
    QSqlQuery t = ExecSql(Sql(), "select CUT_ACTUALAMOUNT, CUT_DIFFERENCE, CUT_AMOUNT from CASHUPTOTALS where CUT_TYPE = ?",
                          {type});
    ASSERT_TRUE(t.next());
    EXPECT_EQ(Currency::FromVariant(t.value(0)), Currency(130));
    EXPECT_EQ(Currency::FromVariant(t.value(1)), Currency(-4));
    EXPECT_EQ(Currency::FromVariant(t.value(2)), Currency(134));
    EXPECT_FALSE(t.next());
  }
  // The count belongs to the shift; the cash book takes the counted cash.
  EXPECT_EQ(Scalar("select CHD_FLOATID || ' ' || CHD_STATUS from CASHDROP where CHD_TYPE = 'cashup'").toString(),
            QString::number(id) + " counted");
  EXPECT_EQ(Money("select CLOSINGBALANCE from BANKRECON where TYPE = 'pett'"), Currency(130));

  // The slip's two files and the money count go out together.
  ASSERT_FALSE(Sent.empty());
  EXPECT_EQ(Sent[0].MType, "pos_cashup");
  ASSERT_EQ(Sent[0].Files.size(), 3);
  EXPECT_TRUE(Sent[0].Files[0].endsWith(QString("CashUp_%1_Drawer_1_Ending_10Mar2026_200000.xls").arg(id)));
  EXPECT_TRUE(Sent[0].Files[1].endsWith(".pdf"));
  EXPECT_TRUE(Sent[0].Files[2].contains("/temp/MoneyCount_Drawer_1_")) << Sent[0].Files[2].toStdString();
  const QString count = PdfText(Sent[0].Files[2]);
  for (const QString& text : {QString("Money Recon"), "CASH OFF NO: " + QString::number(id),
                              QString("Total Counted: 430.00"), QString("Cash To Bank: 130.00")})
    EXPECT_TRUE(count.contains(text)) << text.toStdString() << "\n" << count.toStdString();
  // The slip carries the counted figures too, and the screen now shows the drawer's next shift.
  EXPECT_TRUE(PdfText(Sent[0].Files[1]).contains("-4.00"));
  EXPECT_EQ(screen->StartDate, At(20));
}

TEST_F(CountedCloseTest, WithoutTheMoneyCountPrintTheSlipGoesOutAlone) {
  platform::Registry().WriteBool("General", "PrintMoneyCount", false);
  Form->fAutoSyncActive = true;
  auto screen = Open();
  CountAndClose(*screen);
  ASSERT_FALSE(Sent.empty());
  EXPECT_EQ(Sent[0].MType, "pos_cashup");
  EXPECT_EQ(Sent[0].Files.size(), 2);
  EXPECT_TRUE(QDir(Form->TempFolder()).entryList({"MoneyCount_*"}).isEmpty());
  EXPECT_EQ(Money("select ACTUALAMOUNT from FLOATINTILL where FLOATID <> 7"), Currency(130));
}

// Two pay-outs of 50.00 with the same text at the same moment and 20.00 received into the drawer: three
// till transactions, each counted on the counter's Cash line and in the cash book's list.
TEST_F(CountedCloseTest, EqualPayOutsAreAllListedAndCounted) {
  platform::Clock::SetFixed(At(11));
  for (const auto& [amount, direction, text] : {std::tuple{"50.00", "credit", "Milk"}, std::tuple{"50.00", "credit", "Milk"},
                                                 std::tuple{"20.00", "debit", "Float top-up"}}) {
    cashup::RDrawerMovement m;
    m.Amount = Currency::FromString(QString::fromLatin1(amount));
    m.CreditDebit = direction;
    m.Description = text;
    m.CashDrawer = 1;
    m.UserID = kAnn;
    cashup::BookDrawerMovement(Sql(), m, "Corner Shop", 15);
  }
  Commit();
  platform::Clock::SetFixed(At(20));
  auto screen = Open();
  const cashup::RCashupFigures& f = screen->Figures;
  ASSERT_EQ(f.TillTransactions.size(), 3u);
  EXPECT_EQ(f.TillTransactions[0].Amount + f.TillTransactions[1].Amount, Currency(-100));
  EXPECT_EQ(f.CashBookList.size(), 3u);
  // 134.00 sold, 100.00 paid out, 20.00 received.
  EXPECT_EQ(screen->Total_TillEdit->text(), "54.00");

  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectModal("TMoneyCountForm", [&](platform::Form& form) {
    TMoneyCountForm& c = Shown(form);
    EXPECT_EQ(c.TillGrid->rowCount(), 3);
    EXPECT_EQ(c.PayoutReceivedEdit->text(), "-80.00");
    Type(c.NumberEdits[size_t(Index("50"))], "7");  // 350.00: 50.00 to bank
    c.CashTimerTimer();                              // the counter's one-second timer writes the Cash line
    c.SaveBtnClick();
    return c.ModalResult();
  });
  screen->MoneyCountBtn->click();
  Commit();
  // The Cash line: its system total holds the pay-outs and the cash received already, so its counted value
  // is the cash to bank as it stands and it is short by what the count is short (50.00 against 54.00).
  EXPECT_EQ(Money("select CDT_USERVALUE from CASHUPDETAILS where CDT_FLOATIDID = -1 and CDT_DESCRIPTION = 'Cash'"),
            Currency::FromString(u"50.00"));
  EXPECT_EQ(Money("select CDT_SYSTEMVALUE from CASHUPDETAILS where CDT_FLOATIDID = -1 and CDT_DESCRIPTION = 'Cash'"),
            Currency::FromString(u"54.00"));
}

// A refund of 30.00 at 09:30 by the same cashier.
TEST_F(CountedCloseTest, RefundsSubtractInStaffTotalsAndTheirHourAndEachHourListsItsOwnProducts) {
  Sell(103, "credit", At(9, 30), {{"Jam", "30.00", 1}});
  Sell(104, "closed", At(10, 15), {{"Eggs", "3.00", 4}, {"Tea", "8.00", 1}});
  Commit();
  auto screen = Open();
  screen->StartDate = At(0);
  screen->EndDate = At(23, 59);

  // Staff totals: the cash of both sales less the refund, in both views.
  screen->NameBox->setCurrentIndex(-1);
  screen->ViewInt = 1;
  screen->RefreshStaffSales();
  TClientDataSet& summary = *screen->fStaffSummary;
  ASSERT_EQ(summary.RecordCount(), 1);
  EXPECT_EQ(summary.Value(0, summary.FieldIndex("WAYOFPAYMENT")).toString(), "Cash");
  EXPECT_EQ(Currency::FromVariant(summary.Value(0, summary.FieldIndex("PAYMENTAMOUNT"))), Currency(124));
  screen->ViewInt = 2;
  screen->RefreshStaffSales();
  Currency grouped;
  for (int i = 0; i < summary.RecordCount(); ++i) grouped += Currency::FromVariant(summary.Value(i, summary.FieldIndex("TOTAL")));
  EXPECT_EQ(grouped, Currency(124));

  // Sales per hour: the refund comes off 09:00.
  screen->RefreshSummary();
  std::map<int, Currency> hours;
  for (const auto& h : screen->LastSummary.Hours) hours[h.Key] = h.Total;
  EXPECT_EQ(hours[9], Currency(70));
  EXPECT_EQ(hours[10], Currency(54));

  // Each hour's products, busiest first.
  const auto products = [&](const char* hour) {
    screen->HourBox->setCurrentIndex(screen->HourBox->findText(hour));
    QStringList rows;
    for (int r = 0; r < screen->HourProductsGrid->rowCount(); ++r)
      rows << screen->HourProductsGrid->item(r, 0)->text() + " " + screen->HourProductsGrid->item(r, 1)->text();
    return rows.join(", ");
  };
  EXPECT_EQ(screen->HourBox->count(), 2);
  EXPECT_EQ(products("09:00"), "Bread 2.00, Jam -1.00");
  EXPECT_EQ(products("10:00"), "Eggs 4.00, Milk 2.00, Tea 1.00");
  EXPECT_EQ(screen->TopTenGrid->rowCount(), 5);
}

}  // namespace
