// The invoice browser without a window, on a store holding sales of both sets of sale tables: the browser
// query by state and each filter, its refusals, the check lists, the finds, the refresh of each list mode,
// and what the screen lists when it opens.
#include <QtCore/QDateTime>
#include <gtest/gtest.h>

#include "pos/invoices/BrowserState.h"
#include "pos/invoices/tests/InvoiceFixture.h"

namespace {

using invoices::RBrowserInputs;
using invoices::TBrowserState;
using invoices::TCheckList;
using invoices::TStateRadio;
using namespace invoicetest;

class BrowserStateTest : public InvoiceTest {
protected:
  void SetUp() override {
    InvoiceTest::SetUp();
    OnTheDay(State);
    Dialogs = std::make_unique<testsupport::ScopedDialogs>();
  }
  void TearDown() override {
    Dialogs.reset();
    InvoiceTest::TearDown();
  }
  QList<int> Listed() const { return Ids(State.List); }

  TBrowserState State;
  std::unique_ptr<testsupport::ScopedDialogs> Dialogs;
};

TEST_F(BrowserStateTest, TheBrowserQueryListsBothSetsByStateAndFilter) {
  const auto inputs = [](const std::function<void(RBrowserInputs&)>& set) {
    RBrowserInputs in;
    in.Payment = "All";
    if (set) set(in);
    return in;
  };
  const struct {
    const char* Name;
    QString State;
    RBrowserInputs Inputs;
    QList<int> Ids;
    const char* Total;
  } cases[] = {
      // "All" is "closed" and "credit"; the credit note counts as minus its total.
      {"all", "", inputs({}), {205, 201, 102, 101}, "230.00"},
      {"closed", "closed", inputs({}), {205, 201, 101}, "280.00"},
      {"credit", "credit", inputs({}), {102}, "-50.00"},
      {"open", "open", inputs({}), {203}, "15.00"},
      {"quote", "quote", inputs({}), {202}, "12.00"},
      {"sales order", "pfinv", inputs({}), {206}, "9.00"},
      {"lay-by", "laybuy", inputs({}), {207}, "11.00"},
      {"staff", "", inputs([](RBrowserInputs& in) {
         in.IncludeName = true;
         in.StaffUserID = kBen;
       }),
       {205, 102}, "50.00"},
      {"total range", "", inputs([](RBrowserInputs& in) {
         in.IncludeTotal = true;
         in.FromText = "80";
         in.ToText = "100.00";
       }),
       {205, 201, 101}, "280.00"},
      {"three T-numbers", "", inputs([](RBrowserInputs& in) {
         in.IncludeNumber = true;
         in.TNumberText = "12,34,56";
       }),
       {201, 102, 101}, "130.00"},
      // A sale of 80.00 and a credit of 50.00 make 30.00.
      {"two T-numbers", "", inputs([](RBrowserInputs& in) {
         in.IncludeNumber = true;
         in.TNumberText = "12,34";
       }),
       {102, 101}, "30.00"},
      // The blank after the comma stays: " 34" is another T-number than "34".
      {"T-number with its blank", "", inputs([](RBrowserInputs& in) {
         in.IncludeNumber = true;
         in.TNumberText = "12, 34";
       }),
       {205, 101}, "180.00"},
      // Two cash rows list the sale twice, and both count.
      {"cash", "", inputs([](RBrowserInputs& in) {
         in.IncludePayment = true;
         in.Payment = "Cash";
       }),
       {205, 102, 101, 101}, "210.00"},
      {"every way of payment", "", inputs([](RBrowserInputs& in) { in.IncludePayment = true; }),
       {205, 201, 102, 101}, "230.00"},
      {"drawer", "", inputs([](RBrowserInputs& in) {
         in.IncludeDrawer = true;
         in.Drawer = 2;
       }),
       {201, 102}, "50.00"},
      {"every drawer", "", inputs([](RBrowserInputs& in) { in.IncludeDrawer = true; }), {205, 201, 102, 101}, "230.00"},
      // A box left unticked keeps its value out of the query.
      {"unticked staff", "", inputs([](RBrowserInputs& in) { in.StaffUserID = kBen; }), {205, 201, 102, 101}, "230.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    State.RadioString = c.State;
    EXPECT_TRUE(State.DoSortQuery(c.Inputs));
    EXPECT_EQ(Listed(), c.Ids);
    EXPECT_EQ(State.GroupTotal.Format(2), c.Total);
  }
  // The period bounds hold: the day before lists its own sale only.
  State.RadioString.clear();
  State.StartDate = invoices::DayStart(kDayBefore);
  State.EndDate = invoices::DayEnd(kDayBefore);
  State.DoSortQuery(inputs({}));
  EXPECT_EQ(Listed(), QList<int>({103}));
  EXPECT_TRUE((*Dialogs)->Messages().isEmpty());
}

TEST_F(BrowserStateTest, ARefusedQueryLeavesTheListAsItWas) {
  ASSERT_TRUE(State.DoSortQuery());
  const QList<int> before = Listed();
  const struct {
    const char* Message;
    std::function<void(RBrowserInputs&)> Set;
  } cases[] = {
      {"Enter table number to search for!", [](RBrowserInputs& in) { in.IncludeNumber = true; }},
      {"Select a user name to search for!", [](RBrowserInputs& in) { in.IncludeName = true; }},
      {"Select way of payment!", [](RBrowserInputs& in) { in.IncludePayment = true; }},
      {"Enter total to search for!", [](RBrowserInputs& in) {
         in.IncludeTotal = true;
         in.FromText = "10";
       }},
      {"Only Enter real values for discount!", [](RBrowserInputs& in) {
         in.IncludeTotal = true;
         in.FromText = "10";
         in.ToText = "ten";
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Message);
    RBrowserInputs in;
    c.Set(in);
    (*Dialogs)->ExpectMessage(c.Message);
    EXPECT_FALSE(State.DoSortQuery(in));
    EXPECT_EQ(Listed(), before);
  }
}

TEST_F(BrowserStateTest, CheckListsAddTheirFixedConditionsToEveryFilter) {
  // 209 was paid with a scanned barcode and carries no VAT; 210 waits for its payment; 211 was paid
  // nothing twice; 212's line was priced as a barcode.
  Sale({209, "closed", "10", kAnn, "T9"});
  Sql("update OPENTABLETEMP set TABLEVAT = 0 where OPENTABLEID = 209");
  Payment(209, "Cash", "6001234567");
  Sale({210, "closed", "25", kBen, "T9"});
  Sale({211, "closed", "0", kAnn, "T9"});
  Payment(211, "Cash", "0");
  Payment(211, "Cash", "0");
  Sale({112, "closed", "60000", kAnn, "T9"});
  Payment(112, "Cash", "60000");
  Line(112, 500, "Coca-Cola 330ml", 1, "60000");
  Commit();
  const struct {
    TCheckList List;
    QList<int> Ids;
  } cases[] = {
      {TCheckList::PaymentAsBarcode, {209, 112}},
      {TCheckList::PaymentIsZero, {211, 211}},
      // Payments against the total, once a sale: 205's card and cash rows and 101's two cash rows pay them.
      {TCheckList::PaymentOutstanding, {}},
      {TCheckList::ItemPriceAsBarcode, {112}},
      {TCheckList::WaitingPayments, {210}},
      {TCheckList::VatIsZero, {209}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.List));
    State.CheckList = c.List;
    State.DoSortQuery();
    QList<int> ids = Listed();
    EXPECT_EQ(ids, c.Ids);
  }
  // The check list stays in force under a staff filter until a state button clears it.
  State.CheckList = TCheckList::WaitingPayments;
  RBrowserInputs ben;
  ben.IncludeName = true;
  ben.StaffUserID = kBen;
  State.DoSortQuery(ben);
  EXPECT_EQ(Listed(), QList<int>({210}));
  State.RadioClick(TStateRadio::Closed);
  EXPECT_EQ(State.CheckList, TCheckList::None);
}

TEST_F(BrowserStateTest, TheFindsTakeTheTypedTextAsDataOnly) {
  Sql("update OPENTABLETEMP set INVREF = 77 where OPENTABLEID = 201");
  Commit();
  State.TheDate = QDateTime(QDate(2026, 1, 1), QTime(0, 0));
  const struct {
    const char* Text;
    const char* Message;  // nullptr: found
    QList<int> Ids;
  } invoices[] = {
      {"abc", "Invoice not found", {}},
      {"999", "The invoice was not found", {}},
      {"101", nullptr, {101}},
      {" 201 ", nullptr, {201}},
  };
  for (const auto& c : invoices) {
    SCOPED_TRACE(c.Text);
    State.Inputs.InvText = c.Text;
    if (c.Message) (*Dialogs)->ExpectMessage(c.Message);
    EXPECT_EQ(State.LocateInv(), c.Message == nullptr);
    EXPECT_EQ(State.sort_int, invoices::lmInvoice);
    if (QString(c.Text) != "abc") {
      EXPECT_EQ(Listed(), c.Ids);
    }
  }
  // The picker shows the sale's day; the period stays.
  EXPECT_EQ(State.TheDate.date(), kDay);
  EXPECT_EQ(State.StartDate, invoices::DayStart(kDay));
  // An empty box does nothing at all.
  State.sort_int = invoices::lmState;
  State.Inputs.InvText = "  ";
  EXPECT_FALSE(State.LocateInv());
  EXPECT_EQ(State.sort_int, invoices::lmState);

  State.Inputs.RefText = "77";
  EXPECT_TRUE(State.LocateRef());
  EXPECT_EQ(Listed(), QList<int>({201}));
  State.Inputs.RefText = "78";
  (*Dialogs)->ExpectMessage("The ref no was not found");
  EXPECT_FALSE(State.LocateRef());
  EXPECT_EQ(State.sort_int, invoices::lmState) << "the reference find keeps the list mode";

  // The item code is compared in upper case.
  State.Inputs.ItemCodeText = "abc12";
  EXPECT_TRUE(State.Stock_enter());
  EXPECT_EQ(Listed(), QList<int>({201}));
  EXPECT_EQ(State.sort_int, invoices::lmItemCode);
  State.Inputs.ItemCodeText = "abc12' or '1'='1";
  (*Dialogs)->ExpectMessage("Item code was not found!");
  EXPECT_FALSE(State.Stock_enter());
  EXPECT_TRUE(State.List.IsEmpty());

  // Product names without regard to case; "%" and "_" are wildcards, a quote is a letter.
  const struct {
    const char* Text;
    QList<int> Ids;
  } products[] = {
      {"cola", {101, 201}},
      {"c_la", {101, 201, 205}},
      {"COCA%330", {201}},
      {"o'brien", {}},
      {"x' or 1=1 --", {}},
  };
  for (const auto& c : products) {
    SCOPED_TRACE(c.Text);
    State.Inputs.ProductText = c.Text;
    if (c.Ids.isEmpty()) (*Dialogs)->ExpectMessage("Product not found. Search is case sensitive!");
    EXPECT_EQ(State.On_Name_Enter(), !c.Ids.isEmpty());
    QList<int> ids = Listed();
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, c.Ids);
    EXPECT_EQ(State.sort_int, invoices::lmProduct);
  }
}

TEST_F(BrowserStateTest, ARefreshRedoesTheListShownButLeavesTheQuoteView) {
  State.RadioClick(TStateRadio::Quote);
  EXPECT_EQ(Listed(), QList<int>({202}));
  Sale({213, "quote", "4"});
  Commit();
  State.CheckComment();
  EXPECT_EQ(Listed(), QList<int>({202})) << "the Quote view keeps its list";
  State.RadioClick(TStateRadio::Open);
  Sale({214, "open", "4"});
  Commit();
  State.CheckComment();
  EXPECT_EQ(Listed(), QList<int>({214, 203}));
  // "All" lists by the day of the sale, without the detail.
  State.RadioClick(TStateRadio::All);
  EXPECT_EQ(State.sort_int, invoices::lmState);
  EXPECT_EQ(Listed(), QList<int>({205, 201, 102, 101}));
  EXPECT_EQ(State.GroupTotal.Format(2), "230.00");

  // A find is redone by the refresh; the day picker turns it back into the state list.
  State.Inputs.InvText = "205";
  State.LocateInv();
  Sql("update OPENTABLETEMP set TOTAL = 90 where OPENTABLEID = 205");
  Commit();
  State.CheckComment();
  EXPECT_EQ(State.GroupTotal.Format(2), "90.00");
  State.DayChanged(kDayBefore);
  EXPECT_EQ(State.sort_int, invoices::lmState);
  EXPECT_EQ(Listed(), QList<int>({103}));
  EXPECT_EQ(State.DateLabel, "10/03/2026 to 10/03/2026");
}

TEST_F(BrowserStateTest, AfterThePeriodListEveryStateButtonAsksThePeriodAgain) {
  int asked = 0;
  bool answer = true;
  State.PickPeriod = [&](QDateTime& start, QDateTime& end, bool preset) {
    ++asked;
    EXPECT_TRUE(preset);
    start = invoices::DayStart(kDayBefore);
    end = invoices::DayEnd(kDay);
    return answer;
  };
  EXPECT_TRUE(State.DateSortClick());
  EXPECT_EQ(State.sort_int, invoices::lmPeriod);
  EXPECT_EQ(Listed(), QList<int>({205, 201, 103, 102, 101}));
  State.RadioClick(TStateRadio::Closed);
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(Listed(), QList<int>({205, 201, 103, 101}));
  // Cancelled, the list stays and so does the period list.
  answer = false;
  State.RadioClick(TStateRadio::Credit);
  EXPECT_EQ(asked, 3);
  EXPECT_EQ(Listed(), QList<int>({205, 201, 103, 101}));
  EXPECT_EQ(State.sort_int, invoices::lmPeriod);
}

TEST_F(BrowserStateTest, OpeningListsTodaysHeadersWithoutAStateOrTheCashupsShift) {
  State.TheDate = QDateTime(kDay, QTime(8, 0));
  State.RadioString = "closed";
  State.CheckList = TCheckList::VatIsZero;
  State.ShowList();
  EXPECT_EQ(Listed(), QList<int>({204}));
  EXPECT_EQ(State.sort_int, invoices::lmState);
  EXPECT_EQ(State.RadioString, "");
  EXPECT_EQ(State.CheckList, TCheckList::None);
  EXPECT_FALSE(State.FirstTime);
  EXPECT_EQ(State.DateLabel, "11/03/2026 to 11/03/2026");

  // The cash-up's shift: its closed and credit sales of its drawer.
  TBrowserState shift;
  shift.Cashoff_Flag = true;
  shift.StartDate = QDateTime(kDay, QTime(10, 30));
  shift.EndDate = QDateTime(kDay, QTime(16, 0));
  shift.Inputs.IncludeDrawer = true;
  shift.Inputs.Drawer = 1;
  shift.ShowList();
  EXPECT_EQ(Ids(shift.List), QList<int>({205}));
  EXPECT_EQ(shift.sort_int, invoices::lmState);

  // An opener that named an invoice gets it.
  TBrowserState named;
  named.InvFlag = true;
  named.Inputs.InvText = "102";
  named.ShowList();
  EXPECT_EQ(Ids(named.List), QList<int>({102}));
  EXPECT_EQ(named.Detail.CreditLabel, "Credit for Inv No 101");
}

}  // namespace
