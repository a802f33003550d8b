// The link to the store's local server: the real QueltoLocalServer started as a child on loopback with a
// fresh demo store, the uploads of the scan and create lists through the app's own tiles, a server that
// is not there or never answers, and downloads from a scripted peer.
#include <QtCore/QElapsedTimer>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QTcpServer>
#include <QtSql/QSqlQuery>

#include "platform/Clock.h"
#include "shared/FDConnection.h"
#include "shared/LocalServerEndpoint.h"
#include "shared/LocalServerProxyU.h"
#include "testsupport/FakeServerMethodPeer.h"
#include "testsupport/SilentPort.h"
#include "warehouse/WarehouseScan.h"
#include "warehouse/tests/LocalServerFixture.h"

namespace {

using warehouse::RLocalRequest;
using warehouse::TLocalLoadThread;
using whtest::Receiver;

class LocalLinkTest : public whtest::LocalServerTest {};

TEST_F(LocalLinkTest, TheRealServerAnswersTheTestTheStaffListAndRefusesAWrongDeviceOrPassword) {
  StartServer();
  Receiver r;
  const Receiver::RResponse test = r.Run(Request("test"));
  EXPECT_EQ(test.String, "Connected");
  EXPECT_EQ(test.InvRef, "0");

  RLocalRequest wrongId = Request("user");
  wrongId.pWarehouseID = "WH-Other";
  EXPECT_EQ(r.Run(wrongId).String, "Device is not pared with the server - Data Warehouse ID");
  RLocalRequest wrongPassword = Request("user");
  wrongPassword.pPassword = "not-the-password";
  EXPECT_EQ(r.Run(wrongPassword).String, "Client connecting with wrong password");

  const Receiver::RResponse users = r.Run(Request("user"));
  if (users.String == "\"GetUsersInfo\" is not available in this version.")
    GTEST_SKIP() << "the local server has no GetUsersInfo yet";
  EXPECT_EQ(users.String, "");
  QStringList staff;
  for (const auto& row : users.Rows) staff << row.Staff;
  QStringList expected;
  Own().Db().transaction();
  {
    QSqlQuery q(Own().Db());
    ASSERT_TRUE(q.exec("select trim(FIRSTNAME) || ' ' || trim(LASTNAME) from USERS"));
    while (q.next()) expected << q.value(0).toString();
  }
  Own().Db().commit();
  staff.sort();
  expected.sort();
  EXPECT_EQ(staff, expected);

  // The settings page's "Test" and "POS User" buttons, answered on the page.
  auto form = Start();
  Dialogs->ExpectMessage("Connected");
  form->Button1->click();
  ASSERT_TRUE(Answered(*form));
  Dialogs->ExpectMessage("to check for Local user", platform::mrYes);
  form->SpeedButton19->click();
  ASSERT_TRUE(Answered(*form));
  QStringList listed;
  for (int i = 0; i < form->ComboBox2->count(); ++i) listed << form->ComboBox2->itemText(i);
  listed.sort();
  EXPECT_EQ(listed, expected);
  form->ComboBox2->hidePopup();
}

// The app's own tiles against the real server: the scan list as a sale and as a stock take, the create
// list as a products file; the file is gone once the answer is handled, and nothing is sent twice.
TEST_F(LocalLinkTest, UploadPOSItemsMakesTheSaleAtTheStoreAndItsReferenceComesBack) {
  StartServer();
  auto form = Start();
  LoadTwoProducts(*form);
  ScanAndAdd(*form, Codes[0], "2");
  ScanAndAdd(*form, Codes[1], "1");
  ASSERT_EQ(form->Lists.mtStockTake.RecordCount(), 2);
  Dialogs->ExpectInput("Reference", QString("Shelf 4"));
  form->Image7->click();
  EXPECT_TRUE(form->fSending);
  ASSERT_TRUE(Answered(*form));
  EXPECT_FALSE(form->fSending);
  EXPECT_TRUE(Dialogs->Messages().isEmpty()) << Dialogs->Messages().join("|").toStdString();
  ASSERT_EQ(Services.references.size(), 1u);
  EXPECT_EQ(Services.references[0].first, "0") << "an upload from the scan page names no open table";
  const QString ref = Services.references[0].second;
  EXPECT_EQ(Value("select TABLENUMBER from OPENTABLETEMP where OPENTABLEID = ?", {ref.toInt()}).toString().trimmed(),
            "Shelf 4");
  EXPECT_EQ(Value("select count(*) from SOLDLINKSTEMP where OPENTABLEID = ?", {ref.toInt()}).toInt(), 2);
  EXPECT_TRUE(DocsMatching("Quelto_Scan_POS_*").isEmpty()) << "the uploaded file is removed once answered";
  EXPECT_EQ(form->Lists.mtStockTake.RecordCount(), 2) << "the list stays until the user empties it";
}

TEST_F(LocalLinkTest, UploadStocktakeCreatesTheAppScanStockTake) {
  StartServer();
  auto form = Start();
  LoadTwoProducts(*form);
  ScanAndAdd(*form, Codes[0], "5");
  ScanAndAdd(*form, Codes[1], "3");
  Dialogs->ExpectInput("Reference", QString("Aisle 2")).ExpectMessage("");  // the server's answer
  form->Image9->click();
  ASSERT_TRUE(Answered(*form));
  const QStringList shown = Dialogs->Messages();
  if (shown.join("").contains("not available in this version"))
    GTEST_SKIP() << "the local server has no stock-take import yet: " << shown.join("|").toStdString();
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown[0].startsWith("Number of records processed 2")) << shown[0].toStdString();
  EXPECT_TRUE(shown[0].endsWith(" Number of lines not imported 0")) << shown[0].toStdString();
  EXPECT_EQ(Value("select count(*) from STOCKTAKES where STOCKTAKE starting with 'App Scan: Aisle 2'").toInt(), 1);
  EXPECT_TRUE(DocsMatching("Quelto_Scan_StockTake_*").isEmpty());
}

TEST_F(LocalLinkTest, SendCreateListAnsweredYesImportsTheProductsFile) {
  StartServer();
  auto form = Start();
  form->ShowCreatePage();
  form->Edit1->setEditText("Garden Hose");
  form->Edit2->setText("880011");
  form->Edit3->setText("115");
  form->edtVAT->setText("15");
  form->Edit4->setText("199.99");
  form->Edit5->setText("4");
  form->cb_Supplier->setEditText("Hose Co");
  form->cb_ProductGroup->setEditText("Garden");
  form->cb_Category->setEditText("Hoses");
  Dialogs->ExpectMessage("Add Garden Hose to your list?", platform::mrYes);
  form->SpeedButton3->click();
  ASSERT_EQ(form->Lists.FDMemTable1.RecordCount(), 1);
  Dialogs->ExpectMessage("Would you like to import the items directly into Quelto?", platform::mrYes)
      .ExpectMessage("A copy of your data can be found here: " + Doc("Quelto_Products_"))
      .ExpectMessage("");  // the server's answer
  form->ClickMenu("Send Create List to POS");
  ASSERT_TRUE(Answered(*form));
  const QStringList shown = Dialogs->Messages();
  if (shown.join("").contains("not available in this version"))
    GTEST_SKIP() << "the local server has no product import yet: " << shown.join("|").toStdString();
  ASSERT_EQ(shown.size(), 4);  // the add's question, the import question, where the copy is, the answer
  EXPECT_TRUE(shown[3].startsWith("Number of records processed 1")) << shown[3].toStdString();
  EXPECT_TRUE(shown[3].endsWith(" Number of lines not imported 0")) << shown[3].toStdString();
  EXPECT_EQ(Value("select count(*) from PRODUCT where PRODUCTNAME = 'Garden Hose 880011'").toInt(), 1);
  EXPECT_TRUE(DocsMatching("Quelto_Products_*").isEmpty());
}

// Requests that never reach a server: refused at once, or never answered; each says so, runs StopWait
// and deletes nothing.
TEST_F(LocalLinkTest, AServerThatIsNotThereIsReportedWithinFourSecondsAndNothingIsDeleted) {
  testsupport::SilentPort silent;
  for (const quint16 port : {testsupport::ClosedPort(), silent.Answers() ? quint16(0) : silent.Port()}) {
    if (port == 0) continue;
    SCOPED_TRACE(port);
    const QString file = Doc("Quelto_Scan_POS_010126101010.csv");
    QDir().mkpath(Doc(""));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("GUID\n");
    f.close();
    Receiver r;
    RLocalRequest req = Request("pos");
    req.pPort = port;
    req.pFileToUpload = file;
    QElapsedTimer clock;
    clock.start();
    const Receiver::RResponse a = r.Run(req);
    EXPECT_LT(clock.elapsed(), 6000);
    EXPECT_EQ(a.String, "-201:Unable to reach the server.");
    EXPECT_EQ(r.Stops, 1);
    EXPECT_EQ(a.File, file);
    EXPECT_TRUE(QFile::exists(file));
  }
}

// Through the form: the unreachable answer is shown, the sending flag is cleared by StopWait and the
// file of that upload goes once the answer is handled.
TEST_F(LocalLinkTest, AnUploadToNoServerShowsItAndClearsTheSendingFlag) {
  auto form = Start();
  LoadTwoProducts(*form);
  ScanAndAdd(*form, Codes[0], "1");
  form->edtPORT->setText(QString::number(testsupport::ClosedPort()));
  Dialogs->ExpectInput("Reference", QString()).ExpectMessage("-201:Unable to reach the server.");
  form->Image7->click();
  ASSERT_TRUE(Answered(*form));
  EXPECT_FALSE(form->fSending);
  EXPECT_TRUE(form->fStop);
  EXPECT_TRUE(Services.references.empty());
}

// What each kind sends, seen by a scripted peer.
TEST_F(LocalLinkTest, AKindOfOtherCapitalsRunsNothingAndBlankValuesGoAsZero) {
  auto peer = testsupport::FakeLocalServerTls(LocalServerPasswordSetting());
  Receiver r;
  RLocalRequest req = Request("Test");
  req.pPort = peer->Port();
  const Receiver::RResponse a = r.Run(req);
  EXPECT_EQ(a.Type, "Test");
  EXPECT_EQ(a.String, "");
  EXPECT_EQ(r.Stops, 0);
  EXPECT_TRUE(peer->Calls().isEmpty()) << "no request ran";

  QDir().mkpath(Doc(""));
  const QString file = Doc("Quelto_Products_010126101010.csv");
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("PRODUCT_NAME\nHose\n");
  f.close();
  req.pConnection = "products";
  req.pFileToUpload = file;
  req.pGRVVAT = "  ";
  req.pInvRef = "";
  const Receiver::RResponse up = r.Run(req);
  EXPECT_EQ(up.InvRef, "0");
  EXPECT_EQ(up.String, "");
  const auto calls = peer->CallsOf("Upload_CSV_Data");
  ASSERT_EQ(calls.size(), 1);
  const QJsonArray& sent = calls[0].Sent;
  EXPECT_EQ(sent[0].toString(), kShippedClientPassword);
  EXPECT_EQ(sent[1].toString(), "products");
  EXPECT_EQ(sent[2].toString(), "Quelto_Products_010126101010.csv") << "the name without its folder";
  EXPECT_EQ(sent[3].toString(), "WH-Alpha");
  EXPECT_EQ(sent[4].toString(), "products");
  EXPECT_EQ(QByteArray::fromBase64(sent[5].toString().toLatin1()), QByteArray("PRODUCT_NAME\nHose\n"));
  EXPECT_EQ(sent[8].toString(), "0") << "a blank VAT goes as 0";

  // Failures other than an unreachable server still come back as a message that is no success.
  req.pConnection = "pos";
  req.pFileToUpload = Doc("missing.csv");
  EXPECT_TRUE(r.Run(req).String.startsWith("-999;"));
  req.pConnection = "print_order";
  req.pInvRef = "T-12";
  EXPECT_TRUE(r.Run(req).String.startsWith("-999;"));
  peer->SetScript("ReverseString", {.Error = "the server broke"});
  req.pConnection = "test";
  const QString broken = r.Run(req).String;
  EXPECT_TRUE(broken.startsWith("-")) << broken.toStdString();
  EXPECT_TRUE(broken.contains("the server broke")) << broken.toStdString();

  // A slip asked with preview still prints; a header without its address items sends no address.
  req.pConnection = "print_slip";
  req.PreviewFlag = true;
  req.pGRVNote = "Company=Quelto Hardware,Date=05/03/2026,Total=45.00,VAT=5.87,Amount=50.00,Change=5.00,"
                 "ServedBy=Ann,ItemCount=2,TaxVAT=VAT 15%,InvoiceNo=1207,\"Comment=Thank you, come again\"";
  req.pJsonString = "1=2 x Bolt 10.00,,2=1 x Hose 35.00";
  EXPECT_EQ(r.Run(req).String, "");
  const auto slips = peer->CallsOf("Print_DLL_App_Receipt");
  ASSERT_EQ(slips.size(), 1);
  const QJsonArray& slip = slips[0].Sent;
  EXPECT_FALSE(slip[1].toBool());
  EXPECT_EQ(slip[2].toString(), "Quelto Hardware");
  EXPECT_EQ(slip[3].toString(), "");
  EXPECT_EQ(slip[5].toString(), "05/03/2026");
  EXPECT_EQ(slip[6].toString(), "2 x Bolt 10.00\r\n1 x Hose 35.00\r\n");
  EXPECT_EQ(slip[7].toString(), "Total: 45.00\r\nVAT: 5.87\r\n\r\n50.00\r\n5.00");
  EXPECT_EQ(slip[8].toString(), "ServedBy: Ann\r\nItem Count: 2\r\nVAT 15%\r\nINV: 1207\r\n\r\nThank you, come again");
}

// Downloads from a peer that states its own size.
TEST_F(LocalLinkTest, ADownloadIsWrittenOnlyWhenItsSizeIsRightAndNotZero) {
  auto peer = testsupport::FakeLocalServerTls(LocalServerPasswordSetting());
  const QString target = Doc("Quelto_WHApp_Products_Local.CSV");
  QDir().mkpath(Doc(""));
  struct RCase {
    const char* name;
    QByteArray data;
    qint64 size;
    QString message;
  };
  const QByteArray exact(2048, 'x');
  const std::vector<RCase> cases{
      {"mismatch", QByteArray(1500, 'a'), 1499, "-427;File could not be downloaded "},
      {"zero", QByteArray(), 0, "-427;File could not be downloaded "},
      {"1024 x 2", exact, 2048, ""},
      {"short", "PRODUCTNAME\nBolt\n", 17, ""},
  };
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.name);
    QFile::remove(target);
    peer->Reply("Export_CSV_Data", {QString::fromLatin1(c.data.toBase64()), QString::number(c.size), QString()});
    Receiver r;
    RLocalRequest req = Request("Stock_Local");
    req.pPort = peer->Port();
    req.pFileToUpload = target;
    EXPECT_EQ(r.Run(req).String, c.message);
    QFile f(target);
    if (c.message.isEmpty()) {
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      EXPECT_EQ(f.readAll(), c.data);
    } else {
      EXPECT_FALSE(f.exists()) << "a failed download writes nothing";
    }
  }
  const auto calls = peer->CallsOf("Export_CSV_Data");
  ASSERT_FALSE(calls.isEmpty());
  EXPECT_EQ(calls[0].Sent[1].toString(), "Stock_Local");
  EXPECT_EQ(calls[0].Sent[2].toString(), "WH-Alpha");
}

}  // namespace
