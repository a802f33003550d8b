// The tablet file: made whole on a new tablet, brought up to date step by step, and left as it was when a
// step fails.
#include "warehouse/tablet/tests/TabletDbFixture.h"

namespace {

using namespace tablettest;
using warehouse::TabletSchemaSteps;

// Takes a current file back to an older version, lets CheckForDbUpdate bring it forward, and
// checks StepsRun, StepErrors, the stored version and the columns themselves. MakeOlder works from
// the program's own step list, so it undoes exactly what the steps above a version add. An
// unforced check goes by the stored version; a forced one looks for missing columns.
class TabletSchemaTest : public TabletDbTest {
protected:
  // The file as an older program left it: the columns of every step above `version` are missing.
  void MakeOlder(const QString& version) {
    const auto& steps = TabletSchemaSteps();
    for (const auto& step : steps) {
      if (warehouse::TabletVersionNumber(step.Version) <= warehouse::TabletVersionNumber(version)) continue;
      // Reads table and column from the statement by position: in ALTER TABLE ORDERS ADD
      // INS_M_PNAME VARCHAR(60), word 2 is ORDERS and word 4 is INS_M_PNAME, counting from 0. A
      // step written with double spaces or as ADD COLUMN would yield the wrong word.
      for (const QString& sql : step.Statements) DropColumn(sql.section(' ', 2, 2), sql.section(' ', 4, 4));
    }
    SetVersion(version);
  }
  static QList<int> Range(int from, int to) {
    QList<int> r;
    for (int i = from; i <= to; ++i) r << i;
    return r;
  }
};

TEST_F(TabletSchemaTest, ANewFileHoldsEveryTableAtTheCurrentVersionAndNeedsNoStep) {
  for (const auto& t : warehouse::TabletTables()) EXPECT_TRUE(DM.Db().tables().contains(t.Name)) << t.Name;
  EXPECT_EQ(Version(), "3.0.0.79");
  EXPECT_TRUE(HasColumn("ORDERS", "INS_M_UNIT"));
  EXPECT_TRUE(HasColumn("PRODUCTSSOLDTEMP", "PROD_GUID"));
  DM.CheckForDbUpdate(true);
  EXPECT_TRUE(DM.StepsRun.isEmpty()) << "a forced check on a current file runs no ALTER";
  EXPECT_FALSE(DM.Error_Flag);
  EXPECT_EQ(Version(), "3.0.0.79");
}

TEST_F(TabletSchemaTest, VersionsReadAsNumbersWithEveryDotAZero) {
  EXPECT_EQ(warehouse::TabletVersionNumber("3.0.0.79"), 30000079);
  EXPECT_EQ(warehouse::TabletVersionNumber("3.0.0.7"), 3000007);
  EXPECT_EQ(warehouse::TabletVersionNumber("abc"), 0);
  EXPECT_EQ(warehouse::TabletVersionNumber(""), 0);
}

TEST_F(TabletSchemaTest, TheStoredVersionDecidesWhichStepsRun) {
  const struct {
    const char* stored;
    QList<int> steps;
    const char* after;
  } cases[] = {
      {"", {}, "3.0.0.79"},                   // empty: taken as current
      {"3.0.0.85", {}, "3.0.0.79"},           // above: rewritten
      {"3.0.0.79", {}, "3.0.0.79"},
  };
  // The file has all its columns in every case, so a step run by mistake would show up in
  // StepsRun.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    SetVersion(c.stored);
    DM.CheckForDbUpdate(false);
    EXPECT_EQ(DM.StepsRun, c.steps);
    EXPECT_FALSE(DM.Error_Flag);
    EXPECT_EQ(Version(), c.after);
  }
}

TEST_F(TabletSchemaTest, AFileAt70RunsTheStepsAbove70Only) {
  MakeOlder("3.0.0.70");
  // These two check MakeOlder itself: a column from a step above 70 is gone, and one that a file
  // at 70 already has is still there.
  ASSERT_FALSE(HasColumn("PRODUCT", "MODIFIERCOST"));
  ASSERT_TRUE(HasColumn("QOPTION", "PID"));
  DM.CheckForDbUpdate(false);
  EXPECT_EQ(DM.StepsRun, Range(9, 25));
  EXPECT_TRUE(DM.StepErrors.isEmpty()) << DM.StepErrors.join('\n').toStdString();
  EXPECT_EQ(Version(), "3.0.0.79");
  EXPECT_TRUE(HasColumn("PRODUCT", "MODIFIERCOST"));
  EXPECT_TRUE(HasColumn("ORDERS", "INS_M_UNIT"));
  EXPECT_TRUE(HasColumn("PRODUCTSSOLDTEMP", "PROD_GUID"));
}

// The stored version stays current, so an unforced check would have nothing to do. The forced one
// finds the gap and runs step 12 alone.
TEST_F(TabletSchemaTest, AForcedCheckAddsTheOneMissingColumnAlone) {
  DropColumn("USERS", "STAFFREF");
  DM.CommitWork();
  DM.CheckForDbUpdate(true);
  EXPECT_EQ(DM.StepsRun, QList<int>{12});
  EXPECT_FALSE(DM.Error_Flag);
  EXPECT_TRUE(HasColumn("USERS", "STAFFREF"));
}

TEST_F(TabletSchemaTest, AStepFailingHalfwayRollsEveryStepBackAndKeepsTheVersion) {
  MakeOlder("3.0.0.77");
  // Step 20's sixth column is there already: its first five are added, then it fails.
  DM.Exec("ALTER TABLE ORDERS ADD INS_M_PNAME VARCHAR(60)");
  // Committed, so that the rollback of the failed update does not remove the column that is in the
  // way.
  DM.CommitWork();
  DM.CheckForDbUpdate(false);
  EXPECT_TRUE(DM.Error_Flag);
  EXPECT_EQ(DM.StepsRun, Range(19, 25)) << "later steps are still tried";
  ASSERT_EQ(DM.StepErrors.size(), 1);
  EXPECT_TRUE(DM.StepErrors[0].startsWith("20: ")) << DM.StepErrors[0].toStdString();
  EXPECT_EQ(Version(), "3.0.0.77");
  // OTHER2 comes from step 19, which succeeded, and MIN_QTY from a step after 20. Both are undone
  // with the failing step, because all steps share one transaction.
  EXPECT_FALSE(HasColumn("PRODUCT", "OTHER2")) << "the step before";
  EXPECT_FALSE(HasColumn("ORDERS", "INS_PID")) << "the statements before the failing one";
  EXPECT_FALSE(HasColumn("PRODUCT", "MIN_QTY")) << "the steps after";
  // The next check tries again, and with the column out of the way it goes through.
  DropColumn("ORDERS", "INS_M_PNAME");
  DM.CommitWork();
  DM.CheckForDbUpdate(false);
  EXPECT_FALSE(DM.Error_Flag) << DM.StepErrors.join('\n').toStdString();
  EXPECT_EQ(Version(), "3.0.0.79");
  EXPECT_TRUE(HasColumn("ORDERS", "INS_M_PNAME"));
}

TEST_F(TabletSchemaTest, KeysAreTheLargestPlusOne) {
  EXPECT_EQ(DM.GetNewPrimaryKey("OPENTABLETEMP", "OPENTABLEID"), 1);
  DM.Exec("insert into OPENTABLETEMP (OPENTABLEID) values (41)");
  DM.Exec("insert into OPENTABLETEMP (OPENTABLEID) values (7)");
  // The key follows the largest value, 41, and not the last one inserted, 7. Neither row is
  // committed yet, so the lookup has to run on the same connection.
  EXPECT_EQ(DM.GetNewPrimaryKey("OPENTABLETEMP", "OPENTABLEID"), 42) << "read inside the open transaction";
  EXPECT_THROW(DM.GetNewPrimaryKey("NOSUCHTABLE", "ID"), platform::Exception);
  // Text that is not a plain table name raises an exception, as an unknown table does, and no key
  // is returned.
  EXPECT_THROW(DM.GetNewPrimaryKey("PRODUCT; drop table PRODUCT", "ID"), platform::Exception);
}

TEST_F(TabletSchemaTest, AnExistingFileIsOpenedAsItIs) {
  DM.Exec("insert into PRODUCT (PRODUCTID, PRODUCTNAME) values (5, 'Kept')");
  DM.CommitWork();
  DM.Exec("insert into PRODUCT (PRODUCTID, PRODUCTNAME) values (6, 'Not committed')");
  // A second connection sees committed rows only, so product 6 is missing from its answer. That
  // product 5 is there shows that opening an existing file does not make it anew.
  warehouse::TDM1 other;
  other.Make_Connection(File);
  EXPECT_EQ(other.Scalar("select group_concat(PRODUCTNAME) from PRODUCT").toString(), "Kept");
}

}  // namespace
