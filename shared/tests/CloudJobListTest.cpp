// The job poll's texts on their own: the list of waiting jobs the cloud answers with, and the identity a
// terminal sends.
#include <gtest/gtest.h>

#include "shared/CloudJobList.h"

namespace {

// Puts the six fields in a fixed order, so that a whole job compares in one step and a failure
// prints them all.
QStringList Fields(const RCallback& c) { return {c.Name, c.Sdate, c.Edate, c.Param1, c.Param2, c.Param3}; }

// Items(2) gives "(job1;1;2;a;b;c;)(job2;1;2;a;b;c;)".
QString Items(int count) {
  QString list;
  for (int i = 1; i <= count; ++i) list += QStringLiteral("(job%1;1;2;a;b;c;)").arg(i);
  return list;
}

TEST(CloudJobListTest, AJobListGivesOneCallbackPerNamedItem) {
  const struct {
    const char* why;
    QString list;
    QList<QStringList> jobs;
  } cases[] = {
      {"two items, the second without parameters", "(a;1;2;x;y;z;)(b;3;4;;;;)",
       {{"a", "1", "2", "x", "y", "z"}, {"b", "3", "4", "", "", ""}}},
      {"an item without a name", "(;1;2;3;4;5;)", {}},
      {"a nameless item among named ones", "(a;1;2;;;;)(;1;2;3;4;5;)(c;5;6;;;;)",
       {{"a", "1", "2", "", "", ""}, {"c", "5", "6", "", "", ""}}},
      {"text after the last item", "(a;1;2;x;y;z;)(b;3;4;", {{"a", "1", "2", "x", "y", "z"}}},
      {"fields without their closing semicolon are empty", "(a;1;2;x)", {{"a", "1", "2", "", "", ""}}},
      {"an empty list", "", {}},
      {"blanks only", "   ", {}},
  };
  // A field counts once its semicolon is seen and an item once its bracket closes: "(a;1;2;x)"
  // loses x, and "(b;3;4;" gives no job. A nameless item is skipped without ending the list, so c
  // still follows a.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const QList<RCallback> parsed = Parse_CallBackList(c.list);
    QList<QStringList> got;
    for (const RCallback& r : parsed) got << Fields(r);
    EXPECT_EQ(got, c.jobs);
  }
}

TEST(CloudJobListTest, AtMostTwentyJobsAreTaken) {
  const QList<RCallback> parsed = Parse_CallBackList(Items(25));
  // Stops here on a wrong count, since first and last need a filled list. Of 25 items the first 20
  // stay, in order; a list of exactly 20 is kept whole.
  ASSERT_EQ(parsed.size(), kMaxCallBacks);
  EXPECT_EQ(parsed.first().Name, "job1");
  EXPECT_EQ(parsed.last().Name, "job20");
  EXPECT_EQ(Parse_CallBackList(Items(20)).size(), 20);
}

TEST(CloudJobListTest, AnItemAppendsToWhatIsThere) {
  QList<RCallback> jobs = Parse_CallBackList("(a;1;2;;;;)");
  Parse_CallBackItem("(b;3;4;p;q;r;)", jobs);
  // Blank text adds nothing, so the list stays at two.
  Parse_CallBackItem("   ", jobs);
  ASSERT_EQ(jobs.size(), 2);
  EXPECT_EQ(Fields(jobs[1]), QStringList({"b", "3", "4", "p", "q", "r"}));
}

TEST(CloudJobListTest, TheIdentityNamesTheWarehouseAndTheTerminal) {
  EXPECT_EQ(TerminalIdentityText({"WH-1", "FRONT", "M-1", "G-1", "10.0.0.1"}),
            "(WHID:WH-1;YT_PCNAME:FRONT;YT_MACHINEID:M-1;YT_GUID:G-1;YT_IP:10.0.0.1;)");
  // Just the warehouse and the name come from the caller; machine id, GUID and address are fixed
  // for a tablet.
  EXPECT_EQ(TerminalIdentityText(TabletIdentity("WH-2", "Tablet")),
            "(WHID:WH-2;YT_PCNAME:Tablet;YT_MACHINEID:Android;YT_GUID:10303891;YT_IP:127.0.0.1;)");
}

}  // namespace
