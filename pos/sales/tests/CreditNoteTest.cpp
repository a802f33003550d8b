// Refunds on a real store database: a credit note taken from the till home menu for a closed sale, paid
// through the tender, and what is left of the sale for the next one.
#include <QtWidgets/QLineEdit>

#include "pos/core/DataModuleBase.h"
#include "pos/core/DMUnit.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/sales/CreditNote.h"
#include "pos/sales/InputKeyU.h"
#include "pos/sales/KeyboardU.h"
#include "pos/sales/SelectU.h"
#include "pos/tender/tests/CompletionFixture.h"

using platform::Currency;
using namespace tender;

namespace {

class CreditNoteTest : public tendertest::CompletionTest {
protected:
  void SetUp() override {
    CompletionTest::SetUp();
    for (int right : {31, 42, 61}) ExecSql(Sql(), "insert into ACCESS (USERID, ACCESSNUMBER) values (?, ?)", {entrytest::kSam, right});
    MainForm->CommitWork();
  }
  // A closed sale of three apples and a bread, paid in cash; its number.
  int ClosedSale() {
    Scan(1, 3);
    Scan(2, 1);
    TTenderModel& m = Open();
    m.SetFieldText(tCash, "42.50");
    m.Pay_ButtonClick();
    EXPECT_TRUE(m.OK_Done);
    return Cash->opentable_ID_Var;
  }
  void Keyboard(const QString& text, bool ok = true) {
    Dialogs->ExpectModal("TfrmKeyboard", [text, ok](platform::Form& f) {
      static_cast<TfrmKeyboard&>(f).Edit1->setText(text);
      return int(ok ? platform::mrOk : platform::mrCancel);
    });
  }
  void CodePrompt(const QString& code, const QString& refusal = {}) {
    Dialogs->ExpectModal("TInputKeyForm", [code](platform::Form& f) {
      auto& prompt = static_cast<TInputKeyForm&>(f);
      prompt.PassEdit->setText(code);
      prompt.Ok_Button->click();
      return prompt.ModalResult() == 0 ? int(platform::mrCancel) : prompt.ModalResult();
    });
    if (!refusal.isEmpty()) Dialogs->ExpectMessage(refusal);
  }
  // "Refund 9" for invoice `number`, the whole invoice listed or not, Sam signing in.
  void Refund(int number, bool listAll) {
    Keyboard(QString::number(number));
    Dialogs->ExpectMessage("List the entire invoice?", listAll ? platform::mrYes : platform::mrNo);
    CodePrompt("2222");
    TSelectForm menu;
    CreditNote(menu);
  }
  int LineOf(int pid) const {
    for (int i = 0; i < Lines().size(); ++i)
      if (Lines()[i].PID_Array == pid) return i;
    return -1;
  }
  // Pays the credit note on the screen in cash.
  void PayCredit(const QString& amount) {
    TTenderModel& m = Open();
    m.SetFieldText(tCash, amount);
    TTenderServices::Completion->Do_Done(m);
    EXPECT_TRUE(m.OK_Done);
  }
  int CreditNotes() { return Count("select count(*) from OPENTABLETEMP where SALEISACREDIT"); }
};

TEST_F(CreditNoteTest, APartRefundLeavesTheRestAndASecondRefundIsHeldToIt) {
  const int invoice = ClosedSale();
  EXPECT_DOUBLE_EQ(Stock(1), 47);

  // First refund: the whole invoice is listed; the customer brings back one apple.
  Refund(invoice, true);
  ASSERT_TRUE(Cash->gCreditDetails.CreditFlag);
  EXPECT_EQ(Cash->gCreditDetails.CreditLink_OTID, invoice);
  ASSERT_EQ(Lines().size(), 2);
  const int credit = Cash->opentable_ID_Var;
  ASSERT_GT(credit, invoice);
  EXPECT_EQ(Text("select INVREF from OPENTABLETEMP where OPENTABLEID = ?", {credit}), QString::number(invoice));
  Cash->ProductsSold[LineOf(1)].Q_Array = 1;
  Cash->ProductsSold[LineOf(2)].Q_Array = 0;  // the bread stays with the customer
  Cash->ShowSale();
  Cash->UpdateTableFlag = true;
  PayCredit("10");
  EXPECT_EQ(Text("select COMMENT from OPENTABLETEMP where OPENTABLEID = ?", {credit}), "credit");
  EXPECT_DOUBLE_EQ(Stock(1), 48);

  EXPECT_EQ(Count("select sum(QUANTITY) from SOLDLINKSTEMP where OPENTABLEID = ?", {credit}), 1);

  // Second refund: only what is left is listed, and no more than that can be returned.
  Refund(invoice, true);
  ASSERT_EQ(Lines().size(), 2);
  EXPECT_EQ(Lines()[LineOf(1)].Q_Array, 2);
  EXPECT_EQ(Lines()[LineOf(2)].Q_Array, 1);
  const int second = Cash->opentable_ID_Var;
  Cash->ProductsSold[LineOf(1)].Q_Array = 3;
  Cash->ShowSale();
  Cash->UpdateTableFlag = true;
  Dialogs->ExpectMessage("Only 2 of Apple is left to credit on Inv No " + QString::number(invoice));
  EXPECT_FALSE(Cash->addProduct(true, false));
  EXPECT_EQ(Count("select sum(QUANTITY) from SOLDLINKSTEMP where OPENTABLEID = ?", {second}), 3);

  // The rest goes back, and then nothing is left to credit.
  Cash->ProductsSold[LineOf(1)].Q_Array = 2;
  Cash->ShowSale();
  Cash->UpdateTableFlag = true;
  PayCredit("32.50");
  EXPECT_EQ(Text("select COMMENT from OPENTABLETEMP where OPENTABLEID = ?", {second}), "credit");
  EXPECT_DOUBLE_EQ(Stock(1), 50);

  Keyboard(QString::number(invoice));
  Dialogs->ExpectMessage("List the entire invoice?", platform::mrYes);
  Dialogs->ExpectMessage("Everything on Inv No " + QString::number(invoice) + " has been credited already");
  CodePrompt("2222");
  TSelectForm menu;
  CreditNote(menu);
  EXPECT_TRUE(Lines().isEmpty());
}

TEST_F(CreditNoteTest, ACreditNoteWithoutAnInvoiceStartsEmptyAndUnlinked) {
  ClosedSale();
  Keyboard("  ");
  CodePrompt("2222");
  TSelectForm menu;
  CreditNote(menu);
  EXPECT_TRUE(Cash->gCreditDetails.CreditFlag);
  EXPECT_EQ(Cash->gCreditDetails.CreditLink_OTID, 0);
  EXPECT_TRUE(Lines().isEmpty());
  EXPECT_EQ(Cash->gClientDetails.ClientID, 0);
}

TEST_F(CreditNoteTest, RefusedInvoicesStartNoCreditNote) {
  const int invoice = ClosedSale();
  // An open sale, an account sale credited before, and text.
  Cash->New_T(false, QString());
  Scan(2, 1);
  ASSERT_TRUE(Cash->addProduct(true, false));
  const int open = Cash->opentable_ID_Var;
  ExecSql(Sql(), "insert into CLIENTTRANS (TRANSACTIONID, CLIENTID, OPENTABLEID, STATUS) values (-1, 7, ?, 'credit')",
          {invoice + 100});
  MainForm->CommitWork();
  struct {
    QString typed;
    bool confirmed;
    QString message;
  } cases[] = {
      {"abc", true, "Only enter integer values for the invoice no"},
      {QString::number(open), true, "Inv No " + QString::number(open) + " was not found!"},
      {QString::number(invoice + 100), true, "Invoice can not be credited"},
      {QString::number(invoice), false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    Keyboard(c.typed, c.confirmed);
    if (!c.message.isEmpty()) Dialogs->ExpectMessage(c.message);
    TSelectForm menu;
    CreditNote(menu);
    EXPECT_EQ(Dialogs->Pending(), 0u);
    EXPECT_EQ(CreditNotes(), 0);
  }
}

TEST_F(CreditNoteTest, ACashierWithoutTheRightStoresNoCreditNote) {
  const int invoice = ClosedSale();
  Keyboard(QString::number(invoice));
  Dialogs->ExpectMessage("List the entire invoice?", platform::mrYes);
  CodePrompt("1111", "Access not allowed: ");
  TSelectForm menu;
  CreditNote(menu);
  EXPECT_FALSE(menu.closeFlag);
  EXPECT_EQ(CreditNotes(), 0);
}

// The refund's own step leaves the tables of the sale open: PAY goes straight to the tender.
TEST_F(CreditNoteTest, ARefundIsPaidAtOnce) {
  TApplicationDataModules modules;
  ASSERT_TRUE(CreateApplicationDataModules(modules));
  const int invoice = ClosedSale();
  Refund(invoice, false);
  Scan(1, 1);
  bool tenderShown = false;
  TCashFormHooks::ShowTenderForm = [&](TCashForm&, RTenderHandOff&) { tenderShown = true; };
  Cash->PayTButtonClick();
  TCashFormHooks::ShowTenderForm = nullptr;
  EXPECT_TRUE(tenderShown);
  EXPECT_TRUE(DataModule1->UserTable.Active());
}

// A refund that is left without being paid (the tender closed, then back to the home menu) is removed:
// no open credit note is left to hold up the cash-up, and the invoice is as it was.
TEST_F(CreditNoteTest, ARefundLeftUnpaidLeavesNoOpenCreditNote) {
  Cash->DoneFlag = true;
  const int invoice = ClosedSale();
  Refund(invoice, false);
  Scan(1, 1);
  Cash->UpdateTableFlag = true;
  ASSERT_TRUE(Cash->addProduct(true, false));
  const int credit = Cash->opentable_ID_Var;
  ASSERT_GT(credit, invoice);
  ASSERT_EQ(Count("select count(*) from OPENTABLETEMP where OPENTABLEID = ? and COMMENT = 'open'", {credit}), 1);
  Dialogs->ExpectMessage("The refund was not paid: credit note " + QString::number(credit) + " was removed.");
  Cash->EscapeSale();
  EXPECT_EQ(Count("select count(*) from OPENTABLETEMP where SALEISACREDIT and COMMENT = 'open'"), 0);
  EXPECT_EQ(Count("select count(*) from SOLDLINKSTEMP where OPENTABLEID = ?", {credit}), 0);
  EXPECT_EQ(Text("select COMMENT from OPENTABLETEMP where OPENTABLEID = ?", {invoice}), "closed");
  EXPECT_EQ(Count("select sum(QUANTITY) from SOLDLINKSTEMP where OPENTABLEID = ?", {invoice}), 4);

  // A paid one stays, and so does an ordinary sale left open.
  Refund(invoice, false);
  Scan(1, 1);
  Cash->UpdateTableFlag = true;
  ASSERT_TRUE(Cash->addProduct(true, false));
  const int paid = Cash->opentable_ID_Var;
  PayCredit("10");
  Cash->EscapeSale();
  EXPECT_EQ(Text("select COMMENT from OPENTABLETEMP where OPENTABLEID = ?", {paid}), "credit");
  Cash->New_T(false, QString());
  Scan(2, 1);
  Cash->UpdateTableFlag = true;
  Cash->EscapeSale();
  EXPECT_EQ(Count("select count(*) from OPENTABLETEMP where COMMENT = 'open' and not SALEISACREDIT"), 1);
}

}  // namespace
