// The month's devices: QueltoLocalServer beside the store (the real program, a child on loopback), the
// warehouse app in the same program folder as a tablet would run it: its "Sync POS" loads the store's
// products and buttons through the server, the tablet till takes table 4's order, sends it to the kitchen
// (the ticket printed by the server through Printworks) and is paid by card, the sale handed to the store
// in real time; then a shelf is scanned and uploaded as a stock take. Each is checked against the store's rows.
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QThread>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>
#include <QtSql/QSqlRecord>

#include "platform/Clock.h"
#include "platform/IniFile.h"
#include "platform/Registry.h"
#include "printing/tests/PrintQueues.h"
#include "pos/tests/StoreMonth.h"
#include "shared/SetupIni.h"
#include "testsupport/TestEnv.h"
#include "warehouse/MainU.h"
#include "warehouse/tablet/PosForm.h"
#include "warehouse/tablet/PosFormUButtons.h"
#include "warehouse/tablet/TabletServices.h"
#include "warehouse/tablet/TenderUnit.h"

using platform::Currency;
using tillwalk::Click;
using tillwalk::Walk;

namespace {

constexpr const char* kSyncId = "WH-Month";
constexpr const char* kTable = "T4";

// The store's QueltoLocalServer on a free loopback port, with the certificate the store makes at installation.
class LocalServer {
public:
  explicit LocalServer(StoreMonthContext& c) {
    {
      QTcpServer probe;
      probe.listen(QHostAddress::LocalHost, 0);
      Port = probe.serverPort();
    }
    // The server opens the store the till opened, through the loopback Firebird server.
    if (StartUpDatabasePath().isEmpty()) WriteStartUpDatabase(c.DbPath, QString());
    platform::IniFile(c.Home.Path("files/Settings.ini")).WriteString("LocalServer", "Port", QString::number(Port));
    fEnv = QProcessEnvironment::systemEnvironment();
    fEnv.insert("QUELTO_HOME", c.Home.Folder());
    fEnv.insert("QT_QPA_PLATFORM", "offscreen");
    // The server stamps what it imports with its own clock: it runs on the month's.
    fEnv.insert("QUELTO_CLOCK_FROM", platform::Clock::Now().toString(Qt::ISODateWithMs));
    QProcess make;
    make.setProcessEnvironment(fEnv);
    make.start(Program(), {"--make-certificate"});
    if (!make.waitForFinished(30000) || make.exitCode() != 0)
      throw tillwalk::StepFailed("the server's certificate was not made: " + make.readAllStandardError().toStdString());
    fServer.setProcessEnvironment(fEnv);
    fServer.setWorkingDirectory(c.Home.Folder());
    fServer.start(Program(), {});
    if (!fServer.waitForStarted(10000)) throw tillwalk::StepFailed("QueltoLocalServer did not start");
  }
  ~LocalServer() {
    if (fServer.state() == QProcess::NotRunning) return;
    fServer.terminate();
    if (!fServer.waitForFinished(20000)) fServer.kill();
  }
  // Listening: it takes a connection on its port.
  bool Listening() {
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, Port);
    const bool up = s.waitForConnected(200);
    s.abort();
    return up;
  }
  bool Running() const { return fServer.state() == QProcess::Running; }
  QString Errors() { return QString::fromLocal8Bit(fServer.readAllStandardError()); }
  static QString Program() { return testsupport::BinFolder() + "/QueltoLocalServer"; }
  quint16 Port = 0;

private:
  QProcessEnvironment fEnv;
  QProcess fServer;
};

// The app's documents folder, where it keeps its settings, lists and tablet database.
QString AppDocs(StoreMonthContext& c) { return c.Home.Path("Documents/Quelto WH Docs/"); }

bool Answered(warehouse::TTabbedwithNavigationForm& app) { return !app.AniIndicator1->isVisibleTo(&app); }

// "Sync POS": the store's products and buttons into the tablet, through the server.
Walk SyncThePos(StoreMonthContext& c, warehouse::TTabbedwithNavigationForm* app) {
  tillwalk::Driver& D = c.D();
  co_await D.Until([app] { return app->isVisible(); }, "the warehouse app");
  co_await D.Pause(300);
  c.Shot(app, "20-warehouse-app");
  c.Dialogs->ExpectMessage("Import Local Buttons. Current buttons will be replaced?", platform::mrYes);
  c.Dialogs->ExpectMessage("Sync completed successfully");
  c.Dialogs->ExpectMessage("Products was loaded");
  Click(app->Image8);
  co_await D.Until([&c, app] { return c.Dialogs->Pending() == 0 && Answered(*app); }, "the store's package loaded", 60000);
  co_await D.Pause(300);
}

// A button of the tablet's menu or items page by its caption (the faces break long captions in two).
QPushButton* TabletButton(warehouse::TPosForm* pos, bool menu, const QString& caption) {
  warehouse::TPosFormButtons& b = pos->Buttons();
  const auto find = [&](auto& buttons) -> QPushButton* {
    for (QPushButton* button : buttons)
      if (button && button->isVisible() && button->text().simplified().compare(caption, Qt::CaseInsensitive) == 0)
        return button;
    return nullptr;
  };
  QPushButton* found = menu ? find(b.Select) : find(b.BitBtn);
  if (!found) throw tillwalk::StepFailed(("no tablet button " + caption).toStdString());
  return found;
}

// Table 4 on the tablet: two hot chocolates and a croissant from the button pages, "Send Order" to the kitchen.
Walk TakeTheOrder(StoreMonthContext& c, warehouse::TTabbedwithNavigationForm* app, warehouse::TPosForm** pos,
                  warehouse::TTabletServices* tablet) {
  tillwalk::Driver& D = c.D();
  app->ShowHome();
  co_await D.Pause(200);
  Click(app->Image12);
  co_await D.Until([tablet] { return tablet->PosForm && tablet->PosForm->isVisible(); }, "the tablet's sale screen");
  co_await D.Pause(400);
  *pos = tablet->PosForm.get();
  warehouse::TPosForm* p = *pos;
  // The waiter names the table at the first tap.
  c.Dialogs->ExpectInput("Reference", QString(kTable));
  const struct {
    const char* category;
    const char* product;
  } taps[] = {{"HOT DRINKS", "Hot Chocolate"}, {"HOT DRINKS", "Hot Chocolate"}, {"BAKERY", "Croissant"}};
  for (const auto& t : taps) {
    Click(p->Buttons().HomeImage);
    co_await D.Until([p] { return p->tcButtons->currentWidget() == p->tbMainMenu; }, "the tablet's menu page");
    co_await D.Pause(200);
    Click(TabletButton(p, true, t.category));
    co_await D.Until([p] { return p->tcButtons->currentWidget() == p->tbItems; }, "the category's items");
    co_await D.Pause(200);
    Click(TabletButton(p, false, t.product));
    co_await D.Pause(300);
  }
  co_await D.Until([p] { return p->TotalEdit->text().contains("64"); }, "the order's total");
  EXPECT_EQ(c.Dialogs->Pending(), 0u) << "the table was asked";
  Click(p->Buttons().OpenItemsButton);
  co_await D.Until([p] { return p->Buttons().mvItems->isVisible(); }, "the order shown");
  co_await D.Pause(300);
  c.Shot(p, "21-tablet-order");
  Click(p->Image5);
  co_await D.Until([app] { return !app->fSending && Answered(*app); }, "the order sent to the kitchen", 30000);
  co_await D.Pause(300);
  // The order again, on its kitchen tab: the lines are sent now.
  // The menu page lies over the order now: "Order" takes it away and brings it back on top.
  if (p->Buttons().mvItems->isVisible()) {
    Click(p->Buttons().OpenItemsButton);
    co_await D.Until([p] { return !p->Buttons().mvItems->isVisible(); }, "the order put away");
  }
  Click(p->Buttons().OpenItemsButton);
  co_await D.Until([p] { return p->Buttons().mvItems->isVisible(); }, "the order shown again");
  p->tcInvoice->setCurrentIndex(p->tcInvoice->count() - 1);
  co_await D.Pause(300);
  c.Shot(p, "22-tablet-order-sent");
  p->tcInvoice->setCurrentIndex(0);
}

// "Pay" on the tablet: the whole amount on the card.
Walk PayByCard(StoreMonthContext& c, warehouse::TTabbedwithNavigationForm* app, warehouse::TPosForm* pos, int* sale) {
  tillwalk::Driver& D = c.D();
  Click(pos->PayImage);
  co_await D.Until([pos] { return warehouse::TTenderForm::Of(*pos).isVisible(); }, "the tablet's tender");
  co_await D.Pause(300);
  warehouse::TTenderForm& f = warehouse::TTenderForm::Of(*pos);
  f.Edit(warehouse::TTenderBox::Card)->setFocus();
  f.Tender.fFocused = warehouse::TenderKey(warehouse::TTenderBox::Card);
  f.Tender.fInputFocus = f.Tender.fFocused;
  for (const char* k : {"6", "4"}) f.KeypadPress(k);
  co_await D.Pause(200);
  c.Shot(&f, "23-tablet-tender");
  c.Dialogs->ExpectMessage("Sale Closed");
  Click(f.PayButton);
  co_await D.Until([&c, &f] { return c.Dialogs->Pending() == 0 && !f.isVisible(); }, "the tablet sale closed");
  *sale = pos->previous_opentable_ID;
  // Real time: the closed sale goes to the store at once.
  co_await D.Until([app] { return !app->fSending && Answered(*app); }, "the sale handed to the store", 30000);
  co_await D.Pause(300);
}

// The scan page: each code scanned with its count, then "Upload stocktake" under a reference.
Walk ScanTheShelf(StoreMonthContext& c, warehouse::TTabbedwithNavigationForm* app, QList<QPair<QString, QString>>* counts,
                  QString* answer) {
  tillwalk::Driver& D = c.D();
  Click(app->Image4);
  co_await D.Until([app] { return app->edtWinBarcodeScan->isVisible(); }, "the scan page");
  co_await D.Pause(300);
  for (const auto& [code, qty] : *counts) {
    const int before = app->Lists.mtStockTake.RecordCount();
    tillwalk::Type(app->edtWinBarcodeScan, code);
    tillwalk::Key(app->edtWinBarcodeScan, Qt::Key_Return);
    co_await D.Pause(300);
    tillwalk::Type(app->edtQTYScan, qty);
    Click(app->SpeedButton1);
    co_await D.Until([app, before] { return app->Lists.mtStockTake.RecordCount() == before + 1; }, "the count added");
    co_await D.Pause(200);
  }
  c.Shot(app, "24-stock-scan");
  c.Dialogs->ExpectInput("Reference", QString("Bakery shelf"));
  c.Dialogs->ExpectMessage("");  // the server's answer
  app->ShowHome();
  co_await D.Pause(200);
  Click(app->Image9);
  co_await D.Until([&c, app] { return c.Dialogs->Pending() == 0 && Answered(*app); }, "the stock take uploaded", 60000);
  *answer = c.Dialogs->Messages().value(c.Dialogs->Messages().size() - 1);
  // The scan list as it went up.
  Click(app->Image4);
  co_await D.Until([app] { return app->edtWinBarcodeScan->isVisible(); }, "the scan page again");
  app->tbcScanTabs->setCurrentWidget(app->TabItem4);
  co_await D.Pause(300);
  c.Shot(app, "25-stock-uploaded");
  app->tbcScanTabs->setCurrentIndex(0);
  app->ShowHome();
}

}  // namespace

void StoreMonthDevices(StoreMonthContext& c) {
  c.SetClock(5, QTime(12, 0));
  const int casey = c.Value("select USERID from USERS where FIRSTNAME = 'Casey'").toInt();
  // The tablet is paired with the store for the day; the store's cloud link comes with its sync.
  struct Pairing {
    StoreMonthContext& c;
    const QVariant before = c.Value("select WAREHOUSE_SYNC_ID from YOURINFO where YOURKEY = 1");
    explicit Pairing(StoreMonthContext& context) : c(context) {
      c.Exec("update YOURINFO set WAREHOUSE_SYNC_ID = ? where YOURKEY = 1", {kSyncId});
    }
    ~Pairing() { c.Exec("update YOURINFO set WAREHOUSE_SYNC_ID = ? where YOURKEY = 1", {before}); }
  } pairing(c);
  // The server prints through Printworks of the program folder; its printers are PDF queues here, the
  // kitchen's print location named to the kitchen's queue.
  printworks::testing::PrintQueues queues({"Kitchen_Q", "Slip_Q"}, "Slip_Q");
  if (!QFile::exists(c.Home.Path("libPrintworks.so")))
    QFile::link(testsupport::SimLibrary("Printworks"), c.Home.Path("libPrintworks.so"));
  platform::Registry().WriteString("Slip", "kitchen", "Kitchen_Q");
  LocalServer server(c);

  // The warehouse app on the tablet: paired with the store, Casey its user, sales sent in real time.
  QDir().mkpath(c.Home.Path("Documents"));
  c.Home.WriteFile("config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"" + c.Home.Path("Documents") + "\"\n");
  QDir().mkpath(AppDocs(c));
  c.Home.WriteFile("Documents/Quelto WH Docs/settings.ini",
                   QString("[Vosk]\nWH_SyncID=%1\n[UserLocal]\nUserID=%2\nName=Casey\n[Settings]\nVoskSync=0\n"
                           "POSSync=1\nRealTimeSync=1\nAskReference=1\n[Server]\nIP=127.0.0.1\nPORT=%3\n[AppSettings]\nSavedIP=yes\n")
                       .arg(kSyncId)
                       .arg(casey)
                       .arg(server.Port));
  for (int i = 0; i < 100 && !server.Listening() && server.Running(); ++i) QThread::msleep(100);
  if (!server.Listening()) throw tillwalk::StepFailed("QueltoLocalServer does not listen: " + server.Errors().toStdString());

  warehouse::TTabletServices tablet;
  warehouse::TTabbedwithNavigationForm app(&tablet);
  tablet.Attach(&app);
  app.resize(1024, 768);
  app.show();
  c.Walk([&c, &app] { return SyncThePos(c, &app); });
  // The tablet holds the store's products now, under the store's own keys.
  QMap<QString, int> products;
  for (const char* name : {"Hot Chocolate", "Croissant"}) {
    products[name] = tablet.DM1.Scalar("select PRODUCTID from PRODUCT where PRODUCTNAME = ?", {QString(name)}).toInt();
    EXPECT_EQ(products[name], c.Value("select PRODUCTID from PRODUCT where PRODUCTNAME = ?", {QString(name)}).toInt())
        << name;
  }
  const double chocolateBefore = c.Value("select QUANTITY from PRODUCT where PRODUCTNAME = 'Hot Chocolate'").toDouble();

  // ---- day 5, lunch: table 4 on the tablet ----
  warehouse::TPosForm* pos = nullptr;
  int tabletSale = 0;
  c.Walk({[&] { return TakeTheOrder(c, &app, &pos, &tablet); },
          c.Check([&] {
            // The kitchen's ticket, printed by the server: the table and its lines.
            QStringList tickets;
            for (int i = 0; i < 100 && (tickets = queues.Jobs("Kitchen_Q")).isEmpty(); ++i) QThread::msleep(100);
            ASSERT_EQ(tickets.size(), 1);
            EXPECT_TRUE(tickets[0].contains(kTable)) << tickets[0].toStdString();
            EXPECT_TRUE(tickets[0].contains("Hot Chocolate")) << tickets[0].toStdString();
            EXPECT_TRUE(tickets[0].contains("Croissant")) << tickets[0].toStdString();
          }),
          [&] { return PayByCard(c, &app, pos, &tabletSale); }});
  ASSERT_GT(tabletSale, 0);
  const QString guid = tablet.DM1.Scalar("select GUID from OPENTABLETEMP where OPENTABLEID = ?", {tabletSale}).toString();
  const int storeSale = tablet.DM1.Scalar("select INVREF from OPENTABLETEMP where OPENTABLEID = ?", {tabletSale}).toInt();
  ASSERT_GT(storeSale, 0) << "the store answered with its reference";
  {
    const QSqlRecord head = c.Rows("select GUID, trim(TABLENUMBER), COMMENT, TOTAL, TABLEVAT, USERID from OPENTABLETEMP "
                                   "where OPENTABLEID = ?",
                                   {storeSale})
                                .value(0);
    EXPECT_EQ(head.value(0).toString(), guid);
    EXPECT_EQ(head.value(1).toString(), kTable);
    EXPECT_EQ(head.value(2).toString(), "closed");
    EXPECT_EQ(c.Money(head.value(3)), c.Money("64.00"));
    EXPECT_NEAR(c.Money(head.value(4)).ToDouble(), 64.0 * 15 / 115, 0.006);
    EXPECT_EQ(head.value(5).toInt(), casey);
    QStringList lines;
    for (const QSqlRecord& r : c.Rows("select p.PRODUCTNAME, l.QUANTITY, l.TOTAL from SOLDLINKSTEMP l join "
                                      "PRODUCTSSOLDTEMP p on p.PRODUCTSSOLDID = l.PRODUCTSSOLDID where l.OPENTABLEID = ? "
                                      "order by 1",
                                      {storeSale}))
      lines << r.value(0).toString().trimmed() + " x" + QString::number(r.value(1).toDouble()) + " " +
                   c.Money(r.value(2)).Format(2);
    EXPECT_EQ(lines, QStringList({"Croissant x1 12.00", "Hot Chocolate x2 52.00"}));
    const QList<QSqlRecord> pay = c.Rows("select WAYOFPAYMENT, TOTAL from PAYMENTTEMP where OPENTABLEID = ?", {storeSale});
    ASSERT_EQ(pay.size(), 1);
    EXPECT_EQ(pay[0].value(0).toString(), "Credit Card");
    EXPECT_EQ(c.Money(pay[0].value(1)), c.Money("64.00"));
    // The kitchen's rows of the sale: the order's lines, stored as sent.
    QStringList orders;
    for (const QSqlRecord& r :
         c.Rows("select trim(DESCRIPTION), QTY, ORDERSENT from ORDERS where INVNUMBER = ? order by 1", {storeSale}))
      orders << r.value(0).toString() + " x" + r.value(1).toString() + (r.value(2).toBool() ? " sent" : " not sent");
    EXPECT_EQ(orders, QStringList({"Croissant x1 sent", "Hot Chocolate x2 sent"}));
    EXPECT_EQ(c.Value("select QUANTITY from PRODUCT where PRODUCTNAME = 'Hot Chocolate'").toDouble(), chocolateBefore - 2)
        << "the store's stock moved once";
  }
  c.Sales << RMonthSale{storeSale, "table", "Credit Card", c.Money("64.00"), c.Day(5), false};

  // ---- the afternoon: the bakery shelf counted with the warehouse app and uploaded ----
  c.SetClock(5, QTime(15, 0));
  tablet.PosForm->hide();
  QList<QPair<QString, QString>> counts{{"6001000000035", "7"}, {"6001000000059", "3"}};  // croissants, sourdough
  QMap<QString, double> held;
  for (const char* name : {"Croissant", "Sourdough Loaf"})
    held[name] = c.Value("select QUANTITY from PRODUCT where PRODUCTNAME = ?", {QString(name)}).toDouble();
  QString answer;
  c.Walk([&] { return ScanTheShelf(c, &app, &counts, &answer); });
  EXPECT_TRUE(answer.startsWith("Number of records processed 2")) << answer.toStdString();
  EXPECT_TRUE(answer.endsWith(" Number of lines not imported 0")) << answer.toStdString();
  const QList<QSqlRecord> sheets =
      c.Rows("select STOCKTAKEID, STOCKTAKE_TYPE, PROCESS_STATUS from STOCKTAKES where STOCKTAKE starting with "
             "'App Scan: Bakery shelf'");
  ASSERT_EQ(sheets.size(), 1);
  EXPECT_EQ(sheets[0].value(1).toString(), "qtyStockTake");
  EXPECT_EQ(sheets[0].value(2).toString(), "Pending") << "the back office posts it";
  QStringList lines;
  for (const QSqlRecord& r : c.Rows("select p.PRODUCTNAME, t.QTYOLD, t.QTY, t.QTYVAR from TRACKQTYUPDATE t join PRODUCT p "
                                    "on p.PRODUCTID = t.PRODUCTID where t.STOCKTAKEID = ? order by 1",
                                    {sheets[0].value(0)}))
    lines << QString("%1 held %2 counted %3 variance %4")
                 .arg(r.value(0).toString().trimmed())
                 .arg(r.value(1).toDouble())
                 .arg(r.value(2).toDouble())
                 .arg(r.value(3).toDouble());
  EXPECT_EQ(lines, QStringList({QString("Croissant held %1 counted 7 variance %2").arg(held["Croissant"]).arg(7 - held["Croissant"]),
                                QString("Sourdough Loaf held %1 counted 3 variance %2")
                                    .arg(held["Sourdough Loaf"])
                                    .arg(3 - held["Sourdough Loaf"])}));
  c.Notes["devices.stocktake"] = sheets[0].value(0);
  app.close();
}
