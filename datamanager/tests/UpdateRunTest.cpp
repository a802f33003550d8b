// The update run without its window: from an older store to the current release, a failure in the middle
// and the second run after it, data scripts that must run once, statements whose object is there already,
// the order-line repair, and where the updater finds its edition and the store.
#include <QtCore/QRegularExpression>
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

#include "datamanager/IndexStep.h"
#include "datamanager/SchemaHistory.h"
#include "datamanager/UpdateEngine.h"
#include "datamanager/tests/UpdateFixture.h"
#include "platform/IniFile.h"
#include "testsupport/StoreDb.h"

namespace {

using updatetest::Sql;

class UpdateRunTest : public updatetest::UpdateTest {
protected:
  // An updater of the retail edition on `database`, its log in Log.
  std::unique_ptr<TSchemaUpdater> Updater(const QString& database) {
    // The log callback captures the fixture, so the updater must not outlive the test. Each line
    // goes to Log in the order it was reported.
    auto updater = std::make_unique<TSchemaUpdater>(REdition{kRetailApp, "setup.ini", "3.4.84.0"},
                                                    [this](const QString& line) { Log << line; });
    // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions returning
    // void. An open that fails is reported here, and the test goes on.
    EXPECT_EQ(updater->Open(database), "");
    return updater;
  }
  // Reads through a connection of its own, so it shows the committed version and not what the
  // updater holds in an open transaction.
  QString Version(const QString& database) {
    return Sql(database, "select DBVERSION from YOURINFO where YOURKEY = 1").toString();
  }
  // The log lines that announce a script, in the order of the run. The tests rely on that order
  // when they take first() and last().
  QStringList Applied() const { return Log.filter("Applying release script: "); }
};

TEST_F(UpdateRunTest, OlderStoreReachesTheCurrentReleaseKeepingItsRowsAndGetsTheIndexes) {
  const QString db = StoreAt("3.4.50.0");
  Sql(db, "insert into PRODUCT (PRODUCTID, PRODUCTNAME) values (-1, 'White Bread')");
  // The id is looked up by name instead of being taken as the -1 that was inserted; the order line
  // and the checks below use what the store really holds.
  const int bread = Sql(db, "select PRODUCTID from PRODUCT where PRODUCTNAME = 'White Bread'").toInt();
  // A sold line and two modifier lines under it; the repair gives them the line's quantity and product.
  Sql(db, "insert into ORDERS (ORDERINDEX, PID, QTY, INS_M_LINKEDPROD, DESCRIPTION) values (10, ?, '3', 'white bread ', 'A')",
      {bread});
  Sql(db, "insert into ORDERS (ORDERINDEX, PID, QTY, DESCRIPTION) values (11, 0, '1', 'B')");
  Sql(db, "insert into ORDERS (ORDERINDEX, PID, QTY, DESCRIPTION) values (12, 0, '1', 'C')");

  auto updater = Updater(db);
  // One call does the scripts, the version stamp, the index step and the order-line repair; the
  // checks below take one trace of each.
  const TSchemaUpdater::RRunResult result = updater->RunUpdate();
  ASSERT_TRUE(result.Ok) << result.Error.toStdString();
  EXPECT_EQ(Version(db), "3.4.84.0");
  EXPECT_EQ(Applied().first(), "Applying release script: R404");
  EXPECT_EQ(Applied().last(), "Applying release script: R453");
  // The $ ties the pattern to the end of the line, so only the numbers 400 to 403 match. The check
  // for 404 below works the same way, and there two matches are right because two releases list
  // that script.
  EXPECT_EQ(Applied().filter(QRegularExpression("R40[0-3]$")), QStringList()) << "nothing at or below 3.4.50.0";
  EXPECT_EQ(Applied().filter(QRegularExpression("R404$")).size(), 2) << "404 again at 3.4.54.0";
  EXPECT_EQ(Sql(db, "select count(*) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'OPENTABEL' "
                    "and RDB$FIELD_NAME = 'EXR_SYMBOL'").toInt(), 1);
  EXPECT_EQ(Sql(db, "select count(*) from RDB$INDICES where RDB$INDEX_NAME = 'I_BARCODE_LOWER'").toInt(), 1)
      << "the index step ran";
  EXPECT_EQ(Sql(db, "select PRODUCTNAME from PRODUCT where PRODUCTID = ?", {bread}).toString(), "White Bread");
  for (int index : {11, 12}) {
    EXPECT_EQ(Sql(db, "select QTY from ORDERS where ORDERINDEX = ?", {index}).toString(), "3");
    EXPECT_EQ(Sql(db, "select INS_OWNER_PID from ORDERS where ORDERINDEX = ?", {index}).toInt(), bread);
  }
  EXPECT_TRUE(Log.contains("Current database: Version 3.4.84.0"));

  // Run again: nothing is due and the version stays.
  Log.clear();
  EXPECT_TRUE(updater->RunUpdate().Ok);
  EXPECT_EQ(Applied(), QStringList());
  EXPECT_EQ(Version(db), "3.4.84.0");
}

// The account sign swap (190 adds the copy columns, 191 copies, 192 swaps debit and credit, 193 swaps two
// tender kinds) must happen once per store, however often the update runs or stops.
TEST_F(UpdateRunTest, FailedScriptStopsTheRunAndTheSecondRunFinishesWithoutRepeatingData) {
  const QString db = StoreAt("3.3.15.0");
  // The three rows cover each case of the swap: 1 changes from credit/12 to debit/14, 2 from
  // debit/14 to credit/12, and 3 changes only its payment, as tender 3 is not one of the swapped
  // pair. A second swap would bring back the starting values, so a repeat can't go unnoticed.
  Sql(db, "insert into TRANSACT (TRANSACTID, PAYMENT, METHODID) values (1, 'credit', 12)");
  Sql(db, "insert into TRANSACT (TRANSACTID, PAYMENT, METHODID) values (2, 'debit', 14)");
  Sql(db, "insert into TRANSACT (TRANSACTID, PAYMENT, METHODID) values (3, 'debit', 3)");
  // The books are locked: payments may not change, so script 192 fails half-way through its release.
  Sql(db, "create exception E_BOOKS_LOCKED 'The books are locked'");
  // The trigger objects only when PAYMENT itself changes. Scripts 190 and 191 therefore get
  // through and commit, and 192 is the first to fail. "is distinct from" also compares nulls
  // properly, where <> would give unknown.
  Sql(db, "create trigger T_BOOKS_LOCKED for TRANSACT active before update as begin "
          "if (new.PAYMENT is distinct from old.PAYMENT) then exception E_BOOKS_LOCKED; end");

  auto updater = Updater(db);
  TSchemaUpdater::RRunResult result = updater->RunUpdate();
  EXPECT_FALSE(result.Ok);
  EXPECT_EQ(result.FailedScript, 192);
  EXPECT_TRUE(result.Error.contains("Error applying script: R192")) << result.Error.toStdString();
  EXPECT_TRUE(result.Error.contains("The books are locked")) << result.Error.toStdString();
  EXPECT_TRUE(Log.contains("Applying release script: R191"));
  EXPECT_FALSE(Log.contains("Applying release script: R193")) << "the run stops at the failure";
  EXPECT_FALSE(Log.contains("==END=="));
  // Scripts commit one by one, but the version moves only when all scripts of a release are in.
  // Here 190 and 191 stay committed while the stamp remains at the release before.
  EXPECT_EQ(Version(db), "3.3.15.0") << "3.3.16.0 is not whole";
  // Row 1 still has its old payment, so the failed script left no part of its swap behind.
  EXPECT_EQ(Sql(db, "select PAYMENT from TRANSACT where TRANSACTID = 1").toString(), "credit");

  Sql(db, "drop trigger T_BOOKS_LOCKED");
  Log.clear();
  // The same updater is used again after a failure. It has to find its starting point from what
  // was committed, since the version alone would send it back to 190.
  result = updater->RunUpdate();
  ASSERT_TRUE(result.Ok) << result.Error.toStdString();
  EXPECT_EQ(Applied().first(), "Applying release script: R192") << "starts after the last committed script";
  EXPECT_EQ(Version(db), "3.4.84.0");

  // Used after the second run and again after the third run and the manual commands, so both
  // moments are held to the same values. The trim drops blanks around PAYMENT that would spoil the
  // comparison with the plain word.
  const auto expectSwappedOnce = [&] {
    const struct {
      int id;
      const char* payment;
      int method;
    } rows[] = {{1, "debit", 14}, {2, "credit", 12}, {3, "credit", 3}};
    for (const auto& r : rows) {
      EXPECT_EQ(Sql(db, "select trim(PAYMENT) from TRANSACT where TRANSACTID = ?", {r.id}).toString(), r.payment) << r.id;
      EXPECT_EQ(Sql(db, "select METHODID from TRANSACT where TRANSACTID = ?", {r.id}).toInt(), r.method) << r.id;
    }
  };
  expectSwappedOnce();

  // Neither a third run nor the manual command swaps them back.
  EXPECT_TRUE(updater->RunUpdate().Ok);
  // Applying by hand has its own guard: for a data script already recorded it returns a refusal
  // text and leaves the rows alone.
  for (int n : {191, 192, 193}) {
    EXPECT_TRUE(updater->DataScriptApplied(n)) << n;
    EXPECT_TRUE(updater->ApplyScriptByHand(n).contains("runs only once")) << n;
  }
  expectSwappedOnce();
}

TEST_F(UpdateRunTest, StatementsWhoseObjectIsThereAreLoggedAndPassedOver) {
  // This release lies below 405, 412 and 424, so all three scripts are still due and each meets an
  // object made by hand here.
  const QString db = StoreAt("3.4.50.0");
  Sql(db, "create index I_BOOKOUT_REF on BOOKOUT (REFERENCE)");     // script 405 makes it with others
  Sql(db, "create sequence GEN_INT_FUEL");                           // script 424
  Sql(db, "alter table PAYMETHOD add PAYMENTGROUP varchar(15)");     // script 412
  auto updater = Updater(db);
  const TSchemaUpdater::RRunResult result = updater->RunUpdate();
  ASSERT_TRUE(result.Ok) << result.Error.toStdString();
  // Exactly one line for each object: the clash is logged, not hidden, and it doesn't make the
  // script fail. Case is ignored because the log quotes the statement as the script spells it.
  for (const char* passed : {"R405: already there, passed over: CREATE INDEX I_BOOKOUT_REF",
                             "R424: already there, passed over: CREATE SEQUENCE GEN_INT_FUEL",
                             "R412: already there, passed over: ALTER TABLE PAYMETHOD"})
    EXPECT_EQ(Log.filter(passed, Qt::CaseInsensitive).size(), 1) << passed;
  EXPECT_EQ(Sql(db, "select count(*) from RDB$INDICES where RDB$INDEX_NAME = 'I_BOOKOUTITEM_BID'").toInt(), 1)
      << "the rest of 405 ran";
  EXPECT_EQ(Sql(db, "select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'INT_FUEL'").toInt(), 1);
  EXPECT_EQ(Version(db), "3.4.84.0");
}

TEST_F(UpdateRunTest, ScriptWithoutTextOrWithAnErrorIsAFailureNeverASuccess) {
  const QString db = StoreAt("3.4.50.0");
  auto updater = Updater(db);
  // 448 is broken in this build: the run stops there and 3.4.80.0 (446, 447) stays the last whole release.
  const auto broken = [](int n) { return n == 448 ? QString("ALTER TABLE NO_SUCH_TABLE ADD X INTEGER;") : ReleaseScriptText(n); };
  TSchemaUpdater::RRunResult result = updater->RunUpdate({}, broken);
  EXPECT_FALSE(result.Ok);
  EXPECT_EQ(result.FailedScript, 448);
  EXPECT_EQ(Version(db), "3.4.80.0");
  // The second run starts at 448 with its real text and gets as far as 451. A script without text
  // must count as failed, or its release would be stamped without its changes.
  const auto missing = [](int n) { return n == 451 ? QString() : ReleaseScriptText(n); };
  result = updater->RunUpdate({}, missing);
  EXPECT_FALSE(result.Ok);
  EXPECT_EQ(result.FailedScript, 451);
  EXPECT_TRUE(Log.contains("Not applied release script: R451"));
  EXPECT_EQ(Version(db), "3.4.81.0") << "448 to 450 committed this time";
  // With no text source given, the run uses the real scripts and completes from 451 on.
  EXPECT_TRUE(updater->RunUpdate().Ok);
  EXPECT_EQ(Version(db), "3.4.84.0");
}

TEST_F(UpdateRunTest, NewStoreIsNotStampedWhenAScriptFails) {
  const QString path = Home.Path("new.fdb");
  // Every script after the first missing: fast, and a failure all the same.
  const QList<ScriptFailure> failures =
      CreateStoreDatabaseFromHistory(path, {}, [](int n) { return n == 8 ? ReleaseScriptText(8) : QString(); });
  EXPECT_FALSE(failures.isEmpty());
  // The stamp stays at the baseline, so a store with gaps is not taken for a current one.
  EXPECT_EQ(Sql(path, "select DBVERSION from YOURINFO where YOURKEY = 1").toString(), BaselineVersion());
}

TEST_F(UpdateRunTest, VersionCheckAllowsOlderAndEqualAndRefusesNewerOrMissing) {
  const QString db = StoreAt("3.4.50.0");
  const struct {
    const char* stored;  // nullptr: no version row
    TSchemaUpdater::TCheck expected;
  } cases[] = {
      {"3.4.80.0", TSchemaUpdater::TCheck::Allowed}, {"3.4.84.0", TSchemaUpdater::TCheck::Allowed},
      {"", TSchemaUpdater::TCheck::Allowed},         {"3.4.9.0", TSchemaUpdater::TCheck::Allowed},
      {"3.4.85.0", TSchemaUpdater::TCheck::Newer},   {"4.0.0.0", TSchemaUpdater::TCheck::Newer},
      {nullptr, TSchemaUpdater::TCheck::NoVersionRow},
  };
  for (const auto& c : cases) {
    // Matching on YOURKEY changes the version row if there is one and adds it otherwise, so a case
    // doesn't depend on what the case before it left.
    if (c.stored) Sql(db, "update or insert into YOURINFO (MYINFOID, YOURKEY, DBVERSION) values (1, 1, ?) matching (YOURKEY)", {c.stored});
    else Sql(db, "delete from YOURINFO");
    // A new updater for each case, opened after the row was changed.
    auto updater = Updater(db);
    QString version;
    EXPECT_EQ(updater->CheckDBVersion(version), c.expected) << (c.stored ? c.stored : "no row");
  }
}

TEST_F(UpdateRunTest, ManualCommandsNeedTheSetUpRightAndAVersionText) {
  const QString db = StoreAt("3.4.50.0");
  AddSetUpUser(db);
  auto updater = Updater(db);
  // The result is the user's id, with 0 for a refusal, so callers must test for 0. Unknown code,
  // missing right and inactive user all give the same 0.
  EXPECT_EQ(updater->UserWithRight("4321", kSetUpRight), 900);
  EXPECT_EQ(updater->UserWithRight("1111", kSetUpRight), 0) << "a user without the right";
  EXPECT_EQ(updater->UserWithRight("9999", kSetUpRight), 0);
  EXPECT_EQ(updater->UserWithRight("", kSetUpRight), 0);
  Sql(db, "update USERS set UACTIVE = false where USERID = 900");
  EXPECT_EQ(updater->UserWithRight("4321", kSetUpRight), 0) << "an inactive user";

  for (const char* good : {"3.4.84.0", "3.0.0.08", "10.2"}) EXPECT_TRUE(IsVersionText(good)) << good;
  // A version is at least two groups of digits joined by single dots, with nothing before or
  // after: "10.2" passes, while "3", "3..4" and the one with a leading blank fail.
  for (const char* bad : {"", "3", "3.4.84.0'; drop table X", "abc", "3..4", " 3.4"}) EXPECT_FALSE(IsVersionText(bad)) << bad;

  EXPECT_TRUE(updater->SetDBVersionByHand("3.4.60.0"));
  EXPECT_EQ(Version(db), "3.4.60.0");
  // A number without a script is reported through Log and not through the returned text, which
  // carries refusals such as "runs only once".
  EXPECT_EQ(updater->ApplyScriptByHand(999), "");
  EXPECT_TRUE(Log.contains("Not applied release script: R999"));
}

TEST_F(UpdateRunTest, ProviderEditionWritesItsVersionIntoEveryRow) {
  const QString db = StoreAt("3.4.50.0");
  Sql(db, "update YOURINFO set DBVERSION = '3.0.0.08'");
  Sql(db, "insert into YOURINFO (MYINFOID, YOURKEY, DBVERSION) values (-1, 2, '3.0.0.05')");
  // Built directly, because Updater() always makes the retail edition.
  TSchemaUpdater updater(REdition{kProviderApp, "settings.ini", "3.0.0.08"}, [this](const QString& l) { Log << l; });
  ASSERT_EQ(updater.Open(db), "");
  QString version;
  EXPECT_EQ(updater.CheckDBVersion(version), TSchemaUpdater::TCheck::Allowed);
  EXPECT_EQ(version, "3.0.0.08") << "the first row is the provider's version row";
  const TSchemaUpdater::RRunResult result = updater.RunUpdate();
  ASSERT_TRUE(result.Ok) << result.Error.toStdString();
  EXPECT_EQ(Applied(), QStringList());
  EXPECT_EQ(Sql(db, "select count(*) from YOURINFO where DBVERSION = '3.0.0.08'").toInt(), 2);
  EXPECT_TRUE(updater.SetDBVersionByHand("3.0.0.07"));
  EXPECT_EQ(Sql(db, "select count(*) from YOURINFO where DBVERSION = '3.0.0.07'").toInt(), 2);
}

// A store on a server that stops answering in the middle of the run: the run ends with the lost link and
// the script it was on, the database keeps the last whole release, and a run after the server is back
// finishes on the same updater.
TEST_F(UpdateRunTest, ServerLostInTheMiddleOfTheRunIsReportedAndTheNextRunFinishes) {
  // Declared before the updater, so it is destroyed after it and the updater's connection never
  // outlasts the server object.
  testsupport::PrivateFirebird server;
  const QString local = StoreAt("3.4.50.0");
  const QString db = server.ServerPath(local);
  auto updater = Updater(db);
  // The server dies when the text of 420 is asked for, before a statement of that script can be
  // sent. What came before it is committed by then.
  const auto killedAt420 = [&server](int n) {
    if (n == 420) server.Kill();
    return ReleaseScriptText(n);
  };
  TSchemaUpdater::RRunResult result = updater->RunUpdate({}, killedAt420);
  EXPECT_FALSE(result.Ok);
  EXPECT_EQ(result.FailedScript, 420);
  EXPECT_TRUE(result.Error.contains(kLostLinkMessage)) << result.Error.toStdString();
  server.Restart();
  // Version() connects through the server as well, so it can be asked only after the restart.
  EXPECT_EQ(Version(db), "3.4.61.0") << "418 and 419 made 3.4.61.0 whole";
  Log.clear();
  // The updater still holds the lost connection from the first run and must connect again by
  // itself.
  result = updater->RunUpdate();
  ASSERT_TRUE(result.Ok) << result.Error.toStdString();
  EXPECT_EQ(Applied().first(), "Applying release script: R420");
  EXPECT_EQ(Version(db), "3.4.84.0");
}

TEST(DataManagerPlacesTest, EditionComesFromTheProgramsInTheFolder) {
  testsupport::TempProgramFolder home;
  // A folder with neither program gives an edition with no name, which a caller has to check for.
  EXPECT_EQ(DetectEdition(home.Folder()).TheApp, "");
  home.WriteFile("QueltoProviderDesktop", "x");
  EXPECT_EQ(DetectEdition(home.Folder()).TheVersion, "3.0.0.08");
  // Both programs are now in the folder, so this tests the order and not just the name.
  home.WriteFile("Brunvale.exe", "x");
  const REdition retail = DetectEdition(home.Folder());
  EXPECT_EQ(retail.TheApp, kRetailApp) << "the retail names are tested first";
  EXPECT_EQ(retail.The_DBLocationFile, "setup.ini");
}

TEST(DataManagerPlacesTest, PickerListsTheProfilesAndSelectsTheOneInUse) {
  testsupport::TempProgramFolder home;
  const QString ini = home.Path("files/setup.ini");
  const struct {
    const char* text;
    QStringList lines;
    int selected;
  } cases[] = {
      {"[General]\nName=Main\ndb=/a.fdb\n[General0]\nName=Zero\ndb=/a.fdb\n[General1]\nName=One\ndb=/a.fdb\n"
       "[StartUp]\ndb=/a.fdb\n",
       {"Main", "Zero", "One"}, 1},
      {"[General]\nName=Main\ndb=/a.fdb\n[General1]\nName=One\ndb=/a.fdb\n[StartUp]\ndb=/a.fdb\n", {"Main", "One"}, 0},
      {"[General]\ndb=/b.fdb\n[General3]\nName=Three\ndb=/c.fdb\n[StartUp]\ndb=/c.fdb\n", {"", "Three"}, 1},
      {"[General]\nName=Main\n[General2]\nName=Two\n", {"Main", "Two"}, -1},
  };
  for (const auto& c : cases) {
    home.WriteFile("files/setup.ini", c.text);
    const RDbChoice choice = ReadDbChoice(ini);
    EXPECT_EQ(choice.Lines, c.lines) << c.text;
    EXPECT_EQ(choice.Selected, c.selected) << c.text;
  }
  home.WriteFile("files/setup.ini", "[General]\nName=Main\ndb=/a.fdb\n[General7]\nName=Shop\ndb=/s.fdb\n");
  // The profile is found by the name on its line, not by position: Shop is the second line but
  // stands in [General7]. An unknown name gives an empty path.
  EXPECT_EQ(ProfileOfLine(ini, "Shop").Path, "/s.fdb");
  EXPECT_EQ(ProfileOfLine(ini, "Main").Name, "Main");
  EXPECT_EQ(ProfileOfLine(ini, "None").Path, "");
}

TEST(DataManagerPlacesTest, DatabaseIsFoundLocallyOrBehindAServerOnThisMachine) {
  testsupport::TempProgramFolder home;
  home.WriteFile("db/x.fdb", "x");
  const QString local = home.Path("db/x.fdb");
  EXPECT_TRUE(DatabaseFileFound(local));
  // Blanks around the path are ignored, as in a hand-edited setting.
  EXPECT_TRUE(DatabaseFileFound("  " + local + " "));
  // The server name, with or without a port, is cut off and the rest is looked up on this machine.
  // A path that isn't here counts as not found even with a server in front, and so does a folder.
  EXPECT_TRUE(DatabaseFileFound("shop-pc/3050:" + local));
  EXPECT_TRUE(DatabaseFileFound("shop-pc:" + local));
  EXPECT_FALSE(DatabaseFileFound("shop-pc/3050:/elsewhere/x.fdb"));
  EXPECT_FALSE(DatabaseFileFound(home.Path("db")));
  EXPECT_FALSE(DatabaseFileFound(""));
}

}  // namespace
