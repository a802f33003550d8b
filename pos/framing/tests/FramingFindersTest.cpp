// The framing finders on a real store: the month they open on, the searches over the loaded jobs, the
// phrase search through a bound value, deleting a job whole (or not at all), the look-up from the product
// finder, the goods-received notes, and the client rankings.
#include <QtSql/QSqlQuery>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "pos/framing/QuickFindU.h"
#include "pos/framing/TopFrClients.h"
#include "pos/framing/tests/FrameJobFixture.h"
#include "shared/FDConnection.h"
#include "testsupport/LayoutCheck.h"

using platform::MsgType;

namespace {

// Answers a question by the start of its text, else No; records all.
class AnsweringDialogs : public testsupport::ScriptedDialogs {
public:
  // Pairs of a text's beginning and the button to answer with. The first pair that fits wins, so a
  // longer beginning must stand before a shorter one that it contains.
  QList<std::pair<QString, int>> Answers;
  QStringList Seen;
  // The text is recorded before it is answered, so Seen also holds the questions that got the
  // default No. A question the test did not foresee can therefore never agree to a deletion.
  int MessageDlg(const QString& text, MsgType, platform::MsgButtons) override {
    Seen << text;
    for (const auto& [start, answer] : Answers)
      if (text.startsWith(start)) return answer;
    return platform::mrNo;
  }
  void ShowMessage(const QString& text) override { Seen << text; }
  int ShowModal(platform::Form&) override { return platform::mrCancel; }
};

// Five jobs of three clients around January 2026, with one job on the day before the month and one
// on the day after it. Every message and question goes to an AnsweringDialogs.
class FramingFindersTest : public framingtest::FrameJobTest {
protected:
  void SetUp() override {
    FrameJobTest::SetUp();
    // The finder opens on the current month, so the clock stands still on its last day; the
    // expected lists would otherwise depend on the day the test runs.
    platform::Clock::SetFixed(QDateTime(QDate(2026, 1, 31), QTime(10, 0)));
    Exec("insert into CLIENTDETAILS (CLIENTID, FIRSTNAME, LASTNAME, COMPANY) values (2, 'Bo', '', 'GLASS CO')");
    Exec("insert into CLIENTDETAILS (CLIENTID, FIRSTNAME, LASTNAME, COMPANY) values (3, 'Cy', 'Dee', '')");
    const struct {
      int id;
      QDate date;
      int client;
      const char* description;
      double total;
    } jobs[] = {{11, {2025, 12, 31}, 1, "Old print", 10},  {12, {2026, 1, 1}, 1, "Sunset at sea", 180},
                {13, {2026, 1, 31}, 3, "A sunset", 95},    {14, {2026, 2, 1}, 2, "Sunset next month", 50},
                {15, {2026, 1, 15}, 2, "Mirror", 40}};
    // Each job is timed at 23:30, so job 13 on 31 January is found only if the range covers the
    // whole last day and does not stop at its midnight.
    for (const auto& j : jobs)
      Exec("insert into FDETAIL (ORDERNUMID, USERID, CLIENTID, TYPEID, FDATE, DESCRIPTION, TOTAL) "
           "values (?, 10, ?, 1, ?, ?, ?)",
           {j.id, j.client, QDateTime(j.date, QTime(23, 30)), j.description, j.total});
    Commit();
    // The installed unique_ptr owns the object; the plain pointer is kept so that tests can set
    // answers and read what was seen.
    auto* d = new AnsweringDialogs;
    Dialogs = d;
    Previous = platform::Dialogs::Install(std::unique_ptr<platform::Dialogs>(d));
  }
  void TearDown() override {
    // Putting the earlier dialogs back ends the use of this test's own, so Dialogs must not be
    // used after this. The clock is released too, or later tests would run in January 2026.
    platform::Dialogs::Install(std::move(Previous));
    platform::Clock::Reset();
    FrameJobTest::TearDown();
  }
  // Reads one column as numbers in row order, so that comparing the result checks the sorting as
  // well as the choice of rows.
  QList<int> Listed(const TClientDataSet& rows, const char* field) {
    QList<int> out;
    const int f = rows.FieldIndex(field);
    for (int row = 0; row < rows.RecordCount(); ++row) out << rows.Value(row, f).toInt();
    return out;
  }
  int Count(const QString& sql, const QVariantList& params = {}) { return Scalar(sql, params).toInt(); }
  AnsweringDialogs* Dialogs = nullptr;
  std::unique_ptr<platform::Dialogs> Previous;
};

TEST_F(FramingFindersTest, TheMonthAndTheSearchesOverIt) {
  TQuickfindForm f;
  f.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
  // Jobs 12, 15 and 13 fall on 1, 15 and 31 January. Jobs 11 and 14 miss the month by one day on
  // either side.
  EXPECT_EQ(Listed(f.Jobs, "ORDERNUMID"), (QList<int>{12, 15, 13})) << "the 1st to the 31st, by date";
  EXPECT_EQ(f.StartEdit->text(), "01 Jan 2026");
  EXPECT_EQ(f.EndEdit->text(), "31 Jan 2026");
  // 180 + 40 + 95 = 315, the totals of the three listed jobs.
  EXPECT_EQ(f.TotalEdit->text(), platform::Currency::FromString(QString("315")).FormatCurrency());

  const struct {
    const char* what;
    const char* field;
    const char* text;
    QList<int> listed;
  } searches[] = {
      {"starting with, any case", "DESCRIPTION", "sun", {12}},
      {"cut at the apostrophe", "DESCRIPTION", "sun'; delete from FDETAIL", {12}},
      {"a client", "CLIENTID", "3", {13}},
      {"a staff member", "USERID", "10", {12, 15, 13}},
  };
  for (const auto& s : searches) {
    SCOPED_TRACE(s.what);
    // Each search starts from the whole month again, so the result of one cannot narrow the next.
    // "sun" finds job 12 alone: job 13 starts with "A", and job 14 starts with "Sunset" but lies
    // in February.
    f.ViewAll();
    f.Search(s.field, s.text, "No match was found");
    EXPECT_EQ(Listed(f.Jobs, "ORDERNUMID"), s.listed);
  }
  // All five jobs are still stored after the search text that carried a delete statement.
  EXPECT_EQ(Count("select count(*) from FDETAIL"), 5);
  Dialogs->Seen.clear();
  f.ViewAll();
  f.Search("DESCRIPTION", "zebra", "No match was found");
  // The whole list is compared, so a second message would fail the test as well.
  EXPECT_EQ(Dialogs->Seen, QStringList{"No match was found"});

  // The phrase goes to the store as a bound value: letter case counts, and it may sit anywhere.
  f.PhraseEdit->setText("sunset");
  // Jobs 12 and 14 are written "Sunset" with a capital and do not match; job 13, "A sunset", holds
  // the phrase in the middle. On a failure the message lists the descriptions that the store
  // itself matches.
  f.PhraseSearch();
  EXPECT_EQ(Listed(f.Jobs, "ORDERNUMID"), QList<int>{13})
      << Scalar("select list(DESCRIPTION) from FDETAIL where DESCRIPTION like '%sunset%'").toString().toStdString();
  Dialogs->Seen.clear();
  f.PhraseEdit->setText("SUNSET' or 1=1 --");
  // The quote and the "or 1=1" are looked for as plain text, which no description holds. Joined
  // into the statement they would have matched every job.
  f.PhraseSearch();
  EXPECT_TRUE(f.Jobs.IsEmpty());
  EXPECT_EQ(Dialogs->Seen, QStringList{"The search is case sensitive"});
  f.close();
}

TEST_F(FramingFindersTest, DeletingAJobTakesItsRowsAndLinksAndKeepsAProductOnNo) {
  Exec("insert into FMOUNT (MOUNTID, ORDERNUMID, DESCRIPTION, R) values (-1, 12, 'ARTWORK SIZE', '4')");
  Exec("insert into FMOUNT (MOUNTID, ORDERNUMID, DESCRIPTION, R) values (-1, 12, 'WHITE', '2')");
  Exec("insert into FPRICELIST (PLIST, ORDERNUMID, DESCRIPTION, TYPE, TOTAL, PRODUCTID) values (-1, 12, 'OAK', "
       "'MOULDINGS', 180, '0')");
  Exec("insert into PRODUCT (PRODUCTID, PRODUCTNAME, RETAILPRICE) values (500, 'SUNSET FRAMED', 230)");
  // Links job 12 to product 500, which gives the deletion a product to ask about.
  Exec("insert into FPRODLINK (PRODLINKID, ORDERNUMID, PRODUCTID) values (-1, 12, 500)");
  Commit();
  TQuickfindForm f;
  f.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
  // DeleteJob works on the current row, so the test first makes sure that this is job 12.
  ASSERT_EQ(f.Jobs.FieldValue("ORDERNUMID").toInt(), 12);
  // Only the warning gets a Yes. The question about the linked product fits no entry and falls to
  // the default No, which keeps product 500.
  Dialogs->Answers = {{"WARNING! DELETE the selected frame construction from your system? FC No: 12", platform::mrYes}};
  f.DeleteJob();
  EXPECT_EQ(Dialogs->Seen.first(), "WARNING! DELETE the selected frame construction from your system? FC No: 12");
  // The counts below are taken after a commit, in a new transaction of the test.
  Commit();
  for (const char* table : {"FDETAIL", "FMOUNT", "FPRICELIST", "FPRODLINK"})
    EXPECT_EQ(Count(QString("select count(*) from %1 where ORDERNUMID = 12").arg(table)), 0) << table;
  // The tracking tables hold as many rows as were deleted: one job, two mount rows and one price
  // line.
  EXPECT_EQ(Count("select count(*) from TRACKFDETAIL where ORDERNUMID = 12"), 1);
  EXPECT_EQ(Count("select count(*) from TRACKFMOUNT where ORDERNUMID = 12"), 2);
  EXPECT_EQ(Count("select count(*) from TRACKFPRICELIST where ORDERNUMID = 12"), 1);
  EXPECT_EQ(Count("select count(*) from PRODUCT where PRODUCTID = 500"), 1) << "No to the product's deletion";
  EXPECT_EQ(Listed(f.Jobs, "ORDERNUMID"), (QList<int>{15, 13}));
  f.close();
}

TEST_F(FramingFindersTest, ADeleteThatFailsHalfWayLeavesTheJobWhole) {
  Exec("insert into FMOUNT (MOUNTID, ORDERNUMID, DESCRIPTION, R) values (-1, 12, 'ARTWORK SIZE', '4')");
  Exec("insert into FPRICELIST (PLIST, ORDERNUMID, DESCRIPTION, TYPE, TOTAL, PRODUCTID) values (-1, 12, 'OAK', "
       "'MOULDINGS', 180, '0')");
  // The exception is committed before the trigger that names it is created.
  Exec("create exception E_KEEP 'kept'");
  Commit();
  // Any delete of a price line now raises an error, so the deletion cannot finish although the job
  // and its mount row could be deleted.
  Exec("create trigger T_KEEP for FPRICELIST before delete as begin exception E_KEEP; end");
  Commit();
  TQuickfindForm f;
  f.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
  // The beginning alone is enough, since answers are matched by how the text starts.
  Dialogs->Answers = {{"WARNING!", platform::mrYes}};
  f.DeleteJob();
  EXPECT_TRUE(Dialogs->Seen.last().startsWith("The frame construction was not deleted: ")) << Dialogs->Seen.join("\n").toStdString();
  Commit();
  EXPECT_EQ(Count("select count(*) from FDETAIL where ORDERNUMID = 12"), 1);
  EXPECT_EQ(Count("select count(*) from FMOUNT where ORDERNUMID = 12"), 1);
  EXPECT_EQ(Count("select count(*) from FPRICELIST where ORDERNUMID = 12"), 1);
  // Neither count can be negative, so a sum of zero means that both tables are empty: the tracking
  // rows must be undone together with the deletes.
  EXPECT_EQ(Count("select count(*) from TRACKFDETAIL") + Count("select count(*) from TRACKFMOUNT"), 0);
  f.close();
}

TEST_F(FramingFindersTest, OpenedForALookUpOpenClosesAndChangesNothing) {
  auto job = Job();
  // Built without a job screen, the finder has nowhere to load a job. Open then just closes it,
  // even with an existing number typed, and the separate job screen keeps FC_NO 0.
  TQuickfindForm lookUp;
  lookUp.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&lookUp));
  EXPECT_FALSE(lookUp.Open_flag);
  lookUp.OrderEdit->setText("12");
  lookUp.Open();
  EXPECT_FALSE(lookUp.isVisible());
  EXPECT_EQ(job->FC_NO, 0);

  // Given a job screen, the same Open loads the found job into it.
  TQuickfindForm finder(nullptr, job.get());
  finder.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&finder));
  const struct {
    const char* typed;
    const char* message;
  } refused[] = {{"12a", "Only enter integer values for order number!"}, {"99", "FC No was not found!"}};
  // "12a" must be refused although job 12 exists, so the leading digits alone do not count. After
  // either refusal the finder stays open for another try, as the good number below shows.
  for (const auto& r : refused) {
    Dialogs->Seen.clear();
    finder.OrderEdit->setText(r.typed);
    finder.Open();
    EXPECT_EQ(Dialogs->Seen, QStringList{r.message});
    EXPECT_TRUE(finder.isVisible());
  }
  finder.OrderEdit->setText("13");
  finder.Open();
  EXPECT_FALSE(finder.isVisible());
  EXPECT_EQ(job->FC_NO, 13);
  EXPECT_EQ(job->Desc_Memo->toPlainText(), "A sunset");
}

TEST_F(FramingFindersTest, DeletingANoteTakesItsLines) {
  // The note is dated 20 January, inside the month of the fixed clock, so that the finder lists it
  // on opening.
  Exec("insert into FGRNOTE (GRNOTEID, USERID, CLIENTID, RECEIVED, SENDTO, FDATE) values (7, 10, 1, 'SHOP', 'WORKSHOP', ?)",
       {QDateTime(QDate(2026, 1, 20), QTime(9, 0))});
  Exec("insert into FGRNDESC (GRNDESC, GRNOTEID, DESCRIPTION, AMOUNT) values (-1, 7, 'OIL PAINTING', 100)");
  // A line with amount 0 must be deleted like the other.
  Exec("insert into FGRNDESC (GRNDESC, GRNOTEID, DESCRIPTION, AMOUNT) values (-1, 7, 'PRINT', 0)");
  Commit();
  TGRNFindForm f;
  f.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
  ASSERT_EQ(Listed(f.Notes, "GRNOTEID"), QList<int>{7});
  Dialogs->Answers = {{"Delete GR No 7?", platform::mrYes}};
  f.DeleteNote();
  Commit();
  EXPECT_EQ(Count("select count(*) from FGRNOTE"), 0);
  EXPECT_EQ(Count("select count(*) from FGRNDESC"), 0) << "the note's lines go with it";
  EXPECT_TRUE(f.Notes.IsEmpty());
}

TEST_F(FramingFindersTest, CompaniesAndPersonsAreRankedApart) {
  TClientDataSet companies, persons;
  framing::LoadCompanyTotals(Sql(), companies);
  framing::LoadClientTotals(Sql(), persons);
  QStringList c, p;
  for (int b = 0; b < companies.RecordCount(); ++b)
    c << companies.Value(b, companies.FieldIndex("COMPANY")).toString() + " " +
             platform::Currency::FromVariant(companies.Value(b, companies.FieldIndex("TOTAL"))).Format(2);
  for (int b = 0; b < persons.RecordCount(); ++b)
    p << persons.Value(b, persons.FieldIndex("LASTNAME")).toString() + " " +
             platform::Currency::FromVariant(persons.Value(b, persons.FieldIndex("TOTAL"))).Format(2);
  // GALLERY has 10 + 180 from jobs 11 and 12, and GLASS CO 50 + 40 from jobs 14 and 15. December
  // and February count too, so the ranking is not held to the current month.
  EXPECT_EQ(c, (QStringList{"GALLERY 190.00", "GLASS CO 90.00"})) << "no company, not listed";
  // The client of GALLERY is ranked here as well, under the last name Art with the same 190.00. Bo
  // has no last name and is left out; Dee has job 13.
  EXPECT_EQ(p, (QStringList{"Art 190.00", "Dee 95.00"})) << "no last name, not listed";
  const QString printed = framing::TopClientsReport(persons, true, QDateTime(QDate(2026, 1, 31), QTime(10, 0))).Text();
  for (const char* expected : {"Top clients", "Client name", "Ann", "Art", "190.00", "Dee", "95.00"})
    EXPECT_TRUE(printed.contains(expected)) << expected << "\n" << printed.toStdString();
}

TEST_F(FramingFindersTest, Screenshots) {
  TQuickfindForm f;
  f.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
  f.resize(1024, 768);
  // Lets the event loop run briefly so that the layout follows the new size before the picture is
  // taken.
  QTest::qWait(20);
  EXPECT_FALSE(testsupport::Screenshot(f, "framing-job-finder").isEmpty());
  f.close();
  TTopFramingForm top;
  top.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&top));
  top.resize(1024, 768);
  QTest::qWait(20);
  EXPECT_FALSE(testsupport::Screenshot(top, "framing-top-clients").isEmpty());
}

}  // namespace
