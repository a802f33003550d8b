// The cloud uploads through the first sync interface (the cloud's server methods on 127.0.0.1 over TLS):
// a package goes up once under its job's GUID and is confirmed by the cloud's answer, a lost line or a
// refusal keeps the job for the job check, and the job check either confirms it or has it sent again
// under the same GUID. And the clients' package in the layout the cloud's client download reads.
#include <algorithm>
#include "shared/ServerMethodChannel.h"
#include "pos/sync/tests/UploadFixture.h"

namespace {

using namespace uploadtest;

// An hour ago, but never before today's midnight: the uploads of "today" take it at any time of day.
const QDateTime kHourAgo = std::max(QDateTime::currentDateTime().addSecs(-3600),
                                    QDateTime(QDate::currentDate(), QTime(0, 0)));
const char* const kPayout =
    "insert into TRANSACT (TRANSACTID, AMOUNT, DESCRIPTION, TENDERPAYMENT, TDATESTAMP) values (?, 40, 'Milk', true, ?)";

class CloudUploadV1Test : public UploadTest {
protected:
  void SetUp() override {
    UploadTest::SetUp();
    platform::Registry().WriteString("General", "Vosk_Sync_Version_2", "V1");
  }
  QList<testsupport::FakeServerMethodPeer::Call> Uploads() const { return Peer->CallsOf("SyncWithWarehouse_V2"); }
  // The data lines' first cells of an upload as the cloud got it.
  static QStringList Keys(const testsupport::FakeServerMethodPeer::Call& upload) {
    const std::optional<QByteArray> package = ServerMethodWire::ToStream(upload.Sent.at(7));
    EXPECT_TRUE(package.has_value());
    QStringList keys;
    const QStringList lines = Lines(package.value_or(QByteArray()));
    for (int i = 1; i < lines.size(); ++i) keys << lines[i].section(',', 0, 0);
    return keys;
  }
  void SendPayouts() {
    Form->Send_PayoutList(true, {}, {}, false, false, false);
    ASSERT_TRUE(WaitUploads());
  }
};

TEST_F(CloudUploadV1Test, APackageTheCloudAnsweredIsConfirmedAndTheMarkMovesOn) {
  Peer->Reply("SyncWithWarehouse_V2", {"queued", "Job received"});
  Sql({kPayout}, {{901, kHourAgo}});
  SendPayouts();
  ASSERT_EQ(Uploads().size(), 1);
  const auto upload = Uploads()[0];
  const auto rows = Log();
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].Status, "SUCCESS");
  // Warehouse, data set, the package's file name and the job's GUID, then the package itself.
  EXPECT_EQ(upload.Sent.at(0).toString(), "WH-1");
  EXPECT_EQ(upload.Sent.at(3).toString(), "payout list");
  EXPECT_TRUE(upload.Sent.at(4).toString().endsWith("_payout list.zip")) << upload.Sent.at(4).toString().toStdString();
  EXPECT_EQ(upload.Sent.at(5).toString(), rows[0].Guid);
  EXPECT_EQ(Keys(upload), QStringList{"901"});
  EXPECT_FALSE(QFile::exists(rows[0].File)) << "a confirmed package is removed";
  // Nothing new since the mark: nothing goes up.
  SendPayouts();
  EXPECT_EQ(Uploads().size(), 1);
  EXPECT_TRUE(Peer->CallsOf("Check_SyncJob_Status").isEmpty());
}

struct RCheckCase {
  const char* name;
  testsupport::FakeServerMethodPeer::Script firstUpload;
  QJsonArray check;  // the job check's status, response and result
  bool sentAgain;
};

TEST_F(CloudUploadV1Test, AnUnconfirmedJobIsAskedAboutAndConfirmedOrSentAgainUnderItsGuid) {
  const RCheckCase cases[] = {
      {"lost line, the cloud has the job", {.Drop = true}, {"success", "1 line", ""}, false},
      {"lost line, the cloud lacks the job", {.Drop = true}, {"not found", "", ""}, true},
      {"refused with a code, the cloud lacks the job", {.Reply = QJsonArray{"", "-423;Server file name error"}},
       {"not found", "", ""}, true},
  };
  int key = 900;
  for (const RCheckCase& c : cases) {
    SCOPED_TRACE(c.name);
    NewPeer();
    Peer->SetScript("SyncWithWarehouse_V2", c.firstUpload);
    Sql({kPayout}, {{++key, QDateTime::currentDateTime()}});
    QTest::qWait(2500);  // past the margin the mark keeps behind the server's clock
    SendPayouts();
    auto rows = Log();
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_EQ(rows.last().Status, "PENDING");
    EXPECT_TRUE(QFile::exists(rows.last().File)) << "the package waits for the job check";
    const QString guid = rows.last().Guid;
    const int tried = int(Uploads().size());

    Peer->SetScript("SyncWithWarehouse_V2", {.Reply = QJsonArray{"queued", "Job received"}});
    Peer->Reply("Check_SyncJob_Status", c.check);
    SendPayouts();
    ASSERT_EQ(Peer->CallsOf("Check_SyncJob_Status").size(), 1);
    EXPECT_EQ(Peer->CallsOf("Check_SyncJob_Status")[0].Sent.at(1).toString(), guid);
    const auto uploads = Uploads();
    ASSERT_EQ(int(uploads.size()), tried + (c.sentAgain ? 1 : 0));
    for (const auto& u : uploads) EXPECT_EQ(u.Sent.at(5).toString(), guid) << "never a second job";
    if (c.sentAgain) {
      EXPECT_EQ(Keys(uploads.last()), QStringList{QString::number(key)});
    }
    rows = Log();
    EXPECT_EQ(rows.last().Guid, guid);
    EXPECT_EQ(rows.last().Status, "SUCCESS");
  }
}

TEST_F(CloudUploadV1Test, ClientsGoUpInTheLayoutTheClientDownloadReads) {
  platform::Registry().WriteString("General", "Vosk_Sync_Version_2", "V2");
  Sql({"insert into CLIENTDETAILS (CLIENTID, GUID, COMPANY, ACCNUMBER, COREGNO, VATREGNO, LIQUORLICENSE, FIRSTNAME, "
       "LASTNAME, INITIALS, TITLE, IDNUMBER, DATEOFBIRTH, EMPLOYER, PHYSICALADDRESS, BUILDING, CITYPH, STATE, "
       "POSTALCODEPH, POSTALADDRESS, POSTALCODEPA, CITYPA, COUNTRY, EMAIL, CELL, EMPLOYERTEL, FAX, TEL, CLIENTTYPE, "
       "POINTOFCONTACT, WH_GUID, LASTUPDATED) values (31, 'CL-31', 'Acme, Ltd', 'ACC-9', 'REG-1', 'VAT-1', 'LIQ-1', "
       "'Ann', 'Lee', 'A', 'Ms', '8001015009087', '1980-03-05', 'Mine Co', '1 Main Rd', 'Block B', 'Durban', 'KZN', "
       "'4001', 'PO Box 7', '4000', 'Berea', 'South Africa', 'ann@example.com', '0821112222', '0313334444', "
       "'0315556666', '0317778888', 'Retail', 'Bob', 'WH-GUID-1', ?)",
       "insert into CLIENTACCOUNTS (ACCOUNTID, CLIENTID, ACCOUNTTYPE, DAYACCOUNT, CREDITLIMIT, CHARGEVAT, STATUS) "
       "values (-1, 31, 'ACCOUNT', 30, 2500.5, true, 'Active')"},
      {{kHourAgo}});
  Form->Send_Clients_Since_LastSync(false);
  ASSERT_TRUE(WaitUploads());
  const auto jobs = Sync->AcceptedJobs();
  ASSERT_EQ(jobs.size(), 1);
  const QStringList lines = Lines(jobs[0].Package);
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(lines[0],
            "UNIQUE_IDENTIFIER,COMPANY_NAME,ACCNUMBER,COMPANY_REGISTRATION,VATREGNO,LIQUOR_LICENSE,FIRST_NAME,"
            "LAST_NAME,INITIALS,TITLE,IDNUMBER,DATEOFBIRTH,EMPLOYER,ADDRESS_STREET_PH,BUILDING_PH,CITY_PH,REGION_PH,"
            "POSTAL_CODE_PH,POSTAL_PO_BOX_PA,POSTAL_CODE_PA,CITY_PA,COUNTRY,EMAIL1,EMAIL2,EMAIL3,CELL_NUMBER,"
            "WORK_NUMBER,FAX_NUMBER,,ClientType,PointOfContact,WH_GUID,ACCOUNTTYPE,DAYACCOUNT,CREDITLIMIT,CHARGEVAT,"
            "STATUS");
  const QStringList cells = lines[1].split(',');
  ASSERT_EQ(cells.size(), 37) << lines[1].toStdString();
  const QStringList want = {"CL-31", "Acme. Ltd", "ACC-9", "REG-1", "VAT-1", "LIQ-1", "Ann", "Lee", "A", "Ms",
                            "8001015009087", "05-Mar-1980", "Mine Co", "1 Main Rd", "Block B", "Durban", "KZN",
                            "4001", "PO Box 7", "4000", "Berea", "South Africa", "ann@example.com", "", "",
                            "0821112222", "0313334444", "0315556666", "", "Retail", "Bob", "WH-GUID-1", "ACCOUNT",
                            "30"};
  EXPECT_EQ(cells.mid(0, want.size()), want);
  EXPECT_EQ(platform::Currency::FromString(cells[34]), platform::Currency::FromString(QStringLiteral("2500.5")));
  EXPECT_EQ(cells[35], "True");
  EXPECT_EQ(cells[36], "Active");
}

}  // namespace
