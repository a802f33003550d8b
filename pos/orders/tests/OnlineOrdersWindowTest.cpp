// The Online Orders window on a real store: reading poll replies with the local server up and down, the
// detail boxes and "View", the methods of an order document, "Search", and printing a logged order
// through the stand-in printing library.
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QScreen>
#include <QtNetwork/QTcpServer>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "pos/core/StartUpUnit.h"
#include "pos/core/tests/BackOfficeFixture.h"
#include "pos/documents/ReOpenTableU.h"
#include "pos/orders/frmCaselotNotificationU.h"
#include "pos/orders/tests/OnlineOrderFixtures.h"
#include "testsupport/FakeServerMethodPeer.h"
#include "testsupport/LayoutCheck.h"
#include "testsupport/ScopedEnv.h"

namespace {

using namespace onlineorders::fixtures;

// Agrees with the time SetUp fixes on the clock, 28 December 2026 at 09:30:00, so the two have to
// be changed together.
const QString kChecked = "Last Checked: 28/12/2026 09:30:00";

QStringList Lines(const QListWidget& list) {
  QStringList lines;
  for (int i = 0; i < list.count(); ++i) lines << list.item(i)->text();
  return lines;
}

class OnlineOrdersWindowTest : public backoffice::BackOfficeTest {
protected:
  void SetUp() override {
    BackOfficeTest::SetUp();
    platform::Clock::SetFixed(QDateTime(QDate(2026, 12, 28), QTime(9, 30, 0)));
    Window = TfrmCaselotNotification::Instance();
    ASSERT_NE(Window, nullptr);
    LocalServer = testsupport::FakeLocalServerTls("client-secret");
    // The peer has its own port, so the form is pointed at it here. Reach_Server() fails once the
    // peer is gone, which the test without a local server relies on.
    Form->fIP = "127.0.0.1";
    Form->fPort = LocalServer->Port();
    Log = Home.Path("printworks.log");
    // The library learns of the log path only through this variable, so it has to be set before a
    // test prints.
    qputenv("QUELTO_PRINTWORKS_LOG", Log.toUtf8());
  }
  void TearDown() override {
    // The fixed time is set through a static call and would otherwise carry over into tests that
    // run later in the same process.
    platform::Clock::Reset();
    BackOfficeTest::TearDown();
  }
  // Whichever build is chosen lands under the one name libPrintworks.so. QFile::copy does not
  // overwrite, so a second call in the same test fails unless the file is removed first. The
  // ASSERT ends only this helper; the calling test goes on.
  void InstallLibrary(const QString& build = "quelto_printworks_stub") {
    ASSERT_TRUE(QFile::copy(testsupport::SimLibrary(build), Home.Path("libPrintworks.so")));
  }
  // The texts the printing library was handed, one entry per call.
  QList<QMap<QString, QString>> Printed() const {
    // Reads the log from its start, so the result grows with each print in a test, and the counts
    // expected are running totals. A log that cannot be opened gives an empty list, the same as no
    // prints.
    QList<QMap<QString, QString>> calls;
    QFile f(Log);
    if (!f.open(QIODevice::ReadOnly)) return calls;
    QMap<QString, QString> call;
    QString key;
    for (const QByteArray& raw : f.readAll().split('\n')) {
      const QString line = QString::fromUtf8(raw);
      // A blank line closes a call only after "items=" has been seen, because the other texts may
      // hold blank lines themselves. A record without that closing line is not returned.
      if (line.isEmpty() && key == "items") {
        calls << call;
        call.clear();
        key.clear();
      } else if (line.startsWith("export=") || line.startsWith("order=") || line.startsWith("address=") ||
                 line.startsWith("items=")) {
        key = line.section('=', 0, 0);
        // Only the first equals sign separates key from text; later ones stay in the text.
        call.insert(key, line.section('=', 1));
      } else {
        // For example "address=", four blank lines and then "011" give the value "\n\n\n\n\n011".
        // The empty piece after the file's last line break also lands here, under an empty key,
        // and is dropped because that call is never added.
        call[key] += "\n" + line;  // the boxes' texts span lines
      }
    }
    return calls;
  }
  // Status comes last in the parameters but before the blob in the statement, so the value list
  // swaps the two. The commit makes the row visible to other transactions.
  void LogDocument(const QString& name, const QString& guid, const QString& blob, const QString& status = "success") {
    ExecSql(Sql(),
            "insert into INTEGRATION_LOG (INL_ID, INL_NAME, INL_JOB_NAME, INL_GUID, INL_STATUS, INL_BLOB) "
            "values (-1, ?, 'create order', ?, ?, ?)",
            {name, guid, status, blob});
    Commit();
  }

  TfrmCaselotNotification* Window = nullptr;
  // The local application server: each listed order is uploaded to it as a till order.
  std::unique_ptr<testsupport::FakeServerMethodPeer> LocalServer;
  QString Log;
  // Covers the variable from construction on; SetUp then puts the real path in it.
  ScopedEnv LogEnv{"QUELTO_PRINTWORKS_LOG", ""};
  std::unique_ptr<testsupport::PrivateFirebird> Server;  // stopped after the store is closed
};

struct RPollCase {
  const char* name;
  const char* type;
  QString reply;
  QStringList lines;     // lbHome afterwards, after "Last Checked: "
  QStringList messages;  // shown, in order
  QString lastOrder;     // the main form's last order number afterwards
  bool shown;
  int uploads;           // orders made till orders on the local server
};

// Starting from ON-7 shows whether a reply moved the last order number. With two orders both are
// listed and uploaded, and the number ends at 1002. With three stated and one given, order 5 is
// still listed, uploaded and remembered, but a message appears and the window stays hidden.
TEST_F(OnlineOrdersWindowTest, APollReplyListsItsOrdersWhileTheLocalServerAnswers) {
  const RPollCase cases[] = {
      {"no orders", "onlineorder", R"({"total_orders":"0","orders":[]})", {""}, {}, "ON-7", true, 0},
      {"two orders", "onlineorder", kJsonTwoOrders,
       {"", "Received Order: 1001  From: deli.example", "Received Order: 1002  From: shop.example"}, {}, "1002", true,
       2},
      {"more stated than listed", "onlineorder", R"({"total_orders":3,"orders":[{"order_id":"5","store_url":"a"}]})",
       {"", "Received Order: 5  From: a"}, {"Error - please see system response"}, "5", false, 1},
      {"status reply", "onlineorder", R"({"status":"error","description":"Invalid key"})", {"error Invalid key"}, {},
       "ON-7", false, 0},
      {"empty reply", "onlineorder", "", {"No info was found. Last order: ON-7"}, {}, "ON-7", false, 0},
      {"not JSON", "onlineorder", "<html>busy</html>", {""}, {"Error - please see system response"}, "ON-7", false, 0},
      {"XML list", "caselot", kXmlOneOrder, {"", "O000042"}, {}, "O000042", true, 1},
  };
  for (const RPollCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh window each time.
    Form->SetCaselotNotification(nullptr);
    Window = TfrmCaselotNotification::Instance();
    Form->fCaseLastOrder = "ON-7";
    testsupport::ScopedDialogs dialogs;
    for (const QString& m : c.messages) dialogs->ExpectMessage(m);
    // The peer lives through the whole table and its record of calls keeps growing, so a row's
    // uploads are the difference from this count.
    const auto before = LocalServer->CallsOf("Upload_CSV_Data").size();
    Window->GetOrderCount(c.reply, c.type);
    EXPECT_EQ(LocalServer->CallsOf("Upload_CSV_Data").size() - before, c.uploads);
    // An empty string in the expected lines is a row of its own: "no orders" expects two rows, the
    // time line and a blank one.
    EXPECT_EQ(Lines(*Window->lbHome), QStringList{kChecked} + c.lines);
    EXPECT_EQ(Form->fCaseLastOrder, c.lastOrder);
    EXPECT_EQ(Window->isVisible(), c.shown);
    if (c.lastOrder != "ON-7") {
      EXPECT_EQ(Window->edtCaselotNo->text(), c.lastOrder);
    }
  }
}

TEST_F(OnlineOrdersWindowTest, WithoutTheLocalServerTheReplyIsDroppedAndTheServerStarted) {
  // Puts a file where the home screen looks for the local server program, so that there is
  // something to start.
  Home.WriteFile(kLocalServerProgram, "#!/bin/sh\n");
  const QString address = Form->fIP;
  // Read before the reset below, after which LocalServer is null; the number is wanted only for
  // the failure text.
  const quint16 port = LocalServer->Port();
  LocalServer.reset();
  ASSERT_FALSE(Form->Reach_Server()) << "port " << port;
  Form->fCaseLastOrder = "ON-7";
  // Another program's local server on this machine keeps the home screen from starting one.
  const bool serverRuns = IsProcessRunning(kLocalServerProgram);
  {
    // The recording main form starts nothing, so the home screen says the start failed.
    testsupport::ScopedDialogs dialogs;
    if (!serverRuns) dialogs->ExpectMessage(QString(kLocalServerProgram) + " could not be started.");
    Window->GetOrderCount(kJsonTwoOrders, "onlineorder");
  }
  EXPECT_EQ(Lines(*Window->lbHome),
            (QStringList{kChecked,
                         "ERROR: Unable to connect to local server: " + address + " attempting server start.."}));
  EXPECT_TRUE(Window->isVisible());
  EXPECT_EQ(Form->fCaseLastOrder, "ON-7") << "no order was read";
  EXPECT_EQ(Window->edtCaselotNo->text(), "");
  EXPECT_EQ(Form->Started, serverRuns ? QStringList{} : QStringList{Home.Path(kLocalServerProgram)});
}

TEST_F(OnlineOrdersWindowTest, ViewShowsTheOrderOfTheLastReplyAndPreviewsItsBoxes) {
  InstallLibrary();
  // The base class holds the reply and the list lines as plain values under the same names as the
  // window's widgets. The qualified name reaches the value; Window->memResponse alone would be the
  // text box.
  Window->TCaselotNotificationScreen::memResponse = kJsonTwoOrders;
  Window->TCaselotNotificationScreen::lbHome = QStringList{kChecked, "", "Received Order: 1001  From: deli.example"};
  Window->Show();
  Window->edtCaselotNo->setText("1001");
  Window->Button1->click();
  EXPECT_EQ(Window->PageControl1->currentWidget(), Window->tsOrderDetails);
  // Rows count from 0: the time line, the blank line, then order 1001.
  EXPECT_EQ(Window->lbHome->currentRow(), 2);
  EXPECT_EQ(Window->DateEdit2->date(), QDate(2026, 12, 28));
  EXPECT_EQ(Window->memOrder->toPlainText().section('\n', 0, 0), "Order: 1001");
  // A number the reply does not hold: the preview shows the boxes as they were.
  Window->edtCaselotNo->setText("999");
  Window->Button1->click();
  const auto printed = Printed();
  ASSERT_EQ(printed.size(), 2);
  EXPECT_EQ(printed[0]["export"], "Print_Caselot_Order");
  EXPECT_EQ(printed[0]["order"], Window->memOrder->toPlainText());
  EXPECT_EQ(printed[0]["address"], "Acme\n1 Long St\nUnit 4\nCape Town\nWestern Cape\n0821234567");
  EXPECT_EQ(printed[0]["items"].section('\n', 0, 0), "2 Flat White");
  EXPECT_EQ(printed[1], printed[0]);

  // No number typed: the status line says so, and the boxes still go to the preview.
  Window->edtCaselotNo->clear();
  Window->Button1->click();
  // The status text replaces the earlier order line instead of being added below it.
  EXPECT_EQ(Lines(*Window->lbHome), (QStringList{kChecked, "Select an order number"}));
  EXPECT_EQ(Printed().size(), 3);
}

TEST_F(OnlineOrdersWindowTest, AnOrderDocumentSetsTheDeliveryAndPaymentMethods) {
  // A template filled in two steps: the inner text gets its delivery and payment codes first, then
  // takes the place of %1 inside the order.
  const QString doc = "<?xml version=\"1.0\"?><orders><total_records>1</total_records><order><n>1</n>"
                      "<order_id>O000042</order_id>%1</order></orders>";
  const QString both =
      "<order_delivery_method>%1</order_delivery_method><order_payment_method>%2</order_payment_method>";
  const struct {
    const char* name;
    QString reply;
    QString number;
    bool read;
    int delivery, payment;  // combo indexes afterwards; they start at 0 and 3
    bool message;
  } cases[] = {
      {"collection, online", doc.arg(both.arg(2).arg(5)), "O000042", true, 1, 4, false},
      {"codes not in the lists", doc.arg(both.arg(4).arg(6)), "O000042", true, 2, 5, false},
      {"no such order", doc.arg(both.arg(2).arg(5)), "O000043", true, 0, 3, false},
      {"no payment method", doc.arg("<order_delivery_method>2</order_delivery_method>"), "O000042", false, 0, 3, true},
      {"a method that is no number", doc.arg(both.arg(2).arg("card")), "O000042", false, 0, 3, true},
      {"not XML", R"({"orders":[]})", "O000042", false, 0, 3, true},
      {"no number", doc.arg(both.arg(2).arg(5)), "  ", false, 0, 3, false},
      {"no document", "", "O000042", false, 0, 3, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both combos go back to 0 and 3 for each row, so an index left over from the row before
    // cannot pass for a result.
    Window->cbDeliveryMethod->setCurrentIndex(0);
    Window->cbPaymentMethod->setCurrentIndex(3);
    testsupport::ScopedDialogs dialogs;
    // Failure and message are separate results. Three rows fail with this message, while a blank
    // number or an empty document returns false without one.
    if (c.message) dialogs->ExpectMessage("Unable to read order response");
    EXPECT_EQ(Window->PopuldateProcessOrder(c.reply, c.number), c.read);
    EXPECT_EQ(Window->cbDeliveryMethod->currentIndex(), c.delivery);
    EXPECT_EQ(Window->cbPaymentMethod->currentIndex(), c.payment);
    // What the order update reads.
    EXPECT_EQ(Window->TCaselotNotificationScreen::cbPaymentMethod, c.payment);
  }
}

TEST_F(OnlineOrdersWindowTest, SearchStoresTheTypedNumberAndPolls) {
  // The name is in mixed case here and in lower case in the lost-server test, and the number is
  // stored in both, so the look-up must not depend on the spelling's case.
  ExecSql(Sql(), "insert into INTEGRATION (INT_ID, INT_NAME, INT_SETTING3_VALUE, INT_ACTIVE) "
                 "values (90, 'OnlineOrder', '100', true)");
  Commit();
  // Starts on another page, so that the change to the home page can be seen.
  Window->PageControl1->setCurrentWidget(Window->tsResponse);
  Window->edtCaselotNo->setText("1042");
  Form->fOnlineOrderActive = Form->fCaseLotActive = false;  // the poll then only says so
  Window->btnSearch->click();
  EXPECT_EQ(Window->PageControl1->currentWidget(), Window->tsHome);
  EXPECT_EQ(Scalar("select INT_SETTING3_VALUE from INTEGRATION where INT_ID = 90").toString(), "1042");
  // Brings the list box up to date with the stored lines before they are compared: the search line
  // first, then the two from the inactive poll.
  Window->Refresh();
  EXPECT_EQ(Lines(*Window->lbHome), (QStringList{"...search for 1042", "Online integration is not Active",
                                                 "Use program options to set active"}));
}

TEST_F(OnlineOrdersWindowTest, ALostDatabaseServerIsAMessageAndTheNextTryWorks) {
  ExecSql(Sql(), "insert into INTEGRATION (INT_ID, INT_NAME, INT_SETTING3_VALUE, INT_ACTIVE) "
                 "values (90, 'onlineorder', '100', true)");
  Commit();
  // A server of the test's own can be killed and restarted while Server keeps hold of it; the
  // member outlives the test body, so the store can still be closed.
  Server = MoveToPrivateServer();
  Form->fOnlineOrderActive = Form->fCaseLotActive = false;
  Window->edtCaselotNo->setText("1042");
  Server->Kill();
  {
    testsupport::ScopedDialogs dialogs;
    // The expectations follow the order of the calls below: the failed save from "Search", then
    // the failed read from PrintOrder.
    dialogs->ExpectMessage(QString("The last order number could not be saved: ") + kLostLinkMessage);
    dialogs->ExpectMessage("The online order could not be read: ");
    Window->btnSearch->click();
    Window->PrintOrder("1042", true, "onlineorder");
  }
  Server->Restart();
  // The test reconnects nothing itself and types nothing again; the number box still holds 1042,
  // and the click alone has to recover.
  Window->btnSearch->click();
  EXPECT_EQ(Scalar("select INT_SETTING3_VALUE from INTEGRATION where INT_ID = 90").toString(), "1042");
}

TEST_F(OnlineOrdersWindowTest, ALineOfTheListOpensWholeForReading) {
  Window->TCaselotNotificationScreen::lbHome = QStringList{kChecked, "", "Received Order: 1001  From: deli.example"};
  Window->Show();
  // The double-click handler takes no argument and works from the list's current row, so the row
  // is selected after Show() has filled the list.
  Window->lbHome->setCurrentRow(2);
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectInput("Inspect", std::nullopt);
  Window->lbHomeDblClick();
  ASSERT_EQ(dialogs->ShownDialogs().size(), 1u);
  EXPECT_EQ(dialogs->ShownDialogs()[0].value, "Received Order: 1001  From: deli.example");
}

TEST_F(OnlineOrdersWindowTest, PrintingALoggedOrderPrefersTheMarketplaceDocument) {
  InstallLibrary();
  const QString json = R"({"total_orders":1,"orders":[{"order_id":"ab12","firstname":"Jo","lastname":"Ng",)"
                       R"("total":"9.5",)"
                       R"("telephone":"011","items":[{"quantity":1,"name":"Tea","total":"9.5","itemcode":"T1"}]}]})";
  // Gives the XML order the same id as the JSON one, so that two documents compete for one order.
  const QString xml = QString(kXmlOneOrder).replace("O000042", "ab12");
  // Only the online-order service's document: the second look-up finds it.
  LogDocument("onlineorder", "AB12", json);
  // Matches the wanted id exactly but has the status "error". The JSON still prints, so the
  // look-up has to pass over this row and accept AB12 for ab12.
  LogDocument("onlineorder", "ab12", "<not this>", "error");
  Window->PrintOrder("ab12", true, "onlineorder");
  auto printed = Printed();
  ASSERT_EQ(printed.size(), 1);
  EXPECT_EQ(printed[0]["order"].section('\n', 0, 0), "Order: ab12");
  EXPECT_EQ(printed[0]["items"], "1 Tea\nItem Price: 9.50\nTotal: 9.50\nItem Code: T1");
  // The document names no address parts, yet their five lines stay as blanks and the telephone
  // remains on the sixth.
  EXPECT_EQ(printed[0]["address"], "\n\n\n\n\n011");
  EXPECT_EQ(Window->TCaselotNotificationScreen::memResponse, json);

  // With the marketplace's document too, that one prints, and the response page shows it.
  LogDocument("Caselot", "ab12", xml);
  // The arguments are the same as before, type included; only the extra log row changes which
  // document is used.
  Window->PrintOrder("ab12", true, "onlineorder");
  printed = Printed();
  ASSERT_EQ(printed.size(), 2);
  EXPECT_EQ(printed[1]["order"].section('\n', 0, 0), "order id: ab12");
  EXPECT_EQ(printed[1]["address"], "address1: 5 Hill Rd\ncity: Lusaka");
  Window->ViewResponse1->trigger();
  EXPECT_EQ(Window->PageControl1->currentWidget(), Window->tsResponse);
  EXPECT_EQ(Window->memResponse->toPlainText(), xml);

  // The log look-up ignores letter case, the order's id does not: the document is found, nothing prints.
  Window->PrintOrder("AB12", true, "onlineorder");
  EXPECT_EQ(Printed().size(), 2);
  EXPECT_EQ(Window->memResponse->toPlainText(), xml);
}

TEST_F(OnlineOrdersWindowTest, OrdersThatCannotBePrintedAreNamed) {
  LogDocument("onlineorder", "blank", "   ");
  LogDocument("onlineorder", "1001", kJsonTwoOrders);
  const struct {
    const char* name;
    const char* library;  // nullptr: none in the program folder
    const char* order;
    const char* message;
  } cases[] = {
      {"no document", "quelto_printworks_stub", "404", "Order not found"},
      {"a blank document", "quelto_printworks_stub", "blank", "Order not found"},
      {"no library", nullptr, "1001", "libPrintworks.so not found / not loaded"},
      {"a library without the report", "quelto_printworks_stub_partial", "1001",
       "\"Print_Caselot_Order\" function not found"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // InstallLibrary cannot copy over an existing file, and the row without a library needs the
    // folder to have none.
    QFile::remove(Home.Path("libPrintworks.so"));
    if (c.library) InstallLibrary(c.library);
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage(c.message);
    Window->PrintOrder(c.order, true, "onlineorder");
  }
  // Checked after the loop, so it covers the four rows together.
  EXPECT_TRUE(Printed().isEmpty());
}

TEST_F(OnlineOrdersWindowTest, TheOpenSalesListPrintsThroughTheWindow) {
  InstallLibrary();
  LogDocument("onlineorder", "1002", kJsonTwoOrders);
  orders::InstallOnlineOrdersScreen();
  ASSERT_TRUE(TReopenHooks::PrintOnlineOrder);
  TReopenHooks::PrintOnlineOrder("1002", true, "onlineorder");
  // The hook is static and would stay set for later tests.
  TReopenHooks::PrintOnlineOrder = nullptr;
  const auto printed = Printed();
  ASSERT_EQ(printed.size(), 1);
  // The document holds two orders, and only the one asked for may reach the printer. Its two blank
  // lines count as sections here.
  EXPECT_EQ(printed[0]["order"].section('\n', 0, 4), "Order: 1002\n\n\nshop.example\nSam Lee");
}

TEST_F(OnlineOrdersWindowTest, CloseHidesTheOneWindowAndTheProgramCloseHidesItToo) {
  TfrmCaselotNotification::Open();
  EXPECT_TRUE(Window->isVisible());
  EXPECT_EQ(Window->PageControl1->currentWidget(), Window->tsHome);
  EXPECT_FALSE(Window->PageControl1->tabBar()->isVisible()) << "pages change only through the buttons";
  EXPECT_TRUE(Window->windowFlags() & Qt::WindowStaysOnTopHint);
  Window->AdvGlowButton5->click();
  EXPECT_FALSE(Window->isVisible());
  // Shows the window again after it was closed, and the next check expects the same object:
  // closing hides it without destroying it.
  orders::ShowOnlineOrders();
  EXPECT_EQ(TfrmCaselotNotification::Instance(), Window) << "one window for the program's life";
  Form->CloseCaselotNotification();
  EXPECT_FALSE(Window->isVisible());
  EXPECT_TRUE(QFileInfo(Home.Path("temp")).isDir());
}

TEST_F(OnlineOrdersWindowTest, Screenshots) {
  Window->TCaselotNotificationScreen::memResponse = kJsonTwoOrders;
  Window->TCaselotNotificationScreen::lbHome =
      QStringList{kChecked, "", "Received Order: 1001  From: deli.example", "Received Order: 1002  From: shop.example"};
  Window->edtCaselotNo->setText("1002");
  Window->Show();
  testsupport::ShowOnEveryDisplay(*Window, QSize(640, 560), "OnlineOrdersHome");
  // The details page of order 1001, on the smallest till display.
  InstallLibrary();
  QScreen* screen = testsupport::TillScreen(QSize(1024, 768));
  ASSERT_NE(screen, nullptr);
  Window->setScreen(screen);
  QRect place(QPoint(0, 0), QSize(640, 560));
  // On a display whose free area is the full 1024 by 768 from 0,0, the window's corner comes to
  // 192,104.
  place.moveCenter(screen->availableGeometry().center());
  Window->setGeometry(place);
  Window->Show();
  Window->edtCaselotNo->setText("1001");
  Window->Button1->click();
  // Lets pending layout and paint events run before the fit is measured and the picture taken.
  QCoreApplication::processEvents();
  ASSERT_EQ(Window->PageControl1->currentWidget(), Window->tsOrderDetails);
  EXPECT_TRUE(testsupport::Fits(*Window));
  testsupport::Screenshot(*Window, "OnlineOrdersDetails");
}

}  // namespace
