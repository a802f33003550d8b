// Foreign-currency tender: the form's calculation on the worked examples, tender and change rows stored and
// read back for a saved sale, the rates saved as a new set, and the sale total per currency for the slip.
#include <QtSql/QSqlQuery>

#include "pos/tender/MultiCurrencyU.h"
#include "pos/tender/TenderButtons.h"
#include "pos/tender/tests/TenderFixture.h"

using platform::Currency;
using namespace tender;

namespace {

// The fixture sets up rates and a stored sale, types into the form's edits and reads the rows back
// from EXCHANGE_PAYMENT. The tests built on it register the expected dialog first, because its
// handler runs inside the call that opens the form, and check the database and tender fields after
// that call returns.
class MultiCurrencyTest : public tendertest::TenderTest {
protected:
  // Rates are read in key order: add them in the order of the rows.
  void AddRate(const char* name, const char* rate) {
    // Code and symbol are cut from the name, so "Dollar" gets "DOL" and "D". Every added rate is
    // active.
    ExecSql(Sql(),
            "insert into EXCHANGE_RATE (EXR_ID, EXR_CURRENCY, EXR_RATE, EXR_ACTIVE, EXR_CODE, EXR_SYMBOL) "
            "values (-1, ?, ?, true, ?, ?)",
            {name, rate, QString(name).left(3).toUpper(), QString(name).left(1)});
  }
  // A sale of 100.00, stored, with the rates Local Curr 1 and Dollar 18.08.
  TTenderModel& SavedSale() {
    // Local Curr goes in first and so takes row 0, with Dollar in row 1. The tests address the
    // edits by these indexes.
    AddRate("Local Curr", "1");
    AddRate("Dollar", "18.08");
    Scan(1, 10);
    // EXPECT is used because ASSERT macros return without a value and cannot stand in a function
    // that returns a reference.
    EXPECT_TRUE(Cash->addProduct(false, false));
    Cash->UpdateTableFlag = false;
    return Open();
  }
  // Amounts are in the row's own currency. The tests read the totals straight after typing, with
  // no separate call to recalculate.
  static void Type(TfrmMultiCurrency& f, int row, const char* cash, const char* card) {
    f.edtTender_Cash[row]->setText(cash);
    f.edtTender_CC[row]->setText(card);
  }
  QList<QStringList> StoredRows() {
    QList<QStringList> rows;
    // Rows come back in the order they were stored, without the split tender's 'TENDER' rows.
    // Fixed decimals make the texts comparable: a rate of 18.08 reads as "18.0800".
    QSqlQuery q = ExecSql(Sql(),
                          "select EXP_CURRENCY, EXP_WAYOFPAY, EXP_AMOUNT, EXP_RATE from EXCHANGE_PAYMENT "
                          "where EXP_INV = ? and EXP_CURRENCY <> 'TENDER' order by EXP_ID",
                          {Cash->opentable_ID_Var});
    while (q.next())
      rows << QStringList{q.value(0).toString(), q.value(1).toString(), Currency::FromVariant(q.value(2)).Format(2),
                          Currency::FromVariant(q.value(3)).Format(4)};
    return rows;
  }
};

std::array<RCurrencyRow, kCurrencyRows> Rows(std::initializer_list<RCurrencyRow> given) {
  std::array<RCurrencyRow, kCurrencyRows> rows;
  // Unused rows get a blank name and rate 0, which adds nothing to the totals, so a case lists
  // only the rows it needs.
  rows.fill({"", "0", "", "", "0.00", "0.00"});
  int i = 0;
  // There is no bounds check here: a case must not list more than kCurrencyRows rows.
  for (const RCurrencyRow& r : given) rows[i++] = r;
  return rows;
}

TEST(CurrencyCalculation, WorkedExamples) {
  const struct {
    const char* name;
    QString total;
    std::array<RCurrencyRow, kCurrencyRows> rows;
    // Pairs of row index and expected text. A row that is not listed is not checked, and an empty
    // list skips that column altogether.
    std::vector<std::pair<int, QString>> due, tenderTotal, local, balance;
    QString localBal;
    const char *cash, *card;  // what the tender receives
  } cases[] = {
      {"amount due per currency", "100.00",
       Rows({{"Local Curr", "1", "", "", "0.00", "0.00"}, {"Dollar", "18.08", "", "", "0.00", "0.00"}}),
       {{0, "100.00"}, {1, "5.53"}, {2, "0.00"}}, {}, {}, {{0, "100.00"}, {1, "5.53"}}, "0.00", "0", "0"},
      {"cash and card in two currencies", "100.00",
       Rows({{"Local Curr", "1", "", "", "50", "0.00"}, {"Dollar", "18.08", "", "", "2", "0.5"}}),
       {}, {{0, "50.00"}, {1, "2.50"}}, {{0, "50.00"}, {1, "45.20"}}, {{0, "4.80"}, {1, "0.27"}}, "95.20", "86.16",
       "9.04"},
      {"a small total at a high rate", "1.00", Rows({{"Local Curr", "1", "", "", "0", "0"}, {"Yen", "202", "", "", "0", "0"}}),
       {{1, "0.01"}}, {}, {}, {}, "0.00", "0", "0"},
      {"paid over", "100.00",
       Rows({{"Local Curr", "1", "", "", "120", "0"}, {"Dollar", "18.08", "", "", "0", "0"}}),
       {}, {}, {}, {{0, "-20.00"}, {1, "-1.11"}}, "120.00", "120", "0"},
      {"a row at rate 0 counts for nothing", "100.00",
       Rows({{"Local Curr", "1", "", "", "0", "0"}, {"Euro", "0", "", "", "7", "0"}}),
       {{1, "0.00"}}, {{1, "7.00"}}, {{1, "0.00"}}, {{1, "0.00"}}, "0.00", "0", "0"},
      {"change given in two currencies", "20.00",
       Rows({{"Local Curr", "1", "", "", "1.92", "0"}, {"Dollar", "18.08", "", "", "1", "0"}}),
       {}, {}, {}, {{0, "0.00"}, {1, "0.00"}}, "20.00", "20", "0"},
      // Each row's local value rounds down a little: the tender gets the shown 2.00, not the 2.008 the
      // amounts come to before rounding.
      {"rounded rows that sum below their rounded sum", "10.00",
       Rows({{"Rand A", "1.004", "", "", "1", "0"}, {"Rand B", "1.004", "", "", "1", "0"}}),
       {}, {}, {{0, "1.00"}, {1, "1.00"}}, {}, "2.00", "2.00", "0"},
      // One row paid half cash, half card: the cash part is rounded on its own, the card part is the rest of
      // the row's shown value, so the two add up to it.
      {"cash and card of one row share its rounded value", "50.00",
       Rows({{"Local Curr", "1", "", "", "0", "0"}, {"Dollar", "18.0833", "", "", "1", "1"}}),
       {}, {{1, "2.00"}}, {{1, "36.17"}}, {}, "36.17", "18.08", "18.09"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // In the two-currency case, 2.50 dollars at 18.08 make 45.20, and with 50.00 local that is
    // 95.20. The 4.80 left is 0.27 dollars. Cash is 50 + 36.16 = 86.16 and card is 9.04.
    const RCurrencyCalc r = RecalculateRows(c.total, c.rows);
    EXPECT_FALSE(r.Error);
    for (const auto& [i, text] : c.due) EXPECT_EQ(r.Due[i], text) << "row " << i;
    for (const auto& [i, text] : c.tenderTotal) EXPECT_EQ(r.TenderTotal[i], text) << "row " << i;
    for (const auto& [i, text] : c.local) EXPECT_EQ(r.Local[i], text) << "row " << i;
    for (const auto& [i, text] : c.balance) EXPECT_EQ(r.Balance[i], text) << "row " << i;
    EXPECT_EQ(r.LocalBal, c.localBal);
    // Compared as amounts, not text, so a case may write "120" or "2.00".
    EXPECT_EQ(r.CashTender, Currency::FromString(QString::fromLatin1(c.cash)));
    EXPECT_EQ(r.CardTender, Currency::FromString(QString::fromLatin1(c.card)));
    // Holds for each case, including 2 x 18.0833 = 36.17, where cash takes 18.08 and card the
    // remaining 18.09.
    EXPECT_EQ((r.CashTender + r.CardTender).Format(2), r.LocalBal) << "the tender gets what the form shows";
  }
  // Text that is not a number, as an amount or as a rate, raises Error instead of counting as
  // zero.
  EXPECT_TRUE(RecalculateRows("100", Rows({{"Local Curr", "1", "", "", "ten", "0"}})).Error);
  EXPECT_TRUE(RecalculateRows("100", Rows({{"Local Curr", "x", "", "", "0", "0"}})).Error);
}

TEST_F(MultiCurrencyTest, TenderRowsAreStoredAndShownAgainAsSaved) {
  TTenderModel& m = SavedSale();
  // A split-tender row of the same sale is planted before the form opens, to prove that saving the
  // currency rows does not remove it.
  ExecSql(Sql(), "insert into EXCHANGE_PAYMENT (EXP_ID, EXP_CURRENCY, EXP_RATE, EXP_INV, EXP_WAYOFPAY, EXP_AMOUNT) "
                 "values (-1, 'TENDER', 1, ?, 'Cash', 10)",
          {Cash->opentable_ID_Var});
  Dialogs->ExpectModal("TfrmMultiCurrency", [](platform::Form& f) {
    auto& form = static_cast<TfrmMultiCurrency&>(f);
    form.show();
    EXPECT_EQ(form.edtTotal[0]->text(), "100.00");
    EXPECT_EQ(form.edtTotal[1]->text(), "5.53");
    // Only two rates: the other rows stay blank at rate 0.
    for (int i = 2; i < kCurrencyRows; ++i) {
      EXPECT_TRUE(form.edtCurr[i]->text().isEmpty());
      EXPECT_EQ(form.edtExchange[i]->text(), "0.0000");
    }
    // When tendering, the rates can only be read; they open for typing when gEdit is set.
    EXPECT_TRUE(form.edtExchange[1]->isReadOnly());
    Type(form, 0, "50", "0.00");
    Type(form, 1, "2", "0.5");
    EXPECT_EQ(form.edtLocal_Bal->text(), "95.20");
    form.close();
    return platform::mrOk;
  });
  MultiCurrencyClick(m);
  // Each non-zero amount has its own row per way of payment, kept in the foreign currency with its
  // rate: 2.00 dollars, not 36.16. The 0.00 card amount of Local Curr leaves no row.
  EXPECT_EQ(StoredRows(), (QList<QStringList>{{"Local Curr", "Cash", "50.00", "1.0000"},
                                              {"Dollar", "Cash", "2.00", "18.0800"},
                                              {"Dollar", "Credit Card", "0.50", "18.0800"}}));
  EXPECT_EQ(m.Fields[tCash].Text, "86.16");
  EXPECT_EQ(m.Fields[tCard].Text, "9.04");
  EXPECT_EQ(Count("select count(*) from EXCHANGE_PAYMENT where EXP_CURRENCY = 'TENDER'"), 1)
      << "the split tender's rows stay";

  // Opening the tender again for the reopened sale shows the saved amounts once each.
  Dialogs->ExpectModal("TfrmMultiCurrency", [](platform::Form& f) {
    auto& form = static_cast<TfrmMultiCurrency&>(f);
    form.show();
    EXPECT_EQ(form.edtTender_Cash[0]->text(), "50.00");
    EXPECT_EQ(form.edtTender_Cash[1]->text(), "2.00");
    EXPECT_EQ(form.edtTender_CC[1]->text(), "0.50");
    for (int i = 2; i < kCurrencyRows; ++i) EXPECT_EQ(form.edtTender_Total[i]->text(), "0.00");
    EXPECT_EQ(form.edtLocal_Bal->text(), "95.20");
    form.close();
    return platform::mrOk;
  });
  // No click is needed this time: the form is expected from Open() itself, as the sale already has
  // currency rows. Closing it unchanged must not add a second set.
  Open();
  EXPECT_EQ(StoredRows().size(), 3);
}

TEST_F(MultiCurrencyTest, TheTenderGetsTheTotalTheFormShows) {
  // Neither rate is 1, so both rows lose a fraction: 1.004 is shown as 1.00 in each, while 2.008
  // rounded once would be 2.01.
  AddRate("Rand A", "1.004");
  AddRate("Rand B", "1.004");
  Scan(1, 10);
  ASSERT_TRUE(Cash->addProduct(false, false));
  Cash->UpdateTableFlag = false;
  TTenderModel& m = Open();
  QString shown;
  Dialogs->ExpectModal("TfrmMultiCurrency", [&](platform::Form& f) {
    auto& form = static_cast<TfrmMultiCurrency&>(f);
    form.show();
    Type(form, 0, "1", "0");
    Type(form, 1, "1", "0");
    shown = form.edtLocal_Bal->text();
    form.close();
    return platform::mrOk;
  });
  MultiCurrencyClick(m);
  EXPECT_EQ(shown, "2.00");  // 1.00 and 1.00, though the amounts come to 2.008
  EXPECT_EQ(m.Fields[tCash].Text, shown);
  // With no card amount the field stays empty rather than showing 0.00.
  EXPECT_TRUE(m.Fields[tCard].Text.isEmpty());
}

TEST_F(MultiCurrencyTest, ChangeRowsAreNegativeAndABadAmountKeepsTheOldRows) {
  TTenderModel& m = SavedSale();
  Dialogs->ExpectModal("TfrmMultiCurrency", [](platform::Form& f) {
    auto& form = static_cast<TfrmMultiCurrency&>(f);
    form.show();
    EXPECT_EQ(form.lbTotal->text(), "Change");
    EXPECT_EQ(form.Label4->text(), "As Cash");
    Type(form, 1, "1", "0");
    // One dollar covers 18.08 of the 20.00 change, which leaves 1.92 local.
    EXPECT_EQ(form.edtAmountDue[0]->text(), "1.92");
    Type(form, 0, "1.92", "0");
    for (int i = 0; i < 2; ++i) EXPECT_EQ(form.edtAmountDue[i]->text(), "0.00");
    form.close();
    return platform::mrOk;
  });
  ShowChangeCurrencies(m, Currency(20));
  // The amounts were typed as positive and get their minus sign when stored. Rows follow the
  // form's order, although the dollar was typed first.
  EXPECT_EQ(StoredRows(), (QList<QStringList>{{"Local Curr", "Cash", "-1.92", "1.0000"},
                                              {"Dollar", "Cash", "-1.00", "18.0800"}}));

  Dialogs->ExpectModal("TfrmMultiCurrency", [](platform::Form& f) {
    auto& form = static_cast<TfrmMultiCurrency&>(f);
    form.show();
    EXPECT_EQ(form.edtTender_Cash[0]->text(), "1.92") << "change rows show again in change mode";
    Type(form, 0, "5", "0");
    // Row 0 is valid and only row 1 is bad, yet neither may be stored: one bad amount refuses the
    // whole set.
    Type(form, 1, "two", "0");
    EXPECT_EQ(form.lbTotal->text(), "ERROR");
    form.close();
    return platform::mrOk;
  });
  Dialogs->ExpectMessage("Exchange rate is not in the right format");
  ShowChangeCurrencies(m, Currency(20));
  EXPECT_EQ(StoredRows().size(), 2);
}

TEST_F(MultiCurrencyTest, SavedRatesBecomeTheActiveSet) {
  AddRate("Local Curr", "1");
  AddRate("Dollar", "18.08");
  TfrmMultiCurrency form;
  // Set before show(), so that the form opens with editable rates.
  form.gEdit = true;
  form.gTotal = 1;
  form.show();
  EXPECT_FALSE(form.edtExchange[1]->isReadOnly());
  form.edtExchange[1]->setText("17.50");
  form.edtCurr[2]->setText("Euro");
  form.edtExchange[2]->setText("19.25");
  Dialogs->ExpectMessage("Save any changes made?", platform::mrYes);
  form.close();
  // Every row of the form is stored, blank ones included, so the active count equals
  // kCurrencyRows, not 3.
  EXPECT_EQ(Count("select count(*) from EXCHANGE_RATE where EXR_ACTIVE = true"), kCurrencyRows);
  // The two earlier rates are kept but switched to inactive, not overwritten or deleted.
  EXPECT_EQ(Count("select count(*) from EXCHANGE_RATE where EXR_ACTIVE = false"), 2);
  // 35 / 17.50 = 2.00 dollars and 35 / 19.25 = 1.818, given as 1.82 euros. The blank rows at rate
  // 0 are left out, hence three entries.
  const QList<RRate> totals = ExchangeTotals(Currency(35));
  ASSERT_EQ(totals.size(), 3);
  EXPECT_EQ(totals[1].TheCurrency, "Dollar");
  EXPECT_DOUBLE_EQ(totals[1].TheAmount, 2.0);
  EXPECT_EQ(totals[2].TheCurrency, "Euro");
  EXPECT_DOUBLE_EQ(totals[2].TheAmount, 1.82);

  // A rate that is no number stores nothing.
  TfrmMultiCurrency again;
  again.gEdit = true;
  again.show();
  again.edtExchange[1]->setText("lots");
  Dialogs->ExpectMessage("Save any changes made?", platform::mrYes);
  // Messages are expected in the order they appear: the question is answered with yes first, and
  // only then is the rate refused.
  Dialogs->ExpectMessage("Exchange rate is not in the right format");
  again.close();
  EXPECT_EQ(Count("select count(*) from EXCHANGE_RATE where EXR_ACTIVE = true and EXR_CURRENCY = 'Euro'"), 1);
}

}  // namespace
