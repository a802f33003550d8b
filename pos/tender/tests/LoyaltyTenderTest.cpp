// The gift-card and loyalty-card tender against the fake cloud loyalty and Infinity services: looking a
// card up, redeeming and loading with every refusal, creating a gift card, one look-up per provider at a
// time, and the form in both modes from the tender and the sales screen.
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "pos/clients/ClientTill.h"
#include "pos/payments/InfinityLoyalty.h"
#include "pos/payments/tests/PaymentsFixture.h"
#include "pos/sales/CashupPromptU.h"
#include "pos/sales/KeyboardU.h"
#include "pos/tender/LoyaltyTenderU.h"
#include "pos/tender/TenderModel.h"
#include "testsupport/FakeInfinity.h"
#include "testsupport/LayoutCheck.h"

using platform::Currency;
using testsupport::FakeInfinity;
using testsupport::FakeLoyaltyService;
using tender::TLoyaltyTenderModel;

namespace {

// The number typed in the look-ups and also the default number in the scripted replies, so that
// request, reply and record can be compared.
constexpr const char* kCard = "0821234567";

// The defaults describe a gift card holding 100.00. A test overrides just the fields it is about,
// as in {.Balance = "4000"} for a card of 40.00.
struct RCard {
  QString Type = "Gift Card";
  QString Balance = "10000";  // cents, as the service sends them
  QString LoadLimit = "50000";
  // The limit for a "Cash Back" card: "2000" is 20.00. The gift card and voucher cases are held to
  // LoadLimit instead.
  QString ChangeLimit = "2000";
  QString PrintMsg = "Thanks";
};

// Balance fills giftCard and the available amounts whatever the Type is. A "Voucher" card built
// here therefore has its money in availableBalance, while its voucher entry stays "0".
QJsonObject BalanceElement(const RCard& c, const QString& number = kCard) {
  return {{"giftLoadThreshold", c.LoadLimit}, {"bankYourChangeThreshold", c.ChangeLimit}, {"status", "active"},
          {"cardType", c.Type},               {"cardNumber", number},                     {"cardUID", "UID-1"},
          {"memberName", "Ann Lee"},          {"birthDate", "1990-01-02"},                {"giftCard", c.Balance},
          {"points", "0"},                    {"changeBanked", "0"},                      {"discountVoucher", "0"},
          {"voucher", "0"},                   {"availableBalance", c.Balance},            {"availableBefore", c.Balance},
          {"printMsg", c.PrintMsg},           {"operatorDisplay", "op"},                  {"customerDisplay", "cu"}};
}

// The load limit is fixed at "20000" cents, read as 200.00. The reply holds no card type, and
// override is text because the tests send it as "false" and as "TRUE".
QString InfinityBalance(const QString& available, const QString& override, const QString& operatorMsg) {
  return FakeInfinity::Document({{"status", "OK"},
                                 {"message", ""},
                                 {"cardNumber", kCard},
                                 {"memberName", "Ann"},
                                 {"printMsg", ""},
                                 {"operatorDisplay", operatorMsg},
                                 {"customerDisplay", ""},
                                 {"requestOverride", override},
                                 {"availableBalance", available},
                                 {"giftLoadThreshold", "20000"},
                                 {"bankYourChangeThreshold", "1000"},
                                 {"securityToken", "TOK"}});
}

// The card number a request sent.
QString SentCard(const FakeLoyaltyService::Call& call) {
  // Gives an empty string when the request has no detail or no card number, so a malformed request
  // shows up as a failed comparison.
  return call.Json.value("detail").toArray().at(0).toObject().value("cardNumber").toString();
}

class LoyaltyTenderTest : public paymentstest::PaymentsTest {
protected:
  // The fakes are started before the settings are written because their addresses are known only
  // then. The cloud is switched on and Infinity off, which the Infinity test reverses.
  void SetUp() override {
    PaymentsTest::SetUp();
    Service = std::make_unique<FakeLoyaltyService>(Certificates);
    paymentstest::PointLoyaltyAt(Home.Path("files/settings.ini"), Service->BaseUrl(), Certificates.CaFile());
    Infinity = std::make_unique<FakeInfinity>(Certificates);
    platform::IniFile ini(Home.Path("files/settings.ini"));
    ini.WriteString("Infinity", "Host", Infinity->Host() + "/");
    ini.WriteString("Infinity", "Namespace", FakeInfinity::kNamespace);
    ini.WriteString("Infinity", "cafile", Certificates.CaFile());
    MainForm->fLoyaltyActive = true;
    MainForm->fInfinityActive = false;
    MainForm->fLoyaltyAuth = {"secret-token", "api-user"};
    MainForm->fInfinityAuth = {"inf-user", "inf-pass", "M-1", "ST-1"};
    // This id and the client's come back in each record taken, as "OTID:321" and "CID:17".
    Cash->opentable_ID_Var = 321;
    Cash->gClientDetails.ClientID = 17;
  }
  // The hooks are static and would outlive the test, so they are cleared before the base fixture
  // is torn down. Otherwise a later test could open a form through them.
  void TearDown() override {
    clients::TClientTillHooks::LoadGiftCards = nullptr;
    TCashFormHooks::CreateLoyaltyTenderForm = nullptr;
    TfrmCashupPrompt::ShowLoyaltyTender = nullptr;
    PaymentsTest::TearDown();
  }
  void ScriptCard(const RCard& c, const QString& number = kCard) {
    Service->SetReply("/LoyaltyGetBalance", {200, FakeLoyaltyService::OkReply(BalanceElement(c, number))});
  }
  // The reply arrives through the event loop, so the model's fields mean nothing until Busy turns
  // false. Reading them straight after LookUpCard would show the state before the reply.
  static void LookUp(TLoyaltyTenderModel& m, const QString& number = kCard) {
    m.edtCardNumber = number;
    m.LookUpCard();
    ASSERT_TRUE(paymentstest::WaitFor([&] { return !m.Busy(); }));
  }
  // Keeps the order in which the requests arrived, which the tests on sequence depend on.
  QList<FakeLoyaltyService::Call> CallsTo(const QString& path) {
    QList<FakeLoyaltyService::Call> calls;
    for (const auto& c : Service->Calls())
      if (c.Path == path) calls.append(c);
    return calls;
  }
  // Declared before the two fakes that are built with it, so it is created first and destroyed
  // last.
  testsupport::TestCertificates Certificates;
  std::unique_ptr<FakeLoyaltyService> Service;
  std::unique_ptr<FakeInfinity> Infinity;
};

TEST_F(LoyaltyTenderTest, RedeemAndLoadTakeAnAmountOrRefuseIt) {
  // One row of the table: the card looked up, the mode, what is typed, and either the refusal or
  // the values recorded.
  struct Case {
    const char* name;
    RCard card;
    bool load = false;
    bool credit = false;
    const char* typedNumber = kCard;  // what stands in the card edit at "Add"
    const char* amount = "30";
    const char* message = "";  // the refusal; empty: taken
    // Taken: the record's amount, its field by card type, and what is still due.
    const char* cents = "";
    const char* due = "";
  };
  // Redeeming works against 80.00 due: 30 taken leaves -50.00, and 90 is refused though the card
  // holds 100. For loads the balance counts too: 90 + 50 passes the limit of 100, while 90 + 10
  // just reaches it and is taken. The cash-back card has 15 + 10 = 25 against a change limit of
  // 20.
  const Case cases[] = {
      {"more than the invoice", {}, false, false, kCard, "90",
       "The amount entered is more than the invoice amount. TIPs are not allowed for loyalty."},
      {"30 of a card of 100", {}, false, false, kCard, "30", "", "3000", "-50.00"},
      {"50 of a card of 40", {.Balance = "4000"}, false, false, kCard, "50",
       "Tender amount can not be more than available loyalty balance."},
      {"a card of 0", {.Balance = "0"}, false, false, kCard, "10", "Loyalty amount not available"},
      {"a card of 0 on a credit", {.Balance = "0"}, false, true, kCard, "10", "", "1000", "-70.00"},
      {"a credit beyond the card's limit", {.Balance = "0", .LoadLimit = "500"}, false, true, kCard, "10",
       "Load amount exceeds load limit: 5.00"},
      {"no amount", {}, false, false, kCard, " ", "Enter amount"},
      {"no number", {}, false, false, kCard, "3x", "Amount entred is not valid"},
      {"a negative amount", {}, false, false, kCard, "-5", "Amount not valid"},
      {"another number in the card edit", {}, false, false, "0829999999", "30", ""},
      {"a load of 50 past the limit", {.Type = "Voucher", .Balance = "9000", .LoadLimit = "10000"}, true, false,
       kCard, "50", "Load amount exceeds load limit: 100.00"},
      {"a load of 10", {.Type = "Voucher", .Balance = "9000", .LoadLimit = "10000"}, true, false, kCard, "10", "",
       "1000"},
      {"a cash-back load against the change limit", {.Type = "Cash Back", .Balance = "1500"}, true, false, kCard,
       "10", "Load amount exceeds load limit: 20.00"},
      {"a load on a loyalty card", {.Type = "Loyalty Card"}, true, false, kCard, "10",
       "This card type can not be loaded"},
      {"a load on another number than the one looked up", {}, true, false, "0829999999", "10",
       "Card type is not set, please search for card"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cash is shared by the cases, so records of the previous one would spoil the count below.
    Cash->fRedeemArray.clear();
    Cash->fLoadArray.clear();
    Cash->gCreditDetails.CreditFlag = c.credit;
    ScriptCard(c.card);
    // A new model for each case, so that no card looked up earlier is still known to it.
    TLoyaltyTenderModel m(*Cash);
    m.fLoyaltyLoad = c.load;
    // What is due is held as a negative amount and rises towards zero as tender is taken. A load
    // settles no invoice and starts from zero.
    m.TotalDue = c.load ? Currency() : Currency::FromString(u"-80");
    m.Show();
    LookUp(m);
    // Replaced after the look-up on purpose: two cases type a number here that differs from the
    // card just found.
    m.edtCardNumber = c.typedNumber;
    m.edtTenderAmount = c.amount;
    if (*c.message) Dialogs->ExpectMessage(c.message);
    m.Add();
    EXPECT_EQ(Dialogs->Pending(), 0u);
    // Judged by the expected cents and not by the message, because typing another number when
    // redeeming gives neither: no refusal appears, no record is made and the form stays open.
    const bool taken = *c.cents != 0;
    EXPECT_EQ(m.CloseRequested, taken);
    // A credit is recorded in fRedeemArray like a redemption. Its Reversal of "yes" is what sets
    // it apart.
    const TLoyaltyRedeem& records = c.load ? Cash->fLoadArray : Cash->fRedeemArray;
    ASSERT_EQ(records.size(), taken ? 1 : 0);
    if (!taken) {
      EXPECT_TRUE(m.mTender.isEmpty());
      // There is no record to look at after a refusal, and records[0] below would be out of range.
      continue;
    }
    const RSubmitData& r = records[0];
    EXPECT_EQ(r.Card_number, kCard);
    EXPECT_EQ(r.CardType, c.card.Type);
    EXPECT_EQ(r.Redeem_Amount, c.cents);
    // The amount is stored a second time in the field that belongs to the card type, Voucher for a
    // voucher and Gift for the gift cards here.
    EXPECT_EQ(c.card.Type == "Voucher" ? r.Voucher : r.Gift, c.cents);
    EXPECT_EQ(r.Reversal, c.credit ? "yes" : "no");
    EXPECT_EQ(r.Ref_1, "OTID:321");
    EXPECT_EQ(r.Ref_2, "CID:17");
    // The line shown to the cashier repeats the amount as typed, "30", while the record holds
    // "3000".
    EXPECT_EQ(m.mTender, QStringList{QString(c.load ? "Load: " : "Amount: ") + c.amount});
    if (!c.load) {
      EXPECT_EQ(m.lbAmount, c.due);
      EXPECT_EQ(m.gTotalTendred, Currency::FromString(QString(c.amount)));
    }
  }
  Cash->gCreditDetails.CreditFlag = false;
}

// A number in the edit is not enough for a load, since the card type and the limit come from the
// look-up.
TEST_F(LoyaltyTenderTest, ALoadNeedsALookUpFirst) {
  TLoyaltyTenderModel m(*Cash);
  m.fLoyaltyLoad = true;
  m.Show();
  m.edtCardNumber = kCard;
  m.edtTenderAmount = "10";
  Dialogs->ExpectMessage("Card type is not set, please search for card");
  m.Add();
  EXPECT_TRUE(Cash->fLoadArray.isEmpty());
  EXPECT_FALSE(m.CloseRequested);
}

TEST_F(LoyaltyTenderTest, ACloudLookUpShowsTheCardAndItsPrintMessage) {
  // The doubled backslashes put the characters \r\n into the text as written and not as line
  // breaks. The customer line is expected to show one space in their place.
  RCard card{.Balance = "12550", .PrintMsg = "Hello\\r\\nAnn"};
  QJsonObject element = BalanceElement(card);
  // Points are divided by 100 like the money amounts, so "305" is shown as 3.05.
  element["points"] = "305";
  element["voucher"] = "0";
  Service->SetReply("/LoyaltyGetBalance", {200, FakeLoyaltyService::OkReply(element)});
  TLoyaltyTenderModel m(*Cash);
  m.Show();
  // The blanks around the number must be gone before it is sent, as the check on the request
  // shows.
  LookUp(m, "  0821234567 ");
  const auto calls = CallsTo("/LoyaltyGetBalance");
  ASSERT_EQ(calls.size(), 1);
  EXPECT_EQ(SentCard(calls[0]), kCard) << calls[0].Body.toStdString();
  EXPECT_EQ(m.LoyaltyAvailable, Currency::FromString(u"125.50"));
  EXPECT_EQ(m.edtCardBalance, "125.50 AVL");
  EXPECT_EQ(m.lbCardMember, "Card Member: Ann Lee");
  // Balances of zero, here the voucher, the banked change and the discount voucher, get no line of
  // their own.
  EXPECT_EQ(m.LoyaltyMemo, "Card: Gift Card\nGift Card: 125.50\nPoints: 3.05\nLoad Limt: 500.00\nChange Limt: 20.00");
  EXPECT_EQ(Cash->pClientInfo, "Hello Ann");
  EXPECT_EQ(LoyaltyRows(), 1) << "the look-up is logged";

  // A refusal is shown and leaves nothing to redeem from.
  Service->SetReply("/LoyaltyGetBalance", {200, R"({"status":"NotFound","description":"No such card"})"});
  Dialogs->ExpectMessage("NotFound No such card");
  LookUp(m);
  EXPECT_EQ(m.LoyaltyAvailable, Currency());
  EXPECT_TRUE(Cash->fLoyaltyBalance.card_Type.isEmpty());

  // The service out of reach: its message, and again nothing left of the card before.
  ScriptCard({});
  // A good look-up first, so that there is a card to forget when the next one cannot reach the
  // service.
  LookUp(m);
  // Destroying the fake closes its server. Nothing after this needs it, because the last look-up
  // is refused before a request is made.
  Service.reset();
  Dialogs->ExpectMessage("Server Error");
  LookUp(m);
  EXPECT_TRUE(Cash->fLoyaltyBalance.card_Type.isEmpty());
  EXPECT_EQ(m.LoyaltyAvailable, Currency());

  Dialogs->ExpectMessage("Please ennter card number");
  // Blanks alone count as no number: the message appears and no look-up is started.
  m.edtCardNumber = "   ";
  m.LookUpCard();
  EXPECT_FALSE(m.Busy());
}

// While one look-up is out, a newer one waits, and the place for waiting holds one number. The
// last number typed wins.
TEST_F(LoyaltyTenderTest, ANewLookUpWaitsForTheLastOneOfItsProvider) {
  ScriptCard({}, kCard);
  TLoyaltyTenderModel m(*Cash);
  m.Show();
  // The three look-ups follow each other without the event loop running between them, so the first
  // cannot have been answered when the others are asked for.
  m.edtCardNumber = "1111";
  m.LookUpCard();
  m.edtCardNumber = "2222";
  m.LookUpCard();
  m.edtCardNumber = kCard;
  m.LookUpCard();
  // Busy stays true until the waiting look-up has been answered as well, so one wait covers both
  // requests.
  ASSERT_TRUE(paymentstest::WaitFor([&] { return !m.Busy(); }));
  const auto calls = CallsTo("/LoyaltyGetBalance");
  ASSERT_EQ(calls.size(), 2) << "the middle one was replaced while it waited";
  EXPECT_EQ(SentCard(calls[0]), "1111");
  EXPECT_EQ(SentCard(calls[1]), kCard);
  EXPECT_EQ(m.edtCardBalance, "100.00 AVL");
  // The reply to "1111" is dropped when it comes, so it leaves no log row and does not overwrite
  // the card shown.
  EXPECT_EQ(LoyaltyRows(), 1) << "only the reply for the number asked about last is read";
}

TEST_F(LoyaltyTenderTest, CleaningAnOperatorMessage) {
  // The marker #br becomes a line break and the "=" before it goes. Blanks and breaks at the ends
  // are trimmed, and a text that is just "null" becomes empty, while "nullify" shows that the word
  // is not cut out of longer text.
  const std::pair<const char*, const char*> cases[] = {
      {"Welcome=#brAnn", "Welcome\r\nAnn"},
      {" null ", ""},
      {"= Balance 5 #br", "Balance 5"},
      {"nullify", "nullify"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(TLoyaltyTenderModel::CleanOperatorMessage(in), out) << in;
}

TEST_F(LoyaltyTenderTest, AnInfinityLookUpShowsTheCardOrRefusesAnOverrideCard) {
  MainForm->fLoyaltyActive = false;
  MainForm->fInfinityActive = true;
  // The clock is shared by the whole program, so it is set back at the end of the test.
  platform::Clock::SetFixed(QDateTime(QDate(2026, 12, 1), QTime(10, 0)));
  Infinity->SetResult("loginGetBalance", InfinityBalance("4550", "false", "Hi=#brAnn"));
  TLoyaltyTenderModel m(*Cash);
  m.Show();
  LookUp(m);
  ASSERT_EQ(Infinity->Calls().size(), 1);
  EXPECT_EQ(Infinity->Calls()[0].Operation, "loginGetBalance");
  // The busy flag must be down again after the reply, whatever the result was.
  EXPECT_FALSE(MainForm->gInfinityBussy);
  EXPECT_TRUE(MainForm->gInfinitySuccess);
  EXPECT_EQ(MainForm->gInfinityCard, kCard);
  EXPECT_EQ(m.LoyaltyMemo, "Hi\r\nAnn");
  EXPECT_EQ(m.LoyaltyAvailable, Currency::FromString(u"45.50"));
  EXPECT_EQ(m.edtCardBalance, "45.50 AVL");
  EXPECT_EQ(m.lbCardMember, "Card Member: Ann ");
  // The reply names no card type, so the look-up itself records the card as a gift card. The load
  // further down depends on that type being set.
  EXPECT_EQ(Cash->fLoyaltyBalance.card_Type, "Gift Card");
  // Stored in rands with two decimals, converted from the "4550" cents of the reply. The load
  // limit is converted the same way, from "20000" to "200.00".
  EXPECT_EQ(Cash->fLoyaltyBalance.availableBalance, "45.50");
  EXPECT_EQ(Cash->fLoyaltyBalance.giftLoadThreshold, "200.00");
  EXPECT_DOUBLE_EQ(MainForm->gInfinity_Redeem_Bal, 45.5);

  // Loaded from the Infinity look-up: a gift card within its limit.
  m.fLoyaltyLoad = true;
  m.edtTenderAmount = "20";
  m.Add();
  ASSERT_EQ(Cash->fLoadArray.size(), 1);
  EXPECT_EQ(Cash->fLoadArray[0].Gift, "2000");

  Infinity->SetResult("loginGetBalance", InfinityBalance("4550", "false", "null"));
  LookUp(m);
  EXPECT_EQ(m.LoyaltyMemo, "");

  // The override flag is recognised in capitals too. The card is otherwise a good one with 45.50
  // on it, yet nothing of it may stay available.
  Infinity->SetResult("loginGetBalance", InfinityBalance("4550", "TRUE", "Hi"));
  Dialogs->ExpectMessage("Supervisor need to override this card to continue");
  LookUp(m);
  EXPECT_FALSE(MainForm->gInfinitySuccess);
  EXPECT_EQ(m.LoyaltyAvailable, Currency());
  EXPECT_TRUE(Cash->fLoyaltyBalance.card_Type.isEmpty());

  // A refusal by Infinity is shown in the memo and not in a dialog, so no message is scripted
  // here.
  Infinity->SetResult("loginGetBalance", FakeInfinity::Document({{"status", "ERR"}, {"message", "Card blocked"}}));
  LookUp(m);
  EXPECT_EQ(m.LoyaltyMemo, "Card blocked");
  EXPECT_EQ(m.LoyaltyAvailable, Currency());
  platform::Clock::Reset();
}

TEST_F(LoyaltyTenderTest, NewCreatesAGiftCardUnderARandomCheckedNumber) {
  QSet<QString> proposals;
  for (int i = 0; i < 50; ++i) {
    const QString n = tender::NewGiftCardNumber();
    EXPECT_TRUE(tender::GiftCardNumberValid(n)) << n.toStdString();
    proposals.insert(n);
  }
  // The numbers are random, so a few repeats are tolerated: at least 46 of the 50 must differ.
  EXPECT_GT(proposals.size(), 45);
  // Ten digits alone do not make a valid number, so the check looks at more than the length.
  EXPECT_FALSE(tender::GiftCardNumberValid("1234567890"));

  TLoyaltyTenderModel m(*Cash);
  m.Show();
  // Stands for the cashier cancelling the question: no request may go out. The number offered in
  // the dialog is examined afterwards and must pass the check.
  Dialogs->ExpectInput("Number?", std::nullopt);
  m.NewCard();
  EXPECT_TRUE(Service->Calls().isEmpty());
  ASSERT_FALSE(Dialogs->ShownDialogs().empty());
  EXPECT_TRUE(tender::GiftCardNumberValid(Dialogs->ShownDialogs().back().value));

  Service->SetReply("/loyaltyadd", {200, FakeLoyaltyService::OkReply(BalanceElement({.Balance = "1000"}, "5550001112"))});
  // The cashier may replace the number offered. The blanks are trimmed before it is sent to
  // /loyaltyadd.
  Dialogs->ExpectInput("Number?", QString(" 5550001112 "));
  m.NewCard();
  ASSERT_TRUE(paymentstest::WaitFor([&] { return !m.Busy(); }));
  const auto calls = CallsTo("/loyaltyadd");
  ASSERT_EQ(calls.size(), 1);
  EXPECT_EQ(SentCard(calls[0]), "5550001112") << calls[0].Body.toStdString();
  // The new card is taken over as if it had been looked up, with its number in the edit and its
  // 1000 cents shown as 10.00.
  EXPECT_EQ(m.edtCardNumber, "5550001112");
  EXPECT_EQ(m.edtCardBalance, "10.00 AVL");

  Dialogs->ExpectInput("Number?", QString("  ")).ExpectMessage("Please ennter card number");
  m.NewCard();
}

class LoyaltyTenderFormTest : public LoyaltyTenderTest {
protected:
  // The hooks are installed for each test, because TearDown clears them again.
  void SetUp() override {
    LoyaltyTenderTest::SetUp();
    InstallLoyaltyTender();
  }
  // The cast to a reference throws if another form was opened. Pending events are processed before
  // the fit is measured so that the layout has settled, and an empty picture name skips the resize
  // and the screenshot.
  TfrmLoyaltyTender& Shown(platform::Form& f, const QString& picture) {
    auto& form = dynamic_cast<TfrmLoyaltyTender&>(f);
    form.show();
    QApplication::processEvents();
    EXPECT_TRUE(testsupport::Fits(form));
    if (!picture.isEmpty()) {
      form.resize(860, 600);
      testsupport::Screenshot(form, picture);
    }
    return form;
  }
};

TEST_F(LoyaltyTenderFormTest, VoucherRedeemPutsTheAmountTakenIntoTheVoucherField) {
  // The form takes its opening amounts from this total: -80.00 still due and 80.00 offered as the
  // amount to tender.
  Cash->ToTalEdit->setText("80.00");
  ScriptCard({});
  tender::TTenderModel tenderModel(*Cash);
  // The handler plays the cashier while the form is open, so it has to be queued before the call
  // that opens the form.
  Dialogs->ExpectModal("TfrmLoyaltyTender", [this](platform::Form& f) {
    TfrmLoyaltyTender& form = Shown(f, QString());
    EXPECT_EQ(form.lbAmount->text(), "-80.00");
    EXPECT_EQ(form.edtTenderAmount->text(), "80.00");
    EXPECT_EQ(form.edtCardNumber->text(), "Card Number");
    EXPECT_TRUE(form.lbAmount->isVisible());
    // The keyboard's entry is looked up.
    Dialogs->ExpectModal("TfrmKeyboard", [](platform::Form& k) {
      auto& keyboard = dynamic_cast<TfrmKeyboard&>(k);
      EXPECT_EQ(keyboard.lbInfo->text(), "Enter code");
      EXPECT_EQ(keyboard.TouchKeyboard1->KeyboardType(), "Standard");
      keyboard.Edit1->setText(kCard);
      return platform::mrOk;
    });
    // Opens the keyboard scripted above, and its entry starts the look-up. The wait is needed
    // because the reply arrives after the click has returned.
    form.AdvGlowButton3->click();
    EXPECT_TRUE(paymentstest::WaitFor([&] { return !form.Model.Busy(); }));
    QApplication::processEvents();
    EXPECT_EQ(form.edtCardBalance->text(), "100.00 AVL");
    EXPECT_TRUE(form.LoyaltyMemo->toPlainText().startsWith("Card: Gift Card"));
    testsupport::Screenshot(form, "LoyaltyTenderRedeem");
    // Replaces the 80.00 offered, so that part of the sale stays open after the voucher.
    form.edtTenderAmount->setText("30");
    form.Pay_Button->click();
    // Taking the amount closes the form by itself, which is why the handler has no result of its
    // own to give.
    EXPECT_FALSE(form.isVisible());
    return platform::mrNone;
  });
  tender::ShowLoyaltyRedeem(tenderModel);
  // The tender field shows rands, "30.00", while the record beside it keeps cents, "3000".
  EXPECT_EQ(tenderModel.Fields[tender::tVoucher].Text, "30.00");
  ASSERT_EQ(Cash->fRedeemArray.size(), 1);
  EXPECT_EQ(Cash->fRedeemArray[0].Redeem_Amount, "3000");

  // A second opening starts afresh: nothing taken leaves the voucher field at 0.00.
  Dialogs->ExpectModal("TfrmLoyaltyTender", [](platform::Form& f) {
    auto& form = dynamic_cast<TfrmLoyaltyTender&>(f);
    form.show();
    EXPECT_TRUE(form.mTender->toPlainText().isEmpty());
    form.AdvGlowButton1->click();
    return platform::mrNone;
  });
  // The record of the first opening is gone afterwards, so opening the form again replaces what
  // was taken and does not add to it.
  tender::ShowLoyaltyRedeem(tenderModel);
  EXPECT_EQ(tenderModel.Fields[tender::tVoucher].Text, "0.00");
  EXPECT_TRUE(Cash->fRedeemArray.isEmpty());
}

TEST_F(LoyaltyTenderFormTest, GiftCardLoadAddsTheLoadAsASaleLine) {
  // 90.00 on the card and 10 to load come to exactly the limit of 100.00, which is still accepted.
  ScriptCard({.Type = "Voucher", .Balance = "9000", .LoadLimit = "10000"});
  Dialogs->ExpectModal("TfrmLoyaltyTender", [this](platform::Form& f) {
    TfrmLoyaltyTender& form = Shown(f, QString());
    // A load has no amount due, so its label is hidden, while redeeming shows it.
    EXPECT_FALSE(form.lbAmount->isVisible());
    form.edtCardNumber->setText(kCard);
    // Looks up the number already in the edit, without the keyboard that the redeem test goes
    // through.
    form.AdvGlowButton21->click();
    EXPECT_TRUE(paymentstest::WaitFor([&] { return !form.Model.Busy(); }));
    QApplication::processEvents();
    // The same form again, now with the card on it, to check the fit and take the picture in that
    // state.
    Shown(form, "LoyaltyTenderLoad");
    form.edtTenderAmount->setText("10");
    form.Pay_Button->click();
    return platform::mrNone;
  });
  clients::btnLoyaltyCardClick(*Cash);
  ASSERT_EQ(Cash->fLoadArray.size(), 1);
  QStringList lines;
  for (const RProductDetails& l : Cash->ProductsSold) lines << l.P_DescArray;
  // Comparing the full list shows that a single line was added, named by card type and number:
  // "Voucher 0821234567 Load".
  EXPECT_EQ(lines, QStringList{QString("Voucher ") + kCard + " Load"});
}

TEST_F(LoyaltyTenderFormTest, TheTillMenuTakesOnlyTheLoadsOfItsOwnOpening) {
  // A load left from before the prompt is opened. It must stay in Cash but not be handed to the
  // prompt.
  RSubmitData earlier;
  earlier.Card_number = "0820000000";
  earlier.CardType = "Gift Card";
  earlier.Redeem_Amount = "500";
  Cash->fLoadArray = {earlier};
  // The prompt is given no Cash, so the loads have to go through the global CashForm. The test
  // means something only if that is this one.
  ASSERT_EQ(CashForm, Cash.get());
  ScriptCard({});
  Dialogs->ExpectModal("TfrmLoyaltyTender", [](platform::Form& f) {
    auto& form = dynamic_cast<TfrmLoyaltyTender&>(f);
    form.show();
    form.edtCardNumber->setText(kCard);
    form.AdvGlowButton21->click();
    EXPECT_TRUE(paymentstest::WaitFor([&] { return !form.Model.Busy(); }));
    form.edtTenderAmount->setText("25.5");
    form.Pay_Button->click();
    return platform::mrNone;
  });
  TfrmCashupPrompt prompt;
  const QList<RCardLoad> cards = TfrmCashupPrompt::ShowLoyaltyTender(prompt);
  ASSERT_EQ(cards.size(), 1);
  EXPECT_EQ(cards[0].Card_number, kCard);
  EXPECT_EQ(cards[0].CardType, "Gift Card");
  // 25.5 typed as rands is recorded as 2550 cents.
  EXPECT_EQ(cards[0].Redeem_Amount, "2550");
  // The earlier load and the new one are both still held, although just the new one was returned.
  EXPECT_EQ(Cash->fLoadArray.size(), 2);
}

TEST_F(LoyaltyTenderFormTest, TheFormFitsEveryTillDisplay) {
  TfrmLoyaltyTender form(*Cash);
  // Set on the model before the form is shown, so that the layout is measured with the text the
  // cashier sees on opening.
  form.Model.edtCardNumber = "Card Number";
  testsupport::ShowOnEveryDisplay(form, QSize(860, 600), "LoyaltyTenderOpened");
}

}  // namespace
