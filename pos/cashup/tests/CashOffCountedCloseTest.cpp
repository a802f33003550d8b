// One drawer's plain day (cash sales of 134.00 against a float of 300.00): equal pay-outs are all listed
// and counted; a refund takes its money off the staff totals and its hour, and the "Sold Per Hour - Top
// 10" tab lists each hour's own products.
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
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
  Currency Money(const QString& sql, const QVariantList& params = {}) { return Currency::FromVariant(Scalar(sql, params)); }
  int fLine = 0;
  std::vector<TMainForm::RServerNotify> Sent;
};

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
  // The Cash line: the cash to bank with the pay-outs added back and the cash received taken off.
  EXPECT_EQ(Money("select CDT_USERVALUE from CASHUPDETAILS where CDT_FLOATIDID = -1 and CDT_DESCRIPTION = 'Cash'"),
            Currency::FromString(u"130.00"));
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
