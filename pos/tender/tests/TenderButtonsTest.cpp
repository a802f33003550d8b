// The tender form's other buttons on a real store: "Present Bill" in one unit, and the refusals of the
// discount, loyalty and cash-recycler buttons, and the tender's dialogs at the till's display sizes.
#include <QtSql/QSqlQuery>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>

#include "pos/tender/GiveDiscountU.h"
#include "pos/tender/MultiCurrencyU.h"
#include "pos/tender/MultiTenderU.h"
#include "pos/tender/TenderButtons.h"
#include "pos/tender/tests/TenderFixture.h"
#include "testsupport/LayoutCheck.h"

using platform::Currency;
using namespace tender;

namespace {

// Payments reads back what a button stored for the current sale, so a test can compare the whole
// list before and after a press.
class TenderButtonsTest : public tendertest::TenderTest {
protected:
  // The print hook is static and a test's lambda refers to that test's locals. Left in place, it
  // would outlive them and be called by a later test.
  void TearDown() override {
    TTenderButtonHooks::Print_Invoice = nullptr;
    TenderTest::TearDown();
  }
  // Gives texts such as "Cash 50.00" in the order of PAYMENTID, so the expectations also fix the
  // order in which the payments were stored.
  QStringList Payments() {
    QStringList rows;
    QSqlQuery q = ExecSql(Sql(), "select WAYOFPAYMENT, TOTAL from PAYMENTTEMP where OPENTABLEID = ? order by PAYMENTID",
                          {Cash->opentable_ID_Var});
    while (q.next()) rows << q.value(0).toString() + " " + Currency::FromVariant(q.value(1)).Format(2);
    return rows;
  }
};

TEST_F(TenderButtonsTest, PresentBillStoresThePaymentsAndPrintsTheOpenBill) {
  Scan(1, 8);
  TTenderModel& m = Open();
  QStringList printed;
  // Adds three entries a call, so comparing the whole list also proves that the bill was printed
  // once.
  TTenderButtonHooks::Print_Invoice = [&](TCashForm&, const QString& docType, const QString& heading, bool preview) {
    printed << docType << heading << (preview ? "preview" : "print");
  };
  // Eight units come to 80.00, which 50.00 and 30.00 cover exactly.
  m.Fields[tCash].Text = "50.00";
  m.Fields[tCard].Text = "30.00";
  EXPECT_TRUE(PresentBillClick(m));
  ASSERT_NE(Cash->opentable_ID_Var, 0);
  // The card comes first although the cash field was filled first: the order belongs to the tested
  // code, not to the typing.
  EXPECT_EQ(Payments(), (QStringList{"Credit Card 30.00", "Cash 50.00"}));
  EXPECT_EQ(printed, (QStringList{"open", "TAX INVOICE", "preview"}));
  EXPECT_TRUE(m.CloseRequested);
  EXPECT_EQ(Count("select count(*) from OPENTABLETEMP where OPENTABLEID = ? and COMMENT = 'open'",
                  {Cash->opentable_ID_Var}),
            1)
      << "the sale stays open";

  // A bad amount stores nothing, keeps the payments before it and prints nothing.
  printed.clear();
  // Cleared by hand, since the first press set it and the last check must show that the refused
  // press did not.
  m.CloseRequested = false;
  // This amount is valid and differs from the stored 30.00, so a press that saved the card before
  // failing on the cash would be noticed.
  m.Fields[tCard].Text = "20.00";
  // The second character is the letter O, not a zero, so the text does not parse as an amount.
  m.Fields[tCash].Text = "5O.00";
  Dialogs->ExpectMessage("error updating payment");
  EXPECT_FALSE(PresentBillClick(m));
  EXPECT_EQ(Payments(), (QStringList{"Credit Card 30.00", "Cash 50.00"}));
  EXPECT_TRUE(printed.isEmpty());
  EXPECT_FALSE(m.CloseRequested);
}

TEST_F(TenderButtonsTest, ButtonsRefuseWhatTheyCannotDo) {
  Scan(1, 2);
  TTenderModel& m = Open();
  // The cases share one model and one main form, and each leaves its settings to the next. Their
  // order therefore matters: a new case has to set whatever an earlier one switched.
  const struct {
    const char* name;
    std::function<void()> setUp;
    std::function<void(TTenderModel&)> press;
    const char* message;
  } cases[] = {
      {"invoice discount without a total", [this] { Cash->ToTalEdit->clear(); }, InvoiceDiscountClick,
       "There is no total available for this transaction!"},
      {"voucher redeem with loyalty off", [] { MainForm->fLoyaltyActive = false; }, VoucherRedeemClick,
       "Your loyalty settings is not active in your program options"},
      {"voucher redeem after the total is tendered",
       [&m] {
         // The case before switched loyalty off, and its refusal would otherwise hide the one
         // wanted here.
         MainForm->fLoyaltyActive = true;
         // Far above the 20.00 that two units cost, so nothing is left for a voucher to pay.
         m.Fields[tCash].Text = "500";
       },
       VoucherRedeemClick, "Tender amount reached. TIPs can not be done on loyalty cards"},
      {"cash guard return off this till", [] { MainForm->fCashGuard = false; }, CashGuardReturnClick,
       "Terminal is not active for Cash Guard"},
      {"cash guard return before signing in", [] { MainForm->fCashGuard = true; }, CashGuardReturnClick,
       "Please log in to your cash card terminal before you coninue"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.setUp();
    // Queued after the set-up and before the press, so it can only be met by the button.
    Dialogs->ExpectMessage(c.message);
    c.press(m);
  }
}

TEST_F(TenderButtonsTest, LoyaltySearchFallsBackToTheEmail) {
  // The cell number is a single blank and must count as empty; otherwise the search text would be
  // that blank and not the email.
  ExecSql(Sql(), "insert into CLIENTDETAILS (CLIENTID, EMAIL, CELL, ATT_1) values (40, 'ann@example.com', ' ', '')");
  ExecSql(Sql(), "insert into CLIENTDETAILS (CLIENTID, EMAIL, CELL, ATT_1) values (41, 'bo@example.com', '', 'CARD7')");
  EXPECT_EQ(LoyaltySearchText(40), "ann@example.com");
  // This client has an email too, so the card text in ATT_1 must win over it.
  EXPECT_EQ(LoyaltySearchText(41), "CARD7");
  // No client has been chosen, which gives an empty text and no message.
  EXPECT_EQ(LoyaltySearchText(0), "");
}

}  // namespace

namespace {

TEST_F(TenderButtonsTest, TheTenderDialogsFitTheTillDisplays) {
  ExecSql(Sql(), "insert into EXCHANGE_RATE (EXR_ID, EXR_CURRENCY, EXR_RATE, EXR_ACTIVE, EXR_CODE, EXR_SYMBOL) "
                 "values (1, 'Local Curr', 1, true, 'ZAR', 'R')");
  ExecSql(Sql(), "insert into EXCHANGE_RATE (EXR_ID, EXR_CURRENCY, EXR_RATE, EXR_ACTIVE, EXR_CODE, EXR_SYMBOL) "
                 "values (2, 'Dollar', 18.08, true, 'USD', '$')");
  Scan(1, 10);
  // Stores the sale first, because the split rows inserted next need its number in EXP_INV.
  ASSERT_TRUE(Cash->addProduct(false, false));
  // 60 + 40 match the sale of 100.00 and give the split form rows to show, so its layout is
  // measured with content.
  for (const auto& [way, amount] : {std::pair{"Cash", "60"}, std::pair{"Credit Card", "40"}})
    ExecSql(Sql(), "insert into EXCHANGE_PAYMENT (EXP_ID, EXP_CURRENCY, EXP_RATE, EXP_INV, EXP_WAYOFPAY, EXP_AMOUNT) "
                   "values (-1, 'TENDER', 1, ?, ?, ?)",
            {Cash->opentable_ID_Var, way, amount});
  for (const QSize& size : testsupport::TillDisplays()) {
    SCOPED_TRACE(testsupport::SizeName(size).toStdString());
    QScreen* screen = testsupport::TillScreen(size);
    const QString suffix = "-" + testsupport::SizeName(size);
    Cash->setScreen(screen);
    Cash->setGeometry(screen->availableGeometry());
    Cash->show();
    // Showing and laying out a window takes events; measured before them, it might not have its
    // final size yet.
    QApplication::processEvents();
    {
      // The block destroys the form before the next dialog, so each display size starts with new
      // windows.
      TMultiTender split(*Cash);
      split.SetTender(QString());
      split.setScreen(screen);
      split.show();
      QApplication::processEvents();
      EXPECT_TRUE(testsupport::Fits(split));
      // The fit is checked at every size, but pictures are kept only for displays 1024 wide.
      if (size.width() == 1024) testsupport::Screenshot(split, "split-tender" + suffix);
      split.hide();
    }
    {
      TfrmMultiCurrency currency(Cash.get());
      // This form gets its total by hand and no sale number, so it does not depend on the sale
      // stored above.
      currency.gOpentableID = 0;
      currency.gTotal = 100;
      currency.setScreen(screen);
      currency.show();
      // Typed after the form is shown, so the texts that follow from the amount are on screen when
      // the fit is checked.
      currency.edtTender_Cash[1]->setText("2");
      QApplication::processEvents();
      EXPECT_TRUE(testsupport::Fits(currency));
      if (size.width() == 1024) testsupport::Screenshot(currency, "multi-currency" + suffix);
      currency.hide();
    }
    {
      TGiveDiscountForm discount(*Cash);
      discount.setScreen(screen);
      discount.show();
      discount.PercentEdit->setText("12.5");
      // setText does not emit textEdited in Qt, so the signal is sent by hand to run what the form
      // does on typing.
      emit discount.PercentEdit->textEdited("12.5");
      QApplication::processEvents();
      EXPECT_TRUE(testsupport::Fits(discount));
      if (size.width() == 1024) testsupport::Screenshot(discount, "invoice-discount" + suffix);
      discount.hide();
    }
  }
}

}  // namespace
