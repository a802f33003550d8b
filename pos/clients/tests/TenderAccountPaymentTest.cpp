// The tender's booking of a client sale on the account: every tender type through PAY on a real store,
// the summary text, the balance afterwards, a failure part-way, and a payment on account at the till.
#include <QtSql/QSqlQuery>

#include "pos/clients/ClientTotals.h"
#include "pos/clients/ClientLinkU.h"
#include "pos/core/WriteUnit.h"
#include "pos/clients/TenderAccountPayment.h"
#include "pos/tender/SaleCompletion.h"
#include "pos/tender/tests/CompletionFixture.h"

using platform::Currency;
using namespace tender;

namespace {

const QString S = clients::kSummarySeparator;

class TenderAccountPaymentTest : public tendertest::CompletionTest {
protected:
  void SetUp() override {
    CompletionTest::SetUp();
    clients::InstallClients();
    ExecSql(Sql(), "insert into CLIENTACCOUNTS (ACCOUNTID, CLIENTID, STATUS, ACCOUNTTYPE, CREDITLIMIT, ACCOUNTBALANCE) "
                   "values (-1, 7, 'Active', 'Account', 1000, 0)");
    // A user tender stored in lower case; its name is picked in mixed case.
    ExecSql(Sql(), "insert into PAYMETHOD (PAYMETHODID, METHOD, METHODTYPE) values (40, 'mobile money', 'user')");
    ExecSql(Sql(), "update YOURINFO set COMPANY = 'Corner Shop' where YOURKEY = 1");
    Db->MainTransaction.Commit();
    Db->MainTransaction.StartTransaction();
    Cash->gClientDetails.ClientID = 7;
    Cash->gClientDetails.Client_Name = "Acme Traders";
    Cash->Env.ClientRepID = -1;
    Cash->Env.ClientBranchID = -1;
  }
  void TearDown() override {
    TTenderHooks::ReceiveClientPayment = nullptr;
    CompletionTest::TearDown();
  }
  // Booked payments: reason and amount, in booking order.
  QStringList Booked() {
    QStringList out;
    QSqlQuery q = ExecSql(Sql(), "select REASON, AMOUNT, REFERENCE from CLIENTPAYMENT where CLIENTID = 7 order by PAYMENTID");
    while (q.next())
      out << q.value(0).toString() + "|" + Currency::FromVariant(q.value(1)).Format(2) + "|" + q.value(2).toString();
    return out;
  }
  Currency Owed() {
    return clients::GetTotals(Sql(), 7, QDate(2100, 1, 1), QDate()).DTotal;
  }
  // Three breads (37.50) with every tender type but the account.
  TTenderModel& TenderEveryType() {
    Scan(2, 3);
    TTenderModel& m = Open();
    m.gCardPayment = true;  // the card was taken at the terminal already
    m.SetFieldText(tCard, "10.25");
    m.cbUserTenderChange("Mobile Money");
    m.SetFieldText(tUser, "5.10");
    m.SetFieldText(tBank, "2.15");
    m.SetFieldText(tCheque, "3");
    m.SetFieldText(tVoucher, "0");
    m.SetFieldText(tCash, "20");  // 3.00 back
    return m;
  }
};

// Embedded and through the loopback server.
class TenderAccountPaymentBothTest : public TenderAccountPaymentTest, public ::testing::WithParamInterface<bool> {
protected:
  bool ThroughServer() const override { return GetParam(); }
};
INSTANTIATE_TEST_SUITE_P(Store, TenderAccountPaymentBothTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "ThroughServer" : "Embedded"; });

TEST_P(TenderAccountPaymentBothTest, EveryTenderTypeIsBookedInItsOrderWithTheSale) {
  TTenderModel& m = TenderEveryType();
  EXPECT_EQ(m.TableChange, Currency(3));
  m.Pay_ButtonClick();
  ASSERT_TRUE(m.OK_Done) << Dialogs->Messages().join("\n").toStdString();
  const int id = Cash->opentable_ID_Var;
  const QString ref = "INV" + QString::number(id);
  EXPECT_EQ(Booked(), (QStringList{
                          "Credit Card Payment From: Acme Traders|10.25|" + ref,
                          "mobile money Payment From: Acme Traders|5.10|" + ref,
                          "Bank Transfer Payment From: Acme Traders|2.15|" + ref,
                          "Cheque Payment From: Acme Traders|3.00|" + ref,
                          "Cash Payment From: Acme Traders|17.00|" + ref,  // net of the change
                      }));
  // The sale less what was tendered for it: nothing owed, to the cent.
  EXPECT_EQ(Owed(), Currency());
  EXPECT_EQ(Text("select COMMENT from OPENTABLETEMP where OPENTABLEID = ?", {id}), "closed");
}

TEST_F(TenderAccountPaymentTest, TheSummaryListsEveryTypeAsTyped) {
  TTenderModel& m = TenderEveryType();
  QString summary;
  QList<std::function<void()>> after;
  bool booked = false;
  RunWriteUnit([&](const QSqlDatabase&) {
    booked = clients::BookAccountPayment(m, "", true, summary, true, false, after);
  });
  EXPECT_TRUE(booked);
  EXPECT_EQ(summary, "Acme Traders" + S + "10.25::CREDIT CARD" + S + "5.10::Mobile Money" + S + "2.15::BANK TRANSFER" +
                         S + "3::CHEQUE" + S + "0::VOUCHER" + S + "20::CASH" + S);
  // The zero voucher books nothing; the rest as the completion books them.
  EXPECT_EQ(Booked().size(), 5);
  const RClientPaymentReceipt receipt = ClientPaymentReceipt(summary);
  EXPECT_EQ(receipt.Total, Currency::FromString(u"40.50"));
}

TEST_P(TenderAccountPaymentBothTest, AFailureInTheThirdTypeBooksNothingAndLeavesTheSaleOpen) {
  ExecSql(Sql(), "create exception E_TEST_BOOKING 'booking refused'");
  Db->MainTransaction.Commit();
  Db->MainTransaction.StartTransaction();
  ExecSql(Sql(), "create trigger T_TEST_BOOKING for CLIENTPAYMENT before insert as begin "
                 "if (new.AMOUNT = 2.15) then exception E_TEST_BOOKING; end");
  Db->MainTransaction.Commit();
  Db->MainTransaction.StartTransaction();
  TTenderModel& m = TenderEveryType();
  Dialogs->ExpectMessage("Error updating clients: ");
  m.Pay_ButtonClick();
  EXPECT_EQ(Dialogs->Pending(), 0u);
  EXPECT_FALSE(m.OK_Done);
  EXPECT_EQ(Booked(), QStringList());
  const int id = Cash->opentable_ID_Var;
  EXPECT_NE(Text("select COMMENT from OPENTABLETEMP where OPENTABLEID = ?", {id}), "closed");
  EXPECT_EQ(Payments(id).size(), 0);
  EXPECT_DOUBLE_EQ(Stock(2), 50);  // nothing left the shelves
}

TEST_F(TenderAccountPaymentTest, WhatThereIsToBook) {
  struct Case {
    const char* name;
    int clientPayment, giftCard;
    bool zeroSale, zeroPay, expected;
  };
  const Case cases[] = {
      {"a sale", 0, 0, false, false, true},
      {"a zero sale", 0, 0, true, false, false},
      {"a zero sale with zero pay allowed", 0, 0, true, true, true},
      {"a client payment", 1, 0, true, false, true},
      {"a gift-card payment", 0, 1, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reg.WriteBool("CReg", "ClientZeroPay", c.zeroPay);
    Cash->SaleState.Process_ClientPayment = c.clientPayment;
    Cash->SaleState.Process_GiftCard_Payment = c.giftCard;
    Cash->TheTotalSales = c.zeroSale ? Currency() : Currency(10);
    Model = std::make_unique<TTenderModel>(*Cash);
    EXPECT_EQ(clients::CanPayAccount(*Model), c.expected);
  }
}

TEST_F(TenderAccountPaymentTest, NoClientOrNoAccountBooksNothing) {
  Scan(1);
  TTenderModel& m = Open();
  m.SetFieldText(tCash, "10");
  Cash->gClientDetails.ClientID = 0;
  QString summary;
  EXPECT_FALSE(clients::DoAccountPayment(m, "", true, summary, true, true));
  EXPECT_EQ(summary, "Acme Traders" + S);
  EXPECT_EQ(Booked(), QStringList());
  // A client linked for loyalty only, without an account: the sale completes and nothing is booked.
  Cash->gClientDetails.ClientID = 7;
  ExecSql(Sql(), "delete from CLIENTACCOUNTS where CLIENTID = 7");
  Db->MainTransaction.Commit();
  Db->MainTransaction.StartTransaction();
  m.Pay_ButtonClick();
  EXPECT_TRUE(m.OK_Done) << Dialogs->Messages().join("\n").toStdString();
  EXPECT_EQ(Booked(), QStringList());
}

// A payment on account at the till: the typed reference, cash in full (no change is netted), one unit.
// The account message after a sale to the client carries what the client owes, through the balance the
// client accounts install: a sale paid in cash leaves it as it was.
TEST_F(TenderAccountPaymentTest, TheAccountMessageCarriesTheClientsBalance) {
  ExecSql(Sql(), "insert into OPENTABLETEMP (OPENTABLEID, COMMENT, TOTAL) values (900, 'closed', 120)");
  ExecSql(Sql(), "insert into CLIENTTRANS (TRANSACTIONID, CLIENTID, OPENTABLEID) values (9900, 7, 900)");
  Db->MainTransaction.Commit();
  Db->MainTransaction.StartTransaction();
  Reg.WriteBool("CReg", "SMSCustomerTotal", true);
  Cash->gClientDetails.ClientCell = "0821234567";
  QStringList texts;
  TCompletionHooks::Send_SMSNotify = [&texts](const QString& cell, const QString&, const QString& id,
                                              const QString& text) { texts << cell + "|" + id + "|" + text; };
  TTenderModel& m = PayCash("20");
  ASSERT_TRUE(m.OK_Done);
  ASSERT_EQ(texts.size(), 1);
  EXPECT_TRUE(texts[0].startsWith("0821234567|7|Corner Shop")) << texts[0].toStdString();
  EXPECT_TRUE(texts[0].contains("\r\nAcc Balance: 120.00\r\nInvoice: 20.00\r\n")) << texts[0].toStdString();
}

TEST_F(TenderAccountPaymentTest, APaymentOnAccountAtTheTill) {
  Cash->SaleState.Process_ClientPayment = 1;
  Cash->opentable_ID_Var = 0;
  TTenderModel& m = Open();
  m.SetFieldText(tCash, "45.5");
  m.SetFieldText(tCard, "4.5");
  m.gCardPayment = true;
  QString summary;
  ASSERT_TRUE(TTenderHooks::ReceiveClientPayment);
  EXPECT_TRUE(TTenderHooks::ReceiveClientPayment(m, "  march statement payment ", true, summary));
  EXPECT_EQ(summary, "Acme Traders" + S + "4.5::CREDIT CARD" + S + "45.5::CASH" + S);
  EXPECT_EQ(Booked(), (QStringList{"Credit Card Payment From: Acme Traders|4.50|MARCH STATEME",
                                   "Cash Payment From: Acme Traders|45.50|MARCH STATEME"}));
  EXPECT_EQ(Owed(), -Currency::FromString(u"50"));
}

}  // namespace
