// The tender's payment-reference prompts as page "3.2 : Settings" sets them: saved in the editor, asked by
// the next PAY.
#include <QtCore/QCoreApplication>

#include "pos/settings/ProgramOptionU.h"
#include "pos/tender/tests/TenderFixture.h"

namespace {

class ReferencePromptTest : public tendertest::TenderTest {};

// Runs the whole path: tick three boxes, save, sell, pay 20 in cash, answer the prompts, then look
// for the answers in the payment row. The form is destroyed before the sale starts, so only stored
// settings can cause the prompts.
TEST_F(ReferencePromptTest, TheBoxesSavedOnThePageAreWhatPayAsks) {
  ExecSql(Sql(), "update YOURINFO set COMPANY = 'Corner Shop', VAT = 15 where YOURKEY = 1");
  MainForm->CommitWork();
  Reg.WriteBool("CReg", "AllCash", true);
  {
    TProgramOptionForm form;
    form.show();
    QCoreApplication::processEvents();
    for (QCheckBox* box : {form.cbRef_TID, form.cbRef_BankName, form.cbPaymentReference}) box->setChecked(true);
    form.BitBtn2->click();
    ASSERT_FALSE(form.isVisible()) << "the save was refused";
  }
  Scan(1, 2);
  tender::TTenderModel& m = Open();
  m.Fields[tender::tCash].Text = "20";
  Dialogs->ExpectInput("Enter Terminal ID", QString("T9"))
      .ExpectInput("Enter Bank Name", QString("First Bank"))
      .ExpectInput("Enter reference number", QString("R-1"));
  m.Pay_ButtonClick();
  // Nothing pending means all three scripted prompts were really asked.
  EXPECT_EQ(Dialogs->Pending(), 0u);
  EXPECT_TRUE(m.OK_Done);
  // upper() on the columns makes the match ignore letter case, so "First Bank" is found as FIRST
  // BANK.
  EXPECT_EQ(Count("select count(*) from PAYMENTTEMP where upper(REFERENCE) = 'R-1' and upper(TID) = 'T9' and "
                  "upper(BANK) = 'FIRST BANK'"),
            1);
}

}  // namespace
