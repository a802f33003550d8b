// The payment rows a completion writes for the amounts typed, and their correction after a card receipt.
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include "pos/sales/KeyboardU.h"
#include "pos/tender/tests/CompletionFixture.h"

using platform::Currency;
using namespace tender;

namespace {

// The cases fill this struct by position, so a member put in the middle shifts the values after
// it. The stored rows are in PAYMENTTEMP before the form opens; rows is the whole expected content
// of the sale afterwards, in order.
struct RRowsCase {
  const char* name;
  QString total;                                // the sale total as the sales screen shows it
  std::vector<std::pair<TTender, QString>> fields;
  const char* change;
  QString userTender = {};
  std::vector<QString> tipAnswers = {};         // key pad answers, in order; empty: no tip prompt
  QList<RPaymentRow> stored = {};               // rows of the sale before completion
  QList<RPaymentRow> rows = {};
};
// GoogleTest finds this overload through the argument's namespace and prints the case name on a
// failure instead of the raw bytes of the struct.
void PrintTo(const RRowsCase& c, std::ostream* os) { *os << c.name; }

Currency C(const char* text) { return Currency::FromString(QString::fromLatin1(text)); }

class PaymentRows : public tendertest::CompletionTest, public ::testing::WithParamInterface<RRowsCase> {};

TEST_P(PaymentRows, Written) {
  const RRowsCase& c = GetParam();
  Scan(1, 2);
  ASSERT_TRUE(Cash->addProduct(false, false));
  const int id = Cash->opentable_ID_Var;
  // These rows must be in the table before Open, because the form loads the payments of the sale
  // while it opens.
  for (const RPaymentRow& r : c.stored)
    ExecSql(Sql(), "insert into PAYMENTTEMP (PAYMENTID, OPENTABLEID, WAYOFPAYMENT, TOTAL, TIP) values (gen_id(GEN_PAYMENTTEMP_PAYMENTID, 1), ?, ?, ?, ?)",
            {id, r.WayOfPayment, r.Total.ToVariant(), r.Tip.ToVariant()});
  TTenderModel& m = Open();
  Cash->ToTalEdit->setText(c.total);
  for (RTenderField& f : m.Fields) f.Text.clear();  // the stored rows the form loaded are not typed amounts
  for (const auto& [t, text] : c.fields) m.Fields[t].Text = text;
  m.UserTenderName = c.userTender;
  // The change is handed in and not worked out from the typed amounts. CashLessTheChange types 100
  // and gives a change of 20, so the row must hold 100 - 20 = 80, although the total is 20.00.
  m.TableChange = C(c.change);
  if (!c.tipAnswers.empty()) {
    Reg.WriteBool("Slip", "TipPrompt", true);
    // One key pad is queued for each answer, so a refused answer must bring the pad up again. With
    // a change of 20, "30" is too big and "x" is no amount; "5" is taken and lands in the tip
    // column beside the 80 in cash.
    for (const QString& answer : c.tipAnswers) {
      Dialogs->ExpectModal("TfrmKeyboard", [answer](platform::Form& f) {
        static_cast<TfrmKeyboard&>(f).Edit1->setText(answer);
        return platform::mrOk;
      });
      if (answer == "30") Dialogs->ExpectMessage("Tip amount is to big");
      if (answer == "x") Dialogs->ExpectMessage("Tip amount not valid");
    }
  }
  WritePayments(m, PlanPayments(m));
  EXPECT_EQ(Payments(id), c.rows);
}

// With account and cash together the change comes off the cash alone: 100 stays on account and 50
// - 30 = 20 is cash. Account by itself carries the reduction, 100 - 10 = 90. A user tender named
// Cash gives one row of 10, not two rows and not 20.
INSTANTIATE_TEST_SUITE_P(
    Completion, PaymentRows,
    ::testing::Values(
        RRowsCase{"ZeroTotalIsOneCashRowOfNothing", "0.00", {{tCard, "5"}}, "0", {}, {},
                  {{"Voucher", C("3"), {}}}, {{"Cash", {}, {}}}},
        RRowsCase{"CashLessTheChange", "20.00", {{tCash, "100"}}, "20", {}, {}, {}, {{"Cash", C("80"), {}}}},
        RRowsCase{"TipTakenOutOfTheChange", "20.00", {{tCash, "100"}}, "20", {}, {"30", "x", "5"}, {},
                  {{"Cash", C("80"), C("5")}}},
        RRowsCase{"AccountAloneGivesNoChange", "90.00", {{tAccount, "100"}}, "10", {}, {}, {},
                  {{"Account", C("90"), {}}}},
        RRowsCase{"AccountWithCashKeepsTheAccountAmount", "120.00", {{tAccount, "100"}, {tCash, "50"}}, "30", {}, {}, {},
                  {{"Account", C("100"), {}}, {"Cash", C("20"), {}}}},
        RRowsCase{"SurchargeIsATipWithoutTotal", "5.00", {{tUser, "15"}, {tCash, "5"}}, "0", "Surcharge", {}, {},
                  {{"Surcharge", {}, C("15")}, {"Cash", C("5"), {}}}},
        RRowsCase{"AUserTenderNamedCashSharesTheCashRow", "20.00", {{tUser, "10"}, {tCash, "10"}}, "0", "Cash", {}, {},
                  {{"Cash", C("10"), {}}}},
        RRowsCase{"NothingTypedKeepsStoredRowsAndAddsCash", "20.00", {}, "0", {}, {}, {{"Credit Card", C("20"), {}}},
                  {{"Credit Card", C("20"), {}}, {"Cash", {}, {}}}}));

using CardCorrection = tendertest::CompletionTest;

TEST_F(CardCorrection, AnApprovedCardReceiptCorrectsASingleRow) {
  Scan(1, 2);
  ASSERT_TRUE(Cash->addProduct(false, false));
  const int id = Cash->opentable_ID_Var;
  // The correction is recorded on this receipt row, whose response code '00' stands for the
  // approval in the test name.
  ExecSql(Sql(), "insert into INT_RECEIPT (IRE_ID, IRE_OPENTABLEID, IRE_RESPONSECODE) values (1, ?, '00')", {id});
  ExecSql(Sql(), "insert into PAYMENTTEMP (PAYMENTID, OPENTABLEID, WAYOFPAYMENT, TOTAL, TIP) values (1, ?, 'Cash', 20, 0)", {id});
  ASSERT_TRUE(CorrectCardTender("Credit Card", id));
  EXPECT_EQ(Payments(id), (QList<RPaymentRow>{{"Credit Card", Currency(20), {}}}));
  EXPECT_EQ(Text("select IRE_CORRECTED from INT_RECEIPT where IRE_ID = 1"), "Set Cash to Credit Card");

  // Two rows are left as they are.
  ExecSql(Sql(), "insert into PAYMENTTEMP (PAYMENTID, OPENTABLEID, WAYOFPAYMENT, TOTAL, TIP) values (2, ?, 'Cash', 5, 0)", {id});
  // The earlier correction succeeded with one row, so the second row is what makes this call
  // return false; the first row must keep its corrected name.
  EXPECT_FALSE(CorrectCardTender("Voucher", id));
  EXPECT_EQ(Payments(id).size(), 2);
  EXPECT_EQ(Payments(id)[0].WayOfPayment, "Credit Card");
}

}  // namespace
