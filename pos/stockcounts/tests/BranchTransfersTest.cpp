// The other stores of the business on the Stock Adjustments screen: the Branch Transfers list, linking a
// client as a branch, "View" and its item count, and the tab on the till's displays.
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableView>

#include "pos/stockcounts/BranchTransfers.h"
#include "pos/stockcounts/tests/SheetFixture.h"
#include "testsupport/LayoutCheck.h"

namespace {

using namespace sheettest;

// Checks how other stores of the business appear as clients and how their documents are listed,
// linked and opened. A client counts as a branch through its WH_GUID, and a document in BOOKOUT
// points at it through TO_WH, so Client and Document must be given the same warehouse id for a
// name to show. The first tests call the list and link functions directly; the later ones go
// through the screen, which must have its date range before it loads the list.
class BranchTransfersTest : public SheetTest {
protected:
  // The warehouse is a QVariant so that a test can pass null for a client not yet linked. The GUID
  // follows from the id: client 1 gets "C-1", which the link removal test relies on.
  void Client(int id, const QString& company, const QVariant& warehouse) {
    ExecSql(Sql(), "insert into CLIENTDETAILS (CLIENTID, GUID, COMPANY, WH_GUID) values (?, ?, ?, ?)",
            {id, "C-" + QString::number(id), company, warehouse});
  }
  // Every document is processed here but still pending at the branch, with VAT of 1.5 and cost of
  // 10. The reference follows from the id, so document 11 has "REF11".
  void Document(int id, int sheet, const QString& type, const QString& origin, const QString& to,
                const QString& other = {}) {
    ExecSql(Sql(),
            "insert into BOOKOUT (BOOKOUTID, STOCKTAKEID, BOOKOUT_TYPE, ORIGIN, TO_WH, STATUS, STATUS_BRANCH, "
            "REFERENCE, REFERENCE_OTHER, SUPPLIER, VAT_TOTAL, COST_TOTAL) values (?, ?, ?, ?, ?, 'processed', "
            "'pending', ?, ?, 'Main shop', 1.5, 10)",
            {id, sheet, type, origin, to, "REF" + QString::number(id), other});
  }
  QList<stockcounts::RBranchRow> List() {
    Commit();
    // The range is fixed at 1 to 3 March 2026, so a sheet must be dated inside it to be listed.
    return stockcounts::ReadBranchList(Sql(), QDateTime(QDate(2026, 3, 1), QTime(0, 0)),
                                       QDateTime(QDate(2026, 3, 3), QTime(23, 59)));
  }
};

TEST_F(BranchTransfersTest, TheListHasARowPerDocumentAndLeavesHiddenSheetsOut) {
  Client(1, "North", "WH-N");
  Header({1, "Two boxes", "stockTransfer"});
  Document(11, 1, "branch transfer", "pos transfer", "WH-N", "box |3:Item Count|");
  Document(12, 1, "branch transfer", "pos transfer", "WH-N");
  Document(13, 1, "purchase order", "user", "WH-N");  // no branch document
  Header({2, "Ask", "stockRequest"});
  Header({3, "Hidden", "stockTransfer", "Pending", "MAIN STORE", "", true});
  // A null hidden flag keeps a sheet out of the list just as true does; only an explicit false
  // lets it in.
  Header({4, "Hidden null", "stockTransfer", "Pending", "MAIN STORE", "", QVariant(QMetaType(QMetaType::Bool))});
  Header({5, "A count"});
  // Dated 27 February, before the range starts. It has a valid branch document, so the date alone
  // keeps it out.
  Header({6, "Too early", "stockTransfer", "Pending", "MAIN STORE", "", false, QDateTime(QDate(2026, 2, 27), QTime(9, 0))});
  Document(61, 6, "branch transfer", "pos transfer", "WH-N");
  const auto rows = List();
  QStringList got;
  for (const auto& r : rows) got << r.STOCKTAKE + "/" + QString::number(r.BOOKOUTID) + "/" + r.CLIENT;
  // Sorted because the order of the list is not under test.
  got.sort();
  // A sheet without a document still gets one row, with -1 as document id and no client. Sheet 1
  // has three documents but two rows, as its purchase order is not a branch document.
  EXPECT_EQ(got, QStringList({"Ask/-1/", "Two boxes/11/North", "Two boxes/12/North"}));
  for (const auto& r : rows)
    if (r.BOOKOUTID == 11) {
      // VAT and cost together: 1.5 + 10.
      EXPECT_EQ(r.TRANSFERTOTAL, 11.5);
      EXPECT_EQ(r.REFERENCE_OTHER, "box |3:Item Count|");
      EXPECT_EQ(stockcounts::BranchValue(r, "REFERENCE").toString(), "REF11");
    }
}

TEST_F(BranchTransfersTest, LinkingAStoreNamedLikeAClientLinksThatClient) {
  Client(901, "North", QVariant(QMetaType(QMetaType::QString)));
  Commit();
  // The cases build on each other and must run in this order: the second repeats the first and
  // finds the link that the first one made.
  struct Case {
    QString name, id;
    stockcounts::TBranchLink result;
  } cases[] = {
      {"North", "WH-N", stockcounts::TBranchLink::LinkedExisting},
      {"North", "WH-N", stockcounts::TBranchLink::AlreadyLinked},
      {"South", "WH-S", stockcounts::TBranchLink::Created},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    EXPECT_EQ(stockcounts::LinkBranch(Sql(), c.name, c.id, backoffice::kHolder), c.result);
    Commit();
  }
  EXPECT_EQ(Count("select count(*) from CLIENTDETAILS where COMPANY = 'North' and WH_GUID = 'WH-N'"), 1);
  // With the count above, this shows that the existing North was linked and no second North was
  // added.
  EXPECT_EQ(Count("select count(*) from CLIENTDETAILS where COMPANY = 'North'"), 1);
  // A store with no matching client gets a new one with its own GUID, a default telephone number,
  // and volume and loyalty switched on.
  EXPECT_EQ(Count("select count(*) from CLIENTDETAILS where COMPANY = 'South' and WH_GUID = 'WH-S' and TEL = '021' "
                  "and APPLYVOLUME and APPLYLOYALTY and GUID is not null"),
            1);
}

TEST_F(BranchTransfersTest, RemovingUnusedLinksAsksKeepsUsedOnesAndIsLogged) {
  Client(1, "North", "WH-N");  // named by a document
  Client(2, "South", "WH-S");  // named by none
  Header({1, "Sent", "stockTransfer", "Complete"});
  Document(11, 1, "branch transfer", "pos transfer", "WH-N");
  // Document does not fill CLIENT_GUID, so the tie to client 1 is set here by that client's GUID.
  ExecSql(Sql(), "update BOOKOUT set CLIENT_GUID = 'C-1' where BOOKOUTID = 11");
  TfrmStockTake& s = MakeScreen();
  // Answering No leaves both links in place.
  Dialogs->ExpectMessage("Remove the branch links that no transfer uses?", platform::mrNo);
  s.RemoveDuplicateList1Click();
  EXPECT_EQ(Count("select count(*) from CLIENTDETAILS where WH_GUID is not null"), 2);
  Dialogs->ExpectMessage("Remove the branch links that no transfer uses?", platform::mrYes);
  Dialogs->ExpectMessage("Done");
  s.RemoveDuplicateList1Click();
  Commit();
  EXPECT_EQ(Count("select count(*) from CLIENTDETAILS where WH_GUID is not null"), 1);
  EXPECT_EQ(Count("select count(*) from CLIENTDETAILS where CLIENTID = 1 and WH_GUID = 'WH-N'"), 1);
  // One entry after two runs: the refused run is not logged.
  EXPECT_EQ(Count("select count(*) from E_REPORT where ERP_METHOD = 'RemoveDuplicateList1Click'"), 1);
}

// The number in the "|n:Item Count|" tag is compared with the number of lines, not with their
// quantities. The first sheet holds quantities 2 and 1, and its tag of 2 is right because it has
// two lines.
TEST_F(BranchTransfersTest, ViewLoadsTheSheetAndWarnsOnlyOnAMismatchedItemCount) {
  Client(1, "North", "WH-N");
  Header({1, "Tagged right", "stockTransfer"});
  Line({10, 1, 1, 5, 0.0, 2.0});
  Line({11, 1, 2, 10, 0.0, 1.0});
  Document(11, 1, "vosk transfer", "vosk transfer", "WH-N", "|2:Item Count|");
  Header({2, "Tagged short", "stockTransfer"});
  Line({20, 2, 1, 5, 0.0, 2.0});
  Document(21, 2, "vosk transfer", "vosk transfer", "WH-N", "|3:Item Count|");
  Header({3, "Untagged", "stockTransfer"});
  Line({30, 3, 3, 30, 0.0, 1.0});
  Document(31, 3, "vosk transfer", "vosk transfer", "WH-N");
  Header({4, "Empty", "stockTransfer"});
  Document(41, 4, "vosk transfer", "vosk transfer", "WH-N");
  TfrmStockTake& s = MakeScreen();
  s.gStartDate = QDateTime(QDate(2026, 3, 1), QTime(0, 0));
  s.gEndDate = QDateTime(QDate(2026, 3, 3), QTime(23, 59));
  s.LoadBranchList();
  const auto view = [&](const QString& name) {
    // Rows of BranchRows and of the grid share the same index. A name that is not in the list
    // leaves the selection as it was, so "View" would open the previous sheet again.
    for (int i = 0; i < s.BranchRows.size(); ++i)
      if (s.BranchRows[i].STOCKTAKE == name) s.DBGrid2->setCurrentIndex(s.DBGrid2->model()->index(i, 0));
    s.AdvGlowButton13Click();
  };
  view("Tagged right");
  EXPECT_EQ(s.dblkcbbStockNameBox, 1);
  EXPECT_EQ(s.PageControl1->currentIndex(), 0);
  EXPECT_EQ(Lines().Count(), 2);
  view("Untagged");
  EXPECT_EQ(s.dblkcbbStockNameBox, 3);
  // Scripted only now, because the two views before it must open without a question.
  Dialogs->ExpectMessage("Item count mis match. Expected Item Count: 3\r\nWould you like to Re-Checking the server?",
                         platform::mrNo);
  view("Tagged short");
  // Declining the new check still opens the sheet with the lines it has.
  EXPECT_EQ(s.dblkcbbStockNameBox, 2);
  // No lines and no tag: the download is asked for at once; a signed-out till starts none and says nothing.
  view("Empty");
  // Page 1 is the Branch Transfers tab, so a sheet without lines does not leave the user on the
  // lines page.
  EXPECT_EQ(s.PageControl1->currentIndex(), 1);
}

TEST_F(BranchTransfersTest, TheBranchTransfersTabFitsEveryTillDisplay) {
  Client(1, "North", "WH-N");
  for (int i = 1; i <= 6; ++i) {
    Header({i, "Transfer " + QString::number(i), i % 2 ? "stockTransfer" : "stockRequest", i < 3 ? "Complete" : "Pending",
            "MAIN STORE", "", false, QDateTime(QDate(2026, 3, 19), QTime(8 + i, 0))});
    Document(10 + i, i, i % 2 ? "branch transfer" : "branch request", i % 2 ? "pos transfer" : "pos request", "WH-N",
             "|4:Item Count|");
  }
  // Gives the list both branch states, one processed and the rest pending.
  ExecSql(Sql(), "update BOOKOUT set STATUS_BRANCH = 'processed' where BOOKOUTID = 11");
  stockcounts::RStockTakeOpening branch;
  branch.BranchTransfer = true;
  for (const QSize& size : testsupport::TillDisplays()) {
    SCOPED_TRACE(testsupport::SizeName(size).toStdString());
    // A new screen is made for each display size, so no layout carries over from the size before.
    TfrmStockTake& s = MakeScreen();
    stockcounts::PrepareStockTake(s, branch);
    s.Timer4 = false;
    QScreen* screen = testsupport::TillScreen(size);
    ASSERT_NE(screen, nullptr);
    s.setScreen(screen);
    s.setGeometry(screen->availableGeometry());
    s.show();
    // Lets the pending show and layout events run before anything is measured.
    QApplication::processEvents();
    EXPECT_EQ(s.PageControl1->currentIndex(), 1);
    EXPECT_EQ(s.BranchRows.size(), 6);
    EXPECT_TRUE(testsupport::Fits(s));
    if (size == QSize(1024, 768)) testsupport::Screenshot(s, "branch-transfers");
    s.hide();
  }
}

}  // namespace
