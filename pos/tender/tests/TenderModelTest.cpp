// The tender without a screen: running totals, entry keys, opening the form for a sale, and the PAY press
// with its refusals, its save and its one hand-off to the completion.
#include <QtSql/QSqlQuery>

#include "pos/sales/KeyPadU.h"
#include "pos/tender/tests/TenderFixture.h"

using platform::Currency;
using namespace tender;

namespace {

// Works on TTenderModel alone: texts are written straight into Fields, a method is called, and the
// resulting strings and amounts are read back. Writing a text this way recalculates nothing, so a
// test either calls RecalcTenderTotals itself or uses a method that does it.
class TenderModelTest : public tendertest::TenderTest {};

TEST_F(TenderModelTest, RunningTotalsFollowTheFields) {
  Scan(1, 2);  // 20.00
  // The sale is 20.00 throughout, so the change is the tendered sum less 20.00: voucher 1, Zapper
  // 2 and room charge 3 give R6.00 and R-14.00. A surcharge of 12.50 beside 20.00 in cash leaves
  // the tendered amount at R20.00, while a user tender of another name is counted.
  const struct {
    const char* name;
    std::vector<std::pair<TTender, QString>> texts;
    std::vector<TTender> readOnly = {};
    QString userName = {};
    QString tendered;
    QString change;
    // Set when the change is negative, that is, while money is still missing; exactly R0.00 is not
    // red.
    bool red;
    // C for cash or for nothing tendered, D for card, T for bank transfer, and O for a mixture or
    // a user tender.
    QString letter;
    QString clearedField = {};  // a field whose text was no number
  } cases[] = {
      {"nothing tendered", {}, {}, {}, "R0.00", "R-20.00", true, "C"},
      {"card only", {{tCard, "25.00"}}, {}, {}, "R25.00", "R5.00", false, "D"},
      {"card and cash", {{tCard, "5"}, {tCash, "15"}}, {}, {}, "R20.00", "R0.00", false, "O"},
      {"bank transfer", {{tBank, "20"}}, {}, {}, "R20.00", "R0.00", false, "T"},
      {"every other type", {{tVoucher, "1"}, {tZapper, "2"}, {tRoomCharge, "3"}}, {}, {}, "R6.00", "R-14.00", true, "O"},
      {"a surcharge is no tender", {{tCash, "20"}, {tUser, "12.50"}}, {}, "Surcharge", "R20.00", "R0.00", false, "C"},
      {"a user tender counts", {{tUser, "4.25"}}, {}, "Staff Meal", "R4.25", "R-15.75", true, "O"},
      {"a switched-off field adds nothing", {{tCheque, "50"}}, {tCheque}, {}, "R0.00", "R-20.00", true, "C"},
      {"letters are cleared", {{tCash, "12abc"}}, {}, {}, "R0.00", "R-20.00", true, "C", "cash"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cheque is the one field the table switches off, so a list that isn't empty stands for
    // this setting. It is written before Open, which turns it into the field's ReadOnly state.
    Reg.WriteBool("CReg", "DisableCheque", !c.readOnly.empty());
    TTenderModel& m = Open();
    // The database has no user tender types, so opening leaves this field hidden; it is shown by
    // hand for the rows that use it.
    m.Fields[tUser].Visible = true;
    m.UserTenderName = c.userName;
    for (const auto& [t, text] : c.texts) m.Fields[t].Text = text;
    m.RecalcTenderTotals();
    EXPECT_EQ(m.Amount_Edit, c.tendered);
    EXPECT_EQ(m.ChangeEdit, c.change);
    EXPECT_EQ(m.ChangeRed, c.red);
    EXPECT_EQ(m.gFIRS_PaymentType, c.letter);
    // Cash is the whole difference between the two totals: with card 5 and cash 15 they are 20 and
    // 5, which leaves 15.
    EXPECT_EQ(m.TotalSale - m.TotalSale_NoCash, m.TCash);
    if (!c.clearedField.isEmpty()) {
      EXPECT_TRUE(m.Fields[tCash].Text.isEmpty());
    }
  }
  // Without an amount to pay there is no change to show.
  Cash->ToTalEdit->clear();
  // Opened again on the empty total. The 5 in cash must then give "N/A" in red and a zero amount,
  // not 5.00 of change.
  TTenderModel& m = Open();
  m.Fields[tCash].Text = "5";
  m.RecalcTenderTotals();
  EXPECT_EQ(m.ChangeEdit, "N/A");
  EXPECT_TRUE(m.ChangeRed);
  EXPECT_TRUE(m.TableChange.IsZero());
}

TEST_F(TenderModelTest, QuickAmountsClearAndArrowKeys) {
  Scan(1);
  TTenderModel& m = Open();
  ASSERT_EQ(m.Focus, tCash);
  m.SetFieldText(tCash, "12.50");
  // Quick amounts add to what was typed: 12.50 + 50 + 50 = 112.50. The totals follow without a
  // separate call.
  m.AddQuickAmount(50);
  m.AddQuickAmount(50);
  EXPECT_EQ(m.Fields[tCash].Text, "112.50");
  EXPECT_EQ(m.TotalSale, Currency::FromString(u"112.50"));
  // Zero is the clearing key: it empties the field instead of adding nothing.
  m.AddQuickAmount(0);
  EXPECT_TRUE(m.Fields[tCash].Text.isEmpty());

  // "C" leaves the room charge and the user tender alone.
  for (TTender t : {tCash, tCard, tRoomCharge, tUser}) m.Fields[t].Text = "1";
  m.ClearAmounts();
  EXPECT_TRUE(m.Fields[tCash].Text.isEmpty());
  EXPECT_TRUE(m.Fields[tCard].Text.isEmpty());
  EXPECT_EQ(m.Fields[tRoomCharge].Text, "1");
  EXPECT_EQ(m.Fields[tUser].Text, "1");

  // The arrows run in a ring, so Up from cash lands on room charge and Down from there returns to
  // cash. A hidden cheque field is stepped over in both directions, which makes card and voucher
  // neighbours.
  const struct {
    TTender from;
    int key;
    bool chequeVisible;
    TTender to;
  } moves[] = {{tCash, kKeyUp, true, tRoomCharge},  {tRoomCharge, kKeyDown, true, tCash},
               {tCard, kKeyDown, true, tCheque},    {tCard, kKeyDown, false, tVoucher},
               {tVoucher, kKeyUp, false, tCard},    {tAccount, kKeyDown, true, tBank}};
  for (const auto& mv : moves) {
    m.Fields[tCheque].Visible = mv.chequeVisible;
    // The arrow key starts from the current focus, so the focus is set first. The selected list
    // row has to move along with it.
    m.FocusField(mv.from);
    m.RouteArrowKey(mv.key);
    EXPECT_EQ(m.Focus, mv.to) << FieldName(mv.from).toStdString();
    EXPECT_EQ(m.ItemIndex, ListPosition(mv.to));
  }
  // The account field hides the invoice details; the key pad follows the field.
  m.WayOfPayBoxClick(9);
  // Row 9 selects the account field, but the index settles on 8, the row of that field.
  EXPECT_EQ(m.Focus, tAccount);
  EXPECT_EQ(m.ItemIndex, 8);
  EXPECT_FALSE(m.DetailFieldsVisible);
  m.WayOfPayBoxClick(3);
  EXPECT_TRUE(m.DetailFieldsVisible);
  EXPECT_EQ(KeyPad_CompName, "CcEdit");
  // Surcharge is taken through its own button only.
  m.UserTenderTypes = {"Staff Meal", "Surcharge"};
  m.cbUserTenderChange("Surcharge");
  // Although it is in the list of types, the choice is dropped and no name is kept.
  EXPECT_TRUE(m.UserTenderName.isEmpty());
  EXPECT_EQ(m.ItemIndex, 17);
}

TEST_F(TenderModelTest, OpeningOffersTheTillsTenderTypes) {
  Scan(1);
  {
    Reg.WriteBool("CReg", "DisableCash", true);
    // With cash switched off, its list row is blank and the focus starts on card, the next field
    // that accepts input.
    TTenderModel& m = Open();
    EXPECT_TRUE(m.Fields[tCash].ReadOnly);
    EXPECT_TRUE(m.WayOfPayBox[0].isEmpty());
    EXPECT_EQ(m.Focus, tCard);
    EXPECT_EQ(m.ItemIndex, 2);
    EXPECT_FALSE(m.Fields[tUser].Visible) << "no user tender types";
    EXPECT_EQ(m.Caption, "Tender");
    EXPECT_EQ(m.Left, 0);
    EXPECT_EQ(m.Top, 0);
  }
  {
    // With these ten settings on there is no field left to take the focus, so opening must end
    // with kNoFocus and not on a read-only field.
    for (const char* s : {"DisableCash", "DisableCard", "DisableCheque", "DisableVoucher", "DisableAccount",
                          "DisableEFT", "DisableSnapscan", "DisableZapper", "DisableRoomCharge", "DisableUserTender"})
      Reg.WriteBool("CReg", s, true);
    TTenderModel& m = Open();
    EXPECT_EQ(m.Focus, kNoFocus);
    // Switched back because the next block opens its model on the same registry.
    for (const char* s : {"DisableCash", "DisableCard", "DisableCheque", "DisableVoucher", "DisableAccount",
                          "DisableEFT", "DisableSnapscan", "DisableZapper", "DisableRoomCharge", "DisableUserTender"})
      Reg.WriteBool("CReg", s, false);
  }
  {
    ExecSql(Sql(), "insert into PAYMETHOD (PAYMETHODID, METHOD, METHODTYPE) values (40, 'Staff Meal', 'user')");
    // Puts the sale's total into the card field on opening and moves the focus there. The letter D
    // shows that the totals have been run as well.
    Reg.WriteBool("CReg", "CardMaxMatchInv", true);
    TTenderModel& m = Open();
    EXPECT_EQ(m.UserTenderTypes, QStringList{"Staff Meal"});
    EXPECT_TRUE(m.Fields[tUser].Visible);
    EXPECT_EQ(m.Fields[tCard].Text, Total());
    EXPECT_EQ(m.Focus, tCard);
    EXPECT_EQ(m.gFIRS_PaymentType, "D");
    Reg.WriteBool("CReg", "CardMaxMatchInv", false);
  }
}

TEST_F(TenderModelTest, AReopenedSaleShowsItsStoredPayments) {
  Scan(1, 10);  // 100.00
  // Stores the sale first, since the payment rows below need its id.
  ASSERT_TRUE(Cash->addProduct(false, false));
  // Marks the sale as an existing one, so that opening the tender reads its payments.
  Cash->NewTableFlag = false;
  const int sale = Cash->opentable_ID_Var;
  ASSERT_GT(sale, 0);
  // The table is a parameter because a sale's payments are read from both PAYMENT and PAYMENTTEMP.
  // The order of the calls matters too: the last row decides the focus.
  const auto pay = [&](const char* table, const char* way, const char* total, const char* tip, const char* ref) {
    ExecSql(Sql(),
            QString("insert into %1 (PAYMENTID, OPENTABLEID, WAYOFPAYMENT, TOTAL, TIP, REFERENCE, TID, BANK, SECTION) "
                    "values (-1, ?, ?, ?, ?, ?, 'T1', 'B1', 'S1')")
                .arg(table),
            {sale, way, total, tip, ref});
  };
  pay("PAYMENT", "Cash", "50.0000", "0", "CASHREF");
  // A surcharge keeps its amount in TIP with a TOTAL of 0, and the user field must show the 12.50
  // from there.
  pay("PAYMENTTEMP", "Surcharge", "0", "12.5000", "SURREF");
  pay("PAYMENTTEMP", "Credit Card", "30.0000", "0", "CARDREF");
  pay("PAYMENTTEMP", "Voucher", "5.0000", "0", "VOUCHERREF");
  ExecSql(Sql(), "insert into SLIPDETAILS (SLIPID, OPENTABLEID, CUSTOMERDETAILS) values (-1, ?, 'Deliver to gate 3')",
          {sale});
  TTenderModel& m = Open();
  EXPECT_EQ(m.Fields[tCash].Text, "50.00");
  EXPECT_EQ(m.Fields[tCard].Text, "30.00");
  EXPECT_EQ(m.Fields[tVoucher].Text, "5.00");
  EXPECT_EQ(m.Fields[tUser].Text, "12.50");
  EXPECT_EQ(m.UserTenderName, "Surcharge");
  EXPECT_EQ(m.Focus, tVoucher) << "the field of the last row read";
  // The voucher row leaves the references of the row before it; the surcharge is no tendered money.
  EXPECT_EQ(m.fPaymentReference, "CARDREF");
  EXPECT_EQ(m.fRef_TID, "T1");
  // 50 + 30 + 5; the surcharge of 12.50 is left out.
  EXPECT_EQ(m.TotalSale, Currency(85));
  EXPECT_EQ(m.DetailMemo, "Deliver to gate 3");
}

}  // namespace
