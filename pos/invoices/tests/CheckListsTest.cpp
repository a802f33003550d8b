// The browser's check lists on a day of sales paid in every odd way: what each lists (a sale once per
// joined row where the list joins), how long a list's condition stays in force, and the small commands
// around the selected sale.
#include <QtWidgets/QRadioButton>
#include <gtest/gtest.h>

#include "pos/documents/frmDeliveryNote.h"
#include "pos/invoices/tests/CorrectionFixture.h"
#include "pos/sales/TotalDiscountU.h"

namespace {

using namespace invoicetest;

class CheckListsTest : public CorrectionTest {
protected:
  void SetUp() override {
    CorrectionTest::SetUp();
    // A ten-digit barcode taken as a payment, and an honest 49999.
    Sale({104, "closed", "100", kAnn, "T4", 1, kDay, 14});
    Payment(104, "Cash", "6001234567");
    Sale({105, "closed", "49999", kAnn, "T5", 1, kDay, 14});
    Payment(105, "Cash", "49999");
    // 100.00 paid 80.00; paid in full; paid 50 + 50.
    Sale({211, "closed", "100"});
    Payment(211, "Cash", "80");
    Sale({212, "closed", "100"});
    Payment(212, "Cash", "100");
    Sale({213, "closed", "100"});
    Payment(213, "Cash", "50");
    Payment(213, "Credit Card", "50");
    // No payment at all; two payment rows of nothing.
    Sale({214, "closed", "30"});
    Sale({215, "closed", "20", kBen, "T15", 3});
    Payment(215, "Cash", "0");
    Payment(215, "Cash", "0");
    // No VAT on 10.00; a price keyed as a barcode; a sale of nothing (no VAT, no payment).
    Sale({216, "closed", "10"});
    Sql("update OPENTABLETEMP set TABLEVAT = 0 where OPENTABLEID in (216, 218)");
    Payment(216, "Cash", "10");
    Sale({217, "closed", "12"});
    Payment(217, "Cash", "12");
    Line(217, 500, "Coca-Cola 330ml", 1, "6001234567");
    Sale({218, "closed", "0"});
    Sql("update OPENTABLETEMP set TABLEVAT = 0 where OPENTABLEID = 218");
    Commit();
  }
  // A check list run from its menu item on the fixture's day.
  QList<int> Listed(const char* action) {
    testsupport::ScopedDialogs dialogs;
    PickDay(*dialogs, kDay);
    Trigger(action);
    EXPECT_EQ(dialogs->Pending(), 0u);
    return Ids(Browser->State.List);
  }
};

TEST_F(CheckListsTest, EachListFindsItsSalesOfBothSets) {
  const struct {
    const char* Action;
    QList<int> Expected;
  } lists[] = {
      {"Paymentreceivedasbarcode1", {104}},
      {"PaymentisZero1", {215, 215}},
      // Against the sum of the payments, once a sale: 50 + 50 on 100 is paid, and so is 80 + 20.
      {"PaymentOutstanding1", {215, 211}},
      {"Itempricesetasbarcode1", {217}},
      {"WaitingPayments1", {218, 214}},
      {"VATiszero1", {216}},
  };
  for (const auto& list : lists) {
    SCOPED_TRACE(list.Action);
    Browser->State.RadioString = "open";
    EXPECT_EQ(Listed(list.Action), list.Expected);
    // The list of the "All" states over the period asked.
    EXPECT_EQ(Browser->State.RadioString, "");
    EXPECT_EQ(Browser->State.sort_int, invoices::lmPeriod);
    EXPECT_EQ(Browser->State.StartDate, invoices::DayStart(kDay));
  }
}

TEST_F(CheckListsTest, AListsConditionStaysForTheSortsUntilAStateButton) {
  ASSERT_EQ(Listed("PaymentOutstanding1"), QList<int>({215, 211}));
  invoices::TBrowserState& s = Browser->State;
  const auto sortBy = [&](auto set) {
    invoices::RBrowserInputs in;
    in.Payment = "All";
    set(in);
    s.DoSortQuery(in);
    return Ids(s.List);
  };
  EXPECT_EQ(sortBy([](auto& in) { in.IncludeName = true, in.StaffUserID = kBen; }), QList<int>({215}));
  EXPECT_EQ(sortBy([](auto& in) { in.IncludeDrawer = true, in.Drawer = 1; }), QList<int>({211}));
  EXPECT_EQ(sortBy([](auto& in) { in.IncludePayment = true, in.Payment = "Cash"; }), QList<int>({215, 215, 211}));

  // A state button ends it (after the period list it asks the period again).
  testsupport::ScopedDialogs dialogs;
  PickDay(*dialogs, kDay);
  Browser->ClosedRadio->click();
  EXPECT_EQ(Browser->State.CheckList, invoices::TCheckList::None);
  EXPECT_TRUE(Ids(s.List).contains(212));
}

TEST_F(CheckListsTest, CancellingThePeriodKeepsTheListButTheConditionWaits) {
  ASSERT_EQ(Listed("WaitingPayments1"), QList<int>({218, 214}));
  {
    testsupport::ScopedDialogs dialogs;
    Cancel(*dialogs, "TSelectDateForm");
    Trigger("PaymentisZero1");
  }
  EXPECT_EQ(Ids(Browser->State.List), QList<int>({218, 214}));
  // The next sort takes the zero payments.
  invoices::RBrowserInputs in;
  in.Payment = "All";
  Browser->State.DoSortQuery(in);
  EXPECT_EQ(Ids(Browser->State.List), QList<int>({215, 215}));
}

TEST_F(CheckListsTest, CreditsOfAnInvoiceButNotOfACreditNote) {
  Select(102);  // the credit note
  testsupport::ScopedDialogs dialogs;
  Trigger("CreditslinkedtoInv1");
  EXPECT_EQ(Ids(Browser->State.List), QList<int>({102}));
  Select(212);  // nothing was credited
  dialogs->ExpectMessage("No products were credited");
  Trigger("CreditslinkedtoInv1");
  EXPECT_EQ(Ids(Browser->State.List), QList<int>({212}));
  Select(101);
  Trigger("CreditslinkedtoInv1");
  EXPECT_EQ(Ids(Browser->State.List), QList<int>({102}));
  EXPECT_EQ(Browser->State.Detail.GroupCaption, "Inv 102");
  EXPECT_EQ(Browser->Tot_Label->text(), "-50.00");
  // The list mode stays: a refresh finds the invoice again.
  EXPECT_EQ(Browser->State.sort_int, invoices::lmInvoice);
  Browser->CheckComment();
  EXPECT_EQ(Ids(Browser->State.List), QList<int>({101}));
}

TEST_F(CheckListsTest, TheSmallCommandsAroundTheSelectedSale) {
  Sql("update CREGNAME set NAME = 'Front till' where CREGNAMEID = 1");
  Commit();
  testsupport::ScopedDialogs dialogs;
  Select(101);
  dialogs->ExpectMessage("Invoice 101 was closed @ Front till");
  Trigger("Fromcashdrawer1");
  Sql("delete from CREGNAME where CREGNAMEID = 3");
  Commit();
  Select(215);  // drawer 3 has no name row
  dialogs->ExpectMessage("Information is not available!");
  Trigger("Fromcashdrawer1");

  dialogs->ExpectModal("TfrmDelivery", [](platform::Form& f) {
    EXPECT_EQ(static_cast<TfrmDelivery&>(f).fOpentableID, 215);
    return int(platform::mrOk);
  });
  Trigger("DeliveryNote1");
  OnTheDay(Browser->State);
  dialogs->ExpectModal("TTotalDiscountForm", [](platform::Form& f) {
    auto& d = static_cast<TTotalDiscountForm&>(f);
    EXPECT_EQ(d.StartDate, invoices::DayStart(kDay));
    EXPECT_EQ(d.EndDate, invoices::DayEnd(kDay));
    return int(platform::mrOk);
  });
  Trigger("Discountsgiven1");
  dialogs->ExpectModal("TTheOpenTableForm", [](platform::Form&) { return int(platform::mrOk); });
  Trigger("Allopentransactions1");

  // The card receipt asks the sale, offering the selected one.
  dialogs->ExpectInput("Enter Inv Number", QString("21x"));
  dialogs->ExpectMessage("Only enter integer values for inv number");
  Trigger("PrintEFTReceipt1");
  EXPECT_EQ(dialogs->ShownDialogs().back().text, "Only enter integer values for inv number");
  dialogs->ExpectInput("Enter Inv Number", std::nullopt);
  Trigger("PrintEFTReceipt1");

  // The FIRS receipts and the corrections open their windows; what later screens show says so; the stock
  // sold asks its right first.
  dialogs->ExpectModal("TfrmFIRS", [](platform::Form&) { return platform::mrCancel; });
  Trigger("FIRS1");
  dialogs->ExpectModal("TVoidedTablesForm", [](platform::Form&) { return platform::mrCancel; });
  Trigger("CorrectionVoidWastage1");
  dialogs->ExpectModal("TAnalizeProductForm", [](platform::Form&) { return platform::mrCancel; });
  Trigger("Stocksold1");
  Form->The_UserID = kNobody;
  dialogs->ExpectInput("Enter a user code that may authorise", std::nullopt);
  Trigger("Stocksold1");
  dialogs->ExpectMessage("Please enter the Invoice number to reopen, on the Cashregister - Reopen screen.");
  Trigger("Reopeninvoice1");
  EXPECT_EQ(dialogs->Pending(), 0u);
}

}  // namespace
