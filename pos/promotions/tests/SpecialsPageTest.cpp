// The specials page of the specials and promotions editor on a store database: saving and reloading a
// special, a second save of a new special, the refusals, the conditions, and removing a special.
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QStackedWidget>

#include "platform/Clock.h"
#include "pos/promotions/tests/PromoSetupFixture.h"

using namespace promotest;
using namespace promosetup;

namespace {

// Both helpers only work the form's public widgets and handlers, so a test can change single
// fields after FillDaily and before Save. FillDaily leaves the weekday boxes, category and loyalty
// fields as they are.
class SpecialsPageTest : public PromoSetupTest {
protected:
  // Fills the page with a special that runs every day from 9 in the morning to half past five.
  void FillDaily(TSpecialSettingsForm& f, const QString& name) {
    f.SpecialGroupEdit->setText(name);
    f.StimeEdit->setText("09:00:00AM");
    f.ETimeEdit->setText("05:30:00PM");
    f.SetDailyButton->setChecked(true);
  }
  // The message has to be expected before the click, because the handler shows it while
  // BitBtn1Click is still running.
  void Save(TSpecialSettingsForm& f) {
    Dialogs->ExpectMessage("Info saved");
    f.BitBtn1Click();
  }
};

TEST_F(SpecialsPageTest, ANewSpecialSavedTwiceIsOneRowThatReloadsAsSaved) {
  auto f = Open();
  EXPECT_EQ(f->PageControl1->currentWidget(), f->TabSheet1);
  FillDaily(*f, "  Happy hour");
  // The loyalty invoice is switched on with its discount left empty, so that the stored row shows
  // what an empty text becomes.
  f->cbLoyaltyInvoice->setChecked(true);
  f->edtLoyaltyInvoiceDiscount->setText("");
  f->edtLoyaltyDaysValid->setText("30");
  f->cb_AllowOnly->setChecked(true);
  // In Qt setChecked emits toggled but not clicked, so the click handler is called by hand.
  f->cb_AllowOnlyClick();
  f->CatAllBox->setCurrentIndex(f->CatAllBox->findText("DRINKS"));
  // Index 4 is the box that is stored in the FRIDAY column, read back below.
  f->DayBoxes[4]->setChecked(true);
  Save(*f);

  // An assertion, not an expectation: the queries that follow have no where clause and rely on
  // this being the only row.
  ASSERT_EQ(Count("select count(*) from SPECIALPRICECAT where SPECIALFLAG = true"), 1);
  const int id = int(Value("select PRICESPECIALID from SPECIALPRICECAT").toInt());
  EXPECT_EQ(f->SpecialID, id);
  EXPECT_EQ(LookupKey(f->SpecialGroupBox), id);
  EXPECT_EQ(CommittedCount("select count(*) from SPECIALPRICECAT"), 1) << "saved means committed";
  QSqlQuery q = ExecSql(Sql(),
                        "select DESCRIPTION, PERDAYSPECIAL, SPECIFICDAYS, STARTTIME, ENDTIME, ALLOWONLY, CATEGORY, "
                        "LOYALTYINV, LOYALTYINVDISC, LOYALTYDAYSVALID, FRIDAY, PRICEFLAG, \"ACTIVE\" from SPECIALPRICECAT");
  // A query stands before its first row until next() is called; without a row the values below
  // would mean nothing.
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toString(), "  Happy hour") << "the name is kept as typed";
  EXPECT_TRUE(q.value(1).toBool());
  EXPECT_FALSE(q.value(2).toBool());
  EXPECT_EQ(q.value(3).toTime(), QTime(9, 0));
  // The afternoon text comes back on the 24-hour clock: 05:30 PM is 5 + 12 = 17:30.
  EXPECT_EQ(q.value(4).toTime(), QTime(17, 30));
  EXPECT_EQ(q.value(5).toString(), "T");
  EXPECT_EQ(q.value(6).toString(), "DRINKS");
  EXPECT_TRUE(q.value(7).toBool());
  EXPECT_EQ(q.value(8).toDouble(), 0) << "an empty loyalty discount saves 0";
  EXPECT_EQ(q.value(9).toInt(), 30);
  EXPECT_TRUE(q.value(10).toBool());
  EXPECT_FALSE(q.value(11).toBool());
  EXPECT_TRUE(q.value(12).toBool());

  // The second save edits the special the first one made.
  f->SpecialGroupEdit->setText("Happy hours");
  // The form still holds the id it took over from the first save, so a count of 2 here would mean
  // that the row was inserted again.
  Save(*f);
  EXPECT_EQ(Count("select count(*) from SPECIALPRICECAT"), 1);
  EXPECT_EQ(Value("select DESCRIPTION from SPECIALPRICECAT").toString(), "Happy hours");

  // Another form loads it as it was saved.
  auto g = Open();
  SetLookupKey(g->SpecialGroupBox, id);
  // Picking the entry from code is followed by the handler itself, which fills the page and turns
  // on Edit_Flag.
  g->SpecialGroupBoxClick();
  EXPECT_TRUE(g->Edit_Flag);
  EXPECT_EQ(g->SpecialGroupEdit->text(), "Happy hours");
  EXPECT_EQ(g->StimeEdit->text(), "09:00:00AM");
  EXPECT_EQ(g->ETimeEdit->text(), "05:30:00PM");
  EXPECT_EQ(g->Condition(), int(kSetDaily));
  EXPECT_EQ(g->CatAllBox->currentText(), "DRINKS");
  EXPECT_TRUE(g->CatAllBox->isEnabled());
  EXPECT_TRUE(g->DayBoxes[4]->isChecked());
  EXPECT_EQ(g->edtLoyaltyDaysValid->text(), "30");
}

// Every case spoils one field of an otherwise valid page, so the expected message can only come
// from that field. The table pairs the spoiling step with the refusal it must cause.
TEST_F(SpecialsPageTest, RefusalsWriteNothing) {
  const struct {
    const char* what;
    std::function<void(TSpecialSettingsForm&)> change;
    const char* message;
  } cases[] = {
      {"an emptied time of a day not ticked", [](TSpecialSettingsForm& f) { f.DayEnds[6]->clear(); },
       "Time is not in the right format"},
      {"a time that is none", [](TSpecialSettingsForm& f) { f.StimeEdit->setText("25:61:00AM"); },
       "Time is not in the right format"},
      {"a name of blanks", [](TSpecialSettingsForm& f) { f.SpecialGroupEdit->setText("   "); },
       "Please enter a description"},
      {"a loyalty discount with a fraction", [](TSpecialSettingsForm& f) { f.edtLoyaltyInvoiceDiscount->setText("12.5"); },
       "Loyalty Invoice Voucher must be a real value"},
      {"days that are no number", [](TSpecialSettingsForm& f) { f.edtLoyaltyDaysValid->setText("ten"); },
       "Loyalty days valid must be a real value"},
  };
  // One form serves all the cases, so whatever a case spoils has to be put right at the start of
  // the next round.
  auto f = Open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FillDaily(*f, "Lunch");
    f->edtLoyaltyInvoiceDiscount->setText("5");
    f->edtLoyaltyDaysValid->setText("7");
    // Undoes the first case, which empties DayEnds[6]. Left empty, it could be refused in a later
    // round in place of the field that round is about.
    for (int d = 0; d < 7; ++d) f->DayEnds[d]->setText("11:00:00PM");
    c.change(*f);
    Dialogs->ExpectMessage(c.message);
    f->BitBtn1Click();
    EXPECT_EQ(Count("select count(*) from SPECIALPRICECAT"), 0);
  }
}

TEST_F(SpecialsPageTest, ConditionsReloadWeekdaysFirstAndSpecificDaysKeepTheDailyFlag) {
  // The row has both PERDAYSPECIAL and SPECIFICDAYS set, so loading it has to choose one
  // condition, and its category is one the list does not offer.
  ExecSql(Sql(),
          "insert into SPECIALPRICECAT (PRICESPECIALID, DESCRIPTION, SPECIALFLAG, PERDAYSPECIAL, SPECIFICDAYS, "
          "CATEGORY, STARTTIME, ENDTIME) values (7, 'Weekend', true, true, true, 'GONE', '08:00', '20:00')");
  MainForm->CommitWork();
  auto f = Open();
  // Loads by id without going through the lookup box, so Edit_Flag has to be set by hand before
  // the save further down.
  f->SpecialID = 7;
  f->LoadSpecial();
  EXPECT_EQ(f->Condition(), int(kSetSpecificDays));
  EXPECT_EQ(f->CatAllBox->currentIndex(), -1) << "a category that is not listed is not chosen";

  // Choosing a condition says what it means and enables its fields.
  Dialogs->ExpectMessage("It will only apply to selected days.");
  // click() emits clicked even when the radio button is already checked, as the loaded condition
  // suggests here, so the message is due either way.
  f->SetDaysButton->click();
  EXPECT_TRUE(f->DayStarts[0]->isEnabled());
  EXPECT_FALSE(f->StimeEdit->isEnabled());
  EXPECT_FALSE(f->STimePicker->isEnabled());
  Dialogs->ExpectMessage("It will be applied daily for the given period.");
  f->SetPeriodButton->click();
  EXPECT_TRUE(f->STimePicker->isEnabled());
  EXPECT_FALSE(f->DayBoxes[0]->isEnabled());

  // Saved with specific days, the daily flag stays as it was.
  f->SetDaysButton->setChecked(true);
  // With Edit_Flag on and SpecialID at 7 the save is an update of the loaded row. The radio button
  // was set by setChecked, which is no click, so no explanation of the condition is expected
  // before "Info saved".
  f->Edit_Flag = true;
  Dialogs->ExpectMessage("Info saved");
  f->BitBtn1Click();
  EXPECT_TRUE(Value("select PERDAYSPECIAL from SPECIALPRICECAT where PRICESPECIALID = 7").toBool());
  EXPECT_TRUE(Value("select SPECIFICDAYS from SPECIALPRICECAT where PRICESPECIALID = 7").toBool());

  // A special another till removed cannot be updated, and nothing is added instead.
  ExecSql(Sql(), "delete from SPECIALPRICECAT");
  // The form is not told of the removal: it still has its id and Edit_Flag, as a page left open on
  // a till would.
  MainForm->CommitWork();
  Dialogs->ExpectMessage("Unable to update special");
  f->BitBtn1Click();
  EXPECT_EQ(Count("select count(*) from SPECIALPRICECAT"), 0);
  // The id is set again so that the load asks for the removed row, whatever the failed save left
  // in the form.
  f->SpecialID = 7;
  Dialogs->ExpectMessage("Unable to get info");
  f->LoadSpecial();
}

TEST_F(SpecialsPageTest, DeleteAsksChecksTheRightAndLogsWhatItRemoved) {
  ExecSql(Sql(), "insert into SPECIALPRICECAT (PRICESPECIALID, DESCRIPTION, SPECIALFLAG) values (7, 'Weekend', true)");
  MainForm->CommitWork();
  auto f = Open();
  SetLookupKey(f->SpecialGroupBox, 7);
  f->SpecialGroupBoxClick();

  // Answering No must end the matter before the right is checked, which is why no request for a
  // user code is expected with it.
  Dialogs->ExpectMessage("delete the special \"Weekend\"", platform::mrNo);
  f->BitBtn7Click();
  // Casey may not; nobody authorises.
  Dialogs->ExpectMessage("delete the special", platform::mrYes)
      .ExpectInput("Enter a user code that may authorise: " + TMainForm::Get_AccessName(40), std::nullopt);
  f->BitBtn7Click();
  // One count covers both attempts, the declined one and the one without authorisation.
  EXPECT_EQ(Count("select count(*) from SPECIALPRICECAT"), 1);

  // With this user signed in only the question is expected, no code entry, so the right must come
  // from the sign-in itself.
  SignIn(entrytest::kSam);
  Dialogs->ExpectMessage("delete the special", platform::mrYes);
  f->BitBtn7Click();
  EXPECT_EQ(CommittedCount("select count(*) from SPECIALPRICECAT"), 0);
  // The log entry keeps the id and the name, since the row itself can no longer be looked up.
  EXPECT_EQ(Value("select ERP_OLDVALUE from E_REPORT where ERP_METHOD = 'Delete special'").toString(),
            "Special 7: \"Weekend\"");
  // The page must go back to its state for a new special and not hold on to the id of the deleted
  // one.
  EXPECT_FALSE(f->Edit_Flag);
  EXPECT_EQ(f->SpecialID, 0);
  EXPECT_EQ(f->SpecialGroupEdit->text(), "Enter new name here");
  EXPECT_EQ(f->SpecialGroupBox->count(), 0);
}

// The edge cases are the two twelves (12 AM is hour 0, 12 PM is hour 12), a leading blank with a
// lower-case suffix (9 + 12 = 21), a text without digits, and hour 13, which a 12-hour clock does
// not have.
TEST_F(SpecialsPageTest, TimeTextsReadAsTheEditsShowThem) {
  const struct {
    const char* text;
    std::optional<QTime> time;
  } cases[] = {
      {"09:15:00AM", QTime(9, 15)}, {" 9:15:00pm", QTime(21, 15)}, {"12:00:00AM", QTime(0, 0)},
      {"12:00:00PM", QTime(12, 0)}, {"::", std::nullopt},          {"13:00:00PM", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ReadTimeText(c.text), c.time);
  }
  // The way back pads each part to two digits: hour 21 is shown as 21 - 12 = 09.
  EXPECT_EQ(TimeText(QTime(21, 5, 9)), "09:05:09PM");
}

TEST_F(SpecialsPageTest, PictureOfTheSpecialsPage) {
  ExecSql(Sql(), "insert into SPECIALPRICECAT (PRICESPECIALID, DESCRIPTION, SPECIALFLAG) values (7, 'Weekend', true)");
  MainForm->CommitWork();
  // A fixed time keeps the picture the same from run to run.
  platform::Clock::SetFixed(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
  for (const QSize& size : testsupport::TillDisplays()) {
    SCOPED_TRACE(size.width());
    TSpecialSettingsForm f;
    f.show();
    f.hide();
    f.setScreen(testsupport::TillScreen(size));
    f.show();
    // Lets the pending layout and paint events run, so that the fit is measured on the final
    // geometry.
    QApplication::processEvents();
    SetLookupKey(f.SpecialGroupBox, 7);
    f.SpecialGroupBoxClick();
    EXPECT_TRUE(testsupport::Fits(f));
    // The fit is checked on each display, but only one size is kept as a picture.
    if (size == QSize(1024, 768)) testsupport::Screenshot(f, "SpecialsPage");
  }
  // The fixed time is shared by the whole process and would otherwise carry over into later tests.
  platform::Clock::Reset();
}

}  // namespace
