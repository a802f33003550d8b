// The detail of a sale of either set: the tip a card over-tender gave back, the client with branch and rep,
// credits both ways, removals of lines and weighed items, stock of a deleted product, the kitchen orders,
// the case count and ZRA column of the A4 copy, and an empty list that keeps what the panes showed.
#include <gtest/gtest.h>

#include "pos/invoices/BrowserState.h"
#include "pos/invoices/TableSelect.h"
#include "pos/invoices/tests/InvoiceFixture.h"

namespace {

using invoices::TBrowserState;
using namespace invoicetest;

class TableSelectTest : public InvoiceTest {
protected:
  // The detail of one sale as the browser shows it after finding it.
  const invoices::TTransactionDetail& Select(int sale) {
    State.Inputs.InvText = QString::number(sale);
    EXPECT_TRUE(State.LocateInv());
    return State.Detail;
  }
  // A column of the rows of a pane, as text.
  static QStringList Column(const TClientDataSet& rows, const char* field) {
    QStringList values;
    const int at = rows.FieldIndex(field);
    for (int row = 0; row < rows.RecordCount(); ++row) {
      const QVariant v = rows.Value(row, at);
      values << (v.isNull() ? QStringLiteral("null") : platform::Currency::FromVariant(v).Format(2));
    }
    return values;
  }

  TBrowserState State;
};

TEST_F(TableSelectTest, PaymentsShowTheTipACardOverTenderGaveBack) {
  const auto& card = Select(201);
  EXPECT_EQ(Column(card.Payments, "TOTAL"), QStringList({"120.00"}));
  EXPECT_EQ(Column(card.Payments, "TIP"), QStringList({"20.00"}));
  EXPECT_EQ(card.PayLabel, "Payment for inv no 201");
  EXPECT_EQ(card.TotalText, "100.00");
  EXPECT_EQ(card.TableTot, platform::Currency(100));
  // 80.00 by card gives nothing back; the cash row keeps its own tip.
  const auto& part = Select(205);
  QStringList ways;
  for (int row = 0; row < part.Payments.RecordCount(); ++row)
    ways << part.Payments.Value(row, part.Payments.FieldIndex("WAYOFPAYMENT")).toString() + " " +
                platform::Currency::FromVariant(part.Payments.Value(row, part.Payments.FieldIndex("TIP"))).Format(2);
  ways.sort();
  EXPECT_EQ(ways, QStringList({"Cash 3.50", "Credit Card 0.00"}));
  // A sale without payments says so.
  const auto& none = Select(203);
  EXPECT_TRUE(none.Payments.IsEmpty());
  EXPECT_EQ(none.PayLabel, "Payment");
}

TEST_F(TableSelectTest, TheLabelsNameClientBranchRepCreditsAndRemovals) {
  Sql("insert into CLIENTTRANS (TRANSACTIONID, CLIENTID, OPENTABLEID) values (2, 77, 206)");
  Sql("insert into CLIENTDETAILS (CLIENTID, TITLE, INITIALS, FIRSTNAME, LASTNAME) values (78, 'Mr', 'J', 'John', 'Doe')");
  Sql("insert into CLIENTTRANS (TRANSACTIONID, CLIENTID, OPENTABLEID, BRANCHID) values (3, 78, 207, 99)");
  Sql("insert into VOIDMISC (VOIDMISCID, OPENTABLEID, PRODUCTNAME, AMOUNT) values (1, 206, 'Misc', 2)");
  Commit();
  const struct {
    int Sale;
    const char* Client, *Branch, *Rep, *Credit, *Removal;
  } cases[] = {
      {201, "Acme", "Branch: North", "Sales Rep: Ben Other", "NO Products Credited", "NO Products Removed"},
      {205, "CASH Transaction", "", "", "NO Products Credited", "Products Removed"},
      // The credited sale names its credit note, the credit note the sale.
      {101, "CASH Transaction", "", "", "Products Credited Inv No 102", "NO Products Removed"},
      {102, "CASH Transaction", "", "", "Credit for Inv No 101", "NO Products Removed"},
      // Only a removed weighed item, or a removed miscellaneous item.
      {203, "CASH Transaction", "", "", "NO Products Credited", "Products Removed"},
      {206, "Account 77", "", "", "NO Products Credited", "Products Removed"},
      // No company: the name's parts; a branch that is gone names nothing.
      {207, "Mr J John Doe", "", "", "NO Products Credited", "NO Products Removed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Sale);
    const auto& d = Select(c.Sale);
    EXPECT_EQ(d.GroupCaption, "Inv " + QString::number(c.Sale));
    EXPECT_EQ(d.AccLabel, c.Client);
    EXPECT_EQ(d.BranchLabel, c.Branch);
    EXPECT_EQ(d.RepLabel, c.Rep);
    EXPECT_EQ(d.CreditLabel, c.Credit);
    EXPECT_EQ(d.RemovalLabel, c.Removal);
  }
  // A credit note of no invoice.
  Sql("insert into PRODUCTCREDIT (PCREDITID, OPENTABLEID, LINKTOOTID) values (2, 207, 0)");
  Commit();
  EXPECT_EQ(Select(207).CreditLabel, "Credited");
}

TEST_F(TableSelectTest, LinesShowStockNowAndOrdersTheirKitchenLines) {
  const auto& d = Select(205);
  QStringList lines;
  for (int row = 0; row < d.Lines.RecordCount(); ++row) {
    const QVariant stock = d.Lines.Value(row, d.Lines.FieldIndex("INSTOCK"));
    lines << d.Lines.Value(row, d.Lines.FieldIndex("PRODUCTNAME")).toString() + " " +
                 (stock.isNull() ? QStringLiteral("-") : QString::number(stock.toDouble()));
  }
  // By product name; the product that was deleted has no stock to show.
  EXPECT_EQ(lines, QStringList({"Cila 3", "Old Pie -"}));
  EXPECT_TRUE(d.Orders.IsEmpty());
  const auto& kitchen = Select(201);
  ASSERT_EQ(kitchen.Orders.RecordCount(), 1);
  EXPECT_EQ(kitchen.Orders.FieldText("DESCRIPTION"), "Coca-Cola 330ml");
}

TEST_F(TableSelectTest, AnEmptyListShowsNoTotalAndKeepsThePanes) {
  Select(201);
  State.Inputs.InvText = "999";
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("The invoice was not found");
  EXPECT_FALSE(State.LocateInv());
  State.TableSelect();
  EXPECT_EQ(State.Detail.TotalText, "0.00");
  EXPECT_EQ(State.Detail.TableTot, platform::Currency());
  EXPECT_EQ(State.Detail.Payments.RecordCount(), 1);
  EXPECT_EQ(State.Detail.Lines.RecordCount(), 1);
  EXPECT_EQ(State.Detail.GroupCaption, "Inv 201");
}

TEST_F(TableSelectTest, TheA4CopyGetsCaseCountsAndTheZraColumn) {
  const QSqlDatabase db = TBrowserState::Db();
  EXPECT_EQ(invoices::CaseCountText(db, true, 30, 500), " Cases 2.50");
  EXPECT_EQ(invoices::CaseCountText(db, true, 30, 501), "") << "no case size";
  EXPECT_EQ(invoices::CaseCountText(db, true, 30, 999), "") << "no product";
  EXPECT_EQ(invoices::CaseCountText(db, false, 30, 500), "") << "case counts off";
  EXPECT_EQ(invoices::ZRAVatTypeColumn(false, "Standard"), "");
  EXPECT_EQ(invoices::ZRAVatTypeColumn(true, ""), "A  ");
  EXPECT_EQ(invoices::ZRAVatTypeColumn(true, "Standard").size(), 3);
}

}  // namespace
