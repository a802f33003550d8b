// The link to the store's local server: the real QueltoLocalServer started as a child on loopback with a
// fresh demo store, the uploads of the scan and create lists through the app's own tiles, a server that
// is not there or never answers, downloads from a scripted peer, and the tablet's labels, kitchen orders,
// slips and real-time hand-off printed and stored by the real server.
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
#include "platform/Registry.h"
#include "printing/PLab.h"
#include "printing/PLabElements.h"
#include "printing/tests/PrintQueues.h"
#include "warehouse/WarehouseScan.h"
#include "warehouse/tablet/KitchenOrder.h"
#include "warehouse/tablet/PosForm.h"
#include "warehouse/tablet/TabletServices.h"
#include "warehouse/tablet/TabletSlip.h"
#include "warehouse/tests/WarehouseFixture.h"

namespace {

using warehouse::RLocalRequest;
using warehouse::TLocalLoadThread;

// Records what a request hands back, as the main form would receive it.
class Receiver : public QObject, public warehouse::ILocalLoadReceiver {
public:
  struct RResponse {
    QString Type, String, File, Ref, InvRef;
    QList<warehouse::RStaffRow> Rows;
    bool Prompt = false;
  };
  std::vector<RResponse> Responses;
  // Counts the StopWait calls: one for an unreachable server, none for a kind that runs nothing.
  int Stops = 0;
  QStringList Syncs;
  void StopWait() override { ++Stops; }
  void ProcessThreadResponse(const QString& t, const QString& s, const QString& f,
                             const QList<warehouse::RStaffRow>& rows, const QString& ref, const QString& inv,
                             bool prompt) override {
    Responses.push_back({t, s, f, ref, inv, rows, prompt});
  }
  QString SyncWithServer(const QString& file) override {
    Syncs << QString::fromLatin1(QFile(file).open(QIODevice::ReadOnly) ? "present" : "missing");
    return {};
  }
  // Runs a request and waits for its hand-back.
  RResponse Run(RLocalRequest r) {
    // Clearing first makes front() the answer to this request and not to an earlier one. The
    // constructor starts the request, and qWaitFor keeps the event loop turning so that the
    // hand-back can arrive. After 30 seconds without one the test is marked failed and an empty
    // response is returned, so callers can go on comparing.
    Responses.clear();
    new TLocalLoadThread(this, this, r);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Responses.empty(); }, 30000));
    return Responses.empty() ? RResponse{} : Responses.front();
  }
};

// Binding to port 0 lets the system pick a free port. The probe closes on return, which leaves the
// number free for the server to bind.
quint16 FreePort() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  return probe.serverPort();
}

// A demo store made once per build of QueltoMakeStore, kept beside the template store; each test gets its
// own copy. Made under a name of its own and renamed, so that cases running at once never read half a file.
QString DemoStore() {
  // The static runs the lambda once per process. Later tests reuse its result, including the empty
  // string that means failure and that SetUp checks for.
  static const QString path = [] {
    const QString maker = testsupport::BinFolder() + "/QueltoMakeStore";
    const QString file = QFileInfo(testsupport::TemplateStoreDatabase()).absolutePath() + "/warehouse-demo.fdb";
    if (QFileInfo(file).exists() && QFileInfo(file).lastModified() >= QFileInfo(maker).lastModified()) return file;
    QTemporaryDir dir;
    const QString made = dir.filePath("demo.fdb");
    QProcess make;
    make.start(maker, {made, "--demo"});
    make.waitForFinished(180000);
    if (make.exitCode() != 0) return QString();
    // The process id keeps parallel runs from writing to the same name, and the shared folder lets
    // the finished copy be renamed into place.
    const QString next = file + "." + QString::number(QCoreApplication::applicationPid());
    QFile::remove(next);
    if (!QFile::copy(made, next)) return QString();
    // QFile::rename does not replace an existing file, so the old one goes first. If another
    // process puts its store there in between, the rename fails, that store is used, and the last
    // remove clears the leftover copy.
    QFile::remove(file);
    QFile::rename(next, file);
    QFile::remove(next);
    return file;
  }();
  return path;
}

class LocalLinkTest : public whtest::WarehouseTest {
protected:
  // The order matters. The store copy and the port come first because the two ini files name them.
  // The certificate is made by the server program in the same environment it later runs in. The
  // app's settings come last because they need the user id read from the store.
  void SetUp() override {
    WarehouseTest::SetUp();
    ASSERT_FALSE(DemoStore().isEmpty()) << "QueltoMakeStore made the demo store";
    DbPath = Home.Path("store.fdb");
    ASSERT_TRUE(QFile::copy(DemoStore(), DbPath));
    QFile(DbPath).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    Port = FreePort();
    Home.WriteFile("files/setup.ini", "[StartUp]\ndb=" + DbPath + "\n");
    Home.WriteFile("files/Settings.ini", QString("[LocalServer]\nPort=%1\n").arg(Port));
    // QUELTO_HOME points the child at this test's folder, and the offscreen platform lets it run
    // without a display.
    Env = QProcessEnvironment::systemEnvironment();
    Env.insert("QUELTO_HOME", Home.Folder());
    Env.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess make;
    make.setProcessEnvironment(Env);
    make.start(Program(), {"--make-certificate"});
    ASSERT_TRUE(make.waitForFinished(30000));
    ASSERT_EQ(make.exitCode(), 0) << make.readAllStandardError().toStdString();
    // Requests name WH-Alpha as their warehouse. The store has to hold the same id, or the server
    // refuses them as it does WH-Other.
    Sql("update YOURINFO set WAREHOUSE_SYNC_ID = 'WH-Alpha'");
    UserID = Value("select first 1 USERID from USERS order by USERID").toInt();
    // The app gets the same address, user and warehouse id that Request() fills in, so the buttons
    // on the form reach this server too.
    WriteSettings(QString("[Vosk]\nWH_SyncID=WH-Alpha\n[UserLocal]\nUserID=%1\n[Settings]\nVoskSync=0\nPOSSync=1\n"
                          "[Server]\nIP=127.0.0.1\nPORT=%2\n[AppSettings]\nSavedIP=yes\n")
                      .arg(UserID)
                      .arg(Port));
  }
  void TearDown() override {
    // terminate() lets the server close down by itself; kill() follows only after 20 seconds.
    if (Server.state() != QProcess::NotRunning) {
      Server.terminate();
      if (!Server.waitForFinished(20000)) Server.kill();
    }
    fOwn.reset();
  }
  static QString Program() { return testsupport::BinFolder() + "/QueltoLocalServer"; }
  void StartServer() {
    Server.setProcessEnvironment(Env);
    Server.setWorkingDirectory(Home.Folder());
    Server.start(Program(), {});
    ASSERT_TRUE(Server.waitForStarted(10000));
    // Up when it answers the connection test.
    Receiver r;
    bool up = false;
    // Up to 100 tries with a tenth of a second between them. A server that has exited ends the
    // loop at once, and its error output goes into the failure text.
    for (int i = 0; i < 100 && !up && Server.state() == QProcess::Running; ++i) {
      up = r.Run(Request("test")).String == "Connected";
      if (!up) QTest::qWait(100);
    }
    ASSERT_TRUE(up) << Server.readAllStandardError().toStdString();
  }
  // Builds a request the server accepts. Tests then change single fields to get a refusal, another
  // port or a file to upload.
  RLocalRequest Request(const QString& kind) const {
    RLocalRequest r;
    r.pIP = "127.0.0.1";
    r.pPort = Port;
    r.pConnection = kind;
    r.pUserID = UserID;
    r.pWarehouseID = "WH-Alpha";
    r.pPassword = kShippedClientPassword;
    return r;
  }
  // Opened on first use, because DbPath is known only after SetUp has begun. The name of its own
  // keeps it apart from the connections the app opens in this process.
  TFDConnection& Own() {
    if (!fOwn) {
      fOwn = std::make_unique<TFDConnection>("WarehouseLinkTestOwn");
      fOwn->Database = DbPath;
      fOwn->Open();
    }
    return *fOwn;
  }
  // Each statement commits on its own, so that the server process can see the change.
  void Sql(const QString& sql, const QVariantList& params = {}) {
    Own().Db().transaction();
    QSqlQuery q(Own().Db());
    q.prepare(sql);
    for (const QVariant& p : params) q.addBindValue(p);
    EXPECT_TRUE(q.exec()) << sql.toStdString();
    Own().Db().commit();
  }
  // A new transaction for each read sees what the server has committed by then. The inner block
  // destroys the query before the commit, so no open cursor is left at that point. Without a row
  // the result is an invalid QVariant, which toInt() turns into 0.
  QVariant Value(const QString& sql, const QVariantList& params = {}) {
    Own().Db().transaction();
    QVariant v;
    {
      QSqlQuery q(Own().Db());
      q.prepare(sql);
      for (const QVariant& p : params) q.addBindValue(p);
      EXPECT_TRUE(q.exec()) << sql.toStdString();
      if (q.next()) v = q.value(0);
    }
    Own().Db().commit();
    return v;
  }
  // Two demo products in the app's product list, as a local load leaves them.
  void LoadTwoProducts(warehouse::TTabbedwithNavigationForm& f) {
    // Names and GUIDs are read from the store itself, so the lines uploaded later refer to
    // products it has. The barcodes go into Codes for ScanAndAdd. A store that yields fewer than
    // two rows fails here rather than later in an upload.
    Own().Db().transaction();
    {
      QSqlQuery q(Own().Db());
      ASSERT_TRUE(q.exec("select first 2 P.PRODUCTNAME, B.BARCODE, P.GUID, P.QUANTITY from PRODUCT P join BARCODE B "
                         "on B.PRODUCTID = P.PRODUCTID order by P.PRODUCTID"));
      while (q.next()) {
        warehouse::TWarehouseMemTable& t = f.Lists.mtProducts;
        t.Insert();
        t.SetValue("MemIndex", QString::number(t.RecordCount()));
        t.SetValue("PRODUCTNAME", q.value(0).toString().trimmed());
        t.SetValue("BAR_CODE", q.value(1).toString().trimmed());
        t.SetValue("GUID", q.value(2).toString().trimmed());
        t.SetValue("QUANTITY", q.value(3).toString());
        t.SetValue("RETAILPRICE", "10");
        Codes << q.value(1).toString().trimmed();
      }
    }
    Own().Db().commit();
    ASSERT_EQ(Codes.size(), 2);
  }
  // Goes through the widgets as a user would: Return enters the code, then the quantity is filled
  // in and the button adds the row. The codes come from LoadTwoProducts, which has to run first.
  void ScanAndAdd(warehouse::TTabbedwithNavigationForm& f, const QString& code, const QString& qty) {
    f.edtWinBarcodeScan->setText(code);
    QTest::keyClick(f.edtWinBarcodeScan, Qt::Key_Return);
    f.edtQTYScan->setText(qty);
    f.SpeedButton1->click();
  }
  // Waits until the request's answer has been handled on the form.
  static bool Answered(warehouse::TTabbedwithNavigationForm& f) {
    // isVisibleTo asks whether the indicator is shown within the form, even when the form itself
    // is not on screen. Call this only after the click that starts a request, since a hidden
    // indicator counts as answered. False means that 30 seconds passed.
    return QTest::qWaitFor([&] { return !f.AniIndicator1->isVisibleTo(&f); }, 30000);
  }
  QStringList DocsMatching(const QString& pattern) const {
    return QDir(Doc("")).entryList({pattern}, QDir::Files);
  }

  QString DbPath;
  quint16 Port = 0;
  int UserID = 0;
  QStringList Codes;
  QProcessEnvironment Env;
  QProcess Server;

private:
  std::unique_ptr<TFDConnection> fOwn;
};

TEST_F(LocalLinkTest, TheRealServerAnswersTheTestTheStaffListAndRefusesAWrongDeviceOrPassword) {
  StartServer();
  Receiver r;
  const Receiver::RResponse test = r.Run(Request("test"));
  EXPECT_EQ(test.String, "Connected");
  EXPECT_EQ(test.InvRef, "0");

  // One field is wrong at a time, so each refusal has a single cause: first the warehouse id, then
  // the password.
  RLocalRequest wrongId = Request("user");
  wrongId.pWarehouseID = "WH-Other";
  EXPECT_EQ(r.Run(wrongId).String, "Device is not pared with the server - Data Warehouse ID");
  RLocalRequest wrongPassword = Request("user");
  wrongPassword.pPassword = "not-the-password";
  EXPECT_EQ(r.Run(wrongPassword).String, "Client connecting with wrong password");

  const Receiver::RResponse users = r.Run(Request("user"));
  // A server without this method skips all that follows, the buttons of the settings page
  // included.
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
  // The dialogs are scripted before the click, because the message comes up while Answered() turns
  // the event loop.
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
  // The reference typed here ends up as the TABLENUMBER of the sale at the store.
  Dialogs->ExpectInput("Reference", QString("Shelf 4"));
  form->Image7->click();
  // The click only starts the upload. fSending is set while it runs and cleared once the answer is
  // handled.
  EXPECT_TRUE(form->fSending);
  ASSERT_TRUE(Answered(*form));
  EXPECT_FALSE(form->fSending);
  EXPECT_TRUE(Dialogs->Messages().isEmpty()) << Dialogs->Messages().join("|").toStdString();
  ASSERT_EQ(Services.references.size(), 1u);
  EXPECT_EQ(Services.references[0].first, "0") << "an upload from the scan page names no open table";
  // The reference that comes back is the OPENTABLEID of the new sale, so the same number finds its
  // head in OPENTABLETEMP and its two lines in SOLDLINKSTEMP.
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
  // A server without the import answers with a message of its own, which skips the test rather
  // than failing it.
  if (shown.join("").contains("not available in this version"))
    GTEST_SKIP() << "the local server has no stock-take import yet: " << shown.join("|").toStdString();
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown[0].startsWith("Number of records processed 2")) << shown[0].toStdString();
  EXPECT_TRUE(shown[0].endsWith(" Number of lines not imported 0")) << shown[0].toStdString();
  // The typed reference follows the prefix "App Scan: ", and "starting with" leaves room for
  // whatever the server puts after it.
  EXPECT_EQ(Value("select count(*) from STOCKTAKES where STOCKTAKE starting with 'App Scan: Aisle 2'").toInt(), 1);
  EXPECT_TRUE(DocsMatching("Quelto_Scan_StockTake_*").isEmpty());
}

// The product goes from the create page into the list, from the list into a file and from the file
// into the store. The first Yes adds it to the list, the second has the file uploaded.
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
  // The dialogs come in this order. The expected path stops at the fixed start of the file name,
  // because the rest varies.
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
  // The import stores the product under its name followed by its code, here 880011.
  EXPECT_EQ(Value("select count(*) from PRODUCT where PRODUCTNAME = 'Garden Hose 880011'").toInt(), 1);
  EXPECT_TRUE(DocsMatching("Quelto_Products_*").isEmpty());
}

// Requests that never reach a server: refused at once, or never answered; each says so, runs StopWait
// and deletes nothing.
TEST_F(LocalLinkTest, AServerThatIsNotThereIsReportedWithinFourSecondsAndNothingIsDeleted) {
  testsupport::SilentPort silent;
  // The closed port refuses at once, the silent one keeps the request waiting. Should something
  // answer on the silent port after all, 0 takes its place and that round is skipped.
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
    // The limit lies above the four seconds to leave room for a busy machine, yet is low enough to
    // catch a wait without end.
    EXPECT_LT(clock.elapsed(), 6000);
    EXPECT_EQ(a.String, "-201:Unable to reach the server.");
    EXPECT_EQ(r.Stops, 1);
    // The file name comes back with the answer and the file is left to whoever receives it. The
    // main form removes it after an upload; this receiver does not.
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
  // The settings still hold the server's port; changing it on the page alone is enough to send the
  // request elsewhere.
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
  // Kinds are compared with regard to case. "Test" matches none of them, so the request comes back
  // with no text and without calling StopWait or the server.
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
  // A VAT of two spaces and a reference left blank both turn into 0: the VAT in the call, the
  // reference in the answer.
  req.pGRVVAT = "  ";
  req.pInvRef = "";
  const Receiver::RResponse up = r.Run(req);
  EXPECT_EQ(up.InvRef, "0");
  EXPECT_EQ(up.String, "");
  const auto calls = peer->CallsOf("Upload_CSV_Data");
  ASSERT_EQ(calls.size(), 1);
  // The arguments are checked by position, so a changed order in the call breaks the test. The
  // bytes of the file travel as Base64 in sent[5].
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
  // A file that is not there and, below, a kitchen order whose reference holds letters both come
  // back with "-999;" in front.
  req.pFileToUpload = Doc("missing.csv");
  EXPECT_TRUE(r.Run(req).String.startsWith("-999;"));
  req.pConnection = "print_order";
  req.pInvRef = "T-12";
  EXPECT_TRUE(r.Run(req).String.startsWith("-999;"));
  // The "test" request calls ReverseString, so an error scripted there shows how a failure at the
  // server comes back: with a leading minus and the server's own words.
  peer->SetScript("ReverseString", {.Error = "the server broke"});
  req.pConnection = "test";
  const QString broken = r.Run(req).String;
  EXPECT_TRUE(broken.startsWith("-")) << broken.toStdString();
  EXPECT_TRUE(broken.contains("the server broke")) << broken.toStdString();

  // A slip asked with preview still prints; a header without its address items sends no address.
  req.pConnection = "print_slip";
  req.PreviewFlag = true;
  // The items are name=value pairs split at commas. The quotes around the whole Comment item keep
  // the comma in its text from splitting it in two.
  req.pGRVNote = "Company=Quelto Hardware,Date=05/03/2026,Total=45.00,VAT=5.87,Amount=50.00,Change=5.00,"
                 "ServedBy=Ann,ItemCount=2,TaxVAT=VAT 15%,InvoiceNo=1207,\"Comment=Thank you, come again\"";
  // The part before the first = is dropped, and the empty item between the two commas disappears.
  // So "1=2 x Bolt 10.00" prints as "2 x Bolt 10.00", and two lines come out, not three.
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
  // Total and VAT get captions, while the amount and the change are printed bare. A caller that
  // wants captions there has to put them into the values, as SendAll does with "Tender: 40.00".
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
  // These 2048 bytes fill two blocks of 1024 with no remainder. Of the other cases, the first
  // states 1499 for 1500 bytes. In the second the sizes agree at 0, yet it still counts as a
  // failure. The last is 17 bytes long: 11 + 4 letters and two line ends.
  const QByteArray exact(2048, 'x');
  const std::vector<RCase> cases{
      {"mismatch", QByteArray(1500, 'a'), 1499, "-427;File could not be downloaded "},
      {"zero", QByteArray(), 0, "-427;File could not be downloaded "},
      {"1024 x 2", exact, 2048, ""},
      {"short", "PRODUCTNAME\nBolt\n", 17, ""},
  };
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A file left by the round before could hide a download that wrote nothing, or make a failed
    // one look as if it had written.
    QFile::remove(target);
    // The size stated is that of the decoded bytes, not of the longer Base64 text.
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

// The tablet's print requests and its real-time hand-off against the real server, which prints through
// the real printing library to PDF queues.
class TabletPrintLinkTest : public LocalLinkTest {
protected:
  void SetUp() override {
    LocalLinkTest::SetUp();
    // The server runs with this folder as its home, so the printing library is linked into it.
    // Like the rest of this SetUp, that has to be done before StartServer.
    ASSERT_TRUE(QFile::link(testsupport::SimLibrary("Printworks"), Home.Path("libPrintworks.so")));
    platform::Registry().WriteString("Slip", "kitchen", "Kitchen_Q");
    // A label of one word, which the request's item name replaces.
    printworks::TPLLab lab;
    lab.Measure().FWidth = 900;
    lab.Measure().FHeight = 300;
    // The label owns the element from here on. The returned pointer is only borrowed, and the cast
    // gives access to the fields of a text element.
    auto* text = static_cast<printworks::TPLText*>(lab.AddElement(std::make_unique<printworks::TPLText>(lab)));
    text->Text = "PRODUCTNAME";
    text->FHeight = 40;
    text->FP1 = QPoint(20, 20);
    lab.SaveLab(Home.Path("shelf.eti"));
    // This replaces the whole file written by the base SetUp, so the port has to be repeated. The
    // printer is given only as "zebra", and the label comes out on ZEBRA_GK420.
    Home.WriteFile("files/Settings.ini", QString("[LocalServer]\nPort=%1\n[Warehouse]\nPrinter=zebra\nLabel=%2\n")
                                             .arg(Port)
                                             .arg(Home.Path("shelf.eti")));
  }
  QStringList WaitJobs(const QString& queue, int count) {
    QStringList jobs;
    // A job may turn up after its request was answered, so the queue is polled. Reaching count
    // ends the wait, but the full list is returned, and callers check its size to notice surplus
    // jobs.
    EXPECT_TRUE(QTest::qWaitFor([&] { return (jobs = Queues.Jobs(queue)).size() >= count; }, 30000));
    return jobs;
  }
  // The three requests of the tablet, through the app's own commands; each answered by `answer` when given.
  void SendAll(warehouse::TTabbedwithNavigationForm& form, const QString& answer = {}) {
    // Called before each command. With no answer given nothing is scripted, since a request that
    // succeeds shows no message.
    const auto expect = [&] {
      if (!answer.isEmpty()) Dialogs->ExpectMessage(answer);
    };
    form.ShowCreatePage();
    form.Edit1->setEditText("Rooibos Tea, loose");
    form.Edit2->setText("600123");
    form.Edit4->setText("45.00");
    Dialogs->ExpectInput("Copies", QString("2"));
    expect();
    form.SpeedButton11->click();
    ASSERT_TRUE(Answered(form));
    warehouse::TOrderGrid pending, sent;
    // The fifth cell is the key "kitchen", which SetUp tied to Kitchen_Q; that is how this line
    // finds its printer.
    pending.SetCells(0, {"2", "Burger, large", "12:00:00", "5", "kitchen", "11"});
    pending.SetRowCount(2);
    const QDateTime at(QDate(2026, 12, 30), QTime(12, 30));
    expect();
    form.Send_Order(false, false, false, "sendorder", "T7", "Patio", "Thandi", at, at, 0, pending.Stream(),
                    sent.Stream(), sent.RowCount());
    ASSERT_TRUE(Answered(form));
    expect();
    // The second item is quoted because its text holds a comma. On the slip the quotes and the
    // leading "1=" are gone and the comma remains.
    form.Send_Slip_Report(true, "", "T7", "Patio", "Thandi", at, at, 5, "1=2 Coke 15.00,\"1=1 Tea, hot 10.00\",",
                          "Company=Quelto Cafe,Date=30/12/2026 12:30:00,Total=40.00,VAT=5.22,"
                          "Amount=Tender: 40.00,Change=Change: 0,ServedBy=Thandi,ItemCount=3,InvoiceNo=5");
    ASSERT_TRUE(Answered(form));
  }
  printworks::testing::PrintQueues Queues{{"Kitchen_Q", "Slip_Q", "ZEBRA_GK420"}, "Slip_Q"};
};

TEST_F(TabletPrintLinkTest, ALabelAKitchenOrderAndASlipArePrintedByTheServer) {
  StartServer();
  auto form = Start();
  SendAll(*form);
  EXPECT_TRUE(Dialogs->Messages().isEmpty()) << Dialogs->Messages().join("|").toStdString();
  const QStringList labels = WaitJobs("ZEBRA_GK420", 1);
  ASSERT_EQ(labels.size(), 1);
  // One job holds both copies, hence the count within the job rather than of jobs. The label cuts
  // the name at its comma, while the kitchen order below keeps "Burger, large" whole.
  EXPECT_EQ(labels[0].count("Rooibos Tea"), 2) << "two copies of the name before the comma";
  EXPECT_FALSE(labels[0].contains("loose"));
  const QStringList orders = WaitJobs("Kitchen_Q", 1);
  ASSERT_EQ(orders.size(), 1);
  EXPECT_TRUE(orders[0].contains("T7")) << orders[0].toStdString();
  EXPECT_TRUE(orders[0].contains("Burger, large")) << orders[0].toStdString();
  const QStringList slips = WaitJobs("Slip_Q", 1);
  ASSERT_EQ(slips.size(), 1) << "printed, not previewed";
  EXPECT_TRUE(slips[0].contains("Quelto Cafe")) << slips[0].toStdString();
  EXPECT_TRUE(slips[0].contains("1 Tea, hot 10.00")) << slips[0].toStdString();
  EXPECT_TRUE(slips[0].contains("Tender: 40.00")) << slips[0].toStdString();
}

TEST_F(TabletPrintLinkTest, WithTheServerStoppedEachRequestSaysSo) {
  auto form = Start();
  const QString text = "-201:Unable to reach the server.";
  // Each command is answered before the next one starts, so the message has to appear exactly
  // three times, once per request.
  SendAll(*form, text);
  EXPECT_EQ(Dialogs->Messages(), QStringList({text, text, text}));
}

// The sale screen's own "Send Order" and "Print": the kitchen ticket and the slip come out of the store's
// printers with the order's lines.
TEST_F(TabletPrintLinkTest, TheSaleScreensSendOrderAndPrintReachTheStoresPrinters) {
  StartServer();
  // Declared before the form, which is given its address, so that it is destroyed after the form.
  warehouse::TTabletServices tablet;
  auto form = Start(&tablet);
  tablet.Attach(form.get());
  warehouse::TDM1& dm = tablet.DM1;
  dm.Make_Connection(form->fDoc_FilePath + "QueltoPosData.sqlite");
  dm.Exec("update YOURINFO set COMPANY = 'Quelto Cafe', VAT = 15 where YOURKEY = 1");
  dm.Exec("insert into USERS (USERID, FIRSTNAME) values (?, 'Thandi')", {UserID});
  dm.Exec("insert into PRODUCT (PRODUCTID, PRODUCTNAME, RETAILPRICE, COSTPRICE, UNIT, VATINC, SELPERKILOGRAM, "
          "ONHOLD) values (1, 'Cheese burger', 11.5, 4, 'unit', 'yes', 'no', 'no')");
  dm.CommitWork();
  warehouse::TPosForm pos(dm);
  pos.fSyncVosk_or_POS = false;
  pos.show();
  pos.ServerTableNum = "T8";
  // Added twice, the product becomes one slip line of 2 at the unit price 11.50, not 23.00. The
  // kitchen ticket shows the text passed here, "Burger deluxe", while the slip shows the product's
  // name from the database, "Cheese burger".
  pos.Add_Product_To_Sale(1, 1, -1, "", "Burger deluxe", 1);
  pos.Add_Product_To_Sale(1, 1, -1, "", "Burger deluxe", 1);
  pos.Image5->click();
  ASSERT_TRUE(Answered(*form));
  const QStringList orders = WaitJobs("Kitchen_Q", 1);
  ASSERT_EQ(orders.size(), 1);
  EXPECT_TRUE(orders[0].contains("T8")) << orders[0].toStdString();
  EXPECT_TRUE(orders[0].contains("Burger deluxe")) << orders[0].toStdString();
  // The slip is asked for only after the order has been answered, because Answered() watches a
  // single indicator for all requests.
  pos.Image2->click();
  ASSERT_TRUE(Answered(*form));
  const QStringList slips = WaitJobs("Slip_Q", 1);
  ASSERT_EQ(slips.size(), 1);
  EXPECT_TRUE(slips[0].contains("2 Cheese burger 11.50")) << slips[0].toStdString();
  EXPECT_TRUE(Dialogs->Messages().isEmpty()) << Dialogs->Messages().join("|").toStdString();
}

// "Sync" in real time hands the saved order to the store, which makes the sale and answers its reference.
TEST_F(TabletPrintLinkTest, RealTimeSyncOfASavedOrderMakesTheSaleAtTheStore) {
  StartServer();
  warehouse::TTabletServices tablet;
  auto form = Start(&tablet);
  tablet.Attach(form.get());
  warehouse::TDM1& dm = tablet.DM1;
  dm.Make_Connection(form->fDoc_FilePath + "QueltoPosData.sqlite");
  // The name is read from the store, so the order line sent later names a product the store really
  // has.
  const QString product = Value("select first 1 PRODUCTNAME from PRODUCT order by PRODUCTID").toString().trimmed();
  // INVREF starts at 0 and has to hold the store's reference after the sync. The head's total
  // agrees with its line: 2 x 10 = 20.
  dm.Exec("insert into OPENTABLETEMP (OPENTABLEID, GUID, COMMENT, INVREF, USERID, TABLENUMBER, TOTAL, LOCATION) "
          "values (3, '{7A1C8D2E-0000-4000-8000-000000000003}', 'open', 0, ?, 'T3', 20, 'Patio')",
          {UserID});
  dm.Exec("insert into PRODUCTSSOLDTEMP (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, RETAILPRICE) values (1, 1, ?, 10)",
          {product});
  dm.Exec("insert into SOLDLINKSTEMP (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, TOTAL, COMMENT) "
          "values (1, 3, 1, 2, 20, 'open')");
  dm.CommitWork();
  // Answers SyncCommand as a screen with a saved order would: lines present, cloud mode off,
  // real-time sync on. SaveButton just returns true, because the rows are already in the database,
  // and OpenTableID has to match the 3 inserted above.
  struct Host : warehouse::ISlipHost {
    warehouse::TDM1& Dm;
    warehouse::TTabbedwithNavigationForm& Form;
    warehouse::RSlipScreen Screen;
    int NewTs = 0;
    Host(warehouse::TDM1& dm, warehouse::TTabbedwithNavigationForm& f) : Dm(dm), Form(f) {}
    warehouse::TDM1& DM() override { return Dm; }
    bool SaveButton(bool) override { return true; }
    void NewT() override { ++NewTs; }
    int OpenTableID() const override { return 3; }
    int PreviousOpenTableID() const override { return 0; }
    bool LinesEmpty() const override { return false; }
    bool CloudMode() const override { return false; }
    bool RealTimeSync() const override { return true; }
    warehouse::RSlipScreen& SlipScreen() override { return Screen; }
    void ShowBusy(bool) override {}
    void CloseMenu() override {}
    bool Check_Status_andSync(const QString&, const QString&) override { return false; }
  } host(dm, *form);
  // The command returns before the store has answered, so INVREF can be read only after
  // Answered().
  EXPECT_TRUE(warehouse::SyncCommand(host));
  EXPECT_EQ(host.NewTs, 1);
  ASSERT_TRUE(Answered(*form));
  EXPECT_TRUE(Dialogs->Messages().isEmpty()) << Dialogs->Messages().join("|").toStdString();
  const int ref = dm.Scalar("select INVREF from OPENTABLETEMP where OPENTABLEID = 3").toInt();
  ASSERT_GT(ref, 0) << "the store's reference is kept";
  // At the store the sale has an OPENTABLEID of its own, not the tablet's 3. The reference kept on
  // the tablet leads to it, with the table T3 and its one line.
  EXPECT_EQ(Value("select TABLENUMBER from OPENTABLETEMP where OPENTABLEID = ?", {ref}).toString().trimmed(), "T3");
  EXPECT_EQ(Value("select count(*) from SOLDLINKSTEMP where OPENTABLEID = ?", {ref}).toInt(), 1);
}

}  // namespace
