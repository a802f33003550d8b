// The print queue and the print methods through a real client on loopback TLS, with the real printing
// library printing to PDF queues: twenty slots printed one job at a time, a full queue refused aloud,
// labels at once, the test labels of the menu, and a server without the library.
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtGui/QPainter>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPlainTextEdit>
#include <gtest/gtest.h>

#include <functional>
#include <mutex>

#include "localserver/PrintQueue.h"
#include "localserver/ServerMainUnit.h"
#include "localserver/tests/LocalServerFixture.h"
#include "platform/Registry.h"
#include "printing/PLab.h"
#include "printing/PLabElements.h"
#include "printing/tests/PrintQueues.h"
#include "shared/OrderSnapshot.h"
#include "testsupport/LayoutCheck.h"
#include "testsupport/ScriptedDialogs.h"
#include "testsupport/TestEnv.h"
#include "testsupport/WaitFor.h"

namespace {

using namespace localservertest;
using localserver::TServerMainform;
using Proxy = LocalServerProxyU::TServerMethods1Client;

// DB_Rec_Count is the number of copies: this one entry comes out as one job in which the item name
// stands twice.
const QString kTea = R"({"printInfo":[{"DBorText":"text","itemName":"Rooibos Tea","DB_Rec_Count":"2"}]})";

// An order box of one kitchen line.
QByteArray OrderBox(const QString& item) {
  // Both rows start with kCells empty cells, and the second stays empty. Cell 4 carries the same
  // word, "kitchen", that Order() sends and SetUp() maps to a queue.
  QStringList row(ordersnapshot::kCells), last(ordersnapshot::kCells);
  row[0] = "1";
  row[1] = item;
  row[3] = "1";
  row[4] = "kitchen";
  return ordersnapshot::Write({row, last});
}

// A label of one word, replaced by the entry's item name.
void WriteLabel(const QString& file) {
  // The label must end in a file, as the server is given a path in its settings and not a label
  // object.
  printworks::TPLLab lab;
  lab.Measure().FWidth = 900;
  lab.Measure().FHeight = 300;
  // The element now belongs to the label. The plain pointer that comes back is used only to fill
  // it in while lab is alive.
  auto* text = static_cast<printworks::TPLText*>(lab.AddElement(std::make_unique<printworks::TPLText>(lab)));
  text->Text = "PRODUCTNAME";
  text->FHeight = 40;
  text->FP1 = QPoint(20, 20);
  lab.SaveLab(file);
}

// Holds the server's window and the PDF queues for one test. The helpers send calls as a client
// would, and the tests compare the reply with the slots, the memo and the printed text.
class PrintQueueTest : public LocalServerTest {
protected:
  void SetUp() override {
    LocalServerTest::SetUp();
    // Orders for "kitchen" reach Kitchen_Q through this value. Receipts do not use it and come out
    // on Slip_Q.
    platform::Registry().WriteString("Slip", "kitchen", "Kitchen_Q");
    // What the library shows during a job is kept for the log, as the program does it.
    platform::Dialogs::Install(localserver::WithLibraryMessageCapture(platform::Dialogs::Install(nullptr)));
  }
  // The server goes before the window, since client calls fill the print slots that live in the
  // window.
  void TearDown() override {
    Container.reset();
    Form.reset();
    // The inner Install(nullptr) hands back the dialogs now in place, they lose their capture, and
    // the outer call puts them back. This undoes what SetUp() wrapped.
    platform::Dialogs::Install(localserver::WithoutLibraryMessageCapture(platform::Dialogs::Install(nullptr)));
    LocalServerTest::TearDown();
  }
  // The built library, where the server loads it by name (the same file, so one copy in this process).
  void InstallLibrary(const char* build = "Printworks") {
    // The link has the same name whatever build is asked for, so a test can install one build
    // only: a second link to an existing name fails.
    ASSERT_TRUE(QFile::link(testsupport::SimLibrary(build), Home.Path("libPrintworks.so")));
  }
  // StartServer() has to run before SetContainer(), because Container is what the window is given.
  // The signals are connected before the window is shown, so that no job starts unrecorded.
  void StartWindow() {
    Form = std::make_unique<TServerMainform>();
    Form->FormCreate();
    StartServer();
    Form->SetContainer(Container.get());
    // Nanoseconds divided by a million keep the fraction of a millisecond, which the comparisons
    // of one job's end with the next one's start rely on.
    QObject::connect(Form.get(), &TServerMainform::PrintJobStarted, Form.get(),
                     [this](int pos) { Started << std::make_pair(pos, Clock.nsecsElapsed() / 1000000.0); });
    QObject::connect(Form.get(), &TServerMainform::PrintJobDone, Form.get(),
                     [this](int pos) { Done << std::make_pair(pos, Clock.nsecsElapsed() / 1000000.0); });
    Form->show();
  }
  // Compares the whole title. The result is null when no menu has it, so callers check before use.
  QMenu* Menu(const QString& title) const {
    for (QAction* m : Form->MainMenu1->actions())
      if (m->text() == title) return m->menu();
    return nullptr;
  }
  // Never gives null. A missing entry fails the test and yields an action without a handler, so
  // that trigger() on the result does nothing instead of crashing.
  QAction* Entry(const QString& menu, const QString& text) const {
    if (QMenu* m = Menu(menu))
      for (QAction* a : m->actions())
        if (a->text() == text) return a;
    ADD_FAILURE() << "no entry " << text.toStdString();
    static QAction none;
    return &none;
  }
  // Sends an order from another thread and gives the server's reply, where an empty text means
  // that the job was queued, not that it is printed. An empty password argument stands for the
  // right one, so this helper cannot send an empty password.
  QString Order(const QString& table, int sale, bool preview = false, const QByteArray& box = OrderBox("Soup"),
                const QString& password = {}) {
    return OffThread([&] {
      const ServerMethodClient client(Endpoint());
      Proxy proxy(&client);
      // Filled beforehand, so that the check after the call proves the server really sets it to
      // empty.
      QString message = "left over";
      const QString result =
          proxy.Print_DLL_Orders(password.isEmpty() ? Password : password, preview, false, false, "kitchen", table,
                                 "MAIN STORE", "Thandi", 46375.5, 46375.0, sale, 3, 2, box, QByteArray("\r\n"), message);
      EXPECT_EQ(message, "");
      return result;
    });
  }
  // The client's name is the text by which the tests find the receipt again, both on the slip and
  // in the memo.
  QString Receipt(const QString& client) {
    return OffThread([&] {
      const ServerMethodClient c(Endpoint());
      return Proxy(&c).Print_DLL_App_Receipt(Password, false, client, "1 Main Road", "Flat 4", "30/12/2026",
                                             "2 x Tea 9.00", "Total 9.00", "Thank you");
    });
  }
  // Labels do not pass through the slots. When the reply is here the job is already in the
  // printer's queue, so the tests look there without WaitDone().
  QString Labels(const QString& json) {
    return OffThread([&] {
      const ServerMethodClient c(Endpoint());
      return Proxy(&c).Print_Label_Text(Password, json);
    });
  }
  // Counts all jobs since the test began, so a second wait in the same test asks for 2 and not for
  // 1. A job that failed to print counts too, as its end is also signalled.
  bool WaitDone(int jobs, int ms) {
    return testsupport::WaitFor([&] { return Done.size() >= jobs; }, ms);
  }
  QString Memo() const { return Form->infoMemo->toPlainText(); }

public:
  // The cases of the queue's table.
  void TwentyOneOrders();
  // These are public because the table at the end takes their addresses from outside the class.
  void ReceiptWaitsForTheOrder();
  void OrderReusesACompleteSlot();
  void PreviewIsNotShownOnTheServer();
  void WrongPasswordQueuesNothing();
  void LabelsWithoutALabelFile();
  void LabelsWithALabelFile();
  void TestPrintOfThree();
  void TestPrintDBWithoutALabelList();


protected:
  // The settings of the label cases name the printer just "zebra", and their jobs are looked for
  // in ZEBRA_GK420.
  printworks::testing::PrintQueues Queues{{"Kitchen_Q", "Slip_Q", "ZEBRA_GK420"}, "Slip_Q"};
  std::unique_ptr<TServerMainform> Form;
  // Started while the fixture is built, before SetUp(), so each recorded time counts from the same
  // moment.
  QElapsedTimer Clock = [] {
    QElapsedTimer clock;
    clock.start();
    return clock;
  }();
  // Slot and milliseconds since the test began, of each start and each end of a job.
  QList<std::pair<int, double>> Started, Done;
};

// A case is a member function of the fixture, so all of them share one test body that prepares the
// library and the window.
struct RQueueCase {
  const char* name;
  void (PrintQueueTest::*run)();
};

// Without this, a failure would show the case as raw bytes, since googletest cannot print a struct
// by itself.
void PrintTo(const RQueueCase& c, std::ostream* os) { *os << c.name; }

// A class of its own, because the tests further down use PrintQueueTest directly and have no
// parameter.
class QueueCases : public PrintQueueTest, public ::testing::WithParamInterface<RQueueCase> {};

TEST_P(QueueCases, ThroughAClientAndTheRealLibrary) {
  // The library has to be in its place before the window starts, as the window reports in the memo
  // whether it was found.
  InstallLibrary();
  StartWindow();
  (this->*GetParam().run)();
}

// Fills all the slots while the library is locked, then lets them print and checks order, spacing
// and text. Slot 0 holds table 101 and sale 5001, slot 19 holds table 120 and sale 5020.
void PrintQueueTest::TwentyOneOrders() {
  {
    // The first job may start meanwhile, but cannot end: no slot frees before the twenty-first arrives.
    const std::lock_guard hold(Form->PrintLibraryLock());
    for (int i = 1; i <= 20; ++i) ASSERT_EQ(Order(QString::number(100 + i), 5000 + i), "") << i;
    EXPECT_EQ(Order("121", 5021), "Print queue full");
  }
  EXPECT_TRUE(Memo().contains("Order for table 121 (sale 5021) was not printed: Print queue full"));
  // Twenty starts at least 3 s apart need 19 times 3, so 57 s, before the last one even begins. A
  // shorter limit than that could not pass.
  ASSERT_TRUE(WaitDone(20, 100000)) << Done.size();
  const QStringList jobs = Queues.Jobs("Kitchen_Q");
  ASSERT_EQ(jobs.size(), 20);
  for (int i = 0; i < 20; ++i) {
    // Jobs are taken in the order in which they came: start number 4 is slot 4, and the fifth page
    // shows table 105.
    EXPECT_EQ(Started[i].first, i) << "slot order";
    EXPECT_TRUE(jobs[i].contains(QString("T NUM: %1").arg(101 + i))) << jobs[i].toStdString();
    // 10 ms for the clock's resolution.
    if (i > 0) {
      EXPECT_GE(Started[i].second - Started[i - 1].second, 2990) << "one job every 3 s at the earliest";
      EXPECT_GE(Started[i].second, Done[i - 1].second) << "one job at a time";
    }
  }
  // The refused order left nothing behind that would start later.
  EXPECT_EQ(Started.size(), 20);
  EXPECT_TRUE(Memo().contains("Order for table 120 (sale 5020) printed"));
}

// Shows that a second job stays in its slot as long as the first is in the library, however often
// the timer fires.
void PrintQueueTest::ReceiptWaitsForTheOrder() {
  {
    const std::lock_guard hold(Form->PrintLibraryLock());
    ASSERT_EQ(Order("201", 77), "");
    // The start is signalled before the job gets the library's lock. That is why it can be seen
    // here while the test itself holds the lock.
    ASSERT_TRUE(testsupport::WaitFor([&] { return !Started.isEmpty(); }, 5000));
    ASSERT_EQ(Receipt("Anna Botha"), "");
    // Two ticks of the timer pass while the order is still inside the library.
    testsupport::WaitFor([] { return false; }, 6500);
    // "running" is the job handed to the library, and "printing" is one still waiting for its
    // turn.
    EXPECT_EQ(Form->Print_Order(0).fStatus, "running");
    EXPECT_EQ(Form->Print_Order(1).fStatus, "printing");
    EXPECT_EQ(Started.size(), 1);
  }
  // With the lock released the order ends first, and the receipt follows at a later tick.
  ASSERT_TRUE(WaitDone(2, 10000));
  EXPECT_EQ(Done[0].first, 0);
  EXPECT_EQ(Started[1].first, 1);
  EXPECT_GE(Started[1].second, Done[0].second) << "the receipt waits for the order's slot to be complete";
  EXPECT_EQ(Form->Print_Order(0).fStatus, "complete");
  EXPECT_EQ(Form->Print_Order(1).fStatus, "complete");
  // The receipt call sends no patron count, yet its slot carries 1.
  EXPECT_EQ(Form->Print_Order(1).fpPatron, 1);
  const QStringList slips = Queues.Jobs("Slip_Q");
  ASSERT_EQ(slips.size(), 1);
  EXPECT_TRUE(slips[0].contains("Anna Botha")) << slips[0].toStdString();
  EXPECT_TRUE(slips[0].contains("Thank you"));
  EXPECT_EQ(Queues.Jobs("Kitchen_Q").size(), 1);
  EXPECT_TRUE(Memo().contains("Receipt for Anna Botha printed"));
}

// A finished slot keeps its data until the next order takes it. The first box is far larger than
// the second, so any rest of it would show in the slot or on paper.
void PrintQueueTest::OrderReusesACompleteSlot() {
  const QByteArray big = OrderBox(QString(3000, 'x'));
  ASSERT_EQ(Order("301", 1, false, big), "");
  ASSERT_TRUE(WaitDone(1, 10000));
  EXPECT_EQ(Form->Print_Order(0).fStream_Order_Box, big);
  const QByteArray small = OrderBox("Tea");
  // Slot 0 is complete and so is taken again, and slot 1 stays unused, as the check of its empty
  // status shows.
  ASSERT_EQ(Order("302", 2, false, small), "");
  // Shown again (restored from the task bar): the waiting job stays.
  Form->hide();
  Form->show();
  // A copy of the slot, so the checks that follow all see one state even if the job starts in
  // between.
  const localserver::RPrint_Order reused = Form->Print_Order(0);
  EXPECT_EQ(reused.fpServerTableNum, "302");
  EXPECT_EQ(reused.fStream_Order_Box, small) << "the old stream is gone, not written over";
  EXPECT_EQ(reused.fStream_Confirmed_Box, QByteArray("\r\n"));
  EXPECT_TRUE(Form->Print_Order(1).fStatus.isEmpty());
  ASSERT_TRUE(WaitDone(2, 10000));
  const QStringList jobs = Queues.Jobs("Kitchen_Q");
  ASSERT_EQ(jobs.size(), 2);
  EXPECT_TRUE(jobs[1].contains("Tea"));
  EXPECT_FALSE(jobs[1].contains("xxxx"));
}

// The client's call succeeds although it asked for a preview: the order goes to paper, and the
// memo tells that the preview was left out.
void PrintQueueTest::PreviewIsNotShownOnTheServer() {
  ASSERT_EQ(Order("401", 9, true), "");
  ASSERT_TRUE(WaitDone(1, 10000));
  EXPECT_EQ(Queues.Jobs("Kitchen_Q").size(), 1) << "printed instead";
  EXPECT_TRUE(Memo().contains("Order for table 401 (sale 9): the preview asked for is not shown on the server"));
}

void PrintQueueTest::WrongPasswordQueuesNothing() {
  EXPECT_EQ(Order("501", 1, false, OrderBox("Soup"), Password + "x"), "Client connecting with wrong password");
  EXPECT_TRUE(Log().contains("Client connecting with wrong password"));
  // An empty status is that of a slot never used, so the refusal came before anything was queued.
  EXPECT_TRUE(Form->Print_Order(0).fStatus.isEmpty());
}

void PrintQueueTest::LabelsWithoutALabelFile() {
  // The server already runs when this is written, so the settings are read at the call. The file
  // is replaced as a whole, which is why the port is repeated.
  Home.WriteFile("files/Settings.ini", QString("[LocalServer]\nPort=%1\n[Warehouse]\nPrinter=zebra\n").arg(Port));
  EXPECT_EQ(Labels(kTea), "No label file is set on the server");
  EXPECT_TRUE(Queues.Jobs("ZEBRA_GK420").isEmpty());
  // Waited for, as the memo's line need not be there at the moment the client has its reply.
  EXPECT_TRUE(testsupport::WaitFor([&] { return Memo().contains("No label file is set on the server"); }));
}

void PrintQueueTest::LabelsWithALabelFile() {
  WriteLabel(Home.Path("shelf.eti"));
  Home.WriteFile("files/Settings.ini", QString("[LocalServer]\nPort=%1\n[Warehouse]\nPrinter=zebra\nLabel=%2\n")
                                             .arg(Port)
                                             .arg(Home.Path("shelf.eti")));
  EXPECT_EQ(Labels(kTea), "");
  const QStringList jobs = Queues.Jobs("ZEBRA_GK420");
  // Two labels are one job, not two: the copies are counted in the text of that job.
  ASSERT_EQ(jobs.size(), 1);
  EXPECT_EQ(jobs[0].count("Rooibos Tea"), 2);
  // A label file that is gone: the library's message comes back to the client, no box on the server.
  Home.WriteFile("files/Settings.ini", QString("[LocalServer]\nPort=%1\n[Warehouse]\nPrinter=zebra\nLabel=%2\n")
                                             .arg(Port)
                                             .arg(Home.Path("gone.eti")));
  const QString refused = Labels(kTea);
  EXPECT_TRUE(refused.contains("were not printed")) << refused.toStdString();
  EXPECT_TRUE(testsupport::WaitFor([&] { return Memo().contains("were not printed"); }));
  // Still the one job from before, so the refused call sent nothing to the printer.
  EXPECT_EQ(Queues.Jobs("ZEBRA_GK420").size(), 1);
}

void PrintQueueTest::TestPrintOfThree() {
  WriteLabel(Home.Path("shelf.eti"));
  Home.WriteFile("files/Settings.ini", QString("[LocalServer]\nPort=%1\n[Warehouse]\nPrinter=zebra\nLabel=%2\n")
                                             .arg(Port)
                                             .arg(Home.Path("shelf.eti")));
  testsupport::ScopedDialogs dialogs;
  // The answer typed here becomes DB_Rec_Count in the JSON and the number of labels on the sheet.
  dialogs->ExpectInput("Quantiy", "3");
  Form->TestPrintClick();
  ASSERT_EQ(dialogs->ShownDialogs().size(), 1u);
  // The box opened with 1 in it, and the scripted 3 replaced that.
  EXPECT_EQ(dialogs->ShownDialogs()[0].value, "1");
  const QStringList lines = Memo().split('\n');
  const QString json = R"({"printInfo":[{"DBorText":"text","itemName":"Quelto Retail","itemCode":"12345",)"
                       R"("itemPrice":"69.00","CurrStr":"R","DB_Rec_Count":"3"}]})";
  // Looks for the JSON as a whole line of the memo. Its six fields follow, one to a line, in the
  // order they have in the JSON.
  const qsizetype at = lines.indexOf(json);
  ASSERT_GE(at, 0) << Memo().toStdString();
  EXPECT_EQ(lines.mid(at + 1, 6),
            QStringList({R"("DBorText":"text")", R"("itemName":"Quelto Retail")", R"("itemCode":"12345")",
                         R"("itemPrice":"69.00")", R"("CurrStr":"R")", R"("DB_Rec_Count":"3")"}));
  const QStringList jobs = Queues.Jobs("ZEBRA_GK420");
  ASSERT_EQ(jobs.size(), 1);
  // Three labels across the sheet; the last one clips its text at the sheet's edge.
  EXPECT_EQ(jobs[0].count("Quelto R"), 3) << jobs[0].toStdString();
}

// The label file is set but the label list is not, and this menu entry needs the list. The JSON
// still reaches the memo, with the count typed in and the other fields empty.
void PrintQueueTest::TestPrintDBWithoutALabelList() {
  WriteLabel(Home.Path("shelf.eti"));
  Home.WriteFile("files/Settings.ini", QString("[LocalServer]\nPort=%1\n[Warehouse]\nPrinter=zebra\nLabel=%2\n")
                                           .arg(Port)
                                           .arg(Home.Path("shelf.eti")));
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectInput("Label Qty", "2");
  Form->TestPrintDBClick();
  const QString memo = Memo();
  EXPECT_TRUE(memo.contains(R"({"printInfo":[{"DBorText":"db","itemName":"","itemCode":"","itemPrice":"","CurrStr":"","DB_Rec_Count":"2"}]})"))
      << memo.toStdString();
  EXPECT_TRUE(memo.contains("No label list file is set on the server"));
  EXPECT_TRUE(Queues.Jobs("ZEBRA_GK420").isEmpty()) << "the single label file is not taken in its place";
}

// The names become part of the test names, so each must be unique and made of letters, digits or
// underscores only.
INSTANTIATE_TEST_SUITE_P(Cases, QueueCases,
                         ::testing::Values(RQueueCase{"TwentyOneOrders", &PrintQueueTest::TwentyOneOrders},
                                           RQueueCase{"ReceiptWaitsForTheOrder", &PrintQueueTest::ReceiptWaitsForTheOrder},
                                           RQueueCase{"OrderReusesACompleteSlot", &PrintQueueTest::OrderReusesACompleteSlot},
                                           RQueueCase{"PreviewIsNotShownOnTheServer", &PrintQueueTest::PreviewIsNotShownOnTheServer},
                                           RQueueCase{"WrongPasswordQueuesNothing", &PrintQueueTest::WrongPasswordQueuesNothing},
                                           RQueueCase{"LabelsWithoutALabelFile", &PrintQueueTest::LabelsWithoutALabelFile},
                                           RQueueCase{"LabelsWithALabelFile", &PrintQueueTest::LabelsWithALabelFile},
                                           RQueueCase{"TestPrintOfThree", &PrintQueueTest::TestPrintOfThree},
                                           RQueueCase{"TestPrintDBWithoutALabelList",
                                                      &PrintQueueTest::TestPrintDBWithoutALabelList}),
                         [](const auto& info) { return std::string(info.param.name); });

// The library is absent at the start and linked in while the server runs. The order after that is
// accepted without a restart, so a failed load is not remembered for good.
TEST_F(PrintQueueTest, WithoutTheLibraryTheServerStartsRefusesJobsAloudAndGoesOnOnceItIsThere) {
  StartWindow();
  EXPECT_TRUE(Memo().contains("Printing is not available: libPrintworks.so not found / not loaded")) << Memo().toStdString();
  EXPECT_EQ(Order("601", 61), "Printing is not available on this server: libPrintworks.so not found / not loaded");
  EXPECT_TRUE(testsupport::WaitFor([&] { return Memo().contains("Order for table 601 (sale 61) was not printed"); }));
  EXPECT_TRUE(Receipt("Anna").startsWith("Printing is not available"));
  EXPECT_TRUE(Labels(kTea).startsWith("No label file") ) << "the label file is looked at first";
  EXPECT_TRUE(Form->Print_Order(0).fStatus.isEmpty()) << "nothing queued to be lost";
  InstallLibrary();
  EXPECT_EQ(Order("602", 62), "");
  ASSERT_TRUE(WaitDone(1, 10000));
  EXPECT_EQ(Queues.Jobs("Kitchen_Q").size(), 1);
}

// Here the library loads, so both jobs are accepted, and only printing them fails. Each slot still
// ends as complete, which frees it and lets the receipt in slot 1 follow the order in slot 0.
TEST_F(PrintQueueTest, AJobTheLibraryCannotPrintIsLoggedWithItsTableAndSaleAndTheQueueGoesOn) {
  // A build of the library without the print exports.
  InstallLibrary("quelto_printworks_stub_partial");
  StartWindow();
  ASSERT_EQ(Order("701", 71), "");
  ASSERT_EQ(Receipt("Ben"), "");
  ASSERT_TRUE(WaitDone(2, 15000));
  EXPECT_TRUE(Memo().contains("Order for table 701 (sale 71) was not printed: \"Print_Orders\" function not found"))
      << Memo().toStdString();
  EXPECT_TRUE(Memo().contains("Receipt for Ben was not printed: \"Print_App_Receipt\" function not found"));
  EXPECT_EQ(Form->Print_Order(0).fStatus, "complete");
  EXPECT_EQ(Form->Print_Order(1).fStatus, "complete");
  EXPECT_EQ(Done[0].first, 0);
  EXPECT_EQ(Done[1].first, 1);
}

TEST_F(PrintQueueTest, TheLabelMenuSetsTheLabelFilesAndThePrinter) {
  InstallLibrary();
  StartWindow();
  testsupport::ScopedDialogs dialogs;
  // The answers are used up in this order, so it must match the order of the triggers below. The
  // last, empty file name is a cancelled dialog.
  dialogs->ExpectOpenFile(Home.Path("shelf.eti"))
      .ExpectOpenFile(Home.Path("list.eti"))
      .ExpectInput("Enter Printer Name", "ZEBRA")
      .ExpectOpenFile("");
  Entry("Labels", "Add Single Label")->trigger();
  Entry("Labels", "Add Label List")->trigger();
  Entry("Print", "Add Printer")->trigger();
  Entry("Labels", "Add Single Label")->trigger();  // cancelled: nothing changes
  EXPECT_EQ(Form->GetCurrentLabel(), Home.Path("shelf.eti"));
  EXPECT_EQ(Form->Get_Label_File(), Home.Path("shelf.eti"));
  EXPECT_EQ(Form->Get_Label_List_File(), Home.Path("list.eti"));
  EXPECT_EQ(Form->GetLabelPrinter(), "ZEBRA");
  const QString memo = Memo();
  // The line breaks on both sides prove a whole line. The printer's line is checked without one
  // after it, as it may be the memo's last.
  EXPECT_TRUE(memo.contains("\nAdd Label File: " + Home.Path("shelf.eti") + "\n"));
  EXPECT_TRUE(memo.contains("\nAdd Label List File: " + Home.Path("list.eti") + "\n"));
  EXPECT_TRUE(memo.contains("\nAdd Label Printer: ZEBRA"));

  // The window at 1024 by 768 with its Labels menu open, the menu drawn where it opened.
  Form->resize(1024, 768);
  QMenu* labels = Menu("Labels");
  ASSERT_TRUE(labels);
  // Opens the menu as a click would. It shows through the event loop, so the test waits until it
  // is visible.
  Form->MainMenu1->setActiveAction(labels->menuAction());
  ASSERT_TRUE(testsupport::WaitFor([&] { return labels->isVisible(); }, 3000));
  QImage picture = Form->grab().toImage();
  QPainter painter(&picture);
  // An open menu is a window of its own and is missing from the picture of the form. It is painted
  // in at its screen position, converted to the form's coordinates.
  painter.drawPixmap(Form->mapFromGlobal(labels->pos()), labels->grab());
  // The painter must let go of the image before the image is saved.
  painter.end();
  ASSERT_TRUE(picture.save(testsupport::ScreenshotFolder() + "/local-server-label-menu.png"));
  labels->close();
}

}  // namespace
