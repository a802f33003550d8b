// Book-out records on a real store database: every value of a line reaching its column through the one
// typed caller of the line procedure, refusals and database errors, the totals rule against what the
// procedure stores, and the purchase order numbers.
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <gtest/gtest.h>

#include "pos/core/WriteUnit.h"
#include "pos/purchasing/BookOutRecords.h"
#include "shared/ConnectionMemory.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "testsupport/StoreDb.h"

namespace {

using namespace purchasing;
using platform::Currency;

// The fixture opens the main transaction for each test and supplies a plain baseline line, which
// the tests alter field by field before passing it to AddBookOutLine. They then read BOOKOUT, the
// document head, and BOOKOUTITEM, its lines, with direct SQL, so the checks rest on what was
// stored and not on the caller's own answer. The rollback test is the exception in its handling of
// the transaction: it ends the fixture's before running a write unit. Amounts are built from text,
// so a literal such as 12.3456 never passes through a double in the tests.
Currency M(const char* text) { return Currency::FromString(QString::fromLatin1(text)); }

class BookOutRecordsTest : public testsupport::StoreDbTest {
protected:
  void SetUp() override {
    StoreDbTest::SetUp();
    // Open for the whole test, because the tests write through the plain connection and read their
    // own rows back. A test that calls RunWriteUnit has to end this transaction first.
    Db->MainTransaction.StartTransaction();
  }
  QSqlDatabase Sql() { return Db->QueltoDBConnection.Db(); }
  QVariant Value(const QString& sql, const QVariantList& params = {}) {
    QSqlQuery q = ExecSql(Sql(), sql, params);
    // No row gives an invalid QVariant, which toInt() turns into 0. The zero checks below
    // therefore ask for count(*), which returns a row even for an empty table.
    return q.next() ? q.value(0) : QVariant();
  }
  // Column -> value of the one row the query gives.
  QVariantMap Row(const QString& sql) {
    QSqlQuery q = ExecSql(Sql(), sql);
    QVariantMap row;
    // Only the first row is read, under trimmed upper-case names, so the expected maps must use
    // upper-case keys. With no row the map stays empty and comparisons with expected values fail.
    if (q.next())
      for (int i = 0; i < q.record().count(); ++i) row[q.record().fieldName(i).trimmed().toUpper()] = q.value(i);
    return row;
  }
  // A valid line that is accepted as it stands. Each call gives the same document GUID and
  // reference, so several lines made here belong to one document; its figures, 2 at 10 plus 1.5
  // VAT, are the base of the totals worked out further down.
  static RBookOutLine Line(const QString& product, const QString& job = "JOB-1") {
    RBookOutLine l;
    l.UniqueIdentifier = "{DOC-1}";
    l.InvRef = "PO10001";
    l.Supplier = "Fresh Foods";
    l.UniqueJob = job;
    l.ProductName = product;
    l.Quantity = 2;
    l.CostPrice = M("10");
    l.ItemVat = M("1.5");
    l.InvDate = InvDateText(QDateTime(QDate(2026, 3, 20), QTime(10, 30)));
    l.OrderType = "purchase order";
    l.Origin = "user";
    l.UserID = 7;
    return l;
  }
};

// Gives nearly every field a value of its own, so two swapped parameters would show up as a wrong
// column. Some values are meant to change on the way: credit "true" is stored as "yes", supplier
// id 0 as -1, and the pack size 1 gives way to the product's ATT_4, 24.
TEST_F(BookOutRecordsTest, EveryValueOfALineReachesItsColumn) {
  ExecSql(Sql(), "insert into PRODUCT (PRODUCTID, PRODUCTNAME, ATT_4) values (41, 'Cola Can', '24')");
  RBookOutLine l = Line("Cola Can");
  l.Credit = "true";
  // With origin "import" the stated totals are stored as given: 900.5 is not what the quantity,
  // pack size and prices would multiply out to.
  l.Total = M("900.5");
  l.Vat = M("80.25");
  l.Quantity = 3.5;
  l.Bonus = 1;
  l.ItemCode = QString("6001").leftJustified(40, '9');  // longer than the release scripts' 20
  l.InvDescription = "Cola 330ml";
  l.PostNote = "Fridge";
  l.VatInc = "no";
  l.CostPrice = M("12.3456");
  l.RetailPrice = M("19.99");
  l.Supplier = "New Supplier";
  l.SupplierID = 0;
  l.Origin = "import";
  l.Category = "DRINKS";
  l.ItemVat = M("1.8518");
  l.Unit = "l";
  l.ItemType = "bom";
  l.ReferenceOther = "INV-77";
  l.ManRef = "MAN10001";
  l.ClientGUID = "{CLIENT}";
  l.FromWH = "WH-A";
  l.ToWH = "WH-B";
  l.ProductGUID = "{PRODUCT}";
  l.ProductSupplier = "Bottlers";
  l.UserGUID = "{USER}";
  l.Location = "BAR";
  l.Moved = "out";
  l.Reference = "Sheet 4";
  l.ClientID = 12;
  l.StockTakeID = 4;
  l.StatusBranch = "pending";
  l.BTStatus = "processed";
  l.BranchNotes = "urgent";
  l.BranchGUID = "{BRANCH}";
  l.Qty2 = 3;
  l.Qty3 = 1;
  l.CaseSize = 1;  // looked up: 24
  l.QtyOrdered = 4;
  l.QtyBackOrder = 0.5;
  l.QtyNote = "short";
  l.BarCode = "600100";
  l.StockCode = "COLA";
  l.PartNumber = "P-1";
  l.CostCode = "A1";
  const RBookOutAnswer a = AddBookOutLine(Sql(), l);
  ASSERT_TRUE(a.Accepted) << a.Response.toStdString();
  EXPECT_EQ(a.Error(), "");

  const QVariantMap head = Row("select * from BOOKOUT");
  const QVariantMap item = Row("select * from BOOKOUTITEM");
  const QVariantMap expectedHead = {
      {"GUID", "{DOC-1}"}, {"REFERENCE", "PO10001"}, {"CREDIT", "yes"}, {"COST_TOTAL", "900.5"}, {"VAT_TOTAL", "80.25"},
      {"USERID", 7}, {"BOOKOUT_TYPE", "purchase order"}, {"SUPPLIER", "New Supplier"}, {"SUPPLIERID", -1},
      {"ORIGIN", "import"}, {"REFERENCE_OTHER", "INV-77"}, {"CLIENT_GUID", "{CLIENT}"}, {"FROM_WH", "WH-A"},
      {"TO_WH", "WH-B"}, {"USER_GUID", "{USER}"}, {"CLIENTID", 12}, {"STOCKTAKEID", 4},
      {"STATUS_BRANCH", "pending"}, {"STATUS", "processed"}, {"BRANCH_NOTES", "urgent"},
      {"BRANCH_GUID", "{BRANCH}"}, {"BOOKOUTDATE", "2026-03-20"}, {"BOOKOUTTIME", "10:30:00.000"}};
  // Expected values are compared as text. Money goes through Currency first, so the number of
  // decimals the database returns does not matter, and date and time get a fixed format.
  for (auto it = expectedHead.begin(); it != expectedHead.end(); ++it) {
    const QVariant v = head.value(it.key());
    const QString shown = it.key() == "COST_TOTAL" || it.key() == "VAT_TOTAL" ? Currency::FromVariant(v).ToString()
                          : it.key() == "BOOKOUTDATE" ? v.toDate().toString(Qt::ISODate)
                          : it.key() == "BOOKOUTTIME" ? v.toTime().toString("hh:mm:ss.zzz")
                                                      : v.toString();
    EXPECT_EQ(shown, it.value().toString()) << it.key().toStdString();
  }
  const QVariantMap expectedItem = {
      {"PRODUCTID", 41}, {"QTY", 3.5}, {"BONUS", 1}, {"ITEMCODE", l.ItemCode}, {"PRODUCTNAME", "Cola Can"},
      {"INVDESCRIPTION", "Cola 330ml"}, {"POSTNOTE", "Fridge"}, {"VATINC", "no"}, {"UNITCOST", "12.3456"},
      {"UNITRETAIL", "19.99"}, {"UNIQUE_JOB", "JOB-1"}, {"CATEGORY", "DRINKS"}, {"ITEMVAT", "1.8518"}, {"UNIT", "l"},
      {"ITEMTYPE", "bom"}, {"MAN_REF", "MAN10001"}, {"PRODUCT_GUID", "{PRODUCT}"}, {"PRODUCT_SUPPLIER", "Bottlers"},
      {"LOCATION", "BAR"}, {"MOVED", "out"}, {"REFERENCE", "Sheet 4"}, {"QTY_2", 3}, {"QTY_3", 1},
      {"CASESIZE", 24}, {"QTY_ORDERED", 4}, {"QTY_BACKORDER", 0.5}, {"QTY_NOTE", "short"}, {"BAR_CODE", "600100"},
      {"STOCK_CODE", "COLA"}, {"PART_NUMBER", "P-1"}, {"COST_CODE", "A1"}};
  for (auto it = expectedItem.begin(); it != expectedItem.end(); ++it) {
    const QVariant v = item.value(it.key());
    const bool money = it.key() == "UNITCOST" || it.key() == "UNITRETAIL" || it.key() == "ITEMVAT";
    EXPECT_EQ(money ? Currency::FromVariant(v).ToString() : v.toString(), it.value().toString()) << it.key().toStdString();
  }
  // The line names no expense category, yet the stored item carries the one called STOCK.
  EXPECT_EQ(item.value("EXPENSECATID"), Value("select EXPENSECATID from EXPENSECAT where EXPENSECAT = 'STOCK'"));
}

// A refusal is an answer and not an exception: Accepted is false, Response holds the bare reason
// and Error() puts "Error: " before it. For an accepted line Error() is empty.
TEST_F(BookOutRecordsTest, ARefusedLineWritesNothingAndSaysWhy) {
  RBookOutLine l = Line("Apples");
  l.Unit = "box";
  const RBookOutAnswer a = AddBookOutLine(Sql(), l);
  EXPECT_FALSE(a.Accepted);
  EXPECT_EQ(a.Response, "Unit is not valid -> box");
  EXPECT_EQ(a.Error(), "Error: Unit is not valid -> box");
  EXPECT_EQ(Value("select count(*) from BOOKOUT").toInt(), 0);
}

TEST_F(BookOutRecordsTest, AValueTooLongForItsColumnUndoesTheWholeUnit) {
  // Ends the fixture's transaction so that the write unit can run as a unit of its own; a new one
  // is started afterwards for the reads.
  Db->MainTransaction.Commit();
  RBookOutLine tooLong = Line("Pears");
  tooLong.ClientGUID = QString(61, 'G');
  EXPECT_THROW(RunWriteUnit([&](const QSqlDatabase& db) {
                 // This line is accepted before the second one throws, so the zero counts below
                 // prove that the earlier write was undone too. ASSERT_TRUE here leaves only the
                 // lambda; the missing exception would then fail the test as well.
                 ASSERT_TRUE(AddBookOutLine(db, Line("Apples")).Accepted);
                 AddBookOutLine(db, tooLong);
               }),
               platform::Exception);
  Db->MainTransaction.StartTransaction();
  EXPECT_EQ(Value("select count(*) from BOOKOUTITEM").toInt(), 0);
  EXPECT_EQ(Value("select count(*) from BOOKOUT").toInt(), 0);
}

// Works the rule out by hand and compares it with both the recomputed and the stored totals.
// CostTotal includes VAT: quantity times pack size times cost plus VAT.
TEST_F(BookOutRecordsTest, TheTotalsRuleIsWhatTheProcedureStoresForAUsersDocument) {
  ExecSql(Sql(), "insert into PRODUCT (PRODUCTID, PRODUCTNAME, ATT_4) values (1, 'Eggs', '6')");
  TPreparedStatements statements(Sql());
  RBookOutLine eggs = Line("Eggs");            // 2 packs of 6
  RBookOutLine flour = Line("Flour");          // 1.25 kg
  flour.Quantity = 1.25;
  flour.Unit = "kg";
  flour.CostPrice = M("8.4");
  flour.ItemVat = M("1.26");
  RBookOutLine bonus = Line("Salt");           // bonus units carry no value
  bonus.Bonus = 10;
  // No product row exists for Salt, so the line's own pack size counts: 2 x 3 = 6 units, with the
  // 10 bonus units left out. Eggs take their 6 from the product row instead.
  bonus.CaseSize = 3;
  for (const RBookOutLine& l : {eggs, flour, bonus}) ASSERT_TRUE(AddBookOutLine(statements, l).Accepted);
  statements.Clear();
  const int id = Value("select BOOKOUTID from BOOKOUT").toInt();
  const RDocumentTotals t = StoredDocumentTotals(Sql(), id);
  // (10 + 1.5) x 12, (8.4 + 1.26) x 1.25 and (10 + 1.5) x 6
  EXPECT_EQ(t.CostTotal, M("219.075"));
  // 12 x 1.5 + 1.25 x 1.26 + 6 x 1.5 = 18 + 1.575 + 9. Excl() is the cost total less this, 219.075
  // - 28.575.
  EXPECT_EQ(t.VatTotal, M("28.575"));
  EXPECT_EQ(t.Excl(), M("190.5"));
  EXPECT_EQ(Currency::FromVariant(Value("select COST_TOTAL from BOOKOUT")), t.CostTotal);
  EXPECT_EQ(Currency::FromVariant(Value("select VAT_TOTAL from BOOKOUT")), t.VatTotal);
  // An empty pack size counts as one.
  EXPECT_EQ(DocumentTotals({{4, std::nullopt, M("2.5"), M("0.5")}, {0, 12.0, M("99"), M("9")}}).CostTotal, M("12"));
}

// The next number is one above the highest reference made of PO and digits alone, whatever the
// row's type. The eleven-digit case goes beyond a 32-bit integer, so the number must be read and
// raised in a wider type.
TEST_F(BookOutRecordsTest, PurchaseOrdersAreNumberedAfterTheHighestPOAndDigits) {
  struct Case {
    const char* what;
    QStringList references;
    const char* next;
  };
  const Case cases[] = {
      {"an empty store", {}, "PO10001"},
      {"after PO10001 and PO10002", {"PO10001", "PO10002"}, "PO10003"},
      {"POX12, PO alone and PO with letters are not counted", {"PO10004", "POX12", "PO", "PO10009A", "PO-7"}, "PO10005"},
      {"every digit after PO is read", {"PO12345678901"}, "PO12345678902"},
      {"digits followed by letters past the tenth are not counted", {"PO10001", "PO1234567890A"}, "PO10002"},
      {"a move whose reference is PO and digits counts too", {"PO10001", "PO20000"}, "PO20001"},
  };
  for (const Case& c : cases) {
    // Each case needs an empty table: a PO12345678901 left from one case would decide the result
    // of the next.
    ExecSql(Sql(), "delete from BOOKOUT");
    int id = 0;
    for (const QString& r : c.references)
      ExecSql(Sql(), "insert into BOOKOUT (BOOKOUTID, REFERENCE, BOOKOUT_TYPE) values (?, ?, ?)",
              {++id, r, r == "PO20000" ? "moved" : "purchase order"});
    EXPECT_EQ(NextPurchaseOrderNumber(Sql()), c.next) << c.what;
  }
}

}  // namespace
