// The cloud uploads against the fake sync interface on 127.0.0.1 over HTTPS: each kind since its mark and
// for a period, the items-sold layout line for line, a line lost before or after the cloud took a package,
// a till stopped after its job row, the start-up clean-up, the date sync and the terminal totals.
#include <algorithm>
#include "pos/core/StartUpUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/settings/SelectDateU.h"
#include "pos/sync/QueryProcessThread.h"
#include "pos/sync/tests/UploadFixture.h"

namespace {

using namespace uploadtest;

// An hour ago, but never before today's midnight: the uploads of "today" take it at any time of day.
const QDateTime kHourAgo = std::max(QDateTime::currentDateTime().addSecs(-3600),
                                    QDateTime(QDate::currentDate(), QTime(0, 0)));

// Insert is bound to a key and a moment, but two of the kinds need the key twice, once for the id
// and once inside the GUID. KeyAt gives the values that fit the statement and KeyCell the text
// expected back, so a new kind may need a branch in both.
struct RKindCase {
  TUploadKind Kind;
  const char* Name;
  const char* Insert;  // a row with key ?, changed at ?
};
// Tests below pick entries by position: 0 voids, 1 cash-offs, 2 pay-outs, 3 clients. Voids must
// stay first for another reason too: the first test reads its package as the first accepted job
// and looks for the comma in 'wrong, item'.
const RKindCase kKinds[] = {
    {TUploadKind::VoidsAndCorrections, "voids and corrections",
     "insert into VOIDTABLE (VOIDID, OPENTABLEID, PRODUCTNAME, QUANTITY, WHY, LASTUPDATED) values (?, 1, 'Tea', 1, "
     "'wrong, item', ?)"},
    {TUploadKind::CashoffTotals, "cashoff totals",
     "insert into CASHUPTOTALS (CUT_ID, CUT_GUID, CUT_AMOUNT, CUT_LASTUPDATED) values (?, 'C-1', 12.5, ?)"},
    {TUploadKind::PayoutList, "payout list",
     "insert into TRANSACT (TRANSACTID, AMOUNT, DESCRIPTION, TENDERPAYMENT, TDATESTAMP) values (?, 40, 'Milk', true, ?)"},
    {TUploadKind::Clients, "clients",
     "insert into CLIENTDETAILS (CLIENTID, FIRSTNAME, LASTNAME, GUID, LASTUPDATED) values (?, 'Ann', 'Lee', 'CL-' || ?, "
     "?)"},
    {TUploadKind::ItemsSold, "items sold",
     "insert into OPENTABLETEMP (OPENTABLEID, GUID, TOTAL, TABLEVAT, COMMENT, LOCATION, INVDATESTAMP, LASTUPDATE) "
     "values (?, 'S-' || ?, 10, 1.3, 'closed', 'Main', current_timestamp, ?)"},
};

QVariantList KeyAt(const RKindCase& c, int key, const QDateTime& at) {
  // The values follow the question marks in the statement. Key 901 of a sale binds 901, 901 and
  // the moment, which stores id 901 with GUID S-901; a pay-out binds just 901 and the moment.
  if (c.Kind == TUploadKind::ItemsSold || c.Kind == TUploadKind::Clients) return {key, key, at};
  return {key, at};
}
// The first cell of the kind's line for the key: a sale's and a client's GUID, else the key.
QString KeyCell(const RKindCase& c, int key) {
  if (c.Kind == TUploadKind::ItemsSold) return QString("S-%1").arg(key);
  if (c.Kind == TUploadKind::Clients) return QString("CL-%1").arg(key);
  return QString::number(key);
}

// Adds nothing to the shared fixture but a name of its own, under which these tests are grouped
// and can be filtered.
class CloudUploadTest : public UploadTest {};

// The kinds share one database and one fake cloud, so jobs and log rows of earlier kinds remain
// and each check filters by name.
TEST_F(CloudUploadTest, EachKindGoesOnceSinceItsMarkAndThenOnlyWhatChangedAfter) {
  for (const RKindCase& c : kKinds) {
    SCOPED_TRACE(c.Name);
    // One row in the first upload's reach, one before it (a first upload takes ten days).
    Sql({c.Insert, c.Insert}, {KeyAt(c, 901, kHourAgo), KeyAt(c, 902, QDateTime::currentDateTime().addDays(-11))});
    SendSinceMark(c.Kind);
    EXPECT_EQ(AcceptedKeys(c.Name), QStringList{KeyCell(c, 901)});
    // Nothing new: nothing is sent.
    SendSinceMark(c.Kind);
    // The list still holds the one key, so the row from eleven days ago has not slipped in with
    // the second run either.
    EXPECT_EQ(AcceptedKeys(c.Name), QStringList{KeyCell(c, 901)});
    // A row changed since the mark goes in the next job, alone.
    Sql({c.Insert}, {KeyAt(c, 903, QDateTime::currentDateTime().addSecs(-1))});
    QTest::qWait(1200);  // past the margin the mark keeps behind the server's clock
    SendSinceMark(c.Kind);
    EXPECT_EQ(AcceptedKeys(c.Name), QStringList({KeyCell(c, 901), KeyCell(c, 903)}));
    // With true, the log also returns the row that sets a first mark, which the plain call leaves
    // out. Three entries for three runs means the run that found nothing added none: one for the
    // first mark, one each for the jobs with 901 and 903.
    const auto rows = Log(true);
    QStringList statuses;
    for (const auto& r : rows)
      if (r.Name == cloudsync::JobName(c.Kind, false)) statuses << r.Status;
    // The first mark, ten days back, and the two jobs.
    EXPECT_EQ(statuses, QStringList({"SUCCESS", "SUCCESS", "SUCCESS"}));
    for (const auto& job : Sync->AcceptedJobs()) {
      if (job.DataSetType != c.Name) continue;
      EXPECT_EQ(job.Sent, 1) << job.Guid.toStdString();
      // The file name ends in an underscore and the kind as the cloud knows it, spaces included,
      // such as "_cashoff totals.zip".
      EXPECT_TRUE(job.FileName.endsWith("_" + QString(c.Name) + ".zip")) << job.FileName.toStdString();
      EXPECT_FALSE(QFile::exists(Home.Path("temp/" + job.FileName))) << "a confirmed package is removed";
    }
  }
  // The upload's header line names the columns; cells keep their commas out.
  const auto jobs = Sync->AcceptedJobs();
  // The first job is that of the voids, because they lead the table of kinds.
  const QStringList voids = Lines(jobs[0].Package);
  EXPECT_TRUE(voids[0].startsWith("VOIDID,")) << voids[0].toStdString();
  // A comma inside a cell is written as a full stop, so 'wrong, item' arrives as "wrong. item" and
  // the line can be split at its commas.
  EXPECT_TRUE(voids[1].contains("wrong. item")) << voids[1].toStdString();
}

TEST_F(CloudUploadTest, ItemsSoldAreWrittenLineByLineOverBothSaleSets) {
  // This fixed moment is the invoice date printed in the lines. What brings the sales into the
  // upload is LASTUPDATE, set to an hour ago.
  const QString stamp = "2026-03-05 14:07:09";
  // Statements and value lists are matched by position, twelve of each, with an empty list where a
  // statement has no question mark. A statement added in the middle needs its list at the same
  // place, or the dates end up in the wrong insert.
  Sql({"insert into PRODUCT (PRODUCTID, PRODUCTNAME, RETAILPRICE) values (7001, 'Tea', 57.5)",
       "insert into BARCODE (BARCODEID, BARCODE, PRODUCTID, \"TYPE\") values (-1, '600123', 7001, 'Bar C')",
       "insert into BARCODE (BARCODEID, BARCODE, PRODUCTID, \"TYPE\") values (-1, 'TEA-1', 7001, 'Stock C')",
       // A current sale of two lines, one of them credited, paid in cash and by card.
       "insert into OPENTABLETEMP (OPENTABLEID, GUID, INVREF, SALEISACREDIT, TOTAL, TABLEVAT, DISCOUNTED, COMMENT, "
       "LOCATION, INVDATESTAMP, LASTUPDATE) values (11, 'G-11', 5, false, 115, 15, 0, 'closed', 'Main', ?, ?)",
       "insert into PRODUCTSSOLDTEMP (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, CATEGORIE, UNIT, DISC, PROD_GUID) values "
       "(101, 7001, 'Tea, green', 'DRINKS', 'box', 0, 'P-7')",
       "insert into SOLDLINKSTEMP (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, TOTAL, EXCL, COST, COMMENT) values "
       "(201, 11, 101, 2, 115, 100, 60, 'closed')",
       "insert into PRODUCTSSOLDTEMP (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME) values (102, 7002, 'Mug')",
       "insert into SOLDLINKSTEMP (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, TOTAL, EXCL, COST, COMMENT) values "
       "(202, 11, 102, 1, 11.5, 10, 4, 'credit')",
       "insert into PAYMENTTEMP (PAYMENTID, OPENTABLEID, WAYOFPAYMENT, TOTAL, REFERENCE) values (-1, 11, 'Cash', 100, 'R1')",
       "insert into PAYMENTTEMP (PAYMENTID, OPENTABLEID, WAYOFPAYMENT, TOTAL, REFERENCE) values (-2, 11, 'Credit Card', "
       "15, 'C;9')",
       // A closed-period sale without lines and without a location: it is uploaded.
       "insert into OPENTABEL (OPENTABLEID, GUID, TOTAL, TABLEVAT, COMMENT, INVDATESTAMP, LASTUPDATE) values "
       "(12, 'G-12', 50, 6.52, 'closed', ?, ?)",
       // The cloud's own sale is never sent back.
       "insert into OPENTABLETEMP (OPENTABLEID, GUID, TOTAL, COMMENT, LOCATION, INVDATESTAMP, LASTUPDATE) values "
       "(13, 'G-13', 9, 'closed', 'VOSK', ?, ?)"},
      {{},
       {},
       {},
       {stamp, kHourAgo},
       {},
       {},
       {},
       {},
       {},
       {},
       {stamp, kHourAgo},
       {stamp, kHourAgo}});
  SendSinceMark(TUploadKind::ItemsSold);
  const auto jobs = Sync->AcceptedJobs();
  // Sales from both sets travel in a single package.
  ASSERT_EQ(jobs.size(), 1);
  EXPECT_EQ(jobs[0].DataSetType, "items sold");
  // Seventeen commas stand between 18 empty cells, the nine ways of payment with a reference each;
  // eight commas stand between the nine empty payment ids.
  const QString empty18 = QString(",").repeated(17), empty9 = QString(",").repeated(8);
  // G-12 comes first and, having no items, still gets one line with the product NA. G-11 has a
  // line per item, each repeating the sale's total and payments. For the tea, VAT is 115 - 100 =
  // 15 and the item code is the stock code TEA-1, not the barcode. The credited mug turns its
  // quantity of 1 into -1 but keeps its amounts positive, with VAT 11.5 - 10 = 1.5. The semicolon
  // in C;9 becomes a space. G-13 has no line.
  const QStringList expected{
      "UNIQUE_IDENTIFIER,INVNUMBER,INVREF,SALEISACREDIT,TOTAL,VAT,INVDISCOUNT,quantity,ItemCode,PRODUCTNAME,CATEGORY,"
      "VATINC,CostPrice,RETAILPRICE,RetailTotal,RRP,Unit,PRODDISCOUNT,INVDATE,TRANSTATUS,CELL,EMAIL,CLIENT_ID,FROM_WH,"
      "TO_WH,cash,cash_ref,CreditCard,CreditCard_ref,Cheque,Cheque_ref,Voucher,Voucher_ref,Account,Account_ref,"
      "BankTransfer,BankTransfer_ref,SnapScan,SnapScan_ref,Zapper,Zapper_ref,RoomCharge,RoomCharge_ref,cash_PayID,"
      "CreditCard_PayID,Cheque_PayID,Voucher_PayID,Account_PayID,BankTransfer_PayID,SnapScan_PayID,Zapper_PayID,"
      "RoomCharge_PayID,Prod_GUID",
      "G-12,12,0,False,50,6.52,0,0,,NA,MAIN,0,0,0,0,0,unit,0,05/03/2026-14-07-09,closed,,,,WH-1,," + empty18 + "," +
          empty9 + ",",
      "G-11,11,5,False,115,15,0,2,TEA-1,Tea. green,DRINKS,15,60,100,115,57.5,box,0,05/03/2026-14-07-09,closed,,,,WH-1,,"
      "100,R1,15,C 9" + QString(",").repeated(14) + "," + empty9 + ",P-7",
      "G-11,11,5,False,115,15,0,-1,,Mug,MAIN,1.5,4,10,11.5,0,unit,0,05/03/2026-14-07-09,credit,,,,WH-1,,"
      "100,R1,15,C 9" + QString(",").repeated(14) + "," + empty9 + ","};
  const QStringList lines = Lines(jobs[0].Package);
  // Stops here when the number differs, because the loop reads both lists by the same index.
  ASSERT_EQ(lines.size(), expected.size()) << lines.join("\n").toStdString();
  for (int i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(lines[i], expected[i]) << "line " << i;
    // 53 columns make 52 commas. One more or less would shift every cell after it into the wrong
    // column.
    EXPECT_EQ(lines[i].count(','), 52) << "line " << i;
  }
}

TEST_F(CloudUploadTest, APeriodUploadIsAJobOfItsOwnAndLeavesTheMark) {
  const RKindCase& c = kKinds[1];  // cash-offs
  Sql({c.Insert}, {KeyAt(c, 901, kHourAgo)});
  SendSinceMark(c.Kind);
  ASSERT_EQ(Log().size(), 1);
  // Kept to show further down that the period upload has not moved it.
  const QDateTime mark = Log()[0].Mark;
  // A row of a week ago, before the mark, goes with the period that holds it, and only that one.
  const QDateTime weekAgo = QDateTime::currentDateTime().addDays(-7);
  // Both rows are dated before the mark, so an upload since the mark would not find them. 904 lies
  // on the day asked for; 905 is two days older and must stay behind.
  Sql({c.Insert, c.Insert}, {KeyAt(c, 904, weekAgo), KeyAt(c, 905, weekAgo.addDays(-2))});
  Form->Send_CashOff_Since_LastSync(weekAgo, weekAgo, false, false, false, true);
  ASSERT_TRUE(WaitUploads());
  // 901 came with the first job and 904 with the period job, so the period neither repeats 901 nor
  // takes in 905.
  EXPECT_EQ(AcceptedKeys(c.Name), QStringList({"901", "904"}));
  const auto rows = Log();
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[1].Name, "UPLOAD : CASHOFF TOTALS PERIOD");
  EXPECT_EQ(rows[1].Status, "SUCCESS");
  // The period job is newer and successful, yet the mark is still that of the first job. If it
  // moved, changes the period did not cover could be passed over.
  EXPECT_EQ(*cloudsync::LastMark(Db->QueltoDBConnection.Db(), c.Kind), mark);
  // The next upload since the mark sends nothing again.
  SendSinceMark(c.Kind);
  // Two jobs as before: 904 is not sent again, and neither is 901.
  EXPECT_EQ(Sync->AcceptedJobs().size(), 2);
}

TEST_F(CloudUploadTest, ALineLostBeforeTheCloudTookThePackageSendsTheSameJobAgain) {
  const RKindCase& c = kKinds[0];
  Sql({c.Insert}, {KeyAt(c, 901, kHourAgo)});
  // The first number drops lines before the cloud has taken the package, the second drops them
  // after. Here the package never arrives.
  Sync->DropUploads(1, 0);
  SendSinceMark(c.Kind);
  auto rows = Log();
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].Status, "PENDING");
  EXPECT_TRUE(QFile::exists(rows[0].File)) << "the package waits for the next run";
  EXPECT_TRUE(Sync->AcceptedJobs().isEmpty());
  // A row saved meanwhile is not slipped into the job already made: it follows in a job of its own.
  Sql({c.Insert}, {KeyAt(c, 902, QDateTime::currentDateTime().addSecs(-1))});
  QTest::qWait(1200);
  SendSinceMark(c.Kind);
  const auto jobs = Sync->AcceptedJobs();
  ASSERT_EQ(jobs.size(), 2);
  // The GUID is the one logged before the second run, so the cloud sees the same job and not a new
  // one with the same rows.
  EXPECT_EQ(jobs[0].Guid, rows[0].Guid) << "sent again under its GUID";
  EXPECT_EQ(Lines(jobs[0].Package).mid(1).join("|").section(',', 0, 0), "901");
  EXPECT_EQ(AcceptedKeys(c.Name), QStringList({"901", "902"}));
  rows = Log();
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[0].Status, "SUCCESS");
  EXPECT_EQ(rows[1].Status, "SUCCESS");
  // The mark goes forward with the second job, so the next run starts after both rows.
  EXPECT_GT(rows[1].Mark, rows[0].Mark);
}

TEST_F(CloudUploadTest, ATillStoppedAfterTheCloudTookThePackageConfirmsItWithoutSendingItAgain) {
  const RKindCase& c = kKinds[3];  // clients
  Sql({c.Insert}, {KeyAt(c, 901, kHourAgo)});
  // The cloud keeps the package but its answer is lost, so below the job counts as accepted there
  // and as pending here.
  Sync->DropUploads(0, 1);
  SendSinceMark(c.Kind);
  ASSERT_EQ(Log().size(), 1);
  EXPECT_EQ(Log()[0].Status, "PENDING");
  ASSERT_EQ(Sync->AcceptedJobs().size(), 1);
  // The till starts again: a new main form asks the cloud about the job first.
  Form.reset();
  Form = std::make_unique<cloudtest::TCloudMainForm>();
  // The global pointer still refers to the destroyed form until it is set here. The application
  // folder and the machine id file have to be given again as well, since they belong to the form.
  MainForm = Form.get();
  Form->theApplocation = Home.Folder();
  Form->MachineIdFile = Home.Path("no-machine-id");
  SendSinceMark(c.Kind);
  const auto jobs = Sync->AcceptedJobs();
  ASSERT_EQ(jobs.size(), 1);
  EXPECT_EQ(jobs[0].Sent, 1) << "not sent twice";
  EXPECT_EQ(Log()[0].Status, "SUCCESS");
  // One question in the whole test: the first run had no waiting job to ask about, and the second
  // had one.
  EXPECT_EQ(Sync->CallsOf(FakeSyncService::kCheckPath).size(), 1);
}

TEST_F(CloudUploadTest, AJobRowCommittedWithItsPackageIsSentByTheNextRun) {
  const RKindCase& c = kKinds[2];  // pay-outs
  Sql({c.Insert}, {KeyAt(c, 901, kHourAgo)});
  // The extraction alone, as a till switched off before it could send: the job row and its package stay.
  TQueryProcess_Thread::RSettings settings{DbPath, {}, {}, Home.Path("temp"), "WH-1", 1};
  // The callback sets this flag and the wait below watches it, so it is reset before the second
  // extraction; otherwise that wait would end at once.
  bool ended = false;
  QObject context;
  // Run directly, the extraction writes the job row and the package but sends nothing, since the
  // sending is done by the form.
  auto* worker = new TQueryProcess_Thread(settings, c.Kind, std::nullopt, false, false);
  QString guid;
  worker->Run(&context, [&](TQueryProcess_Thread* w) {
    ended = true;
    EXPECT_TRUE(w->fInfoWasFound) << w->fMessage.toStdString();
    // The GUID is copied out while the callback runs, so the test does not touch the worker after
    // it has finished.
    guid = w->fJob.Guid;
  });
  // The wait keeps the event loop turning while the extraction works, and gives up after 30
  // seconds.
  ASSERT_TRUE(QTest::qWaitFor([&] { return ended; }, 30000));
  ASSERT_EQ(Log().size(), 1);
  EXPECT_EQ(Log()[0].Status, "PENDING");
  EXPECT_TRUE(QFile::exists(Log()[0].File));
  // Another till's extraction meanwhile makes no job of the same rows.
  ended = false;
  // The second extraction has the same settings and would find the same row. The pending job makes
  // it stop with a message, which keeps the pay-out from being put into two jobs.
  auto* other = new TQueryProcess_Thread(settings, c.Kind, std::nullopt, false, false);
  other->Run(&context, [&](TQueryProcess_Thread* w) {
    ended = true;
    EXPECT_FALSE(w->fInfoWasFound);
    EXPECT_EQ(w->fMessage, "Another upload of payout list is under way");
  });
  ASSERT_TRUE(QTest::qWaitFor([&] { return ended; }, 30000));
  ASSERT_EQ(Log().size(), 1);
  SendSinceMark(c.Kind);
  const auto jobs = Sync->AcceptedJobs();
  ASSERT_EQ(jobs.size(), 1);
  // The form sends a job it did not make itself, under the GUID the extraction gave it.
  EXPECT_EQ(jobs[0].Guid, guid);
  EXPECT_EQ(Log().size(), 1) << "nothing was extracted twice";
  EXPECT_EQ(Log()[0].Status, "SUCCESS");
}

TEST_F(CloudUploadTest, AnUnreachableCloudKeepsTheJobAndSendsNothingNew) {
  const RKindCase& c = kKinds[0];
  Sql({c.Insert}, {KeyAt(c, 901, kHourAgo)});
  // Leaves a pending job behind, which is what the next run has to ask about.
  Sync->DropUploads(1, 0);
  SendSinceMark(c.Kind);
  // The job check cannot reach the cloud either: the job stays as it is and no second one is made.
  PointSyncAt("https://127.0.0.1:1");
  SendSinceMark(c.Kind);
  // While the state of the old job is unknown, nothing new is extracted. A second job could carry
  // a row that the cloud already has.
  ASSERT_EQ(Log().size(), 1);
  EXPECT_EQ(Log()[0].Status, "PENDING");
  // Once the cloud can be reached again, the same job completes, and 901 arrives once.
  PointSyncAt(Sync->BaseUrl());
  SendSinceMark(c.Kind);
  EXPECT_EQ(AcceptedKeys(c.Name), QStringList{"901"});
  EXPECT_EQ(Log()[0].Status, "SUCCESS");
}

// The clean-up has to keep what later runs rely on: the newest successful job of a kind, which is
// its mark, and pending jobs whose package still exists. Age alone must not remove either.
TEST_F(CloudUploadTest, TheStartUpCleanUpKeepsEveryMarkAndEveryJobThatCanStillBeSent) {
  const QDateTime old = QDateTime::currentDateTime().addDays(-20), recent = QDateTime::currentDateTime().addDays(-3);
  // Not a real zip; the clean-up only needs to find a file under that name. Two of the pending
  // jobs below point to it.
  Home.WriteFile("temp/waiting.zip", "PK");
  const QString waiting = Home.Path("temp/waiting.zip");
  const QString insert = "insert into VOSK_SYNC_LOG (VSL_ID, VSL_JOB_NAME, VSL_GUID, VSL_TRANSACTION_DATE, VSL_STATUS, "
                         "VSL_FILENAME) values (?, ?, ?, ?, ?, ?)";
  Sql({insert, insert, insert, insert, insert, insert},
      {{1, "UPLOAD : ITEMS SOLD", "A", old.addDays(-1), "SUCCESS", ""},
       {2, "UPLOAD : ITEMS SOLD", "B", old, "SUCCESS", ""},  // the kind's mark
       {3, "UPLOAD : VOIDS AND CORRECTIONS", "C", old, "PENDING", waiting},
       {4, "UPLOAD : VOIDS AND CORRECTIONS", "D", old, "PENDING", Home.Path("temp/gone.zip")},
       {5, "UPLOAD : CLIENTS", "E", recent, "PENDING", waiting},
       {6, "UPLOAD : DATABASE", "F", recent, "PROCESSING", ""}});
  RunWriteUnit([](const QSqlDatabase& db) { cloudsync::SyncLogHousekeeping(db, QDate::currentDate()); });
  // A goes because B is a newer success of the same kind, and D because its package is gone. C
  // stays although it is 20 days old, and so does E. F was being processed and has no package, so
  // it ends as cancelled instead of being removed.
  QStringList left;
  for (const auto& r : Log()) left << r.Guid + ":" + r.Status;
  EXPECT_EQ(left, QStringList({"B:SUCCESS", "C:PENDING", "E:PENDING", "F:CANCELLED"}));
}

TEST_F(CloudUploadTest, TheDateSyncSendsTheCashOffsFromTheDayBeforeAndTheTotalsAfterTenSeconds) {
  const RKindCase& cash = kKinds[1];
  const QDateTime start = QDateTime::currentDateTime();
  // Rows for yesterday, the day before that and today. With today as the date asked for, the reach
  // begins one day earlier, so 901 and 903 go and 902 stays.
  Sql({cash.Insert, cash.Insert, cash.Insert},
      {KeyAt(cash, 901, start.addDays(-1)), KeyAt(cash, 902, start.addDays(-2)), KeyAt(cash, 903, kHourAgo)});
  Form->SyncADate(start, start);
  ASSERT_TRUE(WaitUploads());
  QStringList keys = AcceptedKeys(cash.Name);
  // Sorted, so the test does not depend on the order in which the rows were sent.
  keys.sort();
  EXPECT_EQ(keys, QStringList({"901", "903"}));
  // Only the timer is checked here; the totals it leads to are tested by calling its handler
  // directly in the next test.
  EXPECT_TRUE(Form->DoSummaryCheck->isActive());
  EXPECT_EQ(Form->DoSummaryCheck->interval(), 10000);
}

TEST_F(CloudUploadTest, TheTerminalTotalsCountACreditNoteAgainstTheSales) {
  // Gives the fake peer an answer for the totals call, which goes to it and not to the sync
  // interface.
  Peer->Reply("TerminalTotals_V2", {"received"});
  const QString today = QDate::currentDate().toString(Qt::ISODate);
  // Both sale tables are emptied first so the sums come from these two rows alone, one in each
  // table. The first two value lists are empty for the two deletes.
  Sql({"delete from OPENTABEL", "delete from OPENTABLETEMP",
       "insert into OPENTABLETEMP (OPENTABLEID, INVDATESTAMP, COMMENT, TOTAL, TABLEVAT) values (1, ?, 'closed', 300, "
       "39.13)",
       "insert into OPENTABEL (OPENTABLEID, INVDATESTAMP, COMMENT, TOTAL, TABLEVAT) values (2, ?, 'credit', 100, 13.04)"},
      {{}, {}, {today + " 10:00:00"}, {today + " 11:00:00"}});
  // Started by hand, so that the check after the handler shows it has stopped the timer.
  Form->DoSummaryCheck->start();
  Form->DoSummaryCheckTimer();
  EXPECT_FALSE(Form->DoSummaryCheck->isActive());
  ASSERT_TRUE(QTest::qWaitFor([this] { return Peer->CallsOf("TerminalTotals_V2").size() == 4; }, 30000));
  // Stays empty if no call carries the sales, and the two checks below then fail instead of
  // reading a call that is not there.
  QString sales;
  for (const auto& call : Peer->CallsOf("TerminalTotals_V2"))
    if (call.Sent.at(0).toString().contains("\"Sales\"")) sales = call.Sent.at(0).toString();
  // The credit note is stored as a positive amount and must be subtracted: 300 - 100 = 200.00, and
  // for the VAT 39.13 - 13.04 = 26.09. Adding it would give 400.00.
  EXPECT_TRUE(sales.contains("200.00")) << sales.toStdString();
  EXPECT_TRUE(sales.contains("26.09")) << sales.toStdString();
}

TEST_F(CloudUploadTest, TheInvoicePagesVoskSyncSendsEachKindForThePeriodOrNothingWhenCancelled) {
  const QDateTime weekAgo = QDateTime::currentDateTime().addDays(-7);
  // One row of every kind on the same day, so a kind that is left out shows up as missing from the
  // list at the end.
  for (const RKindCase& c : kKinds) Sql({c.Insert}, {KeyAt(c, 901, weekAgo)});
  TChoiceForm choice;
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectModal("TSelectDateForm", [](platform::Form&) { return platform::mrCancel; });
    choice.btnCashupSynClick();
  }
  ASSERT_TRUE(WaitUploads());
  // Cancelling the date choice must stop all five kinds, including the clients, which do not
  // depend on the period.
  EXPECT_TRUE(Sync->AcceptedJobs().isEmpty());
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectModal("TSelectDateForm", [&](platform::Form& f) {
      // The cast holds because the expected dialog is named TSelectDateForm, and it gives access
      // to the two dates.
      auto& picker = static_cast<TSelectDateForm&>(f);
      // From the first to the last second of the day, so the row is inside whatever the time at
      // which the test runs.
      picker.StartDate = QDateTime(weekAgo.date(), QTime(0, 0));
      picker.EndDate = QDateTime(weekAgo.date(), QTime(23, 59, 59));
      return platform::mrOk;
    });
    choice.btnCashupSynClick();
  }
  ASSERT_TRUE(WaitUploads());
  QStringList kinds;
  for (const auto& job : Sync->AcceptedJobs()) kinds << job.DataSetType;
  // Sorted because the uploads run beside each other and may arrive in any order. Five names for
  // five kinds also show that none was sent twice.
  kinds.sort();
  // The clients go since their mark (their first upload reaches a week back).
  EXPECT_EQ(kinds, QStringList({"cashoff totals", "clients", "items sold", "payout list", "voids and corrections"}));
  for (const auto& r : Log())
    EXPECT_TRUE(r.Name.endsWith(" PERIOD") || r.Name == "UPLOAD : CLIENTS") << r.Name.toStdString();
}

}  // namespace

namespace {

TEST_F(CloudUploadTest, ABuiltLedgerGoesUpAsItsPeriodWithoutMovingAMark) {
  // Two equal sales a month apart. They differ in id and date, so only the id in the postings can
  // tell whether the April sale was wrongly included.
  Sql({"insert into OPENTABEL (OPENTABLEID, OPENTABLEDATE, INVDATESTAMP, COMMENT, TOTAL, TABLEVAT) values "
       "(1, '2026-03-02', '2026-03-02 12:00', 'closed', 115, 15)",
       "insert into PAYMENT (PAYMENTID, OPENTABLEID, WAYOFPAYMENT, TOTAL) values (-1, 1, 'Cash', 115)",
       "insert into OPENTABEL (OPENTABLEID, OPENTABLEDATE, INVDATESTAMP, COMMENT, TOTAL, TABLEVAT) values "
       "(2, '2026-04-02', '2026-04-02 12:00', 'closed', 115, 15)",
       "insert into PAYMENT (PAYMENTID, OPENTABLEID, WAYOFPAYMENT, TOTAL) values (-1, 2, 'Cash', 115)"});
  Form->Build_Ledger(QDateTime(QDate(2026, 3, 1), QTime(0, 0)), QDateTime(QDate(2026, 3, 31), QTime(0, 0)), false,
                     false, true);
  // The ledger is built first and uploaded afterwards, so the test waits for the build to end and
  // then for the upload.
  ASSERT_TRUE(QTest::qWaitFor([this] { return !Form->f_Build_GL_SyncThread_Running; }, 60000));
  ASSERT_TRUE(WaitUploads());
  const auto jobs = Sync->AcceptedJobs();
  ASSERT_EQ(jobs.size(), 1);
  EXPECT_EQ(jobs[0].DataSetType, "general ledger");
  const QStringList lines = Lines(jobs[0].Package);
  ASSERT_EQ(lines.size(), 4);  // the header and the March sale's three postings
  EXPECT_TRUE(lines[0].startsWith("GL_ID,")) << lines[0].toStdString();
  // Every posting names its source sale. A posting of the April sale would read OPENTABEL:2 and
  // fail here.
  for (int i = 1; i < lines.size(); ++i) EXPECT_TRUE(lines[i].contains("OPENTABEL:1")) << lines[i].toStdString();
  const auto rows = Log(true);
  // Asks for the first-mark rows too, so a single row proves that the ledger upload has not
  // written a mark along the way.
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].Name, "UPLOAD : GENERAL LEDGER PERIOD");
  EXPECT_EQ(rows[0].Status, "SUCCESS");
}

}  // namespace
