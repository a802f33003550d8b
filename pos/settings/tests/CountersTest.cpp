// The settings editor's counters on a store with sales in both periods: the next order number, the next
// invoice number and the sale that takes it; the print options and the screen resolution offer.
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>

#include "platform/Clock.h"
#include "pos/sales/SaleLifecycle.h"
#include "pos/settings/Counters.h"
#include "pos/settings/tests/OptionsPageFixture.h"
#include "testsupport/LayoutCheck.h"

namespace {

using optionspage::OptionsPageTest;

class CountersTest : public OptionsPageTest {
protected:
  void SetUp() override {
    OptionsPageTest::SetUp();
    // Closed sales up to 120, the current period's up to 135 (a later key than the generator's, from
    // another till that numbered its own), and the generator behind both.
    for (int key : {100, 120})
      ExecSql(Sql(), "insert into OPENTABEL (OPENTABLEID, COMMENT) values (?, 'closed')", {key});
    for (int key : {130, 135})
      ExecSql(Sql(), "insert into OPENTABLETEMP (OPENTABLEID, COMMENT) values (?, 'closed')", {key});
    ExecSql(Sql(), "alter sequence GEN_OPENTABLETEMP_OPENTABLEID restart with 131");
    Commit();
  }
  qint64 Generator() {
    return Scalar("SELECT GEN_ID(GEN_OPENTABLETEMP_OPENTABLEID, 0) FROM RDB$DATABASE").toLongLong();
  }
  const QString kCaption = "Set Inv No - Current135";
};

TEST_F(CountersTest, TheOrderNumberIsSetFromAWholeNumberOnly) {
  platform::Registry().WriteString("General", "OrderPrefix", "A");
  platform::Registry().WriteInteger("Slip", "TableNumber", 41);
  auto form = Shown();
  EXPECT_EQ(form->OrderNoLabel->text(), "Next Ord/T: A41");
  testsupport::ScopedDialogs dialogs;
  const QString ask = "Set the starting number - Order Number On Slips";
  dialogs->ExpectMessage(ask, platform::mrNo);
  form->Button1->click();
  dialogs->ExpectMessage(ask, platform::mrYes).ExpectInput("Enter Number", std::nullopt);
  form->Button1->click();
  dialogs->ExpectMessage(ask, platform::mrYes).ExpectInput("Enter Number", QString(""));
  form->Button1->click();
  dialogs->ExpectMessage(ask, platform::mrYes)
      .ExpectInput("Enter Number", QString("x"))
      .ExpectMessage("Only integers please");
  form->Button1->click();
  EXPECT_EQ(form->OrderNoLabel->text(), "Next Ord/T: A41") << "nothing changed";
  EXPECT_EQ(platform::Registry().ReadInteger("Slip", "TableNumber", 0), 41);

  dialogs->ExpectMessage(ask, platform::mrYes).ExpectInput("Enter Number", QString("500"));
  form->Button1->click();
  EXPECT_EQ(form->OrderNoLabel->text(), "Next Ord/T: A500");
  QString prefix;
  EXPECT_EQ(MainForm->Table_Number(prefix, 1), 501) << "the next order takes the number after it";
  form->BitBtn1->click();
}

TEST_F(CountersTest, TheInvoiceNumberIsNoLowerThanTheHighestKeyAndTheNextSaleFollows) {
  EXPECT_EQ(options::HighestInvoiceKey(Sql()), 135);
  auto form = Shown();
  EXPECT_EQ(form->NextInvEdit->text(), "131");
  testsupport::ScopedDialogs dialogs;
  const struct {
    std::optional<QString> typed;
    QString refusal;  // empty: none
  } refused[] = {
      {std::nullopt, ""},
      {QString("abc"), "Only enter real values"},
      {QString("12.5"), "Only enter real values"},
      {QString("99999999999"), "Only enter real values"},
      {QString("134"), "New Inv No can not be below current max Inv No - 135"},
      {QString("-1"), "New Inv No can not be below current max Inv No - 135"},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(r.typed.value_or("<cancelled>").toStdString());
    dialogs->ExpectInput(kCaption + ": Enter new starting invoice number", r.typed);
    if (!r.refusal.isEmpty()) dialogs->ExpectMessage(r.refusal);
    const size_t at = dialogs->ShownDialogs().size();
    form->Button12->click();
    ASSERT_GT(dialogs->ShownDialogs().size(), at);
    EXPECT_EQ(dialogs->ShownDialogs()[at].value, "131") << "the prompt offers the generator's value";
    EXPECT_EQ(Generator(), 131) << "nothing changed";
    EXPECT_EQ(form->NextInvEdit->text(), "131");
  }
  dialogs->ExpectInput(kCaption, QString(" 135 "));
  form->Button12->click();
  EXPECT_EQ(Generator(), 135);
  EXPECT_EQ(form->NextInvEdit->text(), "135");
  EXPECT_EQ(TSaleLifecycle::NextKey("OPENTABLETEMP"), 136) << "the next sale takes the key after it";
  form->BitBtn1->click();
}

TEST_F(CountersTest, WithNoSalesAnyNumberFromZeroUpIsTaken) {
  ExecSql(Sql(), "delete from OPENTABEL");
  ExecSql(Sql(), "delete from OPENTABLETEMP");
  Commit();
  EXPECT_EQ(options::HighestInvoiceKey(Sql()), 0);
  EXPECT_EQ(options::SetNextInvoiceNumber(-1), "New Inv No can not be below current max Inv No - 0");
  EXPECT_EQ(options::SetNextInvoiceNumber(0), std::nullopt);
  EXPECT_EQ(Generator(), 0);
}

TEST_F(CountersTest, PrintOptionsAndTheScreenResolution) {
  auto form = Shown();
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectModal("TStatementComF", [](platform::Form&) { return platform::mrCancel; });
  form->Button5->click();

  // The default test screen is 800 by 600.
  form->setScreen(testsupport::TillScreen(QSize(1024, 768)));
  dialogs->ExpectMessage(
      " is best viewed in a 800 by 600 screen resolution! Your current screen resulotion is 1024 by "
      "768 Would you like to change it to 800 by 600?",
      platform::mrYes);
  form->BitBtn5->click();
  EXPECT_EQ(MainForm->OldWidth, 1024);
  EXPECT_FALSE(MainForm->Timer1->isActive()) << "the window system keeps its mode: nothing to undo";
  for (QScreen* s : QGuiApplication::screens())
    if (s->size() == QSize(800, 600)) form->setScreen(s);
  dialogs->ExpectMessage("Your screen is set to the optimum resolution, which is 800 by 600");
  form->BitBtn5->click();
  form->BitBtn1->click();
}

}  // namespace

namespace {

TEST_F(CountersTest, TheDayEndRunsAgainAndTheExchangeFoldersAreChosen) {
  platform::Clock::SetFixed(QDateTime(QDate(2026, 5, 3), QTime(9, 0)));
  platform::Registry().WriteString("General", "SendDailyLast", "2026-05-03");
  auto form = Shown();
  EXPECT_EQ(form->lbLastSent->text(), "2026-05-03");
  testsupport::ScopedDialogs dialogs;
  form->Button43->click();
  EXPECT_EQ(MainForm->GetReportDateSent(), "2026-05-02");
  EXPECT_EQ(form->lbLastSent->text(), "2026-05-02");

  const QString exported = Home.Path("exports"), imported = Home.Path("imports");
  // Cancelled, or not confirmed: the field keeps its folder. Both ask the same question.
  dialogs->ExpectDirectory("");
  form->Button8->click();
  dialogs->ExpectDirectory(exported).ExpectMessage("Update the Export path?", platform::mrNo);
  form->Button8->click();
  EXPECT_EQ(form->ExportEdit->text(), "");
  dialogs->ExpectDirectory(exported).ExpectMessage("Update the Export path?", platform::mrYes);
  form->Button8->click();
  dialogs->ExpectDirectory(imported).ExpectMessage("Update the Export path?", platform::mrYes);
  form->Button9->click();
  EXPECT_EQ(form->ExportEdit->text(), exported);
  EXPECT_EQ(form->ImportEdit->text(), imported);
  // The save stores them.
  Save(*form);
  EXPECT_EQ(platform::Registry().ReadString("General", "ExportFileDir", ""), exported);
  EXPECT_EQ(platform::Registry().ReadString("General", "ImportFileDir", ""), imported);
  platform::Clock::Reset();
}

}  // namespace
