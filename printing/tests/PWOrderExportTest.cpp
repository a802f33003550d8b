// Order tickets, receipts and case-lot orders through the library's exports, loaded by name: each print
// location's ticket is read back from the PDF queue its registry printer names.
#include <gtest/gtest.h>

#include <QtCore/QMap>
#include <QtCore/QThread>
#include <atomic>
#include <thread>

#include "platform/Registry.h"
#include "platform/ReportPreview.h"
#include "printing/PWOrders.h"
#include "printing/PWReportForm.h"
#include "printing/tests/PrintQueues.h"
#include "shared/OrderSnapshot.h"
#include "shared/PrintworksApi.h"
#include "testsupport/ScriptedDialogs.h"

namespace printworks {
namespace {

using testing::PrintQueues;
using testing::RealPrintworks;

// An order row: quantity, item text, line number, location, the re-send mark, the re-send quantity and
// the per-item key.
QStringList Row(const QString& qty, const QString& text, const QString& line = "0", const QString& location = "",
                const QString& mark = "", const QString& resendQty = "", const QString& key = "") {
  // Cells that are not set below stay empty strings.
  QStringList cells(ordersnapshot::kCells);
  cells[0] = qty;
  cells[1] = text;
  cells[3] = line;
  // An empty location is not lost: such a row goes to the first kitchen, as Soup does in the cases
  // below.
  cells[4] = location;
  cells[6] = mark;
  cells[7] = resendQty;
  cells[15] = key;
  return cells;
}

// The registry names do not follow the locations. The queue is named after the location it serves:
// the bar prints on the printer stored under kitchen2, the second kitchen on the one under
// kitchen3, and so on, alternating. Changing kitchen2 in a test therefore affects the bar.
const QMap<QString, QString> kQueueOfValue = {
    {"thermal", "Slip_Q"},       {"kitchen", "Kitchen_Q"},    {"kitchen2", "Bar_Q"},
    {"kitchen3", "Kitchen2_Q"},  {"kitchen4", "Bar2_Q"},      {"kitchen5", "Kitchen3_Q"},
    {"kitchen6", "Bar3_Q"},      {"Order_Label_1", "Label1_Q"}, {"Order_Label_2", "Label2_Q"},
    {"Order_Label_3", "Label3_Q"},
};

struct RTicketCase {
  const char* name = "";
  bool resend = false, cancel = false;
  QString mode;
  int otid = 0;
  // A new order prints the rows of order. A re-send or a cancellation takes its rows from
  // confirmed, guided by their marks and line numbers.
  QList<QStringList> order, confirmed;
  // Per queue, the words each of its jobs shows, in order; a queue not named gets no job.
  QMap<QString, QList<QStringList>> jobs;
  // Per queue, words none of its jobs shows.
  QMap<QString, QStringList> absent;
  // Registry values of section "Slip" set for the case.
  QMap<QString, QString> settings;
};

class OrderExport : public testsupport::ProgramFolderTest {
protected:
  void SetUp() override {
    platform::Registry registry;
    // Gives each location a queue of its own, so the queue a job lands on tells which location it
    // was printed for.
    for (auto it = kQueueOfValue.begin(); it != kQueueOfValue.end(); ++it) registry.WriteString("Slip", it.key(), it.value());
  }
  // Calls the export with fixed details and returns its message; an empty one means that nothing
  // went wrong. The table 12, the waiter and the 4 patrons are what the ticket's heading is
  // checked for.
  QString Orders(const RTicketCase& c, bool preview = false) {
    const auto print = Library.Export<Print_Orders_t>("Print_Orders");
    // ASSERT cannot be used in a function that returns a value, so a missing export is reported as
    // a message, which fails the callers' checks.
    if (!print) return "no export";
    // The byte arrays own what the pointers below refer to and must live until the call returns.
    const QByteArray order = ordersnapshot::Write(c.order), confirmed = ordersnapshot::Write(c.confirmed);
    // The printer name passed here has no effect on the result: the tickets go to the printers in
    // the registry.
    const std::u16string table = u"12", location = u"Main Store", waiter = u"Thandi", mode = c.mode.toStdU16String(),
                         printer = u"ignored";
    // Filled with x so that an empty result can only come from the library having written it.
    std::vector<char16_t> message(printworks::kMessageSize, u'x');
    print(3, preview, c.resend, c.cancel, printer.c_str(), table.c_str(), location.c_str(), waiter.c_str(), 46000.5,
          46000.0, c.otid, 4, reinterpret_cast<const uint8_t*>(order.constData()), order.size(),
          reinterpret_cast<const uint8_t*>(confirmed.constData()), confirmed.size(), mode.c_str(), message.data(),
          printworks::kMessageSize);
    return QString::fromUtf16(message.data());
  }
  PrintQueues Queues{QStringList(kQueueOfValue.begin(), kQueueOfValue.end()) << "Spare_Q"};
  RealPrintworks Library;
  testsupport::ScopedDialogs Dialogs;
};

// Only this subclass takes a parameter, so the TEST_F tests below can use OrderExport without one.
class OrderTickets : public OrderExport, public ::testing::WithParamInterface<RTicketCase> {};

TEST_P(OrderTickets, EachLocationGetsItsLinesOnItsPrinter) {
  const RTicketCase& c = GetParam();
  platform::Registry registry;
  // Runs after SetUp, so a case can add to or replace the values written there.
  for (auto it = c.settings.begin(); it != c.settings.end(); ++it) registry.WriteString("Slip", it.key(), it.value());
  EXPECT_EQ(Orders(c), "");
  for (const QString& queue : kQueueOfValue) {
    const QStringList jobs = Queues.Jobs(queue);
    // A queue the case does not name gives an empty list, so a ticket that strays to another
    // location fails the count below.
    const QList<QStringList> expected = c.jobs.value(queue);
    ASSERT_EQ(jobs.size(), expected.size()) << queue.toStdString() << ":\n" << jobs.join("\n----\n").toStdString();
    for (qsizetype i = 0; i < jobs.size(); ++i) {
      for (const QString& word : expected[i])
        EXPECT_TRUE(jobs[i].contains(word)) << queue.toStdString() << " lacks " << word.toStdString() << ":\n" << jobs[i].toStdString();
      for (const QString& word : c.absent.value(queue))
        EXPECT_FALSE(jobs[i].contains(word)) << queue.toStdString() << " shows " << word.toStdString() << ":\n" << jobs[i].toStdString();
    }
  }
}

// The common start of the cases; what is not set here keeps the defaults of RTicketCase.
RTicketCase Case(const char* name, bool resend = false, bool cancel = false) {
  RTicketCase c;
  c.name = name;
  c.resend = resend;
  c.cancel = cancel;
  return c;
}

RTicketCase Split() {
  RTicketCase c = Case("FourLineSplit");
  // Soup has no location and goes to the kitchen, Beer to the bar, Chips to all six kitchens and
  // bars, and Steak to the three kitchens. The kitchen thus gets three of the four lines on one
  // ticket.
  c.order = {Row("1", "Soup"), Row("1", "Beer", "0", "bar"), Row("1", "Chips", "0", "all"),
             Row("1", "Steak", "0", "all kitchen")};
  c.jobs = {{"Kitchen_Q", {{"Soup", "Chips", "Steak", "new", "please prepare", "T NUM: 12", "MAIN STORE",
                            "SERVED BY: Thandi", "PATRONS: 4", "END"}}},
            {"Bar_Q", {{"Beer", "Chips"}}},
            {"Kitchen2_Q", {{"Chips", "Steak"}}},
            {"Kitchen3_Q", {{"Chips", "Steak"}}},
            {"Bar2_Q", {{"Chips"}}},
            {"Bar3_Q", {{"Chips"}}}};
  // Says where each line must not be, since a ticket carrying all four lines would pass the check
  // of jobs alone.
  c.absent = {{"Kitchen_Q", {"Beer"}}, {"Bar_Q", {"Soup", "Steak"}}, {"Kitchen2_Q", {"Soup", "Beer"}},
              {"Kitchen3_Q", {"Soup", "Beer"}}, {"Bar2_Q", {"Soup", "Beer", "Steak"}},
              {"Bar3_Q", {"Soup", "Beer", "Steak"}}};
  return c;
}

RTicketCase Notes() {
  RTicketCase c = Case("QuantityAndNotes");
  // The row with "#no onions" follows Burger on the kitchen ticket and loses its quantity there.
  // "#no ice" is the first line of the bar ticket and keeps its 1. Salad has no quantity and
  // prints by name.
  c.order = {Row("2", "Burger"), Row("1", "#no onions"), Row("1", "#no ice", "0", "bar"), Row("2", "Cola", "0", "bar"),
             Row("", "Salad"), Row("1", QString::fromUtf8("Crème brûlée €5"))};
  c.jobs = {{"Kitchen_Q", {{"2 Burger", "#no onions", "Salad", QString::fromUtf8("1 Crème brûlée €5")}}}, {"Bar_Q", {{"1 #no ice", "2 Cola"}}}};
  c.absent = {{"Kitchen_Q", {"1 #no onions", "Cola"}}};
  return c;
}

RTicketCase ResendNothing() {
  RTicketCase c = Case("ResendWithNothingMarked", true);
  // Soup and Beer have line numbers but no mark, and Tea has the mark but line number 0. A row
  // needs both, so no ticket is printed, and that is not an error: the message stays empty.
  c.confirmed = {Row("1", "Soup", "4"), Row("1", "Beer", "5", "bar"), Row("1", "Tea", "0", "", "reprint")};
  return c;
}

RTicketCase ResendModifiers() {
  RTicketCase c = Case("MarkedRowWithItsModifiers", true);
  // The marked Steak takes along the rows after it that have no quantity, up to Wine, which has
  // one. A modifier is printed at its own location: "no salt" goes to the bar although the steak
  // is the kitchen's.
  c.confirmed = {Row("1", "Soup", "3"), Row("1", "Steak", "4", "", "reprint"), Row("", " medium", "5"),
                 Row("", " no salt #", "6", "bar"), Row("1", "Wine", "7", "bar")};
  c.jobs = {{"Kitchen_Q", {{"RE-SEND", "CONFIRM PREPARATION", "Steak", "medium"}}}, {"Bar_Q", {{"no salt"}}}};
  c.absent = {{"Kitchen_Q", {"Soup", "Wine", "no salt"}}, {"Bar_Q", {"Steak", "Wine", "medium"}}};
  return c;
}

RTicketCase Cancel() {
  // Both flags are set, and the cancellation decides the heading: the ticket must not say RE-SEND.
  RTicketCase c = Case("CancelOrder", true, true);
  c.confirmed = {Row("1", "Steak", "4", "", "reprint")};
  c.jobs = {{"Kitchen_Q", {{"CANCEL", "**CANCEL ORDER**", "Steak"}}}};
  c.absent = {{"Kitchen_Q", {"RE-SEND"}}};
  return c;
}

// The number decides the ending: 0 gives NEW and 57 gives INV57. The word of the other kind must
// be absent.
RTicketCase Dated(const char* name, int otid, const QString& ending, const QString& not_) {
  RTicketCase c = Case(name);
  c.otid = otid;
  c.order = {Row("1", "Soup")};
  c.jobs = {{"Kitchen_Q", {{ending}}}};
  c.absent = {{"Kitchen_Q", {not_}}};
  return c;
}

RTicketCase Copies(const char* name, const QString& qty, int copies) {
  RTicketCase c = Case(name);
  c.order = {Row("1", "Soup")};
  // A null text leaves the value out of the registry, which is how the default of one copy is
  // tested. "0" is a real setting and prints nothing.
  if (!qty.isNull()) c.settings = {{"kitchen_qty", qty}};
  // Copies are separate jobs, not one job with the ticket repeated.
  for (int i = 0; i < copies; ++i) c.jobs["Kitchen_Q"] << QStringList{"Soup"};
  return c;
}

RTicketCase PerItem() {
  RTicketCase c = Case("PerItemKeyRuns");
  c.mode = "per item";
  // The keys come in the runs A, B, A, because B stands between the second and the last wrap of A.
  // Soup has no key.
  c.order = {Row("1", "Wrap A1", "0", "Order_Label_1", "", "", "A"), Row("1", "Wrap A2", "0", "Order_Label_2", "", "", "A"),
             Row("1", "Wrap B", "0", "Order_Label_1", "", "", "B"), Row("1", "Wrap A3", "0", "Order_Label_3", "", "", "A"),
             Row("1", "Soup")};
  // Each run prints the rows that have its key, wherever they stand in the order. The first run of
  // A prints A1, A2 and A3, the run of B prints B, and the second run of A prints all three again,
  // so Label1_Q holds A1, B, A1.
  c.jobs = {{"Label1_Q", {{"Wrap A1"}, {"Wrap B"}, {"Wrap A1"}}},
            {"Label2_Q", {{"Wrap A2"}, {"Wrap A2"}}},
            {"Label3_Q", {{"Wrap A3"}, {"Wrap A3"}}}};
  c.absent = {{"Label1_Q", {"Wrap A2", "Wrap A3", "Soup"}}, {"Label2_Q", {"Wrap A1", "Wrap B"}}};
  return c;
}

RTicketCase PerItemOtherCase() {
  RTicketCase c = Case("PerItemInOtherCaseIsTheSevenLocations");
  c.mode = "Per Item";
  // The mode is compared with its exact case, so this is an ordinary order. The keys are then
  // ignored, Soup and Chips share the kitchen ticket despite A and B, and the row for
  // Order_Label_1 is printed nowhere.
  c.order = {Row("1", "Wrap A1", "0", "Order_Label_1", "", "", "A"), Row("1", "Soup", "0", "", "", "", "A"),
             Row("1", "Chips", "0", "all", "", "", "B")};
  c.jobs = {{"Kitchen_Q", {{"Soup", "Chips"}}}, {"Bar_Q", {{"Chips"}}},  {"Kitchen2_Q", {{"Chips"}}},
            {"Kitchen3_Q", {{"Chips"}}},          {"Bar2_Q", {{"Chips"}}}, {"Bar3_Q", {{"Chips"}}}};
  c.absent = {{"Kitchen_Q", {"Wrap"}}};
  return c;
}

INSTANTIATE_TEST_SUITE_P(Cases, OrderTickets,
                         ::testing::Values(Split(), Notes(), ResendNothing(), ResendModifiers(), Cancel(),
                                           Dated("NewOrder", 0, " NEW", "INV"), Dated("Invoice57", 57, " INV57", "NEW"),
                                           Copies("ThreeKitchenCopies", "3", 3), Copies("NoKitchenCopy", "0", 0),
                                           Copies("OneKitchenCopyByDefault", QString(), 1), PerItem(),
                                           PerItemOtherCase()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OrderLocations, AllWordsReachKitchensAndBarsOnly) {
  struct R {
    const char* cell;
    const char* location;
    bool matches;
  };
  // The words are case-sensitive, and "all" reaches neither the slip nor the item labels. A plain
  // name such as "bar" gives false even for its own location: this function answers for the "all"
  // words only.
  for (const R& r : {R{"all", "kitchen", true}, R{"all", "bar3", true}, R{"all", "slip", false},
                     R{"all", "Order_Label_1", false}, R{"all kitchen", "kitchen2", true}, R{"all kitchen", "bar", false},
                     R{"all bar", "bar2", true}, R{"ALL", "kitchen", false}, R{"ALL bar", "bar", false},
                     R{"bar", "bar", false}, R{"", "kitchen", false}})
    EXPECT_EQ(Location_Matches(r.cell, r.location), r.matches) << r.cell << " / " << r.location;
}

TEST_F(OrderExport, AnOverrideLayoutIsUsedAndOneThatCannotBeReadIsTold) {
  {
    // Starts from the built-in layout and changes one text, so the saved file is a complete layout
    // that can be told apart by that text.
    TfrmReportForm form;
    form.frxOrderRep.Object("END").text = "END OF OUR TICKET";
    // The folder has to exist before the layout is saved into it.
    ASSERT_TRUE(QDir().mkpath(Home.Path("reports/kitchenOrder")));
    form.frxOrderRep.SaveLayout(Home.Path("reports/kitchenOrder/KitchenOrder.json"));
  }
  RTicketCase c = Case("Override");
  c.order = {Row("1", "Soup")};
  EXPECT_EQ(Orders(c), "");
  ASSERT_EQ(Queues.Jobs("Kitchen_Q").size(), 1);
  EXPECT_TRUE(Queues.Jobs("Kitchen_Q")[0].contains("END OF OUR TICKET"));
  // "per item" has a layout file of its own; without it the built-in layout prints.
  c.mode = "per item";
  c.order = {Row("1", "Wrap", "0", "Order_Label_2", "", "", "K")};
  EXPECT_EQ(Orders(c), "");
  ASSERT_EQ(Queues.Jobs("Label2_Q").size(), 1);
  // The override in KitchenOrder.json must not leak into the item labels.
  EXPECT_FALSE(Queues.Jobs("Label2_Q")[0].contains("OUR TICKET"));

  Home.WriteFile("reports/kitchenOrder/KitchenOrder.json", "{ not a layout");
  // Back to an ordinary order, since "per item" does not read the damaged file.
  c.mode.clear();
  c.order = {Row("1", "Soup")};
  EXPECT_TRUE(Orders(c).contains("No order ticket was printed")) << Orders(c).toStdString();
  // Still the one job from before: a layout that exists but cannot be read stops the ticket
  // instead of falling back to the built-in one.
  EXPECT_EQ(Queues.Jobs("Kitchen_Q").size(), 1);
}

TEST_F(OrderExport, ACallFromAnotherThreadWaitsForTheRunningOne) {
  RTicketCase c = Case("Waits");
  c.order = {Row("1", "Soup")};
  // Written by the second thread and read by this one, so it has to be atomic.
  std::atomic<bool> done = false;
  // Declared outside the callback because the thread goes on after the callback has returned.
  std::thread other;
  Dialogs->ExpectModal("platform::ReportPreviewForm", [&](platform::Form&) {
    other = std::thread([&] {
      Orders(c);
      done = true;
    });
    // Gives the second call time to run into the library. If it did not wait, done would most
    // likely be set by now.
    QThread::msleep(300);
    EXPECT_FALSE(done) << "the second call ran while the first was in its preview";
    EXPECT_TRUE(Queues.Jobs("Kitchen_Q").isEmpty());
    return platform::mrOk;
  });
  EXPECT_EQ(Orders(c, true), "");
  // Joined only after the first call has returned. Joining inside the callback would block for
  // good, as the thread waits for the call that the callback is part of.
  other.join();
  EXPECT_TRUE(done);
  // The job comes from the second call; the first one was a preview.
  EXPECT_EQ(Queues.Jobs("Kitchen_Q").size(), 1);
}

TEST_F(OrderExport, ABoxWithAByteOrderMarkIsReadInItsOwnEncoding) {
  const auto print = Library.Export<Print_Orders_t>("Print_Orders");
  ASSERT_TRUE(print);
  // The text is quoted and holds letters outside ASCII and the euro sign, so reading it in the
  // wrong encoding would show on the ticket.
  const QString line = QString::fromUtf8("2,\"Crème brûlée €5\",,0,kitchen,,,,,,,,,,,,\r\n");
  const QByteArray utf8 = "\xEF\xBB\xBF" + line.toUtf8();
  QByteArray utf16("\xFF\xFE", 2);
  // Appends the UTF-16 units as raw bytes, two for each. They match the mark FF FE on a
  // little-endian machine.
  utf16.append(reinterpret_cast<const char*>(line.utf16()), line.size() * 2);
  for (const QByteArray& box : {utf8, utf16}) {
    char16_t message[200] = u"x";
    // The second box is passed as a null pointer with length 0, so an order without confirmed rows
    // must be accepted in that form.
    print(1, false, false, false, u"", u"5", u"Bar", u"Sam", 46000, 46000, 0, 2,
          reinterpret_cast<const uint8_t*>(box.constData()), box.size(), nullptr, 0, u"", message, 200);
    EXPECT_EQ(QString::fromUtf16(message), "");
  }
  const QStringList jobs = Queues.Jobs("Kitchen_Q");
  ASSERT_EQ(jobs.size(), 2);
  // Both encodings must give the same ticket line, with the quantity in front.
  for (const QString& job : jobs) EXPECT_TRUE(job.contains(QString::fromUtf8("2 Crème brûlée €5"))) << job.toStdString();
}

TEST_F(OrderExport, APrinterThatIsNotThereIsToldAndTheOthersPrint) {
  // No queue has this name, so the location has a printer set that cannot be found.
  platform::Registry().WriteString("Slip", "kitchen", "Gone_Q");
  // This is the bar's value. Without a printer name the bar gets no ticket and no complaint, in
  // contrast to the kitchen.
  platform::Registry().WriteString("Slip", "kitchen2", "");
  RTicketCase c = Case("Missing");
  c.order = {Row("1", "Chips", "0", "all")};
  const QString message = Orders(c);
  EXPECT_TRUE(message.contains("kitchen ticket did not print on \"Gone_Q\"")) << message.toStdString();
  EXPECT_TRUE(Queues.Jobs("Bar_Q").isEmpty());
  // The row is for all locations, so these queues show that a failure at the first one does not
  // end the run.
  EXPECT_EQ(Queues.Jobs("Kitchen2_Q").size(), 1);
  EXPECT_EQ(Queues.Jobs("Bar3_Q").size(), 1);
  // A system without any printer: the locations that have one set are told, the others stay quiet.
  PrintQueues none({});
  const QString nothing = Orders(c);
  // With no printers left, the message names the location and the printer it was set to.
  EXPECT_TRUE(nothing.contains("kitchen2 ticket did not print on \"Kitchen2_Q\": no printer is installed")) << nothing.toStdString();
  // The bar has no printer set and stays unmentioned. The check does not trip over "bar2 ticket",
  // which does not contain these words.
  EXPECT_FALSE(nothing.contains("bar ticket")) << nothing.toStdString();
}

TEST_F(OrderExport, APreviewShowsEachTicketAndPrintsNoneAndACallFromInsideItIsRefused) {
  RTicketCase c = Case("Preview");
  c.order = {Row("1", "Soup"), Row("1", "Beer", "0", "bar")};
  QString inner;
  // The expectations are met in the order in which the tickets come: this first preview is the
  // kitchen's, the next one the bar's.
  Dialogs->ExpectModal("platform::ReportPreviewForm", [&](platform::Form& form) {
    // The library is still in the first call: a second one from here must not run into it.
    inner = Orders(c);
    // Saves what the preview shows through the save dialog expected below, so the ticket can be
    // read as text.
    static_cast<platform::ReportPreviewForm&>(form).SaveButtonClick();
    return platform::mrOk;
  });
  // Used from inside the first preview, but set here, before Orders starts the whole sequence.
  Dialogs->ExpectSaveFile(Home.Path("kitchen.txt"));
  Dialogs->ExpectModal("platform::ReportPreviewForm", [](platform::Form&) { return platform::mrOk; });
  EXPECT_EQ(Orders(c, true), "");
  // The call comes from the thread that is already in the library, so waiting as another thread
  // does would never end. It is turned away with a message instead.
  EXPECT_TRUE(inner.contains("busy")) << inner.toStdString();
  const QString kitchen = Home.ReadFile("kitchen.txt");
  EXPECT_TRUE(kitchen.contains("1 Soup")) << kitchen.toStdString();
  EXPECT_FALSE(kitchen.contains("Beer"));
  // Covers the refused inner call too, which asked for a real print.
  for (const QString& queue : kQueueOfValue) EXPECT_TRUE(Queues.Jobs(queue).isEmpty()) << queue.toStdString();
}

TEST_F(OrderExport, TheReceiptPrintsOnTheDefaultPrinterAndTheCaseLotOrderIsPreviewed) {
  // Sets up a single queue that is also the default, since the receipt is looked for on the
  // default printer.
  PrintQueues queues({"Receipts_Q"}, "Receipts_Q");
  const auto receipt = Library.Export<Print_App_Receipt_t>("Print_App_Receipt");
  ASSERT_TRUE(receipt);
  receipt(false, u"Ama Mensah", u"Quelto Café\n1 Main Road", u"4 Hill Street", u"30/12/2026", u"2 x Latte  €7.00",
          u"Total €7.00", u"Thank you");
  const QStringList jobs = queues.Jobs("Receipts_Q");
  ASSERT_EQ(jobs.size(), 1);
  // "TAX INVOICE" and "Items" are not among the arguments; they come from the layout, the other
  // words from the call.
  for (const char* word : {"Ama Mensah", "Quelto Café", "4 Hill Street", "TAX INVOICE", "30/12/2026", "Items",
                           "2 x Latte", "€7.00", "Total", "Thank you"})
    EXPECT_TRUE(jobs[0].contains(QString::fromUtf8(word))) << word << " in\n" << jobs[0].toStdString();

  // The preview's own save button keeps what it shows.
  Dialogs->ExpectModal("platform::ReportPreviewForm", [](platform::Form& form) {
    // Runs while the preview is open and leads to the save dialog expected below, so both
    // expectations have to be set before the export is called.
    static_cast<platform::ReportPreviewForm&>(form).SaveButtonClick();
    return platform::mrOk;
  });
  Dialogs->ExpectSaveFile(Home.Path("caselot.txt"));
  const auto caselot = Library.Export<Print_Caselot_Order_t>("Print_Caselot_Order");
  ASSERT_TRUE(caselot);
  caselot(u"Order 1001 paid", u"4 Hill Street", u"6 x Water");
  // The saved text stands in for a printed page: headings such as "Online Order" are the layout's,
  // the rest is what was passed.
  const QString shown = Home.ReadFile("caselot.txt");
  for (const char* word : {"Online Order", "Address", "4 Hill Street", "Items", "6 x Water", "Order Details", "Order 1001 paid"})
    EXPECT_TRUE(shown.contains(word)) << word << " in\n" << shown.toStdString();
  // Still only the receipt: the case-lot order was shown but sent nothing to the printer.
  EXPECT_EQ(queues.Jobs("Receipts_Q").size(), 1);
}

}  // namespace
}  // namespace printworks
