// The invoice browser's corrections as a manager gives them on a browser that is never shown: a sale's
// payment rewritten as one row in either set with the petty cash of a permanent sale kept in step, the
// rights asked first, tips cleared on the right rows, and a sold line's cost, price, owner and category.
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <gtest/gtest.h>

#include "pos/invoices/tests/PaymentCorrectionFixture.h"

namespace {

using namespace invoicetest;
using Cmd = void (TOpenTForm::*)();

class CorrectionCommandsTest : public PaymentCorrectionTest {};

TEST_F(CorrectionCommandsTest, ARewriteLeavesOnePaymentAndKeepsThePettyCashOfAPermanentSaleInStep) {
  const struct {
    const char* what;
    int sale;
    Cmd command;
    std::optional<const char*> typed;  // the answer to "Enter payment amount"; none: not asked
    const char* offered;
    QStringList rows;
    const char* petty;  // from 500.00
  } cases[] = {
      {"current period, half cash half card, set to card", 211, &TOpenTForm::Settocreditcard1Click, "100", "100",
       {"Credit Card 100.00"}, "500.00"},
      {"current period set to cash: no petty cash", 211, &TOpenTForm::Addwayofpayment1Click, {}, "", {"Cash 100.00"},
       "500.00"},
      {"permanent part cash part card set to cheque: the cash leaves", 112, &TOpenTForm::Settocheque1Click, "100", "100",
       {"Cheque 100.00"}, "440.00"},
      {"reset to cash on a card sale: the cash comes in", 111, &TOpenTForm::Resettocash1Click, {}, "", {"Cash 100.00"},
       "600.00"},
      {"reset to cash on a cash sale: as before", 101, &TOpenTForm::Resettocash1Click, {}, "", {"Cash 80.00"},
       "500.00"},
      {"reset account: the old cash reversed, nothing posted", 101, &TOpenTForm::Settoaccount1Click, {}, "",
       {"Account 80.00"}, "420.00"},
      {"a lay-by set to SnapScan: nothing moves", 113, &TOpenTForm::SettoSnapScan1Click, "100", "100",
       {"SnapScan 100.00"}, "500.00"},
      {"a lay-by reset to cash: the subtracting side", 113, &TOpenTForm::Resettocash1Click, {}, "", {"Cash 100.00"}, "400.00"},
      {"a credit note paid in cash reset to the account: its cash comes back", 102, &TOpenTForm::Settoaccount1Click, {},
       "", {"Account 50.00"}, "550.00"},
      {"a room charge of a typed amount", 201, &TOpenTForm::SettoRoomCharge1Click, "95.5", "100", {"Room Charge 95.50"},
       "500.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::ScopedDialogs dialogs;
    TOpenTForm browser;
    Select(browser, c.sale);
    const QString total = Total(c.sale), before = Petty();
    if (c.typed) dialogs->ExpectInput("Enter payment amount", QString(*c.typed));
    (browser.*c.command)();
    EXPECT_EQ(dialogs->Pending(), 0u);
    if (c.typed) {
      EXPECT_EQ(dialogs->ShownDialogs().back().value, c.offered);
    }
    EXPECT_EQ(PaymentRows(c.sale), c.rows);
    EXPECT_EQ(Total(c.sale), total);
    EXPECT_EQ(Petty(), platform::Currency::FromString(QString(c.petty)).Format(2)) << "before " << before.toStdString();
    EXPECT_TRUE(browser.fpaymentupdate);
    // The panes show the new row.
    EXPECT_EQ(browser.State.Detail.Payments.RecordCount(), 1);
    Sql("update BANKRECON set CLOSINGBALANCE = 500");
    Commit();
  }
}

TEST_F(CorrectionCommandsTest, ACardAboveTheTotalShowsTheDifferenceAsTipAndACreditNoteIsPaidFromTheDrawerOnlyInCash) {
  testsupport::ScopedDialogs dialogs;
  TOpenTForm browser;
  Select(browser, 111);
  dialogs->ExpectInput("Enter payment amount", "130");
  browser.Settocreditcard1Click();
  const TClientDataSet& payments = browser.State.Detail.Payments;
  ASSERT_EQ(payments.RecordCount(), 1);
  EXPECT_EQ(platform::Currency::FromVariant(payments.FieldValue("TIP")).Format(2), "30.00");

  Select(browser, 114);
  // The credit note's refund left the drawer: set to cash it is taken off the petty cash, and put back when
  // the cash row goes.
  const struct {
    Cmd command;
    const char* drawer;
    const char* petty;
  } ways[] = {{&TOpenTForm::Addwayofpayment1Click, "yes", "470.00"},
              {&TOpenTForm::SetVoucher1Click, "no", "500.00"},
              {&TOpenTForm::Resettocash1Click, "yes", "470.00"},
              {&TOpenTForm::Settoaccount1Click, "no", "500.00"}};
  for (const auto& w : ways) {
    if (w.command == &TOpenTForm::SetVoucher1Click) dialogs->ExpectInput("Enter payment amount", "30");
    (browser.*w.command)();
    EXPECT_EQ(Scalar("select MFDRAW from PRODUCTCREDIT where OPENTABLEID = 114").toString(), w.drawer);
    EXPECT_EQ(Petty(), w.petty);
  }
}

TEST_F(CorrectionCommandsTest, BadAmountsRefusedRightsAndUsedReferencesChangeNothing) {
  testsupport::ScopedDialogs dialogs;
  TOpenTForm browser;
  Select(browser, 112);
  const QStringList paid{"Cash 60.00", "Credit Card 40.00"};
  dialogs->ExpectInput("Enter payment amount", "ten");
  dialogs->ExpectMessage("Only enter currency values");
  browser.Settocreditcard1Click();
  dialogs->ExpectInput("Enter payment amount", std::nullopt);
  browser.Settocheque1Click();
  // Without right 46 every payment command asks for another user's code, and a refusal stops it.
  Form->The_UserID = kNobody;
  const Cmd refused[] = {&TOpenTForm::Addwayofpayment1Click, &TOpenTForm::Resettocash1Click,
                         &TOpenTForm::Settoaccount1Click, &TOpenTForm::ZeroTip1Click, &TOpenTForm::ResetCashTips1Click};
  for (const Cmd command : refused) {
    dialogs->ExpectInput(Prompt(46), std::nullopt);
    (browser.*command)();
  }
  EXPECT_EQ(PaymentRows(112), paid);
  EXPECT_EQ(Petty(), "500.00");
  EXPECT_FALSE(browser.fpaymentupdate);
  EXPECT_EQ(dialogs->Pending(), 0u);
  // Another user's code authorises it.
  dialogs->ExpectInput(Prompt(46), "1212");
  browser.Addwayofpayment1Click();
  EXPECT_EQ(PaymentRows(112), QStringList({"Cash 100.00"}));
  Form->The_UserID = kHolder;

  // A reference already on this very sale is refused; a new one is stored on the one row.
  Sql("update PAYMENTTEMP set REFERENCE = 'REF-1' where OPENTABLEID = 205 and WAYOFPAYMENT = 'Credit Card'");
  Commit();
  Select(browser, 205);
  dialogs->ExpectInput("Enter reference number", "ref-1");
  dialogs->ExpectMessage("Reference number is linked to Inv 205");
  browser.CreditCard1Click();
  EXPECT_EQ(PaymentRows(205), QStringList({"Credit Card 80.00 REF-1", "Cash 20.00"}));
  dialogs->ExpectInput("Enter reference number", " NEW-9 ");
  dialogs->ExpectInput("Enter payment amount", "100");
  browser.Zapper1Click();
  EXPECT_EQ(PaymentRows(205), QStringList({"Zapper 100.00 NEW-9"}));

  // A sale another till took away meanwhile.
  Select(browser, 211);
  Sql("delete from PAYMENTTEMP where OPENTABLEID = 211");
  Sql("delete from OPENTABLETEMP where OPENTABLEID = 211");
  Commit();
  browser.fpaymentupdate = false;
  dialogs->ExpectMessage("Transaction not found");
  browser.Resettocash1Click();
  EXPECT_FALSE(browser.fpaymentupdate);
  EXPECT_TRUE(PaymentRows(211).isEmpty());
}

TEST_F(CorrectionCommandsTest, TipsAreClearedOnTheRowsOfTheListedSalesOnly) {
  // 205's cash row and a permanent row of another sale under the same key.
  const QVariant cashRow = Scalar("select PAYMENTID from PAYMENTTEMP where OPENTABLEID = 205 and WAYOFPAYMENT = 'Cash'");
  Sql("insert into PAYMENT (PAYMENTID, OPENTABLEID, WAYOFPAYMENT, TOTAL, TIP) values (?, 103, 'Cash', 100, 2)", {cashRow});
  Sql("update PAYMENT set TIP = 4 where OPENTABLEID = 112");
  Commit();
  testsupport::ScopedDialogs dialogs;
  TOpenTForm browser;
  Select(browser, 205);
  TClientDataSet& payments = browser.State.Detail.Payments;
  for (payments.First(); !payments.Eof() && payments.FieldText("WAYOFPAYMENT") != "Cash";) payments.Next();
  browser.ZeroTip1Click();
  const auto tips = [&](int sale) {
    return Texts("select cast(cast(TIP as numeric(15,2)) as varchar(20)) from PAYMENTTEMP where OPENTABLEID = ? union all "
                 "select cast(cast(TIP as numeric(15,2)) as varchar(20)) from PAYMENT where OPENTABLEID = ? order by 1",
                 {sale, sale});
  };
  EXPECT_EQ(tips(205), QStringList({"0.00", "0.00"}));
  EXPECT_EQ(tips(103), QStringList({"2.00"}));

  // "Reset Cash Tips" over the day's closed sales: each sale's first row only.
  browser.ClosedRadio->click();
  ASSERT_TRUE(browser.ListedSales().contains(112));
  browser.ResetCashTips1Click();
  EXPECT_EQ(tips(112), QStringList({"0.00", "4.00"}));
  EXPECT_EQ(tips(103), QStringList({"2.00"}));  // another day
}

// Sale 1234 of the permanent set: a line of 3 costing 30.00, a line of quantity 0; paid in cash. Sale 211 of
// the current period has a line under the same link key.
class LineCommandsTest : public PaymentCorrectionTest {
protected:
  void SetUp() override {
    PaymentCorrectionTest::SetUp();
    Sql("insert into OPENTABEL (OPENTABLEID, OPENTABLEDATE, INVDATESTAMP, COMMENT, USERID, TOTAL, TABLEVAT, DISCOUNTED) "
        "values (1234, ?, ?, 'closed', ?, 100, 0, 0)",
        {kDay, QDateTime(kDay, QTime(15, 0)), kAnn});
    SoldLine("SOLDLINKS", "PRODUCTSSOLD", 1234, 7001, 8001, "Widget", 3, "60", "30");
    SoldLine("SOLDLINKS", "PRODUCTSSOLD", 1234, 7002, 8002, "Freebie", 0, "40", "5");
    SoldLine("SOLDLINKSTEMP", "PRODUCTSSOLDTEMP", 211, 7001, 8001, "Other sale", 1, "100", "50");
    Sql("insert into PAYMENT (PAYMENTID, OPENTABLEID, WAYOFPAYMENT, TOTAL) values (9001, 1234, 'Cash', 100)");
    Commit();
  }
  void SoldLine(const char* links, const char* sold, int sale, int link, int product, const char* name, double qty,
                const char* total, const char* cost) {
    Sql(QString("insert into %1 (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, INVDESCRIPTION, RETAILPRICE, COSTPRICE, "
                "CATEGORIE, VATINC) values (?, 500, ?, ?, ?, 10, 'DRINKS', 'yes')")
            .arg(sold),
        {product, name, name, total});
    Sql(QString("insert into %1 (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, TOTAL, EXCL, COST, WEIGHT) "
                "values (?, ?, ?, ?, ?, ?, ?, 1)")
            .arg(links),
        {link, sale, product, qty, total, total, cost});
  }
  // "OPENTABLEID TOTAL COST" of a link, and "RETAILPRICE COSTPRICE CATEGORIE" of a product row.
  QString Link(const char* table, int link) {
    QSqlQuery q = ExecSql(BackOfficeTest::Sql(),
                          QString("select OPENTABLEID, TOTAL, COST from %1 where PSLINKID = ?").arg(table), {link});
    if (!q.next()) return "none";
    return q.value(0).toString() + " " + platform::Currency::FromVariant(q.value(1)).Format(2) + " " +
           platform::Currency::FromVariant(q.value(2)).Format(2);
  }
  QString Product(const char* table, int product) {
    QSqlQuery q = ExecSql(BackOfficeTest::Sql(),
                          QString("select RETAILPRICE, COSTPRICE, CATEGORIE from %1 where PRODUCTSSOLDID = ?").arg(table),
                          {product});
    if (!q.next()) return "none";
    return platform::Currency::FromVariant(q.value(0)).Format(2) + " " +
           platform::Currency::FromVariant(q.value(1)).Format(2) + " " + q.value(2).toString();
  }
  static void OnLine(TOpenTForm& browser, const QString& name) {
    TClientDataSet& lines = browser.State.Detail.Lines;
    for (lines.First(); !lines.Eof(); lines.Next())
      if (lines.FieldText("PRODUCTNAME") == name) return;
    FAIL() << "no line " << name.toStdString();
  }
  QString LinesTotal(int sale) {
    return platform::Currency::FromVariant(Scalar("select coalesce(sum(TOTAL), 0) from SOLDLINKS where OPENTABLEID = ?",
                                                  {sale}))
        .Format(2);
  }
};

TEST_F(LineCommandsTest, ALinesCostPriceOwnerAndCategoryAreCorrectedOnItsOwnSaleOnly) {
  testsupport::ScopedDialogs dialogs;
  TOpenTForm browser;
  Select(browser, 1234);
  ASSERT_EQ(browser.State.Detail.Lines.RecordCount(), 2);

  // The unit cost a line's cost stands for: 30.00 over 3; 0.00 for a quantity of 0.
  OnLine(browser, "Widget");
  dialogs->ExpectInput("Enter UNIT cost (excl VAT)", "12.00");
  browser.SetItemCost1Click();
  EXPECT_EQ(dialogs->ShownDialogs().back().value, "10.00");
  EXPECT_EQ(Link("SOLDLINKS", 7001), "1234 60.00 36.00");
  EXPECT_EQ(Product("PRODUCTSSOLD", 8001), "60.00 12.00 DRINKS");
  EXPECT_EQ(Link("SOLDLINKSTEMP", 7001), "211 100.00 50.00");
  EXPECT_EQ(Product("PRODUCTSSOLDTEMP", 8001), "100.00 10.00 DRINKS");
  OnLine(browser, "Freebie");
  dialogs->ExpectInput("Enter UNIT cost (excl VAT)", std::nullopt);
  browser.SetItemCost1Click();
  EXPECT_EQ(dialogs->ShownDialogs().back().value, "0.00");
  dialogs->ExpectInput("Enter UNIT cost (excl VAT)", "cheap");
  dialogs->ExpectMessage("Only enter currency values");
  browser.SetItemCost1Click();
  EXPECT_EQ(Link("SOLDLINKS", 7002), "1234 40.00 5.00");

  // Zero price, and No to the recalculation: the sale's total stays while its lines come to less.
  dialogs->ExpectMessage("Reset the item to zero?", platform::mrYes);
  dialogs->ExpectMessage("Recalc table amounts now?", platform::mrNo);
  browser.AdjustAmount1Click();
  EXPECT_EQ(Link("SOLDLINKS", 7002), "1234 0.00 0.00");
  EXPECT_EQ(Product("PRODUCTSSOLD", 8002), "0.00 0.00 DRINKS");
  EXPECT_EQ(Total(1234), "100.00");
  EXPECT_EQ(LinesTotal(1234), "60.00");

  // A blank category changes nothing; a new one is stored trimmed on the line's product row only.
  const QVariant stamped = Scalar("select LASTUPDATE from OPENTABEL where OPENTABLEID = 1234");
  dialogs->ExpectInput("Enter new category", "   ");
  browser.SetCategory1Click();
  EXPECT_EQ(Scalar("select LASTUPDATE from OPENTABEL where OPENTABLEID = 1234"), stamped);
  OnLine(browser, "Widget");
  dialogs->ExpectInput("Enter new category", "  Snacks ");
  browser.SetCategory1Click();
  EXPECT_EQ(dialogs->ShownDialogs().back().value, "DRINKS");
  EXPECT_EQ(Product("PRODUCTSSOLD", 8001), "60.00 12.00 Snacks");
  EXPECT_EQ(Product("PRODUCTSSOLDTEMP", 8001), "100.00 10.00 DRINKS");
  EXPECT_EQ(Scalar("select LASTUPDATE from OPENTABEL where OPENTABLEID = 1234").toDateTime(), platform::Clock::Now());

  // The line leaves its sale with the sale's number negative, and the sale no longer shows it.
  OnLine(browser, "Widget");
  dialogs->ExpectMessage("Remove product linked to this invoice?", platform::mrYes);
  dialogs->ExpectMessage("Recalc table amounts now?", platform::mrNo);
  browser.Removelinkedproduct1Click();
  EXPECT_EQ(Link("SOLDLINKS", 7001), "-1234 60.00 36.00");
  EXPECT_EQ(Link("SOLDLINKSTEMP", 7001), "211 100.00 50.00");
  EXPECT_EQ(browser.State.Detail.Lines.RecordCount(), 1);
  dialogs->ExpectMessage("Remove product linked to this invoice?", platform::mrNo);
  browser.Removelinkedproduct1Click();
  EXPECT_EQ(browser.State.Detail.Lines.RecordCount(), 1);

  // The audit trail names each change.
  EXPECT_EQ(Scalar("select count(*) from E_REPORT where ERP_METHOD in ('Reset the item to cost', 'Reset the item to "
                   "zero', 'Remove product linked to this invoice')")
                .toInt(),
            3);
  EXPECT_EQ(dialogs->Pending(), 0u);
}

TEST_F(LineCommandsTest, AZeroPriceWithItsBalancingIsOneChange) {
  testsupport::ScopedDialogs dialogs;
  TOpenTForm browser;
  Select(browser, 1234);
  OnLine(browser, "Freebie");
  // Declining the repair keeps the zeroed line alone.
  dialogs->ExpectMessage("Reset the item to zero?", platform::mrYes);
  dialogs->ExpectMessage("Recalc table amounts now?", platform::mrYes);
  dialogs->ExpectMessage("Continue to correct missing items on invoice?", platform::mrNo);
  dialogs->ExpectMessage("Done, please refresh your view");
  browser.AdjustAmount1Click();
  EXPECT_EQ(LinesTotal(1234), "60.00");
  EXPECT_EQ(Scalar("select count(*) from SOLDLINKS where OPENTABLEID = 1234").toInt(), 2);

  OnLine(browser, "Widget");
  dialogs->ExpectMessage("Reset the item to zero?", platform::mrYes);
  dialogs->ExpectMessage("Recalc table amounts now?", platform::mrYes);
  dialogs->ExpectMessage("Continue to correct missing items on invoice?", platform::mrYes);
  dialogs->ExpectMessage("Checks completed");
  dialogs->ExpectMessage("Done, please refresh your view");
  browser.AdjustAmount1Click();
  // The sale's lines add up to its total again through one balancing line.
  EXPECT_EQ(LinesTotal(1234), "100.00");
  EXPECT_EQ(Scalar("select count(*) from SOLDLINKS L join PRODUCTSSOLD P on P.PRODUCTSSOLDID = L.PRODUCTSSOLDID "
                   "where L.OPENTABLEID = 1234 and P.PRODUCTNAME = 'Balance Invoice' and L.TOTAL = 100")
                .toInt(),
            1);
  EXPECT_EQ(Total(1234), "100.00");
  EXPECT_EQ(dialogs->Pending(), 0u);
}

TEST_F(LineCommandsTest, TheVatCommandsAndTheBalancingActOnTheListedSales) {
  testsupport::ScopedDialogs dialogs;
  TOpenTForm browser;
  // Without right 76 the line and VAT commands ask for another user's code first.
  Select(browser, 1234);
  Form->The_UserID = kNobody;
  const Cmd guarded[] = {&TOpenTForm::SetItemCost1Click,     &TOpenTForm::AdjustAmount1Click,
                         &TOpenTForm::Removelinkedproduct1Click, &TOpenTForm::SetCategory1Click,
                         &TOpenTForm::RecalculateVAT1Click,  &TOpenTForm::SetitemssoldVAT1Click,
                         &TOpenTForm::Cleanup1Click};
  for (const Cmd command : guarded) {
    dialogs->ExpectInput(Prompt(76), std::nullopt);
    (browser.*command)();
  }
  EXPECT_EQ(dialogs->Pending(), 0u);
  Form->The_UserID = kHolder;

  // The VAT flag from the catalogue: a deleted product gives "yes", product id 0 or below is left alone.
  Sql("update PRODUCT set VATINC = 'no' where PRODUCTID = 502");
  Sql("update PRODUCT set VATINC = 'yes' where PRODUCTID = 500");
  Sql("update PRODUCTSSOLDTEMP set VATINC = 'no'");
  Line(205, 0, "Open item", 1, "0");
  Line(205, -1, "Service", 1, "0");
  Sql("update PRODUCTSSOLDTEMP set VATINC = 'no' where PRODUCTID <= 0");
  Commit();
  browser.AllRadio->click();
  browser.DoSortQuery();
  ASSERT_TRUE(browser.ListedSales().contains(205));
  dialogs->ExpectMessage("It will be set as per current inventory. Continue?", platform::mrYes);
  browser.SetitemssoldVAT1Click();
  const auto flags = [&](int sale) {
    return Texts("select S.PRODUCTNAME || ' ' || coalesce(S.VATINC, '') from SOLDLINKSTEMP L join PRODUCTSSOLDTEMP S "
                 "on S.PRODUCTSSOLDID = L.PRODUCTSSOLDID where L.OPENTABLEID = ? order by 1",
                 {sale});
  };
  EXPECT_EQ(flags(205), QStringList({"Cila no", "Old Pie yes", "Open item no", "Service no"}));
  EXPECT_EQ(flags(201), QStringList({"Coca-Cola 330ml yes"}));

  // The VAT of the listed sales at the percentage typed, the company's offered.
  Sql("update YOURINFO set VAT = '15' where YOURKEY = 1");
  Commit();
  dialogs->ExpectMessage("re-calculate the VAT for the displayed transactions", platform::mrYes);
  dialogs->ExpectInput("Enter Percentage (%)", "x");
  dialogs->ExpectMessage("Only enter real values");
  browser.RecalculateVAT1Click();
  EXPECT_EQ(dialogs->ShownDialogs()[dialogs->ShownDialogs().size() - 2].value, "15");
  dialogs->ExpectMessage("re-calculate the VAT for the displayed transactions", platform::mrYes);
  dialogs->ExpectInput("Enter Percentage (%)", "15");
  browser.RecalculateVAT1Click();
  // 201: 300.00 of VAT-inclusive lines above its total of 100.00: the VAT of the whole total.
  EXPECT_EQ(platform::Currency::FromVariant(Scalar("select TABLEVAT from OPENTABLETEMP where OPENTABLEID = 201")).Format(4),
            "13.0435");
  browser.INVEdit->setText("201");
  ASSERT_TRUE(browser.LocateInv());
  EXPECT_EQ(platform::Currency::FromVariant(browser.State.List.FieldValue("TABLEVAT")).Format(4), "13.0435");
  browser.State.List.SetData({}, {});
  dialogs->ExpectMessage("There are not transactions listed to update");
  browser.RecalculateVAT1Click();

  // "Balance Transactions": the permanent sale without lines or payment gets both.
  dialogs->ExpectMessage("Continue to correct missing items on invoice?", platform::mrYes);
  dialogs->ExpectMessage("Checks completed");
  dialogs->ExpectMessage("Done, please refresh your view");
  browser.Cleanup1Click();
  EXPECT_EQ(PaymentRows(103), QStringList({"Cash 100.00"}));
  EXPECT_EQ(LinesTotal(103), "100.00");
  EXPECT_EQ(dialogs->Pending(), 0u);
}

TEST_F(CorrectionCommandsTest, TheCorrectionsSitInTheBrowsersMenus) {
  testsupport::ScopedDialogs dialogs;
  TOpenTForm browser;
  QMenu* edit = browser.TopMenu("Edit");
  // The header corrections share the menu; each of these four stands in it once.
  QStringList corrections{"Way of payment", "Payment Reference", "VAT re-calculate", "Balance..."};
  QStringList entries;
  for (QAction* a : edit->actions())
    if (a->menu() && corrections.contains(a->menu()->title())) entries << a->menu()->title();
  entries.sort();
  corrections.sort();
  EXPECT_EQ(entries, corrections);
  EXPECT_EQ(browser.TopMenu("Edit"), edit);
  QStringList lines;
  for (QAction* a : browser.DBGrid2->actions()) lines << a->text();
  EXPECT_EQ(lines, QStringList({"Set Category", "Reset Item Price To Zero", "Set Item Cost", "Remove linked product"}));
  EXPECT_EQ(browser.WayOfPayGrid->actions().value(0)->text(), "Zero Tip");
  // The menu entry runs its command.
  Select(browser, 111);
  browser.Resettocash1->trigger();
  EXPECT_EQ(PaymentRows(111), QStringList({"Cash 100.00"}));
}

}  // namespace
