// The cash-up chooser of the till home menu: its commands by mode, and gift-card loads paid one by one and
// booked as drawer movements with their payment type.
#include <QtSql/QSqlQuery>
#include <QtWidgets/QLabel>

#include <QtGui/QScreen>
#include <QtWidgets/QApplication>

#include "pos/cashup/CashOffU.h"
#include "pos/core/GlowButton.h"
#include "pos/entry/tests/EntryFixture.h"
#include "pos/sales/CashupPromptU.h"
#include "testsupport/LayoutCheck.h"

using platform::Currency;

namespace {

class CashupPromptTest : public entrytest::EntryTest {
protected:
  void SetUp() override {
    EntryTest::SetUp();
    // The right is stored and committed before signing in, so the session starts with it in place.
    ExecSql(Sql(), "insert into ACCESS (USERID, ACCESSNUMBER) values (?, 84)", {entrytest::kSam});
    MainForm->CommitWork();
    SignIn(entrytest::kSam);
  }
  // Both hooks are static and would carry over into later tests. The loyalty hook goes back to
  // null, while the tender hook gets back the function it held before the test.
  void TearDown() override {
    TfrmCashupPrompt::ShowLoyaltyTender = nullptr;
    TfrmCashupPrompt::ShowTenderForm = fTenderForm;
    EntryTest::TearDown();
  }
  // Initialised when the fixture is constructed, which is before a test body can replace the hook.
  std::function<RCardLoadPayment(TCashForm&, const QStringList&)> fTenderForm = TfrmCashupPrompt::ShowTenderForm;
};

TEST_F(CashupPromptTest, CaptionsFollowTheMode) {
  const struct {
    QString mode, first, second;
  } cases[] = {
      {"cashup", "Open Cashup Screen", "Close Shift. Perform a Silent Cashup. AKA Blind Cashup"},
      {"payouts", "Payouts", "Load Gift Card"},
  };
  for (const auto& c : cases) {
    TfrmCashupPrompt prompt;
    prompt.gFormType = c.mode;
    for (const QSize& size : testsupport::TillDisplays()) {
      SCOPED_TRACE((c.mode + " " + testsupport::SizeName(size)).toStdString());
      QScreen* screen = testsupport::TillScreen(size);
      ASSERT_NE(screen, nullptr);
      // Hidden before the screen changes, so that each size gets a fresh show on its own screen;
      // the events are then processed before captions and layout are read.
      prompt.hide();
      prompt.setScreen(screen);
      prompt.show();
      QApplication::processEvents();
      EXPECT_EQ(prompt.AdvGlowButton1->text(), c.first);
      EXPECT_EQ(prompt.AdvGlowButton2->text(), c.second);
      EXPECT_TRUE(testsupport::Fits(prompt));
      if (size == QSize(1024, 768)) testsupport::Screenshot(prompt, "cashup-prompt-" + c.mode);
    }
    prompt.hide();
  }
}

TEST_F(CashupPromptTest, PaymentTypeIsTheFirstTenderNamed) {
  const std::pair<QString, int> cases[] = {{"Cash Cheque", 1}, {"cheque", 3},         {"SnapScan", 19}, {"Zapper", 20},
                                           {"Bank Transfer", 7}, {"Room Charge", 21}, {"Credit Card", 2}, {"", 2}};
  // When several tenders are named, one code must still come out: "Cash Cheque" books as 1, not as
  // 3 for the cheque. Empty text gives 2, the same code as a credit card.
  for (const auto& [tenders, code] : cases) EXPECT_EQ(TfrmCashupPrompt::PaymentTypeOf(tenders), code) << tenders.toStdString();
}

TEST_F(CashupPromptTest, EachLoadedCardIsPaidAndBookedOnItsOwn) {
  TfrmCashupPrompt prompt;
  prompt.gFormType = "payouts";
  Dialogs->ExpectMessage("Your loyalty settings is not active in your program options");
  // With loyalty inactive the button only shows the message. The loader hook is not set yet at
  // this point.
  prompt.AdvGlowButton2Click();

  MainForm->fLoyaltyActive = true;
  TfrmCashupPrompt::ShowLoyaltyTender = [](TfrmCashupPrompt&) {
    // Amounts arrive as text in cents: "5000" is shown in the tender as 50.00 and "2550" as 25.50.
    return QList<RCardLoad>{{"Gift", "111", "5000"}, {"Gift", "222", "2550"}, {"Loyalty", "333", "1000"}};
  };
  QStringList shown;
  TfrmCashupPrompt::ShowTenderForm = [&shown](TCashForm& cash, const QStringList& memo) {
    EXPECT_EQ(memo, QStringList{"Load Gift Card"});
    shown << cash.ToTalEdit->text();
    // The customer walks away from the second card.
    const bool paid = shown.size() != 2;
    return RCardLoadPayment{paid, Currency::FromString(cash.ToTalEdit->text()), "Cash Cheque"};
  };
  prompt.AdvGlowButton2Click();
  EXPECT_EQ(shown, (QStringList{"50.00", "25.50", "10.00"}));

  // The join proves that each drawer movement has its transaction. abs() drops the stored sign, so
  // the check covers the amount and not its direction.
  QSqlQuery q = ExecSql(Sql(),
                        "select p.INVNO, abs(t.AMOUNT), t.METHODID from PETICASH p join TRANSACT t on "
                        "t.TRANSACTID = p.TRANSACTID order by p.PETIID");
  QStringList booked;
  while (q.next())
    booked << q.value(0).toString() + " " + Currency::FromVariant(q.value(1)).Format(2) + " " + q.value(2).toString();
  // Only the two paid cards are booked, each under its own name and number. Method 1 comes from
  // the "Cash Cheque" the tender returned.
  EXPECT_EQ(booked, (QStringList{"IN 1:Gift 111 Load 50.00 1", "IN 1:Loyalty 333 Load 10.00 1"}));
  EXPECT_EQ(MainForm->The_UserID, 0);
}

// The cash-up screen opened from the prompt is taken down when it closes: its staff grids outlive the data
// sets they show, and its tabs' handlers must not run on a screen half gone.
TEST_F(CashupPromptTest, OpenedCashupScreenClosesAndSignsTheUserOut) {
  ExecSql(Sql(), "insert into ACCESS (USERID, ACCESSNUMBER) values (?, 5)", {entrytest::kSam});
  MainForm->CommitWork();
  TfrmCashupPrompt prompt;
  prompt.gFormType = "cashup";
  prompt.show();
  QApplication::processEvents();
  QStringList tabs;
  // The handlers are queued before the click, because the cash-up screen opens modally and the
  // click returns only once it has closed.
  Dialogs->ExpectModal("TCashOffForm", [&](platform::Form& f) {
    auto& cashup = static_cast<TCashOffForm&>(f);
    cashup.show();
    QApplication::processEvents();
    // Visits each tab so that its change handler runs and its contents are shown at least once
    // before closing.
    for (int i = 0; i < cashup.PageControl1->count(); ++i) {
      cashup.PageControl1->setCurrentIndex(i);
      QApplication::processEvents();
      tabs << cashup.PageControl1->tabText(i);
    }
    // Closed from the staff tab, with its grids showing.
    cashup.PageControl1->setCurrentWidget(cashup.TabStaff);
    QApplication::processEvents();
    return platform::mrCancel;
  });
  // The new store has no shift on the drawer yet.
  Dialogs->ExpectMessage("No information is availble");
  prompt.AdvGlowButton1Click();
  // Both the screen and the message must have appeared. The tab check after it shows that the walk
  // over the pages really ran.
  EXPECT_EQ(Dialogs->Pending(), 0u);
  EXPECT_TRUE(tabs.contains("Sold"));
  EXPECT_EQ(MainForm->The_UserID, 0);
  EXPECT_FALSE(prompt.isVisible());
}

}  // namespace
