// The main form's switches and look-ups: the cloud sync version on each edition, the zero-sale switch,
// a user's e-mail address, the A4 invoice title question and the cloud sign-in reminder.
#include <QtCore/QTimer>
#include <gtest/gtest.h>

#include "platform/Registry.h"
#include "pos/core/DMUnit.h"
#include "pos/core/tests/BackOfficeFixture.h"
#include "pos/documents/InvoiceA4U.h"

namespace {

using namespace backoffice;

// Sets the inputs of the main form's decisions directly (registry values, the owner name, user
// rows, sign-in fields) and compares what the form then answers or does. Most tests work on the
// fixture's form and its store. The sign-in decision table builds a form of its own for each case,
// which records sign-ins instead of carrying them out. The last test sends the same timer handler
// through the fixture form's own sign-in and looks for the log row it leaves.
class MainFormSwitchesTest : public BackOfficeTest {};

TEST_F(MainFormSwitchesTest, SyncVersionTwoOnEachEdition) {
  struct Case {
    const char* owner;
    bool forced;
    std::optional<QString> version;  // nullopt: not set
    bool v2;
  };
  // The version is compared exactly: "v2" and a stored empty text both count as not V2, while a
  // value that is not set counts as V2. The owner is matched in any letter case, as "Norvique"
  // with nothing set gives false where "quelto" gives true.
  const Case cases[] = {
      {"quelto", false, std::nullopt, true},  // "V2" by default
      {"quelto", false, "V2", true},
      {"quelto", false, "V1", false},
      {"quelto", false, "v2", false},
      {"quelto", false, "", false},
      {"norvique", false, "V2", false},  // the partner edition without forced sync
      {"Norvique", false, std::nullopt, false},
      {"norvique", true, "V2", true},
      {"norvique", true, "V1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.owner) + (c.forced ? " forced " : " ") + c.version.value_or("(unset)").toStdString());
    platform::Registry r;
    // A value written by the previous case stays in the registry, so without this an unset case
    // would read that value instead of the default.
    r.DeleteValue("General", "Vosk_Sync_Version_2");
    if (c.version) r.WriteString("General", "Vosk_Sync_Version_2", *c.version);
    // Written for false as well, so that a forced case cannot carry over into the next one.
    r.WriteBool("CReg", "ForceVoskSync", c.forced);
    Form->gSystemOwner = c.owner;
    EXPECT_EQ(Form->Do_Sync_V_2(), c.v2);
  }
}

TEST_F(MainFormSwitchesTest, ZeroSalesAreRemovedOnlyWithTheSwitch) {
  EXPECT_FALSE(Form->ForceZeroRemove());
  // The same form answers differently right after this write, so the switch must be read at each
  // call and not kept from the first one.
  platform::Registry().WriteBool("CReg", "Zero", true);
  EXPECT_TRUE(Form->ForceZeroRemove());
}

TEST_F(MainFormSwitchesTest, TheEmailOfAUserAndOfNobody) {
  ExecSql(Sql(), "update USERS set EMAIL = 'sam@corner.test' where USERID = ?", {kHolder});
  Commit();
  // The look-up has to work whether the user table is closed or open, and must neither leave it
  // open nor close it for others.
  for (const bool open : {false, true}) {
    if (open) DataModule1->UserTable.Open();
    else DataModule1->UserTable.Close();
    EXPECT_EQ(Form->UserEmail(kHolder), "sam@corner.test");
    EXPECT_EQ(Form->UserEmail(kNobody), "");
    // An id without a user gives an empty text, not an error.
    EXPECT_EQ(Form->UserEmail(4711), "");
    EXPECT_EQ(DataModule1->UserTable.Active(), open) << "the user table stays as it was";
  }
}

TEST_F(MainFormSwitchesTest, TheInvoiceTitleFromTheQuestion) {
  const QString question = "\"YES\" for Tax invoice and \"NO\" for PROFORMA invoice.";
  TinvoiceA4 inv;
  // A text that neither answer produces, so an untouched title can be told from a written one.
  inv.Control("TitleLabel").text = "QUOTATION";
  Form->AskForInv_Title(false, inv);
  EXPECT_EQ(inv.Control("TitleLabel").text, "QUOTATION") << "no question without the flag";
  // Both answers go to the same invoice, so the second has to replace the title left by the first.
  for (const auto& [answer, title] :
       {std::pair{platform::mrNo, "PROFORMA INVOICE"}, {platform::mrYes, "TAX INVOICE"}}) {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage(question, answer);
    Form->AskForInv_Title(true, inv);
    EXPECT_EQ(inv.Control("TitleLabel").text, title);
  }
}

class TSignInForm : public TRecordingMainForm {
public:
  QList<bool> SignIns;  // the notification flag of each sign-in
  void DoUserSignIn(bool pSendNotify) override { SignIns << pSendNotify; }
};

TEST(SignInReminderTest, SignsInQuietlyOnceWhenNobodyIsSignedInAndAutomaticSignInIsOn) {
  struct Case {
    bool signedIn, autoSignIn, signs;
  };
  // Of the four combinations, only "not signed in, automatic on" signs in.
  const Case cases[] = {{false, true, true}, {true, true, false}, {false, false, false}, {true, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "signed in " << c.signedIn << ", automatic " << c.autoSignIn);
    TSignInForm form;
    form.F_SIGNED_IN = c.signedIn;
    form.gAuto_Sign_In = c.autoSignIn;
    // Started by hand so that the check below can tell a stopped timer from one that never ran.
    form.User_SignInCheck->start();
    // The handler is called directly, so no event loop or waiting is needed.
    form.User_SignInCheckTimer();
    EXPECT_EQ(form.SignIns, c.signs ? QList<bool>{false} : QList<bool>{});
    // The reminder stops once it has signed in; in the other three cases it keeps running.
    EXPECT_EQ(form.User_SignInCheck->isActive(), !c.signs);
  }
}

TEST_F(MainFormSwitchesTest, WithoutARememberedAccountTheReminderAsksNobodyAndLogsOnce) {
  Form->F_SIGNED_IN = false;
  Form->gAuto_Sign_In = true;
  Form->User_SignInCheck->start();
  testsupport::ScopedDialogs dialogs;  // no dialog, no message
  Form->User_SignInCheckTimer();
  // The timer stops although nobody got signed in, so the failed attempt is not repeated at the
  // next tick.
  EXPECT_FALSE(Form->User_SignInCheck->isActive());
  EXPECT_FALSE(Form->F_SIGNED_IN);
  Commit();
  EXPECT_EQ(Scalar("select count(*) from E_REPORT where ERP_METHOD = 'DoUserSignIn'").toInt(), 1);
}

}  // namespace
