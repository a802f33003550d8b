// Sending and saving kitchen orders on a real store: the order box stored as the sale's unsent lines,
// "Send Order" and "Do Not Send", re-sending and cancelling, the reprint marks, the bill's "Print", the
// remaining portions, and the kitchen outbox against a stand-in printing library, loopback kitchen
// displays and a loopback local server.
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtSql/QSqlQuery>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTabWidget>

#include "platform/Clock.h"
#include "pos/entry/tests/EntryFixture.h"
#include "pos/orders/KitchenOutbox.h"
#include "pos/orders/OrderGrid.h"
#include "pos/orders/OrderSending.h"
#include "pos/orders/OrderStore.h"
#include "pos/sales/RemoveProductU.h"
#include "shared/OrderSnapshot.h"
#include "testsupport/FakeKitchenDisplay.h"
#include "testsupport/FakeServerMethodPeer.h"
#include "testsupport/LayoutCheck.h"
#include "testsupport/ScopedEnv.h"
#include "testsupport/TestEnv.h"

using namespace entrytest;
using namespace orders;

namespace {

class OrderSendTest : public EntryTest {
protected:
  void SetUp() override {
    EntryTest::SetUp();
    InstallOrderBox();
    Product({.id = 200, .name = "Burger", .retail = "50.0000", .cost = "20.0000"});
    Product({.id = 210, .name = "Chips", .retail = "15.0000", .cost = "5.0000"});
    Cash->PageControl->setTabVisible(Cash->PageControl->indexOf(Cash->TabSheet2), true);
    // From here to the display addresses is the quiet baseline: with the printer disabled and no
    // display active, a send has nowhere to deliver to until a test changes these settings.
    Reg.WriteBool("CReg", "SendOrderNewSale", false);
    Reg.WriteBool("CReg", "DisableKitchPrinter", true);
    Reg.WriteBool("Slip", "KDS_Active", false);
    Reg.WriteBool("Slip", "KDS_Old", false);
    for (const char* ip : {"KDS_IP", "KDS_IP2", "KDS_IP3"}) Reg.WriteString("Slip", ip, "");
    // Refused is read when the form asks, not when this is set, so a test can change the set
    // between two clicks.
    Cash->Env.CheckAccess = [this](int right) { return !Refused.contains(right); };
    Cash->KitchenOutbox->DisplayWaitMs = 3000;
    Log = Home.Path("printworks.log");
    // The path depends on Home, so the variable that LibraryLog set to an empty text as the
    // fixture was built gets its real value here.
    qputenv("QUELTO_PRINTWORKS_LOG", Log.toUtf8());
  }
  void TearDown() override {
    // The hooks outlive the fixture. The SMS test sets one that captures a local list by
    // reference, so a hook left in place would let a later test write into a list that is gone.
    TOrderSendHooks::Send_SMSNotify = nullptr;
    TCashFormHooks::SaveOrsendorder = nullptr;
    TCashFormHooks::Print_Order = nullptr;
    TRemoveHooks::PrintCancelOrder = nullptr;
    EntryTest::TearDown();
  }

  // Product pid rung up from its button, with the product's name as the line's text.
  void Ring(int pid, int qty = 1) {
    // Any product other than 200 is labelled "Chips"; a third product needs its own text here. The
    // empty text after the location names no printer, which is why the real library test calls
    // AddNew itself.
    Cash->AddNew(pid, qty, platform::Currency(), QString(), pid == 200 ? "Burger" : "Chips", Cash->Get_POSLocation(),
                 QString(), -1, false, QString());
  }
  // A stored sale of two burgers and chips; its order box holds their lines, not yet saved.
  void StoredSale() {
    Ring(200, 2);
    Ring(210);
    // An ASSERT in a helper ends just the helper: the failure is recorded, but the calling test
    // goes on with a half-built sale.
    ASSERT_TRUE(Cash->addProduct(true, false));
    Cash->UpdateTableFlag = false;
    // This number comes back in the ticket's table field, in the waiting label as "table 7" and in
    // the first line of the SMS, so a change here breaks those checks.
    Cash->ServerTableNum = "7";
    ASSERT_NE(Cash->opentable_ID_Var, 0);
    ASSERT_FALSE(Cash->NewTableFlag);
  }
  void UseLibrary() {
    Reg.WriteBool("CReg", "DisableKitchPrinter", false);
    const QString target = Home.Path("libPrintworks.so");
    // QFile::copy does not overwrite and returns false when the target exists, so without this
    // check a second call in one test would fail.
    if (!QFile::exists(target)) {
      ASSERT_TRUE(QFile::copy(testsupport::SimLibrary("quelto_printworks_stub"), target));
    }
  }
  // Display n (1..3) on the fake.
  void UseDisplay(int n, const testsupport::FakeKitchenDisplay& d) {
    // The first display's keys carry no number: n = 1 writes KDS_IP and KDS_PORT, n = 2 writes
    // KDS_IP2 and KDS_PORT2. The port is read from the fake at this moment, so a display that was
    // reopened has to be passed in again.
    Reg.WriteBool("Slip", "KDS_Active", true);
    Reg.WriteString("Slip", n == 1 ? "KDS_IP" : QString("KDS_IP%1").arg(n), "127.0.0.1");
    Reg.WriteString("Slip", n == 1 ? "KDS_PORT" : QString("KDS_PORT%1").arg(n), QString::number(d.Port()));
  }
  // Runs the event loop until the outbox is idle or waitMs has passed. It reports no timeout
  // itself; the checks after it show whether the delivery took place.
  void WaitForDisplays(int waitMs = 8000) {
    QElapsedTimer t;
    t.start();
    while (!Cash->KitchenOutbox->Idle() && t.elapsed() < waitMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // A further 200 ms of events lets a late or doubled message arrive before the caller counts
    // lines. With the outbox idle at 150 ms, the second loop runs until 350 ms.
    const qint64 settle = t.elapsed() + 200;
    while (t.elapsed() < settle) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  // "qty description" of the stored lines of the sale, sent or not, in the order written.
  QStringList Stored(bool sent) {
    Db->MainTransaction.StartTransaction();
    QSqlQuery q = ExecSql(Sql(),
                          QString("select QTY, DESCRIPTION from ORDERS where INVNUMBER = ? and ORDERSENT = %1 "
                                  "order by ORDERINDEX")
                              .arg(sent ? "true" : "false"),
                          {Cash->opentable_ID_Var});
    QStringList rows;
    while (q.next()) rows << q.value(0).toString() + " " + q.value(1).toString();
    return rows;
  }
  // Gives the same "qty description" text as Stored, so box and table can be held against the same
  // list. Empty rows are left out, among them the blank one at the end of the box.
  QStringList Shown(const TOrderGrid* grid) const {
    QStringList rows;
    for (int r = 0; r < grid->Box().RowCount(); ++r)
      if (!grid->Box().IsEmptyRow(r)) rows << grid->Box().Cell(r, cQty) + " " + grid->Box().Cell(r, cDescription);
    return rows;
  }
  // Gives the first column of the first row. No row gives an invalid QVariant, which reads as null
  // and converts to 0, so a check for either does not by itself prove that a row exists.
  QVariant Scalar(const QString& sql, const QVariantList& params = {}) {
    Db->MainTransaction.StartTransaction();
    QSqlQuery q = ExecSql(Sql(), sql, params);
    return q.next() ? q.value(0) : QVariant();
  }
  // A column name cannot be bound as a parameter, so it is put into the SQL text; pass literals
  // from the tests. A null counter reads as 0.
  int Counter(const char* column) {
    return Scalar(QString("select coalesce(%1, 0) from OPENTABLETEMP where OPENTABLEID = ?").arg(column),
                  {Cash->opentable_ID_Var})
        .toInt();
  }
  // "kind/target state" of every outbox job, in order.
  QStringList Jobs() {
    // A ticket job for the normal mode has an empty target, which leaves a space right after the
    // slash: "ticket/ done" beside "display/1 done".
    Db->MainTransaction.StartTransaction();
    QSqlQuery q = ExecSql(Sql(), "select KO_KIND, KO_TARGET, KO_STATE from KITCHENOUTBOX order by KO_ID");
    QStringList jobs;
    while (q.next()) jobs << q.value(0).toString() + "/" + q.value(1).toString() + " " + q.value(2).toString();
    return jobs;
  }
  // The stand-in library's calls, each as its key=value lines.
  QList<QMap<QString, QString>> LibraryCalls() const {
    QList<QMap<QString, QString>> calls;
    QFile f(Log);
    // The log does not exist until the library writes to it, so a file that cannot be opened
    // counts as no calls.
    if (!f.open(QIODevice::ReadOnly)) return calls;
    QMap<QString, QString> call;
    for (const QByteArray& raw : f.readAll().split('\n')) {
      const QString line = QString::fromUtf8(raw);
      // A blank line closes a call. For "table=7\n\n" the split gives "table=7" and two empty
      // parts: the first stores the call, the second finds the map empty and adds nothing.
      if (line.isEmpty()) {
        if (!call.isEmpty()) calls << call;
        call.clear();
        continue;
      }
      // The key ends at the first "=", and later ones stay in the value, so a value may hold the
      // sign itself.
      call.insert(line.section('=', 0, 0), line.section('=', 1));
    }
    return calls;
  }
  // Decodes a box snapshot that the library logged as hex. Column 0 is the quantity, 1 the text
  // and 6 the reprint mark, so a marked row of two burgers reads "2 Burger [reprint]"; rows
  // without text are dropped. Each row with text must have at least seven columns.
  static QString Descriptions(const QString& hexStream) {
    QStringList texts;
    for (const QStringList& row : ordersnapshot::Read(QByteArray::fromHex(hexStream.toLatin1())))
      if (!row[1].isEmpty()) texts << row[0] + " " + row[1] + (row[6] == "reprint" ? " [reprint]" : "");
    return texts.join(", ");
  }
  // Sets up a re-send: with the focus in the confirmed box, btnSendOrder asks about the selected
  // line instead of sending the order box. A widget gets the keyboard focus only in an active
  // window, so the form is shown and activated first.
  void FocusConfirmed(int row) {
    Cash->show();
    QCoreApplication::processEvents();
    QApplication::setActiveWindow(Cash.get());
    Cash->Confirmed_Box->setFocus();
    Cash->Confirmed_Box->SelectRow(row);
  }

  // The numbers of the rights the form is denied; while it is empty, each right asked for is
  // granted.
  QSet<int> Refused;
  QString Log;
  ScopedEnv LibraryLog{"QUELTO_PRINTWORKS_LOG", ""};

  // The real printing library: the sale's burgers go to the kitchen's PDF queue, its chips to the bar's.
  void SendToTheRealLibrary() {
    // The folders stand in for printer queues: each ticket arrives as a PDF in the folder named
    // like its queue. They last until the end of this method, so the PDFs are read before it
    // returns.
    QTemporaryDir queues;
    ScopedEnv queueEnv("QUELTO_PRINT_QUEUES", queues.path().toUtf8());
    for (const char* q : {"Kitchen_Q", "Bar_Q"}) ASSERT_TRUE(QDir(queues.path()).mkdir(q));
    Reg.WriteString("Slip", "kitchen", "Kitchen_Q");
    // The chips are rung up for "bar" and their ticket is expected in Bar_Q, so the key kitchen2
    // is the one that serves "bar".
    Reg.WriteString("Slip", "kitchen2", "Bar_Q");
    Reg.WriteBool("CReg", "DisableKitchPrinter", false);
    ASSERT_TRUE(QFile::copy(testsupport::SimLibrary("Printworks"), Home.Path("libPrintworks.so")));
    Cash->AddNew(200, 2, platform::Currency(), QString(), "Burger", Cash->Get_POSLocation(), "kitchen", -1, false,
                 QString());
    Cash->AddNew(210, 1, platform::Currency(), QString(), "Chips", Cash->Get_POSLocation(), "bar", -1, false, QString());
    ASSERT_TRUE(Cash->addProduct(true, false));
    Cash->UpdateTableFlag = false;
    Cash->ServerTableNum = "7";
    Cash->btnSendOrder->click();
    EXPECT_EQ(Stored(true), (QStringList{"2 Burger", "1 Chips"}));
    EXPECT_EQ(Jobs(), QStringList{"ticket/ done"});
    // Expects exactly one PDF in the queue and returns its text. With several it returns their
    // file names instead, so the failing check shows what was printed; with none it returns an
    // empty text.
    const auto ticket = [&](const char* queue) {
      const QStringList files = QDir(queues.filePath(queue)).entryList({"*.pdf"}, QDir::Files, QDir::Name);
      return files.size() == 1 ? testsupport::PdfText(queues.filePath(queue) + "/" + files[0]) : files.join(",");
    };
    const QString kitchen = ticket("Kitchen_Q"), bar = ticket("Bar_Q");
    for (const char* word : {"new", "T NUM: 7", "please prepare", "2 Burger", "END"})
      EXPECT_TRUE(kitchen.contains(word)) << word << " in\n" << kitchen.toStdString();
    // Each ticket must also lack the other's product. The checks that it holds its own product are
    // needed beside these, since an empty text would pass here.
    EXPECT_FALSE(kitchen.contains("Chips")) << kitchen.toStdString();
    EXPECT_TRUE(bar.contains("1 Chips")) << bar.toStdString();
    EXPECT_FALSE(bar.contains("Burger")) << bar.toStdString();
  }
};

// ---- storing and loading ----

TEST_F(OrderSendTest, SavingTwiceKeepsOneCopyOfTheUnsentLinesAndLoadsThemBackInOrder) {
  StoredSale();
  EXPECT_TRUE(Cash->SaveOrsendorder(false));
  EXPECT_FALSE(Cash->SaveOrders());
  // The first save cleared the flag, and a save with it clear writes nothing. Setting it forces a
  // second write over the same lines, which must replace them: appending would give four rows.
  Cash->SetSaveOrders(true);
  EXPECT_TRUE(Cash->SaveOrsendorder(false));
  EXPECT_EQ(Stored(false), (QStringList{"2 Burger", "1 Chips"}));
  EXPECT_TRUE(Stored(true).isEmpty());

  // A save with nothing changed writes nothing, even with lines in the box.
  ExecSql(Sql(), "update ORDERS set QTY = '0' where DESCRIPTION = 'Chips'");
  Db->MainTransaction.Commit();
  // The quantity 0 set directly in the table is the marker: had this save written the box, the
  // chips would be stored as 1 again and the reload below would show "1 Chips".
  EXPECT_FALSE(Cash->SaveOrsendorder(false));
  Cash->Display_order();
  EXPECT_EQ(Shown(Cash->Order_Box), (QStringList{"2 Burger", " Chips"})) << "a stored quantity 0 shows empty";
  // After a load the box still ends in a blank row.
  EXPECT_TRUE(Cash->Order_Box->Box().IsEmptyRow(Cash->Order_Box->Box().RowCount() - 1));
  EXPECT_EQ(Cash->Order_Box->Box().Cell(0, cInsOwnerPID), "200");
}

TEST_F(OrderSendTest, ReloadingTheSameSaleKeepsTheLinesNotSavedYet) {
  StoredSale();
  ASSERT_TRUE(Cash->SaveOrsendorder(false));
  Cash->Display_order();
  Ring(210, 2);  // merges into the chips, not saved yet
  // The box now holds 1 stored and 2 new chips. Had the recalculation filled the box from ORDERS
  // again, it would show "1 Chips" and the two new ones would be lost.
  Cash->RecalcRetail("retailprice");
  EXPECT_EQ(Shown(Cash->Order_Box), (QStringList{"2 Burger", "3 Chips"}));
  ASSERT_TRUE(Cash->SaveOrsendorder(false));
  EXPECT_EQ(Stored(false), (QStringList{"2 Burger", "3 Chips"}));
  // Another sale's boxes replace them.
  Cash->opentable_ID_Var += 1000;
  // The shifted id belongs to no sale in this store, so nothing is loaded, and the lines of the
  // earlier sale must not stay on the screen.
  Cash->Display_order();
  EXPECT_TRUE(Shown(Cash->Order_Box).isEmpty());
}

TEST_F(OrderSendTest, ASaveThatFailsAfterTheDeleteLeavesTheStoredLinesAndIsTold) {
  StoredSale();
  ASSERT_TRUE(Cash->SaveOrsendorder(false));
  // A description longer than the column: the insert fails after the unsent lines were deleted.
  Cash->Order_Box->Change([](TOrderBox& b) {
    b.SetCell(1, cDescription, QString(200, 'x'));
    // The save above cleared this flag. Without setting it again the next save would have nothing
    // to do and would not reach the failing insert.
    b.SaveOrders = true;
  });
  Dialogs->ExpectMessage("The order could not be saved");
  EXPECT_FALSE(Cash->SaveOrsendorder(true));
  EXPECT_EQ(Stored(false), (QStringList{"2 Burger", "1 Chips"}));
  EXPECT_TRUE(Stored(true).isEmpty());
  EXPECT_TRUE(Cash->SaveOrders()) << "the box keeps its change for the next save";
}

TEST_F(OrderSendTest, ARowWhoseOwnerIsNoNumberIsStoredWithoutOne) {
  StoredSale();
  Cash->Order_Box->Change([](TOrderBox& b) { b.SetCell(1, cInsOwnerPID, "abc"); });
  ASSERT_TRUE(Cash->SaveOrsendorder(false));
  EXPECT_EQ(Stored(false), (QStringList{"2 Burger", "1 Chips"}));
  // The check on Stored just above shows that the row is there; without a row Scalar would give a
  // null as well.
  EXPECT_TRUE(Scalar("select INS_OWNER_PID from ORDERS where DESCRIPTION = 'Chips'").isNull());
}

// ---- sending ----

TEST_F(OrderSendTest, DoNotSendMarksTheLinesSentAndTellsTheKitchenNothing) {
  UseLibrary();
  testsupport::FakeKitchenDisplay display;
  UseDisplay(1, display);
  StoredSale();
  // Ten portions that have to be still there at the end: marking lines as sent without telling the
  // kitchen does not use any up.
  ExecSql(Sql(), "insert into ORDERSREMAIN (OR_ID, OR_PID, OR_REMAIN, OR_ACTIVE) values (-1, 200, 10, true)");
  Db->MainTransaction.Commit();
  // This is the "Do Not Send" button. It moves the lines to the confirmed box and stores them as
  // sent, but creates no outbox job and raises no counter.
  Cash->btnADVQty->click();
  // The wait gives an unwanted message the time to arrive; without it the check for an empty
  // display could pass too early.
  WaitForDisplays(1000);
  EXPECT_TRUE(Stored(false).isEmpty());
  EXPECT_EQ(Stored(true), (QStringList{"2 Burger", "1 Chips"}));
  EXPECT_EQ(Shown(Cash->Confirmed_Box), (QStringList{"2 Burger", "1 Chips"}));
  EXPECT_TRUE(Shown(Cash->Order_Box).isEmpty());
  EXPECT_TRUE(Jobs().isEmpty());
  EXPECT_TRUE(LibraryCalls().isEmpty());
  EXPECT_TRUE(display.Lines().isEmpty());
  EXPECT_EQ(Counter("ORDERSENDCOUNT"), 0);
  EXPECT_DOUBLE_EQ(Scalar("select OR_REMAIN from ORDERSREMAIN where OR_PID = 200").toDouble(), 10);
}

TEST_F(OrderSendTest, SendOrderPrintsTheTicketsReachesTheDisplaysAndCountsTwice) {
  UseLibrary();
  testsupport::FakeKitchenDisplay one, two;
  UseDisplay(1, one);
  UseDisplay(2, two);
  StoredSale();
  Cash->btnSendOrder->click();
  WaitForDisplays();
  EXPECT_EQ(Stored(true), (QStringList{"2 Burger", "1 Chips"}));
  // The displays' jobs are stored before the tickets' job, so they have the lower KO_ID and are
  // listed first.
  EXPECT_EQ(Jobs(), (QStringList{"display/1 done", "display/2 done", "ticket/ done"}));
  for (const auto* d : {&one, &two}) {
    // Stops the test before Lines()[0] is read from an empty list.
    ASSERT_EQ(d->Lines().size(), 1);
    const QJsonObject m = QJsonDocument::fromJson(d->Lines()[0].trimmed()).object();
    EXPECT_EQ(m["status"], "new");
    EXPECT_EQ(m["order_items"].toArray().size(), 2);
  }
  const auto calls = LibraryCalls();
  ASSERT_EQ(calls.size(), 1);
  EXPECT_EQ(calls[0]["resend"], "false");
  EXPECT_EQ(calls[0]["mode"], "");
  EXPECT_EQ(calls[0]["table"], "7");
  EXPECT_EQ(Descriptions(calls[0]["orderbox"]), "2 Burger, 1 Chips");
  EXPECT_EQ(Counter("ORDERSENDCOUNT"), 2) << "once for the displays, once for the tickets";
  // The busy flag and the button have to be back after the send, or the next order could not go
  // out.
  EXPECT_FALSE(Cash->gSendOrderBusy);
  EXPECT_TRUE(Cash->btnSendOrder->isEnabled());
}

struct RSendCase {
  const char* name;
  bool credit;
  bool disablePrinter;
  bool orderSplit;
  QStringList jobs;
  // The expected ORDERSENDCOUNT. It rises once for displays and once for tickets, not once per
  // job: the split case stores three jobs and counts 2.
  int counts;
};

class SendSettings : public OrderSendTest, public ::testing::WithParamInterface<RSendCase> {};

TEST_P(SendSettings, TheSettingsChooseWhatReachesTheKitchen) {
  const RSendCase& c = GetParam();
  UseLibrary();
  testsupport::FakeKitchenDisplay display;
  UseDisplay(1, display);
  Reg.WriteBool("CReg", "DisableKitchPrinter", c.disablePrinter);
  Reg.WriteBool("Slip", "OrderSplit", c.orderSplit);
  StoredSale();
  // Set after the sale is stored, so that it bears on the send alone.
  Cash->gCreditDetails.CreditFlag = c.credit;
  Cash->btnSendOrder->click();
  WaitForDisplays();
  EXPECT_EQ(Jobs(), c.jobs);
  EXPECT_EQ(Counter("ORDERSENDCOUNT"), c.counts);
  QStringList modes;
  for (const auto& call : LibraryCalls()) modes << "[" + call["mode"] + "]";
  QStringList expectedModes;
  // Takes the library's mode out of the job text: 7 characters of "ticket/" go from the front and
  // 5 of " done" from the end. "ticket/per item done" gives "[per item]" and "ticket/ done" gives
  // "[]", the normal ticket.
  for (const QString& j : c.jobs)
    if (j.startsWith("ticket/")) expectedModes << "[" + j.mid(7).chopped(5) + "]";
  EXPECT_EQ(modes, expectedModes);
  EXPECT_EQ(display.Lines().size(), c.jobs.contains("display/1 done") ? 1 : 0);
}

// A credit note skips the displays but still prints its tickets, and OrderSplit adds a second
// ticket job with the mode "per item". The names become parts of the test names, for which
// GoogleTest takes letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, SendSettings,
    ::testing::Values(RSendCase{"DisplaysOnly", false, true, false, {"display/1 done"}, 1},
                      RSendCase{"CreditNoteTicketsOnly", true, false, false, {"ticket/ done"}, 1},
                      RSendCase{"OrderSplitPrintsTwice", false, false, true,
                                {"display/1 done", "ticket/ done", "ticket/per item done"}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OrderSendTest, SendingWithoutRight60OrWithNothingToSendIsRefused) {
  StoredSale();
  Refused = {60};
  // The expected message is set up before the click, because the dialog opens and is answered
  // while the click is being handled.
  Dialogs->ExpectMessage("You are not allowed to send the order");
  Cash->btnSendOrder->click();
  // The refusal comes before anything is marked as sent.
  EXPECT_TRUE(Stored(true).isEmpty());
  Refused.clear();
  // The right is back and the boxes are empty, so the second message can come from nothing but the
  // missing lines.
  Cash->ClearOrderBoxes();
  Dialogs->ExpectMessage("Please select what you want to send");
  Cash->btnSendOrder->click();
}

// ---- portions ----

struct RPortionCase {
  const char* name;
  QList<std::pair<int, int>> scans;  // product, quantity
  bool resend;
  // Portions left of the 10 at the start: two burgers leave 8, three leave 7, and sending the
  // three again still leaves 7.
  double left;
};

class Portions : public OrderSendTest, public ::testing::WithParamInterface<RPortionCase> {};

TEST_P(Portions, ASendLowersTheRemainingPortionsByEachLinesQuantity) {
  const RPortionCase& c = GetParam();
  UseLibrary();
  ExecSql(Sql(), "insert into ORDERSREMAIN (OR_ID, OR_PID, OR_REMAIN, OR_ACTIVE) values (-1, 200, 10, true)");
  // A second row for the same product, not active. It must keep its 10, which shows that the send
  // picks the active row.
  ExecSql(Sql(), "insert into ORDERSREMAIN (OR_ID, OR_PID, OR_REMAIN, OR_ACTIVE) values (-1, 200, 10, false)");
  Db->MainTransaction.Commit();
  for (const auto& [pid, qty] : c.scans) Ring(pid, qty);
  // Two rows of one product: the second press comes with a note of its own under the first.
  if (c.scans.size() == 2 && c.scans[0].first == c.scans[1].first)
    Cash->Order_Box->Change([](TOrderBox& b) {
      // The new row goes in below row 0, so the cells that follow are written to row 1.
      b.InsertOrderRow(0);
      b.SetCell(1, cQty, "1");
      b.SetCell(1, cDescription, "  # no salt");
      b.SetCell(1, cTimeOrdered, "12:00:00");
      // Product 0 keeps the note out of the count. Its quantity of 1 would otherwise lower the
      // portions too and leave 7 instead of 8.
      b.SetCell(1, cPID, "0");
    });
  ASSERT_TRUE(Cash->addProduct(true, false));
  Cash->UpdateTableFlag = false;
  Cash->btnSendOrder->click();
  if (c.resend) {
    FocusConfirmed(0);
    Dialogs->ExpectMessage("YES to RE-SEND", platform::mrYes);
    Cash->btnSendOrder->click();
  }
  EXPECT_DOUBLE_EQ(Scalar("select OR_REMAIN from ORDERSREMAIN where OR_PID = 200 and OR_ACTIVE").toDouble(), c.left);
  EXPECT_DOUBLE_EQ(Scalar("select OR_REMAIN from ORDERSREMAIN where OR_PID = 200 and not OR_ACTIVE").toDouble(), 10);
}

INSTANTIATE_TEST_SUITE_P(Cases, Portions,
                         ::testing::Values(RPortionCase{"TwoRowsOfOne", {{200, 1}, {200, 1}}, false, 8},
                                           RPortionCase{"OneRowOfThree", {{200, 3}}, false, 7},
                                           RPortionCase{"AResendLowersNothingMore", {{200, 3}}, true, 7}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- re-sending and cancelling a sent line ----

struct RResendCase {
  const char* name;
  int answer;
  QSet<int> refused;
  QString heading;  // resend/cancel of the call; empty: nothing printed
  // Just null or not null matters here: the test reads ORDERRESENDCOUNT in each case and expects 1
  // when a name is given and 0 when it is null.
  const char* counter;
};

class Resend : public OrderSendTest, public ::testing::WithParamInterface<RResendCase> {};

TEST_P(Resend, TheConfirmedLineIsSentAgainOrCancelledUnderRight55) {
  const RResendCase& c = GetParam();
  UseLibrary();
  StoredSale();
  // "Do Not Send" fills the confirmed box without a library call or a count, so whatever is found
  // afterwards comes from the re-send.
  Cash->btnADVQty->click();
  FocusConfirmed(0);
  Refused = c.refused;
  Dialogs->ExpectMessage("YES to RE-SEND\r\nOK to **CANCEL ORDER**", c.answer);
  Cash->btnSendOrder->click();
  const auto calls = LibraryCalls();
  if (c.heading.isEmpty()) {
    EXPECT_TRUE(calls.isEmpty());
  } else {
    ASSERT_EQ(calls.size(), 1);
    // A cancel is a re-send with the cancel flag added: "true/false" is a plain re-send,
    // "true/true" a cancel ticket.
    EXPECT_EQ(calls[0]["resend"] + "/" + calls[0]["cancel"], c.heading);
    // The library gets the row counted from one; the selected row is 0 in the box.
    EXPECT_EQ(calls[0]["row"], "1");
  }
  EXPECT_EQ(Counter("ORDERRESENDCOUNT"), c.counter ? 1 : 0);
  EXPECT_EQ(Counter("ORDERSENDCOUNT"), 0);
  EXPECT_EQ(Stored(true), (QStringList{"2 Burger", "1 Chips"})) << "the sent lines stay as they are";
}

// Right 55 is asked for the re-send but not for the cancel, which prints even with 55 refused.
// Leaving the question with Cancel prints and counts nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, Resend,
    ::testing::Values(RResendCase{"Resend", platform::mrYes, {}, "true/false", "ORDERRESENDCOUNT"},
                      RResendCase{"ResendWithoutRight55", platform::mrYes, {55}, "", nullptr},
                      RResendCase{"CancelNeedsNoRight", platform::mrOk, {55}, "true/true", "ORDERRESENDCOUNT"},
                      RResendCase{"LeftWithCancel", platform::mrCancel, {}, "", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OrderSendTest, AConfirmedLineClickedTwiceHasNoMarkAndAHashLineTakesNone) {
  StoredSale();
  Cash->Order_Box->Change([](TOrderBox& b) {
    b.InsertOrderRow(0);
    b.SetCell(1, cQty, "2");
    b.SetCell(1, cDescription, "  # no salt");
    b.SetCell(1, cTimeOrdered, "12:00:00");
    b.SetCell(1, cPID, "0");
  });
  Cash->btnADVQty->click();
  // A reference to the live box, so each check below sees the state after the latest click.
  const TOrderBox& box = Cash->Confirmed_Box->Box();
  ASSERT_EQ(box.Cell(1, cDescription), "  # no salt");
  Cash->Confirmed_Box->SelectRow(0);
  Cash->Confirmed_BoxMouseUp();
  // The mark shows in three cells: the quantity becomes a single space, cInsPID holds "reprint",
  // and cInsQty keeps the number that is no longer shown.
  EXPECT_EQ(box.Cell(0, cQty), " ");
  EXPECT_EQ(box.Cell(0, cInsPID), "reprint");
  EXPECT_EQ(box.Cell(0, cInsQty), "2") << "the quantity stays in column 7";
  Cash->Confirmed_BoxMouseUp();
  // Taking the mark off leaves the quantity cell empty; it does not go back to "2". A marked line
  // has a space there and an unmarked one an empty text, so the two are not equal.
  EXPECT_EQ(box.Cell(0, cQty), "");
  EXPECT_EQ(box.Cell(0, cInsPID), "");
  Cash->Confirmed_Box->SelectRow(1);
  Cash->Confirmed_BoxMouseUp();
  // The note row begins with "#" after its blanks, so the click changes neither its quantity nor
  // its mark.
  EXPECT_EQ(box.Cell(1, cQty), "2");
  EXPECT_EQ(box.Cell(1, cInsPID), "");
}

TEST(ReprintTriangle, PointsRightFromTheCellsRightEdge) {
  // A cell of 40 by 20 at (10, 100): side 12, height of the triangle round(sqrt(432)/2) = 10.
  const QPolygon p = ReprintTriangle(QRect(10, 100, 40, 20));
  // The tip lies at x 45, five short of the cell's right side at 50, and at half height, 100 + 20
  // / 2 = 110. The base stands 10 to the left, at 35, and runs 6 up and 6 down from the middle,
  // from 104 to 116.
  EXPECT_EQ(p, QPolygon({QPoint(45, 110), QPoint(35, 104), QPoint(35, 116)}));
}

// ---- the bill ----

struct RPrintRefusal {
  const char* name;
  QSet<int> refused;
  // Sets the sale's PRINTCOUNT to 1, so that the click counts as printing the bill again.
  bool printedBefore;
  // Leaves the sale's lines in the order box. When false the boxes are cleared, so that the
  // question about unsent lines does not arise.
  bool unsentLine;
  const char* shown;
};

class PrintRefusals : public OrderSendTest, public ::testing::WithParamInterface<RPrintRefusal> {};

TEST_P(PrintRefusals, ThePrintButtonAsksItsRights) {
  const RPrintRefusal& c = GetParam();
  StoredSale();
  if (!c.unsentLine) Cash->ClearOrderBoxes();
  if (c.printedBefore)
    ExecSql(Sql(), "update OPENTABLETEMP set PRINTCOUNT = 1 where OPENTABLEID = ?", {Cash->opentable_ID_Var});
  Db->MainTransaction.Commit();
  Refused = c.refused;
  Dialogs->ExpectMessage(c.shown);
  Cash->AdvGlowButton36->click();
  // Proves that the message was shown: a click that printed without a word would leave it waiting
  // here.
  EXPECT_EQ(Dialogs->Pending(), 0u);
}

// Each case refuses a single right, so the message names the check that stopped the print: 59 for
// any print, 51 for a further one, 58 for a bill with unsent lines.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrintRefusals,
    ::testing::Values(RPrintRefusal{"NoRight59", {59}, false, false, "You are not allowed to print this order"},
                      RPrintRefusal{"ReprintWithoutRight51", {51}, true, false, "You are not allowed to re - print the bill"},
                      RPrintRefusal{"UnsentWithoutRight58", {58}, false, true,
                                    "You are not allowed to print the bill before sending the order"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the outbox: faults part way ----

TEST_F(OrderSendTest, AMissingLibraryKeepsTheTicketsPendingUntilItIsThereAndThenPrintsThemOnce) {
  // Printing is on but UseLibrary has not been called, so no library lies in Home yet.
  Reg.WriteBool("CReg", "DisableKitchPrinter", false);
  StoredSale();
  Dialogs->ExpectMessage("libPrintworks.so not found / not loaded");
  Cash->btnSendOrder->click();
  EXPECT_EQ(Stored(true), (QStringList{"2 Burger", "1 Chips"})) << "the send stands";
  // The lines are stored as sent while their ticket waits as a job of its own, so a printer fault
  // does not undo the send.
  EXPECT_EQ(Jobs(), QStringList{"ticket/ pending"});
  EXPECT_TRUE(Cash->KitchenWaitingLabel->isVisibleTo(Cash.get()));
  EXPECT_TRUE(Cash->KitchenWaitingLabel->text().contains("Order tickets lacks the order of table 7"));
  EXPECT_TRUE(Cash->tmKitchenOutbox->isActive());
  // The retries after it wait without a word: no box over the cashier's other windows every 30 s.
  const size_t told = Dialogs->ShownDialogs().size();
  Cash->KitchenOutbox->DeliverPending();
  Cash->KitchenOutbox->DeliverPending();
  EXPECT_EQ(Dialogs->ShownDialogs().size(), told);
  EXPECT_EQ(Jobs(), QStringList{"ticket/ pending"});

  UseLibrary();
  Cash->KitchenOutbox->DeliverPending();  // the timer's tick
  // A second delivery after the ticket is done must find nothing to print; the check for one
  // library call below depends on it.
  Cash->KitchenOutbox->DeliverPending();
  EXPECT_EQ(Jobs(), QStringList{"ticket/ done"});
  ASSERT_EQ(LibraryCalls().size(), 1);
  EXPECT_EQ(Descriptions(LibraryCalls()[0]["orderbox"]), "2 Burger, 1 Chips");
  EXPECT_FALSE(Cash->KitchenWaitingLabel->isVisibleTo(Cash.get()));
  // The timer stops once no job is waiting.
  EXPECT_FALSE(Cash->tmKitchenOutbox->isActive());
}

TEST_F(OrderSendTest, AClosedDisplayWaitsInOrderAndGetsEachOrderOnceWhenItIsBack) {
  testsupport::FakeKitchenDisplay display;
  UseDisplay(2, display);
  // Closed after UseDisplay has read the port, so the settings point to an address where nobody
  // answers.
  display.Close();
  StoredSale();
  Cash->btnSendOrder->click();
  WaitForDisplays();
  // A second sale's order to the same display queues behind the first.
  Ring(210, 4);
  // Marks the box as changed, so that the new line is written by the send.
  Cash->SetSaveOrders(true);
  Cash->btnSendOrder->click();
  WaitForDisplays();
  EXPECT_EQ(Jobs(), (QStringList{"display/2 pending", "display/2 pending"}));
  EXPECT_TRUE(Cash->KitchenWaitingLabel->text().contains("Kitchen display 2 lacks the order of table 7"));

  display.Open();
  // Writes the port again, as the display may listen on another one since it was reopened.
  UseDisplay(2, display);
  Cash->KitchenOutbox->DeliverPending();
  WaitForDisplays();
  EXPECT_EQ(Jobs(), (QStringList{"display/2 done", "display/2 done"}));
  const auto lines = display.Lines();
  ASSERT_EQ(lines.size(), 2);
  // The order of the lines matters as much as their number: the burgers were sent first and must
  // reach the display first.
  EXPECT_TRUE(lines[0].contains("2 - Burger"));
  EXPECT_TRUE(lines[1].contains("4 - Chips"));
  Cash->KitchenOutbox->DeliverPending();
  WaitForDisplays();
  EXPECT_EQ(display.Lines().size(), 2) << "nothing goes twice";
}

TEST_F(OrderSendTest, AServerThatDropsAfterTheRequestLeavesTheTicketsUnknownUntilTheCashierPrintsThemAgain) {
  UseLibrary();
  // The till's password has to match the one given to the fake server below, or the request would
  // not get as far as the drop.
  Home.WriteFile("files/localserver.ini", "[LocalServer]\nPassword=kitchen-secret\n");
  auto server = testsupport::FakeLocalServerTls("kitchen-secret");
  // The server takes the request and drops the connection without an answer. The till cannot tell
  // whether the ticket was printed, so the job ends as "unknown" and not as "pending", which would
  // be tried again.
  server->SetScript("Print_DLL_Orders", testsupport::FakeServerMethodPeer::Script{.Drop = true});
  Reg.WriteBool("Slip", "SendOrderViaServer", true);
  Reg.WriteString("Slip", "SendOrderIP", "127.0.0.1");
  Reg.WriteInteger("Slip", "SendOrderPort", server->Port());
  StoredSale();
  Cash->btnSendOrder->click();
  EXPECT_EQ(Jobs(), QStringList{"ticket/ unknown"});
  Cash->KitchenOutbox->DeliverPending();
  EXPECT_EQ(server->CallsOf("Print_DLL_Orders").size(), 1) << "never sent again by itself";
  // The till does not fall back on its own library either, since that could print the ticket
  // twice.
  EXPECT_TRUE(LibraryCalls().isEmpty());
  EXPECT_TRUE(Cash->KitchenWaitingLabel->text().contains("not known whether table 7 arrived"));
  EXPECT_TRUE(Cash->btnKitchenAgain->isVisibleTo(Cash.get()));

  // The cashier prints it again; the server is off now, so the till prints it, headed RE-SEND.
  Reg.WriteBool("Slip", "SendOrderViaServer", false);
  Dialogs->ExpectMessage("Print the orders whose arrival is not known again", platform::mrYes);
  Cash->btnKitchenAgain->click();
  // The first job is kept and closed as "again", and a new job carries the repeat.
  EXPECT_EQ(Jobs(), (QStringList{"ticket/ again", "ticket/ done"}));
  const auto calls = LibraryCalls();
  ASSERT_EQ(calls.size(), 1);
  EXPECT_EQ(calls[0]["resend"], "true");
  EXPECT_EQ(calls[0]["cancel"], "false");
  // The repeat is sent as a re-send, so its lines travel in the confirmed box, each with the
  // reprint mark, and not in the order box.
  EXPECT_EQ(Descriptions(calls[0]["confirmedbox"]), "2 Burger [reprint], 1 Chips [reprint]");
  EXPECT_FALSE(Cash->btnKitchenAgain->isVisibleTo(Cash.get()));
}

TEST_F(OrderSendTest, AJobLeftSendingByAStoppedTillIsNotSentWithoutTheCashier) {
  UseLibrary();
  StoredSale();
  // Builds by hand the row that a till leaves behind when it stops between claiming a job and
  // noting the result.
  RKitchenJob job;
  job.OpenTableId = Cash->opentable_ID_Var;
  job.TableNumber = "7";
  job.Kind = kTicketJob;
  job.Payload = {{"row", 0}, {"printer", "sendorder"}, {"table", "7"},
                 {"orderbox", QString::fromLatin1(ordersnapshot::Write({{"1", "Soup"}}).toBase64())}};
  StoreJobs(Sql(), {job});
  // The claim is set 60 seconds further back than kStaleSendingSecs, so the job counts as
  // abandoned and not as one still being sent. The update needs no condition because this is the
  // one job in the table.
  ExecSql(Sql(), "update KITCHENOUTBOX set KO_STATE = 'sending', KO_CLAIMED = ?",
          {platform::Clock::Now().addSecs(-kStaleSendingSecs - 60)});
  Db->MainTransaction.Commit();
  Cash->KitchenOutbox->DeliverPending();
  Cash->ShowKitchenWaiting();
  EXPECT_TRUE(LibraryCalls().isEmpty());
  // The stored state stays "sending"; its age alone makes the label report it like an unknown
  // arrival.
  EXPECT_EQ(Jobs(), QStringList{"ticket/ sending"});
  EXPECT_TRUE(Cash->KitchenWaitingLabel->text().contains("not known whether table 7 arrived"));
  // Answering No must leave the ticket unprinted, so the cashier's Yes is the one way to a second
  // print.
  Dialogs->ExpectMessage("Print the orders whose arrival is not known again", platform::mrNo);
  Cash->btnKitchenAgain->click();
  EXPECT_TRUE(LibraryCalls().isEmpty());
}

// ---- the cancel ticket of a voided line ----

struct RCancelCase {
  const char* name;
  QString reason;
  QString order;      // the order box snapshot's lines
  QString confirmed;  // the confirmed box's
};

class CancelTicket : public OrderSendTest, public ::testing::WithParamInterface<RCancelCase> {};

TEST_P(CancelTicket, AVoidedLinePrintsACancelTicketWithItsReason) {
  UseLibrary();
  Reg.WriteBool("CReg", "PrintCancelOrder", true);
  StoredSale();
  Cash->PrintCancelOrder("2", "Burger", GetParam().reason, "kitchen", false);
  const auto calls = LibraryCalls();
  ASSERT_EQ(calls.size(), 1);
  // The flags are those of a line cancelled from the confirmed box, but here the counter below
  // stays at 0: a voided line's ticket is not counted as a re-send.
  EXPECT_EQ(calls[0]["resend"] + "/" + calls[0]["cancel"], "true/true");
  EXPECT_EQ(calls[0]["printer"], "kitchen");
  EXPECT_EQ(Descriptions(calls[0]["orderbox"]), GetParam().order);
  EXPECT_EQ(Descriptions(calls[0]["confirmedbox"]), GetParam().confirmed);
  EXPECT_EQ(Counter("ORDERRESENDCOUNT"), 0);
}

// A reason of blanks counts as none. "cold" becomes a second row with the same quantity and the
// text " #cold", whose leading blank gives the two spaces in "2  #cold".
INSTANTIATE_TEST_SUITE_P(Cases, CancelTicket,
                         ::testing::Values(RCancelCase{"NoReason", "  ", "2 Burger", "2 Burger [reprint]"},
                                           RCancelCase{"WithReason", "cold", "2 Burger, 2  #cold",
                                                       "2 Burger [reprint], 2  #cold [reprint]"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the SMS to the client ----

TEST_F(OrderSendTest, TheClientGetsTheOrderBySmsWhenAskedAndNotOnACreditNote) {
  Reg.WriteBool("CReg", "SMSCustomerOrder", true);
  StoredSale();
  Cash->gClientDetails.ClientID = 44;
  // The blanks around the number must be gone when it reaches the hook.
  Cash->gClientDetails.ClientCell = " 0821234567 ";
  QStringList sent;
  // Joins the arguments with "|" so that one text shows both their values and their order.
  TOrderSendHooks::Send_SMSNotify = [&](const QString& kind, const QString& cell, const QString& name,
                                        const QString& id, const QString& text) {
    sent << kind + "|" + cell + "|" + name + "|" + id + "|" + text;
  };
  Cash->btnSendOrder->click();
  ASSERT_EQ(sent.size(), 1);
  EXPECT_TRUE(sent[0].startsWith("singleSMS|0821234567|Client Sale|44|"));
  EXPECT_TRUE(sent[0].endsWith("Your Order: 7 \r\n2 - Burger \r\n1 - Chips"));
}

// ---- the screen ----

TEST_F(OrderSendTest, TheKitchenOrderTabShowsSentAndMarkedLinesAndWhatWaits) {
  // Without a library in Home the ticket stays pending, which gives the waiting label something to
  // show.
  Reg.WriteBool("CReg", "DisableKitchPrinter", false);
  StoredSale();
  Dialogs->ExpectMessage("libPrintworks.so not found / not loaded");
  Cash->btnSendOrder->click();
  // Rung up after the send, so the tab shows an unsent line beside the sent ones.
  Ring(210, 2);
  Cash->Confirmed_Box->SelectRow(0);
  Cash->Confirmed_BoxMouseUp();
  const QSize small(1024, 768);
  Cash->setScreen(testsupport::TillScreen(small));
  Cash->setGeometry(testsupport::TillScreen(small)->availableGeometry());
  Cash->show();
  // Lets the layout settle at the small size before the tab is changed; the screenshot needs the
  // same again after the change.
  QApplication::processEvents();
  Cash->RightPageControl->setCurrentWidget(Cash->OrderTab);
  QApplication::processEvents();
  const QString path = testsupport::Screenshot(*Cash, "kitchen-order-send-1024x768");
  EXPECT_TRUE(QFile::exists(path));
  EXPECT_TRUE(testsupport::Fits(*Cash));
  // isVisible is true only when the parents are shown too, so OrderTab has to be the current page
  // by now.
  for (QWidget* w : std::initializer_list<QWidget*>{Cash->btnSendOrder, Cash->btnADVQty, Cash->KitchenWaitingLabel})
    EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
}

TEST_F(OrderSendTest, ASavePointWithOrdersInUseSendsTheLinesWithTheirTicketsOnce) {
  UseLibrary();
  Reg.WriteBool("CReg", "UseOrders", true);
  StoredSale();
  Cash->OrdersSendAndUpdate();
  EXPECT_TRUE(Cash->SaleState.SendOrder);
  EXPECT_EQ(Stored(true), (QStringList{"2 Burger", "1 Chips"}));
  EXPECT_EQ(Jobs(), QStringList{"ticket/ done"});
  ASSERT_EQ(LibraryCalls().size(), 1);
  EXPECT_EQ(Descriptions(LibraryCalls()[0]["orderbox"]), "2 Burger, 1 Chips");
  // One and not two, because no display is active and just the tickets count.
  EXPECT_EQ(Counter("ORDERSENDCOUNT"), 1);
  // Back on the sale, the next save point stores its new line as sent without printing again.
  Cash->Display_order();
  Ring(210, 2);
  Cash->OrdersSendAndUpdate();
  // The new chips get a row of their own: lines already sent are not merged with later ones.
  EXPECT_EQ(Stored(true), (QStringList{"2 Burger", "1 Chips", "2 Chips"}));
  EXPECT_EQ(LibraryCalls().size(), 1);
}

TEST_F(OrderSendTest, TheRealLibraryPrintsTheSalesKitchenAndBarTickets) { SendToTheRealLibrary(); }

// ---- through the store's server ----

class OrderSendServerTest : public OrderSendTest {
protected:
  // Switches the fixture to the store's server, so the same helpers and button clicks run over
  // that path.
  bool ThroughServer() const override { return true; }
};

TEST_F(OrderSendServerTest, ASendThroughTheServerStoresTheLinesAndTheirTicketsTogether) {
  UseLibrary();
  StoredSale();
  Cash->btnSendOrder->click();
  EXPECT_EQ(Stored(true), (QStringList{"2 Burger", "1 Chips"}));
  EXPECT_EQ(Jobs(), QStringList{"ticket/ done"});
  // The send emptied the order box, so row 0 is free for a new line. Its text of 200 characters is
  // too long for the column and makes the save fail.
  Cash->Order_Box->Change([](TOrderBox& b) {
    b.SetCell(0, cQty, "1");
    b.SetCell(0, cDescription, QString(200, 'y'));
    b.SetCell(0, cTimeOrdered, "12:00:00");
    b.SetCell(0, cPID, "210");
    b.SaveOrders = true;
  });
  Dialogs->ExpectMessage("The order could not be saved");
  Cash->btnSendOrder->click();
  EXPECT_EQ(Jobs(), QStringList{"ticket/ done"}) << "a refused save stores no tickets";
  EXPECT_EQ(LibraryCalls().size(), 1);
}

// The same steps as the direct run above, so the tickets must come out alike on both paths.
TEST_F(OrderSendServerTest, TheRealLibraryPrintsTheSalesKitchenAndBarTickets) { SendToTheRealLibrary(); }

}  // namespace
